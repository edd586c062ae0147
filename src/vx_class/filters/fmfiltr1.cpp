/*
 * Edits the conditions of one saved filter as rows of a grid, next to the list of fields they can
 * be built from. The vector m_rows is the model: init fills it from the stored text, and show
 * draws the whole grid from it. An edit inside a cell goes through apply into m_rows without a
 * redraw, while adding, removing or moving a row changes m_rows first and then calls show. ulozit
 * checks the rows and hands them to Filtry::save; until then nothing reaches the stored filter.
 */
#include "fmfiltr1.h"

#include <platform/cursor.h>
#include <platform/messages.h>
#include <vx_class/buttons/cmdbutton.h>
#include <vx_class/controls/tbox.h>
#include <vx_class/controls/vxcombobox.h>

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vx {

fmfiltr1::fmfiltr1(FormManager &manager, QWidget *parent)
    : FmUlozeny1(manager, u"FILTRY"_s, parent)
{
    setObjectName(u"fmfiltr1"_s);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(u"Položky k výběru:"_s, this));
    layout->addWidget(m_candidates);
    layout->addWidget(new QLabel(u"Vybrané položky:"_s, this));
    m_grid = new QTableWidget(0, 10, this);
    m_grid->setObjectName(u"grdPodminky"_s);
    m_grid->setHorizontalHeaderLabels({u"Podm."_s,
                                       u"("_s,
                                       u"Název položky"_s,
                                       u"Typ"_s,
                                       u"Relace"_s,
                                       u"Hodnota1"_s,
                                       u"Hodnota2"_s,
                                       u")"_s,
                                       QString(),
                                       QString()});
    // The header items exist at this point because setHorizontalHeaderLabels has created them;
    // before that call horizontalHeaderItem would return null.
    m_grid->horizontalHeaderItem(Nahoru)->setIcon(QIcon::fromTheme(u"go-up"_s));
    m_grid->horizontalHeaderItem(Dolu)->setIcon(QIcon::fromTheme(u"go-down"_s));
    layout->addWidget(m_grid, 1);
    auto *foot = new QHBoxLayout;
    layout->addLayout(foot);
    foot->addWidget(new QLabel(u"Popis:"_s, this));
    foot->addWidget(m_nazev, 1);
    foot->addWidget(m_typ);
    const auto button
        = [this, foot](const QString &name, const QString &theme, const QString &tip) {
              auto *b = new CmdButton(name, theme, QStyle::SP_CommandLink, tip, this);
              foot->addWidget(b);
              return b;
          };
    connect(button(u"cmdPridat"_s, u"list-add"_s, u"Přidat položku."_s),
            &QPushButton::clicked,
            this,
            &fmfiltr1::pridej);
    connect(button(u"cmdOdstranit"_s, u"edit-delete"_s, u"Odstranit položku."_s),
            &QPushButton::clicked,
            this,
            &fmfiltr1::odstran);
    connect(button(u"cmdUlozit"_s, u"document-save"_s, u"Uložit výběr."_s),
            &QPushButton::clicked,
            this,
            [this] { ulozit(); });
    connect(m_candidates, &QListWidget::itemDoubleClicked, this, &fmfiltr1::pridej);
    // The clicked row is made current first, because posun works on the grid's current row and
    // takes just a direction.
    connect(m_grid, &QTableWidget::cellClicked, this, [this](int row, int column) {
        setCurrentRow(row);
        if (column == Nahoru)
            posun(-1);
        else if (column == Dolu)
            posun(1);
    });
    // itemChanged also fires when show fills the cells, so m_showing keeps the redraw from being
    // written back as if the user had typed it.
    connect(m_grid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        if (!m_showing && (item->column() == Hodnota1 || item->column() == Hodnota2))
            apply(item->row(), Column(item->column()), item->text());
    });
}

