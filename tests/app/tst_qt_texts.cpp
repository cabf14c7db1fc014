// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The toolkit's own texts in Italian whatever the locale: a field's context menu and the error
// box's button; the error messages themselves stay as they are.

#include "app/application.h"
#include "app/qt_texts.h"
#include "base/exception.h"
#include "controls/edit.h"
#include "support/modal_box_closer.h"

#include <QApplication>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <memory>

class TestQtTexts final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void contextMenuOfAFieldIsItalian_data();
    void contextMenuOfAFieldIsItalian();
    void errorBoxKeepsItsMessageAndOk();
};

void TestQtTexts::initTestCase()
{
    // A locale that is neither Italian nor English: the texts must not follow it.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QVERIFY(calc::installItalianQtTexts(*qApp));
}

void TestQtTexts::contextMenuOfAFieldIsItalian_data()
{
    // As the menu shows them, without the underlined letter.
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("italian");
    QTest::newRow("undo") << QStringLiteral("Undo") << QStringLiteral("Annulla");
    QTest::newRow("redo") << QStringLiteral("Redo") << QStringLiteral("Rifai");
    QTest::newRow("cut") << QStringLiteral("Cut") << QStringLiteral("Taglia");
    QTest::newRow("copy") << QStringLiteral("Copy") << QStringLiteral("Copia");
    QTest::newRow("paste") << QStringLiteral("Paste") << QStringLiteral("Incolla");
    QTest::newRow("delete") << QStringLiteral("Delete") << QStringLiteral("Elimina");
    QTest::newRow("select all") << QStringLiteral("Select All")
                                << QStringLiteral("Seleziona tutto");
}

void TestQtTexts::contextMenuOfAFieldIsItalian()
{
    QFETCH(QString, english);
    QFETCH(QString, italian);
    QWidget window;
    auto *field = new calc::Edit(&window);
    const std::unique_ptr<QMenu> menu(field->createStandardContextMenu());
    QStringList texts;
    for (const QAction *action : menu->actions()) {
        if (!action->isSeparator())
            texts << action->text().section(u'\t', 0, 0).remove(u'&');
    }
    QVERIFY2(texts.contains(italian), qPrintable(texts.join(u", ")));
    QVERIFY(!texts.contains(english));
}

void TestQtTexts::errorBoxKeepsItsMessageAndOk()
{
    calc::test::ModalBoxCloser boxes(10);
    calc::Application app;
    app.ShowException(calc::ConvertError("'x' is not a valid integer value"));
    QCOMPARE(boxes.seen().size(), 1);
    QCOMPARE(boxes.seen().front().text, QStringLiteral("'x' is not a valid integer value."));
    QCOMPARE(boxes.seen().front().buttons, QStringList { QStringLiteral("OK") });
}

QTEST_MAIN(TestQtTexts)
#include "tst_qt_texts.moc"
