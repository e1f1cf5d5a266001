#include "shell/window_frame.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOptionComboBox>

#include "shell/guide_window.h"
#include "shell/list_box.h"
#include "shell/twips.h"

VbWindow::VbWindow(const QString &objectName, const QString &title, int clientWidthTwips, int clientHeightTwips)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint)
{
    setObjectName(objectName);
    setWindowTitle(title);
    setWindowIcon(QIcon());
    setFixedSize(TwipsSize(clientWidthTwips, clientHeightTwips));
    m_clientTwips = QSize(clientWidthTwips, clientHeightTwips);
    setFont(RegularFont());
    InstallHelpKey();
}

namespace {

// The application's style, with a focused list drawn as after a key press, and a focus frame
// on a focused scroll bar's thumb and around a focused text view, which the style leaves plain.
class FocusShownStyle : public QProxyStyle
{
public:
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override
    {
        QProxyStyle::drawControl(element, option, painter, widget);
        if (element == CE_ShapedFrame && (option->state & State_HasFocus)
            && qobject_cast<const QAbstractScrollArea *>(widget))
            drawFocusFrame(option, option->rect, painter, widget);
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget) const override
    {
        if (control == CC_ComboBox && (option->state & State_HasFocus))
            if (const auto *combo = qstyleoption_cast<const QStyleOptionComboBox *>(option)) {
                QStyleOptionComboBox shown = *combo;
                shown.state |= State_KeyboardFocusChange;
                QProxyStyle::drawComplexControl(control, &shown, painter, widget);
                return;
            }
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        if (control == CC_ScrollBar && (option->state & State_HasFocus))
            drawFocusFrame(option, subControlRect(control, option, SC_ScrollBarSlider, widget).adjusted(1, 1, -1, -1),
                           painter, widget);
    }

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override
    {
        if (element == PE_FrameFocusRect)
            if (const auto *frame = qstyleoption_cast<const QStyleOptionFocusRect *>(option)) {
                QStyleOptionFocusRect shown = *frame;
                shown.state |= State_KeyboardFocusChange;
                QProxyStyle::drawPrimitive(element, &shown, painter, widget);
                return;
            }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }

private:
    // Two pixels of the highlight colour, as strong as the frame of a focused box.
    static void drawFocusFrame(const QStyleOption *option, const QRect &rect, QPainter *painter, const QWidget *)
    {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, false);
        painter->setPen(QPen(option->palette.color(QPalette::Active, QPalette::Highlight), 2));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(QRectF(rect).adjusted(1, 1, -1, -1));
        painter->restore();
    }
};

}  // namespace

void VbWindow::unloadByProgram()
{
    m_closingByProgram = true;
    close();
    deleteLater();
}

// The size of a window whose client area scrolls within `room`: the client and the bars it needs.
static QSize ScrolledSize(const QSize &client, const QSize &room, int bar)
{
    bool across = client.width() > room.width();
    const bool down = client.height() > room.height() || (across && client.height() + bar > room.height());
    across = across || (down && client.width() + bar > room.width());
    return QSize(client.width() + (down ? bar : 0), client.height() + (across ? bar : 0)).boundedTo(room);
}

QSize ExpectedFrame(const QWidget &window)
{
    const QSize frame = window.frameGeometry().size() - window.size();
    if (!frame.isEmpty() || QGuiApplication::platformName() != QLatin1String("xcb"))
        return frame;
    // On X11 a window manager frames a window only once it is shown: a title bar of about two
    // lines of text and thin borders, as the usual ones draw them.
    const int border = 8;
    return {2 * border, QFontMetrics(window.font()).height() * 2 + 2 * border};
}

void VbWindow::fitToArea(const QRect &available, const QSize &frame)
{
    const QSize client = TwipsSize(m_clientTwips.width(), m_clientTwips.height());
    const QSize room = available.size() - frame;
    if (!m_scroller && client.width() <= room.width() && client.height() <= room.height())
        return;
    if (m_scroller) {
        setFixedSize(ScrolledSize(client, room, style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this)));
        m_scroller->setGeometry(rect());
        return;
    }
    auto *content = new QWidget(this);
    content->setObjectName(QStringLiteral("clientArea"));
    content->setFixedSize(client);
    QWidget *focus = focusWidget();
    // Moved within the same window, the controls keep their positions and their tab order.
    for (QWidget *child : findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (child == content || child->isWindow())
            continue;
        const bool hidden = child->isHidden();
        child->setParent(content);
        child->setVisible(!hidden);
    }
    m_scroller = new QScrollArea(this);
    m_scroller->setObjectName(QStringLiteral("clientScroller"));
    m_scroller->setFrameShape(QFrame::NoFrame);
    m_scroller->setFocusPolicy(Qt::NoFocus);
    m_scroller->setWidget(content);
    setFixedSize(ScrolledSize(client, room, style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this)));
    m_scroller->setGeometry(rect());
    m_scroller->show();
    if (focus)
        focus->setFocus();
    connect(qApp, &QApplication::focusChanged, m_scroller, [this, content](QWidget *, QWidget *now) {
        if (now && content->isAncestorOf(now))
            m_scroller->ensureWidgetVisible(now);
    });
}

