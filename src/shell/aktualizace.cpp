/*
 * Shows four read-only stamps of a record in a small grid. The constructor builds the boxes, and
 * nacti() fills them from the cursor that alias names, looking each field up by name and type so
 * that tables with differing stamp fields can share the panel. Nothing is written back to the
 * record.
 */
#include "aktualizace.h"

#include <platform/cursor.h>
#include <platform/datasession.h>
#include <platform/date.h>
#include <vx_class/tables/userstable.h>

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace shell {

// The object name is what box() searches by, so it must stay unique within the panel. NoFocus
// keeps the box out of the tab order.
static QLineEdit *stampBox(QWidget *parent, const QString &name, const QString &toolTip)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setToolTip(toolTip);
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    return box;
}

Aktualizace::Aktualizace(const QString &name, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(name);
    m_uzivzal = stampBox(this, u"uzivzal"_s, u"Uživatel, která záznam založil."_s);
    m_datzal = stampBox(this, u"datzal"_s, u"Datum a čas založení položky."_s);
    m_uzivakt = stampBox(this, u"uzivakt"_s, u"Uživatel, který záznam naposledy aktualizoval."_s);
    m_datakt = stampBox(this, u"datakt"_s, u"Datum a čas poslední aktualizace."_s);
    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(u"Založeno:"_s, this), 0, 0);
    layout->addWidget(m_uzivzal, 0, 1);
    layout->addWidget(m_datzal, 0, 2);
    layout->addWidget(new QLabel(u"Posl.aktualizace:"_s, this), 1, 0);
    layout->addWidget(m_uzivakt, 1, 1);
    layout->addWidget(m_datakt, 1, 2);
}

// Gives null for a name that no line edit in the panel has.
QLineEdit *Aktualizace::box(const QString &name) const
{
    return findChild<QLineEdit *>(name);
}

static QString userText(platform::DataSession &session, std::int64_t number)
{
    // The empty text still reaches the box, so a record without a user clears the one shown
    // before.
    if (number == 0)
        return {};
    return QString::number(number) + u' '
           + vx::UsersTable::userName(session, number).value_or(u"?????"_s);
}

void Aktualizace::nacti(platform::DataSession &session)
{
    // Without a cursor the boxes keep their previous texts.
    platform::Cursor *cursor = alias.isEmpty() ? session.current() : session.cursor(alias);
    if (!cursor)
        return;
    const platform::Record record = cursor->isEditing() ? cursor->buffer() : cursor->row();
    // A field of another type is passed over like a missing one, since indexOf gives a negative
    // position for a missing field and dateTime() is read only from type T.
    auto showTime = [&](const QString &field, QLineEdit *box) {
        const int at = record.indexOf(field);
        if (at >= 0 && record.field(at).type == 'T')
            box->setText(record.dateTime(at).toText());
    };
    auto showUser = [&](const QString &field, QLineEdit *box) {
        const int at = record.indexOf(field);
        if (at >= 0 && (record.field(at).type == 'N' || record.field(at).type == 'I'))
            box->setText(userText(session, record.integer(at)));
    };
    showTime(u"datzal"_s, m_datzal);
    showTime(u"datakt"_s, m_datakt);
    showUser(u"uzivzal"_s, m_uzivzal);
    showUser(u"uzivakt"_s, m_uzivakt);
}

} // namespace shell
