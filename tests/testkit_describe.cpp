/*
 * Turns a window into text and compares that text with a stored golden file. DescribeWindow()
 * walks the widget tree through DescribeChildren(), which writes a line for each control it does
 * not skip, and then adds facts about the window as a whole. CheckGolden() either writes such a
 * text to the file or hands it with the file's content to LineDiff(), whose empty result means
 * they agree. The wording and order of the output are therefore a file format: changing either
 * makes existing golden files differ until they are written again.
 */
#include "testkit_describe.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStringList>
#include <QTextStream>
#include <algorithm>
#include <vector>

#include "reference/pictures.h"
#include "shell/colours.h"
#include "shell/twips.h"
#include "testkit.h"

namespace {

// Keeps any text on one line, which the line by line comparison relies on. The backslash must be
// replaced first, or those added by the later steps would be doubled. A tab between a and b comes
// out as "a\tb".
QString Quoted(const QString &text)
{
    QString s = text;
    s.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    s.replace(QLatin1Char('"'), QLatin1String("\\\""));
    s.replace(QLatin1Char('\r'), QLatin1String("\\r"));
    s.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    s.replace(QLatin1Char('\t'), QLatin1String("\\t"));
    return QLatin1Char('"') + s + QLatin1Char('"');
}

// Qt gives its own helper widgets such names, for example qt_scrollarea_viewport.
bool IsQtInternal(const QWidget *w) { return w->objectName().startsWith(QLatin1String("qt_")); }

bool IsOurs(const QWidget *w) { return !w->objectName().isEmpty() && !IsQtInternal(w); }

// The name a control is known by: its objectName, with the index of a control array such as
// Option1(2); a control Qt made without a name is shown by its class.
QString ControlName(const QWidget *w)
{
    if (w->objectName().isEmpty())
        return QLatin1Char('<') + QString::fromLatin1(w->metaObject()->className()) + QLatin1Char('>');
    // The test is for a valid property and not for a value above zero, so the first element of an
    // array still shows as Option1(0).
    const QVariant index = w->property("index");
    if (index.isValid())
        return QStringLiteral("%1(%2)").arg(w->objectName()).arg(index.toInt());
    return w->objectName();
}

// The switch has no default branch, so compilers that check enum switches can report a new picture
// that lacks a name here. ColourName() is built the same way.
QString PictureName(Picture p)
{
    switch (p) {
    case Picture::KaTable: return QStringLiteral("KaTable");
    case Picture::BeltTypeChart: return QStringLiteral("BeltTypeChart");
    case Picture::DatumLength: return QStringLiteral("DatumLength");
    case Picture::FactorTables: return QStringLiteral("FactorTables");
    case Picture::SolidPulley: return QStringLiteral("SolidPulley");
    case Picture::WebPulley: return QStringLiteral("WebPulley");
    case Picture::SpokedPulley: return QStringLiteral("SpokedPulley");
    }
    return QStringLiteral("?");
}

QString ColourName(BoxColour c)
{
    switch (c) {
    case BoxColour::Window: return QStringLiteral("window");
    case BoxColour::ButtonFace: return QStringLiteral("buttonface");
    case BoxColour::ScrollBar: return QStringLiteral("scrollbar");
    }
    return QStringLiteral("?");
}

// Scales position and size alike: with a scale of 15, a box at 8,16 of 100x20 gives "120,240
// 1500x300".
QString Rect(const QRect &r, int scale)
{
    return QStringLiteral("%1,%2 %3x%4")
        .arg(r.x() * scale)
        .arg(r.y() * scale)
        .arg(r.width() * scale)
        .arg(r.height() * scale);
}

// A font whose size was set in pixels has no point size and shows as -1pt.
QString FontText(const QFont &f)
{
    return QStringLiteral("%1pt %2").arg(f.pointSizeF()).arg(f.bold() ? QStringLiteral("bold") : QStringLiteral("regular"));
}

// What a control shows or holds, by kind.
QStringList Content(const QWidget *w)
{
    QStringList parts;
    if (auto *label = qobject_cast<const QLabel *>(w)) {
        parts << Quoted(label->text());
    } else if (auto *button = qobject_cast<const QAbstractButton *>(w)) {
        parts << Quoted(button->text());
        // Plain push buttons are not checkable and get no state, unlike check boxes and option
        // buttons.
        if (button->isCheckable())
            parts << (button->isChecked() ? QStringLiteral("checked") : QStringLiteral("unchecked"));
    } else if (auto *frame = qobject_cast<const QGroupBox *>(w)) {
        parts << Quoted(frame->title());
    } else if (auto *edit = qobject_cast<const QLineEdit *>(w)) {
        parts << QStringLiteral("text=") + Quoted(edit->text());
    } else if (auto *list = qobject_cast<const QPlainTextEdit *>(w)) {
        parts << QStringLiteral("text=") + Quoted(list->toPlainText());
    } else if (auto *combo = qobject_cast<const QComboBox *>(w)) {
        // All entries are listed and not just the current one, so a changed, added or reordered
        // entry shows up even when the selection stays the same.
        QStringList items;
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
        parts << Quoted(combo->currentText()) << QStringLiteral("index=%1").arg(combo->currentIndex())
              << QStringLiteral("items=") + Quoted(items.join(QLatin1Char('|')));
    } else if (auto *bar = qobject_cast<const QScrollBar *>(w)) {
        parts << QStringLiteral("range=%1..%2 step=%3 page=%4 value=%5")
                     .arg(bar->minimum())
                     .arg(bar->maximum())
                     .arg(bar->singleStep())
                     .arg(bar->pageStep())
                     .arg(bar->value());
    } else if (auto *picture = qobject_cast<const PictureBox *>(w)) {
        parts << QStringLiteral("picture=") + PictureName(picture->picture());
    }
    return parts;
}

// Properties of text boxes: the ones the window's tables give for every box.
QStringList BoxProperties(const QWidget *w)
{
    QStringList parts;
    if (auto *edit = qobject_cast<const QLineEdit *>(w)) {
        // 32767 is QLineEdit's default limit, so it stands for a box on which no limit was set.
        parts << QStringLiteral("maxLength=%1")
                     .arg(edit->maxLength() == 32767 ? QStringLiteral("none") : QString::number(edit->maxLength()));
        parts << (edit->isReadOnly() ? QStringLiteral("readOnly") : QStringLiteral("writable"));
        parts << QStringLiteral("colour=") + ColourName(CurrentBoxColour(w));
    } else if (auto *list = qobject_cast<const QPlainTextEdit *>(w)) {
        parts << (list->isReadOnly() ? QStringLiteral("readOnly") : QStringLiteral("writable"));
        auto policy = [](Qt::ScrollBarPolicy p) {
            return p == Qt::ScrollBarAlwaysOn    ? QStringLiteral("on")
                   : p == Qt::ScrollBarAlwaysOff ? QStringLiteral("off")
                                                 : QStringLiteral("asNeeded");
        };
        // The horizontal policy comes first: "off/on" is a box with only a vertical bar.
        parts << QStringLiteral("scrollBars=%1/%2")
                     .arg(policy(list->horizontalScrollBarPolicy()), policy(list->verticalScrollBarPolicy()));
        parts << QStringLiteral("colour=") + ColourName(CurrentBoxColour(w));
    }
    // Line edits state their tool tip even when it is empty; other controls mention one only if
    // they have it.
    if (qobject_cast<const QLineEdit *>(w) || !w->toolTip().isEmpty())
        parts << QStringLiteral("toolTip=") + Quoted(w->toolTip());
    return parts;
}

// Depth first, with each control's line before those of its children. The order is that of Qt's
// child list, which raising or lowering a widget changes, so such a call in a window also reorders
// its description.
void DescribeChildren(QWidget *window, QWidget *parent, int depth, const DescribeOptions &options, QStringList &lines)
{
    for (QObject *child : parent->children()) {
        auto *w = qobject_cast<QWidget *>(child);
        // The child list also holds layouts and other objects that are not widgets, and dialogs
        // owned by the window, which are windows of their own.
        if (!w || w->isWindow() || IsQtInternal(w))
            continue;
        // This skips the whole subtree: a named control inside an unnamed container appears only
        // with unnamedControls set.
        if (!IsOurs(w) && !options.unnamedControls)
            continue;
        QStringList parts;
        parts << QString::fromLatin1(w->metaObject()->className()) << ControlName(w);
        parts << Content(w);
        parts << QStringLiteral("px=") + Rect(w->geometry(), 1)
              << QStringLiteral("tw=") + Rect(w->geometry(), kTwipsPerPixel);
        parts << QStringLiteral("font=") + FontText(w->font());
        parts << (w->isEnabled() ? QStringLiteral("enabled") : QStringLiteral("disabled"));
        // Asks whether the control would show if the window did, so a window that is not on screen
        // can be described too. A control in a hidden frame counts as hidden.
        parts << (w->isVisibleTo(window) ? QStringLiteral("visible") : QStringLiteral("hidden"));
        parts << BoxProperties(w);
        lines << QString(depth * 2, QLatin1Char(' ')) + parts.join(QLatin1String("  "));
        // A complex control of ours (list box, drop-down list) is one line: its parts are Qt's.
        if (IsOurs(w) && (qobject_cast<QPlainTextEdit *>(w) || qobject_cast<QComboBox *>(w)))
            continue;
        // Unnamed list and drop-down boxes get here as well, so with unnamedControls set their
        // inner widgets have lines of their own.
        DescribeChildren(window, w, depth + 1, options, lines);
    }
}

}  // namespace

