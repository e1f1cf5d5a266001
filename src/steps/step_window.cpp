#include "steps/step_window.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyleHints>
#include <QWindow>

#include "core/design_session.h"
#include "shell/colours.h"
#include "shell/focus_events.h"
#include "shell/guide_window.h"
#include "shell/list_box.h"
#include "shell/messages.h"
#include "shell/twips.h"

struct StepWindow::FocusLossCheck
{
    std::function<void()> check;
    bool queued = false;
    QMetaObject::Connection afterEnd;
};

StepWindow::StepWindow(DesignSession &session, int step, const QString &objectName)
    : VbWindow(objectName, AppTitle(), kStepWindowWidth, kStepWindowHeight), m_session(session), m_step(step)
{
    SetGuideSection(this, StepGuideHeading(step));
}

const DesignRecord &StepWindow::rec() const { return m_session.record(); }

void StepWindow::setNavigation(ListBox *list, QPushButton *end, QPushButton *back, QPushButton *next)
{
    m_listBox = list;
    m_endButton = end;
    m_backButton = back;
    m_nextButton = next;
    connect(end, &QPushButton::clicked, this, &StepWindow::endRequested);
    if (back)
        connect(back, &QPushButton::clicked, this, &StepWindow::backRequested);
    connect(&m_session, &DesignSession::listChanged, this, [this](int changed) {
        if (changed == m_step)
            m_listBox->setText(m_session.listThrough(m_step));
    });
}

void StepWindow::finishStep(QLineEdit *resultBox, const QString &resultText, const QString &segment)
{
    resultBox->setText(resultText);
    SetBoxColour(resultBox, BoxColour::Window);
    m_session.completeStep(m_step, segment);
    m_nextButton->setEnabled(true);
    m_backButton->setEnabled(true);
}

PictureBox *StepWindow::addPicture(QWidget *parent, const QString &name, Picture picture, int left, int top)
{
    auto *box = new PictureBox(picture, parent);
    box->setObjectName(name);
    box->move(TwipsPoint(left, top));
    return box;
}

void StepWindow::checkOnFocusLoss(QWidget *box, std::function<void()> check)
{
    auto pending = std::make_shared<FocusLossCheck>();
    pending->check = std::move(check);
    OnFocusLost(box, [this, pending] {
        // Checked once the focus move is complete, so the message box does not interrupt it.
        if (pending->queued)
            return;
        pending->queued = true;
        disconnect(pending->afterEnd);
        QMetaObject::invokeMethod(
            this, [this, pending] { runFocusLossCheck(pending); }, Qt::QueuedConnection);
    });
}

void StepWindow::runFocusLossCheck(const std::shared_ptr<FocusLossCheck> &pending)
{
    pending->queued = false;
    // The focus went to End with its press: a message now would take the mouse and End would
    // never see its release. A click on End ends all; a press let go elsewhere is checked then.
    if (m_endButton->isDown()) {
        pending->afterEnd = connect(
            m_endButton, &QPushButton::released, this, [this, pending] { runFocusLossCheck(pending); },
            Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
        return;
    }
    if (isVisible())
        pending->check();
}

void StepWindow::shownInPlaceOfAnother()
{
    m_shownInPlace.start();
    // Presses come to the window before any of its widgets sees them, and take no focus there.
    if (QWindow *handle = windowHandle())
        handle->installEventFilter(this);
}

bool StepWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == windowHandle()
        && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
        && m_shownInPlace.isValid()
        && m_shownInPlace.elapsed() < QGuiApplication::styleHints()->mouseDoubleClickInterval()) {
        const QPoint at = static_cast<QMouseEvent *>(event)->position().toPoint();
        if (qobject_cast<QAbstractButton *>(childAt(at)))
            return true;
    }
    return VbWindow::eventFilter(watched, event);
}
