/*
 * Builds eight numbered buttons and hands them to the command group it derives from. Buttons 1 to
 * 4 move the cursor and 6 deletes the current row, both through VxNavig and followed by
 * fmrefresh(). The other three just forward their click as a signal. The session pointer is
 * captured in the click handlers, so the session must outlive the bar.
 */
#include "vxnavigv.h"

#include "cmdbutton.h"
#include "vxnavig.h"

#include <QStyle>

using namespace Qt::StringLiterals;

namespace vx {

VxNavigV::VxNavigV(platform::DataSession *session, const QString &name, QWidget *parent)
    : VxCommandGroup(name, parent)
{
    QList<QAbstractButton *> buttons;
    // Creates one button, appends it to the list and returns it for connecting. The number gives
    // the object name, so add(5, ...) makes Command5; calls must come in number order, because the
    // list keeps the order of the calls.
    auto add = [&](int number, const char *icon, int fallback, const char *tip) {
        auto *button = new CmdButton(u"Command%1"_s.arg(number),
                                     QString::fromLatin1(icon),
                                     fallback,
                                     QString::fromUtf8(tip),
                                     this);
        button->setFocusPolicy(Qt::ClickFocus); // no tab stops
        buttons << button;
        return button;
    };
    // This array and the three after it are read with the same index: i = 2 gives Next, go-next,
    // the seek-forward picture and the tip for one row down. A change of order has to be made in
    // all four.
    const VxNavig::Move moves[]
        = {VxNavig::Move::First, VxNavig::Move::Previous, VxNavig::Move::Next, VxNavig::Move::Last};
    const char *icons[] = {"go-first", "go-previous", "go-next", "go-last"};
    const int fallbacks[] = {QStyle::SP_MediaSkipBackward,
                             QStyle::SP_MediaSeekBackward,
                             QStyle::SP_MediaSeekForward,
                             QStyle::SP_MediaSkipForward};
    const char *tips[] = {"Skok na první řádek",
                          "Skok o řádek nahoru",
                          "Skok o řádek dolů",
                          "Skok na poslední řádek"};
    for (int i = 0; i < 4; ++i) {
        // A copy for the handler to capture, since the array ends with the constructor.
        const VxNavig::Move move = moves[i];
        connect(add(i + 1, icons[i], fallbacks[i], tips[i]),
                &QPushButton::clicked,
                this,
                [this, session, move] {
                    // Read from nalias at each click, so the form may set or change the alias
                    // after building the bar.
                    platform::Cursor *cursor = VxNavig::table(session, nalias);
                    if (!cursor)
                        return;
                    VxNavig::move(cursor, move);
                    emit fmrefresh();
                });
    }
    connect(add(5, "list-add", QStyle::SP_FileIcon, "Vložit novou položku"),
            &QPushButton::clicked,
            this,
            &VxNavigV::insertRequested);
    connect(add(6, "edit-delete", QStyle::SP_TrashIcon, "Zrušit aktuální položku"),
            &QPushButton::clicked,
            this,
            [this, session] {
                platform::Cursor *cursor = VxNavig::table(session, nalias);
                if (!cursor)
                    return;
                VxNavig::removeCurrent(cursor); // the cursor then stands on the next row
                // Emitted whatever removeCurrent() returns, so the form also refreshes when the
                // user answers No.
                emit fmrefresh();
            });
    connect(add(7, "document-print", QStyle::SP_FileDialogDetailedView, "Tisk sestavy"),
            &QPushButton::clicked,
            this,
            &VxNavigV::printRequested);
    connect(add(8, "help-contents", QStyle::SP_DialogHelpButton, "Zobrazit pomůcku"),
            &QPushButton::clicked,
            this,
            &VxNavigV::helpRequested);
    // Called last, when the list holds all eight buttons.
    setButtons(buttons);
}

} // namespace vx
