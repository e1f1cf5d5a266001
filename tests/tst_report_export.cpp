#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>
#include <QtEndian>

#ifdef Q_OS_LINUX
#include <sys/stat.h>
#endif

#include "output/odt_package.h"
#include "output/report_document.h"
#include "output/report_output.h"
#include "output/report_sketches.h"
#include "shell/fonts.h"
#include "testkit_output.h"
#include "testkit_report.h"

// The exports of the report window, read back with pdftotext and a ZIP reader: the PDF, the ODT
// package, the sketches they carry, a failed export, and the printout through the print dialog.
namespace {

// The report's text without the spaces and line ends that a PDF's text extraction moves.
QString Squeezed(QString text)
{
    static const QRegularExpression space(QStringLiteral("[\\s\\x{00A0}]+"));
    return text.remove(space);
}

// Whether the squeezed text of a PDF holds a squeezed line whole or parted once by a page break, as
// a table cell that runs onto the next page is: the rest of its row and the page's number and
// header stand between the two parts.
bool HoldsLine(const QString &text, const QString &line)
{
    if (text.contains(line))
        return true;
    for (qsizetype k = 1; k < line.size(); ++k)
        for (qsizetype p = text.indexOf(line.left(k)); p >= 0; p = text.indexOf(line.left(k), p + 1)) {
            const QString between = text.mid(p + k, 300);
            const qsizetype q = between.indexOf(line.mid(k));
            if (q >= 0 && between.left(q).contains(QStringLiteral("页，共")))
                return true;
        }
    return false;
}

// The texts a document of the report holds: every line of its plain text, a row of the results
// table as its two cells.
QStringList DocumentTexts(const DesignReport &report)
{
    QStringList results;
    for (const ReportSection &section : report.sections)
        for (const ReportLine &line : section.lines)
            if (line.kind == ReportLine::Kind::Result)
                results << PlainLine(line.text);
    QStringList texts;
    for (const QString &line : ReportPlainText(report).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (results.contains(line.trimmed()))
            texts << line.section(QStringLiteral("："), 0, 0) << line.section(QStringLiteral("："), 1);
        else
            texts << line;
    }
    return texts;
}

// One entry of a ZIP file as unzip reads it; `ok` false when unzip failed.
QByteArray Unzipped(const QString &zip, const QString &entry, bool *ok)
{
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), zip, entry});
    *ok = unzip.waitForFinished(30000) && unzip.exitStatus() == QProcess::NormalExit && unzip.exitCode() == 0;
    return unzip.readAllStandardOutput();
}

// The message of the first XML error, empty when the text is well formed.
QString XmlError(const QByteArray &xml)
{
    QXmlStreamReader reader(xml);
    while (!reader.atEnd())
        reader.readNext();
    return reader.hasError() ? reader.errorString() : QString();
}

}  // namespace

