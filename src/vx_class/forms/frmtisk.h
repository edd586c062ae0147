// frmtisk: the base of a report's selection screen: the ranges of the selection and the print,
// export and close buttons, which call the hooks of the derived screen.
#pragma once

#include "frmparent.h"

#include <platform/date.h>

#include <QString>

class QPushButton;
class QWidget;

namespace vx {

class frmtisk : public FrmParent
{
    Q_OBJECT

public:
    explicit frmtisk(FormManager &manager, QWidget *parent = nullptr);

    // The selection, read and set by the derived screen's hooks.
    int qobd1 = 0;
    int qobd2 = 0;
    QString qzbo1;
    QString qzbo2;
    platform::Date qdat1 = platform::Date(QDate::currentDate());
    platform::Date qdat2 = platform::Date(QDate::currentDate());
    int qsku1 = 0;
    int qsku2 = 99;
    int qskl1 = 0;
    int qskl2 = 999;
    int qvolba1 = 1;
    int qvolba2 = 1;
    /// Whether the export and print buttons are enabled; taken each time the screen is shown
    /// and by refreshControls().
    bool enabled_export = true;
    bool enabled_tisk = true;

    /// The print button: qf_vyber(), and when it agrees qf_tisk() with the main toolbar out of
    /// use meanwhile (given back as it was); qf_close() in either case.
    void tisk();
    /// The export button: qf_vyber(), then qf_export() when it agrees; qf_close() in either case.
    void exportData();
    void refreshControls() override;

    /// The bar of the three buttons, for the derived screen's layout.
    QWidget *tlacitka() const { return m_bar; }

protected:
    virtual bool qf_vyber() { return true; }
    virtual void qf_tisk() {}
    virtual void qf_export() {}
    virtual void qf_close() {}
    void showEvent(QShowEvent *event) override;

private:
    QWidget *m_bar = nullptr;
    QPushButton *m_tisk = nullptr;
    QPushButton *m_export = nullptr;
};

} // namespace vx
