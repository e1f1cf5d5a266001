#pragma once
#include <QString>
#include <optional>

// While a design file is replayed through the windows, their message boxes are not shown: a
// message of a check notes a refusal for the replay, and a question or the entry dialog gets
// the answer the file kept. Without a kept answer a question counts as refused. One at a time.
class ScriptedAnswers
{
public:
    ScriptedAnswers();
    ~ScriptedAnswers();
    ScriptedAnswers(const ScriptedAnswers &) = delete;
    ScriptedAnswers &operator=(const ScriptedAnswers &) = delete;

    static ScriptedAnswers *active();

    // The answer of the next question only (Yes when true; nothing kept when false).
    void answerNextQuestion(bool yes) { m_yes = yes; }
    void answerNextEntry(const QString &text) { m_entry = text; }
    // Whether a check refused since the last call, which starts the watch anew.
    bool takeRefusal();

    // What the message boxes ask of it.
    void noteRefusal() { m_refused = true; }
    bool takeQuestionAnswer();
    std::optional<QString> takeEntry();

private:
    bool m_yes = false;
    bool m_refused = false;
    std::optional<QString> m_entry;
};
