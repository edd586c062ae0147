/*
 * Looks up which rows of a catalog table hold a given code, leaving out the row being edited. One
 * path collects the names of the holders and ends in a refusal that lists them; the other only
 * answers yes or no, for loops that try one code after another. No state is kept between calls.
 */
#include "codecheck.h"

#include <platform/datasession.h>
#include <platform/messages.h>
#include <platform/query.h>
#include <vx_class/core/globals.h>

using namespace Qt::StringLiterals;

namespace catalogs {

QStringList CodeCheck::holders(platform::DataSession &session,
                               const QString &table,
                               const QString &nameField,
                               const QVariant &code,
                               qint64 ownId)
{
    // Table and field names are the program's own; the code is a bound value.
    platform::Query q = session.query(u"SELECT "_s + nameField + u" FROM "_s + table
                                      + u" WHERE kod = ? AND id <> ? ORDER BY "_s + nameField
                                      + u" COLLATE CZECH, id"_s);
    // Both a read error and the end of the rows stop the loop; names read so far are kept.
    QStringList names;
    if (q.exec({code, ownId}).ok()) {
        while (true) {
            auto more = q.next();
            if (!more.ok() || !more.value())
                break;
            names << q.value(0).toString().trimmed();
        }
    }
    q.finish();
    return names;
}

bool CodeCheck::taken(platform::DataSession &session,
                      const QString &table,
                      const QVariant &code,
                      qint64 ownId)
{
    // LIMIT 1 lets the query stop at the first holder, since only its existence matters; the
    // searches for a free code run this once per candidate.
    platform::Query q
        = session.query(u"SELECT 1 FROM "_s + table + u" WHERE kod = ? AND id <> ? LIMIT 1"_s);
    bool held = false;
    if (q.exec({code, ownId}).ok()) {
        auto row = q.next();
        held = row.ok() && row.value();
    }
    q.finish();
    return held;
}

bool CodeCheck::kontrola(platform::DataSession &session,
                         const QString &table,
                         const QString &nameField,
                         const QVariant &code,
                         const QString &shown,
                         qint64 ownId)
{
    const QStringList names = holders(session, table, nameField, code, ownId);
    // The caller's own row is already left out, so saving an item under its unchanged code passes
    // here.
    if (names.isEmpty())
        return true;
    QString text = u"Kód '"_s + shown + u"' je již použit u položek:\r"_s;
    for (const QString &name : names)
        text += name + u'\r';
    platform::messages().box(text, platform::Box::Stop, vx::globals().msgcap);
    return false;
}

} // namespace catalogs
