#include "app/application.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // Qt sees the program name only, so no toolkit option on a command line changes us.
    char *qtArgv[] = {argc > 0 && argv[0] ? argv[0] : const_cast<char *>("calcolatrice"), nullptr};
    int qtArgc = 1;
    QApplication qtApplication(qtArgc, qtArgv);
    return calc::Application().run();
}
