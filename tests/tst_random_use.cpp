#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <cfloat>
#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <set>
#ifdef Q_OS_LINUX
#include <sys/stat.h>
#include <sys/sysmacros.h>
#endif

#include "app/wizard.h"
#include "core/design_math.h"
#include "core/number_text.h"
#include "core/parameter_list.h"
#include "interp/form_cha.h"
#include "output/list_output.h"
#include "reference/pictures.h"
#include "shell/list_box.h"
#include "steps/form_a.h"
#include "steps/form_dai_xing.h"
#include "steps/form_f0.h"
#include "steps/form_vdai_main.h"
#include "steps/form_z.h"

// A seeded random user: from a fresh wizard, thousands of actions, each one a user could take at
// that moment on the visible windows, with every modal dialog answered at random; after each
// action the invariants of the whole program are checked. A failure names its seed and action,
// so it can be replayed with VBELT_SEEDS=<seed>.
//
//   VBELT_SEEDS=3 or 1-50   the seeds to run (default 1-5)
//   VBELT_ACTIONS=N         actions per seed (default 2000; 1000 in the sanitizer build)
//   VBELT_SOAK_SECONDS=S    run consecutive seeds, from the first of VBELT_SEEDS, for S seconds
//   VBELT_TRACE=1           print every action

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr int kDefaultActions = 1000;  // the instrumented build runs several times slower
#else
constexpr int kDefaultActions = 2000;
#endif

const QString kInvalid = QStringLiteral("无效的参数！");

class Dice
{
public:
    explicit Dice(quint32 seed) : m_engine(seed) {}
    int below(int n) { return n <= 1 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(m_engine); }
    bool chance(double p) { return std::uniform_real_distribution<double>(0.0, 1.0)(m_engine) < p; }
    template <class T> T among(const QList<T> &items) { return items.at(below(int(items.size()))); }
    int weighted(const QList<int> &weights)
    {
        int total = 0;
        for (int w : weights)
            total += w;
        int r = below(total);
        for (int i = 0; i < weights.size(); ++i) {
            if (r < weights.at(i))
                return i;
            r -= weights.at(i);
        }
        return 0;
    }

private:
    std::mt19937 m_engine;
};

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

void PressKey(QWidget *widget, Qt::Key key, const QString &text, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QPointer<QWidget> guard(widget);
    QTest::sendKeyEvent(QTest::Press, widget, key, text, modifiers);
    if (guard)
        QTest::sendKeyEvent(QTest::Release, widget, key, text, modifiers);
}

// A window that the user brings to the front, as a click on its title bar does.
void Activate(QWidget *window)
{
    if (QApplication::activeWindow() == window)
        return;
    window->raise();
    window->activateWindow();
    QApplication::setActiveWindow(window);
}

// One modal dialog as it was shown and answered.
struct SeenDialog
{
    QString kind;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString answer;  // "Yes", "No", "OK"; "accepted <text>" or "rejected" for the other dialogs
};

// Answers every modal dialog and context menu the moment it is shown, at random, through its
// real buttons; nested dialogs (a replace question over the save dialog, a failure message after
// it) are answered the same way. Answers are queued, since a click may itself open a dialog.
class Answerer : public QObject
{
public:
    Answerer(Dice &dice, const QString &folder, std::function<void(const QString &)> fail)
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

    int count() const { return int(m_seen.size()); }
    const QList<SeenDialog> &seen() const { return m_seen; }
    // The last dialog shown since `from` of this kind whose text starts with `prefix`.
    const SeenDialog *find(int from, const QString &prefix, const QString &kind = QStringLiteral("QMessageBox")) const
    {
        for (int i = count() - 1; i >= from && i >= 0; --i)
            if (m_seen.at(i).kind == kind && m_seen.at(i).text.startsWith(prefix))
                return &m_seen.at(i);
        return nullptr;
    }
    void setComboPopupOpen(bool open) { m_comboPopup = open; }
    // A designer who gets on with the design: mostly Yes, OK and the proposed diameter.
    void setCooperative(bool cooperative) { m_cooperative = cooperative; }
    // The files the saves of the run have written, with their content, to tell whether one was lost.
    QHash<QString, QByteArray> &files() { return m_files; }
    QString existingFile() const { return QDir(m_folder).filePath(QStringLiteral("existing.Txt")); }

    int answered = 0;

private:
    static void WriteFile(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
    }

    void later(QWidget *widget, std::function<void()> action)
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

    int record(QWidget *widget, SeenDialog seen)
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
                m_seen[index].answer =
                    result == QDialog::Accepted ? QStringLiteral("accepted ") + value : QStringLiteral("rejected");
            });
        }
        return index;
    }

    void poll()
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
        else {
            m_fail(QStringLiteral("an unexpected modal %1").arg(NameOf(w)));
            later(w, [w] { w->close(); });
        }
    }

    void answerMessage(QMessageBox *box)
    {
        record(box, {QStringLiteral("QMessageBox"), box->text(), box->icon(), {}});
        if (m_cooperative && m_dice.chance(0.85)) {
            QPointer<QAbstractButton> yes =
                box->button(QMessageBox::Yes) ? box->button(QMessageBox::Yes) : box->button(QMessageBox::Ok);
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

    void answerInput(QInputDialog *input, bool first)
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
                PressKey(edit, accept ? Qt::Key_Return : Qt::Key_Escape,
                         accept ? QStringLiteral("\r") : QStringLiteral("\x1b"));
            else
                buttons->button(accept ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
        });
    }

    void answerSave(QFileDialog *dialog)
    {
        record(dialog, {QStringLiteral("QFileDialog"), dialog->windowTitle(), QMessageBox::NoIcon, {}});
        auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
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

    void answerPrint(QPrintDialog *dialog)
    {
        record(dialog, {QStringLiteral("QPrintDialog"), dialog->windowTitle(), QMessageBox::NoIcon, {}});
        auto *printers = dialog->findChild<QComboBox *>(QStringLiteral("printers"));
        auto *file = dialog->findChild<QLineEdit *>(QStringLiteral("filename"));
        auto *copies = dialog->findChild<QSpinBox *>(QStringLiteral("copies"));
        auto *buttons = dialog->findChild<QDialogButtonBox *>();
        if (!printers || !file || !copies || !buttons)
            return;
        const bool cancel = m_dice.chance(0.35);
        const QString path =
            QDir(m_folder).filePath(m_dice.chance(0.8) ? QStringLiteral("print%1.pdf").arg(m_dice.below(3))
                                                       : QStringLiteral("absent/print.pdf"));
        const int count = 1 + m_dice.below(3);
        later(dialog, [printers, file, copies, buttons, cancel, path, count] {
            if (cancel) {
                buttons->button(QDialogButtonBox::Cancel)->click();
                return;
            }
            // Only the file printer: the run must not send jobs to a real queue.
            printers->setCurrentIndex(
                printers->findText(QCoreApplication::translate("QPrintDialog", "Print to File (PDF)")));
            file->setText(path);
            copies->setValue(count);
            buttons->button(QDialogButtonBox::Ok)->click();
        });
    }

    void answerMenu(QMenu *menu)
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

    Dice &m_dice;
    QString m_folder;
    QString m_device;
    std::function<void(const QString &)> m_fail;
    QTimer m_timer;
    QPointer<QWidget> m_pending;
    bool m_comboPopup = false;
    bool m_cooperative = false;
    QList<SeenDialog> m_seen;
    QHash<QString, QByteArray> m_files;
};

// Calls back when the widget receives the focus by a move within the program, not by a window
// being activated.
class FocusReceived : public QObject
{
public:
    // The handler runs only while `context` exists.
    FocusReceived(QWidget *widget, QObject *context, std::function<void()> handler)
        : QObject(widget), m_context(context), m_handler(std::move(handler))
    {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn) {
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            if (m_context && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason
                && reason != Qt::MenuBarFocusReason)
                m_handler();
        }
        return false;
    }

private:
    QPointer<QObject> m_context;
    std::function<void()> m_handler;
};

// What the state tables say every button and box must be, kept up to date from the same
// events the windows react to (text changes, clicks, focus) and the answers the dialogs got;
// and which step windows must be visible.
class Expected : public QObject
{
public:
    Expected(Wizard &wizard, Answerer &answerer, std::function<void(const QString &)> fail)
        : m_wizard(wizard), m_answerer(answerer), m_fail(std::move(fail))
    {
    }

    std::set<int> visible{1};
    QSet<const QObject *> pasted;  // boxes whose text may have come from the clipboard
    int completed[6] = {};         // completing-button successes per step

    void attachNew()
    {
        if (!m_w1 && m_wizard.loadedStep(1))
            attach1(m_wizard.step1());
        if (!m_w2 && m_wizard.loadedStep(2))
            attach2(m_wizard.step2());
        if (!m_w3 && m_wizard.loadedStep(3))
            attach3(m_wizard.step3());
        if (!m_w4 && m_wizard.loadedStep(4))
            attach4(m_wizard.step4());
        if (!m_w5 && m_wizard.loadedStep(5))
            attach5(m_wizard.step5());
        for (int i = 0; i < 3; ++i) {
            FormCha *dialog = m_wizard.openDialog(i + 1);
            if (dialog && dialog != m_cha[i].w) {
                m_cha[i] = {};
                m_cha[i].w = dialog;
                attachCha(i);
            }
        }
    }

