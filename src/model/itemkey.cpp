// ItemKey: the sort key of an item code.
#include "itemkey.h"

#include <platform/connection.h>
#include <platform/datasession.h>
#include <platform/query.h>
#include <platform/transaction.h>

#include <optional>
#include <utility>

#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace model {

namespace {

// klic(kod, mode) in SQL: one UPDATE rewrites every key without a round trip per row.
void klicFunction(sqlite3_context *context, int, sqlite3_value **argv)
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
    const int bytes = sqlite3_value_bytes(argv[0]);
    const QString key
        = ItemKey::genKlic(QString::fromUtf8(text, bytes), sqlite3_value_int(argv[1]));
    // Stored as every text field is, without trailing blanks; the order stays the same.
    qsizetype end = key.size();
    while (end > 0 && key.at(end - 1) == u' ')
        --end;
    const QByteArray utf8 = key.left(end).toUtf8();
    sqlite3_result_text(context, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

// The sort mode and the mode the keys were built for; nullopt without a settings row.
platform::Result<std::optional<std::pair<int, int>>> modes(platform::DataSession &session)
{
    platform::Query query = session.query(u"SELECT ckod_trid, ckod_tridp FROM NAST LIMIT 1"_s);
    if (auto run = query.exec(); !run)
        return run.error();
    auto row = query.next();
    if (!row)
        return row.error();
    std::optional<std::pair<int, int>> found;
    if (row.value())
        found = std::pair{query.value(0).toInt(), query.value(1).toInt()};
    query.finish();
    return found;
}

} // namespace

QString ItemKey::genKlic(const QString &code, int ckodTrid)
{
    const QString trimmed = code.trimmed();
    if (ckodTrid <= 1)
        return trimmed;
    const QString c = trimmed.left(8).leftJustified(8, u' ');
    qsizetype p = 0;
    while (p < 8 && c[p] >= u'0' && c[p] <= u'9')
        ++p;
    const QString number = p == 0 ? QStringLiteral("99999999") : c.left(p).rightJustified(8, u'0');
    return number + c.mid(p).leftJustified(8, u' ');
}

platform::Result<bool> ItemKey::rebuild(platform::DataSession &session)
{
    // Opening the price list mostly finds the keys current: that needs no write lock.
    auto before = modes(session);
    if (!before)
        return before.error();
    if (!before.value() || before.value()->first == before.value()->second)
        return false;
    platform::Transaction tx(session);
    if (!tx.isActive()) {
        auto failed = tx.commit();
        return failed.error();
    }
    // Read again inside the unit of work: two workstations opening at once rebuild only once.
    auto now = modes(session);
    if (!now)
        return now.error();
    if (!now.value() || now.value()->first == now.value()->second)
        return false;
    const int mode = now.value()->first;
    sqlite3 *db = session.connection().handle();
    if (sqlite3_create_function_v2(db,
                                   "tavro_klic",
                                   2,
                                   SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                                   nullptr,
                                   &klicFunction,
                                   nullptr,
                                   nullptr,
                                   nullptr)
        != SQLITE_OK)
        return platform::makeError(platform::ErrorCode::Storage,
                                   QString::fromUtf8(sqlite3_errmsg(db)));
    if (auto keys = session.exec(u"UPDATE CENIK SET klic = tavro_klic(kod, ?)"_s, {mode}); !keys)
        return keys.error();
    if (auto stamp = session.exec(u"UPDATE NAST SET ckod_tridp = ?"_s, {mode}); !stamp)
        return stamp.error();
    if (auto done = tx.commit(); !done)
        return done.error();
    return true;
}

} // namespace model
