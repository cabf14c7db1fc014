# SPDX-FileCopyrightText: 2026 The calcolatrice developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""The calculator's main paths in a real window: operators, errors, "Cancella", focus, Tab."""

import harness
from harness import APP_TITLE, State, assert_eventually_equal, has_state, text_of


class CalculatorTest(harness.DesktopTestCase):
    def setUp(self):
        self.app = self.desktop.start_app()

    def tearDown(self):
        self.app.process.stop()

    def enter(self, first, second):
        self.app.set_field("Edit1", first)
        self.app.set_field("edit2", second)

    def test_starts_with_empty_fields_hidden_sign_and_focus_in_first_field(self):
        self.assertEqual(self.app.snapshot(),
                         {"Edit1": "", "edit2": "", "Edit3": "", "Label5": None, "focus": "Edit1"})

    def test_operators_show_result_and_sign(self):
        rows = [
            # name, first, second, button, result, sign
            ("sum", "12", "5", "Addiz", "17", "+"),
            ("difference", "12", "5", "Sottr", "7", "-"),
            ("product", "12", "5", "Moltiplic", "60", "X"),
            ("quotient", "12", "5", "Divis", "2", ":"),
            ("negative quotient truncated", "-7", "2", "Divis", "-3", ":"),
            ("hexadecimal typed", "$10", "1", "Addiz", "17", "+"),
            ("sum wraps", "2147483647", "1", "Addiz", "-2147483648", "+"),
        ]
        for name, first, second, button, result, sign in rows:
            with self.subTest(name):
                self.enter(first, second)
                self.app.press(button)
                self.app.wait_for_field("Edit3", result)
                self.assertEqual(self.app.snapshot(),
                                 {"Edit1": first, "edit2": second, "Edit3": result,
                                  "Label5": sign, "focus": "edit2"})

    def test_errors_show_box_and_leave_window_as_it_was(self):
        rows = [
            # name, first, second, button, message
            ("wrong first field", "12a", "5", "Addiz",
             "'\u206812a\u2069' is not a valid integer value."),
            ("empty first field", "", "", "Moltiplic", "'' is not a valid integer value."),
            ("wrong second field", "12", "5a", "Sottr",
             "'\u20685a\u2069' is not a valid integer value."),
            ("division by zero", "5", "0", "Divis", "Division by zero."),
            ("overflowing division", "-2147483648", "-1", "Divis", "Integer overflow."),
        ]
        # The first row runs before any command has completed: the sign stays hidden.
        for index, (name, first, second, button, message) in enumerate(rows):
            with self.subTest(name):
                if index == 1:
                    self.enter("40", "2")
                    self.app.press("Sottr")
                    self.app.wait_for_field("Edit3", "38")
                self.enter(first, second)
                before = self.app.snapshot()

                self.app.press(button)
                box = self.app.error_box()
                self.assertEqual(box.title, APP_TITLE)
                assert_eventually_equal(self, self.app.active_window_name, APP_TITLE,
                                        "the title bar of the active window")
                self.assertEqual(box.texts(), [message])
                self.assertEqual(box.buttons(), ["OK"])
                # The box is modal: a click on the window meanwhile does nothing.
                self.app.press("Cancella")
                box.click_ok()

                assert_eventually_equal(self, self.app.snapshot, before, "the window")

    def test_pasted_text_stays_inside_its_quotes(self):
        # An override, a tab and a line break, pasted through the X clipboard.
        pasted = "\u202e12\t3\n4"
        clip = self.desktop.log_dir / "quoted.txt"
        clip.write_text(pasted, encoding="utf-8")
        owner = self.desktop.start("xclip-quoted", ["xclip", "-quiet", "-selection", "clipboard",
                                                    "-i", str(clip)])
        try:
            harness.wait_for(lambda: self.desktop.run(["xclip", "-o", "-selection", "clipboard"],
                                                      check=False) == pasted,
                             "the clipboard to hold the text")
            self.app.set_field("edit2", "5")
            self.app.click(self.app.field("Edit1"))
            self.app.key("ctrl+a", "ctrl+v")
            # Qt 6.11's accessible text of a line edit gives a line break as a space (Qt 6.4
            # and 6.8 give the break); the field holds the break all the same, as the box shows.
            harness.wait_for(lambda: harness.text_of(self.app.field("Edit1"))
                             in (pasted, pasted.replace("\n", " ")), "Edit1 to show the paste")
            self.app.press("Addiz")
            box = self.app.error_box()
            self.assertEqual(box.texts(),
                             ["'\u2068\u202e12\u24093\u240a4\u2069' is not a valid integer value."])
            box.click_ok()
        finally:
            owner.stop()

    def test_cancella_empties_the_fields_and_keeps_the_sign(self):
        self.enter("12", "5")
        self.app.press("Addiz")
        self.app.wait_for_field("Edit3", "17")
        self.app.press("Cancella")
        self.app.wait_for_field("Edit3", "")
        self.assertEqual(self.app.snapshot(),
                         {"Edit1": "", "edit2": "", "Edit3": "", "Label5": "+", "focus": "edit2"})

        self.app.press("Addiz")
        box = self.app.error_box()
        self.assertEqual(box.texts(), ["'' is not a valid integer value."])
        box.click_ok()

    def test_focus_stays_in_the_field_a_button_was_clicked_from(self):
        self.enter("12", "5")
        rows = [("Edit1", "Moltiplic", "60"), ("Edit3", "Addiz", "17"), ("edit2", "Sottr", "7")]
        for field_name, button, result in rows:
            with self.subTest(f"{button} from {field_name}"):
                self.app.click(self.app.field(field_name))
                harness.wait_for(lambda: self.app.focused_field() == field_name,
                                 f"the focus in {field_name}")
                self.app.press(button)
                self.app.wait_for_field("Edit3", result)
                self.assertEqual(self.app.focused_field(), field_name)

    def test_tab_moves_through_the_fields_and_the_notes(self):
        self.app.type("12")
        self.app.wait_for_field("Edit1", "12")
        for keys, expected in [(["Tab"], "edit2"), (["Tab"], "Edit3"), (["Tab"], "Memo1"),
                               (["Tab"], "Edit1"), (["shift+Tab"], "Memo1"),
                               (["shift+Tab"], "Edit3")]:
            with self.subTest(f"{keys[0]} to {expected}"):
                self.app.key(*keys)
                harness.wait_for(lambda: self.app.focused_field() == expected,
                                 f"the focus in {expected}")
        # Reached by the keyboard, a field selects all of its text.
        self.app.key("shift+Tab", "shift+Tab")
        edit1 = self.app.field("Edit1")
        harness.wait_for(lambda: has_state(edit1, State.FOCUSED), "the focus in Edit1")
        self.assertEqual(harness.Atspi.Text.get_n_selections(edit1), 1)
        selection = harness.Atspi.Text.get_selection(edit1, 0)
        self.assertEqual((selection.start_offset, selection.end_offset), (0, 2))
        self.assertEqual(text_of(edit1), "12")


if __name__ == "__main__":
    harness.main()
