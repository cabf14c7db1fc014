// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The shell's texts: the title from the executable's name, the full-stop rule, the start-up
// failure report, and how a message is laid out for the box.

#include "app/error_text.h"
#include "support/calculator_model.h"

#include <QRegularExpression>
#include <QTest>

using namespace calc;

class TestErrorText final : public QObject {
    Q_OBJECT

private slots:
    void titleFromExecutableName_data();
    void titleFromExecutableName();
    void fullStopRule_data();
    void fullStopRule();
    void startupFailureReport_data();
    void startupFailureReport();
    void boxKeepsShortTextsAsTheyAre();
    void boxBreaksLongRuns();
    void boxShortensHugeTexts();
};

void TestErrorText::titleFromExecutableName_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");

    QTest::newRow("upper case with extension")
        << QStringLiteral("C:/PROGRAMMI/CALC.EXE") << QStringLiteral("Calc");
    QTest::newRow("installed name")
        << QStringLiteral("/usr/bin/calcolatrice") << QStringLiteral("calcolatrice");
    QTest::newRow("cut at the first full stop")
        << QStringLiteral("/opt/My.Calc.bin") << QStringLiteral("My");
    QTest::newRow("full stops in folders do not count")
        << QStringLiteral("/opt/v1.2/CALC") << QStringLiteral("Calc");
    QTest::newRow("first character kept as it is")
        << QStringLiteral("cALC") << QStringLiteral("calc");
    QTest::newRow("non-ASCII lowered too") << QStringLiteral("/x/ÉTÀ.EXE") << QStringLiteral("Étà");
    QTest::newRow("one character") << QStringLiteral("/x/Q") << QStringLiteral("Q");
    QTest::newRow("leading full stop leaves nothing") << QStringLiteral("/x/.calc") << QString();
}

void TestErrorText::titleFromExecutableName()
{
    QFETCH(QString, path);
    QFETCH(QString, title);

    QCOMPARE(applicationTitleFor(path), title);
}

void TestErrorText::fullStopRule_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");

    QTest::newRow("letter") << QStringLiteral("Division by zero")
                            << QStringLiteral("Division by zero.");
    QTest::newRow("quote sorts before the stop")
        << QStringLiteral("Bad value '5a'") << QStringLiteral("Bad value '5a'");
    QTest::newRow("full stop") << QStringLiteral("Already stopped.")
                               << QStringLiteral("Already stopped.");
    QTest::newRow("dash") << QStringLiteral("Ends in -") << QStringLiteral("Ends in -");
    QTest::newRow("comma") << QStringLiteral("Ends in ,") << QStringLiteral("Ends in ,");
    QTest::newRow("blank") << QStringLiteral("Ends in ") << QStringLiteral("Ends in ");
    QTest::newRow("line break") << QStringLiteral("Ends\n") << QStringLiteral("Ends\n");
    QTest::newRow("slash sorts after the stop") << QStringLiteral("a/") << QStringLiteral("a/.");
    QTest::newRow("digit") << QStringLiteral("Error 7") << QStringLiteral("Error 7.");
    QTest::newRow("non-ASCII") << QStringLiteral("perché") << QStringLiteral("perché.");
    QTest::newRow("empty stays empty") << QString() << QString();
}

void TestErrorText::fullStopRule()
{
    QFETCH(QString, message);
    QFETCH(QString, shown);

    QCOMPARE(withFullStop(message), shown);
}

void TestErrorText::startupFailureReport_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<quint64>("offset");
    QTest::addColumn<QString>("report");

    QTest::newRow("timer refused")
        << QStringLiteral("Not enough timers available") << quint64(0x1a2b)
        << QStringLiteral("Exception OutOfResourcesError in module calcolatrice at 00001A2B.\n"
                          "Not enough timers available.");
    QTest::newRow("message with its own full stop")
        << QStringLiteral("Stopped.") << quint64(0xdeadbeef)
        << QStringLiteral(
               "Exception OutOfResourcesError in module calcolatrice at DEADBEEF.\nStopped.");
    QTest::newRow("a dash still gets a full stop")
        << QStringLiteral("Ends in -") << quint64(0)
        << QStringLiteral(
               "Exception OutOfResourcesError in module calcolatrice at 00000000.\nEnds in -.");
    QTest::newRow("empty message")
        << QString() << quint64(0x10)
        << QStringLiteral("Exception OutOfResourcesError in module calcolatrice at 00000010.\n");
    QTest::newRow("offset past 32 bits")
        << QStringLiteral("x") << quint64(0x123456789)
        << QStringLiteral("Exception OutOfResourcesError in module calcolatrice at 123456789.\nx.");
}

void TestErrorText::startupFailureReport()
{
    QFETCH(QString, message);
    QFETCH(quint64, offset);
    QFETCH(QString, report);

    QCOMPARE(startupFailureText(QStringLiteral("OutOfResourcesError"),
                 QStringLiteral("calcolatrice"), std::uintptr_t(offset), message),
        report);
}

void TestErrorText::boxKeepsShortTextsAsTheyAre()
{
    const QString text = QStringLiteral("'12345678901234567890' is not a valid integer value.");
    QCOMPARE(boxText(text), text);
    QCOMPARE(boxText(QString()), QString());
}

void TestErrorText::boxBreaksLongRuns()
{
    const QString run(100, u'9');
    const QString shown = boxText(test::notAnInteger(run));

    // Only invisible break points are added, and no run between them is too long to wrap.
    QString visible = shown;
    visible.remove(QChar(0x200B));
    QCOMPARE(visible, test::notAnInteger(run));
    QVERIFY(shown.size() > visible.size());
    for (const QString &part : shown.split(QRegularExpression(QStringLiteral("[\\s\\x{200B}]"))))
        QVERIFY2(part.size() <= 41, qPrintable(part));
}

void TestErrorText::boxShortensHugeTexts()
{
    // A pasted megabyte: the start and the end stay, around an ellipsis.
    const QString huge = test::notAnInteger(QString(1'000'000, u'x'));
    const QString shown = boxText(huge);
    QVERIFY(shown.size() < 2000);
    QVERIFY(shown.startsWith(u'\''));
    QVERIFY(shown.endsWith(QStringLiteral(" is not a valid integer value.")));
    QVERIFY(shown.contains(QChar(0x2026)));

    // A character outside the basic plane is never cut in half at either end.
    // The single letters put a pair across each cut.
    QString pairs = QStringLiteral("a");
    for (int i = 0; i < 2000; ++i)
        pairs += QString::fromUcs4(U"\U0001F600");
    pairs += u'b';
    const QString cut = boxText(pairs);
    QVERIFY(cut.startsWith(u'a'));
    QVERIFY(cut.endsWith(u'b'));
    for (qsizetype i = 0; i < cut.size(); ++i) {
        if (cut.at(i).isHighSurrogate())
            QVERIFY(i + 1 < cut.size() && cut.at(i + 1).isLowSurrogate());
        else if (cut.at(i).isLowSurrogate())
            QVERIFY(i > 0 && cut.at(i - 1).isHighSurrogate());
    }
}

QTEST_APPLESS_MAIN(TestErrorText)
#include "tst_error_text.moc"
