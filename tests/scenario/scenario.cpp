/*
 * Plays a line-based script against the program in this same process, as a user would, and
 * collects what went wrong. runFile() gathers the text, run() parses it into steps and starts the
 * program, and a timer calls tick(), which hands the current step to perform(). A step whose
 * widget or condition is not there yet is tried again on a later tick. Clicks and input are posted
 * to the event loop, so a dialog they open does not hold the script up. m_next and m_turns carry
 * the progress, m_failures the result. An answer must be queued before the step that brings its
 * box up.
 */
#include "scenario.h"

#include "common/oldversion.h"

#include <platform/connection.h>
#include <platform/datasession.h>
#include <platform/query.h>
#include <shell/frmadmin.h>
#include <shell/frmreg.h>
#include <shell/listgrid.h>
#include <shell/mainwindow.h>
#include <shell/startup.h>
#include <vx_class/core/errorlog.h>
#include <vx_class/printing/fm_tiskw.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace scenario {

int ScenarioMessages::box(const QString &text, int type, const QString &title)
{
    // A box with one button leaves nothing to choose, so it goes straight to the base class. With
    // two or more buttons and no answer pending, the text is noted for run() to report at the end,
    // and the Esc answer is queued first so that the base class finds one waiting.
    if (platform::buttonsOf(type).count > 1 && pending() == 0) {
        unexpected << text;
        answer(platform::escapeAnswer(type));
    }
    return ScriptedMessages::box(text, type, title);
}

bool ScenarioMessages::errorDialog(const platform::ErrorReport &report)
{
    // An error dialog without a scripted answer is noted too, but goes on with Continue, so the
    // scenario reaches its later steps and still fails at the end.
    if (pending() == 0) {
        unexpected << u"error dialog: "_s + report.text;
        answer(Continue);
    }
    return ScriptedMessages::errorDialog(report);
}

// m_scope takes a reference to m_messages, so m_messages has to be declared before it in the
// class: it is then built first and destroyed last.
Runner::Runner(QString workFolder)
    : m_work(std::move(workFolder))
    , m_scope(std::make_unique<platform::MessagesScope>(m_messages))
{
    // The working folder a newcomer gets from the run script: with an empty data folder.
    QDir(m_work).mkpath(u"DATA"_s);
}

// The program goes down here, while all the other members still exist; its callbacks write to
// m_loopEnded and read m_startup.
Runner::~Runner()
{
    m_startup.reset();
}

// Turns each line that is neither empty nor a comment into a Step. For `expect-cell grid 2 3 Some
// text` the name is `grid`, the rest is `2 3 Some text`, and the words are grid, 2, 3, Some, text.
// An unknown command is added to `errors` and parsing goes on, so one run reports them all.
QList<Runner::Step> Runner::parse(const QString &script, QStringList *errors)
{
    // Each word here needs its branch in perform(), apart from `start`, which run() handles. A
    // command missing from this list stops the script before the program is started.
    static const QStringList known
        = {u"start"_s,           u"set"_s,           u"press"_s,          u"key"_s,
           u"answer"_s,          u"open"_s,          u"konec"_s,          u"wait"_s,
           u"expect-box"_s,      u"expect-no-box"_s, u"expect-text"_s,    u"expect-enabled"_s,
           u"expect-disabled"_s, u"expect-file"_s,   u"expect-no-file"_s, u"expect-log"_s,
           u"expect-no-log"_s,   u"expect-ended"_s,  u"expect-running"_s, u"write-file"_s,
           u"screenshot"_s,      u"expect-hidden"_s, u"expect-focus"_s,   u"sql"_s,
           u"expect-sql"_s,      u"pick"_s,          u"expect-cell"_s,    u"expect-rows"_s,
           u"expect-file-size"_s, u"context"_s,        u"file-answer"_s,    u"focus"_s,
           u"write-old-version"_s};
    QList<Step> steps;
    const QStringList lines = script.split(u'\n');
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        Step step;
        // Counted from 1 and including the skipped lines, so that a failure points at the line as
        // an editor shows it.
        step.line = i + 1;
        step.command = line.section(u' ', 0, 0, QString::SectionSkipEmpty);
        step.name = line.section(u' ', 1, 1, QString::SectionSkipEmpty);
        step.rest = line.section(u' ', 2, -1, QString::SectionSkipEmpty);
        step.words = line.split(u' ', Qt::SkipEmptyParts).mid(1);
        if (!known.contains(step.command))
            *errors << u"line %1: unknown command %2"_s.arg(step.line).arg(step.command);
        steps.append(step);
    }
    return steps;
}

