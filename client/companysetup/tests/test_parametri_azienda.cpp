// The accounting parameters window: the round trip of its 72 columns, the
// defaults of an empty row, the checks on saving, the one transaction of the
// three writes and the reload of the run-time parameters after a save.
#include "SetupTest.h"
#include "common/modComuniRavo.h"
#include "companysetup/frmParametriAzienda.h"
#include "fields/tests/RispostaLista.h"
#include "inputs/TextBoxDate.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QRadioButton>
#include <cmath>

using namespace ravo;
using namespace ravo::client;
using namespace ravo::test;

// kAzienda, Colonna, colonne and uguale as the company record's test names its own: a
// namespace of its own keeps them apart when the sources share a unit.
namespace parametri_azienda {
namespace {

const QString kAzienda = QStringLiteral("Tabella Azienda");
const QString kParametri = QStringLiteral("Parametri Ravo");

// One column: the value set by SQL and the value expected after open and save.
struct Colonna {
    const QString& tabella;
    const char* nome;
    Variant valore;
    Variant atteso;
};

std::vector<Colonna> colonne() {
    auto c = [](const QString& t, const char* n, Variant v) { return Colonna{t, n, v, v}; };
    std::vector<Colonna> r = {
        c(kAzienda, "Valuta di conto", "L"), c(kAzienda, "Simbolo valuta conto", "Lit"),
        c(kAzienda, "Descrizione valuta conto", "Lira italiana"), c(kAzienda, "Cambio fisso LIRE/EURO", 1936.27),
        c(kAzienda, "Data reale passaggio EURO", QDate(2002, 1, 1)),
        c(kAzienda, "Data logica passaggio EURO", QDate(2001, 12, 31)), c(kAzienda, "Codice valuta EURO", "06"),
        c(kAzienda, "Codice valuta LIRE", "16"), c(kAzienda, "Decimali importi", 0), c(kAzienda, "Decimali cambi", 6),
        c(kAzienda, "Mese chiusura fiscale", 6), c(kAzienda, "IAutorizBolliVirt", 1),
        c(kAzienda, "ModalitaContabilizzEffetti", 1),
    };
    const char* registri[] = {"NumRegIVAVendite",      "NumRegIVAVenditeLiq",      "NumRegIvaAcquisti",
                              "NumRegIVAAcquistiLiq",  "NumRegIVACorrispScorp",    "NumRegIVACorrispScorpLiq",
                              "NumRegIVACorrispVentil", "NumRegIVACorrispVentilLiq", "NumRegIVASospensione"};
    for (int i = 0; i < 9; ++i) r.push_back(c(kParametri, registri[i], QString::number(i + 1)));
    static const QStringList gruppi = {"GruppoConto1Fornitori", "GruppoConto2Fornitori", "GruppoConto3Fornitori",
                                       "GruppoConto4Fornitori", "GruppoConto5Fornitori", "GruppoConto1Clienti",
                                       "GruppoConto2Clienti",   "GruppoConto3Clienti",   "GruppoConto4Clienti",
                                       "GruppoConto5Clienti"};
    static std::vector<QByteArray> nomiGruppi;
    nomiGruppi.clear();
    for (const QString& g : gruppi) nomiGruppi.push_back(g.toLatin1());
    for (int i = 0; i < 10; ++i) r.push_back(c(kParametri, nomiGruppi[size_t(i)].constData(), QStringLiteral("%1").arg(1401 + i)));
    // Not shown: always written "0".
    r.push_back(Colonna{kParametri, "IndGiornMacchina", "1", "0"});
    r.push_back(Colonna{kParametri, "GestionePartiteAperte", "1", "0"});
    for (const char* flag :
         {"GestioneStoricoContabile", "GestioneLingue", "DescrizSupplemRegIVA", "PeriodicitaLiquidazione",
          "GestMonteAcquistiUnico", "ParaRavoCampoLibero1", "ParaRavoCampoLibero2", "GestioneProrataIVA", "IVAArt74Ter",
          "IndValoreStatisticoAcquisti", "IndValoreStatisticoCessioni", "GestDataCompetenzaIVA", "RifLibGioRegistriIVA",
          "RifDocContrRegistriIVA", "IndOrdinamRegistriIVA", "IndIVAAutotrasportatori", "VersamentoIVA4Trim",
          "NumPagineAutoRegIVA", "NumPagineAutoLibGior", "RegIVASemSoloContiEco"})
        r.push_back(c(kParametri, flag, "1"));
    for (auto [nome, valore] : {std::pair{"ParaRavoCampoLibero3", "A"}, std::pair{"ParaRavoCampoLibero4", "B"},
                                std::pair{"ParaRavoCampoLibero5", "12"}, std::pair{"ParaRavoCampoLibero6", "34"},
                                std::pair{"ParaRavoCampoLibero7", "C"}, std::pair{"ParaRavoCampoLibero8", "Nota libera"},
                                std::pair{"ModalitaRiepilogoCessioni", "2"}, std::pair{"ModalitaRiepilogoAcquisti", "3"},
                                std::pair{"CodIVA74Ter", "22"}, std::pair{"NumDecIntra", "2"},
                                std::pair{"NumDecLiquidazione", "3"}, std::pair{"TipoRegLiquidazione", "2"},
                                std::pair{"NumRegLiquidazione", "03"}})
        r.push_back(c(kParametri, nome, valore));
    r.push_back(c(kParametri, "PercentualeProrata", 12.5));
    r.push_back(c(kParametri, "SogliaAmmIntegrale", 516.46));
    r.push_back(c(kParametri, "PercAbbattimAmmAnno1", 50.0));
    r.push_back(c(kParametri, "PercManutenzioniDeducibili", 5.25));
    r.push_back(c(kParametri, "regimeContabile", 1));
    return r;
}

// Compares a stored value with the expected one by the expected value's kind.
::testing::AssertionResult uguale(const Variant& letto, const Variant& atteso) {
    if (letto.isNull()) return ::testing::AssertionFailure() << "Null";
    if (atteso.isDate()) {
        if (letto.toDate().date() == atteso.toDate().date()) return ::testing::AssertionSuccess();
    } else if (atteso.isString()) {
        if (vb::AsText(letto).trimmed() == atteso.toString()) return ::testing::AssertionSuccess();
    } else if (std::abs(letto.toDouble() - atteso.toDouble()) < 1e-6) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << vb::AsText(letto).toStdString() << " instead of "
                                         << vb::AsText(atteso).toStdString();
}

class ParametriAzienda : public SetupTest<frmParametriAzienda> {
public:
    void caricaTutto() {
        for (const QString& t : {kAzienda, kParametri}) {
            QStringList nomi;
            std::vector<Variant> valori;
            for (const Colonna& c : colonne())
                if (&c.tabella == &t || c.tabella == t) {
                    nomi << QString::fromUtf8(c.nome);
                    valori.push_back(c.valore);
                }
            nomi << QStringLiteral("clientName");
            valori.push_back(Variant(QStringLiteral("ALTRO")));
            if (t == kParametri) {
                nomi << QStringLiteral("MeseChiusuraFiscale") << QStringLiteral("NumeroDecimali");
                valori.push_back(Variant(QStringLiteral("09")));
                valori.push_back(Variant(3));
            }
            riga(t, nomi, valori);
        }
    }
};

// Every column set by SQL survives open and save unchanged (the two hidden ones
// become "0"); the columns that are not the window's are left alone.
TEST_P(ParametriAzienda, AndataERitorno) {
    caricaTutto();
    apri();
    EXPECT_FALSE(w->DatiModificati);
    EXPECT_TRUE(ui.messages.empty()) << ui.messages[0].prompt.toStdString();
    EXPECT_TRUE(w->optValConto[0]->isChecked());
    EXPECT_EQ(w->txtDesEuro->text().isEmpty(), false) << "the currency description is shown";
    EXPECT_TRUE(w->txtRegistroIva->isEnabled());
    EXPECT_TRUE(w->txtPercIvaIndetraibile->isEnabled());
    strumento(QStringLiteral("mnuSalva"));
    ASSERT_TRUE(ui.messages.empty()) << ui.messages[0].prompt.toStdString();
    EXPECT_FALSE(w->DatiModificati);
    const auto tutte = colonne();
    EXPECT_EQ(tutte.size(), 72u);
    for (const Colonna& c : tutte)
        EXPECT_TRUE(uguale(colonna(c.tabella, QString::fromUtf8(c.nome)), c.atteso)) << c.nome;
    EXPECT_EQ(vb::AsText(colonna(kParametri, QStringLiteral("MeseChiusuraFiscale"))), QStringLiteral("09"));
    EXPECT_EQ(colonna(kParametri, QStringLiteral("NumeroDecimali")).toLong(), 3);
    EXPECT_EQ(colonna(kParametri, QStringLiteral("hWnd")).toLong(), mrc::HandleFinestra(w.get()));
}

// A row of Nulls shows the defaults; "01" of the register number is emptied by
// the summary register; a specific register then needs its number.
TEST_P(ParametriAzienda, RigaVuota) {
    riga(kAzienda, {QStringLiteral("clientName")}, {Variant::null()});
    riga(kParametri, {QStringLiteral("clientName")}, {Variant::null()});
    apri();
    EXPECT_TRUE(ui.messages.empty());
    for (int i = 0; i < 8; ++i) EXPECT_EQ(w->txtNumRegistri[size_t(i)]->text(), QStringLiteral("0")) << i;
    EXPECT_EQ(w->txtNumRegistri[8]->text(), QString());
    EXPECT_EQ(w->txtDecimaliImporti->text(), QStringLiteral("0"));
    EXPECT_EQ(w->txtDecimaliCambi->text(), QStringLiteral("5"));
    EXPECT_EQ(w->txtDataRealeEuro->Text(), QStringLiteral("__/__/____"));
    EXPECT_FALSE(w->chkProrata->isChecked());
    EXPECT_FALSE(w->txtPercIvaIndetraibile->isEnabled());
    EXPECT_EQ(w->cmbLiquidazioneSu->currentIndex(), 0);
    EXPECT_EQ(w->txtRegistroIva->text(), QString());
    EXPECT_FALSE(w->txtRegistroIva->isEnabled());
    EXPECT_FALSE(w->DatiModificati);

    digita(w->txtMeseChiusuraFiscale, QStringLiteral("12"));
    w->cmbLiquidazioneSu->setFocus();
    w->cmbLiquidazioneSu->setCurrentIndex(1);
    Q_EMIT w->cmbLiquidazioneSu->activated(1);
    EXPECT_TRUE(w->txtRegistroIva->isEnabled());
    EXPECT_EQ(w->txtRegistroIva->text(), QString());
    strumento(QStringLiteral("mnuSalva"));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].prompt, QStringLiteral("Campo obbligatorio.\nRegistro su cui stampare"));
    EXPECT_EQ(QApplication::focusWidget(), w->txtRegistroIva);
    EXPECT_TRUE(colonna(kParametri, QStringLiteral("TipoRegLiquidazione")).isNull());

