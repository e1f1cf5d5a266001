#include "shell/numeric_entry.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QObject>

#include "core/number_text.h"
#include "shell/messages.h"
#include "shell/read_only_caret.h"

void NumericKeyFilter(QLineEdit *box, char16_t code)
{
    box->setReadOnly(NumericKeyMakesReadOnly(box->text(), code));
}

namespace {

class KeyFilter : public QObject
{
public:
    explicit KeyFilter(QLineEdit *box) : QObject(box), m_box(box) { box->installEventFilter(this); }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            const QString text = key->text();
            // Keys without a character (Delete, arrows, Home) act under the state the last
            // character key left. Tab and Backtab move the focus and never reach the box.
            const bool movesFocus = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
            if (!movesFocus && !text.isEmpty() && text.at(0).unicode() != 0x7F)
                NumericKeyFilter(m_box, text.at(0).unicode());
        }
        return false;
    }

private:
    QLineEdit *m_box;
};

} // namespace

void InstallNumericKeyFilter(QLineEdit *box)
{
    new KeyFilter(box);
    KeepCaretWhileReadOnly(box);
}

void ReadNonZero(QLineEdit *box, float &field)
{
    if (box->text() == QLatin1String("0")) {
        ShowInvalidParameter(box->window());
        box->setSelection(0, box->text().length());
        return;
    }
    field = static_cast<float>(LeadingValue(box->text()));
}
