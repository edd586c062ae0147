/*
 * Runs the form that ties the reports of the catalogue to the user's own variants of them. Opening
 * it merges REPORTY and UREPORTY into the temporary list UREP, and field edits, the main flag,
 * added rows and deletion marks then change that list alone. An edit writes the current list row
 * and refreshes the grid and the boxes from it. Saving carries the list back to UREPORTY in one
 * transaction, while Escape closes without writing. Layout files stand outside this cycle: a copy
 * made here is on disk at once.
 */
#include "fmreporty.h"

#include <platform/cursor.h>
#include <platform/datasession.h>
#include <platform/messages.h>
#include <platform/record.h>
#include <platform/reportdata.h>
#include <platform/transaction.h>
#include <vx_class/controls/tbox.h>
#include <vx_class/core/globals.h>
#include <vx_class/core/vxproc.h>
#include <vx_class/grid/vxgrid.h>
#include <vx_class/printing/layouteditor.h>
#include <vx_class/printing/printservice.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <map>

using namespace Qt::StringLiterals;

namespace vx {

namespace {

const QString List = u"UREP"_s;
const QString Stored = u"UREPORTY"_s;
const QString Catalogue = u"REPORTY"_s;
// Six letters, exactly the width of the smazat field in listFields, so a longer mark would need a
// wider field.
const QString Marked = u"SMAZAT"_s;
const QString Warning = u"Upozornění ... "_s;
const QString Notice = u"Upozornění ..."_s;
constexpr const char *LayoutSuffix = ".layout";

// The first four fields come from the catalogue and the u-fields from the stored variants. The
// mark in smazat lives only in this list: copyVariant leaves it out, so it does not reach
// UREPORTY.
std::vector<platform::FieldDef> listFields()
{
    return {{u"kod"_s, 'N', 3, 0},
            {u"report"_s, 'C', 10, 0},
            {u"popis"_s, 'C', 60, 0},
            {u"info"_s, 'M', 4, 0},
            {u"ureport"_s, 'C', 15, 0},
            {u"upopis"_s, 'C', 30, 0},
            {u"uinfo"_s, 'M', 4, 0},
            {u"poradi"_s, 'N', 3, 0},
            {u"smazat"_s, 'C', 6, 0},
            {u"uhlavni"_s, 'L', 1, 0}};
}

// Serves both directions, stored row to list in build and list to stored row in ulozit, so the
// four names have to exist in both tables. The keys report and poradi are left to the caller.
void copyVariant(platform::Record &to, const platform::Record &from)
{
    for (const char16_t *field : {u"ureport", u"upopis", u"uinfo", u"uhlavni"})
        to.setRaw(QString::fromUtf16(field), from.raw(QString::fromUtf16(field)));
}

GridColumn column(const QString &header, const QString &field, GridColumn::Cell cell = {})
{
    GridColumn c;
    c.header = header;
    c.field = field;
    c.cell = cell;
    return c;
}

QPushButton *button(QWidget *parent,
                    QLayout *layout,
                    const QString &name,
                    const QString &theme,
                    const QString &tooltip)
{
    auto *b = new QPushButton(parent);
    b->setObjectName(name);
    b->setIcon(QIcon::fromTheme(theme));
    b->setText(tooltip);
    b->setToolTip(tooltip);
    // In a dialog a push button is auto-default, and Enter pressed in a text box could then
    // trigger it.
    b->setAutoDefault(false);
    layout->addWidget(b);
    return b;
}

} // namespace

// Builds the widgets and their connections only; the grid gets its rows in usefiles, once the
// tables are open.
fmreporty::fmreporty(FormManager &manager, QWidget *parent)
    : FrmChild(manager, parent)
{
    setObjectName(u"fmreporty"_s);
    setWindowTitle({});
    ccfrep = vx::globals().workFolder;
    // The editor runs modally on empty report data, so oprava gets control back only after it is
    // closed.
    openDesigner = [this](const QString &path, const QString &name) {
        const platform::ReportData data;
        LayoutEditor editor(path, name, data, this);
        editor.exec();
    };
    auto *layout = new QVBoxLayout(this);
    m_grid = new VxGrid(u"grdReporty"_s, this);
    layout->addWidget(m_grid, 1);
    auto *boxes = new QFormLayout;
    layout->addLayout(boxes);
    m_ureport = new TBox(u"txtUreport"_s, this);
    // Agrees with the cut to 10 characters in cleanName, although the list field itself is 15
    // wide.
    m_ureport->setMaxLength(10);
    boxes->addRow(u"Uživ.sestava"_s, m_ureport);
    m_upopis = new TBox(u"txtUpopis"_s, this);
    m_upopis->setMaxLength(30);
    boxes->addRow(u"Popis uživatele"_s, m_upopis);
    m_hlavni = new QCheckBox(u"Hl."_s, this);
    m_hlavni->setObjectName(u"chkHlavni"_s);
    boxes->addRow(m_hlavni);
    auto *memos = new QHBoxLayout;
    layout->addLayout(memos);
    auto *left = new QVBoxLayout;
    memos->addLayout(left);
    left->addWidget(new QLabel(u"Informace systému:"_s, this));
    m_info = new QPlainTextEdit(this);
    m_info->setObjectName(u"txtInfo"_s);
    // This text belongs to the catalogue, and ulozit does not write it back.
    m_info->setReadOnly(true);
    left->addWidget(m_info);
    auto *right = new QVBoxLayout;
    memos->addLayout(right);
    right->addWidget(new QLabel(u"Informace o změnách:"_s, this));
    m_uinfo = new QPlainTextEdit(this);
    m_uinfo->setObjectName(u"txtUinfo"_s);
    right->addWidget(m_uinfo);
    auto *bar = new QHBoxLayout;
    layout->addLayout(bar);
    connect(button(this, bar, u"cmdUlozit"_s, u"document-save"_s, u"Uložení změn"_s),
            &QPushButton::clicked,
            this,
            [this] { ulozit(); });
    connect(button(this, bar, u"cmdOprava"_s, u"document-open"_s, u"Oprava sestavy"_s),
            &QPushButton::clicked,
            this,
            &fmreporty::oprava);
    connect(button(this, bar, u"cmdKopie"_s, u"list-add"_s, u"Uložit standardní sestavu jako..."_s),
            &QPushButton::clicked,
            this,
            &fmreporty::kopie);
    connect(button(this, bar, u"cmdDalsi"_s, u"list-add"_s, u"Další sestava"_s),
            &QPushButton::clicked,
            this,
            &fmreporty::dalsi);
    connect(button(this, bar, u"cmdSmazat"_s, u"edit-delete"_s, u"Smazat / zrušit smazání"_s),
            &QPushButton::clicked,
            this,
            &fmreporty::smazat);

    // editingFinished comes with Enter or on leaving the box, so the name is cleaned once it is
    // complete and not letter by letter.
    connect(m_ureport, &QLineEdit::editingFinished, this, [this] {
        if (!m_showing)
            setUreport(m_ureport->text());
    });
    connect(m_upopis, &QLineEdit::editingFinished, this, [this] {
        if (!m_showing)
            setUpopis(m_upopis->text());
    });
    // setPlainText in showCurrent emits textChanged too. Without the flag, showing a row would
    // count as typing and lead through change back into showCurrent.
    connect(m_uinfo, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_showing)
            setUinfo(m_uinfo->toPlainText());
    });
    // clicked is emitted only for the user's own action and not for setChecked, so this connection
    // needs no m_showing test.
    connect(m_hlavni, &QCheckBox::clicked, this, [this] { hlavni(); });
    connect(m_grid, &VxGrid::rowChanged, this, [this] { showCurrent(); });
}

