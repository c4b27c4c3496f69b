// Public-administration contracts on both kinds: save and replace, the date
// forms, navigation, look-up, deletion, codes with apostrophes, and the
// insertion of a code that another connection stored meanwhile.
#include "DbTest.h"
#include "core/modRavoServer.h"
#include "db/DbError.h"
#include "db/Recordset.h"
#include "runtime/VbRuntime.h"
#include "telematics/clsPAContratti.h"
#include "ui/ScriptedUserInterface.h"
#include <gtest/gtest.h>

using namespace ravo;

namespace {

class PAContratti : public test::DbTest {
protected:
    clsPAContratti c;
    ScriptedUserInterface ui;

    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        modRavoServer::cnGlobale = cn;
        c.cn = cn;
    }
    void TearDown() override {
        modRavoServer::cnGlobale.reset();
        DbTest::TearDown();
    }
    bool Salva(const QString& codice, const QString& descr, const Variant& data, const char* client = "PC1",
               qint32 hWnd = 5, bool soloInserimento = false) {
        bool cancel = false;
        const bool ok = c.SalvaRecord(Variant(codice), Variant(descr), Variant(1), Variant(2), Variant("N1"), data,
                                      Variant("COM"), Variant("CUP1"), Variant("CIG12345678901"), Variant("note"),
                                      Variant(client), hWnd, cancel, soloInserimento);
        EXPECT_EQ(cancel, !ok);
        return ok;
    }
    QString Riga(const QString& codice) {
        db::Recordset rs;
        rs.Open("SELECT [Codice], [Descrizione], [IndTipo], [IndStato], [Data], [CIG], [clientName], [hWnd] "
                "FROM [PA Contratti] WHERE [Codice] = ?",
                cn, db::LockType::ReadOnly, {Variant(codice)});
        if (rs.Eof()) return "none";
        QStringList out;
        for (int i = 0; i < rs.FieldCount(); ++i) {
            const Variant v = rs.Fields(i).Value();
            out << (v.isNull() ? QStringLiteral("Null") : vb::AsText(v));
        }
        return out.join('|');
    }
};

TEST_P(PAContratti, SalvaDateECodici) {
    // The date argument as the window hands it over.
    struct Caso { const char* codice; Variant data; const char* attesa; };
    const Caso casi[] = {
        {"C1", Variant("27/03/2019"), "27/03/2019"},
        {"C'2", Variant(QDate(2020, 1, 31)), "31/01/2020"},   // apostrophe in the code
        {"C 3|x", Variant("__/__/____"), "Null"},             // the empty mask
        {"C4", Variant("   "), "Null"},
        {"C5", Variant("31/02/2019"), "Null"},                // no such day
        {"C6", Variant(), "Null"},
    };
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.codice);
        ASSERT_TRUE(Salva(k.codice, "Contratto", k.data));
        EXPECT_EQ(Riga(k.codice), QString("%1|Contratto|1|2|%2|CIG12345678901|PC1|5").arg(k.codice, k.attesa));
    }
    // Saved again from the same window: every column replaced, one row.
    const QString lunga(255, QChar('d'));
    ASSERT_TRUE(Salva("C'2", lunga, Variant("01/02/2021")));
    EXPECT_EQ(Riga("C'2"), QString("C'2|%1|1|2|01/02/2021|CIG12345678901|PC1|5").arg(lunga));
    EXPECT_EQ(vb::CLng(cn->Scalar("SELECT count(*) FROM [PA Contratti]")), 6);
    EXPECT_TRUE(ui.messages.empty());

    // A code longer than its column is refused by the layer, nothing stored.
    EXPECT_THROW(Salva(QString(21, QChar('X')), "x", Variant()), RuntimeError);
    EXPECT_EQ(vb::CLng(cn->Scalar("SELECT count(*) FROM [PA Contratti]")), 6);

    // Deletion: True for a row, False for none; the apostrophe is no problem.
    EXPECT_TRUE(c.CancellaRecord(Variant("C'2")));
    EXPECT_FALSE(c.CancellaRecord(Variant("C'2")));
    EXPECT_EQ(Riga("C'2"), "none");
}

