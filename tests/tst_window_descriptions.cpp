#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <memory>

#include "app/program.h"
#include "app/wizard.h"
#include "interp/form_cha.h"
#include "shell/colours.h"
#include "steps/form_dai_xing.h"
#include "steps/form_f0.h"
#include "steps/form_vdai_main.h"
#include "steps/form_z.h"
#include "steps/forma.h"
#include "testkit_describe.h"
#include "testkit_drive.h"

// Every window and dialog written as text and compared with tests/data/windows/<name>.txt, so a
// changed caption, font, position, start state or tab order fails here. After a deliberate change
// rewrite the files with
//   VBELT_UPDATE_GOLDEN=1 ctest --test-dir build -R tst_window_descriptions
// and review the diff of tests/data/windows before committing it.
class TestWindowDescriptions : public WindowTest
{
    Q_OBJECT
private:
    std::unique_ptr<Wizard> wizard;

    static QString GoldenPath(const QString &name)
    {
        return QStringLiteral(VBELT_TEST_DATA "/windows/") + name + QStringLiteral(".txt");
    }

    // With VBELT_WINDOW_PNG_DIR set, each described window is also saved there as <name>.png,
    // to look at beside its golden file.
    static void Grab(QWidget *window, const QString &name)
    {
        const QString dir = qEnvironmentVariable("VBELT_WINDOW_PNG_DIR");
        if (!dir.isEmpty())
            window->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
    }

    // Each step window as the designer first meets it: the earlier steps completed through their
    // own widgets, then their Next.
    StepWindow *reachStep(int k)
    {
        wizard->start();
        return DriveToStep(*wizard, k);
    }

    // The dd2 entry dialog of step 2, described while it is open, then answered with its proposal.
    QString describeEntryDialog()
    {
        reachStep(2);
        FormDaiXing *w = wizard->step2();
        SelectEntry(w->ComboDaiXing, 3);
        EnterText(w->TextDd1, QStringLiteral("100"));
        QString description;
        ModalAnswerer answerer;
        answerer.then([&description](QWidget *dialog) {
            DescribeOptions options;
            options.unnamedControls = true;
            description = DescribeWindow(dialog, options);
            Grab(dialog, QStringLiteral("dd2EntryDialog"));
            if (auto *edit = dialog->findChild<QLineEdit *>())
                QTest::keyClick(edit, Qt::Key_Return);
            else
                dialog->close();
        });
        Click(w->cmdDd2);
        return description;
    }

    QString describe(const QString &name)
    {
        static const QStringList steps = {QStringLiteral("FormVdaiMain"), QStringLiteral("FormDaiXing"),
                                          QStringLiteral("Forma"), QStringLiteral("FormZ"), QStringLiteral("FormF0")};
        QWidget *window = nullptr;
        if (const int k = int(steps.indexOf(name)); k >= 0) {
            window = reachStep(k + 1);
        } else if (name.startsWith(QLatin1String("FormCha"))) {
            wizard->start();
            window = wizard->showDialog(name.right(1).toInt());
        } else {
            return describeEntryDialog();
        }
        Grab(window, name);
        return DescribeWindow(window);
    }

    struct Mutation
    {
        const char *name;
        std::function<void(FormVdaiMain *)> apply;
        QString removed;  // a fragment of the line that must disappear ("" when none must)
        QString added;    // a fragment of the line that must appear
        int changedLines;
    };

