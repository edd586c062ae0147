/*
 * Sets up the frame of modal dialogs: window flags, caption, icon and the buttons at the foot. The
 * constructor does it for classes derived from VxForm, while the static helpers do parts of it for
 * a QDialog passed in. The helpers keep nothing, so connecting the action button and placing the
 * row are left to the caller.
 */
#include "vxform.h"

#include <vx_class/core/vxproc.h>

#include <QHBoxLayout>
#include <QIcon>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace vx {

VxForm::VxForm(const QString &name, QWidget *parent, const QString &caption, const QIcon &icon)
    : QDialog(parent)
{
    setObjectName(name);
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // The service object's caption and icon of service forms, where it has them.
    if (const VxProc *service = VxProc::instance()) {
        if (!service->FMText.isEmpty())
            setWindowTitle(service->FMText);
        if (!service->FMIkona.isEmpty())
            setWindowIcon(QIcon(service->FMIkona));
    }
    // Comes after the service object's values so that an explicit caption wins over FMText.
    if (!caption.isEmpty())
        setWindowTitle(caption);
    if (!icon.isNull())
        setWindowIcon(icon);
}

void VxForm::modalFrame(QDialog &dialog, bool onTop)
{
    dialog.setModal(true);
    Qt::WindowFlags flags = dialog.windowFlags()
                            & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint
                                | Qt::WindowContextHelpButtonHint);
    if (onTop)
        flags |= Qt::WindowStaysOnTopHint;
    // Changing the flags hides a window that is already visible, so this belongs before the dialog
    // is shown.
    dialog.setWindowFlags(flags);
}

VxForm::FootButtons
VxForm::footButtons(QDialog &dialog, const QString &actionName, const QString &actionText)
{
    auto *action = new QPushButton(actionText, &dialog);
    action->setObjectName(actionName);
    auto *konec = new QPushButton(u"konec"_s, &dialog);
    konec->setObjectName(u"konec"_s);
    action->setAutoDefault(false);
    konec->setAutoDefault(false);
    QObject::connect(konec, &QPushButton::clicked, &dialog, &QDialog::reject);
    // The row has no parent yet; it gets its owner when the caller adds it to a layout.
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(action);
    row->addWidget(konec);
    return {action, row};
}

} // namespace vx
