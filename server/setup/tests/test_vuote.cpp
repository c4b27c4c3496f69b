// Every getter of the set-up services on empty tables: each output is overwritten
// with its documented default (the outputs start as "x", so an output the getter
// forgets shows), and the result is false where it is a Boolean.
#include "SetupFixture.h"
#include "setup/clsAnagraficaAzienda.h"
#include "setup/clsBancheAzienda.h"
#include "setup/clsParametriAzienda.h"
#include "setup/clsTabRiferimenti.h"

using namespace ravo;
using ravo::test::SetupDb;

namespace {

// The outputs of a getter joined by "|", so that one comparison shows them all.
QString Unisci(std::initializer_list<QString> valori) { return QStringList(valori).join(u'|'); }

// Fixture of the parameterised tests below. GoogleTest builds a new object for each test, so the
// emptying in SetUp is repeated before each of them and no test depends on what another left
// behind.
class TabelleVuote : public SetupDb {
protected:
    // The base part goes first because the connection used here comes from it.
    void SetUp() override {
        SetupDb::SetUp();
        // A skip or a fatal failure in the base SetUp returns only from that function, so it has
        // to be tested here; without this line the emptying would go on over a database that was
        // not made ready.
        if (IsSkipped() || HasFatalFailure()) return;
        for (const char* t : {"Tabella Azienda", "Tabella Azienda Ravo", "Parametri Ravo", "Riferimenti Contabili",
                              "Banche Azienda"})
            Svuota(QString::fromLatin1(t));
    }
};

TEST_P(TabelleVuote, CompanyRecordGetters) {
    clsAnagraficaAzienda a;
    a.cn = cn;
    Variant f[12];
    // The loop goes by reference; by value it would fill copies and leave the array untouched.
    for (auto& v : f) v = "x";
    EXPECT_FALSE(a.GetDatiFiscaliNumerazioneFogli(f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8], f[9], f[10],
                                                 f[11]));
    // Twelve values give eleven separators. Seven of them stand before the "0", so it is f[7] that
    // defaults to zero while the other eleven become empty.
    EXPECT_EQ(Unisci({vb::AsText(f[0]), vb::AsText(f[1]), vb::AsText(f[2]), vb::AsText(f[3]), vb::AsText(f[4]),
                      vb::AsText(f[5]), vb::AsText(f[6]), vb::AsText(f[7]), vb::AsText(f[8]), vb::AsText(f[9]),
                      vb::AsText(f[10]), vb::AsText(f[11])}),
              "|||||||0||||");

    Variant g[14];
    for (auto& v : g) v = "x";
    // Unlike the getter above, this one answers true with no row to read, so its result does not
    // tell an empty table from a filled one.
    EXPECT_TRUE(a.GetDatiFiscaliAllegatiCliFor(g[0], g[1], g[2], g[3], g[4], g[5], g[6], g[7], g[8], g[9], g[10],
                                               g[11], g[12], g[13]));
    // Three separators precede the "0", so g[3] is the output with a zero default; the other
    // thirteen are empty.
    EXPECT_EQ(Unisci({vb::AsText(g[0]), vb::AsText(g[1]), vb::AsText(g[2]), vb::AsText(g[3]), vb::AsText(g[4]),
                      vb::AsText(g[5]), vb::AsText(g[6]), vb::AsText(g[7]), vb::AsText(g[8]), vb::AsText(g[9]),
                      vb::AsText(g[10]), vb::AsText(g[11]), vb::AsText(g[12]), vb::AsText(g[13])}),
              "|||0||||||||||");

    QString s[14];
    for (auto& v : s) v = "x";
    // A double cannot hold the "x" marker, so -1 takes its place: it differs from the expected 0
    // and shows whether the output was written.
    double capitale = -1;
    EXPECT_FALSE(a.GetDatiAzienda(s[0], s[1], s[2], s[3], s[4], s[5], s[6], s[7], s[8], s[9], s[10], s[11], capitale,
                                  s[12], s[13]));
    // No separator is needed where every output must be empty: one leftover "x" is enough to make
    // the joined text differ.
    EXPECT_EQ(QStringList(std::begin(s), std::end(s)).join(QString()), "");
    EXPECT_EQ(capitale, 0);

