# SPDX-FileCopyrightText: 2026 The calcolatrice developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""A private desktop for the real-window tests.

`Desktop` starts an X server, a D-Bus session with its accessibility bus and a window manager,
all private to one test process; `Desktop.start_app` runs the built calculator in it. Input
reaches the window only as real X events (xdotool moves the pointer, clicks and types); what the
window shows is read back through AT-SPI, the way a screen reader reads it. Every wait has a
deadline, and closing the desktop ends exactly the processes it started.
"""

import argparse
import ctypes
import os
import select
import signal
import subprocess
import sys
import tempfile
import time
import unittest
import warnings
from pathlib import Path

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

HERE = Path(__file__).resolve().parent
WINDOW_CAPTION = "  CALCOLATRICE"
# The title of the error box: the executable's name, as the program sets no title of its own.
APP_TITLE = "calcolatrice"
SCREEN = "1280x1024x24"
POLL_SECONDS = 0.02
START_SECONDS = 30
WAIT_SECONDS = 10

Role = Atspi.Role
State = Atspi.StateType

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


def pump_events():
    """Delivers pending AT-SPI events to registered listeners."""
    context = GLib.MainContext.default()
    while context.pending():
        context.iteration(False)


def wait_for(predicate, what, timeout=WAIT_SECONDS):
    """Polls `predicate` until it returns a true value, which is returned; fails after `timeout`.

    An accessible object can vanish between two calls (a box closing, a window going away), so
    AT-SPI errors count as "not yet" until the deadline.
    """
    deadline = time.monotonic() + timeout
    last_error = None
    while True:
        pump_events()
        try:
            value = predicate()
            if value:
                return value
        except GLib.Error as error:
            last_error = error
        if time.monotonic() >= deadline:
            detail = f" (last AT-SPI error: {last_error})" if last_error else ""
            raise AssertionError(f"timed out after {timeout} s waiting for {what}{detail}")
        time.sleep(POLL_SECONDS)


def assert_eventually_equal(test, read, expected, what, timeout=WAIT_SECONDS):
    """Waits for `read()` to give `expected`; on time-out, fails showing the last value."""
    try:
        wait_for(lambda: read() == expected, what, timeout)
    except AssertionError:
        test.assertEqual(read(), expected, f"{what}, after {timeout} s")


def _become_subreaper():
    """Makes this process the parent of any orphan of its children, so none is left behind."""
    libc = ctypes.CDLL(None, use_errno=True)
    pr_set_child_subreaper = 36
    libc.prctl(pr_set_child_subreaper, 1, 0, 0, 0)


def _read_line(fd, what, timeout):
    """Reads one line that a starting process writes to the pipe `fd`."""
    deadline = time.monotonic() + timeout
    data = b""
    try:
        while b"\n" not in data:
            left = deadline - time.monotonic()
            if left <= 0:
                raise AssertionError(f"timed out after {timeout} s waiting for {what}")
            ready, _, _ = select.select([fd], [], [], left)
            if ready:
                chunk = os.read(fd, 256)
                if not chunk:
                    raise AssertionError(f"{what}: the process closed its pipe without writing")
                data += chunk
    finally:
        os.close(fd)
    return data.decode().strip()


class Process:
    """A process started in a process group of its own, so that it can be ended with whatever
    it started (the D-Bus daemon's activated services), and nothing else."""

    def __init__(self, name, args, env, log_dir, pass_fds=()):
        self.name = name
        self.log_path = Path(log_dir) / f"{name}.log"
        with open(self.log_path, "wb") as log:
            self.popen = subprocess.Popen(
                args, env=env, stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT,
                pass_fds=pass_fds, start_new_session=True)
        self.pid = self.popen.pid

    def _has_exited(self):
        # Leaves the exit status in place: until it is collected the group id cannot be reused.
        return os.waitid(os.P_PID, self.pid, os.WEXITED | os.WNOHANG | os.WNOWAIT) is not None

    def wait_exit(self, timeout=WAIT_SECONDS):
        """The exit status, once the process has ended by itself."""
        try:
            return self.popen.wait(timeout)
        except subprocess.TimeoutExpired:
            raise AssertionError(f"{self.name} did not exit within {timeout} s") from None

    def stop(self, timeout=5):
        if self.popen.returncode is not None:
            return
        self._signal_group(signal.SIGTERM)
        deadline = time.monotonic() + timeout
        while not self._has_exited() and time.monotonic() < deadline:
            time.sleep(POLL_SECONDS)
        # Whatever is left of the group goes now, while the leader's id still holds the group.
        self._signal_group(signal.SIGKILL)
        self.popen.wait(timeout)

    def _signal_group(self, signum):
        try:
            os.killpg(self.pid, signum)
        except ProcessLookupError:
            pass

    def log(self):
        try:
            return self.log_path.read_text(errors="replace")
        except OSError:
            return ""


class Desktop:
    """X server, D-Bus session with accessibility, window manager; used as a context manager."""

    def __init__(self):
        self._processes = []
        self._tmp = None
        self.apps = []

    def __enter__(self):
        _become_subreaper()
        self._tmp = tempfile.TemporaryDirectory(prefix="calc-e2e-")
        root = Path(self._tmp.name)
        runtime = root / "runtime"
        runtime.mkdir(mode=0o700)
        home = root / "home"
        home.mkdir()
        self.log_dir = root / "logs"
        self.log_dir.mkdir()
        self.env = {
            "PATH": "/usr/bin:/bin",
            "HOME": str(home),
            "XDG_RUNTIME_DIR": str(runtime),
            "XDG_CONFIG_HOME": str(home / ".config"),
            "XDG_CACHE_HOME": str(home / ".cache"),
            "XDG_DATA_HOME": str(home / ".local/share"),
            "LANG": "C.UTF-8",
        }
        try:
            self._start_x()
            self._start_dbus(root)
            self._start_accessibility()
            self._start_window_manager()
        except BaseException:
            self.close()
            raise
        return self

    def __exit__(self, *exc):
        self.close()
        return False

    def _start(self, name, args, pass_fds=()):
        process = Process(name, args, self.env, self.log_dir, pass_fds)
        self._processes.append(process)
        return process

    def _start_x(self):
        read_end, write_end = os.pipe()
        try:
            self._start("xvfb", ["Xvfb", "-displayfd", str(write_end), "-screen", "0", SCREEN,
                                 "-dpi", "96", "-nolisten", "tcp", "-noreset"],
                        pass_fds=(write_end,))
        finally:
            os.close(write_end)
        self.env["DISPLAY"] = ":" + _read_line(read_end, "the X server's display number",
                                               START_SECONDS)

    def _start_dbus(self, root):
        read_end, write_end = os.pipe()
        try:
            self._start("dbus", ["dbus-daemon", "--session", "--nofork", "--nopidfile",
                                 f"--address=unix:path={root}/bus",
                                 f"--print-address={write_end}"],
                        pass_fds=(write_end,))
        finally:
            os.close(write_end)
        self.env["DBUS_SESSION_BUS_ADDRESS"] = _read_line(read_end, "the D-Bus session address",
                                                          START_SECONDS)

    def _start_accessibility(self):
        # Asking for the accessibility bus starts it, as a desktop session would at log-in.
        address = self.run(["dbus-send", "--session", "--print-reply=literal",
                            "--reply-timeout=20000", "--dest=org.a11y.Bus", "/org/a11y/bus",
                            "org.a11y.Bus.GetAddress"], timeout=START_SECONDS).strip()
        if not address:
            raise AssertionError("the accessibility bus gave no address")
        # This process reads the window through the same private buses.
        for name in ("DISPLAY", "DBUS_SESSION_BUS_ADDRESS"):
            os.environ[name] = self.env[name]
        os.environ["AT_SPI_BUS_ADDRESS"] = address
        Atspi.set_timeout(5000, START_SECONDS * 1000)

    def _start_window_manager(self):
        self._start("openbox", ["openbox", "--sm-disable",
                                "--config-file", str(HERE / "openbox-rc.xml")])
        wait_for(lambda: self.run(["wmctrl", "-m"], check=False) is not None,
                 "the window manager", START_SECONDS)

    def run(self, args, timeout=WAIT_SECONDS, check=True):
        """Runs a helper command on this desktop; its output, or None when it failed and
        `check` is off."""
        result = subprocess.run(args, env=self.env, stdin=subprocess.DEVNULL,
                                capture_output=True, text=True, timeout=timeout)
        if result.returncode != 0:
            if check:
                raise AssertionError(f"{args[0]} failed ({result.returncode}): {result.stderr}")
            return None
        return result.stdout

    def xdotool(self, *args):
        self.run(["xdotool", *args])

    def start_app(self, locale=None):
        """Starts the calculator and waits for its window to be shown and readable."""
        env = dict(self.env)
        env.update({
            "QT_QPA_PLATFORM": "xcb",
            "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
            "LC_ALL": locale or LOCALE,
            "TZ": "UTC",
        })
        process = Process(f"calcolatrice-{len(self.apps)}", [BINARY], env, self.log_dir)
        self._processes.append(process)
        app = App(self, process)
        self.apps.append(app)
        app.wait_until_shown()
        return app

    def close(self):
        for process in reversed(self._processes):
            process.stop()
        self._processes.clear()
        self._reap_orphans()
        if self._tmp:
            self._tmp.cleanup()
            self._tmp = None

    def _reap_orphans(self, timeout=5):
        """Ends and collects whatever the stopped groups left behind and came to us."""
        me = str(os.getpid())
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            try:
                pid, _ = os.waitpid(-1, os.WNOHANG)
            except ChildProcessError:
                return
            if pid:
                continue
            for entry in Path("/proc").iterdir():
                if not entry.name.isdigit():
                    continue
                try:
                    stat = (entry / "stat").read_text()
                except OSError:
                    continue
                parent = stat.rsplit(")", 1)[1].split()[1]
                if parent == me:
                    try:
                        os.kill(int(entry.name), signal.SIGKILL)
                    except ProcessLookupError:
                        pass
            time.sleep(POLL_SECONDS)

    def logs(self):
        return "\n".join(f"--- {p.name}\n{p.log()}" for p in self._processes)


def text_of(accessible):
    return Atspi.Text.get_text(accessible, 0, -1)


def has_state(accessible, state):
    return accessible.get_state_set().contains(state)


def center(accessible):
    box = accessible.get_extents(Atspi.CoordType.SCREEN)
    return box.x + box.width // 2, box.y + box.height // 2


def extents(accessible):
    box = accessible.get_extents(Atspi.CoordType.SCREEN)
    return box.x, box.y, box.width, box.height


def action_names(accessible):
    # get_action_name is deprecated in favour of a call this AT-SPI version does not have yet.
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", DeprecationWarning)
        return [Atspi.Action.get_action_name(accessible, i)
                for i in range(Atspi.Action.get_n_actions(accessible))]


def do_action(accessible, name):
    """Invokes an accessible's action by name, as a screen reader does."""
    names = action_names(accessible)
    if name not in names:
        raise AssertionError(f"{accessible.get_name()!r} offers no {name!r} action: {names}")
    if not Atspi.Action.do_action(accessible, names.index(name)):
        raise AssertionError(f"{accessible.get_name()!r} refused its {name!r} action")


def children(accessible):
    return [accessible.get_child_at_index(i) for i in range(accessible.get_child_count())]


def descendants(accessible):
    for child in children(accessible):
        yield child
        yield from descendants(child)


def find(accessible, role, name):
    for candidate in descendants(accessible):
        if candidate.get_role() == role and candidate.get_name() == name:
            return candidate
    return None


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
            desktop = Atspi.get_desktop(0)
            for app in children(desktop):
                if app.get_process_id() == self.process.pid:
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
        self.window_id = wait_for(self._x_window, "the calculator's X window", START_SECONDS)
        wait_for(lambda: has_state(self.field("Edit1"), State.FOCUSED), "the focus in Edit1")

    def _x_window(self):
        out = self.desktop.run(["xdotool", "search", "--onlyvisible", "--pid",
                                str(self.process.pid), "--name", "CALCOLATRICE"], check=False)
        return out.split()[0] if out else None

    def control(self, role, name):
        key = (role, name)
        if key not in self._controls:
            found = find(self.window, role, name)
            if found is None:
                raise AssertionError(f"no {role.value_nick} named {name!r} in the window")
            self._controls[key] = found
        return self._controls[key]

    def field(self, field_name):
        return self.control(Role.TEXT, dict(self.FIELDS)[field_name])

    def button(self, caption):
        return self.control(Role.PUSH_BUTTON, caption)

    def sign(self):
        return self.control(Role.LABEL, "Operatore")

    def clock(self):
        return self.control(Role.PANEL, "Ora")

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

    def error_box(self):
        """The open error box, waited for."""
        def open_box():
            for child in children(self.accessible):
                if child.get_role() in (Role.DIALOG, Role.ALERT) \
                        and has_state(child, State.SHOWING):
                    return child
            return None
        return ErrorBox(self, wait_for(open_box, "the error box"))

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

        def closed():
            return all(not (c.get_role() in (Role.DIALOG, Role.ALERT)
                            and has_state(c, State.SHOWING))
                       for c in children(self.app.accessible))
        wait_for(closed, "the error box to close")


class DesktopTestCase(unittest.TestCase):
    """One private desktop for all the tests of a class."""

    @classmethod
    def setUpClass(cls):
        if BINARY is None:
            raise unittest.SkipTest("run through harness.main() with the binary's path")
        cls.desktop = Desktop().__enter__()

    @classmethod
    def tearDownClass(cls):
        cls.desktop.close()

    def run(self, result=None):
        failures = len(result.failures) + len(result.errors) if result else 0
        outcome = super().run(result)
        if result and len(result.failures) + len(result.errors) > failures:
            sys.stderr.write(self.desktop.logs())
        return outcome
