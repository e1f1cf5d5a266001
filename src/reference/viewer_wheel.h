#pragma once

class QScrollBar;
class QWidget;

// The mouse wheel over a table viewer's picture moves the viewer's own scroll bars, as the wheel
// over the bars does: the vertical wheel the vertical bar, Shift with the vertical wheel or a
// horizontal wheel the horizontal bar, each by the bar's own steps. Nothing else changes: the
// bars' value-change handlers move the picture.
void ScrollViewerByWheel(QWidget *viewport, QScrollBar *vertical, QScrollBar *horizontal);
