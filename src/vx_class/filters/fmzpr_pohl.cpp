/*
 * Runs a saved view together with a saved filter and shows the rows in a grid that can be
 * exported. usefiles() fills the view box, and each choice of a view makes vyberTab() refill the
 * filter box for that view's table. provest() loads both saved rows by id, has PohledQuery build
 * the statement, runs it into the result cursor and hands that cursor to the grid. Both boxes
 * carry the saved row's id as their value, with 0 for the placeholder row shown when there is
 * nothing to choose. usefiles() has to succeed first, because the other steps dereference the
 * session's cursors without a check.
 */
#include "fmzpr_pohl.h"

#include "filtry.h"
#include "pohledquery.h"
#include "pohledy.h"

#include <platform/cursor.h>
#include <platform/datasession.h>
#include <platform/messages.h>
#include <vx_class/buttons/cmdbutton.h>
#include <vx_class/controls/vxcombobox.h>
#include <vx_class/core/globals.h>
#include <vx_class/grid/vxgrid.h>

#include <QCollator>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vx {

namespace {

const QString Result = u"XDATA"_s;
const QString Notice = u"Upozornění ..."_s;

// Orders the visible texts by Czech collation instead of by code point; rows with equal texts keep
// their order, so views of the same name stay in the order they were read.
void sortByText(std::vector<std::pair<QString, QVariant>> &rows)
{
    QCollator czech(QLocale(QLocale::Czech));
    std::stable_sort(rows.begin(), rows.end(), [&czech](const auto &a, const auto &b) {
        return czech.compare(a.first, b.first) < 0;
    });
}

} // namespace

fmzpr_pohl::fmzpr_pohl(FormManager &manager, QWidget *parent)
    : FrmChild(manager, parent)
{
    setObjectName(u"fmzpr_pohl"_s);
    setMinimumSize(300, 80);
    // The default prompt. The ok flag separates a cancelled box (nullopt) from an empty text that
    // was confirmed.
    askValue = [this](const QString &prompt) -> std::optional<QString> {
        bool ok = false;
        const QString typed = QInputDialog::getText(
            this, u"Doplnění hodnoty filtru:"_s, prompt, QLineEdit::Normal, {}, &ok);
        return ok ? std::optional<QString>(typed) : std::nullopt;
    };
    auto *layout = new QVBoxLayout(this);
    auto *band = new QHBoxLayout;
    layout->addLayout(band);
    auto *boxes = new QFormLayout;
    band->addLayout(boxes, 1);
    m_views = new VxComboBox(u"cboPohled"_s, this);
    boxes->addRow(u"Pohled"_s, m_views);
    m_filters = new VxComboBox(u"cboFiltr"_s, this);
    boxes->addRow(u"Filtr"_s, m_filters);
    const auto button
        = [this, band](const QString &name, const QString &theme, const QString &tip) {
              auto *b = new CmdButton(name, theme, QStyle::SP_CommandLink, tip, this);
              band->addWidget(b);
              return b;
          };
    connect(button(u"cmdProvest"_s, u"edit-find"_s, u"Provést výběr"_s),
            &QPushButton::clicked,
            this,
            &fmzpr_pohl::provest);
    // Both export buttons share this. The second one stays enabled without a result, so it calls
    // exportTo2() with an empty name just to get the refusal message before any file dialog opens.
    // A cancelled dialog gives an empty name and nothing is written.
    const auto exportAsked = [this](bool second) {
        if (second && !shown()) {
            exportTo2({});
            return;
        }
        const QString file = QFileDialog::getSaveFileName(this, u"Export seznamu"_s);
        if (!file.isEmpty())
            exportTo(file);
    };
    m_export = button(u"cmdExport"_s, u"document-export"_s, u"Export seznamu"_s);
    // Stays disabled until provest() has rows in the grid.
    m_export->setEnabled(false);
    connect(m_export, &QPushButton::clicked, this, [exportAsked] { exportAsked(false); });
    connect(button(u"cmdExport2"_s, u"document-export"_s, u"Export seznamu"_s),
            &QPushButton::clicked,
            this,
            [exportAsked] { exportAsked(true); });
    m_grid = new VxGrid(u"grdData"_s, this);
    m_grid->hide();
    layout->addWidget(m_grid, 1);
    // activated comes only from the user's choice, not from setCurrentIndex(), which is why
    // usefiles() and setView() call vyberTab() themselves.
    connect(m_views, &QComboBox::activated, this, [this] { vyberTab(); });
}

bool fmzpr_pohl::usefiles()
{
    Pohledy::prepareTables(session());
    if (!useTable(u"UZIVATEL"_s, u"UZIVATEL"_s) || !useTable(u"FILTRY"_s, u"FILTRY"_s)
        || !useTable(u"POHLEDY"_s, u"POHLEDY"_s)) {
        uklid();
        return false;
    }
    std::vector<std::pair<QString, QVariant>> rows;
    // The empty table name asks for the views of all tables, so each text gets its table appended
    // to tell equal names apart.
    for (const SavedView &view :
         Pohledy(*session().cursor(u"POHLEDY"_s)).visible({}, manager().userNumber()))
        rows.emplace_back(view.nazev + u" - "_s + view.tabulka, qint64(view.id));
    sortByText(rows);
    // The placeholder keeps the box from being empty; its id 0 is what provest() tests for.
    if (rows.empty())
        rows.emplace_back(u"Není zadán pohled"_s, 0);
    m_views->setRows(rows);
    m_views->setCurrentIndex(0);
    vyberTab();
    return true;
}

QStringList fmzpr_pohl::views() const
{
    QStringList out;
    for (int i = 0; i < m_views->count(); ++i)
        out << m_views->itemText(i);
    return out;
}

