#include "output/odt_content.h"

#include <QBuffer>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QMap>
#include <QPixmap>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QUrl>
#include <QXmlStreamWriter>
#include <algorithm>
#include <cmath>
// Qt has no public ZIP classes; these are the ones its own ODF writer uses, in every Qt build.
#include <QtGui/private/qzipwriter_p.h>

#include "output/report_document.h"

namespace {

const QString kOffice = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:office:1.0");
const QString kStyle = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:style:1.0");
const QString kText = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:text:1.0");
const QString kTable = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:table:1.0");
const QString kDraw = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:drawing:1.0");
const QString kFo = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0");
const QString kSvg = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0");
const QString kXlink = QStringLiteral("http://www.w3.org/1999/xlink");
const QString kManifest = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:manifest:1.0");

// The document's lengths are pixels of 1/96 inch, as Qt lays rich text out for the screen.
double Points(double pixels) { return pixels * 72.0 / 96.0; }
double Millimetres(double pixels) { return pixels * 25.4 / 96.0; }
QString Pt(double points) { return QString::number(points, 'g', 6) + QStringLiteral("pt"); }
QString Mm(double mm) { return QString::number(mm, 'f', 2) + QStringLiteral("mm"); }

using Properties = QList<std::pair<QString, QString>>;  // qualified name (prefix:local), value

// An automatic style: its family and its properties element with attributes, in order; a
// paragraph's style also has the text properties of the paragraph itself (an empty one included).
struct StyleKey
{
    QString family, element;
    Properties properties;
    Properties text = {};
};

class ContentWriter
{
public:
    ContentWriter(const QTextDocument &document, double textWidthMm) : m_document(document), m_textWidthMm(textWidthMm) {}

    QByteArray content();
    const QList<std::pair<QString, QByteArray>> &pictures() const { return m_pictures; }

private:
    QString style(const QString &prefix, const StyleKey &key);
    void writeFrameContent(QXmlStreamWriter &xml, QTextFrame *frame);
    void writeBlock(QXmlStreamWriter &xml, const QTextBlock &block);
    void writeText(QXmlStreamWriter &xml, const QString &text);
    void writeImage(QXmlStreamWriter &xml, const QTextImageFormat &format);
    void writeTable(QXmlStreamWriter &xml, QTextTable *table);
    void writeCell(QXmlStreamWriter &xml, const QTextTableFormat &tableFormat, const QTextTableCell &cell);
    QList<double> columnWidths(QTextTable *table, double widthMm) const;
    double naturalWidthMm(QTextTable *table, int column) const;
    Properties textProperties(const QTextCharFormat &format) const;
    Properties paragraphProperties(const QTextBlock &block) const;
    QString asianFamily(const QStringList &families) const;

