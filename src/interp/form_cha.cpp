#include "interp/form_cha.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>

#include "core/design_math.h"
#include "core/number_text.h"
#include "shell/colours.h"
#include "shell/guide_window.h"
#include "shell/messages.h"
#include "shell/numeric_entry.h"

namespace {

struct Row
{
    const char *box;
    const char *label;
    const char *caption;
    int maxLength;  // 0: no limit
};

// Rows in screen order: upper x, lower x, upper y, lower y, x, result.
struct Config
{
    Row rows[6];
    int firstTop;
    int lowerXLabelLeft;
    bool limitToolTip;
};

const Config kConfigs[3] = {
    {{{"TextFdd1", "Label1", "dd1的上限值", 6},
      {"TextBdd1", "Label3", "dd1的下限值", 6},
      {"TextFP1", "Label9", "P1的上限值", 5},
      {"TextBP1", "Label8", "P1的下限值", 5},
      {"TextJdd1", "Label5", "计算的dd1值", 6},
      {"TextJP1", "Label7", "计算的P1值", 0}},
     180,
     330,
     true},
    {{{"TextFn1", "Label1", "n1的上限值", 5},
      {"TextBn1", "Label3", "n1的下限值", 5},
      {"TextFΔP1", "Label2", "ΔP1的上限值", 5},
      {"TextBΔP1", "Label4", "ΔP1的下限值", 5},
      {"TextJn1", "Label5", "计算的n1值", 5},
      {"TextJΔP1", "Label6", "计算的ΔP1值", 0}},
     165,
     330,
     false},
    {{{"TextFα", "Label1", "α的上限值", 6},
      {"TextBα", "Label3", "α的下限值", 6},
      {"TextFKα", "Label2", "Kα的上限值", 5},
      {"TextBKα", "Label4", "Kα的下限值", 5},
      {"TextJα", "Label5", "计算的α值", 6},
      {"TextJKα", "Label6", "计算的Kα值", 0}},
     165,
     360,
     false},
};

constexpr int kLabelLeft = 330;
constexpr int kBoxLeft = 1710;
constexpr int kRowPitch = 540;
// As in the step windows, a label's text starts 75 twips below the top of its box.
constexpr int kLabelDrop = 75;

QString Utf8(const char *text) { return QString::fromUtf8(text); }

}  // namespace

FormCha::FormCha(int index)
    : VbWindow(QStringLiteral("FormCha%1").arg(index), QStringLiteral("插入法计算中间值"), 3105, 4020), m_index(index)
{
    Q_ASSERT(index >= 1 && index <= 3);
    const Config &config = kConfigs[index - 1];

    QLabel **labels[6] = {&LabelFx, &LabelBx, &LabelFy, &LabelBy, &LabelJx, &LabelJy};
    QLineEdit **boxes[6] = {&TextFx, &TextBx, &TextFy, &TextBy, &TextJx, &TextJy};
    for (int r = 0; r < 6; ++r) {
        const Row &row = config.rows[r];
        const int top = config.firstTop + r * kRowPitch;
        const int labelLeft = r == 1 ? config.lowerXLabelLeft : kLabelLeft;
        *labels[r] = addLabel(this, Utf8(row.label), Utf8(row.caption), labelLeft, top + kLabelDrop);
        *boxes[r] = addTextBox(this, Utf8(row.box), Utf8(row.caption), kBoxLeft, top, 1000, 315, row.maxLength);
    }
    if (config.limitToolTip) {
        TextFx->setToolTip(QStringLiteral("上限与下限不能相等"));
        TextBx->setToolTip(QStringLiteral("上限与下限不能相等"));
    }

    cmdCle = addButton(this, QStringLiteral("cmdCle"), QStringLiteral("清除"), 210, 3420, 800, 400);
    cmdJS = addButton(this, QStringLiteral("cmdJS"), QStringLiteral("计算"), 1140, 3420, 800, 400);
    cmdEnd = addButton(this, QStringLiteral("cmdEnd"), QStringLiteral("关闭"), 2085, 3420, 800, 400);

    TextJx->setEnabled(false);
    SetBoxColour(TextJx, BoxColour::ButtonFace);
    cmdJS->setEnabled(false);
    cmdCle->setEnabled(false);
    MakeDisplayBox(TextJy);
    SetBoxColour(TextJy, BoxColour::ButtonFace);

    SetTabChain({TextFx, TextBx, TextFy, TextBy, TextJx, cmdJS, cmdEnd, cmdCle, TextJy});

    for (QLineEdit *box : {TextFx, TextBx, TextFy, TextBy, TextJx})
        InstallNumericKeyFilter(box);
    connect(TextBy, &QLineEdit::textChanged, this, [this] { TextBy_changed(); });
    connect(TextJx, &QLineEdit::textChanged, this, [this] { TextJx_changed(); });
    connect(cmdJS, &QPushButton::clicked, this, [this] { cmdJS_clicked(); });
    connect(cmdCle, &QPushButton::clicked, this, [this] { cmdCle_clicked(); });
    connect(cmdEnd, &QPushButton::clicked, this, [this] { cmdEnd_clicked(); });
    // Escape closes the calculator as "关闭" does.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, [this] { cmdEnd_clicked(); });
    SetGuideSection(this, CalculatorGuideHeading());
    TextFx->setFocus();
}

void FormCha::TextBy_changed()
{
    TextJx->setEnabled(true);
    SetBoxColour(TextJx, BoxColour::Window);
}

void FormCha::TextJx_changed() { cmdJS->setEnabled(true); }

void FormCha::cmdJS_clicked()
{
    m_xu = BoxValue(TextFx);
    m_yu = BoxValue(TextFy);
    m_xl = BoxValue(TextBx);
    m_yl = BoxValue(TextBy);
    m_x = BoxValue(TextJx);
    // Compared as the stored reals, so "100" and "100.0" are the same limit.
    if (m_xu == m_xl) {
        ShowExclamation(this, QStringLiteral("上限与下限不能相等"));
        return;
    }
    const std::optional<float> y = Interpolate(m_xu, m_xl, m_yu, m_yl, m_x);
    if (!y) {
        ShowInvalidParameter(this);
        return;
    }
    m_result = *y;
    TextJy->setText(RealText(m_result));
    SetBoxColour(TextJy, BoxColour::Window);
    cmdCle->setEnabled(true);
}

void FormCha::cmdCle_clicked()
{
    // setText rather than clear(): it empties a box the key filter has left read-only as well.
    for (QLineEdit *box : {TextFx, TextFy, TextBx, TextBy, TextJx, TextJy})
        box->setText(QString());
    TextJx->setEnabled(false);
    SetBoxColour(TextJx, BoxColour::ButtonFace);
    SetBoxColour(TextJy, BoxColour::ButtonFace);
    cmdJS->setEnabled(false);
}

void FormCha::cmdEnd_clicked()
{
    unloadByProgram();  // the deletion is deferred: the dialog is still there for its receivers
    emit closed();
}
