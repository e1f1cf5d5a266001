#include "output/report_document.h"

#include <QBuffer>
#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QUrl>
#include <algorithm>
#include <future>

#include "output/report_pages.h"
#include "output/report_sketches.h"
#include "shell/fonts.h"

namespace {

using Kind = ReportLine::Kind;

// A number and its unit stay on one line ("355 mm", "4 根"), as do the parts of "19 ± 0.4".
QString KeptUnits(const QString &markup)
{
    static const QRegularExpression space(
        QStringLiteral("(?<=\\d) (?=(?:mm|m/s|r/min|kW|kg/m|N|根|±)(?![A-Za-z]))|(?<=±) (?=\\d)"));
    QString text = markup;
    return text.replace(space, QString(QChar::Nbsp));
}

// The markup of a line as HTML.
QString Html(const QString &markupText)
{
    const QString markup = KeptUnits(markupText);
    static const QRegularExpression script(QStringLiteral("([_^])\\{([^}]*)\\}"));
    QString html;
    qsizetype at = 0;
    QRegularExpressionMatchIterator it = script.globalMatch(markup);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        html += markup.mid(at, m.capturedStart() - at).toHtmlEscaped();
        const QString tag = m.captured(1) == QLatin1String("_") ? QStringLiteral("sub") : QStringLiteral("sup");
        html += QStringLiteral("<%1>%2</%1>").arg(tag, m.captured(2).toHtmlEscaped());
        at = m.capturedEnd();
    }
    return html + markup.mid(at).toHtmlEscaped();
}

// A formula breaks across lines only between its terms: a space stays breakable only before
// "=", "≈", "+", "−" and the inequalities outside brackets (after "，" a clause begins anyway).
// Every line of the form is written so, as the checks and look-ups hold formulas too.
QString UnbrokenTerms(const QString &line)
{
    static const QString breaks = QStringLiteral("=≈+−≤≥<>");
    static const QString opening = QStringLiteral("(（["), closing = QStringLiteral(")）]");
    QString text = line;
    int depth = 0;
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (opening.contains(text[i]))
            ++depth;
        else if (closing.contains(text[i]) && depth > 0)
            --depth;
        else if (text[i] == QLatin1Char(' ') && (depth > 0 || !breaks.contains(text[i + 1])))
            text[i] = QChar::Nbsp;
    }
    return text;
}

QString SketchKey(const std::variant<DriveSketch, GrooveSketch> &sketch)
{
    if (const auto *d = std::get_if<DriveSketch>(&sketch))
        return QStringLiteral("d %1 %2 %3 ").arg(d->dd1).arg(d->dd2).arg(d->a) + d->wrapLabel;
    const auto &g = std::get<GrooveSketch>(sketch);
    return QStringLiteral("g %1 %2 %3 %4 %5 %6 %7 %8 ")
               .arg(g.bd)
               .arg(g.ha)
               .arg(g.hf)
               .arg(g.e)
               .arg(g.f)
               .arg(g.phi)
               .arg(g.delta)
               .arg(g.z)
           + g.daLabel + QLatin1Char(' ') + g.bLabel;
}

// A sketch drawn once for every report that shows it: the document takes the picture itself as
// a resource, so neither opening the window nor typing in it encodes or decodes an image. Its PNG
// file, for the copied rich text and the ODT, is encoded beside the window's work, on a thread
// of its own, as soon as it is drawn; a copy or an export waits for it only if it comes within
// a few milliseconds.
struct KeptSketch
{
    QPixmap picture;  // null where the geometry cannot be drawn
    QString name;     // the picture's resource name in a document
    QSize shown;      // its size on the page, in pixels
    std::shared_future<QByteArray> png;
    QString embedded;  // its <img> with the PNG as a data URL, made on first use
};

using SketchCache = QHash<QString, KeptSketch>;

SketchCache &Kept()
{
    thread_local SketchCache drawn;
    return drawn;
}

std::shared_future<QByteArray> Encoded(const QImage &image)
{
    return std::async(std::launch::async,
                      [image] {
                          QByteArray bytes;
                          QBuffer buffer(&bytes);
                          buffer.open(QIODevice::WriteOnly);
                          image.save(&buffer, "PNG", 60);
                          return bytes;
                      })
        .share();
}

// The kept sketch; drawn now unless one of the last reports has it.
KeptSketch KeepSketch(const std::variant<DriveSketch, GrooveSketch> &sketch)
{
    SketchCache &drawn = Kept();
    const QString key = SketchKey(sketch);
    if (const auto it = drawn.constFind(key); it != drawn.cend())
        return *it;
    if (drawn.size() > 16)
        drawn.clear();
    thread_local int drawings = 0;
    const bool drive = std::holds_alternative<DriveSketch>(sketch);
    const QSize size = drive ? QSize(1440, 608) : QSize(1440, 500);
    const QImage image = drive ? DrawDrive(std::get<DriveSketch>(sketch), size)
                               : DrawGroove(std::get<GrooveSketch>(sketch), size);
    KeptSketch kept;
    if (!image.isNull()) {
        kept.picture = QPixmap::fromImage(image);
        kept.name = QStringLiteral("sketch%1.png").arg(++drawings);
        kept.shown = QSize(480, 480 * size.height() / size.width());
        kept.png = Encoded(image);
    }
    return drawn[key] = kept;
}

