// A text box with an input mask of the forms: positional for text, a width for numbers.
#pragma once

#include "tbox.h"

#include <platform/inputmask.h>

#include <optional>

namespace vx {

class MaskBox : public TBox
{
    Q_OBJECT

public:
    MaskBox(const QString &name,
            const QString &mask,
            platform::InputMask::Kind kind = platform::InputMask::Kind::Number,
            QWidget *parent = nullptr);
    /// Replaces the mask (the box is emptied when its text no longer fits).
    void setMask(const QString &mask);
    QString mask() const { return m_mask.mask(); }

    /// The number in the box in units of 10^-scale; 0 for a blank box, nullopt for text that
    /// is not a number of the mask.
    std::optional<std::int64_t> number(int scale = 0) const;
    /// Shows `units` (10^-scale) in the mask's width.
    void setNumber(std::int64_t units, int scale = 0);

private:
    platform::InputMask m_mask;
};

} // namespace vx
