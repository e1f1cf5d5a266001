#include "core/number_text.h"

#include <QLocale>
#include <QRegularExpression>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

double LeadingValue(QStringView text)
{
    qsizetype end = 0;
    bool point = false;
    bool digit = false;
    while (end < text.size()) {
        const QChar c = text.at(end);
        if (c.unicode() >= '0' && c.unicode() <= '9') {
            digit = true;
        } else if (c == QLatin1Char('.') && !point) {
            point = true;
        } else {
            break;
        }
        ++end;
    }
    if (!digit)
        return 0.0;
    QString number = text.left(end).toString();
    if (number.startsWith(QLatin1Char('.')))
        number.prepend(QLatin1Char('0'));
    if (number.endsWith(QLatin1Char('.')))
        number.chop(1);
    return QLocale::c().toDouble(number);
}

float ReadBack(QStringView text)
{
    const bool negative = text.startsWith(QLatin1Char('-'));
    const QStringView rest = text.mid(negative ? 1 : 0);
    double value = LeadingValue(rest);
    // RealText and DoubleText write large and small magnitudes with an exponent («-4.0499499E+07»):
    // the value read back is the one the text shows, not its mantissa.
    static const QRegularExpression exponentForm(QStringLiteral("^([0-9]+\\.?[0-9]*|\\.[0-9]+)[Ee][-+]?[0-9]+"));
    if (const QRegularExpressionMatch m = exponentForm.match(rest.toString()); m.hasMatch()) {
        const QByteArray number = m.captured(0).toLatin1();
        const auto read = std::from_chars(number.constData(), number.constData() + number.size(), value);
        // Beyond a double: too large is infinite (the caller refuses a result that is not
        // finite), too small is zero.
        if (read.ec == std::errc::result_out_of_range)
            value = number.contains("E-") || number.contains("e-") ? 0.0 : HUGE_VAL;
    }
    return static_cast<float>(negative ? -value : value);
}

bool FitsReal(double value) { return std::isfinite(value) && std::fabs(value) <= double(FLT_MAX); }

namespace {

// Decimal digits and exponent of a value rounded to `significant` digits: value = 0.d1d2... × 10^(exp+1).
struct Decimal
{
    bool negative = false;
    std::string digits;  // without trailing zeros, empty for zero
    int exponent = 0;    // of the first digit
};

// Drops the trailing zeros; a value with no digit left is zero, which has no sign.
void Normalise(Decimal &d)
{
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
    if (d.digits.empty())
        d.negative = false;
}

Decimal Decompose(double value, int significant)
{
    Decimal d;
    if (value == 0.0 || !std::isfinite(value))
        return d;
    // to_chars ignores the process locale, which may write the decimal point as a comma.
    char buffer[64];
    const auto end =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, significant - 1).ptr;
    std::string s(buffer, end);
    std::size_t i = 0;
    if (s[0] == '-') {
        d.negative = true;
        i = 1;
    }
    const std::size_t e = s.find('e');
    for (std::size_t k = i; k < e; ++k)
        if (s[k] != '.')
            d.digits.push_back(s[k]);
    d.exponent = std::stoi(s.substr(e + 1));
    Normalise(d);
    return d;
}

QString PlainForm(const Decimal &d, bool keepPoint)
{
    std::string out;
    if (d.negative)
        out.push_back('-');
    const int n = static_cast<int>(d.digits.size());
    if (d.exponent < 0) {
        out += "0";
    } else {
        for (int k = 0; k <= d.exponent; ++k)
            out.push_back(k < n ? d.digits[k] : '0');
    }
    std::string fraction;
    for (int k = d.exponent + 1; k < n; ++k)
        fraction.push_back(k < 0 ? '0' : d.digits[k]);
    if (!fraction.empty() || keepPoint)
        out.push_back('.');
    out += fraction;
    return QString::fromStdString(out);
}

QString ShortestText(double value, int significant)
{
    const Decimal d = Decompose(value, significant);
    if (d.digits.empty())
        return QStringLiteral("0");
    if (d.exponent >= 7 || d.exponent < -3) {
        std::string out;
        if (d.negative)
            out.push_back('-');
        out.push_back(d.digits[0]);
        if (d.digits.size() > 1) {
            out.push_back('.');
            out += d.digits.substr(1);
        }
        char exp[16];
        std::snprintf(exp, sizeof exp, "E%c%02d", d.exponent < 0 ? '-' : '+', std::abs(d.exponent));
        out += exp;
        return QString::fromStdString(out);
    }
    return PlainForm(d, false);
}

}  // namespace

QString RealText(float value) { return ShortestText(value, 7); }
QString DoubleText(double value) { return ShortestText(value, 15); }
QString IntegerText(int value) { return QString::number(value); }

QString FormatDecimals(double value, int decimals)
{
    Decimal d = Decompose(value, 15);
    // Keep the digits down to the wanted decimal, rounding the first dropped digit half away from zero.
    const int keep = d.exponent + 1 + decimals;
    if (keep < static_cast<int>(d.digits.size())) {
        if (keep < 0) {
            d.digits.clear();
        } else {
            const bool up = d.digits[keep] >= '5';
            d.digits.resize(keep);
            if (up) {
                int k = keep - 1;
                while (k >= 0 && d.digits[k] == '9') {
                    d.digits[k] = '0';
                    --k;
                }
                if (k >= 0) {
                    ++d.digits[k];
                } else {
                    d.digits.insert(d.digits.begin(), '1');
                    ++d.exponent;
                }
            }
        }
        Normalise(d);
    }
    if (d.digits.empty())
        return QStringLiteral("0.");
    return PlainForm(d, true);
}

bool NumericKeyMakesReadOnly(QStringView text, char16_t code)
{
    if (code == u'.')
        return text.contains(QLatin1Char('.')) || text.isEmpty();
    bool readOnly = !(code >= u'0' && code <= u'9');
    if (code == 8)
        readOnly = false;
    return readOnly;
}

bool IsTypableNumber(QStringView text, qsizetype maxLength)
{
    if (text.size() > maxLength)
        return false;
    // The filter looks at the text, never at the caret, so a text is typable when its digits can
    // be typed in order and then its points wherever they stand. Backspace passes the filter but
    // is no character of a text; a point alone is typed over a selected digit.
    QString typed;
    for (const QChar c : text) {
        if (c == u'.')
            continue;
        if (c.unicode() == 8 || NumericKeyMakesReadOnly(typed, c.unicode()))
            return false;
        typed.append(c);
    }
    for (const QChar c : text) {
        if (c != u'.')
            continue;
        if (NumericKeyMakesReadOnly(typed.isEmpty() ? QStringLiteral("0") : typed, u'.'))
            return false;
        typed.append(c);
    }
    return true;
}

bool ParseEnteredNumber(const QString &text, float *value)
{
    static const QRegularExpression number(QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?\\s*$"));
    if (!number.match(text).hasMatch())
        return false;
    bool ok = false;
    const double v = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok || !FitsReal(v))
        return false;
    *value = static_cast<float>(v);
    return true;
}
