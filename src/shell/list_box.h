#pragma once
#include <QPlainTextEdit>

// The read-only parameter-list box of a step window. It keeps the list exactly as composed,
// CR LF line ends included, and shows it line by line.
class ListBox : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit ListBox(QWidget *parent = nullptr);
    void setText(const QString &text);
    QString text() const { return m_text; }

private:
    QString m_text;
};
