#include "steps/form_dai_xing.h"

#include <QComboBox>
#include <QGroupBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/design_limits.h"
#include "core/design_math.h"
#include "core/design_session.h"
#include "core/number_text.h"
#include "core/parameter_list.h"
#include "reference/pictures.h"
#include "shell/colours.h"
#include "shell/list_box.h"
#include "shell/messages.h"
#include "shell/numeric_entry.h"
#include "shell/scripted_answers.h"
#include "shell/twips.h"

FormDaiXing::FormDaiXing(DesignSession &session) : StepWindow(session, 2, QStringLiteral("FormDaiXing"))
{
    Picture1 = addPicture(this, QStringLiteral("Picture1"), Picture::BeltTypeChart, 390, 315);
    Label2 = addLabel(this, QStringLiteral("Label2"), QStringLiteral("请根据计算功率Pc和小带轮转速n1从上表选择V带型号"), 630,
                      6570);
    ComboDaiXing = new QComboBox(this);
    ComboDaiXing->setObjectName(QStringLiteral("ComboDaiXing"));
    ComboDaiXing->setAccessibleName(Label2->text());
    ComboDaiXing->setFont(SmallBoldFont());
    ComboDaiXing->setGeometry(TwipsRect(6240, 6525, 1065, 300));
    ShowFocusAlways(ComboDaiXing);
    ComboDaiXing->addItem(QStringLiteral("V带型号"));
    for (int i = 0; i < BeltTypeCount(); ++i)
        ComboDaiXing->addItem(BeltTypeAt(i).name);

    Frame1 = addFrame(this, QStringLiteral("Frame1"), QStringLiteral("请从上表选择小带轮基准直径"), 390, 6990, 7140, 825);
    Label1 = addLabel(Frame1, QStringLiteral("Label1"), QString(), 240, 360);
    TextDd1 = addTextBox(Frame1, QStringLiteral("TextDd1"), QStringLiteral("小带轮基准直径dd1"), 5835, 300, 1065, 315, 4);
    TextDd1->hide();

    Textbiao2 = addListBox(this, QStringLiteral("Textbiao2"), QStringLiteral("参数列表"), 7875, 315, 3600, 4000);

    Frame3 = addFrame(this, QStringLiteral("Frame3"), QStringLiteral("计算大带轮基准直径"), 7875, 4530, 3600, 1100);
    cmdDd2 = addButton(Frame3, QStringLiteral("cmdDd2"), QStringLiteral("大轮直径"), 420, 405, 1200, 400);
    TextDd2 = addTextBox(Frame3, QStringLiteral("TextDd2"), QStringLiteral("大带轮基准直径dd2"), 1980, 450, 1200, 315);
    MakeDisplayBox(TextDd2);
    SetBoxColour(TextDd2, BoxColour::ButtonFace);

    Frame2 = addFrame(this, QStringLiteral("Frame2"), QStringLiteral("计算带速V"), 7875, 5850, 3600, 1100);
    cmdV = addButton(Frame2, QStringLiteral("cmdV"), QStringLiteral("带速V"), 420, 405, 1200, 400);
    TextV = addTextBox(Frame2, QStringLiteral("TextV"), QStringLiteral("带速V"), 1980, 450, 1200, 315);
    MakeDisplayBox(TextV);
    SetBoxColour(TextV, BoxColour::ButtonFace);

    cmdNext = addButton(this, QStringLiteral("cmdNext"), QStringLiteral("下一步"), 10275, 7350, 1200, 500);
    cmdBack = addButton(this, QStringLiteral("cmdBack"), QStringLiteral("上一步"), 9075, 7350, 1200, 500);
    cmdEnd = addButton(this, QStringLiteral("cmdEnd"), QStringLiteral("结束"), 7875, 7350, 1200, 500);
    setNavigation(Textbiao2, cmdEnd, cmdBack, cmdNext);

    SetTabChain({ComboDaiXing, TextDd1, cmdDd2, cmdV, cmdNext, cmdBack, cmdEnd});

    InstallNumericKeyFilter(TextDd1);
    connect(ComboDaiXing, &QComboBox::activated, this, [this](int index) { ComboDaiXing_selected(index); });
    connect(TextDd1, &QLineEdit::textChanged, this, [this] { TextDd1_changed(); });
    connect(cmdDd2, &QPushButton::clicked, this, [this] { cmdDd2_clicked(); });
    connect(cmdV, &QPushButton::clicked, this, [this] { cmdV_clicked(); });
    connect(cmdNext, &QPushButton::clicked, this, [this] { cmdNext_clicked(); });

    ComboDaiXing->setCurrentIndex(0);
    ComboDaiXing_selected(0);
    cmdDd2->setEnabled(false);
    cmdV->setEnabled(false);
    cmdNext->setEnabled(false);
    cmdBack->setEnabled(false);
    ComboDaiXing->setFocus();
}

void FormDaiXing::resetForChangedEarlierStep()
{
    cmdV->setEnabled(false);
    cmdNext->setEnabled(false);
}

void FormDaiXing::redo(Redo what)
{
    if (what == Redo::SmallPulley)
        redoSmallPulley();
    else
        ComboDaiXing->setFocus(Qt::OtherFocusReason);
}

void FormDaiXing::redoSmallPulley()
{
    TextDd1->setFocus(Qt::OtherFocusReason);
    TextDd1->setSelection(0, TextDd1->text().length());
    cmdDd2->setEnabled(false);
    cmdV->setEnabled(false);
    cmdNext->setEnabled(false);
}

