// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "controls/classic_style.h"

#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOptionFrame>

#include <algorithm>
#include <span>
#include <utility>

namespace calc {

namespace {

constexpr size_t panelsRemembered = 6;

// A pattern or a texture would be aligned to the kept picture rather than to the window.
bool plainBrushes(const QPalette &palette)
{
    for (const QPalette::ColorGroup group :
        { QPalette::Active, QPalette::Inactive, QPalette::Disabled }) {
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            if (palette.brush(group, QPalette::ColorRole(role)).style() > Qt::SolidPattern)
                return false;
        }
    }
    return true;
}

// A picture drawn over nothing, all of whose pixels are opaque, hides what lies behind it as
// the same drawing made in place would.
bool coversItself(const QImage &image)
{
    if (!image.hasAlphaChannel())
        return false;
    const QImage alpha = image.convertToFormat(QImage::Format_Alpha8);
    for (int y = 0; y < alpha.height(); ++y) {
        const std::span<const uchar> line(alpha.constScanLine(y), size_t(alpha.width()));
        if (!std::ranges::all_of(line, [](uchar a) { return a == 255; }))
            return false;
    }
    return true;
}

template<typename Entry> void remember(std::vector<Entry> &list, Entry entry)
{
    list.insert(list.begin(), std::move(entry));
    if (list.size() > panelsRemembered)
        list.pop_back();
}

} // namespace

ClassicStyle::ClassicStyle(QStyle *classic)
    : QProxyStyle(classic)
{
}

ClassicStyle *ClassicStyle::create()
{
    QStyle *classic = QStyleFactory::create(QStringLiteral("Windows"));
    return classic ? new ClassicStyle(classic) : nullptr;
}

bool ClassicStyle::isClassic(const QStyle *style)
{
    if (const auto *proxy = qobject_cast<const QProxyStyle *>(style))
        style = proxy->baseStyle();
    return style != nullptr && style->name().compare(u"windows", Qt::CaseInsensitive) == 0;
}

int ClassicStyle::keptPanels() const
{
    return int(
        std::ranges::count_if(m_kept, [](const Panel &panel) { return !panel.pixels.isNull(); }));
}

void ClassicStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option,
    QPainter *painter, const QWidget *widget) const
{
    if (element == PE_PanelLineEdit && option && painter && qobject_cast<const QLineEdit *>(widget))
        drawPanel(*option, *painter, widget);
    else
        QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void ClassicStyle::drawPanel(
    const QStyleOption &option, QPainter &painter, const QWidget *widget) const
{
    // Copied pixel for pixel only onto whole pixels at one scale, and put down as drawn.
    const QTransform device = painter.deviceTransform();
    const QRectF drawn = device.mapRect(QRectF(option.rect));
    if (device.type() > QTransform::TxScale || device.m11() != device.m22() || device.m11() <= 0
        || QRectF(drawn.toRect()) != drawn || drawn.isEmpty() || painter.opacity() != 1.0
        || painter.compositionMode() != QPainter::CompositionMode_SourceOver) {
        QProxyStyle::drawPrimitive(PE_PanelLineEdit, &option, &painter, widget);
        return;
    }
    const auto *frame = qstyleoption_cast<const QStyleOptionFrame *>(&option);
    PanelKey key { .widget = widget,
        .size = option.rect.size(),
        .scale = device.m11(),
        .state = int(option.state),
        .direction = int(option.direction),
        .lineWidth = frame ? frame->lineWidth : -1,
        .midLineWidth = frame ? frame->midLineWidth : -1,
        .features = frame ? int(frame->features) : -1,
        .frameShape = frame ? int(frame->frameShape) : -1,
        .hints = int(painter.renderHints()),
        .palette = option.palette.cacheKey(),
        .group = int(option.palette.currentColorGroup()),
        .pen = painter.pen(),
        .brush = painter.brush() };

    const auto kept
        = std::ranges::find_if(m_kept, [&key](const Panel &panel) { return panel.key == key; });
    if (kept != m_kept.end()) {
        std::rotate(m_kept.begin(), kept, kept + 1);
        const QPixmap &pixels = m_kept.front().pixels;
        if (pixels.isNull())
            QProxyStyle::drawPrimitive(PE_PanelLineEdit, &option, &painter, widget);
        else
            painter.drawPixmap(option.rect.topLeft(), pixels);
        return;
    }
    const auto seen = std::ranges::find(m_seen, key);
    if (seen == m_seen.end()) {
        remember(m_seen, key);
        QProxyStyle::drawPrimitive(PE_PanelLineEdit, &option, &painter, widget);
        return;
    }
    m_seen.erase(seen);

    // Drawn alike a second time: drawn into a picture and kept, unless the picture would not
    // show what drawing in place does (then it is drawn in place from now on).
    Panel panel { .key = key, .pixels = {} };
    if (plainBrushes(option.palette)) {
        QPixmap pixels(drawn.size().toSize());
        pixels.setDevicePixelRatio(key.scale);
        pixels.fill(Qt::transparent);
        QPainter into(&pixels);
        into.setRenderHints(painter.renderHints());
        into.setPen(painter.pen());
        into.setBrush(painter.brush());
        if (frame) {
            QStyleOptionFrame moved = *frame;
            moved.rect.moveTopLeft({ 0, 0 });
            QProxyStyle::drawPrimitive(PE_PanelLineEdit, &moved, &into, widget);
        } else {
            QStyleOption moved = option;
            moved.rect.moveTopLeft({ 0, 0 });
            QProxyStyle::drawPrimitive(PE_PanelLineEdit, &moved, &into, widget);
        }
        into.end();
        const QImage image = pixels.toImage();
        if (coversItself(image)) {
            // Opaque, so copied straight rather than blended.
            panel.pixels = QPixmap::fromImage(image.convertToFormat(QImage::Format_RGB32));
            panel.pixels.setDevicePixelRatio(key.scale);
        }
    }
    remember(m_kept, panel);
    if (panel.pixels.isNull())
        QProxyStyle::drawPrimitive(PE_PanelLineEdit, &option, &painter, widget);
    else
        painter.drawPixmap(option.rect.topLeft(), panel.pixels);
}

} // namespace calc
