// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// A single-line entry field with a sunken edge and no length limit, which selects all of its
// text when it gets the focus other than by a mouse click (or by its window coming back to
// the front, where the caret stays where the user left it).

#include <QLineEdit>

namespace calc {

class Edit final : public QLineEdit {
    Q_OBJECT

public:
    // The palette roles it paints its background and its text with.
    static constexpr QPalette::ColorRole backgroundPaletteRole = QPalette::Base;
    static constexpr QPalette::ColorRole textPaletteRole = QPalette::Text;

    explicit Edit(QWidget *parent);

    // The design uses "caption" for every kind of control; for a field it is its text.
    void setCaption(const QString &caption) { setText(caption); }

protected:
    void focusInEvent(QFocusEvent *event) override;

private:
    Q_DISABLE_COPY_MOVE(Edit)
};

} // namespace calc
