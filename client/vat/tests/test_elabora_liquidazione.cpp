// The run of the VAT settlement window: the checks before anything is asked, the
// payment data, the parameters handed to the three services, and the final print's
// order (trial, destination with nothing held open, final run, commit only once
// the print went out). The services are recording fakes that write a file and,
// in final mode, a row; one test runs the real final settlement.
#include "FineDiscoPieno.h"
#include "reference_tables/tests/ReferenceTest.h"
#include "accounts/tests/ModaleTest.h"
#include "QtPrinters.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "controls/ActiveBar.h"
#include "inputs/TextBoxDate.h"
#include "inputs/ValutaBox.h"
#include "print/clsKelmo.h"
#include "print/frmKelmoDestinazioneStampa.h"
#include "print/tests/DestinazioneTestEnv.h"
#include "runtime/ScritturaFile.h"
#include "client/vat/ServiziLiquidazioneIva.h"
#include "client/vat/clsDatiVersamento.h"
#include "vat/RegistriDaStampare.h"
#include "vat/clsLiquidazioneIva.h"
#include "client/vat/frmDatiVersamento.h"
#include "client/vat/frmLiquidazioneIva.h"
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QTest>

using namespace ravo;
using namespace ravo::client;
using namespace ravo::test;

namespace {

// A service call as the window made it.
struct Chiamata {
    // The fakes build this code from the call itself: "S" is fixed for a simulation, otherwise it
    // is the text of avar_ProvaBollato, with an "A" in front for an advance. An advance run with
    // "P" is recorded as "AP".
    QString servizio;   // "S", "P", "B", "AP", "AB"
    // Holds settlements and simulations alike. For a simulation only the part inherited from
    // ParametriLiquidazioneSimulazione is filled and the rest keeps its defaults.
    ParametriLiquidazioneBollata b{};
    ParametriAccontoIva a{};
    // Read before the fake opens its own transaction, so 0 means the window held nothing open when
    // it made the call.
    int livello = 0;    // transactions open when it was called
    // Date and surcharge are read through objDatiVersamento during the call, so the tests can
    // check them after Elabora has returned without following that pointer.
    QString dataVersamento{};
    double maggiorazione = 0;
};

// Each call writes its print and opens the caller's transaction; a final call
// stores the month's row and the last settlement date inside it.
struct ServiziRegistrati : ServiziLiquidazioneIva {
    // Must be the connection the window works on, because the transaction levels and the rollback
    // checks are read from it. SetUp assigns it.
    db::ConnectionPtr cn;
    std::vector<Chiamata> chiamate;
    // When false, a call is still recorded but returns before writing a print or opening a
    // transaction, so a failed service leaves the window nothing to end.
    bool esito = true;
    // When false, the call succeeds and opens its transaction as usual but leaves no file, which
    // lets a test look at the parameters alone.
    bool scriviStampa = true;
    QString avviso;

