// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/application.h"
#include "app/font_config_warm_up.h"

#include <QApplication>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>

int main(int argc, char *argv[])
{
    // First, so that loading the font configuration overlaps connecting to the display.
    calc::FontConfigWarmUp fontConfig;
    // Qt sees the program name only, so no toolkit option on a command line changes us.
    char *qtArgv[]
        = { argc > 0 && argv[0] ? argv[0] : const_cast<char *>("calcolatrice"), nullptr };
    int qtArgc = 1;
    // Through shared memory, every repaint first waits for the X server to finish the last
    // one, which woke us twice for each tick of the clock; a tick repaints a few hundred
    // pixels, which go by the socket as cheaply. A choice already in the environment stands.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");
    QApplication qtApplication(qtArgc, qtArgv);
    // Set before any window exists, so the main window and the error boxes all carry it. Read
    // as the PNG it is: left to guess, the reader would load every image plugin to ask it.
    QImageReader icon(QStringLiteral(":/icons/calcolatrice.png"), "png");
    icon.setAutoDetectImageFormat(false);
    QApplication::setWindowIcon(QIcon(QPixmap::fromImage(icon.read())));
    fontConfig.wait();
    return calc::Application().run();
}
