#include "output/list_output.h"

#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintEngine>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>

#include "output/print_job.h"
#include "output/print_system.h"
#include "shell/fonts.h"
#include "shell/messages.h"

// One copy is the list followed by one line end; the part after the last line end starts no line.
static QStringList CopyLines(const QString &listText)
{
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = (listText + QStringLiteral("\r\n")).split(lineEnd);
    lines.removeLast();
    return lines;
}

QString StartFailureReason(const QPrinter &printer)
{
    const QString file = printer.outputFileName();
    if (!file.isEmpty()) {
        const bool existed = QFileInfo::exists(file);
        QFile probe(file);
        if (!probe.open(QIODevice::WriteOnly | QIODevice::Append))
            return probe.errorString();
        probe.close();
        if (!existed)
            probe.remove();
    }
    // Without any printer QPrinter falls back to PDF output into no file, and a queue that has gone
    // leaves it valid: in both cases there is nothing to print on.
    if (file.isEmpty() && !QPrinterInfo::availablePrinterNames().contains(printer.printerName()))
        return QStringLiteral("没有可用的打印机");
    return QStringLiteral("打印作业未能开始");
}

bool PrintList(QPrinter &printer, const QString &listText, int copies, QString *error)
{
    // The copies are passes of the text in this job; the driver must not multiply them again.
    printer.setCopyCount(1);
    QPainter painter;
    if (!painter.begin(&printer)) {
        if (error)
            *error = StartFailureReason(printer);
        return false;
    }
    painter.setFont(RegularFont());
    const QFontMetricsF metrics(painter.font(), &printer);
    const qreal pitch = metrics.lineSpacing();
    const qreal pageHeight = printer.height();
    const QStringList lines = CopyLines(listText);

    qreal top = 0;
    for (int copy = 0; copy < copies; ++copy) {
        for (const QString &line : lines) {
            if (top > 0 && top + pitch > pageHeight) {
                if (!printer.newPage()) {
                    printer.abort();
                    painter.end();
                    if (error)
                        *error = QStringLiteral("打印机报告了错误，打印作业已取消");
                    return false;
                }
                top = 0;
            }
            if (!line.isEmpty())
                painter.drawText(QPointF(0, top + metrics.ascent()), line);
            top += pitch;
        }
    }
    if (!painter.end() || printer.printerState() == QPrinter::Error) {
        if (error)
            *error = QStringLiteral("打印机报告了错误");
        return false;
    }
    // QPrinter reports a job that the print system refused as printed.
    if (const QString refused = RefusedJobReason(printer); !refused.isEmpty()) {
        if (error)
            *error = QStringLiteral("打印系统未接受打印作业（%1）").arg(refused);
        return false;
    }
    return true;
}

// Qt keeps the job options as key/value pairs under a private print-engine key.
void DropPageSelection(QPrinter &printer)
{
    const auto cupsOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);
    QPrintEngine *engine = printer.printEngine();
    QStringList options = engine->property(cupsOptions).toStringList();
    const qsizetype before = options.size();
    for (qsizetype i = 0; i + 1 < options.size();) {
        if (options.at(i) == QLatin1String("page-ranges") || options.at(i) == QLatin1String("page-set"))
            options.remove(i, 2);
        else
            i += 2;
    }
    if (options.size() != before)
        engine->setProperty(cupsOptions, options);
}

QString NoPrinterReason(bool dialogOffersFile, const QStringList &printers)
{
    return dialogOffersFile || !printers.isEmpty() ? QString() : QStringLiteral("系统中没有安装打印机");
}

bool AskPrinter(QWidget *parent, QPrinter &printer, const QString &documentName, QString *noPrinter)
{
    *noPrinter = NoPrinterReason(PrintDialogOffersFile(), QPrinterInfo::availablePrinterNames());
    if (!noPrinter->isEmpty())
        return false;
    printer.setDocName(documentName);
    QPrintDialog dialog(&printer, parent);
    // Keeps a typed page range with the program; without this option the dialog would hand the
    // range to CUPS.
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    DropPageSelection(printer);
    return true;
}

bool ListOutput::print(QWidget *parent, const QString &listText)
{
    QPrinter printer(QPrinter::HighResolution);
    QString error;
    if (!AskPrinter(parent, printer, QFileInfo(ProposedListFileName()).completeBaseName(), &error)) {
        if (!error.isEmpty())
            ShowExclamation(parent, QStringLiteral("参数表未能打印：") + error);
        return false;
    }
    const int copies = printer.copyCount();
    if (PrintList(printer, listText, copies, &error))
        return true;
    ShowExclamation(parent, QStringLiteral("参数表未能打印：") + error);
    return false;
}
