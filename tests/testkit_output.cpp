#include "testkit_output.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include "testkit.h"

QString LongList(int valueLines)
{
    QString text = QStringLiteral("≡≡≡≡≡参数列表≡≡≡≡≡\r\n");
    for (int i = 1; i <= valueLines; ++i)
        text += QStringLiteral("·第%1行数值=%2mm\r\n").arg(i).arg(i * 10);
    return text;
}

QStringList ListLines(const QString &text)
{
    QStringList lines = text.split(QStringLiteral("\r\n"));
    lines.removeLast();
    return lines;
}

void TypeInto(QWidget *dialog, QLineEdit *edit, const QString &text)
{
    dialog->activateWindow();
    // The offscreen platform does not hand the activation on to the application: the name box
    // has no focus, and the dialog fills it with the files its completion selects along the way.
    QApplication::setActiveWindow(dialog);
    if (!QTest::qWaitForWindowActive(dialog, 5000))
        qWarning("the dialog did not become active");
    EnterText(edit, text);
    // A path's completion list, shown once the folder has been read (late under load), would
    // take the Return meant for the dialog.
    if (QCompleter *completer = edit->completer(); completer && completer->popup())
        completer->popup()->hide();
}

void PressLater(QAbstractButton *button)
{
    QMetaObject::invokeMethod(button, &QAbstractButton::click, Qt::QueuedConnection);
}

QLineEdit *SaveDialogNameBox(QWidget *widget)
{
    auto *dialog = qobject_cast<QFileDialog *>(widget);
    return dialog ? dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")) : nullptr;
}

QString FixtureList() { return QString::fromUtf8(ReadBytes(QStringLiteral(VBELT_TEST_DATA "/parameter_list.txt"))); }

QByteArray FixtureSaved() { return ReadBytes(QStringLiteral(VBELT_TEST_DATA "/parameter_list_saved.Txt")); }

SaveDialogParts SaveDialogPartsOf(QWidget *widget)
{
    SaveDialogParts parts;
    parts.dialog = qobject_cast<QFileDialog *>(widget);
    if (parts.dialog) {
        parts.edit = SaveDialogNameBox(parts.dialog);
        parts.buttons = parts.dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
    }
    if (!parts) {
        widget->close();
        return {};
    }
    return parts;
}

std::function<void(QWidget *)> AnswerSaveDialog(SaveDialogView *view, const QString &path, DialogAnswer answer)
{
    return [=](QWidget *widget) {
        const SaveDialogParts parts = SaveDialogPartsOf(widget);
        if (!parts)
            return;
        QFileDialog *dialog = parts.dialog;
        QLineEdit *edit = parts.edit;
        QDialogButtonBox *buttons = parts.buttons;
        if (view && !view->seen) {
            view->seen = true;
            view->nonNative = dialog->testOption(QFileDialog::DontUseNativeDialog);
            view->confirmsReplace = !dialog->testOption(QFileDialog::DontConfirmOverwrite);
            view->acceptMode = dialog->acceptMode();
            view->nameFilters = dialog->nameFilters();
            view->selectedNameFilter = dialog->selectedNameFilter();
            view->defaultSuffix = dialog->defaultSuffix();
            view->typedName = edit->text();
            view->proposedPath = dialog->selectedFiles().value(0);
            view->folder = dialog->directory().absolutePath();
        }
        if (answer == DialogAnswer::Cancel) {
            PressLater(buttons->button(QDialogButtonBox::Cancel));
            return;
        }
        if (!path.isNull())
            TypeInto(dialog, edit, path);
        PressLater(buttons->button(QDialogButtonBox::Save));
    };
}

std::function<void(QWidget *)> AnswerPrintDialog(const PrintChoice &choice, bool *seen)
{
    return [=](QWidget *widget) {
        auto *dialog = qobject_cast<QPrintDialog *>(widget);
        auto *printers = dialog ? dialog->findChild<QComboBox *>(QStringLiteral("printers")) : nullptr;
        auto *copies = dialog ? dialog->findChild<QSpinBox *>(QStringLiteral("copies")) : nullptr;
        auto *buttons = dialog ? dialog->findChild<QDialogButtonBox *>() : nullptr;
        if (!printers || !copies || !buttons) {
            widget->close();
            return;
        }
        *seen = true;
        if (choice.answer == DialogAnswer::Cancel) {
            PressLater(buttons->button(QDialogButtonBox::Cancel));
            return;
        }
        const QString entry = choice.printer.isEmpty() ? QCoreApplication::translate("QPrintDialog", "Print to File (PDF)")
                                                       : choice.printer;
        printers->setCurrentIndex(printers->findText(entry));
        if (choice.printer.isEmpty())
            dialog->findChild<QLineEdit *>(QStringLiteral("filename"))->setText(choice.outputFile);
        copies->setValue(choice.copies);
        if (choice.fromPage > 0) {
            dialog->findChild<QRadioButton *>(QStringLiteral("printRange"))->setChecked(true);
            dialog->findChild<QSpinBox *>(QStringLiteral("from"))->setValue(choice.fromPage);
            dialog->findChild<QSpinBox *>(QStringLiteral("to"))->setValue(choice.toPage);
        }
        if (choice.pageSet > 0)
            dialog->findChild<QComboBox *>(QStringLiteral("pageSetCombo"))->setCurrentIndex(choice.pageSet);
        PressLater(buttons->button(QDialogButtonBox::Ok));
    };
}
