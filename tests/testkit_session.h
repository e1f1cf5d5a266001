#pragma once
#include <QString>

#include "app/wizard.h"
#include "core/design_session.h"

// Fixtures that set the design session directly, where a test starts in the middle of a design.

// Changes values of the design record as a whole, as a design continued from elsewhere would.
template <class Change> void EditRecord(Wizard &wizard, Change change)
{
    DesignRecord r = wizard.session().record();
    change(r);
    wizard.session().setRecord(r);
}

// Step 3's window shows `list` as the list it reached (steps 1 and 2 not completed).
inline void ShowAsListThroughStep3(Wizard &wizard, const QString &list)
{
    wizard.step(3);
    wizard.session().completeStep(3, list);
}
