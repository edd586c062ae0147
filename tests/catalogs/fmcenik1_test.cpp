// The item editor: the two prices kept in step, the VAT rate, the sort key of the code, the
// duplicate code on save and on close, a new item's code and discarding, the purchase panel
// and the read-only right.
#include "support/pricelistfixture.h"

#include <catalogs/fmcenik.h>
#include <catalogs/fmcenik1.h>
#include <platform/currency.h>
#include <platform/cursor.h>
#include <shell/shellglobals.h>
#include <vx_class/buttons/cmdbutton.h>
#include <vx_class/controls/maskbox.h>
#include <vx_class/controls/tbox.h>
#include <vx_class/controls/vxcbx.h>

#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;
using catalogs::FmCenik1;
using platform::Currency;

namespace pricelisttest {
namespace {

// The literal has to be one that Currency::parse accepts, because its result is dereferenced
// without a test.
Currency money(const char *czech)
{
    return *Currency::parse(QString::fromUtf8(czech));
}

// Each row leaves one price at a VAT rate of 20 and checks what becomes of the other. A zero in
// the other price counts as not filled in and is set outright; a filled one is kept while it is
// close to the computed value and offered for correction beyond that.
TEST(FmCenik1Prices, ReconciliationOfBothDirections)
{
    using Fix = FmCenik1::PriceFix;
    struct Case
    {
        bool withVat; // leaving the price without VAT (true) or the one with VAT
        const char *typed;
        const char *other;
        Fix::Action action;
        // The computed price, which the result carries for Keep and Ask as well as for Set.
        const char *value;
    };
    // The price with VAT is rounded to whole crowns and the one without VAT to hundredths: 99,60 *
    // 1,20 = 119,52 gives 120, while 100,00 / 1,20 = 83,333 gives 83,33. The tolerance differs as
    // well: 121 against a computed 120 is kept and 122 asks, but in the other direction 100,10
    // against 100 is kept and 100,20 already asks.
    const Case cases[] = {
        {true, "100,00", "0", Fix::Set, "120"},
        {true, "100,00", "121,00", Fix::Keep, "120"}, // a difference of 1 is left
        {true, "100,00", "122,00", Fix::Ask, "120"},
        {true, "99,60", "0", Fix::Set, "120"},  // 119,52 in whole crowns
        {true, "100,42", "0", Fix::Set, "121"}, // 120,504 rounds up
        {false, "120,00", "0", Fix::Set, "100"},
        {false, "120,00", "100,05", Fix::Keep, "100"},
        {false, "120,00", "100,10", Fix::Keep, "100"},
        {false, "120,00", "100,20", Fix::Ask, "100"},
        {false, "100,00", "0", Fix::Set, "83,33"},
        {false, "100,01", "0", Fix::Set, "83,34"}, // 83,341666
    };
    for (const Case &c : cases) {
        const Fix fix = c.withVat ? FmCenik1::priceWithVat(money(c.typed), money(c.other), 20)
                                  : FmCenik1::priceWithoutVat(money(c.typed), money(c.other), 20);
        EXPECT_EQ(fix.action, c.action) << c.typed << " / " << c.other;
        EXPECT_EQ(fix.value, money(c.value)) << c.typed << " / " << c.other;
    }
}

class FmCenik1Test : public PriceListFixture
{
protected:
    void SetUp() override
    {
        // The macro returns from here on a fatal failure, so the settings below are touched only
        // after the base set-up got through.
        ASSERT_NO_FATAL_FAILURE(PriceListFixture::SetUp());
        // The VAT rates and the code rules that the tests below count on: rates 10, 20, 9 and 19
        // with sd2 as the base rate, and codes of up to eight characters. ckod_trid equals
        // ckod_tridp, so the stored keys count as built in the current mode.
        exec(u"UPDATE NAST SET sd1 = 10, sd2 = 20, sd3 = 9, sd4 = 19, ckod_trid = 1, ckod_tridp = "
             u"1, "
             "ckod_len = 8"_s);
        // The mask lives in the shell globals and outlasts the test, so the old one is kept here
        // for TearDown to put back.
        m_mask = shell::shellGlobals().ckod_imask;
        // Eight free characters to match ckod_len; a mask of digits would not take codes such as
        // 12A.
        shell::shellGlobals().ckod_imask = u"!!!!!!!!"_s;
    }
    void TearDown() override
    {
        shell::shellGlobals().ckod_imask = m_mask;
        PriceListFixture::TearDown();
    }
    // Gives null when the form did not open or is of another class, so callers assert on the
    // result before using it. A negative id opens the item as a new one.
    FmCenik1 *openEditor(qint64 id, const QString &caption = u"x"_s)
    {
        return qobject_cast<FmCenik1 *>(open(u"FMCENIK1"_s, caption, id));
    }
    /// Types `text` into `box` (what was there replaced) and leaves it.
    static void type(QLineEdit *box, const QString &text)
    {
        // Key clicks go through the box's own input handling, which setText would bypass. The
        // selection makes the first key replace the old text instead of adding to it.
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
        // Emitted by hand, so the box counts as left without another one having to take the focus.
        emit box->editingFinished();
    }
    QString m_mask;
    // Reads the table and not the editor's buffer, which tells a saved value from one that is only
    // edited. The column name is joined into the statement because only values can be bound.
    QString stored(const QString &field, qint64 id)
    {
        return value(u"SELECT "_s + field + u" FROM CENIK WHERE id = ?"_s, {id}).toString();
    }
};

TEST_F(FmCenik1Test, LeavingAPriceSetsOrOffersTheOtherPrice)
{
    const qint64 id = newItem(u"1"_s, u"Šroub"_s);
    // 1220000 is 122 crowns in ten-thousandths. Typing 100 computes 120, and a difference of 2 is
    // past the tolerance, so the editor has to ask.
    exec(u"UPDATE CENIK SET saz_dph = 20, eu_sdph = 1220000 WHERE id = ?"_s, {id});
    FmCenik1 *editor = openEditor(id);
    ASSERT_NE(editor, nullptr);
    // Queued before the typing, since the question comes up while the box is being left.
    m_messages.answer(platform::Answer::Yes);
    type(editor->txtEu, u"100"_s);
    EXPECT_EQ(boxes().last(), u"Opravit cenu s DPH na 120,00 Kč ?"_s);
    // The accepted price has to reach both the buffer, from which it is saved, and the box on the
    // screen.
    EXPECT_EQ(editor->edited()->buffer().currency(u"eu_sdph"_s), money("120"));
    EXPECT_EQ(editor->txtEuSdph->number(4), money("120").units());

    // This second Yes is for the question about saving the changes on closing.
    m_messages.answer(platform::Answer::Yes);
    EXPECT_TRUE(editor->releaseForm());
    EXPECT_EQ(stored(u"eu_sdph"_s, id).toLongLong(), money("120").units());

    // With no price without VAT the other direction writes it without asking.
    const qint64 second = newItem(u"2"_s, u"Matice"_s);
    exec(u"UPDATE CENIK SET saz_dph = 20 WHERE id = ?"_s, {second});
    editor = openEditor(second);
    ASSERT_NE(editor, nullptr);
    m_messages.clear();
    type(editor->txtEuSdph, u"240"_s);
    EXPECT_TRUE(boxes().isEmpty());
    // 240 / 1,20 = 200.
    EXPECT_EQ(editor->edited()->buffer().currency(u"eu"_s), money("200"));
    EXPECT_EQ(editor->txtEu->number(4), money("200").units());
}

TEST_F(FmCenik1Test, VatRateOutsideTheSettingsBecomesTheBaseRate)
{
    const qint64 id = newItem(u"1"_s, u"Šroub"_s);
    FmCenik1 *editor = openEditor(id);
    ASSERT_NE(editor, nullptr);
    // Zero and the four rates of the settings are kept; 7 and 21 are among neither and become 20,
    // the rate in sd2.
    const struct
    {
        const char *typed;
        int kept;
    } cases[] = {{"0", 0}, {"9", 9}, {"10", 10}, {"19", 19}, {"20", 20}, {"7", 20}, {"21", 20}};
    for (const auto &c : cases) {
        m_messages.clear();
        type(editor->txtSazDph, QString::fromUtf8(c.typed));
        EXPECT_EQ(editor->edited()->buffer().integer(u"saz_dph"_s), c.kept) << c.typed;
        EXPECT_EQ(editor->txtSazDph->number(), c.kept) << c.typed;
        // A message is expected only where the kept rate differs from the typed one, so a valid
        // rate has to pass silently.
        EXPECT_EQ(boxes(),
                  c.kept == std::atoi(c.typed) ? QStringList()
                                               : QStringList{u"Sazba DPH byla opravena."_s})
            << c.typed;
    }
}

TEST_F(FmCenik1Test, LeavingTheCodeWritesTheKeyOfTheMode)
{
    // Mode 2 pads the leading number to eight digits, so 12A gives 00000012 followed by A; a code
    // without a leading number gets eight nines in front and sorts behind the numbers. Mode 1
    // keeps the code as it is, in capitals.
    const struct
    {
        int mode;
        const char *code;
        const char *key;
    } cases[] = {{2, "12A", "00000012A"}, {1, "13a", "13A"}, {2, "AB", "99999999AB"}};
    for (const auto &c : cases) {
        exec(u"UPDATE NAST SET ckod_trid = ?"_s, {c.mode});
        // The first and third rows both start from code 92. They do not clash, because the first
        // item has been saved as 12A by then.
        const qint64 id = newItem(u"9"_s + QString::number(c.mode), u"x"_s);
        FmCenik1 *editor = openEditor(id, QString::number(id));
        ASSERT_NE(editor, nullptr);
        type(editor->txtKod, QString::fromUtf8(c.code));
        // The key is in the buffer as soon as the code is left, before anything is saved.
        EXPECT_EQ(editor->edited()->buffer().text(u"klic"_s), QString::fromUtf8(c.key)) << c.code;
        m_messages.answer(platform::Answer::Yes);
        editor->saveButton()->click();
        EXPECT_EQ(stored(u"klic"_s, id), QString::fromUtf8(c.key));
    }
}

TEST_F(FmCenik1Test, ADuplicateCodeIsRefusedOnSaveAndOnClose)
{
    newItem(u"77"_s, u"Vyřazená matice"_s, true);
    newItem(u"77"_s, u"Šroub"_s);
    const qint64 id = newItem(u"78"_s, u"Nový"_s);
    // Lists every item holding the code, the retired one included, and ends each name with a
    // carriage return.
    const QString refusal = u"Kód '77' je již použit u položek:\rŠroub\rVyřazená matice\r"_s;

    FmCenik1 *editor = openEditor(id);
    ASSERT_NE(editor, nullptr);
    type(editor->txtKod, u"77"_s);
    editor->saveButton()->click();
    EXPECT_EQ(boxes(), QStringList{refusal}); // refused before the save question
    EXPECT_FALSE(editor->isReleased());

    // The closing question's Yes runs the same check; the editor stays with the edits.
    m_messages.clear();
    m_messages.answer(platform::Answer::Yes);
    EXPECT_FALSE(editor->releaseForm());
    EXPECT_EQ(boxes(), (QStringList{u"Došlo ke změně dat. Přejete si uložit změny ?"_s, refusal}));
    EXPECT_FALSE(editor->isReleased());
    EXPECT_EQ(editor->txtKod->text(), u"77"_s);
    // The refused code stays in the box only; the table still has the old one.
    EXPECT_EQ(stored(u"kod"_s, id), u"78"_s);

    // A free code goes through.
    type(editor->txtKod, u"79"_s);
    m_messages.clear();
    m_messages.answer(platform::Answer::Yes);
    EXPECT_TRUE(editor->releaseForm());
    EXPECT_EQ(stored(u"kod"_s, id), u"79"_s);
}

TEST_F(FmCenik1Test, NewItemTakesTheNextFreeCodeAndIsRemovedWhenDiscarded)
{
    newItem(u"A0041"_s, u"Šroub"_s);
    newItem(u"A0042"_s, u"Matice"_s);
    exec(u"UPDATE NAST SET next_cen = 'A0041'"_s);
    // The row of a new item exists before its editor opens, here with a code that is already
    // taken.
    const qint64 id = newItem(u"A0041"_s, u"Nová položka"_s);
    FmCenik1 *editor = openEditor(-id, u"Nová položka"_s);
    ASSERT_NE(editor, nullptr);
    // Counting goes on from next_cen past the codes in use: A0041 and A0042 are taken, so A0043 is
    // the first free one.
    EXPECT_EQ(editor->txtKod->text(), u"A0043"_s);
    // Opening alone moves next_cen on, and it holds the code just given out, not the one after it.
    EXPECT_EQ(value(u"SELECT next_cen FROM NAST"_s).toString(), u"A0043"_s);
    EXPECT_FALSE(editor->cmdPrijemka[0]->isEnabled());

    m_messages.answer(platform::Answer::Yes);
    editor->cancelButton()->click();
    EXPECT_EQ(boxes().last(), u"Uzavírám formulář. Chcete zrušit změny?"_s);
    // Discarding a new item deletes its row; undoing the edits alone would leave an empty item in
    // the price list.
    EXPECT_EQ(value(u"SELECT count(*) FROM CENIK WHERE id = ?"_s, {id}).toInt(), 0);
}

TEST_F(FmCenik1Test, PurchasePanelShowsFoundReceiptsAndOpensThem)
{
    exec(u"INSERT INTO POHYB (id, druh, smer, cislo, datum, obdobi) "
         "VALUES (31, 1, 1, 2024007, '2024-03-05', 202403)"_s);
    const qint64 id = newItem(u"1"_s, u"Šroub"_s);
    // The first row points at the receipt inserted above, the second at id 999, which does not
    // exist, and the third at nothing.
    exec(u"UPDATE CENIK SET nakup = 123450, id_pohybn = 31, nakup1 = 99990, id_pohybn1 = 999 "
         "WHERE id = ?"_s,
         {id});
    FmCenik1 *editor = openEditor(id);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->txtCislo[0]->text(), u"2024007"_s);
    EXPECT_EQ(editor->txtDatum[0]->text(), u"05.03.2024"_s);
    EXPECT_EQ(editor->txtNakup[0]->number(4), 123450);
    EXPECT_EQ(editor->txtNakup[1]->number(4), 99990);
    // A document that is gone leaves its row without number and a button to open.
    EXPECT_TRUE(editor->txtCislo[1]->text().isEmpty());
    EXPECT_FALSE(editor->cmdPrijemka[1]->isEnabled());
    EXPECT_FALSE(editor->cmdPrijemka[2]->isEnabled());
    editor->cmdPrijemka[0]->click();
    // Only the receipt is recorded here; the editor opened earlier is not in m_opened.
    ASSERT_EQ(m_opened.size(), 1);
    EXPECT_EQ(m_opened[0].name, u"FMDOKLAD"_s);
    EXPECT_EQ(m_opened[0].caption, u"2024007"_s);
    EXPECT_EQ(m_opened[0].id, 31);
    EXPECT_EQ(m_opened[0].par1, 1);
}

TEST_F(FmCenik1Test, ReadOnlyRightChangesNothingAndClosesWithoutAQuestion)
{
    // Level 3 lets the user read but not write. The editor goes by the right of the price list.
    m_rights[catalogs::FmCenik::Right] = 3;
    const qint64 id = newItem(u"1"_s, u"Šroub"_s);
    // With 100 crowns, a rate of 20 and no price with VAT, leaving txtEu would set 120 if writing
    // were allowed. That makes the zero checked at the end meaningful.
    exec(u"UPDATE CENIK SET saz_dph = 20, eu = 1000000 WHERE id = ?"_s, {id});
    FmCenik1 *editor = openEditor(id);
    ASSERT_NE(editor, nullptr);
    EXPECT_FALSE(editor->saveButton()->isEnabled());
    EXPECT_FALSE(editor->chkVyrazeno->isEnabled());
    EXPECT_TRUE(editor->txtKod->isReadOnly());
    EXPECT_TRUE(editor->txtEu->isReadOnly());
    emit editor->txtEu->editingFinished();
    emit editor->txtEuSdph->editingFinished();
    emit editor->txtKod->editingFinished();
    EXPECT_TRUE(boxes().isEmpty());
    EXPECT_TRUE(editor->releaseForm());
    EXPECT_TRUE(boxes().isEmpty());
    EXPECT_EQ(stored(u"eu_sdph"_s, id).toInt(), 0);
}

} // namespace
} // namespace pricelisttest