    digita(w->txtRegistroIva, QStringLiteral("1"));
    QTest::keyClick(w->txtRegistroIva, Qt::Key_Return);
    EXPECT_EQ(w->txtRegistroIva->text(), QStringLiteral("01"));
    EXPECT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(vb::AsText(colonna(kParametri, QStringLiteral("NumRegLiquidazione"))), QStringLiteral("01"));
    EXPECT_EQ(vb::AsText(colonna(kParametri, QStringLiteral("TipoRegLiquidazione"))), QStringLiteral("1"));
    EXPECT_TRUE(colonna(kAzienda, QStringLiteral("Data reale passaggio EURO")).isNull());
    EXPECT_EQ(vb::AsText(colonna(kAzienda, QStringLiteral("Valuta di conto"))), QStringLiteral("E"));
}

// A month outside 1-12 and an account group that is not four digits are refused.
TEST_P(ParametriAzienda, CampiErrati) {
    apri();
    struct Caso { QLineEdit* campo; const char* valore; };
    for (const Caso& c : {Caso{w->txtMeseChiusuraFiscale, "13"}, Caso{w->txtMeseChiusuraFiscale, "0"},
                          Caso{w->txtMeseChiusuraFiscale, ""}, Caso{w->txtGruppiConto[2], "12"},
                          Caso{w->txtGruppiConto[7], "120"}}) {
        const QString prima = c.campo->text();
        digita(c.campo, QString::fromLatin1(c.valore));
        ui.messages.clear();
        strumento(QStringLiteral("mnuSalva"));
        ASSERT_EQ(ui.messages.size(), 1u) << c.valore;
        EXPECT_EQ(ui.messages[0].prompt, QStringLiteral("Campo errato!"));
        EXPECT_EQ(QApplication::focusWidget(), c.campo) << c.valore;
        EXPECT_TRUE(w->DatiModificati);
        digita(c.campo, prima);
    }
    // The same group for customers and suppliers is allowed.
    digita(w->txtGruppiConto[5], w->txtGruppiConto[0]->text());
    ui.messages.clear();
    strumento(QStringLiteral("mnuSalva"));
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_FALSE(w->DatiModificati);
}

