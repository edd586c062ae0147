// ItemKey: the sort key of an item code.
#include "itemkey.h"

namespace model {

QString ItemKey::genKlic(const QString &code, int ckodTrid)
{
    const QString trimmed = code.trimmed();
    if (ckodTrid <= 1)
        return trimmed;
    const QString c = trimmed.left(8).leftJustified(8, u' ');
    qsizetype p = 0;
    while (p < 8 && c[p] >= u'0' && c[p] <= u'9')
        ++p;
    const QString number = p == 0 ? QStringLiteral("99999999") : c.left(p).rightJustified(8, u'0');
    return number + c.mid(p).leftJustified(8, u' ');
}

} // namespace model
