// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// A rectangle with a sunken outer edge, a one-pixel raised bevel inside it and one line of
// caption. Child controls live in its client area, inside the outer edge, and are clipped
// there; the caption is centred vertically and aligned horizontally as asked. Screen readers
// read the caption as the panel's text, and hear when it changes.

#include <QFrame>

namespace calc {

class Panel final : public QFrame {
    Q_OBJECT

public:
    // The palette roles it paints its background and its text with.
    static constexpr QPalette::ColorRole backgroundPaletteRole = QPalette::Window;
    static constexpr QPalette::ColorRole textPaletteRole = QPalette::WindowText;

    explicit Panel(QWidget *parent);

    void setCaption(const QString &caption);
    QString caption() const { return m_caption; }
    void setCaptionAlignment(Qt::Alignment horizontal);
    Qt::Alignment captionAlignment() const { return m_alignment; }
    // Where the caption's line is drawn, in the panel's own coordinates.
    QRect captionRect() const;

    // A panel that is the window's status strip is shown to screen readers as one.
    void setStatusBar(bool statusBar) { m_statusBar = statusBar; }
    bool isStatusBar() const { return m_statusBar; }

    // The parent for child controls; their places are relative to it.
    QWidget *clientArea() const { return m_client; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    friend class PanelClient;
    void paintClient(QPainter &painter, const QRect &rect) const;
    // Where the caption is laid out in a client area of `rect`.
    static QRect captionArea(const QRect &rect);
    int captionFlags() const;

    QWidget *m_client = nullptr;
    QString m_caption;
    Qt::Alignment m_alignment = Qt::AlignHCenter;
    bool m_statusBar = false;

    Q_DISABLE_COPY_MOVE(Panel)
};

} // namespace calc
