#pragma once
#include <QWidget>
#include <initializer_list>

#include "shell/fonts.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class ListBox;

// The client area of every step window, in twips.
constexpr int kStepWindowWidth = 11910;
constexpr int kStepWindowHeight = 8220;

// Where a resizable window opens: at `wanted` (its frame's top-left corner) where that leaves it
// wholly inside the available area, otherwise moved in, and shrunk first where the area is smaller
// than its frame. `frame` is what the window frame adds to the client size. The result is the
// client size and the frame's top-left corner, as resize() and move() take them.
QRect PlaceWithinArea(const QRect &available, const QSize &frame, const QSize &size, const QPoint &wanted);

// Where a window of fixed size opens: its frame's top-left corner, at `wanted` where the frame of
// size `outer` then lies wholly inside the available area, otherwise moved in. Where the frame is
// taller than the area its top stays at the area's top, so its title bar can still be reached to
// move it; where it is wider, its left edge at the area's left, with the caption.
QPoint PlaceFrame(const QRect &available, const QSize &outer, const QPoint &wanted);

// Common frame of every window of the program: fixed client area, the title, no icon, and no
// way to close it from the title bar. Only the program itself closes windows (End, "关闭").
class VbWindow : public QWidget
{
    Q_OBJECT
public:
    VbWindow(const QString &objectName, const QString &title, int clientWidthTwips, int clientHeightTwips);

    // Closes and destroys the window on the program's own behalf.
    void unloadByProgram();

    // Where the window's frame (`frame` is what it adds to the client size) cannot fit the available
    // area, the client area keeps its size and every position inside a scroll area, and the window
    // takes what the area leaves; a control that takes the focus is scrolled into view. Once
    // scrolling, the window stays so.
    void fitToArea(const QRect &available, const QSize &frame);
    // The scroll area that holds the client area on a small screen; nullptr while it fits.
    QScrollArea *clientScroller() const { return m_scroller; }

protected:
    void closeEvent(QCloseEvent *event) override;

    // Control factories: positions and sizes in twips relative to the parent widget.
    QGroupBox *addFrame(QWidget *parent, const QString &name, const QString &caption, int left, int top, int width,
                        int height);
    QLabel *addLabel(QWidget *parent, const QString &name, const QString &caption, int left, int top,
                     const QFont &font = RegularFont());
    QLineEdit *addTextBox(QWidget *parent, const QString &name, const QString &accessibleName, int left, int top, int width,
                          int height, int maxLength = 0);
    QPushButton *addButton(QWidget *parent, const QString &name, const QString &caption, int left, int top, int width,
                           int height, const QFont &font = BoldFont());
    ListBox *addListBox(QWidget *parent, const QString &name, const QString &accessibleName, int left, int top, int width,
                        int height);

private:
    bool m_closingByProgram = false;
    QScrollArea *m_scroller = nullptr;
    QSize m_clientTwips;
};

// What the window's frame adds to its client size: where it is not known yet (on X11 before the
// window manager has framed the window), what a usual frame adds.
QSize ExpectedFrame(const QWidget &window);

// Sets a label's caption and sizes the label to its text.
void SetCaption(QLabel *label, const QString &caption);

// The style frames a focused list only once a key has moved the focus; a list that a window
// opens with the focus in must show it from the start, as the system's list does. Scroll bars
// and text views, which the style never frames, get a focus frame too.
void ShowFocusAlways(QWidget *control);

// Tab and Backtab move through the controls in the order given.
void SetTabChain(std::initializer_list<QWidget *> order);

// A display-only result box: disabled, never a tab stop.
void MakeDisplayBox(QLineEdit *box);
