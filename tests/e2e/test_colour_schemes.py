# SPDX-FileCopyrightText: 2026 The calcolatrice developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""Every text of the window readable under a dark desktop scheme, read from a screenshot of the
real window: Breeze Dark through Qt's own KDE theme reading a kdeglobals in the session's
private XDG_CONFIG_HOME, and Adwaita-dark through Qt's GTK theme. In each text's area the
commonest colour is what it is drawn on and the pixel farthest from it the text."""

import subprocess
from collections import Counter
from pathlib import Path

import harness
from harness import Role, State, extents, has_state, wait_for

MINIMUM_CONTRAST = 4.5

# Breeze Dark as Plasma 5 writes it into kdeglobals.
BREEZE_DARK = """\
[General]
ColorScheme=BreezeDark

[Colors:Button]
BackgroundNormal=49,54,59
ForegroundNormal=252,252,252

[Colors:Selection]
BackgroundNormal=61,174,233
ForegroundNormal=252,252,252

[Colors:View]
BackgroundNormal=27,30,32
ForegroundNormal=252,252,252

[Colors:Window]
BackgroundNormal=42,46,50
ForegroundNormal=252,252,252

[Colors:Tooltip]
BackgroundNormal=49,54,59
ForegroundNormal=252,252,252
"""

SCHEMES = {
    "Breeze Dark": {"QT_QPA_PLATFORMTHEME": "kde", "KDE_SESSION_VERSION": "5"},
    # GTK, which the theme starts inside the calculator, would offer it to screen readers a
    # second time, as an empty program of its own with the same process id.
    "Adwaita-dark": {"QT_QPA_PLATFORMTHEME": "gtk3", "GTK_THEME": "Adwaita:dark",
                     "NO_AT_BRIDGE": "1"},
}


def luminance(rgb):
    def linear(c):
        c /= 255
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (linear(c) for c in rgb)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    la, lb = sorted((luminance(a), luminance(b)), reverse=True)
    return (la + 0.05) / (lb + 0.05)


class Screenshot:
    """The whole screen as the X server shows it, read from a PPM that ImageMagick writes."""

    def __init__(self, desktop):
        data = subprocess.run(["import", "-window", "root", "-depth", "8", "ppm:-"], env=desktop.env,
                              capture_output=True, check=True, timeout=30).stdout
        header = data.split(maxsplit=4)
        if header[0] != b"P6" or header[3] != b"255":
            raise AssertionError(f"unexpected screenshot format: {header[:4]}")
        self.width, self.height = int(header[1]), int(header[2])
        self.pixels = header[4]

    def colours(self, x, y, width, height):
        for row in range(y, y + height):
            start = (row * self.width + x) * 3
            line = self.pixels[start:start + width * 3]
            for i in range(0, len(line), 3):
                yield tuple(line[i:i + 3])

    def measure(self, box):
        counts = Counter(self.colours(*box))
        background = counts.most_common(1)[0][0]
        text = max(counts, key=lambda colour: contrast(colour, background))
        return background, text, contrast(background, text)


def inset(box, by):
    x, y, width, height = box
    return x + by, y + by, width - 2 * by, height - 2 * by


def hex_colour(rgb):
    return "#%02x%02x%02x" % rgb


class ColourSchemeTest(harness.DesktopTestCase):
    def text_areas(self, app):
        """Where each text is painted on screen, clear of edges and bevels."""
        areas = {}
        for accessible in harness.descendants(app.window):
            role, name = accessible.get_role(), accessible.get_name()
            if role == Role.LABEL and has_state(accessible, State.SHOWING):
                areas[f"label {name}"] = extents(accessible)
            elif role == Role.PUSH_BUTTON:
                areas[f"button {name}"] = inset(extents(accessible), 4)
            elif role == Role.TEXT:
                areas[f"field {name}"] = inset(extents(accessible), 3)
        # The status strip's caption lies left of the clock, which its client area clips.
        x, y, width, height = inset(extents(app.status_strip()), 4)
        clock_x, _, clock_width, _ = extents(app.clock())
        areas["status strip"] = (x, y, clock_x - 2 - x, height)
        areas["clock"] = (clock_x + 4, y, min(clock_width - 8, x + width - clock_x - 4), height)
        return areas

    def test_every_text_reads_on_a_dark_scheme(self):
        config = Path(self.desktop.env["XDG_CONFIG_HOME"])
        config.mkdir(parents=True, exist_ok=True)
        (config / "kdeglobals").write_text(BREEZE_DARK)
        for scheme, env in SCHEMES.items():
            with self.subTest(scheme):
                app = self.desktop.start_app(env=env)
                try:
                    app.type("20")
                    app.key("Tab")
                    app.type("22")
                    app.key("alt+a")
                    app.wait_for_field("Edit3", "42")
                    wait_for(lambda: app.active_window_name() == harness.WINDOW_CAPTION,
                             "the calculator to be the active window")
                    self.check_contrast(app, scheme)
                finally:
                    app.process.stop()

    def check_contrast(self, app, scheme):
        shot = Screenshot(self.desktop)
        areas = self.text_areas(app)
        self.assertEqual(len(areas), 17, sorted(areas))
        face, _, _ = shot.measure(areas["button Addiz"])
        # The scheme did reach the window: its button face is dark, Breeze's exactly.
        self.assertLess(luminance(face), 0.1, hex_colour(face))
        if scheme == "Breeze Dark":
            self.assertEqual(face, (49, 54, 59))
        for name, box in sorted(areas.items()):
            background, text, ratio = shot.measure(box)
            with self.subTest(f"{scheme}: {name}"):
                self.assertGreaterEqual(
                    ratio, MINIMUM_CONTRAST,
                    f"{hex_colour(text)} on {hex_colour(background)}: {ratio:.2f}:1")


if __name__ == "__main__":
    harness.main()
