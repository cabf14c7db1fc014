// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// An invisible timer that raises `tick` at a fixed interval while it is enabled. It asks the
// window system for its timer through a starter, so that a refusal can be met and tested:
// a refused timer raises "Not enough timers available".

#include <QObject>

namespace calc {

class Timer final : public QObject {
    Q_OBJECT

public:
    // Returns the id of a timer started on `owner`, or 0 when the system refuses one.
    using Starter = int (*)(QObject &owner, int intervalMs);
    static int systemStarter(QObject &owner, int intervalMs);

    explicit Timer(QObject *parent, Starter starter = &Timer::systemStarter);
    ~Timer() override;

    void setInterval(int intervalMs);
    int interval() const { return m_interval; }
    void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }
    bool isActive() const { return m_id != 0; }

signals:
    void tick();

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    void update();
    void stop();

    Starter m_starter;
    int m_interval = 1000;
    bool m_enabled = true;
    int m_id = 0;

    Q_DISABLE_COPY_MOVE(Timer)
};

} // namespace calc
