// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// A line of static text that sizes itself to its text in its own font and fills its
// rectangle with its background colour. Text is always plain, never markup.

#include <QLabel>

namespace calc {

class Label final : public QLabel {
    Q_OBJECT

public:
    // The palette roles it paints its background and its text with.
    static constexpr QPalette::ColorRole backgroundPaletteRole = QPalette::Window;
    static constexpr QPalette::ColorRole textPaletteRole = QPalette::WindowText;

    explicit Label(QWidget *parent);

    void setCaption(const QString &caption);
    QString caption() const { return text(); }
    // Where the caption's line is drawn, in the label's own coordinates.
    QRect captionRect() const;

protected:
    void changeEvent(QEvent *event) override;

private:
    void fitToText();

    Q_DISABLE_COPY_MOVE(Label)
};

} // namespace calc