    QString p[7];
    for (auto& v : p) v = "x";
    EXPECT_FALSE(a.GetDatiPersonaFisicaAzienda(p[0], p[1], p[2], p[3], p[4], p[5], p[6]));
    // Four separators lie between the "0" and the "1", so p[0] defaults to 0 and p[4] to 1; the
    // other five are empty.
    EXPECT_EQ(Unisci({p[0], p[1], p[2], p[3], p[4], p[5], p[6]}), "0||||1||");

    // Both flags start as true, the opposite of the expected default, so a flag left alone fails
    // the checks below.
    bool obbligo = true, socio = true;
    QString r[6];
    for (auto& v : r) v = "x";
    EXPECT_FALSE(a.GetDatiREAAzienda(obbligo, r[0], r[1], socio, r[2], r[3], r[4], r[5]));
    EXPECT_FALSE(obbligo);
    EXPECT_FALSE(socio);
    EXPECT_EQ(QStringList(std::begin(r), std::end(r)).join(QString()), "");
}

TEST_P(TabelleVuote, ParameterGetters) {
    clsParametriAzienda p;
    p.cn = cn;
    Variant libro("x");
    EXPECT_FALSE(p.GetParametriLibroGiornale(libro));
    EXPECT_EQ(vb::AsText(libro), "0");

    ParametriPrimaNota pn;
    // The members are marked through pointers after construction, so a value the struct gives
    // itself cannot pass for one written by the getter.
    for (Variant* v : {&pn.NumRegIVAVendite, &pn.NumRegIvaAcquisti, &pn.NumRegIVACorrispScorp,
                       &pn.NumRegIVACorrispVentil, &pn.NumRegIVASospensione, &pn.GestDataCompetenzaIVA,
                       &pn.MeseChiusuraFiscale, &pn.IndIVAAutotrasportatori, &pn.PeriodicitaLiquidazione})
        *v = "x";
    pn.GruppiContiClienti.fill(Variant("x"));
    pn.GruppiContiFornitori.fill(Variant("x"));
    EXPECT_FALSE(p.GetParametriPrimaNota(pn));
    // The seventh value, MeseChiusuraFiscale, is the one default that is not zero: without a
    // parameter row the closing month is 12.
    EXPECT_EQ(
        Unisci({vb::AsText(pn.NumRegIVAVendite), vb::AsText(pn.NumRegIvaAcquisti), vb::AsText(pn.NumRegIVACorrispScorp),
                vb::AsText(pn.NumRegIVACorrispVentil), vb::AsText(pn.NumRegIVASospensione),
                vb::AsText(pn.GestDataCompetenzaIVA), vb::AsText(pn.MeseChiusuraFiscale),
                vb::AsText(pn.IndIVAAutotrasportatori), vb::AsText(pn.PeriodicitaLiquidazione)}),
        "0|0|0|0|0|0|12|0|0");
    // The two groups are checked in pairs by index; the joined text is empty only if both entries
    // of the pair are.
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(vb::AsText(pn.GruppiContiClienti[k]) + vb::AsText(pn.GruppiContiFornitori[k]), "");

    ParametriIva iva;
    for (Variant* v : {&iva.NumRegIVAVendite, &iva.NumRegIVAVenditeLiq, &iva.NumRegIvaAcquisti,
                       &iva.NumRegIVAAcquistiLiq, &iva.NumRegIVACorrispScorp, &iva.NumRegIVACorrispScorpLiq,
                       &iva.NumRegIVACorrispVentil, &iva.NumRegIVACorrispVentilLiq, &iva.NumRegIVASospensione,
                       &iva.PeriodicitaLiquidazione, &iva.IndOrdinamRegistriIVA, &iva.NumPagineAutoRegIVA,
                       &iva.NumPagineAutoLibGior, &iva.TipoRegLiquidazione, &iva.NumRegLiquidazione,
                       &iva.GestioneProrataIVA, &iva.PercentualeProrata, &iva.RifDocContrRegistriIVA})
        *v = "x";
    iva.IndIVAAutotrasportatori = iva.RegIVASemSoloContiEco = "x";
    // A number again needs its own marker: 9 must have become 0 after the call.
    iva.regimeContabile = 9;
    EXPECT_FALSE(p.GetParametriIva(iva));
    // Twenty values in the order of the list, all "0" but the fifteenth. NumRegLiquidazione
    // defaults to the text "01", and the leading zero matters: a plain number 1 would read "1" and
    // fail.
    EXPECT_EQ(Unisci({vb::AsText(iva.NumRegIVAVendite),
                      vb::AsText(iva.NumRegIVAVenditeLiq),
                      vb::AsText(iva.NumRegIvaAcquisti),
                      vb::AsText(iva.NumRegIVAAcquistiLiq),
                      vb::AsText(iva.NumRegIVACorrispScorp),
                      vb::AsText(iva.NumRegIVACorrispScorpLiq),
                      vb::AsText(iva.NumRegIVACorrispVentil),
                      vb::AsText(iva.NumRegIVACorrispVentilLiq),
                      vb::AsText(iva.NumRegIVASospensione),
                      vb::AsText(iva.PeriodicitaLiquidazione),
                      vb::AsText(iva.IndOrdinamRegistriIVA),
                      vb::AsText(iva.NumPagineAutoRegIVA),
                      vb::AsText(iva.NumPagineAutoLibGior),
                      vb::AsText(iva.TipoRegLiquidazione),
                      vb::AsText(iva.NumRegLiquidazione),
                      vb::AsText(iva.GestioneProrataIVA),
                      vb::AsText(iva.PercentualeProrata),
                      vb::AsText(iva.RifDocContrRegistriIVA),
                      iva.IndIVAAutotrasportatori,
                      iva.RegIVASemSoloContiEco}),
              "0|0|0|0|0|0|0|0|0|0|0|0|0|0|01|0|0|0|0|0");
    EXPECT_EQ(iva.regimeContabile, 0);

    Variant codice("x"), r1("x"), r2("x"), r3("x"), r4("x");
    EXPECT_FALSE(p.GetParametriAgenti(codice, r1, r2, r3, r4));
    EXPECT_EQ(Unisci({vb::AsText(codice), vb::AsText(r1), vb::AsText(r2), vb::AsText(r3), vb::AsText(r4)}), "|0|0|0|0");
    // The type is checked here and not the value, since a comparison through AsText could not tell
    // an Integer from a string with the same digits.
    EXPECT_EQ(p.GetMeseChiusuraFiscale().type(), Variant::Type::Integer);
    EXPECT_FALSE(p.GetVersamentoIVA4Trim());
}

