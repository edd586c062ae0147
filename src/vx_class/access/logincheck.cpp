// LoginCheck: who a typed name or number stands for, and whether a password is that user's.
#include "logincheck.h"

#include <platform/cursor.h>
#include <vx_class/tables/passwordhash.h>
#include <vx_class/tables/userstable.h>

using namespace Qt::StringLiterals;

namespace vx {

LoginCheck::LoginCheck(platform::DataSession &session, platform::Cursor &users)
    : m_session(session)
    , m_users(users)
{}

int LoginCheck::leadingNumber(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == u' ')
        ++i;
    qint64 number = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        number = number * 10 + (text[i].unicode() - u'0');
        if (number > 99999999)
            return 0; // no N(5) user number is that long
    }
    return int(number);
}

std::optional<LoginCheck::User> LoginCheck::find(const QString &name) const
{
    const int number = leadingNumber(name);
    bool found = false;
    if (number != 0) {
        found = UsersTable::seekNumber(m_users, number);
    } else {
        // Czech-aware upper-casing: "novák" finds "Novák". The table is small, so it is read
        // in its order rather than compared in SQL, whose UPPER knows only ASCII.
        const QString wanted = name.trimmed().toUpper();
        for (bool on = m_users.first(); on; on = m_users.next()) {
            if (m_users.row().text(u"jm_uziv"_s).trimmed().toUpper() == wanted) {
                found = true;
                break;
            }
        }
    }
    if (!found || m_users.row().logical(u"jm_zrusen"_s))
        return std::nullopt;
    const platform::Record &row = m_users.row();
    return User{row.rowid(), int(row.integer(u"jm_cislo"_s)), row.text(u"jm_uziv"_s), number != 0};
}

bool LoginCheck::checkPassword(const User &user, const QString &password) const
{
    if (!m_users.goTo(user.rowid))
        return false;
    if (m_users.row().integer(u"jm_cislo"_s) != user.number
        || m_users.row().logical(u"jm_zrusen"_s))
        return false;
    const QString stored = UsersTable::convertClearPassword(m_session, m_users, user.rowid);
    return PasswordHash::matches(password, stored);
}

} // namespace vx