// The three writes are one: No to the question about [Parametri Ravo] leaves
// [Tabella Azienda] unchanged too, and the window keeps its data and its flag.
TEST_P(ParametriAzienda, UnaSolaTransazione) {
    apri();
    digita(w->txtSimboloValConto, QStringLiteral("XYZ"));
    digita(w->txtNumRegistri[0], QStringLiteral("7"));
    stampaAltrove(kParametri);
    ui.answer(vbNo);
    strumento(QStringLiteral("mnuSalva"));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].prompt.startsWith(QStringLiteral("Il record è stato variato")));
    EXPECT_EQ(vb::AsText(colonna(kAzienda, QStringLiteral("Simbolo valuta conto"))), QStringLiteral("EUR"));
    EXPECT_EQ(vb::AsText(colonna(kParametri, QStringLiteral("NumRegIVAVendite"))), QStringLiteral("1"));
    EXPECT_TRUE(w->DatiModificati);
    EXPECT_EQ(w->txtSimboloValConto->text(), QStringLiteral("XYZ"));
    // Closing: Yes, then No again keeps the window open.
    ui.answer(vbYes);
    ui.answer(vbNo);
    EXPECT_FALSE(w->close());
    // Yes to both questions writes both tables, with no question about the first.
    stampaAltrove(kAzienda);
    ui.messages.clear();
    ui.answer(vbYes);
    ui.answer(vbYes);
    strumento(QStringLiteral("mnuSalva"));
    EXPECT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(vb::AsText(colonna(kAzienda, QStringLiteral("Simbolo valuta conto"))), QStringLiteral("XYZ"));
    EXPECT_EQ(vb::AsText(colonna(kParametri, QStringLiteral("NumRegIVAVendite"))), QStringLiteral("7"));
    ui.messages.clear();
    strumento(QStringLiteral("mnuSalva"));
    EXPECT_TRUE(ui.messages.empty()) << "a second save asks nothing";
}