TEST_P(TabelleVuote, DefaultAccountBundles) {
    clsTabRiferimenti r;
    r.cn = cn;
    // One "x" for each of the six members joined below. A member added to the struct needs both a
    // marker here and a place in the sum, or the test passes without looking at it.
    RiferimentiCambioEsercizio c{"x", "x", "x", "x", "x", "x"};
    EXPECT_FALSE(r.GetRiferimentiCambioEsercizio(c));
    EXPECT_EQ(c.CausChiusuraBilancio + c.CausAperturaBilancio + c.SottUtilePerditaEse + c.SottAperturaBilancio +
                  c.SottChiusuraBilancio + c.SottRisultatoEsercizio,
              "");
    RiferimentiElaborazioneScontrini s{"x", "x", "x", "x", "x"};
    EXPECT_FALSE(r.GetRiferimentiElaborazioneScontrini(s));
    EXPECT_EQ(s.SottocontoBanca + s.CausCorrispettivi + s.SottRicaviStandard + s.SottIVACScorporo + s.SottocontoCassa1,
              "");
    RiferimentiEstrattoConto e{"x", "x", "x", "x", "x", "x", "x", "x", "x"};
    EXPECT_FALSE(r.GetRiferimentiEstrattoConto(e));
    EXPECT_EQ(e.SottocontoClienti + e.SottocontoFornitori + e.SottocontoBanca + e.CausAnticipiDDT + e.CausAnticipoForn +
                  e.CausEmisFatturaClienti + e.CausNotaCreditoClienti + e.CausFatturaForn + e.CausNotaCreditoForn,
              "");
    RiferimentiElaborazioneBonifici b{"x", "x", "x", "x", "x"};
    EXPECT_FALSE(r.GetRiferimentiElaborazioneBonifici(b));
    EXPECT_EQ(b.SottocontoClienti + b.SottocontoFornitori + b.SottocontoBanca + b.SottCommissioniBancarie +
                  b.CausPagamentoFornBonifico,
              "");
    // Thirteen markers for the thirteen members in the sum that follows.
    RiferimentiAmmortamenti m{"x", "x", "x", "x", "x", "x", "x", "x", "x", "x", "x", "x", "x"};
    EXPECT_FALSE(r.GetRiferimentiAmmortamenti(m));
    EXPECT_EQ(m.CausAmAmmOrd + m.CausAmAmmAnt + m.CausAmAcquisto + m.CausAmRivalutazione + m.CausAmSvalutazione +
                  m.CausAmDismissione + m.CausAmManutenzione + m.CausAmOneriSpese + m.CausConAmmOrd + m.CausConAmmAnt +
                  m.CausAmVarFondoAmmOrd + m.CausAmVarFondoAmmAnt + m.CausAmPlusvalReinvestita,
              "");
    RiferimentiElaborazioneFatture f;
    // The members are joined with separators this time, because the last one, TipoContabRicAcc,
    // defaults to "0" and the other four to empty text.
    f.SottocontoClienti = f.Codice_Iva_Art_15 = f.SottAbbuoni = f.SottRID = f.TipoContabRicAcc = "x";
    EXPECT_FALSE(r.GetRiferimentiElaborazioneFatture(f));
    EXPECT_EQ(Unisci({f.SottocontoClienti, f.Codice_Iva_Art_15, f.SottAbbuoni, f.SottRID, f.TipoContabRicAcc}),
              "||||0");
    // This getter takes the column name and returns the value itself, so there is no output to
    // mark: the missing row shows as empty text.
    EXPECT_EQ(vb::AsText(r.GetRiferimentiSottoconti02(Variant("SottEsigDiffVend"))), "");
}

