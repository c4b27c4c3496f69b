// The journal listing: the work table's rows and the text print, column by
// column, with the selection's filters, the pages and the totals, on both kinds.
#include "PrimaNotaFixture.h"
#include "core/modFWRavo.h"
#include "journal/clsStampaPrimaNota.h"
#include "runtime/ScritturaFile.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace ravo;
using namespace ravo::test;

namespace {

// Keeps each status text in the order it was shown, so the tests can check the first, the last and
// any one between. The second argument of MsgBar is ignored.
struct BarraRegistrata : modRavoServer::BarraStato {
    QStringList testi;
    void MsgBar(const QString& rsMsg, int) override { testi << rsMsg; }
};

// Stands in for the company data behind the heading's DITTA line. The values come back through the
// reference parameters, and the answer is always true, so the prints here run with company data
// present.
struct AziendaFinta : FonteDatiFiscali {
    bool GetDatiFiscaliAzienda(Variant& rs, Variant& ie, Variant& ce, Variant& le, Variant& pe, Variant& id,
                               Variant& cd, Variant& ld, Variant& pd, Variant& cf, Variant& pi) override {
        rs = Variant("ROSSI COMMERCIO SRL");
        // One address is left as empty strings and the other is filled, so the expected heading
        // can only come from id, cd, ld and pd. The blanks around "Via Roma 1" are deliberate: the
        // heading must show the street trimmed.
        ie = le = Variant("");
        ce = pe = Variant("");
        id = Variant("  Via Roma 1  ");
        cd = Variant("20100");
        ld = Variant("Milano");
        pd = Variant("MI");
        cf = Variant("RSSMRA80A01F205X");
        pi = Variant("01234567890");
        return true;
    }
};

// Runs the listing on the fixture's connection and points its files at a temporary folder. Amount
// decimals and RAVO_HOME belong to the whole process, not to the test, so the old values are kept
// in decimali and vecchiaHome and put back in TearDown.
class StampaPrimaNota : public PrimaNotaDb {
protected:
    clsStampaPrimaNota sp;
    BarraRegistrata barra;
    AziendaFinta azienda;
    QTemporaryDir home;
    QByteArray vecchiaHome;
    int decimali = 0;

    void SetUp() override {
        PrimaNotaDb::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        sp.cn = cn;
        // The expected texts are written with two decimals, 144 as "144,00", so the global setting
        // is fixed here after its old value is saved.
        decimali = modFWRavo::Decimali_importi;
        modFWRavo::Decimali_importi = 2;
        vecchiaHome = qgetenv("RAVO_HOME");
        // Both the target StamPrim.txt and the Temp folder of the work file lie under this home.
        // Without the redirection, the check that Temp ends up empty would look in a different
        // place from the one the print uses.
        qputenv("RAVO_HOME", home.path().toUtf8());
        // The doubled quote stores one apostrophe. The description has 18 characters, so code,
        // blank, description and blank fill exactly the 22 characters that open a printed line.
        cn->Execute("INSERT INTO [Causali Contabili] ([CodiceCausale], [DescrizioneCausale], [OperativitaContabile]) VALUES "
                    "('FA', 'Fattura d''acquisto', '0')");
        // The table is emptied first so that '22' is the only VAT code. Its 50 per cent must come
        // out both in PercIndetraibile of the work table and in the %IND column of the print.
        cn->Execute("DELETE FROM [Codici Iva]");
        cn->Execute("INSERT INTO [Codici Iva] ([Codice IVA], [Descrizione Iva], [Aliquota], [Percentuale indetraibilità]) "
                    "VALUES ('22', 'Iva 22%', 22, 50)");
    }
    void TearDown() override {
        modFWRavo::Decimali_importi = decimali;
        if (vecchiaHome.isEmpty()) qunsetenv("RAVO_HOME");
        else qputenv("RAVO_HOME", vecchiaHome);
        PrimaNotaDb::TearDown();
    }

