#include "app/design_replay.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <charconv>

#include "app/wizard.h"
#include "core/design_limits.h"
#include "core/design_math.h"
#include "core/design_session.h"
#include "core/number_text.h"
#include "shell/list_box.h"
#include "shell/scripted_answers.h"
#include "steps/form_dai_xing.h"
#include "steps/form_f0.h"
#include "steps/form_vdai_main.h"
#include "steps/form_z.h"
#include "steps/forma.h"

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

// A box that already holds the text is typed into again, as a designer adds a character and
// takes it away, so that its handler runs once more with the same value.
bool Retype(QLineEdit *box, const QString &text)
{
    if (text == box->text() && !text.isEmpty()) {
        QString other = text + (text.contains(u'.') ? QStringLiteral("0") : QStringLiteral("."));
        if (other.size() > box->maxLength())
            other = text.chopped(1);
        if (!Type(box, other))
            return false;
    }
    return Type(box, text);
}

bool Press(QPushButton *button)
{
    if (!button->isEnabled())
        return false;
    button->click();
    return !ScriptedAnswers::active()->takeRefusal();
}

// The shortest box text that reads back as `value`, or nothing where none fits the box.
QString TypedText(float value, int longest)
{
    char digits[64];
    const auto written = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed);
    QString text = QString::fromLatin1(digits, written.ptr - digits);
    if (text.startsWith(QStringLiteral("0.")) && text.size() > longest)
        text = text.mid(1);
    // A box full of nines can read as the next power of ten, whose own digits are one too many.
    if (written.ec == std::errc() && text.size() > longest) {
        const QString nines(longest, u'9');
        if (static_cast<float>(LeadingValue(nines)) == value)
            return nines;
    }
    if (written.ec != std::errc() || text.size() > longest || static_cast<float>(LeadingValue(text)) != value
        || text.startsWith(u'-'))
        return QString();
    return text;
}

// The shortest answer of the dd2 entry that reads back as `value`.
QString EnteredText(float value)
{
    char digits[64];
    const auto written = std::to_chars(digits, digits + sizeof digits, value);
    const QString text = QString::fromLatin1(digits, written.ptr - digits);
    float read = 0;
    return written.ec == std::errc() && ParseEnteredNumber(text, &read) && read == value ? text : QString();
}

// The belt type of an earlier pass through step 2: the final one where its minimum admits that
// pass's dd1, else the largest that does; the type takes no part in Ld' and a.
QString EarlierBeltType(const QString &final, const QString &dd1)
{
    const float value = static_cast<float>(LeadingValue(dd1));
    QString fitting;
    for (int i = 0; i < BeltTypeCount(); ++i) {
        const QString name = BeltTypeAt(i).name;
        if (DesignLimits::SmallPulleyBelowMinimum(value, BeltTypeAt(i).ddMin))
            continue;
        if (name == final)
            return final;
        fitting = name;
    }
    return fitting.isEmpty() ? final : fitting;
}

// Results of step 3 that a later edit did not reach (a changed a0 leaves a as it was, new
// diameters leave Ld' and a) are kept as the inputs they were computed from; where these cannot
// be written as typing gives them, the file keeps the final texts only.
void KeepLengthBases(DesignFile &d, const DesignRecord &rec, const LengthBasis &shown)
{
    const auto sameDiameters = [&rec](const LengthBasis &b) { return b.dd1 == rec.dd1 && b.dd2 == rec.dd2; };
    const LengthBasis &typed = rec.lengthBasis;
    // A diameter that did not change keeps its own text, so that the replay sees it unchanged.
    const auto dd1Text = [&](float dd1) { return dd1 == rec.dd1 ? d.dd1 : TypedText(dd1, 4); };
    const auto dd2Text = [&](float dd2) { return dd2 == rec.dd2 ? d.dd2 : EnteredText(dd2); };
    if (rec.Ld != 0 && (typed.a0 != rec.a0 || !sameDiameters(typed))) {
        d.lengthA0 = typed.a0 == rec.a0 ? d.a0 : TypedText(typed.a0, 8);
        d.lengthDd1 = dd1Text(typed.dd1);
        d.lengthDd2 = dd2Text(typed.dd2);
    }
    if (rec.a0 != 0 && !sameDiameters(shown)) {
        d.shownDd1 = dd1Text(shown.dd1);
        d.shownDd2 = dd2Text(shown.dd2);
    }
    const bool lengthWhole = !d.lengthA0.isEmpty() && !d.lengthDd1.isEmpty() && !d.lengthDd2.isEmpty();
    const bool shownWhole = !d.shownDd1.isEmpty() && !d.shownDd2.isEmpty();
    const bool lengthWanted = !d.lengthA0.isEmpty() || !d.lengthDd1.isEmpty() || !d.lengthDd2.isEmpty();
    const bool shownWanted = !d.shownDd1.isEmpty() || !d.shownDd2.isEmpty();
    if ((lengthWanted && !lengthWhole) || (shownWanted && !shownWhole)) {
        d.lengthA0 = d.lengthDd1 = d.lengthDd2 = QString();
        d.shownDd1 = d.shownDd2 = QString();
    }
}

}  // namespace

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
        d.beltType = type > 0 ? BeltTypeAt(type - 1).name : QString();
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
        KeepLengthBases(d, rec, s3->shownBasis());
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
        d.P1Emptied = d.P1.isEmpty() && s4->cmdCha2->isEnabled();
        d.deltaP1Emptied = d.deltaP1.isEmpty() && s4->cmdCha3->isEnabled();
        if (d.step == 4)
            d.complete = s4->cmdNext->isEnabled();
    }
    if (d.step == 5) {
        FormF0 *s5 = wizard.step5();
        d.complete = s5->cmdSave->isEnabled();
        // Each result button opens the next one once its result is the design's.
        d.F0Shown = !d.complete && s5->cmdFQ->isEnabled();
        d.FQShown = d.F0Shown && s5->cmdJG->isEnabled();
    }
    wizard.reportTextsInto(d);
    return d;
}

