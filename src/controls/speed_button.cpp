// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "controls/speed_button.h"

#include "controls/classic_style.h"

#include <QBackingStore>
#include <QEvent>
#include <QImage>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QStyleOptionButton>

#include <algorithm>

namespace calc {

SpeedButton::SpeedButton(QWidget *parent)
    : QPushButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAutoDefault(false);
    setDefault(false);
}

void SpeedButton::setCommandKeys(const QString &command, const QList<QKeySequence> &keys)
{
    m_command = command;
    m_keys = keys;
    m_toolTipComposed = false;
}

bool SpeedButton::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip && !m_toolTipComposed)
        composeToolTip();
    // A new theme or application font can change how text is smoothed, which the faces' keys
    // do not show.
    if (event->type() == QEvent::ThemeChange || event->type() == QEvent::ApplicationFontChange)
        std::ranges::fill(m_faces, Face {});
    return QPushButton::event(event);
}

void SpeedButton::mousePressEvent(QMouseEvent *event)
{
    m_keepsFaces = true;
    QPushButton::mousePressEvent(event);
}

void SpeedButton::paintEvent(QPaintEvent *event)
{
    if (!m_keepsFaces) {
        QPushButton::paintEvent(event);
        return;
    }
    QStyleOptionButton option;
    initStyleOption(&option);
    const FaceKey key = faceKey(option);
    Face &face = m_faces[option.state.testFlag(QStyle::State_Sunken) ? 1 : 0];
    if (!face.pixels.isNull() && face.key == key) {
        QPainter(this).drawPixmap(0, 0, face.pixels);
        return;
    }
    QPushButton::paintEvent(event);
    keepFace(face, key, option, *event);
}

int SpeedButton::keptFaces() const
{
    return int(
        std::ranges::count_if(m_faces, [](const Face &face) { return !face.pixels.isNull(); }));
}

SpeedButton::FaceKey SpeedButton::faceKey(const QStyleOptionButton &option) const
{
    return { .state = int(option.state),
        .features = int(option.features),
        .direction = int(option.direction),
        .size = size(),
        .ratio = devicePixelRatio(),
        .screen = screen(),
        .palette = option.palette.cacheKey(),
        .icon = option.icon.cacheKey(),
        .font = font(),
        .text = option.text,
        .style = style() };
}

void SpeedButton::keepFace(
    Face &face, const FaceKey &key, const QStyleOptionButton &option, const QPaintEvent &event)
{
    face = {};
    // Taken from the window rather than drawn into a pixmap, as the toolkit smooths text by the
    // screen's subpixel order only where it draws on the window itself. So only a whole face,
    // all of it shown, drawn in the window's own pixels (not in a grab or a render), and
    // covering what lies behind it: the classic style's bevel is opaque in a plain colour,
    // other styles blend their edges with the window behind.
    const QBrush &fill = option.palette.button();
    if (!event.region().contains(rect()) || !visibleRegion().contains(rect())
        || fill.style() != Qt::SolidPattern || !fill.isOpaque()
        || !ClassicStyle::isClassic(style()))
        return;
    QBackingStore *store = backingStore();
    QPaintDevice *device = store ? store->paintDevice() : nullptr;
    if (!device || device->devType() != QInternal::Image)
        return;
    QPainter probe(this);
    if (!probe.isActive() || probe.paintEngine()->paintDevice() != device
        || probe.deviceTransform().type() > QTransform::TxScale)
        return;
    const QRectF drawn = probe.deviceTransform().mapRect(QRectF(rect()));
    const QRect whole = drawn.toRect();
    const QImage &window = *static_cast<QImage *>(device);
    if (QRectF(whole) != drawn || !window.rect().contains(whole))
        return;
    face.key = key;
    face.pixels = QPixmap::fromImage(window.copy(whole));
    face.pixels.setDevicePixelRatio(key.ratio);
}

void SpeedButton::composeToolTip()
{
    m_toolTipComposed = true;
    QStringList names;
    for (const QKeySequence &key : std::as_const(m_keys))
        names << key.toString(QKeySequence::NativeText);
    setToolTip(
        names.isEmpty() ? m_command : m_command + QStringLiteral(" (%1)").arg(names.join(u", ")));
}

} // namespace calc
