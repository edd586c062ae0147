// Loads Qt's own Czech translation.
#include "czechtranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>

using namespace Qt::StringLiterals;

namespace platform {

namespace {

// Qt 6 asks for the file dialog's type names ("Folder", "Drive") under a context that the Czech
// file of this Qt release does not have; the same words are found among the dialog's own.
class MovedContexts : public QTranslator
{
public:
    MovedContexts(const QTranslator &base, QObject *parent)
        : QTranslator(parent)
        , m_base(base)
    {}
    bool isEmpty() const override { return false; }
    QString translate(const char *context,
                      const char *source,
                      const char *disambiguation,
                      int n) const override
    {
        if (qstrcmp(context, "QAbstractFileIconProvider") != 0)
            return {};
        Q_UNUSED(disambiguation); // the dialog's own words have none
        return m_base.translate("QFileDialog", source, nullptr, n);
    }

private:
    const QTranslator &m_base;
};

} // namespace

bool loadCzechTranslation(QCoreApplication &app)
{
    auto translator = std::make_unique<QTranslator>();
    const QLocale czech(QLocale::Czech, QLocale::CzechRepublic);
    // What the dialogs take from the locale rather than from the translation (file type names)
    // follows the system's locale, which is often C or English.
    QLocale::setDefault(czech);
    const QStringList folders
        = {QLibraryInfo::path(QLibraryInfo::TranslationsPath), u"/usr/share/qt6/translations"_s};
    for (const QString &folder : folders) {
        if (translator->load(czech, u"qtbase"_s, u"_"_s, folder)) {
            QTranslator *base = translator.release();
            base->setParent(&app);
            QCoreApplication::installTranslator(base);
            QCoreApplication::installTranslator(new MovedContexts(*base, &app));
            return true;
        }
    }
    return false;
}

void preferCzechDates()
{
    // Read once, when the application starts; the file lists of the dialogs show dates in it.
    qputenv("LC_TIME", "cs_CZ.UTF-8");
}

} // namespace platform
