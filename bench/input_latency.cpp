// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Times how long a window takes to show the answer to a key press or a click: from the moment
// the input is sent to the X server (XTest, as a real keyboard or mouse would) to the server's
// DAMAGE report of the window drawing into the area where the answer appears, or of a new
// top-level window (a message box) drawing its first frame.
//
//   bench_input_latency WINDOW AREA SETUP... -- STEP...
//
// WINDOW is the window's id (0x...), AREA is x,y,width,height in the window. The SETUP words
// run once, the STEP words once per round. Each line read from standard input is a number of
// rounds to run; for each timed word one line
//   latency_ms=<milliseconds>
// is printed, then "done" when the rounds are over. The program exits when its input ends, and
// with 1 when an answer did not come within a few seconds.
//
// Words:
//   focus             give the window the keyboard focus, the pointer resting in its corner
//   type:TEXT         type the text, one key per character
//   type-cycle:TEXT   type one character of TEXT, the next one each round
//   key:KEYS          press keys together, e.g. alt+a, Tab, shift+Tab, BackSpace, End
//   settle            wait until the window has drawn nothing for a moment
//   time-key:KEYS     press keys together and time until the window draws into AREA
//   time-click:X,Y    click there and time until the window draws into AREA
//   time-box:KEYS     press keys together and time until a new top-level window draws, then
//                     close that window with Escape and wait until it is gone
//
// Without a window manager the window and any box are the root's own children, and nothing
// else on the benchmark's X server draws.

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>

#include <poll.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr double answerTimeoutMs = 5000;
constexpr double settleQuietMs = 40;
constexpr double settleLongestMs = 1000;

