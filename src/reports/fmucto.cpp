/*
 * Lets the user pick a stock, an account group, a period range and a grouping, and turns them into
 * accounting postings. usefiles opens the tables first, then fills the combo boxes and periods
 * from them; selection reads the controls back as one structure. Printing and export share tiskni:
 * an empty file name hands the rows to the printer callback with a layout, a given one saves them
 * as a table. exportuj takes its path from exportFile and tells the user the outcome, using the
 * error text tiskni leaves in m_lastError.
 */
#include "fmucto.h"

#include <documents/fmstav.h>
#include <model/pohyb.h>
#include <platform/cursor.h>
#include <platform/messages.h>
#include <platform/query.h>
#include <platform/reportcursorobject.h>
#include <platform/reportmemorysource.h>
#include <shell/cnttisk.h>
#include <shell/frmreg.h>
#include <vx_class/controls/maskbox.h>
#include <vx_class/controls/vxcombobox.h>
#include <vx_class/controls/vxoptiongroup.h>
#include <vx_class/core/globals.h>
#include <vx_class/core/vxproc.h>

#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <optional>

using namespace Qt::StringLiterals;

namespace reports {

namespace {

const QString PeriodMask = u"9999/99"_s;

// Keeps the digits alone, so "2024/05" becomes 202405. A box without digits yields 0, because
// toInt returns 0 for an empty string.
int periodOf(const vx::MaskBox *box)
{
    QString digits;
    for (QChar ch : box->text())
        if (ch.isDigit())
            digits += ch;
    return digits.toInt();
}

// Splits the number before its last two digits and pads both parts with zeros: 202405 gives 2024
// and 5, shown as "2024/05", while 0 shows as "0000/00". periodOf reverses this.
void showPeriod(vx::MaskBox *box, int period)
{
    box->setText(QStringLiteral("%1/%2")
                     .arg(period / 100, 4, 10, QLatin1Char('0'))
                     .arg(period % 100, 2, 10, QLatin1Char('0')));
}

// Leading blanks and other whitespace stay; QString::trimmed would strip both ends.
QString trimmedRight(QString text)
{
    while (text.endsWith(u' '))
        text.chop(1);
    return text;
}

} // namespace

// The controls get this form as parent, so Qt deletes them with it. The combo boxes stay empty and
// the periods blank until usefiles runs, since the tables are not open yet.
FMUCTO::FMUCTO(vx::FormManager &manager)
    : vx::FrmChild(manager)
{
    setObjectName(u"FMUCTO"_s);
    setWindowTitle(u"Přehledy zaúčtování"_s);
    resize(560, 300);
    auto *layout = new QVBoxLayout(this);
    auto *heading = new QLabel(u"Výběr pohybů pro tisk zaúčtování:"_s, this);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    layout->addWidget(heading);

    auto *form = new QGridLayout;
    cmbSklad = new vx::VxComboBox(u"cmbSklad"_s, this);
    cmbSklad->setToolTip(u"Typ položky"_s);
    cmbSklad->setMinimumWidth(220);
    cmbSkup = new vx::VxComboBox(u"cmbSkup"_s, this);
    cmbSkup->setToolTip(u"Typ položky"_s);
    txtObd1 = new vx::MaskBox(u"txtObd1"_s, PeriodMask, platform::InputMask::Kind::Text, this);
    txtObd2 = new vx::MaskBox(u"txtObd2"_s, PeriodMask, platform::InputMask::Kind::Text, this);
    txtObd1->setMaximumWidth(80);
    txtObd2->setMaximumWidth(80);
    auto *periods = new QHBoxLayout;
    periods->addWidget(txtObd1);
    periods->addWidget(new QLabel(u"-"_s, this));
    periods->addWidget(txtObd2);
    periods->addStretch();
    form->addWidget(new QLabel(u"Sklad"_s, this), 0, 0);
    form->addWidget(cmbSklad, 0, 1);
    form->addWidget(new QLabel(u"Účetní skupina:"_s, this), 1, 0);
    form->addWidget(cmbSkup, 1, 1);
    form->addWidget(new QLabel(u"Období:"_s, this), 2, 0);
    form->addLayout(periods, 2, 1);
    layout->addLayout(form);

    optSestava = new vx::VxOptionGroup(u"optSestava"_s, this);
    optSestava->setTitle(u"Tisk sestavy:"_s);
    optSestava->setOptions({u"Celkem po účtech"_s,
                            u"Celkem účty / střediska"_s,
                            u"Celkem účty / střediska / zakázky"_s,
                            u"Po dokladech"_s,
                            u"Součet - prodej, spotř., režie"_s});
    optSestava->setValue(UctoPostings::SoucetProdejSpotr);
    layout->addWidget(optSestava);

    cnt_tisk = new shell::CntTisk(u"cnt_tisk"_s, this);
    layout->addWidget(cnt_tisk);
    layout->addStretch();
    // cnt_tisk passes the file name on to tiskni, whose empty or non-empty value decides between
    // printing and saving.
    cnt_tisk->tiskni = [this](const QString &file) { return tiskni(file); };
    // The export button bypasses that callback and goes through exportuj, which picks the path
    // itself and reports the result. Focus returns to the button after the message box closes.
    connect(cnt_tisk->exportButton(), &QPushButton::clicked, this, [this] {
        exportuj();
        cnt_tisk->exportButton()->setFocus();
    });

    // Kept as a replaceable function, so tiskni can run without the real print service.
    printer
        = [](const QString &name, const platform::ReportData &data) { vx::vx().tiskw(name, data); };
}

FMUCTO::~FMUCTO() = default;

void FMUCTO::registerIn(shell::FrmReg &registry)
{
    registry.registerScreen(u"FMUCTO"_s, [](vx::FormManager &manager) -> vx::FrmParent * {
        return new FMUCTO(manager);
    });
}

// Stops at the first table that cannot be opened and returns false before any control is filled. A
// failed list or period query, by contrast, does not fail the form.
bool FMUCTO::usefiles()
{
    for (const char16_t *table : {u"FIRMA",
                                  u"NAST",
                                  u"CRADY",
                                  u"CENIK",
                                  u"CENIK_U",
                                  u"ASK",
                                  u"STR",
                                  u"UZAKAZ",
                                  u"STAV",
                                  u"STAV_O",
                                  u"POHYB",
                                  u"POHYBP"})
        if (!useTable(QString::fromUtf16(table), QString::fromUtf16(table)))
            return false;
    // Takes the starting rows by value and appends the query's name and id pairs after them. If
    // the query fails, the list still holds its starting "all" row, and an error while reading
    // ends the loop with the rows read so far.
    const auto rowsOf = [this](std::vector<std::pair<QString, QVariant>> rows, const QString &sql) {
        platform::Query query = session().query(sql);
        if (query.exec()) {
            for (auto more = query.next(); more && more.value(); more = query.next())
                rows.emplace_back(trimmedRight(query.value(0).toString()), query.value(1));
            query.finish();
        }
        return rows;
    };
    cmbSklad->setRows(rowsOf({{u"Všechny sklady"_s, 0}},
                             u"SELECT nazev, id FROM ASK ORDER BY nazev COLLATE CZECH, id"_s));
    // Id 0 belongs to the "all" row put in front, so both lists start unfiltered.
    cmbSklad->setValue(0);
    cmbSkup->setRows(rowsOf({{u"VŠE"_s, 0}}, u"SELECT nazev, id FROM CENIK_U ORDER BY ucet, id"_s));
    cmbSkup->setValue(0);
    // Stays 0 when NAST has no row or cannot be read; both boxes then show "0000/00".
    int open = 0;
    platform::Query period = session().query(u"SELECT obdobi FROM NAST LIMIT 1"_s);
    if (period.exec()) {
        if (auto row = period.next(); row && row.value())
            open = period.value(0).toInt();
        period.finish();
    }
    showPeriod(txtObd1, open);
    showPeriod(txtObd2, open);
    return true;
}

bool FMUCTO::init(const vx::FormArgs &args)
{
    // The base class initialises first; if it refuses, the rights check is not reached.
    return vx::FrmChild::init(args) && documents::FMSTAV::mayOpen(manager(), {Right});
}

UctoPostings::Selection FMUCTO::selection() const
{
    UctoPostings::Selection selection;
    selection.obd1 = periodOf(txtObd1);
    selection.obd2 = periodOf(txtObd2);
    selection.idAsk = cmbSklad->value().toLongLong();
    selection.idSkup = cmbSkup->value().toLongLong();
    // Forces the option into 1 to 5, the five captions offered, so a group with nothing chosen,
    // reporting 0, counts as 1.
    selection.grouping = qBound(1, optSestava->value(), 5);
    return selection;
}

// Both uses read the controls afresh and build the same postings. Errors go to m_lastError, which
// is cleared at the start so that exportuj cannot show a message from an earlier run.
bool FMUCTO::tiskni(const QString &file)
{
    m_lastError.clear();
    const UctoPostings::Selection chosen = selection();
    auto rows = UctoPostings::build(session(), chosen);
    if (!rows) {
        m_lastError = rows.error().text;
        // With a file, the message is left to exportuj, which would otherwise show a second box
        // for the same failure.
        if (file.isEmpty())
            platform::messages().box(m_lastError, platform::Box::Stop, vx::globals().msgcap);
        return false;
    }
    if (!file.isEmpty()) {
        auto table = UctoPostings::exportTable(rows.value(), chosen);
        if (!table) {
            m_lastError = table.error().text;
            return false;
        }
        if (auto saved = table.value().save(file); !saved) {
            m_lastError = saved.error().text;
            return false;
        }
        return true;
    }
    // RUCT2 reads every column; RUCT1 the totals by account only.
    const QStringList all{u"tridit"_s,
                          u"id"_s,
                          u"obdobi"_s,
                          u"datum"_s,
                          u"prefix"_s,
                          u"cislo"_s,
                          u"smer"_s,
                          u"druh"_s,
                          u"popis"_s,
                          u"ucet"_s,
                          u"str"_s,
                          u"zak"_s,
                          u"md"_s,
                          u"dal"_s};
    // The total groupings carry no document columns such as datum or cislo, and put obdobi ahead
    // of tridit.
    const QStringList columns
        = chosen.grouping >= UctoPostings::PoDokladech
              ? all
              : QStringList{
                  u"obdobi"_s, u"tridit"_s, u"ucet"_s, u"str"_s, u"zak"_s, u"md"_s, u"dal"_s};
    // Positions in the full list of the columns wanted. For the totals these are 2, 0, 9, 10, 11,
    // 12, 13. A name missing from the full list would give -1 and index outside the row, so a new
    // column has to be added there as well.
    QList<int> picked;
    for (const QString &column : columns)
        picked << int(all.indexOf(column));
    platform::ReportMemorySource result(u"result"_s, columns);
    using platform::ReportValue;
    for (const UctoPostings::Row &row : rows.value()) {
        // The values must stand in exactly the order of the full column list, because picked
        // addresses them by position.
        const QList<ReportValue> values{
            ReportValue::number(row.tridit),
            ReportValue::number(row.id),
            ReportValue::number(row.obdobi),
            ReportValue::fromDate(row.datum),
            ReportValue::text(row.prefix),
            ReportValue::number(row.cislo),
            ReportValue::number(row.smer),
            ReportValue::number(row.druh),
            ReportValue::text(model::Pohyb::vratNazev(row.druh).left(20)),
            ReportValue::number(row.ucet),
            ReportValue::number(row.str),
            ReportValue::text(row.zak),
            ReportValue::fromCurrency(row.md),
            ReportValue::fromCurrency(row.dal)};
        QList<ReportValue> shown;
        for (int index : picked)
            shown << values[index];
        result.addRow(std::move(shown));
    }
    platform::ReportData data;
    // ReportData receives pointers to the row source and, below, to the company object. Both are
    // locals of this method, so the printer must be done with them when it returns.
    data.rows = &result;
    data.setVariable(u"podminka"_s, ReportValue::text(UctoPostings::podminka(session(), chosen)));
    data.setVariable(u"lcmask"_s, ReportValue::text(UctoPostings::lcmask(session())));
    // True for the two groupings that break the totals down by cost centre, with or without jobs.
    data.setVariable(u"str_ano"_s,
                     ReportValue::boolean(chosen.grouping == UctoPostings::UctyStrediska
                                          || chosen.grouping == UctoPostings::UctyStrediskaZak));
    // The layouts head the page with the own company.
    std::optional<platform::ReportCursorObject> firma;
    // The company object is declared outside this block so that it outlives it and still exists
    // when the printer runs. Without a FIRMA cursor the data goes out with no such object.
    if (const platform::Cursor *company = session().cursor(u"FIRMA"_s)) {
        firma.emplace(*company);
        data.setObject(u"FIRMA"_s, &*firma);
    }
    printer(UctoPostings::layout(chosen.grouping), data);
    return true;
}

// A stored name that is missing, blank or unreadable falls back to the default. Otherwise the name
// loses its trailing blanks and is made absolute.
QString FMUCTO::exportFile()
{
    QString stored;
    platform::Query query = session().query(u"SELECT exp_ucto FROM NAST LIMIT 1"_s);
    if (query.exec()) {
        if (auto row = query.next(); row && row.value())
            stored = trimmedRight(query.value(0).toString());
        query.finish();
    }
    return vx::globals().absolutePath(stored.trimmed().isEmpty() ? UctoPostings::defaultExportFile()
                                                                 : stored);
}

// Saves through tiskni by giving it a file name, so nothing is printed. The path is shown with the
// platform's own separators, while the file is saved under the unconverted one.
bool FMUCTO::exportuj()
{
    const QString file = exportFile();
    const QString shown = QDir::toNativeSeparators(file);
    if (!tiskni(file)) {
        // The reason goes on a second line, and is left out when tiskni gave none.
        platform::messages().box(u"Soubor "_s + shown + u" nelze uložit."_s
                                     + (m_lastError.isEmpty() ? QString() : u"\n"_s + m_lastError),
                                 platform::Box::Stop,
                                 vx::globals().msgcap);
        return false;
    }
    platform::messages().box(
        u"Uloženo do souboru"_s + u' ' + shown, platform::Box::Information, vx::globals().msgcap);
    return true;
}

} // namespace reports
