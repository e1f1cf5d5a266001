#pragma once
#include <QString>
#include <cstdio>
#include <cstdlib>

// A property that does not hold ends the run with what was seen, so libFuzzer keeps the input.
// The detail is a callable, composed only when the property fails.
template <class Detail> void Require(bool holds, const char *property, Detail detail)
{
    if (holds)
        return;
    std::fprintf(stderr, "property violated: %s\n  %s\n", property, QString(detail()).toUtf8().constData());
    std::abort();
}

// Shows the code units of a text, so control characters and lone surrogates stay visible.
inline QString Visible(const QString &text)
{
    QString out = QStringLiteral("\"");
    for (const QChar c : text) {
        if (c.unicode() >= 32 && c.unicode() < 127)
            out += c;
        else
            out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
    }
    return out + QStringLiteral("\"");
}
