// The chart-of-accounts tree: lazy loads, pictures, add, change, delete and the
// search with its dialog.
#include "ModaleTest.h"
#include "accounts/frmPianoContiAv.h"
#include "accounts/frmPianoContiCerca.h"
#include "accounts/frmPianoContiConto.h"
#include "controls/TreeView.h"
#include "reference_tables/tests/ReferenceTest.h"
#include <QPushButton>

namespace ravo::test {
namespace {

using client::frmPianoContiAv;
using client::frmPianoContiCerca;
using client::frmPianoContiConto;

// Node keys are "K" followed by the codes of the levels joined together: K01 is a group, K0102 its
// account 02, and K0102001 sub-account 001 of that account.
class PianoContiAvTest : public AziendaTest {
public:
    void SetUp() override {
        AziendaTest::SetUp();
        // The base SetUp() may have skipped or failed, and then the connection must not be used.
        if (IsSkipped() || HasFatalFailure()) return;
        cn->Execute(QStringLiteral("DELETE FROM [Piano Dei Conti]"));
        // Balances are emptied too, because a leftover balance would make a sub-account refuse
        // deletion.
        cn->Execute(QStringLiteral("DELETE FROM [Saldi Piano Dei Conti]"));
    }
    void TearDown() override {
        w.reset();
        AziendaTest::TearDown();
    }
    // The level of a row follows from which codes are empty: only a group code makes a group,
    // group and account make an account, all three a sub-account.
    void riga(const QString& g, const QString& c, const QString& s, const QString& d) {
        cn->Execute(QStringLiteral("INSERT INTO [Piano Dei Conti] ([Gruppo], [Conto], [Sottoconto], [Descrizione]) "
                                   "VALUES (?, ?, ?, ?)"),
                    {Variant(g), Variant(c), Variant(s), Variant(d)});
    }
    // Two groups, three accounts and four sub-accounts. Group 02 goes in before 01 so that the
    // tree's order can't come from insertion. CREDITI occurs in an account and in a sub-account,
    // and "50%" and "D'ITALIA" carry the special characters that Ricerca looks for.
    void chart() {
        riga("02", "", "", "PASSIVITA");
        riga("01", "", "", "ATTIVITA");
        riga("01", "01", "", "IMMOBILIZZAZIONI");
        riga("01", "02", "", "CREDITI");
        riga("01", "02", "001", "CLIENTI ITALIA");
        riga("01", "02", "002", "CLIENTI 50% ESTERO");
        riga("02", "05", "", "DEBITI");
        riga("02", "05", "001", "FORNITORI D'ITALIA");
        riga("02", "05", "002", "CREDITI VERSO ERARIO");
    }
    // The groups are read for the new window, so a test stores its chart before calling this. The
    // old window, if there is one, is destroyed only after the new one is built, which is why
    // AperturaERami resets w first.
    void apri() {
        w = std::make_unique<frmPianoContiAv>();
        w->resize(600, 500);
        w->show();
        w->activateWindow();   // no window manager on a bare X server does it
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    }
    TreeView* albero() { return w->trwPianoConti; }
    // Branches load lazily, so a null result can mean that the node is not loaded yet, not just
    // that its row is missing.
    QTreeWidgetItem* nodo(const QString& k) { return albero()->Find(k); }
    QStringList figli(const QString& k) {
        QStringList l;
        QTreeWidgetItem* n = nodo(k);
        for (int i = 0; n && i < n->childCount(); ++i) l << TreeView::Key(n->child(i));
        return l;
    }
    // A real mouse click, which is what loads the children of a node; seleziona() sets the
    // selection from code instead. The node is scrolled into view first, since a click outside the
    // viewport would not reach it.
    void clic(const QString& k) {
        QTreeWidgetItem* n = nodo(k);
        ASSERT_NE(n, nullptr) << k.toStdString();
        albero()->scrollToItem(n);
        const QRect r = albero()->visualItemRect(n);
        QTest::mouseClick(albero()->viewport(), Qt::LeftButton, {}, r.center());
        QApplication::processEvents();
    }
    void seleziona(const QString& k) {
        QTreeWidgetItem* n = nodo(k);
        ASSERT_NE(n, nullptr) << k.toStdString();
        albero()->setSelectedItem(n);
    }
    QString selezionato() {
        QTreeWidgetItem* n = albero()->SelectedItem();
        return n ? TreeView::Key(n) : QString();
    }
    // A modal window opened by the tool runs inside the mouse click, so its answer must be
    // prepared before this call.
    void strumento(const QString& nome) {
        ActiveBarTool* t = w->acbControlli->Tool(QStringLiteral("tlbStandard"), nome);
        ASSERT_NE(t, nullptr);
        QWidget* b = t->band()->toolBar()->widgetForAction(t->action());
        QTest::mouseClick(b, Qt::LeftButton);
        QApplication::processEvents();
    }
    // The search dialog answered with a text (or cancelled when annulla).
    void cerca(const QString& testo, bool annulla = false, QString* proposto = nullptr) {
        // The handler is set up first and runs while strumento() below is waiting on the dialog.
        // It holds copies of the text and the flag, but proposto is a copied pointer, so its
        // target has to outlive the click.
        rispondiModale<frmPianoContiCerca>([=](frmPianoContiCerca* d) {
            // Read before setText() replaces what the dialog proposed.
            if (proposto) *proposto = d->txtTesto->text();
            if (annulla) {
                QTest::mouseClick(d->cmdAnnulla, Qt::LeftButton);
                return;
            }
            d->txtTesto->setText(testo);
            QTest::mouseClick(d->cmdOk, Qt::LeftButton);
        });
        strumento(QStringLiteral("mnuTrova"));
    }
    // codice is the joined code without the "K", such as "0205002". The two tables name their
    // columns differently, so the table name picks the expression. coalesce is needed because in
    // SQL a NULL part would make the whole joined code NULL and the row would not be counted.
    int righe(const QString& tabella, const QString& codice) {
        return int(cn->Scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = ?")
                                  .arg(tabella, tabella.contains(QStringLiteral("Saldi"))
                                                    ? QStringLiteral("coalesce([CodiceGruppo],'') || coalesce([CodiceConto],'') || coalesce([CodiceSottoconto],'')")
                                                    : QStringLiteral("coalesce([Gruppo],'') || coalesce([Conto],'') || coalesce([Sottoconto],'')")),
                              {Variant(codice)})
                       .toDouble());
    }
    std::unique_ptr<frmPianoContiAv> w;
};

TEST_P(PianoContiAvTest, AperturaERami) {
    apri();
    EXPECT_EQ(albero()->Count(), 1);
    EXPECT_EQ(TreeView::Text(nodo(frmPianoContiAv::kRadice)), QStringLiteral("PIANO DEI CONTI"));
    EXPECT_TRUE(TreeView::Expanded(nodo(frmPianoContiAv::kRadice)));
    EXPECT_EQ(w->stbStato->Panel(QStringLiteral("pnlMessaggi"))->Text(), QStringLiteral("Pronto"));
    w.reset();

    chart();
    // Three rows that can't be reached from the root: an account without a group, a sub-account
    // without an account, and one whose group 04 and account 0401 don't exist.
    riga("", "03", "", "SENZA GRUPPO");
    riga("03", "", "004", "SOTTOCONTO SENZA CONTO");
    riga("04", "01", "001", "SENZA PADRE");
    apri();
    // At opening just the groups are there; accounts come with a click on their group.
    EXPECT_EQ(figli(frmPianoContiAv::kRadice), (QStringList{"K01", "K02"}));
    EXPECT_EQ(TreeView::Text(nodo("K01")), QStringLiteral("01 ATTIVITA"));
    clic("K01");
    EXPECT_EQ(figli("K01"), (QStringList{"K0101", "K0102"}));
    // The click loaded the children but left the branch closed.
    EXPECT_FALSE(TreeView::Expanded(nodo("K01")));
    EXPECT_EQ(TreeView::Text(nodo("K0102")), QStringLiteral("02 CREDITI"));
    // A second click adds only what was stored meanwhile.
    const int prima = albero()->Count();
    // Stored while the window is open, so it can appear only if the click reads the table again.
    riga("01", "03", "", "RATEI");
    clic("K01");
    // One more and not three more: the two accounts already in the tree are not added twice.
    EXPECT_EQ(albero()->Count(), prima + 1);
    EXPECT_EQ(figli("K01"), (QStringList{"K0101", "K0102", "K0103"}));
    clic("K0102");
    EXPECT_EQ(figli("K0102"), (QStringList{"K0102001", "K0102002"}));
    EXPECT_EQ(TreeView::Text(nodo("K0102001")), QStringLiteral("001 CLIENTI ITALIA"));
    // Expand all: the whole chart, with rows without a parent skipped; again: groups only.
    strumento(QStringLiteral("mnuEsplodiTutto"));
    EXPECT_TRUE(w->acbControlli->Tool(QStringLiteral("tlbStandard"), QStringLiteral("mnuEsplodiTutto"))->Checked());
    // The root, 2 groups, 4 accounts (0101, 0102, the new 0103, 0205) and 4 sub-accounts make 11.
    // The three unreachable rows are not among them.
    EXPECT_EQ(albero()->Count(), 1 + 2 + 4 + 4);
    EXPECT_TRUE(TreeView::Expanded(nodo("K0205")));
    strumento(QStringLiteral("mnuEsplodiTutto"));
    EXPECT_FALSE(w->acbControlli->Tool(QStringLiteral("tlbStandard"), QStringLiteral("mnuEsplodiTutto"))->Checked());
    // Back to the root and two groups: the lower levels are taken out of the tree, not merely
    // folded.
    EXPECT_EQ(albero()->Count(), 3);
}

TEST_P(PianoContiAvTest, Immagini) {
    chart();
    apri();
    // Both clicks are needed, in this order: K0102 exists only after K01 is loaded, and K0102001
    // only after K0102.
    clic("K01");
    clic("K0102");
    // Pictures expected when collapsed, then expanded, then collapsed again. Groups go 3, 4, 3 and
    // accounts 1, 5, 1, while the root and the sub-accounts keep one picture throughout.
    struct Caso { QString chiave; int iniziale, aperto, chiuso; };
    const Caso casi[] = {{"K01", 3, 4, 3}, {"K0102", 1, 5, 1}, {frmPianoContiAv::kRadice, 6, 6, 6},
                         {"K0102001", 2, 2, 2}};
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.chiave.toStdString());
        QTreeWidgetItem* n = nodo(k.chiave);
        // Starts from a known state, since the root opens expanded.
        TreeView::setExpanded(n, false);
        EXPECT_EQ(TreeView::Picture(n), k.iniziale);
        TreeView::setExpanded(n, true);
        EXPECT_EQ(TreeView::Picture(n), k.aperto);
        TreeView::setExpanded(n, false);
        EXPECT_EQ(TreeView::Picture(n), k.chiuso);
    }
    // The picture shown while selected is kept apart from the normal one, which stays 2 for this
    // node.
    EXPECT_EQ(TreeView::SelectedImage(nodo("K0102001")), 7);
}

