// The year-change window: its proposals, field checks and mandatory order, the
// call it makes, and the outcome of the real run told after its transaction.
#include "AzioniUtente.h"
#include "DiscoPiccolo.h"
#include "client/administration/frmCambioEsercizio.h"
#include "common/modRavoClient.h"
#include "controls/StatusBar.h"
#include "core/clsDB.h"
#include "fields/FormEvents.h"
#include "inputs/TextBoxDate.h"
#include "maintenance/tests/CambioEsercizioFixture.h"
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>
#include <map>

using namespace ravo;
using namespace ravo::client;
namespace mrc = ravo::client::modRavoClient;

namespace {

// The question is compared whole, the carriage return before the last sentence included, so a
// change to the window's wording has to be made here too.
const QString kDomanda2026 =
    QStringLiteral("Si chiude l'esercizio 2026 (movimenti di competenza fino al 31/12/2026) e si apre l'esercizio 2027 "
                   "(dal 01/01/2027).\rConfermi il cambio esercizio?");
// Differs from the question above only in the opening date. It is expected where the opening
// registration date is moved to 02/01/2027 while the closing stays at 31/12/2026.
const QString kDomanda2026Al0201 =
    QStringLiteral("Si chiude l'esercizio 2026 (movimenti di competenza fino al 31/12/2026) e si apre l'esercizio "
                   "2027 (dal 02/01/2027).\rConfermi il cambio esercizio?");

// The service's arguments as texts, recorded instead of running the year change.
struct CambioRegistrato : clsCambioEsercizio {
    // Fifteen Variant texts, a5 to a19 in order, then two flags: seventeen entries after one call.
    // An empty list therefore means that the service was not called, which several tests rely on.
    QStringList argomenti;
    // Null until the call. Afterwards it tells which status bar the service was given.
    const modRavoServer::BarraStato* finestra = nullptr;
    bool CambioEsercizioRavo(modRavoServer::BarraStato& f, clsPrimaNota&, clsCausaliContabili&, clsProgAzienda&,
                             const Variant& a5, const Variant& a6, const Variant& a7, const Variant& a8,
                             const Variant& a9, const Variant& a10, const Variant& a11, const Variant& a12,
                             const Variant& a13, const Variant& a14, const Variant& a15, const Variant& a16,
                             const Variant& a17, const Variant& a18, const Variant& a19, qint32 hWnd,
                             bool& Cancel) override {
        finestra = &f;
        // The position in the list follows the parameter's number, entry 0 being a5 and entry 14
        // being a19. The expected list in the test depends on this order.
        for (const Variant* v : {&a5, &a6, &a7, &a8, &a9, &a10, &a11, &a12, &a13, &a14, &a15, &a16, &a17, &a18, &a19})
            argomenti << test::T(*v);
        // The handle's value changes from run to run, so only whether it is non-zero is kept.
        // Cancel is recorded as it came in, 0 for false.
        argomenti << QString::number(hWnd != 0) << QString::number(Cancel);
        // Reports success without posting, so the window goes on to its completion message while
        // the archive stays untouched.
        return true;
    }
};

// Puts the real window on top of the database fixture. Clock and selection list are replaced by
// hooks, messages are collected in ui, and the tests read the window's public fields directly. The
// suite is instantiated at the end for both database kinds.
class FinestraCambioEsercizio : public test::CambioEsercizioFixture {
protected:
    void SetUp() override {
        CambioEsercizioFixture::SetUp();
        // A skip or a fatal failure in the base set-up returns only from that function. Without
        // this test the lines below would go on with a connection that may not exist.
        if (IsSkipped() || HasFatalFailure()) return;
        mrc::objDB = std::make_shared<clsDB>();
        // The window and the test's own SQL work through the same connection object, so rows added
        // by a test are there when the window opens.
        mrc::objDB->cn = connessione();
        // Comes back as the last Variant argument of the service, entry 14 of the recorded list.
        mrc::clientID = Variant(QStringLiteral("NODO1"));
        // A fixed day, 15 March 2027, keeps the proposed dates independent of the day the tests
        // run. The hook is static, so it must be set before a window is built and put back in
        // TearDown.
        frmCambioEsercizio::Oggi = [] { return QDate(2027, 3, 15); };
        // Stands in for the selection list: it notes which list was asked for and with what
        // filter, such as "sottoconto:cassa", and hands back the choice the test has prepared.
        frmCambioEsercizio::Lista = [this](bool causale, const QString& filtro) {
            liste << QStringLiteral("%1:%2").arg(causale ? "causale" : "sottoconto", filtro);
            return sceltaLista;
        };
        // Emptied first, so that the row inserted next is the only one the window can take its
        // codes from.
        connessione()->Execute("DELETE FROM [Riferimenti Contabili]");
        // These codes become the initial contents of the window. They have to exist in the
        // fixture's accounts and causals, since the tests also check the descriptions looked up
        // from them.
        connessione()->Execute("INSERT INTO [Riferimenti Contabili] ([CausChiusuraBilancio], [CausAperturaBilancio], "
                               "[SottUtilePerditaEse], [SottAperturaBilancio], [SottChiusuraBilancio], "
                               "[SottRisultatoEsercizio]) VALUES ('CH', 'AP', '0901001', '0901003', '0901002', '0203001')");
    }
    void TearDown() override {
        // The window goes first, while the database object and the fixture's connection are still
        // there for its destructor.
        w.reset();
        frmCambioEsercizio::Oggi = [] { return QDate::currentDate(); };
        mrc::objDB.reset();
        mrc::clientID = Variant();
        CambioEsercizioFixture::TearDown();
    }
    // Can be called again within a test: the new window is built before the old one is destroyed
    // by the assignment. A fatal assertion in here ends only this helper, not the calling test.
    void apri() {
        w = std::make_unique<frmCambioEsercizio>();
        // False when the window could not read its references, in which case there is nothing
        // worth showing.
        ASSERT_TRUE(w->Caricato());
        w->show();
        // The focus checks and the key strokes of the tests need the window to be the active one.
        test::AttivaFinestra(w.get());
        QApplication::processEvents();
    }
    // Leaves the field with a real Tab key, so the check made on leaving it runs as it does for a
    // user.
    void esci(QWidget* campo) { QTest::keyClick(campo, Qt::Key_Tab); }
    // Starts the run through the toolbar command. Calling Elabora() directly, as one test does,
    // bypasses the toolbar.
    void elabora() { test::CliccaStrumento(w.get(), w->acbControlli, QStringLiteral("mnuElabora")); }
    // Prompts only, in the order shown. Tests that care about a title, a style or the transaction
    // level read ui.messages instead.
    QStringList messaggi() const {
        QStringList t;
        for (const auto& m : ui.messages) t << m.prompt;
        return t;
    }
    QString stato() const { return w->stbStato->Panel(1)->Text(); }