    // The first state that differs from the tables, or an empty text.
    QString mismatch() const
    {
        QStringList out;
        auto expect = [&out](QWidget *w, bool actual, bool wanted, const char *what) {
            if (actual != wanted)
                out << QStringLiteral("%1 %2 %3, the state tables say %4")
                           .arg(NameOf(w), QLatin1String(what), actual ? "yes" : "no", wanted ? "yes" : "no");
        };
        auto enabled = [&expect](QWidget *w, bool wanted) { expect(w, w->isEnabled(), wanted, "enabled"); };
        if (m_w1) {
            enabled(m_w1->TextKA, m_s1.ka);
            enabled(m_w1->cmdPc, m_s1.pc);
            enabled(m_w1->cmdNext, m_s1.next);
            for (QWidget *w : {static_cast<QWidget *>(m_w1->TextP), static_cast<QWidget *>(m_w1->Textn1),
                               static_cast<QWidget *>(m_w1->Textε), static_cast<QWidget *>(m_w1->Textn2),
                               static_cast<QWidget *>(m_w1->cmdEnd)})
                enabled(w, true);
            for (QWidget *option : m_w1->Option1)
                enabled(option, true);
            enabled(m_w1->TextPc, false);
        }
        if (m_w2) {
            enabled(m_w2->cmdDd2, m_s2.dd2);
            enabled(m_w2->cmdV, m_s2.v);
            enabled(m_w2->cmdNext, m_s2.next);
            enabled(m_w2->cmdBack, m_s2.back);
            enabled(m_w2->ComboDaiXing, true);
            enabled(m_w2->cmdEnd, true);
            enabled(m_w2->TextDd2, false);
            enabled(m_w2->TextV, false);
            expect(m_w2->TextDd1, m_w2->TextDd1->isVisibleTo(m_w2), m_w2->ComboDaiXing->currentIndex() != 0, "shown");
        }
        if (m_w3) {
            enabled(m_w3->TextLd, m_s3.ld);
            enabled(m_w3->cmdα1, m_s3.a1);
            enabled(m_w3->cmdNext, m_s3.next);
            enabled(m_w3->cmdBack, m_s3.back);
            enabled(m_w3->Texta0, true);
            enabled(m_w3->cmdEnd, true);
            for (QWidget *w : {m_w3->TextLd1, m_w3->Texta, m_w3->Textα1})
                enabled(w, false);
        }
        if (m_w4) {
            enabled(m_w4->cmdCha1, true);
            enabled(m_w4->cmdCha2, m_s4.cha2);
            enabled(m_w4->cmdCha3, m_s4.cha3);
            enabled(m_w4->cmdZ, m_s4.z);
            enabled(m_w4->cmdNext, m_s4.next);
            enabled(m_w4->cmdBack, m_s4.back);
            enabled(m_w4->cmdEnd, true);
            for (QWidget *w : {m_w4->TextP1, m_w4->TextΔP1, m_w4->TextKα, m_w4->TextKL})
                enabled(w, true);
            enabled(m_w4->TextZ, false);
        }
        if (m_w5) {
            enabled(m_w5->cmdF0, true);
            enabled(m_w5->cmdFQ, m_s5.fq);
            enabled(m_w5->cmdJG, m_s5.jg);
            enabled(m_w5->cmdPrint, m_s5.print);
            enabled(m_w5->cmdSave, m_s5.save);
            enabled(m_w5->cmdBack, m_s5.back);
            enabled(m_w5->cmdEnd, m_s5.end);
            enabled(m_w5->TextF0, false);
            enabled(m_w5->TextFQ, false);
            const auto shown = [this](const QList<QWidget *> &pictures) {
                int n = 0;
                for (QWidget *p : pictures)
                    n += p->isVisibleTo(m_w5) ? 1 : 0;
                return n;
            };
            if (shown({m_w5->PicSX1, m_w5->PicFB1, m_w5->PicLF1}) > 1 || shown({m_w5->PicFB2, m_w5->PicLF2}) > 1)
                out << QStringLiteral("more than one drawing shown for one pulley");
        }
        for (const Cha &c : m_cha) {
            if (!c.w)
                continue;
            enabled(c.w->TextJx, c.x);
            enabled(c.w->cmdJS, c.js);
            enabled(c.w->cmdCle, c.cle);
            enabled(c.w->cmdEnd, true);
            for (QWidget *w : {c.w->TextFx, c.w->TextBx, c.w->TextFy, c.w->TextBy})
                enabled(w, true);
            enabled(c.w->TextJy, false);
            if (!c.w->isVisible())
                out << QStringLiteral("%1 is open but hidden").arg(NameOf(c.w));
        }
        std::set<int> actual;
        for (int k = 1; k <= 5; ++k)
            if (StepWindow *w = m_wizard.loadedStep(k); w && w->isVisible())
                actual.insert(k);
        if (actual != visible) {
            auto list = [](const std::set<int> &s) {
                QStringList steps;
                for (int k : s)
                    steps << QString::number(k);
                return steps.join(u',');
            };
            out << QStringLiteral("visible step windows {%1}, expected {%2}").arg(list(actual), list(visible));
        }
        return out.join(QStringLiteral("; "));
    }

private:
    struct Step1
    {
        bool ka = false, pc = false, next = false;
    };
    struct Step2
    {
        bool dd2 = false, v = false, next = false, back = false;
    };
    struct Step3
    {
        bool ld = false, a1 = false, next = false, back = false;
    };
    struct Step4
    {
        bool cha2 = false, cha3 = false, z = false, next = false, back = false;
    };
    struct Step5
    {
        bool fq = false, jg = false, print = false, save = false, back = false, end = false;
    };
    struct Cha
    {
        QPointer<FormCha> w;
        bool x = false, js = false, cle = false;
    };

    static float Value(const QString &text) { return static_cast<float>(LeadingValue(text)); }

    void move(int from, int to)
    {
        visible.erase(from);
        visible.insert(to);
    }

    // Records the number of dialogs seen when a button goes down, so its click reads the answers
    // given while its handler ran.
    void mark(QAbstractButton *button)
    {
        connect(button, &QAbstractButton::pressed, this, [this, button] { m_marks[button] = m_answerer.count(); });
    }
    int since(QAbstractButton *button) const { return m_marks.value(button, m_answerer.count()); }
    template <class F> void onClick(QAbstractButton *button, F handler)
    {
        mark(button);
        connect(button, &QAbstractButton::clicked, this, [this, button, handler] { handler(since(button)); });
    }
    template <class F> void onText(QLineEdit *box, F handler) { connect(box, &QLineEdit::textChanged, this, handler); }

    void attach1(FormVdaiMain *w)
    {
        m_w1 = w;
        for (QLineEdit *box : {w->TextP, w->Textn1, w->Textn2, w->Textε})
            onText(box, [this] { m_s1.next = false; });
        for (QLineEdit *box : {w->TextP, w->Textn1, w->Textn2})
            onText(box, [this] { m_s1.pc = pcComputable(); });
        onText(w->TextKA, [this] {
            m_s1.pc = pcComputable();
            m_s1.next = false;
        });
        // A refused ε stops whatever the focus move away from it was for.
        for (QRadioButton *option : w->Option1)
            new FocusReceived(option, this, [this] {
                if (epsilonRefused())
                    return;
                m_s1.ka = true;
                m_s1.next = false;
            });
        onClick(w->cmdPc, [this](int) {
            if (epsilonRefused())
                return;
            m_s1.next = true;
            ++completed[1];
        });
        onClick(w->cmdNext, [this](int) {
            if (epsilonRefused())
                return;
            attachNew();
            if (m_wizard.session().record().step1Changed)
                m_s2.v = m_s2.next = false;
            move(1, 2);
        });
    }

    void redo2() { m_s2.dd2 = m_s2.v = m_s2.next = false; }

    bool epsilonRefused() const { return m_wizard.session().record().epsilon > 0.02f; }
    // The Pc button waits for a valid KA and for P, n1 and n2 free of the refused "0".
    bool pcComputable() const
    {
        const QString ka = m_w1->TextKA->text();
        for (QLineEdit *box : {m_w1->TextP, m_w1->Textn1, m_w1->Textn2})
            if (box->text() == QLatin1String("0"))
                return false;
        return !ka.isEmpty() && Value(ka) >= 1.0f && Value(ka) <= 1.8f;
    }

    void attach2(FormDaiXing *w)
    {
        m_w2 = w;
        connect(w->ComboDaiXing, &QComboBox::activated, this, [this] { redo2(); });
        onText(w->TextDd1, [this](const QString &text) {
            m_s2.dd2 = text != QLatin1String("0");
            m_s2.v = m_s2.next = false;
        });
        onClick(w->cmdDd2, [this](int from) {
            if (m_answerer.find(from, QStringLiteral("您选择的小带轮基准直径应大于"))) {
                redo2();
                return;
            }
            const SeenDialog *entry = m_answerer.find(from, QString(), QStringLiteral("QInputDialog"));
            float value = 0;
            if (entry && entry->answer.startsWith(QStringLiteral("accepted "))
                && ParseEnteredNumber(entry->answer.mid(9), &value)) {
                m_s2.v = true;
                m_s2.next = false;
            }
        });
        onClick(w->cmdV, [this](int from) {
            if (m_answerer.find(from, kInvalid))
                return;
            if (const SeenDialog *q = m_answerer.find(from, QStringLiteral("带速V一般为5～25m/s"));
                q && q->answer != "Yes") {
                redo2();
                return;
            }
            m_s2.next = m_s2.back = true;
            ++completed[2];
        });
        onClick(w->cmdNext, [this](int) {
            attachNew();
            if (m_wizard.session().record().step2Changed)
                m_s3.next = false;
            move(2, 3);
            checkA0Hint();
        });
        onClick(w->cmdBack, [this](int) { move(2, 1); });
    }

