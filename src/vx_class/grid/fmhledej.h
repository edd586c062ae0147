// The search dialog "Hledání podle podmínky".
#pragma once

#include "search.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace vx {

class FmHledej : public QDialog
{
    Q_OBJECT

public:
    /// `picture` limits and shapes the box ("9" digit, "!" upper case, "X" any); with
    /// `singleSeek` only the button "hledej" is shown. `format` holds the box's format codes:
    /// "!" turns every typed letter to upper case (the box always selects its content when it
    /// is entered).
    FmHledej(const QString &caption,
             const QString &value,
             const QString &picture,
             bool singleSeek,
             QWidget *parent = nullptr,
             const QString &format = {});

    Search::Action action() const { return m_action; }
    QString value() const;
    QLineEdit *valueBox() const { return m_value; }

private:
    void choose(Search::Action action);

    QLineEdit *m_value;
    Search::Action m_action = Search::Action::Close;
};

} // namespace vx
