// The operations grid: loading by kind, year and period, section and validity of
// every ordinary operation, add, change and delete through the editor, the period
// stored, the print titles, and a row changed or deleted by another workstation.
#include "GriglieSpesometroFixture.h"
#include "SecondaPostazione.h"
#include "controls/ActiveBar.h"
#include "controls/FlexGrid.h"
#include "inputs/TextBoxDate.h"
#include "inputs/ValutaBox.h"
#include "client/vatcomm/frmSpesometroDettagli.h"
#include "client/vatcomm/frmSpesometroGestione.h"
#include <QComboBox>
#include <QLineEdit>

using namespace ravo;
using namespace ravo::test;
using namespace ravo::client;

namespace {

// Body that the last test runs as the second workstation, started by this name. It receives its
// arguments as text, the row ID first and the new amount second, and the text it returns is what
// that test reads back through Esito().
RAVO_SECONDA_POSTAZIONE(CambiaImponibileOperazione)
{
    // The markers are filled in order of appearance, so the amount (argument 1) is bound before
    // the ID (argument 0). The name, the order of the arguments and the returned word must stay in
    // step with the test that uses them.
    cn->Execute(QStringLiteral("UPDATE [Spesometro2013Riepilogato] SET [Imponibile] = ? WHERE [ID] = ?"),
                {Variant(argomenti.value(1)), Variant(argomenti.value(0).toInt())});
    return QStringLiteral("fatto");
}

// The section table, line by line, and values that match no line.
TEST(QuadroValiditaSpesometro, TabellaDelleSezioni)
{
    // The flags are text, as CalcolaQuadroValidita takes them, so a case can also hold values such
    // as "x", "abc" or an empty string that a boolean could not carry.
    struct Caso {
        const char *I, *A, *S, *T, *B, *M, *N;
        const char *quadro, *validita;   // nullptr: no line matches
    };
    // Both 1 and -1 count as set: N = "-1" with area 1 gives NE. The turismo flag is decided
    // before black list, so C/2/4 with T and B both 1 gets the TU message. For F with T = 1 the
    // remaining flags are not looked at, which is why "abc", "7" and "9" still give a result. M
    // matters for F only once B is set: with B = 0 and M = 1 the section is still SE, while B = 1
    // and an empty M match nothing.
    const Caso casi[] = {
        {"C", "0", "1", "0", "0", "0", "0", "FE (FA aggr.)", ""},
        {"C", "1", "0", "1", "1", "1", "-1", "NE (FA aggr.)", ""},
        {"C", "1", "2", "0", "0", "0", "0", "", "sogg. deve essere 1,2"},
        {"C", "2", "0", "0", "0", "0", "0", "", "sogg. deve essere 2,3,4"},
        {"C", "2", "3", "-1", "0", "0", "0", "TU", ""},
        {"C", "2", "4", "1", "1", "0", "1", "", "per TU note var. non previste"},
        {"C", "2", "2", "0", "0", "1", "0", "FN (BL/BL002003 aggr.)", ""},
        {"C", "2", "2", "0", "0", "0", "-1", "", "(per FN note var. non previste)"},
        {"C", "2", "3", "0", "-1", "0", "0", "BL/BL002002", ""},
        {"C", "2", "3", "0", "1", "0", "1", "", "(per BL/BL002002 note var. non previste"},
        {"F", "0", "0", "0", "0", "0", "0", "FR (FA aggr.)", ""},
        {"F", "1", "1", "0", "0", "0", "1", "NR (FA aggr.)", ""},
        {"F", "0", "4", "0", "0", "0", "0", "", "sogg. deve essere 1,2"},
        {"F", "2", "0", "0", "0", "0", "0", "", "sogg. deve essere 2,3,4"},
        {"F", "2", "3", "1", "abc", "7", "9", "", "operaz. relat. turismo solo attive"},
        {"F", "2", "2", "0", "0", "1", "0", "SE (BL/BL002004 aggr.)", ""},
        {"F", "2", "2", "0", "0", "0", "1", "", "per SE note var. non previste"},
        {"F", "2", "4", "0", "1", "0", "0", "QUADROBL/BL002004", ""},
        {"F", "2", "4", "0", "1", "0", "1", "", "per QUADROBL/BL002004 note var. non previste"},
        {"F", "2", "3", "0", "-1", "-1", "0", "SE(R.S.M.)", ""},
        {"F", "2", "3", "0", "1", "1", "1", "", "per SE(R.S.M.) note var. non previste"},
        // No line: another side, area or kind, a flag neither 0 nor 1.
        {"X", "0", "0", "0", "0", "0", "0", nullptr, nullptr},
        {"C", "3", "0", "0", "0", "0", "0", nullptr, nullptr},
        {"C", "0", "5", "0", "0", "0", "0", nullptr, nullptr},
        {"C", "0", "0", "0", "0", "0", "2", nullptr, nullptr},
        {"C", "2", "2", "x", "0", "0", "0", nullptr, nullptr},
        {"F", "2", "2", "0", "2", "0", "0", nullptr, nullptr},
        {"F", "2", "2", "0", "1", "", "0", nullptr, nullptr},
    };
    // The trace joins the seven inputs into a key, for example C010000 for the first case, so that
    // a failure names its line of the table.
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::string(c.I) + c.A + c.S + c.T + c.B + c.M + c.N);
        const auto q = frmSpesometroGestione::CalcolaQuadroValidita(c.I, c.A, c.S, c.T, c.B, c.M, c.N);
        // Must stay an ASSERT ahead of the reads below: it ends the test when a result appears
        // where none is expected, or the reverse, so neither an empty optional nor a null expected
        // text is used.
        ASSERT_EQ(q.has_value(), c.quadro != nullptr);
        if (!q) continue;
        EXPECT_EQ(q->quadro, QString::fromUtf8(c.quadro));
        EXPECT_EQ(q->validita, QString::fromUtf8(c.validita));
    }
}

