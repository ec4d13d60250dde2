"""A private Xvfb server, and the input and clipboard tools that drive a
program on it as a user would (xdotool, xclip)."""

import os
import shutil
import subprocess
import tempfile
import time


class Skip(Exception):
    """This machine cannot run the front end (a tool is missing)."""


def need_tools(*tools):
    missing = [tool for tool in tools if shutil.which(tool) is None]
    if missing:
        raise Skip("missing " + ", ".join(missing))


class XServer:
    def __init__(self, width=1024, height=768):
        need_tools("Xvfb", "xdotool", "xclip")
        self.dir = tempfile.mkdtemp(prefix="cmdgen-session.")
        read_end, write_end = os.pipe()
        self.log = open(os.path.join(self.dir, "xvfb.log"), "wb")
        # No auto-repeat (-r): on a loaded machine xdotool can be held up
        # between a key's press and its release for longer than the repeat
        # delay, and the key would be typed again and again.
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{width}x{height}x24",
             "-nolisten", "tcp", "-r"],
            pass_fds=[write_end], stdout=self.log, stderr=self.log)
        os.close(write_end)
        with os.fdopen(read_end) as pipe:
            number = pipe.readline().strip()
        if not number:
            raise RuntimeError("Xvfb gave no display number")
        # xdotool reads the text it types in the locale's encoding.
        self.env = dict(os.environ, DISPLAY=":" + number, XDG_RUNTIME_DIR=self.dir, LC_ALL="C.UTF-8")

    def close(self):
        self.process.terminate()
        self.process.wait()
        self.log.close()
        shutil.rmtree(self.dir, ignore_errors=True)

    def run(self, *command, data=None, timeout=30, check=True):
        done = subprocess.run(command, input=data, capture_output=True, env=self.env,
                              timeout=timeout)
        if check and done.returncode != 0:
            raise RuntimeError(f"{command[0]} failed: {done.stderr.decode(errors='replace')}")
        return done.stdout

    def key(self, *keys):
        self.run("xdotool", "key", "--delay", "30", *keys)

    def type(self, text):
        if text:
            self.run("xdotool", "type", "--delay", "30", "--", text)

    def click(self, x, y, window=None):
        """Clicks at (x, y): relative to the X window when one is given,
        else on the screen."""
        place = ["--window", str(window)] if window else ["--sync"]
        self.run("xdotool", "mousemove", *place, str(x), str(y), "click", "1")

    def set_clipboard(self, data):
        """Hands the bytes to the clipboard as UTF-8 text; xclip serves them
        from the background until another program takes the clipboard."""
        subprocess.run(["xclip", "-i", "-selection", "clipboard", "-target", "UTF8_STRING"],
                       input=data, env=self.env, check=True, timeout=10,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        # xclip may return before its background copy has taken the
        # clipboard: a paste must not come before that.
        if wait_for(self.clipboard, data, 5) != data:
            raise RuntimeError("xclip did not take the clipboard")

    def clipboard(self, target="UTF8_STRING"):
        done = subprocess.run(["xclip", "-o", "-selection", "clipboard", "-target", target],
                              capture_output=True, env=self.env, timeout=10)
        return done.stdout if done.returncode == 0 else None


def wait_for(read, expected, seconds):
    """Reads until the value equals the expected one or the time is up;
    returns the last value read."""
    deadline = time.monotonic() + seconds
    while True:
        value = read()
        if value == expected or time.monotonic() > deadline:
            return value
        time.sleep(0.05)


def resident_kib(pid):
    """The process's resident memory in KiB, None once it has gone."""
    try:
        with open(f"/proc/{pid}/status") as status:
            for line in status:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
    except OSError:
        return None
    return None
