// The telematic file of the 2013 communication: records A and B from the writer's
// arguments, page records from the module lists, quadri FE and FR with their
// warnings, records E and Z, and a failed run that leaves the old files.
#include "AltroProgramma.h"
#include "FileSpesometroFixture.h"
#include "LetturaCsv.h"
#include "ui/ScriptedUserInterface.h"
#include "vatcomm/FileSpesometro2013.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace ravo;
using namespace ravo::test;

namespace {

using G = GeneratoreFileSpesometro;

// Records A and B follow the arguments; no database is read for them.
TEST(SpesometroFile, RecordAeB) {
    // The expected texts are named after the positions they fill, counted from 1 with both ends
    // included. b571_601, for instance, is 31 characters long, made of pieces of 16, 5, 1, 1 and
    // 8.
    struct Caso {
        const char* nome;
        int impegno, tipologia, formato;
        const char* periodo;
        QString a21_38, b90_92, b116_117, b380_381, b571_601;
    };
    // Indices become marks by place: tipologia 0, 1 and 2 give 100, 010 and 001, formato 0 and 1
    // give 10 and 01. The period fills two places: empty gives blanks, 3 gives 03 and t2 gives T2.
    const Caso casi[] = {
        {"in proprio", 0, 0, 0, "", "01RSSMRA70A01F205V", "100", "10", "  ", Blank(16) + "00000" + "0" + " " + "00000000"},
        {"dal soggetto", 1, 1, 1, "3", "10NTRMDR80A01H501T", "010", "01", "03",
         "NTRMDR80A01H501T" + QString("00123") + "1" + " " + "00000000"},
        {"dall'intermediario", 2, 2, 1, "t2", "10NTRMDR80A01H501T", "001", "01", "T2",
         "NTRMDR80A01H501T" + QString("00123") + "2" + " " + "00000000"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        clsSpesometro2013 s;
        ParametriFileSpesometro p = Parametri("/tmp");
        p.indiceImpegnoTrasmettere = Variant(c.impegno);
        p.indiceTipologiaComunicazione = Variant(c.tipologia);
        p.indiceFormato = Variant(c.formato);
        p.PeriodoRiferimento = Variant(c.periodo);
        // One flag is given as a number and the other as text. Both must count as asked for and
        // show up as the two 1s in positions 118 to 128.
        p.quadroFE = Variant(1);
        p.quadroTU = Variant("1");
        G g(s, p);
        // The records are built before p is looked at again, because the generator works on the
        // caller's object: with impegno 0 it leaves codiceFiscaleIntermediario empty there.
        const QString a = Testo(g.RecordA()), b = Testo(g.RecordB());
        // The positions checked below hold only for a record of 1,898 characters, so a wrong
        // length stops the test here instead of failing in a dozen places.
        ASSERT_EQ(a.size(), 1898);
        ASSERT_EQ(b.size(), 1898);
        EXPECT_EQ(Pos(a, 1, 20), "A" + Blank(14) + "NSP00");
        EXPECT_EQ(Pos(a, 21, 38), c.a21_38);
        EXPECT_EQ(Pos(a, 39, 529), Blank(483) + "00000000");
        EXPECT_EQ(Pos(a, 530, 1898), Blank(1368) + "A");
        // The intermediary is dropped when the file goes on one's own account.
        EXPECT_EQ(vb::AsText(p.codiceFiscaleIntermediario).isEmpty(), c.impegno == 0);
        EXPECT_EQ(Pos(b, 1, 25), "B01234567897     00000001");
        EXPECT_EQ(Pos(b, 90, 92), c.b90_92);
        EXPECT_EQ(Pos(b, 93, 115), QString(23, QLatin1Char('0')));
        EXPECT_EQ(Pos(b, 116, 117), c.b116_117);
        EXPECT_EQ(Pos(b, 118, 129), "00010000001" + QString("1"));
        EXPECT_EQ(Pos(b, 130, 140), "01234567897");
        // The name takes 60 places, so 2013 starts at 376 and the period at 380. À and € must
        // count as one place; counted as UTF-8 bytes they would push the rest to the right.
        EXPECT_EQ(Pos(b, 316, 381), QString::fromUtf8("DITTA À PROVA €").leftJustified(60) + "2013" + c.b380_381);
        EXPECT_EQ(Pos(b, 382, 399), "RSSMRA70A01F205V01");
        EXPECT_EQ(Pos(b, 400, 415), "0000000000000000");
        // The surname is padded to 24 places and the name to 20, then come one blank and an
        // eight-digit date: 53 characters, from 416 to 468.
        EXPECT_EQ(Pos(b, 416, 468), "ROSSI" + Blank(19) + "MARIO LUIGI" + Blank(9) + " " + "01011970");
        EXPECT_EQ(Pos(b, 571, 601), c.b571_601);
        EXPECT_EQ(Pos(b, 602, 1898), Blank(1296) + "A");
    }
}

// Seven FE documents make a full module of six rows and a second of one; a summary
// document, an unidentified one, negative and zero amounts give their fields and
// warnings; FR likewise; E counts the documents and Z the records.
TEST_P(SpesometroFileDb, QuadriFEeFR) {
    ASSERT_TRUE(dir.isValid());
    // C00009 has neither VAT number nor tax code, so only the summary flag could identify its
    // document, and document 4 does not have it.
    cn->Execute("INSERT INTO [Anagrafica Clienti] ([Codice Cliente], [Ragione Sociale], [Partita Iva], "
                "[Codice Fiscale], [Codice Nazione], [Tipo soggetto allegati]) VALUES "
                "('C00009', 'Senza numeri', '', '', 'IT', 1)");
    // The amounts sit around the limits: 999999.49 and 999999.50 on either side of a rounded
    // million, then a negative, a zero and 0.4. The arguments after the VAT are the summary flag
    // and, for suppliers, the protocol number.
    Documento("C", "C00001", 1, "10/01/2013", 100, 22);
    Documento("C", "C00005", 2, "11/01/2013", 999999.49, 0);
    Documento("C", "C00001", 3, "12/01/2013", 999999.50, 220000);
    Documento("C", "C00009", 4, "13/01/2013", 10, 2.2);
    Documento("C", "C00001", 5, "14/01/2013", -100, -22);
    Documento("C", "C00001", 6, "15/01/2013", 0, 0);
    Documento("C", "C00001", 7, "16/01/2013", 0.4, 1, true);
    Documento("F", "F00001", 8, "17/01/2013", 200, 44, false, 1);
    Documento("F", "F00001", 9, "18/01/2013", 50, 11, true, 2);
    // The supplier without a VAT number: W1 only.
    cn->Execute("UPDATE [Anagrafica Fornitori] SET [Partita Iva] = '' WHERE [Codice Cliente] = 'F00001'");

    ParametriFileSpesometro p = Parametri(dir.path());
    p.quadroFE = Variant(1);
    p.quadroFR = Variant(1);
    p.quadroNE = Variant(0);
    EXPECT_EQ(s.MakeFileTelematicoSpesometro(p), 0);

    const QStringList r = Records(p.nomeFile);
    // A, B, three D, E and Z. Pages go by module number first, so module 1 of FR comes before
    // module 2 of FE.
    ASSERT_EQ(r.size(), 7);
    QString tipi;
    for (const QString& x : r) tipi += x.left(1);
    EXPECT_EQ(tipi, "ABDDDEZ");
        // Module 1 of FE and of FR, then module 2 of FE.
    const QString fe1 = Pos(r[2], 90, 1889), fr = Pos(r[3], 90, 1889), fe2 = Pos(r[4], 90, 1889);
    EXPECT_EQ(Pos(r[2], 1, 25), "D01234567897     00000001");
    EXPECT_EQ(Pos(r[3], 18, 25), "00000001");
    EXPECT_EQ(Pos(r[4], 18, 25), "00000002");
    // Row 1: VAT number, dates, number, amounts.
    EXPECT_TRUE(fe1.startsWith(F("FE001001", "01234567897", false) + F("FE001007", "10012013", true) +
                               F("FE001008", "10012013", true) + F("FE001009", "1 A", false) +
                               F("FE001010", "100", true) + F("FE001011", "22", true) + F("FE002002", "RSQFXI08U83Z710M", false)));
    // 999,999.49 is not over the limit; 999,999.50 is.
    EXPECT_TRUE(fe1.contains(F("FE002010", "999999", true) + F("FE003001", "01234567897", false)));
    // 999999.50 is written as 1000000 and marked in FE003012. Row 2, at 999999, has no mark and
    // its zero VAT is not written, so there the next field already belongs to row 3.
    EXPECT_TRUE(fe1.contains(F("FE003010", "1000000", true) + F("FE003011", "220000", true) + F("FE003012", "1", true)));
    // The unidentified document has no identification field; the negative one is
    // written without sign; the zero one has no amounts.
    EXPECT_TRUE(fe1.contains(F("FE003012", "1", true) + F("FE004007", "13012013", true)));
    // Documents 5 and 6 share a customer, so the VAT number of row 6 follows directly on the two
    // amounts of row 5.
    EXPECT_TRUE(fe1.contains(F("FE005010", "100", true) + F("FE005011", "22", true) + F("FE006001", "01234567897", false)));
    // A field is 24 characters, 8 of code and 16 of value. The 24 blanks after the number
    // therefore stand where an amount field would have been.
    EXPECT_TRUE(fe1.contains(F("FE006009", "6 A", false) + Blank(24)));
    // The seventh opens module 2 at row 1: only the summary flag identifies it; 0.4 is written as 0.
    EXPECT_TRUE(fe2.startsWith(F("FE001003", "1", true) + F("FE001007", "16012013", true)));
    // An amount that rounds to zero is not the same as a zero document: 0.4 is written as 0, while
    // document 6 has no amount fields.
    EXPECT_TRUE(fe2.contains(F("FE001010", "0", true) + F("FE001011", "1", true) + Blank(24)));
    EXPECT_TRUE(fr.startsWith(F("FR001003", "17012013", true)));
    // Row 1 ends with its VAT of 44 and row 2 starts at once with the summary flag, since F00001
    // has no VAT number left to write before it.
    EXPECT_TRUE(fr.contains(F("FR001009", "44", true) + F("FR002002", "1", true) + F("FR002003", "18012013", true)));
    // E: 6 ordinary and 1 summary FE, 1 and 1 FR; Z: 1 B, 0 C, 3 D, 1 E.
    EXPECT_EQ(Pos(r[5], 1, 25), "E01234567897     00000001");
    // The counts are of documents and not of pages: the seven FE documents on two pages give 6 and
    // 1. Four fields of 24 make 96 characters, padded to the 1,800 of the body.
    EXPECT_EQ(Pos(r[5], 90, 1889),
              (F("TA004001", "6", true) + F("TA004002", "1", true) + F("TA005001", "1", true) +
               F("TA005002", "1", true))
                  .leftJustified(1800));
    // Z and 14 blanks are followed by four counts of nine digits. Records A and Z themselves have
    // no count.
    EXPECT_EQ(Pos(r[6], 1, 51), "Z" + Blank(14) + "000000001000000000000000003000000001");

    QFile f(p.nomeFileSegnalazioni);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList righe = QString::fromUtf8(f.readAll()).split("\r\n");
    ASSERT_GE(righe.size(), 9);
    EXPECT_EQ(righe[0], QString(106, QLatin1Char('-')));
    EXPECT_TRUE(righe[1].endsWith(" - SEGNALAZIONI FILE TELEMATICO"));
    EXPECT_EQ(righe[3], "");
    // The heading takes four lines, and the split leaves an empty piece after the last CR LF. With
    // four warnings there are 9 pieces, and 9 - 5 = 4 are taken from index 4.
    const QStringList avvisi = righe.mid(4, righe.size() - 5);
    const QString fe = "Quadro FE: Per il soggetto C ";
    // The warnings follow the order of the documents, FE before FR. C00005 gives none because it
    // is identified by its tax code, and documents 7 and 9 give none because of their summary
    // flag.
    EXPECT_EQ(avvisi, (QStringList{
                          fe + QString::fromUtf8("C00009 ed il documento numero 4 A del 13/01/2013 è stata riscontrata "
                                                 "l'assenza della partita IVA, del codice fiscale e del flag documento "
                                                 "riepilogativo, occorre impostare uno di questi tre campi."),
                          fe + QString::fromUtf8("C00001 ed il documento numero 5 A del 14/01/2013 è stato riscontrato "
                                                 "un imponibile o un'imposta negativa, si consiglia di contrassegnare "
                                                 "questo documento come nota di variazione."),
                          fe + QString::fromUtf8("C00001 ed il documento numero 6 A del 15/01/2013 è stato riscontrato "
                                                 "un imponibile uguale a zero e un'imposta uguale a zero, si consiglia "
                                                 "di verificare questo documento."),
                          QString::fromUtf8("Quadro FR: Per il soggetto F F00001 ed il protocollo numero 1 del 17/01/2013 "
                                            "è stata riscontrata l'assenza della partita IVA e del flag documento "
                                            "riepilogativo, occorre impostare uno di questi due campi.")}));
    EXPECT_EQ(p.numeroSegnalazioni, 4);
    ASSERT_EQ(interfaccia.messages.size(), 1u);
    EXPECT_TRUE(interfaccia.messages[0].prompt.endsWith("(Fatture emesse). Documenti: 1"));
    EXPECT_EQ(interfaccia.messages[0].title, "Stampa di controllo spesometro e generazione del file telematico");
}

// Eleven NE notes: a module of ten rows and one of one; notes of the wrong sign,
// zero, over the limit, without VAT number or without any identification; an NR
// note with two warnings.
TEST_P(SpesometroFileDb, QuadriNEeNR) {
    ASSERT_TRUE(dir.isValid());
    cn->Execute("INSERT INTO [Anagrafica Clienti] ([Codice Cliente], [Ragione Sociale], [Partita Iva], "
                "[Codice Fiscale], [Codice Nazione], [Tipo soggetto allegati]) VALUES "
                "('C00009', 'Senza numeri', '', '', 'IT', 1)");
    cn->Execute("UPDATE [Anagrafica Fornitori] SET [Partita Iva] = '' WHERE [Codice Cliente] = 'F00001'");
    struct Nota {
        const char* codice;
        double imponibile, imposta;
    };
    // A credit note is expected to be negative, so 500 and 110 in the second entry are the wrong
    // sign here. The place in the list gives the document number: 4 is over the limit, 5 has a tax
    // code only and 6 has nothing to identify it.
    const Nota note[] = {{"C00001", -500, -110}, {"C00001", 500, 110}, {"C00001", 0, 0}, {"C00001", -1000000, 0},
                         {"C00005", -10, -2.2},  {"C00009", -10, -2},  {"C00001", -1, -0.2}, {"C00001", -1, -0.2},
                         {"C00001", -1, -0.2},   {"C00001", -1, -0.2}, {"C00001", -1, -0.2}};
    int numero = 1;
    // numero runs from 1 to 11, one more than the ten rows of an NE module, so the last note
    // stands alone in module 2.
    for (const Nota& n : note) Documento("C", n.codice, numero++, "10/02/2013", n.imponibile, n.imposta, false, 0, true);
    // The supplier has lost its VAT number and the amounts are positive, so this one note gives
    // two warnings, both naming protocol 7.
    Documento("F", "F00001", 40, "11/02/2013", 500, 110, false, 7, true);
    ParametriFileSpesometro p = Parametri(dir.path());
    p.quadroNE = Variant(1);
    p.quadroNR = Variant(1);
    s.MakeFileTelematicoSpesometro(p);
    const QStringList r = Records(p.nomeFile);
    ASSERT_EQ(r.size(), 7);
    // One joined text covers the order of the pages: type and quadro of the first, quadro of the
    // second, module number and first field code of the third.
    EXPECT_EQ(Pos(r[2], 1, 1) + Pos(r[2], 90, 91) + Pos(r[3], 90, 91) + Pos(r[4], 18, 25) + Pos(r[4], 90, 97),
              "DNENR00000002NE001001");
    const QString ne = Pos(r[2], 90, 1889);
    EXPECT_TRUE(ne.startsWith(F("NE001001", "01234567897", false) + F("NE001003", "10022013", true) +
                              F("NE001004", "10022013", true) + F("NE001005", "1 A", false) +
                              F("NE001006", "500", true) + F("NE001007", "110", true) + F("NE002001", "01234567897", false)));
    // Note 3 has zero amounts, so row 4 begins right after its number.
    EXPECT_TRUE(ne.contains(F("NE003005", "3 A", false) + F("NE004001", "01234567897", false)));
    EXPECT_TRUE(ne.contains(F("NE004006", "1000000", true) + F("NE004008", "1", true) + F("NE005002", "RSQFXI08U83Z710M", false)));
    // 2.2 is written as 2. Row 6 begins at its date, NE006003, because C00009 has no
    // identification to write before it.
    EXPECT_TRUE(ne.contains(F("NE005007", "2", true) + F("NE006003", "10022013", true)));
    // The tenth note's VAT of 0.2 is written as 0, and the blanks after it show that the eleventh
    // note has not been added to this module.
    EXPECT_TRUE(ne.contains(F("NE010007", "0", true) + Blank(24)));
    EXPECT_EQ(Pos(r[3], 90, 1889), (F("NR001002", "11022013", true) + F("NR001003", "11022013", true) +
                                    F("NR001004", "500", true) + F("NR001005", "110", true)).leftJustified(1800));
    EXPECT_EQ(Pos(r[5], 90, 1889), (F("TA006001", "11", true) + F("TA007001", "1", true)).leftJustified(1800));
    QFile f(p.nomeFileSegnalazioni);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // mid(4) passes over the heading but keeps the empty piece after the last line end, which is
    // why the expected list closes with an empty string.
    const QStringList righe = QString::fromUtf8(f.readAll()).split("\r\n").mid(4);
    const QString ne1 = "Quadro NE: Per il soggetto C ";
    EXPECT_EQ(righe, (QStringList{
                         ne1 + QString::fromUtf8("C00001 ed il documento numero 2 A del 10/02/2013 è stato riscontrato "
                                                 "un imponibile o un'imposta positiva, si consiglia di contrassegnare "
                                                 "questo documento come fattura emessa."),
                         ne1 + QString::fromUtf8("C00001 ed il documento numero 3 A del 10/02/2013 è stato riscontrato "
                                                 "un imponibile uguale a zero e un'imposta uguale a zero, si consiglia "
                                                 "di verificare questo documento."),
                         ne1 + QString::fromUtf8("C00009 ed il documento numero 6 A del 10/02/2013 è stata riscontrata "
                                                 "l'assenza della partita IVA e del codice fiscale, occorre impostare "
                                                 "uno di questi due campi."),
                         QString::fromUtf8("Quadro NR: Per il soggetto F F00001 ed il protocollo numero 7 del 11/02/2013 "
                                           "è stata riscontrata l'assenza della partita IVA, occorre impostare questo "
                                           "campo."),
                         QString::fromUtf8("Quadro NR: Per il soggetto F F00001 ed il protocollo numero 7 del 11/02/2013 "
                                           "è stato riscontrato un imponibile o un'imposta positiva, si consiglia di "
                                           "contrassegnare questo documento come fattura ricevuta."),
                         ""}));
    EXPECT_EQ(p.numeroSegnalazioni, 5);
    EXPECT_TRUE(interfaccia.messages.empty());
}

// Takes the place of the screen grid and keeps what it is given. AddItem extends righe and indici
// together, so the same position in both belongs to one row. The drawing calls do nothing, and
// Cols answers 7, the number of cells in the rows compared below.
struct GrigliaProva : modRavoServer::Griglia {
    std::vector<QStringList> righe;
    std::vector<int> indici;
    void AddItem(const QStringList& celle, int indice) override {
        righe.push_back(celle);
        indici.push_back(indice);
    }
    int Cols() const override { return 7; }
    void Cell(int, int, int, int, int, quint32) override {}
    void Refresh() override {}
    void DoEvents() override {}
};

// The file the writer just made, read back: the report's counts and sums, one CSV
// line and one grid row per field.
TEST_P(SpesometroFileDb, RiletturaDelFileScritto) {
    ASSERT_TRUE(dir.isValid());
    Documento("C", "C00001", 1, "10/01/2013", 100, 22);
    // This invoice separates the sum of what is written from the sum of the documents. The file
    // holds 1000000 and 0, so FE adds up to 100 + 1000000 + 50 = 1000150 and 22 + 0 + 11 = 33.
    Documento("C", "C00001", 2, "11/01/2013", 999999.5, 0.4);
    Documento("C", "C00001", 3, "12/01/2013", 50, 11, true);
    Documento("F", "F00001", 4, "13/01/2013", 200, 44, false, 1);
    // The note is written without its sign and rounded, so the report finds 30 and 7, not -30 and
    // -6.6.
    Documento("C", "C00001", 5, "14/01/2013", -30, -6.6, false, 0, true);
    ParametriFileSpesometro p = Parametri(dir.path());
    p.quadroFE = p.quadroFR = p.quadroNE = Variant(1);
    s.MakeFileTelematicoSpesometro(p);
    const QString report = dir.path() + "/Report.txt", csv = dir.path() + "/Campi.csv";
    s.EseguiVerificheFileSpesometroGenerato(p.nomeFile, report);
    const QStringList r = LeggiRighe(report);
    // Four heading lines, 46 totals and the empty piece after the last line end. Quadri absent
    // from the file still have their totals, at 0, as FA and TU show below.
    ASSERT_EQ(r.size(), 4 + 46 + 1);
    EXPECT_TRUE(r[1].endsWith(" - TOTALI RILEVATI DAL FILE TELEMATICO GENERATO"));
    const std::pair<const char*, const char*> attese[] = {
        {"FE Numero totale di fatture", "3"}, {"FE Imponibile totale", "1000150"}, {"FE Imposta totale", "33"},
        {"FR Numero totale di fatture", "1"}, {"FR Imponibile totale", "200"},    {"FR Imposta totale", "44"},
        {"NE Numero totale note di credito", "1"}, {"NE Imponibile totale", "30"}, {"NE Imposta totale", "7"},
        {"FA Numero totale di soggetti", "0"}, {"TU Imposta totale", "0"}};
    for (const auto& [etichetta, valore] : attese) EXPECT_EQ(Voce(r, etichetta), valore) << etichetta;

    ASSERT_TRUE(s.MakeFileCSV(p.nomeFile, csv));
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray dati = f.readAll();
    EXPECT_TRUE(dati.startsWith("\xEF\xBB\xBFN.Modulo;Quadro;Riga;Colonna;Valore;Descrizione campo\r\n"));
    const QStringList linee = QString::fromUtf8(dati).split("\r\n");
    GrigliaProva g;
    s.CaricaCorpoFileSpesometroInGrid(p.nomeFile, g, 1);
    // FE: 6 + 7 + 6 fields, FR 5, NE 6.
    ASSERT_EQ(g.righe.size(), 30u);
    // One line per field, plus the header and the empty piece after the last CR LF. Of the 30
    // fields the second invoice has 7 instead of 6, because of its over-limit mark.
    ASSERT_EQ(linee.size(), 30 + 2);
    // Each text formula a quoted field, its quotes doubled (RFC 4180 2.5).
    EXPECT_EQ(test::CampoFuoriRfc4180(QString::fromUtf8(dati)), QString());
    // Row, column and value are written as the formula ="001", which a spreadsheet shows as text,
    // leading zeros and padding included. Inside a CSV field this needs outer quotes and doubled
    // inner ones. Module and quadro are written plain.
    EXPECT_EQ(linee[1], QString::fromUtf8("00000001;FE;\"=\"\"001\"\"\";\"=\"\"001\"\"\";\"=\"\"01234567897     \"\"\";"
                                          "Partita IVA del cliente"));
    // Values keep the 16 characters of the file, text at the left and amounts at the right. The
    // first cell is the row's number, which the CSV does not have.
    EXPECT_EQ(g.righe[0], (QStringList{"1", "00000001", "FE", "001", "001", "01234567897     ", "Partita IVA del cliente"}));
    EXPECT_EQ(g.righe.back(), (QStringList{"30", "00000001", "NE", "001", "007", QString("7").rightJustified(16), "Imposta"}));
    EXPECT_EQ(g.indici.front(), 1);
    EXPECT_EQ(g.indici.back(), 30);
    // Row i of the grid is line i + 1 of the CSV, because of the header. The comparison starts at
    // c[1], since c[0] is the grid's own counter.
    for (size_t i = 0; i < g.righe.size(); ++i) {
        const QStringList& c = g.righe[i];
        EXPECT_TRUE(linee[int(i) + 1].startsWith(c[1] + ";" + c[2] + ";\"=\"\"" + c[3] + "\"\"\";\"=\"\"" + c[4] + "\"\"\""));
    }
    EXPECT_TRUE(interfaccia.messages.empty());
}


// A small year written whole, byte for byte as the golden file (the same on both
// kinds): 7 FE with a summary document, FR, 11 NE, NR, and their warnings.
TEST_P(SpesometroFileDb, FileComeIlGolden) {
    ASSERT_TRUE(dir.isValid());
    // The taxable amounts are -150, -50, 50, 150, 250 and 350, with VAT from -33 to 77, so the
    // first two invoices give a warning. The third goes to C00005, to have a row identified by tax
    // code.
    for (int i = 1; i <= 6; ++i) Documento("C", i == 3 ? "C00005" : "C00001", i, "10/01/2013", 100 * i - 250, 22 * i - 55);
    Documento("C", "C00001", 7, "16/01/2013", 1500, 330, true);
    Documento("F", "F00001", 8, "17/01/2013", 200, 44, false, 1);
    Documento("F", "F00001", 9, "18/01/2013", 0, 0, false, 2);
    // Note 5 is the positive one, at 40 and 8.8; the others run from -10 to -110. Eleven notes
    // fill one module of ten rows and open another.
    for (int i = 1; i <= 11; ++i)
        Documento("C", "C00001", 20 + i, "10/02/2013", i == 5 ? 40 : -10 * i, i == 5 ? 8.8 : -2.2 * i, false, 0, true);
    Documento("F", "F00001", 40, "11/02/2013", -500, -110, false, 7, true);
    ParametriFileSpesometro p = Parametri(dir.path());
    p.quadroFE = p.quadroFR = p.quadroNE = p.quadroNR = Variant(1);
    p.PeriodoRiferimento = Variant("");
    s.MakeFileTelematicoSpesometro(p);
    QFile f(p.nomeFile);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray scritto = f.readAll();
    // With the variable set, the file just written is copied as the golden before the comparison.
    // QFile::copy does not overwrite, so a golden already there must be removed first; otherwise
    // it stays and is the one compared.
    if (qEnvironmentVariableIsSet("RAVO_SCRIVI_GOLDEN")) QFile::copy(p.nomeFile, CartellaGolden() + "/nsp00_anno.txt");
    QFile g(CartellaGolden() + "/nsp00_anno.txt");
    ASSERT_TRUE(g.open(QIODevice::ReadOnly));
    // The comparison is on bytes, so line ends, padding and the encoding of the text count too.
    EXPECT_EQ(scritto, g.readAll());
    const QStringList r = Records(p.nomeFile);
    QString tipi;
    for (const QString& x : r) tipi += x.left(1);
    // The six D pages are two of FE, one of FR, two of NE and one of NR.
    EXPECT_EQ(tipi, "ABDDDDDDEZ");
    // Two negative invoices, a zero purchase, a positive note.
    EXPECT_EQ(p.numeroSegnalazioni, 4);
}

// A quadro asked for without documents: its line and box, no page; no flag at all
// gives A, B, E, Z.
TEST_P(SpesometroFileDb, QuadriSenzaOperazioni) {
    ASSERT_TRUE(dir.isValid());
    for (bool fe : {false, true}) {
        SCOPED_TRACE(fe);
        // The list belongs to the fixture and would carry boxes from one pass into the next.
        interfaccia.messages.clear();
        ParametriFileSpesometro p = Parametri(dir.path());
        // 1 asks for the quadro and 2 does not. Both ways give four records, since a quadro
        // without documents makes no page.
        p.quadroFE = Variant(fe ? 1 : 2);
        s.MakeFileTelematicoSpesometro(p);
        const QStringList r = Records(p.nomeFile);
        ASSERT_EQ(r.size(), 4);
        EXPECT_EQ(r[0].left(1) + r[1].left(1) + r[2].left(1) + r[3].left(1), "ABEZ");
        EXPECT_EQ(Pos(r[2], 90, 1889), Blank(1800));
        // The line about an empty quadro counts as a warning. The warnings file must open in both
        // passes, so it is written even with nothing to report.
        EXPECT_EQ(p.numeroSegnalazioni, fe ? 1 : 0);
        const QString riga = QString::fromUtf8("Errore nel 'Quadro FE': è stato richiesto ma non sono state trovate operazioni.");
        ASSERT_EQ(interfaccia.messages.size(), fe ? 1u : 0u);
        if (fe) {
            EXPECT_EQ(interfaccia.messages[0].prompt, riga);
        }
        QFile f(p.nomeFileSegnalazioni);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(QString::fromUtf8(f.readAll()).contains(riga), fe);
    }
}

// Pages by module number, then quadro; a module over 1,800 characters on two
// records of the same number; a blank module inside the list gives its message.
TEST_P(SpesometroFileDb, OrdineDellePagine) {
    ASSERT_TRUE(dir.isValid());
    ParametriFileSpesometro p = Parametri(dir.path());
    p.quadroBL = Variant(1);
    p.quadroFA = Variant(1);
    p.quadroSA = Variant(1);
    G g(s, p);
    // 3,000 characters do not fit one body: 1,800 go on the first record and 1,200 on the second,
    // which is recognised by starting with xxxxxxxx.
    const QString lungo = QString(3000, QLatin1Char('x')).replace(0, 8, "BL001001");
    // The index in moduli is the module number, so place 0 stays empty and BL has modules 1 and 2.
    g.quadri[G::BL].moduli = {QString(), "BL001001" + Blank(16), lungo};
    g.quadri[G::BL].contatoreModulo = 2;
    g.quadri[G::FA].moduli = {QString(), "FA001001" + Blank(16), "FA001002" + Blank(16), QString()};
    // FA's third module is empty and last, and gives neither a page nor a message. In SA the empty
    // one is module 1, with a filled module 2 after it, and that is what gives the message.
    g.quadri[G::FA].contatoreModulo = 3;
    g.quadri[G::SA].moduli = {QString(), QString(), "SA001001" + Blank(16)};
    g.quadri[G::SA].contatoreModulo = 2;
    // Esegui then writes the lists set here as they are, instead of filling them from the
    // documents.
    g.leggiQuadri = false;
    g.Esegui();
    const QStringList r = Records(p.nomeFile);
    QStringList pagine;
    for (const QString& x : r)
        if (x.startsWith('C')) pagine << Pos(x, 18, 25) + ":" + Pos(x, 90, 97);
    EXPECT_EQ(pagine, (QStringList{"00000001:BL001001", "00000001:FA001001", "00000002:BL001001",
                                   "00000002:xxxxxxxx", "00000002:FA001002", "00000002:SA001001"}));
    ASSERT_EQ(interfaccia.messages.size(), 1u);
    EXPECT_EQ(interfaccia.messages[0].prompt,
              QString::fromUtf8("Attenzione è stata riscontata la generazione di una pagina 'bianca' nel quadro SA"));
    // Positions 25 to 33 of Z count the C records. The two records of BL's module 2 count
    // separately, which makes six.
    EXPECT_EQ(Pos(r.last(), 25, 33), "000000006");
}

// A refused value stops the run with its error; the old files stay as they were.
TEST_P(SpesometroFileDb, RifiutoLasciaIFileVecchi) {
    ASSERT_TRUE(dir.isValid());
    struct Caso {
        const char* nome;
        void (*guasta)(ParametriFileSpesometro&);
        const char* errore;
    };
    // guasta spoils the parameters once the old files are in place, and errore is a piece of the
    // message that must come back. The ł of the first case has no byte in Windows-1252.
    const Caso casi[] = {
        {"carattere", [](ParametriFileSpesometro& p) { p.cognomeSTC = Variant(QString::fromUtf8("Miłosz")); },
         "non è ammesso"},
        // A tab would split the record: refused, not turned into a blank.
        {"tabulazione", [](ParametriFileSpesometro& p) { p.nomeSTC = Variant("Mario\tLuigi"); },
         "Il carattere TAB (U+0009) del campo nome firmatario del record 2 non è ammesso nel file (frontespizio)."},
        {"protocollo di 18 cifre",
         [](ParametriFileSpesometro& p) { p.Protocollo_telematico_da_sostituire_o_annullare = Variant("123456789012345678"); },
         "supera"},
        {"CAF di 6 cifre",
         [](ParametriFileSpesometro& p) {
             // With impegno 0 the intermediary's number is written as 00000 whatever it was, as
             // RecordAeB shows. Only through an intermediary do the six digits meet their field of
             // five.
             p.indiceImpegnoTrasmettere = Variant(1);
             p.iscrizioneCAFIntermediario = Variant(123456);
         },
         "supera"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        ParametriFileSpesometro p = Parametri(dir.path());
        // Both files are filled beforehand, so a run that emptied either one before failing would
        // be noticed. Each QFile closes at the end of its pass, which puts the text on disk before
        // the writer starts.
        for (const QString& n : {p.nomeFile, p.nomeFileSegnalazioni}) {
            QFile f(n);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("vecchio");
        }
        c.guasta(p);
        // A plain try is used because the text of the error is checked as well. If nothing is
        // thrown the failure is recorded, and the files are still compared.
        try {
            s.MakeFileTelematicoSpesometro(p);
            ADD_FAILURE() << "no error";
        } catch (const RuntimeError& e) {
            EXPECT_TRUE(e.Description().contains(QString::fromUtf8(c.errore))) << e.Description().toStdString();
        }
        for (const QString& n : {p.nomeFile, p.nomeFileSegnalazioni}) {
            QFile f(n);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), "vecchio");
        }
    }
}

// The older writer: no warnings file and no lines; the empty quadro's box alone.
TEST_P(SpesometroFileDb, SenzaVerifiche) {
    ASSERT_TRUE(dir.isValid());
    // In QuadriFEeFR a negative invoice gives a warning. The count of 0 below therefore means that
    // the checks are off, not that there was nothing to report.
    Documento("C", "C00001", 5, "14/01/2013", -100, -22);
    ParametriFileSpesometro p = Parametri(dir.path());
    p.quadroFE = Variant(1);
    p.quadroFR = Variant(1);
    // The third argument selects the writing without checks. The five records are A, B, one page
    // of FE, E and Z; FR has no documents and so no page.
    G(s, p, true).Esegui();
    EXPECT_EQ(Records(p.nomeFile).size(), 5);
    EXPECT_FALSE(QFile::exists(p.nomeFileSegnalazioni));
    EXPECT_EQ(p.numeroSegnalazioni, 0);
    ASSERT_EQ(interfaccia.messages.size(), 1u);
    EXPECT_EQ(interfaccia.messages[0].prompt,
              QString::fromUtf8("Errore nel 'Quadro FR': è stato richiesto ma non sono state trovate operazioni."));
}

// Only this fixture needs the line: the SpesometroFile and SpesometroRilettura tests take no
// parameter and use TEST and TEST_F.
RAVO_BOTH_KINDS(SpesometroFileDb);

// A page record built by hand: type, module, fields.
QByteArray Pagina(char tipo, int modulo, const QStringList& campi) {
    // The widths add up to 1,898: 1 for the type, 16, 8 for the module, 64 blanks, 1,800 of body,
    // 8 blanks and the closing A. The body thus starts at offset 89. toLatin1 gives one byte per
    // character, so offsets in text and in bytes agree.
    QString corpo;
    for (const QString& c : campi) corpo += c;
    return (QString(QChar::fromLatin1(tipo)) + QString("01234567897").leftJustified(16) + Zeri8(modulo) + Blank(64) +
            corpo.leftJustified(1800) + Blank(8) + "A\r\n")
        .toLatin1();
}

// A file read back without a company: its folder, the three names and the boxes.
class SpesometroRilettura : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // Message boxes end up in interfaccia.messages, where the tests count and read them.
        setUserInterface(&interfaccia);
    }
    // interfaccia is a member and goes away with the fixture, so the shared pointer must be
    // cleared before that.
    void TearDown() override { setUserInterface(nullptr); }
    // dir has to stay above nome, report and csv: members are initialised in the order of
    // declaration, and the three paths are built from it.
    QTemporaryDir dir;
    ScriptedUserInterface interfaccia;
    clsSpesometro2013 s;
    const QString nome = dir.path() + "/f.txt", report = dir.path() + "/r.txt", csv = dir.path() + "/c.csv";
};

