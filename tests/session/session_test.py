#!/usr/bin/env python3
"""Plays generated user sessions into a real front end and compares what it
shows with the model: the clipboard after every Copy, and at the end every
box's content (and, where the front end can tell it, the focus) and how the
front end ended: a program's exit status after Esc, the page's errors.

  session_test.py FRONTEND --cli CMDGEN_CLI --window-facts WINDOW_FACTS
                  [program options] --seeds 1-6
  session_test.py FRONTEND ... --minutes 20        random seeds for a while
  session_test.py FRONTEND ... --replay FILE       the fixed sequences in FILE

WINDOW_FACTS is the window_facts program, which gives the window's controls,
places, tab order and first texts. FRONTEND is qt (--program cmdgen), win32
(--win32-bin DIR --wine-prefix DIR) or web (--page cmdgen.html, --node-modules
DIR, optionally --chromium PROGRAM). A failure prints its seed and the shortest
sequence of actions that still fails, as one line of JSON that --replay
takes. Exit status: 0 all passed, 1 a failure, 77 the front end cannot run
on this machine.
"""

import argparse
import json
import os
import random
import signal
import sys
import time
import traceback

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import facts as window_facts  # noqa: E402
from drivers import QtDriver, Win32Driver  # noqa: E402
from generator import SessionGenerator  # noqa: E402
from model import PROFILES, Engine, InvalidAction, Model, check_sequence  # noqa: E402
from xsession import Skip  # noqa: E402


def make_driver(args, facts, profile):
    if args.frontend == "qt":
        return QtDriver(facts, profile, args.program)
    if args.frontend == "win32":
        return Win32Driver(facts, profile, args.win32_bin, args.wine_prefix)
    from web_driver import WebDriver
    return WebDriver(facts, profile, args.page, args.node_modules, args.chromium)


def show(data):
    return "(nothing)" if data is None else ascii(data.decode("utf-8", errors="backslashreplace"))


class Outcome:
    def __init__(self):
        self.failure = None  # (signature, message)
        self.memory = (None, None)


def play_session(driver, facts, profile, engine, actions):
    """Plays the actions into a freshly started front end; the outcome tells
    the first difference from the model, if any."""
    outcome = Outcome()
    model = Model(facts, profile, engine)
    driver.start()
    start_memory = driver.memory_kib()
    end_memory = None
    try:
        for index, action in enumerate(actions):
            driver.play(action, model)
            copied = model.apply(action)
            if copied is not None:
                got = driver.copied(copied)
                if got != copied:
                    outcome.failure = (
                        "copy",
                        f"after action {index + 1} {json.dumps(action, ensure_ascii=False)}: "
                        f"the clipboard holds {show(got)}, the model {show(copied)}")
                    return outcome
        if not model.closed:
            end_memory = driver.memory_kib()
            for box, (got, expected) in driver.final_contents(model).items():
                if got != expected:
                    outcome.failure = (
                        "box " + box,
                        f"at the end, {box} holds {show(got)}, the model {show(expected)}")
                    return outcome
        problem = driver.stop(model.closed)
        if problem is not None:
            outcome.failure = ("end", f"at the end, {problem}")
    finally:
        outcome.memory = (start_memory, end_memory)
        # After a difference or a driver's fault the program may still run.
        driver.kill()
    return outcome


