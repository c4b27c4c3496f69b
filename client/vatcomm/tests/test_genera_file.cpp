// The file screen: the defaults of a fresh company, the company's data proposed,
// the quadri rule over kind and format, the stored sender values and their
// saving, the checks in order, the values handed to the writer, the file run's
// messages and documents, and the control print.
#include "FinestreSpesometroFixture.h"
#include "RifiutaScrittura.h"
#include "common/modComuniRavo.h"
#include "controls/StatusBar.h"
#include "inputs/TextBoxDate.h"
#include "print/frmKelmoDestinazioneStampa.h"
#include "print/tests/DestinazioneTestEnv.h"
#include "runtime/RuntimeError.h"
#include "client/vatcomm/frmSpesometroEstraiDati.h"
#include "client/vatcomm/frmSpesometroGeneraFile.h"
#include <map>
#include <string_view>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include "AzioniUtente.h"

using namespace ravo;
using namespace ravo::test;
using namespace ravo::client;

namespace {

using Quadro = GeneratoreFileSpesometro::Quadro;

// Opens the spesometro window on a company prepared in the database, fills its controls and reads
// back what comes out: messages in ui, stored keys through Riferimento, opened documents in
// aperti. Most tests start from Valida, break or change one thing, then call
// Verifica_campi_obbligatori for the checks alone or Elabora for a whole run, where 1 makes the
// file and 0 the control print. The hooks ScegliNomeFile and ScriviFile stand in for the file
// dialog and the writer; a test that leaves ScriviFile alone runs the real writer. Settings
// outlive a window, so they are cleared before a test that depends on them.
class GeneraFileSpesometro : public FinestreSpesometroDb {
protected:
    // Paths handed to the document opener, in the order they were opened. The list grows through
    // the hook set in SetUp, so a test clears it just before the run it wants to judge.
    QStringList aperti;

