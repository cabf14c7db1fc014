// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The application shell: the error box (text, full-stop rule, title, plain text, modality,
// focus back), the exit status once the window closes, and the start-up failure's box and
// status when the system refuses the clock's timer.

#include "app/application.h"
#include "app/error_text.h"
#include "base/exception.h"
#include "controls/edit.h"
#include "controls/memo.h"
#include "controls/speed_button.h"
#include "support/modal_box_closer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <chrono>
#include <dlfcn.h>
#include <optional>

using calc::Application;
using calc::RunOptions;
using calc::TForm1;
using calc::test::ModalBoxCloser;

namespace {

// A system timer that never fires during a test, so no tick interleaves with the checks.
int quietStarter(QObject &owner, int)
{
    return owner.startTimer(std::chrono::hours(24));
}

int refusingStarter(QObject &, int)
{
    return 0;
}

const calc::FormServices quiet { .startTimer = &quietStarter };

QPoint centreInWindow(const QWidget *widget)
{
    return widget->mapTo(widget->window(), widget->rect().center());
}

// Notes whether any calculator window was ever shown, and closes it so the event loop it
// runs in ends instead of waiting for a user.
class ShowWatcher final : public QObject {
public:
    ShowWatcher() { qApp->installEventFilter(this); }
    bool shown = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (auto *form = qobject_cast<TForm1 *>(watched); form && event->type() == QEvent::Show) {
            shown = true;
            QMetaObject::invokeMethod(form, &QWidget::close, Qt::QueuedConnection);
        }
        return false;
    }
};

enum class Ending { ClickEsci, CloseWindow, ClickEsciOverOtherWindow };

} // namespace

Q_DECLARE_METATYPE(Ending)
Q_DECLARE_METATYPE(std::optional<int>)

class TestApplication final : public QObject {
    Q_OBJECT

private slots:
    void cleanup();

    void titleFromExecutableName();
    void errorBoxShowsMessage_data();
    void errorBoxShowsMessage();
    void errorBoxBlocksWindowAndGivesFocusBack();
    void errorCancelsMouseCapture();
    void errorBoxShownAgainForNextError();
    void closingWindowEndsRunWithStatus0_data();
    void closingWindowEndsRunWithStatus0();
    void refusedTimerEndsRunWithStatus1();
};

void TestApplication::cleanup()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY2(QApplication::topLevelWidgets().isEmpty(), "a top-level window leaked");
}

void TestApplication::titleFromExecutableName()
{
    // This test's own executable stands in for the program's: "tst_application".
    QCOMPARE(Application().title(), QStringLiteral("tst_application"));
}

void TestApplication::errorBoxShowsMessage_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");

    QTest::newRow("full stop added")
        << QStringLiteral("Division by zero") << QStringLiteral("Division by zero.");
    QTest::newRow("full stop kept single")
        << QStringLiteral("Already stopped.") << QStringLiteral("Already stopped.");
    QTest::newRow("markup shown as text")
        << QStringLiteral("'<b>5</b>&amp;<img src=x>' is not a valid integer value")
        << QStringLiteral("'<b>5</b>&amp;<img src=x>' is not a valid integer value.");
}

void TestApplication::errorBoxShowsMessage()
{
    QFETCH(QString, message);
    QFETCH(QString, shown);

    Application app;
    QVERIFY(app.createMainForm(quiet));
    TForm1 *form = app.mainForm();
    form->show();
    QVERIFY(QTest::qWaitForWindowActive(form));

    ModalBoxCloser closer;
    calc::EventGuard &guard = app;
    guard.run([&] { throw calc::DivByZeroError(message.toStdString()); });

    QCOMPARE(closer.seen().size(), 1);
    const calc::test::SeenBox &box = closer.seen().constFirst();
    QCOMPARE(box.title, app.title());
    QCOMPARE(box.text, shown);
    QCOMPARE(box.textFormat, Qt::PlainText);
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.buttons, QStringList { QStringLiteral("OK") });
    QCOMPARE(box.modality, Qt::ApplicationModal);
    QCOMPARE(box.parent.data(), form); // over the window that was active
}

