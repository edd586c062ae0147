/*
 * Edits one saved view as two ordered lists: the fields it shows and the fields it sorts by. The
 * string lists m_vyber and m_tridit are the model, and fill redraws a list widget from one of them
 * after a change. Fields move from the candidates to the chosen list and from there to the sort
 * list, so a sort field is also a chosen one; loading, adding and removing keep to this. ulozit
 * passes both lists, in their present order, to Pohledy::save.
 */
#include "fmpohl1.h"

#include "pohledy.h"

#include <platform/cursor.h>
#include <vx_class/buttons/cmdbutton.h>
#include <vx_class/controls/tbox.h>
#include <vx_class/controls/vxcombobox.h>

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vx {

fmpohl1::fmpohl1(FormManager &manager, QWidget *parent)
    : FmUlozeny1(manager, u"POHLEDY"_s, parent)
{
    setObjectName(u"fmpohl1"_s);
    auto *layout = new QVBoxLayout(this);
    auto *lists = new QGridLayout;
    layout->addLayout(lists, 1);
    m_chosen = new QListWidget(this);
    m_chosen->setObjectName(u"lstVybrane"_s);
    m_sort = new QListWidget(this);
    m_sort->setObjectName(u"lstTridit"_s);
    lists->addWidget(new QLabel(u"Položky k výběru:"_s, this), 0, 0);
    lists->addWidget(m_candidates, 1, 0);
    lists->addWidget(new QLabel(u"Vybrané položky:"_s, this), 0, 2);
    lists->addWidget(m_chosen, 1, 2);
    lists->addWidget(new QLabel(u"ctrl+šipky - změna pořadí"_s, this), 2, 2);
    lists->addWidget(m_sort, 1, 4);
    lists->addWidget(new QLabel(u"ctrl+šipky - změna pořadí"_s, this), 2, 4);
    const auto button = [this](const QString &name, const QString &theme, const QString &tip) {
        auto *b = new CmdButton(name, theme, QStyle::SP_CommandLink, tip, this);
        return b;
    };
    auto *pick = new QVBoxLayout;
    lists->addLayout(pick, 1, 1);
    auto *sortPick = new QVBoxLayout;
    lists->addLayout(sortPick, 1, 3);
    const QString addTip = u"Přidat položku."_s, removeTip = u"Odstranit položku."_s;
    QPushButton *b = button(u"cmdPridatVyber"_s, u"list-add"_s, addTip);
    pick->addWidget(b);
    connect(b, &QPushButton::clicked, this, &fmpohl1::pridejVyber);
    b = button(u"cmdOdstranitVyber"_s, u"list-remove"_s, removeTip);
    pick->addWidget(b);
    connect(b, &QPushButton::clicked, this, &fmpohl1::odstranVyber);
    b = button(u"cmdPridatTrideni"_s, u"list-add"_s, addTip);
    sortPick->addWidget(b);
    connect(b, &QPushButton::clicked, this, &fmpohl1::pridejTrideni);
    b = button(u"cmdOdstranitTrideni"_s, u"go-previous"_s, removeTip);
    sortPick->addWidget(b);
    connect(b, &QPushButton::clicked, this, &fmpohl1::odstranTrideni);

    auto *foot = new QHBoxLayout;
    layout->addLayout(foot);
    // The sort or sum switch: kept for the screen's look, nothing reads it.
    auto *mode = new QButtonGroup(this);
    for (const QString &text : {u"Třídit"_s, u"Součtovat"_s}) {
        auto *option = new QPushButton(text, this);
        option->setCheckable(true);
        option->setAutoDefault(false);
        // The group is still empty in the first pass, so "Třídit" starts out checked and
        // "Součtovat" does not.
        option->setChecked(mode->buttons().isEmpty());
        mode->addButton(option);
        foot->addWidget(option);
    }
    foot->addWidget(new QLabel(u"Popis"_s, this));
    foot->addWidget(m_nazev, 1);
    foot->addWidget(m_typ);
    b = button(u"cmdUlozit"_s, u"document-save"_s, u"Uložit výběr."_s);
    foot->addWidget(b);
    connect(b, &QPushButton::clicked, this, [this] { ulozit(); });

    connect(m_candidates, &QListWidget::itemDoubleClicked, this, &fmpohl1::pridejVyber);
    connect(m_chosen, &QListWidget::itemDoubleClicked, this, &fmpohl1::pridejTrideni);
    // Both lists are watched so that Ctrl with an arrow key reaches eventFilter before the list
    // widget uses it to move its own current row.
    m_chosen->installEventFilter(this);
    m_sort->installEventFilter(this);
}

bool fmpohl1::init(const FormArgs &args)
{
    const auto view = Pohledy(*stored()).find(args.id);
    if (!view || !mayOpen(view->head()) || !openTable(view->tabulka))
        return false;
    m_id = view->id;
    showHead(view->head());
    // Stored paths that are no field of the table any more are dropped.
    for (const QString &path : Pohledy::paths(view->vyber))
        if (typeOf(path) && !m_vyber.contains(path.toUpper()) && m_vyber.size() < MaxEntries)
            m_vyber << path.toUpper();
    // This loop needs m_vyber complete, because a stored sort field that is not among the chosen
    // fields is dropped.
    for (const QString &path : Pohledy::paths(view->tridit))
        if (m_vyber.contains(path.toUpper()) && !m_tridit.contains(path.toUpper())
            && m_tridit.size() < MaxEntries)
            m_tridit << path.toUpper();
    fill(m_chosen, m_vyber, 0);
    fill(m_sort, m_tridit, 0);
    return true;
}

// Redraws the whole list and selects the nearest valid row. An empty list gets -1, which means no
// current row, and avoids a clamp whose upper bound would lie below 0.
void fmpohl1::fill(QListWidget *list, const QStringList &entries, int selected)
{
    list->clear();
    list->addItems(entries);
    list->setCurrentRow(entries.isEmpty() ? -1 : std::clamp(selected, 0, int(entries.size()) - 1));
}

// A path already in the list is not added again; its existing row is selected instead. This test
// comes before the limit, so picking a present field in a full list gives no warning.
void fmpohl1::add(QStringList &target, QListWidget *list, const QString &path)
{
    if (const qsizetype at = target.indexOf(path); at >= 0) {
        list->setCurrentRow(int(at));
        return;
    }
    if (target.size() >= MaxEntries) {
        warn(u"Vybrat lze nejvýše %1 položek."_s.arg(MaxEntries));
        return;
    }
    target << path;
    fill(list, target, int(target.size()) - 1);
}

void fmpohl1::removeAt(QStringList &target, QListWidget *list)
{
    const int at = list->currentRow();
    if (at < 0 || at >= target.size())
        return;
    target.removeAt(at);
    // The same index now points to the entry after the removed one; when the last of three entries
    // (index 2) goes, fill selects index 1.
    fill(list, target, at);
}

void fmpohl1::pridejVyber()
{
    if (const int at = m_candidates->currentRow(); at >= 0)
        add(m_vyber, m_chosen, candidates().at(at));
}

void fmpohl1::odstranVyber()
{
    const int at = m_chosen->currentRow();
    if (at < 0 || at >= m_vyber.size())
        return;
    // A field still used for sorting must leave the sort list first, otherwise m_tridit would name
    // a field that the view does not show.
    if (m_tridit.contains(m_vyber.at(at))) {
        warn(u"Nelze vyřadit třídící znak"_s);
        return;
    }
    removeAt(m_vyber, m_chosen);
}

void fmpohl1::pridejTrideni()
{
    // The source is the chosen list and not the candidates, which keeps the sort fields a subset
    // of the chosen ones.
    if (const int at = m_chosen->currentRow(); at >= 0 && at < m_vyber.size())
        add(m_tridit, m_sort, m_vyber.at(at));
}

void fmpohl1::odstranTrideni()
{
    removeAt(m_tridit, m_sort);
}

// Moves the entry in the model and lets fill select it at its new place, so that repeated key
// presses carry the same entry further. At either end of the list nothing happens.
void fmpohl1::posun(QListWidget *list, int delta)
{
    QStringList &entries = list == m_sort ? m_tridit : m_vyber;
    const int at = list->currentRow();
    const int to = at + delta;
    if (at < 0 || to < 0 || to >= entries.size())
        return;
    entries.swapItemsAt(at, to);
    fill(list, entries, to);
}

bool fmpohl1::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == m_chosen || watched == m_sort) && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // The Ctrl bit is tested on its own, so Ctrl together with Shift works as well.
        if (key->modifiers() & Qt::ControlModifier
            && (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)) {
            posun(static_cast<QListWidget *>(watched), key->key() == Qt::Key_Up ? -1 : 1);
            // Returning true keeps the key from the list widget, which would otherwise move the
            // selection away from the entry just moved. This also holds at the ends, where posun
            // changes nothing.
            return true;
        }
    }
    return FmUlozeny1::eventFilter(watched, event);
}

bool fmpohl1::ulozit()
{
    const auto saved = Pohledy(*stored()).save(
        m_id, manager().userNumber(), admin(), m_nazev->text(), kind(), m_vyber, m_tridit);
    if (!saved) {
        // The storage's refusal is shown as it came, and the screen stays open with both lists
        // unchanged.
        warn(saved.error().text);
        return false;
    }
    releaseForm();
    return true;
}

} // namespace vx
