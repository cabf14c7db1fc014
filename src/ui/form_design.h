// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The window's fixed design, as data: every control in creation order with its kind (the
// type of its field), parent, place, size, caption, colours, font, visibility, tab order and
// alignment; the window's own settings; the timer; and the commands: which handler each
// button's click and keys run, and how the button tells what it does.
// Places and sizes are design pixels at 96 dots per inch; font heights are pixel heights.
// TForm1 builds itself from these tables in one loop each; no design value lives elsewhere.

#include "controls/colour.h"

#include <QKeyCombination>
#include <QRect>
#include <QStringView>

#include <array>
#include <variant>

namespace calc {

class Edit;
class Label;
class Memo;
class Panel;
class SpeedButton;
class TForm1;
class Timer;

struct FontDesign {
    int height = 0; // 0: the parent's font
    Colour colour = Colour::parents();
};

using ControlField = std::variant<Label * TForm1::*, SpeedButton * TForm1::*, Edit * TForm1::*,
    Memo * TForm1::*, Panel * TForm1::*>;

// A kind of control whose caption can be aligned; only its rows may set `alignment`.
template<typename Control>
concept AlignsCaption = requires(Control &control)
{
    control.setCaptionAlignment(Qt::AlignLeft);
};

struct ControlDesign {
    ControlField field;
    QStringView name;
    Panel *TForm1::*parent = nullptr; // nullptr: the window
    QRect place;
    QStringView caption = {};
    // The caption's horizontal alignment, for the kinds that AlignsCaption admits; empty: the
    // kind's own (centred). The table does not build when another kind's row sets it.
    Qt::Alignment alignment = {};
    Colour background = Colour::parents();
    FontDesign font = {};
    bool visible = true;
    int tabOrder = -1; // -1: no tab stop of its own
    bool dockBottom = false;
    bool statusBar = false; // the window's status strip, for a panel
    QStringView accessibleName = {}; // empty: what the control shows names it
    // What a caption is for, where its name is what it shows (the sign, the time): screen
    // readers read a label's or a panel's name in its place, and the sign only by its name.
    QStringView accessibleDescription = {};
};

struct WindowDesign {
    QStringView caption;
    QPoint screenPlace;
    QSize outerSize; // with the frame of the system it was designed on
    QSize clientSize;
    Colour background = Colour::parents();
    QStringView fontFamily;
    FontDesign font = {};
    int designTextHeight = 0;
};

struct TimerDesign {
    Timer *TForm1::*field = nullptr;
    QStringView name;
    int intervalMs = 0;
    bool enabled = false;
    void (TForm1::*onTimer)() = nullptr;
};

// A command: its button's click and its keys run the same handler through the same guard.
struct ClickBinding {
    SpeedButton *TForm1::*button = nullptr;
    void (TForm1::*handler)() = nullptr;
    // Work from anywhere in the window, the focus staying where it is; Key_unknown: none.
    std::array<QKeyCombination, 2> keys = {};
    QStringView command = {}; // names the command in the button's tooltip, before its keys
    QStringView description = {}; // what the button does, for assistive technology
};

extern const WindowDesign formWindow;
extern const std::array<ControlDesign, 17> formControls;
extern const TimerDesign formTimer;
extern const std::array<ClickBinding, 6> formClicks;

} // namespace calc
