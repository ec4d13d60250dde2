"""The main window as its user sees it, free of any window system.

The model holds the four boxes' contents, the caret and selection of each
edit box, the focused control and the clipboard, and gives the effect of each
user action. The blocks of a Generate come from cmdgen-cli, which runs the
same engine as the window, so that no rule of a run is written twice.

The controls, their first texts and the tab order come from the window's
layout (facts.py). A box's content is kept as a Python string whose lines are
separated by "\r\n" wherever the front end keeps them so. What a front end's
window system does on its own (how a character that its code page cannot
hold comes back, how its clipboard bridge hands a text over) is a Profile;
everything else is the same for every front end.
"""

import dataclasses
import re
import subprocess
import tempfile
import os

# The largest run a session asks for: enough to wrap and scroll the output
# box, small enough that no run asks first and every session stays quick.
MAX_BLOCKS = 60
MAX_RUN_BYTES = 24_000


class InvalidAction(Exception):
    """The action makes no sense in this state (a shrunk sequence may hold
    one); such a sequence is not played."""


def _line_breaks_to_crlf(text):
    # What a multi-line box makes of a pasted text in every front end: every
    # form of line break becomes one "\r\n".
    for form in ("\r\n", "\r", "\u2028", "\u2029"):
        text = text.replace(form, "\n")
    return text.replace("\n", "\r\n")


def _first_line(text):
    # What a one-line box makes of a pasted text in every front end: its
    # first line, as the Windows edit control takes it, since the box can
    # show no line break.
    for index, char in enumerate(text):
        if char in "\r\n":
            return text[:index]
    return text


@dataclasses.dataclass(frozen=True)
class Profile:
    """What one front end's window system does by itself."""

    name: str
    # The code page of the boxes and the clipboard.
    encoding: str
    # Whether Tab or Shift+Tab into a one-line box selects its whole text.
    tab_selects_one_line: bool
    # Whether the driver can type characters beyond ASCII: xdotool types
    # them by remapping a key on the fly, which a program under Wine never
    # sees and the Qt program may read late under load; there they come
    # through the clipboard.
    types_non_ascii: bool = True
    # Whether Esc closes the window. A browser page cannot close its tab:
    # there Esc leaves every box and the focus as they were, which the
    # session goes on to check.
    esc_closes: bool = True
    # What another program's text becomes on the way to the front end's
    # clipboard.
    clipboard_in: object = None

    # The content the output box gets from the blocks of a run, where it is
    # not the blocks with every line break made "\r\n".
    output_insert: object = None

    def from_clipboard(self, text):
        return self.clipboard_in(text) if self.clipboard_in else text

    def encode(self, text):
        # A character the code page cannot hold comes back as "?", as the
        # window system's own conversion gives it.
        return text.encode(self.encoding, errors="replace")

    def decode(self, data):
        return data.decode(self.encoding)


PROFILES = {
    # Qt: Tab into a one-line box selects its text, as Qt's line edits do
    # everywhere.
    "qt": Profile("qt", "utf-8", tab_selects_one_line=True, types_non_ascii=False),
    # The window's own Tab handling leaves a box's caret where it was. Wine
    # takes a text from the X clipboard over with each lone "\n" made
    # "\r\n", as Windows programs expect. The edit box inserts the blocks of
    # a run as they are.
    "win32": Profile("win32", "cp936", tab_selects_one_line=False, types_non_ascii=False,
                     clipboard_in=lambda text: re.sub(r"(?<!\r)\n", "\r\n", text),
                     output_insert=lambda text: text),
    "web": Profile("web", "utf-8", tab_selects_one_line=False, esc_closes=False),
}


def units(text):
    """The caret positions of a text: a "\r\n" is one step of the caret."""
    positions = [0]
    index = 0
    while index < len(text):
        index += 2 if text.startswith("\r\n", index) else 1
        positions.append(index)
    return positions


class Engine:
    """cmdgen-cli, asked for the blocks of one Generate."""

    def __init__(self, cli):
        self.cli = cli
        self.cache = {}

    def _run(self, profile, template, start, end, count):
        key = (profile.encoding, template, start, end, count)
        if key in self.cache:
            return self.cache[key]
        with tempfile.NamedTemporaryFile(delete=False) as file:
            file.write(template)
        try:
            command = [self.cli, "-f", file.name, "-s", start, "-e", end]
            if profile.encoding != "utf-8":
                command += ["--encoding", "cp936"]
            if count:
                command.append("--count")
            try:
                done = subprocess.run(command, capture_output=True, timeout=20)
            except subprocess.TimeoutExpired:
                # Only a run of many millions of blocks takes so long to
                # count: far too large for a session.
                if count:
                    self.cache[key] = None
                    return None
                raise
        finally:
            os.unlink(file.name)
        # Status 1 is a run without blocks; anything else but 0 is a fault of
        # the tool or of this test.
        if done.returncode not in (0, 1):
            raise RuntimeError(f"cmdgen-cli failed: {done.stderr.decode(errors='replace')}")
        self.cache[key] = done.stdout
        return done.stdout

    def blocks(self, profile, template, start, end):
        """The bytes one Generate appends, or None for a run too large for a
        session."""
        counted = self._run(profile, template, start, end, True)
        if counted is None:
            return None
        counts = {}
        for line in counted.decode().splitlines():
            name, value = line.split()
            counts[name] = int(value)
        if counts["blocks"] > MAX_BLOCKS or counts["bytes"] > MAX_RUN_BYTES:
            return None
        return self._run(profile, template, start, end, False)


