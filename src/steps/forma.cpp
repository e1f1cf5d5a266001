#include "steps/forma.h"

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
#include "shell/numeric_entry.h"

Forma::Forma(DesignSession &session) : StepWindow(session, 3, QStringLiteral("Forma"))
{
    Frame3 = addFrame(this, QStringLiteral("Frame3"), QStringLiteral("初选中心距a0  计算初选基准长度Ld＇"), 420, 195, 6960,
                      1450);
    Label1 = addLabel(Frame3, QStringLiteral("Label1"), QString(), 315, 420);
    Texta0 = addTextBox(Frame3, QStringLiteral("Texta0"), QStringLiteral("初选中心距a0"), 5460, 345, 1200, 315, 8);
    Label2 = addLabel(Frame3, QStringLiteral("Label2"), QStringLiteral("则初选基准长度Ld＇为(mm)"), 315, 975);
    TextLd1 = addTextBox(Frame3, QStringLiteral("TextLd1"), Label2->text(), 5460, 900, 1200, 315);
    MakeDisplayBox(TextLd1);
    SetBoxColour(TextLd1, BoxColour::ScrollBar);

    Frame1 = addFrame(this, QStringLiteral("Frame1"), QStringLiteral("选取基准长度Ld  计算实际中心距a"), 420, 1875, 6960,
                      1450);
    Label3 = addLabel(Frame1, QStringLiteral("Label3"), QStringLiteral("根据Ld＇和V带型号，从下表选取基准长度Ld(mm)"), 315,
                      435);
    TextLd = addTextBox(Frame1, QStringLiteral("TextLd"), Label3->text(), 5460, 360, 1200, 315, 5);
    TextLd->setEnabled(false);
    SetBoxColour(TextLd, BoxColour::ButtonFace);
    Label4 = addLabel(Frame1, QStringLiteral("Label4"), QStringLiteral("则V带传动的实际中心距a为(mm)"), 315, 990);
    Texta = addTextBox(Frame1, QStringLiteral("Texta"), Label4->text(), 5460, 915, 1200, 315);
    MakeDisplayBox(Texta);
    SetBoxColour(Texta, BoxColour::ScrollBar);

    Picture1 = addPicture(this, QStringLiteral("Picture1"), Picture::DatumLength, 420, 3555);
    Picture1->setMarkedCells([this] { return ReadingCells(Picture::DatumLength, DesignReading(rec())); });

    Frame2 = addFrame(this, QStringLiteral("Frame2"), QStringLiteral("计算小带轮包角α1"), 7845, 195, 3600, 1450);
    cmdα1 = addButton(Frame2, QStringLiteral("cmdα1"), QStringLiteral("包角α1"), 465, 555, 1000, 400, SmallBoldFont());
    Textα1 = addTextBox(Frame2, QStringLiteral("Textα1"), QStringLiteral("小带轮包角α1"), 1935, 600, 1200, 315);
    MakeDisplayBox(Textα1);
    SetBoxColour(Textα1, BoxColour::ScrollBar);

    Textbiao3 = addListBox(this, QStringLiteral("Textbiao3"), QStringLiteral("参数列表"), 7845, 1965, 3600, 4900);
    cmdNext = addButton(this, QStringLiteral("cmdNext"), QStringLiteral("下一步"), 10260, 7335, 1215, 495);
    cmdBack = addButton(this, QStringLiteral("cmdBack"), QStringLiteral("上一步"), 9045, 7335, 1215, 495);
    cmdEnd = addButton(this, QStringLiteral("cmdEnd"), QStringLiteral("结束"), 7845, 7335, 1200, 500);
    setNavigation(Textbiao3, cmdEnd, cmdBack, cmdNext);

    SetTabChain({Texta0, TextLd, cmdα1, cmdNext, cmdBack, cmdEnd});

    for (QLineEdit *box : {Texta0, TextLd})
        InstallNumericKeyFilter(box);
    connect(Texta0, &QLineEdit::textChanged, this, [this] { Texta0_changed(); });
    connect(TextLd, &QLineEdit::textChanged, this, [this] { TextLd_changed(); });
    connect(cmdα1, &QPushButton::clicked, this, [this] { cmdα1_clicked(); });
    connect(cmdNext, &QPushButton::clicked, this, [this] { cmdNext_clicked(); });

    session.inheritList(3);
    cmdNext->setEnabled(false);
    cmdBack->setEnabled(false);
    cmdα1->setEnabled(false);
    Texta0->setFocus();
}