    void SetUp() override {
        FinestreSpesometroDb::SetUp();
        // A skip or a fatal failure in the base SetUp merely returns from that function, so it has
        // to be tested here before the connection is used.
        if (IsSkipped() || HasFatalFailure()) return;
        // Reports are recorded instead of being opened on the desktop. The lambda holds this
        // fixture's address, which is why TearDown must take it out again.
        modRavoServer::RegistraApriDocumento([this](const QString& p) { aperti << p; });
        // The phone and fax carry separators on purpose: the first test expects 06.123/45-6 to be
        // proposed as 06123456 and 06-99 as 0699.
        cn->Execute("UPDATE [Tabella Azienda] SET [Ragione Sociale] = 'Ditta Prova S.r.l.', [Partita Iva] = "
                    "'01234567897', [Codice Fiscale] = '01234567897', [Telefono] = '06.123/45-6', [Fax] = '06-99'");
        // An entity that still has a first name and surname on record, so a test can see that the
        // person fields are filled but disabled. The natural-person test turns the flag to 1.
        cn->Execute("UPDATE [Tabella Azienda Ravo] SET [IndPersonaFisica] = 0, [Nome] = 'Mario', [Cognome] = 'Rossi'");
    }
    void TearDown() override {
        // Done before the base teardown and before the fixture is destroyed: a hook left in place
        // would append to a list that no longer exists.
        modRavoServer::RegistraApriDocumento(nullptr);
        FinestreSpesometroDb::TearDown();
    }
    // A window that passes every check: an entity, sending on its own, the analytic format.
    std::unique_ptr<frmSpesometroGeneraFile> Valida() {
        // Without what an earlier window left in the settings.
        cn->Execute("DELETE FROM [Riferimenti Standard] WHERE [Nome riferimento] LIKE 'Spesometro %'");
        // The settings are read while the window opens, so the deletion has to come first. With no
        // stored obliged subject the company's data are proposed, and the lines below overwrite
        // the fields that the checks look at.
        auto w = Apri<frmSpesometroGeneraFile>();
        // A fresh window has no year selected, and the missing year is the first thing the checks
        // refuse.
        w->cmbAnno->setCurrentIndex(w->cmbAnno->findText("2013"));
        // Index 1 is the entity, which asks for the company name and leaves out the surname, name
        // and birth checks.
        Scegli(w->cmbTipoSoggettoSRC, 1);
        w->txtCFSRC->setText("01234567897");
        w->txtPISRC->setText("01234567897");
        w->txtDenominazioneSRC->setText("Ditta Prova S.r.l.");
        // Digits alone, because the phone check refuses separators. The fax is emptied next, which
        // is allowed: that check objects to 06 12 but lets an empty field through.
        w->txtTelefonoSRC->setText("06123");
        w->txtFaxSRC->clear();
        return w;
    }
    // The state of each quadro box: "on", "off" or "free" and whether it is ticked.
    static QStringList Quadri(frmSpesometroGeneraFile& w) {
        // One mark per box in the order of chkQuadro: 1 and 0 for an enabled box ticked or not, x
        // and - for a disabled one ticked or not. No expected list contains x, so a box that is
        // closed must also have lost its tick.
        QStringList out;
        for (QCheckBox* c : w.chkQuadro)
            out << (c->isEnabled() ? QString(c->isChecked() ? "1" : "0") : QString(c->isChecked() ? "x" : "-"));
        return out;
    }
};

// A new company of an entity: tab 1, kind 0 with the period hidden, the analytic
// quadri, ordinary sending, the subject kinds, the company's data proposed
// (phone without separators), the rows per page of the print settings.
TEST_P(GeneraFileSpesometro, AziendaNuovaPersonaGiuridica) {
    auto w = Apri<frmSpesometroGeneraFile>();
    EXPECT_EQ(w->windowTitle(), "Stampa di controllo spesometro e generazione del file telematico");
    EXPECT_EQ(w->tabStandard->currentIndex(), 0);
    EXPECT_EQ(w->tabStandard->count(), 3);
    EXPECT_EQ(w->cmbTipo->currentIndex(), 0);
    EXPECT_FALSE(w->cmbPeriodo->isVisible());
    // One entry for the whole year, twelve months and four quarters: 1 + 12 + 4 = 17. Index 3
    // reaches the writer as 3 and index 16 as T4, as a later test checks.
    EXPECT_EQ(w->cmbPeriodo->count(), 17);
    // No year is guessed. Without a stored year the combo stays unselected and the user has to
    // choose.
    EXPECT_EQ(w->cmbAnno->currentIndex(), -1);
    EXPECT_EQ(w->cmbFormato->currentText(), "Dati in forma analitica");
    // FA SA BL FE FR NE NR DF FN SE TU
    EXPECT_EQ(Quadri(*w), QStringList({"-", "-", "-", "1", "1", "1", "1", "1", "1", "1", "0"}));
    EXPECT_EQ(w->cmbTipologiaInvio->currentText(), "Invio ordinario");
    EXPECT_FALSE(w->txtProtoSostituzione->isEnabled());
    EXPECT_FALSE(w->txtProtoDocumento->isEnabled());
    EXPECT_EQ(w->cmbTipoSoggettoSTC->currentText(), "Persona fisica");
    EXPECT_EQ(w->cmbTipoSoggettoSRC->currentText(), "Persona giuridica");
    EXPECT_EQ(w->txtDenominazioneSRC->text(), "Ditta Prova S.r.l.");
    EXPECT_TRUE(w->txtDenominazioneSRC->isEnabled());
    for (QWidget* c : std::initializer_list<QWidget*>{w->txtCognomeSRC, w->txtNomeSRC, w->optMSRC, w->optFSRC,
                                                      w->txtDataNascitaSRC, w->txtLocalitaNascitaSRC,
                                                      w->txtProvinciaNascitaSRC})
        EXPECT_FALSE(c->isEnabled()) << c->objectName().toStdString();
    EXPECT_EQ(w->txtCognomeSRC->text(), "Rossi");  // disabled, text kept
    EXPECT_EQ(w->txtCFSoggettoObbligato->text(), "01234567897");
    EXPECT_EQ(w->txtCFSRC->text(), "01234567897");
    EXPECT_EQ(w->txtPISRC->text(), "01234567897");
    EXPECT_EQ(w->txtTelefonoSRC->text(), "06123456");
    EXPECT_EQ(w->txtFaxSRC->text(), "0699");
    // The field follows the print setting when that is positive and falls back to 108 rows
    // otherwise, so the expected value is computed by the same rule and does not depend on the
    // machine's settings.
    EXPECT_EQ(w->txtRighePagina->text(),
              QString::number(modComuniRavo::RighePaginaStampa > 0 ? modComuniRavo::RighePaginaStampa : 108));
    EXPECT_EQ(w->cmbCaricaSTC->currentText(), "   - Non specificato");
    // This form's offices end at 12: the later codes are not offered.
    ASSERT_EQ(w->cmbCaricaSTC->count(), 13);
    EXPECT_EQ(w->cmbCaricaSTC->itemText(12), "12 - Liquidatore (liquidazione volontaria di ditta individuale");
    EXPECT_EQ(w->cmbImpegnoTrasmettere->currentIndex(), 0);

    // Sending type: substitute opens the protocols empty, ordinary empties them.
    Scegli(w->cmbTipologiaInvio, 1);
    EXPECT_TRUE(w->txtProtoSostituzione->isEnabled());
    EXPECT_EQ(w->txtProtoSostituzione->text(), "");
    w->txtProtoSostituzione->setText("12345678901234567");
    w->txtProtoDocumento->setText("000001");
    // Going back to ordinary sending must empty the two protocol numbers as well as close their
    // fields; a text left in a disabled field could still be read by the run.
    Scegli(w->cmbTipologiaInvio, 0);
    EXPECT_EQ(w->txtProtoSostituzione->text(), "");
    EXPECT_EQ(w->txtProtoDocumento->text(), "");
    EXPECT_FALSE(w->txtProtoDocumento->isEnabled());
}

// A natural-person company: the SRC person fields proposed; a stored obliged
// subject suppresses the proposal whole.
TEST_P(GeneraFileSpesometro, AziendaPersonaFisicaESoggettoMemorizzato) {
    // The birth date travels as a parameter, so the same statement serves both kinds of database
    // without a date literal.
    cn->Execute("UPDATE [Tabella Azienda Ravo] SET [IndPersonaFisica] = 1, [Sesso] = 0, [DataDiNascita] = ?, "
                "[LuogoDiNascita] = 'Roma', [ProvinciaDiNascita] = 'RM'",
                {Variant(QDate(1970, 3, 15))});
    {
        auto w = Apri<frmSpesometroGeneraFile>();
        EXPECT_EQ(w->cmbTipoSoggettoSRC->currentIndex(), 0);
        EXPECT_TRUE(w->txtCognomeSRC->isEnabled());
        EXPECT_FALSE(w->txtDenominazioneSRC->isEnabled());
        EXPECT_EQ(w->txtCognomeSRC->text(), "Rossi");
        EXPECT_EQ(w->txtNomeSRC->text(), "Mario");
        // The company's sex flag is 0 here and selects F.
        EXPECT_TRUE(w->optFSRC->isChecked());
        EXPECT_EQ(w->txtDataNascitaSRC->Text(), "15/03/1970");
        EXPECT_EQ(w->txtLocalitaNascitaSRC->text(), "Roma");
        EXPECT_EQ(w->txtProvinciaNascitaSRC->text(), "RM");
    }
    // The first window is gone by now, and whatever it stored goes too, so the next window finds
    // just the one key set below.
    cn->Execute("DELETE FROM [Riferimenti Standard] WHERE [Nome riferimento] LIKE 'Spesometro %'");
    // This single key is enough to stop the proposal. The company still has its tax code, VAT
    // number and surname on record, yet the SRC fields must open empty, so the two sources are not
    // mixed.
    Imposta("Spesometro codice fiscale soggetto obbligato", "RSSMRA70C55H501O");
    auto w = Apri<frmSpesometroGeneraFile>();
    EXPECT_EQ(w->txtCFSoggettoObbligato->text(), "RSSMRA70C55H501O");
    EXPECT_EQ(w->txtCFSRC->text(), "");
    EXPECT_EQ(w->txtPISRC->text(), "");
    EXPECT_EQ(w->txtCognomeSRC->text(), "");
}

// The quadri rule over kind and format, as the user switches them; TU keeps the
// user's tick where it is free.
TEST_P(GeneraFileSpesometro, RegolaDeiQuadri) {
    // One window serves all the cases, so each case starts from the state the previous one left.
    // That is what makes the rule on the TU tick visible, and it means the cases cannot be
    // reordered freely.
    auto w = Apri<frmSpesometroGeneraFile>();
    struct Caso {
        int tipo, formato;
        // Applied before the switch and to an enabled box alone, as a user would have to do it.
        bool spuntaTU;  // ticks TU before the switch
        QStringList stati;
        bool formatoVisibile;
        const char* bl;
        const char* se;
    };
    // TU followed through the cases: free and unticked in the first; ticked in the second, where
    // it survives the change of format; closed and unticked by kind 1 in the third; still closed
    // for kind 2 in the fourth; free again in the fifth but 0, because the old tick is not
    // remembered. The other quadri are set by kind and format: kind 1 gives BL alone and kind 2
    // gives SE alone, with the format hidden in both.
    const Caso casi[] = {
        {0, 0, false, {"1", "1", "1", "-", "-", "-", "-", "-", "-", "-", "0"}, true,
         "Quadro BL (Operaz. con sogg. non residenti aggreg. - Acquisti servizi da non residenti aggreg.)", "Quadro SE"},
        {0, 1, true, {"-", "-", "-", "1", "1", "1", "1", "1", "1", "1", "1"}, true,
         "Quadro BL (Operaz. con paesi Black List limitatamente alle operaz. Black List annuali)",
         "Quadro SE (Acquisti di servizi da non residenti dettagliate)"},
        {1, 1, true, {"-", "-", "1", "-", "-", "-", "-", "-", "-", "-", "-"}, false,
         "Quadro BL (Operaz. con paesi Black List)", "Quadro SE"},
        {2, 1, false, {"-", "-", "-", "-", "-", "-", "-", "-", "-", "1", "-"}, false, "Quadro BL",
         "Quadro SE (Acquisti da operatori di San Marino dettagliate)"},
        {0, 1, false, {"-", "-", "-", "1", "1", "1", "1", "1", "1", "1", "0"}, true,
         "Quadro BL (Operaz. con paesi Black List limitatamente alle operaz. Black List annuali)",
         "Quadro SE (Acquisti di servizi da non residenti dettagliate)"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(QString("tipo %1 formato %2").arg(c.tipo).arg(c.formato).toStdString());
        if (c.spuntaTU && w->chkQuadroTU->isEnabled()) w->chkQuadroTU->setChecked(true);
        // The format is chosen before the kind, and the marks are read after both have been
        // handled, so a case describes the final pair and not the state in between.
        Scegli(w->cmbFormato, c.formato);
        Scegli(w->cmbTipo, c.tipo);
        EXPECT_EQ(Quadri(*w), c.stati);
        EXPECT_EQ(w->cmbFormato->isVisible(), c.formatoVisibile);
        // The period belongs to kinds 1 and 2; kind 0 covers the whole year and hides it.
        EXPECT_EQ(w->cmbPeriodo->isVisible(), c.tipo != 0);
        EXPECT_EQ(w->chkQuadroBL->text(), QString::fromUtf8(c.bl));
        EXPECT_EQ(w->chkQuadroSE->text(), QString::fromUtf8(c.se));
    }
}

// Stored values as the window shows them, and the 31 keys written back on closing
// as the controls hold them.
TEST_P(GeneraFileSpesometro, ValoriMemorizzati) {
    // Keys to store before the window opens, and the check to run on the window that read them.
    struct Caso {
        const char* nome;
        std::vector<std::pair<const char*, const char*>> chiavi;
        std::function<void(frmSpesometroGeneraFile&)> verifica;
    };
    const Caso casi[] = {
        {"carica 16 e anno fuori lista",
         {{"Spesometro carica STC", "16"}, {"Spesometro anno corrente", "2011"}},
         [](frmSpesometroGeneraFile& w) {
             // The offices offered here end at 12, so 16 has no entry and falls back to index 0.
             EXPECT_EQ(w.cmbCaricaSTC->currentIndex(), 0);
             // An unknown year is left unselected instead of being replaced by another, unlike the
             // office, which has a neutral first entry to fall back on.
             EXPECT_EQ(w.cmbAnno->currentIndex(), -1);
         }},
        {"carica 7, anno 2013, impegno 2",
         {{"Spesometro carica STC", "7"}, {"Spesometro anno corrente", "2013"},
          {"Spesometro tipo fornitore impegno", "2"}},
         [](frmSpesometroGeneraFile& w) {
             EXPECT_EQ(w.cmbCaricaSTC->currentText(), "7  - Erede");
             EXPECT_EQ(w.cmbAnno->currentText(), "2013");
             EXPECT_EQ(w.cmbImpegnoTrasmettere->currentText(), "Comunicaz. predisposta dall'intermediario");
         }},
        {"carica 9,6 arrotondata, impegno 7, carica testo",
         {{"Spesometro carica STC", "9,6"}, {"Spesometro tipo fornitore impegno", "7"}},
         [](frmSpesometroGeneraFile& w) {
             // The stored text uses a decimal comma: 9,6 is read as 9.6 and rounded to 10, not cut
             // to 9.
             EXPECT_EQ(w.cmbCaricaSTC->currentIndex(), 10);
             // Commitment 7 is outside the list and becomes 0, sending on one's own.
             EXPECT_EQ(w.cmbImpegnoTrasmettere->currentIndex(), 0);
         }},
        {"carica non numerica, date",
         {{"Spesometro carica STC", "abc"},
          {"Spesometro data nascita SRC", "31/02/1980"},
          {"Spesometro data impegno", "05/06/2013"},
          {"Spesometro data inizio proc STC", "ieri"}},
         [](frmSpesometroGeneraFile& w) {
             EXPECT_EQ(w.cmbCaricaSTC->currentIndex(), 0);
             // 31/02/1980 has the right shape but is no real day, so it gives the empty mask, just
             // like the word ieri in the start date below.
             EXPECT_EQ(w.txtDataNascitaSRC->Text(), "__/__/____");
             EXPECT_EQ(w.txtDataImpegno->Text(), "05/06/2013");
             EXPECT_EQ(w.txtDataInizioProcSTC->Text(), "__/__/____");
         }},
        {"soggetti e sesso",
         {{"Spesometro tipo soggetto SRC", "1"}, {"Spesometro tipo soggetto STC", "2"},
          {"Spesometro sesso SRC", "F"}, {"Spesometro sesso STC", "f"},
          {"Spesometro codice fiscale soggetto obbligato", "X"}},
         [](frmSpesometroGeneraFile& w) {
             EXPECT_EQ(w.cmbTipoSoggettoSRC->currentIndex(), 1);
             // The subject kinds are 0 and 1; a stored 2 counts as 0.
             EXPECT_EQ(w.cmbTipoSoggettoSTC->currentIndex(), 0);
             EXPECT_TRUE(w.optFSRC->isChecked());
             // The comparison is case sensitive: a capital F selects F, while a small f ends up as
             // M.
             EXPECT_TRUE(w.optMSTC->isChecked());
             EXPECT_EQ(w.txtCFSRC->text(), "");  // no company proposal
         }},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // Every case starts from no stored keys, so a value cannot come from the case before or
        // from its window.
        cn->Execute("DELETE FROM [Riferimenti Standard] WHERE [Nome riferimento] LIKE 'Spesometro %'");
        for (const auto& [k, v] : c.chiavi) Imposta(QString::fromUtf8(k), QString::fromUtf8(v));
        // Opened after the keys are in place, because the window reads them on opening.
        auto w = Apri<frmSpesometroGeneraFile>();
        c.verifica(*w);
    }
    // Closing writes what the controls hold (not the year).
    cn->Execute("DELETE FROM [Riferimenti Standard] WHERE [Nome riferimento] LIKE 'Spesometro %'");
    {
        auto w = Apri<frmSpesometroGeneraFile>();
        w->txtCodFiscIntermediario->setText("BNCLGU60A01H501W");
        w->txtIscrizioneAlbo->setText("12345");
        // SetText on the date box takes the text as typed in the mask, and the same text,
        // 10/02/2014, is what the key must hold afterwards.
        w->txtDataImpegno->SetText("10/02/2014");
        w->cmbImpegnoTrasmettere->setCurrentIndex(2);
        w->cmbCaricaSTC->setCurrentIndex(10);
        Scegli(w->cmbTipoSoggettoSTC, 1);
        w->txtDenominazioneSTC->setText("Studio S.r.l.");
        // The signatory was just made an entity, yet the sex chosen here is still expected in its
        // key: saving copies the controls as they stand, whether or not they apply to the subject
        // kind.
        w->optFSTC->setChecked(true);
        w->txtEmailSRC->setText("a@b.it");
        // The close event does the saving, so the expected values can be read once the block ends.
        w->close();
    }
    struct Atteso {
        const char* chiave;
        const char* valore;
    };
    // Besides the values typed above, the list covers untouched controls: the SRC kind 1 and tax
    // code come from the company proposal, the sex is M by default, and an empty date is stored as
    // its mask, not as an empty text. The year key is read by this window but not written by it,
    // so it must be missing.
    const Atteso attesi[] = {
        {"Spesometro codice fiscale intermediario", "BNCLGU60A01H501W"},
        {"Spesometro numero iscrizione albo intermediario", "12345"},
        {"Spesometro data impegno", "10/02/2014"},
        {"Spesometro tipo fornitore impegno", "2"},
        {"Spesometro carica STC", "10"},
        {"Spesometro tipo soggetto STC", "1"},
        {"Spesometro denominazione STC", "Studio S.r.l."},
        {"Spesometro sesso STC", "F"},
        {"Spesometro sesso SRC", "M"},
        {"Spesometro email SRC", "a@b.it"},
        {"Spesometro tipo soggetto SRC", "1"},
        {"Spesometro codice fiscale SRC", "01234567897"},
        {"Spesometro data nascita SRC", "__/__/____"},
        {"Spesometro anno corrente", "<nessuno>"},
    };
    for (const Atteso& a : attesi) EXPECT_EQ(Riferimento(a.chiave), a.valore) << a.chiave;
    // The year key has the same prefix and would be counted here, so this also fails if closing
    // wrote it, or any other key outside the list.
    EXPECT_EQ(Conta("SELECT count(*) FROM [Riferimenti Standard] WHERE [Nome riferimento] LIKE 'Spesometro %'"),
              frmSpesometroGeneraFile::ChiaviImpostazioni().size());
    // The fixed number catches a key dropped from the list itself, which the comparison above
    // would miss because both sides would shrink together.
    EXPECT_EQ(frmSpesometroGeneraFile::ChiaviImpostazioni().size(), 31);
}

// The sender's keys are written together: a refused key leaves every key as it was.
TEST_P(GeneraFileSpesometro, ImpostazioniTutteONessuna) {
    // Two keys with old values, and below one missing key whose insertion will be refused. An
    // existing key must keep its text and a missing one must stay missing for the saving to count
    // as undone.
    Imposta("Spesometro codice fiscale intermediario", "VECCHIO");
    Imposta("Spesometro numero iscrizione albo intermediario", "1");
    // The refusal is set on insertion, so the key must not exist yet; an existing row could simply
    // be updated and the failure would not occur.
    cn->Execute("DELETE FROM [Riferimenti Standard] WHERE [Nome riferimento] = 'Spesometro denominazione STC'");
    RifiutaInserimento(cn, isPostgres(), "Riferimenti Standard", "Nome riferimento", "Spesometro denominazione STC");
    {
        auto w = Apri<frmSpesometroGeneraFile>();
        w->txtCodFiscIntermediario->setText("NUOVO");
        ui.messages.clear();
        w->close();
    }
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].prompt.startsWith("Errore non gestito. Codice: ")) << ui.messages[0].prompt.toStdString();
    EXPECT_EQ(Riferimento("Spesometro codice fiscale intermediario"), "VECCHIO");
    // The text <nessuno> is what the helper returns for a key that is not there: this key was not
    // inserted on the way to the refused one.
    EXPECT_EQ(Riferimento("Spesometro partita IVA SRC"), "<nessuno>");

