#include "testkit_formula.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/design_report.h"

namespace {

// The values a written number may stand for: the reals it may have been rounded from.
struct Range
{
    double lo = 0;
    double hi = 0;

    static Range of(double v) { return {v, v}; }
    // A number is written with seven significant digits at most, its trailing zeros dropped.
    static Range written(const QString &digits)
    {
        const double v = digits.toDouble();
        const double half = v == 0 ? 0
                                   : 0.5 * std::pow(10.0, std::floor(std::log10(std::fabs(v))) - 6)
                                         + std::fabs(v) * std::ldexp(1.0, -24);
        return {v - half, v + half};
    }
    bool finite() const { return std::isfinite(lo) && std::isfinite(hi); }
    double mid() const { return (lo + hi) / 2; }
};

Range operator+(Range a, Range b) { return {a.lo + b.lo, a.hi + b.hi}; }
Range operator-(Range a, Range b) { return {a.lo - b.hi, a.hi - b.lo}; }
Range operator-(Range a) { return {-a.hi, -a.lo}; }
Range operator*(Range a, Range b)
{
    const double p[] = {a.lo * b.lo, a.lo * b.hi, a.hi * b.lo, a.hi * b.hi};
    return {*std::min_element(std::begin(p), std::end(p)), *std::max_element(std::begin(p), std::end(p))};
}
std::optional<Range> operator/(Range a, Range b)
{
    if (b.lo <= 0 && b.hi >= 0)
        return std::nullopt;
    return a * Range{1 / b.hi, 1 / b.lo};
}
Range Square(Range a)
{
    const double l = a.lo * a.lo, h = a.hi * a.hi;
    if (a.lo <= 0 && a.hi >= 0)
        return {0, std::max(l, h)};
    return {std::min(l, h), std::max(l, h)};
}
Range SineOfDegrees(Range a)
{
    if (a.hi - a.lo >= 360)
        return {-1, 1};
    const auto s = [](double d) { return std::sin(d * std::numbers::pi / 180.0); };
    Range r{std::min(s(a.lo), s(a.hi)), std::max(s(a.lo), s(a.hi))};
    // A crest or a trough inside the range.
    if (std::floor((a.hi - 90) / 360) != std::floor((a.lo - 90) / 360))
        r.hi = 1;
    if (std::floor((a.hi - 270) / 360) != std::floor((a.lo - 270) / 360))
        r.lo = -1;
    return r;
}

// A positive base to a power: monotonic in each of the two, so its corners bound it.
Range Power(Range base, Range exponent)
{
    const double p[] = {std::pow(base.lo, exponent.lo), std::pow(base.lo, exponent.hi), std::pow(base.hi, exponent.lo),
                        std::pow(base.hi, exponent.hi)};
    return {*std::min_element(std::begin(p), std::end(p)), *std::max_element(std::begin(p), std::end(p))};
}

// A recursive-descent reading of a side made of numbers: sums of products of signed powers.
class Numbers
{
public:
    explicit Numbers(const QString &text) : m_text(text) {}

    std::optional<Range> value()
    {
        const std::optional<Range> v = sum();
        skipSpace();
        if (!v || m_at != m_text.size() || !v->finite())
            return std::nullopt;
        return v;
    }

private:
    QChar peek()
    {
        skipSpace();
        return m_at < m_text.size() ? m_text[m_at] : QChar();
    }
    bool take(QStringView token)
    {
        skipSpace();
        if (QStringView(m_text).mid(m_at).startsWith(token)) {
            m_at += token.size();
            return true;
        }
        return false;
    }
    void skipSpace()
    {
        while (m_at < m_text.size() && m_text[m_at].isSpace())
            ++m_at;
    }
    static bool isMinus(QChar c) { return c == QLatin1Char('-') || c == QChar(0x2212); }

    std::optional<Range> sum()
    {
        std::optional<Range> v = product();
        while (v) {
            const QChar c = peek();
            if (c != QLatin1Char('+') && !isMinus(c))
                break;
            ++m_at;
            const std::optional<Range> rhs = product();
            if (!rhs)
                return std::nullopt;
            v = c == QLatin1Char('+') ? *v + *rhs : *v - *rhs;
        }
        return v;
    }
    std::optional<Range> product()
    {
        std::optional<Range> v = signedPower();
        while (v) {
            const QChar c = peek();
            if (c != QChar(0x00D7) && c != QLatin1Char('/'))
                break;
            ++m_at;
            const std::optional<Range> rhs = signedPower();
            if (!rhs)
                return std::nullopt;
            v = c == QLatin1Char('/') ? *v / *rhs : *v * *rhs;
        }
        return v;
    }
    std::optional<Range> signedPower()
    {
        if (isMinus(peek())) {
            ++m_at;
            const std::optional<Range> v = signedPower();
            return v ? std::optional<Range>(-*v) : std::nullopt;
        }
        std::optional<Range> v = primary();
        if (!v)
            return v;
        // Degrees are the unit of every angle written; a percentage is written and read in per cent.
        if (!take(QStringLiteral("°")))
            take(QStringLiteral("%"));
        // The square as the report's markup writes it, or as its plain text does.
        if (take(QStringLiteral("^{2}")) || take(QStringLiteral("²")))
            v = Square(*v);
        // A root written as a power with a bracketed exponent, "^(1/3)", of a positive base.
        if (take(QStringLiteral("^("))) {
            const std::optional<Range> exponent = sum();
            if (!exponent || !take(QStringLiteral(")")) || v->lo <= 0)
                return std::nullopt;
            v = Power(*v, *exponent);
        }
        return v;
    }
    std::optional<Range> primary()
    {
        if (take(QStringLiteral("π")))
            return Range::of(std::numbers::pi);
        if (take(QStringLiteral("sin("))) {
            const std::optional<Range> degrees = sum();
            if (!degrees || !take(QStringLiteral(")")))
                return std::nullopt;
            return SineOfDegrees(*degrees);
        }
        if (take(QStringLiteral("("))) {
            const std::optional<Range> v = sum();
            if (!v || !take(QStringLiteral(")")))
                return std::nullopt;
            return v;
        }
        return number();
    }
    std::optional<Range> number()
    {
        static const QRegularExpression form(QStringLiteral("\\d+\\.?\\d*(?:E[+-]?\\d+)?"));
        skipSpace();
        const QRegularExpressionMatch m = form.match(m_text, m_at, QRegularExpression::NormalMatch,
                                                     QRegularExpression::AnchorAtOffsetMatchOption);
        if (!m.hasMatch())
            return std::nullopt;
        m_at = m.capturedEnd();
        return Range::written(m.captured());
    }

