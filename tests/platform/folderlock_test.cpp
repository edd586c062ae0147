// The exclusive hold of a data folder: a task run inside another joins its hold.
#include <platform/datasession.h>
#include <platform/folderlock.h>
#include <platform/lockfile.h>

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace platform;

namespace {

// What another program finds on the folder byte: whether it could start (read) or take the
// folder (write).
bool otherCouldTake(const QString &folder, LockKind kind)
{
    auto probe
        = LockFile::open(QDir(folder).filePath(QString::fromLatin1(DataSession::LockFileName)));
    return probe.ok()
           && probe.value().lock(FolderLock::PresenceByte, 1, kind, LockWait::NoWait).ok();
}

TEST(FolderLock, AHoldTakenInsideAnotherJoinsItAndTheOuterKeepsTheFolderToTheEnd)
{
    QTemporaryDir dir;
    ASSERT_TRUE(FolderLock::holdPresence(dir.path()).ok());
    auto outer = FolderLock::exclusive(dir.path(), {});
    ASSERT_TRUE(outer.ok()) << outer.error().text.toStdString();
    {
        // The data reset inside the import: the same process, the folder already its own.
        auto inner = FolderLock::exclusive(dir.path(), {u"CENIK"_s});
        ASSERT_TRUE(inner.ok()) << inner.error().text.toStdString();
        EXPECT_FALSE(otherCouldTake(dir.path(), LockKind::Read));
    }
    EXPECT_FALSE(otherCouldTake(dir.path(), LockKind::Read));
    outer.value().reset();
    // Our own presence is back: another program may start, but not take the folder.
    EXPECT_TRUE(otherCouldTake(dir.path(), LockKind::Read));
    EXPECT_FALSE(otherCouldTake(dir.path(), LockKind::Write));
    FolderLock::releasePresence(dir.path());
    EXPECT_TRUE(otherCouldTake(dir.path(), LockKind::Write));
}

TEST(FolderLock, AnotherProgramOnTheFolderIsNamedInTheRefusal)
{
    QTemporaryDir dir;
    auto other
        = LockFile::open(QDir(dir.path()).filePath(QString::fromLatin1(DataSession::LockFileName)));
    ASSERT_TRUE(other.ok());
    ASSERT_TRUE(
        other.value().lock(FolderLock::PresenceByte, 1, LockKind::Read, LockWait::NoWait).ok());
    auto refused = FolderLock::exclusive(dir.path(), {});
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().code, ErrorCode::Locked);
    EXPECT_EQ(refused.error().text,
              u"S daty ve složce "_s + QDir::toNativeSeparators(dir.path())
                  + u" právě pracuje jiná stanice."_s);
}

} // namespace
