// The edit button "Oprav": the current record, locked, is copied into variables that the edit
// form changes; confirmed (nVolba 1), they are written back.
#pragma once

#include <QPointer>
#include <QPushButton>

#include <functional>

namespace platform {
class DataSession;
class Record;
} // namespace platform

namespace vx {

class VxOprav : public QPushButton
{
    Q_OBJECT

public:
    VxOprav(platform::DataSession *session,
            const QString &name = QStringLiteral("vx_oprav1"),
            QWidget *parent = nullptr);
    QString vxAlias;            // the table; empty: current
    QPointer<QWidget> vxObject; // refreshed and focused after
    /// The edit form: shown modally over the record's variables (every field, memo fields
    /// too); returns nVolba, 1 to confirm.
    std::function<int(platform::Record &variables)> vxForm;

    /// The button's action.
    void oprav();

private:
    platform::DataSession *m_session;
};

} // namespace vx
