// A data folder with every table of the container and the starting rows, for model tests.
#pragma once

#include <model/doklad.h>
#include <platform/currency.h>
#include <platform/datasession.h>
#include <platform/scriptedmessages.h>

#include <QString>
#include <QTemporaryDir>
#include <QVariantList>

#include <memory>

namespace testsupport {

struct Balance
{
    bool exists = false;
    platform::Currency mnozst;
    platform::Currency castka;
    friend bool operator==(const Balance &, const Balance &) = default;
};

/// One line to enter into DOKLADP.
struct Line
{
    int idCenik = 0;
    const char *mnozst = "0";
    const char *castka = "0"; // receipts; issues are valued by posting
    const char *cena = "0";
};

platform::Currency cy(const char *czech);

/// Creates the container with every table in `folder` and writes the starting rows.
void createDatabase(const QString &folder);

/// Opens a session on `folder` with the tables posting uses open shared.
std::unique_ptr<platform::DataSession> openPostingSession(const QString &folder);

class StockDb
{
public:
    StockDb();
    const QString &folder() const { return m_folder; }
    platform::DataSession &session() { return *m_session; }
    platform::ScriptedMessages &messages() { return m_messages; }
    model::Doklad &doklad() { return *m_doklad; }

    void exec(const QString &sql, const QVariantList &values = {});
    qint64 scalar(const QString &sql, const QVariantList &values = {});
    void addItem(int id, bool nesklad = false);
    Balance balance(int idAsk, int idCenik);

    /// Fills DOKLADP with `lines` after novy(smer) and sets kind and warehouses.
    void enter(int smer, int druh, int idAsk, int idAskp, std::initializer_list<Line> lines);
    /// enter() and uloz().
    bool post(int smer, int druh, int idAsk, std::initializer_list<Line> lines, int idAskp = 0);

    /// A snapshot of every row of the movement and series tables, for "nothing changed".
    QString tablesImage();
    /// A snapshot of DOKLADP.
    QString linesImage();

private:
    QTemporaryDir m_dir;
    QString m_folder;
    platform::ScriptedMessages m_messages;
    platform::MessagesScope m_scope{m_messages};
    std::unique_ptr<platform::DataSession> m_session;
    std::unique_ptr<model::Doklad> m_doklad;
};

} // namespace testsupport
