// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/window_system.h"

#include <QGuiApplication>
#include <QScreen>

#include <xcb/xcb.h>

#include <unistd.h>

#include <memory>

namespace calc {

namespace {

// Qt draws nothing right on fewer bits a pixel: 8-bit displays crash it.
constexpr int minimumDepth = 15;

std::optional<QString> x11Problem()
{
    const QString display = qEnvironmentVariable("DISPLAY");
    if (display.isEmpty()) {
        return QStringLiteral("DISPLAY is not set. Start the calculator from a graphical "
                              "session, or set DISPLAY to a running X server (such as "
                              "DISPLAY=:0).");
    }
    // A server that refuses the client says why, and libxcb writes that to standard error:
    // while the program starts, that is a file it can read back.
    const off_t before = lseek(STDERR_FILENO, 0, SEEK_END);
    int screen = 0;
    const std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> connection(
        xcb_connect(nullptr, &screen), &xcb_disconnect);
    QByteArray refusal(
        qMax(off_t(0), lseek(STDERR_FILENO, 0, SEEK_END) - qMax(off_t(0), before)), 0);
    if (before < 0 || pread(STDERR_FILENO, refusal.data(), refusal.size(), before) < 0)
        refusal.clear();
    switch (xcb_connection_has_error(connection.get())) {
    case 0:
        return std::nullopt;
    case XCB_CONN_CLOSED_PARSE_ERR:
        return QStringLiteral("DISPLAY=\"%1\" is not a display name such as :0. Set DISPLAY "
                              "to a running X server.")
            .arg(display);
    case XCB_CONN_CLOSED_INVALID_SCREEN:
        return QStringLiteral("the X server at display \"%1\" has no screen %2. Set DISPLAY "
                              "to one of its screens, such as its first, %3.0.")
            .arg(display, QString::number(screen), display.section(u'.', 0, -2));
    }
    if (const QString reason = QString::fromLocal8Bit(refusal).remove(QChar(0)).simplified();
        !reason.isEmpty()) {
        return QStringLiteral("the X server at display \"%1\" refused the connection (\"%2\"). "
                              "Start the calculator as the user of that X session, or set "
                              "XAUTHORITY to the session's authority file.")
            .arg(display, reason);
    }
    return QStringLiteral("no X server answers at display \"%1\". Start it, or set DISPLAY "
                          "to an X server that is running and lets you in.")
        .arg(display);
}

} // namespace

QString windowSystemProblem(const QString &qtFatal, bool x11Tried)
{
    if (const std::optional<QString> problem = x11Tried ? x11Problem() : std::nullopt)
        return QStringLiteral("cannot open a window: ") + *problem;
    // Qt's message ends with the platforms it has: "Available platform plugins are: ...".
    return QStringLiteral("cannot open a window: Qt started no platform of QT_QPA_PLATFORM=\"%1\" "
                          "(for Wayland, a compositor must be running and WAYLAND_DISPLAY name "
                          "it). Unset QT_QPA_PLATFORM, or set it to one of: %2.")
        .arg(qEnvironmentVariable("QT_QPA_PLATFORM"),
            qtFatal.section(u':', -1).trimmed().chopped(1));
}

// The toolkit is asked for by the caller's proof that it started; what is read of it is static.
std::optional<QString> displayProblem(const QGuiApplication & /*toolkit*/)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (QGuiApplication::platformName() != u"xcb" || screen == nullptr
        || screen->depth() >= minimumDepth)
        return std::nullopt;
    return QStringLiteral("cannot open a window: display \"%1\" has %2 bits a pixel, and the "
                          "calculator needs at least %3. Start the X server with a depth of 16 "
                          "or 24 (such as Xvfb -screen 0 1280x1024x24).")
        .arg(qEnvironmentVariable("DISPLAY"))
        .arg(screen->depth())
        .arg(minimumDepth);
}

} // namespace calc