// A sketch in the HTML: inside the HTML itself as a data URL, so that the copied rich text
// carries it too, or as the name of a document's resource.
QString SketchHtml(const std::variant<DriveSketch, GrooveSketch> &sketch, bool embedded)
{
    const KeptSketch kept = KeepSketch(sketch);
    if (kept.picture.isNull())
        return QStringLiteral("<p align=\"center\">（本图无法按这些数值绘制）</p>");
    if (embedded && !kept.embedded.isEmpty())
        return kept.embedded;
    const QString source = embedded
                               ? QStringLiteral("data:image/png;base64,") + QString::fromLatin1(kept.png.get().toBase64())
                               : kept.name;
    const QString html = QStringLiteral("<img src=\"%1\" width=\"%2\" height=\"%3\">")
                             .arg(source)
                             .arg(kept.shown.width())
                             .arg(kept.shown.height());
    if (embedded)
        Kept()[SketchKey(sketch)].embedded = html;
    return html;
}

QString FormHtml(const DesignReport &report, bool embedded);

}  // namespace

QString ReportHtml(const DesignReport &report) { return FormHtml(report, true); }

namespace {

QString FormHtml(const DesignReport &report, bool embedded)
{
    QString html = QStringLiteral("<html><head><meta charset=\"utf-8\"><title>%1</title></head><body>")
                       .arg(report.title.toHtmlEscaped());
    html += QStringLiteral("<h1 align=\"center\" style=\"font-size:18pt\">%1</h1><p align=\"center\">%2</p>")
                .arg(report.title.toHtmlEscaped(),
                     ReportDateLine(report).toHtmlEscaped().replace(QLatin1Char(' '), QStringLiteral("&nbsp;")));
    // The classic two-column form: the calculation and reasoning on the left, its result on the
    // right; the results table of the conclusions keeps its own two columns.
    const QString form = QStringLiteral(
        "<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"3\" style=\"border-collapse:collapse\">");
    html += form
            + QStringLiteral("<thead><tr><th width=\"76%\">设计计算及说明</th><th width=\"24%\">结果</th></tr></thead>");
    bool inForm = true;
    for (const ReportSection &section : report.sections) {
        const bool results = std::all_of(section.lines.cbegin(), section.lines.cend(),
                                         [](const ReportLine &line) { return line.kind == Kind::Result; });
        if (results) {
            if (inForm)
                html += QStringLiteral("</table>");
            inForm = false;
            html +=
                QStringLiteral(
                    "<h2 style=\"font-size:14pt\">%1</h2><table border=\"1\" cellspacing=\"0\" cellpadding=\"4\" style=\"margin-left:12px; border-collapse:collapse\">")
                    .arg(section.heading.toHtmlEscaped());
            for (const ReportLine &line : section.lines)
                html += QStringLiteral("<tr><td>%1</td><td>%2</td></tr>")
                            .arg(Html(line.text.section(QStringLiteral("："), 0, 0)),
                                 Html(line.text.section(QStringLiteral("："), 1)));
            html += QStringLiteral("</table>");
            continue;
        }
        if (!inForm)
            html += form;
        inForm = true;
        html += QStringLiteral("<tr><td colspan=\"2\"><h2 style=\"font-size:14pt\">%1</h2></td></tr>")
                    .arg(section.heading.toHtmlEscaped());
        // A table look-up and a notice join the row of the value they belong to, so that a page
        // never parts them from it.
        QString left, right;
        const auto endRow = [&] {
            if (!left.isEmpty())
                html += QStringLiteral("<tr><td>%1</td><td>%2</td></tr>").arg(left, right);
            left.clear();
            right.clear();
        };
        for (const ReportLine &line : section.lines) {
            if (line.kind == Kind::Sketch) {
                endRow();
                html += QStringLiteral("<tr><td colspan=\"2\" align=\"center\">%1<p align=\"center\">%2</p></td></tr>")
                            .arg(SketchHtml(report.sketches.value(line.sketch), embedded), Html(line.text));
                continue;
            }
            switch (line.kind) {
            case Kind::Notice:
                left += QStringLiteral("<p style=\"margin-left:12px; color:#b00000; font-weight:bold\">！%1</p>")
                            .arg(Html(UnbrokenTerms(line.text)));
                break;
            case Kind::Table:
                left += QStringLiteral("<p style=\"margin-left:12px; color:#404040\">%1</p>")
                            .arg(Html(UnbrokenTerms(line.text)));
                break;
            default:
                endRow();
                left = QStringLiteral("<p>%1</p>").arg(Html(UnbrokenTerms(line.text)));
                break;
            }
            if (line.kind != Kind::Notice && line.kind != Kind::Table) {
                QStringList result = line.result.split(QLatin1Char('\n'));
                for (QString &part : result)
                    part = Html(UnbrokenTerms(part));
                right = result.join(QStringLiteral("<br>"));
            }
        }
        endRow();
    }
    if (inForm)
        html += QStringLiteral("</table>");
    html += QStringLiteral("<h2 style=\"font-size:14pt\">%1</h2>").arg(report.appendixHeading.toHtmlEscaped());
    if (!report.appendixNote.isEmpty())
        html += QStringLiteral("<p>%1</p>").arg(report.appendixNote.toHtmlEscaped());
    html += QStringLiteral("<p>");
    QStringList lines = ReportListLines(report);
    for (QString &line : lines)
        line = line.toHtmlEscaped();
    html += lines.join(QStringLiteral("<br>"));
    return html + QStringLiteral("</p></body></html>");
}

}  // namespace

