// The customer and supplier accounting listing and the chart-of-accounts print:
// the options as the services receive them, real runs of both paths through the
// dialogs to the preview (the balance selection, the name range, the headings that
// claim no selection they did not apply), the registry statement of the chart on
// a small chart, its group ranges, and the kind switch of the chart dialog.
#include "ListingTest.h"
#include "common/modComuniRavo.h"
#include "controls/FormRegistry.h"
#include "customers/frmClientiFornitori.h"
#include "inputs/GroupBox.h"
#include "inputs/TextBoxDate.h"
#include "listings/frmStampaClientiFornitori.h"
#include "listings/frmStampaPianoConti.h"
#include "maintenance/clsStampaClientiForn.h"
#include "runtime/VbRuntime.h"
#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>

using namespace ravo;
using namespace ravo::client;
using namespace ravo::test;

namespace {

const QString kVuota = QStringLiteral("__/__/____");

class StampeContabili : public ListingTest {
public:
    void SetUp() override {
        ListingTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        for (const char* t : {"Prima Nota", "Saldi Piano Dei Conti", "Progressivi Azienda Ravo", "Anagrafica Clienti",
                              "Anagrafica Fornitori", "Pagamenti"})
            esegui(QStringLiteral("DELETE FROM [%1]").arg(QString::fromLatin1(t)));
        esegui(QStringLiteral("DELETE FROM [Riferimenti Standard] WHERE [Nome riferimento] = "
                              "'Stampa contabile clifor - Formato report'"));
        PianoConti();
        esegui(QStringLiteral("INSERT INTO [Anagrafica Clienti] ([Codice Cliente], [Ragione Sociale], [SottocontoApparten]) "
                              "VALUES ('000001', 'Alfa', '0105003'), ('000002', 'Beta', '0105003'), "
                              "('000003', 'Gamma', '0105003')"));
        esegui(QStringLiteral("INSERT INTO [Anagrafica Fornitori] ([Codice Cliente], [Ragione Sociale], [SottocontoApparten]) "
                              "VALUES ('000001', 'Fornitore Uno', '0201001')"));
        // A debit balance, a credit balance and a zero one.
        movimento("0105003", "D", "100", "C", "000001");
        movimento("0105003", "A", "50", "C", "000002");
        movimento("0105003", "D", "20", "C", "000003");
        movimento("0105003", "A", "20", "C", "000003");
        movimento("0201001", "A", "70", "F", "000001");
    }
    void TearDown() override {
        cf.reset();
        pc.reset();
        ListingTest::TearDown();
    }
    // A journal line dated today.
    void movimento(const char* conto, const char* dareAvere, const char* importo, const char* ind, const char* cod) {
        const Variant oggi(vb::Date());
        esegui(QStringLiteral("INSERT INTO [Prima Nota] ([NumeroRegistrazione], [TipoRigaIvaNormale], [NumRigaAVideo], "
                              "[DareAvere], [ContoPrimaNota], [IndClienteFornitore], [CodClienteFornitore], "
                              "[DataRegistrazione], [DataCompetenza], [ImportoMovimento], [Stringa10indicatori]) "
                              "VALUES (?, '', '001', ?, ?, ?, ?, ?, ?, ?, '  0       ')"),
               {Variant(QStringLiteral("%1").arg(++m_riga, 5, 10, QLatin1Char('0'))), Variant(dareAvere), Variant(conto),
                Variant(ind), Variant(cod), oggi, oggi, Variant(Currency::fromDecimalText(QString::fromLatin1(importo)))});
    }
    template <class F>
    void apri(std::unique_ptr<F>& w) {
        w = std::make_unique<F>();
        w->show();
        w->activateWindow();   // no window manager on a bare X server does it
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    }
    void stampa(FinestraStampa* w, ActiveBar* barra, int destinazione) { mostrati = stampaCon(w, barra, destinazione); }
    // The codes the customer work table holds for this workstation, in print order.
    QStringList codiciCliFor() {
        QStringList r;
        for (const Riga& x :
             righe(frmStampaClientiFornitori::QueryStampaContabileCliFor(client::modComuniRavo::GetNomeComputer())))
            r << vb::AsText(x.at(QStringLiteral("codice")));
        return r;
    }
    std::unique_ptr<frmStampaClientiFornitori> cf;
    std::unique_ptr<frmStampaPianoConti> pc;
    size_t mostrati = 0;

private:
    int m_riga = 0;
};

// Opening: customers, every balance, by code; no stored format ticks the report box;
// the print date is today's and the period starts at the default start.
TEST_P(StampeContabili, ClientiApertura) {
    apri(cf);
    EXPECT_TRUE(cf->optControparte[0]->isChecked());
    EXPECT_TRUE(cf->optSaldi[0]->isChecked());
    EXPECT_TRUE(cf->optTipoOrdinamento[0]->isChecked());
    EXPECT_TRUE(cf->chkStampaFormatoReport->isChecked());
    EXPECT_EQ(cf->txtDataStampa->Text(), vb::Date().date().toString(QStringLiteral("dd/MM/yyyy")));
    EXPECT_NE(cf->txtDaData->Text(), kVuota);
    EXPECT_EQ(cf->txtAData->Text(), kVuota);
    EXPECT_EQ(cf->IndCliFor(), QStringLiteral("C"));
    cf->optControparte[1]->setChecked(true);
    EXPECT_EQ(cf->IndCliFor(), QStringLiteral("F"));
}

// The balance selection through the dialog's report path: each option's code and
// the customers the real listing keeps (debit 000001, credit 000002, zero 000003).
TEST_P(StampeContabili, ClientiSelezioneSaldi) {
    apri(cf);
    clsKelmo_RegistraAnteprima(true);
    const struct {
        int opzione;
        const char* codice;
        QStringList attesi;
    } casi[] = {{0, "T", {"000001", "000002", "000003"}},
                {1, "D", {"000001", "000002"}},
                {2, ">", {"000001"}},
                {3, "<", {"000002"}}};
    for (const auto& c : casi) {
        cf->optSaldi[c.opzione]->setChecked(true);
        EXPECT_EQ(cf->SelezioneSaldi(), QString::fromLatin1(c.codice));
        pagine.clear();
        stampa(cf.get(), cf->acbControlli, 1);
        EXPECT_EQ(mostrati, 1u) << c.codice;
        EXPECT_EQ(codiciCliFor(), c.attesi) << c.codice;
        EXPECT_TRUE(ha(QStringLiteral("STAMPA CONTABILE CLIENTI"))) << c.codice;
    }
    EXPECT_TRUE(ui.messages.empty());
}

// Sorting by name sends the name fields as the range (the code fields ignored);
// payment terms and group restrict nothing and so are not printed as a selection;
// suppliers have their own title; the text path prints and leaves no file.
TEST_P(StampeContabili, ClientiRagioneSocialeEPercorsi) {
    esegui(QStringLiteral("INSERT INTO [Pagamenti] ([Codice Pagamento], [Descrizione Pagamento]) VALUES ('001', 'RIMESSA XYZ')"));
    apri(cf);
    clsKelmo_RegistraAnteprima(true);
    cf->txtDaCodice->setText(QStringLiteral("000003"));
    cf->txtACodice->setText(QStringLiteral("000003"));
    cf->txtDaRagSoc->setText(QStringLiteral("B"));
    cf->txtARagSoc->setText(QStringLiteral("H"));
    cf->txtCodicePagamento->setText(QStringLiteral("001"));
    cf->optTipoOrdinamento[1]->setChecked(true);
    EXPECT_TRUE(cf->SortRagioneSociale());
    EXPECT_EQ(cf->DaIntervallo(), QStringLiteral("B"));
    EXPECT_EQ(cf->AIntervallo(), QStringLiteral("H"));
    stampa(cf.get(), cf->acbControlli, 1);
    EXPECT_EQ(codiciCliFor(), (QStringList{QStringLiteral("000002"), QStringLiteral("000003")}));
    EXPECT_FALSE(ha(QStringLiteral("RIMESSA XYZ")));
    EXPECT_FALSE(ha(QStringLiteral("001")));

    pagine.clear();
    cf->optControparte[1]->setChecked(true);
    cf->optTipoOrdinamento[0]->setChecked(true);
    cf->txtDaCodice->clear();
    cf->txtACodice->clear();
    stampa(cf.get(), cf->acbControlli, 1);
    EXPECT_TRUE(ha(QStringLiteral("STAMPA CONTABILE FORNITORI")));
    EXPECT_TRUE(ha(QStringLiteral("Fornitore Uno")));

    pagine.clear();
    cf->chkStampaFormatoReport->setChecked(false);
    cf->txtRighePagina->setText(QStringLiteral("60"));
    stampa(cf.get(), cf->acbControlli, 1);
    EXPECT_EQ(mostrati, 1u);
    EXPECT_TRUE(ha(QStringLiteral("Fornitore Uno")));
    EXPECT_TRUE(QDir(home.path() + QStringLiteral("/Temp")).entryList({QStringLiteral("StamClFo*")}, QDir::Files).isEmpty());
    EXPECT_TRUE(ui.messages.empty());
}

// A print date left as the empty mask becomes today's date when the print starts;
// closing stores the report format.
TEST_P(StampeContabili, ClientiDataStampaEFormato) {
    apri(cf);
    clsKelmo_RegistraAnteprima(true);
    cf->txtDataStampa->SetText(kVuota);
    stampa(cf.get(), cf->acbControlli, -1);
    EXPECT_EQ(cf->txtDataStampa->Text(), vb::Date().date().toString(QStringLiteral("dd/MM/yyyy")));
    cf->chkStampaFormatoReport->setChecked(false);
    cf->close();
    EXPECT_EQ(vb::AsText(cn->Scalar(QStringLiteral("SELECT [Valore riferimento] FROM [Riferimenti Standard] WHERE "
                                                   "[Nome riferimento] = 'Stampa contabile clifor - Formato report'"))),
              QStringLiteral("0"));
    apri(cf);
    EXPECT_FALSE(cf->chkStampaFormatoReport->isChecked());
}

// The registry statement on the small chart with classification data: the dotted
// code of each level, the balance-sheet class, the sub-account flag, the trimmed
// index, the signed references; the group ranges.
TEST_P(StampeContabili, AnagraficaPianoConti) {
    esegui(QStringLiteral("UPDATE [Piano Dei Conti] SET [IndDiBilancio] = '2', [IndiceRicBilancio] = '  A1 ' "
                          "WHERE [Gruppo] = '01' AND [Conto] = ''"));
    esegui(QStringLiteral("UPDATE [Piano Dei Conti] SET [IndDiBilancio] = '7' WHERE [Gruppo] = '01' AND [Conto] = '05' "
                          "AND [Sottoconto] = ''"));
    esegui(QStringLiteral("UPDATE [Piano Dei Conti] SET [SottocontoInBilancio] = '1', [Riferimento2Iva11] = 'VE20', "
                          "[Iva11Segno2] = '1', [Riferimento1Iva11] = 'VE1', [Iva11Segno1] = '0', [Libero3] = 'L3' "
                          "WHERE [Sottoconto] = '003'"));
    const std::vector<Riga> r = righe(frmStampaPianoConti::QueryAnagraficaPianoConti(QString(), QString()));
    QStringList codici;
    for (const Riga& x : r) codici << vb::AsText(x.at(QStringLiteral("sottoconto")));
    EXPECT_EQ(codici, (QStringList{"01", "01.05", "01.05.003", "02", "02.01", "02.01.001", "04", "04.01", "04.01.001"}));
    EXPECT_EQ(vb::AsText(r[0].at(QStringLiteral("indbilancio"))), QStringLiteral("Conti di riepilogo"));
    EXPECT_TRUE(r[1].at(QStringLiteral("indbilancio")).isNull());
    EXPECT_EQ(vb::AsText(r[0].at(QStringLiteral("indicericbilancio"))), QStringLiteral("A1"));
    EXPECT_EQ(vb::AsText(r[0].at(QStringLiteral("indsottocontoinbilancio"))), QString());
    EXPECT_EQ(vb::AsText(r[2].at(QStringLiteral("indsottocontoinbilancio"))), QStringLiteral("Si"));
    EXPECT_EQ(vb::AsText(r[5].at(QStringLiteral("indsottocontoinbilancio"))), QStringLiteral("No"));
    EXPECT_EQ(vb::AsText(r[2].at(QStringLiteral("indicatore1_iva11"))), QStringLiteral("+VE1"));
    EXPECT_EQ(vb::AsText(r[2].at(QStringLiteral("indicatore2_iva11"))), QStringLiteral("-VE20"));
    EXPECT_EQ(vb::AsText(r[2].at(QStringLiteral("indicatore3_iva11"))), QString());
    EXPECT_EQ(vb::AsText(r[2].at(QStringLiteral("libero3"))), QStringLiteral("L3"));

    const struct {
        const char *da, *a;
        int righe;
    } intervalli[] = {{"", "", 9}, {"02", "", 6}, {"", "02", 6}, {"02", "04", 6}, {"04", "02", 0}, {"0'1", "", 9}};
    for (const auto& c : intervalli)
        EXPECT_EQ(righe(frmStampaPianoConti::QueryAnagraficaPianoConti(QString::fromLatin1(c.da), QString::fromLatin1(c.a)))
                      .size(),
                  size_t(c.righe))
            << c.da << "-" << c.a;
}

// The kind switch: the registry empties and closes the period; back to the
// balances both fields stay empty and the masks reach the service; the group
// fields in two digits ("0" stays); both listings through the dialog.
TEST_P(StampeContabili, PianoContiDialogo) {
    apri(pc);
    clsKelmo_RegistraAnteprima(true);
    EXPECT_TRUE(pc->optTipoStampa[0]->isChecked());
    EXPECT_FALSE(pc->fraPeriodoSaldi->isEnabled());
    EXPECT_FALSE(pc->chkSaldiDiversiZero->isEnabled());
    pc->optTipoStampa[1]->click();
    EXPECT_TRUE(pc->fraPeriodoSaldi->isEnabled());
    pc->optTipoStampa[0]->click();
    EXPECT_EQ(pc->txtDaData->Text(), kVuota);
    pc->optTipoStampa[1]->click();
    EXPECT_EQ(pc->txtDaData->Text(), kVuota);
    EXPECT_EQ(pc->txtAData->Text(), kVuota);
    EXPECT_TRUE(pc->chkSaldiDiversiZero->isEnabled());

    for (auto [digitato, atteso] : {std::pair{"3", "03"}, std::pair{"0", "0"}, std::pair{"", ""}}) {
        esci(pc->txtDaGruppo, QString::fromLatin1(digitato));
        EXPECT_EQ(pc->txtDaGruppo->text(), QString::fromLatin1(atteso)) << digitato;
    }

    pc->txtDaGruppo->setText(QStringLiteral("01"));
    pc->txtAGruppo->setText(QStringLiteral("02"));
    stampa(pc.get(), pc->acbControlli, 1);
    EXPECT_EQ(mostrati, 1u);
    EXPECT_TRUE(ha(QStringLiteral("STAMPA CONTABILE PIANO DEI CONTI")));
    EXPECT_TRUE(ha(QStringLiteral("Clienti Italia")));
    EXPECT_FALSE(ha(QStringLiteral("Vendite merci")));
    EXPECT_TRUE(ui.messages.empty());

    // Groups the wrong way round: the service finds nothing and says so.
    pagine.clear();
    pc->txtDaGruppo->setText(QStringLiteral("05"));
    pc->txtAGruppo->setText(QStringLiteral("03"));
    stampa(pc.get(), pc->acbControlli, 1);
    EXPECT_EQ(mostrati, 0u);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].prompt, QStringLiteral("Nessun dato da stampare."));
    ui.messages.clear();

    pc->optTipoStampa[0]->click();
    pc->txtDaGruppo->setText(QStringLiteral("04"));
    pc->txtAGruppo->clear();
    pc->txtDataStampa->SetText(kVuota);
    stampa(pc.get(), pc->acbControlli, 1);
    EXPECT_EQ(pc->txtDataStampa->Text(), vb::Date().date().toString(QStringLiteral("dd/MM/yyyy")));
    EXPECT_TRUE(ha(QStringLiteral("STAMPA ANAGRAFICA PIANO DEI CONTI")));
    EXPECT_TRUE(ha(QStringLiteral("04.01.001")));
    EXPECT_TRUE(ha(QStringLiteral("Ricavi")));
    EXPECT_FALSE(ha(QStringLiteral("01.05.003")));
    EXPECT_TRUE(ui.messages.empty());
}

