#include "app/design_replay.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "app/wizard.h"
#include "core/design_math.h"
#include "core/design_session.h"
#include "core/number_text.h"
#include "shell/list_box.h"
#include "shell/scripted_answers.h"
#include "steps/form_a.h"
#include "steps/form_dai_xing.h"
#include "steps/form_f0.h"
#include "steps/form_vdai_main.h"
#include "steps/form_z.h"

namespace {

// A text no typing could put into the box (longer than it takes, or into a box that cannot be
// reached) is refused like a value its check refuses.
bool Type(QLineEdit *box, const QString &text)
{
    if (text == box->text())
        return true;
    if (text.size() > box->maxLength() || !box->isEnabled() || box->isHidden())
        return false;
    box->setText(text);
    return !ScriptedAnswers::active()->takeRefusal();
}

bool Press(QPushButton *button)
{
    if (!button->isEnabled())
        return false;
    button->click();
    return !ScriptedAnswers::active()->takeRefusal();
}

} // namespace

DesignFile CaptureDesign(Wizard &wizard)
{
    DesignFile d;
    d.step = wizard.currentStep();
    const DesignRecord &rec = wizard.session().record();
    FormVdaiMain *s1 = wizard.step1();
    d.P = s1->TextP->text();
    d.n1 = s1->Textn1->text();
    d.epsilon = s1->Textε->text();
    d.n2 = s1->Textn2->text();
    d.loadType = rec.loadType;
    d.KA = s1->TextKA->text();
    // A refused factor stays in its box while the design goes on with the last valid one, which
    // the list shows; a refused value never reaches a saved file, so the file keeps that one.
    if (!d.KA.isEmpty() && !DesignLimits::KaWithinLimits(static_cast<float>(LeadingValue(d.KA))))
        d.KA = DesignLimits::KaWithinLimits(rec.KA) ? RealText(rec.KA) : QString();
    if (d.step == 1)
        d.complete = s1->cmdNext->isEnabled();
    if (d.step >= 2) {
        FormDaiXing *s2 = wizard.step2();
        const int type = s2->ComboDaiXing->currentIndex();
        d.beltType = type > 0 ? QString::fromUtf8(BeltTypeAt(type - 1).name) : QString();
        d.dd1 = s2->TextDd1->text();
        // The accepted dd2 counts while the speed button may use it.
        if (d.step > 2 || s2->cmdV->isEnabled() || s2->cmdNext->isEnabled())
            d.dd2 = s2->dd2Entered;
        d.speedAcceptedOutsideRange = rec.speedAcceptedOutsideRange;
        if (d.step == 2)
            d.complete = s2->cmdNext->isEnabled();
    }
    if (d.step >= 3) {
        Forma *s3 = wizard.step3();
        d.a0 = s3->Texta0->text();
        d.Ld = s3->TextLd->text();
        d.angleAcceptedOutsideRange = rec.angleAcceptedOutsideRange;
        if (d.step == 3)
            d.complete = s3->cmdNext->isEnabled();
    }
    if (d.step >= 4) {
        FormZ *s4 = wizard.step4();
        d.P1 = s4->TextP1->text();
        d.deltaP1 = s4->TextΔP1->text();
        d.Kalpha = s4->TextKα->text();
        d.KL = s4->TextKL->text();
        d.beltCountAccepted = d.step > 4 || s4->cmdNext->isEnabled();
        if (d.step == 4)
            d.complete = s4->cmdNext->isEnabled();
    }
    if (d.step == 5)
        d.complete = wizard.step5()->cmdSave->isEnabled();
    return d;
}

QString ReplayDesign(Wizard &wizard, const DesignFile &design) { return DesignReplay(wizard, design).run(); }

bool DesignReplay::refused(const QString &caption)
{
    m_refused = caption;
    return false;
}

QString DesignReplay::run()
{
    ScriptedAnswers answers;
    for (int k = 1; k <= m_design.step; ++k) {
        const bool finish = k < m_design.step || m_design.complete;
        if (!replayStep(k, finish))
            return m_refused;
        if (k < m_design.step) {
            StepWindow *window = m_wizard.step(k);
            if (!Press(window->nextButton()))
                return window->listBox()->accessibleName();
        }
    }
    return QString();
}

bool DesignReplay::replayStep(int k, bool finish)
{
    switch (k) {
    case 1: return step1(finish);
    case 2: return step2(finish);
    case 3: return step3(finish);
    case 4: return step4(finish);
    default: return step5(finish);
    }
}

