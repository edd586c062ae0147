// A data folder with documents over three periods (two of them closed), a main window with the
// manager and the registry where the document and report screens are registered.
//
// Warehouses 1 "Hlavní sklad" (HL) and 2 "Prodejna" (PRO); groups 1 "Materiál" (account
// 112100) and 2 "Zboží" (132100); items 1 "0001" Šroub and 2 "0002" Matice (group 1), 3 "0003"
// Hřebík and 4 "0009" Doprava, a non-stock item (group 2); cost centre 4 "Dílna" (DIL), job 7
// "Oprava" (Z7), partner 5 "Železářství Novák". The open period is 2010/12.
//   D1 05.10.2010 kind 1  wh 1 no. 1001 partner 5: item 1 10 for 25.00, item 2 20 for 10.00
//   D2 20.10.2010 kind 13 wh 1 no. 2001 centre 4 job 7: item 1 2 for 5.00, item 4 1 for 100.00
//   closing of October: opening of 2010/11 wh 1: item 1 8 / 20.00, item 2 20 / 10.00
//   D3 02.11.2010 kind 12 wh 1 -> 2 no. 2002: item 1 4 for 10.00; D4 its receipt, kind 2, no. 1002
//   D5 15.11.2010 kind 11 wh 2 no. 2003 partner 5: item 1 1 for 2.50
//   closing of November: opening of 2010/12: wh 1 item 1 4 / 10.00, item 2 20 / 10.00,
//                        wh 2 item 1 3 / 7.50
//   D6 03.12.2010 kind 3  wh 2 no. 1003: item 3 5 for 15.00
//   D7 10.12.2010 kind 13 wh 1 no. 2004 centre 4: item 2 5 for 2.50
//   present balances: wh 1 item 1 4 / 10.00, item 2 15 / 7.50; wh 2 item 1 3 / 7.50,
//                     item 3 5 / 15.00
#pragma once

#include "documents/support/stockfixture.h"

#include <reports/reportrequest.h>

#include <QStringList>

namespace reportstest {

class ReportFixture : public documentstest::StockFixture
{
protected:
    void SetUp() override;
    /// A document header; returns its id. Values in hundredths.
    qint64 addDoc(int druh,
                  qint64 idAsk,
                  qint64 cislo,
                  const QString &datum,
                  qint64 castka,
                  qint64 idAskp = 0);
    /// A line of whole quantity `mnozst` and value `castka` in hundredths.
    void addItemLine(qint64 idPohyb, qint64 idCenik, qint64 mnozst, qint64 castka);
    /// A balance row of STAV (period 0) or STAV_O, quantity whole, value in hundredths.
    void addStock(int obdobi, qint64 idAsk, qint64 idCenik, qint64 mnozst, qint64 castka);

    /// Builds `request` into RESULT of the admin session in sort `sort` and gives its rows as
    /// "field|field|..." (amounts with two places); a failed build fails the test.
    QStringList rows(const reports::ReportRequest &request, int sort = 1, bool descending = false);
    /// The rows of an open cursor in its order, formatted as rows() does.
    static QStringList cursorRows(platform::Cursor &cursor);
};

/// A request of `code` with the period range 2010/10 to 2010/12 in its boxes, off.
reports::ReportRequest request(const QString &code);

} // namespace reportstest
