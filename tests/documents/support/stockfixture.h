// A main window with the manager and the registry over a fresh data folder with the starting
// rows, where the stock screens are registered; rows are put in by SQL.
#pragma once

#include <platform/datasession.h>
#include <platform/scriptedmessages.h>
#include <shell/frmadmin.h>
#include <shell/frmreg.h>
#include <shell/mainwindow.h>

#include <QMap>
#include <QTemporaryDir>
#include <QVariantList>

#include <gtest/gtest.h>

#include <memory>

namespace documentstest {

/// What a screen registered under a name of the test received from the registry.
struct Opened
{
    QString name;
    QString caption;
    qint64 id = 0;
    int par1 = 0;
};

class StockFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    void exec(const QString &sql, const QVariantList &values = {});
    void addWarehouse(qint64 id, const QString &zkratka, const QString &nazev);
    void addItem(qint64 id, const QString &kod, const QString &nazev, const QString &klic = {});
    /// A balance in units of 10^-4.
    void addBalance(qint64 idAsk, qint64 idCenik, qint64 mnozst, qint64 castka);
    /// A document header; returns its id.
    qint64 addDocument(
        int druh, qint64 idAsk, qint64 cislo, const QString &datum, int obdobi, qint64 idAskp = 0);
    /// A line of item `idCenik` (values in units of 10^-4); returns its id.
    qint64 addLine(qint64 idPohyb,
                   qint64 idCenik,
                   qint64 pmnozst,
                   qint64 pcastka,
                   qint64 mnozst,
                   qint64 castka);

    qint64 lastId(const QString &table);
    /// Opens a screen through the registry; nullptr when it refused.
    vx::FrmParent *
    open(const QString &name, const QVariant &caption = {}, qint64 id = 0, int par1 = 0);

    QTemporaryDir m_dir;
    QString m_folder;
    std::unique_ptr<platform::DataSession> m_admin;
    platform::ScriptedMessages m_messages;
    std::unique_ptr<platform::MessagesScope> m_scope;
    std::unique_ptr<shell::MainWindow> m_main;
    shell::FrmAdmin *m_manager = nullptr;
    std::unique_ptr<shell::FrmReg> m_registry;
    QMap<int, int> m_rights; // levels other than allowed
    QList<Opened> m_opened;  // FMDOKLAD requests
};

} // namespace documentstest
