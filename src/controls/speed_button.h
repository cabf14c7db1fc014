// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// A push button that never takes the keyboard focus, so clicking it leaves the focus in the
// field the user was typing in. Qt's button already works with the left mouse button only,
// looks pressed while held over it, released when dragged off, fires on release over it
// only, and counts a double click as two clicks. Its command's keys are shown where people
// look for them, in its tooltip and to assistive technology, but never as an underlined
// letter in its caption: the window binds them itself.

#include <QKeySequence>
#include <QList>
#include <QPushButton>

namespace calc {

class SpeedButton final : public QPushButton {
    Q_OBJECT

public:
    // The palette roles it paints its background and its text with.
    static constexpr QPalette::ColorRole backgroundPaletteRole = QPalette::Button;
    static constexpr QPalette::ColorRole textPaletteRole = QPalette::ButtonText;

    explicit SpeedButton(QWidget *parent);

    void setCaption(const QString &caption) { setText(caption); }
    QString caption() const { return text(); }

    // Names the command in the tooltip, followed by its keys: "Addizione (Alt+A)". The tooltip
    // is composed when it is first to be shown: the keys' names are the toolkit's translated
    // texts, and asking for them reads the translation (see app/qt_texts.h), which the window
    // does not need to start.
    void setCommandKeys(const QString &command, const QList<QKeySequence> &keys);
    const QList<QKeySequence> &commandKeys() const { return m_keys; }

protected:
    bool event(QEvent *event) override;

private:
    void composeToolTip();

    QString m_command;
    QList<QKeySequence> m_keys;
    bool m_toolTipComposed = true;

    Q_DISABLE_COPY_MOVE(SpeedButton)
};

} // namespace calc
