// Maintenance tasks refused while another workstation runs the program on the data folder: a
// second process of this binary holds the folder's presence mark, as a running program does.
#include "common/helperprocess.h"
#include "support/stockdb.h"

#include <model/uzaverka.h>
#include <model/vymazdata.h>
#include <platform/folderlock.h>
#include <vx_class/core/errorlog.h>
#include <vx_class/core/globals.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include <poll.h>

using namespace Qt::StringLiterals;

using model::Uzaverka;

namespace {

constexpr int WaitMs = 60'000; // a helper that hangs fails the test instead of stalling it

// The helper process: marks its presence on the folder, says so, and holds it until its input
// closes (the test ends it) or the bound runs out. Disabled, so that the suite does not list it.
TEST(PresenceHolder, DISABLED_Run)
{
    const QString folder = qEnvironmentVariable("TAVRO_PRESENCE_FOLDER");
    ASSERT_FALSE(folder.isEmpty()) << "runs only as a helper process";
    ASSERT_TRUE(platform::FolderLock::holdPresence(folder).ok());
    std::fputs("ready\n", stdout);
    std::fflush(stdout);
    pollfd input{0, POLLIN, 0};
    (void)::poll(&input, 1, WaitMs);
    platform::FolderLock::releasePresence(folder);
}

/// Another workstation with the program running on `folder`, until the object goes.
class OtherWorkstation
{
public:
    explicit OtherWorkstation(const QString &folder)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"TAVRO_PRESENCE_FOLDER"_s, folder);
        m_ready = testsupport::startHelper(m_process, u"PresenceHolder.DISABLED_Run"_s, env, WaitMs)
                  && testsupport::readUntil(m_process, m_said, "ready", WaitMs);
    }
    ~OtherWorkstation()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(WaitMs);
        }
    }
    bool ready() const { return m_ready; }
    /// Ends the other workstation; it must end cleanly, having held the folder until now.
    void stop()
    {
        if (m_ready)
            testsupport::expectEndsCleanly(m_process, m_said, WaitMs);
        m_ready = false;
    }

private:
    QProcess m_process;
    QByteArray m_said;
    bool m_ready = false;
};

/// A stock folder with December 2010 open and a receipt dated in January; the log goes into a
/// working folder of the test's own.
class OtherWorkstationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_previousWork = vx::globals().workFolder;
        vx::globals().workFolder = m_work.path();
        db.exec(u"UPDATE NAST SET obdobi = 201012"_s);
        db.addItem(10);
        db.enter(1, 5, 1, 0, {{10, "5", "60"}});
        db.doklad().header().setDate(u"datum"_s, platform::Date::fromYmd(2011, 1, 3));
        ASSERT_TRUE(db.doklad().uloz());
        db.messages().clear();
    }
    void TearDown() override { vx::globals().workFolder = m_previousWork; }

    QString log() const
    {
        QFile file(vx::ErrorLog(m_work.path()).path());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    QString refusal() const
    {
        return u"S daty ve složce "_s + QDir::toNativeSeparators(db.folder())
               + u" právě pracuje jiná stanice."_s;
    }

    QTemporaryDir m_work;
    QString m_previousWork;
    testsupport::StockDb db;
};

TEST_F(OtherWorkstationTest, ClosingAndReversalAreRefusedAndChangeNothing)
{
    const QString before = db.tablesImage();
    const QString notice = u"Nebyly otevřeny všechny soubory.\n"
                           u"Období nemohlo být uzavřeno. Opakujte uzávěrku později."_s;
    {
        OtherWorkstation other(db.folder());
        ASSERT_TRUE(other.ready());

        EXPECT_EQ(Uzaverka(db.session(), 7).uzaverka(), Uzaverka::Outcome::NotOpened);
        ASSERT_EQ(db.messages().boxTexts().size(), 2)
            << db.messages().boxTexts().join(u'\n').toStdString();
        EXPECT_TRUE(db.messages().boxTexts().first().startsWith(refusal()))
            << db.messages().boxTexts().first().toStdString();
        EXPECT_EQ(db.messages().boxTexts().last(), notice);
        EXPECT_TRUE(log().contains(refusal())) << log().toStdString();
        EXPECT_TRUE(log().contains(u"PROGRAM: uzaverka"_s)) << log().toStdString();
        EXPECT_EQ(db.tablesImage(), before);
        EXPECT_EQ(db.scalar(u"SELECT obdobi FROM NAST"_s), 201012);

        db.messages().clear();
        EXPECT_EQ(Uzaverka(db.session(), 7).vratObd(), Uzaverka::Outcome::NotOpened);
        ASSERT_EQ(db.messages().boxTexts().size(), 2);
        EXPECT_TRUE(db.messages().boxTexts().first().startsWith(refusal()));
        EXPECT_EQ(db.messages().boxTexts().last(), notice);
        EXPECT_TRUE(log().contains(u"PROGRAM: vrat_obd"_s)) << log().toStdString();
        EXPECT_EQ(db.tablesImage(), before);
        EXPECT_EQ(db.scalar(u"SELECT obdobi FROM NAST"_s), 201012);
    }
    // With the other program gone, the same closing goes through: the refusal was its doing.
    db.messages().clear();
    db.messages().answer(platform::Answer::Yes);
    EXPECT_EQ(Uzaverka(db.session(), 7).uzaverka(), Uzaverka::Outcome::Done);
    EXPECT_EQ(db.scalar(u"SELECT obdobi FROM NAST"_s), 201101);
}

TEST_F(OtherWorkstationTest, DataResetIsRefusedAndChangesNothing)
{
    const QString before = db.tablesImage();
    OtherWorkstation other(db.folder());
    ASSERT_TRUE(other.ready());

    EXPECT_FALSE(model::VymazData::vymazData(db.session(), u"TAVRO-win"_s));
    ASSERT_EQ(db.messages().boxTexts().size(), 1);
    EXPECT_TRUE(db.messages().boxTexts().first().startsWith(refusal()));
    EXPECT_TRUE(log().contains(u"PROGRAM: vymaz_data"_s)) << log().toStdString();
    EXPECT_EQ(db.tablesImage(), before);
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM CENIK"_s), 1);

    other.stop();
    db.messages().clear();
    EXPECT_TRUE(model::VymazData::vymazData(db.session(), u"TAVRO-win"_s));
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM CENIK"_s), 0);
}

} // namespace