QStringList fmzpr_pohl::filters() const
{
    QStringList out;
    for (int i = 0; i < m_filters->count(); ++i)
        out << m_filters->itemText(i);
    return out;
}

bool fmzpr_pohl::setView(const QString &text)
{
    const int at = m_views->findText(text);
    if (at < 0)
        return false;
    m_views->setCurrentIndex(at);
    // The filters belong to the view's table, so they are refilled at once; a filter chosen
    // earlier is lost, and setFilter() has to come after setView().
    vyberTab();
    return true;
}

bool fmzpr_pohl::setFilter(const QString &text)
{
    const int at = m_filters->findText(text);
    if (at < 0)
        return false;
    m_filters->setCurrentIndex(at);
    return true;
}

void fmzpr_pohl::vyberTab()
{
    // For the placeholder or a view that is no longer found, the table name becomes empty and only
    // the filter placeholder is offered.
    const auto view = Pohledy(*session().cursor(u"POHLEDY"_s)).find(m_views->value().toLongLong());
    m_tabulka = view ? view->tabulka : QString();
    std::vector<std::pair<QString, QVariant>> rows;
    if (view) {
        for (const SavedFilter &filter :
             Filtry(*session().cursor(u"FILTRY"_s)).visible(m_tabulka, manager().userNumber()))
            rows.emplace_back(filter.nazev, qint64(filter.id));
        sortByText(rows);
    }
    if (rows.empty())
        rows.emplace_back(u"Není zadán filtr"_s, 0);
    m_filters->setRows(rows);
    m_filters->setCurrentIndex(0);
}

platform::Cursor *fmzpr_pohl::result() const
{
    return session().cursor(Result);
}

bool fmzpr_pohl::shown() const
{
    // isHidden() tells whether the grid itself was hidden, so a result counts as shown even while
    // the whole form is not on screen.
    return m_grid->source() != nullptr && !m_grid->isHidden();
}

// Every early return before the grid is detached leaves the previous result on display; after that
// point a failure or an empty result leaves the grid hidden and the first export button disabled.
void fmzpr_pohl::provest()
{
    const qint64 viewId = m_views->value().toLongLong();
    const qint64 filterId = m_filters->value().toLongLong();
    if (viewId == 0) {
        platform::messages().box(u"Zadejte pohled do tabulky !"_s, platform::Box::Stop, Notice);
        return;
    }
    // No filter means every row of the table, so the user must agree first; any answer but Yes
    // stops the run.
    if (filterId == 0
        && platform::messages().box(
               u"Není zadán filtr do tabulky ! Přejete si zobrazit všechny položky ?"_s,
               platform::Box::Question | platform::Box::YesNo,
               u"Dotaz ... "_s)
               != platform::Answer::Yes)
        return;
    // Both rows are read again by id, so the run uses what is stored now and not what was stored
    // when the boxes were filled.
    const auto view = Pohledy(*session().cursor(u"POHLEDY"_s)).find(viewId);
    const auto filter = Filtry(*session().cursor(u"FILTRY"_s)).find(filterId);
    const QString table = view ? view->tabulka : m_tabulka;
    const auto query = PohledQuery::build(
        table,
        view ? Pohledy::paths(view->vyber) : QStringList(),
        view ? Pohledy::paths(view->tridit) : QStringList(),
        filter ? Filtry::conditions(filter->filtr) : std::vector<FiltrPodminka>{},
        [this](const QString &prompt) {
            // A cancelled prompt does not stop the run: it counts as an empty value, as does an
            // unset askValue.
            return askValue ? askValue(prompt).value_or(QString()) : QString();
        });
    if (!query) {
        platform::messages().box(query.error().text, platform::Box::Stop, Notice);
        return;
    }
    // The grid is detached before the result cursor is created anew, since it would otherwise
    // still point at the old one.
    m_grid->setSource(nullptr, {});
    m_grid->hide();
    m_export->setEnabled(false);
    const QString previous = session().currentAlias();
    auto rows = session().createTempFromQuery(Result, query->sql, query->values, query->fields);
    // The alias that was selected before the query is selected again, whether or not the query
    // succeeded.
    session().select(previous);
    if (!rows) {
        platform::messages().box(rows.error().text, platform::Box::Stop, Notice);
        return;
    }
    // The empty cursor stays open here, so result() can be non-null while shown() is false.
    if (rows.value()->count() == 0) {
        platform::messages().box(
            u"Zadaným podmínkám nevyhovují žádná data."_s, platform::Box::Information, Notice);
        m_grid->setFocus();
        return;
    }
    std::vector<GridColumn> columns;
    // One column for each field of the query, in the order of the SELECT list.
    for (const platform::FieldDef &field : query->fields) {
        GridColumn c;
        c.header = VxGrid::captionFor(query->table, field.name);
        c.field = field.name;
        columns.push_back(c);
    }
    // The source is set before the widths are fitted, because they are measured from the contents.
    m_grid->setSource(rows.value(), columns);
    m_grid->show();
    m_grid->resizeColumnsToContents();
    m_export->setEnabled(true);
    m_grid->setFocus();
}

bool fmzpr_pohl::exportTo(const QString &fileName)
{
    // The title handed to the export is the view box's text at this moment, not the one from the
    // time of the run.
    const bool written = m_grid->exportTo(fileName, m_views->currentText());
    m_grid->setFocus();
    return written;
}

bool fmzpr_pohl::exportTo2(const QString &fileName)
{
    if (!shown()) {
        platform::messages().box(u"Nejprve proveďte výběr."_s, platform::Box::Stop, Notice);
        return false;
    }
    return exportTo(fileName);
}

void fmzpr_pohl::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        releaseForm();
        return;
    }
    FrmChild::keyPressEvent(event);
}

} // namespace vx
