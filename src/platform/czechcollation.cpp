// The CZECH collation through QCollator.
#include "czechcollation.h"

#include <QCollator>
#include <QLocale>

#include <sqlite3.h>

namespace platform {

static int compareWith(const QCollator &collator, QStringView a, QStringView b)
{
    const int c = collator.compare(a, b);
    if (c != 0)
        return c;
    // Texts equal to the collator still differ for SQLite's ordering: keep the order total.
    return a.compare(b, Qt::CaseSensitive);
}

static QCollator makeCollator()
{
    QCollator collator{QLocale(QLocale::Czech, QLocale::CzechRepublic)};
    collator.setCaseSensitivity(Qt::CaseSensitive);
    collator.setNumericMode(false);
    return collator;
}

static int sqliteCompare(void *context, int lengthA, const void *a, int lengthB, const void *b)
{
    const auto *collator = static_cast<const QCollator *>(context);
    return compareWith(*collator,
                       QStringView(static_cast<const QChar *>(a), lengthA / 2),
                       QStringView(static_cast<const QChar *>(b), lengthB / 2));
}

static void destroyCollator(void *context)
{
    delete static_cast<QCollator *>(context);
}

bool CzechCollation::install(sqlite3 *db)
{
    // One collator per connection: QCollator is not meant to be shared between threads.
    auto *collator = new QCollator(makeCollator());
    const int rc = sqlite3_create_collation_v2(
        db, Name, SQLITE_UTF16_ALIGNED, collator, sqliteCompare, destroyCollator);
    if (rc != SQLITE_OK) {
        delete collator; // SQLite calls the destructor only on success
        return false;
    }
    return true;
}

int CzechCollation::compare(QStringView a, QStringView b)
{
    static const QCollator collator = makeCollator();
    return compareWith(collator, a, b);
}

} // namespace platform
