// The annual-list rows grid and its dialog: the year restored and written back at
// closing, the 23 columns, the colours of tax codes and VAT numbers, the sort and
// its CSV, the dialog's checks, a change saved (and its cells), a row changed or
// deleted by another workstation since the load, and the delete.
#include "FinestreAllegatiFixture.h"
#include "controls/FlexGrid.h"
#include "controls/modRavoClientFile.h"
#include "inputs/ValutaBox.h"
#include "client/vatcomm/AllegatiComune.h"
#include "client/vatcomm/StampeControlloAllegati.h"
#include "client/vatcomm/frmAllegatiCliForEstraiDati.h"
#include "client/vatcomm/frmGestioneDatiAllegati.h"
#include "controls/ActiveBar.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

using namespace ravo;
using namespace ravo::test;
using namespace ravo::client;

namespace {

class GestioneAllegati : public FinestreAllegatiDb {
protected:
    void SetUp() override {
        FinestreAllegatiDb::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // 01234567897 passes the VAT-number check, 09876543210 fails it; a 16-character
        // tax code valid and one with the wrong check letter.
        cn->Execute("UPDATE [Anagrafica Clienti] SET [Partita Iva] = '01234567897', [Codice Fiscale] = '01234567897' "
                    "WHERE [Codice Cliente] = 'C00001'");
        cn->Execute("UPDATE [Anagrafica Clienti] SET [Codice Fiscale] = 'RSSMRA85T10A562S' "
                    "WHERE [Codice Cliente] = 'C00002'");
        cn->Execute("UPDATE [Anagrafica Clienti] SET [Codice Fiscale] = 'RSSMRA85T10A562T', [Tipo soggetto allegati] = 0 "
                    "WHERE [Codice Cliente] = 'C00004'");
        Giornale({"C", "C00004", "15/09/2012", "15/09/2012", "1", "ZFT", "X22", 30, 6.6}, 6);
        clsAllagatiCliFor e;
        e.cn = cn;
        frmAllegatiCliForEstraiDati::EstraiInTransazione(e, "2012", false);
    }
    std::unique_ptr<frmGestioneDatiAllegati> apri(const char* anno = "2012") {
        Imposta(kChiaveAnnoAllegati, anno);
        return Apri<frmGestioneDatiAllegati>();
    }
    static int riga(const FlexGrid& g, const char* codice, const char* imponibile) {
        for (int r = 1; r < g.Rows(); ++r)
            if (g.TextMatrix(r, 6) == QLatin1String(codice) && g.TextMatrix(r, 10) == QLatin1String(imponibile))
                return r;
        return -1;
    }
    QString memorizzato(qint32 id, const char* colonna) {
        return vb::AsText(cn->Scalar(QStringLiteral("SELECT [%1] FROM [Allegati CliFor] WHERE [ID] = ?")
                                         .arg(QLatin1String(colonna)),
                                     {Variant(id)}));
    }
    static void scegli(ActiveBarTool* t, int i) {
        t->comboBox()->setCurrentIndex(i);
        Q_EMIT t->comboBox()->activated(i);
    }
};

// A value as a grid cell: dates day first with zeros, a time kept when there is one,
// flags -1 / 0, amounts as text, Null empty.
TEST(TestoCellaGriglia, Valori) {
    struct Caso {
        Variant valore;
        const char* testo;
    };
    const Caso casi[] = {
        {Variant(QDateTime(QDate(2012, 1, 5), QTime(0, 0))), "05/01/2012"},
        {Variant(QDateTime(QDate(2020, 12, 31), QTime(0, 0))), "31/12/2020"},
        {Variant(QDateTime(QDate(2012, 2, 29), QTime(0, 0))), "29/02/2012"},
        {Variant(QDateTime(QDate(987, 7, 8), QTime(0, 0))), "08/07/0987"},
        {Variant(QDateTime(QDate(2013, 3, 4), QTime(9, 5, 7))), "04/03/2013 09:05:07"},
        {Variant(true), "-1"},
        {Variant(false), "0"},
        {Variant::null(), ""},
        {Variant(QStringLiteral("C00001")), "C00001"},
    };
    for (const Caso& c : casi) EXPECT_EQ(FinestraComunicazione::TestoCella(c.valore), c.testo) << c.testo;
}

// Rows come only from the extraction: the band has no "Aggiungi".
TEST_P(GestioneAllegati, StrumentiSenzaAggiungi) {
    auto w = apri();
    EXPECT_EQ(Strumenti(w->acbControlli->Band(QStringLiteral("tlbStandard"))),
              QStringList({"mnuAnno", "mnuAggiorna", "mnuModifica", "mnuElimina", "mnuStampa", "mnuEsci"}));
}

// A stored year outside the list, or none, opens on 2006 with the heading alone,
// where edit and delete ask for a valid row. The year chosen is written at
// closing and proposed by the other annual-list windows.
TEST_P(GestioneAllegati, AnnoRicordatoEIntestazione) {
    for (const char* anno : {"2021", "x", ""}) {
        SCOPED_TRACE(anno);
        auto w = apri(anno);
        EXPECT_EQ(w->windowTitle(), "Gestione dati elenchi clienti/fornitori");
        EXPECT_EQ(w->GetAnnoFromToolbar(), "2006");
        EXPECT_EQ(w->mnuAnno->ListCount(), 15);
        const FlexGrid& g = *w->vsMovimenti;
        ASSERT_EQ(g.Rows(), 1);
        ASSERT_EQ(g.Cols(), 23);
        EXPECT_EQ(g.TextMatrix(0, 8), "CodiceFiscaleCliFor");
        EXPECT_EQ(g.TextMatrix(0, 22), "VarAnniPrec");
        ui.messages.clear();
        w->ModificaRigo();
        w->EliminaRigo();
        ASSERT_EQ(ui.messages.size(), 2u);
        EXPECT_EQ(ui.messages[0].prompt, "Selezionare un rigo valido.");
        EXPECT_EQ(ui.messages[1].prompt, "Selezionare un rigo valido.");
    }
    auto w = apri("2006");
    scegli(w->mnuAnno, w->mnuAnno->comboBox()->findText("2012"));
    EXPECT_EQ(w->vsMovimenti->Rows(), 7);
    w->ChiudiFinestra();
    EXPECT_EQ(Riferimento(kChiaveAnnoAllegati), "2012");
    auto d = Apri<frmAllegatiCercaDoppi>();
    EXPECT_EQ(d->cmbAnno->currentText(), "2012");
    EXPECT_EQ(Riferimento(kChiaveAnnoAllegati), "2012");
}

// The rows with their counterparts' registry data, amounts formatted, and the
// two cells coloured: empty yellow, failing red, passing white; an 11-character
// tax code judged as a VAT number.
TEST_P(GestioneAllegati, CaricamentoEColori) {
    auto w = apri();
    const FlexGrid& g = *w->vsMovimenti;
    ASSERT_EQ(g.Rows(), 7);
    const auto bianco = FlexGrid::ColoreVB(0xFFFFFF), rosso = FlexGrid::ColoreVB(0xFF),
               giallo = FlexGrid::ColoreVB(0xC0FFFF);
    struct Caso {
        const char *codice, *imponibile, *nome, *cf, *pi;
        QColor coloreCF, colorePI;
    };
    const Caso casi[] = {
        {"C00001", "1.000,00", "Alfa S.p.A.", "01234567897", "01234567897", bianco, bianco},
        {"C00001", "-100,00", "Alfa S.p.A.", "01234567897", "01234567897", bianco, bianco},
        {"C00002", "500,00", "Dell'Orto | Figli", "RSSMRA85T10A562S", "09876543210", bianco, rosso},
        {"C00004", "30,00", "Privato", "RSSMRA85T10A562T", "", rosso, giallo},
        {"F00001", "250,00", "Fornitore Uno", "22222222222", "22222222222", rosso, rosso},
        {"F00002", "80,00", "Fornitore Due", "", "33333333333", giallo, rosso},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::string(c.codice) + " " + c.imponibile);
        const int r = riga(g, c.codice, c.imponibile);
        ASSERT_GT(r, 0);
        EXPECT_EQ(g.TextMatrix(r, 7), QString::fromUtf8(c.nome));
        EXPECT_EQ(g.TextMatrix(r, 8), c.cf);
        EXPECT_EQ(g.TextMatrix(r, 9), c.pi);
        EXPECT_EQ(g.CellBackColor(r, 8), c.coloreCF);
        EXPECT_EQ(g.CellBackColor(r, 9), c.colorePI);
    }
    EXPECT_EQ(g.TextMatrix(riga(g, "C00001", "1.000,00"), 11), "220,00");
    EXPECT_EQ(g.TextMatrix(riga(g, "F00002", "80,00"), 13), "0");
    EXPECT_EQ(w->TitoloStampa(), "Stampa dei dati relativi agli allegati clienti/fornitori. Esercizio: 2012");
}

