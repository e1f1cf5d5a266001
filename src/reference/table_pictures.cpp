/*
 * Paints the reference tables for V-belt design and works out which of their cells a given
 * design's values are read from. The drawing functions take their values from refdata and place
 * them by fixed pixel geometry. The marks start in DesignReading, which turns a design record into
 * a TableReading, and ReadingCells passes that to the code for the picture in question. Marks and
 * drawing share the same constants, MakeDatumGrid and FactorLayout, and the marks never look at
 * the painted pixels. A change of geometry must therefore reach both sides, or the marks slide off
 * their cells.
 */
#include <QFontMetricsF>
#include <optional>

#include "core/design_record.h"
#include "core/reference_data.h"
#include "reference/draw_kit.h"
#include "reference/renderers.h"

namespace refdraw {
namespace {

const QColor kInk(Qt::black);

// One run of a paragraph in a single colour; successive runs continue on the same line, so a
// coloured term can sit in mid-sentence.
struct ColouredText
{
    QString text;
    QColor colour;
};

// Lays out a paragraph of Chinese text character by character from the left margin; closing
// punctuation is never carried to the start of a line. Returns the y of the next line.
qreal Paragraph(QPainter &painter, const QList<ColouredText> &parts, qreal left, qreal right, qreal top, qreal lineHeight)
{
    // A character in this set stays on the current line even past the right margin, so closing
    // punctuation may hang slightly outside it.
    static const QString noLineStart = QStringLiteral("，。、；：）)」");
    qreal x = left;
    qreal y = top;
    for (const ColouredText &part : parts) {
        painter.setPen(part.colour);
        for (qsizetype i = 0; i < part.text.size(); ++i) {
            // Widths come from the painter's current font, so the caller sets it beforehand.
            // Characters are taken one UTF-16 unit at a time, which suits the basic-plane text
            // used here.
            const QString ch = part.text.mid(i, 1);
            const qreal advance = TextWidth(painter.font(), ch);
            // With right at 394, a 12 px character at x = 382 ends at 394 and stays; at x = 383 it
            // would end at 395, past the half-pixel tolerance, and starts a new line.
            if (x + advance > right + 0.5 && !noLineStart.contains(ch)) {
                x = left;
                y += lineHeight;
            }
            // The box is a pixel wider than the character, but x moves on by the bare advance, so
            // the spacing is unaffected.
            Text(painter, QRectF(x, y, advance + 1, lineHeight), Qt::AlignLeft, ch);
            x += advance;
        }
    }
    // The last run may have been coloured; the pen goes back to ink for whatever is drawn next.
    painter.setPen(kInk);
    return y + lineHeight;
}

}  // namespace

// Builds the table from a three-row head and one row per load class, then sets two notes below it.
// The notes start from the y where the rows ended, so extra rows push them down instead of running
// into them.
void DrawKaTable(QPainter &painter)
{
    const refdata::KaTable &ka = refdata::Ka();
    painter.setPen(kInk);
    painter.setFont(PixelFont(14, true));
    Text(painter, QRectF(0, 3, 400, 18), Qt::AlignHCenter, QStringLiteral("工况系数 K_{A}"));

    const int left = 6;
    const int loadWidth = 100;
    const int factorWidth = 48;
    const int rowHeight = 17;
    const int top = 24;
    const int factorLeft = left + loadWidth;
    // The grid runs from x = 6 to 6 + 100 + 6 * 48 = 394, inside the 400 px over which the title
    // is centred.
    const int right = factorLeft + 6 * factorWidth;
    auto column = [&](int i) { return factorLeft + i * factorWidth; };

    painter.setFont(PixelFont(12));
    Cell(painter, left, top, factorLeft, top + 3 * rowHeight, QStringLiteral("工 况"));
    Cell(painter, factorLeft, top, right, top + rowHeight, QStringLiteral("每天工作时数/h"));
    Cell(painter, column(0), top + rowHeight, column(3), top + 2 * rowHeight, QStringLiteral("软起动"));
    Cell(painter, column(3), top + rowHeight, column(6), top + 2 * rowHeight, QStringLiteral("负载起动"));
    // The six factor columns are two starting kinds of three daily-hours bands, so i % 3 repeats
    // the same three headings under both. The factors in a data row must follow that order.
    const QString hours[3] = {QStringLiteral("<10"), QStringLiteral("10～16"), QStringLiteral(">16")};
    for (int i = 0; i < 6; ++i)
        Cell(painter, column(i), top + 2 * rowHeight, column(i + 1), top + 3 * rowHeight, hours[i % 3]);

    // The head takes three rows of 17 px from 24, so the first load class starts at y = 75.
    int y = top + 3 * rowHeight;
    for (const refdata::KaTable::Row &row : ka.rows) {
        Cell(painter, left, y, factorLeft, y + rowHeight, row.load);
        for (int i = 0; i < row.factors.size(); ++i)
            Cell(painter, column(i), y, column(i + 1), y + rowHeight, row.factors[i]);
        y += rowHeight;
    }

    const QColor red(0xd0, 0, 0);
    const qreal lineHeight = 15;
    qreal noteTop = y + 4;
    // Paragraph returns the y of the line after its last one, which is where the second note
    // begins however many lines the first one took.
    noteTop = Paragraph(painter,
                        {{QStringLiteral("注意："), kInk},
                         {QStringLiteral("软起动"), red},
                         {QStringLiteral("指电动机(星-三角降压起动交流电动机、并励直流电动机)、四缸以上内燃机、"
                                         "装有离心式离合器或液力联轴器的动力机的起动。"),
                          kInk}},
                        left, right, noteTop, lineHeight);
    Paragraph(painter,
              {{QStringLiteral("负载起动"), red},
               {QStringLiteral("指电动机(直流起动交流电动机、高起动转矩和高滑差率电动机、复励或串励直流电动机)、"
                               "四缸以下内燃机的起动。"),
                kInk}},
              left, right, noteTop, lineHeight);
}

// The length series' grid; the drawing and the marks both read it.
struct DatumGrid
{
    // Pixel positions, except count, which is the number of lengths. left to lengthsLeft is the
    // label column, lengthsLeft to right the lengths, top to headBottom the head, and below it
    // comes one barHeight row per belt type.
    int count, columnWidth, left, lengthsLeft, right, top, headBottom, barHeight, bottom;
};

// Computes the grid afresh from the reference data on each call, so DrawDatumLengths and
// DatumCells agree without a shared cache.
DatumGrid MakeDatumGrid()
{
    const refdata::ReferenceData &data = refdata::Data();
    constexpr int labelWidth = 50;
    constexpr int columnWidth = 10;
    DatumGrid g{};
    g.count = int(data.datumLengths.size());
    g.columnWidth = columnWidth;
    // Centres label column and lengths together in the 460 px picture. With 35 lengths, (460 - 50
    // - 350) / 2 gives left = 30, lengthsLeft = 80 and right = 430. Beyond 41 lengths left turns
    // negative, so a longer series needs narrower columns or a wider picture.
    g.left = (460 - labelWidth - g.count * columnWidth) / 2;
    g.lengthsLeft = g.left + labelWidth;
    g.right = g.lengthsLeft + g.count * columnWidth;
    g.top = 26;
    g.headBottom = g.top + 36;
    g.barHeight = 29;
    g.bottom = g.headBottom + int(data.lengthBars.size()) * g.barHeight;
    return g;
}

// Draws the frame and the turned length figures first, then the column separators, and last the
// bar of each belt type over them. Neighbouring lengths are parted by a solid rule where their
// group changes and by a dotted grey line within a group.
void DrawDatumLengths(QPainter &painter)
{
    const refdata::ReferenceData &data = refdata::Data();
    painter.setPen(kInk);
    painter.setFont(PixelFont(14, true));
    Text(painter, QRectF(0, 4, 460, 18), Qt::AlignHCenter, QStringLiteral("普通V带基准长度系列"));

    const DatumGrid grid = MakeDatumGrid();
    const int labelWidth = grid.lengthsLeft - grid.left;
    const int columnWidth = grid.columnWidth;
    const int count = grid.count;
    const int left = grid.left;
    const int lengthsLeft = grid.lengthsLeft;
    const int right = grid.right;
    const int top = grid.top;
    const int headBottom = grid.headBottom;
    const int barHeight = grid.barHeight;
    const int bottom = grid.bottom;
    auto column = [&](int i) { return lengthsLeft + i * columnWidth; };

    HRule(painter, left, right, top);
    HRule(painter, left, right, headBottom);
    HRule(painter, left, right, bottom);
    VRule(painter, left, top, bottom);
    VRule(painter, lengthsLeft, top, bottom);
    VRule(painter, right, top, bottom);

    painter.setFont(PixelFont(11));
    Text(painter, QRectF(left, top + 3, labelWidth, 15), Qt::AlignHCenter, QStringLiteral("基准长度"));
    Text(painter, QRectF(left, top + 18, labelWidth, 15), Qt::AlignHCenter, QStringLiteral("L_{d}/mm"));

    // The group rules run through the bars too, so a bar end can be read against its group.
    // Turned digits this small come out too faint in the regular weight.
    painter.setFont(PixelFont(10, true));
    for (int i = 0; i < count; ++i) {
        const refdata::DatumLength &length = data.datumLengths[i];
        // The separators occupy pixel columns x and x + 10, so the middle of the space between
        // them is x + 5.5; hence the extra half pixel on top of half the width.
        UprightText(painter, QPointF(column(i) + columnWidth / 2.0 + 0.5, (top + headBottom) / 2.0 + 0.5), length.length);
        // Lengths of a group must be adjacent in the data, because a rule is drawn wherever two
        // neighbours differ. Column 0 needs none, as the frame already has a rule there.
        if (i > 0 && data.datumLengths[i - 1].group != length.group)
            VRule(painter, column(i), top, bottom);
    }
    painter.setPen(QColor(0xa0, 0xa0, 0xa0));
    for (int i = 1; i < count; ++i) {
        // One pixel in three is painted, which keeps these lines lighter than the group rules. The
        // fill takes its colour from the pen set just above.
        if (data.datumLengths[i - 1].group == data.datumLengths[i].group)
            for (int y = headBottom + 2; y < bottom; y += 3)
                painter.fillRect(QRect(column(i), y, 1, 1), painter.pen().color());
    }
    painter.setPen(kInk);

    // Finds a length by its exact text, so the ends of a bar must be spelled as in the length
    // series; -1 means no such entry.
    auto indexOf = [&](const QString &length) {
        for (int i = 0; i < count; ++i)
            if (data.datumLengths[i].length == length)
                return i;
        return -1;
    };
    painter.setFont(PixelFont(13, true));
    int y = headBottom;
    for (const refdata::LengthBar &bar : data.lengthBars) {
        Text(painter, QRectF(left, y, labelWidth, barHeight), Qt::AlignHCenter, bar.type);
        const int from = indexOf(bar.from);
        const int to = indexOf(bar.to);
        // If either end is not found the bar is left out, while the type's label and its row
        // remain. The bar includes both end columns and stops short of their separators: from
        // column 3 to 5 it covers offsets 2 to 28, between separators at 0 and 30.
        if (from >= 0 && to >= 0)
            painter.fillRect(QRect(column(from) + 2, y + barHeight / 2 - 3, column(to + 1) - column(from) - 3, 7), kInk);
        y += barHeight;
        // The last row ends on the frame's bottom rule, so no further rule is drawn there.
        if (y < bottom)
            HRule(painter, left, lengthsLeft, y);
    }
}

namespace {

// Geometry of the tall tables picture; the layout and the drawing both read it.
constexpr int kWidth = 530;
// These sizes also place the marks in MarkSpeedTable and FactorCells.
constexpr int kLeft = 4;
constexpr int kTitleHeight = 18;
constexpr int kRowHeight = 20;
constexpr int kTypeWidth = 26;
constexpr int kP1KeyWidth = 40;
constexpr int kP1SpeedWidth = 35;
constexpr int kDeltaKeyWidth = 64;
constexpr int kDeltaSpeedWidth = 30;
constexpr int kHalfGap = 10;
constexpr int kKalphaHeadWidth = 60;
constexpr int kKalphaWidth = 46;
// The KL table fits the viewer's width at the start and fills its band to the last rows, which
// the viewer shows at the bottom of its range.
constexpr int kKlLengthWidth = 52;
constexpr int kKlTypeWidth = 32;
constexpr int kKlBlockGap = 10;
constexpr int kKlHeadRow = 19;
// The KL table starts at 1347 + 3 + 18 + 2 = 1370. With twenty rows it is 2 * 19 + 20 * 23 + 1 =
// 499 px high and ends at 1868, one short of the band's last row, 1869; a twenty-first row would
// not fit.
constexpr int kKlRowHeight = 23;
constexpr int kNoteHeight = 14;

// Two head rows plus the data rows, so ten rows take 240 px. It must equal the distance
// DrawSpeedTable covers from top to its returned bottom, since FactorCells finds the second half
// by this height.
int SpeedTableHeight(const refdata::SpeedTable &table) { return (2 + int(table.rows.size())) * kRowHeight; }

int SpeedTableWidth(const refdata::SpeedTable &table, int keyWidth, int speedWidth)
{
    return kTypeWidth + keyWidth + int(table.speeds.size()) * speedWidth;
}

// In bitmap text the bold title is set regular (see Text), a size up so it still stands out; that
// size is the one the other pictures' titles use.
QFont TitleFont() { return BitmapText() ? PixelFont(14) : PixelFont(13, true); }
QFont NoteFont() { return PixelFont(12); }
QFont CellFont() { return PixelFont(12); }

const QString kSource = QStringLiteral("（摘自GB/T 13575.1-92）");
// Titles of the four stacked tables, shared by the band layout and the drawing.
const QString kP1Title = QStringLiteral("单根普通V带的基本额定功率P_{1}");
const QString kDeltaTitle = QStringLiteral("单根普通V带i≠1时额定功率的增量ΔP_{1}");
const QString kKalphaTitle = QStringLiteral("包角修正系数K_{α}");
const QString kKLTitle = QStringLiteral("普通V带长度系数K_{L}");
// A blank cell is a value this program's data does not hold, which must not be read as a
// zero or as the "—" of a combination outside the table.
const QString kBlankNote = QStringLiteral("注：空白格为本程序数据中没有的值，不是0，也不同于“—”（表外组合）。");

// Under the table, in the rows left free at the foot of its band.
QRect NoteRect(const TableBand &band)
{
    // The note normally sits at the foot of the band, but gives way when the table reaches that
    // far. In the ΔP1 band, which ends at 1262, the foot position is 1247; a table ending at 1246
    // moves the note to 1248.
    const int top = qMax(band.tableRect.bottom() + 2, band.bottom - kNoteHeight - 1);
    return QRect(band.tableRect.left(), top, qCeil(TextWidth(NoteFont(), kBlankNote)), kNoteHeight);
}

// Centres title and note as one line over the table. The two are measured in their own fonts, as
// DrawTitle sets them, so a font changed in one place must change in the other.
QRect TitleRect(const QString &title, const QString &note, int top, const QRect &over)
{
    const int width = qCeil(TextWidth(TitleFont(), title) + TextWidth(NoteFont(), note));
    return QRect(over.left() + (over.width() - width) / 2, top, width, kTitleHeight);
}

// Stacks the four bands at fixed rows with two-pixel heavy rules between them. Table sizes follow
// from the data and the constants; the title and note boxes alone depend on text measurement.
// DrawFactorTables and FactorCells pick bands by index, so the order of the appends matters.
FactorTablesLayout MakeLayout()
{
    const refdata::ReferenceData &data = refdata::Data();
    FactorTablesLayout layout;

    TableBand p1{QStringLiteral("P1"), 0, 849, {}, {}, {}};
    // The 16 px below the title hold the line of test conditions: the title fills rows 4 to 21,
    // the conditions 22 to 36, and the table starts at 38.
    const int p1Top = 4 + kTitleHeight + 16;
    const int p1Width = qMax(SpeedTableWidth(data.p1[0], kP1KeyWidth, kP1SpeedWidth),
                             SpeedTableWidth(data.p1[1], kP1KeyWidth, kP1SpeedWidth));
    // The extra pixel in width and height takes in the closing rules, so right() and bottom() land
    // on them. The P1 band has room for 35 data rows over both halves: the table then ends at 828
    // and the note at 847, within the last row, 849.
    p1.tableRect = QRect(kLeft, p1Top, p1Width + 1,
                         SpeedTableHeight(data.p1[0]) + kHalfGap + SpeedTableHeight(data.p1[1]) + 1);
    p1.titleRect = TitleRect(kP1Title, kSource, 4, p1.tableRect);
    p1.noteRect = NoteRect(p1);
    layout.bands.append(p1);
    layout.heavyRules.append(QRect(0, 850, kWidth, 2));

    TableBand delta{QStringLiteral("ΔP1"), 852, 1262, {}, {}, {}};
    const int deltaTop = delta.top + 4 + kTitleHeight + 2;
    const int deltaWidth = qMax(SpeedTableWidth(data.deltaP1[0], kDeltaKeyWidth, kDeltaSpeedWidth),
                                SpeedTableWidth(data.deltaP1[1], kDeltaKeyWidth, kDeltaSpeedWidth));
    delta.tableRect = QRect(kLeft, deltaTop, deltaWidth + 1,
                            SpeedTableHeight(data.deltaP1[0]) + kHalfGap + SpeedTableHeight(data.deltaP1[1]) + 1);
    delta.titleRect = TitleRect(kDeltaTitle, QString(), delta.top + 4, delta.tableRect);
    delta.noteRect = NoteRect(delta);
    layout.bands.append(delta);
    layout.heavyRules.append(QRect(0, 1263, kWidth, 2));

    TableBand kalpha{QStringLiteral("Kα"), 1265, 1334, {}, {}, {}};
    const int kalphaWidth = kKalphaHeadWidth + int(data.kalpha.size()) * kKalphaWidth;
    kalpha.tableRect = QRect(kLeft, kalpha.top + 3 + kTitleHeight + 3, kalphaWidth + 1, 2 * kRowHeight + 1);
    kalpha.titleRect = TitleRect(kKalphaTitle, QString(), kalpha.top + 3, kalpha.tableRect);
    layout.bands.append(kalpha);
    layout.heavyRules.append(QRect(0, 1345, kWidth, 2));

    TableBand kl{QStringLiteral("KL"), 1347, 1869, {}, {}, {}};
    int klRows = 0;
    // Starts from a single gap, which suits two blocks side by side.
    int klWidth = kKlBlockGap;
    for (const refdata::KlBlock &block : data.kl) {
        // The blocks may differ in row count; the rectangle takes the taller one, while
        // DrawKlBlock closes each block after its own rows.
        klRows = qMax(klRows, int(block.rows.size()));
        klWidth += kKlLengthWidth + int(block.types.size()) * kKlTypeWidth;
    }
    kl.tableRect = QRect(kLeft, kl.top + 3 + kTitleHeight + 2, klWidth + 1, 2 * kKlHeadRow + klRows * kKlRowHeight + 1);
    kl.titleRect = TitleRect(kKLTitle, kSource, kl.top + 3, kl.tableRect);
    layout.bands.append(kl);
    return layout;
}

// The note begins where the measured title ends, inside the same rectangle, so the pair keeps the
// centring worked out by TitleRect.
void DrawTitle(QPainter &painter, const TableBand &band, const QString &title, const QString &note)
{
    painter.setFont(TitleFont());
    Text(painter, band.titleRect, Qt::AlignLeft, title);
    if (!note.isEmpty()) {
        const qreal titleWidth = TextWidth(TitleFont(), title);
        painter.setFont(NoteFont());
        Text(painter, QRectF(band.titleRect).adjusted(titleWidth, 0, 0, 0), Qt::AlignLeft, note);
    }
}

// One half of the P1 or ΔP1 table; returns its bottom rule. The rules are drawn whole rather
// than cell by cell: there are some five hundred cells.
int DrawSpeedTable(QPainter &painter, const refdata::SpeedTable &table, int top, const QString &keyHead, int keyWidth,
                   int speedWidth)
{
    const int typeRight = kLeft + kTypeWidth;
    const int keyRight = typeRight + keyWidth;
    auto speedX = [&](int i) { return keyRight + i * speedWidth; };
    const int right = speedX(int(table.speeds.size()));
    const int headBottom = top + 2 * kRowHeight;
    const int bottom = headBottom + int(table.rows.size()) * kRowHeight;

    HRule(painter, kLeft, right, top);
    HRule(painter, keyRight, right, top + kRowHeight);
    for (int x : {kLeft, typeRight, keyRight, right})
        VRule(painter, x, top, bottom);
    // Speed separators start below the first head row, which leaves the speed heading undivided
    // across all the columns.
    for (int i = 1; i < table.speeds.size(); ++i)
        VRule(painter, speedX(i), top + kRowHeight, bottom);

    painter.setFont(CellFont());
    CellText(painter, kLeft, top, typeRight, headBottom, QStringLiteral("型号"));
    CellText(painter, typeRight, top, keyRight, headBottom, keyHead);
    CellText(painter, keyRight, top, right, top + kRowHeight, QStringLiteral("小带轮转速 n_{1}/(r·min^{-1})"));
    for (int i = 0; i < table.speeds.size(); ++i)
        CellText(painter, speedX(i), top + kRowHeight, speedX(i + 1), headBottom, table.speeds[i]);

    int y = headBottom;
    // Takes the rows in runs of equal type, and the inner loop moves r on to the end of the run.
    // For types Z, Z, Z, A the first run ends at 3 and its type cell is 60 px high. Rows of a type
    // must be adjacent, or its label would appear more than once.
    for (qsizetype r = 0; r < table.rows.size();) {
        qsizetype end = r;
        while (end < table.rows.size() && table.rows[end].type == table.rows[r].type)
            ++end;
        HRule(painter, kLeft, right, y);
        painter.setFont(PixelFont(13, true));
        CellText(painter, kLeft, y, typeRight, y + int(end - r) * kRowHeight, table.rows[r].type);
        painter.setFont(CellFont());
        for (; r < end; ++r, y += kRowHeight) {
            const refdata::SpeedTable::Row &row = table.rows[r];
            HRule(painter, typeRight, right, y);
            CellText(painter, typeRight, y, keyRight, y + kRowHeight, row.key);
            for (int i = 0; i < row.cells.size(); ++i)
                CellText(painter, speedX(i), y, speedX(i + 1), y + kRowHeight, row.cells[i]);
        }
    }
    HRule(painter, kLeft, right, bottom);
    return bottom;
}

// Draws one block with its own frame. A row's cells are matched to block.types by position, so
// blanks must be kept as empty entries for later values to stay under their type.
void DrawKlBlock(QPainter &painter, const refdata::KlBlock &block, int left, int top)
{
    const int lengthRight = left + kKlLengthWidth;
    const int right = lengthRight + int(block.types.size()) * kKlTypeWidth;
    auto typeX = [&](int i) { return lengthRight + i * kKlTypeWidth; };
    const int headBottom = top + 2 * kKlHeadRow;
    const int bottom = headBottom + int(block.rows.size()) * kKlRowHeight;

    HRule(painter, left, right, top);
    // The rule between the head rows starts right of the length column, because the two heading
    // lines there share one tall cell.
    HRule(painter, lengthRight, right, top + kKlHeadRow);
    for (int x : {left, lengthRight, right})
        VRule(painter, x, top, bottom);
    for (int i = 1; i < block.types.size(); ++i)
        VRule(painter, typeX(i), top + kKlHeadRow, bottom);

    painter.setFont(CellFont());
    Text(painter, QRectF(left, top + 2, kKlLengthWidth, kKlHeadRow - 2), Qt::AlignHCenter, QStringLiteral("基准长度"));
    Text(painter, QRectF(left, top + kKlHeadRow, kKlLengthWidth, kKlHeadRow - 2), Qt::AlignHCenter,
         QStringLiteral("L_{d}/mm"));
    CellText(painter, lengthRight, top, right, top + kKlHeadRow, QStringLiteral("K_{L}"));
    painter.setFont(PixelFont(13, true));
    for (int i = 0; i < block.types.size(); ++i)
        CellText(painter, typeX(i), top + kKlHeadRow, typeX(i + 1), headBottom, block.types[i]);
    painter.setFont(CellFont());
    int y = headBottom;
    for (const refdata::KlBlock::Row &row : block.rows) {
        HRule(painter, left, right, y);
        CellText(painter, left, y, lengthRight, y + kKlRowHeight, row.length);
        for (int i = 0; i < row.cells.size(); ++i)
            CellText(painter, typeX(i), y, typeX(i + 1), y + kKlRowHeight, row.cells[i]);
        y += kKlRowHeight;
    }
    HRule(painter, left, right, bottom);
}

}  // namespace

const FactorTablesLayout &FactorLayout()
{
    // Titles and notes are measured in the way text is set, so each way has its own layout.
    static std::optional<FactorTablesLayout> layouts[2];
    // Each text mode's layout is built on first request and kept, so the returned reference stays
    // valid after the mode changes but goes on describing the mode it was asked for in.
    std::optional<FactorTablesLayout> &layout = layouts[BitmapText() ? 1 : 0];
    if (!layout)
        layout = MakeLayout();
    return *layout;
}

void DrawFactorTables(QPainter &painter)
{
    const refdata::ReferenceData &data = refdata::Data();
    const FactorTablesLayout &layout = FactorLayout();
    painter.setPen(kInk);
    for (const QRect &rule : layout.heavyRules)
        painter.fillRect(rule, kInk);
    const TextBatch batch(painter);

    const TableBand &p1 = layout.bands[0];
    DrawTitle(painter, p1, kP1Title, kSource);
    painter.setFont(NoteFont());
    const QRectF conditions(p1.tableRect.left(), p1.titleRect.bottom() + 1, p1.tableRect.width(), 15);
    Text(painter, conditions, Qt::AlignHCenter, QStringLiteral("(α_{1}=α_{2}=180°，特定长度，载荷平稳)"));
    Text(painter, conditions, Qt::AlignRight, QStringLiteral("(kW)"));
    const QString diameterHead = QStringLiteral("d_{d1}/mm");
    // The returned bottom rule places the second half kHalfGap below the first. MakeLayout and
    // FactorCells reach the same position through SpeedTableHeight.
    int y = DrawSpeedTable(painter, data.p1[0], p1.tableRect.top(), diameterHead, kP1KeyWidth, kP1SpeedWidth);
    DrawSpeedTable(painter, data.p1[1], y + kHalfGap, diameterHead, kP1KeyWidth, kP1SpeedWidth);
    painter.setFont(NoteFont());
    Text(painter, p1.noteRect, Qt::AlignLeft, kBlankNote);

    const TableBand &delta = layout.bands[1];
    DrawTitle(painter, delta, kDeltaTitle, QString());
    painter.setFont(NoteFont());
    Text(painter, QRectF(delta.tableRect.left(), delta.titleRect.top(), delta.tableRect.width(), kTitleHeight),
         Qt::AlignRight, QStringLiteral("(kW)"));
    const QString ratioHead = QStringLiteral("传动比 i");
    y = DrawSpeedTable(painter, data.deltaP1[0], delta.tableRect.top(), ratioHead, kDeltaKeyWidth, kDeltaSpeedWidth);
    DrawSpeedTable(painter, data.deltaP1[1], y + kHalfGap, ratioHead, kDeltaKeyWidth, kDeltaSpeedWidth);
    painter.setFont(NoteFont());
    Text(painter, delta.noteRect, Qt::AlignLeft, kBlankNote);

    const TableBand &kalpha = layout.bands[2];
    DrawTitle(painter, kalpha, kKalphaTitle, QString());
    painter.setFont(CellFont());
    const int kTop = kalpha.tableRect.top();
    const int kHeadRight = kLeft + kKalphaHeadWidth;
    Cell(painter, kLeft, kTop, kHeadRight, kTop + kRowHeight, QStringLiteral("α/(°)"));
    Cell(painter, kLeft, kTop + kRowHeight, kHeadRight, kTop + 2 * kRowHeight, QStringLiteral("K_{α}"));
    for (int i = 0; i < data.kalpha.size(); ++i) {
        const int x = kHeadRight + i * kKalphaWidth;
        Cell(painter, x, kTop, x + kKalphaWidth, kTop + kRowHeight, data.kalpha[i].angle);
        Cell(painter, x, kTop + kRowHeight, x + kKalphaWidth, kTop + 2 * kRowHeight, data.kalpha[i].factor);
    }

    const TableBand &kl = layout.bands[3];
    DrawTitle(painter, kl, kKLTitle, kSource);
    int x = kl.tableRect.left();
    for (const refdata::KlBlock &block : data.kl) {
        DrawKlBlock(painter, block, x, kl.tableRect.top());
        // The same step is used in FactorCells, so a change here must be made there as well.
        x += kKlLengthWidth + int(block.types.size()) * kKlTypeWidth + kKlBlockGap;
    }
}

}  // namespace refdraw

