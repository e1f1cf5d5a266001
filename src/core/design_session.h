#pragma once
#include <QObject>
#include <QString>
#include <array>

#include "core/design_model.h"
#include "core/design_record.h"

// One design run: the record behind typed accessors, the list each step window shows, the change
// flags with the rules of Next and Back, and the hints that one step gives the next. The windows
// read and write the session; none reads another window.
class DesignSession final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DesignSession)
public:
    static constexpr int kSteps = 5;

    explicit DesignSession(QObject *parent = nullptr);

    const DesignRecord &record() const { return m_record; }
    // The design's inputs as typed and the rules they go through.
    DesignModel &model() { return m_model; }
    const DesignModel &model() const { return m_model; }
    // Replaces every value at once: a test's fixture, or a design to be continued.
    void setRecord(const DesignRecord &record) { m_record = record; }
    // Forgets the design, lists included, for a design opened from a file.
    void reset();

    // Step 1.
    void setP(float value) { m_record.P = value; }
    void setN1(float value) { m_record.n1 = value; }
    void setN2(float value) { m_record.n2 = value; }
    void setEpsilon(float value) { m_record.epsilon = value; }
    // Records the load character; returns whether it differs from the one recorded before.
    bool setLoadType(const QString &caption);
    void setKA(float value) { m_record.KA = value; }
    void setPc(float value) { m_record.Pc = value; }
    // Step 2: the belt type of the list (0 = Y … 6 = E) with its minimum dd1 and mass per metre;
    // each diameter also decides its pulley's structure.
    void chooseBeltType(int index);
    void setDd1(float value);
    void setDd2(float value);
    void setV(float value) { m_record.v = value; }
    // How the recorded speed was accepted: within the advised range, or by the designer outside it.
    void setSpeedAcceptedOutsideRange(bool outside) { m_record.speedAcceptedOutsideRange = outside; }
    // Step 3.
    void setA0(float value) { m_record.a0 = value; }
    void setLd(float value) { m_record.Ld = value; }
    // Ld' as shown and what it was computed from; the centre distance is computed from both.
    void setLd0(float value, const LengthBasis &basis)
    {
        m_record.Ld0 = value;
        m_record.lengthBasis = basis;
    }
    void setA(float value) { m_record.a = value; }
    void setAlpha1(float value) { m_record.alpha1 = value; }
    // How the recorded wrap angle was accepted: at or above 120°, or by the designer below it.
    void setAngleAcceptedOutsideRange(bool outside) { m_record.angleAcceptedOutsideRange = outside; }
    // Step 4.
    void setP1(float value) { m_record.P1 = value; }
    void setDeltaP1(float value) { m_record.deltaP1 = value; }
    void setKalpha(float value) { m_record.Kalpha = value; }
    void setKL(float value) { m_record.KL = value; }
    void setZ(float value) { m_record.z = value; }
    // Step 5.
    void setF0(float value) { m_record.F0 = value; }
    void setFQ(float value) { m_record.FQ = value; }

    // Whether step k (1 to 5) changed since its list was last carried on.
    bool isChanged(int step) const;
    void markChanged(int step);

    // The list that the window of `step` shows: the list of the step before it as it was when
    // this step was last completed or reached by a carrying Next, and this step's own segment.
    QString listThrough(int step) const { return m_lists[step - 1]; }
    // The step's own part of the list: the head of the list for step 1, a segment otherwise.
    QString segment(int step) const;
    // The step has computed its last result: its list becomes the previous step's list and the
    // new segment (for step 1, the head of the list).
    void completeStep(int step, const QString &segment);
    // The window of `step`, shown for the first time, takes the previous step's list.
    void inheritList(int step);

    // Next of step k (1 to 4), when step k changed: step k + 1 shows step k's list and its own
    // saved segment, and it and the later steps must be completed again. Returns whether it
    // carried anything.
    bool carry(int step);
    // Back of step k (2 to 5): step k − 1 counts as unchanged, and so does step 5 once its list
    // holds the current design.
    void back(int step);
    // Step 5's list was rebuilt, or found current, by the structure button.
    void confirmStep5List() { m_step5Current = true; }
    bool step5ListIsCurrent() const { return m_step5Current; }

    // What Next of step 2 tells step 3: the range for a0. What Next of step 3 tells step 4: the
    // transmission ratio.
    QString a0Hint() const;
    QString ratioHint() const;

signals:
    // The list of `step` changed; its window shows listThrough(step).
    void listChanged(int step);

private:
    bool DesignRecord::*flag(int step) const;

    DesignRecord m_record;
    DesignModel m_model{*this};
    std::array<QString, kSteps> m_lists;
    bool m_step5Current = false;
};
