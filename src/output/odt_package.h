#pragma once
#include <QByteArray>
#include <QString>

// An ODF text package as DocumentOdtPackage (or Qt's writer) writes it, given what it leaves out: the
// page style (A4 with the PDF's margins, a header with the title over a rule, a footer with the
// page numbers), the Latin face for Western and the Song face for Chinese text, and meta.xml with the title. Every entry of
// the package is kept, in its order, the mimetype first and stored. Empty, with the reason in `error`, when the bytes are
// not such a package.
QByteArray StyledOdtPackage(const QByteArray &odt, const QString &title, const QString &latinFamily,
                            const QString &songFamily, QString *error);
