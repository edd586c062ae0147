/*
 * Turns the choices of a print dialog into a temporary cursor and hands it to a report layout. The
 * button runs tisk(), which calls the derived selectRows(); that can use fill() to build the query
 * from the code and name blocks, run it and order the rows. The result is shared through one fixed
 * alias in the session, so each fill() replaces the one before. The name filter relies on an SQL
 * function that fill() registers on the session's connection before the query runs.
 */
#include "catalogprint.h"

#include <platform/connection.h>
#include <platform/cursor.h>
#include <platform/datasession.h>
#include <platform/messages.h>
#include <platform/reportcursorobject.h>
#include <platform/reportcursorsource.h>
#include <shell/vxpodm.h>
#include <vx_class/controls/tbox.h>
#include <vx_class/controls/vxoptiongroup.h>
#include <vx_class/core/globals.h>
#include <vx_class/core/vxproc.h>

#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace catalogs {

namespace {

// The one name under which fill() creates the rows and result() finds them again.
const QString Alias = u"RESULT"_s;

// tavro_jmeno(name, width, supplement): the name padded to its width, then the supplement,
// upper-cased by Unicode (Czech letters included), for the containment of a typed text.
void nameFunction(sqlite3_context *context, int, sqlite3_value **argv)
{
    // A NULL column becomes an empty text, so a row without a supplement can still match by its
    // name.
    auto text = [argv](int i) {
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(argv[i])),
                                 sqlite3_value_bytes(argv[i]));
    };
    // Padding keeps the supplement at a fixed distance: "abc" with width 5 and supplement "x"
    // gives "ABC  X". A longer name is not cut. Upper case here matches typedName(), which makes
    // the search ignore case.
    const QString joined
        = (text(0).leftJustified(sqlite3_value_int(argv[1]), u' ') + text(2)).toUpper();
    const QByteArray utf8 = joined.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes at once; the local array is gone when the
    // function returns.
    sqlite3_result_text(context, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

QGroupBox *
group(QWidget *parent, const QString &caption, QWidget *content, QWidget *second = nullptr)
{
    auto *box = new QGroupBox(caption, parent);
    auto *layout = new QVBoxLayout(box);
    layout->addWidget(content);
    if (second)
        layout->addWidget(second);
    return box;
}

} // namespace

CatalogPrint::CatalogPrint(vx::FormManager &manager,
                           const QString &name,
                           const QStringList &forms,
                           const QString &codeCaption,
                           const QString &nameCaption,
                           const QStringList &orders)
    : vx::FrmChild(manager)
{
    setObjectName(name);
    printer = [](const QString &layout, const platform::ReportData &data) {
        vx::vx().tiskw(layout, data);
    };
    auto *layout = new QVBoxLayout(this);
    optTvar = new vx::VxOptionGroup(u"optTvar"_s, this);
    optTvar->setOptions(forms);
    podmKod = new shell::VxPodm(u"c_kod"_s, this);
    podmNazev = new shell::VxPodm(u"n_nazev"_s, this);
    podmNazev->txPocet = 1;
    podmNazev->setup(nameCaption);
    podmNazev->box1()->setMaxLength(15);
    // Typing is turned to upper case at once. setText() does not emit `textEdited`, so the handler
    // does not call itself.
    connect(podmNazev->box1(), &QLineEdit::textEdited, this, [this](const QString &text) {
        if (text != text.toUpper())
            podmNazev->box1()->setText(text.toUpper());
    });
    // Only stored here; the code block is not set up in this constructor, unlike the name block
    // above.
    m_codeCaption = codeCaption;
    optTrideni = new vx::VxOptionGroup(u"optTrideni"_s, this);
    optTrideni->setOptions(orders);
    cmdTisk = new QPushButton(u" tisk"_s, this);
    // Not "cmdTisk": the list that opened the dialog has a button of that name.
    cmdTisk->setObjectName(u"cmdTiskSestavy"_s);
    cmdTisk->setToolTip(u"Tisk sestavy"_s);
    layout->addWidget(group(this, u"1. Tvar sestavy"_s, optTvar));
    layout->addWidget(group(this, u"2. Výběr položek"_s, podmKod, podmNazev));
    layout->addWidget(group(this, u"3. Třídění položek"_s, optTrideni));
    layout->addWidget(cmdTisk);
    layout->addStretch();
    connect(cmdTisk, &QPushButton::clicked, this, &CatalogPrint::tisk);
    resize(460, 420);
}

