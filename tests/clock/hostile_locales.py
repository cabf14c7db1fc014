#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The calcolatrice developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Hostile regional time data, compiled with localedef into a private LOCPATH.

  hostile_locales.py DIR    builds every locale below into DIR and prints their names

Each locale has its own LC_TIME and C.UTF-8's other categories, so that setlocale(LC_ALL)
takes it whole. The "invalid" one declares UTF-8 but holds bytes that are not UTF-8, through a
small charmap of its own. localedef refuses strings of more than a few thousand bytes; those
go through the pure pattern builder in the unit test and the fuzzer instead.
"""

import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

C_LOCALE = Path("/usr/lib/locale/C.utf8")

# name: (t_fmt, t_fmt_ampm, am, pm); \xff and \xfe stand for those raw bytes.
LOCALES = {
    "xx_MANYP.UTF-8": ("%p%p%p %I:%M:%S %p%p%p", "%p%r%p%p", "mattina", "sera"),
    "xx_TRAILING.UTF-8": ("%H.%M.%S%", "%", "", ""),
    "xx_UNKNOWN.UTF-8": ("%Q%H%J.%M%v.%S%9", "%I%&%M %p", "AM", "PM"),
    "xx_EMPTY.UTF-8": ("", "", "", ""),
    "xx_NOHOUR.UTF-8": ("%M:%S", "", "AM", "PM"),
    "xx_INVALID.UTF-8": ("%I\xff%M\xff%S %p", "%I\xfe%M %p", "A\xff", "P\xfe"),
}

OTHER_FIELDS = """abday "Su";"Mo";"Tu";"We";"Th";"Fr";"Sa"
day "Sunday";"Monday";"Tuesday";"Wednesday";"Thursday";"Friday";"Saturday"
abmon "Jan";"Feb";"Mar";"Apr";"May";"Jun";"Jul";"Aug";"Sep";"Oct";"Nov";"Dec"
mon "January";"February";"March";"April";"May";"June";"July";"August";"September";/
"October";"November";"December"
d_t_fmt "%a %d %b %Y %T"
d_fmt "%d/%m/%Y"
"""

# Printable ASCII as itself, and two private-use characters as the bytes 0xFF and 0xFE.
RAW = {"\xff": "<UE0FF>", "\xfe": "<UE0FE>"}


def charmap():
    lines = ["<code_set_name> UTF-8", "<comment_char> #", "<escape_char> /",
             "<mb_cur_min> 1", "<mb_cur_max> 1", "CHARMAP"]
    lines += [f"<U{c:04X}> /x{c:02x}" for c in range(0x00, 0x80)]
    lines += ["<UE0FF> /xff", "<UE0FE> /xfe", "END CHARMAP"]
    return "\n".join(lines) + "\n"


def quoted(text):
    out = []
    for c in text:
        if c in RAW:
            out.append(RAW[c])
        elif c in '"/<> ':
            out.append(f"<U{ord(c):04X}>")
        else:
            out.append(c)
    return '"' + "".join(out) + '"'


def source(t_fmt, t_fmt_ampm, am, pm):
    return ("comment_char #\nescape_char /\nLC_TIME\n" + OTHER_FIELDS
            + f"t_fmt {quoted(t_fmt)}\nt_fmt_ampm {quoted(t_fmt_ampm)}\n"
            + f"am_pm {quoted(am)};{quoted(pm)}\nEND LC_TIME\n")


def build(out_dir):
    """Builds every locale into out_dir; returns their names."""
    out_dir = Path(out_dir)
    out_dir.mkdir(parents=True, exist_ok=True)
    with tempfile.TemporaryDirectory(prefix="calc-locales-") as work:
        work = Path(work)
        (work / "charmap").write_text(charmap(), encoding="latin-1")
        for name, values in LOCALES.items():
            (work / "source").write_text(source(*values), encoding="latin-1")
            target = out_dir / name
            shutil.rmtree(target, ignore_errors=True)
            shutil.copytree(C_LOCALE, target)
            (target / "LC_TIME").unlink()
            compiled = work / "compiled"
            shutil.rmtree(compiled, ignore_errors=True)
            # -c: the other categories are missing on purpose; they come from C.UTF-8.
            subprocess.run(["localedef", "-c", "-f", str(work / "charmap"),
                            "-i", str(work / "source"), str(compiled)],
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            if not (compiled / "LC_TIME").exists():
                raise RuntimeError(f"localedef made no LC_TIME for {name}")
            shutil.copy(compiled / "LC_TIME", target / "LC_TIME")
    return list(LOCALES)


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: hostile_locales.py DIR")
    print("\n".join(build(sys.argv[1])))
