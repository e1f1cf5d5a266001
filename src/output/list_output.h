#pragma once
#include <QByteArray>
#include <QString>

class QPrinter;
class QWidget;

// The name the save dialog proposes until a file has been chosen.
QString ProposedListFileName();

// The list in the bytes of a saved file: GBK without a byte-order mark, followed by one more CR LF.
// ok is false when the list holds a character that GBK cannot write.
QByteArray EncodeListFile(const QString &listText, bool *ok = nullptr);

// Writes the file so that an existing one is replaced only once the new content is complete.
bool WriteListFile(const QString &path, const QString &listText, QString *error);

// Prints `copies` passes of the list, each followed by one empty line, in one job.
bool PrintList(QPrinter &printer, const QString &listText, int copies, QString *error);

// The save and print dialogs of the step-5 window; it keeps the last accepted file name.
class ListOutput
{
public:
    // Both return true when the list was saved or printed; Cancel and failures return false
    // (a failure has shown its message, Cancel stays silent).
    bool save(QWidget *parent, const QString &listText);
    bool print(QWidget *parent, const QString &listText);
    QString fileName() const { return m_fileName; }

private:
    QString m_fileName;
};
