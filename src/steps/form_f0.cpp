#include "steps/form_f0.h"

#include <QGroupBox>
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

namespace {

// One half of the structure display: the spoke label and the drawings that share one place.
// The large pulley has no solid drawing (`solid` is null), so a solid large pulley shows none.
void ShowStructure(PulleyStructure structure, QLabel *spokeLabel, const QString &spokeCaption, PictureBox *solid,
                   PictureBox *web, PictureBox *spoked)
{
    PictureBox *shown = nullptr;
    switch (structure) {
    case PulleyStructure::Solid: shown = solid; break;
    case PulleyStructure::Web: shown = web; break;
    case PulleyStructure::Spoked: shown = spoked; break;
    case PulleyStructure::None: return;
    }
    const bool isSpoked = shown == spoked;
    spokeLabel->setVisible(isSpoked);
    SetCaption(spokeLabel, isSpoked ? spokeCaption : QString());
    for (PictureBox *picture : {solid, web, spoked})
        if (picture)
            picture->setVisible(picture == shown);
}

}  // namespace

FormF0::FormF0(DesignSession &session) : StepWindow(session, 5, QStringLiteral("FormF0"))
{
    Frame1 = addFrame(this, QStringLiteral("Frame1"), QStringLiteral("计算张紧力F0"), 405, 180, 3200, 900);
    cmdF0 = addButton(Frame1, QStringLiteral("cmdF0"), QStringLiteral("张紧力F0"), 285, 300, 1200, 400);
    TextF0 = addTextBox(Frame1, QStringLiteral("TextF0"), QStringLiteral("V带的张紧力F0"), 1695, 345, 1200, 315);
    MakeDisplayBox(TextF0);
    SetBoxColour(TextF0, BoxColour::ButtonFace);

    Frame2 = addFrame(this, QStringLiteral("Frame2"), QStringLiteral("计算作用在轴上的载荷FQ"), 4305, 180, 3200, 900);
    cmdFQ = addButton(Frame2, QStringLiteral("cmdFQ"), QStringLiteral("轴载荷FQ"), 300, 315, 1200, 400);
    TextFQ = addTextBox(Frame2, QStringLiteral("TextFQ"), QStringLiteral("作用在轴上的载荷FQ"), 1725, 360, 1200, 315);
    MakeDisplayBox(TextFQ);

    Frame4 = addFrame(this, QStringLiteral("Frame4"), QStringLiteral("确定带轮结构"), 405, 1260, 7100, 6600);
    Label1 = addLabel(Frame4, QStringLiteral("Label1"), QString(), 660, 330);
    Label3 = addLabel(Frame4, QStringLiteral("Label3"), QString(), 4155, 330);
    PicSX1 = addPicture(Frame4, QStringLiteral("PicSX1"), Picture::SolidPulley, 1665, 675);
    PicFB1 = addPicture(Frame4, QStringLiteral("PicFB1"), Picture::WebPulley, 225, 675);
    PicLF1 = addPicture(Frame4, QStringLiteral("PicLF1"), Picture::SpokedPulley, 1665, 675);
    Label2 = addLabel(Frame4, QStringLiteral("Label2"), QString(), 660, 3435);
    Label4 = addLabel(Frame4, QStringLiteral("Label4"), QString(), 4155, 3435);
    PicFB2 = addPicture(Frame4, QStringLiteral("PicFB2"), Picture::WebPulley, 210, 3765);
    PicLF2 = addPicture(Frame4, QStringLiteral("PicLF2"), Picture::SpokedPulley, 1665, 3765);
    // The web drawing reaches under the structure button; the button stays on top and usable.
    cmdJG = addButton(Frame4, QStringLiteral("cmdJG"), QStringLiteral("带轮结构"), 285, 750, 1200, 400);
    for (QLabel *label : {Label1, Label2, Label3, Label4})
        label->hide();

    Textbiao5 = addListBox(this, QStringLiteral("Textbiao5"), QStringLiteral("参数列表"), 7875, 270, 3600, 6000);
    cmdPrint = addButton(this, QStringLiteral("cmdPrint"), QStringLiteral("打印参数"), 7890, 6375, 1000, 350,
                         SmallBoldFont());
    cmdSave = addButton(this, QStringLiteral("cmdSave"), QStringLiteral("保存参数"), 8895, 6375, 1000, 350, SmallBoldFont());
    // The report exists only for a completed, current design: its button follows 保存参数.
    cmdReport = addButton(this, QStringLiteral("cmdReport"), QStringLiteral("计算说明书"), 9900, 6375, 1200, 350,
                          SmallBoldFont());
    cmdBack = addButton(this, QStringLiteral("cmdBack"), QStringLiteral("上一步"), 9120, 7380, 1200, 500);
    cmdEnd = addButton(this, QStringLiteral("cmdEnd"), QStringLiteral("结束"), 10320, 7380, 1200, 500);
    setNavigation(Textbiao5, cmdEnd, cmdBack, nullptr);
    // The design itself can be saved at any time, from the free place left of 上一步.
    cmdSaveDesign = addButton(this, QStringLiteral("cmdSaveDesign"), QStringLiteral("保存设计"), 7890, 7380, 1200, 500);

    SetTabChain({cmdF0, cmdFQ, cmdJG, cmdEnd, cmdBack, cmdSave, cmdPrint, cmdReport, cmdSaveDesign});

    SetBoxColour(TextFQ, BoxColour::ButtonFace);
    for (QPushButton *button : {cmdFQ, cmdEnd, cmdBack, cmdJG, cmdPrint, cmdSave, cmdReport})
        button->setEnabled(false);
    for (PictureBox *picture : {PicSX1, PicFB1, PicLF1, PicFB2, PicLF2})
        picture->hide();
    session.markChanged(5);

    connect(cmdF0, &QPushButton::clicked, this, [this] { cmdF0_clicked(); });
    connect(cmdFQ, &QPushButton::clicked, this, [this] { cmdFQ_clicked(); });
    connect(cmdJG, &QPushButton::clicked, this, [this] { cmdJG_clicked(); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_clicked(); });
    connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_clicked(); });
    connect(cmdReport, &QPushButton::clicked, this, [this] { cmdReport_clicked(); });
    connect(cmdSaveDesign, &QPushButton::clicked, this, [this] { cmdSaveDesign_clicked(); });
    cmdF0->setFocus();
}

