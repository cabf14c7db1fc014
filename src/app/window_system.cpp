// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/window_system.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibraryInfo>
#include <QPluginLoader>
#include <QStringList>

#include <xcb/xcb.h>

#include <cstdio>
#include <memory>

namespace calc {

namespace {

// Qt draws nothing right on fewer bits a pixel: 8-bit displays crash it.
constexpr int minimumDepth = 15;

// Where Qt looks for its platform plugins, in its order.
QStringList platformPluginFolders()
{
    QStringList folders;
    const QString own = qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH");
    if (!own.isEmpty())
        folders << own;
    for (const QString &path :
        qEnvironmentVariable("QT_PLUGIN_PATH").split(QDir::listSeparator(), Qt::SkipEmptyParts))
        folders << path + QStringLiteral("/platforms");
    folders << QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms");
    return folders;
}

// The names of the installed platform plugins, from their metadata: a plugin's name is not
// its file's ("wayland" is libqwayland-generic.so).
QStringList installedPlatforms()
{
    QStringList names;
    for (const QString &folder : platformPluginFolders()) {
        const QDir dir(folder);
        for (const QString &file : dir.entryList(QDir::Files)) {
            const QJsonObject metaData = QPluginLoader(dir.filePath(file)).metaData();
            for (const auto key : metaData.value(QStringLiteral("MetaData"))
                                      .toObject()
                                      .value(QStringLiteral("Keys"))
                                      .toArray()) {
                const QString name = key.toString().toLower();
                if (!name.isEmpty() && !names.contains(name))
                    names << name;
            }
        }
    }
    return names;
}

struct XcbDisconnect {
    void operator()(xcb_connection_t *connection) const { xcb_disconnect(connection); }
};

std::optional<QString> x11Problem()
{
    const QString display = qEnvironmentVariable("DISPLAY");
    if (display.isEmpty()) {
        return QStringLiteral(
            "cannot open a window: DISPLAY is not set. Start the calculator from a "
            "graphical session, or set DISPLAY to a running X server (such as DISPLAY=:0).");
    }
    int screenNumber = 0;
    const std::unique_ptr<xcb_connection_t, XcbDisconnect> connection(
        xcb_connect(nullptr, &screenNumber));
    switch (xcb_connection_has_error(connection.get())) {
    case 0:
        break;
    case XCB_CONN_CLOSED_PARSE_ERR:
        return QStringLiteral("cannot open a window: DISPLAY=\"%1\" is not a display name "
                              "such as :0. Set DISPLAY to a running X server.")
            .arg(display);
    default:
        return QStringLiteral("cannot open a window: no X server answers at display \"%1\". "
                              "Start it, or set DISPLAY to an X server that is running "
                              "and lets you in.")
            .arg(display);
    }
    xcb_screen_iterator_t screen = xcb_setup_roots_iterator(xcb_get_setup(connection.get()));
    for (int i = 0; i < screenNumber && screen.rem > 0; ++i)
        xcb_screen_next(&screen);
    if (screen.rem > 0 && screen.data->root_depth < minimumDepth) {
        return QStringLiteral("cannot open a window: display \"%1\" has %2 bits a pixel, and "
                              "the calculator needs at least %3. Start the X server with a "
                              "depth of 16 or 24 (such as Xvfb -screen 0 1280x1024x24).")
            .arg(display)
            .arg(screen.data->root_depth)
            .arg(minimumDepth);
    }
    return std::nullopt;
}

} // namespace

std::optional<QString> windowSystemProblem()
{
    const QString forced = qEnvironmentVariable("QT_QPA_PLATFORM");
    if (forced.isEmpty()) {
        // Qt chooses the platform itself; on a Wayland session it may not be X11.
        if (qEnvironmentVariable("XDG_SESSION_TYPE") == u"wayland")
            return std::nullopt;
        return x11Problem();
    }
    // Qt tries each platform of the list in turn and takes the first that starts.
    const QStringList installed = installedPlatforms();
    std::optional<QString> firstProblem;
    for (const QString &entry : forced.split(u';', Qt::SkipEmptyParts)) {
        const QString name = entry.section(u':', 0, 0).toLower();
        std::optional<QString> problem;
        if (!installed.contains(name)) {
            problem = QStringLiteral("cannot open a window: QT_QPA_PLATFORM=\"%1\" asks for "
                                     "the platform \"%2\", which has no Qt plugin here. Unset "
                                     "QT_QPA_PLATFORM, or set it to one of: %3.")
                          .arg(forced, name, installed.join(QStringLiteral(", ")));
        } else if (name == u"xcb") {
            problem = x11Problem();
        }
        if (!problem)
            return std::nullopt;
        if (!firstProblem)
            firstProblem = problem;
    }
    return firstProblem;
}

bool windowSystemReady(const char *programName)
{
    const std::optional<QString> problem = windowSystemProblem();
    if (!problem)
        return true;
    const QString name = QDir(QString::fromLocal8Bit(programName)).dirName();
    std::fprintf(stderr, "%s: %s\n", qPrintable(name), qPrintable(*problem));
    return false;
}

} // namespace calc