// After a save, the closing path's Yes included, the program and the server
// library format amounts with the new decimals.
TEST_P(ParametriAzienda, RicaricaParametri) {
    apri();
    digita(w->txtDecimaliImporti, QStringLiteral("3"));
    ui.answer(vbYes);
    EXPECT_TRUE(w->close());
    EXPECT_EQ(mrc::Decimali_importi, 3);
    EXPECT_EQ(modFWRavo::Decimali_importi, 3);
    EXPECT_EQ(modComuniRavo::FormattaImporto(Variant(1234.5)), QStringLiteral("1.234,500"));
}

// Stored currency codes missing from the table are reported while the window opens.
TEST_P(ParametriAzienda, ValutaInesistente) {
    esegui(QStringLiteral("UPDATE [Tabella Azienda] SET [Codice valuta EURO] = '98', [Codice valuta LIRE] = '99'"));
    apri();
    ASSERT_EQ(ui.messages.size(), 2u);
    for (const auto& m : ui.messages) {
        EXPECT_EQ(m.prompt, QStringLiteral("Codice inesistente."));
        EXPECT_EQ(m.title, QStringLiteral("Valute"));
    }
    EXPECT_FALSE(w->DatiModificati);
}

// A currency code holding letters opens the list on the descriptions; closing it
// without a choice empties the code and its description.
TEST_P(ParametriAzienda, ValutaConLettere) {
    apri();
    digita(w->txtCodEuro, QStringLiteral("eu"));
    Lista lista;
    rispondiLista(&lista, 1);
    QTest::keyClick(w->txtCodEuro, Qt::Key_Tab);
    EXPECT_FALSE(lista.titolo.isEmpty());
    ASSERT_FALSE(lista.righe.empty());
    EXPECT_EQ(w->txtCodEuro->text(), lista.righe[0][0]);
    EXPECT_FALSE(w->txtDesEuro->text().isEmpty());
    digita(w->txtCodEuro, QStringLiteral("zz"));
    Lista vuota;
    rispondiLista(&vuota, Esc);
    QTest::keyClick(w->txtCodEuro, Qt::Key_Tab);
    EXPECT_EQ(w->txtCodEuro->text(), QString());
    EXPECT_EQ(w->txtDesEuro->text(), QString());
    EXPECT_TRUE(ui.messages.empty());
    w->DatiModificati = false;
}

RAVO_BOTH_KINDS(ParametriAzienda);

} // namespace

} // namespace parametri_azienda
