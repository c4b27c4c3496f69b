// Bulk deletion of journal ranges with the balances taken back, the printed
// flags ("R" VAT registers, "G" journal book) and the journal reset.
#include "PrimaNotaFixture.h"

using namespace ravo;
using namespace ravo::test;

namespace {

// Checks the range operations of clsPrimaNota against lines whose dates, registers and flags are
// chosen to separate one selection rule from another. The flag tests write lines straight to the
// table with Linea, call the marking methods and read the strings back with Indicatori or Numeri.
// The deletion tests post through Salva instead, because only posted lines have balances to take
// back, and compare sums or snapshots before and after. Warnings are followed through two places,
// the scripted user interface and pn.Avvisi, depending on whether the caller has a transaction
// open.
class CancellazioneIndicatori : public PrimaNotaDb {
protected:
    // A line written straight to the table, with the dates and the flag string given.
    void Linea(const char* numero, const char* tipoRiga, const char* riga, const char* causale, const char* tipoRegistro,
               const char* dataReg, const char* dataComp, const char* dataIva, const Variant& flag) {
        // No account or amount is written and SalvaRecord is not involved, so the line moves no
        // balance and its flag string is stored exactly as given. The register number is fixed at
        // '01', which matters to the tests that select by register.
        cn->Execute("INSERT INTO [Prima Nota] ([NumeroRegistrazione], [TipoRigaIvaNormale], [NumRigaAVideo], [DareAvere], "
                    "[CodiceCausale], [TipoRegistroIva], [NumRegistroIva], [DataRegistrazione], [DataCompetenza], "
                    "[DataCompetenzaIVA], [Stringa10indicatori]) VALUES (?, ?, ?, 'D', ?, ?, '01', ?, ?, ?, ?)",
                    {Variant(numero), Variant(tipoRiga), Variant(riga), Variant(causale), Variant(tipoRegistro),
                     Variant(vb::CDate(Variant(dataReg))), Variant(vb::CDate(Variant(dataComp))),
                     Variant(vb::CDate(Variant(dataIva))), flag});
    }
    // "number/type/row=flags" of every line, in key order.
    QString Indicatori() {
        // The quotes make trailing blanks visible and "<null>" keeps a missing string apart from
        // an empty one; both differences are part of what the tests expect.
        QStringList out;
        db::Recordset rs;
        rs.Open("SELECT [NumeroRegistrazione], [TipoRigaIvaNormale], [NumRigaAVideo], [Stringa10indicatori] FROM [Prima Nota] "
                "ORDER BY 1, 2, 3", cn);
        for (; !rs.Eof(); rs.MoveNext())
            out << T(rs.Fields(0)) + T(rs.Fields(1)) + T(rs.Fields(2)) + "=" +
                       (rs.Fields(3).Value().isNull() ? "<null>" : "'" + T(rs.Fields(3)) + "'");
        return out.join(" ");
    }
    QString Numeri() {
        QStringList out;
        db::Recordset rs;
        // The second character is the place of "G". DISTINCT lists a registration once even when
        // several of its lines are marked.
        rs.Open("SELECT DISTINCT [NumeroRegistrazione] FROM [Prima Nota] WHERE substr([Stringa10indicatori], 2, 1) = 'G' ORDER BY 1", cn);
        for (; !rs.Eof(); rs.MoveNext()) out << T(rs.Fields(0));
        return out.join(",");
    }
};

TEST_P(CancellazioneIndicatori, RangeBounds) {
    // The three dates of each line are equal, so these cases do not depend on which date column
    // the selection uses. Registration 00012 has two lines with different causals, for the cases
    // that filter by causal.
    Linea("00001", "", "001", "01", "0", "01/01/2024", "01/01/2024", "01/01/2024", Variant("          "));
    Linea("00012", "", "001", "01", "0", "15/06/2024", "15/06/2024", "15/06/2024", Variant("          "));
    Linea("00012", "I", "001", "AP", "0", "15/06/2024", "15/06/2024", "15/06/2024", Variant("          "));
    Linea("00020", "", "001", "01", "0", "31/12/2024", "31/12/2024", "31/12/2024", Variant("          "));
    struct Caso {
        const char *da, *a, *dataDa, *dataA, *causale, *atteso;
    };
    // Bounds are inclusive and a number need not be padded: "12" has to find 00012 and 00020,
    // although as plain text "12" sorts after both. "0", "abc", an empty text and the blank date
    // mask "__/__/____" all mean no limit. The range 13-19 falls between two registrations: it
    // marks nothing and the call still returns true.
    const Caso casi[] = {
        {"12", "", "", "", "", "00012,00020"},
        {"0", "0", "", "", "", "00001,00012,00020"},
        {"abc", "", "__/__/____", "__/__/____", "", "00001,00012,00020"},
        {"", "12", "", "", "", "00001,00012"},
        {"13", "19", "", "", "", ""},
        {"", "", "01/06/2024", "15/06/2024", "", "00012"},
        {"", "", "16/06/2024", "", "", "00020"},
        {"", "", "", "", "AP", "00012"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(std::string(c.da) + "-" + c.a + " " + c.dataDa + "-" + c.dataA + " " + c.causale);
        ASSERT_TRUE(pn.ManipolaIndicatoriPrimaNota(Variant(c.da), Variant(c.a), Variant(c.dataDa), Variant(c.dataA),
                                                   Variant(c.causale), Variant("G"), Variant(1)));
        EXPECT_EQ(Numeri(), c.atteso);
        // Clearing without any bound returns every line to an unmarked state, so the next case
        // cannot pass on marks left by this one.
        EXPECT_TRUE(pn.ManipolaIndicatoriPrimaNota(Variant(""), Variant(""), Variant(""), Variant(""), Variant(""),
                                                   Variant("G"), Variant(0)));
        EXPECT_EQ(Numeri(), "");
    }
    // With a causal, only its lines: the accounting line of 00012 keeps its blank.
    pn.ManipolaIndicatoriPrimaNota(Variant(""), Variant(""), Variant(""), Variant(""), Variant("AP"), Variant("G"), Variant(1));
    // Numeri works by registration and could not show which of the two lines of 00012 was marked,
    // so the strings themselves are compared.
    EXPECT_EQ(Indicatori(), "00001001='          ' 00012001='          ' 00012I001=' G        ' 00020001='          '");
}

TEST_P(CancellazioneIndicatori, FlagPositions) {
    struct Caso {
        const char* nome;
        Variant prima;
        const char* tipo;
        int valore;
        const char* dopo;  // nullptr: Null
    };
    // "R" belongs in the first character and "G" in the second; the others must survive, as in "R
    // 0abcdefg" becoming "RG0abcdefg". Clearing puts a blank in the flag's own place. A short
    // string grows only as far as needed: "" with "G" becomes " G", with one blank holding the
    // first place, and is not filled up to ten. An unknown flag, or a value other than 0 and 1,
    // leaves the string alone and still returns true.
    const Caso casi[] = {
        {"G on R", Variant("R 0abcdefg"), "G", 1, "RG0abcdefg"},
        {"R on G", Variant(" G0abcdefg"), "R", 1, "RG0abcdefg"},
        {"G cleared", Variant("RG0abcdefg"), "G", 0, "R 0abcdefg"},
        {"R cleared", Variant("RG0abcdefg"), "R", 0, " G0abcdefg"},
        {"G on empty", Variant(""), "G", 1, " G"},
        {"G on missing", Variant::null(), "G", 1, " G"},
        {"R on empty", Variant(""), "R", 1, "R"},
        {"R on one character", Variant("x"), "G", 1, "xG"},
        {"other flag", Variant("  0       "), "X", 1, "  0       "},
        {"other value", Variant("  0       "), "G", 2, "  0       "},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        cn->Execute("DELETE FROM [Prima Nota]");
        Linea("00001", "", "001", "01", "1", "01/03/2024", "01/03/2024", "01/03/2024", c.prima);
        EXPECT_TRUE(pn.ManipolaIndicatoriPrimaNota(Variant(""), Variant(""), Variant(""), Variant(""), Variant(""),
                                                   Variant(c.tipo), Variant(c.valore)));
        EXPECT_EQ(T(Leggi("SELECT [Stringa10indicatori] FROM [Prima Nota]")), c.dopo);
    }
}

// Setting "R" chooses the date column by register type. Types 1 and 6 go by VAT competence and
// types 2 and 0 by competence, unless the last argument is "1", which sends them all to the VAT
// date. With the two dates in different months, each line can be found in only one of them.
TEST_P(CancellazioneIndicatori, VatFlagDateColumns) {
    // Competence in March, VAT competence in April, on each kind of register.
    Linea("00001", "I", "001", "01", "1", "01/03/2024", "01/03/2024", "01/04/2024", Variant("          "));
    Linea("00002", "I", "001", "01", "6", "01/03/2024", "01/03/2024", "01/04/2024", Variant("          "));
    Linea("00003", "I", "001", "01", "2", "01/03/2024", "01/03/2024", "01/04/2024", Variant("          "));
    Linea("00003", "", "001", "01", "2", "01/03/2024", "01/03/2024", "01/04/2024", Variant("          "));
    Linea("00004", "", "001", "01", "0", "01/03/2024", "01/03/2024", "01/04/2024", Variant("          "));
    auto marcati = [&](const char* da, const char* a, const QString& autotrasporto) {
        // Marks from the previous call are wiped first, so each result shows one call alone.
        cn->Execute("UPDATE [Prima Nota] SET [Stringa10indicatori] = '          '");
        pn.ManipolaIndicatoriPrimaNota(Variant(""), Variant(""), Variant(da), Variant(a), Variant(""), Variant("R"),
                                       Variant(1), autotrasporto);
        QStringList out;
        db::Recordset rs;
        rs.Open("SELECT [NumeroRegistrazione] || [TipoRigaIvaNormale] FROM [Prima Nota] WHERE [Stringa10indicatori] = 'R         ' "
                "ORDER BY 1", cn);
        for (; !rs.Eof(); rs.MoveNext()) out << T(rs.Fields(0));
        return out.join(",");
    };
    EXPECT_EQ(marcati("01/03/2024", "31/03/2024", ""), "00003,00003I,00004") << "others by competence date";
    EXPECT_EQ(marcati("01/04/2024", "30/04/2024", ""), "00001I,00002I") << "sales by VAT competence date";
    EXPECT_EQ(marcati("01/04/2024", "30/04/2024", "1"), "00001I,00002I,00003,00003I,00004") << "road haulage: all by VAT date";
    // With the switch on, March finds nothing, because every VAT date is in April; this shows that
    // the competence date is no longer considered as well.
    EXPECT_EQ(marcati("01/03/2024", "31/03/2024", "1"), "");

    // Inside the caller's transaction both statements go back with it.
    cn->Execute("UPDATE [Prima Nota] SET [Stringa10indicatori] = '          '");
    cn->BeginTrans();
    pn.ManipolaIndicatoriPrimaNota(Variant(""), Variant(""), Variant(""), Variant(""), Variant(""), Variant("R"), Variant(1));
    // With no bounds all five lines are marked, whichever date their register goes by. The count
    // is read on the connection that holds the transaction, so it sees the marks before the
    // rollback removes them.
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM [Prima Nota] WHERE [Stringa10indicatori] = 'R         '"), 5);
    cn->RollbackTrans();
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM [Prima Nota] WHERE [Stringa10indicatori] = 'R         '"), 0);
}

// This method differs from ManipolaIndicatoriPrimaNota in two ways that the data brings out. It
// marks only the VAT lines, type "I", leaving the accounting line of 00001 as it was, and it picks
// a type 2 register by VAT date even without the haulier switch.
TEST_P(CancellazioneIndicatori, VatRegisterPrintedMarks) {
    Linea("00001", "I", "001", "FA", "2", "01/03/2024", "01/03/2024", "01/04/2024", Variant(" G0       "));
    Linea("00001", "", "001", "FA", "2", "01/03/2024", "01/03/2024", "01/04/2024", Variant("  0       "));
    Linea("00002", "I", "001", "FA", "2", "01/03/2024", "01/03/2024", "01/04/2024", Variant("RGxyz     "));
    Linea("00003", "I", "001", "FA", "2", "01/03/2024", "01/03/2024", "01/04/2024", Variant::null());
    Linea("00004", "I", "001", "FV", "1", "01/03/2024", "01/03/2024", "01/04/2024", Variant("  0       "));
    const QString prima = Indicatori();
    EXPECT_TRUE(pn.MarcaIndicatoriStampatoRegistriIva(QDate(2024, 3, 1), QDate(2024, 3, 31), Variant("2"), Variant("01")).toBool());
    EXPECT_EQ(Indicatori(), prima) << "a purchase register goes by its VAT date, as its print picks its lines";
    const Variant esito = pn.MarcaIndicatoriStampatoRegistriIva(QDate(2024, 4, 1), QDate(2024, 4, 30), Variant("2"), Variant("01"));
    EXPECT_TRUE(esito.type() == Variant::Type::Boolean && esito.toBool());
    // Marking keeps what is already there: " G0" becomes "RG0", and a string that already has its
    // "R" does not change. A Null string becomes just "R". Registration 00004 stays unmarked
    // because its register type is 1.
    EXPECT_EQ(Indicatori(), "00001001='  0       ' 00001I001='RG0       ' 00002I001='RGxyz     ' 00003I001='R' "
                            "00004I001='  0       '");
    // Linea writes register '01' only, so '02' matches no line, and finding nothing still counts
    // as success. The next call uses the same day for both ends and must mark the line of that
    // day, so both ends are included.
    EXPECT_TRUE(pn.MarcaIndicatoriStampatoRegistriIva(QDate(2024, 4, 1), QDate(2024, 4, 30), Variant("1"), Variant("02")).toBool());
    pn.MarcaIndicatoriStampatoRegistriIva(QDate(2024, 4, 1), QDate(2024, 4, 1), Variant("1"), Variant("01"));
    EXPECT_EQ(T(Leggi("SELECT [Stringa10indicatori] FROM [Prima Nota] WHERE [NumeroRegistrazione] = '00004'")), "R 0       ")
        << "sales by VAT competence date";
    cn->Execute("UPDATE [Prima Nota] SET [Stringa10indicatori] = '          '");
    pn.MarcaIndicatoriStampatoRegistriIva(QDate(2024, 4, 1), QDate(2024, 4, 30), Variant("2"), Variant("01"), "1");
    // The three are the "I" lines of 00001, 00002 and 00003. The switch changes nothing for a type
    // 2 register, and it brings in neither the accounting line nor the type 1 register.
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM [Prima Nota] WHERE [Stringa10indicatori] = 'R         '"), 3) << "road haulage";

    // Each register type marked by the date its print picks its lines by: the VAT
    // date, the competence date for the receipts unless the haulier switch is on.
    struct Caso {
        const char* tipo;
        const char* autotrasporto;
        bool aprile;   // marked by the April of its VAT date, else by the March of its competence
    };
    for (const Caso& c : {Caso{"1", "", true}, Caso{"2", "", true}, Caso{"3", "", false}, Caso{"4", "", false},
                          Caso{"5", "", true}, Caso{"6", "", true}, Caso{"8", "", true}, Caso{"3", "1", true},
                          Caso{"4", "1", true}, Caso{"8", "1", true}}) {
        SCOPED_TRACE(std::string(c.tipo) + "/" + c.autotrasporto);
        cn->Execute("DELETE FROM [Prima Nota]");
        Linea("00001", "I", "001", "FA", c.tipo, "01/03/2024", "01/03/2024", "01/04/2024", Variant("          "));
        const auto marcata = [&](int mese) {
            cn->Execute("UPDATE [Prima Nota] SET [Stringa10indicatori] = '          '");
            const QDate da(2024, mese, 1);
            // The end of the range is the last day of the month: for April, 1 May less one day is
            // 30 April.
            pn.MarcaIndicatoriStampatoRegistriIva(da, da.addMonths(1).addDays(-1), Variant(c.tipo), Variant("01"),
                                                  c.autotrasporto);
            return Conta("SELECT COUNT(*) FROM [Prima Nota] WHERE [Stringa10indicatori] = 'R         '") == 1;
        };
        // Both months are tried, so a line marked under either date, or under neither, fails one
        // of the two checks.
        EXPECT_EQ(marcata(4), c.aprile);
        EXPECT_EQ(marcata(3), !c.aprile);
    }
}

TEST_P(CancellazioneIndicatori, DeletionTakesBalancesBack) {
    // One line is posted with the opening causal on a customer and one with the closing causal, so
    // the take-back is exercised for those causals and for the customer's balance, and not just
    // for ordinary movements.
    RigaPrimaNota apertura = Riga("00002", "", "001", "D", "0105003", "30.55", "AP");
    apertura.IndClienteFornitore = Variant("C");
    apertura.CodClienteFornitore = Variant("000123");
    const RigaPrimaNota chiusura = Riga("00003", "", "001", "D", "0101002", "7", "CH");
    auto registra = [&] {
        Salva(Riga("00001", "", "001", "D", "0105003", "100", "01"));
        Salva(Riga("00001", "", "002", "A", "0101001", "100", "01"));
        Salva(apertura);
        Salva(Riga("00002", "", "002", "A", "0201001", "30.55", "01"));
        Salva(Riga("00002", "I", "001", "A", "0201001", "5", "01"));
        Salva(chiusura);
    };
    registra();
    EXPECT_EQ(pn.CancellaPrimaNota(Variant(""), Variant(""), Variant(""), Variant(""), Variant("")), 6);
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM [Prima Nota]"), 0);
    // SommaSaldi adds absolute values, so zero here means that each single balance is back to
    // zero, not that debits and credits offset each other.
    EXPECT_EQ(SommaSaldi(), Currency());
    EXPECT_EQ(cn->TransactionLevel(), 0);

    // A causal: only its lines; the other lines of each registration stay with their balances.
    Salva(apertura);
    Salva(chiusura);
    // The expected state is built by posting only the two lines that causal "01" does not select.
    // Azzera is not called before them, so any balance rows the full deletion left at zero are in
    // this snapshot too, as they would be after the partial deletion below.
    const QString dopo01 = Istantanea();
    Azzera();
    registra();
    // Four of the six lines have causal "01". Registration 00002 loses two of its three lines and
    // keeps the opening one.
    EXPECT_EQ(pn.CancellaPrimaNota(Variant(""), Variant(""), Variant("__/__/____"), Variant("__/__/____"), Variant("01")), 4);
    EXPECT_EQ(Istantanea(), dopo01);
    // The highest registration is 00003, so starting from 4 selects nothing: the count is 0 and
    // the snapshot must not move.
    EXPECT_EQ(pn.CancellaPrimaNota(Variant("4"), Variant(""), Variant(""), Variant(""), Variant("")), 0) << "nothing in range";
    EXPECT_EQ(Istantanea(), dopo01);
    EXPECT_EQ(pn.CancellaPrimaNota(Variant(""), Variant(""), Variant(""), Variant(""), Variant("")), 2);
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM [Prima Nota]"), 0);
    EXPECT_EQ(SommaSaldi(), Currency());
}

TEST_P(CancellazioneIndicatori, DeletionMovesEachBalanceRowByTheSumOfItsLines) {
    // Many lines on one sub-account and one customer, amounts of four decimals that a
    // binary sum would not keep; then balance rows gone (a row missing at the
    // take-back is created with the amount taken back).
    struct Caso {
        const char* nome;
        bool senzaRighe;
    } casi[] = {{"rows in place", false}, {"rows missing", true}};
    const char* importi[] = {"0.1", "0.2", "1234.5678", "0.0001", "99.99", "7"};
    for (const Caso& c : casi) {
        Azzera();
        Currency dare, avere, cliente;
        int n = 0;
        for (const char* importo : importi) {
            const QString numero = QStringLiteral("%1").arg(++n, 5, 10, QLatin1Char('0'));
            RigaPrimaNota r = Riga(numero, "", "001", "D", "0105003", importo, "01");
            r.IndClienteFornitore = Variant("C");
            r.CodClienteFornitore = Variant("000123");
            Salva(r);
            Salva(Riga(numero, "", "002", "A", "0101001", importo, "01"));
            dare += Currency::fromDecimalText(QString::fromLatin1(importo));
        }
        // One total serves all three: each amount is posted to the debit of 0105003, to the credit
        // of 0101001 and, with the first line, to the debit of the customer. The six amounts add
        // up to 1341.8579.
        avere = cliente = dare;
        if (c.senzaRighe) {
            cn->Execute("DELETE FROM [Saldi Piano Dei Conti]");
            cn->Execute("DELETE FROM [Anagrafica Clienti] WHERE [Codice Cliente] = '000123'");
        }
        // Each amount produced two lines, so the count is 12: it tells lines, not registrations or
        // balance rows.
        EXPECT_EQ(pn.CancellaPrimaNota(Variant(""), Variant(""), Variant(""), Variant(""), Variant("")), 2 * n) << c.nome;
        if (c.senzaRighe) {
            // With its row gone, the take-back starts from nothing and ends at minus the whole
            // sum, -1341.8579 in the debit column.
            EXPECT_EQ(Saldo("0105003"), "0/" + (-dare).toDecimalText() + "/0") << c.nome;
            EXPECT_EQ(Saldo("0101001"), "0/0/" + (-avere).toDecimalText()) << c.nome;
            // SaldoCliFor reads a missing row as zeros, so a value other than zero also proves
            // that the customer's row was created again.
            EXPECT_EQ(SaldoCliFor("Anagrafica Clienti", "000123"), "0/" + (-cliente).toDecimalText() + "/0") << c.nome;
            // Six lines were taken back on each sub-account, but each account must get a single
            // row and not one for every line.
            EXPECT_EQ(Conta("SELECT COUNT(*) FROM [Saldi Piano Dei Conti]"), 2) << c.nome << ": one row each";
        } else {
            EXPECT_EQ(SommaSaldi(), Currency()) << c.nome;
        }
        EXPECT_EQ(Conta("SELECT COUNT(*) FROM [Prima Nota]"), 0) << c.nome;
    }
}

// The bad registration, 00002, lies between two good ones, so whatever was already done for those
// has to be undone too. It is inserted directly because Salva would fail on it.
TEST_P(CancellazioneIndicatori, DeletionFailingHalfWayChangesNothing) {
    Salva(Riga("00001", "", "001", "D", "0105003", "100", "01"));
    Salva(Riga("00003", "", "001", "A", "0101001", "100", "01"));
    // A line whose customer indicator the posting refuses: its take-back fails.
    cn->Execute("INSERT INTO [Prima Nota] ([NumeroRegistrazione], [TipoRigaIvaNormale], [NumRigaAVideo], [DareAvere], "
                "[ContoPrimaNota], [IndClienteFornitore], [CodClienteFornitore], [CodiceCausale], [ImportoMovimento], "
                "[DataRegistrazione], [Stringa10indicatori]) VALUES ('00002', '', '001', 'D', '0105003', 'X', '000777', '01', 9, "
                "'2024-03-01', '  0       ')");
    const QString prima = Istantanea();
    EXPECT_THROW(pn.CancellaPrimaNota(Variant(""), Variant(""), Variant(""), Variant(""), Variant("")), RuntimeError);
    // The deletion must close the transaction it opened before the exception reaches the caller;
    // otherwise later work on this connection would stay inside it.
    EXPECT_EQ(cn->TransactionLevel(), 0);
    EXPECT_EQ(Istantanea(), prima);
}

TEST_P(CancellazioneIndicatori, DeletionWarnsOnceAfterItEnds) {
    for (const char* n : {"00001", "00002", "00003"}) {
        // Sub-account 0909009 is not in the fixture's chart and causal "ZZ" is not among its
        // causals. Posting accepts both, so the lines exist and the deletion meets each unknown
        // code three times.
        Salva(Riga(n, "", "001", "D", "0909009", "10", "01"));
        Salva(Riga(n, "", "002", "A", "0101001", "10", "ZZ"));
    }
    // Lines older than the operativity flag: their causal is looked up.
    cn->Execute("UPDATE [Prima Nota] SET [Stringa10indicatori] = '          '");
    // Posting the lines may already have warned, so both lists are emptied to leave only what the
    // deletion adds.
    pn.Avvisi.clear();
    ui.messages.clear();
    EXPECT_EQ(pn.CancellaPrimaNota(Variant(""), Variant(""), Variant(""), Variant(""), Variant("")), 6);
    QStringList messaggi;
    for (const auto& m : ui.messages) messaggi << m.title + "|" + m.prompt;
    // The order of the two warnings is not part of the rule, so they are sorted before the
    // comparison. Two messages for six lines show that repeated warnings are merged.
    messaggi.sort();
    EXPECT_EQ(messaggi.join("\n"), "Funzione MovimentaSaldiContabili|Sottoconto 0909009 inesistente.\n"
                                   "Movimenta Saldi Contabili|Causale contabile 'ZZ' inesistente. Possibile disallinamento "
                                   "dei saldi contabili.");
    // Once shown, the warnings are removed from the list, so they do not come up again after the
    // next operation.
    EXPECT_TRUE(pn.Avvisi.empty());
    EXPECT_EQ(SommaSaldi(), Currency());

    // Inside a caller's transaction the warnings wait for the caller.
    Salva(Riga("00001", "", "001", "D", "0909009", "10", "01"));
    pn.Avvisi.clear();
    ui.messages.clear();
    cn->BeginTrans();
    EXPECT_EQ(pn.CancellaPrimaNota(Variant(""), Variant(""), Variant(""), Variant(""), Variant("")), 1);
    EXPECT_TRUE(ui.messages.empty());
    // With the caller's transaction open nothing is shown: the warning stays in pn.Avvisi, and
    // showing it after the commit is up to the caller.
    EXPECT_EQ(pn.Avvisi.size(), 1u);
    cn->CommitTrans();
}

TEST_P(CancellazioneIndicatori, JournalReset) {
    // SetUp left the journal empty, so this first call checks that a reset with nothing to delete
    // also succeeds.
    EXPECT_TRUE(pn.AzzeraPrimaNota());
    Salva(Riga("00001", "", "001", "D", "0105003", "100", "01"));
    const QString saldo = Saldo("0105003");
    EXPECT_TRUE(pn.AzzeraPrimaNota());
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM [Prima Nota]"), 0);
    // This is the difference from CancellaPrimaNota: the reset removes the lines without taking
    // their amounts back, so the balance must read the same as before.
    EXPECT_EQ(Saldo("0105003"), saldo) << "balances are not touched";
}

// Tests written with TEST_P run only when their suite is instantiated, so a new fixture class
// needs a line like this of its own.
RAVO_BOTH_KINDS(CancellazioneIndicatori);

} // namespace