    // Builds a line through the fixture's Riga and gives its three dates one value. Dates are day
    // first: "02/03/2024" is 2 March, and the date selections below depend on that.
    RigaPrimaNota Linea(const char* numero, const char* data, const char* tipo, const char* riga, const char* da,
                        const char* conto, const char* importo, const char* causale) {
        RigaPrimaNota r = Riga(numero, tipo, riga, da, conto, importo, causale);
        r.DataRegistrazione = r.DataCompetenza = r.DataCompetenzaIVA = Variant(data);
        return r;
    }
    // 00001 balances (its VAT line included), 00002 does not, 00003 has a credit
    // line without a side.
    void Giornale() {
        // The customer line carries the whole debit: 144 against 100 + 22 on the ordinary credit
        // lines and 22 on the VAT line. Being a customer's line, it is described by the registry
        // name and not by the name of account 0105003.
        RigaPrimaNota c = Linea("00001", "01/03/2024", "", "001", "D", "0105003", "144", "FA");
        c.IndClienteFornitore = Variant("C");
        c.CodClienteFornitore = Variant("000123");
        Salva(c);
        Salva(Linea("00001", "01/03/2024", "", "002", "A", "0101001", "100", "FA"));
        Salva(Linea("00001", "01/03/2024", "", "003", "A", "0201001", "22", "FA"));
        // The VAT line has type "I" and starts again from line number 001, which the first
        // ordinary line already uses. It is the only line here with a VAT code, a taxable amount
        // and a register.
        RigaPrimaNota i = Linea("00001", "01/03/2024", "I", "001", "A", "0201001", "22", "FA");
        i.CodiceIva = Variant("22");
        i.Imponibile = Variant(Currency(100));
        i.NumRegistroIva = Variant("01");
        i.NumeroDocumento = Variant(5);
        i.SerieDocumento = Variant("A");
        i.NumeroDiProtocollo = Variant(7);
        i.DataDocumento = Variant("10/01/2035");
        Salva(i);
        // Gives all four lines of 00001 the same document data, so the ordinary lines agree with
        // the VAT line whichever of them the printed header is taken from. The date is bound as a
        // parameter instead of being written in the statement's text.
        cn->Execute("UPDATE [Prima Nota] SET [NumeroDocumento] = 5, [SerieDocumento] = 'A', [NumeroDiProtocollo] = 7, "
                    "[DataDocumento] = ? WHERE [NumeroRegistrazione] = '00001'", {Variant(QDate(2035, 1, 10))});
        RigaPrimaNota a = Linea("00002", "02/03/2024", "", "001", "D", "0101001", "50", "01");
        // The apostrophe must reach both the work table and the print unchanged, which would fail
        // if the text were pasted into a statement without quoting.
        a.DescrizioneSupplem = Variant("l'anticipo");
        Salva(a);
        RigaPrimaNota f = Linea("00002", "02/03/2024", "", "002", "A", "0201001", "40", "01");
        f.IndClienteFornitore = Variant("F");
        f.CodClienteFornitore = Variant("000999");
        Salva(f);
        Salva(Linea("00003", "03/03/2024", "", "001", "D", "0101002", "30", "01"));
        // The side is empty here. The amount must still land in the credit column, which makes
        // 00003 balance at 30 against 30, without the note.
        Salva(Linea("00003", "03/03/2024", "", "002", "", "0101001", "30", "01"));
        // With no supplier rows left, 000999 has no name. Its line must still be listed, with an
        // empty description and not the name of sub-account 0201001.
        cn->Execute("DELETE FROM [Anagrafica Fornitori]");
    }

