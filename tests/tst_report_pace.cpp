#include <QImage>
#include <QLineEdit>
#include <QPixmap>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>

#include "output/report_document.h"
#include "output/report_output.h"
#include "testkit_pdf.h"
#include "testkit_report.h"

// The report window keeping pace with the designer: one composition per opening, one document on
// show that an edit changes in place (no copy of the whole report per keystroke), sketches that
// are pictures of the document rather than PNG data inside it, and edits that still reach the
// exported document. Speed and memory themselves are the benchmarks' (bench/).

namespace {

// The pictures of a document: the name of each image and what the document holds for it.
QList<std::pair<QString, QVariant>> Pictures(const QTextDocument &document)
{
    QList<std::pair<QString, QVariant>> pictures;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (const QTextCharFormat format = it.fragment().charFormat(); format.isImageFormat()) {
                const QString name = format.toImageFormat().name();
                pictures.append({name, document.resource(QTextDocument::ImageResource, QUrl(name))});
            }
    return pictures;
}

// The report's document as a window made afresh would show it.
QString FreshHtml(const DesignReport &report) { return ReportDocument(report)->toHtml(); }

}  // namespace

class TestReportPace : public ReportTest
{
    Q_OBJECT
private slots:
    // However the window comes to be opened, the report is composed once: not once for the
    // design, again for the remembered texts and a third time on showing.
    void oneCompositionPerOpening_data()
    {
        QTest::addColumn<QString>("designer");  // typed in a window closed before, "" for none
        QTest::addColumn<QString>("ds1");       // typed for this design in that window
        QTest::newRow("nothing remembered") << QString() << QString();
        QTest::newRow("title block remembered") << QStringLiteral("张三") << QString();
        QTest::newRow("shaft diameter of the design") << QString() << QStringLiteral("30");
        QTest::newRow("both") << QStringLiteral("李四") << QStringLiteral("28");
    }
    void oneCompositionPerOpening()
    {
        QFETCH(QString, designer);
        QFETCH(QString, ds1);
        FormF0 *five = typeDesign(NamedDesign(QStringLiteral("web_pulley")));
        if (!designer.isEmpty() || !ds1.isEmpty()) {
            ReportWindow *before = openReport(five);
            QVERIFY(before);
            if (!designer.isEmpty())
                EnterText(before->txtDesigner, designer);
            if (!ds1.isEmpty())
                EnterText(before->txtDs1, ds1);
            QPointer<ReportWindow> closing(before);
            Click(before->cmdClose);
            QTRY_VERIFY(!closing);
            ShowAndActivate(five);
        }
        ReportWindow *report = openReport(five);
        QVERIFY(report);
        QCOMPARE(report->compositions(), 1);
        // What was remembered is in that one composition.
        QCOMPARE(report->txtDesigner->text(), designer);
        QCOMPARE(report->txtDs1->text(), ds1);
        QCOMPARE(report->report().title, QStringLiteral("普通V带传动设计计算说明书"));
        if (!designer.isEmpty())
            QVERIFY(ReportPlainText(report->report()).contains(QStringLiteral("设计者：") + designer));
        if (!ds1.isEmpty())
            QVERIFY(
                ReportPlainText(report->report()).contains(QStringLiteral("轴的直径 ds = ") + ds1 + QStringLiteral(" mm")));
        QCOMPARE(report->Text->document()->toHtml(), FreshHtml(report->report()));
        // 计算说明书 pressed again with the window open composes it once more, not twice.
        ShowAndActivate(five);
        Click(five->cmdReport);
        QCOMPARE(wizard->openReport(), report);
        QCOMPARE(report->compositions(), 2);
    }

