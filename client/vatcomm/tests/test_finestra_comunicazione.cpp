// The frame of the communication grids: selections remembered and restored, the
// loads per selector, the grid loaded from a recordset, heading sort, the
// right-click menu, colours, deletes and the print title.
#include "GriglieSpesometroFixture.h"
#include "controls/ActiveBar.h"
#include "controls/FlexGrid.h"
#include "client/vatcomm/FinestraComunicazione.h"
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QMenu>
#include <QFile>
#include <QRegularExpression>
#include "controls/modRavoClientFile.h"

using namespace ravo;
using namespace ravo::test;
using namespace ravo::client;

namespace {

// A grid of the frame over the operations without invoice, every selector in use.
class FinestraProva : public FinestraComunicazione {
public:
    // Static, so it can be called in the constructor's initializer list before any part of the
    // object exists. The positions in intestazioni are counted from 0 and are used as column
    // numbers by the colour settings and by the tests: 3 is CodiceCliFor, 5 CodiceFiscaleCliFor, 6
    // PartitaIVACliFor, 8 ImportoDocumento. Inserting or moving a heading means changing those
    // numbers too.
    static Impostazioni imp()
    {
        Impostazioni i;
        i.nome = QStringLiteral("frmProva");
        i.caption = QStringLiteral("Prova");
        i.tipi = {QStringLiteral("Uno"), QStringLiteral("Due")};
        i.anni = {QStringLiteral("2012"), QStringLiteral("2013"), QStringLiteral("2014")};
        i.periodi = {QStringLiteral("Tutti"), QStringLiteral("Gennaio"), QStringLiteral("1° Trimestre")};
        // Turns the list position into the period code: position 0 gives "0", 1 gives "1", 2 gives
        // "T1". The loads log the code while the settings store the position, so the two must not
        // be mixed up in the expected values.
        i.codicePeriodo = [](int p) { return p == 2 ? QStringLiteral("T1") : QString::number(p); };
        i.chiaveTipo = QStringLiteral("Prova tipo");
        i.chiaveAnno = QStringLiteral("Prova anno");
        i.chiavePeriodo = QStringLiteral("Prova periodo");
        i.ricaricaPeriodo = false;
        i.legenda = true;
        i.suggerimentoLegenda = QStringLiteral("DX mouse sulla tabella per Export CSV");
        i.colonnaCodiceFiscale = 5;
        i.colonnaPartitaIVA = 6;
        i.intestazioni = {"ID", "Anno", "IndicatoreCliFor", "CodiceCliFor", "RagioneSociale", "CodiceFiscaleCliFor",
                          "PartitaIVACliFor", "DataOperazione", "ImportoDocumento", "IndTipoNoleggio"};
        return i;
    }
    // The member s does not exist yet while the base constructor runs, so its connection is set
    // here, before Completa. Called from this body, Completa also reaches the overrides of this
    // class, which a virtual call from the base constructor would not.
    FinestraProva() : FinestraComunicazione(imp(), nullptr)
    {
        s.cn = cn;
        Completa();
    }
    void Aggiorna() override
    {
        // Logged before the query, so a load that finds nothing counts as well. Kind position 1,
        // year 2014 and period position 2 give "1|2014|T1"; the tests compare this list to prove
        // both the choices used and the number of loads.
        carichi << QStringLiteral("%1|%2|%3").arg(GetIndiceTipoFromToolbar()).arg(GetAnnoFromToolbar(), GetPeriodoFromToolbar());
        db::Recordset T;
        // Only the year narrows the rows. Kind and period show up in the log alone, so changing
        // them never alters the row count in these tests.
        const bool trovato = s.LocalizzaRecordGestioneSpesometroNoFattura(T, Variant(GetAnnoFromToolbar().toInt()));
        CaricaRecordset(T, trovato, intestazioneSeVuoto);
    }
    void DopoCaricamento() override { ImpostaColorazioneGriglia(); }
    qint32 CancellaRecord(const QString& id) override { return s.CancellaRecordNoFattura(Variant(id)); }
    QString TitoloStampa() const override { return QString(); }
    // Records the row instead of opening an editor, so the window stays open and the keyboard test
    // can see which row was asked for and how many times.
    void ModificaRigo() override { aperte << vsMovimenti->Row(); }