TEST_F(SpesometroRilettura, ReportCSVEGrigliaDiUnFileQualsiasi) {
    QFile f(nome);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("A" + QByteArray(1896, ' ') + "A\r\n");
    // The fifteen fields try the rules of the report. Three FE numbers count as invoices, while
    // +CONTINUA only continues the one before it. In NE, abc adds 0 to the taxable total and 12ab
    // adds its leading 12 to the VAT. The BL code counts in upper and in lower case, which makes
    // 2.
    f.write(Pagina('D', 1, {F("FE001009", "1 A", false), F("FE001010", "100", true), F("FE001011", "22", true),
                            F("FE006010", "50", true), F("FE002009", "NUMERO LUNGO 123", false),
                            F("FE002009", "+CONTINUA", false), F("FR001001", "01234567897", false),
                            F("FR001002", "1", true), F("FR002002", "1", true), F("NE001005", "N1", false),
                            F("NE001006", "abc", false), F("NE001007", "12ab", false), F("BL002002", "1", true),
                            F("bl002002", "1", true), F("FE002009", "A;\"B", false)}));
    // The 999 on this page of type c, like the one on the E record below, must reach no total: FE
    // stays at 100 + 50 = 150, and the CSV keeps to the fifteen fields of the D page.
    f.write(Pagina('c', 1, {F("FE001010", "999", true)}));
    f.write("D123\r\n");
    // The length is given because the text holds a zero byte, where a C string would end. Like
    // D123, the line is too short for a field and must pass without an error.
    f.write(QByteArray("D\0\x01\x02", 4) + "\r\n");
    f.write(Pagina('E', 1, {F("FE001010", "999", true)}));
    f.close();

    s.EseguiVerificheFileSpesometroGenerato(nome, report);
    const QStringList r = LeggiRighe(report);
    ASSERT_EQ(r.size(), 4 + 46 + 1);
    // A continued number counts once; the key ignores the row and the case.
    const std::pair<const char*, const char*> attese[] = {
        {"FE Numero totale di fatture", "3"},        {"FE Imponibile totale", "150"},
        {"FE Imposta totale", "22"},                 {"FR Numero totale di fatture", "1"},
        {"FR Numero totale documenti riepilogativi", "2"}, {"NE Numero totale note di credito", "1"},
        {"NE Imponibile totale", "0"},               {"NE Imposta totale", "12"},
        {"BL Numero operazioni con paesi fiscalità privilegiata", "2"}, {"SA Importo totale operazioni", "0"}};
    for (const auto& [etichetta, valore] : attese) EXPECT_EQ(Voce(r, QString::fromUtf8(etichetta)), valore) << etichetta;

    ASSERT_TRUE(s.MakeFileCSV(nome, csv));
    const QStringList linee = LeggiRighe(csv);
    ASSERT_EQ(linee.size(), 15 + 2);
    // A value with a quote and a separator is one quoted cell.
    EXPECT_EQ(linee[15], QString::fromUtf8("00000001;FE;\"=\"\"002\"\"\";\"=\"\"009\"\"\";\"=\"\"A;\"\"\"\"B            \"\"\";"
                                           "N° fattura / Documento riepilogativo"));
    // The output keeps the lower-case bl of the file, yet the description is found, because the
    // lookup ignores case.
    EXPECT_EQ(linee[14], "00000001;bl;\"=\"\"002\"\"\";\"=\"\"002\"\"\";\"=\"\"               1\"\"\";" +
                             QString::fromUtf8("Operazioni con paesi con fiscalità privilegiata"));

    // Errors: a box, False, no rows.
    GrigliaProva g;
    // The readers answer a missing file in different ways: the grid and the CSV show a box, the
    // CSV also returns false, and the check throws RuntimeError to its caller.
    s.CaricaCorpoFileSpesometroInGrid(dir.path() + "/manca.txt", g, 1);
    EXPECT_FALSE(s.MakeFileCSV(dir.path() + "/manca.txt", csv));
    EXPECT_TRUE(g.righe.empty());
    ASSERT_EQ(interfaccia.messages.size(), 2u);
    // This first box comes from the grid call, although its title names GeneraFileCSVInTemp.
    EXPECT_EQ(interfaccia.messages[0].title, "Metodo GeneraFileCSVInTemp");
    EXPECT_TRUE(interfaccia.messages[0].prompt.startsWith("Errore non gestito. Codice: 53 "));
    EXPECT_THROW(s.EseguiVerificheFileSpesometroGenerato(dir.path() + "/manca.txt", report), RuntimeError);

    // An empty file: all 46 lines at 0.
    QFile vuoto(dir.path() + "/vuoto.txt");
    ASSERT_TRUE(vuoto.open(QIODevice::WriteOnly));
    vuoto.close();
    s.EseguiVerificheFileSpesometroGenerato(vuoto.fileName(), report);
    // The sum counts the lines ending in a zero total, so 46 means that the report writes its
    // whole list even with nothing to add up.
    int zeri = 0;
    for (const QString& riga : LeggiRighe(report)) zeri += riga.endsWith(": 0") ? 1 : 0;
    EXPECT_EQ(zeri, 46);

    // Past the old 16-bit limit: every field of 534 pages loads.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    QStringList pagina;
    for (int i = 0; i < 75; ++i) pagina << F(QString("FE%1010").arg(i % 6 + 1, 3, 10, QChar('0')), "1", true);
    for (int m = 1; m <= 534; ++m) f.write(Pagina('D', m, pagina));
    f.close();
    s.CaricaCorpoFileSpesometroInGrid(nome, g, 1);
    ASSERT_EQ(g.righe.size(), 40050u);
    EXPECT_EQ(g.righe.back()[0], "40050");
    EXPECT_EQ(g.righe.back()[1], "00000534");
}

