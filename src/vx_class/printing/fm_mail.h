// FM_MAIL: the mail form that offers exported files by mail. It hands the message to the
// desktop's mail composer, where the user completes and sends it; MAIL.CFG keeps whether the
// form is shown and the route the user ticked.
#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

#include <optional>

class QCheckBox;
class QPlainTextEdit;

namespace vx {

class FM_MAIL : public QDialog
{
    Q_OBJECT

public:
    static constexpr const char *ConfigFile = "MAIL.CFG";

    /// Reads MAIL.CFG of `workFolder` (found whatever its case): "MAIL=OUTLOOK" ticks the
    /// route box, "ZOBRAZOVAT=OFF" sets nezobrazovat; anything else leaves both false.
    explicit FM_MAIL(const QString &workFolder, QWidget *parent = nullptr);

    QString addr_to;
    QString addr_cc;
    QString subject;
    QString text;
    QStringList att_files;
    int att_count = 0;
    QString zobr_files; // every attachment path followed by a carriage return
    bool outlook = false;
    bool nezobrazovat = false;

    /// Adds an attachment and lists it in the form.
    void att_add(const QString &file);
    /// Hands the message to the mail composer; on failure tells the user and returns false.
    bool send();
    /// Writes MAIL.CFG from the two check boxes (replacing it only once the new one is
    /// written) and tells the user whether that worked.
    bool saveSettings();

    /// The error dialog's report by mail: to `address`, subject "Ohlášení chyby v programu "
    /// with `programName`, body "Program: " with the name (or "???"), the version line and the
    /// dialog's `lines`, each line ended by CR LF; sent without showing the form.
    static bool sendErrorReport(const QString &workFolder,
                                const QString &address,
                                const std::optional<QString> &programName,
                                const QString &version,
                                const QStringList &lines);

private:
    void readConfig();
    QString configPath() const;

    QString m_workFolder;
    QPlainTextEdit *m_files = nullptr;
    QCheckBox *m_outlook = nullptr;
    QCheckBox *m_hide = nullptr;
};

} // namespace vx
