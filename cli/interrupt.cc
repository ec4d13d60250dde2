#include "cli/interrupt.h"

#include <csignal>
#include <cstdlib>
#include <iterator>

namespace cmdgen::cli {
namespace {

// The signals that ask a run to stop.
constexpr int kInterruptSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Their actions before the living guard was made.
struct sigaction previous_actions[std::size(kInterruptSignals)];

// The signal mask before the living HoldInterrupts was made.
sigset_t mask_before_hold;

// Written by the handler alone; a store to a sig_atomic_t is all that a
// handler may safely do here.
volatile std::sig_atomic_t caught_signal = 0;
// Set while an EndAtOnceOnSignal lives.
volatile std::sig_atomic_t end_at_once = 0;

extern "C" void RecordSignal(int signal_number) {
  if (end_at_once != 0) {
    // signal() and raise() are async-signal-safe; the default action ends the
    // process as soon as the handler returns.
    std::signal(signal_number, SIG_DFL);
    std::raise(signal_number);
    return;
  }
  caught_signal = signal_number;
}

}  // namespace

InterruptGuard::InterruptGuard() {
  caught_signal = 0;
  struct sigaction action {};
  action.sa_handler = RecordSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;
  for (std::size_t i = 0; i < std::size(kInterruptSignals); ++i) {
    sigaction(kInterruptSignals[i], nullptr, &previous_actions[i]);
    if (previous_actions[i].sa_handler != SIG_IGN)
      sigaction(kInterruptSignals[i], &action, nullptr);
  }
}

InterruptGuard::~InterruptGuard() {
  for (std::size_t i = 0; i < std::size(kInterruptSignals); ++i) {
    sigaction(kInterruptSignals[i], &previous_actions[i], nullptr);
  }
  caught_signal = 0;
}

HoldInterrupts::HoldInterrupts() {
  sigset_t stop;
  sigemptyset(&stop);
  for (const int signal_number : kInterruptSignals) sigaddset(&stop, signal_number);
  sigprocmask(SIG_BLOCK, &stop, &mask_before_hold);
}

HoldInterrupts::~HoldInterrupts() { sigprocmask(SIG_SETMASK, &mask_before_hold, nullptr); }

EndAtOnceOnSignal::EndAtOnceOnSignal() { end_at_once = 1; }

EndAtOnceOnSignal::~EndAtOnceOnSignal() { end_at_once = 0; }

int CaughtSignal() { return caught_signal; }

void EndBySignal(int signal_number) {
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(signal_number, &action, nullptr);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signal_number);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(signal_number);
  std::_Exit(128 + signal_number);
}

}  // namespace cmdgen::cli
