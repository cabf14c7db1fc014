// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The toolkit's own texts in the window (the fields' context menu, the buttons of a box) in
// Italian like the rest of it, whatever the user's locale: from Qt's own Italian translation.

class QCoreApplication;

namespace calc {

// Installs Qt's Italian translation for the application's lifetime, read when the toolkit first
// asks for a text, and sets the application's layout direction to left to right, as Italian
// reads. Without it (the file is missing or unreadable) the toolkit's texts stay in English and
// nothing else changes.
bool installItalianQtTexts(QCoreApplication &application);

} // namespace calc
