// The operations without invoice: the grid by year (heading also when empty), the
// editor's checks, add / change / delete, the colour of the tax code after a
// reload, and a row changed or deleted by another workstation.
#include "GriglieSpesometroFixture.h"
#include "controls/ActiveBar.h"
#include "controls/FlexGrid.h"
#include "fields/tests/RispostaLista.h"
#include "inputs/TextBoxDate.h"
#include "inputs/ValutaBox.h"
#include "common/modComuniRavo.h"
#include "client/vatcomm/frmSpesometroGestioneNoFattura.h"
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

using namespace ravo;
using namespace ravo::test;
using namespace ravo::client;

namespace mcr = ravo::client::modComuniRavo;

namespace {

// Adds two customers and one code, 000099, that is inserted here as a supplier only, so the same
// code can be refused for one kind of counterpart and accepted for the other.
class NoFatturaSpesometro : public GriglieSpesometroDb {
protected:
    void SetUp() override
    {
        GriglieSpesometroDb::SetUp();
        // A skip or a fatal failure in the base SetUp returns only from that function, so both
        // states are tested before cn is used.
        if (IsSkipped() || HasFatalFailure()) return;
        cn->Execute("INSERT INTO [Anagrafica Clienti] ([Codice Cliente], [Ragione Sociale], [Codice Fiscale]) VALUES "
                    "('000012', 'Bianchi Luca', 'RSSMRA85T10A562S'), ('000013', 'Verdi Ugo', 'RSSMRA85T10A562T')");
        cn->Execute("INSERT INTO [Anagrafica Fornitori] ([Codice Cliente], [Ragione Sociale]) VALUES "
                    "('000099', 'Solo fornitore')");
    }
    // Saves a row straight through the save routine, with no grid or editor, and returns the key
    // that comes back in id (0 if the call leaves it alone). The operation date is fixed at
    // 10/10/2013 whatever the year passed.
    qint32 aggiungi(int anno, const char* codice, const char* importo)
    {
        qint32 id = 0;
        bool cancel = false;
        s.SalvaRecordNoFattura(Variant(0), Variant(anno), Variant("C"), Variant(codice), Variant("x"),
                               Variant("10/10/2013"), Variant(importo), Variant(2), id, Variant("NODO1"), 1, cancel);
        return id;
    }
    // The year is stored before the window is created, because the window takes its starting year
    // from that setting. The default is the year the tests use for the rows they add.
    std::unique_ptr<frmSpesometroGestioneNoFattura> apri(const char* anno = "2013")
    {
        Imposta("Spesometro anno corrente no fattura", anno);
        return Apri<frmSpesometroGestioneNoFattura>();
    }
};

// Operations typed by hand: the band's standard tools, "Aggiungi" among them.
TEST_P(NoFatturaSpesometro, StrumentiConAggiungi)
{
    auto w = apri();
    EXPECT_EQ(Strumenti(w->acbControlli->Band(QStringLiteral("tlbStandard"))),
              QStringList({"mnuAnno", "mnuAggiorna", "mnuAggiungi", "mnuModifica", "mnuElimina", "mnuStampa",
                           "mnuEsci"}));
}

TEST_P(NoFatturaSpesometro, AnnoSenzaOperazioniEAnnoRicordato)
{
    // The stored 2011 is not shown as it is: the window is expected on 2012, which has no rows
    // here, so the grid holds its heading alone and Rows() is 1.
    auto w = apri("2011");
    const FlexGrid& g = *w->vsMovimenti;
    EXPECT_EQ(w->GetAnnoFromToolbar(), "2012");
    EXPECT_EQ(w->mnuAnno->ListCount(), 7);
    // This window has no type or period menu: both pointers stay null, so code that reads them
    // must test them first.
    EXPECT_EQ(w->mnuTipo, nullptr);
    EXPECT_EQ(w->mnuPeriodo, nullptr);
    ASSERT_EQ(g.Rows(), 1);
    ASSERT_EQ(g.Cols(), 10);
    EXPECT_EQ(g.TextMatrix(0, 5), "CodiceFiscaleCliFor");
    EXPECT_EQ(g.TextMatrix(0, 9), "IndTipoNoleggio");
    // Entry 1 is 2013. Once the window is closed that year is found under the setting of this
    // window, while the similar one without "no fattura" stays unset.
    scegli(w->mnuAnno, 1);
    w->ChiudiFinestra();
    EXPECT_EQ(Riferimento("Spesometro anno corrente no fattura"), "2013");
    EXPECT_EQ(Riferimento("Spesometro anno corrente"), "<nessuno>");
}

// The editor's checks in order, with the amounts at the 3,600 euro edge.
TEST_P(NoFatturaSpesometro, ControlliDellEditor)
{
    struct Caso {
        // Index in the counterpart combo: 0 is a customer and 1 a supplier, which the accepted
        // cases read back as C and F.
        int controparte;
        const char *codice, *importo;
        const char* messaggio;   // nullptr: accepted
        const char* focus;
    };
    const char* soglia = "Devono essere comunicate solo operazioni con importo uguale o superiore a 3600 Euro.";
    // The first case breaks two rules at once, no code and 100,00, and expects the message on the
    // code: that check comes before the amount. 3.599,99 is one cent short, 3.600,00 is exactly on
    // the limit and passes, and an empty or negative amount gets the same message as a small one.
    // 000099 with 5.000,00 fails as a customer and passes as a supplier.
    const Caso casi[] = {
        {0, "", "100,00", "Campo obbligatorio.\nCliente", "txtCliFor"},
        {0, "000012", "3.599,99", soglia, "txtImporto(0)"},
        {0, "000012", "-1,00", soglia, "txtImporto(0)"},
        {0, "000012", "", soglia, "txtImporto(0)"},
        {0, "000012", "3.600,00", nullptr, ""},
        {0, "000099", "5.000,00", "Codice inesistente.", "txtCliFor"},
        {1, "000099", "5.000,00", nullptr, ""},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::string(c.codice) + " " + c.importo);
        frmSpesometroDettagliNoFattura f;
        f.show();
        f.activateWindow();
        // Qt gives keyboard focus only inside an active window, so the focus check further down
        // needs this wait.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
        EXPECT_EQ(f.cmbTipoSoggetto->currentIndex(), 1);
        EXPECT_EQ(f.lblCliFor->text(), "Cliente");
        f.cmbControparte->setCurrentIndex(c.controparte);
        f.txtCliFor->setText(c.codice);
        f.txtImporto[0]->SetText(c.importo);
        // Focus is parked on a control that no case expects, so finding it on the faulty field
        // proves that Ok moved it there.
        f.cmbNoleggio->setFocus();
        // Emptied just before Ok, so the counts below concern that call alone and not earlier
        // cases.
        ui.messages.clear();
        f.Ok();
        if (!c.messaggio) {
            EXPECT_TRUE(ui.messages.empty());
            EXPECT_TRUE(f.premutoOk);
            EXPECT_EQ(f.IndicatoreCliFor, c.controparte ? "F" : "C");
            EXPECT_EQ(f.ImportoDocumento, mcr::ConvertiInCurrency(Variant(QString::fromLatin1(c.importo))));
            continue;
        }
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].prompt, QString::fromUtf8(c.messaggio));
        EXPECT_EQ(ui.messages[0].title, "Dettagli operazione senza fattura");
        EXPECT_FALSE(f.premutoOk);
        // Lets pending focus changes arrive before the focused widget is read.
        QApplication::processEvents();
        // Focus may sit on an inner part of a composite control, so the loop climbs the parents
        // until the expected name turns up; w ends null when no ancestor has it.
        const QWidget* w = QApplication::focusWidget();
        while (w && w->objectName() != QLatin1String(c.focus)) w = w->parentWidget();
        EXPECT_NE(w, nullptr);
    }
}

