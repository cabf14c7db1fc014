# SPDX-FileCopyrightText: 2026 The calcolatrice developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""The window under a real window manager: every way of closing it ends the program with
status 0, maximising keeps the controls in place with the status strip at the bottom, and the
window and its error boxes carry the icon in every size."""

import re

import harness
from harness import Role, extents

# Title bars and task bars take the small sizes, docks and switchers the large ones.
ICON_SIZES = [16, 24, 32, 48, 64, 128, 256]


class WindowTest(harness.DesktopTestCase):
    def title_bar_point(self, app, from_right):
        """A point in the middle of the title bar's height, `from_right` pixels from its right
        end, or from its left end when negative."""
        x, y, width, _ = extents(app.window)
        left, right, top, _ = app.frame_extents()
        middle = y - top // 2
        if from_right < 0:
            return x - left - from_right, middle
        return x + width + right - from_right, middle

    def test_opens_at_its_design_place_on_the_screen(self):
        app = self.desktop.start_app()
        try:
            x, y, _, _ = extents(app.window)
            left, _, top, _ = app.frame_extents()
            self.assertEqual((x - left, y - top), (193, 106))
        finally:
            app.process.stop()

    def icon_sizes(self, window_id):
        # xprop reads only the start of a long property unless told how much.
        out = self.desktop.run(["xprop", "-len", "1000000", "-id", window_id, "_NET_WM_ICON"],
                               check=False) or ""
        return sorted(int(w) for w, h in re.findall(r"Icon \((\d+) x (\d+)\)", out) if w == h)

    def test_window_and_error_box_carry_the_icon_in_every_size(self):
        app = self.desktop.start_app()
        try:
            harness.assert_eventually_equal(self, lambda: self.icon_sizes(app.window_id),
                                            ICON_SIZES, "the window's icon sizes")
            app.set_field("Edit1", "5a")
            app.set_field("edit2", "1")
            app.press("Addiz")
            box = app.error_box()
            out = self.desktop.run(["xdotool", "search", "--onlyvisible", "--pid",
                                    str(app.process.pid)])
            boxes = [w for w in out.split() if w != app.window_id]
            self.assertEqual(len(boxes), 1, out)
            harness.assert_eventually_equal(self, lambda: self.icon_sizes(boxes[0]), ICON_SIZES,
                                            "the error box's icon sizes")
            box.click_ok()
        finally:
            app.process.stop()

    def test_every_way_of_closing_ends_with_status_0(self):
        def esci(app):
            app.press("Esci")

        def close_key(app):
            # The window manager's Alt+F4 closes the window it has made active, which it may
            # not have done yet when the toolkit already reports the focus in the window.
            harness.assert_eventually_equal(self, app.active_window_name, harness.WINDOW_CAPTION,
                                            "the window manager's active window")
            app.key("alt+F4")

        def close_box_in_title_bar(app):
            app.click_at(*self.title_bar_point(app, from_right=12))

        def task_bar_close(app):
            # What a task bar's "Close" sends: a request to the window manager.
            self.desktop.run(["wmctrl", "-i", "-c", app.window_id])

        for close in (esci, close_key, close_box_in_title_bar, task_bar_close):
            with self.subTest(close.__name__):
                app = self.desktop.start_app()
                try:
                    close(app)
                    try:
                        status = app.wait_exit()
                    except AssertionError as error:
                        # Whether the window was never closed or the program did not end.
                        state = "still shown" if app.x_window() else "gone"
                        raise AssertionError(f"{error}; its window is {state}") from None
                    self.assertEqual(status, 0)
                finally:
                    app.process.stop()

    def test_maximise_keeps_controls_in_place_and_status_strip_at_bottom(self):
        app = self.desktop.start_app()
        try:
            names = [(Role.LABEL, "Calcolatrice elementare"), (Role.LABEL, "Primo numero"),
                     (Role.LABEL, "Secondo numero"), (Role.LABEL, "="),
                     (Role.PUSH_BUTTON, "Moltiplic"), (Role.PUSH_BUTTON, "Divis"),
                     (Role.PUSH_BUTTON, "Addiz"), (Role.PUSH_BUTTON, "Sottr"),
                     (Role.PUSH_BUTTON, "Esci"), (Role.PUSH_BUTTON, "Cancella"),
                     (Role.TEXT, "Primo numero"), (Role.TEXT, "Secondo numero"),
                     (Role.TEXT, "Risultato"), (Role.TEXT, "Istruzioni")]

            def places():
                wx, wy, _, _ = extents(app.window)
                result = {}
                for role, name in names:
                    x, y, w, h = extents(app.control(role, name))
                    result[(role.value_nick, name)] = (x - wx, y - wy, w, h)
                return result

            window_before = extents(app.window)
            places_before = places()
            strip_before = extents(app.status_strip())
            clock_before = extents(app.clock())

            # A real double click on the title bar, which the window manager takes as maximise.
            app.click_at(*self.title_bar_point(app, from_right=-60), repeat=2)
            harness.wait_for(lambda: "_NET_WM_STATE_MAXIMIZED_VERT" in self.desktop.run(
                ["xprop", "-id", app.window_id, "_NET_WM_STATE"]), "the window to maximise")

            def strip_against_window():
                wx, wy, ww, wh = extents(app.window)
                sx, sy, sw, sh = extents(app.status_strip())
                return (sx - wx, sy + sh - (wy + wh), sw - ww, sh)
            # Docked to the bottom at full width, the strip keeps its height.
            harness.assert_eventually_equal(self, strip_against_window,
                                            (0, 0, 0, strip_before[3]), "the status strip")
            _, _, ww, wh = extents(app.window)
            self.assertGreater(ww, window_before[2])
            self.assertGreater(wh, window_before[3])
            self.assertEqual(places(), places_before)

            sx, sy, _, _ = extents(app.status_strip())
            cx, cy, cw, ch = extents(app.clock())
            self.assertEqual((cx - sx, cy - sy, cw, ch),
                             (clock_before[0] - strip_before[0],
                              clock_before[1] - strip_before[1]) + clock_before[2:])
        finally:
            app.process.stop()


if __name__ == "__main__":
    harness.main()