    const QTextDocument &m_document;
    const double m_textWidthMm;
    QList<std::pair<QString, StyleKey>> m_styles;  // name, style, in the order first used
    QHash<QString, QString> m_styleNames;          // a style written out as text → its name
    QList<std::pair<QString, QByteArray>> m_pictures;
    QHash<QString, QString> m_pictureNames;  // image name → path in the package
    int m_tables = 0;
};

QString ContentWriter::style(const QString &prefix, const StyleKey &key)
{
    QString text = prefix + QLatin1Char('\n') + key.family + QLatin1Char('\n') + key.element;
    for (const Properties *properties : {&key.properties, &key.text})
        for (const auto &[name, value] : *properties)
            text += QLatin1Char('\n') + name + QLatin1Char('=') + value;
    QString &name = m_styleNames[text];
    if (name.isEmpty()) {
        name = prefix + QString::number(m_styles.size() + 1);
        m_styles.append({name, key});
    }
    return name;
}

// The first family of the list that writes Chinese: the face Asian text takes.
QString ContentWriter::asianFamily(const QStringList &families) const
{
    thread_local QHash<QString, bool> chinese;
    for (const QString &family : families) {
        auto it = chinese.constFind(family);
        if (it == chinese.cend())
            it = chinese.insert(family, QFontDatabase::writingSystems(family).contains(QFontDatabase::SimplifiedChinese));
        if (*it)
            return family;
    }
    return QString();
}

Properties ContentWriter::textProperties(const QTextCharFormat &format) const
{
    Properties p;
    QStringList families = format.fontFamilies().toStringList();
    if (families.size() > 1 && format.hasProperty(QTextFormat::FontFamily))
        families.prepend(
            format.stringProperty(QTextFormat::FontFamily));  // the single family set over a list is the Western face
    if (families.isEmpty() && format.hasProperty(QTextFormat::FontFamily))
        families = {format.stringProperty(QTextFormat::FontFamily)};
    if (!families.isEmpty()) {
        p.append({QStringLiteral("fo:font-family"), families.first()});
        if (const QString asian = asianFamily(families); !asian.isEmpty())
            p.append({QStringLiteral("style:font-family-asian"), asian});
        p.append({QStringLiteral("style:font-family-complex"), families.first()});
    }
    // Chinese text is Asian text to an office suite: every size, weight and slant is written for
    // the three scripts alike, or the Chinese of a heading would print at body size.
    const auto allScripts = [&p](const QString &name, const QString &value) {
        p.append({QStringLiteral("fo:") + name, value});
        p.append({QStringLiteral("style:") + name + QStringLiteral("-asian"), value});
        p.append({QStringLiteral("style:") + name + QStringLiteral("-complex"), value});
    };
    qreal size = format.hasProperty(QTextFormat::FontPointSize) ? format.fontPointSize() : 0;
    if (size <= 0)
        size = m_document.defaultFont().pointSizeF();
    if (size > 0)
        allScripts(QStringLiteral("font-size"), Pt(size));
    if (format.hasProperty(QTextFormat::FontWeight))
        allScripts(QStringLiteral("font-weight"),
                   format.fontWeight() >= QFont::Bold ? QStringLiteral("bold") : QString::number(format.fontWeight()));
    if (format.hasProperty(QTextFormat::FontItalic))
        allScripts(QStringLiteral("font-style"), format.fontItalic() ? QStringLiteral("italic") : QStringLiteral("normal"));
    if (format.fontUnderline()) {
        p.append({QStringLiteral("style:text-underline-style"), QStringLiteral("solid")});
        p.append({QStringLiteral("style:text-underline-width"), QStringLiteral("auto")});
        p.append({QStringLiteral("style:text-underline-color"), QStringLiteral("font-color")});
    }
    if (format.hasProperty(QTextFormat::ForegroundBrush) && format.foreground().style() == Qt::SolidPattern)
        p.append({QStringLiteral("fo:color"), format.foreground().color().name()});
    if (format.verticalAlignment() == QTextCharFormat::AlignSuperScript)
        p.append({QStringLiteral("style:text-position"), QStringLiteral("super 58%")});
    else if (format.verticalAlignment() == QTextCharFormat::AlignSubScript)
        p.append({QStringLiteral("style:text-position"), QStringLiteral("sub 58%")});
    return p;
}

Properties ContentWriter::paragraphProperties(const QTextBlock &block) const
{
    const QTextBlockFormat format = block.blockFormat();
    Properties p;
    const Qt::Alignment align = format.alignment() & Qt::AlignHorizontal_Mask;
    p.append({QStringLiteral("fo:text-align"), align.testFlag(Qt::AlignHCenter)   ? QStringLiteral("center")
                                               : align.testFlag(Qt::AlignRight)   ? QStringLiteral("end")
                                               : align.testFlag(Qt::AlignJustify) ? QStringLiteral("justify")
                                                                                  : QStringLiteral("start")});
    p.append({QStringLiteral("fo:margin-top"), Pt(Points(format.topMargin()))});
    p.append({QStringLiteral("fo:margin-bottom"), Pt(Points(format.bottomMargin()))});
    p.append({QStringLiteral("fo:margin-left"), Pt(Points(format.leftMargin() + format.indent() * 40))});
    p.append({QStringLiteral("fo:margin-right"), Pt(Points(format.rightMargin()))});
    if (format.textIndent() != 0)
        p.append({QStringLiteral("fo:text-indent"), Pt(Points(format.textIndent()))});
    // A heading never ends a page alone.
    if (format.headingLevel() > 0)
        p.append({QStringLiteral("fo:keep-with-next"), QStringLiteral("always")});
    return p;
}

void ContentWriter::writeText(QXmlStreamWriter &xml, const QString &text)
{
    // ODF collapses white space: a run of spaces is one space and a <text:s/>, a tab and a line
    // break are elements of their own.
    QString run;
    const auto flush = [&] {
        if (!run.isEmpty())
            xml.writeCharacters(run);
        run.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QChar::LineSeparator || c == QChar::ParagraphSeparator || c == QLatin1Char('\n')) {
            flush();
            xml.writeEmptyElement(kText, QStringLiteral("line-break"));
        } else if (c == QLatin1Char('\t')) {
            flush();
            xml.writeEmptyElement(kText, QStringLiteral("tab"));
        } else if (c == QLatin1Char(' ') && (i == 0 || text[i - 1] == QLatin1Char(' ') || i + 1 == text.size())) {
            qsizetype n = 1;
            while (i + n < text.size() && text[i + n] == QLatin1Char(' '))
                ++n;
            flush();
            xml.writeEmptyElement(kText, QStringLiteral("s"));
            if (n > 1)
                xml.writeAttribute(kText, QStringLiteral("c"), QString::number(n));
            i += n - 1;
        } else {
            run += c;
        }
    }
    flush();
}

