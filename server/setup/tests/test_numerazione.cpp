// Numbering series: the next-number proposals, the printed numbers and the
// screens' save of the whole list in one transaction.
#include "SetupFixture.h"
#include "runtime/RuntimeError.h"
#include "setup/clsProgrNumerazione.h"

using namespace ravo;
using ravo::test::SetupDb;

namespace {

// The tests plant numbering series straight into an emptied table, then check what
// clsProgrNumerazione proposes, stores, refuses and resets. A series is identified by register
// kind, order indicator, register number, warehouse and document series, and the proposal is its
// last number plus one, or 1 when there is no row. Proposals only read, so the number advances
// only when a save writes it. Saves compare the workstation and window stamped on the row by the
// last opening, so several tests open a row with LocalizzaRecord before saving it.
class Numerazione : public SetupDb {
protected:
    clsProgrNumerazione n;
    void SetUp() override {
        SetupDb::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        n.cn = cn;
        // Removes the series the base fixture may have brought, since the tests count rows and add
        // up numbers over the whole table.
        Svuota("Progressivi Numerazione Ravo");
    }
    // Inserts directly, not through the class, so that a test can plant Null key parts and a Null
    // last number. The row gets no workstation or window here. Values go in as parameters, which
    // lets a register such as O'1 through unchanged.
    void Serie(const Variant& tipo, const Variant& ind, const Variant& reg, const Variant& dep, const Variant& serie,
               const Variant& ultimo, const Variant& data = Variant::null()) {
        cn->Execute("INSERT INTO [Progressivi Numerazione Ravo] ([TipoRegistro], [IndOrdiniImpegni], "
                    "[NumeroRegistro], [Deposito], [SerieDocumento], [NumeroUltimoDoc], [DataUltimoDoc], "
                    "[NumeroUltimoDocBollato]) VALUES (?, ?, ?, ?, ?, ?, ?, 0)",
                    {tipo, ind, reg, dep, serie, ultimo, data});
    }
};

TEST_P(Numerazione, NextNumberProposals) {
    Serie("2", "", "01", "000", "", 41);
    Serie("1", Variant::null(), "01", "000", Variant::null(), 100, Variant(QDate(2024, 5, 31)));
    // The row exists but has no last number. Null counts as nothing numbered yet, so the proposal
    // for series B is 1.
    Serie("1", "", "01", "000", "B", Variant::null());
    Serie("1", "", "02", "001", "", 500);   // a warehouse series: never the accounting's
    Serie("0", "O", "01", "000", "", 700);  // supplier orders
    Serie("3", "", "O'1", "000", "", 9);    // apostrophes are only text

    struct Caso {
        const char* tipo;
        Variant registro, serie;
        qint32 atteso;
    };
    // Two of the expected 1s show rows being passed over: register 02 has only the warehouse 001
    // series, or the answer would be 501, and kind 0 has only the series marked O, or it would be
    // 701.
    const Caso casi[] = {
        {"2", "01", "", 42},  {"2", "02", "", 1}, {"1", "01", "", 101}, // Null parts found by an empty value
        {"1", "01", "B", 1},  {"1", "02", "", 1}, {"0", "01", "", 1},   {"3", "O'1", "", 10},
    };
    for (const auto& c : casi)
        EXPECT_EQ(n.GetNumeroNuovoDocumento(Variant(c.tipo), c.registro, c.serie).toLong(), c.atteso)
            << c.tipo << "/" << vb::AsText(c.registro).toStdString() << "/" << vb::AsText(c.serie).toStdString();
    // The protocol is the purchase series with no document series; proposing twice
    // reserves nothing.
    EXPECT_EQ(n.GetNumeroNuovoProtocollo(Variant("01")).toLong(), 42);
    EXPECT_EQ(n.GetNumeroNuovoProtocollo(Variant("01")).toLong(), 42);
    // For a register with no purchase series the type of the answer is fixed too: the proposal is
    // an Integer Variant.
    EXPECT_EQ(n.GetNumeroNuovoProtocollo(Variant("07")).type(), Variant::Type::Integer);

    EXPECT_EQ(n.GetDataUltimoDocumento(Variant("1"), Variant("01"), Variant("")), "31/05/2024");
    // A series without a date and a series that does not exist both give empty text, so the caller
    // cannot tell them apart from this answer.
    EXPECT_EQ(n.GetDataUltimoDocumento(Variant("2"), Variant("01"), Variant("")), "");
    EXPECT_EQ(n.GetDataUltimoDocumento(Variant("5"), Variant("01"), Variant("")), "");
    // The protocol with its last date, from one read: the answers the two give apart.
    cn->Execute("UPDATE [Progressivi Numerazione Ravo] SET [DataUltimoDoc] = ? WHERE [TipoRegistro] = '2' AND "
                "[NumeroRegistro] = '01'",
                {Variant(QDate(2024, 6, 3))});
    // Register 01 has a purchase series, while 02 and 07 have none, so both the found and the
    // missing case are compared.
    for (const char* registro : {"01", "02", "07"}) {
        // No real date looks like this, so a call that left the output alone would fail the
        // comparison.
        QString data = QStringLiteral("?");
        EXPECT_EQ(n.GetNumeroNuovoProtocollo(Variant(registro), &data).toLong(),
                  n.GetNumeroNuovoProtocollo(Variant(registro)).toLong()) << registro;
        EXPECT_EQ(data, n.GetDataUltimoDocumento(Variant("2"), Variant(registro), Variant(""))) << registro;
    }
    QString data;
    n.GetNumeroNuovoProtocollo(Variant("01"), &data);
    // The loop only compares two answers with each other; this line pins the actual date, which
    // would expose both being wrong in the same way.
    EXPECT_EQ(data, "03/06/2024");

    // Only the file kind can hold text in a number column: it fails clearly, never proposes.
    if (!isPostgres()) {
        // Imposta puts this text after SET, so the WHERE clause limits the change to the purchase
        // series.
        Imposta("Progressivi Numerazione Ravo", "[NumeroUltimoDoc]='quaranta' WHERE [TipoRegistro]='2'");
        try {
            n.GetNumeroNuovoProtocollo(Variant("01"));
            ADD_FAILURE() << "a number was proposed";
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.Number(), err::TypeMismatch);
            EXPECT_TRUE(e.Description().contains("quaranta"));
        }
    }
}

