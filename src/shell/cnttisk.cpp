/*
 * Builds a row of three buttons and ties two of them to actions. Print calls the `tiskni` function
 * supplied by the holding screen, and the last button leaves that screen. The export button gets
 * no handler in this class; a screen reaches it through exportButton().
 */
#include "cnttisk.h"

#include <vx_class/buttons/cmdbutton.h>
#include <vx_class/forms/frmparent.h>

#include <QHBoxLayout>
#include <QPushButton>
#include <QStyle>

using namespace Qt::StringLiterals;

namespace shell {

// autoDefault is switched off so that Enter pressed in another field of a dialog does not set off
// printing or leaving.
static QPushButton *barButton(QWidget *parent,
                              const QString &name,
                              const QString &text,
                              const QString &iconName,
                              int fallback,
                              const QString &toolTip)
{
    auto *button = new QPushButton(vx::CmdButton::picture(iconName, fallback), text, parent);
    button->setObjectName(name);
    button->setToolTip(toolTip);
    button->setAutoDefault(false);
    return button;
}

CntTisk::CntTisk(const QString &name, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(name);
    m_tisk = barButton(this,
                       u"tisk"_s,
                       u"tisk"_s,
                       u"document-print"_s,
                       QStyle::SP_FileDialogDetailedView,
                       u"Tisk sestavy podle zadaných podmínek"_s);
    m_export = barButton(this,
                         u"export"_s,
                         u"export"_s,
                         u"document-save"_s,
                         QStyle::SP_DialogSaveButton,
                         u"Export do souboru XLS"_s);
    m_konec = barButton(this,
                        u"konec"_s,
                        u"konec"_s,
                        u"dialog-cancel"_s,
                        QStyle::SP_DialogCancelButton,
                        u"Zpět do hlavní nabídky"_s);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tisk);
    layout->addWidget(m_export);
    layout->addWidget(m_konec);
    // An empty file name is what asks `tiskni` to print instead of export, and its result is not
    // used here. The check matters because calling an empty std::function throws. The focus then
    // returns to the button, ready for another print.
    connect(m_tisk, &QPushButton::clicked, this, [this] {
        if (tiskni)
            tiskni(QString());
        m_tisk->setFocus();
    });
    // The nearest enclosing form is released and the walk stops there, so an outer form stays
    // open. Without such a form, the top-level window holding the bar is closed.
    connect(m_konec, &QPushButton::clicked, this, [this] {
        for (QWidget *w = parentWidget(); w; w = w->parentWidget())
            if (auto *form = qobject_cast<vx::FrmParent *>(w)) {
                form->releaseForm();
                return;
            }
        window()->close();
    });
}

} // namespace shell