void ContentWriter::writeImage(QXmlStreamWriter &xml, const QTextImageFormat &format)
{
    const QString name = format.name();
    QString path = m_pictureNames.value(name);
    QSizeF size(format.width(), format.height());
    if (path.isEmpty()) {
        QByteArray png;
        static const QString pngData = QStringLiteral("data:image/png;base64,");
        if (name.startsWith(pngData)) {
            // The picture's own bytes: no second encoding.
            png = QByteArray::fromBase64(QStringView(name).mid(pngData.size()).toLatin1());
        } else {
            const QVariant resource = m_document.resource(QTextDocument::ImageResource, QUrl(name));
            // A sketch of the report brings its PNG file, encoded once when it was drawn.
            if (resource.typeId() == QMetaType::QPixmap)
                png = KeptSketchPng(resource.value<QPixmap>());
        }
        if (png.isEmpty()) {
            const QVariant resource = m_document.resource(QTextDocument::ImageResource, QUrl(name));
            QImage image = resource.typeId() == QMetaType::QPixmap ? resource.value<QPixmap>().toImage()
                                                                   : resource.value<QImage>();
            if (image.isNull())
                image.loadFromData(resource.toByteArray());
            if (image.isNull())
                return;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "PNG");
        }
        if (png.isEmpty())
            return;
        path = QStringLiteral("Pictures/Picture%1.png").arg(m_pictures.size() + 1);
        m_pictures.append({path, png});
        m_pictureNames.insert(name, path);
    }
    if (size.width() <= 0 || size.height() <= 0) {
        const auto picture = std::find_if(m_pictures.cbegin(), m_pictures.cend(),
                                          [&path](const auto &p) { return p.first == path; });
        const QImage image = QImage::fromData(picture->second);
        const QSizeF natural = image.size();
        if (natural.isEmpty())
            return;
        if (size.width() > 0)
            size.setHeight(size.width() * natural.height() / natural.width());
        else if (size.height() > 0)
            size.setWidth(size.height() * natural.width() / natural.height());
        else
            size = natural;
    }
    xml.writeStartElement(kDraw, QStringLiteral("frame"));
    xml.writeAttribute(kText, QStringLiteral("anchor-type"), QStringLiteral("as-char"));
    xml.writeAttribute(kSvg, QStringLiteral("width"), Mm(Millimetres(size.width())));
    xml.writeAttribute(kSvg, QStringLiteral("height"), Mm(Millimetres(size.height())));
    xml.writeStartElement(kDraw, QStringLiteral("image"));
    xml.writeAttribute(kXlink, QStringLiteral("href"), path);
    xml.writeAttribute(kXlink, QStringLiteral("type"), QStringLiteral("simple"));
    xml.writeAttribute(kXlink, QStringLiteral("show"), QStringLiteral("embed"));
    xml.writeAttribute(kXlink, QStringLiteral("actuate"), QStringLiteral("onLoad"));
    xml.writeEndElement();
    xml.writeEndElement();
}

void ContentWriter::writeBlock(QXmlStreamWriter &xml, const QTextBlock &block)
{
    const int level = block.blockFormat().headingLevel();
    xml.writeStartElement(kText, level > 0 ? QStringLiteral("h") : QStringLiteral("p"));
    xml.writeAttribute(kText, QStringLiteral("style-name"),
                       style(QStringLiteral("P"), {QStringLiteral("paragraph"), QStringLiteral("paragraph-properties"),
                                                   paragraphProperties(block), textProperties(block.charFormat())}));
    if (level > 0)
        xml.writeAttribute(kText, QStringLiteral("outline-level"), QString::number(level));
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const QTextCharFormat format = fragment.charFormat();
        if (format.isImageFormat()) {
            for (qsizetype i = 0; i < fragment.text().size(); ++i)
                writeImage(xml, format.toImageFormat());
            continue;
        }
        xml.writeStartElement(kText, QStringLiteral("span"));
        xml.writeAttribute(
            kText, QStringLiteral("style-name"),
            style(QStringLiteral("T"), {QStringLiteral("text"), QStringLiteral("text-properties"), textProperties(format)}));
        writeText(xml, fragment.text());
        xml.writeEndElement();
    }
    xml.writeEndElement();
}