TEST_P(NoFatturaSpesometro, AggiungiModificaEliminaEColoreDopoIlRicaricamento)
{
    // Saved before the window opens, so it is loaded as row 1, under the heading in row 0.
    const qint32 primo = aggiungi(2013, "000012", "4000");
    auto w = apri();
    FlexGrid& g = *w->vsMovimenti;
    ASSERT_EQ(g.Rows(), 2);
    EXPECT_EQ(g.TextMatrix(1, 8), "4.000,00");
    EXPECT_EQ(g.CellBackColor(1, 5), FlexGrid::ColoreVB(0xFFFFFF));
    // The hook receives the editor and plays the user: it fills the fields and calls Ok itself.
    // The date is left blank on purpose.
    w->mostraEditor = [](frmSpesometroDettagliNoFattura& f) {
        f.txtCliFor->setText("000013");
        f.txtRagSociale->setText("Verdi Ugo");
        f.txtImporto[0]->SetText("3.600,00");
        f.Ok();
    };
    w->AggiungiRigo();
    ASSERT_EQ(g.Rows(), 3);
    // The added row goes to the end of the grid, and column 0 carries its key, used below to read
    // the stored record.
    const qint32 nuovo = g.TextMatrix(2, 0).toInt();
    EXPECT_EQ(g.TextMatrix(2, 1), "2013");
    EXPECT_EQ(g.TextMatrix(2, 3), "000013");
    EXPECT_EQ(g.TextMatrix(2, 7), "");
    EXPECT_EQ(g.TextMatrix(2, 8), "3.600,00");
    // Not coloured until the reload, which colours the wrong tax code red.
    EXPECT_EQ(g.TextMatrix(2, 5), "");
    EXPECT_EQ(g.CellBackColor(2, 5), g.CellBackColor(2, 6));
    // VB colours keep red in the low byte: 0xC0FFFF is red FF, green FF, blue C0, a light yellow,
    // and the 0xFF expected after the reload is pure red.
    EXPECT_NE(g.CellBackColor(2, 5), FlexGrid::ColoreVB(0xC0FFFF));
    EXPECT_EQ(memorizzato("Spesometro2013NoFattura", nuovo, "DataOperazione"), "");
    w->Aggiorna();
    EXPECT_EQ(g.TextMatrix(2, 5), "RSSMRA85T10A562T");
    EXPECT_EQ(g.CellBackColor(2, 5), FlexGrid::ColoreVB(0xFF));
    // A change keeps the key; the editor opens with the row's values.
    g.setRow(2);
    w->mostraEditor = [](frmSpesometroDettagliNoFattura& f) {
        // A blank date reaches the editor as the empty mask, not as some default date.
        EXPECT_EQ(f.txtDataDoc->Text(), "__/__/____");
        EXPECT_EQ(f.txtImporto[0]->Text(), "3.600,00");
        f.txtImporto[0]->SetText("9.000,00");
        f.txtDataDoc->SetText("01/12/2013");
        f.cmbNoleggio->setCurrentIndex(4);
        f.Ok();
    };
    w->ModificaRigo();
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(g.TextMatrix(2, 0), QString::number(nuovo));
    EXPECT_EQ(g.TextMatrix(2, 7), "01/12/2013");
    EXPECT_EQ(g.TextMatrix(2, 9), "4");
    EXPECT_EQ(vb::CCur(Variant(memorizzato("Spesometro2013NoFattura", nuovo, "ImportoDocumento"))), Currency(9000));
    // Still two records: the change updated the row instead of inserting a third.
    EXPECT_EQ(righe("Spesometro2013NoFattura"), 2);
    // Deleted elsewhere: the delete here leaves the row, silently.
    s.CancellaRecordNoFattura(Variant(primo));
    g.setRow(1);
    // The answer is queued first because EliminaRigo asks for confirmation. That question is the
    // one message counted below, so nothing is said about the row already gone.
    ui.answer(vbYes);
    w->EliminaRigo();
    EXPECT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(g.Rows(), 3);
    EXPECT_EQ(w->TitoloStampa(), "Stampa dei dati relativi allo spesometro. Esercizio: 2013");
}

