#pragma once
#include "core/design_session.h"
#include <QAbstractButton>
#include <QHash>
#include <QLineEdit>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <functional>
#include <set>

#include "app/wizard.h"
#include "core/number_text.h"
#include "random_use/answerer.h"

class FormCha;
class FormDaiXing;
class FormF0;
class ReportWindow;
class FormVdaiMain;
class FormZ;
class Forma;

// The model of the windows' rules that the random user is checked against.

namespace random_use {

// What the state tables say every button and box must be, kept up to date from the same
// events the windows react to (text changes, clicks, focus) and the answers the dialogs got;
// and which step windows must be visible.
class Expected : public QObject
{
public:
    Expected(Wizard &wizard, Answerer &answerer, std::function<void(const QString &)> fail);

    std::set<int> visible{1};
    QSet<const QObject *> pasted;  // boxes whose text may have come from the clipboard
    int completed[6] = {};         // completing-button successes per step

    void attachNew();

    // The first state that differs from the tables, or an empty text.
    QString mismatch() const;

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

    void move(int from, int to);

    // Records the number of dialogs seen when a button goes down, so its click reads the answers
    // given while its handler ran.
    void mark(QAbstractButton *button);
    int since(QAbstractButton *button) const { return m_marks.value(button, m_answerer.count()); }
    template <class F> void onClick(QAbstractButton *button, F handler)
    {
        mark(button);
        connect(button, &QAbstractButton::clicked, this, [this, button, handler] { handler(since(button)); });
    }
    template <class F> void onText(QLineEdit *box, F handler) { connect(box, &QLineEdit::textChanged, this, handler); }

    void attach1(FormVdaiMain *w);

    void redo2() { m_s2.dd2 = m_s2.v = m_s2.next = false; }

    // ε above 0.02, compared as the stored real.
    bool epsilonRefused() const { return m_wizard.session().record().epsilon > 0.02f; }
    // The Pc button waits for a valid KA and for P, n1 and n2 free of the refused "0".
    bool pcComputable() const;
    void attach2(FormDaiXing *w);
    void attach3(Forma *w);
    void attach4(FormZ *w);
    void attach5(FormF0 *w);
    void attachCha(int i);
    void attachReport(ReportWindow *w);

    // The a0 range of step 3 holds 0.7 (dd1 + dd2) and 2 (dd1 + dd2) of the current diameters;
    // a bound that cannot be stored as a real is left out rather than shown wrong.
    void checkA0Hint();
    void checkRatioHint();

    // Nothing is lost by a save: a written file holds the list exactly, and a failed save leaves
    // the file that was there as it was.
    void checkSave(int from);
    // The same for an export of the report: a written file holds a document.
    void checkExport(int from);
    // `wanted`: the bytes a written file must hold; empty for any document, remembered as written.
    void checkWritten(int from, const QString &failure, const QByteArray &wanted);

    Wizard &m_wizard;
    Answerer &m_answerer;
    std::function<void(const QString &)> m_fail;
    QHash<const QAbstractButton *, int> m_marks;
    QPointer<FormVdaiMain> m_w1;
    QPointer<FormDaiXing> m_w2;
    QPointer<Forma> m_w3;
    QPointer<FormZ> m_w4;
    QPointer<FormF0> m_w5;
    QPointer<ReportWindow> m_report;
    Step1 m_s1;
    Step2 m_s2;
    Step3 m_s3;
    Step4 m_s4;
    Step5 m_s5;
    Cha m_cha[3];
};

}  // namespace random_use
