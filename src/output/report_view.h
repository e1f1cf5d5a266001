#pragma once

class QTextDocument;

// Brings the document on show to the content of `fresh`, a document of the same report after an
// edit, by rewriting only the paragraphs whose text differs (a title-block field, a shaft
// diameter's lines), so that its layout redoes those alone instead of the whole report.
// Both must have the same frames, tables and paragraphs in the same places, and the paragraphs
// that differ no pictures; otherwise nothing is changed and the answer is false.
bool PatchShownDocument(QTextDocument &shown, const QTextDocument &fresh);