// Sorted by the counterpart code, the CSV follows the order on screen.
TEST_P(GestioneAllegati, OrdinamentoECsv) {
    auto w = apri();
    FlexGrid& g = *w->vsMovimenti;
    w->OrdinaPerColonna(6);
    QStringList codici;
    for (int r = 1; r < g.Rows(); ++r) codici << g.TextMatrix(r, 6);
    QStringList ordinati = codici;
    ordinati.sort();
    EXPECT_EQ(codici, ordinati);
    const QString file = dir->filePath("griglia.csv");
    modRavoClient::setSceltaFileSalvataggio([&file](QWidget*) { return file; });
    w->mnuExportCSV_Click();
    modRavoClient::setSceltaFileSalvataggio(nullptr);
    QStringList linee = QString::fromUtf8(LeggiFile(file)).split(QRegularExpression("\r\n|\r|\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(linee.size(), 7);
    EXPECT_TRUE(linee[0].startsWith("ID;DataComIVA;DataReg;"));
    for (int r = 1; r < linee.size(); ++r) EXPECT_EQ(linee[r].section(';', 6, 6), codici[r - 1]) << r;
}

// The dialog: an empty code, a code of the other archive, a supplier's code.
TEST_P(GestioneAllegati, ControlliDelDettaglio) {
    struct Caso {
        int controparte;
        const char* codice;
        const char* messaggio;  // nullptr: accepted
    };
    const Caso casi[] = {{0, "", "Campo obbligatorio.\nCliente"}, {0, "F00001", "Codice inesistente."},
                         {1, "C00001", "Codice inesistente."}, {1, "F00001", nullptr}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.codice);
        frmDettaglioAllegatiCliFor f;
        f.show();
        f.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
        EXPECT_EQ(f.cmbTipo->count(), 6);
        EXPECT_EQ(f.cmbTipo->currentText(), "Non definito");
        f.cmbControparte->setCurrentIndex(c.controparte);
        EXPECT_EQ(f.lblCliFor->text(), c.controparte ? "Fornitore" : "Cliente");
        f.txtCliFor->setText(c.codice);
        f.txtRigo->setText("12");
        f.txtImporto[0]->SetText("1.234,56");
        f.cmbTipo->setFocus();
        ui.messages.clear();
        f.Ok();
        if (!c.messaggio) {
            EXPECT_TRUE(ui.messages.empty());
            EXPECT_TRUE(f.premutoOk);
            EXPECT_EQ(f.ID, 12);
            EXPECT_EQ(f.IndicatoreCliFor, "F");
            EXPECT_EQ(f.Imponibile, Currency::fromDecimalText("1234.56"));
            continue;
        }
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].prompt, c.messaggio);
        EXPECT_EQ(ui.messages[0].title, "Dettaglio elenchi clienti/fornitori");
        EXPECT_FALSE(f.premutoOk);
    }
}

