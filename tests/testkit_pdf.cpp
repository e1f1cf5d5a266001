#include "testkit_pdf.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <algorithm>

#include "shell/fonts.h"

QString Tool(const char *name) { return QStandardPaths::findExecutable(QString::fromLatin1(name)); }

QByteArray RunTool(const QString &program, const QStringList &arguments, bool *ok)
{
    QProcess process;
    process.start(program, arguments);
    *ok = process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    return process.readAllStandardOutput();
}

QList<PdfPage> ReadPdfText(const QString &pdf)
{
    bool ok = false;
    const QByteArray xhtml = RunTool(Tool("pdftotext"), {QStringLiteral("-bbox-layout"), pdf, QStringLiteral("-")}, &ok);
    QList<PdfPage> pages;
    if (!ok)
        return pages;
    QXmlStreamReader xml(xhtml);
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        const auto attr = [&](const char *name) { return xml.attributes().value(QLatin1String(name)).toDouble(); };
        if (xml.name() == QLatin1String("page")) {
            pages.append(PdfPage());
        } else if (xml.name() == QLatin1String("line") && !pages.isEmpty()) {
            pages.last().lines.append(PdfLine{QString(), attr("xMin"), attr("yMin")});
        } else if (xml.name() == QLatin1String("word") && !pages.isEmpty() && !pages.last().lines.isEmpty()) {
            pages.last().lines.last().text += xml.readElementText();
        }
    }
    for (PdfPage &page : pages)
        std::stable_sort(page.lines.begin(), page.lines.end(),
                         [](const PdfLine &a, const PdfLine &b) { return a.yMin < b.yMin; });
    return pages;
}

int PdfPageCount(const QString &pdf)
{
    bool ok = false;
    const QString info = QString::fromUtf8(RunTool(Tool("pdfinfo"), {pdf}, &ok));
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption).match(info);
    return ok && match.hasMatch() ? match.captured(1).toInt() : -1;
}

QList<bool> InkRows(const QString &pdf, int page, int dpi)
{
    QTemporaryDir dir;
    bool ok = false;
    const QString prefix = dir.filePath(QStringLiteral("page"));
    RunTool(Tool("pdftoppm"),
            {QStringLiteral("-gray"), QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-aa"),
             QStringLiteral("no"), QStringLiteral("-aaVector"), QStringLiteral("no"), QStringLiteral("-f"),
             QString::number(page), QStringLiteral("-l"), QString::number(page), QStringLiteral("-singlefile"), pdf, prefix},
            &ok);
    const QImage image(prefix + QStringLiteral(".pgm"));
    QList<bool> rows;
    if (!ok || image.isNull())
        return rows;
    for (int y = 0; y < image.height(); ++y) {
        const uchar *row = image.constScanLine(y);
        rows.append(std::any_of(row, row + image.width(), [](uchar grey) { return grey < 128; }));
    }
    return rows;
}

double RenderedPitch()
{
    QPrinter reference(QPrinter::HighResolution);
    return QFontMetricsF(RegularFont(), &reference).lineSpacing() * kRenderDpi / reference.resolution();
}

// Only the middle of each slot is looked at, which every glyph of a line reaches and no glyph of
// a neighbouring line does.
QString SlotPattern(const QList<bool> &rows)
{
    const int top = int(rows.indexOf(true));
    QString pattern;
    if (top < 0)
        return pattern;
    const double pitch = RenderedPitch();
    for (int slot = 0; top + (slot + 0.65) * pitch < rows.size(); ++slot) {
        bool ink = false;
        for (int y = int(top + (slot + 0.15) * pitch); y <= int(top + (slot + 0.65) * pitch) && !ink; ++y)
            ink = rows.at(y);
        pattern += ink ? QLatin1Char('#') : QLatin1Char('.');
    }
    return pattern;
}

QPrinter *NewPdfPrinter(const QString &file)
{
    auto *printer = new QPrinter(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(file);
    return printer;
}