void ContentWriter::writeFrameContent(QXmlStreamWriter &xml, QTextFrame *frame)
{
    for (auto it = frame->begin(); !it.atEnd(); ++it) {
        if (QTextFrame *child = it.currentFrame()) {
            if (auto *table = qobject_cast<QTextTable *>(child))
                writeTable(xml, table);
            else
                writeFrameContent(xml, child);
        } else {
            writeBlock(xml, it.currentBlock());
        }
    }
}

// The width a column needs for its longest paragraph unbroken, cell padding included.
double ContentWriter::naturalWidthMm(QTextTable *table, int column) const
{
    const double padding = 2 * table->format().cellPadding() + 2 * table->format().border();
    double widest = 0;
    for (int row = 0; row < table->rows(); ++row) {
        const QTextTableCell cell = table->cellAt(row, column);
        if (cell.column() != column || cell.columnSpan() != 1)
            continue;
        for (auto in = cell.begin(); !in.atEnd(); ++in) {
            const QTextBlock block = in.currentBlock();
            if (!block.isValid())
                continue;
            double width = block.blockFormat().leftMargin() + block.blockFormat().rightMargin();
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                QFont font = fragment.charFormat().font().resolve(m_document.defaultFont());
                // Points, not the screen's pixels: the document's pixels are 1/96 inch.
                font.setPointSizeF(font.pointSizeF() > 0 ? font.pointSizeF() : 10.5);
                width += QFontMetricsF(font).horizontalAdvance(fragment.text()) * 96.0 / QFontMetricsF(font).fontDpi();
            }
            widest = std::max(widest, width);
        }
    }
    return Millimetres(widest + padding) + 1;
}

// Each column's width in mm: a percentage of the text width, a fixed length, or what its text needs.
QList<double> ContentWriter::columnWidths(QTextTable *table, double widthMm) const
{
    const QList<QTextLength> constraints = table->format().columnWidthConstraints();
    QList<double> widths;
    for (int column = 0; column < table->columns(); ++column) {
        const QTextLength length = constraints.value(column);
        if (length.type() == QTextLength::PercentageLength)
            widths.append(widthMm * length.rawValue() / 100);
        else if (length.type() == QTextLength::FixedLength)
            widths.append(Millimetres(length.rawValue()));
        else
            widths.append(naturalWidthMm(table, column));
    }
    return widths;
}