// Add under the selected node: what the edit window receives, where the node goes.
TEST_P(PianoContiAvTest, Aggiungi) {
    chart();
    apri();
    // Loads the branch so that the keys selected below can be found.
    clic("K01");
    clic("K0102");
    // A new row goes one level below the selected node: "09" under K01 gives K0109, and "5" under
    // K0102 is padded to 005 and gives K0102005. A sub-account can't have children, so from
    // K0102001 the new row becomes its sibling K0102006, and there the selection moves to the new
    // node instead of staying.
    struct Caso {
        QString selezione;
        QString codici;       // codes preset in the edit window
        bool padriFissi;      // those codes read-only
        QString codiceNuovo;  // typed in the first open code field
        QString chiaveNuova;
        QString selezioneDopo;
    };
    const Caso casi[] = {
        {frmPianoContiAv::kRadice, "", false, "07", "K07", frmPianoContiAv::kRadice},
        {"K01", "01", true, "09", "K0109", "K01"},
        {"K0102", "0102", true, "5", "K0102005", "K0102"},
        {"K0102001", "0102", true, "6", "K0102006", "K0102006"},
    };
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.selezione.toStdString());
        seleziona(k.selezione);
        QString codici;
        bool fissi = false;
        rispondiModale<frmPianoContiConto>([&](frmPianoContiConto* f) {
            // Focus and key handling depend on the window being active, and the field to type in
            // is found through the focus.
            if (!f->isActiveWindow()) f->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(f));
            // Taken before any typing, so it holds just the codes passed in from the selected
            // node.
            codici = f->txtCodGruppo->text() + f->txtCodConto->text() + f->txtCodSConto->text();
            fissi = !f->txtCodGruppo->isEnabled() && !f->txtDesGruppo->isEnabled();
            // The window itself puts the focus on the first code field that is open, so one
            // handler serves all levels.
            QLineEdit* campo = qobject_cast<QLineEdit*>(f->focusWidget());
            if (!campo) {
                ADD_FAILURE() << "no code field has the focus";
                f->close();
                return;
            }
            QTest::keyClicks(campo, k.codiceNuovo);
            // Tab leaves the code field, and the next field with the focus is expected to be the
            // description.
            QTest::keyClick(campo, Qt::Key_Tab);
            QLineEdit* des = qobject_cast<QLineEdit*>(f->focusWidget());
            if (des) QTest::keyClicks(des, QStringLiteral("NUOVA RIGA"));
            QTest::keyClick(des ? static_cast<QWidget*>(des) : f, Qt::Key_Return);
            // Return should have stored the row and closed the window. If it is still open, the
            // failure reports the last message and the field names, which tell where the entry
            // stopped.
            if (f->isVisible()) {
                ADD_FAILURE() << "the edit window stayed open " << f->property("Tag").toString().toStdString() << " "
                              << (ui.messages.empty() ? std::string() : ui.messages.back().prompt.toStdString())
                              << " " << (campo ? campo->objectName().toStdString() : std::string()) << " "
                              << (des ? des->objectName().toStdString() : std::string()) << " "
                              << f->txtCodGruppo->text().toStdString();
                // The change flag is cleared before closing so that no pending edit is marked. The
                // window has to go, or the click in strumento() would never return.
                f->DatiModificati = false;
                f->close();
            }
        });
        strumento(QStringLiteral("mnuAggiungi"));
        EXPECT_EQ(codici, k.codici);
        EXPECT_EQ(fissi, k.padriFissi);
        QTreeWidgetItem* n = nodo(k.chiaveNuova);
        // The text check below needs the node, so a missing one ends the test here.
        ASSERT_NE(n, nullptr);
        EXPECT_TRUE(TreeView::Text(n).endsWith(QStringLiteral(" NUOVA RIGA")));
        EXPECT_EQ(selezionato(), k.selezioneDopo);
    }
    // Nothing selected: the message.
    albero()->setSelectedItem(nullptr);
    // No handler is prepared for this click, since the message is expected in place of the edit
    // window.
    strumento(QStringLiteral("mnuAggiungi"));
    ASSERT_FALSE(ui.messages.empty());
    EXPECT_EQ(ui.lastMessage().prompt, QStringLiteral("Selezionare un nodo del Piano Dei Conti"));
}

