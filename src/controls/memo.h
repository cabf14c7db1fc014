// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// A multi-line, editable text area with a sunken edge that wraps long lines and shows no
// scroll bars. The tab key moves the focus on, as in the other fields.

#include <QPlainTextEdit>

namespace calc {

class Memo final : public QPlainTextEdit {
    Q_OBJECT

public:
    // The palette roles it paints its background and its text with.
    static constexpr QPalette::ColorRole backgroundPaletteRole = QPalette::Base;
    static constexpr QPalette::ColorRole textPaletteRole = QPalette::Text;

    explicit Memo(QWidget *parent);

    void setCaption(const QString &text) { setPlainText(text); }

private:
    Q_DISABLE_COPY_MOVE(Memo)
};

} // namespace calc