    std::unique_ptr<frmCambioEsercizio> w;
    QStringList liste;
    // The code the list hook returns. It must be set before the action that opens the list.
    QString sceltaLista;
};

} // namespace

TEST_P(FinestraCambioEsercizio, ProposalsAndPicture) {
    apri();
    EXPECT_EQ(w->windowTitle(), "Cambio esercizio contabile");
    // Closing entries are registered on the first day of the new year but belong to the last day
    // of the old one, hence 01/01/2027 here and 31/12/2026 as competence.
    EXPECT_EQ(w->txtDataRegistrazioneChiusura->Text(), "01/01/2027");
    EXPECT_EQ(w->txtDataCompetenzaChiusura->Text(), "31/12/2026");
    EXPECT_EQ(w->txtDataRegistrazioneApertura->Text(), "01/01/2027");
    // This field is a plain text box, read with text(), while the other three dates are date
    // controls read with Text().
    EXPECT_EQ(w->txtDataCompetenzaApertura->text(), "01/01/2027");
    EXPECT_EQ(w->txtCausaleChiusura->text(), "CH");
    // The descriptions are not stored with the references: the window looks them up from the
    // codes, here "CH".
    EXPECT_EQ(w->txtDesCausaleChiusura->text(), "Chiusura conti");
    EXPECT_EQ(w->txtDesCausaleApertura->text(), "Apertura conti");
    EXPECT_EQ(w->txtDesProfittiPerdite->text(), "Profitti e perdite");
    EXPECT_EQ(w->txtDesBilancioChiusura->text(), "Bilancio di chiusura");
    EXPECT_EQ(w->txtDesBilancioApertura->text(), "Bilancio di apertura");
    EXPECT_EQ(w->txtDesRisultatoEsercizio->text(), "Utile (perdita) d'esercizio");
    EXPECT_EQ(w->txtDescrizioneChiusura->text(), "BILANCIO CHIUSURA");
    EXPECT_TRUE(ui.messages.empty());
    // The numbering series go on into the new year: the window says so and where they are reset.
    ASSERT_NE(w->lblNumerazione, nullptr);
    EXPECT_TRUE(w->lblNumerazione->isVisible());
    EXPECT_TRUE(w->lblNumerazione->text().contains(QStringLiteral("prosegue")));
    EXPECT_TRUE(w->lblNumerazione->text().contains(QStringLiteral("Progressivi numerazione")));
    EXPECT_TRUE(w->lblNumerazione->text().contains(QStringLiteral("Azzera i progressivi per la numerazione dei documenti")));
    // The test runs once per database kind and the picture is saved only by the run that is not on
    // PostgreSQL, so it is written once.
    if (!isPostgres()) {
        const QString png = QDir::temp().filePath("frmCambioEsercizio.png");
        EXPECT_TRUE(w->grab().save(png));
    }
}

