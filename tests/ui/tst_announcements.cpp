// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What screen readers are told of a command while the focus stays in the field: a completed
// operator command announces its result and "Cancella" that the fields are empty; a failing
// one announces nothing, and the error box speaks for itself. (That the notification reaches
// the accessibility bus, the real-window tests show: the offscreen platform has no bus.)

#include "controls/announcer.h"
#include "support/form_driver.h"

#include <QAccessible>
#include <QTest>

#include <memory>

using namespace calc;
using calc::test::FormDriver;

Q_DECLARE_METATYPE(SpeedButton *TForm1::*)

class TestAnnouncements final : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void commandsAnnounceTheirResult_data();
    void commandsAnnounceTheirResult();

private:
    std::unique_ptr<FormDriver> m_driver;
};

void TestAnnouncements::init()
{
    m_driver = std::make_unique<FormDriver>();
    QVERIFY(m_driver->isReady());
}

void TestAnnouncements::cleanup()
{
    m_driver.reset();
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

void TestAnnouncements::commandsAnnounceTheirResult_data()
{
    QTest::addColumn<QString>("second");
    QTest::addColumn<SpeedButton * TForm1::*>("button");
    QTest::addColumn<QStringList>("announced");

    QTest::newRow("sum") << "22" << &TForm1::SpeedButton3
                         << QStringList { QStringLiteral("Risultato: 42") };
    QTest::newRow("quotient") << "-3" << &TForm1::SpeedButton2
                              << QStringList { QStringLiteral("Risultato: -6") };
    QTest::newRow("division by zero") << "0" << &TForm1::SpeedButton2 << QStringList {};
    QTest::newRow("second not a number") << "x" << &TForm1::SpeedButton4 << QStringList {};
    QTest::newRow("Cancella") << "22" << &TForm1::SpeedButton6
                              << QStringList { QStringLiteral("Campi svuotati") };
}

void TestAnnouncements::commandsAnnounceTheirResult()
{
    QFETCH(QString, second);
    QFETCH(SpeedButton * TForm1::*, button);
    QFETCH(QStringList, announced);

    TForm1 &form = *m_driver->form;
    auto *announcer = form.findChild<Announcer *>();
    QVERIFY(announcer);
    m_driver->type(form.Edit1, QStringLiteral("20"));
    m_driver->type(form.edit2, second);

    m_driver->click(form.*button);

    QCOMPARE(announcer->message(), announced.value(0));
    // What a screen reader finds when the notification shows: its role and its text.
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(announcer);
    QVERIFY(accessible);
    QCOMPARE(accessible->role(), QAccessible::Notification);
    QCOMPARE(accessible->text(QAccessible::Name), announced.value(0));
    QCOMPARE(accessible->parent(), QAccessible::queryAccessibleInterface(&form));
}

QTEST_MAIN(TestAnnouncements)
#include "tst_announcements.moc"
