// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The event guard: whatever a handler raises ends that handler and reaches HandleException
// as one of the program's errors; nothing ever unwinds past the guard.

#include "base/exception.h"
#include "controls/event_guard.h"

#include <QTest>

#include <functional>
#include <new>
#include <stdexcept>

namespace {

// Records each error as its kind, a colon and its message, so that a row checks both what an
// exception was turned into and what it says.
class RecordingGuard final : public calc::EventGuard {
public:
    QByteArrayList reported;
    bool failWhileReporting = false;

protected:
    void HandleException(const calc::Exception &error) override
    {
        // The name is copied by pointer and length, so nothing depends on a terminating zero.
        reported << QByteArray(error.kindName().data(), qsizetype(error.kindName().size())) + ": "
                + QByteArray::fromStdString(error.message());
        // Thrown after recording, so a test can see that the report arrived before it failed.
        if (failWhileReporting)
            throw std::runtime_error("the box could not be shown");
    }
};

using Raise = std::function<void()>;

} // namespace

Q_DECLARE_METATYPE(Raise)

class TestEventGuard final : public QObject {
    Q_OBJECT

private slots:
    void reportsWhatTheHandlerRaises_data();
    void reportsWhatTheHandlerRaises();
    void failureWhileReportingStaysInside();
};

void TestEventGuard::reportsWhatTheHandlerRaises_data()
{
    QTest::addColumn<Raise>("raise");
    QTest::addColumn<QByteArrayList>("reported");

    // The empty list also means that the handler must run to its end.
    QTest::newRow("nothing") << Raise([] {}) << QByteArrayList();
    QTest::newRow("conversion error")
        << Raise([] { throw calc::ConvertError("'5a' is not a valid integer value"); })
        << QByteArrayList { "ConvertError: '5a' is not a valid integer value" };
    QTest::newRow("division by zero")
        << Raise([] { throw calc::DivByZeroError("Division by zero"); })
        << QByteArrayList { "DivByZeroError: Division by zero" };
    // Exceptions of the standard library arrive as StandardError. This one gets a fixed text,
    // while the row below keeps the text it was thrown with.
    QTest::newRow("out of memory") << Raise([] { throw std::bad_alloc(); })
                                   << QByteArrayList { "StandardError: Out of memory" };
    QTest::newRow("other standard error") << Raise([] { throw std::length_error("too long"); })
                                          << QByteArrayList { "StandardError: too long" };
}

void TestEventGuard::reportsWhatTheHandlerRaises()
{
    QFETCH(Raise, raise);
    QFETCH(QByteArrayList, reported);

    RecordingGuard guard;
    // The two flags enclose the raise: the first shows that the handler ran at all, the second
    // whether it got past the raise.
    bool before = false;
    bool after = false;
    guard.run([&] {
        before = true;
        raise();
        after = true;
    });
    QVERIFY(before);
    QCOMPARE(after, reported.isEmpty()); // the rest of a failing handler is skipped
    QCOMPARE(guard.reported, reported);
}

void TestEventGuard::failureWhileReportingStaysInside()
{
    RecordingGuard guard;
    guard.failWhileReporting = true;
    // An exception leaving run would fail the test here, before the comparison is reached.
    guard.run([] { throw calc::IntOverflowError("Integer overflow"); });
    // A single entry: the failure of the reporting is not itself reported in turn.
    QCOMPARE(guard.reported, QByteArrayList { "IntOverflowError: Integer overflow" });
}

// No application object is created; the guard is called directly, without widgets or events.
QTEST_APPLESS_MAIN(TestEventGuard)
#include "tst_event_guard.moc"
