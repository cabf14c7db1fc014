// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The readability rule: the contrast ratio itself, and how a text and what it is drawn on are
// shown under the colours of the schemes people use. A pair that reads well stays exactly as it
// is; in any other, the colour that needs the smaller change of lightness moves (hue and
// saturation kept) by as little as reaches 4.5:1, and the other stays as it is.

#include "controls/contrast.h"

#include <QColor>
#include <QTest>

#include <cstdlib>

using calc::contrastRatio;
using calc::minimumContrast;
using calc::ReadablePair;
using calc::readablePair;

namespace {

constexpr QRgb black = 0xff000000;
constexpr QRgb white = 0xffffffff;
constexpr QRgb purple = 0xff800080;
constexpr QRgb yellow = 0xffffff00;
constexpr QRgb lime = 0xff00ff00;
constexpr QRgb aqua = 0xff00ffff;
constexpr QRgb blue = 0xff0000ff;

using Moved = ReadablePair::Moved;
enum class Change { None, Darker, Lighter };

// How many steps of HSL lightness the colour must move, either way, to read on `other`.
int stepsToRead(QRgb colour, QRgb other)
{
    const QColor hsl = QColor(colour).toHsl();
    for (int step = 0; step <= 255; ++step) {
        for (const int lightness : { hsl.lightness() - step, hsl.lightness() + step }) {
            if (lightness < 0 || lightness > 255)
                continue;
            const QRgb moved = QColor::fromHsl(hsl.hslHue(), hsl.hslSaturation(), lightness).rgb();
            if (contrastRatio(moved, other) >= minimumContrast)
                return step;
        }
    }
    return 256;
}

} // namespace

class TestContrast final : public QObject {
    Q_OBJECT

private slots:
    void ratioOfKnownPairs_data();
    void ratioOfKnownPairs();
    void readableColour_data();
    void readableColour();
};

void TestContrast::ratioOfKnownPairs_data()
{
    QTest::addColumn<QRgb>("first");
    QTest::addColumn<QRgb>("second");
    QTest::addColumn<double>("ratio");

    QTest::newRow("black on white") << black << white << 21.0;
    QTest::newRow("white on black, either order") << white << black << 21.0;
    QTest::newRow("a colour on itself") << purple << purple << 1.0;
    // The darkest grey that passes on white, and the lightest that does not.
    QTest::newRow("#767676 on white") << QRgb(0xff767676) << white << 4.54;
    QTest::newRow("#777777 on white") << QRgb(0xff777777) << white << 4.48;
    QTest::newRow("yellow on Qt's default highlight") << yellow << QRgb(0xff308cc6) << 3.44;
    QTest::newRow("purple on Breeze Dark's button face") << purple << QRgb(0xff31363b) << 1.3;
}

void TestContrast::ratioOfKnownPairs()
{
    QFETCH(QRgb, first);
    QFETCH(QRgb, second);
    QFETCH(double, ratio);
    QCOMPARE(qRound(contrastRatio(first, second) * 100) / 100.0, ratio);
}

