// vx_status: a status panel of one to three read-only text sections with a picture.
#pragma once

#include <QString>
#include <QWidget>

#include <vector>

class QLabel;

namespace vx {

class TBox;

/// Sections are read-only text boxes named "oddil1".."oddil3", the first the widest; the
/// picture (a name, shown as the matching theme icon) stands at the left of section 1 and a
/// size grip at the right edge.
class vx_status : public QWidget
{
    Q_OBJECT

public:
    /// `xx_pocet_oddilu` is kept within 1..3.
    explicit vx_status(int xx_pocet_oddilu = 3, QWidget *parent = nullptr);

    int xx_pocet_oddilu() const { return int(m_sections.size()); }
    const QString &xx_obrazek() const { return m_picture; }
    /// Shows the picture at once; an empty name removes it.
    void setXx_obrazek(const QString &picture);

    /// Writes the trimmed `xx_TEXT` into section `xx_ODDIL` (1-based; others are ignored);
    /// section 1 starts with seven blanks while a picture is set, to clear it.
    void zapis(int xx_ODDIL, const QString &xx_TEXT);
    /// The text of section `section` as shown ("" for a section it does not have).
    QString text(int section) const;

    /// The theme icon for one of the framework's picture names ("ano.bmp", "ne.gif",
    /// "stahovani.gif", "webservice.gif"); Qt's standard icon where the theme has none.
    static QIcon picture(const QString &name);

private:
    std::vector<TBox *> m_sections;
    QLabel *m_image = nullptr;
    QString m_picture;
};

} // namespace vx
