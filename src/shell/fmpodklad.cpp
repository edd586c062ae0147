/*
 * Builds the backdrop widget of the main window and keeps it behind its siblings. The constructor
 * makes the labels, puts an event filter on the parent and then calls fill() once, so the texts do
 * not follow later changes of the tables or of the day. fill() writes fallback texts first and
 * replaces them with what it reads from NAST and the user table in a temporary data session. The
 * getters return the label texts, so they give exactly what is on the screen.
 */
#include "fmpodklad.h"

#include <platform/cursor.h>
#include <platform/czechformat.h>
#include <platform/datasession.h>
#include <vx_class/core/globals.h>
#include <vx_class/core/vxproc.h>
#include <vx_class/tables/userstable.h>

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace shell {

// dayOfWeek() counts Monday as 1 and Sunday as 7, and gives 0 for an invalid date, which would
// index before the array; hence the early return. A Wednesday gives 3 - 1 = 2, so "středa" or
// "ST".
QString vrat_den(const QDate &date, bool shortForm)
{
    if (!date.isValid())
        return QString();
    static const char16_t *const names[]
        = {u"pondělí", u"úterý", u"středa", u"čtvrtek", u"pátek", u"sobota", u"neděle"};
    static const char16_t *const shortNames[] = {u"PO", u"ÚT", u"ST", u"ČT", u"PÁ", u"SO", u"NE"};
    const int day = date.dayOfWeek() - 1; // Monday first
    return QString::fromUtf16(shortForm ? shortNames[day] : names[day]);
}

QDate FMPODKLAD::today()
{
    return QDate::currentDate();
}

// Works without a parent too: then there is no filter and no geometry to copy, and the widget
// keeps its own size. The four value labels must exist before fill() writes to them.
FMPODKLAD::FMPODKLAD(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"FMPODKLAD"_s);
    setWindowTitle(u" "_s);
    setAutoFillBackground(true);
    auto *title = new QLabel(u"Program TAVRO-win"_s, this);
    title->setObjectName(u"lblProgram"_s);
    QFont big = title->font();
    // Scaled from the default font, so the title follows the system setting: 9 points become 9 * 2
    // + 4 = 22.
    big.setPointSize(big.pointSize() * 2 + 4);
    big.setBold(true);
    title->setFont(big);
    const auto value = [this](const QString &name) {
        auto *label = new QLabel(this);
        label->setObjectName(name);
        QFont font = label->font();
        font.setBold(true);
        font.setPointSize(font.pointSize() + 4);
        label->setFont(font);
        return label;
    };
    m_verze = value(u"lblVerze"_s);
    m_obdobi = value(u"lblObdobi"_s);
    m_uzivatel = value(u"lblUzivatel"_s);
    m_dnes = value(u"lblDnes"_s);
    auto *grid = new QGridLayout;
    const auto caption = [this](const QString &text) {
        auto *label = new QLabel(text, this);
        QFont font = label->font();
        font.setPointSize(font.pointSize() + 4);
        label->setFont(font);
        return label;
    };
    grid->addWidget(caption(u"Verze programu:"_s), 0, 0);
    grid->addWidget(m_verze, 0, 1);
    grid->addWidget(caption(u"Aktuální období:"_s), 1, 0);
    grid->addWidget(m_obdobi, 1, 1);
    grid->addWidget(caption(u"Přihlášený uživatel:"_s), 2, 0);
    grid->addWidget(m_uzivatel, 2, 1);
    grid->addWidget(caption(u"Dnes je:"_s), 3, 0);
    grid->addWidget(m_dnes, 3, 1);
    grid->setHorizontalSpacing(24);
    grid->setVerticalSpacing(14);
    auto *layout = new QVBoxLayout(this);
    // One share of the free height goes above the title and two below the grid, so the block
    // stands above the middle.
    layout->addStretch(1);
    layout->addWidget(title, 0, Qt::AlignHCenter);
    layout->addSpacing(30);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    row->addLayout(grid);
    row->addStretch(1);
    layout->addLayout(row);
    layout->addStretch(2);
    if (parent) {
        // The parent's resizing and new children are only seen through this filter. Qt drops it by
        // itself when this widget is destroyed.
        parent->installEventFilter(this);
        setGeometry(parent->rect());
    }
    lower();
    fill();
}

// Only watches: the event is passed on to the base class and the parent still handles it. On
// ChildAdded the new child may not be fully constructed yet, so the code touches only this widget
// and not the child.
bool FMPODKLAD::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget()) {
        if (event->type() == QEvent::Resize)
            setGeometry(parentWidget()->rect());
        if (event->type() == QEvent::ChildAdded || event->type() == QEvent::Resize)
            lower(); // always behind every window
    }
    return QWidget::eventFilter(watched, event);
}

void FMPODKLAD::fill()
{
    m_verze->setText(vx::globals().vx_verze);
    m_obdobi->setText(u"9999/99"_s);
    m_uzivatel->setText(u"???"_s);
    // Read once, so that the weekday and the date cannot come from two different days around
    // midnight.
    const QDate day = today();
    m_dnes->setText(vrat_den(day).toUpper() + u"  "_s + day.toString(u"dd.MM.yyyy"_s));
    vx::VxProc *vx = vx::VxProc::instance();
    if (!vx)
        return;
    // A private session, gone again when the texts are filled.
    const int before = vx->datses;
    // When no session can be made, the function leaves before datses is changed, so there is
    // nothing to put back.
    auto number = vx->sessions().create();
    if (!number)
        return;
    // use() opens tables in the session that datses names, so this must come before it; otherwise
    // NAST would open in the caller's session and the cursor lookup below would search the wrong
    // one.
    vx->datses = number.value();
    platform::DataSession *session = vx->sessions().find(number.value());
    if (vx->use(u"NAST"_s, u"NAST"_s)) {
        platform::Cursor *nast = session->cursor(u"NAST"_s);
        if (nast->first())
            m_obdobi->setText(platform::CzechFormat::period(int(nast->row().integer(u"obdobi"_s))));
        session->close(u"NAST"_s);
    }
    const QString alias = QString::fromLatin1(vx::UsersTable::Alias);
    if (platform::Cursor *users = vx::UsersTable::useAndSelect(*vx, alias, alias)) {
        if (vx::UsersTable::seekNumber(*users, vx::globals().uz_cislo))
            m_uzivatel->setText(users->row().text(u"jm_uziv"_s).trimmed());
        session->close(alias);
    }
    // Both tables are closed by now. datses has to be set back and the earlier session made
    // current again, or later use() calls would be aimed at a session that has been removed.
    vx->sessions().remove(number.value());
    vx->datses = before;
    vx->sessions().makeCurrent(before);
}

QString FMPODKLAD::verze() const
{
    return m_verze->text();
}
QString FMPODKLAD::obdobi() const
{
    return m_obdobi->text();
}
QString FMPODKLAD::uzivatel() const
{
    return m_uzivatel->text();
}
QString FMPODKLAD::dnes() const
{
    return m_dnes->text();
}

} // namespace shell