    // A run whose sender data cannot be kept stops before its file: the error alone.
    auto w = Valida();
    bool scritto = false;
    w->ScegliNomeFile = [this](const QString&, const QString& proposto) { return dir->filePath(proposto); };
    w->ScriviFile = [&scritto](ParametriFileSpesometro&) { scritto = true; };
    ui.messages.clear();
    // Valida has deleted the keys, so this run has to insert all of them and meets the same
    // refusal. One message is expected: the error, with no completion message after it.
    w->Elabora(1);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].prompt.startsWith("Errore non gestito. Codice: ")) << ui.messages[0].prompt.toStdString();
    EXPECT_FALSE(scritto);
}

// The checks in order: message and the field that takes the focus (its tab in
// front); none for the aggregation counts.
TEST_P(GeneraFileSpesometro, Controlli) {
    using Fn = std::function<void(frmSpesometroGeneraFile&)>;
    // Turns the valid window into a complete natural person, so that a case can then empty one
    // field and be sure that the message is about that field.
    auto pf = [](frmSpesometroGeneraFile& w) {
        Scegli(w.cmbTipoSoggettoSRC, 0);
        w.txtCognomeSRC->setText("Rossi");
        w.txtNomeSRC->setText("Anna");
        w.txtDataNascitaSRC->SetText("01/02/1970");
        w.txtLocalitaNascitaSRC->setText("Roma");
        w.txtProvinciaNascitaSRC->setText("RM");
    };
    // A null message means that the checks pass, and then focus and tab are not examined. A tab of
    // -1 leaves the tab out of the comparison.
    struct Caso {
        const char* nome;
        Fn prepara;
        const char* messaggio;  // nullptr: passes
        const char* fuoco;      // nullptr: stays where it was
        int tab = -1;
    };
    const char* obbl = "Campo obbligatorio.";
    const char* periodo = "Per il periodo è stato indicato un valore non valido.";
    // The numbers in the names give the order of the checks. Some cases mark the edge of a rule: a
    // tax code of two blanks counts as empty, 31/02/1980 is refused like an empty date, and a
    // natural person needs no company name. For kind 1 the whole-year period is refused; for kind
    // 2 a quarter is refused while March passes.
    const Caso casi[] = {
        {"valida", [](frmSpesometroGeneraFile&) {}, nullptr, nullptr},
        {"1 anno", [](frmSpesometroGeneraFile& w) { w.cmbAnno->setCurrentIndex(-1); },
         "L'anno di riferimento è un campo obbligatorio.", "cmbAnno"},
        {"2 CF", [](frmSpesometroGeneraFile& w) { w.txtCFSRC->setText("  "); }, obbl, "txtCFSRC", 1},
        {"3 PI", [](frmSpesometroGeneraFile& w) { w.txtPISRC->clear(); }, obbl, "txtPISRC", 1},
        {"4 cognome", [pf](frmSpesometroGeneraFile& w) { pf(w); w.txtCognomeSRC->clear(); }, obbl, "txtCognomeSRC", 1},
        {"5 nome", [pf](frmSpesometroGeneraFile& w) { pf(w); w.txtNomeSRC->clear(); }, obbl, "txtNomeSRC", 1},
        {"6 nascita vuota", [pf](frmSpesometroGeneraFile& w) { pf(w); w.txtDataNascitaSRC->SetText("__/__/____"); },
         "Inserire una data valida.", "txtDataNascitaSRC", 1},
        {"6 nascita 31/02", [pf](frmSpesometroGeneraFile& w) { pf(w); w.txtDataNascitaSRC->SetText("31/02/1980"); },
         "Inserire una data valida.", "txtDataNascitaSRC", 1},
        {"7 comune", [pf](frmSpesometroGeneraFile& w) { pf(w); w.txtLocalitaNascitaSRC->clear(); }, obbl,
         "txtLocalitàNascitaSRC", 1},
        {"8 provincia", [pf](frmSpesometroGeneraFile& w) { pf(w); w.txtProvinciaNascitaSRC->clear(); }, obbl,
         "txtProvinciaNascitaSRC", 1},
        {"persona fisica completa, denominazione vuota",
         [pf](frmSpesometroGeneraFile& w) { pf(w); w.txtDenominazioneSRC->clear(); }, nullptr, nullptr},
        {"9 denominazione", [](frmSpesometroGeneraFile& w) { w.txtDenominazioneSRC->clear(); }, obbl,
         "txtDenominazioneSRC", 1},
        {"10 intermediario", [](frmSpesometroGeneraFile& w) { w.cmbImpegnoTrasmettere->setCurrentIndex(1); },
         "Indicare il codice fiscale dell'intermediario", "txtCodFiscIntermediario", 2},
        {"11 impegno 2 senza data",
         [](frmSpesometroGeneraFile& w) {
             // The intermediary's code is filled in as well, because its check comes before the
             // one on the date. With commitment 0 the rule turns round: code, date and register
             // number must all be empty, as the next three cases show.
             w.cmbImpegnoTrasmettere->setCurrentIndex(2);
             w.txtCodFiscIntermediario->setText("BNCLGU60A01H501W");
         },
         obbl, "txtDataImpegno", 2},
        {"12 impegno 0 con intermediario", [](frmSpesometroGeneraFile& w) { w.txtCodFiscIntermediario->setText("X"); },
         "Se si trasmette autonomamente la propria comunicazione non bisogna specificare l'intermediario.",
         "txtCodFiscIntermediario", 2},
        {"13 impegno 0 con data", [](frmSpesometroGeneraFile& w) { w.txtDataImpegno->SetText("01/01/2014"); },
         "Se si trasmette autonomamente la propria comunicazione non bisogna specificare la data di impegno a "
         "trasmettere.",
         "txtDataImpegno", 2},
        {"14 impegno 0 con CAF", [](frmSpesometroGeneraFile& w) { w.txtIscrizioneAlbo->setText("123"); },
         "Se si trasmette autonomamente la propria comunicazione non bisogna specificare il CAF.", "txtIscrizioneAlbo",
         2},
        {"15 black list Tutti", [](frmSpesometroGeneraFile& w) { Scegli(w.cmbTipo, 1); w.cmbPeriodo->setCurrentIndex(0); },
         periodo, "cmbPeriodo"},
        {"16 San Marino trimestre",
         [](frmSpesometroGeneraFile& w) { Scegli(w.cmbTipo, 2); w.cmbPeriodo->setCurrentIndex(15); }, periodo,
         "cmbPeriodo"},
        {"San Marino marzo", [](frmSpesometroGeneraFile& w) { Scegli(w.cmbTipo, 2); w.cmbPeriodo->setCurrentIndex(3); },
         nullptr, nullptr},
        {"20 telefono", [](frmSpesometroGeneraFile& w) { w.txtTelefonoSRC->setText("06-123"); },
         "Il telefono del soggetto a cui si riferisce la comunicazione deve essere di soli numeri.", "txtTelefonoSRC", 1},
        {"21 fax", [](frmSpesometroGeneraFile& w) { w.txtFaxSRC->setText("06 12"); },
         "Il Fax del soggetto a cui si riferisce la comunicazione deve essere di soli numeri.", "txtFaxSRC", 1},
        {"formato aggregato senza documenti", [](frmSpesometroGeneraFile& w) { Scegli(w.cmbFormato, 0); }, nullptr,
         nullptr},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        ui.messages.clear();
        // A new window for each case, since the preparation of one case would spoil the next.
        auto w = Valida();
        // Starting from the first tab with the focus on the year, a focus found on a field of tab
        // 1 or 2 must have been moved there by the check.
        w->tabStandard->setCurrentIndex(0);
        w->cmbAnno->setFocus();
        c.prepara(*w);
        const bool ok = w->Verifica_campi_obbligatori();
        EXPECT_EQ(ok, c.messaggio == nullptr);
        if (!c.messaggio) {
            EXPECT_TRUE(ui.messages.empty());
            continue;
        }
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].prompt, QString::fromUtf8(c.messaggio));
        EXPECT_EQ(ui.messages[0].style, vbExclamation);
        EXPECT_EQ(ui.messages[0].title, w->windowTitle());
        QWidget* f = QApplication::focusWidget();
        // The lookup goes by object name, which may differ from the member's: the birthplace field
        // is txtLocalitaNascitaSRC in the code but carries an accented à in its object name, hence
        // the conversion from UTF-8.
        QWidget* atteso = w->findChild<QWidget*>(QString::fromUtf8(c.fuoco));
        ASSERT_NE(atteso, nullptr);
        // A composite control can pass the focus to an editor inside it, so a focused child of the
        // expected field is accepted too.
        EXPECT_TRUE(f && (f == atteso || atteso->isAncestorOf(f))) << (f ? f->objectName().toStdString() : "none");
        if (c.tab >= 0) { EXPECT_EQ(w->tabStandard->currentIndex(), c.tab); }
    }
}

