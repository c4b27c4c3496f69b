// The balance-sheet window: when the previous year's result must be carried (and
// on which sub-account), the report print on the page model (bold groups and
// accounts, the period text, amounts in the currency's decimals, the company and
// the processing firm), the text print through a file of its own, the refusals
// and the two remembered settings.
#include "client/administration/frmBilancio.h"
#include "PianoContiTest.h"
#include "common/modComuniRavo.h"
#include "controls/ActiveBar.h"
#include "inputs/TextBoxDate.h"
#include "listings/tests/ListingTest.h"
#include "runtime/VbRuntime.h"
#include <QCheckBox>
#include <QLineEdit>

using namespace ravo;
using namespace ravo::client;
using namespace ravo::test;

namespace {

const QString kVuota = QStringLiteral("__/__/____");
const QDate kOggi(2024, 6, 15);

class Bilancio : public ListingTest {
public:
    void SetUp() override {
        ListingTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        frmBilancio::Oggi = [] { return kOggi; };
        for (const char* t : {"Prima Nota", "Saldi Piano Dei Conti", "Piano Dei Conti", "Progressivi Azienda Ravo"})
            esegui(QStringLiteral("DELETE FROM [%1]").arg(QString::fromLatin1(t)));
        esegui(QStringLiteral("DELETE FROM [Riferimenti Standard] WHERE [Nome riferimento] IN (?, ?)"),
               {Variant(frmBilancio::kChiaveRisultato), Variant(frmBilancio::kChiaveFormato)});
        esegui(QStringLiteral("INSERT INTO [Progressivi Azienda Ravo] ([DataAperturaBilancio]) VALUES (NULL)"));
        esegui(QStringLiteral("UPDATE [Tabella Azienda] SET [Mese chiusura fiscale] = 12, [Ragione Sociale] = 'ROSSI SRL', "
                              "[Partita Iva] = '01234567890'"));
        const char* piano[][3] = {
            {"01", "Attivo", "0"},          {"0101", "Disponibilità", ""},    {"0101001", "Cassa", ""},
            {"02", "Passivo", "0"},         {"0201", "Debiti", ""},           {"0201001", "Fornitori", ""},
            {"0202", "Patrimonio", ""},     {"0202001", "Utile anno precedente", ""},
            {"05", "Costi", "1"},           {"0501", "Acquisti", ""},         {"0501001", "Merci c/acquisti", ""},
            {"06", "Ricavi", "1"},          {"0601", "Vendite", ""},          {"0601001", "Merci c/vendite", ""}};
        InserisciPianoConti(cn, piano);
        riga("D", "0101001", "10/02/2024", "1234.5");
        riga("A", "0201001", "10/02/2024", "334.5");
        riga("D", "0501001", "11/02/2024", "100");
        riga("A", "0601001", "12/02/2024", "1000");
    }
    void TearDown() override {
        w.reset();
        frmBilancio::Oggi = [] { return QDate::currentDate(); };
        ListingTest::TearDown();
    }
    void riga(const char* da, const char* conto, const char* data, const char* importo) {
        const Variant d(vb::CDate(Variant(QString::fromLatin1(data))));
        esegui(QStringLiteral("INSERT INTO [Prima Nota] ([NumeroRegistrazione], [TipoRigaIvaNormale], [NumRigaAVideo], "
                              "[DareAvere], [ContoPrimaNota], [DataRegistrazione], [DataCompetenza], [ImportoMovimento]) "
                              "VALUES (?, '', '001', ?, ?, ?, ?, ?)"),
               {Variant(QStringLiteral("%1").arg(++m_numero, 5, 10, QLatin1Char('0'))), Variant(da), Variant(conto), d, d,
                Variant(Currency::fromDecimalText(QString::fromLatin1(importo)))});
    }
    // The focus is in the field (a date field's own box included).
    static bool haFuoco(QWidget* campo) {
        QWidget* f = QApplication::focusWidget();
        return f && (f == campo || campo->isAncestorOf(f));
    }
    void apri() {
        w = std::make_unique<frmBilancio>();
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    }
    // Prints with the destination dialog answered (1 the preview, -1 cancel); how
    // many times it showed.
    size_t stampa(int destinazione) {
        pagine.clear();
        clsKelmo_RegistraAnteprima(true);
        return stampaCon(w.get(), w->acbControlli, destinazione);
    }
    void periodo(const QString& da, const QString& a) {
        w->txtDaData->SetText(da.isEmpty() ? kVuota : da);
        w->txtAData->SetText(a.isEmpty() ? kVuota : a);
    }
    std::unique_ptr<frmBilancio> w;

private:
    int m_numero = 0;
};

// The previous-year field: read-only once the year has a real opening date; else
// editable exactly when the period starts before the logical opening and reaches it.
TEST_P(Bilancio, StatoEsercizioPrecedente) {
    const struct Caso {
        const char* apertura;   // stored real opening date, "" none
        int mese;               // fiscal closing month
        const char *da, *a;     // the period ("" empty)
        const char* logica;     // the logical opening shown
        bool abilitato;
    } casi[] = {
        {"2024-01-01", 12, "01/12/2023", "31/12/2024", "01/01/2024", false},
        {"", 12, "01/12/2023", "31/12/2024", "01/01/2024", true},
        {"", 12, "01/01/2024", "31/12/2024", "01/01/2024", false},   // D equal to L
        {"", 12, "", "", "01/01/2024", true},                         // 01/01/1900 - 31/12/2099
        {"", 12, "01/12/2023", "31/12/2023", "01/01/2024", false},    // ends before L
        {"", 6, "", "", "01/07/2023", true},                          // year from July
        {"", 0, "01/12/2023", "", "01/01/2024", true},
        {"", 13, "", "31/12/2023", "01/01/2024", false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3-%4").arg(QLatin1String(c.apertura)).arg(c.mese).arg(QLatin1String(c.da), QLatin1String(c.a)).toStdString());
        esegui(QStringLiteral("UPDATE [Progressivi Azienda Ravo] SET [DataAperturaBilancio] = ?"),
               {*c.apertura ? Variant(vb::CDate(Variant(QString::fromLatin1(c.apertura)))) : Variant::null()});
        esegui(QStringLiteral("UPDATE [Tabella Azienda] SET [Mese chiusura fiscale] = ?"), {Variant(qint16(c.mese))});
        apri();
        EXPECT_EQ(w->txtDataLogicaApertura->text(), QString::fromLatin1(c.logica));
        EXPECT_EQ(w->txtDataAperturaBilancio->text(), *c.apertura ? QStringLiteral("01/01/2024") : QString());
        periodo(QString::fromLatin1(c.da), QString::fromLatin1(c.a));
        w->ImpostaStatoEsercizioAnnoPrecedente();
        EXPECT_EQ(w->txtRisultatoAnnoPrec->isEnabled(), c.abilitato);
        w->close();
        w.reset();
    }
}

// The report: groups and accounts bold, sub-accounts plain, amounts with the
// currency's decimals, the period text for each pair of bounds, the company and
// the processing firm.
TEST_P(Bilancio, StampaReport) {
    esegui(QStringLiteral("UPDATE [Progressivi Azienda Ravo] SET [DataAperturaBilancio] = ?"),
           {Variant(vb::CDate(Variant(QStringLiteral("01/01/2024"))))});
    const struct {
        const char *da, *a, *periodo;
        qint16 decimali;
        const char* cassa;
    } casi[] = {{"01/01/2024", "31/12/2024", " Dal 01/01/2024  al 31/12/2024", 2, "1.234,50"},
                {"01/01/2024", "", " Dal 01/01/2024", 0, "1.235"},
                {"", "31/12/2024", " Al 31/12/2024", 2, "1.234,50"},
                {"", "", "", 3, "1.234,500"}};
    const qint16 decimaliPrima = mrc::Decimali_importi;
    for (const auto& c : casi) {
        SCOPED_TRACE(c.periodo);
        mrc::Decimali_importi = c.decimali;
        apri();
        w->chkStampaFormatoReport->setChecked(true);
        periodo(QString::fromLatin1(c.da), QString::fromLatin1(c.a));
        w->txtDataStampa->SetText(QStringLiteral("20/06/2024"));
        std::vector<TestoPagina> testi;
        client::clsKelmo::RegistraGestoreDestinazione(1, [&testi](client::clsKelmo& k, QWidget*) {
            for (qint32 p = 0; p < k.Documento().PageCount(); ++p)
                for (const TestoPagina& t : TestiPagina(k.Documento(), p)) testi.push_back(t);
        });
        CopioneDestinazione copione({scegli(1)});
        CliccaStrumento(w.get(), w->acbControlli, QStringLiteral("mnuStampa"));
        EXPECT_EQ(copione.mostrati(), 1u);
        ASSERT_TRUE(ui.messages.empty()) << ui.messages.front().prompt.toStdString();
        auto trova = [&testi](const QString& s) -> const TestoPagina* {
            for (const TestoPagina& t : testi)
                if (t.testo.trimmed() == s) return &t;
            return nullptr;
        };
        for (const auto& [testo, grassetto] : std::vector<std::pair<QString, bool>>{
                 {QStringLiteral("01"), true}, {QStringLiteral("01.01"), true}, {QStringLiteral("01.01.001"), false},
                 {QStringLiteral("02.01"), true}, {QStringLiteral("02.01.001"), false}, {QStringLiteral("Cassa"), false},
                 {QStringLiteral("Attivo"), true}}) {
            const TestoPagina* t = trova(testo);
            ASSERT_NE(t, nullptr) << testo.toStdString();
            EXPECT_EQ(t->bold, grassetto) << testo.toStdString();
        }
        EXPECT_NE(trova(QString::fromLatin1(c.cassa)), nullptr) << c.cassa;
        EXPECT_NE(trova(QStringLiteral("ROSSI SRL")), nullptr);
        EXPECT_NE(trova(QStringLiteral("20/06/2024")), nullptr);
        EXPECT_NE(trova(mrc::TestoElaboratoPresso(QStringLiteral(" P.IVA: "))), nullptr);
        if (*c.periodo) EXPECT_NE(trova(QString::fromLatin1(c.periodo).trimmed()), nullptr) << c.periodo;
        else for (const TestoPagina& t : testi) EXPECT_FALSE(t.testo.contains(QStringLiteral(" al "))) << t.testo.toStdString();
        client::clsKelmo::RegistraGestoreDestinazione(1, {});
        w->close();
        w.reset();
    }
    mrc::Decimali_importi = decimaliPrima;
}

// Report refusals and silences: no rows for this computer, a cancelled destination.
TEST_P(Bilancio, ReportSenzaDatiEAnnullato) {
    esegui(QStringLiteral("UPDATE [Progressivi Azienda Ravo] SET [DataAperturaBilancio] = ?"),
           {Variant(vb::CDate(Variant(QStringLiteral("01/01/2024"))))});
    apri();
    w->chkStampaFormatoReport->setChecked(true);
    w->txtDataStampa->SetText(QStringLiteral("20/06/2024"));
    EXPECT_EQ(stampa(-1), 1u);   // cancelled: nothing printed, nothing said
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_TRUE(pagine.empty());
    esegui(QStringLiteral("DELETE FROM [Prima Nota]"));
    EXPECT_EQ(stampa(1), 0u);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].prompt, QStringLiteral("Nessun dato da stampare."));
    EXPECT_EQ(ui.messages[0].title, QStringLiteral("Bilancio contabile"));
}