// Change: the edit window loads the row; the node's text follows.
TEST_P(PianoContiAvTest, ModificaConInvio) {
    chart();
    apri();
    clic("K01");
    clic("K0102");
    seleziona("K0102001");
    // Stays false if the handler never runs, so a window that did not open is caught after the key
    // press.
    bool caricato = false;
    rispondiModale<frmPianoContiConto>([&](frmPianoContiConto* f) {
        if (!f->isActiveWindow()) f->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(f));
        // Loaded means two things: the stored description is in its field, and the code can't be
        // edited, as it identifies the row.
        caricato = f->txtDesSConto->text() == QStringLiteral("CLIENTI ITALIA") && !f->txtCodSConto->isEnabled();
        f->txtDesSConto->setText(QStringLiteral("CLIENTI NAZIONALI"));
        QTest::keyClick(f->txtDesSConto, Qt::Key_Return);
        if (f->isVisible()) {
            ADD_FAILURE() << "the edit window stayed open " << f->property("Tag").toString().toStdString() << " "
                          << (ui.messages.empty() ? std::string() : ui.messages.back().prompt.toStdString())
                          << " active " << f->isActiveWindow();
            f->DatiModificati = false;
            f->close();
        }
    });
    // The window is opened with Enter on the tree instead of the toolbar, and the key press
    // returns once the window has closed.
    QTest::keyClick(albero(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_TRUE(caricato);
    // The node was changed in place: same key and code, new description.
    EXPECT_EQ(TreeView::Text(nodo("K0102001")), QStringLiteral("001 CLIENTI NAZIONALI"));
    // Enter on a group does nothing.
    seleziona("K01");
    QTest::keyClick(albero(), Qt::Key_Return);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(w->isVisible());
}

TEST_P(PianoContiAvTest, Elimina) {
    chart();
    // A group without accounts, the one kind of group that can be deleted; it is used at the end.
    riga("03", "", "", "VUOTO");
    // A journal row that names its account by the joined code 0102001, which is enough to block
    // the deletion of that sub-account.
    cn->Execute(QStringLiteral("INSERT INTO [Prima Nota] ([NumeroRegistrazione], [TipoRigaIvaNormale], "
                               "[NumRigaAVideo], [DareAvere], [ContoPrimaNota]) VALUES ('00001', '', '001', 'D', '0102001')"));
    // Two balance rows with different effects: 10 on 0205001 blocks the deletion, while 0 on
    // 0205002 does not and should go together with its account.
    cn->Execute(QStringLiteral("INSERT INTO [Saldi Piano Dei Conti] ([CodiceGruppo], [CodiceConto], [CodiceSottoconto], "
                               "[SaldoDarePeriodo]) VALUES ('02', '05', '001', 10)"));
    cn->Execute(QStringLiteral("INSERT INTO [Saldi Piano Dei Conti] ([CodiceGruppo], [CodiceConto], [CodiceSottoconto], "
                               "[SaldoDarePeriodo]) VALUES ('02', '05', '002', 0)"));
    apri();
    // Loads all levels at once, so the keys below can be selected without clicking through the
    // branches.
    strumento(QStringLiteral("mnuEsplodiTutto"));
    struct Rifiuto { QString chiave, messaggio; };
    const Rifiuto rifiuti[] = {
        {"K01", "Impossibile cancellare il gruppo esistono conti associati."},
        {"K0102", "Impossibile cancellare il conto esistono sottoconti associati."},
        {"K0102001", "Sottoconto movimentato o con saldi: impossibile eliminarlo."},
        {"K0205001", "Sottoconto movimentato o con saldi: impossibile eliminarlo."},
    };
    // K01 and K0102 are refused for having children, K0102001 for its journal row and K0205001 for
    // its balance. Exactly one message means that the refusal comes without a confirmation
    // question.
    for (const Rifiuto& r : rifiuti) {
        SCOPED_TRACE(r.chiave.toStdString());
        seleziona(r.chiave);
        ui.messages.clear();
        strumento(QStringLiteral("mnuElimina"));
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].prompt, r.messaggio);
        EXPECT_NE(nodo(r.chiave), nullptr);
    }
    // The root or nothing: a beep only.
    for (bool radice : {true, false}) {
        if (radice) seleziona(frmPianoContiAv::kRadice);
        else albero()->setSelectedItem(nullptr);
        ui.messages.clear();
        const int beeps = ui.beeps;
        strumento(QStringLiteral("mnuElimina"));
        EXPECT_TRUE(ui.messages.empty());
        // Exactly one beep more than before, as the counter runs on from the refusals above.
        EXPECT_EQ(ui.beeps, beeps + 1);
    }
    // No keeps everything; Yes removes both rows and the node.
    seleziona("K0205002");
    // The same node is tried twice, so the No must leave both the node and its row ready for the
    // Yes.
    ui.answer(vbNo);
    strumento(QStringLiteral("mnuElimina"));
    EXPECT_NE(nodo("K0205002"), nullptr);
    EXPECT_EQ(righe("[Piano Dei Conti]", "0205002"), 1);
    ui.answer(vbYes);
    strumento(QStringLiteral("mnuElimina"));
    EXPECT_EQ(nodo("K0205002"), nullptr);
    EXPECT_EQ(righe("[Piano Dei Conti]", "0205002"), 0);
    // The zero balance row went with the account; left behind, it would belong to a code no longer
    // in the chart.
    EXPECT_EQ(righe("[Saldi Piano Dei Conti]", "0205002"), 0);
    seleziona("K03");
    ui.answer(vbYes);
    strumento(QStringLiteral("mnuElimina"));
    EXPECT_EQ(nodo("K03"), nullptr);
    EXPECT_EQ(righe("[Piano Dei Conti]", "03"), 0);
}