    void attach3(Forma *w)
    {
        m_w3 = w;
        onText(w->Texta0, [this](const QString &text) {
            if (Value(text) != 0) {
                m_s3.ld = true;
                m_s3.next = false;
            } else {
                m_s3.ld = m_s3.a1 = false;
            }
        });
        onText(w->TextLd, [this](const QString &text) {
            m_s3.a1 = Value(text) != 0;
            m_s3.next = false;
        });
        onClick(w->cmdα1, [this](int from) {
            if (m_answerer.find(from, kInvalid))
                return;
            const SeenDialog *m = m_answerer.find(from, QStringLiteral("小带轮包角α1不宜小于120°"));
            if (m && (m->icon == QMessageBox::Critical || m->answer != "Yes")) {
                move(3, 2);
                redo2();
                return;
            }
            m_s3.next = m_s3.back = true;
            ++completed[3];
        });
        onClick(w->cmdNext, [this](int) {
            attachNew();
            if (m_wizard.session().record().step3Changed)
                m_s4.next = false;
            move(3, 4);
            checkRatioHint();
        });
        onClick(w->cmdBack, [this](int) { move(3, 2); });
    }

    void attach4(FormZ *w)
    {
        m_w4 = w;
        const auto rule = [this](float factor) {
            if (factor == 0)
                m_s4.z = false;
            else if (!m_w4->TextKL->text().isEmpty())
                m_s4.z = true;
        };
        onText(w->TextP1, [this, rule](const QString &text) {
            m_s4.cha2 = true;
            m_s4.next = false;
            rule(Value(text));
        });
        onText(w->TextΔP1, [this, rule](const QString &text) {
            m_s4.cha3 = true;
            m_s4.next = false;
            rule(Value(text));
        });
        onText(w->TextKα, [this, rule](const QString &text) {
            m_s4.next = false;
            rule(Value(text));
        });
        onText(w->TextKL, [this](const QString &text) {
            m_s4.next = false;
            m_s4.z = Value(text) != 0;
        });
        onClick(w->cmdZ, [this](int from) {
            if (m_answerer.find(from, kInvalid))
                return;
            const SeenDialog *q = m_answerer.find(from, QStringLiteral("V带根数Z通常应小于8～10根"));
            if (!q)
                return;
            if (q->answer == "Yes") {
                m_s4.next = m_s4.back = true;
                ++completed[4];
            } else {
                move(4, 2);
            }
        });
        onClick(w->cmdNext, [this](int) {
            attachNew();
            move(4, 5);
            if (m_wizard.session().record().step4Changed)
                m_s5.jg = m_s5.end = m_s5.print = m_s5.save = m_s5.fq = false;
        });
        onClick(w->cmdBack, [this](int) { move(4, 3); });
    }

    void attach5(FormF0 *w)
    {
        m_w5 = w;
        // A refused tension or shaft load opens Back, the way out to correct the earlier data.
        onClick(w->cmdF0, [this](int from) {
            if (!m_answerer.find(from, kInvalid))
                m_s5.fq = true;
            else
                m_s5.back = true;
        });
        onClick(w->cmdFQ, [this](int from) {
            if (!m_answerer.find(from, kInvalid))
                m_s5.jg = true;
            else
                m_s5.back = true;
        });
        onClick(w->cmdJG, [this](int) {
            m_s5.end = m_s5.back = m_s5.print = m_s5.save = true;
            ++completed[5];
        });
        onClick(w->cmdBack, [this](int) { move(5, 4); });
        onClick(w->cmdSave, [this](int from) { checkSave(from); });
    }

    void attachCha(int i)
    {
        FormCha *d = m_cha[i].w;
        connect(d->TextBy, &QLineEdit::textChanged, this, [this, i] { m_cha[i].x = true; });
        connect(d->TextJx, &QLineEdit::textChanged, this, [this, i] { m_cha[i].js = true; });
        onClick(d->cmdJS, [this, i](int from) {
            if (!m_answerer.find(from, QStringLiteral("上限与下限不能相等")) && !m_answerer.find(from, kInvalid))
                m_cha[i].cle = true;
        });
        onClick(d->cmdCle, [this, i](int) { m_cha[i].x = m_cha[i].js = false; });
        onClick(d->cmdEnd, [this, i](int) {
            if (visible.empty() || visible == std::set<int>{4})
                visible.insert(4);
            m_cha[i] = {};
        });
    }

    // The a0 range of step 3 holds 0.7 (dd1 + dd2) and 2 (dd1 + dd2) of the current diameters;
    // a bound that cannot be stored as a real is left out rather than shown wrong.
    void checkA0Hint()
    {
        const QString caption = m_w3->Label1->text();
        static const QRegularExpression form(QStringLiteral("^a0应在\\[([^,]*),([^\\]]*)\\]选取\\(mm\\)$"));
        const QRegularExpressionMatch m = form.match(caption);
        if (!m.hasMatch()) {
            m_fail(QStringLiteral("the a0 range reads «%1»").arg(caption));
            return;
        }
        const DesignRecord &r = m_wizard.session().record();
        const double lower = 0.7 * (double(r.dd1) + double(r.dd2));
        const double upper = 2.0 * (double(r.dd1) + double(r.dd2));
        const auto same = [](const QString &text, double wanted, double tolerance) {
            bool ok = false;
            const double shown = text.toDouble(&ok);
            return ok && std::fabs(shown - wanted) <= tolerance * std::fabs(wanted);
        };
        const bool lowerOk = FitsReal(lower) ? same(m.captured(1), lower, 1e-14) : m.captured(1).isEmpty();
        const bool upperOk = FitsReal(upper) ? same(m.captured(2), upper, 1e-6) : m.captured(2).isEmpty();
        if (!lowerOk || !upperOk)
            m_fail(QStringLiteral("the a0 range reads «%1» for dd1 = %2 and dd2 = %3")
                       .arg(caption)
                       .arg(double(r.dd1), 0, 'g', 9)
                       .arg(double(r.dd2), 0, 'g', 9));
    }

    void checkRatioHint()
    {
        const QString caption = m_w4->Labeli->text();
        const QString head = QStringLiteral("系统提示：传动比i=");
        if (!caption.startsWith(head)) {
            m_fail(QStringLiteral("the ratio hint reads «%1»").arg(caption));
            return;
        }
        const DesignRecord &r = m_wizard.session().record();
        const QString number = caption.mid(head.size());
        const double ratio = r.n2 == 0 ? 0 : double(r.n1) / double(r.n2);
        bool ok = false;
        const double shown = number.toDouble(&ok);
        const bool fits = r.n2 != 0 && FitsReal(ratio);
        if (fits ? !ok || std::fabs(shown - double(float(ratio))) > 0.005 + 1e-6 * std::fabs(ratio) : !number.isEmpty())
            m_fail(
                QStringLiteral("the ratio hint reads «%1» for n1 = %2 and n2 = %3").arg(caption).arg(r.n1).arg(r.n2));
    }

    // Nothing is lost by a save: a written file holds the list exactly, and a failed save leaves
    // the file that was there as it was.
    void checkSave(int from)
    {
        const SeenDialog *dialog = m_answerer.find(from, QString(), QStringLiteral("QFileDialog"));
        if (!dialog || !dialog->answer.startsWith(QStringLiteral("accepted ")))
            return;
        const QString path = dialog->answer.mid(9);
        const bool failed = m_answerer.find(from, QStringLiteral("参数表未能保存："));
        QHash<QString, QByteArray> &files = m_answerer.files();
        const QFileInfo info(path);
        if (info.exists() && !info.isFile())
            return;  // the full device
        QFile file(path);
        const QByteArray now = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        if (!failed) {
            const QByteArray wanted = EncodeListFile(m_w5->Textbiao5->text());
            if (now != wanted)
                m_fail(QStringLiteral("the saved %1 does not hold the list").arg(path));
            files.insert(path, wanted);
        } else if (info.exists() != files.contains(path) || now != files.value(path)) {
            m_fail(QStringLiteral("the failed save changed %1").arg(path));
        }
    }

    Wizard &m_wizard;
    Answerer &m_answerer;
    std::function<void(const QString &)> m_fail;
    QHash<const QAbstractButton *, int> m_marks;
    QPointer<FormVdaiMain> m_w1;
    QPointer<FormDaiXing> m_w2;
    QPointer<Forma> m_w3;
    QPointer<FormZ> m_w4;
    QPointer<FormF0> m_w5;
    Step1 m_s1;
    Step2 m_s2;
    Step3 m_s3;
    Step4 m_s4;
    Step5 m_s5;
    Cha m_cha[3];
};

// Plausible entries per box, so that random use gets past the checks of each step now and then.
QStringList TokensFor(const QString &box)
{
    static const QHash<QString, QStringList> tokens = {
        {QStringLiteral("TextP"), {"7.5", "4", "11", "0.75", "15"}},
        {QStringLiteral("Textn1"), {"1450", "960", "1440", "2900"}},
        {QStringLiteral("Textn2"), {"400", "500", "720", "1450"}},
        {QStringLiteral("Textε"), {"0.01", "0.02", "0", "0.015"}},
        {QStringLiteral("TextKA"), {"1.2", "1", "1.1", "1.5", "1.8"}},
        {QStringLiteral("TextDd1"), {"100", "90", "125", "160", "200", "355", "56", "75", "500", "20"}},
        {QStringLiteral("Texta0"), {"500", "750", "1000", "300", "800"}},
        {QStringLiteral("TextLd"), {"1600", "2000", "1400", "2500", "1250"}},
        {QStringLiteral("TextP1"), {"1.92", "2.5", "1.14", "0.93"}},
        {QStringLiteral("TextΔP1"), {"0.17", "0.3", "0"}},
        {QStringLiteral("TextKα"), {"0.95", "0.98", "1"}},
        {QStringLiteral("TextKL"), {"0.99", "1.03", "1"}}};
    return tokens.value(box, {"100", "90", "1.14", "0.93", "95", "160", "0", "170", "180"});
}