bool DesignReplay::step1(bool finish)
{
    FormVdaiMain *w = m_wizard.step1();
    const DesignFile &d = m_design;
    for (auto [box, text] : {std::pair{w->TextP, d.P}, {w->Textn1, d.n1}, {w->Textε, d.epsilon}, {w->Textn2, d.n2}}) {
        if (!Type(box, text))
            return refused(box->accessibleName());
        // The slip rate is checked as the focus leaves its box.
        if (box == w->Textε && !DesignLimits::SlipRateWithinLimit(w->rec().epsilon))
            return refused(box->accessibleName());
    }
    // The option receives the focus, as a click or Tab gives it; a window not yet active gets
    // the focus event its activation would deliver.
    for (QRadioButton *option : w->Option1) {
        if (option->text() != d.loadType)
            continue;
        option->setFocus(Qt::OtherFocusReason);
        if (!option->hasFocus()) {
            QFocusEvent focusIn(QEvent::FocusIn, Qt::OtherFocusReason);
            QCoreApplication::sendEvent(option, &focusIn);
        }
    }
    if (!Type(w->TextKA, d.KA))
        return refused(w->TextKA->accessibleName());
    if (!finish)
        return true;
    if (!Press(w->cmdPc) || !w->cmdNext->isEnabled()) {
        for (QLineEdit *box : {w->TextP, w->Textn1, w->Textn2})
            if (box->text().isEmpty())
                return refused(box->accessibleName());
        return refused(w->TextKA->accessibleName());
    }
    return true;
}

bool DesignReplay::step2(bool finish)
{
    FormDaiXing *w = m_wizard.step2();
    const DesignFile &d = m_design;
    for (int i = 0; i < kBeltTypeCount; ++i) {
        if (QString::fromUtf8(BeltTypeAt(i).name) == d.beltType) {
            w->ComboDaiXing->setCurrentIndex(i + 1);
            w->ComboDaiXing_selected(i + 1);
        }
    }
    if (!Type(w->TextDd1, d.dd1))
        return refused(w->TextDd1->accessibleName());
    if (d.dd2.isEmpty() && !finish)
        return true;
    ScriptedAnswers::active()->answerNextEntry(d.dd2);
    if (!Press(w->cmdDd2))
        return refused(w->TextDd1->accessibleName());
    ScriptedAnswers::active()->takeEntry();
    if (!w->cmdV->isEnabled())
        return refused(w->TextDd2->accessibleName());
    if (!finish)
        return true;
    ScriptedAnswers::active()->answerNextQuestion(d.speedAcceptedOutsideRange);
    if (!Press(w->cmdV) || !w->cmdNext->isEnabled())
        return refused(w->TextV->accessibleName());
    return true;
}

bool DesignReplay::step3(bool finish)
{
    Forma *w = m_wizard.step3();
    if (!Type(w->Texta0, m_design.a0))
        return refused(w->Texta0->accessibleName());
    if (!Type(w->TextLd, m_design.Ld))
        return refused((m_design.a0.isEmpty() || !w->TextLd->isEnabled() ? w->Texta0 : w->TextLd)->accessibleName());
    if (!finish)
        return true;
    if (!w->cmdα1->isEnabled())
        return refused((w->TextLd->isEnabled() ? w->TextLd : w->Texta0)->accessibleName());
    ScriptedAnswers::active()->answerNextQuestion(m_design.angleAcceptedOutsideRange);
    if (!Press(w->cmdα1) || !w->cmdNext->isEnabled())
        return refused(w->Textα1->accessibleName());
    return true;
}

bool DesignReplay::step4(bool finish)
{
    FormZ *w = m_wizard.step4();
    const DesignFile &d = m_design;
    const std::pair<QLineEdit *, QString> boxes[] = {
        {w->TextP1, d.P1}, {w->TextΔP1, d.deltaP1}, {w->TextKα, d.Kalpha}, {w->TextKL, d.KL}};
    for (auto [box, text] : boxes)
        if (!Type(box, text))
            return refused(box->accessibleName());
    if (!finish)
        return true;
    if (!w->cmdZ->isEnabled()) {
        for (auto [box, text] : boxes)
            if (LeadingValue(text) == 0)
                return refused(box->accessibleName());
        return refused(w->TextKL->accessibleName());
    }
    ScriptedAnswers::active()->answerNextQuestion(d.beltCountAccepted);
    if (!Press(w->cmdZ) || !w->cmdNext->isEnabled())
        return refused(w->TextZ->accessibleName());
    return true;
}

bool DesignReplay::step5(bool finish)
{
    FormF0 *w = m_wizard.step5();
    if (!finish)
        return true;
    if (!Press(w->cmdF0))
        return refused(w->TextF0->accessibleName());
    if (!Press(w->cmdFQ))
        return refused(w->TextFQ->accessibleName());
    if (!Press(w->cmdJG))
        return refused(w->Label1->text().isEmpty() ? w->TextFQ->accessibleName() : w->Label1->text());
    return true;
}
