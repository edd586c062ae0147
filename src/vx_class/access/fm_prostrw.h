// fm_prostrw: where and how the program runs on this workstation, for support staff.
#pragma once

#include <QDialog>

namespace vx {

class VxProc;

/// Read-only values taken once, when the window is created.
class fm_prostrw : public QDialog
{
    Q_OBJECT

public:
    explicit fm_prostrw(VxProc &vx, QWidget *parent = nullptr);

    /// Kilobytes in groups of three digits separated by blanks ("1 048 576").
    static QString groupedKilobytes(qint64 bytes);
};

/// The environment information of the service object: shows the window modally.
void prostrw(VxProc &vx, QWidget *parent = nullptr);

} // namespace vx
