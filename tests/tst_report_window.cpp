#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QLineEdit>
#include <QMimeData>
#include <QPointer>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

#include "output/report_document.h"
#include "testkit_formula.h"
#include "testkit_report.h"

// The report window of designs typed into the real windows: its title block and shaft diameters,
// its two-column document, its print preview and copy, and the enabling of its button.

class TestReportWindow : public ReportTest
{
    Q_OBJECT
private slots:
    // The title block typed in the window heads the report and is there again in the next run's
    // window; the report of a design typed later shows it too.
    void titleBlockRemembered()
    {
        FormF0 *five = typeDesign(NamedDesign(QStringLiteral("guide_example")));
        ReportWindow *report = openReport(five);
        QVERIFY(report);
        QVERIFY(report->txtDesigner->text().isEmpty());
        EnterText(report->txtDesigner, QStringLiteral("张三"));
        EnterText(report->txtClass, QStringLiteral("机械1班"));
        EnterText(report->txtDate, QStringLiteral("2026年6月1日"));
        const QString expected = QStringLiteral("设计者：张三    班级：机械1班    日期：2026年6月1日");
        QCOMPARE(ReportPlainText(report->report()).section(QLatin1Char('\n'), 1, 1), expected);
        QCOMPARE(report->Text->toPlainText().section(QLatin1Char('\n'), 1, 1), expected);
        report->close();
        wizard.reset();

        five = typeDesign(NamedDesign(QStringLiteral("web_pulley")));
        report = openReport(five);
        QVERIFY(report);
        QCOMPARE(report->txtDesigner->text(), QStringLiteral("张三"));
        QCOMPARE(report->txtTeacher->text(), QString());
        QCOMPARE(ReportPlainText(report->report()).section(QLatin1Char('\n'), 1, 1), expected);
        QVERIFY(QFileInfo::exists(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)
                                  + QStringLiteral("/report.ini")));
        for (QLineEdit *box : {report->txtDesigner, report->txtClass, report->txtDate}) {
            EnterText(box, QString());
        }
        QCOMPARE(ReportPlainText(report->report()).section(QLatin1Char('\n'), 1, 1),
                 QStringLiteral("日期：") + report->report().date);
    }

    // A title-block box takes one line of the report: a paste with a tab or a line break is
    // refused whole, as the design file would refuse it; one without is taken.
    void titleBlockPasteOfSeveralLines_data()
    {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<bool>("taken");
        QTest::newRow("line break") << QStringLiteral("张三\r\n机械1班") << false;
        QTest::newRow("tab") << QStringLiteral("张三\t机械1班") << false;
        QTest::newRow("one line") << QStringLiteral("张三 机械1班") << true;
    }

    void titleBlockPasteOfSeveralLines()
    {
        QFETCH(QString, pasted);
        QFETCH(bool, taken);
        FormF0 *five = typeDesign(NamedDesign(QStringLiteral("guide_example")));
        ReportWindow *report = openReport(five);
        QVERIFY(report);
        EnterText(report->txtDesigner, QStringLiteral("李"));
        QGuiApplication::clipboard()->setText(pasted);
        QTest::keyClick(report->txtDesigner, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(report->txtDesigner->text(), taken ? QStringLiteral("李") + pasted : QStringLiteral("李"));
    }

    // A shaft diameter typed for a pulley turns its hub proportions into numbers; the other
    // pulley keeps the formulas; cleared, the formulas come back. Keys that no diameter has are
    // not taken.
    void shaftDiameters()
    {
        FormF0 *five = typeDesign(NamedDesign(QStringLiteral("guide_example")));
        ReportWindow *report = openReport(five);
        QVERIFY(report);
        const QString formulas = QStringLiteral("轮毂外径 d1 = (1.8～2)ds，轮毂长度 L = (1.5～2)ds，ds为轴的直径");
        QCOMPARE(ReportPlainText(report->report()).count(formulas), 2);
        EnterText(report->txtDs1, QStringLiteral("28.5x-"));
        QCOMPARE(report->txtDs1->text(), QStringLiteral("28.5"));
        const QString text = ReportPlainText(report->report());
        QVERIFY2(
            text.contains(QStringLiteral(
                "轴的直径 ds = 28.5 mm：轮毂外径 d1 = (1.8～2)ds = 51.3～57 mm，轮毂长度 L = (1.5～2)ds = 42.75～57 mm")),
            qPrintable(text));
        QCOMPARE(text.count(formulas), 1);
        QVERIFY(report->Text->toPlainText().contains(QStringLiteral("51.3～57 mm")));
        const QStringList broken = FalseRelations(report->report());
        QVERIFY2(broken.isEmpty(), qPrintable(broken.join(QLatin1Char('\n'))));
        EnterText(report->txtDs1, QString());
        QCOMPARE(ReportPlainText(report->report()).count(formulas), 2);
    }

    // 打印预览 shows the report's pages in the print preview dialog, which closes again.
    void printPreview()
    {
        FormF0 *five = typeDesign(NamedDesign(QStringLiteral("spoked_pulley")));
        ReportWindow *report = openReport(five);
        QVERIFY(report);
        int pages = 0;
        QString title;
        ModalAnswerer answers;
        answers.then([&](QWidget *w) {
            if (auto *preview = w->findChild<QPrintPreviewWidget *>())
                pages = preview->pageCount();
            title = w->windowTitle();
            w->close();
        });
        Click(report->cmdPreview);
        QVERIFY(WaitDone(answers));
        QVERIFY2(pages >= 2, qPrintable(QString::number(pages)));
        QCOMPARE(title, QStringLiteral("打印预览 - 普通V带传动设计计算说明书"));
    }

    // A notice shares the cell of the value it is about, so no page parts them; a formula's
    // spaces break only before a new term outside brackets.
    void rowsKeepTogether()
    {
        FormF0 *five = typeDesign(NamedDesign(QStringLiteral("step_defaults")));
        ReportWindow *report = openReport(five);
        QVERIFY(report);
        const QTextDocument &document = report->document();
        const QTextCursor notice = document.find(QStringLiteral("查表值约为1.313"));
        QVERIFY(!notice.isNull());
        QTextTable *form = notice.currentTable();
        QVERIFY(form);
        const QTextTableCell cell = form->cellAt(notice);
        QTextCursor inCell = cell.firstCursorPosition();
        inCell.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
        QVERIFY2(inCell.selectedText().startsWith(QStringLiteral("单根V带的基本额定功率")),
                 qPrintable(inCell.selectedText()));
        const QString html = ReportHtml(report->report());
        const QString nb(QChar::Nbsp);
        QVERIFY(html.contains(QStringLiteral("π") + nb + QStringLiteral("×") + nb + QStringLiteral("100") + nb
                              + QStringLiteral("×")));
        // Breakable before a term outside brackets, never inside them.
        QVERIFY(html.contains(QStringLiteral("500 +") + nb + QStringLiteral("π")));
        QVERIFY(html.contains(QStringLiteral("(100") + nb + QStringLiteral("+") + nb + QStringLiteral("280)")));
    }

    // The two-column form: each line's result in the right-hand column, as the textbooks print it;
    // the window's document has the form as a table of two columns.
    void twoColumnForm_data()
    {
        QTest::addColumn<QString>("linePrefix");
        QTest::addColumn<QString>("result");
        // clang-format off
        QTest::newRow("input") << "传递功率 P = " << "P = 5.5 kW";
        QTest::newRow("formula") << "P_{c} = K_{A} P = " << "P_{c} = 6.05 kW";
        QTest::newRow("chosen type") << "根据 P_{c} = " << "A型";
        QTest::newRow("two values in a text") << "A型小带轮的最小基准直径" << "d_{dmin} = 75 mm\nq = 0.1 kg/m";
        QTest::newRow("check") << "校核：d_{d1} = 112 mm ≥" << "合格";
        QTest::newRow("primed symbol") << "d_{d2}' = (1 − ε)" << "d_{d2}' = 323.77 mm";
        QTest::newRow("approximate") << "a ≈ a_{0} + " << "a ≈ 454 mm";
        QTest::newRow("count chosen") << "z ≥ P_{c}" << "z = 4 根";
        QTest::newRow("range rule, no result") << "0.7(d_{d1} + d_{d2})" << "";
        QTest::newRow("structure") << "d_{d2} = 315 mm > 300 mm：" << "轮辐式结构";
        QTest::newRow("groove angle") << "d_{d1} = 112 mm ≤ 118 mm" << "φ_{1} = 34°";
        QTest::newRow("table look-up") << "查包角修正系数" << "";
        // clang-format on
    }
    void twoColumnForm()
    {
        QFETCH(QString, linePrefix);
        QFETCH(QString, result);
        FormF0 *five = typeDesign(NamedDesign(QStringLiteral("guide_example")));
        ReportWindow *report = openReport(five);
        QVERIFY(report);
        const ReportLine *found = nullptr;
        for (const ReportSection &section : report->report().sections)
            for (const ReportLine &line : section.lines)
                if (!found && line.text.startsWith(linePrefix))
                    found = &line;
        QVERIFY(found);
        QCOMPARE(found->result, result);
        QTextCursor cursor(const_cast<QTextDocument *>(&report->document()));
        cursor.movePosition(QTextCursor::NextBlock, QTextCursor::MoveAnchor, 3);
        QTextTable *form = cursor.currentTable();
        QVERIFY(form);
        QCOMPARE(form->columns(), 2);
        QCOMPARE(form->cellAt(0, 0).firstCursorPosition().block().text(), QStringLiteral("设计计算及说明"));
        QVERIFY(form->rows() > 60);
    }

    // The button follows 保存参数: off until the structure button, off again when Next of step 4
    // carries a change (which closes an open report), on once the structure button has been
    // pressed again.
    void buttonFollowsSave()
    {
        FormF0 *five = typeDesign(NamedDesign(QStringLiteral("step_defaults")));
        const auto same = [five] { return five->cmdReport->isEnabled() == five->cmdSave->isEnabled(); };
        QVERIFY(five->cmdReport->isEnabled());
        QCOMPARE(five->cmdReport->font(), five->cmdPrint->font());
        QPointer<ReportWindow> report = openReport(five);
        QVERIFY(report);
        ShowAndActivate(five);
        Click(five->cmdBack);
        // Going back to change the design takes the finished design's report with it.
        QTRY_VERIFY(!report);
        FormZ *four = wizard->step4();
        ShowAndActivate(four);
        EnterText(four->TextKL, QStringLiteral("0.96"));
        ModalAnswerer answer;
        answer.button(QMessageBox::Yes);
        Click(four->cmdZ);
        QVERIFY(WaitDone(answer));
        Click(four->cmdNext);
        ShowAndActivate(five);
        QVERIFY(!five->cmdReport->isEnabled());
        QVERIFY(same());
        Click(five->cmdF0);
        Click(five->cmdFQ);
        QVERIFY(!five->cmdReport->isEnabled());
        Click(five->cmdJG);
        QVERIFY(five->cmdReport->isEnabled());
        QVERIFY(same());
        QVERIFY(openReport(five)->report().list.contains(QStringLiteral("·带长修正系数KL=0.96")));
    }

    // One report window at a time, brought to the front; closed from its title bar or by End.
    void oneWindowClosedByEnd()
    {
        FormF0 *five = typeDesign(NamedDesign(QStringLiteral("guide_example")));
        QPointer<ReportWindow> first = openReport(five);
        QVERIFY(first);
        QVERIFY(!first->isModal());
        ShowAndActivate(five);
        QCOMPARE(openReport(five), first.data());
        QVERIFY(QTest::qWaitForWindowActive(first));
        QVERIFY(first->close());
        QTRY_VERIFY(!first);
        QVERIFY(!wizard->openReport());

        QPointer<ReportWindow> second = openReport(five);
        QVERIFY(second);
        ShowAndActivate(five);
        Click(five->cmdEnd);
        QTRY_VERIFY(!second);
    }

    void copy()
    {
        FormF0 *five = typeDesign(NamedDesign(QStringLiteral("guide_example")));
        ReportWindow *report = openReport(five);
        Click(report->cmdCopy);
        const QMimeData *data = QApplication::clipboard()->mimeData();
        QVERIFY(data);
        // Every line of the report, its squares "²"; a result's name and value stand in two cells,
        // so a line is looked for in its parts between "：". The rows' layout is tst_report_copy's.
        static const QRegularExpression space(QStringLiteral("[\\s\\x{00A0}]+"));
        const QString copied = QString(data->text()).remove(space);
        for (const QString &line : ReportPlainText(report->report()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            for (const QString &part : QString(line).remove(space).split(QStringLiteral("："), Qt::SkipEmptyParts))
                QVERIFY2(copied.contains(part), qPrintable(line));
        QVERIFY(data->hasHtml());
        QVERIFY(data->html().contains(QStringLiteral("P<sub>c</sub>")));
    }
};

QTEST_MAIN(TestReportWindow)
#include "tst_report_window.moc"