void Forma::resetForChangedEarlierStep()
{
    session().model().step3EarlierStepChanged();
    showProgress();
}

void Forma::enteredByNext() { SetCaption(Label1, session().a0Hint()); }

const LengthBasis &Forma::shownBasis() const { return session().model().shownBasis(); }

// The buttons that lead on, as the model has them.
void Forma::showProgress()
{
    cmdα1->setEnabled(session().model().angleComputable());
    cmdNext->setEnabled(session().model().step3Complete());
}

void Forma::Texta0_changed()
{
    SetBoxColour(Textα1, BoxColour::ButtonFace);
    session().model().typeA0(Texta0->text());
    const DesignModel &m = session().model();
    if (m.LdOpen()) {
        TextLd1->setText(m.Ld0Shown());
        SetBoxColour(TextLd1, BoxColour::Window);
        TextLd->setEnabled(true);
        SetBoxColour(TextLd, BoxColour::Window);
        showProgress();
        return;
    }
    TextLd1->setText(m.Ld0Shown());
    SetBoxColour(TextLd1, BoxColour::ButtonFace);
    TextLd->setText(m.LdText());
    TextLd->setEnabled(false);
    SetBoxColour(TextLd, BoxColour::ButtonFace);
    Texta->setText(m.aShown());
    SetBoxColour(Texta, BoxColour::ButtonFace);
    showProgress();
    SetBoxColour(Textα1, BoxColour::ButtonFace);
}

void Forma::TextLd_changed()
{
    session().model().typeLd(TextLd->text());
    SetBoxColour(Textα1, BoxColour::ButtonFace);
    if (rec().Ld != 0) {
        SetBoxColour(Texta, BoxColour::Window);
        Texta->setText(session().model().aShown());
    } else {
        Texta->setText(session().model().aShown());
        SetBoxColour(Texta, BoxColour::ButtonFace);
    }
    showProgress();
}

void Forma::cmdα1_clicked()
{
    DesignModel &m = session().model();
    const DesignModel::AngleCheck check = m.computeAngle();
    if (check == DesignModel::AngleCheck::LengthRefused) {
        const float a = ReadBack(Texta->text());
        ShowExclamation(this, QStringLiteral("所取基准长度Ld=") + RealText(rec().Ld) + QStringLiteral("mm使实际中心距a=")
                                  + (Texta->text().isEmpty() ? RealText(a) : Texta->text())
                                  + QStringLiteral("mm，不大于0，不合理！") + kCrLf
                                  + QStringLiteral("基准长度Ld须在初选基准长度Ld＇=") + RealText(BoxValue(TextLd1))
                                  + QStringLiteral("mm附近选取，请重新选取。"));
        TextLd->setFocus(Qt::OtherFocusReason);
        TextLd->selectAll();
        return;
    }
    if (check == DesignModel::AngleCheck::Invalid) {
        ShowInvalidParameter(this);
        return;
    }
    const QString head = QStringLiteral("小带轮包角α1不宜小于120°，个别情况可小到90°，") + kCrLf + QStringLiteral("计算结果")
                         + RealText(rec().alpha1);
    switch (check) {
    case DesignModel::AngleCheck::Refused:
        ShowError(this, head + QStringLiteral("°不合理！请重新选择小带轮基准直径。"));
        emit redoRequested(Redo::SmallPulley);
        return;
    case DesignModel::AngleCheck::Ask: {
        const bool accepted = AskYesNo(this, head + QStringLiteral("°是否合理？") + kCrLf
                                                 + QStringLiteral("如果不合理，请重新选择小带轮基准直径。"));
        m.answerAngle(accepted);
        if (!accepted) {
            emit redoRequested(Redo::SmallPulley);
            return;
        }
        break;
    }
    default: break;
    }
    // The model has completed the step and its list.
    Textα1->setText(RealText(rec().alpha1) + QStringLiteral("°"));
    SetBoxColour(Textα1, BoxColour::Window);
    showProgress();
    cmdBack->setEnabled(true);
}

void Forma::cmdNext_clicked() { emit nextRequested(); }
