// Company record and fiscal data: the two single-row tables, the getters'
// defaults and the columns each save may touch.
#include "SetupFixture.h"
#include "setup/clsAnagraficaAzienda.h"
#include "setup/clsImportiFissi.h"
#include "setup/clsParametriAzienda.h"
#include "setup/clsTabRiferimenti.h"
#include <map>

using namespace ravo;
using ravo::test::SetupDb;

namespace {

// Holds the service under test on the connection opened by the base fixture. A skip or a fatal
// assertion inside the base SetUp returns from that function alone, so this override has to look
// at both states itself before it uses cn.
class Anagrafica : public SetupDb {
protected:
    clsAnagraficaAzienda a;
    void SetUp() override {
        SetupDb::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        a.cn = cn;
    }
};

// Pins what a company without rows gives back, getter by getter. The defaults differ and must not
// be unified: the return value is false for most getters but true for
// GetDatiFiscaliAllegatiCliFor, and some outputs are "0" or "1" where others are empty text.
TEST_P(Anagrafica, EmptyTablesGiveTheDefaults) {
    Svuota("Tabella Azienda");
    Svuota("Tabella Azienda Ravo");
    db::Recordset t;
    EXPECT_FALSE(a.LocalizzaRecord(t, Variant("PC1"), 1));
    EXPECT_FALSE(a.LocalizzaRecordRavo(t, Variant("PC1"), 1));
    t.Close();
    EXPECT_EQ(vb::AsText(a.GetRagioneSocialeAzienda()) + vb::AsText(a.GetPartitaIVAAzienda()) +
                  vb::AsText(a.GetNazioneAzienda()),
              "");

    Variant out[11];
    // Filled with a marker so that the check below proves each of the eleven outputs is
    // overwritten; a getter that returned early without touching them would leave "x".
    for (auto& v : out) v = "x";
    a.GetDatiFiscaliAzienda(out[0], out[1], out[2], out[3], out[4], out[5], out[6], out[7], out[8], out[9], out[10]);
    for (const auto& v : out) EXPECT_EQ(vb::AsText(v), "");

    QString s[14];
    // Starts from -1 for the same reason: the expected 0 has to be written by the getter, even
    // though it returns false.
    double capitale = -1;
    EXPECT_FALSE(a.GetDatiAzienda(s[0], s[1], s[2], s[3], s[4], s[5], s[6], s[7], s[8], s[9], s[10], s[11], capitale,
                                  s[12], s[13]));
    EXPECT_EQ(capitale, 0);

    EXPECT_FALSE(a.IsPersonaFisica());
    Variant f[12];
    EXPECT_FALSE(a.GetDatiFiscaliNumerazioneFogli(f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8], f[9], f[10],
                                                 f[11]));
    EXPECT_EQ(vb::AsText(f[7]), "0");
    Variant g[14];
    EXPECT_TRUE(a.GetDatiFiscaliAllegatiCliFor(g[0], g[1], g[2], g[3], g[4], g[5], g[6], g[7], g[8], g[9], g[10],
                                               g[11], g[12], g[13]));
    EXPECT_EQ(vb::AsText(g[3]), "0");
    EXPECT_EQ(vb::AsText(g[6]), "");
    QString ind, nome, cognome, nascita, sesso, luogo, prov;
    EXPECT_FALSE(a.GetDatiPersonaFisicaAzienda(ind, nome, cognome, nascita, sesso, luogo, prov));
    EXPECT_EQ(ind, "0");
    // With no row the sex code is "1", while the allegati getter above leaves its sex output
    // empty. The two defaults are separate and each is fixed here.
    EXPECT_EQ(sesso, "1");
    bool obbligo = true, socio = true;
    QString r[6];
    EXPECT_FALSE(a.GetDatiREAAzienda(obbligo, r[0], r[1], socio, r[2], r[3], r[4], r[5]));
    EXPECT_FALSE(obbligo);
    EXPECT_FALSE(socio);
}

