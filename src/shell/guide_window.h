#pragma once
#include <QString>

class QTextBrowser;
class QUrl;
class QWidget;

// The user guide, compiled into the program, in a window of its own: opened by F1 in any window,
// brought to the front when it is already open. Unlike the step windows it may be closed from
// its title bar; it holds nothing of the design.
// With a heading, the guide is scrolled to that section.
QTextBrowser *ShowUserGuide(const QString &heading = QString());
QTextBrowser *OpenUserGuide();  // nullptr while the guide is not shown

// The anchor a heading gets in the guide's table of contents, as the guide's links spell it.
QString HeadingAnchor(const QString &heading);

// The guide's headings of the windows: a step (1 to 5), the calculators, the report, the messages.
QString StepGuideHeading(int step);
QString CalculatorGuideHeading();
QString ReportGuideHeading();
QString MessagesGuideHeading();

// The section F1 opens in this window and in the dialogs opened from it.
void SetGuideSection(QWidget *window, const QString &heading);
// F1 anywhere in the program, dialogs and message boxes included, opens the guide at the section
// of the window it was pressed in. Installed once on the application; later calls do nothing.
void InstallHelpKey();

// The guide as HTML, the same text and anchors F1 shows, its pictures under images/ beside it:
// what the packages carry.
QString UserGuideHtml();

// 关于: the version, the licence, where the tables come from and the project's address, in a box
// with 关闭; the guide's link to it is AboutLink().
QString AboutText();
QUrl AboutLink();
void ShowAbout(QWidget *parent);
