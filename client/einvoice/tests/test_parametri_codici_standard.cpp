// The standard VAT codes of the import: loading and normalising the stored
// codes, the checks before saving (rates, natures, reverse-charge natures), the
// stored forms, and a save that fails half-way.
#include "core/clsRiferimentiStandard.h"
#include "einvoice/frmParametriFECodiciStandard.h"
#include "reference_tables/tests/ReferenceTest.h"
#include <QDir>
#include <QLineEdit>
#include <QTabWidget>

using namespace ravo;
using namespace ravo::client;
using namespace ravo::test;

namespace {

// Drives the standard VAT code window from stored settings to a save and compares what ends up in
// the database. A test plants keys with imposta(), opens the window with apri(), types or changes
// fields, presses the save tool through salva(), then reads back with letto() or a direct count.
// Keys must be planted before apri(), because the window shows what was stored when it opened. A
// save that succeeds hides the window; a refused one leaves it visible, so visibility is checked
// along with the recorded messages. SetUp() resets both tables, and the tests rely on that for
// their exact key counts.
class CodiciStandard : public AziendaTest {
public:
    void SetUp() override {
        AziendaTest::SetUp();
        // A skip or fatal failure in the base SetUp() only returns from that function, so without
        // this test the statements below would still run on a fixture that is not ready.
        if (IsSkipped() || HasFatalFailure()) return;
        cn->Execute("DELETE FROM [Riferimenti Standard] WHERE [Nome riferimento] LIKE 'Import documento FE%'");
        // The codes inserted next are then the only ones the window can find; 099 must stay out of
        // the list, since the tests use it as a code that no longer exists.
        cn->Execute("DELETE FROM [Codici Iva]");
        // Natures by position: 1 N1, 6 N6, 16 N6.1, 18 N6.3.
        cn->Execute("INSERT INTO [Codici Iva] ([Codice IVA], [Aliquota], [Descrizione Iva], "
                    "[Natura operazione fattura PA]) VALUES "
                    "('022', 22, 'Iva 22%', 0), ('010', 10, 'Iva 10%', 0), ('007', 0, 'Esente art. 15', 1), "
                    "('060', 22, 'Reverse charge', 6), ('061', 22, 'R.C. rottami', 16), "
                    "('063', 0, 'R.C. edilizia', 18), ('822', 22, 'Variante 22', 0), ('023', 0, 'R.C. edile', 18)");
    }
    void TearDown() override {
        // The window goes before the base class tears down its part; left to the member's
        // destructor, it would outlive that step.
        w.reset();
        AziendaTest::TearDown();
    }
    // Writes straight to the store, past the window's own checks and padding, so a test can plant
    // values such as "22" or a code that does not exist.
    void imposta(const QString& chiave, const QString& valore) {
        clsRiferimentiStandard r;
        r.cn = cn;
        r.SetRiferimentoStandard(Variant("Import documento FE - " + chiave), Variant(valore));
    }
    // The fallback passed here is not an empty string, so a key expected to be empty cannot be
    // confused with one that came back as the fallback.
    QString letto(const QString& chiave) {
        clsRiferimentiStandard r;
        r.cn = cn;
        return vb::AsText(r.GetRiferimentoStandard(Variant("Import documento FE - " + chiave), Variant("<assente>")));
    }
    void apri() {
        w = std::make_unique<frmParametriFECodiciStandard>();
        w->show();
        // A failed ASSERT leaves only this helper; the calling test carries on with its next line.
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
        QApplication::processEvents();
    }
    void salva() {
        CliccaStrumento(w.get(), w->acbControlli, "mnuSalva");
        QApplication::processEvents();
    }
    // Calling back() on an empty list is undefined, and one caller prints this text when no
    // message is expected.
    QString ultimo() const { return ui.messages.empty() ? QString() : ui.messages.back().prompt; }
    std::unique_ptr<frmParametriFECodiciStandard> w;
};

// An empty company: nothing at opening; a save writes all 42 keys, empty.
TEST_P(CodiciStandard, AziendaSenzaChiavi) {
    apri();
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(w->tabStandard->currentIndex(), 0);
    EXPECT_EQ(w->tabStandard->count(), 3);
    // Each tab at the default size, kept beside the test program for a look.
    const QString cartella = QCoreApplication::applicationDirPath() + QStringLiteral("/finestre");
    QDir().mkpath(cartella);
    // Events are processed after each tab change so that the page is laid out before it is
    // grabbed. The save is an expectation, so a folder that cannot be written fails the test.
    for (int t = 0; t < 3; ++t) {
        w->tabStandard->setCurrentIndex(t);
        QApplication::processEvents();
        EXPECT_TRUE(w->grab().save(cartella + QStringLiteral("/frmParametriFECodiciStandard-%1.png").arg(t)));
    }
    w->tabStandard->setCurrentIndex(0);
    salva();
    EXPECT_FALSE(w->isVisible());
    const QStringList chiavi = frmParametriFECodiciStandard::Chiavi();
    // Fatal on purpose, as the fixed indexes below need the full list. Four rate and code pairs
    // fill 0 to 7, so a nature's key sits 4 places after its code field: N1 is field 4 and key 8,
    // N6.9 R.C. is field 37 and key 41.
    ASSERT_EQ(chiavi.size(), 42);
    EXPECT_EQ(chiavi[8], QStringLiteral("Import documento FE - Codice IVA N1"));
    EXPECT_EQ(chiavi[41], QStringLiteral("Import documento FE - Codice IVA N6.9 R.C."));
    // NULL and '' both pass here because of the coalesce; the count that follows is what shows
    // that the rows exist.
    for (const QString& c : chiavi)
        EXPECT_EQ(vb::AsText(cn->Scalar("SELECT coalesce([Valore riferimento], '') FROM [Riferimenti Standard] WHERE "
                                        "[Nome riferimento] = ?", {Variant(c)})),
                  QString())
            << c.toStdString();
    EXPECT_EQ(vb::CLng(cn->Scalar("SELECT count(*) FROM [Riferimenti Standard] WHERE [Nome riferimento] LIKE "
                                  "'Import documento FE%'")),
              42);
}

// Stored values: codes normalised and described, a vanished code warned once at
// opening and written back unchanged; the stored forms of a save.
TEST_P(CodiciStandard, CaricamentoEFormeSalvate) {
    imposta("Aliquota 1", "22,00");
    imposta("Codice IVA 1", "22");
    imposta("Codice IVA N1", "099");   // no longer stored
    imposta("Codice IVA N6.3 R.C.", "63");
    apri();
    // One message for four planted keys: only 099 is unknown, and the fields left empty raise no
    // warning.
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].prompt, QStringLiteral("Codice inesistente."));
    EXPECT_EQ(w->txtCodiceIVA[0]->text(), QStringLiteral("022"));
    EXPECT_EQ(w->txtDescrizioneIVA[0]->text(), QStringLiteral("Iva 22%"));
    EXPECT_EQ(w->txtCodiceIVA[4]->text(), QStringLiteral("099"));
    EXPECT_EQ(w->txtDescrizioneIVA[4]->text(), QString());
    EXPECT_EQ(w->txtCodiceIVA[31]->text(), QStringLiteral("063"));

    // Typing: 7 becomes 007, 0 empties the field and its description.
    DigitaTesto(w->txtCodiceIVA[5], "7");
    // The code is padded and described when the field loses focus, so the Tab is needed before the
    // text is compared.
    QTest::keyClick(w->txtCodiceIVA[5], Qt::Key_Tab);
    EXPECT_EQ(w->txtCodiceIVA[5]->text(), QStringLiteral("007"));
    EXPECT_EQ(w->txtDescrizioneIVA[5]->text(), QStringLiteral("Esente art. 15"));
    DigitaTesto(w->txtCodiceIVA[5], "0");
    QTest::keyClick(w->txtCodiceIVA[5], Qt::Key_Tab);
    EXPECT_EQ(w->txtCodiceIVA[5]->text(), QString());
    EXPECT_EQ(w->txtDescrizioneIVA[5]->text(), QString());
    // Visiting a rate field and leaving it blank is enough to store "0,00". Rate 2, never entered,
    // stays empty, and the two expectations after the save hold that difference.
    DigitaTesto(w->txtAliquota[2], "");
    QTest::keyClick(w->txtAliquota[2], Qt::Key_Tab);
    salva();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(letto("Aliquota 1"), QStringLiteral("22,00"));
    EXPECT_EQ(letto("Codice IVA 1"), QStringLiteral("022"));
    EXPECT_EQ(letto("Aliquota 3"), QStringLiteral("0,00"));   // entered and left
    EXPECT_EQ(letto("Aliquota 2"), QString());
    EXPECT_EQ(letto("Codice IVA N1"), QStringLiteral("099"));
    EXPECT_EQ(letto("Codice IVA N2"), QString());
    EXPECT_EQ(letto("Codice IVA N6.3 R.C."), QStringLiteral("063"));
}

