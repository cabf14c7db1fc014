# SPDX-FileCopyrightText: 2026 The calcolatrice developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""What a blind user hears: Orca itself, in Italian, on the private desktop, with the calculator
driven by keys only, and every utterance checked as it is spoken. On failure the whole spoken
transcript is printed."""

import re
import sys

import harness
import screen_reader

LOCALE = "it_IT.UTF-8"
IDLE_SECONDS = 10
TIME = re.compile(r"\d{1,2}[:.]\d\d[:.]\d\d")
# What the error box says of the text typed in the first field.
MESSAGE = "'abc' is not a valid integer value."


# xdotool presses the modifiers of the first entry the keymap lists for a key's level, and newer
# keymaps (Debian unstable's) list Alt first for the keypad minus: by name, the key would reach
# Orca as Alt+KP_Subtract, and the field as a typed "-". By its key code it is the bare key.
KEYCODE_OF = """\
import ctypes, sys
x11 = ctypes.CDLL("libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XStringToKeysym.restype = ctypes.c_ulong
x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x11.XKeysymToKeycode.restype = ctypes.c_ubyte
print(x11.XKeysymToKeycode(x11.XOpenDisplay(None), x11.XStringToKeysym(sys.argv[1].encode())))
"""
BARE_KEYS = ("KP_Subtract",)

# The role word Orca says comes from the accessibility library's own catalogue, not from ours:
# Debian 13's Italian one has no entry for the button role's newer name, so it says "button".
# An older library (Debian 12's) has no such call and asks the program, whose toolkit's
# catalogue says "pulsante".
ROLE_NAME = """\
import locale, sys
import gi
gi.require_version("Atspi", "2.0")
from gi.repository import Atspi
locale.setlocale(locale.LC_ALL, "")
if hasattr(Atspi, "role_get_localized_name"):
    print(Atspi.role_get_localized_name(getattr(Atspi.Role, sys.argv[1])))
"""


def numbers(said):
    return re.findall(r"\d+", " ".join(said))


class ScreenReaderTest(harness.DesktopTestCase):
    """One run of the program under Orca, step by step: each step starts where the last ended."""

    desktop_options = {"env": {"LANG": LOCALE}}

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        try:
            cls.reader = screen_reader.start(cls.desktop, LOCALE)
            cls.keycodes = {key: cls.desktop.run([sys.executable, "-c", KEYCODE_OF, key]).strip()
                            for key in BARE_KEYS}
            cls.button_word = cls.desktop.run(
                [sys.executable, "-c", ROLE_NAME, "PUSH_BUTTON"],
                env=dict(cls.desktop.env, LC_ALL=LOCALE, LANGUAGE="")).strip() or "pulsante"
        except BaseException:
            cls.desktop.close()
            raise

    def report_failure(self):
        sys.stderr.write(f"--- spoken\n{self.reader.transcript()}\n")

    def keys(self, *keys):
        """Presses keys, each a key of xdotool's or "type:TEXT", after a fresh mark."""
        self.reader.mark()
        for key in keys:
            if key.startswith("type:"):
                self.app.type(key[len("type:"):])
            else:
                self.app.key(self.keycodes.get(key, key))

    def said_after(self, predicate, what, *keys):
        self.keys(*keys)
        return self.reader.wait_said(predicate, what)

    def heard(self, text):
        # The voice gets the marks that isolate the user's text for bidirectional layout too.
        return lambda said: any(text in screen_reader.without_isolates(u) for u in said)

    def alert_after(self, message, *keys):
        """What is said of the error box that `keys` open, up to its `message`, the marks that
        isolate the user's text taken out."""
        said = self.said_after(
            lambda said: self.heard(message)(said) or self.heard("OK")(said),
            "the alert or its button", *keys)
        if not self.heard(message)(said) and self.reader.cut_by_key_press(message):
            # Orca 48 (Debian 13), when it handles a key press only after the window that key
            # opened has become active (it may lag behind the program, more so under load),
            # first presents that window, title and message, then interrupts its own speech
            # for the key press: the title may be out, the message is dropped. So for any
            # program's window opened by a key; its log shows both steps. The user asks for
            # the window again, with Orca's detailed "where am I".
            said += self.said_after(self.heard(message), "the alert read again",
                                    "KP_Enter", "KP_Enter")
        else:
            said = self.reader.wait_said(self.heard(message), "the alert")
        return [screen_reader.without_isolates(u) for u in said]

    def review_line(self, *keys):
        """The line flat review reads after `keys`, then the current line."""
        said = self.said_after(lambda said: said, "a line of flat review", *keys, "KP_Up")
        return said[-1].strip()

    def review_line_with(self, word, most=15):
        """Moves flat review from the top of the window down to the first line that holds
        `word`, and returns that line."""
        line = self.review_line("Insert+KP_Home")
        for _ in range(most):
            if word in line.split():
                return line
            line = self.said_after(lambda said: said, "the next line", "KP_Page_Up")[-1].strip()
        self.fail(f"no line of flat review holds {word!r}")

    def review_item(self, word, most=15):
        """Moves flat review to the item `word` on the current line."""
        said = self.said_after(lambda said: said, "the current item", "KP_Begin")
        for _ in range(most):
            if said and said[-1].strip() == word:
                return
            said = self.said_after(lambda said: said, "the next item", "KP_Right")
        self.fail(f"no item {word!r} on the line")

    def focus(self, field_name, key):
        self.app.key(key)
        harness.wait_for(lambda: self.app.focused_field() == field_name,
                         f"the focus in {field_name}")

    def test_a_session_by_keys(self):
        reader = self.reader
        reader.mark()
        self.app = self.desktop.start_app(locale=LOCALE)

        with self.subTest("the start names the first field"):
            reader.wait_said(self.heard("Primo numero"), "the first field's name",
                             screen_reader.ORCA_START_SECONDS)

        with self.subTest("the notes are read by name when the focus first reaches them"):
            # Until then the notes area has not made its editor.
            self.said_after(self.heard("Istruzioni"), "the notes", "shift+Tab")
            self.assertEqual(self.app.focused_field(), "Memo1")
            self.said_after(self.heard("Primo numero"), "the first field", "Tab")
            reader.wait_quiet()

        with self.subTest("a sum by Alt+A is announced"):
            self.keys("type:20", "Tab", "type:22")
            self.app.wait_for_field("edit2", "22")
            said = self.said_after(self.heard("Risultato: 42"), "the result", "alt+a")
            self.assertIn("Risultato: 42", " ".join(said))

        with self.subTest("Tab into the result reads its whole value"):
            said = self.said_after(self.heard("Risultato"), "the result field", "Tab")
            self.assertEqual(set(numbers(said)), {"42"}, said)
            after_name = said[[i for i, u in enumerate(said) if "Risultato" in u][-1]:]
            self.assertIn("42", numbers(after_name), said)

        with self.subTest("flat review reads the sign between the numbers"):
            self.said_after(lambda said: said, "flat review", "KP_Subtract")
            line = self.review_line_with("22")
            self.assertRegex(line, r"20 \+ 22 = 42")

        with self.subTest("flat review reads a button's key"):
            self.review_line_with("Addiz")
            self.review_item("Addiz")
            self.assertIn(self.button_word, ("pulsante", "button"))
            said = self.said_after(self.heard(self.button_word), "the button", "Insert+KP_Begin")
            self.assertIn("Alt+A", " ".join(said).replace(" + ", "+"))

        with self.subTest("flat review reads the clock"):
            # The line as the move to it reads it: a tick of the clock rebuilds Orca 51's flat
            # review at the focus, so reading the current line once more may find another.
            said = self.said_after(lambda said: any(TIME.search(u) for u in said),
                                   "the bottom line", "Insert+KP_Page_Up")
            line = next(u for u in said if TIME.search(u))
            self.assertIn("12,6", line)

        with self.subTest("the status bar command reads the strip and the time"):
            said = self.said_after(lambda said: TIME.search(" ".join(said)), "the status bar",
                                   "Insert+KP_Enter", "Insert+KP_Enter")
            self.assertIn("12,6", " ".join(said))
            self.keys("KP_Subtract")
            reader.wait_quiet()

        with self.subTest("an error is read as an alert"):
            self.focus("edit2", "shift+Tab")
            self.focus("Edit1", "shift+Tab")
            reader.wait_quiet()
            self.keys("type:abc")
            self.app.wait_for_field("Edit1", "abc")
            said = self.alert_after(MESSAGE, "alt+a")
            self.assertIn(MESSAGE, said)
            self.assertTrue(any("allerta" in u for u in said), said)

        with self.subTest("after the error the field is read whole"):
            said = self.said_after(self.heard("Primo numero"), "the field", "Return")
            self.app.wait_box_closed()
            said = reader.wait_quiet()
            after_name = said[[i for i, u in enumerate(said) if "Primo numero" in u][-1] + 1:]
            self.assertTrue(after_name and after_name[0].startswith("abc"), said)

        with self.subTest("a second error is read with its own text"):
            self.keys("End", "type:d")
            self.app.wait_for_field("Edit1", "abcd")
            reader.wait_quiet()
            said = self.alert_after("'abcd' is not a valid integer value.", "alt+a")
            self.assertIn("'abcd' is not a valid integer value.", said)
            self.assertTrue(any("allerta" in u for u in said), said)
            self.keys("Return")
            self.app.wait_box_closed()
            reader.wait_quiet()

        with self.subTest("Cancella is heard once"):
            said = self.said_after(self.heard("Campi svuotati"), "Cancella", "alt+c")
            self.assertEqual(sum("Campi svuotati" in u for u in said), 1, said)
            self.app.wait_for_field("Edit3", "")

        with self.subTest("nothing is said while the user waits"):
            reader.mark()
            said = reader.wait_quiet(timeout=IDLE_SECONDS + 5, quiet=IDLE_SECONDS)
            self.assertEqual(said, [])


if __name__ == "__main__":
    harness.main()
