// The extraction window and the file generation window: their fields at opening,
// the checks, the question before an extraction that replaces data, the settings
// they leave, the proposed names and the change of the send progressive.
#include "FinestreInvoicedataFixture.h"
#include "RifiutaScrittura.h"
#include "common/frmVisualizzaTesto.h"
#include "common/modRavoClient.h"
#include "core/clsDB.h"
#include "core/clsRiferimentiStandard.h"
#include "inputs/GroupBox.h"
#include "invoicedata/frmDatiFattureEstrai.h"
#include "invoicedata/frmDatiFattureGeneraFile.h"
#include "ui/ScriptedUserInterface.h"
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

using namespace ravo;
using namespace ravo::test;
using namespace ravo::client;
namespace mrc = ravo::client::modRavoClient;

namespace {

class FinestreDatiFatture : public FinestreInvoicedataDb {};

TEST_P(FinestreDatiFatture, Estrazione) {
    Trimestre();  // the first quarter extracted already
    Giornale({"00009", "001", "C", "000001", "15/03/2018", "15/03/2018", "1", "QFT", "Q22", 10, 2.2, "01", 9});
    auto w = Apri<frmDatiFattureEstrai>();
    EXPECT_EQ(w->windowTitle(), "Estrazione dati - Comunicazione dati fatture");
    EXPECT_EQ(w->cmbAnno->currentIndex(), -1);
    EXPECT_EQ(w->cmbPeriodo->currentIndex(), -1);
    EXPECT_EQ(w->cmbTipo->currentText(), "Trasmissione dati fatture");
    EXPECT_EQ(w->cmbAnno->count(), 6);
    EXPECT_EQ(w->cmbPeriodo->count(), 18);
    // The notes take no typed character.
    const QString note = w->txtNote->toPlainText();
    EXPECT_TRUE(note.startsWith("La procedura esegue l'estrazione"));
    w->txtNote->setFocus();
    QTest::keyClicks(w->txtNote, "xyz");
    EXPECT_EQ(w->txtNote->toPlainText(), note);

    // The checks, in order.
    w->Elabora();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].prompt, "Campo obbligatorio.");
    QWidget* fuoco = QApplication::focusWidget();
    EXPECT_TRUE(fuoco == w->cmbAnno || w->cmbAnno->isAncestorOf(fuoco))
        << (fuoco ? fuoco->metaObject()->className() : "none");
    w->cmbAnno->setCurrentText("2018");
    w->Elabora();
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[1].prompt, "Per il periodo è stato indicato un valore non valido.");
    EXPECT_EQ(QApplication::focusWidget(), w->cmbPeriodo);

    // Data present: No leaves tables and settings as they were.
    w->cmbPeriodo->setCurrentIndex(0);
    ui.answer(vbNo);
    w->Elabora();
    ASSERT_EQ(ui.messages.size(), 3u);
    EXPECT_EQ(ui.messages[2].title, "Estrazione dati dalla contabilità");
    EXPECT_EQ(ui.messages[2].style, vbQuestion | vbYesNo);
    EXPECT_TRUE(ui.messages[2].prompt.endsWith("\rSi desidera proseguire ugualmente?"));
    EXPECT_EQ(Conta("SELECT count(*) FROM [DatiFatture] WHERE [Anno] = 2018 AND [Periodo] = 0"), 9);
    EXPECT_EQ(Riferimento("Dati fatture anno corrente"), "<nessuno>");

    // A failure in the copy leaves the period as it was.
    RifiutaInserimento(cn, isPostgres(), "DatiFatture", "NumeroRegistrazione", "00009");
    ui.answer(vbYes);
    EXPECT_ANY_THROW(w->Elabora());
    EXPECT_TRUE(w->isEnabled());
    EXPECT_EQ(Conta("SELECT count(*) FROM [DatiFatture] WHERE [Anno] = 2018 AND [Periodo] = 0"), 9);
    EXPECT_EQ(Conta("SELECT count(*) FROM [DatiFattureTestate] WHERE [Anno] = 2018 AND [Periodo] = 0"), 7);

    // March: the lines of 00003, 00005 (two), 00006 and 00009.
    ui.messages.clear();
    w->cmbPeriodo->setCurrentIndex(8);
    EXPECT_EQ(w->cmbPeriodo->currentText(), "Marzo");
    cn->Execute(isPostgres() ? "DROP TRIGGER rifiuta ON \"datifatture\"" : "DROP TRIGGER rifiuta");
    w->Elabora();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].prompt, "Estratti n. 5 record relativi al tipo di comunicazione richiesto.");
    EXPECT_EQ(ui.messages[0].title, "Estrazione dati - Comunicazione dati fatture");
    EXPECT_EQ(Riferimento("Dati fatture anno corrente"), "2018");
    EXPECT_EQ(Riferimento("Dati fatture periodo corrente"), "8");

    // Nothing in the journal for the period: the message, and still the settings.
    w->cmbAnno->setCurrentText("2020");
    w->cmbPeriodo->setCurrentIndex(6);
    w->Elabora();
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[1].prompt,
              "Non è stato individuato nessun record relativo al tipo di comunicazione richiesto.");
    EXPECT_EQ(Riferimento("Dati fatture anno corrente"), "2020");
    EXPECT_EQ(Riferimento("Dati fatture periodo corrente"), "6");
}

