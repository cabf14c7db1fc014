// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/start_up.h"

#include <QIcon>
#include <QImageReader>
#include <QPixmap>
#include <QTimer>

#include <fontconfig/fontconfig.h>

#ifdef __GLIBC__
#    include <malloc.h>
#endif

#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <system_error>
#include <thread>

namespace calc {

namespace {

// Loads the system's font configuration on a thread while it lives; waits for it on leaving.
class FontConfigWarmUp final {
public:
    FontConfigWarmUp()
    {
        try {
            // The library loads its configuration once per process, safely from any thread;
            // the toolkit's own call later finds it loaded.
            m_thread = std::thread([] { FcInit(); });
        } catch (const std::system_error &) {
            // No thread to spare: the toolkit loads the configuration itself, only later.
        }
    }
    ~FontConfigWarmUp()
    {
        if (m_thread.joinable())
            m_thread.join();
    }
    Q_DISABLE_COPY_MOVE(FontConfigWarmUp)

private:
    std::thread m_thread;
};

QIcon iconOfSizes(std::initializer_list<int> sizes)
{
    QIcon icon;
    for (const int size : sizes) {
        QImageReader reader(QStringLiteral(":/icons/calcolatrice-%1.png").arg(size), "png");
        reader.setAutoDetectImageFormat(false);
        icon.addPixmap(QPixmap::fromImage(reader.read()));
    }
    return icon;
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

void useWholePixelRatios()
{
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::Floor);
}

std::unique_ptr<QApplication> startToolkit(int &argc, char **argv)
{
    // Before any thread starts.
    shareOneHeap();
    // First, so that loading the font configuration overlaps connecting to the display.
    const FontConfigWarmUp fontConfig;
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");
    // The installed desktop entry's name: on Wayland it is the window's app id, by which the
    // compositor finds the entry's name and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("calcolatrice"));
    useWholePixelRatios();
    auto application = std::make_unique<QApplication>(argc, argv);
    // Set before any window exists, so the main window and the error boxes all carry it, in
    // every size it is drawn in, so that each place that shows it picks a sharp one. The sizes
    // of title bars and task bars go with the window as it maps; the large ones, for docks and
    // switchers, follow in the event loop's first turn: sent first, they held the window back.
    QApplication::setWindowIcon(iconOfSizes({ 16, 24, 32, 48, 64 }));
    QTimer::singleShot(0, application.get(), [] {
        QApplication::setWindowIcon(iconOfSizes({ 16, 24, 32, 48, 64, 128, 256 }));
    });
    return application;
}

} // namespace calc
