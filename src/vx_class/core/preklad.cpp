/*
 * Walks a widget tree from the given object downwards and replaces each caption it handles with
 * the hook's answer. preloz() finds the captions by widget type and calls itself for child
 * widgets, while caption() decides what part of a text reaches the hook. The captions are read
 * from the widgets themselves, so a second walk passes already translated text to the hook.
 */
#include "preklad.h"

#include "textfunctions.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QTabWidget>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace vx {

// An empty hook is replaced by tx.
Preklad::Preklad(Hook hook)
    : m_tx(hook ? std::move(hook) : Hook([](const QString &text) { return vx::tx(text); }))
{}

void Preklad::preklad(QObject *object)
{
    Preklad().preloz(object);
}

QString Preklad::caption(const QString &text) const
{
    const QString trimmed = text.trimmed();
    if (trimmed.size() <= 1 || !m_tx)
        return trimmed;
    if (trimmed.endsWith(u':')) {
        // "Name :" sends "Name" to the hook and gets ":" back directly after the translation, so
        // one entry serves a text with and without the colon.
        const QString body = trimmed.left(trimmed.size() - 1).trimmed();
        if (body.isEmpty())
            return trimmed;
        return m_tx(body) + u':';
    }
    return m_tx(trimmed);
}

void Preklad::preloz(QObject *object) const
{
    if (!object)
        return;
    if (object->objectName().compare(u"WHELP"_s, Qt::CaseInsensitive) == 0) {
        if (auto *widget = qobject_cast<QWidget *>(object))
            widget->setEnabled(false);
        // Returning here also leaves the control's children untouched.
        return;
    }
    if (auto *button = qobject_cast<QAbstractButton *>(object))
        button->setText(caption(button->text()));
    else if (auto *label = qobject_cast<QLabel *>(object))
        label->setText(caption(label->text()));
    else if (auto *group = qobject_cast<QGroupBox *>(object))
        group->setTitle(caption(group->title()));

    // Tab titles belong to the tab widget; the pages themselves are reached below as its
    // descendants.
    if (auto *tabs = qobject_cast<QTabWidget *>(object)) {
        for (int i = 0; i < tabs->count(); ++i)
            tabs->setTabText(i, caption(tabs->tabText(i)));
    }
    if (auto *view = qobject_cast<QTableView *>(object)) {
        // Only the column headers; cells are data, not captions.
        if (QAbstractItemModel *model = view->model())
            for (int c = 0; c < model->columnCount(); ++c)
                model->setHeaderData(
                    c, Qt::Horizontal, caption(model->headerData(c, Qt::Horizontal).toString()));
        return;
    }
    // Children that are not widgets, such as layouts and models, are passed over.
    for (QObject *child : object->children())
        if (child->isWidgetType())
            preloz(child);
}

} // namespace vx