// A change: the dialog opens with the row, the stored row takes the new values,
// the grid's cells follow (the registry cells and colours only at the reload).
TEST_P(GestioneAllegati, ModificaSalvata) {
    auto w = apri();
    FlexGrid& g = *w->vsMovimenti;
    const int r = riga(g, "C00002", "500,00");
    ASSERT_GT(r, 0);
    const qint32 id = g.TextMatrix(r, 0).toInt();
    g.setRow(r);
    w->mostraDettaglio = [](frmDettaglioAllegatiCliFor& f) {
        EXPECT_EQ(f.cmbControparte->currentText(), "Cliente");
        EXPECT_EQ(f.txtCliFor->text(), "C00002");
        EXPECT_EQ(f.txtImporto[0]->Text(), "500,00");
        EXPECT_EQ(f.cmbTipo->currentIndex(), 2);
        EXPECT_FALSE(f.chkVariazioneAP->isChecked());
        f.cmbControparte->setCurrentIndex(1);
        f.txtCliFor->setText("F00001");
        f.txtRagSociale->setText("Fornitore Uno");
        f.txtImporto[0]->SetText("1.234,56");
        f.txtImporto[1]->SetText("271,60");
        f.cmbTipo->setCurrentIndex(3);
        f.chkVariazioneAP->setChecked(true);
        f.Ok();
    };
    w->ModificaRigo();
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(memorizzato(id, "IndicatoreCliFor"), "F");
    EXPECT_EQ(memorizzato(id, "CodiceCliFor"), "F00001");
    EXPECT_EQ(vb::CCur(Variant(memorizzato(id, "Imponibile"))), Currency::fromDecimalText("1234.56"));
    EXPECT_EQ(vb::CCur(Variant(memorizzato(id, "Imposta"))), Currency::fromDecimalText("271.60"));
    EXPECT_EQ(memorizzato(id, "Tipo allegato clifor"), "3");
    EXPECT_TRUE(vb::CBool(Variant(memorizzato(id, "VarAnniPrec"))));
    EXPECT_EQ(memorizzato(id, "clientName"), "NODO1");
    const QStringList celle = {g.TextMatrix(r, 5), g.TextMatrix(r, 6), g.TextMatrix(r, 7), g.TextMatrix(r, 8),
                               g.TextMatrix(r, 10), g.TextMatrix(r, 11), g.TextMatrix(r, 13), g.TextMatrix(r, 22)};
    EXPECT_EQ(celle, QStringList({"F", "F00001", "Fornitore Uno", "RSSMRA85T10A562S", "1.234,56", "271,60", "3", "-1"}));
    // A second change of the same row needs no question (the row as saved is known).
    w->mostraDettaglio = [](frmDettaglioAllegatiCliFor& f) {
        EXPECT_TRUE(f.chkVariazioneAP->isChecked());
        f.txtImporto[0]->SetText("10,00");
        f.Ok();
    };
    w->ModificaRigo();
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(vb::CCur(Variant(memorizzato(id, "Imponibile"))), Currency(10));
    w->Aggiorna();
    const int dopo = riga(g, "F00001", "10,00");
    ASSERT_GT(dopo, 0);
    EXPECT_EQ(g.TextMatrix(dopo, 8), "22222222222");
}

