// The movement reset window: no option, the question, options 0+1, option 2 with
// a year and with year 0 (after the other options ran), and a refused deletion
// that undoes its option only.
#include "client/assets/frmCespitiAzzeramento.h"
#include "reference_tables/tests/ReferenceTest.h"
#include <QCheckBox>

namespace ravo::test {
namespace {

using client::frmCespitiAzzeramento;

// Seeds five movements on three causals, each header with one row in the second table, then opens
// the reset window on them. Tests tick options, queue an answer and call Elabora directly; what
// was deleted is read back as a list of surviving movement numbers. The data is small enough that
// each option leaves a different list.
class Azzeramento : public AziendaTest {
public:
    void SetUp() override {
        AziendaTest::SetUp();
        // The base set-up may skip or fail the test, and gtest then returns only from that
        // function. Without this check the statements below would run on a connection that may not
        // be there.
        if (IsSkipped() || HasFatalFailure()) return;
        for (const char* t : {"CespitiMovimentiTestate", "CespitiMovimentiRighe", "Causali Cespiti"})
            cn->Execute(QStringLiteral("DELETE FROM [%1]").arg(QString::fromLatin1(t)));
        // The types decide what goes: option 2 for 2023 takes movements on 'O' (11) and 'N' (12)
        // and leaves the one on 'A' (1), although it has the same year.
        cn->Execute(QStringLiteral("INSERT INTO [Causali Cespiti] ([Codice], [TipoMovimentazione]) VALUES ('A', 1), "
                                   "('O', 11), ('N', 12)"));
        // number, causal, competence year
        const std::tuple<int, const char*, int> movimenti[] = {{1, "A", 2022}, {2, "O", 2022}, {3, "O", 2023},
                                                               {4, "N", 2023}, {5, "A", 2023}};
        for (const auto& [n, c, y] : movimenti) {
            cn->Execute(QStringLiteral("INSERT INTO [CespitiMovimentiTestate] ([NumeroMovimento], [CausaleCespiti], "
                                       "[DataCompetenza]) VALUES (?, ?, ?)"),
                        {Variant(n), Variant(c), Variant(QDateTime(QDate(y, 6, 30), QTime()))});
            cn->Execute(QStringLiteral("INSERT INTO [CespitiMovimentiRighe] ([NumeroMovimento], [NumeroRiga], [CodiceCespite]) "
                                       "VALUES (?, 1, 'X')"),
                        {Variant(n)});
        }
        w = std::make_unique<frmCespitiAzzeramento>();
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    }
    void TearDown() override {
        // The window goes before the base fixture is taken down. TearDown also runs after a
        // skipped set-up, when w is still null and reset does nothing.
        w.reset();
        AziendaTest::TearDown();
    }
    // Gives the surviving numbers in ascending order, such as "1,2,5", and an empty string for an
    // empty table, so one comparison checks both which movements are left and how many.
    QString numeri(const char* tabella) {
        db::Recordset rs;
        rs.Open(QStringLiteral("SELECT [NumeroMovimento] FROM [%1] ORDER BY 1").arg(QString::fromLatin1(tabella)), cn);
        QStringList l;
        for (; !rs.Eof(); rs.MoveNext()) l << vb::AsText(rs.Fields(0).Value());
        return l.join(',');
    }
    std::unique_ptr<frmCespitiAzzeramento> w;
};

// One window and one data set serve the whole test, so each step starts from what the previous one
// left: 1,2,3,4,5, then 1,2,5, then 1,5, then nothing. Moving a step changes the expected lists
// after it.
TEST_P(Azzeramento, OptionsAndTheirYear) {
    w->Elabora();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].prompt, "Selezionare almeno una elaborazione");

    // Option 2 for 2023; No to the question deletes nothing.
    w->chkElaborazione[2]->click();
    EXPECT_TRUE(w->txtAnno->isEnabled());
    w->txtAnno->setText(QStringLiteral("2023"));
    // Answers are queued before the call, since Elabora asks its question while it runs.
    ui.answer(vbNo);
    w->Elabora();
    EXPECT_EQ(numeri("CespitiMovimentiTestate"), "1,2,3,4,5");
    ui.messages.clear();
    ui.answer(vbYes);
    w->Elabora();
    // Movements 3 (O) and 4 (N) are the 2023 ones on types 11 and 12. Movement 2 has type 11 but
    // belongs to 2022, and 5 is of 2023 but has type 1.
    EXPECT_EQ(numeri("CespitiMovimentiTestate"), "1,2,5");
    EXPECT_EQ(numeri("CespitiMovimentiRighe"), "1,2,5");
    EXPECT_EQ(ui.lastMessage().prompt, "Elaborazione completata con successo");

    // Option 1 with year 0 in option 2: option 1 runs, then "Campo obbligatorio.".
    w->chkElaborazione[1]->click();
    EXPECT_FALSE(w->txtAnno->isEnabled()) << "read-only, text kept";
    w->txtAnno->setText(QStringLiteral("0"));
    ui.messages.clear();
    ui.answer(vbYes);
    w->Elabora();
    // Option 1 has no year limit: it takes movement 2, the last one on type 11, and leaves 1 and 5
    // on causal 'A'. The refusal of option 2 comes afterwards and does not bring movement 2 back.
    EXPECT_EQ(numeri("CespitiMovimentiTestate"), "1,5");
    // The question and the refusal only: a run stopped by the missing year shows no completion
    // message.
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[1].prompt, "Campo obbligatorio.");

    // Options 0 and 1: everything goes.
    w->chkElaborazione[2]->setChecked(false);
    w->chkElaborazione[0]->click();
    ui.answer(vbYes);
    w->Elabora();
    EXPECT_EQ(numeri("CespitiMovimentiTestate"), QString());
    EXPECT_EQ(numeri("CespitiMovimentiRighe"), QString());
}

TEST_P(Azzeramento, ARefusedStepUndoesItsOptionOnly) {
    // The headers cannot be deleted: option 1 keeps its rows too, option 2 never runs past it.
    if (isPostgres()) {
        cn->Execute(QStringLiteral("CREATE FUNCTION rifiuta() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'rifiutato'; "
                                   "END $$ LANGUAGE plpgsql"));
        // Raw Postgres SQL: a name in double quotes is not folded, so the table is written in
        // lower case as it is stored.
        cn->Execute(QStringLiteral("CREATE TRIGGER rifiuta BEFORE DELETE ON \"cespitimovimentitestate\" FOR EACH ROW "
                                   "EXECUTE FUNCTION rifiuta()"));
    } else {
        cn->Execute(QStringLiteral("CREATE TRIGGER rifiuta BEFORE DELETE ON [CespitiMovimentiTestate] BEGIN "
                                   "SELECT RAISE(ABORT, 'rifiutato'); END"));
    }
    w->chkElaborazione[1]->click();
    ui.answer(vbYes);
    w->Elabora();
    EXPECT_EQ(numeri("CespitiMovimentiRighe"), "1,2,3,4,5") << "the rows of the option are back";
    EXPECT_EQ(numeri("CespitiMovimentiTestate"), "1,2,3,4,5");
    // The question, the error naming the table, and the closing message, which appears even though
    // the option was undone.
    ASSERT_EQ(ui.messages.size(), 3u);
    EXPECT_EQ(ui.messages[1].prompt, "Riscontrato errori in fase di cancellazione dei movimenti di ammortamento nella "
                                     "tabella 'CespitiMovimentiTestate'.");
    EXPECT_EQ(ui.messages[2].prompt, "Elaborazione completata con successo");
}

RAVO_BOTH_KINDS(Azzeramento);

} // namespace
} // namespace ravo::test
