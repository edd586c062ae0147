/*
 * Dialog in which the user builds a condition row by row, keeps conditions in a table of saved
 * filters and runs one of them. m_rows is the working copy and m_current the row shown in the
 * controls; the edit handlers change m_rows, mark it edited and call showRows(), which refills the
 * controls through loadRow(). m_loading silences the handlers during that refill. m_cisFiltru
 * holds the row number of the saved filter being edited, 0 for one not saved yet. finish() only
 * stores the result, and apply(), called afterwards, puts it on the cursor.
 */
#include "filtr.h"

#include <platform/cursor.h>
#include <platform/datasession.h>
#include <platform/date.h>
#include <platform/messages.h>
#include <platform/record.h>
#include <platform/tabledef.h>
#include <vx_class/controls/tbox.h>
#include <vx_class/core/vxproc.h>

#include <QCloseEvent>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vx {

namespace {

// The alias under which the saved filters are open in the cursor's session; the table has the same
// name.
const QString Alias = u"filtr"_s;
const QString BuiltIn = u"bez filtru"_s;
const QString NewName = u"NOVÝ FILTR"_s;
// Width of the field ozn in table(). Tags are cut to it both when stored and when compared, so two
// tags with the same first ten characters share their filters. The built-in marker is exactly ten
// characters long and just fits.
constexpr int TagWidth = 10;

QString rowText(const FiltrRow &row)
{
    return QStringList{row.spojeni, row.popis, row.podminka, row.hodnota1, row.hodnota2}.join(
        u"  "_s);
}

// The name dialog of "Uložit jako".
bool askName(QWidget *parent, QString &name)
{
    VxForm dialog(u"naz_filtru"_s, parent, u"Název filtru"_s);
    auto *layout = new QVBoxLayout(&dialog);
    auto *box = new TBox(u"txtNazev"_s, &dialog);
    box->setMaxLength(100);
    box->setText(name);
    layout->addWidget(new QLabel(u"Název filtru"_s, &dialog));
    layout->addWidget(box);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(u"Uložit"_s);
    buttons->button(QDialogButtonBox::Cancel)->setText(u"Zpět"_s);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    // Cancel and a blank name count the same: the caller's name stays as it was and nothing is to
    // be saved.
    if (dialog.exec() != QDialog::Accepted || box->text().trimmed().isEmpty())
        return false;
    name = box->text().trimmed();
    return true;
}

} // namespace

const platform::TableDef &filtr::table()
{
    // Static because open() hands its address to the schema registry, so the definition has to
    // outlive the call.
    static const platform::TableDef def{u"filtr"_s,
                                        {{u"ozn"_s, 'C', 10, 0},
                                         {u"naz"_s, 'C', 100, 0},
                                         {u"polozka"_s, 'M', 4, 0},
                                         {u"hodnota"_s, 'M', 4, 0}},
                                        {},
                                        false,
                                        true,
                                        u"Oblíbené filtry"_s};
    return def;
}

