// The Windows program's message loop.
#ifndef CMDGEN_APP_WIN32_MESSAGE_LOOP_H_
#define CMDGEN_APP_WIN32_MESSAGE_LOOP_H_

#include "window/win32/main_window.h"

namespace cmdgen::win32 {

/// Runs the thread's message loop until the quit request, offering each
/// message to the window's key handling first, then sets the stopping flag;
/// returns the quit request's code.
/// PostQuitMessage(7), then RunMessageLoop(window) -> 7, and IsStopping() -> true
int RunMessageLoop(MainWindow& window);

}  // namespace cmdgen::win32

#endif  // CMDGEN_APP_WIN32_MESSAGE_LOOP_H_
