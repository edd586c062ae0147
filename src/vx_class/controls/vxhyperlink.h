// The link label: a click writes a mail to an address caption or opens a web address.
#pragma once

#include <QLabel>
#include <QUrl>

namespace vx {

class VxHyperlink : public QLabel
{
    Q_OBJECT

public:
    /// The supplier's web address, the default caption, and its mail address.
    static QString supplierWeb();
    static QString supplierMail();

    explicit VxHyperlink(const QString &name,
                         const QString &caption = supplierWeb(),
                         QWidget *parent = nullptr);
    /// The address a click opens: "mailto:" for an e-mail address, the caption as a web
    /// address otherwise ("http://" added when it has no scheme); empty when neither.
    QUrl target() const;

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
};

} // namespace vx
