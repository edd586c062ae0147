// The add/remove pair of a list: the placing form gives both buttons their actions.
#pragma once

#include <QWidget>

namespace vx {

class CmdButton;

class AddDele : public QWidget
{
    Q_OBJECT

public:
    explicit AddDele(const QString &name = QStringLiteral("add_dele"), QWidget *parent = nullptr);
    CmdButton *addButton() const { return m_add; }
    CmdButton *removeButton() const { return m_remove; }

private:
    CmdButton *m_add;
    CmdButton *m_remove;
};

} // namespace vx
