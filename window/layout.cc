#include "window/layout.h"

#include <algorithm>

namespace cmdgen {
namespace {

using enum ControlKind;
using enum CommandId;

// One row per control: what it is, where it stands, then what it shows and
// how it behaves.
// clang-format off
constexpr ControlLayout kMainControls[] = {
    {.kind = kButton, .name = kClearButton,
     .left = 448, .top = 376, .width = 80, .height = 32,
     .initial_text = "清除内容", .tab_stop = true, .click = kClearOutput},
    {.kind = kButton, .name = kCopyButton,
     .left = 448, .top = 328, .width = 80, .height = 32,
     .initial_text = "复制到剪辑板", .tab_stop = true, .click = kCopyOutputToClipboard},
    {.kind = kLabel, .name = kNoteLabel,
     .left = 424, .top = 80, .width = 128, .height = 240,
     .initial_text = kUsageNote, .word_wrap = true},
    {.kind = kLabel, .name = kEndLabel,
     .left = 320, .top = 40, .width = 48, .height = 24,
     .initial_text = "终止数：", .centre_vertically = true},
    {.kind = kLabel, .name = kStartLabel,
     .left = 320, .top = 8, .width = 48, .height = 24,
     .initial_text = "起始数：", .centre_vertically = true},
    {.kind = kLabel, .name = kTemplateLabel,
     .left = 8, .top = 8, .width = 80, .height = 56,
     .initial_text = "要生成内容", .centre_vertically = true},
    {.kind = kEditBox, .name = "编辑框_终止数", .edit_box = EditBoxId::kEndNumber,
     .left = 384, .top = 40, .width = 80, .height = 20,
     .initial_text = "1146", .tab_stop = true, .accessible_name = "终止数"},
    {.kind = kEditBox, .name = "编辑框_起始数", .edit_box = EditBoxId::kStartList,
     .left = 384, .top = 8, .width = 80, .height = 20,
     .initial_text = "1124,1", .tab_stop = true, .accessible_name = "起始数"},
    {.kind = kButton, .name = kGenerateButton,
     .left = 472, .top = 16, .width = 80, .height = 32,
     .initial_text = "生成", .tab_stop = true, .click = kGenerateIntoOutput},
    {.kind = kEditBox, .name = "编辑框2", .edit_box = EditBoxId::kOutput,
     .left = 0, .top = 64, .width = 408, .height = 344,
     .initial_text = "", .tab_stop = true,
     .multi_line = true, .vertical_scroll_bar = true, .word_wrap = true,
     .accessible_name = "输出"},
    {.kind = kEditBox, .name = "编辑框1", .edit_box = EditBoxId::kTemplate,
     .left = 96, .top = 8, .width = 216, .height = 56,
     .initial_text = "vlan {1}\r\nport Ethernet0/0/{2}\r\nquit", .tab_stop = true,
     .multi_line = true, .word_wrap = true, .accessible_name = "要生成内容"},
};
// clang-format on

constexpr WindowLayout kMainWindow = {
    .caption = "Tarnwick——Oselmar",
    .outer_width = 566,
    .outer_height = 459,
    .min_client_width = 552,
    .min_client_height = 408,
    .controls = kMainControls,
    .icon_resource = "DEFAULT_ICON",
};

}  // namespace

const WindowLayout& MainWindowLayout() { return kMainWindow; }

const ControlLayout* FindControl(const WindowLayout& layout, std::string_view name) {
  for (const ControlLayout& control : layout.controls) {
    if (control.name == name) return &control;
  }
  return nullptr;
}

const ControlLayout* FindEditBox(const WindowLayout& layout, EditBoxId box) {
  for (const ControlLayout& control : layout.controls) {
    if (control.edit_box == box) return &control;
  }
  return nullptr;
}

std::string_view EditBoxName(EditBoxId box) {
  const ControlLayout* control = FindEditBox(MainWindowLayout(), box);
  return control == nullptr ? std::string_view() : control->name;
}

std::vector<std::size_t> TabOrder(const WindowLayout& layout) {
  std::vector<std::size_t> order;
  // Creation order is the reverse of the list, so walk the list backwards and
  // put each control behind every control of a smaller or equal tab-order
  // value: a stable insertion, which for a window's few controls is all the
  // sorting needed, and far smaller than std::stable_sort in the page.
  for (std::size_t i = layout.controls.size(); i-- > 0;) {
    const ControlLayout& control = layout.controls[i];
    if (!control.tab_stop || !control.visible || !control.enabled) continue;
    auto place = order.end();
    while (place != order.begin() && layout.controls[*(place - 1)].tab_order > control.tab_order) {
      --place;
    }
    order.insert(place, i);
  }
  return order;
}

Point CentredPosition(const WindowLayout& layout, std::int32_t screen_width,
                      std::int32_t screen_height) {
  // Integer division truncates toward zero, so a display smaller than the
  // window gives a negative place, which is kept; the difference is taken in
  // 64 bits so that no display size can overflow it.
  auto centre = [](std::int32_t screen, std::int32_t outer) {
    return static_cast<std::int32_t>((std::int64_t{screen} - outer) / 2);
  };
  return {centre(screen_width, layout.outer_width), centre(screen_height, layout.outer_height)};
}

}  // namespace cmdgen
