// The e-invoice import window: what it proposes at opening (saved choices, the
// default-account references for what was never chosen, the start folder, the
// series), the checks and lists of its code fields, the source tabs, and the
// choices saved however it closes.
#include "CartellaImmagini.h"
#include "controls/ActiveBar.h"
#include "core/clsRiferimentiStandard.h"
#include "einvoiceimport/frmImportFattureXML.h"
#include "inputs/TextBoxDate.h"
#include "reference_tables/tests/ReferenceTest.h"
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>

using namespace ravo;
using namespace ravo::client;
using namespace ravo::test;

namespace {

// Each saved choice of the window is keyed by this prefix plus a name. ChiusuraSalva deletes and
// counts rows by the same text, so the two must stay equal. The start folder has a key of another
// prefix and is not among those rows.
const QString kPrefissoImport = QStringLiteral("Import fatture XML: ");

// Fixture holding one window at a time over a small set of tables. The two function hooks of the
// window, the list opener and today's date, are replaced for the length of a test, so no real list
// opens and the year is fixed.
class ImportFinestra : public AziendaTest {
public:
    void SetUp() override {
        AziendaTest::SetUp();
        // When the base set-up skipped or failed, the test body will not run, so neither hooks nor
        // tables are touched.
        if (IsSkipped() || HasFatalFailure()) return;
        // The hooks are static members shared by the whole program: the originals are kept here
        // for TearDown to put back.
        m_lista = frmImportFattureXML::ApriLista;
        m_oggi = frmImportFattureXML::Oggi;
        // The year of this date goes into the proposed series: 2026 gives "R2026" or "X26" in
        // SerieProposta.
        frmImportFattureXML::Oggi = [] { return QDate(2026, 3, 15); };
        // Stands in for the lists: notes which one was asked for and with what filter, then
        // answers sceltaLista as it is at that moment, so a test can change the answer between two
        // calls.
        frmImportFattureXML::ApriLista = [this](frmImportFattureXML::Lista l, const QString& filtro) {
            liste.push_back({l, filtro});
            return sceltaLista;
        };
        // Both values go into the proposed start folder: "/dati/az1" and "AZ1" give
        // "/dati/az1/SDI_FILES/AZ1/IN_FAT/DaElaborare".
        mrc::CodiceAziendaAttiva = QStringLiteral("AZ1");
        mrc::PathArchiviAzienda = QStringLiteral("/dati/az1");
        // The statements run in order, each table emptied before it is filled. A sub-account is
        // kept in three parts but referred to joined: '60', '01', '002' is 6001002. The two sales
        // causals carry a series pattern, FA an empty one and NC a NULL one.
        for (const char* sql :
             {"DELETE FROM [Causali Contabili]", "DELETE FROM [Piano Dei Conti]", "DELETE FROM [Nazioni]",
              "DELETE FROM [Pagamenti]", "DELETE FROM [Anagrafica Listini]",
              "INSERT INTO [Causali Contabili] ([CodiceCausale], [DescrizioneCausale], [SerieProposta]) VALUES "
              "('FA', 'Fattura acquisto', ''), ('NC', 'Nota credito acquisto', NULL), ('AV', 'Annotazione vendite', "
              "'R%AAA'), ('AW', 'Annotazione vendite bis', 'X%A')",
              "INSERT INTO [Piano Dei Conti] ([Gruppo], [Conto], [Sottoconto], [Descrizione]) VALUES ('40', '01', '001', "
              "'Fornitori Italia'), ('20', '05', '001', 'IVA acquisti'), ('60', '01', '001', 'Merci'), ('60', '01', "
              "'002', 'Servizi'), ('60', '02', '001', 'Spese accessorie'), ('60', '02', '002', 'Bolli')",
              "INSERT INTO [Nazioni] ([Codice Nazione], [Descrizione Nazione]) VALUES ('IT', 'Italia'), ('FR', 'Francia')",
              "INSERT INTO [Pagamenti] ([Codice Pagamento], [Descrizione Pagamento]) VALUES ('007', 'Rimessa 30 gg')",
              "INSERT INTO [Anagrafica Listini] ([Numero Listino], [Descrizione Listino]) VALUES ('03', 'Ingrosso')",
              "DELETE FROM [Riferimenti Contabili]",
              "INSERT INTO [Riferimenti Contabili] ([CausFatturaForn], [CausNotaCreditoForn], [SottIVACAcquisti], "
              "[SottCostiStandard], [SottCostiSpeseAccessori], [SottCostiSpeseBolli]) VALUES ('FA', 'NC', '2005001', "
              "'6001001', '6002001', '6002002')",
              "DELETE FROM [Tabella Azienda]",
              "INSERT INTO [Tabella Azienda] ([Ragione Sociale], [SottocontoFornitori], [Codice Nazione]) VALUES "
              "('Prova', '4001001', 'IT')"})
            cn->Execute(QString::fromLatin1(sql));
    }
    void TearDown() override {
        // The window goes first, while the hooks and the connection it may use still exist. The
        // hooks go back next, because the list one holds a pointer to this fixture.
        w.reset();
        frmImportFattureXML::ApriLista = m_lista;
        frmImportFattureXML::Oggi = m_oggi;
        mrc::CodiceAziendaAttiva.clear();
        mrc::PathArchiviAzienda.clear();
        AziendaTest::TearDown();
    }
    // Stores a value as if an earlier session had left it. The window reads its choices while
    // opening, so this must come before apri().
    void imposta(const QString& chiave, const QString& valore) {
        clsRiferimentiStandard r;
        r.cn = cn;
        r.SetRiferimentoStandard(Variant(chiave), Variant(valore));
    }
    QString letto(const QString& chiave) {
        const Variant v = cn->Scalar("SELECT [Valore riferimento] FROM [Riferimenti Standard] WHERE [Nome riferimento] = ?",
                                     {Variant(chiave)});
        // A missing row, or a NULL in it, reads as "<assente>", which keeps it apart from a value
        // stored as empty text.
        return v.isNull() ? QStringLiteral("<assente>") : vb::AsText(v);
    }
    void apri() {
        // The new window is built before the assignment destroys the old one. The loops that
        // reopen call w.reset() first, so that two windows never exist together.
        w = std::make_unique<frmImportFattureXML>();
        ASSERT_TRUE(MostraAttiva(w.get()));
        QApplication::processEvents();
    }
    void strumento(const char* nome) {
        CliccaStrumento(w.get(), w->acbControlli, nome);
        QApplication::processEvents();
    }
    bool visibile(const char* nome) {
        // Asks for the tool's own flag in its band, which follows the source tab.
        return w->acbControlli->Tool(QStringLiteral("tlbStandard"), QString::fromLatin1(nome))->Visible();
    }
    // Types into a field and leaves it with Tab.
    void esci(QLineEdit* campo, const QString& testo) {
        campo->setFocus();
        // Lets the entry handlers of the field run before typing. The series field, for one, fills
        // itself when entered empty, and would otherwise do so after the text was typed.
        QApplication::processEvents();
        DigitaTesto(campo, testo);
        QTest::keyClick(campo, Qt::Key_Tab);
        QApplication::processEvents();
    }
    std::unique_ptr<frmImportFattureXML> w;
    // Requests in the order they came. Nothing empties it during a test, so the expected sizes and
    // positions add up from one check to the next.
    std::vector<std::pair<frmImportFattureXML::Lista, QString>> liste;
    // What the next list returns; left empty, it is a list closed without a choice.
    QString sceltaLista;

private:
    std::function<QString(frmImportFattureXML::Lista, const QString&)> m_lista;
    std::function<QDate()> m_oggi;
};

// First opening: the eight references with their descriptions, nothing else, the
// invoice date, the start folder of the archive; nothing to warn about.
TEST_P(ImportFinestra, PrimaApertura) {
    apri();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Importazione fatture di acquisto in formato XML"));
    // The first six codes come from the accounting references, while the supplier sub-account
    // 4001001 and the nation IT come from the company's own row. Each description is looked up
    // from its code, so a wrong code shows in two places.
    const std::pair<QLineEdit*, QString> attesi[] = {
        {w->txtCodCausale[0], "FA"},       {w->txtDesCausale[0], "Fattura acquisto"},
        {w->txtCodCausale[1], "NC"},       {w->txtDesCausale[1], "Nota credito acquisto"},
        {w->txtSottoconto[1], "2005001"},  {w->txtDesSottoconto[1], "IVA acquisti"},
        {w->txtSottoconto[2], "6001001"},  {w->txtDesSottoconto[2], "Merci"},
        {w->txtSottoconto[3], "6002001"},  {w->txtDesSottoconto[3], "Spese accessorie"},
        {w->txtSottoconto[4], "6002002"},  {w->txtDesSottoconto[4], "Bolli"},
        {w->txtSottoconto[0], "4001001"},  {w->txtDesSottoconto[0], "Fornitori Italia"},
        {w->txtCodiceNazione, "IT"},       {w->txtDesNazione, "Italia"},
        {w->txtNumeroListino, ""},         {w->txtCodicePagamento, ""},
        {w->txtSerieDocVendite, ""},       {w->txtNomeFile, ""},
        {w->txtCartella, "/dati/az1/SDI_FILES/AZ1/IN_FAT/DaElaborare"}};
    for (const auto& [campo, valore] : attesi) EXPECT_EQ(campo->text(), valore) << campo->objectName().toStdString();
    // Only causals 0 and 1 and sub-accounts 0 to 4 have a reference to fall back on; the others
    // must stay empty, not borrow one.
    for (int i = 2; i <= 8; ++i) EXPECT_EQ(w->txtCodCausale[size_t(i)]->text(), QString()) << i;
    for (int i = 5; i <= 10; ++i) EXPECT_EQ(w->txtSottoconto[size_t(i)]->text(), QString()) << i;
    EXPECT_FALSE(w->chkShowAllegati->isChecked());
    EXPECT_FALSE(w->chkContropartiteFornitore->isChecked());
    EXPECT_TRUE(w->optDataContabilizzazione[0]->isChecked());
    EXPECT_FALSE(w->txtDataContabilizzazione->isEnabled());
    EXPECT_EQ(w->tabStandard->tabText(w->tabStandard->currentIndex()), QStringLiteral("Singolo file"));
    EXPECT_EQ(w->tabStandard2->tabText(w->tabStandard2->currentIndex()), QStringLiteral("Parametri fatture standard"));
    EXPECT_TRUE(visibile("mnuAnteprima"));
    EXPECT_FALSE(w->lblReverseCharge->isVisible());
    // The proposed codes are looked up at opening without a message and without opening a list.
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_TRUE(liste.empty());
    const QString cartella = CartellaImmagini();
    // Saving the picture is itself a check: save() returns false when the file cannot be written,
    // and the test fails.
    EXPECT_TRUE(w->grab().save(cartella + QStringLiteral("/frmImportFattureXML.png")));
    w->tabStandard2->setCurrentIndex(1);
    EXPECT_TRUE(w->grab().save(cartella + QStringLiteral("/frmImportFattureXML_reverse.png")));
    w->tabStandard2->setCurrentIndex(2);
    // Turns the source tab for the picture, and leaves it off "Singolo file" for the preview check
    // that follows.
    w->tabStandard->setCurrentIndex(1);
    EXPECT_TRUE(w->grab().save(cartella + QStringLiteral("/frmImportFattureXML_prof.png")));
    // The source tab: the preview only for a single file.
    EXPECT_FALSE(visibile("mnuAnteprima"));
    w->tabStandard->setCurrentIndex(0);
    EXPECT_TRUE(visibile("mnuAnteprima"));
}

// Saved choices against the references: a choice saved empty is replaced, a saved
// one wins; the option, check boxes and start folder as stored; codes that no
// longer exist warn while the window opens anyway.
TEST_P(ImportFinestra, ScelteSalvate) {
    // The first six members are stored before opening, the rest is what must show. In row one the
    // cost account is saved empty and becomes the reference 6001001, while the VAT account 6001002
    // beats the reference 2005001. Options "3" and "" fall back to 0, and only "1" ticks a box:
    // "x" and "2" do not. Folder positions "0", "6" and "abc" propose no folder.
    struct Caso {
        const char *costi, *iva, *data, *allegati, *contropartite, *cartella;
        const char *attesiCosti, *attesaIva;
        int opzione;
        bool dataAbilitata, allegatiSpunta, contropartiteSpunta;
        const char* cartellaAttesa;
    } casi[] = {
        {"", "6001002", "2", "1", "1", "3", "6001001", "6001002", 2, true, true, true,
         "/dati/az1/SDI_FILES/AZ1/IN_FAT/DaElaborarePrimaNota"},
        {"6001002", "", "1", "x", "0", "5", "6001002", "2005001", 1, false, false, false,
         "/dati/az1/SDI_FILES/AZ1/IN_FAT/ElaboratePrimaNota"},
        {"", "", "3", "0", "2", "0", "6001001", "2005001", 0, false, false, false, ""},
        {"", "", "", "", "", "6", "6001001", "2005001", 0, false, false, false, ""},
        {"", "", "0", "", "", "abc", "6001001", "2005001", 0, false, false, false, ""},
    };
    // Each case writes all six keys again, so nothing left by the one before can decide its
    // result.
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.cartella);
        imposta(kPrefissoImport + "costi standard", c.costi);
        imposta(kPrefissoImport + "iva c/acquisti", c.iva);
        imposta(kPrefissoImport + "data contabilizzazione", c.data);
        imposta(kPrefissoImport + "mostra allegati", c.allegati);
        imposta(kPrefissoImport + "contropartite fornitore", c.contropartite);
        // This is the key the options window writes for the settings object "prima nota": the
        // position chosen there decides the folder proposed here.
        imposta(QStringLiteral("Archivio SDI: Indice directory iniziale file import prima nota"), c.cartella);
        apri();
        EXPECT_EQ(w->txtSottoconto[2]->text(), QString::fromLatin1(c.attesiCosti));
        EXPECT_EQ(w->txtSottoconto[1]->text(), QString::fromLatin1(c.attesaIva));
        // Saved or taken from the reference, the code must have been looked up as well, not just
        // copied into the field.
        EXPECT_FALSE(w->txtDesSottoconto[1]->text().isEmpty());
        EXPECT_TRUE(w->optDataContabilizzazione[size_t(c.opzione)]->isChecked());
        // The date can be typed only with option 2; with 0 or 1 the field is disabled.
        EXPECT_EQ(w->txtDataContabilizzazione->isEnabled(), c.dataAbilitata);
        EXPECT_EQ(w->chkShowAllegati->isChecked(), c.allegatiSpunta);
        EXPECT_EQ(w->chkContropartiteFornitore->isChecked(), c.contropartiteSpunta);
        EXPECT_EQ(w->txtCartella->text(), QString::fromLatin1(c.cartellaAttesa));
        w.reset();
    }
    // A saved causal and nation that no longer exist: "Codice inesistente." for each,
    // the descriptions empty, the window open.
    imposta(kPrefissoImport + "caucont fatture", "ZZ");
    imposta(kPrefissoImport + "codice nazione", "XX");
    ui.messages.clear();
    apri();
    EXPECT_TRUE(w->isVisible());
    // The unknown code stays in its field, where the user can see and correct it; it is not
    // replaced by the reference FA.
    EXPECT_EQ(w->txtCodCausale[0]->text(), QStringLiteral("ZZ"));
    EXPECT_EQ(w->txtDesCausale[0]->text(), QString());
    EXPECT_EQ(w->txtDesNazione->text(), QString());
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[0].prompt, QStringLiteral("Codice inesistente."));
    EXPECT_EQ(ui.messages[0].title, QStringLiteral("Causale Contabile"));
    EXPECT_EQ(ui.messages[1].title, QStringLiteral("Nazioni"));
}

