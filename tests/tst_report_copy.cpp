#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStyleHints>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <memory>

#include "app/wizard.h"
#include "core/design_report.h"
#include "output/report_window.h"
#include "steps/form_f0.h"
#include "steps/form_vdai_main.h"
#include "testkit_drive.h"
#include "testkit_formula.h"

// What a copy from the report window puts on the clipboard as plain text, for an editor or a
// spreadsheet: typed designs, the report's text selected with Ctrl+A and copied with Ctrl+C, or
// the 复制 button; every formula still holds as written (its squares "²"), every row reads
// "description<TAB>result".
namespace {

using Kind = ReportLine::Kind;

// A line as the plain text writes it: spaces as one space.
QString Plain(const QString &markup)
{
    static const QRegularExpression spaces(QStringLiteral(" {2,}"));
    return PlainLine(markup).replace(QChar::Nbsp, QLatin1Char(' ')).replace(spaces, QStringLiteral(" ")).trimmed();
}

enum class Gesture { SelectAllAndCopy, CopyButton, DragSelectPart };

}  // namespace

Q_DECLARE_METATYPE(Gesture)

class TestReportCopy : public WindowTest
{
    Q_OBJECT
private:
    QTemporaryDir m_settings;
    std::unique_ptr<Wizard> wizard;

    ReportWindow *openReport(const QString &design)
    {
        wizard = std::make_unique<Wizard>();
        wizard->start();
        ShowAndActivate(wizard->step1());
        auto *five = static_cast<FormF0 *>(DriveToStep(*wizard, 5, NamedDesign(design)));
        FillStep5(*wizard);
        // A press at once on a window just shown in place of another is taken for one aimed at that one.
        QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50);
        PersonClick(five->cmdReport);
        ReportWindow *report = wizard->openReport();
        if (report)
            ShowAndActivate(report);
        return report;
    }

private slots:
    // The title block typed in the report window is kept in a settings folder of this run's own.
    void initTestCase()
    {
        QVERIFY(m_settings.isValid());
#ifdef Q_OS_UNIX
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_settings.path()));
#else
        QStandardPaths::setTestModeEnabled(true);
