/*
 * Prints the current table through a replaceable routine and puts the form and the cursor back
 * afterwards. opis() notes the record number and the window state, moves to the first record,
 * minimizes the form, prints, and then undoes these steps. An empty table ends early with a
 * message, before anything is changed.
 */
#include "vxopis.h"

#include "cmdbutton.h"
#include "vxnavig.h"

#include <platform/cursor.h>
#include <platform/datasession.h>
#include <platform/messages.h>
#include <platform/reportcursorsource.h>
#include <platform/reportdata.h>
#include <vx_class/core/printoptions.h>
#include <vx_class/core/vxproc.h>

#include <QMdiSubWindow>
#include <QStyle>

using namespace Qt::StringLiterals;

namespace vx {

VxOpis::VxOpis(platform::DataSession *session, const QString &name, QWidget *parent)
    : QPushButton(CmdButton::picture(u"document-print"_s, QStyle::SP_FileDialogDetailedView),
                  u"Opis"_s,
                  parent)
    , print([this](const QString &layout, const platform::ReportData &data) {
        vx().tiskw(layout, data, {}, window());
    })
    , m_session(session)
{
    setObjectName(name);
    setToolTip(u"Opíše číselník na tiskárnu."_s);
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, &VxOpis::opis);
}

void VxOpis::opis()
{
    // An empty alias selects the session's current table.
    platform::Cursor *cursor = VxNavig::table(m_session, QString());
    if (!cursor || cursor->eof()) {
        platform::messages().box(
            u"Tabulka neobsahuje žádné záznamy."_s, platform::Box::Information, u"TAVRO-win"_s);
        if (vxObject)
            vxObject->setFocus();
        return;
    }
    const std::int64_t remembered = cursor->recno();
    cursor->first();
    // The form steps aside while the print dialog is up: its sub-window when it stands in the
    // main window's area (never the main window itself), else its own window.
    QWidget *form = window();
    // The nearest MDI sub-window above the button wins; if there is none, form stays the top-level
    // window.
    for (QWidget *w = parentWidget(); w; w = w->parentWidget())
        if (qobject_cast<QMdiSubWindow *>(w)) {
            form = w;
            break;
        }
    const bool onTop = form->isWindow() && form->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    // Read before the flag is changed, because changing a window flag hides the window; asked
    // later, it would say false and the form would not be shown again.
    const bool shown = form->isVisible();
    if (onTop)
        form->setWindowFlag(Qt::WindowStaysOnTopHint, false);
    if (shown)
        form->showMinimized();
    platform::ReportData data;
    // The source refers to the cursor and data points to the source. Both are locals, so a print
    // routine must be done with the rows when it returns.
    const platform::ReportCursorSource rows(*cursor);
    data.rows = &rows;
    if (print)
        print(vxSestava, data);
    // The flag comes back before showNormal(), since setting it hides the window again.
    if (onTop)
        form->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    if (shown)
        form->showNormal();
    // Falls back to the first record when the remembered one can no longer be reached.
    if (!cursor->goTo(remembered))
        cursor->first();
    if (vxObject)
        vxObject->setFocus();
}

} // namespace vx
