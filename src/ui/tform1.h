// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The calculator's one window. It builds itself from its fixed design, binds each button's
// click and the timer's tick to its handler through the event guard, and holds the values the
// operator commands share. Controls and handlers keep the names of the design.

#include "arith/int_text.h"
#include "clock/format_settings.h"
#include "clock/time_locale.h"
#include "clock/time_of_day.h"
#include "controls/timer.h"
#include "ui/scaling.h"

#include <QWidget>

#include <functional>

class QStyle;

namespace calc {

class Announcer;
class Edit;
class EventGuard;
class Label;
class Memo;
class Panel;
class SpeedButton;

// What the window takes from the system, so that tests can stand in for it.
struct FormServices {
    Timer::Starter startTimer = &Timer::systemStarter;
    // What the clock's ticks are aligned with; Time reads the same clock.
    Timer::WallClock wallClock = &Timer::systemWallClock;
    TimeOfDay (*now)() = &Time;
    // The regional settings the program runs under.
    TimeLocale (*readLocale)() = [] { return readTimeLocale(); };
};

// Installs what screen readers are shown of the window and of its labels and panels. Called
// before the first window is built, so that no interface of the toolkit's own is made and
// kept for them first.
void installAccessibleFactories();

class TForm1 final : public QWidget {
    Q_OBJECT

public:
    explicit TForm1(EventGuard &guard, const FormServices &services = {});
    ~TForm1() override;

    // The form publishes its controls and its operands by the design's names, as the handlers
    // and the tests reach them.
    // NOLINTBEGIN(cppcoreguidelines-non-private-member-variables-in-classes)

    // The controls, in the design's declaration order.
    Label *Label1 = nullptr;
    SpeedButton *SpeedButton1 = nullptr;
    SpeedButton *SpeedButton2 = nullptr;
    SpeedButton *SpeedButton3 = nullptr;
    SpeedButton *SpeedButton4 = nullptr;
    SpeedButton *SpeedButton5 = nullptr;
    Edit *Edit1 = nullptr;
    Edit *edit2 = nullptr;
    Edit *Edit3 = nullptr;
    Panel *Panel1 = nullptr;
    Panel *Panel2 = nullptr;
    Timer *Timer1 = nullptr;
    Label *Label2 = nullptr;
    Label *Label3 = nullptr;
    SpeedButton *SpeedButton6 = nullptr;
    Label *Label4 = nullptr;
    Label *Label5 = nullptr;
    Memo *Memo1 = nullptr;

    // The handlers.
    void SpeedButton5Click();
    void Timer1Timer();
    void SpeedButton3Click();
    void SpeedButton4Click();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton6Click();

    // Shared by the operator commands: the operands of the latest command, stored as soon as
    // each is converted, and the sign of the latest one that completed.
    Integer FirstNumber = 0;
    Integer SecondNumber = 0;
    QString OperatorSign;
    // NOLINTEND(cppcoreguidelines-non-private-member-variables-in-classes)

    const DesignScale &designScale() const { return m_scale; }

signals:
    // The window has closed; the program ends.
    void closed();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildWindow();
    void buildControls();
    void buildTimer();
    void bindClicks();
    // The design's colours, with every text made readable on the user's colour scheme.
    void applyColours();
    // A slot that runs `handler` through the event guard.
    std::function<void()> guarded(void (TForm1::*handler)());
    void placeDockedControls();
    void runOperator(Integer (*operation)(Integer, Integer), const QString &sign);

    EventGuard &m_guard;
    FormServices m_services;
    QStyle *m_style = nullptr;
    Announcer *m_announcer = nullptr;
    DesignScale m_scale { 0, 0 };
    FormatSettings m_formatSettings;
    bool m_built = false; // the window's own palette changes while it is built
    bool m_coloursQueued = false;

    Q_DISABLE_COPY_MOVE(TForm1)
};

} // namespace calc
