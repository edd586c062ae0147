/*
 * Builds the Czech message about a damaged database file and passes it on. report() logs the cause
 * first and then hands the result of text() to the caller's tell function, if one is set; the
 * cause itself stays out of the message. The advice ends in one of two ways, depending on whether
 * the program's own restore can still be reached.
 */
#include "datadamage.h"

#include <platform/datasession.h>
#include <platform/result.h>

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace vx {

QString DataDamage::text(const QString &file, Restore restore)
{
    const QString shown = QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath());
    QString text = u"Soubor s daty"_s + u'\n' + shown + u'\n'
                   + u"je poškozený, program z něj nemůže číst."_s + u"\n\n"_s;
    if (restore == Restore::FromBasicMenu)
        return text
               + u"Obnovte data ze zálohy: v základní nabídce programu tlačítkem "
                 u"„Obnovení dat ze zálohy“."_s;
    // A stale journal left beside the file would be replayed into the restored one.
    const QString container = QString::fromLatin1(platform::DataSession::ContainerFile);
    // arg() belongs to the last literal only, so it fills all three %1 with the container's name
    // and leaves a "%1" in the path alone.
    return text
           + u"Data je třeba obnovit ze zálohy: při ukončeném programu nahraďte tento "
             u"soubor souborem %1 z poslední zálohy (archiv ZALOHA_SKL….zip ve složce "
             u"záloh) a soubory %1-wal a %1-shm, jsou-li ve složce, odstraňte."_s.arg(container);
}

void DataDamage::report(const QString &file,
                        const platform::Error &cause,
                        const QString &task,
                        Restore restore,
                        const MaintenanceHold::Tell &tell)
{
    MaintenanceHold::log(u"Poškozený soubor s daty "_s
                             + QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath())
                             + u": "_s + cause.text,
                         task);
    if (tell)
        tell(text(file, restore));
}

} // namespace vx
