#include <QDir>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QUrl>
#include <QXmlStreamReader>
#include <algorithm>
#include <memory>

#include "core/design_report.h"
#include "output/report_document.h"
#include "output/report_output.h"
#include "testkit_record.h"

// The exported ODT of each golden design as an office suite reads it: its content.xml taken apart
// row by row (every row with the table's number of cells, each value with its look-ups, notices
// and result in one row, the columns' widths as lengths, Chinese sized and weighted as the Latin
// text), and the text LibreOffice itself reads from the file, where LibreOffice is installed.
namespace {

using Kind = ReportLine::Kind;
const QDate kDate(2026, 3, 9);

QStringList GoldenDesigns()
{
    return {QStringLiteral("step_defaults"), QStringLiteral("web_pulley"), QStringLiteral("spoked_pulley"),
            QStringLiteral("guide_example"), QStringLiteral("slow_belt_accepted")};
}

std::optional<DesignReport> GoldenReport(const QString &design)
{
    const std::optional<RecordFixture> fixture = ReadRecordFixture(RecordFixturePath(design));
    if (!fixture)
        return std::nullopt;
    return ComposeReport(fixture->record, fixture->list, kDate);
}

// A text as a reader compares it: no-break spaces as spaces, runs of spaces as one, the square's
// exponent as the digit a superscript shows, no spaces at the ends.
QString Read(QString text)
{
    static const QRegularExpression spaces(QStringLiteral(" {2,}"));
    text.replace(QChar::Nbsp, QLatin1Char(' ')).replace(QStringLiteral("²"), QStringLiteral("2"));
    return text.replace(spaces, QStringLiteral(" ")).trimmed();
}

// The paragraphs one row of the two-column form shows: the cells' paragraphs, left to right.
struct Row
{
    QStringList left, right;
};

// The rows a report's form must show, each as a reader finds it: a value's line, then its table
// look-ups and notices, in its left cell; its result, line by line, in its right cell. A figure
// is its caption; a results table's row is its two cells.
QList<Row> ExpectedRows(const DesignReport &report)
{
    QList<Row> rows;
    for (const ReportSection &section : report.sections) {
        // The results table's heading stands above it; the form's headings are rows of the form.
        if (!std::all_of(section.lines.cbegin(), section.lines.cend(),
                         [](const ReportLine &line) { return line.kind == Kind::Result; }))
            rows.append({{Read(section.heading)}, {}});
        bool valueRow = false;  // whether the last row is a value's, which its look-ups join
        for (const ReportLine &line : section.lines) {
            const QString text = Read(PlainLine(line.text));
            switch (line.kind) {
            case Kind::Result:
                rows.append({{Read(PlainLine(line.text.section(QStringLiteral("："), 0, 0)))},
                             {Read(PlainLine(line.text.section(QStringLiteral("："), 1)))}});
                valueRow = false;
                break;
            case Kind::Sketch:
                rows.append({{text}, {}});
                valueRow = false;
                break;
            case Kind::Table:
            case Kind::Notice:
                if (!valueRow)
                    rows.append({{}, {QString()}});
                valueRow = true;
                rows.last().left.append(line.kind == Kind::Notice ? QStringLiteral("！") + text : text);
                break;
            default: {
                Row row{{text}, {}};
                for (const QString &part : line.result.split(QLatin1Char('\n')))
                    row.right.append(Read(PlainLine(part)));
                rows.append(row);
                valueRow = true;
            }
            }
        }
    }
    return rows;
}

// An entry of a ZIP file as unzip reads it.
QByteArray Unzipped(const QString &zip, const QString &entry)
{
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), zip, entry});
    if (!unzip.waitForFinished(30000) || unzip.exitCode() != 0)
        return {};
    return unzip.readAllStandardOutput();
}

// content.xml taken apart: its automatic styles' properties and its tables' rows.
struct Cell
{
    bool covered = false;
    int span = 1;
    bool picture = false;
    QStringList paragraphs;
};
struct Table
{
    QString style;
    QStringList columnStyles;
    QList<QList<Cell>> rows;
};
struct Content
{
    QHash<QString, QHash<QString, QString>> styles;  // name → qualified attribute → value
    QList<Table> tables;
    QList<std::pair<QString, QString>> spans;  // every span's style and text
    QString error;
};

