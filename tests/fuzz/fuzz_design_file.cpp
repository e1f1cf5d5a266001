#include <QByteArray>
#include <cmath>
#include <cstdint>

#include "core/design_file_format.h"
#include "core/number_text.h"
#include "fuzz_check.h"

// The design-file reader on any bytes: it refuses with a reason or gives a design whose number
// texts read as finite values, whose report texts are short lines, and whose file, written
// again, reads back as the same design.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QString reason;
    const std::optional<DesignFile> design = ReadDesignFile(bytes, &reason);
    if (!design) {
        Require(!reason.isEmpty(), "a refusal says why", [&] { return QString::fromUtf8(bytes.toHex()); });
        return 0;
    }
    Require(design->step >= 1 && design->step <= 5, "the step on show is one of the five",
            [&] { return QString::number(design->step); });
    for (const QString *text : {&design->P, &design->n1, &design->epsilon, &design->n2, &design->KA, &design->dd1,
                                &design->a0, &design->Ld, &design->P1, &design->deltaP1, &design->Kalpha, &design->KL}) {
        const double value = LeadingValue(*text);
        Require(std::isfinite(value) && value >= 0 && text->size() <= 8, "a number text is a short, finite number",
                [&] { return Visible(*text); });
    }
    for (const QString *text : {&design->title.designer, &design->title.className, &design->title.number,
                                &design->title.teacher, &design->title.date}) {
        bool plain = text->size() <= kTitleFieldMaxLength;
        for (const QChar c : *text)
            plain = plain && c.category() != QChar::Other_Control && c != QChar::LineSeparator
                    && c != QChar::ParagraphSeparator;
        Require(plain, "a title-block text is a short line", [&] { return Visible(*text); });
    }
    for (const QString *text : {&design->ds1, &design->ds2}) {
        const double value = LeadingValue(*text);
        Require(std::isfinite(value) && value >= 0 && text->size() <= 7, "a shaft diameter is a short, finite number",
                [&] { return Visible(*text); });
    }
    QString again;
    const std::optional<DesignFile> reread = ReadDesignFile(WriteDesignFile(*design), &again);
    Require(reread && *reread == *design, "a design read is written and read back unchanged",
            [&] { return QString::fromUtf8(bytes.toHex()) + QStringLiteral(" ") + again; });
    return 0;
}
