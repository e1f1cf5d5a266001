#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextTable>
#include <QXmlStreamReader>
#include <algorithm>

#include "core/number_text.h"
#include "core/report_tables.h"
#include "output/report_output.h"
#include "output/report_window.h"
#include "shell/fonts.h"
#include "testkit_output.h"
#include "testkit_pdf.h"
#include "testkit_report.h"

// The pages of the report as the PDF export and the printout lay them out, read back page by page
// with poppler's tools: every row of a table whole on one page under its repeated head row, each
// figure on the page of its caption, no framed blank at the foot of a page, no text written twice,
// and line breaks only where the reader expects one (never between a number and its unit, never
// inside a bracket, never between a title-block label and its value).
namespace {

const QString kHead = QStringLiteral("设计计算及说明结果");
const QString kTitle = QStringLiteral("普通V带传动设计计算说明书");

QString Squeezed(QString text)
{
    static const QRegularExpression space(QStringLiteral("[\\s\\x{00A0}\\x{2028}\\x{2029}\\x{2060}\\x{FFFC}]+"));
    return text.remove(space);
}

struct Word
{
    QString text;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};

struct Line
{
    QList<Word> words;
    QString text() const
    {
        QStringList texts;
        for (const Word &w : words)
            texts << w.text;
        return texts.join(QLatin1Char(' '));
    }
};

struct Page
{
    double width = 0, height = 0;
    QList<Line> lines;
};

// The words of every page in the lines poppler finds, which keep sub- and superscripts with their line.
QList<Page> ReadPages(const QString &pdf)
{
    bool ok = false;
    const QByteArray xhtml = RunTool(Tool("pdftotext"), {QStringLiteral("-bbox-layout"), pdf, QStringLiteral("-")}, &ok);
    QList<Page> pages;
    QXmlStreamReader xml(xhtml);
    while (ok && !xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        const auto attr = [&](const char *name) { return xml.attributes().value(QLatin1String(name)).toDouble(); };
        if (xml.name() == QLatin1String("page")) {
            pages.append({attr("width"), attr("height"), {}});
        } else if (xml.name() == QLatin1String("line") && !pages.isEmpty()) {
            pages.last().lines.append(Line());
        } else if (xml.name() == QLatin1String("word") && !pages.isEmpty() && !pages.last().lines.isEmpty()) {
            Word word{QString(), attr("xMin"), attr("yMin"), attr("xMax"), attr("yMax")};
            word.text = xml.readElementText();
            pages.last().lines.last().words.append(word);
        }
    }
    return pages;
}

// Each page's text in the order it was drawn.
QStringList DrawnTexts(const QString &pdf, int pages)
{
    QStringList texts;
    for (int page = 1; page <= pages; ++page) {
        bool ok = false;
        const QByteArray text = RunTool(Tool("pdftotext"),
                                        {QStringLiteral("-raw"), QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                                         QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                         QString::number(page), pdf, QStringLiteral("-")},
                                        &ok);
        texts << (ok ? QString::fromUtf8(text) : QString());
    }
    return texts;
}

// The page of each picture, in the order they were drawn.
QList<int> ImagePages(const QString &pdf)
{
    bool ok = false;
    const QString list = QString::fromUtf8(RunTool(Tool("pdfimages"), {QStringLiteral("-list"), pdf}, &ok));
    QList<int> pages;
    for (const QString &row : list.split(QLatin1Char('\n')).mid(2)) {
        const QStringList fields = row.simplified().split(QLatin1Char(' '));
        if (fields.size() > 2 && fields[2] == QLatin1String("image"))
            pages << fields[0].toInt();
    }
    return pages;
}

// The lowest row of a page rendered at 72 dpi (one pixel a point) that holds any ink, grey table
// borders included, above `below`.
int LowestInk(const QString &pdf, int page, double below)
{
    QTemporaryDir dir;
    const QString prefix = dir.filePath(QStringLiteral("page"));
    bool ok = false;
    RunTool(Tool("pdftoppm"),
            {QStringLiteral("-gray"), QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-aa"),
             QStringLiteral("no"), QStringLiteral("-aaVector"), QStringLiteral("no"), QStringLiteral("-f"),
             QString::number(page), QStringLiteral("-l"), QString::number(page), QStringLiteral("-singlefile"), pdf, prefix},
            &ok);
    const QImage image(prefix + QStringLiteral(".pgm"));
    for (int y = std::min(int(below), image.height()) - 1; y >= 0; --y) {
        const uchar *row = image.constScanLine(y);
        if (std::any_of(row, row + image.width(), [](uchar grey) { return grey < 224; }))
            return y;
    }
    return -1;
}

// Reads the pages' texts in the order they were drawn: each opens with the running title and
// ends with its number, and their bodies, less the head row a page repeats, read the document
// once. What is wrong, or nothing.
QString ReadOnce(const QString &pdf, int count, const QTextDocument &document, QStringList *bodies, QList<bool> *repeatsHead)
{
    const QStringList drawn = DrawnTexts(pdf, count);
    for (int k = 0; k < count; ++k) {
        QString text = Squeezed(drawn[k]);
        const QString number = QStringLiteral("第%1页，共%2页").arg(k + 1).arg(count);
        if (!text.startsWith(kTitle) || !text.endsWith(number))
            return QStringLiteral("page %1 reads “%2”").arg(k + 1).arg(drawn[k].left(200));
        text = text.mid(kTitle.size(), text.size() - kTitle.size() - number.size());
        repeatsHead->append(k > 0 && text.startsWith(kHead));
        bodies->append(repeatsHead->last() ? text.mid(kHead.size()) : text);
    }
    const QString read = bodies->join(QString());
    const QString whole = Squeezed(document.toPlainText());
    if (read == whole)
        return QString();
    qsizetype same = 0;
    while (same < read.size() && same < whole.size() && read[same] == whole[same])
        ++same;
    return QStringLiteral("the pages read\n  …%1\nwhere the document reads\n  …%2")
        .arg(read.mid(std::max<qsizetype>(0, same - 60), 160), whole.mid(std::max<qsizetype>(0, same - 60), 160));
}

// Where the squeezed text of each block of the document begins in the squeezed text of the whole.
QHash<int, qsizetype> BlockOffsets(const QTextDocument &document, qsizetype *total)
{
    QHash<int, qsizetype> offsets;
    qsizetype at = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        offsets.insert(block.blockNumber(), at);
        at += Squeezed(block.text()).size();
    }
    *total = at;
    return offsets;
}