double nowMs()
{
    timespec ts {};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

struct Area {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool meets(const XRectangle &r) const
    {
        return r.x < x + width && x < r.x + r.width && r.y < y + height && y < r.y + r.height;
    }
};

class Driver {
public:
    Driver(Display *display, Window window, Area area)
        : m_display(display)
        , m_window(window)
        , m_area(area)
    {
        int error = 0;
        if (!XDamageQueryExtension(m_display, &m_damageBase, &error))
            fail("the server has no DAMAGE extension");
        int major = 0;
        int minor = 0;
        int eventBase = 0;
        if (!XTestQueryExtension(m_display, &eventBase, &error, &major, &minor))
            fail("the server has no XTEST extension");
        XSelectInput(m_display, DefaultRootWindow(m_display), SubstructureNotifyMask);
        XDamageCreate(m_display, m_window, XDamageReportRawRectangles);
        XSync(m_display, False);
    }

    // Runs one word; returns the time it measured, or a negative number.
    double run(const std::string &word)
    {
        const auto colon = word.find(':');
        const std::string verb = word.substr(0, colon);
        const std::string argument = colon == std::string::npos ? "" : word.substr(colon + 1);
        if (verb == "focus") {
            XWindowAttributes attributes {};
            XGetWindowAttributes(m_display, m_window, &attributes);
            XTestFakeMotionEvent(m_display, -1, attributes.x + 1, attributes.y + 1, 0);
            XSetInputFocus(m_display, m_window, RevertToParent, CurrentTime);
            XFlush(m_display);
            settle();
        } else if (verb == "type") {
            for (const char c : argument)
                pressKeys(std::string(1, c));
        } else if (verb == "type-cycle") {
            pressKeys(std::string(1, argument.at(m_round % argument.size())));
        } else if (verb == "key") {
            pressKeys(argument);
        } else if (verb == "settle") {
            settle();
        } else if (verb == "time-key") {
            drain();
            const double sent = nowMs();
            pressKeys(argument);
            return waitForArea() - sent;
        } else if (verb == "time-click") {
            int x = 0;
            int y = 0;
            if (std::sscanf(argument.c_str(), "%d,%d", &x, &y) != 2)
                fail("time-click wants X,Y");
            XWindowAttributes attributes {};
            XGetWindowAttributes(m_display, m_window, &attributes);
            XTestFakeMotionEvent(m_display, -1, attributes.x + x, attributes.y + y, 0);
            XFlush(m_display);
            settle(); // a hover effect is not the answer
            const double sent = nowMs();
            XTestFakeButtonEvent(m_display, 1, True, 0);
            XTestFakeButtonEvent(m_display, 1, False, 0);
            XFlush(m_display);
            return waitForArea() - sent;
        } else if (verb == "time-box") {
            drain();
            const double sent = nowMs();
            pressKeys(argument);
            const double drawn = waitForBox();
            closeBox();
            return drawn - sent;
        } else {
            fail(("unknown word " + word).c_str());
        }
        return -1;
    }

    void nextRound() { ++m_round; }

private:
    [[noreturn]] static void fail(const char *what)
    {
        std::fprintf(stderr, "bench_input_latency: %s\n", what);
        std::exit(1);
    }

    KeyCode keyCode(const std::string &name)
    {
        KeySym symbol = NoSymbol;
        if (name == "alt")
            symbol = XK_Alt_L;
        else if (name == "shift")
            symbol = XK_Shift_L;
        else if (name == "ctrl")
            symbol = XK_Control_L;
        else
            symbol = XStringToKeysym(name.c_str());
        const KeyCode code = symbol == NoSymbol ? 0 : XKeysymToKeycode(m_display, symbol);
        if (code == 0)
            fail(("no key for " + name).c_str());
        return code;
    }

    // "alt+a": every key down in order, then up in reverse order.
    void pressKeys(const std::string &keys)
    {
        std::vector<KeyCode> codes;
        std::stringstream parts(keys);
        for (std::string part; std::getline(parts, part, '+');)
            codes.push_back(keyCode(part));
        for (const KeyCode code : codes)
            XTestFakeKeyEvent(m_display, code, True, 0);
        for (auto code = codes.rbegin(); code != codes.rend(); ++code)
            XTestFakeKeyEvent(m_display, *code, False, 0);
        XFlush(m_display);
    }

    // Waits for the next event, at most until `deadline`; false when none came.
    bool next(XEvent &event, double deadline)
    {
        while (XPending(m_display) == 0) {
            const double left = deadline - nowMs();
            if (left <= 0)
                return false;
            pollfd server { ConnectionNumber(m_display), POLLIN, 0 };
            poll(&server, 1, int(left) + 1);
        }
        XNextEvent(m_display, &event);
        return true;
    }

    bool isDamage(const XEvent &event) const { return event.type == m_damageBase + XDamageNotify; }

    // Forgets what has come so far.
    void drain()
    {
        XSync(m_display, False);
        XEvent event;
        while (XPending(m_display) > 0)
            XNextEvent(m_display, &event);
    }

    void settle()
    {
        const double started = nowMs();
        double quietSince = started;
        XSync(m_display, False);
        while (nowMs() - quietSince < settleQuietMs && nowMs() - started < settleLongestMs) {
            XEvent event;
            if (next(event, quietSince + settleQuietMs) && isDamage(event))
                quietSince = nowMs();
        }
    }

    double waitForArea()
    {
        const double deadline = nowMs() + answerTimeoutMs;
        XEvent event;
        while (next(event, deadline)) {
            if (!isDamage(event))
                continue;
            const auto &damage = reinterpret_cast<const XDamageNotifyEvent &>(event);
            if (damage.drawable == m_window && m_area.meets(damage.area))
                return nowMs();
        }
        fail("the window drew nothing into the area in time");
    }

    double waitForBox()
    {
        const double deadline = nowMs() + answerTimeoutMs;
        XEvent event;
        while (next(event, deadline)) {
            if (event.type == CreateNotify && !event.xcreatewindow.override_redirect) {
                XDamageCreate(m_display, event.xcreatewindow.window, XDamageReportRawRectangles);
                m_boxes.insert(event.xcreatewindow.window);
            } else if (event.type == MapNotify && m_boxes.count(event.xmap.window)) {
                m_box = event.xmap.window;
            } else if (isDamage(event)) {
                const auto &damage = reinterpret_cast<const XDamageNotifyEvent &>(event);
                if (damage.drawable == m_box && m_box != None)
                    return nowMs();
            }
        }
        fail("no box drew its first frame in time");
    }

    void closeBox()
    {
        XSetInputFocus(m_display, m_box, RevertToParent, CurrentTime);
        pressKeys("Escape");
        const double deadline = nowMs() + answerTimeoutMs;
        XEvent event;
        while (next(event, deadline)) {
            if ((event.type == UnmapNotify && event.xunmap.window == m_box)
                || (event.type == DestroyNotify && event.xdestroywindow.window == m_box)) {
                m_boxes.erase(m_box);
                m_box = None;
                XSetInputFocus(m_display, m_window, RevertToParent, CurrentTime);
                settle();
                return;
            }
        }
        fail("the box did not close");
    }

    Display *m_display;
    Window m_window;
    Area m_area;
    int m_damageBase = 0;
    std::set<Window> m_boxes;
    Window m_box = None;
    std::size_t m_round = 0;
};

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s WINDOW X,Y,WIDTH,HEIGHT SETUP... -- STEP...\n", argv[0]);
        return 2;
    }
    const Window window = std::strtoul(argv[1], nullptr, 0);
    Area area;
    if (std::sscanf(argv[2], "%d,%d,%d,%d", &area.x, &area.y, &area.width, &area.height) != 4) {
        std::fprintf(stderr, "bench_input_latency: AREA is x,y,width,height\n");
        return 2;
    }
    std::vector<std::string> setup;
    std::vector<std::string> steps;
    bool inSteps = false;
    for (int i = 3; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0)
            inSteps = true;
        else
            (inSteps ? steps : setup).emplace_back(argv[i]);
    }
    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "bench_input_latency: cannot open the display\n");
        return 1;
    }
    Driver driver(display, window, area);
    for (const auto &word : setup)
        driver.run(word);
    for (std::string line; std::getline(std::cin, line);) {
        const long rounds = std::strtol(line.c_str(), nullptr, 10);
        for (long round = 0; round < rounds; ++round) {
            for (const auto &word : steps) {
                const double latency = driver.run(word);
                if (latency >= 0)
                    std::printf("latency_ms=%.3f\n", latency);
            }
            driver.nextRound();
        }
        std::printf("done\n");
        std::fflush(stdout);
    }
    XCloseDisplay(display);
    return 0;
}
