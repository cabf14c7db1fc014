// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// An invisible timer that raises `tick` at a fixed interval while it is enabled. It asks the
// window system for its timer through a starter, so that a refusal can be met and tested:
// a refused timer raises "Not enough timers available".
//
// Given a wall clock, it ticks on the wall clock's multiples of its interval (a clock of
// seconds turns with the second) rather than an interval after the previous tick: each tick
// arms the next one anew from the wall clock, so a step of the clock is followed at once.
// Ticks that fall due while the thread is busy come as one, never as a catch-up burst.
// However the wall clock behaves (frozen, crawling, racing, jumping), it wakes at most twice in
// any half interval: a wait shorter than half an interval never follows another.

#include <QObject>

#include <cstdint>

namespace calc {

class Timer final : public QObject {
    Q_OBJECT

public:
    // Returns the id of a timer started on `owner`, or 0 when the system refuses one.
    using Starter = int (*)(QObject &owner, int intervalMs);
    static int systemStarter(QObject &owner, int intervalMs);

    // The wall clock: nanoseconds since the epoch, as CLOCK_REALTIME gives them.
    using WallClock = std::int64_t (*)();
    static std::int64_t systemWallClock();

    explicit Timer(
        QObject *parent, Starter starter = &Timer::systemStarter, WallClock wallClock = nullptr);
    ~Timer() override;

    void setInterval(int intervalMs);
    int interval() const { return m_interval; }
    void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }
    bool isActive() const { return m_id != 0; }

    // What an aligned timer asks its starter for at `nowNs`: the milliseconds until just past
    // the next multiple of the interval.
    static int delayToNextTick(std::int64_t nowNs, int intervalMs);
    // Whether a tick at `nowNs` came before its multiple, too close to it to be shown: the
    // system rounds to milliseconds, and the wall clock may run slightly slower than the
    // clock the system's timers keep.
    static bool isEarly(std::int64_t nowNs, int intervalMs);

signals:
    void tick();

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    void update();
    void stop();
    bool isShort(int delayMs) const;
    int firstDelay() const;
    void armNext(std::int64_t nowNs);

    Starter m_starter;
    WallClock m_wallClock;
    int m_interval = 1000;
    bool m_enabled = true;
    int m_id = 0;
    bool m_shortWait = false; // the running system timer waits less than half an interval
    bool m_waited = false; // the latest wake-up came early and waited for its multiple

    Q_DISABLE_COPY_MOVE(Timer)
};

} // namespace calc
