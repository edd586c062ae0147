// Workstation: how this workstation is named on the network.
#pragma once

#include <QString>

namespace vx {

class Workstation
{
public:
    /// The machine's host name, " # " and the user's login name: the one text that names this
    /// workstation (the environment window shows it; the copy of the log at exit is named by it).
    static QString identification();
};

} // namespace vx