TEST(PeriodoSpesometro, PeriodoSalvato)
{
    // Inputs in order: kind, period already on the row, period chosen on the grid, date; then the
    // period expected.
    struct Caso {
        qint16 tipo;
        const char *riga, *griglia, *data, *atteso;
    };
    // Kind 0 takes the month of the date whatever the other two hold: T1 with 15/03/2013 gives 3.
    // The other kinds take the row's period first (12 wins over T4), then the grid's, and fall
    // back to the month when the row has none and the grid holds "0": kind 2 with 15/05/2013 gives
    // 5.
    const Caso casi[] = {{0, "T1", "T1", "15/03/2013", "3"}, {0, "", "0", "01/11/2013", "11"},
                         {1, "T1", "0", "15/05/2013", "T1"}, {1, "", "T2", "15/05/2013", "T2"},
                         {1, "", "5", "15/05/2013", "5"},    {2, "", "0", "15/05/2013", "5"},
                         {2, "12", "T4", "01/01/2014", "12"}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.atteso);
        // The explicit format keeps the dates independent of the regional settings of the machine.
        EXPECT_EQ(frmSpesometroGestione::PeriodoDaSalvare(c.tipo, c.riga, c.griglia,
                                                          QDate::fromString(c.data, "dd/MM/yyyy")),
                  c.atteso);
    }
}

// Shared helpers for the database tests. They rely on row 0 of the grid being the header and
// column 0 holding the record ID.
class GestioneSpesometro : public GriglieSpesometroDb {
protected:
    // The year is stored before the window is created, so the first load already uses it; other
    // settings a test needs are likewise stored before this call. The caller owns the window, and
    // grid references taken from it are valid only while that pointer lives.
    std::unique_ptr<frmSpesometroGestione> apri(const QString& anno = QStringLiteral("2013"))
    {
        Imposta("Spesometro anno corrente", anno);
        return Apri<frmSpesometroGestione>();
    }
    // Texts of one column without the header; a grid with no data rows gives an empty list.
    static QStringList colonna(const FlexGrid& g, int c)
    {
        QStringList t;
        for (int r = 1; r < g.Rows(); ++r) t << g.TextMatrix(r, c);
        return t;
    }
    // Finds a row by ID, so tests need not assume the order of loading. Gives -1 when the ID is
    // not in the grid; check it before using it as a row number.
    static int riga(const FlexGrid& g, qint32 id)
    {
        for (int r = 1; r < g.Rows(); ++r)
            if (g.TextMatrix(r, 0) == QString::number(id)) return r;
        return -1;
    }
};

