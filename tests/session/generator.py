"""Seeded user sessions: sequences of actions with texts drawn to hit the
edges of the window's rules.

A session is built against the model as it goes, so that every action makes
sense where it stands (text goes into a box that has the focus, a Generate
stays small); the same seed always gives the same session.
"""

import random

from model import InvalidAction, Model, units

TEMPLATE_PIECES = [
    "vlan {1}", "port Ethernet0/0/{2}", "quit", "interface GE0/0/{1}", "description 端口{2}",
    "{1}", "{2}", "{3}", "{{1}}", "{1", "1}", "{１}", "亄{2}", "亄1}", "端口", "中文测试", "　",
    "x" * 90, "ip address 10.0.{1}.1 255.255.255.0", "a{1}b{1}", " ",
]
LINE_BREAKS = ["\r\n", "\r", "\n", "\u2028"]
# Start lists and end numbers whose first members stay close, so that a run
# makes a handful of blocks.
NUMBER_PAIRS = [
    ("1124,1", "1130"), ("1,2,3", "4"), ("1.5,2", "4"), ("１２,３", "１５"), ("-3,4", "0"),
    ("", "5"), (",", "3"), ("1,,2", "3"), ("abc", "2"), ("0.1", "2.9"), ("7", "3"),
    ("  7", "9"), ("1e1", "12"), ("１１２４,　－３", "１１２６"), ("2,0.25", "6"), ("5", "5"),
    ("9", "8.99"), ("1", ""), ("-1.5,-2", "1"),
]
TYPED = ["vlan", " ", "{1}", "{2}", "quit", "1", "0", ",", "-", ".", "12", "端口", "中", "abc"]


class SessionGenerator:
    def __init__(self, facts, profile, engine):
        self.facts = facts
        self.profile = profile
        self.engine = engine

    def _path_to(self, model, target):
        return [[key] for key in self.facts.tab_path(model.focus, target)]

    def session(self, seed, length=None):
        rng = random.Random(seed)
        model = Model(self.facts, self.profile, self.engine)
        actions = []
        length = length or rng.randint(8, 24)

        def play(action):
            model.apply(action)
            actions.append(action)

        while len(actions) < length:
            choice = rng.random()
            try:
                if choice < 0.30:
                    self._edit(rng, model, play)
                elif choice < 0.50:
                    self._button(rng, model, play)
                elif choice < 0.62:
                    play(rng.choice([["tab"], ["shift_tab"]]))
                elif choice < 0.70:
                    for step in self._path_to(model, "output"):
                        play(step)
                    positions = len(model.boxes["output"])
                    if positions:
                        first = rng.randint(0, min(positions, 30))
                        last = min(first + rng.randint(0, 20), positions)
                        play(["select", first, last] if self._selectable(model, first, last)
                             else ["end"])
                    if rng.random() < 0.5:
                        self._type(rng, play)
                    else:
                        play(["enter"])
                elif choice < 0.78:
                    play(["enter"])
                elif choice < 0.84:
                    play(["alt", rng.choice("gsqcx1")])
                elif choice < 0.90:
                    if model.focus in self.facts.buttons:
                        play(["space"])
                    else:
                        play(["type", " "])
                else:
                    self._numbers(rng, model, play)
            except InvalidAction:
                # The last action was too large a run: take it back.
                model = Model(self.facts, self.profile, self.engine)
                for action in actions:
                    model.apply(action)
        # Most sessions end with the window open and are checked box by box;
        # some close it with Esc.
        if rng.random() < 0.1:
            actions.append(["esc"])
        return actions

    @staticmethod
    def _selectable(model, first, last):
        return last < len(units(model.boxes["output"])) and first <= last

    def _go_to_box(self, rng, model, play, box=None):
        box = box or rng.choice(self.facts.boxes)
        for step in self._path_to(model, box):
            play(step)
        return box

    def _edit(self, rng, model, play):
        box = self._go_to_box(rng, model, play)
        # Mostly the caret is placed first; otherwise the text goes wherever
        # the focus change left the caret or selection.
        placing = rng.random()
        if placing < 0.4:
            play(["select_all"])
        elif placing < 0.8:
            play(["end"])
        multi = box in self.facts.multi_line
        if rng.random() < 0.5:
            pieces = TEMPLATE_PIECES if multi else [p for pair in NUMBER_PAIRS for p in pair if p]
            breaks = multi or rng.random() < 0.3
            play(["paste", self._text(rng, pieces, breaks)])
        else:
            self._type(rng, play)
            if multi and rng.random() < 0.5:
                play(["enter"])

    @staticmethod
    def _text(rng, pieces, breaks):
        parts = []
        for _ in range(rng.randint(1, 4)):
            parts.append(rng.choice(pieces))
            if breaks and rng.random() < 0.5:
                parts.append(rng.choice(LINE_BREAKS))
        return "".join(parts)

    def _type(self, rng, play):
        text = rng.choice(TYPED)
        if text.isascii() or self.profile.types_non_ascii:
            play(["type", text])
        else:
            play(["paste", text])

    def _numbers(self, rng, model, play):
        start, end = rng.choice(NUMBER_PAIRS)
        for box, text in (("start", start), ("end", end)):
            self._go_to_box(rng, model, play, box)
            play(["select_all"])
            if text:
                play(["paste", text] if rng.random() < 0.5 or not text.isascii() else ["type", text])
            else:
                play(["backspace"])

    def _button(self, rng, model, play):
        button = rng.choice(["generate", "generate", "copy", "copy", "clear"])
        if rng.random() < 0.6:
            play(["click", button])
        else:
            for step in self._path_to(model, button):
                play(step)
            play(["space"])
