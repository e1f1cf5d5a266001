#include "steps/form_vdai_main.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "core/design_session.h"
#include "core/number_text.h"
#include "core/reference_data.h"
#include "reference/pictures.h"
#include "shell/colours.h"
#include "shell/focus_events.h"
#include "shell/list_box.h"
#include "shell/messages.h"
#include "shell/numeric_entry.h"
#include "shell/twips.h"

FormVdaiMain::FormVdaiMain(DesignSession &session) : StepWindow(session, 1, QStringLiteral("FormVdaiMain"))
{
    Frame2 = addFrame(this, QStringLiteral("Frame2"), QStringLiteral("请输入已知参数"), 465, 300, 6900, 1400);
    Label2 = addLabel(Frame2, QStringLiteral("Label2"), QStringLiteral("V带传递功率P(kW)"), 270, 390);
    TextP = addTextBox(Frame2, QStringLiteral("TextP"), Label2->text(), 2145, 315, 1000, 315, 6);
    Label3 = addLabel(Frame2, QStringLiteral("Label3"), QStringLiteral("原动机转速n1(r/min)"), 3435, 390);
    Textn1 = addTextBox(Frame2, QStringLiteral("Textn1"), Label3->text(), 5550, 315, 1000, 315, 6);
    Label5 = addLabel(Frame2, QStringLiteral("Label5"), QStringLiteral("滑动率ε(0～0.02)"), 270, 900);
    Textε = addTextBox(Frame2, QStringLiteral("Textε"), Label5->text(), 2145, 840, 1000, 315, 5);
    Textε->setToolTip(QStringLiteral("可输入工作时间范围"));
    Label4 = addLabel(Frame2, QStringLiteral("Label4"), QStringLiteral("从动轮转速n2(r/min)"), 3435, 900);
    Textn2 = addTextBox(Frame2, QStringLiteral("Textn2"), Label4->text(), 5550, 840, 1000, 315, 6);

    Frame1 = addFrame(this, QStringLiteral("Frame1"), QStringLiteral("请选择工作机载荷性质"), 465, 1950, 6900, 800);
    const QStringList captions = refdata::LoadCharacters();
    static const int lefts[4] = {255, 1725, 3420, 5115};
    for (int i = 0; i < 4; ++i) {
        auto *option = new QRadioButton(captions.value(i), Frame1);
        option->setObjectName(QStringLiteral("Option1"));
        option->setProperty("index", i);
        option->setFont(RegularFont());
        option->setGeometry(TwipsRect(lefts[i], 255, 1575, 400));
        Option1[i] = option;
    }

    Frame4 = addFrame(this, QStringLiteral("Frame4"), QStringLiteral("计算计算功率Pc"), 465, 3000, 6900, 4800);
    Label7 = addLabel(Frame4, QStringLiteral("Label7"), QStringLiteral("请由载荷性质从下表选择工况系数KA="), 850, 405);
    TextKA = addTextBox(Frame4, QStringLiteral("TextKA"), Label7->text(), 4710, 330, 1000, 315, 3);
    TextKA->setEnabled(false);
    SetBoxColour(TextKA, BoxColour::ButtonFace);
    Picture1 = addPicture(Frame4, QStringLiteral("Picture1"), Picture::KaTable, 390, 780);
    cmdPc = addButton(Frame4, QStringLiteral("cmdPc"), QStringLiteral("计算功率Pc"), 850, 4200, 1400, 400);
    cmdPc->setEnabled(false);
    Label1 = addLabel(Frame4, QStringLiteral("Label1"), QStringLiteral("V带传动的计算功率Pc="), 2505, 4305);
    TextPc = addTextBox(Frame4, QStringLiteral("TextPc"), Label1->text(), 4710, 4245, 1000, 315);
    MakeDisplayBox(TextPc);
    SetBoxColour(TextPc, BoxColour::ScrollBar);

    Textbiao1 = addListBox(this, QStringLiteral("Textbiao1"), QStringLiteral("参数列表"), 7800, 390, 3600, 6500);
    cmdNext = addButton(this, QStringLiteral("cmdNext"), QStringLiteral("下一步"), 10200, 7350, 1200, 500);
    cmdNext->setEnabled(false);
    cmdEnd = addButton(this, QStringLiteral("cmdEnd"), QStringLiteral("结束"), 9000, 7350, 1200, 500);
    setNavigation(Textbiao1, cmdEnd, nullptr, cmdNext);

    SetTabChain(
        {TextP, Textn1, Textε, Textn2, Option1[0], Option1[1], Option1[2], Option1[3], TextKA, cmdPc, cmdNext, cmdEnd});

    for (QLineEdit *box : {TextP, Textn1, Textε, Textn2, TextKA})
        InstallNumericKeyFilter(box);
    connect(TextP, &QLineEdit::textChanged, this, [this] { TextP_changed(); });
    connect(Textn1, &QLineEdit::textChanged, this, [this] { Textn1_changed(); });
    connect(Textn2, &QLineEdit::textChanged, this, [this] { Textn2_changed(); });
    connect(Textε, &QLineEdit::textChanged, this, [this] { Textε_changed(); });
    checkOnFocusLoss(Textε, [this] { Textε_lostFocus(); });
    for (int i = 0; i < 4; ++i) {
        OnFocusReceived(Option1[i], [this, i] { Option1_focused(i); });
        connect(Option1[i], &QRadioButton::clicked, this, [this] { Option1_clicked(); });
    }
    connect(TextKA, &QLineEdit::textChanged, this, [this] { TextKA_changed(); });
    connect(cmdPc, &QPushButton::clicked, this, [this] { cmdPc_clicked(); });
    connect(cmdNext, &QPushButton::clicked, this, [this] { cmdNext_clicked(); });
    TextP->setFocus();
}

