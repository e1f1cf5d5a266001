#include "shell/list_box.h"

#include "shell/colours.h"
#include "shell/fonts.h"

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
