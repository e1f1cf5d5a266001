#include "output/odt_package.h"

#include <QBuffer>
#include <QXmlStreamWriter>
// Qt has no public ZIP classes; these are the ones its own ODF writer uses, in every Qt build.
#include <QtGui/private/qzipreader_p.h>
#include <QtGui/private/qzipwriter_p.h>

namespace {

const char kMimetype[] = "application/vnd.oasis.opendocument.text";
const QString kOffice = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:office:1.0");
const QString kStyle = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:style:1.0");
const QString kText = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:text:1.0");
const QString kFo = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0");
const QString kMeta = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:meta:1.0");
const QString kDc = QStringLiteral("http://purl.org/dc/elements/1.1/");

void StartDocument(QXmlStreamWriter &xml, const QString &element)
{
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    for (const auto &[prefix, uri] :
         {std::pair{"office", kOffice}, {"style", kStyle}, {"text", kText}, {"fo", kFo}, {"meta", kMeta}, {"dc", kDc}})
        xml.writeNamespace(uri, QString::fromLatin1(prefix));
    xml.writeStartElement(kOffice, element);
    xml.writeAttribute(kOffice, QStringLiteral("version"), QStringLiteral("1.2"));
}

void TextProperties(QXmlStreamWriter &xml, const QString &latinFamily, const QString &songFamily,
                    const QString &size = QString())
{
    xml.writeStartElement(kStyle, QStringLiteral("text-properties"));
    // Chinese text takes the Asian face, the rest the Western one, as in the PDF.
    xml.writeAttribute(kFo, QStringLiteral("font-family"), latinFamily);
    xml.writeAttribute(kStyle, QStringLiteral("font-family-asian"), songFamily);
    if (!size.isEmpty()) {
        xml.writeAttribute(kFo, QStringLiteral("font-size"), size);
        xml.writeAttribute(kStyle, QStringLiteral("font-size-asian"), size);
        xml.writeAttribute(kStyle, QStringLiteral("font-size-complex"), size);
    }
    xml.writeEndElement();
}

void BandStyle(QXmlStreamWriter &xml, const QString &name, const QString &latinFamily, const QString &songFamily)
{
    xml.writeStartElement(kStyle, QStringLiteral("style"));
    xml.writeAttribute(kStyle, QStringLiteral("name"), name);
    xml.writeAttribute(kStyle, QStringLiteral("family"), QStringLiteral("paragraph"));
    xml.writeAttribute(kStyle, QStringLiteral("class"), QStringLiteral("extra"));
    xml.writeStartElement(kStyle, QStringLiteral("paragraph-properties"));
    xml.writeAttribute(kFo, QStringLiteral("text-align"), QStringLiteral("center"));
    xml.writeEndElement();
    TextProperties(xml, latinFamily, songFamily, QStringLiteral("9pt"));
    xml.writeEndElement();
}

// The page as the PDF lays it out: A4, its margins, the title above a rule, "第n页，共m页" below.
QByteArray StylesXml(const QString &title, const QString &latinFamily, const QString &songFamily)
{
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    StartDocument(xml, QStringLiteral("document-styles"));
    xml.writeStartElement(kOffice, QStringLiteral("styles"));
    xml.writeStartElement(kStyle, QStringLiteral("default-style"));
    xml.writeAttribute(kStyle, QStringLiteral("family"), QStringLiteral("paragraph"));
    // Text typed into the document later takes the report's body size.
    TextProperties(xml, latinFamily, songFamily, QStringLiteral("10.5pt"));
    xml.writeEndElement();
    BandStyle(xml, QStringLiteral("Header"), latinFamily, songFamily);
    BandStyle(xml, QStringLiteral("Footer"), latinFamily, songFamily);
    xml.writeEndElement();

    xml.writeStartElement(kOffice, QStringLiteral("automatic-styles"));
    xml.writeStartElement(kStyle, QStringLiteral("page-layout"));
    xml.writeAttribute(kStyle, QStringLiteral("name"), QStringLiteral("A4"));
    xml.writeStartElement(kStyle, QStringLiteral("page-layout-properties"));
    xml.writeAttribute(kFo, QStringLiteral("page-width"), QStringLiteral("210mm"));
    xml.writeAttribute(kFo, QStringLiteral("page-height"), QStringLiteral("297mm"));
    xml.writeAttribute(kStyle, QStringLiteral("print-orientation"), QStringLiteral("portrait"));
    xml.writeAttribute(kFo, QStringLiteral("margin-top"), QStringLiteral("18mm"));
    xml.writeAttribute(kFo, QStringLiteral("margin-bottom"), QStringLiteral("15mm"));
    xml.writeAttribute(kFo, QStringLiteral("margin-left"), QStringLiteral("20mm"));
    xml.writeAttribute(kFo, QStringLiteral("margin-right"), QStringLiteral("20mm"));
    xml.writeEndElement();
    xml.writeStartElement(kStyle, QStringLiteral("header-style"));
    xml.writeStartElement(kStyle, QStringLiteral("header-footer-properties"));
    xml.writeAttribute(kFo, QStringLiteral("min-height"), QStringLiteral("0mm"));
    xml.writeAttribute(kFo, QStringLiteral("margin-bottom"), QStringLiteral("4mm"));
    xml.writeAttribute(kFo, QStringLiteral("padding-bottom"), QStringLiteral("1mm"));
    xml.writeAttribute(kFo, QStringLiteral("border-bottom"), QStringLiteral("0.5pt solid #000000"));
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeStartElement(kStyle, QStringLiteral("footer-style"));
    xml.writeStartElement(kStyle, QStringLiteral("header-footer-properties"));
    xml.writeAttribute(kFo, QStringLiteral("min-height"), QStringLiteral("0mm"));
    xml.writeAttribute(kFo, QStringLiteral("margin-top"), QStringLiteral("4mm"));
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndElement();

    // "Standard" is the page style a document takes when no paragraph names one.
    xml.writeStartElement(kOffice, QStringLiteral("master-styles"));
    xml.writeStartElement(kStyle, QStringLiteral("master-page"));
    xml.writeAttribute(kStyle, QStringLiteral("name"), QStringLiteral("Standard"));
    xml.writeAttribute(kStyle, QStringLiteral("page-layout-name"), QStringLiteral("A4"));
    xml.writeStartElement(kStyle, QStringLiteral("header"));
    xml.writeStartElement(kText, QStringLiteral("p"));
    xml.writeAttribute(kText, QStringLiteral("style-name"), QStringLiteral("Header"));
    xml.writeCharacters(title);
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeStartElement(kStyle, QStringLiteral("footer"));
    xml.writeStartElement(kText, QStringLiteral("p"));
    xml.writeAttribute(kText, QStringLiteral("style-name"), QStringLiteral("Footer"));
    xml.writeCharacters(QStringLiteral("第"));
    xml.writeStartElement(kText, QStringLiteral("page-number"));
    xml.writeAttribute(kText, QStringLiteral("select-page"), QStringLiteral("current"));
    xml.writeCharacters(QStringLiteral("1"));
    xml.writeEndElement();
    xml.writeCharacters(QStringLiteral("页，共"));
    xml.writeTextElement(kText, QStringLiteral("page-count"), QStringLiteral("1"));
    xml.writeCharacters(QStringLiteral("页"));
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    return bytes;
}

QByteArray MetaXml(const QString &title)
{
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    StartDocument(xml, QStringLiteral("document-meta"));
    xml.writeStartElement(kOffice, QStringLiteral("meta"));
    xml.writeTextElement(kMeta, QStringLiteral("generator"), QStringLiteral("vbelt"));
    xml.writeTextElement(kDc, QStringLiteral("title"), title);
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    return bytes;
}

// The manifest names every part of the package; the two added ones join the list once.
QByteArray WithManifestEntries(QByteArray manifest, const QList<QByteArray> &paths)
{
    const QByteArray end = "</manifest:manifest>";
    const qsizetype at = manifest.lastIndexOf(end);
    if (at < 0)
        return {};
    QByteArray entries;
    for (const QByteArray &path : paths)
        if (!manifest.contains("manifest:full-path=\"" + path + '"'))
            entries += " <manifest:file-entry manifest:media-type=\"text/xml\" manifest:full-path=\"" + path + "\"/>\n";
    return manifest.insert(at, entries);
}

}  // namespace

