// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/window_system.h"

#include <QGuiApplication>
#include <QScreen>

#include <xcb/xcb.h>

#include <unistd.h>

namespace calc {

QString windowSystemProblem(const QString &qtFatal, bool x11Tried)
{
    // Qt says only that it could not connect; libxcb knows why, and writes a refusing server's
    // reason to standard error, which is a file that can be read back while the program starts.
    const off_t before = lseek(STDERR_FILENO, 0, SEEK_END);
    int screen = 0;
    xcb_connection_t *connection = x11Tried ? xcb_connect(nullptr, &screen) : nullptr;
    const int error = connection ? xcb_connection_has_error(connection) : 0;
    xcb_disconnect(connection);
    QByteArray said(qMax(off_t(0), lseek(STDERR_FILENO, 0, SEEK_END) - before), 0);
    if (before < 0 || pread(STDERR_FILENO, said.data(), said.size(), before) < 0)
        said.clear();
    const QString display = qEnvironmentVariable("DISPLAY");
    const QString reason = QString::fromLocal8Bit(said).remove(QChar(0)).simplified();
    // Qt's message ends with the platforms it has: "Available platform plugins are: ...".
    QString problem = QStringLiteral("Qt started no platform of QT_QPA_PLATFORM=\"%1\" (for "
                                     "Wayland, a compositor must be running and WAYLAND_DISPLAY "
                                     "name it). Unset QT_QPA_PLATFORM, or set it to one of: %2.")
                          .arg(qEnvironmentVariable("QT_QPA_PLATFORM"),
                              qtFatal.section(u':', -1).trimmed().chopped(1));
    if (error == XCB_CONN_CLOSED_PARSE_ERR && display.isEmpty())
        problem = QStringLiteral("DISPLAY is not set. Start the calculator from a graphical "
                                 "session, or set DISPLAY to a running X server (such as "
                                 "DISPLAY=:0).");
    else if (error == XCB_CONN_CLOSED_PARSE_ERR)
        problem = QStringLiteral("DISPLAY=\"%1\" is not a display name such as :0. Set DISPLAY "
                                 "to a running X server.")
                      .arg(display);
    else if (error == XCB_CONN_CLOSED_INVALID_SCREEN)
        problem = QStringLiteral("the X server at display \"%1\" has no screen %2. Set DISPLAY "
                                 "to one of its screens, such as its first, %3.0.")
                      .arg(display, QString::number(screen), display.section(u'.', 0, -2));
    else if (error && !reason.isEmpty())
        problem = QStringLiteral("the X server at display \"%1\" refused the connection (\"%2\"). "
                                 "Start the calculator as the user of that X session, or set "
                                 "XAUTHORITY to the session's authority file.")
                      .arg(display, reason);
    else if (error)
        problem = QStringLiteral("no X server answers at display \"%1\". Start it, or set DISPLAY "
                                 "to an X server that is running and lets you in.")
                      .arg(display);
    return QStringLiteral("cannot open a window: ") + problem;
}

// The toolkit is asked for by the caller's proof that it started; what is read of it is static.
std::optional<QString> displayProblem(const QGuiApplication & /*toolkit*/)
{
    // Qt draws nothing right on fewer than 15 bits a pixel: 8-bit displays crash it.
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (QGuiApplication::platformName() != u"xcb" || screen == nullptr || screen->depth() >= 15)
        return std::nullopt;
    return QStringLiteral("cannot open a window: display \"%1\" has %2 bits a pixel, and the "
                          "calculator needs at least 15. Start the X server with a depth of 16 "
                          "or 24 (such as Xvfb -screen 0 1280x1024x24).")
        .arg(qEnvironmentVariable("DISPLAY"), QString::number(screen->depth()));
}

} // namespace calc
