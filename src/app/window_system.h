// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Why the toolkit cannot open the window, said so that a user can act on it: where Qt finds
// no window system it can start it aborts (a core file and no word that a user can act on),
// and on an X display of fewer than 15 bits a pixel it crashes in its first painting.

#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

class QGuiApplication;

namespace calc {

// Why the window cannot be opened, as one line naming the display or the platform and what
// to do; nothing when no reason is found. Reads QT_QPA_PLATFORM and DISPLAY as Qt does and
// connects to the X display; platforms other than X11 are left to Qt.
std::optional<QString> windowSystemProblem();

// Made before the toolkit starts. Should the toolkit fail to start its window system, the
// program ends with exit status 1 and "<program>: <why>" as the only line on standard error;
// the toolkit's other messages meanwhile are held and passed on once it has started.
class WindowSystemCheck final {
public:
    explicit WindowSystemCheck(const char *programName);
    ~WindowSystemCheck();

    // Once the toolkit has started and before any window is painted: whether its display can
    // be drawn on; where it cannot, says why and gives false.
    bool started(const QGuiApplication &toolkit);

private:
    static void holdMessage(
        QtMsgType type, const QMessageLogContext &context, const QString &message);
    void say(const QString &problem) const;
    void release();

    QString m_programName;
    QtMessageHandler m_previousHandler = nullptr;
    QList<QString> m_held;

    Q_DISABLE_COPY_MOVE(WindowSystemCheck)
};

} // namespace calc
