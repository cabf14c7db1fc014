# SPDX-FileCopyrightText: 2026 The calcolatrice developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""Large pastes under tight memory: the program lives, the field holds what it had or the
whole text, a refused paste is said so in Italian (too long for a field, or for the memory),
and a sum still works after."""

import sys

import harness
from harness import Atspi
from paste_memory import LONGEST, REFUSED, TOO_LONG, TYPED, PasteRound, status_kib

MB = 1 << 20


def started_size(desktop):
    """The address space the calculator holds once started and typed in, in bytes."""
    app = desktop.start_app()
    try:
        app.set_field("Edit1", TYPED)
        return status_kib(app.process.pid, "VmSize") * 1024
    finally:
        app.process.stop()


class PasteMemoryTest(harness.DesktopTestCase):
    def test_large_pastes_under_address_space_limits(self):
        longest = LONGEST - len(TYPED)
        rows = [
            # address space, characters pasted, what the box says (None: pasted)
            (200 * MB, longest, None),
            (200 * MB, 1_000_000, TOO_LONG),
            (200 * MB, 10_000_000, TOO_LONG),
            # Where the threads' own heaps once left an error box no memory at all.
            (230 * MB, 10_000_000, TOO_LONG),
            (400 * MB, longest, None),
            (400 * MB, 10_000_000, TOO_LONG),
        ]
        # Just above what the program holds: room to type (PasteRound types first, and the sum
        # after), none for a paste, not even to fetch one; then room to fetch a megabyte or to
        # start fetching it, and typing must work after it.
        started = started_size(self.desktop)
        rows += [
            (started + 12 * MB, longest, REFUSED),
            (started + 12 * MB, 10_000_000, REFUSED),
            (started + 40 * MB, 10_000_000, TOO_LONG),
            (started + 40 * MB, longest, None),
        ]
        for limit, size, message in rows:
            with self.subTest(limit_mb=limit // MB, size=size):
                paste = PasteRound(self.desktop, size, limit)
                try:
                    if message is None:
                        self.assertEqual(paste.outcome, "pasted")
                        self.assertEqual((paste.field_head, paste.field_tail), (TYPED, "777"))
                    else:
                        self.assertEqual(paste.outcome, "refused")
                        # A text too long may also be too large to fetch at all, and one too
                        # large to fetch is too long.
                        allowed = [[REFUSED]] if message == REFUSED else [[TOO_LONG], [REFUSED]]
                        self.assertIn(paste.refused_with, allowed)
                        self.assertEqual(paste.box_title, harness.APP_TITLE)
                        self.assertEqual((paste.field_count, paste.field_head),
                                         (len(TYPED), TYPED))
                    self.assertTrue(paste.sum_works())
                    print(f"\n  {limit // MB} MB limit, {size} characters: {paste.outcome} "
                          f"in {paste.paste_seconds:.2f} s; "
                          f"resident {paste.before_kib // 1024} MB before, "
                          f"{paste.peak_kib // 1024} MB at the peak, "
                          f"{paste.after_kib // 1024} MB after Cancella", file=sys.stderr)
                finally:
                    paste.end()

    def test_screen_readers_are_told_the_longest_paste(self):
        # A field holds no more than a screen reader is sent at once: the longest paste is told
        # as one insertion, and the caret at its end.
        changes = []
        listener = Atspi.EventListener.new(
            lambda event: changes.append((event.type, event.detail1, event.detail2)))
        for event in ("object:text-changed", "object:text-caret-moved"):
            listener.register(event)
        try:
            paste = PasteRound(self.desktop, LONGEST - len(TYPED))
            try:
                self.assertEqual(paste.outcome, "pasted")
                harness.pump_events()
                edits = [c for c in changes if c[0].startswith("object:text-changed")]
                self.assertEqual([c for c in edits if c[2] > 4096], [])
                self.assertIn(("object:text-changed:insert", len(TYPED), paste.size), edits)
                self.assertIn(("object:text-caret-moved", len(TYPED) + paste.size, 0), changes)
            finally:
                paste.end()
        finally:
            for event in ("object:text-changed", "object:text-caret-moved"):
                listener.deregister(event)


class FailedFetchTest(harness.DesktopTestCase):
    """Its own class, so that ctest runs the sweep beside the rest."""

    def test_a_fetch_that_runs_out_of_memory_leaves_the_window_working(self):
        # Where Qt's fetch of the clipboard starts (the paste's room is there) and runs out of
        # memory on the way, in steps of a quarter megabyte: at some of them the error box
        # crashed in Qt as the window system was sent the box's icon. What the failed fetch
        # took, Qt does not give back, so the next key may find no room either: then it is
        # refused, and said so.
        started = started_size(self.desktop)
        for extra_kib in range(16 * 1024, 24 * 1024, 256):
            limit = started + extra_kib * 1024
            with self.subTest(limit_kib=limit // 1024):
                paste = PasteRound(self.desktop, 20_000_000, limit)
                try:
                    self.assertEqual(paste.outcome, "refused")
                    self.assertIn(paste.refused_with, [[TOO_LONG], [REFUSED]])
                    self.assertEqual((paste.field_count, paste.field_head), (len(TYPED), TYPED))
                    self.assertIn(paste.typing_outcome(), ["typed", "refused"])
                finally:
                    paste.end()


if __name__ == "__main__":
    harness.main()
