#pragma once
#include <QString>

class Wizard;

namespace random_use {

// What saving the design on show and reopening it in a fresh program gave.
struct Reopened
{
    bool compared = false;     // the step on show was complete, the design was saved and reopened
    bool sameWindows = false;  // the lists, box texts and the buttons of the step on show are the same
    bool stopped = false;      // the replay stopped at a value its checks refuse
    QString mismatch;          // what must not differ, but did
};

// Where the step on show is complete: the file must read back, its replay must not stop, the
// reopened windows must show the same lists, box texts, results and buttons, and saving them
// again must give the same file; `mismatch` says what differed, with the saved file.
Reopened SaveAndReopen(Wizard &wizard);

}  // namespace random_use
