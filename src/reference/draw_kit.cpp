#include "reference/draw_kit.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QtMath>
#include <QStaticText>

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
    QStaticText text;
    qreal advance = 0;
    qreal ascent = 0;
    qreal descent = 0;
};

// The tall tables picture draws about a thousand cells, mostly the same few texts; laying out
// and measuring each text once keeps a rendering within a few milliseconds.
QHash<QPair<int, QString>, LaidRun> &LaidRuns()
{
    static QHash<QPair<int, QString>, LaidRun> cache;
    // Laid-out texts hold font engines, which must go before the application does.
    static const bool cleared = (qAddPostRoutine([] { LaidRuns().clear(); }), true);
    Q_UNUSED(cleared);
    return cache;
}

const LaidRun &Laid(const QFont &font, const QString &text)
{
    QHash<QPair<int, QString>, LaidRun> &cache = LaidRuns();
    const int fontCode = font.pixelSize() | (font.bold() ? 0x1000 : 0)
                         | (font.styleStrategy() & QFont::NoAntialias ? 0x2000 : 0)
                         | (font.hintingPreference() << 16);
    const auto key = qMakePair(fontCode, text);
    auto it = cache.find(key);
    if (it == cache.end()) {
        const QFontMetricsF metrics(font);
        LaidRun run;
        run.text = QStaticText(text);
        run.text.setTextFormat(Qt::PlainText);
        run.text.setPerformanceHint(QStaticText::AggressiveCaching);
        run.text.prepare(QTransform(), font);
        run.advance = metrics.horizontalAdvance(text);
        run.ascent = metrics.ascent();
        run.descent = metrics.descent();
        it = cache.insert(key, run);
    }
    return *it;
}

void DrawRun(QPainter &painter, QPointF baselineLeft, const LaidRun &run)
{
    painter.drawStaticText(QPointF(baselineLeft.x(), baselineLeft.y() - run.ascent), run.text);
}

bool HasScripts(const QString &markup)
{
    return markup.contains(QLatin1String("_{")) || markup.contains(QLatin1String("^{"));
}

} // namespace

QFont PixelFont(int pixelSize, bool bold)
{
    QFont font = SongFont(9, bold);
    font.setPixelSize(pixelSize);
    if (g_bitmapText && pixelSize >= kSmallestBitmap && pixelSize <= kLargestBitmap)
        font.setStyleStrategy(QFont::NoAntialias);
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
        QImage level(qCeil(TextWidth(font, markup)) + 4, qCeil(metrics.height()) + 4,
                     QImage::Format_ARGB32_Premultiplied);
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

} // namespace refdraw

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

} // namespace refdraw
