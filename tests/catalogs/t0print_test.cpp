// The print dialogs of the price list and the directory: the selection by code and name, the
// orders, the condition text, "Není co tisknout." and each layout printed to PDF.
#include "common/pdftools.h"
#include "support/pricelistfixture.h"

#include <catalogs/t0afm.h>
#include <catalogs/t0cenik.h>
#include <platform/cursor.h>
#include <platform/reportlibrary.h>
#include <platform/reportpaginator.h>
#include <platform/reportpdfwriter.h>
#include <shell/shellglobals.h>
#include <shell/vxpodm.h>
#include <vx_class/controls/tbox.h>
#include <vx_class/controls/vxoptiongroup.h>

#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace pricelisttest {
namespace {

// Replaces the dialog's printer with a recorder: a click on the print button fills m_layout,
// m_rows and m_podminka instead of printing, and the tests compare these. When nothing is selected
// the printer is not called, so the fields keep their old values unless the test clears them
// first.
class T0PrintTest : public PriceListFixture
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(PriceListFixture::SetUp());
        // Removes the partners already present, so that the directory tests can count on exactly
        // the three added below.
        exec(u"DELETE FROM AFM"_s);
        exec(u"UPDATE NAST SET ckod_len = 4, ckod_num = 1, ckod_trid = 2, ckod_tridp = 2"_s);
        exec(
            u"INSERT INTO CENIK_U (id, nazev, ucet) VALUES (1, 'Zboží', 1320001), (2, 'Obaly', 1310)"_s);
        // The items are inserted out of code order, so the order by id (10, 2, 1, 5) differs from
        // the order by key (1, 2, 5, 10). Item 1 points to group 9, which has no row in CENIK_U,
        // to show that a missing group does not drop the item from the printout.
        const struct
        {
            const char *kod, *klic, *nazev, *nazev2;
            int ucto;
            bool vyrazeno;
        } items[] = {
            {"10", "00000010", "Čočka", "", 1, false},
            {"2", "00000002", "Mlekárna", "", 2, false},
            {"1", "00000001", "Chléb", "čerstvé mleko", 9, true}, // group gone, retired
            {"5", "00000005", "Sůl", "", 1, false},
        };
        for (const auto &i : items)
            exec(u"INSERT INTO CENIK (kod, klic, nazev, nazev2, id_ucto, vyrazeno) VALUES "
                 "(?, ?, ?, ?, ?, ?)"_s,
                 {QString::fromUtf8(i.kod),
                  QString::fromUtf8(i.klic),
                  QString::fromUtf8(i.nazev),
                  QString::fromUtf8(i.nazev2),
                  i.ucto,
                  i.vyrazeno});
        // Codes 30, 4 and 12 are likewise out of order, so that order by id, by code and by name
        // give different lists.
        newPartner(30, u"Zelenina Praha"_s);
        newPartner(4, u"Ávé Brno"_s);
        newPartner(12, u"Čerstvá s.r.o."_s, true);
    }

    // Opens the named dialog and installs the recorder. Returns nullptr when the screen did not
    // open or is of another class, so callers assert on the result before using it.
    template<class Dialog>
    Dialog *openDialog(const char16_t *name)
    {
        auto *dialog = qobject_cast<Dialog *>(open(QString::fromUtf16(name)));
        if (dialog)
            dialog->printer = [this](const QString &layout, const platform::ReportData &data) {
                m_layout = layout;
                m_rows.clear();
                // Reads the rows through m_dialog rather than the local variable, since the
                // recorder runs later, at the click. m_dialog is set after the recorder is
                // installed but before anyone can press the button.
                platform::Cursor *r = m_dialog->result();
                for (bool more = r->first(); more; more = r->next())
                    m_rows << r->row().text(m_field).trimmed();
                // Keeps a missing variable apart from an empty one: "(none)" means that the dialog
                // did not pass PODMINKA at all.
                m_podminka = data.variables.contains(u"PODMINKA"_s)
                                 ? data.variables.value(u"PODMINKA"_s).toText()
                                 : u"(none)"_s;
            };
        m_dialog = dialog;
        return dialog;
    }
    // Switches the block on and fills its bounds. Without a high value the second box keeps what
    // the dialog put there, which is what the name block needs, as it uses a single text.
    static void press(shell::VxPodm *block, const QString &low, const QString &high = {})
    {
        block->check1()->setChecked(true);
        block->box1()->setText(low);
        emit block->box1()->textEdited(low); // as typed, so the box's case rule applies
        if (!high.isNull())
            block->box2()->setText(high);
    }

    catalogs::CatalogPrint *m_dialog = nullptr;
    QString m_field = u"kod"_s;
    QString m_layout;
    QStringList m_rows;
    QString m_podminka;
};

