#include "output/print_job.h"

#include <QFile>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrintEngine>
#include <QPrinter>
#include <QPrinterInfo>

#include "output/print_system.h"
#include "shell/messages.h"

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

QString FinishedJobFailure(const QPrinter &printer)
{
    if (printer.printerState() == QPrinter::Error)
        return QStringLiteral("打印机报告了错误");
    if (const QString refused = RefusedJobReason(printer); !refused.isEmpty())
        return QStringLiteral("打印系统未接受打印作业（%1）").arg(refused);
    return QString();
}

bool PrintWithDialog(QWidget *parent, const QString &documentName, const QString &failure,
                     const std::function<bool(QPrinter &printer, int copies, QString *error)> &print)
{
    QPrinter printer(QPrinter::HighResolution);
    QString error;
    if (!AskPrinter(parent, printer, documentName, &error)) {
        if (!error.isEmpty())
            ShowExclamation(parent, failure + error);
        return false;
    }
    if (print(printer, printer.copyCount(), &error))
        return true;
    ShowExclamation(parent, failure + error);
    return false;
}