// The series is proposed at every opening from the causal of the sales annotation,
// replacing the one typed; entering it empty proposes it again.
TEST_P(ImportFinestra, SerieProposta) {
    // With the date fixed in 2026, 'R%AAA' becomes R2026 and 'X%A' becomes X26. A causal with an
    // empty pattern, or no causal at all, proposes nothing.
    struct Caso {
        const char *causale, *attesa;
    } casi[] = {{"AV", "R2026"}, {"AW", "X26"}, {"FA", ""}, {"", ""}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.causale);
        imposta(kPrefissoImport + "caucont annot vendite fatt", c.causale);
        apri();
        EXPECT_EQ(w->txtSerieDocVendite->text(), QString::fromLatin1(c.attesa));
        w.reset();
    }
    // The last case stored an empty causal, so this window opens without a series and the one
    // checked below can only come from the AV typed here.
    apri();
    // The page is turned first: a field on a page not shown cannot take the focus, and the checks
    // depend on entering and leaving it.
    w->tabStandard2->setCurrentIndex(1);
    esci(w->txtCodCausale[3], QStringLiteral("AV"));
    w->txtSerieDocVendite->clear();
    // Clearing alone proposes nothing; it is the entry into the empty field that does, once the
    // events are processed.
    w->txtSerieDocVendite->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(w->txtSerieDocVendite->text(), QStringLiteral("R2026"));
    // A series typed by hand is kept on leaving, in capitals; the proposal R2026 does not come
    // back over it.
    esci(w->txtSerieDocVendite, QStringLiteral("ab"));
    EXPECT_EQ(w->txtSerieDocVendite->text(), QStringLiteral("AB"));
}

