// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/show_command.h"

#include <QWidget>

namespace calc {

// Maps a numeric show command to a state, then applies that state through the matching QWidget
// show call.
ShowState showStateFor(std::optional<int> showCommand)
{
    constexpr int maximize = 3;
    constexpr int minimizeInactive = 7;
    // An empty optional equals no int, so a missing command fails both tests and ends as Normal,
    // as 5 would.
    if (showCommand == maximize)
        return ShowState::Maximized;
    if (showCommand == minimizeInactive)
        return ShowState::MinimizedInactive;
    return ShowState::Normal;
}

void showMainWindow(QWidget &window, ShowState state)
{
    switch (state) {
    case ShowState::Maximized:
        window.showMaximized();
        break;
    case ShowState::MinimizedInactive:
        // Must precede the show call: Qt consults this attribute while showing the window.
        window.setAttribute(Qt::WA_ShowWithoutActivating);
        window.showMinimized();
        break;
    case ShowState::Normal:
        window.show();
        break;
    }
}

} // namespace calc
