// The VAT progressives window and its row dialog: the six families' columns and
// cells, the tab change and closing questions, the bulk load; rows added, changed
// and removed through the dialog, and each tab's save (one transaction, the
// settlements' hidden amounts kept, another holder's changes asked about).
#include "CartellaImmagini.h"
#include "reference_tables/tests/ReferenceTest.h"
#include "accounts/tests/ModaleTest.h"
#include "QtPrinters.h"
#include "controls/ActiveBar.h"
#include "controls/FlexGrid.h"
#include "controls/TabStrip.h"
#include "inputs/GroupBox.h"
#include "inputs/TextBoxDate.h"
#include "inputs/ValutaBox.h"
#include "client/vat/frmProgressiviIva.h"
#include "client/vat/frmProgressivoIva.h"
#include "AzioniUtente.h"
#include <QAbstractItemModel>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace ravo;
using namespace ravo::client;
using namespace ravo::test;

namespace {

// Fixture for the window's tests. SetUp leaves the four tables of the families empty and two known
// VAT codes in place. A test stores its rows with the helpers first, then opens the window, which
// reads them at once for tab 1; rows written later show up after a tab change or RiallineaTab. The
// helpers share the window `w` and the inherited connection `cn`, and questions are answered
// through the inherited `ui`, where the answer is queued before the action that asks.
class ProgressiviIva : public AziendaTest {
public:
    void SetUp() override {
        AziendaTest::SetUp();
        // A skip or a fatal failure in the base SetUp returns from that function alone, so it has
        // to be checked here before the connection is used.
        if (IsSkipped() || HasFatalFailure()) return;
        // The number of decimals is a global: it is saved here and put back in TearDown, so that
        // other tests keep theirs. The expected cells, such as "1.234,50", are written for two
        // decimals.
        m_decimali = modRavoClient::Decimali_importi;
        modRavoClient::Decimali_importi = 2;
        for (const char* t : {"Progressivi Registri Iva", "Monte Acquisti Ventilazione", "Corrispettivi Ventilazione",
                              "Liquidazioni Periodiche"})
            cn->Execute(QStringLiteral("DELETE FROM [%1]").arg(QLatin1String(t)));
        // Code 999 is deleted and not inserted again, so a row holding it has no description to
        // find. 922 and 005 are deleted first so that the insert below cannot meet a row with the
        // same code.
        cn->Execute("DELETE FROM [Codici Iva] WHERE [Codice Iva] IN ('922', '005', '999')");
        cn->Execute("INSERT INTO [Codici Iva] ([Codice Iva], [Aliquota], [Descrizione Iva]) VALUES "
                    "('922', 22, 'Iva 22% test'), ('005', 5, 'Iva 5% test')");
    }
    void TearDown() override {
        // The window goes first, while the connection and the decimals it was opened with are
        // still in place.
        w.reset();
        modRavoClient::Decimali_importi = m_decimali;
        AziendaTest::TearDown();
    }
    // The pair `fisso` and `tipoRecord` picks the family: PI with D is read by tab 1, PI with R by
    // tab 2, P2 with R by tab 3. Without a last argument the date of the last print is stored as
    // Null.
    void progressivo(const char* fisso, const char* tipoRecord, const char* tipo, const char* numero,
                     const char* codice, const Variant& imponibile, const Variant& iva, const Variant& data = Variant::null()) {
        cn->Execute("INSERT INTO [Progressivi Registri Iva] ([IndicatoreFisso], [IndTipoRecord], [TipoRegistroIva], "
                    "[NumRegistroIva], [CodiceIva], [Imponibile], [IVA], [DataUltimaStampaBollato]) "
                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                    {Variant(fisso), Variant(tipoRecord), Variant(tipo), Variant(numero), Variant(codice), imponibile,
                     iva, data});
    }
    // One row of each family.
    void famiglie() {
        progressivo("PI", "D", "1", "01", "922", Variant(1234.5), Variant(271.59));
        // The row for the fallbacks: a register type without a name, a code missing from the code
        // table and a Null amount.
        progressivo("PI", "D", "X", "02", "999", Variant::null(), Variant(0));
        progressivo("PI", "R", "2", "03", "005", Variant(100), Variant(5));
        // The P2 rows are stored with register type 2 before type 1, while tab 3 is expected to
        // show 1 before 2: the order of the grid must not be that of the inserts.
        progressivo("P2", "R", "2", "03", "00", Variant(0), Variant(0), Variant(QDate(2024, 3, 31)));
        progressivo("P2", "R", "1", "01", "00", Variant(0), Variant(0));
        cn->Execute("INSERT INTO [Monte Acquisti Ventilazione] ([IndicatoreFisso], [NumRegistroCorrisp], [CodiceIva], "
                    "[ImportoMonteAcquisti], [IndicatoreLibero]) VALUES ('MA', '04', '922', 12345.5, '|')");
        cn->Execute("INSERT INTO [Corrispettivi Ventilazione] ([IndicatoreFisso], [NumRegistriCorrisp], "
                    "[CorrispettiviPeriodo], [CorrispettiviAnno]) VALUES ('CV', '04', 100, 1200)");
        liquidazione("03", 1500);
    }
    // A stored settlement as the final run writes it: every amount given, the
    // twenty the grid does not show included.
    void liquidazione(const char* mese, double versato) {
        QStringList colonne{"[MeseVersamento]", "[DataVersamento]", "[CodiceAziendaVersam]",
                            "[CodiceDipendenzaVersam]", "[TipoVersamento]"};
        // Columns and values are two parallel lists matched by position: what is appended to one
        // must be appended to the other in the same step.
        std::vector<Variant> valori{Variant(mese), Variant(QDate(2024, 4, 16)), Variant("03069"), Variant("01600"),
                                    Variant("B")};
        const char* importi[] = {"TotaleIVADebito", "TotaleIVACredito", "UlterioriDetrazioni1", "UlterioriDetrazioni2",
                                 "CreditoUsato", "ImportoCompensato", "CreditoIVA", "Interessi", "RimborsoArt38Bis",
                                 "CompensazioneArt38Bis", "Importo_versato"};
        // The first ten amounts are 1 to 10 and the eleventh is `versato`. Being different, they
        // reveal two swapped columns in the grid: TotaleIVADebito must show 1,00 and
        // CompensazioneArt38Bis 10,00.
        for (int i = 0; i < 11; ++i) {
            colonne << QStringLiteral("[%1]").arg(QLatin1String(importi[i]));
            valori.push_back(Variant(i == 10 ? versato : double(i + 1)));
        }
        // The hidden amounts run from 100 to 119, apart from the visible 1 to 10, so a hidden
        // value landing in a visible column would be noticed.
        for (int i = 0; i < 20; ++i) {
            colonne << QStringLiteral("[%1]").arg(QLatin1String(kNascosti[i]));
            valori.push_back(Variant(double(100 + i)));
        }
        // One question mark for each value: 5 fixed, 11 visible and 20 hidden make 36. Counting
        // the values keeps the statement right if a column is added.
        QStringList segnaposto;
        for (size_t i = 0; i < valori.size(); ++i) segnaposto << "?";
        cn->Execute(QStringLiteral("INSERT INTO [Liquidazioni Periodiche] (%1) VALUES (%2)")
                        .arg(colonne.join(", "), segnaposto.join(", ")),
                    valori);
    }
    void apri() {
        // A window left from an earlier call is destroyed by this assignment. Destroying a widget
        // sends no close event, so unsaved rows in the old window raise no question here.
        w = std::make_unique<frmProgressiviIva>();
        ASSERT_TRUE(MostraAttiva(w.get()));
        QApplication::processEvents();
    }
    void scheda(int indice) {
        // Tabs count from 1. The change can be refused by the question about unsaved rows, so
        // tests that expect a refusal read the selected tab back.
        w->tabTipoProgressivi->setSelectedIndex(indice);
        QApplication::processEvents();
    }
    // Row 0 is the header and the data start at row 1; the first cell of a data row is its running
    // number.
    QStringList riga(int r) const { return w->Celle(r); }
    QStringList intestazione() const { return w->Celle(0); }
    // Reads stored rows back as text, the fields joined by "/". Dates carry slashes too: a row
    // ending in 31/03/2024 has one field there, not three. The rows come in the order of the
    // query, so a query that returns several needs an ORDER BY.
    QStringList memorizzate(const QString& sql) {
        QStringList out;
        db::Recordset rs;
        rs.Open(sql, cn, db::LockType::ReadOnly);
        for (; !rs.Eof(); rs.MoveNext()) {
            QStringList r;
            for (int i = 0; i < rs.FieldCount(); ++i) {
                const Variant v = rs.Fields(i).Value();
                // Null is spelled out so that an expected string can tell it from an empty text or
                // a zero.
                r << (v.isNull() ? QStringLiteral("NULL") : vb::AsText(v));
            }
            out << r.join('/');
        }
        return out;
    }
    static void foto(QWidget* f, const QString& nome) {
        // The picture is for a person to look at: the test checks that it could be saved, not what
        // it shows.
        const QString cartella = CartellaImmagini();
        EXPECT_TRUE(f->grab().save(cartella + QLatin1Char('/') + nome + QStringLiteral(".png")));
    }