TEST_P(NoFatturaSpesometro, RigaVariataAltroveDomandaUnaVolta)
{
    const qint32 id = aggiungi(2013, "000012", "4000");
    auto w = apri();
    // A second connection changes the amount after the grid was loaded: the grid still shows 4000
    // while the table holds 5000.
    openAgain()->Execute("UPDATE [Spesometro2013NoFattura] SET [ImportoDocumento] = 5000 WHERE [ID] = ?", {Variant(id)});
    w->vsMovimenti->setRow(1);
    w->mostraEditor = [](frmSpesometroDettagliNoFattura& f) { f.txtImporto[0]->SetText("7.000,00"); f.Ok(); };
    // With No nothing is written: the table keeps the other workstation's 5000 and the grid its
    // old 4.000,00.
    ui.answer(vbNo);
    w->ModificaRigo();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].prompt.startsWith("Il record è stato variato da un altro utente/istanza."));
    EXPECT_EQ(vb::CCur(Variant(memorizzato("Spesometro2013NoFattura", id, "ImportoDocumento"))), Currency(5000));
    EXPECT_EQ(w->vsMovimenti->TextMatrix(1, 8), "4.000,00");
    // With Yes the same edit overwrites the other change, and both table and grid end at 7000.
    ui.answer(vbYes);
    w->ModificaRigo();
    EXPECT_EQ(vb::CCur(Variant(memorizzato("Spesometro2013NoFattura", id, "ImportoDocumento"))), Currency(7000));
    EXPECT_EQ(w->vsMovimenti->TextMatrix(1, 8), "7.000,00");
}