// Returns false before anything is loaded when the filter is not found, may not be opened by this
// user, or its table cannot be opened.
bool fmfiltr1::init(const FormArgs &args)
{
    const auto filter = Filtry(*stored()).find(args.id);
    if (!filter || !mayOpen(*filter) || !openTable(filter->tabulka))
        return false;
    m_id = filter->id;
    showHead(*filter);
    // A path without a known type is read with the code range of a character field, but its row
    // keeps a blank type letter, so the condition stays visible and can be removed by the user.
    const auto type = [this](const QString &path) { return typeOf(path).value_or('C'); };
    for (const FiltrPodminka &c : Filtry::conditions(filter->filtr, type)) {
        const auto known = typeOf(c.pole);
        m_rows.push_back({c, c.pole, known ? QString(QChar::fromLatin1(*known)) : QString()});
    }
    normaliseFirst();
    show(0);
    return true;
}

// The position of a text in the result, counted from 1, is the relation code, and apply uses the
// size of the list as the upper limit. Type L offers 2 relations and other types 7; a letter
// outside the listed ones borrows the texts of C. The row must exist, as at() throws otherwise.
QStringList fmfiltr1::relationTexts(int row) const
{
    const QString typ = m_rows.at(size_t(row)).typ;
    const char type = typ.isEmpty() ? 'C' : typ.at(0).toLatin1();
    QStringList out;
    for (int code = 1; code <= (type == 'L' ? 2 : 7); ++code)
        out << Filtry::relationText(
            type == 'L' || QByteArrayView("NIYFBDT").contains(type) ? type : 'C', code);
    return out;
}

void fmfiltr1::normaliseFirst()
{
    if (!m_rows.empty())
        m_rows.front().podminka.spojka.clear();
}

// Setting the row count to 0 first drops the old items and combo boxes. The new combo boxes
// capture their row number r, so any change in the number or order of rows has to be followed by a
// call of this method, or a box would write into the wrong row.
void fmfiltr1::show(int current)
{
    m_showing = true;
    m_grid->setRowCount(0);
    m_grid->setRowCount(int(m_rows.size()));
    for (int r = 0; r < int(m_rows.size()); ++r) {
        const Row &row = m_rows[size_t(r)];
        const auto text = [this, r](int column, const QString &value, bool editable) {
            auto *item = new QTableWidgetItem(value);
            if (!editable)
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            m_grid->setItem(r, column, item);
        };
        const auto choice = [this, r](Column column, const QStringList &items, int at) {
            auto *box = new QComboBox(m_grid);
            box->addItems(items);
            box->setCurrentIndex(at);
            // activated reports the user's choice and not setCurrentIndex, so filling a box does
            // not call apply. A relation is passed on as its code, for example index 2 as "3"; the
            // other boxes pass their text, where the blank entry clears a parenthesis.
            connect(box, &QComboBox::activated, this, [this, r, column, box](int index) {
                apply(r,
                      column,
                      column == Relace ? QString::number(index + 1) : box->itemText(index));
            });
            m_grid->setCellWidget(r, column, box);
        };
        const FiltrPodminka &c = row.podminka;
        if (r == 0)
            text(Spojka, {}, false);
        else
            choice(Spojka, {u"AND"_s, u"OR"_s}, c.spojka == u"OR"_s ? 1 : 0);
        choice(Zavorka1, {QString(), u"("_s}, c.zavorka1 == u"("_s ? 1 : 0);
        text(Nazev, row.nazev, false);
        text(Typ, row.typ, false);
        choice(Relace, relationTexts(r), c.relace - 1);
        text(Hodnota1, c.hodnota1, true);
        text(Hodnota2, c.hodnota2, true);
        choice(Zavorka2, {QString(), u")"_s}, c.zavorka2 == u")"_s ? 1 : 0);
        text(Nahoru, u"«"_s, false);
        text(Dolu, u"»"_s, false);
    }
    // With no rows the upper bound of clamp would be -1, below the lower one, which is undefined
    // behaviour; hence the test.
    if (!m_rows.empty())
        m_grid->setCurrentCell(std::clamp(current, 0, int(m_rows.size()) - 1), Nazev);
    m_showing = false;
}

void fmfiltr1::setCurrentRow(int row)
{
    if (row >= 0 && row < int(m_rows.size()))
        m_grid->setCurrentCell(row, m_grid->currentColumn() < 0 ? Nazev : m_grid->currentColumn());
}