std::unique_ptr<filtr> filtr::open(platform::Cursor &cursor,
                                   const std::optional<FiltrWhere> &base,
                                   const QString &tag,
                                   const QString &caption,
                                   std::vector<FiltrSloupec> columns,
                                   QWidget *parent)
{
    platform::SchemaRegistry::add(&table());
    platform::DataSession &session = cursor.session();
    // Remembered because opening the filter table may change the session's current alias, which
    // the caller still expects afterwards.
    const QString noted = session.currentAlias();
    if (!session.isOpen(Alias)) {
        auto opened = session.use(Alias, Alias, platform::OpenMode::Shared);
        // Only a missing table leads to the offer to create one. Any other error, and a failed
        // second attempt to open, falls through to the message below.
        if (!opened && opened.error().code == platform::ErrorCode::NotFound) {
            if (platform::messages().box(
                    u"Databáze filtr neexistuje, chcete vytvořit novou ?"_s, 36, u"Dotaz"_s)
                != platform::Answer::Yes)
                return nullptr;
            if (!session.createTable(table()))
                return nullptr;
            opened = session.use(Alias, Alias, platform::OpenMode::Shared);
            if (opened) {
                platform::Record builtIn = opened.value()->blank();
                builtIn.setText(u"ozn"_s, BuiltIn);
                builtIn.setText(u"naz"_s, u"Bez filtru"_s);
                // This text is not what runs: spustitFiltr() recognises the row by ozn and uses an
                // empty condition.
                builtIn.setText(u"hodnota"_s, u".t."_s);
                if (!opened.value()->insert(builtIn))
                    return nullptr;
            }
        }
        if (!opened) {
            platform::messages().box(opened.error().text, 16, u"Upozornění"_s);
            return nullptr;
        }
    }
    if (session.isOpen(noted))
        session.select(noted);
    std::unique_ptr<filtr> form(new filtr(cursor, parent));
    form->setWindowTitle(caption + u"Verze 1.08"_s);
    form->m_base = base;
    form->m_tag = tag.trimmed();
    form->m_columns = std::move(columns);
    // The combo box gets its entries in the order of m_columns, so an index in one is an index in
    // the other. loadRow() and columnChosen() depend on this.
    for (const FiltrSloupec &column : form->m_columns)
        form->m_column->addItem(column.popis);
    form->fillSaved();
    // Gives a new condition its first row. Inserting marks the condition as edited, so the flag is
    // cleared afterwards; otherwise the user would be asked to save a filter never touched.
    form->vlozitZa(false);
    form->m_editovano = false;
    return form;
}

