// The record clipboard: cut, copy and paste through the clipboard table.
#include "support/vxfixture.h"

#include <platform/cursor.h>
#include <vx_class/tables/recordclipboard.h>

#include <QDir>

using namespace Qt::StringLiterals;

namespace {

// Starts each test with two records, A-100 and B-200, and the pointer on the first. The base
// set-up has to run first, because the data folder and m_vx used here come from it.
class Clipboard : public VxFixture
{
protected:
    void SetUp() override
    {
        VxFixture::SetUp();
        vx::globals().setDataFolder(dataFolder());
        m_session = &newSession();
        // A table whose code is no unique key, so that a paste may repeat it.
        ASSERT_TRUE(m_session->createTable(*platform::findTable(u"SKLADY"_s)).ok());
        ASSERT_TRUE(m_vx->use(u"SKLADY"_s, u"SKLADY"_s));
        m_items = m_session->cursor(u"SKLADY"_s);
        for (const char *code : {"A-100", "B-200"}) {
            platform::Record row = m_items->blank();
            row.setText(u"zkratka"_s, QString::fromLatin1(code));
            ASSERT_TRUE(m_items->insert(row).ok());
        }
        // Inserting moves on from the first record, and the tests count on copying A-100, so the
        // pointer is put back explicitly.
        ASSERT_TRUE(m_items->first());
    }

    // Both pointers are borrowed: the session comes from newSession() and the cursor from that
    // session, so nothing here deletes them.
    platform::DataSession *m_session = nullptr;
    platform::Cursor *m_items = nullptr;
};

struct PasteCase
{
    const char *name;
    // Handed to the paste as a key field; a field named here keeps the value of the target record.
    const char *key1;
    const char *codeAfter;
};

class ClipboardPaste : public Clipboard, public ::testing::WithParamInterface<PasteCase>
{};

TEST_P(ClipboardPaste, OverwritesFieldsOfTheSameNameExceptKeysAndTheId)
{
    vx::RecordClipboard clipboard(*m_vx);
    ASSERT_TRUE(clipboard.copy(vx::RecordClipboard::Copy));
    EXPECT_EQ(m_messages.last().text, u"Záznam byl zkopírován do klipboardu."_s);
    // The copy was taken from A-100 and the paste goes onto B-200, so the code afterwards tells
    // whether the field was overwritten.
    ASSERT_TRUE(m_items->next());
    // Read before the paste, since the same record must still carry this id afterwards.
    const std::int64_t id = m_items->row().integer(u"id"_s);
    ASSERT_TRUE(clipboard.copy(vx::RecordClipboard::Paste, QString::fromLatin1(GetParam().key1)));
    EXPECT_EQ(m_items->row().text(u"zkratka"_s), QString::fromLatin1(GetParam().codeAfter));
    EXPECT_EQ(m_items->row().integer(u"id"_s), id);
    // Still two records: a paste writes over the current one and appends nothing.
    EXPECT_EQ(m_items->count(), 2);
}

// Key names match in either case. Naming the id changes nothing, because it is kept anyway, so the
// code is still overwritten with A-100.
INSTANTIATE_TEST_SUITE_P(Keys,
                         ClipboardPaste,
                         ::testing::Values(PasteCase{"no_keys", "", "A-100"},
                                           PasteCase{"key_in_small_letters", "zkratka", "B-200"},
                                           PasteCase{"key_in_capitals", "ZKRATKA", "B-200"},
                                           PasteCase{"id_named_or_not", "ID", "A-100"}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(Clipboard, CutDeletesTheRecordAndTheClipboardSurvivesAnotherObject)
{
    // The cut and the paste use two separate temporary objects, so the content has to live outside
    // the object that copied it.
    ASSERT_TRUE(vx::RecordClipboard(*m_vx).copy(vx::RecordClipboard::Cut));
    EXPECT_EQ(m_items->count(), 1);
    EXPECT_EQ(m_messages.last().text,
              u"Záznam byl zkopírován do klipboardu a vymazán ze seznamu."_s);
    // After the cut only B-200 is left; the pointer must stand on it before the paste turns its
    // code into A-100.
    ASSERT_TRUE(m_items->first());
    ASSERT_TRUE(vx::RecordClipboard(*m_vx).copy(vx::RecordClipboard::Paste));
    EXPECT_EQ(m_items->row().text(u"zkratka"_s), u"A-100"_s);
}

TEST_F(Clipboard, PasteWithoutClipboardDoesNothingAndAnUnknownModeSaysSo)
{
    vx::RecordClipboard clipboard(*m_vx);
    // Nothing has been copied yet, so the paste returns false and leaves the current record
    // untouched.
    EXPECT_FALSE(clipboard.copy(vx::RecordClipboard::Paste));
    EXPECT_EQ(m_items->row().text(u"zkratka"_s), u"A-100"_s);
    EXPECT_FALSE(clipboard.copy(7));
    EXPECT_EQ(m_messages.last().text, u"Nebyl zadán mód pro metodu VX.COPY(). "_s);
    EXPECT_EQ(m_messages.last().kind, platform::ScriptedMessages::Kind::WaitKey);
}

} // namespace