namespace {

using namespace refdraw;

// The tolerance is relative, one millionth of the larger size: 100 and 100.00005 count as equal,
// 100 and 100.001 do not. Zero equals only zero.
bool Same(double a, double b) { return qAbs(a - b) <= 1e-6 * qMax(qAbs(a), qAbs(b)); }

// The entries a value is read at: the one equal to it, else the two it lies between.
QList<int> ReadAt(const QList<double> &keys, double value)
{
    if (value <= 0)
        return {};
    for (int i = 0; i < keys.size(); ++i)
        if (Same(keys[i], value))
            return {i};
    for (int i = 0; i + 1 < keys.size(); ++i)
        if ((keys[i] < value && value < keys[i + 1]) || (keys[i] > value && value > keys[i + 1]))
            return {i, i + 1};
    return {};
}

// A ratio row of the ΔP1 table: "1.35～1.51" or "≥2".
bool RatioInRow(const QString &key, double ratio)
{
    if (ratio <= 0)
        return false;
    if (key.startsWith(QChar(u'≥')))
        return ratio >= key.mid(1).toDouble();
    const QStringList ends = key.split(QChar(u'～'));
    return ends.size() == 2 && ratio >= ends[0].toDouble() && ratio <= ends[1].toDouble();
}

// The marks in one half of the P1 or ΔP1 table, laid out as DrawSpeedTable draws it.
void MarkSpeedTable(QList<QRect> &cells, const refdata::SpeedTable &table, int top, int keyWidth, int speedWidth,
                    const TableReading &reading, bool byRatio)
{
    QList<int> typeRows;
    for (int i = 0; i < table.rows.size(); ++i)
        if (table.rows[i].type == reading.type)
            typeRows << i;
    if (typeRows.isEmpty())
        return;
    const int typeRight = kLeft + kTypeWidth;
    const int keyRight = typeRight + keyWidth;
    const int right = keyRight + int(table.speeds.size()) * speedWidth;
    const int headBottom = top + 2 * kRowHeight;
    const int bottom = headBottom + int(table.rows.size()) * kRowHeight;
    const auto row = [&](int i) {
        // Starts one pixel after the rules and ends one before the next, leaving the rules
        // uncovered. The row mark begins at the key column and leaves out the type cell, which is
        // shared by several rows.
        return QRect(typeRight + 1, headBottom + i * kRowHeight + 1, right - typeRight - 1, kRowHeight - 1);
    };
    if (byRatio) {
        for (int i : typeRows)
            if (RatioInRow(table.rows[i].key, reading.ratio))
                cells << row(i);
    } else {
        // Diameters are gathered for this type alone, so a value is not bracketed by rows of
        // different types. ReadAt then returns positions in that shorter list, which typeRows
        // turns back into table rows: for rows 5, 6, 7 with 75, 90, 100, a diameter of 80 gives 0
        // and 1, thus rows 5 and 6.
        QList<double> diameters;
        for (int i : typeRows)
            diameters << table.rows[i].key.toDouble();
        for (int k : ReadAt(diameters, reading.dd1))
            cells << row(typeRows[k]);
    }
    QList<double> speeds;
    for (const QString &speed : table.speeds)
        speeds << speed.toDouble();
    // The column mark runs from the speed's own heading down to the last row, through the rows of
    // other types too, and crosses the row marks at the cells to read.
    for (int c : ReadAt(speeds, reading.n1))
        cells << QRect(keyRight + c * speedWidth + 1, top + kRowHeight + 1, speedWidth - 1, bottom - top - kRowHeight - 1);
}

// Gathers the marks for all four tables. It uses nothing but the table rectangles from the layout,
// which do not depend on how text is set, so the marks fit the picture in either text mode.
QList<QRect> FactorCells(const TableReading &reading)
{
    const refdata::ReferenceData &data = refdata::Data();
    const FactorTablesLayout &layout = FactorLayout();
    QList<QRect> cells;
    const int p1Top = layout.bands[0].tableRect.top();
    MarkSpeedTable(cells, data.p1[0], p1Top, kP1KeyWidth, kP1SpeedWidth, reading, false);
    MarkSpeedTable(cells, data.p1[1], p1Top + SpeedTableHeight(data.p1[0]) + kHalfGap, kP1KeyWidth, kP1SpeedWidth, reading,
                   false);
    const int deltaTop = layout.bands[1].tableRect.top();
    MarkSpeedTable(cells, data.deltaP1[0], deltaTop, kDeltaKeyWidth, kDeltaSpeedWidth, reading, true);
    MarkSpeedTable(cells, data.deltaP1[1], deltaTop + SpeedTableHeight(data.deltaP1[0]) + kHalfGap, kDeltaKeyWidth,
                   kDeltaSpeedWidth, reading, true);

    QList<double> angles;
    for (const refdata::KalphaColumn &column : data.kalpha)
        angles << column.angle.toDouble();
    const int kTop = layout.bands[2].tableRect.top();
    // One mark covers the angle and the factor beneath it. An angle between two columns marks
    // both, as the factor is then read between them.
    for (int i : ReadAt(angles, reading.alpha1))
        cells << QRect(kLeft + kKalphaHeadWidth + i * kKalphaWidth + 1, kTop + 1, kKalphaWidth - 1, 2 * kRowHeight - 1);

    const QRect &kl = layout.bands[3].tableRect;
    int x = kl.left();
    for (const refdata::KlBlock &block : data.kl) {
        const int type = int(block.types.indexOf(reading.type));
        const int lengthRight = x + kKlLengthWidth;
        // A length is marked only where it equals a listed one, with no pair of neighbours as for
        // diameters and angles. A block without the type has index -1 and adds nothing, but x
        // still moves on to the next block.
        for (int r = 0; type >= 0 && reading.Ld > 0 && r < block.rows.size(); ++r)
            if (Same(block.rows[r].length.toDouble(), reading.Ld))
                cells << QRect(lengthRight + type * kKlTypeWidth + 1, kl.top() + 2 * kKlHeadRow + r * kKlRowHeight + 1,
                               kKlTypeWidth - 1, kKlRowHeight - 1);
        x += kKlLengthWidth + int(block.types.size()) * kKlTypeWidth + kKlBlockGap;
    }
    return cells;
}

// Marks the whole row of the belt type, label included, and returns an empty list when no bar has
// that type. The design's length plays no part here.
QList<QRect> DatumCells(const TableReading &reading)
{
    const DatumGrid grid = MakeDatumGrid();
    const QList<refdata::LengthBar> &bars = refdata::Data().lengthBars;
    for (int i = 0; i < bars.size(); ++i)
        if (bars[i].type == reading.type)
            return {QRect(grid.left + 1, grid.headBottom + i * grid.barHeight + 1, grid.right - grid.left - 1,
                          grid.barHeight - 1)};
    return {};
}

}  // namespace

TableReading DesignReading(const DesignRecord &record)
{
    TableReading reading;
    // The tables name types by the bare letter, so "A型" becomes "A". The name is copied first
    // because remove changes the string it is called on.
    reading.type = QString(record.beltTypeName).remove(QChar(u'型'));
    reading.dd1 = record.dd1;
    reading.n1 = record.n1;
    // The conversion to double keeps the fraction: 1440 over 576 gives 2.5. Without a positive n2
    // the ratio is 0, which RatioInRow takes as nothing to mark.
    reading.ratio = record.n2 > 0 ? double(record.n1) / record.n2 : 0;
    reading.alpha1 = record.alpha1;
    reading.Ld = record.Ld;
    return reading;
}

// Returns rectangles in the picture's own logical pixels. Without a belt type nothing is marked,
// not even the wrap angle, which would not need one; pictures other than these two have no marks.
QList<QRect> ReadingCells(Picture picture, const TableReading &reading)
{
    if (reading.type.isEmpty())
        return {};
    switch (picture) {
    case Picture::FactorTables: return FactorCells(reading);
    case Picture::DatumLength: return DatumCells(reading);
    default: return {};
    }
}