    // The columns of a settlement that the grid has no room for. The position in this list sets
    // the value liquidazione() stores, 100 plus the index, and the settlements test adds up the
    // same list. The length 20 is repeated in the loop there and in the expected sum.
    static constexpr const char* kNascosti[20] = {
        "OperazioniAttive",        "OperazioniAttiveIntra",    "OperazioniPassive", "OperazioniPassiveIntra",
        "ImponibileOroArgento",    "IVAOroArgento",            "IVADebitoPeriodo",  "IVACreditoPeriodo",
        "VariazioniImpostaDebito", "VariazioniImpostaCredito", "IVANonVersata",     "IVAVersataEccesso",
        "DebitoInferioreMinimo",   "CreditoPeriodoPrecedente", "IVADovuta",         "IVACredito",
        "CreditiSpeciali",         "AccontoVersato",           "ImportoDaVersare",  "ImportoVersato"};
    std::unique_ptr<frmProgressiviIva> w;
    // Starts at 2 so that TearDown has a defined value to put back even when SetUp returned early.
    qint16 m_decimali = 2;
};

// Each family's columns (captions, widths) and the cells of its stored rows.
TEST_P(ProgressiviIva, FamiglieColonneECelle) {
    famiglie();
    apri();
    foto(w.get(), QStringLiteral("frmProgressiviIva"));
    struct Caso {
        int scheda;
        QStringList titoli;
        std::vector<int> larghezze;
        std::vector<QStringList> righe;
    };
    // Row texts are what the user reads: Italian separators, two decimals for amounts, the running
    // number first. The purchases pool is the exception, shown as 12345,5 without grouping or
    // padding.
    const std::vector<Caso> casi = {
        {1,
         {"", "Tipo registro", "Num.Reg.", "Cod.IVA", "Descrizione IVA", "Imponibile", "Imposta"},
         {300, 2500, 900, 900, 1500, 1300, 1000},
         {{"1", "1 = VENDITE", "01", "922", "Iva 22% test", "1.234,50", "271,59"},
          // An unknown register type and a deleted code: no description; a Null amount 0,00.
          {"2", "X = ", "02", "999", "", "0,00", "0,00"}}},
        {2,
         {"", "Tipo registro", "Num.Reg.", "Cod.IVA", "Descrizione IVA", "Imponibile", "Imposta"},
         {300, 2500, 900, 900, 1500, 1300, 1000},
         {{"1", "2 = ACQUISTI", "03", "005", "Iva 5% test", "100,00", "5,00"}}},
        {3,
         {"", "Tipo registro", "Num.Reg.", "Data ultima stampa"},
         {300, 2500, 900, 1800},
         {{"1", "1 = VENDITE", "01", ""}, {"2", "2 = ACQUISTI", "03", "31/03/2024"}}},
        {4,
         {"", "Num.Reg.", "Cod.IVA", "Descrizione IVA", "Imp. Monte Acq.", "Ind. Libero"},
         {300, 900, 1000, 2200, 1700, 1500},
         // The pool as a plain number; a "|" stays in its cell.
         {{"1", "04", "922", "Iva 22% test", "12345,5", "|"}}},
        {5, {"", "Num.Reg.", "Corrisp.Periodo", "Corrisp.Annuo"}, {300, 900, 1700, 1700}, {{"1", "04", "100,00", "1.200,00"}}},
        {6,
         {"", "Mese", "Data Vers.", "Cod.Az.", "Cod.Dip.", "T", "Iva a Deb.", "Iva a Cred.", "Ult.Detraz.1",
          "Ult.Detraz.2", "Cred.Prec.", "Imp.Comp.", "Cred.Iva Dich.Ann.Trasf", "Interessi", "Cred.Chiesto Rimb.",
          "Infr.Comp.", "Iva versata"},
         {300, 600, 1100, 800, 800, 230, 1200, 1200, 1200, 1200, 1200, 1200, 1200, 1200, 1200, 1200, 1200},
         {{"1", "03", "16/04/2024", "03069", "01600", "B", "1,00", "2,00", "3,00", "4,00", "5,00", "6,00", "7,00",
           "8,00", "9,00", "10,00", "1.500,00"}}},
    };
    // The first case selects the tab that is already current, so it checks what opening the window
    // loaded; the others check the load done by a tab change.
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.scheda);
        scheda(c.scheda);
        EXPECT_EQ(w->tabTipoProgressivi->SelectedIndex(), c.scheda);
        EXPECT_EQ(intestazione(), c.titoli);
        // Widths come back through whole pixels (15 twips each).
        ASSERT_EQ(w->vsIva->Cols(), int(c.larghezze.size()));
        for (int i = 0; i < w->vsIva->Cols(); ++i) EXPECT_NEAR(w->vsIva->ColWidth(i), c.larghezze[size_t(i)], 15) << i;
        // The row count, header included, is asserted before the cells are compared, so that the
        // loop does not ask for rows the grid lacks.
        ASSERT_EQ(w->vsIva->Rows(), int(c.righe.size()) + 1);
        for (size_t r = 0; r < c.righe.size(); ++r) EXPECT_EQ(riga(int(r) + 1), c.righe[r]) << r;
        // Loading must leave the flag down. If it were raised, the next tab change would ask about
        // saving although nobody had touched a row.
        EXPECT_FALSE(w->DatiModificati);
    }
    foto(w.get(), QStringLiteral("frmProgressiviIva-liquidazioni"));
    // The six tabs, their keys, the grid's font.
    QStringList chiavi;
    for (int i = 1; i <= w->tabTipoProgressivi->Count(); ++i) chiavi << w->tabTipoProgressivi->TabAt(i).Key;
    EXPECT_EQ(chiavi, QStringList({"progressiviivaperiodo", "progressiviivaannuali", "dateultimestampe", "monteacquisti",
                                   "progressivicorrispettivi", "progressiviliquidazioni"}));
    EXPECT_EQ(w->vsIva->font().family(), "Calibri");
    EXPECT_TRUE(w->vsIva->font().bold());

    // An empty family: the header row alone.
    cn->Execute("DELETE FROM [Liquidazioni Periodiche]");
    // Tab 6 is still selected after the loop, so this reloads the settlements: the 17 columns must
    // survive an empty result.
    w->RiallineaTab();
    EXPECT_EQ(w->vsIva->Rows(), 1);
    EXPECT_EQ(w->vsIva->Cols(), 17);
}

