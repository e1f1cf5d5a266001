#pragma once
#include <QFileDialog>
#include <QString>
#include <QStringList>
#include <functional>

class QDialogButtonBox;
class QLineEdit;

class QAbstractButton;
class QLineEdit;
class QWidget;

// Answers to the real save and print dialogs of the parameter list, for ModalAnswerer::then, and
// lists to send through them.

// A list of many value lines, long enough to fill pages.
QString LongList(int valueLines);
// A list's lines without their CR LF.
QStringList ListLines(const QString &text);
// The finished design's parameter list of the fixtures, and its bytes as the program saves it.
QString FixtureList();
QByteArray FixtureSaved();

// What the save dialog offered when it appeared.
struct SaveDialogView
{
    bool seen = false;
    bool nonNative = false;
    bool confirmsReplace = false;
    QFileDialog::AcceptMode acceptMode = QFileDialog::AcceptOpen;
    QStringList nameFilters;
    QString selectedNameFilter;
    QString defaultSuffix;
    QString typedName;
    QString proposedPath;
    QString folder;
};

enum class DialogAnswer { Accept, Cancel };

// The parts of the real save dialog that a designer uses. A modal widget that is no such dialog
// is closed, and the parts are null.
struct SaveDialogParts
{
    QFileDialog *dialog = nullptr;
    QLineEdit *edit = nullptr;            // the name box
    QDialogButtonBox *buttons = nullptr;  // Save and Cancel
    explicit operator bool() const { return dialog && edit && buttons; }
};
SaveDialogParts SaveDialogPartsOf(QWidget *widget);
// The name box of Qt's own file dialog; null for any other widget.
QLineEdit *SaveDialogNameBox(QWidget *widget);

// Types as the designer would, into the focused name box of the active dialog: the dialog drops
// the list selection its completion made along the way only while the name box has the focus.
void TypeInto(QWidget *dialog, QLineEdit *edit, const QString &text);

// Pressed once the answer has returned: the answerer's timer does not fire again while its own
// callback runs, so a question the press raises could not be answered from inside it.
void PressLater(QAbstractButton *button);

// Reads the real save dialog, optionally types a path into its name box, and presses Save or Cancel.
std::function<void(QWidget *)> AnswerSaveDialog(SaveDialogView *view, const QString &path = QString(),
                                                DialogAnswer answer = DialogAnswer::Accept);

// The choices a designer makes in the print dialog.
struct PrintChoice
{
    QString printer;     // a queue name; empty for the dialog's PDF file entry
    QString outputFile;  // for the PDF file entry
    int copies = 1;
    int fromPage = 0;  // a typed page range; 0 for all pages
    int toPage = 0;
    int pageSet = 0;  // the dialog's page set: 0 all, 1 odd, 2 even pages
    DialogAnswer answer = DialogAnswer::Accept;
};

// Makes the choices in the real print dialog and presses Print or Cancel; `seen` is set once the
// dialog was there.
std::function<void(QWidget *)> AnswerPrintDialog(const PrintChoice &choice, bool *seen);
