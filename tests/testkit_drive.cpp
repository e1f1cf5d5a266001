#include "testkit_drive.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "app/wizard.h"
#include "steps/form_dai_xing.h"
#include "steps/form_f0.h"
#include "steps/form_vdai_main.h"
#include "steps/form_z.h"
#include "steps/forma.h"

void ShowAndActivate(QWidget *window)
{
    window->show();
    window->raise();
    window->activateWindow();
    QApplication::setActiveWindow(window);
    // The offscreen platform may not report the activation; the caller's checks tell what matters.
    (void)QTest::qWaitForWindowActive(window, 1000);
}

void SelectEntry(QComboBox *list, int index)
{
    // Opens the drop-down list, moves to the entry and takes it with Enter, so only the
    // chosen entry is selected.
    list->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(list, Qt::Key_Down, Qt::AltModifier);
    QAbstractItemView *view = list->view();
    QTRY_VERIFY(view->isVisible());
    while (view->currentIndex().row() < index)
        QTest::keyClick(view, Qt::Key_Down);
    while (view->currentIndex().row() > index)
        QTest::keyClick(view, Qt::Key_Up);
    QTest::keyClick(view, Qt::Key_Return);
    QTRY_VERIFY(!view->isVisible());
}

void Click(QPushButton *button)
{
    // A user can only press a button that is shown and enabled; a test that tries anything else
    // has lost track of the windows' state.
    if (!button->isVisible() || !button->isEnabled())
        QTest::qFail(qPrintable(QStringLiteral("button %1 cannot be pressed").arg(button->objectName())), __FILE__,
                     __LINE__);
    QTest::mouseClick(button, Qt::LeftButton);
}

void FillStep1(Wizard &wizard, const Step1Data &d)
{
    FormVdaiMain *w = wizard.step1();
    EnterText(w->TextP, d.P);
    EnterText(w->Textn1, d.n1);
    EnterText(w->Textε, d.epsilon);
    EnterText(w->Textn2, d.n2);
    QTest::mouseClick(w->Option1[d.option], Qt::LeftButton);
    EnterText(w->TextKA, d.KA);
    Click(w->cmdPc);
}

QString FillStep2(Wizard &wizard, const Step2Data &d)
{
    FormDaiXing *w = wizard.step2();
    SelectEntry(w->ComboDaiXing, d.type);
    EnterText(w->TextDd1, d.dd1);
    QString prompt;
    ModalAnswerer answer;
    AnswerEntryDialog(answer, d.dd2, &prompt);
    Click(w->cmdDd2);
    answer.button(d.speedYes ? QMessageBox::Yes : QMessageBox::No);
    Click(w->cmdV);
    return prompt;
}

Step2Data TypeA(const QString &dd2)
{
    Step2Data s2;
    s2.dd2 = dd2;
    return s2;
}

void AnswerEntryDialog(ModalAnswerer &answerer, const QString &text, QString *prompt)
{
    answerer.then([text, prompt](QWidget *dialog) {
        auto *input = qobject_cast<QInputDialog *>(dialog);
        if (!input) {
            dialog->close();
            return;
        }
        if (prompt)
            *prompt = input->labelText();
        auto *edit = dialog->findChild<QLineEdit *>();
        if (!text.isEmpty())
            EnterText(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    });
}

void FillStep3(Wizard &wizard, const Step3Data &d)
{
    Forma *w = wizard.step3();
    EnterText(w->Texta0, d.a0);
    EnterText(w->TextLd, d.Ld);
    ModalAnswerer answer;
    answer.button(d.angleYes ? QMessageBox::Yes : QMessageBox::No);
    Click(w->cmdα1);
}

void FillStep4(Wizard &wizard, const Step4Data &d)
{
    FormZ *w = wizard.step4();
    EnterText(w->TextP1, d.P1);
    EnterText(w->TextΔP1, d.deltaP1);
    EnterText(w->TextKα, d.Kalpha);
    EnterText(w->TextKL, d.KL);
    ModalAnswerer answer;
    answer.button(d.countYes ? QMessageBox::Yes : QMessageBox::No);
    Click(w->cmdZ);
}

void FillStep5(Wizard &wizard)
{
    FormF0 *w = wizard.step5();
    Click(w->cmdF0);
    Click(w->cmdFQ);
    Click(w->cmdJG);
}

StepWindow *DriveToStep(Wizard &wizard, int k, const DesignData &d)
{
    // Started as the program starts, so step 1 stands where the program puts it.
    if (!wizard.step1()->isVisible())
        wizard.start();
    ShowAndActivate(wizard.step1());
    if (k >= 2) {
        FillStep1(wizard, d.s1);
        Click(wizard.step1()->cmdNext);
        ShowAndActivate(wizard.step2());
    }
    if (k >= 3) {
        FillStep2(wizard, d.s2);
        Click(wizard.step2()->cmdNext);
        ShowAndActivate(wizard.step3());
    }
    if (k >= 4) {
        FillStep3(wizard, d.s3);
        Click(wizard.step3()->cmdNext);
        ShowAndActivate(wizard.step4());
    }
    if (k >= 5) {
        FillStep4(wizard, d.s4);
        Click(wizard.step4()->cmdNext);
        ShowAndActivate(wizard.step5());
    }
    return wizard.step(k);
}

// The designs of the suite's fixtures, the guide's worked example and one whose speed the
// designer accepted outside the advised range.
DesignData NamedDesign(const QString &name)
{
    DesignData d;
    // "step_defaults" is the data's defaults as they stand.
    if (name == QLatin1String("web_pulley")) {
        d.s1.P = "8";
        d.s1.n1 = "1440";
        d.s1.n2 = "500";
        d.s1.KA = "1.1";
        d.s2.dd2 = "280";
        d.s3.a0 = "750";
        d.s3.Ld = "2108";
    } else if (name == QLatin1String("spoked_pulley")) {
        d.s1.n2 = "500";
        d.s1.option = 2;
        d.s2.type = 4;
        d.s2.dd1 = "150";
        d.s2.dd2 = "450";
        d.s3.a0 = "800";
        d.s3.Ld = "2500";
        d.s4 = {"2.5", "0.3", "0.94", "1.03", true};
    } else if (name == QLatin1String("guide_example")) {
        d.s1 = {"5.5", "1460", "500", "0.01", 0, "1.1"};
        d.s2.dd1 = "112";
        d.s2.dd2 = "315";
        d.s3 = {"500", "1600", true};
        d.s4 = {"1.613", "0.17", "0.933", "0.99", true};
    } else if (name == QLatin1String("slow_belt_accepted")) {
        d.s1.P = "1.1";
        d.s2.type = 2;
        d.s2.dd1 = "50";
        d.s2.dd2 = "180";
        d.s3 = {"400", "1120", true};
        d.s4 = {"0.16", "0.03", "0.95", "1.08", true};
    }
    return d;
}
