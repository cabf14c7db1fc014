// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The window's style must draw exactly what the toolkit's classic style draws, whether it
// draws a field's panel or copies back one it kept.

#include "controls/classic_style.h"

#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QStyleFactory>
#include <QStyleOptionFrame>
#include <QTest>

#include <functional>
#include <memory>

using calc::ClassicStyle;

namespace {

// How the panel is drawn: the option the field gives and the painter it is drawn with.
struct Drawing {
    QRectF place { 3, 5, 120, 30 }; // where on the canvas, in the painter's units
    qreal scale = 1;
    QStyle::State state = QStyle::State_Enabled;
    QPalette palette;
    bool readOnly = false;
    qreal opacity = 1;
    QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver;
    QImage::Format format = QImage::Format_RGB32;
    int lineWidth = -1; // the style's own
    QPoint origin; // where the option puts the panel in the painter's own coordinates
};

// Whether the style must keep the panel: where Qt's drawing leaves gaps (its bevel does at
// some scales) a copy would not show the same and must not be kept, elsewhere either holds.
enum class Kept { Yes, No, Either };

// What is behind the panel shows wherever the panel does not cover it.
QImage canvas(QImage::Format format)
{
    QImage image(200, 80, format);
    QPainter painter(&image);
    for (int y = 0; y < image.height(); y += 4) {
        for (int x = 0; x < image.width(); x += 4)
            painter.fillRect(x, y, 4, 4, (x + y) % 8 ? Qt::magenta : Qt::darkGreen);
    }
    return image;
}

QImage drawn(const QStyle &style, const Drawing &how, QLineEdit &field)
{
    QImage image = canvas(how.format);
    QPainter painter(&image);
    painter.scale(how.scale, how.scale);
    painter.translate(how.place.topLeft() - how.origin);
    painter.setOpacity(how.opacity);
    painter.setCompositionMode(how.mode);
    field.setReadOnly(how.readOnly);
    QStyleOptionFrame option;
    option.initFrom(&field);
    option.rect = QRect(how.origin, how.place.size().toSize());
    option.state = how.state | (how.readOnly ? QStyle::State_ReadOnly : QStyle::State_None);
    option.palette = how.palette;
    if (!(how.state & QStyle::State_Enabled))
        option.palette.setCurrentColorGroup(QPalette::Disabled);
    option.lineWidth = how.lineWidth >= 0
        ? how.lineWidth
        : style.pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &field);
    style.drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, &field);
    return image;
}

QPalette withColour(QPalette::ColorRole role, const QColor &colour)
{
    QPalette palette = QApplication::palette();
    palette.setColor(role, colour);
    return palette;
}

} // namespace

Q_DECLARE_METATYPE(Drawing)
Q_DECLARE_METATYPE(Kept)

class TestClassicStyle final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void drawsAsTheClassicStyle_data();
    void drawsAsTheClassicStyle();
    void keepsFewPanels();
    void fieldsOnTheWindowLookTheSame();

private:
    // One style and one field for every row, as the window has: no row may get another's
    // panel.
    std::unique_ptr<ClassicStyle> m_shared;
    std::unique_ptr<QLineEdit> m_field;
};

void TestClassicStyle::initTestCase()
{
    m_shared.reset(ClassicStyle::create());
    QVERIFY(m_shared);
    m_field = std::make_unique<QLineEdit>();
}

void TestClassicStyle::drawsAsTheClassicStyle_data()
{
    QTest::addColumn<Drawing>("how");
    QTest::addColumn<Kept>("kept");

    const Drawing plain;
    const auto with = [&plain](const std::function<void(Drawing &)> &change) {
        Drawing how = plain;
        change(how);
        return how;
    };
    QTest::newRow("plain") << plain << Kept::Yes;
    QTest::newRow("focused") << with([](Drawing &d) { d.state |= QStyle::State_HasFocus; })
                             << Kept::Yes;
    QTest::newRow("read-only") << with([](Drawing &d) { d.readOnly = true; }) << Kept::Yes;
    QTest::newRow("disabled") << with([](Drawing &d) {
        d.state = QStyle::State_None;
        d.palette.setColor(QPalette::Disabled, QPalette::Base, Qt::lightGray);
    }) << Kept::Yes;
    QTest::newRow("no bevel") << with([](Drawing &d) { d.lineWidth = 0; }) << Kept::Yes;
    QTest::newRow("away from the painter's origin") << with([](Drawing &d) {
        d.origin = { 7, 3 };
    }) << Kept::Yes;
    QTest::newRow("another size") << with([](Drawing &d) {
        d.place.setSize({ 60, 41 });
    }) << Kept::Yes;
    QTest::newRow("a dark base") << with([](Drawing &d) {
        d.palette = withColour(QPalette::Base, Qt::black);
    }) << Kept::Yes;
    QTest::newRow("a dark bevel") << with([](Drawing &d) {
        d.palette = withColour(QPalette::Dark, Qt::red);
    }) << Kept::Yes;
    QTest::newRow("twice the scale") << with([](Drawing &d) { d.scale = 2; }) << Kept::Either;
    QTest::newRow("half as much again") << with([](Drawing &d) {
        d.scale = 1.5;
        d.place.moveTopLeft({ 2, 4 });
    }) << Kept::Either;
    QTest::newRow("no bevel, twice the scale") << with([](Drawing &d) {
        d.scale = 2;
        d.lineWidth = 0;
    }) << Kept::Yes;
    QTest::newRow("no bevel, half as much again") << with([](Drawing &d) {
        d.scale = 1.5;
        d.place.moveTopLeft({ 2, 4 });
        d.lineWidth = 0;
    }) << Kept::Yes;
    QTest::newRow("on a window with alpha")
        << with([](Drawing &d) { d.format = QImage::Format_ARGB32_Premultiplied; }) << Kept::Yes;

    // Copies that would not show the same pixels: drawn every time.
    QTest::newRow("between pixels") << with([](Drawing &d) {
        d.scale = 1.5;
        d.place.moveTopLeft({ 3, 5 });
        d.lineWidth = 0;
    }) << Kept::No;
    QTest::newRow("half transparent") << with([](Drawing &d) { d.opacity = 0.5; }) << Kept::No;
    QTest::newRow("composed otherwise")
        << with([](Drawing &d) { d.mode = QPainter::CompositionMode_Multiply; }) << Kept::No;
    QTest::newRow("a see-through base")
        << with([](Drawing &d) { d.palette = withColour(QPalette::Base, QColor(0, 0, 255, 90)); })
        << Kept::No;
    QTest::newRow("a textured base") << with([](Drawing &d) {
        QImage texture(2, 1, QImage::Format_RGB32);
        texture.setPixel(0, 0, qRgb(0, 0, 255));
        texture.setPixel(1, 0, qRgb(255, 255, 0));
        d.palette = QApplication::palette();
        d.palette.setBrush(QPalette::Base, QBrush(texture));
    }) << Kept::No;
}