QString ReplayDesign(Wizard &wizard, const DesignFile &design)
{
    const QString refused = DesignReplay(wizard, design).run();
    wizard.useReportTexts(design);
    return refused;
}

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

// Step 2 is typed first with the diameters the Ld' that a took was computed from, where these
// differ from the final ones; step 3 then brings the later diameters.
bool DesignReplay::step2(bool finish)
{
    const DesignFile &d = m_design;
    if (d.step >= 3 && !d.lengthA0.isEmpty()) {
        const bool earlier = d.lengthDd1 != d.dd1 || d.lengthDd2 != d.dd2;
        return step2Pass(EarlierBeltType(d.beltType, d.lengthDd1), d.lengthDd1, d.lengthDd2,
                         earlier || d.speedAcceptedOutsideRange, true);
    }
    return step2Pass(d.beltType, d.dd1, d.dd2, d.speedAcceptedOutsideRange, finish);
}

// One pass through step 2; a speed outside the advised range is accepted as the file says, and
// on an earlier pass as the designer must have accepted it to go on.
bool DesignReplay::step2Pass(const QString &beltType, const QString &dd1, const QString &dd2, bool speedAccepted,
                             bool finish)
{
    FormDaiXing *w = m_wizard.step2();
    for (int i = 0; i < BeltTypeCount(); ++i) {
        if (BeltTypeAt(i).name == beltType && w->ComboDaiXing->currentIndex() != i + 1) {
            w->ComboDaiXing->setCurrentIndex(i + 1);
            w->ComboDaiXing_selected(i + 1);
        }
    }
    // A pass after the first finds the box holding its text where the dd2 button waits for a new one.
    if (!(w->cmdDd2->isEnabled() ? Type(w->TextDd1, dd1) : Retype(w->TextDd1, dd1)))
        return refused(w->TextDd1->accessibleName());
    if (dd2.isEmpty() && !finish)
        return true;
    ScriptedAnswers::active()->answerNextEntry(dd2);
    // The dd1 check sends the designer back to dd1 and disables the button; a refused dd2 leaves it.
    if (!Press(w->cmdDd2))
        return refused((w->cmdDd2->isEnabled() ? w->TextDd2 : w->TextDd1)->accessibleName());
    ScriptedAnswers::active()->takeEntry();
    if (!w->cmdV->isEnabled())
        return refused(w->TextDd2->accessibleName());
    if (!finish)
        return true;
    ScriptedAnswers::active()->answerNextQuestion(speedAccepted);
    if (!Press(w->cmdV) || !w->cmdNext->isEnabled())
        return refused(w->TextV->accessibleName());
    return true;
}

