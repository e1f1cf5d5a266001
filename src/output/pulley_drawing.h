#pragma once
#include <QByteArray>
#include <QString>
#include <optional>

#include "core/design_record.h"
#include "core/pulley_geometry.h"
#include "core/title_block.h"
#include "output/drawing_sheet.h"

// The working drawing (带轮零件图) of one pulley of a finished design: a full section through the
// axis with an enlarged view of the grooves, the side view a spoked pulley needs (else a view of
// the bore with its keyway), dimensions with their tolerances, roughness marks, the technical
// requirements and a title block, on an A4 or A3 sheet at a standard scale.

struct PulleyDrawingInputs
{
    TitleBlock title;         // the report's title block
    QString date;             // as the report writes it
    std::optional<float> ds;  // the shaft diameter of this pulley, when typed
};

// "小带轮" or "大带轮" for pulley 1 or 2 of the design, as the report names them.
QString PulleyDrawingName(const DesignRecord &r, int pulley);

DrawingSheet PulleyDrawingSheet(const DesignRecord &r, const PulleyGeometry &g, const PulleyDrawingInputs &inputs);

enum class DrawingFormat { Dxf, Pdf, Svg };
// By the file's suffix (.dxf, .pdf, .svg, any case); nothing for another.
std::optional<DrawingFormat> DrawingFormatOf(const QString &path);

// The drawing of pulley 1 or 2 as the bytes of a file of the format; empty with the reason when
// the design gives no drawing.
QByteArray PulleyDrawingBytes(const DesignRecord &r, int pulley, const PulleyDrawingInputs &inputs, DrawingFormat format,
                              QString *reason);

// Writes the drawing of pulley 1 or 2 to `path` in the format its suffix names, replacing a file
// there only once the new one is complete. False, with the reason, on failure. What the window's
// button and a command line call.
bool WritePulleyDrawing(const DesignRecord &r, int pulley, const PulleyDrawingInputs &inputs, const QString &path,
                        QString *reason);
