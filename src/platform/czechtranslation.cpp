// Loads Qt's own Czech translation.
#include "czechtranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>

using namespace Qt::StringLiterals;

namespace platform {

bool loadCzechTranslation(QCoreApplication &app)
{
    auto translator = std::make_unique<QTranslator>();
    const QLocale czech(QLocale::Czech, QLocale::CzechRepublic);
    const QStringList folders
        = {QLibraryInfo::path(QLibraryInfo::TranslationsPath), u"/usr/share/qt6/translations"_s};
    for (const QString &folder : folders) {
        if (translator->load(czech, u"qtbase"_s, u"_"_s, folder)) {
            translator->setParent(&app);
            QCoreApplication::installTranslator(translator.release());
            return true;
        }
    }
    return false;
}

} // namespace platform