// The checks before a print, each with its message and the field that gets the focus.
TEST_P(Bilancio, Rifiuti) {
    apri();   // no opening date, empty period: the previous-year field is mandatory
    ASSERT_TRUE(w->txtRisultatoAnnoPrec->isEnabled());
    struct Caso {
        const char* risultato;
        const char* dataStampa;
        const char* messaggio;
        QWidget* fuoco;
    };
    const Caso casi[] = {{"0202001", "", "Campo obbligatorio.\nData di stampa", w->txtDataStampa},
                         {"", "20/06/2024", "Campo obbligatorio.\nSottoconto risultato di esercizio precedente", w->txtRisultatoAnnoPrec},
                         {"0501001", "20/06/2024", "Inserire un sottoconto della situazione patrimoniale.",
                          w->txtRisultatoAnnoPrec}};
    for (bool report : {true, false}) {
        for (const Caso& c : casi) {
            SCOPED_TRACE(std::string(c.messaggio) + (report ? " report" : " testo"));
            ui.messages.clear();
            w->chkStampaFormatoReport->setChecked(report);
            w->txtRisultatoAnnoPrec->setText(QString::fromLatin1(c.risultato));
            w->txtDataStampa->SetText(*c.dataStampa ? QString::fromLatin1(c.dataStampa) : kVuota);
            w->Elabora();
            QApplication::processEvents();
            ASSERT_EQ(ui.messages.size(), 1u);
            EXPECT_EQ(ui.messages[0].prompt, QString::fromLatin1(c.messaggio));
            EXPECT_EQ(ui.messages[0].title, QStringLiteral("Bilancio contabile"));
            EXPECT_TRUE(haFuoco(c.fuoco));
        }
    }
    // A sub-account outside the balance sheet is refused when the field is left too.
    ui.messages.clear();
    w->txtRisultatoAnnoPrec->setFocus();
    esci(w->txtRisultatoAnnoPrec, QStringLiteral("0601001"));
    ASSERT_FALSE(ui.messages.empty());
    EXPECT_EQ(ui.lastMessage().prompt, QStringLiteral("Inserire un sottoconto della situazione patrimoniale."));
    EXPECT_TRUE(haFuoco(w->txtRisultatoAnnoPrec));
}

