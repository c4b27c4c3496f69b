// Branch sites: the navigation through the owners that have sites (one sequence on
// both kinds), the window's replacement of an owner's sites in one transaction, the
// default site and the look-ups.
#include "RegistryFixture.h"
#include "registry/clsSedi.h"

using namespace ravo;
using namespace ravo::test;

namespace {

// Sede builds a site, Salva stores it through the service, and Siti reads an owner's sites with
// plain SQL. Keeping the reading apart from the service lets a test prove what a save or a
// deletion really left in the table.
class Sedi : public RegistryDb {
protected:
    clsSedi s;

    void SetUp() override {
        RegistryDb::SetUp();
        // A skip or a fatal failure in the base SetUp ends that function only, so it has to be
        // tested for before cn is used.
        if (IsSkipped() || HasFatalFailure()) return;
        s.cn = cn;
    }

    // The first three arguments form the key: owner kind, owner code, site code. The address
    // fields are the same for all sites and carry an apostrophe on purpose of the read-back in
    // OpeningSavingAndDeletingOneSite, which repeats them. The site is returned by value, so a
    // test can alter a single field before saving, as the replacement test does with Provincia.
    static SediDati Sede(const char* tipo, const char* codice, const char* sede, const char* tipoRecord = "D",
                         const char* descrizione = "Magazzino") {
        SediDati d;
        d.Codice_anagrafico = codice;
        d.Tipo_clifor = tipo;
        d.Codice_destinazione = sede;
        d.Tipo_record = tipoRecord;
        d.Descrizione_destinazione = descrizione;
        d.Indirizzo = "Via dell'Industria, 3";
        d.Località = "Brescia";
        d.Cap = "25100";
        d.Provincia = "BS";
        d.Telefono = "030 1";
        d.Fax = "030 2";
        d.Codice_Nazione = "086";
        d.Partita_IVA = "01234567890";
        d.Codice_Fiscale = "01234567890";
        d.Codice_EDI = "8012345000017";
        return d;
    }
    // An ASSERT needs a void function and ends just this helper: after a failed save the calling
    // test is marked failed but runs on, so later mismatches in the same test may be mere
    // consequences.
    void Salva(const SediDati& d, const char* clientID = "PC", qint32 hWnd = 1) {
        bool cancel = false;
        ASSERT_TRUE(s.SalvaRecord(d, Variant(clientID), hWnd, cancel));
    }
    // The owner's sites as "code:description", by code.
    QString Siti(const char* tipo, const char* codice) {
        db::Recordset rs;
        // The owner goes in as parameters, so a code with an apostrophe such as 00'1 needs no
        // escaping. The ORDER BY makes the joined text predictable whatever the order of saving.
        rs.Open("SELECT [Codice destinazione], [Descrizione destinazione] FROM [Destinazioni] "
                "WHERE [Tipo clifor]=? AND [Codice anagrafico]=? ORDER BY [Codice destinazione]",
                cn, db::LockType::ReadOnly, {Variant(tipo), Variant(codice)});
        QStringList siti;
        // With no rows the loop does not run and the result is an empty text.
        for (; !rs.Eof(); rs.MoveNext()) siti << T(rs.Fields(0).Value()) + ":" + T(rs.Fields(1).Value());
        return siti.join(',');
    }
};

TEST_P(Sedi, NavigationThroughOwnersWithSites) {
    // Customer 000005 has two sites; supplier 000005 sorts between it and customer
    // 000006.
    const std::pair<const char*, const char*> titolari[] = {
        {"C", "000006"}, {"C", "000005"}, {"F", "000120"}, {"F", "000005"}, {"C", "000001"}, {"C", "000005"},
    };
    // Numbers the sites across all owners.
    int n = 0;
    // The counter is padded to six digits, giving 000001 to 000006 in the order of the list.
    // Customer 000005 thus gets sites 000002 and 000006, and the owners are stored unsorted, so
    // neither insertion order nor site code can pass for the order of the owners.
    for (const auto& [tipo, codice] : titolari)
        Salva(Sede(tipo, codice, QByteArray::number(++n).rightJustified(6, '0').constData()));

    // A case gives the start, whether an owner is found, and the owner expected in the two
    // arguments afterwards.
    struct Caso {
        bool successivo;
        const char* tipo;
        const char* codice;
        bool trovato;
        const char* tipoAtteso;
        const char* codiceAtteso;
    };
    // Owners are ordered by code first and by kind second: 000001 C, 000005 C, 000005 F, 000006 C,
    // 000120 F. An empty or blank code means no current owner, and then next gives the last of the
    // sequence and previous the first, whatever kind is passed.
    const Caso casi[] = {
        {true, "C", "", true, "F", "000120"},       // no current owner: the highest index
        {true, "C", "  ", true, "F", "000120"},
        {false, "C", "", true, "C", "000001"},      // the lowest
        {true, "C", "000005", true, "F", "000005"}, // the supplier before the next customer
        {true, "F", "000005", true, "C", "000006"},
        {true, "C", "5", true, "F", "000005"},      // unpadded: as 000005
        {true, "C", "000001", true, "C", "000005"}, // several sites count once
        {false, "F", "000005", true, "C", "000005"},
        {false, "C", "000006", true, "F", "000005"},
        {false, "C", "6", true, "F", "000005"},
        {true, "F", "000120", false, "F", "000120"}, // last: both arguments unchanged
        {false, "C", "000001", false, "C", "000001"},
        {false, "F", "999", true, "F", "000120"},    // beyond the stored owners
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::string(c.successivo ? "next from " : "previous from ") + c.codice + c.tipo);
        // Both Variants are input and output: the navigation overwrites them with the owner it
        // finds, so they are built anew for each case.
        Variant tipo(c.tipo), codice(c.codice);
        EXPECT_EQ(c.successivo ? s.RecordSuccessivo(tipo, codice) : s.RecordPrecedente(tipo, codice), c.trovato);
        EXPECT_EQ(T(tipo), c.tipoAtteso);
        // When nothing is found the code must be the very text passed in, so it is compared with
        // the start of the case.
        EXPECT_EQ(T(codice), c.trovato ? c.codiceAtteso : c.codice);
    }

