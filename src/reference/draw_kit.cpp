#include "reference/draw_kit.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QHash>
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

// Below the bitmap sizes a smoothed script letter is faint next to its bitmap base letter;
// the bold weight evens them out.
QFont ScriptFont(const QFont &base)
{
    const int size = qMax(8, qRound(base.pixelSize() * 0.8));
    return PixelFont(size, base.bold() || (g_bitmapText && size < 11));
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
                         | (font.styleStrategy() & QFont::NoAntialias ? 0x2000 : 0);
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
    if (g_bitmapText && pixelSize >= 11)
        font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

void SetBitmapText(bool on) { g_bitmapText = on; }

QString PlainText(const QString &markup)
{
    QString plain;
    for (const Run &run : Parse(markup))
        plain += run.text;
    return plain;
}

qreal TextWidth(const QFont &font, const QString &markup)
{
    if (!HasScripts(markup))
        return Laid(font, markup).advance;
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
    if (g_sink)
        g_sink->append(PlainText(markup));
    const QFont font = painter.font();
    const bool plain = !HasScripts(markup);
    // A copy: measuring the marked-up text below may grow the cache and move its entries.
    const LaidRun whole = Laid(font, plain ? markup : QString());
    const qreal width = plain ? whole.advance : TextWidth(font, markup);
    qreal x = box.left();
    if (alignment & Qt::AlignHCenter)
        x = box.left() + (box.width() - width) / 2;
    else if (alignment & Qt::AlignRight)
        x = box.right() - width;
    const qreal baseline = box.top() + (box.height() - whole.ascent - whole.descent) / 2 + whole.ascent;
    if (plain) {
        DrawRun(painter, QPointF(x, baseline), whole);
        return;
    }
    const QFont scriptFont = ScriptFont(font);
    for (const Run &run : Parse(markup)) {
        const bool base = run.level == 0;
        const LaidRun &laid = Laid(base ? font : scriptFont, run.text);
        const qreal shift = base ? 0 : run.level < 0 ? whole.ascent * 0.22 : -whole.ascent * 0.42;
        painter.setFont(base ? font : scriptFont);
        DrawRun(painter, QPointF(x, baseline + shift), laid);
        x += laid.advance;
    }
    painter.setFont(font);
}

void UprightText(QPainter &painter, QPointF centre, const QString &markup)
{
    const qreal width = TextWidth(painter.font(), markup);
    const qreal height = QFontMetricsF(painter.font()).height();
    painter.save();
    // A turned glyph has no bitmap; unsmoothed outlines would come out ragged.
    QFont font = painter.font();
    font.setStyleStrategy(QFont::PreferAntialias);
    painter.setFont(font);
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
