// The one interface through which the program speaks to the user: boxes, questions, wait
// windows and the error dialog.
#pragma once

#include <QString>

namespace platform {

/// Box types as the program passes them: one button set, plus one icon, plus a default button.
namespace Box {
constexpr int Ok = 0;
constexpr int OkCancel = 1;
constexpr int AbortRetryIgnore = 2;
constexpr int YesNoCancel = 3;
constexpr int YesNo = 4;
constexpr int RetryCancel = 5;
constexpr int Stop = 16;
constexpr int Question = 32;
constexpr int Warning = 48;
constexpr int Information = 64;
constexpr int DefaultSecond = 256;
constexpr int DefaultThird = 512;
} // namespace Box

/// Numbers of the buttons a box returns.
namespace Answer {
constexpr int Ok = 1;
constexpr int Cancel = 2;
constexpr int Abort = 3;
constexpr int Retry = 4;
constexpr int Ignore = 5;
constexpr int Yes = 6;
constexpr int No = 7;
} // namespace Answer

/// The buttons of a box type in their order on screen (at most three).
struct ButtonSet
{
    int buttons[3] = {Answer::Ok, 0, 0};
    int count = 1;
    bool contains(int answer) const;
};
ButtonSet buttonsOf(int type);
/// The preselected button of a box type (the first unless 256 or 512 asks for another one that
/// the set has).
int defaultAnswer(int type);
/// The answer Esc gives: Cancel where the box has it, No for Yes/No, Ok for an OK box.
int escapeAnswer(int type);
/// The icon part of a type: 0, Box::Stop, Box::Question, Box::Warning or Box::Information.
int iconOf(int type);

/// What the error dialog shows.
struct ErrorReport
{
    QString code;     // already as text, without blanks
    QString text;     // trimmed
    QString program;  // trimmed
    QString title;    // the dialog's title; empty for the standard one
    QString iconFile; // empty for the standard icon
};

class Messages
{
public:
    virtual ~Messages() = default;
    /// Shows `text` in a box of `type` (buttons + icon + default button) titled `title`, waits,
    /// and returns the number of the button pressed (Answer::Ok, Answer::Yes ...).
    virtual int box(const QString &text, int type, const QString &title) = 0;
    /// A passing wait window: shows `text` and returns at once; the window goes away by itself.
    virtual void wait(const QString &text) = 0;
    /// Removes the passing wait window, if one is shown.
    virtual void clearWait() = 0;
    /// Shows `text` until the user presses a key or clicks.
    virtual void waitKey(const QString &text) = 0;
    /// The error dialog: true when the user continues, false when the user ends the program.
    virtual bool errorDialog(const ErrorReport &report) = 0;
};

/// The Messages in force for the process. Until one is installed, a Qt implementation.
Messages &messages();
/// Installs `messages` (not owned; nullptr restores the Qt implementation); returns the previous.
Messages *setMessages(Messages *messages);

/// Installs a Messages for the lifetime of the guard and restores the previous one after it.
class MessagesScope
{
public:
    explicit MessagesScope(Messages &messages)
        : m_previous(setMessages(&messages))
    {}
    ~MessagesScope() { setMessages(m_previous); }
    MessagesScope(const MessagesScope &) = delete;
    MessagesScope &operator=(const MessagesScope &) = delete;

private:
    Messages *m_previous;
};

} // namespace platform
