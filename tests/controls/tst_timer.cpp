// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The timer: ticks at its interval while enabled, asks its starter for each system timer, and
// raises "Not enough timers available" when the starter refuses. Aligned with a wall clock, it
// arms each tick for the clock's next multiple of the interval, and wakes only a few times a
// second however that clock behaves.

#include "base/exception.h"
#include "controls/timer.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>

using calc::Timer;

namespace {

// What the starter was asked; the starter is a plain function, as the system's is.
struct StarterLog {
    QList<int> intervals;
    bool refuse = false;
    int lastId = 0;
};
StarterLog starterLog;

int loggingStarter(QObject &owner, int intervalMs)
{
    starterLog.intervals << intervalMs;
    return starterLog.refuse ? 0 : Timer::systemStarter(owner, intervalMs);
}

// A system timer that never falls due by itself: the test says when it does.
int heldStarter(QObject &owner, int intervalMs)
{
    starterLog.intervals << intervalMs;
    if (starterLog.refuse)
        return 0;
    starterLog.lastId = owner.startTimer(std::numeric_limits<int>::max());
    return starterLog.lastId;
}

constexpr std::int64_t nsPerSecond = 1'000'000'000;
constexpr std::int64_t nsPerMs = 1'000'000;
// 2023-11-14 22:13:20 UTC, a whole second.
constexpr std::int64_t someSecond = 1'700'000'000 * nsPerSecond;
std::int64_t fakeWallClockNs = someSecond;

std::int64_t fakeWallClock()
{
    return fakeWallClockNs;
}

std::int64_t at(int second, int millisecond)
{
    return someSecond + second * nsPerSecond + millisecond * nsPerMs;
}

// The system timer falling due, as the event loop delivers it.
void fallDue(Timer &timer)
{
    QTimerEvent due(starterLog.lastId);
    QCoreApplication::sendEvent(&timer, &due);
}

// A wall clock as a function of the time the system's timers keep, from when the timer starts.
enum class WallClockKind { Steady, FrozenLastMicrosecond, FrozenLate, Crawling, Racing, Jittering };
WallClockKind wallKind = WallClockKind::Steady;
std::int64_t systemNs = 0;

std::int64_t simulatedWallClock()
{
    const std::int64_t started = at(0, 300);
    switch (wallKind) {
    case WallClockKind::Steady:
        return started + systemNs;
    case WallClockKind::FrozenLastMicrosecond:
        return at(1, 0) - 1000;
    case WallClockKind::FrozenLate: // just before the early margin
        return at(0, 989);
    case WallClockKind::Crawling:
        return started + systemNs / 100;
    case WallClockKind::Racing:
        return started + systemNs * 10;
    case WallClockKind::Jittering: // back and forth inside the last 10 ms of a second
        return at(0, 990) + systemNs % (10 * nsPerMs);
    }
    return 0;
}

} // namespace

class TestTimer final : public QObject {
    Q_OBJECT

private slots:
    void init();

    void ticksWhileEnabled();
    void asksStarterForEachInterval();
    void refusalRaisesOutOfResources_data();
    void refusalRaisesOutOfResources();

    void delayReachesJustPastTheNextMultiple_data();
    void delayReachesJustPastTheNextMultiple();
    void alignedTicksFollowTheWallClock_data();
    void alignedTicksFollowTheWallClock();
    void misbehavingWallClockNeverSpins_data();
    void misbehavingWallClockNeverSpins();
    void refusedRearmKeepsTheRunningTimer();
    void ticksDueWhileBusyComeAsOne();
};

void TestTimer::init()
{
    starterLog = {};
    fakeWallClockNs = someSecond;
}

void TestTimer::ticksWhileEnabled()
{
    Timer timer(nullptr);
    QCOMPARE(timer.interval(), 1000);
    QVERIFY(timer.isEnabled());
    QVERIFY(timer.isActive());

    timer.setInterval(10);
    QSignalSpy ticks(&timer, &Timer::tick);
    QTRY_VERIFY(ticks.count() >= 2);

    // Disabled, it stays silent while a reference timer of the same interval ticks thrice.
    timer.setEnabled(false);
    QVERIFY(!timer.isActive());
    ticks.clear();
    QTimer reference;
    QSignalSpy referenceTicks(&reference, &QTimer::timeout);
    reference.start(10);
    QTRY_VERIFY(referenceTicks.count() >= 3);
    QCOMPARE(ticks.count(), 0);

    timer.setEnabled(true);
    QTRY_VERIFY(ticks.count() >= 1);
}

void TestTimer::asksStarterForEachInterval()
{
    Timer timer(nullptr, &loggingStarter);
    timer.setInterval(250);
    timer.setInterval(250); // unchanged: no new system timer
    timer.setEnabled(false);
    timer.setInterval(500); // disabled: none either
    timer.setEnabled(true);
    QCOMPARE(starterLog.intervals, (QList<int> { 1000, 250, 500 }));
    QVERIFY(timer.isActive());

    timer.setInterval(0); // a zero interval never ticks and asks for nothing
    QVERIFY(!timer.isActive());
    QCOMPARE(starterLog.intervals.size(), 3);
}

