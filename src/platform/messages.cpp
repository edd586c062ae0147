// Box type arithmetic and the process-wide Messages.
#include "messages.h"

#include "qtmessages.h"

namespace platform {

bool ButtonSet::contains(int answer) const
{
    // Looks at the first `count` entries only, so the 0 that fills unused places is never found as
    // an answer.
    for (int i = 0; i < count; ++i) {
        if (buttons[i] == answer)
            return true;
    }
    return false;
}

ButtonSet buttonsOf(int type)
{
    // The low four bits choose the buttons: 36 (32 + 4) gives Yes and No. Values without a case,
    // such as 6, give a single OK.
    switch (type & 0x0F) {
    case Box::OkCancel:
        return {{Answer::Ok, Answer::Cancel, 0}, 2};
    case Box::AbortRetryIgnore:
        return {{Answer::Abort, Answer::Retry, Answer::Ignore}, 3};
    case Box::YesNoCancel:
        return {{Answer::Yes, Answer::No, Answer::Cancel}, 3};
    case Box::YesNo:
        return {{Answer::Yes, Answer::No, 0}, 2};
    case Box::RetryCancel:
        return {{Answer::Retry, Answer::Cancel, 0}, 2};
    default:
        return {{Answer::Ok, 0, 0}, 1};
    }
}

int defaultAnswer(int type)
{
    const ButtonSet set = buttonsOf(type);
    int index = 0;
    if ((type & 0xF00) == Box::DefaultSecond)
        index = 1;
    else if ((type & 0xF00) == Box::DefaultThird)
        index = 2;
    // 257 (256 + 1) selects Cancel, the second button; 256 alone asks for a second button that an
    // OK box lacks, so OK is used.
    return index < set.count ? set.buttons[index] : set.buttons[0];
}

int escapeAnswer(int type)
{
    const ButtonSet set = buttonsOf(type);
    if (set.contains(Answer::Cancel))
        return Answer::Cancel;
    if (set.contains(Answer::No))
        return Answer::No;
    // Abort/Retry/Ignore has neither Cancel nor No, so it yields 0, meaning no escape answer.
    return set.count == 1 ? set.buttons[0] : 0;
}

int iconOf(int type)
{
    return type & 0x70;
}

static Messages *&installed()
{
    static Messages *current = nullptr;
    return current;
}

Messages &messages()
{
    if (Messages *current = installed())
        return *current;
    // Destroyed after the QApplication may be gone: QtMessages then leaves its windows alone.
    static QtMessages fallback;
    return fallback;
}

Messages *setMessages(Messages *messages)
{
    // Null when the fallback was in force; passing that null back later restores it.
    Messages *previous = installed();
    installed() = messages;
    return previous;
}

} // namespace platform
