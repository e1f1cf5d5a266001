#include "random_use/answerer.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#ifdef Q_OS_LINUX
#include <sys/stat.h>
#include <sys/sysmacros.h>
#endif

#include "testkit_output.h"

namespace random_use {

QString NameOf(const QObject *object)
{
    if (!object)
        return QStringLiteral("(none)");
    const QWidget *widget = qobject_cast<const QWidget *>(object);
    const QString window = widget && widget->window() != widget ? widget->window()->objectName() + u'.' : QString();
    return window
           + (object->objectName().isEmpty() ? QString::fromLatin1(object->metaObject()->className())
                                             : object->objectName());
}

void PressKey(QWidget *widget, Qt::Key key, const QString &text, Qt::KeyboardModifiers modifiers)
{
    QPointer<QWidget> guard(widget);
    QTest::sendKeyEvent(QTest::Press, widget, key, text, modifiers);
    if (guard)
        QTest::sendKeyEvent(QTest::Release, widget, key, text, modifiers);
}

void Activate(QWidget *window)
{
    if (QApplication::activeWindow() == window)
        return;
    window->raise();
    window->activateWindow();
    QApplication::setActiveWindow(window);
}

Answerer::Answerer(Dice &dice, const QString &folder, std::function<void(const QString &)> fail)
    : m_dice(dice), m_folder(folder), m_fail(std::move(fail))
{
    m_timer.setInterval(0);
    connect(&m_timer, &QTimer::timeout, this, [this] { poll(); });
    m_timer.start();
    WriteFile(existingFile(), QByteArrayLiteral("old list\r\n"));
    m_files.insert(existingFile(), QByteArrayLiteral("old list\r\n"));
    // A full device of the test's own, so a writer that wrongly replaced it would lose nothing.
    m_device = QDir(folder).filePath(QStringLiteral("full"));
#ifdef Q_OS_LINUX
    if (::mknod(QFile::encodeName(m_device).constData(), S_IFCHR | 0600, makedev(1, 7)) != 0)
        m_device.clear();
#else
    m_device.clear();  // no device nodes to make elsewhere
#endif
}

const SeenDialog *Answerer::find(int from, const QString &prefix, const QString &kind) const
{
    for (int i = count() - 1; i >= from && i >= 0; --i)
        if (m_seen.at(i).kind == kind && m_seen.at(i).text.startsWith(prefix))
            return &m_seen.at(i);
    return nullptr;
}

void Answerer::WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

void Answerer::later(QWidget *widget, std::function<void()> action)
{
    m_pending = widget;
    ++answered;
    QMetaObject::invokeMethod(
        this,
        [this, guard = QPointer<QWidget>(widget), action] {
            m_pending = nullptr;
            if (guard)
                action();
        },
        Qt::QueuedConnection);
}

int Answerer::record(QWidget *widget, SeenDialog seen)
{
    const QVariant known = widget->property("vbeltSeen");
    if (known.isValid())
        return known.toInt();
    if (qEnvironmentVariableIsSet("VBELT_TRACE"))
        qInfo("dialog %s: %s", qPrintable(seen.kind), qPrintable(seen.text.left(40)));
    m_seen.append(seen);
    const int index = int(m_seen.size()) - 1;
    widget->setProperty("vbeltSeen", index);
    if (auto *box = qobject_cast<QMessageBox *>(widget)) {
        connect(box, &QMessageBox::buttonClicked, this, [this, index, box](QAbstractButton *b) {
            switch (box->standardButton(b)) {
            case QMessageBox::Yes: m_seen[index].answer = QStringLiteral("Yes"); break;
            case QMessageBox::No: m_seen[index].answer = QStringLiteral("No"); break;
            case QMessageBox::Ok: m_seen[index].answer = QStringLiteral("OK"); break;
            default: m_seen[index].answer = b->text();
            }
        });
    } else if (auto *dialog = qobject_cast<QDialog *>(widget)) {
        connect(dialog, &QDialog::finished, this, [this, index, dialog](int result) {
            QString value;
            if (auto *input = qobject_cast<QInputDialog *>(dialog))
                value = input->textValue();
            else if (auto *files = qobject_cast<QFileDialog *>(dialog))
                value = files->selectedFiles().value(0);
            m_seen[index].answer = result == QDialog::Accepted ? QStringLiteral("accepted ") + value
                                                               : QStringLiteral("rejected");
        });
    }
    return index;
}

void Answerer::poll()
{
    if (QWidget *popup = QApplication::activePopupWidget()) {
        if (m_pending == popup || m_comboPopup)
            return;
        if (auto *menu = qobject_cast<QMenu *>(popup))
            answerMenu(menu);
        else
            later(popup, [popup] { PressKey(popup, Qt::Key_Escape, QStringLiteral("\x1b")); });
        return;
    }
    QWidget *w = QApplication::activeModalWidget();
    if (!w || !w->isVisible() || m_pending == w)
        return;
    const int attempts = w->property("vbeltAttempts").toInt() + 1;
    w->setProperty("vbeltAttempts", attempts);
    if (attempts > 40) {
        m_fail(QStringLiteral("a %1 stays open after %2 answers").arg(NameOf(w)).arg(attempts - 1));
        later(w, [w] {
            if (auto *dialog = qobject_cast<QDialog *>(w))
                dialog->reject();
            else
                w->close();
        });
        return;
    }
    if (auto *box = qobject_cast<QMessageBox *>(w))
        answerMessage(box);
    else if (auto *input = qobject_cast<QInputDialog *>(w))
        answerInput(input, attempts == 1);
    else if (auto *files = qobject_cast<QFileDialog *>(w))
        answerSave(files);
    else if (auto *print = qobject_cast<QPrintDialog *>(w))
        answerPrint(print);
    else if (auto *preview = qobject_cast<QPrintPreviewDialog *>(w))
        later(preview, [preview] { preview->reject(); });
    else {
        m_fail(QStringLiteral("an unexpected modal %1").arg(NameOf(w)));
        later(w, [w] { w->close(); });
    }
}

void Answerer::answerMessage(QMessageBox *box)
{
    record(box, {QStringLiteral("QMessageBox"), box->text(), box->icon(), {}});
    if (m_cooperative && m_dice.chance(0.85)) {
        QPointer<QAbstractButton> yes = box->button(QMessageBox::Yes) ? box->button(QMessageBox::Yes)
                                                                      : box->button(QMessageBox::Ok);
        if (yes) {
            later(box, [yes] {
                if (yes)
                    yes->click();
            });
            return;
        }
    }
    if (m_dice.chance(0.15)) {
        later(box, [box] { PressKey(box, Qt::Key_Escape, QStringLiteral("\x1b")); });
        return;
    }
    const QList<QAbstractButton *> buttons = box->buttons();
    if (buttons.isEmpty())
        return;
    QPointer<QAbstractButton> button = m_dice.among(buttons);
    later(box, [button] {
        if (button)
            button->click();
    });
}

void Answerer::answerInput(QInputDialog *input, bool first)
{
    record(input, {QStringLiteral("QInputDialog"), input->labelText(), QMessageBox::NoIcon, {}});
    auto *edit = input->findChild<QLineEdit *>();
    auto *buttons = input->findChild<QDialogButtonBox *>();
    if (!edit || !buttons)
        return;
    static const QStringList answers = {QString(),
                                        QStringLiteral("280"),
                                        QStringLiteral("355"),
                                        QStringLiteral("-5"),
                                        QStringLiteral("0"),
                                        QStringLiteral("1e38"),
                                        QStringLiteral("3e38"),
                                        QStringLiteral("3.4e38"),
                                        QStringLiteral("1e39"),
                                        QStringLiteral("1e-50"),
                                        QStringLiteral("nan"),
                                        QStringLiteral("inf"),
                                        QStringLiteral("-inf"),
                                        QStringLiteral(" 12 "),
                                        QStringLiteral("abc"),
                                        QStringLiteral("1,5"),
                                        QStringLiteral("12abc"),
                                        QStringLiteral("0x10"),
                                        QStringLiteral("+7"),
                                        QStringLiteral(".5"),
                                        QStringLiteral("5."),
                                        QStringLiteral("1E+5"),
                                        QStringLiteral("99999999999"),
                                        QStringLiteral("１２"),
                                        QStringLiteral("400"),
                                        QStringLiteral("250"),
                                        QStringLiteral("90")};
    if (first && m_dice.chance(m_cooperative ? 0.1 : 0.4))
        edit->setText(m_dice.among(answers));
    const bool accept = m_dice.chance(m_cooperative ? 0.95 : 0.8);
    const bool keys = m_dice.chance(0.3);
    later(input, [edit, buttons, accept, keys] {
        if (keys)
            PressKey(edit, accept ? Qt::Key_Return : Qt::Key_Escape, accept ? QStringLiteral("\r") : QStringLiteral("\x1b"));
        else
            buttons->button(accept ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
    });
}

void Answerer::answerSave(QFileDialog *dialog)
{
    record(dialog, {QStringLiteral("QFileDialog"), dialog->windowTitle(), QMessageBox::NoIcon, {}});
    QLineEdit *edit = SaveDialogNameBox(dialog);
    auto *buttons = dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
    if (!edit || !buttons)
        return;
    const QDir folder(m_folder);
    QString path;
    switch (m_dice.weighted({25, 30, 15, 10, 8, 5})) {
    case 0: break;
    case 1:
        path = folder.filePath(QStringLiteral("list%1").arg(m_dice.below(4))
                               + (m_dice.chance(0.5) ? QStringLiteral(".Txt") : QString()));
        break;
    case 2: path = existingFile(); break;
    case 3: path = folder.filePath(QStringLiteral("absent/list.Txt")); break;
    case 4: path = m_device.isEmpty() ? existingFile() : m_device; break;
    case 5: path = m_folder; break;
    }
    later(dialog, [edit, buttons, path] {
        if (path.isEmpty()) {
            buttons->button(QDialogButtonBox::Cancel)->click();
            return;
        }
        // With the focus in the name box, as a user types there, the dialog drops the file it proposed.
        edit->setFocus(Qt::OtherFocusReason);
        edit->setText(path);
        if (QPushButton *save = buttons->button(QDialogButtonBox::Save); save && save->isEnabled())
            save->click();
    });
}

void Answerer::answerPrint(QPrintDialog *dialog)
{
    record(dialog, {QStringLiteral("QPrintDialog"), dialog->windowTitle(), QMessageBox::NoIcon, {}});
    auto *printers = dialog->findChild<QComboBox *>(QStringLiteral("printers"));
    auto *file = dialog->findChild<QLineEdit *>(QStringLiteral("filename"));
    auto *copies = dialog->findChild<QSpinBox *>(QStringLiteral("copies"));
    auto *buttons = dialog->findChild<QDialogButtonBox *>();
    if (!printers || !file || !copies || !buttons)
        return;
    const bool cancel = m_dice.chance(0.35);
    const QString path = QDir(m_folder).filePath(m_dice.chance(0.8) ? QStringLiteral("print%1.pdf").arg(m_dice.below(3))
                                                                    : QStringLiteral("absent/print.pdf"));
    const int count = 1 + m_dice.below(3);
    later(dialog, [printers, file, copies, buttons, cancel, path, count] {
        if (cancel) {
            buttons->button(QDialogButtonBox::Cancel)->click();
            return;
        }
        // Only the file printer: the run must not send jobs to a real queue.
        printers->setCurrentIndex(printers->findText(QCoreApplication::translate("QPrintDialog", "Print to File (PDF)")));
        file->setText(path);
        copies->setValue(count);
        buttons->button(QDialogButtonBox::Ok)->click();
    });
}

void Answerer::answerMenu(QMenu *menu)
{
    QList<QAction *> actions;
    for (QAction *action : menu->actions())
        if (action->isEnabled() && action->isVisible() && !action->isSeparator())
            actions.append(action);
    if (actions.isEmpty() || m_dice.chance(0.3)) {
        later(menu, [menu] { PressKey(menu, Qt::Key_Escape, QStringLiteral("\x1b")); });
        return;
    }
    QPointer<QAction> action = m_dice.among(actions);
    later(menu, [menu, action] {
        if (!action)
            return;
        menu->setActiveAction(action);
        PressKey(menu, Qt::Key_Return, QStringLiteral("\r"));
    });
}
}  // namespace random_use