filtr::filtr(platform::Cursor &cursor, QWidget *parent)
    : VxForm(u"filtr"_s, parent)
    , m_cursor(cursor)
{
    // The name question is held as a replaceable function; ulozitJako() calls it with a proposed
    // name and takes the changed one back.
    naz_filtru = [this](QString &name) { return askName(this, name); };
    auto *layout = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    layout->addLayout(left);
    left->addWidget(new QLabel(u"Seznam oblíbených filtrů"_s, this));
    m_saved = new QListWidget(this);
    m_saved->setObjectName(u"lstFiltry"_s);
    left->addWidget(m_saved);

    auto *right = new QVBoxLayout;
    layout->addLayout(right, 2);
    m_rowList = new QTableWidget(0, 5, this);
    m_rowList->setObjectName(u"lstRadky"_s);
    m_rowList->setHorizontalHeaderLabels(
        {u"Spojení"_s, u"Sloupec"_s, u"Podmínka"_s, u"Hodnota 1"_s, u"Hodnota 2"_s});
    m_rowList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_rowList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_rowList->setSelectionMode(QAbstractItemView::SingleSelection);
    right->addWidget(m_rowList);

    auto *form = new QFormLayout;
    right->addLayout(form);
    m_join = new QComboBox(this);
    m_join->setObjectName(u"cboSpojeni"_s);
    m_join->addItems({FiltrCondition::And, FiltrCondition::Or});
    form->addRow(u"Spojení"_s, m_join);
    m_column = new QComboBox(this);
    m_column->setObjectName(u"cboSloupec"_s);
    form->addRow(u"Sloupec mřížky"_s, m_column);
    m_operator = new QComboBox(this);
    m_operator->setObjectName(u"cboPodminka"_s);
    form->addRow(u"Podmínka"_s, m_operator);
    m_value1 = new TBox(u"txtHodnota1"_s, this);
    form->addRow(u"Hodnota 1"_s, m_value1);
    m_value2 = new TBox(u"txtHodnota2"_s, this);
    form->addRow(u"Hodnota 2"_s, m_value2);
    m_name = new TBox(u"txtNazev"_s, this);
    m_name->setMaxLength(100);
    form->addRow(u"Název filtru"_s, m_name);

    auto *buttons = new QGridLayout;
    right->addLayout(buttons);
    const auto button = [&](const QString &name, const QString &text, int row, int column) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(name);
        // Without this, Enter in a value box would press one of the dialog's buttons instead of
        // only finishing the entry.
        b->setAutoDefault(false);
        buttons->addWidget(b, row, column);
        return b;
    };
    connect(button(u"cmdVlozitZa"_s, u"Vložit za"_s, 0, 0), &QPushButton::clicked, this, [this] {
        vlozitZa();
    });
    connect(button(u"cmdSmazatRadek"_s, u"Smazat řádek"_s, 0, 1),
            &QPushButton::clicked,
            this,
            &filtr::smazatRadek);
    connect(button(u"cmdSmazatVse"_s, u"Smazat vše"_s, 0, 2),
            &QPushButton::clicked,
            this,
            &filtr::smazatVse);
    connect(button(u"cmdUpravit"_s, u"Upravit filtr"_s, 1, 0),
            &QPushButton::clicked,
            this,
            &filtr::upravitFiltr);
    m_save = button(u"cmdUlozit"_s, u"Uložit filtr"_s, 1, 1);
    connect(m_save, &QPushButton::clicked, this, [this] { ulozitFiltr(); });
    connect(button(u"cmdUlozitJako"_s, u"Uložit jako"_s, 1, 2),
            &QPushButton::clicked,
            this,
            [this] { ulozitJako(); });
    connect(button(u"cmdSmazatFiltr"_s, u"Smazat filtr"_s, 1, 3),
            &QPushButton::clicked,
            this,
            &filtr::smazatFiltr);
    connect(button(u"cmdSpustitFiltr"_s, u"Spustit filtr"_s, 2, 0),
            &QPushButton::clicked,
            this,
            &filtr::spustitFiltr);
    connect(
        button(u"cmdSpustit"_s, u"Spustit"_s, 2, 1), &QPushButton::clicked, this, &filtr::spustit);

    // Saving and renaming need a stored filter, so both stay off until upravitFiltr() or
    // ulozitJako() provides one. The join is off because the first row has none.
    m_save->setEnabled(false);
    m_name->setEnabled(false);
    m_join->setEnabled(false);
    m_name->setText(NewName);
    m_naz = NewName;

    connect(m_saved, &QListWidget::itemDoubleClicked, this, [this] { upravitFiltr(); });
    // Rebuilding the list in showRows() also moves the current cell; the flag keeps those changes
    // from loading rows that are only half filled.
    connect(m_rowList, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (!m_loading && row >= 0)
            loadRow(row);
    });
    // The activated signals come from the user's choice only, so loadRow() can set the combo boxes
    // without calling these handlers. The same holds for textEdited on the name: setText() does
    // not mark the filter as edited.
    connect(m_column, &QComboBox::activated, this, &filtr::columnChosen);
    connect(m_operator, &QComboBox::textActivated, this, &filtr::operatorChosen);
    connect(m_join, &QComboBox::textActivated, this, &filtr::joinChosen);
    connect(m_value1, &QLineEdit::editingFinished, this, [this] { valueLeft(1); });
    connect(m_value2, &QLineEdit::editingFinished, this, [this] { valueLeft(2); });
    connect(m_name, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_naz = text;
        markEdited();
    });
}

filtr::~filtr() = default;

int filtr::ask(const QString &text, int type)
{
    return platform::messages().box(text, type, u"Dotaz"_s);
}

void filtr::tell(const QString &text, int type, const QString &title)
{
    platform::messages().box(text, type, title);
}

platform::Cursor *filtr::savedCursor() const
{
    // Looked up by alias at each call instead of being kept, and callers test the result for null.
    return m_cursor.session().cursor(Alias);
}

std::int64_t filtr::savedRowid() const
{
    // 0 stands for no selection; chosenRow() accepts only numbers above it.
    const QListWidgetItem *item = m_saved->currentItem();
    return item ? item->data(Qt::UserRole).toLongLong() : 0;
}

// The row a caller cannot edit, delete or give a condition: "Bez filtru".
static bool isBuiltIn(const platform::Cursor &saved)
{
    // Reads the row the cursor stands on, so the caller must have moved it there first. The marker
    // in ozn decides, not the name shown in the list.
    return saved.row().text(u"ozn"_s).trimmed() == BuiltIn;
}

