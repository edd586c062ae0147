/*
 * Lets the user pick a backup archive from a folder and unpacks it over the data folder given to
 * the constructor. The folder comes from the NAST settings or from the folder chooser, and each
 * change of it rebuilds the list in nacti_zalohy(). That list feeds both the combo box and
 * m_entries, where obnovit() looks up the date and time for its question. The restore itself is
 * done by vx::zip_zaloha, with the tables of session 1 closed before and after.
 */
#include "fmzaloha_unzip.h"

#include "backupfolderbox.h"
#include "fmzaloha_zip.h"

#include <platform/messages.h>
#include <vx_class/backup/zip_zaloha.h>
#include <vx_class/core/globals.h>

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace shell {

namespace {

// Caption of the message boxes; the window itself carries a slightly different title.
QString title()
{
    return u"Obnovení ze zálohy"_s;
}

} // namespace

// Reading the settings closes all tables of session 1, so nothing opened there survives the making
// of this dialog. nacti_zalohy() writes to the combo box and the restore button, so it is called
// after both exist.
FMZALOHA_UNZIP::FMZALOHA_UNZIP(const QString &cestaData, QWidget *parent)
    : QDialog(parent)
    , m_cestaData(cestaData)
{
    setObjectName(u"FMZALOHA_UNZIP"_s);
    setWindowTitle(u"Obnovení dat ze zálohy"_s);
    setModal(true);
    setWindowFlags(windowFlags()
                   & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint
                       | Qt::WindowContextHelpButtonHint));
    QString dzaldata;
    bool dzalcas = false;
    // With unreadable settings or an empty path the folder keeps its initial "ZAL".
    if (readBackupSettings(&dzaldata, &dzalcas) && !dzaldata.isEmpty())
        m_folder = dzaldata;

    // The box only shows the folder; m_folder holds the value that is used, and chooseFolder() is
    // handed over as the callback that changes it.
    m_cesta = new BackupFolderBox([this] { chooseFolder(); }, this);
    m_cesta->setObjectName(u"txtCesta"_s);
    m_cesta->setMinimumWidth(360);
    m_cesta->setText(vx::Globals::nativeForm(m_folder));
    m_soubor = new QComboBox(this);
    m_soubor->setObjectName(u"cmbSoubor"_s);
    auto *grid = new QVBoxLayout;
    grid->addWidget(new QLabel(u"Nastavená cesta pro zálohu (změňte dvojklikem):"_s, this));
    grid->addWidget(m_cesta);
    grid->addWidget(new QLabel(u"Záložní soubor:"_s, this));
    grid->addWidget(m_soubor);
    grid->addWidget(
        new QLabel(u"Obnovením dat ze zálohy dojde k přepsání aktuálního stavu."_s, this));
    grid->addWidget(new QLabel(
        u"Doporučujeme před obnovením ze zálohy nejprve zazálohovat aktuální stav."_s, this));

    m_obnovit = new QPushButton(u"  obnovit data ze zálohy a přepsat aktuální stav"_s, this);
    m_obnovit->setObjectName(u"cmdObnovit"_s);
    auto *zpet = new QPushButton(u"  zpět"_s, this);
    zpet->setObjectName(u"cmdZpet"_s);
    connect(m_obnovit, &QPushButton::clicked, this, &FMZALOHA_UNZIP::obnovit);
    connect(zpet, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_obnovit);
    buttons->addStretch();
    buttons->addWidget(zpet);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    nacti_zalohy();
    // The folder box takes no typing; the choice of the archive is what comes next.
    m_soubor->setFocus();
}

// m_folder keeps the text as given and only the box shows the native form. Relative folders are
// resolved at each use, not here.
void FMZALOHA_UNZIP::setFolder(const QString &folder)
{
    m_folder = folder;
    m_cesta->setText(vx::Globals::nativeForm(folder));
    nacti_zalohy();
}

// Needs at least one entry from BackupFolder::list(), because constFirst() must not be called on
// an empty list. A folder without archives is told by a placeholder as the first entry: it is
// shown in the combo box like a name, but keeps the restore button disabled.
void FMZALOHA_UNZIP::nacti_zalohy()
{
    m_entries = BackupFolder::list(m_folder);
    m_soubor->clear();
    for (const BackupFolder::Entry &entry : m_entries)
        m_soubor->addItem(entry.name);
    m_soubor->setCurrentIndex(0);
    m_obnovit->setEnabled(!BackupFolder::isPlaceholder(m_entries.constFirst()));
}

void FMZALOHA_UNZIP::chooseFolder()
{
    if (const QString chosen = BackupFolderBox::chooseFolder(this, BackupFolder::resolve(m_folder));
        !chosen.isEmpty()) {
        setFolder(chosen);
        return;
    }
    nacti_zalohy(); // the list is built again even when no folder was chosen
}

// The order matters: tables are closed first, then comes the question, and only after a Yes is the
// file checked and unpacked.
void FMZALOHA_UNZIP::obnovit()
{
    auto &messages = platform::messages();
    closeDefaultTables();
    const QString chosen = m_soubor->currentText().trimmed();
    QDate date;
    QString time = u"00:00"_s;
    // The entry is found by its name, ignoring case and outer spaces, and not by the combo box
    // index. Without a match the question shows no date and the time 00:00.
    for (const BackupFolder::Entry &entry : m_entries) {
        if (entry.name.trimmed().compare(chosen, Qt::CaseInsensitive) == 0) {
            date = entry.date;
            time = entry.time;
            break;
        }
    }
    const QString dateText = date.isNull() ? QString() : date.toString(u"dd.MM.yyyy"_s);
    if (messages.box(u"Záloha z "_s + dateText + u' ' + time + u"."_s + u"\n\n"_s
                         + u"Obnovit data z této zálohy?"_s,
                     platform::Box::YesNo | platform::Box::Question,
                     title())
        != platform::Answer::Yes) {
        messages.box(u"Data nebyla obnovena !"_s, platform::Box::Stop, title());
        return;
    }
    const QString path = QDir(BackupFolder::resolve(m_folder)).filePath(chosen);
    // The list may be older than the folder's contents, so the file is checked again just before
    // use. isFile() also turns away a folder of that name.
    if (chosen.isEmpty() || !QFileInfo(path).isFile()) {
        messages.box(u"Soubor:"_s + u'\n' + QDir::toNativeSeparators(path) + u'\n'
                         + u"nebyl na disku nalezen. Zálohu nelze obnovit."_s,
                     platform::Box::Stop,
                     title());
        return;
    }
    vx::zip_zaloha zaloha;
    zaloha.cesta_data = m_cestaData;
    zaloha.nazev_souboru = path;
    zaloha.progressParent = this;
    // A failed restore is reported, but the dialog still closes through accept(), so an accepted
    // result does not tell the caller that the data were restored.
    if (!zaloha.obnov_ze_zalohy())
        messages.box(u"Chyba při obnovení ze zálohy - data nebyla obnovena !"_s,
                     platform::Box::Stop,
                     title());
    closeDefaultTables();
    accept();
}

} // namespace shell
