#pragma once
#include <QString>
#include <QStringView>

// Reading numbers from text and writing them as text: every number the program shows, lists,
// prints or saves goes through these functions.

// The number a text begins with: digits, at most one ".", further digits; 0 when there is none.
double LeadingValue(QStringView text);

// Reads a rounded pattern text back into a real. Unlike LeadingValue it keeps a leading minus,
// so a negative result (an angle or tension below zero) is not turned into 0.
float ReadBack(QStringView text);

// Whether a double-precision result can be stored in a single-precision field.
bool FitsReal(double value);

// Shortest decimal text with at most 7 (RealText) or 15 (DoubleText) significant digits; an
// exponent form such as 1.234568E+07 or 1E-04 for magnitudes from 10 000 000 on or below 0.001.
QString RealText(float value);
QString DoubleText(double value);
QString IntegerText(int value);

// The patterns "0.##" and "0.###": at most `decimals` decimals, rounded half away from zero on
// the value's 15-digit decimal form, trailing zeros dropped, the point always kept ("5.").
QString FormatDecimals(double value, int decimals);
inline QString Format2(double value) { return FormatDecimals(value, 2); }  // "0.##"
inline QString Format3(double value) { return FormatDecimals(value, 3); }  // "0.###"

// The key filter's decision: whether the box must be read-only for the character `code`
// arriving at a box holding `text`.
bool NumericKeyMakesReadOnly(QStringView text, char16_t code);

// Whether typing under the key filter could have produced `text` in a box of `maxLength`
// characters: the test that a pasted text must pass.
bool IsTypableNumber(QStringView text, qsizetype maxLength);

// Reads the answer of the dd2 entry dialog: a plain decimal number, optionally signed and with
// an exponent, that fits a real.
bool ParseEnteredNumber(const QString &text, float *value);
