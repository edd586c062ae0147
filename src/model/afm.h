// Afm: one partner record, read by id, for printing a document.
#pragma once

#include <platform/record.h>

#include <memory>

namespace platform {
class DataSession;
}

namespace model {

/// The properties are the fields of `AFM` under their names (laPolozky), each starting with
/// the empty value of its type.
class Afm
{
public:
    /// Needs `AFM` open in the session: otherwise shows "Třída AFM.INIT(): není otevřena
    /// tabulka AFM.DBF." (stop icon, title "Upozornění ... ") and gives nullptr.
    static std::unique_ptr<Afm> create(platform::DataSession &session);

    const std::vector<platform::FieldDef> &laPolozky() const { return *m_record.fields(); }
    const platform::Record &properties() const { return m_record; }

    /// Reads the partner `id` into the properties; a missing partner gives the empty values.
    /// Always true.
    bool nacti(qint64 id);

private:
    Afm(platform::DataSession &session, platform::FieldList fields);

    platform::DataSession &m_session;
    platform::Record m_record;
};

} // namespace model
