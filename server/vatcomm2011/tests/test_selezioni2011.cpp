// The selections per record kind over rows saved by hand, the review members,
// and the positional formatters with the code descriptions.
#include "Spesometro2011Fixture.h"
#include "runtime/RuntimeError.h"

namespace {

using namespace ravo;
using namespace ravo::test;

// Checks clsSpesometro against hand-made cases: which selection a saved row reaches, which columns
// and cells come back, what the review calls list, count and delete, and what the save calls
// store. The first three tests start with SalvaCasi, since their expected lists follow from the
// rows it saves. Elenco then runs one selection through its member pointer and turns the recordset
// into lines of cells joined by '|'. The save test builds its own rows, and the formatter test
// works without the database fixture.
class Selezioni2011 : public Spesometro2011Db {
protected:
    using Selezione = bool (clsSpesometro::*)(db::Recordset&, const Variant&);
    // nome is more than a label: Caso::attesa is compared with it to build the expected list, and
    // the two record 1 overrides look for it. After a rename on one side alone the test would
    // expect no rows for that selection.
    struct Record {
        const char* nome;
        Selezione sel;
    };
    // The order matters: the column test picks entries by position (0, 1, 3, 5, 6 and 9), so a new
    // selection belongs at the end.
    const std::vector<Record> record = {
        {"1 manuali", &clsSpesometro::LocalizzaRecordSpesometroRecordDettaglioNOPIVA1},
        {"1 privati", &clsSpesometro::LocalizzaRecordSpesometroRecordDettaglioNOPIVAFattureAPrivati},
        {"2 clienti", &clsSpesometro::LocalizzaRecordSpesometroRecordDettaglioPIVAClientiResidenti},
        {"2 fornitori", &clsSpesometro::LocalizzaRecordSpesometroRecordDettaglioPIVAFornitoriResidenti},
        {"3 clienti", &clsSpesometro::LocalizzaRecordSpesometroRecordDettaglioNRClienti},
        {"3 fornitori", &clsSpesometro::LocalizzaRecordSpesometroRecordDettaglioNRFornitori},
        {"4 clienti", &clsSpesometro::LocalizzaRecordSpesometroRecordNoteVARPIVAClienti},
        {"4 fornitori", &clsSpesometro::LocalizzaRecordSpesometroRecordNoteVARPIVAFornitori},
        {"5 clienti", &clsSpesometro::LocalizzaRecordSpesometroRecordNoteVarNRClienti},
        {"5 fornitori", &clsSpesometro::LocalizzaRecordSpesometroRecordNoteVarNRFornitori},
    };

    // Each row carries its case in its document number; the manual rows in their amount.
    struct Caso {
        // ind is C for a customer and F for a supplier, and codice is looked up in the matching
        // registry. attesa must equal a Record::nome to the letter.
        int documento, anno, soggetto;
        const char* ind;
        const char* codice;
        double imponibile, imposta;
        int indSpesometro, tipologiaNV;
        const char* attesa;  // record the row reaches, nullptr for none
    };
    // With indSpesometro 0 the taxable amount decides: in 2011, 2999.99 stays out and 3000 goes
    // in. A 1 takes the row in even at 10, and a 2 keeps it out even at 9000. Notes carry a
    // negative amount and are not held to the threshold: with tipologiaNV 2 a note of -50 is
    // selected, with 1 it reaches no record. The kind of subject and the country in the registry
    // must also agree, as rows 7, 8 and 18 show.
    const std::vector<Caso> casi = {
        {1, 2011, 0, "C", "C00001", 2999.99, 660, 0, 0, nullptr},
        {2, 2011, 0, "C", "C00001", 3000, 660, 0, 0, "2 clienti"},
        {3, 2011, 0, "C", "C00001", 10, 2.2, 1, 0, "2 clienti"},
        {4, 2011, 0, "C", "C00001", 9000, 1980, 2, 0, nullptr},
        {5, 2011, 1, "C", "C00005", 3000, 660, 0, 0, "1 privati"},
        {6, 2011, 2, "C", "C00004", 5000, 0, 0, 0, "3 clienti"},
        {7, 2011, 2, "C", "C00001", 5000, 1100, 0, 0, nullptr},  // resident of a non-resident kind
        {8, 2011, 0, "C", "C00004", 5000, 0, 0, 0, nullptr},     // non-resident of a resident kind
        {9, 2011, 0, "F", "F00001", 4000, 880, 0, 0, "2 fornitori"},
        {10, 2011, 2, "F", "F00002", 4000, 0, 0, 0, "3 fornitori"},
        {11, 2011, 0, "C", "C00001", -50, -11, 0, 2, "4 clienti"},
        {12, 2011, 1, "C", "C00005", -60, -13.2, 0, 2, "4 clienti"},
        {13, 2011, 0, "C", "C00001", -70, -15.4, 0, 1, nullptr},  // a note not yet classified
        {14, 2011, 0, "F", "F00001", -80, -17.6, 0, 2, "4 fornitori"},
        {15, 2011, 2, "C", "C00004", -90, 0, 0, 2, "5 clienti"},
        {16, 2011, 2, "F", "F00002", -100, 0, 2, 2, nullptr},
        {17, 2011, 4, "F", "F00003", -110, 0, 0, 2, "5 fornitori"},
        {18, 2011, 0, "C", "C00007", 5000, 1100, 0, 0, nullptr},  // no country
        {19, 2010, 0, "C", "C00001", 24999.99, 0, 0, 0, nullptr},
        {20, 2010, 0, "C", "C00001", 25000, 0, 0, 0, "2 clienti"},
        {21, 2011, 1, "C", "C00005", 2999.99, 660, 0, 0, nullptr},  // the VAT does not count
    };