platform::Cursor *filtr::chosenRow() const
{
    platform::Cursor *saved = savedCursor();
    const std::int64_t rowid = savedRowid();
    // Besides finding the row, this moves the shared cursor to it. Anything that calls fillSaved()
    // moves it away again.
    return saved && rowid > 0 && saved->goTo(rowid) ? saved : nullptr;
}

bool filtr::saveEditedFirst(const QString &question)
{
    // True means the caller may go on: nothing was edited, or the user did not want to save. False
    // means that a wanted save failed or was cancelled. Saving rebuilds the list and moves the
    // cursor, so callers note the row number before and call goTo() again after.
    if (!m_editovano || ask(question) != platform::Answer::Yes)
        return true;
    return m_cisFiltru == 0 ? ulozitJako() : ulozitFiltr();
}

std::optional<FiltrWhere> filtr::conditionOf(const std::vector<FiltrRow> &rows)
{
    QStringList unknown;
    const auto where = FiltrCondition::where(rows, m_cursor, &unknown);
    // Each unknown operator is reported, but that alone does not stop the run; only an error from
    // where() gives an empty result.
    for (const QString &op : unknown)
        tell(u"Neznámá podmínka - "_s + op, 64, u"Oznámení"_s);
    if (!where) {
        tell(where.error().text, 48, u"Varování"_s);
        return std::nullopt;
    }
    return where.value();
}

void filtr::fillSaved(std::int64_t select)
{
    m_saved->clear();
    platform::Cursor *saved = savedCursor();
    if (!saved)
        return;
    // Walks the whole table without an index order and picks out the rows of this tag together
    // with the built-in one.
    if (!saved->setOrder({}))
        return;
    for (bool more = saved->first(); more; more = saved->next()) {
        const QString tag = saved->row().text(u"ozn"_s).trimmed();
        if (tag != m_tag.left(TagWidth) && tag != BuiltIn)
            continue;
        auto *item = new QListWidgetItem(saved->row().text(u"naz"_s).trimmed(), m_saved);
        item->setData(Qt::UserRole, QVariant::fromValue<qint64>(saved->recno()));
        item->setData(Qt::UserRole + 1, tag == BuiltIn);
        // Blue for the built-in filter, red for the one being edited. m_cisFiltru therefore has to
        // be set before the list is refilled.
        item->setForeground(tag == BuiltIn                  ? QColor(Qt::blue)
                            : saved->recno() == m_cisFiltru ? QColor(Qt::red)
                                                            : QColor(Qt::black));
        // The item joined the list when it was constructed, so a count of 1 means the first match;
        // with no row asked for, that one is selected.
        if (saved->recno() == select || (select == 0 && m_saved->count() == 1))
            m_saved->setCurrentItem(item);
    }
}

const FiltrSloupec *filtr::columnOf(const QString &pole) const
{
    // The pointer returned leads into m_columns, and loadRow() subtracts the start of the vector
    // from it to get the combo box index.
    for (const FiltrSloupec &column : m_columns)
        if (column.pole.trimmed() == pole.trimmed())
            return &column;
    return nullptr;
}

char filtr::typeOf(const QString &pole) const
{
    // Takes the part after the last point, so "sklad.cena" is looked up as "cena"; with no point
    // the whole name is used. A field the cursor lacks gives '?'.
    const qsizetype point = pole.lastIndexOf(u'.');
    const int index = m_cursor.fieldIndex(pole.mid(point + 1).trimmed());
    return index < 0 ? '?' : m_cursor.fields()->at(size_t(index)).type;
}

void filtr::showRows(int select)
{
    m_loading = true;
    m_rowList->setRowCount(int(m_rows.size()));
    for (int r = 0; r < int(m_rows.size()); ++r) {
        const FiltrRow &row = m_rows[size_t(r)];
        const QString cells[] = {row.spojeni, row.popis, row.podminka, row.hodnota1, row.hodnota2};
        for (int c = 0; c < 5; ++c)
            m_rowList->setItem(r, c, new QTableWidgetItem(cells[c]));
    }
    m_loading = false;
    if (select >= 0 && select < int(m_rows.size())) {
        // Qt sends no signal when this cell is already current, so the row is also loaded
        // directly; the controls would otherwise keep the old values.
        m_rowList->setCurrentCell(select, 0);
        loadRow(select);
    }
}

