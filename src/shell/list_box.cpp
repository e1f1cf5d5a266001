#include "shell/list_box.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>

#include "shell/colours.h"
#include "shell/fonts.h"

namespace {

// A list box never takes the focus, so Ctrl+C reaches whatever has it. The selection made in
// the list is copied then, unless the focused widget has a selection of its own to copy. The key
// itself goes on as before.
class ListCopyKey : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *receiver, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress || !static_cast<QKeyEvent *>(event)->matches(QKeySequence::Copy))
            return false;
        auto *widget = qobject_cast<QWidget *>(receiver);
        // A key passed on to the parents is seen again; act on its first delivery only.
        if (!widget || widget != (QApplication::focusWidget() ? QApplication::focusWidget() : widget->window()))
            return false;
        if (const auto *edit = qobject_cast<const QLineEdit *>(widget); edit && edit->hasSelectedText())
            return false;
        for (ListBox *list : widget->window()->findChildren<ListBox *>())
            if (list->isVisible() && list->textCursor().hasSelection())
                list->copy();
        return false;
    }
};

void InstallListCopyKey()
{
    static QPointer<ListCopyKey> filter;
    if (!filter && qApp) {
        filter = new ListCopyKey(qApp);
        qApp->installEventFilter(filter);
    }
}

}  // namespace

ListBox::ListBox(QWidget *parent) : QPlainTextEdit(parent)
{
    setReadOnly(true);
    setFocusPolicy(Qt::NoFocus);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setFont(BoldFont());
    setUndoRedoEnabled(false);
    SetBoxColour(this, BoxColour::ScrollBar);
    InstallListCopyKey();
}

void ListBox::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    setPlainText(shown);
}
