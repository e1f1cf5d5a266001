#pragma once
#include <QByteArray>
#include <QFileDialog>
#include <QString>
#include <QStringList>
#include <optional>

class QFileSystemModel;
class QLineEdit;

// Writes a file so that an existing one is replaced only once the new content is complete; a
// device is written in place, a pipe, a socket or a read-only file refused. On failure `reason`
// says why.
bool WriteOutputFile(const QString &path, const QByteArray &bytes, QString *reason);

// The user's documents folder: the XDG documents folder on Linux, Documents on Windows; the home
// folder where that does not exist.
QString DocumentsFolder();

// Where a save dialog starts: at the path used last; else at the proposed name in the user's
// documents folder.
QString SaveDialogStart(const QString &remembered, const QString &proposedName);

// The file the system's save dialog chose, with the default suffix spelled as asked where the
// dialog added the filter's spelling to a new file's name.
QString WithDefaultSuffix(const QString &chosen, const QString &defaultSuffix);

// Asks for the file of an output in its save dialog, which opens at `start` with `selectedFilter`
// of `filters` chosen and adds `defaultSuffix` to a name without one. Nothing on Cancel.
std::optional<QString> AskOutputPath(QWidget *parent, const QStringList &filters, const QString &selectedFilter,
                                     const QString &defaultSuffix, const QString &start);

// Whether the file dialogs are the system's: on Windows, unless the application asks for Qt's own
// (Qt::AA_DontUseNativeDialogs); elsewhere Qt's own, the same on every desktop.
bool UsesSystemFileDialog();

// The save dialog of the program's outputs, treating a name with a wildcard as the system's
// dialog does: as a filter for the view, never as the name of a file; and choosing a filter
// whose extension is a wildcard keeps the name's own.
class OutputSaveDialog : public QFileDialog
{
public:
    explicit OutputSaveDialog(QWidget *parent);
    void accept() override;

private:
    // The dialog has put the filter's extension, here a wildcard, in place of the name's own.
    void keepExtension();

    QLineEdit *m_name = nullptr;
    QFileSystemModel *m_model = nullptr;
    QString m_plainName;
};