    // The defaults select everything: an empty text sets no limit. The result is false when the
    // selection finds nothing. It is true when registrations were found, even if the sub-account
    // filter then rejects them all and no row is written.
    bool Elabora(const QString& client, const Variant& daData = Variant(""), const Variant& aData = Variant(""),
                 const Variant& daReg = Variant(""), const Variant& aReg = Variant(""), const Variant& causale = Variant(""),
                 const Variant& soloErrate = Variant(false), const Variant& sottoconto = Variant(""),
                 const Variant& ind = Variant(""), const Variant& clifor = Variant(""), const Variant& codIva = Variant("")) {
        return sp.MakeStampaPrimaNota(barra, client, nullptr, Variant(""), Variant(""), daData, aData, daReg, aReg, causale,
                                      soloErrate, sottoconto, ind, clifor, Variant(""), codIva);
    }
    // "progressivo|number|account|debit|credit|description|note" of a name's rows.
    QStringList Righe(const QString& client) {
        QStringList out;
        db::Recordset rs;
        // Only one workstation's rows are read, in the order of their own numbering, so a result
        // never depends on what another name has left in the table.
        rs.Open("SELECT [Progressivo], [NumeroRegistrazione], [ContoPrimaNota], [Dare], [Avere], [StringaDescrizione], "
                "[NoteQuadratura] FROM [Elaborazione stampa prima nota] WHERE [ClientName] = ? ORDER BY [Progressivo]",
                cn, db::LockType::ReadOnly, {Variant(client)});
        for (; !rs.Eof(); rs.MoveNext()) {
            QStringList c;
            for (int i = 0; i < rs.FieldCount(); ++i) {
                // Null is written out as "<null>" so that it can't pass for an empty text.
                // Currency cells go through Importo, which gives 144 and not a form with decimals.
                const Variant& v = rs.Fields(i).Value();
                c << (v.isNull() ? "<null>" : rs.Fields(i).Type() == db::adCurrency ? Importo(v) : T(v));
            }
            out << c.join("|");
        }
        return out;
    }

