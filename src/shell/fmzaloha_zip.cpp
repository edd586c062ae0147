/*
 * Packs the data folder into a backup archive under a name the user can change. The constructor
 * takes the folder and the form of the proposed name from NAST, and vytvorit() turns folder and
 * name into a path, asks before overwriting and hands the work to vx::zip_zaloha. The two free
 * functions, closeDefaultTables() and readBackupSettings(), also serve the restore dialog. Both
 * act on data session 1 and leave it without open tables.
 */
#include "fmzaloha_zip.h"

#include "backupfolder.h"
#include "backupfolderbox.h"

#include <platform/cursor.h>
#include <platform/datasession.h>
#include <platform/messages.h>
#include <vx_class/backup/zip_zaloha.h>
#include <vx_class/core/globals.h>
#include <vx_class/core/vxproc.h>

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

// Read in the constructor for the proposed name only, so a replacement must be set before the
// dialog is made.
std::function<QDateTime()> FMZALOHA_ZIP::clock = [] { return QDateTime::currentDateTime(); };

namespace {

QString title()
{
    return u"Uložení dat do zálohy"_s;
}

} // namespace

// Does nothing when there is no service object or no session 1, so callers need not check first.
void closeDefaultTables()
{
    if (vx::VxProc *vx = vx::VxProc::instance()) {
        if (platform::DataSession *session = vx->sessions().find(1))
            session->closeAll();
    }
}

// The two outputs are written only when the cursor of NAST is found; on false they keep the
// caller's values, which should therefore be initialised. As side effects datses stays at 1 and
// every table open in session 1 is closed on the way out, not just NAST.
bool readBackupSettings(QString *dzaldata, bool *dzalcas)
{
    vx::VxProc *vx = vx::VxProc::instance();
    if (!vx)
        return false;
    // use() opens the table in the session named by datses, and the cursor is looked up in session
    // 1 below, so the two must agree.
    vx->datses = 1;
    if (!vx->use(u"NAST"_s, u"NAST"_s))
        return false;
    platform::DataSession *session = vx->sessions().find(1);
    platform::Cursor *nast = session ? session->cursor(u"NAST"_s) : nullptr;
    if (nast) {
        nast->first();
        *dzaldata = nast->row().text(u"dzaldata"_s).trimmed();
        *dzalcas = nast->row().logical(u"dzalcas"_s);
    }
    // The values are already copied out here. After this call the cursor pointer is only compared
    // with null and must not be used to read the row.
    closeDefaultTables();
    return nast != nullptr;
}

// Closes the tables of session 1 through readBackupSettings(), so the caller must not rely on
// cursors there afterwards.
FMZALOHA_ZIP::FMZALOHA_ZIP(const QString &cestaData, QWidget *parent)
    : QDialog(parent)
    , m_cestaData(cestaData)
{
    setObjectName(u"FMZALOHA_ZIP"_s);
    setWindowTitle(title());
    setModal(true);
    setWindowFlags(windowFlags()
                   & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint
                       | Qt::WindowContextHelpButtonHint));

    QString dzaldata;
    bool dzalcas = false;
    QString proposed;
    // Readable settings decide the form of the name through dzalcas; without them the name is
    // proposed as if dzalcas were true. An empty path in the settings leaves m_folder at its
    // initial value but still uses dzalcas.
    if (readBackupSettings(&dzaldata, &dzalcas)) {
        proposed = BackupFolder::proposedName(dzalcas, clock());
        if (!dzaldata.isEmpty())
            m_folder = dzaldata;
    } else {
        proposed = BackupFolder::proposedName(true, clock());
    }

    // The name field is an ordinary editable line, while the folder changes only through
    // setFolder(), which keeps m_folder and the shown text together.
    m_cesta = new BackupFolderBox([this] { chooseFolder(); }, this);
    m_cesta->setObjectName(u"txtCesta"_s);
    m_cesta->setMinimumWidth(360);
    m_cesta->setText(vx::Globals::nativeForm(m_folder));
    m_soubor = new QLineEdit(proposed, this);
    m_soubor->setObjectName(u"txtSoubor"_s);
    auto *grid = new QGridLayout;
    grid->addWidget(
        new QLabel(u"Nastavená cesta pro zálohu (změňte dvojklikem):"_s, this), 0, 0, 1, 2);
    grid->addWidget(m_cesta, 1, 0, 1, 2);
    grid->addWidget(new QLabel(u"Záložní soubor:"_s, this), 2, 0);
    grid->addWidget(m_soubor, 3, 0);
    grid->addWidget(new QLabel(u"(Bez přípony ZIP)"_s, this), 3, 1);

    auto *vytvor = new QPushButton(u"  vytvořit zálohu dat"_s, this);
    vytvor->setObjectName(u"cmdZalohovat"_s);
    auto *zpet = new QPushButton(u"  zpět"_s, this);
    zpet->setObjectName(u"cmdZpet"_s);
    connect(vytvor, &QPushButton::clicked, this, &FMZALOHA_ZIP::vytvorit);
    connect(zpet, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(vytvor);
    buttons->addStretch();
    buttons->addWidget(zpet);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    // The folder box takes no typing; the name is what the user may want to change.
    m_soubor->setFocus();
}

