#include "output/report_output.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTextDocument>
#include <memory>

#include "core/design_report.h"
#include "output/odt_content.h"
#include "output/odt_package.h"
#include "output/output_file.h"
#include "output/print_job.h"
#include "output/report_pages.h"
#include "shell/fonts.h"
#include "shell/messages.h"

QString ProposedReportPdfName() { return QStringLiteral("普通V带传动设计计算说明书.pdf"); }
QString ProposedReportOdtName() { return QStringLiteral("普通V带传动设计计算说明书.odt"); }

bool PaintReportPages(QPagedPaintDevice &device, const QTextDocument &document, QString *error, int copies)
{
    QPainter painter;
    if (!painter.begin(&device)) {
        if (error)
            *error = QStringLiteral("打印作业未能开始");
        return false;
    }
    // Laid out for the device itself, so the points of the fonts are the device's points, in one
    // column as long as the report; the pages are cut from it.
    const std::unique_ptr<QTextDocument> pages(document.clone());
    PrepareForPages(*pages);
    // A null page size keeps the new layout from laying the whole document out for the screen
    // before it knows the device: the pages are laid out once, below.
    pages->setPageSize(QSizeF(0, 0));
    pages->documentLayout()->setPaintDevice(&device);
    QFont footFont;
    footFont.setFamilies(ReportFamilies());
    footFont.setPointSizeF(9);
    const QFontMetricsF foot(footFont, &device);
    // A band above the text for the page header (the title over a rule) and one below for the number.
    const double band = 2 * foot.lineSpacing();
    const QSizeF body(device.width(), device.height() - 2 * band);
    const QString heading = document.metaInformation(QTextDocument::DocumentTitle);
    pages->setTextWidth(body.width());
    const QList<ReportPage> cut = CutReportPages(*pages, body.height(), foot.lineSpacing() / 2);
    const int count = int(cut.size());
    for (int sheet = 0; sheet < count * copies; ++sheet) {
        const int page = sheet % count;
        if (sheet > 0 && !device.newPage()) {
            painter.end();
            if (error)
                *error = QStringLiteral("打印机报告了错误，打印作业已取消");
            return false;
        }
        painter.setFont(footFont);
        painter.drawText(QRectF(0, 0, body.width(), band - foot.descent()), Qt::AlignHCenter | Qt::AlignBottom, heading);
        painter.drawLine(QPointF(0, band), QPointF(body.width(), band));
        painter.save();
        painter.translate(0, band);
        PaintReportPage(painter, *pages, cut[page], body.width());
        painter.restore();
        painter.setFont(footFont);
        painter.drawText(QRectF(0, band + body.height(), body.width(), band), Qt::AlignCenter,
                         QStringLiteral("第%1页，共%2页").arg(page + 1).arg(count));
    }
    if (!painter.end()) {
        if (error)
            *error = QStringLiteral("打印机报告了错误");
        return false;
    }
    return true;
}

QByteArray ReportPdf(const QTextDocument &document, QString *error)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(20, 18, 20, 15), QPageLayout::Millimeter);
        // Set before painting, because the layout takes its measures from the device: at 600 dpi
        // the 9 pt footer font is 75 units high.
        writer.setResolution(600);
        writer.setTitle(document.metaInformation(QTextDocument::DocumentTitle));
        writer.setCreator(QStringLiteral("vbelt"));
        if (!PaintReportPages(writer, document, error))
            return {};
    }
    return buffer.data();
}

QByteArray ReportOdt(const QTextDocument &document, QString *error)
{
    // Qt's own ODF writer makes a table cell of every paragraph, so a row holding a look-up or a
    // notice got more cells than the table has columns; the text is A4 less the PDF's margins.
    const QByteArray package = DocumentOdtPackage(document, 210 - 20 - 20, error);
    if (package.isEmpty())
        return {};
    return StyledOdtPackage(package, document.metaInformation(QTextDocument::DocumentTitle), LatinFamily(), SongFamily(),
                            error);
}

bool ReportOutput::exportFile(QWidget *parent, const QTextDocument &document, bool pdf)
{
    // A reference, so the assignment below updates the member of the chosen format.
    QString &remembered = pdf ? m_pdfName : m_odtName;
    const QString filter = pdf ? QStringLiteral("PDF Files(*.pdf)") : QStringLiteral("ODF Text Documents(*.odt)");
    const std::optional<QString> path = AskOutputPath(
        parent, {QStringLiteral("All Files (*.*)"), filter}, filter, pdf ? QStringLiteral("pdf") : QStringLiteral("odt"),
        SaveDialogStart(remembered, pdf ? ProposedReportPdfName() : ProposedReportOdtName()));
    if (!path)
        return false;

    // Stored before the export is attempted, so after a failure the next dialog still starts from
    // this choice.
    remembered = *path;
    QString reason;
    const QByteArray bytes = pdf ? ReportPdf(document, &reason) : ReportOdt(document, &reason);
    // Empty bytes mean that generation failed: the write is skipped, the existing file stays
    // untouched, and `reason` holds the generator's message.
    if (!bytes.isEmpty() && WriteOutputFile(*path, bytes, &reason))
        return true;
    ShowFileFailure(parent, QStringLiteral("说明书未能保存："), *path, reason);
    return false;
}

bool ReportOutput::exportPdf(QWidget *parent, const QTextDocument &document) { return exportFile(parent, document, true); }

bool ReportOutput::exportOdt(QWidget *parent, const QTextDocument &document) { return exportFile(parent, document, false); }

bool ReportOutput::print(QWidget *parent, const QTextDocument &document)
{
    const auto paint = [&document](QPrinter &printer, int copies, QString *error) {
        // As with the list, the copies are passes of the report in this job, not the driver's.
        printer.setCopyCount(1);
        if (!PaintReportPages(printer, document, error, copies)) {
            // Matched by text against the message PaintReportPages sets when the painter cannot
            // begin; the two literals must stay identical, or the more specific reason is lost.
            if (*error == QStringLiteral("打印作业未能开始"))
                *error = StartFailureReason(printer);
            return false;
        }
        *error = FinishedJobFailure(printer);
        return error->isEmpty();
    };
    return PrintWithDialog(parent, QFileInfo(ProposedReportPdfName()).completeBaseName(), QStringLiteral("说明书未能打印："),
                           paint);
}

void ReportOutput::preview(QWidget *parent, const QTextDocument &document)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageMargins(QMarginsF(20, 18, 20, 15), QPageLayout::Millimeter);
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("ReportPreview"));
    dialog.setWindowTitle(QStringLiteral("打印预览 - ") + ReportTitle());
    // The dialog may ask for the pages repeatedly, for instance after a change of page setup, and
    // each request paginates afresh. Capturing `document` by reference holds because exec blocks
    // until the dialog closes.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&document](QPrinter *pages) { PaintReportPages(*pages, document, nullptr); });
    dialog.exec();
}

void ReportOutput::copy(const QString &html, const QString &plainText)
{
    auto *data = new QMimeData;
    data->setHtml(html);
    data->setText(plainText);
    // The clipboard takes ownership of `data`, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(data);
}
