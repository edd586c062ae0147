// DokladImport: the exchange with an outside import program that delivers the lines of a new
// document: a request file in, an answer file out, the program run as a process of its own.
#pragma once

#include <platform/currency.h>

#include <QHash>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QProgressDialog;
class QWidget;

namespace platform {
class Record;
}

namespace documents {

/// One delivered line: the item, the quantity and, on a receipt, the unit price (0: the item's
/// last purchase price).
struct ImportLine
{
    qint64 idCenik = 0;
    platform::Currency mnozst;
    platform::Currency cena;
    friend bool operator==(const ImportLine &, const ImportLine &) = default;
};

/// What the program answered: the whole set of lines and the header fields it changed.
struct ImportAnswer
{
    std::vector<ImportLine> lines;
    QHash<QString, QString> header;
};

/// The import row of `NASTIMP` the form runs.
struct ImportRow
{
    qint64 id = 0;
    QString nazev;
    QString soubApp;
    QString nastaveni;
};

class DokladImport
{
public:
    /// The header fields written into the request; an answer may change those but `smer`,
    /// `datum`, `id_ask` and `id_askp`.
    static const QStringList &headerFields();

    /// The request (docs/IMPORT.md): first line "TAVRO-IMPORT 1", then "key=value" lines (text
    /// values escaped as ArrayMemo::escaped does, numbers with a decimal point): the
    /// header fields, import_id, import_nazev, import_nastaveni, data (the data folder), and one
    /// "line=id_cenik;mnozst;cena" per current line.
    static QByteArray request(const platform::Record &header,
                              const ImportRow &row,
                              const QString &dataFolder,
                              const std::vector<ImportLine> &lines);

    /// Reads an answer: first line "TAVRO-IMPORT-ODPOVED 1", then "line=..." lines (all the
    /// document's lines) and header lines; a kind must stay in the direction `smer`. nullopt,
    /// with the reason in `error`, for anything else.
    static std::optional<ImportAnswer>
    parseAnswer(const QByteArray &text, int smer, QString *error);

    enum class Outcome { Done, Cancelled, Failed };
    /// Runs `program` with the request and answer paths as its only arguments (no shell), and
    /// waits in a wait window whose button ends it. `shown` gets the window once it shows
    /// (tests press its button). Failed, with the reason in `error`, when it did not start or
    /// ended with another code than 0.
    static Outcome run(const QString &program,
                       const QString &requestFile,
                       const QString &answerFile,
                       QWidget *parent,
                       QString *error,
                       const std::function<void(QProgressDialog &)> &shown = {});
};

} // namespace documents
