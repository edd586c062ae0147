// Application: the program's QApplication, whose notify() is the one top-level error handler.
#pragma once

#include <QApplication>

#include <exception>
#include <functional>
#include <memory>

namespace platform {
class QtMessages;
}

namespace vx {

/// Installs Qt's Czech translation and the Qt messages with the error dialog FM_CHYBA. Every
/// exception that escapes an event handler is caught in notify() and handed to handle().
class Application : public QApplication
{
public:
    Application(int &argc, char **argv);
    ~Application() override;

    bool notify(QObject *receiver, QEvent *event) override;

    /// Runs `dispatch` (the delivery of one event to `receiver`) and handles what it throws;
    /// returns dispatch's result, false after an error. ProgramEnd passes silently.
    static bool deliver(QObject *receiver, const std::function<bool()> &dispatch);
    /// The handler: rolls back every open transaction of the current data session, then logs
    /// the error through chyba with the error dialog ("continue" returns; "end" winds the
    /// program down and throws ProgramEnd). Without a service object it shows the message in
    /// a box of type 16. Never throws anything but ProgramEnd.
    static void handle(std::exception_ptr error, QObject *receiver);

    /// Whether the handler is in force (it is from the start). Start-up takes it off when the
    /// development switch file is found: errors then go on to Qt's own handling, so that a
    /// developer meets them where they happen. deliver() then lets them through.
    static void setErrorHandlerInstalled(bool installed);
    static bool errorHandlerInstalled();

private:
    std::unique_ptr<platform::QtMessages> m_messages;
};

} // namespace vx