def shrink(driver, facts, profile, engine, actions, signature, budget_seconds):
    """The shortest sequence found within the budget that still fails the
    same way: chunks of the sequence are left out, halves first."""
    deadline = time.monotonic() + budget_seconds
    chunk = max(1, len(actions) // 2)
    while chunk >= 1 and time.monotonic() < deadline:
        at = 0
        while at < len(actions) and time.monotonic() < deadline:
            candidate = actions[:at] + actions[at + chunk:]
            try:
                check_sequence(facts, profile, engine, candidate)
            except InvalidAction:
                at += chunk
                continue
            try:
                outcome = play_session(driver, facts, profile, engine, candidate)
            except Exception:  # noqa: BLE001 - a candidate that breaks the driver fails otherwise
                at += chunk
                continue
            if outcome.failure is not None and outcome.failure[0] == signature:
                actions = candidate
            else:
                at += chunk
        chunk //= 2
    return actions


def run(args):
    facts = window_facts.load(args.window_facts)
    profile = PROFILES[args.frontend]
    engine = Engine(args.cli)
    generator = SessionGenerator(facts, profile, engine)
    try:
        driver = make_driver(args, facts, profile)
    except Skip as reason:
        print(f"{args.frontend}: skipped: {reason}")
        return 77

    sessions = actions_played = failures = 0
    memory = []
    deadline = time.monotonic() + args.minutes * 60 if args.minutes else None
    if args.replay:
        with open(args.replay, encoding="utf-8") as file:
            cases = [json.loads(line) for line in file if line.strip() and not line.startswith("#")]
        work = [(case["name"], case["actions"]) for case in cases
                if args.frontend in case.get("frontends", [args.frontend])]
    else:
        first, _, last = args.seeds.partition("-")
        work = (("seed %d" % seed, seed) for seed in range(int(first), int(last or first) + 1))
    if deadline:
        base = args.base_seed if args.base_seed is not None else random.SystemRandom().randrange(10**9)
        work = (("seed %d" % (base + n), base + n) for n in range(10**9))

    try:
        for name, item in work:
            if deadline and time.monotonic() > deadline:
                break
            actions = generator.session(item) if isinstance(item, int) else item
            try:
                outcome = play_session(driver, facts, profile, engine, actions)
            except Exception:  # noqa: BLE001 - a broken driver is a failure too
                outcome = Outcome()
                outcome.failure = ("driver", traceback.format_exc())
            sessions += 1
            actions_played += len(actions)
            memory.append(outcome.memory)
            if outcome.failure is None:
                if args.verbose:
                    print(f"{args.frontend}: {name}: {len(actions)} actions passed", flush=True)
                continue
            failures += 1
            signature, message = outcome.failure
            print(f"{args.frontend}: {name} FAILED: {message}", flush=True)
            if signature != "driver" and args.shrink_seconds > 0:
                actions = shrink(driver, facts, profile, engine, actions, signature,
                                 args.shrink_seconds)
            # The line separators escaped, so that the line reads as it is.
            replay = json.dumps({"name": f"{args.frontend} {name}", "frontends": [args.frontend],
                                 "actions": actions}, ensure_ascii=False)
            replay = replay.replace("\u2028", "\\u2028").replace("\u2029", "\\u2029")
            print(f"{args.frontend}: replay ({len(actions)} actions): {replay}", flush=True)
            if args.stop_on_failure:
                break
    finally:
        driver.close()

    print(f"{args.frontend}: {sessions} sessions, {actions_played} actions, {failures} failures")
    starts = [m[0] for m in memory if m[0]]
    ends = [m[1] for m in memory if m[1]]
    if starts and ends:
        print(f"{args.frontend}: memory (resident KiB) after start: first {starts[0]}, "
              f"last {starts[-1]}, largest {max(starts)}; at the end of a session: "
              f"first {ends[0]}, last {ends[-1]}, largest {max(ends)}")
    return 1 if failures else 0


def main():
    # A test harness's timeout ends the run through the same clean-up as a
    # normal end: the X server and the programs go with it.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("frontend", choices=["qt", "win32", "web"])
    parser.add_argument("--cli", required=True)
    parser.add_argument("--window-facts", required=True,
                        help="the window_facts program, which gives the window's layout")
    parser.add_argument("--program")
    parser.add_argument("--win32-bin")
    parser.add_argument("--wine-prefix")
    parser.add_argument("--page")
    parser.add_argument("--node-modules", help="where playwright-core is installed")
    parser.add_argument("--chromium", help="the Chromium program (default: chromium on PATH)")
    parser.add_argument("--seeds", default="1-4")
    parser.add_argument("--replay")
    parser.add_argument("--minutes", type=float)
    parser.add_argument("--base-seed", type=int)
    parser.add_argument("--shrink-seconds", type=float, default=120)
    parser.add_argument("--stop-on-failure", action="store_true")
    parser.add_argument("--verbose", action="store_true")
    parser.add_argument("--print-session", type=int, metavar="SEED",
                        help="print the actions of the seed's session and exit")
    args = parser.parse_args()
    if args.print_session is not None:
        generator = SessionGenerator(window_facts.load(args.window_facts), PROFILES[args.frontend],
                                     Engine(args.cli))
        for action in generator.session(args.print_session):
            print(json.dumps(action, ensure_ascii=False))
        return 0
    return run(args)


if __name__ == "__main__":
    sys.exit(main())