// The aggregation checks: the counts of the kind and year in the messages, the
// focus left where it was, whatever the quadri boxes say.
TEST_P(GeneraFileSpesometro, ControlliAggregazione) {
    // Two operations of kind 0 and one of kind 1, all in 2013. The third is there to be left out:
    // the counts must be restricted to the kind on the screen.
    Scrivi({0, "", "C", "C00001", "00001", "10/03/2013", Variant(1), "A", 1, 100, 22});
    Scrivi({0, "", "C", "C00001", "00002", "11/03/2013", Variant(2), "A", 2, 100, 22});
    Scrivi({1, "T1", "C", "C00002", "00003", "12/03/2013", Variant(3), "A", 3, 100, 22});
    // Registrations 00001 and 00003 are flagged, but 00003 is of kind 1, so the message must say 1
    // and not 2.
    cn->Execute("UPDATE [Spesometro2013Riepilogato] SET [FlagDocRiepilogativo] = ? WHERE [NumeroRegistrazione] "
                "IN ('00001', '00003')",
                {Variant(true)});
    auto w = Valida();
    Scegli(w->cmbFormato, 0);
    // The FA box is unticked although the message speaks of a requested FA: the check depends on
    // the format and the data, not on the box.
    w->chkQuadroFA->setChecked(false);
    // A field outside the messages, used to see that these refusals do not move the focus.
    w->txtCFSRC->setFocus();
    const QString fa = "Aggregazione FA non supportata: E' stata richiesta la compilazione del quadro FA ma sono "
                       "state riscontrate n. ";
    EXPECT_FALSE(w->Verifica_campi_obbligatori());
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].prompt, fa + "1 operazioni con documenti riepilogativi.");
    EXPECT_EQ(QApplication::focusWidget(), w->txtCFSRC);

    // The summary flag is cleared so that the first count is zero and the check goes on to
    // rentals. All three rows get a rental type, and the two of kind 0 are counted.
    cn->Execute("UPDATE [Spesometro2013Riepilogato] SET [FlagDocRiepilogativo] = ?, [IndTipoNoleggio] = 2",
                {Variant(false)});
    ui.messages.clear();
    EXPECT_FALSE(w->Verifica_campi_obbligatori());
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].prompt, fa + "2 operazioni con noleggi/leasing");

    // With both FA counts back to zero, the check reaches the SA quadro, whose operations come
    // from the records without invoice saved below.
    cn->Execute("UPDATE [Spesometro2013Riepilogato] SET [IndTipoNoleggio] = 0");
    qint32 id = 0;
    bool cancel = false;
    // Three records for the same customer and year, with 1, 1 and 0 as rental type: the message
    // must count 2.
    for (int n = 0; n < 3; ++n)
        s.SalvaRecordNoFattura(Variant(""), Variant(2013), Variant("C"), Variant("C00001"), Variant("Alfa"),
                               Variant("05/05/2013"), Variant(100), Variant(n == 2 ? 0 : 1), id, Variant("PC1"), 0,
                               cancel);
    ui.messages.clear();
    EXPECT_FALSE(w->Verifica_campi_obbligatori());
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].prompt, "Aggregazione SA non supportata: E' stata richiesta la compilazione del quadro "
                                     "SA ma sono state riscontrate n. 2 operazioni con noleggi/leasing.");
    // The analytic format skips the counts.
    Scegli(w->cmbFormato, 1);
    ui.messages.clear();
    // The same records are still in the database, so passing here is due to the change of format
    // alone.
    EXPECT_TRUE(w->Verifica_campi_obbligatori());
}

