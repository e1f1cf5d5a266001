#pragma once
#include <QString>

class QTextBrowser;

// The user guide, compiled into the program, in a window of its own: opened by F1 in any window,
// brought to the front when it is already open. Unlike the step windows it may be closed from
// its title bar; it holds nothing of the design.
QTextBrowser *ShowUserGuide();
QTextBrowser *OpenUserGuide();  // nullptr while the guide is not shown

// The anchor a heading gets in the guide's table of contents, as the guide's links spell it.
QString HeadingAnchor(const QString &heading);