TEST_P(FinestraCambioEsercizio, MissingOrEmptyReferences) {
    // With no row at all the window cannot load, unlike the second half of the test, where a row
    // exists but its codes are empty.
    connessione()->Execute("DELETE FROM [Riferimenti Contabili]");
    {
        frmCambioEsercizio f;
        EXPECT_FALSE(f.Caricato());
        // A window that failed to load must return from exec() at once. If it entered its event
        // loop, the test would wait there with nobody to close it.
        EXPECT_EQ(f.exec(), int(QDialog::Rejected));
        EXPECT_EQ(messaggi(), QStringList{"Mancano i dati nell'archivio Riferimenti azienda."});
    }
    ui.messages.clear();
    // One code is an empty string and the others are left null. The window must still open, and
    // the shortage is told only when the run is asked for.
    connessione()->Execute("INSERT INTO [Riferimenti Contabili] ([CausChiusuraBilancio]) VALUES ('')");
    apri();
    EXPECT_TRUE(w->txtCausaleChiusura->text().isEmpty());
    elabora();
    // Several fields are empty here, yet only the first in the order of the checks is reported,
    // and it receives the focus.
    EXPECT_EQ(messaggi(), QStringList{"Campo obbligatorio.\nCausale di chiusura"});
    EXPECT_TRUE(w->txtCausaleChiusura->hasFocus());
}

