// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Starting the toolkit the way the calculator's window appears soonest and idles cheapest.

#include <QApplication>

#include <memory>

namespace calc {

// Creates the toolkit's application object from `argc` and `argv`, which must outlive it,
// with the start-up measures that bench/run shows to pay:
// - the font configuration loads on a thread of its own while the toolkit connects to the
//   display: parsing it was a third of the work before the window appeared, and start-up
//   went from about 1.15 to about 1.08 times that of a bare Qt window;
// - repaints go to the X server by its socket, not shared memory, unless the environment
//   already chooses: with shared memory each repaint first waited for the server to finish
//   the last one, and idling took three wake-ups a second instead of one;
// - the window icon's sizes are each read as the PNG they are: left to guess, the image
//   reader loaded every image plugin (and libjpeg) at each start only to ask it about the file.
// It also names the desktop entry, which is the window's app id on Wayland.
// Returns once the font configuration is loaded and the icon set for every window.
std::unique_ptr<QApplication> startToolkit(int &argc, char **argv);

} // namespace calc
