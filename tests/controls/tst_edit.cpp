// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The entry field: starts empty and editable, holds text up to its bound and refuses more
// whole, shows and maps every script as Qt's own field does, can undo whatever it took, and
// selects all of its text when the focus arrives other than by the mouse.

#include "controls/edit.h"

#include "base/exception.h"
#include "controls/event_guard.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QShortcut>
#include <QTest>

#include <functional>
#include <memory>

using calc::Edit;

namespace {

// Keeps the message of each error handed to it, in order, so a test can compare the complete list:
// a second report fails the comparison just as a missing one does.
class RecordingGuard final : public calc::EventGuard {
public:
    QStringList reported;

protected:
    void HandleException(const calc::Exception &error) override
    {
        reported << QString::fromStdString(error.message());
    }
};

} // namespace

class TestEdit final : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls init and cleanup around each test function and around each row of its data, so
    // no row sees text, selection or undo history left by another.
    void init();
    void cleanup();

    void startsEmptyAndEditable();
    void takesTextUpToItsBound_data();
    void takesTextUpToItsBound();
    void selectsAllUnlessFocusedByMouse_data();
    void selectsAllUnlessFocusedByMouse();
    void tabSelectsAllClickPlacesCaret();
    void showsAndMapsTextLikeQtsOwnField_data();
    void showsAndMapsTextLikeQtsOwnField();
    void refusesWholeWhatWouldPassItsBound_data();
    void refusesWholeWhatWouldPassItsBound();
    void undoBringsBackEveryAcceptedEdit_data();
    void undoBringsBackEveryAcceptedEdit();
    void takesTheKeysQtsOwnFieldTakes_data();
    void takesTheKeysQtsOwnFieldTakes();
    void leavesTheWindowItsShortcuts();

private:
    // Owns both fields as their parent widget. The two raw pointers below are valid only from init
    // to cleanup and must not be deleted by a test.
    std::unique_ptr<QWidget> m_window;
    Edit *m_first = nullptr;
    Edit *m_second = nullptr;
};

