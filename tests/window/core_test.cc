// The window's layout table, key decisions and commands, without a window.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/fake_window_port.h"
#include "window/allocation.h"
#include "window/box_memory.h"
#include "window/commands.h"
#include "window/keys.h"
#include "window/layout.h"
#include "window/paste.h"
#include "window/run_guard.h"

namespace cmdgen {
namespace {

using enum EditBoxId;

// The boxes' control names, for the tests that treat every control alike.
const std::string_view kTemplateBox = EditBoxName(kTemplate);
// The four names come from EditBoxName, so the expected lists below follow whatever names the
// commands' identifiers map to, and the test of those identifiers pins them.
const std::string_view kOutputBox = EditBoxName(kOutput);
const std::string_view kStartBox = EditBoxName(kStartList);
const std::string_view kEndBox = EditBoxName(kEndNumber);

// Gives a control's position in MainWindowLayout().controls by subtracting the array's start from
// the pointer FindControl returns. Tests that edit a copy of the controls reuse these indices,
// which is sound only while the copy keeps the same order.
std::size_t IndexOf(std::string_view name) {
  const WindowLayout& layout = MainWindowLayout();
  const ControlLayout* control = FindControl(layout, name);
  EXPECT_NE(control, nullptr) << name;
  return static_cast<std::size_t>(control - layout.controls.data());
}

// Indices are read against MainWindowLayout(), so this suits only lists taken from that layout,
// such as the result of TabOrder on it.
std::vector<std::string_view> Names(const std::vector<std::size_t>& indices) {
  std::vector<std::string_view> names;
  for (std::size_t i : indices) names.push_back(MainWindowLayout().controls[i].name);
  return names;
}

// The expected list is the stacking order of the controls array. The tab order test further down
// shows a different sequence, so the two orders are independent.
TEST(LayoutTest, ControlsStandInStackingOrderWithoutOverlapping) {
  const WindowLayout& layout = MainWindowLayout();
  const std::vector<std::string_view> expected = {
      kClearButton, kCopyButton, kNoteLabel,      kEndLabel,  kStartLabel, kTemplateLabel,
      kEndBox,      kStartBox,   kGenerateButton, kOutputBox, kTemplateBox};
  // Asserted rather than expected, because the loop indexes both arrays by the same i and would
  // read past the shorter one.
  ASSERT_EQ(layout.controls.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const ControlLayout& a = layout.controls[i];
    EXPECT_EQ(a.name, expected[i]);
    EXPECT_TRUE(a.visible && a.enabled);
    EXPECT_EQ(a.tab_order, 0);
    // Every control must fit inside the minimum client area, right and bottom edges included.
    EXPECT_LE(a.left + a.width, layout.min_client_width) << a.name;
    EXPECT_LE(a.top + a.height, layout.min_client_height) << a.name;
    for (std::size_t j = i + 1; j < expected.size(); ++j) {
      const ControlLayout& b = layout.controls[j];
      // Two rectangles are apart when one lies wholly left, right, above or below the other;
      // touching edges count as apart because the comparisons use <=.
      const bool apart = a.left + a.width <= b.left || b.left + b.width <= a.left ||
                         a.top + a.height <= b.top || b.top + b.height <= a.top;
      EXPECT_TRUE(apart) << a.name << " overlaps " << b.name;
    }
  }
}

// The places as a user sees them: each label beside its box, the template
// and the Generate button at the top, the output box filling the left part
// below them, the note on the right with the Copy and Clear buttons under it.
TEST(LayoutTest, ControlsStandWhereTheUserLooksForThem) {
  const WindowLayout& layout = MainWindowLayout();
  // Dereferences FindControl directly, so a name missing from the layout would fail here rather
  // than as a readable expectation.
  const auto at = [&](std::string_view name) { return *FindControl(layout, name); };
  const auto right = [](const ControlLayout& c) { return c.left + c.width; };
  const auto bottom = [](const ControlLayout& c) { return c.top + c.height; };
  const auto beside = [&](const ControlLayout& label, const ControlLayout& box) {
    // A label is beside its box when it ends at or before the box's left edge, leaves a gap of at
    // most 16, and shares the box's top.
    return right(label) <= box.left && box.left - right(label) <= 16 && label.top == box.top;
  };
  EXPECT_TRUE(beside(at(kTemplateLabel), at(kTemplateBox)));
  EXPECT_TRUE(beside(at(kStartLabel), at(kStartBox)));
  EXPECT_TRUE(beside(at(kEndLabel), at(kEndBox)));
  EXPECT_EQ(at(kTemplateLabel).left, 8);
  EXPECT_LT(bottom(at(kStartBox)), at(kEndBox).top);
  EXPECT_GT(at(kGenerateButton).left, right(at(kEndBox)));
  EXPECT_LT(at(kGenerateButton).top, 20);
  EXPECT_EQ(at(kOutputBox).left, 0);
  // The output box starts exactly where the template box ends and, on the next line, reaches the
  // bottom of the minimum client area.
  EXPECT_EQ(at(kOutputBox).top, bottom(at(kTemplateBox)));
  EXPECT_EQ(bottom(at(kOutputBox)), layout.min_client_height);
  for (const ControlLayout& control : layout.controls) {
    if (control.name == kOutputBox) continue;
    // Every other control lies either wholly above the output box or wholly to its right, which
    // keeps the output box's region free.
    EXPECT_TRUE(bottom(control) <= at(kOutputBox).top || control.left >= right(at(kOutputBox)))
        << control.name << " stands in the output box's part";
  }
  EXPECT_GT(at(kNoteLabel).left, right(at(kOutputBox)));
  EXPECT_LT(bottom(at(kNoteLabel)), at(kCopyButton).top);
  EXPECT_LT(bottom(at(kCopyButton)), at(kClearButton).top);
  // Only the edit boxes carry a name of their own for assistive technology.
  for (const ControlLayout& control : layout.controls) {
    // An empty accessible name marks every control that is not an edit box; each edit box must
    // carry a non-empty one.
    EXPECT_EQ(control.accessible_name.empty(), control.kind != ControlKind::kEditBox)
        << control.name;
  }
}

// The commands know the four edit boxes by identifier; each stands for the
// one box of its name, and every edit box has one.
TEST(LayoutTest, EachBoxIdentifierNamesOneEditBox) {
  const WindowLayout& layout = MainWindowLayout();
  // These literal names are the edit boxes' control names as the layout holds them, so renaming a
  // control breaks this table and EditBoxName together.
  const std::pair<EditBoxId, std::string_view> names[] = {{kTemplate, "编辑框1"},
                                                          {kOutput, "编辑框2"},
                                                          {kStartList, "编辑框_起始数"},
                                                          {kEndNumber, "编辑框_终止数"}};
  for (const auto& [box, name] : names) {
    const ControlLayout* control = FindEditBox(layout, box);
    ASSERT_NE(control, nullptr) << name;
    EXPECT_EQ(control->name, name);
    EXPECT_EQ(EditBoxName(box), name);
    EXPECT_EQ(control->kind, ControlKind::kEditBox) << name;
    // Exactly one control carries each identifier; a duplicate or missing edit_box would make the
    // count differ from 1.
    EXPECT_EQ(std::count_if(layout.controls.begin(), layout.controls.end(),
                            [box](const ControlLayout& c) { return c.edit_box == box; }),
              1)
        << name;
  }
  // The reverse check: a control has an edit_box identifier if and only if it is an edit box.
  for (const ControlLayout& control : layout.controls) {
    EXPECT_EQ(control.edit_box.has_value(), control.kind == ControlKind::kEditBox) << control.name;
  }
}

TEST(LayoutTest, ButtonsRunTheirCommandsAndNothingElseDoes) {
  const WindowLayout& layout = MainWindowLayout();
  // Only these three controls have a click command. Each must be a button, and every button must
  // appear in this map.
  const std::map<std::string_view, CommandId> bound = {
      {kGenerateButton, CommandId::kGenerateIntoOutput},
      {kCopyButton, CommandId::kCopyOutputToClipboard},
      {kClearButton, CommandId::kClearOutput}};
  for (const ControlLayout& control : layout.controls) {
    const auto it = bound.find(control.name);
    EXPECT_EQ(control.click, it == bound.end() ? CommandId::kNone : it->second) << control.name;
    EXPECT_EQ(control.kind == ControlKind::kButton, it != bound.end()) << control.name;
    // Labels are the only controls that are not tab stops, so buttons and edit boxes alike take
    // focus.
    EXPECT_EQ(control.tab_stop, control.kind != ControlKind::kLabel) << control.name;
  }
  // A lookup by a name absent from the layout yields nullptr.
  EXPECT_EQ(FindControl(layout, "按钮4"), nullptr);
}

TEST(LayoutTest, TabOrderFollowsCreationOrder) {
  // With every tab_order at 0, the order is creation order, which differs from the stacking order
  // checked above; labels are absent because they are not tab stops.
  const std::vector<std::string_view> expected = {
      kTemplateBox, kOutputBox, kGenerateButton, kStartBox, kEndBox, kCopyButton, kClearButton};
  EXPECT_EQ(Names(TabOrder(MainWindowLayout())), expected);
}

TEST(LayoutTest, TabOrderRanksByValueBeforeCreationAndSkipsUnreachableControls) {
  // A mutable copy of the controls, so single fields can change while the positions from IndexOf
  // stay valid.
  std::vector<ControlLayout> controls(MainWindowLayout().controls.begin(),
                                      MainWindowLayout().controls.end());
  // A negative tab_order ranks this button ahead of every control left at 0, and a value of 1 puts
  // the template box after all of them.
  controls[IndexOf(kClearButton)].tab_order = -1;
  controls[IndexOf(kTemplateBox)].tab_order = 1;
  controls[IndexOf(kOutputBox)].enabled = false;
  controls[IndexOf(kStartBox)].visible = false;
  // The copied layout keeps every other field of the main layout and takes only the edited
  // controls.
  WindowLayout layout = MainWindowLayout();
  layout.controls = controls;
  std::vector<std::string_view> names;
  for (std::size_t i : TabOrder(layout)) names.push_back(controls[i].name);
  // The output box (disabled) and the start box (invisible) drop out, and the controls left at 0
  // keep their creation order between the two re-ranked ones.
  const std::vector<std::string_view> expected = {kClearButton, kGenerateButton, kEndBox,
                                                  kCopyButton, kTemplateBox};
  EXPECT_EQ(names, expected);
  // The focus starts at the first of that order, not at the first created.
  EXPECT_EQ(controls[FirstInTabOrder(layout)].name, kClearButton);
  // With no control to take it, the focus starts nowhere.
  for (ControlLayout& control : controls) control.tab_stop = false;
  // With no tab stop left, FirstInTabOrder returns the count of controls, an index one past the
  // last.
  EXPECT_EQ(FirstInTabOrder(layout), controls.size());
}

TEST(LayoutTest, CentredPositionTruncatesTowardZero) {
  const WindowLayout& layout = MainWindowLayout();
  struct Case {
    std::int32_t width, height, x, y;
  } cases[] = {{1024, 768, 229, 154}, {1920, 1080, 677, 310}, {567, 460, 0, 0},
               {566, 459, 0, 0},      {565, 458, 0, 0},       {563, 456, -1, -1},
               {320, 240, -123, -109}};
  // Negative positions are kept and not clamped, as the last two cases show.
  for (const Case& c : cases) {
    const Point p = CentredPosition(layout, c.width, c.height);
    EXPECT_EQ(p.x, c.x) << c.width;
    EXPECT_EQ(p.y, c.y) << c.height;
  }
}

// The focused control is a pointer into the main layout, and nullptr stands for no focus; each
// case gives key, modifiers, focus and the expected action.
TEST(KeysTest, DecideKey) {
  const ControlLayout* multi = FindControl(MainWindowLayout(), kOutputBox);
  const ControlLayout* template_box = FindControl(MainWindowLayout(), kTemplateBox);
  const ControlLayout* one_line = FindControl(MainWindowLayout(), kStartBox);
  const ControlLayout* button = FindControl(MainWindowLayout(), kGenerateButton);
  const ControlLayout* label = FindControl(MainWindowLayout(), kNoteLabel);
  struct Case {
    Key key;
    bool shift, ctrl, alt;
    const ControlLayout* focused;
    KeyAction action;
  } cases[] = {
      {Key::kTab, false, false, false, multi, KeyAction::kFocusNext},
      {Key::kTab, false, false, false, button, KeyAction::kFocusNext},
      {Key::kTab, false, false, false, nullptr, KeyAction::kFocusNext},
      {Key::kTab, true, false, false, multi, KeyAction::kFocusPrevious},
      {Key::kTab, false, true, false, multi, KeyAction::kSwallow},
      {Key::kTab, true, true, false, template_box, KeyAction::kSwallow},
      {Key::kTab, false, false, true, multi, KeyAction::kSwallow},
      {Key::kEscape, false, false, false, multi, KeyAction::kCloseWindow},
      {Key::kEscape, false, false, false, one_line, KeyAction::kCloseWindow},
      {Key::kEscape, true, false, false, button, KeyAction::kCloseWindow},
      {Key::kEscape, false, false, false, nullptr, KeyAction::kCloseWindow},
      {Key::kEnter, false, false, false, multi, KeyAction::kPassToControl},
      {Key::kEnter, false, false, false, template_box, KeyAction::kPassToControl},
      {Key::kEnter, true, false, false, template_box, KeyAction::kPassToControl},
      {Key::kEnter, false, false, false, one_line, KeyAction::kSwallow},
      {Key::kEnter, false, false, false, button, KeyAction::kSwallow},
      {Key::kEnter, false, false, false, label, KeyAction::kSwallow},
      {Key::kEnter, false, false, false, nullptr, KeyAction::kSwallow},
      {Key::kF1, false, false, false, multi, KeyAction::kSwallow},
      {Key::kOther, false, false, false, multi, KeyAction::kPassToControl},
      {Key::kOther, false, true, true, button, KeyAction::kPassToControl},
      // Alt+F4 and Alt+Space reach the window system: they are not characters.
      {Key::kOther, false, false, true, template_box, KeyAction::kPassToControl},
      // A character types itself, with Shift or Ctrl as the control likes;
      // with Alt it does nothing anywhere, with Ctrl+Alt (AltGr) it types.
      {Key::kCharacter, false, false, false, template_box, KeyAction::kPassToControl},
      {Key::kCharacter, true, false, false, one_line, KeyAction::kPassToControl},
      {Key::kCharacter, false, true, false, multi, KeyAction::kPassToControl},
      {Key::kCharacter, false, false, true, template_box, KeyAction::kSwallow},
      {Key::kCharacter, false, false, true, multi, KeyAction::kSwallow},
      {Key::kCharacter, true, false, true, one_line, KeyAction::kSwallow},
      {Key::kCharacter, false, false, true, button, KeyAction::kSwallow},
      {Key::kCharacter, false, false, true, nullptr, KeyAction::kSwallow},
      {Key::kCharacter, false, true, true, template_box, KeyAction::kPassToControl},
  };
  // Tab moves forward or, with Shift, backward, and is swallowed with Ctrl or Alt. Escape closes
  // from anywhere. Enter reaches only the two multi-line boxes. A character with Alt but without
  // Ctrl is swallowed everywhere.
  for (const Case& c : cases) {
    EXPECT_EQ(DecideKey(c.key, c.shift, c.ctrl, c.alt, c.focused), c.action)
        << static_cast<int>(c.key) << " shift " << c.shift << " ctrl " << c.ctrl << " alt " << c.alt
        << " in " << (c.focused ? c.focused->name : "nothing");
  }
}

// Each reckoning takes the bytes already held, the bytes to add and the line breaks to add, and
// returns the memory needed or nullopt when the box cannot hold the text.
TEST(BoxMemoryTest, EachBoxRefusesWhatItCannotHoldAndGrowsWithTheText) {
  using Reckoning = std::optional<std::uint64_t> (*)(std::uint64_t, std::uint64_t, std::uint64_t);
  struct Case {
    Reckoning memory;
    std::uint64_t most;
  } cases[] = {{&QtBoxMemory, 0x7FFFFFFF}, {&Win32EditMemory, 0x7FFFFFFE}};
  for (const Case& c : cases) {
    // Up to the last character it can hold, and not one more, whatever is
    // held already.
    EXPECT_TRUE(c.memory(0, c.most, 0).has_value());
    // The limit applies to held plus added bytes: most − 10 plus 10 fits, plus 11 does not.
    EXPECT_TRUE(c.memory(c.most - 10, 10, 10).has_value());
    EXPECT_FALSE(c.memory(c.most - 10, 11, 0).has_value());
    EXPECT_FALSE(c.memory(0, c.most + 1, 0).has_value());
    EXPECT_FALSE(c.memory(c.most + 1, 0, 0).has_value());
    // Both counts at their maximum must not wrap around to a small sum; the result has to be a
    // refusal.
    EXPECT_FALSE(c.memory(0, ~std::uint64_t{0}, ~std::uint64_t{0}).has_value());
    EXPECT_EQ(c.memory(0, 0, 0), std::optional<std::uint64_t>(0));
    // More text or more lines never need less; each byte needs at least
    // itself; a line break is at least a byte, so more breaks than bytes
    // cannot be.
    const std::uint64_t one_line = *c.memory(0, 1000, 1);
    EXPECT_GE(one_line, 1000u);
    EXPECT_GT(*c.memory(0, 1001, 1), one_line);
    EXPECT_GT(*c.memory(0, 1000, 500), one_line);
    // Line breaks beyond the byte count are capped: 1000 breaks in 10 bytes cost the same as 10.
    EXPECT_EQ(c.memory(0, 10, 1000), c.memory(0, 10, 10));
    EXPECT_GE(*c.memory(0, c.most, c.most), c.most);
  }
  // A UTF-16 document takes more per byte of text than an ANSI edit control.
  EXPECT_GT(*QtBoxMemory(0, 1000, 10), *Win32EditMemory(0, 1000, 10));
}

// A label is not in the tab order; from it, forward goes to the first tab stop and backward to the
// last.
TEST(KeysTest, NextInTabOrderWrapsBothWays) {
  const WindowLayout& layout = MainWindowLayout();
  struct Case {
    std::string_view from;
    bool backwards;
    std::string_view to;
  } cases[] = {
      {kTemplateBox, false, kOutputBox},   {kOutputBox, false, kGenerateButton},
      {kGenerateButton, false, kStartBox}, {kStartBox, false, kEndBox},
      {kEndBox, false, kCopyButton},       {kCopyButton, false, kClearButton},
      {kClearButton, false, kTemplateBox}, {kTemplateBox, true, kClearButton},
      {kStartBox, true, kGenerateButton},  {kOutputBox, true, kTemplateBox},
      {kNoteLabel, false, kTemplateBox},   {kNoteLabel, true, kClearButton},
  };
  // The result is an index into the layout's controls, so it is looked up back to a name for
  // comparison.
  for (const Case& c : cases) {
    EXPECT_EQ(layout.controls[NextInTabOrder(layout, IndexOf(c.from), c.backwards)].name, c.to)
        << c.from << (c.backwards ? " backwards" : "");
  }
}

// Builds the expected output of the default template over the default numbers. Each block i holds
// 1124 + i mod 23 and 1 + i mod 23, so block 23 repeats block 0 and a second run of 23 blocks
// equals InitialBlocks(0, 46).
std::string InitialBlocks(int first, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) {
    out += "vlan " + std::to_string(1124 + (first + i) % 23) + "\r\nport Ethernet0/0/" +
           std::to_string(1 + (first + i) % 23) + "\r\nquit\r\n";
  }
  return out;
}

TEST(CommandsTest, GenerateAppendsBlocksBehindWhatIsThere) {
  FakeWindowPort port;
  port.boxes[kOutput] = "typed";
  RunCommand(CommandId::kGenerateIntoOutput, port);
  // The 23 blocks are appended after the text already in the box, which is not replaced.
  EXPECT_EQ(port.boxes[kOutput], "typed" + InitialBlocks(0, 23));
  RunCommand(CommandId::kGenerateIntoOutput, port);
  EXPECT_EQ(port.boxes[kOutput], "typed" + InitialBlocks(0, 46));
  // Generating leaves the template box as it was.
  EXPECT_EQ(port.boxes[kTemplate], "vlan {1}\r\nport Ethernet0/0/{2}\r\nquit");
}

TEST(CommandsTest, GenerateWithoutStepsTouchesNothing) {
  // An end of 1123 lies below the start 1124, and an empty or non-numeric end yields no number; in
  // each case the port sees no call at all, not even a question or a busy pointer.
  for (const char* end : {"1123", "", "x"}) {
    FakeWindowPort port;
    port.boxes[kEndNumber] = end;
    port.boxes[kOutput] = "kept";
    GenerateIntoOutput(port);
    EXPECT_TRUE(port.calls.empty()) << end;
    EXPECT_EQ(port.boxes[kOutput], "kept");
  }
  FakeWindowPort port;
  // An empty start list also yields no steps.
  port.boxes[kStartList] = "";
  GenerateIntoOutput(port);
  EXPECT_TRUE(port.calls.empty());
}

// The blocks run 1003 to 1006 bytes each, about 3 MB in all, which reaches the box as three
// appends.
TEST(CommandsTest, LongRunsArriveInPiecesThatJoinToTheBlocks) {
  FakeWindowPort port;
  port.boxes[kTemplate] = std::string(1000, 'x') + "{1}";
  port.boxes[kStartList] = "1";
  port.boxes[kEndNumber] = "3000";
  GenerateIntoOutput(port);
  std::string expected;
  for (int i = 1; i <= 3000; ++i) expected += std::string(1000, 'x') + std::to_string(i) + "\r\n";
  EXPECT_EQ(port.boxes[kOutput], expected);
  const std::vector<std::size_t>& pieces = port.appended_sizes;
  ASSERT_EQ(pieces.size(), 3u);
  // Whole blocks, as many as fit.
  EXPECT_LE(pieces[0], kAppendPieceBytes);
  // A first piece holds whole blocks, as many as fit: it exceeds the limit minus 1010, more than
  // the longest block, so no further block would have fitted.
  EXPECT_GT(pieces[0], kAppendPieceBytes - 1010);
}

// The bytes and line breaks of a text, each "\r\n", lone "\r" and lone "\n"
// counting one, as the output box shows them.
std::pair<std::uint64_t, std::uint64_t> BytesAndLineBreaks(std::string_view text) {
  // Each "\n" counts once, and a "\r" counts only when no "\n" follows; for example "a\rb\nc\r\n"
  // has three breaks.
  std::uint64_t breaks = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))) {
      ++breaks;
    }
  }
  return {text.size(), breaks};
}