    QString Uscita() const { return home.filePath("StamPrim.txt"); }
    // By default prints every registration up to 00099 on pages of 110 lines. The blank date mask
    // "__/__/____" counts as no date, and the heading then says "Iniziale". The studio name is
    // padded to 40 characters because the footer needs that width to reach 131.
    void Testo(const Variant& righe = Variant(110), const Variant& soloErrate = Variant(false),
               const Variant& sottoconto = Variant(""), const Variant& daData = Variant("__/__/____")) {
        sp.StampaPrimaNotaTesto(barra, azienda, Variant(QString("STUDIO BIANCHI").leftJustified(40)), Variant("09876543210"),
                                Uscita(), daData, Variant(""), Variant(""), Variant("00099"), Variant(""), soloErrate,
                                righe, sottoconto, Variant(""), Variant(""), Variant(""), Variant(""));
    }
    QStringList Pagine() const {
        QFile f(Uscita());
        if (!f.open(QIODevice::ReadOnly)) return {};
        QString t = QString::fromUtf8(f.readAll());
        // Drops the line end that closes the file. Without this, splitting 110 lines would give
        // 111 entries, the last one empty, and each page count below would be one too high. A
        // missing file gives an empty list.
        t.chop(2);
        return t.split("\r\n");
    }
};

const QString kNota = "** Non quadrano i totali **";

TEST_P(StampaPrimaNota, WorkTableRows) {
    Giornale();
    ASSERT_TRUE(Elabora("PC1"));
    // Rows follow the registration number, with the VAT line after the ordinary ones. The note
    // goes on both lines of 00002, 50 against 40, and on no others. Row 8 is the line without a
    // side, listed as a credit of 30.
    EXPECT_EQ(Righe("PC1"), QStringList({
                                "1|00001|01.05.003|144|0|Rossi|",
                                "2|00001|01.01.001|0|100|Terreni|",
                                "3|00001|02.01.001|0|22|Merci conto acquisti|",
                                "4|00001|02.01.001|0|22|Merci conto acquisti|",
                                "5|00002|01.01.001|50|0|Terreni|" + kNota,
                                "6|00002|02.01.001|0|40||" + kNota,
                                "7|00003|01.01.002|30|0|Fabbricati|",
                                "8|00003|01.01.001|0|30|Terreni|",
                            }));
    // The VAT line's own columns; the document date keeps its century.
    db::Recordset rs;
    rs.Open("SELECT * FROM [Elaborazione stampa prima nota] WHERE [ClientName] = 'PC1' AND [Progressivo] = 4", cn);
    ASSERT_FALSE(rs.Eof());
    // The year must come back as 2035 although the registration is of 2024. A date passed on
    // through a two-digit year could end up in another century.
    EXPECT_EQ(rs[QString("DataDocumento")].toDate().date(), QDate(2035, 1, 10));
    EXPECT_EQ(rs[QString("DataRegistrazione")].toDate().date(), QDate(2024, 3, 1));
    EXPECT_EQ(T(rs[QString("DescrizioneCausale")]), "Fattura d'acquisto");
    EXPECT_EQ(Importo(rs[QString("Imponibile")]), "100");
    EXPECT_EQ(T(rs[QString("NumRegistroIVA")]) + "|" + T(rs[QString("CodiceIVA")]) + "|" + T(rs[QString("SerieDocumento")]),
              "01|22|A");
    EXPECT_DOUBLE_EQ(rs[QString("PercIndetraibile")].toDouble(), 50);
    // Checks two numbers at once: document 5 and protocol 7 give 5 * 100 + 7 = 507, while swapped
    // columns would give 705.
    EXPECT_EQ(vb::CLng(rs[QString("NumeroDocumento")]) * 100 + vb::CLng(rs[QString("NumeroDiProtocollo")]), 507);
    rs.Close();
    rs.Open("SELECT [DescrizioneSupplem], [DataDocumento], [NumRegistroIVA], [PercIndetraibile], [Imponibile] "
            "FROM [Elaborazione stampa prima nota] WHERE [ClientName] = 'PC1' AND [Progressivo] = 5", cn);
    EXPECT_EQ(T(rs.Fields(0)), "l'anticipo");
    // Row 5 is an ordinary line, so the VAT columns hold an empty register and zeros. Fields are
    // read by position, so the order of the SELECT list matters.
    EXPECT_EQ(T(rs.Fields(2)) + "|" + Importo(rs.Fields(3)) + "|" + Importo(rs.Fields(4)), "|0|0");
    EXPECT_EQ(barra.testi.last(), "Operazione completata");
    EXPECT_TRUE(barra.testi.contains("Stampa registrazione numero 00003")) << "the last registration filled";
}

TEST_P(StampaPrimaNota, WorkTableSelection) {
    Giornale();
    // The call is held as a function so that it runs inside the loop, one case after another. All
    // cases write under the name PC1, so each must also replace the rows of the case before it.
    struct Caso {
        const char* nome;
        std::function<bool()> elabora;
        QStringList numeri;  // the registration of each row written
    };
    // Returns the registration number of each row and on the way checks that the numbering has no
    // gaps, including after a filter has dropped registrations from the middle.
    auto numeri = [&] {
        QStringList out;
        int progressivo = 0;
        for (const QString& r : Righe("PC1")) {
            EXPECT_EQ(r.section('|', 0, 0), QString::number(++progressivo)) << "rows numbered from 1 without gaps";
            out << r.section('|', 1, 1);
        }
        return out;
    };
    // Filters on a line's content choose whole registrations: 0101002 is only on the first line of
    // 00003, yet both lines are expected, and VAT code 22 brings all four of 00001. Number and
    // date bounds include their ends: from and to 2 March gives 00002. Customer 000124 matches
    // nothing, so the result is true with no rows.
    const Caso casi[] = {
        {"only unbalanced", [&] { return Elabora("PC1", "", "", "", "", "", Variant(true)); }, {"00002", "00002"}},
        {"sub-account: the other lines too",
         [&] { return Elabora("PC1", "", "", "", "", "", Variant(false), Variant("0101002")); }, {"00003", "00003"}},
        {"sub-account of a customer",
         [&] { return Elabora("PC1", "", "", "", "", "", Variant(false), Variant("0105003"), Variant("C"), Variant("000123")); },
         {"00001", "00001", "00001", "00001"}},
        {"VAT code", [&] { return Elabora("PC1", "", "", "", "", "", Variant(false), Variant(""), Variant(""), Variant(""), Variant("22")); },
         {"00001", "00001", "00001", "00001"}},
        {"all rejected", [&] { return Elabora("PC1", "", "", "", "", "", Variant(false), Variant("0105003"), Variant("C"), Variant("000124")); },
         {}},
        {"number bounds", [&] { return Elabora("PC1", "", "", "00002", "00003"); }, {"00002", "00002", "00003", "00003"}},
        {"causal", [&] { return Elabora("PC1", "", "", "", "", "FA"); }, {"00001", "00001", "00001", "00001"}},
        {"dates, the year 2124 read as 2024",
         [&] { return Elabora("PC1", Variant("02/03/2124"), Variant("02/03/2024")); }, {"00002", "00002"}},
        {"dates that are no dates", [&] { return Elabora("PC1", Variant("__/__/____"), Variant("abc"), "", "00001"); },
         {"00001", "00001", "00001", "00001"}},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        EXPECT_TRUE(c.elabora());
        EXPECT_EQ(numeri(), c.numeri);
        // The numbers alone would not show whether the note was written, so this case also looks
        // at the end of each row.
        if (QString(c.nome) == "only unbalanced") {
            for (const QString& r : Righe("PC1")) EXPECT_TRUE(r.endsWith(kNota)) << r.toStdString();
        }
    }
    // Nothing selected: the warning, no rows, the earlier ones gone.
    ui.messages.clear();
    // No registration reaches 00004, so the selection itself is empty, unlike the "all rejected"
    // case. The last case left four rows of 00001, so the empty table at the end proves that a run
    // clears the old rows even when it finds nothing to write.
    EXPECT_FALSE(Elabora("PC1", "", "", "00004"));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].title + "|" + ui.messages[0].prompt, "Stampa prima nota|Nessun dato da stampare.");
    EXPECT_EQ(ui.messages[0].style, vbExclamation + vbOKOnly);
    EXPECT_TRUE(Righe("PC1").isEmpty());
}

