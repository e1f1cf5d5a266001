#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStyleHints>
#include <QTest>

#include "app/wizard.h"
#include "core/parameter_list.h"
#include "shell/list_box.h"
#include "steps/form_dai_xing.h"
#include "steps/form_f0.h"
#include "steps/form_vdai_main.h"
#include "steps/form_z.h"
#include "steps/forma.h"
#include "testkit_drive.h"

// Next, Back and End between the step windows, with the change flags and the carried lists.
class TestNavigation : public WindowTest
{
    Q_OBJECT
private:
    std::unique_ptr<Wizard> wizard;

    // Steps 1 to 4 completed and Next pressed in steps 1 to 3, so step 4 is showing.
    void passToStep4(const Step1Data &s1 = {})
    {
        DriveToStep(*wizard, 4, {s1, TypeA(), {}, {}});
        FillStep4(*wizard, Step4Data{});
    }

    int visibleSteps() const
    {
        int n = 0;
        for (int k = 1; k <= 5; ++k)
            if (StepWindow *s = wizard->loadedStep(k); s && s->isVisible())
                ++n;
        return n;
    }

    struct Snapshot
    {
        QString list;
        QList<bool> enabled;
        bool operator==(const Snapshot &) const = default;
    };
    static Snapshot Take(StepWindow *w)
    {
        Snapshot s{w->listBox()->text(), {}};
        for (QPushButton *b : w->findChildren<QPushButton *>())
            s.enabled.append(b->isEnabled());
        return s;
    }

    // Every step completed, End of step 5 enabled, then Back pressed down to step `k`: each window
    // that Next or Back shows next is as it was left, its buttons enabled.
    void finishAndWalkBackTo(int k)
    {
        passToStep4();
        Click(wizard->step4()->cmdNext);
        FormF0 *five = wizard->step5();
        ShowAndActivate(five);
        FillStep5(*wizard);
        for (int j = 5; j > k; --j)
            Click(wizard->step(j)->backButton());
        ShowAndActivate(wizard->step(k));
        waitOutDoubleClick();  // the designer has been on step k for a while
    }

    static void waitOutDoubleClick() { QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50); }