struct Span
{
    qsizetype from = 0, to = 0;  // in the squeezed text of the document
    QString what;
};

// Each row of each table of the document, and the part of each table below its head rows.
void TableSpans(const QTextDocument &document, QList<Span> *rows, QList<Span> *bodies)
{
    qsizetype total = 0;
    const QHash<int, qsizetype> offsets = BlockOffsets(document, &total);
    const auto offset = [&](int position) { return offsets.value(document.findBlock(position).blockNumber()); };
    for (QTextFrame *frame : document.rootFrame()->childFrames()) {
        const auto *table = qobject_cast<QTextTable *>(frame);
        if (!table)
            continue;
        const qsizetype end = offset(table->lastPosition())
                              + Squeezed(document.findBlock(table->lastPosition()).text()).size();
        for (int row = 0; row < table->rows(); ++row) {
            const qsizetype from = offset(table->cellAt(row, 0).firstPosition());
            const qsizetype to = row + 1 < table->rows() ? offset(table->cellAt(row + 1, 0).firstPosition()) : end;
            QString text;
            for (int column = 0; column < table->columns(); ++column)
                text += document.findBlock(table->cellAt(row, column).firstPosition()).text() + QLatin1Char(' ');
            rows->append({from, to, text.simplified()});
        }
        const int heads = table->format().headerRowCount();
        if (heads > 0 && heads < table->rows())
            bodies->append({offset(table->cellAt(heads, 0).firstPosition()), end, QString()});
    }
}

