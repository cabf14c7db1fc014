// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Renders the calculator's window to a PNG file without a display, for the README and for
// machines where the program cannot open a window.

#include "controls/event_guard.h"
#include "ui/tform1.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>

#include <array>
#include <iostream>

namespace {

// Nothing runs a handler while the picture is taken, so nothing can fail.
class NoGuard final : public calc::EventGuard {
protected:
    void HandleException(const calc::Exception &) override { }
};

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::cerr << "usage: " << (argc > 0 ? argv[0] : "calcolatrice-snapshot") << " OUTPUT.png\n";
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    std::array<char *, 2> qtArgv { argv[0], nullptr };
    int qtArgc = 1;
    QApplication qtApplication(qtArgc, qtArgv.data());

    NoGuard guard;
    calc::TForm1 form(guard);
    form.show();
    QApplication::processEvents();
    if (!form.grab().save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::cerr << "could not write " << argv[1] << '\n';
        return 1;
    }
    return 0;
}
