#include "steps/form_z.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

#include "core/design_math.h"
#include "core/design_session.h"
#include "core/number_text.h"
#include "core/parameter_list.h"
#include "reference/pictures.h"
#include "reference/viewer_wheel.h"
#include "shell/colours.h"
#include "shell/list_box.h"
#include "shell/messages.h"
#include "shell/numeric_entry.h"
#include "shell/twips.h"

namespace {

// The table viewer moves its picture by the bar values, which count twips of movement; the
// maxima are the picture box less the viewport.
constexpr int kViewportWidth = 7200;
constexpr int kViewportHeight = 5550;

// QScrollBar inverts its controls so that Up and the wheel move towards 0, which also turns the
// Left and Right keys round on a horizontal bar; this puts them back, Right moving right.
class HorizontalArrowKeys : public QObject
{
public:
    explicit HorizontalArrowKeys(QScrollBar *bar) : QObject(bar), m_bar(bar) { bar->installEventFilter(this); }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key != Qt::Key_Left && key != Qt::Key_Right)
            return false;
        m_bar->triggerAction(key == Qt::Key_Right ? QAbstractSlider::SliderSingleStepAdd
                                                  : QAbstractSlider::SliderSingleStepSub);
        return true;
    }

private:
    QScrollBar *m_bar;
};

QScrollBar *AddMapBar(QWidget *parent, const QString &name, Qt::Orientation orientation, int maximum, const QRect &geometry)
{
    auto *bar = new QScrollBar(orientation, parent);
    bar->setObjectName(name);
    bar->setGeometry(geometry);
    bar->setRange(0, maximum);
    bar->setSingleStep(100);
    bar->setPageStep(500);
    bar->setValue(0);
    bar->setTracking(true);
    // A bar is a tab stop and takes the arrow and page keys once it has the focus.
    bar->setFocusPolicy(Qt::StrongFocus);
    ShowFocusAlways(bar);
    if (orientation == Qt::Horizontal)
        new HorizontalArrowKeys(bar);
    return bar;
}

}  // namespace

