/*
 * Checks backing up a data folder into cabinet volumes and restoring it. The fixture points the
 * global work folder at a temporary directory with a small database in DATA, and a chooser
 * function stands in for the folder dialog. A backup leaves volumes ZAL_1.CAB onwards and a
 * definition file ZAL.cfg, which the restore reads before it asks for consent. Tests tell an old
 * state from a restored one by the row count of PROBA. The progress window and its packing
 * callback are tested too.
 */
#include <platform/cabarchive.h>
#include <platform/datasession.h>
#include <platform/query.h>
#include <platform/scriptedmessages.h>
#include <vx_class/backup/cabzaloha.h>
#include <vx_class/backup/fm_zalp.h>
#include <vx_class/core/globals.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class CabZaloha : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_work.isValid());
        // The work folder is global to the process, so the old value is kept and put back in
        // TearDown for the tests that follow.
        m_saved = vx::globals().workFolder;
        vx::globals().workFolder = m_work.path();
        QDir(m_work.path()).mkpath(u"DATA"_s);
        auto session = platform::DataSession::open(data(), {true});
        ASSERT_TRUE(session.ok());
        m_session = std::move(session).value();
        ASSERT_TRUE(m_session->exec(u"CREATE TABLE PROBA(nazev TEXT)"_s).ok());
        // One row stands for the state at backup time; tests add a second one afterwards, so a
        // count of 1 means restored and 2 means untouched.
        ASSERT_TRUE(m_session->exec(u"INSERT INTO PROBA VALUES('první')"_s).ok());
    }
    void TearDown() override { vx::globals().workFolder = m_saved; }
    QString data() const { return QDir(m_work.path()).filePath(u"DATA"_s); }
    // Asks through the session opened in SetUp, so after a restore it also shows that this session
    // sees the restored data.
    int rows()
    {
        auto query = m_session->query(u"SELECT count(*) FROM PROBA"_s);
        EXPECT_TRUE(query.exec().ok());
        EXPECT_TRUE(query.next().value());
        return query.value(0).toInt();
    }
    // Answers with a fixed folder without showing a dialog. A relative answer such as "cab" is
    // taken from the work folder, where the tests then look for the files.
    static vx::CabZaloha::Chooser folder(const QString &chosen)
    {
        return [chosen](const QString &, const QString &, bool) -> std::optional<QString> {
            return chosen;
        };
    }

    // Members are destroyed in reverse order: the message scope goes before the messages it refers
    // to, and the session closes the database before the temporary directory is deleted.
    QTemporaryDir m_work;
    QString m_saved;
    std::unique_ptr<platform::DataSession> m_session;
    platform::ScriptedMessages m_messages;
    platform::MessagesScope m_scope{m_messages};
};

TEST_F(CabZaloha, BackupIntoAFolderAndRestoreFromIt)
{
    QDir(m_work.path()).mkpath(u"cab"_s);
    // A second volume left from an earlier, larger backup. The new backup needs one volume and
    // must remove this one, or the folder would mix two backups.
    QFile old(QDir(m_work.path()).filePath(u"cab/ZAL_2.CAB"_s));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.close();
    vx::CabZaloha(folder(u"cab"_s)).zuloz(u"DATA\\"_s);
    EXPECT_TRUE(QFile::exists(QDir(m_work.path()).filePath(u"cab/ZAL_1.CAB"_s)));
    EXPECT_FALSE(QFile::exists(QDir(m_work.path()).filePath(u"cab/ZAL_2.CAB"_s)));
    EXPECT_TRUE(QFile::exists(QDir(m_work.path()).filePath(u"cab/ZAL.cfg"_s)));
    auto names = platform::CabArchive::entries(QDir(m_work.path()).filePath(u"cab/ZAL_1.CAB"_s));
    ASSERT_TRUE(names.ok());
    EXPECT_EQ(names.value(), QStringList{u"DTAVRO.sqlite"_s});
    EXPECT_EQ(m_messages.boxTexts().last(), u"Počet vytvořených souborů:          1"_s);

    ASSERT_TRUE(m_session->exec(u"INSERT INTO PROBA VALUES('druhý')"_s).ok());
    // The restore overwrites data, so it asks first and goes on only after Yes.
    m_messages.answer(platform::Answer::Yes);
    QDate when;
    EXPECT_TRUE(vx::CabZaloha(folder(u"cab"_s)).zobnov(u"DATA\\"_s, {}, &when));
    // The restore hands back the date of the backup, which was made just above.
    EXPECT_EQ(when, QDate::currentDate());
    EXPECT_EQ(rows(), 1);
}

