#pragma once
#include <QString>

#include "core/design_record.h"

class DesignSession;

// The design as the designer gives it, kept in the core: the texts as typed and the rules that
// decide what they do to the design, so that a window shows the model and forwards its keys and
// clicks, and a caller without windows can give the same input. Steps 1 to 3 are held here; steps
// 4 and 5 still keep their rules in their windows and reach the design through the session.
class DesignModel
{
public:
    explicit DesignModel(DesignSession &session) : m_session(session) {}

    // Forgets every text, for a design started anew.
    void reset();

    // Step 1. The inputs as typed, in the order of the window's boxes.
    enum class Step1Input { P, n1, epsilon, n2, KA };
    QString text(Step1Input input) const { return m_texts[int(input)]; }
    // A typed text; false when it was refused and the design kept the value before it: a bare "0"
    // in P, n1 or n2, a KA outside its limits. Every edit asks for Pc again.
    bool type(Step1Input input, const QString &text);
    // ε above its limit holds the designer in its box: no load character is taken, Pc and Next
    // do nothing, until it is corrected.
    bool epsilonRefused() const;
    // An option of the load character took the focus; false while ε is refused, and for a caption
    // that is none of the options'.
    bool chooseLoad(const QString &caption);
    // An option was clicked; false while ε is refused, and the option of the record stays chosen.
    bool clickLoad();
    // Pc waits for a valid KA, and for P, n1 and n2 free of the refused "0" (whose value is the
    // one before it, which the list would otherwise show under the box's "0").
    bool pcComputable() const;
    // Computes Pc and step 1's list; false while ε is refused.
    bool computePc();
    // 下一步 of step 1 leads on: Pc was computed for the inputs on show.
    bool step1Complete() const { return m_step1Complete; }
    // Next of step 1: the speeds as typed go on with the design; false while ε is refused.
    bool next();

    // Step 2. The entry of the belt-type list (0 for none, 1 to 7 for Y to E) and dd1 as typed.
    int beltTypeEntry() const { return m_beltTypeEntry; }
    QString dd1Text() const { return m_dd1Text; }
    // The answer last accepted in the dd2 entry dialog, as typed: what a design file keeps of dd2.
    QString dd2Entered() const { return m_dd2Entered; }
    // The computed large-pulley diameter, the default answer of the entry dialog.
    float dd2Computed() const { return m_dd2Computed; }
    // A belt type chosen: dd2 and v are to be computed again, and dd2 waits for a dd1.
    void chooseBeltType(int entry);
    // dd1 typed; false for a refused "0", which keeps the value before it and holds 大轮直径.
    bool typeDd1(const QString &text);
    // A later step, or a belt speed not accepted, sends the designer back to dd1.
    void redoSmallPulley();
    // Step 1 changed and carried on: v and Next wait again.
    void step2EarlierStepChanged();
    enum class Dd2Proposal { BelowMinimum, Invalid, Proposed };
    // 大轮直径 pressed: dd1 below the type's minimum is refused (and the button waits for
    // another dd1), a proposal that cannot be computed is invalid.
    Dd2Proposal proposeDd2();
    enum class Dd2Answer { NotANumber, NotPositive, Taken };
    // The text the designer answered in the entry dialog; a number not above zero is asked again.
    Dd2Answer enterDd2(const QString &text);
    enum class SpeedCheck { Invalid, Within, Ask };
    // 带速V pressed: within 5–25 m/s the step is complete; outside, the designer is asked.
    SpeedCheck computeSpeed();
    // The designer's answer to a belt speed outside the advised range; no sends back to dd1.
    void answerSpeed(bool accepted);
    bool dd2Computable() const { return m_dd2Computable; }
    bool speedComputable() const { return m_speedComputable; }
    bool step2Complete() const { return m_step2Complete; }

    // Step 3. a0 and Ld as typed; Ld' (则初选基准长度Ld＇为) and a as shown, each computed only as
    // its own input changes, and what the Ld' on show was computed from.
    QString a0Text() const { return m_a0Text; }
    QString LdText() const { return m_LdText; }
    QString Ld0Shown() const { return m_Ld0Shown; }
    QString aShown() const { return m_aShown; }
    const LengthBasis &shownBasis() const { return m_shownBasis; }
    // a0 typed: Ld' is computed and Ld opens; an a0 of 0 empties Ld', Ld and a and closes Ld.
    void typeA0(const QString &text);
    // Ld typed: a is computed from it and the Ld' on show; an Ld of 0 empties a.
    void typeLd(const QString &text);
    bool LdOpen() const { return m_LdOpen; }
    enum class AngleCheck { LengthRefused, Invalid, Refused, Ask, Accepted };
    // 小带轮包角α1 pressed: an a not above 0 refuses the Ld, an angle below 90° sends the designer
    // back to dd1, below 120° the designer is asked; accepted, the step is complete.
    AngleCheck computeAngle();
    // The designer's answer to an angle below 120°; no leaves the step for dd1.
    void answerAngle(bool accepted);
    // Step 2 changed and carried on: Next waits again.
    void step3EarlierStepChanged() { m_step3Complete = false; }
    bool angleComputable() const { return m_angleComputable; }
    bool step3Complete() const { return m_step3Complete; }

private:
    void completeStep3();
    void completeStep2();

    DesignSession &m_session;
    QString m_texts[5];
    bool m_step1Complete = false;
    int m_beltTypeEntry = 0;
    QString m_dd1Text, m_dd2Entered;
    float m_dd2Computed = 0;
    bool m_dd2Computable = false, m_speedComputable = false, m_step2Complete = false;
    QString m_a0Text, m_LdText, m_Ld0Shown, m_aShown;
    LengthBasis m_shownBasis;
    bool m_LdOpen = false, m_angleComputable = false, m_step3Complete = false;
};
