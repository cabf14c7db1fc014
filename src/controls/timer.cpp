// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "controls/timer.h"

#include "base/exception.h"

#include <QTimerEvent>

namespace calc {

int Timer::systemStarter(QObject &owner, int intervalMs)
{
    // A coarse timer lets the system bundle wake-ups; a clock of whole seconds loses nothing.
    return owner.startTimer(intervalMs, Qt::CoarseTimer);
}

Timer::Timer(QObject *parent, Starter starter)
    : QObject(parent)
    , m_starter(starter)
{
    update();
}

Timer::~Timer()
{
    stop();
}

void Timer::setInterval(int intervalMs)
{
    if (intervalMs == m_interval)
        return;
    m_interval = intervalMs;
    update();
}

void Timer::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    update();
}

void Timer::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == m_id)
        emit tick();
    else
        QObject::timerEvent(event);
}

void Timer::update()
{
    stop();
    if (!m_enabled || m_interval <= 0)
        return;
    m_id = m_starter(*this, m_interval);
    if (m_id == 0)
        throw OutOfResourcesError("Not enough timers available");
}

void Timer::stop()
{
    if (m_id != 0) {
        killTimer(m_id);
        m_id = 0;
    }
}

} // namespace calc
