# SPDX-FileCopyrightText: 2026 The calcolatrice developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""The clock in the status strip, under the locale given on the command line: "Panel2" until
the first tick, then the time in that locale's format, still ticking while an error box is
open; turning with each second; and under hostile regional data, still a sensible time."""

import locale
import sys
import tempfile
import time
from pathlib import Path

import harness
from harness import Atspi, text_of

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "clock"))
import hostile_locales  # noqa: E402

# Changes of the clock watched in a row: each must show the second after the one before.
TICKS_WATCHED = 5


def times_around(locale_name, moment, before=3, after=1):
    """The texts the clock may show at `moment`: it lags by up to a second and our reading
    lags a little more. Each is the time as the C library writes it in that locale (%X), read
    afresh, since releases of it differ: C, Italian and US English each keep hours, minutes
    and seconds in their time format, as the clock does."""
    saved = locale.setlocale(locale.LC_TIME)
    locale.setlocale(locale.LC_TIME, locale_name)
    try:
        return {time.strftime("%X", time.gmtime(moment + delta))
                for delta in range(-before, after + 1)}
    finally:
        locale.setlocale(locale.LC_TIME, saved)


def twelve_hour(moment, am, pm, leading_zero):
    hour = moment.tm_hour % 12 or 12
    text = f"{hour:02d}" if leading_zero else str(hour)
    return text + time.strftime(":%M:%S", moment), am if moment.tm_hour < 12 else pm


# What the clock shows at a moment under each of hostile_locales' locales.
HOSTILE = {
    "xx_MANYP.UTF-8": lambda t: "{1} {0}".format(*twelve_hour(t, "mattina", "sera", True)),
    "xx_TRAILING.UTF-8": lambda t: time.strftime("%H.%M.%S", t),
    "xx_UNKNOWN.UTF-8": lambda t: time.strftime("%H:%M:%S", t),
    "xx_EMPTY.UTF-8": lambda t: "{} {}".format(*twelve_hour(t, "am", "pm", False)),
    "xx_NOHOUR.UTF-8": lambda t: "{} {}".format(*twelve_hour(t, "AM", "PM", False)),
    "xx_INVALID.UTF-8": lambda t: "{} {}".format(*twelve_hour(t, "am", "pm", False)),
    # Not installed: the C library runs the program in C, with 24 hours.
    "xx_YY.UTF-8": lambda t: time.strftime("%H:%M:%S", t),
}


class ClockTest(harness.DesktopTestCase):
    def setUp(self):
        # Registered before the program starts, so its very first change is seen.
        self.changes = []
        self.received = []
        self.listener = Atspi.EventListener.new(self.on_text_changed)
        self.listener.register("object:text-changed")
        self.app = self.desktop.start_app()

    def tearDown(self):
        self.listener.deregister("object:text-changed")
        self.app.process.stop()

    def on_text_changed(self, event):
        received = time.time()
        try:
            if event.source.get_description() == "Ora":
                self.changes.append((event.type, event.any_data))
                self.received.append(received)
        except harness.GLib.Error:
            pass  # the source went away

    def test_shows_panel2_then_the_time_in_the_locale_format(self):
        harness.wait_for(lambda: len(self.changes) >= 2, "the first tick")
        deleted, inserted = self.changes[0], self.changes[1]
        self.assertEqual(deleted, ("object:text-changed:delete", "Panel2"))
        self.assertEqual(inserted[0], "object:text-changed:insert")
        self.assertIn(inserted[1], times_around(harness.LOCALE, time.time()))

        shown = text_of(self.app.clock())
        self.assertIn(shown, times_around(harness.LOCALE, time.time()))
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
        self.assertIn(text_of(self.app.clock()), times_around(harness.LOCALE, time.time()))
        box.click_ok()

    def test_turns_with_each_second(self):
        """Counted, not timed: each change shows the second after the one before, and arrives
        before the second it shows is over. How soon after its second it comes is a figure of
        bench/run; that the timer aims at the second is shown with an injected clock."""
        if harness.LOCALE != "C":
            self.skipTest("the run in C covers it")

        def inserted():
            return [(text, received) for (kind, text), received in zip(self.changes,
                                                                        self.received)
                    if kind == "object:text-changed:insert"]
        harness.wait_for(lambda: len(inserted()) >= 1, "the first tick")
        first = len(inserted())
        harness.wait_for(lambda: len(inserted()) >= first + TICKS_WATCHED,
                         f"{TICKS_WATCHED} more ticks", TICKS_WATCHED + 5)

        shown = []
        for text, received in inserted()[first:first + TICKS_WATCHED]:
            hours, minutes, seconds = (int(part) for part in text.split(":"))
            second_of_day = hours * 3600 + minutes * 60 + seconds
            late = (received - second_of_day) % 86400
            self.assertLess(late, 1, f"{text} came {late:.3f} s after its second began")
            shown.append(second_of_day)
        steps = [(b - a) % 86400 for a, b in zip(shown, shown[1:])]
        self.assertEqual(steps, [1] * (TICKS_WATCHED - 1), "a second was skipped or shown twice")

    def test_hostile_regional_data_shows_a_sensible_time(self):
        if harness.LOCALE != "C":
            self.skipTest("the run in C covers it")
        with tempfile.TemporaryDirectory(prefix="calc-locales-") as locale_path:
            names = hostile_locales.build(locale_path)
            self.assertEqual(set(names) | {"xx_YY.UTF-8"}, set(HOSTILE))
            for name in HOSTILE:
                with self.subTest(locale=name):
                    # Regional data that localedef accepts: the program starts, and its
                    # clock reads right.
                    app = self.desktop.start_app(locale=name, env={"LOCPATH": locale_path})
                    try:
                        def shows_the_time():
                            shown = text_of(app.clock())
                            expected = {HOSTILE[name](time.gmtime(time.time() + delta))
                                        for delta in (-2, -1, 0, 1)}
                            return shown in expected
                        harness.wait_for(shows_the_time, f"a sensible time under {name}")
                    finally:
                        app.process.stop()


if __name__ == "__main__":
    harness.main()
