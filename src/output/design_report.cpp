#include "output/design_report.h"

#include <QRegularExpression>
#include <QTextDocument>
#include <cmath>

#include "core/design_math.h"
#include "core/design_record.h"
#include "core/design_session.h"
#include "core/number_text.h"
#include "core/parameter_list.h"
#include "output/report_tables.h"
#include "shell/fonts.h"

namespace {

using Kind = ReportLine::Kind;

QString R(float value) { return RealText(value); }

// A derived number the list does not hold (a quotient, a ratio): rounded by "0.##" and shown as
// the windows show a rounded result.
QString Rounded(double value) { return FitsReal(value) ? RealText(ReadBack(Format2(value))) : QStringLiteral("—"); }

class Composer
{
public:
    explicit Composer(DesignReport &report) : m_report(report) {}

    void section(const QString &heading) { m_report.sections.append({heading, {}}); }
    void line(Kind kind, const QString &text) { m_report.sections.last().lines.append({kind, text}); }
    void text(const QString &t) { line(Kind::Text, t); }
    void formula(const QString &t) { line(Kind::Formula, t); }
    void check(const QString &t) { line(Kind::Check, QStringLiteral("校核：") + t); }
    void notice(const QString &t) { line(Kind::Notice, t); }

    // Where a value came from a table: the table and its point, the program's value there, and
    // a notice when the two differ.
    void table(const TableLookup &lookup, float taken)
    {
        QString value;
        if (lookup.value && lookup.upper && *lookup.upper != *lookup.value)
            value = R(*lookup.value) + QStringLiteral("～") + R(*lookup.upper) + lookup.unit;
        else if (lookup.value)
            value = R(*lookup.value) + lookup.unit;
        line(Kind::Table, QStringLiteral("查") + lookup.table + QStringLiteral("（") + lookup.point + QStringLiteral("）：")
                              + (lookup.value ? QStringLiteral("本程序表中数据为") + value
                                              : QStringLiteral("本程序表中该处没有数值")));
        if (!DiffersFromTable(lookup, taken))
            return;
        if (lookup.value && lookup.upper && *lookup.upper != *lookup.value)
            line(Kind::Notice, QStringLiteral("查表值为") + R(*lookup.value) + QStringLiteral("～") + R(*lookup.upper)
                                   + QStringLiteral("，请核对所取数值"));
        else if (lookup.value)
            line(Kind::Notice, QStringLiteral("查表值约为") + R(*lookup.value) + QStringLiteral("，请核对所取数值"));
        else
            line(Kind::Notice, QStringLiteral("表中查不到该处的数值，请核对所取数值"));
    }

private:
    DesignReport &m_report;
};

QString Verdict(bool ok) { return ok ? QStringLiteral("，合格") : QStringLiteral("，不合格"); }

QString StructureCondition(const QString &name, float d, PulleyStructure structure)
{
    const QString value = name + QStringLiteral(" = ") + R(d) + QStringLiteral(" mm");
    switch (structure) {
    case PulleyStructure::Solid: return value + QStringLiteral(" ≤ 200 mm");
    case PulleyStructure::Web: return QStringLiteral("200 mm < ") + value + QStringLiteral(" ≤ 300 mm");
    case PulleyStructure::Spoked: return value + QStringLiteral(" > 300 mm");
    case PulleyStructure::None: break;
    }
    return value;
}

void ComposeConditions(Composer &c, const DesignRecord &r)
{
    c.section(QStringLiteral("一、设计条件"));
    c.text(QStringLiteral("传递功率 P = ") + R(r.P) + QStringLiteral(" kW"));
    c.text(QStringLiteral("原动机转速 n_{1} = ") + R(r.n1) + QStringLiteral(" r/min"));
    c.text(QStringLiteral("从动轮转速 n_{2} = ") + R(r.n2) + QStringLiteral(" r/min"));
    c.text(QStringLiteral("V带传动的滑动率 ε = ") + R(r.epsilon));
    c.text(QStringLiteral("工作机载荷性质：") + r.loadType);
}

void ComposePower(Composer &c, const DesignRecord &r)
{
    c.section(QStringLiteral("二、计算功率"));
    c.text(QStringLiteral("工况系数 K_{A} = ") + R(r.KA));
    c.table(LookUpKa(r), r.KA);
    c.formula(QStringLiteral("P_{c} = K_{A} P = ") + R(r.KA) + QStringLiteral(" × ") + R(r.P) + QStringLiteral(" = ")
              + R(r.Pc) + QStringLiteral(" kW"));
    if (DesignLimits::KaWithinLimits(r.KA))
        c.check(QStringLiteral("1 ≤ K_{A} = ") + R(r.KA) + QStringLiteral(" ≤ 1.8，合格"));
    else
        c.check(QStringLiteral("K_{A} = ") + R(r.KA) + QStringLiteral("，不在1～1.8之内，不合格"));
    if (DesignLimits::SlipRateWithinLimit(r.epsilon))
        c.check(QStringLiteral("ε = ") + R(r.epsilon) + QStringLiteral(" ≤ 0.02，合格"));
    else
        c.check(QStringLiteral("ε = ") + R(r.epsilon) + QStringLiteral(" > 0.02，不合格"));
}

void ComposeType(Composer &c, const DesignRecord &r)
{
    c.section(QStringLiteral("三、V带型号"));
    c.text(QStringLiteral("根据 P_{c} = ") + R(r.Pc) + QStringLiteral(" kW 和 n_{1} = ") + R(r.n1)
           + QStringLiteral(" r/min，由普通V带选型图选定") + r.beltTypeName);
    c.text(r.beltTypeName + QStringLiteral("小带轮的最小基准直径 d_{dmin} = ") + IntegerText(r.ddMin)
           + QStringLiteral(" mm，V带每米长度的质量 q = ") + R(r.q) + QStringLiteral(" kg/m"));
}

void ComposeDiameters(Composer &c, const DesignRecord &r)
{
    c.section(QStringLiteral("四、带轮基准直径与带速"));
    c.text(QStringLiteral("由带轮基准直径系列选取小带轮基准直径 d_{d1} = ") + R(r.dd1) + QStringLiteral(" mm"));
    const bool belowMinimum = DesignLimits::SmallPulleyBelowMinimum(r.dd1, r.ddMin);
    c.check(QStringLiteral("d_{d1} = ") + R(r.dd1) + (belowMinimum ? QStringLiteral(" mm < d_{dmin} = ") : QStringLiteral(" mm ≥ d_{dmin} = "))
            + IntegerText(r.ddMin) + QStringLiteral(" mm") + Verdict(!belowMinimum));
    if (const std::optional<float> proposed = ProposedDd2(r.epsilon, r.dd1, r.n1, r.n2))
        c.formula(QStringLiteral("d_{d2}' = (1 − ε) d_{d1} n_{1} / n_{2} = (1 − ") + R(r.epsilon) + QStringLiteral(") × ")
                  + R(r.dd1) + QStringLiteral(" × ") + R(r.n1) + QStringLiteral(" / ") + R(r.n2) + QStringLiteral(" = ")
                  + R(*proposed) + QStringLiteral(" mm"));
    c.text(QStringLiteral("按带轮基准直径系列圆整，取大带轮基准直径 d_{d2} = ") + R(r.dd2) + QStringLiteral(" mm"));
    c.formula(QStringLiteral("v = π d_{d1} n_{1} / (60 × 1000) = π × ") + R(r.dd1) + QStringLiteral(" × ") + R(r.n1)
              + QStringLiteral(" / 60000 = ") + R(r.v) + QStringLiteral(" m/s"));
    const QString v = QStringLiteral("v = ") + R(r.v) + QStringLiteral(" m/s");
    if (DesignLimits::SpeedWithinAdvisedRange(r.v))
        c.check(QStringLiteral("5 m/s ≤ ") + v + QStringLiteral(" ≤ 25 m/s，合格"));
    else if (r.speedAcceptedOutsideRange)
        c.check(v + QStringLiteral("，不在一般范围5～25 m/s之内，经设计者确认接受（超出推荐范围）"));
    else
        c.check(v + QStringLiteral("，不在一般范围5～25 m/s之内，不合格"));
}

QString Mm(float value) { return R(value) + QStringLiteral(" mm"); }

void ComposeLength(Composer &c, const DesignRecord &r)
{
    c.section(QStringLiteral("五、中心距、基准长度与包角"));
    // Ld' and a are those of the a0 and diameters they were computed from, which later edits in
    // steps 2 and 3 may have left behind.
    const LengthBasis &b = r.lengthBasis;
    // Step 3 shows no Ld' that does not fit a real, and then takes it as 0.
    const std::optional<double> ldPrime = InitialDatumLength(b.dd1, b.dd2, b.a0);
    const std::optional<float> upper = A0UpperBound(r.dd1, r.dd2);
    const double lower = A0LowerBound(r.dd1, r.dd2);
    const QString upperText = upper ? R(*upper) : QStringLiteral("—");
    c.formula(QStringLiteral("0.7(d_{d1} + d_{d2}) ≤ a_{0} ≤ 2(d_{d1} + d_{d2})：0.7 × (") + R(r.dd1) + QStringLiteral(" + ")
              + R(r.dd2) + QStringLiteral(") = ") + DoubleText(lower) + QStringLiteral(" mm，2 × (") + R(r.dd1)
              + QStringLiteral(" + ") + R(r.dd2) + QStringLiteral(") = ") + upperText + QStringLiteral(" mm"));
    if (upper && b.a0 >= lower && b.a0 <= *upper)
        c.check(DoubleText(lower) + QStringLiteral(" mm ≤ a_{0} = ") + Mm(b.a0) + QStringLiteral(" ≤ ") + upperText
                + QStringLiteral(" mm，合格"));
    else
        c.check(QStringLiteral("a_{0} = ") + Mm(b.a0) + QStringLiteral("，不在推荐范围") + DoubleText(lower) + QStringLiteral("～")
                + upperText + QStringLiteral(" mm之内，超出推荐范围"));
    c.formula(QStringLiteral("L_{d}' = 2a_{0} + π(d_{d1} + d_{d2})/2 + (d_{d2} − d_{d1})^{2}/(4a_{0}) = 2 × ") + R(b.a0)
              + QStringLiteral(" + π × (") + R(b.dd1) + QStringLiteral(" + ") + R(b.dd2) + QStringLiteral(")/2 + (")
              + R(b.dd2) + QStringLiteral(" − ") + R(b.dd1) + QStringLiteral(")^{2}/(4 × ") + R(b.a0)
              + QStringLiteral(") = ") + (ldPrime ? Mm(r.Ld0) : QStringLiteral("—")));
    if (!ldPrime)
        c.notice(QStringLiteral("L_{d}'超出数值范围，无法计算；实际中心距a按L_{d}' = ") + Mm(r.Ld0) + QStringLiteral("计算"));
    c.text(QStringLiteral("由基准长度系列选取基准长度 L_{d} = ") + Mm(r.Ld));
    c.table(LookUpLd(r), r.Ld);
    c.formula(QStringLiteral("a ≈ a_{0} + (L_{d} − L_{d}')/2 = ") + R(b.a0) + QStringLiteral(" + (") + R(r.Ld)
              + QStringLiteral(" − ") + R(r.Ld0) + QStringLiteral(")/2 ≈ ") + Mm(r.a));
    if (b.dd1 != r.dd1 || b.dd2 != r.dd2)
        c.notice(QStringLiteral("L_{d}'和a是按带轮基准直径d_{d1} = ") + Mm(b.dd1) + QStringLiteral("、d_{d2} = ") + Mm(b.dd2)
                 + QStringLiteral("计算的，与本设计的d_{d1} = ") + Mm(r.dd1) + QStringLiteral("、d_{d2} = ") + Mm(r.dd2)
                 + QStringLiteral("不同：修改带轮直径后未重新输入a_{0}和L_{d}，请核对"));
    if (b.a0 != r.a0)
        c.notice(QStringLiteral("L_{d}'和a是按a_{0} = ") + Mm(b.a0) + QStringLiteral("计算的；第3步中的a_{0}此后改为")
                 + Mm(r.a0) + QStringLiteral("，未重新选取L_{d}，未用于计算"));
    c.formula(QStringLiteral("α_{1} = 180° − (d_{d2} − d_{d1}) × 57.3°/a = 180° − (") + R(r.dd2) + QStringLiteral(" − ")
              + R(r.dd1) + QStringLiteral(") × 57.3°/") + R(r.a) + QStringLiteral(" = ") + R(r.alpha1)
              + QStringLiteral("°"));
    const QString alpha = QStringLiteral("α_{1} = ") + R(r.alpha1) + QStringLiteral("°");
    switch (DesignLimits::WrapAngleVerdict(r.alpha1)) {
    case DesignLimits::AngleVerdict::Accepted: c.check(alpha + QStringLiteral(" ≥ 120°，合格")); break;
    case DesignLimits::AngleVerdict::Ask:
        c.check(QStringLiteral("90° ≤ ") + alpha
                + (r.angleAcceptedOutsideRange ? QStringLiteral(" < 120°，经设计者确认接受（超出推荐范围）")
                                               : QStringLiteral(" < 120°，不合格")));
        break;
    case DesignLimits::AngleVerdict::Refused: c.check(alpha + QStringLiteral(" < 90°，不合格")); break;
    }
}

void ComposeCount(Composer &c, const DesignRecord &r)
{
    c.section(QStringLiteral("六、V带根数"));
    const std::optional<float> ratio = TransmissionRatio(r.n1, r.n2);
    c.formula(QStringLiteral("i = n_{1}/n_{2} = ") + R(r.n1) + QStringLiteral("/") + R(r.n2) + QStringLiteral(" = ")
              + (ratio ? Rounded(*ratio) : QStringLiteral("—")));
    c.text(QStringLiteral("单根V带的基本额定功率 P_{1} = ") + R(r.P1) + QStringLiteral(" kW"));
    c.table(LookUpP1(r), r.P1);
    c.text(QStringLiteral("i≠1时额定功率的增量 ΔP_{1} = ") + R(r.deltaP1) + QStringLiteral(" kW"));
    c.table(LookUpDeltaP1(r), r.deltaP1);
    c.text(QStringLiteral("包角修正系数 K_{α} = ") + R(r.Kalpha));
    c.table(LookUpKalpha(r), r.Kalpha);
    c.text(QStringLiteral("带长修正系数 K_{L} = ") + R(r.KL));
    c.table(LookUpKL(r), r.KL);
    const double sum = double(r.P1) + double(r.deltaP1);
    const bool computable = sum != 0 && r.Kalpha != 0 && r.KL != 0;
    const QString quotient = computable ? Rounded(double(r.Pc) / sum / double(r.Kalpha) / double(r.KL)) : QStringLiteral("—");
    c.formula(QStringLiteral("z ≥ P_{c} / ((P_{1} + ΔP_{1}) K_{α} K_{L}) = ") + R(r.Pc) + QStringLiteral(" / ((") + R(r.P1)
              + QStringLiteral(" + ") + R(r.deltaP1) + QStringLiteral(") × ") + R(r.Kalpha) + QStringLiteral(" × ")
              + R(r.KL) + QStringLiteral(") = ") + quotient + QStringLiteral("，取 z = ") + R(r.z) + QStringLiteral(" 根"));
    const QString z = QStringLiteral("z = ") + R(r.z) + QStringLiteral(" 根");
    if (r.z < 8)
        c.check(z + QStringLiteral(" < 8 根，合格"));
    else
        c.check(z + QStringLiteral("，V带根数通常应小于8～10根，经设计者确认接受"));
}

void ComposeTension(Composer &c, const DesignRecord &r)
{
    c.section(QStringLiteral("七、张紧力与轴上载荷"));
    c.formula(QStringLiteral("F_{0} = 500 P_{c} (2.5/K_{α} − 1)/(z v) + q v^{2} = 500 × ") + R(r.Pc) + QStringLiteral(" × (2.5/")
              + R(r.Kalpha) + QStringLiteral(" − 1)/(") + R(r.z) + QStringLiteral(" × ") + R(r.v) + QStringLiteral(") + ")
              + R(r.q) + QStringLiteral(" × ") + R(r.v) + QStringLiteral("^{2} = ") + R(r.F0) + QStringLiteral(" N"));
    c.formula(QStringLiteral("F_{Q} = 2 z F_{0} sin(α_{1}/2) = 2 × ") + R(r.z) + QStringLiteral(" × ") + R(r.F0)
              + QStringLiteral(" × sin(") + R(r.alpha1) + QStringLiteral("°/2) = ") + R(r.FQ) + QStringLiteral(" N"));
}

void ComposeStructure(Composer &c, const DesignRecord &r)
{
    c.section(QStringLiteral("八、带轮结构"));
    const auto pulley = [&](const QString &name, float d, PulleyStructure structure, const QString &caption,
                            const QString &spokes) {
        c.text(StructureCondition(name, d, structure) + QStringLiteral("：") + caption
               + (spokes.isEmpty() ? QString() : QStringLiteral("，") + spokes));
    };
    pulley(QStringLiteral("d_{d1}"), r.dd1, r.smallPulleyStructure, SmallPulleyCaption(r), SmallSpokeCaption(r));
    pulley(QStringLiteral("d_{d2}"), r.dd2, r.largePulleyStructure, LargePulleyCaption(r), LargeSpokeCaption(r));
}

// The markup of a line as plain text or as HTML.
QString Plain(const QString &markup)
{
    static const QRegularExpression sub(QStringLiteral("_\\{([^}]*)\\}"));
    QString text = markup;
    text.replace(QStringLiteral("^{2}"), QStringLiteral("²"));
    text.replace(sub, QStringLiteral("\\1"));
    return text;
}

QString Html(const QString &markup)
{
    static const QRegularExpression script(QStringLiteral("([_^])\\{([^}]*)\\}"));
    QString html;
    qsizetype at = 0;
    QRegularExpressionMatchIterator it = script.globalMatch(markup);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        html += markup.mid(at, m.capturedStart() - at).toHtmlEscaped();
        const QString tag = m.captured(1) == QLatin1String("_") ? QStringLiteral("sub") : QStringLiteral("sup");
        html += QStringLiteral("<%1>%2</%1>").arg(tag, m.captured(2).toHtmlEscaped());
        at = m.capturedEnd();
    }
    return html + markup.mid(at).toHtmlEscaped();
}

