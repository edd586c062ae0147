// CharPrinter: text for a character printer: lines cleaned for the printer, the printer's code
// page (or Czech letters without diacritics) and the control codes sent around the text.
#pragma once

#include <platform/result.h>

#include <QByteArray>
#include <QString>

#include <functional>

namespace vx {

/// The text-mode settings a host program may keep; this program keeps none, so the defaults
/// hold: code page 852, diacritics kept, page breaks dropped.
struct CharPrinterSettings
{
    bool ctfCESKY = false; // true: Czech letters without diacritics (the rest as code page 1250)
    int ctfcp = 852;       // the printer's code page
    bool ctfSTR = false;   // true: page breaks (form feeds) are kept
    bool ctf98 = false;    // the old copy to the printer port; the job is raw either way
    bool ctfdl = false;    // one more form feed after the layouts DL2 and DD2
    QString ctfdp;         // control-code setting sent before the text
    QString ctfds;         // control-code setting sent after the text
    /// The printer control codes of a setting (empty when the host gives none).
    std::function<QByteArray(const QString &setting)> ridici_kody;
};

class CharPrinter
{
public:
    /// How the text of a job ends.
    enum class End { FormFeed, LineBreak };

    /// Each line without its trailing blanks and, unless `keepBreaks`, without form feeds and
    /// carriage returns; no line is dropped; lines joined by CR LF, the last one ended by
    /// `end`. A final empty line of `text` (after its last "\n") is not a line, and a form feed
    /// that ends `text` is the one that `End::FormFeed` puts there.
    static QString lines(const QString &text, bool keepBreaks, End end);

    /// `text` in the printer's code page: with ctfCESKY the 25 Czech letters
    /// "ÁČÉĚŇŘŠŤÚŮŽÍÝáčéěňřšúůžíý" lose their marks and the text goes out in code page 1250;
    /// otherwise in code page ctfcp. A character the code page lacks becomes "?". Invalid for
    /// a code page the system cannot convert to.
    static platform::Result<QByteArray> encode(const QString &text,
                                               const CharPrinterSettings &settings);

    /// The bytes of a job: the codes of ctfdp (with `codes`), the text cleaned by lines() and
    /// encoded, the codes of ctfds (with `codes`).
    static platform::Result<QByteArray>
    job(const QString &text, const CharPrinterSettings &settings, End end, bool codes);

    /// A prepared text file's bytes as text: UTF-8 when they are valid UTF-8 (a leading
    /// byte-order mark dropped), else code page 1250.
    static QString decode(const QByteArray &bytes);

    /// Writes `bytes` to `path` through a temporary file; Storage when it cannot.
    static platform::Result<void> write(const QString &path, const QByteArray &bytes);
};

} // namespace vx
