// The operations of the VAT communication: rebuild from the extraction, counts and
// lists, the management grid and saves, the operations without invoice and the
// consistency checks with their warning lines.
#include "SpesometroFixture.h"
#include "runtime/RuntimeError.h"
#include <QBuffer>
#include <atomic>
#include <chrono>
#include <thread>

using namespace ravo;
using namespace ravo::test;

namespace {

// An empty subclass gives these TEST_P cases a suite name of their own, while the service `s`, the
// connection `cn` and the helpers such as Giornale and Operazione are inherited from the fixture.
class SpesometroOperazioni : public SpesometroDb {};

// A plain TEST with its own local `s` and no connection set: the lists are built without a
// database, so this runs once and not per database kind.
TEST(SpesometroListe, AnniMesiPeriodi) {
    clsSpesometro2013 s;
    ListaVoci anni, mesi, periodi, periodiTutti;
    anni.voci << "prima";
    s.InitAnni(anni);
    // The entry put in beforehand survives in first place, so InitAnni appends to the list and
    // does not clear it.
    EXPECT_EQ(anni.voci, (QStringList{"prima", "2012", "2013", "2014", "2015", "2016", "2017", "2018"}));
    s.InitMesi(mesi, false);
    EXPECT_EQ(mesi.voci.size(), 12);
    EXPECT_EQ(mesi.voci.first(), "Gennaio");
    EXPECT_EQ(mesi.voci.last(), "Dicembre");
    s.InitPeriodi(periodi, false);
    s.InitPeriodi(periodiTutti, true);
    // Twelve months plus four quarters make 16; the flag true puts "Tutti" in front and makes 17.
    // ASSERT stops the test here, so the fixed positions read below cannot run past the end.
    ASSERT_EQ(periodi.voci.size(), 16);
    ASSERT_EQ(periodiTutti.voci.size(), 17);
    // With "Tutti" first, the position is the period code.
    EXPECT_EQ(periodiTutti.voci[0], "Tutti");
    EXPECT_EQ(periodiTutti.voci[12], "Dicembre");
    EXPECT_EQ(periodiTutti.voci[13], QString::fromUtf8("1° Trimestre"));
    EXPECT_EQ(periodiTutti.voci[16], QString::fromUtf8("4° Trimestre"));
    EXPECT_EQ(periodi.voci, periodiTutti.voci.mid(1));
}

// Periodo turns loose input into a stored code or refuses it, and RangePeriodo turns that code
// into first and last day. Accepted input is normalised: the number 2 and the text "2" both give
// "2", and " t4 " is trimmed and raised to "T4". The match is otherwise strict, so "02" is refused
// although it reads as February.
TEST(SpesometroListe, CodiciDiPeriodo) {
    struct Caso {
        Variant periodo;
        const char* codice;  // nullptr: refused
        QDate dal, al;
    };
    // The year is 2012 so that February shows the leap day: period 2 must end on the 29th. Refused
    // rows leave their dates empty because no range is asked for them.
    const Caso casi[] = {
        {Variant("2"), "2", QDate(2012, 2, 1), QDate(2012, 2, 29)},
        {Variant(2), "2", QDate(2012, 2, 1), QDate(2012, 2, 29)},
        {Variant("11"), "11", QDate(2012, 11, 1), QDate(2012, 11, 30)},
        {Variant(" t4 "), "T4", QDate(2012, 10, 1), QDate(2012, 12, 31)},
        {Variant("T2"), "T2", QDate(2012, 4, 1), QDate(2012, 6, 30)},
        {Variant("0"), nullptr, {}, {}},
        {Variant("13"), nullptr, {}, {}},
        {Variant("T5"), nullptr, {}, {}},
        {Variant("02"), nullptr, {}, {}},
        {Variant(""), nullptr, {}, {}},
        {Variant::null(), nullptr, {}, {}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(vb::AsText(c.periodo).toStdString());
        const auto p = clsSpesometro2013::Periodo(c.periodo);
        ASSERT_EQ(p.has_value(), c.codice != nullptr);
        // A refused period holds no value, so it must not be dereferenced; the ASSERT above has
        // already confirmed that the refusal was expected.
        if (!p) continue;
        EXPECT_EQ(*p, c.codice);
        QDate dal, al;
        ASSERT_TRUE(clsSpesometro2013::RangePeriodo(2012, *p, dal, al));
        EXPECT_EQ(dal, c.dal);
        EXPECT_EQ(al, c.al);
    }
}

// One operation per extracted VAT line, with the line's ID; a rebuild of a period
// leaves the other periods; edits and hand-added rows of the selection go.
TEST_P(SpesometroOperazioni, RicostruzioneDelleOperazioni) {
    Giornale({"00001", "001", "C", "C00001", "10/01/2013", "1", "QFT", "Q22", 100, 22});
    Giornale({"00001", "002", "C", "C00001", "10/01/2013", "1", "QFT", "Q10", 50, 5});
    Giornale({"00002", "001", "C", "C00001", "11/02/2013", "1", "QFT", "QNE", 70, 0});
    Giornale({"00003", "001", "C", "C00002", "12/03/2013", "1", "QFT", "Q22", 200, 44});
    Giornale({"00004", "001", "C", "C00002", "12/02/2013", "1", "QNC", "Q22", 10, 2.2});
    // The last argument, true, lets the lines of C00002 into kind 0, so all five journal lines are
    // taken. Without it, as in the next test, only the C00001 line of two comes through.
    ASSERT_EQ(s.EstraiDatiSpesometroDaPrimaNota(0, 2013, "ZS", true), 5);
    ASSERT_EQ(s.AccodaASpesometro2013RiepilogatoDatiSpesometro(0, 2013), 5);
    // The IDs are assigned by the extraction, so they are read back instead of written as
    // constants. Ordering by registration and line makes ids[0] and ids[1] the two lines of 00001
    // and ids[4] the line of 00004.
    const QStringList ids = Query("SELECT [ID] FROM [Spesometro2013] WHERE [Tipo] = 0 ORDER BY [NumeroRegistrazione], "
                                  "[NumRigaAVideo]");
    ASSERT_EQ(ids.size(), 5);
    // The period is the month of the registration date: 11/02/2013 gives 2. The QNC line, entered
    // as 10 and 2.2, comes out negative with the last column at 1; the QNE line, with no tax, has
    // the column before it at 1.
    EXPECT_EQ(Operazioni(0, 2013), (QStringList{ids[0] + "|1|00001|C00001|100|22|0|0",
                                                ids[1] + "|1|00001|C00001|50|5|0|0",
                                                ids[2] + "|2|00002|C00001|70|0|1|0",
                                                ids[3] + "|3|00003|C00002|200|44|0|0",
                                                ids[4] + "|2|00004|C00002|-10|-2.2|0|1"}));
    // Every copied column, on one line.
    EXPECT_EQ(Query("SELECT [Tipo], [Anno], [Periodo], [IndTipoOperazBlackList], [IndSoggettoSpesometro], "
                    "[DataRegistrazione], [DataCompetenzaIva], [NumeroRegistrazione], [NumRigaAVideo], "
                    "[TipoRigaIvaNormale], [IndicatoreCliFor], [CodiceCliFor], [RagioneSociale], [CodiceNazione], "
                    "[AreaNazione], [FlagBlackList], [FlagSanMarino], [CodiceCausale], [DescrizioneCausale], "
                    "[DataDocumento], [SerieDocumento], [NumeroDocumento], [NumeroDiProtocollo], [TipoRegistroIva], "
                    "[NumRegistroIva], [NoteRegistrazione], [FlagDocRiepilogativo], [IndTipoNoleggio], [hWnd] "
                    "FROM [Spesometro2013Riepilogato] WHERE [ID] = ?",
                    {Variant(ids[3])}),
              (QStringList{"0|2013|3|1|2|12/03/2013|12/03/2013|00003|001|I|C|C00002|Offshore Ltd|ZB|2|1|0|QFT|"
                           "Fattura|12/03/2013|A|1|1|1|01|Nota 00003|NULL|NULL|NULL"}));

    // Kind 1: "T1" and "3" are separate selections.
    ASSERT_EQ(s.EstraiDatiBlackListDaPrimaNota(1, 2013, "T1", "ZS"), 2);
    // Only C00002 belongs to kind 1 here. T1 covers both its lines, 00003 of March and 00004 of
    // February, while period "3" covers 00003 alone, which gives the counts 2 and 1.
    ASSERT_EQ(s.AccodaASpesometro2013RiepilogatoDatiAnnoPeriodo(1, 2013, "T1"), 2);
    ASSERT_EQ(s.EstraiDatiBlackListDaPrimaNota(1, 2013, "3", "ZS"), 1);
    ASSERT_EQ(s.AccodaASpesometro2013RiepilogatoDatiAnnoPeriodo(1, 2013, "3"), 1);
    // Rebuilding T1 after the extraction of "3" still finds two lines, so that extraction left the
    // T1 lines in place. The rebuild replaces its own two rows, and the total stays at three.
    ASSERT_EQ(s.AccodaASpesometro2013RiepilogatoDatiAnnoPeriodo(1, 2013, "T1"), 2);
    // Registration 00003 is expected twice, once under "3" and once under "T1": overlapping
    // periods each hold their own copy.
    EXPECT_EQ(Query("SELECT [Periodo], [NumeroRegistrazione] FROM [Spesometro2013Riepilogato] WHERE [Tipo] = 1 "
                    "ORDER BY 1, 2"),
              (QStringList{"3|00003", "T1|00003", "T1|00004"}));

    // A hand edit and a hand-added row of kind 0 are lost by the rebuild of kind 0.
    qint32 nuovo = 0;
    bool cancel = false;
    // ID 0 asks for a new row, whose number comes back in `nuovo`. It is needed below to look for
    // exactly this row after the rebuild.
    ASSERT_TRUE(s.SalvaRecord(Variant(0), Operazione(0, 2013, "3", "C00001", 999), nuovo, "WS1", 7, cancel));
    OperazioneSpesometro modifica = Operazione(0, 2013, "1", "C00001", 123);
    qint32 stesso = 0;
    ASSERT_TRUE(s.SalvaRecord(Variant(ids[0]), modifica, stesso, "WS1", 7, cancel));
    EXPECT_EQ(QString::number(stesso), ids[0]);
    // Five rebuilt rows plus the added one make six; the edit of ids[0] changed its row in place.
    // A seventh row would mean that the edit had been stored as an addition.
    EXPECT_EQ(Conta("SELECT count(*) FROM [Spesometro2013Riepilogato] WHERE [Tipo] = 0"), 6);
    ASSERT_EQ(s.AccodaASpesometro2013RiepilogatoDatiSpesometro(0, 2013), 5);
    // The rebuild copies the amounts from the extraction again, so the hand-entered 123 is back to
    // 100 and 22 under the same ID.
    EXPECT_EQ(Operazioni(0, 2013).first(), ids[0] + "|1|00001|C00001|100|22|0|0");
    EXPECT_EQ(Conta(QStringLiteral("SELECT count(*) FROM [Spesometro2013Riepilogato] WHERE [ID] = %1").arg(nuovo)), 0);
    EXPECT_EQ(Conta("SELECT count(*) FROM [Spesometro2013Riepilogato] WHERE [Tipo] = 1"), 3);
}

// A hand-added operation takes a number the extraction never gives: later
// extractions and rebuilds of other kinds keep it, the rebuild of its own kind
// removes it, and no key is ever doubled.
TEST_P(SpesometroOperazioni, OperazioneAManoENumeri) {
    Giornale({"00001", "001", "C", "C00001", "10/01/2013", "1", "QFT", "Q22", 100, 22});
    Giornale({"00002", "001", "C", "C00002", "10/02/2013", "1", "QFT", "Q22", 200, 44});
    // C00002 is left out of kind 0 here and supplies the single T1 line of kind 1 further down, so
    // one journal feeds both kinds.
    ASSERT_EQ(s.EstraiDatiSpesometroDaPrimaNota(0, 2013, "ZS"), 1);
    ASSERT_EQ(s.AccodaASpesometro2013RiepilogatoDatiSpesometro(0, 2013), 1);
    qint32 mano = 0;
    bool cancel = false;
    ASSERT_TRUE(s.SalvaRecord(Variant(0), Operazione(0, 2013, "3", "C00001", 500), mano, "WS1", 7, cancel));
    // 2014 has no data at this point. The same question is repeated after a hand-added 2014 row
    // exists, and the answer must not change.
    EXPECT_FALSE(s.ExistDatiAnno(0, 2014));
    qint32 mano2014 = 0;
    ASSERT_TRUE(s.SalvaRecord(Variant(""), Operazione(0, 2014, "3", "C00001", 5), mano2014, "WS1", 7, cancel));
    EXPECT_FALSE(s.ExistDatiAnno(0, 2014)) << "hand-added operations are not an extraction";
    EXPECT_NE(mano, mano2014);
    // Two rounds, because each new extraction draws new numbers. The hand-added row of kind 0 must
    // still be the only one under its ID after kind 1 has been extracted and rebuilt again.
    for (int giro = 0; giro < 2; ++giro) {
        ASSERT_EQ(s.EstraiDatiBlackListDaPrimaNota(1, 2013, "T1", "ZS"), 1);
        ASSERT_EQ(s.AccodaASpesometro2013RiepilogatoDatiAnnoPeriodo(1, 2013, "T1"), 1);
        EXPECT_EQ(Conta(QStringLiteral("SELECT count(*) FROM [Spesometro2013Riepilogato] WHERE [ID] = %1").arg(mano)), 1);
    }
    // This extraction replaces the first one of kind 0, which was numbered before the hand-added
    // rows. After it, each row left in Spesometro2013 was numbered later than both saves, and the
    // minimum check at the end of the test depends on that.
    ASSERT_EQ(s.EstraiDatiSpesometroDaPrimaNota(0, 2013, "ZS"), 1);
    ASSERT_EQ(s.AccodaASpesometro2013RiepilogatoDatiSpesometro(0, 2013), 1);
    EXPECT_EQ(Conta(QStringLiteral("SELECT count(*) FROM [Spesometro2013Riepilogato] WHERE [ID] = %1").arg(mano)), 0);
    // The 2014 row stays because the rebuild clears one kind and one year, not the whole kind.
    EXPECT_EQ(Conta(QStringLiteral("SELECT count(*) FROM [Spesometro2013Riepilogato] WHERE [ID] = %1").arg(mano2014)), 1);
    EXPECT_EQ(Conta("SELECT count(*) FROM [Spesometro2013Riepilogato]"),
              Conta("SELECT count(DISTINCT [ID]) FROM [Spesometro2013Riepilogato]"));
    // The three are the extracted operation of kind 0, the T1 operation of kind 1 and the
    // hand-added one of 2014.
    EXPECT_EQ(Conta("SELECT count(*) FROM [Spesometro2013Riepilogato]"), 3);
    // Every later number is past the hand-added ones.
    EXPECT_GT(Conta("SELECT min([ID]) FROM [Spesometro2013]"), std::max(mano, mano2014));
}

// What a save stores: conversions, Null dates, document number 0, keeping the
// journal's columns on an edit; refused amounts write nothing.
TEST_P(SpesometroOperazioni, SalvaRecord) {
    Giornale({"00001", "001", "C", "C00001", "10/01/2013", "1", "QFT", "Q22", 100, 22});
    ASSERT_EQ(s.EstraiDatiSpesometroDaPrimaNota(0, 2013, "ZS"), 1);
    ASSERT_EQ(s.AccodaASpesometro2013RiepilogatoDatiSpesometro(0, 2013), 1);
    // The query needs no filter because the table holds just the one rebuilt row at this point.
    const qint32 estratta = Conta("SELECT [ID] FROM [Spesometro2013Riepilogato]");
    bool cancel = false;
    // Returns the stored row as one text with its columns joined by "|". value(0) gives an empty
    // string when the ID has no row, so a missing row shows up as a failed comparison and not as
    // an index out of range.
    const auto riga = [&](qint32 id) {
        return Query("SELECT [Tipo], [Anno], [Periodo], [DataRegistrazione], [DataDocumento], [NumeroDocumento], "
                     "[Imponibile], [Imposta], [FlagDocRiepilogativo], [IndTipoNoleggio], [FlagOperazTurismo], "
                     "[NumeroRegistrazione], [CodiceCausale], [NumRegistroIva], [ClientName], [hWnd] "
                     "FROM [Spesometro2013Riepilogato] WHERE [ID] = ?",
                     {Variant(id)})
            .value(0);
    };
    // Each case starts from the same default operation, alters it through `cambia` and compares
    // the stored row with `atteso`. The order matters: the last case edits the extracted row, and
    // the checks after the loop expect that edit to be there.
    struct Caso {
        const char* nome;
        Variant id;
        std::function<void(OperazioneSpesometro&)> cambia;
        const char* atteso;  // the row as stored
    };
    const Caso casi[] = {
        {"nuova", Variant(0), [](OperazioneSpesometro&) {},
         "0|2013|3|15/03/2013|10/03/2013|77|999|219.78|0|0|0|NULL|NULL|NULL|WS1|7"},
        {"data inesistente e numero vuoto", Variant("abc"),
         [](OperazioneSpesometro& o) {
             // A date that does not exist and an empty date are both stored as Null without an
             // error, and an empty document number becomes 0. The ID "abc" is not a number, so it
             // counts as a new row.
             o.DataDocumento = Variant("31/02/2013");
             o.NumeroDocumento = Variant("");
             o.DataRegistrazione = Variant("");
         },
         "0|2013|3|NULL|NULL|0|999|219.78|0|0|0|NULL|NULL|NULL|WS1|7"},
        {"flag e noleggio", Variant(""),
         [](OperazioneSpesometro& o) {
             // Flags are reduced to 0 or 1, so both true and -1 are stored as 1, while the rental
             // indicator keeps its value 3. A Null document number becomes 0, and the numeric
             // period 12 is stored as the code "12".
             o.FlagDocRiepilogativo = Variant(true);
             o.IndTipoNoleggio = Variant(qint16(3));
             o.FlagOperazTurismo = Variant(-1);
             o.NumeroDocumento = Variant::null();
             o.periodo = Variant(12);
         },
         "0|2013|12|15/03/2013|10/03/2013|0|999|219.78|1|3|1|NULL|NULL|NULL|WS1|7"},
        {"dall'estrazione: registrazione e causale restano", Variant(estratta),
         [](OperazioneSpesometro& o) { o.imponibile = Variant(12.345); },
         "0|2013|3|15/03/2013|10/03/2013|77|12.345|219.78|0|0|0|00001|QFT|01|WS1|7"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        OperazioneSpesometro o = Operazione(0, 2013, "3", "C00001", 999);
        c.cambia(o);
        qint32 id = -1;
        ASSERT_TRUE(s.SalvaRecord(c.id, o, id, "WS1", 7, cancel));
        // Only a numeric ID other than zero means an edit here, and it must come back unchanged.
        // The cases with 0, "abc" and an empty text must get a number different from the extracted
        // row's.
        if (c.id.isNumber() && vb::CLng(c.id) != 0) {
            EXPECT_EQ(id, vb::CLng(c.id));
        } else {
            EXPECT_NE(id, estratta);
        }
        EXPECT_EQ(riga(id), c.atteso);
    }
    // An ID no row has adds a row with a new number.
    qint32 id = -1;
    // The caller's number is not adopted for the new row; it gets one from the normal numbering.
    // Callers must therefore go on with the returned ID.
    ASSERT_TRUE(s.SalvaRecord(Variant(987654), Operazione(0, 2013, "3", "C00001", 1), id, "WS1", 7, cancel));
    EXPECT_NE(id, 987654);
    // An amount that is no number: the error, nothing written.
    const qint32 righe = Conta("SELECT count(*) FROM [Spesometro2013Riepilogato]");
    OperazioneSpesometro errata = Operazione(0, 2013, "3", "C00001", 1);
    errata.imponibile = Variant("abc");
    // The bad amount is tried once as an addition and once as an edit, since both paths must fail
    // before anything is written. The row count covers the first, and the row still showing 12.345
    // covers the second.
    EXPECT_THROW(s.SalvaRecord(Variant(0), errata, id, "WS1", 7, cancel), RuntimeError);
    EXPECT_THROW(s.SalvaRecord(Variant(estratta), errata, id, "WS1", 7, cancel), RuntimeError);
    EXPECT_EQ(Conta("SELECT count(*) FROM [Spesometro2013Riepilogato]"), righe);
    EXPECT_EQ(riga(estratta), "0|2013|3|15/03/2013|10/03/2013|77|12.345|219.78|0|0|0|00001|QFT|01|WS1|7");

    // The result is the number of rows deleted: 1 the first time, then 0 for a row already gone
    // and 0 for an ID that is not a number. Neither of the last two raises an error.
    EXPECT_EQ(s.CancellaRecord(Variant(estratta)), 1.0);
    EXPECT_EQ(s.CancellaRecord(Variant(estratta)), 0.0);
    EXPECT_EQ(s.CancellaRecord(Variant("abc")), 0.0);
}

// The grid: its 48 columns in order, the registry of the operation's side, the
// countries' codes, the period filter.
TEST_P(SpesometroOperazioni, GrigliaDellaGestione) {
    Giornale({"00001", "001", "C", "C00005", "10/04/2013", "1", "QFT", "Q22", 100, 22});
    Giornale({"00002", "001", "F", "C00001", "10/05/2013", "2", "QFT", "Q22", 50, 11});
    Giornale({"00003", "001", "C", "C00002", "10/06/2013", "1", "QFT", "Q22", 70, 15.4});
    ASSERT_EQ(s.EstraiDatiBlackListDaPrimaNota(1, 2013, "T2", "ZS"), 1);
    ASSERT_EQ(s.AccodaASpesometro2013RiepilogatoDatiAnnoPeriodo(1, 2013, "T2"), 1);
    ASSERT_EQ(s.EstraiDatiSpesometroDaPrimaNota(0, 2013, "ZS"), 2);
    ASSERT_EQ(s.AccodaASpesometro2013RiepilogatoDatiSpesometro(0, 2013), 2);
    qint32 mano = 0;
    bool cancel = false;
    // C99999 has no registry entry. The row is there to show that the grid still lists such an
    // operation, with Null in the registry columns.
    ASSERT_TRUE(s.SalvaRecord(Variant(0), Operazione(1, 2013, "5", "C99999", 10), mano, "WS1", 7, cancel));

    db::Recordset T;
    // Period "0" stands for the whole year, so the April and May operations of kind 0 come back
    // together. Year and period may be text or numbers, as the calls below show.
    ASSERT_TRUE(s.LocalizzaRecordGestioneSpesometro(T, 0, "2013", "0"));
    const QStringList nomi = {"ID", "Tipo", "Anno", "Periodo", "NumeroRegistrazione", "DataRegistrazione",
                              "IndSoggettoSpesometro", "AreaNazione", "FlagBlackList", "FlagSanMarino",
                              "IndTipoOperazBlackList", "I", "CodiceCliFor", "RagioneSociale", "CodiceFiscaleCliFor",
                              "PartitaIVACliFor", "Imponibile", "Imposta", "CodiceCausale", "DescrizioneCausale",
                              "DataDocumento", "SerieDocumento", "NumeroDocumento", "NumeroDiProtocollo",
                              "TipoRegistroIva", "NumRegistroIva", "NoteRegistrazione", "FlagNotaVariazione",
                              "FlagDocRiepilogativo", "FlagIVANonEsposta", "IndTipoNoleggio", "FlagAutofattura",
                              "FlagReverseCharge", "FlagOperazTurismo", "CittaSedeLegale", "CodiceNazioneSedeLegale",
                              "CodiceUICNazioneSedeLegale", "IndirizzoSedeLegale", "PersonaFisica", "Cognome", "Nome",
                              "DataNascita", "ComuneNascita", "ProvinciaNascita", "CodiceNazioneDomicilio",
                              "CodiceUICNazioneDomicilio", "Quadro", QString::fromUtf8("Validità")};
    // The count is asserted first so that the loop never asks for a field that is not there. Names
    // are compared in lower case, so the check holds whichever case the database reports.
    ASSERT_EQ(T.FieldCount(), 48);
    for (int i = 0; i < 48; ++i) EXPECT_EQ(T.Fields(i).Name().toLower(), nomi[i].toLower()) << i;
    const QStringList righe = RigheElenco(T);
    ASSERT_EQ(righe.size(), 2);
    // Born abroad: "EE" for the province; the supplier's registry for an "F" line.
    EXPECT_TRUE(righe[0].endsWith("|C|C00005|Rossi Anna|RSSNNA70A41Z133Y||100|22|QFT|Fattura|10/04/2013|A|1|1|1|01|"
                                  "Nota 00001|0|NULL|0|NULL|NULL|NULL|NULL|Lugano|IT|NULL||1|Rossi|Anna|NULL|NULL|EE|"
                                  "ZE|028||"))
        << righe[0].toStdString();
    // C00001 exists both as a customer and as a supplier. The side "F" must pick the supplier's
    // name and VAT number; a lookup by code alone could return the customer's.
    EXPECT_TRUE(righe[1].contains("|F|C00001|Alfa come fornitore||44444444440|50|11|")) << righe[1].toStdString();

    ASSERT_TRUE(s.LocalizzaRecordGestioneSpesometro(T, 1, 2013, "T2"));
    EXPECT_EQ(RigheElenco(T).size(), 1);
    // The hand-added row carries its month: only under "5" and "0".
    ASSERT_TRUE(s.LocalizzaRecordGestioneSpesometro(T, 1, 2013, "5"));
    const QStringList mese = RigheElenco(T);
    ASSERT_EQ(mese.size(), 1);
    EXPECT_TRUE(mese[0].startsWith(QString::number(mano) + "|1|2013|5|NULL|15/03/2013|0|0|0|0|0|C|C99999|NULL|NULL|NULL|"))
        << mese[0].toStdString();
    ASSERT_TRUE(s.LocalizzaRecordGestioneSpesometro(T, 1, 2013, Variant(0)));
    EXPECT_EQ(RigheElenco(T).size(), 2);
    // False means that there is nothing to show: a valid period without rows, an empty period and
    // a text that merely begins like a code all end the same way, without an error.
    EXPECT_FALSE(s.LocalizzaRecordGestioneSpesometro(T, 1, 2013, "T3"));
    EXPECT_FALSE(s.LocalizzaRecordGestioneSpesometro(T, 1, 2013, ""));
    EXPECT_FALSE(s.LocalizzaRecordGestioneSpesometro(T, 1, 2013, "T3' OR '1'='1"));
}

// The counts of summary documents and rentals.
TEST_P(SpesometroOperazioni, Conteggi) {
    bool cancel = false;
    qint32 id = 0;
    // The values 0, 1 and 5 give two rentals, since any value other than 0 counts whatever its
    // type. Only the row with 5 is also marked as a summary document, which gives the count of 1.
    for (const int noleggio : {0, 1, 5}) {
        OperazioneSpesometro o = Operazione(0, 2013, "3", "C00001", 100);
        o.IndTipoNoleggio = Variant(qint16(noleggio));
        o.FlagDocRiepilogativo = Variant(noleggio == 5);
        ASSERT_TRUE(s.SalvaRecord(Variant(0), o, id, "WS1", 7, cancel));
    }
    ASSERT_TRUE(s.SalvaRecord(Variant(0), Operazione(1, 2013, "T1", "C00001", 100), id, "WS1", 7, cancel));
    EXPECT_EQ(s.GetNumeroNoleggiAnnoSpesometro2013Riepilogato(0, 2013), 2);
    EXPECT_EQ(s.GetNumeroDocumentiRiepilogativiAnnoSpesometro2013Riepilogato(0, 2013), 1);
    EXPECT_EQ(s.GetNumeroNoleggiAnnoSpesometro2013Riepilogato(1, 2013), 0);
    EXPECT_EQ(s.GetNumeroNoleggiAnnoSpesometro2013Riepilogato(0, 2012), 0);
    // Of 0, 2 and Null only the 2 is a rental; Null counts like 0.
    for (const Variant& noleggio : {Variant(qint16(0)), Variant(qint16(2)), Variant::null()})
        ASSERT_TRUE(s.SalvaRecordNoFattura(Variant(0), 2013, "C", "C00001", "x", "01/02/2013", 4000, noleggio, id,
                                           "WS1", 7, cancel));
    // The first argument does not narrow this count: operations without invoice are saved without
    // a kind, so even 9 finds the rental. In the next check a year that is not a number gives 0
    // instead of an error.
    EXPECT_EQ(s.GetNumeroNoleggiAnnoSpesometro2013NoFattura(Variant(9), 2013), 1);
    EXPECT_EQ(s.GetNumeroNoleggiAnnoSpesometro2013NoFattura(0, "abc"), 0);
}

// Operations without invoice: insert and update, Null date, delete, the year's
// list with the registry of each side.
TEST_P(SpesometroOperazioni, OperazioniSenzaFattura) {
    // The IDs 0, "abc" and an empty text each add a row. The 2014 row exists only to show that the
    // list for 2013 leaves it out.
    bool cancel = false;
    qint32 primo = 0, secondo = 0, terzo = 0;
    ASSERT_TRUE(s.SalvaRecordNoFattura(Variant(0), "2013", "C", "C00005", "Nome scritto", "05/06/2013", 3600.5,
                                       Variant(qint16(1)), primo, "WS1", 7, cancel));
    ASSERT_TRUE(s.SalvaRecordNoFattura(Variant("abc"), 2013, "F", "C00001", "Nome scritto", "31/02/2013", 5000,
                                       Variant(qint16(0)), secondo, "WS2", 8, cancel));
    ASSERT_TRUE(s.SalvaRecordNoFattura(Variant(""), 2014, "C", "C00001", "Altro anno", "", 4000, Variant(qint16(0)),
                                       terzo, "WS2", 8, cancel));
    EXPECT_NE(primo, secondo);
    qint32 stesso = 0;
    // An edit overwrites the whole row: the empty date clears 05/06/2013 to Null, 3600.5 becomes
    // 3700, and the workstation and window become those of the last save.
    ASSERT_TRUE(s.SalvaRecordNoFattura(Variant(primo), 2013, "C", "C00005", "Nome scritto", "", 3700,
                                       Variant(qint16(2)), stesso, "WS3", 9, cancel));
    EXPECT_EQ(stesso, primo);
    EXPECT_EQ(Query("SELECT [Anno], [DataOperazione], [ImportoDocumento], [IndTipoNoleggio], [ClientName], [hWnd] "
                    "FROM [Spesometro2013NoFattura] WHERE [ID] = ?",
                    {Variant(primo)}),
              (QStringList{"2013|NULL|3700|2|WS3|9"}));
    qint32 x = 0;
    EXPECT_THROW(s.SalvaRecordNoFattura(Variant(primo), 2013, "C", "C00005", "x", "", "abc", Variant(qint16(2)), x,
                                        "WS3", 9, cancel),
                 RuntimeError);
    // After the refused amount the earlier 3700 must still be stored, which shows that the failed
    // edit did not touch the row.
    EXPECT_EQ(Conta(QStringLiteral("SELECT count(*) FROM [Spesometro2013NoFattura] WHERE [ImportoDocumento] = 3700")), 1);

    db::Recordset T;
    ASSERT_TRUE(s.LocalizzaRecordGestioneSpesometroNoFattura(T, 2013));
    ASSERT_EQ(T.FieldCount(), 10);
    const QStringList nomi = {"ID",        "Anno",           "IndicatoreCliFor", "CodiceCliFor",     "RagioneSociale",
                              "CodiceFiscaleCliFor", "PartitaIVACliFor", "DataOperazione", "ImportoDocumento",
                              "IndTipoNoleggio"};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(T.Fields(i).Name().toLower(), nomi[i].toLower()) << i;
    // The names come from the registry of each side and not from the "Nome scritto" passed to the
    // save. The date 31/02/2013 of the second row shows as Null.
    EXPECT_EQ(RigheElenco(T),
              (QStringList{QString::number(primo) + "|2013|C|C00005|Rossi Anna|RSSNNA70A41Z133Y||NULL|3700|2",
                           QString::number(secondo) + "|2013|F|C00001|Alfa come fornitore||44444444440|NULL|5000|0"}));
    // A year without rows returns false and also leaves the recordset at its end, so the rows of
    // the previous call are no longer readable through T.
    EXPECT_FALSE(s.LocalizzaRecordGestioneSpesometroNoFattura(T, 2015));
    EXPECT_TRUE(T.Eof());

    EXPECT_EQ(s.CancellaRecordNoFattura(Variant(secondo)), 1);
    EXPECT_EQ(s.CancellaRecordNoFattura(Variant(secondo)), 0);
    EXPECT_EQ(s.CancellaRecordNoFattura(Variant("")), 0);
}

// The two checks write their lines byte for byte (UTF-8, CR LF) and count them.
TEST_P(SpesometroOperazioni, VerificheEIlFileDelleSegnalazioni) {
    bool cancel = false;
    qint32 id = 0;
    // Adds one operation of 100 in 2013 with the side, subject kind, San Marino flag and name
    // under test. Each call inserts a new row, so repeated codes such as F00002 stay separate
    // operations.
    const auto salva = [&](int tipo, const char* periodo, const char* ind, const char* codice, int soggetto,
                           bool sanMarino, const char* nome) {
        OperazioneSpesometro o = Operazione(tipo, 2013, periodo, codice, 100);
        o.indicatoreCliFor = Variant(ind);
        o.IndSoggettoSpesometro = Variant(qint16(soggetto));
        o.FlagSanMarino = Variant(sanMarino);
        o.RagioneSociale = Variant(nome);
        ASSERT_TRUE(s.SalvaRecord(Variant(0), o, id, "WS1", 7, cancel));
    };
    // C00001 is kind 0 as a customer and as a supplier; C00005 kind 1 as a customer
    // and kind 0 as a supplier, so each side's operation is compared with its own
    // registry only; C99999 has no row.
    cn->Execute("INSERT INTO [Anagrafica Fornitori] ([Codice Cliente], [Ragione Sociale], [Partita Iva], "
                "[Codice Nazione], [Tipo soggetto allegati]) VALUES ('C00005', 'Rossi fornitrice', '55555555550', "
                "'IT', 0)");
    salva(0, "9", "F", "C00005", 0, false, "Rossi fornitrice");
    // In kind 0 only this row disagrees with its registry: it says 1 where the customer C00001 has
    // 0. The spaces around the name must be gone in the warning line.
    salva(0, "3", "C", "C00001", 1, false, "  Alfa cambiata ");
    salva(0, "4", "F", "C00001", 0, false, "Alfa fornitore");
    salva(0, "5", "C", "C99999", 3, false, "Nessuno");
    salva(0, "6", "C", "C00005", 1, false, "Rossi");
    salva(1, "T3", "C", "C00001", 2, false, "Nel T3");
    salva(1, "T4", "C", "C00001", 2, false, "Nel T4");
    // Just these two supplier rows must be reported for San Marino. F99999 has no registry entry
    // and C00004 is a customer, so neither of them gives a line.
    salva(0, "7", "F", "F00002", 2, true, "Titano 1");
    salva(0, "8", "F", "F00002", 2, true, "Titano 2");
    salva(0, "8", "F", "F99999", 2, true, "Titano senza anagrafica");
    salva(0, "8", "C", "C00004", 2, true, "Cliente Titano");

    QBuffer file;
    file.open(QIODevice::WriteOnly);
    file.write("testata\r\n");
    SegnalazioniSpesometro seg(&file);
    // Starting the counter at 5 shows that the checks add to a running total and do not reset it,
    // so several checks can share one object and one file.
    seg.numeroSegnalazioni = 5;
    EXPECT_FALSE(s.VerificaIndSoggettoSpesometro(0, 2013, "", seg));
    EXPECT_EQ(seg.numeroSegnalazioni, 6);
    EXPECT_FALSE(s.VerificaIndSoggettoSpesometro(1, "2013", "T3", seg));
    EXPECT_EQ(seg.numeroSegnalazioni, 7);
    // With kind 2 the San Marino purchases are admitted: the result is true and no line is
    // written. The same rows under kind 0 give two lines and move the counter from 7 to 9.
    EXPECT_TRUE(s.VerificaEsclusivitàAcquistiSanMarino(2, 2013, "", seg));
    EXPECT_EQ(seg.numeroSegnalazioni, 7);
    EXPECT_FALSE(s.VerificaEsclusivitàAcquistiSanMarino(0, 2013, Variant(0), seg));
    EXPECT_EQ(seg.numeroSegnalazioni, 9);
    // False does not by itself mean that a warning was written: these three calls return false and
    // leave the counter at 9. The number of lines has to be read from the counter.
    EXPECT_FALSE(s.VerificaEsclusivitàAcquistiSanMarino(1, 2013, "T3", seg));
    EXPECT_FALSE(s.VerificaEsclusivitàAcquistiSanMarino(3, 2013, "", seg));
    EXPECT_FALSE(s.VerificaIndSoggettoSpesometro(0, 2012, "", seg));
    EXPECT_EQ(seg.numeroSegnalazioni, 9);
    // The accented letter is written as its two UTF-8 bytes, so the comparison tests the output
    // encoding and does not depend on how this source is read. The header comes first because the
    // checks append at the current position.
    const QByteArray atteso =
        "testata\r\n"
        "Differenza del flag IndTipoSoggetto fra la tabella Spesometro e l'Anagrafica Cli/For per il soggetto: "
        "C C00001 Alfa cambiata\r\n"
        "Differenza del flag IndTipoSoggetto fra la tabella Spesometro e l'Anagrafica Cli/For per il soggetto: "
        "C C00001 Nel T3\r\n"
        "Rilevato un acquisto da San Marino che non pu\xc3\xb2 essere incluso nella comunicazione per il soggetto "
        "F F00002 Titano 1, per gli acquisti (di servizi) da San Marino quadro SE si deve effettuare comunicazione "
        "esclusiva\r\n"
        "Rilevato un acquisto da San Marino che non pu\xc3\xb2 essere incluso nella comunicazione per il soggetto "
        "F F00002 Titano 2, per gli acquisti (di servizi) da San Marino quadro SE si deve effettuare comunicazione "
        "esclusiva\r\n";
    EXPECT_EQ(file.data(), atteso);
    // Four lines are kept, matching the counter's move from 5 to 9; the header was written
    // directly to the file and is not among them.
    EXPECT_EQ(seg.righe.size(), 4);

    // Without a file the lines are only counted and kept.
    SegnalazioniSpesometro solo;
    s.VerificaIndSoggettoSpesometro(1, 2013, "T4", solo);
    EXPECT_EQ(solo.numeroSegnalazioni, 1);
    EXPECT_TRUE(solo.righe.value(0).endsWith(": C C00001 Nel T4"));
}

// A workstation adding an operation while another extracts the year: the save
// waits for the extraction, and its number is none the extraction gave.
TEST_P(SpesometroOperazioni, DuePostazioniAggiungonoEdEstraggono) {
    Giornale({"00001", "001", "C", "C00001", "10/01/2013", "1", "QFT", "Q22", 100, 22});
    Giornale({"00002", "001", "C", "C00001", "10/02/2013", "1", "QFT", "Q22", 200, 44});
    db::ConnectionPtr altra = openAgain();
    // Both connections wait up to 20 seconds for a lock instead of failing at once. That has to be
    // far longer than the pause below, or the second save would end in an error and not in a wait.
    altra->SetBusyTimeout(20000);
    cn->SetBusyTimeout(20000);
    clsSpesometro2013 b;
    // The second service object needs its own connection, because a transaction belongs to a
    // connection; on a shared one the two workstations would not compete at all.
    b.cn = altra;
    bool cancel = false;
    qint32 primo = 0;
    // Saved before the extraction starts, so that the extraction has an existing hand-added number
    // to avoid. The rebuild of kind 0 then removes this row.
    ASSERT_TRUE(s.SalvaRecord(Variant(0), Operazione(0, 2013, "3", "C00001", 1), primo, "WS1", 7, cancel));

    // The transaction stays open over extraction and rebuild until the commit below, so the second
    // workstation tries to save while this work is still uncommitted.
    cn->BeginTrans();
    ASSERT_EQ(s.EstraiDatiSpesometroDaPrimaNota(0, 2013, "ZS"), 2);
    ASSERT_EQ(s.AccodaASpesometro2013RiepilogatoDatiSpesometro(0, 2013), 2);
    // Read by the main thread while the other one runs, hence atomic. `secondo` and `errore` are
    // plain variables and may be read only after the join.
    std::atomic<bool> fatto{false};
    qint32 secondo = 0;
    std::string errore;
    std::thread t([&] {
        // An exception leaving a thread function would end the whole program, so it is caught and
        // its text is checked after the join. Between the start of the thread and the join only
        // EXPECT is used, since an ASSERT would return and destroy a thread that is still
        // joinable.
        try {
            bool c = false;
            altra->BeginTrans();
            b.SalvaRecord(Variant(0), Operazione(0, 2013, "4", "C00001", 2), secondo, "WS2", 8, c);
            altra->CommitTrans();
        } catch (const std::exception& e) {
            errore = e.what();
        }
        fatto = true;
    });
    // Gives the other thread time to reach its save. On a slow machine it may not have got that
    // far, which makes the waiting check weaker but does not make it fail.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    // The file kind's second writer waits for the first; the server kind's
    // counter hands out a number of its own at once.
    if (!isPostgres()) {
        EXPECT_FALSE(fatto.load()) << "the second workstation did not wait";
    }
    // The commit must come before the join. The other way round, this thread would wait for a save
    // that is itself waiting for the lock held here.
    cn->CommitTrans();
    t.join();
    EXPECT_EQ(errore, "");
    EXPECT_NE(secondo, 0);
    // Two extracted operations plus the second workstation's one make three; the first hand-added
    // row went with the rebuild.
    EXPECT_EQ(Conta("SELECT count(*) FROM [Spesometro2013Riepilogato] WHERE [Tipo] = 0"), 3);
    EXPECT_EQ(Conta("SELECT count(*) FROM [Spesometro2013Riepilogato]"),
              Conta("SELECT count(DISTINCT [ID]) FROM [Spesometro2013Riepilogato]"));
    // Neither hand-added number may occur in the extraction table, whether it was given before the
    // extraction or while it was running.
    EXPECT_EQ(Conta(QStringLiteral("SELECT count(*) FROM [Spesometro2013] WHERE [ID] IN (%1, %2)").arg(primo).arg(secondo)),
              0);
    EXPECT_EQ(Conta(QStringLiteral("SELECT count(*) FROM [Spesometro2013Riepilogato] WHERE [ID] = %1").arg(secondo)), 1);
    altra->Close();
}

// TEST_P only defines the cases; they run once the suite is instantiated, here for both database
// kinds. Without this line none of the SpesometroOperazioni tests would run.
RAVO_BOTH_KINDS(SpesometroOperazioni);

} // namespace
