// The correction form and its line dialog: opened from the list's gate, the line's edits and
// colours, zeroing, the save with its question and refusals, the list's refreshed row.
#include "support/dokladyfixture.h"

#include <documents/fmdoklad_o.h>
#include <documents/fmdoklad_o1.h>
#include <documents/fmdoklady.h>
#include <model/doklad.h>
#include <platform/currency.h>
#include <platform/cursor.h>
#include <platform/query.h>
#include <shell/listgrid.h>
#include <vx_class/controls/maskbox.h>
#include <vx_class/controls/vxcombobox.h>
#include <vx_class/controls/vxdatum.h>
#include <vx_class/grid/vxgrid.h>

#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>

#include <functional>
#include <vector>

using namespace Qt::StringLiterals;
using documents::FmDokladO;
using documents::FmDokladO1;
using platform::Currency;

namespace {

// Reads Czech notation with its decimal comma; a text that does not parse has no value() to take,
// so pass well-formed numbers.
Currency cy(const char *czech)
{
    return Currency::parse(QString::fromUtf8(czech)).value();
}

// One line for post(). An issue leaves `castka` at 0, since saving values it from the stock: 4
// screws at 100 / 10 = 10 are stored as 40.
struct PostLine
{
    int idCenik;
    const char *mnozst;
    const char *castka = "0";
};

// Each test starts from one receipt and one later issue of the same screws, so a correction of the
// receipt also touches the value and the stock of the issue. The documents are posted through the
// model, and the form is then opened from the list.
class FmDokladOTest : public doctest::DokladyFixture
{
protected:
    void SetUp() override
    {
        DokladyFixture::SetUp();
        if (HasFatalFailure())
            return;
        // Period 2010/11 with 3 stock value places; the documents of post() are dated inside this
        // period.
        setSettings(201011, 3);
        exec(u"INSERT INTO CENIK (id, kod, nazev, jm) VALUES (10, '1001', 'Šroub', 'ks'), "
             "(11, '1002', 'Matice', 'ks')"_s);
        FmDokladO::registerIn(*m_registry);
        // Receipt 1: 10 screws worth 100 and 5 nuts worth 50; issue 2: 4 screws.
        receipt = post(1, 5, {{10, "10", "100"}, {11, "5", "50"}});
        // Must come after the receipt: it takes 4 of the 10 screws, which leaves 6 in stock.
        issue = post(2, 13, {{10, "4"}});
    }

    /// Posts a document in the administrator's session, as another screen would have.
    qint64 post(int smer, int druh, std::vector<PostLine> lines)
    {
        // The tables are opened under their own names for the model and closed again at the end,
        // so that the forms start without them open in this session.
        const QStringList tables{
            u"NAST"_s, u"POHYB"_s, u"POHYBP"_s, u"STAV"_s, u"CRADY"_s, u"CENIK"_s, u"AFM"_s};
        for (const QString &table : tables)
            EXPECT_TRUE(m_admin->use(table, table, platform::OpenMode::Shared));
        model::DokladContext context;
        context.uzDatum = platform::Date::fromYmd(2010, 11, 15);
        context.ddatum = context.uzDatum;
        qint64 id = 0;
        {
            // The inner block ends the Doklad before the tables it works on are closed below.
            auto doklad = model::Doklad::create(*m_admin, context);
            EXPECT_TRUE(doklad && doklad->novy(smer));
            doklad->header().setInteger(u"druh"_s, druh);
            doklad->header().setInteger(u"id_str"_s, 1);
            for (const PostLine &line : lines) {
                platform::Record record = doklad->lines()->blank();
                record.setInteger(u"id_cenik"_s, line.idCenik);
                record.setCurrency(u"mnozst"_s, cy(line.mnozst));
                record.setCurrency(u"castka"_s, cy(line.castka));
                EXPECT_TRUE(doklad->lines()->insert(record).ok());
            }
            EXPECT_TRUE(doklad->uloz());
            // Read after uloz(), since a new document has no id before it is stored.
            id = doklad->id();
        }
        for (const QString &table : tables)
            m_admin->close(table);
        return id;
    }

    // Gives the first column of the first row, or -1 without a row, so a missing row differs from
    // a stored 0. Currency columns come back in ten-thousandths.
    qint64 scalar(const QString &sql, const QVariantList &values = {})
    {
        platform::Query q = m_admin->query(sql);
        EXPECT_TRUE(q.exec(values).ok());
        auto row = q.next();
        return row.ok() && row.value() ? q.value(0).toLongLong() : -1;
    }