// The section of every loaded ordinary operation; kinds 1 and 2 stay empty.
TEST_P(GestioneSpesometro, SezioniSulleRigheCaricate)
{
    struct Caso {
        Operazione o;
        const char *quadro, *validita;
    };
    // Takes A, S, T, B, M, N in the same order as the section table and picks a customer or
    // supplier code to suit I. Fields not set here keep the defaults of Operazione.
    const auto op = [](const char* I, int A, int S, bool T, bool B, bool M, bool N) {
        Operazione o;
        o.I = I;
        o.codice = *I == 'F' ? "F00001" : "C00001";
        o.A = A;
        o.S = S;
        o.T = T;
        o.B = B;
        o.M = M;
        o.N = N;
        return o;
    };
    const Caso casi[] = {
        {op("C", 0, 1, 0, 0, 0, 0), "FE (FA aggr.)", ""},
        {op("C", 0, 1, 0, 0, 0, 1), "NE (FA aggr.)", ""},
        {op("C", 1, 2, 0, 0, 0, 0), "", "sogg. deve essere 1,2"},
        {op("C", 2, 1, 0, 0, 0, 0), "", "sogg. deve essere 2,3,4"},
        {op("C", 2, 3, 1, 0, 0, 0), "TU", ""},
        {op("C", 2, 3, 1, 0, 0, 1), "", "per TU note var. non previste"},
        {op("C", 2, 2, 0, 0, 0, 0), "FN (BL/BL002003 aggr.)", ""},
        {op("C", 2, 2, 0, 0, 0, 1), "", "(per FN note var. non previste)"},
        {op("C", 2, 4, 0, 1, 0, 0), "BL/BL002002", ""},
        {op("C", 2, 4, 0, 1, 0, 1), "", "(per BL/BL002002 note var. non previste"},
        {op("F", 0, 0, 0, 0, 0, 0), "FR (FA aggr.)", ""},
        {op("F", 1, 0, 0, 0, 0, 1), "NR (FA aggr.)", ""},
        {op("F", 1, 3, 0, 0, 0, 0), "", "sogg. deve essere 1,2"},
        {op("F", 2, 0, 0, 0, 0, 0), "", "sogg. deve essere 2,3,4"},
        {op("F", 2, 3, 1, 1, 1, 0), "", "operaz. relat. turismo solo attive"},
        {op("F", 2, 2, 0, 0, 0, 0), "SE (BL/BL002004 aggr.)", ""},
        {op("F", 2, 2, 0, 0, 0, 1), "", "per SE note var. non previste"},
        {op("F", 2, 3, 0, 1, 0, 0), "QUADROBL/BL002004", ""},
        {op("F", 2, 3, 0, 1, 0, 1), "", "per QUADROBL/BL002004 note var. non previste"},
        {op("F", 2, 3, 0, 1, 1, 0), "SE(R.S.M.)", ""},
        {op("F", 2, 3, 0, 1, 1, 1), "", "per SE(R.S.M.) note var. non previste"},
    };
    // Kept parallel to casi: ids[i] is the record stored for casi[i], which is how the loop below
    // finds its row.
    std::vector<qint32> ids;
    for (const Caso& c : casi) ids.push_back(operazione(c.o));
    for (int tipo : {1, 2}) {
        // These flags would give SE(R.S.M.) on an ordinary operation, so the empty cells checked
        // at the end show that the kind, not the flags, leaves the section out.
        Operazione o = op("F", 2, 3, 0, 1, 1, 0);
        o.tipo = tipo;
        operazione(o);
    }
    auto w = apri();
    const FlexGrid& g = *w->vsMovimenti;
    // The window opens on kind 0, so the count is the 21 cases plus the header, 22; the rows of
    // kinds 1 and 2 must not be among them.
    ASSERT_EQ(g.Rows(), int(std::size(casi)) + 1);
    ASSERT_EQ(g.Cols(), 48);
    EXPECT_EQ(g.TextMatrix(0, 46), "Quadro");
    EXPECT_EQ(g.TextMatrix(0, 47), "Validità");
    EXPECT_EQ(g.TextMatrix(0, 11), "I");
    for (size_t i = 0; i < std::size(casi); ++i) {
        SCOPED_TRACE(casi[i].quadro + std::string("|") + casi[i].validita);
        // A missing record comes back as -1, and the ASSERT below stops the test before that is
        // used as a row.
        const int r = riga(g, ids[i]);
        ASSERT_GT(r, 0);
        EXPECT_EQ(g.TextMatrix(r, 46), QString::fromUtf8(casi[i].quadro));
        EXPECT_EQ(g.TextMatrix(r, 47), QString::fromUtf8(casi[i].validita));
    }
    // Amounts in the display format; the registry's tax code and VAT number coloured.
    EXPECT_EQ(g.TextMatrix(1, 16), "100,00");
    EXPECT_EQ(g.TextMatrix(1, 15), "01234567897");
    EXPECT_TRUE(g.CellBackColor(1, 15).isValid());
    for (int tipo : {1, 2}) {
        // Choosing the kind from the menu reloads the grid: one stored row of that kind plus the
        // header.
        scegli(w->mnuTipo, tipo);
        ASSERT_EQ(g.Rows(), 2) << tipo;
        EXPECT_EQ(g.TextMatrix(1, 46), "");
        EXPECT_EQ(g.TextMatrix(1, 47), "");
    }
}

