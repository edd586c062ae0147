/*
 * Builds four move buttons from a table of definitions, plus a close button. A move click resolves
 * the cursor, moves it through VxNavig and then emits fmrefresh() so the form can redraw. The
 * close button only emits closeRequested(); the bar closes nothing itself.
 */
#include "vxnavigh.h"

#include "cmdbutton.h"
#include "vxnavig.h"

#include <QHBoxLayout>
#include <QStyle>

using namespace Qt::StringLiterals;

namespace vx {

VxNavigH::VxNavigH(platform::DataSession *session, const QString &name, QWidget *parent)
    : QWidget(parent)
    , m_session(session)
{
    setObjectName(name);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // One row for each button: adding a row adds a button, and the row order is the screen order.
    struct ButtonDef
    {
        const char *name;
        const char *icon;
        int fallback;
        const char *tip;
        VxNavig::Move move;
    };
    const ButtonDef buttons[] = {
        {"Command1",
         "go-first",
         QStyle::SP_MediaSkipBackward,
         "Skok na první řádek",
         VxNavig::Move::First},
        {"Command2",
         "go-previous",
         QStyle::SP_MediaSeekBackward,
         "Skok o jeden nahoru",
         VxNavig::Move::Previous},
        {"Command3",
         "go-next",
         QStyle::SP_MediaSeekForward,
         "Skok o jeden dolů",
         VxNavig::Move::Next},
        {"Command4",
         "go-last",
         QStyle::SP_MediaSkipForward,
         "Skok na poslední řádek.",
         VxNavig::Move::Last},
    };
    for (const ButtonDef &entry : buttons) {
        // Names and icon names are plain ASCII, while the tips hold Czech letters in UTF-8 and
        // would be garbled if read as Latin-1.
        auto *button = new CmdButton(QString::fromLatin1(entry.name),
                                     QString::fromLatin1(entry.icon),
                                     entry.fallback,
                                     QString::fromUtf8(entry.tip),
                                     this);
        // Copied because the click comes after the constructor has ended, when the local array
        // that entry refers to is gone.
        const VxNavig::Move move = entry.move;
        connect(button, &QPushButton::clicked, this, [this, move] {
            // Resolved at each click, so a change of nalias or of the current table takes effect
            // at once. Without a table there is no signal either.
            platform::Cursor *cursor = VxNavig::table(m_session, nalias);
            if (!cursor)
                return;
            VxNavig::move(cursor, move);
            // Sent even when the cursor could not move, for example on Previous at the beginning
            // of the table.
            emit fmrefresh();
        });
        layout->addWidget(button);
    }
    auto *close = new CmdButton(
        u"Command5"_s, u"application-exit"_s, QStyle::SP_DialogCloseButton, QString(), this);
    // Esc clicks the button and so arrives as closeRequested(), like a mouse click.
    CmdButton::pressOnEscape(close);
    connect(close, &QPushButton::clicked, this, &VxNavigH::closeRequested);
    layout->addWidget(close);
}

} // namespace vx
