// The two archive-reset windows: each accounting option empties or zeroes exactly
// its tables and columns and nothing else; a failing or erroring step rolls the
// whole run back and says so (never "completed"); the VAT chain resets its tables
// together or not at all.
#include "client/administration/frmAzzeramentoContabile.h"
#include "client/administration/frmAzzeramentoIva.h"
#include "listings/tests/ListingTest.h"
#include "runtime/RuntimeError.h"
#include "runtime/VbRuntime.h"
#include <QCheckBox>
#include <QLabel>
#include <set>

using namespace ravo;
using namespace ravo::client;
using namespace ravo::test;

namespace {

// The order matters: semina() empties the first 20 names with mid(0, 20), while the last three
// (Piano Dei Conti, Causali Contabili, Riferimenti Standard) are never emptied and are only
// compared. A new table that semina() should empty goes before those three and the 20 grows with
// it. Every table named here must exist whenever foto() runs, because foto() reads them all.
const QStringList kTabelle = {
    "Saldi Piano Dei Conti", "Anagrafica Clienti", "Anagrafica Fornitori", "Progressivi Azienda Ravo",
    "Progressivi Numerazione Ravo", "Banche Azienda", "Bolli Utilizzati", "Scadenziario", "Scadenziario Pagamenti",
    "Progressivi Scadenze", "Progressivi Registri Iva", "Monte Acquisti Ventilazione", "Corrispettivi Ventilazione",
    "Liquidazioni Periodiche", "Allegati", "Prima Nota", "Storico Contabile", "Distinte", "Distinte Righe",
    "Numerazione Fogli", "Piano Dei Conti", "Causali Contabili", "Riferimenti Standard"};

// Both windows must close a good run with this same text; the accounting and VAT tests compare
// against it in full.
const QString kCompletata = QStringLiteral("Elaborazione completata con successo");

// A window whose step `guasto` of option `opzione` answers False (or raises).
class ContabileGuasto : public frmAzzeramentoContabile {
public:
    // The default -1 matches no option index, so the window behaves like its base until a test
    // sets this. Set both fields before Elabora(), since Passi() reads them when it builds the
    // steps.
    int opzione = -1;
    bool solleva = false;
    // Takes the real steps of the option and swaps the action of the first one only, so the real
    // action never runs and any later steps of that option stay real. The option must have at
    // least one step, because front() on an empty vector is undefined.
    std::vector<PassoAzzeramento> Passi(int indice) override {
        std::vector<PassoAzzeramento> p = frmAzzeramentoContabile::Passi(indice);
        if (indice == opzione) {
            // Copied into a local so that the action holds its own value and does not depend on
            // the window or on a later change of the field.
            const bool s = solleva;
            p.front().azione = [s]() -> bool {
                if (s) throw RuntimeError(3078, QStringLiteral("Tabella inesistente"));
                return false;
            };
        }
        return p;
    }
};

// The same idea for the VAT chain, but the step to spoil is chosen by its position and can only
// answer False, not raise.
class IvaGuasta : public frmAzzeramentoIva {
public:
    // Zero-based position in the chain; a negative value leaves the chain as the base built it.
    // The index is not checked against the chain's length, so it must name an existing step.
    int guasto = -1;
    std::vector<PassoAzzeramento> Catena() override {
        std::vector<PassoAzzeramento> c = frmAzzeramentoIva::Catena();
        if (guasto >= 0) c[size_t(guasto)].azione = [] { return false; };
        return c;
    }
};

class Azzeramenti : public ListingTest {
public:
    void SetUp() override {
        ListingTest::SetUp();
        // A skip or a fatal failure inside the base SetUp returns only from that function, so it
        // has to be tested here before any table is touched.
        if (IsSkipped() || HasFatalFailure()) return;
        semina();
    }