// A code found twice in the chart lists its line twice (the join's rows), each
// with a number of its own.
TEST_P(StampaPrimaNota, WorkTableChartCodeTwice) {
    Giornale();
    cn->Execute("INSERT INTO [Piano Dei Conti] ([Gruppo], [Conto], [Sottoconto], [Descrizione]) "
                "VALUES ('01', '01', '002', 'Fabbricati bis')");
    ASSERT_TRUE(Elabora("PC1", "", "", "00003", "00003"));
    QStringList righe = Righe("PC1");
    ASSERT_EQ(righe.size(), 3);
    EXPECT_EQ(righe[0].section('|', 0, 0) + righe[1].section('|', 0, 0) + righe[2].section('|', 0, 0), "123");
    // Nothing fixes which of the two descriptions comes first, so they are sorted before the
    // comparison.
    QStringList descrizioni{righe[0].section('|', 5, 5), righe[1].section('|', 5, 5)};
    descrizioni.sort();
    EXPECT_EQ(descrizioni, QStringList({"Fabbricati", "Fabbricati bis"}));
    EXPECT_EQ(righe[2].section('|', 1, 5), "00003|01.01.001|0|30|Terreni");
}

TEST_P(StampaPrimaNota, TwoWorkstationsKeptApart) {
    Giornale();
    ASSERT_TRUE(Elabora("PC1", "", "", "00003"));
    ASSERT_TRUE(Elabora("PC2", "", "", "", "00001"));
    // The second run of PC2 must replace its own four rows with two and start again from 1, while
    // the two rows of PC1 stay.
    ASSERT_TRUE(Elabora("PC2", "", "", "00002", "00002"));
    EXPECT_EQ(Righe("PC1").size(), 2);
    EXPECT_EQ(Righe("PC2").size(), 2);
    EXPECT_TRUE(Righe("PC2").first().startsWith("1|00002|"));
}

// A workstation alone in its work table gets it emptied at once; its next run holds
// only the new selection, and the table still takes a second workstation afterwards.
TEST_P(StampaPrimaNota, RunAgainReplacesRows) {
    Giornale();
    ASSERT_TRUE(Elabora("PC1"));
    EXPECT_EQ(Righe("PC1").size(), 8);
    ASSERT_TRUE(Elabora("PC1", "", "", "00002", "00002"));
    ASSERT_EQ(Righe("PC1").size(), 2);
    EXPECT_TRUE(Righe("PC1").first().startsWith("1|00002|"));
    ASSERT_TRUE(Elabora("PC2", "", "", "00003", "00003"));
    // Now the table holds rows of both names, so PC1 can't simply empty it: its two rows give way
    // to the four of 00001, and the two of PC2 must survive.
    ASSERT_TRUE(Elabora("PC1", "", "", "00001", "00001"));
    EXPECT_EQ(Righe("PC1").size(), 4);
    EXPECT_EQ(Righe("PC2").size(), 2);
}

