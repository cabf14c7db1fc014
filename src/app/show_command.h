// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// How the main window first appears, from the show command its launcher passed: 3 opens it
// maximised, 7 minimised without taking the focus, anything else (and no command at all,
// which is what desktop launchers here pass) normally at its design place and size.

#include <optional>

class QWidget;

namespace calc {

enum class ShowState { Normal, Maximized, MinimizedInactive };

ShowState showStateFor(std::optional<int> showCommand);
void showMainWindow(QWidget &window, ShowState state);

} // namespace calc
