// The delete button: removes the current record of its table after a question, under a lock.
#pragma once

#include <QPointer>
#include <QPushButton>

namespace platform {
class DataSession;
}

namespace vx {

class VxVymaz : public QPushButton
{
    Q_OBJECT

public:
    VxVymaz(platform::DataSession *session,
            const QString &name = QStringLiteral("vx_vymaz"),
            QWidget *parent = nullptr);
    QString vxAlias;            // the table; empty: current
    QPointer<QWidget> vxObject; // refreshed and focused after
    QString vxText = QStringLiteral("Opravdu chcete smazat aktuální záznam ?");

    /// The button's action: on an empty table a notice; else the record is locked (a lock not
    /// got is told and nothing happens), the question asked (No preselected) and on Yes the
    /// record removed; the lock ends either way.
    void vymaz();

private:
    platform::DataSession *m_session;
};

} // namespace vx
