#!/usr/bin/env python3
"""The model of the window against the window's documented behaviour, and the
generator's sessions against the model.

Usage: model_test.py CMDGEN_CLI WINDOW_FACTS"""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import facts as window_facts  # noqa: E402
from generator import SessionGenerator  # noqa: E402
from model import PROFILES, Engine, InvalidAction, Model, check_sequence, units  # noqa: E402

CLI = None
FACTS = None
QT = PROFILES["qt"]
WIN32 = PROFILES["win32"]
# The texts every test starts from, whatever the window's first texts are,
# and the blocks of their run.
RUN = {"template": "vlan {1}\r\nport Ethernet0/0/{2}\r\nquit", "output": "", "start": "1124,1",
       "end": "1146"}
BLOCKS_23 = b"".join(b"vlan %d\r\nport Ethernet0/0/%d\r\nquit\r\n" % (1124 + i, 1 + i)
                     for i in range(23))


def played(actions, profile=QT):
    """A model holding the RUN texts after the actions; ["to", control]
    stands for the Tab or Shift+Tab presses that take the focus there."""
    model = Model(FACTS, profile, Engine(CLI))
    model.boxes.update(RUN)
    for action in actions:
        if action[0] == "to":
            for key in FACTS.tab_path(model.focus, action[1]):
                model.apply([key])
        else:
            model.apply(action)
    return model


def fresh(profile=QT):
    return played([], profile)


class CommandsTest(unittest.TestCase):
    def test_generate_appends_and_never_clears(self):
        model = played([["click", "generate"], ["click", "generate"]])
        self.assertEqual(model.content("output"), BLOCKS_23 * 2)
        end = len(model.boxes["output"])
        self.assertEqual(model.selection["output"], (end, end))

    def test_generate_goes_to_the_end_whatever_the_selection(self):
        model = played([["to", "output"], ["type", "typed"], ["select", 1, 3],
                        ["click", "generate"]])
        self.assertEqual(model.content("output"), b"typed" + BLOCKS_23)

    def test_typing_over_a_selection_replaces_it(self):
        model = played([["click", "generate"], ["to", "output"], ["select", 0, 4],
                        ["type", "VLAN"]])
        self.assertTrue(model.content("output").startswith(b"VLAN 1124\r\n"))

    def test_a_run_without_steps_leaves_the_output_and_its_selection(self):
        model = played([["to", "output"], ["type", "ab"], ["select", 0, 1], ["to", "start"],
                        ["select_all"], ["type", "5"], ["to", "end"], ["select_all"],
                        ["type", "4"], ["click", "generate"]])
        self.assertEqual(model.content("output"), b"ab")
        self.assertEqual(model.selection["output"], (0, 1))

    def test_copy_and_clear(self):
        model = fresh()
        self.assertEqual(model.apply(["click", "copy"]), b"")
        model.apply(["click", "generate"])
        self.assertEqual(model.apply(["click", "copy"]), BLOCKS_23)
        model.apply(["click", "clear"])
        self.assertEqual(model.apply(["click", "copy"]), b"")

    def test_win32_texts_are_in_code_page_936(self):
        model = played([["to", "start"], ["select_all"], ["paste", "１２,３"],
                        ["to", "end"], ["select_all"], ["paste", "１３"],
                        ["click", "generate"], ["click", "copy"]], WIN32)
        self.assertEqual(model.content("start"), "１２,３".encode("cp936"))
        self.assertEqual(model.clipboard_bytes(),
                         b"vlan 12\r\nport Ethernet0/0/3\r\nquit\r\n"
                         b"vlan 13\r\nport Ethernet0/0/4\r\nquit\r\n")
        self.assertEqual(played([["to", "output"], ["paste", "a\u2028b"]], WIN32).content("output"),
                         b"a\r\nb")
        self.assertEqual(played([["to", "output"], ["type", "\u2028"]], WIN32).content("output"),
                         b"?")


