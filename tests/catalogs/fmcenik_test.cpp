// The price list: key rebuild on opening, the order of both modes, new items, retiring, the
// ways to the editor and the stock card, and the rights.
#include "support/pricelistfixture.h"

#include <catalogs/fmcenik.h>
#include <platform/cursor.h>
#include <shell/listgrid.h>

#include <QPushButton>

using namespace Qt::StringLiterals;

namespace pricelisttest {
namespace {

class FmCenikTest : public PriceListFixture
{
protected:
    // Null when the list refuses to open, as it does for a user without the right.
    catalogs::FmCenik *openList() { return qobject_cast<catalogs::FmCenik *>(open(u"FMCENIK"_s)); }
    // Reads the first column from the grid's model, so it gives the codes in the order shown and
    // not in that of the table. They are trimmed because only the code matters here, not any
    // blanks around it.
    QStringList shownCodes(catalogs::FmCenik &list)
    {
        QStringList codes;
        auto *model = list.grid->model();
        for (int r = 0; r < model->rowCount(); ++r)
            codes << model->index(r, 0).data().toString().trimmed();
        return codes;
    }
};

TEST_F(FmCenikTest, OpeningRebuildsTheKeysOfAChangedModeOnceAndListsInTheirOrder)
{
    // Entered out of order, so that the order checked below can come only from the keys.
    for (const char *code : {"A1", "100", "10A", "2", "10"})
        newItem(QString::fromUtf8(code), u"x"_s);
    // A ckod_tridp that differs from ckod_trid tells the list that the keys were built for another
    // mode.
    exec(u"UPDATE NAST SET ckod_trid = 2, ckod_tridp = 1"_s);
    catalogs::FmCenik *list = openList();
    ASSERT_NE(list, nullptr);
    // Numbers sort by value and codes starting with a letter come last: 10 becomes 00000010, 10A
    // becomes 00000010A and so falls between 10 and 100.
    EXPECT_EQ(shownCodes(*list), (QStringList{u"2"_s, u"10"_s, u"10A"_s, u"100"_s, u"A1"_s}));
    // The mode of the keys is noted after the rebuild, which is what spares the next opening from
    // doing it again.
    EXPECT_EQ(value(u"SELECT ckod_tridp FROM NAST"_s).toInt(), 2);
    EXPECT_EQ(list->grid->model()->index(0, 0).data(Qt::TextAlignmentRole).toInt()
                  & Qt::AlignHorizontal_Mask,
              Qt::AlignRight);
    // The keys are checked on opening, so the list has to be closed before the second part can
    // test that.
    list->releaseForm();

    // Keys already of the mode are not touched again.
    exec(u"UPDATE CENIK SET klic = 'Z' WHERE kod = '2'"_s);
    list = openList();
    ASSERT_NE(list, nullptr);
    // The key Z written by hand puts code 2 at the end. A second rebuild would have brought it
    // back to the front.
    EXPECT_EQ(shownCodes(*list), (QStringList{u"10"_s, u"10A"_s, u"100"_s, u"A1"_s, u"2"_s}));
}

TEST_F(FmCenikTest, NewItemIsStoredWithTheDefaultsAndOpensItsEditor)
{
    exec(u"INSERT INTO CENIK_U (id, nazev) VALUES (4, 'Zboží')"_s);
    // next_cen has nine characters on purpose; the stored code is cut to the first eight.
    exec(u"UPDATE NAST SET next_cen = '123456789', c_saz_dph = 21, c_jm = 'kg', c_id_ucto = 4"_s);
    // Has to come before the click that opens the editor, so that m_opened shows what the list
    // passes to it.
    standIn(u"FMCENIK1"_s);
    catalogs::FmCenik *list = openList();
    ASSERT_NE(list, nullptr);

    // No must leave neither a row nor an opened editor behind.
    m_messages.answer(platform::Answer::No);
    list->cmdNova->click();
    EXPECT_EQ(value(u"SELECT count(*) FROM CENIK"_s).toInt(), 0);
    EXPECT_TRUE(m_opened.isEmpty());

    m_messages.answer(platform::Answer::Yes);
    list->cmdNova->click();
    EXPECT_EQ(boxes().last(), u"Založit novou položku do ceníku ?"_s);
    const qint64 id = value(u"SELECT max(id) FROM CENIK"_s).toLongLong();
    // The key is still empty, since the editor writes it when the code is left. A NULL in any of
    // these columns would turn the whole joined text into NULL, so the comparison also shows that
    // each one is filled.
    EXPECT_EQ(value(u"SELECT kod || '|' || nazev || '|' || saz_dph || '|' || jm || '|' || id_ucto "
                    "|| '|' || klic || '|' || uzivzal || '|' || vyrazeno FROM CENIK"_s)
                  .toString(),
              u"12345678|Nová položka|21|kg|4||0|0"_s);
    ASSERT_EQ(m_opened.size(), 1);
    EXPECT_EQ(m_opened[0].name, u"FMCENIK1"_s);
    EXPECT_EQ(m_opened[0].caption, u"Nová položka"_s);
    // The minus sign tells the editor that the item is new, which lets it give out a code and
    // delete the row when discarded.
    EXPECT_EQ(m_opened[0].id, -id);
    // The new row is in the open list without reopening it.
    EXPECT_EQ(shownCodes(*list), QStringList{u"12345678"_s});
}

TEST_F(FmCenikTest, RetiringMarksTheItemOnlyOnYes)
{
    newItem(u"1"_s, u"Šroub"_s);
    catalogs::FmCenik *list = openList();
    ASSERT_NE(list, nullptr);
    // No goes first, while the item is still unmarked; after a Yes it could no longer show that
    // nothing changed.
    for (const int answer : {platform::Answer::No, platform::Answer::Yes}) {
        m_messages.answer(answer);
        list->cmdSmazat->click();
        EXPECT_EQ(boxes().last(), u"Označit položku jako vyřazenou ?"_s);
        EXPECT_EQ(value(u"SELECT vyrazeno FROM CENIK"_s).toBool(), answer == platform::Answer::Yes);
    }
    // Still listed, in the colour of a retired row.
    EXPECT_EQ(shownCodes(*list), QStringList{u"1"_s});
    EXPECT_EQ(list->grid->model()->index(0, 1).data(Qt::BackgroundRole).value<QColor>(),
              QColor(255, 212, 212));
}

TEST_F(FmCenikTest, OpenAndCardButtonsOpenTheCurrentItemAndNothingOnAnEmptyList)
{
    standIn(u"FMCENIK1"_s);
    catalogs::FmCenik *list = openList();
    ASSERT_NE(list, nullptr);
    // With no current row both buttons must do nothing, rather than open a form for an item that
    // does not exist.
    list->cmdOtevrit->click();
    list->cmdKarta->click();
    EXPECT_TRUE(m_opened.isEmpty());
    // Closed and opened again so that the list reads the item added next.
    list->releaseForm();

    const qint64 id = newItem(u"0042"_s, u"Matice"_s);
    list = openList();
    ASSERT_NE(list, nullptr);
    list->cmdOtevrit->click();
    list->cmdKarta->click();
    ASSERT_EQ(m_opened.size(), 2);
    EXPECT_EQ(m_opened[0].name, u"FMCENIK1"_s);
    EXPECT_EQ(m_opened[1].name, u"FMKARTA"_s);
    for (const Opened &o : m_opened) {
        // The caption is the code as text, with its leading zeros.
        EXPECT_EQ(o.caption, u"0042"_s);
        // An existing item is passed with its positive id, unlike a new one.
        EXPECT_EQ(o.id, id);
        EXPECT_EQ(o.par1, 0);
    }
}

TEST_F(FmCenikTest, RightsDecideWhetherItOpensAndWhetherItWrites)
{
    // Level 2 opens and writes, 3 opens for reading only, and 1 does not open at all.
    const struct
    {
        int level;
        bool opens;
        bool writes;
    } cases[] = {{2, true, true}, {3, true, false}, {1, false, false}};
    for (const auto &c : cases) {
        m_rights[catalogs::FmCenik::Right] = c.level;
        m_messages.clear();
        catalogs::FmCenik *list = openList();
        EXPECT_EQ(list != nullptr, c.opens) << c.level;
        if (!list) {
            EXPECT_EQ(boxes(), QStringList{u"Nemáte právo přístupu."_s});
            continue;
        }
        EXPECT_EQ(list->cmdNova->isEnabled(), c.writes) << c.level;
        EXPECT_EQ(list->cmdSmazat->isEnabled(), c.writes) << c.level;
        // Opening an item and printing change nothing in the list, so they stay available without
        // the right to write.
        EXPECT_TRUE(list->cmdOtevrit->isEnabled());
        EXPECT_TRUE(list->cmdTisk->isEnabled());
        // Closed so that the next level is tried on a newly opened list.
        list->releaseForm();
    }
}

} // namespace
} // namespace pricelisttest