// The last printed number is kept beside the last document number in the same row. Storing or
// resetting one must leave the other as it was.
TEST_P(Numerazione, PrintedNumbersAndResets) {
    Serie("1", "", "01", "000", "", 100);
    EXPECT_TRUE(n.SalvaNumeroUltimoDocBollato(Variant("1"), Variant("01"), Variant(""), Variant(90), Variant("PC1"), 1));
    // The later number replaces the earlier one even though it is lower: 80 stays, not 90.
    EXPECT_TRUE(n.SalvaNumeroUltimoDocBollato(Variant("1"), Variant("01"), Variant(""), Variant(80), Variant("PC1"), 1));
    EXPECT_EQ(Leggi("SELECT [NumeroUltimoDocBollato] FROM [Progressivi Numerazione Ravo] WHERE [TipoRegistro]='1'")
                  .toLong(),
              80);
    // A missing series is added with nothing numbered yet.
    EXPECT_TRUE(n.SalvaNumeroUltimoDocBollato(Variant("5 "), Variant("02"), Variant("S"), Variant(3), Variant("PC1"), 1));
    EXPECT_EQ(Conta("Progressivi Numerazione Ravo"), 2);
    db::Recordset t;
    // Finding the new row with "5" shows that the blank in "5 " was trimmed when storing. The
    // order indicator and the warehouse, which the call above did not give, were filled in as
    // empty and 000.
    ASSERT_TRUE(n.LocalizzaRecord(t, Variant("5"), Variant(""), Variant("02"), Variant("000"), Variant("S"),
                                  Variant("PC1"), 1));
    EXPECT_EQ(t.Fields("NumeroUltimoDoc").Value().toLong(), 0);
    EXPECT_TRUE(t.Fields("DataUltimoDoc").Value().isNull());
    EXPECT_EQ(t.Fields("NumeroUltimoDocBollato").Value().toLong(), 3);
    t.Close();
    EXPECT_EQ(n.GetNumeroNuovoDocumento(Variant("5"), Variant("02"), Variant("S")).toLong(), 1);

    EXPECT_TRUE(n.AzzeraNumerazioneDocumentiStampati().toBool());
    EXPECT_EQ(Leggi("SELECT SUM([NumeroUltimoDocBollato]) FROM [Progressivi Numerazione Ravo]").toLong(), 0);
    // Only the printed numbers were cleared. The last document is still 100, so the next one is
    // 101.
    EXPECT_EQ(n.GetNumeroNuovoDocumento(Variant("1"), Variant("01"), Variant("")).toLong(), 101);
    EXPECT_TRUE(n.CancellaRecord(Variant("9"), Variant(""), Variant("01"), Variant("000"), Variant("")));
    // Unlike the reset above, this one deletes the rows. Afterwards the list is reported as empty
    // and proposals start again at 1.
    EXPECT_TRUE(n.AzzeraProgressiviNumerazione().toBool());
    EXPECT_EQ(Conta("Progressivi Numerazione Ravo"), 0);
    EXPECT_FALSE(n.LocalizzaTuttiRecord(t));
    EXPECT_EQ(n.GetNumeroNuovoDocumento(Variant("1"), Variant("01"), Variant("")).toLong(), 1);
}

