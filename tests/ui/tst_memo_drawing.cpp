// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The window's first frame with the text area still drawing itself is the frame it shows
// once the area's editor is made, pixel for pixel, under light, dark and high-contrast
// schemes and at each density ctest gives the screen. ctest runs this at several densities.

#include "controls/memo.h"
#include "support/colour_schemes.h"
#include "support/form_driver.h"

#include <QDir>
#include <QImage>
#include <QPlainTextEdit>
#include <QTest>

using namespace calc;
using calc::test::darkScheme;
using calc::test::FormDriver;
using calc::test::highContrastBlackScheme;
using calc::test::highContrastWhiteScheme;

namespace {

// Where two frames differ, as "n pixels within x,y wxh", or empty when they are the same.
QString difference(const QImage &one, const QImage &other)
{
    if (one.size() != other.size())
        return QStringLiteral("sizes differ");
    QRect within;
    int pixels = 0;
    for (int y = 0; y < one.height(); ++y) {
        for (int x = 0; x < one.width(); ++x) {
            if (one.pixel(x, y) != other.pixel(x, y)) {
                ++pixels;
                within |= QRect(x, y, 1, 1);
            }
        }
    }
    if (pixels == 0)
        return {};
    return QStringLiteral("%1 pixels within %2,%3 %4x%5")
        .arg(pixels)
        .arg(within.x())
        .arg(within.y())
        .arg(within.width())
        .arg(within.height());
}

} // namespace

class TestMemoDrawing final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void firstFrameIsTheEditors_data();
    void firstFrameIsTheEditors();

private:
    QPalette m_default;
};

void TestMemoDrawing::initTestCase()
{
    m_default = QApplication::palette();
    // A caret that never blinks, so that the frames differ by the text area alone.
    QApplication::setCursorFlashTime(0);
}

void TestMemoDrawing::cleanup()
{
    QApplication::setPalette(m_default);
    QApplication::setFont(QApplication::font(), "QPlainTextEdit");
}

void TestMemoDrawing::firstFrameIsTheEditors_data()
{
    QTest::addColumn<QPalette>("palette");
    QTest::addColumn<bool>("changedWhileShown");
    QTest::addColumn<bool>("editorsOwnFont");

    QTest::newRow("light") << QPalette() << false << false;
    // As a platform theme gives editors its fixed-pitch font: the area's family and size stand.
    QTest::newRow("light, editors given a font of their own") << QPalette() << false << true;
    const QPalette dark = darkScheme();
    QTest::newRow("dark") << dark << false << false;
    QTest::newRow("dark, chosen while the window is open") << dark << true << false;
    QTest::newRow("high contrast black") << highContrastBlackScheme() << false << false;
    QTest::newRow("high contrast white") << highContrastWhiteScheme() << false << false;
}

void TestMemoDrawing::firstFrameIsTheEditors()
{
    QFETCH(QPalette, palette);
    QFETCH(bool, changedWhileShown);
    QFETCH(bool, editorsOwnFont);
    if (palette == QPalette())
        palette = m_default;
    if (editorsOwnFont) {
        QFont fixed(QStringLiteral("monospace"), 9);
        fixed.setStyleHint(QFont::TypeWriter);
        fixed.setItalic(true);
        QApplication::setFont(fixed, "QPlainTextEdit");
    }

    if (!changedWhileShown)
        QApplication::setPalette(palette);
    FormDriver driver;
    QVERIFY(driver.isReady());
    TForm1 &form = *driver.form;
    if (changedWhileShown) {
        QApplication::setPalette(palette);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }

    const QImage drawn = form.grab().toImage();
    QVERIFY2(!form.Memo1->madeEditor(), "the editor was made before the area was used");

    QPlainTextEdit *editor = form.Memo1->editor();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QVERIFY(editor->isVisible());
    QCOMPARE(editor->geometry(), form.Memo1->rect());
    const QImage edited = form.grab().toImage();

    const QString differs = difference(drawn, edited);
    if (!differs.isEmpty()) {
        const QString stem = QDir::temp().filePath(
            QStringLiteral("memo-drawing-%1")
                .arg(
                    QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-').remove(u',')));
        drawn.save(stem + QStringLiteral("-drawn.png"));
        edited.save(stem + QStringLiteral("-edited.png"));
        QFAIL(qPrintable(
            differs + QStringLiteral(" (frames in ") + stem + QStringLiteral("-*.png)")));
    }
}

QTEST_MAIN(TestMemoDrawing)
#include "tst_memo_drawing.moc"
