// vx_cis: the code-list editor "Oprava číselníku" that a program sets up over a code list.
#pragma once

#include "vxcisform.h"

#include <functional>

namespace vx {

/// A host sets the source, `cform` when rows are edited through a form, the columns (the key
/// first, with a mask) and calls spusti(). Besides finding, adding and editing it deletes the
/// current row and prints the list through `ctisk`. A key column whose field name holds "EAN"
/// completes typed keys to EAN-13 first.
class vx_cis : public VxCisForm
{
    Q_OBJECT

public:
    explicit vx_cis(QWidget *parent = nullptr);

    /// "vymaž": asks, then deletes the current row.
    void zrusRow();
    /// "opis": runs `ctisk` with the list's table selected and the pointer on the current row,
    /// the window minimised meanwhile; the pointer comes back afterwards.
    void opisList();
    /// The print routine of the list, which the host gives.
    std::function<void()> ctisk;

protected:
    QString keyTyped(const QString &typed) override;
    void keyFound() override;
    void place(const QRect &screen) override;

private:
    QPushButton *zrus = nullptr;
    QPushButton *opis = nullptr;
};

} // namespace vx