    // The ASSERT leaves only this function: if the file cannot be opened the test is marked as
    // failed, but the calling fake goes on and opens its transaction.
    void Stampa(const Variant& nome, const QString& testo) {
        if (!scriviStampa) return;
        QFile f(vb::AsText(nome));
        // WriteOnly truncates, so a final run replaces the trial's text in the same file instead
        // of adding to it.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(testo.toUtf8() + "\r\n");
    }
    bool LiquidazioneIvaSimulazione(ParametriLiquidazioneSimulazione& p) override {
        Chiamata c{"S"};
        // Assigning through the base reference copies the simulation's parameters into the larger
        // struct without touching the members that only a final or trial settlement has.
        static_cast<ParametriLiquidazioneSimulazione&>(c.b) = p;
        c.livello = cn->TransactionLevel();
        c.dataVersamento = p.objDatiVersamento->DataVersamento();
        c.maggiorazione = p.objDatiVersamento->PercMaggiorazioneTrim();
        chiamate.push_back(c);
        if (!esito) return false;
        Stampa(p.nomeFile, "SIMULAZIONE");
        // Left open on purpose when returning true: ending it is up to the window, and the tests
        // check that the level is back to 0 after Elabora.
        cn->BeginTrans();
        return true;
    }
    bool LiquidazioneIvaBollata(ParametriLiquidazioneBollata& p) override {
        Chiamata c{vb::AsText(p.avar_ProvaBollato), p};
        c.livello = cn->TransactionLevel();
        c.dataVersamento = p.objDatiVersamento->DataVersamento();
        c.maggiorazione = p.objDatiVersamento->PercMaggiorazioneTrim();
        chiamate.push_back(c);
        if (!esito) return false;
        Stampa(p.nomeFile, "LIQUIDAZIONE " + vb::AsText(p.avar_ProvaBollato));
        cn->BeginTrans();
        // A trial opens an empty transaction; only "B" writes. Both writes follow BeginTrans, so a
        // rollback by the window must remove the date and the row together.
        if (vb::AsText(p.avar_ProvaBollato) == "B") {
            QDate primo, ultimo;
            // Fills primo and ultimo with the limits of the period. Only the end is stored: month
            // 03 of 2024, monthly, gives 2024-03-31, which the tests read back with ultima().
            clsLiquidazioneIva::PeriodoLiquidazione(p.avar_Mese, p.avar_Anno, p.avar_RegimeIva, primo, ultimo);
            cn->Execute("UPDATE [Progressivi Azienda Ravo] SET [UltimaLiquidazioneIva] = ?", {Variant(ultimo)});
            cn->Execute("INSERT INTO [Liquidazioni Periodiche] ([MeseVersamento]) VALUES (?)", {p.avar_Mese});
        }
        return true;
    }
    bool AccontoIva(ParametriAccontoIva& p) override {
        Chiamata c{"A" + vb::AsText(p.avar_ProvaBollato)};
        c.a = p;
        c.livello = cn->TransactionLevel();
        c.dataVersamento = p.objDatiVersamento->DataVersamento();
        c.maggiorazione = p.objDatiVersamento->PercMaggiorazioneTrim();
        chiamate.push_back(c);
        if (!esito) return false;
        Stampa(p.nomeFile, "ACCONTO");
        cn->BeginTrans();
        // The final advance stores a row under month '14' and leaves the last settlement date
        // alone, unlike the final settlement.
        if (vb::AsText(p.avar_ProvaBollato) == "B")
            cn->Execute("INSERT INTO [Liquidazioni Periodiche] ([MeseVersamento]) VALUES ('14')");
        return true;
    }
    QString AvvisoDatiIva() const override { return avviso; }
    // The codes in call order, so one comparison proves both which services ran and in what
    // sequence.
    QStringList Servizi() const {
        QStringList s;
        for (const auto& c : chiamate) s << c.servizio;
        return s;
    }
};

// Shared by all the tests: one window at a time, one set of recording services and one list of
// previewed texts. Tests that loop over cases call apri again for a new window, but the services
// and the lists live on and have to be cleared by hand.
class ElaboraLiquidazione : public AziendaTest {
public:
    void SetUp() override {
        AziendaTest::SetUp();
        // A skip or a fatal failure in the base SetUp only returns from that function, so it has
        // to be checked here before the connection is used.
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(home.isValid());
        m_homePrima = qgetenv("RAVO_HOME");
        // The window's work file is expected under this temporary folder, as Temp/Liqiva.txt, so a
        // run leaves nothing in the real home.
        qputenv("RAVO_HOME", QFile::encodeName(home.path()));
        m_decimali = modRavoClient::Decimali_importi;
        // The expected texts, such as "8.800,00", have two decimals. The setting is global, so the
        // earlier value is kept and put back in TearDown.
        modRavoClient::Decimali_importi = 2;
        Parametri("0", "0");
        cn->Execute("UPDATE [Progressivi Azienda Ravo] SET [UltimaLiquidazioneIva] = NULL, [ImpIVACalcoloAcconto] = 0, "
                    "[DebitoIvaAnnoPrec] = 0, [CreditoIVAInizioAnno] = 0, [CreditoIVAInizioAnnoUt] = 0");
        // The advance tests count on these figures: 88 percent of 10.000,00 is 8.800,00, and
        // 103.29 is the minimum tried from just below and exactly on it.
        cn->Execute("UPDATE [Importi Fissi] SET [PercCalcoloAcconto] = 88, [ImportoMinAcconto] = 103.29, "
                    "[ImportoMinLiqIva] = 25.82, [PercMaggTrim] = 1, [PercForfSemp] = 0");
        cn->Execute("DELETE FROM [Liquidazioni Periodiche]");
        servizi.cn = cn;
        // Takes the place of destination 1 and gathers each text operation of the document, page
        // by page. What lands in anteprima is therefore what was really sent out, not merely what
        // a service wrote to its file. The handler captures this fixture, so TearDown has to
        // remove it.
        clsKelmo::RegistraGestoreDestinazione(1, [this](clsKelmo& k, QWidget*) {
            const print::PageDocument& d = k.Documento();
            for (qint32 p = 0; p < d.PageCount(); ++p)
                for (const print::Op& op : d.page(p).ops)
                    if (op.kind == print::OpKind::Text) anteprima << d.page(p).testo(op).toString();
        });
    }
    void TearDown() override {
        // The window goes first, while the handlers, the environment and the database it was
        // opened with are still in place.
        w.reset();
        clsKelmo::RegistraGestoreDestinazione(1, {});
        frmKelmoDestinazioneStampa::RegistraSceltaFile({});
        modRavoClient::Decimali_importi = m_decimali;
        // A null array means the variable was not set before the test; it is then removed again
        // rather than left behind as an empty value.
        if (!m_homePrima.isNull()) qputenv("RAVO_HOME", m_homePrima);
        else qunsetenv("RAVO_HOME");
        AziendaTest::TearDown();
    }
    // A periodicity of "1" makes the settlement quarterly and "0" monthly. The register numbers
    // 07, 3, 4, 5 and 6 all differ, so the parameter test would notice two of them swapped.
    void Parametri(const char* periodicita, const char* pagine) {
        cn->Execute("UPDATE [Parametri Ravo] SET [PeriodicitaLiquidazione] = ?, [NumPagineAutoRegIVA] = ?, "
                    "[TipoRegLiquidazione] = '0', [NumRegLiquidazione] = '07', [NumRegIVAVenditeLiq] = 3, "
                    "[NumRegIVAAcquistiLiq] = 4, [NumRegIVACorrispScorpLiq] = 5, [NumRegIVACorrispVentilLiq] = 6",
                    {Variant(periodicita), Variant(pagine)});
    }
    // Takes an ISO date; a null pointer stores NULL, meaning that no settlement has been printed
    // yet.
    void UltimaLiquidazione(const char* data) {
        cn->Execute("UPDATE [Progressivi Azienda Ravo] SET [UltimaLiquidazioneIva] = ?",
                    {data ? Variant(QDate::fromString(QString::fromLatin1(data), Qt::ISODate)) : Variant::null()});
    }
    // Call it after the database has been prepared: the month the window proposes on opening comes
    // from the last settlement date. With finti false the window keeps its own services.
    void apri(bool finti = true) {
        // Replaces the window of an earlier case, so each case starts from fresh fields.
        w = std::make_unique<frmLiquidazioneIva>();
        if (finti) w->ImpostaServizi(&servizi);
        ASSERT_TRUE(MostraAttiva(w.get()));
        QApplication::processEvents();
    }
    // The period and mode as the user sets them.
    void periodo(const QString& mese, const QString& anno, int modo = 0) {
        w->txtMese->setText(mese);
        // Setting the text from code does not move the focus, so the handler that follows the
        // user's leaving the field is called directly.
        w->txtMese_LostFocus();
        w->txtAnno->setText(anno);
        // Index 0 is the simulation, 1 the trial and 2 the final print.
        w->optTipoStampa[size_t(modo)]->setChecked(true);
    }
    // The payment-data dialog answered: its proposed date kept, then Ok.
    void versamento() {
        // Has to be called before Elabora: the dialog is modal and holds up the run until this
        // prepared answer closes it.
        rispondiModale<frmDatiVersamento>([this](frmDatiVersamento* f) {
            // Recorded before anything is changed, so the tests see the date and surcharge as the
            // window proposed them.
            dialogoVersamento = {f->txtDataVersamento->Text(), f->txtPercMaggiorazione->text(),
                                 f->txtPercMaggiorazione->isVisibleTo(f) ? "visibile" : "nascosto"};
            livelloVersamento = cn->TransactionLevel();
            // Only an empty date mask gets a date here; a proposed one stays as it is and goes on
            // to the service.
            if (f->txtDataVersamento->Text() == "__/__/____") f->txtDataVersamento->SetText("16/12/2024");
            f->Ok();
        });
    }
    QString ultima() {
        const Variant v = cn->Scalar("SELECT [UltimaLiquidazioneIva] FROM [Progressivi Azienda Ravo]");
        // A NULL date comes back as an empty string, any other as ISO text that can be compared
        // directly.
        return v.isNull() ? QString() : vb::CDate(v).date().toString(Qt::ISODate);
    }
    int righeLiquidazioni() { return int(cn->Scalar("SELECT count(*) FROM [Liquidazioni Periodiche]").toDouble()); }

