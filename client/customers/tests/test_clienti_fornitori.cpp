// The customer and supplier window: load and save of every column, the checks
// before a save, the save as one transaction, a code taken meanwhile, the archive
// choice and the linked use, closing.
#include "core/SegretiAzienda.h"
#include "customers/frmClientiFornitori.h"
#include "inputs/TextBoxDate.h"
#include "inputs/ValutaBox.h"
#include "reference_tables/tests/ReferenceTest.h"
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QWheelEvent>
#include "common/modComuniRavo.h"
#include "controls/FormRegistry.h"
#include "controls/StatusBar.h"
#include "inputs/CommandBrowse.h"
#include "inputs/CommandMappe.h"
#include "inputs/CommandPhone.h"
#include "inputs/CommandWSFE.h"
#include <QUrlQuery>
#include "fields/FormEvents.h"
#include "fields/modFormattazioneCampi.h"
#include <cstdlib>

using namespace ravo;
using namespace ravo::client;
using namespace ravo::test;
namespace mcr = ravo::client::modComuniRavo;
namespace mfc = ravo::client::modFormattazioneCampi;

namespace {

// The two archives are separate tables with the same column names, so the helpers take the table
// as an argument. The name goes into the SQL text, in square brackets because it holds a space. It
// is also compared with kClienti to choose the sub-account a seeded row needs.
const QString kClienti = QStringLiteral("Anagrafica Clienti");
const QString kFornitori = QStringLiteral("Anagrafica Fornitori");

// Fixture of the window's tests. The usual order is to seed rows through cn, open the window, load
// a code with carica, act on w, then read the table again to see what was really stored. The tests
// are value-parameterized and run only through the RAVO_BOTH_KINDS lines at the end. Messages and
// their answers go through ui, so an answer must be queued before the action that asks.
class ClientiFornitori : public FinestraTest<frmClientiFornitori> {
public:
    // The base SetUp must come first, since it prepares what the tests use. A skip or a fatal
    // failure in it leaves only the base function, not this one, so the state is looked at again
    // before going on.
    void SetUp() override {
        FinestraTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(chiavi.isValid());
        // The key file lies in this test's own temporary directory. It must be set before a test
        // calls DaSalvare or opens a window that shows the web password. PasswordWebSenzaChiave
        // sets the path back to empty to see the window without a key.
        SegretiAzienda::ImpostaFileChiave(chiavi.filePath(QStringLiteral("AZICHIAVE.KEY")));
        // The expected texts, such as "0,00" and "10,00", count on two decimals. TotaliDeiSaldi
        // sets its own number for each case.
        mrc::Decimali_importi = 2;
    }
    // The key path and the number of decimals are global to the process. They are put back after
    // the base teardown, so that the next test does not start with this one's settings.
    void TearDown() override {
        FinestraTest::TearDown();
        SegretiAzienda::ImpostaFileChiave(QString());
        mrc::Decimali_importi = 0;
    }
    // Opens the window on one archive: "F" for suppliers, "C" for customers. The property is set
    // before the window is shown, because captions, labels and the highest code are already
    // expected to match the archive when it appears. Callers that loop close and reset w first, so
    // that each round starts from a new window.
    void apriArchivio(const QString& archivio) {
        w = std::make_unique<frmClientiFornitori>();
        w->setProperty("Property_ClienteFornitore", archivio);
        mostra();
    }
    // Loads a record as a user does: types the code and leaves the field with Tab, which runs the
    // key check. "42" becomes "000042". An accepted key sets the window's Tag to "DATI" whether or
    // not the row exists; a refused one leaves it empty.
    void carica(const QString& codice) {
        digita(w->txtCodiceCliente, codice);
        QTest::keyClick(w->txtCodiceCliente, Qt::Key_Tab);
    }
    // A minimal customer that passes every check.
    void inserisci(const QString& tabella, const QString& codice, const QString& nome) {
        // The sub-account must be of the archive's kind, 0601001 for a customer and 1401001 for a
        // supplier, because the window refuses the other one (see TipoDelSottoconto). Nation and
        // payment are filled since a save requires them. The table name cannot be a bound
        // parameter, so it is put into the text, while the values are bound.
        esegui(QStringLiteral("INSERT INTO [%1] ([Codice Cliente], [Ragione Sociale], [Codice Nazione], "
                              "[SottocontoApparten], [Codice Pagamento]) VALUES (?, ?, 'IT', ?, '001')")
                   .arg(tabella),
               {Variant(codice), Variant(nome),
                Variant(tabella == kClienti ? QStringLiteral("0601001") : QStringLiteral("1401001"))});
    }
    // Reads one stored value straight from the table, past the window, so a test sees what was
    // written and not what is on screen. The raw Variant is returned: callers turn it into text or
    // a number, or compare it as it is. Both names are replaced by a single arg call, so a percent
    // sign in one is not taken for a place marker.
    Variant colonna(const QString& tabella, const QString& codice, const QString& nome) {
        return cn->Scalar(QStringLiteral("SELECT [%1] FROM [%2] WHERE [Codice Cliente] = ?").arg(nome, tabella),
                          {Variant(codice)});
    }
    // Gives 1 for a stored code and 0 for an absent one. It tells a refused key or a deletion from
    // a row that was written.
    long righe(const QString& tabella, const QString& codice) {
        return cn->Scalar(QStringLiteral("SELECT count(*) FROM [%1] WHERE [Codice Cliente] = ?").arg(tabella),
                          {Variant(codice)})
            .toLong();
    }
    // A new directory for each test, as the framework builds a new fixture object each time. It is
    // removed with the fixture, after TearDown has already dropped the path to the key file.
    QTemporaryDir chiavi;
};

// Every column of the row as text, by lower-case name.
std::map<QString, QString> riga(const db::ConnectionPtr& cn, const QString& tabella, const QString& codice) {
    // The result is a plain copy of the row, so two snapshots taken before and after a save can be
    // compared as whole maps.
    db::Recordset rs;
    rs.Open(QStringLiteral("SELECT * FROM [%1] WHERE [Codice Cliente] = ?").arg(tabella), cn, db::LockType::ReadOnly,
            {Variant(codice)});
    std::map<QString, QString> out;
    // A code that is not stored gives an empty map. A later at() on it throws, so a missing row
    // cannot pass for an unchanged one.
    if (rs.Eof()) return out;
    for (int i = 0; i < rs.FieldCount(); ++i) {
        const Variant v = rs.Fields(i).Value();
        // Null gets a mark of its own, so a column that turns from Null to empty text counts as a
        // difference. Names are lowered so that look-ups such as "hwnd" do not depend on the case
        // the database reports.
        out[rs.Fields(i).Name().toLower()] = v.isNull() ? QStringLiteral("<Null>") : vb::AsText(v);
    }
    return out;
}

// A row with every column the window shows set to its own value is loaded and
// saved back unchanged, in both archives.
TEST_P(ClientiFornitori, OgniColonnaSopravviveCaricamentoESalvataggio) {
    // The row under test names supplier 000099 as its carrier, in both archives. The supplier is
    // therefore stored first, once, outside the loop.
    inserisci(kFornitori, QStringLiteral("000099"), QStringLiteral("Trasporti"));
    for (const QString& archivio : {QStringLiteral("C"), QStringLiteral("F")}) {
        const QString tabella = archivio == QLatin1String("C") ? kClienti : kFornitori;
        // 25 characters plus 75 make exactly 100, as checked on the next line. The ampersand and
        // the apostrophe are there because Qt captions and SQL text give them a special meaning,
        // and both must come back as typed.
        const QString lungo = QStringLiteral("Rossi & Figli l'ingrosso ") + QString(75, QLatin1Char('x'));
        ASSERT_EQ(lungo.length(), 100);
        // The column holds the stored form made by DaSalvare, not the plain text. The Null is the
        // earlier stored value: there is none yet.
        const Variant password =
            SegretiAzienda::DaSalvare(cn, Variant(QStringLiteral("segreta")), Variant::null(), QStringLiteral("Password Web"));
        // One value per column, chosen to be told apart from a default or from a neighbour's.
        // Codes and descriptions must agree with the standard rows, for instance 022 with "IVA
        // 22%" and 001 with "RIMESSA DIRETTA", because a description read again from its table
        // would otherwise look like a change. The same holds for IBAN and BBAN, which form a valid
        // pair, and for the sub-account, which follows the archive. A column added to the window
        // belongs here too.
        const std::vector<std::pair<const char*, Variant>> valori = {
            {"Codice Cliente", Variant(QStringLiteral("000042"))},
            {"Codice Iva", Variant(QStringLiteral("022"))},
            {"Descrizione Iva", Variant(QStringLiteral("IVA 22%"))},
            {"aliquota", Variant(22.0)},
            {"Numero Esenzione", Variant(QStringLiteral("ES-1"))},
            {"Data Esenzione", Variant(QStringLiteral("2020-01-15"))},
            {"Protocollo Esenzione", Variant(QStringLiteral("P7"))},
            {"Codice Pagamento", Variant(QStringLiteral("001"))},
            {"Descrizione Pagamento", Variant(QStringLiteral("RIMESSA DIRETTA"))},
            {"1 Mese Escluso", Variant(qint32(8))},
            {"2 Mese Escluso", Variant(qint32(12))},
            {"Scadenza al", Variant(qint32(10))},
            {"Numero C/C", Variant(QStringLiteral("CC 123"))},
            {"IBAN", Variant(QStringLiteral("IT60"))},
            {"BBAN", Variant(QStringLiteral("X0542811101000000123456"))},
            {"Codice valuta", Variant(QStringLiteral("16"))},
            {"Sconto %", Variant(5.5)},
            {"Sconto2 %", Variant(2.25)},
            {"Saldo", Variant(Currency::fromDouble(1234.5))},
            {"Fido", Variant(Currency::fromDouble(98765.43))},
            {"Scaglione provvigioni", Variant(QStringLiteral("3"))},
            {"Scaglione provvigioni subagente", Variant(QStringLiteral("N"))},
            {"Provvigioni su ricavo", Variant(qint32(1))},
            {"Addebito spese incasso", Variant(qint32(1))},
            {"Addebito bolli in fattura", Variant(qint32(1))},
            {"Scorporo iva", Variant(true)},
            {"Fattura riepilogativa", Variant(qint32(1))},
            {"Stampa prezzi in DDT", Variant(true)},
            {"No stampa codart docven", Variant(true)},
            {"Gestione ultimi prezzi", Variant(true)},
            {"Proposta ultimi prezzi", Variant(true)},
            {"Note su documenti vendita", Variant(QStringLiteral("Consegna dopo l'ora 9"))},
            {"Note2", Variant(QStringLiteral("Interna: l'uno\nl'altro"))},
            {"ContrCostoRic", Variant(QStringLiteral("7001001"))},
            {"SottocontoApparten",
             Variant(archivio == QLatin1String("C") ? QStringLiteral("0601001") : QStringLiteral("1401001"))},
            {"Tipo soggetto allegati", Variant(qint32(3))},
            {"No su Allegati IVA", Variant(true)},
            {"Lingua", Variant(qint32(3))},
            {"NumeroIscrizioneAlbo", Variant(QStringLiteral("ALBO-9"))},
            {"Sconto articolo %", Variant(1.5)},
            {"Sconto2 articolo %", Variant(0.75)},
            {"Codice Univoco PA", Variant(QStringLiteral("ABC1234"))},
            {"IndModalitaCorrisp", Variant(qint32(2))},
            {"IndTipoSoggettoFE", Variant(qint32(2))},
            {"Ragione Sociale", Variant(lungo)},
            {"Ragione Sociale 2", Variant(QStringLiteral("Seconda riga"))},
            {"Indirizzo", Variant(QStringLiteral("Via dell'Orto 1"))},
            {"Cap", Variant(QStringLiteral("20100"))},
            {"Località", Variant(QStringLiteral("Milano"))},
            {"Provincia", Variant(QStringLiteral("MI"))},
            {"Telefono", Variant(QStringLiteral("02 1"))},
            {"Fax", Variant(QStringLiteral("02 2"))},
            {"Cellulare", Variant(QStringLiteral("333 3"))},
            {"Telefono2", Variant(QStringLiteral("02 4"))},
            {"Fax2", Variant(QStringLiteral("02 5"))},
            {"Cellulare2", Variant(QStringLiteral("333 6"))},
            {"Partita Iva", Variant(QStringLiteral("12345678903"))},
            {"Codice Nazione", Variant(QStringLiteral("IT"))},
            {"Codice Fiscale", Variant(QStringLiteral("RSSMRA80A01H501U"))},
            {"Persona Fisica", Variant(qint32(1))},
            {"Richiesta trattamento dati", Variant(true)},
            {"Autorizzazione trattamento dati", Variant(true)},
            {"Codice selezione", Variant(QStringLiteral("AB12"))},
            {"Libero1", Variant(QStringLiteral("L1"))},
            {"Libero2", Variant(QStringLiteral("L2"))},
            {"Libero3", Variant(QStringLiteral("L3"))},
            {"Libero4", Variant(QStringLiteral("L4"))},
            {"Libero5", Variant(QStringLiteral("L5"))},
            {"Libero6", Variant(QStringLiteral("L6"))},
            {"Libero7", Variant(QStringLiteral("L7"))},
            {"Libero8", Variant(QStringLiteral("L8"))},
            {"Libero9", Variant(QStringLiteral("L9"))},
            {"Libero10", Variant(QStringLiteral("L10"))},
            {"Contatto", Variant(QStringLiteral("Sig. D'Amico"))},
            {"E-mail", Variant(QStringLiteral("a@b.it"))},
            {"PEC", Variant(QStringLiteral("a@pec.it"))},
            {"Sito Web", Variant(QStringLiteral("https://b.it/?a=1&b=2"))},
            {"User Web", Variant(QStringLiteral("utente"))},
            {"Password Web", password},
            {"Cognome", Variant(QStringLiteral("Rossi"))},
            {"Nome", Variant(QStringLiteral("Mario"))},
            {"Località nascita", Variant(QStringLiteral("Roma"))},
            {"Provincia nascita", Variant(QStringLiteral("RM"))},
            {"Nazione nascita", Variant(QStringLiteral("FR"))},
            {"Nazione Domicilio", Variant(QStringLiteral("DE"))},
            {"Data nascita", Variant(QStringLiteral("1980-01-01"))},
            {"Sesso", Variant(QStringLiteral("F"))},
            {"Note", Variant(QStringLiteral("Per l'operatore"))},
            {"Obsoleto", Variant(qint32(1))},
            {"Mezzo di trasporto", Variant(qint32(0))},
            {"FlagVettore", Variant(-1.0)},
            {"Cod Vettore", Variant(QStringLiteral("000099"))},
            {"Rag Vettore", Variant(QStringLiteral("Trasporti"))},
            {"SaldoInizPeriodo", Variant(Currency::fromDouble(100))},
            {"SaldoDarePeriodo", Variant(Currency::fromDouble(50))},
            {"SaldoAverePeriodo", Variant(Currency::fromDouble(200))},
            {"SaldoInizProgress", Variant(Currency::fromDouble(1))},
            {"SaldoDareProgress", Variant(Currency::fromDouble(2))},
            {"SaldoAvereProgress", Variant(Currency::fromDouble(3))},
        };
        // Codes of tables without standard rows: empty here, with their descriptions.
        static const char* const vuote[] = {
            "Cod agente", "Rag agente", "Cod SubAgente", "Rag Subagente", "Cod Aspetto Beni", "Des Aspetto Beni",
            "Cod Mezzo", "Des Mezzo", "Cod Porto", "Des Porto", "Codice Agenzia", "Descrizione Agenzia",
            "Codice Banca", "Descrizione Banca", "Codice Agenzia Azienda", "Codice Banca Azienda", "Codice gruppo",
            "Codice zona", "Descrizione Zona", "Codice sottozona", "Descrizione Sottozona", "Numero Listino",
            "Descrizione Listino"};
        // Names, place markers and parameters grow together, one of each per column. The database
        // pairs them by position, so an entry added to one list alone would shift the values that
        // follow.
        QStringList colonne, segnaposto;
        std::vector<Variant> parametri;
        for (const char* nome : vuote) {
            colonne << QStringLiteral("[%1]").arg(QString::fromUtf8(nome));
            segnaposto << QStringLiteral("?");
            // Empty text and not Null: riga tells the two apart, and a save that writes an empty
            // field as empty text would then show up as a difference.
            parametri.push_back(Variant(QString()));
        }
        for (const auto& [nome, valore] : valori) {
            colonne << QStringLiteral("[%1]").arg(QString::fromUtf8(nome));
            segnaposto << QStringLiteral("?");
            parametri.push_back(valore);
        }
        esegui(QStringLiteral("INSERT INTO [%1] (%2) VALUES (%3)")
                   .arg(tabella, colonne.join(QStringLiteral(", ")), segnaposto.join(QStringLiteral(", "))),
               parametri);
        // The reference is read back from the table instead of taken from the list above. This way
        // it has the database's own text form of dates and amounts, and it also covers columns the
        // list does not set.
        const auto prima = riga(cn, tabella, QStringLiteral("000042"));

        apriArchivio(archivio);
        carica(QStringLiteral("42"));
        // Fatal on purpose: if the record was not loaded, the comparisons below would say nothing
        // about the save.
        ASSERT_EQ(w->property("Tag").toString(), QStringLiteral("DATI")) << archivio.toStdString();
        EXPECT_EQ(w->txtRagioneSociale->text(), lungo);
        // The stored form is turned back into plain text for the field, which masks it. Both
        // halves matter: the right text, and an echo mode that does not show it.
        EXPECT_EQ(w->txtPasswordWeb->text(), QStringLiteral("segreta"));
        EXPECT_EQ(w->txtPasswordWeb->echoMode(), QLineEdit::Password);
        EXPECT_TRUE(w->optF->isChecked());
        // The stored month is the number 8, shown with two digits, and the description beside the
        // second month is derived from 12. The currency description likewise comes from code 16,
        // as the row itself holds no such text.
        EXPECT_EQ(w->txt1MeseEs->text(), QStringLiteral("08"));
        EXPECT_EQ(w->txtDes2MeseEs->text(), QStringLiteral("Dicembre"));
        EXPECT_EQ(w->txtDescrizioneValuta->text(), QStringLiteral("Lira italiana"));
        EXPECT_FALSE(w->DatiModificati) << "what the load wrote is no change";
        // The count is taken just before the save, so only messages raised by it fail the test,
        // each reported with its own prompt.
        const size_t messaggi = ui.messages.size();
        // mnuNuovo is the save command used throughout: it stores the record on screen and, if
        // that succeeds, goes back to key entry with an empty Tag. A refused save leaves the Tag
        // at "DATI".
        strumento(QStringLiteral("mnuNuovo"));
        EXPECT_EQ(w->property("Tag").toString(), QString()) << "saved and cleared";
        for (size_t i = messaggi; i < ui.messages.size(); ++i)
            ADD_FAILURE() << "message: " << ui.messages[i].prompt.toStdString();

        const auto dopo = riga(cn, tabella, QStringLiteral("000042"));
        for (const auto& [nome, valore] : prima) {
            // These two columns name the workstation and window holding the row. A save stamps
            // them anew, so they differ even when no data changed.
            if (nome == QLatin1String("clientname") || nome == QLatin1String("hwnd")) continue;
            if (nome == QLatin1String("password web")) {
                // The password is compared by what it reads back as, not by its stored form. The
                // test thus accepts a new stored form of the same text.
                EXPECT_EQ(SegretiAzienda::Leggi(Variant(dopo.at(nome)), QStringLiteral("Password Web")).testo,
                          QStringLiteral("segreta"));
                continue;
            }
            EXPECT_EQ(dopo.at(nome), valore) << archivio.toStdString() << " column " << nome.toStdString();
        }
        // The window is destroyed at the end of the round, so the supplier pass does not inherit
        // fields or flags from the customer one.
        w->close();
        w.reset();
    }
}

// A row of Nulls shows the defaults.
TEST_P(ClientiFornitori, RigaNullaMostraIValoriPredefiniti) {
    // The helper inserisci is not used here, because it fills the name, nation, sub-account and
    // payment. This row has a key and nothing else.
    esegui(QStringLiteral("INSERT INTO [Anagrafica Clienti] ([Codice Cliente]) VALUES ('000007')"));
    apri();
    carica(QStringLiteral("7"));
    EXPECT_EQ(w->txtCodiceCliente->text(), QStringLiteral("000007"));
    // An empty date shows as the bare mask, not as an empty text, and an empty amount as zero with
    // the fixture's two decimals.
    EXPECT_EQ(w->txtDataNascita->Text(), QStringLiteral("__/__/____"));
    EXPECT_EQ(w->txtDataEsenzione->Text(), QStringLiteral("__/__/____"));
    EXPECT_EQ(w->txtFido->Text(), QStringLiteral("0,00"));
    EXPECT_EQ(w->txtSaldo->Text(), QStringLiteral("0,00"));
    // A missing language counts as language 0, so the description beside it is filled as well.
    EXPECT_EQ(w->txtLingua->text(), QStringLiteral("0"));
    EXPECT_EQ(w->txtDesLingua->text(), QStringLiteral("Italiano"));
    for (QComboBox* c : {w->cmbTipoSoggetto, w->cmbModalitaCorrisp, w->cmbTipoSoggettoFE}) EXPECT_EQ(c->currentIndex(), 0);
    // The search takes the boxes from the window itself, so a check box added later is covered
    // without touching the test. The object name in the message tells which one failed.
    for (QCheckBox* c : w->findChildren<QCheckBox*>())
        EXPECT_EQ(c->checkState(), Qt::Unchecked) << c->objectName().toStdString();
    EXPECT_FALSE(w->txtCognome->isEnabled()) << "not a natural person";
    // No first excluded month is stored, so the field of the second one stays closed.
    EXPECT_FALSE(w->txt2MeseEs->isEnabled());
    EXPECT_TRUE(abilitato(QStringLiteral("mnuCancella")));
}

// Out-of-range list positions, grey check values, a sex other than M/F and a
// Boolean that is none: the load shows what it can and stops nowhere.
TEST_P(ClientiFornitori, ValoriMemorizzatiFuoriDominio) {
    inserisci(kClienti, QStringLiteral("000008"), QStringLiteral("Fuori"));
    // The positions 9 and 7 lie past the end of their lists and -1 before the start, and the three
    // lists are expected to fall back to position 0. The value 2 in a check column is the grey
    // state, and 'X' is neither of the two sexes.
    esegui(QStringLiteral("UPDATE [Anagrafica Clienti] SET [Tipo soggetto allegati] = 9, [IndModalitaCorrisp] = -1, "
                          "[IndTipoSoggettoFE] = 7, [Addebito spese incasso] = 2, [Sesso] = 'X', "
                          "[Persona Fisica] = 2 WHERE [Codice Cliente] = '000008'"));
    // Only the file kind lets a date column hold a text that is no date.
    if (!isPostgres())
        esegui(QStringLiteral("UPDATE [Anagrafica Clienti] SET [Data nascita] = 'abc' WHERE [Codice Cliente] = '000008'"));
    apri();
    // The load must reach the end: a field filled late is as good as one filled early, whichever
    // bad column comes first.
    carica(QStringLiteral("8"));
    EXPECT_EQ(w->txtRagioneSociale->text(), QStringLiteral("Fuori"));
    EXPECT_EQ(w->txtDataNascita->Text(), QStringLiteral("__/__/____"));
    EXPECT_EQ(w->cmbTipoSoggetto->currentIndex(), 0);
    EXPECT_EQ(w->cmbModalitaCorrisp->currentIndex(), 0);
    EXPECT_EQ(w->cmbTipoSoggettoFE->currentIndex(), 0);
    // The stored numbering is not Qt's: in the table 2 means grey, while in Qt's enum 2 is Checked
    // and 1 is PartiallyChecked. A plain cast would show this box as ticked and the save below
    // would then store another value.
    EXPECT_EQ(w->chkAddebitoSpese->checkState(), Qt::PartiallyChecked);
    EXPECT_FALSE(w->optM->isChecked());
    EXPECT_FALSE(w->optF->isChecked());
    strumento(QStringLiteral("mnuNuovo"));
    EXPECT_EQ(vb::AsText(colonna(kClienti, QStringLiteral("000008"), QStringLiteral("Addebito spese incasso"))),
              QStringLiteral("2"))
        << "the grey state is kept";
    // With neither option button ticked the save writes F, so the stored 'X' does not survive a
    // save, unlike the grey check value above.
    EXPECT_EQ(vb::AsText(colonna(kClienti, QStringLiteral("000008"), QStringLiteral("Sesso"))), QStringLiteral("F"));
}

// Keys that are no code stay in key entry.
TEST_P(ClientiFornitori, ChiaviNonValide) {
    apri();
    // A zero, letters and blanks. Zero is the one that could be padded into a seemingly proper
    // code, so the loop also makes sure that no 000000 was stored.
    for (const char* k : {"0", "abc", "   "}) {
        // The sound counter only grows, so the refusal is seen as an increase over the value read
        // before the key was typed.
        const int beep = ui.beeps;
        carica(QString::fromUtf8(k));
        EXPECT_EQ(w->property("Tag").toString(), QString()) << k;
        EXPECT_GT(ui.beeps, beep) << k;
        EXPECT_EQ(righe(kClienti, QStringLiteral("000000")), 0);
    }
}

// One case of the check before a save: the archive, whether the electronic-invoice checks are
// switched on, how the fields are filled, and what must happen. When messaggio is null the check
// must pass without a message, and titolo and focus are not read.
struct Verifica {
    const char* caso;
    QString archivio;
    // True stores the reference "Parametri: controlli fe clienti" with value 1 for the case; false
    // leaves the row out, which turns that group of checks off.
    bool interruttore;
    // Fills the open window. It starts from a record that passes and spoils one thing, so the
    // message that comes can be traced to that one field.
    std::function<void(frmClientiFornitori&)> prepara;
    const char* messaggio;   // nullptr: passes
    const char* titolo;      // "caption" for the window's
    // The object name of the field that must have the focus afterwards, or of a control that
    // contains the focused widget.
    const char* focus;
};

// The checks, by group: the first failing one, its message, title and focus.
TEST_P(ClientiFornitori, ControlliPrimaDelSalvataggio) {
    // The nation's own code is XSM while its ISO code is SM. The San Marino cases therefore cannot
    // pass by comparing the typed nation code with "SM".
    esegui(QStringLiteral("INSERT INTO [Nazioni] ([Codice Nazione], [Descrizione Nazione], [Codice ISO], [Area Nazione]) "
                          "VALUES ('XSM', 'San Marino prova', 'SM', 2)"));
    // The base record: it passes with the invoice checks on or off and in both archives. Its
    // recipient code has 7 characters, which suits subject type 2. The cases below lean on this:
    // type 1 wants 6 characters and so fails with the same text, and type 3 wants a PEC address,
    // which the base leaves empty.
    const auto italiano = [](frmClientiFornitori& f) {
        f.txtRagioneSociale->setText(QStringLiteral("Ditta"));
        f.txtCodiceNazione->setText(QStringLiteral("IT"));
        f.txtPI->setText(QStringLiteral("12345678903"));
        f.txtIndirizzo->setText(QStringLiteral("Via Roma 1"));
        f.txtLocalità->setText(QStringLiteral("Milano"));
        f.txtCap->setText(QStringLiteral("20100"));
        f.txtProvincia->setText(QStringLiteral("MI"));
        f.cmbTipoSoggettoFE->setCurrentIndex(2);
        f.txtCodiceUnivocoPA->setText(QStringLiteral("ABCDEFG"));
        // The sub-account follows the archive that is open, so that supplier cases do not stop at
        // the wrong kind of account.
        f.txtSottoconto[0]->setText(f.Property_ClienteFornitore() == QLatin1String("F") ? QStringLiteral("1401001")
                                                                                         : QStringLiteral("0601001"));
        f.txtCodicePagamento->setText(QStringLiteral("001"));
    };
    // The foreign base is the Italian one with another nation, no province and a recipient code of
    // seven x. The small letters are deliberate: the same text is refused for an Italian subject
    // with a message that writes it in capitals, so the comparison does not depend on case.
    const auto estero = [italiano](frmClientiFornitori& f) {
        italiano(f);
        f.txtCodiceNazione->setText(QStringLiteral("FR"));
        f.txtProvincia->clear();
        f.txtCodiceUnivocoPA->setText(QStringLiteral("xxxxxxx"));
    };
    const QString C = QStringLiteral("C"), F = QStringLiteral("F");
    const std::vector<Verifica> casi = {
        {"G2 ragione sociale", C, false, [&](frmClientiFornitori& f) { italiano(f); f.txtRagioneSociale->clear(); },
         "La Ragione Sociale un campo obbligatorio.", "caption", "txtRagioneSociale"},
        {"G3 nazione", C, false, [&](frmClientiFornitori& f) { italiano(f); f.txtCodiceNazione->clear(); },
         "La Nazione e' un campo obbligatorio.", "caption", "txtCodiceNazione"},
        {"blank name passes", C, false, [&](frmClientiFornitori& f) { italiano(f); f.txtRagioneSociale->setText(QStringLiteral("  ")); },
         nullptr, nullptr, nullptr},
        {"I1 switch off", C, false, [&](frmClientiFornitori& f) { italiano(f); f.txtPI->clear(); }, nullptr, nullptr, nullptr},
        {"I1", C, true, [&](frmClientiFornitori& f) { italiano(f); f.txtPI->clear(); },
         "Indicare almeno un valore fra codice fiscale e partita IVA", "Verifica dati per fatture elettroniche", "txtPI"},
        {"I1 supplier", F, true, [&](frmClientiFornitori& f) { italiano(f); f.txtPI->clear(); }, nullptr, nullptr, nullptr},
        {"I5 cap", C, true, [&](frmClientiFornitori& f) { italiano(f); f.txtCap->setText(QStringLiteral("2010")); },
         "Il CAP deve essere lungo 5 caratteri (se necessario formattare con gli zeri a sinistra)",
         "Verifica dati per fatture elettroniche", "txtCap"},
        {"I7 provincia", C, true, [&](frmClientiFornitori& f) { italiano(f); f.txtProvincia->setText(QStringLiteral("MIL")); },
         "La provincia deve avere una lunghezza di 2 caratteri", "Verifica dati per fatture elettroniche", "txtProvincia"},
        {"I8 tipo", C, true, [&](frmClientiFornitori& f) { italiano(f); f.cmbTipoSoggettoFE->setCurrentIndex(0); },
         "Indicare la tipologia di soggetto per la fatturazione elettronica", "Verifica dati per fatture elettroniche",
         "cmbTipoSoggettoFE"},
        {"I10 ente", C, true, [&](frmClientiFornitori& f) { italiano(f); f.cmbTipoSoggettoFE->setCurrentIndex(1); },
         "Il codice SDI per gli Enti Pubblici deve essere di 6 caratteri di lunghezza",
         "Verifica dati per fatture elettroniche", "txtCodiceUnivocoPA"},
        {"I13 XXXXXXX", C, true, [&](frmClientiFornitori& f) { italiano(f); f.txtCodiceUnivocoPA->setText(QStringLiteral("xxxxxxx")); },
         "Per i soggetti italiani non si deve utilizzare il codice univoco 'XXXXXXX'",
         "Verifica dati per fatture elettroniche", "txtCodiceUnivocoPA"},
        {"I14 pec", C, true, [&](frmClientiFornitori& f) { italiano(f); f.cmbTipoSoggettoFE->setCurrentIndex(3); },
         "La PEC è un campo obbligatorio", "Verifica dati per fatture elettroniche", "txtPEC"},
        {"type 4 passes", C, true, [&](frmClientiFornitori& f) { italiano(f); f.cmbTipoSoggettoFE->setCurrentIndex(4); f.txtCodiceUnivocoPA->clear(); },
         nullptr, nullptr, nullptr},
        {"foreign passes", C, true, estero, nullptr, nullptr, nullptr},
        {"F6 provincia", C, true, [&](frmClientiFornitori& f) { estero(f); f.txtProvincia->setText(QStringLiteral("PA")); },
         "Per i soggetti stranieri la provincia non deve essere compilata", "Verifica dati per fatture elettroniche",
         "txtProvincia"},
        {"F9 tipo", C, true, [&](frmClientiFornitori& f) { estero(f); f.cmbTipoSoggettoFE->setCurrentIndex(3); },
         "Per i soggetti stranieri tipo di soggetto deve essere indicato 'Soggetto con cod. SDI'",
         "Verifica dati per fatture elettroniche", "cmbTipoSoggettoFE"},
        {"F8 San Marino", C, true, [&](frmClientiFornitori& f) { estero(f); f.txtCodiceNazione->setText(QStringLiteral("XSM")); },
         "Per i soggetti passivi d'imposta sammarinesi nel codice SDI deve essere indicato il valore '2R4GTO8'",
         "Verifica dati per fatture elettroniche", "txtCodiceUnivocoPA"},
        {"San Marino PEC passes", C, true, [&](frmClientiFornitori& f) { estero(f); f.txtCodiceNazione->setText(QStringLiteral("XSM")); f.cmbTipoSoggettoFE->setCurrentIndex(3); },
         nullptr, nullptr, nullptr},
        {"C1 sottoconto", F, false, [&](frmClientiFornitori& f) { italiano(f); f.txtSottoconto[0]->clear(); },
         "Sottoconto Ravo, campo obbligatorio.", "caption", "txtSottoconto(0)"},
        {"C2 pagamento", C, false, [&](frmClientiFornitori& f) { italiano(f); f.txtCodicePagamento->clear(); },
         "Il codice pagamento e' un campo obbligatorio.", "caption", "txtCodicePagamento"},
        {"C3 partita IVA", C, false, [&](frmClientiFornitori& f) { italiano(f); f.txtPI->setText(QStringLiteral("12345678901")); },
         "Partita IVA errata.\rVuoi correggere ?", "caption", "txtPI"},
        {"C5 codice fiscale", F, false, [&](frmClientiFornitori& f) { italiano(f); f.txtCF->setText(QStringLiteral("RSSMRA80A01H501X")); },
         "Codice fiscale errato.\rVuoi correggere ?", "caption", "txtCF"},
        // An IBAN whose check digits or CIN fail; San Marino's in the Italian shape is right.
        {"IBAN errato", F, false, [&](frmClientiFornitori& f) { italiano(f); f.txtIban->setText(QStringLiteral("IT60")); f.txtBban->setText(QStringLiteral("X0542811101000000654321")); },
         "L'IBAN 'IT60X0542811101000000654321' non è valido: le cifre di controllo dell'IBAN sono errate.", "caption",
         "txtIban"},
        {"IBAN con il CIN errato", C, false, [&](frmClientiFornitori& f) { italiano(f); f.txtIban->setText(QStringLiteral("IT64")); f.txtBban->setText(QStringLiteral("Y0542811101000000123456")); },
         "L'IBAN 'IT64Y0542811101000000123456' non è valido: il CIN dell'IBAN è errato.", "caption", "txtIban"},
        {"IBAN giusto", F, false, [&](frmClientiFornitori& f) { italiano(f); f.txtIban->setText(QStringLiteral("it60")); f.txtBban->setText(QStringLiteral("x054 2811 1010 0000 0123 456")); },
         nullptr, nullptr, nullptr},
        {"IBAN di San Marino", F, false, [&](frmClientiFornitori& f) { italiano(f); f.txtIban->setText(QStringLiteral("SM86")); f.txtBban->setText(QStringLiteral("U0322509800000000270100")); },
         nullptr, nullptr, nullptr},
        {"C3 skipped abroad", C, false, [&](frmClientiFornitori& f) { estero(f); f.txtPI->setText(QStringLiteral("FR123")); },
         nullptr, nullptr, nullptr},
    };
    for (const Verifica& v : casi) {
        // The switch is a database row and outlives the window, so it is removed before each case
        // and stored again only where the case asks for it. Without this a case with the switch
        // off would inherit the one before.
        esegui(QStringLiteral("DELETE FROM [Riferimenti Standard] WHERE [Nome riferimento] = 'Parametri: controlli fe clienti'"));
        if (v.interruttore)
            esegui(QStringLiteral("INSERT INTO [Riferimenti Standard] ([Nome riferimento], [Valore riferimento]) "
                                  "VALUES ('Parametri: controlli fe clienti', '1')"));
        // The window is opened after the switch has its value, so the case holds whether the
        // window reads it on opening or when checking.
        apriArchivio(v.archivio);
        carica(QStringLiteral("900001"));
        v.prepara(*w);
        // The user is on the last page of the tabs: the field found wrong shows all the same.
        auto* schede = w->findChild<QTabWidget*>(QStringLiteral("tabSchede"));
        ASSERT_NE(schede, nullptr);
        // Starting from the last page makes the test also prove that the check brings the page of
        // the wrong field to the front.
        schede->setCurrentIndex(schede->count() - 1);
        // A correction question gets the default answer, Yes.
        const size_t prima = ui.messages.size();
        // Called directly, so nothing is saved and the result is the check's alone. For messages
        // ending in "Vuoi correggere ?" the answer Yes means going back to the field, hence the
        // expected result is false there as well.
        const bool passa = w->Verifica_campi_obbligatori();
        if (!v.messaggio) {
            EXPECT_TRUE(passa) << v.caso;
            for (size_t i = prima; i < ui.messages.size(); ++i)
                ADD_FAILURE() << v.caso << ": " << ui.messages[i].prompt.toStdString();
        } else {
            EXPECT_FALSE(passa) << v.caso;
            // Fatal, because the next lines index the list at this very position.
            ASSERT_GT(ui.messages.size(), prima) << v.caso;
            // The message at the position counted before the call is the first one raised, which
            // is what shows the order of the checks: a later message would not be noticed here.
            EXPECT_EQ(ui.messages[prima].prompt, QString::fromUtf8(v.messaggio)) << v.caso;
            // The word "caption" stands for the window's title, which depends on the archive and
            // is known only once the window is open.
            EXPECT_EQ(ui.messages[prima].title, QString::fromUtf8(v.titolo) == QLatin1String("caption")
                                                   ? w->windowTitle()
                                                   : QString::fromUtf8(v.titolo))
                << v.caso;
            // Page changes and focus moves can be waiting in the event queue; they must be
            // delivered before the focus is looked at.
            QApplication::processEvents();
            ASSERT_NE(QApplication::focusWidget(), nullptr) << v.caso;
            // The focus may sit on the inner editor of a composite control, so the search climbs
            // from the focused widget through its parents until it meets the expected name or the
            // window itself.
            QWidget* f = QApplication::focusWidget();
            while (f && f->objectName() != QString::fromUtf8(v.focus) && f != w.get()) f = f->parentWidget();
            EXPECT_TRUE(f && f->objectName() == QString::fromUtf8(v.focus))
                << v.caso << ": focus on " << QApplication::focusWidget()->objectName().toStdString();
            // A widget on a hidden page is not visible, so this fails if the focus was set without
            // showing the page.
            EXPECT_TRUE(QApplication::focusWidget()->isVisible()) << v.caso;
        }
        // prepara leaves the fields changed. Clearing the flag lets the window close without the
        // question about unsaved data.
        w->DatiModificati = false;
        w->close();
        w.reset();
    }
}

// A failure inside the save leaves the stored row as it was and the edits on screen.
TEST_P(ClientiFornitori, SalvataggioAtomico) {
    inserisci(kClienti, QStringLiteral("000010"), QStringLiteral("Originale"));
    // The whole row is kept, not just the two fields edited below, so a partial write to another
    // column would be found too.
    const auto prima = riga(cn, kClienti, QStringLiteral("000010"));
    apri();
    carica(QStringLiteral("10"));
    digita(w->txtRagioneSociale, QStringLiteral("Cambiata"));
    digita(w->txtIndirizzo, QStringLiteral("Via Nuova"));
    // This member makes the next save fail part of the way through, and 0 lets it run to the end.
    // The fault comes after some writing has been done, which is the case the transaction has to
    // undo.
    w->guastoDopoBlocco = 3;
    strumento(QStringLiteral("mnuNuovo"));
    EXPECT_EQ(ui.lastMessage().prompt, QStringLiteral("Errore durante la scrittura del record."));
    // The failed save does not return to key entry: the record stays open and the typed text is
    // still there to be saved again.
    EXPECT_EQ(w->property("Tag").toString(), QStringLiteral("DATI"));
    EXPECT_EQ(w->txtRagioneSociale->text(), QStringLiteral("Cambiata"));
    auto dopo = riga(cn, kClienti, QStringLiteral("000010"));
    // The holder's stamp is left out of the comparison by copying the old values over the new.
    // Everything else in the row must be equal.
    dopo[QStringLiteral("clientname")] = prima.at(QStringLiteral("clientname"));
    dopo[QStringLiteral("hwnd")] = prima.at(QStringLiteral("hwnd"));
    EXPECT_EQ(dopo, prima);
    // The second save uses the same window and the edits still on screen. It shows that the
    // failure left neither the window nor its connection in a state that blocks a normal save.
    w->guastoDopoBlocco = 0;
    strumento(QStringLiteral("mnuNuovo"));
    EXPECT_EQ(vb::AsText(colonna(kClienti, QStringLiteral("000010"), QStringLiteral("Indirizzo"))), QStringLiteral("Via Nuova"));
}

// The ownership question comes once, before anything is written: No writes nothing.
TEST_P(ClientiFornitori, DomandaDiProprietaUnaVolta) {
    inserisci(kClienti, QStringLiteral("000011"), QStringLiteral("Mia"));
    apri();
    carica(QStringLiteral("11"));
    digita(w->txtRagioneSociale, QStringLiteral("Mia cambiata"));
    // A second connection plays another workstation. It must act after the load: the question
    // arises because the stamp is no longer the one this window knew.
    openAgain()->Execute(QStringLiteral("UPDATE [Anagrafica Clienti] SET [clientName] = 'ALTRO', [hWnd] = 9 "
                                        "WHERE [Codice Cliente] = '000011'"));
    // The exact count matters. A refusal followed by a general error message would give two, and a
    // question repeated during the save would do so as well.
    const size_t prima = ui.messages.size();
    ui.answer(vbNo);
    strumento(QStringLiteral("mnuNuovo"));
    EXPECT_EQ(ui.messages.size(), prima + 1) << "one question, no error message";
    EXPECT_EQ(vb::AsText(colonna(kClienti, QStringLiteral("000011"), QStringLiteral("Ragione Sociale"))), QStringLiteral("Mia"));
    // After No the record stays in data entry, so the same edit can be tried again below with the
    // answer Yes.
    EXPECT_EQ(w->property("Tag").toString(), QStringLiteral("DATI"));
    ui.answer(vbYes);
    strumento(QStringLiteral("mnuNuovo"));
    EXPECT_EQ(vb::AsText(colonna(kClienti, QStringLiteral("000011"), QStringLiteral("Ragione Sociale"))),
              QStringLiteral("Mia cambiata"));
}

// Two windows take the same proposed code: the second save is refused and the
// first customer stays as stored.
TEST_P(ClientiFornitori, StessoCodiceNuovoDaDueFinestre) {
    // An existing code fixes the numbering: the highest is 000020, so the proposed one is 000021.
    inserisci(kClienti, QStringLiteral("000020"), QStringLiteral("Esistente"));
    apri();
    EXPECT_EQ(w->txtUltimoCodice->text(), QStringLiteral("000020"));
    // The button proposes the code and opens data entry but stores nothing, so the number is not
    // reserved. This gap is what lets another workstation take it before the save.
    QTest::mouseClick(w->cmdGenera, Qt::LeftButton);
    EXPECT_EQ(w->txtCodiceCliente->text(), QStringLiteral("000021"));
    EXPECT_EQ(w->property("Tag").toString(), QStringLiteral("DATI"));
    // Another workstation stores 000021 first.
    openAgain()->Execute(QStringLiteral("INSERT INTO [Anagrafica Clienti] ([Codice Cliente], [Ragione Sociale], "
                                        "[clientName], [hWnd]) VALUES ('000021', 'Primo', 'ALTRO', 5)"));
    digita(w->txtRagioneSociale, QStringLiteral("Secondo"));
    // The required fields are filled so that the save gets past the checks and is refused because
    // of the code, not because of an empty field.
    w->txtCodiceNazione->setText(QStringLiteral("IT"));
    w->txtSottoconto[0]->setText(QStringLiteral("0601001"));
    w->txtCodicePagamento->setText(QStringLiteral("001"));
    strumento(QStringLiteral("mnuNuovo"));
    EXPECT_EQ(ui.lastMessage().prompt, QStringLiteral("Codice già utilizzato."));
    EXPECT_EQ(w->txtRagioneSociale->text(), QStringLiteral("Secondo"));
    // The refusal also refreshes the highest code, so the next proposal starts from 000021 and not
    // from the stale 000020.
    EXPECT_EQ(w->txtUltimoCodice->text(), QStringLiteral("000021")) << "read again";
    EXPECT_EQ(vb::AsText(colonna(kClienti, QStringLiteral("000021"), QStringLiteral("Ragione Sociale"))), QStringLiteral("Primo"));
}

// F3 in the key field, which the status line offers for a new code, proposes
// the code after the highest as the button does and the new record is stored
// under it; F3 with Shift does nothing.
TEST_P(ClientiFornitori, F3NuovoCodice) {
    inserisci(kClienti, QStringLiteral("000020"), QStringLiteral("Esistente"));
    apri();
    // Focus and key events reach a field as they do for a user only when its window is the active
    // one.
    attiva();
    w->txtCodiceCliente->setFocus();
    QApplication::processEvents();
    // With Shift the key must leave both the field and the mode untouched. It is tried first,
    // while the field is still empty, so a wrong reaction would be visible.
    QTest::keyClick(w->txtCodiceCliente, Qt::Key_F3, Qt::ShiftModifier);
    QApplication::processEvents();
    EXPECT_EQ(w->txtCodiceCliente->text(), QString());
    EXPECT_EQ(w->property("Tag").toString(), QString());
    QTest::keyClick(w->txtCodiceCliente, Qt::Key_F3);
    QApplication::processEvents();
    EXPECT_EQ(w->txtCodiceCliente->text(), QStringLiteral("000021"));
    EXPECT_EQ(w->property("Tag").toString(), QStringLiteral("DATI"));
    // The new record starts with the cursor on the name, which is why the following keys can be
    // typed without a click.
    EXPECT_EQ(QApplication::focusWidget(), w->txtRagioneSociale);
    QTest::keyClicks(w->txtRagioneSociale, QStringLiteral("Nuovo"));
    w->txtCodiceNazione->setText(QStringLiteral("IT"));
    w->txtSottoconto[0]->setText(QStringLiteral("0601001"));
    w->txtCodicePagamento->setText(QStringLiteral("001"));
    strumento(QStringLiteral("mnuNuovo"));
    EXPECT_EQ(vb::AsText(colonna(kClienti, QStringLiteral("000021"), QStringLiteral("Ragione Sociale"))),
              QStringLiteral("Nuovo"));
}

// The last code shown follows the saves: the first customer of an empty archive,
// then the next, each saved by Ctrl+N, shows as the last code at once.
TEST_P(ClientiFornitori, UltimoCodiceDopoIlSalvataggio) {
    // With no rows the highest code shows as 000000, and the first proposal is therefore 000001.
    esegui(QStringLiteral("DELETE FROM [Anagrafica Clienti]"));
    apri();
    attiva();
    EXPECT_EQ(w->txtUltimoCodice->text(), QStringLiteral("000000"));
    // The second round proves that the number comes from the save of the first: the window stays
    // open, so a last code read only on opening would propose 000001 again.
    for (const QString& atteso : {QStringLiteral("000001"), QStringLiteral("000002")}) {
        w->txtCodiceCliente->setFocus();
        QApplication::processEvents();
        QTest::keyClick(w->txtCodiceCliente, Qt::Key_F3);
        QApplication::processEvents();
        ASSERT_EQ(w->txtCodiceCliente->text(), atteso);
        QTest::keyClicks(w->txtRagioneSociale, QStringLiteral("Cliente ") + atteso);
        digita(w->txtCodiceNazione, QStringLiteral("IT"));
        digita(w->txtSottoconto[0], QStringLiteral("0601001"));
        digita(w->txtCodicePagamento, QStringLiteral("001"));
        // The shortcut goes to whichever field has the focus, not to the window, so it has to work
        // from inside an editor.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::ControlModifier);
        QApplication::processEvents();
        EXPECT_EQ(righe(kClienti, atteso), 1) << atteso.toStdString();
        // The row count alone would not show this: the display has to follow the save without a
        // new load or a reopened window.
        EXPECT_EQ(w->txtUltimoCodice->text(), atteso);
    }
}

// A supplier's bank or branch typed that the banks table lacks: the table's
// warning says where banks are made, the field keeps the focus.
TEST_P(ClientiFornitori, BancaInesistenteDiceDoveSiCrea) {
    // The bank itself is the row with an empty branch code. It lets the branch be tested under a
    // bank that exists.
    esegui(QStringLiteral("INSERT INTO [Banche Clienti] ([Codice Banca], [Codice Agenzia], [Descrizione], [Codice ABI]) "
                          "VALUES ('00001', '', 'Banca Uno', '05428')"));
    inserisci(kFornitori, QStringLiteral("000007"), QStringLiteral("Fornitore"));
    apriArchivio(QStringLiteral("F"));
    carica(QStringLiteral("7"));
    ASSERT_EQ(w->property("Tag").toString(), QStringLiteral("DATI"));
    // Two fields, one after the other in the same window. Typed "77" is a bank that is not stored;
    // "9" is a branch that bank 00001 lacks.
    for (auto [campo, codice] : {std::pair{w->txtCodiceBanca, "77"}, std::pair{w->txtCodiceAgenzia, "9"}}) {
        // A branch is looked up together with its bank, and the round before left a wrong bank in
        // the field. It is corrected first, so that the warning concerns the branch.
        if (campo == w->txtCodiceAgenzia) {
            digita(w->txtCodiceBanca, QStringLiteral("1"));
            QTest::keyClick(w->txtCodiceBanca, Qt::Key_Tab);
            QApplication::processEvents();
        }
        // Emptied so that the last message can only come from the field being left now.
        ui.messages.clear();
        digita(campo, QString::fromLatin1(codice));
        QTest::keyClick(campo, Qt::Key_Tab);
        QApplication::processEvents();
        const std::string nome = campo->objectName().toStdString();
        EXPECT_TRUE(ui.lastMessage().prompt.startsWith(QStringLiteral("Codice inesistente.\n"))) << nome;
        EXPECT_TRUE(ui.lastMessage().prompt.contains(QStringLiteral("Archivi > Banche clienti/fornitori"))) << nome;
        EXPECT_EQ(ui.lastMessage().title, QStringLiteral("Banche/Agenzie")) << nome;
        // Tab would normally move on. The refused code holds the focus where it is, so it can be
        // corrected at once.
        EXPECT_EQ(QApplication::focusWidget(), campo) << nome;
    }
}

// Codes have six digits. After 999999 the next would be 1000000, which does not fit, so the button
// gives a message and the window stays in key entry with no code proposed.
TEST_P(ClientiFornitori, NumerazioneEsaurita) {
    inserisci(kClienti, QStringLiteral("999999"), QStringLiteral("Ultimo"));
    apri();
    QTest::mouseClick(w->cmdGenera, Qt::LeftButton);
    EXPECT_EQ(ui.lastMessage().prompt, QStringLiteral("Numerazione clienti/fornitori esaurita."));
    EXPECT_EQ(w->property("Tag").toString(), QString());
}

// The archive chosen before the window shows: captions, labels, highest code, carrier box.
TEST_P(ClientiFornitori, ArchivioScelto) {
    // One supplier and no customer, so the highest code tells which of the two tables was read:
    // 000005 or 000000.
    inserisci(kFornitori, QStringLiteral("000005"), QStringLiteral("Fornitore"));
    // The property value and what the window must show for it. The value X stands for an unknown
    // letter and is expected to act like C.
    struct Caso { QString valore, caption, cod, sottoconto, ultimo; bool vettore; };
    for (const Caso& c : {Caso{QStringLiteral("F"), QStringLiteral("Fornitori"), QStringLiteral("Codice fornitore"), QStringLiteral("C/costi"), QStringLiteral("000005"), true},
                          Caso{QStringLiteral("C"), QStringLiteral("Clienti"), QStringLiteral("Codice cliente"), QStringLiteral("C/ricavi"), QStringLiteral("000000"), false},
                          Caso{QStringLiteral("X"), QStringLiteral("Clienti"), QStringLiteral("Codice cliente"), QStringLiteral("C/ricavi"), QStringLiteral("000000"), false}}) {
        apriArchivio(c.valore);
        EXPECT_EQ(w->windowTitle(), c.caption);
        EXPECT_EQ(w->lblCod->text(), c.cod);
        EXPECT_EQ(w->lblSottoconto[1]->text(), c.sottoconto);
        EXPECT_EQ(w->txtUltimoCodice->text(), c.ultimo);
        // isVisible needs the window to be on screen, which apriArchivio sees to.
        EXPECT_EQ(w->chkFlagVettore->isVisible(), c.vettore);
        w->close();
        w.reset();
    }
}

// Opened by F3 from another window's field: loads the code at once, Ritorno
// hands it back; closed another way it hands back nothing.
TEST_P(ClientiFornitori, FinestraCollegata) {
    inserisci(kFornitori, QStringLiteral("000012"), QStringLiteral("Vettore spa"));
    Padre padre;
    // The caller's field holds the code that was typed before F3.
    padre.campo->setText(QStringLiteral("000012"));
    w = std::make_unique<frmClientiFornitori>();
    w->setProperty("Property_ClienteFornitore", QStringLiteral("F"));
    // The link is set up before the window is shown, since the code passed here is loaded on
    // opening, without a key typed. The two link members name the fields of this window that give
    // description and code back to the caller.
    mrc::ImpostaLink(w.get(), &padre, padre.campo, w->linkCampoDescrizione(), w->linkCampoCodice(),
                     QStringLiteral("000012"), nullptr, QString());
    mostra();
    // A linked window puts the caller's title before its own, so its title cannot be used to tell
    // the archive.
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Cliente->Fornitori"));
    EXPECT_EQ(w->txtRagioneSociale->text(), QStringLiteral("Vettore spa"));
    // The caller is disabled while the linked window is open and must be enabled again on return,
    // as checked at the end.
    EXPECT_FALSE(padre.isEnabled());
    // Cleared so that the code found there later can only have been written by the return.
    padre.campo->clear();
    digita(w->txtRagioneSociale, QStringLiteral("Vettore srl"));
    // Ritorno does two things here: it stores the edit made in the linked window, and it hands the
    // code back. Both are checked below, the first in the supplier table.
    w->acbControlli->Tool(QStringLiteral("tlbStandard"), QStringLiteral("mnuRitorno"))->action()->trigger();
    QApplication::processEvents();
    EXPECT_EQ(padre.campo->text(), QStringLiteral("000012"));
    EXPECT_EQ(vb::AsText(colonna(kFornitori, QStringLiteral("000012"), QStringLiteral("Ragione Sociale"))),
              QStringLiteral("Vettore srl"));
    EXPECT_TRUE(padre.isEnabled());
}

// Closing with changes: Cancel stays, No closes without writing, Yes saves.
TEST_P(ClientiFornitori, ChiusuraEChiaviDellaFinestra) {
    inserisci(kClienti, QStringLiteral("000030"), QStringLiteral("Trenta"));
    apri();
    carica(QStringLiteral("30"));
    // Enter in a note is a new line, not a save.
    w->txtNote->setFocus();
    // The keys are typed, not set by code, so that they count as the user's change and the Return
    // key takes the path it takes in real use.
    QTest::keyClicks(w->txtNote, QStringLiteral("riga"));
    QTest::keyClick(w->txtNote, Qt::Key_Return);
    EXPECT_EQ(w->property("Tag").toString(), QStringLiteral("DATI"));
    EXPECT_TRUE(w->DatiModificati);
    ui.answer(vbCancel);
    // close() returns false when the window refuses. The answer Cancel is queued before it, as the
    // question is asked inside the call.
    EXPECT_FALSE(w->close());
    EXPECT_EQ(ui.lastMessage().title, QStringLiteral("Clienti - Dati modificati"));
    ui.answer(vbYes);
    EXPECT_TRUE(w->close());
    // The expected value includes the line break made by the Return key above.
    EXPECT_EQ(vb::AsText(colonna(kClienti, QStringLiteral("000030"), QStringLiteral("Note"))), QStringLiteral("riga\n"))
        << "a new line is kept: only blanks are trimmed";

    apri();
    carica(QStringLiteral("30"));
    digita(w->txtRagioneSociale, QStringLiteral("Non salvata"));
    ui.answer(vbNo);
    // Escape closes the window through the same question as the close button, so No must drop the
    // typed name. The row still has the old one.
    QTest::keyClick(w->txtRagioneSociale, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(vb::AsText(colonna(kClienti, QStringLiteral("000030"), QStringLiteral("Ragione Sociale"))), QStringLiteral("Trenta"));
}

// The pages by the keyboard from a field of the first: Ctrl+Tab and Ctrl+PgDn, and
// Alt with each title's letter, with the focus on the page's first field.
TEST_P(ClientiFornitori, PagineDaTastiera) {
    inserisci(kClienti, QStringLiteral("000031"), QStringLiteral("Trentuno"));
    apri();
    carica(QStringLiteral("31"));
    auto* schede = w->findChild<QTabWidget*>(QStringLiteral("tabSchede"));
    ASSERT_NE(schede, nullptr);
    EXPECT_EQ(schede->tabText(1), QStringLiteral("Contabilità e fatturazione"));
    // The steps are a chain and their order matters: each starts on the page the one before left.
    // From page 0, Ctrl+Tab gives 1 and Ctrl+PgDn 2; Alt+L then gives 3, Alt+G 0 and Alt+T 1, and
    // Ctrl+PgUp goes back to 0.
    const struct {
        Qt::Key tasto;
        Qt::KeyboardModifiers mod;
        int pagina;
    } casi[] = {{Qt::Key_Tab, Qt::ControlModifier, 1}, {Qt::Key_PageDown, Qt::ControlModifier, 2},
                {Qt::Key_L, Qt::AltModifier, 3},     {Qt::Key_G, Qt::AltModifier, 0},
                {Qt::Key_T, Qt::AltModifier, 1},     {Qt::Key_PageUp, Qt::ControlModifier, 0}};
    // The page's first field as the user reads it: the topmost, then leftmost, that takes
    // Tab (fields within a line's height, a frame's caption, count as one row).
    const auto primoCampo = [](QWidget* pagina) {
        QWidget* primo = nullptr;
        QPoint dove;
        // All descendants are looked at, not just direct children, since the fields can lie inside
        // frames.
        for (QWidget* c : pagina->findChildren<QWidget*>()) {
            // Left out are widgets that are disabled, hidden, not reachable by Tab, or that pass
            // their focus on to another widget. isVisibleTo asks about the page, so the answer
            // does not depend on which page is in front.
            if (!c->isEnabled() || !c->isVisibleTo(pagina) || !(c->focusPolicy() & Qt::TabFocus) || c->focusProxy())
                continue;
            // The point is the middle of the left edge, in the page's coordinates. Using the
            // middle lets controls of different height on one line compare as equal, wherever they
            // are nested.
            const QPoint p = c->mapTo(pagina, QPoint(0, c->height() / 2));
            // Two cases replace the choice so far: a widget more than 20 pixels higher, or one
            // within 20 pixels and further left. With heights 40 and 55 the two share a row and
            // the smaller x wins; with 40 and 70 the upper one wins whatever its x.
            if (!primo || p.y() < dove.y() - 20 || (std::abs(p.y() - dove.y()) <= 20 && p.x() < dove.x())) {
                primo = c;
                dove = p;
            }
        }
        return primo;
    };
    w->txtRagioneSociale->setFocus();
    for (const auto& c : casi) {
        // The key goes to the field that has the focus, so each step also shows that the shortcut
        // works from the page reached before.
        QTest::keyClick(QApplication::focusWidget(), c.tasto, c.mod);
        EXPECT_EQ(schede->currentIndex(), c.pagina) << c.pagina;
        QWidget* fuoco = QApplication::focusWidget();
        ASSERT_NE(fuoco, nullptr);
        EXPECT_TRUE(schede->widget(c.pagina)->isAncestorOf(fuoco)) << c.pagina;
        QWidget* primo = primoCampo(schede->widget(c.pagina));
        ASSERT_NE(primo, nullptr);
        // The focused widget may be the inner editor of a composite control, so being inside the
        // expected one is accepted too.
        EXPECT_TRUE(fuoco == primo || primo->isAncestorOf(fuoco))
            << c.pagina << ": " << fuoco->objectName().toStdString() << " instead of " << primo->objectName().toStdString();
        if (c.pagina == 1) {
            // This page's first field is also named outright, which checks the geometric rule
            // above against a known answer.
            EXPECT_EQ(fuoco, w->txtSottoconto[0]) << fuoco->objectName().toStdString();
        }
    }
    ui.answer(vbNo);
    w->close();
}

// The totals of the balances page and their marks.
TEST_P(ClientiFornitori, TotaliDeiSaldi) {
    // Texts for the six balance boxes, then the expected totals with their marks. The first three
    // amounts are the period's opening balance, debit and credit, and the other three are the same
    // for the progressive balance.
    struct Caso { const char* caso; int decimali; std::array<const char*, 6> importi; const char* iniziale; const char* dIniziale; const char* attuale; const char* dAttuale; };
    // Opening total: boxes 0 plus 3. Current total: that plus the debits, less the credits. In the
    // first case 100 + 50 - 200 is -50, shown as "50,00" with mark A; a positive total has D, and
    // zero has no mark. Empty boxes count as zero, and "12abc" counts as 12, its leading number.
    const Caso casi[] = {
        {"periodo", 2, {"100", "50", "200", "", "", ""}, "100,00", "D", "50,00", "A"},
        {"tutto zero", 2, {"", "", "", "", "", ""}, "0,00", "", "0,00", ""},
        {"progressivo negativo", 2, {"", "", "", "-30", "", ""}, "30,00", "A", "30,00", "A"},
        {"senza decimali", 0, {"1000", "", "", "", "500", ""}, "1.000", "D", "1.500", "D"},
        {"testo non numerico", 2, {"12abc", "", "", "", "", ""}, "12,00", "D", "12,00", "D"},
    };
    for (const Caso& c : casi) {
        // Set before the window is opened, so the boxes are built and filled with the case's
        // number of decimals.
        mrc::Decimali_importi = qint16(c.decimali);
        apri();
        for (int i = 0; i < 6; ++i) w->txtImporto[i]->SetText(QString::fromUtf8(c.importi[i]));
        // The totals are asked for directly, since setting the boxes by code is not the same as
        // leaving them by keyboard. Boxes 6 and 7 then hold the opening and the current total.
        w->RefreshSaldi();
        EXPECT_EQ(w->txtImporto[6]->Text().trimmed(), QString::fromUtf8(c.iniziale)) << c.caso;
        EXPECT_EQ(w->txtDA[6]->text(), QString::fromUtf8(c.dIniziale)) << c.caso;
        EXPECT_EQ(w->txtImporto[7]->Text().trimmed(), QString::fromUtf8(c.attuale)) << c.caso;
        EXPECT_EQ(w->txtDA[7]->text(), QString::fromUtf8(c.dAttuale)) << c.caso;
        w->close();
        w.reset();
    }
}

// "Varia saldi": cleared, the stored balances stay; ticked, the typed ones are
// stored unless a posting changed them meanwhile, which is never overwritten.
TEST_P(ClientiFornitori, VariaSaldi) {
    inserisci(kClienti, QStringLiteral("000040"), QStringLiteral("Saldi"));
    esegui(QStringLiteral("UPDATE [Anagrafica Clienti] SET [SaldoDarePeriodo] = 10 WHERE [Codice Cliente] = '000040'"));
    // Reads the stored debit each time it is called, so every check below sees the table as it is
    // at that moment.
    const auto dare = [this] {
        return mcr::ConvertiInDouble(colonna(kClienti, QStringLiteral("000040"), QStringLiteral("SaldoDarePeriodo")));
    };
    apri();
    carica(QStringLiteral("40"));
    EXPECT_EQ(w->txtImporto[1]->Text(), QStringLiteral("10,00"));
    EXPECT_FALSE(w->txtImporto[1]->isEnabled());
    // The box is disabled, but its text can still be set by code. That shows the save leaves the
    // balance out because the box is not ticked, and not merely because the user cannot type.
    w->txtImporto[1]->SetText(QStringLiteral("99"));
    strumento(QStringLiteral("mnuNuovo"));
    EXPECT_EQ(dare(), 10.0) << "not ticked: untouched";

    carica(QStringLiteral("40"));
    // A real click, so the handlers that react to the user run and open the balance boxes.
    w->chkVariaSaldi->click();
    EXPECT_TRUE(w->txtImporto[1]->isEnabled());
    w->txtImporto[1]->SetText(QStringLiteral("25"));
    // A posting made elsewhere after the load: the window still believes the stored debit is 10,
    // while it is now 11.
    openAgain()->Execute(QStringLiteral("UPDATE [Anagrafica Clienti] SET [SaldoDarePeriodo] = 11 WHERE [Codice Cliente] = '000040'"));
    strumento(QStringLiteral("mnuNuovo"));
    EXPECT_EQ(ui.lastMessage().prompt, QStringLiteral("I saldi sono stati variati da registrazioni successive: ricaricati."));
    EXPECT_EQ(dare(), 11.0) << "the new posting is kept";
    EXPECT_EQ(w->txtImporto[1]->Text(), QStringLiteral("11,00")) << "reloaded";
    // The refused save keeps the record open. Since the balances were read again, the window now
    // starts from 11.
    EXPECT_EQ(w->property("Tag").toString(), QStringLiteral("DATI"));

    // The same amount again. This time the value the window loaded and the stored one are both 11,
    // so 25 is written.
    w->txtImporto[1]->SetText(QStringLiteral("25"));
    strumento(QStringLiteral("mnuNuovo"));
    EXPECT_EQ(dare(), 25.0) << "nothing changed elsewhere: stored";
}

// The captions of the free fields: one name per label and archive, whatever the
// window's title.
TEST_P(ClientiFornitori, DidascalieCampiLiberi) {
    apri();
    carica(QStringLiteral("1"));   // the labels answer in data entry
    // The label asks for its new text in an input box, so the reply is queued before the click.
    ui.answerInput(QStringLiteral("Cliente dell'anno"));
    QTest::mouseClick(w->lblLibero[1], Qt::LeftButton);
    EXPECT_EQ(w->lblLibero[1]->text(), QStringLiteral("Cliente dell'anno"));
    ui.answerInput(QStringLiteral("Zona web"));
    // This label is not part of the lblLibero array, and its caption is stored under a name of its
    // own, "Libero1 9 Clienti".
    QTest::mouseClick(w->lblLibero1, Qt::LeftButton);
    ui.answerInput(QStringLiteral("     "));
    QTest::mouseClick(w->lblLibero[2], Qt::LeftButton);
    // The default caption counts from the array position plus 2: position 2 shows "Libero 4", and
    // position 0 "Libero 2".
    EXPECT_EQ(w->lblLibero[2]->text(), QStringLiteral("Libero 4")) << "blanks keep the caption";
    ui.answerInput(QString(60, QLatin1Char('y')));
    QTest::mouseClick(w->lblLibero[3], Qt::LeftButton);
    // Of the 60 characters entered, the first 50 are kept.
    EXPECT_EQ(w->lblLibero[3]->text(), QString(50, QLatin1Char('y')));
    w->DatiModificati = false;
    EXPECT_TRUE(w->close());
    const auto valore = [this](const QString& nome) {
        return vb::AsText(cn->Scalar(QStringLiteral("SELECT [Valore riferimento] FROM [Riferimenti Standard] "
                                                    "WHERE [Nome riferimento] = ?"),
                                     {Variant(nome)}));
    };
    // The stored name is made of the label's position and the archive's name, so customers and
    // suppliers do not overwrite each other's captions.
    EXPECT_EQ(valore(QStringLiteral("Libero 1 Clienti")), QStringLiteral("Cliente dell'anno"));
    EXPECT_EQ(valore(QStringLiteral("Libero1 9 Clienti")), QStringLiteral("Zona web"));
    // A label that was not renamed is stored as well, with its default caption.
    EXPECT_EQ(valore(QStringLiteral("Libero 0 Clienti")), QStringLiteral("Libero 2"));
    w.reset();

    apriArchivio(QStringLiteral("F"));
    EXPECT_EQ(w->lblLibero[1]->text(), QStringLiteral("Libero 3")) << "the suppliers keep their own";
    w->DatiModificati = false;
    w->close();
    w.reset();

    // A window opened by F3 stores under the archive's own caption.
    Padre padre;
    w = std::make_unique<frmClientiFornitori>();
    // The link passes no code, so the window opens in key entry, and the property is not set,
    // which leaves it on the customers.
    mrc::ImpostaLink(w.get(), &padre, padre.campo, w->linkCampoDescrizione(), w->linkCampoCodice(), QString(),
                     nullptr, QString());
    mostra();
    EXPECT_EQ(w->lblLibero[1]->text(), QStringLiteral("Cliente dell'anno"));
    carica(QStringLiteral("1"));
    ui.answerInput(QStringLiteral("Dal collegamento"));
    QTest::mouseClick(w->lblLibero[1], Qt::LeftButton);
    w->DatiModificati = false;
    w->close();
    // A linked window's title begins with the caller's. If the stored name were built from the
    // title, this caption would end up under another name and the plain one would keep its old
    // text.
    EXPECT_EQ(valore(QStringLiteral("Libero 1 Clienti")), QStringLiteral("Dal collegamento"));
}

// Entering and leaving a field changes nothing; an edit or a click sets the flag.
TEST_P(ClientiFornitori, ModificheSegnate) {
    inserisci(kClienti, QStringLiteral("000050"), QStringLiteral("Cinquanta"));
    apri();
    carica(QStringLiteral("50"));
    w->chkPersonaFisica->setChecked(true);
    w->chkPersonaFisica->setChecked(false);
    // An action on the window and whether it must count as a change of the record.
    struct Caso { const char* nome; std::function<void()> azione; bool modifica; };
    // The two cases expected to be false matter as much as the others: a field that reformats its
    // content when it is entered or left must not make the window ask about unsaved data. The case
    // of the sex ticks the natural-person box by code first, because the option buttons are closed
    // without it.
    const std::vector<Caso> casi = {
        {"focus in and out", [&] { w->txtIndirizzo->setFocus(); w->txtCap->setFocus(); }, false},
        {"date in and out", [&] { w->txtDataNascita->setFocus(); w->txtIndirizzo->setFocus(); }, false},
        {"text typed", [&] { w->txtIndirizzo->setFocus(); QTest::keyClicks(w->txtIndirizzo, QStringLiteral("v")); }, true},
        {"web user", [&] { w->txtUtenteWeb->setFocus(); QTest::keyClicks(w->txtUtenteWeb, QStringLiteral("u")); }, true},
        {"web password", [&] { w->txtPasswordWeb->setFocus(); QTest::keyClicks(w->txtPasswordWeb, QStringLiteral("p")); }, true},
        {"second list discount", [&] { w->txtScontoArticolo2->setFocus(); QTest::keyClicks(w->txtScontoArticolo2, QStringLiteral("5")); }, true},
        {"check box", [&] { w->chkScorporoIva->click(); }, true},
        {"natural person", [&] { w->chkPersonaFisica->click(); }, true},
        {"sex", [&] { w->chkPersonaFisica->setChecked(true); w->optF->click(); }, true},
        {"note", [&] { w->txtNote->setFocus(); QTest::keyClicks(w->txtNote, QStringLiteral("n")); }, true},
    };
    for (const Caso& c : casi) {
        // Cleared before each action, so a flag left by one case cannot satisfy the next.
        w->DatiModificati = false;
        c.azione();
        QApplication::processEvents();
        EXPECT_EQ(w->DatiModificati, c.modifica) << c.nome;
    }
}

// The subject type and the natural-person switch decide what may be edited.
TEST_P(ClientiFornitori, TipoSoggettoEPersonaFisica) {
    apri();
    carica(QStringLiteral("60"));
    for (int tipo : {0, 1, 2, 3, 4}) {
        w->cmbTipoSoggettoFE->setCurrentIndex(tipo);
        // Just types 1 and 2 use a recipient code, so the field, its button and its label open and
        // close together with them.
        const bool atteso = tipo == 1 || tipo == 2;
        EXPECT_EQ(w->txtCodiceUnivocoPA->isEnabled(), atteso) << tipo;
        EXPECT_EQ(w->cwsFE->isEnabled(), atteso) << tipo;
        EXPECT_EQ(w->lblCodiceUnivocoPA->isEnabled(), atteso) << tipo;
    }
    EXPECT_FALSE(w->txtCognome->isEnabled());
    w->chkPersonaFisica->click();
    EXPECT_TRUE(w->txtCognome->isEnabled());
    EXPECT_TRUE(w->optM->isEnabled());
    // The name is set while the box is ticked and must still be there after it is unticked: the
    // switch closes the fields but does not empty them.
    w->txtCognome->setText(QStringLiteral("Bianchi"));
    w->chkPersonaFisica->click();
    EXPECT_FALSE(w->txtCognome->isEnabled());
    EXPECT_EQ(w->txtCognome->text(), QStringLiteral("Bianchi")) << "kept";
}

// The three lists ignore the wheel while they do not have the focus.
TEST_P(ClientiFornitori, RotellinaSulleListe) {
    apri();
    carica(QStringLiteral("70"));
    auto rotella = [](QComboBox* c) {
        // A wheel turn of one notch downwards (-120), which in a list moves to the next entry. The
        // event is sent straight to the list, as happens when the pointer is over it, whatever has
        // the focus.
        QWheelEvent e(QPointF(5, 5), c->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(c, &e);
    };
    for (QComboBox* c : {w->cmbModalitaCorrisp, w->cmbTipoSoggetto, w->cmbTipoSoggettoFE}) {
        // The focus is put on another field and the list at its first entry, so that a reaction to
        // the wheel would be seen as position 1.
        w->txtIndirizzo->setFocus();
        c->setCurrentIndex(0);
        w->DatiModificati = false;
        rotella(c);
        EXPECT_EQ(c->currentIndex(), 0) << c->objectName().toStdString();
        c->setFocus();
        QApplication::processEvents();
        rotella(c);
        // The same event now moves by exactly one entry, which proves that the first one was
        // ignored on purpose and was not malformed.
        EXPECT_EQ(c->currentIndex(), 1) << c->objectName().toStdString();
    }
}

// The code fields: the typed text, its stored form, the companion fields and the
// title of the warning (none when empty).
TEST_P(ClientiFornitori, CampiCodice) {
    esegui(QStringLiteral("INSERT INTO [Anagrafica Agenti] ([Codice Agente], [Ragione Sociale]) VALUES ('000012', 'Agente Uno')"));
    // The 2 in the last column is the means' flag. It must reach txtFlagMezzo together with the
    // description.
    esegui(QStringLiteral("INSERT INTO [Spedizioni] ([Tipo record], [Codice], [Descrizione], [Mezzo di trasporto]) VALUES ('M', '01', 'Camion', 2)"));
    // The bank alone has an empty branch code and its ABI; the branch row repeats the bank's code
    // and adds the CAB. The two looked-up fields below are filled from these two rows.
    esegui(QStringLiteral("INSERT INTO [Banche Clienti] ([Codice Banca], [Codice Agenzia], [Descrizione], [Codice ABI]) VALUES ('00001', '', 'Banca Uno', '05428')"));
    esegui(QStringLiteral("INSERT INTO [Banche Clienti] ([Codice Banca], [Codice Agenzia], [Descrizione], [Codice ABI], [Codice CAB]) VALUES ('00001', '00002', 'Filiale Due', '05428', '11101')"));
    esegui(QStringLiteral("INSERT INTO [Gruppi cli/for] ([Codice gruppo], [Descrizione gruppo]) VALUES ('000003', 'Gruppo tre')"));
    // The zone itself is stored with a sub-zone of three blanks, and a look-up by zone alone must
    // find it.
    esegui(QStringLiteral("INSERT INTO [Zone Sottozone] ([Codice Zona], [Codice Sottozona], [Descrizione]) VALUES ('N', '   ', 'Nord')"));
    inserisci(kFornitori, QStringLiteral("000099"), QStringLiteral("Trasporti"));
    apri();
    carica(QStringLiteral("1"));
    // Field, typed text, text expected in the field afterwards, a companion field with its
    // expected text, and the title of the warning. A code that is not found stays in the field in
    // its padded form, while its companion is emptied.
    struct Caso { QLineEdit* campo; const char* digitato; const char* memorizzato; QWidget* compagno; const char* valore; const char* titolo; };
    // Padding depends on the field: agents have six digits, banks five, payments three, currencies
    // two. The order counts where one field needs another, as the branch "2" is looked up under
    // the bank "1" entered just before. Account 1401001 is refused as a customer's own sub-account
    // but accepted as the contra account, and "06010" is refused because it is not a full
    // sub-account.
    const Caso casi[] = {
        {w->txtCodAgente, "12", "000012", w->txtRagAgente, "Agente Uno", ""},
        {w->txtCodAgente, "0", "", w->txtRagAgente, "", ""},
        {w->txtCodAgente, "999", "000999", w->txtRagAgente, "", "Agenti"},
        {w->txtCodiceValuta, "6", "06", w->txtDescrizioneValuta, "Euro", ""},
        {w->txtCodiceValuta, "99", "99", w->txtDescrizioneValuta, "", "Valute"},
        {w->txtLingua, "", "0", w->txtDesLingua, "Italiano", ""},
        {w->txtLingua, "7", "7", w->txtDesLingua, "Italiano", ""},
        {w->txtCodMezzo, "1", "01", w->txtDesMezzo, "Camion", ""},
        {w->txtCodMezzo, "1", "01", w->txtFlagMezzo, "2", ""},
        {w->txtCodiceBanca, "1", "00001", w->txtDescrizioneBanca, "Banca Uno", ""},
        {w->txtCodiceBanca, "1", "00001", w->txtAbi, "05428", ""},
        {w->txtCodiceAgenzia, "2", "00002", w->txtCab, "11101", ""},
        {w->txtCodiceNazione, "fr", "FR", w->txtDescrizioneNazione, "Francia", ""},
        {w->txtCodiceNazione, "QQ", "QQ", w->txtDescrizioneNazione, "", "Nazioni"},
        {w->txtCodGruppoCliFor, "3", "000003", w->txtDesGruppoCliFor, "Gruppo tre", ""},
        {w->txtCodiceZona, "n", "N", w->txtDescrizioneZona, "Nord", ""},
        {w->txtCodicePagamento, "1", "001", w->txtDesPagamento, "RIMESSA DIRETTA", ""},
        {w->txtCodiceIva, "022", "022", w->txtAliquota, "22", ""},
        {w->txtCodVettore, "99", "000099", w->txtRagVettore, "Trasporti", ""},
        {w->txtSottoconto[0], "1401001", "1401001", w->txtDesSottoconto[0], "", "Clienti"},
        {w->txtSottoconto[0], "06010", "06010", w->txtDesSottoconto[0], "", "Inserire un sottoconto"},
        {w->txtSottoconto[1], "1401001", "1401001", w->txtDesSottoconto[1], "FORNITORI ITALIA", ""},
        {w->txt1MeseEs, "3", "03", w->txtDes1MeseEs, "Marzo", ""},
        {w->txtGiornoAl, "32", "32", w->txtGiornoAl, "32", "Clienti"},
        {w->txtCodiceUnivocoPA, " abc1234 ", "ABC1234", w->txtCodiceUnivocoPA, "ABC1234", ""},
        {w->txtCodiceBancaAz, "1", "00001", w->txtCodiceBancaAz, "00001", ""},
        {w->txtCodiceAgenziaAz, "", "", w->txtDesBancaAz, "", "Banca Azienda"},
    };
    FormEvents* ev = FormEvents::of(w.get());
    for (const Caso& c : casi) {
        // Some fields are closed until another one is filled. They are opened here, so the case
        // tests the field's own check and not that dependency.
        c.campo->setEnabled(true);
        c.campo->setText(QString::fromUtf8(c.digitato));
        const size_t prima = ui.messages.size();
        // The check is called directly, without a change of focus, so no other field's handlers
        // mix in.
        ev->Validate(c.campo);
        const std::string nome = c.campo->objectName().toStdString() + " " + c.digitato;
        EXPECT_EQ(c.campo->text(), QString::fromUtf8(c.memorizzato)) << nome;
        EXPECT_EQ(mfc::Testo(c.compagno), QString::fromUtf8(c.valore)) << nome;
        // An empty title means that no message may come; otherwise the first new message must bear
        // that title.
        if (!*c.titolo) {
            EXPECT_EQ(ui.messages.size(), prima) << nome;
        } else {
            ASSERT_GT(ui.messages.size(), prima) << nome;
            EXPECT_EQ(ui.messages[prima].title, QString::fromUtf8(c.titolo)) << nome;
        }
    }
    // The sub-agent follows the agent.
    w->txtCodAgente->setText(QStringLiteral("12"));
    ev->Validate(w->txtCodAgente);
    // The agent 12 exists, so the sub-agent opens; 0 empties the agent and closes it again.
    EXPECT_TRUE(w->txtCodSubagente->isEnabled());
    w->txtCodAgente->setText(QStringLiteral("0"));
    ev->Validate(w->txtCodAgente);
    EXPECT_FALSE(w->txtCodSubagente->isEnabled());
    // Emptying the bank empties the branch.
    w->txtCodiceBanca->setText(QString());
    ev->Validate(w->txtCodiceBanca);
    // A branch has no meaning without its bank, so the code and the CAB that came with it go too.
    EXPECT_EQ(w->txtCodiceAgenzia->text(), QString());
    EXPECT_EQ(w->txtCab->text(), QString());
    // The same month twice.
    w->txt1MeseEs->setText(QStringLiteral("3"));
    ev->Validate(w->txt1MeseEs);
    w->txt2MeseEs->setText(QStringLiteral("3"));
    ev->Validate(w->txt2MeseEs);
    // March is already the first excluded month. The second entry of it is refused and emptied,
    // and its field is closed.
    EXPECT_EQ(ui.lastMessage().prompt, QStringLiteral("Campo errato"));
    EXPECT_EQ(w->txt2MeseEs->text(), QString());
    EXPECT_FALSE(w->txt2MeseEs->isEnabled());
    // Just outside the months on either side. The field is emptied, and with no month left the day
    // field closes.
    for (const char* m : {"13", "0"}) {
        w->txt1MeseEs->setText(QString::fromUtf8(m));
        ev->Validate(w->txt1MeseEs);
        EXPECT_EQ(w->txt1MeseEs->text(), QString()) << m;
        EXPECT_FALSE(w->txtGiornoAl->isEnabled()) << m;
    }
}

// The kind of the customer's or supplier's own sub-account, in both archives.
TEST_P(ClientiFornitori, TipoDelSottoconto) {
    // The archive, the account typed, and the refusal expected; a null message means that the
    // account is accepted.
    struct Caso { QString archivio; const char* conto; const char* messaggio; };
    // The accounts are tried crosswise, so each kind is accepted in one archive and refused in the
    // other. 9901001 belongs to neither kind.
    for (const Caso& c : {Caso{QStringLiteral("C"), "0601001", nullptr},
                          Caso{QStringLiteral("C"), "1401001", "Sottoconto non di tipo cliente o codice non valido."},
                          Caso{QStringLiteral("F"), "1401001", nullptr},
                          Caso{QStringLiteral("F"), "0601001", "Sottoconto non di tipo fornitore o codice non valido."},
                          Caso{QStringLiteral("F"), "9901001", "Sottoconto non di tipo fornitore o codice non valido."}}) {
        apriArchivio(c.archivio);
        carica(QStringLiteral("1"));
        w->txtSottoconto[0]->setText(QString::fromUtf8(c.conto));
        const size_t prima = ui.messages.size();
        // Validate returns whether the field may be left, so a refusal is seen both in the result
        // and in the message.
        const bool accettato = FormEvents::of(w.get())->Validate(w->txtSottoconto[0]);
        EXPECT_EQ(accettato, c.messaggio == nullptr) << c.conto;
        if (c.messaggio) EXPECT_EQ(ui.lastMessage().prompt, QString::fromUtf8(c.messaggio));
        else EXPECT_EQ(ui.messages.size(), prima) << c.conto;
        // The kind is asked for whatever the open archive is: C for the 06 account, F for the 14
        // one and empty for the last.
        EXPECT_EQ(w->GetTipoSottoconto(QString::fromUtf8(c.conto)),
                  QString::fromUtf8(c.conto).startsWith(QLatin1String("06")) ? QStringLiteral("C")
                  : QString::fromUtf8(c.conto).startsWith(QLatin1String("14")) ? QStringLiteral("F")
                                                                                : QString());
        w->DatiModificati = false;
        w->close();
        w.reset();
    }
}

// A fiscal code held by another customer asks; held by a supplier it does not.
TEST_P(ClientiFornitori, CodiceFiscaleDoppio) {
    inserisci(kClienti, QStringLiteral("000001"), QStringLiteral("Altro cliente"));
    inserisci(kFornitori, QStringLiteral("000002"), QStringLiteral("Fornitore"));
    // Without a condition the update covers the whole table, which here means the one customer
    // stored above.
    esegui(QStringLiteral("UPDATE [Anagrafica Clienti] SET [Codice Fiscale] = 'RSSMRA80A01H501U'"));
    esegui(QStringLiteral("UPDATE [Anagrafica Fornitori] SET [Codice Fiscale] = 'VRDGNN70A01F205X'"));
    apri();
    carica(QStringLiteral("5"));
    FormEvents* ev = FormEvents::of(w.get());
    w->txtCF->setText(QStringLiteral("VRDGNN70A01F205X"));
    // The supplier's code is tried first, so the count proves that no question was asked at all.
    const size_t prima = ui.messages.size();
    EXPECT_TRUE(ev->Validate(w->txtCF));
    EXPECT_EQ(ui.messages.size(), prima);
    w->txtCF->setText(QStringLiteral("RSSMRA80A01H501U"));
    ui.answer(vbNo);
    // The answer No refuses the field and Yes, below, accepts the same code: the double is a
    // question, not a ban.
    EXPECT_FALSE(ev->Validate(w->txtCF));
    EXPECT_EQ(ui.lastMessage().prompt,
              QStringLiteral("Attenzione il codice fiscale è già esistente.\rVuoi proseguire?"));
    ui.answer(vbYes);
    EXPECT_TRUE(ev->Validate(w->txtCF));
}

// An independent MOD 97-10 check of the IBAN head.
QString checkIban(const QString& bban, const QString& paese) {
    // The digits are formed from the BBAN, the country and "00", with A as 10 up to Z as 35, so
    // "IT" gives 1829. For the BBAN ending in 123456 the remainder is 38 and 98 - 38 gives the
    // head IT60. Letters must be capitals, as a small one would give a wrong number.
    QString cifre;
    for (const QChar c : bban + paese + QStringLiteral("00"))
        cifre += c.isDigit() ? QString(c) : QString::number(c.unicode() - 'A' + 10);
    int resto = 0;
    // The remainder is carried digit by digit, because the whole number is far too long for an
    // integer. The largest intermediate value is 96 * 10 + 9 = 969.
    for (const QChar c : cifre) resto = (resto * 10 + c.digitValue()) % 97;
    // The result lies between 2 and 98, so it is padded to two digits.
    return paese + QStringLiteral("%1").arg(98 - resto, 2, 10, QLatin1Char('0'));
}

TEST_P(ClientiFornitori, CoordinateBancarie) {
    apri();
    carica(QStringLiteral("1"));
    w->txtCodiceNazione->setText(QStringLiteral("IT"));
    w->txtAbi->setText(QStringLiteral("05428"));
    w->txtCab->setText(QStringLiteral("11101"));
    w->txtNumeroCC->setText(QStringLiteral("123456"));
    // The BBAN is one control letter, five digits of ABI, five of CAB and the account padded to
    // twelve: 123456 becomes 000000123456, and the whole has 23 characters.
    QTest::mouseClick(w->cmdCalcolaBBAN, Qt::LeftButton);
    EXPECT_EQ(w->txtBban->text(), QStringLiteral("X0542811101000000123456"));
    EXPECT_EQ(w->txtIban->text(), QStringLiteral("IT60"));
    EXPECT_TRUE(w->DatiModificati);

    // An empty BBAN is written without a question, whatever the IBAN field holds.
    w->txtBban->clear();
    w->txtIban->setText(QStringLiteral("DE99"));
    ui.messages.clear();
    QTest::mouseClick(w->cmdCalcolaBBAN, Qt::LeftButton);
    EXPECT_TRUE(ui.messages.empty()) << (ui.messages.empty() ? "" : ui.messages[0].prompt.toStdString());
    EXPECT_EQ(w->txtBban->text(), QStringLiteral("X0542811101000000123456"));
    EXPECT_EQ(w->txtIban->text(), QStringLiteral("IT60"));

    // A filled BBAN asks first; No keeps both fields.
    ui.answer(vbNo);
    // The dash is dropped in the calculation, so the account gives the same twelve characters as
    // before. The foreign IBAN head is there to show whether No leaves it alone.
    w->txtNumeroCC->setText(QStringLiteral("1234-56"));
    w->txtIban->setText(QStringLiteral("DE99"));
    QTest::mouseClick(w->cmdCalcolaBBAN, Qt::LeftButton);
    // The list was emptied before the previous calculation, so exactly one message means one
    // question.
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].prompt, QStringLiteral("Attenzione, verranno sovrascritti gli attuali codici IBAN e BBAN.\r"
                                                    "Vuoi continuare con il calcolo dei nuovi codici?"));
    EXPECT_EQ(ui.messages[0].style, vbYesNo + vbInformation);
    EXPECT_EQ(w->txtBban->text(), QStringLiteral("X0542811101000000123456")) << "No keeps both";
    EXPECT_EQ(w->txtIban->text(), QStringLiteral("DE99")) << "No keeps both";
    ui.answer(vbYes);
    QTest::mouseClick(w->cmdCalcolaBBAN, Qt::LeftButton);
    EXPECT_TRUE(w->txtBban->text().endsWith(QStringLiteral("000000123456")));

    // A fixed seed gives the same accounts on each run with a given library, so a failure can be
    // repeated.
    std::srand(7);
    for (int i = 0; i < 20; ++i) {
        const QString abi = QStringLiteral("%1").arg(std::rand() % 100000, 5, 10, QLatin1Char('0'));
        const QString cab = QStringLiteral("%1").arg(std::rand() % 100000, 5, 10, QLatin1Char('0'));
        QString conto;
        // The characters at positions 4 and 9 are letters and the rest digits. With all twelve
        // places taken there is no padding to hide an error.
        for (int k = 0; k < 12; ++k) conto += QChar(k % 5 == 4 ? 'A' + std::rand() % 26 : '0' + std::rand() % 10);
        w->txtAbi->setText(abi);
        w->txtCab->setText(cab);
        // Typed in small letters, while the BBAN must hold capitals.
        w->txtNumeroCC->setText(conto.toLower());
        // The BBAN is already filled in each round, so the question comes every time and needs its
        // answer.
        ui.answer(vbYes);
        QTest::mouseClick(w->cmdCalcolaBBAN, Qt::LeftButton);
        ASSERT_EQ(w->txtBban->text().length(), 23) << conto.toStdString();
        // The first character, the control letter, is skipped here; it still takes part in the
        // check digits compared below.
        EXPECT_EQ(w->txtBban->text().mid(1), abi + cab + conto) << "capitals";
        EXPECT_EQ(w->txtIban->text(), checkIban(w->txtBban->text(), QStringLiteral("IT"))) << conto.toStdString();
    }

    // Thirteen digits, one more than the account's place in the BBAN.
    w->txtNumeroCC->setText(QStringLiteral("1234567890123"));
    QTest::mouseClick(w->cmdCalcolaBBAN, Qt::LeftButton);
    EXPECT_EQ(ui.lastMessage().prompt, QStringLiteral("Numero di conto corrente troppo lungo."));
    // The account is still too long at this point, yet the last message is about the missing
    // nation.
    w->txtCodiceNazione->clear();
    QTest::mouseClick(w->cmdCalcolaBBAN, Qt::LeftButton);
    EXPECT_TRUE(ui.lastMessage().prompt.startsWith(QStringLiteral("Non è stata specificata alcuna nazione")));
}

// A two-code list closed without a choice empties both fields.
TEST_P(ClientiFornitori, ListaDueCodiciSenzaScelta) {
    apri();
    carica(QStringLiteral("1"));
    // The pairs of codes that one list fills together: the bank and branch of the subject, those
    // of the company, and zone and sub-zone.
    for (auto [primo, secondo] : {std::pair{w->txtCodiceBanca, w->txtCodiceAgenzia},
                                  std::pair{w->txtCodiceBancaAz, w->txtCodiceAgenziaAz},
                                  std::pair{w->txtCodiceZona, w->txtCodiceSottozona}}) {
        primo->setText(QStringLiteral("1"));
        secondo->setText(QStringLiteral("2"));
        attiva();
        primo->setFocus();
        // The reply is prepared first, because the list is modal and opens inside the key press
        // below.
        rispondiLista(nullptr, Esc);
        QTest::keyClick(primo, Qt::Key_F4);
        EXPECT_EQ(primo->text(), QString()) << primo->objectName().toStdString();
        // The second field is emptied as well, so no branch or sub-zone stays behind without its
        // first code.
        EXPECT_EQ(secondo->text(), QString()) << primo->objectName().toStdString();
    }
}

// The buttons take the fields on screen when they get the focus.
class PulsantiClientiFornitori : public ClientiFornitori {
public:
    // Adds a hook that collects the addresses the buttons would open, so no browser or dialer
    // starts. Returning true tells the caller that the address was opened. The base state is
    // looked at again here for the same reason as in the base fixture.
    void SetUp() override {
        ClientiFornitori::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        mcr::RegistraApriUrl([this](const QString& u) {
            aperti << u;
            return true;
        });
    }
    void TearDown() override {
        // The hook holds a pointer to this fixture, so it has to be removed before the fixture is
        // destroyed.
        mcr::RegistraApriUrl(nullptr);
        ClientiFornitori::TearDown();
    }
    // Addresses in the order in which they were asked for, starting empty for each test.
    QStringList aperti;
};

TEST_P(PulsantiClientiFornitori, TelefonoSeguitoDalFocus) {
    apri();
    carica(QStringLiteral("12"));
    w->txtTelefono->setText(QStringLiteral("02 111"));
    w->txtFax2->setText(QStringLiteral("+39 02 222"));
    // The button takes its number when it gets the focus, so this call has to come after the text
    // is set and before the menu command.
    FormEvents::of(w.get())->RunGotFocus(w->phoFax2);
    EXPECT_EQ(w->stbStato->Panel(1)->Text(),
              QStringLiteral("Premere per chiamare con skype o tramite combinatore telefonico."));
    w->phoFax2->mnuSkype_Click();
    ASSERT_EQ(aperti.size(), 1);
    // Two numbers are filled in. The address must carry that of the second fax, which shows that
    // the button took its own field and not the first telephone.
    EXPECT_EQ(aperti[0], CommandPhone::IndirizzoChiamata(QStringLiteral("+39 02 222")));
}

TEST_P(PulsantiClientiFornitori, MappaDalDomicilioFiscale) {
    esegui(QStringLiteral("DELETE FROM [Tabella Azienda]"));
    // The company has two addresses, and the route must start from the fiscal one. They differ in
    // every part, so a mix of the two would be noticed.
    esegui(QStringLiteral("INSERT INTO [Tabella Azienda] ([Ragione Sociale], [Indirizzo], [Cap], [Citta], [Provincia], "
                          "[Indirizzo esercizio], [CAP esercizio], [Citta esercizio], [Provincia esercizio]) VALUES "
                          "('Azienda', 'Via Fiscale 1', '00100', 'Roma', 'RM', 'Via Esercizio 9', '20100', 'Milano', 'MI')"));
    apri();
    carica(QStringLiteral("12"));
    // The text is chosen for an address line: an ampersand would end a query value, a hash would
    // start the fragment, and the accents need encoding.
    w->txtIndirizzo->setText(QStringLiteral("Piazza Città & Figli #2?"));
    w->txtLocalità->setText(QStringLiteral("Forlì"));
    FormEvents::of(w.get())->RunGotFocus(w->mapStandard);
    EXPECT_EQ(w->mapStandard->IndirizzoFrom(),
              mrc::ComponiIndirizzo(QStringLiteral("Via Fiscale 1"), QStringLiteral("00100"), QStringLiteral("Roma"),
                                    QStringLiteral("RM"), QString()));
    // The order of the two commands fixes the positions used below: the map first, then the route.
    w->mapStandard->mnuMappa_Click();
    w->mapStandard->mnuPercorso_Click();
    ASSERT_EQ(aperti.size(), 2);
    // Strict mode refuses characters that should have been encoded, so a valid result already says
    // something about the encoding.
    const QUrl mappa = QUrl::fromEncoded(aperti[0].toLatin1(), QUrl::StrictMode);
    ASSERT_TRUE(mappa.isValid()) << aperti[0].toStdString();
    EXPECT_FALSE(aperti[0].contains(QLatin1Char('#'))) << "encoded";
    // Blanks were written as plus signs, and QUrlQuery leaves a plus as it is, so the expected
    // text has them too. The final comma comes before the part left empty.
    EXPECT_EQ(QUrlQuery(mappa).queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded),
              QStringLiteral("Piazza+Città+&+Figli+#2?,Forlì,"));
    const QUrlQuery percorso(QUrl::fromEncoded(aperti[1].toLatin1()));
    EXPECT_TRUE(percorso.queryItemValue(QStringLiteral("saddr"), QUrl::FullyDecoded).startsWith(QStringLiteral("Via+Fiscale+1")));
}

