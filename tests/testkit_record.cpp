/*
 * Turns a design record and its list into JSON and back. Both directions walk the same table of
 * names and fields, so a name written is the name looked up on reading. Writing converts each
 * field to a type JSON holds, and reading converts it back according to the field's C++ type. A
 * fixture is given back only when every name in the table is present, so a partly filled record
 * never reaches a test.
 */
#include "testkit_record.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <type_traits>

namespace {

// Every field of the record, by name, for writing and reading alike.
template <class Visit> void Fields(DesignRecord &r, Visit &&visit)
{
    // A new field of the record has to be added here, or it is neither written nor read and a
    // fixture gives its default. Adding or renaming an entry also makes existing fixture files
    // incomplete until they are written again.
    visit("step1Changed", r.step1Changed);
    visit("step2Changed", r.step2Changed);
    visit("step3Changed", r.step3Changed);
    visit("step4Changed", r.step4Changed);
    visit("step5Changed", r.step5Changed);
    visit("step2Report", r.step2Report);
    visit("step3Report", r.step3Report);
    visit("step4Report", r.step4Report);
    visit("step5Report", r.step5Report);
    visit("P", r.P);
    visit("n1", r.n1);
    visit("n2", r.n2);
    visit("epsilon", r.epsilon);
    visit("loadType", r.loadType);
    visit("KA", r.KA);
    visit("Pc", r.Pc);
    visit("ddMin", r.ddMin);
    visit("dd1", r.dd1);
    visit("dd2", r.dd2);
    visit("v", r.v);
    visit("speedAcceptedOutsideRange", r.speedAcceptedOutsideRange);
    visit("beltTypeName", r.beltTypeName);
    visit("a", r.a);
    visit("a0", r.a0);
    visit("Ld", r.Ld);
    visit("Ld0", r.Ld0);
    // The dot is just part of a flat key, which keeps this a0 apart from the "a0" above; no nested
    // object is made.
    visit("lengthBasis.a0", r.lengthBasis.a0);
    visit("lengthBasis.dd1", r.lengthBasis.dd1);
    visit("lengthBasis.dd2", r.lengthBasis.dd2);
    visit("alpha1", r.alpha1);
    visit("angleAcceptedOutsideRange", r.angleAcceptedOutsideRange);
    visit("P1", r.P1);
    visit("deltaP1", r.deltaP1);
    visit("Kalpha", r.Kalpha);
    visit("KL", r.KL);
    visit("z", r.z);
    visit("q", r.q);
    visit("F0", r.F0);
    visit("FQ", r.FQ);
    visit("smallPulleyStructure", r.smallPulleyStructure);
    visit("largePulleyStructure", r.largePulleyStructure);
    visit("Za1", r.Za1);
    visit("Za2", r.Za2);
}

}  // namespace

QByteArray RecordFixtureBytes(const DesignRecord &record, const QString &list)
{
    QJsonObject fields;
    // The visitor takes fields by non-const reference, so the constant record is walked through a
    // copy.
    DesignRecord r = record;
    Fields(r, [&](const char *name, auto &field) {
        using T = std::remove_cvref_t<decltype(field)>;
        // A float widened to double is written in the double's shortest form, which reads back to it.
        if constexpr (std::is_same_v<T, float>)
            fields.insert(QLatin1String(name), double(field));
        else if constexpr (std::is_same_v<T, PulleyStructure>)
            fields.insert(QLatin1String(name), int(field));
        else
            fields.insert(QLatin1String(name), field);
    });
    QJsonObject fixture;
    fixture.insert(QStringLiteral("record"), fields);
    fixture.insert(QStringLiteral("list"), list);
    return QJsonDocument(fixture).toJson();
}

std::optional<RecordFixture> ReadRecordFixture(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    const QJsonObject fields = document.object().value(QStringLiteral("record")).toObject();
    // Text that is not JSON, a root that is no object and a missing "record" all end here, since
    // Qt gives an empty object for each.
    if (fields.isEmpty())
        return std::nullopt;
    RecordFixture fixture;
    fixture.list = document.object().value(QStringLiteral("list")).toString();
    bool complete = true;
    Fields(fixture.record, [&](const char *name, auto &field) {
        using T = std::remove_cvref_t<decltype(field)>;
        const QJsonValue value = fields.value(QLatin1String(name));
        // A missing name gives an undefined value, while a stored 0, false or empty text counts as
        // present. One missing name is enough to refuse the whole file.
        complete = complete && !value.isUndefined();
        if constexpr (std::is_same_v<T, float>)
            field = float(value.toDouble());
        else if constexpr (std::is_same_v<T, PulleyStructure>)
            field = PulleyStructure(value.toInt());
        else if constexpr (std::is_same_v<T, qint16>)
            field = qint16(value.toInt());
        else if constexpr (std::is_same_v<T, bool>)
            field = value.toBool();
        else
            field = value.toString();
    });
    return complete ? std::optional<RecordFixture>(fixture) : std::nullopt;
}

QString RecordFixturePath(const QString &design)
{
    return QStringLiteral(VBELT_TEST_DATA "/reports/") + design + QStringLiteral(".json");
}