TEST_F(CabZaloha, RestoreWithoutItsDefinitionFileOrDeclinedChangesNothing)
{
    QDir(m_work.path()).mkpath(u"prazdna"_s);
    // No answer is queued, since the missing ZAL.cfg must be noticed before the question is asked.
    EXPECT_FALSE(vx::CabZaloha(folder(u"prazdna"_s)).zobnov(u"DATA\\"_s));
    EXPECT_EQ(m_messages.boxTexts().last(), u"Nenašel jsem definiční soubor zálohy."_s);

    // The folder "cab" does not exist yet; the backup creates it.
    vx::CabZaloha(folder(u"cab"_s)).zuloz(u"DATA\\"_s);
    ASSERT_TRUE(m_session->exec(u"INSERT INTO PROBA VALUES('druhý')"_s).ok());
    m_messages.answer(platform::Answer::No);
    EXPECT_FALSE(vx::CabZaloha(folder(u"cab"_s)).zobnov(u"DATA\\"_s));
    EXPECT_EQ(rows(), 2);

    // An empty optional means that the user cancelled the choice, unlike an empty folder name.
    const vx::CabZaloha::Chooser cancelled
        = [](const QString &, const QString &, bool) { return std::optional<QString>(); };
    vx::CabZaloha(cancelled).zuloz(u"DATA\\"_s);
    EXPECT_EQ(m_messages.boxTexts().last(), u"Záloha nebyla provedena !"_s);
}

TEST_F(CabZaloha, BackupWhoseDefinitionFileCannotBeWrittenFails)
{
    // A folder where ZAL.cfg should go: the volume alone could never be restored.
    QDir(m_work.path()).mkpath(u"cab/ZAL.cfg"_s);
    vx::CabZaloha(folder(u"cab"_s)).zuloz(u"DATA\\"_s);
    EXPECT_EQ(m_messages.boxTexts().last(), u"Chyba při komprimaci - záloha nebyla vytvořena !"_s);
    // The volume itself may have been packed by then, so the test also makes sure that no success
    // message came before the error.
    EXPECT_FALSE(m_messages.boxTexts().contains(u"Počet vytvořených souborů:          1"_s));
}

// A count of 0 is read as one volume, so a backup with such a definition file can still be
// restored from ZAL_1.CAB.
TEST_F(CabZaloha, DefinitionFileCountingNoVolumeRestoresOne)
{
    vx::CabZaloha(folder(u"cab"_s)).zuloz(u"DATA\\"_s);
    QFile cfg(QDir(m_work.path()).filePath(u"cab/ZAL.cfg"_s));
    // Opening with WriteOnly truncates the file, so the three lines replace what the backup wrote.
    ASSERT_TRUE(cfg.open(QIODevice::WriteOnly));
    cfg.write("ZAL_POC=0\nZAL_DAT=15.11.2010\nZAL_TIM=10:20:30\n");
    cfg.close();
    ASSERT_TRUE(m_session->exec(u"INSERT INTO PROBA VALUES('druhý')"_s).ok());
    m_messages.answer(platform::Answer::Yes);
    QDate when;
    EXPECT_TRUE(vx::CabZaloha(folder(u"cab"_s)).zobnov(u"DATA\\"_s, {}, &when));
    // The date is written day first: 15.11.2010 is 15 November.
    EXPECT_EQ(when, QDate(2010, 11, 15));
    EXPECT_TRUE(
        m_messages.boxTexts().contains(u"Zaloha ze dne 15.11.2010 / 10:20:30. Obnovit data?"_s));
    EXPECT_EQ(rows(), 1);
}

