// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The timer: ticks at its interval while enabled, asks its starter for each system timer, and
// raises "Not enough timers available" when the starter refuses.

#include "base/exception.h"
#include "controls/timer.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <optional>

using calc::Timer;

namespace {

// What the starter was asked; the starter is a plain function, as the system's is.
struct StarterLog {
    QList<int> intervals;
    bool refuse = false;
};
StarterLog starterLog;

int loggingStarter(QObject &owner, int intervalMs)
{
    starterLog.intervals << intervalMs;
    return starterLog.refuse ? 0 : Timer::systemStarter(owner, intervalMs);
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
};

void TestTimer::init()
{
    starterLog = {};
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

QTEST_GUILESS_MAIN(TestTimer)
#include "tst_timer.moc"
