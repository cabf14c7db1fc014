# SPDX-FileCopyrightText: 2026 The calcolatrice developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""The window on desktops of 120, 144 and 192 dots per inch (Xft.dpi, as a desktop sets it):
its frame opens at the design place in the screen's own pixels, and its client area follows
the window font's height as measured there, in whole device pixels. The expected size is
worked out from the title label's height, which is that measured height, so it holds whichever
font stands in."""

import re

import harness
from harness import Role, extents

DESIGN_PLACE = (193, 106)
DESIGN_CLIENT = (536, 348)
DESIGN_TEXT_HEIGHT = 45


def device_geometry(desktop, app):
    """The client window's top-left corner and size in the X server's pixels."""
    info = desktop.run(["xwininfo", "-id", app.window_id])
    read = {key: int(re.search(rf"{key}:\s+(-?\d+)", info).group(1))
            for key in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height")}
    return (read["Absolute upper-left X"], read["Absolute upper-left Y"], read["Width"],
            read["Height"])


class DensityTest(harness.DesktopTestCase):
    def test_design_place_and_measured_size_on_denser_screens(self):
        desktop = self.desktop
        for dpi in (120, 144, 192):
            with self.subTest(dpi=dpi):
                desktop.set_density(dpi)
                app = desktop.start_app()
                try:
                    x, y, width, height = device_geometry(desktop, app)
                    left, _, top, _ = app.frame_extents()
                    # The toolkit's own pixels, as a screen reader is told them.
                    ratio = round(width / extents(app.window)[2])
                    self.assertEqual(ratio, 1 if dpi < 192 else 2)
                    # Where the ratio is 2, an odd device pixel lies between two logical ones.
                    place = (x - left, y - top)
                    for got, designed in zip(place, DESIGN_PLACE):
                        self.assertLessEqual(abs(got - designed), ratio // 2, place)

                    title = app.control(Role.LABEL, "Calcolatrice elementare")
                    measured = extents(title)[3] * ratio
                    expected = [round(length * measured / DESIGN_TEXT_HEIGHT)
                                for length in DESIGN_CLIENT]
                    for got, rule in zip((width, height), expected):
                        self.assertLessEqual(abs(got - rule), ratio - 1,
                                             f"{width} x {height}, the rule gives {expected}")
                finally:
                    app.process.stop()


if __name__ == "__main__":
    harness.main()
