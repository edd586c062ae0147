// ServiceContext: what the login, rights and user services need of the running program.
#pragma once

#include <QString>

namespace platform {
class DataSession;
}

namespace vx {

/// Filled by start-up from the service object and the globals; the services keep no copy of
/// the session, so the context must not outlive it.
struct ServiceContext
{
    platform::DataSession *session = nullptr; // the session the services work in (datses)
    QString usersPath;                        // cAppUziv: data folder + "UZIVATEL"
    QString workFolder;                       // the working folder (login.cfg)
    QString caption;                          // FMText: caption of service forms and notices
    QString iconFile;                         // FMIkona: icon of service forms, may be empty
    QString msgcap;                           // msgcap: title of the program's message boxes
};

} // namespace vx
