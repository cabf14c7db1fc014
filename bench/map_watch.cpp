// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Starts a program and reports how long it took from its exec until its first top-level window
// was mapped on the X server and until that window's first complete frame had reached the
// server, then keeps it running until told to stop, so that its memory and its idle behaviour
// can be read from /proc meanwhile.
//
//   bench_map_watch [--damage] PROGRAM [ARGUMENTS...]
//
// Once the window's first frame is complete it prints one line
//   mapped_ms=<milliseconds> frame_ms=<milliseconds> pid=<pid> window=<id> width=<pixels>
//   height=<pixels>
// and then waits until its standard input ends (or a line arrives), ends the program with
// SIGTERM and exits with 0. It exits with 1 when the program dies or maps no window in time.
//
// With --damage it also prints, for every rectangle the program draws into its window, when
// the server reported it on the wall clock (CLOCK_REALTIME, so that a change can be set
// against the second it shows):
//   damage_ns=<nanoseconds since the epoch> x=<pixels> y=<pixels> width=<pixels> height=<pixels>
//
// The map is seen as the server's MapNotify on the root window, selected before the program
// starts, so nothing polls and nothing is missed; without a window manager the program's
// top-level windows are the root's own children. Each of them is watched with DAMAGE from its
// CreateNotify on, before it can draw; its first frame is complete once what it has drawn
// covers the whole window.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <vector>

namespace {

constexpr int mapTimeoutMs = 60'000;

double nowMs()
{
    timespec ts {};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// The pid a toolkit records on its window, or 0 when it records none.
pid_t windowPid(Display *display, Window window, Atom pidAtom)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char *data = nullptr;
    pid_t pid = 0;
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format,
            &count, &after, &data)
            == Success
        && data) {
        if (type == XA_CARDINAL && format == 32 && count == 1)
            pid = pid_t(*reinterpret_cast<unsigned long *>(data));
        XFree(data);
    }
    return pid;
}

// Ours when it carries our child's pid; a window that carries none is taken as ours too,
// since on the benchmark's own server only our children create windows.
bool isChildsWindow(Display *display, const XMapEvent &map, pid_t child, Atom pidAtom)
{
    if (map.override_redirect)
        return false; // a popup or tooltip, not the main window
    const pid_t owner = windowPid(display, map.window, pidAtom);
    return owner == 0 || owner == child;
}

pid_t startChild(char **argv, int *execErrorFd)
{
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        execvp(argv[0], argv);
        const int error = errno;
        (void)!write(fds[1], &error, sizeof error);
        _exit(127);
    }
    close(fds[1]);
    *execErrorFd = fds[0];
    return pid;
}

// Which pixels of a window have been drawn so far.
class Coverage {
public:
    void resize(int width, int height)
    {
        m_width = width;
        m_height = height;
        m_drawn.assign(std::size_t(width) * std::size_t(height), 0);
        m_count = 0;
    }
    void add(int x, int y, int width, int height)
    {
        for (int row = std::max(y, 0); row < std::min(y + height, m_height); ++row) {
            for (int column = std::max(x, 0); column < std::min(x + width, m_width); ++column) {
                auto &pixel
                    = m_drawn[std::size_t(row) * std::size_t(m_width) + std::size_t(column)];
                m_count += pixel == 0;
                pixel = 1;
            }
        }
    }
    bool complete() const { return m_width > 0 && m_count == m_drawn.size(); }

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<unsigned char> m_drawn;
    std::size_t m_count = 0;
};

long long wallClockNs()
{
    timespec ts {};
    clock_gettime(CLOCK_REALTIME, &ts);
    return static_cast<long long>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

// Prints each damage report on `window` as it comes, until standard input ends.
void reportDamage(Display *display, int damageEventBase, Window window)
{
    for (;;) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type != damageEventBase + XDamageNotify)
                continue;
            const auto &damage = reinterpret_cast<const XDamageNotifyEvent &>(event);
            if (damage.drawable != window)
                continue;
            std::printf("damage_ns=%lld x=%d y=%d width=%d height=%d\n", wallClockNs(),
                damage.area.x, damage.area.y, damage.area.width, damage.area.height);
        }
        std::fflush(stdout);
        pollfd fds[2] = { { ConnectionNumber(display), POLLIN, 0 }, { STDIN_FILENO, POLLIN, 0 } };
        if (poll(fds, 2, -1) < 0 && errno != EINTR)
            return;
        if (fds[1].revents != 0)
            return;
    }
}

void endChild(pid_t child)
{
    kill(child, SIGTERM);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) { }
}

} // namespace

