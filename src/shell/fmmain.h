// FMMAIN: the basic menu form between the login and the application, with the maintenance
// tasks that must run while no screen is open.
#pragma once

#include <model/importdos.h>

#include <QDialog>

#include <functional>
#include <optional>

class QPushButton;

namespace platform {
class DataSession;
}

namespace shell {

/// Works in the service object's default session (1). Only the start button lets the program
/// go on: it sets shellGlobals().dotaz1 to "A" and accepts; every other way out rejects.
class FMMAIN : public QDialog
{
    Q_OBJECT

public:
    explicit FMMAIN(QWidget *parent = nullptr);

    /// The open period read when the form started (0 when NAST did not open).
    int obdobi() const { return m_obdobi; }
    /// Enables the maintenance buttons by the logged user's rights.
    void nast_prava();
    QPushButton *button(const QString &name) const;

    /// The tasks of the buttons (public for the tests and the scenario runner).
    void spustit();
    void reindexace();
    void opravitStruktury();
    void uzivatele();
    void zaloha();
    void obnova();
    void uzaverka();
    void vratitUzaverku();
    /// The import from the old version (`imp_dos`).
    void impDos();
    /// An administrator sets the password of the import.
    void hesloDos();

    /// The dialogs of the import, replaceable so that tests and scenarios answer them: a masked
    /// text (nullopt when cancelled), a folder (empty when cancelled), a review window.
    using PasswordPrompt
        = std::function<std::optional<QString>(QWidget *, const QString &, const QString &)>;
    using FolderPrompt = std::function<QString(QWidget *, const QString &)>;
    using ReviewWindow
        = std::function<void(platform::DataSession &, const model::ImportDos::Review &, QWidget *)>;
    static PasswordPrompt passwordPrompt;
    static FolderPrompt folderPrompt;
    static ReviewWindow reviewWindow;

    /// Reindexes one table exclusively; on failure asks whether to go on (counting an error).
    bool reindex(const QString &table, const QString &label, int &chyby);

    /// While a task runs its own dialogs the form is out of sight; hiding it must not end
    /// its modal loop.
    void setVisible(bool visible) override;

private:
    class HiddenDuringTask;
    bool m_hiddenForTask = false;
    void start();
    platform::DataSession *session() const;
    void setClosingCaption();
    /// Reads the open period of NAST again after a task that may have moved it.
    void readPeriod();
    bool usersButtonAllowed();
    QPushButton *m_start = nullptr;
    QPushButton *m_reindex = nullptr;
    QPushButton *m_oprstru = nullptr;
    QPushButton *m_uzivatele = nullptr;
    QPushButton *m_zaloha = nullptr;
    QPushButton *m_obnova = nullptr;
    QPushButton *m_uzaverka = nullptr;
    QPushButton *m_vratit = nullptr;
    QPushButton *m_dos = nullptr;
    QPushButton *m_hesloDos = nullptr;
    int m_obdobi = 0;
};

} // namespace shell
