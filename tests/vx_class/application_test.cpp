/*
 * Checks what becomes of an exception that leaves an event handler run through
 * Application::deliver. The fixture opens a goods table and offers a handler that starts a
 * transaction, inserts a row and then fails in a way the test chooses. The tests script the answer
 * to the error dialog beforehand, then look at the transaction, the row count, the recorded
 * messages and the log. Further cases cover an error raised during the dialog, a missing service
 * object and the handler switched off.
 */
#include "support/vxfixture.h"

#include <platform/cursor.h>
#include <platform/datasession.h>
#include <platform/storageerror.h>
#include <platform/transaction.h>
#include <vx_class/core/runtimeerror.h>
#include <vx_class/forms/application.h>

#include <QObject>

#include <optional>
#include <stdexcept>

using namespace Qt::StringLiterals;
using platform::ScriptedMessages;

class Handler : public VxFixture
{
protected:
    void SetUp() override
    {
        VxFixture::SetUp();
        m_session = &newSession();
        ASSERT_TRUE(m_session->createTable(*platform::findTable(u"ZBOZI"_s)).ok());
        ASSERT_TRUE(m_vx->use(u"ZBOZI"_s, u"ZBOZI"_s));
        // The log names the place of an error by class and object name, here QObject.cmdUlozit.
        m_receiver.setObjectName(u"cmdUlozit"_s);
    }
    void TearDown() override
    {
        m_open.reset(); // the guard goes before the sessions, as a screen's would
        VxFixture::TearDown();
    }

    // An event handler that begins work, writes a row and fails half-way; the guard lives
    // outside it, as a screen's would, so only the handler can end the transaction.
    bool failingHandler(const std::function<void()> &fail)
    {
        // deliver catches what fail() throws and returns false, so the return true below is
        // reached only if fail() returns normally.
        return vx::Application::deliver(&m_receiver, [&] {
            // Emplaced in the member, the guard survives the unwinding of this lambda; a local one
            // would end the transaction itself and hide whether deliver did.
            m_open.emplace(*m_session);
            platform::Cursor *cenik = m_session->cursor(u"ZBOZI"_s);
            platform::Record row = cenik->blank();
            row.setText(u"kod"_s, u"A1"_s);
            EXPECT_TRUE(cenik->insert(row).ok());
            fail();
            return true;
        });
    }

    // Zero after a failure shows that the inserted row was rolled back.
    std::int64_t rows() { return m_session->cursor(u"ZBOZI"_s)->count(); }

    platform::DataSession *m_session = nullptr;
    std::optional<platform::Transaction> m_open;
    QObject m_receiver;
};

TEST_F(Handler, ContinueRollsBackTheOpenTransactionAndKeepsTheProgram)
{
    // The answer is queued first, because the dialog is answered from the script while deliver is
    // still running.
    m_messages.answer(ScriptedMessages::Continue);
    int line = 0;
    // Outside the test macro, so that the place is the line of the throw.
    const auto fail = [&line] {
        // The throw stands on the line after this one, hence the + 1; the two lines must stay
        // together.
        line = __LINE__ + 1;
        throw vx::RuntimeError(u"Zápis selhal"_s, 77);
    };
    EXPECT_FALSE(failingHandler(fail));
    EXPECT_FALSE(m_session->inTransaction());
    EXPECT_EQ(rows(), 0);
    EXPECT_EQ(m_ended, 0);
    ASSERT_EQ(m_messages.shown().size(), 1);
    EXPECT_EQ(m_messages.last().report.code, u"77"_s);
    EXPECT_TRUE(m_messages.last().report.program.endsWith(u"  řádek: "_s + QString::number(line)))
        << m_messages.last().report.program.toStdString();
    const QByteArray log = logBytes();
    EXPECT_TRUE(log.contains("Chyba:   77 - Zápis selhal PROGRAM: ")) << log.toStdString();
    EXPECT_TRUE(log.endsWith("\r\n26.12.2026-08:05:03 POKRAČOVÁNÍ V PROGRAMU"));
    // The program goes on: the session takes new work.
    platform::Transaction next(*m_session);
    EXPECT_TRUE(next.commit().ok());
}

TEST_F(Handler, EndWindsTheProgramDownWithoutCommitting)
{
    m_messages.answer(ScriptedMessages::End);
    // A plain standard exception carries no number of its own and is logged with 1.
    EXPECT_FALSE(failingHandler([] { throw std::runtime_error("rozbito"); }));
    EXPECT_EQ(m_ended, 1);
    EXPECT_FALSE(m_session->inTransaction());
    EXPECT_EQ(rows(), 0);
    const QByteArray log = logBytes();
    EXPECT_TRUE(log.contains("Chyba:    1 - rozbito PROGRAM: QObject.cmdUlozit"))
        << log.toStdString();
    EXPECT_TRUE(log.endsWith("PROGRAM UKONČEN"));
}

