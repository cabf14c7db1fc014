# SPDX-FileCopyrightText: 2026 The calcolatrice developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""A private desktop for the real-window tests, the benchmarks and the scripts.

`Session` is what every desktop session has: private home and runtime folders, a D-Bus session
bus and, on it, the accessibility bus that a screen reader uses. `Desktop` adds an X server
(Xvfb, on a display number it picks itself) and a window manager (openbox, with a fixed set-up).
Nothing is shared with the caller's own session or with anyone else's run on the machine.

Every process is started in a process group of its own, so closing ends exactly those groups
(and whatever their members started), never a process by its name. Every wait has a deadline.
This module needs nothing but the standard library; `accessible.py` reads the windows.
"""

import ctypes
import os
import select
import signal
import subprocess
import tempfile
import time
from pathlib import Path

HERE = Path(__file__).resolve().parent
OPENBOX_CONFIG = HERE / "openbox-rc.xml"
SCREEN = "1280x1024x24"
DPI = 96
POLL_SECONDS = 0.02
START_SECONDS = 30
WAIT_SECONDS = 10

# What a caller's environment may hold that would lead a program to another desktop than ours.
FOREIGN_PREFIXES = ("DISPLAY", "WAYLAND_", "DBUS_SESSION_BUS_", "AT_SPI_", "XAUTHORITY",
                    "XDG_SESSION_", "XDG_CURRENT_DESKTOP", "XDG_RUNTIME_DIR", "SESSION_MANAGER",
                    "DESKTOP_SESSION")

_libc = ctypes.CDLL(None, use_errno=True)
_PR_SET_PDEATHSIG = 1
_PR_SET_CHILD_SUBREAPER = 36


def wait_until(predicate, what, timeout=WAIT_SECONDS, retry_on=()):
    """Polls `predicate` until it returns a true value, which is returned; fails after
    `timeout` seconds. Exceptions of the types in `retry_on` count as "not yet"."""
    deadline = time.monotonic() + timeout
    last_error = None
    while True:
        try:
            value = predicate()
            if value:
                return value
        except retry_on as error:
            last_error = error
        if time.monotonic() >= deadline:
            detail = f" (last error: {last_error})" if last_error else ""
            raise AssertionError(f"timed out after {timeout} s waiting for {what}{detail}")
        time.sleep(POLL_SECONDS)


def _end_with_parent():
    # Runs in the child before exec: should the starting process be killed outright (a test
    # runner's time-out), the child is told to end too instead of lingering.
    _libc.prctl(_PR_SET_PDEATHSIG, signal.SIGTERM, 0, 0, 0)


def _read_line(fd, what, timeout):
    """Reads the one line that a starting process writes to the pipe `fd`, then closes it."""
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
    it started (the D-Bus daemon's activated services), and nothing else.

    Its output goes to NAME.log in `log_dir`, or to ours when `log_dir` is None."""

    def __init__(self, name, args, env, log_dir=None, pass_fds=()):
        self.name = name
        self.log_path = Path(log_dir) / f"{name}.log" if log_dir else None
        log = open(self.log_path, "wb") if self.log_path else None
        try:
            self.popen = subprocess.Popen(
                args, env=env, stdin=subprocess.DEVNULL if log else None, stdout=log,
                stderr=subprocess.STDOUT if log else None, pass_fds=pass_fds,
                start_new_session=True, preexec_fn=_end_with_parent)
        finally:
            if log:
                log.close()
        self.pid = self.popen.pid

    def running(self):
        return self.popen.poll() is None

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
        """Ends the process and its group: politely first, then for good."""
        if self.popen.returncode is not None:
            return
        self.signal_group(signal.SIGTERM)
        deadline = time.monotonic() + timeout
        while not self._has_exited() and time.monotonic() < deadline:
            time.sleep(POLL_SECONDS)
        # Whatever is left of the group goes now, while the leader's id still holds the group.
        self.signal_group(signal.SIGKILL)
        self.popen.wait(timeout)

    def signal_group(self, signum):
        try:
            os.killpg(self.pid, signum)
        except ProcessLookupError:
            pass

    def log(self):
        try:
            return self.log_path.read_text(errors="replace") if self.log_path else ""
        except OSError:
            return ""


