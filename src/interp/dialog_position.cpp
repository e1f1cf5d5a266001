#include "interp/dialog_position.h"

#include "shell/window_frame.h"

QPoint InterpolationDialogPosition(int index, const QRect &stepFrame, const QSize &dialogFrame, const QRect &available)
{
    const int cascade = index - 1;
    const QPoint wanted(stepFrame.right() + 1 + 8 * cascade, stepFrame.top() + 40 * cascade);
    // Where the screen ends first, the dialogs keep their cascade against its right edge.
    const QRect area = available.adjusted(0, 0, -8 * (2 - cascade), 0);
    return PlaceWithinArea(area, QSize(0, 0), dialogFrame, wanted).topLeft();
}
