// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The scaling rule, with the screen's density and the measured text height as inputs, so the
// figures hold whichever fonts are installed.

#include "ui/scaling.h"

#include <QTest>

using calc::DesignScale;

// Checks DesignScale's arithmetic in two parts: font heights derived from dots per inch, and
// geometry derived from the ratio of a measured text height to the design's 45. Qt Test pairs each
// data function with the test of the same name and runs that test once per row. The last test uses
// one fixed scale to check rectangles, points and sizes.
class TestScaling final : public QObject {
    Q_OBJECT

private slots:
    void fontHeightFollowsDensity_data();
    void fontHeightFollowsDensity();

    void geometryFollowsMeasuredHeight_data();
    void geometryFollowsMeasuredHeight();

    void scalesPlaceAndSizeApart();
};

void TestScaling::fontHeightFollowsDensity_data()
{
    // Cell types must match the column exactly, so densities are written as 96.0, not 96.
    QTest::addColumn<int>("design");
    QTest::addColumn<double>("dotsPerInch");
    QTest::addColumn<int>("expected");

    QTest::newRow("96 dpi keeps the design") << 32 << 96.0 << 32;
    QTest::newRow("144 dpi") << 32 << 144.0 << 48;
    QTest::newRow("120 dpi rounds down") << 13 << 120.0 << 16; // 16.25
    QTest::newRow("120 dpi rounds up") << 11 << 120.0 << 14; // 13.75
    QTest::newRow("72 dpi shrinks") << 19 << 72.0 << 14; // 14.25
    QTest::newRow("fractional dpi") << 35 << 96.5 << 35; // 35.18
    // 1 * 24 / 96 is 0.25, which would round to 0; the result is held at 1.
    QTest::newRow("never below one pixel") << 1 << 24.0 << 1;
    QTest::newRow("unknown density keeps the design") << 12 << 0.0 << 12;
}

void TestScaling::fontHeightFollowsDensity()
{
    QFETCH(int, design);
    QFETCH(double, dotsPerInch);
    QFETCH(int, expected);

    QCOMPARE(DesignScale::fontHeight(design, dotsPerInch), expected);
}

void TestScaling::geometryFollowsMeasuredHeight_data()
{
    QTest::addColumn<int>("measured");
    QTest::addColumn<int>("designLength");
    QTest::addColumn<double>("factor");
    QTest::addColumn<int>("expected");

    QTest::newRow("as designed") << 45 << 536 << 1.0 << 536;
    // 37.0 keeps the division in floating point; 37 / 45 would be integer 0.
    QTest::newRow("stand-in font, width") << 37 << 536 << 37.0 / 45 << 441; // 440.71
    QTest::newRow("stand-in font, height") << 37 << 348 << 37.0 / 45 << 286; // 286.13
    QTest::newRow("stand-in font, negative place") << 37 << -8 << 37.0 / 45 << -7; // -6.58
    QTest::newRow("half rounds away from zero") << 90 << -1 << 2.0 << -2;
    QTest::newRow("taller font grows") << 54 << 416 << 1.2 << 499; // 499.2
    QTest::newRow("zero stays zero") << 37 << 0 << 37.0 / 45 << 0;
    // A measured height of 0 must give factor 1, not 0, or all geometry would collapse.
    QTest::newRow("nothing measured keeps the design") << 0 << 318 << 1.0 << 318;
}

void TestScaling::geometryFollowsMeasuredHeight()
{
    QFETCH(int, measured);
    QFETCH(int, designLength);
    QFETCH(double, factor);
    QFETCH(int, expected);

    const DesignScale scale(measured, 45);
    // QCOMPARE compares doubles approximately, and a mismatch ends the row before length() is
    // checked.
    QCOMPARE(scale.geometryFactor(), factor);
    QCOMPARE(scale.length(designLength), expected);
}

void TestScaling::scalesPlaceAndSizeApart()
{
    // Each of left, top, width and height is rounded on its own, so a control keeps its
    // scaled size wherever it stands.
    const DesignScale scale(37, 45);
    // With 37/45, 416 gives 342.04 and 41 gives 33.71, hence 342 and 34.
    QCOMPARE(scale.rect(QRect(416, -8, 129, 41)), QRect(342, -7, 106, 34));
    QCOMPARE(scale.rect(QRect(417, -8, 129, 41)).size(), QSize(106, 34));
    QCOMPARE(scale.point(QPoint(193, 106)), QPoint(159, 87));
    QCOMPARE(scale.size(QSize(536, 348)), QSize(441, 286));
}

// No application object is created, so tests added here can't rely on one.
QTEST_APPLESS_MAIN(TestScaling)
#include "tst_scaling.moc"
