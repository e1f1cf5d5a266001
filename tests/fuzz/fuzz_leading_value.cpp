#include <QString>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/number_text.h"
#include "fuzz_check.h"

// LeadingValue against the C library's reading of the same leading number: digits, at most one
// point, further digits; whatever follows is ignored, a text without a digit reads as 0.

namespace {

std::string NumericPrefix(const QString &text)
{
    std::string prefix;
    bool point = false;
    for (const QChar c : text) {
        if (c.unicode() >= '0' && c.unicode() <= '9') {
            prefix.push_back(char(c.unicode()));
        } else if (c == QLatin1Char('.') && !point) {
            point = true;
            prefix.push_back('.');
        } else {
            break;
        }
    }
    return prefix;
}

double CLibraryValue(std::string prefix)
{
    if (prefix.find_first_of("0123456789") == std::string::npos)
        return 0.0;
    if (prefix.front() == '.')
        prefix.insert(prefix.begin(), '0');
    return std::strtod(prefix.c_str(), nullptr);
}

QString TextOf(const uint8_t *data, size_t size)
{
    // Odd first bytes give UTF-16 code units, so every character a box can hold is reached.
    if (size > 0 && (data[0] & 1)) {
        std::vector<char16_t> units((size - 1) / 2);
        if (!units.empty())
            std::memcpy(units.data(), data + 1, units.size() * sizeof(char16_t));
        return QString::fromUtf16(units.data(), qsizetype(units.size()));
    }
    return QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = TextOf(data, size);
    const double value = LeadingValue(text);
    Require(!std::isnan(value) && value >= 0, "LeadingValue is never negative or NaN", [&] { return Visible(text); });

    const std::string prefix = NumericPrefix(text);
    const double expected = CLibraryValue(prefix);
    Require(static_cast<float>(value) == static_cast<float>(expected), "LeadingValue reads the leading number", [&] {
        return Visible(text) + QStringLiteral(" gave %1, the C library %2").arg(value, 0, 'g', 17).arg(expected, 0, 'g', 17);
    });

    Require(LeadingValue(QString::fromStdString(prefix)) == value, "only the leading number counts",
            [&] { return Visible(text); });

    // ReadBack keeps a leading minus and reads the rest as LeadingValue does, plus the exponent
    // that the number texts write («4.0499499E+07»): the C library's reading of that prefix.
    std::string readable = prefix;
    if (!readable.empty() && readable != ".") {
        const std::string rest = text.mid(qsizetype(prefix.size())).toStdString();
        size_t at = 0;
        if (at < rest.size() && (rest[at] == 'E' || rest[at] == 'e')) {
            size_t digits = at + 1;
            if (digits < rest.size() && (rest[digits] == '+' || rest[digits] == '-'))
                ++digits;
            size_t end = digits;
            while (end < rest.size() && rest[end] >= '0' && rest[end] <= '9')
                ++end;
            if (end > digits)
                readable += rest.substr(0, end);
        }
    }
    const float wanted = readable == prefix ? static_cast<float>(value) : static_cast<float>(CLibraryValue(readable));
    const float negative = ReadBack(QStringLiteral("-") + text);
    Require(negative == -wanted, "ReadBack of a minus-signed text is the negative value", [&] { return Visible(text); });
    if (!text.startsWith(QLatin1Char('-')))
        Require(ReadBack(text) == wanted, "ReadBack of an unsigned text reads its number and exponent",
                [&] { return Visible(text); });
    return 0;
}
