// Scenario: runs the real program in-process on a working folder of its own, driven by a small
// script of what a user does (see docs/scenarios.md).
#pragma once

#include <platform/scriptedmessages.h>

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QObject;
class QTimer;
class QWidget;

namespace shell {
class FrmReg;
class Startup;
} // namespace shell

namespace scenario {

/// Questions met without a scripted answer are recorded as failures and answered as Esc
/// would, so an unexpected question ends the scenario instead of stopping it.
class ScenarioMessages : public platform::ScriptedMessages
{
public:
    int box(const QString &text, int type, const QString &title) override;
    bool errorDialog(const platform::ErrorReport &report) override;
    QStringList unexpected;
};

class Runner
{
public:
    /// Every step waits at most this many turns of the event loop for its widget or its
    /// condition (a bound on a step, not a timing).
    static constexpr int MaxTurns = 4000;

    /// Creates the empty data folder DATA in `workFolder`, as the run script does.
    explicit Runner(QString workFolder);
    ~Runner();

    /// Runs the script; false when a step failed (see failures()).
    bool run(const QString &script);
    /// Runs the scenario file `name` of tests/`scenarioFolder`.
    bool runFile(const QString &name);
    QString scenarioFolder = QStringLiteral("shell/scenarios");

    /// Registers the screens the scenario opens (handed to the start-up's registry).
    std::function<void(shell::FrmReg &)> registerScreens;

    const QStringList &failures() const { return m_failures; }
    ScenarioMessages &messages() { return m_messages; }
    const QString &workFolder() const { return m_work; }

private:
    struct Step
    {
        int line = 0;
        QString command;
        QString name; // the first word after the command
        QString rest; // the rest of the line after the name
        QStringList words;
    };
    enum class Outcome { Done, Retry, Failed };

    static QList<Step> parse(const QString &script, QStringList *errors);
    Outcome perform(const Step &step);
    void tick();
    void windDown();
    static void giveFocus(QWidget *widget);
    void fail(const Step &step, const QString &why);
    QWidget *findWidget(const QString &name, bool mustBeEnabled) const;
    QObject *findAction(const QString &name) const;
    QString textOf(QObject *object) const;
    QString path(const QString &relative) const;
    /// The rows of `sql` run on the data folder's container, a row a line, fields joined by |.
    QString queryData(const QString &sql, QString *error) const;

    QString m_work;
    ScenarioMessages m_messages;
    std::unique_ptr<platform::MessagesScope> m_scope;
    std::unique_ptr<shell::Startup> m_startup;
    QList<Step> m_steps;
    int m_next = 0;
    int m_turns = 0;
    bool m_started = false;
    bool m_loopEnded = false;
    bool m_finished = false;
    QStringList m_failures;
    QTimer *m_timer = nullptr;
};

} // namespace scenario
