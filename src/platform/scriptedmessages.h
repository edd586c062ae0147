// Messages for tests: records everything shown and answers from a script.
#pragma once

#include "messages.h"

#include <QList>
#include <QString>

#include <deque>

namespace platform {

class ScriptedMessages : public Messages
{
public:
    enum class Kind { Box, Wait, WaitKey, ErrorDialog };

    /// One thing shown, in the order shown.
    struct Shown
    {
        Kind kind = Kind::Box;
        QString text;
        int type = 0; // box type; 0 for the other kinds
        QString title;
        int answer = 0;     // the button returned (Answer::..., or 1/0 continue/end for the dialog)
        ErrorReport report; // for the error dialog
    };

    /// Scripted answer that presses the box's preselected button (Enter).
    static constexpr int Default = -1;
    /// Scripted answers of the error dialog.
    static constexpr int Continue = 1;
    static constexpr int End = 0;

    /// Queues the answer for the next question (a box with more than one button) or error dialog.
    /// A box with only OK takes no answer from the script.
    ScriptedMessages &answer(int answer);

    int box(const QString &text, int type, const QString &title) override;
    void wait(const QString &text) override;
    void clearWait() override {}
    void waitKey(const QString &text) override;
    bool errorDialog(const ErrorReport &report) override;

    const QList<Shown> &shown() const { return m_shown; }
    /// The texts of every box, in order.
    QStringList boxTexts() const;
    /// The texts of everything of `kind` shown, in order.
    QStringList texts(Kind kind) const;
    const Shown &last() const { return m_shown.last(); }
    int pending() const { return int(m_script.size()); }
    void clear();

private:
    int take(const QString &what);

    QList<Shown> m_shown;
    std::deque<int> m_script;
};

} // namespace platform
