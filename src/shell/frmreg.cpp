/*
 * Opens screens by name inside the MDI area. title() turns the name and arguments into a window
 * title, and that title doubles as the window's identity: open() first looks for a registered
 * window bearing it and builds a new one only when there is none. Building goes through the
 * factory stored by registerScreen(), then load() and init(), and ends with login() at the
 * manager. Names are trimmed and upper-cased on both registration and lookup.
 */
#include "frmreg.h"

#include "frmadmin.h"

#include <platform/messages.h>
#include <vx_class/forms/frmparent.h>

#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <algorithm>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace shell {

namespace {

struct Fixed
{
    // Compared with an upper-cased key, so it has to be written in capitals.
    const char *name;
    const char *title;
};

// Screens whose title does not depend on the arguments.
const Fixed FixedTitles[] = {
    {"FMSTAV", "Stav ve skladu"},
    {"FMDOKLADY", "Přehled vystavených dokladů"},
    {"FMCENIK", "Ceník položek"},
    {"FMUSKUP", "Nastavení účetních skupin"},
    {"T0CENIK", "Tisky z ceníku"},
    {"FMAFM", "Adresář partnerů"},
    {"T0AFM", "Tisky z adresáře partnerů"},
    {"FMINFO", "Informace o firmě"},
    {"FMNAST", "Nastavení programu"},
    {"FMCRADY", "Číselné řady"},
    {"FMSTR", "Seznam středisek"},
    {"FMZAK", "Seznam zakázek"},
    {"FMASK", "Seznam skladů"},
    {"FMMENY", "Seznam měn"},
    {"FMTISKY", "Tiskové sestavy"},
    {"FMUCTO", "Přehledy zaúčtování"},
    {"FMNAST_IMP", "Nastavení importů"},
    {"FMADMIN", "Administrátorské činnosti"},
    {"FMFILTRY", "Filtry"},
    {"FMPOHLEDY", "Pohledy"},
    {"FMZPR_POHL", "Výběr dat podle pohledu"},
    {"FMREPORTY", "Uživatelské varianty sestav"},
};

QString captionText(const QVariant &caption)
{
    // Text is taken as it stands before a number is tried, so the string "007" keeps its zeros. A
    // numeric value is written as a whole number, and an empty variant gives an empty text.
    if (caption.typeId() == QMetaType::QString)
        return caption.toString().trimmed();
    bool number = false;
    const qlonglong value = caption.toLongLong(&number);
    if (number)
        return QString::number(value);
    return caption.toString().trimmed();
}

} // namespace

FrmReg::FrmReg(FrmAdmin &manager)
    : m_manager(manager)
{}

void FrmReg::registerScreen(const QString &name, Factory factory)
{
    m_factories.insert(name.trimmed().toUpper(), std::move(factory));
}