void filtr::resetValues(FiltrRow &row, char type)
{
    // Puts the row back to the starting values of its type: "0" for numbers, today for dates,
    // empty for the rest. Logical fields take no value, so their box is off. The boxes' texts
    // follow only when showRows() loads the row.
    m_value2->setEnabled(false);
    m_value1->setEnabled(type != 'L');
    row.hodnota2.clear();
    if (type == 'N' || type == 'I')
        row.hodnota1 = u"0"_s;
    else if (type == 'D')
        row.hodnota1 = platform::Date(QDate::currentDate()).toText();
    else
        row.hodnota1.clear();
    if (FiltrCondition::operatorsFor(type).isEmpty())
        tell(u"Neznámý typ položky - "_s + row.pole, 64, u"Oznámení"_s);
}

void filtr::loadRow(int index)
{
    if (index < 0 || index >= int(m_rows.size()))
        return;
    // Stays set until done() runs, and each way out below calls it. While it is set, a value box
    // losing focus to a message does not write its text into the row.
    m_loading = true;
    // Set before the checks, so a row whose column is gone still becomes current and can be
    // deleted or given another column.
    m_current = index;
    const FiltrRow &row = m_rows[size_t(index)];
    const FiltrSloupec *column = columnOf(row.pole);
    const auto done = [this] { m_loading = false; };
    if (!column) {
        tell(u"Položka "_s + row.pole + u" není mezi sloupci."_s, 48, u"Varování"_s);
        return done();
    }
    m_column->setCurrentIndex(int(column - m_columns.data()));
    const char type = typeOf(row.pole);
    const QStringList operators = FiltrCondition::operatorsFor(type);
    if (operators.isEmpty()) {
        tell(u"Neznámý typ položky - "_s + row.popis, 64, u"Oznámení"_s);
        return done();
    }
    // The operators depend on the field's type, so the list is refilled for each row. If the row's
    // own operator is not among them, the user is told and the row itself stays unchanged.
    m_operator->clear();
    m_operator->addItems(operators);
    m_value1->setEnabled(type != 'L');
    m_value1->setText(row.hodnota1);
    m_value2->setText(row.hodnota2);
    m_value2->setEnabled(row.podminka == FiltrCondition::Between);
    if (operators.contains(row.podminka))
        m_operator->setCurrentText(row.podminka);
    else
        tell(u"Nenašel "_s + row.podminka + u" v poli - podmínka"_s, 48, u"Varování"_s);
    // The first row has nothing before it to be joined to.
    m_join->setEnabled(index > 0);
    if (index > 0) {
        if (m_join->findText(row.spojeni) >= 0)
            m_join->setCurrentText(row.spojeni);
        else
            tell(u"Nenašel "_s + row.spojeni + u" v poli - spojení"_s, 48, u"Varování"_s);
    }
    done();
}

void filtr::markEdited()
{
    m_editovano = true;
}

void filtr::vlozitZa(bool confirm)
{
    if (m_columns.empty())
        return;
    if (confirm && m_current >= 0
        && ask(u"Vložit nový řádek za:\r"_s + rowText(m_rows[size_t(m_current)]))
               != platform::Answer::Yes)
        return;
    FiltrRow row;
    const FiltrSloupec &first = m_columns.front();
    row.pole = first.pole;
    row.popis = first.popis;
    const char type = typeOf(first.pole);
    // value(0) yields an empty text when the type has no operators, where indexing would go out of
    // range.
    row.podminka = FiltrCondition::operatorsFor(type).value(0);
    // With row 0 current the new row goes to index 1; in an empty list it becomes row 0 and gets
    // no join, while later ones start with And.
    const int at = m_rows.empty() ? 0 : m_current + 1;
    row.spojeni = at == 0 ? QString() : FiltrCondition::And;
    resetValues(row, type);
    m_rows.insert(m_rows.begin() + at, row);
    markEdited();
    showRows(at);
}

