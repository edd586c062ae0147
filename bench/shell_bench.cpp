// The shell's figures: from the start to the login dialog, and opening the list grid over
// 100,000 rows of a table.
#include "benchpair.h"

#include <model/dtavro.h>
#include <model/schema.h>
#include <model/vymazdata.h>
#include <platform/cursor.h>
#include <platform/cursormodel.h>
#include <platform/datasession.h>
#include <platform/scriptedmessages.h>
#include <platform/transaction.h>
#include <shell/startup.h>
#include <shell/vx_grid.h>
#include <vx_class/fm_prvnispravce.h>
#include <vx_class/globals.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QTemporaryDir>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// A working folder whose data folder has its database and one user, made once.
QString preparedWork()
{
    static QTemporaryDir dir;
    static const bool made = [] {
        model::registerSchema();
        const QString data = QDir(dir.path()).filePath(u"DATA"_s);
        QDir().mkpath(data);
        if (!model::DTavro::create(data))
            return false;
        auto session = platform::DataSession::open(data);
        if (!session || !model::VymazData::writeStartingRows(*session.value()))
            return false;
        auto users = session.value()->use(u"UZIVATEL"_s, u"UZIVATEL"_s, platform::OpenMode::Shared);
        return users
               && vx::fm_prvnispravce::createAdministrator(
                   *session.value(), *users.value(), u"Správce"_s, u"tajne123"_s);
    }();
    (void)made;
    return dir.path();
}

void startupToLogin(benchmark::State &state)
{
    const QString work = preparedWork();
    platform::ScriptedMessages messages;
    platform::MessagesScope scope(messages);
    for (auto _ : state) {
        shell::Startup startup(work, {});
        // The login dialog is up: that is the figure; leaving it ends the start-up.
        bool seen = false;
        QTimer watch;
        watch.setInterval(0);
        QObject::connect(&watch, &QTimer::timeout, &watch, [&] {
            if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
                dialog && dialog->objectName() == u"fm_login"_s) {
                watch.stop();
                seen = true;
                dialog->reject();
            }
        });
        watch.start();
        benchmark::DoNotOptimize(startup.start());
        if (!seen) {
            state.SkipWithError(
                ("no login dialog: " + messages.boxTexts().join(u" | "_s).toStdString()).c_str());
            break;
        }
    }
}

void listGrid100k(benchmark::State &state)
{
    static QTemporaryDir dir;
    model::registerSchema();
    const QString data = QDir(dir.path()).filePath(u"DATA"_s);
    QDir().mkpath(data);
    if (!QFile::exists(QDir(data).filePath(u"DTAVRO.sqlite"_s))) {
        if (!model::DTavro::create(data)) {
            state.SkipWithError("no database");
            return;
        }
        auto session = platform::DataSession::open(data);
        platform::Transaction tx = session.value()->begin();
        auto insert = session.value()->query(
            u"INSERT INTO CENIK(kod, nazev, jm, eu) VALUES(?, ?, 'ks', ?)"_s);
        for (int i = 0; i < 100'000; ++i)
            (void)insert.exec({QString::number(i), u"Položka %1"_s.arg(i), qint64(i * 100)});
        (void)tx.commit();
    }
    auto opened = platform::DataSession::open(data);
    platform::DataSession &session = *opened.value();
    vx::globals().setDataFolder(data + u'/');
    std::vector<vx::GridColumn> columns(4);
    const char16_t *fields[] = {u"kod", u"nazev", u"jm", u"eu"};
    for (int i = 0; i < 4; ++i) {
        columns[std::size_t(i)].header = QString::fromUtf16(fields[i]);
        columns[std::size_t(i)].field = QString::fromUtf16(fields[i]);
    }
    for (auto _ : state) {
        auto cursor = session.use(u"CENIK"_s, u"CENIK"_s, platform::OpenMode::Shared);
        (void)cursor.value()->setOrder(u"nazev"_s, platform::Collation::Czech);
        {
            shell::vx_grid grid;
            grid.xx_ZAKAZ_SLOUPCU = true;
            grid.resize(800, 600);
            grid.setSource(cursor.value(), columns, QString());
            grid.show();
            QApplication::processEvents();
            benchmark::DoNotOptimize(grid.model()->rowCount());
        }
        session.close(u"CENIK"_s);
    }
}

} // namespace

TAVRO_BENCH_SINGLE(startup, "startup", startupToLogin);
TAVRO_BENCH_SINGLE(listgrid, "listgrid-100k", listGrid100k);
