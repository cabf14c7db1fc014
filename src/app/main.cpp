// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/application.h"
#include "app/qt_texts.h"
#include "app/start_up.h"
#include "app/window_system.h"

int main(int argc, char *argv[])
{
    // Qt sees the program name only, so no toolkit option on a command line changes us.
    int qtArgc = 1;
    char *qtArgv[]
        = { argc > 0 && argv[0] ? argv[0] : const_cast<char *>("calcolatrice"), nullptr };
    calc::WindowSystemCheck windowSystem(qtArgv[0]);
    const auto toolkit = calc::startToolkit(qtArgc, qtArgv);
    if (!windowSystem.started(*toolkit))
        return 1;
    // Before the window is built, so that the toolkit's texts in it are Italian from the start.
    calc::installItalianQtTexts(*toolkit);
    return calc::Application().run();
}