// The customer and supplier window's account print opens the dialog modally on its
// own archive, "Fornitori" selected for the suppliers.
TEST_P(StampeContabili, DallaFinestraClienti) {
    FormRegistry::Register(QStringLiteral("frmStampaClientiFornitori"), [] { return new frmStampaClientiFornitori; });
    for (const char* archivio : {"C", "F"}) {
        frmClientiFornitori clienti;
        clienti.SetProperty_ClienteFornitore(QString::fromLatin1(archivio));
        clienti.show();
        clienti.activateWindow();   // no window manager on a bare X server does it
        ASSERT_TRUE(QTest::qWaitForWindowActive(&clienti));
        ActiveBarTool* t = clienti.acbControlli->Tool(QStringLiteral("popStampa"), QStringLiteral("mnuStampaContabile"));
        ASSERT_NE(t, nullptr);
        EXPECT_TRUE(t->Enabled());
        QString ind;
        QTimer::singleShot(0, [&ind] {
            auto* d = qobject_cast<frmStampaClientiFornitori*>(QApplication::activeModalWidget());
            if (!d) return;
            ind = d->IndCliFor();
            d->close();
        });
        t->action()->trigger();
        EXPECT_EQ(ind, QString::fromLatin1(archivio)) << archivio;
    }
    FormRegistry::Unregister(QStringLiteral("frmStampaClientiFornitori"));
}

RAVO_BOTH_KINDS(StampeContabili);

} // namespace