    // Puts the tables back to one known state. It deletes before inserting, so it can run again in
    // the middle of a test, as the option table does before each case. The values are mostly
    // non-zero and different from each other, so that a reset column can be told from one left
    // alone.
    void semina() {
        for (const QString& t : kTabelle.mid(0, 20)) esegui(QStringLiteral("DELETE FROM [%1]").arg(t));
        esegui("INSERT INTO [Saldi Piano Dei Conti] ([CodiceGruppo], [CodiceConto], [CodiceSottoconto], "
               "[SaldoInizialePeriodo], [SaldoDarePeriodo], [SaldoAverePeriodo], [SaldoInizialeProgr], [DareProgressivo], "
               "[AvereProgressivo]) VALUES ('01', '01', '001', 1, 2, 3, 4, 5, 6)");
        // The supplier table has the same column names as the customer one, [Codice Cliente]
        // included, so one statement serves both.
        for (const char* t : {"Anagrafica Clienti", "Anagrafica Fornitori"})
            esegui(QStringLiteral("INSERT INTO [%1] ([Codice Cliente], [Ragione Sociale], [SaldoInizPeriodo], "
                                  "[SaldoDarePeriodo], [SaldoAverePeriodo], [SaldoInizProgress], [SaldoDareProgress], "
                                  "[SaldoAvereProgress]) VALUES ('000001', 'Alfa', 1, 2, 3, 4, 5, 6)")
                       .arg(QLatin1String(t)));
        esegui("INSERT INTO [Progressivi Azienda Ravo] ([DataAperturaBilancio], [UltimoScaricoPN], [UltimaLiquidazioneIva], "
               "[ProgressivoXMovimenti], [PlafondIvaIniziale], [PlafondIvaResiduo], [ValoreTotImpComp], "
               "[CreditoIVAInizioAnnoUt], [UltimaRegistrazionePN]) "
               "VALUES ('2024-01-01', '2024-01-31', '2024-03-31', 10, 100, 50, 7, 8, 12)");
        // The two numbers differ on purpose: the VAT chain must zero the stamped number, 5, and
        // keep the last document number, 7, while option 3 of the accounting window deletes the
        // whole row.
        esegui("INSERT INTO [Progressivi Numerazione Ravo] ([TipoRegistro], [IndOrdiniImpegni], [NumeroRegistro], [Deposito], "
               "[SerieDocumento], [NumeroUltimoDoc], [NumeroUltimoDocBollato]) VALUES ('1', '', '01', '', '', 7, 5)");
        esegui("INSERT INTO [Banche Azienda] ([Codice Banca], [Codice Agenzia], [Plafond]) VALUES ('B1', 'A1', 1000)");
        esegui("INSERT INTO [Bolli Utilizzati] ([Codice Banca], [Codice Agenzia], [Valore bollo]) VALUES ('B1', 'A1', 2)");
        esegui("INSERT INTO [Scadenziario] ([Numero Progressivo]) VALUES (1)");
        esegui("INSERT INTO [Scadenziario Pagamenti] ([Numero Progressivo], [Riga]) VALUES (1, 1)");
        esegui("INSERT INTO [Progressivi Scadenze] ([IndicatoreFisso], [Progressivo]) VALUES ('SCA', 99)");
        esegui("INSERT INTO [Progressivi Registri Iva] ([IndicatoreFisso], [IndTipoRecord], [TipoRegistroIva], "
               "[NumRegistroIva], [CodiceIva]) VALUES ('PI', '1', '1', '01', '022')");
        esegui("INSERT INTO [Monte Acquisti Ventilazione] ([IndicatoreFisso], [NumRegistroCorrisp], [CodiceIva]) "
               "VALUES ('MA', '01', '022')");
        esegui("INSERT INTO [Corrispettivi Ventilazione] ([IndicatoreFisso], [NumRegistriCorrisp]) VALUES ('CV', '01')");
        esegui("INSERT INTO [Liquidazioni Periodiche] ([MeseVersamento]) VALUES ('03')");
        // Two record types, because option 6 must delete the 'AL' row and leave the 'ZZ' one; the
        // VAT chain must leave both.
        esegui("INSERT INTO [Allegati] ([IndTipoRecord]) VALUES ('AL'), ('ZZ')");
        esegui("INSERT INTO [Prima Nota] ([NumeroRegistrazione], [TipoRigaIvaNormale], [NumRigaAVideo], [DareAvere]) "
               "VALUES ('00001', '', '001', 'D')");
        esegui("INSERT INTO [Storico Contabile] ([IDProgressivo]) VALUES (1)");
        esegui("INSERT INTO [Distinte] ([Numero Distinta]) VALUES (1)");
        esegui("INSERT INTO [Distinte Righe] ([Numero Distinta], [Numero Progressivo]) VALUES (1, 1)");
        // One row for each print type: the VAT chain must delete 'R' and 'L' and keep 'G'.
        esegui("INSERT INTO [Numerazione Fogli] ([TipoStampa], [TipoRegistro], [NumeroRegistro], [Anno], [Serie], [Numero]) "
               "VALUES ('R', '1', '01', '2024', '', 5), ('L', '', '', '2024', '', 3), ('G', '', '', '2024', '', 9)");
        // This table is not emptied as a whole: only the two rows named here are replaced, and its
        // other settings stay. Without the delete, a second call would insert the two names again.
        esegui("DELETE FROM [Riferimenti Standard] WHERE [Nome riferimento] IN "
               "('Tipo ultimo registro iva stampato', 'Numero ultimo registro iva stampato')");
        esegui("INSERT INTO [Riferimenti Standard] ([Nome riferimento], [Valore riferimento]) VALUES "
               "('Tipo ultimo registro iva stampato', '1'), ('Numero ultimo registro iva stampato', '01')");
    }