Content ReadContent(const QByteArray &xml)
{
    Content content;
    QXmlStreamReader reader(xml);
    QString styleName;
    QList<Table *> open;  // the tables being read, innermost last
    Cell *cell = nullptr;
    QString paragraph;
    int paragraphDepth = 0;
    QString spanStyle;
    QString spanText;
    while (!reader.atEnd()) {
        reader.readNext();
        const QString name = reader.qualifiedName().toString();
        if (reader.isStartElement()) {
            const QXmlStreamAttributes attributes = reader.attributes();
            if (name == QLatin1String("style:style")) {
                styleName = attributes.value(QLatin1String("style:name")).toString();
            } else if (name.endsWith(QLatin1String("-properties")) && !styleName.isEmpty()) {
                for (const QXmlStreamAttribute &a : attributes)
                    content.styles[styleName].insert(a.qualifiedName().toString(), a.value().toString());
            } else if (name == QLatin1String("table:table")) {
                content.tables.append({attributes.value(QLatin1String("table:style-name")).toString(), {}, {}});
                open.append(&content.tables.last());
            } else if (name == QLatin1String("table:table-column") && !open.isEmpty()) {
                const int repeated = std::max(1, attributes.value(QLatin1String("table:number-columns-repeated")).toInt());
                for (int i = 0; i < repeated; ++i)
                    open.last()->columnStyles.append(attributes.value(QLatin1String("table:style-name")).toString());
            } else if (name == QLatin1String("table:table-row") && !open.isEmpty()) {
                open.last()->rows.append(QList<Cell>());
            } else if ((name == QLatin1String("table:table-cell") || name == QLatin1String("table:covered-table-cell"))
                       && !open.isEmpty() && !open.last()->rows.isEmpty()) {
                Cell c;
                c.covered = name == QLatin1String("table:covered-table-cell");
                c.span = std::max(1, attributes.value(QLatin1String("table:number-columns-spanned")).toInt());
                open.last()->rows.last().append(c);
                cell = &open.last()->rows.last().last();
            } else if (name == QLatin1String("text:p") || name == QLatin1String("text:h")) {
                if (paragraphDepth++ == 0)
                    paragraph.clear();
            } else if (name == QLatin1String("text:span")) {
                spanStyle = attributes.value(QLatin1String("text:style-name")).toString();
                spanText.clear();
            } else if (name == QLatin1String("text:s")) {
                const int n = std::max(1, attributes.value(QLatin1String("text:c")).toInt());
                paragraph += QString(n, QLatin1Char(' '));
                spanText += QString(n, QLatin1Char(' '));
            } else if (name == QLatin1String("text:tab")) {
                paragraph += QLatin1Char('\t');
            } else if (name == QLatin1String("text:line-break")) {
                paragraph += QLatin1Char('\n');
            } else if (name == QLatin1String("draw:frame") && cell) {
                cell->picture = true;
            }
        } else if (reader.isCharacters() && paragraphDepth > 0) {
            paragraph += reader.text();
            spanText += reader.text();
        } else if (reader.isEndElement()) {
            if (name == QLatin1String("style:style")) {
                styleName.clear();
            } else if (name == QLatin1String("text:span")) {
                content.spans.append({spanStyle, spanText});
            } else if ((name == QLatin1String("text:p") || name == QLatin1String("text:h")) && --paragraphDepth == 0) {
                if (cell)
                    cell->paragraphs.append(paragraph);
            } else if (name == QLatin1String("table:table-cell") || name == QLatin1String("table:covered-table-cell")) {
                cell = nullptr;
            } else if (name == QLatin1String("table:table") && !open.isEmpty()) {
                open.removeLast();
            }
        }
    }
    if (reader.hasError())
        content.error = reader.errorString();
    return content;
}

// A length of ODF (a number and a unit) in mm; negative when it is none, as a percentage.
double LengthMm(const QString &text)
{
    static const QRegularExpression length(QStringLiteral("^(\\d+(?:\\.\\d+)?)(mm|cm|in|pt)$"));
    const QRegularExpressionMatch m = length.match(text);
    if (!m.hasMatch())
        return -1;
    const double value = m.captured(1).toDouble();
    const QString unit = m.captured(2);
    return unit == QLatin1String("mm")   ? value
           : unit == QLatin1String("cm") ? value * 10
           : unit == QLatin1String("in") ? value * 25.4
                                         : value * 25.4 / 72;
}

}  // namespace

class TestReportOdt : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    QString m_officeSkip;                  // why LibreOffice did not read the files, empty when it did
    QHash<QString, QStringList> m_office;  // design → the lines of the text LibreOffice read

    QString odtPath(const QString &design) const { return m_dir.filePath(design + QStringLiteral(".odt")); }