// Two getters read the same [Sesso] column and encode it differently: a stored "0" comes out as
// "F" from one and "0" from the other, a stored "1" as "M" and "1".
TEST_P(Anagrafica, SexDatesAndRegisterFlagsAsEachGetterReadsThem) {
    struct Caso {
        Variant sesso;
        const char* allegati;
        const char* codice;
    };
    // The null row matters most: a record whose sex was never filled in reads as "M" and "1",
    // unlike a missing record, for which the allegati getter gives empty text.
    const Caso casi[] = {{Variant("0"), "F", "0"}, {Variant("1"), "M", "1"}, {Variant::null(), "M", "1"}};
    for (const auto& c : casi) {
        Imposta("Tabella Azienda Ravo", "[Sesso]=?, [IndPersonaFisica]=1", {c.sesso});
        Variant g[14];
        a.GetDatiFiscaliAllegatiCliFor(g[0], g[1], g[2], g[3], g[4], g[5], g[6], g[7], g[8], g[9], g[10], g[11],
                                       g[12], g[13]);
        EXPECT_EQ(vb::AsText(g[6]), QString::fromLatin1(c.allegati));
        EXPECT_EQ(vb::AsText(g[7]), "");
        QString ind, nome, cognome, nascita, sesso, luogo, prov;
        EXPECT_TRUE(a.GetDatiPersonaFisicaAzienda(ind, nome, cognome, nascita, sesso, luogo, prov));
        EXPECT_EQ(sesso, QString::fromLatin1(c.codice));
        EXPECT_EQ(ind, "1");
    }
    EXPECT_TRUE(a.IsPersonaFisica());

    // The date is bound as a date and must come back as text with the day first and zero-padded.
    // Day 5 and month 3 could both be months, so a swapped order would show up as 03/05/1970
    // instead of passing unnoticed.
    Imposta("Tabella Azienda Ravo", "[DataDiNascita]=?", {Variant(QDate(1970, 3, 5))});
    QString ind, nome, cognome, nascita, sesso, luogo, prov;
    a.GetDatiPersonaFisicaAzienda(ind, nome, cognome, nascita, sesso, luogo, prov);
    EXPECT_EQ(nascita, "05/03/1970");

    // A null flag reads as false, the same as a stored false.
    const std::pair<Variant, bool> flag[] = {{Variant(true), true}, {Variant(false), false}, {Variant::null(), false}};
    for (const auto& [valore, atteso] : flag) {
        Imposta("Tabella Azienda Ravo", "[ObbligoIscrizioneREA]=?, [SocioUnico]=?", {valore, valore});
        // Both outputs start at the opposite of the expected value, so a getter that left them
        // alone would fail in all three cases.
        bool obbligo = !atteso, socio = !atteso;
        QString r[6];
        EXPECT_TRUE(a.GetDatiREAAzienda(obbligo, r[0], r[1], socio, r[2], r[3], r[4], r[5]));
        EXPECT_EQ(obbligo, atteso);
        EXPECT_EQ(socio, atteso);
    }
}

// Sample record for the save test. It has an apostrophe in the name, a line break in the notes, a
// capital with decimals and two different addresses, so that quoting, truncation or a swap of the
// two addresses would be noticed. Fields not set here keep the struct's own initial values.
DatiAnagraficaAzienda Dati() {
    DatiAnagraficaAzienda d;
    d.Ragione_Sociale = "Bar dell'Angolo Snc";
    d.Partita_IVA = "01234567890";
    d.Codice_Fiscale = "01234567890";
    d.Codice_Nazione = "IT";
    d.Note = "riga uno\r\nriga due";
    d.Indirizzo = "Via Roma 1";
    d.Cap = "20100";
    d.Citta = "Milano";
    d.Provincia = "MI";
    d.Indirizzo_esercizio = "Piazza Duomo 2";
    d.Capitale_Sociale = Currency::fromDecimalText("10000.5");
    d.IndTipoSoggettoFE = qint16(2);
    return d;
}

