// The invoice and bill posting window: the references it refuses to run without,
// in their order; the dates; the proposed start date and its warning; the kinds of
// run with the unprinted-invoice notice; a document failing among others.
#include "AzioniUtente.h"
#include "CartellaImmagini.h"
#include "RifiutaScrittura.h"
#include "controls/ActiveBar.h"
#include "controls/OptionGroup.h"
#include "controls/clsAvviso.h"
#include "fields/FormEvents.h"
#include "core/clsDB.h"
#include "core/modFWRavo.h"
#include "common/modRavoClient.h"
#include "inputs/TextBoxDate.h"
#include "client/maintenance/frmElaborazioneFatture.h"
#include "server/journal/tests/PrimaNotaFixture.h"
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>

using namespace ravo;
using namespace ravo::client;
using namespace ravo::test;
namespace mrc = ravo::client::modRavoClient;

namespace {

// Fixture with a small chart of accounts, two posting reasons, one VAT code and a complete set of
// references, so that a run stops only at what a test takes away. Tests open the window with apri,
// set the period with date, call Elabora and compare messaggi, elaborate and registrazioni.
class ElaborazioneFatture : public PrimaNotaDb {
public:
    std::unique_ptr<frmElaborazioneFatture> w;
    // The values found in the two globals before the test, put back by TearDown.
    qint16 m_decimali = 0, m_decimaliClient = 0;

