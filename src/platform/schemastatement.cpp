// A stored table or index definition, checked by SQLite's authorizer while it is prepared.
#include "schemastatement.h"

#include "connection.h"

#include <QByteArray>

#include <memory>

#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace platform {

namespace {

// Carries the request from run() into the authorizer callback and its findings back. One instance
// covers both preparing and running the statement.
struct Check
{
    SchemaStatement::Kind kind;
    QString table;
    bool created = false; // the statement makes the object asked for
    QString refused;      // why the authorizer said no, empty while it did not
};

bool isMain(const char *schema)
{
    // SQLite passes a null schema for actions that have none; such an action does not count as
    // main.
    return schema && qstrcmp(schema, "main") == 0;
}

bool sameName(const char *name, const QString &expected)
{
    // Table names are compared without case.
    return name && QString::fromUtf8(name).compare(expected, Qt::CaseInsensitive) == 0;
}

// Allows only what creating one table or index of the main schema does: the object itself,
// the schema row it writes, reads of its own columns (CHECK, index expressions) and functions.
int authorize(
    void *context, int action, const char *a, const char *b, const char *schema, const char *)
{
    auto *check = static_cast<Check *>(context);
    // Denied unless a case below allows it. Selecting falls to the default, which is what stops a
    // table made from a query.
    bool allowed = false;
    switch (action) {
    case SQLITE_CREATE_TABLE:
        // Allowed for either kind, but it does not set created, so it cannot pass for the
        // requested object.
        if (isMain(schema) && qstrcmp(a, "sqlite_sequence") == 0) {
            allowed = true; // made alongside the first AUTOINCREMENT table
        } else if (check->kind == SchemaStatement::Kind::Table && isMain(schema)
                   && sameName(a, check->table)) {
            allowed = true;
            check->created = true;
        }
        break;
    case SQLITE_CREATE_INDEX:
        // For an index the first argument is the index name and the second the table, so the table
        // is compared with b. The index may have any name.
        if (check->kind == SchemaStatement::Kind::Index && isMain(schema)
            && sameName(b, check->table)) {
            allowed = true;
            check->created = true;
        }
        break;
    case SQLITE_INSERT:
    case SQLITE_UPDATE:
        allowed = isMain(schema) && qstrcmp(a, "sqlite_master") == 0;
        break;
    case SQLITE_READ:
    // SQLite asks for this action when it fills a new index from the rows of its table.
    case SQLITE_REINDEX:
        allowed = isMain(schema);
        break;
    case SQLITE_FUNCTION:
        allowed = true;
        break;
    default:
        break;
    }
    // Keeps the first refusal only. A non-empty text is also the signal by which run() recognises
    // a refusal.
    if (!allowed && check->refused.isEmpty()) {
        check->refused
            = check->kind == SchemaStatement::Kind::Table
                  ? u"uložená definice není jen vytvoření tabulky %1."_s.arg(check->table)
                  : u"uložená definice není jen vytvoření indexu tabulky %1."_s.arg(check->table);
    }
    return allowed ? SQLITE_OK : SQLITE_DENY;
}

// Installs the authorizer for a block and clears it on every way out, so the connection never
// keeps a pointer to a Check that is gone. It clears rather than restores: an authorizer set
// earlier on the connection is not put back.
struct AuthorizerScope
{
    AuthorizerScope(sqlite3 *db, Check *check)
        : m_db(db)
    {
        sqlite3_set_authorizer(m_db, &authorize, check);
    }
    ~AuthorizerScope() { sqlite3_set_authorizer(m_db, nullptr, nullptr); }
    sqlite3 *m_db;
};

bool onlyWhiteSpace(const char *text)
{
    for (; *text; ++text) {
        // The cast keeps bytes above 0x7F from turning into negative numbers.
        if (!QChar::isSpace(uchar(*text)))
            return false;
    }
    return true;
}

} // namespace

Result<void>
SchemaStatement::run(Connection &connection, const QString &sql, Kind kind, const QString &table)
{
    sqlite3 *db = connection.handle();
    Check check{kind, table, false, {}};
    // The authorizer stays while the statement runs: SQLite may prepare it again then.
    AuthorizerScope scope(db, &check);
    // Must outlive the check of the tail, which points into this buffer.
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt *raw = nullptr;
    const char *tail = nullptr;
    const int rc = sqlite3_prepare_v2(db, text.constData(), int(text.size()), &raw, &tail);
    // Finalizes the statement on every return. Declared after the scope, it is destroyed first,
    // while the authorizer is still set.
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt *)> stmt(raw, sqlite3_finalize);
    // Comes before the test of rc, because a denial also makes the preparation fail, and the
    // reason kept in check says more than SQLite's message.
    if (!check.refused.isEmpty())
        return makeError(ErrorCode::Invalid, check.refused, rc);
    if (rc != SQLITE_OK) {
        const QString message = QString::fromUtf8(sqlite3_errmsg(db));
        // The low byte is the primary code, so extended forms such as 257 count as SQLITE_ERROR
        // too. Other failures, such as a locked database, say nothing about the definition and
        // keep their own code.
        if ((rc & 0xff) == SQLITE_ERROR)
            return makeError(
                ErrorCode::Invalid, u"uložená definice není platný příkaz: "_s + message, rc);
        return Connection::errorFromCode(sqlite3_extended_errcode(db), message);
    }
    // Empty text or a mere comment prepares without error but yields no statement.
    if (!raw)
        return makeError(ErrorCode::Invalid, u"uložená definice je prázdná."_s);
    // SQLite prepares just the first statement; anything after it, even a comment, is refused
    // before the first one runs.
    if (!onlyWhiteSpace(tail))
        return makeError(ErrorCode::Invalid,
                         u"uložená definice obsahuje za příkazem další text."_s);
    // Being allowed is not enough: the authorizer must also have seen the creation of the
    // requested object.
    if (!check.created)
        return makeError(ErrorCode::Invalid,
                         kind == Kind::Table
                             ? u"uložená definice nevytváří tabulku %1."_s.arg(table)
                             : u"uložená definice nevytváří index tabulky %1."_s.arg(table));
    const int step = sqlite3_step(raw);
    // Tested again because a new preparation during the step calls the authorizer once more.
    if (!check.refused.isEmpty())
        return makeError(ErrorCode::Invalid, check.refused, step);
    // Creating an object returns no rows, so one step must finish it.
    if (step != SQLITE_DONE)
        return Connection::errorFromCode(sqlite3_extended_errcode(db),
                                         QString::fromUtf8(sqlite3_errmsg(db)));
    return {};
}

} // namespace platform