    // Puts the lines, the document total and the stock value into one text, so that a single
    // comparison shows whether anything moved. Amounts are in ten-thousandths: "100000/1500000" is
    // 10 pieces worth 150.
    QString stored()
    {
        platform::Query q = m_admin->query(
            u"SELECT group_concat(pmnozst || '/' || pcastka || ' ' || mnozst || '/' || castka, "
            "'; ') FROM (SELECT * FROM POHYBP ORDER BY id)"_s);
        EXPECT_TRUE(q.exec(QVariantList{}).ok());
        EXPECT_TRUE(q.next().value());
        return q.value(0).toString() + u" | "_s
               + QString::number(scalar(u"SELECT sum(castka) FROM POHYB"_s)) + u" | "_s
               + QString::number(scalar(u"SELECT sum(castka) FROM STAV"_s));
    }

    /// Opens the correction of `id` from the list's gate, with the list left open.
    FmDokladO *openFromList(qint64 id)
    {
        documents::FmDoklady *list = openList();
        EXPECT_NE(list, nullptr);
        if (!list)
            return nullptr;
        // The gate acts on the list's current row, so the cursor is moved first and the grid is
        // then brought to it.
        EXPECT_TRUE(list->xpoh()->locate(u"id = ?"_s, {id}).value());
        list->grid()->followCursor();
        list->opravit();
        // Forms are counted from 1, so this is the one opened last. If the gate refused, that is
        // still the list and the cast gives null.
        return qobject_cast<FmDokladO *>(m_manager->formAt(m_manager->titles().size()));
    }

    /// The line dialog runs as `act` drives it instead of its own loop.
    static void driveDialog(FmDokladO &form, std::function<void(FmDokladO1 &)> act)
    {
        // `act` is captured by value because the hook runs after this function has returned. The 0
        // does not decide the outcome; whether the line takes the values depends on
        // dialog.opravit().
        form.runLineDialog = [act](FmDokladO1 &dialog) {
            act(dialog);
            return 0;
        };
    }

    // Fills the box with a count of ten-thousandths, hence the 4. The tests call valid() with the
    // box's name afterwards to have the other boxes follow.
    static void type(vx::MaskBox *box, const char *czech) { box->setNumber(cy(czech).units(), 4); }

    // A cell without a background gives an invalid colour, which equals neither white nor the tint
    // of a changed cell.
    QColor cellColour(FmDokladO &form, int row, int column)
    {
        return form.grid()->model()->index(row, column).data(Qt::BackgroundRole).value<QColor>();
    }