QByteArray StyledOdtPackage(const QByteArray &odt, const QString &title, const QString &latinFamily,
                            const QString &songFamily, QString *error)
{
    const auto fail = [error](const QString &reason) {
        if (error)
            *error = reason;
        return QByteArray();
    };
    QBuffer in;
    in.setData(odt);
    in.open(QIODevice::ReadOnly);
    QZipReader reader(&in);
    const QList<QZipReader::FileInfo> entries = reader.fileInfoList();
    if (reader.status() != QZipReader::NoError || entries.isEmpty()
        || entries.constFirst().filePath != QLatin1String("mimetype")
        || reader.fileData(QStringLiteral("mimetype")) != kMimetype)
        return fail(QStringLiteral("ODT文档未能生成"));

    QBuffer out;
    out.open(QIODevice::WriteOnly);
    {
        QZipWriter writer(&out);
        bool manifestSeen = false;
        for (const QZipReader::FileInfo &entry : entries) {
            const QString &path = entry.filePath;
            if (entry.isDir) {
                writer.addDirectory(path);
                continue;
            }
            // Replaced below, should a later Qt write them itself.
            if (path == QLatin1String("styles.xml") || path == QLatin1String("meta.xml"))
                continue;
            QByteArray data = reader.fileData(path);
            if (reader.status() != QZipReader::NoError || qint64(data.size()) != entry.size)
                return fail(QStringLiteral("ODT文档未能生成"));
            if (path == QLatin1String("META-INF/manifest.xml")) {
                data = WithManifestEntries(data, {"styles.xml", "meta.xml"});
                if (data.isEmpty())
                    return fail(QStringLiteral("ODT文档未能生成"));
                manifestSeen = true;
            }
            // A reader finds the type in the package's first bytes: uncompressed.
            writer.setCompressionPolicy(path == QLatin1String("mimetype") ? QZipWriter::NeverCompress
                                                                          : QZipWriter::AutoCompress);
            writer.addFile(path, data);
        }
        if (!manifestSeen)
            return fail(QStringLiteral("ODT文档未能生成"));
        writer.setCompressionPolicy(QZipWriter::AutoCompress);
        writer.addFile(QStringLiteral("styles.xml"), StylesXml(title, latinFamily, songFamily));
        writer.addFile(QStringLiteral("meta.xml"), MetaXml(title));
        writer.close();
        if (writer.status() != QZipWriter::NoError)
            return fail(QStringLiteral("ODT文档未能生成"));
    }
    return out.data();
}
