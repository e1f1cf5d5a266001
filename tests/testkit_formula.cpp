#include "testkit_formula.h"

#include <QRegularExpression>
#include <cmath>
#include <numbers>

#include "output/design_report.h"

namespace {

// A recursive-descent reading of a side made of numbers: sums of products of signed powers.
class Numbers
{
public:
    explicit Numbers(const QString &text) : m_text(text) {}

    std::optional<double> value()
    {
        const std::optional<double> v = sum();
        skipSpace();
        if (!v || m_at != m_text.size() || !std::isfinite(*v))
            return std::nullopt;
        return v;
    }
    double largest() const { return m_largest; }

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
    std::optional<double> seen(std::optional<double> v)
    {
        if (v)
            m_largest = std::max(m_largest, std::fabs(*v));
        return v;
    }
    static bool isMinus(QChar c) { return c == QLatin1Char('-') || c == QChar(0x2212); }

    std::optional<double> sum()
    {
        std::optional<double> v = product();
        while (v) {
            const QChar c = peek();
            if (c != QLatin1Char('+') && !isMinus(c))
                break;
            ++m_at;
            const std::optional<double> rhs = product();
            if (!rhs)
                return std::nullopt;
            v = seen(c == QLatin1Char('+') ? *v + *rhs : *v - *rhs);
        }
        return v;
    }
    std::optional<double> product()
    {
        std::optional<double> v = signedPower();
        while (v) {
            const QChar c = peek();
            if (c != QChar(0x00D7) && c != QLatin1Char('/'))
                break;
            ++m_at;
            const std::optional<double> rhs = signedPower();
            if (!rhs)
                return std::nullopt;
            v = seen(c == QLatin1Char('/') ? *v / *rhs : *v * *rhs);
        }
        return v;
    }
    std::optional<double> signedPower()
    {
        if (isMinus(peek())) {
            ++m_at;
            const std::optional<double> v = signedPower();
            return v ? std::optional<double>(-*v) : std::nullopt;
        }
        std::optional<double> v = primary();
        if (!v)
            return v;
        // Degrees are the unit of every angle written; a percentage is written and read in per cent.
        if (!take(QStringLiteral("°")))
            take(QStringLiteral("%"));
        if (take(QStringLiteral("^{"))) {
            const std::optional<double> exponent = number();
            if (!exponent || !take(QStringLiteral("}")))
                return std::nullopt;
            v = seen(std::pow(*v, *exponent));
        }
        return v;
    }
    std::optional<double> primary()
    {
        if (take(QStringLiteral("π")))
            return std::numbers::pi;
        if (take(QStringLiteral("sin("))) {
            const std::optional<double> degrees = sum();
            if (!degrees || !take(QStringLiteral(")")))
                return std::nullopt;
            return std::sin(*degrees * std::numbers::pi / 180.0);
        }
        if (take(QStringLiteral("("))) {
            const std::optional<double> v = sum();
            if (!v || !take(QStringLiteral(")")))
                return std::nullopt;
            return v;
        }
        return number();
    }
    std::optional<double> number()
    {
        static const QRegularExpression form(QStringLiteral("\\d+\\.?\\d*(?:E[+-]?\\d+)?"));
        skipSpace();
        const QRegularExpressionMatch m =
            form.match(m_text, m_at, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
        if (!m.hasMatch())
            return std::nullopt;
        m_at = m.capturedEnd();
        return seen(m.captured().toDouble());
    }

    QString m_text;
    qsizetype m_at = 0;
    double m_largest = 0;
};

struct Side
{
    QString text;
    std::optional<double> value;
    bool stated = false;  // evaluated from its own numbers, not taken from a neighbour
    double largest = 0;
};

const QString kRelations = QStringLiteral("=≈≤≥<>");

bool Holds(QChar relation, const Side &l, const Side &r)
{
    const double a = *l.value, b = *r.value;
    const double scale = 1e-6 * std::max({l.largest, r.largest, std::fabs(a), std::fabs(b)});
    switch (relation.unicode()) {
    case u'=': return std::fabs(a - b) <= 0.005 + scale;
    // The centre distance is the whole part of x + 0.5, towards zero: within half a unit of x
    // above zero, up to one and a half below it.
    case u'≈': return std::fabs(a - b) < 1.5 + scale;
    case u'≤': return a <= b;
    case u'≥': return a >= b;
    case u'<': return a < b;
    case u'>': return a > b;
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
    static const QRegularExpression unit(QStringLiteral("\\s*(?:mm|kW|m/s|N|r/min|kg/m|根)$"));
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
            Numbers numbers(QString(side.text).remove(unit));
            side.value = numbers.value();
            side.stated = side.value.has_value();
            side.largest = numbers.largest();
        }
        // A symbol said to equal a number stands for that number in the rest of the chain.
        for (bool more = true; more;) {
            more = false;
            for (int i = 0; i < relations.size(); ++i) {
                if (relations[i] != QLatin1Char('='))
                    continue;
                Side &l = sides[i], &r = sides[i + 1];
                if (l.value.has_value() != r.value.has_value()) {
                    const Side &from = l.value ? l : r;
                    Side &to = l.value ? r : l;
                    to.value = from.value;
                    to.largest = from.largest;
                    more = true;
                }
            }
        }
        for (int i = 0; i < relations.size(); ++i) {
            const Side &l = sides[i], &r = sides[i + 1];
            if (!l.value || !r.value || !(l.stated || r.stated))
                continue;
            ++reading.checked;
            if (!Holds(relations[i], l, r))
                reading.broken << QStringLiteral("%1 %2 %3 (%4 against %5)")
                                      .arg(l.text, relations[i], r.text)
                                      .arg(*l.value, 0, 'g', 10)
                                      .arg(*r.value, 0, 'g', 10);
        }
    }
    return reading;
}

} // namespace

std::optional<double> EvaluateNumbers(const QString &side) { return Numbers(side).value(); }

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