TEST_P(GestioneSpesometro, PeriodiSelezionati)
{
    // One object is stored three times with only the period changed, giving three rows of kind 1:
    // a month and two quarters.
    Operazione o;
    o.tipo = 1;
    o.periodo = "3";
    const qint32 marzo = operazione(o);
    o.periodo = "T1";
    const qint32 trimestre = operazione(o);
    o.periodo = "T2";
    operazione(o);
    Imposta("Spesometro indice tipo corrente", "1");
    auto w = apri();
    const FlexGrid& g = *w->vsMovimenti;
    // No period has been chosen yet, so all three rows show under the header.
    EXPECT_EQ(g.Rows(), 4);
    // Menu positions 1 to 12 stand for months and the quarters follow, so 13 is T1. The match is
    // on the stored period itself: March does not bring in T1, and T1 below does not bring in
    // March.
    scegli(w->mnuPeriodo, 3);
    EXPECT_EQ(colonna(g, 0), QStringList{QString::number(marzo)});
    scegli(w->mnuPeriodo, 13);
    EXPECT_EQ(colonna(g, 0), QStringList{QString::number(trimestre)});
    scegli(w->mnuPeriodo, 2);
    // A period without rows leaves just the header.
    EXPECT_EQ(g.Rows(), 1);
    // Titles of the print by kind; the San Marino purchases print nothing.
    scegli(w->mnuPeriodo, 13);
    EXPECT_EQ(w->TitoloStampa(), "Stampa dei dati relativi alle Black List. Periodo: 2013 - 1° Trimestre");
    scegli(w->mnuTipo, 0);
    // For kind 0 the title gives the year alone, although a quarter was chosen just before.
    EXPECT_EQ(w->TitoloStampa(), "Stampa dei dati relativi allo spesometro. Esercizio: 2013");
    scegli(w->mnuTipo, 2);
    EXPECT_EQ(w->TitoloStampa(), "");
}

