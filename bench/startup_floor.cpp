// The floor of the start-up probe: what the toolkit itself needs to put one empty window of the
// step windows' size on the screen, with the program's application set-up (style, font,
// translation). It quits the same way, after the first paint of that window.
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "app/program.h"
#include "first_paint.h"
#include "shell/messages.h"
#include "shell/twips.h"
#include "shell/window_frame.h"

int main(int argc, char *argv[])
{
    QElapsedTimer sinceMain;
    sinceMain.start();
    const bool report = TakeReportOption(argc, argv);
    QApplication app(argc, argv);
    FirstPaintQuit quit(
        sinceMain, [](QObject *o) { return o->objectName() == QLatin1String("floor"); }, report);
    PrepareApplication(app);

    // The same window flags, title, size and place as a step window.
    QWidget window(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint);
    window.setObjectName(QStringLiteral("floor"));
    window.setWindowTitle(AppTitle());
    const QSize size = TwipsSize(kStepWindowWidth, kStepWindowHeight);
    window.setFixedSize(size);
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        window.move(area.x() + qMax(0, (area.width() - size.width()) / 2),
                    area.y() + qMax(0, (area.height() - size.height()) / 2 - 20));
    }
    window.show();
    window.activateWindow();
    return app.exec();
}
