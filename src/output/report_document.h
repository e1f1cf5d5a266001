#pragma once
#include <QByteArray>
#include <QString>
#include <memory>

#include "core/design_report.h"

class QPixmap;
class QTextDocument;

// The report as HTML in the Song face, with sub- and superscripts.
QString ReportHtml(const DesignReport &report);
// A document of ReportHtml, in the Song face, for the window, the exports and printing. Its
// sketches are resources of the document, not data inside its HTML.
std::unique_ptr<QTextDocument> ReportDocument(const DesignReport &report);
// The same into an existing document, replacing all it held: a window keeps one document.
void FillReportDocument(QTextDocument &document, const DesignReport &report);

// The PNG file of a sketch of the last reports, as the copied rich text embeds it, made once
// when it was drawn; empty for any other picture.
QByteArray KeptSketchPng(const QPixmap &picture);