// The dictionary by wildcard key.
// A page line cut anywhere reads as if blank-padded: a field cut in its value keeps
// what is there, one cut in its code still shows, none past the end; a Windows-1252
// byte of the file comes back as its character.
TEST_F(SpesometroRilettura, RigheTroncateERiletturaWindows1252) {
    // toLatin1 turns the character U+0080 into the byte 0x80, which Windows-1252 reads as €. The €
    // itself could not be used here, because Latin-1 does not have it.
    const QString euro = QString(QChar(0x80)) + "XY";  // byte 0x80 in the file: "€"
    const QByteArray intera = Pagina('D', 7, {F("FE001010", "123", true), F("FE001009", euro, false)});
    constexpr int kPrimo = 89, kSecondo = 89 + 24;  // where the two fields begin, from 0
    struct Caso {
        int taglio;
        size_t righe;
        QString ultimoValore;
        const char* imponibile;
        const char* fatture;
    };
    const QString tre = QString("123").rightJustified(16);
    // A cut at 137 keeps both fields. 123 leaves 8 characters of code and 2 of value, €X. 118
    // leaves only FE001 of the second code: still a row, but no number to count. 113 ends before
    // the second field. 100 leaves the first three characters of a right-aligned 123, which are
    // blanks, hence 0. 20 ends before the body.
    const Caso casi[] = {
        {kSecondo + 24, 2, QString::fromUtf8("€XY").leftJustified(16), "123", "1"},
        {kSecondo + 10, 2, QString::fromUtf8("€X").leftJustified(16), "123", "1"},
        {kSecondo + 5, 2, QString(16, ' '), "123", "0"},
        {kSecondo, 1, tre, "123", "0"},
        {kPrimo + 11, 1, QString(16, ' '), "0", "0"},
        {20, 0, QString(), "0", "0"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.taglio);
        QFile f(nome);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The cut is made on the bytes and the line end is put back after it, so the readers meet
        // a short line that is properly closed.
        f.write(intera.left(c.taglio) + "\r\n");
        f.close();
        GrigliaProva g;
        s.CaricaCorpoFileSpesometroInGrid(nome, g, 1);
        ASSERT_EQ(g.righe.size(), c.righe);
        ASSERT_TRUE(s.MakeFileCSV(nome, csv));
        const QStringList linee = LeggiRighe(csv);
        ASSERT_EQ(linee.size(), int(c.righe) + 2);
        s.EseguiVerificheFileSpesometroGenerato(nome, report);
        const QStringList r = LeggiRighe(report);
        EXPECT_EQ(Voce(r, "FE Imponibile totale"), c.imponibile);
        EXPECT_EQ(Voce(r, "FE Numero totale di fatture"), c.fatture);
        // Calling back() on an empty vector is undefined, so the case without rows stops here,
        // after its counts have been checked.
        if (c.righe == 0) continue;
        const QStringList& ultima = g.righe.back();
        EXPECT_EQ(ultima[1], "00000007");
        EXPECT_EQ(ultima[2], "FE");
        EXPECT_EQ(ultima[5], c.ultimoValore);
        // The CSV line of the same field, its value as a text formula.
        EXPECT_TRUE(linee[int(c.righe)].startsWith("00000007;FE;\"=\"\"001\"\"\";\"=\"\"" + ultima[4] + "\"\"\";\"=\"\"" +
                                                   c.ultimoValore + "\"\"\";"))
            << linee[int(c.righe)].toStdString();
    }
    EXPECT_TRUE(interfaccia.messages.empty());
}