std::unique_ptr<QTextDocument> ReportDocument(const DesignReport &report)
{
    auto document = std::make_unique<QTextDocument>();
    FillReportDocument(*document, report);
    return document;
}

void FillReportDocument(QTextDocument &into, const DesignReport &report)
{
    QTextDocument *const document = &into;
    // Nothing here is undone; and a document on show is laid out once, after the whole fill,
    // not after each of the changes below.
    document->setUndoRedoEnabled(false);
    QTextCursor fill(document);
    fill.beginEditBlock();
    // Clearing drops the pictures of the report before with its text.
    document->clear();
    QFont font;
    font.setFamilies(ReportFamilies());
    font.setPointSizeF(10.5);
    document->setDefaultFont(font);
    document->setMetaInformation(QTextDocument::DocumentTitle, report.title);
    for (const auto &sketch : report.sketches)
        if (const KeptSketch kept = KeepSketch(sketch); !kept.picture.isNull())
            document->addResource(QTextDocument::ImageResource, QUrl(kept.name), kept.picture);
    document->setHtml(FormHtml(report, false));
    // Every fragment gets its face and its size written out (the headings' sizes as the layout
    // draws them), so that an export which leaves the default font behind, as the ODT writer
    // does, keeps the report's faces and the headings' sizes.
    struct Sized
    {
        int position, length;
        qreal points;
    };
    QList<Sized> unsized;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (const QTextFragment fragment = it.fragment(); !fragment.charFormat().hasProperty(QTextFormat::FontPointSize))
                unsized.append({fragment.position(), fragment.length(),
                                fragment.charFormat().font().resolve(document->defaultFont()).pointSizeF()});
    QTextCursor cursor(document);
    for (const Sized &fragment : unsized) {
        QTextCharFormat size;
        size.setFontPointSize(fragment.points);
        cursor.setPosition(fragment.position);
        cursor.setPosition(fragment.position + fragment.length, QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(size);
    }
    QTextCharFormat face;
    face.setFontFamilies(ReportFamilies());
    // The ODT writer takes the Western face from the family list or the single-family property;
    // its Chinese text takes the Song face of the package's default style.
    face.setProperty(QTextFormat::FontFamily, LatinFamily());
    cursor.select(QTextCursor::Document);
    cursor.mergeCharFormat(face);
    cursor.mergeBlockCharFormat(face);
    // Quotation marks stand in Chinese text here: the Song face's full-width ones, not the Latin face's.
    QTextCharFormat song;
    song.setFontFamilies({SongFamily()});
    for (const QString &mark : {QStringLiteral("“"), QStringLiteral("”")})
        for (QTextCursor found = document->find(mark); !found.isNull(); found = document->find(mark, found))
            found.mergeCharFormat(song);
    // The pages keep each label of the title block with its value.
    const QString dateLine = ReportDateLine(report).replace(QLatin1Char(' '), QChar::Nbsp);
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        if (block.text() == dateLine) {
            QTextBlockFormat kept;
            kept.setProperty(kKeptFieldsProperty, true);
            QTextCursor(block).mergeBlockFormat(kept);
            break;
        }
    // The tables' cells carry character formats of their own.
    for (QTextFrame *frame : document->rootFrame()->childFrames())
        if (auto *table = qobject_cast<QTextTable *>(frame))
            for (int row = 0; row < table->rows(); ++row)
                for (int column = 0; column < table->columns(); ++column) {
                    QTextTableCell cell = table->cellAt(row, column);
                    QTextCharFormat format = cell.format();
                    format.merge(face);
                    cell.setFormat(format);
                }
    fill.endEditBlock();
}

QByteArray KeptSketchPng(const QPixmap &picture)
{
    for (const KeptSketch &kept : std::as_const(Kept()))
        if (kept.picture.cacheKey() == picture.cacheKey() && kept.png.valid())
            return kept.png.get();
    return {};
}