TEST_P(FinestraCambioEsercizio, MandatoryFieldsInOrder) {
    apri();
    auto fake = std::make_unique<CambioRegistrato>();
    // The raw pointer is taken before the move, which leaves fake null. It stays valid because the
    // window owns the object from then on.
    CambioRegistrato* servizio = fake.get();
    w->objCambioEsercizio = std::move(fake);
    // Emptied from the last backwards: each time the one just emptied is the first missing.
    auto testo = [](QLineEdit* e) {
        // The value is copied when the pair is built, before any field is emptied, so the second
        // function can put it back at the end.
        const QString v = e->text();
        return std::pair<std::function<void()>, std::function<void()>>{[e] { e->clear(); }, [e, v] { e->setText(v); }};
    };
    auto data = [](TextBoxDate* d) {
        // A date control counts as empty when it holds only its mask, so it is emptied by writing
        // the mask and not by clearing it.
        const QString v = d->Text();
        return std::pair<std::function<void()>, std::function<void()>>{[d] { d->SetText(QStringLiteral("__/__/____")); },
                                                                      [d, v] { d->SetText(v); }};
    };
    // The order in which the window is expected to check its nine mandatory fields. The opening
    // competence date is not among them.
    std::vector<std::pair<QWidget*, std::pair<std::function<void()>, std::function<void()>>>> ordine = {
        {w->txtCausaleChiusura, testo(w->txtCausaleChiusura)},
        {w->txtCausaleApertura, testo(w->txtCausaleApertura)},
        {w->txtBilancioChiusura, testo(w->txtBilancioChiusura)},
        {w->txtRisultatoEsercizio, testo(w->txtRisultatoEsercizio)},
        {w->txtProfittiPerdite, testo(w->txtProfittiPerdite)},
        {w->txtBilancioApertura, testo(w->txtBilancioApertura)},
        {w->txtDataRegistrazioneChiusura, data(w->txtDataRegistrazioneChiusura)},
        {w->txtDataCompetenzaChiusura, data(w->txtDataCompetenzaChiusura)},
        {w->txtDataRegistrazioneApertura, data(w->txtDataRegistrazioneApertura)}};
    // Each message names its field by the caption beside it.
    const std::map<QWidget*, QString> nomi = {
        {w->txtCausaleChiusura, "Causale di chiusura"}, {w->txtCausaleApertura, "Causale di apertura"},
        {w->txtBilancioChiusura, "Sottoconto Chiusura Bilancio"},
        {w->txtRisultatoEsercizio, "Sottonto Risultato di Esercizio"},
        {w->txtProfittiPerdite, "Sottoconto Profitti e Perdite"},
        {w->txtBilancioApertura, "Sottoconto Apertura Bilancio"},
        {w->txtDataRegistrazioneChiusura, "Data di registrazione"},
        {w->txtDataCompetenzaChiusura, "Data di competenza"},
        {w->txtDataRegistrazioneApertura, "Data di registrazione"}};
    // The first round empties the opening registration date, with the eight fields before it full.
    // The second also empties the closing competence date, which must now be named although the
    // later one is still missing. The ninth round has all nine empty and names the closing causal.
    for (auto it = ordine.rbegin(); it != ordine.rend(); ++it) {
        it->second.first();
        ui.messages.clear();
        w->Elabora();
        EXPECT_EQ(messaggi(), QStringList{"Campo obbligatorio.\n" + nomi.at(it->first)})
            << it->first->objectName().toStdString();
        // A date control passes the focus to an inner editor, so the focus may be on the field
        // itself or on a widget inside it.
        EXPECT_TRUE(it->first->hasFocus() || it->first->isAncestorOf(QApplication::focusWidget()))
            << it->first->objectName().toStdString();
    }
    for (auto& [campo, azioni] : ordine) azioni.second();
    // None of the nine attempts got as far as the service.
    EXPECT_TRUE(servizio->argomenti.isEmpty());
    // All filled: the question naming both years, then the call.
    ui.messages.clear();
    // Moved one day on from the proposal, so that the arguments show the date typed and not the
    // one the window proposed.
    w->txtDataRegistrazioneApertura->SetText("02/01/2027");
    // Text that is no date. The list below still expects 02/01/2027 twice, so the opening
    // competence passed on follows the registration date and not what this box holds.
    w->txtDataCompetenzaApertura->setText("xx");
    w->txtDescrizioneApertura->setText("APERTURA 2027");
    w->Elabora();
    // The window itself serves as the status bar. The cast compares the addresses of the same base
    // object.
    EXPECT_EQ(servizio->finestra, static_cast<modRavoServer::BarraStato*>(w.get()));
    // The fifteen Variant arguments, then "1" because a window handle was passed and "0" because
    // Cancel came in false.
    EXPECT_EQ(servizio->argomenti,
              (QStringList{"", "31/12/2026", "01/01/2027", "31/12/2026", "0901001", "CH", "BILANCIO CHIUSURA",
                           "0203001", "0901002", "0901003", "02/01/2027", "02/01/2027", "AP", "APERTURA 2027", "NODO1",
                           "1", "0"}));
    EXPECT_EQ(messaggi(), (QStringList{kDomanda2026Al0201, "Elaborazione completata con successo"}));
    EXPECT_EQ(w->result(), int(QDialog::Accepted));
}

