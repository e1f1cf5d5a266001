#include <QRegularExpression>
#include <QString>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/number_text.h"
#include "fuzz_check.h"

// The number texts: RealText and DoubleText (shortest form, 7 or 15 significant digits) and the
// patterns "0.##" and "0.###" (rounded half away from zero on the 15-digit decimal form).

namespace {

// Reads what the program wrote with the C library, which also knows the exponent form; in long
// double, so the 15-digit rounding of the largest doubles does not overflow.
long double ValueOf(const QString &text) { return std::strtold(text.toLatin1().constData(), nullptr); }

// The power of ten of the first significant digit.
int DecadeOf(double value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.16e", value);
    return std::atoi(std::strchr(buffer, 'e') + 1);
}

// The power of ten of the first significant digit of a text in either form.
int DecadeOfText(const QString &text)
{
    if (text.contains(QLatin1Char('E')))
        return text.section(QLatin1Char('E'), 1).toInt();
    QString digits = text;
    digits.remove(QLatin1Char('-'));
    const qsizetype point = digits.contains(QLatin1Char('.')) ? digits.indexOf(QLatin1Char('.')) : digits.size();
    digits.remove(QLatin1Char('.'));
    const qsizetype first = digits.indexOf(QRegularExpression(QStringLiteral("[1-9]")));
    return first < 0 ? 0 : int(point - 1 - first);
}

int SignificantDigits(const QString &text)
{
    QString mantissa = text.section(QLatin1Char('E'), 0, 0);
    mantissa.remove(QLatin1Char('-'));
    mantissa.remove(QLatin1Char('.'));
    while (mantissa.startsWith(QLatin1Char('0')))
        mantissa.remove(0, 1);
    return int(mantissa.size());
}

QString Show(double value, const QString &text)
{
    return QStringLiteral("%1 gave %2").arg(value, 0, 'g', 17).arg(Visible(text));
}

// Shortest text with at most `digits` significant digits: plain for 0 and for magnitudes from
// 0.001 up to ten million, otherwise an exponent form; within half a unit of the last digit.
void CheckShortest(double value, const QString &text, int digits)
{
    static const QRegularExpression plain(QStringLiteral("^-?(0|[1-9][0-9]*)(\\.[0-9]*[1-9])?$"));
    static const QRegularExpression exponent(QStringLiteral("^-?[1-9](\\.[0-9]*[1-9])?E[+-][0-9]{2,3}$"));
    const bool isPlain = plain.match(text).hasMatch();
    Require(isPlain || exponent.match(text).hasMatch(), "a plain or exponent form without trailing zeros",
            [&] { return Show(value, text); });
    Require(SignificantDigits(text) <= digits, "no more significant digits than allowed", [&] { return Show(value, text); });
    const long double shown = ValueOf(text);
    Require((shown == 0) == (text == QStringLiteral("0")), "zero is written 0, without a sign",
            [&] { return Show(value, text); });
    Require(shown == 0 || (shown < 0) == (value < 0), "the sign is kept", [&] { return Show(value, text); });
    const int decade = DecadeOfText(text);
    Require(isPlain == (shown == 0 || (decade >= -3 && decade <= 6)),
            "the exponent form is used exactly outside 0.001 to ten million", [&] { return Show(value, text); });
    if (value != 0) {
        const long double halfUnit = 0.5L * std::pow(10.0L, DecadeOf(value) - (digits - 1));
        Require(std::fabs(shown - value) <= halfUnit * (1 + 1e-9L) + 8 * LDBL_EPSILON * std::fabs(shown),
                "rounded to the nearest last digit", [&] { return Show(value, text); });
    }
}

void CheckRealText(float value)
{
    const QString text = RealText(value);
    CheckShortest(value, text, 7);
    if (text.contains(QLatin1Char('E')))
        return;  // LeadingValue does not read an exponent
    const long double shown = ValueOf(text);
    // A real the program holds after reading a shown text is written and read again unchanged.
    const float read = ReadBack(text);
    Require(read == static_cast<float>(shown), "the shown text reads back as the nearest real",
            [&] { return Show(value, text); });
    Require(RealText(read) == text, "the real read back writes the same text", [&] { return Show(value, text); });
    Require(ReadBack(RealText(read)) == read, "a RealText text read back gives the same single",
            [&] { return Show(value, text); });
}

void CheckDoubleText(double value)
{
    const QString text = DoubleText(value);
    CheckShortest(value, text, 15);
    const double shown = static_cast<double>(ValueOf(text));
    Require(!std::isfinite(shown) || DoubleText(shown) == text, "fifteen digits survive a round trip through a double",
            [&] { return Show(value, text); });
}

// The pattern computed with integers: the value's 15-digit decimal form M × 10^(E − 14),
// rounded half away from zero to `decimals` decimals.
QString IntegerPattern(double value, int decimals)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.14e", std::fabs(value));
    std::string digits;
    for (const char *p = buffer; *p && *p != 'e'; ++p)
        if (*p != '.')
            digits.push_back(*p);
    const int decade = std::atoi(std::strchr(buffer, 'e') + 1);
    __int128 m = 0;
    for (char c : digits)
        m = m * 10 + (c - '0');
    const int shift = decade - 14 + decimals;
    __int128 n = m;
    if (shift >= 0) {
        for (int i = 0; i < shift; ++i)
            n *= 10;
    } else if (-shift > 17) {
        n = 0;
    } else {
        __int128 q = 1;
        for (int i = 0; i < -shift; ++i)
            q *= 10;
        n = (m + q / 2) / q;
    }
    __int128 scale = 1;
    for (int i = 0; i < decimals; ++i)
        scale *= 10;
    auto text = [](__int128 x) {
        std::string s;
        do {
            s.insert(s.begin(), char('0' + int(x % 10)));
            x /= 10;
        } while (x > 0);
        return s;
    };
    std::string fraction = text(n % scale);
    fraction.insert(fraction.begin(), size_t(decimals) - fraction.size(), '0');
    while (!fraction.empty() && fraction.back() == '0')
        fraction.pop_back();
    const std::string sign = value < 0 && n != 0 ? "-" : "";
    return QString::fromStdString(sign + text(n / scale) + "." + fraction);
}

