/*
 * Chooses the font engine before QApplication exists, then runs the program.
 */
#include <QApplication>

#include "app/program.h"
#include "shell/fonts.h"

int main(int argc, char *argv[])
{
    ChooseFontEngine();
    QApplication app(argc, argv);
    return RunProgram(app);
}