// The run guard weighs what the box is about to gain, "\r\n" after each
// block included: exactly, or for fractions that do not keep their digits
// never less than it gains.
TEST(RunGuardTest, WeighsWhatTheOutputBoxGains) {
  std::string sixty;
  for (int i = 0; i < 60; ++i) sixty += "{1}";
  struct Case {
    std::string template_text;
    std::string_view start_list, end_number;
    bool exact;
  } cases[] = {
      {"vlan {1}\r\nport Ethernet0/0/{2}\r\nquit", "1124,1", "1146", true},
      {"", "1", "3", true},
      {"a\rb\nc\r\n", "1", "10", true},
      // A block that ends in "\r" before the "\r\n": two line breaks.
      {"x {1}\r", "1", "10", true},
      // Later blocks carry longer numbers than the first.
      {"{1}", "1", "100000", true},
      {sixty, "1", "30000", true},
      {"{1} {2} {2}", "-5,-1000", "20", true},
      {"{{1}}", "9", "12", true},
      {"{1}", "0.3333333333333333", "100000", false},
  };
  // Each case starts from an empty output box, so what the box holds afterwards is exactly what
  // the run added.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.template_text + " " + std::string(c.start_list) + " " +
                 std::string(c.end_number));
    FakeWindowPort port;
    port.boxes[kTemplate] = c.template_text;
    port.boxes[kStartList] = c.start_list;
    port.boxes[kEndNumber] = c.end_number;
    port.boxes[kOutput] = "";
    GenerateIntoOutput(port);
    ASSERT_TRUE(port.weighed.has_value());
    const auto [bytes, line_breaks] = BytesAndLineBreaks(port.boxes[kOutput]);
    // The fake port records the weighed size as a pair of bytes and line breaks; the line breaks
    // must always match exactly.
    EXPECT_EQ(port.weighed->second, line_breaks);
    if (c.exact) {
      EXPECT_EQ(port.weighed->first, bytes);
    } else {
      // For fractions the byte weight may exceed what is appended but must never fall short of it.
      EXPECT_GE(port.weighed->first, bytes);
    }
  }
}

