// SearchBlock: the base of the item and partner blocks: fields that each search through a
// picture button beside them.
#include "searchblock.h"

#include "searchbutton.h"

#include <QFocusEvent>
#include <QLineEdit>

namespace shell {

SearchBlock::SearchBlock(platform::DataSession &session, const QString &name, QWidget *parent)
    : QWidget(parent)
    , m_session(session)
{
    setObjectName(name);
}

SearchButton *SearchBlock::addSearch(const QString &field,
                                     QLineEdit *box,
                                     const QString &name,
                                     const QString &toolTip,
                                     bool toButton,
                                     bool number)
{
    auto *button = new SearchButton(name, toolTip, box, this, number);
    // Lookups by field return the first match, so a name added twice would reach only its first
    // box and button.
    m_searches.push_back({field, box, button, toButton});
    // The field name is copied into the connection, and the derived block's hledej() receives it
    // on each click.
    connect(button, &QPushButton::clicked, this, [this, field] { hledej(field); });
    box->installEventFilter(this);
    return button;
}

void SearchBlock::setSearchEnabled(bool enabled)
{
    for (const Search &search : m_searches)
        search.button->setAllowed(enabled);
}

SearchButton *SearchBlock::button(const QString &field) const
{
    for (const Search &search : m_searches)
        if (search.field == field)
            return search.button;
    return nullptr;
}

QLineEdit *SearchBlock::box(const QString &field) const
{
    for (const Search &search : m_searches)
        if (search.field == field)
            return search.box;
    return nullptr;
}

bool SearchBlock::lentAway(QEvent *event)
{
    // The cast holds only for focus events, so eventFilter() tests the type before it calls this.
    const auto reason = static_cast<QFocusEvent *>(event)->reason();
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
}

bool SearchBlock::eventFilter(QObject *watched, QEvent *event)
{
    // A box left for another window or a popup keeps its place, since the focus is expected back
    // there.
    if (event->type() == QEvent::FocusOut && !lentAway(event))
        for (const Search &search : m_searches)
            if (watched == search.box && search.toButton && search.button->isEnabled())
                search.button->setFocus(Qt::TabFocusReason);
    // The event is passed on, so the box still handles its own loss of focus.
    return QWidget::eventFilter(watched, event);
}

} // namespace shell