// The values handed to the writer: a natural person referred to with role 10,
// then an entity with no role; the signatory's sex only with its tax code; the
// commitment's data as shown; the period codes by kind.
TEST_P(GeneraFileSpesometro, ValoriPassatiAlloScrittore) {
    // Copies of the parameters, one per run, kept so that the runs can be compared after they have
    // ended.
    std::vector<ParametriFileSpesometro> registrati;
    auto w = Valida();
    w->ScriviFile = [&registrati](ParametriFileSpesometro& p) { registrati.push_back(p); };
    w->ScegliNomeFile = [this](const QString&, const QString& proposto) { return dir->filePath(proposto); };
    // Null and empty text are kept apart, so an expected empty string below also proves that the
    // writer is not given a null.
    auto testo = [](const Variant& v) { return v.isNull() ? QString("NULL") : vb::AsText(v); };

    Scegli(w->cmbTipoSoggettoSRC, 0);
    w->txtCognomeSRC->setText("Rossi");
    w->txtNomeSRC->setText("Anna");
    w->optFSRC->setChecked(true);
    w->txtDataNascitaSRC->SetText("01/02/1970");
    w->txtLocalitaNascitaSRC->setText("Roma");
    w->txtProvinciaNascitaSRC->setText("RM");
    // Typed although the subject is a person: it must arrive empty at the writer, whatever the
    // field holds.
    w->txtDenominazioneSRC->setText("ignorata");
    w->cmbCaricaSTC->setCurrentIndex(10);
    // Without the signatory's tax code the sex chosen next must be handed over empty, while the
    // surname Bianchi is still passed.
    w->txtCFSTC->setText("");
    w->optFSTC->setChecked(true);
    w->txtCognomeSTC->setText("Bianchi");
    w->cmbImpegnoTrasmettere->setCurrentIndex(2);
    w->txtCodFiscIntermediario->setText("BNCLGU60A01H501W");
    w->txtIscrizioneAlbo->setText("77");
    w->txtDataImpegno->SetText("10/02/2014");
    // One box ticked and one unticked by hand, to see that the writer gets the boxes as they stand
    // and not the defaults of the format.
    w->chkQuadroTU->setChecked(true);
    w->chkQuadroNE->setChecked(false);
    w->Elabora(1);
    ASSERT_EQ(registrati.size(), 1u);
    {
        const ParametriFileSpesometro& p = registrati[0];
        EXPECT_EQ(p.nomeFile, dir->filePath("SPE13001.txt"));
        EXPECT_EQ(p.nomeFileSegnalazioni, dir->path() + "/Temp/SegnalazioniGenerazioneFileTelematico.txt");
        // Name, actual value and expected text. Empty dates come in two forms: the two procedure
        // dates arrive as the mask shown in the field, while the signatory's birth date arrives as
        // an empty text. The period is empty because kind 0 covers the year.
        const std::vector<std::pair<const char*, std::pair<Variant, QString>>> valori = {
            {"indiceTipo", {p.indiceTipo, "0"}},
            {"tipologia", {p.indiceTipologiaComunicazione, "0"}},
            {"protocollo", {p.Protocollo_telematico_da_sostituire_o_annullare, ""}},
            {"obbligato", {p.codiceFiscaleSoggettoObbligato, "01234567897"}},
            {"impegno", {p.indiceImpegnoTrasmettere, "2"}},
            {"formato", {p.indiceFormato, "1"}},
            {"FA", {p.quadroFA, "0"}}, {"FE", {p.quadroFE, "1"}}, {"NE", {p.quadroNE, "0"}},
            {"SE", {p.quadroSE, "1"}}, {"TU", {p.quadroTU, "1"}},
            {"PI", {p.partitaIVASRC, "01234567897"}},
            {"telefono", {p.telefonoSRC, "06123"}},
            {"cognomeSRC", {p.cognomeSRC, "Rossi"}}, {"nomeSRC", {p.nomeSRC, "Anna"}},
            {"sessoSRC", {p.sessoSRC, "F"}}, {"nascitaSRC", {p.dataNascitaSRC, "01/02/1970"}},
            {"comuneSRC", {p.comuneNascitaSRC, "Roma"}}, {"provinciaSRC", {p.provinciaNascitaSRC, "RM"}},
            {"denominazioneSRC", {p.denominazioneSRC, ""}},
            {"anno", {p.AnnoRiferimento, "2013"}}, {"periodo", {p.PeriodoRiferimento, ""}},
            {"CF STC", {p.codiceFiscaleSTC, ""}}, {"carica", {p.codiceCaricaSTC, "10"}},
            {"inizio", {p.dataInizioProcSTC, "__/__/____"}}, {"fine", {p.dataFineProcSTC, "__/__/____"}},
            {"cognomeSTC", {p.cognomeSTC, "Bianchi"}}, {"sessoSTC", {p.sessoSTC, ""}},
            {"nascitaSTC", {p.dataNascitaSTC, ""}}, {"denominazioneSTC", {p.denominazioneSTC, ""}},
            {"intermediario", {p.codiceFiscaleIntermediario, "BNCLGU60A01H501W"}},
            {"CAF", {p.iscrizioneCAFIntermediario, "77"}}, {"data impegno", {p.dataImpegnoTrasmissione, "10/02/2014"}},
        };
        for (const auto& [nome, v] : valori) EXPECT_EQ(testo(v.first), v.second) << nome;
        EXPECT_EQ(p.numeroSegnalazioni, 0);
    }
    // An entity, no role, the signatory with its tax code, commitment 0, the periods.
    Scegli(w->cmbTipoSoggettoSRC, 1);
    // Replaces the text left by the first run, which now counts because the subject is an entity.
    w->txtDenominazioneSRC->setText("Ditta Prova S.r.l.");
    w->cmbCaricaSTC->setCurrentIndex(0);
    // The F chosen for the signatory in the first run is still selected; with a tax code present
    // it is now handed over.
    w->txtCFSTC->setText("BNCLGU60A01H501W");
    // Commitment 0 goes through the checks only if code, register number and date are empty, so
    // the three are cleared here; otherwise the run would stop and nothing would be recorded.
    w->cmbImpegnoTrasmettere->setCurrentIndex(0);
    w->txtCodFiscIntermediario->clear();
    w->txtIscrizioneAlbo->clear();
    w->txtDataImpegno->SetText("__/__/____");
    w->txtDataInizioProcSTC->SetText("01/01/2013");
    Scegli(w->cmbTipo, 1);
    // The last quarter: index 16 becomes T4 for kind 1. Further down, kind 2 with index 3 gives
    // the plain month 3.
    w->cmbPeriodo->setCurrentIndex(16);
    w->Elabora(1);
    Scegli(w->cmbTipo, 2);
    w->cmbPeriodo->setCurrentIndex(3);
    w->Elabora(1);
    // Asserted first because the entries at 1 and 2 are read below; a run stopped by a check would
    // leave the list shorter.
    ASSERT_EQ(registrati.size(), 3u);
    const ParametriFileSpesometro& p = registrati[1];
    for (const auto& [nome, v] : std::vector<std::pair<const char*, std::pair<Variant, QString>>>{
             {"cognomeSRC", {p.cognomeSRC, ""}}, {"sessoSRC", {p.sessoSRC, ""}}, {"nascitaSRC", {p.dataNascitaSRC, ""}},
             {"denominazioneSRC", {p.denominazioneSRC, "Ditta Prova S.r.l."}},
             {"carica", {p.codiceCaricaSTC, ""}}, {"sessoSTC", {p.sessoSTC, "F"}},
             {"inizio", {p.dataInizioProcSTC, "01/01/2013"}}, {"impegno", {p.indiceImpegnoTrasmettere, "0"}},
             {"data impegno", {p.dataImpegnoTrasmissione, "__/__/____"}},
             {"tipo", {p.indiceTipo, "1"}}, {"periodo", {p.PeriodoRiferimento, "T4"}}, {"BL", {p.quadroBL, "1"}},
             {"FE", {p.quadroFE, "0"}}})
        EXPECT_EQ(testo(v.first), v.second) << nome;
    EXPECT_EQ(testo(registrati[2].PeriodoRiferimento), "3");
    EXPECT_EQ(testo(registrati[2].quadroSE), "1");
}