void TestTimer::refusalRaisesOutOfResources_data()
{
    QTest::addColumn<QString>("when");

    QTest::newRow("created") << QStringLiteral("created");
    QTest::newRow("enabled") << QStringLiteral("enabled");
    QTest::newRow("interval changed") << QStringLiteral("interval changed");
}

void TestTimer::refusalRaisesOutOfResources()
{
    QFETCH(QString, when);

    QString message = QStringLiteral("(nothing raised)");
    QByteArray kind;
    std::optional<Timer> survivor;
    try {
        if (when == u"created") {
            starterLog.refuse = true;
            Timer timer(nullptr, &loggingStarter);
            QFAIL("created without a system timer");
        }
        Timer &timer = survivor.emplace(nullptr, &loggingStarter);
        timer.setEnabled(when != u"enabled");
        starterLog.refuse = true;
        if (when == u"enabled")
            timer.setEnabled(true);
        else
            timer.setInterval(500);
    } catch (const calc::OutOfResourcesError &error) {
        message = QString::fromStdString(error.message());
        kind = QByteArray(error.kindName().data(), qsizetype(error.kindName().size()));
    }
    QCOMPARE(message, QStringLiteral("Not enough timers available"));
    QCOMPARE(kind, QByteArray("OutOfResourcesError"));
    if (survivor)
        QVERIFY(!survivor->isActive());
}

void TestTimer::delayReachesJustPastTheNextMultiple_data()
{
    QTest::addColumn<qint64>("now");
    QTest::addColumn<int>("interval");
    QTest::addColumn<int>("delay");
    QTest::addColumn<bool>("early");

    QTest::newRow("on the second") << qint64(at(0, 0)) << 1000 << 1001 << false;
    QTest::newRow("just after it") << qint64(at(0, 0) + 1) << 1000 << 1001 << false;
    QTest::newRow("half-way") << qint64(at(0, 500)) << 1000 << 501 << false;
    QTest::newRow("rounds up") << qint64(at(0, 300) + 1) << 1000 << 701 << false;
    QTest::newRow("just before the next") << qint64(at(1, 0) - 1) << 1000 << 2 << true;
    QTest::newRow("10 ms before: early") << qint64(at(0, 990)) << 1000 << 11 << true;
    QTest::newRow("11 ms before: shown") << qint64(at(0, 989)) << 1000 << 12 << false;
    QTest::newRow("before the epoch") << qint64(-300 * nsPerMs) << 1000 << 301 << false;
    QTest::newRow("250 ms multiples") << qint64(at(0, 600)) << 250 << 151 << false;
}

void TestTimer::delayReachesJustPastTheNextMultiple()
{
    QFETCH(qint64, now);
    QFETCH(int, interval);
    QFETCH(int, delay);
    QFETCH(bool, early);
    QCOMPARE(Timer::delayToNextTick(now, interval), delay);
    QCOMPARE(Timer::isEarly(now, interval), early);
}

void TestTimer::alignedTicksFollowTheWallClock_data()
{
    QTest::addColumn<qint64>("started");
    // When the system timer falls due, on the wall clock, one after the other.
    QTest::addColumn<QList<qint64>>("due");
    // For each: whether it ticked, and the delay asked for next.
    QTest::addColumn<QList<bool>>("ticked");
    QTest::addColumn<QList<int>>("delays");

    QTest::newRow("on time") << qint64(at(0, 300)) << QList<qint64> { at(1, 1), at(2, 1) }
                             << QList<bool> { true, true } << QList<int> { 701, 1000, 1000 };
    // The next tick shows the new time; the one after is on the second again.
    QTest::newRow("clock stepped forward")
        << qint64(at(0, 0)) << QList<qint64> { at(5, 401), at(6, 1) } << QList<bool> { true, true }
        << QList<int> { 1001, 600, 1000 };
    QTest::newRow("clock stepped back")
        << qint64(at(9, 0)) << QList<qint64> { at(3, 251), at(4, 1) } << QList<bool> { true, true }
        << QList<int> { 1001, 750, 1000 };
    // A handler held the thread past two seconds: one tick, then on the second again.
    QTest::newRow("late after a busy handler")
        << qint64(at(0, 0)) << QList<qint64> { at(3, 750), at(4, 1) } << QList<bool> { true, true }
        << QList<int> { 1001, 251, 1000 };
    // Due a few milliseconds before the second (the clock was slewed): it waits for it.
    QTest::newRow("early") << qint64(at(0, 0)) << QList<qint64> { at(0, 995), at(1, 1) }
                           << QList<bool> { false, true } << QList<int> { 1001, 6, 1000 };
    // Still early after waiting (the wall clock stands or crawls): shown, and the next short
    // wait is held to half a second.
    QTest::newRow("early twice") << qint64(at(0, 0)) << QList<qint64> { at(0, 995), at(0, 995) }
                                 << QList<bool> { false, true } << QList<int> { 1001, 6, 500 };
}