QString Runner::path(const QString &relative) const
{
    return QDir(m_work).filePath(relative);
}

// Gives the control the focus with the mouse as the reason, so that forms which react to focus
// changes see what a click would cause. The events are processed between the two calls to let the
// activation take effect first.
void Runner::giveFocus(QWidget *widget)
{
    // A closed box can leave no window active, and then focus changes send no events.
    if (!QApplication::activeWindow()) {
        widget->window()->activateWindow();
        QApplication::processEvents();
    }
    widget->setFocus(Qt::MouseFocusReason);
}

// Opens a connection of its own for each call, so the data can be read or changed whether or not
// the program is running. Rows (1, A) and (2, B) come back as `1|A` and `2|B` on two lines. An
// empty result can mean no rows or a failure, so callers must look at `error`, which is written
// only on failure.
QString Runner::queryData(const QString &sql, QString *error) const
{
    const QString file
        = QDir(path(u"DATA"_s)).filePath(QString::fromLatin1(platform::DataSession::ContainerFile));
    auto connection = platform::Connection::open(file, false);
    if (!connection) {
        *error = connection.error().text;
        return QString();
    }
    platform::Query query = connection.value()->prepare(sql);
    if (!query.isValid()) {
        *error = query.error().text;
        return QString();
    }
    auto ran = query.exec();
    if (!ran) {
        *error = ran.error().text;
        return QString();
    }
    QStringList rows;
    for (auto more = query.next(); more && more.value(); more = query.next()) {
        QStringList fields;
        // Fields are trimmed, so the padding of fixed-width columns does not have to be written in
        // the script.
        for (int column = 0; column < query.columnCount(); ++column)
            fields << query.value(column).toString().trimmed();
        rows << fields.join(u'|');
    }
    query.finish();
    return rows.join(u'\n');
}

// Finds a visible control by its object name. While a modal dialog is up, only the dialog itself
// and what lies inside it count, and nullptr comes back for the rest, so a step aimed at a form
// behind the dialog waits until the dialog closes. Without a dialog the first match wins, so a
// name used on several forms should be given with its block.
QWidget *Runner::findWidget(const QString &name, bool mustBeEnabled) const
{
    QWidget *modal = QApplication::activeModalWidget();
    QWidget *found = nullptr;
    // "block/control" names a control inside the control or window named block.
    const QString scope = name.section(u'/', 0, -2);
    // For `grid/edit` the scope is `grid` and the own name `edit`. A plain `edit` has an empty
    // scope and is accepted under whatever parent.
    const QString own = name.section(u'/', -1);
    const auto inScope = [&scope](QWidget *widget) {
        // The walk starts at the parent and goes up through all ancestors, so the block does not
        // have to be the direct parent.
        for (QWidget *up = widget->parentWidget(); up; up = up->parentWidget()) {
            if (up->objectName() == scope)
                return true;
        }
        return scope.isEmpty();
    };
    for (QWidget *widget : QApplication::allWidgets()) {
        if (widget->objectName() != own || !widget->isVisible() || !inScope(widget))
            continue;
        if (mustBeEnabled && !widget->isEnabled())
            continue;
        // Inside the modal dialog the user looks at, when there is one.
        if (modal && (widget == modal || modal->isAncestorOf(widget)))
            return widget;
        if (!found)
            found = widget;
    }
    return modal ? nullptr : found;
}

// Finds a menu entry, which is an action and so is out of reach for findWidget(). A name without a
// slash is looked up by object name in the main window's menu bar, and this needs a running
// program.
QObject *Runner::findAction(const QString &name) const
{
    // "menu/Text": the entry Text of a pop-up menu that a button opens.
    if (name.contains(u'/')) {
        const QString menuName = name.section(u'/', 0, 0);
        // A step's name is a single word, so spaces in the entry's text are written as
        // underscores: `menu/Delete_row` looks for `Delete row` in `menu`. Mnemonic ampersands in
        // the entry are ignored.
        const QString text = name.section(u'/', 1).replace(u'_', u' ');
        for (QWidget *widget : QApplication::allWidgets()) {
            if (widget->objectName() != menuName)
                continue;
            for (QAction *action : widget->actions()) {
                if (action->text().remove(u'&') == text)
                    return action;
            }
        }
        return nullptr;
    }
    if (!m_startup || !m_startup->mainWindow())
        return nullptr;
    for (QAction *action : m_startup->mainWindow()->menuBar()->findChildren<QAction *>()) {
        if (action->objectName() == name)
            return action;
    }
    return nullptr;
}