// Quadri asked for in a year that has no operations for them: the writer's
// warnings come in one box naming each such quadro, titled by the window.
TEST_P(GeneraFileSpesometro, QuadriSenzaOperazioniInUnSoloAvviso) {
    auto w = Valida();
    const QString nome = dir->filePath("SPE13001.txt");
    w->ScegliNomeFile = [&nome](const QString&, const QString&) { return nome; };
    // Every open box is ticked, TU included, while the test adds no operations. ScriviFile is left
    // as it is, so the warnings come from the real writer.
    for (QCheckBox* c : w->chkQuadro)
        if (c->isEnabled()) c->setChecked(true);
    ui.messages.clear();
    // The window is made active and the key goes to the focused field, falling back to the window,
    // so that Ctrl+R starts the run the way it does from the keyboard.
    AttivaFinestra(w.get());
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w.get(), Qt::Key_R,
                    Qt::ControlModifier);
    QApplication::processEvents();
    const QString vuoto = QString::fromUtf8("': è stato richiesto ma non sono state trovate operazioni.");
    std::vector<ScriptedUserInterface::Message> avvisi;
    // Other boxes, such as the completion message, may appear in the same run; those with the
    // warning's text are set apart before counting.
    for (const auto& m : ui.messages)
        if (m.prompt.contains(vuoto)) avvisi.push_back(m);
    ASSERT_EQ(avvisi.size(), 1u) << "one box for every quadro without operations";
    // One line per quadro inside the single box. At least two are required, or the test would not
    // show that they were joined.
    const QStringList righe = avvisi[0].prompt.split('\n');
    EXPECT_GE(righe.size(), 2);
    for (const QString& r : righe) EXPECT_TRUE(r.startsWith("Errore nel 'Quadro ") && r.endsWith(vuoto)) << r.toStdString();
    EXPECT_EQ(avvisi[0].title, w->windowTitle());
    // The warnings do not stop the run: the file is written all the same.
    EXPECT_TRUE(QFile::exists(nome));
}