    // The whole walk, forwards and backwards.
    QStringList avanti, indietro;
    // The forward walk has to begin with RecordPrecedente, because an empty code makes that method
    // return the lowest owner. Starting with RecordSuccessivo would land on the highest and end at
    // once.
    Variant tipo("C"), codice("");
    // Each step feeds the owner found back in as the next start, and the loop stops when the last
    // owner gives False.
    for (bool ok = s.RecordPrecedente(tipo, codice); ok; ok = s.RecordSuccessivo(tipo, codice))
        avanti << T(codice) + T(tipo);
    tipo = Variant("C");
    codice = Variant("");
    // The mirror image: RecordSuccessivo finds the highest owner and RecordPrecedente walks down.
    // Prepending puts the result in ascending order, so it can be compared directly with the
    // forward list.
    for (bool ok = s.RecordSuccessivo(tipo, codice); ok; ok = s.RecordPrecedente(tipo, codice))
        indietro.prepend(T(codice) + T(tipo));
    EXPECT_EQ(avanti.join(' '), "000001C 000005C 000005F 000006C 000120F");
    EXPECT_EQ(indietro, avanti);

    // No sites at all.
    cn->Execute("DELETE FROM [Destinazioni]");
    // Reset to a search without a current owner; with an empty table even that finds nothing, and
    // both arguments stay as passed.
    tipo = Variant("C");
    codice = Variant("");
    EXPECT_FALSE(s.RecordSuccessivo(tipo, codice));
    EXPECT_FALSE(s.RecordPrecedente(tipo, codice));
    EXPECT_EQ(T(tipo) + T(codice), "C");
}

TEST_P(Sedi, ReplacingAnOwnersSitesInOneTransaction) {
    Salva(Sede("C", "000001", "000001", "S", "Sede"));
    Salva(Sede("C", "000001", "000002", "D", "Deposito"));
    Salva(Sede("C", "000002", "000001", "S", "Altro cliente"));
    // The state that both rolled-back passes must restore exactly.
    const QString prima = Siti("C", "000001");
    ASSERT_EQ(prima, "000001:Sede,000002:Deposito");

    enum Fine { Commit, Rollback, ErroreERollback };
    // Commit comes last because it replaces the sites that the other two passes start from and
    // compare with.
    for (Fine fine : {Rollback, ErroreERollback, Commit}) {
        SCOPED_TRACE(int(fine));
        bool cancel = false;
        cn->BeginTrans();
        // This method and CancellaRecord take the owner code before the kind, while ExistsSedi,
        // ExistCodice and SalvaRecord's neighbours here take the kind first or a whole site. All
        // are Variants, so the compiler does not notice swapped arguments.
        EXPECT_TRUE(s.CancellaTuttiRecords(Variant("000001"), Variant("C")));
        // The check runs on the same connection, so it sees the deletion before any commit.
        EXPECT_FALSE(s.ExistsSedi(Variant("C"), Variant("000001")));
        EXPECT_TRUE(s.SalvaRecord(Sede("C", "000001", "000003", "S", "Nuova sede"), Variant("PC"), 1, cancel));
        if (fine == ErroreERollback) {
            // A value its column cannot take fails alone; the transaction can still be rolled back.
            SediDati cattiva = Sede("C", "000001", "000004");
            // A seven-letter name in a column that otherwise receives a two-letter code such as
            // BS.
            cattiva.Provincia = "Brescia";
            EXPECT_ANY_THROW(s.SalvaRecord(cattiva, Variant("PC"), 1, cancel));
        }
        // After the failing pass this also shows that the connection still answers within the
        // transaction and that site 000003, saved before the error, is still there.
        EXPECT_TRUE(s.ExistCodice(Variant("C"), Variant("000001"), Variant("000003")));
        if (fine == Commit) cn->CommitTrans(); else cn->RollbackTrans();
        // Just the committed pass may show the new site; after either rollback both old sites are
        // back and 000003 is gone.
        EXPECT_EQ(Siti("C", "000001"), fine == Commit ? "000003:Nuova sede" : prima);
        // The other customer has a site with the same code 000001, so a deletion that ignored the
        // owner would be caught here.
        EXPECT_EQ(Siti("C", "000002"), "000001:Altro cliente");
        EXPECT_TRUE(ui.messages.empty());
    }
    // An owner without sites gives False, since there was nothing to delete.
    EXPECT_FALSE(s.CancellaTuttiRecords(Variant("000009"), Variant("C")));
    EXPECT_FALSE(s.ExistsSedi(Variant("C"), Variant("000009")));
}