// What a designer would type into the box for the design at hand: a small-pulley diameter not
// below the minimum of the chosen type, a datum length near Ld'.
QString SensibleToken(const QString &box, const DesignRecord &r)
{
    if (box == QLatin1String("TextDd1"))
        return QString::number(qMax<int>(r.ddMin, 20) + (r.ddMin < 100 ? 25 : 50));
    if (box == QLatin1String("TextLd") && r.a0 > 0) {
        const double ld = 2 * double(r.a0) + 1.5708 * (double(r.dd1) + double(r.dd2));
        return QString::number(qBound(1.0, std::round(ld / 100) * 100, 99999.0));
    }
    if (box == QLatin1String("Texta0"))
        return QString::number(qBound(1.0, std::round(double(r.dd1) + double(r.dd2)), 99999999.0));
    return TokensFor(box).first();
}

const QStringList kExtremeTokens = {"999999", "0", "00", "0.", "1.", "99999999", "0.001", "000001", "9999"};

QString CodesOf(const QString &text)
{
    QStringList codes;
    for (const QChar c : text)
        codes << QStringLiteral("U+%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
    return codes.isEmpty() ? QStringLiteral("none") : codes.join(u' ');
}

struct Key
{
    Qt::Key key;
    QString text;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

Key CharacterKey(QChar c)
{
    if (c.unicode() == 8)
        return {Qt::Key_Backspace, QStringLiteral("\b")};
    if (c.unicode() < 128 && c.isLetterOrNumber())
        return {Qt::Key(c.toUpper().unicode()), QString(c)};
    if (c == QLatin1Char('.'))
        return {Qt::Key_Period, QStringLiteral(".")};
    return {Qt::Key_unknown, QString(c)};
}

struct Stats
{
    int actions = 0;
    int runs = 0;
    int deadEnds = 0;
    int dialogs = 0;
    int deepest = 1;
    int completed[6] = {};
};

class RandomUser : public QObject
{
public:
    RandomUser(quint32 seed, int actions) : m_seed(seed), m_actions(actions), m_dice(seed)
    {
        QGuiApplication::clipboard()->setText(QStringLiteral("-1e9x"));
        m_answerer = std::make_unique<Answerer>(m_dice, m_folder.path(), [this](const QString &what) { fail(what); });
        startWizard();
    }

    ~RandomUser() override
    {
        m_expected.reset();
        m_wizard.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The first broken invariant as "seed N action K (what was done): what broke", or empty.
    QString run()
    {
        for (m_action = 1; m_action <= m_actions && m_failure.isEmpty(); ++m_action) {
            act();
            settle();
            if (m_failure.isEmpty())
                check();
            ++m_stats.actions;
        }
        m_stats.dialogs = m_answerer->answered;
        for (int k = 1; k <= 5; ++k)
            m_stats.completed[k] += m_expected->completed[k];
        return m_failure;
    }

    const Stats &stats() const { return m_stats; }

private:
    void fail(const QString &what)
    {
        if (m_failure.isEmpty())
            m_failure = QStringLiteral("seed %1 action %2 (%3): %4").arg(m_seed).arg(m_action).arg(m_last, what);
    }

    void startWizard()
    {
        m_wizard = std::make_unique<Wizard>();
        m_expected = std::make_unique<Expected>(*m_wizard, *m_answerer, [this](const QString &what) { fail(what); });
        connect(m_wizard.get(), &Wizard::finished, this, [this] { m_ended = true; });
        m_wizard->start();
        Activate(m_wizard->step1());
        m_expected->attachNew();
        m_lists.clear();
        m_confirmedSpeeds.clear();
        m_confirmedAngles.clear();
        m_box = nullptr;
        m_queue.clear();
    }

    void finishRun()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<VbWindow *>(w) && w->isVisible())
                fail(QStringLiteral("%1 is still shown after End").arg(NameOf(w)));
        for (int k = 1; k <= 5; ++k)
            m_stats.completed[k] += m_expected->completed[k];
        m_expected.reset();
        m_wizard.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<VbWindow *>(w))
                fail(QStringLiteral("%1 still exists after End").arg(NameOf(w)));
        ++m_stats.runs;
        m_ended = false;
        startWizard();
    }

    void settle()
    {
        for (int pass = 0; pass < 200; ++pass) {
            QCoreApplication::processEvents();
            if (pass >= 1 && !QApplication::activePopupWidget() && !QApplication::activeModalWidget())
                break;
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (QWidget *w = QApplication::activeModalWidget())
            fail(QStringLiteral("%1 is still open after the action").arg(NameOf(w)));
        if (QWidget *w = QApplication::activePopupWidget())
            fail(QStringLiteral("%1 is still open after the action").arg(NameOf(w)));
        if (m_ended) {
            finishRun();
        } else if (m_killed) {
            m_killed = false;
            ++m_stats.deadEnds;
            for (int k = 1; k <= 5; ++k)
                m_stats.completed[k] += m_expected->completed[k];
            m_expected.reset();
            m_wizard.reset();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            startWizard();
        } else {
            m_expected->attachNew();
        }
    }

    QList<QWidget *> visibleWindows() const
    {
        QList<QWidget *> windows;
        for (int k = 1; k <= 5; ++k)
            if (StepWindow *w = m_wizard->loadedStep(k); w && w->isVisible())
                windows << w;
        for (int i = 1; i <= 3; ++i)
            if (FormCha *d = m_wizard->openDialog(i); d && d->isVisible())
                windows << d;
        return windows;
    }

    template <class T> QList<T *> usable(const QList<QWidget *> &windows) const
    {
        QList<T *> found;
        for (QWidget *window : windows)
            for (T *w : window->findChildren<T *>())
                if (w->window() == window && w->isVisible() && w->isEnabled())
                    found << w;
        return found;
    }

    QList<QLineEdit *> inputBoxes(const QList<QWidget *> &windows) const
    {
        QList<QLineEdit *> boxes;
        for (QLineEdit *box : usable<QLineEdit>(windows))
            if (box->focusPolicy() != Qt::NoFocus)
                boxes << box;
        return boxes;
    }

    void describe(const QString &what)
    {
        m_last = what;
        if (qEnvironmentVariableIsSet("VBELT_TRACE"))
            qInfo("seed %u action %d: %s", m_seed, m_action, qPrintable(what));
    }

    void act()
    {
        const QList<QWidget *> windows = visibleWindows();
        if (windows.isEmpty()) {
            fail(QStringLiteral("no window is shown"));
            return;
        }
        if (!m_queue.isEmpty()) {
            if (m_box && m_box->isVisible() && m_box->isEnabled() && m_box->window()->isVisible()) {
                typeKey(m_box, m_queue.takeFirst());
                return;
            }
            m_queue.clear();
        }
        // Stretches of purposeful work alternate with random use, so that the later steps and
        // their dialogs are reached as well.
        if (m_purpose == 0 && m_dice.chance(0.03))
            m_purpose = 20 + m_dice.below(80);
        m_answerer->setCooperative(m_purpose > 0);
        if (m_purpose > 0) {
            --m_purpose;
            if (m_dice.chance(0.85) && getOn(windows))
                return;
        }
        switch (m_dice.weighted({30, 10, 7, 14, 12, 4, 6, 3, 4, 2, 1, 2, 1})) {
        case 0: typeCharacter(windows); break;
        case 1: typeToken(windows); break;
        case 2: focusKey(windows); break;
        case 3: clickButton(windows, false); break;
        case 4: clickButton(windows, true); break;
        case 5: clickOption(windows); break;
        case 6: chooseType(windows); break;
        case 7: clickIntoBox(windows); break;
        case 8: scroll(windows); break;
        case 9: contextMenu(windows); break;
        case 10: askToClose(windows); break;
        case 11: {
            QWidget *w = m_dice.among(windows);
            describe(QStringLiteral("bring %1 to the front").arg(NameOf(w)));
            Activate(w);
            break;
        }
        case 12: {
            static const QStringList clips = {"-1e9x", "12345678901", "1.2.3", "abc", "0",  "nan",
                                              "inf",   "5",           "1e39",  "",    "７", "0.5"};
            const QString clip = m_dice.among(clips);
            describe(QStringLiteral("copy «%1» in another program").arg(clip));
            QGuiApplication::clipboard()->setText(clip);
            break;
        }
        }
    }

    // One step of a designer working through the frontmost step: fill an empty box, choose a
    // belt type, press the button that computes the next result or leads on. False when there
    // is nothing sensible to do.
    bool getOn(const QList<QWidget *> &windows)
    {
        StepWindow *step = nullptr;
        for (QWidget *w : windows)
            if (auto *s = qobject_cast<StepWindow *>(w); s && (!step || s->step() > step->step()))
                step = s;
        if (!step)
            return false;
        for (QWidget *w : windows)
            if (auto *dialog = qobject_cast<FormCha *>(w); dialog && m_dice.chance(0.5))
                return getOnWith(dialog);
        if (auto *first = qobject_cast<FormVdaiMain *>(step); first && !first->TextKA->isEnabled()) {
            QRadioButton *option = first->Option1[m_dice.below(4)];
            describe(QStringLiteral("choose %1").arg(option->text()));
            Activate(first);
            QTest::mouseClick(option, Qt::LeftButton);
            return true;
        }
        if (auto *second = qobject_cast<FormDaiXing *>(step); second && second->ComboDaiXing->currentIndex() == 0) {
            describe(QStringLiteral("choose a belt type"));
            Activate(second);
            second->ComboDaiXing->setFocus(Qt::TabFocusReason);
            PressKey(second->ComboDaiXing, m_dice.chance(0.5) ? Qt::Key_A : Qt::Key_B, QString());
            return true;
        }
        for (QWidget *w : TabOrder(step)) {
            auto *box = qobject_cast<QLineEdit *>(w);
            if (box && box->isVisible() && box->isEnabled() && box->focusPolicy() != Qt::NoFocus
                && (box->text().isEmpty() || needsRetyping(step, box))) {
                m_box = box;
                enterToken(box, SensibleToken(box->objectName(), m_wizard->session().record()));
                return true;
            }
        }
        // The button of the step's flow that comes furthest: Next once it is open, otherwise the
        // latest result button that is open.
        static const QList<QStringList> flows = {{"cmdNext", "cmdPc"},
                                                 {"cmdNext", "cmdV", "cmdDd2"},
                                                 {"cmdNext", "cmdα1"},
                                                 {"cmdNext", "cmdZ"},
                                                 {"cmdSave", "cmdJG", "cmdFQ", "cmdF0"}};
        for (const QString &name : flows.at(step->step() - 1)) {
            auto *button = step->findChild<QPushButton *>(name);
            if (button && button->isVisible() && button->isEnabled()) {
                if (name == QLatin1String("cmdSave")) {
                    // The save and print dialogs are slow to build; a finished design mostly goes back.
                    const QList<QPushButton *> choices = {button, step->findChild<QPushButton *>("cmdPrint"),
                                                          step->backButton()};
                    button = choices.at(m_dice.weighted({1, 1, 6}));
                    m_purpose = 0;  // the design is finished: back to random use
                }
                // A button that gets the designer nowhere is given up for a step back.
                m_repeats = button == m_lastOnward ? m_repeats + 1 : 0;
                m_lastOnward = button;
                if (m_repeats > 2) {
                    m_repeats = 0;
                    if (QPushButton *back = step->backButton(); back && back->isEnabled()) {
                        button = back;
                        m_purpose = 0;
                    } else if (auto *first = qobject_cast<FormVdaiMain *>(step)) {
                        m_box =
                            m_dice.among(QList<QLineEdit *>{first->TextP, first->Textn1, first->Textn2, first->TextKA});
                        enterToken(m_box, TokensFor(m_box->objectName()).first());
                        return true;
                    } else if (step->endButton()->isEnabled()) {
                        if (!m_dice.chance(0.5))
                            return false;
                        button = step->endButton();
                    } else if (visibleWindows() == QList<QWidget *>{step}) {
                        // Nothing leads out of this window: the designer can only kill the program.
                        describe(QStringLiteral("kill the program: no button of %1 leads on").arg(NameOf(step)));
                        m_killed = true;
                        return true;
                    } else {
                        return false;
                    }
                }
                describe(QStringLiteral("get on with %1").arg(NameOf(button)));
                Activate(step);
                QTest::mouseClick(button, Qt::LeftButton);
                m_stats.deepest = qMax(m_stats.deepest, deepestVisible());
                return true;
            }
        }
        return false;
    }

    // A box whose value keeps its step from going on: a KA out of range, a diameter below the minimum.
    bool needsRetyping(StepWindow *step, QLineEdit *box) const
    {
        if (auto *first = qobject_cast<FormVdaiMain *>(step); first && box == first->TextKA)
            return !first->cmdPc->isEnabled();
        if (auto *second = qobject_cast<FormDaiXing *>(step); second && box == second->TextDd1)
            return !second->cmdDd2->isEnabled() && !second->cmdV->isEnabled();
        return false;
    }

    bool getOnWith(FormCha *dialog)
    {
        for (QLineEdit *box : {dialog->TextFx, dialog->TextBx, dialog->TextFy, dialog->TextBy, dialog->TextJx})
            if (box->isEnabled() && box->text().isEmpty()) {
                m_box = box;
                enterToken(box, m_dice.among(TokensFor(box->objectName())));
                return true;
            }
        QPushButton *button = dialog->cmdJS->isEnabled() && m_dice.chance(0.6) ? dialog->cmdJS : dialog->cmdEnd;
        describe(QStringLiteral("get on with %1").arg(NameOf(button)));
        Activate(dialog);
        QTest::mouseClick(button, Qt::LeftButton);
        return true;
    }

    static QList<QWidget *> TabOrder(QWidget *window)
    {
        QList<QWidget *> order;
        QWidget *w = window;
        do {
            w = w->nextInFocusChain();
            if (w != window && window->isAncestorOf(w) && !order.contains(w))
                order.append(w);
        } while (w != window);
        return order;
    }

    // The box to type into: mostly the one typed into last, as a user fills one box at a time.
    QLineEdit *targetBox(const QList<QWidget *> &windows)
    {
        const QList<QLineEdit *> boxes = inputBoxes(windows);
        if (boxes.isEmpty())
            return nullptr;
        if (!m_box || !boxes.contains(m_box) || m_dice.chance(0.25))
            m_box = m_dice.among(boxes);
        return m_box;
    }

    void focusBox(QLineEdit *box)
    {
        Activate(box->window());
        if (QApplication::focusWidget() != box)
            QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier,
                              QPoint(1 + m_dice.below(qMax(1, box->width() - 2)), box->height() / 2));
    }

    void typeKey(QLineEdit *box, const Key &key)
    {
        describe(QStringLiteral("key %1 (text %2) into %3")
                     .arg(QKeySequence(key.key | key.modifiers).toString(), CodesOf(key.text), NameOf(box)));
        focusBox(box);
        if (!box->isVisible() || !box->isEnabled() || QApplication::focusWidget() != box)
            return;
        if ((key.key == Qt::Key_Insert && key.modifiers == Qt::ShiftModifier) && !box->isReadOnly())
            m_expected->pasted.insert(box);
        PressKey(box, key.key, key.text, key.modifiers);
    }

    void typeCharacter(const QList<QWidget *> &windows)
    {
        QLineEdit *box = targetBox(windows);
        if (!box)
            return focusKey(windows);
        static const QList<Key> others = {{Qt::Key_Minus, "-"},
                                          {Qt::Key_Plus, "+"},
                                          {Qt::Key_Space, " "},
                                          {Qt::Key_Comma, ","},
                                          {Qt::Key_E, "e"},
                                          {Qt::Key_E, "E", Qt::ShiftModifier},
                                          {Qt::Key_A, "a"},
                                          {Qt::Key_X, "x"},
                                          {Qt::Key_V, QString(QChar(0x16)), Qt::ControlModifier},
                                          {Qt::Key_C, QString(QChar(0x03)), Qt::ControlModifier},
                                          {Qt::Key_X, QString(QChar(0x18)), Qt::ControlModifier},
                                          {Qt::Key_A, QString(QChar(0x01)), Qt::ControlModifier},
                                          {Qt::Key_Z, QString(QChar(0x1a)), Qt::ControlModifier},
                                          {Qt::Key_Y, QString(QChar(0x19)), Qt::ControlModifier},
                                          {Qt::Key_Return, "\r"},
                                          {Qt::Key_Escape, "\x1b"},
                                          {Qt::Key_unknown, QStringLiteral("．")},
                                          {Qt::Key_unknown, QStringLiteral("。")},
                                          {Qt::Key_unknown, QStringLiteral("１")},
                                          {Qt::Key_unknown, QStringLiteral("ε")},
                                          {Qt::Key_unknown, QString(QChar(0x0663))},
                                          {Qt::Key_Delete, "\x7f"},
                                          {Qt::Key_Left, ""},
                                          {Qt::Key_Right, ""},
                                          {Qt::Key_Home, ""},
                                          {Qt::Key_End, ""},
                                          {Qt::Key_Home, "", Qt::ShiftModifier},
                                          {Qt::Key_End, "", Qt::ShiftModifier},
                                          {Qt::Key_Left, "", Qt::ShiftModifier},
                                          {Qt::Key_Insert, "", Qt::ShiftModifier},
                                          {Qt::Key_Insert, "", Qt::ControlModifier},
                                          {Qt::Key_Delete, "", Qt::ShiftModifier},
                                          {Qt::Key_Backspace, "\b", Qt::AltModifier}};
        Key key;
        switch (m_dice.weighted({55, 12, 9, 24})) {
        case 0: key = CharacterKey(QChar(u'0' + m_dice.below(10))); break;
        case 1: key = CharacterKey(QLatin1Char('.')); break;
        case 2: key = CharacterKey(QChar(8)); break;
        default: key = m_dice.among(others);
        }
        typeKey(box, key);
    }

    // Replaces the box's text by a plausible entry: select all with keys that give no character,
    // Backspace over it, then the characters; each key is one action.
    void typeToken(const QList<QWidget *> &windows)
    {
        QLineEdit *box = targetBox(windows);
        if (!box)
            return focusKey(windows);
        enterToken(box,
                   m_dice.chance(0.15) ? m_dice.among(kExtremeTokens) : m_dice.among(TokensFor(box->objectName())));
    }

    void enterToken(QLineEdit *box, const QString &token)
    {
        m_queue = {{Qt::Key_End, ""}, {Qt::Key_Home, "", Qt::ShiftModifier}, {Qt::Key_Backspace, "\b"}};
        for (const QChar c : token)
            m_queue << CharacterKey(c);
        typeKey(box, m_queue.takeFirst());
    }

    // A key to whatever has the focus: Tab moves on, Space presses a button or an option, the
    // cursor keys turn a list or a scroll bar, a letter chooses a belt type by its first letter.
    void focusKey(const QList<QWidget *> &windows)
    {
        QWidget *window = QApplication::activeWindow();
        if (!windows.contains(window)) {
            window = m_dice.among(windows);
            Activate(window);
        }
        QWidget *target = QApplication::focusWidget();
        if (!target || target->window() != window)
            target = window;
        static const QList<Key> keys = {{Qt::Key_Tab, "\t"},
                                        {Qt::Key_Tab, "\t"},
                                        {Qt::Key_Tab, "\t"},
                                        {Qt::Key_Backtab, "", Qt::ShiftModifier},
                                        {Qt::Key_Backtab, "", Qt::ShiftModifier},
                                        {Qt::Key_Space, " "},
                                        {Qt::Key_Space, " "},
                                        {Qt::Key_Return, "\r"},
                                        {Qt::Key_Up, ""},
                                        {Qt::Key_Down, ""},
                                        {Qt::Key_Down, ""},
                                        {Qt::Key_PageUp, ""},
                                        {Qt::Key_PageDown, ""},
                                        {Qt::Key_Home, ""},
                                        {Qt::Key_End, ""},
                                        {Qt::Key_A, "a"},
                                        {Qt::Key_B, "B"},
                                        {Qt::Key_Y, "y"},
                                        {Qt::Key_Escape, "\x1b"},
                                        {Qt::Key_Left, ""},
                                        {Qt::Key_Right, ""},
                                        {Qt::Key_Delete, "\x7f"},
                                        {Qt::Key_Insert, "", Qt::ShiftModifier}};
        const Key key = m_dice.among(keys);
        describe(QStringLiteral("key %1 to %2").arg(QKeySequence(key.key | key.modifiers).toString(), NameOf(target)));
        if (auto *box = qobject_cast<QLineEdit *>(target);
            box && key.key == Qt::Key_Insert && key.modifiers == Qt::ShiftModifier && !box->isReadOnly())
            m_expected->pasted.insert(box);
        PressKey(target, key.key, key.text, key.modifiers);
    }

    // Any button, or (`onward`) one of those that compute a result or lead to the next step, so
    // that the designs get on as far as the last step now and then.
    void clickButton(const QList<QWidget *> &windows, bool onward)
    {
        static const QStringList onwards = {"cmdPc", "cmdNext", "cmdDd2", "cmdV",    "cmdα1",    "cmdZ",
                                            "cmdF0", "cmdFQ",   "cmdJG",  "cmdSave", "cmdPrint", "cmdJS"};
        QList<QPushButton *> buttons = usable<QPushButton>(windows);
        // End finishes the run, so it is pressed only now and then.
        buttons.removeIf([this, onward](QPushButton *b) {
            if (onward)
                return !onwards.contains(b->objectName());
            return b->objectName() == QLatin1String("cmdEnd") && qobject_cast<StepWindow *>(b->window())
                   && !m_dice.chance(0.01);
        });
        if (buttons.isEmpty())
            return onward ? typeToken(windows) : focusKey(windows);
        QPushButton *button = m_dice.among(buttons);
        describe(QStringLiteral("click %1").arg(NameOf(button)));
        Activate(button->window());
        QTest::mouseClick(button, Qt::LeftButton);
        m_stats.deepest = qMax(m_stats.deepest, deepestVisible());
    }

    int deepestVisible() const
    {
        int deepest = 0;
        for (int k = 1; k <= 5; ++k)
            if (StepWindow *w = m_wizard->loadedStep(k); w && w->isVisible())
                deepest = k;
        return deepest;
    }

    void clickOption(const QList<QWidget *> &windows)
    {
        const QList<QRadioButton *> options = usable<QRadioButton>(windows);
        if (options.isEmpty())
            return focusKey(windows);
        QRadioButton *option = m_dice.among(options);
        describe(QStringLiteral("click %1 %2").arg(NameOf(option), option->text()));
        Activate(option->window());
        QTest::mouseClick(option, Qt::LeftButton);
    }

    void chooseType(const QList<QWidget *> &windows)
    {
        const QList<QComboBox *> lists = usable<QComboBox>(windows);
        if (lists.isEmpty())
            return clickButton(windows, false);
        QComboBox *list = m_dice.among(lists);
        Activate(list->window());
        switch (m_dice.weighted({50, 10, 25, 15})) {
        case 0:
        case 1: {
            const bool cancel = m_dice.chance(0.2);
            const int entry = m_dice.below(list->count());
            describe(QStringLiteral("open %1 and %2").arg(NameOf(list), cancel ? "close it" : list->itemText(entry)));
            m_answerer->setComboPopupOpen(true);
            QTest::mouseClick(list, Qt::LeftButton);
            QAbstractItemView *view = list->view();
            if (view->isVisible()) {
                for (int guard = 0; view->currentIndex().row() < entry && guard < 20; ++guard)
                    PressKey(view, Qt::Key_Down, QString());
                for (int guard = 0; view->currentIndex().row() > entry && guard < 20; ++guard)
                    PressKey(view, Qt::Key_Up, QString());
                PressKey(view, cancel ? Qt::Key_Escape : Qt::Key_Return, cancel ? "\x1b" : "\r");
            }
            m_answerer->setComboPopupOpen(false);
            break;
        }
        case 2: {
            static const QList<Key> keys = {{Qt::Key_Down, ""}, {Qt::Key_Up, ""},       {Qt::Key_Home, ""},
                                            {Qt::Key_End, ""},  {Qt::Key_PageDown, ""}, {Qt::Key_A, "A"},
                                            {Qt::Key_C, "c"},   {Qt::Key_V, "V"}};
            const Key key = m_dice.among(keys);
            describe(QStringLiteral("tab to %1 and press %2").arg(NameOf(list), QKeySequence(key.key).toString()));
            if (QApplication::focusWidget() != list)
                list->setFocus(Qt::TabFocusReason);
            PressKey(list, key.key, key.text, key.modifiers);
            break;
        }
        default: {
            const int delta = m_dice.chance(0.5) ? 120 : -120;
            describe(QStringLiteral("wheel %1 on %2").arg(delta).arg(NameOf(list)));
            wheel(list, delta);
        }
        }
    }

    static void wheel(QWidget *w, int delta)
    {
        const QPointF at(w->width() / 2.0, w->height() / 2.0);
        QWheelEvent event(at, w->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(w, &event);
    }

    void clickIntoBox(const QList<QWidget *> &windows)
    {
        const QList<QLineEdit *> boxes = inputBoxes(windows);
        if (boxes.isEmpty())
            return focusKey(windows);
        m_box = m_dice.among(boxes);
        describe(QStringLiteral("click into %1").arg(NameOf(m_box)));
        Activate(m_box->window());
        QTest::mouseClick(m_box, Qt::LeftButton, Qt::NoModifier,
                          QPoint(1 + m_dice.below(qMax(1, m_box->width() - 2)), m_box->height() / 2));
    }

    void scroll(const QList<QWidget *> &windows)
    {
        const QList<QScrollBar *> bars = usable<QScrollBar>(windows);
        if (bars.isEmpty())
            return focusKey(windows);
        QScrollBar *bar = m_dice.among(bars);
        Activate(bar->window());
        switch (m_dice.weighted({45, 30, 25})) {
        case 0: {
            const QPoint at(m_dice.below(bar->width()), m_dice.below(bar->height()));
            describe(QStringLiteral("click %1 at %2,%3").arg(NameOf(bar)).arg(at.x()).arg(at.y()));
            QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, at);
            break;
        }
        case 1: {
            const int to = bar->minimum() + m_dice.below(bar->maximum() - bar->minimum() + 1);
            describe(QStringLiteral("drag %1 to %2").arg(NameOf(bar)).arg(to));
            if (bar->focusPolicy() & Qt::ClickFocus)
                bar->setFocus(Qt::MouseFocusReason);
            bar->setSliderDown(true);
            for (int step = 1; step <= 3; ++step)
                bar->setSliderPosition(bar->value() + (to - bar->value()) * step / 3);
            bar->setSliderDown(false);
            break;
        }
        default: {
            const int delta = m_dice.chance(0.5) ? 120 : -120;
            describe(QStringLiteral("wheel %1 on %2").arg(delta).arg(NameOf(bar)));
            wheel(bar, delta);
        }
        }
    }

    void contextMenu(const QList<QWidget *> &windows)
    {
        const QList<QLineEdit *> boxes = inputBoxes(windows);
        if (boxes.isEmpty())
            return focusKey(windows);
        QLineEdit *box = m_dice.among(boxes);
        describe(QStringLiteral("context menu of %1").arg(NameOf(box)));
        Activate(box->window());
        QTest::mouseClick(box, Qt::RightButton, Qt::NoModifier, QPoint(3, box->height() / 2));
        // Paste, Cut, Delete and Undo are offered only while the key filter leaves the box writable.
        if (!box->isReadOnly())
            m_expected->pasted.insert(box);
        if (!QApplication::activePopupWidget()) {
            QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(3, 3), box->mapToGlobal(QPoint(3, 3)));
            QApplication::sendEvent(box, &event);
        }
    }

    void askToClose(const QList<QWidget *> &windows)
    {
        QWidget *w = m_dice.among(windows);
        describe(QStringLiteral("ask the window manager to close %1").arg(NameOf(w)));
        w->close();
    }

    QList<QWidget *> loadedWindows() const
    {
        QList<QWidget *> windows;
        for (int k = 1; k <= 5; ++k)
            if (StepWindow *w = m_wizard->loadedStep(k))
                windows << w;
        for (int i = 1; i <= 3; ++i)
            if (FormCha *d = m_wizard->openDialog(i))
                windows << d;
        return windows;
    }

    void check()
    {
        if (const QString m = m_expected->mismatch(); !m.isEmpty())
            return fail(m);
        checkRecord();
        checkTexts();
        checkLists();
        checkBoxes();
        checkConsistency();
    }

    // Independent of any model of the rules: a list that a window offers to lead on with (its
    // Next, or Save in step 5, enabled) says exactly what the boxes of its own and the earlier
    // windows show; and no list anywhere holds a value its check refused.
    void checkConsistency()
    {
        noteConfirmations();
        for (int k = 1; k <= 5; ++k) {
            StepWindow *w = m_wizard->loadedStep(k);
            if (!w)
                continue;
            const QString list = w->listBox()->text();
            if (const QString why = refusedValueIn(list); !why.isEmpty())
                return fail(QStringLiteral("the list of step %1 holds %2:\n%3").arg(k).arg(why, list));
            QPushButton *onward = k < 5 ? w->nextButton() : static_cast<FormF0 *>(w)->cmdSave;
            if (!w->isVisible() || !onward->isEnabled())
                continue;
            for (const Source &source : sources(k)) {
                const QString line = LineAfter(list, source.label);
                if (line != source.shown)
                    return fail(QStringLiteral("the list of step %1 says «%2%3» while %4 shows «%5»:\n%6")
                                    .arg(k)
                                    .arg(source.label, line, source.box, source.shown, list));
            }
        }
    }

    struct Source
    {
        QString label;  // the list line's label, "·" included
        QString box;    // where the value is shown
        QString shown;  // the value as the list must write it
    };

    // An input box's value is what its handler reads (LeadingValue), a result box's the number
    // it shows, exponent and sign included; both as the list writes a real.
    static QString InputValue(const QLineEdit *box) { return RealText(static_cast<float>(LeadingValue(box->text()))); }
    static QString ResultValue(const QLineEdit *box) { return RealText(ReadBack(box->text())); }
    static QString LineAfter(const QString &list, const QString &label)
    {
        for (const QString &line : list.split(QStringLiteral("\r\n")))
            if (line.startsWith(label))
                return LeadingNumberOr(line.mid(label.size()));
        return QStringLiteral("(no line)");
    }
    // The number a line's value begins with, or the whole value when it is a text.
    static QString LeadingNumberOr(const QString &value)
    {
        static const QRegularExpression number(QStringLiteral("^-?[0-9]+\\.?[0-9]*(E[-+][0-9]+)?"));
        const QRegularExpressionMatch m = number.match(value);
        return m.hasMatch() ? m.captured(0) : value;
    }

    QList<Source> sources(int step) const
    {
        QList<Source> out;
        const auto input = [&out](const char *label, QLineEdit *box) {
            out.append({QString::fromUtf8(label), box->objectName(), InputValue(box)});
        };
        const auto result = [&out](const char *label, QLineEdit *box) {
            out.append({QString::fromUtf8(label), box->objectName(), ResultValue(box)});
        };
        auto *one = static_cast<FormVdaiMain *>(m_wizard->loadedStep(1));
        input("·V带传递功率P=", one->TextP);
        input("·原动机转速n1=", one->Textn1);
        input("·从动轮转速n2=", one->Textn2);
        input("·V带传动的滑动率ε=", one->Textε);
        QString option = QStringLiteral("(none)");
        for (QRadioButton *o : one->Option1)
            if (o->isChecked())
                option = o->text();
        out.append({QStringLiteral("·工作机载荷性质："), QStringLiteral("the chosen option"), option});
        input("·工况系数KA=", one->TextKA);
        result("·计算功率Pc=", one->TextPc);
        if (step < 2)
            return out;
        auto *two = static_cast<FormDaiXing *>(m_wizard->loadedStep(2));
        out.append({QStringLiteral("·V带型号："), QStringLiteral("ComboDaiXing"), two->ComboDaiXing->currentText()});
        input("·小带轮基准直径dd1=", two->TextDd1);
        result("·大带轮基准直径dd2=", two->TextDd2);
        result("·V带传动的带速V=", two->TextV);
        if (step < 3)
            return out;
        auto *three = static_cast<Forma *>(m_wizard->loadedStep(3));
        input("·基准长度Ld=", three->TextLd);
        result("·实际中心距a=", three->Texta);
        result("·小带轮包角α1=", three->Textα1);
        if (step < 4)
            return out;
        auto *four = static_cast<FormZ *>(m_wizard->loadedStep(4));
        input("·单根V带的基本额定功率P1=", four->TextP1);
        input("·i≠1时额定功率的增量ΔP1=", four->TextΔP1);
        input("·包角修正系数Kα=", four->TextKα);
        input("·带长修正系数KL=", four->TextKL);
        result("·V带的根数Z=", four->TextZ);
        if (step < 5)
            return out;
        auto *five = static_cast<FormF0 *>(m_wizard->loadedStep(5));
        result("·V带的张紧力F0=", five->TextF0);
        result("·作用在轴上的载荷FQ=", five->TextFQ);
        const QString small = StructureText(StructureFor(LeadingValue(two->TextDd1->text())).structure);
        const QString large = StructureText(StructureFor(ReadBack(two->TextDd2->text())).structure);
        out.append({QStringLiteral("·小带轮结构推荐使用"), QStringLiteral("dd1"), small});
        out.append({QStringLiteral("·大带轮结构推荐使用"), QStringLiteral("dd2"), large});
        return out;
    }

    // The speeds and angles the designer confirmed with Yes, as the questions wrote them.
    void noteConfirmations()
    {
        static const QRegularExpression speed(QStringLiteral("^带速V一般为5～25m/s，计算结果(.*)m/s是否合理？"));
        static const QRegularExpression angle(QStringLiteral("计算结果(.*)°是否合理？"));
        const QList<SeenDialog> &seen = m_answerer->seen();
        for (; m_confirmationsRead < seen.size(); ++m_confirmationsRead) {
            const SeenDialog &d = seen.at(m_confirmationsRead);
            if (d.answer != QLatin1String("Yes"))
                continue;
            if (const auto m = speed.match(d.text); m.hasMatch())
                m_confirmedSpeeds.insert(m.captured(1));
            else if (const auto m = angle.match(d.text); m.hasMatch() && d.text.startsWith(QStringLiteral("小带轮包角")))
                m_confirmedAngles.insert(m.captured(1));
        }
    }

    // KA within 1 to 1.8, ε at most 0.02, a speed outside 5 to 25 m/s or an angle below 120°
    // only once confirmed, never an angle below 90°.
    QString refusedValueIn(const QString &list) const
    {
        const auto value = [&list](const QString &label) { return LineAfter(list, label); };
        if (const QString ka = value(QStringLiteral("·工况系数KA=")); ka != QLatin1String("(no line)")
            && (ka.toFloat() < 1.0f || ka.toFloat() > 1.8f))
            return QStringLiteral("KA = ") + ka;
        if (const QString e = value(QStringLiteral("·V带传动的滑动率ε=")); e != QLatin1String("(no line)") && e.toFloat() > 0.02f)
            return QStringLiteral("ε = ") + e;
        if (const QString v = value(QStringLiteral("·V带传动的带速V=")); v != QLatin1String("(no line)")
            && (v.toFloat() < 5 || v.toFloat() > 25) && !m_confirmedSpeeds.contains(v))
            return QStringLiteral("an unconfirmed speed ") + v;
        if (const QString a = value(QStringLiteral("·小带轮包角α1=")); a != QLatin1String("(no line)")
            && (a.toFloat() < 90 || (a.toFloat() < 120 && !m_confirmedAngles.contains(a))))
            return QStringLiteral("a refused angle ") + a;
        return {};
    }

    int m_confirmationsRead = 0;
    QSet<QString> m_confirmedSpeeds;
    QSet<QString> m_confirmedAngles;

    void checkRecord()
    {
        const DesignRecord &r = m_wizard->session().record();
        const std::pair<const char *, float> fields[] = {
            {"P", r.P},           {"n1", r.n1},         {"n2", r.n2},   {"epsilon", r.epsilon},
            {"KA", r.KA},         {"Pc", r.Pc},         {"dd1", r.dd1}, {"dd2", r.dd2},
            {"v", r.v},           {"a", r.a},           {"a0", r.a0},   {"Ld", r.Ld},
            {"Ld0", r.Ld0},       {"alpha1", r.alpha1}, {"P1", r.P1},   {"deltaP1", r.deltaP1},
            {"Kalpha", r.Kalpha}, {"KL", r.KL},         {"z", r.z},     {"q", r.q}};
        for (const auto &[name, value] : fields)
            if (!std::isfinite(value))
                return fail(QStringLiteral("the record field %1 holds %2").arg(QLatin1String(name)).arg(value));
        if (StepWindow *w = m_wizard->loadedStep(5)) {
            const auto *f = static_cast<FormF0 *>(w);
            if (!std::isfinite(m_wizard->session().record().F0) || !std::isfinite(m_wizard->session().record().FQ))
                return fail(QStringLiteral("F0 or FQ is not finite"));
        }
        if (StepWindow *w = m_wizard->loadedStep(2); w && !std::isfinite(static_cast<FormDaiXing *>(w)->dd2Computed))
            return fail(QStringLiteral("the computed dd2 is not finite"));
    }

    // No text shows inf or nan or a number too large for a real.
    void checkTexts()
    {
        static const QRegularExpression undefined(QStringLiteral("(?<![A-Za-z])(inf|nan)(?![A-Za-z])"),
                                                  QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression number(QStringLiteral("[0-9]+\\.?[0-9]*(E[-+][0-9]+)?"));
        for (QWidget *window : loadedWindows()) {
            QList<std::pair<QObject *, QString>> texts;
            // A pasted text is the user's own and is only read by LeadingValue.
            for (QLineEdit *box : window->findChildren<QLineEdit *>())
                if (!m_expected->pasted.contains(box))
                    texts.append({box, box->text()});
            for (QLabel *label : window->findChildren<QLabel *>())
                texts.append({label, label->text()});
            for (ListBox *list : window->findChildren<ListBox *>())
                texts.append({list, list->text()});
            for (const auto &[widget, text] : texts) {
                if (undefined.match(text).hasMatch())
                    return fail(QStringLiteral("%1 shows «%2»").arg(NameOf(widget), text));
                for (auto it = number.globalMatch(text); it.hasNext();) {
                    const QString token = it.next().captured();
                    if (!std::isfinite(static_cast<float>(token.toDouble())))
                        return fail(QStringLiteral("%1 shows %2, too large for a real").arg(NameOf(widget), token));
                }
            }
        }
    }

    // Every list is well formed; a list that changed is the previous step's list followed by the
    // step's saved segment (step 1: the head of the current record).
    void checkLists()
    {
        for (int k = 1; k <= 5; ++k) {
            StepWindow *w = m_wizard->loadedStep(k);
            if (!w)
                continue;
            const QString text = w->listBox()->text();
            if (const QString why = ListShapeProblem(k, text); !why.isEmpty())
                return fail(QStringLiteral("the list of step %1 %2:\n%3").arg(k).arg(why, text));
            if (m_lists.value(k) == text)
                continue;
            m_lists[k] = text;
            const DesignRecord &r = m_wizard->session().record();
            const QString *segments[] = {nullptr,        nullptr,        &r.step2Report,
                                         &r.step3Report, &r.step4Report, &r.step5Report};
            const QString expected =
                k == 1 ? Step1List(r) : m_wizard->loadedStep(k - 1)->listBox()->text() + *segments[k];
            if (text != expected)
                return fail(
                    QStringLiteral("the list of step %1 changed to\n%2\ninstead of\n%3").arg(k).arg(text, expected));
        }
    }

    static QString ListShapeProblem(int step, const QString &text)
    {
        if (text.isEmpty())
            return {};
        if (!text.endsWith(QStringLiteral("\r\n")))
            return QStringLiteral("does not end with CR LF");
        QStringList lines = text.split(QStringLiteral("\r\n"));
        lines.removeLast();
        for (const QString &line : lines)
            if (line.contains(QLatin1Char('\r')) || line.contains(QLatin1Char('\n')))
                return QStringLiteral("has a line break that is not CR LF");
        static const QList<QStringList> labels = {
            {"≡≡≡≡≡参数列表≡≡≡≡≡", "·V带传递功率P=", "·原动机转速n1=", "·从动轮转速n2=", "·V带传动的滑动率ε=",
             "·工作机载荷性质：", "·工况系数KA=", "·计算功率Pc="},
            {"≡≡≡≡≡≡≡≡≡≡≡≡≡≡", "·V带型号：", "·小带轮基准直径dd1=", "·大带轮基准直径dd2=", "·V带传动的带速V="},
            {"≡≡≡≡≡≡≡≡≡≡≡≡≡≡", "·基准长度Ld=", "·实际中心距a=", "·小带轮包角α1="},
            {"≡≡≡≡≡≡≡≡≡≡≡≡≡≡", "·单根V带的基本额定功率P1=", "·i≠1时额定功率的增量ΔP1=", "·包角修正系数Kα=",
             "·带长修正系数KL=", "·V带的根数Z="},
            {"≡≡≡≡≡≡≡≡≡≡≡≡≡≡", "·V带的张紧力F0=", "·作用在轴上的载荷FQ=", "·小带轮结构推荐使用", "·",
             "·大带轮结构推荐使用", "·"}};
        int at = 0;
        int segment = 0;
        while (at < lines.size()) {
            if (segment >= labels.size())
                return QStringLiteral("has lines after step 5");
            const QStringList &expected = labels.at(segment);
            if (lines.at(at) != expected.first())
                return QStringLiteral("has «%1» where «%2» belongs").arg(lines.at(at), expected.first());
            for (int i = 1; i < expected.size(); ++i)
                if (at + i >= lines.size() || !lines.at(at + i).startsWith(expected.at(i)))
                    return QStringLiteral("lacks the line «%1…» of step %2").arg(expected.at(i)).arg(segment + 1);
            at += int(expected.size());
            ++segment;
        }
        if (segment != step && segment != step - 1)
            return QStringLiteral("holds the lines of steps 1 to %1").arg(segment);
        if (segment == 0)
            return QStringLiteral("has no head");
        return {};
    }

    // The key filter lets only digits and one point into a box (a paste is not filtered).
    void checkBoxes()
    {
        static const QRegularExpression allowed(QStringLiteral("^[0-9]*\\.?[0-9]*$"));
        for (QWidget *window : loadedWindows())
            for (QLineEdit *box : window->findChildren<QLineEdit *>()) {
                if (box->focusPolicy() == Qt::NoFocus)
                    continue;
                if (box->maxLength() < 32767 && box->text().size() > box->maxLength())
                    return fail(
                        QStringLiteral("%1 holds more than %2 characters").arg(NameOf(box)).arg(box->maxLength()));
                if (!m_expected->pasted.contains(box) && !allowed.match(box->text()).hasMatch())
                    return fail(QStringLiteral("%1 holds «%2»").arg(NameOf(box), box->text()));
            }
    }

    quint32 m_seed;
    int m_actions;
    int m_action = 0;
    Dice m_dice;
    QTemporaryDir m_folder;
    std::unique_ptr<Answerer> m_answerer;
    std::unique_ptr<Wizard> m_wizard;
    std::unique_ptr<Expected> m_expected;
    QHash<int, QString> m_lists;
    QPointer<QLineEdit> m_box;
    QList<Key> m_queue;
    QString m_last;
    QString m_failure;
    bool m_ended = false;
    int m_purpose = 0;
    bool m_killed = false;
    QPointer<QPushButton> m_lastOnward;
    int m_repeats = 0;
    Stats m_stats;
};

