#pragma once
#include <QString>
#include <memory>

#include "core/design_report.h"

class QTextDocument;

// The report as HTML in the Song face, with sub- and superscripts.
QString ReportHtml(const DesignReport &report);
// A document of ReportHtml, in the Song face, for the window, the exports and printing. Its
// sketches are resources of the document, not data inside its HTML.
std::unique_ptr<QTextDocument> ReportDocument(const DesignReport &report);
// The same into an existing document, replacing all it held: a window keeps one document.
void FillReportDocument(QTextDocument &document, const DesignReport &report);

// A copy of the document whose pictures are PNG files, byte for byte those Qt's ODT writer would
// make of them, which it then takes in unchanged: a picture is encoded once, not in every export.
std::unique_ptr<QTextDocument> WithPictureFiles(const QTextDocument &document);