TEST_P(FinestraCambioEsercizio, EnterRunsOnlyPastTheFieldsCheck) {
    apri();
    auto fake = std::make_unique<CambioRegistrato>();
    CambioRegistrato* servizio = fake.get();
    w->objCambioEsercizio = std::move(fake);
    test::DigitaTesto(w->txtRisultatoEsercizio, "1801");
    QTest::keyClick(w->txtRisultatoEsercizio, Qt::Key_Return);
    // Exactly one message: the field's refusal. The question about the years must not follow it.
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].title, "Inserire un sottoconto");
    EXPECT_TRUE(servizio->argomenti.isEmpty());
    EXPECT_TRUE(w->txtRisultatoEsercizio->hasFocus());

    ui.messages.clear();
    test::DigitaTesto(w->txtRisultatoEsercizio, "0203001");
    // With a valid code the same key both checks the field and starts the run, without leaving the
    // field first.
    QTest::keyClick(w->txtRisultatoEsercizio, Qt::Key_Return);
    EXPECT_FALSE(servizio->argomenti.isEmpty());
    EXPECT_EQ(messaggi(), (QStringList{kDomanda2026, "Elaborazione completata con successo"}));
}

TEST_P(FinestraCambioEsercizio, FieldChecks) {
    apri();
    // A causal is turned to upper case after its check.
    test::DigitaTesto(w->txtCausaleChiusura, "ap");
    esci(w->txtCausaleChiusura);
    // The check asks only that the causal exists, not that it suits the field: the opening causal
    // is accepted as closing causal and its description is shown.
    EXPECT_EQ(w->txtCausaleChiusura->text(), "AP");
    EXPECT_EQ(w->txtDesCausaleChiusura->text(), "Apertura conti");
    EXPECT_TRUE(ui.messages.empty());
    // A short sub-account keeps the focus.
    test::DigitaTesto(w->txtBilancioChiusura, "1801");
    esci(w->txtBilancioChiusura);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].title, "Inserire un sottoconto");
    EXPECT_TRUE(w->txtBilancioChiusura->hasFocus());
    // Text that is not a code searches the list, whose choice is checked.
    ui.messages.clear();
    // The choice is written with dots, and the field ends up with the bare code: "09.01.002"
    // becomes "0901002".
    sceltaLista = "09.01.002";
    test::DigitaTesto(w->txtBilancioChiusura, "cassa");
    esci(w->txtBilancioChiusura);
    EXPECT_EQ(liste, QStringList{"sottoconto:cassa"});
    EXPECT_EQ(w->txtBilancioChiusura->text(), "0901002");
    EXPECT_EQ(w->txtDesBilancioChiusura->text(), "Bilancio di chiusura");
    // F4 on a causal, the list's text as filter.
    liste.clear();
    sceltaLista = "CH";
    // The focus comes before the text, so F4 finds the field active with "C" still unchecked. The
    // filter expected below is that same letter.
    w->txtCausaleApertura->setFocus();
    w->txtCausaleApertura->setText("C");
    QTest::keyClick(w->txtCausaleApertura, Qt::Key_F4);
    EXPECT_EQ(liste, QStringList{"causale:C"});
    // The choice "CH" passes through the field's usual check, which fills in the description.
    EXPECT_EQ(w->txtDesCausaleApertura->text(), "Chiusura conti");
    // A date that is no date keeps the focus; a good opening date follows into the competence.
    ui.messages.clear();
    w->txtDataRegistrazioneApertura->setFocus();
    w->txtDataRegistrazioneApertura->SetText("31/02/2027");
    // The key goes to the editor inside the date control, which is where the user types.
    esci(w->txtDataRegistrazioneApertura->txtData());
    EXPECT_EQ(messaggi(), QStringList{"Data errata."});
    // The refused date kept the focus, so the correction and the second Tab happen in the same
    // field.
    w->txtDataRegistrazioneApertura->SetText("02/01/2027");
    esci(w->txtDataRegistrazioneApertura->txtData());
    EXPECT_EQ(w->txtDataCompetenzaApertura->text(), "02/01/2027");
}