void FormVdaiMain::TextP_changed() { knownDataChanged(TextP, DesignModel::Step1Input::P); }

void FormVdaiMain::Textn1_changed() { knownDataChanged(Textn1, DesignModel::Step1Input::n1); }

void FormVdaiMain::Textn2_changed() { knownDataChanged(Textn2, DesignModel::Step1Input::n2); }

// P, n1 and n2: the model refuses a "0" and keeps the value before it; every edit asks for Pc again.
void FormVdaiMain::knownDataChanged(QLineEdit *box, DesignModel::Step1Input input)
{
    if (!session().model().type(input, box->text())) {
        ShowInvalidParameter(this);
        box->setSelection(0, box->text().length());
    }
    cmdNext->setEnabled(session().model().step1Complete());
    cmdPc->setEnabled(session().model().pcComputable());
}

void FormVdaiMain::Textε_changed()
{
    session().model().type(DesignModel::Step1Input::epsilon, Textε->text());
    cmdNext->setEnabled(session().model().step1Complete());
}

void FormVdaiMain::Textε_lostFocus()
{
    if (session().model().epsilonRefused()) {
        ShowInvalidParameter(this);
        Textε->setFocus(Qt::OtherFocusReason);
        Textε->setSelection(0, Textε->text().length());
    }
}

void FormVdaiMain::Option1_focused(int index)
{
    // The focus may have come from a refused ε, whose check follows this move: no option is
    // recorded until ε is corrected.
    if (!session().model().chooseLoad(Option1[index]->text()))
        return;
    // The option that the record holds is the one shown as chosen, also when only the focus moved.
    Option1[index]->setChecked(true);
    TextKA->setEnabled(true);
    SetBoxColour(TextKA, BoxColour::Window);
    cmdNext->setEnabled(session().model().step1Complete());
}

void FormVdaiMain::Option1_clicked()
{
    if (!session().model().clickLoad())
        showRecordedOption();
}

// A click that was not recorded leaves the option of the record checked (or none at all).
void FormVdaiMain::showRecordedOption()
{
    for (QRadioButton *option : Option1) {
        if (option->text() == rec().loadType) {
            option->setChecked(true);
            return;
        }
    }
    for (QRadioButton *option : Option1) {
        option->setAutoExclusive(false);
        option->setChecked(false);
        option->setAutoExclusive(true);
    }
}

void FormVdaiMain::TextKA_changed()
{
    // A refused factor never reaches the record, and nothing that leads on stays usable until a
    // valid one is typed and Pc computed again.
    const bool taken = session().model().type(DesignModel::Step1Input::KA, TextKA->text());
    SetBoxColour(TextPc, BoxColour::ButtonFace);
    cmdPc->setEnabled(session().model().pcComputable());
    cmdNext->setEnabled(session().model().step1Complete());
    if (!taken) {
        ShowInvalidParameter(this);
        TextKA->setSelection(0, TextKA->text().length());
    }
}

void FormVdaiMain::cmdPc_clicked()
{
    if (!session().model().computePc())
        return;
    SetBoxColour(TextPc, BoxColour::Window);
    TextPc->setText(RealText(rec().Pc) + QStringLiteral("kW"));
    cmdNext->setEnabled(session().model().step1Complete());
}

void FormVdaiMain::cmdNext_clicked()
{
    if (session().model().next())
        emit nextRequested();
}
