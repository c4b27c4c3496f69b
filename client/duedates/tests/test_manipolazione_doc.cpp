// The dialog of the due dates of a changed document: the list of the old
// document's due dates, "Si" rewriting all of them and their payments in one
// transaction, "No" writing nothing.
#include "ScadenzeTest.h"
#include "controls/FlexGrid.h"
#include "db/Recordset.h"
#include "client/duedates/frmManipolazioneDocScadenze.h"
#include <QDir>
#include <QLabel>
#include <QPushButton>

namespace ravo::test {
namespace {

using client::frmManipolazioneDocScadenze;

// Every test starts from the same four due dates and three payment rows. The dialog is made only
// when a test calls apri(), so the tables can be changed before or after the list is loaded, and
// documenti() reads back what the database then holds.
class ManipolazioneDoc : public ScadenzeTest {
protected:
    void SetUp() override {
        ScadenzeTest::SetUp();
        // A skip or fatal failure in the base only returns from the base's SetUp, so it has to be
        // checked again here before the connection is used.
        if (IsSkipped() || HasFatalFailure()) return;
        for (const char* t : {"Scadenziario", "Scadenziario Pagamenti"})
            esegui(QStringLiteral("DELETE FROM [%1]").arg(QString::fromLatin1(t)));
        // Three due dates of invoice 1/A of 20/03/2026, one of another document.
        const auto scadenza = [&](int n, const char* tipo, const char* data, const char* importo, const char* pagato,
                                  int numeroDoc) {
            esegui(QStringLiteral("INSERT INTO [Scadenziario] ([Numero Progressivo], [Tipo], [Codice Cliente], "
                                  "[Data Documento], [Numero Documento], [Serie], [Tipo di Effetto], [Data Scadenza], "
                                  "[Importo Scadenza], [Importo Pagato]) VALUES (?, 'CL', '000012', ?, ?, 'A', ?, ?, ?, ?)"),
                   {Variant(n), Variant(D("2026-03-20")), Variant(numeroDoc), Variant(QString::fromLatin1(tipo)),
                    Variant(D(data)), Variant(C(importo)), Variant(C(pagato))});
        };
        // By due date the listed numbers run 5, 1234, 7, by number 5, 7, 1234, so a list sorted by
        // the wrong key shows up; 1234 is also large enough for a thousands separator. Number 8
        // shares customer, series and document date with them and differs in the document number,
        // which alone must keep it out.
        scadenza(5, "RB", "2026-04-30", "100", "0", 1);
        scadenza(1234, "RB", "2026-05-31", "100", "40", 1);
        scadenza(7, "RD", "2026-06-30", "22", "0", 1);
        scadenza(8, "RB", "2026-04-30", "50", "0", 2);
        // Only 1234, with two rows, and 8, with one, have payments. Each payment carries its due
        // date's document number: 2 for number 8, otherwise 1.
        for (const auto& [n, riga] : std::vector<std::pair<int, int>>{{1234, 1}, {1234, 2}, {8, 1}})
            esegui(QStringLiteral("INSERT INTO [Scadenziario Pagamenti] ([Numero Progressivo], [Riga], [Importo Pagato], "
                                  "[Tipo], [Codice Cliente], [Numero Documento], [Serie], [Data Documento]) "
                                  "VALUES (?, ?, 20, 'CL', '000012', ?, 'A', ?)"),
                   {Variant(n), Variant(riga), Variant(n == 8 ? 2 : 1), Variant(D("2026-03-20"))});
    }
    void apri() {
        // Replaces any earlier dialog, so a test can call this again for a fresh one. The dialog
        // is loaded but not shown.
        f = std::make_unique<frmManipolazioneDocScadenze>();
        f->nuovo_numero_documento = QStringLiteral("9");
        f->nuova_serie = QStringLiteral("b");
        f->nuova_data_documento = QStringLiteral("21/03/2026");
        f->CaricaScadenze(QStringLiteral("CL"), QStringLiteral("000012"), D("2026-03-20"), 1, QStringLiteral("A"));
    }
    // Number/series/date of every due date and payment row, by key.
    QStringList documenti() {
        // Each row starts with the first and last letter of its table's name, `So` for the due
        // dates and `Si` for the payments; due date 5 begins as `So 5 1 A/20/03/2026`. The two
        // payments of 1234 give equal texts, so their order, which the sort leaves open, does not
        // matter.
        QStringList out;
        for (const char* t : {"Scadenziario", "Scadenziario Pagamenti"}) {
            db::Recordset rs;
            rs.Open(QStringLiteral("SELECT [Numero Progressivo], [Numero Documento], [Serie], [Data Documento] FROM [%1] "
                                   "ORDER BY 1")
                        .arg(QString::fromLatin1(t)),
                    cn, db::LockType::ReadOnly);
            for (; !rs.Eof(); rs.MoveNext())
                out << QStringLiteral("%1 %2 %3 %4/%5")
                           .arg(QString::fromLatin1(t).left(1) + QString::fromLatin1(t).right(1))
                           .arg(vb::AsText(rs.Fields(0).Value()), vb::AsText(rs.Fields(1).Value()),
                                vb::AsText(rs.Fields(2).Value()).trimmed(),
                                vb::DateValue(rs.Fields(3).Value()).date().toString(QStringLiteral("dd/MM/yyyy")));
        }
        return out;
    }
    QStringList righe() const {
        QStringList out;
        // Row 0 holds the headings, so the data starts at 1.
        for (int r = 1; r < f->vsScadenze->Rows(); ++r) {
            QStringList c;
            for (int k = 0; k < 5; ++k) c << f->vsScadenze->TextMatrix(r, k);
            out << c.join('|');
        }
        return out;
    }
    std::unique_ptr<frmManipolazioneDocScadenze> f;
};

TEST_P(ManipolazioneDoc, ElencaLeScadenzeDelVecchioDocumento) {
    apri();
    QStringList intestazione;
    for (int k = 0; k < f->vsScadenze->Cols(); ++k) intestazione << f->vsScadenze->TextMatrix(0, k);
    EXPECT_EQ(intestazione,
              (QStringList{"Tipo pagamento", "Data scadenza", "Importo da pagare", "Importo pagato", "Num.Eff."}));
    EXPECT_EQ(righe(), (QStringList{"RB|30/04/2026|100,00|0,00|5", "RB|31/05/2026|100,00|40,00|1.234",
                                    "RD|30/06/2026|22,00|0,00|7"}))
        << "in due-date order, the number with its thousands separator";
    EXPECT_EQ(f->windowTitle(), "Rinumerazione documenti -> Aggiornamento scadenze collegate");
    EXPECT_EQ(f->cmdOk->text(), "Si");
    EXPECT_EQ(f->cmdAnnulla->text(), "No");

    // No due dates for that document: only the heading.
    f->vsScadenze->setRows(1);
    // Only the type differs from the load in apri(), which is enough to match nothing. The grid is
    // cut back to its heading before each reload, so the rows counted afterwards come from that
    // load alone.
    f->CaricaScadenze(QStringLiteral("FO"), QStringLiteral("000012"), D("2026-03-20"), 1, QStringLiteral("A"));
    EXPECT_EQ(f->vsScadenze->Rows(), 1);

    f->vsScadenze->setRows(1);
    f->CaricaScadenze(QStringLiteral("CL"), QStringLiteral("000012"), D("2026-03-20"), 1, QStringLiteral("A"));
    f->show();
    QApplication::processEvents();
    const QString png = QDir::temp().filePath(QStringLiteral("frmManipolazioneDocScadenze.png"));
    EXPECT_TRUE(f->grab().save(png));
}

TEST_P(ManipolazioneDoc, SiRiscriveScadenzeEPagamenti) {
    apri();
    // One listed due date was deleted meanwhile: passed over.
    esegui(QStringLiteral("DELETE FROM [Scadenziario] WHERE [Numero Progressivo] = 7"));
    // Number 7 is still in the grid but no longer in the table; that is not a failure, so the
    // result is true and 5 and 1234 are rewritten all the same.
    EXPECT_TRUE(f->cmdOk_Click());
    EXPECT_TRUE(f->premutoOk);
    EXPECT_EQ(f->result(), QDialog::Accepted);
    EXPECT_EQ(documenti(), (QStringList{"So 5 9 b/21/03/2026", "So 8 2 A/20/03/2026", "So 1234 9 b/21/03/2026",
                                        "Si 8 2 A/20/03/2026", "Si 1234 9 b/21/03/2026", "Si 1234 9 b/21/03/2026"}))
        << "the listed due dates and their payments; another document's left";
    EXPECT_EQ(cn->TransactionLevel(), 0);
}

// Asked for the choice only (the journal moves the due dates with its save): "Si"
// writes nothing and names the listed due dates.
TEST_P(ManipolazioneDoc, SoloSceltaNonScriveNulla) {
    // Taken before the dialog is loaded, so the comparison covers loading as well as confirming.
    const QStringList prima = documenti();
    apri();
    f->soloScelta = true;
    EXPECT_TRUE(f->cmdOk_Click());
    EXPECT_TRUE(f->premutoOk);
    EXPECT_EQ(f->result(), QDialog::Accepted);
    // In the order of the list and as plain numbers: the grid shows 1.234, but the key is 1234.
    EXPECT_EQ(f->scadenzeScelte, (QList<int>{5, 1234, 7}));
    EXPECT_EQ(documenti(), prima);
    EXPECT_EQ(cn->TransactionLevel(), 0);
}

TEST_P(ManipolazioneDoc, NoEFallimentoNonScrivonoNulla) {
    const QStringList prima = documenti();
    apri();
    f->cmdAnnulla->click();
    EXPECT_FALSE(f->premutoOk);
    EXPECT_EQ(f->result(), QDialog::Rejected);
    EXPECT_EQ(documenti(), prima);

    // A payment that cannot be rewritten: every due date stays on the old document.
    if (isPostgres()) {
        // The trigger refuses only payments of 1234. Due date 5 comes before it in the list and
        // has no payments, so its rewrite can already be done when the failure comes, and only a
        // rollback of the whole puts it back.
        esegui(QStringLiteral("CREATE FUNCTION rifiuta_pagamento() RETURNS trigger AS $$ BEGIN "
                              "IF NEW.\"numero progressivo\" = 1234 THEN RAISE EXCEPTION 'guasto'; END IF; RETURN NEW; "
                              "END $$ LANGUAGE plpgsql"));
        esegui(QStringLiteral("CREATE TRIGGER guasto BEFORE UPDATE ON [Scadenziario Pagamenti] FOR EACH ROW "
                              "EXECUTE FUNCTION rifiuta_pagamento()"));
    } else {
        // In SQLite, ABORT undoes the failing statement but leaves the transaction and its earlier
        // changes in place, so the rollback has to come from the code under test.
        esegui(QStringLiteral("CREATE TRIGGER guasto BEFORE UPDATE ON [Scadenziario Pagamenti] "
                              "WHEN NEW.[Numero Progressivo] = 1234 BEGIN SELECT RAISE(ABORT, 'guasto'); END"));
    }
    apri();
    EXPECT_FALSE(f->cmdOk_Click());
    EXPECT_FALSE(f->premutoOk);
    EXPECT_EQ(documenti(), prima) << "the first due date's rewrite rolled back too";
    // A transaction left open here would also swallow the writes that follow on the same
    // connection.
    EXPECT_EQ(cn->TransactionLevel(), 0);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].prompt, "Errore durante la scrittura del record.");

    // With nothing listed, "Si" writes nothing and closes.
    apri();
    // The trigger is still in place, so an attempt to rewrite the payments of 1234 would fail; the
    // true result shows that the work follows the grid's rows.
    f->vsScadenze->setRows(1);
    EXPECT_TRUE(f->cmdOk_Click());
    EXPECT_EQ(documenti(), prima);
}

RAVO_BOTH_KINDS(ManipolazioneDoc);

} // namespace
} // namespace ravo::test
