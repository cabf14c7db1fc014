# SPDX-FileCopyrightText: 2026 The calcolatrice developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""A real screen reader on a private desktop: Orca, speaking through a speech server of its own
whose only voice writes each utterance to a file instead of to a sound card.

The speech server (speech-dispatcher) reads nothing but the configuration written here and
listens on a socket in the session's runtime folder; its generic output module runs one
`printf` per utterance. Orca reads its settings from a folder of the session's home (Orca 51: from
GSettings, kept in a file of the session's own). Nothing
of the caller's or of any other user's settings, sockets or sound is touched.
"""

import os
import time
from pathlib import Path

import desktop
from desktop import POLL_SECONDS, START_SECONDS

# How long Orca may take to start and to say its first words; it loads all of its scripts first.
ORCA_START_SECONDS = 60
# How long a key may take to be spoken: Orca speaks within a fraction of a second.
SPEAK_SECONDS = 10
# How long the speech must stay quiet before what was said counts as complete.
QUIET_SECONDS = 1.0

SPEECHD_CONF = """\
CommunicationMethod "unix_socket"
LogLevel 3
DefaultModule "writer"
DefaultLanguage "it"
DefaultRate 0
AudioOutputMethod "alsa"
AudioALSADevice "null"
AddModule "writer" "sd_generic" "writer.conf"
"""

# The command runs in a shell with the text in place of $DATA, its quotes escaped as '\\''.
WRITER_CONF = """\
GenericExecuteSynth "printf '%s\\\\n' \\'$DATA\\' >> {spoken}"
GenericLanguage "it" "it" "utf-8"
GenericLanguage "en" "en" "utf-8"
AddVoice "it" "MALE1" "italiano"
AddVoice "en" "MALE1" "english"
"""

# Orca's settings for the run: speech through speech-dispatcher's default voice, no braille,
# no sounds, no tutorial hints, no echo of the keys pressed, and the desktop keyboard layout
# (flat review on the keypad). A key's echo says nothing of the program, and it interrupts:
# Orca 48 (Debian 13) echoes the "a" of Alt+A, and under load that echo came after the error
# box's title and cut its message off.
ORCA_SETTINGS = """\
{
    "general": {
        "enableSpeech": true,
        "enableBraille": false,
        "enableBrailleMonitor": false,
        "enableTutorialMessages": false,
        "enableKeyEcho": false,
        "enableSound": false,
        "speechServerFactory": "speechdispatcherfactory",
        "speechServerInfo": null,
        "keyboardLayout": 1,
        "orcaModifierKeys": ["Insert", "KP_Insert"],
        "profile": ["Default", "default"],
        "startingProfile": ["Default", "default"],
        "activeProfile": ["Default", "default"]
    },
    "profiles": {
        "default": {
            "profile": ["Default", "default"]
        }
    },
    "keybindings": {},
    "pronunciations": {}
}
"""

# The same settings for Orca 51 (Debian unstable), which reads none of the file above (it has no
# --user-prefs and takes every setting from GSettings, under /org/gnome/orca/PROFILE/): given
# through GLib's keyfile backend, a file of the run's own, in GSettings' text format.
# And flat review that stays where it was moved, as in the older Orcas: Orca 51 runs a key's
# command a moment after the press, and when the key's release has come in by then (under
# load) it takes the review for stale and builds it anew; following the focus, as it does by
# default, the new one starts at the focus and the place reviewed is lost.
ORCA_GSETTINGS = """\
[org/gnome/orca/default/speech]
enable=true
speech-server-factory='speechdispatcherfactory'
speak-tutorial-messages=false

[org/gnome/orca/default/braille]
enabled=false

[org/gnome/orca/default/sound]
enabled=false

[org/gnome/orca/default/typing-echo]
key-echo=false

[org/gnome/orca/default/keybindings]
keyboard-layout='desktop'
desktop-modifier-keys=['Insert', 'KP_Insert']

