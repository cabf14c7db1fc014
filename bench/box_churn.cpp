// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Whether error boxes leave memory behind: "Addiz" clicked with a field that is not a number,
// its error box opened and closed, over and over, with the heap in use (mallinfo2: bytes the
// allocator has handed out and not had back) read after the first hundred boxes and at the
// end, and once more after the first tenth, to tell a cache that levels off from a leak.
// glibc keeps up to seven freed blocks of each small size per thread for reuse and mallinfo2
// counts them as in use (up to ~100 kB here, filled over the first thousand boxes); bench/run
// turns that cache off (GLIBC_TUNABLES=glibc.malloc.tcache_count=0) so that only what the
// program holds is counted.
//
//   bench_box_churn [--boxes N]     (default 10000)
//
// Prints one line: boxes=<n> start_kb=<kB> tenth_kb=<kB> end_kb=<kB> growth_kb=<kB>
// late_growth_kb=<kB> per_box_bytes=<B>, where late_growth is from the first tenth to the end.

#include "app/application.h"
#include "controls/edit.h"
#include "controls/speed_button.h"
#include "shown_window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <malloc.h>

#include <cstdio>

namespace {

size_t heapInUse()
{
    // Deleted widgets are freed only once their deferred deletion has run.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return mallinfo2().uordblks + mallinfo2().hblkhd;
}

} // namespace

int main(int argc, char *argv[])
{
    const int boxes = calc::bench::argument(argc, argv, "--boxes", 10000, 1);
    constexpr int warmUp = 100;
    const calc::bench::ShownWindow shown(argv[0], calc::bench::ShownWindow::Platform::Environment);
    if (!shown.form())
        return 1;
    calc::TForm1 &form = *shown.form();
    form.Edit1->setText(QStringLiteral("12a"));
    form.edit2->setText(QStringLiteral("5"));

    // Closes each box as soon as its modal loop runs. The application shows its error box
    // again for the next error: once a showing has ended, the next one is closed too.
    QPointer<QMessageBox> closing;
    QPointer<QMessageBox> watched;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&closing, &watched, &closer] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (box && box != closing && box->isVisible()) {
            if (box != watched) {
                watched = box;
                QObject::connect(
                    box, &QDialog::finished, &closer, [&closing] { closing = nullptr; });
            }
            closing = box;
            box->buttons().constFirst()->click();
        }
    });
    closer.start(0);

    size_t start = 0;
    size_t tenth = 0;
    for (int i = 0; i < warmUp + boxes; ++i) {
        if (i == warmUp)
            start = heapInUse();
        if (i == warmUp + boxes / 10)
            tenth = heapInUse();
        form.SpeedButton3->click();
        QCoreApplication::processEvents();
    }
    const size_t end = heapInUse();
    const double growth = double(end) - double(start);
    std::printf("boxes=%d start_kb=%.1f tenth_kb=%.1f end_kb=%.1f growth_kb=%.1f "
                "late_growth_kb=%.1f per_box_bytes=%.1f\n",
        boxes, double(start) / 1024, double(tenth) / 1024, double(end) / 1024, growth / 1024,
        (double(end) - double(tenth)) / 1024, growth / boxes);
    return 0;
}
