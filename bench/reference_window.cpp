// SPDX-FileCopyrightText: 2026 The calcolatrice developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The yardstick of the whole-program benchmarks: a bare Qt window with a label, two line
// edits, a button and a one-second timer that writes the time into the label, in Qt's
// default style and font and nothing else.
//
//   bench_reference_window [WIDTH HEIGHT]
//
// The benchmark passes the calculator window's size, so both put the same pixels on screen.

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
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

    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, label,
        [label] { label->setText(QTime::currentTime().toString(u"hh:mm:ss")); });
    timer.start(1000);

    window.show();
    return QApplication::exec();
}
