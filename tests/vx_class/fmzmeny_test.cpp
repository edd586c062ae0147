/*
 * Checks that the change viewer lists the NOVINKY entries by date, newest first, and shows the
 * detail of the current row. The fixture opens a session and registers the table's schema,
 * addEntries() fills the table through the alias "n" and closes it again, and the viewer is then
 * opened on that data. A second case leaves the table out and expects a null viewer and one
 * message.
 */
#include "support/vxfixture.h"

#include <platform/cursor.h>
#include <platform/datasession.h>
#include <platform/date.h>
#include <vx_class/filters/fmzmeny.h>
#include <vx_class/grid/vxgrid.h>

#include <QSplitter>

using namespace Qt::StringLiterals;

class FmZmeny : public VxFixture
{
protected:
    void SetUp() override
    {
        VxFixture::SetUp();
        m_session = &newSession();
        platform::SchemaRegistry::add(&vx::fmzmeny::novinky());
    }

    void addEntries()
    {
        ASSERT_TRUE(m_session->createTable(vx::fmzmeny::novinky()));
        auto opened = m_session->use(u"n"_s, u"NOVINKY"_s, platform::OpenMode::Shared);
        ASSERT_TRUE(opened);
        // The dates are deliberately out of order: March, November, June must come out as Export,
        // Zálohy, Tisk karty, so neither insertion order nor its reverse passes.
        const char *entries[][3] = {{"2026-03-01", "Tisk karty", "Karta se tiskne po dnech."},
                                    {"2026-11-20", "Export", "Export do sešitu."},
                                    {"2026-06-15", "Zálohy", "Záloha do ZIP."}};
        for (const auto &entry : entries) {
            platform::Record row = opened.value()->blank();
            row.setDate(u"DATUM"_s, *platform::Date::fromIso(QString::fromUtf8(entry[0])));
            row.setText(u"POPIS"_s, QString::fromUtf8(entry[1]));
            row.setText(u"DETAIL"_s, QString::fromUtf8(entry[2]));
            ASSERT_TRUE(opened.value()->insert(row));
        }
        m_session->close(u"n"_s);
    }

    platform::DataSession *m_session = nullptr;
};

TEST_F(FmZmeny, ListsTheEntriesNewestFirstWithTheTextOfTheSelectedOne)
{
    // ASSERT_* inside addEntries() leaves only that function, so the wrapper is what stops the
    // test.
    ASSERT_NO_FATAL_FAILURE(addEntries());
    {
        // The inner block destroys the viewer before the aliases are checked for being closed.
        auto viewer = vx::fmzmeny::open();
        ASSERT_NE(viewer, nullptr);
        QAbstractItemModel *model = viewer->list()->model();
        QStringList shown;
        for (int row = 0; row < model->rowCount(); ++row)
            shown << model->index(row, 1).data().toString().trimmed();
        EXPECT_EQ(shown, (QStringList{u"Export"_s, u"Zálohy"_s, u"Tisk karty"_s}));
        EXPECT_EQ(viewer->detail(), u"Export do sešitu."_s);
        viewer->list()->setCurrentIndex(model->index(2, 1));
        EXPECT_EQ(viewer->detail(), u"Karta se tiskne po dnech."_s);
        EXPECT_EQ(viewer->splitter()->handleWidth(), 3);
        EXPECT_TRUE(m_session->isOpen(u"POM_ZMENY"_s));
    }
    EXPECT_FALSE(m_session->isOpen(u"POM_ZMENY"_s));
    EXPECT_FALSE(m_session->isOpen(u"NOVINKY"_s));
}

TEST_F(FmZmeny, WithoutTheTableTheViewerDoesNotOpen)
{
    EXPECT_EQ(vx::fmzmeny::open(), nullptr);
    ASSERT_EQ(m_messages.shown().size(), 1);
    EXPECT_TRUE(m_messages.last().text.contains(u"NOVINKY"_s))
        << m_messages.last().text.toStdString();
}
