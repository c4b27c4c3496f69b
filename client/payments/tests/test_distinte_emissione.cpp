// The transfer list taken further: the row checks before an issue, in their order;
// the issue through the bank-file window (a SEPA file valid against the schema),
// the question on an issued list, the cancellation, the posting refusals and the
// posting window without references; the print on the page model.
#include "DbTest.h"
#include "listings/tests/ListingTest.h"
#include "RifiutaScrittura.h"
#include "SchemaXml.h"
#include "common/modComuniRavo.h"
#include "controls/FlexGrid.h"
#include "core/modFWRavo.h"
#include "core/modRavoServer.h"
#include "db/Recordset.h"
#include "inputs/TextBoxDate.h"
#include "inputs/ValutaBox.h"
#include "main/tests/ImmaginiFinestre.h"
#include "payments/frmDistinteBonifici.h"
#include "payments/frmDistinteBonificiElabora.h"
#include "journal/tests/EsercizioChiusoAtteso.h"
#include "payments/frmDistinteBonificiFlusso.h"
#include "payments/frmDistinteBonificiSelezione.h"
#include "runtime/VbRuntime.h"
#include "standardtables/clsCaricaTabelleStandard.h"
#include "ValoriProva.h"
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QCloseEvent>
#include <QFile>
#include <QTemporaryDir>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace ravo;
using namespace ravo::client;
using namespace ravo::test;

namespace {

// The refusal of a posting without the commission account, which the window cannot take.
const QString kCommissioniMancanti =
    QStringLiteral("Il sottoconto commissioni è un campo obbligatorio, impossibile proseguire.\rIl valore si imposta "
                   "nella finestra 'Riferimenti contabili' (menu Archivi, Azienda), scheda 'CEE, IVA e ammortamenti', "
                   "riquadro 'PAGAMENTI FORNITORI'.");

// Every test starts from the same stored list 1: due date 10, a "TR" of -600, and due date 11, a
// "BO" of -400, neither issued nor posted. SetUp puts lambdas in the place of the file chooser,
// the clock and the modal bank-file window, so nothing waits for a user. A test loads a list with
// apri(), drives the window or calls its methods, then compares the prompts recorded in ui, the
// boxes on screen and the tables read through cn. Those hooks are static and outlast the fixture,
// so a new one has to be put back in TearDown.
class EmissioneDistinte : public ListingTest {
protected:
    // Held by pointer so that a test can destroy the window and load the list afresh in a new one,
    // and so that TearDown can drop it before the base fixture closes down.
    std::unique_ptr<frmDistinteBonifici> f;
    QStringList aperti;
    // The answer of the file chooser hook, read when the chooser is called and not when the hook
    // is set: a test can change it after SetUp.
    QString scelta;
    // Counts the openings of the bank-file window. An unchanged count shows that an issue was
    // stopped before the window, which the prompt alone would not prove.
    int flussi = 0;

