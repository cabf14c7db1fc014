// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "controls/timer.h"

#include "base/exception.h"

#include <QTimerEvent>

#include <algorithm>
#include <time.h>

namespace calc {

namespace {

constexpr std::int64_t nsPerMs = 1'000'000;
// How far past its multiple an aligned tick is armed, so that rounding never brings it early.
constexpr std::int64_t marginNs = 1 * nsPerMs;
// A tick this close before its multiple waits for it instead of showing the time before.
constexpr std::int64_t earlyNs = 10 * nsPerMs;

std::int64_t intoInterval(std::int64_t nowNs, int intervalMs)
{
    const std::int64_t interval = std::int64_t { intervalMs } * nsPerMs;
    const std::int64_t into = nowNs % interval;
    return into < 0 ? into + interval : into; // before the epoch
}

} // namespace

int Timer::systemStarter(QObject &owner, int intervalMs)
{
    // Precise: a coarse timer may be moved by up to 5 % of its interval to share a wake-up,
    // which would put an aligned tick 50 ms off its second. There is only one wake-up either
    // way.
    return owner.startTimer(intervalMs, Qt::PreciseTimer);
}

std::int64_t Timer::systemWallClock()
{
    timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    return std::int64_t { now.tv_sec } * 1'000'000'000 + now.tv_nsec;
}

int Timer::delayToNextTick(std::int64_t nowNs, int intervalMs)
{
    const std::int64_t untilNext
        = std::int64_t { intervalMs } * nsPerMs - intoInterval(nowNs, intervalMs) + marginNs;
    return static_cast<int>((untilNext + nsPerMs - 1) / nsPerMs);
}

bool Timer::isEarly(std::int64_t nowNs, int intervalMs)
{
    const std::int64_t interval = std::int64_t { intervalMs } * nsPerMs;
    return interval - intoInterval(nowNs, intervalMs) <= std::min(earlyNs, interval / 10);
}

Timer::Timer(QObject *parent, Starter starter, WallClock wallClock)
    : QObject(parent)
    , m_starter(starter)
    , m_wallClock(wallClock)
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
    if (event->timerId() != m_id) {
        QObject::timerEvent(event);
        return;
    }
    if (!m_wallClock) {
        emit tick();
        return;
    }
    // Armed before the tick runs, so that a slow handler does not push the next one back.
    // A tick waits for its multiple once; a wall clock that is still short of it after that
    // wait is not moving as the system's timers do (frozen, crawling), and is shown as it is.
    const std::int64_t now = m_wallClock();
    const bool waits = !m_waited && isEarly(now, m_interval);
    m_waited = waits;
    armNext(now);
    if (!waits)
        emit tick();
}

void Timer::update()
{
    stop();
    if (!m_enabled || m_interval <= 0)
        return;
    m_waited = false;
    const int delay = firstDelay();
    m_id = m_starter(*this, delay);
    if (m_id == 0)
        throw OutOfResourcesError("Not enough timers available");
    m_shortWait = isShort(delay);
}

void Timer::stop()
{
    if (m_id != 0) {
        killTimer(m_id);
        m_id = 0;
    }
}

bool Timer::isShort(int delayMs) const
{
    return m_wallClock != nullptr && delayMs < m_interval / 2;
}

int Timer::firstDelay() const
{
    return m_wallClock ? delayToNextTick(m_wallClock(), m_interval) : m_interval;
}

void Timer::armNext(std::int64_t nowNs)
{
    // The new timer is asked for before the running one goes: when the system refuses it, the
    // running one keeps the clock going (late, not stopped) and the next tick asks again.
    // Nothing is raised here, in the middle of the system's own dispatch.
    // A short wait comes only after a long one, so that a wall clock that stands still near
    // its multiple cannot make the timer spin.
    int delay = delayToNextTick(nowNs, m_interval);
    if (m_shortWait && isShort(delay))
        delay = m_interval / 2;
    const int next = m_starter(*this, delay);
    if (next == 0)
        return;
    killTimer(m_id);
    m_id = next;
    m_shortWait = isShort(delay);
}

} // namespace calc