TEST_P(StampaPrimaNota, TextPrint) {
    Giornale();
    Testo();
    const QStringList r = Pagine();
    // A page of 110 lines is 10 of heading (0 to 9), 99 of body (10 to 108) and one of footer
    // (109). The indexes used below come from this division.
    ASSERT_EQ(r.size(), 110);
    EXPECT_EQ(r[0], "");
    // The widths add up to the full line: 8 for the label, 40 for the name, 1 blank, 62 for the
    // address, 9 for the VAT label and 11 for the number make 131.
    EXPECT_EQ(r[2], "DITTA : " + QString("ROSSI COMMERCIO SRL").leftJustified(40) + " " +
                        QString("Via Roma 1 - 20100 Milano (MI)").leftJustified(62) + " P.IVA : 01234567890");
    // What follows "Data: " is not compared; only the start and the end of the line, with the page
    // number, are fixed.
    EXPECT_TRUE(r[4].startsWith("===" + QString(41, ' ') + "S T A M P A   P R I M A   N O T A" + QString(22, ' ') + "Data: "));
    EXPECT_TRUE(r[4].endsWith("Pag:     1 ===")) << r[4].toStdString();
    EXPECT_EQ(r[6], "Da data reg. : Iniziale    A data reg. : Finale          Da numero reg. : Prima    A numero reg. : 00099 "
                    "    Causale : Tutte");
    EXPECT_TRUE(r[8].startsWith("Causale               Descr. Contabile         Imponibile CI  RI   %IND           DARE  AVERE"));
    for (int i : {2, 3, 4, 5, 7, 8, 9}) EXPECT_EQ(r[i].size(), 131) << "line " << i;
    // Takes as many lines as there are expected ones: 14 for the three registrations with their
    // blank and header lines, then the rule, two totals and the warning.
    const QStringList corpo = r.mid(10, 18);
    const QString spazi7(7, ' ');
    const QStringList attese = {
        "",
        "*N.Reg.: 00001 Data Reg.: 01/03/24 Data Comp.: 01/03/24 Data doc.: 10/01/35 N.Doc.: 5/A           Prot.:      7 "
        "Comp.IVA: 01/03/24*",
        // Debit amounts end at column 86, credit ones at 93.
        "FA Fattura d'acquisto " + QString(20, ' ') + QString(15, ' ') + " " + "   " + " " + "  " + "  " + "   " + "  " +
            QString("144,00").rightJustified(15) + spazi7 + " 01.05.003 000123 Rossi",
        "FA Fattura d'acquisto " + QString(49, ' ') + spazi7 + QString("100,00").rightJustified(15) + " 01.01.001        Terreni",
        "FA Fattura d'acquisto " + QString(49, ' ') + spazi7 + QString("22,00").rightJustified(15) +
            " 02.01.001        Merci conto acquisti",
        "FA Fattura d'acquisto " + QString(20, ' ') + QString("100,00").rightJustified(15) + " 22  01   50  " + spazi7 +
            QString("22,00").rightJustified(15) + " 02.01.001        Merci conto acquisti",
        "",
        "*N.Reg.: 00002 Data Reg.: 02/03/24 Data Comp.: 02/03/24 Data doc.: 01/03/24 N.Doc.:               Prot.:        "
        "Comp.IVA: 02/03/24*",
        "01 Normale            l'anticipo          " + QString(29, ' ') + QString("50,00").rightJustified(15) + spazi7 +
            " 01.01.001        Terreni",
        // A supplier without a registry row: no name, the line ends there.
        "01 Normale            " + QString(49, ' ') + spazi7 + QString("40,00").rightJustified(15) + " 02.01.001 000999 ",
        "",
        "*N.Reg.: 00003 Data Reg.: 03/03/24 Data Comp.: 03/03/24 Data doc.: 01/03/24 N.Doc.:               Prot.:        "
        "Comp.IVA: 03/03/24*",
        "01 Normale            " + QString(49, ' ') + QString("30,00").rightJustified(15) + spazi7 + " 01.01.002        Fabbricati",
        // A line without a side is a credit.
        "01 Normale            " + QString(49, ' ') + spazi7 + QString("30,00").rightJustified(15) + " 01.01.001        Terreni",
        QString(131, '-'),
        "                     T O T A L I   G E N E R A L I    Avere               " + QString("214,00").rightJustified(18),
        "                                                      Dare         " + QString("224,00").rightJustified(18),
        QString(100, '*') + " Non quadrano i totali",
    };
    // Each line opens with 22 characters and 49 more for description and VAT columns; a debit then
    // takes 15, ending at 86, and a credit starts 7 later, ending at 93. The totals are 144 + 40 +
    // 30 = 214 credit and 144 + 50 + 30 = 224 debit; the 10 between them is the gap of 00002.
    for (int i = 0; i < attese.size(); ++i) EXPECT_EQ(corpo.value(i), attese[i]) << "body line " << i;
    EXPECT_EQ(r[28], QString(50, ' ') + "*") << "the last page barred";
    EXPECT_EQ(r[108], QString(130, ' ') + "*");
    EXPECT_EQ(r[109], "****************** STAMPA ELABORATA PRESSO : " + QString("STUDIO BIANCHI").leftJustified(40) +
                          " P. IVA: 09876543210  ************************");
    EXPECT_EQ(r[109].size(), 131);
    EXPECT_EQ(barra.testi.first(), "Stampa registrazione n. 00001 del 01/03/24");
    EXPECT_EQ(barra.testi.last(), "Operazione completata");
    EXPECT_TRUE(QDir(home.filePath("Temp")).entryList(QDir::Files).isEmpty()) << "the body file is removed";
}