// The list row is used as an index into candidates(), so both must keep the same order. The new
// condition starts with relation 1 and blank values.
void fmfiltr1::pridej()
{
    const int at = m_candidates->currentRow();
    if (at < 0)
        return;
    const QString path = candidates().at(at);
    Row row{{}, path, QString(QChar::fromLatin1(typeOf(path).value_or('C')))};
    row.podminka.pole = path;
    row.podminka.spojka = m_rows.empty() ? QString() : u"AND"_s;
    m_rows.push_back(row);
    show(int(m_rows.size()) - 1);
}

void fmfiltr1::odstran()
{
    const int at = m_grid->currentRow();
    if (at < 0 || at >= int(m_rows.size()))
        return;
    m_rows.erase(m_rows.begin() + at);
    // Removing the first row moves the second one up together with its AND or OR, which has to be
    // cleared there.
    normaliseFirst();
    // The index now belongs to the following row; after the last of three rows (index 2) is
    // removed, show clamps it to 1.
    show(at);
    m_grid->setFocus();
}

void fmfiltr1::posun(int delta)
{
    const int at = m_grid->currentRow();
    const int to = at + delta;
    if (at < 0 || to < 0 || to >= int(m_rows.size()))
        return;
    // The connectives stay in their places, so that the first row alone has none.
    std::swap(m_rows[size_t(at)], m_rows[size_t(to)]);
    // Example: row 0 has no connective and row 1 has OR. Moving row 1 up first brings OR to row 0,
    // and this second swap returns it to row 1.
    std::swap(m_rows[size_t(at)].podminka.spojka, m_rows[size_t(to)].podminka.spojka);
    show(to);
}

void fmfiltr1::setCell(int row, Column column, const QString &value)
{
    if (apply(row, column, value))
        show(row);
}

// True means that the column can be edited, not that the value was accepted: an unsuitable value
// leaves the condition as it was, and setCell then redraws the old one.
bool fmfiltr1::apply(int row, Column column, const QString &value)
{
    if (row < 0 || row >= int(m_rows.size()))
        return false;
    FiltrPodminka &c = m_rows[size_t(row)].podminka;
    switch (column) {
    case Spojka:
        if (row > 0 && (value == u"AND"_s || value == u"OR"_s))
            c.spojka = value;
        break;
    case Zavorka1:
        c.zavorka1 = value == u"("_s ? value : QString();
        break;
    case Zavorka2:
        c.zavorka2 = value == u")"_s ? value : QString();
        break;
    case Relace:
        // Text that is no number converts to 0 and is refused by the lower limit. On a row of type
        // L the code 3 is refused too, since two relations are offered there.
        if (const int code = value.toInt(); code >= 1 && code <= relationTexts(row).size())
            c.relace = code;
        break;
    case Hodnota1:
        // A stored line reserves 30 characters for each value, so longer text is cut here.
        c.hodnota1 = value.left(30);
        break;
    case Hodnota2:
        c.hodnota2 = value.left(30);
        break;
    default:
        return false;
    }
    return true;
}

bool fmfiltr1::ulozit()
{
    std::vector<FiltrPodminka> conditions;
    for (const Row &row : m_rows)
        conditions.push_back(row.podminka);
    if (const auto fault = Filtry::checkParentheses(conditions)) {
        warn(fault->text);
        m_grid->setFocus();
        // The fault's wording decides the column: a text containing "levá" leads to the opening
        // parenthesis, another one to the closing parenthesis. The row is kept from going below 0.
        m_grid->setCurrentCell(std::max(fault->row, 0),
                               fault->text.contains(u"levá"_s) ? Zavorka1 : Zavorka2);
        return false;
    }
    // A condition on a field its table does not have could never be run: refused, not stored.
    for (const Row &row : m_rows)
        if (!typeOf(row.podminka.pole)) {
            warn(u"Položka %1 v tabulce není, podmínku opravte nebo odstraňte."_s.arg(
                row.podminka.pole));
            return false;
        }
    const auto saved = Filtry(*stored()).save(
        m_id, manager().userNumber(), admin(), m_nazev->text(), kind(), conditions);
    // On a refusal the screen stays open with the user's rows intact, so they can be corrected and
    // saved again.
    if (!saved) {
        warn(saved.error().text);
        return false;
    }
    releaseForm();
    return true;
}

} // namespace vx