TEST_P(Anagrafica, SaveKeepsTheOtherWritersColumns) {
    db::Recordset t;
    // Opens the row with the same client and window number that SalvaRecord passes below, then
    // closes the recordset before saving.
    ASSERT_TRUE(a.LocalizzaRecord(t, Variant("PC1"), 7));
    t.Close();
    bool cancel = false;
    ASSERT_TRUE(a.SalvaRecord(Dati(), Variant("PC1"), 7, cancel));
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(vb::AsText(a.GetRagioneSocialeAzienda()), "Bar dell'Angolo Snc");
    EXPECT_EQ(vb::AsText(a.GetPartitaIVAAzienda()), "01234567890");
    // The general parameters of the same row are untouched.
    EXPECT_EQ(Testo("SELECT [Valuta di conto] FROM [Tabella Azienda]"), "E");
    // Belongs to the general parameters, which share this row with the company record; a save that
    // rewrote the whole row would lose it.
    EXPECT_EQ(Leggi("SELECT [Decimali importi] FROM [Tabella Azienda]").toInteger(), 2);
    ASSERT_TRUE(a.LocalizzaRecord(t, Variant("PC1"), 7));
    EXPECT_EQ(vb::AsText(t.Fields("Note").Value()), "riga uno\r\nriga due");
    t.Close();

    QString s[14];
    double capitale = 0;
    EXPECT_TRUE(a.GetDatiAzienda(s[0], s[1], s[2], s[3], s[4], s[5], s[6], s[7], s[8], s[9], s[10], s[11], capitale,
                                 s[12], s[13]));
    EXPECT_DOUBLE_EQ(capitale, 10000.5);
    EXPECT_EQ(s[3], "Milano");
    Variant f[11];
    a.GetDatiFiscaliAzienda(f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8], f[9], f[10]);
    // Output 1 is the business address and outputs 5 and 6 are the main address and its postcode.
    // The two addresses differ in the sample, so exchanged outputs fail here.
    EXPECT_EQ(vb::AsText(f[1]), "Piazza Duomo 2");
    EXPECT_EQ(vb::AsText(f[5]), "Via Roma 1");
    EXPECT_EQ(vb::AsText(f[6]), "20100");
}

// The shared company row, column by column (names lower-cased: the server kind
// gives them so), each value as text.
std::map<QString, QString> RigaAzienda(const db::ConnectionPtr& cn) {
    // Selects all columns instead of a fixed list, so a column that no writer is meant to touch is
    // compared as well. Reads the first row and does not move on.
    db::Recordset rs;
    rs.Open("SELECT * FROM [Tabella Azienda]", cn);
    std::map<QString, QString> out;
    for (int i = 0; i < rs.FieldCount(); ++i)
        out[rs.Fields(i).Name().toLower()] = vb::AsText(rs.Fields(i).Value());
    return out;
}