// The lines of one column of a page, top to bottom: a line's words left of `split` or right of it.
QList<Line> ColumnLines(const Page &page, double split, bool right)
{
    QList<Line> lines;
    for (const Line &line : page.lines) {
        Line part;
        for (const Word &w : line.words)
            if ((w.xMin >= split) == right)
                part.words.append(w);
        if (!part.words.isEmpty())
            lines.append(part);
    }
    std::stable_sort(lines.begin(), lines.end(),
                     [](const Line &a, const Line &b) { return a.words.first().yMin < b.words.first().yMin; });
    return lines;
}

// Where a report line is broken across two lines of a paragraph where it must not be: between a
// number and its unit or inside a number, or inside round brackets.
QStringList BadBreaks(const QList<Line> &lines)
{
    static const QRegularExpression numberEnd(QStringLiteral("[0-9.]$"));
    static const QRegularExpression unitOrDigitStart(
        QStringLiteral("^(?:[0-9.]|(?:mm|m/s|r/min|kW|kg/m|N|±)(?![A-Za-z])|根(?!据))"));
    // Lines of one paragraph follow at the line pitch of 10.5 pt; the next row lies further down.
    constexpr double kPitch = 14.5;
    QStringList bad;
    int depth = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString text = lines[i].text();
        const bool continues = i > 0 && lines[i].words.first().yMin - lines[i - 1].words.first().yMin <= kPitch
                               && lines[i].words.first().yMin > lines[i - 1].words.first().yMin + 1;
        if (!continues)
            depth = 0;
        else {
            const QString before = lines[i - 1].text();
            if (depth > 0)
                bad << QStringLiteral("inside brackets: ") + before + QStringLiteral(" / ") + text;
            else if (numberEnd.match(before).hasMatch() && unitOrDigitStart.match(text).hasMatch())
                bad << QStringLiteral("number parted: ") + before + QStringLiteral(" / ") + text;
        }
        depth += int(text.count(QLatin1Char('('))) - int(text.count(QLatin1Char(')')));
        depth = std::max(depth, 0);
    }
    return bad;
}

// The right-hand column of the two-column form begins where most words right of the page's middle do.
double FormSplit(const Page &page)
{
    QMap<int, int> starts;
    for (const Line &line : page.lines)
        for (const Word &w : line.words)
            if (w.xMin > page.width * 0.45)
                ++starts[int(std::lround(w.xMin))];
    int best = 0, count = 0;
    for (auto it = starts.cbegin(); it != starts.cend(); ++it)
        if (it.value() > count)
            best = it.key(), count = it.value();
    return count > 0 ? best - 1.5 : page.width;
}

}  // namespace

