// The retail-receipts posting window: what it proposes and shows, the proposed
// start date, the field checks, the run's checks in their order, the run started
// with Enter (posting, a second run finding nothing, an error told), the warehouse
// causal kept on closing, and the company without references.
#include "listings/tests/ListingTest.h"
#include "AzioniUtente.h"
#include "RifiutaScrittura.h"
#include "controls/StatusBar.h"
#include "core/modFWRavo.h"
#include "fields/FormEvents.h"
#include "fields/LunghezzaMassima.h"
#include "inputs/TextBoxDate.h"
#include "main/tests/ImmaginiFinestre.h"
#include "journal/tests/EsercizioChiusoAtteso.h"
#include "payments/frmElaborazioneScontrini.h"
#include "runtime/VbRuntime.h"
#include "setup/clsParametriAzienda.h"
#include "ValoriProva.h"
#include <QLabel>
#include <gtest/gtest.h>

using namespace ravo;
using namespace ravo::client;
using namespace ravo::test;

namespace {

class FinestraScontrini : public ListingTest {
protected:
    // Kept in the fixture so that TearDown can destroy the window first, while the connection and
    // the hooks it may use are still in place.
    std::unique_ptr<frmElaborazioneScontrini> w;
    // One entry for each list opened, as kind and filter, such as 'causale:V'; it shows both that
    // a list opened and what it was asked for.
    QStringList liste;
    QString sceltaLista;
    int m_numero = 0;