TEST_P(FinestreDatiFatture, GenerazioneFile) {
    PartiteIvaValide();
    Trimestre();
    Progressivo("41");
    qint32 id = 0;
    bool cancel = false;
    // A summary document of a customer: a second file.
    d.SalvaRecord(Variant(-1), Documento(2018, 0, "00090", "C", "000001", 7), id, Variant("PC1"), 1, cancel);
    d.SalvaRecordRighe(Variant(0), Variant(2018), Variant(0), Variant("00090"), Variant("001"), Variant("Q22"),
                       Variant(100), Variant(22));
    clsRiferimentiStandard rif;
    rif.cn = cn;
    rif.SetRiferimentoStandard(Variant("Dati fatture anno corrente"), Variant("2018"));
    rif.SetRiferimentoStandard(Variant("Dati fatture periodo corrente"), Variant("0"));
    rif.SetRiferimentoStandard(Variant("Dati fatture - codice carica dichiarante"), Variant("16"));

    auto w = Apri<frmDatiFattureGeneraFile>();
    EXPECT_EQ(w->windowTitle(), "Trasmissione dati fatture - Generazione file telematico (agg. febbraio 2018)");
    EXPECT_EQ(w->cmbAnno->currentText(), "2018");
    EXPECT_EQ(w->cmbPeriodo->currentText(), QString::fromUtf8("1° Trimestre"));
    EXPECT_EQ(w->cmbCarica->currentIndex(), 0);
    EXPECT_EQ(w->txtProgressivoInvioGlobale->text(), "41");
    EXPECT_EQ(w->NomeProposto(), "IT01234567897_DF_00042.xml");
    EXPECT_EQ(w->lblIDFile->text(), "Id file da rettificare");
    w->cmbTipoDati->setCurrentIndex(2);
    EXPECT_EQ(w->fraEstremiRettifica->Caption(), "Estremi della comunicazione da annullare");
    EXPECT_EQ(w->lblPosizione->text(), "Posiz. fattura (vuoto le annulla tutte)");
    // Letters do not reach the position.
    w->txtPosizione->setFocus();
    QTest::keyClicks(w->txtPosizione, "1a2");
    EXPECT_EQ(w->txtPosizione->text(), "12");
    w->txtPosizione->clear();

    // The checks.
    w->Elabora();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].prompt, "L'ID del file da annulllare è un campo obbligatorio.");
    w->cmbTipoDati->setCurrentIndex(0);
    w->txtCFDichiarante->setText("RSSMRA70A01F205V");
    w->Elabora();
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[1].prompt, "Se si imposta un dichiarante la carica è obbligatoria");
    w->cmbCarica->setCurrentIndex(12);

    // The ordinary file, then the summary documents' with the next number.
    QStringList proposti;
    w->ScegliNomeFile = [&](const QString& cartella, const QString& proposto) {
        proposti << proposto;
        EXPECT_EQ(cartella, dir->path() + "/Stampe");
        return cartella + "/" + proposto;
    };
    ui.messages.clear();
    w->Elabora();
    EXPECT_EQ(proposti, (QStringList{"IT01234567897_DF_00042.xml", "IT01234567897_DF_00043.xml"}));
    // The schema of the communication knows no summary document (TD12): that file
    // is refused before the schema check, naming the document, its number not taken.
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_TRUE(ui.messages[0].prompt.startsWith("ATTENZIONE: per il periodo richiesto è stata individuata"));
    EXPECT_TRUE(ui.messages[0].prompt.endsWith("Verrà ora generato il file 'Dati fatture emesse (DTE)' contenente i "
                                               "soli documenti riepilogativi."));
    EXPECT_TRUE(ui.messages[1].prompt.startsWith("Alcuni dati non possono essere trasmessi"))
        << ui.messages[1].prompt.toStdString();
    EXPECT_EQ(w->txtProgressivoInvioGlobale->text(), "42");
    const QStringList primo = Albero(Leggi(dir->path() + "/Stampe/IT01234567897_DF_00042.xml"));
    EXPECT_TRUE(primo.contains("DatiFatturaHeader/Dichiarante/Carica=12"));
    EXPECT_EQ(primo.filter("TipoDocumento=TD12").size(), 0);
    EXPECT_EQ(primo.filter("TipoDocumento=").size(), 5);
    EXPECT_FALSE(QFile::exists(dir->path() + "/Stampe/IT01234567897_DF_00043.xml"));
    EXPECT_TRUE(QString::fromUtf8(Leggi(dir->path() + "/Temp/SegnalazioniGenerazioneFileTelematicoDocRiep.txt"))
                    .contains("il tipo documento TD12 non è previsto dallo schema del file"));
    // The report is shown by the program's own viewer, not handed to the desktop.
    EXPECT_EQ(aperti.filter("SegnalazioniGenerazioneFileTelematicoDocRiep.txt").size(), 0);
    QStringList visori;
    for (QWidget* t : QApplication::topLevelWidgets())
        if (auto* v = qobject_cast<frmVisualizzaTesto*>(t); v && v->isVisible()) {
            visori << v->windowTitle();
            v->close();
        }
    // Viewers outlive the window that opened them: an earlier case's may still be open.
    EXPECT_TRUE(visori.contains("SegnalazioniGenerazioneFileTelematicoDocRiep.txt")) << visori.join(" | ").toStdString();

    // A cancelled dialog writes nothing, the summary documents are still proposed.
    proposti.clear();
    w->ScegliNomeFile = [&](const QString&, const QString& proposto) {
        proposti << proposto;
        return QString();
    };
    ui.messages.clear();
    w->Elabora();
    EXPECT_EQ(proposti, (QStringList{"IT01234567897_DF_00043.xml", "IT01234567897_DF_00043.xml"}));
    EXPECT_EQ(w->txtProgressivoInvioGlobale->text(), "42");

    // The declarant stays for the next opening.
    w.reset();
    EXPECT_EQ(Riferimento("Dati fatture - codice fiscale dichiarante"), "RSSMRA70A01F205V");
    EXPECT_EQ(Riferimento("Dati fatture - codice carica dichiarante"), "12");
}

