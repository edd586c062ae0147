/*
 * Tests the choice of a business partner: the lookup dialog HlAfm and the block CntAfm that
 * searches through it. The lookup runs its query in the constructor and leaves the matches in the
 * session's cursor AFM1. A single match is answered at once through xid_afm, and only several
 * matches build the dialog. The block takes the resulting id, fills its boxes and tells the screen
 * through skip, or empties itself and calls cleared when nothing was chosen.
 */
#include "support/blockfixture.h"

#include <platform/cursor.h>
#include <shell/cntafm.h>
#include <shell/hlafm.h>
#include <shell/listgrid.h>
#include <shell/searchbutton.h>
#include <vx_class/buttons/cmdbutton.h>
#include <vx_class/controls/maskbox.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QTest>

using namespace Qt::StringLiterals;
using blocktest::BlockFixture;
using shell::CntAfm;
using shell::HlAfm;

namespace {

// ---- which partners the lookup offers

struct OfferCase
{
    const char *name;
    const char *field;
    const char *value;
    std::vector<qint64> ids; // in the order of the code; 1 is the starting rows' partner
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// struct; without it a failing case would be printed as raw bytes.
void PrintTo(const OfferCase &c, std::ostream *out)
{
    *out << c.name;
}

class PartnerLookupOffers : public BlockFixture, public ::testing::WithParamInterface<OfferCase>
{};

TEST_P(PartnerLookupOffers, MatchesTypedTextAsDataAndLeavesRetiredOut)
{
    const OfferCase &c = GetParam();
    // The search is finished when the constructor returns, so the cursor can be examined right
    // away.
    HlAfm lookup(session(), QString::fromUtf8(c.field), QString::fromUtf8(c.value));
    platform::Cursor *offered = session().cursor(u"AFM1"_s);
    ASSERT_NE(offered, nullptr);
    EXPECT_EQ(ids(*offered), c.ids);
    // The dialog exists only when there is something to choose from. One match gives its id
    // directly; no match and several matches both leave 0.
    EXPECT_EQ(lookup.created(), c.ids.size() > 1);
    EXPECT_EQ(lookup.xid_afm(), c.ids.size() == 1 ? c.ids.front() : 0);
}

// Partners 1 and 14 are offered for each of the three ICO values, while 12 fits only the beginning
// 1234. Names match anywhere, without regard to case and outer blanks. A percent sign finds
// nothing because it is taken as text and not as a wildcard. Code 300 belongs to the retired
// partner 13.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    PartnerLookupOffers,
    ::testing::Values(OfferCase{"CodeEquals", "KOD", "100", {11}},
                      OfferCase{"RetiredCodeFindsNothing", "KOD", "300", {}},
                      OfferCase{"IcoBeginning", "ICO", "1234", {1, 14, 11, 12}},
                      OfferCase{"IcoFullAndEmptyIco", "ICO", "12345678", {1, 14, 11}},
                      OfferCase{"IcoShorterStored", "ICO", "9", {1, 14}},
                      OfferCase{"NameInCzechCapitals", "NAZEV1", "novák", {14, 11}},
                      OfferCase{"NameWithApostrophe", "NAZEV1", "'", {12}},
                      OfferCase{"NameWithQuotes", "NAZEV1", " \"trade\" ", {12}},
                      OfferCase{"NameWithPercent", "NAZEV1", "%", {}},
                      OfferCase{"SecondLine", "NAZEV2", "S.R.O.", {11}},
                      OfferCase{"Street", "ULICE", "á", {11, 12}},
                      OfferCase{"TownOfARetiredToo", "MESTO", "brno", {11}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(BlockFixture, PartnerLookupIsAMaximisableDialogThatChoosesTheCurrentRow)
{
    HlAfm lookup(session(), u"ICO"_s, u"1234"_s);
    ASSERT_TRUE(lookup.created());
    EXPECT_EQ(lookup.windowTitle(), u"Výběr z adresáře"_s);
    EXPECT_TRUE(lookup.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(lookup.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(lookup.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(lookup.chooseButton()->toolTip(), u"Výběr aktuální položky"_s);
    QStringList headers;
    for (int column = 0; column < lookup.grid()->model()->columnCount(); ++column)
        headers << lookup.grid()->model()->headerData(column, Qt::Horizontal).toString();
    EXPECT_EQ(headers,
              (QStringList{u"Kód"_s, u"Název1"_s, u"Název 2"_s, u"Ulice a č.p."_s, u"Město"_s}));
    lookup.show();
    EXPECT_EQ(lookup.minimumSize(), lookup.size()); // never smaller than it opened
    // The value 1234 offers 1, 14, 11, 12 in this order, so row 3 is partner 12. The row must be
    // current before the click, since the button takes the current one.
    lookup.grid()->setCurrentIndex(lookup.grid()->model()->index(3, 0));
    QTest::mouseClick(lookup.chooseButton(), Qt::LeftButton);
    EXPECT_EQ(lookup.xid_afm(), 12);
    EXPECT_EQ(lookup.QDialog::result(), QDialog::Accepted);
}

// ---- the block's search

struct SearchCase
{
    const char *name;
    const char *field;
    const char *typed;
    // A cancelled lookup answers 0.
    qint64 pick; // the lookup's answer when it is shown; -1: it must not be shown
    // The partner expected in the block afterwards; 0 means that it was emptied.
    qint64 idAfm;
    const char *nazev1;
};

void PrintTo(const SearchCase &c, std::ostream *out)
{
    *out << c.name;
}

class PartnerBlockSearch : public BlockFixture, public ::testing::WithParamInterface<SearchCase>
{};

TEST_P(PartnerBlockSearch, TakesThePartnerOrClearsSilently)
{
    const SearchCase &c = GetParam();
    auto *block = new CntAfm(session());
    ASSERT_NO_FATAL_FAILURE(place(block));
    block->nacti(11); // the screen's partner before the search
    // Plays the screen's own copy of the partner, which only the two hooks below may change. It
    // starts at 11, so a search that calls neither hook leaves a visible mismatch.
    qint64 documentPartner = 11;
    int skipped = 0;
    block->skip = [&] {
        ++skipped;
        // Reads the id from the block, so the block must have set it before it calls skip.
        documentPartner = block->id_afm;
    };
    block->cleared = [&] { documentPartner = 0; };
    int shown = 0;
    // Answers in place of the modal dialog and counts the calls. For "novák" the matches are 14
    // and 11, so it is called once and its answer 14 ends up in the block and the document.
    block->showLookup = [&](HlAfm &) {
        ++shown;
        return c.pick;
    };
    const QString field = QString::fromUtf8(c.field);
    // The casts give the branches one common type, which the conditional operator needs. Any field
    // other than the first three falls to the town box.
    QLineEdit *box = field == u"KOD"_s      ? static_cast<QLineEdit *>(block->kod())
                     : field == u"ICO"_s    ? static_cast<QLineEdit *>(block->ico())
                     : field == u"NAZEV1"_s ? static_cast<QLineEdit *>(block->nazev1())
                                            : static_cast<QLineEdit *>(block->mesto());
    box->setText(QString::fromUtf8(c.typed));
    block->hledej(field);

    EXPECT_EQ(shown, c.pick < 0 ? 0 : 1);
    EXPECT_EQ(block->id_afm, c.idAfm);
    EXPECT_EQ(block->nazev1()->text(), QString::fromUtf8(c.nazev1));
    // A search without a result clears the block but shows no message.
    EXPECT_TRUE(messages().shown().isEmpty());
    // The document never keeps a partner the block no longer shows.
    EXPECT_EQ(documentPartner, c.idAfm);
    EXPECT_EQ(skipped, c.idAfm != 0 ? 1 : 0);
    const bool tabStops = block->kod()->focusPolicy() & Qt::TabFocus;
    EXPECT_EQ(tabStops, c.idAfm == 0); // after a pick Tab goes past the block
    if (c.idAfm == 0) {
        EXPECT_EQ(block->kod()->number(), 0);
        EXPECT_TRUE(block->mesto()->text().isEmpty());
    }
}

// MESTO "praha" has the single match 12, so the lookup must stay hidden; ICO "1234" has four
// matches, and cancelling there empties the block.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    PartnerBlockSearch,
    ::testing::Values(
        SearchCase{"OneMatchAtOnce", "MESTO", "praha", -1, 12, "O'Neil \"Trade\""},
        SearchCase{"PickFromLookup", "NAZEV1", "novák", 14, 14, "Novák a syn"},
        SearchCase{"CancelledLookup", "ICO", "1234", 0, 0, ""},
        SearchCase{"RetiredCode", "KOD", "300", -1, 0, ""},
        SearchCase{"ApostropheName", "NAZEV1", "o'neil", -1, 12, "O'Neil \"Trade\""}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(BlockFixture, PartnerBlockShowsAPartnerByIdAndMovesToTheSearchButtons)
{
    auto *block = new CntAfm(session());
    ASSERT_NO_FATAL_FAILURE(place(block));
    block->nacti(13); // retired: shown all the same
    EXPECT_EQ(block->id_afm, 13);
    EXPECT_EQ(block->kod()->number(), 300);
    EXPECT_EQ(block->nazev1()->text(), u"Žába"_s);
    block->nacti(11);
    EXPECT_EQ(block->ulice()->text(), u"Dlouhá 5"_s);
    EXPECT_EQ(block->psc()->text(), u"60200"_s);
    EXPECT_EQ(block->ico()->text().trimmed(), u"12345678"_s);
    // An unknown id is kept and not reset to 0; the name box shows the number so that the user can
    // see which partner is missing.
    block->nacti(99);
    EXPECT_EQ(block->id_afm, 99);
    EXPECT_EQ(block->kod()->number(), 0);
    EXPECT_EQ(block->nazev1()->text(), u"ID: 99 ???"_s);
    EXPECT_TRUE(block->mesto()->text().isEmpty());
    block->nacti(0);
    EXPECT_EQ(block->id_afm, 0);
    EXPECT_TRUE(block->nazev1()->text().isEmpty());
    EXPECT_FALSE(block->button(u"KOD"_s)->isEnabled()); // code 0 is nothing to search

    // The name box is empty as well after nacti(0), so its button has nothing to search for
    // either.
    EXPECT_FALSE(block->button(u"NAZEV1"_s)->isEnabled());
    // Reached by mouse only, so Tab does not stop at it.
    EXPECT_EQ(block->button(u"ULICE"_s)->focusPolicy(), Qt::ClickFocus);
    EXPECT_EQ(block->button(u"ICO"_s)->toolTip(), u"Vyhledat podle IČO "_s);
    block->nazev1()->setFocus();
    QTest::keyClicks(block->nazev1(), u"nov"_s);
    // Leaving the box with typed text brings the focus to its search button, even though another
    // widget asked for it.
    m_next->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(QApplication::focusWidget(), block->button(u"NAZEV1"_s));
    // The switch wins over the typed text, which alone would keep the button enabled.
    block->setSearchEnabled(false);
    EXPECT_FALSE(block->button(u"NAZEV1"_s)->isEnabled());
}

} // namespace
