// The stamp panel: who created and who last changed the record shown, and when.
#pragma once

#include <QWidget>

class QLineEdit;

namespace platform {
class DataSession;
}

namespace shell {

class Aktualizace : public QWidget
{
    Q_OBJECT

public:
    explicit Aktualizace(const QString &name = QStringLiteral("aktualizace"),
                         QWidget *parent = nullptr);

    /// The alias whose current record is shown; empty: the session's current alias.
    QString alias;

    /// Shows the stamps of the current record (the edit buffer while one is open). A user
    /// number 0 shows nothing, a known one its number and name, an unknown one the number and
    /// " ?????". A stamp field the table lacks leaves its box as it was.
    void nacti(platform::DataSession &session);

    QLineEdit *box(const QString &name) const;

private:
    QLineEdit *m_uzivzal;
    QLineEdit *m_datzal;
    QLineEdit *m_uzivakt;
    QLineEdit *m_datakt;
};

} // namespace shell
