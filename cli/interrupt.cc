#include "cli/interrupt.h"

#include <cstdlib>

namespace cmdgen::cli {
namespace {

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
    sigaction(kInterruptSignals[i], nullptr, &previous_[i]);
    if (previous_[i].sa_handler != SIG_IGN) sigaction(kInterruptSignals[i], &action, nullptr);
  }
}

InterruptGuard::~InterruptGuard() {
  for (std::size_t i = 0; i < std::size(kInterruptSignals); ++i) {
    sigaction(kInterruptSignals[i], &previous_[i], nullptr);
  }
  caught_signal = 0;
}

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