// Three services write to one row, each owning some of its columns. The test saves a baseline
// through all three, lets one of them save different values, and requires the set of changed
// columns to equal that writer's own list.
TEST_P(Anagrafica, EachWriterOfTheSharedRowChangesOnlyItsOwnColumns) {
    // Two sets of values for each writer, different in every column.
    auto anagrafica = [](int n) {
        DatiAnagraficaAzienda d;
        Variant* campi[] = {&d.Ragione_Sociale, &d.Rappresentante_Azienda, &d.Partita_IVA, &d.Codice_Fiscale,
                            &d.Codice_Nazione, &d.Codice_attivita, &d.Attivita_Esercitata, &d.Note, &d.Indirizzo,
                            &d.Citta, &d.Provincia, &d.Cap, &d.Telefono, &d.Fax, &d.Indirizzo_esercizio,
                            &d.Citta_esercizio, &d.Provincia_esercizio, &d.Cap_esercizio, &d.Telefono_esercizio,
                            &d.Fax_esercizio, &d.E_mail, &d.Sito_Web, &d.CodiceUnivocoFE, &d.PEC};
        int i = 0;
        // The letter comes from the set and the number from the position: the first field is "a0"
        // in set 0 and "b0" in set 1, the last "a23" and "b23". Besides differing between sets, no
        // two fields share a value within one.
        for (Variant* c : campi) *c = QStringLiteral("%1%2").arg(QChar(u'a' + n)).arg(i++);
        d.Capitale_Sociale = Currency(1000 * (n + 1));
        d.IndTipoSoggettoFE = qint16(n + 1);
        return d;
    };
    // Each field must differ between n = 0 and n = 1, or its column would be missing from the
    // changed ones: the decimals of amounts go from 2 to 1, those of exchange rates from 5 to 6,
    // the rate from 1936.27 to 1937.27.
    auto parametri = [](int n) {
        ParametriGenerali g;
        g.Valuta_di_conto = n ? "L" : "E";
        g.Simbolo_valuta_conto = n ? "ITL" : "EUR";
        g.Descrizione_valuta_conto = n ? "LIRE" : "EURO";
        g.Cambio_fisso_LIRE_EURO = 1936.27 + n;
        g.Data_reale_passaggio_EURO = n ? "01/01/2002" : "02/01/2002";
        g.Data_logica_passaggio_EURO = n ? "01/01/2001" : "02/01/2001";
        g.CodiceValuta_EURO = n ? "07" : "06";
        g.CodiceValuta_LIRE = n ? "17" : "16";
        g.Decimali_importi = qint16(2 - n);
        g.Decimali_Cambi = qint16(5 + n);
        g.Mese_chiusura_fiscale = qint16(n ? 6 : 12);
        g.IAutorizBolliVirt = qint16(n);
        g.ModalitaContabilizzEffetti = qint16(n);
        return g;
    };
    auto riferimenti = [](int n) {
        // The last digit follows the set: the customers' account is 0401001 in set 0 and 0401002
        // in set 1, the standard VAT code 001 and then 002.
        const QString d = QString::number(n + 1);
        return RiferimentiBlocco03{"040100" + d, "140100" + d, "180100" + d, "00" + d, "01" + d, "02" + d};
    };
    clsParametriAzienda p;
    p.cn = cn;
    clsTabRiferimenti r;
    r.cn = cn;
    // The names are lower-case to match the keys built by RigaAzienda. A column newly written by
    // one of the services has to be added to its list here and given two different values in the
    // lambda above.
    const QStringList propriAnagrafica = {
        "ragione sociale", "rappresentante azienda", "partita iva", "codice fiscale", "codice nazione",
        "codice attività", "attività esercitata", "note", "indirizzo", "citta", "provincia", "cap", "telefono", "fax",
        "indirizzo esercizio", "citta esercizio", "provincia esercizio", "cap esercizio", "telefono esercizio",
        "fax esercizio", "capitale sociale", "e-mail", "sito web", "indtiposoggettofe", "codiceunivocofe", "pec"};
    const QStringList propriParametri = {
        "valuta di conto", "simbolo valuta conto", "descrizione valuta conto", "cambio fisso lire/euro",
        "data reale passaggio euro", "data logica passaggio euro", "codice valuta euro", "codice valuta lire",
        "decimali importi", "decimali cambi", "mese chiusura fiscale", "iautorizbollivirt",
        "modalitacontabilizzeffetti"};
    const QStringList propriRiferimenti = {"sottocontoclienti", "sottocontofornitori", "sottocontobanca",
                                           "codice iva standard", "codice iva art 15", "codice iva spese incasso"};
    // The position links each writer to its column list in propri, so the two arrays must stay in
    // the same order.
    const std::function<bool(int, bool&)> scrittori[] = {
        [&](int n, bool& c) { return a.SalvaRecord(anagrafica(n), Variant("PC1"), 1, c); },
        [&](int n, bool& c) { return p.SalvaRecord(parametri(n), Variant("PC1"), 1, c); },
        [&](int n, bool& c) { return r.SalvaRecord03(riferimenti(n), Variant("PC1"), 1, c); },
    };
    const QStringList* propri[] = {&propriAnagrafica, &propriParametri, &propriRiferimenti};
    // Two columns that none of the three lists contains, given values beforehand so that a writer
    // blanking them would be caught.
    Imposta("Tabella Azienda", "[Iscrizione Tribunale]='Trib. Milano', [Perc Ritenuta]=23");
    // The screens open the row first: every save below finds its own stamp.
    db::Recordset t;
    ASSERT_TRUE(a.LocalizzaRecord(t, Variant("PC1"), 1));
    t.Close();
    for (int w = 0; w < 3; ++w) {
        SCOPED_TRACE(w);
        bool cancel = false;
        // Puts the whole row back to set 0 at each turn, undoing the set 1 values that the
        // previous turn's writer left behind.
        for (const auto& scrivi : scrittori) ASSERT_TRUE(scrivi(0, cancel));
        const auto prima = RigaAzienda(cn);
        ASSERT_TRUE(scrittori[w](1, cancel));
        const auto dopo = RigaAzienda(cn);
        QStringList cambiate;
        // Works in both directions together with the comparison below: a foreign column that
        // changed appears as an extra name, an own column that was not saved as a missing one.
        for (const auto& [colonna, valore] : dopo)
            if (prima.at(colonna) != valore) cambiate << colonna;
        QStringList attese = *propri[w];
        // The map yields names in its own key order and the lists follow the structs, so both
        // sides are sorted before being compared.
        attese.sort();
        cambiate.sort();
        EXPECT_EQ(cambiate, attese);
    }
    EXPECT_EQ(Testo("SELECT [Iscrizione Tribunale] FROM [Tabella Azienda]"), "Trib. Milano");
    // Twelve saves later there is still one row: the writers update the existing one and do not
    // add their own.
    EXPECT_EQ(Conta("Tabella Azienda"), 1);
    EXPECT_TRUE(ui.messages.empty());
}

