"""Drivers that play a session into a real front end, as a user would, and
read back what it shows: the clipboard after each Copy, and at the end every
box's content."""

import os
import subprocess
import time

from xsession import Skip, XServer, need_tools, resident_kib, wait_for

# How long a front end may take to show the effect of the actions before it.
SETTLE_SECONDS = 5


class XDriver:
    """What the Qt program and cmdgen.exe share: X input through xdotool."""

    def __init__(self, facts, profile):
        self.facts = facts
        self.profile = profile
        self.x = None
        self.pid = None

    def end_key(self, box):
        """The key that puts the caret at the end of a box."""
        return "ctrl+End" if box in self.facts.multi_line else "End"

    def stop(self, closed_by_user):
        """Ends the program: by Esc unless the session closed it. Returns
        None when it ended with status 0, else what went wrong."""
        if not closed_by_user and self.process.poll() is None:
            self.x.key("Escape")
        try:
            status = self.process.wait(timeout=30)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
            return "the program was still running 30 s after Esc"
        return None if status == 0 else f"the program ended with status {status}"

    def play(self, action, model):
        """Plays one action; returns the clipboard's bytes after a Copy."""
        kind, *args = action
        x = self.x
        if kind == "type":
            x.type(args[0])
        elif kind == "paste":
            self.put_on_clipboard(args[0])
            x.key("ctrl+v")
        elif kind == "enter":
            x.key("Return")
        elif kind == "space":
            x.key("space")
        elif kind == "backspace":
            x.key("BackSpace")
        elif kind == "alt":
            x.key("alt+" + args[0])
        elif kind == "tab":
            x.key("Tab")
        elif kind == "shift_tab":
            x.key("shift+Tab")
        elif kind == "end":
            x.key(self.end_key(model.focus))
        elif kind == "select_all":
            # Not Ctrl+A, which Wine's edit control leaves to the program.
            if model.focus in self.facts.multi_line:
                x.key("ctrl+Home", "ctrl+shift+End")
            else:
                x.key("Home", "shift+End")
        elif kind == "select":
            first, last = args
            keys = ["ctrl+Home"] + ["Right"] * first + ["shift+Right"] * (last - first)
            for at in range(0, len(keys), 40):
                x.key(*keys[at:at + 40])
        elif kind == "click":
            self.click(args[0])
        elif kind == "esc":
            x.key("Escape")
        else:
            raise ValueError(action)

    def kill(self):
        if self.process is not None and self.process.poll() is None:
            self.process.kill()
            self.process.wait()

    def memory_kib(self):
        return resident_kib(self.pid) if self.pid else None


class QtDriver(XDriver):
    def __init__(self, facts, profile, program):
        super().__init__(facts, profile)
        self.program = program
        self.x = XServer()
        self.process = None
        self.window = None

    def start(self):
        env = dict(self.x.env)
        self.log = open(os.path.join(self.x.dir, "program.log"), "wb")
        self.process = subprocess.Popen([self.program], stdin=subprocess.DEVNULL, stdout=self.log,
                                        stderr=subprocess.STDOUT, env=env)
        self.pid = self.process.pid
        # Only this process's window: the one of the program before may not
        # be gone yet. A search can fail with an X error while that window
        # goes away: it is tried again.
        deadline = time.monotonic() + 30
        found = []
        while not found and time.monotonic() < deadline and self.process.poll() is None:
            found = self.x.run("xdotool", "search", "--sync", "--onlyvisible", "--pid",
                               str(self.pid), "--name", f"^{self.facts.caption}$", timeout=30,
                               check=False).split()
        if not found:
            raise RuntimeError("the window did not appear: " + self.program_log())
        self.window = found[0].decode()
        self.x.run("xdotool", "windowfocus", "--sync", self.window)

    def program_log(self):
        self.log.flush()
        with open(self.log.name, "rb") as log:
            return log.read().decode(errors="replace")[-4000:]

    def click(self, control):
        self.x.click(*self.facts.controls[control].centre, window=self.window)

    def put_on_clipboard(self, text):
        self.x.set_clipboard(text.encode("utf-8"))

    def read_clipboard(self):
        return self.x.clipboard()

    def copied(self, expected):
        """The clipboard after a Copy: waits until it holds the expected
        bytes, or the time is up."""
        return wait_for(self.read_clipboard, expected, SETTLE_SECONDS)

    def final_contents(self, model):
        """Every box's content as the front end has it, keyed by box. The
        template comes through the box's own copy, which writes its line
        breaks as "\n"; the output through the Copy button, byte for byte.
        A mark typed at the end of each box first makes sure that the box's
        copy has something to copy, an empty box included."""
        shown = {}
        focus = model.focus
        for box in self.facts.boxes:
            if box == "output":
                continue
            for step in self.facts.tab_path(focus, box):
                self.x.key({"tab": "Tab", "shift_tab": "shift+Tab"}[step])
            focus = box
            self.x.set_clipboard(b"session sentinel")
            self.x.key(self.end_key(box))
            self.x.type("#")
            self.x.key("ctrl+a", "ctrl+c")
            expected = model.content(box)
            if box in self.facts.multi_line:
                expected = expected.replace(b"\r\n", b"\n")
            got = wait_for(self.read_clipboard, expected + b"#", SETTLE_SECONDS)
            shown[box] = (got[:-1] if got and got.endswith(b"#") else got, expected)
        self.click("copy")
        expected = model.content("output")
        shown["output"] = (self.copied(expected), expected)
        return shown

    def stop(self, closed_by_user):
        status = super().stop(closed_by_user)
        self.log.close()
        return status

    def close(self):
        if self.process and self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        self.x.close()


