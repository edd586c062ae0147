// The option group: a set of option buttons of which one is chosen, numbered from 1.
#pragma once

#include <QGroupBox>

class QButtonGroup;

namespace vx {

class VxOptionGroup : public QGroupBox
{
    Q_OBJECT

public:
    /// Two options at first ("Option1", "Option2"), the first one chosen.
    explicit VxOptionGroup(const QString &name, QWidget *parent = nullptr);
    /// Replaces the options by one per caption (named Option1, Option2...), the first chosen.
    void setOptions(const QStringList &captions);
    int count() const;
    /// The chosen option, 1-based (0 when none is).
    int value() const;
    void setValue(int option);

signals:
    void valueChanged(int option);

private:
    QButtonGroup *m_group;
};

} // namespace vx
