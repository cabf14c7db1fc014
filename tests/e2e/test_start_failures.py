# SPDX-FileCopyrightText: 2026 The calcolatrice developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""Failing to start says why: with no display to use, one line on standard error that names
the display (or the platform) and what to do, exit status 1, and no crash."""

import os
import resource
import subprocess
import tempfile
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
