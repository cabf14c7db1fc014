// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/window_system.h"

#include <QDir>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibraryInfo>
#include <QPluginLoader>
#include <QScreen>
#include <QStringList>

#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace calc {

namespace {

// Qt draws nothing right on fewer bits a pixel: 8-bit displays crash it.
constexpr int minimumDepth = 15;

// Set while the toolkit starts: where its messages go until it has.
WindowSystemCheck *starting = nullptr;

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
    const std::unique_ptr<xcb_connection_t, XcbDisconnect> connection(
        xcb_connect(nullptr, nullptr));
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

static std::optional<QString> depthProblem(int depth)
{
    if (depth >= minimumDepth)
        return std::nullopt;
    return QStringLiteral("cannot open a window: display \"%1\" has %2 bits a pixel, and the "
                          "calculator needs at least %3. Start the X server with a depth of 16 "
                          "or 24 (such as Xvfb -screen 0 1280x1024x24).")
        .arg(qEnvironmentVariable("DISPLAY"))
        .arg(depth)
        .arg(minimumDepth);
}

WindowSystemCheck::WindowSystemCheck(const char *programName)
    : m_programName(QDir(QString::fromLocal8Bit(programName)).dirName())
{
    starting = this;
    m_previousHandler = qInstallMessageHandler(&WindowSystemCheck::holdMessage);
}

WindowSystemCheck::~WindowSystemCheck()
{
    release();
}

bool WindowSystemCheck::started(const QGuiApplication &toolkit)
{
    const QScreen *screen = toolkit.primaryScreen();
    const std::optional<QString> problem
        = toolkit.platformName() == u"xcb" && screen ? depthProblem(screen->depth()) : std::nullopt;
    if (problem) {
        m_held.clear();
        say(*problem);
    }
    release();
    return !problem;
}

void WindowSystemCheck::holdMessage(
    QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type != QtFatalMsg) {
        starting->m_held << qFormatLogMessage(type, context, message);
        return;
    }
    // The toolkit found no platform it could start and would abort now. The diagnosis costs a
    // connection and a look at every platform plugin, so it is made only here, on failure.
    starting->say(windowSystemProblem().value_or(
        QStringLiteral("cannot open a window: the platform \"%1\" did not start (for "
                       "Wayland, a compositor must be running and WAYLAND_DISPLAY name it). "
                       "Unset QT_QPA_PLATFORM, or set it to a platform that works here.")
            .arg(qEnvironmentVariable("QT_QPA_PLATFORM"))));
    std::_Exit(1);
}

void WindowSystemCheck::say(const QString &problem) const
{
    std::fprintf(stderr, "%s: %s\n", qPrintable(m_programName), qPrintable(problem));
    std::fflush(stderr);
}

void WindowSystemCheck::release()
{
    if (starting != this)
        return;
    qInstallMessageHandler(m_previousHandler);
    starting = nullptr;
    for (const QString &message : std::as_const(m_held))
        std::fprintf(stderr, "%s\n", qPrintable(message));
    m_held.clear();
}

} // namespace calc