TEST_P(PAContratti, TimbroEDomanda) {
    ASSERT_TRUE(Salva("A1", "Prima", Variant()));
    db::Recordset t;
    ASSERT_TRUE(c.LocalizzaRecord(t, Variant("a1"), Variant("PC2"), 9)) << "codes compare without case";
    t.Close();
    EXPECT_EQ(Riga("A1"), "A1|Prima|1|2|Null|CIG12345678901|PC2|9");
    EXPECT_FALSE(c.LocalizzaRecord(t, Variant("A9"), Variant("PC2"), 9));

    // Saved from the first window: the row is stamped by another one, so it is
    // reported changed, nothing written and nothing asked (the window's routine asks).
    EXPECT_FALSE(Salva("A1", "Seconda", Variant()));
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(Riga("A1"), "A1|Prima|1|2|Null|CIG12345678901|PC2|9");
    // After the Yes the routine stamps the row for the window: the save writes.
    ASSERT_TRUE(c.LocalizzaRecord(t, Variant("A1"), Variant("PC1"), 5));
    t.Close();
    EXPECT_TRUE(Salva("A1", "Seconda", Variant()));
    EXPECT_EQ(Riga("A1"), "A1|Seconda|1|2|Null|CIG12345678901|PC1|5");
}

TEST_P(PAContratti, NavigazioneEDescrizione) {
    for (const char* k : {"B", "D", "A'", "C"}) ASSERT_TRUE(Salva(k, QString("Descr %1 ").arg(k), Variant()));
    struct Caso { bool successivo; const char* da; bool trovato; const char* a; };
    const Caso casi[] = {
        {true, "", true, "D"},   {false, "", true, "A'"},    // empty: the highest / the lowest
        {true, "  ", true, "D"}, {true, "B", true, "C"},
        {false, "C", true, "B"}, {true, "D", false, "D"},   // past the last: argument kept
        {false, "A'", false, "A'"}, {true, "BB", true, "C"},
    };
    for (const Caso& k : casi) {
        Variant codice(k.da);
        const bool trovato = k.successivo ? c.RecordSuccessivo(codice) : c.RecordPrecedente(codice);
        EXPECT_EQ(trovato, k.trovato) << k.da;
        EXPECT_EQ(vb::AsText(codice), k.a) << k.da;
    }

    bool cancel = false;
    EXPECT_EQ(vb::AsText(c.GetDescrizioneContratto(Variant("A'"), &cancel)), "Descr A'");
    EXPECT_EQ(vb::AsText(c.GetDescrizioneContratto(Variant(""), &cancel)), "");
    EXPECT_FALSE(cancel);
    EXPECT_TRUE(ui.messages.empty()) << "an empty code warns of nothing";
    EXPECT_EQ(vb::AsText(c.GetDescrizioneContratto(Variant("Z"))), "");
    EXPECT_TRUE(ui.messages.empty()) << "no warning without Cancel";
    EXPECT_EQ(vb::AsText(c.GetDescrizioneContratto(Variant("Z"), &cancel)), "");
    EXPECT_TRUE(cancel);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].prompt, "Codice inesistente.");
    EXPECT_EQ(ui.messages[0].title, "PA Contratti");

    EXPECT_TRUE(c.ExistCodiceContratto(Variant("a'")));
    EXPECT_FALSE(c.ExistCodiceContratto(Variant("Z")));
}

TEST_P(PAContratti, NuovoCodiceSalvatoNelFrattempo) {
    // Two windows loaded "N1" when it had no row; both save it as new.
    clsPAContratti altro;
    altro.cn = openAgain();
    bool cancel = false;
    ASSERT_TRUE(altro.SalvaRecord(Variant("N1"), Variant("Altro"), Variant(0), Variant(0), Variant(), Variant(),
                                  Variant(), Variant(), Variant(), Variant(), Variant("PC9"), 3, cancel, true));
    try {
        Salva("N1", "Mio", Variant(), "PC1", 5, true);
        ADD_FAILURE() << "the second insertion must fail";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.Number(), db::dberr::DuplicateKey);
    }
    EXPECT_EQ(Riga("N1"), "N1|Altro|0|0|Null|Null|PC9|3");
    EXPECT_TRUE(ui.messages.empty()) << "never the ownership question";
}

} // namespace

RAVO_BOTH_KINDS(PAContratti);
