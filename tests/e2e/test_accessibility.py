# SPDX-FileCopyrightText: 2026 The calcolatrice developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""What a screen reader finds in the window: roles, Italian names, readable sign and clock,
and operator buttons it can press although they never take the keyboard focus."""

import harness
from harness import Role, State, do_action, has_state, text_of

NOTES = ("-  scrivi il Primo numero;\n"
         "-  scrivi il Secondo numero;\n"
         "-  click sull'operatore.\n"
         "\n"
         "--------------------------")

# Every control as (role, accessible name, text it reads at start; None: no text to read).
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
    (Role.PANEL, "Barra di stato"): "12,6",
    (Role.PANEL, "Ora"): "Panel2",
    (Role.TEXT, "Istruzioni"): NOTES,
}

# Parts the toolkit adds inside a control (a panel's client area, a text area's viewport and
# scroll bars) have no name of their own and are not controls.
INNER_PARTS = (Role.FILLER, Role.SCROLL_BAR)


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
            key = (accessible.get_role(), accessible.get_name())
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
                if role == Role.PUSH_BUTTON:
                    self.assertFalse(has_state(accessible, State.FOCUSABLE))
                    self.assertIn("Press", harness.action_names(accessible))

        clock = found[(Role.PANEL, "Ora")]
        status_strip = found[(Role.PANEL, "Barra di stato")]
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


if __name__ == "__main__":
    harness.main()
