// Afm: one partner record, read by id, for printing a document.
#include "afm.h"

#include "doklad.h"
#include "schema.h"

#include <platform/datasession.h>
#include <platform/tablebuilder.h>

using namespace Qt::StringLiterals;

namespace model {

Afm::Afm(platform::DataSession &session, platform::FieldList fields)
    : m_session(session)
    , m_record(std::move(fields))
{}

std::unique_ptr<Afm> Afm::create(platform::DataSession &session)
{
    // Comes before findTable(), which supplies the AFM definition that the record's field list is
    // built from.
    registerSchema();
    if (!session.isOpen(u"AFM"_s)) {
        Doklad::missingTable(u"AFM.INIT"_s, u"AFM"_s);
        return nullptr;
    }
    const platform::TableDef *def = platform::findTable(u"AFM"_s);
    auto fields = std::make_shared<const std::vector<platform::FieldDef>>(def->fields);
    return std::unique_ptr<Afm>(new Afm(session, std::move(fields)));
}

bool Afm::nacti(qint64 id)
{
    // Columns are listed by name in the record's own field order, so the result does not depend on
    // the column order of the table.
    QStringList columns;
    for (const platform::FieldDef &field : *m_record.fields())
        columns << platform::TableBuilder::quote(field.name);
    platform::Query query
        = m_session.query(u"SELECT "_s + columns.join(u", "_s) + u" FROM AFM WHERE id = ?"_s);
    // Emptied before the query, so that a missing partner or a failed read leaves empty values and
    // not those of the partner read before.
    m_record = platform::Record(m_record.fields());
    if (query.exec({id}) && query.next().value())
        m_record = query.record(m_record.fields());
    return true;
}

} // namespace model