    QTemporaryDir home;
    QByteArray m_homePrima;
    qint16 m_decimali = 2;
    ServiziRegistrati servizi;
    std::unique_ptr<frmLiquidazioneIva> w;
    // Grows with each print sent to destination 1; a test that prints twice must clear it in
    // between or expect both texts.
    QStringList anteprima;
    QStringList dialogoVersamento;
    // Stays at -1 until the payment dialog has been answered, so an expected 0 also proves that
    // the dialog appeared.
    int livelloVersamento = -1;
};

// Every refusal before the payment data: its message, title and the focus it
// leaves; nothing called, no transaction.
TEST_P(ElaboraLiquidazione, ControlliPrimaDelVersamento) {
    struct Caso {
        const char* nome;
        const char* periodicita;
        // A null pointer stands for no settlement printed so far.
        const char* ultimaStampa;
        std::function<void(frmLiquidazioneIva&)> prepara;
        int risposta;   // to the already-printed question; 0 none
        QStringList messaggi, titoli;
        // The object name of the field expected to hold the focus, looked up in the window after
        // the run.
        const char* fuoco;
    };
    const QString titoloStampa = "Stampa registri iva";
    const std::vector<Caso> casi = {
        {"anno vuoto", "0", nullptr, [](frmLiquidazioneIva& f) { f.txtAnno->clear(); }, 0,
         {"Campo obbligatorio.\nAnno"}, {titoloStampa}, "txtAnno"},
        {"anno vuoto in acconto", "0", nullptr,
         [](frmLiquidazioneIva& f) {
             f.txtAnno->clear();
             // click() is used because it also emits clicked, as a user's choice does; setChecked
             // would only emit toggled.
             f.optTipoRegistro[1]->click();
         },
         0, {"Campo obbligatorio.\nAnno"}, {titoloStampa}, "txtAnno"},
        {"mese 0", "0", nullptr, [](frmLiquidazioneIva& f) { f.txtMese->setText("0"); }, 0,
         {"Campo obbligatorio.\nMese"}, {titoloStampa}, "txtMese"},
        {"trimestrale mese 05", "1", nullptr, [](frmLiquidazioneIva& f) { f.txtMese->setText("05"); }, 0,
         {"Mese liquidazione IVA non trimestrale."}, {"Liquidazione IVA"}, "txtMese"},
        {"gia stampato, si", "0", "2024-03-31", [](frmLiquidazioneIva& f) { f.txtMese->setText("03"); }, vbYes,
         {"Il periodo richiesto risulta già stampato.\rI dati possono risultare inattendibili.\rVuoi correggere?"},
         {"Liquidazione IVA"}, "txtMese"},
        {"acconto sotto il minimo", "0", nullptr,
         [](frmLiquidazioneIva& f) {
             f.optTipoRegistro[1]->click();
             // One cent below the stored minimum of 103.29.
             f.txtImportoAcconto->SetText("103,28");
         },
         0, {"Acconto IVA inferiore all'importo minimo."}, {"Liquidazione IVA - Imp.Acconto"}, "txtImportoCalcolo"},
        // Known from the period alone: refused before the payment data, the destination and the file.
        {"bollato con un registro non stampato", "0", nullptr,
         [this](frmLiquidazioneIva& f) {
             // The row is dated 15 January 2024, so it belongs to month 01, and nothing marks it
             // as printed. It stays in the table afterwards, which disturbs no other case because
             // this is the last one in the list.
             cn->Execute("INSERT INTO [Prima Nota] ([NumeroRegistrazione], [TipoRigaIvaNormale], [NumRigaAVideo], "
                         "[DareAvere], [TipoRegistroIva], [NumRegistroIva], [DataCompetenza], [DataCompetenzaIVA]) "
                         "VALUES ('00001', 'I', '001', 'D', '1', '01', ?, ?)",
                         {Variant(QDate(2024, 1, 15)), Variant(QDate(2024, 1, 15))});
             f.txtMese->setText("01");
             f.txtMese_LostFocus();
             f.optTipoStampa[2]->setChecked(true);
         },
         0,
         {"Le righe IVA del periodo non sono ancora tutte stampate su bollato nei registri:\r- " +
          registriDaStampare::Nome({"1", "01"}) +
          "\r\rStampare su bollato questi registri prima della liquidazione IVA su bollato: la stampa su bollato "
          "non viene eseguita."},
         {"Liquidazione IVA"}, "txtMese"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // The parameters and the last date are written before the window is opened, so each case
        // opens on its own data.
        Parametri(c.periodicita, "0");
        UltimaLiquidazione(c.ultimaStampa);
        apri();
        w->txtAnno->setText("2024");
        // The focus starts on the month, so a case that must end on another field shows that it
        // was moved.
        w->txtMese->setFocus();
        c.prepara(*w);
        // Drops whatever opening the window or preparing the case may have shown, leaving only the
        // messages of Elabora.
        ui.messages.clear();
        if (c.risposta) ui.answer(MsgBoxResult(c.risposta));
        w->Elabora();
        QStringList messaggi, titoli;
        for (const auto& m : ui.messages) messaggi << m.prompt, titoli << m.title;
        EXPECT_EQ(messaggi, c.messaggi);
        EXPECT_EQ(titoli, c.titoli);
        QWidget* fuoco = w->findChild<QWidget*>(QLatin1String(c.fuoco));
        ASSERT_NE(w->focusWidget(), nullptr);
        // An input box may be made of several widgets, with the focus on an inner one, so a
        // descendant of the named field counts too.
        EXPECT_TRUE(w->focusWidget() == fuoco || fuoco->isAncestorOf(w->focusWidget()))
            << w->focusWidget()->objectName().toStdString();
        EXPECT_TRUE(servizi.chiamate.empty());
        EXPECT_EQ(cn->TransactionLevel(), 0);
    }
}

// What goes on: month 12 warns first; No to the already-printed question; month 13
// never asks; an advance equal to the minimum passes; a quarterly month 13 too.
TEST_P(ElaboraLiquidazione, ControlliCheProseguono) {
    servizi.scriviStampa = false;   // no print: no destination to choose
    struct Caso {
        const char* nome;
        const char* periodicita;
        const char* ultimaStampa;
        const char* mese;
        bool acconto;
        QStringList messaggi;
        const char* data;   // proposed to the payment dialog
    };
    const std::vector<Caso> casi = {
        {"mese 12", "0", nullptr, "12", false,
         {"ATTENZIONE! Per eseguire la liquidazione IVA annuale specificare mese 13."}, "31/12/2024"},
        {"gia stampato, no", "0", "2024-03-31", "03", false,
         {"Il periodo richiesto risulta già stampato.\rI dati possono risultare inattendibili.\rVuoi correggere?"},
         "31/03/2024"},
        {"annuale mai chiesto", "0", "2024-12-31", "13", false, {}, "31/12/2024"},
        {"trimestrale annuale", "1", nullptr, "13", false, {}, "31/12/2024"},
        {"febbraio bisestile", "0", nullptr, "02", false, {}, "29/02/2024"},
        {"acconto pari al minimo", "0", nullptr, "11", true, {}, "30/11/2024"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        Parametri(c.periodicita, "0");
        UltimaLiquidazione(c.ultimaStampa);
        apri();
        // The services outlive the window of the previous case; without this the count of one call
        // below would include the earlier ones.
        servizi.chiamate.clear();
        periodo(c.mese, "2024");
        if (c.acconto) {
            w->optTipoRegistro[1]->click();
            // Exactly the stored minimum of 103.29: the check refuses only what is below it.
            w->txtImportoAcconto->SetText("103,29");
        }
        ui.messages.clear();
        // Answers the already-printed question, which would otherwise stop the run, as vbYes does
        // in the previous test.
        ui.answer(vbNo);
        versamento();
        w->Elabora();
        QStringList messaggi;
        for (const auto& m : ui.messages) messaggi << m.prompt;
        EXPECT_EQ(messaggi, c.messaggi);
        if (!c.messaggi.isEmpty() && c.messaggi[0].startsWith("ATTENZIONE")) {
            EXPECT_EQ(ui.message(0).title, "Liquidazione IVA");
        }
        // A fatal check, since the lines below index the first call.
        ASSERT_EQ(servizi.chiamate.size(), 1u);
        // The proposal is the last day of the period: 02 of 2024 gives 29/02/2024, and both 12 and
        // 13 give 31/12/2024. The next check proves that the same date reaches the service.
        EXPECT_EQ(dialogoVersamento.value(0), c.data);
        EXPECT_EQ(servizi.chiamate[0].dataVersamento, c.data);
        EXPECT_EQ(cn->TransactionLevel(), 0);
    }
}

// The payment dialog left without Ok: nothing called, nothing printed, nothing open.
TEST_P(ElaboraLiquidazione, VersamentoAbbandonato) {
    apri();
    periodo("04", "2024");
    // The menu entry, the Escape key and the closing of the window. All three are tried on the
    // same settlement window, so an abandoned run must also leave it ready for the next one.
    const std::function<void(frmDatiVersamento*)> uscite[] = {
        [](frmDatiVersamento* f) { CliccaStrumento(f, f->acbControlli, "mnuEsci"); },
        [](frmDatiVersamento* f) { QTest::keyClick(f, Qt::Key_Escape); },
        [](frmDatiVersamento* f) { f->close(); },
    };
    for (const auto& esci : uscite) {
        rispondiModale<frmDatiVersamento>(esci);
        w->Elabora();
        EXPECT_TRUE(servizi.chiamate.empty());
        EXPECT_EQ(cn->TransactionLevel(), 0);
        // The print file is written by the services, so its absence confirms that none of them
        // ran.
        EXPECT_FALSE(QFile::exists(home.path() + "/Temp/Liqiva.txt"));
    }
    EXPECT_TRUE(ui.messages.empty());
}

// The surcharge preset from panel 16, shown for a quarterly settlement, hidden yet
// handed back for a monthly one.
TEST_P(ElaboraLiquidazione, MaggiorazioneTrimestrale) {
    servizi.scriviStampa = false;   // no print: no destination to choose
    for (const char* periodicita : {"1", "0"}) {
        SCOPED_TRACE(periodicita);
        Parametri(periodicita, "0");
        apri();
        servizi.chiamate.clear();
        periodo("06", "2024");
        // Set before the run because the dialog takes its surcharge from the panel: "1,50" has to
        // appear there and reach the service as 1.5.
        w->ImpostaCompensazione(16, "1,50");
        versamento();
        w->Elabora();
        ASSERT_EQ(servizi.chiamate.size(), 1u);
        const bool trimestrale = periodicita[0] == '1';
        // In the monthly case the field is hidden but still holds "1,50", so the amount handed
        // over does not depend on its being visible.
        EXPECT_EQ(dialogoVersamento, QStringList({"30/06/2024", "1,50", trimestrale ? "visibile" : "nascosto"}));
        EXPECT_EQ(servizi.chiamate[0].maggiorazione, 1.5);
        EXPECT_EQ(vb::AsText(servizi.chiamate[0].b.avar_RegimeIva), trimestrale ? "T" : "M");
    }
}

// The parameters of the settlement calls, read from the window and the panel at
// the run, in the service's order and types.
TEST_P(ElaboraLiquidazione, ParametriDellaLiquidazione) {
    servizi.scriviStampa = false;   // no print: no destination to choose
    apri();
    periodo("03", "2024", 1);
    w->optTipoRegistroStampa[1]->setChecked(true);
    w->txtRighePagina->setText("66");
    w->chkNumerazioneFogli->setChecked(true);
    // Most amounts equal their own panel index, so a value landing in the wrong parameter shows at
    // once: index 18 has to arrive in DebitoCreditoForfetario as -18, sign included.
    const std::pair<int, const char*> pannello[] = {
        {0, "1,00"},  {1, "2,00"},  {2, "3,00"},   {9, "9,00"},   {10, "10,00"}, {11, "11,00"}, {12, "12,00"},
        {13, "13,00"}, {14, "14,00"}, {18, "-18,00"}, {20, "1"},    {21, "21,00"}, {22, "22,00"}, {23, "23,00"},
        {24, "24,00"}, {25, "1"}};
    for (const auto& [i, t] : pannello) w->ImpostaCompensazione(i, t);
    versamento();
    w->Elabora();
    ASSERT_EQ(servizi.Servizi(), QStringList{"P"});
    // A reference into the list of calls, so it is valid only until the list is cleared for the
    // simulation further down.
    const ParametriLiquidazioneBollata& b = servizi.chiamate[0].b;
    // The cast picks the base part of the window, whose address can differ from that of the window
    // itself.
    EXPECT_EQ(b.formAttiva, static_cast<modRavoServer::BarraStato*>(w.get()));
    EXPECT_NE(b.objAnagraficaAzienda, nullptr);
    EXPECT_NE(b.objProgressiviIVA, nullptr);
    EXPECT_NE(b.objProgressiviAzienda, nullptr);
    EXPECT_NE(b.objImportiFissi, nullptr);
    EXPECT_NE(b.objNumerazioneFogli, nullptr);
    EXPECT_NE(b.objDatiIVA, nullptr);
    EXPECT_EQ(vb::AsText(b.AzRagSoc), modRavoClient::ElaboratoPressoRagioneSociale());
    EXPECT_EQ(vb::AsText(b.AzParIva), modRavoClient::ElaboratoPressoPartitaIva());
    EXPECT_EQ(vb::AsText(b.nomeFile), home.path() + "/Temp/Liqiva.txt");
    EXPECT_EQ(vb::AsText(b.avar_RegimeIva), "M");
    EXPECT_EQ(vb::AsText(b.avar_Mese), "03");
    EXPECT_EQ(vb::AsText(b.avar_Anno), "2024");
    EXPECT_EQ(vb::AsText(b.avar_RegistroStampa), "L");
    EXPECT_EQ(vb::AsText(b.avar_RighePagina), "66");
    EXPECT_EQ(vb::AsText(b.avar_ProvaBollato), "P");
    EXPECT_TRUE(vb::CBool(b.avar_NumerazionePagine));
    EXPECT_EQ(vb::AsText(b.TipoRegLiquidazione), "0");
    EXPECT_EQ(vb::AsText(b.NumRegLiquidazione), "07");
    EXPECT_EQ(b.ImportoCompensatoDL241, Currency::fromDouble(1));
    EXPECT_EQ(b.ImportoCreditoAnnuale, Currency::fromDouble(2));
    EXPECT_EQ(b.ImportoTrasferito, Currency::fromDouble(3));
    const std::pair<const Variant*, double> importi[] = {
        {&b.PercentualeDetrazione1, 9},    {&b.BaseDetrazione1, 10},       {&b.Detrazione1, 11},
        {&b.PercentualeDetrazione2, 12},   {&b.BaseDetrazione2, 13},       {&b.Detrazione2, 14},
        {&b.DebitoCreditoForfetario, -18}, {&b.PercentualeProrata, 21},    {&b.CreditoIVAInfrannualeUsato, 22},
        {&b.RimborsoArt38Bis, 23},         {&b.CompensazioneArt38Bis, 24}};
    for (const auto& [v, atteso] : importi) {
        EXPECT_EQ(v->type(), Variant::Type::Currency) << atteso;
        EXPECT_EQ(v->toDouble(), atteso);
    }
    // This setting has to travel as the text "1", not as a number or an amount like its
    // neighbours.
    EXPECT_EQ(b.GestioneProrataIVA.type(), Variant::Type::String);
    EXPECT_EQ(vb::AsText(b.GestioneProrataIVA), "1");
    EXPECT_EQ(b.str_IndIVAAutotrasportatori, "1");
    // These four come from the parameters table filled by SetUp, not from the window or the panel.
    EXPECT_EQ(b.NumRegIVAVenditeLiq.toDouble(), 3);
    EXPECT_EQ(b.NumRegIVAAcquistiLiq.toDouble(), 4);
    EXPECT_EQ(b.NumRegIVACorrispScorpLiq.toDouble(), 5);
    EXPECT_EQ(b.NumRegIVACorrispVentilLiq.toDouble(), 6);
    EXPECT_EQ(vb::AsText(b.avar_PrefissoTabelleTmp), "_");
    EXPECT_EQ(vb::AsText(b.clientID), "NODO1");
    EXPECT_EQ(b.hWnd, modRavoClient::HandleFinestra(w.get()));

    // Simulation: the same values, the register of the sales.
    servizi.chiamate.clear();
    w->optTipoStampa[0]->setChecked(true);
    w->optTipoRegistroStampa[0]->setChecked(true);
    w->ImpostaCompensazione(0, "");
    versamento();
    w->Elabora();
    ASSERT_EQ(servizi.Servizi(), QStringList{"S"});
    EXPECT_EQ(vb::AsText(servizi.chiamate[0].b.avar_RegistroStampa), "V");
    EXPECT_EQ(servizi.chiamate[0].b.ImportoCompensatoDL241, Currency());   // blank counts as 0
    // Only entry 0 was blanked; the other panel values stay from one run to the next.
    EXPECT_EQ(servizi.chiamate[0].b.Detrazione2.toDouble(), 14);
}

// The advance's parameters: the fields' texts as shown, the full-print switch, the
// book, no work-table prefix.
TEST_P(ElaboraLiquidazione, ParametriDellAcconto) {
    servizi.scriviStampa = false;   // no print: no destination to choose
    for (const bool completa : {true, false}) {
        SCOPED_TRACE(completa);
        apri();
        servizi.chiamate.clear();
        w->txtAnno->setText("2024");
        w->optTipoRegistro[1]->click();
        w->txtImportoCalcolo->SetText("10.000,00");
        // Works out the advance from the base just typed: 10.000,00 at 88,00 percent gives
        // 8.800,00.
        w->AggiornaAcconto();
        w->chkStampaCompleta->setChecked(completa);
        versamento();
        w->Elabora();
        // No print mode is chosen in this test; the advance goes out as a trial.
        ASSERT_EQ(servizi.Servizi(), QStringList{"AP"});
        const ParametriAccontoIva& a = servizi.chiamate[0].a;
        // Compared as formatted text, separators included, because these parameters carry the text
        // of the fields and not converted amounts.
        EXPECT_EQ(vb::AsText(a.avar_ImportoIvaPresunto), "10.000,00");
        EXPECT_EQ(vb::AsText(a.avar_PercentualeAcconto), "88,00");
        EXPECT_EQ(vb::AsText(a.avar_TotaleAcconto), "8.800,00");
        EXPECT_EQ(a.abool_StampaCompleta, completa);
        EXPECT_EQ(vb::AsText(a.avar_Anno), "2024");
        EXPECT_EQ(vb::AsText(a.TipoRegLiquidazione), "0");
        EXPECT_EQ(vb::AsText(a.NumRegLiquidazione), "07");
        EXPECT_EQ(vb::AsText(a.nomeFile), home.path() + "/Temp/Liqiva.txt");
        EXPECT_NE(a.objDatiVersamento, nullptr);
        EXPECT_EQ(a.hWnd, modRavoClient::HandleFinestra(w.get()));
    }
}

// A final print: trial first, destination with no transaction, then the final run;
// cancelled: nothing stored; printed: committed, figures refreshed, next period
// proposed; opened by another window: closed after the commit.
TEST_P(ElaboraLiquidazione, BollatoDestinazioneEPadre) {
    UltimaLiquidazione("2024-02-29");
    apri();
    EXPECT_EQ(w->txtMese->text(), "03");
    w->optTipoStampa[2]->setChecked(true);
    int livelloDestinazione = -1;
    {
        versamento();
        // The script answers the destination windows while it is in scope. Closing the form
        // without choosing an output is the cancellation.
        CopioneDestinazione copione({[&](frmKelmoDestinazioneStampa& f) {
            livelloDestinazione = cn->TransactionLevel();
            f.close();
        }});
        CliccaStrumento(w.get(), w->acbControlli, "mnuStampa");
        EXPECT_EQ(copione.mostrati(), 1u);
    }
    // The final service is not called until a destination has been chosen, so cancelling leaves
    // nothing to undo.
    EXPECT_EQ(servizi.Servizi(), QStringList{"P"});
    EXPECT_EQ(livelloVersamento, 0);
    EXPECT_EQ(livelloDestinazione, 0);
    EXPECT_EQ(cn->TransactionLevel(), 0);
    EXPECT_EQ(ultima(), "2024-02-29");
    EXPECT_EQ(righeLiquidazioni(), 0);
    EXPECT_TRUE(anteprima.isEmpty());

    servizi.chiamate.clear();
    servizi.avviso = "Aggiornati i dati IVA.";
    {
        versamento();
        CopioneDestinazione copione({[&](frmKelmoDestinazioneStampa& f) {
            livelloDestinazione = cn->TransactionLevel();
            // Destination 1 is the one whose handler was registered in SetUp, so the printed text
            // ends up in anteprima.
            ScegliUscita(f, 1);
        }});
        w->Elabora();
    }
    EXPECT_EQ(servizi.Servizi(), QStringList({"P", "B"}));
    // The trial opened a transaction of its own; 0 here proves that it was ended before the final
    // run began.
    EXPECT_EQ(servizi.chiamate[1].livello, 0);
    EXPECT_EQ(livelloDestinazione, 0);
    // The trial's text, "LIQUIDAZIONE P", must not go out: what is printed comes from the final
    // run.
    EXPECT_EQ(anteprima, QStringList{"LIQUIDAZIONE B"});
    EXPECT_EQ(cn->TransactionLevel(), 0);
    EXPECT_EQ(ultima(), "2024-03-31");
    EXPECT_EQ(righeLiquidazioni(), 1);
    // The notice once committed; the window from the menu stays, on the next period.
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].prompt, "Aggiornati i dati IVA.");
    EXPECT_EQ(ui.messages[0].title, "Liquidazione IVA bollata");
    EXPECT_TRUE(w->isVisible());
    // The field shows the new date without the window being opened again, and the proposed month
    // moves on from 03 to 04.
    EXPECT_EQ(w->txtDataUltimaStampa->Text(), "31/03/2024");
    EXPECT_EQ(w->txtMese->text(), "04");

    // Opened by another window: closed after the commit.
    QWidget padre;
    // A parent set here is what makes the window close itself after a final print; without one it
    // stayed open above.
    w->Form_Padre = &padre;
    w->optTipoStampa[2]->setChecked(true);
    {
        versamento();
        CopioneDestinazione copione({[&](frmKelmoDestinazioneStampa& f) { ScegliUscita(f, 1); }});
        w->Elabora();
    }
    QApplication::processEvents();
    // The run used the month proposed after the previous print, 04, so the stored date moves to
    // the end of April.
    EXPECT_EQ(ultima(), "2024-04-30");
    EXPECT_FALSE(w->isVisible());
}

// The final run's output not produced (a PDF that cannot be written): rolled back.
// A service that fails: nothing more is asked, nothing left open.
TEST_P(ElaboraLiquidazione, BollatoNonProdottoEServizioFallito) {
    UltimaLiquidazione("2024-02-29");
    apri();
    w->optTipoStampa[2]->setChecked(true);
    // The chosen path lies in folders that do not exist, so the PDF fails only when it is written,
    // after the final service has already stored its data.
    frmKelmoDestinazioneStampa::RegistraSceltaFile(
        [this](QWidget*, const QString&, const QStringList&, const QString&) {
            return home.path() + "/manca/cartella/Liqiva.pdf";
        });
    ui.messages.clear();
    {
        versamento();
        CopioneDestinazione copione({[&](frmKelmoDestinazioneStampa& f) { ScegliUscita(f, 3); }});
        w->Elabora();
    }
    // Both runs took place, so the unchanged date and the missing row below are due to the
    // rollback and not to a run that never started.
    EXPECT_EQ(servizi.Servizi(), QStringList({"P", "B"}));
    EXPECT_EQ(cn->TransactionLevel(), 0);
    // The print-out's failure is told after the final run's rollback.
    bool detto = false;
    for (const auto& m : ui.messages) {
        detto = detto ||
                m.prompt == QStringLiteral("Impossibile scrivere il file %1/manca/cartella/Liqiva.pdf: la cartella "
                                           "non esiste.")
                                .arg(home.path());
        // The level is the one in force when the message appeared. A message waits for the user,
        // and a transaction still open would keep its locks for all that time.
        EXPECT_EQ(m.transactionLevel, 0) << m.prompt.toStdString();
    }
    EXPECT_TRUE(detto);
    EXPECT_EQ(ultima(), "2024-02-29");
    EXPECT_EQ(righeLiquidazioni(), 0);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->txtMese->text(), "03");