// Places the fields side by side in the upper part of the window. The strip below stays free for a
// third field, and the lower right corner for a click that hits no field.
void TestEdit::init()
{
    m_window = std::make_unique<QWidget>();
    m_window->resize(300, 100);
    m_first = new Edit(m_window.get());
    m_first->setGeometry(10, 10, 120, 30);
    m_second = new Edit(m_window.get());
    m_second->setGeometry(150, 10, 120, 30);
    m_window->show();
    // Focus is only given to a widget of the active window, so the focus and key tests cannot
    // start before this.
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

void TestEdit::cleanup()
{
    m_window.reset();
    // No event loop runs between the tests, so objects waiting on deleteLater are deleted here;
    // otherwise they could still be counted as leaked by the check below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY2(QApplication::topLevelWidgets().isEmpty(), "a top-level window leaked");
}

void TestEdit::startsEmptyAndEditable()
{
    QVERIFY(m_first->text().isEmpty());
    QVERIFY(!m_first->isReadOnly());
    QVERIFY(m_first->hasFrame());
    QCOMPARE(m_first->focusPolicy(), Qt::StrongFocus);

    m_first->setFocus();
    // The minus sign and the letter show that the field takes any character typed, not just those
    // of a number.
    QTest::keyClicks(m_first, QStringLiteral("-12a"));
    QCOMPARE(m_first->text(), QStringLiteral("-12a"));
}

void TestEdit::takesTextUpToItsBound_data()
{
    QTest::addColumn<QString>("how");

    QTest::newRow("set") << QStringLiteral("set");
    QTest::newRow("typed up to it") << QStringLiteral("typed");
    QTest::newRow("pasted") << QStringLiteral("pasted");
}

void TestEdit::takesTextUpToItsBound()
{
    QFETCH(QString, how);

    const QString longest(Edit::maxTextLength, u'7');
    QString expected = longest;
    m_first->setFocus();
    if (how == u"set") {
        m_first->setText(longest);
    } else if (how == u"typed") {
        // Leaves room for exactly three characters. The digits then typed differ from the filling,
        // so the comparison also shows that they arrived and that they stand at the end.
        m_first->setText(longest.left(longest.size() - 3));
        m_first->end(false);
        QTest::keyClicks(m_first, QStringLiteral("123"));
        expected = longest.left(longest.size() - 3) + QStringLiteral("123");
    } else {
        QGuiApplication::clipboard()->setText(longest);
        m_first->paste();
    }
    // The sizes are compared first so that a failure gives two short numbers before any comparison
    // of very long strings. Other tests here do the same.
    QCOMPARE(m_first->text().size(), expected.size());
    QCOMPARE(m_first->text(), expected);
}

void TestEdit::selectsAllUnlessFocusedByMouse_data()
{
    QTest::addColumn<Qt::FocusReason>("reason");
    QTest::addColumn<bool>("selectsAll");

    QTest::newRow("tab") << Qt::TabFocusReason << true;
    QTest::newRow("backtab") << Qt::BacktabFocusReason << true;
    QTest::newRow("shortcut") << Qt::ShortcutFocusReason << true;
    QTest::newRow("program") << Qt::OtherFocusReason << true;
    QTest::newRow("mouse") << Qt::MouseFocusReason << false;
    // The window coming back to the front, or a popup closing, returns the focus to where the
    // user left it: the caret stays and nothing is selected.
    QTest::newRow("window reactivated") << Qt::ActiveWindowFocusReason << false;
    QTest::newRow("popup closed") << Qt::PopupFocusReason << false;
}

void TestEdit::selectsAllUnlessFocusedByMouse()
{
    QFETCH(Qt::FocusReason, reason);
    QFETCH(bool, selectsAll);

    m_first->setText(QStringLiteral("12345"));
    m_first->setCursorPosition(2);
    // Takes the focus away from the first field: setFocus on a widget that already has it would
    // send no focus event, and the reason under test would never reach the field.
    m_second->setFocus();
    QVERIFY(!m_first->hasSelectedText());

    m_first->setFocus(reason);
    QVERIFY(m_first->hasFocus());
    QCOMPARE(m_first->selectedText(), selectsAll ? QStringLiteral("12345") : QString());
    // Checked only where nothing is selected, because selecting everything moves the caret from 2
    // to the end of the text.
    if (!selectsAll)
        QCOMPARE(m_first->cursorPosition(), 2);
}

void TestEdit::tabSelectsAllClickPlacesCaret()
{
    m_first->setText(QStringLiteral("12345"));
    m_second->setText(QStringLiteral("678"));
    m_first->setFocus();
    // Focus given by the program selects everything, as the table above has it, so the selection
    // is dropped to start the Tab from a plain caret.
    m_first->deselect();

    QTest::keyClick(m_first, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), m_second);
    QCOMPARE(m_second->selectedText(), QStringLiteral("678"));

    // Sent to the window, not to the field, so that Qt itself finds the child under the point and
    // gives it the focus. The field's geometry is already in the window's coordinates.
    QTest::mouseClick(m_window->windowHandle(), Qt::LeftButton, {}, m_first->geometry().center());
    QCOMPARE(QApplication::focusWidget(), m_first);
    QVERIFY(!m_first->hasSelectedText());
}

