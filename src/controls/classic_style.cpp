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
    const auto *frame = qstyleoption_cast<const QStyleOptionFrame *>(option);
    if (element != PE_PanelLineEdit || !frame || !painter
        || !qobject_cast<const QLineEdit *>(widget)) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    if (const QPixmap *pixels = keptPanel(*frame, *painter, widget))
        painter->drawPixmap(frame->rect.topLeft(), *pixels);
    else
        QProxyStyle::drawPrimitive(element, frame, painter, widget);
}

const QPixmap *ClassicStyle::keptPanel(
    const QStyleOptionFrame &frame, QPainter &painter, const QWidget *widget) const
{
    // Copied pixel for pixel only onto whole pixels at one scale, and put down as drawn.
    const QTransform device = painter.deviceTransform();
    const QRectF drawn = device.mapRect(QRectF(frame.rect));
    if (device.type() > QTransform::TxScale || device.m11() != device.m22() || device.m11() <= 0
        || QRectF(drawn.toRect()) != drawn || drawn.isEmpty() || painter.opacity() != 1.0
        || painter.compositionMode() != QPainter::CompositionMode_SourceOver)
        return nullptr;
    PanelKey key { .widget = widget,
        .size = frame.rect.size(),
        .scale = device.m11(),
        .state = int(frame.state),
        .direction = int(frame.direction),
        .lineWidth = frame.lineWidth,
        .midLineWidth = frame.midLineWidth,
        .features = int(frame.features),
        .frameShape = int(frame.frameShape),
        .hints = int(painter.renderHints()),
        .palette = frame.palette.cacheKey(),
        .group = int(frame.palette.currentColorGroup()),
        .pen = painter.pen(),
        .brush = painter.brush() };

    const auto kept
        = std::ranges::find_if(m_kept, [&key](const Panel &panel) { return panel.key == key; });
    if (kept != m_kept.end()) {
        std::rotate(m_kept.begin(), kept, kept + 1);
        return m_kept.front().pixels.isNull() ? nullptr : &m_kept.front().pixels;
    }
    const auto seen = std::ranges::find(m_seen, key);
    if (seen == m_seen.end()) {
        remember(m_seen, key);
        return nullptr;
    }
    m_seen.erase(seen);

    // Drawn alike a second time: drawn into a picture and kept, unless the picture would not
    // show what drawing in place does (then it is drawn in place from now on).
    Panel panel { .key = key, .pixels = {} };
    if (plainBrushes(frame.palette)) {
        QPixmap pixels(drawn.size().toSize());
        pixels.setDevicePixelRatio(key.scale);
        pixels.fill(Qt::transparent);
        QPainter into(&pixels);
        into.setRenderHints(painter.renderHints());
        into.setPen(painter.pen());
        into.setBrush(painter.brush());
        into.translate(-frame.rect.topLeft());
        QProxyStyle::drawPrimitive(PE_PanelLineEdit, &frame, &into, widget);
        into.end();
        const QImage image = pixels.toImage();
        if (coversItself(image)) {
            // Opaque, so copied straight rather than blended.
            panel.pixels = QPixmap::fromImage(image.convertToFormat(QImage::Format_RGB32));
            panel.pixels.setDevicePixelRatio(key.scale);
        }
    }
    remember(m_kept, std::move(panel));
    return m_kept.front().pixels.isNull() ? nullptr : &m_kept.front().pixels;
}

} // namespace calc
