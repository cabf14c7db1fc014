// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The built window against its design: places and sizes after scaling, colours, fonts,
// captions, visibility, tab order, and how it keeps them when resized. The expected design is
// written out here on its own, so a slip in the form's table shows up as well as one in the
// code that builds from it. Places are compared through the form's own scale, so the checks
// hold whichever font stands in.

#include "controls/contrast.h"
#include "controls/edit.h"
#include "controls/event_guard.h"
#include "controls/label.h"
#include "controls/memo.h"
#include "controls/panel.h"
#include "controls/speed_button.h"
#include "support/shifted_colour.h"
#include "ui/tform1.h"

#include <QApplication>
#include <QFontDatabase>
#include <QImage>
#include <QScopeGuard>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <chrono>
#include <memory>

using calc::DesignScale;
using calc::TForm1;
using calc::test::lightnessAsShown;

namespace {

enum class Kind { Label, SpeedButton, Edit, Memo, Panel };
enum class Paint { Purple, Yellow, Lime, Aqua, Blue, BtnFace, Highlight, Parents };

// Errors of the handlers, kept instead of shown: no box can open in these tests.
class RecordingGuard final : public calc::EventGuard {
public:
    QStringList reported;

protected:
    void HandleException(const calc::Exception &error) override
    {
        reported << QString::fromStdString(error.message());
    }
};

// A system timer that never fires during a test, so "Panel2" keeps its design caption.
int quietStarter(QObject &owner, int)
{
    return owner.startTimer(std::chrono::hours(24));
}

QColor colourOf(Paint paint, const QPalette &system = QApplication::palette())
{
    switch (paint) {
    case Paint::Purple:
        return QColor(128, 0, 128);
    case Paint::Yellow:
        return QColor(255, 255, 0);
    case Paint::Lime:
        return QColor(0, 255, 0);
    case Paint::Aqua:
        return QColor(0, 255, 255);
    case Paint::Blue:
        return QColor(0, 0, 255);
    case Paint::BtnFace:
        return system.color(QPalette::Button);
    case Paint::Highlight:
        return system.color(QPalette::Highlight);
    case Paint::Parents:
        break;
    }
    return {};
}

// The widget that paints a control's face and text: a text area's viewport, else itself.
// Empty when a text shown in `text` on `background` is as designed: exactly the designed pair
// where that already reads at 4.5:1, else one of the two as designed and the other the same
// hue and saturation at a lightness that reads.
QString readableDesign(const QColor &text, const QColor &background, const QColor &designedText,
    const QColor &designedBackground)
{
    const auto describe = [&](const char *what) {
        return QStringLiteral("%1 on %2, designed %3 on %4: %5")
            .arg(text.name(), background.name(), designedText.name(), designedBackground.name(),
                QLatin1String(what));
    };
    const bool textStands = text == designedText;
    const bool backgroundStands = background == designedBackground;
    if (calc::contrastRatio(designedText.rgb(), designedBackground.rgb()) >= calc::minimumContrast)
        return textStands && backgroundStands ? QString()
                                              : describe("changed, though it read well");
    if (calc::contrastRatio(text.rgb(), background.rgb()) < calc::minimumContrast)
        return describe("still unreadable");
    if (textStands == backgroundStands)
        return describe("not one colour moved");
    if (textStands ? lightnessAsShown(background, designedBackground) < 0
                   : lightnessAsShown(text, designedText) < 0)
        return describe("not the designed hue");
    return {};
}

// The text area paints its page and text with roles of its own (and its editor, made or
// not, inherits them: see tst_memo_drawing).
QColor backgroundOf(const QWidget &control)
{
    if (qobject_cast<const calc::Memo *>(&control))
        return control.palette().color(calc::Memo::backgroundPaletteRole);
    return control.palette().color(control.backgroundRole());
}

QColor textColourOf(const QWidget &control)
{
    if (qobject_cast<const calc::Memo *>(&control))
        return control.palette().color(calc::Memo::textPaletteRole);
    return control.palette().color(control.foregroundRole());
}

bool isKind(const QWidget *control, Kind kind)
{
    switch (kind) {
    case Kind::Label:
        return qobject_cast<const calc::Label *>(control);
    case Kind::SpeedButton:
        return qobject_cast<const calc::SpeedButton *>(control);
    case Kind::Edit:
        return qobject_cast<const calc::Edit *>(control);
    case Kind::Memo:
        return qobject_cast<const calc::Memo *>(control);
    case Kind::Panel:
        return qobject_cast<const calc::Panel *>(control);
    }
    return false;
}

const QString memoLines = QStringLiteral("-  scrivi il Primo numero;\n"
                                         "-  scrivi il Secondo numero;\n"
                                         "-  click sull'operatore.\n"
                                         "\n"
                                         "--------------------------");

const QStringList creationOrder {
    QStringLiteral("Label1"),
    QStringLiteral("SpeedButton1"),
    QStringLiteral("SpeedButton2"),
    QStringLiteral("SpeedButton3"),
    QStringLiteral("SpeedButton4"),
    QStringLiteral("SpeedButton5"),
    QStringLiteral("Label2"),
    QStringLiteral("Label3"),
    QStringLiteral("SpeedButton6"),
    QStringLiteral("Label4"),
    QStringLiteral("Label5"),
    QStringLiteral("Edit1"),
    QStringLiteral("edit2"),
    QStringLiteral("Edit3"),
    QStringLiteral("Panel1"),
    QStringLiteral("Memo1"),
    QStringLiteral("Timer1"),
};

} // namespace