void filtr::smazatRadek()
{
    // The first row stays because it is the one without a join, and because a condition keeps at
    // least one row. Deleting row 2 makes row 1 current.
    if (m_current <= 0) {
        tell(u"Nelze smazat první řádek"_s, 64, u"Informace"_s);
        return;
    }
    if (ask(u"Smazat řádek :\r"_s + rowText(m_rows[size_t(m_current)])) != platform::Answer::Yes)
        return;
    m_rows.erase(m_rows.begin() + m_current);
    markEdited();
    showRows(m_current - 1);
}

void filtr::smazatVse()
{
    if (ask(u"Smazat všechny řádky"_s) != platform::Answer::Yes)
        return;
    m_rows.clear();
    // The old index no longer points at a row. Clearing it before vlozitZa() puts in a fresh first
    // row; m_cisFiltru stays, so a later save still goes to the same stored filter.
    m_current = -1;
    vlozitZa(false);
}

void filtr::columnChosen(int index)
{
    if (m_current < 0 || index < 0 || index >= int(m_columns.size()))
        return;
    FiltrRow &row = m_rows[size_t(m_current)];
    const FiltrSloupec &column = m_columns[size_t(index)];
    // Both types are read before the row takes the new column, as the old one is lost afterwards.
    // A number column swapped for another number column keeps operator and values; swapped for a
    // date it gets the first date operator and today's date.
    const char before = typeOf(row.pole);
    const char after = typeOf(column.pole);
    row.pole = column.pole;
    row.popis = column.popis;
    if (before == after) {
        platform::messages().wait(u"Bez změny typu"_s);
    } else {
        platform::messages().wait(u"změna typu"_s);
        row.podminka = FiltrCondition::operatorsFor(after).value(0);
        resetValues(row, after);
    }
    markEdited();
    showRows(m_current);
}

void filtr::operatorChosen(const QString &op)
{
    if (m_loading || m_current < 0)
        return;
    FiltrRow &row = m_rows[size_t(m_current)];
    row.podminka = op;
    // Only Between has a second value; any other operator drops it. showRows() then switches the
    // second box on or off through loadRow().
    if (op == FiltrCondition::Between) {
        row.hodnota2 = m_value2->text().trimmed();
    } else {
        row.hodnota2.clear();
        row.hodnota1 = m_value1->text().trimmed();
    }
    markEdited();
    showRows(m_current);
}

void filtr::valueLeft(int which)
{
    if (m_loading || m_current < 0)
        return;
    FiltrRow &row = m_rows[size_t(m_current)];
    // The second box counts only with Between, so leftover text in it cannot get into the row.
    if (which == 2 && row.podminka != FiltrCondition::Between)
        return;
    (which == 1 ? row.hodnota1 : row.hodnota2)
        = (which == 1 ? m_value1 : m_value2)->text().trimmed();
    markEdited();
    showRows(m_current);
}

void filtr::joinChosen(const QString &join)
{
    // Row 0 is excluded here too, since its join has to stay empty.
    if (m_loading || m_current <= 0)
        return;
    m_rows[size_t(m_current)].spojeni = join;
    markEdited();
    showRows(m_current);
}

void filtr::upravitFiltr()
{
    platform::Cursor *saved = chosenRow();
    if (!saved)
        return;
    const std::int64_t rowid = saved->recno();
    if (isBuiltIn(*saved)) {
        tell(u"Filtr\r"_s + saved->row().text(u"naz"_s).trimmed() + u"\rnelze upravit."_s,
             64,
             u"Informace"_s);
        return;
    }
    if (!saveEditedFirst(u"Filtr\r"_s + m_naz + u"\rbyl upraven uložit změny ?"_s))
        return;
    // The save above may have moved the cursor, and the fields read below must come from the
    // chosen row. They are read before fillSaved(), which walks the cursor through the table.
    saved->goTo(rowid);
    m_editovano = false;
    m_cisFiltru = int(rowid);
    m_rows = FiltrCondition::rows(saved->row().text(u"polozka"_s));
    m_naz = saved->row().text(u"naz"_s).trimmed();
    m_name->setText(m_naz);
    m_name->setEnabled(true);
    m_save->setEnabled(true);
    fillSaved(rowid);
    showRows(0);
}

