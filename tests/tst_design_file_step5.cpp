// A step 5 saved between its buttons reopens as it was saved: the results shown, the next button
// usable, the ones after it waiting.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include "app/design_files.h"
#include "app/design_replay.h"
#include "app/wizard.h"
#include "core/design_file_format.h"
#include "output/output_file.h"
#include "shell/list_box.h"
#include "steps/form_f0.h"
#include "steps/form_vdai_main.h"
#include "testkit.h"
#include "testkit_describe.h"
#include "testkit_drive.h"

namespace {

// What a designer sees of step 5 (the focus left aside), and which window is on show.
QString Step5Shown(Wizard &wizard)
{
    StepWindow *w = wizard.loadedStep(5);
    if (wizard.currentStep() != 5 || !w)
        return QStringLiteral("on show: %1\n").arg(wizard.currentStep());
    QStringList lines = DescribeWindow(w).split(QLatin1Char('\n'));
    lines.removeIf([](const QString &line) { return line.startsWith(QLatin1String("focus=")); });
    return lines.join(QLatin1Char('\n')) + QStringLiteral("list: ") + w->listBox()->text() + QLatin1Char('\n');
}

}  // namespace

class TestDesignFileStep5 : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
#ifdef Q_OS_UNIX
        // The recovery file goes to the test's own folder, never the user's.
        qputenv("XDG_DATA_HOME", QFile::encodeName(dir.filePath(QStringLiteral("data"))));
#else
        QStandardPaths::setTestModeEnabled(true);
#endif
    }

    void resultsShownReopenShown_data();
    void resultsShownReopenShown();
};

void TestDesignFileStep5::resultsShownReopenShown_data()
{
    QTest::addColumn<int>("pressed");  // of 张紧力F0, 轴载荷FQ
    QTest::addColumn<QString>("F0");
    QTest::addColumn<QString>("FQ");
    QTest::newRow("nothing pressed") << 0 << QString() << QString();
    QTest::newRow("张紧力F0") << 1 << QStringLiteral("N") << QString();
    QTest::newRow("张紧力F0 and 轴载荷FQ") << 2 << QStringLiteral("N") << QStringLiteral("N");
}

void TestDesignFileStep5::resultsShownReopenShown()
{
    QFETCH(int, pressed);
    QFETCH(QString, F0);
    QFETCH(QString, FQ);
    StrayModalGuard guard;
    Wizard wizard;
    wizard.start();
    auto *five = static_cast<FormF0 *>(DriveToStep(wizard, 5));
    QVERIFY(five);
    QPushButton *buttons[] = {five->cmdF0, five->cmdFQ};
    for (int i = 0; i < pressed; ++i)
        Click(buttons[i]);
    QVERIFY(five->TextF0->text().endsWith(F0));
    QCOMPARE(five->TextF0->text().isEmpty(), F0.isEmpty());
    QCOMPARE(five->TextFQ->text().isEmpty(), FQ.isEmpty());
    const QString path = dir.filePath(QStringLiteral("step5-%1.vbelt").arg(pressed));
    QVERIFY(WriteOutputFile(path, WriteDesignFile(CaptureDesign(wizard)), nullptr));
    const QString saved = Step5Shown(wizard);

    Wizard fresh;
    fresh.start();
    ShowAndActivate(fresh.step1());
    {
        ModalAnswerer answers;
        answers.button(QMessageBox::Ok);
        fresh.designFiles().open(path, fresh.step1());
        QVERIFY2(!answers.done(), qPrintable(answers.lastText()));
    }
    const QString diff = LineDiff(saved, Step5Shown(fresh));
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
    auto *reopened = static_cast<FormF0 *>(fresh.loadedStep(5));
    QCOMPARE(reopened->cmdFQ->isEnabled(), pressed >= 1);
    QCOMPARE(reopened->cmdJG->isEnabled(), pressed >= 2);
    QVERIFY(!reopened->cmdSave->isEnabled());
    QVERIFY2(guard.closed().isEmpty(), qPrintable(guard.closed().join(QLatin1Char('\n'))));
}

QTEST_MAIN(TestDesignFileStep5)
#include "tst_design_file_step5.moc"
