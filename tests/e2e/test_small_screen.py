# SPDX-FileCopyrightText: 2026 The calcolatrice developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""On a screen smaller than the window, the window opens wholly on it, frame and all, with its
status strip in sight at the bottom."""

import harness
from harness import extents


class SmallScreenTest(harness.DesktopTestCase):
    desktop_options = {"screen": "320x240x24"}

    def test_whole_window_is_on_a_screen_smaller_than_it(self):
        app = self.desktop.start_app()
        try:
            x, y, width, height = extents(app.window)
            left, right, top, bottom = app.frame_extents()
            frame = (x - left, y - top, x + width + right, y + height + bottom)
            self.assertGreaterEqual(frame[:2], (0, 0), frame)
            self.assertLessEqual(frame[2:], (320, 240), frame)
            _, strip_y, _, strip_height = extents(app.clock())
            self.assertLessEqual(strip_y + strip_height, 240)
        finally:
            app.process.stop()


if __name__ == "__main__":
    harness.main()