TEST_P(StampaPrimaNota, TextPrintTotalsAndSelection) {
    Giornale();
    // Keeps only registration headers, totals and the warning, with runs of blanks reduced to one.
    // The column positions are left to TextPrint, so these checks are about which registrations
    // are printed and what they add up to.
    auto corpo = [&] {
        QStringList out;
        for (const QString& l : Pagine()) {
            if (l.startsWith("*N.Reg.") || l.contains("T O T A L I") || l.contains("Non quadrano") ||
                l.trimmed().startsWith("Dare"))
                out << l.simplified();
        }
        return out;
    };
    // Only the unbalanced registration: its totals differ, so the warning stays.
    Testo(Variant(110), Variant(true));
    EXPECT_EQ(corpo(), QStringList({"*N.Reg.: 00002 Data Reg.: 02/03/24 Data Comp.: 02/03/24 Data doc.: 01/03/24 N.Doc.: Prot.: "
                                    "Comp.IVA: 02/03/24*",
                                    "T O T A L I G E N E R A L I Avere 40,00", "Dare 50,00",
                                    QString(100, '*') + " Non quadrano i totali"}));
    // Balanced registrations alone: equal totals, no warning.
    Testo(Variant(110), Variant(false), Variant("0101001"));
    EXPECT_TRUE(Pagine().join("\n").contains("Non quadrano")) << "00002 holds 0101001 and does not balance";
    // With 00002 gone, both sides come to 144 + 30 = 174 and the warning must disappear. The VAT
    // line and the line without a side have to be counted for this to hold.
    cn->Execute("DELETE FROM [Prima Nota] WHERE [NumeroRegistrazione] = '00002'");
    Testo();
    EXPECT_FALSE(Pagine().join("\n").contains("Non quadrano"));
    // Every line rejected: the totals alone on one barred page.
    Testo(Variant(12), Variant(false), Variant("0909009"));
    const QStringList r = Pagine();
    // A page of 12 lines leaves 12 - 11 = 1 for the body. The rule and the two totals therefore
    // need three pages, 36 lines in all.
    ASSERT_EQ(r.size(), 3 * 12) << "one body line a page";
    Testo(Variant(40), Variant(false), Variant("0909009"));
    const QStringList p = Pagine();
    ASSERT_EQ(p.size(), 40);
    EXPECT_EQ(p.mid(10, 3), QStringList({QString(131, '-'),
                                         "                     T O T A L I   G E N E R A L I    Avere               " +
                                             QString("0,00").rightJustified(18),
                                         "                                                      Dare         " +
                                             QString("0,00").rightJustified(18)}));
    EXPECT_EQ(p[38], QString(130, ' ') + "*");
    // A page too short is refused before the target is touched.
    QFile::remove(Uscita());
    EXPECT_THROW(Testo(Variant(11)), RuntimeError);
    EXPECT_FALSE(QFile::exists(Uscita()));
    // Nothing selected: the warning and no target.
    ui.messages.clear();
    // No registration is dated 2030 or later. The document date of 00001, in 2035, is past the
    // bound, so this also shows that the selection does not go by that date.
    Testo(Variant(110), Variant(false), Variant(""), Variant("01/01/2030"));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].prompt, "Nessun dato da stampare.");
    // A message waits for the user. At level 0 no transaction is open meanwhile, so no locks are
    // held for as long as the window stays up.
    EXPECT_EQ(ui.messages[0].transactionLevel, 0) << "the warning comes after the reading transaction";
    EXPECT_FALSE(QFile::exists(Uscita()));
}