    clsSpesometro2013 s;
    QList<int> aperte;
    QStringList carichi;
    bool intestazioneSeVuoto = false;
};

class FinestraComunicazioneTest : public GriglieSpesometroDb {
protected:
    // Adds one operation through the same class the window reads with and returns the id it was
    // given. The date is built from the year, so "2013" gives 01/02/2013 and the row falls in the
    // year being tested. The amount is text and may carry a decimal comma, as "5000,5".
    qint32 aggiungi(const QString& anno, const QString& cliFor, const QString& codice, const QString& importo)
    {
        qint32 id = 0;
        bool cancel = false;
        s.SalvaRecordNoFattura(Variant(0), Variant(anno.toInt()), Variant(cliFor), Variant(codice), Variant("x"),
                               Variant("01/02/" + anno), Variant(importo), Variant(0), id, Variant("NODO1"), 1, cancel);
        return id;
    }
};

// The first window starts with none of its three settings stored and must load once, with the
// first entry of each selector. Closing it stores the choices, and the next window must start from
// them with a single load, not one for the default entries and another for the restored ones.
TEST_P(FinestraComunicazioneTest, PrimaAperturaSenzaImpostazioniERiaperturaConLeScelteRicordate)
{
    {
        auto w = Apri<FinestraProva>();
        EXPECT_EQ(w->carichi, QStringList{"0|2012|0"});
        EXPECT_EQ(w->mnuTipo->comboBox()->count(), 2);
        EXPECT_EQ(w->mnuPeriodo->comboBox()->currentText(), "Tutti");
        scegli(w->mnuTipo, 1);
        scegli(w->mnuAnno, 2);
        w->mnuPeriodo->comboBox()->setCurrentIndex(2);
        w->ChiudiFinestra();
    }
    // Year as its text, kind and period as their indexes.
    EXPECT_EQ(Riferimento("Prova anno"), "2014");
    EXPECT_EQ(Riferimento("Prova tipo"), "1");
    EXPECT_EQ(Riferimento("Prova periodo"), "2");
    {
        auto w = Apri<FinestraProva>();
        EXPECT_EQ(w->carichi, QStringList{"1|2014|T1"});
    }
    // A year not in the list keeps the first; an index outside the list keeps entry 0.
    struct Caso {
        const char *anno, *tipo, *periodo, *atteso;
    };
    // Each setting falls back on its own: with year "2011" the kind and period 1 are still
    // restored. "13" must not match "2013" by its ending, so the year stays 2012, and "abc" is no
    // index, so the kind stays at entry 0.
    const Caso casi[] = {{"2011", "1", "1", "1|2012|1"},
                         {"2013", "7", "-1", "0|2013|0"},
                         {"", "abc", "2", "0|2012|T1"},
                         {"13", "1", "2", "1|2012|T1"}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.atteso);
        // All three keys are rewritten on each pass, so nothing stored by the window of an earlier
        // case can affect the next one.
        Imposta("Prova anno", c.anno);
        Imposta("Prova tipo", c.tipo);
        Imposta("Prova periodo", c.periodo);
        auto w = Apri<FinestraProva>();
        EXPECT_EQ(w->carichi, QStringList{c.atteso});
    }
}

TEST_P(FinestraComunicazioneTest, OgniSelettoreCheRicaricaCaricaUnaVolta)
{
    aggiungi("2012", "C", "C00001", "4000");
    aggiungi("2013", "C", "C00001", "5000");
    auto w = Apri<FinestraProva>();
    // Drops the load made at opening, so that the list holds just those caused by the selectors.
    w->carichi.clear();
    scegli(w->mnuAnno, 1);
    EXPECT_EQ(w->carichi, QStringList{"0|2013|0"});
    EXPECT_EQ(w->vsMovimenti->Rows(), 2);
    scegli(w->mnuTipo, 1);
    EXPECT_EQ(w->carichi.size(), 2);
    // The period is not one of this window's reloading selectors.
    scegli(w->mnuPeriodo, 1);
    EXPECT_EQ(w->carichi.size(), 2);
    // The refresh command picks up the period chosen earlier without a reload: the third entry is
    // "1|2013|1", where the second still had period 0.
    w->acbControlli->Tool("tlbStandard", "mnuAggiorna")->action()->trigger();
    EXPECT_EQ(w->carichi, (QStringList{"0|2013|0", "1|2013|0", "1|2013|1"}));
}