    servizi.chiamate.clear();
    // The trial itself now fails, so the prepared destination answer must stay unused and the
    // final service must not be called.
    servizi.esito = false;
    {
        versamento();
        CopioneDestinazione copione({[](frmKelmoDestinazioneStampa& f) { ScegliUscita(f, 1); }});
        w->Elabora();
        EXPECT_EQ(copione.mostrati(), 0u);
    }
    EXPECT_EQ(servizi.Servizi(), QStringList{"P"});
    EXPECT_EQ(cn->TransactionLevel(), 0);
    EXPECT_EQ(ultima(), "2024-02-29");
}

// The final settlement's PDF on a full disk, nothing or a cut file written: the
// settlement is not stored, no success notice, the old PDF stays, the cause is told
// after the rollback.
TEST_P(ElaboraLiquidazione, BollatoSuDiscoPienoNonRegistraNulla) {
    UltimaLiquidazione("2024-02-29");
    servizi.avviso = "Aggiornati i dati IVA.";
    // The folder has to exist, otherwise the failure would be the missing-folder one of the
    // previous test.
    QDir(home.path()).mkdir("uscita");
    const QString pdf = home.path() + "/uscita/Liqiva.pdf";
    apri();
    // With 0 bytes free nothing can be written; with 2000 the PDF starts and is cut short.
    for (const qint64 liberi : {qint64(0), qint64(2000)}) {
        SCOPED_TRACE(liberi);
        {
            // Written anew on each pass, so both amounts of free space start from the same old
            // file.
            QFile f(pdf);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write("PDF vecchio");
        }
        w->optTipoStampa[2]->setChecked(true);
        frmKelmoDestinazioneStampa::RegistraSceltaFile(
            [&](QWidget*, const QString&, const QStringList&, const QString&) { return pdf; });
        ui.messages.clear();
        servizi.chiamate.clear();
        FineDiscoPieno ripristina;
        {
            versamento();
            CopioneDestinazione copione({[&](frmKelmoDestinazioneStampa& f) {
                // The limit starts only once the destination is asked and covers the output folder
                // alone, so the trial is not affected and only the PDF runs out of space.
                ScritturaFile::ProvaDiscoPieno(liberi, home.path() + "/uscita");
                ScegliUscita(f, 3);
            }});
            w->Elabora();
        }
        // A value of -1 lifts the limit before the results are checked and the next pass rewrites
        // the old file.
        ScritturaFile::ProvaDiscoPieno(-1);
        frmKelmoDestinazioneStampa::RegistraSceltaFile({});
        EXPECT_EQ(servizi.Servizi(), QStringList({"P", "B"}));
        EXPECT_EQ(cn->TransactionLevel(), 0);
        EXPECT_EQ(ultima(), "2024-02-29");
        EXPECT_EQ(righeLiquidazioni(), 0);
        bool detto = false;
        for (const auto& m : ui.messages) {
            detto = detto || m.prompt.contains("disco pieno");
            // The notice is set on the fake service, so it would appear if the window took the
            // settlement as completed.
            EXPECT_NE(m.prompt, "Aggiornati i dati IVA.");
            EXPECT_EQ(m.transactionLevel, 0) << m.prompt.toStdString();
        }
        EXPECT_TRUE(detto);
        QFile f(pdf);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // The old content must be there byte for byte, so a cut PDF may not replace it even in
        // part.
        EXPECT_EQ(f.readAll(), QByteArray("PDF vecchio"));
    }
}

