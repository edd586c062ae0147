/*
 * Ties an input mask to a line edit: setMask picks the validator by the mask's kind and limits the
 * length, while number and setNumber convert between the text and scaled integers.
 */
#include "maskbox.h"

#include "maskvalidator.h"

#include <QValidator>

namespace vx {

namespace {

// Number boxes accept what can still become a number of the mask's width.
class NumberValidator : public QValidator
{
public:
    NumberValidator(platform::InputMask mask, QObject *parent)
        : QValidator(parent)
        , m_mask(std::move(mask))
    {}

    State validate(QString &input, int &pos) const override
    {
        Q_UNUSED(pos);
        switch (m_mask.validateNumber(input)) {
        case platform::InputMask::NumberState::Acceptable:
            return Acceptable;
        case platform::InputMask::NumberState::Intermediate:
            return Intermediate;
        case platform::InputMask::NumberState::Invalid:
            break;
        }
        return Invalid;
    }

private:
    platform::InputMask m_mask;
};

} // namespace

MaskBox::MaskBox(const QString &name,
                 const QString &mask,
                 platform::InputMask::Kind kind,
                 QWidget *parent)
    : TBox(name, parent)
    , m_mask(mask, kind)
{
    // The kind must already be in m_mask, since setMask takes it from there.
    setMask(mask);
}

void MaskBox::setMask(const QString &mask)
{
    m_mask = platform::InputMask(mask, m_mask.kind());
    // The box owns its validator as a child; without this delete, each change of mask would leave
    // another one behind until the box goes.
    delete validator();
    if (m_mask.kind() == platform::InputMask::Kind::Number)
        setValidator(new NumberValidator(m_mask, this));
    else
        setValidator(new MaskValidator(mask, this));
    // An empty mask gets 32767, the usual limit of a QLineEdit.
    setMaxLength(m_mask.isEmpty() ? 32767 : int(m_mask.length()));
    // The validator may change its argument, so it gets a copy. Only Invalid empties the box; an
    // unfinished number stays.
    QString shown = text();
    int pos = 0;
    if (validator()->validate(shown, pos) == QValidator::Invalid)
        clear();
}

std::optional<std::int64_t> MaskBox::number(int scale) const
{
    return m_mask.parseNumber(text(), scale);
}

void MaskBox::setNumber(std::int64_t units, int scale)
{
    setText(m_mask.formatNumber(units, scale).trimmed());
}

} // namespace vx