class TestReportPages : public ReportTest
{
    Q_OBJECT
private:
private slots:
    void pages_data()
    {
        QTest::addColumn<QString>("design");      // a named design, or a type's entries
        QTest::addColumn<QStringList>("title");   // designer, class, number, teacher
        QTest::addColumn<QStringList>("shafts");  // ds1, ds2
        QTest::addColumn<bool>("print");          // through the print dialog, else the PDF export
        const QStringList none{QString(), QString(), QString(), QString()};
        const QStringList longTitle{QStringLiteral("欧阳明远"),
                                    QStringLiteral("机械设计制造及其自动化专业2023级卓越工程师实验班"),
                                    QStringLiteral("2023010101"), QStringLiteral("司马光明")};
        const QStringList shortTitle{QStringLiteral("张三丰"), QStringLiteral("机械2301班"), QStringLiteral("20230117"),
                                     QStringLiteral("李四")};
        // clang-format off
        const struct { const char *name, *design; QStringList title, shafts; } designs[] = {
            {"step defaults (A)", "step_defaults", longTitle, {}},
            {"web pulley (A)", "web_pulley", shortTitle, {"38", "50"}},
            {"spoked pulley (B)", "spoked_pulley", none, {}},
            {"guide example (A)", "guide_example", longTitle, {"32", "45"}},
            {"slow belt (Z)", "slow_belt_accepted", shortTitle, {}},
            {"dd2 355 mm (A)", "3|7.5|1450|400|100|355|500|1800", longTitle, {}},
            {"type Y", "1|1|2800|1400|40|80|150|500", shortTitle, {"12", "16"}},
            {"type C", "5|30|970|350|250|710|1200|4000", longTitle, {}},
            {"type D", "6|90|730|300|400|1000|1800|5600", none, {"75", "100"}},
            {"type E", "7|150|590|290|560|1120|2500|8000", longTitle, {}},
        };
        // clang-format on
        for (const auto &d : designs)
            for (const bool print : {false, true})
                QTest::addRow("%s, %s", d.name, print ? "printed" : "PDF")
                    << QString::fromLatin1(d.design) << d.title << (d.shafts.isEmpty() ? QStringList{{}, {}} : d.shafts)
                    << print;
    }
    void pages()
    {
        QFETCH(QString, design);
        QFETCH(QStringList, title);
        QFETCH(QStringList, shafts);
        QFETCH(bool, print);
        for (const char *tool : {"pdftotext", "pdfimages", "pdftoppm"})
            if (Tool(tool).isEmpty())
                QSKIP(qPrintable(QStringLiteral("%1 is not installed").arg(QLatin1String(tool))));

        FormF0 *five = nullptr;
        if (design.contains(QLatin1Char('|'))) {
            QStringList entries = design.split(QLatin1Char('|'));
            const int type = entries.takeFirst().toInt();
            five = typeOfType(type, entries);
        } else {
            five = typeDesign(NamedDesign(design));
        }
        QVERIFY(five->cmdReport->isEnabled());
        ReportWindow *report = openReport(five);
        QVERIFY(report);
        const QList<QLineEdit *> titleBoxes{report->txtDesigner, report->txtClass, report->txtNumber, report->txtTeacher};
        for (int i = 0; i < 4; ++i)
            if (!title[i].isEmpty())
                EnterText(titleBoxes[i], title[i]);
        EnterText(report->txtDs1, shafts[0]);
        EnterText(report->txtDs2, shafts[1]);

        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("说明书.pdf"));
        ModalAnswerer answers;
        if (print) {
            PrintChoice choice;
            choice.outputFile = pdf;
            bool seen = false;
            answers.then(AnswerPrintDialog(choice, &seen));
            Click(report->cmdPrint);
            QVERIFY(WaitDone(answers));
            QVERIFY(seen);
        } else {
            SaveDialogView view;
            answers.then(AnswerSaveDialog(&view, pdf));
            Click(report->cmdPdf);
            QVERIFY(WaitDone(answers));
        }
        QCOMPARE(answers.seen().size(), 1);  // no failure message
        const int count = PdfPageCount(pdf);
        QVERIFY2(count >= 2, qPrintable(QString::number(count)));
        const QList<Page> pages = ReadPages(pdf);
        QCOMPARE(pages.size(), count);
        const QTextDocument &document = report->document();

        // Each page opens with the running title and ends with its number; its text, without
        // them and without the repeated head row, follows on from the page before, so that all
        // pages together read the document once: nothing is written twice, nothing lost.
        QStringList bodies;
        QList<bool> repeatsHead;
        const QString wrong = ReadOnce(pdf, count, document, &bodies, &repeatsHead);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        const QString whole = Squeezed(document.toPlainText());
        QList<qsizetype> pageStart{0};
        for (const QString &body : bodies)
            pageStart << pageStart.last() + body.size();