TEST_P(PianoContiAvTest, Ricerca) {
    chart();
    apri();
    // From the root: the whole chart loads first and every level is found.
    seleziona(frmPianoContiAv::kRadice);
    // No branch has been clicked, so K0102 can be found only if the search loads the chart first.
    // K0205002 contains the word too, but K0102 comes before it.
    cerca(QStringLiteral("CREDITI"));
    EXPECT_TRUE(w->acbControlli->Tool(QStringLiteral("tlbStandard"), QStringLiteral("mnuEsplodiTutto"))->Checked());
    EXPECT_EQ(selezionato(), QStringLiteral("K0102"));
    // From that account: only sub-accounts at or after it.
    cerca(QStringLiteral("CREDITI"));
    EXPECT_EQ(selezionato(), QStringLiteral("K0205002"));
    // A miss keeps the selection.
    ui.messages.clear();
    // The search starts from K0205002, which itself contains the word, yet nothing is found: it
    // neither stops at the selected node again nor wraps around to K0102.
    cerca(QStringLiteral("CREDITI"));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].prompt, QStringLiteral("Impossibile trovare il testo ricercato."));
    EXPECT_EQ(selezionato(), QStringLiteral("K0205002"));
    // A group description after a node is found from the root only.
    seleziona("K0102001");
    // Clears the message of the earlier miss, so that the count below belongs to this search.
    ui.messages.clear();
    cerca(QStringLiteral("PASSIVITA"));
    EXPECT_EQ(ui.messages.size(), 1u);
    seleziona(frmPianoContiAv::kRadice);
    cerca(QStringLiteral("PASSIVITA"));
    EXPECT_EQ(selezionato(), QStringLiteral("K02"));
    // A cancelled dialog keeps the last text for the next time.
    QString proposto;
    // The first cancel leaves the proposed text alone; the second call then reads what the dialog
    // offers, which must still be the last confirmed search.
    cerca(QString(), true);
    cerca(QStringLiteral("PASSIVITA"), true, &proposto);
    EXPECT_EQ(proposto, QStringLiteral("PASSIVITA"));
    // "%", "_" and the apostrophe are literal.
    struct Caso { QString testo, chiave; };
    // As a wildcard "%" would match the first description of the chart; taken literally it matches
    // only "CLIENTI 50% ESTERO". "D'IT" checks that an apostrophe inside the text does not end it
    // early.
    const Caso casi[] = {{"50%", "K0102002"}, {"D'IT", "K0205001"}, {"%", "K0102002"}};
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.testo.toStdString());
        seleziona(frmPianoContiAv::kRadice);
        cerca(k.testo);
        EXPECT_EQ(selezionato(), k.chiave);
    }
    seleziona(frmPianoContiAv::kRadice);
    ui.messages.clear();
    // No description contains an underscore, so the literal reading finds nothing and gives the
    // message, where a wildcard would match at once.
    cerca(QStringLiteral("_"));
    EXPECT_EQ(ui.messages.size(), 1u);
}

