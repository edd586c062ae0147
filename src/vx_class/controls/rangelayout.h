// The from-to boxes' common look: both boxes in a row with a dash between them.
#pragma once

class QWidget;

namespace vx {

/// Lays `from`, a "-" and `to` out in a row filling `pair`, with no margins.
void layOutRange(QWidget *pair, QWidget *from, QWidget *to);

} // namespace vx
