// The statement-of-account window: its opening state and picture, the code and
// kind fields, a statement copied into the grid (open only and all), the grid
// emptied when the code is entered again, the row selection, the print on the
// page model with its placeholders, and the missing references.
#include "listings/tests/ListingTest.h"
#include "QtPrinters.h"
#include "controls/FlexGrid.h"
#include "controls/FormRegistry.h"
#include "core/modFWRavo.h"
#include "inputs/TextBoxDate.h"
#include "main/tests/ImmaginiFinestre.h"
#include "payments/frmEstrattoContoContabile.h"
#include "runtime/VbRuntime.h"
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <gtest/gtest.h>

using namespace ravo;
using namespace ravo::client;
using namespace ravo::test;

namespace {

QDate D(const char* t) { return QDate::fromString(QString::fromLatin1(t), Qt::ISODate); }
Currency C(const char* t) { return Currency::fromDecimalText(QString::fromLatin1(t)); }

class FinestraEstrattoConto : public ListingTest {
protected:
    std::unique_ptr<frmEstrattoContoContabile> w;

    void SetUp() override {
        ListingTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        QString sorgente = QStringLiteral(__FILE__);
        if (QFileInfo(sorgente).isRelative())
            sorgente = QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/../..")).filePath(sorgente);
        const QString layout = QStringLiteral("Stampa estratto conto ravo.xml");
        ASSERT_TRUE(QFile::copy(QFileInfo(sorgente).dir().filePath(QStringLiteral("../layout/")) + layout,
                                home.path() + QLatin1Char('/') + layout));
        mrc::Decimali_importi = 2;
        modFWRavo::Decimali_importi = 2;
        modFWRavo::Simbolo_valuta_conto = QStringLiteral("EUR");
        frmEstrattoContoContabile::Oggi = [] { return QDate(2025, 3, 15); };
        esegui(QStringLiteral("DELETE FROM [Anagrafica Clienti]"));
        esegui(QStringLiteral("INSERT INTO [Anagrafica Clienti] ([Codice Cliente], [Ragione Sociale], [Fido], "
                              "[SaldoDareProgress], [SaldoAvereProgress]) VALUES ('000012', 'Rossi Spa', 1500, 100, 350)"));
        esegui(QStringLiteral("DELETE FROM [Anagrafica Fornitori]"));
        esegui(QStringLiteral("INSERT INTO [Anagrafica Fornitori] ([Codice Cliente], [Ragione Sociale]) "
                              "VALUES ('000012', 'Bianchi Srl')"));
        // Invoice 7 of 100: 60 paid, 40 open; invoice 8 of 50 paid in full.
        scadenza(10, 7, "2025-01-10", "2025-02-10", "100", "60");
        scadenza(11, 7, "2025-01-10", "2025-03-10", "100", "40");
        scadenza(12, 8, "2025-01-20", "2025-02-20", "50", "50");
        pagamento(10, "60");
        pagamento(12, "50");
    }
    void TearDown() override {
        w.reset();
        frmEstrattoContoContabile::Oggi = [] { return QDate::currentDate(); };
        mrc::Decimali_importi = 0;
        modFWRavo::Decimali_importi = 0;
        ListingTest::TearDown();
    }
    void scadenza(int n, int documento, const char* data, const char* scade, const char* totale, const char* importo) {
        esegui(QStringLiteral("INSERT INTO [Scadenziario] ([Numero Progressivo], [Tipo], [Codice Cliente], [Ragione Sociale], "
                              "[Numero Documento], [Data Documento], [Importo Documento], [Tipo di Effetto], "
                              "[Data Scadenza], [Importo Scadenza]) VALUES (?, 'CL', '000012', 'Rossi Spa', ?, ?, ?, 'RB', ?, ?)"),
               {Variant(n), Variant(documento), Variant(D(data)), Variant(C(totale)), Variant(D(scade)), Variant(C(importo))});
    }
    void pagamento(int n, const char* importo) {
        esegui(QStringLiteral("INSERT INTO [Scadenziario Pagamenti] ([Numero Progressivo], [Riga], [Importo Pagato], "
                              "[Data pagamento], [Tipo]) VALUES (?, 1, ?, ?, 'CL')"),
               {Variant(n), Variant(C(importo)), Variant(D("2025-02-28"))});
    }
    void apri() {
        w = std::make_unique<frmEstrattoContoContabile>();
        w->show();
        AttivaFinestra(w.get());
        QApplication::processEvents();
    }
    QStringList colonna(int c) const {
        QStringList r;
        for (int i = 1; i < w->vsMovimenti->Rows(); ++i) r << w->vsMovimenti->TextMatrix(i, c);
        return r;
    }
};

TEST_P(FinestraEstrattoConto, ApertureEImmagine) {
    apri();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Estratto conto da incassi / pagamenti collegati a prima nota"));
    EXPECT_EQ(w->cmbTipo->currentText(), QStringLiteral("Cliente"));
    EXPECT_EQ(w->cmbStatoScadenze->currentText(), QStringLiteral("Aperte"));
    EXPECT_EQ(w->lblTitolo->text(), QStringLiteral("Fatture e Note di Credito al 15/03/2025"));
    EXPECT_EQ(w->vsMovimenti->Rows(), 1);
    EXPECT_EQ(w->vsMovimenti->Cols(), 13);
    EXPECT_EQ(w->vsMovimenti->TextMatrix(0, 8), QStringLiteral("Saldo progr."));
    EXPECT_EQ(w->vsMovimenti->ColWidth(0), 2700);
    EXPECT_TRUE(w->txtCliFor->text().isEmpty());
    EXPECT_TRUE(w->txtSaldo->text().isEmpty());
    EXPECT_TRUE(ui.messages.empty());
    const QString cartella = QDir::tempPath() + QStringLiteral("/ravo-immagini");
    QDir().mkpath(cartella);
    EXPECT_TRUE(w->grab().toImage().save(cartella + QStringLiteral("/frmEstrattoContoContabile.png")));
    for (const auto& d : DifettiFinestra(w.get())) ADD_FAILURE() << d.controllo.toStdString() << ": " << d.difetto.toStdString();
}

TEST_P(FinestraEstrattoConto, CodiceTipoEStatement) {
    apri();
    // "12" becomes "000012", with the name and the balance without its side.
    w->txtCliFor->setFocus();
    esci(w->txtCliFor, QStringLiteral("12"));
    EXPECT_EQ(w->txtCliFor->text(), QStringLiteral("000012"));
    EXPECT_EQ(w->txtRagioneSociale->text(), QStringLiteral("Rossi Spa"));
    EXPECT_EQ(w->txtSaldo->text(), QStringLiteral("250,00"));

    // Open only: invoice 8 is paid and left out.
    CliccaStrumento(w.get(), w->acbControlli, QStringLiteral("mnuElabora"));
    EXPECT_EQ(colonna(0), (QStringList{" Partita n. 1", "    Fattura emessa", "       Ricevuta bancaria",
                                       "          Incasso cliente", "       Ricevuta bancaria", ""}));
    // The amount columns show their numbers in the grid's format.
    EXPECT_EQ(colonna(6).at(3), QStringLiteral("60,00"));
    EXPECT_EQ(colonna(8).at(5), QStringLiteral("40,00"));
    // The due-date number only on the document's row.
    EXPECT_EQ(colonna(10), (QStringList{"", "10", "", "", "", ""}));
    EXPECT_EQ(w->txtTotaleFatture->text(), QStringLiteral("       100,00"));
    EXPECT_EQ(w->txtSaldoSelezione->text(), QStringLiteral("        40,00"));

    // All: both invoices; several rows selected at once.
    w->cmbStatoScadenze->setCurrentIndex(0);
    w->Elabora();
    EXPECT_EQ(colonna(0).filter(QStringLiteral("Partita n.")).size(), 2);
    EXPECT_EQ(w->txtTotaleFatture->text(), QStringLiteral("       150,00"));
    w->vsMovimenti->setIsSelected(2, true);
    w->vsMovimenti->setIsSelected(4, true);
    EXPECT_EQ(w->GetNumeroRigheSelezionate(), 2);

    // A change of kind empties code, name and balance; the grid keeps its rows.
    const int righe = w->vsMovimenti->Rows();
    w->cmbTipo->setCurrentIndex(1);
    EXPECT_TRUE(w->txtCliFor->text().isEmpty());
    EXPECT_TRUE(w->txtRagioneSociale->text().isEmpty());
    EXPECT_TRUE(w->txtSaldo->text().isEmpty());
    EXPECT_EQ(w->vsMovimenti->Rows(), righe);
    // Entering the code empties the grid and the amounts.
    w->txtDaData->setFocus();
    QApplication::processEvents();
    w->txtCliFor->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(w->vsMovimenti->Rows(), 1);
    EXPECT_TRUE(w->txtTotaleFatture->text().isEmpty());
    EXPECT_TRUE(w->txtSaldoSelezione->text().isEmpty());
    // A supplier without documents: the service's message, an empty grid.
    esci(w->txtCliFor, QStringLiteral("12"));
    EXPECT_EQ(w->txtRagioneSociale->text(), QStringLiteral("Bianchi Srl"));
    w->Elabora();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].prompt, QStringLiteral("Nessun dato da elaborare."));
    EXPECT_EQ(w->vsMovimenti->Rows(), 1);
}