// The file run's outcome: the completion message by the warning count, the
// check report and then the warnings opened; a writer that fails shows its error
// and opens nothing; a cancelled name writes nothing.
TEST_P(GeneraFileSpesometro, EsitoDelFile) {
    struct Caso {
        const char* nome;
        int segnalazioni;
        bool errore;
    };
    const Caso casi[] = {{"nessuna segnalazione", 0, false}, {"tre segnalazioni", 3, false}, {"scrittore in errore", 0, true},
                         {"dati rifiutati", 0, true}, {"errore del programma", 0, true}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        auto w = Valida();
        const QString nome = dir->filePath("SPE13001.txt");
        QFile::remove(nome);
        w->ScegliNomeFile = [&nome](const QString&, const QString&) { return nome; };
        // Stands in for the writer: it throws in one of three ways or leaves a small file and the
        // wanted number of warnings. Throwing happens before the file is opened.
        w->ScriviFile = [&c, this](ParametriFileSpesometro& p) {
            // The sender data are kept before the run is announced.
            EXPECT_EQ(Riferimento("Spesometro codice fiscale SRC"), "01234567897");
            // The case names are compared as string_view, by content; comparing the two pointers
            // would depend on how the literals are stored.
            if (c.errore && c.nome == std::string_view("dati rifiutati"))
                throw RuntimeError(err::InvalidProcedureCall, QStringLiteral("Il campo FE001001 (partita IVA) del "
                                                                             "cliente C00001 ha un codice di controllo "
                                                                             "errato."));
            if (c.errore && c.nome == std::string_view("errore del programma"))
                throw RuntimeError(3022, QStringLiteral("Indice duplicato"));
            if (c.errore) throw RuntimeError(err::PathFileAccessError, QStringLiteral("Impossibile scrivere il file: disco pieno"));
            QFile f(p.nomeFile);
            // A fatal assertion is allowed here because the lambda returns nothing. It leaves the
            // lambda alone, so the run would go on and the later expectations would fail as well.
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("A\r\nZ\r\n");
            // Set on the parameters the window passed in: the window reads the count back after
            // the call and picks its completion message from it.
            p.numeroSegnalazioni = c.segnalazioni;
        };
        ui.messages.clear();
        aperti.clear();
        w->Elabora(1);
        ASSERT_EQ(ui.messages.size(), 1u);
        const QString report = dir->path() + "/Temp/ReportGenerazioneFileTelematico.txt";
        const QString avvisi = dir->path() + "/Temp/SegnalazioniGenerazioneFileTelematico.txt";
        if (c.errore) {
            // The user's data refused, or the disk: the window's own message; only an
            // error of the program is reported as unhandled.
            const std::map<std::string_view, QString> attesi = {
                {"scrittore in errore", "Impossibile scrivere il file: disco pieno"},
                {"dati rifiutati", "Il campo FE001001 (partita IVA) del cliente C00001 ha un codice di controllo errato."},
                {"errore del programma", "Errore non gestito. Codice: 3022 Indice duplicato"}};
            EXPECT_EQ(ui.messages[0].prompt, attesi.at(c.nome));
            EXPECT_EQ(ui.messages[0].title, w->windowTitle());
            // The mask keeps the icon bits of the message style and drops the button bits.
            // vbExclamation is 48, or 0x30, so it passes through 0xF0 unchanged.
            EXPECT_EQ(ui.messages[0].style & 0xF0, int(vbExclamation));
            EXPECT_TRUE(aperti.isEmpty());
            continue;
        }
        if (c.segnalazioni == 0) {
            EXPECT_EQ(ui.messages[0].prompt, "Il file " + nome + " é stato generato correttamente.");
            EXPECT_EQ(aperti, QStringList({report}));
        } else {
            EXPECT_EQ(ui.messages[0].prompt, "Il file " + nome + " é stato generato correttamente ma sono state "
                                             "generate n. 3 segnalazioni, si consiglia di verificarle attentamente.");
            // The lists are compared in order: the check report has to be opened before the
            // warnings. With no warnings the second path must be absent.
            EXPECT_EQ(aperti, QStringList({report, avvisi}));
        }
        EXPECT_TRUE(QFile::exists(report));
    }
    // The proposed name in the "Stampe" folder, and a cancelled choice.
    auto w = Valida();
    QString cartella, proposto;
    bool scritto = false;
    w->ScegliNomeFile = [&](const QString& d, const QString& p) {
        cartella = d;
        proposto = p;
        // An empty name stands for a dialog that was cancelled: the run must end there, with no
        // writer call and no message.
        return QString();
    };
    w->ScriviFile = [&scritto](ParametriFileSpesometro&) { scritto = true; };
    ui.messages.clear();
    w->Elabora(1);
    EXPECT_EQ(cartella, dir->path() + "/Stampe");
    EXPECT_TRUE(QFileInfo(cartella).isDir());
    EXPECT_EQ(proposto, "SPE13001.txt");
    EXPECT_FALSE(scritto);
    EXPECT_TRUE(ui.messages.empty());
}

