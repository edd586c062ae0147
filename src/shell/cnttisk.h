// The print button bar of a screen: print, export, back to the main menu.
#pragma once

#include <QWidget>

#include <functional>

class QPushButton;

namespace shell {

class CntTisk : public QWidget
{
    Q_OBJECT

public:
    explicit CntTisk(const QString &name = QStringLiteral("cnt_tisk"), QWidget *parent = nullptr);

    /// The screen's print routine: without a file it prints; with a file name it writes the
    /// export into it and returns true when it was written.
    std::function<bool(const QString &file)> tiskni;
    /// The file of the last export, set and used by the screen's export action.
    QString soubor = QStringLiteral("EXPORT");

    QPushButton *tisk() const { return m_tisk; }
    QPushButton *exportButton() const { return m_export; }
    QPushButton *konec() const { return m_konec; }

private:
    QPushButton *m_tisk;
    QPushButton *m_export;
    QPushButton *m_konec;
};

} // namespace shell
