#include "shell/read_only_caret.h"

#include <QApplication>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleHints>
#include <QStyleOptionFrame>
#include <QTimer>

namespace {

class ReadOnlyCaret : public QObject
{
public:
    explicit ReadOnlyCaret(QLineEdit *box) : QObject(box), m_box(box)
    {
        box->installEventFilter(this);
        m_blink.callOnTimeout(this, [this] {
            m_on = !m_on;
            m_box->update();
        });
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A box being destroyed still sends its focus-out, when it is a line edit no more.
        if (!qobject_cast<QLineEdit *>(watched))
            return false;
        switch (event->type()) {
        case QEvent::ReadOnlyChange:
        case QEvent::FocusIn:
        case QEvent::FocusOut:
        case QEvent::EnabledChange:
        case QEvent::KeyPress:
            // Every key restarts the blink with the caret shown, as the toolkit's caret does.
            restartBlink();
            return false;
        case QEvent::Paint:
            if (!wanted())
                return false;
            // Let the box paint itself first, then draw the caret over it.
            static_cast<QObject *>(m_box)->event(event);
            if (m_on)
                paintCaret();
            return true;
        default: return false;
        }
    }

private:
    bool wanted() const { return m_box->isReadOnly() && m_box->hasFocus() && m_box->isEnabled(); }

    void restartBlink()
    {
        m_on = true;
        m_blink.stop();
        const int flash = QGuiApplication::styleHints()->cursorFlashTime();
        if (wanted() && flash >= 2)
            m_blink.start(flash / 2);
        m_box->update();
    }

    void paintCaret()
    {
        // The box reports its caret as a rectangle reaching 5 pixels left of the caret line, the
        // line one pixel lower than the text line.
        const QRect r = m_box->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        QStyleOptionFrame option;
        option.initFrom(m_box);
        const int width = m_box->style()->pixelMetric(QStyle::PM_TextCursorWidth, &option, m_box);
        QPainter painter(m_box);
        painter.fillRect(QRect(r.x() + 5, r.y(), width, r.height() - 1), m_box->palette().text());
    }

    QLineEdit *m_box;
    QTimer m_blink;
    bool m_on = true;
};

}  // namespace

void KeepCaretWhileReadOnly(QLineEdit *box) { new ReadOnlyCaret(box); }