QList<quint32> SeedsFromEnvironment(quint32 first, quint32 last)
{
    const QString given = qEnvironmentVariable("VBELT_SEEDS");
    if (!given.isEmpty()) {
        const QStringList range = given.split(u'-');
        first = range.first().toUInt();
        last = range.size() > 1 ? range.at(1).toUInt() : first;
    }
    QList<quint32> seeds;
    for (quint32 s = first; s <= last; ++s)
        seeds << s;
    return seeds;
}

int ActionsFromEnvironment()
{
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("VBELT_ACTIONS", &ok);
    return ok && n > 0 ? n : kDefaultActions;
}

QString Summary(const Stats &s)
{
    return QStringLiteral("%1 actions, %2 Ends, %10 dead ends, %3 dialog answers, deepest step %4, "
                          "completed steps 1-5: %5 %6 %7 %8 %9")
        .arg(s.actions)
        .arg(s.runs)
        .arg(s.dialogs)
        .arg(s.deepest)
        .arg(s.completed[1])
        .arg(s.completed[2])
        .arg(s.completed[3])
        .arg(s.completed[4])
        .arg(s.completed[5])
        .arg(s.deadEnds);
}

} // namespace

// The offscreen platform notes every raise and keyboard grab it cannot do; thousands of actions
// would bury the test's own output under them.
QtMessageHandler g_previousHandler = nullptr;
void DropPlatformNotes(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && message.startsWith(QLatin1String("This plugin does not support")))
        return;
    g_previousHandler(type, context, message);
}