// Trial and simulation: the service's empty transaction ended before the
// destination is asked; a cancelled destination changes nothing; the advance in
// final mode follows the final protocol.
TEST_P(ElaboraLiquidazione, ProvaSimulazioneEAccontoBollato) {
    apri();
    periodo("05", "2024", 0);
    int livelloDestinazione = -1;
    {
        versamento();
        CopioneDestinazione copione({[&](frmKelmoDestinazioneStampa& f) {
            livelloDestinazione = cn->TransactionLevel();
            ScegliUscita(f, 1);
        }});
        w->Elabora();
    }
    EXPECT_EQ(livelloDestinazione, 0);
    EXPECT_EQ(anteprima, QStringList{"SIMULAZIONE"});
    EXPECT_EQ(cn->TransactionLevel(), 0);

    w->txtImportoCalcolo->SetText("1.000,00");
    // 1.000,00 at 88 percent gives an advance of 880,00, well above the minimum, so the run is not
    // refused.
    w->AggiornaAcconto();
    w->optTipoRegistro[1]->click();
    w->optTipoStampa[2]->setChecked(true);
    servizi.chiamate.clear();
    // Removes the simulation's text, otherwise the comparison after the second run would find
    // both.
    anteprima.clear();
    {
        versamento();
        CopioneDestinazione copione({[&](frmKelmoDestinazioneStampa& f) {
            livelloDestinazione = cn->TransactionLevel();
            ScegliUscita(f, 1);
        }});
        w->Elabora();
    }
    EXPECT_EQ(servizi.Servizi(), QStringList({"AP", "AB"}));
    EXPECT_EQ(livelloDestinazione, 0);
    // The fake writes the same text in the trial and in the final run, so a single entry proves
    // that only one of the two was printed.
    EXPECT_EQ(anteprima, QStringList{"ACCONTO"});
    EXPECT_EQ(cn->TransactionLevel(), 0);
    // The row was inserted inside the service's transaction; finding it with the level back at 0
    // shows that it was committed.
    EXPECT_EQ(cn->Scalar("SELECT count(*) FROM [Liquidazioni Periodiche] WHERE [MeseVersamento] = '14'").toDouble(), 1);
}

