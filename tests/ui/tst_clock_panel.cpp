// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The clock in the status strip, worked through the real window and its timer: what Panel2
// shows before and after ticks, while an error box is open, after a change of the regional
// settings, over a long run of ticks, and that a tick repaints the clock alone.

#include "controls/panel.h"
#include "support/form_driver.h"

#include <QElapsedTimer>
#include <QScopeGuard>
#include <QStyleHints>
#include <QTest>

#include <memory>

using namespace calc;
using calc::test::FakeSystem;
using calc::test::FormDriver;
using calc::test::Ticks;
using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(calc::TimeLocale)

namespace {

// Regional settings as the C library would give them.
const TimeLocale kTwentyFourHour { "%H:%M:%S", "%I:%M:%S %p", "", "" };
const TimeLocale kTwelveHour { "%l:%M:%S %p", "%l:%M:%S %p", "AM", "PM" };
const TimeLocale kDesignatorFirst { "%p %I.%M.%S", "%p %I.%M.%S", "vorm.", "nachm." };

// The time as each of the settings above shows it, worked out on its own.
enum class Shape { TwentyFourHour, TwelveHour, DesignatorFirst };

QString expectedText(Shape shape, int hour, int minute, int second)
{
    const int twelve = hour % 12 == 0 ? 12 : hour % 12;
    switch (shape) {
    case Shape::TwentyFourHour:
        return QString::asprintf("%02d:%02d:%02d", hour, minute, second);
    case Shape::TwelveHour:
        return QString::asprintf(
            "%d:%02d:%02d %s", twelve, minute, second, hour < 12 ? "AM" : "PM");
    case Shape::DesignatorFirst:
        return QString::asprintf(
            "%s %02d.%02d.%02d", hour < 12 ? "vorm." : "nachm.", twelve, minute, second);
    }
    return {};
}

// Records which widgets receive a paint event.
class PaintRecorder final : public QObject {
public:
    explicit PaintRecorder(QWidget &window)
    {
        window.installEventFilter(this);
        for (QWidget *child : window.findChildren<QWidget *>())
            child->installEventFilter(this);
    }

    QList<QObject *> painted;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            painted << watched;
        return false;
    }
};

} // namespace

class TestClockPanel : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void panelShowsItsCaptionUntilTheFirstTick();
    void tickWhileErrorBoxIsOpenUpdatesPanel();
    void ticksStayOnTheSecondWhileABoxIsOpen();
    void frozenWallClockShowsTheTimeWithoutSpinning();
    void localeChangeTakesEffectAtNextTick_data();
    void localeChangeTakesEffectAtNextTick();
    void tickRepaintsOnlyTheClock();
    void longRunShowsEveryTime_data();
    void longRunShowsEveryTime();

private:
    void tick() { emit m_driver->form->Timer1->tick(); }

    std::unique_ptr<FormDriver> m_driver;
};

void TestClockPanel::initTestCase()
{
    // A blinking caret would repaint the focused field in the middle of the paint checks.
    QApplication::setCursorFlashTime(0);
}

void TestClockPanel::init()
{
    FakeSystem::now = { 13, 5, 9, 0 };
    FakeSystem::locale = kTwentyFourHour;
    FakeSystem::wallClockNs = FakeSystem::halfWayNs;
    FakeSystem::delays.clear();
}