void VbWindow::closeEvent(QCloseEvent *event)
{
    if (m_closingByProgram)
        event->accept();
    else
        event->ignore();
}

QGroupBox *VbWindow::addFrame(QWidget *parent, const QString &name, const QString &caption, int left, int top, int width,
                              int height)
{
    auto *frame = new QGroupBox(caption, parent);
    frame->setObjectName(name);
    frame->setFont(SmallBoldFont());
    frame->setGeometry(TwipsRect(left, top, width, height));
    frame->setFlat(false);
    return frame;
}

QLabel *VbWindow::addLabel(QWidget *parent, const QString &name, const QString &caption, int left, int top,
                           const QFont &font)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setFont(font);
    label->setTextFormat(Qt::PlainText);
    label->move(TwipsPoint(left, top));
    SetCaption(label, caption);
    return label;
}

QLineEdit *VbWindow::addTextBox(QWidget *parent, const QString &name, const QString &accessibleName, int left, int top,
                                int width, int height, int maxLength)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setAccessibleName(accessibleName);
    box->setFont(RegularFont());
    box->setGeometry(TwipsRect(left, top, width, height));
    if (maxLength > 0)
        box->setMaxLength(maxLength);
    return box;
}

QPushButton *VbWindow::addButton(QWidget *parent, const QString &name, const QString &caption, int left, int top, int width,
                                 int height, const QFont &font)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setFont(font);
    button->setGeometry(TwipsRect(left, top, width, height));
    // Enter presses the focused button as Space does, as on Windows; in a window that is not a
    // dialog nothing else comes of it.
    button->setAutoDefault(true);
    return button;
}

ListBox *VbWindow::addListBox(QWidget *parent, const QString &name, const QString &accessibleName, int left, int top,
                              int width, int height)
{
    auto *box = new ListBox(parent);
    box->setObjectName(name);
    box->setAccessibleName(accessibleName);
    box->setGeometry(TwipsRect(left, top, width, height));
    return box;
}

void ShowFocusAlways(QWidget *control)
{
    auto *style = new FocusShownStyle;
    style->setParent(control);
    control->setStyle(style);
}

void SetCaption(QLabel *label, const QString &caption)
{
    label->setText(caption);
    label->adjustSize();
}

void SetTabChain(std::initializer_list<QWidget *> order)
{
    for (std::size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order.begin()[i - 1], order.begin()[i]);
}

void MakeDisplayBox(QLineEdit *box)
{
    box->setEnabled(false);
    box->setFocusPolicy(Qt::NoFocus);
    // Smoothed thin strokes of grey digits fade to a pale blur at 100 %; drawn whole, as the
    // system's own face draws them, the result keeps its grey and reads at 4.5:1.
    if (box->devicePixelRatioF() < 1.5) {
        QFont font = box->font();
        font.setStyleStrategy(QFont::NoAntialias);
        box->setFont(font);
    }
}

QRect PlaceWithinArea(const QRect &available, const QSize &frame, const QSize &size, const QPoint &wanted)
{
    const QSize client = size.boundedTo(available.size() - frame);
    const QSize outer = client + frame;
    return {QPoint(qBound(available.left(), wanted.x(), available.right() + 1 - outer.width()),
                   qBound(available.top(), wanted.y(), available.bottom() + 1 - outer.height())),
            client};
}

QPoint PlaceFrame(const QRect &available, const QSize &outer, const QPoint &wanted)
{
    // Along a side where the frame cannot fit, it starts at the area's start: a title bar above the
    // screen could no longer be taken to move the window, and the fixed client area cannot shrink.
    const auto along = [](int start, int length, int want, int size) {
        return size >= length ? start : qBound(start, want, start + length - size);
    };
    return {along(available.left(), available.width(), wanted.x(), outer.width()),
            along(available.top(), available.height(), wanted.y(), outer.height())};
}
