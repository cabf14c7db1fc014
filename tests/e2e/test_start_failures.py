# SPDX-FileCopyrightText: 2026 The calcolatrice developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""Failing to start says why: with no display to use, or too little memory, too few files or
threads to start with, one line on standard error that names the cause and what to do, exit
status 1, and no crash; where it can start, the window is drawn, ticks and closes.

The sweep of limits runs its boundary rows by default; START_SWEEP=full runs every row (address
space 40 to 200 MB in steps of 2, open files 3 to 10, threads 1 to 4) and prints the table."""

import os
import pwd
import resource
import struct
import subprocess
import sys
import tempfile
import time
import unittest

import harness


def run_binary(env):
    """Runs the calculator to its end in an empty folder, where a crash would leave its core
    file; returns the exit status, standard error and the folder's files."""
    def allow_core_files():
        resource.setrlimit(resource.RLIMIT_CORE, (resource.RLIM_INFINITY, resource.RLIM_INFINITY))

    with tempfile.TemporaryDirectory(prefix="calc-start-") as folder:
        home = os.path.join(folder, "home")
        os.mkdir(home)
        base = {"PATH": "/usr/bin:/bin", "HOME": home, "LANG": "C.UTF-8", "LC_ALL": "C",
                "XDG_RUNTIME_DIR": folder}
        result = subprocess.run([harness.BINARY], env={**base, **env}, cwd=folder,
                                stdin=subprocess.DEVNULL, capture_output=True, text=True,
                                timeout=harness.START_SECONDS, preexec_fn=allow_core_files)
        left = [name for name in os.listdir(folder) if name.startswith("core")]
    return result.returncode, result.stderr, left


class StartFailureTest(unittest.TestCase):
    def assert_says_why(self, env, *words):
        status, stderr, left = run_binary(env)
        self.assertEqual(status, 1, stderr)
        self.assertEqual(left, [], "a core file was left")
        lines = stderr.splitlines()
        self.assertEqual(len(lines), 1, stderr)
        self.assertTrue(lines[0].startswith("calcolatrice: "), lines[0])
        for word in words:
            self.assertIn(word, lines[0])

    def test_no_display(self):
        rows = [
            # name, environment, words the line must hold
            ("unset", {}, ("DISPLAY is not set", "DISPLAY=:0")),
            ("nobody there", {"DISPLAY": ":4242"}, ('":4242"', "Start it")),
            ("garbage", {"DISPLAY": "no such thing"}, ('"no such thing"', "Set DISPLAY")),
        ]
        for name, env, words in rows:
            with self.subTest(name):
                self.assert_says_why(env, *words)

    def test_platform_plugin_missing(self):
        self.assert_says_why({"QT_QPA_PLATFORM": "nosuchplatform", "DISPLAY": ":4242"},
                             '"nosuchplatform"', "Unset QT_QPA_PLATFORM", "xcb")


MB = 1 << 20
# Where this machine's boundaries lay when the sweep was written: the dynamic loader's own line
# below 76 MB; from 108 MB the window; open files from 9; threads from 3. Each side of each is
# run every time; a boundary that moves still passes, as long as each row is one outcome or the
# other.
BOUNDARY_MB = (40, 74, 76, 90, 92, 96, 100, 104, 106, 108, 110, 200)
FULL_MB = tuple(range(40, 201, 2))
FILES = (3, 4, 7, 8, 9, 10)
THREADS = (1, 2, 3, 4)
# What the run-time loader says when it cannot map the program's libraries, before any of the
# program runs: its own line and its own exit status.
LOADER = ("error while loading shared libraries", 127)
UNPRIVILEGED = "nobody"
# The limit counts the processes and threads of the real user in its user namespace: in one of
# its own, it counts the calculator's alone, whatever else runs as that user on the machine.
OWN_NAMESPACE = ["unshare", "--user", "--map-current-user"]


def authority_file(path):
    """An X authority file holding one cookie for every display."""
    def counted(data):
        return struct.pack(">H", len(data)) + data
    path.write_bytes(struct.pack(">H", 0xFFFF) + counted(b"") + counted(b"")
                     + counted(b"MIT-MAGIC-COOKIE-1") + counted(os.urandom(16)))
    return path


