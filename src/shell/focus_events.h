#pragma once
#include <functional>

class QWidget;

// The focus moving within the program (Tab, Backtab, a click, the program itself) calls back;
// a window merely being activated or deactivated (another program, a message box, a popup)
// does not.
void OnFocusReceived(QWidget *widget, std::function<void()> handler);
void OnFocusLost(QWidget *widget, std::function<void()> handler);
