/*
 * Lists the saved items of one table and lets the user open, create, refresh, delete and copy
 * them. What differs between kinds of items comes in from the derived class: the texts, and the
 * functions in m_store that read and change the stored table. usefiles opens the tables and fills
 * the table choice; after that the actions end in rebuild, which reads the visible items into a
 * temporary table and shows it in the grid. The grid's row is thus a copy, and changes go to the
 * stored table by id.
 */
#include "fmulozene.h"

#include "pohledy.h"

#include <platform/cursor.h>
#include <platform/datasession.h>
#include <platform/messages.h>
#include <platform/record.h>
#include <platform/tabledef.h>
#include <vx_class/buttons/cmdbutton.h>
#include <vx_class/controls/vxcombobox.h>
#include <vx_class/core/globals.h>
#include <vx_class/grid/vxgrid.h>

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vx {

namespace {

const QString Users = u"UZIVATEL"_s;

GridColumn column(const QString &header, const QString &field)
{
    GridColumn c;
    c.header = header;
    c.field = field;
    return c;
}

} // namespace

FmUlozene::FmUlozene(FormManager &manager, Texts texts, Store store, QWidget *parent)
    : FrmChild(manager, parent)
    , m_texts(std::move(texts))
    , m_store(std::move(store))
{
    auto *layout = new QVBoxLayout(this);
    auto *top = new QFormLayout;
    layout->addLayout(top);
    m_tables = new VxComboBox(u"cboTabulka"_s, this);
    top->addRow(u"Tabulka"_s, m_tables);
    m_grid = new VxGrid(u"grdSeznam"_s, this);
    layout->addWidget(m_grid, 1);
    auto *bar = new QHBoxLayout;
    layout->addLayout(bar);
    // The tips passed to this helper come from m_texts, because the constructor's own parameter
    // has already been moved from.
    const auto button = [this, bar](const QString &name,
                                    const QString &theme,
                                    const QString &tip,
                                    void (FmUlozene::*action)()) {
        auto *b = new CmdButton(name, theme, QStyle::SP_CommandLink, tip, this);
        bar->addWidget(b);
        connect(b, &QPushButton::clicked, this, action);
    };
    button(u"cmdOtevrit"_s, u"document-open"_s, m_texts.openTip, &FmUlozene::otevrit);
    button(u"cmdNovy"_s, u"document-new"_s, m_texts.newTip, &FmUlozene::novy);
    button(u"cmdAktualizovat"_s, u"view-refresh"_s, m_texts.refreshTip, &FmUlozene::aktualizovat);
    button(u"cmdOdstranit"_s, u"edit-delete"_s, m_texts.deleteTip, &FmUlozene::odstranit);
    button(u"cmdKopie"_s, u"edit-copy"_s, m_texts.copyTip, &FmUlozene::kopie);
    bar->addStretch(1);
    // activated answers to the user's choice alone, so code that sets the table itself, as
    // usefiles and setTable do, has to call rebuild.
    connect(m_tables, &QComboBox::activated, this, [this] { rebuild(); });
}

bool FmUlozene::usefiles()
{
    Pohledy::prepareTables(session());
    // If either table cannot be opened, uklid is called before the failure is reported.
    if (!useTable(Users, Users) || !useTable(m_texts.storedTable, m_texts.storedTable)) {
        uklid();
        return false;
    }
    std::vector<const platform::TableDef *> defs;
    // Free tables are left out of the choice. The rest are sorted by name, although the caption
    // stands first in the text shown.
    for (const platform::TableDef *def : platform::SchemaRegistry::all())
        if (!def->freeTable)
            defs.push_back(def);
    std::sort(defs.begin(), defs.end(), [](auto *a, auto *b) { return a->name < b->name; });
    std::vector<std::pair<QString, QVariant>> rows;
    for (const platform::TableDef *def : defs)
        rows.emplace_back(def->caption + u" ("_s + def->name.toUpper() + u')', def->name.toUpper());
    m_tables->setRows(rows);
    m_tables->setCurrentIndex(rows.empty() ? -1 : 0);
    rebuild();
    return true;
}

platform::Cursor *FmUlozene::stored() const
{
    return session().cursor(m_texts.storedTable);
}

platform::Cursor *FmUlozene::list() const
{
    return session().cursor(m_texts.listAlias);
}

QStringList FmUlozene::tables() const
{
    QStringList out;
    for (int i = 0; i < m_tables->count(); ++i)
        out << m_tables->itemText(i);
    return out;
}

bool FmUlozene::setTable(const QString &name)
{
    // The values in the combo box are table names in capitals, so the name is brought to the same
    // form before the search. An unknown name leaves the list as it is.
    if (!m_tables->setValue(name.trimmed().toUpper()))
        return false;
    rebuild();
    return true;
}

QString FmUlozene::tabulka() const
{
    return m_tables->value().toString();
}

QString FmUlozene::description() const
{
    const platform::TableDef *def = platform::findTable(tabulka());
    return def ? def->caption : tabulka();
}

// Returns 0 when there is no list or no current row; callers take 0 as "nothing selected".
qint64 FmUlozene::currentId() const
{
    platform::Cursor *cursor = list();
    return cursor && !cursor->eof() ? cursor->row().integer(u"id"_s) : 0;
}

// Builds the list anew and selects the item `id`, or the first row when `id` is 0 or no longer
// listed.
void FmUlozene::rebuild(qint64 id)
{
    // The grid lets go of the old cursor before the temporary table is created again under the
    // same alias. If that creation fails, the grid stays without a source.
    m_grid->setSource(nullptr, {});
    const QString previous = session().currentAlias();
    auto created = session().createTemp(m_texts.listAlias,
                                        {{u"id"_s, 'I', 4, 0},
                                         {u"vlastnik"_s, 'N', 5, 0},
                                         {u"typ"_s, 'C', 1, 0},
                                         {u"ntyp"_s, 'C', 8, 0},
                                         {u"nvlastnik"_s, 'C', 12, 0},
                                         {u"nazev"_s, 'C', 60, 0}});
    if (!created)
        return;
    platform::Cursor *cursor = created.value();
    platform::Cursor *users = session().cursor(Users);
    for (const SavedFilter &row : m_store.visible(*stored(), tabulka(), manager().userNumber())) {
        platform::Record r = cursor->blank();
        r.setInteger(u"id"_s, row.id);
        r.setInteger(u"vlastnik"_s, row.vlastnik);
        r.setText(u"typ"_s, row.typ);
        // The column is 8 characters wide, just enough for "Soukromý". A kind other than "S" is
        // shown as public.
        r.setText(u"ntyp"_s, row.typ == u"S"_s ? u"Soukromý"_s : u"Veřejný"_s);
        const auto owner = users->locate(u"\"jm_cislo\" = ?"_s, {qint64(row.vlastnik)});
        // Two things are tested: that the search succeeded and that it found a user. Otherwise the
        // owner's number stands in for the name, which is cut to the column's 12 characters.
        r.setText(u"nvlastnik"_s,
                  owner && owner.value() ? users->row().text(u"jm_uziv"_s).trimmed().left(12)
                                         : QString::number(row.vlastnik));
        r.setText(u"nazev"_s, row.nazev);
        if (!cursor->insert(r))
            break;
    }
    // Puts back the alias that was current on entry, so that building the list does not change the
    // caller's selection.
    session().select(previous);
    m_grid->setSource(cursor,
                      {column(u"Typ"_s, u"ntyp"_s),
                       column(u"Vlastník"_s, u"nvlastnik"_s),
                       column(m_texts.nameColumn, u"nazev"_s)});
    const auto found
        = id == 0 ? platform::Result<bool>(false) : cursor->locate(u"\"id\" = ?"_s, {id});
    if (!found || !found.value())
        cursor->first();
    m_grid->followCursor();
    m_grid->setFocus();
}

void FmUlozene::refreshControls()
{
    if (list())
        rebuild(currentId());
}

bool FmUlozene::ask(const QString &question, const QString &title)
{
    // The table's description is joined directly to the question, so the question text has to
    // bring its own separator.
    return platform::messages().box(
               question + description(), platform::Box::Question | platform::Box::YesNo, title)
           == platform::Answer::Yes;
}

void FmUlozene::otevrit()
{
    const qint64 id = currentId();
    // openScreen may be unset, in which case opening just returns the focus to the grid.
    if (id == 0 || !openScreen) {
        m_grid->setFocus();
        return;
    }
    openScreen(m_texts.editor, list()->row().text(u"nazev"_s).trimmed(), id);
}

void FmUlozene::novy()
{
    if (tabulka().isEmpty() || !ask(m_texts.newQuestion, m_texts.newTitle)) {
        m_grid->setFocus();
        return;
    }
    const auto id = m_store.create(*stored(), tabulka(), manager().userNumber());
    if (!id) {
        platform::messages().box(id.error().text, platform::Box::Stop, m_texts.warningTitle);
        return;
    }
    // The list is rebuilt on the new id, so the created item becomes the current row.
    rebuild(id.value());
}

void FmUlozene::aktualizovat()
{
    rebuild(currentId());
}

void FmUlozene::odstranit()
{
    const qint64 id = currentId();
    if (id == 0) {
        m_grid->setFocus();
        return;
    }
    // The question is asked for the user's own items; for another owner's item there is nothing to
    // confirm, and the call goes straight on to the refusal.
    if (list()->row().integer(u"vlastnik"_s) == manager().userNumber()
        && !ask(m_texts.deleteQuestion, u"Dotaz ... "_s))
        return;
    // The storage refuses another owner's row with its text; nothing is deleted then.
    const auto removed = m_store.remove(*stored(), id, manager().userNumber());
    if (!removed) {
        platform::messages().box(removed.error().text, platform::Box::Stop, m_texts.warningTitle);
        return;
    }
    // The temporary list still holds the deleted row, so its successor can be read before the
    // rebuild. With ids 4, 7 and 9, deleting 7 selects 9; deleting 9 leaves `next` at 0, and
    // rebuild goes to the first row.
    qint64 next = 0;
    if (list()->next())
        next = currentId();
    rebuild(next);
}

void FmUlozene::kopie()
{
    const qint64 id = currentId();
    if (id == 0) {
        m_grid->setFocus();
        return;
    }
    if (!ask(m_texts.copyQuestion, u"Dotaz ... "_s))
        return;
    const auto copied = m_store.copy(*stored(), id, manager().userNumber());
    if (!copied) {
        platform::messages().box(copied.error().text, platform::Box::Stop, m_texts.warningTitle);
        return;
    }
    // The copy's id is passed on, not that of its source, so the user ends up on the copy.
    rebuild(copied.value());
}

void FmUlozene::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        // Escape closes the screen here and is not passed on to the base class; other keys are.
        releaseForm();
        return;
    }
    FrmChild::keyPressEvent(event);
}

} // namespace vx