// A key part may be Null in an old row and empty in the request. The two must match, or a save
// would add a second row for the same series.
TEST_P(Numerazione, SaveTrimsTheKindAndRewritesNullParts) {
    Serie("1", Variant::null(), "01", "000", Variant::null(), 5);
    db::Recordset t;
    // Besides finding the row by empty values, this stamps it as opened by PC1, window 4, the same
    // pair the save below gives.
    ASSERT_TRUE(n.LocalizzaRecord(t, Variant("1"), Variant(""), Variant("01"), Variant("000"), Variant(""),
                                  Variant("PC1"), 4));
    t.Close();
    bool cancel = false;
    EXPECT_TRUE(n.SalvaRecord(Variant("1"), Variant(""), Variant("01"), Variant("000"), Variant(""), Variant(6),
                              Variant("02/01/2025"), Variant(0), Variant("PC1"), 4, cancel));
    EXPECT_EQ(Conta("Progressivi Numerazione Ravo"), 1);
    // The save changed the Null document series to empty text in the existing row, and the count
    // above shows that no row was added.
    EXPECT_EQ(Testo("SELECT COUNT(*) FROM [Progressivi Numerazione Ravo] WHERE [SerieDocumento]=''"), "1");
    EXPECT_TRUE(n.SalvaRecord(Variant("2 "), Variant(""), Variant("01"), Variant("000"), Variant(""), Variant(1),
                              Variant::null(), Variant::null(), Variant("PC1"), 4, cancel));
    // The kind was passed as "2 " and must be stored trimmed, or a later search for "2" would miss
    // it.
    EXPECT_EQ(Testo("SELECT COUNT(*) FROM [Progressivi Numerazione Ravo] WHERE [TipoRegistro]='2'"), "1");
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_TRUE(n.LocalizzaTuttiRecord(t));
    EXPECT_EQ(t.RecordCount(), 2);
}

