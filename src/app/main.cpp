#include <QApplication>

#include "shell/wizard.h"

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    return RunProgram(app);
}