    void SetUp() override {
        ListingTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // Two modules hold their own copy of this setting, so both are set here and both go back
        // to 0 in TearDown.
        mrc::Decimali_importi = 2;
        modFWRavo::Decimali_importi = 2;
        frmElaborazioneScontrini::Oggi = [] { return QDate(2025, 3, 15); };
        frmElaborazioneScontrini::Lista = [this](bool causale, const QString& filtro) {
            liste << QStringLiteral("%1:%2").arg(causale ? "causale" : "sottoconto", filtro);
            return sceltaLista;
        };
        esegui("DELETE FROM [Piano Dei Conti]");
        // Rows with an empty [Sottoconto] are headings. Elsewhere the three parts are joined
        // without dots, so '01', '06' and '001' become '0106001', the code the window shows and
        // accepts.
        esegui("INSERT INTO [Piano Dei Conti] ([Gruppo], [Conto], [Sottoconto], [Descrizione]) VALUES "
               "('01', '06', '', 'Cassa e banche'), ('01', '06', '001', 'Cassa'), ('01', '06', '002', 'Carte di credito'), "
               "('04', '01', '', 'Ricavi'), ('04', '01', '001', 'Ricavi standard'), "
               "('02', '10', '', 'Erario'), ('02', '10', '002', 'IVA corrispettivi')");
        esegui("DELETE FROM [Causali Contabili]");
        esegui("INSERT INTO [Causali Contabili] ([CodiceCausale], [DescrizioneCausale], [TipoRegistroIva], [TipoCausale], "
               "[OperativitaContabile], [RegistroIVAProposto]) VALUES ('CO', 'Corrispettivi', '3', '0', '0', '02')");
        esegui("DELETE FROM [Codici Iva]");
        esegui("INSERT INTO [Codici Iva] ([Codice IVA], [Aliquota], [Descrizione Iva]) VALUES ('V22', 22, 'Iva 22')");
        esegui("DELETE FROM [Prima Nota]");
        esegui("DELETE FROM [Progressivi Numerazione Ravo]");
        // Type '3' and register '02' repeat what causal CO carries above; if one side changes,
        // this row no longer matches the register the causal proposes.
        esegui("INSERT INTO [Progressivi Numerazione Ravo] ([TipoRegistro], [IndOrdiniImpegni], [NumeroRegistro], "
               "[Deposito], [SerieDocumento], [NumeroUltimoDoc], [DataUltimoDoc], [NumeroUltimoDocBollato]) "
               "VALUES ('3', '', '02', '000', '', 10, ?, 0)",
               {Variant(D("2025-01-01"))});
        esegui("DELETE FROM [Causali di Magazzino]");
        // [Controparte] decides what the run accepts: 'C' passes, while 200 with 'F' is there to
        // be refused. VB is a valid code made of letters, needed to tell a code from a search
        // text.
        esegui("INSERT INTO [Causali di Magazzino] ([Codice Causale], [Descrizione Causale], [Controparte]) VALUES "
               "('100', 'Vendita al banco', 'C'), ('200', 'Acquisto', 'F'), ('VB', 'Vendita B', 'C')");
        esegui("DELETE FROM [Riferimenti Contabili]");
        esegui("INSERT INTO [Riferimenti Contabili] ([CausCorrispettivi], [SottRicaviStandard], [SottIVACScorporo], "
               "[SottocontoCassa1]) VALUES ('CO', '0401001', '0210002', '0106001')");
        esegui("UPDATE [Progressivi Azienda Ravo] SET [DataAperturaBilancio] = ?", {Variant(D("2025-01-01"))});
        esegui("DELETE FROM [Riferimenti Standard]");
        esegui("DELETE FROM [Movimenti Magazzino]");
        // Three movements of causal 100 fall on two days, which gives two entries: 122 + 61 = 183
        // on 3 February and 244 on the 4th. The amounts include 22% VAT, so they split evenly: 183
        // into 150 and 33, 244 into 200 and 44.
        movimento("2025-02-03", "100", "122");
        movimento("2025-02-03", "100", "61");
        movimento("2025-02-04", "100", "244");
        movimento("2025-02-04", "200", "1000"); // another causal
    }
    void TearDown() override {
        w.reset();
        frmElaborazioneScontrini::Oggi = [] { return QDate::currentDate(); };
        mrc::Decimali_importi = 0;
        modFWRavo::Decimali_importi = 0;
        ListingTest::TearDown();
    }
    // Inserts a receipt row not yet flagged as processed, with VAT included in the amount. Numbers
    // rise from 1, and the amount goes from text to Currency without passing through a
    // floating-point value.
    void movimento(const char* giorno, const char* causale, const char* importo) {
        esegui("INSERT INTO [Movimenti Magazzino] ([Numero], [Serie], [Tipo documento], [Data Registrazione], "
               "[Causale Magazzino], [Codice valuta], [Cambio], [Codice Iva], [Importo], [Scorporo iva], "
               "[Sconto Pagamento %], [Flag Elaborato Scontrini]) VALUES (?, 'S', 'SC', ?, ?, '', 1, 'V22', ?, 1, 0, 0)",
               {Variant(++m_numero), Variant(D(giorno)), Variant(causale),
                Variant(Currency::fromDecimalText(QString::fromLatin1(importo)))});
    }
    // ASSERT_TRUE needs a function returning void, so the window is left in w instead of being
    // returned. The window is activated because the tests read and move the keyboard focus, which
    // an inactive window does not hold.
    void apri() {
        w = std::make_unique<frmElaborazioneScontrini>();
        ASSERT_TRUE(w->Caricato());
        w->show();
        AttivaFinestra(w.get());
        QApplication::processEvents();
    }
    void esci(QWidget* campo) { QTest::keyClick(campo, Qt::Key_Tab); }
    QStringList messaggi() const {
        QStringList t;
        for (const auto& m : ui.messages) t << m.prompt;
        return t;
    }
    QString stato() const { return w->stbStato->Panel(1)->Text(); }
    // Gives an empty text when no causal is stored, which is how the posting test sees that
    // nothing has been saved yet.
    QString causaleSalvata() {
        const Variant v = cn->Scalar("SELECT [Valore riferimento] FROM [Riferimenti Standard] WHERE [Nome riferimento] = ?",
                                     {Variant(frmElaborazioneScontrini::kChiaveCausale)});
        return v.isNull() ? QString() : vb::AsText(v);
    }
    // Counts distinct numbers because one entry may take several rows of [Prima Nota]; a plain
    // count would give rows, not entries.
    long registrazioni() {
        return vb::CLng(cn->Scalar("SELECT count(DISTINCT [NumeroRegistrazione]) FROM [Prima Nota]"));
    }
};

// The causal is stored before apri() because the window reads it while opening; the other codes
// come from [Riferimenti Contabili] and the end date from Oggi.
TEST_P(FinestraScontrini, ApertureEImmagine) {
    esegui("INSERT INTO [Riferimenti Standard] ([Nome riferimento], [Valore riferimento]) VALUES (?, '100')",
           {Variant(frmElaborazioneScontrini::kChiaveCausale)});
    apri();
    EXPECT_EQ(w->windowTitle(), "Elaborazione scontrini");
    EXPECT_EQ(w->txtCausaleCorrispettivi->text(), "CO");
    EXPECT_EQ(w->txtCassa->text(), "0106001");
    EXPECT_EQ(w->txtRicaviStandard->text(), "0401001");
    EXPECT_EQ(w->txtSottIVACorrispettivi->text(), "0210002");
    EXPECT_EQ(w->txtCodCausaleMagazzino->text(), "100");
    EXPECT_EQ(w->txtDaData->Text(), "01/01/2025");
    EXPECT_EQ(w->txtAData->Text(), "15/03/2025");
    // Only the cash account and the selections are typed in.
    for (QLineEdit* e : {w->txtCausaleCorrispettivi, w->txtRicaviStandard, w->txtSottIVACorrispettivi})
        EXPECT_FALSE(e->isEnabled()) << e->objectName().toStdString();
    EXPECT_TRUE(w->txtCassa->isEnabled());
    EXPECT_EQ(MaxLength(w->txtCassa), 7);
    EXPECT_EQ(MaxLength(w->txtCodCausaleMagazzino), 3);
    EXPECT_TRUE(w->txtCassa->hasFocus());
    EXPECT_EQ(stato(), "Indicare il S/Conto Cassa oppure S/Conto Carte di Credito.");
    EXPECT_TRUE(ui.messages.empty());
    const QString cartella = QDir::tempPath() + QStringLiteral("/ravo-immagini");
    QDir().mkpath(cartella);
    EXPECT_TRUE(w->grab().toImage().save(cartella + QStringLiteral("/frmElaborazioneScontrini.png")));
    for (const auto& d : DifettiFinestra(w.get())) ADD_FAILURE() << d.controllo.toStdString() << ": " << d.difetto.toStdString();
}

// The start date: the opening date when there is one, else the logical opening
// of the fiscal year; a closing month outside 1-12 gives 1 January.
TEST_P(FinestraScontrini, DataInizialeProposta) {
    const QString inizioAnno = QStringLiteral("01/01/2025");
    const QString logica6 = vb::DateValue(Variant(clsParametriAzienda::DataAperturaEsercizio(Variant(qint16(6)),
                                                                                              QDate::currentDate())))
                                .date()
                                .toString(QStringLiteral("dd/MM/yyyy"));
    // A null apertura stores NULL as the opening date, which makes the closing month decide. The
    // first case has month 6 as well, to prove that an opening date wins over it; 0 and 13 lie on
    // either side of the valid range.
    const struct {
        const char* apertura;
        int mese;
        QString attesa;
    } casi[] = {
        {"2024-07-01", 6, "01/07/2024"}, {nullptr, 0, inizioAnno}, {nullptr, 13, inizioAnno}, {nullptr, 6, logica6}};
    for (const auto& c : casi) {
        esegui("UPDATE [Progressivi Azienda Ravo] SET [DataAperturaBilancio] = ?",
               {c.apertura ? Variant(D(c.apertura)) : Variant()});
        esegui("UPDATE [Tabella Azienda] SET [Mese chiusura fiscale] = ?", {Variant(qint16(c.mese))});
        // Never shown: the proposal has to be in the field as soon as the window is built.
        frmElaborazioneScontrini f;
        EXPECT_EQ(f.txtDaData->Text(), c.attesa) << (c.apertura ? c.apertura : "-") << " " << c.mese;
        EXPECT_EQ(f.DataInizialeProposta(), c.attesa);
    }
    EXPECT_TRUE(ui.messages.empty());
}

// The window cannot refuse from its constructor, so it notes the failure: Caricato() is false and
// exec() returns Rejected at once. The single message covers building and exec() together.
TEST_P(FinestraScontrini, SenzaRiferimenti) {
    esegui("DELETE FROM [Riferimenti Contabili]");
    esegui("INSERT INTO [Riferimenti Standard] ([Nome riferimento], [Valore riferimento]) VALUES (?, '100')",
           {Variant(frmElaborazioneScontrini::kChiaveCausale)});
    frmElaborazioneScontrini f;
    EXPECT_FALSE(f.Caricato());
    EXPECT_EQ(f.exec(), int(QDialog::Rejected));
    EXPECT_FALSE(f.isVisible());
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].prompt, "Mancano i dati nell'archivio Riferimenti azienda.");
    EXPECT_EQ(ui.messages[0].title, "Elaborazione scontrini");
    // The warehouse causal comes from another table, [Riferimenti Standard], and is therefore
    // filled even though the company references are missing.
    EXPECT_EQ(f.txtCodCausaleMagazzino->text(), "100");
    EXPECT_TRUE(f.txtCassa->text().isEmpty());
}

