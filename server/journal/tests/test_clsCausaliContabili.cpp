// Posting causal records: saving whole rows and proposed sub-accounts with the
// ownership check, opening, deleting, emptying, stepping and listing causals.
#include "CausaliContabiliFixture.h"
#include "core/modRavoServer.h"
#include "runtime/RuntimeError.h"
#include "ListaVoci.h"
#include <optional>

using namespace ravo;
using ravo::test::CausaliDb;

namespace {

// Appends the position, padded to three digits, to the prefix: "01" gives "01001" up to "01010".
// Each of the ten values differs, and a prefix per side keeps Dare and Avere apart, so a value
// landing in the wrong column shows in the checks.
std::array<Variant, 10> Sottoconti(const char* prefisso) {
    std::array<Variant, 10> s;
    for (int i = 0; i < 10; ++i) s[i] = QStringLiteral("%1%2").arg(QLatin1String(prefisso)).arg(i + 1, 3, 10, QLatin1Char('0'));
    return s;
}

class CausaliRecord : public CausaliDb {};

// Saves a full row under "V1", reads it back straight from the table, then saves again under "v1"
// with few fields set. The second half shows that the save matches codes without regard to case
// and updates the whole row instead of merging into it.
TEST_P(CausaliRecord, SaveStoresEveryColumnUnchanged) {
    bool cancel = false;
    const DatiCausaleContabile d = Completa(QStringLiteral("V1"));
    ASSERT_TRUE(c.SalvaRecord(d, Variant("PC1"), 11, cancel));
    EXPECT_FALSE(cancel);

    // Expected values are held as text, so numeric, flag and string columns can go through one
    // loop with vb::AsText. The blanks and the "%" in the samples must come back untouched: this
    // save neither trims nor escapes what it stores.
    struct Atteso { const char* colonna; QString testo; };
    const Atteso attesi[] = {
        {"CodiceCausale", "V1"}, {"DescrizioneCausale", " Fattura d'acquisto "}, {"Conto1", "0501"},
        {"Conto5", "0505"}, {"Conto9", "0509"}, {"TipoRegistroIva", "9"}, {"TipoCausale", ";"},
        {"OperativitaPartite", "3"}, {"OperativitaContabile", "2"}, {"IndLibero1", "L1"}, {"IndLibero5", "5"},
        {"LiberoDescrittivo1", QString(255, QLatin1Char('x'))}, {"LiberoDescrittivo5", "D5"},
        {"OperativitaIntra", "4"}, {"SerieProposta", " F%A "}, {"RegistroIVAProposto", "03"},
        {"FlagInsoluto", "1"}, {"Spostamento", "1"}, {"FlagDatiDocumento", "1"}, {"OperativitaRitenute", "4"},
        {"TrasferitaQuirn", "1"}, {"TrasferitaSabeln", "1"}, {"PosContrClifor", "12"},
        {"FlagNonUtilizzata", "1"}, {"IndQuadratura", "1"}, {"OperativitaCespiti", "12"},
        {"RegistroIVAPropostoCorr", "04"}, {"TipoRegistroIVACRSemp", "2"}, {"RegistroIVACRSemp", "05"},
        {"SottocontoIVARSM", "2601007"}, {"OperativitaIntAut", "4"}, {"clientName", "PC1"}, {"hWnd", "11"},
    };
    db::Recordset rs;
    rs.Open(QStringLiteral("SELECT * FROM [Causali Contabili]"), cn);
    ASSERT_FALSE(rs.Eof());
    for (const Atteso& a : attesi) EXPECT_EQ(vb::AsText(rs.Fields(a.colonna).Value()), a.testo) << a.colonna;
    EXPECT_TRUE(rs.Fields("No su allegati IVA").Value().toBool());
    EXPECT_TRUE(rs.Fields("SottocontoDare1").Value().isNull()) << "the sub-accounts are the other save's";
    rs.Close();

    // A rewrite replaces every column, the key's spelling included.
    DatiCausaleContabile nuova;
    // "v1" must find the row stored as "V1": the count stays 1, and the code column then reads
    // "v1".
    nuova.codiceCausale = "v1";
    nuova.DescrizioneCausale = "Altra";
    nuova.No_su_allegati_IVA = false;
    nuova.PosContrClifor = 0;
    ASSERT_TRUE(c.SalvaRecord(nuova, Variant("PC1"), 11, cancel));
    EXPECT_EQ(Conta(), 1);
    EXPECT_EQ(vb::AsText(Leggi("CodiceCausale", "V1")), "v1");
    EXPECT_EQ(vb::AsText(Leggi("DescrizioneCausale", "V1")), "Altra");
    // Fields left unset in nuova overwrite the old "9" and "4" with Null. A caller must therefore
    // fill the whole structure before saving, or it wipes the columns it forgot.
    EXPECT_TRUE(Leggi("TipoRegistroIva", "V1").isNull());
    EXPECT_TRUE(Leggi("OperativitaIntAut", "V1").isNull());
    // An explicit 0 is stored as a value, unlike the unset fields above.
    EXPECT_EQ(vb::CLng(Leggi("PosContrClifor", "V1")), 0);
    EXPECT_FALSE(vb::CBool(Leggi("No su allegati IVA", "V1")));
}

// PC1 with window 1 saves the row, then PC2 with window 2 saves the same code. Without noPrompt
// the second save is refused; with it the data and the holder's stamp are both replaced.
TEST_P(CausaliRecord, AnotherHoldersRowIsReportedChangedOnSave) {
    struct Caso {
        const char* nome;
        bool noPrompt;
        bool salvata;
    };
    const Caso casi[] = {
        {"reported changed, kept", false, false},
        {"NoPrompt overwrites", true, true},
    };
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.nome);
        // Each case starts from an empty table, so its first save is a plain insert and no stamp
        // from the previous case can cause a refusal.
        cn->Execute(QStringLiteral("DELETE FROM [Causali Contabili]"));
        bool cancel = false;
        ASSERT_TRUE(c.SalvaRecord(Completa(QStringLiteral("AB")), Variant("PC1"), 1, cancel));
        // Drops whatever the preparing save may have left, so the message check below covers the
        // second save alone.
        ui.messages.clear();

