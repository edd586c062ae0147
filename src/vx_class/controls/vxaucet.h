// The account box with an analytic part: its mask grows with the analytic digits, and the
// account shows with leading zeros.
#pragma once

#include "maskbox.h"

#include <QVariant>

namespace vx {

class VxAucet : public MaskBox
{
    Q_OBJECT

public:
    explicit VxAucet(const QString &name = QStringLiteral("vx_aucet1"),
                     const QVariant &pocetau = 2,
                     QWidget *parent = nullptr);
    /// The number of analytic digits; sets the mask (accountMask).
    void setPocetau(const QVariant &pocetau);
    /// Shows `account` with leading zeros to the mask's width.
    void setAccount(std::int64_t account);
};

} // namespace vx
