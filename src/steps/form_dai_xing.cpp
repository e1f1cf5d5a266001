#include "steps/form_dai_xing.h"

#include <QComboBox>
#include <QGroupBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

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
    session().model().step2EarlierStepChanged();
    showProgress();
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
    session().model().redoSmallPulley();
    showProgress();
}

// The buttons that lead on, as the model has them.
void FormDaiXing::showProgress()
{
    const DesignModel &m = session().model();
    cmdDd2->setEnabled(m.dd2Computable());
    cmdV->setEnabled(m.speedComputable());
    cmdNext->setEnabled(m.step2Complete());
}

void FormDaiXing::ComboDaiXing_selected(int index)
{
    session().model().chooseBeltType(index);
    if (index <= 0) {
        SetCaption(Label1, QStringLiteral("尚未选择V带型号"));
        TextDd1->hide();
    } else {
        SetCaption(Label1, rec().beltTypeName + QStringLiteral("带的最小带轮基准直径为") + IntegerText(rec().ddMin)
                               + QStringLiteral("mm，请从上表选择(mm)"));
        TextDd1->show();
    }
    askForDd2Again();
}

void FormDaiXing::TextDd1_changed()
{
    if (!session().model().typeDd1(TextDd1->text())) {
        ShowInvalidParameter(this);
        TextDd1->setSelection(0, TextDd1->text().length());
    }
    askForDd2Again();
}

void FormDaiXing::askForDd2Again()
{
    SetBoxColour(TextDd2, BoxColour::ButtonFace);
    SetBoxColour(TextV, BoxColour::ButtonFace);
    showProgress();
}

void FormDaiXing::cmdDd2_clicked()
{
    DesignModel &m = session().model();
    switch (m.proposeDd2()) {
    case DesignModel::Dd2Proposal::BelowMinimum:
        ShowExclamation(this, QStringLiteral("您选择的小带轮基准直径应大于") + IntegerText(rec().ddMin)
                                  + QStringLiteral("mm，请重新选择。"));
        SetBoxColour(TextDd2, BoxColour::ButtonFace);
        TextDd1->setFocus(Qt::OtherFocusReason);
        TextDd1->setSelection(0, TextDd1->text().length());
        SetBoxColour(TextV, BoxColour::ButtonFace);
        showProgress();
        return;
    case DesignModel::Dd2Proposal::Invalid: ShowInvalidParameter(this); return;
    case DesignModel::Dd2Proposal::Proposed: break;
    }
    dd2Computed = m.dd2Computed();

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
        const DesignModel::Dd2Answer answer = accepted ? m.enterDd2(dialog.textValue()) : DesignModel::Dd2Answer::NotANumber;
        if (answer == DesignModel::Dd2Answer::NotANumber) {
            cmdDd2->setFocus(Qt::OtherFocusReason);
            return;
        }
        if (answer == DesignModel::Dd2Answer::Taken)
            break;
        ShowInvalidParameter(this);
        // A script has given its one answer; nobody is there to be asked again.
        if (scripted) {
            cmdDd2->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    dd2Entered = m.dd2Entered();
    TextDd2->setText(RealText(rec().dd2) + QStringLiteral("mm"));
    SetBoxColour(TextDd2, BoxColour::Window);
    showProgress();
}

void FormDaiXing::cmdV_clicked()
{
    DesignModel &m = session().model();
    switch (m.computeSpeed()) {
    case DesignModel::SpeedCheck::Invalid: ShowInvalidParameter(this); return;
    case DesignModel::SpeedCheck::Within: acceptSpeed(); return;
    case DesignModel::SpeedCheck::Ask: break;
    }
    const bool accepted = AskYesNo(this, QStringLiteral("带速V一般为5～25m/s，计算结果") + RealText(rec().v)
                                             + QStringLiteral("m/s是否合理？") + kCrLf
                                             + QStringLiteral("如果不合理，请重新选择小带轮基准直径。"));
    m.answerSpeed(accepted);
    if (accepted) {
        acceptSpeed();
        return;
    }
    // Back to dd1 as a later step sends the designer there; the dd2 box greys as well.
    redoSmallPulley();
    SetBoxColour(TextDd2, BoxColour::ButtonFace);
}

// The model has completed the step and its list.
void FormDaiXing::acceptSpeed()
{
    TextV->setText(RealText(rec().v) + QStringLiteral("m/s"));
    SetBoxColour(TextV, BoxColour::Window);
    showProgress();
    cmdBack->setEnabled(true);
}

void FormDaiXing::cmdNext_clicked() { emit nextRequested(); }
