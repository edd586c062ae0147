/*
 * Makes a row of equally wide buttons from the list in letters() and reports each click through
 * stisk() with the caption as its text.
 */
#include "vxabcd.h"

#include <QHBoxLayout>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace vx {

QStringList VxAbcd::letters()
{
    // "CH" is one entry of two characters, so receivers must not expect a single one. It is the
    // ninth, which names its button "vx_aaa9".
    return {u"A"_s, u"B"_s, u"C"_s, u"D"_s, u"E"_s, u"F"_s, u"G"_s, u"H"_s, u"CH"_s,
            u"I"_s, u"J"_s, u"K"_s, u"L"_s, u"M"_s, u"N"_s, u"O"_s, u"P"_s, u"R"_s,
            u"S"_s, u"T"_s, u"U"_s, u"V"_s, u"W"_s, u"X"_s, u"Y"_s, u"Z"_s};
}

VxAbcd::VxAbcd(const QString &name, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(name);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    const QStringList all = letters();
    for (int i = 0; i < all.size(); ++i) {
        const QString letter = all.at(i);
        auto *button = new QPushButton(letter, this);
        button->setObjectName(u"vx_aaa%1"_s.arg(i + 1));
        // In a dialog, a push button would otherwise become the default one and answer Enter.
        button->setAutoDefault(false);
        button->setFixedWidth(fontMetrics().horizontalAdvance(u"CHM"_s));
        connect(button, &QPushButton::clicked, this, [this, letter] { emit stisk(letter); });
        layout->addWidget(button);
    }
}

} // namespace vx