// Each case opens a new dialog, sets the blocks and the order, prints and compares rows and
// condition text. With order 4 item 1 has no account and comes first, item 2 has 1310, and items 5
// and 10 share 1320001 and follow by key; order 5 turns those last two round, because Čočka sorts
// before Sůl.
TEST_F(T0PrintTest, PriceListSelectionsAndOrders)
{
    struct Case
    {
        const char *name;
        const char *low; // nullptr: code block off
        const char *high;
        const char *text; // nullptr: name block off
        int order;
        QStringList rows;
        QString podminka;
    };
    const Case cases[] = {
        {"all, retired included, by id",
         nullptr,
         nullptr,
         nullptr,
         1,
         {u"10"_s, u"2"_s, u"1"_s, u"5"_s},
         u""_s},
        {"the default bounds select all, by key",
         "0000",
         "9999",
         nullptr,
         2,
         {u"1"_s, u"2"_s, u"5"_s, u"10"_s},
         u"Kód: 0000 - 9999"_s},
        {"codes compared as text", "2", "5", nullptr, 2, {u"2"_s, u"5"_s}, u"Kód: 2 - 5"_s},
        {"name or supplement in any case",
         nullptr,
         nullptr,
         "mlek",
         3,
         {u"1"_s, u"2"_s},
         u"Název: MLEK"_s},
        {"Czech letters upper-cased", nullptr, nullptr, " čoč ", 1, {u"10"_s}, u"Název: ČOČ"_s},
        {"both blocks", "1", "3", "mlek", 1, {u"2"_s, u"1"_s}, u"Kód: 1 - 3 & Název: MLEK"_s},
        {"names in Czech order",
         nullptr,
         nullptr,
         nullptr,
         3,
         {u"10"_s, u"1"_s, u"2"_s, u"5"_s},
         u""_s}, // Čočka, Chléb, Mlekárna, Sůl
        {"account then key, a missing group first",
         nullptr,
         nullptr,
         nullptr,
         4,
         {u"1"_s, u"2"_s, u"5"_s, u"10"_s},
         u""_s},
        {"account then name",
         nullptr,
         nullptr,
         nullptr,
         5,
         {u"1"_s, u"2"_s, u"10"_s, u"5"_s},
         u""_s},
    };
    for (const Case &c : cases) {
        auto *dialog = openDialog<catalogs::T0Cenik>(u"T0CENIK");
        ASSERT_NE(dialog, nullptr);
        if (c.low)
            press(dialog->podmKod, QString::fromUtf8(c.low), QString::fromUtf8(c.high));
        if (c.text)
            press(dialog->podmNazev, QString::fromUtf8(c.text));
        dialog->optTrideni->setValue(c.order);
        // Without this a layout left by the previous case would hide a click that printed nothing.
        m_layout.clear();
        dialog->cmdTisk->click();
        EXPECT_EQ(m_layout, u"RCENIK1"_s) << c.name;
        EXPECT_EQ(m_rows, c.rows) << c.name;
        EXPECT_EQ(m_podminka, c.podminka) << c.name;
        // The dialog is released so that the blocks checked here do not carry over into the next
        // case.
        dialog->releaseForm();
    }
}

// Characters with a meaning in SQL must match only themselves. As a wildcard "%" or "_" would
// select all four items, and "O%Y" would find Obyčejný through its upper-cased start OBY; taken
// literally, it finds nothing. The apostrophe must not end the SQL text early.
TEST_F(T0PrintTest, TypedNamesAreDataNotPatterns)
{
    exec(u"DELETE FROM CENIK"_s);
    exec(u"INSERT INTO CENIK (kod, klic, nazev) VALUES ('1', '1', 'Sleva 10 %'), "
         "('2', '2', 'Kabel_3m'), ('3', '3', 'O''Brien'), ('4', '4', 'Obyčejný')"_s);
    const struct
    {
        const char *typed;
        QStringList rows;
    } cases[] = {{"%", {u"1"_s}}, {"_", {u"2"_s}}, {"'", {u"3"_s}}, {"O%Y", {}}};
    for (const auto &c : cases) {
        auto *dialog = openDialog<catalogs::T0Cenik>(u"T0CENIK");
        ASSERT_NE(dialog, nullptr);
        press(dialog->podmNazev, QString::fromUtf8(c.typed));
        // The recorder does not run when nothing matches, so the rows of the previous case have to
        // be removed here for the empty expectation to mean anything.
        m_rows.clear();
        m_messages.clear();
        dialog->cmdTisk->click();
        EXPECT_EQ(m_rows, c.rows) << c.typed;
        EXPECT_EQ(boxes(), c.rows.isEmpty() ? QStringList{u"Není co tisknout."_s} : QStringList())
            << c.typed;
        dialog->releaseForm();
    }
}

// A name block that is switched on but left empty selects nothing, unlike a block that is off,
// which does not restrict the rows.
TEST_F(T0PrintTest, NothingSelectedIsTold)
{
    const struct
    {
        const char *name;
        const char *text;
    } cases[] = {{"an empty name text", ""}, {"a name nobody has", "XYZ"}};
    for (const auto &c : cases) {
        auto *dialog = openDialog<catalogs::T0Cenik>(u"T0CENIK");
        ASSERT_NE(dialog, nullptr);
        press(dialog->podmNazev, QString::fromUtf8(c.text));
        m_layout.clear();
        m_messages.clear();
        dialog->cmdTisk->click();
        EXPECT_TRUE(m_layout.isEmpty()) << c.name;
        EXPECT_EQ(boxes(), QStringList{u"Není co tisknout."_s}) << c.name;
        dialog->releaseForm();
    }
}