void FormF0::resetForChangedEarlierStep()
{
    for (QPushButton *button : {cmdJG, cmdEnd, cmdPrint, cmdSave, cmdReport, cmdFQ})
        button->setEnabled(false);
    for (QLabel *label : {Label1, Label2, Label3, Label4})
        label->hide();
    for (PictureBox *picture : {PicSX1, PicFB1, PicLF1, PicFB2, PicLF2})
        picture->hide();
}

void FormF0::refuseResult()
{
    ShowInvalidParameter(this);
    // On a first entry Back and End wait for the structure button, which a refused result never
    // unlocks: without Back the designer could not leave the window to correct the earlier data.
    cmdBack->setEnabled(true);
}

void FormF0::cmdF0_clicked()
{
    const std::optional<float> tension = InitialTension(rec().q, rec().v, rec().Kalpha, rec().Pc, rec().z);
    if (!tension) {
        refuseResult();
        return;
    }
    session().setF0(*tension);
    TextF0->setText(RealText(rec().F0) + QStringLiteral("N"));
    cmdFQ->setEnabled(true);
    SetBoxColour(TextF0, BoxColour::Window);
}

void FormF0::cmdFQ_clicked()
{
    const std::optional<float> load = ShaftLoad(rec().z, rec().F0, rec().alpha1);
    if (!load) {
        refuseResult();
        return;
    }
    session().setFQ(*load);
    TextFQ->setText(RealText(rec().FQ) + QStringLiteral("N"));
    SetBoxColour(TextFQ, BoxColour::Window);
    cmdJG->setEnabled(true);
}

void FormF0::cmdJG_clicked()
{
    for (QPushButton *button : {cmdEnd, cmdBack, cmdPrint, cmdSave, cmdReport})
        button->setEnabled(true);
    session().confirmStep5List();
    if (!rec().step5Changed)
        return;
    ShowStructure(rec().smallPulleyStructure, Label3, SmallSpokeCaption(rec()), PicSX1, PicFB1, PicLF1);
    ShowStructure(rec().largePulleyStructure, Label4, LargeSpokeCaption(rec()), nullptr, PicFB2, PicLF2);
    Label1->show();
    Label2->show();
    SetCaption(Label1, SmallPulleyCaption(rec()));
    SetCaption(Label2, LargePulleyCaption(rec()));
    session().completeStep(5, Step5Segment(rec()));
}

void FormF0::cmdPrint_clicked() { CommonDialog1.print(this, session().listThrough(5)); }
void FormF0::cmdSave_clicked() { CommonDialog1.save(this, session().listThrough(5)); }
void FormF0::cmdReport_clicked() { emit reportRequested(); }
void FormF0::cmdSaveDesign_clicked() { emit designSaveRequested(); }
