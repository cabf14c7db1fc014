// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/form_design.h"

#include "ui/tform1.h"

namespace calc {

namespace {
constexpr FontDesign buttonFont { 19, clPurple };
constexpr FontDesign fieldFont { 32, clBlue };
constexpr FontDesign captionFont { 12, clLime };
constexpr FontDesign signFont { 35, clPurple };
} // namespace

const WindowDesign formWindow {
    u"  CALCOLATRICE",
    { 193, 106 },
    { 536, 348 },
    clBtnFace,
    u"Comic Sans MS",
    { 32, clYellow },
    45,
};

// clang-format off
const std::array<ControlDesign, 17> formControls{{
    {&TForm1::Label1, u"Label1", nullptr, {104, 16, 365, 45}, u"Calcolatrice elementare", clPurple, {}},
    {&TForm1::SpeedButton1, u"SpeedButton1", nullptr, {288, 200, 105, 33}, u"Moltiplic", clBtnFace, buttonFont},
    {&TForm1::SpeedButton2, u"SpeedButton2", nullptr, {416, 200, 89, 33}, u"Divis", clBtnFace, buttonFont},
    {&TForm1::SpeedButton3, u"SpeedButton3", nullptr, {288, 152, 105, 33}, u"Addiz", clBtnFace, buttonFont},
    {&TForm1::SpeedButton4, u"SpeedButton4", nullptr, {416, 152, 89, 33}, u"Sottr", clBtnFace, buttonFont},
    {&TForm1::SpeedButton5, u"SpeedButton5", nullptr, {432, 272, 97, 33}, u"Esci", clBtnFace, buttonFont},
    {&TForm1::Label2, u"Label2", nullptr, {48, 136, 75, 16}, u"Primo numero", clPurple, captionFont},
    {&TForm1::Label3, u"Label3", nullptr, {152, 136, 91, 16}, u"Secondo numero", clPurple, captionFont},
    {&TForm1::SpeedButton6, u"SpeedButton6", nullptr, {296, 272, 105, 33}, u"Cancella", clBtnFace, buttonFont},
    {&TForm1::Label4, u"Label4", nullptr, {248, 88, 21, 49}, u"=", Colour::parents(), signFont},
    {&TForm1::Label5, u"Label5", nullptr, {128, 80, 15, 49}, u"", Colour::parents(), signFont, false, -1, Qt::AlignHCenter, false, u"Operatore"},
    {&TForm1::Edit1, u"Edit1", nullptr, {48, 80, 73, 53}, u"", clAqua, fieldFont, true, 0, Qt::AlignLeft, false, u"Primo numero"},
    {&TForm1::edit2, u"edit2", nullptr, {152, 80, 89, 53}, u"", clAqua, fieldFont, true, 1, Qt::AlignLeft, false, u"Secondo numero"},
    {&TForm1::Edit3, u"Edit3", nullptr, {280, 80, 241, 53}, u"", clAqua, fieldFont, true, 2, Qt::AlignLeft, false, u"Risultato"},
    {&TForm1::Panel1, u"Panel1", nullptr, {0, 318, 536, 30}, u"12,6", clHighlight, {13, clYellow}, true, 3,
     Qt::AlignLeft, true, u"Barra di stato"},
    {&TForm1::Panel2, u"Panel2", &TForm1::Panel1, {416, -8, 129, 41}, u"Panel2", clHighlight, {}, true, 0, Qt::AlignHCenter, false, u"Ora"},
    {&TForm1::Memo1, u"Memo1", nullptr, {40, 178, 193, 87},
     u"-  scrivi il Primo numero;\n"
     u"-  scrivi il Secondo numero;\n"
     u"-  click sull'operatore.\n"
     u"\n"
     u"--------------------------",
     clPurple, {11, clYellow}, true, 4, Qt::AlignLeft, false, u"Istruzioni"},
}};
// clang-format on

const TimerDesign formTimer { &TForm1::Timer1, u"Timer1", 1000, true, &TForm1::Timer1Timer };

const std::array<ClickBinding, 6> formClicks { {
    { &TForm1::SpeedButton1, &TForm1::SpeedButton1Click },
    { &TForm1::SpeedButton2, &TForm1::SpeedButton2Click },
    { &TForm1::SpeedButton3, &TForm1::SpeedButton3Click },
    { &TForm1::SpeedButton4, &TForm1::SpeedButton4Click },
    { &TForm1::SpeedButton5, &TForm1::SpeedButton5Click },
    { &TForm1::SpeedButton6, &TForm1::SpeedButton6Click },
} };

} // namespace calc