// Add, change, delete through the editor; the cells written without a reload.
TEST_P(GestioneSpesometro, AggiungiModificaElimina)
{
    operazione({});
    auto w = apri();
    FlexGrid& g = *w->vsMovimenti;
    ASSERT_EQ(g.Rows(), 2);
    // Counted in the table rather than the grid, so the later checks tell a real insert from a
    // cell that was merely filled in.
    const qint64 prima = righe("Spesometro2013Riepilogato");
    // The hook takes the place of showing the dialog: it receives the prepared editor, acts as the
    // user and closes it with Ok() or Esci(). It runs inside AggiungiRigo or ModificaRigo, so it
    // has to be set before the call.
    w->mostraEditor = [](frmSpesometroDettagli& f) {
        EXPECT_EQ(f.txtRigo->text(), "");
        EXPECT_EQ(f.cmbTipo->currentIndex(), 0);
        f.cmbControparte->setCurrentIndex(1);
        f.txtCliFor->setText("F00001");
        f.txtRagSociale->setText("Fornitore Italia");
        f.txtImporto[0]->SetText("1.000,00");
        f.txtImporto[1]->SetText("220,00");
        // The two dates fall in different months, and in another year than the 2013 the window was
        // opened on, so the stored year and period show which date they come from: June, not May.
        f.txtDataDoc->SetText("02/05/2014");
        f.txtDataReg->SetText("04/06/2014");
        f.Ok();
    };
    w->AggiungiRigo();
    ASSERT_EQ(righe("Spesometro2013Riepilogato"), prima + 1);
    ASSERT_EQ(g.Rows(), 3);
    // toInt gives 0 for an empty or non-numeric cell, hence the check for a positive ID.
    const qint32 nuovo = g.TextMatrix(2, 0).toInt();
    EXPECT_GT(nuovo, 0);
    // Year and period of the registration; the cells the editor gave, the registry's empty.
    EXPECT_EQ(memorizzato("Spesometro2013Riepilogato", nuovo, "Anno"), "2014");
    EXPECT_EQ(memorizzato("Spesometro2013Riepilogato", nuovo, "Periodo"), "6");
    EXPECT_EQ(g.TextMatrix(2, 2), "2014");
    EXPECT_EQ(g.TextMatrix(2, 3), "6");
    EXPECT_EQ(g.TextMatrix(2, 11), "F");
    EXPECT_EQ(g.TextMatrix(2, 16), "1.000,00");
    EXPECT_EQ(g.TextMatrix(2, 20), "02/05/2014");
    EXPECT_EQ(g.TextMatrix(2, 14), "");
    EXPECT_EQ(g.TextMatrix(2, 46), "FR (FA aggr.)");
    EXPECT_EQ(g.TextMatrix(2, 8), "0");

    // Change the new row: same ID, the editor preset from the row.
    g.setRow(2);
    w->mostraEditor = [](frmSpesometroDettagli& f) {
        EXPECT_EQ(f.cmbControparte->currentIndex(), 1);
        EXPECT_EQ(f.txtImporto[0]->Text(), "1.000,00");
        EXPECT_EQ(f.txtDataReg->Text(), "04/06/2014");
        // With the variation flag the same row moves from FR to NR, and the flag's cell reads -1,
        // the value used for true.
        f.chkNotaVariazione->setChecked(true);
        f.txtImporto[0]->SetText("-500,00");
        f.txtImporto[1]->SetText("-110,00");
        f.Ok();
    };
    w->ModificaRigo();
    EXPECT_TRUE(ui.messages.empty()) << (ui.messages.empty() ? "" : ui.messages[0].prompt.toStdString());
    EXPECT_EQ(righe("Spesometro2013Riepilogato"), prima + 1);
    EXPECT_EQ(g.TextMatrix(2, 0), QString::number(nuovo));
    // Both sides are compared as currency, so the number of decimals in the stored text does not
    // matter.
    EXPECT_EQ(vb::CCur(Variant(memorizzato("Spesometro2013Riepilogato", nuovo, "Imponibile"))), Currency(-500));
    EXPECT_EQ(g.TextMatrix(2, 46), "NR (FA aggr.)");
    EXPECT_EQ(g.TextMatrix(2, 27), "-1");
    // A second change of the same row without a reload asks nothing.
    w->mostraEditor = [](frmSpesometroDettagli& f) { f.txtImporto[1]->SetText("-100,00"); f.Ok(); };
    w->ModificaRigo();
    EXPECT_TRUE(ui.messages.empty());
    // Closing the editor without Ok changes nothing.
    w->mostraEditor = [](frmSpesometroDettagli& f) { f.txtImporto[1]->SetText("-1,00"); f.Esci(); };
    w->ModificaRigo();
    // -100 is what the second change stored; the -1,00 typed before Esci() must not have reached
    // the table.
    EXPECT_EQ(vb::CCur(Variant(memorizzato("Spesometro2013Riepilogato", nuovo, "Imposta"))), Currency(-100));

    // The header row current: no editor.
    g.setRow(0);
    bool aperto = false;
    w->mostraEditor = [&](frmSpesometroDettagli&) { aperto = true; };
    w->ModificaRigo();
    EXPECT_FALSE(aperto);
    // The list of messages has not been cleared in this test, so a count of one also confirms that
    // the steps before were silent.
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].prompt, "Selezionare un rigo valido.");

    g.setRow(2);
    // The answer is queued first because the question is asked inside EliminaRigo.
    ui.answer(vbYes);
    w->EliminaRigo();
    // An empty text here means that the record no longer exists.
    EXPECT_EQ(memorizzato("Spesometro2013Riepilogato", nuovo, "ID"), "");
    EXPECT_EQ(g.Rows(), 2);
}