// Reads what the user sees on the control, by its type. Other widgets give their window title, so
// the caption of a form can be checked as well; a menu action is no widget and gives an empty
// text.
QString Runner::textOf(QObject *object) const
{
    if (auto *label = qobject_cast<QLabel *>(object))
        return label->text();
    if (auto *edit = qobject_cast<QLineEdit *>(object))
        return edit->text();
    if (auto *button = qobject_cast<QAbstractButton *>(object))
        return button->text();
    if (auto *combo = qobject_cast<QComboBox *>(object))
        return combo->currentText();
    if (auto *widget = qobject_cast<QWidget *>(object))
        return widget->windowTitle();
    return QString();
}

// Only records the failure. Stopping the script is up to the caller, through the outcome it
// returns or by moving m_next to the end.
void Runner::fail(const Step &step, const QString &why)
{
    m_failures << u"line %1 (%2 %3): %4"_s.arg(step.line).arg(step.command, step.name, why);
    if (qEnvironmentVariableIsSet("TAVRO_SCENARIO_TRACE"))
        qWarning("%s", qPrintable(m_failures.last()));
}

// Carries out one step or checks one expectation. Done moves the script on, Retry has the same
// step called again on a later tick, and Failed ends the script. As a step can come here thousands
// of times, a branch must not change anything before it returns Retry.
Runner::Outcome Runner::perform(const Step &step)
{
    const QString &c = step.command;
    if (c == u"answer"_s) {
        static const QMap<QString, int> answers
            = {{u"ano"_s, platform::Answer::Yes},
               {u"ne"_s, platform::Answer::No},
               {u"ok"_s, platform::Answer::Ok},
               {u"storno"_s, platform::Answer::Cancel},
               {u"default"_s, platform::ScriptedMessages::Default},
               {u"pokracovat"_s, platform::ScriptedMessages::Continue},
               {u"ukoncit"_s, platform::ScriptedMessages::End}};
        if (!answers.contains(step.name)) {
            fail(step, u"unknown answer"_s);
            return Outcome::Failed;
        }
        // Only queues the answer; the next box or error dialog that asks will use it. Several
        // answers in a row are therefore given in the order in which the questions come.
        m_messages.answer(answers.value(step.name));
        return Outcome::Done;
    }
    if (c == u"write-file"_s) {
        QFile file(path(step.name));
        QDir().mkpath(QFileInfo(file).absolutePath());
        if (!file.open(QIODevice::WriteOnly)) {
            fail(step, u"cannot write"_s);
            return Outcome::Failed;
        }
        // A step is one line, so line breaks in the file are written as a backslash and n: `a\nb`
        // gives two lines. An existing file is overwritten.
        file.write(QString(step.rest).replace(u"\\n"_s, u"\n"_s).toUtf8());
        return Outcome::Done;
    }
    if (c == u"set"_s || c == u"press"_s || c == u"key"_s) {
        // Only an enabled control will do, since a user could not work a disabled one; the step
        // waits until it is enabled. Menu entries are tried for `press` alone.
        QWidget *widget = findWidget(step.name, true);
        QObject *action = widget ? nullptr : findAction(step.name);
        if (!widget && !(c == u"press"_s && action && qobject_cast<QAction *>(action)->isEnabled()))
            return Outcome::Retry;
        // Actions are posted, so a dialog they open runs its own loop while the script goes on.
        QPointer<QObject> target = widget ? static_cast<QObject *>(widget) : action;
        // The posted work runs after this call has returned, so it keeps its own copy of the step,
        // and the QPointer turns null if the control is destroyed in the meantime.
        const Step copy = step;
        QTimer::singleShot(0, qApp, [this, target, copy] {
            if (!target)
                return;
            if (copy.command == u"press"_s) {
                if (auto *button = qobject_cast<QAbstractButton *>(target.data()))
                    button->click();
                else if (auto *menuAction = qobject_cast<QAction *>(target.data()))
                    menuAction->trigger();
            } else if (copy.command == u"key"_s) {
                // Keys go where the user typed: into the control, or within it (a dialog's
                // default button) when the focus is there already.
                auto *widget = qobject_cast<QWidget *>(target.data());
                QWidget *focus = QApplication::focusWidget();
                if (!focus || (focus != widget && !widget->isAncestorOf(focus)))
                    giveFocus(widget);
                // Keys outside this map, or no key at all, press Escape.
                static const QMap<QString, Qt::Key> keys = {{u"Escape"_s, Qt::Key_Escape},
                                                            {u"Enter"_s, Qt::Key_Return},
                                                            {u"Tab"_s, Qt::Key_Tab}};
                QTest::keyClick(qobject_cast<QWidget *>(target.data()),
                                keys.value(copy.rest, Qt::Key_Escape));
            } else if (auto *edit = qobject_cast<QLineEdit *>(target.data())) {
                giveFocus(edit); // the user clicks into the box first
                edit->setText(copy.rest);
                // setText() does not emit textEdited(), which Qt keeps for typing, so it is sent
                // by hand for forms that listen to it.
                emit edit->textEdited(copy.rest);
            } else if (auto *combo = qobject_cast<QComboBox *>(target.data())) {
                // As a pick by the user: the form reacts to the activation.
                const int index = combo->findText(copy.rest);
                // A text the list does not hold leaves the combo box as it was, while the step
                // itself still counts as done; an `expect-text` after it shows whether the pick
                // took place.
                if (index >= 0) {
                    combo->setCurrentIndex(index);
                    emit combo->activated(index);
                }
            } else if (auto *date = qobject_cast<QDateEdit *>(target.data())) {
                date->setDate(QDate::fromString(copy.rest, u"dd.MM.yyyy"_s));
            } else if (auto *check = qobject_cast<QCheckBox *>(target.data())) {
                // Only `ano` ticks the box; other words clear it.
                check->setChecked(copy.rest == u"ano"_s);
            } else if (auto *pages = qobject_cast<QTabWidget *>(target.data())) {
                // The page is chosen by its caption without the mnemonic ampersand, and a caption
                // that matches no page changes nothing.
                for (int page = 0; page < pages->count(); ++page) {
                    if (pages->tabText(page).remove(u'&') == copy.rest)
                        pages->setCurrentIndex(page);
                }
            }
        });
        // Done means that the action is posted, not that it has had its effect. tick() ends its
        // turn after such a step, and the expectations that follow wait for the result.
        return Outcome::Done;
    }
    if (c == u"context"_s) {
        // The control's shortcut menu, and its entry chosen by the keyboard as a user would.
        QPointer<QWidget> widget = findWidget(step.name, true);
        if (!widget)
            return Outcome::Retry;
        const QString entry = step.rest;
        QTimer::singleShot(0, qApp, [widget, entry] {
            if (!widget)
                return;
            // Posted before the signal is sent, because the slot may run the menu in a loop of its
            // own and return only when the menu is closed. This inner call then runs inside that
            // loop and finds the menu as the active popup.
            QTimer::singleShot(0, qApp, [entry] {
                auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
                if (!menu)
                    return;
                for (QAction *action : menu->actions())
                    if (action->text() == entry)
                        menu->setActiveAction(action);
                // Without a highlighted entry the menu is closed by Escape, so it cannot stay open
                // and block the script. The entry's text has to match in full, ampersands
                // included.
                QTest::keyClick(menu, menu->activeAction() ? Qt::Key_Return : Qt::Key_Escape);
            });
            emit widget->customContextMenuRequested(QPoint());
        });
        return Outcome::Done;
    }
    if (c == u"focus"_s) {
        // As a click into the control would: the control that had the focus is left.
        QWidget *widget = findWidget(step.name, true);
        if (!widget)
            return Outcome::Retry;
        QPointer<QWidget> target = widget;
        QTimer::singleShot(0, qApp, [target] {
            if (!target)
                return;
            target->activateWindow();
            target->setFocus(Qt::MouseFocusReason);
        });
        return Outcome::Done;
    }
    if (c == u"open"_s) {
        if (!m_startup || !m_startup->registry())
            return Outcome::Retry;
        const QString name = step.name;
        QTimer::singleShot(0, qApp, [this, name] {
            // Checked again, since the program may have ended between the posting and this call.
            if (m_startup && m_startup->registry())
                m_startup->registry()->open(name);
        });
        return Outcome::Done;
    }
    if (c == u"konec"_s) {
        if (!m_startup || !m_startup->mainWindow())
            return Outcome::Retry;
        // Posted like a click: a question asked on the way out may run its own loop, and the steps
        // after this one have to go on meanwhile.
        QTimer::singleShot(0, qApp, [this] {
            if (m_startup)
                m_startup->konec();
        });
        return Outcome::Done;
    }
    // Waits until the control is visible, whether enabled or not.
    if (c == u"wait"_s)
        return findWidget(step.name, false) ? Outcome::Done : Outcome::Retry;
    if (c == u"write-old-version"_s) {
        testsupport::writeOldVersion(path(step.name));
        return Outcome::Done;
    }
    if (c == u"sql"_s) {
        // Data the scenario needs that no screen of its own enters, written beside the program.
        QString error;
        // The parser has cut the statement after its first word, so it is put together again: `sql
        // UPDATE ...` arrives with `UPDATE` as the name. The rows are dropped and only the error
        // counts; it fails the step at once, without another try.
        queryData(step.name + u' ' + step.rest, &error);
        if (!error.isEmpty()) {
            fail(step, error);
            return Outcome::Failed;
        }
        return Outcome::Done;
    }
    if (c == u"expect-sql"_s) {
        // expect-sql EXPECTED SELECT ...: rows joined by / , fields by |.
        QString error;
        // The expected value is the step's name, so it is one word without spaces: `1|A/2|B`
        // stands for two rows of two fields.
        const QString rows = queryData(step.rest, &error).replace(u'\n', u'/');
        if (!error.isEmpty()) {
            fail(step, error);
            return Outcome::Failed;
        }
        if (rows == step.name)
            return Outcome::Done;
        // On its last try the step reports what it did find. m_turns reads 4000 on that call, and
        // tick() then raises it to 4001 and adds its own `did not happen`, so such a step leaves
        // two entries.
        if (m_turns >= MaxTurns)
            fail(step, u"got "_s + rows);
        return Outcome::Retry;
    }
    if (c == u"file-answer"_s) {
        // file-answer NAME PATH: the print dialog or list grid NAME takes PATH (in the working
        // folder) as the answer of its next file question.
        QWidget *widget = findWidget(step.name, false);
        if (!widget)
            return Outcome::Retry;
        const QString file = path(step.rest);
        // The question is replaced by a function that returns the path, so no file dialog opens.
        // This has to be done before the step that starts the print or the export.
        if (auto *dialog = qobject_cast<vx::FM_TISKW *>(widget))
            dialog->chooseFile = [file](const QString &, const QString &) { return file; };
        else if (auto *grid = qobject_cast<shell::ListGrid *>(widget))
            grid->askExportFile = [file](QWidget *) { return file; };
        else {
            // Fails at once, because the type of a control does not change by waiting.
            fail(step, u"asks for no file"_s);
            return Outcome::Failed;
        }
        return Outcome::Done;
    }
    if (c == u"pick"_s || c == u"expect-cell"_s || c == u"expect-rows"_s) {
        auto *view = qobject_cast<QAbstractItemView *>(findWidget(step.name, false));
        if (!view || !view->model())
            return Outcome::Retry;
        QAbstractItemModel *model = view->model();
        // A model that loads its rows in batches counts only those fetched so far, so all are
        // fetched before rows are counted or addressed.
        while (model->canFetchMore(QModelIndex()))
            model->fetchMore(QModelIndex());
        if (c == u"expect-rows"_s)
            return QString::number(model->rowCount()) == step.rest ? Outcome::Done : Outcome::Retry;
        // Rows count from 1 in the script, so row 2 is index 1. A missing word or one that is not
        // a number gives -1 and is retried until the step runs out of turns, as is a row that is
        // not there yet.
        const int row = step.words.value(1).toInt() - 1;
        if (row < 0 || row >= model->rowCount())
            return Outcome::Retry;
        if (c == u"pick"_s) {
            // Keeps the column the user is in. A view without a current cell reports column -1,
            // which becomes 0.
            const int column = std::max(view->currentIndex().column(), 0);
            view->setCurrentIndex(model->index(row, column));
            return Outcome::Done;
        }
        // expect-cell GRID ROW COLUMN TEXT, counted from 1 as the user sees them.
        const int column = step.words.value(2).toInt() - 1;
        // The words are joined by single spaces, so runs of spaces in the script's text do not
        // count. For `expect-cell grid 2 3 Some text` the cell is index (1, 2) and the text `Some
        // text`.
        const QString wanted = step.words.mid(3).join(u' ');
        const QString shown = model->index(row, column).data().toString().trimmed();
        if (shown == wanted)
            return Outcome::Done;
        if (m_turns >= MaxTurns)
            fail(step, u"shows "_s + shown);
        return Outcome::Retry;
    }
    if (c == u"expect-focus"_s) {
        // The control that typing would reach in the window the user looks at.
        QWidget *window = QApplication::activeModalWidget();
        QWidget *focus = window ? window->focusWidget() : QApplication::focusWidget();
        // A box just closed may leave no active window: the form in front keeps its focus.
        if (!window && m_startup && m_startup->mainWindow()) {
            if (QMdiSubWindow *front = m_startup->mainWindow()->mdiArea()->activeSubWindow())
                focus = front->widget()->focusWidget();
        }
        if (focus && focus->objectName() == step.name)
            return Outcome::Done;
        if (m_turns >= MaxTurns)
            fail(step, u"the focus is in "_s + (focus ? focus->objectName() : u"nothing"_s));
        return Outcome::Retry;
    }
    if (c == u"expect-hidden"_s) {
        // The control is there but out of sight (a form hidden while its task runs).
        const QList<QWidget *> all = QApplication::allWidgets();
        // findWidget() skips hidden controls, so all widgets are searched here. At least one of
        // that name must exist hidden and none may be visible; a control that was never created
        // does not meet the expectation.
        const bool hidden = std::any_of(all.begin(), all.end(), [&](QWidget *widget) {
            return widget->objectName() == step.name && !widget->isVisible();
        });
        const bool shown = std::any_of(all.begin(), all.end(), [&](QWidget *widget) {
            return widget->objectName() == step.name && widget->isVisible();
        });
        return hidden && !shown ? Outcome::Done : Outcome::Retry;
    }
    if (c == u"screenshot"_s) {
        // The window of the control NAME, as drawn, into the file (under the working folder
        // unless absolute).
        QWidget *widget = findWidget(step.name, false);
        if (!widget)
            return Outcome::Retry;
        // Lets pending layout and paint events through, so that the picture shows the current
        // state.
        QApplication::processEvents();
        const QString file = QDir::isAbsolutePath(step.rest) ? step.rest : path(step.rest);
        if (!widget->window()->grab().save(file)) {
            fail(step, u"cannot save "_s + file);
            return Outcome::Failed;
        }
        return Outcome::Done;
    }
    if (c == u"expect-box"_s || c == u"expect-no-box"_s) {
        const QString text = (step.name + u' ' + step.rest).trimmed();
        bool seen = false;
        // Part of a box's text is enough for a match. `expect-box` waits for the box, while
        // `expect-no-box` decides on the first call, from the boxes shown so far, so it belongs
        // after a step that has waited for the action to finish.
        for (const QString &shown : m_messages.boxTexts())
            seen = seen || shown.contains(text);
        if (c == u"expect-box"_s)
            return seen ? Outcome::Done : Outcome::Retry;
        if (seen)
            fail(step, u"the box was shown"_s);
        return seen ? Outcome::Failed : Outcome::Done;
    }
    if (c == u"expect-text"_s) {
        QObject *object = findWidget(step.name, false);
        // A visible control comes before a menu entry of the same name. The text has to be equal,
        // not merely contained.
        if (!object)
            object = findAction(step.name);
        if (object && textOf(object) == step.rest)
            return Outcome::Done;
        if (object && m_turns >= MaxTurns)
            fail(step, u"shows "_s + textOf(object));
        return Outcome::Retry;
    }
    if (c == u"expect-enabled"_s || c == u"expect-disabled"_s) {
        const bool wanted = c == u"expect-enabled"_s;
        // Searched without asking for an enabled control, as `expect-disabled` has to find the
        // disabled one too.
        if (QWidget *widget = findWidget(step.name, false))
            return widget->isEnabled() == wanted ? Outcome::Done : Outcome::Retry;
        if (auto *action = qobject_cast<QAction *>(findAction(step.name)))
            return action->isEnabled() == wanted ? Outcome::Done : Outcome::Retry;
        return Outcome::Retry;
    }
    if (c == u"expect-file"_s || c == u"expect-no-file"_s) {
        const QFileInfo where(path(step.name));
        const bool present
            = !QDir(where.absolutePath())
                   .entryList({where.fileName()}, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)
                   .isEmpty();
        return present == (c == u"expect-file"_s) ? Outcome::Done : Outcome::Retry;
    }
    if (c == u"expect-file-size"_s) {
        const QFileInfo file(path(step.name));
        return file.isFile() && QString::number(file.size()) == step.rest.trimmed()
                   ? Outcome::Done
                   : Outcome::Retry;
    }
    if (c == u"expect-log"_s || c == u"expect-no-log"_s) {
        // A log that cannot be opened counts as one without the text, so `expect-no-log` passes
        // when no log was written. That command does not wait either: it judges the log as it is
        // now.
        QFile log(vx::ErrorLog(m_work).path());
        const QString text = (step.name + u' ' + step.rest).trimmed();
        const bool present
            = log.open(QIODevice::ReadOnly) && QString::fromUtf8(log.readAll()).contains(text);
        if (c == u"expect-log"_s)
            return present ? Outcome::Done : Outcome::Retry;
        if (present)
            fail(step, u"the log holds it"_s);
        return present ? Outcome::Failed : Outcome::Done;
    }
    // m_finished is set by run() after the shutdown, so this waits for the whole program to end
    // and not just for its window to close.
    if (c == u"expect-ended"_s)
        return m_finished ? Outcome::Done : Outcome::Retry;
    if (c == u"expect-running"_s)
        return m_startup && m_startup->mainWindow() && m_startup->mainWindow()->isVisible()
                   ? Outcome::Done
                   : Outcome::Retry;
    // Reached when a command is listed in parse() but has no branch above.
    fail(step, u"cannot be run here"_s);
    return Outcome::Failed;
}

