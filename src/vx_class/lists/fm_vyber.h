// fm_vyber: the pick list "Výběr ze seznamu" that the service object's vyber opens.
#pragma once

#include "vxcisform.h"

namespace vx {

class VxProc;

/// The key and the first description of an open table; Enter, a double click in the grid or
/// "VYBER" choose the current row, "konec" and Esc leave without a choice. No close box.
class fm_vyber : public VxCisForm
{
    Q_OBJECT

public:
    explicit fm_vyber(QWidget *parent = nullptr);

    /// Set true when a row was chosen.
    bool chosen() const { return m_vyber; }
    /// Chooses the current row and ends the modal display.
    void vyber();

    /// Sets up the list over `cursor` as VxProc::vyber describes (the key column "Ozn." when
    /// the first field is text or N, then "Popis" for the first text field after it), shows
    /// it and says whether a row was chosen.
    static bool pick(VxProc &vx, platform::Cursor &cursor);
    /// Makes VxProc::vyber open this list.
    static void install();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void place(const QRect &screen) override;

private:
    QPushButton *cm_vyber = nullptr;
    bool m_vyber = false;
};

} // namespace vx