// Kind 2 has no entry in the editor: added and changed, its rows stay of kind 2.
TEST_P(GestioneSpesometro, AcquistiSanMarinoRestanoDiTipo2)
{
    // Kind and period are stored before the window opens; 14 is the second quarter.
    Imposta("Spesometro indice tipo corrente", "2");
    Imposta("Spesometro indice periodo corrente", "14");
    auto w = apri();
    w->mostraEditor = [](frmSpesometroDettagli& f) {
        // The editor shows entry 1 for a row of kind 2, so the kind cannot be taken back from this
        // box alone: doing so would store 1.
        EXPECT_EQ(f.cmbTipo->currentIndex(), 1);
        f.cmbControparte->setCurrentIndex(1);
        f.cmbArea->setCurrentIndex(2);
        f.cmbTipoSoggetto->setCurrentIndex(2);
        f.chkBlackList->setChecked(true);
        f.chkSanMarino->setChecked(true);
        f.cmbTipoOperazioneBlackList->setCurrentIndex(1);
        f.txtCliFor->setText("F00002");
        f.txtImporto[0]->SetText("500,00");
        f.txtDataDoc->SetText("02/05/2013");
        f.txtDataReg->SetText("04/05/2013");
        f.Ok();
    };
    w->AggiungiRigo();
    ASSERT_TRUE(ui.messages.empty()) << ui.messages[0].prompt.toStdString();
    const FlexGrid& g = *w->vsMovimenti;
    ASSERT_EQ(g.Rows(), 2);
    const qint32 id = g.TextMatrix(1, 0).toInt();
    EXPECT_EQ(memorizzato("Spesometro2013Riepilogato", id, "Tipo"), "2");
    // The quarter chosen on the grid wins over the registration date, whose month would have given
    // 5.
    EXPECT_EQ(memorizzato("Spesometro2013Riepilogato", id, "Periodo"), "T2");
    w->vsMovimenti->setRow(1);
    w->mostraEditor = [](frmSpesometroDettagli& f) { f.txtImporto[0]->SetText("600,00"); f.Ok(); };
    w->ModificaRigo();
    EXPECT_EQ(memorizzato("Spesometro2013Riepilogato", id, "Tipo"), "2");
    // On a change the period already on the row is kept.
    EXPECT_EQ(memorizzato("Spesometro2013Riepilogato", id, "Periodo"), "T2");
    EXPECT_EQ(vb::CCur(Variant(memorizzato("Spesometro2013Riepilogato", id, "Imponibile"))), Currency(600));
}