// The search dialog itself.
TEST_P(PianoContiAvTest, DialogoCerca) {
    // Shown with show() and not run modally, so the test can go through it step by step without a
    // handler.
    frmPianoContiCerca d;
    // Set before the window is shown, as that is when the text has to reach the field.
    d.TestoRicercato = QStringLiteral("CASSA");
    d.show();
    d.activateWindow();   // no window manager on a bare X server does it
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    EXPECT_EQ(d.txtTesto->text(), QStringLiteral("CASSA"));
    // The whole proposal is selected, so typing replaces it.
    EXPECT_EQ(d.txtTesto->selectedText(), QStringLiteral("CASSA"));
    d.txtTesto->clear();
    // OK with an empty field gives the message and leaves the dialog open with premutoOk still
    // false, so a caller can't take it for a confirmed search.
    QTest::mouseClick(d.cmdOk, Qt::LeftButton);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].prompt, QStringLiteral("Inserire un testo da ricercare"));
    EXPECT_TRUE(d.isVisible());
    EXPECT_FALSE(d.premutoOk);
    QTest::keyClicks(d.txtTesto, QStringLiteral("BANCA"));
    QTest::keyClick(d.txtTesto, Qt::Key_Escape);
    EXPECT_FALSE(d.isVisible());
    EXPECT_FALSE(d.premutoOk);
    // Escape drops both the CASSA set at the start and the BANCA just typed. A caller that wants
    // to propose the last text again has to keep it itself.
    EXPECT_EQ(d.TestoRicercato, QString());
}

// Needed for the TEST_P bodies above to run at all.
RAVO_BOTH_KINDS(PianoContiAvTest);

} // namespace
} // namespace ravo::test
