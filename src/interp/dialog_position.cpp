#include "interp/dialog_position.h"

#include <QtGlobal>

QPoint InterpolationDialogPosition(int index, const QRect &stepFrame, const QSize &dialogFrame,
                                   const QRect &available)
{
    const int cascade = index - 1;
    QPoint corner(stepFrame.right() + 1 + 8 * cascade, stepFrame.top() + 40 * cascade);
    // Where the screen ends first, the dialogs keep their cascade against its right edge.
    corner.setX(qMin(corner.x(), available.right() + 1 - dialogFrame.width() - 8 * (2 - cascade)));
    corner.setY(qMin(corner.y(), available.bottom() + 1 - dialogFrame.height()));
    // A dialog larger than the screen keeps its title bar and close button on it.
    corner.setX(qMax(corner.x(), available.left()));
    corner.setY(qMax(corner.y(), available.top()));
    return corner;
}