QStringList ListLines(const QString &list)
{
    QStringList lines = list.split(kCrLf);
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

QString ReportTitle() { return QStringLiteral("普通V带传动设计计算说明书"); }

DesignReport ComposeReport(const DesignRecord &r, const QString &list, const QDate &date)
{
    DesignReport report;
    report.title = ReportTitle();
    report.date = QStringLiteral("%1年%2月%3日").arg(date.year()).arg(date.month()).arg(date.day());
    Composer c(report);
    ComposeConditions(c, r);
    ComposePower(c, r);
    ComposeType(c, r);
    ComposeDiameters(c, r);
    ComposeLength(c, r);
    ComposeCount(c, r);
    ComposeTension(c, r);
    ComposeStructure(c, r);
    report.appendixHeading = QStringLiteral("附录  参数列表");
    report.list = list;
    return report;
}

QString ReportPlainText(const DesignReport &report)
{
    QString text = report.title + QLatin1Char('\n') + QStringLiteral("日期：") + report.date + QLatin1Char('\n');
    for (const ReportSection &section : report.sections) {
        text += QLatin1Char('\n') + section.heading + QLatin1Char('\n');
        for (const ReportLine &line : section.lines)
            text += (line.kind == Kind::Notice ? QStringLiteral("  ！") : QStringLiteral("  ")) + Plain(line.text)
                    + QLatin1Char('\n');
    }
    text += QLatin1Char('\n') + report.appendixHeading + QLatin1Char('\n');
    for (const QString &line : ListLines(report.list))
        text += line + QLatin1Char('\n');
    return text;
}

QString ReportHtml(const DesignReport &report)
{
    QString html = QStringLiteral("<html><head><meta charset=\"utf-8\"><title>%1</title></head><body>")
                       .arg(report.title.toHtmlEscaped());
    html += QStringLiteral("<h1 align=\"center\">%1</h1><p align=\"center\">日期：%2</p>")
                .arg(report.title.toHtmlEscaped(), report.date.toHtmlEscaped());
    for (const ReportSection &section : report.sections) {
        html += QStringLiteral("<h2>%1</h2>").arg(section.heading.toHtmlEscaped());
        for (const ReportLine &line : section.lines) {
            switch (line.kind) {
            case Kind::Notice:
                html += QStringLiteral("<p style=\"margin-top:2px; margin-bottom:2px; margin-left:24px; color:#b00000; font-weight:bold\">！%1</p>")
                            .arg(Html(line.text));
                break;
            case Kind::Table:
                html += QStringLiteral("<p style=\"margin-top:2px; margin-bottom:2px; margin-left:24px; color:#404040\">%1</p>").arg(Html(line.text));
                break;
            default: html += QStringLiteral("<p style=\"margin-top:2px; margin-bottom:2px; margin-left:12px\">%1</p>").arg(Html(line.text)); break;
            }
        }
    }
    html += QStringLiteral("<h2>%1</h2><p>").arg(report.appendixHeading.toHtmlEscaped());
    QStringList lines = ListLines(report.list);
    for (QString &line : lines)
        line = line.toHtmlEscaped();
    html += lines.join(QStringLiteral("<br>"));
    return html + QStringLiteral("</p></body></html>");
}

std::unique_ptr<QTextDocument> ReportDocument(const DesignReport &report)
{
    auto document = std::make_unique<QTextDocument>();
    QFont font(SongFamily());
    font.setPointSizeF(10.5);
    document->setDefaultFont(font);
    document->setMetaInformation(QTextDocument::DocumentTitle, report.title);
    document->setHtml(ReportHtml(report));
    return document;
}
