#pragma once

class QLineEdit;

// A line edit hides its caret while it is read-only. The key filter makes a number box
// read-only after every swallowed key, so the caret would vanish until the next accepted key;
// this draws it on while the box has the focus, blinking as the toolkit's caret does.
void KeepCaretWhileReadOnly(QLineEdit *box);
