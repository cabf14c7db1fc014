// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The window on a screen of the density ctest gives it (the offscreen platform's screen, at
// 96, 120, 144 or 192 dots per inch), scaled as the program scales: the design place is the
// screen's own pixels, every font height is a whole number of them, and the client area
// follows the window font's height as measured there. The expected figures are worked out
// from the density and the measured height, so they hold whichever font stands in.

#include "app/start_up.h"
#include "support/form_driver.h"
#include "ui/form_design.h"

#include <QFontMetrics>
#include <QTest>

#include <cmath>
#include <cstdlib>
#include <memory>

using namespace calc;
using calc::test::FormDriver;

namespace {

int rounded(double value)
{
    return int(std::lround(value));
}

} // namespace

class TestDensity final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void opensAtTheDesignPlaceInDevicePixels();
    void fontHeightsAreWholeDevicePixels();
    void clientAreaFollowsTheMeasuredHeight();

private:
    std::unique_ptr<FormDriver> m_driver;
    double m_ratio = 1;
    double m_dotsPerInch = 96;
};

void TestDensity::initTestCase()
{
    m_driver = std::make_unique<FormDriver>();
    QVERIFY(m_driver->isReady());
    m_ratio = m_driver->form->devicePixelRatioF();
    m_dotsPerInch = m_driver->form->logicalDpiY() * m_ratio;
    qInfo("%g dpi, device pixel ratio %g", m_dotsPerInch, m_ratio);
    // Whole ratios only, so that every logical pixel is whole device pixels.
    QCOMPARE(m_ratio, std::round(m_ratio));
}

void TestDensity::cleanupTestCase()
{
    m_driver.reset();
}

void TestDensity::opensAtTheDesignPlaceInDevicePixels()
{
    const QPoint place = m_driver->form->frameGeometry().topLeft() * m_ratio;
    // Where the ratio is 2, an odd device pixel lies between two logical ones.
    const int slack = int(m_ratio) / 2;
    QVERIFY2(std::abs(place.x() - formWindow.screenPlace.x()) <= slack
            && std::abs(place.y() - formWindow.screenPlace.y()) <= slack,
        qPrintable(QStringLiteral("at %1, %2").arg(place.x()).arg(place.y())));
}

void TestDensity::fontHeightsAreWholeDevicePixels()
{
    const TForm1 &form = *m_driver->form;
    const auto deviceHeight
        = [&](const QWidget &widget) { return widget.font().pixelSize() * m_ratio; };
    const auto expected
        = [&](int designHeight) { return double(rounded(designHeight * m_dotsPerInch / 96)); };
    QCOMPARE(deviceHeight(form), expected(formWindow.font.height));
    for (const ControlDesign &row : formControls) {
        const QWidget *control = form.findChild<QWidget *>(row.name.toString());
        QVERIFY(control);
        const int designHeight = row.font.height > 0 ? row.font.height : formWindow.font.height;
        if (row.parent == nullptr || row.font.height > 0)
            QCOMPARE(deviceHeight(*control), expected(designHeight));
    }
}

void TestDensity::clientAreaFollowsTheMeasuredHeight()
{
    const TForm1 &form = *m_driver->form;
    // The window font's text height in device pixels, measured at its device size.
    QFont deviceFont = form.font();
    deviceFont.setPixelSize(rounded(form.font().pixelSize() * m_ratio));
    const double factor = QFontMetrics(deviceFont).height() / double(formWindow.designTextHeight);
    const QSize client = form.size() * m_ratio;
    const QSize expected(rounded(formWindow.clientSize.width() * factor),
        rounded(formWindow.clientSize.height() * factor));
    // Where the ratio is 2, the size is an even number of device pixels.
    const int slack = int(m_ratio) - 1;
    QVERIFY2(std::abs(client.width() - expected.width()) <= slack
            && std::abs(client.height() - expected.height()) <= slack,
        qPrintable(QStringLiteral("%1 x %2, the rule gives %3 x %4")
                       .arg(client.width())
                       .arg(client.height())
                       .arg(expected.width())
                       .arg(expected.height())));
}

int main(int argc, char *argv[])
{
    // As the program starts the toolkit.
    useWholePixelRatios();
    QApplication application(argc, argv);
    TestDensity test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_density.moc"
