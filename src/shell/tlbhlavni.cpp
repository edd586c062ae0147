/*
 * Builds the main toolbar and turns its clicks into calls on the window manager or on the opener
 * it was given. A table drives the application buttons, which hand their screen, caption and
 * direction to the opener. The window list and the buttons beside it work on the forms the manager
 * has registered, and refresh() enables them only while there is at least one. The actions first
 * check for a modal dialog and do nothing while one is up.
 */
#include "tlbhlavni.h"

#include "frmadmin.h"

#include <vx_class/buttons/cmdbutton.h>
#include <vx_class/forms/frmparent.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace shell {

namespace {

// The texts are UTF-8 and are converted with fromUtf8 when the button is made. The right decides
// whether the button is enabled, and the last three fields go to the opener on a click.
struct AppButton
{
    const char *name;
    const char *text;
    const char *toolTip;
    int right;
    const char *screen;
    const char *caption;
    int direction;
};

// The first two rows open the same screen, FMDOKLAD, and differ in the right they need, the
// caption and the direction, 1 or 2. Rows without a caption of their own have "" and direction 0.
const AppButton AppButtons[] = {
    {"cmb_prijem", "příjem", "Nová příjemka", 11, "FMDOKLAD", "Nová příjemka", 1},
    {"cmb_vydej", "výdej", "Nová výdejka", 12, "FMDOKLAD", "Nová výdejka", 2},
    {"cmb_cenik", "ceník", "Ceník položek", 21, "FMCENIK", "", 0},
    {"cmb_stav", "stavy", "Stavy ve skladech", 13, "FMSTAV", "", 0},
    {"cmb_doklady", "doklady", "Přehled dokladů", 14, "FMDOKLADY", "", 0},
    {"cmb_tisky", "tisky", "Tisk stavu a pohybu zásob", 15, "FMTISKY", "", 0},
};

} // namespace

Tlbhlavni::Tlbhlavni(FrmAdmin &manager, QWidget *parent)
    : QToolBar(u"Toolbar"_s, parent)
    , m_manager(manager)
{
    setObjectName(u"tlbhlavni"_s);
    setMovable(false);
    setFloatable(false);
    setAcceptDrops(false);
    setContextMenuPolicy(Qt::PreventContextMenu);
    // Qt offers this action in menus to hide a toolbar. Disabled, it cannot be used to make the
    // toolbar disappear.
    toggleViewAction()->setEnabled(false);

    for (const AppButton &entry : AppButtons) {
        QToolButton *button = addButton(QString::fromUtf8(entry.name),
                                        QString::fromUtf8(entry.text),
                                        QString::fromUtf8(entry.toolTip),
                                        QString(),
                                        QStyle::SP_FileIcon);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        // Rights are read once, when the toolbar is made.
        button->setEnabled(m_manager.right(entry.right) >= 2);
        const QString screen = QString::fromUtf8(entry.screen);
        const QString caption = QString::fromUtf8(entry.caption);
        const int direction = entry.direction;
        connect(button, &QToolButton::clicked, this, [this, screen, caption, direction] {
            // The opener is set after construction, once the registry exists. Until then a click
            // has no effect.
            if (refusesForModal() || !m_opener)
                return;
            m_opener(screen, caption, 0, direction);
        });
    }

    m_combo = new QComboBox(this);
    m_combo->setObjectName(u"combo1"_s);
    m_combo->setEditable(false);
    m_combo->setMinimumContentsLength(28);
    m_combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_combo->setToolTip(u"Aktivace vybraného formuláře"_s);
    m_combo->setEnabled(false);
    addWidget(m_combo);
    // QComboBox emits activated only when the user chooses an entry, also when it is the current
    // one again. Code that changes the list or its current entry therefore does not switch
    // windows.
    connect(m_combo, &QComboBox::activated, this, &Tlbhlavni::pickWindow);
    m_combo->installEventFilter(this);
    addSeparator();

    QToolButton *close = addButton(u"cmdCloseActive"_s,
                                   QString(),
                                   u"Zavřít aktuální formulář"_s,
                                   u"window-close"_s,
                                   QStyle::SP_DialogCloseButton);
    connect(close, &QToolButton::clicked, this, &Tlbhlavni::closeActive);
    QToolButton *previous = addButton(u"cmdPreForm"_s,
                                      QString(),
                                      u"Zpět na předchozí formulář"_s,
                                      u"edit-undo"_s,
                                      QStyle::SP_ArrowBack);
    connect(previous, &QToolButton::clicked, this, &Tlbhlavni::previousForm);
    QToolButton *minimise = addButton(u"CmdMinAll"_s,
                                      QString(),
                                      u"Minimalizovat formuláře"_s,
                                      u"go-down"_s,
                                      QStyle::SP_TitleBarMinButton);
    connect(minimise, &QToolButton::clicked, this, &Tlbhlavni::minimiseAll);
    addSeparator();
    addButton(
        u"cmdHelp"_s, QString(), u"Nápověda"_s, u"help-contents"_s, QStyle::SP_DialogHelpButton);
    // Has to come last, because it looks up the window buttons by name and they must exist by
    // then.
    refresh();
}