private slots:
    void init() { wizard = std::make_unique<Wizard>(); }
    void cleanup() { wizard.reset(); }

    void windowsAreCreatedOnFirstTouch()
    {
        wizard->start();
        QVERIFY(wizard->loadedStep(1));
        for (int k = 2; k <= 5; ++k)
            QVERIFY(!wizard->loadedStep(k));
        QCOMPARE(visibleSteps(), 1);
    }

    void firstPassCarriesAndMarks()
    {
        passToStep4();
        QCOMPARE(visibleSteps(), 1);
        QVERIFY(wizard->step4()->isVisible());
        const DesignRecord &r = wizard->session().record();
        QVERIFY(r.step1Changed && r.step2Changed && r.step3Changed && r.step4Changed && r.step5Changed);
        QCOMPARE(wizard->step3()->listBox()->text(), wizard->step1()->listBox()->text() + r.step2Report + r.step3Report);
        QCOMPARE(wizard->step4()->listBox()->text(), wizard->step3()->listBox()->text() + r.step4Report);
        QVERIFY(wizard->step4()->nextButton()->isEnabled());
        auto *ratio = wizard->step4()->findChild<QLabel *>(QStringLiteral("Labeli"));
        QVERIFY(ratio);
        QCOMPARE(ratio->text(), QStringLiteral("系统提示：传动比i=3.63"));
    }

    void ratioHintWithZeroN2()
    {
        Step1Data s1;
        s1.n2 = "100";
        DriveToStep(*wizard, 3, {s1, TypeA(), {}, {}});
        FillStep3(*wizard, Step3Data{});
        wizard->session().setN2(0);  // as Next of step 1 reads an n2 of "00"
        Click(wizard->step3()->cmdNext);
        auto *ratio = wizard->step4()->findChild<QLabel *>(QStringLiteral("Labeli"));
        QCOMPARE(ratio->text(), QStringLiteral("系统提示：传动比i="));
    }

    void backAndNextWithoutEditsChangeNothing_data()
    {
        QTest::addColumn<int>("step");  // the step whose Back is pressed
        QTest::newRow("back from 2") << 2;
        QTest::newRow("back from 3") << 3;
        QTest::newRow("back from 4") << 4;
    }
    void backAndNextWithoutEditsChangeNothing()
    {
        QFETCH(int, step);
        passToStep4();
        // Walk back to `step` with Back, as a designer would.
        for (int k = 4; k > step; --k)
            Click(wizard->step(k)->backButton());
        const Snapshot before = Take(wizard->step(step));
        Click(wizard->step(step)->backButton());
        QCOMPARE(visibleSteps(), 1);
        QVERIFY(wizard->step(step - 1)->isVisible());
        static bool DesignRecord::*const flags[] = {&DesignRecord::step1Changed, &DesignRecord::step2Changed,
                                                    &DesignRecord::step3Changed};
        QVERIFY(!(wizard->session().record().*flags[step - 2]));
        Click(wizard->step(step - 1)->nextButton());
        QVERIFY(wizard->step(step)->isVisible());
        QCOMPARE(Take(wizard->step(step)), before);
    }

    void nextAfterBackStillRewritesTheRangeLabel()
    {
        passToStep4();
        Click(wizard->step4()->backButton());
        Click(wizard->step3()->backButton());
        wizard->step3()->Label1->setText(QStringLiteral("stale"));
        Click(wizard->step2()->cmdNext);
        QCOMPARE(wizard->step3()->Label1->text(), QStringLiteral("a0应在[266,760]选取(mm)"));
    }

    void editInStep1CarriesNewLinesAndOldSegment()
    {
        passToStep4();
        Click(wizard->step4()->backButton());
        Click(wizard->step3()->backButton());
        Click(wizard->step2()->cmdBack);
        FormVdaiMain *one = wizard->step1();
        QVERIFY(one->isVisible());
        const QString oldSegment = wizard->session().record().step2Report;
        const bool dd2WasEnabled = wizard->step2()->cmdDd2->isEnabled();
        EnterText(one->Textε, "0.02");
        Click(one->cmdPc);
        Click(one->cmdNext);
        FormDaiXing *two = wizard->step2();
        QVERIFY(two->isVisible());
        QVERIFY(one->Textbiao1->text().contains(QStringLiteral("·V带传动的滑动率ε=0.02\r\n")));
        QCOMPARE(two->Textbiao2->text(), one->Textbiao1->text() + oldSegment);
        QVERIFY(!two->cmdV->isEnabled());
        QVERIFY(!two->cmdNext->isEnabled());
        QCOMPARE(two->cmdDd2->isEnabled(), dd2WasEnabled);
        QVERIFY(wizard->session().record().step2Changed && wizard->session().record().step3Changed
                && wizard->session().record().step4Changed);
        // Completing step 2 again (dd2, then v) replaces its lines.
        ModalAnswerer dd2;
        AnswerEntryDialog(dd2, QString());
        Click(two->cmdDd2);
        QVERIFY(dd2.done());
        Click(two->cmdV);
        QCOMPARE(two->Textbiao2->text(), one->Textbiao1->text() + wizard->session().record().step2Report);
        QCOMPARE(two->Textbiao2->text().count(QStringLiteral("·V带型号：")), 1);
    }

    void changedStep2CarriesIntoStep3()
    {
        passToStep4();
        Click(wizard->step4()->backButton());
        Click(wizard->step3()->backButton());
        FormDaiXing *two = wizard->step2();
        Forma *three = wizard->step3();
        const QString oldStep3 = wizard->session().record().step3Report;
        const QString oldAngle = three->Textα1->text();
        EnterText(two->TextDd1, "112");
        ModalAnswerer dd2;
        AnswerEntryDialog(dd2, "315");
        Click(two->cmdDd2);
        Click(two->cmdV);
        Click(two->cmdNext);
        QCOMPARE(three->Textbiao3->text(), two->Textbiao2->text() + oldStep3);
        QVERIFY(!three->cmdNext->isEnabled());
        QVERIFY(three->cmdα1->isEnabled());         // left as it was
        QCOMPARE(three->Textα1->text(), oldAngle);  // so are the boxes
        QCOMPARE(three->Label1->text(), QStringLiteral("a0应在[298.9,854]选取(mm)"));
        QVERIFY(wizard->session().record().step5Changed);
    }

    // A load character chosen by the focus alone (Tab) after Back is a change of step 1 like a
    // click: the option shows as chosen and Next carries the new list into step 2.
    void loadCharacterByFocusAfterBack()
    {
        DriveToStep(*wizard, 2);
        FillStep2(*wizard, TypeA());
        Click(wizard->step2()->cmdBack);
        FormVdaiMain *one = wizard->step1();
        ShowAndActivate(one);
        QVERIFY(!wizard->session().record().step1Changed);
        one->Option1[3]->setFocus(Qt::TabFocusReason);
        QCOMPARE(wizard->session().record().loadType, QStringLiteral("载荷变化很大"));
        QVERIFY(wizard->session().record().step1Changed);
        QVERIFY(one->Option1[3]->isChecked());
        QVERIFY(!one->Option1[0]->isChecked());
        Click(one->cmdPc);
        Click(one->cmdNext);
        FormDaiXing *two = wizard->step2();
        QVERIFY(two->Textbiao2->text().startsWith(one->Textbiao1->text()));
        QVERIFY(two->Textbiao2->text().contains(QStringLiteral("·工作机载荷性质：载荷变化很大\r\n")));
        QVERIFY(!two->cmdNext->isEnabled());
    }

    // Leaving step 5 before the structure button has rebuilt its list keeps step 5 marked as
    // changed: the list offered to Save and Print never mixes old tension lines with a new z.
    void step5ListAfterImmediateBack()
    {
        passToStep4();
        Click(wizard->step4()->cmdNext);
        FormF0 *five = wizard->step5();
        ShowAndActivate(five);
        FillStep5(*wizard);
        const QString oldF0 = five->TextF0->text();
        Click(five->cmdBack);
        FormZ *four = wizard->step4();
        ShowAndActivate(four);
        EnterText(four->TextKL, "0.8");
        ModalAnswerer yes;
        yes.button(QMessageBox::Yes);
        Click(four->cmdZ);
        QVERIFY(yes.done());
        QCOMPARE(wizard->session().record().z, 6.0f);
        Click(four->cmdNext);
        ShowAndActivate(five);
        // The report exists only while Save offers the list.
        QVERIFY(!five->cmdSave->isEnabled());
        QVERIFY(!five->cmdReport->isEnabled());
        Click(five->cmdBack);  // at once, before the structure button
        ShowAndActivate(four);
        Click(four->cmdNext);
        ShowAndActivate(five);
        QVERIFY(!five->cmdSave->isEnabled());
        QVERIFY(!five->cmdReport->isEnabled());
        Click(five->cmdF0);
        Click(five->cmdFQ);
        QVERIFY(!five->cmdReport->isEnabled());
        Click(five->cmdJG);
        QVERIFY(five->TextF0->text() != oldF0);
        QCOMPARE(five->Textbiao5->text(), four->Textbiao4->text() + wizard->session().record().step5Report);
        QVERIFY(wizard->session().record().step5Report.contains(QStringLiteral("·V带的张紧力F0=") + five->TextF0->text()));
        QVERIFY(
            wizard->session().record().step5Report.contains(QStringLiteral("·作用在轴上的载荷FQ=") + five->TextFQ->text()));
        QVERIFY(five->Label1->isVisible());
        QVERIFY(five->cmdSave->isEnabled());
        QVERIFY(five->cmdReport->isEnabled());
    }

    // A double-click on Next or Back: its second press lands where a button of the window that
    // replaced the first stands, one that would act (End would end the program). It was aimed
    // at the window that is gone, and does nothing; the designer's next click there acts, and so
    // do keys at once.
    void doubleClickActsOnce_data()
    {
        QTest::addColumn<int>("step");            // whose button is double-clicked
        QTest::addColumn<QString>("button");      // cmdNext or cmdBack
        QTest::addColumn<QString>("underneath");  // the button of the window shown next, at that place
        QTest::addColumn<QString>("then");        // "click" after the interval, or "Space" or "Enter" at once
        // clang-format off
        QTest::newRow("Next 1 onto Next 2") << 1 << "cmdNext" << "cmdNext" << "click";
        QTest::newRow("Next 2 onto Next 3") << 2 << "cmdNext" << "cmdNext" << "click";
        QTest::newRow("Next 3 onto Next 4") << 3 << "cmdNext" << "cmdNext" << "click";
        QTest::newRow("Next 4 onto End 5") << 4 << "cmdNext" << "cmdEnd" << "click";
        QTest::newRow("Back 2 onto End 1") << 2 << "cmdBack" << "cmdEnd" << "click";
        QTest::newRow("Back 3 onto Back 2") << 3 << "cmdBack" << "cmdBack" << "click";
        QTest::newRow("Back 4 onto Back 3") << 4 << "cmdBack" << "cmdBack" << "click";
        QTest::newRow("Back 5 onto Back 4") << 5 << "cmdBack" << "cmdBack" << "click";
        QTest::newRow("Next 4 onto End 5, Space") << 4 << "cmdNext" << "cmdEnd" << "Space";
        QTest::newRow("Back 3 onto Back 2, Enter") << 3 << "cmdBack" << "cmdBack" << "Enter";
        // clang-format on
    }
    void doubleClickActsOnce()
    {
        QFETCH(int, step);
        QFETCH(QString, button);
        QFETCH(QString, underneath);
        QFETCH(QString, then);
        const bool next = button == QLatin1String("cmdNext");
        finishAndWalkBackTo(step);
        StepWindow *from = wizard->step(step);
        StepWindow *to = wizard->step(next ? step + 1 : step - 1);
        auto *first = from->findChild<QPushButton *>(button);
        auto *second = to->findChild<QPushButton *>(underneath);
        QVERIFY(first && second && second->isEnabled());
        const QRect both = first->geometry() & second->geometry();
        QVERIFY(!both.isEmpty());
        const QPoint at = from->mapToGlobal(both.center());
        QCOMPARE(to->mapToGlobal(both.center()), at);
        QSignalSpy finished(wizard.get(), &Wizard::finished);
        ModalAnswerer none;

        // End takes the windows with it.
        const bool ends = second == to->endButton();
        QWidget *focus = to->focusWidget();
        DoubleClickAt(at);
        QCOMPARE(finished.count(), 0);
        QVERIFY(to->isVisible());
        QCOMPARE(visibleSteps(), 1);
        QCOMPARE(to->focusWidget(), focus);  // the press took no focus either

        if (then == QLatin1String("click")) {
            waitOutDoubleClick();
            PersonClickAt(at, at);
        } else {
            QApplication::setActiveWindow(to);
            second->setFocus(Qt::TabFocusReason);
            QTest::keyClick(to->windowHandle(), then == QLatin1String("Space") ? Qt::Key_Space : Qt::Key_Return);
        }
        QCOMPARE(none.seen().size(), 0);
        if (ends) {
            QCOMPARE(finished.count(), 1);
            return;
        }
        QCOMPARE(visibleSteps(), 1);
        QVERIFY(wizard->step(next ? step + 2 : step - 2)->isVisible());
    }

    // A refusal in step 3 or 4 sends the designer back to step 2 in the same place: a press there
    // at once, aimed at the window that is gone, does nothing; one after a double-click's time acts.
    void jumpBackTakesNoPressAtOnce_data()
    {
        QTest::addColumn<int>("step");
        QTest::newRow("wrap angle refused") << 3;
        QTest::newRow("belt number refused") << 4;
    }
    void jumpBackTakesNoPressAtOnce()
    {
        QFETCH(int, step);
        if (step == 3) {
            DriveToStep(*wizard, 3, {{}, TypeA(QStringLiteral("1000")), {}, {}});
            FillStep3(*wizard, {QStringLiteral("573"), QStringLiteral("3227"), false});
        } else {
            DriveToStep(*wizard, 4);
            Step4Data s4;
            s4.countYes = false;
            FillStep4(*wizard, s4);
        }
        FormDaiXing *two = wizard->step2();
        QVERIFY(two->isVisible());
        QSignalSpy finished(wizard.get(), &Wizard::finished);
        PersonClick(two->cmdEnd);
        QCOMPARE(finished.count(), 0);
        QVERIFY(two->isVisible());
        waitOutDoubleClick();
        PersonClick(two->cmdEnd);
        QCOMPARE(finished.count(), 1);
    }

    void endClosesEverything_data()
    {
        QTest::addColumn<int>("step");
        QTest::newRow("from step 1") << 1;
        QTest::newRow("from step 2") << 2;
        QTest::newRow("from step 4") << 4;
    }
    void endClosesEverything()
    {
        QFETCH(int, step);
        QSignalSpy finished(wizard.get(), &Wizard::finished);
        if (step == 1) {
            wizard->start();
        } else {
            passToStep4();
            wizard->showDialog(1);
            for (int k = 4; k > step; --k)
                Click(wizard->step(k)->backButton());
        }
        QList<QPointer<QWidget>> windows;
        for (int k = 1; k <= 5; ++k)
            if (wizard->loadedStep(k))
                windows.append(wizard->loadedStep(k));
        if (wizard->openDialog(1))
            windows.append(reinterpret_cast<QWidget *>(wizard->openDialog(1)));
        ModalAnswerer none;
        Click(wizard->step(step)->endButton());
        QCOMPARE(finished.count(), 1);
        QCOMPARE(none.seen().size(), 0);  // no question asked
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (const auto &w : windows)
            QVERIFY(w.isNull());
        for (int k = 1; k <= 5; ++k)
            QVERIFY(!wizard->loadedStep(k));
        QVERIFY(!wizard->openDialog(1));
    }
};

QTEST_MAIN(TestNavigation)
#include "tst_navigation.moc"
