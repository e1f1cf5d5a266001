#include "shell/messages.h"

#include <QDir>
#include <QFontMetrics>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMessageBox>
#include <QSpacerItem>

#include "shell/fonts.h"
#include "shell/scripted_answers.h"

QString AppTitle() { return QStringLiteral("普通V带传动设计计算"); }
QString InvalidParameterText() { return QStringLiteral("无效的参数！"); }

void ReactivateOwner(QWidget *parent)
{
    // Without a window manager nothing hands the activation back once a modal box is gone, and
    // focus moves inside an inactive window report no focus events.
    if (parent && parent->window()->isVisible())
        parent->window()->activateWindow();
}

int TitleBarWidth(const QString &title)
{
    // Window managers draw titles bold and somewhat larger than the program's text, beside an
    // icon and two or three buttons; the toolkit's own allowance (50 pixels in the plain font)
    // lets a short message elide the title.
    const QFontMetrics metrics(SongFont(12, true));
    return metrics.horizontalAdvance(title) + 130;
}

void ShapeMessageBox(QMessageBox &box)
{
    // Plain, unselectable text, as a system message box shows it; laying out selectable rich
    // text costs the box most of its start.
    box.setTextFormat(Qt::PlainText);
    box.setTextInteractionFlags(Qt::NoTextInteraction);
    // The box takes the width of its layout: a spacer across it keeps the whole title readable.
    if (auto *grid = qobject_cast<QGridLayout *>(box.layout()))
        grid->addItem(new QSpacerItem(TitleBarWidth(box.windowTitle()), 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
}

namespace {

// Qt makes 否 the Escape button of a box without 取消; a system yes/no box ignores Escape, and
// here 否 can undo a step's work.
class EscapeIgnored : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != Qt::Key_Escape && !key->matches(QKeySequence::Cancel))
            return false;
        event->accept();
        return true;
    }
};

}  // namespace

static int Run(QWidget *parent, QMessageBox::Icon icon, const QString &text, QMessageBox::StandardButtons buttons)
{
    if (ScriptedAnswers *script = ScriptedAnswers::active()) {
        if (buttons & QMessageBox::Yes)
            return script->takeQuestionAnswer() ? QMessageBox::Yes : QMessageBox::No;
        script->noteRefusal();
        return QMessageBox::Ok;
    }
    QMessageBox box(icon, AppTitle(), text, buttons, parent);
    box.setWindowModality(Qt::ApplicationModal);
    ShapeMessageBox(box);
    if (buttons.testFlag(QMessageBox::Yes) && !buttons.testFlag(QMessageBox::Cancel)) {
        // The filter sits on the box and on every child the key can reach before the box.
        auto *ignore = new EscapeIgnored(&box);
        box.installEventFilter(ignore);
        for (QWidget *child : box.findChildren<QWidget *>())
            child->installEventFilter(ignore);
    }
    const int answer = box.exec();
    ReactivateOwner(parent);
    return answer;
}

void ShowError(QWidget *parent, const QString &text) { Run(parent, QMessageBox::Critical, text, QMessageBox::Ok); }

void ShowExclamation(QWidget *parent, const QString &text) { Run(parent, QMessageBox::Warning, text, QMessageBox::Ok); }

void ShowFileFailure(QWidget *parent, const QString &failure, const QString &path, const QString &reason)
{
    ShowExclamation(parent, failure + QDir::toNativeSeparators(path) + QStringLiteral("\r\n") + reason);
}

bool AskYesNo(QWidget *parent, const QString &text)
{
    return Run(parent, QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

void ShowInvalidParameter(QWidget *parent) { ShowExclamation(parent, InvalidParameterText()); }
