#pragma once
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <optional>

// Reads a DXF file with Debian's python3-ezdxf through tests/dxf_reader.py, a reader that shares
// nothing with the program: what it reports (audit, layers, dimensions, texts) as JSON, rendered
// to `png` too when one is named. Nothing when the reader failed. Inline, so the reader is found
// through the test program's own VBELT_TEST_DATA.
inline std::optional<QJsonObject> ReadDxf(const QString &dxf, const QString &png = {})
{
    QProcess reader;
    QStringList arguments{QStringLiteral(VBELT_TEST_DATA "/../dxf_reader.py"), dxf};
    if (!png.isEmpty())
        arguments << png;
    reader.start(QStringLiteral("/usr/bin/python3"), arguments);
    if (!reader.waitForFinished(90000) || reader.exitStatus() != QProcess::NormalExit || reader.exitCode() != 0) {
        qWarning("%s", reader.readAllStandardError().constData());
        return std::nullopt;
    }
    return QJsonDocument::fromJson(reader.readAllStandardOutput()).object();
}

// Whether /usr/bin/python3 has ezdxf and matplotlib; the DXF checks skip without them.
inline bool HaveDxfReader()
{
    QProcess probe;
    probe.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral("import ezdxf, matplotlib")});
    return probe.waitForFinished(30000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0;
}