        DatiCausaleContabile d = Completa(QStringLiteral("AB"));
        d.DescrizioneCausale = "Seconda";
        const bool r = c.SalvaRecord(d, Variant("PC2"), 2, cancel, k.noPrompt);
        EXPECT_EQ(r, k.salvata);
        // A refusal shows in two ways at once, a False result and cancel set to True. A forced
        // save must leave cancel False.
        EXPECT_EQ(cancel, !k.salvata);
        EXPECT_TRUE(ui.messages.empty()) << "the service never asks";
        EXPECT_EQ(vb::AsText(Leggi("DescrizioneCausale", "AB")), k.salvata ? "Seconda" : " Fattura d'acquisto ");
        // A refused save must leave the stamp alone as well: the row still belongs to PC1 and
        // window 1.
        EXPECT_EQ(vb::AsText(Leggi("clientName", "AB")), k.salvata ? "PC2" : "PC1");
        EXPECT_EQ(vb::CLng(Leggi("hWnd", "AB")), k.salvata ? 2 : 1);
    }
}

// Follows one row through three holders. PC2 forces the whole-row save and can then save the
// sub-accounts without forcing; PC3 is refused on the sub-accounts until it forces too.
TEST_P(CausaliRecord, WindowSaveSequenceOverwritesOnceThenTheSubAccountsFollow) {
    bool cancel = false;
    ASSERT_TRUE(c.SalvaRecord(Completa(QStringLiteral("AB")), Variant("PC1"), 1, cancel));
    // The last argument is needed here because the row still carries the stamp of PC1 and window
    // 1.
    ASSERT_TRUE(c.SalvaRecord(Completa(QStringLiteral("AB")), Variant("PC2"), 7, cancel, true));
    // The first save restamped the row, so the second one finds its own stamp.
    ASSERT_TRUE(c.SalvaRecordSottocontiProposti(Variant("AB"), Sottoconti("01"), Sottoconti("02"), Variant("PC2"), 7,
                                                cancel));
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_FALSE(cancel);
    EXPECT_EQ(vb::AsText(Leggi("SottocontoDare10", "AB")), "01010");
    EXPECT_EQ(vb::AsText(Leggi("SottocontoAvere1", "AB")), "02001");
    EXPECT_EQ(vb::AsText(Leggi("OperativitaCespiti", "AB")), "12") << "the sub-account save leaves the rest";

    // Another holder's sub-account save: reported changed and refused, NoPrompt overwrites.
    EXPECT_FALSE(c.SalvaRecordSottocontiProposti(Variant("AB"), Sottoconti("03"), Sottoconti("04"), Variant("PC3"), 9,
                                                 cancel));
    EXPECT_TRUE(cancel);
    EXPECT_EQ(vb::AsText(Leggi("SottocontoDare1", "AB")), "01001");
    // The refusal left cancel at True, so it is cleared before the next call.
    cancel = false;
    EXPECT_TRUE(c.SalvaRecordSottocontiProposti(Variant("AB"), Sottoconti("03"), Sottoconti("04"), Variant("PC3"), 9,
                                                cancel, true));
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(vb::AsText(Leggi("SottocontoDare1", "AB")), "03001");
    // The forced sub-account save takes over the row's stamp too, just as the whole-row save does.
    EXPECT_EQ(vb::AsText(Leggi("clientName", "AB")), "PC3");
}