void FormDaiXing::ComboDaiXing_selected(int index)
{
    session().markChanged(2);
    if (index <= 0) {
        SetCaption(Label1, QStringLiteral("尚未选择V带型号"));
        TextDd1->hide();
    } else {
        session().chooseBeltType(index - 1);
        SetCaption(Label1, rec().beltTypeName + QStringLiteral("带的最小带轮基准直径为") + IntegerText(rec().ddMin)
                               + QStringLiteral("mm，请从上表选择(mm)"));
        TextDd1->show();
    }
    askForDd2Again(false);
}

void FormDaiXing::TextDd1_changed()
{
    if (const std::optional<float> value = ReadNonZero(TextDd1))
        session().setDd1(*value);
    session().markChanged(2);
    // A refused "0" leaves dd1 at its older value, which the dd2 button must not take on.
    askForDd2Again(!IsRefusedZero(TextDd1->text()));
}

void FormDaiXing::askForDd2Again(bool dd2Computable)
{
    cmdDd2->setEnabled(dd2Computable);
    SetBoxColour(TextDd2, BoxColour::ButtonFace);
    cmdV->setEnabled(false);
    SetBoxColour(TextV, BoxColour::ButtonFace);
    cmdNext->setEnabled(false);
}

void FormDaiXing::cmdDd2_clicked()
{
    if (DesignLimits::SmallPulleyBelowMinimum(rec().dd1, rec().ddMin)) {
        ShowExclamation(this, QStringLiteral("您选择的小带轮基准直径应大于") + IntegerText(rec().ddMin)
                                  + QStringLiteral("mm，请重新选择。"));
        cmdDd2->setEnabled(false);
        SetBoxColour(TextDd2, BoxColour::ButtonFace);
        TextDd1->setFocus(Qt::OtherFocusReason);
        TextDd1->setSelection(0, TextDd1->text().length());
        cmdV->setEnabled(false);
        SetBoxColour(TextV, BoxColour::ButtonFace);
        cmdNext->setEnabled(false);
        return;
    }
    const std::optional<float> proposed = ProposedDd2(rec().epsilon, rec().dd1, rec().n1, rec().n2);
    if (!proposed) {
        ShowInvalidParameter(this);
        return;
    }
    dd2Computed = *proposed;

    float entered = 0;
    QString text;
    // A diameter not above zero is refused as the other zero checks refuse, and asked for again.
    for (;;) {
        QInputDialog dialog(this);
        dialog.setObjectName(QStringLiteral("dd2EntryDialog"));
        dialog.setWindowTitle(AppTitle());
        dialog.setInputMode(QInputDialog::TextInput);
        dialog.setLabelText(QStringLiteral("系统提示：大带轮直径dd2=") + RealText(dd2Computed)
                            + QStringLiteral("mm,请从下表中选取接近的数值进行圆整。"));
        dialog.setTextValue(RealText(dd2Computed));
        dialog.setWindowModality(Qt::ApplicationModal);
        dialog.move(TwipsPoint(1600, 2950));
        bool accepted = false;
        const bool scripted = ScriptedAnswers::active() != nullptr;
        if (const std::optional<QString> kept = scripted ? ScriptedAnswers::active()->takeEntry() : std::nullopt) {
            dialog.setTextValue(*kept);
            accepted = true;
        } else {
            accepted = dialog.exec() == QDialog::Accepted;
            ReactivateOwner(this);
        }
        text = dialog.textValue();
        if (!accepted || !ParseEnteredNumber(text, &entered)) {
            cmdDd2->setFocus(Qt::OtherFocusReason);
            return;
        }
        if (entered > 0)
            break;
        ShowInvalidParameter(this);
        // A script has given its one answer; nobody is there to be asked again.
        if (scripted) {
            cmdDd2->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    session().setDd2(entered);
    dd2Entered = text;
    TextDd2->setText(RealText(rec().dd2) + QStringLiteral("mm"));
    SetBoxColour(TextDd2, BoxColour::Window);
    cmdV->setEnabled(true);
    // A new dd2 is a change of step 2 like an edit: the list must be rebuilt by the speed button
    // and carried on by Next before a later step can use it.
    session().markChanged(2);
    cmdNext->setEnabled(false);
}

void FormDaiXing::cmdV_clicked()
{
    const std::optional<float> v = BeltSpeed(rec().dd1, rec().n1);
    if (!v) {
        ShowInvalidParameter(this);
        return;
    }
    session().setV(*v);
    if (DesignLimits::SpeedWithinAdvisedRange(rec().v)) {
        session().setSpeedAcceptedOutsideRange(false);
        acceptSpeed();
        return;
    }
    if (AskYesNo(this, QStringLiteral("带速V一般为5～25m/s，计算结果") + RealText(rec().v) + QStringLiteral("m/s是否合理？")
                           + kCrLf + QStringLiteral("如果不合理，请重新选择小带轮基准直径。"))) {
        session().setSpeedAcceptedOutsideRange(true);
        acceptSpeed();
        return;
    }
    // Back to dd1 as a later step sends the designer there; the dd2 box greys as well.
    redoSmallPulley();
    SetBoxColour(TextDd2, BoxColour::ButtonFace);
}

void FormDaiXing::acceptSpeed() { finishStep(TextV, RealText(rec().v) + QStringLiteral("m/s"), Step2Segment(rec())); }

void FormDaiXing::cmdNext_clicked() { emit nextRequested(); }
