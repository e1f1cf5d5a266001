#pragma once
#include <QByteArray>
#include <QString>
#include <optional>

#include "core/design_record.h"

// A finished design's record and parameter list as a file, so that the report of a design the
// window tests typed is composed again by a test without windows.
struct RecordFixture
{
    DesignRecord record;
    QString list;
};

// UTF-8 JSON, every field of the record by name, the reals written so that they read back exactly.
QByteArray RecordFixtureBytes(const DesignRecord &record, const QString &list);
// Nothing when the file is missing or not such a file.
std::optional<RecordFixture> ReadRecordFixture(const QString &path);
// The fixture of a named design: tests/data/reports/<design>.json.
QString RecordFixturePath(const QString &design);
