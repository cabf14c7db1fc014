# SPDX-FileCopyrightText: 2026 The calcolatrice developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""The calculator on a private desktop, for the real-window tests.

`Desktop` is the private desktop of desktop.py (an X server, a D-Bus session with its
accessibility bus and a window manager, all private to one test process); `Desktop.start_app`
runs the built calculator in it. Input reaches the window only as real X events (xdotool moves
the pointer, clicks and types); what the window shows is read back through AT-SPI (accessible.py),
the way a screen reader reads it. Every wait has a deadline, and closing the desktop ends
exactly the processes it started.
"""

import argparse
import subprocess
import sys
import unittest
from pathlib import Path

import accessible
import desktop
from accessible import (  # noqa: F401 (the tests' vocabulary)
    Atspi, GLib, Role, State, action_names, center, children, descendants, do_action, extents,
    find, has_state, pump_events, text_of, wait_for)
from desktop import POLL_SECONDS, SCREEN, START_SECONDS, WAIT_SECONDS, Process  # noqa: F401

WINDOW_CAPTION = "  CALCOLATRICE"
# The title of the error box: the executable's name, as the program sets no title of its own.
APP_TITLE = "calcolatrice"

# Set by main() from the command line: the calculator binary under test and the locale.
BINARY = None
LOCALE = "C"


def main():
    """Runs the calling test module: `script BINARY [LOCALE] [unittest options]`."""
    global BINARY, LOCALE
    parser = argparse.ArgumentParser()
    parser.add_argument("binary")
    parser.add_argument("locale", nargs="?", default="C")
    args, rest = parser.parse_known_args()
    BINARY = str(Path(args.binary).resolve())
    LOCALE = args.locale
    unittest.main(module="__main__", argv=[sys.argv[0]] + rest, verbosity=2)


def assert_eventually_equal(test, read, expected, what, timeout=WAIT_SECONDS):
    """Waits for `read()` to give `expected`; on time-out, fails showing the last value."""
    try:
        wait_for(lambda: read() == expected, what, timeout)
    except AssertionError:
        test.assertEqual(read(), expected, f"{what}, after {timeout} s")


class Desktop(desktop.Desktop):
    """The private desktop of `desktop.Desktop` (X server, buses, window manager), read from
    this process through AT-SPI, with the calculator started on it. Takes the same options,
    such as `screen="320x240x8"` or `config_home=...`."""

    def __init__(self, **options):
        super().__init__(**options)
        self.apps = []

    def open(self):
        super().open()
        accessible.use_session(self)

    def xdotool(self, *args):
        self.run(["xdotool", *args])

    def start_app(self, locale=None, env=None, wait=True, prefix=(), binary=None):
        """Starts the calculator and, unless `wait` is off, waits for its window to be shown
        and readable. `env` adds to or, with None values, takes from its environment; `prefix`
        is a command that runs it, such as prlimit; `binary` another copy of the program."""
        app_env = dict(self.env)
        app_env.update({
            "QT_QPA_PLATFORM": "xcb",
            "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
            "LC_ALL": locale or LOCALE,
            "TZ": "UTC",
        })
        for name, value in (env or {}).items():
            if value is None:
                app_env.pop(name, None)
            else:
                app_env[name] = value
        process = self.start(f"calcolatrice-{len(self.apps)}", [*prefix, binary or BINARY],
                             env=app_env)
        app = App(self, process)
        self.apps.append(app)
        if wait:
            app.wait_until_shown()
        return app


class App:
    """The running calculator: its process, its accessible window, and input to it."""

    FIELDS = (("Edit1", "Primo numero"), ("edit2", "Secondo numero"), ("Edit3", "Risultato"))

    def __init__(self, desktop, process):
        self.desktop = desktop
        self.process = process
        self.accessible = None
        self.window = None
        self._controls = {}

    def wait_until_shown(self):
        def registered():
            app = accessible.application(self.process.pid)
            if app:
                return app
            if self.process.popen.poll() is not None:
                raise AssertionError(f"the calculator exited ({self.process.popen.returncode}) "
                                     f"before showing its window:\n{self.process.log()}")
            return None

        self.accessible = wait_for(registered, "the calculator on the accessibility bus",
                                   START_SECONDS)

        def window():
            for child in children(self.accessible):
                if child.get_name() == WINDOW_CAPTION and has_state(child, State.SHOWING):
                    return child
            return None

        self.window = wait_for(window, "the calculator window", START_SECONDS)
        try:
            self.window_id = wait_for(self.x_window, "the calculator's X window", START_SECONDS)
        except AssertionError as error:
            raise AssertionError(f"{error}\n{self._unshown_window_report()}") from None
        wait_for(lambda: has_state(self.field("Edit1"), State.FOCUSED), "the focus in Edit1")

    def _search_command(self):
        return ["xdotool", "search", "--onlyvisible", "--pid", str(self.process.pid), "--name",
                "CALCOLATRICE"]

    def x_window(self):
        """The id of the calculator's shown X window, or None while it shows none."""
        out = self.desktop.run(self._search_command(), check=False)
        return out.split()[0] if out else None

    def _unshown_window_report(self):
        """What the X server and the program's threads show of a window that was made but
        never became viewable: whose side the fault is on."""
        run = lambda *args: self.desktop.run(list(args), check=False) or ""
        search = subprocess.run(self._search_command(), env=self.desktop.env,
                                stdin=subprocess.DEVNULL, capture_output=True, text=True,
                                timeout=WAIT_SECONDS)
        lines = [f"the search: exit {search.returncode}, {search.stdout.strip()!r}, "
                 f"{search.stderr.strip()!r}",
                 f"window manager running: "
                 f"{self.desktop.window_manager_running()}",
                 f"managed windows: {run('xprop', '-root', '_NET_CLIENT_LIST').strip()}"]
        for window in run("xdotool", "search", "--pid", str(self.process.pid)).split():
            info = run("xwininfo", "-id", window)
            state = next((line.strip() for line in info.splitlines() if "Map State" in line), "")
            props = run("xprop", "-id", window, "WM_NAME", "WM_STATE", "_NET_WM_STATE")
            lines.append(f"window {window}: {state}; {' '.join(props.split())}")
        for task in sorted(Path(f"/proc/{self.process.pid}/task").glob("*")):
            def read(name):
                try:
                    return (task / name).read_text(errors="replace").strip()
                except OSError:
                    return "?"
            state = (read("stat").rsplit(")", 1)[-1].split() or ["?"])[0]
            syscall = (read("syscall").split() or ["?"])[0]
            lines.append(f"thread {task.name} {read('comm')}: state {state}, "
                         f"waits in {read('wchan')}, system call {syscall}")
        return "\n".join(lines)

    def frame_extents(self):
        """The window manager's frame around the window: left, right, top, bottom."""
        def read():
            out = self.desktop.run(["xprop", "-id", self.window_id, "_NET_FRAME_EXTENTS"],
                                   check=False)
            if not out or "=" not in out:
                return None
            return tuple(int(v) for v in out.split("=", 1)[1].split(","))
        return wait_for(read, "the window's frame")

    def control(self, role, name):
        key = (role, name)
        if key not in self._controls:
            found = find(self.window, role, name)
            if found is None:
                raise AssertionError(f"no {role.value_nick} named {name!r} in the window")
            self._controls[key] = found
        return self._controls[key]

    def described(self, role, description):
        """The control with `role` whose description says what it is for: a caption named by
        what it shows (the sign, the time)."""
        key = (role, None, description)
        if key not in self._controls:
            found = next((d for d in descendants(self.window)
                          if d.get_role() == role and d.get_description() == description), None)
            if found is None:
                raise AssertionError(f"no {role.value_nick} described as {description!r}")
            self._controls[key] = found
        return self._controls[key]

    def field(self, field_name):
        return self.control(Role.TEXT, dict(self.FIELDS)[field_name])

    def button(self, caption):
        return self.control(Role.PUSH_BUTTON, caption)

    def sign(self):
        return self.described(Role.LABEL, "Operatore")

    def clock(self):
        return self.described(Role.PANEL, "Ora")

    def status_strip(self):
        return self.described(Role.STATUS_BAR, "Barra di stato")

    def focused_field(self):
        for field_name, _ in self.FIELDS:
            if has_state(self.field(field_name), State.FOCUSED):
                return field_name
        if has_state(self.control(Role.TEXT, "Istruzioni"), State.FOCUSED):
            return "Memo1"
        return None

    def snapshot(self):
        """What the window shows that a command may change, and where the focus is."""
        sign = self.sign()
        return {
            **{name: text_of(self.field(name)) for name, _ in self.FIELDS},
            "Label5": text_of(sign) if has_state(sign, State.SHOWING) else None,
            "focus": self.focused_field(),
        }

    # Input, all of it as real X events.

    def click_at(self, x, y, repeat=1):
        self.desktop.xdotool("mousemove", str(x), str(y),
                             "click", "--repeat", str(repeat), "--delay", "80", "1")

    def click(self, accessible, repeat=1):
        self.click_at(*center(accessible), repeat=repeat)

    def type(self, text):
        self.desktop.xdotool("type", "--delay", "20", "--", text)

    def key(self, *keys):
        self.desktop.xdotool("key", "--delay", "40", *keys)

    def set_field(self, field_name, text):
        """Clicks into a field, replaces its text by typing, and waits until it shows it."""
        field = self.field(field_name)
        self.click(field)
        wait_for(lambda: has_state(field, State.FOCUSED), f"the focus in {field_name}")
        self.key("ctrl+a", "BackSpace")
        if text:
            self.type(text)
        wait_for(lambda: text_of(field) == text, f"{field_name} to show {text!r}")

    def press(self, caption):
        self.click(self.button(caption))

    def wait_for_field(self, field_name, text):
        wait_for(lambda: text_of(self.field(field_name)) == text,
                 f"{field_name} to show {text!r}")

    def active_window_name(self):
        out = self.desktop.run(["xdotool", "getactivewindow", "getwindowname"], check=False)
        return out.rstrip("\n") if out is not None else None

    def open_box(self):
        """The error box showing now, or None."""
        for child in children(self.accessible):
            if child.get_role() in (Role.DIALOG, Role.ALERT) and has_state(child, State.SHOWING):
                return child
        return None

    def error_box(self):
        """The open error box, waited for."""
        return ErrorBox(self, wait_for(self.open_box, "the error box"))

    def wait_box_closed(self):
        wait_for(lambda: self.open_box() is None, "the error box to close")

    def wait_exit(self, timeout=WAIT_SECONDS):
        return self.process.wait_exit(timeout)