    void SetUp() override {
        PrimaNotaDb::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        mrc::objDB = std::make_shared<clsDB>();
        mrc::objDB->cn = cn;
        mrc::clientID = Variant(QStringLiteral("NODO1"));
        m_decimali = modFWRavo::Decimali_importi;
        m_decimaliClient = mrc::Decimali_importi;
        // The number of decimals lives in two separate globals, one in modFWRavo and one in
        // modRavoClient; both are set so that amounts are handled with two decimals on either
        // side.
        modFWRavo::Decimali_importi = mrc::Decimali_importi = 2;
        // 0301001 is the account named by the lines of Fattura, 0301009 the standard revenue
        // account of the references.
        cn->Execute("INSERT INTO [Piano Dei Conti] ([Gruppo], [Conto], [Sottoconto], [Descrizione]) VALUES "
                    "('03', '01', '001', 'Ricavi merci'), ('03', '01', '009', 'Ricavi vari')");
        cn->Execute("INSERT INTO [Causali Contabili] ([CodiceCausale], [DescrizioneCausale], [TipoRegistroIva], "
                    "[TipoCausale], [OperativitaContabile], [RegistroIVAProposto]) VALUES "
                    "('FV', 'Fattura', '1', '0', '0', '02'), ('NV', 'Nota credito', '1', '1', '0', '02')");
        // The customer gets an account of its own, 0105003, different from the general 0105009 set
        // below.
        cn->Execute("UPDATE [Anagrafica Clienti] SET [SottocontoApparten] = '0105003' WHERE [Codice Cliente] = '000123'");
        // Leaves code 22 as the single VAT code, the one Fattura uses.
        cn->Execute("DELETE FROM [Codici Iva]");
        cn->Execute("INSERT INTO [Codici Iva] ([Codice IVA], [Aliquota], [Descrizione Iva]) VALUES ('22', 22, 'Iva 22')");
        // No invoice and no due date to start with: tests that expect "Nessuna fattura da
        // elaborare." or "Nessun effetto da elaborare." count on it.
        cn->Execute("DELETE FROM [Fatture]");
        cn->Execute("DELETE FROM [Scadenziario]");
        // Every reference filled, each with a value of its own.
        QStringList colonne;
        for (const char* c : {"CausIncassoCliente", "CausEmisFatturaClienti", "CausNotaCreditoClienti",
                              "SottocontoCassa1", "CausOmaggio", "SottImponibileOmaggi", "SottIvaOmaggi",
                              "SottRicaviStandard", "SottRicaviAccessori", "SottIVACVendite", "SottIVACScorporo",
                              "SottIVACSospensione", "SottEsigDiffVend", "SottIVASplitPaymentVend", "CausSplitPayment",
                              "SottRitenuteSubite", "CausConRitenuteSubite", "SottAbbuoni", "CausConAbbuoni",
                              "SottRicaviAccessori2", "SottRicaviSpeseIncasso", "SottRicaviSpeseTrasporto",
                              "SottRicaviBolli", "CausPresentazioneEffetti", "CausEmissioneEffetti", "SottTratte",
                              "SottRicevuteBancarie", "SottAvvisi", "SottRID"})
            colonne << QStringLiteral("[%1] = 'X'").arg(QString::fromLatin1(c));
        // "X" is a filler that is merely not empty, enough for the checks made before a run. The
        // references a posting needs get real codes in the next statement.
        cn->Execute("UPDATE [Riferimenti Contabili] SET " + colonne.join(", "));
        // The "0" in [TipoContabRicAcc] opens the window with its box unchecked, so the four
        // separate accessory revenue references are not required.
        cn->Execute("UPDATE [Riferimenti Contabili] SET [CausEmisFatturaClienti] = 'FV', [CausNotaCreditoClienti] = 'NV', "
                    "[SottRicaviStandard] = '0301009', [SottIVACVendite] = '0110001', [TipoContabRicAcc] = '0'");
        // A closing month of 12 makes the year start on 1 January; "0" in
        // [ModalitaContabilizzEffetti] leaves the direct-posting box unchecked.
        cn->Execute("UPDATE [Tabella Azienda] SET [SottocontoClienti] = '0105009', [SottocontoBanca] = '0106001', "
                    "[ModalitaContabilizzEffetti] = '0', [Mese chiusura fiscale] = 12");
        // With no stored opening date, the proposed start date is worked out from the closing
        // month.
        cn->Execute("UPDATE [Progressivi Azienda Ravo] SET [DataAperturaBilancio] = NULL");
    }
    void TearDown() override {
        // The window goes first, while the global connection it works with is still there.
        w.reset();
        mrc::objDB.reset();
        mrc::clientID = Variant();
        modFWRavo::Decimali_importi = m_decimali;
        mrc::Decimali_importi = m_decimaliClient;
        PrimaNotaDb::TearDown();
    }
    // For tests that need the window active, such as those that save its picture or follow the
    // focus; a window expected to close itself is opened with mostra.
    void apri() {
        mostra();
        ASSERT_TRUE(test::Attivata(w.get()));
    }
    // Shown, its load run, without waiting for the activation (a refused load closes it).
    void mostra() {
        // The assignment destroys an earlier window only after the new one is built, so tests that
        // reopen call w.reset() first and never have two alive.
        w = std::make_unique<frmElaborazioneFatture>();
        w->show();
        QApplication::processEvents();
    }
    // Takes dd/mm/yyyy text; "__/__/____", the empty mask, clears a date.
    void date(const char* da, const char* a) {
        w->txtDaData->SetText(QString::fromLatin1(da));
        w->txtAData->SetText(QString::fromLatin1(a));
    }
    // A printed (or not) invoice of customer 000123 of 15 March 2024, 100 + VAT 22.
    void Fattura(int numero, bool stampata) {
        // [TabellaIVA] is a fixed-width text in cells of 14 characters: VAT code, taxable amount,
        // tax. Here "22", "100,00" and "22,00" with a decimal comma, which agree with the document
        // total of 122. The name "Cliente n" carries the number, so a test can aim at one invoice.
        cn->Execute("INSERT INTO [Fatture] ([Numero], [Serie], [Data], [Tipo cli/for], [Codice Cliente], "
                    "[Ragione Sociale], [Stampata], [Elaborata], [Cambio], [Codice valuta], [Totale Documento], "
                    "[TabellaIVA]) VALUES (?, '', ?, 'C', '000123', ?, ?, 0, 1, '', 122, ?)",
                    {Variant(numero), Variant(QDate(2024, 3, 15)), Variant(QStringLiteral("Cliente %1").arg(numero)),
                     Variant(stampata ? "1" : ""), Variant(QStringLiteral("22").leftJustified(14) +
                                                           QStringLiteral("100,00").leftJustified(14) +
                                                           QStringLiteral("22,00").leftJustified(14))});
        // The goods line behind the invoice, tied to it by number, empty series and type "F": 100
        // net of VAT, on account 0301001.
        cn->Execute("INSERT INTO [Movimenti Magazzino] ([Numero], [Serie], [Tipo documento], [Contropartita], [Importo], "
                    "[Scorporo iva], [Codice Iva]) VALUES (?, '', 'F', '0301001', 100, 0, '22')",
                    {Variant(numero)});
    }
    // The numbers of the invoices marked as posted, in ascending order.
    QStringList elaborate() {
        QStringList out;
        db::Recordset rs;
        rs.Open("SELECT [Numero] FROM [Fatture] WHERE [Elaborata] <> 0 ORDER BY 1", cn, db::LockType::ReadOnly);
        for (; !rs.Eof(); rs.MoveNext()) out << vb::AsText(rs.Fields(0).Value());
        return out;
    }
    // One registration can fill several rows of [Prima Nota], so distinct numbers are counted, not
    // rows.
    qint32 registrazioni() {
        return vb::CLng(cn->Scalar("SELECT COUNT(DISTINCT [NumeroRegistrazione]) FROM [Prima Nota]"));
    }
    QStringList messaggi() const {
        QStringList out;
        for (const auto& m : ui.messages) out << m.prompt;
        return out;
    }
    // Answers the next unprinted-invoice notice with a tool, recording its title.
    void rispondiAvviso(const char* strumento, QString* titolo) {
        // Must be called just before Elabora. The notice is modal and holds Elabora inside its own
        // event loop, so the answer is left on a zero timer that fires in that loop. titolo is
        // written at that moment, so the string it points to must still be alive.
        QTimer::singleShot(0, [=] {
            // When no notice is up, the failure is recorded and nothing is dereferenced.
            auto* f = qobject_cast<frmAvviso*>(QApplication::activeModalWidget());
            if (!f) {
                ADD_FAILURE() << "no notice";
                return;
            }
            *titolo = f->windowTitle();
            // Triggering the tool's action stands for the click that closes the notice.
            f->acbControlli->Tool("tlbStandard", QString::fromLatin1(strumento))->action()->trigger();
        });
    }
};

// Empties the references one at a time and expects the message of that one alone, then repeats the
// idea for a run of bills.
TEST_P(ElaborazioneFatture, RiferimentiControllatiInOrdine) {
    apri();
    ASSERT_TRUE(w->Caricata());
    EXPECT_EQ(w->txtCausaleFatture->text(), "FV");
    EXPECT_EQ(w->txtContoClienti->text(), "0105009");
    EXPECT_FALSE(w->chkTipoContabRicAcc->isChecked());
    EXPECT_FALSE(w->chkContabilizzaEffettiDiretta->isChecked());
    // The reference fields are read-only for the user at opening; the test changes them from code,
    // which a disabled field still allows.
    EXPECT_FALSE(w->txtContoClienti->isEnabled());
    EXPECT_TRUE(w->grab().save(CartellaImmagini() + QStringLiteral("/frmElaborazioneFatture.png")));
    // A filled period, so that the references are what stops the run.
    date("01/01/2024", "31/12/2024");
    // The fields in check order with their messages.
    const std::pair<const char*, const char*> attesi[] = {
        {"txtContoClienti", "Sottoconto Clienti Standard non specificato. Impossibile proseguire."},
        {"txtCausaleIncassi", "Causale Incassi non specificata. Impossibile proseguire."},
        {"txtCausaleFatture", "Causale Fatture non specificata. Impossibile proseguire."},
        {"txtCausaleNoteCredito", "Causale Note Credito non specificata. Impossibile proseguire."},
        {"txtCassa", "Sottoconto Cassa non specificato. Impossibile proseguire."},
        {"txtCausaleOmaggi", "Causale Omaggi non specificata. Impossibile proseguire."},
        {"txtImponibileOmaggi", "Sottoconto Imponibile Omaggi non specificato. Impossibile proseguire."},
        {"txtIvaOmaggi", "Sottoconto Iva Omaggi non specificato. Impossibile proseguire."},
        {"txtRicaviStandard", "Sottoconto Ricavi Standard non specificato. Impossibile proseguire."},
        {"txtRicaviAccessori", "Sottoconto Ricavi Accessori non specificato. Impossibile proseguire."},
        {"txtSottocontoBanca", "Sottoconto Banca Azienda non specificato. Impossibile proseguire."},
        {"txtIvaVendite", "Sottoconto IVA vendite non specificato. Impossibile proseguire."},
        {"txtIVACScorporo", "Sottoconto IVA corrispettivi in scorporo non specificato. Impossibile proseguire."},
        {"txtIVACSospensione", "Sottoconto IVA in sospesione non specificato. Impossibile proseguire."},
        {"txtIVACEsigDiff", "Sottoconto IVA esigibilità differita non specificato. Impossibile proseguire."},
        {"txtIvaVenditeSP", "Sottoconto IVA vendite Split Payment non specificato. Impossibile proseguire."},
        {"txtCausaleSP", "Causale per giroconto IVA split payment non specificata. Impossibile proseguire."},
        {"txtSottRitenuteSubite", "Sottoconto 'Ritenute subite' non specificato. Impossibile proseguire."},
        {"txtCausRitenuteSubite", "Causale 'Ritenute subite' non specificata. Impossibile proseguire."},
        {"txtSottAbbuoni", "Sottoconto 'Abbuoni' non specificato. Impossibile proseguire."},
        {"txtCausAbbuoni", "Causale 'Abbuoni' non specificata. Impossibile proseguire."},
        {"txtSottRicaviAccessori2",
         "Causale per rilevazione ricavi da spese accessorie non specificata. Impossibile proseguire."},
        {"txtSottRicaviSpeseIncasso",
         "Causale per rilevazione ricavi da spese incasso non specificata. Impossibile proseguire."},
        {"txtSottRicaviSpeseTrasporto",
         "Causale per rilevazione ricavi da spese di trasporto non specificata. Impossibile proseguire."},
        {"txtSottRicaviBolli", "Causale per rilevazione ricavi da bolli non specificata. Impossibile proseguire."},
    };
    // campi and valori run parallel to attesi: the same index gives field, original text and
    // expected message.
    std::vector<QLineEdit*> campi;
    QStringList valori;
    for (const auto& [nome, messaggio] : attesi) {
        campi.push_back(w->findChild<QLineEdit*>(QString::fromLatin1(nome)));
        ASSERT_NE(campi.back(), nullptr) << nome;
        valori << campi.back()->text();
        // A reference already empty would stop the run ahead of the one under test, so each must
        // start filled.
        EXPECT_FALSE(valori.back().isEmpty()) << nome;
    }
    // The bill references are never checked, also for a run of bills.
    for (const char* nome : {"txtCausalePE", "txtCausaleEE", "txtSottocontoRicevuteBancarie", "txtSottocontoTratte",
                             "txtSottocontoRid", "txtSottocontoAvvisiBancari"})
        w->findChild<QLineEdit*>(QString::fromLatin1(nome))->clear();
    // First with the accessory revenues on one account, then with the separate accounts, which add
    // the last four checks.
    for (bool separati : {false, true}) {
        w->chkTipoContabRicAcc->setChecked(separati);
        for (size_t i = 0; i < campi.size(); ++i) {
            // Puts back what the previous round cleared, so that at most two fields are empty at a
            // time.
            for (size_t k = 0; k < campi.size(); ++k) campi[k]->setText(valori[int(k)]);
            campi[i]->clear();
            // A later reference empty too: only the first in check order is said.
            if (i + 1 < campi.size()) campi[i + 1]->clear();
            ui.messages.clear();
            w->Elabora();
            const QString messaggio = QString::fromUtf8(attesi[i].second);
            // Entries 21 to 24 are the separate accessory revenue accounts, from
            // txtSottRicaviAccessori2 to txtSottRicaviBolli. They are required only when separati
            // is true.
            if (i >= 21 && !separati) {
                // Not checked while the accessory revenues go to one account: the run goes on.
                EXPECT_FALSE(messaggi().contains(messaggio)) << i;
                continue;
            }
            ASSERT_FALSE(ui.messages.empty()) << i;
            EXPECT_EQ(ui.messages[0].prompt, messaggio) << i << " " << separati;
            // A single message shows that the run stops at the first empty reference and does not
            // list the others.
            EXPECT_EQ(ui.messages.size(), 1u) << i << " " << messaggi().join(QLatin1Char('|')).toStdString();
        }
    }
    // A run of bills alone refuses an empty invoice reference as well.
    for (size_t k = 0; k < campi.size(); ++k) campi[k]->setText(valori[int(k)]);
    // Entry 7 is txtIvaOmaggi, a reference that concerns invoices and not bills.
    campi[7]->clear();
    // optTipo[1] is the run of bills alone.
    w->grpTipo->setSelected(w->optTipo[1]);
    ui.messages.clear();
    w->Elabora();
    EXPECT_EQ(messaggi(), QStringList{QString::fromUtf8(attesi[7].second)});
    campi[7]->setText(valori[7]);
    ui.messages.clear();
    // With the invoice references back, the six bill fields cleared earlier are still empty, and
    // the run reaches the search for bills.
    w->Elabora();
    EXPECT_EQ(messaggi(), QStringList{"Nessun effetto da elaborare."}) << "empty bill references do not stop it";
    // None of the many runs above may have written a registration.
    EXPECT_EQ(registrazioni(), 0);
}

// Takes away one date at a time. The posting date is required only when invoices are not posted at
// their own date, and its field is enabled only then.
TEST_P(ElaborazioneFatture, DateObbligatorieEDataDiContabilizzazione) {
    apri();
    ASSERT_TRUE(w->chkContabilizzaDataFattura->isChecked());
    EXPECT_FALSE(w->txtDataContabilizzazione->isEnabled());
    EXPECT_EQ(w->txtDataContabilizzazione->Text(), "__/__/____");
    struct Caso {
        const char *da, *a;
        bool inDataFattura;
        const char* contabilizzazione;
        const char* messaggio;
    };
    // The last case has every date it needs, so the run gets past the checks and finds the empty
    // invoice table.
    const Caso casi[] = {
        {"__/__/____", "31/12/2024", true, "__/__/____",
         "Campo obbligatorio. Deve essere inserita la data di inizio esercizio."},
        {"01/01/2024", "__/__/____", true, "__/__/____", "Campo obbligatorio."},
        {"01/01/2024", "31/12/2024", false, "__/__/____", "Campo obbligatorio."},
        {"01/01/2024", "31/12/2024", false, "31/03/2024", "Nessuna fattura da elaborare."},
    };
    for (const Caso& c : casi) {
        date(c.da, c.a);
        w->chkContabilizzaDataFattura->setChecked(c.inDataFattura);
        // Setting a Qt check box from code does not emit clicked, so the handler is called by
        // hand.
        w->chkContabilizzaDataFattura_Click();
        EXPECT_EQ(w->txtDataContabilizzazione->isEnabled(), !c.inDataFattura);
        // Set after the handler, which puts the empty mask back when the box is checked.
        w->txtDataContabilizzazione->SetText(QString::fromLatin1(c.contabilizzazione));
        ui.messages.clear();
        w->Elabora();
        // Fatal, since the next line reads messages[0].
        ASSERT_FALSE(ui.messages.empty()) << c.messaggio;
        EXPECT_EQ(ui.messages[0].prompt, c.messaggio);
    }
    // Checked again: the posting date goes back to the empty mask.
    w->chkContabilizzaDataFattura->setChecked(true);
    // The field still holds 31/03/2024 from the last case, so the empty mask found below is the
    // handler's work.
    w->chkContabilizzaDataFattura_Click();
    EXPECT_EQ(w->txtDataContabilizzazione->Text(), "__/__/____");
}

// The proposed start is the first day of the financial year that contains the given day, unless an
// opening date is stored.
TEST_P(ElaborazioneFatture, DataInizioPropostaEAvviso) {
    struct Caso {
        int mese;
        QDate oggi;
        const char* attesa;
    };
    // Months 0 and 13 are out of range and count as a December closing. With a June closing the
    // year starts on 1 July: 10 March 2026 falls in the one begun on 01/07/2025, 10 July 2026 in
    // the one begun on 01/07/2026.
    const Caso casi[] = {
        {0, QDate(2026, 3, 10), "01/01/2026"},  {13, QDate(2026, 3, 10), "01/01/2026"},
        {12, QDate(2026, 3, 10), "01/01/2026"}, {12, QDate(2026, 12, 31), "01/01/2026"},
        {6, QDate(2026, 3, 10), "01/07/2025"},  {6, QDate(2026, 7, 10), "01/07/2026"},
    };
    apri();
    for (const Caso& c : casi) {
        // Changed while the window is open: DataInizioProposta reads the table again at each call.
        cn->Execute("UPDATE [Tabella Azienda] SET [Mese chiusura fiscale] = ?", {Variant(c.mese)});
        // The day is passed in, so the result does not depend on the clock.
        EXPECT_EQ(w->DataInizioProposta(c.oggi), c.attesa) << c.mese << " " << c.oggi.toString().toStdString();
    }
    // A stored opening date wins.
    cn->Execute("UPDATE [Progressivi Azienda Ravo] SET [DataAperturaBilancio] = ?", {Variant(QDate(2025, 4, 1))});
    // From the closing month of 6 left by the last case, the answer would have been 01/07/2025.
    EXPECT_EQ(w->DataInizioProposta(QDate(2026, 3, 10)), "01/04/2025");
    // Leaving "Da data" with another date warns each time; the date stays.
    w.reset();
    // Opened again so that the stored date is the one proposed in the field.
    apri();
    EXPECT_EQ(w->txtDaData->Text(), "01/04/2025");
    // Two different dates in a row must both warn; going back to the proposed one must be silent.
    for (const char* data : {"02/04/2025", "03/04/2025", "01/04/2025"}) {
        ui.messages.clear();
        w->txtDaData->SetText(QString::fromLatin1(data));
        // Validate returns true even when it warns: the message is advice and the date is
        // accepted.
        EXPECT_TRUE(w->findChild<FormEvents*>()->Validate(w->txtDaData));
        EXPECT_EQ(w->txtDaData->Text(), data);
        if (QString::fromLatin1(data) == "01/04/2025") {
            EXPECT_TRUE(ui.messages.empty());
            continue;
        }
        ASSERT_EQ(ui.messages.size(), 1u) << data;
        EXPECT_EQ(ui.messages[0].prompt,
                  "Attenzione, per garantire la corretta esecuzione delle contabilizzazioni automatiche, \rsi consiglia "
                  "di non modificare la data di elaborazione iniziale proposta.");
    }
}

// Follows the same two invoices through the three kinds of run, so each step starts from what the
// one before has posted.
TEST_P(ElaborazioneFatture, TipiDiElaborazioneEFattureNonStampate) {
    Fattura(1, true);
    Fattura(2, false);
    apri();
    // The period contains 15 March, the date Fattura gives to its invoices.
    date("01/03/2024", "31/03/2024");
    // Invoices: the notice lists the unprinted one; stopping posts nothing.
    QString titolo;
    rispondiAvviso("mnuArresta", &titolo);
    w->Elabora();
    EXPECT_EQ(titolo, "Sono presenti fatture ancora da stampare.");
    // Not even the printed invoice 1 is posted once the user stops at the notice.
    EXPECT_TRUE(elaborate().isEmpty());
    EXPECT_TRUE(ui.messages.empty()) << messaggi().join('\n').toStdString();
    // Going on posts the printed invoice only.
    rispondiAvviso("mnuProsegui", &titolo);
    w->Elabora();
    // Invoice 2 is skipped for lack of printing and stays unposted, so a later run would find it
    // again.
    EXPECT_EQ(elaborate(), QStringList{"1"});
    EXPECT_EQ(messaggi(), QStringList{"Create 1 registrazioni di prima nota."});
    EXPECT_EQ(registrazioni(), 1);
    // The work file is gone once the notice has closed.
    EXPECT_TRUE(QDir(mrc::PathApplicazione() + "/Temp").entryList({"FattureDaStampare*"}, QDir::Files).isEmpty());

    // Bills: no notice.
    cn->Execute("UPDATE [Fatture] SET [Stampata] = '' WHERE [Numero] = 1");
    ui.messages.clear();
    // The run of bills must not ask about printing, although both invoices are now marked as
    // unprinted.
    w->grpTipo->setSelected(w->optTipo[1]);
    w->Elabora();
    EXPECT_EQ(messaggi(), QStringList{"Nessun effetto da elaborare."});

    // Both kinds with no invoice left: the bills after the empty invoice run.
    cn->Execute("DELETE FROM [Fatture] WHERE [Numero] = 2");
    // Invoice 1 is already posted and invoice 2 is deleted, so nothing is left for the invoice
    // half of the run.
    ui.messages.clear();
    // optTipo[2] runs invoices and then bills; an empty first half does not stop the second.
    w->grpTipo->setSelected(w->optTipo[2]);
    w->Elabora();
    EXPECT_EQ(messaggi(), (QStringList{"Nessuna fattura da elaborare.", "Nessun effetto da elaborare."}));
}

// Each document is posted in a transaction of its own, so a failure costs that document and not
// those posted before it.
TEST_P(ElaborazioneFatture, ErroreNelSecondoDocumento) {
    Fattura(1, true);
    // Both are printed, so no notice comes up and no answer has to be prepared.
    Fattura(2, true);
    // Fattura names its customers "Cliente 1" and "Cliente 2", so a refusal tied to the second
    // text strikes the posting of invoice 2 and lets invoice 1 through.
    RifiutaInserimento(cn, isPostgres(), "Prima Nota", "DescrizioneSupplem", "Cliente 2");
    apri();
    date("01/03/2024", "31/03/2024");
    w->Elabora();
    EXPECT_EQ(elaborate(), QStringList{"1"}) << "the first stays posted";
    EXPECT_EQ(registrazioni(), 1);
    EXPECT_EQ(cn->TransactionLevel(), 0) << "the second's transaction rolled back";
    const QStringList m = messaggi();
    // The error comes first and the closing count after it, and that count leaves out the failed
    // document.
    ASSERT_EQ(m.size(), 2) << m.join('\n').toStdString();
    EXPECT_TRUE(m[0].startsWith("Impossibile elaborare la fattura n. 2")) << m[0].toStdString();
    EXPECT_EQ(m[1], "Create 1 registrazioni di prima nota.");
}

// Without the row of accounting references the load fails and the window closes itself; without
// the company row it only complains.
TEST_P(ElaborazioneFatture, SenzaRiferimentiNonSiApre) {
    cn->Execute("DELETE FROM [Riferimenti Contabili]");
    // Not apri, which would wait for the activation of a window that is about to close.
    mostra();
    EXPECT_FALSE(w->Caricata());
    EXPECT_EQ(messaggi(), QStringList{"Mancano i dati nell'archivio Riferimenti azienda."});
    // Another round of events lets the close requested during the load take place.
    QApplication::processEvents();
    EXPECT_FALSE(w->isVisible()) << "closed as soon as shown";
    // No company row: said, the direct-posting box as designed.
    w.reset();
    // Emptied so that the messages belong to the second opening.
    ui.messages.clear();
    cn->Execute("DELETE FROM [Tabella Azienda]");
    mostra();
    // Looked for among the others, because the accounting references are still missing at this
    // second opening.
    EXPECT_TRUE(messaggi().contains("Mancano i dati nell'archivio Parametri Azienda."));
    // With the company row present its "0" unchecks this box, as the first test shows; with no row
    // to read it keeps its initial checked state.
    EXPECT_TRUE(w->chkContabilizzaEffettiDiretta->isChecked());
}

// After "Sottoconto Iva Omaggi non specificato." the user finds the focus in that field,
// now editable (the other references still read-only), and the run takes the account
// typed there; one the chart lacks is refused in the field. A start date other than the
// proposed one is advised against once, as Enter validates it, not again as the focus
// leaves it. Every key goes to the widget that has the focus.
TEST_P(ElaborazioneFatture, IvaOmaggiMancanteSiScriveNelCampo) {
    // Overrides the fixture's filler, leaving this as the one missing reference.
    cn->Execute("UPDATE [Riferimenti Contabili] SET [SottIvaOmaggi] = ''");
    // The chart splits an account into group, account and subaccount: 01, 10 and 002 make the
    // 0110002 typed further down.
    cn->Execute("INSERT INTO [Piano Dei Conti] ([Gruppo], [Conto], [Sottoconto], [Descrizione]) VALUES "
                "('01', '10', '002', 'IVA su omaggi')");
    apri();
    ASSERT_TRUE(w->Caricata());
    ASSERT_TRUE(w->txtIvaOmaggi->text().isEmpty());
    // With a December closing and no opening date this is 1 January of the current year. It is
    // asked of the window, so the test holds in any year.
    const QDate inizio = QDate::fromString(w->DataInizioProposta(QDate::currentDate()), QStringLiteral("dd/MM/yyyy"));
    // One day after the proposed date, so 2 January: enough to bring out the warning. The end is
    // the last day of the same year.
    w->txtDaData->SetText(inizio.addDays(1).toString(QStringLiteral("dd/MM/yyyy")));
    w->txtAData->SetText(inizio.addYears(1).addDays(-1).toString(QStringLiteral("dd/MM/yyyy")));
    // A function and not a stored pointer, since the focus moves between one key and the next.
    const auto fuoco = [] { return QApplication::focusWidget(); };
    const auto nome = [&] { return fuoco() ? fuoco()->objectName().toStdString() : std::string("(nessuno)"); };
    // The focus of a window on a bare X server moves when its events come: waited for, at most 5 s.
    const auto fuocoIn = [&](QWidget* atteso) {
        // A date box takes it in its inner text.
        const auto dentro = [&] { return fuoco() && (fuoco() == atteso || atteso->isAncestorOf(fuoco())); };
        // Returns as soon as the focus arrives, so the five seconds are spent only when it does
        // not.
        QElapsedTimer t;
        t.start();
        while (!dentro() && t.elapsed() < 5000) QTest::qWait(20);
        return dentro();
    };
    const auto tasti = [&](const QString& testo) {
        // Leaves the lambda before a null widget is handed to QTest.
        ASSERT_NE(fuoco(), nullptr);
        QTest::keyClicks(fuoco(), testo);
    };
    const auto invio = [&] {
        ASSERT_NE(fuoco(), nullptr);
        // Cleared at each Enter, so messaggi() afterwards holds what that one key caused.
        ui.messages.clear();
        QTest::keyClick(fuoco(), Qt::Key_Return);
    };
    // The window opens with the focus in the start date, so the first Enter is pressed there.
    ASSERT_TRUE(fuocoIn(w->txtDaData)) << nome();

    // One Enter does two things in order: it validates the date, which warns once, and starts the
    // run, which stops at the missing reference.
    invio();
    EXPECT_EQ(messaggi(), QStringList({"Attenzione, per garantire la corretta esecuzione delle contabilizzazioni "
                                       "automatiche, \rsi consiglia di non modificare la data di elaborazione iniziale "
                                       "proposta.",
                                       "Sottoconto Iva Omaggi non specificato. Impossibile proseguire."}));
    ASSERT_TRUE(fuocoIn(w->txtIvaOmaggi)) << nome();
    EXPECT_TRUE(w->txtIvaOmaggi->isEnabled());
    // Only the field that stopped the run is opened for typing; a sample of the others must still
    // be disabled.
    for (QWidget* c : std::initializer_list<QWidget*>{w->txtImponibileOmaggi, w->txtIvaVendite, w->txtContoClienti,
                                                      w->txtCodIvaSpeseInc, w->chkTipoContabRicAcc,
                                                      w->chkContabilizzaEffettiDiretta})
        EXPECT_FALSE(c->isEnabled()) << c->objectName().toStdString();
    EXPECT_TRUE(w->grab().save(CartellaImmagini() + QStringLiteral("/frmElaborazioneFatture-ivaomaggi.png")));

    // Nothing typed: the same message, the focus where it is.
    invio();
    EXPECT_EQ(messaggi(), QStringList{"Sottoconto Iva Omaggi non specificato. Impossibile proseguire."});
    EXPECT_TRUE(fuocoIn(w->txtIvaOmaggi)) << nome();

    // An account the chart lacks: refused as the field is left, nothing run.
    tasti(QStringLiteral("0999999"));
    invio();
    EXPECT_EQ(messaggi(), QStringList{"Codice inesistente."});
    EXPECT_TRUE(fuocoIn(w->txtIvaOmaggi)) << nome();

    // One of the chart: the run goes on with it.
    for (int i = 0; i < 7; ++i) QTest::keyClick(fuoco(), Qt::Key_Backspace);
    tasti(QStringLiteral("0110002"));
    EXPECT_EQ(w->txtIvaOmaggi->text(), QStringLiteral("0110002"));
    invio();
    // This message comes after the reference checks, so the typed account was accepted; the
    // invoice table is empty.
    EXPECT_EQ(messaggi(), QStringList{"Nessuna fattura da elaborare."});
    // The references as stored: the window writes none.
    EXPECT_EQ(vb::AsText(cn->Scalar("SELECT [SottIvaOmaggi] FROM [Riferimenti Contabili]")), QString());
}

// Runs the tests above on both kinds of database, which RifiutaInserimento has to be told apart by
// isPostgres().
RAVO_BOTH_KINDS(ElaborazioneFatture);

} // namespace
