// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Why the window cannot be opened, said so that a user can act on it, where Qt's own words do
// not: which X display is wrong and how, and a display Qt would start on but crash painting.

#include <QString>

#include <optional>

class QGuiApplication;

namespace calc {

// Once Qt has found no platform it could start: one line naming the display or the platform
// and what to do. `qtFatal` is Qt's fatal message, which names the platforms it has;
// `x11Tried` whether its X11 platform was loaded and failed to connect.
QString windowSystemProblem(const QString &qtFatal, bool x11Tried);

// Once Qt has started, before any window is painted: why its display cannot be drawn on.
std::optional<QString> displayProblem(const QGuiApplication &toolkit);

} // namespace calc
