// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "controls/panel.h"

#include "controls/accessible_caption.h"

#include <QPainter>
#include <qdrawutil.h>

#include <utility>

namespace calc {

// The area inside the outer edge: it paints the bevel and the caption and clips children.
class PanelClient final : public QWidget {
public:
    explicit PanelClient(Panel *panel)
        : QWidget(panel)
        , m_panel(panel)
    {
        // It paints every pixel, so a new caption repaints this area alone.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        m_panel->paintClient(painter, rect());
    }

private:
    const Panel *m_panel;
};

Panel::Panel(QWidget *parent)
    : QFrame(parent)
    , m_client(new PanelClient(this))
{
    setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    setFocusPolicy(Qt::NoFocus);
    // Own roles, so the parent's background role is not inherited in their place.
    setBackgroundRole(backgroundPaletteRole);
    setForegroundRole(textPaletteRole);
    m_client->setGeometry(contentsRect());
}

void Panel::setCaption(const QString &caption)
{
    if (caption == m_caption)
        return;
    const QString before = std::exchange(m_caption, caption);
    m_client->update();
    AccessibleCaption::notifyCaptionChanged(this, before);
}

void Panel::setCaptionAlignment(Qt::Alignment horizontal)
{
    m_alignment = horizontal & Qt::AlignHorizontal_Mask;
    m_client->update();
}

void Panel::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    m_client->setGeometry(contentsRect());
}

namespace {

constexpr int bevel = 1;

} // namespace

QRect Panel::captionArea(const QRect &rect)
{
    return rect.adjusted(bevel, bevel, -bevel, -bevel);
}

int Panel::captionFlags() const
{
    return int(m_alignment | Qt::AlignVCenter | Qt::TextSingleLine);
}

QRect Panel::captionRect() const
{
    const QRect area = captionArea(m_client->rect()).translated(m_client->pos());
    return fontMetrics().boundingRect(area, captionFlags(), m_caption);
}

void Panel::paintClient(QPainter &painter, const QRect &rect) const
{
    const QPalette &pal = palette();
    const QBrush face = pal.brush(backgroundRole());
    qDrawShadePanel(&painter, rect, pal, false, bevel, &face);

    painter.setPen(pal.color(foregroundRole()));
    painter.setFont(font());
    painter.drawText(captionArea(rect), captionFlags(), m_caption);
}

} // namespace calc