class Session:
    """Private folders, a session bus and the accessibility bus; used as a context manager.

    inherit_env  start from the caller's environment (less whatever names another desktop)
                 instead of a bare one with a private home; the scripts want the first, the
                 tests the second
    config_home  the XDG_CONFIG_HOME programs read their settings from (a colour scheme, say);
                 by default an empty private one
    env          further variables for everything started here, applied last; None unsets
    accessibility  start the accessibility bus and have Qt programs always serve it
                 (QT_LINUX_ACCESSIBILITY_ALWAYS_ON), as they do when a screen reader runs
    bus_for_every_user  let programs run as another user (setpriv) on the session bus too,
                 which by default takes only its own user's
    """

    def __init__(self, *, inherit_env=False, config_home=None, env=None, accessibility=True,
                 bus_for_every_user=False):
        self._inherit_env = inherit_env
        self._config_home = config_home
        self._extra_env = dict(env or {})
        self._accessibility = accessibility
        self._bus_for_every_user = bus_for_every_user
        self._processes = []
        self._tmp = None
        self.env = {}
        self.accessibility_bus = None
        self.root = None
        self.log_dir = None

    def __enter__(self):
        try:
            self.open()
        except BaseException:
            self.close()
            raise
        return self

    def __exit__(self, *exc):
        self.close()
        return False

    def open(self):
        # Orphans of our children come to us, so closing can end them too.
        _libc.prctl(_PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0)
        self._tmp = tempfile.TemporaryDirectory(prefix="calc-desktop-")
        self.root = Path(self._tmp.name)
        runtime = self.root / "runtime"
        runtime.mkdir(mode=0o700)
        self.log_dir = self.root / "logs"
        self.log_dir.mkdir()
        if self._inherit_env:
            self.env = {k: v for k, v in os.environ.items() if not k.startswith(FOREIGN_PREFIXES)}
        else:
            home = self.root / "home"
            home.mkdir()
            self.env = {
                "PATH": "/usr/bin:/bin",
                "HOME": str(home),
                "XDG_CONFIG_HOME": str(home / ".config"),
                "XDG_CACHE_HOME": str(home / ".cache"),
                "XDG_DATA_HOME": str(home / ".local/share"),
                "LANG": "C.UTF-8",
            }
        self.env["XDG_RUNTIME_DIR"] = str(runtime)
        if self._config_home is not None:
            self.env["XDG_CONFIG_HOME"] = str(Path(self._config_home).resolve())
        self._apply_extra_env()
        self.start_displays()
        self._start_bus()
        if self._accessibility:
            self._start_accessibility()
            self.env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
        # Given twice: what the caller sets wins over what the buses set.
        self._apply_extra_env()

    def _apply_extra_env(self):
        for name, value in self._extra_env.items():
            if value is None:
                self.env.pop(name, None)
            else:
                self.env[name] = value

    def start_displays(self):
        """Where a desktop starts its display server: before the buses, whose services then
        know it."""

    def start(self, name, args, env=None, pass_fds=(), log=True):
        """Starts a process that closing the session ends; its output goes to the session's
        logs unless `log` is off."""
        process = Process(name, args, self.env if env is None else env,
                          self.log_dir if log else None, pass_fds)
        self._processes.append(process)
        return process

    def forget(self, process):
        """Takes a process that has been stopped off the list that closing ends."""
        self._processes.remove(process)

    def run(self, args, timeout=WAIT_SECONDS, check=True, env=None):
        """Runs a helper command in the session; its output, or None when it failed and
        `check` is off."""
        result = subprocess.run(args, env=self.env if env is None else env,
                                stdin=subprocess.DEVNULL, capture_output=True, text=True,
                                timeout=timeout)
        if result.returncode != 0:
            if check:
                raise AssertionError(f"{args[0]} failed ({result.returncode}): {result.stderr}")
            return None
        return result.stdout

    def _start_bus(self):
        config = ["--session"]
        if self._bus_for_every_user:
            (self.root / "bus.conf").write_text(
                '<busconfig><include>/usr/share/dbus-1/session.conf</include>'
                '<policy context="default"><allow user="*"/></policy></busconfig>')
            config = [f"--config-file={self.root}/bus.conf"]
        read_end, write_end = os.pipe()
        try:
            self.start("dbus", ["dbus-daemon", *config, "--nofork", "--nopidfile",
                                f"--address=unix:path={self.root}/bus",
                                f"--print-address={write_end}"], pass_fds=(write_end,))
        finally:
            os.close(write_end)
        self.env["DBUS_SESSION_BUS_ADDRESS"] = _read_line(read_end, "the D-Bus session address",
                                                          START_SECONDS)

    def _start_accessibility(self):
        # Asking for the accessibility bus starts it, as a desktop session does at log-in.
        address = self.run(["dbus-send", "--session", "--print-reply=literal",
                            "--reply-timeout=20000", "--dest=org.a11y.Bus", "/org/a11y/bus",
                            "org.a11y.Bus.GetAddress"], timeout=START_SECONDS).strip()
        if not address:
            raise AssertionError("the accessibility bus gave no address")
        # Not for the programs' environment: a Qt program told AT_SPI_BUS_ADDRESS never shows
        # up on the bus. Readers find the bus as the programs do, through the session bus.
        self.accessibility_bus = address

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