#endif
    }

    void cleanup() { wizard.reset(); }

    void plainText_data()
    {
        QTest::addColumn<QString>("design");
        QTest::addColumn<Gesture>("gesture");
        for (const QString &design :
             {QStringLiteral("web_pulley"), QStringLiteral("spoked_pulley"), QStringLiteral("guide_example")}) {
            QTest::newRow(qPrintable(design + QStringLiteral(": Ctrl+A, Ctrl+C"))) << design << Gesture::SelectAllAndCopy;
            QTest::newRow(qPrintable(design + QStringLiteral(": 复制"))) << design << Gesture::CopyButton;
        }
        QTest::newRow("web_pulley: dragged over the top, Ctrl+C") << "web_pulley" << Gesture::DragSelectPart;
    }
    // The plain text of a copy: every relation of every line holds as written, the squares read
    // "²", each value's row reads "description<TAB>result", its look-ups and notices below it.
    void plainText()
    {
        QFETCH(QString, design);
        QFETCH(Gesture, gesture);
        ReportWindow *report = openReport(design);
        QVERIFY(report);
        QClipboard *clipboard = QGuiApplication::clipboard();
        clipboard->setText(QStringLiteral("before"));
        if (gesture == Gesture::CopyButton) {
            PersonClick(report->cmdCopy);
        } else {
            QWidget *page = report->Text->viewport();
            if (gesture == Gesture::SelectAllAndCopy) {
                PersonClick(report->Text);
                QTRY_VERIFY(report->Text->hasFocus());
                QTest::keyClick(report->Text, Qt::Key_A, Qt::ControlModifier);
            } else {
                // The mouse dragged from the title down into the form's rows.
                PersonClickAt(page->mapToGlobal(QPoint(8, 8)),
                              page->mapToGlobal(QPoint(page->width() / 2, page->height() - 8)));
                QTRY_VERIFY(report->Text->hasFocus());
                QVERIFY(report->Text->textCursor().hasSelection());
            }
            QTest::keyClick(report->Text, Qt::Key_C, Qt::ControlModifier);
        }
        const QMimeData *data = clipboard->mimeData();
        QVERIFY(data);
        QVERIFY(data->hasHtml());
        const QString text = data->text();
        QVERIFY2(text != QStringLiteral("before"), "nothing was copied");
        const QStringList lines = text.split(QLatin1Char('\n'));

        int rows = 0;
        for (const QString &line : lines) {
            rows += line.contains(QLatin1Char('\t'));
            for (const QString &cell : line.split(QLatin1Char('\t')))
                QVERIFY2(FalseRelations(cell).isEmpty(),
                         qPrintable(cell + QStringLiteral("\n    ") + FalseRelations(cell).join(QStringLiteral("\n    "))));
        }
        QVERIFY2(rows >= 10, qPrintable(text));
        if (gesture == Gesture::DragSelectPart) {
            QVERIFY(lines.contains(QStringLiteral("传递功率 P = 8 kW\tP = 8 kW")));
            QVERIFY(!text.contains(QStringLiteral("附录")));
            return;
        }

        const DesignReport &shown = report->report();
        QVERIFY(lines.contains(shown.title));
        int squares = 0;
        for (const ReportSection &section : shown.sections) {
            QVERIFY2(lines.contains(section.heading), qPrintable(section.heading));
            for (qsizetype i = 0; i < section.lines.size(); ++i) {
                const ReportLine &line = section.lines[i];
                squares += line.text.count(QStringLiteral("^{2}"));
                if (line.kind == Kind::Result) {
                    const QString row = Plain(line.text.section(QStringLiteral("："), 0, 0)) + QLatin1Char('\t')
                                        + Plain(line.text.section(QStringLiteral("："), 1));
                    QVERIFY2(lines.contains(row), qPrintable(row));
                    continue;
                }
                if (line.kind == Kind::Sketch) {
                    QVERIFY2(lines.contains(Plain(line.text)), qPrintable(line.text));
                    continue;
                }
                if (line.kind == Kind::Table || line.kind == Kind::Notice)
                    continue;
                // The value's line with the first line of its result, then its look-ups and notices.
                const QStringList result = line.result.split(QLatin1Char('\n'));
                QString row = Plain(line.text);
                if (!Plain(result.first()).isEmpty())
                    row += QLatin1Char('\t') + Plain(result.first());
                const qsizetype at = lines.indexOf(row);
                QVERIFY2(at >= 0, qPrintable(row));
                QStringList below;
                for (qsizetype k = i + 1; k < section.lines.size(); ++k) {
                    const ReportLine &next = section.lines[k];
                    if (next.kind == Kind::Table)
                        below << QStringLiteral("  ") + Plain(next.text);
                    else if (next.kind == Kind::Notice)
                        below << QStringLiteral("  ！") + Plain(next.text);
                    else
                        break;
                }
                for (qsizetype k = 1; k < std::max(result.size(), below.size() + 1); ++k) {
                    QString expected = below.value(k - 1);
                    if (k < result.size())
                        expected += QLatin1Char('\t') + Plain(result[k]);
                    QCOMPARE(lines.value(at + k), expected);
                }
            }
        }
        QVERIFY(squares > 0);
        QCOMPARE(text.count(QStringLiteral("²")), squares);
        for (const QString &line : ReportListLines(shown))
            QVERIFY2(lines.contains(line), qPrintable(line));
    }

    // Ctrl+A and Ctrl+C copy the same plain text as the 复制 button.
    void selectionAndButtonAgree()
    {
        ReportWindow *report = openReport(QStringLiteral("step_defaults"));
        QVERIFY(report);
        PersonClick(report->cmdCopy);
        const QString button = QGuiApplication::clipboard()->text();
        PersonClick(report->Text);
        QTRY_VERIFY(report->Text->hasFocus());
        QTest::keyClick(report->Text, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(report->Text, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), button);
    }
};

QTEST_MAIN(TestReportCopy)
#include "tst_report_copy.moc"
