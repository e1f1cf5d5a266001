// Grabs every step window of a fresh wizard to PNG files in the folder given as the first
// argument, so the look of the windows can be checked (and the user guide's pictures renewed).
#include <QApplication>
#include <QDir>
#include <QStyleFactory>
#include <QTimer>

#include "shell/fonts.h"
#include "shell/wizard.h"

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setFont(RegularFont());
    const QDir out(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("."));
    Wizard wizard;
    for (int k = 1; k <= 5; ++k) {
        StepWindow *w = wizard.step(k);
        w->show();
        QApplication::processEvents();
        w->grab().save(out.filePath(QStringLiteral("step%1.png").arg(k)));
        w->hide();
    }
    return 0;
}