class Start:
    """The calculator started under a limit, followed until it has shown that it works or
    has ended: `outcome` is "runs" or "ended"."""

    def __init__(self, desktop, prefix=(), env=None, user=None):
        self.desktop = desktop
        desktop.forget_gone_windows()
        self.folder = tempfile.TemporaryDirectory(prefix="calc-limit-")
        folder = self.folder.name
        runtime = os.path.join(folder, "runtime")
        os.mkdir(runtime, 0o700)
        if user:
            os.chmod(folder, 0o777)
            os.chown(runtime, user.pw_uid, user.pw_gid)
        self.env = {**desktop.env, "QT_QPA_PLATFORM": "xcb", "LC_ALL": "C", "TZ": "UTC",
                    "HOME": folder, "XDG_RUNTIME_DIR": runtime, **(env or {})}
        # As on a desktop where no screen reader has run.
        self.env.pop("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", None)
        if user:
            prefix = ["setpriv", f"--reuid={user.pw_uid}", f"--regid={user.pw_gid}",
                      "--clear-groups", *prefix]
        started = time.monotonic()
        self.popen = subprocess.Popen(
            [*prefix, harness.BINARY], env=self.env, cwd=folder, stdin=subprocess.DEVNULL,
            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True,
            start_new_session=True, preexec_fn=lambda: resource.setrlimit(
                resource.RLIMIT_CORE, (resource.RLIM_INFINITY, resource.RLIM_INFINITY)))
        try:
            self.window = harness.wait_for(self._window_or_end, "the window or the end",
                                           harness.START_SECONDS)
            self.seconds = time.monotonic() - started
            self.outcome = "ended" if self.window == "ended" else "runs"
            if self.outcome == "runs":
                try:
                    self.drawn, self.ticking, self.boxed, self.exit_status = self._use()
                except (AssertionError, ValueError, subprocess.SubprocessError):
                    # Its window may show for a moment before a start that leaves too little
                    # room to work ends.
                    if self.popen.poll() is None or self.popen.returncode == 0:
                        raise
                    self.outcome = "ended"
            if self.outcome == "ended":
                self.exit_status = self.popen.returncode
        finally:
            if self.popen.poll() is None:
                os.killpg(self.popen.pid, 9)
                self.popen.wait()
            self.stderr = self.popen.stderr.read()
            self.popen.stderr.close()
            self.cores = [n for n in os.listdir(folder) if n.startswith("core")]
            self.folder.cleanup()
        self.lines = self.stderr.splitlines()

    def _window_or_end(self):
        if self.popen.poll() is not None:
            return "ended"
        return self.desktop.run(["xdotool", "search", "--onlyvisible", "--pid",
                                 str(self.popen.pid), "--name", "CALCOLATRICE"],
                                check=False, env=self.env)

    def _grab(self):
        data = subprocess.run(["import", "-window", self.window.split()[0], "-depth", "8",
                               "ppm:-"], env=self.env, capture_output=True, timeout=30).stdout
        magic, width, height, _, pixels = data.split(maxsplit=4)
        return int(width), int(height), pixels

    def _use(self):
        """Whether the window is drawn, its clock ticks and its error box opens and closes, and
        the exit status after Alt+E."""
        def drawn():
            width, height, pixels = self._grab()
            return len(set(pixels[i:i + 3] for i in range(0, len(pixels), 3))) > 8

        try:
            harness.wait_for(drawn, "the window to be drawn")
            is_drawn = True
        except AssertionError:
            is_drawn = False
        # The status strip, at the bottom, holds the clock and nothing else that changes.
        width, height, first = self._grab()
        strip = lambda pixels: pixels[-width * 3 * (height // 12):]  # noqa: E731
        try:
            harness.wait_for(lambda: strip(self._grab()[2]) != strip(first), "the clock to tick")
            ticking = True
        except AssertionError:
            ticking = False
        window = self.window.split()[0]
        # The window's own work: a sum of empty fields opens the error box, Return closes it.
        boxed = True
        try:
            self.desktop.run(["xdotool", "windowactivate", "--sync", window, "key",
                              "--clearmodifiers", "alt+a"], check=False, env=self.env)
            harness.wait_for(lambda: self._windows() == 2, "the error box")
            # The box has the focus now.
            self.desktop.run(["xdotool", "key", "Return"], check=False, env=self.env)
            harness.wait_for(lambda: self._windows() == 1, "the error box to close")
        except AssertionError:
            boxed = False
        self.desktop.run(["xdotool", "windowactivate", "--sync", window, "key", "--clearmodifiers",
                          "alt+e"], check=False, env=self.env)
        try:
            return is_drawn, ticking, boxed, self.popen.wait(harness.WAIT_SECONDS)
        except subprocess.TimeoutExpired:
            return is_drawn, ticking, boxed, None

    def _windows(self):
        if self.popen.poll() is not None:
            raise AssertionError(f"the calculator ended ({self.popen.returncode})")
        found = self.desktop.run(["xdotool", "search", "--onlyvisible", "--pid",
                                  str(self.popen.pid), "--name", "."], check=False, env=self.env)
        return len(found.split()) if found else 0

    def row(self, name):
        if self.outcome == "runs":
            what = (f"runs: drawn {self.drawn}, ticking {self.ticking}, error box {self.boxed}, "
                    f"Alt+E exits {self.exit_status}")
        else:
            what = f"exit {self.exit_status} after {self.seconds:.1f} s: " + " / ".join(self.lines)
        return f"| {name} | {what}{' CORE' if self.cores else ''} |"


class StartUnderLimitsTest(harness.DesktopTestCase):
    desktop_options = {"window_manager": True, "bus_for_every_user": True}

    def setUp(self):
        self.table = []

    def tearDown(self):
        print("\n" + "\n".join(self.table), file=sys.stderr)

    def assert_runs_or_says(self, name, start, cause, loader=False):
        """The row either works fully or ends with one line naming `cause`, exit status 1."""
        self.table.append(start.row(name))
        self.assertEqual(start.cores, [], "a core file was left")
        if start.outcome == "runs":
            self.assertEqual((start.drawn, start.ticking, start.boxed, start.exit_status),
                             (True, True, True, 0), start.stderr)
            return
        self.assertEqual(len(start.lines), 1, start.stderr)
        if loader and LOADER[0] in start.lines[0]:
            self.assertEqual(start.exit_status, LOADER[1])
            return
        self.assertEqual(start.exit_status, 1, start.stderr)
        self.assertTrue(start.lines[0].startswith("calcolatrice: "), start.lines[0])
        self.assertIn(cause, start.lines[0])

    def test_address_space(self):
        full = os.environ.get("START_SWEEP") == "full"
        for mb in FULL_MB if full else BOUNDARY_MB:
            with self.subTest(mb=mb):
                start = Start(self.desktop, ["prlimit", f"--as={mb * MB}"])
                self.assert_runs_or_says(f"address space {mb} MB", start, "out of memory",
                                         loader=True)

    def test_open_files(self):
        full = os.environ.get("START_SWEEP") == "full"
        for files in range(3, 11) if full else FILES:
            with self.subTest(files=files):
                start = Start(self.desktop, ["prlimit", f"--nofile={files}"])
                self.assert_runs_or_says(f"open files {files}", start, "too many open files",
                                         loader=True)

    def test_threads(self):
        # The limit binds no one as root: the rows run as an unprivileged user, in a user
        # namespace of their own (see OWN_NAMESPACE) where one can be made; in a chroot none
        # can, and the limit counts what that user runs in the namespace the test runs in.
        user = pwd.getpwnam(UNPRIVILEGED)
        def runs(*command):
            return os.access(harness.BINARY, os.X_OK, effective_ids=False) and not subprocess.run(
                ["setpriv", f"--reuid={user.pw_uid}", f"--regid={user.pw_gid}",
                 "--clear-groups", *command, "test", "-x", harness.BINARY]).returncode

        own = OWN_NAMESPACE if runs(*OWN_NAMESPACE) else []
        if not own and not runs():
            self.skipTest(f"{UNPRIVILEGED} cannot run {harness.BINARY}")
        for threads in THREADS:
            with self.subTest(threads=threads):
                start = Start(self.desktop, [*own, "prlimit", f"--nproc={threads}"], user=user)
                self.assert_runs_or_says(f"threads {threads}", start,
                                         "no thread could be created")

    def test_screen_that_does_not_exist(self):
        start = Start(self.desktop, env={"DISPLAY": self.desktop.display + ".9"})
        self.assert_runs_or_says("screen 9", start, "has no screen 9")
        self.assertEqual(start.outcome, "ended")

    def test_x_server_that_refuses(self):
        guarded = self.desktop.add_display(auth=authority_file(self.desktop.root / "server.auth"))
        try:
            wrong = authority_file(self.desktop.root / "wrong.auth")
            start = Start(self.desktop, env={"DISPLAY": guarded, "XAUTHORITY": str(wrong)})
        finally:
            self.desktop.stop_display(guarded)
        self.assert_runs_or_says("refused", start, "refused the connection")
        self.assertEqual(start.outcome, "ended")


class ShallowDisplayTest(harness.DesktopTestCase):
    desktop_options = {"screen": "640x480x8", "window_manager": False}

    def test_eight_bit_display_is_refused_before_painting(self):
        env = {"DISPLAY": self.desktop.display, "QT_QPA_PLATFORM": "xcb"}
        status, stderr, left = run_binary(env)
        self.assertEqual((status, left), (1, []), stderr)
        lines = stderr.splitlines()
        self.assertEqual(len(lines), 1, stderr)
        self.assertIn(f'display "{self.desktop.display}" has 8 bits', lines[0])
        self.assertIn("depth of 16 or 24", lines[0])


if __name__ == "__main__":
    harness.main()
