#pragma once
#include <QString>

#include "core/design_file_format.h"

class Wizard;

// The design the step windows hold, as a design file keeps it.
DesignFile CaptureDesign(Wizard &wizard);

// Types the design into the windows of a wizard that holds no design yet, step by step, through
// the windows' own handlers, and leaves the step the file reached on show; the report texts go to
// the design's report. Returns the caption of
// the field whose value a check refused (the replay stopped at its step), or an empty text.
QString ReplayDesign(Wizard &wizard, const DesignFile &design);

// The friend of the step windows that types and chooses as the designer does.
class DesignReplay
{
public:
    DesignReplay(Wizard &wizard, const DesignFile &design) : m_wizard(wizard), m_design(design) {}
    QString run();

private:
    bool replayStep(int k, bool finish);
    bool step1(bool finish);
    bool step2(bool finish);
    bool step2Pass(const QString &beltType, const QString &dd1, const QString &dd2, bool speedAccepted, bool finish);
    bool againInStep2(const QString &beltType, const QString &dd1, const QString &dd2, bool speedAccepted);
    bool step3(bool finish);
    bool step4(bool finish);
    bool step5(bool finish);
    bool refused(const QString &caption);

    Wizard &m_wizard;
    const DesignFile &m_design;
    QString m_refused;
};
