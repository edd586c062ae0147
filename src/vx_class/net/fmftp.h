// fmftp: the log window of a folder transfer to or from an FTP server.
#pragma once

#include <vx_class/forms/vxform.h>

class QListWidget;

namespace vx {

class vx_status;

/// A log list ("lstLog") whose lines carry a picture each, over a status panel of two
/// sections with the picture "webservice.gif". Each line keeps its picture's name as
/// Qt::UserRole, so that what the user sees can be read back.
class fmftp : public VxForm
{
    Q_OBJECT

public:
    explicit fmftp(QWidget *parent = nullptr);

    /// Appends `xx_TEXT` with the picture `xx_OBRAZEK` and selects it; unless `xx_NOVY`, the
    /// last line is replaced. The text also goes to section 1 of the status panel.
    void zapis(bool xx_NOVY, const QString &xx_TEXT, const QString &xx_OBRAZEK);

    QListWidget *log() const { return m_log; }
    vx_status *status() const { return m_status; }

private:
    QListWidget *m_log = nullptr;
    vx_status *m_status = nullptr;
};

} // namespace vx
