// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Starting the toolkit the way the calculator's window appears soonest and idles cheapest.

#include <QApplication>
#include <QIcon>
#include <QList>

#include <memory>

namespace calc {

// Creates the toolkit's application object from `argc` and `argv`, which must outlive it,
// with the start-up measures that pay, each measured against the same build without it with
// bench/run's rows (named here; the figures are in its output and the README's table):
// - the font configuration loads on a thread of its own, on another processor, while the
//   toolkit connects to the display, where parsing it held up the window's first font: the
//   window maps sooner ("start-up: exec to window mapped");
// - the toolkit's font database is read from the system's fonts on another thread while the
//   window is built, where the window's first text read it on the main thread: the window
//   draws sooner ("start-up: exec to first complete frame");
// - the session bus is connected on another thread while the window is built, where the
//   accessibility bridge waited for it at the first control's text: the window maps and draws
//   sooner ("start-up: exec to window mapped", "start-up: exec to first complete frame");
// - the window icon's sizes are drawn from palette indices built into the program, not
//   decoded from image files, which held back the map and kept the image libraries' pages
//   resident ("start-up: exec to window mapped", "memory: proportional set");
// - the icon's 128 and 256 pixel sizes are given to the windows once the first window has
//   drawn its first frame: sent before the map request, they made the window map later
//   ("start-up: exec to window mapped"), and sent in the event loop's first turn they held
//   back the first frame instead ("start-up: exec to first complete frame");
// - every size is drawn whenever a window needs it and not kept, which held private memory
//   for good ("memory: private dirty (anonymous)");
// - once the first frame is out, the heap that building the window left free is given back
//   to the system (malloc_trim);
// - all threads share one heap: each thread's own heap reserved 64 MiB of address space, which
//   more than doubled the program's and, under ulimit -v, left an error box no memory;
//   start-up time and resident memory show no difference.
// Repaints reach the X server through shared memory, as in any Qt program: sending them by the
// socket instead (QT_XCB_NO_MITSHM, which the environment may still set) saved one wake-up a
// second while the clock runs ("idle: wake-ups per second"), but kept a copy of the whole
// window in private memory ("memory: private dirty (anonymous)") and another in the server.
// Under a limit of fewer than 64 open files they go by the socket after all: the shared image
// takes a descriptor per window.
// It also names the desktop entry, which is the window's app id on Wayland, and scales by
// whole device pixel ratios (useWholePixelRatios).
// Returns once the font configuration is loaded and the icon set for every window.
std::unique_ptr<QApplication> startToolkit(int &argc, char **argv);

// The window icon in the given sizes (sides in pixels, ascending, each one of the program's
// icon sizes), as every window of the program carries it.
QIcon iconOfSizes(QList<int> sizes);

// Makes the toolkit scale windows by whole device pixel ratios only (1 below 192 dpi, 2 up to
// 288): the window's place and size and its fonts are then whole device pixels, as the
// design's scaling rule makes them, and the classic style's one-pixel edges stay sharp. A
// ratio of 1.5 at 144 dpi put the design place (193, 106) at (290, 159) and no logical place
// could reach it. Called before the application object exists; the user's
// QT_SCALE_FACTOR_ROUNDING_POLICY still wins over it.
void useWholePixelRatios();

} // namespace calc