Q_DECLARE_METATYPE(Kind)
Q_DECLARE_METATYPE(Paint)

class TestFormDesign final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void windowAsDesigned();
    void scalesByMeasuredTextHeight();
    void controlsCreatedInDesignOrder();

    void controlAtScaledPlace_data() { designTable(); }
    void controlAtScaledPlace();
    void controlColours_data() { designTable(); }
    void controlColours();
    void controlFont_data() { designTable(); }
    void controlFont();
    void controlCaptionAndVisibility_data() { designTable(); }
    void controlCaptionAndVisibility();

    void startsWithFocusInEdit1AndFieldsEmpty();
    void tabCyclesThroughFieldsAndMemo();
    void clickingButtonKeepsFocus_data();
    void clickingButtonKeepsFocus();
    void noDefaultOrCancelButton();

    void resizeKeepsPlacesAndDocksPanel1_data();
    void resizeKeepsPlacesAndDocksPanel1();
    void systemColoursFollowPalette();
    void applicationFontKeptAndFollowsDesktop();

private:
    static void designTable();
    QWidget *control(const QString &name) const;
    QPoint inWindow(const QWidget *widget) const;

    QPalette m_systemPalette;
    RecordingGuard m_guard;
    std::unique_ptr<TForm1> m_form;
};

void TestFormDesign::designTable()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("place");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<Paint>("background");
    QTest::addColumn<int>("fontHeight");
    QTest::addColumn<Paint>("textColour");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<bool>("tabStop");

    const QString window;
    const QString panel1 = QStringLiteral("Panel1");
    using K = Kind;
    using P = Paint;
    // clang-format off
    QTest::newRow("Label1") << K::Label << window << QRect(104, 16, 365, 45) << QStringLiteral("Calcolatrice elementare") << P::Purple << 32 << P::Yellow << true << false;
    QTest::newRow("SpeedButton1") << K::SpeedButton << window << QRect(288, 200, 105, 33) << QStringLiteral("Moltiplic") << P::BtnFace << 19 << P::Purple << true << false;
    QTest::newRow("SpeedButton2") << K::SpeedButton << window << QRect(416, 200, 89, 33) << QStringLiteral("Divis") << P::BtnFace << 19 << P::Purple << true << false;
    QTest::newRow("SpeedButton3") << K::SpeedButton << window << QRect(288, 152, 105, 33) << QStringLiteral("Addiz") << P::BtnFace << 19 << P::Purple << true << false;
    QTest::newRow("SpeedButton4") << K::SpeedButton << window << QRect(416, 152, 89, 33) << QStringLiteral("Sottr") << P::BtnFace << 19 << P::Purple << true << false;
    QTest::newRow("SpeedButton5") << K::SpeedButton << window << QRect(432, 272, 97, 33) << QStringLiteral("Esci") << P::BtnFace << 19 << P::Purple << true << false;
    QTest::newRow("Label2") << K::Label << window << QRect(48, 136, 75, 16) << QStringLiteral("Primo numero") << P::Purple << 12 << P::Lime << true << false;
    QTest::newRow("Label3") << K::Label << window << QRect(152, 136, 91, 16) << QStringLiteral("Secondo numero") << P::Purple << 12 << P::Lime << true << false;
    QTest::newRow("SpeedButton6") << K::SpeedButton << window << QRect(296, 272, 105, 33) << QStringLiteral("Cancella") << P::BtnFace << 19 << P::Purple << true << false;
    QTest::newRow("Label4") << K::Label << window << QRect(248, 88, 21, 49) << QStringLiteral("=") << P::Parents << 35 << P::Purple << true << false;
    QTest::newRow("Label5") << K::Label << window << QRect(128, 80, 15, 49) << QString() << P::Parents << 35 << P::Purple << false << false;
    QTest::newRow("Edit1") << K::Edit << window << QRect(48, 80, 73, 53) << QString() << P::Aqua << 32 << P::Blue << true << true;
    QTest::newRow("edit2") << K::Edit << window << QRect(152, 80, 89, 53) << QString() << P::Aqua << 32 << P::Blue << true << true;
    QTest::newRow("Edit3") << K::Edit << window << QRect(280, 80, 241, 53) << QString() << P::Aqua << 32 << P::Blue << true << true;
    QTest::newRow("Panel1") << K::Panel << window << QRect(0, 318, 536, 30) << QStringLiteral("12,6") << P::Highlight << 13 << P::Yellow << true << false;
    QTest::newRow("Panel2") << K::Panel << panel1 << QRect(416, -8, 129, 41) << QStringLiteral("Panel2") << P::Highlight << 13 << P::Yellow << true << false;
    QTest::newRow("Memo1") << K::Memo << window << QRect(40, 178, 193, 87) << memoLines << P::Purple << 11 << P::Yellow << true << true;
    // clang-format on
}

