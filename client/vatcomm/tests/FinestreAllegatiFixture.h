// The annual-lists company of the service tests opened by the windows: scripted
// answers, the test connection as the program's, a home of its own (the "\Temp"
// and "\Stampe" folders), the settings read back and the journal extracted.
#pragma once
#include "common/modRavoClient.h"
#include "core/clsDB.h"
#include "core/clsRiferimentiStandard.h"
#include "runtime/VbRuntime.h"
#include "server/telematics/tests/AllegatiCliForFixture.h"
#include "ui/ScriptedUserInterface.h"
#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

namespace ravo::test {

class FinestreAllegatiDb : public AllegatiCliForTest {
protected:
    ScriptedUserInterface ui;
    std::unique_ptr<QTemporaryDir> dir;
    QByteArray m_home;

    void SetUp() override {
        AllegatiCliForTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        dir = std::make_unique<QTemporaryDir>();
        client::modRavoClient::objDB = std::make_shared<clsDB>();
        client::modRavoClient::objDB->cn = cn;
        client::modRavoClient::clientID = Variant(QStringLiteral("NODO1"));
        client::modRavoClient::Decimali_importi = 2;
        m_home = qgetenv("RAVO_HOME");
        qputenv("RAVO_HOME", dir->path().toUtf8());
        // 2012: two customer invoices and a credit note, a supplier invoice on the
        // 40 % non-deductible code, a line on a code without list kind.
        Giornale({"C", "C00001", "10/03/2012", "10/03/2012", "1", "ZFT", "X22", 1000, 220}, 1);
        Giornale({"C", "C00002", "11/04/2012", "11/04/2012", "1", "ZFT", "XNI", 500, 0}, 2);
        Giornale({"C", "C00001", "12/05/2012", "12/05/2012", "1", "ZN1", "X22", 100, 22}, 3);
        Giornale({"F", "F00001", "13/06/2012", "13/06/2012", "2", "ZFT", "X40", 250, 100}, 4);
        Giornale({"F", "F00002", "14/07/2012", "14/07/2012", "2", "ZFT", "XNU", 80, 0}, 5);
    }
    void TearDown() override {
        qputenv("RAVO_HOME", m_home);
        client::modRavoClient::objDB.reset();
        client::modRavoClient::clientID = Variant();
        client::modRavoClient::Decimali_importi = 0;
        AllegatiCliForTest::TearDown();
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
    qint64 Conta(const QString& sql) { return cn->Scalar(sql).toLong(); }
    // The year's rows as "side|code|taxable|VAT|kind", in the registrations' order.
    QStringList Righe(int anno) {
        QStringList out;
        db::Recordset rs;
        rs.Open("SELECT [IndicatoreCliFor], [CodiceCliFor], [Imponibile], [Imposta], [Tipo allegato clifor] "
                "FROM [Allegati CliFor] WHERE [Anno] = ? ORDER BY [NumeroRegistrazione], [ID]",
                cn, db::LockType::ReadOnly, {Variant(anno)});
        for (; !rs.Eof(); rs.MoveNext()) {
            QStringList c;
            for (int i = 0; i < rs.FieldCount(); ++i) c << vb::AsText(rs.Fields(i).Value());
            out << c.join('|');
        }
        return out;
    }
    QString Ultimo() const { return ui.messages.empty() ? QString() : ui.messages.back().prompt; }
};

} // namespace ravo::test
