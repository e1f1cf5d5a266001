#pragma once
#include <QColor>
#include <QWidget>

// The three state colours of result and list boxes: "window" marks a valid, current value,
// "button face" an inactive or out-of-date one, "scroll bar" the list and display boxes.
enum class BoxColour { Window, ButtonFace, ScrollBar };

QColor StateColour(BoxColour colour);

// Sets the background in every colour group, so a disabled display box still shows its state.
void SetBoxColour(QWidget *box, BoxColour colour);
BoxColour CurrentBoxColour(const QWidget *box);
