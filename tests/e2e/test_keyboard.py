# SPDX-FileCopyrightText: 2026 The calcolatrice developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""The calculator with the keyboard alone, and what a screen reader learns of its commands:
every key below is a real X key event from xdotool; the mouse is never used."""

import shutil
import tempfile
import warnings
from pathlib import Path

import harness
from harness import Atspi, Role, State, has_state, text_of, wait_for

# Each button's caption, accessible description and key binding, as a screen reader reads them:
# the binding as mnemonic;sequence;accelerator, of which Orca speaks the accelerator.
COMMANDS = {
    "Addiz": ("Somma il primo e il secondo numero", ";Alt+A;Alt+A"),
    "Sottr": ("Sottrae il secondo numero dal primo", ";Alt+S;Alt+S"),
    "Moltiplic": ("Moltiplica il primo numero per il secondo", ";Alt+M;Alt+M"),
    "Divis": ("Divide il primo numero per il secondo, senza resto", ";Alt+D;Alt+D"),
    "Cancella": ("Svuota i due numeri e il risultato", ";Alt+C;Alt+C"),
    "Esci": ("Chiude la calcolatrice", ";Alt+E;Ctrl+Q"),
}


def without_qt_texts(folder):
    """A copy of the program in `folder` that finds no Qt translations, as on a system without
    qt6-translations-l10n: a qt.conf beside it points Qt's translations at an empty folder (and
    its plugins where they are, since a qt.conf puts every path it leaves out under the
    copy's folder)."""
    folder = Path(folder)
    plugins = sorted(Path("/usr/lib").glob("*/qt6/plugins/platforms/libqxcb.so"))
    if not plugins:
        raise AssertionError("Qt's X11 platform plugin is not installed")
    (folder / "no-translations").mkdir()
    (folder / "qt.conf").write_text("[Paths]\n"
                                    f"Plugins={plugins[0].parent.parent}\n"
                                    f"Translations={folder / 'no-translations'}\n")
    copy = folder / "calcolatrice"
    shutil.copy(harness.BINARY, copy)
    return str(copy)


def key_binding(accessible):
    # get_key_binding is deprecated in favour of a call this AT-SPI version does not have yet.
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", DeprecationWarning)
        return Atspi.Action.get_key_binding(accessible, 0)


