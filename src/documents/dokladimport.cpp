// DokladImport: the exchange with an outside import program that delivers the lines of a new
// document: a request file in, an answer file out, the program run as a process of its own.
#include "dokladimport.h"

#include <platform/date.h>
#include <platform/record.h>
#include <vx_class/core/arraymemo.h>

#include <QEventLoop>
#include <QProcess>
#include <QProgressDialog>
#include <QStringList>
#include <QTimer>

using namespace Qt::StringLiterals;
using platform::Currency;

namespace documents {

namespace {

// The two first lines differ, so a request file handed back unchanged is refused by parseAnswer.
const QByteArray RequestMagic = "TAVRO-IMPORT 1";
const QByteArray AnswerMagic = "TAVRO-IMPORT-ODPOVED 1";

QString number(Currency value)
{
    // The machine form: a decimal point, no thousands, four places at most.
    return value.toText(4, false).replace(u',', u'.');
}

// The reverse of number(): "1.5" becomes "1,5" for Currency::parse. A comma in the input is
// refused, as is a second point or an empty text.
std::optional<Currency> readNumber(const QString &text)
{
    if (text.isEmpty() || text.contains(u',') || text.count(u'.') > 1)
        return std::nullopt;
    return Currency::parse(QString(text).replace(u'.', u','));
}

// Accepts whole numbers from 0 up; an empty text, "12a" or "-1" gives nullopt.
std::optional<qint64> readId(const QString &text)
{
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    if (!ok || value < 0)
        return std::nullopt;
    return value;
}

} // namespace

// The order here is the order in the request. parseAnswer derives its list of changeable fields
// from this one, so a field added here can also be changed by an answer unless it joins the fixed
// ones there.
const QStringList &DokladImport::headerFields()
{
    static const QStringList fields{u"smer"_s,
                                    u"druh"_s,
                                    u"datum"_s,
                                    u"id_ask"_s,
                                    u"id_askp"_s,
                                    u"id_afm"_s,
                                    u"id_str"_s,
                                    u"id_zakaz"_s,
                                    u"poznamka"_s,
                                    u"dod_dl"_s,
                                    u"dod_fa"_s};
    return fields;
}

QByteArray DokladImport::request(const platform::Record &header,
                                 const ImportRow &row,
                                 const QString &dataFolder,
                                 const std::vector<ImportLine> &lines)
{
    QStringList out{QString::fromLatin1(RequestMagic)};
    for (const QString &field : headerFields()) {
        // The column type chooses the form of the value: text is escaped, a date is written as
        // ISO, and any other type is read as a whole number.
        const platform::FieldDef &def = header.field(header.indexOf(field));
        const QString value = def.type == 'C'   ? vx::ArrayMemo::escaped(header.text(field))
                              : def.type == 'D' ? header.date(field).toIso()
                                                : QString::number(header.integer(field));
        out << field + u'=' + value;
    }
    out << u"import_id="_s + QString::number(row.id)
        << u"import_nazev="_s + vx::ArrayMemo::escaped(row.nazev)
        << u"import_nastaveni="_s + vx::ArrayMemo::escaped(row.nastaveni)
        << u"data="_s + vx::ArrayMemo::escaped(dataFolder);
    for (const ImportLine &line : lines)
        out << u"line=%1;%2;%3"_s.arg(line.idCenik).arg(number(line.mnozst), number(line.cena));
    return (out.join(u'\n') + u'\n').toUtf8();
}

// All or nothing: the first bad row returns nullopt, so the caller never receives half an answer.
std::optional<ImportAnswer>
DokladImport::parseAnswer(const QByteArray &text, int smer, QString *error)
{
    auto refuse = [error](const QString &why) -> std::optional<ImportAnswer> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    const QStringList rows = QString::fromUtf8(text).split(u'\n');
    if (rows.isEmpty() || rows.first().trimmed().toUtf8() != AnswerMagic)
        return refuse(u"chybí první řádek "_s + QString::fromLatin1(AnswerMagic) + u"."_s);
    // The direction, the date and the warehouses stay as the window set them.
    static const QStringList changeable = [] {
        // Of the eleven header fields seven remain: the kind, three ids and the three texts.
        QStringList fields = headerFields();
        for (const QString &fixed : {u"smer"_s, u"datum"_s, u"id_ask"_s, u"id_askp"_s})
            fields.removeAll(fixed);
        return fields;
    }();
    static const QStringList texts{u"poznamka"_s, u"dod_dl"_s, u"dod_fa"_s};
    ImportAnswer answer;
    // Starts behind the first line. Empty rows are skipped, which also covers the one after a
    // closing line break; messages count rows from 1.
    for (qsizetype i = 1; i < rows.size(); ++i) {
        const QString row = QString(rows[i]).remove(u'\r');
        if (row.isEmpty())
            continue;
        const QString where = u"řádek "_s + QString::number(i + 1) + u": "_s;
        const qsizetype equals = row.indexOf(u'=');
        // An index of 0 would mean an empty key. Only the first equals sign splits the row, so a
        // value may contain more of them.
        if (equals <= 0)
            return refuse(where + u"chybí znak =."_s);
        const QString key = row.left(equals);
        const QString value = row.mid(equals + 1);
        if (key == u"line"_s) {
            const QStringList parts = value.split(u';');
            // The count is tested before a part is touched: "5;2" has two parts, so all three
            // values stay empty and the row is refused.
            const auto id = parts.size() == 3 ? readId(parts[0]) : std::nullopt;
            const auto mnozst = parts.size() == 3 ? readNumber(parts[1]) : std::nullopt;
            const auto cena = parts.size() == 3 ? readNumber(parts[2]) : std::nullopt;
            if (!id || !mnozst || !cena || *mnozst < Currency() || *cena < Currency())
                return refuse(where
                              + u"řádek dokladu má tvar id_cenik;mnozst;cena s čísly "
                                u"od nuly výše."_s);
            answer.lines.push_back({*id, *mnozst, *cena});
        } else if (changeable.contains(key)) {
            if (texts.contains(key)) {
                const auto plain = vx::ArrayMemo::unescaped(value);
                if (!plain)
                    return refuse(where + u"neplatná sekvence se zpětným lomítkem."_s);
                answer.header.insert(key, *plain);
            } else {
                const auto id = readId(value);
                if (!id)
                    return refuse(where + key + u" musí být celé číslo."_s);
                // Computed for each numeric field but applied to the kind alone: for a receipt
                // druh=12 is refused, while id_str=12 passes.
                const bool kindOfDirection
                    = smer == 1 ? *id >= 1 && *id <= 6 : *id >= 11 && *id <= 19;
                if (key == u"druh"_s && !kindOfDirection)
                    return refuse(where + u"druh dokladu neodpovídá jeho směru."_s);
                // Inserting replaces an earlier value, so the last of repeated header rows counts,
                // whereas repeated line rows add up.
                answer.header.insert(key, QString::number(*id));
            }
        } else {
            return refuse(where + u"neznámá položka "_s + key + u"."_s);
        }
    }
    return answer;
}

// Blocks the caller in a local event loop while the window stays responsive. The loop ends when
// the process finishes or fails to start; cancelling kills the process, which brings the finish
// about.
DokladImport::Outcome DokladImport::run(const QString &program,
                                        const QString &requestFile,
                                        const QString &answerFile,
                                        QWidget *parent,
                                        QString *error,
                                        const std::function<void(QProgressDialog &)> &shown)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments({requestFile, answerFile});
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardInputFile(QProcess::nullDevice());