// A file made elsewhere, opened in a spreadsheet: a name holding quotes and a
// formula, a CR inside a value, a value that is a formula and a module number with
// a separator each stay in their own cell and read as the text they are.
TEST_F(SpesometroRilettura, CsvDiUnFileAltruiLettoComeTesto) {
    // The values hold what a CSV or a spreadsheet could take for structure or for a formula:
    // quotes, a CR, and a leading = or @.
    const QString valori[] = {"\"=SUM(1+1)\"", "AB\rCD", "=1+1", "@A1"};
    QByteArray pagina = Pagina('D', 1, {F("FE001002", valori[0], false), F("FE001003", valori[1], false),
                                        F("FE001004", valori[2], false), F("FE001005", valori[3], false)});
    // Offset 17 is where Pagina puts the module number, after the type and the 16 characters that
    // follow it. The new text is eight characters long like the old one, so the fields do not
    // move.
    pagina.replace(17, 8, "0001;002");
    {
        // The inner block closes the file, and so writes it out, before MakeFileCSV reads it.
        QFile f(nome);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(pagina);
    }
    ASSERT_TRUE(s.MakeFileCSV(nome, csv));
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The text is parsed into CSV records and not split at line ends, since one value holds a CR
    // of its own. Five records are the header and the four fields.
    const std::vector<QStringList> righe = test::RecordCsv(QString::fromUtf8(f.readAll()));
    ASSERT_EQ(righe.size(), 5u);
    EXPECT_EQ(righe[0], (QStringList{"N.Modulo", "Quadro", "Riga", "Colonna", "Valore", "Descrizione campo"}));
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const QStringList& r = righe[size_t(i) + 1];
        ASSERT_EQ(r.size(), 6);
        QStringList viste;
        // The comparison is on the text a reader of the cell gets, so a value must come back
        // exactly as it was put in the page, padded to 16, without its quoting.
        for (const QString& c : r) viste << test::TestoCella(c);
        // With i from 0 to 3 the codes are FE001002 to FE001005, and mid(5) leaves the column, 002
        // to 005.
        const QString codice = QString("FE00100%1").arg(i + 2);
        EXPECT_EQ(viste, (QStringList{"0001;002", "FE", "001", codice.mid(5), valori[i].leftJustified(16),
                                      s.GetDescrizioneCampo(codice).trimmed()}));
    }
    EXPECT_TRUE(interfaccia.messages.empty());
}