class Win32Driver(XDriver):
    """cmdgen.exe under Wine with the code page 936, read back through the
    test probe (cmdgen_probe.exe) that asks the window for its boxes, focus
    and clipboard."""

    def __init__(self, facts, profile, win32_bin, prefix):
        super().__init__(facts, profile)
        need_tools("wine", "wineboot", "wineserver")
        self.bin = os.path.abspath(win32_bin)
        prefix = os.path.abspath(prefix)
        self.x = XServer()
        # The locale only for Wine, for the code page 936: it need not be
        # generated on this machine, so the X tools keep their own.
        self.env = dict(self.x.env, WINEPREFIX=prefix, WINEDEBUG="-all",
                        WINEDLLOVERRIDES="mscoree,mshtml=", LC_ALL="zh_CN.UTF-8")
        ready = os.path.join(prefix, ".cmdgen-ready")
        if not os.path.exists(ready):
            os.makedirs(os.path.dirname(prefix), exist_ok=True)
            done = subprocess.run(["flock", prefix + ".lock", "sh", "-c",
                                   f'[ -f "{ready}" ] || {{ wineboot -i && wineserver -w && touch "{ready}"; }}'],
                                  env=self.env, capture_output=True, timeout=300)
            if done.returncode != 0:
                raise Skip("Wine cannot start: " + done.stderr.decode(errors="replace")[-2000:])
        self.start_server()
        self.process = None

    def start_server(self):
        # One server for every session, started before the first program, so
        # that the program and the probe never race to start it.
        subprocess.run(["wineserver", "-p"], env=self.env, timeout=60, stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        # The first program of a server brings the prefix's services up, and
        # they keep its standard output open: this one does it alone, with
        # nothing to hold, before the probe's output is ever read. Ending a
        # program (kill) leaves the server and the services running.
        subprocess.run(["wine", "cmd", "/c", "exit"], env=self.env, stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=120)

    def probe(self, *args):
        done = subprocess.run(["wine", os.path.join(self.bin, "cmdgen_probe.exe"), *args],
                              capture_output=True, env=self.env, timeout=60)
        if done.returncode != 0:
            raise RuntimeError("cmdgen_probe " + " ".join(args) + ": " +
                               done.stderr.decode(errors="replace"))
        return done.stdout

    def poll_probe(self, *args):
        """The probe's answer, None when it could not give one this time (the
        clipboard held open by another program, a window on its way)."""
        try:
            return self.probe(*args)
        except (RuntimeError, subprocess.TimeoutExpired):
            return None

    def start(self):
        self.process = subprocess.Popen(["wine", os.path.join(self.bin, "cmdgen.exe")],
                                        stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL, env=self.env)
        # wine runs the program in its own process, whose memory counts.
        self.pid = self.process.pid
        geometry = self.probe("wait").decode().split("\n")
        _, left, top, _, _ = geometry[1].split()
        self.client = (int(left), int(top))

    def click(self, control):
        x, y = self.facts.controls[control].centre
        self.x.click(self.client[0] + x, self.client[1] + y)

    def put_on_clipboard(self, text):
        # Wine takes the X clipboard over as its own CF_TEXT in code page 936;
        # the paste must wait for that.
        self.x.set_clipboard(text.encode("utf-8"))
        expected = self.profile.encode(self.profile.from_clipboard(text))
        got = wait_for(lambda: self.poll_probe("clipboard"), expected, SETTLE_SECONDS)
        if got != expected:
            raise RuntimeError(f"Wine did not take over the X clipboard: {got!r}")

    def copied(self, expected):
        return wait_for(lambda: self.poll_probe("clipboard"), expected, SETTLE_SECONDS)

    def final_contents(self, model):
        shown = {}
        for box in self.facts.boxes:
            expected = model.content(box)
            shown[box] = (wait_for(lambda: self.poll_probe("get", box), expected, SETTLE_SECONDS),
                          expected)
        expected = model.focus.encode()
        shown["focus"] = (wait_for(lambda: self.poll_probe("focus"), expected, SETTLE_SECONDS),
                          expected)
        return shown

    def close(self):
        if self.process and self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        subprocess.run(["wineserver", "-k"], env=self.env, capture_output=True)
        subprocess.run(["wineserver", "-w"], env=self.env, capture_output=True)
        self.x.close()
        time.sleep(0.1)
