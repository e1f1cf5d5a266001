#include "reference/viewer_wheel.h"

#include <QCoreApplication>
#include <QPointer>
#include <QScrollBar>
#include <QWheelEvent>

namespace {

class ViewerWheel : public QObject
{
public:
    ViewerWheel(QWidget *viewport, QScrollBar *vertical, QScrollBar *horizontal)
        : QObject(viewport), m_vertical(vertical), m_horizontal(horizontal)
    {
        viewport->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::Wheel)
            return false;
        const auto *wheel = static_cast<QWheelEvent *>(event);
        QPoint angle = wheel->angleDelta();
        QPoint pixels = wheel->pixelDelta();
        Qt::KeyboardModifiers modifiers = wheel->modifiers();
        // Shift turns the vertical wheel sideways; the bar itself would read Shift as a page step.
        if (modifiers & Qt::ShiftModifier) {
            modifiers &= ~Qt::ShiftModifier;
            if (angle.x() == 0) {
                angle = QPoint(angle.y(), 0);
                pixels = QPoint(pixels.y(), 0);
            }
        }
        QScrollBar *bar = qAbs(angle.x()) > qAbs(angle.y()) ? m_horizontal.data() : m_vertical.data();
        if (!bar || !bar->isEnabled())
            return true;
        QWheelEvent forwarded(bar->mapFromGlobal(wheel->globalPosition()), wheel->globalPosition(), pixels, angle,
                              wheel->buttons(), modifiers, wheel->phase(), wheel->inverted(), wheel->source(),
                              wheel->pointingDevice());
        QCoreApplication::sendEvent(bar, &forwarded);
        return true;
    }

private:
    QPointer<QScrollBar> m_vertical;
    QPointer<QScrollBar> m_horizontal;
};

}  // namespace

void ScrollViewerByWheel(QWidget *viewport, QScrollBar *vertical, QScrollBar *horizontal)
{
    new ViewerWheel(viewport, vertical, horizontal);
}