TEST_F(Handler, StorageErrorsKeepTheEngineNumber)
{
    m_messages.answer(ScriptedMessages::Continue);
    failingHandler([] {
        // The last argument, 10, is the number expected in the log, in place of the 1 of a plain
        // exception.
        throw platform::StorageError(
            platform::makeError(platform::ErrorCode::Storage, u"disk I/O error"_s, 10));
    });
    EXPECT_TRUE(logBytes().contains("Chyba:   10 - disk I/O error PROGRAM: QObject.cmdUlozit"));
}

// Reading the value of a failed result is such an error, with the failure's text and number.
TEST_F(Handler, AValueOfAFailedResultShowsTheFailure)
{
    m_messages.answer(ScriptedMessages::Continue);
    failingHandler([] {
        const platform::Result<int> count(
            platform::makeError(platform::ErrorCode::Locked, u"databáze je zamčena"_s, 5));
        (void)count.value();
    });
    EXPECT_FALSE(m_session->inTransaction());
    EXPECT_EQ(rows(), 0);
    ASSERT_EQ(m_messages.shown().size(), 1);
    EXPECT_EQ(m_messages.last().report.code, u"5"_s);
    EXPECT_TRUE(logBytes().contains("Chyba:    5 - databáze je zamčena PROGRAM: QObject.cmdUlozit"))
        << logBytes().toStdString();
}

// An error in an event handled while the error dialog is up is logged, not shown again.
class NestingMessages : public ScriptedMessages
{
public:
    // Raises a second error from inside the first one's dialog, then lets the base class record
    // the report and give the scripted answer.
    bool errorDialog(const platform::ErrorReport &report) override
    {
        vx::Application::deliver(nullptr, []() -> bool { throw std::runtime_error("podruhé"); });
        return ScriptedMessages::errorDialog(report);
    }
};

TEST_F(Handler, AnErrorDuringTheDialogIsLoggedWithoutASecondDialog)
{
    NestingMessages nesting;
    // Sends messages to the nesting object until the end of the test; the fixture's own script is
    // not used here.
    platform::MessagesScope scope(nesting);
    nesting.answer(ScriptedMessages::Continue);
    failingHandler([] { throw std::runtime_error("poprvé"); });
    EXPECT_EQ(nesting.shown().size(), 1);
    EXPECT_EQ(nesting.pending(), 0);
    const QByteArray log = logBytes();
    // Entries begin with a line break, so three breaks fit two errors and one line for the answer
    // to the single dialog.
    EXPECT_EQ(log.count("\r\n"), 3) << log.toStdString();
    EXPECT_TRUE(log.contains("poprvé"));
    EXPECT_TRUE(log.contains("podruhé"));
}

TEST_F(Handler, WithoutAServiceObjectTheMessageIsShownInAStopBox)
{
    // Without the service object there is no error dialog to answer, so no answer is queued; the
    // text goes to an ordinary box.
    m_vx.reset();
    EXPECT_FALSE(
        vx::Application::deliver(nullptr, []() -> bool { throw std::runtime_error("bez vx"); }));
    ASSERT_EQ(m_messages.shown().size(), 1);
    EXPECT_EQ(m_messages.last().text, u"bez vx"_s);
    EXPECT_EQ(m_messages.last().type, 16);
}

TEST_F(Handler, TakenOffItLetsTheErrorThroughWithoutLogOrDialog)
{
    // The switch is static and outlives the test. Restoring it in a destructor keeps later tests
    // from running without the error handler, even if this block is left early.
    struct HandlerOff
    {
        HandlerOff() { vx::Application::setErrorHandlerInstalled(false); }
        ~HandlerOff() { vx::Application::setErrorHandlerInstalled(true); }
    };
    {
        const HandlerOff off;
        EXPECT_THROW(
            vx::Application::deliver(nullptr, []() -> bool { throw std::runtime_error("vývoj"); }),
            std::runtime_error);
    }
    EXPECT_TRUE(m_messages.shown().isEmpty());
    EXPECT_FALSE(logBytes().contains("vývoj"));
    // With the switch back on, the same kind of error is caught and logged again.
    m_messages.answer(ScriptedMessages::Continue);
    EXPECT_FALSE(
        vx::Application::deliver(nullptr, []() -> bool { throw std::runtime_error("znovu"); }));
    EXPECT_TRUE(logBytes().contains("znovu"));
}
