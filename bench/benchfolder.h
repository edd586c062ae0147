// A data folder for the screen benchmarks: the container, its starting rows and the rows a
// benchmark adds.
#pragma once

#include <platform/scriptedmessages.h>
#include <shell/frmreg.h>
#include <shell/mainwindow.h>

#include <QStringList>

struct sqlite3;

namespace bench {

/// The folder's database opened straight through SQLite (read and write, 900 ms busy
/// timeout), for the bare side of a comparison; the caller closes it.
sqlite3 *openBare(const QString &folder);

/// Creates the container in `folder`, writes the starting rows and runs `fill` in order;
/// false when any step fails.
bool makeDataFolder(const QString &folder, const QStringList &fill);

/// A main window with the manager and the registry over `folder`, nobody logged in (so no
/// layout file), and scripted message boxes: where the screen benchmarks open their screens.
struct ScreenDesk
{
    explicit ScreenDesk(const QString &folder);
    platform::ScriptedMessages messages;
    platform::MessagesScope scope{messages};
    shell::MainWindow main;
    shell::FrmReg registry;
};

} // namespace bench
