// The journal-entry accounting rows: where a row goes, what a change keeps,
// removal, the row checks, the totals, the amount proposal and the row fields.
#include "PrimaNotaTest.h"
#include "fields/LunghezzaMassima.h"
#include <QDir>

using namespace ravo;
using namespace ravo::test;

namespace {

// The fixture for the row tests. As the tests fill them, the cells of vsMovimenti are 0 debit
// account, 1 credit account, 3 customer or supplier code, 4 causal, 5 amount, 6 description and 15
// the due-date key; row 0 is the heading, so entries start at 1.
class Righe : public PrimaNotaTest {
public:
    void SetUp() override {
        PrimaNotaTest::SetUp();
        // A skip or a fatal failure in the base SetUp only returns to here, so without this line
        // the statements below would still run.
        if (IsSkipped() || HasFatalFailure()) return;
        esegui(QStringLiteral("INSERT INTO [Anagrafica Clienti] ([Codice Cliente], [Ragione Sociale], [Località], "
                              "[SottocontoApparten]) VALUES ('000012', 'Rossi Spa', 'Torino', '0601001')"));
        // The two suppliers sit under different sub-accounts on purpose: 000021 exists but belongs
        // to 1402001, so CampoCliFor can offer it to account 1401001 and see it refused.
        esegui(QStringLiteral("INSERT INTO [Anagrafica Fornitori] ([Codice Cliente], [Ragione Sociale], "
                              "[SottocontoApparten]) VALUES ('000020', 'Verdi Srl', '1401001'), "
                              "('000021', 'Neri Srl', '1402001')"));
        apri();
        modoDati();
        // Register type 0 with an empty causal type is the starting state of each test; those that
        // depend on a VAT register overwrite both strings themselves.
        w->str_TipoRegistroIva = QStringLiteral("0");
        w->str_TipoCausale = QString();
    }
    // Fills the row fields as the settlement window does, then inserts.
    void inserisci(const QString& dare, const QString& avere, const QString& importo = QStringLiteral("10,00"),
                   const QString& descrizione = {}, const QString& cliFor = {}) {
        // The handler is called directly and the focus never moves, so what the fields do on being
        // entered or left plays no part. The row may still be refused, and callers have to look at
        // the grid to know.
        w->txtDare->setText(dare);
        w->txtAvere->setText(avere);
        w->txtCliFor->setText(cliFor);
        w->txtCausale->setText(QStringLiteral("01"));
        w->txtImporto->SetText(importo);
        w->txtDescrizione->setText(descrizione);
        w->cmdIns_Click();
    }
    QStringList colonna(int c) const {
        QStringList l;
        // Starts at 1 to leave out the heading. With no entries the list is empty, so calling
        // last() on it needs at least one row.
        for (int r = 1; r < w->vsMovimenti->Rows(); ++r) l << w->vsMovimenti->TextMatrix(r, c);
        return l;
    }
    // With 0 the selection is only cleared: the grid's current row stays where it was. A test that
    // wants the heading as the current row has to call setRow(0) itself, as Rimozione does.
    void seleziona(int riga) {
        for (int r = 1; r < w->vsMovimenti->Rows(); ++r) w->vsMovimenti->setIsSelected(r, false);
        if (riga > 0) {
            w->vsMovimenti->setRow(riga);
            w->vsMovimenti->setIsSelected(riga, true);
        }
    }
};

// A new row goes right after the selected row, at the end otherwise.
TEST_P(Righe, PosizioneInserimento) {
    inserisci(QStringLiteral("0802001"), QString(), QStringLiteral("1,00"), QStringLiteral("uno"));
    EXPECT_EQ(colonna(6), QStringList{QStringLiteral("uno")});
    // The inserted row becomes the selected one. That is why the next four inserts, made without
    // selecting anything, come out in typing order: each lands after the one before it.
    EXPECT_EQ(w->vsMovimenti->SelectedRows(), std::vector<int>{1});
    EXPECT_TRUE(w->bool_DatiModificati);
    EXPECT_TRUE(w->txtDare->text().isEmpty());
    // The braces pass an empty QString and not the default of 10,00, so these rows are inserted
    // with an empty amount.
    for (const char* d : {"due", "tre", "quattro", "cinque"}) inserisci(QStringLiteral("0802001"), QString(), {}, QString::fromUtf8(d));
    EXPECT_EQ(colonna(6), (QStringList{"uno", "due", "tre", "quattro", "cinque"}));
    seleziona(2);
    inserisci(QString(), QStringLiteral("0802002"), {}, QStringLiteral("dopo due"));
    EXPECT_EQ(colonna(6), (QStringList{"uno", "due", "dopo due", "tre", "quattro", "cinque"}));
    // Inserted after row 2, the new entry is row 3 and takes over the selection; the former rows 3
    // to 5 move down by one.
    EXPECT_EQ(w->vsMovimenti->SelectedRows(), std::vector<int>{3});
    // Selecting the last row makes "after the selected row" and "at the end" the same place, the
    // boundary between the two rules.
    seleziona(w->vsMovimenti->Rows() - 1);
    inserisci(QStringLiteral("0802001"), QString(), {}, QStringLiteral("ultima"));
    EXPECT_EQ(colonna(6).last(), QStringLiteral("ultima"));
    // The insert above left its own row selected, so the selection has to be cleared to reach the
    // case without one.
    seleziona(0);
    inserisci(QStringLiteral("0802001"), QString(), {}, QStringLiteral("senza selezione"));
    EXPECT_EQ(colonna(6).last(), QStringLiteral("senza selezione"));
    // The heading plus eight entries: five at first, then "dopo due", "ultima" and "senza
    // selezione".
    EXPECT_EQ(w->vsMovimenti->Rows(), 9);
}

// A change keeps the hidden values the row was brought back with; an insert
// from the same fields gets none; the settlement window's due-date key stays.
TEST_P(Righe, VariazioneEValoriNascosti) {
    QStringList celle(16);
    celle[0] = QStringLiteral("0802001");
    celle[4] = QStringLiteral("01");
    celle[5] = QStringLiteral("5,00");
    // The bar is ordinary text here: it has to come through the trip from grid to field and back
    // without splitting the cell.
    celle[6] = QStringLiteral("a|b con barra");
    // Each hidden cell gets a text naming its own column, so a value that is lost or shifted shows
    // which column it came from.
    for (int c = 8; c <= 15; ++c) celle[c] = QStringLiteral("h%1").arg(c);
    w->vsMovimenti->InsertRow(celle);
    seleziona(1);
    w->vsMovimenti_DblClick();
    EXPECT_EQ(w->txtDare->text(), QStringLiteral("0802001"));
    EXPECT_EQ(w->txtImporto->Text(), QStringLiteral("5,00"));
    EXPECT_EQ(w->txtDescrizione->text(), QStringLiteral("a|b con barra"));
    // Of the hidden cells this is the one that also surfaces in a member: column 15 goes to
    // str_KeyScadenze when the row is loaded.
    EXPECT_EQ(w->str_KeyScadenze, QStringLiteral("h15"));
    EXPECT_EQ(w->stbStato->Panel(4)->Text(), QStringLiteral("Variazione"));
    // No proposal over a row being changed.
    w->txtAvere->clear();
    w->txtAvere->setFocus();
    // Lets any work queued by the focus change run before the check; otherwise the field could
    // look empty only because the proposal had not arrived yet.
    QApplication::processEvents();
    EXPECT_TRUE(w->txtAvere->text().isEmpty());

    w->txtImporto->SetText(QStringLiteral("6,00"));
    w->cmdVar_Click();
    // The change is written over the selected row, so the count stays at the heading plus one. It
    // is an ASSERT because the cells of row 1 are read next.
    ASSERT_EQ(w->vsMovimenti->Rows(), 2);
    EXPECT_EQ(w->vsMovimenti->TextMatrix(1, 5), QStringLiteral("6,00"));
    EXPECT_EQ(w->vsMovimenti->TextMatrix(1, 6), QStringLiteral("a|b con barra"));
    for (int c = 8; c <= 15; ++c) EXPECT_EQ(w->vsMovimenti->TextMatrix(1, c), QStringLiteral("h%1").arg(c)) << c;
    EXPECT_EQ(w->stbStato->Panel(4)->Text(), QString());

    // The same row is loaded again but ended with an insert: the visible cells are copied into a
    // new row 2, the hidden ones are not.
    seleziona(1);
    w->vsMovimenti_DblClick();
    w->cmdIns_Click();
    ASSERT_EQ(w->vsMovimenti->Rows(), 3);
    EXPECT_EQ(w->vsMovimenti->TextMatrix(2, 6), QStringLiteral("a|b con barra"));
    for (int c = 8; c <= 15; ++c) EXPECT_TRUE(w->vsMovimenti->TextMatrix(2, c).isEmpty()) << c;

    // The flag decides whether str_KeyScadenze reaches column 15. With it set, 123 is written to
    // row 3; with it cleared, 124 is left out of row 4, although the member holds a value both
    // times.
    w->autoFillingSaldaconto = true;
    w->str_KeyScadenze = QStringLiteral("123");
    inserisci(QStringLiteral("0802001"), QString());
    EXPECT_EQ(w->vsMovimenti->TextMatrix(3, 15), QStringLiteral("123"));
    w->autoFillingSaldaconto = false;
    w->str_KeyScadenze = QStringLiteral("124");
    inserisci(QStringLiteral("0802001"), QString());
    EXPECT_TRUE(w->vsMovimenti->TextMatrix(4, 15).isEmpty());

    // A change with nothing selected beeps and changes nothing.
    seleziona(0);
    // A different account from the one in the grid, so a change that wrote to any row would show
    // up in the comparison of column 0 below.
    w->txtDare->setText(QStringLiteral("0802002"));
    w->txtCausale->setText(QStringLiteral("01"));
    const int beeps = ui.beeps;
    w->cmdVar_Click();
    EXPECT_EQ(ui.beeps, beeps + 1);
    EXPECT_EQ(colonna(0), (QStringList{"0802001", "0802001", "0802001", "0802001"}));
}

// Removal: the selected row; with none the last; with the heading nothing.
TEST_P(Righe, Rimozione) {
    for (const char* d : {"uno", "due", "tre"}) inserisci(QStringLiteral("0802001"), QString(), {}, QString::fromUtf8(d));
    seleziona(1);
    w->cmdCanc_Click();
    EXPECT_EQ(colonna(6), (QStringList{"due", "tre"}));
    // Clearing the selection leaves "due" and "tre" unselected, and the removal then takes the
    // last of them.
    seleziona(0);
    w->cmdCanc_Click();
    EXPECT_EQ(colonna(6), QStringList{QStringLiteral("due")});
    // Nothing is selected at this point either; what differs from the step before is the current
    // row. On the heading the removal must not fall back to the last entry.
    w->vsMovimenti->setRow(0);
    w->cmdCanc_Click();
    EXPECT_EQ(colonna(6), QStringList{QStringLiteral("due")});
    // Cutting the grid to its heading gives the empty case: the heading itself must survive the
    // removal.
    w->vsMovimenti->setRows(1);
    w->cmdCanc_Click();
    EXPECT_EQ(w->vsMovimenti->Rows(), 1);
}

// The row checks in their order, each with its message and what it leaves.
TEST_P(Righe, ControlliRiga) {
    // The message field codes the outcome: nullptr means a beep and no row, an empty string means
    // the row goes in, and any other text is the refusal expected, with its title.
    struct Caso {
        const char *dare, *avere, *cliFor, *causale, *tipoRegistro, *tipoCausale, *messaggio, *titolo;
    };
    // The first refusals use codes one digit short of and one digit beyond 0802001, so neither a
    // prefix nor an extension of a real account passes. The later ones pair register and causal
    // type: with a customer account 3/2 and 4/3 are refused, while 3/0, 4/1, 3/7 and 4/8 pass. The
    // last case shows that 3/2 also passes when no customer or supplier account is involved.
    const Caso casi[] = {
        {"", "", "", "01", "0", "", nullptr, nullptr},
        {"080200", "", "", "01", "0", "", "Codice inesistente.", "Prima nota - Dare"},
        {"08020011", "", "", "01", "0", "", "Codice inesistente.", "Prima nota - Dare"},
        {"0802001", "0802009", "", "01", "0", "", "Codice inesistente.", "Prima nota - Avere"},
        {"0601001", "1401001", "000012", "01", "0", "", "Impossibile introdurre entrambi i conti cli/for", "Prima nota"},
        {"0601001", "0802001", "", "01", "0", "", "Codice cliente obbligatorio.", "Prima nota"},
        {"0802001", "1401001", "", "01", "0", "", "Codice fornitore obbligatorio.", "Prima nota"},
        {"0802001", "", "", "", "0", "", "Campo obbligatorio.\nCaus.", "Prima nota"},
        {"0601001", "", "000012", "01", "3", "2",
         "Impossibile introdurre Clienti/Fornitori in registrazioni di Costo o Corrispettivo.", "Prima nota"},
        {"0601001", "", "000012", "01", "4", "3",
         "Impossibile introdurre Clienti/Fornitori in registrazioni di Costo o Corrispettivo.", "Prima nota"},
        {"0601001", "", "000012", "01", "3", "0", "", nullptr},
        {"0601001", "", "000012", "01", "4", "1", "", nullptr},
        {"0601001", "", "000012", "01", "3", "7", "", nullptr},
        {"0601001", "", "000012", "01", "4", "8", "", nullptr},
        {"0802001", "", "", "01", "3", "2", "", nullptr},
    };
    for (const Caso& c : casi) {
        w->vsMovimenti->setRows(1);
        // The marker could still be set from an earlier case with a customer or supplier account,
        // and would then influence the next one.
        w->str_IndClientefornitore.clear();
        w->str_TipoRegistroIva = QString::fromUtf8(c.tipoRegistro);
        w->str_TipoCausale = QString::fromUtf8(c.tipoCausale);
        ui.messages.clear();
        const int beeps = ui.beeps;
        w->txtDare->setText(QString::fromUtf8(c.dare));
        w->txtAvere->setText(QString::fromUtf8(c.avere));
        w->txtCliFor->setText(QString::fromUtf8(c.cliFor));
        w->txtCausale->setText(QString::fromUtf8(c.causale));
        w->cmdIns_Click();
        // The null test comes first because it guards the dereference: a nullptr message is the
        // case that only beeps.
        const bool inserita = c.messaggio && !*c.messaggio;
        EXPECT_EQ(w->vsMovimenti->Rows(), inserita ? 2 : 1) << c.dare << "/" << c.avere;
        if (!c.messaggio) {
            EXPECT_TRUE(ui.messages.empty());
            EXPECT_EQ(ui.beeps, beeps + 1);
        } else if (!inserita) {
            // Comparing the whole list means exactly one message: the first check that fails ends
            // the insert. It is an ASSERT because the first message is read on the next line.
            ASSERT_EQ(messaggi(), QStringList{QString::fromUtf8(c.messaggio)}) << c.dare << "/" << c.avere;
            EXPECT_EQ(ui.messages[0].title, QString::fromUtf8(c.titolo));
        }
        QApplication::processEvents();
        // A missing code does more than refuse the row: it opens the customer field and puts the
        // focus there, so the user can type what is lacking.
        if (QByteArray(c.messaggio ? c.messaggio : "").startsWith("Codice cliente") ||
            QByteArray(c.messaggio ? c.messaggio : "").startsWith("Codice fornitore")) {
            EXPECT_TRUE(w->txtCliFor->isEnabled());
            EXPECT_EQ(focus(), w->txtCliFor);
        }
        if (QByteArray(c.titolo ? c.titolo : "").endsWith("Avere")) {
            EXPECT_EQ(focus(), w->txtAvere);
        }
        // Refused rows leave their text in the fields, so these are emptied before the next case.
        w->Azzera_campi_inserimento_contabili();
    }

    // The causal's admitted accounts: Yes corrects, No inserts.
    w->vsMovimenti->setRows(1);
    w->str_TipoRegistroIva = QStringLiteral("0");
    // The entry 0802 lets 0802001 through without a question but not 0701001, so only the credit
    // account is asked about in the first insert.
    w->arr_SottocontiAmmessi[1] = Variant(QStringLiteral("0802"));
    ui.messages.clear();
    // The answer has to be in place before the insert, since the question is asked while the
    // handler runs.
    ui.answer(vbYes);
    inserisci(QStringLiteral("0802001"), QStringLiteral("0701001"));
    // The two lines of this question are separated by a carriage return, not by the line feed that
    // the "Campo obbligatorio." message uses.
    EXPECT_EQ(messaggi(), QStringList{QStringLiteral("Conto Avere incoerente con la causale.") + QChar(13) +
                                      QStringLiteral("Vuoi correggere?")});
    EXPECT_EQ(ui.messages[0].style, vbYesNo + vbQuestion);
    EXPECT_EQ(w->vsMovimenti->Rows(), 1);
    ui.messages.clear();
    // Both accounts of the next row fall outside 0802, so two questions follow and each needs its
    // answer.
    ui.answer(vbNo);
    ui.answer(vbNo);
    inserisci(QStringLiteral("0701002"), QStringLiteral("0701001"));
    EXPECT_EQ(messaggi().size(), 2);
    EXPECT_TRUE(messaggi().at(0).startsWith(QStringLiteral("Conto Dare incoerente")));
    EXPECT_EQ(w->vsMovimenti->Rows(), 2);
}

// The totals of a sales, a purchase and other entries, and the label.
TEST_P(Righe, Totali) {
    struct Riga { const char *dare, *avere, *cliFor, *importo; };
    // The first three members are the side the VAT goes on, the register type and the causal type.
    // The last three are the expected debit minus credit balance, the expected VAT balance and
    // whether the label shows.
    struct Caso {
        const char *lato, *tipo, *kind;
        std::vector<Riga> righe;
        std::vector<std::pair<const char*, const char*>> iva;
        bool rsm;
        const char *totale, *quadraturaIva;
        bool etichetta;
    };
    // In the first case debits of 122 less credits of 100 less VAT of 22 on the credit side give
    // 0, and the customer row of 122 matches 100 + 22. Without the customer code the same amounts
    // leave the VAT balance at -122; the purchase counterpart gives +122. In the 78,00 case the
    // debit of 100 is reduced by the 22 of VAT. With an empty side the VAT rows count in neither
    // balance, so 10 stays 10.
    const std::vector<Caso> casi = {
        {"Avere", "1", "0", {{"0601001", "", "000012", "122,00"}, {"", "0802001", "", "100,00"}}, {{"100,00", "22,00"}},
         false, "0,00", "0,00", false},
        {"Avere", "1", "0", {{"0601001", "", "", "122,00"}, {"", "0802001", "", "100,00"}}, {{"100,00", "22,00"}},
         false, "0,00", "-122,00", true},
        {"Dare", "2", "0", {{"", "1401001", "000020", "122,00"}, {"0802001", "", "", "100,00"}}, {{"100,00", "22,00"}},
         false, "0,00", "0,00", false},
        {"Dare", "2", "2", {{"", "0802002", "", "122,00"}, {"0802001", "", "", "100,00"}}, {{"100,00", "22,00"}},
         false, "0,00", "0,00", false},
        {"Dare", "2", "0", {{"", "0802002", "", "122,00"}, {"0802001", "", "", "100,00"}}, {{"100,00", "22,00"}},
         false, "0,00", "122,00", true},
        {"Avere", "3", "2", {{"0802001", "", "", "122,00"}, {"", "0802002", "", "100,00"}}, {{"100,00", "22,00"}},
         false, "0,00", "0,00", false},
        {"Avere", "6", ":", {{"0601001", "", "000012", "122,00"}, {"", "0802002", "", "100,00"}}, {{"100,00", "22,00"}},
         false, "0,00", "122,00", true},
        {"Avere", "8", ";", {{"0802001", "", "", "100,00"}}, {{"100,00", "22,00"}}, false, "78,00", "0,00", true},
        {"Dare", "6", "4", {{"0601001", "", "000012", "50,00"}, {"", "0802002", "", "50,00"}}, {}, false, "0,00",
         "-50,00", true},
        {"Avere", "1", "0", {{"0601001", "", "", "122,00"}, {"", "0802001", "", "100,00"}}, {{"100,00", "22,00"}}, true,
         "0,00", "-122,00", false},
        {"", "0", "", {{"0802001", "", "", "10,00"}}, {{"100,00", "22,00"}}, false, "10,00", "0,00", true},
    };
    for (size_t i = 0; i < casi.size(); ++i) {
        const Caso& c = casi[i];
        w->vsMovimenti->setRows(1);
        w->vsIVA->setRows(1);
        w->txtDareAvereIva->setText(QString::fromUtf8(c.lato));
        w->str_TipoRegistroIva = QString::fromUtf8(c.tipo);
        w->str_TipoCausale = QString::fromUtf8(c.kind);
        w->bool_ContabilitaRSM = c.rsm;
        // The rows go straight into the grid and skip the checks of cmdIns_Click. Some cases need
        // that: a customer account without its code would be refused there.
        for (const Riga& r : c.righe) {
            QStringList celle(16);
            celle[0] = QString::fromUtf8(r.dare);
            celle[1] = QString::fromUtf8(r.avere);
            celle[3] = QString::fromUtf8(r.cliFor);
            celle[5] = QString::fromUtf8(r.importo);
            w->vsMovimenti->InsertRow(celle);
        }
        for (const auto& [imponibile, imposta] : c.iva) {
            // In the VAT grid the taxable amount is column 2 and the tax column 3.
            QStringList celle(16);
            celle[2] = QString::fromUtf8(imponibile);
            celle[3] = QString::fromUtf8(imposta);
            w->vsIVA->InsertRow(celle);
        }
        w->Aggiorna_Totali();
        EXPECT_EQ(w->txtTotali[0]->text(), QString::fromUtf8(c.totale)) << i;
        EXPECT_EQ(w->txtTotali[1]->text(), QString::fromUtf8(c.quadraturaIva)) << i;
        // The label shows when either balance is not zero, except with bool_ContabilitaRSM set,
        // where it stays hidden even at -122. isHidden() is read because isVisible() would also
        // depend on the parent windows being shown.
        EXPECT_EQ(!w->lblQuadratura->isHidden(), c.etichetta) << i;
        EXPECT_EQ(w->cmdGenFatIntAut->isEnabled(), !c.iva.empty()) << i;
    }
    w->bool_ContabilitaRSM = false;
}

// The VAT sums used by the save and the fixed-asset movements.
TEST_P(Righe, SommeIva) {
    EXPECT_EQ(vb::AsText(w->GetTotaleDocumento()), QStringLiteral("0"));
    // Both rows count in the document total: 100 + 22 + 1000.50 + 220.11 = 1342.61. Column 4 is
    // the non-deductible percentage and column 6 its account.
    for (const auto& r : {QStringList{"", "", "100,00", "22,00", "50", "", "0701001"},
                          QStringList{"", "", "1.000,50", "220,11", "40", "", ""}}) {
        QStringList celle = r;
        while (celle.size() < 16) celle << QString();
        w->vsIVA->InsertRow(celle);
    }
    EXPECT_EQ(mcr::ConvertiInCurrency(w->GetTotaleDocumento()), mcr::ConvertiInCurrency(Variant(QStringLiteral("1342,61"))));
    EXPECT_DOUBLE_EQ(w->GetTotaleImponibile(), 1100.5);
    // Only the first row counts, 50% of 22. The second has 40% of 220.11 but no account in column
    // 6, so its share is left out.
    EXPECT_DOUBLE_EQ(w->GetTotaleIvaIndeducibile(), 11.0);
    // Each row's share rounded once, as its transfer is posted: 0.025 twice is 0.06.
    for (int i = 0; i < 2; ++i) {
        QStringList celle{"", "", "0,10", "0,05", "50", "", "0701001"};
        while (celle.size() < 16) celle << QString();
        w->vsIVA->InsertRow(celle);
    }
    // Each of the two new rows adds 0.025 rounded to 0.03, so 11 becomes 11.06. Adding first and
    // rounding at the end would give 11.05.
    EXPECT_DOUBLE_EQ(w->GetTotaleIvaIndeducibile(), 11.06);
}

// The amount proposed on entering an empty amount: the VAT balance where the
// table applies, else the balance of debits and credits.
TEST_P(Righe, PropostaImporto) {
    // The first three members are the VAT side, the register type and the causal type; the three
    // flags say whether the debit account, the credit account and the customer code are filled in.
    struct Caso {
        const char *S, *R, *T;
        bool D, A, C;
        const char* atteso;
    };
    // Totals: D/A 100 (debits exceed), VAT -122.
    const Caso casi[] = {
        {"Avere", "1", "0", true, false, true, "122,00"},  {"Avere", "1", "0", true, false, false, "0,00"},
        {"Avere", "1", "0", false, true, false, "100,00"}, {"Dare", "2", "2", false, true, false, "122,00"},
        {"Dare", "2", "0", false, true, false, "100,00"},  {"Dare", "2", "0", false, true, true, "122,00"},
        {"Dare", "3", "2", false, true, false, "122,00"},  {"Avere", "3", "2", true, false, false, "122,00"},
        {"Avere", "4", "2", true, false, false, "0,00"},   {"", "0", "", false, true, false, "100,00"},
        {"Dare", "9", "0", true, true, true, "122,00"},    {"#", "1", "2", true, true, false, "0,00"},
    };
    // Where the VAT balance applies, its sign is dropped: -122 is proposed as 122,00. Elsewhere
    // the plain balance decides: with debits 100 ahead a credit row is offered 100,00 and a debit
    // row 0,00, since a further debit would only widen the gap.
    for (const Caso& c : casi) {
        // The balances are written into the total fields while both grids stay empty, so the
        // proposal is seen to work from these texts and not from the rows.
        w->txtTotali[0]->setText(QStringLiteral("100,00"));
        w->txtTotali[1]->setText(QStringLiteral("-122,00"));
        w->txtDareAvereIva->setText(QString::fromUtf8(c.S));
        w->str_TipoRegistroIva = QString::fromUtf8(c.R);
        w->str_TipoCausale = QString::fromUtf8(c.T);
        w->txtDare->setText(c.D ? QStringLiteral("0802001") : QString());
        w->txtAvere->setText(c.A ? QStringLiteral("0802002") : QString());
        w->txtCliFor->setText(c.C ? QStringLiteral("000012") : QString());
        w->txtImporto->SetText(QString());
        w->ProponiImporto();
        EXPECT_EQ(w->txtImporto->Text(), QString::fromUtf8(c.atteso)) << c.S << c.R << c.T << c.D << c.A << c.C;
    }
    // Credits exceeding debits.
    w->txtDareAvereIva->clear();
    w->txtTotali[0]->setText(QStringLiteral("-30,00"));
    // With both accounts filled the debit one decides: 30,00 is proposed just as for a debit row
    // alone.
    for (const auto& [d, a, atteso] : {std::tuple{true, false, "30,00"}, std::tuple{false, true, "0,00"},
                                       std::tuple{true, true, "30,00"}}) {
        w->txtDare->setText(d ? QStringLiteral("0802001") : QString());
        w->txtAvere->setText(a ? QStringLiteral("0802002") : QString());
        // The amount is not emptied between these cases, and 30,00 still gives way to 0,00. Called
        // directly, ProponiImporto overwrites what is there; sparing a typed amount happens only
        // on entering the field.
        w->ProponiImporto();
        EXPECT_EQ(w->txtImporto->Text(), QString::fromUtf8(atteso)) << d << a;
    }
    // Entering the amount: proposed only when it is 0.
    w->txtTotali[0]->setText(QStringLiteral("100,00"));
    w->txtDare->clear();
    w->txtAvere->setText(QStringLiteral("0802002"));
    w->txtCliFor->clear();
    // A customer marker left without a code would send the focus to the customer field instead of
    // letting the amount be entered.
    w->str_IndClientefornitore.clear();
    w->txtImporto->SetText(QString());
    w->txtImporto->lineEdit()->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(w->txtImporto->Text(), QStringLiteral("100,00"));
    // The focus has to leave the amount first: setting it again on the field that already has it
    // would not count as entering.
    w->txtDescrizione->setFocus();
    w->txtImporto->SetText(QStringLiteral("7,00"));
    w->txtImporto->lineEdit()->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(w->txtImporto->Text(), QStringLiteral("7,00"));
}

// The amount proposed on entering the field is selected whole, however the focus
// came (Tab, Shift+Tab, a click): the first digit typed replaces it.
TEST_P(Righe, ImportoPropostoSostituitoDallaPrimaCifra) {
    w->txtTotali[0]->setText(QStringLiteral("100,00"));
    struct Caso { const char* dare; const char* avere; const char* proposta; };
    // Debits exceed: a credit row is proposed the difference, a debit row 0.
    for (const Caso c : {Caso{"", "0802002", "100,00"}, Caso{"0802001", "", "0,00"}}) {
        for (const char* via : {"Tab", "Shift+Tab", "clic"}) {
            SCOPED_TRACE(std::string(via) + " " + c.proposta);
            attiva();
            w->txtDare->setText(QString::fromUtf8(c.dare));
            w->txtAvere->setText(QString::fromUtf8(c.avere));
            w->txtCausale->setText(QStringLiteral("01"));
            // Parks the focus outside the amount so that each route really enters it. This is also
            // the starting point for Shift+Tab, because the description follows the amount in Tab
            // order.
            w->txtDescrizione->setFocus();
            QApplication::processEvents();
            w->txtImporto->SetText(QString());
            QLineEdit* importo = w->txtImporto->lineEdit();
            if (QString::fromUtf8(via) == QLatin1String("Tab")) {
                w->txtCausale->setFocus();
                QApplication::processEvents();
                QTest::keyClick(w->txtCausale, Qt::Key_Tab);
            } else if (QString::fromUtf8(via) == QLatin1String("Shift+Tab")) {
                QTest::keyClick(w->txtDescrizione, Qt::Key_Backtab, Qt::ShiftModifier);
            } else {
                // The click falls near the right edge, where a plain click would only place the
                // cursor, so the selection has to hold against the mouse as well.
                QTest::mouseClick(importo, Qt::LeftButton, Qt::NoModifier, QPoint(importo->width() - 4, importo->height() / 2));
            }
            QApplication::processEvents();
            // A row check may have moved the focus elsewhere; the collected messages are printed
            // to show which one did.
            ASSERT_EQ(focus(), importo) << messaggi().join('\n').toStdString();
            EXPECT_EQ(w->txtImporto->Text(), QString::fromUtf8(c.proposta));
            // If the proposal were not selected, the digits would be added to 100,00 or 0,00
            // instead of giving 1.220,00.
            QTest::keyClicks(importo, QStringLiteral("1220"));
            EXPECT_EQ(w->txtImporto->Text(), QStringLiteral("1.220,00"));
        }
    }
}

// Account fields: letters search the descriptions, a short code the codes; the
// chosen code is checked as it is; a customer account opens the customer field.
TEST_P(Righe, CampiConto) {
    Lista lista;
    // The reply is prepared before the Tab, because the list opens and is answered while the field
    // is being left.
    rispondiLista(&lista, 1);
    digita(w->txtDare, QStringLiteral("cassa"));
    tab(w->txtDare);
    EXPECT_TRUE(lista.sql.contains(QStringLiteral("cassa"), Qt::CaseInsensitive)) << lista.sql.toStdString();
    EXPECT_EQ(w->txtDare->text().size(), 7);
    EXPECT_FALSE(w->txtDare->text().contains(QLatin1Char('.')));
    EXPECT_FALSE(w->txtDesSottoconti->text().isEmpty());
    EXPECT_FALSE(w->txtDescr->text().isEmpty());
    EXPECT_FALSE(w->txtSaldo->text().isEmpty());
    EXPECT_FALSE(mfc::RicercaF4InCorso);

    Lista codici;
    // Here the list is cancelled: the partial code is wiped and not left in the field as if it
    // were an account.
    rispondiLista(&codici, Esc);
    digita(w->txtAvere, QStringLiteral("0101"));
    tab(w->txtAvere);
    EXPECT_FALSE(codici.sql.isEmpty());
    EXPECT_TRUE(w->txtAvere->text().isEmpty());

    // A customer account: the customer field opens; emptied again, it closes.
    digita(w->txtDare, QStringLiteral("0601001"));
    tab(w->txtDare);
    EXPECT_EQ(w->str_IndClientefornitore, QStringLiteral("C"));
    EXPECT_TRUE(w->txtCliFor->isEnabled());
    // A short code is padded with zeros to six characters on leaving the field, and the customer's
    // name and town are then shown.
    digita(w->txtCliFor, QStringLiteral("12"));
    tab(w->txtCliFor);
    EXPECT_EQ(w->txtCliFor->text(), QStringLiteral("000012"));
    EXPECT_EQ(w->txtDescr->text(), QStringLiteral("Rossi Spa"));
    EXPECT_EQ(w->txtDescr2->text(), QStringLiteral("Torino"));
    // Tab has carried the focus onward, so it is brought back to the debit account by hand;
    // emptying that account must undo the marker, the open field and the code together.
    w->txtDare->setFocus();
    QApplication::processEvents();
    digita(w->txtDare, QString());
    tab(w->txtDare);
    EXPECT_TRUE(w->str_IndClientefornitore.isEmpty());
    EXPECT_FALSE(w->txtCliFor->isEnabled());
    EXPECT_TRUE(w->txtCliFor->text().isEmpty());

    // An unknown 7-digit code: "Codice inesistente.", the focus stays.
    ui.messages.clear();
    digita(w->txtDare, QStringLiteral("0802999"));
    tab(w->txtDare);
    EXPECT_EQ(messaggi(), QStringList{QStringLiteral("Codice inesistente.")});
    EXPECT_EQ(focus(), w->txtDare);
}

// The row's causal takes as many characters as a causal code has, and Shift+Tab
// from it goes back to the accounts whether they are typed or still empty.
TEST_P(Righe, CausaleDellaRigaEShiftTab) {
    EXPECT_EQ(client::MaxLength(w->txtCausale), 3);
    w->txtCausale->setFocus();
    QApplication::processEvents();
    // Seven keys are sent so that the limit is seen to work on typing, not only as a property of
    // the field.
    QTest::keyClicks(w->txtCausale, QStringLiteral("ABCDEFG"));
    EXPECT_EQ(w->txtCausale->text(), "ABC");
    w->txtCausale->clear();
    struct Caso {
        const char *nome, *dare;
        QLineEdit* atteso;
    };
    // The typed account is not a customer or supplier one, so the customer field stays closed and
    // Tab goes from the credit account straight to the causal. Going back therefore ends on the
    // credit account in both cases.
    const Caso casi[] = {{"accounts empty", "", w->txtAvere}, {"debit typed", "0802001", w->txtAvere}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        w->txtDare->setFocus();
        QApplication::processEvents();
        digita(w->txtDare, QString::fromLatin1(c.dare));
        tab(w->txtDare);
        ASSERT_EQ(focus(), w->txtAvere);
        tab(w->txtAvere);
        ASSERT_EQ(focus(), w->txtCausale);
        // Qt reports Shift+Tab as its own key, Key_Backtab, so sending Key_Tab with the modifier
        // would not be the same event.
        QTest::keyClick(w->txtCausale, Qt::Key_Backtab, Qt::ShiftModifier);
        QApplication::processEvents();
        EXPECT_EQ(focus(), c.atteso) << (focus() ? focus()->objectName().toStdString() : std::string("none"));
        w->txtDare->clear();
        w->txtAvere->clear();
        w->txtCausale->clear();
    }
}

// The list's choice is never listed again, even when its code is short or not
// numeric: it is checked as it is.
TEST_P(Righe, SceltaDallaListaNonRiapreLaLista) {
    // The three parts join to 080201, six digits instead of seven. Typed by hand, a code that
    // short would start a search, which makes it the one to tell a choice from typed text.
    esegui(QStringLiteral("INSERT INTO [Piano Dei Conti] ([Gruppo], [Conto], [Sottoconto], [Descrizione]) "
                          "VALUES ('08', '02', '01', 'CONTO CORTO')"));
    Lista lista;
    rispondiLista(&lista, 1);
    digita(w->txtDare, QStringLiteral("conto corto"));
    ui.messages.clear();
    tab(w->txtDare);
    QApplication::processEvents();
    // Makes sure that a list really opened; without it the checks below would say nothing about
    // the choice made from it.
    EXPECT_FALSE(lista.righe.empty());
    EXPECT_EQ(w->txtDare->text(), QStringLiteral("080201"));
    // The single message shows that the chosen code went to the account check and was refused
    // there, and did not start a second search.
    EXPECT_EQ(messaggi(), QStringList{QStringLiteral("Codice inesistente.")});
    EXPECT_FALSE(mfc::RicercaF4InCorso);
}

// The customer or supplier code: of another account refused, both accounts
// refused, F3 on a row without one only formats the code.
TEST_P(Righe, CampoCliFor) {
    // setText alone does not run the account field's own checks, so the supplier marker and the
    // opened field are set up by hand.
    w->txtAvere->setText(QStringLiteral("1401001"));
    w->str_IndClientefornitore = QStringLiteral("F");
    mfc::AbilitaControllo(w->txtCliFor);
    // 000021 exists, but under 1402001, while the credit account is 1401001. The refusal therefore
    // concerns the account and not the code, which stays in the field, already padded.
    digita(w->txtCliFor, QStringLiteral("21"));
    ui.messages.clear();
    tab(w->txtCliFor);
    EXPECT_EQ(messaggi(), QStringList{QStringLiteral(
                              "Codice cliente/fornitore fornitore inesistente o non appartenente al sottoconto specificato.")});
    EXPECT_EQ(focus(), w->txtCliFor);
    EXPECT_EQ(w->txtCliFor->text(), QStringLiteral("000021"));
    digita(w->txtCliFor, QStringLiteral("20"));
    tab(w->txtCliFor);
    EXPECT_EQ(w->txtDescr->text(), QStringLiteral("Verdi Srl"));

    // The debit account is now a customer one while the credit account is still a supplier one, so
    // even a code that was accepted a moment ago is refused.
    w->txtDare->setText(QStringLiteral("0601001"));
    digita(w->txtCliFor, QStringLiteral("20"));
    ui.messages.clear();
    tab(w->txtCliFor);
    // value(0) returns an empty string when there is no message, so the check fails cleanly
    // instead of reading outside the list.
    EXPECT_EQ(messaggi().value(0), QStringLiteral("Impossibile introdurre entrambi i conti cli/for"));
    EXPECT_EQ(focus(), w->txtCliFor);

    w->txtDare->clear();
    w->txtAvere->clear();
    w->str_IndClientefornitore.clear();
    w->txtCliFor->setText(QStringLiteral("7"));
    QTest::keyClick(w->txtCliFor, Qt::Key_F3);
    EXPECT_EQ(w->txtCliFor->text(), QStringLiteral("000007"));

    // The description and the amount want the code of a customer row.
    w->txtCliFor->clear();
    w->str_IndClientefornitore = QStringLiteral("C");
    ui.messages.clear();
    w->txtDescrizione->setFocus();
    QApplication::processEvents();
    // Exactly one message: sending the focus back to the code must not set off the same check
    // again.
    EXPECT_EQ(messaggi(), QStringList{QStringLiteral("Codice cliente obbligatorio.")});
    EXPECT_EQ(focus(), w->txtCliFor);
}

// The description proposed from the causal's register type; F6 without the
// ledger window only beeps, and asks for the code of a customer row first.
TEST_P(Righe, DescrizioneEMastrino) {
    w->str_TipoRegistroIva = QStringLiteral("0");
    riga(QStringLiteral("0601001"), QString(), QStringLiteral("000012"), QStringLiteral("C"), QStringLiteral("Versamento"));
    w->txtDescrizione->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(w->txtDescrizione->text(), QStringLiteral("Versamento"));

    const int beeps = ui.beeps;
    w->txtDare->setFocus();
    // The account is emptied with the focus already on it, so the first F6 finds nothing to show;
    // the second, after 0601001 is put back, finds a customer account.
    w->txtDare->clear();
    QTest::keyClick(w->txtDare, Qt::Key_F6);
    EXPECT_EQ(ui.beeps, beeps + 1);
    w->txtDare->setText(QStringLiteral("0601001"));
    ui.messages.clear();
    QTest::keyClick(w->txtDare, Qt::Key_F6);
    EXPECT_EQ(messaggi(),
              QStringList{QStringLiteral("Indicare il codice del cliente per il quale visualizzare il mastrino.")});
    EXPECT_EQ(ui.message(0).style, vbInformation);
}

// The accounts' description: both joined by " - ", one alone, unknown ones silent.
TEST_P(Righe, DescrizioneDareAvere) {
    EXPECT_EQ(w->GetDescrizioneDareAvere(QStringLiteral("0802001"), QStringLiteral("0601001")),
              QStringLiteral("CASSA CONTANTI - CLIENTI ITALIA"));
    EXPECT_EQ(w->GetDescrizioneDareAvere(QString(), QStringLiteral("0601001")), QStringLiteral("CLIENTI ITALIA"));
    EXPECT_EQ(w->GetDescrizioneDareAvere(QStringLiteral("0802001"), QString()), QStringLiteral("CASSA CONTANTI"));
    ui.messages.clear();
    // The separator depends on both arguments being given, not on both being found: a code that is
    // too short and one that does not exist leave only " - ".
    EXPECT_EQ(w->GetDescrizioneDareAvere(QStringLiteral("0802"), QStringLiteral("0802999")), QStringLiteral(" - "));
    EXPECT_TRUE(ui.messages.empty());
    // Called by name, as the settlement window does.
    QString testo;
    // The name and the argument types are resolved at run time, so renaming the method or changing
    // its signature would still compile and fail only here.
    ASSERT_TRUE(QMetaObject::invokeMethod(w.get(), "GetDescrizioneDareAvere", Q_RETURN_ARG(QString, testo),
                                          Q_ARG(QString, QStringLiteral("0802001")), Q_ARG(QString, QString())));
    EXPECT_EQ(testo, QStringLiteral("CASSA CONTANTI"));
    // On an undeclared name setProperty would create a dynamic property and leave the member as it
    // was, so reading the member proves that the two are connected.
    w->setProperty("str_IndClientefornitore", QStringLiteral("C"));
    EXPECT_EQ(w->str_IndClientefornitore, QStringLiteral("C"));
}

// A row changed without the mouse: Enter on the selected row of the grid loads it
// into the fields as a double click does (it does not save the registration), the
// amount typed over, Var. pressed with Enter.
TEST_P(Righe, RigaCaricataEVariataConInvio) {
    attiva();
    inserisci(QStringLiteral("0802001"), QString(), QStringLiteral("10,00"), QStringLiteral("prima"));
    inserisci(QString(), QStringLiteral("0802002"), QStringLiteral("10,00"), QStringLiteral("seconda"));
    ui.messages.clear();
    // Sends Tab until the wanted control has the focus and tells whether it got there. Stopping
    // after twelve steps turns an unreachable control into a failed check instead of an endless
    // loop.
    const auto tabFinoA = [&](QWidget* meta) {
        for (int i = 0; i < 12 && focus() != meta; ++i) tab(focus());
        return focus() == meta;
    };
    w->txtDescrizione->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(tabFinoA(w->vsMovimenti));
    // The second insert left row 2 current, so one step up reaches the first entry.
    QTest::keyClick(w->vsMovimenti, Qt::Key_Up);
    ASSERT_EQ(w->vsMovimenti->Row(), 1);
    QTest::keyClick(w->vsMovimenti, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_TRUE(w->ModoDati()) << "Enter in the grid is not the window's save";
    EXPECT_EQ(w->txtDare->text(), QStringLiteral("0802001"));
    EXPECT_EQ(w->txtDescrizione->text(), QStringLiteral("prima"));
    EXPECT_EQ(w->stbStato->Panel(4)->Text(), QStringLiteral("Variazione"));
    EXPECT_EQ(focus(), w->txtDare);
    ASSERT_TRUE(tabFinoA(w->txtImporto->lineEdit()));
    // No clearing is needed: entering the field selects the whole amount, and "25" replaces 10,00.
    QTest::keyClicks(focus(), QStringLiteral("25"));
    ASSERT_TRUE(tabFinoA(w->cmdVar));
    QTest::keyClick(w->cmdVar, Qt::Key_Return);
    QApplication::processEvents();
    // Only the loaded row changes; the second keeps its own 10,00.
    EXPECT_EQ(colonna(5), (QStringList{"25,00", "10,00"}));
    EXPECT_EQ(colonna(6), (QStringList{"prima", "seconda"}));
    EXPECT_TRUE(messaggi().isEmpty()) << messaggi().join('\n').toStdString();
}

// Registers the parameters for the suite as a whole. GoogleTest applies them to every TEST_P of
// Righe, including RigheDaTastiera further down, so that test needs no registration of its own.
RAVO_BOTH_KINDS(Righe);

} // namespace

namespace {

// The named controls in the order Tab visits them, from the first of the list.
QStringList ordineTab(const QList<QWidget*>& controlli) {
    QStringList nomi;
    // The list must not be empty, since first() has nothing to return then.
    QWidget* w = controlli.first();
    // The focus chain is a ring, so a control that is not in it would keep the search going
    // forever. At the limit the names found so far are returned, and the caller's comparison fails
    // on the shorter list.
    for (int i = 0; i < 2000 && nomi.size() < controlli.size(); ++i, w = w->nextInFocusChain()) {
        // A composite field may be reached through an inner widget, such as the line edit of the
        // amount, so a child counts for its parent and each name is taken once. The chain also
        // holds disabled controls, so this gives the order even of fields that Tab would skip at
        // the moment.
        for (QWidget* c : controlli)
            if ((c == w || c->isAncestorOf(w)) && !nomi.contains(c->objectName())) nomi << c->objectName();
    }
    return nomi;
}

} // namespace

// A registration keyed without the mouse: Tab from the last row field reaches
// Ins., Enter there inserts the row and brings the focus back to the debit
// account; Tab leaves the grid; the VAT row goes in its screen order.
TEST_P(Righe, RigheDaTastiera) {
    attiva();
    for (const char* descrizione : {"prima", "seconda"}) {
        SCOPED_TRACE(descrizione);
        w->txtDare->setText(QStringLiteral("0802001"));
        w->txtCausale->setText(QStringLiteral("01"));
        w->txtImporto->SetText(QStringLiteral("10,00"));
        digita(w->txtDescrizione, QString::fromLatin1(descrizione));
        // Only the last field is left by keyboard, since the step from the description to the
        // insert button is the one to prove.
        tab(w->txtDescrizione);
        ASSERT_EQ(focus(), w->cmdIns) << (focus() ? focus()->objectName().toStdString() : std::string());
        QTest::keyClick(w->cmdIns, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(colonna(6).last(), QString::fromLatin1(descrizione));
        // With the focus back on the debit account the next row can be typed at once, which is
        // what the second pass of the loop does.
        EXPECT_EQ(focus(), w->txtDare);
    }
    EXPECT_EQ(colonna(6), (QStringList{"prima", "seconda"}));
    EXPECT_TRUE(messaggi().isEmpty()) << messaggi().join('\n').toStdString();
    // In the grid Tab goes on to the next control, and the grid shows it has the focus.
    w->vsMovimenti->setFocus();
    QApplication::processEvents();
    // With this property on, an item view uses Tab to move between its cells and the keyboard
    // could not leave the grid that way.
    EXPECT_FALSE(w->vsMovimenti->tabKeyNavigation());
    // The folder is created first because saving an image does not create missing folders. The
    // result of the save is not checked, so a picture that cannot be written does not fail the
    // test.
    QDir().mkpath(QDir::tempPath() + QStringLiteral("/ravo-immagini"));
    w->grab().save(QDir::tempPath() + QStringLiteral("/ravo-immagini/frmPrimaNota-griglia.png"));
    tab(w->vsMovimenti);
    EXPECT_NE(focus(), w->vsMovimenti);
    // The inequality above would also hold if the focus had gone to a widget inside the grid, so
    // that case is ruled out separately.
    EXPECT_FALSE(w->vsMovimenti->isAncestorOf(focus()));
    // The fields in their screen order, each row's buttons and grid after its fields.
    EXPECT_EQ(ordineTab({w->txtDare, w->txtAvere, w->txtDesSottoconti, w->txtCliFor, w->txtCausale, w->txtImporto,
                         w->txtDescrizione, w->cmdIns, w->cmdVar, w->cmdCanc, w->vsMovimenti, w->txtCodIva,
                         w->txtAliquota, w->txtImponibile, w->txtImposta, w->txtND, w->txtDifferenzaIva,
                         w->txtContoIndeducibile, w->cmdInsIva, w->cmdVarIva, w->cmdCancIva, w->vsIVA}),
              (QStringList{"txtDare", "txtAvere", "txtDesSottoconti", "txtCliFor", "txtCausale", "txtImporto",
                           "txtDescrizione", "cmdIns", "cmdVar", "cmdCanc", "vsMovimenti", "txtCodIva", "txtAliquota",
                           "txtImponibile", "txtImposta", "txtND", "txtDifferenzaIva", "txtContoIndeducibile",
                           "cmdInsIva", "cmdVarIva", "cmdCancIva", "vsIVA"}));
}
