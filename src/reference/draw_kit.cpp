#include "reference/draw_kit.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QImage>
#include <QRawFont>
#include <QTextLayout>
#include <QtMath>
#include <algorithm>

#include "shell/fonts.h"

namespace refdraw {
namespace {

QStringList *g_sink = nullptr;
bool g_bitmapText = false;

struct Run
{
    QString text;
    int level = 0;  // 0 base line, -1 subscript, +1 superscript
};

QList<Run> Parse(const QString &markup)
{
    QList<Run> runs;
    Run current;
    for (qsizetype i = 0; i < markup.size(); ++i) {
        const QChar c = markup[i];
        const bool opens = (c == QLatin1Char('_') || c == QLatin1Char('^')) && i + 1 < markup.size()
                           && markup[i + 1] == QLatin1Char('{');
        if (opens && current.level == 0) {
            if (!current.text.isEmpty())
                runs.append(current);
            current = Run{{}, c == QLatin1Char('_') ? -1 : 1};
            ++i;
        } else if (c == QLatin1Char('}') && current.level != 0) {
            runs.append(current);
            current = Run{};
        } else {
            current.text.append(c);
        }
    }
    if (!current.text.isEmpty())
        runs.append(current);
    return runs;
}

// The Song face carries bitmaps for these pixel sizes; at a ratio of 1 text is set in them.
constexpr int kSmallestBitmap = 11;
constexpr int kLargestBitmap = 16;

bool HasChinese(const QString &text)
{
    for (QChar c : text)
        if (c.unicode() >= 0x2E80)
            return true;
    return false;
}

// Emboldening a bitmap smears the close strokes of a Chinese character into one blot, so in
// bitmap text a bold Chinese text is set regular; Latin letters and digits stay bold.
QFont DrawnFont(const QFont &font, const QString &plain)
{
    if (!g_bitmapText || !font.bold() || !HasChinese(plain))
        return font;
    return PixelFont(font.pixelSize(), false);
}

// A smoothed script letter below the bitmap sizes is a grey smudge beside bitmap base letters;
// the smallest bitmap size, regular, stays crisp and still reads as a script by its offset.
QFont ScriptFont(const QFont &base)
{
    if (g_bitmapText)
        return PixelFont(qBound(kSmallestBitmap, qRound(base.pixelSize() * 0.85), kLargestBitmap), false);
    return PixelFont(qMax(8, qRound(base.pixelSize() * 0.8)), base.bold());
}

struct LaidRun
{
    QList<QGlyphRun> glyphs;  // positioned from the start of the base line
    qreal advance = 0;
    qreal ascent = 0;
    qreal descent = 0;
};

int FontCode(const QFont &font)
{
    return font.pixelSize() | (font.bold() ? 0x1000 : 0) | (font.styleStrategy() & QFont::NoAntialias ? 0x2000 : 0)
           | (font.hintingPreference() << 16);
}

// The tall tables picture draws about a thousand cells, mostly numbers; laying out and
// measuring each text once keeps a rendering within a few milliseconds.
struct Face
{
    QRawFont raw;
    qreal ascent = 0;
    qreal descent = 0;
};

struct LaidCache
{
    QHash<QPair<int, QString>, LaidRun> runs;
    QHash<int, Face> faces;
};

LaidCache &Cache()
{
    static LaidCache cache;
    // Laid-out texts hold font engines, which must go before the application does.
    static const bool cleared = (qAddPostRoutine([] {
                                     Cache().runs.clear();
                                     Cache().faces.clear();
                                 }),
                                 true);
    Q_UNUSED(cleared);
    return cache;
}

// Numbers, Chinese text and any single character need no shaping: one glyph per character
// from the face's own table, side by side. Latin words are shaped, for their kerning.
bool NeedsNoShaping(const QString &text)
{
    if (text.size() == 1)
        return !text.front().isSurrogate();
    for (QChar c : text) {
        const char16_t u = c.unicode();
        const bool simple = (u >= '0' && u <= '9') || u == '.' || u == 0x2014 || u == 0x201C || u == 0x201D
                            || (u >= 0x3000 && u <= 0x303F) || (u >= 0x4E00 && u <= 0x9FFF) || (u >= 0xFF00 && u <= 0xFFEF);
        if (!simple)
            return false;
    }
    return true;
}

const LaidRun &Laid(const QFont &font, const QString &text)
{
    LaidCache &cache = Cache();
    const int fontCode = FontCode(font);
    const auto key = qMakePair(fontCode, text);
    auto it = cache.runs.find(key);
    if (it != cache.runs.end())
        return *it;
    LaidRun run;
    auto face = cache.faces.find(fontCode);
    if (face == cache.faces.end()) {
        const QRawFont raw = QRawFont::fromFont(font);
        face = cache.faces.insert(fontCode, Face{raw, raw.ascent(), raw.descent()});
    }
    run.ascent = face->ascent;
    run.descent = face->descent;
    const QList<quint32> indexes = NeedsNoShaping(text) ? face->raw.glyphIndexesForString(text) : QList<quint32>();
    if (!text.isEmpty() && indexes.size() == text.size() && !indexes.contains(0)) {
        const QList<QPointF> advances = face->raw.advancesForGlyphIndexes(indexes);
        QList<QPointF> positions;
        for (const QPointF &advance : advances) {
            positions.append(QPointF(run.advance, 0));
            run.advance += advance.x();
        }
        QGlyphRun glyphs;
        glyphs.setRawFont(face->raw);
        glyphs.setGlyphIndexes(indexes);
        glyphs.setPositions(positions);
        run.glyphs.append(glyphs);
    } else if (!text.isEmpty()) {
        QTextLayout layout(text, font);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        layout.endLayout();
        run.advance = line.horizontalAdvance();
        for (QGlyphRun glyphs : layout.glyphRuns()) {
            QList<QPointF> positions = glyphs.positions();
            for (QPointF &position : positions)
                position.ry() -= line.ascent();
            glyphs.setPositions(positions);
            run.glyphs.append(glyphs);
        }
    }
    return *cache.runs.insert(key, run);
}

// The glyphs of one face and colour gathered while a TextBatch is open.
struct PendingGlyphs
{
    QRawFont face;
    QColor colour;
    QList<quint32> indexes;
    QList<QPointF> positions;
};

struct Batch
{
    QPainter *painter = nullptr;
    QList<PendingGlyphs> pending;
};

Batch *g_batch = nullptr;

void DrawRun(QPainter &painter, QPointF baselineLeft, const LaidRun &run)
{
    if (!g_batch || g_batch->painter != &painter || !painter.transform().isIdentity()) {
        for (const QGlyphRun &glyphs : run.glyphs)
            painter.drawGlyphRun(baselineLeft, glyphs);
        return;
    }
    const QColor colour = painter.pen().color();
    for (const QGlyphRun &glyphs : run.glyphs) {
        const QRawFont face = glyphs.rawFont();
        auto it = std::find_if(g_batch->pending.begin(), g_batch->pending.end(),
                               [&](const PendingGlyphs &p) { return p.colour == colour && p.face == face; });
        if (it == g_batch->pending.end()) {
            g_batch->pending.append(PendingGlyphs{face, colour, {}, {}});
            it = g_batch->pending.end() - 1;
        }
        it->indexes += glyphs.glyphIndexes();
        for (const QPointF &position : glyphs.positions())
            it->positions.append(position + baselineLeft);
    }
}

bool HasScripts(const QString &markup)
{
    return markup.contains(QLatin1String("_{")) || markup.contains(QLatin1String("^{"));
}

}  // namespace

QFont PixelFont(int pixelSize, bool bold)
{
    QFont font(SongFamily());
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setHintingPreference(SongHinting());
    const bool bitmap = g_bitmapText && pixelSize >= kSmallestBitmap && pixelSize <= kLargestBitmap;
    font.setStyleStrategy(bitmap ? QFont::NoAntialias : QFont::PreferAntialias);
    return font;
}

void SetBitmapText(bool on) { g_bitmapText = on; }

bool BitmapText() { return g_bitmapText; }

QString PlainText(const QString &markup)
{
    QString plain;
    for (const Run &run : Parse(markup))
        plain += run.text;
    return plain;
}

qreal TextWidth(const QFont &given, const QString &markup)
{
    if (!HasScripts(markup))
        return Laid(DrawnFont(given, markup), markup).advance;
    const QFont font = DrawnFont(given, PlainText(markup));
    const QFont script = ScriptFont(font);
    qreal width = 0;
    for (const Run &run : Parse(markup))
        width += Laid(run.level == 0 ? font : script, run.text).advance;
    return width;
}

void Text(QPainter &painter, const QRectF &box, Qt::Alignment alignment, const QString &markup)
{
    if (markup.isEmpty())
        return;
    const bool plain = !HasScripts(markup);
    const QString plainText = plain ? markup : PlainText(markup);
    if (g_sink)
        g_sink->append(plainText);
    const QFont given = painter.font();
    const QFont font = DrawnFont(given, plainText);
    // A copy: measuring the marked-up text below may grow the cache and move its entries.
    const LaidRun whole = Laid(font, plain ? markup : QString());
    const qreal width = plain ? whole.advance : TextWidth(font, markup);
    qreal x = box.left();
    if (alignment & Qt::AlignHCenter)
        x = box.left() + (box.width() - width) / 2;
    else if (alignment & Qt::AlignRight)
        x = box.right() - width;
    qreal baseline = box.top() + (box.height() - whole.ascent - whole.descent) / 2 + whole.ascent;
    // Bitmap glyphs stand on whole pixels; a half-pixel start would be rounded either way.
    if (g_bitmapText) {
        x = qRound(x);
        baseline = qRound(baseline);
    }
    if (plain) {
        painter.setFont(font);
        DrawRun(painter, QPointF(x, baseline), whole);
        painter.setFont(given);
        return;
    }
    const QFont scriptFont = ScriptFont(font);
    for (const Run &run : Parse(markup)) {
        const bool base = run.level == 0;
        const LaidRun &laid = Laid(base ? font : scriptFont, run.text);
        qreal shift = base ? 0 : run.level < 0 ? whole.ascent * 0.22 : -whole.ascent * 0.42;
        if (g_bitmapText)
            shift = qRound(shift);
        painter.setFont(base ? font : scriptFont);
        DrawRun(painter, QPointF(x, baseline + shift), laid);
        x += laid.advance;
    }
    painter.setFont(given);
}

void UprightText(QPainter &painter, QPointF centre, const QString &markup)
{
    if (g_bitmapText) {
        // The painter can neither turn a bitmap glyph nor hint a turned outline. The text is set
        // level in an image of its own, which is turned by an exact quarter, pixel for pixel,
        // and centred on its ink.
        QFont font = painter.font();
        // Below the bitmap sizes, outlines hinted in full keep their stems on whole pixels.
        if (!(font.styleStrategy() & QFont::NoAntialias))
            font.setHintingPreference(QFont::PreferFullHinting);
        const QFontMetricsF metrics(font);
        QImage level(qCeil(TextWidth(font, markup)) + 4, qCeil(metrics.height()) + 4, QImage::Format_ARGB32_Premultiplied);
        level.fill(Qt::transparent);
        {
            QPainter levelPainter(&level);
            levelPainter.setFont(font);
            levelPainter.setPen(painter.pen());
            Text(levelPainter, QRectF(level.rect()), Qt::AlignHCenter, markup);
        }
        QRect ink;
        for (int y = 0; y < level.height(); ++y)
            for (int x = 0; x < level.width(); ++x)
                if (qAlpha(level.pixel(x, y)) != 0)
                    ink |= QRect(x, y, 1, 1);
        if (ink.isEmpty())
            return;
        const QImage turned = level.copy(ink).transformed(QTransform().rotate(-90));
        painter.drawImage(QPoint(qFloor(centre.x() - turned.width() / 2.0), qFloor(centre.y() - turned.height() / 2.0)),
                          turned);
        return;
    }
    const qreal width = TextWidth(painter.font(), markup);
    const qreal height = QFontMetricsF(painter.font()).height();
    painter.save();
    painter.translate(centre);
    painter.rotate(-90);
    Text(painter, QRectF(-width / 2 - 1, -height / 2, width + 2, height), Qt::AlignHCenter, markup);
    painter.restore();
}

void HRule(QPainter &painter, int x1, int x2, int y, int thickness)
{
    painter.fillRect(QRect(x1, y, x2 - x1 + 1, thickness), painter.pen().color());
}

void VRule(QPainter &painter, int x, int y1, int y2, int thickness)
{
    painter.fillRect(QRect(x, y1, thickness, y2 - y1 + 1), painter.pen().color());
}

void CellText(QPainter &painter, int x1, int y1, int x2, int y2, const QString &markup)
{
    Text(painter, QRectF(x1 + 1, y1 + 1, x2 - x1 - 1, y2 - y1 - 1), Qt::AlignHCenter, markup);
}

void SetTextSink(QStringList *sink) { g_sink = sink; }

TextBatch::TextBatch(QPainter &painter) : m_painter(painter)
{
    if (!g_batch)
        g_batch = new Batch{&painter, {}};
}

TextBatch::~TextBatch()
{
    if (!g_batch || g_batch->painter != &m_painter)
        return;
    Batch *batch = g_batch;
    g_batch = nullptr;
    const QPen pen = m_painter.pen();
    for (const PendingGlyphs &pending : batch->pending) {
        QGlyphRun glyphs;
        glyphs.setRawFont(pending.face);
        glyphs.setGlyphIndexes(pending.indexes);
        glyphs.setPositions(pending.positions);
        m_painter.setPen(pending.colour);
        m_painter.drawGlyphRun(QPointF(0, 0), glyphs);
    }
    m_painter.setPen(pen);
    delete batch;
}

}  // namespace refdraw

namespace refdraw {

void Cell(QPainter &painter, int x1, int y1, int x2, int y2, const QString &markup, Qt::Alignment alignment)
{
    HRule(painter, x1, x2, y1);
    HRule(painter, x1, x2, y2);
    VRule(painter, x1, y1, y2);
    VRule(painter, x2, y1, y2);
    const QRectF inside(x1 + 1, y1 + 1, x2 - x1 - 1, y2 - y1 - 1);
    Text(painter, alignment & Qt::AlignLeft ? inside.adjusted(3, 0, 0, 0) : inside, alignment, markup);
}

}  // namespace refdraw