class KeyboardTest(harness.DesktopTestCase):
    def setUp(self):
        self.app = self.desktop.start_app()

    def tearDown(self):
        self.app.process.stop()

    def type_numbers(self, first, second):
        """Types the two numbers from the start, Tab between them: the focus ends in edit2."""
        self.app.type(first)
        self.app.key("Tab")
        self.app.type(second)
        self.app.wait_for_field("edit2", second)

    def test_keyboard_alone_computes_and_clears(self):
        self.type_numbers("20", "22")
        self.app.key("alt+a")
        self.app.wait_for_field("Edit3", "42")
        self.assertEqual(self.app.snapshot(),
                         {"Edit1": "20", "edit2": "22", "Edit3": "42", "Label5": "+",
                          "focus": "edit2"})

        self.app.key("alt+c")
        self.app.wait_for_field("Edit3", "")
        self.assertEqual(self.app.snapshot(),
                         {"Edit1": "", "edit2": "", "Edit3": "", "Label5": "+", "focus": "edit2"})

    def test_failing_command_by_key_shows_the_box_return_dismisses_it(self):
        self.type_numbers("5", "0")
        before = self.app.snapshot()
        self.app.key("alt+d")
        box = self.app.error_box()
        # Announced as an alert, with its message readable inside it.
        self.assertEqual(box.accessible.get_role(), Role.ALERT)
        self.assertEqual(box.texts(), ["Division by zero."])
        # Inert while the box is open: nothing of this reaches the window.
        self.app.key("alt+c")
        self.app.key("Return")
        self.app.wait_box_closed()
        harness.assert_eventually_equal(self, self.app.snapshot, before, "the window")

    def test_buttons_tell_screen_readers_what_they_do_and_their_keys(self):
        for caption, (description, keys) in COMMANDS.items():
            with self.subTest(caption):
                button = self.app.button(caption)
                self.assertEqual(button.get_description(), description)
                self.assertEqual(key_binding(button), keys)
                self.assertFalse(has_state(button, State.FOCUSABLE))

    def test_exit_keys_end_with_status_0(self):
        for keys in ("alt+e", "ctrl+q"):
            with self.subTest(keys):
                app = self.app if keys == "alt+e" else self.desktop.start_app()
                app.type("12")
                app.wait_for_field("Edit1", "12")
                app.key(keys)
                self.assertEqual(app.wait_exit(), 0)

    def context_menu_by_keys(self, expected):
        """Opens the first field's context menu with all of its text selected, and returns the
        names of the items that took the focus on the way down to all of `expected`."""
        # A popup is not on the window's accessible tree; a screen reader follows the focus
        # through its items, and so does this test.
        focused = []

        def on_focus(event):
            if event.detail1 and event.source.get_role() == Role.MENU_ITEM:
                focused.append(event.source.get_name().split("\t")[0])

        listener = Atspi.EventListener.new(on_focus)
        listener.register("object:state-changed:focused")
        try:
            self.app.type("12")
            self.app.wait_for_field("Edit1", "12")
            self.app.key("ctrl+a", "Menu")
            # Down until every item has had the focus once; each step waits for its item.
            for _ in range(2 * len(expected)):
                if expected <= set(focused):
                    break
                before = len(focused)
                self.app.key("Down")
                wait_for(lambda: len(focused) > before, "the next menu item")
            self.app.key("Escape")
        finally:
            listener.deregister("object:state-changed:focused")
        return focused

    def test_context_menu_of_a_field_is_italian_in_an_english_locale(self):
        self.app.process.stop()
        self.app = self.desktop.start_app(locale="en_US.UTF-8")
        # All of it selected: undoing, cutting, copying and deleting are what is offered.
        expected = {"Annulla", "Taglia", "Copia", "Elimina"}
        focused = self.context_menu_by_keys(expected)
        self.assertLessEqual(expected, set(focused), focused)

    def test_without_qt_texts_it_computes_and_its_menu_is_english(self):
        # Qt's Italian texts are only recommended by the package: without them the program
        # starts and computes as ever, and the toolkit's own texts are Qt's English.
        self.app.process.stop()
        with tempfile.TemporaryDirectory() as folder:
            self.app = self.desktop.start_app(binary=without_qt_texts(folder))
            self.type_numbers("20", "22")
            self.app.key("alt+a")
            self.app.wait_for_field("Edit3", "42")
            self.app.key("alt+c")
            self.app.wait_for_field("Edit1", "")
            self.app.key("shift+Tab")
            expected = {"Undo", "Cut", "Copy", "Delete"}
            focused = self.context_menu_by_keys(expected)
            self.assertLessEqual(expected, set(focused), focused)
            self.app.process.stop()

    def test_a_new_result_is_announced(self):
        # The result field's text changes, as a screen reader learns of any text; and because
        # Orca speaks text changes in the focused control alone, a notification appears with
        # the result, which Orca speaks wherever it is.
        events = []

        def on_event(event):
            events.append((event.type, event.source.get_role(), event.source.get_name(),
                           event.any_data if event.type.startswith("object:text") else None))

        listener = Atspi.EventListener.new(on_event)
        kinds = ("object:text-changed:insert", "object:state-changed:showing")
        for kind in kinds:
            listener.register(kind)
        try:
            self.type_numbers("20", "22")
            self.app.key("alt+a")
            wait_for(lambda: ("object:text-changed:insert", Role.TEXT, "Risultato", "42")
                     in events, "the result's text-changed event")
            wait_for(lambda: ("object:state-changed:showing", Role.NOTIFICATION,
                              "Risultato: 42", None) in events, "the result's notification")
            self.assertEqual(self.app.focused_field(), "edit2")
        finally:
            for kind in kinds:
                listener.deregister(kind)

if __name__ == "__main__":
    harness.main()