TEST_P(PulsantiClientiFornitori, SitoWebEChiaviDegliScript) {
    for (const QString& archivio : {QStringLiteral("C"), QStringLiteral("F")}) {
        apriArchivio(archivio);
        carica(QStringLiteral("12"));
        FormEvents::of(w.get())->RunGotFocus(w->broSitoWeb);
        // The name of the script holds the archive letter and the padded code, so customer 12 and
        // supplier 12 have separate ones.
        EXPECT_EQ(w->broSitoWeb->ChiaveScript(), QStringLiteral("Script Autosubmit %1/000012").arg(archivio));
        // A local path, bare or as a file address, must not reach the opener. The list of opened
        // addresses stays empty through both archives.
        for (const char* locale : {"/etc/passwd", "file:///etc/passwd"}) {
            w->txtWeb->setText(QString::fromUtf8(locale));
            w->broSitoWeb->mnuBrowse_Click();
            EXPECT_TRUE(aperti.isEmpty()) << locale;
        }
        w->DatiModificati = false;
        w->close();
        w.reset();
    }
}

// The recipient-code button takes the window's boxes when a click gives it the
// focus; its codes and the index query count as edits of the record.
TEST_P(PulsantiClientiFornitori, CodiceSdiDaPulsante) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    // The variable belongs to the whole process, so it is removed again at the end of the test.
    qputenv("RAVO_HOME", home.path().toUtf8());
    const QString strumento = home.filePath(QStringLiteral("Vexorin"));
    {
        QFile f(strumento);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // A small shell script takes the place of the external tool. It writes its JSON to the
        // file named by its first argument. The two octal bytes are the UTF-8 form of an accented
        // i, and the null shows what happens to a field without a value.
        f.write("#!/bin/sh\nprintf '%s' '{\"des_ou\":\"ente di prova\",\"comune\":\"Forl\303\254\",\"cf\":null}' > \"$1\"\n");
        // The file is closed before it is run, so that its content is complete and it is no longer
        // open for writing.
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // The command to run is read from this reference, whose name is taken from the class itself so
    // that the two cannot drift apart.
    esegui(QStringLiteral("INSERT INTO [Riferimenti Standard] ([Nome riferimento], [Valore riferimento]) VALUES (?, ?)"),
           {Variant(CommandWSFE::kComandoVexorin), Variant(strumento)});
    apri();
    carica(QStringLiteral("12"));
    w->cmbTipoSoggettoFE->setCurrentIndex(1);
    ASSERT_TRUE(w->cwsFE->isEnabled());
    // An old text to be replaced: the tool answers null for this field, and the window must empty
    // it instead of keeping it.
    w->txtCF->setText(QStringLiteral("VECCHIO"));
    w->DatiModificati = false;
    // A true click, since the button takes the window's fields on getting the focus. The two
    // checks below would fail if the focus did not reach it.
    QTest::mouseClick(w->cwsFE->cmdWSFE, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(w->cwsFE->ComboboxTipoSoggetto(), w->cmbTipoSoggettoFE);
    EXPECT_EQ(w->cwsFE->TextboxIDUnivoco(), w->txtCodiceUnivocoPA);
    // The click has opened the popup menu. It is closed so that its entries can be triggered
    // directly.
    w->cwsFE->mnuPopup->close();
    w->cwsFE->mnuSette0->trigger();
    EXPECT_EQ(w->txtCodiceUnivocoPA->text(), QStringLiteral("0000000"));
    // The code is written by the button and not typed, yet it must count as a change, or closing
    // the window would lose it without a question.
    EXPECT_TRUE(w->DatiModificati);

    w->DatiModificati = false;
    w->cwsFE->mnuWizard->trigger();
    // The answer is written in capitals, the accented letter included.
    EXPECT_EQ(w->txtRagioneSociale->text(), QStringLiteral("ENTE DI PROVA"));
    EXPECT_EQ(w->txtLocalità->text(), QStringLiteral("FORLÌ"));
    EXPECT_EQ(w->txtCF->text(), QString());
    EXPECT_TRUE(w->DatiModificati);
    ASSERT_FALSE(ui.messages.empty());
    EXPECT_EQ(ui.lastMessage().title, QStringLiteral("Metodo mnuWizard_Click"));
    w->DatiModificati = false;
    qunsetenv("RAVO_HOME");
}

// A name typed in a code field opens the list searched by it; a list closed
// without a choice leaves the field empty.
TEST_P(ClientiFornitori, NomeNelCampoCodiceApreLaLista) {
    esegui(QStringLiteral("INSERT INTO [Anagrafica Agenti] ([Codice Agente], [Ragione Sociale]) VALUES ('000012', 'Rossi')"));
    apri();
    carica(QStringLiteral("1"));
    Lista vista;
    // vista receives what the list showed, so the search itself can be checked apart from the
    // choice made in it.
    rispondiLista(&vista, 1);
    // Typed in small letters while the stored name has a capital: the search must find it all the
    // same.
    digita(w->txtCodAgente, QStringLiteral("rossi"));
    QTest::keyClick(w->txtCodAgente, Qt::Key_Tab);
    EXPECT_FALSE(vista.righe.empty());
    EXPECT_EQ(w->txtCodAgente->text(), QStringLiteral("000012"));
    EXPECT_EQ(w->txtRagAgente->text(), QStringLiteral("Rossi"));
    EXPECT_TRUE(w->DatiModificati);
}

// F3 in the carrier field opens a second window on the supplier archive, and its
// return writes the supplier's code back.
TEST_P(ClientiFornitori, F3VettoreApreIFornitori) {
    inserisci(kFornitori, QStringLiteral("000077"), QStringLiteral("Vettori srl"));
    // F3 opens the window by its name through this registry, so the factory has to be there before
    // the key is pressed.
    FormRegistry::Register(QStringLiteral("frmClientiFornitori"), [] { return new frmClientiFornitori; });
    apri();
    carica(QStringLiteral("1"));
    attiva();
    w->txtCodVettore->setFocus();
    QTest::keyClicks(w->txtCodVettore, QStringLiteral("77"));
    QTest::keyClick(w->txtCodVettore, Qt::Key_F3);
    QApplication::processEvents();
    frmClientiFornitori* vettore = nullptr;
    // The test does not create the second window, so it is looked for among the top-level ones:
    // the same class, visible, and not the first.
    for (QWidget* t : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<frmClientiFornitori*>(t); f && f != w.get() && f->isVisible()) vettore = f;
    ASSERT_NE(vettore, nullptr);
    EXPECT_EQ(vettore->Property_ClienteFornitore(), QStringLiteral("F"));
    EXPECT_EQ(vettore->windowTitle(), QStringLiteral("Clienti->Fornitori"));
    // The typed "77" was already padded in the caller's field when the second window opened, so
    // the link passes on a full code.
    EXPECT_EQ(w->txtCodVettore->text(), QStringLiteral("000077"));
    EXPECT_FALSE(w->isEnabled());
    // A new window is the window manager's to activate; a bare X server has none.
    if (!vettore->isActiveWindow()) vettore->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(vettore));
    QApplication::processEvents();
    EXPECT_EQ(vettore->txtRagioneSociale->text(), QStringLiteral("Vettori srl"));
    // The return hands the code back and gives the caller its input again; without it the first
    // window would stay disabled.
    vettore->Ritorno();
    QApplication::processEvents();
    EXPECT_TRUE(w->isEnabled());
    EXPECT_EQ(w->txtCodVettore->text(), QStringLiteral("000077"));
    // The registry outlives the test, so the factory is taken out again.
    FormRegistry::Unregister(QStringLiteral("frmClientiFornitori"));
}