class ErrorBox:
    def __init__(self, app, accessible):
        self.app = app
        self.accessible = accessible

    @property
    def title(self):
        return self.accessible.get_name()

    def texts(self):
        return [d.get_name() for d in descendants(self.accessible) if d.get_role() == Role.LABEL
                and d.get_name()]

    def buttons(self):
        return [d.get_name() for d in descendants(self.accessible)
                if d.get_role() == Role.PUSH_BUTTON]

    def click_ok(self):
        ok = find(self.accessible, Role.PUSH_BUTTON, "OK")
        if ok is None:
            raise AssertionError(f"the error box has no OK button: {self.buttons()}")
        self.app.click(ok)
        self.app.wait_box_closed()


class DesktopTestCase(unittest.TestCase):
    """One private desktop for all the tests of a class, made with the class's
    `desktop_options` (the options of `Desktop`, such as `{"screen": "320x240x8"}`)."""

    desktop_options = {}

    @classmethod
    def setUpClass(cls):
        if BINARY is None:
            raise unittest.SkipTest("run through harness.main() with the binary's path")
        cls.desktop = Desktop(**cls.desktop_options).__enter__()

    @classmethod
    def tearDownClass(cls):
        cls.desktop.close()

    def run(self, result=None):
        failures = len(result.failures) + len(result.errors) if result else 0
        outcome = super().run(result)
        if result and len(result.failures) + len(result.errors) > failures:
            sys.stderr.write(self.desktop.logs())
            self.report_failure()
        return outcome

    def report_failure(self):
        """What a class adds to the desktop's logs when one of its tests fails."""
