// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/start_up.h"

#include "base/address_space.h"
#include "icon_pixels.h"

#include <QDBusConnection>
#include <QEvent>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QIcon>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QScopedPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <fontconfig/fontconfig.h>
#include <xcb/xcb.h>

#ifdef __GLIBC__
#    include <malloc.h>
#endif

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <span>

namespace calc {

namespace {

// Whether the process may have fewer than `bound` of `resource` (ulimit's soft limit).
bool limitBelow(int resource, rlim_t bound)
{
    rlimit limit {};
    return getrlimit(resource, &limit) == 0 && limit.rlim_cur < bound;
}

// A function run on a thread of its own while this lives, joined on leaving. The thread runs
// beside the start, on another processor: left to the kernel, a thread made at start-up was
// queued on the main thread's processor while the others idled, and then took that processor
// from the main thread for a whole scheduler tick (4 ms), in most starts. With one processor
// there is nothing to run beside, and with no thread to spare neither: the function is then
// not run, and the toolkit does the same work itself when it needs it.
class WarmUpThread final {
public:
    // With `stackBytes`, the thread gets a stack of that size rather than the default one.
    explicit WarmUpThread(void (*work)(), std::size_t stackBytes = 0)
        : m_work(work)
    {
        cpu_set_t others;
        if (!processorsBesideThisOne(others))
            return;
        pthread_attr_t attributes;
        if (pthread_attr_init(&attributes) != 0)
            return;
        // Placed before it first runs: the library starts the thread only once it is placed.
        if (pthread_attr_setaffinity_np(&attributes, sizeof others, &others) == 0
            && (stackBytes == 0 || pthread_attr_setstacksize(&attributes, stackBytes) == 0))
            m_started = pthread_create(&m_thread, &attributes, &run, this) == 0;
        pthread_attr_destroy(&attributes);
    }
    ~WarmUpThread()
    {
        if (m_started)
            pthread_join(m_thread, nullptr);
    }
    Q_DISABLE_COPY_MOVE(WarmUpThread)

private:
    static void *run(void *self)
    {
        static_cast<WarmUpThread *>(self)->m_work();
        return nullptr;
    }

    // Every processor this process may run on but the one this thread runs on now; false
    // when there is no other.
    static bool processorsBesideThisOne(cpu_set_t &others)
    {
        CPU_ZERO(&others);
        const int current = sched_getcpu();
        if (current < 0 || sched_getaffinity(0, sizeof others, &others) != 0)
            return false;
        CPU_CLR(current, &others);
        return CPU_COUNT(&others) > 0;
    }

    void (*m_work)();
    pthread_t m_thread {};
    bool m_started = false;
};

// Loads the system's font configuration. The library loads it once per process, safely from
// any thread; the toolkit's own call later finds it loaded.
void loadFontConfiguration()
{
    FcInit();
}

// Runs `work` on a thread of its own, on a small stack, while the window is built; the thread
// is joined with the application. Under a tight limit of threads (ulimit -u) nothing runs, so
// that the toolkit's own threads are left their share, and the toolkit does the work itself
// when it needs it. The small stack keeps the one the font thread left for the toolkit's bus
// thread: with the usual one, this thread took it, the bus thread mapped a new one, 8 MiB more
// address space at once, and under ulimit -v the start failed at a limit 4 MB higher than
// before.
class WarmUpWhileBuilding final : public QObject {
public:
    WarmUpWhileBuilding(QCoreApplication *application, void (*work)())
        : QObject(application)
    {
        constexpr rlim_t fewThreads = 64;
        if (limitBelow(RLIMIT_NPROC, fewThreads))
            return;
        constexpr std::size_t stackBytes = std::size_t(256) * 1024;
        m_thread.emplace(work, stackBytes);
    }

private:
    std::optional<WarmUpThread> m_thread;
};

// Connects to the session bus. The accessibility bridge makes that connection when the first
// control gets its text, and waited there for the bus on the main thread (about 1.3 ms), which
// held back the window's map. The connection is the toolkit's one for the whole process, made
// once whichever thread asks first, so the bridge finds it made or being made.
void connectToBus()
{
    (void)QDBusConnection::sessionBus();
}

// Reads the system's fonts into the toolkit's font database, which every thread shares and
// fills once, whichever asks first. The window's first text waited there on the main thread
// (about 2 ms), holding back its first frame.
void loadFontDatabase()
{
    (void)QFontDatabase::families();
}

// The window icon, drawn from the palette indices built into the program whenever the toolkit
// asks for a size. The toolkit asks for every size once per window, to send them to the window
// system, and keeps none of them; neither does this engine: drawn, the sizes would hold private
// memory for the program's lifetime (a third of a megabyte for the 128 and 256 pixel ones, and
// each engine its own copy of the small ones), where drawing a size again costs microseconds.
// Decoding the sizes from image files instead held back the window's map and its first frame
// and kept the image libraries' pages resident ("memory: proportional set").
class PixelIconEngine final : public QIconEngine {
public:
    explicit PixelIconEngine(QList<int> sizes)
        : m_sizes(std::move(sizes))
    {
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode /*mode*/, QIcon::State /*state*/) override
    {
        QPixmap pixmap = QPixmap::fromImage(drawn(nearestSize(size)));
        if (pixmap.size() != size && !pixmap.isNull())
            pixmap = pixmap.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        return pixmap;
    }

