// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/form_design.h"

#include "controls/edit.h"
#include "controls/label.h"
#include "controls/memo.h"
#include "controls/panel.h"
#include "controls/speed_button.h"
#include "ui/tform1.h"

#include <algorithm>

namespace calc {

namespace {
// Shared by the six button rows of formControls, so one change here restyles all of them. These
// fonts have to stay constexpr, because formControls is, and it copies them while compiling.
constexpr FontDesign buttonFont { .height = 19, .colour = clPurple };
// For the three edit rows: the same height, 32, as the window's own font, with a different colour.
constexpr FontDesign fieldFont { .height = 32, .colour = clBlue };
// For Label2 and Label3, which sit just under their fields: Edit1 ends at y 80 + 53 = 133 and its
// caption starts at 136.
constexpr FontDesign captionFont { .height = 12, .colour = clLime };
// For the two signs in the gaps between the fields: Label5 spans x 128 to 143, between Edit1 (ends
// at 121) and edit2 (starts at 152).
constexpr FontDesign signFont { .height = 35, .colour = clPurple };
} // namespace

// The client size is tied to the places in formControls: Panel1 starts at y 318 and is 30 high,
// which ends exactly at 348, and its width is the full 536. Change one and the other has to
// follow. The outer size leaves 8 more across and 27 more down for the window's frame.
const WindowDesign formWindow {
    .caption = u"  CALCOLATRICE",
    .screenPlace = { 193, 106 },
    .outerSize = { 544, 375 },
    .clientSize = { 536, 348 },
    .background = clBtnFace,
    .fontFamily = u"Comic Sans MS",
    .font = { .height = 32, .colour = clYellow },
    .designTextHeight = 45,
};

// A place is relative to the row's parent, or to the window when none is given. Panel2 therefore
// counts from Panel1's client area and runs from x 416 to 545 and y -8 to 33, past Panel1's 536 by
// 30, where it is clipped. Tab orders also count per parent, so Panel2's 0 does not clash with
// Edit1's. The array size has to follow the rows: one too many does not compile, but one too few
// leaves an empty row at the end. It is constexpr so that the check below can read it.
constexpr std::array<ControlDesign, 17> formControls { {
    {
        .field = &TForm1::Label1,
        .name = u"Label1",
        .place = { 104, 16, 365, 45 },
        .caption = u"Calcolatrice elementare",
        .background = clPurple,
    },
    {
        .field = &TForm1::SpeedButton1,
        .name = u"SpeedButton1",
        .place = { 288, 200, 105, 33 },
        .caption = u"Moltiplic",
        .background = clBtnFace,
        .font = buttonFont,
    },
    {
        .field = &TForm1::SpeedButton2,
        .name = u"SpeedButton2",
        .place = { 416, 200, 89, 33 },
        .caption = u"Divis",
        .background = clBtnFace,
        .font = buttonFont,
    },
    {
        .field = &TForm1::SpeedButton3,
        .name = u"SpeedButton3",
        .place = { 288, 152, 105, 33 },
        .caption = u"Addiz",
        .background = clBtnFace,
        .font = buttonFont,
    },
    {
        .field = &TForm1::SpeedButton4,
        .name = u"SpeedButton4",
        .place = { 416, 152, 89, 33 },
        .caption = u"Sottr",
        .background = clBtnFace,
        .font = buttonFont,
    },
    {
        .field = &TForm1::SpeedButton5,
        .name = u"SpeedButton5",
        .place = { 432, 272, 97, 33 },
        .caption = u"Esci",
        .background = clBtnFace,
        .font = buttonFont,
    },
    {
        .field = &TForm1::Label2,
        .name = u"Label2",
        .place = { 48, 136, 75, 16 },
        .caption = u"Primo numero",
        .background = clPurple,
        .font = captionFont,
    },
    {
        .field = &TForm1::Label3,
        .name = u"Label3",
        .place = { 152, 136, 91, 16 },
        .caption = u"Secondo numero",
        .background = clPurple,
        .font = captionFont,
    },
    {
        .field = &TForm1::SpeedButton6,
        .name = u"SpeedButton6",
        .place = { 296, 272, 105, 33 },
        .caption = u"Cancella",
        .background = clBtnFace,
        .font = buttonFont,
    },
    {
        .field = &TForm1::Label4,
        .name = u"Label4",
        .place = { 248, 88, 21, 49 },
        .caption = u"=",
        .font = signFont,
    },
    {
        .field = &TForm1::Label5,
        .name = u"Label5",
        .place = { 128, 80, 15, 49 },
        .font = signFont,
        .visible = false,
        .accessibleDescription = u"Operatore",
    },
    {
        .field = &TForm1::Edit1,
        .name = u"Edit1",
        .place = { 48, 80, 73, 53 },
        .background = clAqua,
        .font = fieldFont,
        .tabOrder = 0,
        .accessibleName = u"Primo numero",
    },
    {
        .field = &TForm1::edit2,
        .name = u"edit2",
        .place = { 152, 80, 89, 53 },
        .background = clAqua,
        .font = fieldFont,
        .tabOrder = 1,
        .accessibleName = u"Secondo numero",
    },
    {
        .field = &TForm1::Edit3,
        .name = u"Edit3",
        .place = { 280, 80, 241, 53 },
        .background = clAqua,
        .font = fieldFont,
        .tabOrder = 2,
        .accessibleName = u"Risultato",
    },
    {
        .field = &TForm1::Panel1,
        .name = u"Panel1",
        .place = { 0, 318, 536, 30 },
        .caption = u"12,6",
        .alignment = Qt::AlignLeft,
        .background = clHighlight,
        .font = { .height = 13, .colour = clYellow },
        .tabOrder = 3,
        .dockBottom = true,
        .statusBar = true,
        .accessibleDescription = u"Barra di stato",
    },
    {
        .field = &TForm1::Panel2,
        .name = u"Panel2",
        .parent = &TForm1::Panel1,
        .place = { 416, -8, 129, 41 },
        .caption = u"Panel2",
        .background = clHighlight,
        .tabOrder = 0,
        .accessibleDescription = u"Ora",
    },
    {
        .field = &TForm1::Memo1,
        .name = u"Memo1",
        .place = { 40, 178, 193, 87 },
        .caption = u"-  scrivi il Primo numero;\n"
                   u"-  scrivi il Secondo numero;\n"
                   u"-  click sull'operatore.\n"
                   u"\n"
                   u"--------------------------",
        .background = clPurple,
        .font = { .height = 11, .colour = clYellow },
        .tabOrder = 4,
        .accessibleName = u"Istruzioni",
    },
} };

// Every column a row sets means something for its kind of control.
constexpr bool columnsFitKind(const ControlDesign &row)
{
    // The kind of control is deduced from the type of the member pointer that the row's field
    // holds, so no form or control has to exist and the test can run while compiling. A row
    // without an alignment passes for any kind; Panel1's, which sets AlignLeft, passes only
    // because AlignsCaption holds for Panel.
    return std::visit([&row]<typename Control>(
                          Control *TForm1::*) { return !row.alignment || AlignsCaption<Control>; },
        row.field);
}
// Every kind of control shares the same columns, so a misplaced alignment would otherwise compile
// unnoticed. One failing row stops the build.
static_assert(std::ranges::all_of(formControls, columnsFitKind),
    "a row sets alignment for a kind of control that cannot align its caption");

// Interval and enabled state equal the initial values in controls/timer.h, whose setters return
// early when nothing changes. For a timer given a wall clock, 1000 means ticks just past each
// whole second: 300 ms into one, the next wait is 701 ms. An interval of zero or less would leave
// it stopped.
const TimerDesign formTimer {
    .field = &TForm1::Timer1,
    .name = u"Timer1",
    .intervalMs = 1000,
    .enabled = true,
    .onTimer = &TForm1::Timer1Timer,
};

// Button and handler are separate member pointers, and nothing in their types pairs them, so a row
// that crosses two buttons still compiles. Each key sequence has to stay unique across the rows,
// since Qt treats one bound twice in a window as ambiguous and activates neither. The command is
// the full word for what the caption shortens; a tooltip composed from a row with two keys lists
// both, separated by a comma.
const std::array<ClickBinding, 6> formClicks { {
    {
        .button = &TForm1::SpeedButton1,
        .handler = &TForm1::SpeedButton1Click,
        .keys = { Qt::ALT | Qt::Key_M },
        .command = u"Moltiplicazione",
        .description = u"Moltiplica il primo numero per il secondo",
    },
    {
        .button = &TForm1::SpeedButton2,
        .handler = &TForm1::SpeedButton2Click,
        .keys = { Qt::ALT | Qt::Key_D },
        .command = u"Divisione",
        .description = u"Divide il primo numero per il secondo, senza resto",
    },
    {
        .button = &TForm1::SpeedButton3,
        .handler = &TForm1::SpeedButton3Click,
        .keys = { Qt::ALT | Qt::Key_A },
        .command = u"Addizione",
        .description = u"Somma il primo e il secondo numero",
    },
    {
        .button = &TForm1::SpeedButton4,
        .handler = &TForm1::SpeedButton4Click,
        .keys = { Qt::ALT | Qt::Key_S },
        .command = u"Sottrazione",
        .description = u"Sottrae il secondo numero dal primo",
    },
    {
        .button = &TForm1::SpeedButton5,
        .handler = &TForm1::SpeedButton5Click,
        // Alt+E as the caption suggests, and the desktop's own key for quitting.
        .keys = { Qt::ALT | Qt::Key_E, Qt::CTRL | Qt::Key_Q },
        .command = u"Esci",
        .description = u"Chiude la calcolatrice",
    },
    {
        .button = &TForm1::SpeedButton6,
        .handler = &TForm1::SpeedButton6Click,
        .keys = { Qt::ALT | Qt::Key_C },
        .command = u"Cancella",
        .description = u"Svuota i due numeri e il risultato",
    },
} };

} // namespace calc