void ContentWriter::writeTable(QXmlStreamWriter &xml, QTextTable *table)
{
    const QTextTableFormat format = table->format();
    const QString name = QStringLiteral("Table%1").arg(++m_tables);
    const double margin = Millimetres(format.leftMargin());
    const double available = m_textWidthMm - margin;
    const QTextLength width = format.width();
    double tableMm = width.type() == QTextLength::PercentageLength ? available * width.rawValue() / 100
                     : width.type() == QTextLength::FixedLength    ? Millimetres(width.rawValue())
                                                                   : 0;
    QList<double> widths = columnWidths(table, tableMm > 0 ? tableMm : available);
    double sum = 0;
    for (double w : widths)
        sum += w;
    if (tableMm <= 0)
        tableMm = std::min(sum, available);
    // The columns share the table's width in their proportions, so their lengths add up to it.
    for (double &w : widths)
        w = sum > 0 ? w * tableMm / sum : tableMm / widths.size();

    Properties tableProperties{{QStringLiteral("style:width"), Mm(tableMm)}};
    if (std::abs(tableMm + margin - m_textWidthMm) < 0.01 && margin == 0) {
        tableProperties.append({QStringLiteral("table:align"), QStringLiteral("margins")});
    } else {
        tableProperties.append({QStringLiteral("table:align"), QStringLiteral("left")});
        tableProperties.append({QStringLiteral("fo:margin-left"), Mm(margin)});
    }
    tableProperties.append({QStringLiteral("table:border-model"),
                            format.borderCollapse() ? QStringLiteral("collapsing") : QStringLiteral("separating")});
    const QString tableStyle = style(QStringLiteral("Tbl"),
                                     {QStringLiteral("table"), QStringLiteral("table-properties"), tableProperties});

    xml.writeStartElement(kTable, QStringLiteral("table"));
    xml.writeAttribute(kTable, QStringLiteral("name"), name);
    xml.writeAttribute(kTable, QStringLiteral("style-name"), tableStyle);
    for (double w : widths) {
        xml.writeEmptyElement(kTable, QStringLiteral("table-column"));
        xml.writeAttribute(kTable, QStringLiteral("style-name"),
                           style(QStringLiteral("Col"), {QStringLiteral("table-column"),
                                                         QStringLiteral("table-column-properties"),
                                                         {{QStringLiteral("style:column-width"), Mm(w)},
                                                          {QStringLiteral("style:rel-column-width"),
                                                           QString::number(std::lround(w * 100)) + QLatin1Char('*')}}}));
    }
    // A row moves to the next page whole; the header rows repeat on every page.
    const QString rowStyle = style(QStringLiteral("Row"),
                                   {QStringLiteral("table-row"),
                                    QStringLiteral("table-row-properties"),
                                    {{QStringLiteral("fo:keep-together"), QStringLiteral("always")}}});
    const int headerRows = std::min(format.headerRowCount(), table->rows());
    for (int row = 0; row < table->rows(); ++row) {
        if (row == 0 && headerRows > 0)
            xml.writeStartElement(kTable, QStringLiteral("table-header-rows"));
        xml.writeStartElement(kTable, QStringLiteral("table-row"));
        xml.writeAttribute(kTable, QStringLiteral("style-name"), rowStyle);
        for (int column = 0; column < table->columns(); ++column) {
            const QTextTableCell cell = table->cellAt(row, column);
            if (cell.row() != row || cell.column() != column)
                xml.writeEmptyElement(kTable, QStringLiteral("covered-table-cell"));
            else
                writeCell(xml, format, cell);
        }
        xml.writeEndElement();
        if (row + 1 == headerRows)
            xml.writeEndElement();
    }
    xml.writeEndElement();
}

void ContentWriter::writeCell(QXmlStreamWriter &xml, const QTextTableFormat &tableFormat, const QTextTableCell &cell)
{
    const QTextTableCellFormat format = cell.format().toTableCellFormat();
    Properties p;
    const double border = tableFormat.border();
    if (border > 0) {
        const QBrush brush = tableFormat.borderBrush();
        const QColor colour = brush.style() == Qt::NoBrush ? QColor(Qt::black) : brush.color();
        p.append(
            {QStringLiteral("fo:border"), Pt(std::max(0.5, Points(border))) + QStringLiteral(" solid ") + colour.name()});
    } else {
        p.append({QStringLiteral("fo:border"), QStringLiteral("none")});
    }
    const double padding = format.hasProperty(QTextFormat::TableCellLeftPadding) ? format.leftPadding()
                                                                                 : tableFormat.cellPadding();
    p.append({QStringLiteral("fo:padding"), Pt(Points(padding))});
    if (format.background().style() == Qt::SolidPattern)
        p.append({QStringLiteral("fo:background-color"), format.background().color().name()});
    const QTextCharFormat::VerticalAlignment valign = format.verticalAlignment();
    p.append({QStringLiteral("style:vertical-align"), valign == QTextCharFormat::AlignMiddle   ? QStringLiteral("middle")
                                                      : valign == QTextCharFormat::AlignBottom ? QStringLiteral("bottom")
                                                                                               : QStringLiteral("top")});
    xml.writeStartElement(kTable, QStringLiteral("table-cell"));
    xml.writeAttribute(
        kTable, QStringLiteral("style-name"),
        style(QStringLiteral("Cell"), {QStringLiteral("table-cell"), QStringLiteral("table-cell-properties"), p}));
    xml.writeAttribute(kOffice, QStringLiteral("value-type"), QStringLiteral("string"));
    if (cell.columnSpan() > 1)
        xml.writeAttribute(kTable, QStringLiteral("number-columns-spanned"), QString::number(cell.columnSpan()));
    if (cell.rowSpan() > 1)
        xml.writeAttribute(kTable, QStringLiteral("number-rows-spanned"), QString::number(cell.rowSpan()));
    // Every paragraph of the cell stays in the cell: a look-up and a notice with their value.
    for (auto it = cell.begin(); !it.atEnd(); ++it) {
        if (QTextFrame *child = it.currentFrame()) {
            if (auto *inner = qobject_cast<QTextTable *>(child))
                writeTable(xml, inner);
            else
                writeFrameContent(xml, child);
        } else {
            writeBlock(xml, it.currentBlock());
        }
    }
    xml.writeEndElement();
}