namespace {

// Repeats the pattern once more than the whole number of times it fits, then cuts. For ten
// characters and a length of 25 that is 3 repeats, 30 characters, cut to 25. The pattern must not
// be empty, since its size is the divisor.
QString filled(const QString &pattern, qsizetype length)
{
    QString text = pattern.repeated(length / pattern.size() + 1);
    text.truncate(length);
    return text;
}

// What a user does to a field, one step of a row.
using Steps = std::function<void(Edit &)>;

// Goes by the clipboard and the platform's paste key, so the text passes through the field's key
// handling as a user's paste would. It replaces whatever the clipboard held.
void pasteText(Edit &field, const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
    QTest::keySequence(&field, QKeySequence::Paste);
}

// Imitates a drag from elsewhere with two events sent directly. The entry must come before the
// drop, because Qt delivers a drop to a widget that has accepted the drag. Both sends finish
// before returning, so the local data outlives their use.
void dropText(QLineEdit &field, const QString &text, QPoint at)
{
    QMimeData data;
    data.setText(text);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(&field, &enter);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(&field, &drop);
}

// Looks for a pixel that is dark (grey value below 96) and also unlike the one in the middle of
// the image, which a uniformly filled image cannot have. It expects dark text on a lighter ground
// and leaves out four columns at either side.
bool showsSomething(const QImage &image)
{
    const QRgb first = image.pixel(image.width() / 2, image.height() / 2);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 4; x < image.width() - 4; ++x) {
            if (image.pixel(x, y) != first && qGray(image.pixel(x, y)) < 96)
                return true;
        }
    }
    return false;
}

// The complete message a refusal must give. The number is written out here, not built from
// Edit::maxTextLength, so a change of the bound has to be followed here by hand.
const QString tooLong
    = QStringLiteral("Testo troppo lungo: un campo contiene al massimo 4096 caratteri.");

} // namespace

// Lets a std::function travel in a test table's column. It has to stand at global scope and before
// the first addColumn or QFETCH that uses the type.
Q_DECLARE_METATYPE(Steps)

void TestEdit::showsAndMapsTextLikeQtsOwnField_data()
{
    QTest::addColumn<QString>("text");

    // The mixed pattern makes right-to-left runs meet left-to-right ones and digits, where the
    // order on screen differs from the order in the string. The spaces divide the repeated text
    // into words for the double click; the digits have none and form a single word.
    const QList<std::pair<const char *, QString>> scripts {
        { "digits", QStringLiteral("1234567890") },
        { "Hebrew", QStringLiteral("\u05e9\u05dc\u05d5\u05dd \u05e2\u05d5\u05dc\u05dd ") },
        { "Arabic",
            QStringLiteral(
                "\u0645\u0631\u062d\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645 ") },
        { "mixed",
            QStringLiteral("abc \u05e9\u05dc\u05d5\u05dd 123 \u0645\u0631\u062d\u0628\u0627 ") },
    };
    // One short of the bound, where a drop still goes in, and the bound itself.
    for (const qsizetype length : { Edit::maxTextLength - 1, Edit::maxTextLength }) {
        // Two lengths by four scripts give eight rows.
        for (const auto &[name, pattern] : scripts) {
            QTest::addRow("%s, %lld characters", name, static_cast<long long>(length))
                << filled(pattern, length);
        }
    }
}

