// Several processes posting into the same items at once, and processes killed part-way.
#include "common/helperprocess.h"
#include "support/invariants.h"
#include "support/stockdb.h"

#include <model/doklad.h>
#include <model/uzaverka.h>
#include <platform/cursor.h>
#include <platform/query.h>
#include <platform/scriptedmessages.h>
#include <platform/transaction.h>

#include <QDeadlineTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

using testsupport::cy;

namespace {

constexpr int Items = 3;
constexpr int WaitMs = 120'000; // a hung worker fails the test instead of stalling the suite
constexpr int ClosingDocuments = 2'000;

/// Posts `count` random documents: receipts, issues and transfers between warehouses 1 and 2
/// on items 1..Items. Each must be stored at the first attempt: a save is never refused because
/// others are saving.
void postRandomDocuments(const QString &folder, quint32 seed, int count)
{
    platform::ScriptedMessages messages;
    platform::MessagesScope scope(messages);
    auto session = testsupport::openPostingSession(folder);
    ASSERT_NE(session, nullptr);
    model::DokladContext context;
    context.uzCislo = int(seed % 100);
    context.ddatum = context.uzDatum = platform::Date::fromYmd(2010, 11, 10);
    auto doklad = model::Doklad::create(*session, context);
    ASSERT_NE(doklad, nullptr);
    QRandomGenerator random(seed);
    for (int n = 0; n < count; ++n) {
        const int kind = random.bounded(3); // 0 receipt, 1 issue, 2 transfer
        const int warehouse = 1 + random.bounded(2);
        const int lines = 1 + random.bounded(3);
        ASSERT_TRUE(doklad->novy(kind == 0 ? 1 : 2));
        platform::Record &header = doklad->header();
        header.setInteger(u"druh"_s, kind == 0 ? 5 : kind == 1 ? 13 : 12);
        header.setInteger(u"id_ask"_s, warehouse);
        header.setInteger(u"id_askp"_s, 3 - warehouse);
        for (int i = 0; i < lines; ++i) {
            const int item = 1 + random.bounded(Items);
            const qint64 qty = qint64(1 + random.bounded(6)) * 10'000;
            const qint64 value = qint64(random.bounded(1, 100'000)) * 10;
            platform::Record record = doklad->lines()->blank();
            record.setInteger(u"id_cenik"_s, item);
            record.setCurrency(u"mnozst"_s, platform::Currency::fromUnits(qty));
            record.setCurrency(u"castka"_s, platform::Currency::fromUnits(value));
            ASSERT_TRUE(doklad->lines()->insert(record).ok());
        }
        const bool stored = kind == 2 ? doklad->ulozPrevod() : doklad->uloz();
        ASSERT_TRUE(stored) << "document " << n << ": "
                            << messages.boxTexts().join(u'\n').toStdString();
    }
}

/// The closing's messages in the helper: each wait text and the clearing of the wait window is
/// a step; at step `pauseAt` (from 1) it says whether the session is inside its unit of work
/// ("inside" or "outside"), then "paused", and waits to be killed. Boxes are written out.
class PausingMessages : public platform::ScriptedMessages
{
public:
    PausingMessages(const platform::DataSession &session, int pauseAt)
        : m_session(session)
        , m_pauseAt(pauseAt)
    {}
    int box(const QString &text, int type, const QString &title) override
    {
        std::printf("box %s\n", text.toStdString().c_str());
        std::fflush(stdout);
        return ScriptedMessages::box(text, type, title);
    }
    void wait(const QString &text) override
    {
        ScriptedMessages::wait(text);
        step();
    }
    void clearWait() override
    {
        ScriptedMessages::clearWait();
        step();
    }

private:
    void step()
    {
        if (++m_steps != m_pauseAt)
            return;
        std::printf("%s\npaused\n", m_session.inTransaction() ? "inside" : "outside");
        std::fflush(stdout);
        QThread::msleep(WaitMs);
    }
    const platform::DataSession &m_session;
    int m_pauseAt = 0;
    int m_steps = 0;
};

/// Answers the closing's question with Yes and pauses at step `pauseAt` (0: never).
void closePeriod(const QString &folder, int pauseAt)
{
    auto session = platform::DataSession::open(folder);
    ASSERT_TRUE(session.ok());
    PausingMessages messages(*session.value(), pauseAt);
    platform::MessagesScope scope(messages);
    messages.answer(platform::Answer::Yes);
    std::fputs("closing\n", stdout);
    std::fflush(stdout);
    model::Uzaverka(*session.value(), 1).uzaverka();
}

// The helper processes run this test of the same binary; disabled, so that the suite does not
// list it (ctest leaves disabled tests out).
TEST(Worker, DISABLED_Run)
{
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString folder = env.value(u"TAVRO_WORKER_FOLDER"_s);
    if (folder.isEmpty())
        GTEST_SKIP() << "runs only as a helper process";
    if (env.value(u"TAVRO_WORKER_TASK"_s) == u"close"_s)
        closePeriod(folder, env.value(u"TAVRO_WORKER_PAUSE"_s).toInt());
    else
        postRandomDocuments(folder,
                            env.value(u"TAVRO_WORKER_SEED"_s).toUInt(),
                            env.value(u"TAVRO_WORKER_COUNT"_s).toInt());
}

std::unique_ptr<QProcess>
startWorker(const QString &folder, const QString &task, quint32 seed, int count, int pauseAt = 0)
{
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"TAVRO_WORKER_FOLDER"_s, folder);
    env.insert(u"TAVRO_WORKER_TASK"_s, task);
    env.insert(u"TAVRO_WORKER_SEED"_s, QString::number(seed));
    env.insert(u"TAVRO_WORKER_COUNT"_s, QString::number(count));
    env.insert(u"TAVRO_WORKER_PAUSE"_s, QString::number(pauseAt));
    env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    EXPECT_TRUE(testsupport::startHelper(*process, u"Worker.DISABLED_Run"_s, env, WaitMs));
    return process;
}

void prepare(const QString &folder)
{
    testsupport::createDatabase(folder);
    auto session = testsupport::openPostingSession(folder);
    ASSERT_NE(session, nullptr);
    ASSERT_TRUE(session->exec(u"INSERT INTO ASK (id, nazev) VALUES (1, 'A'), (2, 'B')"_s).ok());
    for (int item = 1; item <= Items; ++item)
        ASSERT_TRUE(session
                        ->exec(u"INSERT INTO CENIK (id, kod) VALUES (?, ?)"_s,
                               {item, QString::number(item)})
                        .ok());
}

TEST(Concurrency, ParallelPostingKeepsEveryInvariant)
{
    QTemporaryDir dir;
    prepare(dir.path());
    constexpr int Workers = 8, Documents = 50;
    std::vector<std::unique_ptr<QProcess>> workers;
    for (int w = 0; w < Workers; ++w)
        workers.push_back(startWorker(dir.path(), u"post"_s, 1000 + w, Documents));
    for (auto &worker : workers) {
        ASSERT_TRUE(worker->waitForFinished(WaitMs)) << "worker hung";
        EXPECT_EQ(worker->exitCode(), 0) << worker->readAll().toStdString();
    }

    auto session = platform::DataSession::open(dir.path());
    ASSERT_TRUE(session.ok());
    EXPECT_EQ(testsupport::postingViolations(*session.value()), QStringList());
    platform::Query documents
        = session.value()->query(u"SELECT SUM(CASE WHEN druh = 12 THEN 0 ELSE 1 END) FROM POHYB"_s);
    ASSERT_TRUE(documents.exec().ok());
    ASSERT_TRUE(documents.next().value());
    EXPECT_EQ(documents.value(0).toInt(), Workers * Documents);
    EXPECT_EQ(testsupport::integrity(*session.value()), u"ok"_s);
}

/// The first column of the first row of `sql`; -1 when it cannot be read.
qint64 scalar(platform::DataSession &session, const QString &sql)
{
    platform::Query query = session.query(sql);
    if (!query.exec())
        return -1;
    auto row = query.next();
    return row && *row ? query.value(0).toLongLong() : -1;
}

TEST(Crash, KilledPostingLeavesWholeDocuments)
{
    QTemporaryDir dir;
    prepare(dir.path());
    QRandomGenerator random(7);
    const QString documents = u"SELECT COUNT(*) FROM POHYB"_s;
    for (int round = 0; round < 6; ++round) {
        qint64 seen = 0;
        std::unique_ptr<QProcess> worker;
        {
            // Opened before the worker starts, and closed before the kill.
            auto watch = platform::DataSession::open(dir.path());
            ASSERT_TRUE(watch.ok());
            const qint64 before = scalar(*watch.value(), documents);
            ASSERT_GE(before, 0);
            worker = startWorker(dir.path(), u"post"_s, 2000 + round, 100'000);
            // The kill must land while the worker posts: wait for its first document.
            QDeadlineTimer deadline(WaitMs);
            while ((seen = scalar(*watch.value(), documents)) <= before
                   && worker->state() == QProcess::Running && !deadline.hasExpired())
                QThread::msleep(5);
            ASSERT_GT(seen, before) << "nothing was posted; round " << round << "\n"
                                    << worker->readAll().toStdString();
        }
        QThread::msleep(random.bounded(150));
        worker->kill();
        ASSERT_TRUE(worker->waitForFinished(WaitMs));
        EXPECT_EQ(worker->exitStatus(), QProcess::CrashExit)
            << "the worker ended before the kill; round " << round << "\n"
            << worker->readAll().toStdString();
        auto session = platform::DataSession::open(dir.path());
        ASSERT_TRUE(session.ok());
        EXPECT_EQ(testsupport::postingViolations(*session.value()), QStringList()) << round;
        EXPECT_EQ(testsupport::integrity(*session.value()), u"ok"_s) << round;
        // What was committed before the kill stays.
        EXPECT_GE(scalar(*session.value(), documents), seen) << round;
    }
}

TEST(Crash, KilledClosingLeavesThePeriodWholeOrUntouched)
{
    QTemporaryDir dir;
    prepare(dir.path());
    {
        auto session = testsupport::openPostingSession(dir.path());
        ASSERT_NE(session, nullptr);
        // Half of the documents are dated in December.
        platform::Transaction tx(*session);
        for (int d = 1; d <= ClosingDocuments; ++d) {
            ASSERT_TRUE(session
                            ->exec(u"INSERT INTO POHYB (id, druh, id_ask, obdobi, datum, smer) "
                                   u"VALUES (?, 5, 1, 201011, ?, 1)"_s,
                                   {d, d % 2 ? u"2010-12-02"_s : u"2010-11-02"_s})
                            .ok());
            for (int item = 1; item <= Items; ++item)
                ASSERT_TRUE(session
                                ->exec(u"INSERT INTO POHYBP (id_pohyb, id_cenik, mnozst, castka) "
                                       u"VALUES (?, ?, 10000, 20000)"_s,
                                       {d, item})
                                .ok());
        }
        for (int item = 1; item <= Items; ++item)
            ASSERT_TRUE(session
                            ->exec(u"INSERT INTO STAV (id_ask, id_cenik, mnozst, castka) "
                                   u"VALUES (1, ?, ?, ?)"_s,
                                   {item,
                                    qint64(ClosingDocuments) * 10'000,
                                    qint64(ClosingDocuments) * 20'000})
                            .ok());
        ASSERT_TRUE(tx.commit().ok());
    }
    // The worker pauses at one step of the closing after another and is killed there: every
    // step inside the unit of work leaves the period untouched; the step after the commit (the
    // last) leaves it whole.
    int inside = 0;
    bool closed = false;
    for (int pauseAt = 1; !closed; ++pauseAt) {
        ASSERT_LE(pauseAt, 40) << "the closing never committed";
        auto worker = startWorker(dir.path(), u"close"_s, 0, 0, pauseAt);
        QByteArray output;
        ASSERT_TRUE(testsupport::readUntil(*worker, output, "paused\n", WaitMs))
            << "the closing ended before step " << pauseAt << "\n"
            << output.toStdString();
        ASSERT_TRUE(output.contains("closing\n")) << output.toStdString();
        worker->kill();
        ASSERT_TRUE(worker->waitForFinished(WaitMs));
        output += worker->readAll();
        EXPECT_EQ(worker->exitStatus(), QProcess::CrashExit) << output.toStdString();
        const bool inUnit = output.contains("inside\npaused\n");

        auto session = platform::DataSession::open(dir.path());
        ASSERT_TRUE(session.ok());
        platform::DataSession &s = *session.value();
        EXPECT_EQ(testsupport::integrity(s), u"ok"_s);
        platform::Query state
            = s.query(u"SELECT (SELECT obdobi FROM NAST), (SELECT COUNT(*) FROM STAV_O), "
                      u"(SELECT COUNT(*) FROM POHYB WHERE obdobi = 201012), "
                      u"(SELECT COALESCE(SUM(mnozst), 0) FROM STAV_O)"_s);
        ASSERT_TRUE(state.exec().ok());
        ASSERT_TRUE(state.next().value());
        if (state.value(0).toInt() == 201011) {
            EXPECT_EQ(state.value(1).toInt(), 0) << pauseAt;
            EXPECT_EQ(state.value(2).toInt(), 0) << pauseAt;
            inside += inUnit ? 1 : 0;
        } else {
            closed = true;
            EXPECT_FALSE(inUnit) << "a closing inside its unit of work is already visible";
            EXPECT_EQ(state.value(0).toInt(), 201012);
            EXPECT_EQ(state.value(1).toInt(), Items);
            EXPECT_EQ(state.value(2).toInt(), ClosingDocuments / 2);
            // The balance less the December receipts of one unit each, per item.
            EXPECT_EQ(state.value(3).toLongLong(), qint64(Items) * ClosingDocuments / 2 * 10'000);
        }
    }
    EXPECT_GT(inside, 0) << "no kill landed inside the closing's unit of work";
}

} // namespace
