// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

// How a click's cost grows with the text in the field: "Addiz" clicked while Edit1 holds 100,
// 1,000 and the most characters it takes, none of them a number, timed in-process on the
// offscreen platform in three parts: the whole click until the error box is up, the handler with
// the message the box will show (conversion, message text, full stop, the box's cut of the text),
// and the toolkit's own work for a box of that text. The box's layout of the uncut text is timed as
// well, for what the cut saves.
//
//   bench_growth [--runs N] [--uncut-runs N]
//
// Each figure is the median of --runs runs (default 15); the uncut box, which takes seconds at
// the longest text, of --uncut-runs (default 3; 0 leaves it out and prints -1). One line per
// size:
//   size=<characters> click_ms=<ms> handler_ms=<ms> box_ms=<ms> uncut_box_ms=<ms>

#include "app/application.h"
#include "app/error_text.h"
#include "base/exception.h"
#include "controls/edit.h"
#include "controls/speed_button.h"
#include "shown_window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Stops a clock as soon as a modal box is up and then closes it, so the box's nested loop
// ends and the run goes on; an idle-time timer, so it looks again after every event.
class BoxStopwatch final : public QObject {
public:
    BoxStopwatch()
    {
        connect(&m_timer, &QTimer::timeout, this, &BoxStopwatch::poll);
        m_timer.start(0);
    }

    void start()
    {
        m_elapsedMs = -1;
        m_clock.start();
    }
    double elapsedMs() const { return m_elapsedMs; }

private:
    void poll()
    {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || box == m_closing)
            return;
        m_elapsedMs = double(m_clock.nsecsElapsed()) / 1e6;
        m_closing = box;
        // The application shows its error box again for the next error.
        connect(box, &QDialog::finished, this, &BoxStopwatch::closed, Qt::UniqueConnection);
        box->buttons().constFirst()->click();
    }

    void closed() { m_closing = nullptr; }

    QTimer m_timer;
    QElapsedTimer m_clock;
    QPointer<QMessageBox> m_closing;
    double m_elapsedMs = -1;
};

double median(std::vector<double> values)
{
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

double medianOf(int runs, const std::function<double()> &run)
{
    std::vector<double> values;
    for (int i = 0; i < runs; ++i)
        values.push_back(run());
    return median(values);
}

double msSince(const QElapsedTimer &clock)
{
    return double(clock.nsecsElapsed()) / 1e6;
}

// What the handler path costs without any box: the conversion fails, and its message is made
// into the text the box will show.
double timeHandler(calc::TForm1 &form)
{
    QElapsedTimer clock;
    clock.start();
    QString shown;
    try {
        form.SpeedButton3Click();
    } catch (const calc::Exception &error) {
        shown = calc::boxText(error);
    }
    const double ms = msSince(clock);
    if (shown.isEmpty()) {
        std::fprintf(stderr, "bench_growth: the click raised no error\n");
        std::exit(1);
    }
    return ms;
}

// The toolkit's part: a box like the application's, with the given text, until it is up.
double timeBox(BoxStopwatch &stopwatch, calc::TForm1 &form, const QString &text)
{
    stopwatch.start();
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Growth"), text, QMessageBox::Ok, &form);
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
    return stopwatch.elapsedMs();
}

double timeClick(BoxStopwatch &stopwatch, calc::TForm1 &form)
{
    stopwatch.start();
    QTest::mouseClick(form.SpeedButton3, Qt::LeftButton);
    return stopwatch.elapsedMs();
}

} // namespace

int main(int argc, char *argv[])
{
    const int runs = calc::bench::argument(argc, argv, "--runs", 15, 1);
    const int uncutRuns = calc::bench::argument(argc, argv, "--uncut-runs", 3, 0);

    const calc::bench::ShownWindow shown(argv[0], calc::bench::ShownWindow::Platform::Offscreen);
    if (!shown.form())
        return 1;
    calc::TForm1 &form = *shown.form();

    BoxStopwatch stopwatch;
    // Up to the longest text a field holds.
    for (const qsizetype size : { qsizetype(100), qsizetype(1000), calc::Edit::maxTextLength }) {
        // Digits up to the last byte, so the conversion reads all of them before it fails.
        const QString text = QString(size - 1, u'0') + u'z';
        form.Edit1->setText(text);
        form.edit2->setText(QStringLiteral("1"));
        QApplication::processEvents();

        const QString message
            = calc::withFullStop(QStringLiteral("'%1' is not a valid integer value").arg(text));
        const double click = medianOf(runs, [&] { return timeClick(stopwatch, form); });
        const double handler = medianOf(runs, [&] { return timeHandler(form); });
        const double box
            = medianOf(runs, [&] { return timeBox(stopwatch, form, calc::boxText(message)); });
        const double uncut = medianOf(uncutRuns, [&] { return timeBox(stopwatch, form, message); });
        std::printf("size=%lld click_ms=%.3f handler_ms=%.3f box_ms=%.3f uncut_box_ms=%.3f\n",
            static_cast<long long>(size), click, handler, box, uncut);
        std::fflush(stdout);
    }
    return 0;
}