TEST_P(FinestraEstrattoConto, Stampa) {
    clsKelmo_RegistraAnteprima(true);
    apri();
    w->cmbStatoScadenze->setCurrentIndex(0);
    w->txtCliFor->setText(QStringLiteral("000012"));
    w->txtRagioneSociale->setText(QStringLiteral("Rossi Spa"));
    w->Elabora();
    ASSERT_EQ(stampaCon(w.get(), w->acbControlli, 1), 1u);
    EXPECT_TRUE(ha(QStringLiteral("GESTIONE PARTITE - ESTRATTO CONTO")));
    EXPECT_TRUE(ha(QStringLiteral("Rossi Spa")));
    EXPECT_TRUE(ha(QStringLiteral("1500")));
    EXPECT_TRUE(ha(QStringLiteral("90,00")));         // the open balance of the selection
    EXPECT_TRUE(ha(QStringLiteral("Elaborato presso: ")));
    EXPECT_TRUE(ha(QStringLiteral("  -  P.IVA: ")));
    // The rows in the statement's order.
    const std::vector<QString> t = testi();
    const auto p1 = std::find(t.begin(), t.end(), QStringLiteral(" Partita n. 1"));
    const auto p2 = std::find(t.begin(), t.end(), QStringLiteral(" Partita n. 2"));
    ASSERT_NE(p1, t.end());
    ASSERT_NE(p2, t.end());
    EXPECT_LT(p1, p2);
    // A cancelled destination prints nothing.
    pagine.clear();
    EXPECT_EQ(stampaCon(w.get(), w->acbControlli, -1), 1u);
    EXPECT_TRUE(pagine.empty());
}

TEST_P(FinestraEstrattoConto, SenzaRiferimenti) {
    esegui(QStringLiteral("DELETE FROM [Riferimenti Contabili]"));
    apri();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].prompt, QStringLiteral("Mancano i dati nell'archivio Riferimenti azienda."));
    EXPECT_EQ(ui.messages[0].title, QStringLiteral("Estratto conto da incassi / pagamenti collegati a prima nota"));
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->riferimenti.CausAnticipiDDT.isEmpty());
}

RAVO_BOTH_KINDS(FinestraEstrattoConto);

} // namespace
