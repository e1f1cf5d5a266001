#include "random_use/invariants.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <cmath>

#include "app/wizard.h"
#include "core/design_report.h"
#include "interp/form_cha.h"
#include "output/report_window.h"
#include "random_use/answerer.h"
#include "shell/list_box.h"
#include "steps/form_dai_xing.h"
#include "steps/form_f0.h"
#include "steps/form_vdai_main.h"
#include "steps/form_z.h"
#include "steps/forma.h"
#include "testkit_formula.h"

namespace {

// The pulley structure the design method gives for a datum diameter, written here apart from the
// program's own rule so that a fault in it shows.
QString StructureOf(double dd)
{
    return dd <= 200   ? QStringLiteral("实心式结构")
           : dd <= 300 ? QStringLiteral("腹板式结构")
                       : QStringLiteral("轮辐式结构");
}

}  // namespace

namespace random_use {

void Invariants::restart(Wizard &wizard, const QSet<const QObject *> &pasted)
{
    m_wizard = &wizard;
    m_pasted = &pasted;
    m_confirmedSpeeds.clear();
    m_confirmedAngles.clear();
}

QString Invariants::check()
{
    for (QString (Invariants::*part)() : {&Invariants::checkRecord, &Invariants::checkTexts, &Invariants::checkLists,
                                          &Invariants::checkBoxes, &Invariants::checkConsistency, &Invariants::checkReport})
        if (QString broken = (this->*part)(); !broken.isEmpty())
            return broken;
    return {};
}

QList<QWidget *> Invariants::loadedWindows() const
{
    QList<QWidget *> windows;
    for (int k = 1; k <= 5; ++k)
        if (StepWindow *w = m_wizard->loadedStep(k))
            windows << w;
    for (int i = 1; i <= 3; ++i)
        if (FormCha *d = m_wizard->openDialog(i))
            windows << d;
    return windows;
}

QString Invariants::checkReport()
{
    const ReportWindow *report = m_wizard->openReport();
    if (!report || !report->isVisible())
        return {};
    const auto *five = static_cast<FormF0 *>(m_wizard->loadedStep(5));
    if (!five || !five->isVisible() || !five->cmdSave->isEnabled())
        return QStringLiteral("a report is open while step 5's list is not the finished design on show");
    if (report->report().list != five->Textbiao5->text())
        return QStringLiteral("the report's appendix is not step 5's list:\n%1").arg(report->report().list);
    // Read as a teacher checks a report by hand: every relation it states between numbers holds.
    if (const QStringList broken = FalseRelations(report->report()); !broken.isEmpty())
        return QStringLiteral("the open report states a false relation:\n") + broken.join(QLatin1Char('\n'));
    return {};
}

QString Invariants::checkConsistency()
{
    noteConfirmations();
    for (int k = 1; k <= 5; ++k) {
        StepWindow *w = m_wizard->loadedStep(k);
        if (!w)
            continue;
        const QString list = w->listBox()->text();
        if (const QString why = refusedValueIn(list); !why.isEmpty())
            return QStringLiteral("the list of step %1 holds %2:\n%3").arg(k).arg(why, list);
        QPushButton *onward = k < 5 ? w->nextButton() : static_cast<FormF0 *>(w)->cmdSave;
        if (!w->isVisible() || !onward->isEnabled())
            continue;
        for (const Source &source : sources(k)) {
            const QString line = LineAfter(list, source.label);
            if (line != source.shown)
                return QStringLiteral("the list of step %1 says «%2%3» while %4 shows «%5»:\n%6")
                    .arg(k)
                    .arg(source.label, line, source.box, source.shown, list);
        }
    }
    return {};
}

QString Invariants::LineAfter(const QString &list, const QString &label)
{
    for (const QString &line : list.split(QStringLiteral("\r\n")))
        if (line.startsWith(label))
            return LeadingNumberOr(line.mid(label.size()));
    return QStringLiteral("(no line)");
}

QString Invariants::LeadingNumberOr(const QString &value)
{
    static const QRegularExpression number(QStringLiteral("^-?[0-9]+\\.?[0-9]*(E[-+][0-9]+)?"));
    const QRegularExpressionMatch m = number.match(value);
    return m.hasMatch() ? m.captured(0) : value;
}

QList<Invariants::Source> Invariants::sources(int step) const
{
    QList<Source> out;
    const auto input = [&out](const char *label, QLineEdit *box) {
        out.append({QString::fromUtf8(label), box->objectName(), InputValue(box)});
    };
    const auto result = [&out](const char *label, QLineEdit *box) {
        out.append({QString::fromUtf8(label), box->objectName(), ResultValue(box)});
    };
    auto *one = static_cast<FormVdaiMain *>(m_wizard->loadedStep(1));
    input("·V带传递功率P=", one->TextP);
    input("·原动机转速n1=", one->Textn1);
    input("·从动轮转速n2=", one->Textn2);
    input("·V带传动的滑动率ε=", one->Textε);
    QString option = QStringLiteral("(none)");
    for (QRadioButton *o : one->Option1)
        if (o->isChecked())
            option = o->text();
    out.append({QStringLiteral("·工作机载荷性质："), QStringLiteral("the chosen option"), option});
    input("·工况系数KA=", one->TextKA);
    result("·计算功率Pc=", one->TextPc);
    if (step < 2)
        return out;
    auto *two = static_cast<FormDaiXing *>(m_wizard->loadedStep(2));
    out.append({QStringLiteral("·V带型号："), QStringLiteral("ComboDaiXing"), two->ComboDaiXing->currentText()});
    input("·小带轮基准直径dd1=", two->TextDd1);
    result("·大带轮基准直径dd2=", two->TextDd2);
    result("·V带传动的带速V=", two->TextV);
    if (step < 3)
        return out;
    auto *three = static_cast<Forma *>(m_wizard->loadedStep(3));
    input("·基准长度Ld=", three->TextLd);
    result("·实际中心距a=", three->Texta);
    result("·小带轮包角α1=", three->Textα1);
    if (step < 4)
        return out;
    auto *four = static_cast<FormZ *>(m_wizard->loadedStep(4));
    input("·单根V带的基本额定功率P1=", four->TextP1);
    input("·i≠1时额定功率的增量ΔP1=", four->TextΔP1);
    input("·包角修正系数Kα=", four->TextKα);
    input("·带长修正系数KL=", four->TextKL);
    result("·V带的根数Z=", four->TextZ);
    if (step < 5)
        return out;
    auto *five = static_cast<FormF0 *>(m_wizard->loadedStep(5));
    result("·V带的张紧力F0=", five->TextF0);
    result("·作用在轴上的载荷FQ=", five->TextFQ);
    const QString small = StructureOf(LeadingValue(two->TextDd1->text()));
    const QString large = StructureOf(ReadBack(two->TextDd2->text()));
    out.append({QStringLiteral("·小带轮结构推荐使用"), QStringLiteral("dd1"), small});
    out.append({QStringLiteral("·大带轮结构推荐使用"), QStringLiteral("dd2"), large});
    return out;
}

void Invariants::noteConfirmations()
{
    static const QRegularExpression speed(QStringLiteral("^带速V一般为5～25m/s，计算结果(.*)m/s是否合理？"));
    static const QRegularExpression angle(QStringLiteral("计算结果(.*)°是否合理？"));
    const QList<SeenDialog> &seen = m_answerer->seen();
    for (; m_confirmationsRead < seen.size(); ++m_confirmationsRead) {
        const SeenDialog &d = seen.at(m_confirmationsRead);
        if (d.answer != QLatin1String("Yes"))
            continue;
        if (const auto m = speed.match(d.text); m.hasMatch())
            m_confirmedSpeeds.insert(m.captured(1));
        else if (const auto m = angle.match(d.text); m.hasMatch() && d.text.startsWith(QStringLiteral("小带轮包角")))
            m_confirmedAngles.insert(m.captured(1));
    }
}

QString Invariants::refusedValueIn(const QString &list) const
{
    const auto value = [&list](const QString &label) { return LineAfter(list, label); };
    if (const QString ka = value(QStringLiteral("·工况系数KA="));
        ka != QLatin1String("(no line)") && (ka.toFloat() < 1.0f || ka.toFloat() > 1.8f))
        return QStringLiteral("KA = ") + ka;
    if (const QString e = value(QStringLiteral("·V带传动的滑动率ε="));
        e != QLatin1String("(no line)") && e.toFloat() > 0.02f)
        return QStringLiteral("ε = ") + e;
    if (const QString v = value(QStringLiteral("·V带传动的带速V="));
        v != QLatin1String("(no line)") && (v.toFloat() < 5 || v.toFloat() > 25) && !m_confirmedSpeeds.contains(v))
        return QStringLiteral("an unconfirmed speed ") + v;
    if (const QString a = value(QStringLiteral("·小带轮包角α1="));
        a != QLatin1String("(no line)") && (a.toFloat() < 90 || (a.toFloat() < 120 && !m_confirmedAngles.contains(a))))
        return QStringLiteral("a refused angle ") + a;
    if (const QString a = value(QStringLiteral("·实际中心距a=")); a != QLatin1String("(no line)") && !(a.toDouble() > 0))
        return QStringLiteral("a centre distance not above zero ") + a;
    if (const QString d = value(QStringLiteral("·大带轮基准直径dd2="));
        d != QLatin1String("(no line)") && !(d.toDouble() > 0))
        return QStringLiteral("a large pulley not above zero ") + d;
    return {};
}

QString Invariants::checkRecord()
{
    const DesignRecord &r = m_wizard->session().record();
    const std::pair<const char *, float> fields[] = {
        {"P", r.P},           {"n1", r.n1},         {"n2", r.n2},   {"epsilon", r.epsilon},
        {"KA", r.KA},         {"Pc", r.Pc},         {"dd1", r.dd1}, {"dd2", r.dd2},
        {"v", r.v},           {"a", r.a},           {"a0", r.a0},   {"Ld", r.Ld},
        {"Ld0", r.Ld0},       {"alpha1", r.alpha1}, {"P1", r.P1},   {"deltaP1", r.deltaP1},
        {"Kalpha", r.Kalpha}, {"KL", r.KL},         {"z", r.z},     {"q", r.q},
        {"F0", r.F0},         {"FQ", r.FQ}};
    for (const auto &[name, value] : fields)
        if (!std::isfinite(value))
            return QStringLiteral("the record field %1 holds %2").arg(QLatin1String(name)).arg(value);
    if (StepWindow *w = m_wizard->loadedStep(2); w && !std::isfinite(static_cast<FormDaiXing *>(w)->dd2Computed))
        return QStringLiteral("the computed dd2 is not finite");
    return {};
}

QString Invariants::checkTexts()
{
    static const QRegularExpression undefined(QStringLiteral("(?<![A-Za-z])(inf|nan)(?![A-Za-z])"),
                                              QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression number(QStringLiteral("[0-9]+\\.?[0-9]*(E[-+][0-9]+)?"));
    for (QWidget *window : loadedWindows()) {
        QList<std::pair<QObject *, QString>> texts;
        // A pasted text is the user's own and is only read by LeadingValue.
        for (QLineEdit *box : window->findChildren<QLineEdit *>())
            if (!m_pasted->contains(box))
                texts.append({box, box->text()});
        for (QLabel *label : window->findChildren<QLabel *>())
            texts.append({label, label->text()});
        for (ListBox *list : window->findChildren<ListBox *>())
            texts.append({list, list->text()});
        for (const auto &[widget, text] : texts) {
            if (undefined.match(text).hasMatch())
                return QStringLiteral("%1 shows «%2»").arg(NameOf(widget), text);
            for (auto it = number.globalMatch(text); it.hasNext();) {
                const QString token = it.next().captured();
                if (!std::isfinite(static_cast<float>(token.toDouble())))
                    return QStringLiteral("%1 shows %2, too large for a real").arg(NameOf(widget), token);
            }
        }
    }
    return {};
}

// Every list box shows the list the session holds for its step.
QString Invariants::checkLists()
{
    for (int k = 1; k <= 5; ++k) {
        StepWindow *w = m_wizard->loadedStep(k);
        if (!w)
            continue;
        const QString text = w->listBox()->text();
        if (const QString why = ListShapeProblem(k, text); !why.isEmpty())
            return QStringLiteral("the list of step %1 %2:\n%3").arg(k).arg(why, text);
        if (const QString held = m_wizard->session().listThrough(k); text != held)
            return QStringLiteral("the list box of step %1 shows\n%2\ninstead of the session's\n%3").arg(k).arg(text, held);
    }
    return {};
}

QString Invariants::ListShapeProblem(int step, const QString &text)
{
    if (text.isEmpty())
        return {};
    if (!text.endsWith(QStringLiteral("\r\n")))
        return QStringLiteral("does not end with CR LF");
    QStringList lines = text.split(QStringLiteral("\r\n"));
    lines.removeLast();
    for (const QString &line : lines)
        if (line.contains(QLatin1Char('\r')) || line.contains(QLatin1Char('\n')))
            return QStringLiteral("has a line break that is not CR LF");
    static const QList<QStringList> labels = {
        {"≡≡≡≡≡参数列表≡≡≡≡≡", "·V带传递功率P=", "·原动机转速n1=", "·从动轮转速n2=", "·V带传动的滑动率ε=",
         "·工作机载荷性质：", "·工况系数KA=", "·计算功率Pc="},
        {"≡≡≡≡≡≡≡≡≡≡≡≡≡≡", "·V带型号：", "·小带轮基准直径dd1=", "·大带轮基准直径dd2=", "·V带传动的带速V="},
        {"≡≡≡≡≡≡≡≡≡≡≡≡≡≡", "·基准长度Ld=", "·实际中心距a=", "·小带轮包角α1="},
        {"≡≡≡≡≡≡≡≡≡≡≡≡≡≡",
         "·单根V带的基本额定功率P1=", "·i≠1时额定功率的增量ΔP1=", "·包角修正系数Kα=", "·带长修正系数KL=", "·V带的根数Z="},
        {"≡≡≡≡≡≡≡≡≡≡≡≡≡≡", "·V带的张紧力F0=", "·作用在轴上的载荷FQ=", "·小带轮结构推荐使用", "·", "·大带轮结构推荐使用",
         "·"}};
    int at = 0;
    int segment = 0;
    while (at < lines.size()) {
        if (segment >= labels.size())
            return QStringLiteral("has lines after step 5");
        const QStringList &expected = labels.at(segment);
        if (lines.at(at) != expected.first())
            return QStringLiteral("has «%1» where «%2» belongs").arg(lines.at(at), expected.first());
        for (int i = 1; i < expected.size(); ++i)
            if (at + i >= lines.size() || !lines.at(at + i).startsWith(expected.at(i)))
                return QStringLiteral("lacks the line «%1…» of step %2").arg(expected.at(i)).arg(segment + 1);
        at += int(expected.size());
        ++segment;
    }
    if (segment != step && segment != step - 1)
        return QStringLiteral("holds the lines of steps 1 to %1").arg(segment);
    if (segment == 0)
        return QStringLiteral("has no head");
    return {};
}

QString Invariants::checkBoxes()
{
    static const QRegularExpression allowed(QStringLiteral("^[0-9]*\\.?[0-9]*$"));
    for (QWidget *window : loadedWindows())
        for (QLineEdit *box : window->findChildren<QLineEdit *>()) {
            if (box->focusPolicy() == Qt::NoFocus)
                continue;
            if (box->maxLength() < 32767 && box->text().size() > box->maxLength())
                return QStringLiteral("%1 holds more than %2 characters").arg(NameOf(box)).arg(box->maxLength());
            if (!m_pasted->contains(box) && !allowed.match(box->text()).hasMatch())
                return QStringLiteral("%1 holds «%2»").arg(NameOf(box), box->text());
        }
    return {};
}

}  // namespace random_use