void TestApplication::errorBoxBlocksWindowAndGivesFocusBack()
{
    Application app;
    QVERIFY(app.createMainForm(quiet));
    TForm1 *form = app.mainForm();
    form->show();
    QVERIFY(QTest::qWaitForWindowActive(form));
    form->Edit1->setText(QStringLiteral("5a"));
    form->edit2->setFocus(Qt::TabFocusReason);
    form->edit2->setText(QStringLiteral("1234"));
    form->edit2->setCursorPosition(2);

    // While the box is open, a click on "Cancella" must not reach the window.
    ModalBoxCloser closer;
    bool formActiveUnderBox = true;
    closer.onEachBox([&](QMessageBox &box) {
        // Activation reaches the box through the window system's queue, after the box shows.
        formActiveUnderBox
            = !QTest::qWaitFor([&] { return box.isActiveWindow(); }) || form->isActiveWindow();
        QTest::mouseClick(
            form->windowHandle(), Qt::LeftButton, {}, centreInWindow(form->SpeedButton6));
    });
    QTest::mouseClick(form->windowHandle(), Qt::LeftButton, {}, centreInWindow(form->SpeedButton3));

    QCOMPARE(closer.seen().size(), 1);
    QCOMPARE(closer.seen().constFirst().text,
        QStringLiteral("'\u20685a\u2069' is not a valid integer value."));
    QVERIFY(!formActiveUnderBox);
    QCOMPARE(form->Edit1->text(), QStringLiteral("5a"));
    QCOMPARE(form->edit2->text(), QStringLiteral("1234"));

    // The window and the field that had the focus get it back, caret where it was.
    QTRY_VERIFY(form->isActiveWindow());
    QTRY_COMPARE(QApplication::focusWidget(), form->edit2);
    QCOMPARE(form->edit2->cursorPosition(), 2);
    QVERIFY(!form->edit2->hasSelectedText());
}

void TestApplication::errorCancelsMouseCapture()
{
    Application app;
    QVERIFY(app.createMainForm(quiet));
    TForm1 *form = app.mainForm();
    form->show();
    QVERIFY(QTest::qWaitForWindowActive(form));
    form->Memo1->grabMouse();
    QCOMPARE(QWidget::mouseGrabber(), form->Memo1);

    ModalBoxCloser closer;
    QWidget *grabberUnderBox = form;
    closer.onEachBox([&](QMessageBox &) { grabberUnderBox = QWidget::mouseGrabber(); });
    calc::EventGuard &guard = app;
    guard.run([] { throw calc::ConvertError("'' is not a valid integer value"); });

    QCOMPARE(closer.seen().size(), 1);
    QCOMPARE(grabberUnderBox, nullptr);
    QCOMPARE(QWidget::mouseGrabber(), nullptr);
}

// What an error box shows and how it is laid out, read while it is open.
struct ShownBox {
    const void *box = nullptr; // only to tell boxes apart, never read through
    QString description;
    QString labelName;
    QSize size;
    bool focusOnButton = false;
};

ShownBox readBox(QMessageBox &box)
{
    ShownBox shown { &box, box.accessibleDescription(), {}, box.size(),
        qobject_cast<QAbstractButton *>(box.focusWidget()) != nullptr };
    for (const QLabel *label : box.findChildren<QLabel *>()) {
        if (label->text() == box.text())
            shown.labelName = label->accessibleName();
    }
    return shown;
}