    QProgressDialog wait(u"Probíhá import pohybu..."_s, u"Přerušit"_s, 0, 0, parent);
    wait.setWindowTitle(u"Import"_s);
    wait.setWindowModality(Qt::WindowModal);
    wait.setMinimumDuration(0);
    bool cancelled = false;
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    // A process that did not start sends no finished signal, so this error has to end the loop
    // itself. Other errors are left to the checks after the loop.
    QObject::connect(&process, &QProcess::errorOccurred, &loop, [&](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart)
            loop.quit();
    });
    QObject::connect(&wait, &QProgressDialog::canceled, &loop, [&] {
        cancelled = true;
        process.kill();
    });
    process.start();
    if (process.state() == QProcess::NotRunning && process.error() == QProcess::FailedToStart) {
        if (error)
            *error = u"Program importu nelze spustit: "_s + process.errorString();
        return Outcome::Failed;
    }
    wait.show();
    // The zero timer fires once events are processed, so the callback meets a window that is
    // already shown and a running loop.
    if (shown)
        QTimer::singleShot(0, &wait, [&] { shown(wait); });
    // If the process has already ended, its quit came before the loop began, and exec would wait
    // without end.
    if (process.state() != QProcess::NotRunning)
        loop.exec();
    wait.hide();
    // Tested before the exit status, because a killed process would otherwise be reported as
    // Failed. The wait of up to five seconds lets the process go before the caller removes the
    // exchange folder.
    if (cancelled) {
        process.waitForFinished(5000);
        return Outcome::Cancelled;
    }
    if (process.error() == QProcess::FailedToStart) {
        if (error)
            *error = u"Program importu nelze spustit: "_s + process.errorString();
        return Outcome::Failed;
    }
    // A crash and a non-zero code both count as failure; the answer file is then not read.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        if (error)
            *error = u"Program importu skončil s chybou (kód "_s
                     + QString::number(process.exitCode()) + u")."_s;
        return Outcome::Failed;
    }
    return Outcome::Done;
}

} // namespace documents
