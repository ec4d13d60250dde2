"""The window as its layout states it, read from the window core through
window_facts (tests/web/window_facts.cc): the controls that the sessions
reach, their places and first texts, and the tab order.

A control is known by its short name, the one that cmdgen_probe takes too:
template, output, start and end for the boxes, generate, copy and clear for
the buttons. The short names come from the layout's box and command of each
control, not from a table here.
"""

import dataclasses
import json
import subprocess


@dataclasses.dataclass(frozen=True)
class Control:
    short_name: str
    # The control's name in the layout, which the page uses as its id.
    name: str
    is_box: bool
    multi_line: bool
    # (left, top, width, height) in the client area.
    rect: tuple
    initial_text: str

    @property
    def centre(self):
        left, top, width, height = self.rect
        return left + width // 2, top + height // 2


@dataclasses.dataclass(frozen=True)
class WindowFacts:
    caption: str
    # The controls in tab order, by short name.
    controls: dict

    @property
    def tab_order(self):
        return list(self.controls)

    @property
    def boxes(self):
        return [name for name, control in self.controls.items() if control.is_box]

    @property
    def buttons(self):
        return [name for name, control in self.controls.items() if not control.is_box]

    @property
    def multi_line(self):
        return {name for name, control in self.controls.items() if control.multi_line}

    @property
    def initial_texts(self):
        return {name: self.controls[name].initial_text for name in self.boxes}

    def tab_path(self, focus, target):
        """The keys, "tab" or "shift_tab", that take the focus from one
        control to another the shorter way round the tab order; forward when
        both ways are as long.

        With the tab order a, b, c, d, e: tab_path("b", "d") -> ["tab", "tab"]
        and tab_path("a", "e") -> ["shift_tab"]."""
        order = self.tab_order
        forward = (order.index(target) - order.index(focus)) % len(order)
        backward = len(order) - forward
        return ["tab"] * forward if forward <= backward else ["shift_tab"] * backward


def parse(data):
    """The facts from window_facts' JSON."""
    facts = json.loads(data)
    by_name = {}
    for control in facts["controls"]:
        short_name = control["edit_box"] or control["command"]
        if short_name is None:
            continue
        by_name[control["name"]] = Control(
            short_name=short_name, name=control["name"], is_box=control["kind"] == "edit",
            multi_line=control["multi_line"],
            rect=(control["left"], control["top"], control["width"], control["height"]),
            initial_text=control["text"])
    # Every control that the tab order reaches is one that the sessions use.
    missing = [name for name in facts["tab_order"] if name not in by_name]
    if missing or len(by_name) != len(facts["tab_order"]):
        raise ValueError(f"the tab order and the boxes and buttons differ: {missing or by_name}")
    controls = {by_name[name].short_name: by_name[name] for name in facts["tab_order"]}
    return WindowFacts(caption=facts["caption"], controls=controls)


def load(program):
    """The facts that the window_facts program at `program` writes."""
    return parse(subprocess.run([program], capture_output=True, check=True, timeout=60).stdout)