// Each check stops the run with its message while every earlier one passes; the
// two dates take the focus.
TEST_P(FinestraScontrini, ControlliInOrdine) {
    apri();
    w->txtCodCausaleMagazzino->setText("100");
    const QString vuota = QStringLiteral("__/__/____");
    // One fault, the message it must give and the widget that must take the focus; a null fuoco
    // means that the focus is not checked.
    struct Caso {
        std::function<void()> rompi;
        QString messaggio;
        QWidget* fuoco;
    };
    // The entries stand in the order in which Elabora checks them; a check added or moved there
    // needs its entry at the same place here.
    const std::vector<Caso> casi = {
        {[&] { w->txtDaData->SetText(vuota); }, "Campo obbligatorio.", w->txtDaData},
        {[&] { w->txtAData->SetText(vuota); }, "Campo obbligatorio.", w->txtAData},
        {[&] { w->txtCodCausaleMagazzino->clear(); },
         "Causale di magazzino per vendita con corrispettivi non specificata. Impossibile proseguire.", nullptr},
        {[&] { w->txtCodCausaleMagazzino->setText("200"); },
         "Impossibile elaborare gli scontrini per la causale di magazzino 200 perchè la controparte non è un cliente.",
         nullptr},
        {[&] { w->txtCodCausaleMagazzino->setText("999"); },
         "Impossibile elaborare gli scontrini per la causale di magazzino 999 perchè la controparte non è un cliente.",
         nullptr},
        {[&] { w->txtCausaleCorrispettivi->clear(); }, "Causale corrispettivie non specificata. Impossibile proseguire.",
         nullptr},
        {[&] { w->txtCassa->clear(); }, "Sottoconto Cassa non specificato. Impossibile proseguire.", nullptr},
        {[&] { w->txtRicaviStandard->clear(); }, "Sottoconto Ricavi Standard non specificato. Impossibile proseguire.",
         nullptr},
        {[&] { w->txtSottIVACorrispettivi->clear(); },
         "Sottoconto IVA corrispettivi in scorporo non specificato. Impossibile proseguire.", nullptr},
    };
    // Broken from the last backwards, so that each time the one just broken is the
    // first that fails; the warehouse causal is set back between its three cases.
    for (auto it = casi.rbegin(); it != casi.rend(); ++it) {
        // Faults pile up instead of being repaired. After the VAT account is cleared, the revenue
        // account is cleared too, and the message must now name revenue; this proves that revenue
        // is checked before VAT.
        it->rompi();
        ui.messages.clear();
        w->Elabora();
        EXPECT_EQ(messaggi(), QStringList{it->messaggio});
        if (!ui.messages.empty()) {
            EXPECT_EQ(ui.messages[0].title, "Elaborazione scontrini");
        }
        if (it->fuoco) {
            // The date control is made of inner widgets, so the focus may be on its editor and not
            // on the control itself.
            EXPECT_TRUE(it->fuoco->hasFocus() || it->fuoco->isAncestorOf(QApplication::focusWidget()))
                << it->messaggio.toStdString();
        }
        if (it->messaggio.startsWith("Impossibile elaborare")) w->txtCodCausaleMagazzino->setText("100");
    }
    EXPECT_EQ(registrazioni(), 0);
    EXPECT_EQ(vb::CLng(cn->Scalar("SELECT count(*) FROM [Movimenti Magazzino] WHERE [Flag Elaborato Scontrini] <> 0")), 0);
}

