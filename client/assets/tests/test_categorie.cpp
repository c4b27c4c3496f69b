// The category window (row editor) and the category list: a new code and its
// grid row, the percentage fields, a stored nature out of range, the closing
// question with a declined overwrite, the sub-account checks, the tools'
// shortcuts; the list's add / change / delete over a stand-in editor, and the
// print statement.
#include "accounts/tests/ModaleTest.h"
#include "client/assets/frmCespitiCategoria.h"
#include "client/assets/frmCespitiCategorie.h"
#include "controls/FlexGrid.h"
#include "controls/FormRegistry.h"
#include "db/Recordset.h"
#include "reference_tables/tests/ReferenceTest.h"
#include <QComboBox>
#include <QTimer>

namespace ravo::test {
namespace {

using client::frmCespitiCategoria;
using client::frmCespitiCategorie;

// Opens the real editor on a single stored category, M01, whose nature 7 is outside the two the
// box offers and whose first sub-account exists in the standard chart. Tests drive it with keys
// and tools, then compare the fields, the stored columns and the row text meant for the list.
class Categoria : public FinestraTest<frmCespitiCategoria> {
public:
    void SetUp() override {
        FinestraTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        esegui(QStringLiteral("DELETE FROM [CespitiCategorie]"));
        esegui(QStringLiteral("INSERT INTO [CespitiCategorie] ([CodiceCategoria], [DescrizioneCategoria], "
                              "[PercAmmOrdFisc], [IndNatura], [SottCostoAmmOrd]) VALUES ('M01', 'Fabbricati', 3, 7, "
                              "'3402001')"));
        apri();
    }
    // Types the code and leaves the field with Tab, because leaving it is what loads the category
    // or starts a new one. Pending events are processed so that the fields are filled when the
    // caller looks at them.
    void carica(const QString& codice) {
        digita(w->txtCodice, codice);
        QTest::keyClick(w->txtCodice, Qt::Key_Tab);
        QApplication::processEvents();
    }
    // The column name is put into the text because a name cannot be bound as a parameter; the code
    // is bound. A category that is not stored gives an empty string, which the tests use to show
    // that nothing was saved.
    QString colonna(const char* c, const QString& codice) {
        return vb::AsText(cn->Scalar(
            QStringLiteral("SELECT [%1] FROM [CespitiCategorie] WHERE [CodiceCategoria] = ?").arg(QString::fromLatin1(c)),
            {Variant(codice)}));
    }
};

// A code not in the table opens the editor for a new category, with nature "Materiale" and the
// amounts at zero. Saving stores it, hides the window and leaves the results in three members for
// the caller: premutoOk, CategoriaAttiva and StringaRigaGriglia.
TEST_P(Categoria, NewCodeStoredWithZerosAndItsGridRow) {
    carica(QStringLiteral("m99"));
    EXPECT_EQ(w->property("Tag").toString(), "DATI");
    EXPECT_EQ(w->txtCodice->text(), "M99") << "upper case";
    EXPECT_EQ(w->cmbNatura->currentText(), "Materiale");
    EXPECT_TRUE(abilitato(QStringLiteral("mnuOk")));
    digita(w->txtDescrizione, QStringLiteral("Nuova"));
    strumento(QStringLiteral("mnuOk"));
    EXPECT_TRUE(w->premutoOk);
    EXPECT_EQ(w->CategoriaAttiva, "M99");
    // Eleven fields split by bars: code, description, four percentages, nature and four
    // sub-accounts. The four bars at the end are the empty sub-accounts, and the order must match
    // the columns of the list.
    EXPECT_EQ(w->StringaRigaGriglia, "M99|Nuova|0,00|0,00|0,00|0,00|0||||");
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(colonna("DescrizioneCategoria", "M99"), "Nuova");
    EXPECT_EQ(colonna("IndNatura", "M99"), "0");
    // Zero and not NULL: an untouched percentage is written as a number.
    EXPECT_EQ(colonna("PercAmmAntCiv", "M99"), "0");
    EXPECT_TRUE(ui.messages.empty());
}

TEST_P(Categoria, PercentagesNatureAndSubAccounts) {
    carica(QStringLiteral("M01"));
    EXPECT_EQ(w->txtDescrizione->text(), "Fabbricati");
    EXPECT_EQ(w->txtPercAmmOrdFisc->text(), "3,00");
    EXPECT_EQ(w->cmbNatura->currentIndex(), 0) << "a stored nature 7 shows as material";
    EXPECT_FALSE(w->txtDesSottoconto[0]->text().isEmpty()) << "the standard chart's description";
    // Showing nature 7 as material does not count as an edit, so closing now would ask nothing.
    EXPECT_FALSE(w->DatiModificati);

    // The text typed, whether leaving the field is refused, and the text shown afterwards.
    struct Caso { const char* digitato; bool rifiutato; const char* mostrato; };
    // The cases sit on the edge of the range: 99,99 and -99,99 pass, 100 does not. A refused value
    // is still formatted, to "100,00", and an empty field becomes "0,00". The empty case comes
    // last, so the row saved further down has 0,00 in this column.
    for (const Caso& k : {Caso{"100", true, "100,00"}, Caso{"-99,99", false, "-99,99"}, Caso{"99,99", false, "99,99"},
                          Caso{"", false, "0,00"}}) {
        ui.messages.clear();
        digita(w->txtPercAmmAntFisc, QString::fromLatin1(k.digitato));
        QTest::keyClick(w->txtPercAmmAntFisc, Qt::Key_Tab);
        QApplication::processEvents();
        EXPECT_EQ(!ui.messages.empty() && ui.messages.front().prompt == "Valore errato.", k.rifiutato) << k.digitato;
        // A refusal keeps the focus in the field, so the next case types over the refused value.
        EXPECT_EQ(w->txtPercAmmAntFisc->hasFocus(), k.rifiutato) << k.digitato;
        EXPECT_EQ(w->txtPercAmmAntFisc->text(), QString::fromLatin1(k.mostrato)) << k.digitato;
    }
    // A short sub-account is refused, a stored one shows its description.
    ui.messages.clear();
    // Five digits where a whole code has seven: two for the group, two for the account and three
    // for the sub-account, as 34, 02 and 001 in 3402001.
    digita(w->txtSottoconto[1], QStringLiteral("34020"));
    QTest::keyClick(w->txtSottoconto[1], Qt::Key_Tab);
    QApplication::processEvents();
    ASSERT_FALSE(ui.messages.empty());
    EXPECT_EQ(ui.messages.front().prompt, "Codice inesistente.");
    EXPECT_TRUE(w->txtSottoconto[1]->hasFocus());
    digita(w->txtSottoconto[1], QStringLiteral("0302001"));
    QTest::keyClick(w->txtSottoconto[1], Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_FALSE(w->txtDesSottoconto[1]->text().isEmpty());

    strumento(QStringLiteral("mnuOk"));
    EXPECT_TRUE(w->premutoOk);
    // The box showed 7 as its first entry, so saving writes 0 over the stored value.
    EXPECT_EQ(colonna("IndNatura", "M01"), "0") << "saved back as material";
    EXPECT_EQ(colonna("SottFondoAmmOrd", "M01"), "0302001");
    // The sub-account typed in box 1 fills the second of the four places; box 0 keeps the one
    // loaded from M01.
    EXPECT_EQ(w->StringaRigaGriglia, "M01|Fabbricati|3,00|0,00|0,00|0,00|0|3402001|0302001||");
}

// Closes the editor twice: first untouched, then with an edit while the stored row carries another
// workstation's name. The second close needs two answers and must not lose the typed text.
TEST_P(Categoria, ClosingAsksOnlyAfterEditsAndKeepsTheWindowOnADeclinedOverwrite) {
    carica(QStringLiteral("M01"));
    w->close();
    QApplication::processEvents();
    EXPECT_TRUE(ui.messages.empty()) << "no change, no question";
    EXPECT_FALSE(w->isVisible());

    apri();
    carica(QStringLiteral("M01"));
    // Written after the category is loaded, so the editor holds the earlier state and finds the
    // other name only when it saves. Done before carica, it would be part of what was loaded.
    esegui(QStringLiteral("UPDATE [CespitiCategorie] SET [clientName] = 'ALTRO'"));
    digita(w->txtDescrizione, QStringLiteral("Cambiata"));
    // The answers are used in the order given: Yes to keeping the changes starts the save, and No
    // then refuses the overwrite.
    ui.answer(vbYes);   // keep the changes
    ui.answer(vbNo);    // but do not overwrite the other workstation's row
    w->close();
    QApplication::processEvents();
    EXPECT_TRUE(w->isVisible()) << "a refused save keeps the editor open";
    EXPECT_EQ(w->txtDescrizione->text(), "Cambiata");
    EXPECT_EQ(colonna("DescrizioneCategoria", "M01"), "Fabbricati");
    // The caller must see an unconfirmed editor, or the list would show a description that was
    // never stored.
    EXPECT_FALSE(w->premutoOk);
    ASSERT_GE(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[0].prompt, "Vuoi mantenere le modifiche?");
    EXPECT_EQ(ui.messages[0].title, "Categoria cespiti - Dati modificati");
}

// The caption "Salva" holds no shortcut letter, so Ctrl+O has to be set on the action itself; the
// same check is made for Ctrl+A on mnuAnnulla.
TEST_P(Categoria, ToolsCarryTheirShortcuts) {
    ActiveBarTool* ok = w->acbControlli->Tool(QStringLiteral("tlbStandard"), QStringLiteral("mnuOk"));
    EXPECT_EQ(ok->Caption(), "Salva") << "no letter underlined";
    EXPECT_EQ(ok->action()->shortcut(), QKeySequence(QStringLiteral("Ctrl+O")));
    ActiveBarTool* chiudi = w->acbControlli->Tool(QStringLiteral("tlbStandard"), QStringLiteral("mnuAnnulla"));
    EXPECT_EQ(chiudi->action()->shortcut(), QKeySequence(QStringLiteral("Ctrl+A")));
    // Missing description: its message, nothing stored.
    carica(QStringLiteral("M50"));
    strumento(QStringLiteral("mnuOk"));
    ASSERT_FALSE(ui.messages.empty());
    EXPECT_EQ(ui.lastMessage().prompt, "La descrizione Categoria e' un campo obbligatorio.");
    // The code itself reads back empty: there is no M50 row at all, not even one without a
    // description.
    EXPECT_EQ(colonna("CodiceCategoria", "M50"), QString());
}

RAVO_BOTH_KINDS(Categoria);

// ---- The list ----

// The row editor as the list sees it: confirmed with the scripted row, or closed.
struct Copione {
    // Static because the editor is created through the form registry and the test never holds it.
    // The values outlast a test, so each test sets those it relies on before calling the list.
    static inline bool conferma = true;
    // The editor hands codice and riga to the list as its result; preimpostato goes the other way
    // and records the code the list had put in the field before showing the editor.
    static inline QString codice, riga, preimpostato;
    static inline bool focusDescrizione = false;
};
// Stands in for the category editor through names alone: the object name, a child field called
// txtCodice and the properties the list sets or reads. It has no Q_OBJECT, so these are dynamic
// properties and their spelling must match what the list uses. It confirms or cancels as Copione
// says, without any key being pressed.
class EditorFinto : public QWidget {
public:
    EditorFinto() {
        setObjectName(QStringLiteral("frmCespitiCategoria"));
        setWindowFlag(Qt::Window);
        auto* c = new QLineEdit(this);
        c->setObjectName(QStringLiteral("txtCodice"));
        setProperty("FocusDescrizione", false);
        setProperty("premutoOk", false);
    }
    // First records what the list had prepared, then sets the scripted outcome. The order matters
    // for premutoOk and the other results, which must be in place before the window closes and the
    // list reads them.
    void showEvent(QShowEvent* e) override {
        QWidget::showEvent(e);
        Copione::preimpostato = findChild<QLineEdit*>(QStringLiteral("txtCodice"))->text();
        Copione::focusDescrizione = property("FocusDescrizione").toBool();
        setProperty("premutoOk", Copione::conferma);
        setProperty("CategoriaAttiva", Copione::codice);
        setProperty("StringaRigaGriglia", Copione::riga);
        // Closing is left to the event loop, so the show finishes first and a caller waiting for
        // the window to close then goes on.
        QTimer::singleShot(0, this, &QWidget::close);
    }
};

class Categorie : public AziendaTest {
public:
    void SetUp() override {
        AziendaTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        cn->Execute(QStringLiteral("DELETE FROM [CespitiCategorie]"));
        FormRegistry::Register(QStringLiteral("frmCespitiCategoria"), [] { return new EditorFinto; });
    }
    void TearDown() override {
        w.reset();
        // The registration is shared by the whole program, so it is removed before another test
        // can ask for the editor.
        FormRegistry::Unregister(QStringLiteral("frmCespitiCategoria"));
        AziendaTest::TearDown();
    }
    void apri() {
        w = std::make_unique<frmCespitiCategorie>();
        w->resize(900, 400);
        w->show();
        w->activateWindow();   // no window manager on a bare X server does it
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    }
    // Starts at row 1, as row 0 is the heading; with no categories the result is an empty list.
    QStringList colonna0() {
        QStringList l;
        for (int r = 1; r < w->vsElenco->Rows(); ++r) l << w->vsElenco->TextMatrix(r, 0);
        return l;
    }
    // The percentage 12.5 and nature 1 differ from the defaults, so the grid checks show both
    // loaded and formatted values: "12,50" and "1".
    void categoria(const char* c) {
        cn->Execute(QStringLiteral("INSERT INTO [CespitiCategorie] ([CodiceCategoria], [DescrizioneCategoria], "
                                   "[PercAmmOrdFisc], [IndNatura]) VALUES (?, 'D', 12.5, 1)"),
                    {Variant(c)});
    }
    std::unique_ptr<frmCespitiCategorie> w;
};

TEST_P(Categorie, LoadAddAndChange) {
    apri();
    EXPECT_EQ(w->vsElenco->Rows(), 1) << "heading only";
    ui.messages.clear();
    w->Modifica();
    EXPECT_EQ(ui.beeps, 1) << "change on the heading row beeps";
    w.reset();

    // Inserted out of order, to show that the list sorts by code.
    for (const char* c : {"B", "A", "C"}) categoria(c);
    apri();
    EXPECT_EQ(colonna0(), (QStringList{"A", "B", "C"}));
    EXPECT_EQ(w->vsElenco->TextMatrix(1, 2), "12,50");
    EXPECT_EQ(w->vsElenco->TextMatrix(1, 6), "1");
    EXPECT_EQ(w->vsElenco->TextMatrix(0, 1), "Descrizione");

    // A new code goes to the bottom; a listed code is replaced in place.
    Copione::conferma = true;
    Copione::codice = "Z";
    Copione::riga = "Z|Nuova|0,00|0,00|0,00|0,00|0||||";
    w->Aggiungi();
    EXPECT_EQ(Copione::preimpostato, QString());
    EXPECT_FALSE(Copione::focusDescrizione);
    EXPECT_EQ(colonna0(), (QStringList{"A", "B", "C", "Z"}));
    // The new row is the fourth below the heading and becomes the current one, even though the
    // codes are not sorted again.
    EXPECT_EQ(w->vsElenco->Row(), 4);
    EXPECT_EQ(w->vsElenco->TextMatrix(4, 2), "0,00");
    Copione::codice = "B";
    Copione::riga = "B|Cambiata|1,00|0,00|0,00|0,00|0||||";
    // B is already listed in row 2, so adding it again changes that row and makes it current
    // instead of giving a second B.
    w->Aggiungi();
    EXPECT_EQ(colonna0(), (QStringList{"A", "B", "C", "Z"}));
    EXPECT_EQ(w->vsElenco->TextMatrix(2, 1), "Cambiata");
    EXPECT_EQ(w->vsElenco->Row(), 2);

    // Modifica presets the code and replaces the current row.
    w->vsElenco->setRow(3);
    Copione::codice = "C";
    Copione::riga = "C|Terza|2,00|0,00|0,00|0,00|1||||";
    w->Modifica();
    EXPECT_EQ(Copione::preimpostato, "C");
    EXPECT_TRUE(Copione::focusDescrizione);
    EXPECT_EQ(w->vsElenco->TextMatrix(3, 1), "Terza");
    // Not confirmed: the grid is not touched.
    Copione::conferma = false;
    Copione::riga = "C|Mai|2,00|0,00|0,00|0,00|1||||";
    w->Modifica();
    EXPECT_EQ(w->vsElenco->TextMatrix(3, 1), "Terza");
}

// Three calls on the same four rows: nothing selected, two selected but declined, the same two
// confirmed. The selection has to survive the declined question, as it is not set again before the
// last call.
TEST_P(Categorie, DeletesTheSelectedRowsOnly) {
    for (const char* c : {"A", "B", "C", "D"}) categoria(c);
    apri();
    // No row selected: the question still comes, nothing goes.
    for (int r = 1; r < w->vsElenco->Rows(); ++r) w->vsElenco->setIsSelected(r, false);
    ui.answer(vbYes);
    w->Elimina();
    EXPECT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(colonna0(), (QStringList{"A", "B", "C", "D"}));
    // Rows 1 and 3, not adjacent; No first keeps them.
    w->vsElenco->setIsSelected(1, true);
    w->vsElenco->setIsSelected(3, true);
    ui.answer(vbNo);
    w->Elimina();
    EXPECT_EQ(colonna0().size(), 4);
    ui.answer(vbYes);
    w->Elimina();
    // Rows 1 and 3 are A and C. Once row 1 is gone C moves up to row 2, so deleting by the old
    // numbers from the top would take D instead; B and D left over rules that out.
    EXPECT_EQ(colonna0(), (QStringList{"B", "D"}));
    EXPECT_EQ(vb::AsText(cn->Scalar(QStringLiteral("SELECT count(*) FROM [CespitiCategorie]"))), "2");
    EXPECT_EQ(ui.lastMessage().prompt,
              QStringLiteral("Tutte le righe selezionate verranno cancellate.") + QChar(13) +
                  QStringLiteral("Procedo con la cancellazione?"));
}

// Runs the print statement by itself, without a report. I1 has one sub-account in the chart and
// one, 9999999, that is not; M1 has none.
TEST_P(Categorie, PrintStatementNamesNatureAndSubAccounts) {
    cn->Execute(QStringLiteral("INSERT INTO [CespitiCategorie] ([CodiceCategoria], [IndNatura], [SottCostoAmmOrd], "
                               "[SottFondoAmmOrd]) VALUES ('I1', 1, '3402001', '9999999'), ('M1', 0, NULL, NULL)"));
    db::Recordset rs;
    rs.Open(frmCespitiCategorie::QueryStampaCategorie(), cn);
    ASSERT_FALSE(rs.Eof());
    // The expected description is read from the chart with 3402001 split into 34, 02 and 001, so
    // the test does not depend on the wording stored there.
    const QString descrizione = vb::AsText(cn->Scalar(QStringLiteral(
        "SELECT [Descrizione] FROM [Piano Dei Conti] WHERE [Gruppo] = '34' AND [Conto] = '02' AND [Sottoconto] = '001'")));
    EXPECT_EQ(vb::AsText(rs.Fields(QStringLiteral("DesNatura")).Value()), "Immateriale");
    EXPECT_EQ(vb::AsText(rs.Fields(QStringLiteral("DesSottCostoAmmOrd")).Value()), descrizione);
    EXPECT_FALSE(descrizione.isEmpty());
    EXPECT_EQ(vb::AsText(rs.Fields(QStringLiteral("DesSottFondoAmmOrd")).Value()), QString()) << "missing: empty";
    rs.MoveNext();
    EXPECT_EQ(vb::AsText(rs.Fields(QStringLiteral("DesNatura")).Value()), "Materiale");
    EXPECT_EQ(vb::AsText(rs.Fields(QStringLiteral("DesSottCostoAmmAnt")).Value()), QString());
    rs.MoveNext();
    // Two categories give two records: a missing or NULL sub-account leaves its description empty,
    // but neither drops the category nor repeats it.
    EXPECT_TRUE(rs.Eof());
}

RAVO_BOTH_KINDS(Categorie);

} // namespace
} // namespace ravo::test
