// Messages shown with Qt widgets, with Czech button texts.
#pragma once

#include "messages.h"

#include <QPointer>

#include <functional>

class QLabel;
class QWidget;

namespace platform {

class QtMessages : public Messages
{
public:
    /// Shows the error dialog of the framework; returns true for continue.
    using ErrorDialog = std::function<bool(const ErrorReport &)>;

    QtMessages() = default;
    ~QtMessages() override;
    QtMessages(const QtMessages &) = delete;
    QtMessages &operator=(const QtMessages &) = delete;

    /// Uses `dialog` for errorDialog(); without one a plain box with the two choices is shown.
    void setErrorDialog(ErrorDialog dialog) { m_errorDialog = std::move(dialog); }

    int box(const QString &text, int type, const QString &title) override;
    void wait(const QString &text) override;
    void clearWait() override;
    void waitKey(const QString &text) override;
    bool errorDialog(const ErrorReport &report) override;

    /// The passing wait window while it is shown, else nullptr (for tests).
    QWidget *waitWindow() const;

    /// The Czech caption of a button number (Answer::Yes gives "Ano").
    static QString buttonText(int answer);

private:
    QLabel *makeWindow(const QString &text);

    QPointer<QLabel> m_waitWindow;
    ErrorDialog m_errorDialog;
};

} // namespace platform