// The sub-account save inserts a row when the code is not stored yet. Every column is then
// checked: code, stamp and the twenty sub-accounts are filled, the others stay Null. The
// apostrophe in "N'" must survive both the insert and the later read.
TEST_P(CausaliRecord, SubAccountsOfANewCodeMakeARowOfOnlyThose) {
    bool cancel = false;
    ASSERT_TRUE(c.SalvaRecordSottocontiProposti(Variant("N'"), Sottoconti("05"), Sottoconti("06"), Variant("PC1"), 3,
                                                cancel));
    EXPECT_TRUE(ui.messages.empty());
    db::Recordset rs;
    rs.Open(QStringLiteral("SELECT * FROM [Causali Contabili]"), cn);
    ASSERT_FALSE(rs.Eof());
    int piene = 0;
    for (int i = 0; i < rs.FieldCount(); ++i) {
        const QString nome = rs.Fields(i).Name();
        const Variant& v = rs.Fields(i).Value();
        // SottocontoIVARSM starts with the same word but belongs to the whole-row save, so it must
        // be excluded here and found Null.
        const bool attesa = nome.startsWith("Sottoconto", Qt::CaseInsensitive) && !nome.contains("RSM", Qt::CaseInsensitive);
        if (nome.compare("CodiceCausale", Qt::CaseInsensitive) == 0) {
            EXPECT_EQ(vb::AsText(v), "N'");
        } else if (nome.compare("clientName", Qt::CaseInsensitive) == 0) {
            EXPECT_EQ(vb::AsText(v), "PC1");
        } else if (nome.compare("hWnd", Qt::CaseInsensitive) == 0) {
            EXPECT_EQ(vb::CLng(v), 3);
        } else if (attesa) {
            ++piene;
            EXPECT_FALSE(v.isNull()) << nome.toStdString();
        } else {
            EXPECT_TRUE(v.isNull()) << nome.toStdString();
        }
    }
    // Ten Dare and ten Avere columns. The count catches a column missing from the table, which the
    // loop alone would pass over.
    EXPECT_EQ(piene, 20);
    EXPECT_EQ(vb::AsText(Leggi("SottocontoAvere7", "N'")), "06007");
}

