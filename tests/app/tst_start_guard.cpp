// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the start holds while it runs: Qt's messages from any thread, and what a library
// writes to standard error itself; both reach where they were going once the start ends.

#include "app/start_guard.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryFile>
#include <QTest>

#include <unistd.h>

#include <mutex>
#include <thread>
#include <vector>

namespace {

std::mutex recordLock;
QStringList recordedMessages;

void record(QtMsgType, const QMessageLogContext &, const QString &message)
{
    const std::lock_guard guard(recordLock);
    recordedMessages << message;
}

QStringList recorded()
{
    const std::lock_guard guard(recordLock);
    return recordedMessages;
}

// Sanitizer builds let a library's lines through at once, so that a report is never held.
#ifdef __SANITIZE_ADDRESS__
constexpr bool holdsLibraryLines = false;
#else
constexpr bool holdsLibraryLines = true;
#endif
constexpr int threads = 4;
constexpr int messagesEach = 250;

} // namespace

class TestStartGuard final : public QObject {
    Q_OBJECT

private slots:
    void messagesOfAStartArePassedOnWhenItEnds();
};

void TestStartGuard::messagesOfAStartArePassedOnWhenItEnds()
{
    QTemporaryFile errors;
    QVERIFY(errors.open());
    const int realStderr = dup(STDERR_FILENO);
    dup2(errors.handle(), STDERR_FILENO);
    const QtMessageHandler testlib = qInstallMessageHandler(&record);
    const char libraryLine[] = "a library's own line\n";
    {
        calc::StartGuard start("tst_start_guard");
        std::vector<std::thread> loggers;
        for (int t = 0; t < threads; ++t) {
            loggers.emplace_back([t] {
                for (int i = 0; i < messagesEach; ++i)
                    qWarning("thread %d message %d", t, i);
            });
        }
        for (std::thread &logger : loggers)
            logger.join();
        QVERIFY(write(STDERR_FILENO, libraryLine, sizeof libraryLine - 1) > 0);
        const bool messagesHeld = recorded().isEmpty();
        const bool linesHeld = QFile(errors.fileName()).size() == 0;
        start.end();
        QVERIFY(messagesHeld);
        QCOMPARE(linesHeld, holdsLibraryLines);
    }
    qInstallMessageHandler(testlib);
    dup2(realStderr, STDERR_FILENO);
    close(realStderr);

    const QStringList messages = recorded();
    QCOMPARE(messages.size(), threads * messagesEach);
    // Each thread's messages arrive whole and in the order it gave them.
    for (int t = 0; t < threads; ++t) {
        const QStringList own = messages.filter(QStringLiteral("thread %1 ").arg(t));
        QCOMPARE(own.size(), messagesEach);
        for (int i = 0; i < messagesEach; ++i)
            QCOMPARE(own[i], QStringLiteral("thread %1 message %2").arg(t).arg(i));
    }
    QFile written(errors.fileName());
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), QByteArray(libraryLine));
}

QTEST_MAIN(TestStartGuard)
#include "tst_start_guard.moc"
