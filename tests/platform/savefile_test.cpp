// Whole-file writes: afterwards the folder holds the new file or the old one, never a cut-off one.
#include "common/filesizelimit.h"

#include <platform/savefile.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class SaveFile : public ::testing::TestWithParam<qsizetype>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        QFile old(path());
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    QString path() const { return m_dir.filePath(u"out.txt"_s); }
    QStringList files() const { return QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden); }
    QTemporaryDir m_dir;
};

TEST_P(SaveFile, ReplacesTheOldFile)
{
    const QByteArray bytes(GetParam(), 'x');
    ASSERT_TRUE(platform::saveFile(path(), bytes));
    EXPECT_EQ(readAll(path()), bytes);
    EXPECT_EQ(files(), QStringList{u"out.txt"_s});
}

// In one piece, and piece by piece as the report writers do (their writes seem to succeed: the
// failure comes only when the buffer is flushed).
TEST_P(SaveFile, AFullDiskLeavesTheOldFileAndSaysSo)
{
    const QByteArray bytes(GetParam(), 'x');
    platform::Result<void> saved;
    platform::Result<void> piecewise;
    {
        const testsupport::FileSizeLimit full(16);
        ASSERT_TRUE(full.isSet());
        saved = platform::saveFile(path(), bytes);
        piecewise = platform::saveFile(path(), [&bytes](QIODevice &file) -> platform::Result<void> {
            for (qsizetype done = 0; done < bytes.size(); done += 10)
                file.write(bytes.mid(done, 10));
            return {};
        });
    }
    ASSERT_FALSE(saved);
    EXPECT_EQ(saved.error().code, platform::ErrorCode::Storage);
    EXPECT_TRUE(saved.error().text.startsWith(u"Soubor "_s + path() + u" nelze zapsat: "_s))
        << saved.error().text.toStdString();
    EXPECT_FALSE(piecewise);
    EXPECT_EQ(readAll(path()), QByteArray("old"));
    EXPECT_EQ(files(), QStringList{u"out.txt"_s});
}

// Less than the write buffer (the failure comes at the flush) and more (at the write).
INSTANTIATE_TEST_SUITE_P(Sizes,
                         SaveFile,
                         ::testing::Values(qsizetype(100), qsizetype(100'000)),
                         [](const auto &info) { return "bytes_" + std::to_string(info.param); });

} // namespace
