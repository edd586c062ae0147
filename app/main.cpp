// The executable: hands the command line to the shell's start-up.
#include <documents/documentscreens.h>
#include <platform/czechtranslation.h>
#include <shell/facilityscreens.h>
#include <shell/startup.h>
#include <vx_class/forms/application.h>

#include <QDir>

int main(int argc, char *argv[])
{
    platform::preferCzechDates(); // before the application reads the locale
    // The start-up takes the error handler off when it finds the development switch file.
    vx::Application app(argc, argv);
    QStringList arguments = app.arguments();
    arguments.removeFirst();
    shell::Startup startup(QDir::currentPath(), arguments);
    startup.registerScreens = [](shell::FrmReg &registry) {
        documents::registerDocumentScreens(registry);
        shell::registerFacilityScreens(registry);
    };
    if (!startup.start())
        return 0;
    app.exec();
    return startup.shutdown();
}