    QString m_text;
    qsizetype m_at = 0;
};

struct Side
{
    QString text;
    std::optional<Range> value;
    bool stated = false;  // evaluated from its own numbers, not taken from a neighbour
};

const QString kRelations = QStringLiteral("=≈≤≥<>");

bool Holds(QChar relation, Range a, Range b)
{
    // Results are written rounded to two decimals at most.
    constexpr double kRounding = 0.005;
    const double slack = 1e-12 * std::max({std::fabs(a.lo), std::fabs(a.hi), std::fabs(b.lo), std::fabs(b.hi)});
    switch (relation.unicode()) {
    case u'=': return a.lo - kRounding - slack <= b.hi && b.lo <= a.hi + kRounding + slack;
    case u'≈':
        // A whole number nearest to the value, whatever rule the program rounds by: within a half
        // of it on either side (of any sign), a half itself going either way.
        return a.lo - 0.5 - slack <= b.hi && b.lo <= a.hi + 0.5 + slack;
    case u'≤': return a.lo <= b.hi + slack;
    case u'≥': return a.hi >= b.lo - slack;
    case u'<': return a.lo < b.hi;
    case u'>': return a.hi > b.lo;
    }
    return false;
}

struct Reading
{
    QStringList broken;
    int checked = 0;
};

Reading Read(const QString &line)
{
    static const QRegularExpression clauses(QStringLiteral("[：，；]"));
    static const QRegularExpression unit(QStringLiteral("\\s*(?:mm|kW|m/s|N·m|N|r/min|kg/m|次/s|根)$"));
    Reading reading;
    for (const QString &clause : line.split(clauses)) {
        QList<Side> sides{Side{}};
        QString relations;
        for (const QChar c : clause) {
            if (kRelations.contains(c)) {
                relations += c;
                sides.append(Side{});
            } else {
                sides.last().text += c;
            }
        }
        if (relations.isEmpty())
            continue;
        for (Side &side : sides) {
            side.text = side.text.trimmed();
            side.value = Numbers(QString(side.text).remove(unit)).value();
            side.stated = side.value.has_value();
        }
        // A symbol said to equal a number stands for that number in the rest of the chain.
        for (bool more = true; more;) {
            more = false;
            for (int i = 0; i < relations.size(); ++i) {
                Side &l = sides[i], &r = sides[i + 1];
                if (relations[i] != QLatin1Char('=') || l.value.has_value() == r.value.has_value())
                    continue;
                if (l.value)
                    r.value = l.value;
                else
                    l.value = r.value;
                more = true;
            }
        }
        for (int i = 0; i < relations.size(); ++i) {
            const Side &l = sides[i], &r = sides[i + 1];
            if (!l.value || !r.value || !(l.stated || r.stated))
                continue;
            ++reading.checked;
            if (!Holds(relations[i], *l.value, *r.value))
                reading.broken << QStringLiteral("%1 %2 %3 (%4 against %5)")
                                      .arg(l.text, relations[i], r.text)
                                      .arg(l.value->mid(), 0, 'g', 10)
                                      .arg(r.value->mid(), 0, 'g', 10);
        }
    }
    return reading;
}

}  // namespace

QStringList FalseRelations(const QString &line) { return Read(line).broken; }

QStringList FalseRelations(const DesignReport &report)
{
    QStringList broken;
    for (const ReportSection &section : report.sections)
        for (const ReportLine &line : section.lines)
            for (const QString &relation : Read(line.text).broken)
                broken << section.heading + QStringLiteral(": ") + line.text + QStringLiteral("\n    ") + relation;
    return broken;
}

int CheckedRelations(const DesignReport &report)
{
    int checked = 0;
    for (const ReportSection &section : report.sections)
        for (const ReportLine &line : section.lines)
            checked += Read(line.text).checked;
    return checked;
}