// Changed by another workstation since the load: the question once, No keeps the
// other's values, Yes writes. Deleted meanwhile (the year extracted again): the
// save error, no question, nothing written back.
TEST_P(GestioneAllegati, RigaVariataOCancellataAltrove) {
    auto w = apri();
    FlexGrid& g = *w->vsMovimenti;
    const int r = riga(g, "C00002", "500,00");
    const qint32 id = g.TextMatrix(r, 0).toInt();
    openAgain()->Execute("UPDATE [Allegati CliFor] SET [Imponibile] = 600 WHERE [ID] = ?", {Variant(id)});
    g.setRow(r);
    w->mostraDettaglio = [](frmDettaglioAllegatiCliFor& f) {
        f.txtImporto[0]->SetText("700,00");
        f.Ok();
    };
    ui.answer(vbNo);
    w->ModificaRigo();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].prompt.startsWith("Il record è stato variato da un altro utente/istanza."));
    EXPECT_EQ(vb::CCur(Variant(memorizzato(id, "Imponibile"))), Currency(600));
    EXPECT_EQ(g.TextMatrix(r, 10), "500,00");
    ui.answer(vbYes);
    w->ModificaRigo();
    EXPECT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(vb::CCur(Variant(memorizzato(id, "Imponibile"))), Currency(700));
    EXPECT_EQ(g.TextMatrix(r, 10), "700,00");

    const qint64 righe = Conta("SELECT COUNT(*) FROM [Allegati CliFor]");
    openAgain()->Execute("DELETE FROM [Allegati CliFor] WHERE [ID] = ?", {Variant(id)});
    ui.messages.clear();
    w->ModificaRigo();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].prompt, "Errore in fase di salvataggio dei dati.");
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM [Allegati CliFor]"), righe - 1);
    EXPECT_EQ(g.TextMatrix(r, 10), "700,00");
}

// The delete: No keeps the row; Yes removes it from the table and the grid, the
// rows below moving up with their colours.
TEST_P(GestioneAllegati, Eliminazione) {
    auto w = apri();
    FlexGrid& g = *w->vsMovimenti;
    const int r = riga(g, "C00002", "500,00");
    ASSERT_GT(r, 0);
    ASSERT_LT(r, g.Rows() - 1);
    const qint32 id = g.TextMatrix(r, 0).toInt();
    const QString sotto = g.TextMatrix(r + 1, 0);
    const QColor colore = g.CellBackColor(r + 1, 9);
    g.setRow(r);
    ui.answer(vbNo);
    w->EliminaRigo();
    EXPECT_EQ(g.Rows(), 7);
    EXPECT_EQ(ui.lastMessage().prompt, "Sei conferma l'eliminazione del rigo selezionato?");
    ui.answer(vbYes);
    w->EliminaRigo();
    EXPECT_EQ(g.Rows(), 6);
    EXPECT_EQ(Conta(QStringLiteral("SELECT COUNT(*) FROM [Allegati CliFor] WHERE [ID] = %1").arg(id)), 0);
    EXPECT_EQ(g.TextMatrix(r, 0), sotto);
    EXPECT_EQ(g.CellBackColor(r, 9), colore);
}

RAVO_BOTH_KINDS(GestioneAllegati);

} // namespace