// Looked up by alias at each call, so it is null until build has created the list; the callers
// test for that.
platform::Cursor *fmreporty::urep() const
{
    return session().cursor(List);
}

// The order matters: build uses the cursors of both tables without testing them, so they have to
// be open first. Any failure cleans up and returns false before the grid gets a source.
bool fmreporty::usefiles()
{
    if (!useTable(Catalogue, Catalogue) || !useTable(Stored, Stored) || !build()) {
        uklid();
        return false;
    }
    m_grid->setSource(urep(),
                      {column(u"Sestava"_s, u"report"_s),
                       column(u"Popis systému"_s, u"popis"_s),
                       column(u"Uživ.sestava"_s, u"ureport"_s),
                       column(u"Popis uživatele"_s, u"upopis"_s),
                       column(u"Poř."_s, u"poradi"_s),
                       column(u"Smazat"_s, u"smazat"_s),
                       column(u"Hl."_s, u"uhlavni"_s, GridColumn::Cell::CheckBox)});
    m_grid->followCursor();
    showCurrent();
    m_grid->setFocus();
    return true;
}

// Works in two passes: each catalogue report first gets one system row, then the stored variants
// are laid over these rows or added beside them. A report with stored positions 0, 1 and 2 ends up
// with three list rows, the first being its system row.
bool fmreporty::build()
{
    platform::Cursor *catalogue = session().cursor(Catalogue);
    platform::Cursor *stored = session().cursor(Stored);
    // The index sorts by kod and then by poradi, which keeps the variants of a report together
    // with position 0 first. ulozit numbers the rows in this order.
    auto created = session().createTemp(
        List, listFields(), {{u"kod"_s, {u"kod"_s, u"poradi"_s}, false, {}}});
    if (!created || !catalogue->setOrder(u"kod"_s) || !created.value()->setOrder(u"kod"_s))
        return false;
    platform::Cursor *list = created.value();
    for (bool more = catalogue->first(); more; more = catalogue->next()) {
        platform::Record row = list->blank();
        for (const char16_t *field : {u"kod", u"report", u"popis", u"info"})
            row.setRaw(QString::fromUtf16(field), catalogue->row().raw(QString::fromUtf16(field)));
        if (!list->insert(row))
            return false;
    }
    if (!stored->setOrder({}))
        return false;
    for (bool more = stored->first(); more; more = stored->next()) {
        const platform::Record variant = stored->row();
        // The system row: the first of the report's rows, at position 0.
        const auto found = list->locate(u"\"report\" = ?"_s, {variant.text(u"report"_s)});
        // A variant whose report is not in the catalogue is not listed. ulozit handles listed
        // reports only, so the stored row stays as it is.
        if (!found || !found.value())
            continue;
        // Position 0 belongs to the system row, so its user fields are filled in there and no row
        // is added.
        if (variant.integer(u"poradi"_s) == 0) {
            platform::Record row = list->row();
            copyVariant(row, variant);
            if (!list->update(row))
                return false;
            continue;
        }
        platform::Record row = list->row();
        // The record is a copy of a row already in the list; its id is cleared so that the insert
        // makes a new row of it. The catalogue fields come along with the copy.
        row.setRowid(0);
        copyVariant(row, variant);
        row.setInteger(u"poradi"_s, variant.integer(u"poradi"_s));
        if (!list->insert(row))
            return false;
    }
    list->first();
    return true;
}

