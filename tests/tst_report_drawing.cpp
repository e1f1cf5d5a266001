#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "output/report_output.h"
#include "output/report_window.h"
#include "testkit_drive.h"
#include "testkit_dxf.h"
#include "testkit_output.h"
#include "testkit_record.h"

// The report window's 带轮零件图… button: the choice of pulley, the save dialog as the other exports
// have it, the file in the format chosen with the shaft diameter and title block typed, and a
// design that gives no drawing told before any dialog opens.
namespace {

const QDate kDate(2027, 1, 3);

bool WaitDone(const ModalAnswerer &answers)
{
    return QTest::qWaitFor([&] { return answers.done() && !QApplication::activeModalWidget(); }, 20000);
}

// Clicks the menu's entry for the pulley as a person does, once the menu is up.
void ChoosePulleyOnPopup(int pulley, QString *entry)
{
    OnNextPopup([pulley, entry](QMenu *menu) {
        QAction *action = menu->actions().value(pulley - 1);
        if (!action) {
            menu->close();
            return;
        }
        *entry = action->text();
        const QPoint at = menu->actionGeometry(action).center();
        QTest::mouseMove(menu, at);
        QTest::mousePress(menu, Qt::LeftButton, {}, at);
        QTest::qWait(50);
        QTest::mouseRelease(menu, Qt::LeftButton, {}, at);
    });
}

}  // namespace

class TestReportDrawing : public WindowTest
{
    Q_OBJECT

    QTemporaryDir m_settings;
    std::unique_ptr<ReportOutput> m_output;

