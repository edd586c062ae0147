// FMZALOHA_ZIP: the backup of the data folder into one archive.
#pragma once

#include <QDateTime>
#include <QDialog>

#include <functional>

class QLineEdit;

namespace shell {

class FMZALOHA_ZIP : public QDialog
{
    Q_OBJECT

public:
    /// `cestaData` is the data folder whose files are archived. The folder and name come from
    /// the settings record (dzaldata, dzalcas) read through the service object in session 1.
    explicit FMZALOHA_ZIP(const QString &cestaData, QWidget *parent = nullptr);

    QString folder() const { return m_folder; }
    void setFolder(const QString &folder);
    QString name() const;

    /// "  vytvořit zálohu dat": the overwrite question, the archive, the outcome; closes the
    /// dialog unless the overwrite was declined.
    void vytvorit();

    /// The clock for the proposed name (replaceable for tests).
    static std::function<QDateTime()> clock;

private:
    void chooseFolder();
    QString m_cestaData;
    QString m_folder = QStringLiteral("ZAL");
    QLineEdit *m_cesta = nullptr;
    QLineEdit *m_soubor = nullptr;
};

/// Reads dzaldata and dzalcas of NAST through the service object in session 1 and closes the
/// session's tables again; false when NAST did not open (the service told the user).
bool readBackupSettings(QString *dzaldata, bool *dzalcas);

/// The service object's default session has every table closed (the dialogs work on files).
void closeDefaultTables();

} // namespace shell
