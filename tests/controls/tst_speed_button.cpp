// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The speed button's mouse rules, driven through the window so that Qt's own input handling
// (grabs, double-click detection) takes part as it does for a user.

#include "controls/accessible_speed_button.h"
#include "controls/speed_button.h"
#include "support/tool_tip.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QScreen>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>

#include <functional>
#include <memory>

using calc::SpeedButton;

namespace {

// Sends mouse input to a window holding a SpeedButton and a line edit, and checks clicks, pressed
// look, focus, tool tip, accessibility and painted pixels. Mouse paths are lists of Steps played
// in order, with isDown() compared after each one and the clicks counted at the end. The
// accessibility factory is installed once, before the first window is built. For the pixel test,
// Twins pairs the button with a plain QPushButton, makes the same changes to both and compares
// what each has put on the screen.
enum class Action { Press, Move, Release };

// One mouse action with the left button, over the button or off it, and how the button must
// look afterwards.
struct Step {
    Action action;
    bool over;
    bool looksDown;
};

} // namespace

// Lets QTest keep a list of steps in a data column. It has to stand outside any namespace and
// after Step is complete.
Q_DECLARE_METATYPE(QList<Step>)

class TestSpeedButton final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void leftButtonPathDecidesTheClick_data();
    void leftButtonPathDecidesTheClick();
    void otherButtonsDoNothing_data();
    void otherButtonsDoNothing();
    void doubleClickCountsAsTwoClicks();
    void clickLeavesFocusInField();
    void showsItsKeysWithoutUnderliningThem_data();
    void showsItsKeysWithoutUnderliningThem();
    void screenReaderPressesIt();
    void copiesItsFacesOnceClicked();

private:
    QPoint overButton() const;
    QPoint offButton() const;

    std::unique_ptr<QWidget> m_window;
    SpeedButton *m_button = nullptr;
    QLineEdit *m_field = nullptr;
};

// Runs once, before the first init(). Qt consults its factories when an object's accessible
// interface is first asked for, so this one must be in place by then.
void TestSpeedButton::initTestCase()
{
    QAccessible::installFactory(&calc::AccessibleSpeedButton::create);
}

