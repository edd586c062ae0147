// The caption walker: passes the captions of a form and everything in it through the
// translation hook.
#pragma once

#include <QString>

#include <functional>

class QObject;

namespace vx {

class Preklad
{
public:
    /// The translation hook; the default is the program's tx.
    using Hook = std::function<QString(const QString &)>;

    explicit Preklad(Hook hook = {});
    /// The service's preklad: walks `object` with the program's tx.
    static void preklad(QObject *object);

    /// Walks `object`: a control named "WHELP" (any case) is disabled and left alone; a
    /// caption is trimmed and, when longer than one character, passed through the hook (a
    /// trailing ":" and the blanks before it are kept out of the hook and put back); buttons,
    /// pages, grid column headers (not cells) and every container are walked the same way.
    void preloz(QObject *object) const;

    /// What the walker makes of one caption.
    QString caption(const QString &text) const;
    /// The translation hook itself, for a text that takes no caption rules.
    const Hook &hook() const { return m_tx; }

private:
    Hook m_tx;
};

} // namespace vx
