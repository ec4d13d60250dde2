// Catching the signals that ask a run to stop, so that it can clean up first.
// On Windows the console's Ctrl+C, Ctrl+Break and close stand for SIGINT,
// SIGINT and SIGHUP (interrupt_windows.cc).
#ifndef CMDGEN_CLI_INTERRUPT_H_
#define CMDGEN_CLI_INTERRUPT_H_

namespace cmdgen::cli {

/// While it lives, SIGINT, SIGTERM and SIGHUP only record that they arrived
/// (CaughtSignal), so that the run can stop at its next check and remove what
/// it made; a signal that was ignored when the guard was made stays ignored,
/// as `nohup` asks. The previous actions come back when the guard ends. The
/// handlers do not restart interrupted system calls, so a write blocked on a
/// slow reader returns EINTR. One guard lives at a time.
/// InterruptGuard guard; raise(SIGTERM); CaughtSignal() -> SIGTERM
class InterruptGuard {
 public:
  InterruptGuard();
  ~InterruptGuard();
  InterruptGuard(const InterruptGuard&) = delete;
  InterruptGuard& operator=(const InterruptGuard&) = delete;
};

/// While it lives, a stop that comes waits until it ends before it is
/// recorded: for a step that must not be cut in two, such as putting the
/// finished file in place. Check CaughtSignal() after making it.
/// InterruptGuard guard; HoldInterrupts hold; raise(SIGTERM); CaughtSignal() -> 0 until hold ends
class HoldInterrupts {
 public:
  HoldInterrupts();
  ~HoldInterrupts();
  HoldInterrupts(const HoldInterrupts&) = delete;
  HoldInterrupts& operator=(const HoldInterrupts&) = delete;
};

/// While it lives, a signal that the living InterruptGuard catches ends the
/// process at once, by that signal, instead of being recorded: for a wait
/// that has nothing to clean up and that a signal arriving just before it
/// would not cut short, such as opening a named pipe. A signal caught before
/// the scope began is still only recorded, so check CaughtSignal() after
/// making it.
/// InterruptGuard guard; EndAtOnceOnSignal scope; raise(SIGTERM) -> killed by SIGTERM
class EndAtOnceOnSignal {
 public:
  EndAtOnceOnSignal();
  ~EndAtOnceOnSignal();
  EndAtOnceOnSignal(const EndAtOnceOnSignal&) = delete;
  EndAtOnceOnSignal& operator=(const EndAtOnceOnSignal&) = delete;
};

/// The number of the last signal that the living InterruptGuard caught, or 0.
/// InterruptGuard guard; CaughtSignal() -> 0
int CaughtSignal();

/// Ends the process by the signal with its default action, as the shell
/// expects of a program stopped by it; exits with 128 plus its number should
/// the signal not end the process.
/// EndBySignal(SIGINT) -> the process ends, killed by SIGINT
[[noreturn]] void EndBySignal(int signal_number);

}  // namespace cmdgen::cli

#endif  // CMDGEN_CLI_INTERRUPT_H_