// Saving a series that another window opened since this one did reports it
// changed: nothing written, Cancel, no question (the window's save routine asks).
// A new series and the row's own holder are written.
TEST_P(Numerazione, SaveReportsAnotherHoldersSeriesChanged) {
    // The second case has the right workstation and the wrong window, which proves that both parts
    // of the stamp must match.
    const struct {
        const char* cosa;
        const char* detentore;   // clientName of the last opening, nullptr: no row
        qint32 finestra;
        bool salvato;
    } casi[] = {
        {"another workstation", "PC2", 4, false},
        {"another window of this workstation", "PC1", 9, false},
        {"own row", "PC1", 4, true},
        {"new series", nullptr, 0, true},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.cosa);
        Svuota("Progressivi Numerazione Ravo");
        ui.messages.clear();
        // A null holder stands for a series not stored yet. In the other cases the row is planted
        // with 5 and then opened by that holder, which stamps it.
        if (c.detentore) {
            Serie("1", "", "01", "000", "", 5);
            db::Recordset t;
            ASSERT_TRUE(n.LocalizzaRecord(t, Variant("1"), Variant(""), Variant("01"), Variant("000"), Variant(""),
                                          Variant(QLatin1String(c.detentore)), c.finestra));
            t.Close();
        }
        bool cancel = false;
        EXPECT_EQ(n.SalvaRecord(Variant("1"), Variant(""), Variant("01"), Variant("000"), Variant(""), Variant(6),
                                Variant::null(), Variant(0), Variant("PC1"), 4, cancel),
                  c.salvato);
        // Cancel is the exact opposite of the result: set when the save is refused and left False
        // when it goes through.
        EXPECT_EQ(cancel, !c.salvato);
        EXPECT_TRUE(ui.messages.empty());
        EXPECT_EQ(Testo("SELECT [NumeroUltimoDoc] FROM [Progressivi Numerazione Ravo]"), c.salvato ? "6" : "5");
        // The null holder occurs only in a case that is saved, so it is not used as the expected
        // text. A refused save must leave the other holder's stamp as well as the number.
        EXPECT_EQ(Testo("SELECT [clientName] FROM [Progressivi Numerazione Ravo]"),
                  c.salvato ? "PC1" : c.detentore);
        EXPECT_EQ(Testo("SELECT [hWnd] FROM [Progressivi Numerazione Ravo]"),
                  QString::number(c.salvato ? 4 : c.finestra));
    }
}

// The list is saved in one transaction, entry by entry and in list order. Both the undoing of
// earlier entries and the result for a repeated series follow from that.
TEST_P(Numerazione, WholeListSaveIsAllOrNothing) {
    Serie("1", "", "01", "000", "", 100);
    Serie("2", "", "01", "000", "", 50);
    const auto prima = [&] {
        return Testo("SELECT SUM([NumeroUltimoDoc]) FROM [Progressivi Numerazione Ravo]") + "/" +
               Testo("SELECT COUNT(*) FROM [Progressivi Numerazione Ravo]");
    };
    ASSERT_EQ(prima(), "150/2");
    std::vector<SerieNumerazione> lista(3);
    lista[0] = {"1", "", "01", "000", "", 120, "10/06/2024", 0};
    lista[1] = {"2", "", "01", "000", "", 60, Variant::null(), 0};
    // The bad entry is last on purpose: the two before it are valid and would have made the sum
    // 120 + 60 = 180. Finding 150 again proves that they were undone.
    lista[2] = {"3", "", "01", "000", "", "centouno", Variant::null(), 0}; // no number: the save fails
    bool cancel = false;
    EXPECT_THROW(n.SalvaTuttiRecord(lista, Variant("PC1"), 1, cancel), RuntimeError);
    EXPECT_EQ(prima(), "150/2");
    EXPECT_EQ(cn->TransactionLevel(), 0);

    // Two entries of one series: the later one is the series' value.
    lista[2] = {"1", "", "01", "000", "", 130, "10/06/2024", 0};
    cancel = false;
    // The first and third entries are the same series, so it goes from 120 to 130 within one save
    // and is not reported as changed by someone else. The sum is 130 + 60 = 190, still in two
    // rows.
    EXPECT_TRUE(n.SalvaTuttiRecord(lista, Variant("PC1"), 1, cancel));
    EXPECT_FALSE(cancel);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(prima(), "190/2");
    EXPECT_EQ(n.GetDataUltimoDocumento(Variant("1"), Variant("01"), Variant("")), "10/06/2024");
}

RAVO_BOTH_KINDS(Numerazione);

} // namespace