// The open company's own database chosen for the viewer, the check and the CSV: read
// through the engine, so the process keeps its lock and another program still sees
// what the company writes.
TEST_F(SpesometroRilettura, IlDatabaseDellAziendaApertaTieneIlLock) {
    const QString f = dir.filePath(QStringLiteral("DEMARCHI.MDB"));
    const db::ConnectionPtr cn = db::Connection::CreateFile(f);
    GrigliaProva g;
    // With POSIX file locks, closing any descriptor of a file drops the locks the process holds on
    // it, even those the database engine took through another descriptor. Reading the open
    // database as an ordinary file would do just that, hence the look from another program around
    // the three calls.
    EXPECT_EQ(test::ScrittureVisteDaAltri(cn, f, [&] {
                  s.CaricaCorpoFileSpesometroInGrid(f, g, 1);
                  s.EseguiVerificheFileSpesometroGenerato(f, report);
                  EXPECT_TRUE(s.MakeFileCSV(f, csv));
              }),
              "");
    EXPECT_TRUE(test::LockDelProcesso(f));
    // The database gives no page fields, so the grid stays empty, no box appears and the CSV call
    // still returns true.
    EXPECT_TRUE(g.righe.empty());
    EXPECT_TRUE(interfaccia.messages.empty());
    cn->Close();
}