// Drawn three times, as a field draws it on every repaint: first drawn, then kept, then
// copied. Each must match the classic style's drawing.
void TestClassicStyle::drawsAsTheClassicStyle()
{
    QFETCH(Drawing, how);
    QFETCH(Kept, kept);

    const std::unique_ptr<QStyle> classic(QStyleFactory::create(QStringLiteral("Windows")));
    const std::unique_ptr<ClassicStyle> style(ClassicStyle::create());
    QVERIFY(classic && style);
    QLineEdit &field = *m_field;
    const QImage expected = drawn(*classic, how, field);
    for (int time = 1; time <= 3; ++time) {
        QVERIFY2(drawn(*style, how, field) == expected, qPrintable(QString::number(time)));
        QVERIFY2(drawn(*m_shared, how, field) == expected, "after the other rows");
    }
    if (kept != Kept::Either)
        QCOMPARE(style->keptPanels() > 0, kept == Kept::Yes);
}

// A field's panels are few; more than that, and the oldest are dropped.
void TestClassicStyle::keepsFewPanels()
{
    const std::unique_ptr<ClassicStyle> style(ClassicStyle::create());
    QVERIFY(style);
    QLineEdit field;
    for (int width = 40; width < 60; ++width) {
        Drawing how;
        how.place.setWidth(width);
        for (int time = 0; time < 3; ++time)
            (void)drawn(*style, how, field);
    }
    QCOMPARE(style->keptPanels(), 6);
}

// Real fields on a shown window, repainted as a result repaints them, against fields in the
// toolkit's classic style.
void TestClassicStyle::fieldsOnTheWindowLookTheSame()
{
    const std::unique_ptr<QStyle> classic(QStyleFactory::create(QStringLiteral("Windows")));
    const std::unique_ptr<ClassicStyle> style(ClassicStyle::create());
    QVERIFY(classic && style);
    QWidget window;
    window.resize(300, 120);
    auto *ours = new QLineEdit(&window);
    auto *theirs = new QLineEdit(&window);
    ours->setStyle(style.get());
    theirs->setStyle(classic.get());
    // Neither takes the focus, so both are drawn in the same state.
    ours->setFocusPolicy(Qt::NoFocus);
    theirs->setFocusPolicy(Qt::NoFocus);
    // Neither takes the focus, so both are drawn in the same state.
    ours->setFocusPolicy(Qt::NoFocus);
    theirs->setFocusPolicy(Qt::NoFocus);
    ours->setGeometry(10, 10, 120, 40);
    theirs->setGeometry(150, 10, 120, 40);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    const auto lookAlike = [&] {
        for (int time = 0; time < 3; ++time) {
            ours->repaint();
            theirs->repaint();
        }
        const QImage shown = window.screen()->grabWindow(window.winId()).toImage();
        const qreal ratio = window.devicePixelRatio();
        const auto pixels = [&](QLineEdit *field) {
            const QRect area = field->geometry();
            return shown.copy(QRect(area.topLeft() * ratio, area.size() * ratio));
        };
        return pixels(ours) == pixels(theirs);
    };
    const QList<std::pair<const char *, std::function<void(QLineEdit *)>>> changes {
        { "empty", [](QLineEdit *) {} },
        { "a number", [](QLineEdit *f) { f->setText(QStringLiteral("-2147483648")); } },
        { "read-only", [](QLineEdit *f) { f->setReadOnly(true); } },
        { "disabled", [](QLineEdit *f) { f->setEnabled(false); } },
        { "enabled again", [](QLineEdit *f) { f->setEnabled(true); } },
        { "a new size", [](QLineEdit *f) { f->resize(90, 53); } },
        { "a new palette",
            [](QLineEdit *f) {
                QPalette palette = f->palette();
                palette.setColor(QPalette::Base, Qt::cyan);
                palette.setColor(QPalette::Text, Qt::black);
                f->setPalette(palette);
            } },
        { "emptied", [](QLineEdit *f) { f->clear(); } },
    };
    for (const auto &[after, change] : changes) {
        change(ours);
        change(theirs);
        QVERIFY2(lookAlike(), after);
    }
    QVERIFY(style->keptPanels() > 0);
}

QTEST_MAIN(TestClassicStyle)
#include "tst_classic_style.moc"