void TestEdit::showsAndMapsTextLikeQtsOwnField()
{
    QFETCH(QString, text);

    // Qt's own field, dressed and placed alike, takes every step beside ours.
    QLineEdit own(m_window.get());
    // The same size, 45 pixels lower, so that one point in field coordinates means the same place
    // in both and their images can be compared directly.
    own.setGeometry(m_first->geometry().translated(0, 45));
    own.setMaxLength(m_first->maxLength());
    own.show();
    // Ours comes first. The lists filled by looping over this array rely on it: front() is ours
    // and back() is Qt's.
    QLineEdit *fields[] = { m_first, &own };
    const QPoint middle(m_first->width() / 2, m_first->height() / 2);
    const QList<QPoint> points { { 5, middle.y() }, middle, { m_first->width() - 5, middle.y() } };

    // Focused as by the mouse, so that ours selects nothing on the way.
    for (QLineEdit *field : fields) {
        field->setText(text);
        field->setFocus(Qt::MouseFocusReason);
        field->end(false);
        // QLineEdit settles its horizontal scroll while painting. Without a repaint, a point could
        // be mapped with the scroll of an earlier state.
        field->repaint();
    }
    // What is drawn at the end of the text.
    own.setFocus(Qt::MouseFocusReason);
    // Each field is grabbed while it holds the focus, since a focused field can be drawn
    // differently; the loop above left the focus on the other one.
    const QImage ownEnd = own.grab().toImage();
    m_first->setFocus(Qt::MouseFocusReason);
    const QImage ours = m_first->grab().toImage();
    // Two blank images would be equal too, so this makes sure that there is text to compare.
    QVERIFY(showsSomething(ours));
    QCOMPARE(ours, ownEnd);

    // Where a point falls, by every route a user, an input method or a screen reader takes.
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(m_first);
    QVERIFY(accessible && accessible->textInterface());
    for (const QPoint &point : points) {
        const int at = m_first->cursorPositionAt(point);
        QCOMPARE(at, own.cursorPositionAt(point));
        // The accessibility interface takes screen coordinates, whereas cursorPositionAt takes the
        // field's own, hence the mapping of the same point.
        QCOMPARE(accessible->textInterface()->offsetAtPoint(m_first->mapToGlobal(point)), at);
    }
    for (const auto query : { Qt::ImCursorRectangle, Qt::ImAnchorRectangle }) {
        const QRect rect = m_first->inputMethodQuery(query).toRect();
        // The text is far wider than the field, so a rectangle that ignored the scroll would lie
        // well outside it. Its centre is tested, not the whole rectangle, which may overlap the
        // edge.
        QVERIFY2(m_first->rect().contains(rect.center()),
            qPrintable(QStringLiteral("%1,%2 in a field of %3")
                           .arg(rect.x())
                           .arg(rect.y())
                           .arg(m_first->width())));
        QCOMPARE(rect, own.inputMethodQuery(query).toRect());
    }

    // A click, a double and a triple click, a shift-click and a drag past the left edge.
    // Each field's caret and selection, read before the other takes the focus and deselects.
    struct Outcome {
        // The start is -1 when nothing is selected, so the comparison also tells no selection from
        // one that begins at 0.
        int cursor;
        int start;
        QString selected;
        bool operator==(const Outcome &) const = default;
    };
    // Runs one step on each field in turn and returns the two outcomes. Caret and scroll are not
    // reset between calls: a step starts where the previous one left that field, so adding or
    // reordering steps changes what the later ones meet.
    const auto both = [&](const std::function<void(QLineEdit &)> &step) {
        QList<Outcome> outcomes;
        for (QLineEdit *field : fields) {
            // A click away first, so that no step of one field makes a double click of the
            // other's.
            QTest::mouseClick(m_window.get(), Qt::LeftButton, {},
                QPoint(m_window->width() - 2, m_window->height() - 2));
            // The mouse reason keeps our field from selecting all its text, which would give it
            // another starting state than Qt's.
            field->setFocus(Qt::MouseFocusReason);
            step(*field);
            field->repaint();
            outcomes.append(
                { field->cursorPosition(), field->selectionStart(), field->selectedText() });
        }
        return outcomes;
    };
    // Ours beside Qt's, for a failure's message.
    const auto told = [](const QList<Outcome> &outcomes) {
        // Gives the length of the selection instead of its text, which can be as long as the
        // bound.
        return QStringLiteral("ours: caret %1, selection from %2 of %3; Qt's: %4, %5, %6")
            .arg(outcomes.front().cursor)
            .arg(outcomes.front().start)
            .arg(outcomes.front().selected.size())
            .arg(outcomes.back().cursor)
            .arg(outcomes.back().start)
            .arg(outcomes.back().selected.size())
            .toUtf8();
    };
    const auto clicked
        = both([&](QLineEdit &field) { QTest::mouseClick(&field, Qt::LeftButton, {}, middle); });
    QVERIFY2(clicked.front() == clicked.back(), told(clicked).constData());
    // A caret strictly inside the text rules out that both fields agree merely because the click
    // fell to one of the ends.
    QVERIFY(clicked.front().cursor > 0 && clicked.front().cursor < text.size());
    const auto word
        = both([&](QLineEdit &field) { QTest::mouseDClick(&field, Qt::LeftButton, {}, middle); });
    QVERIFY2(word.front() == word.back(), told(word).constData());
    QVERIFY(!word.front().selected.isEmpty());
    // A click that follows a double click at the same place within the double-click interval
    // counts as the third of a triple click, which selects the whole text.
    const auto all = both([&](QLineEdit &field) {
        QTest::mouseDClick(&field, Qt::LeftButton, {}, middle);
        QTest::mouseClick(&field, Qt::LeftButton, {}, middle);
    });
    QVERIFY2(all.front() == all.back(), told(all).constData());
    QCOMPARE(all.front().selected, text);
    // The plain click sets the anchor near the left edge and the shift-click extends the selection
    // to near the right one, so all that lies between them is selected.
    const auto extended = both([&](QLineEdit &field) {
        QTest::mouseClick(&field, Qt::LeftButton, {}, points.front());
        QTest::mouseClick(&field, Qt::LeftButton, Qt::ShiftModifier, points.back());
    });
    QVERIFY2(extended.front() == extended.back(), told(extended).constData());
    QVERIFY(!extended.front().selected.isEmpty());
    QList<QImage> dragged;
    const auto drag = both([&](QLineEdit &field) {
        QTest::mousePress(&field, Qt::LeftButton, {}, middle);
        // With a field 120 wide the middle is at 60: the moves go 60, 50 and so on to -30, and the
        // release comes at -40. The drag thus passes the edge by small steps, and the text can
        // scroll under it.
        for (int x = middle.x(); x > -40; x -= 10)
            QTest::mouseMove(&field, QPoint(x, middle.y()));
        QTest::mouseRelease(&field, Qt::LeftButton, {}, QPoint(-40, middle.y()));
        field.repaint();
        dragged.append(field.grab().toImage());
    });
    QVERIFY2(drag.front() == drag.back(), told(drag).constData());
    QVERIFY(!drag.front().selected.isEmpty());
    // Equal carets could still hide a different scroll or a differently drawn selection; the
    // images taken right after the release show both.
    QCOMPARE(dragged.front(), dragged.back());

    // A drop goes in where it falls.
    for (QLineEdit *field : fields) {
        field->deselect();
        // Puts both fields in the same state again, scrolled to the end, whatever the drag left
        // behind.
        field->setCursorPosition(int(text.size()));
        field->repaint();
    }
    // Must be asked before the drop, which changes the text and may change the scroll with it.
    const int dropAt = m_first->cursorPositionAt(middle);
    for (QLineEdit *field : fields)
        dropText(*field, QStringLiteral("#"), middle);
    if (text.size() < Edit::maxTextLength) {
        // None of the patterns contains this character, so the first one found is the one dropped.
        QCOMPARE(m_first->text().indexOf(u'#'), dropAt);
        QCOMPARE(m_first->text(), own.text());
    } else {
        // At the bound the dropped character would be one too many, and the text must be just as
        // it was.
        QCOMPARE(m_first->text(), text);
    }
}