TEST_P(FinestraScontrini, ControlliDeiCampi) {
    apri();
    // The cash account: short or unknown codes are refused without a word.
    const struct {
        const char* testo;
        bool accettato;
    } casi[] = {{"01060", false}, {"0106009", false}, {"0106002", true}, {"", true}};
    // Leaving is accepted when Tab moves the focus away. '01060' is too short and '0106009' has
    // the right length but is not in the chart, so both hold the focus. An empty account may be
    // left here; it is Elabora that refuses it.
    for (const auto& c : casi) {
        DigitaTesto(w->txtCassa, QString::fromLatin1(c.testo));
        esci(w->txtCassa);
        EXPECT_EQ(!w->txtCassa->hasFocus(), c.accettato) << c.testo;
    }
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_TRUE(liste.isEmpty());
    // Letters search the chart; the dotted code chosen enters without dots.
    sceltaLista = "01.06.001";
    DigitaTesto(w->txtCassa, "cassa");
    esci(w->txtCassa);
    EXPECT_EQ(liste, QStringList{"sottoconto:cassa"});
    EXPECT_EQ(w->txtCassa->text(), "0106001");
    // F4 and the label open the lists; a causal chosen with letters is kept, and
    // leaving the field does not open the list again for a code that exists.
    liste.clear();
    sceltaLista = "VB";
    w->txtCodCausaleMagazzino->setFocus();
    w->txtCodCausaleMagazzino->setText("V");
    // The filter is whatever the field holds at that moment, here 'V', and the code returned by
    // the list replaces it.
    QTest::keyClick(w->txtCodCausaleMagazzino, Qt::Key_F4);
    EXPECT_EQ(liste, QStringList{"causale:V"});
    EXPECT_EQ(w->txtCodCausaleMagazzino->text(), "VB");
    // VB consists of letters, yet no second request may appear: the code is looked up first, and
    // only one that does not exist becomes a search.
    esci(w->txtCodCausaleMagazzino);
    EXPECT_EQ(liste, QStringList{"causale:V"});
    // Letters that are no causal search the list.
    DigitaTesto(w->txtCodCausaleMagazzino, "ven");
    esci(w->txtCodCausaleMagazzino);
    EXPECT_EQ(liste, (QStringList{"causale:V", "causale:ven"}));
    EXPECT_EQ(w->txtCodCausaleMagazzino->text(), "VB");
    liste.clear();
    sceltaLista = "01.06.002";
    QTest::mouseClick(w->lblCassa, Qt::LeftButton);
    EXPECT_EQ(liste, QStringList{"sottoconto:0106001"});
    EXPECT_EQ(w->txtCassa->text(), "0106002");
    // A start date other than the one proposed warns and stays.
    ui.messages.clear();
    w->txtDaData->setFocus();
    w->txtDaData->SetText("01/02/2025");
    // The key goes to the inner editor, which is the part of the date control that holds the focus
    // and whose leaving sets off the warning.
    esci(w->txtDaData->txtData());
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].prompt,
              "Attenzione, per garantire la corretta esecuzione delle contabilizzazioni automatiche, \r"
              "si consiglia di non modificare la data di elaborazione iniziale proposta.");
    EXPECT_EQ(w->txtDaData->Text(), "01/02/2025");
    // The proposed date again: no warning.
    ui.messages.clear();
    w->txtDaData->setFocus();
    w->txtDaData->SetText("01/01/2025");
    esci(w->txtDaData->txtData());
    EXPECT_TRUE(ui.messages.empty());
}