void TestFormDesign::initTestCase()
{
    m_systemPalette = QApplication::palette();
}

void TestFormDesign::init()
{
    m_guard.reported.clear();
    m_form = std::make_unique<TForm1>(m_guard, calc::FormServices { .startTimer = &quietStarter });
    m_form->show();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
}

void TestFormDesign::cleanup()
{
    m_form.reset();
    QApplication::setPalette(m_systemPalette);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY2(QApplication::topLevelWidgets().isEmpty(), "a top-level window leaked");
}

QWidget *TestFormDesign::control(const QString &name) const
{
    auto *found = m_form->findChild<QWidget *>(name);
    if (!found)
        qWarning("no control named %s", qPrintable(name));
    return found;
}

QPoint TestFormDesign::inWindow(const QWidget *widget) const
{
    return widget->mapTo(m_form.get(), widget->rect().center());
}

void TestFormDesign::windowAsDesigned()
{
    QCOMPARE(m_form->objectName(), QStringLiteral("Form1"));
    QCOMPARE(m_form->windowTitle(), QStringLiteral("  CALCOLATRICE"));
    QCOMPARE(m_form->windowHandle()->title(), QStringLiteral("  CALCOLATRICE"));

    // The screen place is used as designed; the client area is scaled like everything else.
    QCOMPARE(m_form->pos(), QPoint(193, 106));
    QCOMPARE(m_form->size(), m_form->designScale().size(QSize(536, 348)));

    QCOMPARE(backgroundOf(*m_form), colourOf(Paint::BtnFace));
    // The window paints no text itself; its font colour is what its controls inherit.
    QCOMPARE(m_form->palette().color(QPalette::WindowText), colourOf(Paint::Yellow));
    QCOMPARE(m_form->font().family(), QStringLiteral("Comic Sans MS"));
    QVERIFY(m_form->font().bold());
    QCOMPARE(m_form->font().pixelSize(), DesignScale::fontHeight(32, m_form->logicalDpiY()));

    // An ordinary resizable window with the system's usual buttons.
    QCOMPARE(m_form->windowType(), Qt::Window);
    QVERIFY(!(m_form->windowFlags() & Qt::CustomizeWindowHint));
    QVERIFY(m_form->minimumSize() != m_form->maximumSize());
}

void TestFormDesign::scalesByMeasuredTextHeight()
{
    const int measured = QFontMetrics(m_form->font()).height();
    const double expected = measured == 45 ? 1.0 : measured / 45.0;
    QCOMPARE(m_form->designScale().geometryFactor(), expected);
}