// A table meant to hold one row may hold two. The save must change one of them, leave the other as
// it was and neither add nor delete.
TEST_P(Anagrafica, TwoRowsOnlyTheFirstIsReadAndSaved) {
    Svuota("Tabella Azienda Ravo");
    // Both rows held by the saver, as the window's routine leaves them.
    cn->Execute("INSERT INTO [Tabella Azienda Ravo] ([Nome], [clientName], [hWnd]) VALUES ('Primo', 'PC1', 1)");
    cn->Execute("INSERT INTO [Tabella Azienda Ravo] ([Nome], [clientName], [hWnd]) VALUES ('Secondo', 'PC1', 1)");
    DatiAziendaRavo r;
    r.Nome = "Nuovo";
    r.IndPersonaFisica = 1;
    r.DataCostituzione = "31/12/1999";
    r.SocioUnico = true;
    bool cancel = false;
    ASSERT_TRUE(a.SalvaRecordRavo(r, Variant("PC1"), 1, cancel));
    EXPECT_EQ(Conta("Tabella Azienda Ravo"), 2);
    // With two rows in total, one still "Secondo" and one now "Nuovo", the overwritten row can
    // only be "Primo".
    EXPECT_EQ(Testo("SELECT COUNT(*) FROM [Tabella Azienda Ravo] WHERE [Nome]='Secondo'"), "1");
    EXPECT_EQ(Testo("SELECT COUNT(*) FROM [Tabella Azienda Ravo] WHERE [Nome]='Nuovo'"), "1");
}

// The name and VAT number getters turn a failed read into empty text, while GetNazioneAzienda lets
// the exception reach its caller. Callers of the latter have to expect it.
TEST_P(Anagrafica, UnreadableCompanyGivesAnEmptyName) {
    cn->Execute("DROP TABLE [Tabella Azienda]");
    EXPECT_EQ(vb::AsText(a.GetRagioneSocialeAzienda()), "");
    EXPECT_EQ(vb::AsText(a.GetPartitaIVAAzienda()), "");
    EXPECT_THROW(a.GetNazioneAzienda(), std::exception);
}

