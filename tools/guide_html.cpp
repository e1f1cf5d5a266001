// Writes the user guide as HTML (docs/guide.html by default), the same text as F1 shows; the
// packages carry it with the pictures in docs/images/.
#include <QApplication>
#include <QFile>

#include "shell/guide_window.h"

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QFile out(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(VBELT_GUIDE_HTML));
    const QByteArray html = UserGuideHtml().toUtf8();
    if (html.isEmpty() || !out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(html) != html.size())
        return 1;
    return 0;
}
