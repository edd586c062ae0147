// FMMAIN: the basic menu form between the login and the application, with the maintenance
// tasks that must run while no screen is open.
#pragma once

#include <QDialog>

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

    /// Reindexes one table exclusively; on failure asks whether to go on (counting an error).
    bool reindex(const QString &table, const QString &label, int &chyby);

private:
    void start();
    platform::DataSession *session() const;
    void setClosingCaption();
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
    int m_obdobi = 0;
};

} // namespace shell
