/*
 * Lets the user switch a condition on and enter one value or a range for it. The owner sets the
 * public tx fields, calls setup and may give starting values, whose type later decides how the two
 * ends compare. The toggle and the block's own enabled state both lead to refresh, which decides
 * what can be edited. When a box is left, the other end is pulled along so that the range does not
 * run backwards.
 */
#include "vxpodm.h"

#include <platform/currency.h>
#include <platform/date.h>
#include <vx_class/controls/maskvalidator.h>
#include <vx_class/controls/tbox.h>

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace shell {

VxPodm::VxPodm(const QString &name, QWidget *parent)
    : QWidget(parent)
    , m_check(new QPushButton(this))
    , m_text1(new vx::TBox(u"Text1"_s, this))
    , m_dash(new QLabel(u"-"_s, this))
    , m_text2(new vx::TBox(u"Text2"_s, this))
{
    setObjectName(name);
    m_check->setObjectName(u"Check1"_s);
    m_check->setCheckable(true);
    m_check->setAutoDefault(false);
    m_check->setToolTip(u"Podmínka je aktivní, pokud je stisknuté tlačítko"_s);
    m_text1->setToolTip(u"Dolní mez intervalu"_s);
    m_dash->setObjectName(u"Label1"_s);
    m_text2->setToolTip(u"Horní mez intervalu"_s);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_check);
    layout->addWidget(m_text1);
    layout->addWidget(m_dash);
    layout->addWidget(m_text2);
    layout->addStretch(1);
    m_check->installEventFilter(this);
    connect(m_check, &QPushButton::toggled, this, &VxPodm::refresh);
    connect(m_text1, &QLineEdit::editingFinished, this, &VxPodm::leftLow);
    connect(m_text2, &QLineEdit::editingFinished, this, &VxPodm::leftHigh);
    // The toggle starts unpressed, so both boxes start disabled.
    refresh();
}

void VxPodm::setup(const QString &caption)
{
    m_check->setText(caption);
    for (vx::TBox *box : {m_text1, m_text2})
        if (!txImask.isEmpty()) {
            // setValidator takes no ownership, so the box is made the validator's parent and frees
            // it.
            box->setValidator(new vx::MaskValidator(txImask, box));
            box->setMaxLength(int(txImask.size()));
        }
    if (txPocet == 1) {
        m_dash->hide();
        m_text2->hide();
        m_text1->setFixedWidth(txWidth);
    } else {
        // In a pair a box is at most 100 wide: 250 gives 100, 60 stays 60. A single value gets the
        // full txWidth.
        const int width = txWidth < 100 ? txWidth : 100;
        m_text1->setFixedWidth(width);
        m_text2->setFixedWidth(width);
    }
    refresh();
}

// The type of `low` alone sets the comparison. A double is shown with a decimal comma, 2.5 as
// "2,5", and a missing `high` empties the second box.
void VxPodm::setValues(const QVariant &low, const QVariant &high)
{
    m_kind = QMetaType::Type(low.typeId());
    auto shown = [](const QVariant &value) {
        if (value.canConvert<platform::Date>())
            return value.value<platform::Date>().toText();
        if (value.typeId() == QMetaType::Double)
            return QString::number(value.toDouble()).replace(u'.', u',');
        return value.toString();
    };
    m_text1->setText(shown(low));
    m_text2->setText(high.isValid() ? shown(high) : QString());
}

bool VxPodm::active() const
{
    return m_check->isChecked();
}

QString VxPodm::text1() const
{
    return m_text1->text();
}

QString VxPodm::text2() const
{
    return m_text2->text();
}

// isEnabled also reflects the parents' state. The children are disabled explicitly here, so
// enabling the block again does not revive them by itself; changeEvent has to call this.
void VxPodm::refresh()
{
    const bool on = isEnabled();
    m_check->setEnabled(on);
    m_text1->setEnabled(on && m_check->isChecked());
    m_text2->setEnabled(on && m_check->isChecked());
}

void VxPodm::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        refresh();
}

bool VxPodm::eventFilter(QObject *watched, QEvent *event)
{
    // Enter on the toggle moves on and leaves it as it was.
    if (watched == m_check && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // The filter consumes the key, so the button never sees it; Space still toggles.
            focusNextChild();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Returns -1, 0 or 1 for values, so 9 sorts before 10, where plain text would put "10" first. An
// empty number counts as 0. If either side cannot be parsed the two count as equal, and the
// callers then leave both boxes alone.
int VxPodm::compare(const QString &a, const QString &b) const
{
    // By the type of the values the screen gave the boxes.
    if (m_kind == QMetaType::Int || m_kind == QMetaType::LongLong || m_kind == QMetaType::Double
        || m_kind == QMetaType::UInt || m_kind == QMetaType::ULongLong) {
        const auto x = platform::Currency::parse(a.trimmed().isEmpty() ? u"0"_s : a.trimmed());
        const auto y = platform::Currency::parse(b.trimmed().isEmpty() ? u"0"_s : b.trimmed());
        if (x && y)
            return *x < *y ? -1 : (*y < *x ? 1 : 0);
        return 0;
    }
    if (QMetaType(m_kind) == QMetaType::fromType<platform::Date>()) {
        const auto x = platform::Date::parse(a);
        const auto y = platform::Date::parse(b);
        if (x && y)
            return *x < *y ? -1 : (*y < *x ? 1 : 0);
        return 0;
    }
    return QString::compare(a, b);
}

// Low 50 with high 20 raises high to 50. setText does not emit editingFinished, so the two
// handlers do not set each other off.
void VxPodm::leftLow()
{
    if (txPocet == 2 && compare(m_text1->text(), m_text2->text()) > 0)
        m_text2->setText(m_text1->text());
}

// The end just edited wins: high 10 with low 30 lowers low to 10.
void VxPodm::leftHigh()
{
    if (txPocet == 2 && compare(m_text2->text(), m_text1->text()) < 0)
        m_text1->setText(m_text2->text());
}

} // namespace shell