class TestRandomUse : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        g_previousHandler = qInstallMessageHandler(DropPlatformNotes);
    }
    void cleanupTestCase() { qInstallMessageHandler(g_previousHandler); }

    void randomUse_data()
    {
        QTest::addColumn<quint32>("seed");
        if (qEnvironmentVariableIsSet("VBELT_SOAK_SECONDS"))
            return;
        for (quint32 seed : SeedsFromEnvironment(1, 5))
            QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << seed;
    }

    void randomUse()
    {
        if (qEnvironmentVariableIsSet("VBELT_SOAK_SECONDS"))
            QSKIP("soak run");
        QFETCH(quint32, seed);
        RandomUser user(seed, ActionsFromEnvironment());
        const QString failure = user.run();
        qInfo("seed %u: %s", seed, qPrintable(Summary(user.stats())));
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

    // Consecutive seeds for as long as VBELT_SOAK_SECONDS says; stops at the first failure.
    void soak()
    {
        bool ok = false;
        const int seconds = qEnvironmentVariableIntValue("VBELT_SOAK_SECONDS", &ok);
        if (!ok || seconds <= 0)
            QSKIP("set VBELT_SOAK_SECONDS for a long run");
        quint32 seed = SeedsFromEnvironment(1000, 1000).first();
        QElapsedTimer clock;
        clock.start();
        Stats total;
        int seeds = 0;
        while (clock.elapsed() < qint64(seconds) * 1000) {
            RandomUser user(seed, ActionsFromEnvironment());
            const QString failure = user.run();
            const Stats &s = user.stats();
            total.actions += s.actions;
            total.runs += s.runs;
            total.deadEnds += s.deadEnds;
            total.dialogs += s.dialogs;
            total.deepest = qMax(total.deepest, s.deepest);
            for (int k = 1; k <= 5; ++k)
                total.completed[k] += s.completed[k];
            ++seeds;
            QVERIFY2(failure.isEmpty(), qPrintable(failure));
            ++seed;
        }
        qInfo("soak: %d seeds x %d actions in %lld s: %s", seeds, ActionsFromEnvironment(), clock.elapsed() / 1000,
              qPrintable(Summary(total)));
    }
};

int main(int argc, char *argv[])
{
    // The save dialog keeps its last folder and history in the user's settings; settings of the
    // run's own make a seed's replay take the same course as its first run.
    QTemporaryDir settings;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(settings.path()));
    // The soak is one test function that runs for as long as it is told.
    if (const int soak = qEnvironmentVariableIntValue("VBELT_SOAK_SECONDS"); soak > 0)
        qputenv("QTEST_FUNCTION_TIMEOUT", QByteArray::number((qint64(soak) + 600) * 1000));
    QApplication app(argc, argv);
    TestRandomUse test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_random_use.moc"