// Looks up descriptions by a key in which some quadri have their row masked: DF007003 and df001003
// share one text, whatever the case of the letters. BL keeps its row, so BL002002 has a text and
// BL007002 has none. A code without an entry, or an empty one, gives an empty text and no error.
// The blank at the end of "Totale imposta " belongs to the stored text, so callers that compare or
// show it may need to trim it.
TEST(SpesometroFile, DescrizioniDeiCampi) {
    clsSpesometro2013 s;
    const std::pair<const char*, const char*> casi[] = {
        {"DF007003", "Importo del documento"}, {"df001003", "Importo del documento"},
        {"BL002002", "Operazioni con paesi con fiscalità privilegiata"}, {"BL007002", ""},
        {"TA004001", ""}, {"FE001013", ""}, {"", ""}, {"FA001008", "Totale imposta "}, {"FA009013", "Totale imposta "},
        {"SE003017", "Conferma importo"}, {"TU001014", "Conferma importo"}, {"NR010001", "Partita IVA"},
        {"FN001006", "Codice Stato estero del domicilio"}, {"SA001004", "Noleggio / Leasing"}};
    for (const auto& [codice, descrizione] : casi)
        EXPECT_EQ(s.GetDescrizioneCampo(codice), QString::fromUtf8(descrizione)) << codice;
    // The three digits of the row become XXX and the letters go to upper case, so fe017009 and
    // fe001009 give the same key. BL is only put in upper case, because there the row tells one
    // description from another.
    EXPECT_EQ(s.InsertWildCardRigaColonna("fe017009"), "FEXXX009");
    EXPECT_EQ(s.InsertWildCardRigaColonna("bl002003"), "BL002003");
}

} // namespace
