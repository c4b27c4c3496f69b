// What the journal-entry window's tests share: a company of either kind open in
// the program, the window shown and active with the scripted user interface,
// typing helpers and a causal written straight into the table.
#pragma once
#include "AzioniUtente.h"
#include "DbTest.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "controls/ActiveBar.h"
#include "controls/FlexGrid.h"
#include "controls/StatusBar.h"
#include "core/clsDB.h"
#include "core/modFWRavo.h"
#include "fields/FormEvents.h"
#include "fields/modFormattazioneCampi.h"
#include "fields/tests/RispostaLista.h"
#include "inputs/CambioBox.h"
#include "inputs/TextBoxDate.h"
#include "inputs/ValutaBox.h"
#include "client/journal/frmFuoriSequenza.h"
#include "client/journal/frmPrimaNota.h"
#include "runtime/VbRuntime.h"
#include "ui/ScriptedUserInterface.h"
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace ravo::test {

// Answers the next out-of-sequence dialog: records its proposal, types a number
// (unless null) and confirms, or cancels.
inline void rispondiFuoriSequenza(QString* proposta, const QString& digitato, bool conferma) {
    auto* timer = new QTimer;
    timer->setInterval(5);
    auto tentativi = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [=] {
        auto* d = qobject_cast<client::frmFuoriSequenza*>(QApplication::activeModalWidget());
        if (!d) {
            if (++*tentativi > 1000) {
                timer->stop();
                timer->deleteLater();
                ADD_FAILURE() << "no out-of-sequence dialog opened";
            }
            return;
        }
        timer->stop();
        timer->deleteLater();
        if (proposta) *proposta = d->txtNumeroDoc->text();
        if (!digitato.isNull()) d->txtNumeroDoc->setText(digitato);
        if (conferma) d->cmdOk_Click();
        else d->reject();
    });
    timer->start();
}

namespace mrc = ravo::client::modRavoClient;
namespace mfc = ravo::client::modFormattazioneCampi;
namespace mcr = ravo::client::modComuniRavo;

class PrimaNotaTest : public DbTest {
public:
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        mrc::objDB = std::make_shared<clsDB>();
        mrc::objDB->cn = cn;
        mrc::clientID = Variant(QStringLiteral("NODO1"));
        mrc::Decimali_importi = 2;
        modFWRavo::Decimali_importi = 2;
        mrc::Decimali_Cambi = 5;
        mrc::Decimali_prezzi_valuta_conto = 3;
    }
    void TearDown() override {
        w.reset();
        mrc::objDB.reset();
        mrc::clientID = Variant();
        mrc::Decimali_importi = 0;
        modFWRavo::Decimali_importi = 0;
        mrc::Decimali_Cambi = 0;
        mrc::Decimali_prezzi_valuta_conto = 0;
        DbTest::TearDown();
    }
    // A new window, shown: its load reads the company's parameters.
    void apri() {
        mostra();
        ASSERT_TRUE(Attivata(w.get()));
        QApplication::processEvents();
    }
    // Shown, its load run, without waiting for the activation (a refused load closes it).
    void mostra() {
        w = std::make_unique<client::frmPrimaNota>();
        w->resize(900, 700);
        w->show();
        QApplication::processEvents();
    }
    void attiva() { AttivaFinestra(w.get()); }
    void esegui(const QString& sql, const std::vector<Variant>& p = {}) { cn->Execute(sql, p); }
    void digita(QLineEdit* campo, const QString& testo) { DigitaTesto(campo, testo); }
    void digitaBox(client::CampoComposto* box, const QString& testo) {
        attiva();
        QLineEdit* e = box->lineEdit();
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Backspace);
        QTest::keyClicks(e, testo);
    }
    void tab(QWidget* campo) {
        QTest::keyClick(campo, Qt::Key_Tab);
        QApplication::processEvents();
    }
    QWidget* focus() const { return QApplication::focusWidget(); }
    bool abilitato(const QString& tool) { return w->Strumento(tool)->Enabled(); }
    // Data entry as a new registration reaches it.
    void modoDati() {
        mfc::ImpostaModoDati2(QStringLiteral("txtNumeroReg"), QStringLiteral("txtCodCausale"),
                              QStringLiteral("txtDataReg"), w.get());
        // "NUOVA REG." as the document date shows it: the proposals are a new entry's.
        w->lblNuovaReg->setVisible(true);
    }
    // A causal with the given columns (the others Null).
    void causale(const QString& codice, const std::map<QString, Variant>& colonne) {
        esegui(QStringLiteral("DELETE FROM [Causali Contabili] WHERE [CodiceCausale] = ?"), {Variant(codice)});
        QString nomi = QStringLiteral("[CodiceCausale], [DescrizioneCausale]");
        QString segni = QStringLiteral("?, ?");
        std::vector<Variant> valori{Variant(codice), Variant(QStringLiteral("Causale ") + codice)};
        for (const auto& [nome, valore] : colonne) {
            nomi += QStringLiteral(", [") + nome + QLatin1Char(']');
            segni += QStringLiteral(", ?");
            valori.push_back(valore);
        }
        esegui(QStringLiteral("INSERT INTO [Causali Contabili] (%1) VALUES (%2)").arg(nomi, segni), valori);
    }
    // An accounting row put straight into the grid (cells 0, 1, 3, 5, 6, 7).
    void riga(const QString& dare, const QString& avere, const QString& cliFor = {}, const QString& tipo = {},
              const QString& descrizione = {}) {
        QStringList celle(16);
        celle[0] = dare;
        celle[1] = avere;
        celle[3] = cliFor;
        celle[4] = QStringLiteral("01");
        celle[5] = QStringLiteral("100,00");
        celle[6] = descrizione;
        celle[7] = tipo;
        w->vsMovimenti->InsertRow(celle);
    }
    QStringList messaggi() const {
        QStringList m;
        for (const auto& x : ui.messages) m << x.prompt;
        return m;
    }

    ScriptedUserInterface ui;
    std::unique_ptr<client::frmPrimaNota> w;
};

} // namespace ravo::test