// The largest run is weighed without being made: 2^31 blocks of "x\r\n".
TEST(RunGuardTest, WeighsTheLargestRunWithoutMakingIt) {
  // The whole 32-bit range is given as start and end, and the weighing is expected to finish
  // without building the text.
  FakeWindowPort port;
  port.boxes[kTemplate] = "x";
  port.boxes[kStartList] = "-2147483648";
  port.boxes[kEndNumber] = "2147483647";
  GenerateIntoOutput(port);
  // Three bytes, "x\r\n", and one line break per block, times 2^31 blocks.
  EXPECT_EQ(port.weighed, std::make_pair(std::uint64_t{3} << 31, std::uint64_t{1} << 31));
  // The fake's default answer declines the question, so the only call is the question and the box
  // stays empty.
  EXPECT_EQ(port.calls, std::vector<std::string>{"ask"});
  EXPECT_EQ(port.boxes[kOutput], "");
}

// Each case gives the measure as blocks, bytes and line breaks, then the memory needed and
// available, where unknown means nullopt.
TEST(RunGuardTest, DecidesAtEachThreshold) {
  constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;
  constexpr std::optional<std::uint64_t> kUnknown;
  struct Case {
    RunMeasure size;
    std::optional<std::uint64_t> needed, available;
    RunDecision decision;
  } cases[] = {
      {{23, 851, 69}, 10'000, 1'000'000, RunDecision::kGo},
      {{1'000'000, 38 * kMiB, 3'000'000}, 1000, 2000, RunDecision::kGo},
      {{1'000'001, 38 * kMiB, 3'000'003}, 1000, 2000, RunDecision::kAsk},
      {{1'000, 64 * kMiB, 1'000}, 1000, 2000, RunDecision::kGo},
      {{1'000, 64 * kMiB + 1, 1'000}, 1000, 2000, RunDecision::kAsk},
      {{1'000, 64 * kMiB + 1, 1'000}, 1000, kUnknown, RunDecision::kAsk},
      // Memory: up to all that is available goes; a byte more is refused,
      // before any question.
      {{23, 851, 69}, 2000, 2000, RunDecision::kGo},
      {{23, 851, 69}, 2001, 2000, RunDecision::kRefuseMemory},
      {{2'000'000, 76 * kMiB, 6'000'000}, 2001, 2000, RunDecision::kRefuseMemory},
      {{2'000'000, 76 * kMiB, 6'000'000}, 1ull << 50, kUnknown, RunDecision::kAsk},
      {{23, 851, 69}, kUnknown, 2000, RunDecision::kRefuseCapacity},
      {{23, 851, 69}, kUnknown, kUnknown, RunDecision::kRefuseCapacity},
      {{0, 0, 0}, kUnknown, 0, RunDecision::kGo},
  };
  // 1,000,000 blocks go, one more asks; 64 MiB goes, one byte more asks. A need above what is
  // available is refused even for a run that would ask. An unknown need is refused for capacity
  // unless the run is empty, while an unknown availability never refuses.
  for (const Case& c : cases) {
    EXPECT_EQ(DecideRun(c.size, c.needed, c.available), c.decision)
        << c.size.blocks << " blocks, " << c.size.bytes << " bytes, needs " << c.needed.value_or(0)
        << " of " << c.available.value_or(0);
  }
}

// The thresholds shown are 25,000 blocks or 1 MiB of text; either one alone turns on the busy
// pointer.
TEST(RunGuardTest, BusyPointerFromATenthOfASecondOfWork) {
  EXPECT_FALSE(ShowsBusyPointer({23, 851, 69}));
  EXPECT_FALSE(ShowsBusyPointer({4094, 151'478, 12'282}));
  EXPECT_FALSE(ShowsBusyPointer({24'999, 1'048'575, 24'999}));
  EXPECT_TRUE(ShowsBusyPointer({25'000, 50'000, 25'000}));
  EXPECT_TRUE(ShowsBusyPointer({10, 1'048'576, 10}));
}

// Counts take a comma every three digits, up to the largest 64-bit value.
TEST(RunGuardTest, FormatsCountsAndSizes) {
  const std::pair<std::uint64_t, std::string_view> counts[] = {
      {0, "0"},
      {999, "999"},
      {1000, "1,000"},
      {1'000'001, "1,000,001"},
      {2'147'483'648, "2,147,483,648"},
      {std::numeric_limits<std::uint64_t>::max(), "18,446,744,073,709,551,615"}};
  for (const auto& [count, text] : counts) EXPECT_EQ(FormatCount(count), text) << count;
  constexpr std::uint64_t kKiB = 1024, kMiB = kKiB << 10, kGiB = kMiB << 10;
  // Under 1024 bytes the count is given in plain bytes. Below ten of a unit one decimal is shown,
  // from ten on whole numbers, rounding half up: 64 MiB less half a MiB still shows 64, one byte
  // less shows 63. A value of 9.99 rounds to "10.0".
  const std::pair<std::uint64_t, std::string_view> sizes[] = {
      {0, "0 字节"},
      {1023, "1023 字节"},
      {kKiB, "1.0 KiB"},
      {kKiB + kKiB / 2, "1.5 KiB"},
      {10 * kKiB - 1, "10.0 KiB"},
      {10 * kKiB, "10 KiB"},
      {64 * kMiB, "64 MiB"},
      {64 * kMiB - kMiB / 2, "64 MiB"},
      {64 * kMiB - kMiB / 2 - 1, "63 MiB"},
      {kGiB + kGiB / 4, "1.3 GiB"},
      {9 * kGiB + 999 * kMiB, "10.0 GiB"},
      {std::numeric_limits<std::uint64_t>::max(), "16 EiB"}};
  for (const auto& [bytes, text] : sizes) EXPECT_EQ(FormatBytes(bytes), text) << bytes;
}

TEST(RunGuardTest, QuestionAndRefusalTexts) {
  const RunMeasure large{2'000'000, 76'000'000, 6'000'000};
  // 76,000,000 bytes is about 72.5 MiB and shows as 72 MiB; the count of blocks is comma-grouped.
  EXPECT_EQ(RunQuestion(large),
            "本次将生成 2,000,000 个块（约 72 MiB 文本），可能需要很长时间，其间窗口无法操作。"
            "\r\n\r\n是否继续？");
  // The memory refusal shows the size, the memory needed and the memory available, here 5 and 2
  // GiB.
  EXPECT_EQ(RunRefusal({10'000'000, 380'000'000, 30'000'000}, RunDecision::kRefuseMemory,
                       std::uint64_t{5} << 30, std::uint64_t{2} << 30),
            "本次将生成 10,000,000 个块（约 362 MiB 文本），约需 5.0 GiB 内存，"
            "超出本机可用内存（约 2.0 GiB）。\r\n\r\n已取消，输出框未作改动。");
  // A capacity refusal needs no memory figure, so nullopt is passed for the need.
  EXPECT_EQ(RunRefusal({2'147'482'524, 79'456'853'388, 6'442'447'572}, RunDecision::kRefuseCapacity,
                       std::nullopt, std::uint64_t{1} << 30),
            "本次将生成 2,147,482,524 个块（约 74 GiB 文本），超出输出框所能容纳的文本量。"
            "\r\n\r\n已取消，输出框未作改动。");
}

// 1,000,001 blocks is one over the block limit, so the run asks first; the fake declines by
// default.
TEST(CommandsTest, AVeryLargeRunAsksAndNoLeavesTheBoxAsItWas) {
  FakeWindowPort port;
  port.boxes[kTemplate] = "x";
  port.boxes[kStartList] = "1";
  port.boxes[kEndNumber] = "1000001";
  port.boxes[kOutput] = "kept";
  GenerateIntoOutput(port);
  // The expected question is built from the same plan and measure the command uses, with the
  // output box's line end.
  EXPECT_EQ(port.calls, std::vector<std::string>{"ask"});
  // The question of the run's own size, in the run guard's words.
  EXPECT_EQ(port.questions,
            std::vector<Text>{RunQuestion(RunPlan("x", "1", "1000001").Measure(kOutputLineEnd))});
  EXPECT_EQ(port.boxes[kOutput], "kept");

  port.calls.clear();
  // Once the answer is yes, the same command asks again, then shows the busy pointer, appends and
  // ends with idle.
  port.answer = true;
  GenerateIntoOutput(port);
  ASSERT_GE(port.calls.size(), 3u);
  EXPECT_EQ(port.calls[0], "ask");
  EXPECT_EQ(port.calls[1], "busy");
  EXPECT_EQ(port.calls.back(), "idle");
  const std::string& output = port.boxes[kOutput];
  // The four kept bytes followed by one "x\r\n" per block.
  ASSERT_EQ(output.size(), 4 + 3 * 1'000'001u);
  EXPECT_EQ(output.substr(0, 7), "keptx\r\n");
  EXPECT_EQ(output.substr(output.size() - 3), "x\r\n");
}

// Each case asks, and the question's size must come from the whole run, not from the first block.
TEST(CommandsTest, TheQuestionShowsTheTrueSize) {
  struct Case {
    std::string_view template_text, start_list, end_number, question;
  } cases[] = {
      // The first block is 35 bytes; later ones grow to 41.
      {"vlan {1}\r\nport Ethernet0/0/{2}\r\nquit", "1124,1", "5000000",
       "本次将生成 4,998,877 个块（约 217 MiB 文本），可能需要很长时间，其间窗口无法操作。"
       "\r\n\r\n是否继续？"},
      // Fractions that do not keep their digits are measured as a bound.
      {"{1}", "0.3333333333333333", "2000000",
       "本次将生成 2,000,001 个块（最多约 42 MiB 文本），可能需要很长时间，其间窗口无法操作。"
       "\r\n\r\n是否继续？"},
  };
  // A fresh port per case, so one question at most is recorded.
  for (const Case& c : cases) {
    FakeWindowPort port;
    port.boxes[kTemplate] = c.template_text;
    port.boxes[kStartList] = c.start_list;
    port.boxes[kEndNumber] = c.end_number;
    GenerateIntoOutput(port);
    EXPECT_EQ(port.questions, std::vector<Text>{Text(c.question)}) << c.end_number;
  }
}

// Each case sets the end number, the available memory and the box capacity; the other boxes keep
// the fake's defaults.
TEST(CommandsTest, RefusedRunsTellWhyAndLeaveTheBoxAsItWas) {
  struct Case {
    std::string_view end_number;
    std::optional<std::uint64_t> available;
    std::uint64_t capacity;
    std::string_view refusal;
  } cases[] = {
      // 23 blocks of 865 bytes in all need 865 * 8 + 69 * 200 bytes of the
      // fake box.
      {"1146", 20'719, std::numeric_limits<std::uint64_t>::max(),
       "本次将生成 23 个块（约 865 字节 文本），约需 20 KiB 内存，超出本机可用内存（约 20 KiB）。"
       "\r\n\r\n已取消，输出框未作改动。"},
      {"3000000", std::nullopt, 1'000'000,
       "本次将生成 2,998,877 个块（约 129 MiB 文本），超出输出框所能容纳的文本量。"
       "\r\n\r\n已取消，输出框未作改动。"},
  };
  for (const Case& c : cases) {
    FakeWindowPort port;
    port.boxes[kEndNumber] = c.end_number;
    port.boxes[kOutput] = "kept";
    port.available = c.available;
    port.capacity = c.capacity;
    GenerateIntoOutput(port);
    // A refusal is the only call, with no question and no busy pointer, and the box keeps its
    // text.
    EXPECT_EQ(port.calls, std::vector<std::string>{"refuse"}) << c.end_number;
    EXPECT_EQ(port.refusals, std::vector<Text>{Text(c.refusal)});
    EXPECT_EQ(port.boxes[kOutput], "kept");
  }
  // With exactly the memory it needs, the run goes ahead without a word.
  FakeWindowPort port;
  // 865 × 8 + 69 × 200 = 20,720 bytes, one more than the 20,719 of the refused case, so the run
  // goes with a single append.
  port.available = 865 * 8 + 69 * 200;
  GenerateIntoOutput(port);
  EXPECT_EQ(port.calls, std::vector<std::string>{"append output"});
  EXPECT_EQ(port.boxes[kOutput], InitialBlocks(0, 23));
}

// From 1124 to 10000 the run sets the busy pointer once at the start and clears it once at the
// end.
TEST(CommandsTest, LongRunsShowTheBusyPointerUntilTheyEndHoweverTheyEnd) {
  FakeWindowPort port;
  port.boxes[kEndNumber] = "10000";
  GenerateIntoOutput(port);
  ASSERT_GE(port.calls.size(), 3u);
  EXPECT_EQ(port.calls.front(), "busy");
  EXPECT_EQ(port.calls.back(), "idle");
  EXPECT_EQ(std::count(port.calls.begin(), port.calls.end(), "busy"), 1);
  EXPECT_EQ(std::count(port.calls.begin(), port.calls.end(), "idle"), 1);

  port.calls.clear();
  // When appends fail, AllocationFailure escapes the command, but the idle call still follows the
  // one failed append.
  port.fail_appends = true;
  EXPECT_THROW(GenerateIntoOutput(port), AllocationFailure);
  EXPECT_EQ(port.calls, (std::vector<std::string>{"busy", "append output", "idle"}));
}

// The clipboard receives the text even though the fake's clipboard_works is false; the command
// reads the output box and hands it on without checking the result.
TEST(CommandsTest, CopyHandsTheOutputToTheClipboardWhateverItSays) {
  FakeWindowPort port;
  port.boxes[kOutput] = "a\r\nb 中\t";
  port.clipboard_works = false;
  CopyOutputToClipboard(port);
  EXPECT_EQ(port.clipboard, "a\r\nb 中\t");
  ClearOutput(port);
  RunCommand(CommandId::kCopyOutputToClipboard, port);
  EXPECT_EQ(port.clipboard, "");
  // Clearing the output shows as a "set output" call, and the second copy hands over the now empty
  // box.
  EXPECT_EQ(port.calls, (std::vector<std::string>{"clipboard", "set output", "clipboard"}));
}

// kNone touches nothing.
TEST(CommandsTest, NoneRunsNothing) {
  FakeWindowPort port;
  RunCommand(CommandId::kNone, port);
  EXPECT_TRUE(port.calls.empty());
}

// The multi-line box turns each "\r\n", lone "\r", lone "\n", U+2028 and U+2029 into "\r\n". The
// one-line box keeps what precedes the first "\r" or "\n" and leaves U+2028 and U+2029 as they
// are.
TEST(PasteTest, MultiLineBoxTakesEveryLineBreakAsCrLfAndOneLineBoxItsFirstLine) {
  struct Case {
    std::string_view text, multi_line, one_line;
  };
  const Case cases[] = {
      {"", "", ""},
      {"plain 中文", "plain 中文", "plain 中文"},
      {"a\r\nb", "a\r\nb", "a"},
      {"\r\r\n\n", "\r\n\r\n\r\n", ""},
      {"a\rb", "a\r\nb", "a"},
      {"end\r", "end\r\n", "end"},
      {"a\u2028b\u2029c", "a\r\nb\r\nc", "a\u2028b\u2029c"},
      // Other characters whose UTF-8 begins with E2 80 stay as they are.
      {"\u2027\u202A“x”\u2029", "\u2027\u202A“x”\r\n", "\u2027\u202A“x”\u2029"},
      {"7,8\n9\r\n", "7,8\r\n9\r\n", "7,8"},
  };
  // The trace names the pasted text when one of the two targets disagrees.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(PastedText(c.text, PasteTarget::kMultiLineBox), c.multi_line);
    EXPECT_EQ(PastedText(c.text, PasteTarget::kOneLineBox), c.one_line);
  }
}

// For the output box the measure is blocks, bytes and lines; for a file the line count is set
// equal to the block count.
TEST(PageRunGuardTest, AsksAndRefusesByTheTextAreasAndTheFilesOwnLimits) {
  const auto box = [](std::int64_t blocks, std::uint64_t bytes, std::uint64_t lines) {
    return DecidePageRun({blocks, bytes, lines}, PageSink::kOutputBox);
  };
  const auto file = [](std::int64_t blocks, std::uint64_t bytes) {
    return DecidePageRun({blocks, bytes, static_cast<std::uint64_t>(blocks)}, PageSink::kFile);
  };
  // At each ask limit a run still goes, and one more line or byte asks. At the refuse limit a run
  // still asks, and one more refuses for capacity.
  EXPECT_EQ(box(0, 0, 0), RunDecision::kGo);
  EXPECT_EQ(box(50'000, kPageBoxAskAboveBytes, kPageBoxAskAboveLines), RunDecision::kGo);
  EXPECT_EQ(box(50'001, 1'000, kPageBoxAskAboveLines + 1), RunDecision::kAsk);
  EXPECT_EQ(box(10, kPageBoxAskAboveBytes + 1, 10), RunDecision::kAsk);
  EXPECT_EQ(box(200'000, 1'000, kPageBoxRefuseAboveLines), RunDecision::kAsk);
  EXPECT_EQ(box(200'001, 1'000, kPageBoxRefuseAboveLines + 1), RunDecision::kRefuseCapacity);
  EXPECT_EQ(box(10, kPageBoxRefuseAboveBytes + 1, 10), RunDecision::kRefuseCapacity);
  // A file run asks above the shared block limit or above its own byte limit, and is refused only
  // above its larger byte limit.
  EXPECT_EQ(file(1'000'000, kPageFileAskAboveBytes), RunDecision::kGo);
  EXPECT_EQ(file(kAskAboveBlocks + 1, 1'000), RunDecision::kAsk);
  EXPECT_EQ(file(10, kPageFileAskAboveBytes + 1), RunDecision::kAsk);
  EXPECT_EQ(file(10, kPageFileRefuseAboveBytes), RunDecision::kAsk);
  EXPECT_EQ(file(10, kPageFileRefuseAboveBytes + 1), RunDecision::kRefuseCapacity);

  // The page busy state starts at either the byte or the line threshold, each alone being enough.
  EXPECT_FALSE(ShowsPageBusy({1, kPageBusyFromBytes - 1, kPageBusyFromLines - 1}));
  EXPECT_TRUE(ShowsPageBusy({1, 10, kPageBusyFromLines}));
  EXPECT_TRUE(ShowsPageBusy({1, kPageBusyFromBytes, 1}));

  // The size as the desktop window words it, then the page's own reason.
  const RunMeasure huge{60'000'000, std::uint64_t{3} << 30, 180'000'000, false};
  // The fourth field, false, makes the size read as a bound, as in the fraction case above, and
  // the refusal names the file limit of 2.0 GiB.
  EXPECT_EQ(PageRunRefusal(huge, PageSink::kFile),
            "本次将生成 60,000,000 个块（最多约 3.0 GiB 文本），超出本页所能保存的文件大小"
            "（2.0 GiB）。\r\n\r\n已取消，未保存文件。");
}

}  // namespace
}  // namespace cmdgen