TEST_P(FinestraComunicazioneTest, CaricamentoIntestazioniRigheEColori)
{
    // Tax codes and VAT numbers of the counterparts: the fixture's customers.
    cn->Execute("UPDATE [Anagrafica Clienti] SET [Codice Fiscale] = '12345678903', [Partita Iva] = '12345678904' "
                "WHERE [Codice Cliente] = 'C00001'");
    cn->Execute("UPDATE [Anagrafica Clienti] SET [Codice Fiscale] = 'RSSMRA85T10A562S', [Partita Iva] = '' "
                "WHERE [Codice Cliente] = 'C00002'");
    cn->Execute("UPDATE [Anagrafica Clienti] SET [Codice Fiscale] = 'RSSMRA85T10A562T', [Partita Iva] = '12345678903' "
                "WHERE [Codice Cliente] = 'C00003'");
    cn->Execute("UPDATE [Anagrafica Clienti] SET [Codice Fiscale] = '', [Partita Iva] = '1234567890' "
                "WHERE [Codice Cliente] = 'C00004'");
    // The four customers go in by ascending code, and the cases below rely on finding them in that
    // order as rows 1 to 4, under the heading in row 0.
    for (const char* c : {"C00001", "C00002", "C00003", "C00004"}) aggiungi("2012", "C", c, "3600");
    auto w = Apri<FinestraProva>();
    FlexGrid& g = *w->vsMovimenti;
    ASSERT_EQ(g.Rows(), 5);
    ASSERT_EQ(g.Cols(), 10);
    EXPECT_EQ(g.TextMatrix(0, 0), "ID");
    EXPECT_EQ(g.TextMatrix(0, 5), "CodiceFiscaleCliFor");
    EXPECT_EQ(g.ColAlignment(0), FlexGrid::flexAlignLeftCenter);
    EXPECT_EQ(g.ColAlignment(3), FlexGrid::flexAlignGeneral);
    EXPECT_EQ(g.TextMatrix(1, 7), "01/02/2012");
    // The colour numbers keep red in the lowest byte, the reverse of the usual RGB notation: 0xFF
    // is pure red and 0xC0FFFF is a light yellow, with full red and green and less blue.
    const QColor bianco = FlexGrid::ColoreVB(0xFFFFFF), rosso = FlexGrid::ColoreVB(0xFF),
                 giallo = FlexGrid::ColoreVB(0xC0FFFF);
    struct Caso {
        int riga;
        QColor codiceFiscale, partitaIva;
    };
    // 11 characters judged as a VAT number, 16 as a tax code, empty never red.
    const Caso casi[] = {{1, bianco, rosso}, {2, bianco, giallo}, {3, rosso, bianco}, {4, giallo, rosso}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.riga);
        EXPECT_EQ(g.CellBackColor(c.riga, 5), c.codiceFiscale);
        EXPECT_EQ(g.CellBackColor(c.riga, 6), c.partitaIva);
    }
    // A reload without rows keeps the heading texts and leaves no data row.
    g.setRow(3);
    // 2014 has no operations, so the current row 3 no longer exists after this load; the reload
    // must cope with that and leave the heading alone.
    scegli(w->mnuAnno, 2);
    EXPECT_EQ(g.Rows(), 1);
    EXPECT_EQ(g.TextMatrix(0, 5), "CodiceFiscaleCliFor");
    // Back to the year: the current row comes back where it still lies in the grid.
    g.setRow(0);
    scegli(w->mnuAnno, 0);
    EXPECT_EQ(g.Rows(), 5);
}

// The text "vecchia" is a marker: it survives an empty load while intestazioneSeVuoto is false,
// and is replaced by the ten headings of the settings once the flag is true. Either way just the
// heading row remains.
TEST_P(FinestraComunicazioneTest, IntestazioneSenzaRigheQuandoRichiesta)
{
    auto w = Apri<FinestraProva>();
    FlexGrid& g = *w->vsMovimenti;
    EXPECT_EQ(g.Rows(), 1);
    g.setTextMatrix(0, 0, "vecchia");
    w->Aggiorna();
    EXPECT_EQ(g.TextMatrix(0, 0), "vecchia");
    w->intestazioneSeVuoto = true;
    w->Aggiorna();
    EXPECT_EQ(g.Rows(), 1);
    EXPECT_EQ(g.Cols(), 10);
    EXPECT_EQ(g.TextMatrix(0, 0), "ID");
    EXPECT_EQ(g.TextMatrix(0, 9), "IndTipoNoleggio");
}

