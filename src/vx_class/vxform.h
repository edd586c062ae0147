// The plain dialog of the framework: no session of its own, it works in its caller's.
#pragma once

#include <QDialog>

namespace vx {

class VxForm : public QDialog
{
    Q_OBJECT

public:
    /// Modal, centred over its parent, without minimise and maximise buttons; captioned and
    /// iconed with the service object's FMText and FMIkona when those are not empty, unless
    /// `caption` and `icon` are given.
    explicit VxForm(const QString &name,
                    QWidget *parent = nullptr,
                    const QString &caption = {},
                    const QIcon &icon = {});
};

} // namespace vx
