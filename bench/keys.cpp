// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What a key costs against the length of a field's text: a digit typed at the caret, a
// Backspace, a selection step (Shift+Left), an undo, a whole repaint and a caret blink's
// repaint, in the window's own Edit1 and in a plain QLineEdit of the same size, font and style,
// timed in-process on the offscreen platform. A key is timed with the one paint the event loop
// gives it, as a user's key is: to the end of that paint, and no further.
//
//   bench_keys [--runs N] [--lengths 1000,2048,...,longest] [--texts digits,mixed,...]
//
// The texts (default digits,mixed): "digits" repeats the ten digits; "latin", "hebrew" and
// "arabic" repeat words of each; "mixed" repeats Latin letters, Hebrew, digits and Arabic, which
// Qt shapes and lays out in both directions, a short run of each. The two fields take turns run
// by run, each first in every other run, so that a moment when the machine is slower falls on
// both alike. Each figure is the median of --runs runs (default 15). One line per field, text
// and length (ours only up to the longest text it accepts):
//   field=<ours|qt> text=<digits|mixed> length=<characters> type_ms=<ms> backspace_ms=<ms>
//   select_ms=<ms> undo_ms=<ms> paint_ms=<ms> blink_ms=<ms> worst_ms=<ms>

#include "app/application.h"
#include "controls/edit.h"
#include "shown_window.h"

#include <QApplication>
#include <QDeadlineTimer>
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