TEST_P(FinestraCambioEsercizio, RealRunAndFailure) {
    // Two lines of 1000 on opposite sides, dated June 2026, give the run a balanced year to close.
    Riga("A", "0601001", "1000", "", "", "10/06/2026");
    Riga("D", "0101001", "1000", "", "", "10/06/2026");
    apri();
    elabora();
    EXPECT_EQ(messaggi(), (QStringList{kDomanda2026, "Elaborazione completata con successo"}));
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(Conta("SELECT count(*) FROM [Prima Nota] WHERE [CodiceCausale] IN ('CH', 'AP')"), 12);
    // A successful run also moves the recorded opening date on to the new year. It is the mark by
    // which 2026 counts as closed.
    EXPECT_EQ(vb::DateValue(progressivi.GetDataAperturaBilancio()).date(), QDate(2027, 1, 1));

    // A failure in the opening passes: all rolled back, told, the window kept open.
    connessione()->Execute("DELETE FROM [Prima Nota]");
    // The first run left 01/01/2027 here. Set back to 01/01/2026, so that 2026 is the open year
    // again.
    progressivi.AggiornaDataAperturaBilancio(QDateTime(QDate(2026, 1, 1), QTime()), Variant("X"), 1);
    // The three lines balance, 10 + 20 against 30, and they are the only rows that may be left
    // after the rollback.
    RigaNumero(99994, "D", "0101001", "10", "", "", "10/06/2026");
    RigaNumero(99994, "D", "0102001", "20", "", "", "10/06/2026");
    RigaNumero(99994, "A", "0202001", "30", "", "", "10/06/2026");
    ui.messages.clear();
    apri();
    elabora();
    ASSERT_EQ(ui.messages.size(), 2u);
    // Only the opening words are fixed. The full text is printed if the check fails.
    EXPECT_TRUE(ui.messages[1].prompt.startsWith("Errore non gestito. Codice: ")) << ui.messages[1].prompt.toStdString();
    EXPECT_TRUE(w->isVisible());
    // The status text must return to its resting value after a failure too.
    EXPECT_EQ(stato(), "Pronto");
    EXPECT_EQ(Conta("SELECT count(*) FROM [Prima Nota]"), 3);
    EXPECT_EQ(vb::DateValue(progressivi.GetDataAperturaBilancio()).date(), QDate(2026, 1, 1));
    // Level 0 means that no transaction was left open on the shared connection.
    EXPECT_EQ(connessione()->TransactionLevel(), 0);
}

