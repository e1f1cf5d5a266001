#pragma once
#include <QString>

class QTextCursor;

// The plain text of the selected part of a report's document, as a copy puts it on the
// clipboard: a paragraph a line; a table row a line, its cells parted by a tab
// ("description<TAB>result"), a cell's further paragraphs or lines on the lines below in the
// same column; superscript digits and signs as superscript characters (the square as "²"),
// subscripts on the line; no-break spaces as spaces, pictures left out. Lines end in LF.
QString SelectionPlainText(const QTextCursor &selection);