// The checks before saving, in field order; the failing field's tab comes forward.
TEST_P(CodiciStandard, ControlliPrimaDelSalvataggio) {
    // The field is an index into txtCodiceIVA and the tab counts from 0; both are read only when a
    // message is expected. Focus goes to the code field even when the message is about a rate:
    // with rate 2 at 10,00, code 022 and N1 also wrong, the single message names rate 2 and focus
    // lands on field 1 of tab 0.
    struct Caso {
        const char* nome;
        std::vector<std::pair<const char*, const char*>> valori;   // settings before opening
        const char* messaggio;                                     // "" saved
        int campo, scheda;
    } casi[] = {
        {"aliquota senza codice", {{"Aliquota 1", "22,00"}}, "Per l'aliquota 1 non è stato indicato un codice IVA compatibile", 0, 0},
        {"aliquota con codice di altra aliquota", {{"Aliquota 1", "22,00"}, {"Codice IVA 1", "010"}},
         "Per l'aliquota 1 non è stato indicato un codice IVA compatibile", 0, 0},
        {"aliquota compatibile", {{"Aliquota 1", "22,00"}, {"Codice IVA 1", "022"}}, "", 0, 0},
        {"aliquota zero non guarda il codice", {{"Aliquota 2", "0,00"}, {"Codice IVA 2", "010"}}, "", 0, 0},
        {"aliquota 2 e N1 errate: prima l'aliquota",
         {{"Aliquota 2", "10,00"}, {"Codice IVA 2", "022"}, {"Codice IVA N1", "022"}},
         "Per l'aliquota 2 non è stato indicato un codice IVA compatibile", 1, 0},
        {"N1 al 22%", {{"Codice IVA N1", "022"}}, "Per la natura IVA N1 non è stato indicato un codice IVA compatibile", 4, 0},
        {"N3.3 al 22% nella seconda scheda", {{"Codice IVA N3.3", "022"}},
         "Per la natura IVA N3.3 non è stato indicato un codice IVA compatibile", 15, 1},
        {"N6 R.C. di natura N6.1", {{"Codice IVA N6 R.C.", "061"}},
         "Per la natura IVA N6 non è stato indicato un codice IVA compatibile", 28, 2},
        {"N6.3 R.C. di natura N6.3 a qualsiasi aliquota", {{"Codice IVA N6.3 R.C.", "063"}}, "", 0, 0},
        {"822 giudicato dalla natura di 022", {{"Codice IVA N6.3 R.C.", "822"}},
         "Per la natura IVA N6.3 non è stato indicato un codice IVA compatibile", 31, 2},
        {"codice scomparso letto come aliquota 0", {{"Codice IVA N1", "099"}}, "", 0, 0},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // Every case starts with no keys, so the count after a refused save can be compared with
        // the number of settings planted.
        cn->Execute("DELETE FROM [Riferimenti Standard] WHERE [Nome riferimento] LIKE 'Import documento FE%'");
        for (const auto& [k, v] : c.valori) imposta(QString::fromUtf8(k), QString::fromUtf8(v));
        apri();
        // Drops what opening reported, such as the warning for 099, leaving only the messages of
        // the save.
        ui.messages.clear();
        salva();
        if (*c.messaggio) {
            // Exactly one message shows that checking stops at the first field that fails.
            ASSERT_EQ(ui.messages.size(), 1u);
            EXPECT_EQ(ultimo(), QString::fromUtf8(c.messaggio));
            EXPECT_TRUE(w->isVisible());
            EXPECT_EQ(w->tabStandard->currentIndex(), c.scheda);
            EXPECT_EQ(QApplication::focusWidget(), w->txtCodiceIVA[size_t(c.campo)]);
            // The count still equals the planted settings, so a refused save has added none of the
            // other keys.
            EXPECT_EQ(vb::CLng(cn->Scalar("SELECT count(*) FROM [Riferimenti Standard] WHERE [Nome riferimento] LIKE "
                                          "'Import documento FE%'")),
                      long(c.valori.size()));
        } else {
            EXPECT_TRUE(ui.messages.empty()) << ultimo().toStdString();
            EXPECT_FALSE(w->isVisible());
        }
        // apri() builds the new window before its assignment destroys the old one; resetting here
        // keeps two from being alive together.
        w.reset();
    }
}

