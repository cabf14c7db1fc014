// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/start_guard.h"

#include "app/window_system.h"

#include <QDir>
#include <QList>

#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/time.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <mutex>
#include <new>

namespace calc {

// What a signal handler writes is formatted beforehand into fixed buffers of one state that
// every handler shares, and written with write(2): C arrays, snprintf and a global are what
// code that must be async-signal-safe has.
// NOLINTBEGIN(cppcoreguidelines-pro-type-vararg,cppcoreguidelines-pro-bounds-array-to-pointer-decay)
// NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)

namespace {

// A failure while starting is put down to memory when less than this much address space is
// left: a thread's stack (RLIMIT_STACK, 8 MiB by default) is the largest mapping of a start.
constexpr std::size_t memoryMargin = std::size_t(16) << 20;
// A start that leaves less than this is out of memory too: the window's own work after it (the
// first key loads the compose table, an error box lays out its text) would crash in Qt.
constexpr std::size_t workMargin = std::size_t(8) << 20;
// ... and to open files when fewer than this many descriptors are left.
constexpr int fileMargin = 4;
constexpr int watchedSignals[] = { SIGSEGV, SIGBUS, SIGABRT, SIGTRAP };
// How often a start that has not ended is looked at: a start that stalls for want of memory
// ends within this; a start that is only slow is looked at again.
constexpr timeval stallCheck { 1, 0 };

struct HeldMessage {
    QtMsgType type;
    const char *file;
    int line;
    const char *function;
    const char *category;
    QString text;
};

// One start per process: the state its handlers share, written before any thread runs.
struct Start {
    std::mutex lock;
    bool watching = false;
    QList<HeldMessage> held;
    QtMessageHandler previousHandler = nullptr;
    std::terminate_handler previousTerminate = nullptr;
    std::new_handler previousNewHandler = nullptr;
    struct sigaction previousActions[std::size(watchedSignals)] = {};
    struct sigaction previousStallAction = {};
    // Standard error as the program was given it; fd 2 is a memory file while starting.
    int output = STDERR_FILENO;
    QByteArray programName;
    // Formatted beforehand, for the signal handler.
    char memoryLine[320] = {};
    char filesLine[320] = {};
    char threadsLine[320] = {};
} start;

unsigned long long limitOf(int resource)
{
    rlimit limit {};
    return getrlimit(resource, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY ? limit.rlim_cur : 0;
}

void formatLines()
{
    const char *name = start.programName.constData();
    const auto addressSpace = limitOf(RLIMIT_AS) >> 20;
    const auto data = limitOf(RLIMIT_DATA) >> 20;
    if (addressSpace || data) {
        std::snprintf(start.memoryLine, sizeof start.memoryLine,
            "%s: cannot start: out of memory under the limit of %llu MB of %s (ulimit %s). "
            "Raise the limit and start it again.\n",
            name, addressSpace ? addressSpace : data, addressSpace ? "address space" : "data",
            addressSpace ? "-v" : "-d");
    } else {
        std::snprintf(start.memoryLine, sizeof start.memoryLine,
            "%s: cannot start: out of memory. Close other programs and start it again.\n", name);
    }
    std::snprintf(start.filesLine, sizeof start.filesLine,
        "%s: cannot start: too many open files under the limit of %llu (ulimit -n). Raise the "
        "limit and start it again.\n",
        name, limitOf(RLIMIT_NOFILE));
    if (const auto processes = limitOf(RLIMIT_NPROC)) {
        std::snprintf(start.threadsLine, sizeof start.threadsLine,
            "%s: cannot start: no thread could be created under the limit of %llu processes "
            "and threads for this user (ulimit -u). Raise the limit, or end some of them.\n",
            name, processes);
    } else {
        std::snprintf(start.threadsLine, sizeof start.threadsLine,
            "%s: cannot start: the system refused to create a thread. Close other programs "
            "and start it again.\n",
            name);
    }
}

bool shortOfMemory(std::size_t margin = memoryMargin)
{
    void *probe = mmap(nullptr, margin, PROT_READ | PROT_WRITE,
        MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (probe == MAP_FAILED)
        return true;
    munmap(probe, margin);
    return false;
}

bool shortOfFiles()
{
    int probes[fileMargin];
    int opened = 0;
    while (opened < fileMargin && (probes[opened] = open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0)
        ++opened;
    const bool short_ = opened < fileMargin && (errno == EMFILE || errno == ENFILE);
    while (opened > 0)
        close(probes[--opened]);
    return short_;
}

// Async-signal-safe: the signal handler calls it.
const char *exhaustedResource()
{
    if (shortOfFiles())
        return start.filesLine;
    if (shortOfMemory())
        return start.memoryLine;
    return nullptr;
}

[[noreturn]] void failWith(const char *line)
{
    [[maybe_unused]] const auto written = write(start.output, line, std::strlen(line));
    _exit(1);
}

[[noreturn]] void failWith(const QString &problem)
{
    const QByteArray line = start.programName + ": " + problem.toLocal8Bit() + '\n';
    failWith(line.constData());
}

// Library messages written to fd 2 go to a memory file until the start ends.
bool holdStandardError()
{
#ifdef __SANITIZE_ADDRESS__
    // A sanitizer's report ends the program at once: it must reach the real standard error.
    return true;
#else
    const int output = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    const int memory = output >= 0 ? memfd_create("start-messages", MFD_CLOEXEC) : -1;
    if (memory < 0) {
        if (output >= 0)
            close(output);
        return errno != EMFILE && errno != ENFILE;
    }
    dup2(memory, STDERR_FILENO);
    close(memory);
    start.output = output;
    return true;
#endif
}

void releaseStandardError()
{
    if (start.output == STDERR_FILENO)
        return;
    char buffer[4096];
    off_t offset = 0;
    for (ssize_t got = 0; (got = pread(STDERR_FILENO, buffer, sizeof buffer, offset)) > 0;
         offset += got) {
        [[maybe_unused]] const auto written = write(start.output, buffer, std::size_t(got));
    }
    dup2(start.output, STDERR_FILENO);
    close(start.output);
    start.output = STDERR_FILENO;
}

void onCrash(int signal)
{
    if (const char *line = exhaustedResource())
        failWith(line);
    // Not for want of a resource: the crash goes on as it would have, its messages shown.
    for (std::size_t i = 0; i < std::size(watchedSignals); ++i) {
        if (watchedSignals[i] == signal)
            sigaction(signal, &start.previousActions[i], nullptr);
    }
    releaseStandardError();
    raise(signal);
}

// A start can stall for want of memory with nothing to catch: libX11 (1.8.14) opening the
// display, when a small allocation fails, destroys a condition variable it never initialised
// and waits in it forever. A start that is still going and has less room left than its end
// needs cannot go well, so it ends there; one that is only slow goes on.
void onStallCheck(int)
{
    const int interrupted = errno;
    if (shortOfMemory(workMargin))
        failWith(start.memoryLine);
    errno = interrupted;
}

[[noreturn]] void onQtFatal(const QString &message)
{
    if (const char *line = exhaustedResource())
        failWith(line);
    bool x11Tried = false;
    {
        const std::lock_guard guard(start.lock);
        for (const HeldMessage &held : std::as_const(start.held))
            x11Tried |= held.category != nullptr && std::strcmp(held.category, "qt.qpa.xcb") == 0;
    }
    failWith(windowSystemProblem(message, x11Tried));
}

void holdMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtFatalMsg)
        onQtFatal(message);
    // Qt says so of a thread it could not create, and goes on without it: to a window that
    // never draws (no thread reads the X server's events) or a wait that never ends (D-Bus).
    if (message.startsWith(u"QThread::start: Thread creation error"))
        failWith(shortOfMemory() ? start.memoryLine : start.threadsLine);
    // ... and of a file it could not open, and goes on without it: an input method, a plugin.
    if (message.contains(QString::fromLocal8Bit(std::strerror(EMFILE))))
        failWith(start.filesLine);
    std::unique_lock guard(start.lock);
    if (!start.watching) {
        guard.unlock();
        qt_message_output(type, context, message);
        return;
    }
    start.held.append(
        { type, context.file, context.line, context.function, context.category, message });
}

void onNoMemory()
{
    failWith(start.memoryLine);
}

void onTerminate()
{
    try {
        if (const std::exception_ptr error = std::current_exception())
            std::rethrow_exception(error);
    } catch (const std::bad_alloc &) {
        failWith(start.memoryLine);
    } catch (...) {
    }
    start.previousTerminate();
}

} // namespace

StartGuard::StartGuard(const char *programName)
{
    start.programName = QDir(QString::fromLocal8Bit(programName)).dirName().toLocal8Bit();
    formatLines();
    if (!holdStandardError())
        failWith(start.filesLine);
    start.watching = true;
    start.previousHandler = qInstallMessageHandler(&holdMessage);
    start.previousNewHandler = std::set_new_handler(&onNoMemory);
    start.previousTerminate = std::set_terminate(&onTerminate);
    struct sigaction action { };
    action.sa_handler = &onCrash;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < std::size(watchedSignals); ++i)
        sigaction(watchedSignals[i], &action, &start.previousActions[i]);
    struct sigaction stall { };
    stall.sa_handler = &onStallCheck;
    stall.sa_flags = SA_RESTART;
    sigemptyset(&stall.sa_mask);
    sigaction(SIGALRM, &stall, &start.previousStallAction);
    const itimerval every { stallCheck, stallCheck };
    setitimer(ITIMER_REAL, &every, nullptr);
}

StartGuard::~StartGuard()
{
    end();
}

void StartGuard::fail(const QString &problem)
{
    failWith(problem);
}

void StartGuard::end()
{
    if (!start.watching)
        return;
    const itimerval never {};
    setitimer(ITIMER_REAL, &never, nullptr);
    sigaction(SIGALRM, &start.previousStallAction, nullptr);
    if (shortOfMemory(workMargin))
        failWith(start.memoryLine);
    for (std::size_t i = 0; i < std::size(watchedSignals); ++i)
        sigaction(watchedSignals[i], &start.previousActions[i], nullptr);
    std::set_terminate(start.previousTerminate);
    std::set_new_handler(start.previousNewHandler);
    releaseStandardError();
    QList<HeldMessage> held;
    {
        const std::lock_guard guard(start.lock);
        start.watching = false;
        qInstallMessageHandler(start.previousHandler);
        held.swap(start.held);
    }
    for (const HeldMessage &message : std::as_const(held)) {
        const QMessageLogContext context(
            message.file, message.line, message.function, message.category);
        qt_message_output(message.type, context, message.text);
    }
}

// NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)
// NOLINTEND(cppcoreguidelines-pro-type-vararg,cppcoreguidelines-pro-bounds-array-to-pointer-decay)

} // namespace calc
