# SPDX-FileCopyrightText: 2026 The calcolatrice developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""What a screen reader finds in the window: roles, Italian names, readable sign and clock,
and operator buttons it can press although they never take the keyboard focus."""

import warnings

import harness
from harness import Atspi, Role, State, do_action, has_state, text_of

NOTES = ("-  scrivi il Primo numero;\n"
         "-  scrivi il Secondo numero;\n"
         "-  click sull'operatore.\n"
         "\n"
         "--------------------------")

# Every control as (role, accessible name, text it reads at start; None: no text to read). A
# caption named by what it shows (the sign, the strip, the clock) goes by its description,
# which says what it is for.
CONTROLS = {
    (Role.LABEL, "Calcolatrice elementare"): "Calcolatrice elementare",
    (Role.LABEL, "Primo numero"): "Primo numero",
    (Role.LABEL, "Secondo numero"): "Secondo numero",
    (Role.LABEL, "="): "=",
    (Role.LABEL, "Operatore"): "",
    (Role.PUSH_BUTTON, "Moltiplic"): None,
    (Role.PUSH_BUTTON, "Divis"): None,
    (Role.PUSH_BUTTON, "Addiz"): None,
    (Role.PUSH_BUTTON, "Sottr"): None,
    (Role.PUSH_BUTTON, "Esci"): None,
    (Role.PUSH_BUTTON, "Cancella"): None,
    (Role.TEXT, "Primo numero"): "",
    (Role.TEXT, "Secondo numero"): "",
    (Role.TEXT, "Risultato"): "",
    (Role.STATUS_BAR, "Barra di stato"): "12,6",
    (Role.PANEL, "Ora"): "Panel2",
    (Role.TEXT, "Istruzioni"): NOTES,
}

# Parts the toolkit adds inside a control (a panel's client area, a text area's viewport and
# scroll bars) have no name of their own and are not controls.
INNER_PARTS = (Role.FILLER, Role.SCROLL_BAR)
CAPTIONS = (Role.LABEL, Role.PANEL, Role.STATUS_BAR)


def identity(accessible):
    role = accessible.get_role()
    if role in CAPTIONS and accessible.get_description():
        return role, accessible.get_description()
    return role, accessible.get_name()


class AccessibilityTest(harness.DesktopTestCase):
    def setUp(self):
        self.app = self.desktop.start_app()

    def tearDown(self):
        self.app.process.stop()

    def test_every_control_has_its_role_and_italian_name(self):
        found = {}
        for accessible in harness.descendants(self.app.window):
            if accessible.get_role() in INNER_PARTS:
                continue
            key = identity(accessible)
            self.assertNotIn(key, found, "two controls read the same")
            found[key] = accessible
        self.assertEqual(set(found), set(CONTROLS))

        for (role, name), start_text in CONTROLS.items():
            with self.subTest(f"{role.value_nick} {name}"):
                accessible = found[(role, name)]
                if start_text is not None:
                    # Read once: the first tick may come between two reads.
                    shown = text_of(accessible)
                    if (role, name) == (Role.PANEL, "Ora") and shown != "Panel2":
                        # The first tick has already come; then the time is shown.
                        self.assertRegex(shown, r"\d:\d\d:\d\d")
                    else:
                        self.assertEqual(shown, start_text)
                    if role in CAPTIONS and accessible.get_description():
                        self.assertIn(accessible.get_name(), (shown, text_of(accessible)))
                if role == Role.PUSH_BUTTON:
                    self.assertFalse(has_state(accessible, State.FOCUSABLE))
                    self.assertIn("Press", harness.action_names(accessible))

        clock = found[(Role.PANEL, "Ora")]
        status_strip = found[(Role.STATUS_BAR, "Barra di stato")]
        self.assertIn(clock, list(harness.descendants(status_strip)))

    def test_screen_reader_presses_operator_buttons_and_focus_stays(self):
        self.app.set_field("Edit1", "12")
        self.app.set_field("edit2", "5")
        for button, result, sign in [("Addiz", "17", "+"), ("Sottr", "7", "-"),
                                     ("Moltiplic", "60", "X"), ("Divis", "2", ":")]:
            with self.subTest(button):
                do_action(self.app.button(button), "Press")
                self.app.wait_for_field("Edit3", result)
                self.assertEqual(text_of(self.app.sign()), sign)
                self.assertTrue(has_state(self.app.sign(), State.SHOWING))
                self.assertEqual(self.app.focused_field(), "edit2")

    def test_screen_reader_reads_values_whole_and_captions_where_drawn(self):
        app = self.app
        app.set_field("Edit1", "20")
        app.set_field("edit2", "22")
        harness.do_action(app.button("Addiz"), "Press")
        app.wait_for_field("Edit3", "42")
        harness.wait_for(lambda: text_of(app.sign()) == "+", "the sign")

        for name, value in [("Edit1", "20"), ("edit2", "22"), ("Edit3", "42")]:
            with self.subTest(name):
                field = app.field(name)
                for offset in range(len(value) + 1):
                    _, start, end = Atspi.Text.get_attribute_run(field, offset, False)
                    self.assertEqual((start, end), (0, len(value)), f"run at {offset}")
                caret = Atspi.Text.get_caret_offset(field)
                # Asked the way Orca asks (Qt answers no newer form of the call).
                with warnings.catch_warnings():
                    warnings.simplefilter("ignore", DeprecationWarning)
                    line = Atspi.Text.get_text_at_offset(field, caret,
                                                         Atspi.TextBoundaryType.LINE_START)
                self.assertEqual(line.content, value)

        # Where the window is, every caption's text is drawn inside its control.
        for caption, text in [(app.sign(), "+"), (app.status_strip(), "12,6"),
                              (app.clock(), None)]:
            with self.subTest(text or "clock"):
                if text:
                    shown = text_of(caption)
                    self.assertEqual(shown, text)
                    self.assertEqual(caption.get_name(), shown)
                else:
                    # The clock's first tick, or any tick, can fall between the two readings:
                    # read both until one tick shows in both.
                    def agreed():
                        shown = text_of(caption)
                        return shown if caption.get_name() == shown else None
                    shown = harness.wait_for(agreed, "the clock's name and text to agree")
                x, y, width, height = harness.extents(caption)
                box = Atspi.Text.get_range_extents(caption, 0, len(shown),
                                                   Atspi.CoordType.SCREEN)
                self.assertGreater(box.width, 0)
                self.assertGreater(box.height, 0)
                self.assertTrue(x <= box.x and box.x + box.width <= x + width
                                and y <= box.y and box.y + box.height <= y + height,
                                (box.x, box.y, box.width, box.height, x, y, width, height))

        self.assertEqual(app.status_strip().get_role(), Role.STATUS_BAR)


if __name__ == "__main__":
    harness.main()