TEST_P(TabelleVuote, MissingBank) {
    clsBancheAzienda b;
    b.cn = cn;
    Variant o[9];
    for (auto& v : o) v = "x";
    // The bank and branch pair is well formed but has no row, as SetUp emptied "Banche Azienda";
    // the nine outputs must still be cleared.
    EXPECT_FALSE(b.GetDatiBancaAziendaGenerazioneFlussi(Variant("03069"), Variant("00001"), o[0], o[1], o[2], o[3],
                                                        o[4], o[5], o[6], o[7], o[8]));
    for (const auto& v : o) EXPECT_EQ(vb::AsText(v), "");
    EXPECT_EQ(vb::AsText(b.GetSottocontoBanca(Variant("03069"), Variant("00001"))), "");
    EXPECT_EQ(vb::AsText(b.GetSottocontoBancaSBF(Variant("03069"), Variant("00001"))), "");
    // The optional description goes by pointer and has to be cleared even when the code does not
    // exist.
    Variant descrizione("x");
    EXPECT_FALSE(b.ExistCodice(Variant("03069"), Variant("00001"), &descrizione));
    EXPECT_EQ(vb::AsText(descrizione), "");
    // Starting from an empty key, neither direction finds a record, and the two key variables must
    // come back still empty.
    Variant banca(""), agenzia("");
    EXPECT_FALSE(b.RecordSuccessivo(banca, agenzia));
    EXPECT_FALSE(b.RecordPrecedente(banca, agenzia));
    EXPECT_EQ(vb::AsText(banca) + vb::AsText(agenzia), "");
    // The misses above are reported by return value alone: none of them may have put a message on
    // the user interface.
    EXPECT_TRUE(ui.messages.empty());
}

// TEST_P only describes the tests; this line supplies the parameters they run with. It stays
// inside the unnamed namespace because the fixture is visible only there.
RAVO_BOTH_KINDS(TabelleVuote);

} // namespace
