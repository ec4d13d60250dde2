"""The browser page in headless Chromium, played through web_driver.js."""

import json
import os
import shutil
import subprocess

from xsession import Skip, resident_kib, wait_for

HERE = os.path.dirname(os.path.abspath(__file__))
SETTLE_SECONDS = 5


class WebDriver:
    def __init__(self, facts, profile, page, node_modules, chromium=None):
        self.facts = facts
        self.profile = profile
        # The page knows each control by its name in the layout.
        self.ids = {short: control.name for short, control in facts.controls.items()}
        node = shutil.which("node")
        chromium = chromium or shutil.which("chromium")
        if node is None or chromium is None:
            raise Skip("missing node or chromium")
        if not page or not os.path.exists(page):
            raise Skip(f"no page at {page}")
        env = dict(os.environ, NODE_PATH=node_modules, CMDGEN_CHROMIUM=chromium)
        self.process = subprocess.Popen(
            [node, os.path.join(HERE, "web_driver.js"), page], env=env, text=True,
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, encoding="utf-8")
        self.pid = self.process.pid

    def ask(self, op, **fields):
        self.process.stdin.write(json.dumps(dict(op=op, **fields)) + "\n")
        self.process.stdin.flush()
        line = self.process.stdout.readline()
        if not line:
            raise RuntimeError("the browser driver ended")
        answer = json.loads(line)
        if "error" in answer:
            raise RuntimeError("the browser driver: " + answer["error"])
        return answer

    def start(self):
        self.ask("start")

    def play(self, action, model):
        kind, *args = action
        multi = model.focus in self.facts.multi_line
        keys = {
            "enter": ["Enter"], "space": ["Space"], "backspace": ["Backspace"],
            "tab": ["Tab"], "shift_tab": ["Shift+Tab"], "esc": ["Escape"],
            "end": ["Control+End" if multi else "End"],
            "select_all": ["Control+Home", "Control+Shift+End"] if multi else ["Home", "Shift+End"],
        }
        if kind in keys:
            self.ask("keys", keys=keys[kind])
        elif kind == "alt":
            self.ask("keys", keys=["Alt+" + args[0]])
        elif kind == "select":
            first, last = args
            self.ask("keys", keys=["Control+Home"] + ["ArrowRight"] * first +
                     ["Shift+ArrowRight"] * (last - first))
        elif kind == "type":
            self.ask("type", text=args[0])
        elif kind == "paste":
            self.ask("paste", text=args[0])
        elif kind == "click":
            self.ask("click", id=self.ids[args[0]])
        else:
            raise ValueError(action)

    def read_clipboard(self):
        return self.ask("clipboard")["text"].encode("utf-8")

    def copied(self, expected):
        return wait_for(self.read_clipboard, expected, SETTLE_SECONDS)

    def final_contents(self, model):
        boxes = self.facts.boxes
        state = self.ask("state", boxes=[self.ids[box] for box in boxes])
        shown = {}
        for box in boxes:
            value = state["boxes"][self.ids[box]]
            # A text area keeps "\n" alone; the page reads it with "\r\n".
            if box in self.facts.multi_line:
                value = value.replace("\n", "\r\n")
            shown[box] = (value.encode("utf-8"), model.content(box))
        names = {name: short for short, name in self.ids.items()}
        shown["focus"] = (names.get(state["focus"], state["focus"]).encode(),
                          model.focus.encode())
        return shown

    def stop(self, closed_by_user):
        """A page has no exit status, and Esc cannot close its tab (the
        session checks at its end that Esc changed nothing): what stands
        for a clean end is that the page reported no error, uncaught or on
        its console, and asked for nothing beyond its own file in the whole
        session. Returns None, else the errors."""
        del closed_by_user
        errors = self.ask("errors")["errors"]
        return "the page reported errors: " + "; ".join(errors) if errors else None

    def kill(self):
        pass

    def memory_kib(self):
        """The resident memory of the browser and its driver, all processes."""
        total = 0
        pending = [self.pid]
        while pending:
            pid = pending.pop()
            total += resident_kib(pid) or 0
            try:
                with open(f"/proc/{pid}/task/{pid}/children") as children:
                    pending += [int(child) for child in children.read().split()]
            except OSError:
                pass
        return total

    def close(self):
        if self.process.poll() is None:
            self.process.stdin.close()
            try:
                self.process.wait(timeout=30)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
