// The shell's figure: from the start to the login dialog.
#include "benchpair.h"

#include <model/dtavro.h>
#include <model/schema.h>
#include <model/vymazdata.h>
#include <platform/datasession.h>
#include <platform/scriptedmessages.h>
#include <shell/startup.h>
#include <vx_class/access/fm_prvnispravce.h>
#include <vx_class/core/globals.h>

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
    // Runs once, however often the function is called. The steps build on each other: the schema
    // is registered, the database created and opened, the starting rows written, and only then the
    // user added.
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
        // start() does not return while the login dialog is open, so something inside its event
        // loop has to close it. A timer with interval 0 fires on each turn of the loop, and it
        // must be running before start() is called.
        QTimer watch;
        watch.setInterval(0);
        QObject::connect(&watch, &QTimer::timeout, &watch, [&] {
            // The object name is checked so that another modal dialog is not taken for the login.
            if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
                dialog && dialog->objectName() == u"fm_login"_s) {
                // Stopped before the dialog is rejected, so no further tick handles it again.
                watch.stop();
                seen = true;
                dialog->reject();
            }
        });
        watch.start();
        benchmark::DoNotOptimize(startup.start());
        // Without this check a start-up that ended early would pass as a very fast one.
        if (!seen) {
            state.SkipWithError(
                ("no login dialog: " + messages.boxTexts().join(u" | "_s).toStdString()).c_str());
            break;
        }
    }
}

} // namespace

TAVRO_BENCH_SINGLE(startup, "startup", startupToLogin);
