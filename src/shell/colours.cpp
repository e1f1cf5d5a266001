#include "shell/colours.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>
#include <cmath>

QColor StateColour(BoxColour colour)
{
    const QPalette palette = QApplication::palette();
    switch (colour) {
    case BoxColour::Window: return palette.color(QPalette::Active, QPalette::Base);
    case BoxColour::ButtonFace: return palette.color(QPalette::Active, QPalette::Button);
    case BoxColour::ScrollBar: break;
    }
    return QColor(0xC8, 0xC8, 0xC8);
}

namespace {

double RelativeLuminance(const QColor &c)
{
    auto channel = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

}  // namespace

double ContrastRatio(const QColor &a, const QColor &b)
{
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor DisabledTextColour(const QColor &background)
{
    // The grey text of Windows, darkened only where it would not read at 4.5:1 (on the
    // scroll-bar grey it gives 3.1:1).
    int grey = 0x6D;
    while (grey > 0 && ContrastRatio(QColor(grey, grey, grey), background) < 4.5)
        --grey;
    return QColor(grey, grey, grey);
}

void SetBoxColour(QWidget *box, BoxColour colour)
{
    const QColor c = StateColour(colour);
    QPalette palette = box->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Base, c);
        palette.setColor(group, QPalette::Window, c);
    }
    // A disabled result must still be read: Fusion's disabled text is 1.8:1 on white.
    palette.setColor(QPalette::Disabled, QPalette::Text, DisabledTextColour(c));
    box->setPalette(palette);
    box->setProperty("vbeltBoxColour", static_cast<int>(colour));
}

BoxColour CurrentBoxColour(const QWidget *box)
{
    const QVariant v = box->property("vbeltBoxColour");
    return v.isValid() ? static_cast<BoxColour>(v.toInt()) : BoxColour::Window;
}

void UseStyleDisabledButtonText()
{
    QPalette palette = QApplication::palette();
    const QColor grey = QApplication::style()->standardPalette().color(QPalette::Disabled, QPalette::ButtonText);
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, grey);
    QApplication::setPalette(palette);
}