// Many rows go into the grid in one insertion.
TEST_P(ProgressiviIva, CaricamentoInBlocco) {
    // One transaction around the 5000 inserts spares a commit for each row.
    cn->BeginTrans();
    // The pair of register and code is different for all 5000 rows: i = 4321 gives register 05
    // (4321 / 1000 + 1) and code 321 (4321 % 1000).
    for (int i = 0; i < 5000; ++i)
        progressivo("PI", "D", "1", QString::number(i / 1000 + 1).rightJustified(2, '0').toLatin1().constData(),
                    QString::number(i % 1000).rightJustified(3, '0').toLatin1().constData(), Variant(i), Variant(1));
    cn->CommitTrans();
    apri();
    int inserimenti = 0;
    // Connected after the window has opened, so that the first load is not counted. The model
    // emits this signal once per insertion however many rows it holds, so a row-by-row load would
    // count 5000.
    QObject::connect(w->vsIva->model(), &QAbstractItemModel::rowsInserted, [&] { ++inserimenti; });
    w->RiallineaTab();
    EXPECT_EQ(w->vsIva->Rows(), 5001);
    EXPECT_EQ(inserimenti, 1);
    EXPECT_EQ(riga(5000).value(0), "5000");
}

// The tab change with unsaved rows: Cancel keeps tab, grid and flag; No loads the
// new tab and drops the rows; Yes saves, then loads.
TEST_P(ProgressiviIva, CambioSchedaConDatiModificati) {
    famiglie();
    apri();
    ASSERT_EQ(w->vsIva->Rows(), 3);
    // Drops the first stored row, sales 01/922, and leaves X/02/999. It expects the two stored
    // rows in the grid, so it can be used again once they have been reloaded.
    const auto rimuovi = [&] {
        w->vsIva->setIsSelected(1, true);
        w->cmdCanc_Click();
        ASSERT_EQ(w->vsIva->Rows(), 2);
        EXPECT_TRUE(w->DatiModificati);
    };
    rimuovi();
    // Queued before the tab change, because the question is asked while the change is still
    // running.
    ui.answer(vbCancel);
    scheda(3);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].prompt, "I dati sono stati modificati.\rVuoi salvare?");
    EXPECT_EQ(ui.messages[0].title, "Progressivi IVA");
    EXPECT_EQ(w->tabTipoProgressivi->SelectedIndex(), 1);
    EXPECT_EQ(w->vsIva->Rows(), 2);
    EXPECT_TRUE(w->DatiModificati);

    ui.answer(vbNo);
    scheda(3);
    EXPECT_EQ(w->tabTipoProgressivi->SelectedIndex(), 3);
    EXPECT_FALSE(w->DatiModificati);
    // Still two stored rows: removing one in the grid touches the database at the save, and No
    // skipped it.
    EXPECT_EQ(cn->Scalar("SELECT count(*) FROM [Progressivi Registri Iva] WHERE [IndicatoreFisso] = 'PI' AND "
                         "[IndTipoRecord] = 'D'").toDouble(),
              2);
    scheda(1);
    EXPECT_EQ(w->vsIva->Rows(), 3) << "the dropped rows come back from the database";

    rimuovi();
    ui.answer(vbYes);
    scheda(2);
    EXPECT_EQ(w->tabTipoProgressivi->SelectedIndex(), 2);
    // Both effects of Yes are checked: the new tab shows its own rows, and the removal was written
    // to the family of the tab being left, not to that of the new one.
    EXPECT_EQ(riga(1).value(1), "2 = ACQUISTI");
    EXPECT_EQ(memorizzate("SELECT [TipoRegistroIva], [NumRegistroIva], [CodiceIva] FROM [Progressivi Registri Iva] "
                          "WHERE [IndicatoreFisso] = 'PI' AND [IndTipoRecord] = 'D'"),
              QStringList{"X/02/999"});
    // Unchanged: no question.
    ui.messages.clear();
    scheda(4);
    EXPECT_TRUE(ui.messages.empty());
}

