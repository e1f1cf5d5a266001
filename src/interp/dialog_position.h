#pragma once
#include <QPoint>
#include <QRect>
#include <QSize>

// Where interpolation dialog 1, 2 or 3 opens: beside the step-4 window on its right, each a
// little lower and further right than the one before, yet wholly inside the screen's available
// area, sliding over the step-4 window where the screen is too narrow. stepFrame is the step-4
// window's frame, dialogFrame the size of the dialog's frame; the result is the frame's top-left
// corner, as a window's move() takes it.
QPoint InterpolationDialogPosition(int index, const QRect &stepFrame, const QSize &dialogFrame, const QRect &available);