class KeysTest(unittest.TestCase):
    def test_tab_order_wraps_both_ways(self):
        order = FACTS.tab_order
        model = fresh()
        seen = []
        for _ in order:
            model.apply(["tab"])
            seen.append(model.focus)
        self.assertEqual(seen, order[1:] + order[:1])
        model.apply(["shift_tab"])
        self.assertEqual(model.focus, order[-1])

    def test_tab_path_takes_the_shorter_way_round(self):
        order = FACTS.tab_order
        for focus in order:
            for target in order:
                path = FACTS.tab_path(focus, target)
                model = fresh()
                model.focus = focus
                for key in path:
                    model.apply([key])
                self.assertEqual(model.focus, target, (focus, target, path))
                self.assertLessEqual(len(path), len(order) // 2, (focus, target, path))
        # The examples of its doc comment.
        five = window_facts.WindowFacts("", {name: None for name in "abcde"})
        self.assertEqual(five.tab_path("b", "d"), ["tab", "tab"])
        self.assertEqual(five.tab_path("a", "e"), ["shift_tab"])

    def test_enter_breaks_lines_only_in_the_multi_line_boxes(self):
        model = played([["end"], ["enter"], ["to", "generate"], ["enter"], ["to", "start"],
                        ["end"], ["enter"], ["alt", "g"]])
        self.assertEqual(model.boxes["template"], RUN["template"] + "\r\n")
        self.assertEqual((model.boxes["start"], model.boxes["output"]), (RUN["start"], ""))

    def test_space_clicks_the_focused_button(self):
        model = played([["to", "generate"], ["space"]])
        self.assertEqual(model.content("output"), BLOCKS_23)

    def test_backspace_takes_a_line_break_at_once(self):
        model = played([["end"], ["enter"], ["backspace"]])
        self.assertEqual(model.boxes["template"], RUN["template"])

    def test_escape_closes_the_window_but_not_the_page(self):
        model = played([["esc"]])
        self.assertTrue(model.closed)
        with self.assertRaises(InvalidAction):
            model.apply(["tab"])
        page = played([["to", "output"], ["type", "o"], ["esc"], ["type", "p"]], PROFILES["web"])
        self.assertEqual((page.focus, page.boxes["output"]), ("output", "op"))


class PasteTest(unittest.TestCase):
    def test_each_line_break_form_is_one_line_break(self):
        model = played([["select_all"], ["paste", "a\rb\nc\u2028d\r\ne"]])
        self.assertEqual(model.boxes["template"], "a\r\nb\r\nc\r\nd\r\ne")
        self.assertEqual(model.clipboard, "a\rb\nc\u2028d\r\ne")

    def test_wine_hands_a_lone_line_feed_over_as_cr_lf(self):
        model = played([["select_all"], ["paste", "a\nb\rc\r\n"]], WIN32)
        self.assertEqual(model.clipboard_bytes(), b"a\r\nb\rc\r\n")
        self.assertEqual(model.content("template"), b"a\r\nb\r\nc\r\n")

    def test_a_one_line_box_takes_the_first_line(self):
        for profile in (QT, WIN32):
            model = played([["to", "start"], ["select_all"], ["paste", "7,8\r\n9"]], profile)
            self.assertEqual(model.boxes["start"], "7,8", profile.name)

    def test_caret_steps(self):
        self.assertEqual(units("a\r\nb\rc"), [0, 1, 3, 4, 5, 6])


class GeneratorTest(unittest.TestCase):
    def test_sessions_are_repeatable_and_playable(self):
        engine = Engine(CLI)
        for profile in (QT, WIN32):
            generator = SessionGenerator(FACTS, profile, engine)
            for seed in range(1, 30):
                actions = generator.session(seed)
                self.assertEqual(actions, generator.session(seed))
                check_sequence(FACTS, profile, engine, actions)
                if not profile.types_non_ascii:
                    typed = [a[1] for a in actions if a[0] == "type"]
                    self.assertTrue(all(text.isascii() for text in typed), typed)


if __name__ == "__main__":
    CLI = sys.argv.pop(1)
    FACTS = window_facts.load(sys.argv.pop(1))
    unittest.main()
