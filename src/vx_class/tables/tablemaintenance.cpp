// TableMaintenance: reindexing and structure repair of catalogued tables.
#include "tablemaintenance.h"

#include "userstable.h"

#include <platform/datasession.h>
#include <platform/messages.h>
#include <platform/tablerebuild.h>
#include <vx_class/core/vxproc.h>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vx {

// Brings stored tables into line with the schema definition, either by rebuilding indexes or by
// rebuilding the whole table. repairAll() sets opravtyp and calls repairStructure() for each table
// that is not free; repairStructure() passes on to reindex() when opravtyp is 1 and otherwise
// creates, checks or rebuilds the table. The work is done in the session m_vx.datses, which
// reindex() and repairStructure() make current and leave current.
TableMaintenance::TableMaintenance(VxProc &vx)
    : m_vx(vx)
{}

// Joins without adding a separator, so dataFolder() has to end with one. The result serves only as
// text in notices; tables are opened by name.
static QString pathOf(VxProc &vx, const platform::TableDef &def)
{
    return vx.globals().dataFolder() + def.name;
}

bool TableMaintenance::reindex(const QString &alias)
{
    const platform::TableDef *def = platform::findTable(alias.trimmed());
    if (!def)
        return false;
    platform::Messages &messages = platform::messages();
    if (!m_vx.sessions().makeCurrent(m_vx.datses))
        return false;
    platform::DataSession *session = m_vx.sessions().current();
    const bool wasOpen = session->isOpen(def->name);
    // A table already open is used as it is. One opened here stays open on return, and
    // repairStructure() closes it after its own call.
    if (!wasOpen) {
        if (!session->tableExists(def->name))
            return true;
        if (!m_vx.use(def->name, def->name, {}, true))
            return false;
    }
    messages.wait(u"Čistím soubor "_s + def->name);
    messages.wait(u"Ruším staré indexy"_s);
    // Each tag that can be built is announced; the build itself is one unit of work after it.
    const auto stored = platform::TableRebuild::storedColumns(*session, def->name);
    const auto hasColumn = [&](const QString &column) {
        return std::any_of(stored.begin(), stored.end(), [&](const auto &c) {
            return c.name.compare(column, Qt::CaseInsensitive) == 0;
        });
    };
    // This loop only shows notices. A tag without an expression is shown by its columns, so
    // columns a and b read as a+b; a tag with no columns or with one the table lacks is passed
    // over.
    for (const platform::TagDef &tag : def->tags) {
        if (tag.columns.isEmpty()
            || !std::all_of(tag.columns.begin(), tag.columns.end(), hasColumn))
            continue;
        const QString expression
            = tag.expression.isEmpty() ? tag.columns.join(u'+') : tag.expression;
        messages.wait(u"Indexuji "_s + def->name + u" podle "_s + expression + u" do souboru "_s
                      + pathOf(m_vx, *def));
    }
    QStringList skipped;
    const auto built = platform::TableRebuild::rebuildIndexes(*session, *def, &skipped);
    for (const QString &expression : skipped)
        messages.wait(u"Soubor "_s + def->name + u" - neexistující složka indexu "_s + expression);
    messages.clearWait();
    // The notices about skipped tags have been shown by now, whether or not the build worked.
    if (!built) {
        m_vx.chyba(built.error().native, built.error().text, u"reindex"_s);
        return false;
    }
    return true;
}

bool TableMaintenance::repairStructure(const QString &alias, bool reindexOnly)
{
    platform::Messages &messages = platform::messages();
    const platform::TableDef *def = platform::findTable(alias.trimmed());
    if (!def || def->freeTable) {
        messages.waitKey(u"CHYBA v PALIAS"_s);
        return false;
    }
    // The choice goes through the member opravtyp, which is not set back here, so it also holds
    // for later calls until it is changed, as at the end of repairAll().
    if (reindexOnly)
        opravtyp = 1;
    if (!m_vx.sessions().makeCurrent(m_vx.datses))
        return false;
    platform::DataSession *session = m_vx.sessions().current();
    if (opravtyp == 1) {
        const bool done = reindex(def->name);
        // Closed after a failed reindex too, and also when the table was open before the call.
        session->close(def->name);
        return done;
    }

    const QString path = pathOf(m_vx, *def);
    messages.wait(u"Provádím kontrolu struktury tabulky "_s + def->name);
    if (!session->tableExists(def->name)) {
        messages.wait(u" Vytvářím soubor "_s + path);
        const auto created = session->createTable(*def);
        messages.clearWait();
        if (!created) {
            m_vx.oznam(u"Nemohu opravit strukturu souboru "_s + path);
            return false;
        }
        return true;
    }
    // The repair needs the table to itself: an alias of this session that holds it shared is
    // closed first, and the exclusive opening fails while anyone else has it open.
    if (session->isOpen(def->name) && !session->isExclusive(def->name))
        session->close(def->name);
    if (!m_vx.use(def->name, def->name, {}, true)) {
        messages.clearWait();
        return false;
    }
    // The columns are compared first, so a table that already matches is closed without being
    // rewritten.
    if (platform::TableRebuild::matches(platform::TableRebuild::storedColumns(*session, def->name),
                                        *def)) {
        session->close(def->name);
        messages.clearWait();
        return true;
    }
    messages.wait(u" Opravuji soubor "_s + path);
    const auto rebuilt = platform::TableRebuild::rebuild(*session, *def);
    // The table is closed before the outcome is looked at, so success and failure both release it.
    session->close(def->name);
    messages.clearWait();
    if (!rebuilt) {
        m_vx.chyba(rebuilt.error().native, rebuilt.error().text, u"oprstru"_s);
        m_vx.oznam(u"Nemohu opravit strukturu souboru "_s + path);
        return false;
    }
    return true;
}

void TableMaintenance::repairAll(bool reindexing, bool yes)
{
    opravtyp = reindexing ? 1 : 0;
    const QString question = reindexing ? u"Přejete si provést reindexaci souborů ?"_s
                                        : u"Přejete si opravit struktury datových souborů ?"_s;
    // With `yes` set the question is not asked at all.
    if (yes || m_vx.jistota(question + u"#S datovými soubory nesmí nikdo pracovat."_s)) {
        for (const platform::TableDef *def : platform::SchemaRegistry::all()) {
            // Free tables are left out because repairStructure() rejects them with a message. Its
            // result is dropped on purpose, so one table that fails does not stop those after it.
            if (!def->freeTable)
                (void)repairStructure(def->name);
        }
    }
    // Reset even when the question was declined; otherwise a later repairStructure() would still
    // only reindex.
    opravtyp = 0;
}

} // namespace vx