// Closing: unsaved rows ask (Cancel stays, No closes without writing, Yes saves and
// closes); an unchanged window closes at once.
TEST_P(ProgressiviIva, ChiusuraConDatiModificati) {
    famiglie();
    apri();
    EXPECT_TRUE(w->close());
    EXPECT_TRUE(ui.messages.empty());

    struct Caso {
        int risposta;
        bool chiusa;
        int righe;   // stored period rows after
    };
    // The order matters: Cancel and No write nothing, so the following case finds two stored rows
    // again. Yes comes last because it leaves one, and the next round would have no row 2 to
    // remove.
    for (const Caso& c : {Caso{vbCancel, false, 2}, Caso{vbNo, true, 2}, Caso{vbYes, true, 1}}) {
        SCOPED_TRACE(c.risposta);
        apri();
        w->vsIva->setIsSelected(2, true);
        w->cmdCanc_Click();
        // Cleared after opening and removing, so that the count below covers the closing question
        // alone.
        ui.messages.clear();
        ui.answer(MsgBoxResult(c.risposta));
        EXPECT_EQ(w->close(), c.chiusa);
        EXPECT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(cn->Scalar("SELECT count(*) FROM [Progressivi Registri Iva] WHERE [IndicatoreFisso] = 'PI' AND "
                             "[IndTipoRecord] = 'D'").toDouble(),
                  c.righe);
    }
}