// The company's file on a disk that fills up: the run fails with the full disk
// named, once, all rolled back; once room is made the same window runs it.
TEST_P(FinestraCambioEsercizio, DiscoPienoPoiSpazio) {
    if (isPostgres()) GTEST_SKIP() << "a full disk under the company's file is the file kind's";
    // 16 << 20 is 16,777,216 bytes, or 16 MiB.
    test::DiscoPiccolo disco(16 << 20);
    if (!disco.Montato()) GTEST_SKIP() << "this machine does not let a test mount a small file system";
    Riga("A", "0601001", "1000", "", "", "10/06/2026");
    Riga("D", "0101001", "1000", "", "", "10/06/2026");
    // Closed before the copy, so the file is copied with no connection of the fixture holding it.
    cn->Close();
    const QString file = disco.Percorso(QStringLiteral("Ravo.mdb"));
    ASSERT_TRUE(QFile::copy(databaseName(), file));
    cn = db::Connection::OpenFile(file);
    // The services and the window each hold their own reference to the connection. All of them
    // must move to the copy, or part of the work would still go to the connection closed above.
    modRavoServer::cnGlobale = mrc::objDB->cn = cn;
    cambio.cn = primaNota.cn = causali.cn = progressivi.cn = cn;
    // Filled only after the archive has been copied and opened, since both of these need room.
    ASSERT_GT(disco.Riempi(), 0);
    apri();
    elabora();
    ASSERT_EQ(ui.messages.size(), 2u) << messaggi().join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(ui.messages[1].prompt.contains(db::FraseCausa(db::CausaErrore::DiscoPieno))) << ui.messages[1].prompt.toStdString();
    // The user is told the cause, not the engine's own remark about its rollback.
    EXPECT_FALSE(ui.messages[1].prompt.contains(QLatin1String("rolled back by the engine"))) << ui.messages[1].prompt.toStdString();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(connessione()->TransactionLevel(), 0);
    EXPECT_EQ(Conta("SELECT count(*) FROM [Prima Nota]"), 2);
    // The window is not reopened: the same one must be able to run again after its failure.
    disco.FaiSpazio();
    ui.messages.clear();
    elabora();
    EXPECT_EQ(messaggi(), (QStringList{kDomanda2026, "Elaborazione completata con successo"}));
    EXPECT_EQ(Conta("SELECT count(*) FROM [Prima Nota] WHERE [CodiceCausale] IN ('CH', 'AP')"), 12);
    EXPECT_EQ(vb::DateValue(progressivi.GetDataAperturaBilancio()).date(), QDate(2027, 1, 1));
}

// By the keyboard as the user does, the clock at the end of 2026. Entries of two
// open years: the earlier is proposed, years close in order. Entries all of 2026:
// closing 2026 and opening 2027 proposed; Ctrl+R asks naming both, with no
// transaction open; No writes nothing, Yes runs. Opened again: 2026 is closed, the
// next year proposed is 2027.
TEST_P(FinestraCambioEsercizio, ProponeLEsercizioApertoEChiedePrima) {
    frmCambioEsercizio::Oggi = [] { return QDate(2026, 12, 31); };
    // Reads w at the moment of the call, so after another apri() it gives the dates of the new
    // window.
    const auto proposte = [&] {
        return QStringList{w->txtDataRegistrazioneChiusura->Text(), w->txtDataCompetenzaChiusura->Text(),
                           w->txtDataRegistrazioneApertura->Text(), w->txtDataCompetenzaApertura->text()};
    };
    // Sends the key to whatever has the focus, after making the window active again.
    const auto ctrlR = [&] {
        test::AttivaFinestra(w.get());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_R, Qt::ControlModifier);
        QApplication::processEvents();
    };
    Riga("A", "0601001", "200", "", "", "15/11/2025");
    Riga("D", "0101001", "200", "", "", "15/11/2025");
    Riga("A", "0601001", "1000", "", "", "10/03/2026");
    Riga("D", "0101001", "1000", "", "", "10/03/2026");
    apri();
    // Both years have entries, so the older is proposed: closing at 31/12/2025 and opening at
    // 01/01/2026.
    EXPECT_EQ(proposte(), (QStringList{"01/01/2026", "31/12/2025", "01/01/2026", "01/01/2026"}));
    connessione()->Execute("DELETE FROM [Prima Nota] WHERE [DataCompetenza] < ?", {Variant(QDate(2026, 1, 1))});

    // Reopened so that the proposals are worked out from the rows that remain, those of 2026.
    apri();
    EXPECT_EQ(proposte(), (QStringList{"01/01/2027", "31/12/2026", "01/01/2027", "01/01/2027"}));
    ui.answer(vbNo);
    ctrlR();
    ASSERT_EQ(messaggi(), QStringList{kDomanda2026});
    // The low three bits of the style hold the set of buttons. Masking with 7 drops the icon and
    // the default button.
    EXPECT_EQ(ui.messages[0].style & 7, vbYesNo);
    // The level is noted when the message appears. At 0, no transaction is held while the user
    // thinks.
    EXPECT_EQ(ui.messages[0].transactionLevel, 0);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(Conta("SELECT count(*) FROM [Prima Nota] WHERE [CodiceCausale] IN ('CH', 'AP')"), 0);

    ui.messages.clear();
    ui.answer(vbYes);
    ctrlR();
    EXPECT_EQ(messaggi(), (QStringList{kDomanda2026, "Elaborazione completata con successo"}));
    EXPECT_GT(Conta("SELECT count(*) FROM [Prima Nota] WHERE [CodiceCausale] = 'CH'"), 0);
    EXPECT_GT(Conta("SELECT count(*) FROM [Prima Nota] WHERE [CodiceCausale] = 'AP'"), 0);
    EXPECT_EQ(vb::DateValue(progressivi.GetDataAperturaBilancio()).date(), QDate(2027, 1, 1));

    ui.messages.clear();
    apri();
    // The clock still stands at 31/12/2026, so 2027 can only come from the opening date recorded
    // by the run.
    EXPECT_EQ(proposte(), (QStringList{"01/01/2028", "31/12/2027", "01/01/2028", "01/01/2028"}));
    if (!isPostgres()) {
        const QString cartella = QCoreApplication::applicationDirPath() + QStringLiteral("/finestre");
        // Saving a picture does not create its folder.
        QDir().mkpath(cartella);
        EXPECT_TRUE(w->grab().save(cartella + QStringLiteral("/frmCambioEsercizio.png")));
    }
}

