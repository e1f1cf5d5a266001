#include "shell/numeric_entry.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QObject>

#include "core/number_text.h"
#include "shell/messages.h"
#include "shell/read_only_caret.h"

void NumericKeyFilter(QLineEdit *box, char16_t code) { box->setReadOnly(NumericKeyMakesReadOnly(box->text(), code)); }

namespace {

class KeyFilter : public QObject
{
public:
    explicit KeyFilter(QLineEdit *box) : QObject(box), m_box(box) { box->installEventFilter(this); }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::InputMethodQuery: {
            // Composition off: an input method in full-width mode would commit «７．５» or «1。5»
            // past the filter. Keys then arrive as plain key presses.
            auto *query = static_cast<QInputMethodQueryEvent *>(event);
            const Qt::InputMethodQueries queries = query->queries();
            if (!(queries & Qt::ImEnabled))
                return false;
            for (int bit = 0; bit < 32; ++bit)
                if (const auto q = Qt::InputMethodQuery(int(queries & (1u << bit))))
                    query->setValue(q, q == Qt::ImEnabled ? QVariant(false) : m_box->inputMethodQuery(q));
            query->accept();
            return true;
        }
        case QEvent::InputMethod:
            // Whatever an input method still commits goes in as typed keys would, character by character.
            enterCommitted(static_cast<QInputMethodEvent *>(event)->commitString());
            return true;
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
            // Dropped text would skip the filter altogether.
            event->ignore();
            return true;
        case QEvent::ContextMenu: showContextMenu(static_cast<QContextMenuEvent *>(event)->globalPos()); return true;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease: {
            // The middle button pastes the selection at the caret the press puts under the pointer.
            const auto *mouse = static_cast<QMouseEvent *>(event);
            if (mouse->button() != Qt::MiddleButton || !QGuiApplication::clipboard()->supportsSelection()
                || m_box->isReadOnly())
                return false;
            const int at = event->type() == QEvent::MouseButtonPress ? m_box->cursorPositionAt(mouse->position().toPoint())
                                                                     : m_box->cursorPosition();
            return !takes(QGuiApplication::clipboard()->text(QClipboard::Selection), at, at);
        }
        default: break;
        }
        if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            const QString text = key->text();
            // Keys without a character (Delete, arrows, Home) act under the state the last
            // character key left. Tab and Backtab move the focus and never reach the box.
            const bool movesFocus = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
            if (!movesFocus && !text.isEmpty() && text.at(0).unicode() != 0x7F)
                NumericKeyFilter(m_box, text.at(0).unicode());
            if (key->matches(QKeySequence::Paste) && !m_box->isReadOnly()) {
                // Ctrl+Shift+Insert pastes the selection under the X11 key scheme and the clipboard
                // under the desktops' schemes, which the toolkit does not tell: both must fit.
                const bool selection = key->key() == Qt::Key_Insert
                                       && key->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier);
                return !takesPaste(QClipboard::Clipboard) || (selection && !takesPaste(QClipboard::Selection));
            }
        }
        return false;
    }

private:
    // Whether `text` in place of the characters from `from` to `to` leaves a text that typing
    // could have produced; a paste that does not is refused whole.
    bool takes(const QString &text, int from, int to) const
    {
        return IsTypableNumber(m_box->text().replace(from, to - from, text), m_box->maxLength());
    }
    // A paste of the clipboard over the selection, or at the caret.
    bool takesPaste(QClipboard::Mode mode) const
    {
        const bool selected = m_box->hasSelectedText();
        const int from = selected ? m_box->selectionStart() : m_box->cursorPosition();
        return takes(QGuiApplication::clipboard()->text(mode), from, selected ? m_box->selectionEnd() : from);
    }

    // The toolkit's menu, with its Paste held to the same test when it is chosen.
    void showContextMenu(const QPoint &at)
    {
        QMenu *menu = m_box->createStandardContextMenu();
        const QString pasteCaption = QLineEdit::tr("&Paste");
        for (QAction *action : menu->actions()) {
            if (action->text().section(u'\t', 0, 0) != pasteCaption)
                continue;
            action->setEnabled(action->isEnabled() && takesPaste(QClipboard::Clipboard));
            action->disconnect(m_box);
            connect(action, &QAction::triggered, m_box, [this] {
                if (takesPaste(QClipboard::Clipboard))
                    m_box->paste();
            });
        }
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(at);
    }

    void enterCommitted(const QString &text)
    {
        for (const QChar c : text) {
            if (c.unicode() < 0x20 || c.unicode() == 0x7F)
                continue;
            NumericKeyFilter(m_box, c.unicode());
            if (!m_box->isReadOnly())
                m_box->insert(QString(c));
        }
    }

    QLineEdit *m_box;
};

}  // namespace

void InstallNumericKeyFilter(QLineEdit *box)
{
    new KeyFilter(box);
    KeepCaretWhileReadOnly(box);
}

float BoxValue(const QLineEdit *box) { return static_cast<float>(LeadingValue(box->text())); }

bool IsRefusedZero(const QString &text) { return text == QLatin1String("0"); }

std::optional<float> ReadNonZero(QLineEdit *box)
{
    if (IsRefusedZero(box->text())) {
        ShowInvalidParameter(box->window());
        box->setSelection(0, box->text().length());
        return std::nullopt;
    }
    return BoxValue(box);
}
