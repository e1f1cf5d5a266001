#pragma once
#include <QString>

class Wizard;

namespace random_use {

// What saving the design on show and reopening it in a fresh program gave.
struct Reopened
{
    bool compared = false;      // the step on show was complete, the design was saved and reopened
    bool sameWindows = false;   // the lists, box texts and the buttons of the step on show are the same
    bool stopped = false;       // the replay stopped at a value its checks refuse
    QString mismatch;           // what must not differ, but did
};

// Where the step on show is complete: the file must read back, the reopened windows must hold
// the same box texts, and saving them again must give the same file. The lists and results may
// differ where the windows keep a result computed before a later edit (a changed a0 keeps the
// centre distance computed from the old one until Ld is typed again), which the typed texts
// cannot bring back; sameWindows tells how often they are equal.
Reopened SaveAndReopen(Wizard &wizard);

} // namespace random_use
