// What a screen reader hears for each edit box of the Win32 window: the name
// of the box's accessible object, read back as a client reads it.
#include <windows.h>

// WIN32_LEAN_AND_MEAN leaves COM out of windows.h.
#include <ole2.h>
#include <oleacc.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "window/layout.h"
#include "window/win32/main_window.h"

namespace cmdgen::win32 {
namespace {

std::string WideToUtf8(const wchar_t* wide, UINT length) {
  const int size =
      WideCharToMultiByte(CP_UTF8, 0, wide, static_cast<int>(length), nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide, static_cast<int>(length), utf8.data(), size, nullptr,
                      nullptr);
  return utf8;
}

// One client's look at a control: its accessible object's name and role,
// and what the last Release of the object returned (0 once it is gone).
struct Reading {
  std::string name;
  LONG role = 0;
  ULONG references_left = 1;
};

Reading Read(HWND control) {
  Reading reading;
  IAccessible* object = nullptr;
  if (FAILED(AccessibleObjectFromWindow(control, static_cast<DWORD>(OBJID_CLIENT),
                                        __uuidof(IAccessible),
                                        reinterpret_cast<void**>(&object)))) {
    ADD_FAILURE() << "no accessible object";
    return reading;
  }
  VARIANT self{};
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  BSTR name = nullptr;
  if (object->get_accName(self, &name) == S_OK && name != nullptr) {
    reading.name = WideToUtf8(name, SysStringLen(name));
  }
  SysFreeString(name);
  VARIANT role{};
  if (SUCCEEDED(object->get_accRole(self, &role)) && role.vt == VT_I4) reading.role = role.lVal;
  VariantClear(&role);
  reading.references_left = object->Release();
  return reading;
}

// The bytes held in every heap of the process.
std::size_t HeapBytesInUse() {
  HANDLE heaps[64];
  const DWORD count = GetProcessHeaps(64, heaps);
  std::size_t total = 0;
  for (DWORD i = 0; i < count && i < 64; ++i) {
    if (!HeapLock(heaps[i])) continue;
    PROCESS_HEAP_ENTRY entry{};
    while (HeapWalk(heaps[i], &entry)) {
      if ((entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) != 0) total += entry.cbData;
    }
    HeapUnlock(heaps[i]);
  }
  return total;
}

class AccessibleNameTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    window_ = std::make_unique<MainWindow>();
    ASSERT_TRUE(window_->Create(GetModuleHandleA(nullptr)));
  }
  static void TearDownTestSuite() {
    window_.reset();
    CoUninitialize();
  }

  static inline std::unique_ptr<MainWindow> window_;
};

TEST_F(AccessibleNameTest, EachBoxIsCalledByItsOwnName) {
  std::size_t named = 0;
  for (const ControlLayout& control : MainWindowLayout().controls) {
    if (control.accessible_name.empty()) continue;
    ++named;
    const Reading reading = Read(window_->Control(control.name));
    EXPECT_EQ(reading.name, control.accessible_name) << control.name;
    // Everything else is still the standard object's.
    EXPECT_EQ(reading.role, ROLE_SYSTEM_TEXT) << control.name;
    EXPECT_EQ(reading.references_left, 0u) << control.name;
  }
  EXPECT_EQ(named, 4u);
}

TEST_F(AccessibleNameTest, ObjectsNameTheBoxNotItsParent) {
  for (const ControlLayout& control : MainWindowLayout().controls) {
    if (control.accessible_name.empty()) continue;
    HWND box = window_->Control(control.name);
    IAccessible* object = nullptr;
    ASSERT_EQ(AccessibleObjectFromWindow(box, static_cast<DWORD>(OBJID_CLIENT),
                                         __uuidof(IAccessible), reinterpret_cast<void**>(&object)),
              S_OK);
    HWND found = nullptr;
    EXPECT_EQ(WindowFromAccessibleObject(object, &found), S_OK);
    EXPECT_EQ(found, box) << control.name;
    object->Release();
  }
}

// The queries of each box in a test for leaks.
constexpr int kRounds = 1000;

// The standard object of an edit box handed out through the same path as the
// named ones, LresultFromObject: what the system keeps of such answers.
LRESULT CALLBACK StandardAnswerProcedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_GETOBJECT && static_cast<DWORD>(lparam) == static_cast<DWORD>(OBJID_CLIENT)) {
    IAccessible* standard = nullptr;
    if (SUCCEEDED(CreateStdAccessibleObject(hwnd, OBJID_CLIENT, __uuidof(IAccessible),
                                            reinterpret_cast<void**>(&standard)))) {
      const LRESULT result = LresultFromObject(__uuidof(IAccessible), wparam, standard);
      standard->Release();
      return result;
    }
  }
  const auto own = reinterpret_cast<WNDPROC>(GetPropA(hwnd, "test.own-procedure"));
  return CallWindowProcA(own, hwnd, message, wparam, lparam);
}

// Every object a client gets is gone after its last Release, and a thousand
// queries of each box keep no more memory than as many answers with the
// plain standard object: Wine's marshalling keeps some of its own per
// answer, which is no leak of the window's.
TEST_F(AccessibleNameTest, AThousandQueriesLeaveNothingBehind) {
  std::vector<HWND> boxes;
  for (const ControlLayout& control : MainWindowLayout().controls) {
    if (!control.accessible_name.empty()) boxes.push_back(window_->Control(control.name));
  }
  ASSERT_EQ(boxes.size(), 4u);
  HWND plain = CreateWindowExA(0, "EDIT", "", WS_CHILD, 0, 0, 10, 10, window_->handle(), nullptr,
                               GetModuleHandleA(nullptr), nullptr);
  ASSERT_NE(plain, nullptr);
  SetPropA(plain, "test.own-procedure",
           reinterpret_cast<HANDLE>(GetWindowLongPtrA(plain, GWLP_WNDPROC)));
  SetWindowLongPtrA(plain, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&StandardAnswerProcedure));

  // The bytes that kRounds queries of each box keep; nothing when an object
  // outlived its last Release.
  const auto kept = [&](const std::vector<HWND>& targets,
                        int rounds = kRounds) -> std::optional<std::size_t> {
    const std::size_t before = HeapBytesInUse();
    for (int round = 0; round < rounds; ++round) {
      for (HWND target : targets) {
        if (Read(target).references_left != 0) return std::nullopt;
      }
    }
    const std::size_t after = HeapBytesInUse();
    return after > before ? after - before : 0;
  };
  // The first queries fill the caches of COM and of the system's strings.
  ASSERT_TRUE(kept(boxes, 50));
  const std::optional<std::size_t> named = kept(boxes);
  const std::optional<std::size_t> standard = kept(std::vector<HWND>(boxes.size(), plain));
  DestroyWindow(plain);
  ASSERT_TRUE(named);
  ASSERT_TRUE(standard);
  // A leaked object, name or standard object would be 16 bytes a query at
  // the least, 64000 bytes in all.
  EXPECT_LT(*named, *standard + 16 * kRounds * boxes.size())
      << "named " << *named << ", standard " << *standard;
}

}  // namespace
}  // namespace cmdgen::win32
