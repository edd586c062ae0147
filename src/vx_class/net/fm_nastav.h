// fm_nastav: the block of mail and FTP settings that a host form places.
#pragma once

#include <QWidget>

namespace platform {
class Cursor;
}

namespace vx {

class TBox;
class VxCbx;
class ftp;

/// The mail fields edit DMAIL, DSMTP and DWWW of the host's alias DOD (in its edit buffer
/// while the cursor is editing, else nothing is written), the FTP fields the host's ftp
/// settings. The password box shows "*" for each letter.
class fm_nastav : public QWidget
{
    Q_OBJECT

public:
    explicit fm_nastav(QWidget *parent = nullptr);

    /// Shows the values of `dod`'s current row (its buffer while editing) and of `host`, and
    /// writes every change back to them; either may be nullptr (its fields are disabled).
    /// Both must outlive the binding or be unbound with bind(nullptr, nullptr).
    void bind(platform::Cursor *dod, ftp *host);

private:
    void load();
    TBox *field(const QString &name, const QString &label, int limit);

    platform::Cursor *m_dod = nullptr;
    ftp *m_host = nullptr;
    TBox *m_mail = nullptr;
    TBox *m_smtp = nullptr;
    TBox *m_www = nullptr;
    TBox *m_server = nullptr;
    TBox *m_user = nullptr;
    TBox *m_password = nullptr;
    VxCbx *m_noModem = nullptr;
    bool m_loading = false;
};

} // namespace vx