TEST_P(Sedi, OpeningSavingAndDeletingOneSite) {
    // The higher site code is saved first, so the order seen later through LocalizzaTuttiRecords
    // cannot be that of insertion. The apostrophe in the owner code runs through every call of
    // this test.
    Salva(Sede("F", "00'1", "000002", "S", "Filiale"), "PC0", 5);
    Salva(Sede("F", "00'1", "000001", "D", "Deposito"), "PC0", 5);
    db::Recordset t;
    // The kind is part of the key: customer 00'1 has no such site although supplier 00'1 does. The
    // recordset is still usable afterwards and stands at its end.
    EXPECT_FALSE(s.LocalizzaRecord(t, Variant("C"), Variant("00'1"), Variant("000002"), Variant("PC-A"), 11));
    EXPECT_TRUE(t.Eof());
    ASSERT_TRUE(s.LocalizzaRecord(t, Variant("F"), Variant("00'1"), Variant("000002"), Variant("PC-A"), 11));
    // The row was saved by PC0, so PC-A in clientName shows that the recordset already carries the
    // stamp set by this opening.
    const std::pair<const char*, const char*> colonne[] = {
        {"Tipo record", "S"},       {"Descrizione destinazione", "Filiale"}, {"Indirizzo", "Via dell'Industria, 3"},
        {"Località", "Brescia"},    {"Cap", "25100"},                         {"Provincia", "BS"},
        {"Telefono", "030 1"},      {"Fax", "030 2"},                         {"Codice Nazione", "086"},
        {"Partita Iva", "01234567890"}, {"Codice Fiscale", "01234567890"},    {"Codice EDI", "8012345000017"},
        {"clientName", "PC-A"},
    };
    for (const auto& [c, v] : colonne) EXPECT_EQ(T(t.Fields(c).Value()), v) << c;
    t.Close();

    // All the owner's sites, by code; only the first is stamped.
    ASSERT_TRUE(s.LocalizzaTuttiRecords(t, Variant("F"), Variant("00'1"), Variant("PC-B"), 22));
    EXPECT_EQ(T(t.Fields("Codice destinazione").Value()), "000001");
    t.MoveNext();
    EXPECT_EQ(T(t.Fields("Codice destinazione").Value()), "000002");
    t.MoveNext();
    EXPECT_TRUE(t.Eof());
    t.Close();
    // Site 000001 received the stamp PC-B from the opening of the whole list, while 000002 keeps
    // the one PC-A left when it was opened alone.
    EXPECT_EQ(Testo("SELECT [clientName] FROM [Destinazioni] WHERE [Codice destinazione]='000001'"), "PC-B");
    EXPECT_EQ(Testo("SELECT [clientName] FROM [Destinazioni] WHERE [Codice destinazione]='000002'"), "PC-A");
    EXPECT_FALSE(s.LocalizzaTuttiRecords(t, Variant("C"), Variant("00'1"), Variant("PC-B"), 22));

    // Saving a site another window opened reports it changed, asks nothing, keeps it.
    bool cancel = false;
    // Site 000001 now belongs to PC-B/22, so a save under PC-A/11 is refused and the description
    // stays Deposito.
    EXPECT_FALSE(s.SalvaRecord(Sede("F", "00'1", "000001", "D", "Cambiata"), Variant("PC-A"), 11, cancel));
    EXPECT_TRUE(cancel);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(Siti("F", "00'1"), "000001:Deposito,000002:Filiale");

    // The wrong kind deletes nothing, the right one deletes the site, and a repetition finds it
    // gone.
    EXPECT_FALSE(s.CancellaRecord(Variant("00'1"), Variant("C"), Variant("000001")));
    EXPECT_TRUE(s.CancellaRecord(Variant("00'1"), Variant("F"), Variant("000001")));
    EXPECT_FALSE(s.CancellaRecord(Variant("00'1"), Variant("F"), Variant("000001")));
    EXPECT_EQ(Siti("F", "00'1"), "000002:Filiale");
}

