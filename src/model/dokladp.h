// DokladP: the lines cursor of the document being entered or read, one per data session.
#pragma once

#include <platform/result.h>
#include <platform/tabledef.h>

#include <QString>

#include <vector>

namespace platform {
class Cursor;
class DataSession;
} // namespace platform

namespace model {

/// The cursor `DOKLADP`: a TEMP table of the data session, shared by every document object of
/// that session and closed with it. Quantities, prices and values are kept at four places
/// (type Y) so that what posting writes back is exactly what it stored; screens and layouts
/// round them for display only (displayDecimals). Lines are in entry order (rowid order);
/// removing a line deletes it.
class DokladP
{
public:
    static constexpr const char *Alias = "DOKLADP";

    /// The fields in order: id, id_cenik, pozice, kod, nazev, nazev2, jm, nesklad, mnozst, cena,
    /// castka, st_mno, st_castka, pmnozst, pcastka, puv_mnozst, puv_cena, puv_castka, byla_zmena.
    static const std::vector<platform::FieldDef> &fields();

    /// The session's cursor, created empty when the session has none; an existing one stays
    /// with its lines. The session's current alias is left as it was.
    static platform::Result<platform::Cursor *> ensure(platform::DataSession &session);

    /// Places a screen shows of a field: quantities 2, prices and values 3, others their own.
    static int displayDecimals(const QString &field);
};

} // namespace model
