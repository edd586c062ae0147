// The plain dialog of the framework: no session of its own, it works in its caller's.
#pragma once

#include <QDialog>

namespace vx {

class VxForm : public QDialog
{
    Q_OBJECT

public:
    /// Modal, centred over its parent, without minimise and maximise buttons. The caption and
    /// icon given (the service object's FMText and FMIkona) are used when not empty.
    explicit VxForm(const QString &name,
                    QWidget *parent = nullptr,
                    const QString &caption = {},
                    const QIcon &icon = {});
};

} // namespace vx
