#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The calcolatrice developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""The calculator as a native Wayland client, under weston's headless backend: no X server at
all, so a program that fell back to X11 could not start. There is no X input either; the
fields are filled and the buttons pressed through AT-SPI, as a screen reader would."""

import re
import unittest
from pathlib import Path

import accessible
import desktop
import harness
from harness import Role, State, children, do_action, find, has_state, text_of, wait_for

DESKTOP_ENTRY = desktop.HERE.parent.parent / "packaging" / "calcolatrice.desktop"


class WestonSession(desktop.Session):
    """A `Session` whose display server is weston, headless, on a socket of its own."""

    SOCKET = "wayland-calc"

    def start_displays(self):
        runtime = Path(self.env["XDG_RUNTIME_DIR"])
        self.weston = self.start("weston", [
            "weston", "--backend=headless-backend.so", f"--socket={self.SOCKET}",
            "--width=1280", "--height=1024", "--idle-time=0", "--no-config"])
        desktop.wait_until(lambda: (runtime / self.SOCKET).exists() or not self.weston.running(),
                           "weston's socket", desktop.START_SECONDS)
        if not self.weston.running():
            raise AssertionError(f"weston did not start:\n{self.weston.log()}")
        self.env["WAYLAND_DISPLAY"] = self.SOCKET


class WaylandTest(unittest.TestCase):
    def setUp(self):
        if harness.BINARY is None:
            raise unittest.SkipTest("run through harness.main() with the binary's path")
        self.session = WestonSession().__enter__()
        self.addCleanup(self.session.close)
        accessible.use_session(self.session)

    def run(self, result=None):
        failures = len(result.failures) + len(result.errors) if result else 0
        outcome = super().run(result)
        if result and len(result.failures) + len(result.errors) > failures \
                and getattr(self, "session", None):
            print(self.session.logs()[-20000:])
        return outcome

    def start_app(self):
        env = dict(self.session.env, QT_QPA_PLATFORM="wayland", LC_ALL="C", TZ="UTC",
                   # The client's side of the protocol, for the app id it sends.
                   WAYLAND_DEBUG="1")
        process = self.session.start("calcolatrice", [harness.BINARY], env=env)
        app = harness.App(self.session, process)

        def registered():
            found = accessible.application(process.pid)
            if not found and not process.running():
                raise AssertionError(f"the calculator exited ({process.popen.returncode}) "
                                     f"before showing its window:\n{process.log()}")
            return found
        app.accessible = wait_for(registered, "the calculator on the accessibility bus",
                                  desktop.START_SECONDS)

        def window():
            for child in children(app.accessible):
                if child.get_name() == harness.WINDOW_CAPTION and has_state(child, State.SHOWING):
                    return child
            return None
        app.window = wait_for(window, "the calculator window", desktop.START_SECONDS)
        return app

    def fill(self, app, field_name, text):
        field = app.field(field_name)
        self.assertTrue(accessible.Atspi.EditableText.set_text_contents(field, text))
        wait_for(lambda: text_of(field) == text, f"{field_name} to show {text!r}")

    def test_calculator_runs_natively_and_ends_with_status_zero(self):
        app = self.start_app()

        # A sum.
        self.fill(app, "Edit1", "40")
        self.fill(app, "edit2", "2")
        do_action(app.button("Addiz"), "Press")
        app.wait_for_field("Edit3", "42")

        # An error box, raised over the window, read and dismissed.
        self.fill(app, "edit2", "2x")
        do_action(app.button("Addiz"), "Press")
        box = app.error_box()
        self.assertEqual(box.title, harness.APP_TITLE)
        self.assertIn("'\u20682x\u2069' is not a valid integer value.", box.texts())
        ok = find(box.accessible, Role.PUSH_BUTTON, "OK")
        self.assertIsNotNone(ok, box.buttons())
        do_action(ok, "Press")
        app.wait_box_closed()
        self.assertEqual(text_of(app.field("Edit3")), "42")

        do_action(app.button("Esci"), "Press")
        self.assertEqual(app.wait_exit(), 0)

        # It spoke Wayland, and named itself after its desktop entry, so that the compositor
        # finds its name and icon there.
        log = app.process.log()
        # libwayland names an object "xdg_toplevel@25" up to 1.22 and "xdg_toplevel#25" since.
        app_ids = re.findall(r'xdg_toplevel[@#]\d+\.set_app_id\("([^"]*)"\)', log)
        self.assertTrue(app_ids, "the program sent no app id:\n" + log[-3000:])
        self.assertEqual(set(app_ids), {DESKTOP_ENTRY.stem})


if __name__ == "__main__":
    harness.main()