QByteArray ContentWriter::content()
{
    // A first pass names the styles the body uses, so that they are written before it.
    {
        QByteArray dry;
        QXmlStreamWriter xml(&dry);
        writeFrameContent(xml, m_document.rootFrame());
    }
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.writeStartDocument();
    for (const auto &[prefix, uri] : {std::pair{"office", kOffice},
                                      {"style", kStyle},
                                      {"text", kText},
                                      {"table", kTable},
                                      {"draw", kDraw},
                                      {"fo", kFo},
                                      {"svg", kSvg},
                                      {"xlink", kXlink}})
        xml.writeNamespace(uri, QString::fromLatin1(prefix));
    xml.writeStartElement(kOffice, QStringLiteral("document-content"));
    xml.writeAttribute(kOffice, QStringLiteral("version"), QStringLiteral("1.2"));
    xml.writeStartElement(kOffice, QStringLiteral("automatic-styles"));
    const QMap<QString, QString> uris{{QStringLiteral("style"), kStyle},
                                      {QStringLiteral("fo"), kFo},
                                      {QStringLiteral("table"), kTable},
                                      {QStringLiteral("text"), kText}};
    for (const auto &[name, key] : m_styles) {
        xml.writeStartElement(kStyle, QStringLiteral("style"));
        xml.writeAttribute(kStyle, QStringLiteral("name"), name);
        xml.writeAttribute(kStyle, QStringLiteral("family"), key.family);
        xml.writeEmptyElement(kStyle, key.element);
        for (const auto &[qualified, value] : key.properties)
            xml.writeAttribute(uris.value(qualified.section(QLatin1Char(':'), 0, 0)), qualified.section(QLatin1Char(':'), 1),
                               value);
        if (!key.text.isEmpty()) {
            xml.writeEmptyElement(kStyle, QStringLiteral("text-properties"));
            for (const auto &[qualified, value] : key.text)
                xml.writeAttribute(uris.value(qualified.section(QLatin1Char(':'), 0, 0)),
                                   qualified.section(QLatin1Char(':'), 1), value);
        }
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeStartElement(kOffice, QStringLiteral("body"));
    xml.writeStartElement(kOffice, QStringLiteral("text"));
    m_tables = 0;
    writeFrameContent(xml, m_document.rootFrame());
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    return bytes;
}

QByteArray ManifestXml(const QList<std::pair<QString, QByteArray>> &pictures)
{
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeNamespace(kManifest, QStringLiteral("manifest"));
    xml.writeStartElement(kManifest, QStringLiteral("manifest"));
    xml.writeAttribute(kManifest, QStringLiteral("version"), QStringLiteral("1.2"));
    const auto entry = [&xml](const QString &type, const QString &path) {
        xml.writeEmptyElement(kManifest, QStringLiteral("file-entry"));
        xml.writeAttribute(kManifest, QStringLiteral("media-type"), type);
        xml.writeAttribute(kManifest, QStringLiteral("full-path"), path);
    };
    entry(QStringLiteral("application/vnd.oasis.opendocument.text"), QStringLiteral("/"));
    entry(QStringLiteral("text/xml"), QStringLiteral("content.xml"));
    for (const auto &picture : pictures)
        entry(QStringLiteral("image/png"), picture.first);
    xml.writeEndElement();
    xml.writeEndDocument();
    return bytes;
}

}  // namespace

QByteArray DocumentOdtPackage(const QTextDocument &document, double textWidthMm, QString *error)
{
    ContentWriter writer(document, textWidthMm);
    const QByteArray content = writer.content();
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    {
        QZipWriter zip(&out);
        // A reader finds the type in the package's first bytes: uncompressed.
        zip.setCompressionPolicy(QZipWriter::NeverCompress);
        zip.addFile(QStringLiteral("mimetype"), QByteArray("application/vnd.oasis.opendocument.text"));
        zip.setCompressionPolicy(QZipWriter::AutoCompress);
        zip.addFile(QStringLiteral("content.xml"), content);
        for (const auto &[path, png] : writer.pictures())
            zip.addFile(path, png);
        zip.addFile(QStringLiteral("META-INF/manifest.xml"), ManifestXml(writer.pictures()));
        zip.close();
        if (zip.status() != QZipWriter::NoError) {
            if (error)
                *error = QStringLiteral("ODT文档未能生成");
            return {};
        }
    }
    return out.data();
}
