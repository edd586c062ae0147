// FMZALOHA_UNZIP: the restore of the data folder from one of the backup archives.
#pragma once

#include "backupfolder.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace shell {

class FMZALOHA_UNZIP : public QDialog
{
    Q_OBJECT

public:
    explicit FMZALOHA_UNZIP(const QString &cestaData, QWidget *parent = nullptr);

    QString folder() const { return m_folder; }
    /// Takes another folder and builds the list again.
    void setFolder(const QString &folder);
    /// Fills the list from the folder and enables the restore button when it holds archives.
    void nacti_zalohy();
    const QList<BackupFolder::Entry> &entries() const { return m_entries; }

    /// "  obnovit data ze zálohy a přepsat aktuální stav": the question, the restore, the
    /// outcome. Stays open after a No or a missing file; closes otherwise.
    void obnovit();

private:
    void chooseFolder();
    QString m_cestaData;
    QString m_folder = QStringLiteral("ZAL");
    QList<BackupFolder::Entry> m_entries;
    QLineEdit *m_cesta = nullptr;
    QComboBox *m_soubor = nullptr;
    QPushButton *m_obnovit = nullptr;
};

} // namespace shell