    static const std::vector<Mutation> &Mutations()
    {
        static const std::vector<Mutation> table = {
            {"caption", [](FormVdaiMain *w) { w->Label2->setText(QStringLiteral("V带传递功率P(W)")); },
             QStringLiteral("\"V带传递功率P(kW)\""), QStringLiteral("\"V带传递功率P(W)\""), 2},
            {"group-box title", [](FormVdaiMain *w) { w->Frame1->setTitle(QStringLiteral("工作机载荷性质")); },
             QStringLiteral("\"请选择工作机载荷性质\""), QStringLiteral("\"工作机载荷性质\""), 2},
            {"font size", [](FormVdaiMain *w) { w->cmdPc->setFont(SmallBoldFont()); }, QStringLiteral("font=10.5pt bold"),
             QStringLiteral("font=9pt bold"), 2},
            {"font weight", [](FormVdaiMain *w) { w->Label7->setFont(BoldFont()); }, QStringLiteral("font=10.5pt regular"),
             QStringLiteral("font=10.5pt bold"), 2},
            {"position by one pixel", [](FormVdaiMain *w) { w->Frame2->move(w->Frame2->pos() + QPoint(1, 0)); },
             QStringLiteral("tw=465,300"), QStringLiteral("tw=480,300"), 2},
            {"enabled", [](FormVdaiMain *w) { w->cmdNext->setEnabled(true); }, QStringLiteral("bold  disabled"),
             QStringLiteral("bold  enabled"), 2},
            {"hidden", [](FormVdaiMain *w) { w->Label2->hide(); }, QStringLiteral("visible"), QStringLiteral("hidden"), 2},
            {"max length", [](FormVdaiMain *w) { w->TextP->setMaxLength(7); }, QStringLiteral("maxLength=6"),
             QStringLiteral("maxLength=7"), 2},
            {"state colour", [](FormVdaiMain *w) { SetBoxColour(w->TextKA, BoxColour::Window); },
             QStringLiteral("colour=buttonface"), QStringLiteral("colour=window"), 2},
            {"tool tip", [](FormVdaiMain *w) { w->Textε->setToolTip(QString()); },
             QStringLiteral("toolTip=\"可输入工作时间范围\""), QStringLiteral("toolTip=\"\""), 2},
            {"tab order", [](FormVdaiMain *w) { QWidget::setTabOrder(w->cmdNext, w->TextKA); }, QStringLiteral("tab order:"),
             QStringLiteral("tab order:"), 2},
            {"title", [](FormVdaiMain *w) { w->setWindowTitle(QStringLiteral("V带传动设计")); }, QStringLiteral("title="),
             QStringLiteral("title=\"V带传动设计\""), 2},
            // An added control is one added line, not a shift of every line below it.
            {"added control",
             [](FormVdaiMain *w) {
                 auto *extra = new QLabel(QStringLiteral("新标签"), w->Frame2);
                 extra->setObjectName(QStringLiteral("Label9"));
             },
             QString(), QStringLiteral("QLabel  Label9  \"新标签\""), 1},
        };
        return table;
    }

private slots:
    // The style, font and translation the program sets up, so the Qt dialog is described as the
    // designer sees it.
    void initTestCase() { PrepareApplication(*qApp); }
    void init() { wizard = std::make_unique<Wizard>(); }
    void cleanup() { wizard.reset(); }

    void matchesGolden_data()
    {
        QTest::addColumn<QString>("name");
        for (const char *name : {"FormVdaiMain", "FormDaiXing", "Forma", "FormZ", "FormF0", "FormCha1", "FormCha2",
                                 "FormCha3", "dd2EntryDialog"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    void matchesGolden()
    {
        QFETCH(QString, name);
        StrayModalGuard guard;
        const QString description = describe(name);
        QVERIFY(guard.closed().isEmpty());
        QVERIFY(!description.isEmpty());
        const QString failure = CheckGolden(GoldenPath(name), description);
        if (!failure.isEmpty())
            QFAIL(qPrintable(failure));
    }

    // Each kind of change to a window shows in the diff as the changed line, old and new.
    void changeShowsInDiff_data()
    {
        QTest::addColumn<int>("mutation");
        for (std::size_t i = 0; i < Mutations().size(); ++i)
            QTest::newRow(Mutations()[i].name) << int(i);
    }

    void changeShowsInDiff()
    {
        QFETCH(int, mutation);
        const Mutation &m = Mutations()[mutation];
        wizard->start();
        FormVdaiMain *w = wizard->step1();
        const QString before = DescribeWindow(w);
        m.apply(w);
        const QString diff = LineDiff(before, DescribeWindow(w));
        QVERIFY2(!diff.isEmpty(), m.name);
        QStringList removed, added;
        for (const QString &line : diff.split(QLatin1Char('\n'))) {
            if (line.startsWith(QLatin1Char('-')))
                removed << line;
            else if (line.startsWith(QLatin1Char('+')))
                added << line;
        }
        QCOMPARE(int(removed.size() + added.size()), m.changedLines);
        if (!m.removed.isEmpty())
            QVERIFY2(removed.join(QLatin1Char('\n')).contains(m.removed), qPrintable(diff));
        QVERIFY2(added.join(QLatin1Char('\n')).contains(m.added), qPrintable(diff));
    }

    // The comparison with the stored file itself fails on a changed caption and names it.
    void goldenComparisonFailsOnChangedCaption()
    {
        if (UpdatingGolden())
            QSKIP("rewriting the golden files");
        wizard->start();
        FormVdaiMain *w = wizard->step1();
        const QString path = GoldenPath(QStringLiteral("FormVdaiMain"));
        QVERIFY(CheckGolden(path, DescribeWindow(w)).isEmpty());
        SetCaption(w->Label3, QStringLiteral("原动机转速n(r/min)"));
        const QString failure = CheckGolden(path, DescribeWindow(w));
        QVERIFY(failure.contains(QStringLiteral("FormVdaiMain.txt")));
        QVERIFY2(failure.contains(QStringLiteral("- ")) && failure.contains(QStringLiteral("\"原动机转速n1(r/min)\"")),
                 qPrintable(failure));
        QVERIFY2(failure.contains(QStringLiteral("+ ")) && failure.contains(QStringLiteral("\"原动机转速n(r/min)\"")),
                 qPrintable(failure));
    }
};

QTEST_MAIN(TestWindowDescriptions)
#include "tst_window_descriptions.moc"