// Letters typed in the code open the look-up of the chosen archive searched on
// them; closed without a choice the code is emptied and Ok asks for it; a choice
// puts the code and the name.
TEST_P(NoFatturaSpesometro, LettereNelCodiceApronoLaRicerca)
{
    struct Caso {
        int controparte;
        // Esc closes the list without a choice; 1 takes the entry found.
        int scelta;
        const char *codice, *nome;
    };
    const Caso casi[] = {{0, Esc, "", ""}, {0, 1, "000012", "Bianchi Luca"}, {1, 1, "000099", "Solo fornitore"}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.codice);
        frmSpesometroDettagliNoFattura f;
        f.show();
        f.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
        f.cmbControparte->setCurrentIndex(c.controparte);
        // The code box must hold the focus first, since it is leaving it with Tab that starts the
        // look-up.
        f.txtCliFor->setFocus();
        QApplication::processEvents();
        f.txtCliFor->setText(c.controparte ? "Solo" : "Bianchi");
        Lista vista;
        // The reply is arranged before Tab opens the list; vista receives what the list was opened
        // with, the SQL checked below included.
        rispondiLista(&vista, c.scelta);
        QTest::keyClick(f.txtCliFor, Qt::Key_Tab);
        QApplication::processEvents();
        EXPECT_TRUE(vista.sql.contains(c.controparte ? "Fornitori" : "Clienti")) << vista.sql.toStdString();
        EXPECT_EQ(f.txtCliFor->text(), c.codice);
        EXPECT_EQ(f.txtRagSociale->text(), c.nome);
        if (c.scelta == Esc) {
            ui.messages.clear();
            // A valid amount leaves the emptied code as the thing for Ok to refuse.
            f.txtImporto[0]->SetText("5.000,00");
            f.Ok();
            ASSERT_EQ(ui.messages.size(), 1u);
            EXPECT_EQ(ui.messages[0].prompt, "Campo obbligatorio.\nCliente");
        }
    }
}

// TEST_P cases run only when their suite is instantiated, so a new fixture needs a line like this.
RAVO_BOTH_KINDS(NoFatturaSpesometro);

} // namespace