// Fills the boxes from the row the list stands on, and at the end of the list empties them and
// clears the check box. m_showing is raised meanwhile, so the handlers do not take this for input.
void fmreporty::showCurrent()
{
    platform::Cursor *list = urep();
    if (!list)
        return;
    m_showing = true;
    const platform::Record &row = list->row();
    m_info->setPlainText(list->eof() ? QString() : row.text(u"info"_s));
    m_uinfo->setPlainText(list->eof() ? QString() : row.text(u"uinfo"_s));
    m_ureport->setText(list->eof() ? QString() : row.text(u"ureport"_s));
    m_upopis->setText(list->eof() ? QString() : row.text(u"upopis"_s));
    m_hlavni->setChecked(!list->eof() && row.logical(u"uhlavni"_s));
    m_showing = false;
}

// The shared path of the single-field edits: the callback alters a copy of the current row, which
// is then written back. After a failed write the refresh still runs, so the boxes return to what
// the list holds.
void fmreporty::change(const std::function<void(platform::Record &)> &edit)
{
    platform::Cursor *list = urep();
    if (!list || list->eof())
        return;
    const std::int64_t rowid = list->recno();
    platform::Record row = list->row();
    edit(row);
    if (auto written = list->update(row); !written)
        platform::messages().box(written.error().text, 16, Notice);
    // Back to the edited row before the grid is refilled, so that the grid and the boxes stay on
    // it.
    list->goTo(rowid);
    m_grid->requery();
    m_grid->followCursor();
    showCurrent();
}

// Turns typed text into a name usable for a layout file. Můj výpis 1 is capitalized, loses its two
// blanks and has Ů and Ý replaced, which gives MUJVYPIS1.
QString fmreporty::cleanName(const QString &typed)
{
    // The two strings are read by the same index: Ů at 11 in the first becomes the U at 11 in the
    // second. A letter added to one needs its partner at the same place in the other.
    static const QString marked = u"ÁČĎÉĚŇÓŘŠŤÚŮÝŽ"_s;
    static const QString plain = u"ACDEENORSTUUYZ"_s;
    static const QString removed = u" *+#?-/,.%\\|():;<>"_s;
    QString out;
    for (QChar c : typed.toUpper()) {
        if (removed.contains(c))
            continue;
        const qsizetype at = marked.indexOf(c);
        out += at >= 0 ? plain[at] : c;
    }
    // The cut comes after the removal, so dropped characters do not use up any of the ten places.
    return out.left(10);
}

