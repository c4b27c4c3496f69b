// The annual lists on both kinds: which journal lines the extraction takes and with
// which signs and VAT, the per-subject totals and their numbering, the row
// management, the resets, the warnings of VAT codes without a list kind, and a
// failure in the middle of the totals.
#include "AllegatiCliForFixture.h"
#include "runtime/RuntimeError.h"
#include <QTemporaryDir>
#include <functional>

using namespace ravo;

namespace {

// The tests call the annual-lists class and then read the tables back with SQL, so that what a
// method returns is checked against what it stored. Giornale supplies journal lines for the
// extraction to find. RigaEstratta supplies rows that are already extracted, so the totals and the
// warnings can be tested with amounts of their own. Coppia and Coppie write and read the pairs of
// the totals table.
class AllegatiCliFor : public test::AllegatiCliForTest {
protected:
    // The year's extracted rows as "side|code|taxable|VAT|kind|name", by entry number.
    QStringList Estratte(int anno) {
        QStringList out;
        db::Recordset rs;
        // The ID settles the order of rows that share an entry number, as they do once a year has
        // been extracted twice. Without it their order would be up to the database.
        rs.Open("SELECT [IndicatoreCliFor], [CodiceCliFor], [Imponibile], [Imposta], [Tipo allegato clifor], "
                "[RagioneSociale], [NumeroRegistrazione] FROM [Allegati CliFor] WHERE [Anno] = ? "
                "ORDER BY [NumeroRegistrazione], [ID]",
                cn, db::LockType::ReadOnly, {Variant(anno)});
        // AsText writes a decimal comma and no trailing zeros, so a taxable amount of 50.5 in a
        // journal line is expected back as "50,5". The entry number goes in front of the side, as
        // the first field of the text.
        for (; !rs.Eof(); rs.MoveNext())
            out << QStringList{vb::AsText(rs[QStringLiteral("NumeroRegistrazione")]),
                               vb::AsText(rs[QStringLiteral("IndicatoreCliFor")]),
                               vb::AsText(rs[QStringLiteral("CodiceCliFor")]),
                               vb::AsText(rs[QStringLiteral("Imponibile")]), vb::AsText(rs[QStringLiteral("Imposta")]),
                               vb::AsText(rs[QStringLiteral("Tipo allegato clifor")]),
                               vb::AsText(rs[QStringLiteral("RagioneSociale")])}
                       .join('|');
        return out;
    }
};

// One journal line per case; `attesa` is the extracted row without the entry
// number, "" when the line must not be taken. `netto` is the supplier VAT with the
// non-deductible share left out.
struct CasoEstrazione {
    const char* nome;
    // In order: side, subject, document date, registration date, register type, reason code, VAT
    // code, taxable amount and VAT. A tenth value is given only by "riga contabile", a line that
    // must not be taken.
    test::AllegatiCliForTest::Riga riga;
    const char* attesa;
    // A nullptr means that the net run expects the same row as `attesa`. That holds for customers,
    // whose extraction has no net flag, and for suppliers whose VAT code has no non-deductible
    // share.
    const char* netto;
};

// The position of a case is part of its data: its index plus one becomes the entry number, and the
// test below looks up '00005' expecting "31 dicembre", so new cases belong at the end. The date
// cases show that the document date chooses the year: a document of 31/12/2010 registered on
// 05/01/2011 is taken for 2010, one of 01/01/2011 registered on 30/12/2010 is not. Credit notes
// turn both amounts negative. An unknown VAT code gives kind 0 and an unknown customer an empty
// name; neither drops the row.
const CasoEstrazione kCasi[] = {
    {"fattura cliente", {"C", "C00001", "10/05/2010", "10/05/2010", "1", "ZFT", "X22", 100, 22}, "C|C00001|100|22|1|Alfa S.p.A.", nullptr},
    {"nota di credito tipo 1", {"C", "C00001", "11/05/2010", "11/05/2010", "1", "ZN1", "X22", 100, 22}, "C|C00001|-100|-22|1|Alfa S.p.A.", nullptr},
    {"nota di credito tipo 8", {"C", "C00002", "12/05/2010", "12/05/2010", "5", "ZN8", "XNI", 50.5, 0}, "C|C00002|-50,5|0|2|Dell'Orto | Figli", nullptr},
    {"nota di credito tipo 9", {"C", "C00002", "13/05/2010", "13/05/2010", "7", "ZN9", "XES", 10, 0}, "C|C00002|-10|0|3|Dell'Orto | Figli", nullptr},
    {"31 dicembre", {"C", "C00001", "31/12/2010", "05/01/2011", "1", "ZFT", "XNE", 5, 1.1}, "C|C00001|5|1,1|4|Alfa S.p.A.", nullptr},
    {"1 gennaio dell'anno dopo", {"C", "C00001", "01/01/2011", "30/12/2010", "1", "ZFT", "X22", 7, 1.54}, "", nullptr},
    {"1 gennaio registrato l'anno prima", {"C", "C00001", "01/01/2010", "31/12/2009", "1", "ZFT", "X22", 8, 1.76}, "C|C00001|8|1,76|1|Alfa S.p.A.", nullptr},
    {"31 dicembre dell'anno prima", {"C", "C00001", "31/12/2009", "02/01/2010", "1", "ZFT", "X22", 9, 1.98}, "", nullptr},
    {"registro corrispettivi cliente", {"C", "C00001", "10/06/2010", "10/06/2010", "3", "ZFT", "X22", 11, 2.42}, "", nullptr},
    {"registro corrispettivi fornitore", {"F", "F00001", "10/06/2010", "10/06/2010", "3", "ZFT", "X22", 11, 2.42}, "", nullptr},
    {"registro acquisti per un cliente", {"C", "C00001", "10/06/2010", "10/06/2010", "2", "ZFT", "X22", 12, 2.64}, "", nullptr},
    {"cliente escluso", {"C", "C00003", "10/06/2010", "10/06/2010", "1", "ZFT", "X22", 13, 2.86}, "", nullptr},
    {"cliente privato", {"C", "C00004", "10/06/2010", "10/06/2010", "1", "ZFT", "X22", 14, 3.08}, "", nullptr},
    {"causale esclusa", {"C", "C00001", "10/06/2010", "10/06/2010", "1", "ZNO", "X22", 15, 3.3}, "", nullptr},
    {"riga contabile", {"C", "C00001", "10/06/2010", "10/06/2010", "1", "ZFT", "X22", 16, 3.52, ""}, "", nullptr},
    {"codice IVA senza tipo", {"C", "C00001", "11/06/2010", "11/06/2010", "1", "ZFT", "XNU", 17, 3.74}, "C|C00001|17|3,74|0|Alfa S.p.A.", nullptr},
    {"codice IVA inesistente", {"C", "C00001", "12/06/2010", "12/06/2010", "1", "ZFT", "QQQ", 18, 0}, "C|C00001|18|0|0|Alfa S.p.A.", nullptr},
    {"cliente senza anagrafica", {"C", "C09999", "13/06/2010", "13/06/2010", "1", "", "X22", 19, 4.18}, "C|C09999|19|4,18|1|", nullptr},
    {"acquisto indetraibile 40%", {"F", "F00001", "14/06/2010", "14/06/2010", "2", "ZFT", "X40", 454.55, 100}, "F|F00001|454,55|100|1|Fornitore Uno", "F|F00001|454,55|60|1|Fornitore Uno"},
    {"nota di credito indetraibile", {"F", "F00001", "15/06/2010", "15/06/2010", "9", "ZN1", "X40", 10, 2.21}, "F|F00001|-10|-2,21|1|Fornitore Uno", "F|F00001|-10|-1,326|1|Fornitore Uno"},
    {"percentuale vuota", {"F", "F00002", "16/06/2010", "16/06/2010", "2", "ZFT", "XNP", 20, 4.4}, "F|F00002|20|4,4|1|Fornitore Due", nullptr},
    {"fornitore su registro vendite", {"F", "F00002", "17/06/2010", "17/06/2010", "1", "ZFT", "X22", 21, 4.62}, "", nullptr},
    {"comprensivo imposta", {"F", "F00002", "18/06/2010", "18/06/2010", "2", "ZFT", "XCI", 122, 0}, "F|F00002|122|0|5|Fornitore Due", nullptr},
};

TEST_P(AllegatiCliFor, EstrazioneRigaPerRiga) {
    // The journal is written once, before both passes, so the net flag is the only thing that
    // differs between them.
    for (std::size_t i = 0; i < std::size(kCasi); ++i) Giornale(kCasi[i].riga, int(i + 1));
    int precedenti = 0;
    for (const bool netto : {false, true}) {
        SCOPED_TRACE(netto ? "al netto dell'indetraibile" : "IVA intera");
        // The reset reports how many rows it removed: none on the first pass, and on the second
        // the 13 of the first, 9 customer and 4 supplier rows. Without this reset the second pass
        // would add its rows to the old ones.
        EXPECT_EQ(a.AzzeraDatiAllegatiAnno(Variant("2010")), precedenti);
        QStringList attese;
        int clienti = 0, fornitori = 0;
        for (std::size_t i = 0; i < std::size(kCasi); ++i) {
            // Only the two X40 purchases change in the net pass. With 40% not deductible, a VAT of
            // 100 becomes 60, and the credit note's -2,21 becomes -1,326, which is kept unrounded.
            // An empty percentage (XNP) leaves its 4,4 whole.
            const char* r = netto && kCasi[i].netto ? kCasi[i].netto : kCasi[i].attesa;
            if (!*r) continue;
            // The expected text starts with the side letter, so its first character also tells
            // which of the two extractions must count the row.
            attese << QStringLiteral("%1|").arg(int(i + 1), 5, 10, QLatin1Char('0')) + QString::fromUtf8(r);
            (r[0] == 'C' ? clienti : fornitori)++;
        }
        EXPECT_EQ(a.EstraiDatiAllegatiClienti(Variant("2010")), clienti);
        EXPECT_EQ(a.EstraiDatiAllegatiFornitori(Variant("2010"), netto), fornitori);
        const QStringList estratte = Estratte(2010);
        for (std::size_t i = 0; i < std::size(kCasi); ++i) {
            const QString numero = QStringLiteral("%1|").arg(int(i + 1), 5, 10, QLatin1Char('0'));
            const QStringList trovate = estratte.filter(QRegularExpression(QLatin1Char('^') + numero));
            const QStringList volute = attese.filter(QRegularExpression(QLatin1Char('^') + numero));
            EXPECT_EQ(trovate, volute) << kCasi[i].nome;
        }
        EXPECT_EQ(estratte.size(), attese.size());
        precedenti = int(attese.size());
    }
    // Without the flag the supplier VAT is whole again.
    EXPECT_EQ(a.EstraiDatiAllegatiFornitori(Variant(2010)), 4);
    // The supplier rows of the net pass are still there, because nothing was reset before this
    // last extraction. Their X40 purchase carries 60, so exactly one row with 100 proves that the
    // new run copied the whole VAT.
    EXPECT_EQ(vb::CLng(cn->Scalar("SELECT count(*) FROM [Allegati CliFor] WHERE [Anno] = 2010 AND [IndicatoreCliFor] = 'F' "
                                  "AND [Imposta] = 100")),
              1);

    // The copied columns of one row, and the row kept out of other years.
    db::Recordset rs;
    // Entry 5 is "31 dicembre", chosen because its document and registration dates fall in
    // different years, so a mix-up of the two date columns would show. The VAT date expected here
    // is the registration date.
    rs.Open("SELECT * FROM [Allegati CliFor] WHERE [NumeroRegistrazione] = '00005'", cn);
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(vb::AsText(rs["DataDocumento"]), "31/12/2010");
    EXPECT_EQ(vb::AsText(rs["DataRegistrazione"]), "05/01/2011");
    EXPECT_EQ(vb::AsText(rs["DataCompetenzaIva"]), "05/01/2011");
    EXPECT_EQ(vb::AsText(rs["TipoRigaIvaNormale"]), "I");
    EXPECT_EQ(vb::AsText(rs["CodiceCausale"]), "ZFT");
    EXPECT_EQ(vb::AsText(rs["DescrizioneCausale"]), "Fattura");
    EXPECT_EQ(vb::AsText(rs["CodiceIVA"]), "XNE");
    EXPECT_EQ(vb::AsText(rs["NumeroDocumento"]), "5");
    EXPECT_EQ(vb::AsText(rs["SerieDocumento"]), "A");
    EXPECT_EQ(vb::AsText(rs["TipoRegistroIva"]), "1");
    EXPECT_EQ(vb::AsText(rs["NumRegistroIva"]), "01");
    EXPECT_FALSE(vb::CBool(rs["VarAnniPrec"]));
    rs.Close();
    // The document of 31/12/2009, left out of 2010 above, is the one row that 2009 must yield. The
    // document of 01/01/2010 registered in 2009 must not join it.
    EXPECT_EQ(a.EstraiDatiAllegatiClienti(Variant(2009)), 1);
}

TEST_P(AllegatiCliFor, AnnoNonValidoEDoppiaEstrazione) {
    Giornale({"C", "C00001", "10/05/2010", "10/05/2010", "1", "ZFT", "X22", 100, 22}, 1);
    ASSERT_EQ(a.EstraiDatiAllegatiClienti(Variant(2010)), 1);
    // A row in the totals as well, so that a reset that wrongly accepted one of the invalid years
    // would have something to remove in both tables.
    Coppia(2010, 1, "C", "C00001", "", "", "", "CL004001", 100);
    // Empty text, letters, an unset value, null and a year with decimals must all count as no
    // year: each call returns 0, False or an empty text instead of raising an error.
    for (const Variant& anno : {Variant(""), Variant("abc"), Variant(), Variant::null(), Variant("2010,5")}) {
        EXPECT_EQ(a.AzzeraDatiAllegatiAnno(anno), 0);
        EXPECT_EQ(a.AzzeraDatiAllegatiTotaliAnno(anno), 0);
        EXPECT_EQ(a.EstraiDatiAllegatiClienti(anno), 0);
        EXPECT_EQ(a.EstraiDatiAllegatiFornitori(anno, true), 0);
        EXPECT_FALSE(a.ExistDatiAnno(anno));
        bool cancel = false;
        EXPECT_TRUE(a.MakeAllegatiCliFor(anno, Variant("PC1"), 1, cancel).isEmpty());
    }
    // The one row in each table is still there, so the invalid years neither deleted nor added
    // anything.
    EXPECT_EQ(vb::CLng(cn->Scalar("SELECT count(*) FROM [Allegati CliFor]")), 1);
    EXPECT_EQ(vb::CLng(cn->Scalar("SELECT count(*) FROM [Allegati CliFor Totali]")), 1);
    // A second extraction without the reset doubles the year.
    EXPECT_TRUE(a.ExistDatiAnno(Variant(" 2010 ")));
    EXPECT_EQ(a.EstraiDatiAllegatiClienti(Variant(2010.0)), 1);
    EXPECT_EQ(vb::CLng(cn->Scalar("SELECT count(*) FROM [Allegati CliFor] WHERE [Anno] = 2010")), 2);
    EXPECT_EQ(a.AzzeraDatiAllegatiAnno(Variant("2010")), 2);
    EXPECT_FALSE(a.ExistDatiAnno(Variant(2010)));
}

TEST_P(AllegatiCliFor, CodiciIvaSenzaTipo) {
    QTemporaryDir dir;
    const QString file = dir.filePath("ReportAvvisi.Txt");
    const QStringList testa = {QString(56, '-'), "I SEGUENTI CODICI IVA CODICI IVA NON SONO CONSIDERATI   ",
                               "SU GLI ELENCHI CLIENTI/FORNITORI PERCHE' AVENTI         ",
                               "IL FLAG 'TIPO ALLEGATO CLIFOR' = NON DEFINITO           ", QString(56, '-')};
    RigaEstratta(2010, "C", "C00001", 1, 10, 2.2, false, "X22");
    // The only row has kind 1, so there is nothing to warn about, yet the file is still written
    // with its heading. The later call must replace this file, not add to it, since the heading is
    // then expected once.
    EXPECT_EQ(a.GetNumeroCodiciIvaNonImpostati(Variant(2010), file), 0);
    EXPECT_EQ(QString::fromUtf8(test::LeggiFile(file)), testa.join("\r\n") + "\r\n");

    // The null kind becomes 0 on the VAT codes, so the extraction copies a 0.
    EXPECT_EQ(a.ForzaTipoAllegatoZeroSeNull(), 1);
    EXPECT_EQ(a.ForzaTipoAllegatoZeroSeNull(), 0);
    EXPECT_EQ(vb::CLng(cn->Scalar("SELECT [Tipo allegato clifor] FROM [Codici Iva] WHERE [Codice IVA] = 'XNU'")), 0);
    // Codes are counted, not rows: three rows of XNU give one line. QQQ has no entry among the VAT
    // codes, so its description stays empty and the line ends in a blank. XND belongs to 2011 and
    // must not appear, which leaves 2 codes, listed in code order.
    for (int i = 0; i < 3; ++i) RigaEstratta(2010, "C", "C00001", 0, 10, 2.2, false, "XNU");
    RigaEstratta(2010, "F", "F00001", 0, 10, 0, false, "QQQ");
    RigaEstratta(2011, "F", "F00001", 0, 10, 0, false, "XND");
    EXPECT_EQ(a.GetNumeroCodiciIvaNonImpostati(Variant("2010"), file), 2);
    EXPECT_EQ(QString::fromUtf8(test::LeggiFile(file)),
              (testa + QStringList{"QQQ ", "XNU Senza tipo"}).join("\r\n") + "\r\n");
    // A folder that does not exist: the error, no file.
    EXPECT_THROW(a.GetNumeroCodiciIvaNonImpostati(Variant(2010), dir.filePath("manca/ReportAvvisi.Txt")), RuntimeError);
}

TEST_P(AllegatiCliFor, GestioneRighe) {
    // Entries are written out of order, and entry 2 has the latest registration date. The reader
    // must return 00001, 00003, 00002, that is by registration date and then by number; sorting by
    // number alone would put 00002 second.
    Giornale({"C", "C00002", "10/05/2010", "12/05/2010", "1", "ZFT", "X22", 100, 22}, 2);
    Giornale({"C", "C00001", "10/05/2010", "11/05/2010", "1", "ZFT", "X22", 50, 11}, 1);
    Giornale({"F", "F00001", "10/05/2010", "11/05/2010", "2", "ZFT", "X22", 70, 15.4}, 3);
    ASSERT_EQ(a.EstraiDatiAllegatiClienti(Variant(2010)), 2);
    ASSERT_EQ(a.EstraiDatiAllegatiFornitori(Variant(2010)), 1);

    db::Recordset t;
    ASSERT_TRUE(a.LocalizzaRecordGestioneAllegati(t, Variant("2010")));
    ASSERT_EQ(t.FieldCount(), 23);
    const QStringList nomi = {"ID", "DataComIVA", "DataReg", "NumReg", "Riga", "I", "CodCliFor", "RagioneSociale",
                              "CodiceFiscaleCliFor", "PartitaIVACliFor", "Imponibile", "Imposta", "CI", "TipoOperazione",
                              "Cau", "DesCausale", "DataDoc", "NumDoc", "S", "Protoc", "TipoRegIVA", "NumRegIVA",
                              "VarAnniPrec"};
    // The columns are read by position further down, so their order is checked along with their
    // names. Letter case is ignored.
    for (int i = 0; i < 23; ++i) EXPECT_EQ(t.Fields(i).Name().toLower(), nomi[i].toLower()) << i;
    // By registration; the name, tax code and VAT number of the subject's own archive.
    QStringList righe;
    for (; !t.Eof(); t.MoveNext())
        righe << QStringList{vb::AsText(t.Fields(3).Value()), vb::AsText(t.Fields(5).Value()), vb::AsText(t.Fields(7).Value()),
                             vb::AsText(t.Fields(8).Value()), vb::AsText(t.Fields(9).Value())}
                     .join('|');
    EXPECT_EQ(righe, (QStringList{"00001|C|Alfa S.p.A.|01234567890|01234567890",
                                  "00003|F|Fornitore Uno|22222222222|22222222222",
                                  "00002|C|Dell'Orto | Figli|DLLGNN60A01F205W|09876543210"}));
    t.Close();
    // The locating methods return False when the year has no rows, so a caller can tell an empty
    // year without testing Eof. The recordset is closed before each reuse.
    EXPECT_FALSE(a.LocalizzaRecordGestioneAllegati(t, Variant(2011)));
    ASSERT_TRUE(a.LocalizzaTuttiRecord(t, Variant(2010)));
    long n = 0;
    for (; !t.Eof(); t.MoveNext()) ++n;
    EXPECT_EQ(n, 3);
    t.Close();

    // A correction: the seven columns and the stamp, the rest as extracted.
    const qint32 id = vb::CLng(cn->Scalar("SELECT [ID] FROM [Allegati CliFor] WHERE [NumeroRegistrazione] = '00002'"));
    bool cancel = false;
    // The row moves from customer C00002 to supplier F00002, which shows that the side can be
    // corrected too. The taxable amount comes as Italian text, where "1.234,56" must be stored as
    // 1234.56, and the VAT as a number. The name holds an apostrophe, which would break an SQL
    // text built by plain joining.
    EXPECT_TRUE(a.SalvaRecord(Variant(id), Variant("F"), Variant("F00002"), Variant("L'altro | nome"), Variant("1.234,56"),
                              Variant(12.5), Variant("3"), Variant(true), Variant("PC7"), 77, cancel));
    EXPECT_FALSE(cancel);
    db::Recordset rs;
    rs.Open("SELECT * FROM [Allegati CliFor] WHERE [ID] = ?", cn, db::LockType::ReadOnly, {Variant(id)});
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(QStringList({vb::AsText(rs["IndicatoreCliFor"]), vb::AsText(rs["CodiceCliFor"]), vb::AsText(rs["RagioneSociale"]),
                           vb::AsText(rs["Imponibile"]), vb::AsText(rs["Imposta"]), vb::AsText(rs["Tipo allegato clifor"]),
                           vb::AsText(rs["clientName"]), vb::AsText(rs["hWnd"]), vb::AsText(rs["Anno"]),
                           vb::AsText(rs["NumeroRegistrazione"]), vb::AsText(rs["CodiceIVA"])}),
              QStringList({"F", "F00002", "L'altro | nome", "1234,56", "12,5", "3", "PC7", "77", "2010", "00002", "X22"}));
    EXPECT_TRUE(vb::CBool(rs["VarAnniPrec"]));
    rs.Close();

    // An ID that is gone: nothing written, False.
    EXPECT_EQ(a.CancellaRecord(Variant(id)), 1.0);
    EXPECT_EQ(a.CancellaRecord(Variant(id)), 0.0);
    EXPECT_EQ(a.CancellaRecord(Variant("abc")), 0.0);
    EXPECT_FALSE(a.SalvaRecord(Variant(id), Variant("C"), Variant("C00001"), Variant("X"), Variant(1), Variant(1),
                               Variant(1), Variant(false), Variant("PC7"), 77, cancel));
    EXPECT_EQ(vb::CLng(cn->Scalar("SELECT count(*) FROM [Allegati CliFor]")), 2);
}

// Per subject, list kind and variation flag: the pairs and their numbers. The
// expected lines are "number|side|code|name|cf|pi|code|value".
TEST_P(AllegatiCliFor, TotaliPerSoggetto) {
    const int y = 2010;
    // Customer 1: kind 1 (one row a variation), kind 2 net of credit notes, kind 3 -0.50.
    RigaEstratta(y, "C", "C00001", 1, 1000.00, 220.00);
    // The marked row counts twice over: in the ordinary kind 1 total, 1000.00 + 234.50 = 1234.50,
    // and again by itself in the variation pairs with 234.50.
    RigaEstratta(y, "C", "C00001", 1, 234.50, 51.59, true);
    RigaEstratta(y, "C", "C00001", 2, 100.00, 0);
    RigaEstratta(y, "C", "C00001", 2, -200.60, 0);
    RigaEstratta(y, "C", "C00001", 3, -0.50, 0);
    // Customer 2: kind 5 only (a supplier kind); customer 4: kind 0 only.
    RigaEstratta(y, "C", "C00002", 5, 300, 66);
    RigaEstratta(y, "C", "C00004", 0, 300, 66);
    // Supplier 1: kind 5 with a variation counted twice, kind 3 rounding to 0, kind 1.
    RigaEstratta(y, "F", "F00001", 5, 300, 0);
    RigaEstratta(y, "F", "F00001", 5, 200, 0, true);
    RigaEstratta(y, "F", "F00001", 3, 0.40, 0);
    RigaEstratta(y, "F", "F00001", 1, 99.5, 21.89);
    // Supplier 2: a sum of exactly 0.50 goes up to 1.
    RigaEstratta(y, "F", "F00002", 4, 0.25, 0);
    RigaEstratta(y, "F", "F00002", 4, 0.25, 0);
    // A supplier without archive row; another year that must stay out.
    RigaEstratta(y, "F", "F09999", 2, 50, 0);
    RigaEstratta(y + 1, "F", "F00001", 1, 1, 1);

    bool cancel = false;
    EXPECT_TRUE(a.MakeAllegatiCliFor(Variant("2010"), Variant("PC1"), 42, cancel).isEmpty());
    EXPECT_FALSE(cancel);
    const QString c1 = "C|C00001|Alfa S.p.A.|01234567890|01234567890|";
    const QString f1 = "F|F00001|Fornitore Uno|22222222222|22222222222|";
    // Amounts are summed first and then rounded to whole units, halves away from zero: 1234.50
    // gives 1235, -0.50 gives -1 and 100.00 - 200.60 = -100.60 gives -101. Within a subject the
    // kinds run downwards, and the variations follow after all subjects of that side. Number 8 is
    // missing because supplier 1's 0.40 rounds to 0: the pair is not written but its number is
    // used up. Customer kinds 5 and 0 use no number, so the suppliers start at 7.
    EXPECT_EQ(Coppie(y), (QStringList{"1|" + c1 + "CL006001|-1", "2|" + c1 + "CL005001|-101",
                                      "3|" + c1 + "CL004001|1235", "4|" + c1 + "CL004002|272",
                                      "5|" + c1 + "CL008001|235", "6|" + c1 + "CL008002|52",
                                      "7|" + f1 + "FR005001|500", "9|" + f1 + "FR004001|100",
                                      "10|" + f1 + "FR004002|22", "11|F|F00002|Fornitore Due||33333333333|FR008001|1",
                                      "12|F|F09999||||FR006001|50", "13|" + f1 + "FR010001|200"}));
    EXPECT_EQ(vb::CLng(cn->Scalar("SELECT count(*) FROM [Allegati CliFor Totali] WHERE [clientName] = 'PC1' AND [hWnd] = 42")),
              12);

    // The readers of the pairs and the summaries.
    db::Recordset t;
    // This reader sorts by identifier, not by number: CL004001 comes first although its pair has
    // number 3.
    ASSERT_TRUE(a.LocalizzaTuttiRecordTotali(t, Variant(y), Variant("C")));
    QStringList id;
    for (; !t.Eof(); t.MoveNext()) id << vb::AsText(t["Identificativo"]);
    EXPECT_EQ(id, (QStringList{"CL004001", "CL004002", "CL005001", "CL006001", "CL008001", "CL008002"}));
    t.Close();
    EXPECT_FALSE(a.LocalizzaTuttiRecordTotali(t, Variant(y), Variant("X")));
    // Only subjects with at least one pair count. Customers 2 and 4 have extracted rows but no
    // pairs, so one customer remains, against three suppliers.
    EXPECT_EQ(a.GetNumeroCliFor(Variant(y), Variant("C")), 1);
    EXPECT_EQ(a.GetNumeroCliFor(Variant(y), Variant("F")), 3);
    EXPECT_EQ(a.GetNumeroCliFor(Variant(y + 5), Variant("F")), 0);
    EXPECT_EQ(a.GetTotaliOperazioni(Variant(y), Variant("CL005001")), -101.0);
    EXPECT_EQ(a.GetTotaliOperazioni(Variant(y), Variant("FR007001")), 0.0);
    // An identifier with an apostrophe must simply find nothing and give 0, like any other without
    // pairs.
    EXPECT_EQ(a.GetTotaliOperazioni(Variant(y), Variant("X'Y")), 0.0);

    // Again without the reset: equal numbers replaced, a higher one left.
    Coppia(y, 99, "C", "C00009", "", "", "", "CL004001", 5);
    cn->Execute("UPDATE [Allegati CliFor Totali] SET [Valore] = 1 WHERE [Anno] = 2010 AND [Progressivo] = 3");
    a.MakeAllegatiCliFor(Variant(y), Variant("PC2"), 43, cancel);
    EXPECT_EQ(vb::CLng(cn->Scalar("SELECT [Valore] FROM [Allegati CliFor Totali] WHERE [Anno] = 2010 AND [Progressivo] = 3")), 1235);
    EXPECT_EQ(vb::CLng(cn->Scalar("SELECT count(*) FROM [Allegati CliFor Totali] WHERE [Anno] = 2010")), 13);
    EXPECT_EQ(a.AzzeraDatiAllegatiTotaliAnno(Variant(y)), 13);

    // The variations reader gives only the marked rows; the other reader all of them.
    ASSERT_TRUE(a.LocalizzaRecordCorpoAllegatiClienti(t, Variant(y), true));
    EXPECT_EQ(vb::AsText(vb::CCur(t["SommaDiImponibile"])), "234,5");
    t.MoveNext();
    EXPECT_TRUE(t.Eof());
    t.Close();
    ASSERT_TRUE(a.LocalizzaRecordCorpoAllegatiClienti(t, Variant(y), false));
    QStringList gruppi;
    for (; !t.Eof(); t.MoveNext())
        gruppi << vb::AsText(t["CodiceCliFor"]) + ":" + vb::AsText(t["Tipo allegato clifor"]) + ":" +
                      vb::AsText(vb::CCur(t["SommaDiImponibile"]));
    EXPECT_EQ(gruppi, (QStringList{"C00001:3:-0,5", "C00001:2:-100,6", "C00001:1:1234,5", "C00002:5:300", "C00004:0:300"}));
    t.Close();
    EXPECT_FALSE(a.LocalizzaRecordCorpoAllegatiFornitori(t, Variant(2012), false));

    // A year without rows gives no pair.
    a.MakeAllegatiCliFor(Variant(2012), Variant("PC1"), 1, cancel);
    EXPECT_TRUE(Coppie(2012).isEmpty());
}

// A failure in the middle of the totals: with the caller's bracket the earlier
// totals come back whole; on its own the run leaves none of its pairs.
TEST_P(AllegatiCliFor, GuastoDuranteITotali) {
    RigaEstratta(2010, "C", "C00001", 1, 100, 22);
    RigaEstratta(2010, "F", "F00001", 1, 200, 44);
    bool cancel = false;
    a.MakeAllegatiCliFor(Variant(2010), Variant("PC1"), 1, cancel);
    const QStringList prima = Coppie(2010);
    ASSERT_EQ(prima.size(), 4);

    // The supplier pairs (written after the customer ones) are refused by the database.
    if (isPostgres()) {
        cn->Execute("CREATE FUNCTION rifiuta_fr() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                    "RAISE EXCEPTION 'guasto'; END $$");
        cn->Execute("CREATE TRIGGER rifiuta_fr BEFORE INSERT OR UPDATE ON [Allegati CliFor Totali] FOR EACH ROW "
                    "WHEN (NEW.[Identificativo] = 'FR004001') EXECUTE FUNCTION rifiuta_fr()");
    } else {
        cn->Execute("CREATE TRIGGER rifiuta_fr BEFORE INSERT ON [Allegati CliFor Totali] "
                    "WHEN NEW.[Identificativo] = 'FR004001' BEGIN SELECT RAISE(ABORT, 'guasto'); END");
    }
    // One more customer makes the new totals differ from the old ones, so pairs left over from the
    // failed run could not pass for the restored ones.
    RigaEstratta(2010, "C", "C00002", 1, 1, 1);
    cn->BeginTrans();
    EXPECT_EQ(a.AzzeraDatiAllegatiTotaliAnno(Variant(2010)), 4);
    EXPECT_ANY_THROW(a.MakeAllegatiCliFor(Variant(2010), Variant("PC2"), 2, cancel));
    cn->RollbackTrans();
    EXPECT_EQ(Coppie(2010), prima);

    // Here no bracket surrounds the calls, so the reset is final and the 4 old pairs are gone. The
    // failing run must undo its own customer pairs and leave no transaction open; otherwise later
    // work on this connection would fall into it.
    EXPECT_EQ(a.AzzeraDatiAllegatiTotaliAnno(Variant(2010)), 4);
    EXPECT_ANY_THROW(a.MakeAllegatiCliFor(Variant(2010), Variant("PC2"), 2, cancel));
    EXPECT_EQ(cn->TransactionLevel(), 0);
    EXPECT_TRUE(Coppie(2010).isEmpty());
}

// Two workstations on one year: the second waits for the first and, past the
// time-out, fails with error 70 without having written anything; the year is never
// extracted twice over.
TEST_P(AllegatiCliFor, SecondaPostazioneAttende) {
    Giornale({"C", "C00001", "10/05/2010", "10/05/2010", "1", "ZFT", "X22", 100, 22}, 1);
    db::ConnectionPtr altra = openAgain();
    // Both connections are used from one thread, so the first cannot let go while the second
    // waits. Only the time-out ends the wait, and a short one keeps the test quick.
    altra->SetBusyTimeout(300);
    clsAllagatiCliFor b;
    b.cn = altra;
    bool cancel = false;
    // The refusal may come from opening the transaction or from a statement inside it, hence the
    // check of the level before rolling back. Catching the general exception first lets an error
    // of another type fail with its message. ASSERT_NE leaves only the lambda, not the test.
    const auto rifiutata = [&](const std::function<void()>& lavoro) {
        try {
            altra->BeginTrans();
            lavoro();
            altra->CommitTrans();
            ADD_FAILURE() << "the second workstation did not wait";
        } catch (const std::exception& e) {
            const auto* d = dynamic_cast<const RuntimeError*>(&e);
            ASSERT_NE(d, nullptr) << e.what();
            EXPECT_EQ(d->Number(), 70) << e.what();
            if (altra->TransactionLevel() > 0) altra->RollbackTrans();
        }
    };

    // The first workstation's transaction must stay open while the second tries: committing before
    // the call to `rifiutata` would free the year, and the second would succeed.
    cn->BeginTrans();
    a.AzzeraDatiAllegatiAnno(Variant(2010));
    EXPECT_EQ(a.EstraiDatiAllegatiClienti(Variant(2010)), 1);
    rifiutata([&] {
        b.AzzeraDatiAllegatiAnno(Variant(2010));
        b.EstraiDatiAllegatiClienti(Variant(2010));
    });
    cn->CommitTrans();
    EXPECT_EQ(vb::CLng(cn->Scalar("SELECT count(*) FROM [Allegati CliFor] WHERE [Anno] = 2010")), 1);

    cn->BeginTrans();
    a.AzzeraDatiAllegatiTotaliAnno(Variant(2010));
    a.MakeAllegatiCliFor(Variant(2010), Variant("PC1"), 1, cancel);
    rifiutata([&] {
        b.AzzeraDatiAllegatiTotaliAnno(Variant(2010));
        b.MakeAllegatiCliFor(Variant(2010), Variant("PC2"), 2, cancel);
    });
    cn->CommitTrans();
    EXPECT_EQ(Coppie(2010), (QStringList{"1|C|C00001|Alfa S.p.A.|01234567890|01234567890|CL004001|100",
                                         "2|C|C00001|Alfa S.p.A.|01234567890|01234567890|CL004002|22"}));
    // Once the first is done the second goes through.
    altra->BeginTrans();
    // The counts prove that the second workstation sees the committed work of the first: it
    // removes 1 extracted row and 2 pairs before writing its own.
    EXPECT_EQ(b.AzzeraDatiAllegatiAnno(Variant(2010)), 1);
    EXPECT_EQ(b.EstraiDatiAllegatiClienti(Variant(2010)), 1);
    EXPECT_EQ(b.AzzeraDatiAllegatiTotaliAnno(Variant(2010)), 2);
    b.MakeAllegatiCliFor(Variant(2010), Variant("PC2"), 2, cancel);
    altra->CommitTrans();
    EXPECT_EQ(vb::CLng(cn->Scalar("SELECT count(*) FROM [Allegati CliFor Totali] WHERE [clientName] = 'PC2'")), 2);
}

TEST_P(AllegatiCliFor, ServiziDelleFinestre) {
    struct Registra : modRavoServer::Lista {
        QStringList voci;
        void AddItem(const QString& v) override { voci << v; }
    } lista;
    // InitAnni appends 15 years, 2006 to 2020, without clearing the list. The second call
    // therefore gives 30 items, with 2006 again at index 15; emptying the list is left to the
    // caller.
    a.InitAnni(lista);
    a.InitAnni(lista);
    ASSERT_EQ(lista.voci.size(), 30);
    EXPECT_EQ(lista.voci.first(), "2006");
    EXPECT_EQ(lista.voci[14], "2020");
    EXPECT_EQ(lista.voci[15], "2006");

    const std::pair<Variant, const char*> tipi[] = {
        {Variant(0), "Non definito"}, {Variant(1), "Imponibile"}, {Variant("2"), "Non imponibile"},
        {Variant(3), "Esente"}, {Variant(4), "Imponibile IVA non esp. in fatt."},
        {Variant(5), "Imponibile comprensivo imposta"}, {Variant(6), ""}, {Variant(-1), ""},
        {Variant(1.5), ""}, {Variant::null(), ""}, {Variant("x"), ""}};
    // The kind may come as a number or as numeric text. Values outside 0 to 5, fractions, null and
    // other text give an empty description and no error.
    for (const auto& [tipo, nome] : tipi) EXPECT_EQ(a.GetDesTipoAllegato(tipo), QString::fromUtf8(nome)) << vb::AsText(tipo).toStdString();
}

// GoogleTest runs a TEST_P body only for the parameters its suite is instantiated with.
RAVO_BOTH_KINDS(AllegatiCliFor);

} // namespace
