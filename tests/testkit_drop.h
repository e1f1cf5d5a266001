#pragma once
#include <QStringList>

class QWidget;

// Drags files from outside the program (a file manager) over `target` and drops them at its middle,
// as the window system delivers such a drag: entered, moved, dropped, each through the window
// under the pointer. True when the program took the drop.
bool DropFiles(QWidget *target, const QStringList &paths);
