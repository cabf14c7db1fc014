// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Keeps long texts out of the accessibility bus. QLineEdit tells a screen reader of every
// change with the whole text inserted or removed: a long paste went over D-Bus twice (the
// old text out, the new one in) and every listener had to take it. A change of a longer text
// than a few thousand characters is told as the caret moving instead, and the screen
// reader reads what it wants of the text from the field itself.

namespace calc {

// Installs the limit as the toolkit's accessibility update handler; safe to call again.
void installAccessibleTextLimit();

} // namespace calc