// The text print: the service's pages reach the destination through a file of the
// run, which is gone afterwards; too few rows per page are the service's refusal;
// a failing service is told, not taken for an empty print.
TEST_P(Bilancio, StampaTesto) {
    esegui(QStringLiteral("UPDATE [Progressivi Azienda Ravo] SET [DataAperturaBilancio] = ?"),
           {Variant(vb::CDate(Variant(QStringLiteral("01/01/2024"))))});
    apri();
    ASSERT_FALSE(w->chkStampaFormatoReport->isChecked());
    w->txtDataStampa->SetText(QStringLiteral("20/06/2024"));
    w->txtRighePagina->setText(QStringLiteral("60"));
    EXPECT_EQ(stampa(1), 1u);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_TRUE(ha(QStringLiteral("Merci c/vendite")));
    EXPECT_TRUE(ha(QStringLiteral("1.234,50")));
    const QDir temp(home.path() + QStringLiteral("/Temp"));
    EXPECT_TRUE(temp.entryList({QStringLiteral("Bilancio*")}, QDir::Files).isEmpty());

    for (const char* righe : {"11", "0", "abc"}) {
        SCOPED_TRACE(righe);
        ui.messages.clear();
        w->txtRighePagina->setText(QString::fromLatin1(righe));
        EXPECT_EQ(stampa(1), 0u);
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].prompt, QStringLiteral("Le righe per pagina devono essere più di 11."));
    }

    ui.messages.clear();
    w->txtRighePagina->setText(QStringLiteral("60"));
    esegui(QStringLiteral("DROP TABLE [Saldi Piano Dei Conti]"));
    cn->InvalidateCatalog();
    EXPECT_EQ(stampa(1), 0u);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].prompt.startsWith(QStringLiteral("Errore non gestito. Codice: ")))
        << ui.messages[0].prompt.toStdString();
    EXPECT_EQ(ui.messages[0].title, QStringLiteral("Bilancio contabile"));
}