class TestReportExport : public ReportTest
{
    Q_OBJECT
private slots:
    // The sketches are drawn where their geometry exists, and every export carries them: three
    // pictures in the HTML (so in the copied rich text), the PDF and the ODT.
    void sketches()
    {
        QVERIFY(!DrawDrive({112, 315, 454, QStringLiteral("α_{1} = 154.38°")}, QSize(600, 250)).isNull());
        QVERIFY(!DrawDrive({315, 106, 458, QStringLiteral("α_{2} = 153.85°")}, QSize(600, 250)).isNull());
        QVERIFY(DrawDrive({112, 315, 100, QString()}, QSize(600, 250)).isNull());  // a within the radii' difference
        QVERIFY(DrawDrive({112, 315, 0, QString()}, QSize(600, 250)).isNull());
        QVERIFY(DrawGroove({11, 2.75, 8.7, 15, 10, 34, 6, 0, {}, {}}, QSize(600, 200)).isNull());
        QVERIFY(!DrawGroove({11, 2.75, 8.7, 15, 10, 34, 6, 4, {}, {}}, QSize(600, 200)).isNull());

        FormF0 *five = typeDesign(NamedDesign(QStringLiteral("web_pulley")));
        ReportWindow *report = openReport(five);
        QVERIFY(report);
        QCOMPARE(report->report().sketches.size(), 3);
        QCOMPARE(ReportHtml(report->report()).count(QStringLiteral("<img src=\"data:image/png;base64,")), 3);
        QVERIFY(ReportPlainText(report->report()).contains(QStringLiteral("  图1  传动示意图（按比例绘制）\n")));
        QString error;
        const QByteArray pdf = ReportPdf(report->document(), &error);
        QCOMPARE(pdf.count("/Subtype /Image"), 3);
        QTemporaryDir dir;
        const QString odt = dir.filePath(QStringLiteral("r.odt"));
        QFile file(odt);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(ReportOdt(report->document(), &error));
        file.close();
        if (QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty())
            QSKIP("unzip is not installed");
        QProcess list;
        list.start(QStringLiteral("unzip"), {QStringLiteral("-l"), odt});
        QVERIFY(list.waitForFinished(30000));
        QCOMPARE(QString::fromUtf8(list.readAllStandardOutput()).count(QStringLiteral("Pictures/")), 3);
    }

