#pragma once
#include <QApplication>
#include <QDate>
#include <QFile>
#include <QObject>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "app/wizard.h"
#include "core/design_report.h"
#include "core/design_session.h"
#include "core/number_text.h"
#include "core/report_tables.h"
#include "output/report_window.h"
#include "steps/form_dai_xing.h"
#include "steps/form_f0.h"
#include "steps/form_vdai_main.h"
#include "steps/form_z.h"
#include "steps/forma.h"
#include "testkit.h"
#include "testkit_drive.h"

// True once every queued answer was given and no modal dialog is left open.
inline bool WaitDone(const ModalAnswerer &answers)
{
    return QTest::qWaitFor([&] { return answers.done() && !QApplication::activeModalWidget(); }, 10000);
}

// The base of the report's window tests (a stray dialog fails them): a design typed through the five windows into a wizard
// of the test's own, its report window opened from step 5, the title block in settings of this run.
class ReportTest : public WindowTest
{
    Q_OBJECT
protected:
    static inline const QDate kDate{2026, 3, 9};

    QTemporaryDir m_settings;
    std::unique_ptr<Wizard> wizard;

    // Types the design through the five windows and presses the structure button.
    FormF0 *typeDesign(const DesignData &d)
    {
        typeThroughStep3(d);
        return finishFromStep3(d);
    }

    // A fresh design typed up to the wrap angle of step 3; its Next not pressed yet.
    void typeThroughStep3(const DesignData &d)
    {
        wizard = std::make_unique<Wizard>();
        wizard->start();
        ShowAndActivate(wizard->step1());
        FillStep1(*wizard, d.s1);
        Click(wizard->step1()->cmdNext);
        ShowAndActivate(wizard->step2());
        FillStep2(*wizard, d.s2);
        Click(wizard->step2()->cmdNext);
        ShowAndActivate(wizard->step3());
        FillStep3(*wizard, d.s3);
    }

    // A design of the given type (1 to 7) typed through the windows from P, n1, n2, dd1, dd2, a0
    // and Ld, step 4 from the program's own table values at the design's point, as a designer
    // reads them.
    FormF0 *typeOfType(int type, const QStringList &entries)
    {
        DesignData d;
        d.s1.P = entries[0];
        d.s1.n1 = entries[1];
        d.s1.n2 = entries[2];
        d.s2.type = type;
        d.s2.dd1 = entries[3];
        d.s2.dd2 = entries[4];
        d.s3 = {entries[5], entries[6], true};
        typeThroughStep3(d);
        const DesignRecord &r = wizard->session().record();
        const auto table = [](const TableLookup &t) { return t.value ? Format3(*t.value) : QStringLiteral("1"); };
        d.s4 = {table(LookUpP1(r)), table(LookUpDeltaP1(r)), table(LookUpKalpha(r)), table(LookUpKL(r)), true};
        return finishFromStep3(d);
    }

    FormF0 *finishFromStep3(const DesignData &d)
    {
        Click(wizard->step3()->cmdNext);
        ShowAndActivate(wizard->step4());
        FillStep4(*wizard, d.s4);
        Click(wizard->step4()->cmdNext);
        FormF0 *five = wizard->step5();
        ShowAndActivate(five);
        FillStep5(*wizard);
        return five;
    }

    ReportWindow *openReport(FormF0 *five)
    {
        Click(five->cmdReport);
        ReportWindow *report = wizard->openReport();
        if (report && !QTest::qWaitForWindowExposed(report))
            qWarning("the report window was not shown");
        return report;
    }

    QString reportText() const
    {
        return ReportPlainText(ComposeReport(wizard->session().record(), wizard->session().listThrough(5), kDate));
    }

private slots:
    // The title block is remembered in settings of this run's own, never in the designer's nor in
    // those of another run of this test (the test mode's folder is shared by every run of a user).
    void initTestCase()
    {
        QVERIFY(m_settings.isValid());
#ifdef Q_OS_UNIX
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_settings.path()));
#else
        QStandardPaths::setTestModeEnabled(true);
#endif
    }
    void init()
    {
        QFile::remove(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QStringLiteral("/report.ini"));
    }
    void cleanup() { wizard.reset(); }
};
