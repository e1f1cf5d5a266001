#pragma once
#include <QtGlobal>
#include <optional>

class QLineEdit;

// The key filter of every input box: decides before each character key whether the box is
// read-only, so only digits, Backspace and one point after the first character get in. The
// state outlives the key press.
void NumericKeyFilter(QLineEdit *box, char16_t code);
// The filter on every key of the box; a paste (keys, context menu, middle button) is taken only
// when the box's new text is one typing could have produced, and a drop never.
void InstallNumericKeyFilter(QLineEdit *box);

// What the program keeps of a box: the leading number of its text as a single-precision real.
float BoxValue(const QLineEdit *box);
// Refuses the bare text "0" with "无效的参数！" (then selects it, and there is no value) and
// otherwise gives the leading value of the text, to be stored.
std::optional<float> ReadNonZero(QLineEdit *box);
// The one text that ReadNonZero refuses.
bool IsRefusedZero(const QString &text);