// Rates: 100 and -100 refused, 99,99 accepted. "-100" does not fit the typing
// limit: it is put in the field as a stored value would be.
TEST_P(CodiciStandard, Aliquote) {
    apri();
    struct Caso {
        const char* digitato;
        bool accettato;
    } casi[] = {{"100", false}, {"-100", false}, {"99,99", true}};
    // The cases share one window and the accepted rate comes last, which is why the field can be
    // compared with 99,99 after the loop.
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.digitato);
        ui.messages.clear();
        AttivaFinestra(w.get());
        w->txtAliquota[0]->setFocus();
        w->txtAliquota[0]->setText(QString::fromUtf8(c.digitato));
        QTest::keyClick(w->txtAliquota[0], Qt::Key_Tab);
        EXPECT_EQ(ui.messages.empty(), c.accettato) << w->txtAliquota[0]->text().toStdString();
        if (!c.accettato) { EXPECT_EQ(ultimo(), QStringLiteral("Valore errato.")); }
        // A refused rate must keep the focus and an accepted one must let it go: for "100" the
        // right side is true, for "99,99" false.
        EXPECT_EQ(QApplication::focusWidget() == w->txtAliquota[0], !c.accettato);
    }
    EXPECT_EQ(w->txtAliquota[0]->text(), QStringLiteral("99,99"));
}