void TestApplication::errorBoxShownAgainForNextError()
{
    // A long message with break points, then a short one, in the box kept for the next error.
    const QString longMessage
        = QStringLiteral("'%1' is not a valid integer value").arg(QString(40, QLatin1Char('7')));
    const QString shortMessage = QStringLiteral("Division by zero");
    const auto showErrors = [](const QStringList &messages) {
        Application app;
        TForm1 *form = app.createMainForm(quiet) ? app.mainForm() : nullptr;
        QList<ShownBox> shown;
        if (!form)
            return shown;
        form->show();
        if (!QTest::qWaitForWindowActive(form))
            return shown;
        ModalBoxCloser closer;
        closer.onEachBox([&](QMessageBox &box) {
            shown << readBox(box);
            // The user leaves the focus elsewhere in the box: on its text.
            for (QLabel *label : box.findChildren<QLabel *>()) {
                if (label->text() == box.text())
                    label->setFocus();
            }
        });
        calc::EventGuard &guard = app;
        for (const QString &message : messages)
            guard.run([&] { throw calc::DivByZeroError(message.toStdString()); });
        // One box is kept, hidden, over the window.
        const QList<QMessageBox *> kept = form->findChildren<QMessageBox *>();
        if (kept.size() != 1 || kept[0]->isVisible() || kept[0] != shown.constLast().box)
            shown.clear();
        return shown;
    };

    const QList<ShownBox> alone = showErrors({ shortMessage });
    const QList<ShownBox> again = showErrors({ longMessage, shortMessage });
    QCOMPARE(alone.size(), 1);
    QCOMPARE(again.size(), 2);
    QCOMPARE(again[1].box, again[0].box);
    QVERIFY(again[0].size.width() > again[1].size.width());
    // Laid out for its new text as a new box is, opened on its button, told to screen readers
    // with its new text.
    QCOMPARE(again[1].size, alone[0].size);
    QVERIFY(again[1].focusOnButton);
    QCOMPARE(again[1].description, shortMessage + QLatin1Char('.'));
    QCOMPARE(again[1].labelName, shortMessage + QLatin1Char('.'));
    QVERIFY(!again[0].description.contains(calc::breakPoint));
    QVERIFY(again[0].description.startsWith(QStringLiteral("'7777")));

    // An error while the box is open gets a box of its own, and the kept one is shown again
    // after it.
    Application app;
    QVERIFY(app.createMainForm(quiet));
    TForm1 *form = app.mainForm();
    form->show();
    QVERIFY(QTest::qWaitForWindowActive(form));
    calc::EventGuard &guard = app;
    ModalBoxCloser closer;
    QStringList nested;
    closer.onEachBox([&](QMessageBox &box) {
        if (box.text() != QStringLiteral("First."))
            return;
        const ModalBoxCloser inner;
        guard.run([] { throw calc::DivByZeroError("Second"); });
        for (const calc::test::SeenBox &seen : inner.seen())
            nested << seen.text;
        QVERIFY(box.isVisible());
    });
    guard.run([] { throw calc::DivByZeroError("First"); });
    guard.run([] { throw calc::DivByZeroError("Third"); });
    QCOMPARE(nested, QStringList { QStringLiteral("Second.") });
    QCOMPARE(closer.seen().size(), 2);
    QCOMPARE(closer.seen()[1].text, QStringLiteral("Third."));

    // An error right after another window closed, its activation reported late by the window
    // system: the kept box shows over the main window, not over the closed one.
    QWidget other;
    other.show();
    other.activateWindow();
    other.hide();
    QCoreApplication::processEvents();
    if (QApplication::activeWindow() != &other)
        QSKIP("this platform reports no activation of a closed window");
    closer.clear();
    guard.run([] { throw calc::DivByZeroError("Fourth"); });
    QCOMPARE(closer.seen().size(), 1);
    QCOMPARE(closer.seen()[0].parent, form);
    QCOMPARE(form->findChildren<QMessageBox *>().size(), 1);
}

void TestApplication::closingWindowEndsRunWithStatus0_data()
{
    QTest::addColumn<Ending>("ending");
    QTest::addColumn<std::optional<int>>("showCommand");
    QTest::addColumn<Qt::WindowState>("state");

    QTest::newRow("Esci") << Ending::ClickEsci << std::optional<int>() << Qt::WindowNoState;
    QTest::newRow("closed by the window system")
        << Ending::CloseWindow << std::optional<int>() << Qt::WindowNoState;
    // Not the last window closing: the main window's own close ends the program.
    QTest::newRow("Esci, another window open")
        << Ending::ClickEsciOverOtherWindow << std::optional<int>() << Qt::WindowNoState;
    QTest::newRow("Esci, started maximised")
        << Ending::ClickEsci << std::optional<int>(3) << Qt::WindowMaximized;
    QTest::newRow("Esci, started minimised")
        << Ending::ClickEsci << std::optional<int>(7) << Qt::WindowMinimized;
}