FormZ::FormZ(DesignSession &session) : StepWindow(session, 4, QStringLiteral("FormZ"))
{
    Frame3 = addFrame(this, QStringLiteral("Frame3"), QStringLiteral("从下表选取下列参数"), 330, 195, 7500, 1650);
    Label1 = addLabel(Frame3, QStringLiteral("Label1"), QStringLiteral("单根V带的基本额定功率P1(kW)"), 255, 360);
    TextP1 = addTextBox(Frame3, QStringLiteral("TextP1"), Label1->text(), 3315, 285, 1000, 315, 5);
    cmdCha1 = addButton(Frame3, QStringLiteral("cmdCha1"), QStringLiteral("P1插入法"), 3300, 1200, 1200, 315,
                        SmallBoldFont());
    Label2 = addLabel(Frame3, QStringLiteral("Label2"), QStringLiteral("i≠1时额定功率的增量ΔP1(kW)"), 255, 810);
    TextΔP1 = addTextBox(Frame3, QStringLiteral("TextΔP1"), Label2->text(), 3315, 735, 1000, 315, 5);
    cmdCha2 = addButton(Frame3, QStringLiteral("cmdCha2"), QStringLiteral("ΔP1插入法"), 4650, 1200, 1200, 315,
                        SmallBoldFont());
    cmdCha2->setEnabled(false);
    Label3 = addLabel(Frame3, QStringLiteral("Label3"), QStringLiteral("包角修正系数Kα"), 4545, 360);
    TextKα = addTextBox(Frame3, QStringLiteral("TextKα"), Label3->text(), 6195, 285, 1000, 315, 5);
    cmdCha3 = addButton(Frame3, QStringLiteral("cmdCha3"), QStringLiteral("Kα插入法"), 6000, 1200, 1200, 315,
                        SmallBoldFont());
    cmdCha3->setEnabled(false);
    Label4 = addLabel(Frame3, QStringLiteral("Label4"), QStringLiteral("带长修正系数KL"), 4545, 810);
    TextKL = addTextBox(Frame3, QStringLiteral("TextKL"), Label4->text(), 6195, 735, 1000, 315, 4);
    Labeli = addLabel(Frame3, QStringLiteral("Labeli"), QString(), 240, 1245);

    Frame2 = addFrame(this, QStringLiteral("Frame2"), QStringLiteral("计算V带根数Z"), 8100, 195, 3450, 1650);
    cmdZ = addButton(Frame2, QStringLiteral("cmdZ"), QStringLiteral("根数Z"), 510, 660, 1000, 400);
    TextZ = addTextBox(Frame2, QStringLiteral("TextZ"), QStringLiteral("V带的根数Z"), 1905, 705, 1000, 315);
    MakeDisplayBox(TextZ);
    SetBoxColour(TextZ, BoxColour::ButtonFace);

    Textbiao4 = addListBox(this, QStringLiteral("Textbiao4"), QStringLiteral("参数列表"), 8070, 2010, 3450, 5010);

    // The group box is the viewport: it clips the picture, which covers it and hides its caption.
    Frame1 = addFrame(this, QStringLiteral("Frame1"), QStringLiteral("从下列表中分别选取下列参数"), 315, 2010,
                      kViewportWidth, kViewportHeight);
    picMap = new PictureBox(Picture::FactorTables, Frame1);
    picMap->setObjectName(QStringLiteral("picMap"));
    // The cells the design's values are read at, tinted as a teaching aid.
    picMap->setMarkedCells([this] { return ReadingCells(Picture::FactorTables, DesignReading(rec())); });
    vsbMap = AddMapBar(this, QStringLiteral("vsbMap"), Qt::Vertical, Twips(picMap->height()) - kViewportHeight,
                       TwipsRect(7515, 2010, 300, kViewportHeight));
    hsbMap = AddMapBar(this, QStringLiteral("hsbMap"), Qt::Horizontal, Twips(picMap->width()) - kViewportWidth,
                       TwipsRect(315, 7560, kViewportWidth, 300));

    cmdNext = addButton(this, QStringLiteral("cmdNext"), QStringLiteral("下一步"), 10395, 7350, 1200, 500);
    cmdBack = addButton(this, QStringLiteral("cmdBack"), QStringLiteral("上一步"), 9195, 7350, 1200, 500);
    cmdEnd = addButton(this, QStringLiteral("cmdEnd"), QStringLiteral("结束"), 7995, 7350, 1200, 500);
    setNavigation(Textbiao4, cmdEnd, cmdBack, cmdNext);

    SetTabChain({TextP1, cmdCha1, TextΔP1, cmdCha2, TextKα, cmdCha3, TextKL, cmdZ, cmdNext, cmdBack, cmdEnd, Frame1, vsbMap,
                 hsbMap});

    cmdZ->setEnabled(false);
    cmdNext->setEnabled(false);
    cmdBack->setEnabled(false);
    picMap->move(0, 0);
    vsbMap->raise();
    hsbMap->raise();
    ScrollViewerByWheel(Frame1, vsbMap, hsbMap);

    for (QLineEdit *box : {TextP1, TextΔP1, TextKα, TextKL})
        InstallNumericKeyFilter(box);
    connect(TextP1, &QLineEdit::textChanged, this, [this] { TextP1_changed(); });
    connect(TextΔP1, &QLineEdit::textChanged, this, [this] { TextΔP1_changed(); });
    connect(TextKα, &QLineEdit::textChanged, this, [this] { TextKα_changed(); });
    connect(TextKL, &QLineEdit::textChanged, this, [this] { TextKL_changed(); });
    connect(cmdCha1, &QPushButton::clicked, this, [this] { cmdCha1_clicked(); });
    connect(cmdCha2, &QPushButton::clicked, this, [this] { cmdCha2_clicked(); });
    connect(cmdCha3, &QPushButton::clicked, this, [this] { cmdCha3_clicked(); });
    connect(cmdZ, &QPushButton::clicked, this, [this] { cmdZ_clicked(); });
    connect(cmdNext, &QPushButton::clicked, this, [this] { cmdNext_clicked(); });
    connect(vsbMap, &QScrollBar::valueChanged, this, [this](int value) { vsbMap_changed(value); });
    connect(vsbMap, &QScrollBar::sliderMoved, this, [this](int value) { vsbMap_scrolled(value); });
    connect(hsbMap, &QScrollBar::valueChanged, this, [this](int value) { hsbMap_changed(value); });
    connect(hsbMap, &QScrollBar::sliderMoved, this, [this](int value) { hsbMap_scrolled(value); });
    TextP1->setFocus();
}