// Add on tab 1: the register and code rewritten, the description looked up, the
// row appended last; change of row 3 of 6 in place with its key locked.
TEST_P(ProgressiviIva, AggiuntaEModificaDaDialogo) {
    // Codes 901 to 906 with amounts 10 to 60 and tax 1 to 6: the row number gives the content, so
    // row 3 must be code 903 with 30,00 and 3,00.
    for (int i = 1; i <= 6; ++i)
        progressivo("PI", "D", "1", "01", QString::number(900 + i).toLatin1().constData(), Variant(i * 10), Variant(i));
    apri();
    ASSERT_EQ(w->vsIva->Rows(), 7);
    // The handler is set before the click, because cmdIns_Click does not come back until the
    // dialog is closed.
    rispondiModale<frmProgressivoIva>([](frmProgressivoIva* f) {
        EXPECT_TRUE(f->fraTipoProgressivo[0]->isVisible());
        EXPECT_FALSE(f->fraTipoProgressivo[4]->isVisible());
        EXPECT_EQ(f->txtRigo->text(), "7");
        foto(f, QStringLiteral("frmProgressivoIva"));
        f->cmbTipoRegistro[0]->setCurrentIndex(1);
        // The rewriting happens when the focus leaves a field, not when its text is set. So the
        // test enters the field, sets "1", moves on and then expects "01"; the code goes from "5"
        // to "005" the same way and brings its description.
        f->txtRegistroIva[0]->setFocus();
        QApplication::processEvents();
        f->txtRegistroIva[0]->setText("1");
        f->txtCodiceIva[0]->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(f->txtRegistroIva[0]->text(), "01");
        f->txtCodiceIva[0]->setText("5");
        f->txtImporto[0]->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(f->txtCodiceIva[0]->text(), "005");
        EXPECT_EQ(f->txtDescrizioneIva[0]->text(), "Iva 5% test");
        f->txtImporto[0]->SetText("2.000,00");
        f->txtImporto[1]->SetText("100,00");
        CliccaStrumento(f, f->acbControlli, "mnuOk");
    });
    w->cmdIns_Click();
    ASSERT_EQ(w->vsIva->Rows(), 8);
    EXPECT_EQ(riga(7), QStringList({"7", "1 = VENDITE", "01", "005", "Iva 5% test", "2.000,00", "100,00"}));
    EXPECT_TRUE(w->DatiModificati);

    // The neighbours are copied before the change, to prove later that only row 3 was rewritten.
    const QStringList prima2 = riga(2), prima4 = riga(4);
    // Change works on the current row, set here with setRow; the removals in the other tests mark
    // theirs with setIsSelected.
    w->vsIva->setRow(3);
    rispondiModale<frmProgressivoIva>([](frmProgressivoIva* f) {
        EXPECT_EQ(f->txtRigo->text(), "3");
        EXPECT_EQ(f->cmbTipoRegistro[0]->currentIndex(), 1);
        EXPECT_EQ(f->txtCodiceIva[0]->text(), "903");
        // The key of an existing row is locked: register type, register number and code cannot be
        // altered by a change, while the amounts can.
        for (QWidget* c : std::initializer_list<QWidget*>{f->cmbTipoRegistro[0], f->txtRegistroIva[0],
                                                          f->txtCodiceIva[0], f->lblCodiceIva[0]})
            EXPECT_FALSE(c->isEnabled()) << c->objectName().toStdString();
        EXPECT_TRUE(f->txtImporto[0]->isEnabled());
        f->txtImporto[0]->SetText("33,00");
        CliccaStrumento(f, f->acbControlli, "mnuOk");
    });
    w->cmdVar_Click();
    EXPECT_EQ(w->vsIva->Rows(), 8);
    // The tax stays 3,00, as the dialog handed back the amount that was not edited. The
    // description is empty because code 903 is not found in the code table.
    EXPECT_EQ(riga(3), QStringList({"3", "1 = VENDITE", "01", "903", "", "33,00", "3,00"}));
    EXPECT_EQ(riga(2), prima2);
    EXPECT_EQ(riga(4), prima4);
}

