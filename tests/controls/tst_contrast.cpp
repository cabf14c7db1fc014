// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The readability rule: the contrast ratio itself, and which colour a text is shown in on the
// colours of the schemes people use. A designed pair that reads well stays exactly as it is; any
// other keeps its hue and saturation and moves its lightness as little as reaches 4.5:1.

#include "controls/contrast.h"

#include <QColor>
#include <QTest>

#include <cstdlib>

using calc::contrastRatio;
using calc::minimumContrast;
using calc::readableAgainst;

namespace {

constexpr QRgb black = 0xff000000;
constexpr QRgb white = 0xffffffff;
constexpr QRgb purple = 0xff800080;
constexpr QRgb yellow = 0xffffff00;
constexpr QRgb lime = 0xff00ff00;
constexpr QRgb aqua = 0xff00ffff;
constexpr QRgb blue = 0xff0000ff;

enum class Change { None, Darker, Lighter };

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
    QTest::addColumn<QRgb>("designed");
    QTest::addColumn<QRgb>("background");
    QTest::addColumn<Change>("change");

    // The window's own fixed pairs read well under any scheme.
    QTest::newRow("yellow on purple") << yellow << purple << Change::None;
    QTest::newRow("lime on purple") << lime << purple << Change::None;
    QTest::newRow("blue on aqua") << blue << aqua << Change::None;
    // The designed colours on the system's, under the schemes people use.
    QTest::newRow("purple on Qt's light button face") << purple << QRgb(0xffefefef) << Change::None;
    QTest::newRow("purple on Breeze's button face") << purple << QRgb(0xffeff0f1) << Change::None;
    QTest::newRow("yellow on black (high contrast)") << yellow << black << Change::None;
    QTest::newRow("yellow on Qt's default highlight")
        << yellow << QRgb(0xff308cc6) << Change::Darker;
    QTest::newRow("yellow on Breeze's highlight") << yellow << QRgb(0xff3daee9) << Change::Darker;
    QTest::newRow("yellow on Adwaita's highlight") << yellow << QRgb(0xff3584e4) << Change::Darker;
    QTest::newRow("purple on Breeze Dark's button face")
        << purple << QRgb(0xff31363b) << Change::Lighter;
    QTest::newRow("purple on Adwaita-dark's button face")
        << purple << QRgb(0xff353535) << Change::Lighter;
    QTest::newRow("purple on black (high contrast)") << purple << black << Change::Lighter;
    QTest::newRow("purple on white (high contrast)") << purple << white << Change::None;
    // At the bound, and just short of it.
    QTest::newRow("#767676 on white stays") << QRgb(0xff767676) << white << Change::None;
    QTest::newRow("#777777 on white darkens") << QRgb(0xff777777) << white << Change::Darker;
    // Mid-grey behind a mid-grey text: only one way gets far enough.
    QTest::newRow("grey on grey") << QRgb(0xff808080) << QRgb(0xff8a8a8a) << Change::Darker;
    QTest::newRow("light grey on dark") << QRgb(0xff505050) << QRgb(0xff404040) << Change::Lighter;
}

void TestContrast::readableColour()
{
    QFETCH(QRgb, designed);
    QFETCH(QRgb, background);
    QFETCH(Change, change);

    const QRgb shown = readableAgainst(designed, background);
    QVERIFY2(contrastRatio(shown, background) >= minimumContrast,
        qPrintable(QStringLiteral("%1 on %2: %3")
                       .arg(QColor(shown).name(), QColor(background).name())
                       .arg(contrastRatio(shown, background))));
    if (change == Change::None) {
        QCOMPARE(QColor(shown).name(), QColor(designed).name());
        return;
    }

    const QColor before = QColor(designed).toHsl();
    const QColor after = QColor(shown).toHsl();
    QCOMPARE(after.hslHue(), before.hslHue());
    QCOMPARE(after.hslSaturation(), before.hslSaturation());
    QCOMPARE(after.lightness() < before.lightness(), change == Change::Darker);

    // No smaller change of lightness, either way, would have been enough.
    const int moved = std::abs(after.lightness() - before.lightness());
    for (int lightness = before.lightness() - moved + 1; lightness < before.lightness() + moved;
         ++lightness) {
        if (lightness < 0 || lightness > 255)
            continue;
        const QRgb nearer
            = QColor::fromHsl(before.hslHue(), before.hslSaturation(), lightness).rgb();
        QVERIFY2(contrastRatio(nearer, background) < minimumContrast,
            qPrintable(QColor(nearer).name() + QStringLiteral(" would have done")));
    }
}

QTEST_GUILESS_MAIN(TestContrast)
#include "tst_contrast.moc"