int main(int argc, char *argv[])
{
    const bool watchDamage = argc > 1 && std::strcmp(argv[1], "--damage") == 0;
    char **command = argv + (watchDamage ? 2 : 1);
    if (*command == nullptr) {
        std::fprintf(stderr, "usage: %s [--damage] PROGRAM [ARGUMENTS...]\n", argv[0]);
        return 2;
    }
    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "bench_map_watch: cannot open the display\n");
        return 1;
    }
    const Window root = DefaultRootWindow(display);
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);

    const double started = nowMs();
    int execErrorFd = -1;
    const pid_t child = startChild(command, &execErrorFd);
    if (child < 0) {
        std::perror("bench_map_watch: fork");
        return 1;
    }
    int execError = 0;
    if (read(execErrorFd, &execError, sizeof execError) == ssize_t(sizeof execError)) {
        std::fprintf(
            stderr, "bench_map_watch: cannot run %s: %s\n", command[0], std::strerror(execError));
        waitpid(child, nullptr, 0);
        return 1;
    }
    close(execErrorFd);

    int damageEventBase = 0;
    int damageErrorBase = 0;
    if (!XDamageQueryExtension(display, &damageEventBase, &damageErrorBase)) {
        std::fprintf(stderr, "bench_map_watch: the server has no DAMAGE extension\n");
        endChild(child);
        return 1;
    }

    // Every top-level window the child creates, with what it has drawn into it so far.
    std::map<Window, Coverage> drawn;
    double mappedAt = -1;
    double frameAt = -1;
    Window window = None;
    unsigned width = 0;
    unsigned height = 0;
    while (frameAt < 0) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == CreateNotify && !event.xcreatewindow.override_redirect
                && event.xcreatewindow.parent == root) {
                XDamageCreate(display, event.xcreatewindow.window, XDamageReportRawRectangles);
                drawn[event.xcreatewindow.window].resize(
                    event.xcreatewindow.width, event.xcreatewindow.height);
            } else if (event.type == ConfigureNotify && drawn.count(event.xconfigure.window)
                && mappedAt < 0) {
                drawn[event.xconfigure.window].resize(
                    event.xconfigure.width, event.xconfigure.height);
            } else if (event.type == MapNotify && mappedAt < 0
                && isChildsWindow(display, event.xmap, child, pidAtom)) {
                mappedAt = nowMs();
                window = event.xmap.window;
                Window rootOfWindow = None;
                int x = 0;
                int y = 0;
                unsigned border = 0;
                unsigned depth = 0;
                XGetGeometry(
                    display, window, &rootOfWindow, &x, &y, &width, &height, &border, &depth);
                if (!drawn.count(window)) {
                    // Created before the watch began: only what it draws from now on counts.
                    XDamageCreate(display, window, XDamageReportRawRectangles);
                    drawn[window].resize(int(width), int(height));
                }
            } else if (event.type == damageEventBase + XDamageNotify) {
                const auto &damage = reinterpret_cast<const XDamageNotifyEvent &>(event);
                auto found = drawn.find(damage.drawable);
                if (found == drawn.end())
                    continue;
                found->second.add(
                    damage.area.x, damage.area.y, damage.area.width, damage.area.height);
                if (damage.drawable == window && found->second.complete()) {
                    frameAt = nowMs();
                    break;
                }
            }
        }
        if (frameAt >= 0)
            break;
        if (waitpid(child, nullptr, WNOHANG) == child) {
            std::fprintf(stderr, "bench_map_watch: %s ended before showing a window\n", command[0]);
            return 1;
        }
        if (nowMs() - started > mapTimeoutMs) {
            std::fprintf(
                stderr, "bench_map_watch: %s showed no whole window in time\n", command[0]);
            endChild(child);
            return 1;
        }
        pollfd server { ConnectionNumber(display), POLLIN, 0 };
        poll(&server, 1, 100);
    }

    if (watchDamage)
        XSelectInput(display, root, NoEventMask);
    else
        XCloseDisplay(display); // from here on the server has nothing to tell us

    std::printf("mapped_ms=%.3f frame_ms=%.3f pid=%d window=0x%lx width=%u height=%u\n",
        mappedAt - started, frameAt - started, int(child), window, width, height);
    std::fflush(stdout);

    if (watchDamage) {
        reportDamage(display, damageEventBase, window);
    } else {
        char line[64];
        while (read(STDIN_FILENO, line, sizeof line) < 0 && errno == EINTR) { }
    }
    endChild(child);
    return 0;
}
