// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Every text of the window as it is painted, under a light, a dark and two high-contrast
// schemes: the contrast of each caption and field text is measured from the rendered pixels
// (the commonest colour of the text's area is what it is drawn on, the pixel farthest from it
// is the text), never taken from the colours the code chose. Each colour is the design's or
// the scheme's, or, where the pair did not read, that colour at another lightness; under the
// default scheme every designed colour stands and only the strip's blue deepens, there alone.

#include "controls/contrast.h"
#include "controls/edit.h"
#include "controls/label.h"
#include "controls/memo.h"
#include "controls/panel.h"
#include "controls/speed_button.h"
#include "support/colour_schemes.h"
#include "support/form_driver.h"
#include "support/shifted_colour.h"

#include <QHash>
#include <QImage>
#include <QTest>

#include <memory>

using namespace calc;
using calc::test::darkScheme;
using calc::test::FormDriver;
using calc::test::highContrastBlackScheme;
using calc::test::highContrastWhiteScheme;
using calc::test::lightnessAsShown;

namespace {

// The design's colours: a fixed value, or the scheme's colour of a role.
struct Designed {
    QColor text;
    QColor fixedBackground; // invalid: the scheme's button face or highlight
    QPalette::ColorRole systemBackground = QPalette::NoRole;

    QColor background(const QPalette &scheme) const
    {
        return fixedBackground.isValid() ? fixedBackground : scheme.color(systemBackground);
    }
};

const QColor purple(128, 0, 128);
const QColor yellow(255, 255, 0);
const QColor lime(0, 255, 0);
const QColor aqua(0, 255, 255);
const QColor blue(0, 0, 255);

const QHash<QString, Designed> design {
    { QStringLiteral("Label1"), { yellow, purple } },
    { QStringLiteral("Label2"), { lime, purple } },
    { QStringLiteral("Label3"), { lime, purple } },
    { QStringLiteral("Label4"), { purple, {}, QPalette::Button } },
    { QStringLiteral("Label5"), { purple, {}, QPalette::Button } },
    { QStringLiteral("SpeedButton1"), { purple, {}, QPalette::Button } },
    { QStringLiteral("SpeedButton2"), { purple, {}, QPalette::Button } },
    { QStringLiteral("SpeedButton3"), { purple, {}, QPalette::Button } },
    { QStringLiteral("SpeedButton4"), { purple, {}, QPalette::Button } },
    { QStringLiteral("SpeedButton5"), { purple, {}, QPalette::Button } },
    { QStringLiteral("SpeedButton6"), { purple, {}, QPalette::Button } },
    { QStringLiteral("Edit1"), { blue, aqua } },
    { QStringLiteral("edit2"), { blue, aqua } },
    { QStringLiteral("Edit3"), { blue, aqua } },
    { QStringLiteral("Panel1"), { yellow, {}, QPalette::Highlight } },
    { QStringLiteral("Panel2"), { yellow, {}, QPalette::Highlight } },
    { QStringLiteral("Memo1"), { yellow, purple } },
};

struct Measured {
    QColor background;
    QColor text;
    double ratio = 0;
};

Measured measure(const QImage &picture, const QRect &area)
{
    QHash<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[picture.pixel(x, y)];
    }
    Measured measured;
    QRgb background = 0;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            background = it.key();
        }
    }
    measured.background = QColor::fromRgb(background);
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        const double ratio = contrastRatio(it.key(), background);
        if (ratio > measured.ratio) {
            measured.ratio = ratio;
            measured.text = QColor::fromRgb(it.key());
        }
    }
    return measured;
}

QRect inForm(const QWidget *form, const QWidget *widget, const QRect &rect)
{
    return rect.translated(widget->mapTo(form, QPoint(0, 0)));
}

// Where each control's text is painted, in the window's coordinates, clear of edges and bevels.
QHash<QString, QRect> textAreas(const TForm1 &form)
{
    QHash<QString, QRect> areas;
    for (const Label *label : form.findChildren<Label *>())
        areas.insert(label->objectName(), label->geometry());
    for (const SpeedButton *button : form.findChildren<SpeedButton *>())
        areas.insert(button->objectName(), button->geometry().adjusted(4, 4, -4, -4));
    for (const Edit *field : form.findChildren<Edit *>())
        areas.insert(field->objectName(), field->geometry().adjusted(3, 3, -3, -3));
    // Inside the sunken edge, where the editor's viewport is or will be.
    const Memo *notes = form.Memo1;
    areas.insert(QStringLiteral("Memo1"),
        inForm(&form, notes, notes->contentsRect().adjusted(1, 1, -1, -1)));

    // The status strip's own caption lies left of the clock, which lies inside its client area
    // and is clipped by it.
    const QWidget *strip = form.Panel1->clientArea();
    const QRect stripArea = inForm(&form, strip, strip->rect().adjusted(2, 2, -2, -2));
    const QRect clock = inForm(&form, form.Panel2->clientArea(), form.Panel2->clientArea()->rect());
    areas.insert(QStringLiteral("Panel1"),
        stripArea.adjusted(0, 0, clock.left() - 4 - stripArea.right(), 0));
    areas.insert(QStringLiteral("Panel2"), clock.adjusted(3, 3, -3, -3).intersected(stripArea));
    return areas;
}

} // namespace

