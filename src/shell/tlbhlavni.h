// The main toolbar: the six most used screens, the list of open windows and the buttons that
// close, switch to and minimise them.
#pragma once

#include <QToolBar>

#include <functional>

class QComboBox;
class QToolButton;

namespace shell {

class FrmAdmin;

class Tlbhlavni : public QToolBar
{
    Q_OBJECT

public:
    /// Opens a screen through the registry: name, caption part, id, direction.
    using Opener = std::function<void(const QString &, const QString &, qint64, int)>;

    Tlbhlavni(FrmAdmin &manager, QWidget *parent = nullptr);

    /// The window buttons follow the number of registered windows.
    void refresh();
    /// How the application buttons open their screens (the registry, once it exists).
    void setOpener(Opener opener) { m_opener = std::move(opener); }

    QComboBox *combo1() const { return m_combo; }
    QToolButton *button(const QString &name) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QToolButton *addButton(const QString &name,
                           const QString &text,
                           const QString &toolTip,
                           const QString &iconName,
                           int fallback);
    bool refusesForModal() const;
    void pickWindow(int index);
    void closeActive();
    void previousForm();
    void minimiseAll();

    FrmAdmin &m_manager;
    QComboBox *m_combo;
    Opener m_opener;
};

} // namespace shell