class Model:
    def __init__(self, facts, profile, engine):
        self.facts = facts
        self.profile = profile
        self.engine = engine
        self.boxes = facts.initial_texts
        # Each box's selection as (anchor, caret) string indices; the caret
        # starts before the first character.
        self.selection = {box: (0, 0) for box in facts.boxes}
        # The window starts with the caret in the template box.
        self.focus = "template"
        # None until something is put on the clipboard in the session.
        self.clipboard = None
        self.closed = False

    # What the front end shows.

    def content(self, box):
        return self.profile.encode(self.boxes[box])

    def clipboard_bytes(self):
        return None if self.clipboard is None else self.profile.encode(self.clipboard)

    # The actions. Each returns the clipboard bytes a Copy left, else None.

    def apply(self, action):
        if self.closed:
            raise InvalidAction("the window is closed")
        kind, *args = action
        handler = getattr(self, "_" + kind, None)
        if handler is None:
            raise ValueError(f"unknown action {action!r}")
        return handler(*args)

    def _need_box(self):
        if self.focus not in self.facts.boxes:
            raise InvalidAction(f"no box has the focus ({self.focus})")
        return self.focus

    def _insert(self, box, text):
        anchor, caret = self.selection[box]
        low, high = min(anchor, caret), max(anchor, caret)
        self.boxes[box] = self.boxes[box][:low] + text + self.boxes[box][high:]
        self.selection[box] = (low + len(text), low + len(text))

    def _type(self, text):
        box = self._need_box()
        self._insert(box, text)

    def _paste(self, text):
        box = self._need_box()
        text = self.profile.from_clipboard(text)
        self.clipboard = text
        pasted = (_line_breaks_to_crlf if box in self.facts.multi_line else _first_line)(text)
        self._insert(box, pasted)

    def _enter(self):
        # A line break in a multi-line box; nothing anywhere else.
        if self.focus in self.facts.multi_line:
            self._insert(self.focus, "\r\n")

    def _backspace(self):
        box = self._need_box()
        anchor, caret = self.selection[box]
        if anchor == caret:
            # One caret step back: a "\r\n" goes as one.
            steps = [p for p in units(self.boxes[box]) if p < caret]
            if not steps:
                return
            self.selection[box] = (steps[-1], caret)
        self._insert(box, "")

    def _space(self):
        if self.focus in self.facts.buttons:
            return self._run_command(self.focus)
        self._insert(self.focus, " ")
        return None

    def _alt(self, letter):
        # No caption has a mnemonic: nothing happens.
        del letter

    def _tab(self):
        self._move_focus(+1)

    def _shift_tab(self):
        self._move_focus(-1)

    def _move_focus(self, step):
        facts = self.facts
        order = facts.tab_order
        self.focus = order[(order.index(self.focus) + step) % len(order)]
        if (self.focus in facts.boxes and self.focus not in facts.multi_line
                and self.profile.tab_selects_one_line):
            self.selection[self.focus] = (0, len(self.boxes[self.focus]))

    def _end(self):
        box = self._need_box()
        length = len(self.boxes[box])
        self.selection[box] = (length, length)

    def _select_all(self):
        box = self._need_box()
        self.selection[box] = (0, len(self.boxes[box]))

    def _select(self, first, last):
        """Selects from caret step `first` to step `last` of the output box."""
        if self.focus != "output":
            raise InvalidAction("the output box does not have the focus")
        positions = units(self.boxes["output"])
        if not 0 <= first <= last < len(positions):
            raise InvalidAction("the range lies outside the output")
        self.selection["output"] = (positions[first], positions[last])

    def _click(self, button):
        if button not in self.facts.buttons:
            raise ValueError(button)
        self.focus = button
        return self._run_command(button)

    def _esc(self):
        self.closed = self.profile.esc_closes

    def _run_command(self, button):
        if button == "generate":
            self._generate()
        elif button == "copy":
            self.clipboard = self.boxes["output"]
            return self.clipboard_bytes()
        else:
            self.boxes["output"] = ""
            self.selection["output"] = (0, 0)
        return None

    def _generate(self):
        profile = self.profile
        run = self.engine.blocks(
            profile,
            self.content("template"),
            self.content("start"),
            self.content("end"),
        )
        if run is None:
            raise InvalidAction("the run is too large for a session")
        if not run:
            # No step: the output box is not touched, its selection included.
            return
        text = (profile.output_insert or _line_breaks_to_crlf)(profile.decode(run))
        self.boxes["output"] += text
        end = len(self.boxes["output"])
        self.selection["output"] = (end, end)


def check_sequence(facts, profile, engine, actions):
    """Plays the actions on a fresh model; raises InvalidAction where one
    cannot be played."""
    model = Model(facts, profile, engine)
    for action in actions:
        model.apply(action)
    return model