// The dialog's refusals: a key another row holds; a month outside 1-13 on the
// settlements tab (13 passes); an empty register number. Esc writes nothing.
TEST_P(ProgressiviIva, RifiutiDelDialogo) {
    famiglie();
    apri();
    const int righe = w->vsIva->Rows();
    rispondiModale<frmProgressivoIva>([](frmProgressivoIva* f) {
        // The first Ok meets an empty register number. The second has all fields filled, but with
        // 1/01/922, the key of the first stored row. Both keep the dialog open, so Esc is what
        // ends it.
        f->Ok();
        f->cmbTipoRegistro[0]->setCurrentIndex(1);
        f->txtRegistroIva[0]->setText("01");
        f->txtCodiceIva[0]->setText("922");
        f->Ok();
        QTest::keyClick(f, Qt::Key_Escape);
    });
    ui.messages.clear();
    w->cmdIns_Click();
    QStringList messaggi;
    for (const auto& m : ui.messages) messaggi << m.prompt;
    EXPECT_EQ(messaggi, QStringList({"Campo obbligatorio.\nNumero registro", "Codice già utilizzato."}));
    EXPECT_EQ(ui.message(0).title, "Progressivo IVA");
    EXPECT_EQ(w->vsIva->Rows(), righe);
    // Raised although no row was added, so the tab change that follows asks about saving.
    EXPECT_TRUE(w->DatiModificati) << "the dialog was shown";

    scheda(6);   // the flag was set: the question
    EXPECT_EQ(w->tabTipoProgressivi->SelectedIndex(), 6);
    ui.messages.clear();
    rispondiModale<frmProgressivoIva>([](frmProgressivoIva* f) {
        EXPECT_TRUE(f->fraTipoProgressivo[4]->isVisible());
        EXPECT_GE(f->height(), modRavoClient::TwipInPixel(7000));
        foto(f, QStringLiteral("frmProgressivoIva-liquidazioni"));
        // 13 has to be the last: 0 and 14 are refused with the dialog still open, while 13 is
        // accepted and closes it.
        for (const char* mese : {"0", "14", "13"}) {
            f->txtPeriodo->setText(QString::fromLatin1(mese));
            f->Ok();
        }
    });
    w->cmdIns_Click();
    messaggi.clear();
    for (const auto& m : ui.messages) messaggi << m.prompt;
    EXPECT_EQ(messaggi, QStringList({"Valore non consentito (Ammessi 1-13).", "Valore non consentito (Ammessi 1-13)."}));
    // The header, the stored month 03 and the new month 13.
    ASSERT_EQ(w->vsIva->Rows(), 3);
    EXPECT_EQ(riga(2).value(1), "13");
    EXPECT_EQ(riga(2).value(2), "") << "an empty date box gives an empty cell";
}

// Ok validates the field being typed first, as leaving it would: a VAT code not in
// the table and a month outside 1-13 keep the dialog open and write no row.
TEST_P(ProgressiviIva, OkValidaIlCampoAttivo) {
    famiglie();
    apri();
    const int righe = w->vsIva->Rows();
    // Declared outside the handler because the dialog no longer exists when the result is checked:
    // the handler notes its visibility before leaving it with Esc.
    bool aperta = false;
    rispondiModale<frmProgressivoIva>([&aperta](frmProgressivoIva* f) {
        f->cmbTipoRegistro[0]->setCurrentIndex(1);
        f->txtRegistroIva[0]->setText("01");
        DigitaTesto(f->txtCodiceIva[0], QStringLiteral("777"));
        // The dialog's activation settles on its first field: the user's focus is back in the code.
        f->txtCodiceIva[0]->setFocus();
        // The events are let run and the focus is asserted before the click. With the focus
        // elsewhere the test would not show that Ok validates the field being typed.
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), f->txtCodiceIva[0]);
        CliccaStrumento(f, f->acbControlli, "mnuOk");
        QApplication::processEvents();
        aperta = f->isVisible();
        f->txtCodiceIva[0]->clear();
        QTest::keyClick(f, Qt::Key_Escape);
    });
    ui.messages.clear();
    w->cmdIns_Click();
    EXPECT_TRUE(aperta) << "Ok on a wrong code closed the dialog";
    EXPECT_EQ(w->vsIva->Rows(), righe);
    ASSERT_FALSE(ui.messages.empty());
    EXPECT_EQ(ui.messages[0].prompt, "Codice inesistente.");

    scheda(6);
    ui.messages.clear();
    rispondiModale<frmProgressivoIva>([&aperta](frmProgressivoIva* f) {
        DigitaTesto(f->txtPeriodo, QStringLiteral("14"));
        f->txtPeriodo->setFocus();
        QApplication::processEvents();
        // Enter takes the same path as the Ok tool, so the month must be checked although the
        // focus has not left its field.
        QTest::keyClick(f->txtPeriodo, Qt::Key_Return);
        QApplication::processEvents();
        aperta = f->isVisible();
        // A valid month replaces the wrong one before Esc leaves the dialog.
        f->txtPeriodo->setText(QStringLiteral("13"));
        QTest::keyClick(f, Qt::Key_Escape);
    });
    w->cmdIns_Click();
    EXPECT_TRUE(aperta) << "Enter on a wrong month closed the dialog";
    ASSERT_FALSE(ui.messages.empty());
    EXPECT_EQ(ui.messages[0].prompt, "Valore non consentito (Ammessi 1-13).");
}

// Remove: the selected row; with no selection the last; the header alone nothing;
// the flag set every time. A double click with no current row opens nothing.
TEST_P(ProgressiviIva, RimozioneEDoppioClic) {
    famiglie();
    apri();
    scheda(3);
    ASSERT_EQ(w->vsIva->Rows(), 3);
    // All selections are taken away so that the removal falls back to the last row. That was the
    // purchases register, and the sales one remains.
    for (int r = 1; r < w->vsIva->Rows(); ++r) w->vsIva->setIsSelected(r, false);
    w->cmdCanc_Click();
    ASSERT_EQ(w->vsIva->Rows(), 2);
    EXPECT_EQ(riga(1).value(1), "1 = VENDITE");
    EXPECT_TRUE(w->DatiModificati);
    // Lowered by hand after the removal, so that the last check sees only what cmdVar_Click does.
    w->DatiModificati = false;
    // With the header as the current row there is nothing to change. No handler waits for a dialog
    // here, and the flag, which showing the dialog would raise, must stay down.
    w->vsIva->setRow(0);
    w->cmdVar_Click();
    EXPECT_FALSE(w->DatiModificati);
}