        // A row never parts across pages; a page that opens within a table's rows shows its head first.
        QList<Span> rows, tableBodies;
        TableSpans(document, &rows, &tableBodies);
        QVERIFY(rows.size() > 40);
        for (const Span &row : rows)
            for (int k = 1; k < count; ++k)
                QVERIFY2(!(row.from < pageStart[k] && pageStart[k] < row.to),
                         qPrintable(QStringLiteral("page %1 breaks the row “%2”").arg(k + 1).arg(row.what)));
        for (int k = 1; k < count; ++k) {
            const bool inBody = std::any_of(tableBodies.cbegin(), tableBodies.cend(),
                                            [&](const Span &s) { return s.from < pageStart[k] && pageStart[k] < s.to; });
            QVERIFY2(repeatsHead[k] == inBody, qPrintable(QStringLiteral("page %1").arg(k + 1)));
        }

        // Each figure lies on the page of its caption.
        QStringList captions;
        for (const ReportSection &section : report->report().sections)
            for (const ReportLine &line : section.lines)
                if (line.kind == ReportLine::Kind::Sketch)
                    captions << Squeezed(PlainLine(line.text));
        const QList<int> images = ImagePages(pdf);
        QCOMPARE(images.size(), captions.size());
        qsizetype from = 0;
        for (qsizetype i = 0; i < images.size(); ++i) {
            from = whole.indexOf(captions[i], from);
            QVERIFY2(from >= 0, qPrintable(captions[i]));
            const int page = int(std::upper_bound(pageStart.cbegin(), pageStart.cend(), from) - pageStart.cbegin());
            QVERIFY2(
                images[i] == page,
                qPrintable(
                    QStringLiteral("“%1” on page %2, its picture on page %3").arg(captions[i]).arg(page).arg(images[i])));
        }

        for (int k = 0; k < count; ++k) {
            const Page &page = pages[k];
            // The running title above the rule, the number at the foot, every other word between them.
            double headBottom = page.height, footTop = page.height, textBottom = 0;
            for (const Line &line : page.lines)
                for (const Word &w : line.words) {
                    if (w.text == kTitle)
                        headBottom = std::min(headBottom, w.yMax);
                    if (w.text.startsWith(QStringLiteral("第%1页").arg(k + 1)))
                        footTop = std::min(footTop, w.yMin);
                }
            QVERIFY(headBottom < page.height / 4 && footTop < page.height);
            for (const Line &line : page.lines)
                for (const Word &w : line.words) {
                    if ((w.text == kTitle && w.yMax <= headBottom) || w.yMin >= footTop)
                        continue;
                    QVERIFY2(w.yMin > headBottom && w.yMax < footTop,
                             qPrintable(QStringLiteral("page %1: “%2” outside the page's text").arg(k + 1).arg(w.text)));
                    textBottom = std::max(textBottom, w.yMax);
                }
            // Below the page's last text only the border of its last row may follow, never the
            // frame of a row moved on to the next page.
            const int ink = LowestInk(pdf, k + 1, footTop - 2);
            QVERIFY2(
                ink - textBottom < 10,
                qPrintable(QStringLiteral("page %1: ink down to %2 pt, text to %3 pt").arg(k + 1).arg(ink).arg(textBottom)));
            // The form's lines break only between terms outside brackets, never inside a number
            // or between a number and its unit.
            const double split = FormSplit(page);
            const QStringList bad = BadBreaks(ColumnLines(page, split, false)) + BadBreaks(ColumnLines(page, split, true));
            QVERIFY2(bad.isEmpty(), qPrintable(QStringLiteral("page %1: ").arg(k + 1) + bad.join(QStringLiteral("\n"))));
        }

