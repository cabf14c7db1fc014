// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What a screen reader reads of each text in the window, through the interfaces it asks: a
// field's formatting as one run over its whole value (Orca pieces a value together from the
// runs), each caption's characters where they are drawn (its review of the screen reads only
// text it finds there), the status strip as a status bar, and the error box's message without
// its break points. That the same reaches Orca over the accessibility bus, the real-window
// tests show.

#include "controls/edit.h"
#include "controls/label.h"
#include "controls/memo.h"
#include "controls/panel.h"
#include "support/form_driver.h"

#include <QAccessible>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTest>

#include <memory>

using namespace calc;
using calc::test::FormDriver;

Q_DECLARE_METATYPE(Edit *TForm1::*)

namespace {

QAccessibleTextInterface *textOf(QObject *control)
{
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(control);
    return accessible ? accessible->textInterface() : nullptr;
}

// Every character of `text` has a place inside `control`, each to the right of the one before,
// and the character found at the middle of each place is that character.
void checkCharactersWhereDrawn(QWidget *control, QAccessibleTextInterface *text)
{
    const QRect inside(control->mapToGlobal(QPoint(0, 0)), control->size());
    int previousRight = inside.left() - 1;
    for (int offset = 0; offset < text->characterCount(); ++offset) {
        const QRect drawn = text->characterRect(offset);
        QVERIFY2(!drawn.isEmpty(), qPrintable(QStringLiteral("character %1").arg(offset)));
        QVERIFY(inside.contains(drawn));
        QVERIFY(drawn.left() > previousRight - 1);
        previousRight = drawn.right();
        QCOMPARE(text->offsetAtPoint(drawn.center()), offset);
    }
    QCOMPARE(text->characterRect(text->characterCount()), QRect());
    QCOMPARE(text->offsetAtPoint(inside.bottomRight() + QPoint(1, 1)), -1);
}

} // namespace

class TestAccessibleTexts final : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void fieldsAreOneRunOverTheirValue_data();
    void fieldsAreOneRunOverTheirValue();
    void fieldCharactersAreWhereDrawn();
    void longTextCharactersAreWhereShown();
    void fieldsAreEditedThroughTheirText();
    void memoRunsCoverTheirLine();
    void memoIsOneTextAreaBeforeAndAfterItsEditor();
    void captionsAreReadWhereDrawn();
    void statusStripIsAStatusBar();
    void boxMessageIsReadWithoutBreakPoints();

private:
    std::unique_ptr<FormDriver> m_driver;
};

void TestAccessibleTexts::init()
{
    m_driver = std::make_unique<FormDriver>();
    QVERIFY(m_driver->isReady());
}