void FormZ::resetForChangedEarlierStep() { cmdNext->setEnabled(false); }

void FormZ::enteredByNext() { SetCaption(Labeli, session().ratioHint()); }

void FormZ::focusFactorBox(int dialogIndex)
{
    QLineEdit *boxes[] = {TextP1, TextΔP1, TextKα};
    if (dialogIndex >= 1 && dialogIndex <= 3)
        boxes[dialogIndex - 1]->setFocus(Qt::OtherFocusReason);
}

void FormZ::TextP1_changed() { factorChanged(TextP1, &DesignSession::setP1, cmdCha2); }

void FormZ::TextΔP1_changed() { factorChanged(TextΔP1, &DesignSession::setDeltaP1, cmdCha3); }

void FormZ::TextKα_changed() { factorChanged(TextKα, &DesignSession::setKalpha, nullptr); }

void FormZ::factorChanged(QLineEdit *box, void (DesignSession::*set)(float), QPushButton *nextCalculator)
{
    session().markChanged(4);
    const float factor = BoxValue(box);
    (session().*set)(factor);
    if (nextCalculator)
        nextCalculator->setEnabled(true);
    SetBoxColour(TextZ, BoxColour::ButtonFace);
    cmdNext->setEnabled(false);
    if (factor == 0)
        cmdZ->setEnabled(false);
    else if (!TextKL->text().isEmpty())
        cmdZ->setEnabled(true);
}

void FormZ::TextKL_changed()
{
    session().markChanged(4);
    session().setKL(BoxValue(TextKL));
    cmdNext->setEnabled(false);
    SetBoxColour(TextZ, BoxColour::ButtonFace);
    cmdZ->setEnabled(rec().KL != 0);
}

void FormZ::cmdCha1_clicked() { emit interpolationRequested(1); }
void FormZ::cmdCha2_clicked() { emit interpolationRequested(2); }
void FormZ::cmdCha3_clicked() { emit interpolationRequested(3); }

void FormZ::cmdZ_clicked()
{
    const std::optional<float> z = BeltCount(rec().Pc, rec().P1, rec().deltaP1, rec().Kalpha, rec().KL);
    if (!z) {
        ShowInvalidParameter(this);
        return;
    }
    session().setZ(*z);
    const QString question = QStringLiteral("V带根数Z通常应小于8～10根，计算结果") + RealText(rec().z)
                             + QStringLiteral("根是否合理？") + kCrLf + QStringLiteral("如果不合理，请重新选择V带型号。");
    if (AskYesNo(this, question))
        finishStep(TextZ, RealText(rec().z) + QStringLiteral("根"), Step4Segment(rec()));
    else
        emit redoRequested(Redo::BeltType);
}

void FormZ::cmdNext_clicked() { emit nextRequested(); }

void FormZ::vsbMap_changed(int value) { picMap->move(picMap->x(), -Px(value)); }
void FormZ::vsbMap_scrolled(int value) { picMap->move(picMap->x(), -Px(value)); }
void FormZ::hsbMap_changed(int value) { picMap->move(-Px(value), picMap->y()); }
void FormZ::hsbMap_scrolled(int value) { picMap->move(-Px(value), picMap->y()); }
