// The titled frame: a borderless container with a frame and its title, for grouping controls.
#pragma once

#include <QGroupBox>

namespace vx {

class VxShp : public QGroupBox
{
    Q_OBJECT

public:
    /// A framed group captioned `title`; the caption walker treats the title as a caption.
    explicit VxShp(const QString &name, const QString &title = {}, QWidget *parent = nullptr);
};

} // namespace vx