TEST_P(Sedi, FirstSiteOfAKind) {
    // For customer 000001 the sites of type S are 000003 and 000002, and the lower code wins
    // although it is saved later. Site 000001 is lower still but has type D, so it must not be
    // chosen.
    Salva(Sede("C", "000001", "000003", "S"));
    Salva(Sede("C", "000001", "000001", "D"));
    Salva(Sede("C", "000001", "000002", "S"));
    Salva(Sede("F", "000001", "000000", "S")); // the supplier of the same code
    Salva(Sede("C", "000002", "000001", "D"));
    struct Caso {
        const char* tipo;
        const char* codice;
        const char* tipoRecord;
        const char* atteso;
    };
    // An owner that lacks the requested type, or has no sites at all, gives an empty text and not
    // a site of another type.
    const Caso casi[] = {
        {"C", "000001", "S", "000002"}, {"C", "000001", "D", "000001"}, {"F", "000001", "S", "000000"},
        {"C", "000002", "S", ""},       {"C", "000009", "S", ""},
    };
    for (const Caso& c : casi)
        EXPECT_EQ(T(s.GetPrimaDestinazione(Variant(c.tipo), Variant(c.codice), Variant(c.tipoRecord))), c.atteso)
            << c.tipo << c.codice << c.tipoRecord;
}

TEST_P(Sedi, DescriptionAndExistence) {
    Salva(Sede("C", "000001", "000001", "S", "Sede di Brescia"));
    // Writes the key columns alone, so the description stays Null.
    cn->Execute("INSERT INTO [Destinazioni] ([Tipo clifor], [Codice anagrafico], [Codice destinazione]) "
                "VALUES ('C', '000001', '000002')");
    struct Caso {
        const char* sede;
        bool conCancel;
        const char* atteso;
        bool avviso;
    };
    const Caso casi[] = {
        {"000001", true, "Sede di Brescia", false},
        {"000002", true, "", false},  // Null description
        {"", true, "", false},        // empty site code: silent
        {"000009", true, "", true},   // unknown: warned
        {"000009", false, "", false}, // unknown without Cancel: highlighted only
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.sede);
        ui.messages.clear();
        bool annulla = false;
        ControlloFinto ctl;
        // Cancel is passed as a pointer that may be null. Without it the unknown code raises no
        // message, and annulla keeps its False.
        EXPECT_EQ(T(s.GetDescrizione(Variant("C"), Variant("000001"), Variant(c.sede), c.conCancel ? &annulla : nullptr,
                                     &ctl)),
                  c.atteso);
        EXPECT_EQ(annulla, c.avviso);
        // ASSERT and not EXPECT, because messages[0] is read next and must exist.
        ASSERT_EQ(ui.messages.size(), c.avviso ? 1u : 0u);
        if (c.avviso) {
            EXPECT_EQ(ui.messages[0].prompt, "Codice inesistente.");
            EXPECT_EQ(ui.messages[0].title, "Sedi");
        }
        // The highlight depends on the code alone, with or without Cancel. The conversion to
        // std::string makes this a comparison of texts; two const char pointers would be compared
        // by address.
        EXPECT_EQ(ctl.evidenziato(), std::string(c.sede) == "000009");
    }

    // The site-entry window's test of a code already used.
    Variant descrizione("x");
    EXPECT_TRUE(s.ExistCodice(Variant("C"), Variant("000001"), Variant("000001"), &descrizione));
    EXPECT_EQ(T(descrizione), "Sede di Brescia");
    // This site exists but has a Null description: the result is True, and the text left by the
    // previous call must be cleared.
    EXPECT_TRUE(s.ExistCodice(Variant("C"), Variant("000001"), Variant("000002"), &descrizione));
    EXPECT_EQ(T(descrizione), "");
    descrizione = Variant("x");
    // The argument is set back to x first, to show that an unsuccessful search also empties it
    // instead of leaving the old text.
    EXPECT_FALSE(s.ExistCodice(Variant("F"), Variant("000001"), Variant("000001"), &descrizione));
    EXPECT_EQ(T(descrizione), "");
    EXPECT_TRUE(s.ExistsSedi(Variant("C"), Variant("000001")));
}

RAVO_BOTH_KINDS(Sedi);

} // namespace
