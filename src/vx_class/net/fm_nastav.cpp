/*
 * Builds a block of edit boxes and keeps it in step with two bound objects: the mail boxes with a
 * cursor's row, the FTP boxes with an ftp object. bind stores the two pointers and load fills the
 * boxes from them; after that each change in a box is written straight back by its signal handler.
 * The handlers read the pointers at the time of the change, so a new binding needs no new
 * connections. The m_loading flag keeps load's own changes from being written back.
 */
#include "fm_nastav.h"

#include "ftp.h"

#include <platform/cursor.h>
#include <vx_class/controls/tbox.h>
#include <vx_class/controls/vxcbx.h>

#include <QFormLayout>
#include <QLabel>

using namespace Qt::StringLiterals;

namespace vx {

namespace {

// The field's value shown: the edit buffer while editing, else the current row.
QString fieldText(platform::Cursor &dod, const QString &field)
{
    const platform::Record &row = dod.isEditing() ? dod.buffer() : dod.row();
    // A table without the column shows an empty box instead of failing, and the blanks around the
    // value are not shown.
    return row.indexOf(field) < 0 ? QString() : row.text(field).trimmed();
}

} // namespace

fm_nastav::fm_nastav(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"fm_nastav"_s);
    auto *form = new QFormLayout(this);
    m_mail = field(u"txtDMAIL"_s, u"Mailová adresa pro odpovědi"_s, 30);
    m_smtp = field(u"txtDSMTP"_s, u"SMTP server"_s, 30);
    m_www = field(u"txtDWWW"_s, u"Internetové stránky firmy"_s, 30);
    m_server = field(u"txtNAZEV_FTP"_s, u"Adresa FTP"_s, 50);
    m_user = field(u"txtJMENO_FTP"_s, u"Jmeno přístupu FTP"_s, 50);
    m_password = field(u"txtHESLO_FTP"_s, u"Heslo FTP"_s, 20);
    m_password->setEchoMode(QLineEdit::Password);
    m_noModem = new VxCbx(u"chkNE_MODEM"_s, u"Nepoužívat telefonické připojení"_s, this);
    form->addRow(m_noModem);

    const std::pair<TBox *, const char16_t *> mailFields[]
        = {{m_mail, u"DMAIL"}, {m_smtp, u"DSMTP"}, {m_www, u"DWWW"}};
    for (const auto &[box, name] : mailFields) {
        // The name is captured by value, since the array it comes from ends with the constructor
        // while the handler lives on.
        const QString column = QString::fromUtf16(name);
        connect(box, &QLineEdit::textChanged, this, [this, column](const QString &text) {
            // Text typed while the cursor is not editing stays in the box alone and is replaced at
            // the next load.
            if (!m_loading && m_dod && m_dod->isEditing() && m_dod->buffer().indexOf(column) >= 0)
                m_dod->buffer().setText(column, text);
        });
    }
    // Pointers to members let one handler serve three settings: each box remembers which string of
    // the bound ftp object it writes.
    const std::pair<TBox *, QString ftp::*> ftpFields[] = {{m_server, &ftp::xx_NAZEV_FTP},
                                                           {m_user, &ftp::xx_JMENO_FTP},
                                                           {m_password, &ftp::xx_HESLO_FTP}};
    for (const auto &[box, member] : ftpFields) {
        connect(box, &QLineEdit::textChanged, this, [this, member](const QString &text) {
            if (!m_loading && m_host)
                m_host->*member = text;
        });
    }
    connect(m_noModem, &QCheckBox::toggled, this, [this](bool checked) {
        if (!m_loading && m_host)
            m_host->xx_NE_MODEM = checked;
    });
    // Starts unbound, with every box empty and disabled. It comes last because load touches all
    // the boxes.
    bind(nullptr, nullptr);
}

TBox *fm_nastav::field(const QString &name, const QString &label, int limit)
{
    auto *box = new TBox(name, this);
    // A stored value longer than the limit is shown cut, but loading does not write it back, so
    // the stored one stays whole until the user edits the box.
    box->setMaxLength(limit);
    auto *caption = new QLabel(label, this);
    caption->setBuddy(box);
    // The cast relies on the constructor having set the form layout before the first call.
    static_cast<QFormLayout *>(layout())->addRow(caption, box);
    return box;
}

void fm_nastav::bind(platform::Cursor *dod, ftp *host)
{
    m_dod = dod;
    m_host = host;
    load();
}

void fm_nastav::load()
{
    // setText and setChecked fire the same signals as the user's typing. Without the flag, loading
    // would write the trimmed texts into the row being edited.
    m_loading = true;
    for (TBox *box : {m_mail, m_smtp, m_www})
        box->setEnabled(m_dod != nullptr);
    for (QWidget *box : std::initializer_list<QWidget *>{m_server, m_user, m_password, m_noModem})
        box->setEnabled(m_host != nullptr);
    m_mail->setText(m_dod ? fieldText(*m_dod, u"DMAIL"_s) : QString());
    m_smtp->setText(m_dod ? fieldText(*m_dod, u"DSMTP"_s) : QString());
    m_www->setText(m_dod ? fieldText(*m_dod, u"DWWW"_s) : QString());
    m_server->setText(m_host ? m_host->xx_NAZEV_FTP : QString());
    m_user->setText(m_host ? m_host->xx_JMENO_FTP : QString());
    m_password->setText(m_host ? m_host->xx_HESLO_FTP : QString());
    m_noModem->setChecked(m_host && m_host->xx_NE_MODEM);
    m_loading = false;
}

} // namespace vx