// The clean name is compared with the capitalized input, so a mere change of case goes unreported.
// Typing faktura stores FAKTURA silently, while fakt-1 stores FAKT1 and shows the message. A
// replaced accent counts as a difference too.
void fmreporty::setUreport(const QString &typed)
{
    const QString upper = typed.toUpper().left(10);
    const QString clean = cleanName(typed);
    change([&](platform::Record &row) { row.setText(u"ureport"_s, clean); });
    if (clean != upper)
        platform::messages().box(u"Nepovolené znaky byly odstraněny !"_s, 16, Notice);
}

void fmreporty::setUpopis(const QString &text)
{
    change([&](platform::Record &row) { row.setText(u"upopis"_s, text); });
}

void fmreporty::setUinfo(const QString &text)
{
    change([&](platform::Record &row) { row.setText(u"uinfo"_s, text); });
}

// Makes the current row the main one of its report and clears the flag on that report's other
// rows. The state of the check box is not read, so clicking a box that is already checked sets the
// flag again and does not clear it.
void fmreporty::hlavni()
{
    platform::Cursor *list = urep();
    if (!list || list->eof())
        return;
    const std::int64_t rowid = list->recno();
    const QString report = list->row().text(u"report"_s).trimmed().toUpper();
    for (bool more = list->first(); more; more = list->next()) {
        platform::Record row = list->row();
        if (row.text(u"report"_s).trimmed().toUpper() != report)
            continue;
        // True for the row that was current before the walk and false for its siblings; rows of
        // other reports were skipped above.
        row.setLogical(u"uhlavni"_s, row.rowid() == rowid);
        if (!list->update(row))
            break;
    }
    list->goTo(rowid);
    m_grid->requery();
    m_grid->followCursor();
    showCurrent();
}

// Adds one more variant to the current report, with the catalogue fields copied and the user
// fields blank. Nothing is stored until ulozit.
void fmreporty::dalsi()
{
    platform::Cursor *list = urep();
    if (!list || list->eof())
        return;
    const std::int64_t rowid = list->recno();
    const platform::Record current = list->row();
    // Rows marked for deletion count as well, so positions 0, 1 and 3 give 4 for the new row. Gaps
    // are closed only on saving.
    std::int64_t highest = 0;
    for (bool more = list->first(); more; more = list->next())
        if (list->row().text(u"report"_s) == current.text(u"report"_s))
            highest = std::max(highest, list->row().integer(u"poradi"_s));
    platform::Record row = list->blank();
    for (const char16_t *field : {u"kod", u"report", u"popis", u"info"})
        row.setRaw(QString::fromUtf16(field), current.raw(QString::fromUtf16(field)));
    row.setInteger(u"poradi"_s, highest + 1);
    const auto added = list->insert(row);
    // Stands on the new row, or goes back to the old one when the insert failed.
    list->goTo(added ? added.value() : rowid);
    m_grid->requery();
    m_grid->followCursor();
    showCurrent();
    m_grid->setFocus();
}

// Switches the mark on and off. The row stays in the list, so the choice can be reversed until
// ulozit leaves marked rows out.
void fmreporty::smazat()
{
    change([](platform::Record &row) {
        row.setText(u"smazat"_s, row.text(u"smazat"_s).trimmed() == Marked ? QString() : Marked);
    });
}

// Gives the path without a suffix; oprava and kopie append LayoutSuffix themselves. An empty
// ccfrep falls back to the current work folder.
QString fmreporty::userLayout(const QString &name) const
{
    return QDir(ccfrep.isEmpty() ? vx::globals().workFolder : ccfrep).filePath(name.trimmed());
}

// Takes the name from the list and not from UREPORTY, so a variant that has not been saved yet can
// be opened as long as its layout file exists.
void fmreporty::oprava()
{
    platform::Cursor *list = urep();
    const QString name
        = list && !list->eof() ? list->row().text(u"ureport"_s).trimmed() : QString();
    if (name.isEmpty()) {
        platform::messages().box(u"Jméno uživatelské sestavy je prázdné !"_s, 48, Warning);
    } else if (const QString path = userLayout(name) + QLatin1String(LayoutSuffix);
               QFileInfo::exists(path)) {
        openDesigner(path, name);
    } else {
        platform::messages().box(
            u"Soubor "_s + path + u" nebyl nalezen na zadané cestě !"_s, 48, Warning);
    }
    m_grid->setFocus();
}

