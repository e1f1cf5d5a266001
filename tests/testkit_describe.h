#pragma once
#include <QString>

class QWidget;

// A window written as text, one line per control, so that a golden file catches any change of a
// caption, font, position, start state or the tab order.

struct DescribeOptions
{
    // Also describe children without an objectName of ours (a Qt dialog such as the dd2 entry
    // dialog names none of its controls). Qt's "qt_" internals are skipped in any case.
    bool unnamedControls = false;
};

// Every control of the window in creation order, nested controls indented under their parent:
// class, objectName, caption, geometry in pixels and in twips, font size and weight, enabled,
// visible to the window, and for text boxes max length, read-only, tool tip and state colour.
// Then the window's title, position, client size, title-bar buttons, focus widget and tab order.
QString DescribeWindow(QWidget *window, const DescribeOptions &options = {});

// True when VBELT_UPDATE_GOLDEN=1: golden files are rewritten instead of compared.
bool UpdatingGolden();

// A readable difference of two texts, line by line: the first differing lines with their line
// numbers, "-" for the expected and "+" for the actual line, at most maxLines changed lines.
// Empty when the texts are equal.
QString LineDiff(const QString &expected, const QString &actual, int maxLines = 12);

// Compares the description with the golden file at path (UTF-8); in update mode rewrites the file.
// Returns an empty string when they agree (or the file was rewritten), else the reason with a diff.
QString CheckGolden(const QString &path, const QString &description);