bool filtr::saveInto(std::int64_t rowid)
{
    platform::Cursor *saved = savedCursor();
    if (!saved || !saved->goTo(rowid))
        return false;
    // The stored form: the rows as text, and the filter they make in the same words.
    const auto where = FiltrCondition::where(m_rows, m_cursor);
    if (!where) {
        tell(where.error().text, 48, u"Varování"_s);
        return false;
    }
    platform::Record row = saved->row();
    row.setText(u"polozka"_s, FiltrCondition::polozka(m_rows, vx().clock()));
    row.setText(u"naz"_s, m_naz.trimmed());
    row.setText(u"ozn"_s, m_tag.left(TagWidth));
    QStringList lines;
    // One line per row with the field name rather than its caption. The trim removes the blank
    // left by an empty join or missing values: a first row of "cena", ">" and "5" becomes "cena >
    // 5".
    for (const FiltrRow &r : m_rows)
        lines << QStringList{r.spojeni, r.pole, r.podminka, r.hodnota1, r.hodnota2}
                     .join(u' ')
                     .trimmed();
    row.setText(u"hodnota"_s, lines.join(u"\r\n"_s));
    // If the write fails, the edited flag stays set and the user is asked about saving again
    // later.
    if (auto written = saved->update(row); !written) {
        tell(written.error().text, 16, u"Varování"_s);
        return false;
    }
    m_editovano = false;
    fillSaved(rowid);
    platform::messages().wait(u"Filtr "_s + m_naz.trimmed() + u" byl uložen!"_s);
    return true;
}

bool filtr::ulozitFiltr()
{
    // False also when the filter has no stored row yet; callers choose ulozitJako() in that case.
    return m_cisFiltru > 0 && saveInto(m_cisFiltru);
}

QString filtr::proposedName() const
{
    QString name;
    // Each part is followed by a blank and each row by one more; the whole is cut to 100
    // characters, the width of naz.
    for (const FiltrRow &row : m_rows) {
        for (const QString &part :
             {row.spojeni, row.popis, row.podminka, row.hodnota1, row.hodnota2})
            name += part + u' ';
        name += u' ';
    }
    return name.left(100);
}

bool filtr::ulozitJako()
{
    QString name = proposedName();
    platform::Cursor *saved = savedCursor();
    if (!saved || !naz_filtru(name)) {
        tell(u"Filtr nebyl uložen."_s, 64, u"Informace"_s);
        return false;
    }
    // The rows must make a filter before a row is added for them.
    if (const auto where = FiltrCondition::where(m_rows, m_cursor); !where) {
        tell(where.error().text, 48, u"Varování"_s);
        return false;
    }
    platform::Record row = saved->blank();
    row.setText(u"naz"_s, name);
    row.setText(u"ozn"_s, m_tag.left(TagWidth));
    // The new row gets only name and tag here. Its number and the name must be in m_cisFiltru and
    // m_naz before saveInto(), which writes m_naz, stores the rows and marks the filter red in the
    // list.
    const auto added = saved->insert(row);
    if (!added) {
        tell(added.error().text, 16, u"Varování"_s);
        return false;
    }
    m_cisFiltru = int(added.value());
    m_naz = name;
    m_name->setText(name);
    m_name->setEnabled(true);
    if (!saveInto(m_cisFiltru))
        return false;
    m_save->setEnabled(true);
    tell(u"Filtr "_s + name + u" byl uložen."_s, 64, u"Informace"_s);
    return true;
}