// Without the company key here the web password shows as not available and a
// save keeps the stored value.
TEST_P(ClientiFornitori, PasswordWebSenzaChiave) {
    inserisci(kClienti, QStringLiteral("000080"), QStringLiteral("Protetto"));
    // The stored form is made while the fixture's key is still set. Just below, the key path is
    // emptied before the window opens.
    const Variant protetta =
        SegretiAzienda::DaSalvare(cn, Variant(QStringLiteral("segreta")), Variant::null(), QStringLiteral("Password Web"));
    esegui(QStringLiteral("UPDATE [Anagrafica Clienti] SET [Password Web] = ? WHERE [Codice Cliente] = '000080'"), {protetta});
    SegretiAzienda::ImpostaFileChiave(QString());
    apri();
    carica(QStringLiteral("80"));
    EXPECT_EQ(w->txtPasswordWeb->text(), QString());
    // The field is closed as well as empty, so an empty text cannot be typed or taken for a new
    // password.
    EXPECT_FALSE(w->txtPasswordWeb->isEnabled());
    digita(w->txtRagioneSociale, QStringLiteral("Protetto 2"));
    strumento(QStringLiteral("mnuNuovo"));
    EXPECT_EQ(vb::AsText(colonna(kClienti, QStringLiteral("000080"), QStringLiteral("Ragione Sociale"))), QStringLiteral("Protetto 2"));
    // Compared as stored, unlike in the round trip of all columns: without the key the save has to
    // leave this value exactly as it was.
    EXPECT_EQ(colonna(kClienti, QStringLiteral("000080"), QStringLiteral("Password Web")), protetta) << "kept";
}