void TestFormDesign::controlsCreatedInDesignOrder()
{
    QStringList built;
    for (const QObject *child : m_form->children()) {
        if (creationOrder.contains(child->objectName()))
            built << child->objectName();
    }
    QCOMPARE(built, creationOrder);
    QCOMPARE(control(QStringLiteral("Panel2"))->parentWidget(), m_form->Panel1->clientArea());
}

void TestFormDesign::controlAtScaledPlace()
{
    QFETCH(Kind, kind);
    QFETCH(QString, parent);
    QFETCH(QRect, place);
    QFETCH(QString, caption);

    const QString name = QString::fromLatin1(QTest::currentDataTag());
    QWidget *built = control(name);
    QVERIFY(built);
    QVERIFY(isKind(built, kind));
    QWidget *expectedParent = parent.isEmpty()
        ? m_form.get()
        : qobject_cast<calc::Panel *>(control(parent))->clientArea();
    QCOMPARE(built->parentWidget(), expectedParent);

    const DesignScale &scale = m_form->designScale();
    if (name == u"Panel1") {
        // Docked: at the bottom of the client area, at its full width.
        const int height = scale.length(place.height());
        QCOMPARE(built->geometry(), QRect(0, m_form->height() - height, m_form->width(), height));
        return;
    }
    QCOMPARE(built->pos(), scale.point(place.topLeft()));
    if (kind == Kind::Label) {
        // A label fits its text; the design's size is what the text measured at design time.
        const QFontMetrics metrics(built->font());
        QCOMPARE(built->size(), QSize(metrics.horizontalAdvance(caption), metrics.height()));
    } else {
        QCOMPARE(built->size(), scale.size(place.size()));
    }
}

