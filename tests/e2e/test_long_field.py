# SPDX-FileCopyrightText: 2026 The calcolatrice developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""The longest text a field holds, of digits and of mixed scripts, in the real program: a key
held in it for three seconds types on, and the clock still turns every second meanwhile."""

import sys
import time

import harness
from harness import Atspi, wait_for
from paste_memory import LONGEST, character_count, put_on_clipboard

HELD_SECONDS = 3
# Room left in the field for what the held key types.
ROOM = 300


class LongFieldTest(harness.DesktopTestCase):
    def setUp(self):
        self.ticks = []
        self.listener = Atspi.EventListener.new(self.on_text_inserted)
        self.listener.register("object:text-changed:insert")
        self.app = self.desktop.start_app()
        self.clipboard = None

    def tearDown(self):
        self.listener.deregister("object:text-changed:insert")
        self.app.process.stop()
        if self.clipboard:
            self.clipboard.stop()

    def on_text_inserted(self, event):
        received = time.monotonic()
        try:
            if event.source.get_description() == "Ora":
                self.ticks.append(received)
        except harness.GLib.Error:
            pass  # the source went away

    def test_a_key_held_in_the_longest_field_leaves_the_clock_turning(self):
        self.hold_a_key_after("7")

    def test_a_key_held_in_the_longest_mixed_text_leaves_the_clock_turning(self):
        # Latin, Hebrew, digits and Arabic: what Qt lays out at the greatest cost.
        self.hold_a_key_after("abc \u05e9\u05dc\u05d5\u05dd 123 \u0645\u0631\u062d\u0628\u0627 ")

    def hold_a_key_after(self, pattern):
        """Fills Edit1 with `pattern` repeated up to ROOM short of the longest, then holds "5"."""
        held = LONGEST - ROOM
        text = (pattern * (held // len(pattern) + 1))[:held]
        self.clipboard = put_on_clipboard(self.desktop, text)
        field = self.app.field("Edit1")
        self.app.click(field)
        self.app.key("ctrl+a", "ctrl+v", "End")
        wait_for(lambda: character_count(field) == held, "the paste to reach Edit1")
        self.assertEqual(Atspi.Text.get_text(field, 0, 20), text[:20])
        wait_for(lambda: len(self.ticks) >= 2, "the clock to tick")

        started = time.monotonic()
        self.desktop.xdotool("keydown", "5")
        try:
            wait_for(lambda: time.monotonic() - started >= HELD_SECONDS, "the key to be held",
                     HELD_SECONDS + 5)
        finally:
            self.desktop.xdotool("keyup", "5")
        ended = time.monotonic()
        # What the key typed reaches the field; the changes of the clock meanwhile too.
        wait_for(lambda: character_count(field) > held, "the held key's digits")
        typed = character_count(field) - held
        self.assertGreater(typed, 10, "the key did not repeat")
        self.assertLessEqual(typed, ROOM)

        seen = [started] + [t for t in self.ticks if started < t < ended] + [ended]
        gaps = [round(b - a, 2) for a, b in zip(seen, seen[1:])]
        self.assertGreaterEqual(len(seen) - 2, HELD_SECONDS - 1, f"clock changes {gaps}")
        self.assertLess(max(gaps), 1.5, f"the clock stood still: gaps {gaps} s, {typed} typed")
        print(f"\n  {typed} typed, clock gaps {gaps} s", file=sys.stderr)


if __name__ == "__main__":
    harness.main()