// Each row fills the field with a number of characters, applies its steps with the caret at the
// end, and names the length that must result.
void TestEdit::refusesWholeWhatWouldPassItsBound_data()
{
    QTest::addColumn<qsizetype>("held");
    QTest::addColumn<Steps>("steps");
    QTest::addColumn<qsizetype>("expected");

    // A column takes only values of its exact type, so the bound is copied into a qsizetype once
    // and the literals in the rows are converted.
    const qsizetype bound = Edit::maxTextLength;
    const auto paste = [](qsizetype length) {
        // The length is captured by value because the step runs long after this function has
        // returned.
        return Steps([length](Edit &field) { pasteText(field, QString(length, u'8')); });
    };
    const Steps type = [](Edit &field) { QTest::keyClick(&field, Qt::Key_5); };
    QTest::newRow("a paste up to the bound") << qsizetype(0) << paste(bound) << bound;
    QTest::newRow("a paste one past it") << qsizetype(0) << paste(bound + 1) << qsizetype(0);
    QTest::newRow("ten megabytes pasted") << qsizetype(2) << paste(10'000'000) << qsizetype(2);
    QTest::newRow("a paste into a full field") << bound << paste(1) << bound;
    // Three characters leave and three come in, so the length ends at the bound again: what counts
    // is the length after the replacement, not the length of the paste added to the full text.
    QTest::newRow("a paste over a selection that makes room") << bound << Steps([](Edit &field) {
        field.setSelection(0, 3);
        pasteText(field, QStringLiteral("123"));
    }) << bound;
    QTest::newRow("a key typed into a full field") << bound << type << bound;
    QTest::newRow("a key typed one short of the bound") << bound - 1 << type << bound;
    QTest::newRow("a key typed over a selection") << bound << Steps([](Edit &field) {
        field.setSelection(5, 1);
        QTest::keyClick(&field, Qt::Key_5);
    }) << bound;
    QTest::newRow("a drop into a full field") << bound << Steps([](Edit &field) {
        dropText(field, QStringLiteral("9"), field.rect().center());
    }) << bound;
    // Two characters with room for one would give one past the bound. Neither goes in: the commit
    // is not cut to what fits.
    QTest::newRow("an input method's commit one past it") << bound - 1 << Steps([](Edit &field) {
        QInputMethodEvent commit;
        commit.setCommitString(QStringLiteral("\u4f60\u597d"));
        QCoreApplication::sendEvent(&field, &commit);
    }) << bound - 1;
}

