// A data folder with every table of the container and the starting rows, for model tests.
#include "stockdb.h"

#include <model/schema.h>
#include <model/vymazdata.h>
#include <platform/cursor.h>
#include <platform/query.h>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using platform::Currency;

namespace testsupport {

// A text that doesn't parse is recorded as a test failure and replaced by a default Currency,
// because a function with a return value can't use the ASSERT macros.
Currency cy(const char *czech)
{
    const auto value = Currency::parse(QString::fromUtf8(czech));
    EXPECT_TRUE(value.has_value()) << czech;
    return value.value_or(Currency());
}

// Returns void because the ASSERT macros leave the function with a plain return. The session is
// local and ends here, so the caller opens its own on the finished folder.
void createDatabase(const QString &folder)
{
    model::registerSchema();
    platform::SessionOptions options;
    options.createContainer = true;
    auto session = platform::DataSession::open(folder, options);
    ASSERT_TRUE(session.ok()) << session.error().text.toStdString();
    // All tables must exist before the starting rows are written into them.
    for (const platform::TableDef *table : model::containerTables()) {
        auto created = session.value()->createTable(*table);
        ASSERT_TRUE(created.ok()) << created.error().text.toStdString();
    }
    auto rows = model::VymazData::writeStartingRows(*session.value());
    ASSERT_TRUE(rows.ok()) << rows.error().text.toStdString();
}

// Gives nullptr if the folder can't be opened or any one of the tables can't be used, so a caller
// has a single value to check.
std::unique_ptr<platform::DataSession> openPostingSession(const QString &folder)
{
    model::registerSchema();
    auto session = platform::DataSession::open(folder);
    if (!session)
        return nullptr;
    for (const QString &table :
         {u"NAST"_s, u"POHYB"_s, u"POHYBP"_s, u"STAV"_s, u"CRADY"_s, u"CENIK"_s, u"AFM"_s})
        if (!session.value()->use(table, table, platform::OpenMode::Shared))
            return nullptr;
    // Moves the session out of the result, since a unique_ptr can't be copied.
    return std::move(session).value();
}

// Builds the folder, then the session on it, then the document on the session. Members are
// destroyed in reverse order of declaration, so the document goes before the session it was
// created with, and the temporary folder goes last; keep that order in the class.
StockDb::StockDb()
    : m_folder(m_dir.path())
{
    createDatabase(m_folder);
    m_session = openPostingSession(m_folder);
    EXPECT_NE(m_session, nullptr);
    // The user number and the dates are fixed so that posted rows don't depend on the day the
    // tests run.
    model::DokladContext context;
    context.uzCislo = 3;
    context.uzDatum = platform::Date::fromYmd(2010, 11, 15);
    context.ddatum = context.uzDatum;
    m_doklad = model::Doklad::create(*m_session, context);
    EXPECT_NE(m_doklad, nullptr);
    // Two warehouses, because a transfer needs a second one. Tests refer to them by the ids 1 and
    // 2.
    exec(u"INSERT INTO ASK (id, zkratka, nazev) VALUES (1, 'H', 'Hlavní'), (2, 'D', 'Druhý')"_s);
}

void StockDb::exec(const QString &sql, const QVariantList &values)
{
    auto done = m_session->exec(sql, values);
    ASSERT_TRUE(done.ok()) << done.error().text.toStdString();
}

// Reads the first column of the first row as an integer. -1 stands for no row, so a query whose
// real answer may be -1 can't be told from an empty one; a NULL reads as 0.
qint64 StockDb::scalar(const QString &sql, const QVariantList &values)
{
    platform::Query query = m_session->query(sql);
    EXPECT_TRUE(query.exec(values).ok()) << sql.toStdString();
    auto row = query.next();
    return row.ok() && row.value() ? query.value(0).toLongLong() : -1;
}

// Code and name are made from the id, so items with different ids differ in both.
void StockDb::addItem(int id, bool nesklad)
{
    exec(u"INSERT INTO CENIK (id, kod, nazev, jm, nesklad) VALUES (?, ?, ?, 'ks', ?)"_s,
         {id, QString::number(id), u"Položka "_s + QString::number(id), nesklad});
}

// A missing STAV row gives `exists` false with default amounts, which keeps it apart from a row
// that holds zeros.
Balance StockDb::balance(int idAsk, int idCenik)
{
    platform::Query query
        = m_session->query(u"SELECT mnozst, castka FROM STAV WHERE id_ask = ? AND id_cenik = ?"_s);
    EXPECT_TRUE(query.exec({idAsk, idCenik}).ok());
    Balance balance;
    auto row = query.next();
    if (row.ok() && row.value()) {
        balance.exists = true;
        // STAV holds amounts as integer units, so they are taken over without parsing or rounding.
        balance.mnozst = Currency::fromUnits(query.value(0).toLongLong());
        balance.castka = Currency::fromUnits(query.value(1).toLongLong());
    }
    return balance;
}

// novy(smer) has to come first: the header and the lines filled in below belong to the document it
// starts. Nothing is posted here, so a test can look at or change the entry before uloz().
void StockDb::enter(int smer, int druh, int idAsk, int idAskp, std::initializer_list<Line> lines)
{
    ASSERT_TRUE(m_doklad->novy(smer));
    platform::Record &header = m_doklad->header();
    header.setInteger(u"druh"_s, druh);
    header.setInteger(u"id_ask"_s, idAsk);
    header.setInteger(u"id_askp"_s, idAskp);
    platform::Cursor *cursor = m_doklad->lines();
    for (const Line &line : lines) {
        // A fresh blank record for each line, so no field is carried over from the line before.
        platform::Record record = cursor->blank();
        record.setInteger(u"id_cenik"_s, line.idCenik);
        record.setCurrency(u"mnozst"_s, cy(line.mnozst));
        record.setCurrency(u"castka"_s, cy(line.castka));
        record.setCurrency(u"cena"_s, cy(line.cena));
        ASSERT_TRUE(cursor->insert(record).ok());
    }
}

// Returns the result of uloz(), so a test can expect a refusal as well as a success.
bool StockDb::post(int smer, int druh, int idAsk, std::initializer_list<Line> lines, int idAskp)
{
    enter(smer, druh, idAsk, idAskp, lines);
    return m_doklad->uloz();
}

// Writes a result as text, cells split by "|" and rows by line breaks, so two states can be
// compared as strings and a difference can be read in the failure message.
static QString image(platform::DataSession &session, const QString &sql)
{
    platform::Query query = session.query(sql);
    QStringList rows;
    if (!query.exec().ok())
        return u"error"_s;
    for (auto row = query.next(); row.ok() && row.value(); row = query.next()) {
        QStringList values;
        for (int i = 0; i < query.columnCount(); ++i)
            values << query.value(i).toString();
        rows << values.join(u'|');
    }
    return rows.join(u'\n');
}

// Each table is headed by its name, so equal rows in different tables can't be confused. Take one
// image before the action and one after it and compare them.
QString StockDb::tablesImage()
{
    QString all;
    for (const QString &table : {u"POHYB"_s,
                                 u"POHYBP"_s,
                                 u"STAV"_s,
                                 u"CRADY"_s,
                                 u"CENIK"_s,
                                 u"STAV_O"_s,
                                 u"NAST"_s,
                                 u"VFAKT"_s})
        all += table + u":\n"_s + image(*m_session, u"SELECT * FROM "_s + table) + u"\n"_s;
    // SQLite keeps the last AUTOINCREMENT id here. Including it shows an id that was used up even
    // when the row itself is gone again.
    all += image(*m_session, u"SELECT name, seq FROM sqlite_sequence ORDER BY name"_s);
    return all;
}

// Ordered by rowid so that the image doesn't depend on the order SQLite happens to choose.
QString StockDb::linesImage()
{
    return image(*m_session, u"SELECT * FROM DOKLADP ORDER BY rowid"_s);
}

} // namespace testsupport