// Enter posts; the same range again finds nothing; the causal is stored on closing.
TEST_P(FinestraScontrini, ElaboraConInvioEdUnaSecondaVolta) {
    apri();
    DigitaTesto(w->txtCodCausaleMagazzino, "100");
    QTest::keyClick(w->txtCodCausaleMagazzino, Qt::Key_Return);
    // One entry for each day, not for each receipt. The movement with causal 200 stays out, which
    // is why three of the four are flagged below.
    EXPECT_EQ(messaggi(), QStringList{"Create 2 registrazioni di prima nota."});
    EXPECT_EQ(registrazioni(), 2);
    EXPECT_EQ(vb::CLng(cn->Scalar("SELECT count(*) FROM [Movimenti Magazzino] WHERE [Flag Elaborato Scontrini] <> 0")), 3);
    EXPECT_TRUE(w->isVisible());
    ui.messages.clear();
    CliccaStrumento(w.get(), w->acbControlli, QStringLiteral("mnuElabora"));
    EXPECT_EQ(messaggi(), QStringList{"Nessuno scontrino elaborabile."});
    EXPECT_EQ(registrazioni(), 2);
    // The window is still open here, so nothing may be stored yet; the causal is written on
    // closing, as the check after Escape shows.
    EXPECT_TRUE(causaleSalvata().isEmpty());
    QTest::keyClick(w->txtCassa, Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(causaleSalvata(), "100");
}

// A failure of the posting is told whether the run came from Enter or the toolbar;
// the window stays open and the day refused has no entry nor flag.
TEST_P(FinestraScontrini, ErroreDelServizio) {
    // The insert numbered 00002 is made to fail, so the run posts 3 February as the first entry
    // and breaks on 4 February. What remains is one entry and two flagged movements; the 244 keeps
    // its flag at 0, which shows that each day is committed by itself.
    RifiutaInserimento(cn, isPostgres(), "Prima Nota", "NumeroRegistrazione", "00002");
    apri();
    DigitaTesto(w->txtCodCausaleMagazzino, "100");
    QTest::keyClick(w->txtCodCausaleMagazzino, Qt::Key_Return);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].prompt.startsWith("Errore non gestito. Codice: ")) << ui.messages[0].prompt.toStdString();
    EXPECT_EQ(ui.messages[0].title, "Elaborazione scontrini");
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(stato(), "Pronto");
    EXPECT_EQ(registrazioni(), 1);
    EXPECT_EQ(vb::CLng(cn->Scalar("SELECT count(*) FROM [Movimenti Magazzino] WHERE [Flag Elaborato Scontrini] <> 0")), 2);
    ui.messages.clear();
    // The day refused is still unflagged, so this run picks it up again and fails on the same
    // number instead of reporting that there is nothing to process.
    CliccaStrumento(w.get(), w->acbControlli, QStringLiteral("mnuElabora"));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].prompt.startsWith("Errore non gestito. Codice: "));
    // Closed from the toolbar: the causal is kept.
    CliccaStrumento(w.get(), w->acbControlli, QStringLiteral("mnuEsci"));
    EXPECT_EQ(causaleSalvata(), "100");
}

