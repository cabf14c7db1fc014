// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// A push button that never takes the keyboard focus, so clicking it leaves the focus in the
// field the user was typing in. Qt's button already works with the left mouse button only,
// looks pressed while held over it, released when dragged off, fires on release over it
// only, and counts a double click as two clicks. Its command's keys are shown where people
// look for them, in its tooltip and to assistive technology, but never as an underlined
// letter in its caption: the window binds them itself.
//
// A click draws the button twice before its command runs, pressed and released, and the style
// draws its bevel and shapes and draws its caption each time. Once it has been pressed, the
// button keeps the pixels the style drew on the window for each of its two faces, and from
// then on copies them back.

#include <QFont>
#include <QKeySequence>
#include <QList>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>

class QScreen;
class QStyleOptionButton;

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

    // How many of its two faces it copies instead of drawing them.
    int keptFaces() const;

protected:
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void composeToolTip();

    // What a face is drawn from: the style draws it anew when any of it changes.
    struct FaceKey {
        int state = 0;
        int features = 0;
        int direction = 0;
        QSize size;
        qreal ratio = 0;
        const QScreen *screen = nullptr;
        qint64 palette = 0;
        qint64 icon = 0;
        QFont font;
        QString text;
        const QStyle *style = nullptr;

        bool operator==(const FaceKey &) const = default;
    };
    struct Face {
        FaceKey key;
        QPixmap pixels;
    };
    FaceKey faceKey(const QStyleOptionButton &option) const;
    void keepFace(
        Face &face, const FaceKey &key, const QStyleOptionButton &option, const QPaintEvent &event);

    QString m_command;
    QList<QKeySequence> m_keys;
    bool m_toolTipComposed = true;
    bool m_keepsFaces = false;
    Face m_faces[2]; // released, pressed

    Q_DISABLE_COPY_MOVE(SpeedButton)
};

} // namespace calc