// A write refused at the 20th key: no key changed, the window open with its values.
TEST_P(CodiciStandard, ScritturaFallitaAlVentesimo) {
    imposta("Codice IVA 1", "010");
    const QStringList chiavi = frmParametriFECodiciStandard::Chiavi();
    // The refusal acts on inserts, and this key is not planted, so the save has to insert it and
    // fails there.
    RifiutaInserimento(cn, isPostgres(), "Riferimenti Standard", "Nome riferimento", chiavi[19]);
    apri();
    DigitaTesto(w->txtCodiceIVA[0], "22");
    QTest::keyClick(w->txtCodiceIVA[0], Qt::Key_Tab);
    salva();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(ultimo(), QStringLiteral("Errore durante la scrittura dei parametri."));
    // The field holds 022 by now, but the store must still give 010.
    EXPECT_EQ(letto("Codice IVA 1"), QStringLiteral("010"));
    // Only the planted key remains, so rows inserted before the refusal were undone as well.
    EXPECT_EQ(vb::CLng(cn->Scalar("SELECT count(*) FROM [Riferimenti Standard] WHERE [Nome riferimento] LIKE "
                                  "'Import documento FE%'")),
              1);
    EXPECT_EQ(w->txtCodiceIVA[0]->text(), QStringLiteral("022"));
    // Level 0 means the failed save left no transaction open on the shared connection.
    EXPECT_EQ(cn->TransactionLevel(), 0);
}

// TEST_P bodies run only for the parameters a suite is instantiated with, so without this line
// none of the tests above would execute.
RAVO_BOTH_KINDS(CodiciStandard);

} // namespace
