// The posting-causal list: load, add, change and delete through a stand-in of
// the causal window registered by name, pictures of the root.
#include "ModaleTest.h"
#include "accounts/frmCausaliContabiliAv.h"
#include "controls/FormRegistry.h"
#include "controls/TreeView.h"
#include "reference_tables/tests/ReferenceTest.h"
#include <functional>

namespace ravo::test {
namespace {

using client::frmCausaliContabiliAv;

// The causal window as the list sees it: a key field and the members it reads
// (dynamic properties here).
class CausaleFinta : public QWidget {
public:
    // Both flags start false, so a FocusDescrizione read as true later must have been set by the
    // list. A window closed without premutoOk being touched counts as cancelled.
    CausaleFinta() {
        setObjectName(QStringLiteral("frmCausaleContabile"));
        txtCodiceCausale = new QLineEdit(this);
        txtCodiceCausale->setObjectName(QStringLiteral("txtCodiceCausale"));
        setProperty("FocusDescrizione", false);
        setProperty("premutoOk", false);
    }
    // Owned by the window through its Qt parent, so the pointer is good only while the window
    // lives.
    QLineEdit* txtCodiceCausale;
};

class CausaliContabiliAvTest : public AziendaTest {
public:
    void SetUp() override {
        AziendaTest::SetUp();
        // A skip or a fatal failure in the base SetUp() returns only from that function. Without
        // this check the code below would go on to use a connection that may not be there.
        if (IsSkipped() || HasFatalFailure()) return;
        cn->Execute(QStringLiteral("DELETE FROM [Causali Contabili]"));
        // The factory makes a new window at each opening, so no state passes from one case to the
        // next.
        FormRegistry::Register(QStringLiteral("frmCausaleContabile"), [] { return new CausaleFinta; });
    }
    // GoogleTest calls this even when SetUp() returned early, so w may still be null. The window
    // goes first, while the base fixture is still standing.
    void TearDown() override {
        w.reset();
        FormRegistry::Unregister(QStringLiteral("frmCausaleContabile"));
        AziendaTest::TearDown();
    }
    // The description is a Variant so that a test can also pass an empty one, as Caricamento does
    // for code X.
    void causale(const QString& c, const Variant& d) {
        cn->Execute(QStringLiteral("INSERT INTO [Causali Contabili] ([CodiceCausale], [DescrizioneCausale]) VALUES (?, ?)"),
                    {Variant(c), d});
    }
    // Rows that a test wants in the first load must be inserted before this call. The ASSERT
    // leaves only this helper on failure; the test body goes on.
    void apri() {
        w = std::make_unique<frmCausaliContabiliAv>();
        w->resize(400, 400);
        w->show();
        w->activateWindow();   // no window manager on a bare X server does it
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    }
    // Reads the children of the root in tree order, so comparisons check the order as well as the
    // texts. A missing root gives an empty list.
    QStringList nodi() {
        QStringList l;
        QTreeWidgetItem* r = w->trwCausali->Find(frmCausaliContabiliAv::kRadice);
        for (int i = 0; r && i < r->childCount(); ++i) l << TreeView::Text(r->child(i));
        return l;
    }
    // An empty key means no selection, the same convention that selezionato() uses for its result.
    void seleziona(const QString& k) {
        w->trwCausali->setSelectedItem(k.isEmpty() ? nullptr : w->trwCausali->Find(k));
    }
    QString selezionato() {
        QTreeWidgetItem* n = w->trwCausali->SelectedItem();
        return n ? TreeView::Key(n) : QString();
    }
    // Clicks the real toolbar button of the tool. When the tool opens a modal window, the click
    // returns only after that window closes, so rispondiModale() has to be called beforehand.
    void strumento(const QString& nome) {
        ActiveBarTool* t = w->acbControlli->Tool(QStringLiteral("tlbStandard"), nome);
        QTest::mouseClick(t->band()->toolBar()->widgetForAction(t->action()), Qt::LeftButton);
        QApplication::processEvents();
    }
    std::unique_ptr<frmCausaliContabiliAv> w;
};

TEST_P(CausaliContabiliAvTest, Caricamento) {
    apri();
    // With an empty table the one node is the root.
    EXPECT_EQ(w->trwCausali->Count(), 1);
    EXPECT_TRUE(TreeView::Expanded(w->trwCausali->Find(frmCausaliContabiliAv::kRadice)));
    EXPECT_EQ(w->stbStato->Panel(1)->Text(), QStringLiteral("Pronto"));
    w.reset();
    causale(QStringLiteral("VE"), Variant(QStringLiteral("VENDITE")));
    causale(QStringLiteral("AC"), Variant(QStringLiteral("ACQUISTI")));
    causale(QStringLiteral("X"), Variant());
    apri();
    // The rows went in as VE, AC, X and come out by code. The text is code, blank, description, so
    // an empty description leaves the trailing blank of "X ".
    EXPECT_EQ(nodi(), (QStringList{"AC ACQUISTI", "VE VENDITE", "X "}));
    // Pictures of the root on collapse and expand.
    QTreeWidgetItem* r = w->trwCausali->Find(frmCausaliContabiliAv::kRadice);
    // Collapsing comes first because the load leaves the root expanded; that way both calls really
    // change the state.
    TreeView::setExpanded(r, false);
    EXPECT_EQ(TreeView::Picture(r), 1);
    TreeView::setExpanded(r, true);
    EXPECT_EQ(TreeView::Picture(r), 5);
    EXPECT_EQ(TreeView::Picture(w->trwCausali->Find("KVE")), 2);
    EXPECT_EQ(TreeView::SelectedImage(w->trwCausali->Find("KVE")), 7);
    // A print dialog not in this build: its tool is disabled.
    EXPECT_FALSE(w->acbControlli->Tool(QStringLiteral("tlbStandard"), QStringLiteral("mnuStampa"))->Enabled());
    // Shows that disabling goes tool by tool and does not affect the whole bar.
    EXPECT_TRUE(w->acbControlli->Tool(QStringLiteral("tlbStandard"), QStringLiteral("mnuAggiungi"))->Enabled());
}

// Add and change through the causal window, by the selected node.
TEST_P(CausaliContabiliAvTest, AggiungiEModifica) {
    causale(QStringLiteral("VE"), Variant(QStringLiteral("VENDITE")));
    causale(QStringLiteral("X"), Variant(QStringLiteral("UNA LETTERA")));
    apri();
    // The rows run in order on one window, so each expected list includes the effects of the rows
    // before it. Storing VE again under Add makes no second node and just selects KVE. Modify on
    // the root still opens the window, with an empty key, but the NN it stores gets no node and
    // the selection stays put.
    struct Caso {
        const char* strumento;
        QString selezione;
        bool conferma;
        QString codiceScelto;        // the code the causal window stores
        QString preset;               // what it received in its key field
        bool focus;                   // FocusDescrizione
        QStringList nodiDopo;
        QString selezioneDopo;
    };
    const QString radice = frmCausaliContabiliAv::kRadice;
    // A node added after the load goes after the siblings already there.
    const Caso casi[] = {
        {"mnuAggiungi", radice, true, "NC", "", false, {"VE VENDITE", "X UNA LETTERA", "NC NUOVA"}, "KNC"},
        {"mnuAggiungi", "KVE", true, "VE", "", false, {"VE VENDITE", "X UNA LETTERA", "NC NUOVA"}, "KVE"},
        {"mnuAggiungi", radice, false, "ZZ", "", false, {"VE VENDITE", "X UNA LETTERA", "NC NUOVA"}, radice},
        {"mnuModifica", "KX", true, "X", "X", true, {"VE VENDITE", "X CAMBIATA", "NC NUOVA"}, "KX"},
        {"mnuModifica", radice, true, "NN", "", true, {"VE VENDITE", "X CAMBIATA", "NC NUOVA"}, radice},
    };
    for (const Caso& k : casi) {
        SCOPED_TRACE(std::string(k.strumento) + " " + k.selezione.toStdString());
        seleziona(k.selezione);
        // A start value that no row expects: if the window never opens, the comparison with an
        // empty preset fails instead of passing by chance.
        QString preset = QStringLiteral("?");
        bool focus = false;
        rispondiModale<QWidget>([&](QWidget* m) {
            auto* f = dynamic_cast<CausaleFinta*>(m);
            if (!f) {
                ADD_FAILURE() << "not the causal window";
                m->close();
                return;
            }
            preset = f->txtCodiceCausale->text();
            focus = f->property("FocusDescrizione").toBool();
            if (k.conferma) {
                const QString d = k.codiceScelto == QLatin1String("X") ? QStringLiteral("CAMBIATA") : QStringLiteral("NUOVA");
                cn->Execute(QStringLiteral("DELETE FROM [Causali Contabili] WHERE [CodiceCausale] = ?"), {Variant(k.codiceScelto)});
                // VE gets its old description back, so the expected "VE VENDITE" holds.
                if (k.codiceScelto != QLatin1String("VE")) causale(k.codiceScelto, Variant(d));
                else causale(k.codiceScelto, Variant(QStringLiteral("VENDITE")));
                // Set before the close, because the list can look at the result as soon as the
                // modal call ends.
                f->setProperty("premutoOk", true);
                f->setProperty("CausaleAttiva", k.codiceScelto);
            }
            f->close();
        });
        strumento(QString::fromUtf8(k.strumento));
        EXPECT_EQ(preset, k.preset);
        EXPECT_EQ(focus, k.focus);
        EXPECT_EQ(nodi(), k.nodiDopo);
        EXPECT_EQ(selezionato(), k.selezioneDopo);
    }
    // Nothing selected: the message, no window.
    seleziona(QString());
    // Emptied so that the count below covers this click alone.
    ui.messages.clear();
    strumento(QStringLiteral("mnuModifica"));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].prompt, QStringLiteral("Selezionare un nodo delle Causali Contabili"));
}