    void SetUp() override {
        ListingTest::SetUp();
        // A skip or a fatal failure in the base SetUp returns only from that function, so it has
        // to be tested here; without the test the statements below would run on a fixture that is
        // not ready.
        if (IsSkipped() || HasFatalFailure()) return;
        QString sorgente = QStringLiteral(__FILE__);
        // Some builds give __FILE__ as a relative path. It is then resolved from two levels above
        // the executable's directory and not from the working directory, which depends on how the
        // test is launched.
        if (QFileInfo(sorgente).isRelative())
            sorgente = QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/../..")).filePath(sorgente);
        const QString layout = QStringLiteral("Stampa distinta bonifici.xml");
        // The print layout is taken from the source tree, one level above the tests. QFile::copy
        // does not overwrite and returns false if the target exists, so a home directory that
        // already held the layout would fail here.
        ASSERT_TRUE(QFile::copy(QFileInfo(sorgente).dir().filePath(QStringLiteral("../layout/")) + layout,
                                home.path() + QLatin1Char('/') + layout));
        // The number of decimals is kept in two modules and both must agree. The texts expected
        // further on, such as "0,00" and "-1.000,00", depend on the two decimals set here.
        mrc::Decimali_importi = 2;
        modFWRavo::Decimali_importi = 2;
        modRavoServer::RegistraApriDocumento([this](const QString& p) { aperti << p; });
        frmDistinteBonificiFlusso::ScegliFile = [this](QWidget*, bool) { return scelta; };
        // A fixed clock, on the date of list 1, so that whatever the bank-file window takes from
        // the current time is the same at every run.
        frmDistinteBonificiFlusso::Adesso = [] { return QDateTime(QDate(2024, 5, 20), QTime(9, 7, 3)); };
        // Takes the place of the modal exec(), which would block the test, and runs Elabora on a
        // window never shown. The three expected texts are the header of list 1, so an issue of
        // another list through this hook would fail here: the test that needs list 2 stores it as
        // already issued.
        frmDistinteBonifici::MostraFlusso = [this](frmDistinteBonificiFlusso& w) {
            ++flussi;
            EXPECT_EQ(w.txtNumeroDistinta->text(), QStringLiteral("1"));
            EXPECT_EQ(w.txtDataDistinta->text(), QStringLiteral("20/05/2024"));
            EXPECT_EQ(w.txtDataEsecuzione->text(), QStringLiteral("25/05/2024"));
            w.Elabora();
        };
        scelta = home.path() + QStringLiteral("/distinta.xml");
        esegui(QStringLiteral("DELETE FROM [Tabella Azienda]"));
        // The nation's internal code and its ISO code differ on purpose: 'ZI' is what the company
        // and the suppliers refer to, 'IT' is found only by looking up this row.
        esegui(QStringLiteral("INSERT INTO [Nazioni] ([Codice Nazione], [Descrizione Nazione], [Codice ISO]) "
                              "VALUES ('ZI', 'Italia di prova', 'IT')"));
        // The two addresses differ in street, postal code and town, so a printed page tells which
        // one was used: the print test looks for "Via Dante 5", the business site.
        esegui(QStringLiteral("INSERT INTO [Tabella Azienda] ([Ragione Sociale], [Indirizzo], [Citta], [Cap], [Partita Iva], "
                              "[Codice Nazione], [Indirizzo esercizio], [CAP esercizio], [Citta esercizio], "
                              "[Provincia esercizio]) VALUES ('Ditta Rossi', 'Via Roma 1', 'Milano', '20121', "
                              "'01234567897', 'ZI', 'Via Dante 5', '20122', 'Milano Centro', 'MI')"));
        // An IBAN is stored in two pieces, the country with its check digits in [IBAN] and the
        // rest in [BBAN]: 'IT60' and the 23 characters after it make the 27 of an Italian IBAN.
        // Due dates and suppliers are stored in the same way.
        esegui(QStringLiteral("INSERT INTO [Banche Azienda] ([Codice Banca], [Codice Agenzia], [Descrizione], [Codice ABI], "
                              "[Codice CAB], [Codice SIA], [Conto ordinante], [CodiceCUC], [IBAN], [BBAN]) VALUES "
                              "('00001', '00001', 'Banca Uno', '03069', '01234', 'A1B2C', '000012345678', '1234567X', "
                              "'IT60', 'X0542811101000000123456')"));
        esegui(QStringLiteral("DELETE FROM [Banche Clienti]"));
        // The codes are split over two rows: the bank's row has the ABI and no CAB, its agency's
        // row the CAB and no ABI. Neither row alone gives the pair that the row check of the list
        // asks for.
        esegui(QStringLiteral("INSERT INTO [Banche Clienti] ([Codice Banca], [Codice Agenzia], [Descrizione], [Codice ABI], "
                              "[Codice CAB]) VALUES ('00100', '', 'Banca Nord', '05034', ''), "
                              "('00100', '00010', 'Filiale Como', '', '11700')"));
        esegui(QStringLiteral("DELETE FROM [Anagrafica Fornitori]"));
        // The names here, 'Neri' and 'Verdi', differ from the "Fornitore ..." names that
        // scadenza() puts on the due dates. A message with "Fornitore 000300" has therefore taken
        // the name from the due date and not from the supplier's record.
        esegui(QStringLiteral("INSERT INTO [Anagrafica Fornitori] ([Codice Cliente], [Ragione Sociale], [Codice Fiscale], "
                              "[IBAN], [BBAN], [Codice Nazione]) VALUES ('000200', 'Neri', '01234567890', 'IT68', "
                              "'D0300203280000400162854', 'ZI'), ('000300', 'Verdi', '09876543210', 'IT68', "
                              "'D0300203280000400162854', 'ZI')"));
        scadenza(10, "TR", "-600", "000200");
        scadenza(11, "BO", "-400", "000300");
        // List 1: rows 10 and 11, saved as the window saves.
        esegui(QStringLiteral("INSERT INTO [Distinte Bonifici] ([Numero Distinta], [Data Distinta], [Data Esecuzione], "
                              "[Codice Banca], [Codice Agenzia], [ImportoLimiteBO], [DataLimiteBO], [ImportoDistinta], "
                              "[EffettiEmessi], [Contabilizzata]) VALUES (1, '2024-05-20', '2024-05-25', '00001', '00001', "
                              "-5000, '2024-05-31', -1000, 0, 0)"));
        // Both rows are stored as 'BO', although due date 10 is a "TR" in its own record. The
        // tests that post list 1 expect 400 and not 1000, so they depend on the type in the due
        // date and not on the one in the row.
        esegui(QStringLiteral("INSERT INTO [Distinte Bonifici Righe] ([Numero Distinta], [Progressivo Riga], "
                              "[Numero Progressivo], [Tipo effetto]) VALUES (1, 1, 10, 'BO'), (1, 2, 11, 'BO')"));
        // There is no WHERE: the due dates in the table at this point all go to list 1. A test
        // that adds others has to tie them to their list itself, as the one with 20, 21 and 22
        // does.
        esegui(QStringLiteral("UPDATE [Scadenziario] SET [Distinta] = 1, [Progressivo Distinta] = 1"));
    }
    // The window goes first, while the connection and the hooks it may call are still there. After
    // a skipped SetUp the pointer is empty and reset() does nothing.
    void TearDown() override {
        f.reset();
        modRavoServer::RegistraApriDocumento(nullptr);
        frmDistinteBonificiFlusso::Adesso = [] { return QDateTime::currentDateTime(); };
        frmDistinteBonifici::MostraFlusso = [](frmDistinteBonificiFlusso& w) { w.exec(); };
        // SetUp never sets this hook, but the posting tests do, with lambdas that capture their
        // local variables by reference. Left in place, it would lead the next posting into
        // variables that no longer exist.
        frmDistinteBonifici::MostraElabora = [](frmDistinteBonificiElabora& w) { w.exec(); };
        mrc::Decimali_importi = 0;
        modFWRavo::Decimali_importi = 0;
        ListingTest::TearDown();
    }
    // Stores an unpaid supplier due date that belongs to no list yet. The amount is negative for a
    // transfer to be paid, as the row check requires, and the name is built from the supplier
    // code: '000200' gives "Fornitore 000200". That is why the refusals show the code and then the
    // name, as in "Fornitore 000200 Fornitore 000200".
    void scadenza(int n, const char* effetto, const char* importo, const char* fornitore) {
        esegui(QStringLiteral("INSERT INTO [Scadenziario] ([Numero Progressivo], [Tipo], [Tipo di Effetto], [Data Scadenza], "
                              "[Importo Scadenza], [Importo Pagato], [Codice Cliente], [Ragione Sociale], [Codice Banca], "
                              "[Codice Agenzia], [Descrizione Banca], [Descrizione Agenzia], [Conto corrente], [IBAN], [BBAN], "
                              "[Flag Unificata], [Sospeso], [Cambio], [Numero Documento], [Serie], [Data Documento]) "
                              "VALUES (?, 'FO', ?, '2024-05-10', ?, 0, ?, ?, '00100', '00010', 'Banca Nord', 'Filiale Como', "
                              "'123456', 'IT60', 'X0542811101000000123456', 0, 0, 1, 123, 'A', '2024-03-05')"),
               {Variant(n), Variant(effetto), Variant(C(importo)), Variant(fornitore),
                Variant(QStringLiteral("Fornitore ") + QString::fromLatin1(fornitore))});
    }
    // Loads a list as a user does: the number is typed and Tab leaves the field, which starts the
    // loading. The ASSERT inside returns only from this helper and the caller goes on, so the
    // callers check the row count or a box before they rely on the list. The new window is built
    // before the assignment destroys an old one; a test that must not have both open calls
    // f.reset() first.
    void apri(const QString& numero = QStringLiteral("1")) {
        f = std::make_unique<frmDistinteBonifici>();
        f->resize(900, 560);
        f->show();
        f->activateWindow();   // no window manager on a bare X server does it
        ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
        DigitaTesto(f->txtNumeroDistinta, numero);
        QTest::keyClick(f->txtNumeroDistinta, Qt::Key_Tab);
    }
    // Gives an empty text when nothing was asked or told, because back() on an empty container is
    // undefined. A missing message then shows as a plain mismatch.
    QString ultimo() const { return ui.messages.empty() ? QString() : ui.messages.back().prompt; }
    // The issued mark of due date 11 and that of the list, joined so that one comparison covers
    // both: "True/True" is issued, "False/False" is not, and a mixed value means that only one of
    // the two was written. The second query names no list, so the helper suits only tests with a
    // single list stored.
    QString emesso() {
        return vb::AsText(cn->Scalar(QStringLiteral("SELECT [Emesso] FROM [Scadenziario] WHERE [Numero Progressivo] = 11"))) +
               "/" + vb::AsText(cn->Scalar(QStringLiteral("SELECT [EffettiEmessi] FROM [Distinte Bonifici]")));
    }
};

// Each case takes the two valid rows as loaded, spoils one or two cells and expects the exact
// prompt. The cases with two faults fix the order: only the fault that must be reported first may
// appear.
TEST_P(EmissioneDistinte, ControlliDelleRigheInOrdine) {
    apri();
    // Three rows for two due dates: row 0 is the heading, so grid row 1 is "riga n. 1" of the
    // messages.
    ASSERT_EQ(f->vsScadenze->Rows(), 3);
    // Copied before the loop empties the grid. By column, the cases use 2 for the supplier code, 8
    // for ABI and CAB, 9 for the account, 10 for the IBAN and 12 for the amount.
    const QStringList riga1 = [&] {
        QStringList l;
        for (int c = 0; c < 14; ++c) l << f->vsScadenze->TextMatrix(1, c);
        return l;
    }();
    // In the first case row 2 has both an ABI without CAB and an amount of 20,00, and the bank
    // codes are reported: they are checked before the sign. In the second, row 1 is zero and row 2
    // positive, and the zero of row 1 is reported. The "codice fiscale" case uses the code 000999,
    // which has no supplier record, while the name in the message is still the one in the row.
    struct Caso {
        const char* nome;
        std::function<void(QStringList& r1, QStringList& r2)> guasto;
        QString messaggio;
    } casi[] = {
        {"ABI senza CAB prima di un importo positivo",
         [](QStringList&, QStringList& r2) { r2[8] = QStringLiteral("05034"); r2[12] = QStringLiteral("20,00"); }, 
         QStringLiteral("Attenzione per la riga n. 2 mancano i dati ABI e CAB o sono incompleti, impossibile proseguire.")},
        {"zero poi positivo",
         [](QStringList& r1, QStringList& r2) { r1[12] = QStringLiteral("0,00"); r2[12] = QStringLiteral("5,00"); },
         QStringLiteral("Attenzione per la riga n. 1 l'importo del bonifico è zero, impossibile proseguire.")},
        {"positivo",
         [](QStringList&, QStringList& r2) { r2[12] = QStringLiteral("5,00"); },
         QStringLiteral("Attenzione per la riga n. 2 l'importo del bonifico è maggiore di zero, gli importi indicati nella "
                        "distinta bonifici devono avere valore negativo, impossibile proseguire.")},
        {"conto",
         [](QStringList& r1, QStringList&) { r1[9].clear(); },
         QStringLiteral("Attenzione per la riga n. 1 manca l'indicazione del numero di conto del fornitore, impossibile "
                        "proseguire.\rFornitore 000200 Fornitore 000200: indicare il \"Numero C/C\" della scadenza n. 10 "
                        "o un IBAN italiano, poi richiamare la distinta.")},
        {"IBAN",
         [](QStringList&, QStringList& r2) { r2[10].clear(); },
         QStringLiteral("Attenzione per la riga n. 2 manca l'IBAN del fornitore, impossibile proseguire.")},
        {"codice fiscale",
         [](QStringList&, QStringList& r2) { r2[2] = QStringLiteral("000999"); },
         QStringLiteral("Attenzione per il fornitore 000999 Fornitore 000300 utilizzato nella riga n. 2 non è stato "
                        "caricato in anagrafica il CODICE FISCALE, impossibile proseguire.")},
    };
    const QStringList riga2 = [&] {
        QStringList l;
        for (int c = 0; c < 14; ++c) l << f->vsScadenze->TextMatrix(2, c);
        return l;
    }();
    for (const Caso& c : casi) {
        // Fresh copies for each case; otherwise the fault of one case would still be there in the
        // next and could be the one reported.
        QStringList r1 = riga1, r2 = riga2;
        c.guasto(r1, r2);
        f->vsScadenze->Clear();
        // The rows are put straight into the grid, with no due date changed in the archive, so the
        // check is seen to judge what the grid shows.
        f->vsScadenze->InsertRow(r1);
        f->vsScadenze->InsertRow(r2);
        EXPECT_FALSE(f->VerificaRigheDistinta()) << c.nome;
        EXPECT_EQ(ultimo(), c.messaggio) << c.nome;
    }
    // Without rows the checks pass; the issue stops at the save's check.
    f->vsScadenze->Clear();
    EXPECT_TRUE(f->VerificaRigheDistinta());
    f->EmettiFlusso();
    EXPECT_EQ(ultimo(), QStringLiteral("Inserire almeno un effetto da presentare."));
    EXPECT_EQ(flussi, 0);
}

// A due date without its account number (its supplier has an IBAN but no "Numero C/C"):
// the list's row reads the account the Italian IBAN it pays to holds, the due date's or
// else the supplier's, at every loading, so the check passes; with no Italian IBAN
// either the row is refused, naming the supplier, the field and the loading again.
TEST_P(EmissioneDistinte, ContoDelBeneficiarioDallIban) {
    // In an Italian BBAN the account is the last 12 characters, after one check letter and the
    // five digits each of ABI and CAB: X 05428 11101 000000123456 gives 000000123456. The
    // supplier's D 03002 03280 000400162854 gives 000400162854. A German IBAN has no such layout,
    // so the account stays empty and the row is refused.
    struct Caso {
        const char* nome;
        const char* scadenza;   // what the due date keeps besides no account
        const char* fornitore;  // the supplier's IBAN head and BBAN
        QString conto, iban;    // the row's account and IBAN as loaded
        bool passa;
    } casi[] = {
        {"IBAN della scadenza", "[IBAN] = 'IT60', [BBAN] = 'X0542811101000000123456'",
         "[IBAN] = 'IT68', [BBAN] = 'D0300203280000400162854'", QStringLiteral("000000123456"),
         QStringLiteral("IT60X0542811101000000123456"), true},
        {"IBAN del fornitore", "[IBAN] = NULL, [BBAN] = NULL", "[IBAN] = 'IT68', [BBAN] = 'D0300203280000400162854'",
         QStringLiteral("000400162854"), QStringLiteral("IT68D0300203280000400162854"), true},
        {"IBAN estero", "[IBAN] = 'DE89', [BBAN] = '370400440532013000'", "[IBAN] = NULL, [BBAN] = NULL", QString(),
         QStringLiteral("DE89370400440532013000"), false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // Due date 11 loses its account in each case, while the columns to set and their values
        // change from case to case, so they are put into the statement as text.
        esegui(QStringLiteral("UPDATE [Scadenziario] SET [Conto corrente] = NULL, %1 WHERE [Numero Progressivo] = 11")
                   .arg(QLatin1String(c.scadenza)));
        // 000300 is the supplier of due date 11. In the first case it has a different IBAN from
        // the due date, so reading 000000123456 shows that the due date's own IBAN comes first.
        esegui(QStringLiteral("UPDATE [Anagrafica Fornitori] SET %1 WHERE [Codice Cliente] = '000300'")
                   .arg(QLatin1String(c.fornitore)));
        // ultimo() reads the last prompt of the whole test, so a message left by an earlier case
        // could pass for one of this case.
        ui.messages.clear();
        apri();
        ASSERT_EQ(f->vsScadenze->Rows(), 3);
        EXPECT_EQ(f->vsScadenze->TextMatrix(2, 9), c.conto);
        EXPECT_EQ(f->vsScadenze->TextMatrix(2, 10), c.iban);
        EXPECT_EQ(f->VerificaRigheDistinta(), c.passa) << ultimo().toStdString();
        if (!c.passa) {
            EXPECT_EQ(ultimo(), QStringLiteral("Attenzione per la riga n. 2 manca l'indicazione del numero di conto del "
                                               "fornitore, impossibile proseguire.\rFornitore 000300 Fornitore 000300: "
                                               "indicare il \"Numero C/C\" della scadenza n. 11 o un IBAN italiano, poi "
                                               "richiamare la distinta."));
        }
        // The window is left with nothing to save and then destroyed, so the next case changes the
        // archive with no window open and reads the changed rows in a new one.
        f->DatiModificati = false;
        f.reset();
    }
}

// The list posted into a year the year change closed: told once after the window's
// report, with no transaction open.
TEST_P(EmissioneDistinte, ContabilizzataInUnEsercizioChiuso) {
    apri();
    CliccaStrumento(f.get(), f->acbControlli, QStringLiteral("mnuEmettiFlusso"));
    // Posting is refused for a list not yet issued, so the test stops here if the issue failed,
    // and shows the reason from the last prompt.
    ASSERT_TRUE(f->chkEffettiEmessi->isChecked()) << ultimo().toStdString();
    esegui(QStringLiteral("UPDATE [Tabella Azienda] SET [SottocontoClienti] = '0105001', [SottocontoFornitori] = '0201001', "
                          "[SottocontoBanca] = '0101002'"));
    // An opening so far ahead that the registration falls before it whichever date the posting
    // takes, the list's or today's.
    const QDate apertura(2099, 1, 1);
    AperturaEsercizio(cn, apertura);
    frmDistinteBonifici::MostraElabora = [&](frmDistinteBonificiElabora& w) {
        w.txtSottocontoCommissioni->setText(QStringLiteral("0301003"));
        w.Elabora();
    };
    ui.messages.clear();
    f->Contabilizza();
    // The date expected in the notice is read from what the posting stored and not written in the
    // test. On an empty table min() gives NULL, and the IsDate check below then stops the test:
    // nothing was posted.
    const Variant prima = cn->Scalar(QStringLiteral("SELECT min([DataCompetenza]) FROM [Prima Nota]"));
    ASSERT_TRUE(vb::IsDate(prima)) << ultimo().toStdString();
    // Only the beginning of the report is given, because the registration number that follows is
    // not what this test checks.
    VerificaAvvisoDopo(ui, QStringLiteral("Creata la registrazione n. "), vb::DateValue(prima).date(), apertura);
}

TEST_P(EmissioneDistinte, EmissioneAnnullamentoEContabilizzazione) {
    apri();
    // Posting before the issue is refused.
    f->Contabilizza();
    EXPECT_EQ(ultimo(), QStringLiteral("La distinta selezionata non è ancora stata consolidata con l'emissione del "
                                       "flusso.\rImpossibile proseguire con la contabilizzazione."));
    // The refusal comes at once, with no confirmation asked first, so no answer is prepared for
    // it.
    f->AnnullaEmissione();
    EXPECT_EQ(ultimo(), QStringLiteral("Per la distinta corrente non risultano emessi gli effetti."));

    // Issued as SEPA: the file is kept, valid against the schema, and the list is issued.
    CliccaStrumento(f.get(), f->acbControlli, QStringLiteral("mnuEmettiFlusso"));
    EXPECT_EQ(flussi, 1);
    ASSERT_TRUE(QFile::exists(scelta)) << ultimo().toStdString();
    QFile file(scelta);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The schema errors come back as text, empty for a valid file. Comparing with an empty string
    // makes a failure print the errors themselves.
    EXPECT_EQ(ErroriSchemaXml(file.readAll(), QStringLiteral(RAVO_FORMATS_DIR "/cbi/CBIPaymentRequest.00.04.01.xsd")),
              QString());
    EXPECT_TRUE(f->chkEffettiEmessi->isChecked());
    EXPECT_EQ(emesso(), QStringLiteral("True/True"));
    EXPECT_FALSE(f->DatiModificati) << "the issue stored its mark: nothing to save on closing";

    // Issuing again asks; No opens nothing.
    ui.answer(vbNo);
    // The answer has to be queued before the call, since the question is asked inside it. The
    // bank-file window's counter stays at 1: the refusal comes before the window.
    f->EmettiFlusso();
    EXPECT_EQ(ui.lastMessage().prompt, QStringLiteral("Per la la distinta selezionata è già stato generato il flusso.\r"
                                                        "Proseguo ugualmente senza salvare eventuali modifiche?"));
    EXPECT_EQ(flussi, 1);

    // Posted through the window: checks first (the commission account is required
    // whatever the amount), then one registration of the transfers, the commissions and the bank.
    esegui(QStringLiteral("UPDATE [Tabella Azienda] SET [SottocontoClienti] = '0105001', [SottocontoFornitori] = '0201001', "
                          "[SottocontoBanca] = '0101002'"));
    // With the account blank in the references the window has nothing to propose, so the posting
    // depends on what each hook below types.
    esegui(QStringLiteral("UPDATE [Riferimenti Contabili] SET [SottCommissioniBancarie] = ''"));
    // A write refused half-way through the posting: nothing of it stays, the window stays open.
    // (the list marked posted with its registration, the posting's last write, is refused)
    RifiutaScrittura(cn, GetParam() == db::Kind::PostgreSQL, QStringLiteral("Distinte Bonifici"),
                     QStringLiteral("numeroRegistrazione"), QStringLiteral("00001"), QStringLiteral("UPDATE"));
    bool aperta = false;
    // Elabora leaves PremutoElabora false when the posting fails; that is how the test tells a
    // window still open from one that has done its work.
    frmDistinteBonifici::MostraElabora = [&](frmDistinteBonificiElabora& w) {
        w.txtSottocontoCommissioni->setText(QStringLiteral("0301003"));
        w.Elabora();
        aperta = !w.PremutoElabora;
    };
    f->Contabilizza();
    EXPECT_TRUE(aperta);
    EXPECT_TRUE(ultimo().startsWith(QStringLiteral("Errore durante la contabilizzazione della distinta: "))) << ultimo().toStdString();
    // The ledger rows and the mark on the due date precede the refused write, so the zeros here
    // show that they were undone together with it.
    EXPECT_EQ(vb::CLng(cn->Scalar(QStringLiteral("SELECT count(*) FROM [Prima Nota]"))), 0);
    EXPECT_EQ(vb::CLng(cn->Scalar(QStringLiteral("SELECT count(*) FROM [Scadenziario] WHERE [Contabilizzato] = 1"))), 0);
    EXPECT_FALSE(f->chkContabilizzata->isChecked());
    // The trigger must go before the second posting or that would be refused too. On PostgreSQL it
    // is dropped by naming its table, and before its function, which cannot be dropped while the
    // trigger uses it; on the other database the trigger has no separate function.
    if (GetParam() == db::Kind::PostgreSQL) {
        esegui(QStringLiteral("DROP TRIGGER rifiuta ON \"distinte bonifici\""));
        esegui(QStringLiteral("DROP FUNCTION rifiuta()"));
    } else {
        esegui(QStringLiteral("DROP TRIGGER rifiuta"));
    }
    // Both attempts happen in one window. The first, with the account missing and the amount still
    // zero, must be refused and leave the window usable; the second, with the account and 2,50,
    // posts.
    frmDistinteBonifici::MostraElabora = [&](frmDistinteBonificiElabora& w) {
        EXPECT_EQ(w.txtNumeroDistinta->text(), QStringLiteral("1"));
        w.Elabora();
        EXPECT_EQ(ultimo(), kCommissioniMancanti);
        w.txtSottocontoCommissioni->setText(QStringLiteral("0301003"));
        w.txtImportoCommissioni->SetText(QStringLiteral("2,50"));
        w.Elabora();
    };
    f->Contabilizza();
    // The number is kept in two forms: as read, to go back into the next query as a parameter of
    // the stored type, and as an integer, to be compared with the message and the field whatever
    // leading zeros these have.
    const Variant numeroReg = cn->Scalar(QStringLiteral("SELECT max([NumeroRegistrazione]) FROM [Prima Nota]"));
    const qint32 registrazione = vb::CLng(numeroReg);
    EXPECT_GT(registrazione, 0);
    EXPECT_EQ(ultimo(), QStringLiteral("Creata la registrazione n. %1 con successo.").arg(registrazione));
    EXPECT_EQ(vb::CLng(cn->Scalar(QStringLiteral("SELECT count(*) FROM [Prima Nota] WHERE [NumeroRegistrazione] = ?"),
                                  {numeroReg})),
              3)
        << "the transfer row of due date 11, the commissions, the bank: due date 10 is a \"TR\" and is not posted";
    EXPECT_TRUE(f->chkContabilizzata->isChecked());
    EXPECT_EQ(vb::CLng(Variant(f->txtNumReg->text())), registrazione) << "the registration shown, written back by a save";
    EXPECT_EQ(vb::AsText(cn->Scalar(QStringLiteral("SELECT [Contabilizzata] FROM [Distinte Bonifici]"))),
              QStringLiteral("True"));
    // The posting stored what the window shows: closing asks nothing.
    EXPECT_FALSE(f->DatiModificati);
    ui.messages.clear();
    {
        // The event is sent by hand so that only the window's own closing check runs: it can
        // accept or refuse, but the window is not destroyed and the test goes on using it.
        QCloseEvent chiusura;
        QApplication::sendEvent(f.get(), &chiusura);
        EXPECT_TRUE(chiusura.isAccepted());
        EXPECT_TRUE(ui.messages.empty()) << ultimo().toStdString();
    }
    // Unticked so that the refusal of a list already posted cannot be the one that answers the
    // next Contabilizza, which has to reach the check on the references.
    f->chkContabilizzata->setChecked(false);
    {
        // The posting window as it opens.
        frmDistinteBonificiElabora w;
        w.show();
        // The window must be on screen before it is grabbed, or its layout might not yet be the
        // final one. Each defect found is then added as a failure of its own, so one run lists
        // them all.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        const QString cartella = QDir::tempPath() + QStringLiteral("/ravo-immagini");
        QDir().mkpath(cartella);
        EXPECT_TRUE(w.grab().toImage().save(cartella + QStringLiteral("/frmDistinteBonificiElabora.png")));
        for (const auto& d : DifettiFinestra(&w)) ADD_FAILURE() << d.controllo.toStdString() << ": " << d.difetto.toStdString();
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Contabilizzazione distinta bonifici"));
    }
    // Without the company's references the posting window says so and posts nothing.
    esegui(QStringLiteral("DELETE FROM [Riferimenti Contabili]"));
    bool mostrata = false;
    // This hook only records that it was called. With mostrata still false, the missing references
    // were noticed before the posting window was shown.
    frmDistinteBonifici::MostraElabora = [&](frmDistinteBonificiElabora&) { mostrata = true; };
    f->Contabilizza();
    EXPECT_FALSE(mostrata);
    EXPECT_EQ(ultimo(), QStringLiteral("Mancano i dati nell'archivio Riferimenti azienda."));
    EXPECT_FALSE(f->chkContabilizzata->isChecked());

    // Cancelling the issue: due dates and header together; the list keeps its due dates.
    ui.answer(vbYes);
    // The answer queued above is for the confirmation. Afterwards both issued marks are off, while
    // the two due dates still carry the number of the list, so it can be issued again.
    f->AnnullaEmissione();
    EXPECT_EQ(ultimo(), QStringLiteral("Emissione degli effetti annullata correttamente."));
    EXPECT_EQ(emesso(), QStringLiteral("False/False"));
    EXPECT_FALSE(f->chkEffettiEmessi->isChecked());
    EXPECT_EQ(vb::CLng(cn->Scalar(QStringLiteral("SELECT count(*) FROM [Scadenziario] WHERE [Distinta] = 1"))), 2);

    // A posted list is refused again.
    f->chkEffettiEmessi->setChecked(true);
    f->chkContabilizzata->setChecked(true);
    f->Contabilizza();
    EXPECT_EQ(ultimo(), QStringLiteral("Attenzione, la distinta è già contabilizzata. Impossibile proseguire."));
}

// Cancelling the issue of a list another window or workstation holds goes through
// the one save of its row: the ownership question, asked with no transaction open;
// No writes nothing and the list stays issued on screen and in the archive, Yes
// cancels it.
TEST_P(EmissioneDistinte, AnnullamentoDiUnaDistintaTenutaAltrove) {
    apri();
    CliccaStrumento(f.get(), f->acbControlli, QStringLiteral("mnuEmettiFlusso"));
    ASSERT_EQ(emesso(), QStringLiteral("True/True"));
    // Writes another client and window as owner of the list's row, as if it had been saved from
    // elsewhere. It is called after the issue, so that the owner found by the cancellation is not
    // this window.
    const auto altraFinestra = [&] {
        esegui(QStringLiteral("UPDATE [Distinte Bonifici] SET [clientName] = 'ALTRA', [hWnd] = 4242"));
    };
    const QString domanda = QStringLiteral("Il record è stato variato da un altro utente/istanza.\r"
                                           "Si desidera proseguire sovrascrivendo le variazioni?");
    altraFinestra();
    ui.messages.clear();
    // Answers are used in the order of the questions: Yes to the cancellation, then No to
    // overwriting the other owner's row.
    ui.answer(vbYes);
    ui.answer(vbNo);
    f->AnnullaEmissione();
    // Fatal, because the lines below read the second message by index. Exactly two also means that
    // no success message followed the No.
    ASSERT_EQ(ui.messages.size(), 2u) << ultimo().toStdString();
    EXPECT_EQ(ui.message(1).prompt, domanda);
    // The level is the one noted when the question was shown. Zero means that no transaction, with
    // its locks, waits for the user's answer.
    EXPECT_EQ(ui.message(1).transactionLevel, 0);
    EXPECT_EQ(emesso(), QStringLiteral("True/True"));
    EXPECT_TRUE(f->chkEffettiEmessi->isChecked());

    // The other owner is still on the row, since the No wrote nothing, so the same two questions
    // come again. Clearing the messages puts the ownership question back at index 1.
    ui.messages.clear();
    ui.answer(vbYes);
    ui.answer(vbYes);
    f->AnnullaEmissione();
    EXPECT_EQ(ui.message(1).prompt, domanda);
    EXPECT_EQ(ultimo(), QStringLiteral("Emissione degli effetti annullata correttamente."));
    EXPECT_EQ(emesso(), QStringLiteral("False/False"));
    EXPECT_FALSE(f->chkEffettiEmessi->isChecked());
}

// The posting through the window of a list of three transfers (-100, -250, -50):
// the rows written, the account credited and what the user is told, case by case.
TEST_P(EmissioneDistinte, ContabilizzazioneDallaFinestra) {
    esegui(QStringLiteral("UPDATE [Tabella Azienda] SET [SottocontoClienti] = '0105001', [SottocontoFornitori] = '0201001', "
                          "[SottocontoBanca] = '0101002'"));
    // The list's bank gets an account of its own, different from the company's 0101002. The cases
    // show the order followed: the account on the list (0101009), then the bank's (0101005). The
    // tests that leave both unset credit the company's.
    esegui(QStringLiteral("UPDATE [Banche Azienda] SET [Sottoconto Banca cc] = '0101005'"));
    scadenza(20, "BO", "-100", "000200");
    scadenza(21, "BO", "-250", "000300");
    scadenza(22, "BO", "-50", "000200");
    // Stored as already issued, with the due dates marked further down, so the posting can be
    // tried without producing a bank file. The total is the sum of the three: -100 - 250 - 50 =
    // -400.
    esegui(QStringLiteral("INSERT INTO [Distinte Bonifici] ([Numero Distinta], [Data Distinta], [Data Esecuzione], "
                          "[Codice Banca], [Codice Agenzia], [ImportoLimiteBO], [DataLimiteBO], [ImportoDistinta], "
                          "[EffettiEmessi], [Contabilizzata]) VALUES (2, '2024-05-21', '2024-05-27', '00001', '00001', "
                          "-5000, '2024-05-31', -400, 1, 0)"));
    esegui(QStringLiteral("INSERT INTO [Distinte Bonifici Righe] ([Numero Distinta], [Progressivo Riga], "
                          "[Numero Progressivo], [Tipo effetto]) VALUES (2, 1, 20, 'BO'), (2, 2, 21, 'BO'), (2, 3, 22, 'BO')"));
    esegui(QStringLiteral("UPDATE [Scadenziario] SET [Distinta] = 2, [Progressivo Distinta] = 1, [Emesso] = 1 "
                          "WHERE [Numero Progressivo] >= 20"));
    // Ledger amounts are positive although the due dates are negative; the side tells the
    // direction. With zero commissions there is no commission row: three debits and a credit of
    // 400.00. With 2,50 there is one more debit, and the bank is credited 400.00 + 2.50 = 402.50.
    // No expected rows means that nothing may be posted.
    struct Caso {
        const char* nome;
        const char* prepara;       // SQL run first, or nullptr
        const char* commissioni;
        QStringList righe;         // side, account, amount of each row, in row order
        QStringList messaggi;      // the prompts shown, in order
    };
    const QString creata = QStringLiteral("Creata la registrazione n. 1 con successo.");
    const Caso casi[] = {
        {"commissioni zero: quattro righe, la banca standard", nullptr, "0",
         {"D 0201001 100.00", "D 0201001 250.00", "D 0201001 50.00", "A 0101005 400.00"},
         {creata}},
        {"il conto banca della distinta prevale", "UPDATE [Distinte Bonifici] SET [SottocontoBanca] = '0101009' "
                                                   "WHERE [Numero Distinta] = 2",
         "2,50",
         {"D 0201001 100.00", "D 0201001 250.00", "D 0201001 50.00", "D 0301003 2.50", "A 0101009 402.50"},
         {creata}},
        {"tutte già contabilizzate", "UPDATE [Scadenziario] SET [Contabilizzato] = 1 WHERE [Numero Progressivo] >= 20",
         "2,50", {},
         {QStringLiteral("Per la distinta indicata non è stata trovata nessuna scadenza contabilizzabile, impossibile "
                         "eseguire la contabilizzazione."),
          QStringLiteral("Non è stato possibile creare nessuna nuova registrazione.")}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // Each case runs inside a transaction that is rolled back at its end, so all start from
        // the same data and a posting creates registration 1 each time, the number the expected
        // message contains.
        cn->BeginTrans();
        if (c.prepara) esegui(QString::fromUtf8(c.prepara));
        apri(QStringLiteral("2"));
        ASSERT_TRUE(f->chkEffettiEmessi->isChecked());
        ui.messages.clear();
        bool chiusa = false;
        frmDistinteBonifici::MostraElabora = [&](frmDistinteBonificiElabora& w) {
            // The window proposes the company's account even when the entry goes to another: in
            // the first case it shows 0101002 and the credit is on 0101005.
            EXPECT_EQ(w.txtSottocontoBanca->text(), QStringLiteral("0101002"));
            EXPECT_EQ(w.txtImportoCommissioni->Text(), QStringLiteral("0,00"));
            w.txtSottocontoCommissioni->setText(QStringLiteral("0301003"));
            w.txtImportoCommissioni->SetText(QString::fromLatin1(c.commissioni));
            w.Elabora();
            chiusa = w.PremutoElabora;
        };
        f->Contabilizza();
        // The whole sequence of prompts is compared, so an extra message or a different order
        // fails as well as a wrong text.
        QStringList messaggi;
        for (const auto& m : ui.messages) messaggi << m.prompt;
        EXPECT_EQ(messaggi, c.messaggi);
        QStringList righe;
        db::Recordset rs;
        rs.Open(QStringLiteral("SELECT [DareAvere], [ContoPrimaNota], [ImportoMovimento] FROM [Prima Nota] "
                               "ORDER BY [NumeroRegistrazione], [NumRigaAVideo]"),
                cn);
        // Amounts are formatted with a point and two decimals, so the text compared does not
        // depend on the regional settings or on how each database returns the number.
        for (; !rs.Eof(); rs.MoveNext())
            righe << vb::AsText(rs.Fields(0).Value()) + u' ' + vb::AsText(rs.Fields(1).Value()) + u' ' +
                         QString::number(vb::CDbl(rs.Fields(2).Value()), 'f', 2);
        rs.Close();
        EXPECT_EQ(righe, c.righe);
        // The outcome is taken from the expected rows, and everything else must agree with it: the
        // window closes, the list is marked on screen and in the archive, and one payment is
        // stored for each of the three due dates. Without a posting all of these stay as they
        // were.
        const bool postata = !c.righe.isEmpty();
        EXPECT_EQ(chiusa, postata);
        EXPECT_EQ(f->chkContabilizzata->isChecked(), postata);
        EXPECT_EQ(vb::AsText(cn->Scalar(QStringLiteral("SELECT [Contabilizzata] FROM [Distinte Bonifici] "
                                                       "WHERE [Numero Distinta] = 2"))),
                  postata ? QStringLiteral("True") : QStringLiteral("False"));
        EXPECT_EQ(vb::CLng(cn->Scalar(QStringLiteral("SELECT count(*) FROM [Scadenziario Pagamenti]"))),
                  postata ? 3 : 0);
        // The window is destroyed before the rollback, so no open window is left showing data that
        // the archive no longer holds.
        f.reset();
        cn->RollbackTrans();
    }
}

// The posting dialog in a company whose references lack the
// commission account: Tab cannot leave the amount for the reference fields, Elabora
// says where the account is set and posts nothing; once set there, the amount typed
// and Elabora post the transfer, the commissions and the bank, closing the due date.
TEST_P(EmissioneDistinte, ContabilizzazioneSenzaConto) {
    esegui(QStringLiteral("UPDATE [Tabella Azienda] SET [SottocontoClienti] = '0105001', [SottocontoFornitori] = '0201001', "
                          "[SottocontoBanca] = '0101002'"));
    esegui(QStringLiteral("UPDATE [Riferimenti Contabili] SET [SottCommissioniBancarie] = ''"));
    esegui(QStringLiteral("UPDATE [Scadenziario] SET [Emesso] = 1"));
    esegui(QStringLiteral("UPDATE [Distinte Bonifici] SET [EffettiEmessi] = 1"));
    apri();
    ASSERT_TRUE(f->chkEffettiEmessi->isChecked());
    bool chiusa = false;
    // Captured by reference: changing it between the two calls of Contabilizza makes the same hook
    // type a different amount.
    QString commissioni = QStringLiteral("0");
    frmDistinteBonifici::MostraElabora = [&](frmDistinteBonificiElabora& w) {
        // Modal, as the list window opens it.
        w.setWindowModality(Qt::ApplicationModal);
        w.show();
        AttivaFinestra(&w);
        // The reference fields take no focus: Tab from the amount never reaches them.
        QLineEdit* importo = w.txtImportoCommissioni->findChild<QLineEdit*>();
        ASSERT_NE(importo, nullptr);
        importo->setFocus();
        QTest::keyClick(importo, Qt::Key_Tab);
        EXPECT_FALSE(w.fraRiferimenti->isAncestorOf(QApplication::focusWidget()));
        // The Tab moved the focus away, so it is brought back. The old text is selected and
        // deleted, otherwise the digits would be added to the amount already there.
        importo->setFocus();
        importo->selectAll();
        QTest::keyClick(importo, Qt::Key_Delete);
        QTest::keyClicks(importo, commissioni);
        ui.messages.clear();
        CliccaStrumento(&w, w.acbControlli, QStringLiteral("mnuElabora"));
        chiusa = w.PremutoElabora;
    };
    f->Contabilizza();
    EXPECT_FALSE(chiusa);
    EXPECT_EQ(ultimo(), kCommissioniMancanti);
    EXPECT_EQ(vb::CLng(cn->Scalar(QStringLiteral("SELECT count(*) FROM [Prima Nota]"))), 0);

    // The account is set in the references and not in the window, so the second call passes only
    // if the posting window reads them again when it opens.
    esegui(QStringLiteral("UPDATE [Riferimenti Contabili] SET [SottCommissioniBancarie] = '0301003'"));
    commissioni = QStringLiteral("2,50");
    f->Contabilizza();
    EXPECT_TRUE(chiusa) << ultimo().toStdString();
    QStringList righe;
    db::Recordset rs;
    rs.Open(QStringLiteral("SELECT [DareAvere], [ContoPrimaNota], [ImportoMovimento] FROM [Prima Nota] "
                           "ORDER BY [NumRigaAVideo]"),
            cn);
    for (; !rs.Eof(); rs.MoveNext())
        righe << vb::AsText(rs.Fields(0).Value()) + u' ' + vb::AsText(rs.Fields(1).Value()) + u' ' +
                     QString::number(vb::CDbl(rs.Fields(2).Value()), 'f', 2);
    rs.Close();
    // Only due date 11 is posted, 400.00; due date 10, the "TR", is left out. The bank has no
    // account of its own here, so the company's 0101002 is credited with 400.00 + 2.50.
    EXPECT_EQ(righe, QStringList({"D 0201001 400.00", "D 0301003 2.50", "A 0101002 402.50"}));
    EXPECT_EQ(vb::CLng(cn->Scalar(QStringLiteral("SELECT count(*) FROM [Scadenziario] WHERE [Numero Progressivo] = 11 "
                                                 "AND [Contabilizzato] = 1"))),
              1);
}

// A company given the standard references over its own posts the list with its
// commissions from the keyboard, no reference set by hand: the commission account
// and the transfer causal come from the standard row.
TEST_P(EmissioneDistinte, ContabilizzazioneConIRiferimentiStandard) {
    esegui(QStringLiteral("UPDATE [Tabella Azienda] SET [SottocontoClienti] = '0105001', [SottocontoFornitori] = '0201001', "
                          "[SottocontoBanca] = '0101002'"));
    // These values are put there to be replaced. The window must later show 3101008 and 43, which
    // can then come only from the standard row and not from what the company had before.
    esegui(QStringLiteral("UPDATE [Riferimenti Contabili] SET [SottCommissioniBancarie] = '0301003', "
                          "[CausPagamentoFornBonifico] = 'ZZ'"));
    {
        // The inner block sets the order of the cleanup: the source database is disconnected
        // first, then the loader goes, and last the temporary directory with the copied file.
        QTemporaryDir dir;
        const QString prototipo = dir.filePath(QStringLiteral("Ravo.mdb"));
        ASSERT_TRUE(QFile::copy(ravo::test::PrototipoDiProva(), prototipo));
        // QFile::copy keeps the permissions of the source, which may be read-only; the copy is
        // made writable before it is opened as a database.
        QFile::setPermissions(prototipo, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        clsCaricaTabelleStandard standard;
        standard.ConnettiDatabaseOrigine(Variant(prototipo));
        standard.cn = cn;
        ASSERT_TRUE(standard.CaricaRiferimentiContabiliStandard(nullptr));
        standard.DisconnettiDatabase();
    }
    esegui(QStringLiteral("UPDATE [Scadenziario] SET [Emesso] = 1"));
    esegui(QStringLiteral("UPDATE [Distinte Bonifici] SET [EffettiEmessi] = 1"));
    apri();
    bool chiusa = false;
    frmDistinteBonifici::MostraElabora = [&](frmDistinteBonificiElabora& w) {
        w.setWindowModality(Qt::ApplicationModal);
        w.show();
        AttivaFinestra(&w);
        // Neither field is filled by the test. From here on it only types the amount, so the
        // posting has to work with what the references gave the window.
        EXPECT_EQ(w.txtSottocontoCommissioni->text(), QStringLiteral("3101008"));
        EXPECT_EQ(w.txtCausaleBonifici->text(), QStringLiteral("43"));
        QLineEdit* importo = w.txtImportoCommissioni->findChild<QLineEdit*>();
        ASSERT_NE(importo, nullptr);
        importo->setFocus();
        importo->selectAll();
        QTest::keyClick(importo, Qt::Key_Delete);
        QTest::keyClicks(importo, QStringLiteral("2,50"));
        ui.messages.clear();
        CliccaStrumento(&w, w.acbControlli, QStringLiteral("mnuElabora"));
        chiusa = w.PremutoElabora;
    };
    f->Contabilizza();
    EXPECT_TRUE(chiusa) << ultimo().toStdString();
    QStringList righe;
    db::Recordset rs;
    rs.Open(QStringLiteral("SELECT [DareAvere], [ContoPrimaNota], [ImportoMovimento], [CodiceCausale] FROM [Prima Nota] "
                           "ORDER BY [NumRigaAVideo]"),
            cn);
    for (; !rs.Eof(); rs.MoveNext())
        righe << vb::AsText(rs.Fields(0).Value()) + u' ' + vb::AsText(rs.Fields(1).Value()) + u' ' +
                     QString::number(vb::CDbl(rs.Fields(2).Value()), 'f', 2) + u' ' + vb::AsText(rs.Fields(3).Value());
    rs.Close();
    // The causal read with each row shows that 43 is used on the whole registration, the
    // commissions and the bank included.
    EXPECT_EQ(righe, QStringList({"D 0201001 400.00 43", "D 3101008 2.50 43", "A 0101002 402.50 43"}));
}

// What another workstation or window stored since the list was loaded: a reload
// shows it (the due dates' bank columns, the issue), and a second copy of the
// window opened afterwards shows the list as stored.
TEST_P(EmissioneDistinte, RicaricaMostraIlMemorizzato) {
    apri();
    ASSERT_EQ(f->vsScadenze->Rows(), 3);
    EXPECT_FALSE(f->chkEffettiEmessi->isChecked());
    EXPECT_EQ(f->vsScadenze->TextMatrix(2, 6), QStringLiteral("Banca Nord"));
    // Written straight to the archive while the first window keeps the list loaded, so what it
    // shows is now out of date until it reloads.
    esegui(QStringLiteral("UPDATE [Scadenziario] SET [Descrizione Banca] = 'Banca Sud', [Descrizione Agenzia] = 'Filiale Bari', "
                          "[Emesso] = 1"));
    esegui(QStringLiteral("UPDATE [Distinte Bonifici] SET [EffettiEmessi] = 1"));
    // A second window beside the first, which stays open: it must read the archive, and not
    // anything the first one has loaded.
    auto g = std::make_unique<frmDistinteBonifici>();
    g->resize(900, 560);
    g->show();
    g->activateWindow();   // no window manager on a bare X server does it
    ASSERT_TRUE(QTest::qWaitForWindowActive(g.get()));
    DigitaTesto(g->txtNumeroDistinta, QStringLiteral("1"));
    QTest::keyClick(g->txtNumeroDistinta, Qt::Key_Tab);
    EXPECT_TRUE(g->chkEffettiEmessi->isChecked());
    EXPECT_EQ(g->vsScadenze->TextMatrix(2, 6), QStringLiteral("Banca Sud"));
    g.reset();
    // The first window has to be active again before its toolbar is clicked. The answer queued
    // next is for the question that the reload asks.
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
    ui.answer(vbYes);
    CliccaStrumento(f.get(), f->acbControlli, QStringLiteral("mnuRipristina"));
    EXPECT_TRUE(f->chkEffettiEmessi->isChecked());
    EXPECT_EQ(f->vsScadenze->TextMatrix(2, 6), QStringLiteral("Banca Sud"));
    EXPECT_EQ(f->vsScadenze->TextMatrix(2, 7), QStringLiteral("Filiale Bari"));
}

TEST_P(EmissioneDistinte, StampaDellaDistinta) {
    clsKelmo_RegistraAnteprima(true);
    apri();
    EXPECT_EQ(stampaCon(f.get(), f->acbControlli, 1), 1u);
    ASSERT_FALSE(pagine.empty());
    EXPECT_TRUE(ha(QStringLiteral("STAMPA DISTINTA BONIFICI")));
    EXPECT_TRUE(ha(QStringLiteral("Via Dante 5"))) << "the business site, not the fiscal domicile";
    EXPECT_TRUE(ha(QStringLiteral("Tratta "))) << "a TR due date's description";
    EXPECT_TRUE(ha(QStringLiteral("Bonifico")));
    // The page total is the sum of the two rows, -600 - 400 = -1000, written with the thousands
    // separator and the two decimals set in SetUp.
    EXPECT_TRUE(ha(QStringLiteral("-600,00")));
    EXPECT_TRUE(ha(QStringLiteral("-1.000,00"))) << "the total";
    // One line per row, in row order.
    const std::vector<QString> t = testi();
    // The position of a text in the order in which the page model holds it; comparing two
    // positions gives the order of the printed rows.
    const auto pos = [&](const QString& s) { return std::find(t.begin(), t.end(), s) - t.begin(); };
    EXPECT_LT(pos(QStringLiteral("Fornitore 000200")), pos(QStringLiteral("Fornitore 000300")));
    EXPECT_EQ(std::count(t.begin(), t.end(), QStringLiteral("Fornitore 000200")), 1);

    // An issued list with unsaved changes: Yes prints the stored rows, not the grid.
    pagine.clear();
    esegui(QStringLiteral("UPDATE [Scadenziario] SET [Emesso] = 1"));
    ui.answer(vbYes);
    CliccaStrumento(f.get(), f->acbControlli, QStringLiteral("mnuRipristina"));
    // Takes the first due date, that of supplier 000200, out of the grid only. If that name is
    // still printed, the rows came from the archive.
    f->vsScadenze->RemoveItem(1);
    ui.answer(vbYes);
    EXPECT_EQ(stampaCon(f.get(), f->acbControlli, 1), 1u);
    EXPECT_TRUE(ha(QStringLiteral("Fornitore 000200")));
}

// A TEST_P runs only when its suite is instantiated. The tests must therefore hold on each
// database kind, and where the SQL differs they ask GetParam().
RAVO_BOTH_KINDS(EmissioneDistinte);

} // namespace
