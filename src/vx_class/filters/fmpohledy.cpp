/*
 * Sets up the shared list screen FmUlozene for saved views, giving it the texts to show and four
 * functions that reach the storage through Pohledy.
 */
#include "fmpohledy.h"

#include "pohledy.h"

using namespace Qt::StringLiterals;

namespace vx {

// As the texts are matched by position, a new one must be placed where the base class's structure
// expects it.
fmpohledy::fmpohledy(FormManager &manager, QWidget *parent)
    : FmUlozene(
        manager,
        {u"POHLEDY"_s,
         u"POHLED1"_s,
         u"Název pohledu"_s,
         u"FMPOHL1"_s,
         u"Zavést nový pohled do tabulky: "_s,
         u"Dotaz ... "_s,
         u"Vymazat výběr pohledu do tabulky: "_s,
         u"Zavést kopii pohledu do tabulky: "_s,
         u"Upozornění ... "_s,
         u"Otevřít výběr."_s,
         u"Nový výběr."_s,
         u"Aktualizovat pohledy."_s,
         u"Odstranit výběr."_s,
         u"Uložit výběr jako kopii."_s},
        {[](platform::Cursor &c, const QString &table, qint64 user) {
             // The base class lists rows of type SavedFilter, so each view is reduced to its head
             // here. The order given by visible is kept, and the field lists stay behind until the
             // editor loads the view by its id.
             std::vector<SavedFilter> out;
             for (const SavedView &view : Pohledy(c).visible(table, user))
                 out.push_back(view.head());
             return out;
         },
         [](platform::Cursor &c, const QString &table, qint64 user) {
             return Pohledy(c).create(table, user);
         },
         [](platform::Cursor &c, qint64 id, qint64 user) { return Pohledy(c).copy(id, user); },
         [](platform::Cursor &c, qint64 id, qint64 user) { return Pohledy(c).remove(id, user); }},
        parent)
{
    setObjectName(u"fmpohledy"_s);
    setWindowTitle(u"Pohledy"_s);
}

} // namespace vx