// Each tab's save writes exactly the grid: types from the first character, tab 3
// with code "00" and zero amounts, tabs 1 and 2 with a Null date.
TEST_P(ProgressiviIva, SalvataggioPerScheda) {
    famiglie();
    apri();
    struct Caso {
        int scheda;
        QString sql;
        QStringList attese;
    };
    const std::vector<Caso> casi = {
        {1,
         "SELECT [IndTipoRecord], [TipoRegistroIva], [NumRegistroIva], [CodiceIva], [Imponibile], [IVA], "
         "[DataUltimaStampaBollato] FROM [Progressivi Registri Iva] WHERE [IndicatoreFisso] = 'PI' AND "
         "[IndTipoRecord] = 'D' ORDER BY [TipoRegistroIva]",
         {"D/1/01/922/1234,5/271,59/NULL", "D/X/02/999/0/0/NULL"}},
        {3,
         "SELECT [IndTipoRecord], [TipoRegistroIva], [NumRegistroIva], [CodiceIva], [Imponibile], [IVA], "
         "[DataUltimaStampaBollato] FROM [Progressivi Registri Iva] WHERE [IndicatoreFisso] = 'P2' ORDER BY "
         "[TipoRegistroIva]",
         {"R/1/01/00/0/0/NULL", "R/2/03/00/0/0/31/03/2024"}},
        {4, "SELECT [NumRegistroCorrisp], [CodiceIva], [ImportoMonteAcquisti], [IndicatoreLibero] FROM "
            "[Monte Acquisti Ventilazione]",
         {"04/922/12345,5/|"}},
        {5, "SELECT [NumRegistriCorrisp], [CorrispettiviPeriodo], [CorrispettiviAnno] FROM [Corrispettivi Ventilazione]",
         {"04/100/1200"}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.scheda);
        scheda(c.scheda);
        // Stored as others left it, then rewritten from the grid.
        bool Cancel = false;
        // Called directly, the save rewrites the family even though the flag is down. The type
        // counts from 0 while the tabs count from 1: further down, tab 2 is saved as 1 and tab 5
        // as 4.
        ASSERT_TRUE(w->Salva_Record(w->TipoSelezionato(), Cancel));
        QStringList lette = memorizzate(c.sql);
        // The Null amount of X/02/999 comes back as 0: the grid showed it as 0,00, and the save
        // writes what the grid holds.
        EXPECT_EQ(lette, c.attese);
        EXPECT_FALSE(w->DatiModificati);
    }
    // A row typed on tab 2 with the register type 9 and an empty amount.
    scheda(2);
    // The row goes straight into the grid, past the checks of the dialog. From "9 = FATT. ..." the
    // save keeps "9"; the empty amount and the text "abc" are both stored as 0.
    w->vsIva->InsertRow({"2", "9 = FATT. ACQUISTI IVA AD ESIG. DIFF.", "07", "922", "", "", "abc"});
    bool Cancel = false;
    ASSERT_TRUE(w->Salva_Record(1, Cancel));
    EXPECT_EQ(memorizzate("SELECT [TipoRegistroIva], [NumRegistroIva], [CodiceIva], [Imponibile], [IVA] FROM "
                          "[Progressivi Registri Iva] WHERE [IndicatoreFisso] = 'PI' AND [IndTipoRecord] = 'R' "
                          "ORDER BY [TipoRegistroIva]"),
              QStringList({"2/03/005/100/5", "9/07/922/0/0"}));
    // An empty tab empties its family.
    scheda(5);
    // The only row of the family is removed, so the save has nothing to insert and must still
    // delete the stored row.
    w->vsIva->setIsSelected(1, true);
    w->cmdCanc_Click();
    ASSERT_TRUE(w->Salva_Record(4, Cancel));
    EXPECT_EQ(cn->Scalar("SELECT count(*) FROM [Corrispettivi Ventilazione]").toDouble(), 0);
}

