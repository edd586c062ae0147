#include "vxform.h"

#include <QIcon>

namespace vx {

VxForm::VxForm(const QString &name, QWidget *parent, const QString &caption, const QIcon &icon)
    : QDialog(parent)
{
    setObjectName(name);
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    if (!caption.isEmpty())
        setWindowTitle(caption);
    if (!icon.isNull())
        setWindowIcon(icon);
}

} // namespace vx