    // Every row of every table of the list, as text, sorted.
    std::map<QString, QStringList> foto() {
        std::map<QString, QStringList> r;
        for (const QString& t : kTabelle) {
            QStringList righe;
            // The local list hides the inherited method of the same name, hence this->.
            for (const Riga& x : this->righe(QStringLiteral("SELECT * FROM [%1]").arg(t))) {
                QStringList celle;
                // The columns clientname and hwnd are left out, so a change in them goes
                // unnoticed. A null is written as "<null>", which keeps it distinct from an empty
                // string: a column set to '' instead of null shows up as a difference.
                for (const auto& [campo, valore] : x)
                    if (campo != QLatin1String("clientname") && campo != QLatin1String("hwnd"))
                        celle << campo + u'=' + (valore.isNull() ? QStringLiteral("<null>") : vb::AsText(valore));
                righe << celle.join(u'|');
            }
            // The SELECT asks for no order, so the rows are sorted here; otherwise the same
            // content read in another order would look like a change.
            righe.sort();
            r[t] = righe;
        }
        return r;
    }
    long conta(const QString& sql) { return vb::CLng(cn->Scalar(sql)); }
    // Gives the texts shown since ui.messages was last cleared, in order, so comparing the whole
    // list also proves that no extra message appeared.
    QStringList prompts() const {
        QStringList p;
        for (const auto& m : ui.messages) p << m.prompt;
        return p;
    }
};

// The option table: each option alone changes exactly its tables, in the way its
// checks say, and every other table stays as it was; then options 2 and 7 together.
TEST_P(Azzeramenti, OgniOpzioneSoloLeSueTabelle) {
    // One run: the options to tick, the tables that must differ afterwards, and queries with the
    // count each must return.
    struct Caso {
        std::vector<int> opzioni;
        std::set<QString> tabelle;
        std::vector<std::pair<QString, long>> controlli;
    };
    // The name in the condition proves that the record itself survives: a count of 1 means the row
    // is still there with its six balances at zero, whereas a deleted row would give 0.
    const QString saldiZero = QStringLiteral("[SaldoInizPeriodo] = 0 AND [SaldoDarePeriodo] = 0 AND [SaldoAverePeriodo] = 0 "
                                             "AND [SaldoInizProgress] = 0 AND [SaldoDareProgress] = 0 AND [SaldoAvereProgress] = 0 "
                                             "AND [Ragione Sociale] = 'Alfa'");
    // Indices 0 to 9 each run alone, then 2 and 7 together. A count of 0 over a whole table means
    // its rows are deleted; a count of 1 with conditions means the row is kept and only its
    // columns are reset. For option 6 the two counts on Allegati work as a pair: one 'ZZ' row and
    // one row in total, so 'AL' is gone.
    const std::vector<Caso> casi = {
        {{0}, {"Saldi Piano Dei Conti"},
         {{"SELECT count(*) FROM [Saldi Piano Dei Conti] WHERE [CodiceGruppo] = '01' AND [SaldoInizialePeriodo] = 0 AND "
           "[SaldoDarePeriodo] = 0 AND [SaldoAverePeriodo] = 0 AND [SaldoInizialeProgr] = 0 AND [DareProgressivo] = 0 AND "
           "[AvereProgressivo] = 0", 1}}},
        {{1}, {"Anagrafica Clienti", "Anagrafica Fornitori"},
         {{"SELECT count(*) FROM [Anagrafica Clienti] WHERE " + saldiZero, 1},
          {"SELECT count(*) FROM [Anagrafica Fornitori] WHERE " + saldiZero, 1}}},
        {{2}, {"Progressivi Azienda Ravo"},
         {{"SELECT count(*) FROM [Progressivi Azienda Ravo] WHERE [DataAperturaBilancio] IS NULL AND [UltimoScaricoPN] IS NULL "
           "AND [UltimaLiquidazioneIva] IS NULL AND [ProgressivoXMovimenti] = 0 AND [PlafondIvaIniziale] = 0 AND "
           "[UltimaRegistrazionePN] = 0", 1}}},
        {{3}, {"Progressivi Numerazione Ravo"}, {{"SELECT count(*) FROM [Progressivi Numerazione Ravo]", 0}}},
        {{4}, {"Banche Azienda", "Bolli Utilizzati"},
         {{"SELECT count(*) FROM [Banche Azienda] WHERE [Plafond] = 0 AND [Codice Banca] = 'B1'", 1},
          {"SELECT count(*) FROM [Bolli Utilizzati]", 0}}},
        {{5}, {"Scadenziario", "Scadenziario Pagamenti", "Progressivi Scadenze"},
         {{"SELECT count(*) FROM [Scadenziario]", 0}, {"SELECT count(*) FROM [Scadenziario Pagamenti]", 0},
          {"SELECT count(*) FROM [Progressivi Scadenze] WHERE [IndicatoreFisso] = 'SCA' AND [Progressivo] = 0", 1}}},
        {{6}, {"Progressivi Registri Iva", "Monte Acquisti Ventilazione", "Corrispettivi Ventilazione", "Liquidazioni Periodiche",
               "Allegati"},
         {{"SELECT count(*) FROM [Progressivi Registri Iva]", 0}, {"SELECT count(*) FROM [Monte Acquisti Ventilazione]", 0},
          {"SELECT count(*) FROM [Corrispettivi Ventilazione]", 0}, {"SELECT count(*) FROM [Liquidazioni Periodiche]", 0},
          {"SELECT count(*) FROM [Allegati] WHERE [IndTipoRecord] = 'ZZ'", 1}, {"SELECT count(*) FROM [Allegati]", 1}}},
        {{7}, {"Prima Nota"}, {{"SELECT count(*) FROM [Prima Nota]", 0}}},
        {{8}, {"Storico Contabile"}, {{"SELECT count(*) FROM [Storico Contabile]", 0}}},
        {{9}, {"Distinte", "Distinte Righe"},
         {{"SELECT count(*) FROM [Distinte]", 0}, {"SELECT count(*) FROM [Distinte Righe]", 0}}},
        {{2, 7}, {"Progressivi Azienda Ravo", "Prima Nota"},
         {{"SELECT count(*) FROM [Prima Nota]", 0},
          {"SELECT count(*) FROM [Progressivi Azienda Ravo] WHERE [UltimaRegistrazionePN] = 0", 1}}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.opzioni.size() == 1 ? std::to_string(c.opzioni[0]) : std::string("2+7"));
        // The previous case has committed its changes, so the data is seeded again, and the
        // snapshot must come after it. Without this, a table already emptied could not differ
        // afterwards and the EXPECT_NE below would fail.
        semina();
        const auto prima = foto();
        ui.messages.clear();
        frmAzzeramentoContabile w;
        for (int i : c.opzioni) w.chkElaborazione[size_t(i)]->setChecked(true);
        // The answer is set before Elabora(), which asks its question during the call.
        ui.answer(vbYes);
        w.Elabora();
        EXPECT_EQ(prompts(), (QStringList{"Stai procedendo all'azzeramento degli archivi selezionati. Desideri continuare?",
                                          kCompletata}));
        for (const auto& [sql, atteso] : c.controlli) EXPECT_EQ(conta(sql), atteso) << sql.toStdString();
        const auto dopo = foto();
        // Checks both directions: a table outside the expected set must be identical, and one
        // inside it must have changed, so an option that does nothing fails too.
        for (const QString& t : kTabelle)
            if (!c.tabelle.count(t)) EXPECT_EQ(dopo.at(t), prima.at(t)) << t.toStdString();
            else EXPECT_NE(dopo.at(t), prima.at(t)) << t.toStdString();
    }
}

// A failing step after earlier options, an error raised by a step, and a real
// missing table: every table as before, the failure told after the rollback, never
// the completion message.
TEST_P(Azzeramenti, FallimentoAnnullaTutto) {
    // One snapshot serves both cases, since each run has to give the data back unchanged.
    const auto prima = foto();
    const struct {
        int opzione;
        bool solleva;
        QString atteso;
    } casi[] = {{7, false, "Riscontrato errori in fase azzeramento prima nota."},
                {6, true, "Errore non gestito. Codice: 3078"}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.atteso.toStdString());
        ui.messages.clear();
        ContabileGuasto w;
        w.opzione = c.opzione;
        w.solleva = c.solleva;
        // The failing option has others ticked before and after it, so there is earlier work to
        // undo. For option 7 these are 0, 1, 2, 5 and 6 before, and 9 after.
        for (int i : {0, 1, 2, 5, 6, 7, 9}) w.chkElaborazione[size_t(i)]->setChecked(true);
        ui.answer(vbYes);
        w.Elabora();
        // Stops the test here if the count is wrong, because the next lines read the second
        // message by index. Exactly two messages, the question and the failure, also rule out a
        // completion message.
        ASSERT_EQ(ui.messages.size(), 2u);
        EXPECT_TRUE(ui.messages[1].prompt.startsWith(c.atteso)) << ui.messages[1].prompt.toStdString();
        EXPECT_EQ(ui.messages[1].title, QStringLiteral("Azzera contabilità"));
        EXPECT_EQ(foto(), prima);
    }
    // A real error: the history table is missing; the balances zeroed before it come back.
    esegui("DROP TABLE [Storico Contabile]");
    // The table was dropped by a direct statement, so what the connection remembers about the
    // tables is discarded before the run.
    cn->InvalidateCatalog();
    ui.messages.clear();
    frmAzzeramentoContabile w;
    for (int i : {0, 7, 8}) w.chkElaborazione[size_t(i)]->setChecked(true);
    ui.answer(vbYes);
    w.Elabora();
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_TRUE(ui.messages[1].prompt.startsWith(QStringLiteral("Errore non gestito. Codice: ")));
    // foto() cannot be used any more, as it would read the dropped table, so two seeded values
    // stand for the rest: DareProgressivo back at 5 although option 0 zeroes it, and the single
    // Prima Nota row that option 7 deletes.
    EXPECT_EQ(conta("SELECT count(*) FROM [Saldi Piano Dei Conti] WHERE [DareProgressivo] = 5"), 1);
    EXPECT_EQ(conta("SELECT count(*) FROM [Prima Nota]"), 1);
}

