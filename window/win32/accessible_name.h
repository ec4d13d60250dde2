// Names for screen readers on the edit boxes of the Win32 window.
#ifndef CMDGEN_WINDOW_WIN32_ACCESSIBLE_NAME_H_
#define CMDGEN_WINDOW_WIN32_ACCESSIBLE_NAME_H_

// The HWND type of the interface.
#include <windows.h>

#include <string_view>

namespace cmdgen::win32 {

/// Makes a screen reader call the control by `name` (UTF-8): the control's
/// accessible object (WM_GETOBJECT for OBJID_CLIENT) becomes the system's
/// standard one for it, with that name, whatever label stands before it in
/// the creation order. The name lives as long as the control. False when
/// the memory for it could not be had; the control then keeps its own name.
/// NameForScreenReaders(start_box, "起始数");
///   AccessibleObjectFromWindow(start_box, OBJID_CLIENT, ...)->get_accName -> "起始数"
bool NameForScreenReaders(HWND control, std::string_view name);

}  // namespace cmdgen::win32

#endif  // CMDGEN_WINDOW_WIN32_ACCESSIBLE_NAME_H_
