// The translating object: placed on a form, it translates the form when it is constructed.
#pragma once

#include <vx_class/core/preklad.h>

#include <QObject>

class QWidget;

namespace vx {

class VxPreklad : public QObject
{
public:
    /// Translates `form`, which owns the object and should hold its controls already: with a
    /// language other than Czech in the global txjazyk the form's tooltips are turned off
    /// (for as long as the object lives); the form's caption passes through the hook (the
    /// program's tx by default); then the caption walker runs over the whole form.
    explicit VxPreklad(QWidget *form, Preklad::Hook hook = {});

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_form;
};

} // namespace vx
