#pragma once
#include <QByteArray>
#include <QString>

class QTextDocument;

// A rich-text document as an ODF text package: the mimetype (first and stored), content.xml, the
// pictures and the manifest. Every table row is written with exactly the table's number of cells,
// whatever number of paragraphs a cell holds (a spanning cell followed by its covered cells), the
// columns with lengths for a text `textWidthMm` wide, and every size and weight for Western, Asian
// and complex text alike. The page style and meta data are StyledOdtPackage's. Empty, with the
// reason in `error`, on failure.
QByteArray DocumentOdtPackage(const QTextDocument &document, double textWidthMm, QString *error);
