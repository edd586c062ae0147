/*
 * Shared base of the editors of one saved row. usefiles() opens the users table and the stored
 * table; a derived editor then checks the row with mayOpen(), loads its table's fields with
 * openTable() and fills the name and kind boxes with showHead(). The candidate paths and their
 * type letters are kept in two parallel sequences, which typeOf() relies on.
 */
#include "fmulozeny1.h"

#include "pohledy.h"

#include <platform/cursor.h>
#include <platform/datasession.h>
#include <platform/messages.h>
#include <vx_class/controls/tbox.h>
#include <vx_class/controls/vxcombobox.h>
#include <vx_class/core/globals.h>

#include <QKeyEvent>
#include <QListWidget>

using namespace Qt::StringLiterals;

namespace vx {

namespace {
const QString Users = u"UZIVATEL"_s;
}

FmUlozeny1::FmUlozeny1(FormManager &manager, QString storedTable, QWidget *parent)
    : FrmChild(manager, parent)
    , m_storedTable(std::move(storedTable))
{
    // The title starts empty; this class never sets another.
    setWindowTitle({});
    m_candidates = new QListWidget(this);
    m_candidates->setObjectName(u"lstPolozky"_s);
    m_nazev = new TBox(u"txtPopis"_s, this);
    m_nazev->setMaxLength(60);
    m_typ = new VxComboBox(u"cboTyp"_s, this);
    m_typ->setRows({{u"Soukromý"_s, u"S"_s}, {u"Veřejný"_s, u"V"_s}});
}

bool FmUlozeny1::usefiles()
{
    Pohledy::prepareTables(session());
    if (!useTable(Users, Users) || !useTable(m_storedTable, m_storedTable)) {
        uklid();
        return false;
    }
    return true;
}

platform::Cursor *FmUlozeny1::stored() const
{
    return session().cursor(m_storedTable);
}

bool FmUlozeny1::openTable(const QString &table)
{
    // Only a table of the schema is opened, so the candidates are its defined fields.
    const platform::TableDef *def = platform::findTable(table.trimmed());
    if (!def) {
        warn(u"Tabulka %1 v databázi není."_s.arg(table.trimmed()));
        return false;
    }
    // The table is only read here, for its field definitions, so it is opened read-only under the
    // schema's spelling of its name.
    if (!useTable(def->name, def->name, platform::OpenMode::ReadOnly))
        return false;
    for (const platform::FieldDef &field : def->fields) {
        // A path and its type letter are appended together, so index 2 in m_paths belongs to the
        // third letter of m_types.
        m_paths << def->name.toUpper() + u'.' + field.name.toUpper();
        m_types += QChar::fromLatin1(field.type);
    }
    m_candidates->addItems(m_paths);
    m_candidates->setCurrentRow(m_paths.isEmpty() ? -1 : 0);
    return true;
}

std::optional<char> FmUlozeny1::typeOf(const QString &path) const
{
    // Stored paths are upper case, so the argument is trimmed and raised to match; an unknown path
    // gives nullopt, not a default type.
    const qsizetype at = m_paths.indexOf(path.trimmed().toUpper());
    if (at < 0)
        return std::nullopt;
    return m_types.at(at).toLatin1();
}

bool FmUlozeny1::mayOpen(const SavedFilter &row)
{
    if (Filtry::canSee(row, manager().userNumber()))
        return true;
    warn(u"Cizí soukromý záznam nelze otevřít."_s);
    return false;
}

void FmUlozeny1::showHead(const SavedFilter &row)
{
    m_nazev->setText(row.nazev);
    // Any stored kind other than S is shown as V, so the box always stands on one of its two rows.
    m_typ->setValue(row.typ == u"S"_s ? u"S"_s : u"V"_s);
}

QString FmUlozeny1::kind() const
{
    return m_typ->value().toString();
}

bool FmUlozeny1::admin() const
{
    platform::Cursor *users = session().cursor(Users);
    // Without an open users cursor the user counts as no administrator.
    return users && Filtry::isAdmin(*users, manager().userNumber());
}

void FmUlozeny1::warn(const QString &text) const
{
    platform::messages().box(text, platform::Box::Stop, u"Upozornění ... "_s);
}

void FmUlozeny1::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        releaseForm();
        return;
    }
    FrmChild::keyPressEvent(event);
}

} // namespace vx
