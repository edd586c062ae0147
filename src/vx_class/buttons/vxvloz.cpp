/*
 * Runs a find-or-insert exchange around one key box. Pressing the button prepares and enables the
 * box; when the box loses the focus, the event filter starts the lookup, which scans the current
 * table for the typed key. A hit leaves the cursor on that record. A miss asks the user, locks the
 * table, lets the form edit a blank record and inserts it when the form answers 1.
 */
#include "vxvloz.h"

#include "cmdbutton.h"
#include "vxnavig.h"

#include <platform/cursor.h>
#include <platform/datasession.h>
#include <platform/decimal.h>
#include <platform/messages.h>
#include <vx_class/controls/maskbox.h>

#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStyle>

using namespace Qt::StringLiterals;

namespace vx {

namespace {

// The typed key as a value of the key field's type; nullopt when it is not one.
std::optional<QVariant> keyValue(const platform::FieldDef &field, const QString &typed)
{
    switch (field.type) {
    case 'N':
    case 'Y': {
        // The key becomes a whole number of the field's smallest decimals: 12 typed for a field
        // with two decimals gives 1200, and for type Y, with four, 120000.
        const auto parsed
            = platform::Decimal::parse(typed.trimmed(), field.type == 'Y' ? 4 : field.dec);
        if (!parsed)
            return std::nullopt;
        return QVariant::fromValue<qint64>(parsed->units());
    }
    case 'I': {
        bool ok = false;
        const qlonglong number = typed.trimmed().toLongLong(&ok);
        if (!ok)
            return std::nullopt;
        return QVariant::fromValue<qint64>(number);
    }
    default:
        return QVariant(typed.trimmed());
    }
}

bool sameKey(const platform::Record &row, int index, const QVariant &key)
{
    // Text is compared without surrounding blanks but with case respected; other types compare raw
    // integers, so the key must already have the scaled form that keyValue gives.
    const char type = row.field(index).type;
    if (type == 'C' || type == 'M')
        return row.text(index).trimmed() == key.toString();
    return row.raw(index).toLongLong() == key.toLongLong();
}

} // namespace

VxVloz::VxVloz(platform::DataSession *session, const QString &name, QWidget *parent)
    : QWidget(parent)
    , m_session(session)
    , m_button(
          new QPushButton(CmdButton::picture(u"edit-find"_s, QStyle::SP_FileDialogContentsView),
                          u"Vlož / Hledej"_s,
                          this))
    , m_key(new MaskBox(u"ncislo"_s, QString(), platform::InputMask::Kind::Text, this))
{
    setObjectName(name);
    m_button->setObjectName(u"Command1"_s);
    m_button->setAutoDefault(false);
    m_key->setEnabled(false);
    m_key->installEventFilter(this);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_button);
    layout->addWidget(m_key);
    connect(m_button, &QPushButton::clicked, this, &VxVloz::otevri);
}

void VxVloz::otevri()
{
    QString mask = vxMaska.typeId() == QMetaType::QString ? vxMaska.toString()
                                                          : QString::number(vxMaska.toLongLong());
    // An unset mask would come out of the number conversion as "0", so it is cleared to mean no
    // mask; the number 999 gives the mask "999", three digits.
    if (!vxMaska.isValid())
        mask.clear();
    // The mask goes in before the value because it sets the box's maximum length; enabling comes
    // before the focus, which a disabled widget cannot take.
    m_key->setMask(mask);
    m_key->setText(vxHodnota.isValid() ? vxHodnota.toString().trimmed() : QString());
    m_key->setEnabled(true);
    m_key->setFocus();
}

bool VxVloz::eventFilter(QObject *watched, QEvent *event)
{
    // The question and the form take the focus while the lookup is still running; m_leaving keeps
    // such a loss from starting a second lookup.
    if (watched == m_key && event->type() == QEvent::FocusOut && m_key->isEnabled() && !m_leaving)
        klicOpusten();
    return QWidget::eventFilter(watched, event);
}

void VxVloz::klicOpusten()
{
    m_leaving = true;
    const QString typed = m_key->text().trimmed();
    platform::Cursor *cursor = typed.isEmpty() ? nullptr : VxNavig::table(m_session, QString());
    const int field = cursor ? cursor->fieldIndex(vxKlic) : -1;
    if (cursor && field >= 0) {
        const platform::FieldDef def = (*cursor->fields())[std::size_t(field)];
        // The scan moves the cursor, so the record number is kept for going back after a No or an
        // unconfirmed form; 0 means there was no current record.
        const std::int64_t remembered = cursor->eof() ? 0 : cursor->recno();
        const auto key = keyValue(def, typed);
        bool found = false;
        if (key)
            for (bool on = cursor->first(); on; on = cursor->next())
                if (sameKey(cursor->row(), field, *key)) {
                    found = true;
                    break;
                }
        if (!found) {
            const bool yes
                = platform::messages().box(
                      vxText, platform::Box::YesNo + platform::Box::Question, u"TAVRO-win"_s)
                  == platform::Answer::Yes;
            platform::Cursor *locked = VxNavig::table(m_session, vxAlias);
            if (yes && key && locked) {
                if (auto flock = locked->lockTable(); !flock) {
                    platform::messages().box(
                        flock.error().text, platform::Box::Warning, u"TAVRO-win"_s);
                } else {
                    platform::Record variables = cursor->blank();
                    variables.setRaw(field, *key);
                    if (def.type == 'C' || def.type == 'M')
                        variables.setText(field, typed);
                    // Without a form the answer is 2, which inserts nothing. The table lock is
                    // held while the form is open and released after either answer.
                    const int nVolba = vxForm ? vxForm(variables) : 2;
                    if (nVolba == 1) {
                        if (auto inserted = cursor->insert(variables); !inserted)
                            platform::messages().box(
                                inserted.error().text, platform::Box::Stop, u"TAVRO-win"_s);
                        else
                            cursor->goTo(*inserted);
                    } else if (remembered != 0) {
                        cursor->goTo(remembered);
                    }
                    locked->unlock();
                }
            } else if (remembered != 0) {
                cursor->goTo(remembered);
            }
        }
    }
    m_key->setEnabled(false);
    if (vxObject)
        vxObject->setFocus();
    m_leaving = false;
}

} // namespace vx
