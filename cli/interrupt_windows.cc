// The console's stop requests as the signals of other systems: Ctrl+C and
// Ctrl+Break as SIGINT, the console closed as SIGHUP, the session ending as
// SIGTERM. The handler runs on a thread of its own, which the system starts.
#include <windows.h>

#include <atomic>
#include <csignal>
#include <cstdlib>

#include "cli/interrupt.h"

namespace cmdgen::cli {
namespace {

constexpr int kHangUp = 1;

std::atomic<int> caught_signal{0};
std::atomic<bool> end_at_once{false};
// The thread that runs, so that a write it is blocked in can be cut short.
std::atomic<HANDLE> running_thread{nullptr};
// Held while the finished file is put in place; a stop waits for it.
SRWLOCK hold_lock = SRWLOCK_INIT;

int SignalOf(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
      return SIGINT;
    case CTRL_CLOSE_EVENT:
      return kHangUp;
    default:
      return SIGTERM;
  }
}

BOOL WINAPI OnConsoleControl(DWORD event) {
  const int signal_number = SignalOf(event);
  if (end_at_once.load()) ExitProcess(static_cast<UINT>(128 + signal_number));
  AcquireSRWLockExclusive(&hold_lock);
  caught_signal.store(signal_number);
  ReleaseSRWLockExclusive(&hold_lock);
  // As EINTR does elsewhere: a write blocked on a slow reader gives up.
  if (const HANDLE thread = running_thread.load()) CancelSynchronousIo(thread);
  if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) return TRUE;
  // After a close the system ends the process once this handler returns
  // (or after a few seconds): wait here while the run removes what it made
  // and ends the process itself.
  Sleep(INFINITE);
  return TRUE;
}

}  // namespace

InterruptGuard::InterruptGuard() {
  caught_signal.store(0);
  HANDLE thread = nullptr;
  if (DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &thread, 0,
                      FALSE, DUPLICATE_SAME_ACCESS)) {
    running_thread.store(thread);
  }
  SetConsoleCtrlHandler(OnConsoleControl, TRUE);
}

InterruptGuard::~InterruptGuard() {
  SetConsoleCtrlHandler(OnConsoleControl, FALSE);
  if (const HANDLE thread = running_thread.exchange(nullptr)) CloseHandle(thread);
  caught_signal.store(0);
}

HoldInterrupts::HoldInterrupts() { AcquireSRWLockExclusive(&hold_lock); }

HoldInterrupts::~HoldInterrupts() { ReleaseSRWLockExclusive(&hold_lock); }

EndAtOnceOnSignal::EndAtOnceOnSignal() { end_at_once.store(true); }

EndAtOnceOnSignal::~EndAtOnceOnSignal() { end_at_once.store(false); }

int CaughtSignal() { return caught_signal.load(); }

void EndBySignal(int signal_number) {
  // Windows has no signals to end by; the status tells it as a shell of
  // other systems would. The console gets its modes and code page back.
  std::exit(128 + signal_number);
}

}  // namespace cmdgen::cli