    // Each keystroke in the title block or a shaft diameter changes the one document on show in
    // place and refills the one document exported: no document is added to the window per
    // keystroke, and both read exactly as a window made afresh for the same texts.
    void typingKeepsTheDocuments_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");  // a text of the report once typed
        QTest::newRow("designer") << "txtdesigner" << QStringLiteral("王五") << QStringLiteral("设计者：王五");
        QTest::newRow("designer in quotation marks")
            << "txtdesigner" << QStringLiteral("“小王”") << QStringLiteral("设计者：“小王”");
        QTest::newRow("date") << "txtdate" << QStringLiteral("2026年6月1日") << QStringLiteral("日期：2026年6月1日");
        QTest::newRow("small pulley's shaft")
            << "txtDs1" << QStringLiteral("32.5") << QStringLiteral("轴的直径 ds = 32.5 mm");
        QTest::newRow("large pulley's shaft") << "txtDs2" << QStringLiteral("40") << QStringLiteral("轴的直径 ds = 40 mm");
    }
    void typingKeepsTheDocuments()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        FormF0 *five = typeDesign(NamedDesign(QStringLiteral("web_pulley")));
        ReportWindow *report = openReport(five);
        QVERIFY(report);
        auto *edit = report->findChild<QLineEdit *>(box);
        QVERIFY(edit);
        const QTextDocument *view = report->Text->document();
        const QTextDocument *exported = &report->document();
        const qsizetype documents = report->findChildren<QTextDocument *>().size();
        ClickWidget(edit);
        for (const QChar c : typed) {
            TypeText(edit, QString(c));
            QCOMPARE(report->Text->document(), view);
            QCOMPARE(&report->document(), exported);
            QCOMPARE(report->findChildren<QTextDocument *>().size(), documents);
        }
        QCOMPARE(edit->text(), typed);
        QCOMPARE(report->compositions(), 1 + typed.size());
        const QString fresh = FreshHtml(report->report());
        QCOMPARE(view->toHtml(), fresh);
        QCOMPARE(exported->toHtml(), fresh);
        QVERIFY2(view->toPlainText().contains(shown), qPrintable(view->toPlainText()));
        // Erased again, the report is as it was before.
        for (qsizetype i = 0; i < typed.size(); ++i)
            QTest::keyClick(edit, Qt::Key_Backspace);
        QVERIFY(!view->toPlainText().contains(shown));
        QCOMPARE(view->toHtml(), FreshHtml(report->report()));
        QCOMPARE(report->Text->document(), view);
    }

    // What is typed reaches the files the window exports.
    void editReachesExports()
    {
        FormF0 *five = typeDesign(NamedDesign(QStringLiteral("guide_example")));
        ReportWindow *report = openReport(five);
        QVERIFY(report);
        const QTextDocument *exported = &report->document();
        EnterText(report->txtDesigner, QStringLiteral("赵六"));
        EnterText(report->txtDs2, QStringLiteral("45"));
        QCOMPARE(&report->document(), exported);
        QString error;
        const QByteArray odt = ReportOdt(report->document(), &error);
        QVERIFY2(!odt.isEmpty(), qPrintable(error));
        const QByteArray pdf = ReportPdf(report->document(), &error);
        QVERIFY2(!pdf.isEmpty(), qPrintable(error));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("r.pdf"));
        QVERIFY(WriteBytes(path, pdf));
        QString text;
        for (const PdfPage &page : ReadPdfText(path))
            for (const PdfLine &line : page.lines)
                text += line.text + QLatin1Char('\n');
        if (text.isEmpty())
            QSKIP("pdftotext is not installed");
        QVERIFY2(text.contains(QStringLiteral("设计者：赵六")), qPrintable(text));
        QVERIFY2(text.remove(QLatin1Char(' ')).contains(QStringLiteral("轴的直径ds=45mm")), qPrintable(text));
    }

    // The sketches are pictures the document holds, drawn once, not PNG data inside its text to
    // be decoded by every document that shows them; the copied rich text still embeds them.
    void sketchesArePictures()
    {
        FormF0 *five = typeDesign(NamedDesign(QStringLiteral("web_pulley")));
        ReportWindow *report = openReport(five);
        QVERIFY(report);
        const QTextDocument *const documents[] = {report->Text->document(), &report->document()};
        for (const QTextDocument *document : documents) {
            const auto pictures = Pictures(*document);
            QCOMPARE(pictures.size(), 3);
            for (const auto &[name, picture] : pictures) {
                QVERIFY2(!name.startsWith(QLatin1String("data:")), qPrintable(name.left(40)));
                QCOMPARE(picture.userType(), QMetaType::QPixmap);
                const QSize size = picture.value<QPixmap>().size();
                QVERIFY2(size == QSize(1440, 608) || size == QSize(1440, 500), qPrintable(name));
            }
        }
        // Typing leaves the pictures as they were: the same ones, not drawn again.
        const auto before = Pictures(report->document());
        EnterText(report->txtDs1, QStringLiteral("30"));
        const auto after = Pictures(report->document());
        QCOMPARE(after.size(), before.size());
        for (qsizetype i = 0; i < before.size(); ++i) {
            QCOMPARE(after[i].first, before[i].first);
            QCOMPARE(after[i].second.value<QPixmap>().cacheKey(), before[i].second.value<QPixmap>().cacheKey());
        }
        // The rich text of a copy carries each as PNG data that shows the same picture.
        const QString html = ReportHtml(report->report());
        static const QString data = QStringLiteral("<img src=\"data:image/png;base64,");
        qsizetype at = 0;
        for (const auto &[name, picture] : after) {
            at = html.indexOf(data, at);
            QVERIFY(at >= 0);
            at += data.size();
            const QByteArray png = QByteArray::fromBase64(html.mid(at, html.indexOf(QLatin1Char('"'), at) - at).toLatin1());
            QCOMPARE(QImage::fromData(png, "PNG").convertToFormat(QImage::Format_RGB32),
                     picture.value<QPixmap>().toImage().convertToFormat(QImage::Format_RGB32));
        }
    }
};

QTEST_MAIN(TestReportPace)
#include "tst_report_pace.moc"