    // Ids of the two posted documents, filled by SetUp().
    qint64 receipt = 0;
    qint64 issue = 0;
};

// Runs the same checks for both directions. The kinds offered are those of the document's own
// direction, 6 for a receipt and 9 for an issue, and the number in the title is compared with the
// stored one.
TEST_F(FmDokladOTest, OpensFromTheListWithTheDocumentAndItsDirection)
{
    struct Case
    {
        bool ofReceipt;
        const char16_t *title, *datum, *ask, *afm;
        int kinds, firstKind;
    };
    for (const Case &c : {Case{true,
                               u"Oprava příjemky č. %1(1)",
                               u"Datum příjmu:",
                               u"Sklad - příjemce:",
                               u"Dodavatel:",
                               6,
                               1},
                          Case{false,
                               u"Oprava výdejky č. %1(2)",
                               u"Datum výdeje:",
                               u"Sklad - výdejce:",
                               u"Odběratel:",
                               9,
                               11}}) {
        FmDokladO *form = openFromList(c.ofReceipt ? receipt : issue);
        ASSERT_NE(form, nullptr);
        const qint64 id = c.ofReceipt ? receipt : issue;
        EXPECT_EQ(form->windowTitle(),
                  QString::fromUtf16(c.title).arg(
                      scalar(u"SELECT cislo FROM POHYB WHERE id = ?"_s, {id})));
        EXPECT_EQ(form->label(u"lbl_datum"_s)->text(), QString::fromUtf16(c.datum));
        EXPECT_EQ(form->label(u"lbl_ask"_s)->text(), QString::fromUtf16(c.ask));
        EXPECT_EQ(form->label(u"lbl_afm"_s)->text(), QString::fromUtf16(c.afm));
        EXPECT_EQ(form->druhBox()->count(), c.kinds);
        EXPECT_EQ(form->druhBox()->itemData(0).toInt(), c.firstKind);
        // The transfer's row stands in its place and cannot be chosen.
        auto *kinds = qobject_cast<QStandardItemModel *>(form->druhBox()->model());
        ASSERT_NE(kinds, nullptr);
        EXPECT_FALSE(kinds->item(1)->isEnabled());
        // The warehouse of a posted document cannot be changed by a correction.
        EXPECT_FALSE(form->askBox()->isEnabled());
        // Kind 5 and 13 carry a cost centre, not a partner.
        EXPECT_TRUE(form->strBox()->isVisibleTo(form));
        // isVisibleTo() asks whether the widget would show if the form did, so the answer does not
        // depend on the form being on screen.
        EXPECT_FALSE(form->label(u"lbl_afm"_s)->isVisibleTo(form));
        EXPECT_EQ(form->lineCount(), c.ofReceipt ? 2 : 1);
        for (const char16_t *caption : {u"Opravit řádek", u"Vynulovat", u" uložit", u" konec"}) {
            bool found = false;
            for (QPushButton *b : form->findChildren<QPushButton *>())
                found = found || b->text() == QString::fromUtf16(caption);
            EXPECT_TRUE(found) << QString::fromUtf16(caption).toStdString();
        }
        // Closes the list and the correction, so that the next round opens both afresh.
        ASSERT_TRUE(m_manager->releaseAll());
    }
}

// Follows one changed amount through the dialog, the cell colours, the total, the save and the
// list. The receipt goes from 100 + 50 to 150 + 50, which raises the price of the screws from 10
// to 15 and with it the value of the later issue.
TEST_F(FmDokladOTest, ACorrectedLineIsColouredAndSavedWithTheRevaluation)
{
    FmDokladO *form = openFromList(receipt);
    ASSERT_NE(form, nullptr);
    // The list was opened first and stays at position 1 under the correction.
    documents::FmDoklady *list = qobject_cast<documents::FmDoklady *>(m_manager->formAt(1));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(cellColour(*form, 0, 5), QColor(255, 255, 255));

    // The amount typed: the price follows it (150 / 10 = 15).
    driveDialog(*form, [](FmDokladO1 &dialog) {
        type(dialog.castka(), "150");
        dialog.valid(u"CASTKA"_s);
        EXPECT_EQ(dialog.cena()->number(4).value(), cy("15").units());
        dialog.opravit();
    });
    form->opravitRadek();
    // The tint marks the cells that differ from the stored line: amount and price changed, while
    // the quantity in column 2 stays white.
    EXPECT_EQ(cellColour(*form, 0, 5), QColor(212, 212, 255));
    EXPECT_EQ(cellColour(*form, 0, 4), QColor(212, 212, 255));
    EXPECT_EQ(cellColour(*form, 0, 2), QColor(255, 255, 255));
    // 150 for the screws and the untouched 50 for the nuts.
    EXPECT_EQ(form->celkem()->number(4).value(), cy("200").units());

    m_messages.clear();
    m_messages.answer(platform::Answer::Yes);
    EXPECT_TRUE(form->ulozit());
    EXPECT_EQ(m_messages.boxTexts(), QStringList{u"Uložit opravy dokladu ?"_s});
    EXPECT_EQ(m_messages.shown().first().type, 36);
    // The issue of 4 screws is re-valued at 15: 60 where it was 40.
    EXPECT_EQ(stored(),
              u"0/0 100000/1500000; 0/0 50000/500000; 100000/1500000 40000/600000 | "
              "2600000 | 1400000"_s);
    EXPECT_EQ(m_manager->titles(), QStringList{documents::FmDoklady::windowTitleText()});
    // Only the corrected document's row is refreshed in the list.
    ASSERT_TRUE(list->xpoh()->locate(u"id = ?"_s, {receipt}).value());
    EXPECT_EQ(list->xpoh()->row().currency(u"castka"_s), cy("200"));
    ASSERT_TRUE(list->xpoh()->locate(u"id = ?"_s, {issue}).value());
    // The stored issue is worth 60 by now; the list still shows the 40 it had read.
    EXPECT_EQ(list->xpoh()->row().currency(u"castka"_s), cy("40"));
}

// A negative quantity is set to 0 and then accepted, so the line does change. Too large an issue
// is refused and the line keeps its 4. The limit counts the document's own quantity as available:
// 6 in stock and the 4 issued make 10, so 10 passes and 11 does not.
TEST_F(FmDokladOTest, TheLineDialogRefusesWhatCannotStand)
{
    struct Case
    {
        bool ofReceipt;
        const char *mnozst;
        const char16_t *message;
        bool taken;       // the dialog's answer went into the line
        const char *kept; // the quantity the line keeps
    };
    const Case cases[] = {
        {true, "-2", u"Nelze záporné množství.", true, "0"},
        {false, "11", u"Nelze vydat do mínusu.", false, "4"},
        {false, "10", nullptr, true, "10"},
    };
    for (const Case &c : cases) {
        FmDokladO *form = openFromList(c.ofReceipt ? receipt : issue);
        ASSERT_NE(form, nullptr);
        m_messages.clear();
        // The lambda may capture by reference, as the dialog runs inside opravitRadek() while `c`
        // is still alive.
        form->runLineDialog = [&](FmDokladO1 &dialog) {
            type(dialog.mnozst(), c.mnozst);
            dialog.valid(u"MNOZST"_s);
            dialog.opravit();
            return 0;
        };
        // A refused " opravit" keeps the dialog open; closed unanswered, it gives back nothing.
        form->opravitRadek();
        platform::Cursor *lines = form->doklad()->lines();
        // The check reads the cursor's current row, so it is placed on the first line.
        lines->first();
        EXPECT_EQ(lines->row().currency(u"mnozst"_s), cy(c.kept)) << c.mnozst;
        // `puv_mnozst` keeps the quantity from before the correction; a difference between the two
        // shows that the dialog's answer was taken.
        EXPECT_EQ(lines->row().currency(u"mnozst"_s) != lines->row().currency(u"puv_mnozst"_s),
                  c.taken)
            << c.mnozst;
        EXPECT_EQ(m_messages.boxTexts(),
                  c.message ? QStringList{QString::fromUtf16(c.message)} : QStringList())
            << c.mnozst;
        ASSERT_TRUE(m_manager->releaseAll());
    }
}

TEST_F(FmDokladOTest, ZeroingMovesOnAndTheLastLineStaysCurrent)
{
    FmDokladO *form = openFromList(receipt);
    ASSERT_NE(form, nullptr);
    form->vynulovat();
    EXPECT_EQ(form->currentLine(), 1);
    form->vynulovat();
    EXPECT_EQ(form->currentLine(), 1);
    EXPECT_EQ(form->celkem()->number(4).value(), 0);
    EXPECT_EQ(cellColour(*form, 1, 2), QColor(212, 212, 255));
}

// Three ways for the save to stop: before the question, at the question, and after a Yes. In each,
// the stored text has to be the same as before and both windows have to stay open.
TEST_F(FmDokladOTest, RefusalsLeaveTheDataAndTheFormAsTheyWere)
{
    const QString before = stored();
    struct Case
    {
        const char *name;
        std::function<void(FmDokladO &)> edit;
        int answer; // to the question; 0: none is asked
        QStringList messages;
    };
    const Case cases[] = {
        {"date outside the period",
         [](FmDokladO &form) { form.datum()->setDate(platform::Date::fromYmd(2010, 12, 1)); },
         0,
         {u"Datum neleží v období 2010/11."_s}},
        {"the question answered No",
         [](FmDokladO &form) { form.vynulovat(); },
         platform::Answer::No,
         {u"Uložit opravy dokladu ?"_s}},
        {"the later issue would take more than the stock",
         [](FmDokladO &form) {
             // The receipt falls to 3 screws while the later issue took 4, so the balance would
             // end at -1.
             form.runLineDialog = [](FmDokladO1 &dialog) {
                 type(dialog.mnozst(), "3");
                 dialog.valid(u"MNOZST"_s);
                 dialog.opravit();
                 return 0;
             };
             form.opravitRadek();
         },
         platform::Answer::Yes,
         {u"Uložit opravy dokladu ?"_s,
          u"Položka: 1001 Šroub\rDoklad 2001 ze dne 15.11.2010\rStav položky se dostane pod "
          "nulu.\rOprava nebyla uložena."_s}},
    };
    for (const Case &c : cases) {
        FmDokladO *form = openFromList(receipt);
        ASSERT_NE(form, nullptr);
        c.edit(*form);
        // Cleared after the edit, so that just the messages of the save are compared.
        m_messages.clear();
        // An answer is prepared where a question is expected; the date is refused before any
        // question.
        if (c.answer)
            m_messages.answer(c.answer);
        EXPECT_FALSE(form->ulozit()) << c.name;
        EXPECT_EQ(m_messages.boxTexts(), c.messages) << c.name;
        EXPECT_EQ(stored(), before) << c.name;
        EXPECT_EQ(m_manager->titles().size(), 2) << c.name;
        ASSERT_TRUE(m_manager->releaseAll());
    }
}

} // namespace
