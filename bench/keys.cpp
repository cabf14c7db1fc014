// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What a key costs against the length of a field's text: a digit typed at the caret, a
// Backspace, a selection step (Shift+Left), an undo, a whole repaint and a caret blink's
// repaint, in the window's own Edit1 and in a plain QLineEdit of the same size, font and style,
// timed in-process on the offscreen platform. A key is timed with the repaint it causes.
//
//   bench_keys [--runs N] [--lengths 1000,4096,...,longest]
//
// Each figure is the median of --runs runs (default 15). One line per field and length (ours
// only up to the longest text it accepts):
//   field=<ours|qt> length=<characters> type_ms=<ms> backspace_ms=<ms> select_ms=<ms>
//   undo_ms=<ms> paint_ms=<ms> blink_ms=<ms> worst_ms=<ms>

#include "app/application.h"
#include "controls/edit.h"
#include "shown_window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <vector>

namespace {

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// The time of `action` and of the repaint it asks for, as the event loop would paint it.
double timed(QLineEdit &field, const std::function<void()> &action)
{
    QElapsedTimer clock;
    clock.start();
    action();
    QApplication::processEvents();
    field.repaint();
    return double(clock.nsecsElapsed()) / 1e6;
}

struct Figures {
    double type = 0, backspace = 0, select = 0, undo = 0, paint = 0, blink = 0;
    double worst() const { return std::max({ type, backspace, select, undo, paint, blink }); }
};

Figures measure(QLineEdit &field, qsizetype length, int runs)
{
    // One short of the length, so that the digit typed makes it and the longest field takes it.
    field.setText(QString(length - 1, u'7'));
    field.setFocus();
    field.end(false);
    QApplication::processEvents();
    std::vector<double> type, backspace, select, undo, paint, blink;
    for (int run = 0; run < runs; ++run) {
        type.push_back(timed(field, [&] { QTest::keyClick(&field, Qt::Key_5); }));
        backspace.push_back(timed(field, [&] { QTest::keyClick(&field, Qt::Key_Backspace); }));
        type.push_back(timed(field, [&] { QTest::keyClick(&field, Qt::Key_5); }));
        undo.push_back(timed(field, [&] { QTest::keySequence(&field, QKeySequence::Undo); }));
        select.push_back(
            timed(field, [&] { QTest::keyClick(&field, Qt::Key_Left, Qt::ShiftModifier); }));
        field.end(false);
        paint.push_back(timed(field, [] {}));
        // What a blink repaints: the caret's few pixels.
        blink.push_back([&] {
            QElapsedTimer clock;
            clock.start();
            field.repaint(
                field.inputMethodQuery(Qt::ImCursorRectangle).toRect().adjusted(-5, -2, 5, 2));
            return double(clock.nsecsElapsed()) / 1e6;
        }());
    }
    return { median(type), median(backspace), median(select), median(undo), median(paint),
        median(blink) };
}

std::vector<qsizetype> lengths(int argc, char *argv[])
{
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--lengths") == 0) {
            std::vector<qsizetype> chosen;
            for (const QString &part : QString::fromLocal8Bit(argv[i + 1]).split(u','))
                chosen.push_back(
                    part == u"longest" ? calc::Edit::maxTextLength : part.toLongLong());
            return chosen;
        }
    }
    std::vector<qsizetype> all { 1000, 4096, 4097, 10'000, calc::Edit::maxTextLength, 100'000,
        300'000, 1'000'000 };
    std::sort(all.begin(), all.end());
    all.erase(std::unique(all.begin(), all.end()), all.end());
    return all;
}

} // namespace

int main(int argc, char *argv[])
{
    const int runs = calc::bench::argument(argc, argv, "--runs", 15, 1);

    const calc::bench::ShownWindow shown(argv[0], calc::bench::ShownWindow::Platform::Offscreen);
    if (!shown.form())
        return 1;
    calc::TForm1 &form = *shown.form();
    calc::Edit &ours = *form.Edit1;

    // A plain line edit dressed as Edit1, in a window of its own.
    QWidget window;
    window.setStyle(ours.style());
    window.resize(form.size());
    QLineEdit qt(&window);
    qt.setStyle(ours.style());
    qt.setFont(ours.font());
    qt.setPalette(ours.palette());
    qt.setGeometry(ours.geometry());
    qt.setMaxLength(std::numeric_limits<int>::max());
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;

    for (const qsizetype length : lengths(argc, argv)) {
        const int lengthRuns = length > 300'000 ? std::min(runs, 5) : runs;
        for (QLineEdit *field : { static_cast<QLineEdit *>(&ours), &qt }) {
            // Ours holds no more than its bound.
            if (length > field->maxLength())
                continue;
            field->activateWindow();
            const Figures f = measure(*field, length, lengthRuns);
            std::printf("field=%s length=%lld type_ms=%.3f backspace_ms=%.3f select_ms=%.3f "
                        "undo_ms=%.3f paint_ms=%.3f blink_ms=%.3f worst_ms=%.3f\n",
                field == &qt ? "qt" : "ours", static_cast<long long>(length), f.type, f.backspace,
                f.select, f.undo, f.paint, f.blink, f.worst());
            std::fflush(stdout);
            field->setText(QString());
        }
    }
    return 0;
}
