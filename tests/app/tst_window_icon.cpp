// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The window icon the program draws for itself is, size for size and pixel for pixel, the icon
// installed for the desktop.

#include "app/start_up.h"

#include <QImage>
#include <QTest>

class TestWindowIcon final : public QObject {
    Q_OBJECT

private slots:
    void everySizeIsTheInstalledPicture_data();
    void everySizeIsTheInstalledPicture();
};

namespace {

const QList<int> iconSizes { CALC_ICON_SIZES };

} // namespace

void TestWindowIcon::everySizeIsTheInstalledPicture_data()
{
    QTest::addColumn<int>("side");
    for (const int side : iconSizes)
        QTest::newRow(qPrintable(QString::number(side))) << side;
}

void TestWindowIcon::everySizeIsTheInstalledPicture()
{
    QFETCH(int, side);
    const QIcon icon = calc::iconOfSizes(iconSizes);
    QCOMPARE(icon.availableSizes().size(), iconSizes.size());
    const QImage drawn
        = icon.pixmap(QSize(side, side)).toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage installed = QImage(QStringLiteral(CALC_ICON_DIR "/calcolatrice-%1.png").arg(side))
                                 .convertToFormat(QImage::Format_ARGB32);
    QVERIFY(!installed.isNull());
    QCOMPARE(drawn.size(), installed.size());
    QCOMPARE(drawn, installed);
}

QTEST_MAIN(TestWindowIcon)
#include "tst_window_icon.moc"