void TestContrast::readableColour_data()
{
    QTest::addColumn<QRgb>("text");
    QTest::addColumn<QRgb>("background");
    QTest::addColumn<bool>("backgroundMayMove");
    QTest::addColumn<Moved>("moved");
    QTest::addColumn<Change>("change");

    // The window's own fixed pairs read well under any scheme.
    QTest::newRow("yellow on purple") << yellow << purple << true << Moved::Neither << Change::None;
    QTest::newRow("lime on purple") << lime << purple << true << Moved::Neither << Change::None;
    QTest::newRow("blue on aqua") << blue << aqua << true << Moved::Neither << Change::None;
    // The designed colours on the system's, under the schemes people use.
    QTest::newRow("purple on Qt's light button face")
        << purple << QRgb(0xffefefef) << true << Moved::Neither << Change::None;
    QTest::newRow("purple on Breeze's button face")
        << purple << QRgb(0xffeff0f1) << true << Moved::Neither << Change::None;
    QTest::newRow("yellow on black (high contrast)")
        << yellow << black << true << Moved::Neither << Change::None;
    QTest::newRow("purple on white (high contrast)")
        << purple << white << true << Moved::Neither << Change::None;
    // Yellow cannot get lighter, and darkening it enough takes it near black: the highlight
    // deepens a little instead and the design's yellow stays.
    QTest::newRow("yellow on Qt's default highlight: the blue deepens")
        << yellow << QRgb(0xff308cc6) << true << Moved::Background << Change::Darker;
    QTest::newRow("yellow on Breeze's highlight: the blue deepens")
        << yellow << QRgb(0xff3daee9) << true << Moved::Background << Change::Darker;
    QTest::newRow("yellow on Adwaita's highlight: the blue deepens")
        << yellow << QRgb(0xff3584e4) << true << Moved::Background << Change::Darker;
    QTest::newRow("yellow on high contrast's cyan highlight: the cyan deepens")
        << yellow << QRgb(0xff1aebff) << true << Moved::Background << Change::Darker;
    // A dark face cannot get dark enough and would have to turn grey: the purple lightens, and
    // the user's dark scheme stays.
    QTest::newRow("purple on Breeze Dark's button face: the purple lightens")
        << purple << QRgb(0xff31363b) << true << Moved::Text << Change::Lighter;
    QTest::newRow("purple on Adwaita-dark's button face: the purple lightens")
        << purple << QRgb(0xff353535) << true << Moved::Text << Change::Lighter;
    QTest::newRow("purple on black (high contrast): the purple lightens")
        << purple << black << true << Moved::Text << Change::Lighter;
    // Drawn on another control's face, which is not its to move.
    QTest::newRow("yellow on Qt's default highlight, kept: the yellow darkens")
        << yellow << QRgb(0xff308cc6) << false << Moved::Text << Change::Darker;
    // At the bound, and just short of it: white can get no lighter.
    QTest::newRow("#767676 on white stays")
        << QRgb(0xff767676) << white << true << Moved::Neither << Change::None;
    QTest::newRow("#777777 on white: the grey darkens")
        << QRgb(0xff777777) << white << true << Moved::Text << Change::Darker;
    // Mid-grey on mid-grey: each could move, the nearer wins.
    QTest::newRow("grey on lighter grey: the text darkens")
        << QRgb(0xff808080) << QRgb(0xff8a8a8a) << true << Moved::Text << Change::Darker;
    QTest::newRow("light grey on dark: the text lightens")
        << QRgb(0xff505050) << QRgb(0xff404040) << true << Moved::Text << Change::Lighter;
}

void TestContrast::readableColour()
{
    QFETCH(QRgb, text);
    QFETCH(QRgb, background);
    QFETCH(bool, backgroundMayMove);
    QFETCH(Moved, moved);
    QFETCH(Change, change);

    const ReadablePair shown = readablePair(text, background, backgroundMayMove);
    QVERIFY2(contrastRatio(shown.text, shown.background) >= minimumContrast,
        qPrintable(QStringLiteral("%1 on %2: %3")
                       .arg(QColor(shown.text).name(), QColor(shown.background).name())
                       .arg(contrastRatio(shown.text, shown.background))));
    QCOMPARE(shown.moved, moved);
    if (moved == Moved::Neither) {
        QCOMPARE(QColor(shown.text).name(), QColor(text).name());
        QCOMPARE(QColor(shown.background).name(), QColor(background).name());
        return;
    }

    const bool textMoved = moved == Moved::Text;
    const QRgb designed = textMoved ? text : background;
    const QRgb stays = textMoved ? background : text;
    QCOMPARE(QColor(textMoved ? shown.background : shown.text).name(), QColor(stays).name());
    // The moved colour is the designed one's hue and saturation at another lightness.
    const QColor before = QColor(designed).toHsl();
    const QRgb after = textMoved ? shown.text : shown.background;
    int lightness = 0;
    while (lightness <= 255
        && QColor::fromHsl(before.hslHue(), before.hslSaturation(), lightness).rgb() != after)
        ++lightness;
    QVERIFY2(
        lightness <= 255, qPrintable(QColor(after).name() + QStringLiteral(" is another hue")));
    QCOMPARE(lightness < before.lightness(), change == Change::Darker);

    // No smaller change of lightness, either way, would have been enough; and the other colour
    // would have had to move at least as far (farther, for the background to move).
    const int steps = std::abs(lightness - before.lightness());
    QCOMPARE(stepsToRead(designed, stays), steps);
    if (backgroundMayMove) {
        const int otherSteps
            = textMoved ? stepsToRead(background, text) : stepsToRead(text, background);
        QVERIFY2(textMoved ? otherSteps >= steps : otherSteps > steps,
            qPrintable(QStringLiteral("%1 steps, the other %2").arg(steps).arg(otherSteps)));
    }
}

QTEST_GUILESS_MAIN(TestContrast)
#include "tst_contrast.moc"
