#include "app/application.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char *argv[])
{
    // Qt sees the program name only, so no toolkit option on a command line changes us.
    char *qtArgv[] = {argc > 0 && argv[0] ? argv[0] : const_cast<char *>("calcolatrice"), nullptr};
    int qtArgc = 1;
    QApplication qtApplication(qtArgc, qtArgv);
    // Set before any window exists, so the main window and the error boxes all carry it.
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/calcolatrice.png")));
    return calc::Application().run();
}