[org/gnome/orca/default/flat-review]
focus-tracking='off'
"""


class ScreenReader:
    """Orca and its speech server, started in `session`; `spoken()` is what was said so far."""

    def __init__(self, session, locale="it_IT.UTF-8"):
        self.session = session
        root = Path(session.root) / "screen-reader"
        root.mkdir()
        self.spoken_path = root / "spoken.txt"
        self.spoken_path.touch()
        speechd_dir = root / "speech-dispatcher"
        (speechd_dir / "modules").mkdir(parents=True)
        (speechd_dir / "speechd.conf").write_text(SPEECHD_CONF)
        (speechd_dir / "modules" / "writer.conf").write_text(
            WRITER_CONF.format(spoken=self.spoken_path))
        self.socket = root / "speechd.sock"
        (root / "speechd-logs").mkdir()
        orca_dir = root / "orca"
        orca_dir.mkdir()
        (orca_dir / "user-settings.conf").write_text(ORCA_SETTINGS)
        gsettings_dir = root / "config" / "glib-2.0" / "settings"
        gsettings_dir.mkdir(parents=True)
        (gsettings_dir / "keyfile").write_text(ORCA_GSETTINGS)
        self.env = dict(session.env)
        self.env.update({
            "LANG": locale,
            "LC_ALL": locale,
            "LANGUAGE": locale.split(".")[0],
            "SPEECHD_ADDRESS": f"unix_socket:{self.socket}",
            # GSettings in a file of the run's own (which Orca 51's settings are read from):
            # nothing is read from or written to a dconf database.
            "GSETTINGS_BACKEND": "keyfile",
            "XDG_CONFIG_HOME": str(root / "config"),
            "NO_AT_BRIDGE": "1",
            "TMPDIR": str(root),
        })
        self.speechd = session.start("speech-dispatcher", [
            "speech-dispatcher", "--run-single", "--timeout", "0", "--config-dir",
            str(speechd_dir), "--communication-method", "unix_socket", "--socket-path",
            str(self.socket), "--pid-file", str(root / "speechd.pid"), "--log-dir",
            str(root / "speechd-logs")], env=self.env)
        desktop.wait_until(self.socket.exists, "the speech server's socket", START_SECONDS)
        # Orca will not start while the same user runs another Orca anywhere on the machine
        # (another run of the tests): as root, it gets a process namespace of its own, where
        # it sees its own processes only.
        alone = ["unshare", "--pid", "--fork", "--mount-proc", "--kill-child"]
        self.debug_path = root / "orca-debug.out"
        self.orca = session.start("orca", [
            *(alone if os.geteuid() == 0 else []), "orca", "--user-prefs", str(orca_dir),
            "--debug-file", str(self.debug_path)], env=self.env)
        self._read_upto = 0

    def spoken(self):
        """Every utterance so far, one a line."""
        return self.spoken_path.read_text(errors="replace").splitlines()

    def mark(self):
        """Starts a new stretch: `since_mark` gives what is said from now on."""
        self._read_upto = len(self.spoken())

    def since_mark(self):
        return self.spoken()[self._read_upto:]

    def wait_quiet(self, timeout=SPEAK_SECONDS, quiet=QUIET_SECONDS):
        """Waits until nothing new has been said for `quiet` seconds; returns what was said
        since the mark."""
        deadline = time.monotonic() + timeout
        last = len(self.spoken())
        last_change = time.monotonic()
        while time.monotonic() < deadline:
            time.sleep(POLL_SECONDS * 5)
            now = len(self.spoken())
            if now != last:
                last, last_change = now, time.monotonic()
            elif time.monotonic() - last_change >= quiet:
                break
        return self.since_mark()

    def wait_said(self, predicate, what, timeout=SPEAK_SECONDS):
        """Waits until what was said since the mark satisfies `predicate`, then until the speech
        is quiet; returns what was said since the mark."""
        try:
            desktop.wait_until(lambda: predicate(self.since_mark()), what, timeout)
        except AssertionError as error:
            raise AssertionError(f"{error}; said since the mark: {self.since_mark()}") from None
        return self.wait_quiet()

    def cut_by_key_press(self, text, timeout=SPEAK_SECONDS):
        """Whether Orca's own log shows that it sent `text` to the voice and then, before it
        said anything else, interrupted its speech for a key press. Orca writes its log in
        blocks, so the verdict waits (bounded) until the lines after `text` are there."""
        verdict = []

        def read():
            verdict[:] = [_cut_by_key_press(self._debug_lines(), text)]
            return verdict[0] is not None

        try:
            desktop.wait_until(read, f"Orca's log after {text!r}", timeout)
        except AssertionError:
            return False
        return verdict[0]

    def _debug_lines(self):
        try:
            return self.debug_path.read_text(errors="replace").splitlines()
        except OSError:
            return []

    def transcript(self):
        return "\n".join(self.spoken())

    def logs(self):
        return f"--- spoken\n{self.transcript()}\n"

    def stop(self):
        for process in (self.orca, self.speechd):
            process.stop()
            self.session.forget(process)


def without_isolates(text):
    """`text` less the marks that isolate a user's text for bidirectional layout: invisible
    format characters, which the voice gets too but does not speak."""
    return text.replace("\u2068", "").replace("\u2069", "")


def _cut_by_key_press(lines, text):
    """True or False as `lines` of Orca's log show the last sending of `text` to the voice
    followed, before any other, by an interruption within the handling of a key press; None
    while the log does not reach that far."""
    sent = f"SPEECH OUTPUT: '{text}'"
    said = [i for i, line in enumerate(lines) if sent in without_isolates(line)]
    if not said:
        return None
    in_key_press = False
    for line in lines[said[-1] + 1:]:
        if "SPEECH OUTPUT:" in line:
            return False
        if "PROCESS ATSPI_KEY_PRESSED_EVENT" in line:
            in_key_press = True
        elif "Interrupting presentation" in line:
            return in_key_press
    return None


def start(session, locale="it_IT.UTF-8", timeout=ORCA_START_SECONDS):
    """Starts Orca in `session` and waits until it has spoken its first words."""
    reader = ScreenReader(session, locale)
    try:
        reader.wait_said(lambda said: said, "Orca's first words", timeout)
    except AssertionError as error:
        raise AssertionError(f"{error}\n{reader.orca.log()}\n{reader.speechd.log()}") from None
    return reader
