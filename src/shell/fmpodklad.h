// FMPODKLAD: the background of the main window: program, version, open period, user, date.
#pragma once

#include <QDate>
#include <QWidget>

class QLabel;

namespace shell {

/// The Czech name of the weekday of `date` ("pondělí" ... "neděle"), or its two-letter form
/// ("PO" ... "NE") when `shortForm`; "" for an invalid date.
QString vrat_den(const QDate &date, bool shortForm = false);

/// Stands behind every window of the MDI area, fills it and cannot be closed. Its texts are
/// filled once, when it is made, from NAST and UZIVATEL read in a data session of its own.
class FMPODKLAD : public QWidget
{
    Q_OBJECT

public:
    explicit FMPODKLAD(QWidget *parent = nullptr);

    QString verze() const;
    QString obdobi() const;
    QString uzivatel() const;
    QString dnes() const;

    /// The clock of "Dnes je:" (replaceable for tests).
    static QDate today();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fill();
    QLabel *m_verze = nullptr;
    QLabel *m_obdobi = nullptr;
    QLabel *m_uzivatel = nullptr;
    QLabel *m_dnes = nullptr;
};

} // namespace shell