void filtr::smazatFiltr()
{
    platform::Cursor *saved = chosenRow();
    if (!saved)
        return;
    const std::int64_t rowid = saved->recno();
    const QString name = saved->row().text(u"naz"_s).trimmed();
    if (isBuiltIn(*saved)) {
        tell(u"Filtr\r"_s + name + u"\rnelze smazat."_s, 64, u"Informace"_s);
        return;
    }
    if (ask(u"Smazat filtr\r"_s + name + u" ?"_s) != platform::Answer::Yes)
        return;
    const int before = m_saved->currentRow();
    if (auto removed = saved->remove(rowid); !removed) {
        tell(removed.error().text, 16, u"Varování"_s);
        return;
    }
    // The condition being edited no longer has a row: a later save makes a new one.
    if (m_cisFiltru == rowid) {
        m_cisFiltru = 0;
        m_save->setEnabled(false);
    }
    fillSaved();
    // The refill has selected the first item; this moves to the neighbour above the deleted one,
    // so deleting index 2 selects index 1 and deleting index 0 stays at 0.
    m_saved->setCurrentRow(std::max(before - 1, 0));
}

bool filtr::finish(const std::optional<FiltrWhere> &where, const QString &name)
{
    if (!where) {
        m_result = m_base;
    } else {
        // The filter the dialog was opened with is kept as a base and the chosen condition is
        // combined with it, so running a filter does not replace the base.
        m_result = m_base ? FiltrWhere::both(*m_base, *where) : *where;
    }
    nazev_f = name;
    accept();
    return true;
}

void filtr::spustitFiltr()
{
    platform::Cursor *saved = chosenRow();
    if (!saved)
        return;
    const std::int64_t rowid = saved->recno();
    const QString name = saved->row().text(u"naz"_s).trimmed();
    if (isBuiltIn(*saved)) {
        // The built-in filter adds an empty condition, which finish() combines with the base like
        // any other.
        if (ask(u"Spustit bez filtru ?"_s) == platform::Answer::Yes)
            finish(FiltrWhere{}, name);
        return;
    }
    if (ask(u"Spustit filtr\r"_s + name + u" ?"_s) != platform::Answer::Yes)
        return;
    if (!saveEditedFirst(u"Filtr\r"_s + m_naz + u"\rbyl upraven. Uložit změny ?"_s))
        return;
    // Runs the stored rows, not those on the screen. They are read after the save above, so
    // changes just saved to this same filter take effect.
    saved->goTo(rowid);
    if (const auto where = conditionOf(FiltrCondition::rows(saved->row().text(u"polozka"_s))))
        finish(*where, name);
}

// Runs the rows on the screen, saved or not. The name handed on is the filter's own only if the
// rows match what is stored; otherwise it is made from the rows.
void filtr::spustit()
{
    QString name = m_naz;
    if (m_editovano) {
        const int answer
            = ask(u"Spuštení filtru\r"_s + m_naz + u"\rfiltr byl upraven.  Uložit změny ?"_s, 35);
        if (answer == platform::Answer::Cancel)
            return;
        if (answer == platform::Answer::Yes) {
            // After a save the name is read again, since ulozitJako() may have changed it. A new
            // filter that was not saved still runs under a proposed name, but a failed save of an
            // existing one stops here.
            if (m_cisFiltru == 0 ? ulozitJako() : ulozitFiltr())
                name = m_naz;
            else if (m_cisFiltru == 0)
                name = proposedName();
            else
                return;
        } else {
            name = proposedName();
        }
    } else if (ask(u"Spustit filtr\r"_s + m_naz + u"?"_s) != platform::Answer::Yes) {
        return;
    }
    if (const auto where = conditionOf(m_rows))
        finish(*where, name);
}

void filtr::closeEvent(QCloseEvent *event)
{
    // finish() has already accepted the dialog, so closing after a run asks nothing.
    if (QDialog::result() == QDialog::Accepted) {
        event->accept();
        return;
    }
    if (ask(u"Spustit beze změny filtru ?"_s) != platform::Answer::Yes) {
        event->ignore();
        return;
    }
    // With no result, apply() returns false without touching the cursor.
    m_result.reset(); // the table keeps the filter it had
    nazev_f.clear();
    event->accept();
}

bool filtr::apply()
{
    if (!m_result)
        return false;
    // The only place here that sets the cursor's filter. An error is shown and reported as false,
    // the same value as for a dialog closed without a choice.
    if (auto applied = m_cursor.setFilter(m_result->sql, m_result->values); !applied) {
        tell(applied.error().text, 48, u"Varování"_s);
        return false;
    }
    return true;
}

} // namespace vx
