// DokladP: the lines cursor of the document being entered or read, one per data session.
#include "dokladp.h"

#include <platform/cursor.h>
#include <platform/datasession.h>

using namespace Qt::StringLiterals;

using platform::FieldDef;

namespace model {

// Each entry gives name, type, width and decimals. The list is built on the first call and lives
// until the program ends, so the returned reference stays valid.
const std::vector<FieldDef> &DokladP::fields()
{
    static const std::vector<FieldDef> list{
        {u"id"_s, 'I', 4, 0},         {u"id_cenik"_s, 'I', 4, 0}, {u"pozice"_s, 'N', 5, 0},
        {u"kod"_s, 'C', 8, 0},        {u"nazev"_s, 'C', 40, 0},   {u"nazev2"_s, 'C', 60, 0},
        {u"jm"_s, 'C', 4, 0},         {u"nesklad"_s, 'L', 1, 0},  {u"mnozst"_s, 'Y', 8, 4},
        {u"cena"_s, 'Y', 8, 4},       {u"castka"_s, 'Y', 8, 4},   {u"st_mno"_s, 'Y', 8, 4},
        {u"st_castka"_s, 'Y', 8, 4},  {u"pmnozst"_s, 'Y', 8, 4},  {u"pcastka"_s, 'Y', 8, 4},
        {u"puv_mnozst"_s, 'Y', 8, 4}, {u"puv_cena"_s, 'Y', 8, 4}, {u"puv_castka"_s, 'Y', 8, 4},
        {u"byla_zmena"_s, 'L', 1, 0},
    };
    return list;
}

// An existing cursor is returned as it stands, rows included, so a caller that wants it empty must
// clear it itself.
platform::Result<platform::Cursor *> DokladP::ensure(platform::DataSession &session)
{
    const QString alias = QString::fromLatin1(Alias);
    if (platform::Cursor *existing = session.cursor(alias))
        return existing;
    // The selected alias is put back after the creation, even a failed one, so callers keep their
    // current work area.
    const QString current = session.currentAlias();
    auto created = session.createTemp(alias, fields());
    session.select(current);
    return created;
}

// Names match regardless of case: "MNOZST" gives 2, "cena" 3, and other fields such as "kod" 0.
// This concerns display only; the columns themselves hold four decimals.
int DokladP::displayDecimals(const QString &field)
{
    static const QStringList quantities{u"mnozst"_s, u"st_mno"_s, u"pmnozst"_s, u"puv_mnozst"_s};
    static const QStringList amounts{
        u"cena"_s, u"castka"_s, u"st_castka"_s, u"pcastka"_s, u"puv_cena"_s, u"puv_castka"_s};
    if (quantities.contains(field, Qt::CaseInsensitive))
        return 2;
    if (amounts.contains(field, Qt::CaseInsensitive))
        return 3;
    return 0;
}

} // namespace model