// Partner codes are compared as numbers: 5 to 30 selects 12 and 30 and leaves out 4, whereas as
// text "12" would lie below "5". By name Ávé and Čerstvá come before Zelenina, which plain
// character codes would put first.
TEST_F(T0PrintTest, DirectorySelectionsFormsAndOrders)
{
    m_field = u"kod"_s;
    const struct
    {
        const char *name;
        int form;
        const char *low;
        const char *high;
        int order;
        QString layout;
        QStringList rows;
    } cases[] = {
        {"all by id in detail", 1, nullptr, nullptr, 1, u"RAFM1"_s, {u"30"_s, u"4"_s, u"12"_s}},
        {"codes as numbers", 2, "5", "30", 2, u"RAFM2"_s, {u"12"_s, u"30"_s}},
        {"names in Czech order", 2, nullptr, nullptr, 3, u"RAFM2"_s, {u"4"_s, u"12"_s, u"30"_s}},
    };
    for (const auto &c : cases) {
        auto *dialog = openDialog<catalogs::T0Afm>(u"T0AFM");
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->podmKod->box2()->text().trimmed(), u"9999999999"_s);
        dialog->optTvar->setValue(c.form);
        if (c.low)
            press(dialog->podmKod, QString::fromUtf8(c.low), QString::fromUtf8(c.high));
        dialog->optTrideni->setValue(c.order);
        dialog->cmdTisk->click();
        EXPECT_EQ(m_layout, c.layout) << c.name;
        EXPECT_EQ(m_rows, c.rows) << c.name;
        // The directory passes an empty condition even when a code range was chosen; "(none)"
        // would fail here.
        EXPECT_EQ(m_podminka, u""_s) << c.name;
        dialog->releaseForm();
    }
}

// Runs the real layouts over the real data and searches the text of the resulting PDF, so a broken
// layout or a lost Czech letter shows up.
TEST_F(T0PrintTest, EachLayoutPrintsItsRowsToPdf)
{
    exec(u"UPDATE FIRMA SET nazev1 = 'Železářství Novák'"_s);
    exec(u"UPDATE AFM SET ulice = 'Dlouhá 5', psc = '11000', mesto = 'Praha', ico = '12345678'"_s);
    const struct
    {
        const char16_t *screen;
        int form;
        QStringList expected;
    } cases[] = {
        {u"T0CENIK",
         1,
         {u"CENÍK POLOŽEK"_s,
          u"Železářství Novák"_s,
          u"Mlekárna"_s,
          u"čerstvé mleko"_s,
          u"1320001"_s,
          u"Počet položek: 4"_s,
          u"Všechny položky"_s}},
        {u"T0AFM",
         1,
         {u"ADRESÁŘ PARTNERŮ"_s,
          u"Zelenina Praha"_s,
          u"12345678"_s,
          u"11000 Praha"_s,
          u"Počet partnerů: 3"_s}},
        {u"T0AFM",
         2,
         {u"ADRESY PARTNERŮ"_s, u"Čerstvá s.r.o."_s, u"Dlouhá 5"_s, u"Počet adres: 3"_s}},
    };
    QTemporaryDir out;
    for (const auto &c : cases) {
        auto *dialog = qobject_cast<catalogs::CatalogPrint *>(open(QString::fromUtf16(c.screen)));
        ASSERT_NE(dialog, nullptr);
        dialog->optTvar->setValue(c.form);
        // The form number is part of the file name, because T0AFM is printed twice, as T0AFM1.pdf
        // and T0AFM2.pdf.
        const QString pdf
            = out.filePath(QString::fromUtf16(c.screen) + QString::number(c.form) + u".pdf"_s);
        QString printed;
        dialog->printer = [&](const QString &name, const platform::ReportData &data) {
            // Set before the printing, so the check after the click tells whether the printer was
            // called at all. A failed assertion in this lambda leaves only the lambda, and the
            // test itself goes on.
            printed = name;
            const QString failed = testsupport::printToPdf(
                QStringLiteral(TAVRO_SOURCE_DIR) + u"/layouts"_s, name, data, pdf);
            ASSERT_TRUE(failed.isEmpty()) << failed.toStdString();
        };
        dialog->cmdTisk->click();
        ASSERT_FALSE(printed.isEmpty());
        const QString text = testsupport::pdfText(pdf);
        for (const QString &expected : c.expected)
            EXPECT_TRUE(text.contains(expected))
                << printed.toStdString() << ": " << expected.toStdString() << "\n"
                << text.toStdString();
        dialog->releaseForm();
    }
}

} // namespace
} // namespace pricelisttest