        // Each label of the title block on one line with its value.
        const QStringList labels{QStringLiteral("设计者："), QStringLiteral("班级："), QStringLiteral("学号："),
                                 QStringLiteral("指导教师："), QStringLiteral("日期：")};
        QStringList fields;
        for (int i = 0; i < 4; ++i)
            if (!title[i].isEmpty())
                fields << labels[i] + title[i];
        fields << labels[4] + report->report().date;
        for (const QString &field : fields) {
            bool whole = false;
            for (const Line &line : pages.first().lines)
                whole = whole || Squeezed(line.text()).contains(field);
            QVERIFY2(whole, qPrintable(field));
        }
    }

    // A row or a paragraph taller than a page, which the report does not hold today, is cut
    // between its lines, each page of a table under its repeated head row, and every line is
    // written once.
    void tallerThanAPage_data()
    {
        QTest::addColumn<QString>("tall");  // the HTML of the tall part
        QTest::addColumn<bool>("inTable");
        QStringList lines, sentences;
        for (int i = 1; i <= 150; ++i) {
            lines << QStringLiteral("第%1行 = %2 mm").arg(i).arg(i * 1.25);
            sentences << QStringLiteral("第%1句，d = %2 mm。").arg(i).arg(i * 1.25);
        }
        const QString text = sentences.join(QString()).repeated(3);
        QTest::newRow("row of line breaks") << lines.join(QStringLiteral("<br>")) << true;
        QTest::newRow("row of one paragraph") << text << true;
        QTest::newRow("paragraph") << text << false;
    }
    void tallerThanAPage()
    {
        QFETCH(QString, tall);
        QFETCH(bool, inTable);
        if (Tool("pdftotext").isEmpty())
            QSKIP("pdftotext is not installed");
        QTextDocument document;
        QFont font;
        font.setFamilies(ReportFamilies());
        font.setPointSizeF(10.5);
        document.setDefaultFont(font);
        const QString table = QStringLiteral(
            "<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"3\" "
            "style=\"border-collapse:collapse\"><thead><tr><th>设计计算及说明</th><th>结果</th></tr>"
            "</thead><tr><td>前一行</td><td>甲</td></tr>%1<tr><td>后一行</td><td>丙</td></tr></table>");
        document.setHtml(inTable ? table.arg(QStringLiteral("<tr><td>%1</td><td></td></tr>").arg(tall))
                                       + QStringLiteral("<p>完</p>")
                                 : table.arg(QString()) + QStringLiteral("<p>%1</p>").arg(tall));
        document.setMetaInformation(QTextDocument::DocumentTitle, kTitle);
        QString error;
        const QByteArray bytes = ReportPdf(document, &error);
        QVERIFY2(!bytes.isEmpty(), qPrintable(error));
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("tall.pdf"));
        QVERIFY(WriteBytes(pdf, bytes));
        const int count = PdfPageCount(pdf);
        QVERIFY2(count >= 3, qPrintable(QString::number(count)));
        QStringList bodies;
        QList<bool> repeatsHead;
        const QString wrong = ReadOnce(pdf, count, document, &bodies, &repeatsHead);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        for (int k = 1; k < count; ++k)
            QVERIFY2(repeatsHead[k] == inTable, qPrintable(QStringLiteral("page %1").arg(k + 1)));
        // No line cut through: every word lies between the running title and the page number.
        const QList<Page> pages = ReadPages(pdf);
        for (int k = 0; k < count; ++k) {
            double headBottom = pages[k].height, footTop = pages[k].height;
            for (const Line &line : pages[k].lines)
                for (const Word &w : line.words) {
                    if (w.text == kTitle)
                        headBottom = std::min(headBottom, w.yMax);
                    if (w.text.startsWith(QStringLiteral("第%1页").arg(k + 1)))
                        footTop = std::min(footTop, w.yMin);
                }
            for (const Line &line : pages[k].lines)
                for (const Word &w : line.words)
                    QVERIFY2((w.text == kTitle && w.yMax <= headBottom) || w.yMin >= footTop
                                 || (w.yMin > headBottom && w.yMax < footTop),
                             qPrintable(QStringLiteral("page %1: “%2”").arg(k + 1).arg(w.text)));
        }
    }
};

QTEST_MAIN(TestReportPages)
#include "tst_report_pages.moc"