// Neither save may commit on its own: a rollback by the caller removes the work of both, a commit
// keeps both. The last part checks that a save failing on a bad value leaves that transaction
// open.
TEST_P(CausaliRecord, SavesHoldTogetherOnlyInTheCallersTransaction) {
    bool cancel = false;
    // ASSERT_TRUE returns from the lambda only, so after a failed save the test still runs on to
    // its rollback or commit.
    auto salvaEntrambe = [&](const char* descrizione) {
        DatiCausaleContabile d = Completa(QStringLiteral("TR"));
        d.DescrizioneCausale = descrizione;
        ASSERT_TRUE(c.SalvaRecord(d, Variant("PC1"), 1, cancel));
        ASSERT_TRUE(c.SalvaRecordSottocontiProposti(Variant("TR"), Sottoconti("07"), Sottoconti("08"), Variant("PC1"),
                                                    1, cancel));
    };
    cn->BeginTrans();
    salvaEntrambe("Annullata");
    cn->RollbackTrans();
    EXPECT_EQ(Conta(), 0);

    cn->BeginTrans();
    salvaEntrambe("Tenuta");
    cn->CommitTrans();
    EXPECT_EQ(vb::AsText(Leggi("DescrizioneCausale", "TR")), "Tenuta");
    EXPECT_EQ(vb::AsText(Leggi("SottocontoAvere10", "TR")), "08010");

    // A value the column refuses fails the call before the row is touched, and the
    // caller's transaction stays usable for its rollback.
    cn->BeginTrans();
    DatiCausaleContabile errata = Completa(QStringLiteral("TR"));
    errata.DescrizioneCausale = "Errata";
    // PosContrClifor holds a number, so this text cannot be converted and the save throws.
    errata.PosContrClifor = "abc";
    EXPECT_THROW(c.SalvaRecord(errata, Variant("PC1"), 1, cancel), RuntimeError);
    // Read before the rollback, to show that the failed save itself changed nothing. The same read
    // after the rollback could not tell that.
    EXPECT_EQ(vb::AsText(Leggi("DescrizioneCausale", "TR")), "Tenuta");
    cn->RollbackTrans();
    // A failure is reported by the exception alone; cancel is kept for the refusal over ownership.
    EXPECT_FALSE(cancel);
    EXPECT_EQ(vb::AsText(Leggi("DescrizioneCausale", "TR")), "Tenuta");
}

// Opening a stored code writes the opener's stamp on that row, while a missing code stamps
// nothing. Both opening methods leave the recordset open even when they answer False, so the
// caller can test Eof on it.
TEST_P(CausaliRecord, OpenStampsOnlyAStoredCausal) {
    db::Recordset T1;
    EXPECT_FALSE(c.LocalizzaTuttiRecord(T1)) << "empty table";
    EXPECT_TRUE(T1.IsOpen());
    bool cancel = false;
    // Saved out of order on purpose, so that the sorted list at the end proves the ordering by
    // code.
    for (const char* codice : {"ZZ", "01", "AB"}) ASSERT_TRUE(c.SalvaRecord(Completa(codice), Variant("PC1"), 1, cancel));

    db::Recordset rs;
    EXPECT_FALSE(c.LocalizzaRecord(rs, Variant("QQ"), Variant("PC9"), 9));
    EXPECT_TRUE(rs.IsOpen());
    EXPECT_TRUE(rs.Eof());
    EXPECT_EQ(vb::CLng(cn->Scalar("SELECT COUNT(*) FROM [Causali Contabili] WHERE [clientName]='PC9'")), 0);

    // The recordset is still open from the failed search, so the method must accept an open one
    // and reopen it. The lower-case "ab" finds "AB".
    ASSERT_TRUE(c.LocalizzaRecord(rs, Variant("ab"), Variant("PC9"), 9));
    EXPECT_EQ(vb::AsText(rs.Fields("DescrizioneCausale").Value()), " Fattura d'acquisto ");
    EXPECT_EQ(vb::AsText(Leggi("clientName", "AB")), "PC9");
    EXPECT_EQ(vb::CLng(Leggi("hWnd", "AB")), 9);
    EXPECT_EQ(vb::AsText(Leggi("clientName", "01")), "PC1") << "only the opened row is stamped";

    ASSERT_TRUE(c.LocalizzaTuttiRecord(rs));
    QStringList codici;
    for (; !rs.Eof(); rs.MoveNext()) codici << vb::AsText(rs.Fields("CodiceCausale").Value());
    EXPECT_EQ(codici, QStringList({"01", "AB", "ZZ"}));
}

