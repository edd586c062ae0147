// EnterKey: Enter in the service dialogs presses the focused button or moves on like Tab.
#pragma once

#include <QObject>

class QWidget;

namespace vx {

/// The dialogs keep their buttons from being default, so that Enter in a box never presses a
/// button behind the user's back. Without a default button Qt does nothing on Enter at all;
/// this filter, installed on a dialog, makes Enter press the focused button and, in any other
/// control, move on to the next one as Tab does. Lists (item views) keep their own Enter.
class EnterKey : public QObject
{
    Q_OBJECT

public:
    /// Installs the filter on `dialog`, which owns it.
    static void install(QWidget *dialog);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using QObject::QObject;
};

} // namespace vx
