#pragma once
#include <QList>
#include <QString>
#include <QStringList>

class QPrinter;

// Reads printed PDF files back with poppler's tools (pdftotext, pdfinfo, pdftoppm), so a test can
// tell what a printout holds and where.

// A text line of a PDF with its position, as poppler extracts it (points, origin top left).
struct PdfLine
{
    QString text;
    double xMin = 0;
    double yMin = 0;
};

struct PdfPage
{
    QList<PdfLine> lines;
};

// The full path of a program on PATH, or an empty text; a test skips when a tool it reads with is missing.
QString Tool(const char *name);
// Runs a program to its end; its output, and in `ok` whether it ran and exited with 0.
QByteArray RunTool(const QString &program, const QStringList &arguments, bool *ok);

// The text lines of each page, top to bottom; no pages when the file cannot be read.
QList<PdfPage> ReadPdfText(const QString &pdf);
// The number of pages pdfinfo reports, or -1.
int PdfPageCount(const QString &pdf);
// Which pixel rows of one rendered page hold any ink.
QList<bool> InkRows(const QString &pdf, int page, int dpi);

// Rendering resolution for the pages CUPS-PDF writes, and the line pitch of the 10.5 pt Song
// font there, in pixels.
constexpr int kRenderDpi = 150;
double RenderedPitch();

// A rendered page read as line slots from the top of its first ink to its foot: '#' where a slot
// holds ink, '.' where it is empty.
QString SlotPattern(const QList<bool> &rows);

// A high-resolution printer that writes a PDF file; the caller owns it.
QPrinter *NewPdfPrinter(const QString &file);