// Copies the catalogue report's standard layout to the name in the current row. It needs a name, a
// standard layout that can be found and a target that does not exist yet, and each missing
// condition has its own message.
void fmreporty::kopie()
{
    platform::Cursor *list = urep();
    if (!list || list->eof())
        return;
    const QString name = list->row().text(u"ureport"_s).trimmed();
    if (name.isEmpty()) {
        platform::messages().box(u"Zadejte název uživatelské sestavy."_s, 16, Notice);
        return;
    }
    const QString report = list->row().text(u"report"_s).trimmed();
    const QString standard = PrintService(vx()).library().find(report);
    if (standard.isEmpty()) {
        platform::messages().box(
            u"Standardní sestava "_s + report + u" nebyla nalezena."_s, 16, Notice);
        return;
    }
    const QString target = userLayout(name) + QLatin1String(LayoutSuffix);
    if (QFileInfo::exists(target)) {
        platform::messages().box(u"Soubor již existuje."_s, 16, Notice);
        return;
    }
    // QFile::copy does not overwrite an existing file, so a target that appears after the test
    // above ends in this message.
    if (!QFile::copy(standard, target)) {
        platform::messages().box(u"Sestavu se nepodařilo zkopírovat do "_s + target, 16, Notice);
        return;
    }
    platform::messages().box(u"Byla vytvořena sestava "_s + target, 64, Notice);
}

// Renumbers the unmarked rows of each report from 0 and drops the stored rows left over. With rows
// 0, 1 and 2 and row 1 marked, row 0 stays, row 2 is written at position 1, and the stored row at
// position 2 is removed.
bool fmreporty::ulozit()
{
    platform::Cursor *list = urep();
    platform::Cursor *stored = session().cursor(Stored);
    if (!list || !stored)
        return false;
    // Covers both the writing and the removal below; an error returns before the commit.
    platform::Transaction unit = session().begin();
    std::map<QString, std::int64_t> written; // the next position of each listed report
    QStringList reports;
    const auto fail = [](const platform::Error &error) {
        platform::messages().box(error.text, 16, Notice);
        return false;
    };
    for (bool more = list->first(); more; more = list->next()) {
        const platform::Record row = list->row();
        const QString report = row.text(u"report"_s);
        // Comes before the test of the mark, so a report whose rows are all marked is still noted,
        // with 0 as its next position. The removal below then takes all its stored rows.
        if (!reports.contains(report)) {
            reports << report;
            written[report] = 0;
        }
        if (row.text(u"smazat"_s).trimmed() == Marked)
            continue;
        // Takes the position and moves the counter on, so after the walk the counter equals the
        // number of rows kept.
        const std::int64_t position = written[report]++;
        const auto found = stored->locate(u"\"report\" = ? AND \"poradi\" = ?"_s,
                                          {report, QVariant::fromValue<qint64>(position)});
        if (!found)
            return fail(found.error());
        // An existing row is updated in place, which keeps any fields not copied here. Its keys
        // already match the lookup, so they are set only on a new row.
        platform::Record variant = found.value() ? stored->row() : stored->blank();
        if (!found.value()) {
            variant.setText(u"report"_s, report.toUpper());
            variant.setInteger(u"poradi"_s, position);
        }
        copyVariant(variant, row);
        variant.setText(u"ureport"_s, row.text(u"ureport"_s).trimmed());
        if (found.value()) {
            if (auto r = stored->update(variant); !r)
                return fail(r.error());
        } else if (auto r = stored->insert(variant); !r) {
            return fail(r.error());
        }
    }
    // Positions below the counter have just been written, so whatever the filter still shows for
    // the report is surplus.
    for (const QString &report : std::as_const(reports)) {
        if (auto r = stored->setFilter(u"\"report\" = ? AND \"poradi\" >= ?"_s,
                                       {report, QVariant::fromValue<qint64>(written[report])});
            !r)
            return fail(r.error());
        // Starts from the first row again after each removal, until the filter shows nothing more.
        while (stored->first()) {
            if (auto r = stored->removeCurrent(); !r)
                return fail(r.error());
        }
    }
    // The filter would otherwise stay on the cursor and hide the other reports' rows from later
    // use.
    if (auto r = stored->setFilter({}); !r)
        return fail(r.error());
    if (auto r = unit.commit(); !r)
        return fail(r.error());
    // Reached only after the commit, so a failed save leaves the form open with the list still in
    // place.
    releaseForm();
    return true;
}

// Escape is handled here and not passed to the base class. The changes were held in the temporary
// list, so UREPORTY stays as it was.
void fmreporty::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        releaseForm(); // nothing is written
        event->accept();
        return;
    }
    FrmChild::keyPressEvent(event);
}

} // namespace vx
