#include <QApplication>

#include "shell/fonts.h"
#include "shell/wizard.h"

int main(int argc, char *argv[])
{
    ChooseFontEngine();
    QApplication app(argc, argv);
    return RunProgram(app);
}
