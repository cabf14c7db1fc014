// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The classic style the window's controls are drawn in, with one addition. A field's sunken
// panel is the same pixels each time it is drawn in the same state, yet the style draws its
// bevel line by line on every repaint, and a result repaints the field. So once a field has
// drawn its panel twice alike, the picture is kept and copied back from then on: the first
// paint of the window keeps nothing.

#include <QBrush>
#include <QPen>
#include <QPixmap>
#include <QPointer>
#include <QProxyStyle>
#include <QSize>
#include <QStyleOptionFrame>
#include <QWidget>

#include <vector>

namespace calc {

class ClassicStyle final : public QProxyStyle {
public:
    // Null when the toolkit has no classic style.
    static ClassicStyle *create();

    // Whether `style` draws as the classic style does, through this one or not.
    static bool isClassic(const QStyle *style);

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
        const QWidget *widget = nullptr) const override;

    // How many panels it copies instead of drawing them.
    int keptPanels() const;

private:
    explicit ClassicStyle(QStyle *classic);

    // What a panel is drawn from: the style draws it anew when any of it changes.
    struct PanelKey {
        QPointer<const QWidget> widget;
        QSize size;
        qreal scale = 0;
        int state = 0;
        int direction = 0;
        int lineWidth = 0;
        int midLineWidth = 0;
        int features = 0;
        int frameShape = 0;
        int hints = 0;
        qint64 palette = 0;
        int group = 0;
        QPen pen;
        QBrush brush;

        bool operator==(const PanelKey &) const = default;
    };
    struct Panel {
        PanelKey key;
        QPixmap pixels;
    };

    // The kept picture of the panel, or null where it is drawn in place.
    const QPixmap *keptPanel(
        const QStyleOptionFrame &frame, QPainter &painter, const QWidget *widget) const;

    // Most recent first, a few of each: three fields, focused or not.
    mutable std::vector<PanelKey> m_seen;
    mutable std::vector<Panel> m_kept;
};

} // namespace calc
