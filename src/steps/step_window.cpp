#include "steps/step_window.h"

#include <QPushButton>

#include "core/design_session.h"
#include "shell/guide_window.h"
#include "shell/list_box.h"
#include "shell/messages.h"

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
