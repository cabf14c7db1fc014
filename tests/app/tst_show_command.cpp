// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The launcher's show command: 3 opens the window maximised, 7 minimised without taking the
// focus, anything else (or none) normally at its own place and size.

#include "app/show_command.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <memory>
#include <optional>

using calc::ShowState;

Q_DECLARE_METATYPE(std::optional<int>)
Q_DECLARE_METATYPE(ShowState)

class TestShowCommand final : public QObject {
    Q_OBJECT

private slots:
    void cleanup();

    void stateForCommand_data();
    void stateForCommand();
    void showsWindowInState_data();
    void showsWindowInState();
};

void TestShowCommand::cleanup()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY2(QApplication::topLevelWidgets().isEmpty(), "a top-level window leaked");
}

void TestShowCommand::stateForCommand_data()
{
    QTest::addColumn<std::optional<int>>("command");
    QTest::addColumn<ShowState>("state");

    QTest::newRow("none") << std::optional<int>() << ShowState::Normal;
    QTest::newRow("0 hide") << std::optional<int>(0) << ShowState::Normal;
    QTest::newRow("1 normal") << std::optional<int>(1) << ShowState::Normal;
    QTest::newRow("2 minimised") << std::optional<int>(2) << ShowState::Normal;
    QTest::newRow("3 maximised") << std::optional<int>(3) << ShowState::Maximized;
    QTest::newRow("6 minimise") << std::optional<int>(6) << ShowState::Normal;
    QTest::newRow("7 minimised, not activated")
        << std::optional<int>(7) << ShowState::MinimizedInactive;
    QTest::newRow("10 default") << std::optional<int>(10) << ShowState::Normal;
    QTest::newRow("negative") << std::optional<int>(-3) << ShowState::Normal;
}

void TestShowCommand::stateForCommand()
{
    QFETCH(std::optional<int>, command);
    QFETCH(ShowState, state);

    QCOMPARE(calc::showStateFor(command), state);
}

void TestShowCommand::showsWindowInState_data()
{
    QTest::addColumn<ShowState>("state");
    QTest::addColumn<Qt::WindowState>("windowState");
    QTest::addColumn<bool>("activates");

    QTest::newRow("normal") << ShowState::Normal << Qt::WindowNoState << true;
    QTest::newRow("maximised") << ShowState::Maximized << Qt::WindowMaximized << true;
    QTest::newRow("minimised, not activated")
        << ShowState::MinimizedInactive << Qt::WindowMinimized << false;
}

void TestShowCommand::showsWindowInState()
{
    QFETCH(ShowState, state);
    QFETCH(Qt::WindowState, windowState);
    QFETCH(bool, activates);

    QWidget window;
    const QRect design(193, 106, 441, 286);
    window.setGeometry(design);
    calc::showMainWindow(window, state);
    QVERIFY(window.isVisible());
    QCOMPARE(window.windowState(), Qt::WindowStates(windowState));
    // Qt asks the window system not to activate a window shown with this attribute; the
    // offscreen platform activates every window it shows, so that part is for a real display.
    QCOMPARE(window.testAttribute(Qt::WA_ShowWithoutActivating), !activates);
    if (activates)
        QVERIFY(QTest::qWaitForWindowActive(&window));
    if (state == ShowState::Normal)
        QCOMPARE(window.geometry(), design);
}

QTEST_MAIN(TestShowCommand)
#include "tst_show_command.moc"