void TestTimer::alignedTicksFollowTheWallClock()
{
    QFETCH(qint64, started);
    QFETCH(QList<qint64>, due);
    QFETCH(QList<bool>, ticked);
    QFETCH(QList<int>, delays);

    fakeWallClockNs = started;
    Timer timer(nullptr, &heldStarter, &fakeWallClock);
    QSignalSpy ticks(&timer, &Timer::tick);
    QList<bool> tickedSeen;
    for (const qint64 when : due) {
        fakeWallClockNs = when;
        const qsizetype before = ticks.count();
        fallDue(timer);
        tickedSeen << (ticks.count() == before + 1);
        QVERIFY(timer.isActive());
    }
    QCOMPARE(tickedSeen, ticked);
    QCOMPARE(starterLog.intervals, delays);
}

void TestTimer::misbehavingWallClockNeverSpins_data()
{
    QTest::addColumn<WallClockKind>("kind");
    QTest::addColumn<int>("mostWakeUps"); // in any second of the system's time

    QTest::newRow("steady: once a second") << WallClockKind::Steady << 1;
    QTest::newRow("frozen in the last microsecond") << WallClockKind::FrozenLastMicrosecond << 5;
    QTest::newRow("frozen 11 ms before the second") << WallClockKind::FrozenLate << 5;
    QTest::newRow("crawling at a hundredth") << WallClockKind::Crawling << 5;
    QTest::newRow("racing at ten times") << WallClockKind::Racing << 5;
    QTest::newRow("jittering before the second") << WallClockKind::Jittering << 5;
}

void TestTimer::misbehavingWallClockNeverSpins()
{
    QFETCH(WallClockKind, kind);
    QFETCH(int, mostWakeUps);

    // The system's time moves by exactly what the timer asked for, and nothing else happens.
    wallKind = kind;
    systemNs = 0;
    Timer timer(nullptr, &heldStarter, &simulatedWallClock);
    QSignalSpy ticks(&timer, &Timer::tick);
    constexpr std::int64_t runNs = 30 * nsPerSecond;
    QList<std::int64_t> wakeUps;
    std::optional<std::int64_t> firstTick;
    while (systemNs < runNs) {
        systemNs += std::int64_t { starterLog.intervals.last() } * nsPerMs;
        wakeUps << systemNs;
        fallDue(timer);
        if (!firstTick && !ticks.isEmpty())
            firstTick = systemNs;
    }

    // The time is shown within a second of the start, whatever the clock says.
    QVERIFY(firstTick);
    QVERIFY2(*firstTick <= nsPerSecond, qPrintable(QString::number(*firstTick / nsPerMs)));
    int most = 0;
    for (auto from = wakeUps.cbegin(); from != wakeUps.cend(); ++from) {
        const auto until = std::lower_bound(from, wakeUps.cend(), *from + nsPerSecond);
        most = std::max(most, int(until - from));
    }
    QVERIFY2(most <= mostWakeUps, qPrintable(QStringLiteral("%1 wake-ups in a second").arg(most)));
}

void TestTimer::refusedRearmKeepsTheRunningTimer()
{
    fakeWallClockNs = at(0, 0);
    Timer timer(nullptr, &heldStarter, &fakeWallClock);
    const int running = starterLog.lastId;
    QSignalSpy ticks(&timer, &Timer::tick);

    // Nothing is raised in the middle of the system's dispatch: the tick comes, and the
    // timer already running stays, so that the clock goes on.
    starterLog.refuse = true;
    fakeWallClockNs = at(1, 1);
    fallDue(timer);
    QCOMPARE(ticks.count(), 1);
    QVERIFY(timer.isActive());
    QCOMPARE(starterLog.lastId, running);

    // The next tick asks again, and is aligned once granted.
    starterLog.refuse = false;
    fakeWallClockNs = at(2, 1);
    fallDue(timer);
    QCOMPARE(ticks.count(), 2);
    QCOMPARE(starterLog.intervals, (QList<int> { 1001, 1000, 1000 }));
    QVERIFY(starterLog.lastId != running);
}

void TestTimer::ticksDueWhileBusyComeAsOne()
{
    // Real system timers, the wall clock held mid-interval so that no tick is early.
    fakeWallClockNs = at(0, 5);
    Timer timer(nullptr, &Timer::systemStarter, &fakeWallClock);
    timer.setInterval(10);
    QSignalSpy ticks(&timer, &Timer::tick);
    QTRY_VERIFY(ticks.count() >= 1);

    // The thread is held for several intervals; then one pass of the loop brings one tick.
    ticks.clear();
    QElapsedTimer busy;
    busy.start();
    while (busy.elapsed() < 60) { }
    QCoreApplication::processEvents();
    QCOMPARE(ticks.count(), 1);
}

QTEST_GUILESS_MAIN(TestTimer)
#include "tst_timer.moc"