TEST_P(FinestreDatiFatture, ModificaProgressivo) {
    // A stored period that names no entry leaves the first one.
    clsRiferimentiStandard rif;
    rif.cn = cn;
    rif.SetRiferimentoStandard(Variant("Dati fatture periodo corrente"), Variant("20"));
    auto w = Apri<frmDatiFattureGeneraFile>();
    EXPECT_EQ(w->txtProgressivoInvioGlobale->text(), "0");
    EXPECT_EQ(w->cmbAnno->currentIndex(), -1);
    EXPECT_EQ(w->cmbPeriodo->currentIndex(), 0);
    // Letters, then Cancel: asked again once, then nothing stored.
    ui.answerInput("abc");
    ui.answerInput(std::nullopt);
    w->ModificaProgressivo();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].prompt, "Inserire un valore numerico valido.");
    EXPECT_EQ(Riferimento(FileDatiFatture::kChiaveProgressivo.toUtf8().constData()), "<nessuno>");
    for (const char* no : {"-1", "1,5", ""}) ui.answerInput(no);
    ui.answerInput("100");
    w->ModificaProgressivo();
    EXPECT_EQ(ui.messages.size(), 4u);
    EXPECT_EQ(w->txtProgressivoInvioGlobale->text(), "100");
    EXPECT_EQ(w->NomeProposto(), "IT01234567897_DF_00101.xml");
}

RAVO_BOTH_KINDS(FinestreDatiFatture);

} // namespace
