// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The panel: a client area inside the outer edge that clips its children, a one-pixel raised
// bevel, and one line of caption aligned as asked. Checked on what the panel paints.

#include "controls/panel.h"

#include <QApplication>
#include <QImage>
#include <QTest>

#include <memory>

using calc::Panel;

namespace {

// Paints a Panel into an image and checks its client area, bevel and caption by the colour found
// at each position. init() gives the panel four palette colours that are easy to tell apart, so a
// pixel's colour shows which part was painted there. paintedPanel() supplies the images, and
// inkBounds() reduces one to the rectangle that differs from the background, from which the
// caption test measures the gaps on both sides.
const QColor face(255, 255, 255);
const QColor ink(0, 0, 0);
const QColor light(10, 200, 10);
const QColor dark(10, 10, 200);

// The smallest rectangle inside `area` holding every pixel that is not the face colour.
QRect inkBounds(const QImage &image, const QRect &area)
{
    // Starts empty. Uniting an empty rectangle with a pixel gives that pixel, and an area without
    // ink returns it still empty, which alignsCaption() checks for.
    QRect bounds;
    // QRect's bottom() and right() are the last row and column inside it, so the loops include
    // them.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (image.pixelColor(x, y) != face)
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

} // namespace

class TestPanel final : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void clientAreaFollowsOuterEdge();
    void paintsBevelAndClipsChildren();
    void alignsCaption_data();
    void alignsCaption();

private:
    QImage paintedPanel() const;

    std::unique_ptr<QWidget> m_window;
    Panel *m_panel = nullptr;
};

void TestPanel::init()
{
    m_window = std::make_unique<QWidget>();
    m_window->resize(300, 100);
    m_panel = new Panel(m_window.get());
    m_panel->setGeometry(10, 10, 200, 30);
    QPalette palette = m_panel->palette();
    palette.setColor(QPalette::Window, face);
    palette.setColor(QPalette::WindowText, ink);
    palette.setColor(QPalette::Light, light);
    palette.setColor(QPalette::Dark, dark);
    m_panel->setPalette(palette);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TestPanel::cleanup()
{
    m_window.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY2(QApplication::topLevelWidgets().isEmpty(), "a top-level window leaked");
}

// Grabs the panel together with its children. The conversion drops transparency, so pixels compare
// equal to the opaque colours above. Image positions are used as widget coordinates, which needs a
// device pixel ratio of 1.
QImage TestPanel::paintedPanel() const
{
    return m_panel->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

void TestPanel::clientAreaFollowsOuterEdge()
{
    QCOMPARE(m_panel->frameShape(), QFrame::WinPanel);
    QCOMPARE(m_panel->frameShadow(), QFrame::Sunken);
    QCOMPARE(m_panel->focusPolicy(), Qt::NoFocus);
    // With no frame the client area would simply be the whole panel, and the comparisons would say
    // little.
    QVERIFY(m_panel->frameWidth() > 0);
    QCOMPARE(m_panel->clientArea()->geometry(), m_panel->contentsRect());

    m_panel->resize(420, 44);
    // No pass of the event loop lies between, so the client area must follow within resize()
    // itself.
    QCOMPARE(m_panel->clientArea()->geometry(), m_panel->contentsRect());
    QCOMPARE(m_panel->clientArea()->width(), 420 - 2 * m_panel->frameWidth());
}

void TestPanel::paintsBevelAndClipsChildren()
{
    // A child larger than the client area, starting above and left of it, as Panel2 does.
    auto *child = new QWidget(m_panel->clientArea());
    QPalette red = child->palette();
    red.setColor(QPalette::Window, Qt::red);
    child->setPalette(red);
    child->setAutoFillBackground(true);
    const QRect inside = m_panel->contentsRect();
    // Sticks out by 8 pixels on each side: it starts 8 before the client area and is 16 larger.
    // Unclipped, it would paint over the outer edge.
    child->setGeometry(-8, -8, inside.width() + 16, inside.height() + 16);
    child->show();

    const QImage image = paintedPanel();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Comparing the two answers catches both errors: red outside the contents, and a pixel
            // inside that is not red.
            if ((image.pixelColor(x, y) == QColor(Qt::red)) != inside.contains(x, y))
                QFAIL(qPrintable(QStringLiteral("the child paints %1,%2 wrongly").arg(x).arg(y)));
        }
    }

    child->hide();
    const QImage bare = paintedPanel();
    // Sampled half-way along each edge, clear of the corners where light and dark meet.
    const int middle = inside.center().y();
    QCOMPARE(bare.pixelColor(inside.left(), middle), light);
    QCOMPARE(bare.pixelColor(inside.center().x(), inside.top()), light);
    QCOMPARE(bare.pixelColor(inside.right(), middle), dark);
    QCOMPARE(bare.pixelColor(inside.center().x(), inside.bottom()), dark);
}

void TestPanel::alignsCaption_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<Qt::Alignment>("alignment");

    // The explicit type matters: QTest requires a value of exactly the column's type, and a bare
    // Qt::AlignLeft is a different one.
    QTest::newRow("left") << QStringLiteral("12,6") << Qt::Alignment(Qt::AlignLeft);
    QTest::newRow("centred") << QStringLiteral("Panel2") << Qt::Alignment(Qt::AlignHCenter);
    QTest::newRow("right") << QStringLiteral("12:34:56") << Qt::Alignment(Qt::AlignRight);
}

void TestPanel::alignsCaption()
{
    QFETCH(QString, caption);
    QFETCH(Qt::Alignment, alignment);

    m_panel->setCaptionAlignment(alignment);
    m_panel->setCaption(caption);
    QCOMPARE(m_panel->caption(), caption);

    // The area inside the bevel; the caption's ink must lie in it, placed as asked.
    const QRect textArea = m_panel->contentsRect().adjusted(1, 1, -1, -1);
    // If the bevel were not left out, its light and dark lines would count as ink and the bounds
    // would span the whole area.
    const QRect bounds = inkBounds(paintedPanel(), textArea);
    QVERIFY2(!bounds.isEmpty(), "no caption painted");
    const int leftGap = bounds.left() - textArea.left();
    const int rightGap = textArea.right() - bounds.right();
    const int slack = 3; // a glyph's side bearing
    if (alignment == Qt::AlignLeft) {
        QVERIFY2(leftGap <= slack, qPrintable(QString::number(leftGap)));
        // Asks for most of the free space on the far side; otherwise a caption filling the whole
        // width would pass as well.
        QVERIFY(rightGap > textArea.width() / 2);
    } else if (alignment == Qt::AlignRight) {
        QVERIFY2(rightGap <= slack, qPrintable(QString::number(rightGap)));
        QVERIFY(leftGap > textArea.width() / 2);
    } else {
        // Shifting the text by one pixel changes the difference between the gaps by two: 70 and 72
        // pass, 70 and 74 do not.
        QVERIFY2(qAbs(leftGap - rightGap) <= slack,
            qPrintable(QStringLiteral("%1 left, %2 right").arg(leftGap).arg(rightGap)));
    }
}

QTEST_MAIN(TestPanel)
#include "tst_panel.moc"
