#pragma once
#include <QHash>
#include <QLineEdit>
#include <QList>
#include <QSet>
#include <QString>

#include "core/number_text.h"

class QObject;
class QWidget;
class Wizard;

// What must hold after every action, whatever the state tables say: finite values in the record,
// no undefined or overlarge number on screen, well-formed lists built from their segments, boxes
// holding what their key filter lets in, and lists that agree with the boxes they lead on from.

namespace random_use {

class Answerer;

class Invariants
{
public:
    explicit Invariants(const Answerer &answerer) : m_answerer(&answerer) {}

    // Follows a new wizard; nothing of the last one's lists and confirmations carries over.
    // `pasted`: the boxes whose text may have come from the clipboard.
    void restart(Wizard &wizard, const QSet<const QObject *> &pasted);
    // The first invariant broken, or an empty text.
    QString check();

private:
    QList<QWidget *> loadedWindows() const;
    // An open report is the report of the design on show: step 5 shown with its list complete, and
    // the report composed from the session's record and list as they are now.
    QString checkReport();
    // Independent of any model of the rules: a list that a window offers to lead on with (its
    // Next, or Save in step 5, enabled) says exactly what the boxes of its own and the earlier
    // windows show; and no list anywhere holds a value its check refused.
    QString checkConsistency();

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
    static QString LineAfter(const QString &list, const QString &label);
    // The number a line's value begins with, or the whole value when it is a text.
    static QString LeadingNumberOr(const QString &value);
    QList<Source> sources(int step) const;

    // The speeds and angles the designer confirmed with Yes, as the questions wrote them.
    void noteConfirmations();

    // KA within 1 to 1.8, ε at most 0.02, a speed outside 5 to 25 m/s or an angle below 120°
    // only once confirmed, never an angle below 90°, a centre distance or a dd2 not above zero.
    QString refusedValueIn(const QString &list) const;

    QString checkRecord();

    // No text shows inf or nan or a number too large for a real.
    QString checkTexts();

    // Every list is well formed; a list that changed is the previous step's list followed by the
    // step's saved segment (step 1: the head of the current record).
    QString checkLists();
    static QString ListShapeProblem(int step, const QString &text);

    // The key filter lets only digits and one point into a box (a paste is not filtered).
    QString checkBoxes();

    const Answerer *m_answerer;
    Wizard *m_wizard = nullptr;
    const QSet<const QObject *> *m_pasted = nullptr;
    int m_confirmationsRead = 0;
    QSet<QString> m_confirmedSpeeds;
    QSet<QString> m_confirmedAngles;
};

}  // namespace random_use
