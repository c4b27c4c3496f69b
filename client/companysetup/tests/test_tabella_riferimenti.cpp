// The default-account references window: the 93 references against their
// columns and save blocks, the one transaction of the four blocks with the
// ownership question before it, the option of accessory revenues, and the checks
// of the stored codes while the window opens.
#include "SetupTest.h"
#include "companysetup/frmTabellaRiferimenti.h"
#include "fields/tests/RispostaLista.h"
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

using namespace ravo;
using namespace ravo::client;
using namespace ravo::test;

// kAzienda as the other set-up tests name it: a namespace of its own keeps it apart
// when the sources share a unit.
namespace tabella_riferimenti {
namespace {

using Tipo = frmTabellaRiferimenti::Tipo;
// Checks the window against one table, kRiferimenti, which ties each control to its column and to
// the save block that writes it. For every entry valore gives two different values, series 1 and
// series 2, so a test can store one series, put the other into the window and see exactly which
// columns a save has reached. SetUp puts the codes of both series into the lookup tables, registra
// stores a series, imposta fills a control and letto reads a column back. The stored rows must be
// ready before apri, because the window loads and checks them while opening.
constexpr Tipo S = Tipo::Sottoconto, C = Tipo::Causale, A = Tipo::CausaleAmm, I = Tipo::Iva;

// The two tables behind the window; a reference's azienda flag decides which of them letto reads.
const QString kRif = QStringLiteral("Riferimenti Contabili");
const QString kAzienda = QStringLiteral("Tabella Azienda");

// Index -1 is the check box.
struct Riferimento { Tipo tipo; int indice; bool azienda; const char* colonna; int blocco; };

// The order is that of the Tab key through the window, not that of the indices or blocks: index
// 44, written by block 4, stands between two references of block 1. The Tab test takes its
// neighbouring fields from this order. Block 3 holds exactly the references kept in the company
// table; blocks 1, 2 and 4 share the other one. Column names are used as they stand in the SQL,
// spaces included.
const Riferimento kRiferimenti[] = {
    {S, 39, true, "SottocontoClienti", 3}, {S, 40, true, "SottocontoFornitori", 3}, {S, 41, true, "SottocontoBanca", 3},
    {S, 2, false, "SottIVACVendite", 1}, {S, 3, false, "SottIVACAcquisti", 1}, {S, 4, false, "SottIVACScorporo", 1},
    {S, 5, false, "SottIVACCorrispSc", 1}, {S, 6, false, "SottIVACSospensione", 1}, {S, 7, false, "SottEsigDiffVend", 1},
    {S, 8, false, "SottEsigDiffAcq", 1}, {S, 44, false, "SottIVASplitPaymentVend", 4},
    {S, 9, false, "SottErarioRitenute", 1}, {S, 0, false, "SottocontoCassa1", 1}, {S, 1, false, "SottocontoCassa2", 1},
    {S, 14, false, "SottTratte", 1}, {S, 15, false, "SottRicevuteBancarie", 1}, {S, 16, false, "SottAvvisi", 1},
    {S, 42, false, "SottRID", 2}, {S, 19, false, "SottRicaviStandard", 1}, {S, 20, false, "SottRicaviAccessori", 1},
    {S, -1, false, "TipoContabRicAcc", 1}, {S, 45, false, "SottRicaviSpeseTrasporto", 1},
    {S, 46, false, "SottRicaviSpeseIncasso", 1}, {S, 47, false, "SottRicaviAccessori2", 1},
    {S, 48, false, "SottRicaviBolli", 1}, {S, 17, false, "SottImponibileOmaggi", 1}, {S, 18, false, "SottIvaOmaggi", 1},
    {S, 49, false, "SottRitenuteSubite", 4}, {S, 50, false, "SottAbbuoni", 4}, {S, 28, false, "SottCostiStandard", 2},
    {S, 29, false, "SottCostiSpeseTrasporto", 2}, {S, 30, false, "SottCostiSpeseIncasso", 2},
    {S, 31, false, "SottCostiSpeseAccessori", 2}, {S, 32, false, "SottCostiSpeseBolli", 2},
    {S, 33, false, "SottCostiImponibileOmaggi", 2}, {S, 34, false, "SottCostiIvaOmaggi", 2},
    {S, 10, false, "SottAperturaBilancio", 1}, {S, 11, false, "SottChiusuraBilancio", 1},
    {S, 12, false, "SottUtilePerditaEse", 1}, {S, 13, false, "SottRisultatoEsercizio", 1},
    {S, 21, false, "SottArrotondPassivi", 2}, {S, 22, false, "SottArrotondAttivi", 2},
    {S, 23, false, "SottConvLireEuro", 2}, {S, 24, false, "SottAttivitaDiverse", 2},
    {S, 25, false, "SottPassivitaDiverse", 2}, {S, 26, false, "SottOneriStraordinari", 2},
    {S, 27, false, "SottProventiStraordinari", 2}, {C, 4, false, "CausEmisFatturaClienti", 1},
    {C, 5, false, "CausNotaCreditoClienti", 1}, {C, 10, false, "CausCorrispettivi", 1},
    {C, 6, false, "CausIncassoCliente", 1}, {C, 7, false, "CausAnticipiDDT", 1}, {C, 8, false, "CausOmaggio", 1},
    {C, 19, false, "CausPresentazioneEffetti", 1}, {C, 3, false, "CausEmissioneEffetti", 1},
    {C, 23, false, "CausSplitPayment", 4}, {C, 24, false, "CausConRitenuteSubite", 4},
    {C, 25, false, "CausConAbbuoni", 4}, {C, 11, false, "CausFatturaForn", 2}, {C, 12, false, "CausNotaCreditoForn", 2},
    {C, 13, false, "CausPagamentoForn", 2}, {C, 14, false, "CausAnticipoForn", 2}, {C, 15, false, "CausOmaggioForn", 2},
    {C, 0, false, "CausStornoIvaInded", 1}, {C, 1, false, "CausAperturaBilancio", 1},
    {C, 2, false, "CausChiusuraBilancio", 1}, {C, 9, false, "CausVersamentoRitenute", 1},
    {C, 16, false, "CausFattAcqCee", 2}, {C, 17, false, "CausAnnotVenditeCee", 2}, {C, 18, false, "CausCostoFornCee", 2},
    {C, 26, false, "CausAnnotVenditeRevCh", 2},
    {S, 35, false, "SottIVAAcqCee", 2}, {S, 36, false, "SottFornCee", 2}, {S, 37, false, "SottClientiCee", 2},
    {S, 38, false, "SottCostoAcqCee", 2}, {I, 0, false, "CodIvaCee", 2}, {I, 1, true, "Codice Iva Standard", 3},
    {I, 2, true, "Codice Iva Spese Incasso", 3}, {I, 3, true, "Codice Iva Art 15", 3},
    {S, 43, false, "SottCommissioniBancarie", 2}, {C, 20, false, "CausPagamentoFornBonifico", 2},
    {C, 21, false, "CausConAmmOrd", 4}, {C, 22, false, "CausConAmmAnt", 4}, {A, 0, false, "CausAmAmmOrd", 4},
    {A, 1, false, "CausAmAmmAnt", 4}, {A, 2, false, "CausAmAcquisto", 4}, {A, 3, false, "CausAmRivalutazione", 4},
    {A, 4, false, "CausAmSvalutazione", 4}, {A, 5, false, "CausAmDismissione", 4},
    {A, 6, false, "CausAmManutenzione", 4}, {A, 7, false, "CausAmOneriSpese", 4},
    {A, 8, false, "CausAmVarFondoAmmOrd", 4}, {A, 9, false, "CausAmVarFondoAmmAnt", 4},
    {A, 10, false, "CausAmPlusvalReinvestita", 4},
};

// A distinct stored code for each reference; serie 1 and 2 give two sets.
QString valore(const Riferimento& r, int serie) {
    // The values must differ between series and between references of a type, otherwise a column
    // written from the wrong field would go unnoticed.
    switch (r.tipo) {
    case Tipo::Sottoconto:
        // The check box has no code: it is stored as "1" when ticked and "0" when clear.
        if (r.indice < 0) return serie == 1 ? QStringLiteral("1") : QStringLiteral("0");
        // Seven digits, the index counted from 1: series 1 with index 0 gives "9701001", series 2
        // with index 50 gives "9702051".
        return QStringLiteral("970%1%2").arg(serie).arg(r.indice + 1, 3, 10, QLatin1Char('0'));
    case Tipo::Causale:
        // Two characters, a letter for the series and one for the index: series 1 with index 4
        // gives "QE". Index 26 is past Z and goes on with digits, giving "Q0".
        return QStringLiteral("%1%2")
            .arg(serie == 1 ? QLatin1Char('Q') : QLatin1Char('R'))
            .arg(r.indice < 26 ? QChar('A' + r.indice) : QChar('0' + r.indice - 26));
    // Series 2 with index 3 gives "C203"; the two-digit index keeps 1 and 10 apart at equal
    // length.
    case Tipo::CausaleAmm: return QStringLiteral("C%1%2").arg(serie).arg(r.indice, 2, 10, QLatin1Char('0'));
    // Three digits: series 1 with index 0 gives "911", with index 3 "914".
    case Tipo::Iva: return QStringLiteral("9%1%2").arg(serie).arg(r.indice + 1);
    }
    return {};
}

// Holds the codes and rows that the tests of the references share. Its helpers either touch the
// database (registra, letto) or the open window (imposta), never both, so a test decides itself
// when a value passes from one to the other.
class TabellaRiferimenti : public SetupTest<frmTabellaRiferimenti> {
public:
    void SetUp() override {
        SetupTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // Both series must exist in the lookup tables, because the window looks codes up and
        // reports a missing one with a message; tests that expect no messages depend on this.
        for (int serie : {1, 2})
            for (const Riferimento& r : kRiferimenti) {
                // The check box refers to no lookup table, so there is nothing to insert for it.
                if (r.indice < 0) continue;
                const QString v = valore(r, serie);
                // The description contains the code, so the text shown beside a field tells which
                // code was looked up.
                const QString d = QStringLiteral("Descr %1").arg(v);
                switch (r.tipo) {
                case Tipo::Sottoconto:
                    // An account is stored in three parts and typed as one: "9701001" becomes
                    // group 97, account 01 and sub-account 001.
                    esegui(QStringLiteral("INSERT INTO [Piano Dei Conti] ([Gruppo], [Conto], [Sottoconto], [Descrizione]) "
                                          "VALUES (?, ?, ?, ?)"),
                           {Variant(v.left(2)), Variant(v.mid(2, 2)), Variant(v.mid(4)), Variant(d)});
                    break;
                case Tipo::Causale:
                    // These codes are short enough to be in the table already, so any such row is
                    // removed before the insert. The next two types do the same.
                    esegui(QStringLiteral("DELETE FROM [Causali Contabili] WHERE [CodiceCausale] = ?"), {Variant(v)});
                    esegui(QStringLiteral("INSERT INTO [Causali Contabili] ([CodiceCausale], [DescrizioneCausale]) "
                                          "VALUES (?, ?)"),
                           {Variant(v), Variant(d)});
                    break;
                case Tipo::CausaleAmm:
                    esegui(QStringLiteral("DELETE FROM [Causali Cespiti] WHERE [Codice] = ?"), {Variant(v)});
                    esegui(QStringLiteral("INSERT INTO [Causali Cespiti] ([Codice], [Descrizione]) VALUES (?, ?)"),
                           {Variant(v), Variant(d)});
                    break;
                case Tipo::Iva:
                    esegui(QStringLiteral("DELETE FROM [Codici Iva] WHERE [Codice IVA] = ?"), {Variant(v)});
                    esegui(QStringLiteral("INSERT INTO [Codici Iva] ([Codice IVA], [Descrizione Iva]) VALUES (?, ?)"),
                           {Variant(v), Variant(d)});
                    break;
                }
            }
    }
    // Both rows holding the references of the series.
    void registra(int serie) {
        // The references row is written by a single call with all its columns. The company row is
        // updated column by column and keeps its other contents, but it has to exist already: an
        // UPDATE on an empty table changes nothing.
        QStringList nomi;
        std::vector<Variant> valori;
        for (const Riferimento& r : kRiferimenti)
            if (!r.azienda) {
                nomi << QString::fromLatin1(r.colonna);
                valori.emplace_back(valore(r, serie));
            }
        riga(kRif, nomi, valori);
        for (const Riferimento& r : kRiferimenti)
            if (r.azienda)
                esegui(QStringLiteral("UPDATE [Tabella Azienda] SET [%1] = ?").arg(QString::fromLatin1(r.colonna)),
                       {Variant(valore(r, serie))});
    }
    // Reads the stored value, not the one in the window, as text so that it compares directly with
    // valore.
    QString letto(const Riferimento& r) {
        return vb::AsText(colonna(r.azienda ? kAzienda : kRif, QString::fromLatin1(r.colonna)));
    }
    // Changes the open window only; the database keeps its values until a save or a block writer
    // runs.
    void imposta(const Riferimento& r, int serie) {
        if (r.indice < 0) w->chkRicaviAccessoriSeparati->setChecked(valore(r, serie) == QLatin1String("1"));
        else w->Codice(r.tipo, r.indice)->setText(valore(r, serie));
    }
};

// The 94 references: each control shows its column, an unchanged save writes the
// same values back, and each block writer writes exactly its own columns.
TEST_P(TabellaRiferimenti, RiferimentiColonneEBlocchi) {
    registra(1);
    apri();
    // The load must be silent, or the comparisons below would start from a window that rejected
    // some of its codes. The message texts are evaluated only on failure, so messages[0] is not
    // touched while the list is empty.
    ASSERT_TRUE(ui.messages.empty()) << ui.messages[0].prompt.toStdString() << " " << ui.messages[0].title.toStdString();
    EXPECT_FALSE(w->DatiModificati);
    // A row lost from the table would otherwise just go unchecked, since the loops visit only what
    // is listed.
    EXPECT_EQ(std::size(kRiferimenti), 94u);
    for (const Riferimento& r : kRiferimenti) {
        if (r.indice < 0) {
            EXPECT_TRUE(w->chkRicaviAccessoriSeparati->isChecked());
            continue;
        }
        EXPECT_EQ(w->Codice(r.tipo, r.indice)->text(), valore(r, 1)) << r.colonna;
        // Code and description are reached by the same type and index, so this also shows that
        // each lookup fills its own label.
        EXPECT_EQ(w->Descrizione(r.tipo, r.indice)->text(), QStringLiteral("Descr %1").arg(valore(r, 1))) << r.colonna;
    }
    strumento(QStringLiteral("mnuSalva"));
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_FALSE(w->DatiModificati);
    for (const Riferimento& r : kRiferimenti) EXPECT_EQ(letto(r), valore(r, 1)) << r.colonna;

    // Block by block: the second series in every field, one writer at a time.
    for (const Riferimento& r : kRiferimenti) imposta(r, 2);
    // The checks are cumulative: after block 2, the columns of blocks 1 and 2 hold series 2 while
    // those of 3 and 4 still hold series 1. This catches a column that its writer leaves out as
    // well as one written by the wrong block.
    for (int blocco = 1; blocco <= 4; ++blocco) {
        bool Cancel = false;
        const bool scritto = blocco == 1   ? w->Salva_record_01(Cancel)
                             : blocco == 2 ? w->Salva_record_02(Cancel)
                             : blocco == 3 ? w->Salva_record_03(Cancel)
                                           : w->Salva_record_04(Cancel);
        // Stops at the first writer that fails, because the later comparisons assume that all
        // earlier blocks were written.
        ASSERT_TRUE(scritto) << blocco;
        for (const Riferimento& r : kRiferimenti)
            EXPECT_EQ(letto(r), valore(r, r.blocco <= blocco ? 2 : 1)) << "block " << blocco << " " << r.colonna;
    }
    w->DatiModificati = false;
}

// The groups lie on three tabs: Tab and Shift+Tab run through them in the order
// of the references, and the field reached shows on its page; Ctrl+Tab turns them.
TEST_P(TabellaRiferimenti, TabAttraversaLeSchede) {
    registra(1);
    apri();
    // Keyboard focus exists only in an active window; without this QApplication::focusWidget()
    // would be null.
    attiva();
    auto* schede = w->findChild<QTabWidget*>(QStringLiteral("tabSchede"));
    ASSERT_NE(schede, nullptr);
    struct Passo { Tipo da; int i; Qt::Key tasto; Tipo a; int j; int pagina; };
    // Each step starts on the page where the one before it ended, so its first field is visible
    // and can take the focus. The pages reached are 1, 2, 1, 0 and 0: two forward crossings, the
    // same two backwards, and one step within a page. Reordering the steps would leave some
    // starting field on a hidden page.
    for (const Passo& p : {Passo{S, 34, Qt::Key_Tab, S, 10, 1}, Passo{C, 9, Qt::Key_Tab, C, 16, 2},
                           Passo{C, 16, Qt::Key_Backtab, C, 9, 1}, Passo{S, 10, Qt::Key_Backtab, S, 34, 0},
                           Passo{S, 39, Qt::Key_Tab, S, 40, 0}}) {
        QLineEdit* da = w->Codice(p.da, p.i);
        da->setFocus();
        // If the starting field did not get the focus, the key would prove nothing about the
        // order.
        ASSERT_EQ(QApplication::focusWidget(), da) << p.i;
        EXPECT_TRUE(da->isVisible()) << p.i;
        // Backtab is sent together with Shift, as a keyboard does.
        QTest::keyClick(da, p.tasto, p.tasto == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        EXPECT_EQ(QApplication::focusWidget(), w->Codice(p.a, p.j)) << p.i << " -> " << p.j;
        EXPECT_EQ(schede->currentIndex(), p.pagina) << p.i << " -> " << p.j;
        EXPECT_TRUE(w->Codice(p.a, p.j)->isVisible()) << p.j;
    }
    // Ctrl+Tab turns to the next page.
    w->Codice(S, 39)->setFocus();
    // The focus starts on page 0, so one turn has to end on page 1.
    QTest::keyClick(w->Codice(S, 39), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(schede->currentIndex(), 1);
    // Checked before the pointer is used. Turning the page must also take the focus along, not
    // leave it in a field that is now hidden.
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_TRUE(QApplication::focusWidget()->isVisible());
    // Each page by Alt and the letter its title shows (the strip draws it), the
    // message texts naming the page by its plain title.
    EXPECT_EQ(schede->tabText(2), QStringLiteral("CEE, IVA e ammortamenti"));
    // Starting from page 1, the letters lead to 2, then 0, then 1, so each key has to turn the
    // page and none can pass by leaving it as it was.
    for (const auto& [tasto, pagina] : {std::pair{Qt::Key_I, 2}, std::pair{Qt::Key_S, 0}, std::pair{Qt::Key_E, 1}}) {
        // The key goes to whichever widget has the focus, so each turn relies on the focus left by
        // the one before; the assertion below guards that.
        QTest::keyClick(QApplication::focusWidget(), tasto, Qt::AltModifier);
        EXPECT_EQ(schede->currentIndex(), pagina);
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_TRUE(schede->widget(pagina)->isAncestorOf(QApplication::focusWidget())) << pagina;
        // The title itself stays plain, so the marked letter is looked for in the tab's data.
        EXPECT_TRUE(schede->tabBar()->tabData(pagina).isValid()) << "a letter marked on page " << pagina;
    }
    EXPECT_TRUE(ui.messages.empty());
    w->DatiModificati = false;
}

// No rows at all: the first save creates both; the second asks nothing.
TEST_P(TabellaRiferimenti, TabelleVuote) {
    // Emptied before the window opens, so the load finds no row to read and the save has to insert
    // instead of update.
    esegui(QStringLiteral("DELETE FROM [Riferimenti Contabili]"));
    esegui(QStringLiteral("DELETE FROM [Tabella Azienda]"));
    apri();
    EXPECT_TRUE(ui.messages.empty());
    for (const Riferimento& r : kRiferimenti)
        if (r.indice >= 0) {
            EXPECT_EQ(w->Codice(r.tipo, r.indice)->text(), QString()) << r.colonna;
        }
    // One code for each table, so that both rows must be created. Both codes were put into the
    // lookup tables by SetUp.
    w->Codice(S, 0)->setText(QStringLiteral("9701001"));
    w->Codice(I, 1)->setText(QStringLiteral("911"));
    strumento(QStringLiteral("mnuSalva"));
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(vb::AsText(colonna(kRif, QStringLiteral("SottocontoCassa1"))), QStringLiteral("9701001"));
    EXPECT_EQ(vb::AsText(colonna(kAzienda, QStringLiteral("Codice Iva Standard"))), QStringLiteral("911"));
    // The check box was not touched; a new row still gets an explicit "0".
    EXPECT_EQ(vb::AsText(colonna(kRif, QStringLiteral("TipoContabRicAcc"))), QStringLiteral("0"));
    // The second save meets the rows that the first one created and must take them as its own: it
    // updates them without asking.
    w->Codice(S, 1)->setText(QStringLiteral("9701002"));
    strumento(QStringLiteral("mnuSalva"));
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(vb::AsText(colonna(kRif, QStringLiteral("SottocontoCassa2"))), QStringLiteral("9701002"));
    // Three blocks write this table, and two saves have run. One row shows that later writes find
    // the first insert instead of adding to it.
    EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT count(*) FROM [Riferimenti Contabili]")).toLong(), 1);
    EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT count(*) FROM [Tabella Azienda]")).toLong(), 1);
}

// Both rows stamped elsewhere: No writes neither table; Yes twice writes the four blocks.
TEST_P(TabellaRiferimenti, DomandaPrimaDellaTransazione) {
    registra(1);
    apri();
    for (const Riferimento& r : kRiferimenti) imposta(r, 2);
    // Stamped after the load, so that the window finds an owner it did not see when it read the
    // rows.
    stampaAltrove(kRif);
    stampaAltrove(kAzienda);
    ui.answer(vbNo);
    strumento(QStringLiteral("mnuSalva"));
    // The first No ends the save: the question about the second table is not asked any more.
    EXPECT_EQ(ui.messages.size(), 1u);
    // All the references are checked, those of the other table included, since a refusal must not
    // leave one table new and the other old.
    for (const Riferimento& r : kRiferimenti) EXPECT_EQ(letto(r), valore(r, 1)) << r.colonna;
    EXPECT_TRUE(w->DatiModificati);
    // Cleared so that the next count covers the second save alone.
    ui.messages.clear();
    ui.answer(vbYes);
    ui.answer(vbYes);
    strumento(QStringLiteral("mnuSalva"));
    // One question for each table, not for each block: four blocks are written after two answers.
    EXPECT_EQ(ui.messages.size(), 2u);
    for (const Riferimento& r : kRiferimenti) EXPECT_EQ(letto(r), valore(r, 2)) << r.colonna;
    EXPECT_FALSE(w->DatiModificati);
}

// The option of separate accessory revenues: anything but "1" loads clear and saves "0".
TEST_P(TabellaRiferimenti, RicaviAccessori) {
    for (const Variant& v : {Variant::null(), Variant(QString()), Variant(QStringLiteral("x"))}) {
        // The row is stored anew before each opening, since the value is read during the load.
        riga(kRif, {QStringLiteral("TipoContabRicAcc")}, {v});
        apri();
        EXPECT_FALSE(w->chkRicaviAccessoriSeparati->isChecked());
        bool Cancel = false;
        // Block 1 is the one that writes this column, so its writer is called directly and no full
        // save is needed.
        ASSERT_TRUE(w->Salva_record_01(Cancel));
        EXPECT_EQ(vb::AsText(colonna(kRif, QStringLiteral("TipoContabRicAcc"))), QStringLiteral("0"));
        w->DatiModificati = false;
        // The window is dropped so that the next value is read by a fresh one.
        w.reset();
    }
}

// Stored codes missing from their tables give one message each while the window
// opens; a stored code holding a letter opens its list, and the load completes.
TEST_P(TabellaRiferimenti, CodiciRegistratiErrati) {
    // Each code fails in its own lookup: two accounts, an accounting reason, a VAT code and an
    // asset reason that do not exist, and "banca", which is not numeric and opens the account list
    // instead of giving a message.
    riga(kRif, {QStringLiteral("SottocontoCassa1"), QStringLiteral("CausStornoIvaInded"), QStringLiteral("CodIvaCee"),
                QStringLiteral("CausAmAcquisto"), QStringLiteral("SottAbbuoni"), QStringLiteral("SottRID")},
         {Variant(QStringLiteral("9799999")), Variant(QStringLiteral("zz")), Variant(QStringLiteral("7")),
          Variant(QStringLiteral("NOPE")), Variant(QStringLiteral("12345")), Variant(QStringLiteral("banca"))});
    // The company row's own references are emptied so that they can add no messages; the count of
    // five below depends on it.
    esegui(QStringLiteral("UPDATE [Tabella Azienda] SET [SottocontoClienti] = NULL, [SottocontoFornitori] = NULL, "
                          "[SottocontoBanca] = NULL, [Codice Iva Standard] = NULL, [Codice Iva Art 15] = NULL, "
                          "[Codice Iva Spese Incasso] = NULL"));
    Lista lista;
    // Registered before the window opens, because the list appears in the middle of the load and
    // would otherwise have no answer.
    rispondiLista(&lista, Esc);
    apri();
    EXPECT_FALSE(lista.titolo.isEmpty()) << "the list opened during the load";
    // Leaving the list without a choice empties the field; the stored "banca" is not kept in it.
    EXPECT_EQ(w->Codice(S, 42)->text(), QString()) << "closed without a choice";
    QStringList titoli;
    for (const auto& m : ui.messages) {
        EXPECT_EQ(m.prompt, QStringLiteral("Codice inesistente."));
        titoli << m.title;
    }
    // Six bad codes, one of which opened the list, leave five messages. Two of them are about
    // accounts and share a title, so there are only four different titles to look for.
    EXPECT_EQ(titoli.size(), 5) << titoli.join(QStringLiteral(", ")).toStdString();
    EXPECT_TRUE(titoli.contains(QStringLiteral("Causale Contabile")));
    EXPECT_TRUE(titoli.contains(QStringLiteral("Causale Cespite")));
    EXPECT_TRUE(titoli.contains(QStringLiteral("Codici IVA")));
    EXPECT_TRUE(titoli.contains(QStringLiteral("Inserire un sottoconto")));
    // The code is brought to its usual form even when the lookup fails: "7" is padded to "007" and
    // "zz" becomes capitals, and both stay in their fields.
    EXPECT_EQ(w->Codice(I, 0)->text(), QStringLiteral("007"));
    EXPECT_EQ(w->Codice(C, 0)->text(), QStringLiteral("ZZ"));
    // Neither this reshaping nor the emptied field counts as a change by the user.
    EXPECT_FALSE(w->DatiModificati);
    // Enter starts nothing here; Esc closes.
    ui.messages.clear();
    attiva();
    w->Codice(S, 39)->setFocus();
    QTest::keyClick(w->Codice(S, 39), Qt::Key_Return);
    EXPECT_TRUE(ui.messages.empty());
    // The stored "7" is untouched: showing "007" wrote nothing back, and neither did Enter.
    EXPECT_EQ(vb::AsText(colonna(kRif, QStringLiteral("CodIvaCee"))), QStringLiteral("7"));
    w->DatiModificati = false;
}

// Runs the tests above once for each database kind; without an instantiation the TEST_P bodies
// would not run at all.
RAVO_BOTH_KINDS(TabellaRiferimenti);

} // namespace

} // namespace tabella_riferimenti
