// The Windows program's entry: builds the main window, binds its buttons to
// their commands, runs the message loop and returns its exit code.
#include <windows.h>

// CoInitializeEx; WIN32_LEAN_AND_MEAN leaves COM out of windows.h.
#include <objbase.h>

// _controlfp, the masks of the floating-point exceptions.
#include <float.h>

#include <cfenv>
#include <exception>
#include <new>

#include "app/dispatch.h"
#include "app/fatal_error.h"
#include "app/win32/fatal_report_box.h"
#include "app/win32/message_loop.h"
#include "window/allocation.h"
#include "window/win32/main_window.h"
#include "window/win32/win32_window_port.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  using namespace cmdgen;
  // Round to nearest with every exception masked, so that no arithmetic or
  // conversion can stop the program.
  std::fesetround(FE_TONEAREST);
  _controlfp(_MCW_EM, _MCW_EM);
  SetFatalReportPresenter(&win32::ShowFatalReportBox);
  // The boxes answer a screen reader with COM objects, which the thread's
  // apartment hands out; without it they would go unnamed. The process
  // holds it to the end.
  static_cast<void>(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));

  win32::MainWindow window;
  win32::Win32WindowPort port(window);
  // RouteClick ends a failed request for memory in the fatal error report,
  // so nothing unwinds through the window system's frames.
  window.SetClickHandler([&port](CommandId command) { RouteClick(command, port); });
  try {
    if (!window.Create(instance)) ReportFatalError(0, kWindowLoadFailed);
  } catch (const std::exception&) {
    ReportFatalError(0, kWindowLoadFailed);
  }
  // The key handling asks for a little memory (the tab order); should even
  // that fail, the report says so.
  try {
    return win32::RunMessageLoop(window);
  } catch (const AllocationFailure& failure) {
    ReportFatalError(0, AllocationFailureMessage(failure.bytes()));
  } catch (const std::bad_alloc&) {
    ReportFatalError(0, AllocationFailureMessage(0));
  }
}