// Nothing ticked, No to the question, and Enter asking the same question as the tool.
TEST_P(Azzeramenti, NienteSceltoNoEInvio) {
    const auto prima = foto();
    frmAzzeramentoContabile w;
    w.Elabora();
    // The refusal is the only message: with nothing ticked the window must not reach the question.
    EXPECT_EQ(prompts(), QStringList{"Selezionare almeno una elaborazione"});
    EXPECT_EQ(ui.message(0).title, QStringLiteral("Azzera contabilità"));
    ui.messages.clear();
    w.chkElaborazione[7]->setChecked(true);
    ui.answer(vbNo);
    w.Elabora();
    EXPECT_EQ(prompts(), QStringList{"Stai procedendo all'azzeramento degli archivi selezionati. Desideri continuare?"});
    EXPECT_EQ(foto(), prima);

    // The first window still has option 7 ticked from above; without it, Enter would bring the
    // refusal for an empty choice instead of the question. The list type is spelled out because
    // the two pointers are of different classes.
    for (FinestraElaborazione* f : std::initializer_list<FinestraElaborazione*>{&w, new frmAzzeramentoIva}) {
        ui.messages.clear();
        f->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f));
        ui.answer(vbNo);
        // The key goes to the control that has the focus, as a user's would, or to the window when
        // nothing has it.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : f, Qt::Key_Return);
        QApplication::processEvents();
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_TRUE(ui.messages[0].prompt.startsWith(QStringLiteral("Stai procedendo all'azzeramento degli archivi")));
        // The style is a set of bits that can also carry the buttons, so only the question icon's
        // bits are compared.
        EXPECT_EQ(ui.messages[0].style & vbQuestion, vbQuestion);
        f->close();
        // Only the VAT window was created with new; the other lives on the stack and must not be
        // deleted here.
        if (f != &w) delete f;
    }
    EXPECT_EQ(foto(), prima);
}