void TestFormDesign::controlColours()
{
    QFETCH(Paint, background);
    QFETCH(Paint, textColour);

    const QWidget *built = control(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(built);
    if (background == Paint::Parents) {
        QVERIFY(!built->autoFillBackground());
    } else if (isKind(built, Kind::Label)) {
        QVERIFY(built->autoFillBackground());
    }
    // Drawing nothing of its own, a control's text is on its parent's face.
    const QColor designedBackground = background == Paint::Parents
        ? backgroundOf(*built->parentWidget())
        : colourOf(background);
    const QString unreadable = readableDesign(
        textColourOf(*built), backgroundOf(*built), colourOf(textColour), designedBackground);
    QVERIFY2(unreadable.isEmpty(), qPrintable(unreadable));
}

void TestFormDesign::controlFont()
{
    QFETCH(int, fontHeight);

    const QWidget *built = control(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(built);
    const QFont font = built->font();
    QCOMPARE(font.family(), QStringLiteral("Comic Sans MS"));
    QVERIFY(font.bold());
    QCOMPARE(font.pixelSize(), DesignScale::fontHeight(fontHeight, m_form->logicalDpiY()));
}

void TestFormDesign::controlCaptionAndVisibility()
{
    QFETCH(Kind, kind);
    QFETCH(QString, caption);
    QFETCH(bool, visible);
    QFETCH(bool, tabStop);

    const QWidget *built = control(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(built);
    QString shown;
    switch (kind) {
    case Kind::Label:
        shown = qobject_cast<const calc::Label *>(built)->caption();
        break;
    case Kind::SpeedButton:
        shown = qobject_cast<const calc::SpeedButton *>(built)->caption();
        break;
    case Kind::Edit:
        shown = qobject_cast<const calc::Edit *>(built)->text();
        break;
    case Kind::Memo:
        shown = qobject_cast<const calc::Memo *>(built)->toPlainText();
        break;
    case Kind::Panel:
        shown = qobject_cast<const calc::Panel *>(built)->caption();
        break;
    }
    QCOMPARE(shown, caption);
    QCOMPARE(built->isVisibleTo(m_form.get()), visible);
    QCOMPARE(bool(built->focusPolicy() & Qt::TabFocus), tabStop);
    if (kind == Kind::Panel) {
        // Panel1's caption is left-aligned; Panel2's is centred, as panels are by default.
        const auto alignment = qobject_cast<const calc::Panel *>(built)->captionAlignment();
        QCOMPARE(alignment, built->objectName() == u"Panel1" ? Qt::AlignLeft : Qt::AlignHCenter);
    }
}

void TestFormDesign::applicationFontKeptAndFollowsDesktop()
{
    // Building a window leaves the toolkit's own texts in the font they had.
    const QFont before = QGuiApplication::font();
    const auto restore = qScopeGuard([&] { QGuiApplication::setFont(before); });
    {
        const TForm1 another(m_guard, calc::FormServices { .startTimer = &quietStarter });
        QCOMPARE(QGuiApplication::font(), before);
    }
    QCOMPARE(QGuiApplication::font(), before);

    // A change of the desktop's theme reaches each window as the toolkit sends it; the
    // toolkit's texts then take the desktop's font again, whatever was set in between.
    QFont other(QStringLiteral("Serif"));
    other.setPixelSize(31);
    QGuiApplication::setFont(other);
    QVERIFY(QGuiApplication::font() != QFontDatabase::systemFont(QFontDatabase::GeneralFont));
    QEvent themeChange(QEvent::ThemeChange);
    QCoreApplication::sendEvent(m_form->windowHandle(), &themeChange);
    QCOMPARE(QGuiApplication::font(), QFontDatabase::systemFont(QFontDatabase::GeneralFont));
}

void TestFormDesign::startsWithFocusInEdit1AndFieldsEmpty()
{
    QCOMPARE(QApplication::focusWidget(), m_form->Edit1);
    QVERIFY(m_form->Label5->isHidden());
    QVERIFY(m_form->Edit1->text().isEmpty());
    QVERIFY(m_form->edit2->text().isEmpty());
    QVERIFY(m_form->Edit3->text().isEmpty());
    QVERIFY(m_form->Timer1->isActive());
    QCOMPARE(m_form->Timer1->interval(), 1000);
}

void TestFormDesign::tabCyclesThroughFieldsAndMemo()
{
    const QList<QWidget *> forward { m_form->edit2, m_form->Edit3, m_form->Memo1, m_form->Edit1 };
    // The text area's focus is its editor's.
    const auto focusIsIn = [](const QWidget *control) {
        return QStringLiteral("focus in %1, not in %2")
            .arg(QString::fromLatin1(QApplication::focusWidget()->metaObject()->className()),
                control->objectName());
    };
    for (QWidget *next : forward) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY2(next->hasFocus(), qPrintable(focusIsIn(next)));
    }
    const QList<QWidget *> backward { m_form->Memo1, m_form->Edit3, m_form->edit2, m_form->Edit1 };
    for (QWidget *next : backward) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QVERIFY2(next->hasFocus(), qPrintable(focusIsIn(next)));
    }
}

void TestFormDesign::clickingButtonKeepsFocus_data()
{
    QTest::addColumn<QString>("button");

    // "Esci" is left out: it closes the window.
    for (const char *name :
        { "SpeedButton1", "SpeedButton2", "SpeedButton3", "SpeedButton4", "SpeedButton6" })
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestFormDesign::clickingButtonKeepsFocus()
{
    QFETCH(QString, button);

    m_form->edit2->setFocus(Qt::TabFocusReason);
    QTest::mouseClick(m_form->windowHandle(), Qt::LeftButton, {}, inWindow(control(button)));
    QCOMPARE(QApplication::focusWidget(), m_form->edit2);
    QVERIFY(m_form->isVisible());
}

void TestFormDesign::noDefaultOrCancelButton()
{
    m_form->Edit1->setText(QStringLiteral("7"));
    QTest::keyClick(m_form->Edit1, Qt::Key_Return);
    QTest::keyClick(m_form->Edit1, Qt::Key_Enter);
    QTest::keyClick(m_form->Edit1, Qt::Key_Escape);
    QCOMPARE(m_guard.reported, QStringList());
    QVERIFY(m_form->Edit3->text().isEmpty());
    QVERIFY(m_form->isVisible());
}

void TestFormDesign::resizeKeepsPlacesAndDocksPanel1_data()
{
    QTest::addColumn<bool>("maximise");
    QTest::addColumn<QSize>("growBy");

    QTest::newRow("wider and taller") << false << QSize(240, 160);
    QTest::newRow("narrower and shorter") << false << QSize(-120, -90);
    QTest::newRow("maximised") << true << QSize();
}

void TestFormDesign::resizeKeepsPlacesAndDocksPanel1()
{
    QFETCH(bool, maximise);
    QFETCH(QSize, growBy);

    QHash<QString, QRect> before;
    for (const QString &name : creationOrder + QStringList { QStringLiteral("Panel2") }) {
        if (const QWidget *built = m_form->findChild<QWidget *>(name))
            before.insert(name, built->geometry());
    }
    const QSize original = m_form->size();

    if (maximise) {
        m_form->showMaximized();
        QTRY_VERIFY(m_form->isMaximized());
        // The whole screen, less whatever frame the platform keeps round a window.
        const QSize screen = m_form->screen()->availableGeometry().size();
        QTRY_VERIFY(m_form->width() > screen.width() * 9 / 10);
        QTRY_VERIFY(m_form->height() > screen.height() * 9 / 10);
    } else {
        m_form->resize(original + growBy);
        QCOMPARE(m_form->size(), original + growBy);
    }

    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        if (it.key() != u"Panel1")
            QCOMPARE(m_form->findChild<QWidget *>(it.key())->geometry(), it.value());
    }
    const int height = before.value(QStringLiteral("Panel1")).height();
    QCOMPARE(
        m_form->Panel1->geometry(), QRect(0, m_form->height() - height, m_form->width(), height));
    // Panel2 keeps its place in Panel1's client area, which follows Panel1's width.
    QCOMPARE(m_form->Panel1->clientArea()->geometry(), m_form->Panel1->contentsRect());
}

void TestFormDesign::systemColoursFollowPalette()
{
    const QColor face(12, 34, 56);
    const QColor highlight(200, 100, 50);
    QPalette scheme = QApplication::palette();
    scheme.setColor(QPalette::Button, face);
    scheme.setColor(QPalette::Highlight, highlight);
    QApplication::setPalette(scheme);

    // Qt hands the new scheme on through posted events.
    QTRY_COMPARE(backgroundOf(*m_form), face);
    for (QWidget *button : { m_form->SpeedButton1, m_form->SpeedButton5, m_form->SpeedButton6 })
        QCOMPARE(backgroundOf(*button), face);
    // The fixed colours stay as designed, but where a pair would not read on the new scheme.
    QCOMPARE(m_form->palette().color(QPalette::WindowText), colourOf(Paint::Yellow));
    QCOMPARE(backgroundOf(*m_form->Label1), colourOf(Paint::Purple));
    QCOMPARE(backgroundOf(*m_form->Edit1), colourOf(Paint::Aqua));
    const auto pairOf = [&](const QWidget &control, Paint text, const QColor &on) {
        return readableDesign(textColourOf(control), backgroundOf(control), colourOf(text), on);
    };
    // The purple lightens on the dark face; the strip's yellow stays on a deeper orange.
    QTRY_VERIFY2(pairOf(*m_form->SpeedButton3, Paint::Purple, face).isEmpty(),
        qPrintable(pairOf(*m_form->SpeedButton3, Paint::Purple, face)));
    QVERIFY(textColourOf(*m_form->SpeedButton3) != colourOf(Paint::Purple));
    for (const QWidget *strip : { m_form->Panel1, m_form->Panel2 }) {
        const QString shown = pairOf(*strip, Paint::Yellow, highlight);
        QVERIFY2(shown.isEmpty(), qPrintable(shown));
    }
    QVERIFY(backgroundOf(*m_form->Panel1) != highlight);
    // Moved there alone: the fields' selection keeps the scheme's.
    QCOMPARE(m_form->Edit1->palette().color(QPalette::Highlight), highlight);

    // And what is painted: the window's free area, Label4 over it, and Panel1's face away
    // from its caption and from Panel2.
    const QImage picture = m_form->grab().toImage();
    const DesignScale &scale = m_form->designScale();
    QCOMPARE(picture.pixelColor(scale.point(QPoint(10, 60))), face);
    QCOMPARE(picture.pixelColor(m_form->Label4->geometry().topLeft()), face);
    const QPoint panelFace = m_form->Panel1->mapTo(
        m_form.get(), QPoint(m_form->Panel1->width() / 2, m_form->Panel1->height() / 2));
    QCOMPARE(picture.pixelColor(panelFace), backgroundOf(*m_form->Panel1));
    QCOMPARE(picture.pixelColor(m_form->Label1->geometry().topLeft()), colourOf(Paint::Purple));
}

QTEST_MAIN(TestFormDesign)
#include "tst_form_design.moc"