QString DescribeWindow(QWidget *window, const DescribeOptions &options)
{
    QStringList lines;
    lines << QStringLiteral("%1 %2").arg(QString::fromLatin1(window->metaObject()->className()), ControlName(window));
    DescribeChildren(window, window, 1, options, lines);
    lines << QStringLiteral("title=") + Quoted(window->windowTitle());
    // For a top-level window, x() and y() include the frame, while width() and height() below
    // leave it out.
    lines << QStringLiteral("position px=%1,%2 tw=%3,%4")
                 .arg(window->x())
                 .arg(window->y())
                 .arg(window->x() * kTwipsPerPixel)
                 .arg(window->y() * kTwipsPerPixel);
    lines << QStringLiteral("client px=%1x%2 tw=%3x%4")
                 .arg(window->width())
                 .arg(window->height())
                 .arg(window->width() * kTwipsPerPixel)
                 .arg(window->height() * kTwipsPerPixel);
    const Qt::WindowFlags flags = window->windowFlags();
    auto yesNo = [](bool b) { return b ? QStringLiteral("yes") : QStringLiteral("no"); };
    lines << QStringLiteral("frame icon=%1 close=%2 minimise=%3 maximise=%4")
                 .arg(window->windowIcon().isNull() ? QStringLiteral("none") : QStringLiteral("set"),
                      yesNo(flags & Qt::WindowCloseButtonHint), yesNo(flags & Qt::WindowMinimizeButtonHint),
                      yesNo(flags & Qt::WindowMaximizeButtonHint));
    lines << QStringLiteral("font=") + FontText(window->font());
    // This is the window's own focus widget, which it keeps without being the active window, so
    // the line does not depend on which window the desktop has activated.
    QWidget *focus = window->focusWidget();
    lines << QStringLiteral("focus=") + (focus ? ControlName(focus) : QStringLiteral("none"));
    QStringList tabs;
    for (QWidget *w : TabStops(window))
        tabs << ControlName(w);
    lines << QStringLiteral("tab order: ") + tabs.join(QLatin1String(", "));
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// Only the exact value 1 counts; unset, empty or "true" means compare.
bool UpdatingGolden() { return qEnvironmentVariable("VBELT_UPDATE_GOLDEN") == QLatin1String("1"); }

QString LineDiff(const QString &expected, const QString &actual, int maxLines)
{
    if (expected == actual)
        return {};
    const QStringList a = expected.split(QLatin1Char('\n'));
    const QStringList b = actual.split(QLatin1Char('\n'));
    const int n = int(a.size()), m = int(b.size());
    // Longest common subsequence of lines, so an inserted or removed control shows as one line
    // and not as a shift of everything below it.
    std::vector<std::vector<int>> common(n + 1, std::vector<int>(m + 1, 0));
    // common[i][j] is the length of the longest common subsequence of the lines from i and from j
    // to the end. It needs the entries after it, hence the loops run backwards; the extra row and
    // column of zeros stand for an exhausted text.
    for (int i = n - 1; i >= 0; --i)
        for (int j = m - 1; j >= 0; --j)
            common[i][j] = a[i] == b[j] ? common[i + 1][j + 1] + 1 : std::max(common[i + 1][j], common[i][j + 1]);

    // The edit script: ' ' kept, '-' only in the expected text, '+' only in the actual one.
    struct Op
    {
        char kind;
        int line;  // 0-based, in the expected text for ' ' and '-', in the actual one for '+'
    };
    std::vector<Op> ops;
    // Walks the table forwards. For A, B, C against A, C it keeps A, drops B as common[2][1] = 1
    // is not below common[1][2] = 0, and keeps C.
    for (int i = 0, j = 0; i < n || j < m;) {
        if (i < n && j < m && a[i] == b[j]) {
            ops.push_back({' ', i});
            ++i;
            ++j;
        } else if (i < n && (j == m || common[i + 1][j] >= common[i][j + 1])) {
            // A tie goes to the removal, so a replaced line shows the expected text before the
            // actual one. The test for j == m must come first, as common[i][j + 1] would then lie
            // outside the row.
            ops.push_back({'-', i++});
        } else {
            ops.push_back({'+', j++});
        }
    }

    QStringList out;
    int shown = 0;
    // The largest value stands for nothing printed yet.
    std::size_t lastPrinted = std::size_t(-1);
    auto print = [&](std::size_t k) {
        const Op &op = ops[k];
        const QString &text = op.kind == '+' ? b[op.line] : a[op.line];
        // Line numbers are shown from 1. The text is filled in last, so a %1 inside a caption is
        // not taken for a place marker.
        out << QStringLiteral("%1 %2 %3").arg(QLatin1Char(op.kind)).arg(op.line + 1, 4).arg(text);
        lastPrinted = k;
    };
    // Only changed lines count towards maxLines; the kept lines around them come on top.
    for (std::size_t k = 0; k < ops.size() && shown < maxLines; ++k) {
        if (ops[k].kind == ' ')
            continue;
        // One kept line either side of a change, so the reader sees where it is.
        if (k > 0 && ops[k - 1].kind == ' ' && lastPrinted != k - 1) {
            // Marks a gap only if lines were really left out: with entry 3 printed last and a
            // change at 6, entry 4 is missing and 5 is the context line. Nothing marks the lines
            // before the first change.
            if (lastPrinted != std::size_t(-1) && lastPrinted + 1 < k - 1)
                out << QStringLiteral("  ...");
            print(k - 1);
        }
        print(k);
        ++shown;
        if (k + 1 < ops.size() && ops[k + 1].kind == ' ')
            print(k + 1);
    }
    // Counts over the whole script, as the loop above stops at the limit.
    const auto changed = std::count_if(ops.begin(), ops.end(), [](const Op &op) { return op.kind != ' '; });
    if (changed > shown)
        out << QStringLiteral("... %1 more changed lines left out").arg(changed - shown);
    return out.join(QLatin1Char('\n'));
}

QString CheckGolden(const QString &path, const QString &description)
{
    // Update mode returns before any comparison, so a run with it set says nothing about whether
    // the window has changed.
    if (UpdatingGolden()) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        file.write(description.toUtf8());
        return {};
    }
    QFile file(path);
    // A missing golden file is a failure and is not created on the fly, so a mistyped path cannot
    // pass.
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("no golden file %1 (%2); create it with VBELT_UPDATE_GOLDEN=1").arg(path, file.errorString());
    // The file is read without newline translation, so a golden file saved with CRLF line ends
    // differs on its lines.
    const QString expected = QString::fromUtf8(file.readAll());
    const QString diff = LineDiff(expected, description);
    if (diff.isEmpty())
        return {};
    return QStringLiteral("the window differs from %1 (- golden, + now; VBELT_UPDATE_GOLDEN=1 rewrites it):\n%2")
        .arg(QFileInfo(path).fileName(), diff);
}
