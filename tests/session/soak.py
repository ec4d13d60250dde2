#!/usr/bin/env python3
"""Plays random sessions into every front end that this machine has built,
sharing the minutes among them, one front end after the other: the Qt
program built with AddressSanitizer, cmdgen.exe under Wine and the browser
page. Ends with one line per front end:

  FRONTEND: N sessions, M actions, K failures

Usage: soak.py BUILD_DIR ASAN_BUILD_DIR MINUTES
"""

import os
import re
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(os.path.dirname(HERE))


def front_ends(build, asan):
    """The runner's common arguments, and each front end's own arguments or
    the reason it cannot run."""
    common = ["--cli", os.path.join(build, "bin", "cmdgen-cli"),
              "--window-facts", os.path.join(build, "bin", "window_facts")]
    ends = {}
    qt = os.path.join(asan, "bin", "cmdgen")
    ends["qt"] = (["--program", qt] if os.path.exists(qt) else f"no {qt}")
    win32_bin = os.path.join(build, "win32", "bin")
    ends["win32"] = (["--win32-bin", win32_bin, "--wine-prefix",
                      os.path.join(build, "win32-wine-soak")]
                     if os.path.exists(os.path.join(win32_bin, "cmdgen_probe.exe"))
                     else f"no {win32_bin}/cmdgen_probe.exe")
    page = os.path.join(build, "bin", "cmdgen.html")
    node_modules = os.path.join(build, "tests", "web", "node", "node_modules")
    ends["web"] = (["--page", page, "--node-modules", node_modules]
                   if os.path.exists(page) and os.path.isdir(node_modules)
                   else f"no {page} with its test driver")
    return common, ends


def main():
    build, asan, minutes = sys.argv[1], sys.argv[2], float(sys.argv[3])
    common, ends = front_ends(os.path.abspath(build), os.path.abspath(asan))
    for program in common[1::2]:
        if not os.path.exists(program):
            print(f"soak: no {program}: build {build} first")
            return 1
    runnable = [name for name, value in ends.items() if isinstance(value, list)]
    share = minutes / max(1, len(runnable))
    env = dict(os.environ,
               LSAN_OPTIONS="suppressions=" + os.path.join(SOURCE, "tests", "e2e", "lsan.supp"))
    summaries = {}
    status = 0
    for name, value in ends.items():
        if not isinstance(value, list):
            summaries[name] = f"{name}: not run: {value}"
            status = 1
            continue
        print(f"soak: {name} for {share:.1f} minutes", flush=True)
        began = time.monotonic()
        # Passed on as it comes, so that a long run shows its failures at once.
        run = subprocess.Popen(
            [sys.executable, os.path.join(HERE, "session_test.py"), name, *common, *value,
             "--minutes", str(share), "--shrink-seconds", "300"],
            env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        output = []
        for line in run.stdout:
            sys.stdout.write(line)
            sys.stdout.flush()
            output.append(line)
        returncode = run.wait()
        found = re.search(rf"^{name}: \d+ sessions, \d+ actions, \d+ failures$", "".join(output),
                          re.MULTILINE)
        summaries[name] = (found.group(0) if found
                           else f"{name}: the run broke off (status {returncode})")
        print(f"soak: {name} took {(time.monotonic() - began) / 60:.1f} minutes", flush=True)
        if returncode != 0:
            status = 1
    for name in ends:
        print(summaries[name])
    return status


if __name__ == "__main__":
    sys.exit(main())
