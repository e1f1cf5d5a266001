#include <QString>
#include <algorithm>
#include <cstdint>

#include "core/number_text.h"
#include "fuzz_check.h"

// The key filter's state machine driving a model of a single-line box as QLineEdit edits it:
// a character key first sets the read-only state by NumericKeyMakesReadOnly and then, when the
// box is writable, edits it; keys without a character (Delete, the cursor keys) and the mouse
// act under the state the last character key left. Whatever the sequence, only digits and one
// point get in.

namespace {

struct Box
{
    QString text;
    qsizetype cursor = 0;
    qsizetype anchor = 0;  // the selection runs between anchor and cursor
    qsizetype maxLength = 8;
    bool readOnly = false;

    bool hasSelection() const { return anchor != cursor; }
    void removeSelection()
    {
        const qsizetype from = std::min(anchor, cursor);
        text.remove(from, std::abs(anchor - cursor));
        cursor = anchor = from;
    }
    void moveTo(qsizetype position, bool select)
    {
        cursor = std::clamp<qsizetype>(position, 0, text.size());
        if (!select)
            anchor = cursor;
    }
};

// Characters a keyboard gives, with control characters of the cut, copy, paste and undo
// shortcuts, and look-alikes of digits and points from other scripts.
const char16_t kCharacters[] = {u'0', u'1', u'2', u'3', u'4', u'5',   u'6',   u'7',   u'8',   u'9',   u'0',  u'5', u'.',
                                u'.', 8,    8,    u'-', u'+', u' ',   u'e',   u'E',   u',',   u'a',   22,    3,    24,
                                1,    26,   25,   13,   27,   0xFF0E, 0x3002, 0xFF11, 0x0660, 0x00B7, 0x2261};

void CharacterKey(Box &box, char16_t code)
{
    const QString before = box.text;
    box.readOnly = NumericKeyMakesReadOnly(box.text, code);
    if (box.readOnly)
        return;
    const bool digit = code >= u'0' && code <= u'9';
    const bool firstPoint = code == u'.' && !before.isEmpty() && !before.contains(QLatin1Char('.'));
    Require(digit || code == 8 || firstPoint, "only a digit, Backspace or a first point after some text is let in",
            [&] { return QStringLiteral("code %1 into %2").arg(int(code)).arg(Visible(before)); });
    if (code == 8) {
        if (box.hasSelection())
            box.removeSelection();
        else if (box.cursor > 0)
            box.text.remove(--box.cursor, 1), box.anchor = box.cursor;
        return;
    }
    if (box.hasSelection())
        box.removeSelection();
    if (box.text.size() < box.maxLength) {
        box.text.insert(box.cursor, QChar(code));
        box.anchor = ++box.cursor;
    }
}

void OtherKey(Box &box, uint8_t which, uint8_t argument)
{
    switch (which % 12) {
    case 0:  // Delete
        if (box.readOnly)
            break;
        if (box.hasSelection())
            box.removeSelection();
        else if (box.cursor < box.text.size())
            box.text.remove(box.cursor, 1);
        break;
    case 1: box.moveTo(box.cursor - 1, false); break;
    case 2: box.moveTo(box.cursor + 1, false); break;
    case 3: box.moveTo(0, false); break;
    case 4: box.moveTo(box.text.size(), false); break;
    case 5: box.moveTo(box.cursor - 1, true); break;
    case 6: box.moveTo(box.cursor + 1, true); break;
    case 7: box.moveTo(0, true); break;
    case 8: box.moveTo(box.text.size(), true); break;
    case 9: box.moveTo(argument % (box.text.size() + 1), false); break;  // a click into the text
    case 10:                                                             // a double click or a drag over the whole text
        box.anchor = 0;
        box.cursor = box.text.size();
        break;
    case 11:  // the program empties the box, as the step handlers and the clear button do
        box.text.clear();
        box.cursor = box.anchor = 0;
        break;
    }
}

bool OnlyDigitsAndOnePoint(const QString &text)
{
    int points = 0;
    for (const QChar c : text) {
        if (c == QLatin1Char('.'))
            ++points;
        else if (c.unicode() < u'0' || c.unicode() > u'9')
            return false;
    }
    return points <= 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    Box box;
    box.maxLength = 3 + data[0] % 6;  // the boxes hold 3 to 8 characters
    for (size_t i = 1; i < size; ++i) {
        const uint8_t b = data[i];
        const uint8_t argument = i + 1 < size ? data[i + 1] : 0;
        if (b < 0xC0) {
            const char16_t code = kCharacters[b % std::size(kCharacters)];
            CharacterKey(box, code);
        } else if (b < 0xD0) {
            const char16_t code = char16_t(argument | (i + 2 < size ? data[i + 2] << 8 : 0));
            CharacterKey(box, code);
            i += 2;
        } else {
            OtherKey(box, b, argument);
            if (b % 12 == 9)
                ++i;
        }
        Require(OnlyDigitsAndOnePoint(box.text), "only digits and at most one point get into a box",
                [&] { return Visible(box.text) + QStringLiteral(" after input byte %1").arg(i); });
        Require(box.text.size() <= box.maxLength, "the box keeps its length limit", [&] { return Visible(box.text); });
        // A paste is measured against the texts typing reaches, so it must own every one of them.
        Require(IsTypableNumber(box.text, box.maxLength), "whatever typing reaches is a typable number",
                [&] { return Visible(box.text); });
    }
    return 0;
}
