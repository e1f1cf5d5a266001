#pragma once
#include <QByteArray>
#include <QString>

struct DesignRecord;
struct PulleyDrawingInputs;
class QPagedPaintDevice;
class QTextDocument;
class QWidget;

// The names the save dialogs propose until a file has been chosen.
QString ProposedReportPdfName();  // "普通V带传动设计计算说明书.pdf"
QString ProposedReportOdtName();  // "普通V带传动设计计算说明书.odt"

// Lays the document out on the pages of `device` and paints them `copies` times, each page with
// its number below the text. False, with the reason, when the device cannot start or take a new page.
bool PaintReportPages(QPagedPaintDevice &device, const QTextDocument &document, QString *error, int copies = 1);

// The report as the bytes of an A4 PDF file with the Song face embedded, or of an ODF text
// document; empty on failure.
QByteArray ReportPdf(const QTextDocument &document, QString *error);
QByteArray ReportOdt(const QTextDocument &document, QString *error);

// The export, print and copy commands of the report window. One object lives for the whole
// run, so each save dialog proposes the last file chosen for its format.
class ReportOutput
{
public:
    // True when the report was written or printed; Cancel and failures return false (a failure
    // has shown its message, Cancel stays silent). The previous file survives a failed export.
    bool exportPdf(QWidget *parent, const QTextDocument &document);
    bool exportOdt(QWidget *parent, const QTextDocument &document);
    bool print(QWidget *parent, const QTextDocument &document);
    // The pages as PaintReportPages lays them out, in a print preview dialog.
    static void preview(QWidget *parent, const QTextDocument &document);
    // Rich text and plain text together on the clipboard.
    static void copy(const QString &html, const QString &plainText);

    // The working drawing of pulley 1 or 2, in the format of the filter or suffix chosen (DXF, PDF
    // or SVG); a design that gives no drawing is told before the dialog opens.
    bool exportDrawing(QWidget *parent, const DesignRecord &record, int pulley, const PulleyDrawingInputs &inputs);

    QString pdfFileName() const { return m_pdfName; }
    QString odtFileName() const { return m_odtName; }

private:
    bool exportFile(QWidget *parent, const QTextDocument &document, bool pdf);

    QString m_pdfName;
    QString m_odtName;
    QString m_drawingNames[2];  // one per pulley
};
