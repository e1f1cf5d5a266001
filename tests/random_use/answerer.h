#pragma once
#include <QDir>
#include <QHash>
#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <functional>
#include <random>

class QFileDialog;
class QInputDialog;
class QMenu;
class QPrintDialog;
class QWidget;

// The dice of a seeded run, and the hand that answers every dialog the run opens.

namespace random_use {

// The run's only source of chance: the same seed gives the same actions and the same answers.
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

// An object's name for a failure report: window.object, or its class where it has no name.
QString NameOf(const QObject *object);
// Presses and releases a key on the widget, as long as the press leaves the widget there.
void PressKey(QWidget *widget, Qt::Key key, const QString &text, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// A window that the user brings to the front, as a click on its title bar does.
void Activate(QWidget *window);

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
    Answerer(Dice &dice, const QString &folder, std::function<void(const QString &)> fail);

    int count() const { return int(m_seen.size()); }
    const QList<SeenDialog> &seen() const { return m_seen; }
    // The last dialog shown since `from` of this kind whose text starts with `prefix`.
    const SeenDialog *find(int from, const QString &prefix, const QString &kind = QStringLiteral("QMessageBox")) const;
    void setComboPopupOpen(bool open) { m_comboPopup = open; }
    // A designer who gets on with the design: mostly Yes, OK and the proposed diameter.
    void setCooperative(bool cooperative) { m_cooperative = cooperative; }
    // The files the saves of the run have written, with their content, to tell whether one was lost.
    QHash<QString, QByteArray> &files() { return m_files; }
    QString existingFile() const { return QDir(m_folder).filePath(QStringLiteral("existing.Txt")); }

    int answered = 0;

private:
    static void WriteFile(const QString &path, const QByteArray &bytes);
    void later(QWidget *widget, std::function<void()> action);
    int record(QWidget *widget, SeenDialog seen);
    void poll();
    void answerMessage(QMessageBox *box);
    void answerInput(QInputDialog *input, bool first);
    void answerSave(QFileDialog *dialog);
    void answerPrint(QPrintDialog *dialog);
    void answerMenu(QMenu *menu);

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

}  // namespace random_use