class TestReadableColours final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void everyTextReadsOnTheScheme_data();
    void everyTextReadsOnTheScheme();

private:
    QPalette m_default;
};

void TestReadableColours::initTestCase()
{
    m_default = QApplication::palette();
}

void TestReadableColours::cleanup()
{
    QApplication::setPalette(m_default);
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

void TestReadableColours::everyTextReadsOnTheScheme_data()
{
    QTest::addColumn<QPalette>("palette");
    QTest::addColumn<bool>("changedWhileShown");
    QTest::addColumn<bool>("isDefault");

    QTest::newRow("default") << QPalette() << false << true;
    const QPalette dark = darkScheme();
    QTest::newRow("dark") << dark << false << false;
    QTest::newRow("dark, chosen while the window is open") << dark << true << false;
    QTest::newRow("high contrast black") << highContrastBlackScheme() << false << false;
    const QPalette highContrastWhite = highContrastWhiteScheme();
    QTest::newRow("high contrast white") << highContrastWhite << false << false;
    // From the default, whose strip is deepened, to a scheme whose own highlight reads.
    QTest::newRow("high contrast white, chosen while the window is open")
        << highContrastWhite << true << false;
}

void TestReadableColours::everyTextReadsOnTheScheme()
{
    QFETCH(QPalette, palette);
    QFETCH(bool, changedWhileShown);
    QFETCH(bool, isDefault);
    if (isDefault)
        palette = m_default;

    if (!changedWhileShown)
        QApplication::setPalette(palette);
    FormDriver driver;
    QVERIFY(driver.isReady());
    TForm1 &form = *driver.form;
    driver.type(form.Edit1, QStringLiteral("20"));
    driver.type(form.edit2, QStringLiteral("22"));
    driver.click(form.SpeedButton3);
    QCOMPARE(form.Edit3->text(), QStringLiteral("42"));
    if (changedWhileShown) {
        QApplication::setPalette(palette);
        // The scheme reaches the controls by posted events, and the window answers it so too.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }

    const QImage picture = form.grab().toImage();
    const QHash<QString, QRect> areas = textAreas(form);
    QCOMPARE(areas.size(), design.size());
    for (auto it = areas.cbegin(); it != areas.cend(); ++it) {
        const Measured measured = measure(picture, it.value());
        const Designed &designed = design.value(it.key());
        const QColor designedBackground = designed.background(palette);
        const QString seen = QStringLiteral("%1: %2 on %3, %4:1")
                                 .arg(it.key(), measured.text.name(), measured.background.name())
                                 .arg(measured.ratio, 0, 'f', 2);
        QVERIFY2(measured.ratio >= minimumContrast, qPrintable(seen));
        const bool textStands = measured.text == designed.text;
        const bool backgroundStands = measured.background == designedBackground;
        if (textStands && backgroundStands)
            continue;
        // One of the two moved, by lightness alone, and only because the pair did not read.
        QVERIFY2(textStands != backgroundStands, qPrintable(seen));
        QVERIFY2(contrastRatio(designed.text.rgb(), designedBackground.rgb()) < minimumContrast,
            qPrintable(seen));
        const QColor &moved = textStands ? measured.background : measured.text;
        const QColor &from = textStands ? designedBackground : designed.text;
        QVERIFY2(lightnessAsShown(moved, from) >= 0, qPrintable(seen));
        if (!isDefault)
            continue;
        // Under the default scheme the design's yellow stays on a blue deepened as little as
        // reads.
        QVERIFY2(textStands && designed.fixedBackground == QColor(), qPrintable(seen));
        const QColor fromHsl = from.toHsl();
        const int lightness = lightnessAsShown(moved, from);
        QVERIFY2(lightness < fromHsl.lightness(), qPrintable(seen));
        const QColor lighter
            = QColor::fromHsl(fromHsl.hslHue(), fromHsl.hslSaturation(), lightness + 1);
        QVERIFY2(contrastRatio(designed.text.rgb(), lighter.rgb()) < minimumContrast,
            qPrintable(seen + QStringLiteral(": %1 reads too").arg(lighter.name())));
    }

    // The selection keeps the scheme's own highlight wherever the strip's was moved.
    form.Edit3->setFocus();
    QTest::keyClick(form.Edit3, Qt::Key_A, Qt::ControlModifier);
    QVERIFY(form.Edit3->hasSelectedText());
    const QImage selected = form.grab(form.Edit3->geometry()).toImage();
    const QColor highlight = palette.color(QPalette::Active, QPalette::Highlight);
    bool highlightSeen = false;
    for (int y = 0; y < selected.height() && !highlightSeen; ++y) {
        for (int x = 0; x < selected.width() && !highlightSeen; ++x)
            highlightSeen = selected.pixel(x, y) == highlight.rgb();
    }
    QVERIFY2(highlightSeen, qPrintable(highlight.name()));
}

QTEST_MAIN(TestReadableColours)
#include "tst_readable_colours.moc"