private slots:
    // Every golden design's ODT, written as the export writes it.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        for (const QString &design : GoldenDesigns()) {
            const std::optional<DesignReport> report = GoldenReport(design);
            QVERIFY2(report, qPrintable(design));
            QString error;
            const QByteArray odt = ReportOdt(*ReportDocument(*report), &error);
            QVERIFY2(!odt.isEmpty(), qPrintable(error));
            QFile file(odtPath(design));
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(odt), odt.size());
        }
    }

    void rows_data()
    {
        QTest::addColumn<QString>("design");
        for (const QString &design : GoldenDesigns())
            QTest::newRow(qPrintable(design)) << design;
    }
    // Each table row has exactly the table's number of cells (a spanning cell followed by the
    // cells it covers), and every value's row holds its line, look-ups and notices on the left
    // and its result on the right; each figure shares one spanning cell with its caption.
    void rows()
    {
        QFETCH(QString, design);
        if (QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty())
            QSKIP("unzip is not installed");
        const Content content = ReadContent(Unzipped(odtPath(design), QStringLiteral("content.xml")));
        QVERIFY2(content.error.isEmpty(), qPrintable(content.error));
        QVERIFY(content.tables.size() >= 2);

        QList<Row> found;
        for (const Table &table : content.tables) {
            const int columns = table.columnStyles.size();
            QVERIFY(columns >= 1);
            for (const QList<Cell> &row : table.rows) {
                QStringList texts;
                int covered = 0;
                for (const Cell &cell : row) {
                    texts << cell.paragraphs.join(QStringLiteral(" | "));
                    if (covered > 0) {
                        QVERIFY2(cell.covered, qPrintable(texts.join(QStringLiteral(" ‖ "))));
                        --covered;
                    } else {
                        QVERIFY2(!cell.covered, qPrintable(texts.join(QStringLiteral(" ‖ "))));
                        covered = cell.span - 1;
                    }
                }
                QVERIFY2(row.size() == columns,
                         qPrintable(QStringLiteral("%1 cells in a table of %2 columns: ").arg(row.size()).arg(columns)
                                    + texts.join(QStringLiteral(" ‖ "))));
                if (row.first().picture) {
                    QCOMPARE(row.first().span, columns);
                    QCOMPARE(row.first().paragraphs.size(), 2);  // the picture, its caption
                    found.append({{Read(row.first().paragraphs.last())}, {}});
                    continue;
                }
                Row r;
                for (const QString &p : row.first().paragraphs)
                    r.left << Read(p);
                if (row.size() > 1 && !row.last().covered)
                    for (const QString &p : row.last().paragraphs)
                        for (const QString &part : p.split(QLatin1Char('\n')))
                            r.right << Read(part);
                found.append(r);
            }
        }
        const std::optional<DesignReport> report = GoldenReport(design);
        QVERIFY(report);
        const QList<Row> expected = ExpectedRows(*report);
        // The rows in the report's order, the header row and the title block's rows aside.
        qsizetype at = 0;
        for (const Row &row : expected) {
            while (at < found.size() && found[at].left.value(0) != row.left.first())
                ++at;
            QVERIFY2(at < found.size(), qPrintable(QStringLiteral("no row begins with ") + row.left.first()));
            QVERIFY2(found[at].left == row.left,
                     qPrintable(found[at].left.join(QStringLiteral(" / ")) + QStringLiteral("\nexpected: ")
                                + row.left.join(QStringLiteral(" / "))));
            if (!row.right.isEmpty() || !found[at].right.isEmpty())
                QCOMPARE(found[at].right, row.right.isEmpty() ? QStringList{QString()} : row.right);
            ++at;
        }
    }

    // Any document the export is given keeps its rows whole: a cell of several paragraphs, one
    // spanning rows and columns, and a picture the document holds as a resource.
    void spansAndResources()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty())
            QSKIP("unzip is not installed");
        QTextDocument document;
        QImage picture(40, 20, QImage::Format_RGB32);
        picture.fill(Qt::darkBlue);
        document.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("sketch.png")), picture);
        document.setHtml(QStringLiteral(
            "<table border=\"1\" width=\"100%\"><tr><td rowspan=\"2\" colspan=\"2\"><p>甲</p><p>乙</p></td><td>丙</td></tr>"
            "<tr><td><p>丁</p><p>戊</p><p>己</p></td></tr>"
            "<tr><td>庚</td><td><img src=\"sketch.png\" width=\"40\" height=\"20\"><p>图</p></td><td>辛</td></tr></table>"));
        QString error;
        const QByteArray odt = ReportOdt(document, &error);
        QVERIFY2(!odt.isEmpty(), qPrintable(error));
        const QString path = m_dir.filePath(QStringLiteral("spans.odt"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(odt);
        file.close();
        const Content content = ReadContent(Unzipped(path, QStringLiteral("content.xml")));
        QVERIFY2(content.error.isEmpty(), qPrintable(content.error));
        QCOMPARE(content.tables.size(), 1);
        const Table &table = content.tables.first();
        QCOMPARE(table.columnStyles.size(), 3);
        QCOMPARE(table.rows.size(), 3);
        const auto texts = [](const QList<Cell> &row) {
            QStringList cells;
            for (const Cell &cell : row)
                cells << (cell.covered ? QStringLiteral("-") : cell.paragraphs.join(QLatin1Char('|')));
            return cells;
        };
        QCOMPARE(texts(table.rows[0]), (QStringList{QStringLiteral("甲|乙"), QStringLiteral("-"), QStringLiteral("丙")}));
        QCOMPARE(texts(table.rows[1]), (QStringList{QStringLiteral("-"), QStringLiteral("-"), QStringLiteral("丁|戊|己")}));
        QCOMPARE(table.rows[2].size(), 3);
        QVERIFY(table.rows[2][1].picture);
        QCOMPARE(table.rows[2][1].paragraphs.last(), QStringLiteral("图"));
        QVERIFY(!Unzipped(path, QStringLiteral("Pictures/Picture1.png")).isEmpty());
        QVERIFY(Unzipped(path, QStringLiteral("META-INF/manifest.xml")).contains("Pictures/Picture1.png"));
    }

    void widthsAndScripts_data() { rows_data(); }
    // The columns' widths are lengths that add up to the table's, the form's in its 76 : 24
    // proportion; every size, weight and slant holds for Asian and complex text as for Latin, and
    // the title and the headings carry theirs.
    void widthsAndScripts()
    {
        QFETCH(QString, design);
        if (QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty())
            QSKIP("unzip is not installed");
        const Content content = ReadContent(Unzipped(odtPath(design), QStringLiteral("content.xml")));
        QVERIFY2(content.error.isEmpty(), qPrintable(content.error));
        QVERIFY(!content.tables.isEmpty());
        for (const Table &table : content.tables) {
            const double tableWidth = LengthMm(content.styles.value(table.style).value(QStringLiteral("style:width")));
            QVERIFY2(tableWidth > 0, qPrintable(content.styles.value(table.style).value(QStringLiteral("style:width"))));
            QVERIFY(tableWidth <= 170.01);
            double sum = 0;
            QList<double> widths;
            for (const QString &column : table.columnStyles) {
                const QHash<QString, QString> properties = content.styles.value(column);
                const QString width = properties.value(QStringLiteral("style:column-width"));
                QVERIFY2(LengthMm(width) > 0, qPrintable(column + QLatin1Char(' ') + width));
                QVERIFY2(QRegularExpression(QStringLiteral("^\\d+\\*$"))
                             .match(properties.value(QStringLiteral("style:rel-column-width")))
                             .hasMatch(),
                         qPrintable(properties.value(QStringLiteral("style:rel-column-width"))));
                widths << LengthMm(width);
                sum += widths.last();
            }
            QVERIFY2(qAbs(sum - tableWidth) < 0.1, qPrintable(QStringLiteral("%1 %2").arg(sum).arg(tableWidth)));
            if (&table == &content.tables.first()) {
                QCOMPARE(widths.size(), 2);
                QVERIFY2(qAbs(widths[0] / tableWidth - 0.76) < 0.005, qPrintable(QString::number(widths[0])));
                QVERIFY(qAbs(tableWidth - 170) < 0.01);
            }
        }
        int checked = 0;
        for (auto it = content.styles.cbegin(); it != content.styles.cend(); ++it)
            for (const QString &property :
                 {QStringLiteral("font-size"), QStringLiteral("font-weight"), QStringLiteral("font-style")}) {
                const QString latin = it->value(QStringLiteral("fo:") + property);
                if (latin.isEmpty())
                    continue;
                ++checked;
                QCOMPARE(it->value(QStringLiteral("style:") + property + QStringLiteral("-asian")), latin);
                QCOMPARE(it->value(QStringLiteral("style:") + property + QStringLiteral("-complex")), latin);
            }
        QVERIFY(checked > 0);

        const std::optional<DesignReport> report = GoldenReport(design);
        QVERIFY(report);
        QList<std::pair<QString, QString>> headings{{report->title, QStringLiteral("18pt")},
                                                    {report->appendixHeading, QStringLiteral("14pt")}};
        for (const ReportSection &section : report->sections)
            headings.append({section.heading, QStringLiteral("14pt")});
        for (const auto &[heading, size] : headings) {
            bool seen = false;
            for (const auto &[style, text] : content.spans) {
                if (Read(text) != Read(heading))
                    continue;
                seen = true;
                const QHash<QString, QString> properties = content.styles.value(style);
                QCOMPARE(properties.value(QStringLiteral("style:font-size-asian")), size);
                QCOMPARE(properties.value(QStringLiteral("style:font-weight-asian")), QStringLiteral("bold"));
            }
            QVERIFY2(seen, qPrintable(heading));
        }
    }

    void office_data() { rows_data(); }
    // LibreOffice, converting the files headless into text, reads every row whole: the text of
    // each row of the form in the report's order, every result, look-up, notice and caption with it.
    void office()
    {
        QFETCH(QString, design);
        if (m_office.isEmpty() && m_officeSkip.isEmpty())
            readWithOffice();
        if (!m_officeSkip.isEmpty())
            QSKIP(qPrintable(m_officeSkip));
        const QStringList lines = m_office.value(design);
        QVERIFY2(!lines.isEmpty(), qPrintable(design));
        const std::optional<DesignReport> report = GoldenReport(design);
        QVERIFY(report);
        QVERIFY(lines.contains(Read(report->title)));
        qsizetype at = 0;
        for (const Row &row : ExpectedRows(*report)) {
            // A row's cells are read one paragraph a line, left to right; an empty cell is an empty line.
            QStringList expected = row.left;
            if (row.left.size() > 1 || !row.right.isEmpty())
                expected += row.right.isEmpty() ? QStringList{QString()} : row.right;
            const qsizetype start = at;
            while (at < lines.size() && lines.mid(at, expected.size()) != expected)
                ++at;
            QVERIFY2(at < lines.size(),
                     qPrintable(QStringLiteral("after line %1: ").arg(start) + expected.join(QStringLiteral(" / "))
                                + QStringLiteral("\nread: ") + lines.mid(start, 12).join(QStringLiteral(" / "))));
            at += expected.size();
        }
        for (const QString &line : ReportListLines(*report))
            QVERIFY2(lines.contains(Read(line)), qPrintable(line));
    }

private:
    // One headless LibreOffice, with a profile of its own, converts every file into UTF-8 text.
    void readWithOffice()
    {
        QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
        if (soffice.isEmpty())
            soffice = QStandardPaths::findExecutable(QStringLiteral("libreoffice"));
        if (soffice.isEmpty()) {
            m_officeSkip = QStringLiteral("LibreOffice (soffice) is not installed: scripts/test-packages.txt names it");
            return;
        }
        const QString out = m_dir.filePath(QStringLiteral("text"));
        QStringList arguments{QStringLiteral("-env:UserInstallation=")
                                  + QUrl::fromLocalFile(m_dir.filePath(QStringLiteral("profile"))).toString(),
                              QStringLiteral("--headless"),
                              QStringLiteral("--norestore"),
                              QStringLiteral("--nologo"),
                              QStringLiteral("--convert-to"),
                              QStringLiteral("txt:Text (encoded):UTF8"),
                              QStringLiteral("--outdir"),
                              out};
        for (const QString &design : GoldenDesigns())
            arguments << odtPath(design);
        QProcess office;
        office.setProcessChannelMode(QProcess::MergedChannels);
        office.start(soffice, arguments);
        // Bounded, so a suite that hangs fails here instead of at the test's time limit.
        if (!office.waitForFinished(90000)) {
            office.kill();
            office.waitForFinished(5000);
            QFAIL("LibreOffice did not finish converting the files");
        }
        const QString said = QString::fromLocal8Bit(office.readAll());
        QVERIFY2(office.exitStatus() == QProcess::NormalExit && office.exitCode() == 0, qPrintable(said));
        for (const QString &design : GoldenDesigns()) {
            QFile file(QDir(out).filePath(design + QStringLiteral(".txt")));
            QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(said));
            QString text = QString::fromUtf8(file.readAll());
            if (text.startsWith(QChar(0xFEFF)))
                text.remove(0, 1);
            QStringList lines;
            for (const QString &line : text.split(QRegularExpression(QStringLiteral("\r?\n"))))
                lines << Read(line);
            m_office.insert(design, lines);
        }
    }
};

QTEST_MAIN(TestReportOdt)
#include "tst_report_odt.moc"