TEST_P(CausaliRecord, DeleteAndEmpty) {
    bool cancel = false;
    for (const char* codice : {"01", "02"}) ASSERT_TRUE(c.SalvaRecord(Completa(codice), Variant("PC1"), 1, cancel));
    // Deleting a code that is not stored counts as success; the result does not tell whether a row
    // was removed.
    EXPECT_TRUE(c.CancellaRecord(Variant("QQ")));
    EXPECT_EQ(Conta(), 2);
    EXPECT_TRUE(c.CancellaRecord(Variant("01")));
    EXPECT_FALSE(c.ExistCausaleContabile(Variant("01")));
    EXPECT_TRUE(c.ExistCausaleContabile(Variant("02")));
    EXPECT_TRUE(c.AzzeraCausaliContabili());
    EXPECT_EQ(Conta(), 0);

    // A failing deletion answers False without a word, and leaves the caller's
    // transaction usable.
    cn->BeginTrans();
    // With the table gone inside the transaction the deletion has to fail, and the rollback below
    // brings the table back.
    cn->Execute("DROP TABLE [Causali Contabili]");
    EXPECT_FALSE(c.AzzeraCausaliContabili());
    EXPECT_TRUE(ui.messages.empty());
    // The condition matches no row, so the result is 0 whatever the table holds. What counts is
    // that the connection still runs a statement after the failure.
    EXPECT_EQ(vb::CLng(cn->Scalar("SELECT COUNT(*) FROM [Codici Iva] WHERE 1=0")), 0);
    cn->RollbackTrans();
    // The table was dropped and restored, so what the connection knows of the schema is discarded
    // before it is queried again.
    cn->InvalidateCatalog();
    EXPECT_EQ(Conta(), 0);
}

TEST_P(CausaliRecord, Navigation) {
    for (const char* codice : {"01", "AB", "ZZ"}) SoloCodice(codice);
    struct Caso {
        bool avanti;
        const char* da;
        bool trovato;
        const char* risultato;
    };
    // From an empty code, next gives the last causal and previous the first. At either end the
    // answer is False and the code stays as it was. "AA" is not stored, so its neighbours by order
    // are found: "AB" and "01". Two blanks act like an empty code going forward, but going back
    // they are a code with nothing before it.
    const Caso casi[] = {
        {true, "", true, "ZZ"},    {false, "", true, "01"},     {true, "ZZ", false, "ZZ"},
        {false, "01", false, "01"}, {true, "AA", true, "AB"},   {false, "AA", true, "01"},
        {true, "01", true, "AB"},  {false, "ZZ", true, "AB"},   {true, "ab", true, "ZZ"},
        {true, "  ", true, "ZZ"},  {false, "  ", false, "  "},
    };
    for (const Caso& k : casi) {
        // The methods write their result into this argument, so each case needs its own copy.
        Variant codice(k.da);
        const bool r = k.avanti ? c.RecordSuccessivo(codice) : c.RecordPrecedente(codice);
        EXPECT_EQ(r, k.trovato) << (k.avanti ? "next from '" : "previous from '") << k.da << "'";
        EXPECT_EQ(vb::AsText(codice), k.risultato) << (k.avanti ? "next from '" : "previous from '") << k.da << "'";
    }
    // Null behaves like an empty code here and leads to the first causal.
    Variant nullo = Variant::null();
    EXPECT_TRUE(c.RecordPrecedente(nullo));
    EXPECT_EQ(vb::AsText(nullo), "01");
}

TEST_P(CausaliRecord, ComboListsEveryCausalWithoutClearing) {
    test::ListaVoci lista;
    lista.voci << "preesistente";
    EXPECT_FALSE(c.LoadCausaliInCombo(lista)) << "empty table";
    bool cancel = false;
    ASSERT_TRUE(c.SalvaRecord(Completa(QStringLiteral("AB")), Variant("PC1"), 1, cancel));
    SoloCodice("01");
    // Inserted directly, so the stored code and description surely carry outer blanks. The list
    // must show them trimmed and joined by one blank: "Z Giroconto".
    cn->Execute("INSERT INTO [Causali Contabili] ([CodiceCausale], [DescrizioneCausale]) VALUES ('Z ', ' Giroconto ')");
    EXPECT_TRUE(c.LoadCausaliInCombo(lista));
    ASSERT_EQ(lista.voci.size(), 4);
    EXPECT_EQ(lista.voci[0], "preesistente");
    QStringList aggiunte = lista.voci.mid(1);
    // Sorted here so the test does not depend on the order of loading. The row without a
    // description still gets the separator, hence "01 ".
    aggiunte.sort();
    EXPECT_EQ(aggiunte, QStringList({"01 ", "AB Fattura d'acquisto", "Z Giroconto"}));
}

RAVO_BOTH_KINDS(CausaliRecord);

} // namespace
