// The plain procedures.
#include "procedures.h"

#include "globals.h"
#include "valuekinds.h"
#include "vxproc.h"

#include <platform/datasession.h>
#include <platform/messages.h>
#include <platform/savefile.h>

#include <QDir>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace vx {

void oznam(const QVariant &text, const QVariant &help)
{
    Q_UNUSED(help);
    platform::messages().box(text.toString(), 64, globals().msgcap);
}

bool jistota(const QVariant &text, const QVariant &defaultYes, const QVariant &help)
{
    Q_UNUSED(help);
    // No is the preselected answer when the argument is missing or a logical false, which makes
    // the flags 36 + 256 = 292. A value of another type, even the number 0, leaves Yes first.
    const bool noFirst = !defaultYes.isValid() || (isLogical(defaultYes) && !defaultYes.toBool());
    return platform::messages().box(text.toString(), 36 + (noFirst ? 256 : 0), globals().msgcap)
           == platform::Answer::Yes;
}

void vxwait(const QVariant &czech, const QVariant &german, const QVariant &english)
{
    // An unset language counts as 0, and any value but 1 and 2 gives Czech. In each language an
    // argument that is not text is replaced by the standard phrase.
    const int language = globals().txjazyk.value_or(0);
    QString text;
    if (language == 1)
        text = isText(german) ? german.toString() : u"Warten Sie, bitte"_s;
    else if (language == 2)
        text = isText(english) ? english.toString() : u"Wait please"_s;
    else
        text = isText(czech) ? czech.toString() : u"Moment, prosím..."_s;
    platform::messages().wait(text);
}

bool vxuse(const QVariant &alias,
           const QVariant &file,
           const QVariant &index,
           bool exclusive,
           bool noupdate,
           bool again)
{
    return vx().use(alias, file, index, exclusive, noupdate, again);
}

bool vxzap(const QVariant &alias)
{
    return vx().zap(alias);
}

bool vxflock(const QVariant &alias)
{
    return vx().flock(alias);
}

bool vxrlock(const QVariant &alias)
{
    return vx().rlock(alias);
}

bool vxrlock0(const QVariant &alias)
{
    return vx().rlock0(alias);
}

bool vxused(const QVariant &alias)
{
    Q_UNUSED(alias);
    const platform::DataSession *session = vx().sessions().current();
    return session && session->current() != nullptr;
}

void VXQPCK(const QVariant &outFile,
            const QVariant &inFile,
            const QVariant &bytesTotal,
            const QVariant &bytesPacked,
            const QVariant &percent)
{
    vx().zzqpck(outFile, inFile, bytesTotal, bytesPacked, percent);
}

void save_error(const QVariantList &items, bool &llchyba)
{
    QString text = u"The error provided the following information\r"_s;
    // At most the first seven items are written. Each line starts with the item's position from 1,
    // not with a running count, so when the second item is neither number nor text the numbers go
    // 1, 3. Positions and numbers are right-aligned to ten characters, and a lone carriage return
    // ends each line.
    for (int i = 0; i < items.size() && i < 7; ++i) {
        const QVariant &item = items[i];
        QString shown;
        if (isNumber(item))
            shown = QString::number(wholeNumber(item)).rightJustified(10, u' ');
        else if (isText(item))
            shown = item.toString();
        else
            continue;
        text += QString::number(i + 1).rightJustified(10, u' ') + u' ' + shown + u'\r';
    }
    // The report replaces the previous one as a whole; QSaveFile keeps the old file until the
    // commit.
    QSaveFile file(QDir(globals().workFolder).filePath(u"ErrorArray.txt"_s));
    if (file.open(QIODevice::WriteOnly)) {
        file.write(text.toUtf8());
        (void)platform::commitSaveFile(file);
    }
    // Set even when the file could not be written, because the flag reports the error described by
    // the items and not the outcome of saving them.
    llchyba = true;
}

void pravauz() {}

} // namespace vx
