// Grabs every step window of a fresh wizard to PNG files in the folder given as the first
// argument, so the look of the windows can be checked (and the user guide's pictures renewed),
// and every reference picture at device-pixel ratio 1 and 2 (picture-<name>@<ratio>.png).
#include <QApplication>
#include <QDir>
#include <QScrollBar>
#include <QStyleFactory>
#include <QTimer>

#include "app/wizard.h"
#include "reference/pictures.h"
#include "reference/renderers.h"
#include "shell/fonts.h"

int main(int argc, char *argv[])
{
    ChooseFontEngine();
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
        if (k == 4) {
            // The table viewer at the far ends of its bars.
            auto *vertical = w->findChild<QScrollBar *>(QStringLiteral("vsbMap"));
            auto *horizontal = w->findChild<QScrollBar *>(QStringLiteral("hsbMap"));
            vertical->setValue(vertical->maximum());
            horizontal->setValue(horizontal->maximum());
            QApplication::processEvents();
            w->grab().save(out.filePath(QStringLiteral("step4-end.png")));
            vertical->setValue(0);
            horizontal->setValue(0);
        }
        w->hide();
    }
    const struct
    {
        Picture picture;
        const char *name;
    } pictures[] = {{Picture::KaTable, "ka"},           {Picture::BeltTypeChart, "chart"}, {Picture::DatumLength, "lengths"},
                    {Picture::FactorTables, "factors"}, {Picture::SolidPulley, "solid"},   {Picture::WebPulley, "web"},
                    {Picture::SpokedPulley, "spoked"}};
    for (const auto &p : pictures)
        for (int ratio : {1, 2})
            refdraw::RenderPicture(p.picture, ratio)
                .save(out.filePath(QStringLiteral("picture-%1@%2.png").arg(QLatin1String(p.name)).arg(ratio)));
    return 0;
}
