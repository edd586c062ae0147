/*
 * Builds what the screen benchmarks stand on: a folder whose database is filled in a fixed order
 * of schema, container, starting rows and extra SQL, and a desk of windows over that folder. A
 * bare SQLite connection can be opened on the same file, so both sides of a comparison read the
 * same rows.
 */
#include "benchfolder.h"

#include <model/dtavro.h>
#include <model/schema.h>
#include <model/vymazdata.h>
#include <platform/datasession.h>
#include <shell/frmadmin.h>
#include <vx_class/core/globals.h>

#include <QDir>
#include <QMdiArea>

#include <sqlite3.h>

namespace bench {

sqlite3 *openBare(const QString &folder)
{
    sqlite3 *db = nullptr;
    const QByteArray path = QDir(folder).filePath(QStringLiteral("DTAVRO.sqlite")).toUtf8();
    sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_busy_timeout(db, 900);
    return db;
}

bool makeDataFolder(const QString &folder, const QStringList &fill)
{
    model::registerSchema();
    if (!model::DTavro::create(folder))
        return false;
    auto opened = platform::DataSession::open(folder);
    if (!opened || !model::VymazData::writeStartingRows(*opened.value()))
        return false;
    for (const QString &sql : fill)
        if (!opened.value()->exec(sql))
            return false;
    return true;
}

namespace {

shell::FrmAdmin &newManager(shell::MainWindow &main, const QString &folder)
{
    vx::globals().uz_cislo = 0;
    main.resize(1000, 700);
    return *new shell::FrmAdmin(main, *main.mdiArea(), folder); // owned by the main window
}

} // namespace

// The registry is the last member, so the main window that newManager resizes and hands on is
// already constructed here.
ScreenDesk::ScreenDesk(const QString &folder)
    : registry(newManager(main, folder))
{}

} // namespace bench