// The checks of the code fields on leaving them.
TEST_P(ImportFinestra, VerificaCampi) {
    apri();
    // Numeric codes are padded to the width of their table: payment "7" becomes "007", price list
    // "3" becomes "03". A lone "0" is left as typed and refused. Letters go to capitals for nation
    // and causal, and an empty field is accepted without a message.
    struct Caso {
        int campo;   // 0 payment, 1 price list, 2 nation, 3 causal 0
        const char *digitato, *atteso, *descrizione;
        bool messaggio;
    } casi[] = {
        {0, "7", "007", "Rimessa 30 gg", false}, {0, "0", "0", "", true},    {1, "3", "03", "Ingrosso", false},
        {2, "fr", "FR", "Francia", false},       {3, "fa", "FA", "Fattura acquisto", false},
        {3, "QQ", "QQ", "", true},               {1, "", "", "", false},
    };
    // Both arrays are indexed by Caso::campo, so their order must follow the numbers given there.
    QLineEdit* campi[] = {w->txtCodicePagamento, w->txtNumeroListino, w->txtCodiceNazione, w->txtCodCausale[0]};
    QLineEdit* descrizioni[] = {w->txtDesPagamento, w->txtDesListino, w->txtDesNazione, w->txtDesCausale[0]};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.digitato);
        ui.messages.clear();
        esci(campi[c.campo], QString::fromLatin1(c.digitato));
        EXPECT_EQ(campi[c.campo]->text(), QString::fromLatin1(c.atteso));
        EXPECT_EQ(descrizioni[c.campo]->text(), QString::fromLatin1(c.descrizione));
        EXPECT_EQ(!ui.messages.empty(), c.messaggio);
        if (c.messaggio) {
            EXPECT_EQ(ui.lastMessage().prompt, QStringLiteral("Codice inesistente."));
            EXPECT_TRUE(campi[c.campo]->hasFocus());
            // A refused code holds the focus. The field is emptied and left here, or the next case
            // would start by leaving an invalid field and get its message.
            campi[c.campo]->clear();
            QTest::keyClick(campi[c.campo], Qt::Key_Tab);
        }
    }
    // No list so far, although "fr", "fa" and "QQ" are letters: nation and causal look them up as
    // codes.
    EXPECT_TRUE(liste.empty());
    // Letters in a sub-account, payment or price list: their list filtered by them.
    sceltaLista = QStringLiteral("60.01.002");
    esci(w->txtSottoconto[2], QStringLiteral("serv"));
    ASSERT_EQ(liste.size(), 1u);
    EXPECT_EQ(liste[0].first, frmImportFattureXML::Lista::Sottoconto);
    EXPECT_EQ(liste[0].second, QStringLiteral("serv"));
    // The list answers with dots, "60.01.002"; the field takes the joined form, and the
    // description is looked up from it.
    EXPECT_EQ(w->txtSottoconto[2]->text(), QStringLiteral("6001002"));
    EXPECT_EQ(w->txtDesSottoconto[2]->text(), QStringLiteral("Servizi"));
    sceltaLista = QString();
    esci(w->txtCodicePagamento, QStringLiteral("rim"));
    ASSERT_EQ(liste.size(), 2u);
    EXPECT_EQ(liste[1].first, frmImportFattureXML::Lista::Pagamento);
    // A list closed without a choice empties the field and its description.
    EXPECT_EQ(w->txtCodicePagamento->text(), QString());
    EXPECT_EQ(w->txtDesPagamento->text(), QString());
    // F4 in the field and a click on the caption open the same list.
    w->txtNumeroListino->setFocus();
    sceltaLista = QStringLiteral("03");
    // The field is empty before F4 and holds the chosen 03 before the click: the list opens in
    // both cases, taking the requests from two to four.
    QTest::keyClick(w->txtNumeroListino, Qt::Key_F4);
    QTest::mouseClick(w->lblNumListino, Qt::LeftButton);
    ASSERT_EQ(liste.size(), 4u);
    EXPECT_EQ(liste[2].first, frmImportFattureXML::Lista::Listino);
    EXPECT_EQ(liste[3].first, frmImportFattureXML::Lista::Listino);
    EXPECT_EQ(w->txtDesListino->text(), QStringLiteral("Ingrosso"));
    // A causal is never a list: letters are looked up as a code.
    esci(w->txtCodCausale[1], QStringLiteral("xy"));
    EXPECT_EQ(liste.size(), 4u);
    EXPECT_EQ(ui.lastMessage().prompt, QStringLiteral("Codice inesistente."));
}

