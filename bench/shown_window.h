// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What the in-process benchmarks share: their whole-number options, and the calculator's
// window built by the real application object and shown.

#include "app/application.h"

#include <QApplication>
#include <QtWidgets/qtestsupport_widgets.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace calc::bench {

// The number after `name` on the command line, at least `least`; `fallback` without one.
inline int argument(int argc, char *argv[], const char *name, int fallback, int least)
{
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], name) == 0)
            return std::max(least, std::atoi(argv[i + 1]));
    }
    return fallback;
}

// The toolkit, on the offscreen platform or on the environment's, and the calculator's window
// on it, shown and exposed. The toolkit sees the program's name only.
class ShownWindow {
public:
    enum class Platform { Offscreen, Environment };

    ShownWindow(char *program, Platform platform)
        : m_argv { offscreenIf(platform, program), nullptr }
        , m_toolkit(m_argc, m_argv)
    {
        if (m_application.createMainForm()) {
            TForm1 *form = m_application.mainForm();
            form->show();
            if (QTest::qWaitForWindowExposed(form))
                m_form = form;
        }
    }

    // Null when the window could not be built or shown.
    TForm1 *form() const { return m_form; }

private:
    static char *offscreenIf(Platform platform, char *program)
    {
        if (platform == Platform::Offscreen)
            qputenv("QT_QPA_PLATFORM", "offscreen");
        return program;
    }

    int m_argc = 1;
    char *m_argv[2];
    QApplication m_toolkit;
    Application m_application;
    TForm1 *m_form = nullptr;
};

} // namespace calc::bench
