// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Brings up the real calculator window through the real application object, with the
// system's clock and regional settings replaced by values the test sets, and works it the
// way a user does: typing, pasting and clicking. Error boxes are recorded and closed.

#include "app/application.h"
#include "controls/edit.h"
#include "controls/speed_button.h"
#include "support/modal_box_closer.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTest>
#include <QTimerEvent>

#include <limits>
#include <memory>

namespace calc::test {

// What the window reads as the time of day and as the user's regional settings. The wall
// clock the ticks are aligned with stays half-way through a second unless a test moves it.
struct FakeSystem {
    static inline TimeOfDay now {};
    static inline TimeLocale locale {};
    static constexpr std::int64_t halfWayNs = 1'700'000'000'500'000'000;
    static inline std::int64_t wallClockNs = halfWayNs;
    // With manual or real ticks: the delays the timer asked for; its latest system timer.
    static inline QList<int> delays;
    static inline int timerId = 0;
};

enum class Ticks {
    Manual, // the system timer is started but never falls due; the test emits the ticks
    Fast, // the system timer falls due every few milliseconds
    Real, // the system timer falls due when the timer asked, against the fake wall clock
};

inline FormServices fakeServices(Ticks ticks)
{
    FormServices services;
    services.now = [] { return FakeSystem::now; };
    services.readLocale = [] { return FakeSystem::locale; };
    services.wallClock = [] { return FakeSystem::wallClockNs; };
    if (ticks == Ticks::Manual) {
        services.startTimer = [](QObject &owner, int delayMs) {
            FakeSystem::delays << delayMs;
            FakeSystem::timerId = owner.startTimer(std::numeric_limits<int>::max());
            return FakeSystem::timerId;
        };
    } else if (ticks == Ticks::Real) {
        services.startTimer = [](QObject &owner, int delayMs) {
            FakeSystem::delays << delayMs;
            return Timer::systemStarter(owner, delayMs);
        };
    } else
        services.startTimer = [](QObject &owner, int) { return owner.startTimer(2); };
    return services;
}

// The text of a message as the error box shows it to the eye: without its invisible break
// points and without the marks that isolate the user's text for bidirectional layout.
inline QString visibleText(const QString &boxText)
{
    QString text = boxText;
    return text.remove(QChar(0x200B)).remove(QChar(0x2068)).remove(QChar(0x2069));
}

class FormDriver {
public:
    explicit FormDriver(Ticks ticks = Ticks::Manual, int boxCloseMs = 10)
        : m_boxes(boxCloseMs)
    {
        if (!m_app.createMainForm(fakeServices(ticks)))
            return;
        form = m_app.mainForm();
        form->show();
        form->activateWindow();
    }

    // The window is up and active with the focus in its first field.
    bool isReady() const
    {
        return form && QTest::qWaitForWindowActive(form)
            && QApplication::focusWidget() == form->Edit1;
    }

    Application &app() { return m_app; }
    ModalBoxCloser &boxes() { return m_boxes; }

    // Replaces the field's text the way a user does: select all, then type.
    void type(Edit *field, const QString &text)
    {
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        if (text.isEmpty())
            QTest::keyClick(field, Qt::Key_Backspace);
        else
            QTest::keyClicks(field, text);
    }

    // Replaces the field's text with what the clipboard holds, by Ctrl+A and Ctrl+V.
    void paste(Edit *field, std::unique_ptr<QMimeData> data)
    {
        QGuiApplication::clipboard()->setMimeData(data.release());
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    }

    void paste(Edit *field, const QString &text)
    {
        auto data = std::make_unique<QMimeData>();
        data->setText(text);
        paste(field, std::move(data));
    }

    // With manual ticks, the timer's system timer falls due as the event loop would deliver it.
    void fallDue()
    {
        QTimerEvent due(FakeSystem::timerId);
        QCoreApplication::sendEvent(form->Timer1, &due);
    }

    // A left click in the middle of the button; returns once its handler and any error box
    // it opened are done.
    void click(SpeedButton *button) { QTest::mouseClick(button, Qt::LeftButton); }

    TForm1 *form = nullptr;

private:
    // The closer outlives the window, so a box opened while the window closes is still met.
    ModalBoxCloser m_boxes;
    Application m_app;
};

} // namespace calc::test
