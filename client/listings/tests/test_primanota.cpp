// The journal print dialog on a small journal: the registration-range preset, the
// customer or supplier field that follows the sub-account, both output paths
// through the dialog with the real listing service, the empty selection, the
// rows-per-page refusal and the stored report format.
#include "ListingTest.h"
#include "common/modComuniRavo.h"
#include "journal/clsPrimaNota.h"
#include "journal/clsStampaPrimaNota.h"
#include "listings/frmStampaPrimaNota.h"
#include "runtime/VbRuntime.h"
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

using namespace ravo;
using namespace ravo::client;
using namespace ravo::test;

namespace {

class StampaPrimaNotaDialogo : public ListingTest {
public:
    void SetUp() override {
        ListingTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        esegui(QStringLiteral("DELETE FROM [Prima Nota]"));
        esegui(QStringLiteral("DELETE FROM [Saldi Piano Dei Conti]"));
        esegui(QStringLiteral("DELETE FROM [Anagrafica Clienti]"));
        esegui(QStringLiteral("DELETE FROM [Anagrafica Fornitori]"));
        esegui(QStringLiteral("INSERT INTO [Anagrafica Clienti] ([Codice Cliente], [Ragione Sociale], [SottocontoApparten]) "
                              "VALUES ('000123', 'Rossi Mario', '0105003')"));
        esegui(QStringLiteral("INSERT INTO [Anagrafica Fornitori] ([Codice Cliente], [Ragione Sociale], [SottocontoApparten]) "
                              "VALUES ('000123', 'Bianchi Fornitore', '0201001')"));
        PianoConti();
        esegui(QStringLiteral("DELETE FROM [Causali Contabili]"));
        esegui(QStringLiteral("INSERT INTO [Causali Contabili] ([CodiceCausale], [DescrizioneCausale], [OperativitaContabile]) "
                              "VALUES ('FV', 'Fattura di vendita', '0')"));
        clsPrimaNota pn;
        pn.cn = cn;
        auto riga = [&pn](const char* numero, const char* riga, const char* da, const char* conto, const char* importo,
                          const char* cliente) {
            RigaPrimaNota r;
            r.DataRegistrazione = r.DataCompetenza = r.DataDocumento = Variant("01/03/2024");
            r.NumeroRegistrazione = Variant(numero);
            r.TipoRigaIvaNormale = Variant("");
            r.NumRigaAVideo = Variant(riga);
            r.DareAvere = Variant(da);
            r.ContoPrimaNota = Variant(conto);
            r.TipoRegistroIva = Variant("0");
            r.NumRegistroIva = Variant("00");
            r.CodiceCausale = Variant("FV");
            r.ImportoMovimento = Variant(Currency::fromDecimalText(QString::fromLatin1(importo)));
            r.Cambio = Variant(1.0);
            if (*cliente) {
                r.IndClienteFornitore = Variant("C");
                r.CodClienteFornitore = Variant(cliente);
            }
            bool cancel = false;
            ASSERT_TRUE(pn.SalvaRecord(r, Variant("PC1"), 1, cancel));
        };
        riga("00001", "001", "D", "0105003", "122", "000123");
        riga("00001", "002", "A", "0401001", "122", "");
        riga("00002", "001", "D", "0101001", "50", "");
        riga("00002", "002", "A", "0401001", "40", "");
    }
    void TearDown() override {
        w.reset();
        ListingTest::TearDown();
    }
    void apri() {
        w = std::make_unique<frmStampaPrimaNota>();
        w->show();
        w->activateWindow();   // no window manager on a bare X server does it
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    }
    void stampa(int destinazione) { mostrati = stampaCon(w.get(), w->acbControlli, destinazione); }
    QStringList messaggi() const {
        QStringList r;
        for (const auto& m : ui.messages) r << m.prompt;
        return r;
    }
    std::unique_ptr<frmStampaPrimaNota> w;
    size_t mostrati = 0;
};

// The preset of the journal window: numeric bounds as five digits, others left alone.
TEST_P(StampaPrimaNotaDialogo, Preimpostazione) {
    apri();
    EXPECT_EQ(w->txtUltimoNumero->text(), QStringLiteral("00002"));
    struct Caso {
        const char *da, *a, *attesoDa, *attesoA;
    };
    const Caso casi[] = {{"123", "123", "00123", "00123"},
                         {"7", "", "00007", "00123"},
                         {"abc", "45", "00007", "00045"}};
    for (const Caso& c : casi) {
        w->CaricaDatiStampaPrimaNota(QString::fromLatin1(c.da), QString::fromLatin1(c.a));
        EXPECT_EQ(w->txtDaRegistrazione->text(), QString::fromLatin1(c.attesoDa)) << c.da;
        EXPECT_EQ(w->txtARegistrazione->text(), QString::fromLatin1(c.attesoA)) << c.a;
    }
    esci(w->txtDaRegistrazione, QStringLiteral("0"));
    EXPECT_EQ(w->txtDaRegistrazione->text(), QString());
}

// The customer or supplier field follows the sub-account's kind: a customer
// account opens it as "Cliente", a supplier account keeps the typed code as
// "Fornitore", any other account empties and closes it.
TEST_P(StampaPrimaNotaDialogo, ClienteFornitore) {
    apri();
    EXPECT_FALSE(w->txtCliFor->isEnabled());
    EXPECT_TRUE(w->lblCliFor->isHidden());
    esci(w->txtSottoconto, QStringLiteral("0105003"));
    EXPECT_FALSE(w->lblCliFor->isHidden());
    EXPECT_EQ(w->lblCliFor->text(), QStringLiteral("Cliente"));
    ASSERT_TRUE(w->txtCliFor->isEnabled());
    // Printing with the customer field empty: "Campo obbligatorio.", focus on the field.
    CliccaStrumento(w.get(), w->acbControlli, QStringLiteral("mnuStampa"));
    EXPECT_EQ(messaggi(), QStringList{QStringLiteral("Campo obbligatorio.")});
    EXPECT_EQ(QApplication::focusWidget(), w->txtCliFor);
    ui.messages.clear();
    esci(w->txtCliFor, QStringLiteral("123"));
    EXPECT_EQ(w->txtCliFor->text(), QStringLiteral("000123"));
    EXPECT_EQ(w->txtRagSociale->text(), QStringLiteral("Rossi Mario"));

    w->txtSottoconto->setText(QStringLiteral("0201001"));
    EXPECT_EQ(w->lblCliFor->text(), QStringLiteral("Fornitore"));
    EXPECT_EQ(w->txtCliFor->text(), QStringLiteral("000123"));
    EXPECT_TRUE(w->txtCliFor->isEnabled());

    w->txtSottoconto->setText(QStringLiteral("0401001"));
    EXPECT_TRUE(w->lblCliFor->isHidden());
    EXPECT_EQ(w->lblCliFor->text(), QString());
    EXPECT_EQ(w->txtCliFor->text(), QString());
    EXPECT_EQ(w->txtRagSociale->text(), QString());
    EXPECT_FALSE(w->txtCliFor->isEnabled());
    EXPECT_TRUE(ui.messages.empty());
}

// The report path: the work table of this workstation filled by the service and
// shown with its title; the text path: the service's text printed, its file gone.
TEST_P(StampaPrimaNotaDialogo, Percorsi) {
    apri();
    clsKelmo_RegistraAnteprima(true);
    w->chkStampaFormatoReport->setChecked(true);
    stampa(1);
    EXPECT_EQ(mostrati, 1u);
    EXPECT_TRUE(ha(QStringLiteral("STAMPA PRIMA NOTA")));
    EXPECT_TRUE(ha(QStringLiteral("Fattura di vendita")));
    const QString sql = frmStampaPrimaNota::QueryStampaPrimaNota(client::modComuniRavo::GetNomeComputer());
    const std::vector<Riga> r = righe(sql);
    ASSERT_EQ(r.size(), 4u);
    const Variant tabella = cn->Scalar(QStringLiteral("SELECT count(*) FROM [%1] WHERE [ClientName] = ?")
                                           .arg(clsStampaPrimaNota::TabellaElaborazione),
                                       {Variant(client::modComuniRavo::GetNomeComputer())});
    EXPECT_EQ(tabella.toLong(), 4);
    // A zero amount reads Null (it prints blank).
    int nulli = 0;
    for (const Riga& x : r) nulli += x.at(QStringLiteral("dareformatted")).isNull() ? 1 : 0;
    EXPECT_EQ(nulli, 2);

    pagine.clear();
    w->chkStampaFormatoReport->setChecked(false);
    w->txtRighePagina->setText(QStringLiteral("60"));
    stampa(1);
    EXPECT_EQ(mostrati, 1u);
    EXPECT_FALSE(pagine.empty());
    EXPECT_TRUE(ha(QStringLiteral("00002")));
    EXPECT_TRUE(QDir(home.path() + QStringLiteral("/Temp")).entryList({QStringLiteral("StamPrim*")}, QDir::Files).isEmpty());
    EXPECT_TRUE(ui.messages.empty()) << messaggi().join(QLatin1Char('|')).toStdString();
}

// A selection with no journal line: the service says so, no destination is asked,
// no report and no file; too few rows a page are refused before anything runs.
TEST_P(StampaPrimaNotaDialogo, NessunDatoERighe) {
    apri();
    clsKelmo_RegistraAnteprima(true);
    w->CaricaDatiStampaPrimaNota(QStringLiteral("50"), QStringLiteral("60"));
    for (bool report : {true, false}) {
        ui.messages.clear();
        w->chkStampaFormatoReport->setChecked(report);
        w->txtRighePagina->setText(QStringLiteral("60"));
        stampa(1);
        EXPECT_EQ(mostrati, 0u) << report;
        EXPECT_EQ(messaggi(), QStringList{QStringLiteral("Nessun dato da stampare.")}) << report;
        for (const auto& m : ui.messages) EXPECT_EQ(m.transactionLevel, 0) << report;
    }
    EXPECT_TRUE(pagine.empty());
    EXPECT_TRUE(QDir(home.path() + QStringLiteral("/Temp")).entryList({QStringLiteral("StamPrim*")}, QDir::Files).isEmpty());

    ui.messages.clear();
    w->CaricaDatiStampaPrimaNota(QStringLiteral("1"), QStringLiteral("2"));
    for (const char* righePagina : {"", "11"}) {
        w->txtRighePagina->setText(QString::fromLatin1(righePagina));
        stampa(1);
        EXPECT_EQ(mostrati, 0u);
    }
    EXPECT_EQ(ui.messages.size(), 2u);
    EXPECT_TRUE(pagine.empty());
}

// Closing stores the report-format box as "0" or "1".
TEST_P(StampaPrimaNotaDialogo, FormatoSalvato) {
    auto valore = [this] {
        return vb::AsText(cn->Scalar(QStringLiteral("SELECT [Valore riferimento] FROM [Riferimenti Standard] "
                                                    "WHERE [Nome riferimento] = 'Stampa prima nota - Formato report'")));
    };
    apri();
    EXPECT_FALSE(w->chkStampaFormatoReport->isChecked());
    w->chkStampaFormatoReport->setChecked(true);
    CliccaStrumento(w.get(), w->acbControlli, QStringLiteral("mnuEsci"));
    EXPECT_EQ(valore(), QStringLiteral("1"));
    apri();
    EXPECT_TRUE(w->chkStampaFormatoReport->isChecked());
    w->chkStampaFormatoReport->setChecked(false);
    w->close();
    EXPECT_EQ(valore(), QStringLiteral("0"));
}

RAVO_BOTH_KINDS(StampaPrimaNotaDialogo);

} // namespace