void TestSpeedButton::init()
{
    m_window = std::make_unique<QWidget>();
    m_window->resize(300, 120);
    m_field = new QLineEdit(m_window.get());
    m_field->setGeometry(10, 10, 120, 30);
    m_button = new SpeedButton(m_window.get());
    m_button->setGeometry(150, 10, 100, 33);
    m_button->setCaption(QStringLiteral("Addiz"));
    m_window->show();
    // The focus checks need an active window, not merely a visible one.
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

void TestSpeedButton::cleanup()
{
    m_window.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY2(QApplication::topLevelWidgets().isEmpty(), "a top-level window leaked");
}

// In window coordinates, since the window is the button's parent. For the geometry set in init()
// this is 199,26.
QPoint TestSpeedButton::overButton() const
{
    return m_button->geometry().center();
}

QPoint TestSpeedButton::offButton() const
{
    // 30 pixels below the button's last row: 42 + 30 = 72, which is off the button yet inside the
    // window's height of 120.
    return QPoint(m_button->geometry().center().x(), m_button->geometry().bottom() + 30);
}

void TestSpeedButton::leftButtonPathDecidesTheClick_data()
{
    QTest::addColumn<QList<Step>>("steps");
    QTest::addColumn<int>("clicks");

    using A = Action;
    QTest::newRow("press and release over it")
        << QList<Step> { { A::Press, true, true }, { A::Release, true, false } } << 1;
    QTest::newRow("dragged off and released there") << QList<Step> { { A::Press, true, true },
        { A::Move, false, false }, { A::Release, false, false } }
                                                    << 0;
    // Leaving the button raises it without giving up the press: coming back lowers it again, and
    // the release counts once.
    QTest::newRow("dragged off and back, released over it")
        << QList<Step> { { A::Press, true, true }, { A::Move, false, false },
               { A::Move, true, true }, { A::Release, true, false } }
        << 1;
    // Qt delivers the rest of a drag to the widget that was pressed, here the window, so the
    // button must neither go down nor click.
    QTest::newRow("pressed elsewhere, released over it") << QList<Step> {
        { A::Press, false, false }, { A::Move, true, false }, { A::Release, true, false }
    } << 0;
}

void TestSpeedButton::leftButtonPathDecidesTheClick()
{
    QFETCH(QList<Step>, steps);
    QFETCH(int, clicks);

    QSignalSpy clicked(m_button, &SpeedButton::clicked);
    // The native window exists only once the widget has been shown, which init() has done. Input
    // sent to it is routed by Qt to the widget under the pointer.
    QWindow *window = m_window->windowHandle();
    for (const Step &step : steps) {
        const QPoint at = step.over ? overButton() : offButton();
        switch (step.action) {
        case Action::Press:
            QTest::mousePress(window, Qt::LeftButton, {}, at);
            break;
        case Action::Move:
            QTest::mouseMove(window, at);
            break;
        case Action::Release:
            QTest::mouseRelease(window, Qt::LeftButton, {}, at);
            break;
        }
        // Compared after each step, so that a wrong look in the middle of a path is caught even if
        // the number of clicks comes out right.
        QCOMPARE(m_button->isDown(), step.looksDown);
    }
    QCOMPARE(clicked.count(), clicks);
}

void TestSpeedButton::otherButtonsDoNothing_data()
{
    QTest::addColumn<Qt::MouseButton>("button");

    QTest::newRow("right") << Qt::RightButton;
    QTest::newRow("middle") << Qt::MiddleButton;
}

void TestSpeedButton::otherButtonsDoNothing()
{
    QFETCH(Qt::MouseButton, button);

    QSignalSpy clicked(m_button, &SpeedButton::clicked);
    QWindow *window = m_window->windowHandle();
    QTest::mousePress(window, button, {}, overButton());
    QVERIFY(!m_button->isDown());
    QTest::mouseRelease(window, button, {}, overButton());
    // A double click is tried as well, because its second press reaches a widget as a different
    // event.
    QTest::mouseDClick(window, button, {}, overButton());
    QCOMPARE(clicked.count(), 0);
}

void TestSpeedButton::doubleClickCountsAsTwoClicks()
{
    QSignalSpy clicked(m_button, &SpeedButton::clicked);
    QTest::mouseDClick(m_window->windowHandle(), Qt::LeftButton, {}, overButton());
    // The second press arrives as a double-click event and must act like an ordinary press; if it
    // were ignored, the count would be 1.
    QCOMPARE(clicked.count(), 2);
}

void TestSpeedButton::clickLeavesFocusInField()
{
    m_field->setFocus();
    QCOMPARE(QApplication::focusWidget(), m_field);

    QSignalSpy clicked(m_button, &SpeedButton::clicked);
    QTest::mouseClick(m_window->windowHandle(), Qt::LeftButton, {}, overButton());
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(QApplication::focusWidget(), m_field);

    // Nor can the keyboard reach it: the field is the only stop.
    QTest::keyClick(m_field, Qt::Key_Tab);
    // Tab goes round to the field again. A button that accepted the focus would have taken it
    // here.
    QCOMPARE(QApplication::focusWidget(), m_field);
}

void TestSpeedButton::showsItsKeysWithoutUnderliningThem_data()
{
    QTest::addColumn<QList<QKeySequence>>("keys");
    QTest::addColumn<QString>("toolTip");
    QTest::addColumn<QStringList>("keyBindings");

    // A single key fills the last two places of the binding list; with two keys, as in the next
    // row, each takes one of them in the order given.
    QTest::newRow("one key") << QList<QKeySequence> { QKeySequence(Qt::ALT | Qt::Key_A) }
                             << QStringLiteral("Addizione (Alt+A)")
                             << QStringList { QString(), QStringLiteral("Alt+A"),
                                    QStringLiteral("Alt+A") };
    QTest::newRow("two keys") << QList<QKeySequence> { QKeySequence(Qt::ALT | Qt::Key_E),
        QKeySequence(Qt::CTRL | Qt::Key_Q) }
                              << QStringLiteral("Addizione (Alt+E, Ctrl+Q)")
                              << QStringList { QString(), QStringLiteral("Alt+E"),
                                     QStringLiteral("Ctrl+Q") };
    // Without keys the tool tip is the bare name, with no brackets, and the list of bindings is
    // empty.
    QTest::newRow("no key") << QList<QKeySequence> {} << QStringLiteral("Addizione")
                            << QStringList {};
}

void TestSpeedButton::showsItsKeysWithoutUnderliningThem()
{
    QFETCH(QList<QKeySequence>, keys);
    QFETCH(QString, toolTip);
    QFETCH(QStringList, keyBindings);

    // Set before the command keys and compared below, to show that the command's name does not
    // replace the description.
    m_button->setAccessibleDescription(QStringLiteral("Somma il primo e il secondo numero"));
    m_button->setCommandKeys(QStringLiteral("Addizione"), keys);
    QCOMPARE(calc::test::shownToolTip(*m_button), toolTip);
    // An ampersand added to the text would make Qt underline a letter, so the caption must come
    // back unchanged.
    QCOMPARE(m_button->text(), QStringLiteral("Addiz"));

    // Qt keeps and owns this interface; it must not be deleted here.
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(m_button);
    QVERIFY(accessible);
    QCOMPARE(accessible->role(), QAccessible::PushButton);
    QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Addiz"));
    QCOMPARE(accessible->text(QAccessible::Description),
        QStringLiteral("Somma il primo e il secondo numero"));
    QVERIFY(!accessible->state().focusable);
    QAccessibleActionInterface *actions = accessible->actionInterface();
    QVERIFY(actions);
    QCOMPARE(actions->actionNames(), QStringList { QAccessibleActionInterface::pressAction() });
    QCOMPARE(actions->keyBindingsForAction(QAccessibleActionInterface::pressAction()), keyBindings);
}

void TestSpeedButton::screenReaderPressesIt()
{
    m_field->setFocus();
    QSignalSpy clicked(m_button, &SpeedButton::clicked);
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(m_button);
    accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // Waits for the click, which may come after doAction() has returned.
    QTRY_COMPARE(clicked.count(), 1);
    QVERIFY(!m_button->isDown());
    QCOMPARE(QApplication::focusWidget(), m_field);
}

namespace {

// A toolkit button beside the speed button, set up alike, to compare what each puts on the
// window.
struct Twins {
    // Both pointers are borrowed: the window owns the two buttons.
    SpeedButton *speed;
    QPushButton *plain;

    void apply(const std::function<void(QPushButton *)> &change) const
    {
        change(speed);
        change(plain);
    }
    // Both drawn now, and the window's pixels of each compared.
    bool lookAlike() const
    {
        // repaint() draws before it returns, whereas update() would leave the drawing to a later
        // pass of the event loop.
        speed->repaint();
        plain->repaint();
        QWidget *window = speed->window();
        // Reads the screen itself. Grabbing a widget would draw it afresh and not show what had
        // been put on the window.
        const QImage shown = window->screen()->grabWindow(window->winId()).toImage();
        const qreal ratio = window->devicePixelRatio();
        const auto pixels = [&](QPushButton *button) {
            const QRect area = button->geometry();
            // Geometry is in logical units and the grabbed image in device pixels: at a ratio of
            // 2, a button of 100 by 33 at 10,60 is cut out as 200 by 66 at 20,120.
            return shown.copy(QRect(area.topLeft() * ratio, area.size() * ratio));
        };
        return pixels(speed) == pixels(plain);
    }
};

} // namespace

// Once pressed, the button copies back the faces the style drew on the window: pressed and
// released, after every change to what the style draws, it must put on the window exactly what
// the toolkit's button does.
void TestSpeedButton::copiesItsFacesOnceClicked()
{
    // The window's style.
    const std::unique_ptr<QStyle> windows(QStyleFactory::create(QStringLiteral("Windows")));
    QVERIFY(windows);
    const Twins twins { m_button, new QPushButton(m_window.get()) };
    // The same size as the speed button, since images of different sizes never compare equal, and
    // far enough away that the two do not overlap.
    twins.plain->setGeometry(10, 60, 100, 33);
    // A child added to a window that is already visible stays hidden until it is shown.
    twins.plain->show();
    twins.apply([&](QPushButton *b) {
        // setStyle() does not take ownership, so the style is held by the pointer above.
        b->setStyle(windows.get());
        b->setFont(QFont(QStringLiteral("Comic Sans MS"), 15, QFont::Bold));
        b->setText(QStringLiteral("Addiz"));
    });
    QVERIFY(twins.lookAlike());
    // Both buttons have been painted by now, but painting without a press keeps nothing.
    QCOMPARE(m_button->keptFaces(), 0);

    QWindow *window = m_window->windowHandle();
    // Two clicks: the first draws and keeps both faces, the second copies them.
    const auto clickTwice = [&](const char *after) {
        for (int click = 0; click < 2; ++click) {
            QTest::mousePress(window, Qt::LeftButton, {}, overButton());
            // The plain button gets no mouse input and only mirrors the speed button's state. Once
            // disabled, the speed button ignores the press and both stay up.
            twins.plain->setDown(m_button->isDown());
            QVERIFY2(twins.lookAlike(), after);
            QTest::mouseRelease(window, Qt::LeftButton, {}, overButton());
            twins.plain->setDown(false);
            QVERIFY2(twins.lookAlike(), after);
        }
    };
    clickTwice("the first clicks");
    // A check that fails inside the lambda leaves only the lambda, so the failure has to be asked
    // for here to end the test.
    if (QTest::currentTestFailed())
        return;
    // One face for the button pressed and one for it released.
    QCOMPARE(m_button->keptFaces(), 2);

    // The changes add up, each being made on top of those before it. The text of each names the
    // change in a failure message.
    const QList<std::pair<const char *, std::function<void(QPushButton *)>>> changes {
        { "a new caption", [](QPushButton *b) { b->setText(QStringLiteral("Sottr")); } },
        { "a new size", [](QPushButton *b) { b->resize(120, 40); } },
        { "a new font",
            [](QPushButton *b) { b->setFont(QFont(QStringLiteral("DejaVu Sans"), 18)); } },
        { "a new palette",
            [](QPushButton *b) {
                QPalette palette = b->palette();
                palette.setColor(QPalette::Button, Qt::black);
                palette.setColor(QPalette::ButtonText, Qt::yellow);
                b->setPalette(palette);
            } },
        { "being disabled", [](QPushButton *b) { b->setEnabled(false); } },
        { "being enabled again", [](QPushButton *b) { b->setEnabled(true); } },
    };
    for (const auto &[after, change] : changes) {
        twins.apply(change);
        // Compared before any new click, when a face kept from before the change would show up as
        // a difference.
        QVERIFY2(twins.lookAlike(), after);
        clickTwice(after);
        if (QTest::currentTestFailed())
            return;
    }
    // Still two after six changes: outdated faces are replaced and do not pile up.
    QCOMPARE(m_button->keptFaces(), 2);

    // Another style, whose bevel blends with the window behind it: drawn every time.
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    twins.apply([&](QPushButton *b) { b->setStyle(fusion.get()); });
    clickTwice("another style");
    // The change of style also drops the two faces kept under the previous one, and clicking adds
    // none.
    QCOMPARE(m_button->keptFaces(), 0);
}

QTEST_MAIN(TestSpeedButton)
#include "tst_speed_button.moc"
