/*
 * Sets up the shared list screen FmUlozene for saved filters, giving it the texts to show and four
 * functions that reach the storage through Filtry.
 */
#include "fmfiltry.h"

using namespace Qt::StringLiterals;

namespace vx {

// The texts are matched by position, so their order must follow that of the base class's
// structure. The three questions end in a colon and a space because the base class appends the
// table's description. A Filtry is made for each call on the cursor passed in.
fmfiltry::fmfiltry(FormManager &manager, QWidget *parent)
    : FmUlozene(
        manager,
        {u"FILTRY"_s,
         u"FILTR1"_s,
         u"Název filtru"_s,
         u"FMFILTR1"_s,
         u"Zavést nový filtr do tabulky: "_s,
         u"Dotaz ..."_s,
         u"Vymazat filtr do tabulky: "_s,
         u"Zavést kopii filtru do tabulky: "_s,
         u"Upozornění ..."_s,
         u"Otevřít filtr."_s,
         u"Nový filtr."_s,
         u"Aktualizovat filtry."_s,
         u"Odstranit filtr."_s,
         u"Uložit filtr jako kopii."_s},
        {[](platform::Cursor &c, const QString &table, qint64 user) {
             return Filtry(c).visible(table, user);
         },
         [](platform::Cursor &c, const QString &table, qint64 user) {
             return Filtry(c).create(table, user);
         },
         [](platform::Cursor &c, qint64 id, qint64 user) { return Filtry(c).copy(id, user); },
         [](platform::Cursor &c, qint64 id, qint64 user) { return Filtry(c).remove(id, user); }},
        parent)
{
    setObjectName(u"fmfiltry"_s);
    setWindowTitle(u"Filtry"_s);
}

} // namespace vx
