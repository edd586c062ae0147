// The executable: hands the command line to the shell's start-up.
#include <platform/czechtranslation.h>
#include <shell/startup.h>
#include <vx_class/application.h>

#include <QDir>

#include <memory>

int main(int argc, char *argv[])
{
    // The development switch file tavrow.pjx in the working folder leaves errors to Qt's own
    // handling (a developer sees them where they happen) instead of the program's error dialog.
    const bool developer
        = !QDir::current().entryList({QStringLiteral("tavrow.pjx")}, QDir::Files).isEmpty();
    platform::preferCzechDates();
    std::unique_ptr<QApplication> app;
    if (developer) {
        app = std::make_unique<QApplication>(argc, argv);
        platform::loadCzechTranslation(*app);
    } else {
        app = std::make_unique<vx::Application>(argc, argv);
    }
    QStringList arguments = app->arguments();
    arguments.removeFirst();
    shell::Startup startup(QDir::currentPath(), arguments);
    if (!startup.start())
        return 0;
    app->exec();
    return startup.shutdown();
}
