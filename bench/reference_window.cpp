// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The yardstick of the whole-program benchmarks: a bare Qt window with a label, two line
// edits, a button and a one-second timer that writes the time into the label, in Qt's
// default style and font and nothing else.
//
//   bench_reference_window [WIDTH HEIGHT]
//
// The benchmark passes the calculator window's size, so both put the same pixels on screen.
// For the input-latency figures the button (or Alt+A) writes a new count into the second line
// edit when the first holds a number, and opens a message box when it does not; Alt+C empties
// the second line edit.

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QShortcut>
#include <QTime>
#include <QTimer>
#include <QWidget>

#include <cstdlib>

int main(int argc, char *argv[])
{
    int width = 441;
    int height = 286;
    if (argc == 3) {
        width = std::atoi(argv[1]);
        height = std::atoi(argv[2]);
    }
    QApplication application(argc, argv);

    QWidget window;
    window.setWindowTitle(QStringLiteral("Reference"));
    window.resize(width, height);

    auto *label = new QLabel(QStringLiteral("Label"), &window);
    label->setGeometry(10, 10, 200, 30);
    auto *first = new QLineEdit(&window);
    first->setGeometry(10, 60, 120, 40);
    auto *second = new QLineEdit(&window);
    second->setGeometry(150, 60, 120, 40);
    auto *button = new QPushButton(QStringLiteral("Button"), &window);
    button->setGeometry(10, 120, 120, 30);
    // The button leaves the focus where it was, as the calculator's buttons do.
    button->setFocusPolicy(Qt::NoFocus);

    int count = 0;
    const auto answer = [&window, first, second, &count] {
        bool isNumber = false;
        (void)first->text().toInt(&isNumber);
        if (isNumber)
            second->setText(QString::number(++count));
        else
            QMessageBox::critical(
                &window, QStringLiteral("Reference"), QStringLiteral("Not a number."));
    };
    QObject::connect(button, &QPushButton::clicked, &window, answer);
    // Shortcuts straight to the handlers, as the calculator's keys are.
    QObject::connect(new QShortcut(QKeySequence(Qt::ALT | Qt::Key_A), &window),
        &QShortcut::activated, &window, answer);
    QObject::connect(new QShortcut(QKeySequence(Qt::ALT | Qt::Key_C), &window),
        &QShortcut::activated, second, &QLineEdit::clear);

    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, label,
        [label] { label->setText(QTime::currentTime().toString(u"hh:mm:ss")); });
    timer.start(1000);

    window.show();
    return QApplication::exec();
}
