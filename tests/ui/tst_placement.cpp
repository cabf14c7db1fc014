// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Where the window opens: its design place when that fits, else moved just enough, its
// top-left corner first; and that place, in the screen's device pixels, in the toolkit's
// logical coordinates on a screen of any density.

#include "ui/placement.h"

#include <QTest>

using calc::logicalPlace;
using calc::placeOnScreen;

// Checks two functions by value alone, without opening a window: placeOnScreen fits a frame into
// the available area, and logicalPlace converts a design position for a screen's pixel ratio.
class TestPlacement final : public QObject {
    Q_OBJECT

private slots:
    void movesOnlyAsFarAsNeeded_data();
    void movesOnlyAsFarAsNeeded();
    void designPlaceIsInDevicePixels_data();
    void designPlaceIsInDevicePixels();
};

void TestPlacement::movesOnlyAsFarAsNeeded_data()
{
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QRect>("expected");

    const QRect screen(0, 0, 1280, 1024);
    QTest::newRow("fits: stays") << QRect(193, 106, 449, 313) << screen
                                 << QRect(193, 106, 449, 313);
    QTest::newRow("fits exactly") << QRect(0, 0, 1280, 1024) << screen << screen;
    // The right edge decides: 1280 - 449 = 831. In the next row the bottom does: 1024 - 313 = 711.
    // The other coordinate stays as it was.
    QTest::newRow("past the right edge")
        << QRect(1000, 106, 449, 313) << screen << QRect(831, 106, 449, 313);
    QTest::newRow("past the bottom edge")
        << QRect(193, 900, 449, 313) << screen << QRect(193, 711, 449, 313);
    QTest::newRow("above and left of it")
        << QRect(-50, -20, 449, 313) << screen << QRect(0, 0, 449, 313);
    // A frame larger than the area is shrunk to it as well as moved.
    QTest::newRow("screen smaller than the window")
        << QRect(193, 106, 449, 313) << QRect(0, 0, 320, 240) << QRect(0, 0, 320, 240);
    // Each axis is handled by itself: the width is cut to 320, while the height of 200 fits and
    // only moves up, to 240 - 200 = 40.
    QTest::newRow("wider only") << QRect(193, 106, 449, 200) << QRect(0, 0, 320, 240)
                                << QRect(0, 40, 320, 200);
    QTest::newRow("a panel at the top takes room")
        << QRect(193, 10, 449, 313) << QRect(0, 30, 1280, 994) << QRect(193, 30, 449, 313);
    // The area need not start at zero: x rises from 193 to 1280, and y stays since 106 + 313 is
    // within 600.
    QTest::newRow("second screen to the right")
        << QRect(193, 106, 449, 313) << QRect(1280, 0, 800, 600) << QRect(1280, 106, 449, 313);
}

void TestPlacement::movesOnlyAsFarAsNeeded()
{
    QFETCH(QRect, frame);
    QFETCH(QRect, available);
    QFETCH(QRect, expected);

    QCOMPARE(placeOnScreen(frame, available), expected);
}

void TestPlacement::designPlaceIsInDevicePixels_data()
{
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<double>("ratio");
    QTest::addColumn<QPoint>("expected");

    // Results are rounded to the nearest: 193 / 2 = 96.5 gives 97, and 106 / 1.5 = 70.67 gives 71.
    // On the second screen the distance from its corner is what is divided: (193 + 1280) / 2 =
    // 736.5 gives 737, which is added to the corner.
    const QRect screen(0, 0, 1280, 1024);
    QTest::newRow("96 dpi: unchanged") << screen << 1.0 << QPoint(193, 106);
    QTest::newRow("192 dpi: halved, to the nearest") << screen << 2.0 << QPoint(97, 53);
    QTest::newRow("288 dpi") << screen << 3.0 << QPoint(64, 35);
    QTest::newRow("a ratio of 1.5") << screen << 1.5 << QPoint(129, 71);
    // A screen keeps its own top-left corner in logical coordinates.
    QTest::newRow("second screen at 192 dpi")
        << QRect(-1280, 0, 1280, 1024) << 2.0 << QPoint(-1280 + 737, 53);
    // A ratio of zero must not be divided by; the position is expected back as given.
    QTest::newRow("unknown ratio: unchanged") << screen << 0.0 << QPoint(193, 106);
}

void TestPlacement::designPlaceIsInDevicePixels()
{
    QFETCH(QRect, screen);
    QFETCH(double, ratio);
    QFETCH(QPoint, expected);

    QCOMPARE(logicalPlace(QPoint(193, 106), screen, ratio), expected);
}

// Rectangles and points belong to Qt Core, so no GUI application or display is needed.
QTEST_GUILESS_MAIN(TestPlacement)
#include "tst_placement.moc"
