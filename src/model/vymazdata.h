// VymazData: empties the data tables, restarts their counters and writes the starting rows.
#pragma once

#include <platform/result.h>

#include <QString>
#include <QStringList>

namespace platform {
class DataSession;
}

namespace model {

class VymazData
{
public:
    /// The tables the reset empties, in the order it treats them. The users, the import
    /// programs and the jobs are not among them.
    static QStringList tables();

    /// The reset: refused (false, a message, nothing changed) while another workstation runs
    /// the program on the data folder. Then every table of the list is opened exclusively under
    /// its own name (a table open shared in this session is opened again). When any cannot be
    /// had, "Neotevřel soubor " + its name is shown for each such table, the tables opened here
    /// are closed again and nothing is changed: false. Otherwise, in one unit of work, every
    /// table is emptied, its id counter restarted at 1 and the starting rows written; true,
    /// with the tables left open exclusively for the caller. A failed write rolls everything
    /// back, with a message, and gives false. A caller that holds the folder itself (the
    /// import) keeps it held for the whole of its work; the reset joins that hold.
    static bool vymazData(platform::DataSession &session, const QString &msgcap);

    /// The starting rows of a fresh database: the settings row, the own company, the currencies
    /// CZK (1) and EUR (2), the cash-sale partner (1) and the number series PRI (1, from 1001)
    /// and VYD (2, from 2001), stamped by user 1 now. Written into empty tables, in one unit of
    /// work (joining an open one); what the first start on an empty data folder runs.
    static platform::Result<void> writeStartingRows(platform::DataSession &session);

    /// The first start on a data folder: creates the container when the folder has none
    /// (DTavro) and writes the starting rows when the settings table is empty. Safe to run at
    /// every start: a folder that has its settings row is left alone, and a start interrupted
    /// between the two steps is completed by the next one. Fails with the engine's error.
    static platform::Result<void> prepareFolder(const QString &dataFolder);
};

} // namespace model
