// fm_zalp: the progress form of the cabinet backup.
#pragma once

#include <vx_class/forms/vxform.h>

class QLineEdit;

namespace vx {

/// Modeless and always on top, not closable by the user: the file being packed, the volume
/// being written and the share of the input done, in three boxes that cannot be entered.
class fm_zalp : public VxForm
{
    Q_OBJECT

public:
    explicit fm_zalp(QWidget *parent = nullptr);

    void setProgress(const QString &file, const QString &volume, const QString &percent);
    QString file() const;
    QString volume() const;
    QString percent() const;

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QLineEdit *m_file = nullptr;
    QLineEdit *m_volume = nullptr;
    QLineEdit *m_percent = nullptr;
};

} // namespace vx