    // The PDF through pdftotext: the Chinese text of every line, the page numbers, A4, the Song face.
    void exportPdf()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext is not installed");
        FormF0 *five = typeDesign(NamedDesign(QStringLiteral("spoked_pulley")));
        ReportWindow *report = openReport(five);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("说明书.pdf"));
        SaveDialogView view;
        ModalAnswerer answers;
        answers.then(AnswerSaveDialog(&view, path));
        Click(report->cmdPdf);
        QVERIFY(WaitDone(answers));
        QCOMPARE(view.typedName, QStringLiteral("普通V带传动设计计算说明书.pdf"));
        QVERIFY(QFileInfo::exists(path));

        QProcess text;
        // In the order the text is drawn, so the lines of a cell that wraps are not read across the row.
        text.start(QStringLiteral("pdftotext"),
                   {QStringLiteral("-raw"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, QStringLiteral("-")});
        QVERIFY(text.waitForFinished(30000));
        const QString extracted = Squeezed(QString::fromUtf8(text.readAllStandardOutput()));
        // Every line of the report; the PDF sets the square as a raised 2.
        for (const QString &line : DocumentTexts(report->report()))
            QVERIFY2(HoldsLine(extracted, Squeezed(line).replace(QStringLiteral("²"), QStringLiteral("2"))),
                     qPrintable(line));
        QVERIFY(extracted.contains(QStringLiteral("第1页，共")));

        QProcess info;
        info.start(QStringLiteral("pdfinfo"), {path});
        if (info.waitForFinished(30000) && info.exitCode() == 0)
            QVERIFY(QString::fromUtf8(info.readAllStandardOutput()).contains(QStringLiteral("(A4)")));
        QProcess fonts;
        fonts.start(QStringLiteral("pdffonts"), {path});
        if (fonts.waitForFinished(30000) && fonts.exitCode() == 0) {
            const QString table = QString::fromUtf8(fonts.readAllStandardOutput());
            QVERIFY2(table.contains(QStringLiteral("UMing")) || table.contains(QStringLiteral("SimSun")), qPrintable(table));
            for (const QString &row : table.split(QLatin1Char('\n')).mid(2))
                if (!row.trimmed().isEmpty())
                    QVERIFY2(row.contains(QStringLiteral(" yes ")), qPrintable(row));  // embedded
        }

        // The dialog proposes the chosen file again.
        SaveDialogView again;
        answers.then(AnswerSaveDialog(&again, QString(), DialogAnswer::Cancel));
        Click(report->cmdPdf);
        QVERIFY(WaitDone(answers));
        QCOMPARE(again.proposedPath, path);
    }

    // The PDF's fonts, read from its font dictionaries (so also where poppler is not at hand): the
    // Latin text in the face the program carries, regular and bold, the rest in the Song face, and
    // no face that the system's fallback picked.
    void pdfFonts()
    {
        FormF0 *five = typeDesign(NamedDesign(QStringLiteral("spoked_pulley")));
        ReportWindow *report = openReport(five);
        QVERIFY(report);
        QString error;
        const QString pdf = QString::fromLatin1(ReportPdf(report->document(), &error));
        QVERIFY2(!pdf.isEmpty(), qPrintable(error));
        static const QRegularExpression baseFont(QStringLiteral("/BaseFont\\s*/(?:[A-Z]{6}\\+)?([^\\s/\\[<>]+)"));
        QSet<QString> names;
        for (const QRegularExpressionMatch &m : baseFont.globalMatch(pdf))
            names.insert(m.captured(1));
        QVERIFY2(names.contains(QStringLiteral("DejaVuSerif")), qPrintable(names.values().join(u' ')));
        QVERIFY2(names.contains(QStringLiteral("DejaVuSerif-Bold")), qPrintable(names.values().join(u' ')));
        const QString song = QString(SongFamily()).remove(u' ');
        for (const QString &name : names)
            QVERIFY2(name.startsWith(QStringLiteral("DejaVuSerif")) || name.contains(QStringLiteral("UMing"))
                         || name.contains(QStringLiteral("SimSun")) || name == song,
                     qPrintable(name));
    }

    // The ODT opened again with a ZIP reader: its content.xml holds every line of the report.
    void exportOdt()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty())
            QSKIP("unzip is not installed");
        FormF0 *five = typeDesign(NamedDesign(QStringLiteral("guide_example")));
        ReportWindow *report = openReport(five);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("说明书.odt"));
        SaveDialogView view;
        ModalAnswerer answers;
        answers.then(AnswerSaveDialog(&view, path));
        Click(report->cmdOdt);
        QVERIFY(WaitDone(answers));
        QCOMPARE(view.typedName, QStringLiteral("普通V带传动设计计算说明书.odt"));

        QProcess unzip;
        unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), path, QStringLiteral("content.xml")});
        QVERIFY(unzip.waitForFinished(30000));
        QCOMPARE(unzip.exitCode(), 0);
        // The text of the paragraphs, without the markup: every line of the report is there.
        QString content = QString::fromUtf8(unzip.readAllStandardOutput());
        // The title's and the headings' sizes are written out, as the PDF sets them.
        QVERIFY(content.contains(QStringLiteral("fo:font-size=\"18pt\"")));
        QVERIFY(content.contains(QStringLiteral("fo:font-size=\"14pt\"")));
        QVERIFY(content.contains(QStringLiteral("fo:font-size=\"10.5pt\"")));
        // Western text in the Latin face the PDF uses; Chinese text takes the Song face of the default style.
        QVERIFY(content.count(QStringLiteral("fo:font-family=\"") + LatinFamily() + QLatin1Char('"')) >= 10);
        content.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
        content.replace(QStringLiteral("&apos;"), QStringLiteral("'"))
            .replace(QStringLiteral("&quot;"), QStringLiteral("\""));
        content.replace(QStringLiteral("&lt;"), QStringLiteral("<")).replace(QStringLiteral("&gt;"), QStringLiteral(">"));
        content.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        content = Squeezed(content);
        for (const QString &line : DocumentTexts(report->report()))
            QVERIFY2(content.contains(Squeezed(line).replace(QStringLiteral("²"), QStringLiteral("2"))), qPrintable(line));
        QProcess list;
        list.start(QStringLiteral("unzip"), {QStringLiteral("-l"), path});
        QVERIFY(list.waitForFinished(30000));
        QVERIFY(QString::fromUtf8(list.readAllStandardOutput()).contains(QStringLiteral("mimetype")));
    }

    // The ODT package carries the page style Qt's writer leaves out (the title in the header, the
    // page numbers in the footer) and the title in its meta data; it stays a sound package whose
    // first entry is the mimetype, stored; a package not from the writer is refused, not written.
    void odtPackage()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty())
            QSKIP("unzip is not installed");
        FormF0 *five = typeDesign(NamedDesign(QStringLiteral("web_pulley")));
        ReportWindow *report = openReport(five);
        QVERIFY(report);
        QString error;
        const QByteArray odt = ReportOdt(report->document(), &error);
        QVERIFY2(!odt.isEmpty(), qPrintable(error));
        // The first local header: "mimetype", method 0 (stored), no extra field, then the type.
        const QByteArray type = "application/vnd.oasis.opendocument.text";
        QVERIFY(odt.startsWith("PK\x03\x04"));
        QCOMPARE(qFromLittleEndian<quint16>(odt.constData() + 8), quint16(0));
        QCOMPARE(qFromLittleEndian<quint16>(odt.constData() + 26), quint16(8));
        QCOMPARE(qFromLittleEndian<quint16>(odt.constData() + 28), quint16(0));
        QCOMPARE(odt.mid(30, 8 + type.size()), "mimetype" + type);

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("r.odt"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(odt);
        file.close();
        QProcess test;
        test.start(QStringLiteral("unzip"), {QStringLiteral("-t"), path});
        QVERIFY(test.waitForFinished(30000));
        const QString tested = QString::fromUtf8(test.readAllStandardOutput());
        QVERIFY2(test.exitCode() == 0, qPrintable(tested));
        QCOMPARE(tested.count(QStringLiteral("Pictures/")), 3);

        const QString title = ReportTitle();
        bool ok = false;
        for (const QString &entry : {QStringLiteral("content.xml"), QStringLiteral("styles.xml"), QStringLiteral("meta.xml"),
                                     QStringLiteral("META-INF/manifest.xml")}) {
            const QByteArray xml = Unzipped(path, entry, &ok);
            QVERIFY2(ok, qPrintable(entry));
            QVERIFY2(XmlError(xml).isEmpty(), qPrintable(entry + QLatin1Char(' ') + XmlError(xml)));
        }
        const QString styles = QString::fromUtf8(Unzipped(path, QStringLiteral("styles.xml"), &ok));
        QVERIFY2(
            styles.contains(QRegularExpression(
                QStringLiteral(
                    "<style:master-page style:name=\"Standard\" style:page-layout-name=\"A4\">\\s*<style:header>\\s*"
                    "<text:p text:style-name=\"Header\">")
                + title
                + QStringLiteral(
                    "</text:p>\\s*</style:header>\\s*"
                    "<style:footer>\\s*<text:p text:style-name=\"Footer\">第<text:page-number text:select-page=\"current\">1"
                    "</text:page-number>页，共<text:page-count>1</text:page-count>页</text:p>"))),
            qPrintable(styles));
        QVERIFY(styles.contains(
            QStringLiteral("<style:page-layout-properties fo:page-width=\"210mm\" fo:page-height=\"297mm\"")));
        QVERIFY(styles.contains(QStringLiteral("style:font-family-asian=\"") + SongFamily() + QLatin1Char('"')));
        QVERIFY(styles.contains(QStringLiteral("fo:font-family=\"") + LatinFamily() + QLatin1Char('"')));
        const QString meta = QString::fromUtf8(Unzipped(path, QStringLiteral("meta.xml"), &ok));
        QVERIFY2(meta.contains(QStringLiteral("<dc:title>") + title + QStringLiteral("</dc:title>")), qPrintable(meta));
        const QString manifest = QString::fromUtf8(Unzipped(path, QStringLiteral("META-INF/manifest.xml"), &ok));
        QCOMPARE(manifest.count(QStringLiteral("manifest:full-path=\"styles.xml\"")), 1);
        QCOMPARE(manifest.count(QStringLiteral("manifest:full-path=\"meta.xml\"")), 1);
        QVERIFY(manifest.contains(QStringLiteral("manifest:full-path=\"content.xml\"")));

        // Styled again, the package keeps one styles.xml, one meta.xml and one entry of each.
        const QByteArray twice = StyledOdtPackage(odt, title, LatinFamily(), SongFamily(), &error);
        QVERIFY(!twice.isEmpty());
        QCOMPARE(twice.count("styles.xml"), odt.count("styles.xml"));
        error.clear();
        QVERIFY(
            StyledOdtPackage(QByteArray("PK\x03\x04 not a package"), title, LatinFamily(), SongFamily(), &error).isEmpty());
        QCOMPARE(error, QStringLiteral("ODT文档未能生成"));
        error.clear();
        QVERIFY(StyledOdtPackage(odt.mid(0, odt.size() / 2), title, LatinFamily(), SongFamily(), &error).isEmpty());
        QCOMPARE(error, QStringLiteral("ODT文档未能生成"));
    }

    // A failed export is told with the path and the reason, and leaves the previous file as it was.
    void failedExport()
    {
#ifndef Q_OS_LINUX
        QSKIP("named pipes and immutable files are made here with Linux calls");
#else
        FormF0 *five = typeDesign(NamedDesign(QStringLiteral("guide_example")));
        ReportWindow *report = openReport(five);
        QTemporaryDir dir;
        const QString pipe = dir.filePath(QStringLiteral("管道.pdf"));
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        ModalAnswerer answers;
        answers.then(AnswerSaveDialog(nullptr, pipe)).button(QMessageBox::Yes).button(QMessageBox::Ok);
        Click(report->cmdPdf);
        QVERIFY(WaitDone(answers));
        QCOMPARE(answers.seen().size(), 3);  // the dialog, its question whether to replace, the failure
        QCOMPARE(answers.lastText(), QStringLiteral("说明书未能保存：") + QDir::toNativeSeparators(pipe)
                                         + QStringLiteral("\r\n该路径是命名管道，不是文件"));
        QCOMPARE(answers.seen().last().icon, QMessageBox::Warning);
        QCOMPARE(answers.seen().last().title, QStringLiteral("普通V带传动设计计算"));

        const QString existing = dir.filePath(QStringLiteral("旧.odt"));
        {
            QFile f(existing);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("old");
        }
        if (!SetImmutable(existing, true))
            QSKIP("the file system or the user cannot make a file immutable");
        answers.then(AnswerSaveDialog(nullptr, existing)).button(QMessageBox::Yes).button(QMessageBox::Ok);
        Click(report->cmdOdt);
        const bool done = WaitDone(answers);
        SetImmutable(existing, false);
        QVERIFY(done);
        QVERIFY2(answers.lastText().startsWith(QStringLiteral("说明书未能保存：") + QDir::toNativeSeparators(existing)
                                               + QStringLiteral("\r\n")),
                 qPrintable(answers.lastText()));
        QCOMPARE(ReadBytes(existing), QByteArray("old"));
#endif
    }

    // An export over a read-only file is refused, also to root, and leaves its bytes and mode as
    // they were; a writable file in a folder closed to new files is rewritten where it is.
    void exportOverAnExistingFile_data()
    {
        QTest::addColumn<bool>("pdf");
        QTest::addColumn<bool>("readOnlyFile");  // otherwise a writable file in a read-only folder
        QTest::newRow("PDF over a read-only file") << true << true;
        QTest::newRow("ODT over a read-only file") << false << true;
        QTest::newRow("PDF over a writable file in a read-only folder") << true << false;
        QTest::newRow("ODT over a writable file in a read-only folder") << false << false;
    }

    void exportOverAnExistingFile()
    {
        QFETCH(bool, pdf);
        QFETCH(bool, readOnlyFile);
        FormF0 *five = typeDesign(NamedDesign(QStringLiteral("guide_example")));
        ReportWindow *report = openReport(five);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("说明书")));
        const QString folder = dir.filePath(QStringLiteral("说明书"));
        const QString name = pdf ? QStringLiteral("旧.pdf") : QStringLiteral("旧.odt");
        const QString path = QDir(folder).filePath(name);
        const QByteArray old("old report");
        QVERIFY(WriteBytes(path, old));
        // Modes that Windows' read-only attribute can hold too.
        const auto readable = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
        const QFileDevice::Permissions mode = readOnlyFile ? readable
                                                           : readable | QFileDevice::WriteOwner | QFileDevice::WriteGroup
                                                                 | QFileDevice::WriteOther;
        QVERIFY(QFile::setPermissions(path, mode));
        const auto reopen = qScopeGuard([&] {
            QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        });
        if (!readOnlyFile)
            QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));

        StrayModalGuard failureMessage;
        ModalAnswerer answers;
        answers.then(AnswerSaveDialog(nullptr, path)).button(QMessageBox::Yes);
        if (readOnlyFile)
            answers.button(QMessageBox::Ok);
        Click(pdf ? report->cmdPdf : report->cmdOdt);
        QVERIFY(WaitDone(answers));
        QVERIFY2(failureMessage.closed().isEmpty(), qPrintable(failureMessage.closed().join(QLatin1Char('\n'))));
        QVERIFY2(answers.seen().at(1).text.contains(name), "the dialog asked to replace the file");

        QCOMPARE(Entries(folder), QStringList{name});
        const QFileDevice::Permissions modeBits(0x7077);
        QCOMPARE(QFile::permissions(path) & modeBits, mode);
        if (readOnlyFile) {
            QCOMPARE(answers.seen().size(), 3);
            QCOMPARE(answers.lastText(), QStringLiteral("说明书未能保存：") + QDir::toNativeSeparators(path)
                                             + QStringLiteral("\r\n该文件是只读文件"));
            QCOMPARE(answers.seen().last().icon, QMessageBox::Warning);
            QCOMPARE(answers.seen().last().title, QStringLiteral("普通V带传动设计计算"));
            QCOMPARE(ReadBytes(path), old);
        } else {
            QCOMPARE(answers.seen().size(), 2);
            QVERIFY(ReadBytes(path).startsWith(pdf ? QByteArray("%PDF-") : QByteArray("PK")));
        }
    }

    // 打印 through the real print dialog, into its PDF file entry: every page, even with a page
    // range typed in the dialog, each with its number, as many times as the copies chosen.
    void print()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext is not installed");
        FormF0 *five = typeDesign(NamedDesign(QStringLiteral("web_pulley")));
        ReportWindow *report = openReport(five);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("printed.pdf"));
        ModalAnswerer answers;
        PrintChoice choice;
        choice.outputFile = file;
        choice.copies = 2;
        choice.fromPage = 2;
        choice.toPage = 2;
        bool seen = false;
        answers.then(AnswerPrintDialog(choice, &seen));
        Click(report->cmdPrint);
        QVERIFY(WaitDone(answers));
        QVERIFY(seen);
        QCOMPARE(answers.seen().size(), 1);  // no failure message
        QVERIFY(QFileInfo::exists(file));

        QProcess text;
        text.start(QStringLiteral("pdftotext"),
                   {QStringLiteral("-enc"), QStringLiteral("UTF-8"), file, QStringLiteral("-")});
        QVERIFY(text.waitForFinished(30000));
        const QString extracted = QString::fromUtf8(text.readAllStandardOutput());
        // Two copies, each of every page.
        const int pages = extracted.count(QLatin1Char('\f')) / 2;
        QVERIFY(pages >= 2);
        QCOMPARE(extracted.count(QLatin1Char('\f')), 2 * pages);
        for (int page = 1; page <= pages; ++page)
            QCOMPARE(extracted.count(QStringLiteral("第%1页，共%2页").arg(page).arg(pages)), 2);
        QCOMPARE(Squeezed(extracted).count(QStringLiteral("一、设计条件")), 2);
        QVERIFY(Squeezed(extracted).contains(QStringLiteral("附录参数列表")));
    }
};

QTEST_MAIN(TestReportExport)
#include "tst_report_export.moc"
