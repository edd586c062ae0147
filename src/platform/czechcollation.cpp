// The CZECH collation: ICU's Czech rules, the same that QCollator applies on this platform.
#include "czechcollation.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>
#include <cstring>

#include <sqlite3.h>
#include <unicode/ucol.h>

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

// SQLite stores text as UTF-8: comparing it there with ICU avoids a UTF-16 copy of both
// texts for every comparison, which dominated sorting a large list.
static int sqliteCompare(void *context, int lengthA, const void *a, int lengthB, const void *b)
{
    auto *collator = static_cast<UCollator *>(context);
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult r = ucol_strcollUTF8(collator,
                                                static_cast<const char *>(a),
                                                lengthA,
                                                static_cast<const char *>(b),
                                                lengthB,
                                                &status);
    if (U_SUCCESS(status) && r != UCOL_EQUAL)
        return r == UCOL_LESS ? -1 : 1;
    // Texts equal to the collator still differ for SQLite's ordering: keep the order total.
    const int common = std::memcmp(a, b, std::size_t(std::min(lengthA, lengthB)));
    if (common != 0)
        return common;
    return lengthA < lengthB ? -1 : lengthA > lengthB ? 1 : 0;
}

static void destroyCollator(void *context)
{
    ucol_close(static_cast<UCollator *>(context));
}

// CZUPPER(text): upper case by the letters, Czech ones too (SQLite's upper() knows ASCII only).
static void czechUpper(sqlite3_context *context, int, sqlite3_value **values)
{
    if (sqlite3_value_type(values[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(values[0]));
    const QByteArray upper
        = QString::fromUtf8(text, sqlite3_value_bytes(values[0])).toUpper().toUtf8();
    sqlite3_result_text(context, upper.constData(), int(upper.size()), SQLITE_TRANSIENT);
}

bool CzechCollation::install(sqlite3 *db)
{
    if (sqlite3_create_function_v2(db,
                                   "CZUPPER",
                                   1,
                                   SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                                   nullptr,
                                   czechUpper,
                                   nullptr,
                                   nullptr,
                                   nullptr)
        != SQLITE_OK)
        return false;
    // One collator per connection: a collator is not meant to be shared between threads.
    UErrorCode status = U_ZERO_ERROR;
    UCollator *collator = ucol_open("cs_CZ", &status);
    if (U_FAILURE(status) || !collator)
        return false;
    const int rc = sqlite3_create_collation_v2(
        db, Name, SQLITE_UTF8, collator, sqliteCompare, destroyCollator);
    if (rc != SQLITE_OK) {
        ucol_close(collator); // SQLite calls the destructor only on success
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