void TestEdit::refusesWholeWhatWouldPassItsBound()
{
    QFETCH(qsizetype, held);
    QFETCH(Steps, steps);
    QFETCH(qsizetype, expected);

    RecordingGuard guard;
    m_first->setGuard(guard);
    const QString before(held, u'7');
    m_first->setText(before);
    m_first->setFocus();
    // Focus from the program selects everything, so this drops the selection. Otherwise the step
    // would replace the held text, and one character pasted into a full field would be accepted.
    m_first->end(false);
    steps(*m_first);

    QCOMPARE(m_first->text().size(), expected);
    // The length alone cannot tell a refusal from a replacement of equal size. A key typed over a
    // selection also ends at the bound, but its 5 stands among the sevens, so the text differs and
    // no report is expected.
    const bool refused = expected == held && m_first->text() == before;
    // A refusal must be reported exactly once, and an accepted edit not at all.
    QCOMPARE(guard.reported, refused ? QStringList { tooLong } : QStringList());
    if (refused)
        QCOMPARE(m_first->text(), before);
}

void TestEdit::undoBringsBackEveryAcceptedEdit_data()
{
    QTest::addColumn<Steps>("steps");
    // The texts that one undo after another must bring back, newest first, down to the empty
    // field.
    QTest::addColumn<QStringList>("undone");

    const QString typed = QStringLiteral("12");
    const QString half(Edit::maxTextLength / 2, u'7');
    // What fills the field to its bound after the typing.
    const QString longest(Edit::maxTextLength - typed.size(), u'7');
    // Captures by value throughout, as the rows outlive this function. Typing and paste must form
    // two undo steps: "12" then "34" goes back to "12", and from there to nothing.
    const auto typeThenPaste = [typed](const QString &pasted) {
        return Steps([typed, pasted](Edit &field) {
            QTest::keyClicks(&field, typed);
            pasteText(field, pasted);
        });
    };
    QTest::newRow("a short paste after typing")
        << typeThenPaste(QStringLiteral("34")) << QStringList { typed, QString() };
    // A refused paste leaves the typing before it undoable.
    QTest::newRow("a paste one past the bound after typing")
        << typeThenPaste(longest + u'7') << QStringList { QString() };
    // One paste leaves room in the field, the other fills it exactly: two typed characters and the
    // bound less two.
    for (const QString &pasted : { half, longest }) {
        const QString size = QString::number(pasted.size());
        QTest::addRow("a paste of %s after typing", qPrintable(size))
            << typeThenPaste(pasted) << QStringList { typed, QString() };
        QTest::addRow("%s pasted, all selected and typed over", qPrintable(size)) << Steps(
            [typeThenPaste, pasted](Edit &field) {
                // Three edits follow one another here, hence three texts to bring back. Typing
                // over the selection must be a single step: one undo removes the 5 and restores
                // all it replaced.
                typeThenPaste(pasted)(field);
                field.selectAll();
                QTest::keyClick(&field, Qt::Key_5);
            }) << QStringList { typed + pasted, typed, QString() };
        QTest::addRow("%s pasted and emptied by Cancella", qPrintable(size)) << Steps(
            [typeThenPaste, pasted](Edit &field) {
                typeThenPaste(pasted)(field);
                // Emptying the field by program has to be undoable as well, so it must not wipe
                // the history as setText does in Qt's field.
                field.clear();
            }) << QStringList { typed + pasted, typed, QString() };
        QTest::addRow("%s pasted, selected and cut", qPrintable(size)) << Steps(
            [typeThenPaste, pasted](Edit &field) {
                typeThenPaste(pasted)(field);
                field.selectAll();
                QTest::keySequence(&field, QKeySequence::Cut);
            }) << QStringList { typed + pasted, typed, QString() };
    }
}

