# SPDX-FileCopyrightText: 2026 The calcolatrice developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""One large paste into the running calculator, through the real X clipboard, with its memory
read from /proc: before the paste, at its peak, and after "Cancella". Shared by the real-window
test (under address-space limits) and bench/run (the figures)."""

import subprocess
import time

import harness
from harness import Atspi, wait_for

REFUSED = "Testo troppo lungo: non c'è memoria sufficiente per incollarlo."
TOO_LONG = "Testo troppo lungo: un campo contiene al massimo 4096 caratteri."
TYPING_REFUSED = "Non c'è memoria sufficiente per scrivere nel campo."
# The most characters a field holds.
LONGEST = 4_096
# A 10 MB paste is fetched from the clipboard before it is refused; on a loaded machine that
# takes its time.
PASTE_SECONDS = 180
TYPED = "12"


def status_kib(pid, name):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith(name + ":"):
                return int(line.split()[1])
    raise AssertionError(f"no {name} for process {pid}")


def character_count(field):
    return Atspi.Text.get_character_count(field)


def put_on_clipboard(desktop, text):
    """Puts `text` on the X clipboard, owned by an xclip of the desktop's, and waits until it is
    offered; returns the xclip process."""
    clip = desktop.log_dir / f"clipboard-{len(text)}.txt"
    clip.write_text(text, encoding="utf-8")
    owner = desktop.start(f"xclip-{len(text)}", ["xclip", "-quiet", "-selection", "clipboard",
                                                 "-i", str(clip)])

    def owned():
        try:
            return desktop.run(["xclip", "-o", "-selection", "clipboard", "-t", "TARGETS"],
                               timeout=5, check=False)
        except subprocess.TimeoutExpired:
            return None

    wait_for(owned, "the clipboard to be owned")
    return owner


class PasteRound:
    """The figures and the outcome of one paste of `size` characters."""

    def __init__(self, desktop, size, limit_bytes=None):
        self.size = size
        prefix = ["prlimit", f"--as={limit_bytes}"] if limit_bytes else []
        self.app = desktop.start_app(prefix=prefix)
        # Digits, so that the text is also a number too long for 32 bits.
        self._clipboard = put_on_clipboard(desktop, "7" * size)
        self.app.set_field("Edit1", TYPED)
        pid = self.app.process.pid
        self.before_kib = status_kib(pid, "VmRSS")
        started = time.monotonic()
        self.app.key("ctrl+v")
        field = self.app.field("Edit1")
        self.refused_with = None
        self.box_title = None

        def done():
            # First, or the accessibility bus's word that the program is gone hides why.
            if not self.app.process.running():
                raise AssertionError(f"the calculator ended ({self.app.process.popen.returncode})"
                                     f":\n{self.app.process.log()}")
            if character_count(field) == len(TYPED) + size:
                return "pasted"
            return "refused" if self.app.open_box() else None

        self.outcome = wait_for(done, "the paste to end", PASTE_SECONDS)
        self.paste_seconds = time.monotonic() - started
        self.peak_kib = status_kib(pid, "VmHWM")
        if self.outcome == "refused":
            box = self.app.error_box()
            self.box_title = box.title
            self.refused_with = box.texts()
            box.click_ok()
        count = character_count(field)
        self.field_head = Atspi.Text.get_text(field, 0, len(TYPED))
        self.field_tail = Atspi.Text.get_text(field, max(0, count - 3), count)
        self.field_count = count
        self.app.press("Cancella")
        wait_for(lambda: character_count(field) == 0, "Cancella to empty Edit1", PASTE_SECONDS)
        self.after_kib = status_kib(pid, "VmRSS")

    def bytes_per_character(self):
        return (self.peak_kib - self.before_kib) * 1024 / self.size

    def sum_works(self):
        """Whether 2 + 3 still gives 5."""
        self.app.set_field("Edit1", "2")
        self.app.set_field("edit2", "3")
        self.app.press("Addiz")
        self.app.wait_for_field("Edit3", "5")
        return True

    def typing_outcome(self):
        """Types a digit into the emptied Edit1: "typed" when it shows, "refused" when a box says
        there is no memory for it (and is closed)."""
        field = self.app.field("Edit1")
        self.app.click(field)
        self.app.type("2")

        def answered():
            if not self.app.process.running():
                raise AssertionError(f"the calculator ended ({self.app.process.popen.returncode})"
                                     f":\n{self.app.process.log()}")
            if Atspi.Text.get_text(field, 0, -1) == "2":
                return "typed"
            return "refused" if self.app.open_box() else None

        outcome = wait_for(answered, "the digit or a box")
        if outcome == "refused":
            box = self.app.error_box()
            texts = box.texts()
            box.click_ok()
            if texts != [TYPING_REFUSED]:
                raise AssertionError(f"typing was refused with {texts}")
        return outcome

    def end(self):
        self.app.process.stop()
        self._clipboard.stop()


def main():
    """`paste_memory.py BINARY`: one line of figures for the longest paste a field takes and for
    a 1 MB and a 10 MB paste, which it refuses."""
    import sys
    harness.BINARY = sys.argv[1]
    with harness.Desktop() as session:
        for size in (LONGEST - len(TYPED), 1_000_000, 10_000_000):
            paste = PasteRound(session, size)
            try:
                print(f"size={size} outcome={paste.outcome} before_kib={paste.before_kib} "
                      f"peak_kib={paste.peak_kib} after_kib={paste.after_kib} "
                      f"seconds={paste.paste_seconds:.2f}", flush=True)
            finally:
                paste.end()


if __name__ == "__main__":
    main()
