// UctoPostings: the accounting postings of the stock movements of a range of periods: one
// pair per document line (the item group's stock account against the kind's counter-account),
// totalled in one of five groupings, and the export table the accounting program reads.
#pragma once

#include <platform/currency.h>
#include <platform/date.h>
#include <platform/dbfwriter.h>
#include <platform/result.h>

#include <QString>

#include <vector>

namespace platform {
class DataSession;
}

namespace reports {

class UctoPostings
{
public:
    /// The five groupings of the screen's option group, numbered as there.
    enum Grouping {
        PoUctech = 1,          // "Celkem po účtech"
        UctyStrediska = 2,     // "Celkem účty / střediska"
        UctyStrediskaZak = 3,  // "Celkem účty / střediska / zakázky"
        PoDokladech = 4,       // "Po dokladech"
        SoucetProdejSpotr = 5, // "Součet - prodej, spotř., režie"
    };

    /// What is asked for: the periods (YYYYMM, any values), the warehouse and the accounting
    /// group (0: all) and the grouping.
    struct Selection
    {
        int obd1 = 0;
        int obd2 = 0;
        qint64 idAsk = 0;
        qint64 idSkup = 0;
        int grouping = SoucetProdejSpotr;
    };

    /// One row of the grouped result. `document` is false on the rows that total a kind
    /// (grouping 5) or the accounts (groupings 1 to 3), which carry no document fields.
    struct Row
    {
        int obdobi = 0;
        int tridit = 0; // 0 stock posting, 1 counter posting
        qint64 id = 0;
        platform::Date datum;
        QString prefix;
        qint64 cislo = 0;
        int smer = 0;
        int druh = 0;
        qint64 ucet = 0;
        int str = 0;
        QString zak;
        platform::Currency md;
        platform::Currency dal;
        bool document = false;
    };

    /// The grouped postings of `selection`, all read by one statement, so that a posting
    /// saved meanwhile by another workstation is either wholly in them or not at all.
    static platform::Result<std::vector<Row>> build(platform::DataSession &session,
                                                    const Selection &selection);

    /// The selection line of the printout: "Období: 2026/01 - 2026/03 & Sklad: … & Skupina: …".
    static QString podminka(platform::DataSession &session, const Selection &selection);
    /// The account mask: "9" repeated au_pocet of the settings + 3 times.
    static QString lcmask(platform::DataSession &session);
    /// The layout of a grouping: RUCT1 for 1 to 3, RUCT2 for 4 and 5.
    static QString layout(int grouping);

    /// The export table's fields, in the order the accounting program reads them.
    static std::vector<platform::DbfField> exportFields();
    /// The export table of `rows` built under `selection`, one record per row.
    static platform::Result<platform::DbfWriter> exportTable(const std::vector<Row> &rows,
                                                             const Selection &selection);
    /// The default export file when the settings name none.
    static QString defaultExportFile() { return QStringLiteral("UCT_SKL.DBF"); }
};

} // namespace reports