    QSize actualSize(const QSize &size, QIcon::Mode /*mode*/, QIcon::State /*state*/) override
    {
        const int side = std::min({ size.width(), size.height(), m_sizes.last() });
        return { side, side };
    }

    QList<QSize> availableSizes(QIcon::Mode /*mode*/, QIcon::State /*state*/) override
    {
        QList<QSize> sizes;
        for (const int side : m_sizes)
            sizes.append({ side, side });
        return sizes;
    }

    QIconEngine *clone() const override { return new PixelIconEngine(*this); }
    QString key() const override { return QStringLiteral("calcolatrice-pixels"); }

private:
    PixelIconEngine(const PixelIconEngine &) = default;

    // The size `side` of the icon, each pixel its base picture's, scaled by a whole factor.
    static QImage drawn(int side)
    {
        for (const icon_pixels::Size &size : icon_pixels::sizes) {
            if (size.side != side)
                continue;
            const icon_pixels::Base &base = icon_pixels::bases[size.base];
            // One byte a pixel with the palette, which the toolkit turns into its pixmap's
            // format at its own speed: set pixel by pixel in that format, drawing the sizes
            // held back each error box's first frame.
            QImage image(side, side, QImage::Format_Indexed8);
            image.setColorTable(QList<QRgb>(base.palette.begin(), base.palette.end()));
            for (int y = 0; y < side; ++y) {
                const auto row
                    = base.indices.subspan(std::size_t(y / size.factor) * std::size_t(base.side));
                const std::span line(image.scanLine(y), std::size_t(side));
                for (std::size_t x = 0; x < line.size(); ++x)
                    line[x] = row[x / std::size_t(size.factor)];
            }
            return image;
        }
        return {};
    }

    // The smallest size at least as large as asked, else the largest.
    int nearestSize(const QSize &size) const
    {
        const int wanted = std::max(size.width(), size.height());
        for (const int side : m_sizes) {
            if (side >= wanted)
                return side;
        }
        return m_sizes.last();
    }

    QList<int> m_sizes; // ascending, never empty
};

// What can wait until a window has drawn its first frame: the icon's large sizes, which each
// window gets once it is first exposed (it paints its first frame while handling that), and,
// after the first window's, giving back to the system the heap that building it left free.
// The application's own icon keeps the small sizes only, so that a new window sends the window
// system no more than those before its first frame; a window inherits its parent's icon, so
// an error box over the main window is given its title bar's sizes of its own.
class AfterFirstFrame final : public QObject {
public:
    explicit AfterFirstFrame(QCoreApplication *application)
        : QObject(application)
    {
        application->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Expose && watched->isWindowType()) {
            // Once the expose has been handled, and the frame sent.
            QTimer::singleShot(0, this, [this, window = QPointer(static_cast<QWindow *>(watched))] {
                if (window)
                    finish(*window);
            });
        }
        return false;
    }

private:
    static constexpr int largest = 256;

