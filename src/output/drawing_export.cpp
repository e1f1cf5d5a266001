#include <QFileInfo>

#include "core/pulley_geometry.h"
#include "output/output_file.h"
#include "output/pulley_drawing.h"
#include "output/report_output.h"
#include "shell/messages.h"

bool ReportOutput::exportDrawing(QWidget *parent, const DesignRecord &record, int pulley, const PulleyDrawingInputs &inputs)
{
    QString reason;
    if (!PulleyGeometryOf(record, pulley, inputs.ds, &reason)) {
        ShowExclamation(parent, QStringLiteral("带轮零件图未能生成：") + reason);
        return false;
    }
    const QStringList filters{QStringLiteral("DXF Files(*.dxf)"), QStringLiteral("PDF Files(*.pdf)"),
                              QStringLiteral("SVG Files(*.svg)")};
    QString &remembered = m_drawingNames[pulley == 2 ? 1 : 0];
    // The format chosen last for this pulley stays chosen.
    const QString suffix = remembered.isEmpty() ? QStringLiteral("dxf") : QFileInfo(remembered).suffix().toLower();
    QString filter = filters.first();
    for (const QString &f : filters)
        if (f.contains(QStringLiteral("*.") + suffix))
            filter = f;
    const std::optional<QString> path = AskOutputPath(
        parent, filters, filter, QStringLiteral("dxf"),
        SaveDialogStart(remembered, PulleyDrawingName(record, pulley) + QStringLiteral("零件图.dxf")));
    if (!path)
        return false;
    remembered = *path;
    if (WritePulleyDrawing(record, pulley, inputs, *path, &reason))
        return true;
    ShowFileFailure(parent, QStringLiteral("带轮零件图未能保存："), *path, reason);
    return false;
}