// The two remembered settings: the sub-account (an empty one too) and the format,
// a stored format other than 0 or 1 leaving the box unchecked.
TEST_P(Bilancio, Impostazioni) {
    apri();
    EXPECT_FALSE(w->chkStampaFormatoReport->isChecked());
    EXPECT_EQ(w->txtRisultatoAnnoPrec->text(), QString());
    w->txtRisultatoAnnoPrec->setText(QStringLiteral("0202001"));
    w->chkStampaFormatoReport->setChecked(true);
    w->close();
    apri();
    EXPECT_EQ(w->txtRisultatoAnnoPrec->text(), QStringLiteral("0202001"));
    EXPECT_EQ(w->txtDesSottoconto->text(), QStringLiteral("Utile anno precedente"));
    EXPECT_TRUE(w->chkStampaFormatoReport->isChecked());
    w->txtRisultatoAnnoPrec->clear();
    w->close();
    apri();
    EXPECT_EQ(w->txtRisultatoAnnoPrec->text(), QString());
    w->close();
    for (const char* valore : {"7", "x", "-1", "0"}) {
        esegui(QStringLiteral("UPDATE [Riferimenti Standard] SET [Valore riferimento] = ? WHERE [Nome riferimento] = ?"),
               {Variant(valore), Variant(frmBilancio::kChiaveFormato)});
        apri();
        EXPECT_EQ(w->chkStampaFormatoReport->isChecked(), std::string(valore) == "-1") << valore;
        w->close();
    }
    EXPECT_TRUE(ui.messages.empty());
}

RAVO_BOTH_KINDS(Bilancio);

} // namespace
