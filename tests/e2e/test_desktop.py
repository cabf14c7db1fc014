# SPDX-FileCopyrightText: 2026 The calcolatrice developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""The private desktop that the tests, the benchmarks and the scripts share, through its two
commands: scripts/test-desktop gives a command the screen and settings asked for and its exit
status back, and leaves nothing running on this shared machine however the command ends;
scripts/find-control finds a control where it is on the screen."""

import os
import signal
import subprocess
import unittest
from pathlib import Path

import harness

ROOT = Path(__file__).resolve().parent.parent.parent
TEST_DESKTOP = str(ROOT / "scripts" / "test-desktop")
FIND_CONTROL = str(ROOT / "scripts" / "find-control")


def run(args, timeout=60):
    return subprocess.run(args, capture_output=True, text=True, timeout=timeout)


def alive(pid):
    """Whether the process runs (an exited one waiting to be collected does not)."""
    try:
        state = Path(f"/proc/{pid}/stat").read_text().rsplit(")", 1)[1].split()[0]
    except FileNotFoundError:
        return False
    return state != "Z"


def processes_naming(text):
    """The processes whose command line names `text`."""
    found = []
    for entry in Path("/proc").iterdir():
        if entry.name.isdigit():
            try:
                if text.encode() in (entry / "cmdline").read_bytes():
                    found.append(int(entry.name))
            except OSError:
                pass
    return found


class TestDesktopCommandTest(unittest.TestCase):
    def test_command_gets_the_screen_settings_and_environment_asked_for(self):
        result = run([TEST_DESKTOP, "--screen", "320x240x8", "--config-home", "/nonexistent",
                      "--env", "CALC_PROBE=1", "--unset", "LANGUAGE", "--",
                      "sh", "-c", 'xdpyinfo | grep -E "dimensions|depth of root"; '
                                  'echo "$XDG_CONFIG_HOME $CALC_PROBE '
                                  '${QT_LINUX_ACCESSIBILITY_ALWAYS_ON-unset} ${LANGUAGE-unset}";'
                                  'exit 3'])
        self.assertEqual(result.returncode, 3, result.stderr)
        self.assertRegex(result.stdout, r"dimensions:\s+320x240 pixels")
        self.assertRegex(result.stdout, r"depth of root window:\s+8 planes")
        self.assertIn("/nonexistent 1 1 unset", result.stdout)

    def test_leaves_nothing_running_when_the_command_ends_or_is_stopped(self):
        # The command leaves a process behind in its group and one outside it; both go, and so
        # do the servers, whose command lines name the desktop's private folder.
        script = 'sleep 60 & setsid sleep 60 & echo "$XDG_RUNTIME_DIR $!"; read go'
        for name, stop, status in [("ends", False, 0), ("is stopped", True, 143)]:
            with self.subTest(name), subprocess.Popen(
                    [TEST_DESKTOP, "--", "sh", "-c", script], stdin=subprocess.PIPE,
                    stdout=subprocess.PIPE, text=True) as desktop:
                try:
                    runtime, outside = desktop.stdout.readline().split()
                    folder = str(Path(runtime).parent)
                    self.assertTrue(processes_naming(folder))
                    if stop:
                        desktop.send_signal(signal.SIGTERM)
                    else:
                        desktop.stdin.write("\n")
                        desktop.stdin.flush()
                    self.assertEqual(desktop.wait(60), status)
                finally:
                    if desktop.poll() is None:
                        desktop.kill()
                self.assertFalse(alive(int(outside)))
                self.assertEqual(processes_naming(folder), [])
                self.assertFalse(Path(folder).exists())

    def test_find_control_gives_the_centre_of_a_control_by_its_name(self):
        if harness.BINARY is None:
            self.skipTest("run through harness.main() with the binary's path")
        script = f'''
            "{harness.BINARY}" & pid=$!
            "{FIND_CONTROL}" --pid $pid --role push-button Addiz
            "{FIND_CONTROL}" --pid $pid --role frame "{harness.WINDOW_CAPTION}" >/dev/null
            window=$(xdotool search --onlyvisible --pid $pid --name CALCOLATRICE)
            xdotool getwindowgeometry --shell $window
            "{FIND_CONTROL}" --pid $pid --timeout 1 "no such control" && exit 9
            wmctrl -i -c $window
            "{FIND_CONTROL}" --pid $pid --gone --role frame "{harness.WINDOW_CAPTION}"
            wait $pid'''
        result = run([TEST_DESKTOP, "--env", "QT_QPA_PLATFORM=xcb", "--", "sh", "-c", script])
        self.assertEqual(result.returncode, 0, result.stderr)
        lines = result.stdout.split()
        x, y = int(lines[0]), int(lines[1])
        window = dict(line.split("=", 1) for line in lines[2:] if "=" in line)
        left, top = int(window["X"]), int(window["Y"])
        self.assertTrue(left < x < left + int(window["WIDTH"]), result.stdout)
        self.assertTrue(top < y < top + int(window["HEIGHT"]), result.stdout)
        self.assertIn("no such control", result.stderr)


if __name__ == "__main__":
    harness.main()
