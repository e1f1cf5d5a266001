#include "shell/scripted_answers.h"

#include <utility>

namespace {
ScriptedAnswers *g_active = nullptr;
}

ScriptedAnswers::ScriptedAnswers()
{
    Q_ASSERT(!g_active);
    g_active = this;
}

ScriptedAnswers::~ScriptedAnswers() { g_active = nullptr; }

ScriptedAnswers *ScriptedAnswers::active() { return g_active; }

bool ScriptedAnswers::takeRefusal() { return std::exchange(m_refused, false); }

bool ScriptedAnswers::takeQuestionAnswer()
{
    const bool yes = std::exchange(m_yes, false);
    if (!yes)
        m_refused = true;
    return yes;
}

std::optional<QString> ScriptedAnswers::takeEntry() { return std::exchange(m_entry, std::nullopt); }