void TestEdit::undoBringsBackEveryAcceptedEdit()
{
    QFETCH(Steps, steps);
    QFETCH(QStringList, undone);

    m_first->setFocus();
    // The field is new and has not been given any text, so its undo history holds these steps and
    // nothing else.
    steps(*m_first);
    for (const QString &expected : undone) {
        QVERIFY(m_first->isUndoAvailable());
        QTest::keySequence(m_first, QKeySequence::Undo);
        QCOMPARE(m_first->text().size(), expected.size());
        QCOMPARE(m_first->text(), expected);
    }
    // After the listed texts the history must be used up; an additional step that changed nothing
    // visible would show here.
    QVERIFY(!m_first->isUndoAvailable());
}

void TestEdit::takesTheKeysQtsOwnFieldTakes_data()
{
    QTest::addColumn<QKeyCombination>("key");

    // Mixes command keys, the field's editing shortcuts, plain characters, caret movement, keys
    // without an editing use and modifiers pressed alone, because a field may claim some of these
    // and leave others to the window.
    const QList<std::pair<const char *, QKeyCombination>> keys {
        { "Alt+C", Qt::ALT | Qt::Key_C },
        { "Alt+A", Qt::ALT | Qt::Key_A },
        { "Ctrl+Q", Qt::CTRL | Qt::Key_Q },
        { "Ctrl+C", Qt::CTRL | Qt::Key_C },
        { "Ctrl+V", Qt::CTRL | Qt::Key_V },
        { "Ctrl+Z", Qt::CTRL | Qt::Key_Z },
        { "Ctrl+A", Qt::CTRL | Qt::Key_A },
        { "5", QKeyCombination(Qt::Key_5) },
        { "Shift+A", Qt::SHIFT | Qt::Key_A },
        { "Home", QKeyCombination(Qt::Key_Home) },
        { "Backspace", QKeyCombination(Qt::Key_Backspace) },
        { "Delete", QKeyCombination(Qt::Key_Delete) },
        { "Shift+Left", Qt::SHIFT | Qt::Key_Left },
        { "F5", QKeyCombination(Qt::Key_F5) },
        { "Escape", QKeyCombination(Qt::Key_Escape) },
        { "Alt alone", Qt::ALT | Qt::Key_Alt },
        { "Shift alone", Qt::SHIFT | Qt::Key_Shift },
        { "Ctrl alone", Qt::CTRL | Qt::Key_Control },
        { "AltGr alone", QKeyCombination(Qt::Key_AltGr) },
        { "Meta alone", Qt::META | Qt::Key_Meta },
    };
    for (const auto &[name, key] : keys)
        QTest::newRow(name) << key;
}