TEST_P(CausaliContabiliAvTest, Elimina) {
    causale(QStringLiteral("VE"), Variant(QStringLiteral("VENDITE")));
    causale(QStringLiteral("X"), Variant(QStringLiteral("UNA LETTERA")));
    apri();
    // domande is the number of questions expected. The root and an empty selection are turned down
    // without asking, so their risposta is not used.
    struct Caso {
        QString selezione;
        MsgBoxResult risposta;
        size_t domande;
        bool rimossa;
    };
    const Caso casi[] = {
        {frmCausaliContabiliAv::kRadice, vbYes, 0, false},
        {QString(), vbYes, 0, false},
        {"KVE", vbNo, 1, false},
        {"KX", vbYes, 1, true},
    };
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.selezione.toStdString());
        seleziona(k.selezione);
        ui.messages.clear();
        // An answer is given only where a question is due, so none is left over for a later row.
        if (k.domande) ui.answer(k.risposta);
        const int beeps = ui.beeps;
        strumento(QStringLiteral("mnuElimina"));
        EXPECT_EQ(ui.messages.size(), k.domande);
        // The beep counter keeps growing over the test, hence the comparison with the value taken
        // before the click. A beep is expected in all four rows, with or without a question.
        EXPECT_GE(ui.beeps, beeps + 1);
    }
    // VE survived the No and X went after the Yes; the two counts below check that the table
    // agrees with the tree.
    EXPECT_EQ(nodi(), (QStringList{"VE VENDITE"}));
    EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT count(*) FROM [Causali Contabili] WHERE [CodiceCausale] = 'X'")).toDouble(), 0.0);
    EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT count(*) FROM [Causali Contabili] WHERE [CodiceCausale] = 'VE'")).toDouble(), 1.0);
}

// TEST_P bodies run only once their suite is instantiated, so this has to name the fixture above.
RAVO_BOTH_KINDS(CausaliContabiliAvTest);

} // namespace
} // namespace ravo::test