platform::Cursor *CatalogPrint::result() const
{
    return session().cursor(Alias);
}

std::optional<QString> CatalogPrint::typedName() const
{
    // An inactive block and an empty text are different answers: the first puts no condition on
    // the name, the second makes fill() select no rows.
    if (!podmNazev->active())
        return std::nullopt;
    return podmNazev->text1().trimmed().toUpper();
}

bool CatalogPrint::fill(const QString &sql,
                        const std::vector<platform::FieldDef> &fields,
                        bool codeAsNumber,
                        const QString &nameField,
                        int nameWidth,
                        const QString &supplement,
                        const QStringList &order)
{
    // The alias must be free before the new rows are created under it, as on a second print from
    // the same dialog.
    if (result())
        session().close(Alias);
    QStringList where;
    QVariantList values;
    if (podmKod->active()) {
        where << u"t.kod >= ? AND t.kod <= ?"_s;
        // The type of the bounds decides the comparison: from 9 to 10 finds both codes as numbers,
        // but nothing as text, where "10" sorts before "9". Text that is not a number becomes 0.
        if (codeAsNumber)
            values << podmKod->text1().trimmed().toLongLong()
                   << podmKod->text2().trimmed().toLongLong();
        else
            values << podmKod->text1().trimmed() << podmKod->text2().trimmed();
    }
    if (const auto name = typedName()) {
        if (name->isEmpty())
            where << u"0"_s; // an empty text selects nothing
        else {
            where << u"instr(tavro_jmeno(t."_s + nameField + u", ?, t."_s + supplement
                         + u"), ?) > 0"_s;
            // Values are bound by position, so they are added in the order of the question marks:
            // the code bounds, then the width, then the searched text.
            values << nameWidth << *name;
        }
    }
    sqlite3 *db = session().connection().handle();
    // SQL functions belong to a connection, so this has to come before the query that uses it.
    // Registering the same name and argument count again simply replaces the earlier registration.
    if (sqlite3_create_function_v2(db,
                                   "tavro_jmeno",
                                   3,
                                   SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                                   nullptr,
                                   &nameFunction,
                                   nullptr,
                                   nullptr,
                                   nullptr)
        != SQLITE_OK)
        return false;
    // `sql` must end where a WHERE can follow and must call the filtered table t. With both blocks
    // active, it gets the code range and the name test joined by AND; with neither, it runs
    // unchanged.
    const QString query
        = sql + (where.isEmpty() ? QString() : u" WHERE "_s + where.join(u" AND "_s));
    auto built = session().createTempFromQuery(Alias, query, values, fields);
    if (!built) {
        platform::messages().box(built.error().text, platform::Box::Stop, vx::globals().msgcap);
        return false;
    }
    (void)built.value()->setOrderColumns(order, platform::Collation::Czech);
    // The order is set before this move, so the cursor starts on the first row in the chosen
    // order.
    built.value()->first();
    return true;
}

void CatalogPrint::tisk()
{
    // The checks depend on their order: selectRows() creates the cursor, result() confirms that it
    // exists, and only then is count() read.
    if (!selectRows() || !result() || result()->count() == 0) {
        platform::messages().box(u"Není co tisknout."_s, platform::Box::Stop, vx::globals().msgcap);
        cmdTisk->setFocus();
        return;
    }
    result()->first();
    {
        // `data` holds pointers to `source` and `firma`, which live only in this block, so the
        // printer has to be finished with them when it returns.
        platform::ReportData data;
        const platform::ReportCursorSource source(*result());
        data.rows = &source;
        addVariables(data);
        // Stays empty when no FIRMA cursor is open, and the layout then gets no such object. It is
        // declared outside the `if` because the printer still reads it afterwards.
        std::optional<platform::ReportCursorObject> firma;
        if (const platform::Cursor *c = session().cursor(u"FIRMA"_s)) {
            firma.emplace(*c);
            data.setObject(u"FIRMA"_s, &*firma);
        }
        printer(layout(), data);
    }
    cmdTisk->setFocus();
}

} // namespace catalogs