// Browsing, deleting, restoring and clearing, with the tools each mode allows.
TEST_P(ClientiFornitori, ComandiDellaFinestra) {
    // Three codes in a row leave one with neighbours on both sides, so a move and a deletion can
    // be told apart by code.
    inserisci(kClienti, QStringLiteral("000001"), QStringLiteral("Primo"));
    inserisci(kClienti, QStringLiteral("000002"), QStringLiteral("Secondo"));
    inserisci(kClienti, QStringLiteral("000003"), QStringLiteral("Terzo"));
    apri();
    EXPECT_FALSE(abilitato(QStringLiteral("mnuPulisci")));
    strumento(QStringLiteral("mnuSuccessivo"));
    EXPECT_EQ(w->txtCodiceCliente->text(), QStringLiteral("000003")) << "a blank key gives the last code";
    EXPECT_EQ(w->txtRagioneSociale->text(), QStringLiteral("Terzo"));
    EXPECT_TRUE(abilitato(QStringLiteral("mnuPulisci")));
    const int beep = ui.beeps;
    strumento(QStringLiteral("mnuSuccessivo"));
    // There is no code after the last: a sound, and the record stays where it is.
    EXPECT_GT(ui.beeps, beep);
    EXPECT_EQ(w->txtCodiceCliente->text(), QStringLiteral("000003"));
    // A change and the next command: No moves and drops it.
    digita(w->txtRagioneSociale, QStringLiteral("Terzo cambiato"));
    // The question is about saving, so No still moves to the previous record and the typed name is
    // lost. In the question asked by mnuPulisci further down, No means staying.
    ui.answer(vbNo);
    strumento(QStringLiteral("mnuPrecedente"));
    EXPECT_EQ(w->txtCodiceCliente->text(), QStringLiteral("000002"));
    EXPECT_EQ(vb::AsText(colonna(kClienti, QStringLiteral("000003"), QStringLiteral("Ragione Sociale"))), QStringLiteral("Terzo"));
    // Deleting.
    ui.answer(vbYes);
    strumento(QStringLiteral("mnuCancella"));
    EXPECT_EQ(righe(kClienti, QStringLiteral("000002")), 0);
    EXPECT_EQ(w->property("Tag").toString(), QString());
    EXPECT_FALSE(abilitato(QStringLiteral("mnuCancella")));
    // A new code: Cancella is off; Ripristina clears it back to key entry.
    carica(QStringLiteral("9"));
    // Code 9 is a new record: nothing is stored that could be deleted, but the entry can still be
    // undone.
    EXPECT_FALSE(abilitato(QStringLiteral("mnuCancella")));
    EXPECT_TRUE(abilitato(QStringLiteral("mnuRipristina")));
    ui.answer(vbYes);
    strumento(QStringLiteral("mnuRipristina"));
    EXPECT_EQ(w->property("Tag").toString(), QString());
    EXPECT_EQ(w->txtCodiceCliente->text(), QString());
    // Clearing a changed record asks first.
    carica(QStringLiteral("1"));
    digita(w->txtIndirizzo, QStringLiteral("Via"));
    ui.answer(vbNo);
    strumento(QStringLiteral("mnuPulisci"));
    EXPECT_EQ(w->txtCodiceCliente->text(), QStringLiteral("000001"));
    EXPECT_EQ(ui.lastMessage().prompt,
              QStringLiteral("I dati sono stati modificati.\rVuoi pulire la videata senza salvare?"));
    ui.answer(vbYes);
    strumento(QStringLiteral("mnuPulisci"));
    EXPECT_EQ(w->txtCodiceCliente->text(), QString());
    EXPECT_EQ(w->property("Tag").toString(), QString());
    // Clearing brings back the defaults of a new record and not an all-empty form: two boxes
    // ticked and M chosen, without counting as a change.
    EXPECT_TRUE(w->chkFattRiepilogativa->isChecked());
    EXPECT_TRUE(w->chkPrezziDDT->isChecked());
    EXPECT_TRUE(w->optM->isChecked());
    EXPECT_FALSE(w->DatiModificati);
}

// A class derived from the fixture forms a suite of its own, so it needs its own line: without one
// its parameterized tests would not run. It does not repeat the tests written for the base
// fixture.
RAVO_BOTH_KINDS(PulsantiClientiFornitori);

RAVO_BOTH_KINDS(ClientiFornitori);

} // namespace
