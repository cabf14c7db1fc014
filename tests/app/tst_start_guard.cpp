// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the start holds while it runs: Qt's messages from any thread, and what a library
// writes to standard error itself; both reach where they were going once the start ends. A
// start that stalls with too little memory left ends with the memory line; a slow one goes on.

#include "app/start_guard.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryFile>
#include <QTest>

#include <sys/resource.h>
#include <sys/wait.h>

#include <unistd.h>

#include <chrono>
#include <fstream>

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

struct Ended {
    int status = -1; // the exit status, or -1 if it did not end by itself
    QByteArray errors;
};

// Runs a start in a child process under `limit` bytes of address space more than it holds
// now (none if 0) that waits `waiting` and then ends well; returns how it ended.
Ended runStart(std::size_t limit, std::chrono::milliseconds waiting)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return {};
    const pid_t child = fork();
    if (child == 0) {
        dup2(pipeEnds[1], STDERR_FILENO);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        if (limit != 0) {
            std::size_t pages = 0;
            std::ifstream("/proc/self/statm") >> pages;
            const rlim_t bytes = pages * std::size_t(sysconf(_SC_PAGESIZE)) + limit;
            const rlimit addressSpace { bytes, bytes };
            setrlimit(RLIMIT_AS, &addressSpace);
        }
        calc::StartGuard start("tst_start_guard");
        const auto until = std::chrono::steady_clock::now() + waiting;
        while (std::chrono::steady_clock::now() < until)
            usleep(50'000);
        start.end();
        _exit(0);
    }
    close(pipeEnds[1]);
    Ended ended;
    int status = 0;
    // Bounded: a start that never ends is killed and reported as not ended.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            status = -1;
            break;
        }
        usleep(10'000);
    }
    if (status != -1 && WIFEXITED(status))
        ended.status = WEXITSTATUS(status);
    char buffer[1024];
    for (ssize_t got = 0; (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        ended.errors.append(buffer, got);
    close(pipeEnds[0]);
    return ended;
}

} // namespace

class TestStartGuard final : public QObject {
    Q_OBJECT

private slots:
    void messagesOfAStartArePassedOnWhenItEnds();
    void aStartStalledShortOfMemoryEnds();
    void aSlowStartWithRoomGoesOn();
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

// As a start whose library waits forever after an allocation failed (libX11 opening the
// display): no message, no signal, only too little room left.
void TestStartGuard::aStartStalledShortOfMemoryEnds()
{
#ifdef __SANITIZE_ADDRESS__
    QSKIP("a sanitizer's shadow memory cannot run under a limit of address space");
#endif
    const Ended ended = runStart(std::size_t(2) << 20, std::chrono::hours(1));
    QCOMPARE(ended.status, 1);
    const QList<QByteArray> lines = ended.errors.trimmed().split('\n');
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines[0].startsWith("tst_start_guard: cannot start: out of memory"), lines[0]);
}

// Looked at while it waits, with room to spare: it goes on to its end.
void TestStartGuard::aSlowStartWithRoomGoesOn()
{
    const Ended ended = runStart(0, std::chrono::milliseconds(2500));
    QCOMPARE(ended.status, 0);
    QCOMPARE(ended.errors, QByteArray());
}

QTEST_MAIN(TestStartGuard)
#include "tst_start_guard.moc"
