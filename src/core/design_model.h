#pragma once
#include <QString>

class DesignSession;

// The design as the designer gives it, kept in the core: the texts as typed and the rules that
// decide what they do to the design, so that a window shows the model and forwards its keys and
// clicks, and a caller without windows can give the same input. Step 1 is held here; the later
// steps still keep their rules in their windows and reach the design through the session.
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

private:
    DesignSession &m_session;
    QString m_texts[5];
    bool m_step1Complete = false;
};
