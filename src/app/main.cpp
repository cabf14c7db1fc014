// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/application.h"
#include "app/qt_texts.h"
#include "app/start_guard.h"
#include "app/start_up.h"
#include "app/window_system.h"

#include <QTimer>

#include <array>
#include <string>

int main(int argc, char *argv[])
{
    // Qt sees the program name only, so no toolkit option on a command line changes us.
    std::string name = argc > 0 && argv[0] ? argv[0] : "calcolatrice";
    int qtArgc = 1;
    std::array<char *, 2> qtArgv { name.data(), nullptr };
    calc::StartGuard start(qtArgv[0]);
    const auto toolkit = calc::startToolkit(qtArgc, qtArgv.data());
    if (const auto problem = calc::displayProblem(*toolkit))
        start.fail(*problem);
    // Before the window is built, so that the toolkit's texts in it are Italian from the start.
    calc::installItalianQtTexts(*toolkit);
    // The start ends in the event loop's first turn, once the window is shown and the turn's
    // other work (the large icons) is done.
    QTimer::singleShot(0, toolkit.get(), [&start] { start.end(); });
    return calc::Application().run();
}
