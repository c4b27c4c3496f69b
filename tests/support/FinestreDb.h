// A database fixture of the service tests made ready for the windows over it:
// scripted answers, the test connection as the program's, a home of its own (the
// "\Temp" and "\Stampe" folders), and the settings read back and written.
#pragma once
#include "common/modRavoClient.h"
#include "core/clsDB.h"
#include "core/clsRiferimentiStandard.h"
#include "runtime/VbRuntime.h"
#include "ui/ScriptedUserInterface.h"
#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace ravo::test {

template <class Base> class FinestreDb : public Base {
protected:
    ScriptedUserInterface ui;
    std::unique_ptr<QTemporaryDir> dir;
    QByteArray m_home;

    void SetUp() override {
        Base::SetUp();
        if (this->IsSkipped() || this->HasFatalFailure()) return;
        dir = std::make_unique<QTemporaryDir>();
        client::modRavoClient::objDB = std::make_shared<clsDB>();
        client::modRavoClient::objDB->cn = this->cn;
        client::modRavoClient::clientID = Variant(QStringLiteral("NODO1"));
        m_home = qgetenv("RAVO_HOME");
        qputenv("RAVO_HOME", dir->path().toUtf8());
    }
    void TearDown() override {
        qputenv("RAVO_HOME", m_home);
        client::modRavoClient::objDB.reset();
        client::modRavoClient::clientID = Variant();
        Base::TearDown();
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
        r.cn = this->cn;
        return vb::AsText(r.GetRiferimentoStandard(Variant(nome), Variant("<nessuno>")));
    }
    void Imposta(const QString& nome, const QString& valore) {
        clsRiferimentiStandard r;
        r.cn = this->cn;
        r.SetRiferimentoStandard(Variant(nome), Variant(valore));
    }
};

} // namespace ravo::test