TEST_P(StampaPrimaNota, TextPrintPages) {
    // 60 registrations of two lines: 240 body lines and the totals on pages of 99.
    for (int n = 1; n <= 60; ++n) {
        // Numbers are padded to five digits, 7 as "00007", so that their order as text is also
        // their numeric order.
        const QString numero = QString("%1").arg(n, 5, 10, QChar('0'));
        Salva(Riga(numero, "", "001", "D", "0101001", "10", "01"));
        Salva(Riga(numero, "", "002", "A", "0101002", "10", "01"));
    }
    Testo();
    const QStringList r = Pagine();
    // Each registration takes a blank, a header and two lines, so 60 * 4 = 240, and the totals add
    // 3. With 99 body lines a page, 243 fill two pages and 45 lines of a third.
    ASSERT_EQ(r.size(), 3 * 110);
    int testate = 0;
    for (int pagina = 0; pagina < 3; ++pagina) {
        EXPECT_TRUE(r[pagina * 110 + 4].endsWith(QString("Pag: %1 ===").arg(pagina + 1, 5))) << pagina;
        EXPECT_TRUE(r[pagina * 110 + 109].startsWith("****************** STAMPA ELABORATA PRESSO"));
    }
    for (const QString& l : r) testate += l.startsWith("*N.Reg.: ");
    EXPECT_EQ(testate, 60) << "no header repeated after a page break";
    // Page 2's first body line goes on with the registration the break split.
    EXPECT_EQ(r[110 + 10].left(11), "01 Normale ");
    // The work table takes its rows in blocks: every one of them, numbered in order.
    ASSERT_TRUE(Elabora("PC1"));
    const QStringList righe = Righe("PC1");
    ASSERT_EQ(righe.size(), 120);
    // Two rows belong to each registration: i / 2 + 1 gives 00001 for rows 0 and 1 and 00060 for
    // rows 118 and 119. A row lost or repeated where two blocks meet would shift every number
    // after it.
    for (int i = 0; i < righe.size(); ++i)
        EXPECT_TRUE(righe[i].startsWith(QString("%1|%2|").arg(i + 1).arg(i / 2 + 1, 5, 10, QChar('0')))) << righe[i].toStdString();
}

// The work folder's disk full: the body's work file refused names the cause, the
// listing stops before anything is paged, and the old listing stays as it was.
TEST_P(StampaPrimaNota, TextPrintOnAFullWorkDisk) {
    Giornale();
    {
        QFile f(Uscita());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Leaves an older listing in the target, so that the last check can tell an untouched file
        // from one emptied or written in part.
        f.write("stampa di ieri");
    }
    QDir(home.path()).mkpath("Temp");
    // Makes writes in the Temp folder fail as on a full disk. The target lies outside that folder,
    // so the failure met is that of the work file.
    ScritturaFile::ProvaDiscoPieno(0, home.filePath("Temp"));
    QString errore;
    try {
        Testo();
    } catch (const RuntimeError& e) {
        errore = e.Description();
    }
    // Switched off before the checks, because the setting is static and would otherwise reach the
    // tests that run later in the same process.
    ScritturaFile::ProvaDiscoPieno(-1);
    // Only the start and the end of the message are compared, since the work file's name goes on
    // after "StamPrim_". If nothing was thrown, errore is still empty and the check fails.
    EXPECT_TRUE(errore.startsWith("Impossibile scrivere il file " + home.filePath("Temp/StamPrim_")) &&
                errore.endsWith(": disco pieno, liberare spazio e riprovare."))
        << errore.toStdString();
    QFile f(Uscita());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "stampa di ieri");
}

// Instantiates the parameterised tests above for both kinds of database; googletest does not run a
// TEST_P suite that is never instantiated.
RAVO_BOTH_KINDS(StampaPrimaNota);

} // namespace