// The real services: a final monthly settlement of January prints through the
// preview and stores its row, the carried-over figures and the last settlement date.
TEST_P(ElaboraLiquidazione, BollatoConIServiziVeri) {
    // Emptied so that the two register rows added below are the only figures the settlement can
    // add up.
    cn->Execute("DELETE FROM [Progressivi Registri Iva]");
    cn->Execute("DELETE FROM [Corrispettivi Ventilazione]");
    cn->Execute("DELETE FROM [Codici Iva] WHERE [Codice Iva] = '922'");
    cn->Execute("INSERT INTO [Codici Iva] ([Codice Iva], [Aliquota], [Descrizione Iva]) VALUES ('922', 22, 'Iva 22%')");
    // Register type, taxable amount and tax. Type 1 gives 220 of tax due and type 2 gives 88 to
    // deduct, so 220 - 88 = 132 is to be paid.
    const char* righe[][3] = {{"1", "1000", "220"}, {"2", "400", "88"}};
    for (const auto& r : righe)
        cn->Execute("INSERT INTO [Progressivi Registri Iva] ([IndicatoreFisso], [IndTipoRecord], [TipoRegistroIva], "
                    "[NumRegistroIva], [CodiceIva], [Imponibile], [IVA]) VALUES ('PI', 'D', ?, '01', '922', ?, ?)",
                    {Variant(r[0]), Variant(QString(r[1]).toInt()), Variant(QString(r[2]).toInt())});
    // A last settlement at the end of December makes the window propose month 01 of the following
    // year.
    UltimaLiquidazione("2023-12-31");
    // With the carried-over figures at zero, the amount paid depends on the two rows alone.
    cn->Execute("UPDATE [Progressivi Azienda Ravo] SET [CodIvaPerPrec] = 0, [PlafondIvaResiduo] = 0");
    apri(false);
    EXPECT_EQ(w->txtMese->text(), "01");
    EXPECT_EQ(w->txtAnno->text(), "2024");
    w->optTipoStampa[2]->setChecked(true);
    {
        versamento();
        CopioneDestinazione copione({[](frmKelmoDestinazioneStampa& f) { ScegliUscita(f, 1); }});
        w->Elabora();
        EXPECT_EQ(copione.mostrati(), 1u);
    }
    QStringList messaggi;
    for (const auto& m : ui.messages) messaggi << m.prompt;
    EXPECT_EQ(cn->TransactionLevel(), 0);
    // If the date was not stored, the failure prints the messages shown during the run, which tell
    // where the real settlement stopped.
    EXPECT_EQ(ultima(), "2024-01-31") << messaggi.join('|').toStdString();
    EXPECT_EQ(cn->Scalar("SELECT count(*) FROM [Liquidazioni Periodiche] WHERE [MeseVersamento] = '01'").toDouble(), 1);
    // The expected 132 is the tax due less the deductible tax of the two rows; on a mismatch the
    // previewed lines that contain digits are printed to show the calculation.
    EXPECT_EQ(cn->Scalar("SELECT [Importo_versato] FROM [Liquidazioni Periodiche] WHERE [MeseVersamento] = '01'")
                  .toDouble(),
              132)
        << anteprima.filter(QRegularExpression("[0-9]")).join('\n').toStdString();
    EXPECT_TRUE(anteprima.join('\n').contains("ANNOTAZIONE PERIODICA D'IMPOSTA I.V.A. DEL PERIODO GENNAIO 2024"));
    EXPECT_EQ(w->txtMese->text(), "02");
}

} // namespace

// Instantiates the parameterised tests above; without an instantiation googletest has no parameter
// to run them with.
RAVO_BOTH_KINDS(ElaboraLiquidazione);