// A class of its own because the suite takes its name from the fixture, and these tests do not
// need the company service.
class ImportiFissiTest : public SetupDb {};

TEST_P(ImportiFissiTest, SettlementValuesDefaultsAndSave) {
    clsImportiFissi f;
    f.cn = cn;
    // The prototype carries the settlement values in force.
    Variant acconto, minAcconto, minLiq, magg, forf;
    EXPECT_TRUE(f.GetImportiFissiLiquidazioneIva(acconto, minAcconto, minLiq));
    // Amounts are compared as Currency built from decimal text, which avoids the rounding of a
    // binary literal such as 25.82.
    EXPECT_EQ(vb::CCur(minLiq), Currency::fromDecimalText("25.82"));
    EXPECT_EQ(vb::CCur(minAcconto), Currency::fromDecimalText("103.29"));
    EXPECT_DOUBLE_EQ(acconto.toDouble(), 88);
    EXPECT_TRUE(f.GetImportiFissiLiquidazioneIva2(magg, forf));
    EXPECT_EQ(forf.toDouble(), 0);

    Svuota("Importi Fissi");
    // Overwrites two results of the reads above; minimum advance and minimum settlement still hold
    // 103.29 and 25.82, so the zeros expected below must come from the getters.
    acconto = magg = "x";
    EXPECT_FALSE(f.GetImportiFissiLiquidazioneIva(acconto, minAcconto, minLiq));
    EXPECT_FALSE(f.GetImportiFissiLiquidazioneIva2(magg, forf));
    for (const Variant* v : {&acconto, &minAcconto, &minLiq, &magg, &forf}) {
        // The type is checked as well as the value: an empty table gives an Integer zero, not a
        // null or an empty Variant.
        EXPECT_EQ(v->type(), Variant::Type::Integer);
        EXPECT_EQ(v->toInteger(), 0);
    }
    db::Recordset t;
    EXPECT_FALSE(f.LocalizzaRecord(t, Variant("PC1"), 1));
    t.Close();

    ImportiFissi v;
    v.Fino_a[0] = Currency::fromDecimalText("77.47");
    v.Importo[0] = Currency::fromDecimalText("2");
    // Text with a decimal comma, as a user would type it; it must be stored as 1.81, neither 181
    // nor 1. Index 9 goes to column [Importo 10], since the array counts from 0 and the columns
    // from 1.
    v.Importo[9] = "1,81";
    v.ImportoMinLiqIva = Currency::fromDecimalText("25.82");
    v.PercCalcoloAcconto = 88.0f;
    v.PercMaggTrim = 1.0f;
    // A null percentage is accepted by the save and read back as 0 further down.
    v.PercForfSemp = Variant::null();
    bool cancel = false;
    // The table was emptied above, so this save has to create the row, not update one.
    ASSERT_TRUE(f.SalvaRecord(v, Variant("PC1"), 1, cancel));
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_TRUE(f.GetImportiFissiLiquidazioneIva2(magg, forf));
    EXPECT_EQ(forf.toInteger(), 0);
    EXPECT_DOUBLE_EQ(magg.toDouble(), 1);
    EXPECT_EQ(vb::CCur(Leggi("SELECT [Importo 10] FROM [Importi Fissi]")), Currency::fromDecimalText("1.81"));
    EXPECT_EQ(vb::CCur(Leggi("SELECT [Fino a 1] FROM [Importi Fissi]")), Currency::fromDecimalText("77.47"));
}

// Parameterised tests run only once their suite is instantiated, so each fixture class needs its
// own line here.
RAVO_BOTH_KINDS(Anagrafica);
RAVO_BOTH_KINDS(ImportiFissiTest);

} // namespace
