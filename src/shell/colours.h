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

// Contrast of two colours as the accessibility guidelines define it (1 to 21).
double ContrastRatio(const QColor &a, const QColor &b);
// The text colour of a disabled box on the given background: the system grey text, darker
// where that would not read at 4.5:1.
QColor DisabledTextColour(const QColor &background);

// Disabled button captions in the style's own grey on every system: the Windows palette draws
// them nearly as dark as enabled ones. Set once the application's style is chosen.
void UseStyleDisabledButtonText();