// The settlements tab keeps, per month, the twenty amounts it does not show; a new
// month gets 0 for them.
TEST_P(ProgressiviIva, LiquidazioniConservanoGliImportiNascosti) {
    liquidazione("03", 1500);
    apri();
    scheda(6);
    // Column 16 is the last one, the amount paid: a visible change in month 03, to be saved next
    // to hidden amounts that must not move.
    w->vsIva->setTextMatrix(1, 16, "1.600,00");
    // A month without a stored row, so there are no hidden amounts to carry over. Most of its
    // visible amounts are left empty too.
    w->vsIva->InsertRow({"2", "04", "16/05/2024", "", "", "0", "1,00", "", "", "", "", "", "", "", "", "", "50,00"});
    bool Cancel = false;
    ASSERT_TRUE(w->Salva_Record(5, Cancel));
    QStringList nascosti;
    for (const char* c : kNascosti) nascosti << QStringLiteral("[%1]").arg(QLatin1String(c));
    // Adds the hidden columns of one month in the query, so a single number stands for all twenty.
    const auto somma = [&](const char* mese) {
        return cn->Scalar(QStringLiteral("SELECT %1 FROM [Liquidazioni Periodiche] WHERE [MeseVersamento] = ?")
                              .arg(nascosti.join(" + ")),
                          {Variant(mese)})
            .toDouble();
    };
    // The values stored were 100 to 119: 20 times 100 plus the sum of 0 to 19, which is 190, gives
    // 2190.
    EXPECT_EQ(somma("03"), 20 * 100 + 190);
    EXPECT_EQ(somma("04"), 0);
    EXPECT_EQ(cn->Scalar("SELECT [Importo_versato] FROM [Liquidazioni Periodiche] WHERE [MeseVersamento] = '03'")
                  .toDouble(),
              1600);
    // The row reads as date, slash, company code. The first ten characters are the date, so the
    // check does not depend on how the empty code is stored.
    EXPECT_EQ(memorizzate("SELECT [DataVersamento], [CodiceAziendaVersam] FROM [Liquidazioni Periodiche] WHERE "
                          "[MeseVersamento] = '04'")
                  .value(0)
                  .left(10),
              "16/05/2024");
}

// A write refused on the third row: the family stays as stored, the grid and the
// flag stay, the failure is said.
TEST_P(ProgressiviIva, SalvataggioRifiutatoNonToccaNulla) {
    // Four rows with the refusal on 903: rows come before and after the failing one, so both a
    // partial write and a lost remainder would show.
    for (const char* codice : {"901", "902", "903", "904"})
        progressivo("PI", "D", "1", "01", codice, Variant(10), Variant(1));
    apri();
    const QStringList prima = memorizzate("SELECT [CodiceIva], [Imponibile] FROM [Progressivi Registri Iva] ORDER BY [CodiceIva]");
    // Makes the database itself refuse an insert with code 903, in the way that suits the kind of
    // database in use.
    RifiutaInserimento(cn, isPostgres(), QStringLiteral("Progressivi Registri Iva"), QStringLiteral("CodiceIva"),
                       QStringLiteral("903"));
    w->vsIva->setTextMatrix(1, 5, "99,00");
    // The cell was written directly, without the dialog, so the test raises the flag itself; after
    // the failed save it must still be up.
    w->DatiModificati = true;
    CliccaStrumento(w.get(), w->acbControlli, "mnuSalva");
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].prompt, "Errore in fase di salvataggio");
    EXPECT_EQ(memorizzate("SELECT [CodiceIva], [Imponibile] FROM [Progressivi Registri Iva] ORDER BY [CodiceIva]"), prima);
    EXPECT_TRUE(w->DatiModificati);
    EXPECT_EQ(w->vsIva->Rows(), 5);
    // The failed save must close its transaction. One left open would take in whatever the
    // connection does next.
    EXPECT_EQ(cn->TransactionLevel(), 0);
    // Closing by the tool with the save failing keeps the window open.
    CliccaStrumento(w.get(), w->acbControlli, "mnuChiudi");
    EXPECT_TRUE(w->isVisible());
}

// A family changed by another connection after the load: the question first; No
// writes nothing, Yes overwrites.
TEST_P(ProgressiviIva, FamigliaVariataDaAltri) {
    progressivo("PI", "D", "1", "01", "922", Variant(10), Variant(1));
    apri();
    // A second connection stands for the other user: its update reaches the table without the
    // window's own connection taking part.
    const db::ConnectionPtr altra = openAgain();
    altra->Execute("UPDATE [Progressivi Registri Iva] SET [Imponibile] = 777");
    w->vsIva->setTextMatrix(1, 6, "2,00");
    ui.answer(vbNo);
    bool Cancel = false;
    // No is reported twice, by the false result and by Cancel, and the stored row keeps the other
    // user's 777 with the old tax 1.
    EXPECT_FALSE(w->Salva_Record(0, Cancel));
    EXPECT_TRUE(Cancel);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].prompt.startsWith("Il record è stato variato da un altro utente/istanza."));
    EXPECT_EQ(memorizzate("SELECT [Imponibile], [IVA] FROM [Progressivi Registri Iva]"), QStringList{"777/1"});

    ui.answer(vbYes);
    // Cancel was left true by the refused save, so it is lowered before the next call.
    Cancel = false;
    EXPECT_TRUE(w->Salva_Record(0, Cancel));
    // Yes writes the whole grid, not just the edited cell: the imponibile goes back from 777 to
    // the 10 loaded at opening, along with the new tax 2.
    EXPECT_EQ(memorizzate("SELECT [Imponibile], [IVA] FROM [Progressivi Registri Iva]"), QStringList{"10/2"});
    // Saved: the next save compares with what it wrote, no question.
    ui.messages.clear();
    EXPECT_TRUE(w->Salva_Record(0, Cancel));
    EXPECT_TRUE(ui.messages.empty());
}

} // namespace

// Tests written with TEST_P run only for the parameters an instantiation gives them, so the
// fixture needs this line for its tests to run.
RAVO_BOTH_KINDS(ProgressiviIva);