    void finish(QWindow &window)
    {
        // The frame first: a round trip to the X server, so that it has drawn the frame and
        // told whoever watches (a compositor) before the icon's large sizes keep it busy.
        if (auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>()) {
            xcb_connection_t *connection = x11->connection();
            // The reply is malloc'd by the library; the deleter frees it.
            const QScopedPointer<xcb_get_input_focus_reply_t, QScopedPointerPodDeleter> reply(
                xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
        }
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            // Qt's xcb code makes the sizes' pixels without checking that it got the memory:
            // short of room (a refused paste under a limit of address space) the window keeps
            // the small sizes, and the next expose tries again.
            if (widget->windowHandle() == &window
                && !widget->windowIcon().availableSizes().contains(QSize(largest, largest))
                && hasRoomFor(windowWorkRoom))
                widget->setWindowIcon(iconOfSizes({ 16, 24, 32, 48, 64, 128, largest }));
        }
        if (!m_trimmed) {
            m_trimmed = true;
#ifdef __GLIBC__
            malloc_trim(0);
#endif
        }
    }

    bool m_trimmed = false;
};

// Under a tight limit of open files, repaints go to the X server by its socket: shared memory
// takes a descriptor for each window's image, and when none was left the window was never
// drawn. The environment may already choose either way.
void repaintBySocketUnderFewFiles()
{
    constexpr rlim_t fewFiles = 64;
    if (limitBelow(RLIMIT_NOFILE, fewFiles) && !qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");
}

// One heap for all the threads, unless the environment already chooses (see start_up.h).
void shareOneHeap()
{
#ifdef __GLIBC__
    const char *tunables = std::getenv("GLIBC_TUNABLES");
    if (!std::getenv("MALLOC_ARENA_MAX") && !(tunables && std::strstr(tunables, "arena_max")))
        mallopt(M_ARENA_MAX, 1);
#endif
}

} // namespace

QIcon iconOfSizes(QList<int> sizes)
{
    return QIcon(new PixelIconEngine(std::move(sizes)));
}

void useWholePixelRatios()
{
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::Floor);
}

std::unique_ptr<QApplication> startToolkit(int &argc, char **argv)
{
    // Before any thread starts.
    shareOneHeap();
    std::unique_ptr<QApplication> application;
    {
        // First, so that loading the font configuration overlaps connecting to the display.
        const WarmUpThread fontConfiguration(&loadFontConfiguration);
        // The installed desktop entry's name: on Wayland it is the window's app id, by which
        // the compositor finds the entry's name and icon.
        QGuiApplication::setDesktopFileName(QStringLiteral("calcolatrice"));
        useWholePixelRatios();
        repaintBySocketUnderFewFiles();
        application = std::make_unique<QApplication>(argc, argv);
    }
    // Only once the font thread has ended, so that the toolkit's bus thread always takes the
    // stack it leaves. While both lived, the bus thread mapped a stack of its own (8 MiB) in
    // some starts and not in others, and what the program holds under ulimit -v varied by that.
    new WarmUpWhileBuilding(application.get(), &connectToBus);
    new WarmUpWhileBuilding(application.get(), &loadFontDatabase);
    // Set before any window exists, so the main window and the error boxes all carry it, in
    // every size it is drawn in, so that each place that shows it picks a sharp one. The sizes
    // of title bars and task bars go with each window as it maps (an error box, in no task
    // bar, sends the title bar's only); the large ones, for docks and switchers, follow its
    // first frame: sent before it, they held the frame back.
    QApplication::setWindowIcon(iconOfSizes({ 16, 24, 32, 48, 64 }));
    new AfterFirstFrame(application.get());
    return application;
}

} // namespace calc