// The amounts are chosen so that text and number order differ. As numbers they run 3600, 5000,
// 40000; as text 40000 would come before 5000, and F00001 would land in the middle. The order is
// read from the customer code column, so it does not depend on how amounts are formatted.
TEST_P(FinestraComunicazioneTest, OrdinamentoDaIntestazioneEMenuDelTastoDestro)
{
    aggiungi("2012", "C", "C00003", "5000");
    aggiungi("2012", "C", "C00001", "3600");
    aggiungi("2012", "F", "F00001", "40000");
    auto w = Apri<FinestraProva>();
    FlexGrid& g = *w->vsMovimenti;
    const auto colonna = [&](int c) {
        QStringList t;
        for (int r = 1; r < g.Rows(); ++r) t << g.TextMatrix(r, c);
        return t;
    };
    const QStringList ids = colonna(0);
    // A click on a data cell does not sort.
    g.setRow(1);
    Q_EMIT g.GridClick();
    EXPECT_EQ(colonna(0), ids);
    // The heading: ascending, numbers as numbers, and again ascending on a second click.
    for (int volta = 0; volta < 2; ++volta) {
        Q_EMIT g.horizontalHeader()->sectionClicked(8);
        QStringList importi = colonna(8);
        EXPECT_EQ(importi.size(), 3);
        EXPECT_EQ(colonna(3), (QStringList{"C00001", "C00003", "F00001"})) << volta;
    }
    Q_EMIT g.horizontalHeader()->sectionClicked(3);
    EXPECT_EQ(colonna(3), (QStringList{"C00001", "C00003", "F00001"}));
    // Right button: the menu; with Shift held, no menu.
    QMenu* m = w->acbControlli->Band("mnuOpzioniGriglia")->menu();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->actions().size(), 1);
    // The two clicks that must not open the menu come first, because once it is open its
    // visibility would prove nothing about them.
    Q_EMIT g.MouseDown(2, 1, 1, 1);
    EXPECT_FALSE(m->isVisible());
    Q_EMIT g.MouseDown(1, 0, 1, 1);
    EXPECT_FALSE(m->isVisible());
    Q_EMIT g.MouseDown(2, 0, 1, 1);
    EXPECT_TRUE(m->isVisible());
    m->hide();
}

// The messages are never cleared here, so the counts add up: one for the heading, then one
// question for each of the three deletes, four in all.
TEST_P(FinestraComunicazioneTest, EliminaRigo)
{
    const qint32 a = aggiungi("2012", "C", "C00001", "4000");
    const qint32 b = aggiungi("2012", "C", "C00002", "5000");
    auto w = Apri<FinestraProva>();
    FlexGrid& g = *w->vsMovimenti;
    ASSERT_EQ(g.Rows(), 3);
    const auto conta = [&] {
        return cn->Scalar("SELECT COUNT(*) FROM [Spesometro2013NoFattura]").toLong();
    };
    // The heading current: no question, nothing deleted.
    g.setRow(0);
    w->EliminaRigo();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].prompt, "Selezionare un rigo valido.");
    EXPECT_EQ(ui.messages[0].title, "Prova");
    // No to the question: nothing.
    g.setRow(1);
    ui.answer(vbNo);
    w->EliminaRigo();
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[1].prompt, "Sei conferma l'eliminazione del rigo selezionato?");
    EXPECT_EQ(conta(), 2);
    EXPECT_EQ(g.Rows(), 3);
    // Yes: the row leaves the table and the grid.
    ui.answer(vbYes);
    w->EliminaRigo();
    EXPECT_EQ(conta(), 1);
    ASSERT_EQ(g.Rows(), 2);
    // The id left in the grid shows that the row removed was the selected one, not merely that the
    // count went down.
    EXPECT_EQ(g.TextMatrix(1, 0), QString::number(b));
    // Deleted elsewhere meanwhile: the row stays, no further message.
    s.CancellaRecordNoFattura(Variant(b));
    g.setRow(1);
    ui.answer(vbYes);
    w->EliminaRigo();
    EXPECT_EQ(ui.messages.size(), 4u);
    // The delete found no record, so the grid keeps its row; it goes away only when a record was
    // really removed.
    EXPECT_EQ(g.Rows(), 2);
    (void)a;
}