// A fiscal year closing in June: the year with the entries runs July to June, the
// question names it by its two calendar years.
TEST_P(FinestraCambioEsercizio, EsercizioNonSolare) {
    // Must be set before the window opens. An entry of 10/03/2026 then belongs to the year from
    // 01/07/2025 to 30/06/2026.
    connessione()->Execute("UPDATE [Tabella Azienda] SET [Mese chiusura fiscale] = 6");
    Riga("A", "0601001", "1000", "", "", "10/03/2026");
    Riga("D", "0101001", "1000", "", "", "10/03/2026");
    apri();
    EXPECT_EQ(w->txtDataCompetenzaChiusura->Text(), "30/06/2026");
    EXPECT_EQ(w->txtDataRegistrazioneChiusura->Text(), "01/07/2026");
    EXPECT_EQ(w->txtDataRegistrazioneApertura->Text(), "01/07/2026");
    ui.answer(vbNo);
    elabora();
    EXPECT_EQ(messaggi(), QStringList{QStringLiteral("Si chiude l'esercizio 2025/2026 (movimenti di competenza fino al "
                                                     "30/06/2026) e si apre l'esercizio 2026/2027 (dal 01/07/2026).\r"
                                                     "Confermi il cambio esercizio?")});
    // The two rows entered above, and nothing added after the answer No.
    EXPECT_EQ(Conta("SELECT count(*) FROM [Prima Nota]"), 2);
}

// A journal compacted after the closing date stops the run: the refusal is
// titled by the window, nothing is posted.
TEST_P(FinestraCambioEsercizio, ScaricoSuccessivoTitolatoDallaFinestra) {
    Riga("A", "0601001", "1000", "", "", "10/06/2026");
    Riga("D", "0101001", "1000", "", "", "10/06/2026");
    // 1 March 2027 is later than the closing date, 31/12/2026, which is what makes the service
    // refuse.
    connessione()->Execute("UPDATE [Progressivi Azienda Ravo] SET [UltimoScaricoPN] = ?",
                           {Variant(QDateTime(QDate(2027, 3, 1), QTime()))});
    apri();
    elabora();
    // The question is still asked and confirmed first. The refusal comes from the run itself.
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_TRUE(ui.lastMessage().prompt.startsWith("La data di ultimo scarico della prima nota"));
    EXPECT_EQ(ui.lastMessage().title, w->windowTitle());
    EXPECT_EQ(Conta("SELECT count(*) FROM [Prima Nota] WHERE [CodiceCausale] IN ('CH', 'AP')"), 0);
}

RAVO_BOTH_KINDS(FinestraCambioEsercizio);