// The program rounds only values that fit a real (the others are refused before).
void CheckPattern(double value, int decimals)
{
    if (!FitsReal(value))
        return;
    const QString text = FormatDecimals(value, decimals);
    static const QRegularExpression shape[2] = {
        QRegularExpression(QStringLiteral("^-?(0|[1-9][0-9]*)\\.([0-9]{0,1}[1-9])?$")),
        QRegularExpression(QStringLiteral("^-?(0|[1-9][0-9]*)\\.([0-9]{0,2}[1-9])?$")),
    };
    Require(shape[decimals - 2].match(text).hasMatch(),
            "at least one digit before the point, the point kept, at most the allowed decimals, no trailing zero",
            [&] { return Show(value, text); });
    const double shown = static_cast<double>(ValueOf(text));
    Require(!text.startsWith(QLatin1Char('-')) || shown != 0, "no sign on zero", [&] { return Show(value, text); });
    // Half a unit of the last decimal, plus what the 15-digit form itself leaves out.
    const double allowed = 0.5 * std::pow(10.0, -decimals) + (value == 0 ? 0 : 0.5 * std::pow(10.0, DecadeOf(value) - 14))
                           + 4 * DBL_EPSILON * std::fabs(value);
    Require(std::fabs(shown - value) <= allowed, "within half a unit of the last decimal",
            [&] { return Show(value, text); });
    if (std::fabs(value) < 1e15)
        Require(text == IntegerPattern(value, decimals), "rounded half away from zero on the 15-digit form",
                [&] { return Show(value, text) + QStringLiteral(", by integers ") + IntegerPattern(value, decimals); });
    if (std::fabs(value) < 1e12)
        Require(FormatDecimals(shown, decimals) == text, "a rounded text rounds to itself",
                [&] { return Show(value, text); });
}

template <class T> T Take(const uint8_t *data, size_t size)
{
    T value{};
    std::memcpy(&value, data, std::min(size, sizeof value));
    return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const uint8_t mode = data[0] % 6;
    const uint8_t *rest = data + 1;
    const size_t left = size - 1;
    switch (mode) {
    case 0: {
        const float value = Take<float>(rest, left);
        if (std::isfinite(value))
            CheckRealText(value);
        break;
    }
    case 1: {
        // A value as a designer types or the program rounds it: up to seven digits and a scale.
        const uint32_t mantissa = Take<uint32_t>(rest, left) % 10000000u;
        const int scale = int(left > 4 ? rest[4] % 24 : 0) - 12;
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%ue%d", mantissa, scale);
        CheckRealText(static_cast<float>(std::strtod(buffer, nullptr)));
        break;
    }
    case 2: {
        const double value = Take<double>(rest, left);
        if (std::isfinite(value))
            CheckDoubleText(value);
        break;
    }
    case 3:
    case 4: {
        const double value = Take<double>(rest, left);
        if (std::isfinite(value))
            CheckPattern(value, mode - 1);
        break;
    }
    case 5: {
        // Near a rounding boundary: a whole part, three or four decimals ending in 5, and a sign.
        const uint64_t whole = Take<uint64_t>(rest, left) % 1000000000000ull;
        const unsigned fraction = left > 8 ? unsigned(rest[8]) * 10 + 5 : 5;
        const bool negative = left > 9 && (rest[9] & 1);
        const int decimals = left > 9 && (rest[9] & 2) ? 3 : 2;
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%s%llu.%0*u", negative ? "-" : "", static_cast<unsigned long long>(whole),
                      decimals + 1, fraction % (decimals == 2 ? 1000 : 10000));
        const double value = std::strtod(buffer, nullptr);
        CheckPattern(value, decimals);
        CheckPattern(static_cast<float>(value), decimals);
        break;
    }
    }
    return 0;
}