class Desktop(Session):
    """A `Session` with an X server and, unless told otherwise, a window manager.

    screen          WIDTHxHEIGHTxDEPTH of the X screen, such as 320x240x8
    window_manager  run openbox (a program then gets real frames, title bars and focus)
    and the options of `Session`.
    """

    def __init__(self, *, screen=SCREEN, window_manager=True, **options):
        super().__init__(**options)
        self.screen = screen
        self._window_manager = window_manager
        self._servers = {}
        self._openbox = None
        self.display = None

    def start_displays(self):
        self.display = self.add_display()
        self.env["DISPLAY"] = self.display
        if self._window_manager:
            self._start_window_manager()

    def _start_window_manager(self):
        self._openbox = self.start("openbox", ["openbox", "--sm-disable", "--config-file",
                                               str(OPENBOX_CONFIG)])
        wait_until(lambda: self.run(["wmctrl", "-m"], check=False) is not None,
                   "the window manager", START_SECONDS)
        # openbox names itself as soon as it holds the screen, before the rest of its start, and
        # what reaches it in between is lost: a window mapped then is never managed and stays
        # unmapped. Showing the desktop is answered from its event loop only, so the request is
        # sent until it is; then it is ready, and the desktop is shown as it was.
        for flag, value in (("on", "1"), ("off", "0")):
            def answered():
                self.run(["wmctrl", "-k", flag])
                return self._showing_desktop() == value
            wait_until(answered, f"the window manager to turn showing the desktop {flag}",
                       START_SECONDS)

    def _showing_desktop(self):
        out = self.run(["xprop", "-root", "_NET_SHOWING_DESKTOP"], check=False) or ""
        return out.rsplit("=", 1)[-1].strip() if "=" in out else None

    def window_manager_running(self):
        return self._openbox is not None and self._openbox.running()

    def forget_gone_windows(self):
        """Makes sure the window manager takes on the next window. openbox keeps a client for
        a window that was destroyed while it was taking it on (a program that ends just as
        its window maps), and then ignores a new window that the X server gives the same id;
        with no program running, any window still on its list is such a one, and openbox
        starts afresh."""
        listed = self.run(["xprop", "-root", "_NET_CLIENT_LIST"], check=False) or ""
        if "0x" not in listed:
            return
        self._openbox.stop()
        self.forget(self._openbox)
        self._start_window_manager()

    def add_display(self, screen=None, auth=None):
        """Starts one more X server; returns its display name, ":N". With `auth`, an
        authority file, the server lets in only clients that show one of its cookies."""
        read_end, write_end = os.pipe()
        try:
            # -displayfd: the server picks a free number itself and writes it once it accepts
            # clients, so runs side by side never race for one display. -noreset: it stays as
            # it is when its last client goes.
            server = self.start(f"xvfb-{len(self._servers)}",
                                ["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                                 screen or self.screen, "-dpi", str(DPI), "-nolisten", "tcp",
                                 "-noreset", *(["-auth", str(auth)] if auth else [])],
                                pass_fds=(write_end,))
        finally:
            os.close(write_end)
        try:
            display = ":" + _read_line(read_end, "the X server's display number", START_SECONDS)
        except AssertionError as error:
            raise AssertionError(f"{error}\n{server.log()}") from None
        self._servers[display] = server
        return display

    def set_density(self, dpi, display=None):
        """Gives programs started from now on on `display` (by default the first) a screen of
        `dpi` dots per inch, as a desktop does: the Xft.dpi resource, set with xrdb."""
        resources = self.root / "resources"
        resources.write_text(f"Xft.dpi: {dpi}\n")
        self.run(["xrdb", "-merge", str(resources)], env=self.environment(display))

    def stop_display(self, display):
        """Ends an X server that `add_display` started."""
        server = self._servers.pop(display)
        server.stop()
        self.forget(server)

    def environment(self, display=None):
        """The session's environment, for a program on `display` (by default the first)."""
        env = dict(self.env)
        env["DISPLAY"] = display or self.display
        return env