void TestAccessibleTexts::cleanup()
{
    m_driver.reset();
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

void TestAccessibleTexts::fieldsAreOneRunOverTheirValue_data()
{
    QTest::addColumn<Edit * TForm1::*>("field");
    QTest::addColumn<QString>("value");

    QTest::newRow("one digit") << &TForm1::Edit1 << QStringLiteral("5");
    QTest::newRow("a word") << &TForm1::edit2 << QStringLiteral("abc");
    QTest::newRow("50 digits") << &TForm1::Edit1 << QString(50, u'7');
    QTest::newRow("the result") << &TForm1::Edit3 << QStringLiteral("42");
    QTest::newRow("empty") << &TForm1::edit2 << QString();
}

void TestAccessibleTexts::fieldsAreOneRunOverTheirValue()
{
    QFETCH(Edit * TForm1::*, field);
    QFETCH(QString, value);

    Edit *edit = m_driver->form->*field;
    edit->setText(value);
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(edit);
    QVERIFY(accessible);
    QCOMPARE(accessible->role(), QAccessible::EditableText);
    QVERIFY(accessible->state().editable);
    QCOMPARE(accessible->text(QAccessible::Value), value);
    QAccessibleTextInterface *text = accessible->textInterface();
    QVERIFY(text);
    QCOMPARE(text->text(0, -1), value);
    // Asked at every character and at the caret past the last one, as screen readers ask.
    for (int offset = 0; offset <= value.size(); ++offset) {
        int start = -1;
        int end = -1;
        text->attributes(offset, &start, &end);
        QCOMPARE(start, 0);
        QCOMPARE(end, int(value.size()));
    }
    // The line at the caret, wherever it stands, is the whole value.
    for (const int caret : { 0, int(value.size()) }) {
        edit->setCursorPosition(caret);
        int start = -1;
        int end = -1;
        QCOMPARE(text->textAtOffset(caret, QAccessible::LineBoundary, &start, &end), value);
    }
}

void TestAccessibleTexts::fieldCharactersAreWhereDrawn()
{
    Edit *edit = m_driver->form->Edit3;
    edit->setText(QStringLiteral("-2147483648"));
    for (const int caret : { 0, 5, 11 }) {
        edit->setCursorPosition(caret);
        QAccessibleTextInterface *text = textOf(edit);
        QVERIFY(text);
        // A value wider than the field scrolls: only what is in view has a place.
        QRect inView;
        for (int offset = 0; offset < text->characterCount(); ++offset)
            inView |= text->characterRect(offset);
        QVERIFY(!inView.isEmpty());
        QVERIFY(!text->characterRect(qMin(caret, text->characterCount() - 1)).isEmpty());
    }
    edit->setText(QStringLiteral("42"));
    checkCharactersWhereDrawn(edit, textOf(edit));
}

void TestAccessibleTexts::longTextCharactersAreWhereShown()
{
    Edit *edit = m_driver->form->Edit1;
    const int length = int(Edit::maxTextLength);
    m_driver->paste(edit, QString(length, u'1'));
    QTRY_COMPARE(edit->cursorPosition(), length);
    // QLineEdit scrolls its text as it paints it.
    edit->repaint();
    QAccessibleTextInterface *text = textOf(edit);
    QVERIFY(text);
    const int last = text->characterCount() - 1;
    const QRect shown = text->characterRect(last);
    QVERIFY(!shown.isEmpty());
    QVERIFY(QRect(edit->mapToGlobal(QPoint(0, 0)), edit->size()).contains(shown));
    QCOMPARE(text->offsetAtPoint(shown.center()), last);
    // The start is out of view.
    QCOMPARE(text->characterRect(0), QRect());
}

void TestAccessibleTexts::fieldsAreEditedThroughTheirText()
{
    Edit *edit = m_driver->form->edit2;
    edit->setText(QStringLiteral("1234"));
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(edit);
    QAccessibleEditableTextInterface *editable = accessible->editableTextInterface();
    QVERIFY(editable);
    editable->replaceText(1, 3, QStringLiteral("x"));
    QCOMPARE(edit->text(), QStringLiteral("1x4"));
    editable->insertText(3, QStringLiteral("5"));
    QCOMPARE(edit->text(), QStringLiteral("1x45"));
    editable->deleteText(0, 2);
    QCOMPARE(edit->text(), QStringLiteral("45"));

    QAccessibleTextInterface *text = accessible->textInterface();
    text->setSelection(0, 0, 1);
    QCOMPARE(edit->selectedText(), QStringLiteral("4"));
    int start = -1;
    int end = -1;
    text->selection(0, &start, &end);
    QCOMPARE(std::pair(start, end), std::pair(0, 1));
    text->removeSelection(0);
    QCOMPARE(text->selectionCount(), 0);

    edit->setReadOnly(true);
    editable->insertText(0, QStringLiteral("9"));
    QCOMPARE(edit->text(), QStringLiteral("45"));
    QVERIFY(accessible->state().readOnly);
}

void TestAccessibleTexts::memoRunsCoverTheirLine()
{
    Memo *memo = m_driver->form->Memo1;
    QAccessibleTextInterface *text = textOf(memo);
    QVERIFY(text);
    QString all = text->text(0, text->characterCount());
    all.replace(QChar::ParagraphSeparator, u'\n');
    QVERIFY(all.contains(u'\n'));
    // Each run holds the character asked about and stays within its line.
    for (int offset = 0; offset < all.size(); ++offset) {
        int start = -1;
        int end = -1;
        text->attributes(offset, &start, &end);
        const int lineStart = offset == 0 ? 0 : int(all.lastIndexOf(u'\n', offset - 1)) + 1;
        const int newline = int(all.indexOf(u'\n', offset));
        const int lineEnd = newline < 0 ? int(all.size()) : newline + 1;
        QVERIFY2(lineStart <= start && start <= offset && offset < end && end <= lineEnd,
            qPrintable(QStringLiteral("offset %1: %2-%3").arg(offset).arg(start).arg(end)));
    }
}

// Until its editor is made, the text area answers as the editor does; after, the editor's
// answers are the area's and the focus is the area's. (That what the editor tells reaches
// screen readers as the area's, the real-window tests show: Orca hears the area's name.)
void TestAccessibleTexts::memoIsOneTextAreaBeforeAndAfterItsEditor()
{
    TForm1 &form = *m_driver->form;
    Memo *memo = form.Memo1;
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(memo);
    QVERIFY(accessible);
    const auto answers = [&] {
        return QStringList { QString::number(accessible->role()),
            accessible->text(QAccessible::Name), accessible->text(QAccessible::Value),
            QString::number(accessible->state().selectableText | accessible->state().multiLine << 1
                | accessible->state().editable << 2 | accessible->state().focusable << 3
                | accessible->state().focused << 4 | accessible->state().invisible << 5
                | accessible->state().readOnly << 6),
            QString::number(accessible->rect().x()), QString::number(accessible->rect().y()),
            QString::number(accessible->rect().width()),
            QString::number(accessible->rect().height()),
            accessible->actionInterface()->actionNames().join(u',') };
    };
    const QStringList before = answers();
    QVERIFY2(!memo->madeEditor(), "answering the role, name, states and place made the editor");
    QCOMPARE(before.at(0), QString::number(QAccessible::EditableText));
    QCOMPARE(before.at(1), QStringLiteral("Istruzioni"));

    // Its text is the editor's.
    QAccessibleTextInterface *text = accessible->textInterface();
    QVERIFY(text);
    QCOMPARE(text->characterCount(), int(memo->toPlainText().size()));
    QPlainTextEdit *editor = memo->madeEditor();
    QVERIFY(editor);
    QCOMPARE(QAccessible::queryAccessibleInterface(memo), accessible);
    QCOMPARE(answers(), before);
    QAccessibleInterface *editorsOwn = QAccessible::queryAccessibleInterface(editor);
    QCOMPARE(accessible->childCount(), editorsOwn->childCount());
    QCOMPARE(accessible->parent(), QAccessible::queryAccessibleInterface(&form));
    QVERIFY(accessible->parent()->indexOfChild(accessible) >= 0);

    form.Edit3->setFocus();
    QTest::keyClick(form.Edit3, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), editor);
    QVERIFY(accessible->state().focused);
    QCOMPARE(QAccessible::queryAccessibleInterface(&form)->focusChild(), accessible);
    QTest::keyClick(editor, Qt::Key_X);
    QCOMPARE(text->text(0, 1), QStringLiteral("x"));
}