// Closes the top modal dialog and asks the main loop to end. Both are posted, so neither happens
// in the middle of a tick. Called again on each tick after a failure, it takes down nested dialogs
// one after another.
void Runner::windDown()
{
    // Close whatever is open, so that the program winds down.
    if (QWidget *modal = QApplication::activeModalWidget())
        QTimer::singleShot(0, modal, [modal] { modal->close(); });
    if (m_startup && m_startup->mainWindow() && !m_loopEnded)
        QTimer::singleShot(0, qApp, [this] {
            if (m_startup)
                m_startup->endLoop();
        });
}

// The script's heartbeat, called by the timer while the program runs and directly by run() before
// and after it. It works through the steps from m_next until one has to wait or has posted some
// work.
void Runner::tick()
{
    // After a failure every window a task still opens is closed, so that the program ends.
    if (m_next >= m_steps.size() && !m_failures.isEmpty() && m_startup && !m_loopEnded) {
        windDown();
        return;
    }
    // The script is through but the program still runs. m_turns was set to 0 by the last step and
    // now counts the turns the program gets to end by itself; at 4000 it is closed and the run
    // fails.
    if (m_next >= m_steps.size() && m_startup && !m_loopEnded && ++m_turns == MaxTurns) {
        m_failures << u"the program still runs after the last line"_s;
        windDown();
        return;
    }
    while (m_next < m_steps.size()) {
        const Step &step = m_steps[m_next];
        if (step.command == u"start"_s)
            return; // run() starts the program itself
        const Outcome outcome = perform(step);
        if (outcome == Outcome::Retry) {
            // Counts the tries of this one step. The first 4000 only wait; the next one fails the
            // step, skips the rest of the script and closes the program.
            if (++m_turns > MaxTurns) {
                fail(step, u"did not happen"_s);
                m_next = int(m_steps.size());
                windDown();
            }
            return;
        }
        // Each step gets the full number of turns for itself.
        m_turns = 0;
        ++m_next;
        if (qEnvironmentVariableIsSet("TAVRO_SCENARIO_TRACE"))
            qInfo().noquote() << u"scenario line %1: %2 %3 %4"_s.arg(step.line).arg(
                step.command, step.name, step.rest);
        if (outcome == Outcome::Failed) {
            // Skipping to the end is enough here: the next tick finds a failure with no steps left
            // and winds the program down.
            m_next = int(m_steps.size());
            return;
        }
        // One step per turn after an action, so that its posted work runs first; writing a
        // file posts nothing.
        if (step.command != u"answer"_s && !step.command.startsWith(u"write-"_s)
            && !step.command.startsWith(u"expect"_s))
            return;
    }
}