void TestClockPanel::cleanup()
{
    m_driver.reset();
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

void TestClockPanel::panelShowsItsCaptionUntilTheFirstTick()
{
    m_driver = std::make_unique<FormDriver>(Ticks::Fast);
    QVERIFY(m_driver->form);
    Panel *clock = m_driver->form->Panel2;
    QCOMPARE(clock->caption(), QStringLiteral("Panel2"));
    QVERIFY(m_driver->form->Timer1->isActive());

    // The window's own timer, running fast here, brings the time.
    QTRY_COMPARE(clock->caption(), QStringLiteral("13:05:09"));
    FakeSystem::now = { 13, 5, 10, 0 };
    QTRY_COMPARE(clock->caption(), QStringLiteral("13:05:10"));
}

void TestClockPanel::tickWhileErrorBoxIsOpenUpdatesPanel()
{
    m_driver = std::make_unique<FormDriver>(Ticks::Fast);
    QVERIFY(m_driver->isReady());
    TForm1 *form = m_driver->form;
    QTRY_COMPARE(form->Panel2->caption(), QStringLiteral("13:05:09"));

    bool openWhileUpdated = false;
    QString shownWhileOpen;
    m_driver->boxes().onEachBox([&](QMessageBox &box) {
        FakeSystem::now = { 13, 5, 10, 0 };
        const bool updated = QTest::qWaitFor(
            [&] { return form->Panel2->caption() == QStringLiteral("13:05:10"); });
        shownWhileOpen = form->Panel2->caption();
        openWhileUpdated = updated && box.isVisible() && QApplication::activeModalWidget() == &box;
    });
    m_driver->type(form->Edit1, QStringLiteral("5"));
    m_driver->type(form->edit2, QStringLiteral("0"));
    m_driver->click(form->SpeedButton2);

    QCOMPARE(m_driver->boxes().seen().size(), 1);
    QCOMPARE(shownWhileOpen, QStringLiteral("13:05:10"));
    QVERIFY(openWhileUpdated);
    // And it goes on once the box has gone.
    FakeSystem::now = { 13, 5, 11, 0 };
    QTRY_COMPARE(form->Panel2->caption(), QStringLiteral("13:05:11"));
}

void TestClockPanel::ticksStayOnTheSecondWhileABoxIsOpen()
{
    constexpr std::int64_t second = 1'000'000'000;
    constexpr std::int64_t millisecond = 1'000'000;
    const std::int64_t start = FakeSystem::halfWayNs - 500 * millisecond;
    FakeSystem::wallClockNs = start;
    m_driver = std::make_unique<FormDriver>(Ticks::Manual);
    QVERIFY(m_driver->isReady());
    TForm1 *form = m_driver->form;
    const auto dueAt = [&](int seconds, int lateMs, TimeOfDay shown) {
        FakeSystem::wallClockNs = start + seconds * second + lateMs * millisecond;
        FakeSystem::now = shown;
        m_driver->fallDue();
    };

    QStringList shownUnderBox;
    m_driver->boxes().onEachBox([&](QMessageBox &) {
        // The box stays open across two seconds; the second one is delivered late.
        dueAt(1, 1, { 13, 5, 10, 1 });
        shownUnderBox << form->Panel2->caption();
        dueAt(2, 400, { 13, 5, 11, 400 });
        shownUnderBox << form->Panel2->caption();
    });
    m_driver->click(form->SpeedButton1);
    QCOMPARE(m_driver->boxes().seen().size(), 1);
    QCOMPARE(shownUnderBox, (QStringList { u"13:05:10"_s, u"13:05:11"_s }));

    dueAt(3, 1, { 13, 5, 12, 1 });
    QCOMPARE(form->Panel2->caption(), u"13:05:12"_s);
    // Each asked for just past the next second, the late one too.
    QCOMPARE(FakeSystem::delays, (QList<int> { 1001, 1000, 601, 1000 }));
}

void TestClockPanel::frozenWallClockShowsTheTimeWithoutSpinning()
{
    // Stopped in the last microsecond of a second, where each tick would come early.
    FakeSystem::wallClockNs = FakeSystem::halfWayNs + 500'000'000 - 1'000;
    QElapsedTimer started;
    started.start();
    m_driver = std::make_unique<FormDriver>(Ticks::Real);
    QVERIFY(m_driver->form);
    Panel *clock = m_driver->form->Panel2;
    QTRY_COMPARE_WITH_TIMEOUT(clock->caption(), QStringLiteral("13:05:09"), 1000);
    const qint64 shownAfter = started.elapsed();
    // Wake-ups so far: each one asked for the next system timer.
    QVERIFY2(FakeSystem::delays.size() <= 5,
        qPrintable(QStringLiteral("%1 wake-ups in %2 ms")
                       .arg(FakeSystem::delays.size() - 1)
                       .arg(shownAfter)));
}

void TestClockPanel::localeChangeTakesEffectAtNextTick_data()
{
    QTest::addColumn<TimeLocale>("before");
    QTest::addColumn<TimeLocale>("after");
    QTest::addColumn<QString>("shownBefore");
    QTest::addColumn<QString>("shownAfter");

    QTest::newRow("24-hour to 12-hour")
        << kTwentyFourHour << kTwelveHour << QStringLiteral("13:05:09")
        << QStringLiteral("1:05:09 PM");
    QTest::newRow("12-hour to 24-hour")
        << kTwelveHour << kTwentyFourHour << QStringLiteral("1:05:09 PM")
        << QStringLiteral("13:05:09");
    QTest::newRow("to designator first")
        << kTwentyFourHour << kDesignatorFirst << QStringLiteral("13:05:09")
        << QStringLiteral("nachm. 01.05.09");
    QTest::newRow("to nothing given")
        << kTwelveHour << TimeLocale {} << QStringLiteral("1:05:09 PM")
        << QStringLiteral("1:05:09 pm");
}

void TestClockPanel::localeChangeTakesEffectAtNextTick()
{
    QFETCH(TimeLocale, before);
    QFETCH(TimeLocale, after);
    QFETCH(QString, shownBefore);
    QFETCH(QString, shownAfter);

    FakeSystem::locale = before;
    m_driver = std::make_unique<FormDriver>(Ticks::Manual);
    QVERIFY(m_driver->isReady());
    Panel *clock = m_driver->form->Panel2;
    tick();
    QCOMPARE(clock->caption(), shownBefore);

    FakeSystem::locale = after;
    QEvent change(QEvent::LocaleChange);
    QCoreApplication::sendEvent(m_driver->form, &change);
    // Only a tick writes the clock.
    QCOMPARE(clock->caption(), shownBefore);
    tick();
    QCOMPARE(clock->caption(), shownAfter);
}

void TestClockPanel::tickRepaintsOnlyTheClock()
{
    // A steady caret in the focused field, so that only the tick can make anything paint.
    QStyleHints *hints = QGuiApplication::styleHints();
    const int flashTime = hints->cursorFlashTime();
    hints->setCursorFlashTime(0);
    const auto restore = qScopeGuard([&] { hints->setCursorFlashTime(flashTime); });
    m_driver = std::make_unique<FormDriver>(Ticks::Manual);
    QVERIFY(m_driver->isReady());
    TForm1 *form = m_driver->form;
    QVERIFY(QTest::qWaitForWindowExposed(form));
    PaintRecorder recorder(*form);
    QWidget *clockArea = form->Panel2->clientArea();

    for (const int second : { 9, 10 }) {
        // Whatever the window still had to do or to paint, done now.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        form->repaint();
        recorder.painted.clear();

        FakeSystem::now = { 13, 5, second, 0 };
        tick();
        // What a tick makes dirty is painted in one pass; then whatever is still queued runs.
        QTRY_VERIFY(!recorder.painted.isEmpty());
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QCOMPARE(recorder.painted, QList<QObject *> { clockArea });
    }
    QCOMPARE(form->Panel2->caption(), QStringLiteral("13:05:10"));
}

void TestClockPanel::longRunShowsEveryTime_data()
{
    QTest::addColumn<TimeLocale>("locale");
    QTest::addColumn<Shape>("shape");

    QTest::newRow("24-hour") << kTwentyFourHour << Shape::TwentyFourHour;
    QTest::newRow("12-hour") << kTwelveHour << Shape::TwelveHour;
    QTest::newRow("12-hour, designator first") << kDesignatorFirst << Shape::DesignatorFirst;
}

void TestClockPanel::longRunShowsEveryTime()
{
    QFETCH(TimeLocale, locale);
    QFETCH(Shape, shape);

    FakeSystem::locale = locale;
    m_driver = std::make_unique<FormDriver>(Ticks::Manual);
    QVERIFY(m_driver->isReady());
    Panel *clock = m_driver->form->Panel2;

    // One tick a second from 11:00:00 for 100,000 seconds: past noon, midnight and noon again.
    constexpr int kTicks = 100'000;
    constexpr int kStart = 11 * 3600;
    int midnights = 0;
    int noons = 0;
    for (int i = 0; i < kTicks; ++i) {
        const int secondOfDay = (kStart + i) % 86400;
        const int hour = secondOfDay / 3600;
        const int minute = secondOfDay / 60 % 60;
        const int second = secondOfDay % 60;
        FakeSystem::now = { hour, minute, second, (i * 37) % 1000 };
        tick();
        const QString expected = expectedText(shape, hour, minute, second);
        if (clock->caption() != expected) {
            QFAIL(qPrintable(QStringLiteral("tick %1 shows '%2' instead of '%3'")
                                 .arg(i)
                                 .arg(clock->caption(), expected)));
        }
        midnights += secondOfDay == 0;
        noons += secondOfDay == 12 * 3600;
        // Let the repaints happen now and then, as they would between real ticks.
        if (i % 1000 == 0)
            QCoreApplication::processEvents();
    }
    QCOMPARE(midnights, 1);
    QCOMPARE(noons, 2);
}

QTEST_MAIN(TestClockPanel)
#include "tst_clock_panel.moc"