void TestEdit::takesTheKeysQtsOwnFieldTakes()
{
    QFETCH(QKeyCombination, key);

    // Before the window's shortcuts, and as a key press: the same answer as Qt's own field in
    // the same state, asked again and again as the field turns read-only and back.
    QGuiApplication::clipboard()->setText(QStringLiteral("9"));
    // Needs neither to be shown nor focused, since the events are sent to it directly.
    QLineEdit plain(m_window.get());
    for (QLineEdit *field : { static_cast<QLineEdit *>(m_first), &plain }) {
        field->setText(QStringLiteral("1234"));
        // In the middle, so that Backspace and Delete both have a character to remove and Home and
        // Shift+Left have somewhere to go.
        field->setCursorPosition(2);
    }
    // Contains both changes of state more than once and ends with the same state twice, so an
    // answer remembered from an earlier state would be noticed.
    for (const bool readOnly : { false, true, false, true, false, false }) {
        m_first->setReadOnly(readOnly);
        plain.setReadOnly(readOnly);
        QList<bool> claimed;
        for (QLineEdit *field : { static_cast<QLineEdit *>(m_first), &plain }) {
            QKeyEvent override(QEvent::ShortcutOverride, key.key(), key.keyboardModifiers());
            // A new event counts as accepted. It is ignored first, so that it ends up accepted
            // only if a receiver claims the key.
            override.ignore();
            QCoreApplication::sendEvent(field, &override);
            claimed << override.isAccepted();
        }
        QCOMPARE(claimed[0], claimed[1]);
    }
    QList<std::pair<QString, int>> after;
    QList<bool> accepted;
    for (QLineEdit *field : { static_cast<QLineEdit *>(m_first), &plain }) {
        field->setReadOnly(false);
        QKeyEvent press(QEvent::KeyPress, key.key(), key.keyboardModifiers());
        QCoreApplication::sendEvent(field, &press);
        accepted << press.isAccepted();
        // Text and caret together show the effect of the key. Ctrl+V, for example, takes Qt's
        // field from "1234" with the caret at 2 to "12934" with the caret at 3.
        after << std::pair(field->text(), field->cursorPosition());
    }
    QCOMPARE(accepted[0], accepted[1]);
    QCOMPARE(after[0], after[1]);
}

void TestEdit::leavesTheWindowItsShortcuts()
{
    // A command key reaches the window from the field, every time; a key the field edits with
    // does not, unless the field is read-only and cannot use it.
    int commands = 0;
    int pastes = 0;
    // The shortcuts are children of the window and go with it in cleanup. The counters are locals,
    // which is enough because the keys are sent only within this function.
    connect(new QShortcut(Qt::ALT | Qt::Key_C, m_window.get()), &QShortcut::activated,
        [&commands] { ++commands; });
    connect(new QShortcut(QKeySequence::Paste, m_window.get()), &QShortcut::activated,
        [&pastes] { ++pastes; });
    m_first->setFocus();
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(m_first, Qt::Key_C, Qt::AltModifier);
        QTest::keySequence(m_first, QKeySequence::Paste);
    }
    QCOMPARE(commands, 3);
    // The editable field claims the paste key before the window's shortcut can fire, so the text
    // goes into the field and the counter stays at zero.
    QCOMPARE(pastes, 0);
    m_first->setReadOnly(true);
    for (int i = 0; i < 2; ++i) {
        QTest::keyClick(m_first, Qt::Key_C, Qt::AltModifier);
        QTest::keySequence(m_first, QKeySequence::Paste);
    }
    // The counters run on from the first round: 3 and 2 more commands make 5, while the pastes go
    // from 0 to 2 now that the field leaves the key to the window.
    QCOMPARE(commands, 5);
    QCOMPARE(pastes, 2);
}

// Creates a QApplication, which the widgets, the focus and the clipboard depend on.
QTEST_MAIN(TestEdit)
#include "tst_edit.moc"