// Runs the pieces of the script in order: the steps before the first `start`, then for each
// `start` the program and the checks after it. Everything happens on this thread, so the steps get
// their turn only through event loops and the direct calls of tick().
bool Runner::run(const QString &script)
{
    // Dates the program takes from the clock: the working date is today's.
    m_steps = parse(
        QString(script).replace(u"{today}"_s, QDate::currentDate().toString(u"dd.MM.yyyy"_s)),
        &m_failures);
    // A script with an unknown command is not run at all, not even the lines before it.
    if (!m_failures.isEmpty())
        return false;
    m_timer = new QTimer;
    m_timer->setInterval(1);
    QObject::connect(m_timer, &QTimer::timeout, m_timer, [this] { tick(); });

    // The steps before `start` prepare the folder and the answers.
    for (int guard = 0;
         m_next < m_steps.size() && guard < MaxTurns && m_steps[m_next].command != u"start"_s;
         ++guard)
        tick();
    // Each `start` runs the program once; a later `start` runs it again on the same folder.
    while (m_next < m_steps.size() && m_steps[m_next].command == u"start"_s) {
        // The words after `start` become the program's arguments.
        const QStringList arguments = m_steps[m_next].words;
        // Moves past `start` before the timer runs, since tick() returns as soon as it meets that
        // command.
        ++m_next;
        m_loopEnded = false;
        m_finished = false;
        m_turns = 0;
        // Started ahead of the program, so that steps can already work a dialog which start() runs
        // in a loop of its own.
        m_timer->start();
        m_startup = std::make_unique<shell::Startup>(m_work, arguments);
        m_startup->registerScreens = registerScreens;
        QEventLoop loop;
        // Holds a reference to the local `loop`, so m_startup must be gone before this pass of the
        // while loop ends; the reset() below sees to that.
        m_startup->endLoop = [&loop, this] {
            m_loopEnded = true;
            loop.quit();
        };
        if (m_startup->start()) {
            // The program may ask to end while it is still starting. quit() has no effect on a
            // loop that is not running, so exec() would then wait for an end that has already been
            // asked for.
            if (!m_loopEnded)
                loop.exec();
            m_startup->shutdown();
        }
        // Set even when start() returned false, so `expect-ended` also holds for a program that
        // refused to start.
        m_finished = true;
        m_startup.reset();
        // What is left are expectations about the ended program, up to the next start.
        for (int guard = 0;
             m_next < m_steps.size() && guard < MaxTurns && m_steps[m_next].command != u"start"_s;
             ++guard) {
            tick();
            QCoreApplication::processEvents();
        }
        m_timer->stop();
    }
    delete m_timer;
    m_timer = nullptr;
    // Steps are left when one before a `start` kept waiting: the guard stops after 4000 calls, one
    // short of the try at which tick() would fail the step. The line named is the one that was
    // waiting.
    if (m_next < m_steps.size())
        m_failures << u"line %1: not reached"_s.arg(m_steps[m_next].line);
    // Added last, so a scenario whose steps all passed still fails if the program asked something
    // the script did not foresee.
    for (const QString &question : m_messages.unexpected)
        m_failures << u"unexpected question: "_s + question;
    return m_failures.isEmpty();
}

bool Runner::runFile(const QString &name)
{
    QFile file(QStringLiteral(TAVRO_SOURCE_DIR) + u"/tests/"_s + scenarioFolder + u'/' + name);
    if (!file.open(QIODevice::ReadOnly)) {
        m_failures << u"no scenario "_s + name;
        return false;
    }
    // `include NAME` lines take in a file of the same folder (the common login, say).
    QStringList lines;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        // The word has to stand at the very start of the line. Only one level is expanded; an
        // `include` inside an included file goes to parse() and is reported there as an unknown
        // command.
        if (!line.startsWith(u"include "_s)) {
            lines << line;
            continue;
        }
        QFile included(QFileInfo(file).dir().filePath(line.mid(8).trimmed()));
        if (!included.open(QIODevice::ReadOnly)) {
            m_failures << u"no included file "_s + line.mid(8).trimmed();
            return false;
        }
        lines << QString::fromUtf8(included.readAll()).split(u'\n');
    }
    return run(lines.join(u'\n'));
}

} // namespace scenario