// Changed or deleted by another connection since the load: the question once; No
// leaves the table as the other left it, Yes writes.
TEST_P(GestioneSpesometro, RigaVariataOEliminataAltrove)
{
    const qint32 cambiata = operazione({});
    const qint32 eliminata = operazione({});
    // The window must load before the other connection writes: the test depends on the grid
    // holding values that are out of date.
    auto w = apri();
    FlexGrid& g = *w->vsMovimenti;
    db::ConnectionPtr altra = openAgain();
    altra->Execute("UPDATE [Spesometro2013Riepilogato] SET [Imponibile] = 777 WHERE [ID] = ?", {Variant(cambiata)});
    altra->Execute("DELETE FROM [Spesometro2013Riepilogato] WHERE [ID] = ?", {Variant(eliminata)});
    w->mostraEditor = [](frmSpesometroDettagli& f) { f.txtImporto[0]->SetText("200,00"); f.Ok(); };
    const char* domanda = "Il record è stato variato da un altro utente/istanza.\rSi desidera proseguire sovrascrivendo "
                          "le variazioni?";
    // The deleted record is still listed, since the grid has not been reloaded, so both cases go
    // through the same change.
    for (const qint32 id : {cambiata, eliminata}) {
        SCOPED_TRACE(id);
        ui.messages.clear();
        g.setRow(riga(g, id));
        ui.answer(vbNo);
        w->ModificaRigo();
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].prompt, QString::fromUtf8(domanda));
        // The style also carries other bits, such as the buttons, so only the question icon is
        // tested.
        EXPECT_EQ(ui.messages[0].style & vbQuestion, vbQuestion);
    }
    EXPECT_EQ(vb::CCur(Variant(memorizzato("Spesometro2013Riepilogato", cambiata, "Imponibile"))), Currency(777));
    // Answering No must not bring the deleted record back.
    EXPECT_EQ(righe("Spesometro2013Riepilogato"), 1);
    // Yes: the change is written, the deleted row stored again under a new key.
    for (const qint32 id : {cambiata, eliminata}) {
        ui.messages.clear();
        // After No the grid still holds the old rows and IDs, so both are found again and the
        // question returns.
        g.setRow(riga(g, id));
        ui.answer(vbYes);
        w->ModificaRigo();
        EXPECT_EQ(ui.messages.size(), 1u);
    }
    EXPECT_EQ(vb::CCur(Variant(memorizzato("Spesometro2013Riepilogato", cambiata, "Imponibile"))), Currency(200));
    EXPECT_EQ(righe("Spesometro2013Riepilogato"), 2);
    // The record was stored under a new ID, and its grid row now carries that one.
    EXPECT_EQ(riga(g, eliminata), -1);
    // Written by this window: a further change asks nothing.
    ui.messages.clear();
    g.setRow(1);
    w->ModificaRigo();
    EXPECT_TRUE(ui.messages.empty());
}

// The check and the write hold the row: another workstation's change waits for them.
TEST_P(GestioneSpesometro, SecondaPostazioneAttendeIlSalvataggio)
{
    const qint32 id = operazione({});
    auto w = apri();
    bool annullato = false;
    // Declared outside the callback because the second workstation is still waiting when the
    // callback returns; its result is read only after the save has finished.
    std::unique_ptr<SecondaPostazione> b;
    // The callback does the write. It runs while SalvaConVerifica holds the row, returns the
    // record's ID through nuovo and reports success with its return value.
    const bool fatto = w->SalvaConVerifica(id, [&](qint32& nuovo) {
        b = std::make_unique<SecondaPostazione>(*this, "CambiaImponibileOperazione",
                                                QStringList{QString::number(id), QStringLiteral("999")});
        // Still unfinished at this point, because its update needs the row that is held here.
        EXPECT_FALSE(b->Finita(700)) << "the second workstation waits for the lock";
        nuovo = id;
        // This update must go through cn, which is not held up by the lock the second workstation
        // is waiting for; a separate connection would wait as well.
        cn->Execute("UPDATE [Spesometro2013Riepilogato] SET [Imponibile] = 300 WHERE [ID] = ?", {Variant(id)});
        return true;
    }, annullato);
    EXPECT_TRUE(fatto);
    EXPECT_FALSE(annullato);
    // Without this check, a callback that was not called would leave b empty and the next line
    // would use a null pointer.
    ASSERT_TRUE(b);
    EXPECT_EQ(b->Esito(), "fatto");
    // The second wrote after the first had committed.
    EXPECT_EQ(vb::CCur(Variant(memorizzato("Spesometro2013Riepilogato", id, "Imponibile"))), Currency(999));
}

// The TEST_P cases need this instantiation to run; the two plain TEST cases at the top do not
// depend on it.
RAVO_BOTH_KINDS(GestioneSpesometro);

} // namespace
