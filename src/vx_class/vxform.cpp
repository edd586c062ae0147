#include "vxform.h"

#include "vxproc.h"

#include <QIcon>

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
    if (!caption.isEmpty())
        setWindowTitle(caption);
    if (!icon.isNull())
        setWindowIcon(icon);
}

} // namespace vx