// The control print: rows per page under 12 refused before any draft; otherwise
// the draft is made in a file of its own in Temp, shown to the print-out, and
// removed afterwards.
TEST_P(GeneraFileSpesometro, StampaDiControllo) {
    Scrivi({0, "", "C", "C00001", "00001", "10/03/2013", Variant(1), "A", 1, 100, 22});
    auto w = Valida();
    // The helper's fatal failures return from the helper alone, so the macro is needed to stop the
    // test as well. The refused values include 11, just under the limit of 12, as well as an empty
    // field and a text.
    ASSERT_NO_FATAL_FAILURE(
        RighePaginaRifiutate(w->txtRighePagina, {"", "0", "5", "11", "abc"}, [&] { w->Elabora(0); }, "Spesometro"));
    w->txtRighePagina->setText("60");
    QStringList durante;
    QString prima;
    {
        // The draft exists only while the run is in progress, so it is listed and read from inside
        // the destination dialog. After Elabora returns there would be nothing left to look at.
        CopioneDestinazione copione({[&](frmKelmoDestinazioneStampa&) {
            durante = QDir(dir->path() + "/Temp").entryList({"Spesometro*"});
            if (!durante.isEmpty()) {
                QFile f(dir->path() + "/Temp/" + durante[0]);
                if (f.open(QIODevice::ReadOnly)) prima = QString::fromUtf8(f.readAll());
            }
        }});
        ui.messages.clear();
        w->Elabora(0);
        EXPECT_EQ(copione.mostrati(), 1u);
    }
    // Exactly one draft during the print; asserted because its name is read next.
    ASSERT_EQ(durante.size(), 1);
    EXPECT_TRUE(durante[0].startsWith("Spesometro-"));
    // The operation of the year in the draft: its counterpart and amount.
    EXPECT_TRUE(prima.contains("|01234567897     |01234567897     |")) << prima.toStdString();
    EXPECT_TRUE(QDir(dir->path() + "/Temp").entryList({"Spesometro*"}).isEmpty());
}

// From the extraction to the file: the real writer on the extracted year, the
// check report read back from the written file.
TEST_P(GeneraFileSpesometro, EstrazioneEFile) {
    // One customer and one supplier operation, so that the final report has both an FE and an FR
    // to show.
    Giornale({"00001", "001", "C", "C00001", "10/06/2013", "1", "QFT", "Q22", 100, 22});
    Giornale({"00002", "001", "F", "F00001", "11/06/2013", "2", "QFT", "Q22", 200, 44});
    {
        // The extraction window lives in its own block and is gone before the file window opens,
        // because the latter reads the stored year on opening.
        auto e = Apri<frmSpesometroEstraiDati>();
        e->cmbAnno->setCurrentIndex(e->cmbAnno->findText("2013"));
        e->txtCodiceNazione->setText("ZS");
        e->Elabora();
    }
    auto w = Apri<frmSpesometroGeneraFile>();
    // The year was not chosen here; it is the one the extraction left in the settings. For this
    // reason the window comes from Apri: Valida would have deleted that key.
    EXPECT_EQ(w->cmbAnno->currentText(), "2013");
    w->cmbTipoSoggettoSRC->setCurrentIndex(1);
    // In Qt, setCurrentIndex does not emit activated, the signal of a user's choice, so it is
    // emitted by hand for the window to react to the new subject kind.
    Q_EMIT w->cmbTipoSoggettoSRC->activated(1);
    const QString nome = dir->filePath("SPE13001.txt");
    w->ScegliNomeFile = [&nome](const QString&, const QString&) { return nome; };
    ui.messages.clear();
    aperti.clear();
    w->Elabora(1);
    ASSERT_FALSE(ui.messages.empty());
    // Compared by its beginning, so the message is accepted with or without warnings, and earlier
    // boxes are allowed.
    EXPECT_TRUE(ui.lastMessage().prompt.startsWith("Il file " + nome + " é stato generato correttamente"))
        << ui.lastMessage().prompt.toStdString();
    ASSERT_TRUE(QFile::exists(nome));
    ASSERT_FALSE(aperti.isEmpty());
    // The check report is the first document opened, so index 0 is the report even when a list of
    // warnings follows it.
    QFile r(aperti[0]);
    ASSERT_TRUE(r.open(QIODevice::ReadOnly));
    const QString report = QString::fromUtf8(r.readAll());
    EXPECT_TRUE(report.contains("FE")) << report.toStdString();
    EXPECT_TRUE(report.contains("FR")) << report.toStdString();
}

// Keys and fields: Enter runs the control print and leaves the window open; two
// fields bring their tab to the front with their hint; Esc closes.
TEST_P(GeneraFileSpesometro, TastiESuggerimenti) {
    auto w = Valida();
    bool scritto = false;
    // Would be set if Enter started the file run instead of the control print.
    w->ScriviFile = [&scritto](ParametriFileSpesometro&) { scritto = true; };
    ASSERT_NO_FATAL_FAILURE(InvioConPocheRighe(w.get(), w->txtRighePagina, w->txtCFSRC));
    EXPECT_FALSE(scritto);
    struct Caso {
        QWidget* campo;
        // The tab in front before the focus is given, and the one expected afterwards. Where the
        // two differ, the field itself has to bring its page forward.
        int daTab, tab;
        const char* suggerimento;
    };
    const Caso casi[] = {
        {w->txtPISRC, 0, 1, " Indicare la Partita IVA del contribuente."},
        {w->txtCFSTC, 0, 2, " Digitare il Codice Fiscale del contribuente."},
        {w->txtRighePagina, 2, 2, "Numero di righe pagina per la stampa."},
        {w->txtCodFiscIntermediario, 2, 2,
         " Digitare il codice fiscale dell'intermediario che effettua la trasmissione."},
        {w->txtCodAttSRC, 1, 1, " Digitare il codice di attività del soggetto a cui si riferisce la comunicazione"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.campo->objectName().toStdString());
        w->tabStandard->setCurrentIndex(c.daTab);
        c.campo->setFocus();
        // Lets the focus events be handled before the tab and the status bar are read.
        QApplication::processEvents();
        EXPECT_EQ(w->tabStandard->currentIndex(), c.tab);
        EXPECT_EQ(w->stbStato->Panel("pnlMessaggi")->Text(), QString::fromUtf8(c.suggerimento));
    }
    // The key is sent to a field and not to the window, so Esc must work from inside the form.
    QTest::keyClick(w->txtCodFiscIntermediario, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_FALSE(w->isVisible());
}

// An intermediary's code of 10 digits filled in the window: the writer refuses it
// naming whose code it is, and the window reports no file as generated.
TEST_P(GeneraFileSpesometro, IntermediarioDiDieciCifreNessunFile) {
    auto w = Valida();
    // The window's own check asks just for a code that is not empty, so these 10 digits get past
    // it and reach the real writer, which applies the rule on length.
    w->cmbImpegnoTrasmettere->setCurrentIndex(1);
    w->txtCodFiscIntermediario->setText("0123456789");
    w->txtDataImpegno->SetText("15/03/2014");
    const QString nome = dir->filePath("SPE13001.txt");
    w->ScegliNomeFile = [&nome](const QString&, const QString&) { return nome; };
    ui.messages.clear();
    w->Elabora(1);
    ASSERT_EQ(ui.messages.size(), 1u);
    const QString m = ui.messages[0].prompt;
    EXPECT_TRUE(m.contains("Il campo codice fiscale dell'intermediario vale '0123456789' ma un codice fiscale è di 11 "
                           "cifre o di 16 caratteri."))
        << m.toStdString();
    EXPECT_FALSE(m.contains("generato correttamente")) << m.toStdString();
    // A refusal must leave nothing under the chosen name, or the user could take a partial file
    // for a finished one.
    EXPECT_FALSE(QFile::exists(nome));
}

// Runs the whole suite once for each of the two kinds of database, so a statement in these tests
// has to be valid on both.
RAVO_BOTH_KINDS(GeneraFileSpesometro);

} // namespace
