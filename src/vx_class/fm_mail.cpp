/*
 * Hands prepared files or an error report to the mail composer and keeps two mail options in a
 * small text file in the work folder. A caller fills the message fields and adds files with
 * att_add(); then either the dialog's button calls send(), or send() is called without showing the
 * dialog, as for error reports. The options are read into the fields and check boxes on
 * construction and go back to the file only through saveSettings().
 */
#include "fm_mail.h"

#include "vxproc.h"

#include <platform/mailcomposer.h>
#include <platform/messages.h>
#include <platform/savefile.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vx {

FM_MAIL::FM_MAIL(const QString &workFolder, QWidget *parent)
    : QDialog(parent)
    , m_workFolder(workFolder)
{
    setObjectName(u"FM_MAIL"_s);
    setWindowTitle(u"Odeslání souboru e-mailem"_s);
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::WindowStaysOnTopHint);
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(u"Soubory jsou připraveny k odeslání e-mailem:"_s, this);
    label->setObjectName(u"lblSoubory"_s);
    layout->addWidget(label);
    m_files = new QPlainTextEdit(this);
    m_files->setObjectName(u"edtSoubory"_s);
    m_files->setReadOnly(true);
    layout->addWidget(m_files);
    m_outlook = new QCheckBox(u"Odeslat soubory přes MS Outlook"_s, this);
    m_outlook->setObjectName(u"chkOutlook"_s);
    layout->addWidget(m_outlook);
    m_hide = new QCheckBox(u"Toto okno dále nezobrazovat"_s, this);
    m_hide->setObjectName(u"chkNezobrazovat"_s);
    layout->addWidget(m_hide);
    auto *buttons = new QHBoxLayout;
    auto *sendButton = new QPushButton(u"Odeslat"_s, this);
    sendButton->setObjectName(u"cmdOdeslat"_s);
    auto *close = new QPushButton(u"Konec"_s, this);
    close->setObjectName(u"cmdKonec"_s);
    auto *saveButton = new QPushButton(u"Uložit nastavení"_s, this);
    saveButton->setObjectName(u"cmdUlozit"_s);
    saveButton->setToolTip(u"Uložení nastavení poštovního klienta"_s);
    // Tab does not stop on this button; it takes the focus by a click alone.
    saveButton->setFocusPolicy(Qt::ClickFocus);
    buttons->addWidget(sendButton);
    buttons->addWidget(close);
    buttons->addStretch();
    buttons->addWidget(saveButton);
    layout->addLayout(buttons);
    // The dialog closes as accepted whatever send() returns; on failure send() has already shown
    // the message.
    connect(sendButton, &QPushButton::clicked, this, [this] {
        send();
        accept();
    });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(saveButton, &QPushButton::clicked, this, [this] { saveSettings(); });
    // The check boxes write straight into the fields that saveSettings() reads; ticking one does
    // not touch the file.
    connect(m_outlook, &QCheckBox::toggled, this, [this](bool on) { outlook = on; });
    connect(m_hide, &QCheckBox::toggled, this, [this](bool on) { nezobrazovat = on; });
    // Comes last because it sets the check boxes, which must exist by then.
    readConfig();
}

// Looks the name up without regard to case, so that on a case-sensitive file system an existing
// "mail.cfg" is read and replaced instead of gaining a second file beside it. When there is no
// match the path names a file yet to be created.
QString FM_MAIL::configPath() const
{
    const QDir dir(m_workFolder);
    const QString wanted = QLatin1String(ConfigFile);
    for (const QString &entry : dir.entryList(QDir::Files)) {
        if (entry.compare(wanted, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    }
    return dir.filePath(wanted);
}

void FM_MAIL::readConfig()
{
    QFile file(configPath());
    QByteArray bytes;
    // At most 512 bytes are looked at. A file that is missing or cannot be opened leaves the text
    // empty, and both options are then off.
    if (file.open(QIODevice::ReadOnly))
        bytes = file.read(512);
    // Upper case and the removal of spaces make the match tolerant: "Mail = Outlook" becomes
    // "MAIL=OUTLOOK". The options are searched for anywhere in the text, so the order of lines
    // does not matter.
    QString text = QString::fromUtf8(bytes).toUpper();
    text.remove(u' ');
    outlook = text.contains(u"MAIL=OUTLOOK"_s);
    nezobrazovat = text.contains(u"ZOBRAZOVAT=OFF"_s);
    m_outlook->setChecked(outlook);
    m_hide->setChecked(nezobrazovat);
}

void FM_MAIL::att_add(const QString &file)
{
    att_files.append(file);
    ++att_count;
    zobr_files += file + u'\r';
    // The list is kept with CR and shown with line feeds. The replacement runs on a copy because
    // replace() changes the string it is called on.
    m_files->setPlainText(QString(zobr_files).replace(u'\r', u'\n'));
}

bool FM_MAIL::send()
{
    // The composer is the one route on this system; the route box only stays in MAIL.CFG.
    platform::MailMessage message;
    message.to = addr_to;
    message.cc = addr_cc;
    message.subject = subject;
    message.body = text;
    message.attachments = att_files;
    const auto sent = platform::MailComposer::compose(message);
    if (!sent) {
        // The title comes from the service object, which may not exist yet; the fixed name then
        // stands in.
        const QString title
            = VxProc::instance() ? VxProc::instance()->globals().msgcap : u"TAVRO-win"_s;
        platform::messages().box(sent.error().text, platform::Box::Stop, title);
        return false;
    }
    return true;
}

bool FM_MAIL::saveSettings()
{
    // The second key has the opposite sense of the field: nezobrazovat set gives OFF. With outlook
    // set and nezobrazovat clear the content is "MAIL=OUTLOOK\r\nZOBRAZOVAT=ON\r\n", which
    // readConfig() turns back into the same two values.
    const QByteArray content = QByteArray(outlook ? "MAIL=OUTLOOK" : "MAIL=MAPI") + "\r\n"
                               + (nezobrazovat ? "ZOBRAZOVAT=OFF" : "ZOBRAZOVAT=ON") + "\r\n";
    QSaveFile file(configPath());
    // QSaveFile writes to a temporary file and replaces the target on commit. A failed open or a
    // short write stops the chain before the commit, so the previous settings remain.
    const bool ok = file.open(QIODevice::WriteOnly) && file.write(content) == content.size()
                    && platform::commitSaveFile(file);
    platform::messages().box(ok ? u"Nastavení bylo uloženo do souboru MAIL.CFG."_s
                                : u"Nastavení se nepodařilo uložit do souboru MAIL.CFG."_s,
                             platform::Box::Stop,
                             u"Oznámení"_s);
    return ok;
}

} // namespace vx

namespace vx {

bool FM_MAIL::sendErrorReport(const QString &workFolder,
                              const QString &address,
                              const std::optional<QString> &programName,
                              const QString &version,
                              const QStringList &lines)
{
    FM_MAIL mail(workFolder);
    mail.addr_to = address.trimmed();
    mail.subject = u"Ohlášení chyby v programu "_s + programName.value_or(QString());
    QString body = u"Program: "_s + (programName ? *programName : u"???"_s) + u"\r\n"_s;
    body += u"Verze programu: "_s + version + u"\r\n"_s;
    for (const QString &line : lines)
        body += line + u"\r\n"_s;
    mail.text = body;
    return mail.send();
}

} // namespace vx