// Every way of closing saves the 26 choices as they stand; the next opening shows them.
TEST_P(ImportFinestra, ChiusuraSalva) {
    for (const char* modo : {"Esc", "mnuEsci", "chiudi"}) {
        SCOPED_TRACE(modo);
        // Without the rows of the previous pass, the count below covers only what this closing
        // wrote, and the window opens again on the references.
        cn->Execute("DELETE FROM [Riferimenti Standard] WHERE [Nome riferimento] LIKE 'Import fatture XML:%'");
        apri();
        // setText moves no focus, so the check made on leaving the field does not run and the
        // unknown code is still there at closing.
        w->txtCodCausale[8]->setText(QStringLiteral("ZZ"));   // not valid: saved all the same
        w->txtSottoconto[2]->setText(QString());
        w->txtNumeroListino->setText(QStringLiteral("03"));
        w->chkShowAllegati->setChecked(true);
        w->optDataContabilizzazione[1]->setChecked(true);
        w->txtNomeFile->setText(QStringLiteral("/tmp/x.xml"));
        if (qstrcmp(modo, "Esc") == 0) {
            // Esc is pressed inside a field, so the window has to catch it from there.
            w->txtSerieDocVendite->setFocus();
            QTest::keyClick(w->txtSerieDocVendite, Qt::Key_Escape);
        } else if (qstrcmp(modo, "mnuEsci") == 0) {
            strumento("mnuEsci");
        } else {
            w->close();
        }
        QApplication::processEvents();
        // Closing hides the window but does not delete it: w still owns it, and it can be asked
        // until the reset below.
        EXPECT_FALSE(w->isVisible());
        EXPECT_EQ(vb::CLng(cn->Scalar("SELECT count(*) FROM [Riferimenti Standard] WHERE [Nome riferimento] LIKE "
                                      "'Import fatture XML:%'")),
                  26);
        EXPECT_EQ(letto(kPrefissoImport + "caucont fatture prof"), QStringLiteral("ZZ"));
        // Empty text, not "<assente>": the row is written even for an emptied field, and the
        // reference is not put in its place.
        EXPECT_EQ(letto(kPrefissoImport + "costi standard"), QString());
        EXPECT_EQ(letto(kPrefissoImport + "numero listino"), QStringLiteral("03"));
        EXPECT_EQ(letto(kPrefissoImport + "mostra allegati"), QStringLiteral("1"));
        // An unticked box is stored as "0", not left empty.
        EXPECT_EQ(letto(kPrefissoImport + "contropartite fornitore"), QStringLiteral("0"));
        EXPECT_EQ(letto(kPrefissoImport + "data contabilizzazione"), QStringLiteral("1"));
        EXPECT_EQ(letto(kPrefissoImport + "caucont fatture"), QStringLiteral("FA"));
        w.reset();
    }
    ui.messages.clear();
    // Shows what the last pass, the one with close(), left stored.
    apri();
    EXPECT_TRUE(w->optDataContabilizzazione[1]->isChecked());
    EXPECT_EQ(w->txtNumeroListino->text(), QStringLiteral("03"));
    EXPECT_EQ(w->txtSottoconto[2]->text(), QStringLiteral("6001001"));   // saved empty: the reference again
    // The file name set before closing is not among the saved choices, so the field starts empty.
    EXPECT_EQ(w->txtNomeFile->text(), QString());
}

// TEST_P only defines the tests; they run for the parameters instantiated here.
RAVO_BOTH_KINDS(ImportFinestra);

} // namespace