void TestAccessibleTexts::captionsAreReadWhereDrawn()
{
    TForm1 &form = *m_driver->form;
    m_driver->type(form.Edit1, QStringLiteral("20"));
    m_driver->type(form.edit2, QStringLiteral("22"));
    m_driver->click(form.SpeedButton3);
    form.Timer1Timer();

    const QList<std::pair<QWidget *, QString>> captions {
        { form.Label5, QStringLiteral("+") },
        { form.Label4, QStringLiteral("=") },
        { form.Label1, QStringLiteral("Calcolatrice elementare") },
        { form.Panel1, QStringLiteral("12,6") },
        { form.Panel2, form.Panel2->caption() },
    };
    for (const auto &[control, caption] : captions) {
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(control);
        QVERIFY(accessible);
        // Orca reads a caption by its name: the name is what it shows.
        QCOMPARE(accessible->text(QAccessible::Name), caption);
        QCOMPARE(accessible->textInterface()->text(0, -1), caption);
        checkCharactersWhereDrawn(control, accessible->textInterface());
        if (QTest::currentTestFailed())
            QFAIL(qPrintable(caption));
    }
    // What the sign and the clock are for is their description.
    QCOMPARE(QAccessible::queryAccessibleInterface(form.Label5)->text(QAccessible::Description),
        QStringLiteral("Operatore"));
    QCOMPARE(QAccessible::queryAccessibleInterface(form.Panel2)->text(QAccessible::Description),
        QStringLiteral("Ora"));
}

void TestAccessibleTexts::statusStripIsAStatusBar()
{
    TForm1 &form = *m_driver->form;
    QAccessibleInterface *strip = QAccessible::queryAccessibleInterface(form.Panel1);
    QCOMPARE(strip->role(), QAccessible::StatusBar);
    QCOMPARE(strip->text(QAccessible::Description), QStringLiteral("Barra di stato"));
    QCOMPARE(QAccessible::queryAccessibleInterface(form.Panel2)->role(), QAccessible::Pane);
}

void TestAccessibleTexts::boxMessageIsReadWithoutBreakPoints()
{
    TForm1 &form = *m_driver->form;
    const QString typed(90, u'9');
    QString spoken;
    QString spokenText;
    QString drawn;
    m_driver->boxes().onEachBox([&](QMessageBox &box) {
        for (QLabel *label : box.findChildren<QLabel *>()) {
            if (label->text().contains(u'9')) {
                drawn = label->text();
                QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(label);
                spoken = accessible->text(QAccessible::Name);
                // Where the toolkit gives a label a readable text too, it reads the same.
                if (QAccessibleTextInterface *text = accessible->textInterface())
                    spokenText = text->text(0, text->characterCount());
                else
                    spokenText = spoken;
            }
        }
    });
    m_driver->type(form.Edit1, typed);
    m_driver->click(form.SpeedButton3);
    QTRY_COMPARE(m_driver->boxes().seen().size(), 1);
    QVERIFY(drawn.contains(QChar(0x200B)));
    // All of what is drawn but the break points (the isolating marks stay): the number is one
    // run again.
    QString unbroken = drawn;
    unbroken.remove(QChar(0x200B));
    QCOMPARE(spoken, unbroken);
    QVERIFY(spoken.contains(typed));
    QCOMPARE(spokenText, spoken);
}

QTEST_MAIN(TestAccessibleTexts)
#include "tst_accessible_texts.moc"