    ReportWindow *openWindow(const QString &design)
    {
        const std::optional<RecordFixture> fixture = ReadRecordFixture(RecordFixturePath(design));
        if (!fixture)
            return nullptr;
        auto *window = new ReportWindow(*m_output);
        window->setDesign(fixture->record, fixture->list, kDate);
        ShowAndActivate(window);
        return window;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_settings.isValid());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_settings.path()));
    }
    // One output object lives for a whole run; each case starts a run of its own.
    void init() { m_output = std::make_unique<ReportOutput>(); }
    void cleanup() { m_output.reset(); }

    // The pulley chosen, the name proposed and the formats offered; the file written in the format
    // of the name typed, with the typed shaft diameter's hub and the designer in the title block.
    void exportThroughDialog_data()
    {
        QTest::addColumn<QString>("design");
        QTest::addColumn<int>("pulley");
        QTest::addColumn<QString>("ds");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("proposed");
        QTest::addColumn<QString>("hub");  // the DXF text and value of d1, as CAD measures it
        QTest::newRow("大带轮 DXF") << "web_pulley" << 2 << "35"
                                    << "大带轮.dxf"
                                    << "带轮2（大带轮）零件图…"
                                    << "大带轮零件图.dxf"
                                    << "%%c<>=70";
        QTest::newRow("小带轮 PDF") << "web_pulley" << 1 << "25"
                                    << "小带轮.pdf"
                                    << "带轮1（小带轮）零件图…"
                                    << "小带轮零件图.dxf"
                                    << "";
        QTest::newRow("轮辐式 SVG") << "spoked_pulley" << 2 << ""
                                    << "轮辐.svg"
                                    << "带轮2（大带轮）零件图…"
                                    << "大带轮零件图.dxf"
                                    << "";
    }
    void exportThroughDialog()
    {
        QFETCH(QString, design);
        QFETCH(int, pulley);
        QFETCH(QString, ds);
        QFETCH(QString, file);
        QFETCH(QString, entry);
        QFETCH(QString, proposed);
        QFETCH(QString, hub);
        ReportWindow *window = openWindow(design);
        QVERIFY(window);
        QCOMPARE(window->cmdDrawing->text(), QStringLiteral("带轮零件图…"));
        TypeText(window->txtDesigner, QStringLiteral("李明"));
        TypeText(pulley == 1 ? window->txtDs1 : window->txtDs2, ds);

        QTemporaryDir dir;
        const QString path = dir.filePath(file);
        QString chosen;
        ChoosePulleyOnPopup(pulley, &chosen);
        SaveDialogView view;
        ModalAnswerer answers;
        answers.then(AnswerSaveDialog(&view, path));
        Click(window->cmdDrawing);
        QVERIFY(WaitDone(answers));
        QCOMPARE(chosen, entry);
        QCOMPARE(view.typedName, proposed);
        QCOMPARE(view.nameFilters, (QStringList{"DXF Files(*.dxf)", "PDF Files(*.pdf)", "SVG Files(*.svg)"}));
        QCOMPARE(view.selectedNameFilter, QStringLiteral("DXF Files(*.dxf)"));
        QCOMPARE(view.defaultSuffix, QStringLiteral("dxf"));
        QVERIFY(answers.seen().size() == 1);
        const QByteArray bytes = [&] {
            QFile f(path);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        if (file.endsWith(QLatin1String(".pdf")))
            QVERIFY(bytes.startsWith("%PDF-"));
        else if (file.endsWith(QLatin1String(".svg")))
            QVERIFY(bytes.contains("<svg") && QString::fromUtf8(bytes).contains(QStringLiteral("李明")));
        else
            QVERIFY(bytes.contains("AC1015"));
        if (!hub.isEmpty() && HaveDxfReader()) {
            const std::optional<QJsonObject> read = ReadDxf(path);
            QVERIFY(read);
            QVERIFY(read->value("errors").toArray().isEmpty());
            QVERIFY(read->value("texts").toVariant().toStringList().contains(QStringLiteral("李明")));
            bool found = false;
            for (const QJsonValue &v : read->value("dimensions").toArray())
                found = found
                        || (v.toObject().value("text").toString() == hub.section(QLatin1Char('='), 0, 0)
                            && std::abs(v.toObject().value("value").toDouble() - hub.section(QLatin1Char('='), 1).toDouble())
                                   < 1e-6);
            QVERIFY2(found, qPrintable(hub));
        }
        window->close();
    }

    // Each pulley's dialog proposes the file chosen last for that pulley, in its format; the other
    // pulley keeps its own proposal.
    void remembersPerPulley()
    {
        ReportWindow *window = openWindow(QStringLiteral("web_pulley"));
        QVERIFY(window);
        QTemporaryDir dir;
        const QString first = dir.filePath(QStringLiteral("大轮.pdf"));
        const auto exportOnce = [&](int pulley, const QString &path, SaveDialogView *view) {
            QString chosen;
            ChoosePulleyOnPopup(pulley, &chosen);
            ModalAnswerer answers;
            answers.then(AnswerSaveDialog(view, path, path.isEmpty() ? DialogAnswer::Cancel : DialogAnswer::Accept));
            Click(window->cmdDrawing);
            return WaitDone(answers);
        };
        SaveDialogView one, two, three;
        QVERIFY(exportOnce(2, first, &one));
        QVERIFY(QFileInfo::exists(first));
        QVERIFY(exportOnce(2, QString(), &two));
        QCOMPARE(QFileInfo(two.proposedPath).fileName(), QStringLiteral("大轮.pdf"));
        QCOMPARE(two.selectedNameFilter, QStringLiteral("PDF Files(*.pdf)"));
        QVERIFY(exportOnce(1, QString(), &three));
        QCOMPARE(three.typedName, QStringLiteral("小带轮零件图.dxf"));
        QCOMPARE(three.selectedNameFilter, QStringLiteral("DXF Files(*.dxf)"));
        window->close();
    }

    // A shaft too thick for the small pulley, or outside the keyway table: the reason is told with the
    // exclamation icon, no save dialog opens and nothing is written.
    void refusedShaft_data()
    {
        QTest::addColumn<int>("pulley");
        QTest::addColumn<QString>("ds");
        QTest::addColumn<QString>("reason");
        QTest::newRow("轴孔伸入轮缘") << 1 << "80"
                                      << "轴孔与键槽伸入轮缘";
        QTest::newRow("键槽表外") << 1 << "5"
                                  << "平键键槽表";
        QTest::newRow("轮毂占满腹板") << 2 << "130"
                                      << "轮毂外径d1 = 2ds = 260 mm不小于轮缘内径250.6 mm";
    }
    void refusedShaft()
    {
        QFETCH(int, pulley);
        QFETCH(QString, ds);
        QFETCH(QString, reason);
        ReportWindow *window = openWindow(QStringLiteral("web_pulley"));
        QVERIFY(window);
        TypeText(pulley == 1 ? window->txtDs1 : window->txtDs2, ds);
        QString chosen;
        ChoosePulleyOnPopup(pulley, &chosen);
        ModalAnswerer answers;
        answers.button(QMessageBox::Ok);
        Click(window->cmdDrawing);
        QVERIFY(WaitDone(answers));
        QCOMPARE(answers.seen().size(), 1);
        QCOMPARE(answers.seen().first().icon, QMessageBox::Warning);
        QVERIFY2(answers.lastText().startsWith(QStringLiteral("带轮零件图未能生成：")), qPrintable(answers.lastText()));
        QVERIFY2(answers.lastText().contains(reason), qPrintable(answers.lastText()));
        window->close();
    }
};

QTEST_MAIN(TestReportDrawing)
#include "tst_report_drawing.moc"
