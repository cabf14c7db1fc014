# SPDX-FileCopyrightText: 2026 The calcolatrice developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""The clock in the status strip, under the locale given on the command line: "Panel2" until
the first tick, then the time in that locale's format, still ticking while an error box is
open."""

import time

import harness
from harness import Atspi, text_of

# The time format each locale's regional settings give, as a strftime pattern: C and Italian
# keep a 24-hour clock with two-digit hours; US English a 12-hour clock with AM and PM.
FORMATS = {
    "C": "%H:%M:%S",
    "en_US.UTF-8": "%I:%M:%S %p",
    "it_IT.UTF-8": "%H:%M:%S",
}


def times_around(pattern, moment, before=3, after=1):
    """The texts the clock may show at `moment`: it lags by up to a second and our reading
    lags a little more."""
    return {time.strftime(pattern, time.gmtime(moment + delta))
            for delta in range(-before, after + 1)}


class ClockTest(harness.DesktopTestCase):
    def setUp(self):
        self.pattern = FORMATS[harness.LOCALE]
        # Registered before the program starts, so its very first change is seen.
        self.changes = []
        self.listener = Atspi.EventListener.new(self.on_text_changed)
        self.listener.register("object:text-changed")
        self.app = self.desktop.start_app()

    def tearDown(self):
        self.listener.deregister("object:text-changed")
        self.app.process.stop()

    def on_text_changed(self, event):
        try:
            if event.source.get_name() == "Ora":
                self.changes.append((event.type, event.any_data))
        except harness.GLib.Error:
            pass  # the source went away

    def test_shows_panel2_then_the_time_in_the_locale_format(self):
        harness.wait_for(lambda: len(self.changes) >= 2, "the first tick")
        deleted, inserted = self.changes[0], self.changes[1]
        self.assertEqual(deleted, ("object:text-changed:delete", "Panel2"))
        self.assertEqual(inserted[0], "object:text-changed:insert")
        self.assertIn(inserted[1], times_around(self.pattern, time.time()))

        shown = text_of(self.app.clock())
        self.assertIn(shown, times_around(self.pattern, time.time()))
        harness.wait_for(lambda: text_of(self.app.clock()) != shown, "the next tick", 5)

    def test_keeps_ticking_while_an_error_box_is_open(self):
        self.app.press("Addiz")
        box = self.app.error_box()
        when_opened = text_of(self.app.clock())
        seen = set()

        def two_ticks_seen():
            seen.add(text_of(self.app.clock()))
            return len(seen - {when_opened, "Panel2"}) >= 2
        harness.wait_for(two_ticks_seen, "the clock to tick twice under the box", 6)
        self.assertEqual(box.texts(), ["'' is not a valid integer value."])
        self.assertIn(text_of(self.app.clock()), times_around(self.pattern, time.time()))
        box.click_ok()


if __name__ == "__main__":
    harness.main()
