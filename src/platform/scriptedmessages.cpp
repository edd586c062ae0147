// Messages for tests.
#include "scriptedmessages.h"

#include <QDebug>

#include <stdexcept>

namespace platform {

// Answers are taken in the order queued, and returning the object lets a test chain them, as in
// answer(1).answer(0). No value is checked here; one that fits no button is found only when box()
// takes it.
ScriptedMessages &ScriptedMessages::answer(int answer)
{
    m_script.push_back(answer);
    return *this;
}

// Takes the oldest queued answer for box() and errorDialog(). `what` serves only the failure
// message, so the test log names the question that had no answer.
int ScriptedMessages::take(const QString &what)
{
    if (m_script.empty()) {
        // Loud on purpose: a test that meets a question it did not expect must fail, not hang.
        const QString message = QStringLiteral("unexpected question: ") + what;
        qCritical().noquote() << message;
        throw std::logic_error(message.toStdString());
    }
    const int answer = m_script.front();
    m_script.pop_front();
    return answer;
}

int ScriptedMessages::box(const QString &text, int type, const QString &title)
{
    // The entry starts with Ok, which is what a box with a single button returns without touching
    // the script.
    Shown shown{Kind::Box, text, type, title, Answer::Ok, {}};
    const ButtonSet set = buttonsOf(type);
    if (set.count > 1) {
        int answer = take(text);
        // Default is turned into a real button before the check, so m_shown records the button and
        // not -1.
        if (answer == Default)
            answer = defaultAnswer(type);
        if (!set.contains(answer)) {
            const QString message = QStringLiteral("scripted answer %1 is not a button of box "
                                                   "type %2: %3")
                                        .arg(answer)
                                        .arg(type)
                                        .arg(text);
            throw std::logic_error(message.toStdString());
        }
        shown.answer = answer;
    }
    // Reached only when the box got a valid answer: a box that throws leaves no entry in m_shown.
    m_shown.append(shown);
    return shown.answer;
}

void ScriptedMessages::wait(const QString &text)
{
    m_shown.append(Shown{Kind::Wait, text, 0, QString(), 0, {}});
}

void ScriptedMessages::waitKey(const QString &text)
{
    m_shown.append(Shown{Kind::WaitKey, text, 0, QString(), 0, {}});
}

bool ScriptedMessages::errorDialog(const ErrorReport &report)
{
    const int answer = take(QStringLiteral("error dialog: ") + report.text);
    m_shown.append(Shown{Kind::ErrorDialog, report.text, 0, report.title, answer, report});
    return answer != End;
}

QStringList ScriptedMessages::boxTexts() const
{
    return texts(Kind::Box);
}

QStringList ScriptedMessages::texts(Kind kind) const
{
    QStringList texts;
    for (const Shown &shown : m_shown) {
        if (shown.kind == kind)
            texts.append(shown.text);
    }
    return texts;
}

void ScriptedMessages::clear()
{
    // The record and the queue go together, so an unused answer cannot reach a later question.
    m_shown.clear();
    m_script.clear();
}

} // namespace platform