// Stores the text as given and shows its native form. Unlike in the restore dialog there is no
// list to rebuild, and a name already typed is kept.
void FMZALOHA_ZIP::setFolder(const QString &folder)
{
    m_folder = folder;
    m_cesta->setText(vx::Globals::nativeForm(folder));
}

// The raw text of the field, without trimming; BackupFolder::archivePath() makes the file path
// from it.
QString FMZALOHA_ZIP::name() const
{
    return m_soubor->text();
}

// The chooser starts in the resolved present folder. An empty answer means nothing was chosen and
// changes nothing.
void FMZALOHA_ZIP::chooseFolder()
{
    if (const QString chosen = BackupFolderBox::chooseFolder(this, BackupFolder::resolve(m_folder));
        !chosen.isEmpty())
        setFolder(chosen);
}

// The dialog stays open only when the user refuses to overwrite, so that another name can be
// typed. After an attempt to pack it closes, whether that succeeded or failed.
void FMZALOHA_ZIP::vytvorit()
{
    auto &messages = platform::messages();
    closeDefaultTables();
    QString folder = m_folder;
    // mkpath() creates missing folders and also succeeds when the path already exists. If the
    // folder cannot be made, the backup goes to "." for this run only: m_folder and the shown path
    // stay as they were, and the closing message names the real place.
    if (!QDir().mkpath(BackupFolder::resolve(folder))
        || !QFileInfo(BackupFolder::resolve(folder)).isDir())
        folder = u"."_s; // the working folder
    const QString path = BackupFolder::archivePath(folder, name());
    // The question is asked only when the file exists, since && stops at the first false part; a
    // new name goes straight to packing.
    if (QFileInfo::exists(path)
        && messages.box(u"Záložní soubor již existuje - přepsat ?"_s,
                        platform::Box::YesNo | platform::Box::Question,
                        title())
               != platform::Answer::Yes) {
        messages.box(u"Záloha nebyla uložena."_s, platform::Box::Stop, title());
        return;
    }
    vx::zip_zaloha zaloha;
    zaloha.cesta_data = m_cestaData;
    zaloha.nazev_souboru = path;
    // Zeroed before the loop below registers the file masks one by one, which must be done before
    // vytvor_zalohu() runs.
    zaloha.pocet_typu = 0;
    zaloha.progressParent = this;
    for (const QString &mask : BackupFolder::masks())
        zaloha.pridej_typ(mask);
    if (zaloha.vytvor_zalohu())
        messages.box(u"Záloha byla vytvořena. Byla uložena do souboru:"_s + u'\n'
                         + QDir::toNativeSeparators(path),
                     platform::Box::Information,
                     title());
    else
        messages.box(
            u"Chyba při komprimaci - záloha nebyla vytvořena !"_s, platform::Box::Stop, title());
    // Reached after a failure too, so an accepted result does not prove that an archive exists.
    accept();
}

} // namespace shell
