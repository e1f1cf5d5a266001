#pragma once
#include <QString>

class QMessageBox;
class QWidget;

// Title of every message box and of the dd2 entry dialog.
QString AppTitle();
// The width a message box needs for its whole title in a window manager's title bar.
int TitleBarWidth(const QString &title);

// The look every message box of the program has: plain text, wide enough for its title.
void ShapeMessageBox(QMessageBox &box);

void ShowError(QWidget *parent, const QString &text);        // error icon, OK
void ShowExclamation(QWidget *parent, const QString &text);  // exclamation icon, OK
bool AskYesNo(QWidget *parent, const QString &text);         // question icon, Yes and No; true for Yes

// A file that could not be written or read, with the exclamation icon: `failure` (as
// "参数表未能保存："), the native path, a line break (CR LF) and the system's reason.
void ShowFileFailure(QWidget *parent, const QString &failure, const QString &path, const QString &reason);

// "无效的参数！" with the exclamation icon: refused input and refused computations.
QString InvalidParameterText();

// Gives the activation back to the window a modal dialog was opened from.
void ReactivateOwner(QWidget *parent);
void ShowInvalidParameter(QWidget *parent);