// Counts the paints a field gets.
class PaintCounter final : public QObject {
public:
    explicit PaintCounter(QWidget &field) { field.installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// The time of `action` and of the paint it asks for, as the event loop gives it: events are
// delivered until the field has painted. The field must paint.
double timed(QLineEdit &field, const PaintCounter &counter, const std::function<void()> &action)
{
    QApplication::processEvents();
    const int paintsBefore = counter.paints;
    QElapsedTimer clock;
    clock.start();
    action();
    QDeadlineTimer bound(5000);
    while (counter.paints == paintsBefore && !bound.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    if (counter.paints == paintsBefore) {
        std::fprintf(
            stderr, "bench_keys: %s did not paint after a key\n", qPrintable(field.objectName()));
        std::exit(1);
    }
    return ms;
}

// The time of a repaint of `area` (the whole field when empty), nothing else pending.
double timedRepaint(QLineEdit &field, const QRect &area = {})
{
    QApplication::processEvents();
    QElapsedTimer clock;
    clock.start();
    if (area.isEmpty())
        field.repaint();
    else
        field.repaint(area);
    return double(clock.nsecsElapsed()) / 1e6;
}

struct Figures {
    double type = 0, backspace = 0, select = 0, undo = 0, paint = 0, blink = 0;
    double worst() const { return std::max({ type, backspace, select, undo, paint, blink }); }
};

struct Samples {
    std::vector<double> type, backspace, select, undo, paint, blink;
    Figures medians() const
    {
        return { median(type), median(backspace), median(select), median(undo), median(paint),
            median(blink) };
    }
};

// The repeated pattern of each kind of text.
QString patternOf(const QString &kind)
{
    if (kind == u"digits")
        return QStringLiteral("1234567890");
    if (kind == u"latin")
        return QStringLiteral("Lorem ipsum dolor sit amet, 12 + 34 = 46. ");
    if (kind == u"hebrew")
        return QStringLiteral("\u05e9\u05dc\u05d5\u05dd \u05e2\u05d5\u05dc\u05dd ");
    if (kind == u"arabic")
        return QStringLiteral(
            "\u0645\u0631\u062d\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645 ");
    // Latin, Hebrew, digits and Arabic: both directions and joined letters, a run of each.
    return QStringLiteral("abc \u05e9\u05dc\u05d5\u05dd 123 \u0645\u0631\u062d\u0628\u0627 ");
}

QString textOf(const QString &kind, qsizetype length)
{
    const QString pattern = patternOf(kind);
    QString text;
    text.reserve(length);
    while (text.size() < length)
        text += pattern;
    text.truncate(length);
    return text;
}

void prepare(QLineEdit &field)
{
    field.activateWindow();
    field.setFocus();
    field.end(false);
    QApplication::processEvents();
}

// One round of every key in `field`, its text one short of its length (so that the digit
// typed makes it, and the longest field takes it); the text is as it was afterwards.
void round(QLineEdit &field, const PaintCounter &counter, Samples &samples)
{
    prepare(field);
    samples.type.push_back(timed(field, counter, [&] { QTest::keyClick(&field, Qt::Key_5); }));
    samples.backspace.push_back(
        timed(field, counter, [&] { QTest::keyClick(&field, Qt::Key_Backspace); }));
    samples.type.push_back(timed(field, counter, [&] { QTest::keyClick(&field, Qt::Key_5); }));
    samples.undo.push_back(
        timed(field, counter, [&] { QTest::keySequence(&field, QKeySequence::Undo); }));
    samples.select.push_back(
        timed(field, counter, [&] { QTest::keyClick(&field, Qt::Key_Left, Qt::ShiftModifier); }));
    field.end(false);
    samples.paint.push_back(timedRepaint(field));
    // What a blink repaints: the caret's few pixels.
    samples.blink.push_back(timedRepaint(
        field, field.inputMethodQuery(Qt::ImCursorRectangle).toRect().adjusted(-5, -2, 5, 2)));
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
    std::vector<qsizetype> all { 1000, 2048, calc::Edit::maxTextLength, 8000, 15'000, 100'000,
        300'000, 1'000'000 };
    std::sort(all.begin(), all.end());
    all.erase(std::unique(all.begin(), all.end()), all.end());
    return all;
}

std::vector<QString> texts(int argc, char *argv[])
{
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--texts") == 0) {
            const QStringList chosen = QString::fromLocal8Bit(argv[i + 1]).split(u',');
            return { chosen.begin(), chosen.end() };
        }
    }
    return { QStringLiteral("digits"), QStringLiteral("mixed") };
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
    qt.setObjectName(QStringLiteral("QLineEdit"));
    qt.setStyle(ours.style());
    qt.setFont(ours.font());
    qt.setPalette(ours.palette());
    qt.setGeometry(ours.geometry());
    qt.setMaxLength(std::numeric_limits<int>::max());
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;

    const PaintCounter oursPaints(ours), qtPaints(qt);
    for (const QString &kind : texts(argc, argv)) {
        for (const qsizetype length : lengths(argc, argv)) {
            const int lengthRuns = length > 300'000 ? std::min(runs, 5) : runs;
            struct Measured {
                QLineEdit &field;
                const PaintCounter &counter;
                const char *name;
                Samples samples;
            };
            std::vector<Measured> fields;
            for (auto [field, counter] :
                { std::pair { static_cast<QLineEdit *>(&ours), &oursPaints },
                    std::pair { static_cast<QLineEdit *>(&qt), &qtPaints } }) {
                // Ours holds no more than its bound.
                if (length > field->maxLength())
                    continue;
                field->setText(textOf(kind, length - 1));
                fields.push_back({ *field, *counter, field == &qt ? "qt" : "ours", {} });
            }
            // The field that goes first in a run is measured a little faster: each goes first
            // in every other run.
            for (int run = 0; run < lengthRuns; ++run) {
                for (size_t i = 0; i < fields.size(); ++i) {
                    Measured &measured = fields[run % 2 ? fields.size() - 1 - i : i];
                    round(measured.field, measured.counter, measured.samples);
                }
            }
            for (Measured &measured : fields) {
                const Figures f = measured.samples.medians();
                std::printf("field=%s text=%s length=%lld type_ms=%.3f backspace_ms=%.3f "
                            "select_ms=%.3f undo_ms=%.3f paint_ms=%.3f blink_ms=%.3f "
                            "worst_ms=%.3f\n",
                    measured.name, qPrintable(kind), static_cast<long long>(length), f.type,
                    f.backspace, f.select, f.undo, f.paint, f.blink, f.worst());
                measured.field.setText(QString());
            }
            std::fflush(stdout);
        }
    }
    return 0;
}
