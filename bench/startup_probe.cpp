// The start-up probe: the program's own start (what main does: RunProgram with its style, font,
// translation, second-copy lock, wizard and event loop), ended as soon as the step-1 window has
// been painted for the first time.
#include <QApplication>

#include "app/program.h"
#include "app/wizard.h"
#include "first_paint.h"
#include "reference/pictures.h"
#include "steps/form_vdai_main.h"

int main(int argc, char *argv[])
{
    QElapsedTimer sinceMain;
    sinceMain.start();
    const bool report = TakeReportOption(argc, argv);
    QApplication app(argc, argv);
    FirstPaintQuit quit(
        sinceMain, [](QObject *o) { return qobject_cast<FormVdaiMain *>(o) != nullptr; }, report);
    const int rc = RunProgram(app);
    if (report) {
        // Which reference pictures the start rendered: only the step-1 table belongs there.
        static const Picture all[] = {Picture::KaTable,      Picture::BeltTypeChart, Picture::DatumLength,
                                      Picture::FactorTables, Picture::SolidPulley,   Picture::WebPulley,
                                      Picture::SpokedPulley};
        std::printf("renders");
        for (Picture p : all)
            std::printf(" %d", RenderCount(p));
        std::printf("\n");
    }
    return rc;
}