struct PackerReport
{
    const char *name;
    // The volume count is taken from the digits after "ZAL_" in this path.
    const char *volume;
    qint64 done;
    qint64 total;
    int volumes; // the number of volumes afterwards (from 1 before)
    // The share has one decimal after a comma: 1 of 8 is "12,5%". A total of 0 gives "0,0%" and
    // must not be divided by.
    const char *percent;
};

class CabZalohaProgress : public ::testing::TestWithParam<PackerReport>
{};

TEST_P(CabZalohaProgress, ShowsTheFileTheVolumeAndTheShareDone)
{
    vx::CabZaloha cab;
    // A first report with no file name opens the form and sets the count to 1, the starting point
    // of the cases.
    cab.zzqpck(u"/zal/ZAL_1.CAB"_s, {}, 0, 1);
    const PackerReport &report = GetParam();
    cab.zzqpck(QString::fromUtf8(report.volume), u"DTAVRO.sqlite"_s, report.done, report.total);
    EXPECT_EQ(cab.volumes(), report.volumes);
    ASSERT_NE(cab.progressForm(), nullptr);
    EXPECT_EQ(cab.progressForm()->file(), u"DTAVRO.sqlite"_s);
    EXPECT_EQ(cab.progressForm()->volume(), QString::fromUtf8(report.volume));
    EXPECT_EQ(cab.progressForm()->percent(), QString::fromUtf8(report.percent));
}

// The volume number has at most three digits: ZAL_1234.CAB counts as 123.
INSTANTIATE_TEST_SUITE_P(
    Cases,
    CabZalohaProgress,
    ::testing::Values(PackerReport{"first_volume", "/zal/ZAL_1.CAB", 0, 800, 1, "0,0%"},
                      PackerReport{"share_with_one_decimal", "/zal/ZAL_1.CAB", 1, 8, 1, "12,5%"},
                      PackerReport{"later_volume", "/zal/ZAL_12.CAB", 800, 800, 12, "100,0%"},
                      PackerReport{
                          "at_most_three_digits", "/zal/ZAL_1234.CAB", 5, 10, 123, "50,0%"},
                      PackerReport{"no_input", "/zal/ZAL_2.CAB", 0, 0, 2, "0,0%"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(CabZaloha, ProgressFormLivesOnlyWhileThePackingRuns)
{
    vx::CabZaloha cab(folder(u"cab"_s));
    cab.zuloz(u"DATA\\"_s);
    // The form is gone once zuloz returns, while the volume count stays readable and matches
    // ZAL_POC in the definition file.
    EXPECT_EQ(cab.progressForm(), nullptr);
    EXPECT_EQ(cab.volumes(), 1);
    QFile cfg(QDir(m_work.path()).filePath(u"cab/ZAL.cfg"_s));
    ASSERT_TRUE(cfg.open(QIODevice::ReadOnly));
    EXPECT_TRUE(cfg.readAll().startsWith("ZAL_POC=1\n"));
}

TEST(CabArchive, TellsEachFileAsItsPackingBegins)
{
    QTemporaryDir dir;
    QStringList files;
    for (const QString &name : {u"A.sqlite"_s, u"B.layout"_s}) {
        QFile file(QDir(dir.path()).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(name.toUtf8().repeated(100));
        files << file.fileName();
    }
    QStringList told;
    // The files are passed with full paths, but the callback gets bare names, in the order of the
    // list.
    ASSERT_TRUE(platform::CabArchive::create(QDir(dir.path()).filePath(u"ZAL_1.CAB"_s),
                                             files,
                                             [&](const QString &name) { told << name; })
                    .ok());
    EXPECT_EQ(told, (QStringList{u"A.sqlite"_s, u"B.layout"_s}));
}

TEST(FmZalp, CannotBeClosedByTheUser)
{
    vx::fm_zalp form;
    form.show();
    EXPECT_FALSE(form.isModal());
    EXPECT_TRUE(form.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(form.windowFlags() & Qt::WindowCloseButtonHint);
    // Escape would reject a dialog: it is not offered here.
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_TRUE(form.isVisible());
    // Closing from code must still work, since that is how the form goes away when neither the
    // keyboard nor a title button can close it.
    form.close();
    EXPECT_FALSE(form.isVisible());
}

} // namespace