bool Tlbhlavni::eventFilter(QObject *watched, QEvent *event)
{
    // Typed keys do not pick entries of the window list; only choosing with the mouse (or
    // opening the list) does. Tab still moves on.
    if (watched == m_combo && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key != Qt::Key_Tab && key != Qt::Key_Backtab)
            return true;
    }
    return QToolBar::eventFilter(watched, event);
}

QToolButton *Tlbhlavni::addButton(const QString &name,
                                  const QString &text,
                                  const QString &toolTip,
                                  const QString &iconName,
                                  int fallback)
{
    auto *button = new QToolButton(this);
    button->setObjectName(name);
    button->setToolTip(toolTip);
    // A button shows either text or a picture. The application buttons pass a text, so their icon
    // name and fallback go unused.
    if (!text.isEmpty())
        button->setText(text);
    else
        button->setIcon(vx::CmdButton::picture(iconName, fallback));
    addWidget(button);
    return button;
}

QToolButton *Tlbhlavni::button(const QString &name) const
{
    // Finds the button by the object name that addButton() gave it, and returns nullptr for an
    // unknown name.
    return findChild<QToolButton *>(name);
}

void Tlbhlavni::refresh()
{
    const bool any = m_manager.count() > 0;
    m_combo->setEnabled(any);
    // These names must match the ones used in the constructor, including the capital C of
    // "CmdMinAll", because the result of the lookup is used without a test.
    for (const char *name : {"cmdCloseActive", "cmdPreForm", "CmdMinAll"})
        button(QString::fromLatin1(name))->setEnabled(any);
}

bool Tlbhlavni::refusesForModal() const
{
    return QApplication::activeModalWidget() != nullptr;
}

void Tlbhlavni::pickWindow(int index)
{
    if (m_manager.count() == 0 || refusesForModal())
        return;
    // The form is looked up by the text of the entry, not by its position, so the list need not be
    // in the manager's order.
    m_manager.showForm(m_manager.index(m_combo->itemText(index)));
}

void Tlbhlavni::closeActive()
{
    if (refusesForModal())
        return;
    // The window the user looks at, when it is one of ours; the manager's record otherwise.
    vx::FrmParent *form = nullptr;
    // There may be no active sub-window, or its widget may not be an FrmParent. In both cases form
    // stays null and the manager's record of the active form is tried.
    if (QMdiSubWindow *window = m_manager.area().activeSubWindow())
        form = qobject_cast<vx::FrmParent *>(window->widget());
    if (!form)
        form = m_manager.formAt(m_manager.activeForm());
    if (form)
        form->releaseForm();
}

void Tlbhlavni::previousForm()
{
    // With a single window there is no previous one to go back to.
    if (m_manager.count() <= 1 || refusesForModal())
        return;
    m_manager.showForm(m_manager.preForm());
}

void Tlbhlavni::minimiseAll()
{
    if (refusesForModal())
        return;
    // The manager's places count from 1, so three forms are at 1, 2 and 3, and the last one is
    // included. A place without a form, or a form without a sub-window, is passed over.
    for (int place = 1; place <= m_manager.count(); ++place)
        if (vx::FrmParent *form = m_manager.formAt(place); form && form->subWindow())
            form->subWindow()->showMinimized();
}

} // namespace shell