// The VAT chain: a run resets exactly its columns and rows; a failure at the
// plafond step leaves everything as it was (the progressives and printed numbers
// reset before it come back).
TEST_P(Azzeramenti, CatenaIva) {
    const auto prima = foto();
    {
        // The block ends the failing window's life before the ordinary one is created on the same
        // data.
        IvaGuasta w;
        // Position 2 is the third step, the plafond one, as the message expected below confirms;
        // the two steps before it do their real work and must be undone.
        w.guasto = 2;
        ui.answer(vbYes);
        w.Elabora();
        EXPECT_EQ(prompts(), (QStringList{"Stai procedendo all'azzeramento degli archivi con i progressivi IVA. Desideri continuare?",
                                          "Riscontrato errori in fase azzeramento progressivi plafond IVA."}));
        EXPECT_EQ(foto(), prima);
    }
    ui.messages.clear();
    frmAzzeramentoIva w;
    ui.answer(vbYes);
    w.Elabora();
    // value(1) gives an empty string when there is no second message, so a missing one fails the
    // comparison instead of reading past the end.
    EXPECT_EQ(prompts().value(1), kCompletata);
    // Each query mixes what must be reset with what must survive. In Progressivi Azienda Ravo the
    // plafond and credit columns go to zero and the last settlement date to null, while
    // UltimoScaricoPN keeps its date and ProgressivoXMovimenti its 10. The two Riferimenti
    // Standard rows must remain with their value emptied, hence a count of 2; coalesce accepts
    // null as well as ''.
    const std::pair<const char*, long> controlli[] = {
        {"SELECT count(*) FROM [Progressivi Registri Iva]", 0},
        {"SELECT count(*) FROM [Liquidazioni Periodiche]", 0},
        {"SELECT count(*) FROM [Progressivi Numerazione Ravo] WHERE [NumeroUltimoDocBollato] = 0 AND [NumeroUltimoDoc] = 7", 1},
        {"SELECT count(*) FROM [Progressivi Azienda Ravo] WHERE [PlafondIvaIniziale] = 0 AND [PlafondIvaResiduo] = 0 AND "
         "[ValoreTotImpComp] = 0 AND [CreditoIVAInizioAnnoUt] = 0 AND [UltimaLiquidazioneIva] IS NULL AND "
         "[UltimoScaricoPN] IS NOT NULL AND [ProgressivoXMovimenti] = 10",
         1},
        {"SELECT count(*) FROM [Numerazione Fogli] WHERE [TipoStampa] IN ('R', 'L')", 0},
        {"SELECT count(*) FROM [Numerazione Fogli] WHERE [TipoStampa] = 'G'", 1},
        {"SELECT count(*) FROM [Riferimenti Standard] WHERE [Nome riferimento] IN ('Tipo ultimo registro iva stampato', "
         "'Numero ultimo registro iva stampato') AND coalesce([Valore riferimento], '') = ''",
         2},
    };
    for (const auto& [sql, atteso] : controlli) EXPECT_EQ(conta(QString::fromLatin1(sql)), atteso) << sql;
    const auto dopo = foto();
    // Allegati is here because the VAT chain must not touch it, unlike option 6 of the accounting
    // window, which deletes its 'AL' row.
    for (const char* t : {"Prima Nota", "Saldi Piano Dei Conti", "Anagrafica Clienti", "Scadenziario", "Allegati",
                          "Piano Dei Conti", "Causali Contabili"})
        EXPECT_EQ(dopo.at(QString::fromLatin1(t)), prima.at(QString::fromLatin1(t))) << t;
}

// TEST_P bodies do not run until their suite is instantiated with parameters, which is what this
// line is for; it has to stay after the fixture it names.
RAVO_BOTH_KINDS(Azzeramenti);

} // namespace
