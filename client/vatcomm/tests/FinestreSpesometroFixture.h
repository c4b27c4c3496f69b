// The VAT-communication company of the service tests opened by the windows:
// scripted answers, the test connection as the program's, a home of its own
// (the "\Temp" and "\Stampe" folders), and the settings read back.
#pragma once
#include "common/modRavoClient.h"
#include "core/clsDB.h"
#include "core/clsRiferimentiStandard.h"
#include "runtime/VbRuntime.h"
#include "server/vatcomm/tests/SpesometroFixture.h"
#include "ui/ScriptedUserInterface.h"
#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

namespace ravo::test {

class FinestreSpesometroDb : public SpesometroDb {
protected:
    ScriptedUserInterface ui;
    std::unique_ptr<QTemporaryDir> dir;
    QByteArray m_home;

    void SetUp() override {
        SpesometroDb::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        dir = std::make_unique<QTemporaryDir>();
        client::modRavoClient::objDB = std::make_shared<clsDB>();
        client::modRavoClient::objDB->cn = cn;
        client::modRavoClient::clientID = Variant(QStringLiteral("NODO1"));
        m_home = qgetenv("RAVO_HOME");
        qputenv("RAVO_HOME", dir->path().toUtf8());
    }
    void TearDown() override {
        qputenv("RAVO_HOME", m_home);
        client::modRavoClient::objDB.reset();
        client::modRavoClient::clientID = Variant();
        SpesometroDb::TearDown();
    }
    template <class W> std::unique_ptr<W> Apri() {
        auto w = std::make_unique<W>();
        w->show();
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
        QApplication::processEvents();
        return w;
    }
    QString Riferimento(const QString& nome) {
        clsRiferimentiStandard r;
        r.cn = cn;
        return vb::AsText(r.GetRiferimentoStandard(Variant(nome), Variant("<nessuno>")));
    }
    void Imposta(const QString& nome, const QString& valore) {
        clsRiferimentiStandard r;
        r.cn = cn;
        r.SetRiferimentoStandard(Variant(nome), Variant(valore));
    }
};

} // namespace ravo::test