// By the keyboard as every window: the first Enter opens the first row (current once
// the grid is loaded), Esc and Esci's key close the window.
TEST_P(FinestraComunicazioneTest, TastieraApreERigheEChiude)
{
    aggiungi("2012", "C", "C00001", "4000");
    aggiungi("2012", "C", "C00002", "5000");
    // Each closing key needs a window of its own, since the first key already closes it. The
    // operations stay in the table, so both windows show the same two rows.
    for (const auto& [tasto, mod] : std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>>{
             {Qt::Key_Escape, Qt::NoModifier}, {Qt::Key_I, Qt::ControlModifier}}) {
        auto w = Apri<FinestraProva>();
        FlexGrid& g = *w->vsMovimenti;
        ASSERT_EQ(g.Rows(), 3);
        g.setFocus();
        QTest::keyClick(&g, Qt::Key_Return);
        // No row was selected by the test, so the 1 proves that loading made the first data row
        // current; a single entry proves that Enter opened it once.
        EXPECT_EQ(w->aperte, QList<int>{1});
        QTest::keyClick(&g, tasto, mod);
        QApplication::processEvents();
        EXPECT_FALSE(w->isVisible()) << int(tasto);
    }
}

// The right-click entry: every row of the grid as shown, heading first, ";" between cells.
TEST_P(FinestraComunicazioneTest, EsportaGrigliaCSV)
{
    aggiungi("2012", "C", "C00001", "4000");
    aggiungi("2012", "F", "F00001", "5000,5");
    auto w = Apri<FinestraProva>();
    const QString file = dir->path() + "/griglia.csv";
    // Takes the place of the save dialog, which would otherwise wait for a user. The replacement
    // is static and holds a reference to a local variable, so it must be removed before this test
    // ends.
    client::modRavoClient::setSceltaFileSalvataggio([&](QWidget*) { return file; });
    QAction* voce = w->acbControlli->Tool("mnuOpzioniGriglia", "mnuExportCSV")->action();
    EXPECT_EQ(voce->text(), "Export CSV");
    voce->trigger();
    client::modRavoClient::setSceltaFileSalvataggio({});
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Accepts both line endings, and skips the empty part after the last one, which would
    // otherwise count as a fourth line.
    QStringList linee = QString::fromUtf8(f.readAll()).split(QRegularExpression("\r?\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(linee.size(), 3);
    EXPECT_TRUE(linee[0].startsWith("ID;Anno;IndicatoreCliFor;CodiceCliFor")) << linee[0].toStdString();
    for (int r = 1; r <= 2; ++r) {
        QStringList celle;
        for (int c = 0; c < w->vsMovimenti->Cols(); ++c) celle << w->vsMovimenti->TextMatrix(r, c);
        EXPECT_EQ(linee[r].split(';').mid(0, 4), celle.mid(0, 4));
    }
}

TEST(FinestraComunicazioneColori, CodiciFiscaliEPartiteIva)
{
    struct Caso {
        const char* testo;
        quint32 partitaIva, codiceFiscale;
    };
    const quint32 V = FinestraComunicazione::kValido, E = FinestraComunicazione::kErrato,
                  M = FinestraComunicazione::kMancante;
    // In a VAT number the last digit is a check digit. For 12345678903 the odd places give
    // 1+3+5+7+9 = 25 and the doubled even ones 4+8+3+7+0 = 22; 47 needs 3 to reach 50, so a final
    // 4 is wrong. The two tax codes likewise differ only in their check letter. A tax code is
    // wrong in the VAT column, while a valid VAT number is accepted in both. A single space is not
    // the same as empty: it gets the valid colour.
    const Caso casi[] = {{"", M, M},
                         {"12345678903", V, V},
                         {"12345678904", E, E},
                         {"RSSMRA85T10A562S", E, V},
                         {"RSSMRA85T10A562T", E, E},
                         {"1234567890", E, E},
                         {" ", V, V}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.testo);
        EXPECT_EQ(FinestraComunicazione::ColorePartitaIVA(QString::fromLatin1(c.testo)), c.partitaIva);
        EXPECT_EQ(FinestraComunicazione::ColoreCodiceFiscale(QString::fromLatin1(c.testo)), c.codiceFiscale);
    }
}

// The TEST_P cases run only through this instantiation; the colour test above is a plain TEST,
// needs no database and runs once.
RAVO_BOTH_KINDS(FinestraComunicazioneTest);

} // namespace