// Receipts posted into a year the year change closed: told once after the run's report,
// and after the error of a run the database stopped, for the days posted before it.
TEST_P(FinestraScontrini, EsercizioChiuso) {
    RifiutaInserimento(cn, isPostgres(), "Prima Nota", "NumeroRegistrazione", "00002");
    apri();
    // Closed once the window proposed its range from the year open before.
    const QDate apertura(2099, 1, 1);
    AperturaEsercizio(cn, apertura);
    DigitaTesto(w->txtCodCausaleMagazzino, "100");
    QTest::keyClick(w->txtCodCausaleMagazzino, Qt::Key_Return);
    // The entry refused above stops the run after its first day, so exactly one entry exists to be
    // dated before the new opening.
    ASSERT_EQ(registrazioni(), 1);
    // The expected date is read from the entry that was posted. On an empty table min() would give
    // null, so the ASSERT below has to come before the conversion.
    const Variant prima = cn->Scalar("SELECT min([DataCompetenza]) FROM [Prima Nota]");
    ASSERT_TRUE(vb::IsDate(prima));
    VerificaAvvisoDopo(ui, QStringLiteral("Errore non gestito. Codice: "), vb::DateValue(prima).date(), apertura);
}

// Without an instantiation gtest would have no parameter to run the TEST_P bodies with.
RAVO_BOTH_KINDS(FinestraScontrini);

} // namespace
