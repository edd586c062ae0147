/*
 * Deletes the current record in a fixed order: the table is looked up, the record locked, the
 * question asked and, on Yes, the record removed. Both ways out hand the focus to vxObject.
 */
#include "vxvymaz.h"

#include "cmdbutton.h"
#include "vxnavig.h"

#include <platform/cursor.h>
#include <platform/messages.h>

#include <QStyle>

using namespace Qt::StringLiterals;

namespace vx {

VxVymaz::VxVymaz(platform::DataSession *session, const QString &name, QWidget *parent)
    : QPushButton(CmdButton::picture(u"edit-delete"_s, QStyle::SP_TrashIcon), u"Vymaž"_s, parent)
    , m_session(session)
{
    setObjectName(name);
    setToolTip(u"Vymaže aktuální záznam."_s);
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, &VxVymaz::vymaz);
}

void VxVymaz::vymaz()
{
    platform::Cursor *cursor = VxNavig::table(m_session, vxAlias);
    // Locking comes before the question, so the record stays held while the user decides. False
    // means an empty table or a lock not got, so there is nothing to unlock.
    if (!VxNavig::lockCurrent(cursor, u"Tabulka neobsahuje žádné záznamy."_s)) {
        VxNavig::refocus(vxObject);
        return;
    }
    if (platform::messages().box(vxText,
                                 platform::Box::YesNo + platform::Box::Question
                                     + platform::Box::DefaultSecond,
                                 u"TAVRO-win"_s)
        == platform::Answer::Yes) {
        if (auto removed = cursor->removeCurrent(); !removed)
            platform::messages().box(removed.error().text, platform::Box::Stop, u"TAVRO-win"_s);
    }
    cursor->unlock();
    VxNavig::refocus(vxObject);
}

} // namespace vx