    void SalvaCasi() {
        // The empty ID makes a new row for each case. Rows go in by table order, and the tests
        // compare whole lists, so the selections must return them in that same order.
        for (const Caso& c : casi)
            Salva(Variant(""), c.anno, c.soggetto, c.ind, c.codice, c.imponibile, c.imposta, c.indSpesometro,
                  c.tipologiaNV, c.documento);
        // The manual rows sit on both sides of their own limit: 3600 is selected and 3599.99 is
        // not. The 2010 row of 3600 is selected too, although Soglia(2010) is 25000, so these rows
        // do not follow Soglia.
        SalvaNoPIVA(2011, "C", "C00005", 3600);
        SalvaNoPIVA(2011, "F", "F00001", 3599.99);
        SalvaNoPIVA(2010, "F", "F00001", 3600);
    }

    // Besides returning the rows, this checks in each call that the selection's bool agrees with
    // them: true with at least one row, false with none. Pass colonne to get the column names as
    // well.
    QStringList Elenco(Selezione sel, int anno, QStringList* colonne = nullptr) {
        db::Recordset rs;
        const bool trovate = (s.*sel)(rs, Variant(anno));
        if (colonne) *colonne = Colonne2011(rs);
        QStringList righe = RigheElenco(rs);
        EXPECT_EQ(trovate, !righe.isEmpty());
        return righe;
    }
};

TEST_P(Selezioni2011, OgniRigaNelSuoRecord) {
    SalvaCasi();
    // Both years are read from the same saved rows, so a selection that ignored its year argument
    // would return rows of the other year and fail here.
    for (int anno : {2010, 2011}) {
        for (const Record& r : record) {
            QStringList colonne;
            const QStringList righe = Elenco(r.sel, anno, &colonne);
            // The two record 1 selections have no document number column, so indexOf gives -1 and
            // the row is recognised by its last cell, the amount due. The name is searched in
            // lower case, the form in which Colonne2011 returns it.
            const int colonnaDoc = colonne.indexOf("numerodocumento");
            QStringList trovati, attesi;
            for (const QString& riga : righe)
                trovati << (colonnaDoc >= 0 ? riga.split('|')[colonnaDoc] : riga.split('|').last());
            // Gives the document numbers in table order. For "2 clienti" that is 2 and 3 in 2011,
            // and 20 in 2010.
            for (const Caso& c : casi)
                if (c.anno == anno && c.attesa && QString(c.attesa) == r.nome) attesi << QString::number(c.documento);
            // Record 1 rows are known by amount, so the list built from casi is replaced. The
            // manual selection gives 3600 in either year.
            if (QString(r.nome) == "1 manuali") attesi = QStringList({"3600"});
            // The amount due for a private customer is taxable plus VAT: document 5 gives 3000 +
            // 660 = 3660. Document 21 would come to 3659.99 and is still left out, because the
            // threshold is compared with its taxable 2999.99.
            if (QString(r.nome) == "1 privati") attesi = anno == 2011 ? QStringList({"3660"}) : QStringList();
            EXPECT_EQ(trovati, attesi) << r.nome << " " << anno;
        }
    }
}

// The columns the writers read, and the registry data that go with them.
TEST_P(Selezioni2011, ColonneEDatiAnagrafici) {
    SalvaCasi();
    QStringList colonne;
    // Cells follow the column order checked just below, so a column added or moved in the
    // selection breaks both expectations. A null cell reads NULL, while an empty text leaves
    // nothing between the bars.
    EXPECT_EQ(Elenco(record[0].sel, 2011, &colonne), QStringList({"Manuale|RSSNNA70A41Z133Y|05/05/2011|3|3600"}));
    EXPECT_EQ(colonne, Minuscole(QStringList({"RagioneSociale", "CodiceFiscaleCliFor", "DataOperazione", "ModalitaPagamento",
                                    "ImportoDovuto"})));
    EXPECT_EQ(Elenco(record[1].sel, 2011, &colonne), QStringList({"1|Rossi Anna|RSSNNA70A41Z133Y|NULL|1|3660"}));
    EXPECT_EQ(colonne, Minuscole(QStringList({"IndSoggettoSpesometro", "RagioneSociale", "CodiceFiscaleCliFor",
                                    "DataOperazione", "ModalitaPagamento", "ImportoDovuto"})));
    // Document 9 is a purchase, hence the closing 2, the code that GetDesTipologiaOperazione
    // describes as Acquisto.
    EXPECT_EQ(Elenco(record[3].sel, 2011, &colonne),
              QStringList({"0|Fornitore Italia|33333333333|NULL|9|A|1|4000|880|2"}));
    EXPECT_EQ(colonne, Minuscole(QStringList({"IndSoggettoSpesometro", "RagioneSociale", "PartitaIVACliFor", "DataRegistrazione",
                                    "NumeroDocumento", "SerieDocumento", "ModalitaPagamento", "Imponibile", "Imposta",
                                    "TipologiaOperazione"})));
    // The supplier is not a natural person (PersonaFisica 0), so name and birth cells are NULL and
    // the registered office cells are filled. The two country codes are separate columns: 028 for
    // the domicile, 037 for the registered office.
    EXPECT_EQ(Elenco(record[5].sel, 2011, &colonne),
              QStringList({"2|0|NULL|NULL|NULL|NULL|NULL|028|Fornitore Titano|Serravalle|037|Strada 9|NULL|10|A|1|"
                           "4000|0|2"}));
    EXPECT_EQ(colonne, Minuscole(QStringList({"IndSoggettoSpesometro", "PersonaFisica", "Cognome", "Nome", "DataNascita",
                                    "ComuneNascita", "ProvinciaNascita", "CodiceUICNazioneDomicilio", "RagioneSociale",
                                    "CittaSedeLegale", "CodiceUICNazioneSedeLegale", "IndirizzoSedeLegale",
                                    "DataRegistrazione", "NumeroDocumento", "SerieDocumento", "ModalitaPagamento",
                                    "Imponibile", "Imposta", "TipologiaOperazione"})));
    // Record 4: the VAT number of a holder, the tax code of a private person.
    EXPECT_EQ(Elenco(record[6].sel, 2011, &colonne),
              QStringList({"0|Alfa S.p.A.|01234567890||NULL|11|A|-50|-11|01/02/2011|1011|B|D|D",
                           "1|Rossi Anna||RSSNNA70A41Z133Y|NULL|12|A|-60|-13.2|01/02/2011|1012|B|D|D"}));
    // The names are checked in two slices, the first four and those from index 9 on. The five
    // between them are covered by the values above.
    EXPECT_EQ(colonne.mid(0, 4),
              Minuscole(QStringList({"IndSoggettoSpesometro", "RagioneSociale", "PartitaIVACliFor", "CodiceFiscaleCliFor"})));
    EXPECT_EQ(colonne.mid(9), Minuscole(QStringList({"DataFattRifNV", "NumeroFattRifNV", "SerieFattRifNV",
                                           "TipoVariazioneImponibileNV", "TipoVariazioneImpostaNV"})));
    EXPECT_EQ(Elenco(record[9].sel, 2011, &colonne),
              QStringList({"4|0|NULL|NULL|NULL|NULL|NULL|NULL|Associazione estera|Borgo|037|Piazza 1|NULL|17|A|-110|0|"
                           "01/02/2011|1017|B|D|D"}));
    // The 22 columns are 12 for the subject, 5 for the document and its amounts, and 5 for the
    // invoice the note refers to. Payment mode and operation type are not among them.
    EXPECT_EQ(colonne.size(), 22);
}

// Review: the management filter, the notes of the year, totals, deletes, saves.
TEST_P(Selezioni2011, GestioneDelleRighe) {
    SalvaCasi();
    db::Recordset rs;
    // Reuses the outer rs, so each call replaces the rows of the previous one. The loop starts on
    // the first row, where the selection leaves the recordset.
    auto documenti = [&](qint16 filtro) {
        QStringList out;
        s.LocalizzaRecordGestioneSpesometro(rs, Variant(2011), filtro);
        for (; !rs.Eof(); rs.MoveNext()) out << vb::AsText(rs.Fields("NumeroDocumento").Value());
        return out;
    };
    const QStringList tutti = documenti(0);
    // The 2011 rows are documents 1 to 18 and 21. Rows 19 and 20 belong to 2010.
    EXPECT_EQ(tutti.size(), 19);
    EXPECT_EQ(documenti(3), tutti);
    // Filter 1 drops 1 and 21 (under the threshold), 4 and 16 (flag 2) and 13 (a note not
    // classified). It keeps 7, 8 and 18, which reach no record: the registry mismatch is not
    // applied here, so the user still sees those rows.
    EXPECT_EQ(documenti(1), QStringList({"2", "3", "5", "6", "7", "8", "9", "10", "11", "12", "14", "15", "17", "18"}));
    // Of the rows of filter 1, these are the ones with a taxable amount under 3000: document 3,
    // forced in by its flag, and the classified notes.
    EXPECT_EQ(documenti(2), QStringList({"3", "11", "12", "14", "15", "17"}));
    s.LocalizzaRecordGestioneSpesometro(rs, Variant(2011), 0);
    EXPECT_EQ(rs.FieldCount(), 41);
    for (int i = 0; i < 4; ++i) rs.MoveNext();  // document 5, the private customer born in the Union
    EXPECT_EQ(vb::AsText(rs.Fields("ProvinciaNascita").Value()), "EE");
    EXPECT_EQ(vb::AsText(rs.Fields("CodiceUICNazioneDomicilio").Value()), "028");
    EXPECT_EQ(vb::AsText(rs.Fields("I").Value()), "C");

    // Document 13 is the one 2011 row with tipologiaNV 1. Notes already classified with 2 are not
    // counted.
    EXPECT_EQ(s.GetNumeroRecordNoteVariazioneAnnoCorrente(2011), 1);
    EXPECT_EQ(s.GetNumeroRecordNoteVariazioneAnnoCorrente(2010), 0);
    EXPECT_TRUE(s.LocalizzaRecordNoteVariazioneAnnoCorrente(rs, 2011));
    EXPECT_EQ(vb::AsText(rs.Fields("NumeroDocumento").Value()), "13");
    EXPECT_FALSE(s.LocalizzaRecordNoteVariazioneAnnoCorrente(rs, 2010));

    // The total adds documents 19 and 20, 24999.99 + 25000 = 49999.99, so a row under the
    // threshold counts here too.
    EXPECT_TRUE(s.LocalizzaRecordTotaliFatture(rs, 2010));
    EXPECT_EQ(RigheElenco(rs), QStringList({"2010|C|C00001|A mano|49999.99|0"}));
    // Both manual rows of 2011 are listed, including the 3599.99 that the selection for record 1
    // leaves out.
    EXPECT_TRUE(s.LocalizzaRecordGestioneSpesometroNoPIVA(rs, 2011));
    EXPECT_EQ(RigheElenco(rs).size(), 2);

    // Delete: 0 for an ID that is not there.
    const qint32 id = vb::CLng(cn->Scalar("SELECT min([ID]) FROM [Spesometro riepilogato]"));
    // The same ID is deleted twice: the first call removes the row and returns 1, and the second
    // finds nothing. An empty ID also gives 0 instead of an error.
    EXPECT_EQ(s.CancellaRecord(id), 1.0);
    EXPECT_EQ(s.CancellaRecord(id), 0.0);
    EXPECT_EQ(s.CancellaRecord(""), 0.0);
}

// Saves: a new row for an empty, 0 or missing ID; dates that are none are Null;
// document numbers read from the start of the text and kept exactly.
TEST_P(Selezioni2011, SalvataggioDeiValori) {
    struct CasoSalva {
        Variant ID;
        const char* data;
        Variant numero;
        const char* dataAttesa;
        const char* numeroAtteso;
    };
    // Gives the last case a real ID to update, and is the first of the four rows counted at the
    // end.
    const qint32 esistente = Salva("", 2011, 0, "C", "C00001", 1, 1, 0, 0, 1);
    // "12a" is stored as 12 and an empty number as 0. 31/02/2011 has the shape of a date but is no
    // calendar day, so it becomes NULL. 16777217 is 2^24 + 1, the first whole number a
    // single-precision float cannot hold: a pass through one would store 16777216.
    const CasoSalva tabella[] = {
        {Variant(""), "10/03/2011", Variant("12a"), "10/03/2011", "12"},
        {Variant(0), "", Variant(""), "NULL", "0"},
        {Variant(999999), "31/02/2011", Variant(16777217), "NULL", "16777217"},
        {Variant(esistente), "01/01/2011", Variant("16777217"), "01/01/2011", "16777217"},
    };
    QList<qint32> ids;
    for (const CasoSalva& c : tabella) {
        // Starts at -1 so that a save which did not set the new ID would make the query below find
        // no row.
        qint32 nuovo = -1;
        bool cancel = false;
        ASSERT_TRUE(s.SalvaRecord(c.ID, 2011, 0, "C", "C00001", "Nome", 10, 2, 0, Variant(c.data), "S", c.numero, 1, 1,
                                  0, "", "", Variant("7,4"), "", "", nuovo, "P9", 3, cancel));
        ids << nuovo;
        EXPECT_EQ(Query("SELECT [DataDocumento], [NumeroDocumento], [NumeroFattRifNV], [clientName], [hWnd] "
                        "FROM [Spesometro riepilogato] WHERE [ID] = ?",
                        {Variant(nuovo)}),
                  QStringList({QString("%1|%2|7|P9|3").arg(c.dataAttesa, c.numeroAtteso)}))
            << c.data;
    }
    EXPECT_NE(ids[0], ids[1]);
    // An ID that matches no row is not kept: the new row gets one of its own.
    EXPECT_NE(ids[2], 999999);
    EXPECT_EQ(ids[3], esistente);
    // One row from the start plus three inserts; the fourth case updated the existing row.
    EXPECT_EQ(Conta("SELECT count(*) FROM [Spesometro riepilogato]"), 4);
    qint32 nuovo = -1;
    bool cancel = false;
    // A taxable amount that is not a number raises an error, and the count after it must still be
    // 4: a failed save leaves no row behind.
    EXPECT_THROW(s.SalvaRecord("", 2011, 0, "C", "C00001", "Nome", "dieci", 2, 0, "", "S", 1, 1, 1, 0, "", "", 0, "",
                               "", nuovo, "P9", 3, cancel),
                 RuntimeError);
    EXPECT_EQ(Conta("SELECT count(*) FROM [Spesometro riepilogato]"), 4);
    // The manual operations: an update keeps the ID.
    const qint32 m = SalvaNoPIVA(2011, "C", "C00005", 100);
    qint32 m2 = -1;
    // The update changes even the year, and the empty date is stored as NULL. The query below has
    // no WHERE, so a single line also proves that no second row was added.
    s.SalvaRecordNoPIVA(m, 2012, "C", "C00005", "Altro", "", 1, 200, m2, "P9", 3, cancel);
    EXPECT_EQ(m2, m);
    EXPECT_EQ(Query("SELECT [Anno], [RagioneSociale], [DataOperazione], [ImportoDovuto] FROM [Spesometro no PIVA]"),
              QStringList({"2012|Altro|NULL|200"}));
}

RAVO_BOTH_KINDS(Selezioni2011);

// Formatters: each text at its exact width.
TEST(Formattatori2011, TestiAllaLoroLarghezza) {
    clsSpesometro s;
    struct Caso {
        const char* nome;
        Variant risultato;
        const char* atteso;
    };
    // NU rounds halves away from zero (2.5 gives 003, -2.5 gives -003), puts the sign outside the
    // width and does not cut longer numbers. AN trims, then cuts or pads on the right. PI pads a
    // numeric value to 11 digits and drops surplus leading zeros, so 000001234567890 gives
    // 01234567890, but it leaves 12 or 16 significant digits whole and an empty value empty. For
    // DT the flag turns just an empty date into blanks: a text that is no date gives zeros with or
    // without it.
    const Caso casi[] = {
        {"NU 2.5", s.FormatNU(2.5, 3), "003"},
        {"NU -2.5", s.FormatNU(-2.5, 3), "-003"},
        {"NU 123456", s.FormatNU(123456, 3), "123456"},
        {"NU 12,50", s.FormatNU("12,50", 3), "013"},
        {"NU 12.49", s.FormatNU(12.49, 5), "00012"},
        {"NU vuoto", s.FormatNU("", 5), "00000"},
        {"NU lettere", s.FormatNU("abc", 5), "00000"},
        {"NU Null", s.FormatNU(Variant::null(), 2), "00"},
        {"AN 6", s.FormatAN("  via Po 1  ", 6), "VIA PO"},
        {"AN 10", s.FormatAN("  via Po 1  ", 10), "VIA PO 1  "},
        {"AN Null", s.FormatAN(Variant::null(), 4), "    "},
        {"CF 17", s.FormatCF("rssnna70a41z133yx"), "RSSNNA70A41Z133Y"},
        {"CF 11", s.FormatCF("01234567890"), "01234567890     "},
        {"PR", s.FormatPR("mi", 2), "MI"},
        {"PI zero", s.FormatPI("01234567890"), "01234567890"},
        {"PI 10", s.FormatPI("1234567890"), "01234567890"},
        {"PI lettere", s.FormatPI("sm12345"), "SM12345"},
        {"PI 15 cifre", s.FormatPI("000001234567890"), "01234567890"},
        {"PI 16 cifre", s.FormatPI("1234567890123456"), "1234567890123456"},
        {"PI 12 cifre", s.FormatPI("123456789012"), "123456789012"},
        {"PI spazi", s.FormatPI(" 1234567890 "), "01234567890"},
        {"PI segno", s.FormatPI("-1234567890"), "-01234567890"},
        {"PI numero", s.FormatPI(Variant(qint32(1234567))), "00001234567"},
        {"PI vuota", s.FormatPI(""), ""},
        {"PI Null", s.FormatPI(Variant::null()), ""},
        {"DT data", s.FormatDT("05/03/2011"), "05032011"},
        {"DT vuota", s.FormatDT(""), "00000000"},
        {"DT vuota bianchi", s.FormatDT("", true), "        "},
        {"DT non data", s.FormatDT("xx", true), "00000000"},
        {"DT non data 2", s.FormatDT("31/02/2011"), "00000000"},
    };
    for (const Caso& c : casi) EXPECT_EQ(vb::AsText(c.risultato), QString(c.atteso)) << c.nome;

    struct Descrizione {
        Variant codice;
        const char* modalita;
        const char* tipologia;
    };
    // Code 3 exists for the payment mode but not for the operation type. Unknown, null and
    // non-numeric codes fall back to the text for 0, while "2" as text counts as 2. The widths
    // differ: 20 characters for payment texts and for the fallback, 21 for operation types 1 and
    // 2.
    const Descrizione descrizioni[] = {
        {Variant(0), "0=Non definito      ", "0=Non definito      "},
        {Variant(1), "1=Importo non fraz. ", "1=Cessione/Prest.    "},
        {Variant("2"), "2=Importo frazion.  ", "2=Acquisto/Prest.Ric."},
        {Variant(3), "3=Corrispettivi per.", "0=Non definito      "},
        {Variant(4), "0=Non definito      ", "0=Non definito      "},
        {Variant::null(), "0=Non definito      ", "0=Non definito      "},
        {Variant("x"), "0=Non definito      ", "0=Non definito      "},
    };
    for (const Descrizione& d : descrizioni) {
        EXPECT_EQ(s.GetDesModalitaPagamento(d.codice), QString(d.modalita)) << CellaElenco(d.codice).toStdString();
        EXPECT_EQ(s.GetDesTipologiaOperazione(d.codice), QString(d.tipologia)) << CellaElenco(d.codice).toStdString();
    }
    // These limits are the edges used in casi: 24999.99 and 25000 for 2010, 2999.99 and 3000 for
    // 2011.
    EXPECT_EQ(clsSpesometro::Soglia(2010), 25000);
    EXPECT_EQ(clsSpesometro::Soglia(2011), 3000);
    EXPECT_EQ(clsSpesometro::Soglia(2012), 3000);
}

} // namespace
