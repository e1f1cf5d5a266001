#include "shell/colours.h"

#include <QApplication>
#include <QPalette>

QColor StateColour(BoxColour colour)
{
    const QPalette palette = QApplication::palette();
    switch (colour) {
    case BoxColour::Window:
        return palette.color(QPalette::Active, QPalette::Base);
    case BoxColour::ButtonFace:
        return palette.color(QPalette::Active, QPalette::Button);
    case BoxColour::ScrollBar:
        break;
    }
    return QColor(0xC8, 0xC8, 0xC8);
}

void SetBoxColour(QWidget *box, BoxColour colour)
{
    const QColor c = StateColour(colour);
    QPalette palette = box->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Base, c);
        palette.setColor(group, QPalette::Window, c);
    }
    box->setPalette(palette);
    box->setProperty("vbeltBoxColour", static_cast<int>(colour));
}

BoxColour CurrentBoxColour(const QWidget *box)
{
    const QVariant v = box->property("vbeltBoxColour");
    return v.isValid() ? static_cast<BoxColour>(v.toInt()) : BoxColour::Window;
}