// From step 3 to step 2 and, with other diameters, on to step 3 again. Back opens once an angle
// was taken; before that the angle button leads there, as a refused angle does.
bool DesignReplay::againInStep2(const QString &beltType, const QString &dd1, const QString &dd2, bool speedAccepted)
{
    Forma *w = m_wizard.step3();
    if (!w->cmdBack->isEnabled()) {
        if (!w->cmdα1->isEnabled())
            return refused(w->TextLd->accessibleName());
        ScriptedAnswers::active()->answerNextQuestion(false);
        w->cmdα1->click();
        ScriptedAnswers::active()->takeRefusal();
    }
    if (m_wizard.currentStep() == 3 && !Press(w->cmdBack))
        return refused(w->Textα1->accessibleName());
    if (!step2Pass(beltType, dd1, dd2, speedAccepted, true))
        return false;
    FormDaiXing *s2 = m_wizard.step2();
    return Press(s2->cmdNext) || refused(s2->listBox()->accessibleName());
}

bool DesignReplay::step3(bool finish)
{
    Forma *w = m_wizard.step3();
    const DesignFile &d = m_design;
    // Ld is typed under the a0 and the diameters its Ld' came from, the later a0 under the
    // diameters of the Ld' on show, and the final diameters come last.
    const QString typedA0 = d.lengthA0.isEmpty() ? d.a0 : d.lengthA0;
    const std::pair<QString, QString> final{d.dd1, d.dd2};
    const std::pair<QString, QString> typed = d.lengthA0.isEmpty() ? final : std::pair{d.lengthDd1, d.lengthDd2};
    const std::pair<QString, QString> shown = d.shownDd1.isEmpty() ? final : std::pair{d.shownDd1, d.shownDd2};
    if (!Type(w->Texta0, typedA0))
        return refused(w->Texta0->accessibleName());
    if (!Type(w->TextLd, d.Ld))
        return refused((typedA0.isEmpty() || !w->TextLd->isEnabled() ? w->Texta0 : w->TextLd)->accessibleName());
    if (shown != typed) {
        const QString type = shown == final ? d.beltType : EarlierBeltType(d.beltType, shown.first);
        if (!againInStep2(type, shown.first, shown.second, shown != final || d.speedAcceptedOutsideRange))
            return false;
        if (!Retype(w->Texta0, d.a0))
            return refused(w->Texta0->accessibleName());
    } else if (!Type(w->Texta0, d.a0)) {
        return refused(w->Texta0->accessibleName());
    }
    if (final != shown && !againInStep2(d.beltType, final.first, final.second, d.speedAcceptedOutsideRange))
        return false;
    // A later a0 that empties the boxes takes the typed Ld with it.
    if (w->TextLd->text() != d.Ld)
        return refused(w->Texta0->accessibleName());
    if (!finish)
        return true;
    if (!w->cmdα1->isEnabled())
        return refused((w->TextLd->isEnabled() ? w->TextLd : w->Texta0)->accessibleName());
    ScriptedAnswers::active()->answerNextQuestion(d.angleAcceptedOutsideRange);
    if (!Press(w->cmdα1) || !w->cmdNext->isEnabled()) {
        // An Ld that leaves no positive centre distance is refused before any angle is taken.
        const bool lengthRefused = m_wizard.currentStep() == 3
                                   && !DesignLimits::CentreDistancePositive(ReadBack(w->Texta->text()));
        return refused((lengthRefused ? w->TextLd : w->Textα1)->accessibleName());
    }
    return true;
}

bool DesignReplay::step4(bool finish)
{
    FormZ *w = m_wizard.step4();
    const DesignFile &d = m_design;
    const std::pair<QLineEdit *, QString> boxes[] = {
        {w->TextP1, d.P1}, {w->TextΔP1, d.deltaP1}, {w->TextKα, d.Kalpha}, {w->TextKL, d.KL}};
    // A box emptied again after typing is typed into and emptied, which opens the next button.
    for (auto [box, emptied] : {std::pair{w->TextP1, d.P1Emptied}, {w->TextΔP1, d.deltaP1Emptied}})
        if (emptied && (!Type(box, QStringLiteral("1")) || !Type(box, QString())))
            return refused(box->accessibleName());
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
    const DesignFile &d = m_design;
    if (!finish) {
        if (d.F0Shown && !Press(w->cmdF0))
            return refused(w->TextF0->accessibleName());
        if (d.FQShown && !Press(w->cmdFQ))
            return refused(w->TextFQ->accessibleName());
        return true;
    }
    if (!Press(w->cmdF0))
        return refused(w->TextF0->accessibleName());
    if (!Press(w->cmdFQ))
        return refused(w->TextFQ->accessibleName());
    if (!Press(w->cmdJG))
        return refused(w->Label1->text().isEmpty() ? w->TextFQ->accessibleName() : w->Label1->text());
    return true;
}