void TestApplication::closingWindowEndsRunWithStatus0()
{
    QFETCH(Ending, ending);
    QFETCH(std::optional<int>, showCommand);
    QFETCH(Qt::WindowState, state);

    Application app;
    QWidget other;
    if (ending == Ending::ClickEsciOverOtherWindow)
        other.show();
    QPointer<TForm1> shownForm;
    Qt::WindowStates shownState;
    QRect shownGeometry;
    QSize designSize;
    QTimer driver;
    driver.callOnTimeout([&] {
        TForm1 *form = app.mainForm();
        if (!form || !form->isVisible() || form->windowState() != state)
            return;
        driver.stop();
        shownForm = form;
        shownState = form->windowState();
        shownGeometry = QRect(form->pos(), form->size()); // the outer place, the inner size
        designSize = form->designScale().size(QSize(536, 348));
        if (ending != Ending::CloseWindow)
            QTest::mouseClick(
                form->windowHandle(), Qt::LeftButton, {}, centreInWindow(form->SpeedButton5));
        else
            form->windowHandle()->close();
    });
    driver.start(10);
    // Should the window never close, the loop ends with a status the check below rejects.
    QObject watchdogContext;
    QTimer::singleShot(
        std::chrono::seconds(20), &watchdogContext, [] { QCoreApplication::exit(99); });

    const int status = app.run(RunOptions { .services = quiet, .showCommand = showCommand });

    QCOMPARE(status, 0);
    QVERIFY2(shownForm.isNull(), "the window outlived the event loop");
    QCOMPARE(app.mainForm(), nullptr);
    QCOMPARE(shownState, Qt::WindowStates(state));
    if (state == Qt::WindowNoState)
        QCOMPARE(shownGeometry, QRect(QPoint(193, 106), designSize));
}

void TestApplication::refusedTimerEndsRunWithStatus1()
{
    Application app;
    ModalBoxCloser closer;
    ShowWatcher watcher;

    const int status = app.run(RunOptions { .services = { .startTimer = &refusingStarter } });

    QCOMPARE(status, 1);
    QVERIFY2(!watcher.shown, "the window was shown");
    QCOMPARE(app.mainForm(), nullptr);
    QCOMPARE(closer.seen().size(), 1);
    const calc::test::SeenBox &box = closer.seen().constFirst();
    QCOMPARE(box.title, QStringLiteral("Application Error"));
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.buttons, QStringList { QStringLiteral("OK") });
    QCOMPARE(box.textFormat, Qt::PlainText);
    QCOMPARE(box.modality, Qt::ApplicationModal);
    QCOMPARE(box.parent.data(), nullptr);

    const QString module = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    const QRegularExpression report(
        QStringLiteral("^Exception OutOfResourcesError in module %1 at ([0-9A-F]{8,})\\.\n"
                       "Not enough timers available\\.$")
            .arg(QRegularExpression::escape(module)));
    const QRegularExpressionMatch match = report.match(box.text);
    QVERIFY2(match.hasMatch(), qPrintable(box.text));

    // The address is an offset into this executable, where the timer's code was linked.
    bool ok = false;
    const quintptr offset = match.captured(1).toULongLong(&ok, 16);
    QVERIFY(ok);
    QVERIFY(offset != 0);
    Dl_info self {};
    QVERIFY(dladdr(reinterpret_cast<const void *>(&calc::Timer::systemStarter), &self) != 0);
    Dl_info failing {};
    const auto *address = static_cast<const char *>(self.dli_fbase) + offset;
    QVERIFY(dladdr(address, &failing) != 0);
    QCOMPARE(failing.dli_fbase, self.dli_fbase);
}

QTEST_MAIN(TestApplication)
#include "tst_application.moc"