// Returns no value for an unknown name or a bad par1, with the reason in `refusal` when the caller
// passed one. Example: FMCENIK1 with caption 125 and id 7 gives "Ceníková položka č. 125(7)".
std::optional<QString>
FrmReg::title(const QString &name, const QVariant &caption, qint64 fmid, int par1, QString *refusal)
{
    const QString key = name.trimmed().toUpper();
    const QString c = captionText(caption);
    // The sign is dropped, so ids 7 and -7 with the same caption lead to the same title and hence
    // to the same window.
    const QString i = QString::number(fmid < 0 ? -fmid : fmid);
    auto refuse = [refusal](const QString &text) -> std::optional<QString> {
        if (refusal)
            *refusal = text;
        return std::nullopt;
    };
    if (key == u"FMDOKLAD"_s) {
        // Id 0 means a new document and the caption is ignored. As the title is then constant, a
        // second request for a new receipt returns to the one already open.
        if (par1 == 1)
            return fmid == 0 ? u"Nová příjemka"_s : u"Příjemka č. "_s + c + u'(' + i + u')';
        if (par1 == 2)
            return fmid == 0 ? u"Nová výdejka"_s : u"Výdejka č. "_s + c + u'(' + i + u')';
        return refuse(u"Nesprávný parametr PAR1 formuláře FMDOKLAD"_s);
    }
    if (key == u"FMDOKLAD_O"_s) {
        if (par1 == 1)
            return u"Oprava příjemky č. "_s + c + u'(' + i + u')';
        if (par1 == 2)
            return u"Oprava výdejky č. "_s + c + u'(' + i + u')';
        return refuse(u"Nesprávný parametr PAR1 formuláře FMDOKLAD_O"_s);
    }
    if (key == u"FMCENIK1"_s)
        return u"Ceníková položka č. "_s + c + u'(' + i + u')';
    if (key == u"FMKARTA"_s)
        return u"Skladová karta položky č. "_s + c + u'(' + i + u')';
    if (key == u"FMFILTR1"_s)
        return u"Filtr "_s + c + u'(' + i + u')';
    if (key == u"FMPOHL1"_s)
        return u"Pohled "_s + c + u'(' + i + u')';
    if (key == u"FMAFM1"_s)
        return u"Editace partnera č. "_s + c + u'(' + i + u')';
    // These titles carry neither caption nor id, so such a screen has at most one window opened
    // through here, whatever the arguments.
    for (const Fixed &fixed : FixedTitles)
        if (key == QLatin1String(fixed.name))
            return QString::fromUtf8(fixed.title);
    return refuse(u"Neznámý název registrovaného formuláře: "_s + key);
}

vx::FrmParent *FrmReg::open(const QString &name, const QVariant &caption, qint64 fmid, int par1)
{
    QString refusal;
    const auto windowTitle = title(name, caption, fmid, par1, &refusal);
    const QString key = name.trimmed().toUpper();
    if (!windowTitle) {
        platform::messages().box(refusal, platform::Box::Stop, u"FRM_REG"_s);
        return nullptr;
    }
    // Has to come before the factory call: an open window is brought forward as it is, and the new
    // arguments do not reach it.
    if (const int place = m_manager.index(*windowTitle); place > 0) {
        m_manager.showForm(place);
        return m_manager.formAt(place);
    }
    const auto factory = m_factories.constFind(key);
    if (factory == m_factories.constEnd()) {
        // A name of the table whose screen is not part of this build yet.
        platform::messages().box(
            u"Neznámý název registrovaného formuláře: "_s + key, platform::Box::Stop, u"FRM_REG"_s);
        return nullptr;
    }

    QMainWindow &main = m_manager.mainWindow();
    // Painting of the main window is held back while the form is built and placed; every way out
    // below has to switch it on again.
    main.setUpdatesEnabled(false);
    vx::FrmParent *form = (*factory)(m_manager);
    vx::FormArgs args;
    args.id = fmid;
    args.par1 = par1;
    args.caption = captionText(caption);
    // The order matters: init() runs only on a form that has loaded, and a failure at either step
    // ends the opening.
    if (!form || !form->load() || !form->init(args)) {
        if (form) {
            // The form is not yet placed in the area or registered, so it is cleaned up and
            // deleted directly, without going through the manager.
            form->uklid();
            delete form;
        }
        main.setUpdatesEnabled(true);
        return nullptr;
    }
    QMdiSubWindow *window = form->placeIn(m_manager.area());
    window->show();
    // The area puts a new window beside the others, even past its right or bottom edge;
    // pulled back, the window is wholly in sight when it fits.
    const QSize room = m_manager.area().viewport()->size();
    QPoint place = window->pos();
    // With room 1000 wide and a window of 600, x = 700 becomes 400. A window 1200 wide would give
    // -200, which is raised to 0 so that its left edge stays visible.
    place.setX(std::max(0, std::min(place.x(), room.width() - window->width())));
    place.setY(std::max(0, std::min(place.y(), room.height() - window->height())));
    window->move(place);
    // The first activation comes before the registration, so it sets only the previous window.
    m_manager.area().setActiveSubWindow(window);
    // The title must be the very one searched for above, otherwise the next open() would not find
    // this window.
    m_manager.login(form, *windowTitle);
    main.setUpdatesEnabled(true);
    return form;
}

} // namespace shell
