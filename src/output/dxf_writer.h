#pragma once
#include <QByteArray>
#include <QString>

#include "output/drawing_sheet.h"

// The sheet as an AutoCAD 2000 (AC1015) DXF file: the tables, blocks and objects a CAD program
// expects, one layer per line type, each dimension a DIMENSION entity with its picture in an
// anonymous block, texts in GBK (code page ANSI_936, the code page of Chinese CAD) with a
// character GBK lacks written as \U+XXXX. Model space holds the part at 1:1 and the frame
// enlarged by the inverse of the scale, so a CAD program measures true millimetres.
QByteArray DxfBytes(const DrawingSheet &sheet);
