// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

// scripts/snapshot-readme, which makes the README's picture from the real program on a display
// of its own.

#include "tool_run.h"

#include <QImage>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using calc::test::runTool;
using namespace Qt::StringLiterals;

class ReadmePictureTest final : public QObject {
    Q_OBJECT

private slots:
    void pictureShowsTheRealWindowWithItsFrame();
};

void ReadmePictureTest::pictureShowsTheRealWindowWithItsFrame()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString out = dir.filePath(u"window.png"_s);
    const auto run = runTool(QStringLiteral(CALC_SOURCE_DIR "/scripts/snapshot-readme"),
        { QStringLiteral(CALC_BUILD_DIR), out }, 90'000);
    QVERIFY2(run.succeeded(), run.report());

    const QImage picture = QImage(out).convertToFormat(QImage::Format_RGB32);
    QVERIFY2(!picture.isNull(), qPrintable(out));
    QSet<QRgb> colours;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            colours.insert(picture.pixel(x, y) | 0xff000000);
    // The design's own colours show it is our window and not an empty screen.
    QVERIFY(colours.contains(qRgb(128, 0, 128))); // the heading and the notes
    QVERIFY(colours.contains(qRgb(0, 255, 255))); // the fields
    QVERIFY(colours.contains(qRgb(0, 255, 0))); // the captions over the fields

    // The frame: the title bar sits above the heading's purple, which starts 16 pixels below
    // the top of the 536-pixel-wide design, scaled as the window is.
    int firstPurpleRow = -1;
    for (int y = 0; y < picture.height() && firstPurpleRow < 0; ++y)
        for (int x = 0; x < picture.width(); ++x)
            if ((picture.pixel(x, y) | 0xff000000) == qRgb(128, 0, 128)) {
                firstPurpleRow = y;
                break;
            }
    const int headingTop = 16 * picture.width() / 536;
    QVERIFY2(firstPurpleRow > headingTop + 10, qPrintable(QString::number(firstPurpleRow)));
}

QTEST_GUILESS_MAIN(ReadmePictureTest)
#include "tst_readme_picture.moc"
