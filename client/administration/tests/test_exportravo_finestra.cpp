// The text export and import window: the transfer file names and paths, the
// remembered fields, the checks before a run and on leaving the company code, the
// question, the fixed order of the archives, an error that stops the run after the
// archives already done, and the resets that empty exactly their own table.
#include "DbTest.h"
#include "client/administration/frmExportRavo.h"
#include "controls/StatusBar.h"
#include "listings/tests/ListingTest.h"
#include "runtime/RuntimeError.h"
#include "runtime/VbRuntime.h"
#include "journal/clsPrimaNota.h"
#include "journal/tests/EsercizioChiusoAtteso.h"
#include "schema/DdlGenerator.h"
#include "schema/ProjectSchema.h"
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>

using namespace ravo;
using namespace ravo::client;
using namespace ravo::test;

namespace {

const QString kCaption = QStringLiteral("Import/export ravo");
const QString kElaborazioneCompletata = QStringLiteral("Elaborazione completata.");
const QStringList kTipi = {"PCO", "CIV", "CAC", "VAL", "PRI", "CLI", "FOR"};
const QStringList kTabelleEsportate = {"Piano Dei Conti", "Codici Iva",         "Causali Contabili",   "Valute",
                              "Prima Nota",      "Anagrafica Clienti", "Anagrafica Fornitori"};
const QString kDomande[] = {
    QStringLiteral("Stai procedendo all'export degli archivi selezionati. Desideri continuare?"),
    QStringLiteral("Stai procedendo all'import degli archivi selezionati. Desideri continuare?"),
    QStringLiteral("Stai procedendo all'azzeramento degli archivi selezionati. Desideri continuare?"),
};

// A window whose archive calls are recorded; `guasto` raises a database error (with
// a transaction of its own left open and a row written in it), `rifiutato` answers
// False as a failed reset does; `esegui` false records without calling the services.
class ExportRegistrato : public frmExportRavo {
public:
    std::vector<int> chiamate;
    int guasto = -1, rifiutato = -1;
    bool esegui = true;

protected:
    bool EseguiArchivio(int archivio, Operazione operazione) override {
        chiamate.push_back(archivio);
        if (archivio == guasto) {
            const db::ConnectionPtr cn = mrc::ConnessioneAziendaAttiva();
            cn->BeginTrans();
            cn->Execute(QStringLiteral("INSERT INTO [Valute] ([Codice Valuta], [Descrizione valuta]) VALUES ('ZZZ', 'guasto')"));
            throw RuntimeError(3022, QStringLiteral("Indice duplicato"));
        }
        if (archivio == rifiutato) return false;
        return !esegui || frmExportRavo::EseguiArchivio(archivio, operazione);
    }
};

class ExportRavoFinestra : public ListingTest {
public:
    QTemporaryDir cartella;
    std::function<QString(QWidget*, const QString&, const QString&)> sfogliaPrima;

    void SetUp() override {
        ListingTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(cartella.isValid());
        mrc::CodiceAziendaAttiva = QStringLiteral("DIM");
        sfogliaPrima = frmExportRavo::SfogliaCartelle;
    }
    void TearDown() override {
        frmExportRavo::SfogliaCartelle = sfogliaPrima;
        mrc::CodiceAziendaAttiva.clear();
        ListingTest::TearDown();
    }

    template <class F = frmExportRavo> std::unique_ptr<F> apri() {
        auto w = std::make_unique<F>();
        w->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        AttivaFinestra(w.get());
        QApplication::processEvents();
        return w;
    }
    // The fields as given, the operation and the archives ticked, with the focus
    // on a check box (no field check pending).
    void prepara(frmExportRavo& w, int operazione, const QString& codice, const QString& separatore,
                 const QString& percorso, const std::vector<int>& archivi) {
        // A good code first, so that leaving the code field passes its check.
        w.txtAzImport->setText(QStringLiteral("dim"));
        w.chkArchivio[0]->setFocus();
        QApplication::processEvents();
        w.optElaborazione[size_t(operazione)]->setChecked(true);
        w.txtAzImport->setText(codice);
        w.txtSeparatore->setText(separatore);
        w.txtPercorso->setText(percorso);
        for (QCheckBox* c : w.chkArchivio) c->setChecked(false);
        for (int a : archivi) w.chkArchivio[size_t(a)]->setChecked(true);
    }
    void elabora(frmExportRavo& w) {
        CliccaStrumento(&w, w.acbControlli, QStringLiteral("mnuElabora"));
        QApplication::processEvents();
    }
    QStringList messaggi() const {
        QStringList p;
        for (const auto& m : ui.messages) p << m.prompt;
        return p;
    }
    QStringList etichette(const frmExportRavo& w) const {
        QStringList r;
        for (QLabel* l : w.lblArchivio) r << l->text();
        return r;
    }
    QStringList fileScritti() const { return QDir(cartella.path()).entryList(QDir::Files, QDir::Name); }
    long conta(const QString& tabella) {
        return vb::CLng(cn->Scalar(QStringLiteral("SELECT count(*) FROM [%1]").arg(tabella)));
    }
};

// The names and paths of the transfer files: the code's case, the labels renamed only
// when the code field is left, a blank code filled with the active company's code on
// entry, the folder with or without its trailing slash; the operation switch.
TEST_P(ExportRavoFinestra, NomiEPercorsi) {
    auto w = apri();
    // Nothing remembered: the folder is the home folder, the separator the bar; the
    // code field, blank and focused, took the company's code in lower case, but the
    // labels change only when it is left.
    EXPECT_EQ(w->txtPercorso->text(), QDir::homePath());
    EXPECT_EQ(w->txtSeparatore->text(), QStringLiteral("124"));
    EXPECT_EQ(w->txtAzImport->text(), QStringLiteral("dim"));
    EXPECT_EQ(etichette(*w), QStringList({"TRxxxPCO", "TRxxxCIV", "TRxxxCAC", "TRxxxVAL", "TRxxxPRI", "TRxxxCLI", "TRxxxFOR"}));
    EXPECT_TRUE(w->optElaborazione[0]->isChecked());
    EXPECT_EQ(w->stbStato->Panel(QStringLiteral("pnlMessaggi"))->Text(),
              QStringLiteral("Inserire il codice azienda da utilizzare per l'import/export."));
    EXPECT_TRUE(w->grab().save(QDir::temp().filePath(QStringLiteral("frmExportRavo.png"))));
    esci(w->txtAzImport, QStringLiteral("Ab1"));
    EXPECT_EQ(w->lblArchivio[0]->text(), QStringLiteral("TRab1PCO"));
    esci(w->txtAzImport, QStringLiteral("DIM"));
    EXPECT_EQ(etichette(*w), QStringList({"TRdimPCO", "TRdimCIV", "TRdimCAC", "TRdimVAL", "TRdimPRI", "TRdimCLI", "TRdimFOR"}));
    EXPECT_TRUE(ui.messages.empty());

    const struct {
        QString cartella;
        QString atteso;
    } percorsi[] = {
        {QStringLiteral("/"), QStringLiteral("/TRdimPCO")},
        {cartella.path() + QStringLiteral("/"), cartella.path() + QStringLiteral("/TRdimPCO")},
        {cartella.path() + QStringLiteral("/a/b"), cartella.path() + QStringLiteral("/a/b/TRdimPCO")},
    };
    for (const auto& p : percorsi) {
        w->txtPercorso->setText(p.cartella);
        EXPECT_EQ(w->NomeFile(0), p.atteso) << p.cartella.toStdString();
    }

    // Written where the labels say, in a nested folder given with its trailing slash.
    ASSERT_TRUE(QDir(cartella.path()).mkpath(QStringLiteral("a/b")));
    prepara(*w, frmExportRavo::Export, QStringLiteral("DIM"), QStringLiteral("124"),
            cartella.path() + QStringLiteral("/a/b/"), {0, 3});
    ui.answer(vbYes);
    elabora(*w);
    EXPECT_EQ(messaggi(), QStringList({kDomande[0], kElaborazioneCompletata}));
    EXPECT_EQ(QDir(cartella.filePath(QStringLiteral("a/b"))).entryList(QDir::Files, QDir::Name),
              QStringList({"TRdimPCO", "TRdimVAL"}));
    EXPECT_EQ(w->stbStato->Panel(QStringLiteral("pnlMessaggi"))->Text(), QStringLiteral("Pronto"));
    EXPECT_FALSE(ui.hourglass);

    // Azzera: the file labels hide, folder and separator become read-only, keeping their text.
    w->optElaborazione[2]->setChecked(true);
    for (QLabel* l : w->lblArchivio) EXPECT_FALSE(l->isVisible());
    for (QWidget* c : {static_cast<QWidget*>(w->txtPercorso), static_cast<QWidget*>(w->txtSeparatore),
                       static_cast<QWidget*>(w->lblPercorso), static_cast<QWidget*>(w->lblSeparatore)})
        EXPECT_FALSE(c->isEnabled()) << c->objectName().toStdString();
    EXPECT_TRUE(w->txtAzImport->isEnabled());
    EXPECT_TRUE(w->txtPrefissoCodiceCliente->isEnabled());
    EXPECT_EQ(w->txtSeparatore->text(), QStringLiteral("124"));
    EXPECT_TRUE(w->grab().save(QDir::temp().filePath(QStringLiteral("frmExportRavo-azzera.png"))));
    w->optElaborazione[1]->setChecked(true);
    for (QLabel* l : w->lblArchivio) EXPECT_TRUE(l->isVisible());
    EXPECT_TRUE(w->txtPercorso->isEnabled());
    EXPECT_TRUE(w->txtSeparatore->isEnabled());
}

// The five fields are stored when the window closes and shown at the next opening,
// with the operation back on Export and no archive ticked.
TEST_P(ExportRavoFinestra, ImpostazioniRicordate) {
    {
        auto w = apri();
        esci(w->txtAzImport, QStringLiteral("Ab1"));
        esci(w->txtSeparatore, QStringLiteral("59"));
        esci(w->txtPercorso, cartella.path());
        esci(w->txtPrefissoCodiceCliente, QStringLiteral("9"));
        esci(w->txtPrefissoCodiceFornitore, QStringLiteral("12"));
        w->optElaborazione[2]->setChecked(true);
        w->chkArchivio[3]->setChecked(true);
        CliccaStrumento(w.get(), w->acbControlli, QStringLiteral("mnuEsci"));
        QApplication::processEvents();
        EXPECT_FALSE(w->isVisible());
    }
    QSettings s(QStringLiteral("Norvane srl"), QStringLiteral("Norvane srl"));
    s.beginGroup(QStringLiteral("Import/Export ravo"));
    const std::pair<const char*, QString> chiavi[] = {{"Azienda export", "Ab1"},     {"Separatore", "59"},
                                                      {"Path export", cartella.path()}, {"Prefisso Clienti", "9"},
                                                      {"Prefisso Fornitori", "12"}};
    for (const auto& [chiave, valore] : chiavi) EXPECT_EQ(s.value(QLatin1String(chiave)).toString(), valore) << chiave;

    auto w = apri();
    EXPECT_EQ(w->txtAzImport->text(), QStringLiteral("Ab1"));
    EXPECT_EQ(w->txtSeparatore->text(), QStringLiteral("59"));
    EXPECT_EQ(w->txtPercorso->text(), cartella.path());
    EXPECT_EQ(w->txtPrefissoCodiceCliente->text(), QStringLiteral("9"));
    EXPECT_EQ(w->txtPrefissoCodiceFornitore->text(), QStringLiteral("12"));
    EXPECT_TRUE(w->optElaborazione[0]->isChecked());
    for (QCheckBox* c : w->chkArchivio) EXPECT_FALSE(c->isChecked());
    EXPECT_EQ(w->lblArchivio[6]->text(), QStringLiteral("TRab1FOR"));
    // Esc closes and stores too.
    esci(w->txtSeparatore, QStringLiteral("35"));
    QTest::keyClick(w->txtSeparatore, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(QSettings(QStringLiteral("Norvane srl"), QStringLiteral("Norvane srl"))
                  .value(QStringLiteral("Import/Export ravo/Separatore"))
                  .toString(),
              QStringLiteral("35"));
}

// The checks of Export and Import, in their order, each stopping the run before the
// question with its message and the focus on the field at fault; Azzera examines none.
TEST_P(ExportRavoFinestra, CampiRifiutati) {
    QFile file(cartella.filePath(QStringLiteral("unfile")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const QString ok = cartella.path();
    const QString obbligatorio = QStringLiteral("Campo obbligatorio.");
    const QString percorso = QStringLiteral("Indicare un percorso valido.");
    const QString separatore = QStringLiteral("Separatore non valido.");
    const struct {
        const char* codice;
        const char* separatore;
        QString cartella;
        QString messaggio;
        const char* campo;
    } casi[] = {
        {"", "124", ok, obbligatorio, "txtAzImport"},
        {"  ", "124", ok, obbligatorio, "txtAzImport"},
        {"ab", "124", ok, QStringLiteral("Lunghezza errata."), "txtAzImport"},
        {"a/b", "124", ok, QStringLiteral("Il codice azienda può contenere solo lettere e cifre."), "txtAzImport"},
        {"..x", "124", ok, QStringLiteral("Il codice azienda può contenere solo lettere e cifre."), "txtAzImport"},
        {"dim", "", ok, obbligatorio, "txtSeparatore"},
        {"dim", "0", ok, obbligatorio, "txtSeparatore"},
        {"dim", "46", ok, separatore, "txtSeparatore"},
        {"dim", "48", ok, separatore, "txtSeparatore"},
        {"dim", "300", ok, separatore, "txtSeparatore"},
        {"dim", "65590", ok, separatore, "txtSeparatore"},
        {"", "0", QString(), obbligatorio, "txtAzImport"},
        {"dim", "124", ok + QStringLiteral("/manca"), percorso, "txtPercorso"},
        {"dim", "124", QStringLiteral("\\\\server\\condivisa"), percorso, "txtPercorso"},
        {"dim", "124", file.fileName(), percorso, "txtPercorso"},
        {"dim", "124", QString(), percorso, "txtPercorso"},
    };
    auto w = apri();
    for (int operazione : {frmExportRavo::Export, frmExportRavo::Import}) {
        for (const auto& c : casi) {
            const std::string nome = std::to_string(operazione) + " [" + c.codice + "] [" + c.separatore + "] " +
                                     c.cartella.toStdString();
            prepara(*w, operazione, QString::fromUtf8(c.codice), QString::fromLatin1(c.separatore), c.cartella, {0, 1});
            ui.messages.clear();
            const int beep = ui.beeps;
            elabora(*w);
            ASSERT_EQ(ui.messages.size(), 1u) << nome;
            EXPECT_EQ(ui.messages[0].prompt, c.messaggio) << nome;
            EXPECT_EQ(ui.messages[0].style, vbExclamation) << nome;
            EXPECT_EQ(ui.messages[0].title, kCaption) << nome;
            EXPECT_GT(ui.beeps, beep) << nome;
            ASSERT_NE(w->focusWidget(), nullptr) << nome;
            EXPECT_EQ(w->focusWidget()->objectName(), QLatin1String(c.campo)) << nome;
        }
    }
    QStringList scritti = fileScritti();
    scritti.removeAll(QStringLiteral("unfile"));
    EXPECT_TRUE(scritti.isEmpty()) << scritti.join(u',').toStdString();

    // Azzera looks at none of them: the question comes, and No leaves every table as it was.
    const long piano = conta(QStringLiteral("Piano Dei Conti"));
    ASSERT_GT(piano, 0);
    prepara(*w, frmExportRavo::Azzera, QString(), QStringLiteral("0"), ok + QStringLiteral("/manca"), {0});
    ui.messages.clear();
    ui.answer(vbNo);
    elabora(*w);
    EXPECT_EQ(messaggi(), QStringList({kDomande[2]}));
    EXPECT_EQ(ui.messages[0].style, vbYesNo + vbQuestion);
    EXPECT_EQ(conta(QStringLiteral("Piano Dei Conti")), piano);
}

// The code field: the key filter and the typing limit, a code of 1 or 2 characters
// refused on leaving and when a tool is clicked (the tool then does nothing), the
// labels kept until a good code passes.
TEST_P(ExportRavoFinestra, CodiceAziendaInUscita) {
    auto w = apri();
    esci(w->txtAzImport, QStringLiteral("DIM"));
    DigitaTesto(w->txtAzImport, QStringLiteral("a/b"));
    EXPECT_EQ(w->txtAzImport->text(), QStringLiteral("ab"));
    ui.messages.clear();
    QTest::keyClick(w->txtAzImport, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(messaggi(), QStringList({QStringLiteral("Lunghezza errata.")}));
    EXPECT_EQ(w->focusWidget(), w->txtAzImport);
    EXPECT_EQ(w->lblArchivio[0]->text(), QStringLiteral("TRdimPCO"));

    w->chkArchivio[0]->setChecked(true);
    ui.messages.clear();
    elabora(*w);
    EXPECT_EQ(messaggi(), QStringList({QStringLiteral("Lunghezza errata.")}));
    EXPECT_EQ(w->focusWidget(), w->txtAzImport);
    EXPECT_TRUE(fileScritti().isEmpty());

    DigitaTesto(w->txtAzImport, QStringLiteral("x1yz"));
    EXPECT_EQ(w->txtAzImport->text(), QStringLiteral("x1y"));
    ui.messages.clear();
    QTest::keyClick(w->txtAzImport, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(w->lblArchivio[5]->text(), QStringLiteral("TRx1yCLI"));

    // Separator and prefixes take digits only.
    DigitaTesto(w->txtSeparatore, QStringLiteral("5a9"));
    EXPECT_EQ(w->txtSeparatore->text(), QStringLiteral("59"));
    DigitaTesto(w->txtPrefissoCodiceCliente, QStringLiteral("1x2"));
    EXPECT_EQ(w->txtPrefissoCodiceCliente->text(), QStringLiteral("12"));
}

// The folder picker: what it returns replaces the field; cancelled, the field is
// emptied and the next run asks for a valid folder.
TEST_P(ExportRavoFinestra, SceltaCartella) {
    QStringList chiamate;
    QString risposta = cartella.path();
    frmExportRavo::SfogliaCartelle = [&](QWidget* owner, const QString& titolo, const QString& iniziale) {
        chiamate << titolo << iniziale << (owner ? owner->objectName() : QString());
        return risposta;
    };
    auto w = apri();
    esci(w->txtPercorso, QStringLiteral("/tmp"));
    QTest::mouseClick(w->cmdPercorso, Qt::LeftButton);
    EXPECT_EQ(chiamate, QStringList({"&Selezionare la directory con gli archivi azienda:", "/tmp", "frmExportRavo"}));
    EXPECT_EQ(w->txtPercorso->text(), cartella.path());
    risposta.clear();
    QTest::mouseClick(w->cmdPercorso, Qt::LeftButton);
    EXPECT_EQ(w->txtPercorso->text(), QString());
    ui.messages.clear();
    w->chkArchivio[0]->setChecked(true);
    elabora(*w);
    EXPECT_EQ(messaggi(), QStringList({QStringLiteral("Indicare un percorso valido.")}));
}

// The question of each operation; No ends the run with nothing touched and nothing
// more said; Yes with no archive ticked says only that it is done.
TEST_P(ExportRavoFinestra, DomandaENessunArchivio) {
    auto w = apri();
    const long causali = conta(QStringLiteral("Causali Contabili"));
    for (int operazione : {frmExportRavo::Export, frmExportRavo::Import, frmExportRavo::Azzera}) {
        prepara(*w, operazione, QStringLiteral("dim"), QStringLiteral("124"), cartella.path(), {0, 1, 2, 3, 4, 5, 6});
        ui.messages.clear();
        ui.answer(vbNo);
        elabora(*w);
        EXPECT_EQ(messaggi(), QStringList({kDomande[operazione]})) << operazione;
        EXPECT_EQ(ui.message(0).title, kCaption);
        EXPECT_FALSE(ui.hourglass);
    }
    EXPECT_TRUE(fileScritti().isEmpty());
    EXPECT_EQ(conta(QStringLiteral("Causali Contabili")), causali);

    prepara(*w, frmExportRavo::Export, QStringLiteral("dim"), QStringLiteral("124"), cartella.path(), {});
    ui.messages.clear();
    ui.answer(vbYes);
    elabora(*w);
    EXPECT_EQ(messaggi(), QStringList({kDomande[0], kElaborazioneCompletata}));
    EXPECT_EQ(ui.message(1).style, vbExclamation);
    EXPECT_TRUE(fileScritti().isEmpty());
}

// An import with some files missing: each missing one is told by the service, the
// others are imported, and the run ends as completed.
TEST_P(ExportRavoFinestra, ImportConFileMancanti) {
    auto w = apri();
    const long iva = conta(QStringLiteral("Codici Iva")), valute = conta(QStringLiteral("Valute")),
               piano = conta(QStringLiteral("Piano Dei Conti"));
    ASSERT_GT(iva, 0);
    ASSERT_GT(valute, 0);
    prepara(*w, frmExportRavo::Export, QStringLiteral("DIM"), QStringLiteral("124"), cartella.path(), {1, 3});
    ui.answer(vbYes);
    elabora(*w);
    ASSERT_EQ(fileScritti(), QStringList({"TRdimCIV", "TRdimVAL"}));
    cn->Execute(QStringLiteral("DELETE FROM [Codici Iva]"));
    cn->Execute(QStringLiteral("DELETE FROM [Valute]"));

    prepara(*w, frmExportRavo::Import, QStringLiteral("DIM"), QStringLiteral("124"), cartella.path(), {0, 1, 3});
    ui.messages.clear();
    ui.answer(vbYes);
    elabora(*w);
    ASSERT_EQ(messaggi(), QStringList({kDomande[1],
                                       QStringLiteral("Impossibile trovare il file ") + cartella.path() +
                                           QStringLiteral("/TRdimPCO."),
                                       kElaborazioneCompletata}));
    EXPECT_EQ(ui.messages[1].title, QStringLiteral("RavoPlus - Funzione Import Piano dei Conti"));
    EXPECT_EQ(conta(QStringLiteral("Codici Iva")), iva);
    EXPECT_EQ(conta(QStringLiteral("Valute")), valute);
    EXPECT_EQ(conta(QStringLiteral("Piano Dei Conti")), piano);
}

// A VAT code too long for its column in the file: the import of that archive stops
// with the message naming line, file and field (not as an unhandled error), the
// codes before it stay and the later archives are not run.
TEST_P(ExportRavoFinestra, ImportFermatoAUnRecord) {
    auto w = apri();
    prepara(*w, frmExportRavo::Export, QStringLiteral("DIM"), QStringLiteral("124"), cartella.path(), {1, 3});
    ui.answer(vbYes);
    elabora(*w);
    const QString civ = cartella.path() + QStringLiteral("/TRdimCIV");
    QFile f(civ);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray prima = f.readLine();
    f.close();
    QList<QByteArray> campi = prima.split('|');
    campi[0] = "12345678";
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(prima + campi.join('|'));
    f.close();
    cn->Execute(QStringLiteral("DELETE FROM [Codici Iva]"));
    const long valute = conta(QStringLiteral("Valute"));
    cn->Execute(QStringLiteral("DELETE FROM [Valute]"));

    prepara(*w, frmExportRavo::Import, QStringLiteral("DIM"), QStringLiteral("124"), cartella.path(), {1, 3});
    ui.messages.clear();
    ui.answer(vbYes);
    elabora(*w);
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_TRUE(ui.messages[1].prompt.startsWith(QStringLiteral("Import interrotto alla riga 2 del file ") + civ +
                                                  QStringLiteral(": il campo \"")))
        << ui.messages[1].prompt.toStdString();
    EXPECT_EQ(conta(QStringLiteral("Codici Iva")), 1);
    EXPECT_EQ(conta(QStringLiteral("Valute")), 0) << "the currencies come after the VAT codes";
    EXPECT_GT(valute, 0);
    EXPECT_EQ(cn->TransactionLevel(), 0);
}

// The journal imported into a year the year change closed: told once after the run's
// report, with the earliest competence imported; imported into the open year, nothing.
TEST_P(ExportRavoFinestra, PrimaNotaImportataInUnEsercizioChiuso) {
    {
        clsPrimaNota pn;
        pn.cn = cn;
        for (const auto& [data, riga, dareAvere, conto] :
             {std::tuple{"20/12/2025", "001", "D", "0101001"}, std::tuple{"15/12/2025", "002", "A", "0201001"}}) {
            RigaPrimaNota r;
            r.DataRegistrazione = r.DataDocumento = Variant(QStringLiteral("20/12/2025"));
            r.DataCompetenza = Variant(QString::fromLatin1(data));
            r.NumeroRegistrazione = Variant(QStringLiteral("00001"));
            r.TipoRigaIvaNormale = Variant(QString());
            r.NumRigaAVideo = Variant(QString::fromLatin1(riga));
            r.DareAvere = Variant(dareAvere);
            r.ContoPrimaNota = Variant(conto);
            r.CodiceCausale = Variant(QStringLiteral("01"));
            r.TipoRegistroIva = Variant(QStringLiteral("0"));
            r.NumRegistroIva = Variant(QStringLiteral("00"));
            r.ImportoMovimento = Variant(Currency(10));
            r.Cambio = Variant(1.0);
            bool cancel = false;
            ASSERT_TRUE(pn.SalvaRecord(r, Variant("PC0"), 1, cancel));
        }
    }
    auto w = apri();
    prepara(*w, frmExportRavo::Export, QStringLiteral("DIM"), QStringLiteral("124"), cartella.path(), {4});
    ui.answer(vbYes);
    elabora(*w);
    ASSERT_EQ(ui.lastMessage().prompt, kElaborazioneCompletata);
    const struct {
        QDate apertura, competenza;
    } casi[] = {{QDate(2025, 12, 1), {}}, {QDate(2026, 1, 1), QDate(2025, 12, 15)}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.apertura.toString().toStdString());
        cn->Execute(QStringLiteral("DELETE FROM [Prima Nota]"));
        AperturaEsercizio(cn, c.apertura);
        prepara(*w, frmExportRavo::Import, QStringLiteral("DIM"), QStringLiteral("124"), cartella.path(), {4});
        ui.messages.clear();
        ui.answer(vbYes);
        elabora(*w);
        EXPECT_EQ(conta(QStringLiteral("Prima Nota")), 2);
        VerificaAvvisoDopo(ui, kElaborazioneCompletata, c.competenza, c.apertura);
    }
}

// Every operation takes the archives in the order chart, causals, VAT codes,
// currencies, customers, suppliers, journal. An error in the third (VAT codes) is told
// as unhandled after what it left open is rolled back; the chart and the causals stay
// exported, the rest is not run; a reset that answers False stops the run likewise.
TEST_P(ExportRavoFinestra, OrdineEdErrore) {
    auto w = apri<ExportRegistrato>();
    for (int operazione : {frmExportRavo::Export, frmExportRavo::Import, frmExportRavo::Azzera}) {
        w->esegui = false;
        w->chiamate.clear();
        prepara(*w, operazione, QStringLiteral("dim"), QStringLiteral("124"), cartella.path(), {4, 6, 5, 3, 1, 2, 0});
        ui.answer(vbYes);
        elabora(*w);
        EXPECT_EQ(w->chiamate, std::vector<int>({0, 2, 1, 3, 5, 6, 4})) << operazione;
    }

    const long valute = conta(QStringLiteral("Valute"));
    w->esegui = true;
    w->guasto = 1;
    w->chiamate.clear();
    prepara(*w, frmExportRavo::Export, QStringLiteral("dim"), QStringLiteral("124"), cartella.path(), {0, 1, 2, 3, 4, 5, 6});
    ui.messages.clear();
    ui.answer(vbYes);
    elabora(*w);
    EXPECT_EQ(w->chiamate, std::vector<int>({0, 2, 1}));
    ASSERT_EQ(messaggi(), QStringList({kDomande[0], QStringLiteral("Errore non gestito. Codice: 3022\r\nIndice duplicato")}));
    EXPECT_EQ(ui.messages[1].style, vbCritical);
    EXPECT_EQ(ui.messages[1].title, kCaption);
    EXPECT_EQ(fileScritti(), QStringList({"TRdimCAC", "TRdimPCO"}));
    EXPECT_EQ(cn->TransactionLevel(), 0);
    EXPECT_EQ(conta(QStringLiteral("Valute")), valute);
    EXPECT_FALSE(ui.hourglass);
    EXPECT_EQ(w->stbStato->Panel(QStringLiteral("pnlMessaggi"))->Text(), QStringLiteral("Pronto"));

    w->guasto = -1;
    w->rifiutato = 2;
    w->chiamate.clear();
    prepara(*w, frmExportRavo::Azzera, QStringLiteral("dim"), QStringLiteral("124"), cartella.path(), {0, 1, 2});
    ui.messages.clear();
    ui.answer(vbYes);
    elabora(*w);
    EXPECT_EQ(w->chiamate, std::vector<int>({0, 2}));
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_TRUE(ui.messages[1].prompt.contains(QStringLiteral("\"Causali contabili\" non riuscito")))
        << ui.messages[1].prompt.toStdString();
    EXPECT_EQ(conta(QStringLiteral("Piano Dei Conti")), 0);
    EXPECT_GT(conta(QStringLiteral("Codici Iva")), 0);
}

// Each reset empties its own table and nothing else; the journal's also zeroes the
// period balances of the chart, the customers and the suppliers (not the progressive
// ones), so that a journal imported next does not count its movements twice.
TEST_P(ExportRavoFinestra, AzzeraSoloLaSuaTabella) {
    auto semina = [&] {
        for (const QString& t : kTabelleEsportate) cn->Execute(QStringLiteral("DELETE FROM [%1]").arg(t));
        cn->Execute(QStringLiteral("DELETE FROM [Saldi Piano Dei Conti]"));
        cn->Execute("INSERT INTO [Piano Dei Conti] ([Gruppo], [Conto], [Sottoconto], [Descrizione]) "
                    "VALUES ('01', '01', '001', 'Cassa')");
        cn->Execute("INSERT INTO [Codici Iva] ([Codice IVA], [Descrizione Iva]) VALUES ('22', 'Ventidue')");
        cn->Execute("INSERT INTO [Causali Contabili] ([CodiceCausale], [DescrizioneCausale]) VALUES ('01', 'Fattura')");
        cn->Execute("INSERT INTO [Valute] ([Codice Valuta], [Descrizione valuta]) VALUES ('06', 'Euro')");
        cn->Execute("INSERT INTO [Prima Nota] ([NumeroRegistrazione], [TipoRigaIvaNormale], [NumRigaAVideo], [DareAvere]) "
                    "VALUES ('00001', '', '001', 'D')");
        for (const char* t : {"Anagrafica Clienti", "Anagrafica Fornitori"})
            cn->Execute(QStringLiteral("INSERT INTO [%1] ([Codice Cliente], [Ragione Sociale], [SaldoInizPeriodo], "
                                       "[SaldoDarePeriodo], [SaldoAverePeriodo], [SaldoInizProgress], [SaldoDareProgress], "
                                       "[SaldoAvereProgress]) VALUES ('000001', 'Alfa', 1, 2, 3, 4, 5, 6)")
                            .arg(QLatin1String(t)));
        cn->Execute("INSERT INTO [Saldi Piano Dei Conti] ([CodiceGruppo], [CodiceConto], [CodiceSottoconto], "
                    "[SaldoInizialePeriodo], [SaldoDarePeriodo], [SaldoAverePeriodo], [SaldoInizialeProgr], "
                    "[DareProgressivo], [AvereProgressivo]) VALUES ('01', '01', '001', 1, 2, 3, 4, 5, 6)");
    };
    // Rows of each table, then the six balances of the chart row and of each customer and supplier.
    auto foto = [&] {
        QStringList r;
        for (const QString& t : kTabelleEsportate) r << t + QStringLiteral(": ") + QString::number(conta(t));
        auto saldi = [&](const QString& sql) {
            QStringList v;
            for (const Riga& x : righe(sql))
                for (const auto& [campo, valore] : x) v << QString::number(vb::CLng(valore));
            return v.join(u' ');
        };
        r << QStringLiteral("saldi: ") +
                 saldi("SELECT [SaldoInizialePeriodo] AS a1, [SaldoDarePeriodo] AS a2, [SaldoAverePeriodo] AS a3, "
                       "[SaldoInizialeProgr] AS a4, [DareProgressivo] AS a5, [AvereProgressivo] AS a6 "
                       "FROM [Saldi Piano Dei Conti]");
        for (const char* t : {"Anagrafica Clienti", "Anagrafica Fornitori"})
            r << QLatin1String(t) + QStringLiteral(" saldi: ") +
                     saldi(QStringLiteral("SELECT [SaldoInizPeriodo] AS a1, [SaldoDarePeriodo] AS a2, [SaldoAverePeriodo] AS a3, "
                                          "[SaldoInizProgress] AS a4, [SaldoDareProgress] AS a5, "
                                          "[SaldoAvereProgress] AS a6 FROM [%1]")
                               .arg(QLatin1String(t)));
        return r;
    };
    auto w = apri();
    for (int archivio = 0; archivio < frmExportRavo::kArchivi; ++archivio) {
        semina();
        QStringList atteso = foto();
        atteso[archivio] = kTabelleEsportate[archivio] + QStringLiteral(": 0");
        if (archivio == 5) atteso[8] = QStringLiteral("Anagrafica Clienti saldi: ");
        if (archivio == 6) atteso[9] = QStringLiteral("Anagrafica Fornitori saldi: ");
        if (archivio == 4) {
            atteso[7] = QStringLiteral("saldi: 0 0 0 4 5 6");
            atteso[8] = QStringLiteral("Anagrafica Clienti saldi: 0 0 0 4 5 6");
            atteso[9] = QStringLiteral("Anagrafica Fornitori saldi: 0 0 0 4 5 6");
        }
        prepara(*w, frmExportRavo::Azzera, QString(), QString(), QString(), {archivio});
        ui.messages.clear();
        ui.answer(vbYes);
        elabora(*w);
        EXPECT_EQ(messaggi(), QStringList({kDomande[2], kElaborazioneCompletata})) << archivio;
        EXPECT_EQ(foto().join(u'\n').toStdString(), atteso.join(u'\n').toStdString()) << archivio;
    }
}

// A new company of the other kind than the test's: a copy of the built prototype, or
// a PostgreSQL database with the project's tables and standard rows.
class AltraAzienda {
public:
    db::ConnectionPtr cn;

    bool Apri(db::Kind kind, QString& errore) {
        try {
            if (kind == db::Kind::PostgreSQL) {
                const QString file = m_dir.filePath(QStringLiteral("Ravo.mdb"));
                if (!QFile::copy(ravo::test::PrototipoDiProva(), file)) return (errore = QStringLiteral("copia")), false;
                QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
                cn = db::Connection::OpenFile(file);
                return true;
            }
            if (!testServerParams(&m_admin)) return (errore = QStringLiteral("RAVO_TEST_PG")), false;
            m_adminCn = db::Connection::OpenServer(m_admin);
            m_nome = newDatabaseName();
            m_adminCn->Execute(QStringLiteral("CREATE DATABASE \"%1\" TEMPLATE template0 ENCODING 'UTF8'").arg(m_nome));
            db::ServerParams p = m_admin;
            p.database = m_nome;
            cn = db::Connection::OpenServer(p);
            schema::applySchema(*cn, schema::projectSchema(), true);
            return true;
        } catch (const schema::SchemaError& e) {
            errore = e.text();
        } catch (const RuntimeError& e) {
            errore = e.Description();
        }
        return false;
    }
    ~AltraAzienda() {
        if (cn && cn->IsOpen()) cn->Close();
        cn.reset();
        if (m_adminCn && !m_nome.isEmpty()) {
            try {
                m_adminCn->Execute(QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(m_nome));
            } catch (const RuntimeError&) {
            }
        }
    }

private:
    QTemporaryDir m_dir;
    db::ServerParams m_admin;
    db::ConnectionPtr m_adminCn;
    QString m_nome;
};

// The seven archives exported from the test's company and imported, after a reset of
// the seven, into a company of the other kind: the carried columns of every row are
// equal, and so are the period balances of the chart, the customers and the
// suppliers (moved by the journal's lines, not taken twice from the records) and
// the customers' and suppliers' progressive balances.
TEST_P(ExportRavoFinestra, TrasferimentoCompletoTraIDueTipi) {
    AltraAzienda altra;
    QString errore;
    db::ServerParams pg;
    if (!isPostgres() && !testServerParams(&pg)) {
        if (underCi()) FAIL() << "RAVO_TEST_PG is not set: under CI the PostgreSQL tests must run";
        GTEST_SKIP() << "RAVO_TEST_PG is not set: the transfer to the server kind is skipped";
    }
    ASSERT_TRUE(altra.Apri(kind(), errore)) << errore.toStdString();

    PianoConti();
    esegui("INSERT INTO [Piano Dei Conti] ([Gruppo], [Conto], [Sottoconto], [Descrizione]) VALUES "
           "('01', '01', '', 'Cassa'), ('01', '01', '001', 'Cassa contanti')");
    esegui("DELETE FROM [Causali Contabili]");
    esegui("INSERT INTO [Causali Contabili] ([CodiceCausale], [DescrizioneCausale], [TipoCausale], [OperativitaContabile]) "
           "VALUES ('01', 'Fattura', '0', '0'), ('AP', 'Apertura', '9', '1'), ('CH', 'Chiusura', '9', '2')");
    esegui("DELETE FROM [Saldi Piano Dei Conti]");
    esegui("DELETE FROM [Prima Nota]");
    esegui("DELETE FROM [Anagrafica Clienti]");
    esegui("DELETE FROM [Anagrafica Fornitori]");
    esegui("INSERT INTO [Anagrafica Clienti] ([Codice Cliente], [Ragione Sociale], [Partita Iva], [SaldoInizProgress], "
           "[SaldoDareProgress], [SaldoAvereProgress]) VALUES ('000001', 'Rossi srl', '01234567890', 4, 5, 6), "
           "('000002', 'Verdi spa', '09876543210', 0, 7.5, 0)");
    esegui("INSERT INTO [Anagrafica Fornitori] ([Codice Cliente], [Ragione Sociale], [SaldoDareProgress]) "
           "VALUES ('000001', 'Bianchi snc', 9)");
    if (vb::CLng(cn->Scalar(QStringLiteral("SELECT count(*) FROM [Riferimenti Contabili]"))) == 0)
        esegui("INSERT INTO [Riferimenti Contabili] ([SottIVACVendite]) VALUES (NULL)");
    {
        clsPrimaNota pn;
        pn.cn = cn;
        int riga = 0;
        auto linea = [&](const char* numero, const char* dareAvere, const char* conto, const char* importo,
                         const char* causale, const char* ind = "", const char* cod = "") {
            RigaPrimaNota r;
            r.DataRegistrazione = r.DataCompetenza = r.DataDocumento = Variant(QStringLiteral("10/02/2024"));
            r.NumeroRegistrazione = Variant(numero);
            r.TipoRigaIvaNormale = Variant(QString());
            r.NumRigaAVideo = Variant(QStringLiteral("%1").arg(++riga, 3, 10, QLatin1Char('0')));
            r.DareAvere = Variant(dareAvere);
            r.ContoPrimaNota = Variant(conto);
            r.IndClienteFornitore = Variant(ind);
            r.CodClienteFornitore = Variant(cod);
            r.CodiceCausale = Variant(causale);
            r.TipoRegistroIva = Variant(QStringLiteral("0"));
            r.NumRegistroIva = Variant(QStringLiteral("00"));
            r.ImportoMovimento = Variant(Currency::fromDecimalText(QString::fromLatin1(importo)));
            r.Cambio = Variant(1.0);
            bool cancel = false;
            ASSERT_TRUE(pn.SalvaRecord(r, Variant("PC0"), 1, cancel));
        };
        linea("00001", "D", "0105003", "500", "AP", "C", "000001");
        linea("00001", "A", "0201001", "300.5", "AP", "F", "000001");
        linea("00001", "A", "0101001", "199.5", "AP");
        linea("00002", "D", "0105003", "1220", "01", "C", "000001");
        linea("00002", "A", "0401001", "1220", "01");
        linea("00003", "A", "0105003", "50.25", "01", "C", "000002");
        linea("00003", "D", "0101001", "50.25", "01");
        linea("00004", "A", "0201001", "80", "01", "F", "000001");
        linea("00004", "D", "0101001", "80", "01");
    }

    // The carried columns of every archive's rows, then the balances.
    auto fotografia = [](const db::ConnectionPtr& c) {
        QStringList r;
        auto righe = [&](const QString& titolo, const QString& sql) {
            db::Recordset rs;
            rs.Open(sql, c);
            for (; !rs.Eof(); rs.MoveNext()) {
                QStringList celle{titolo};
                for (int i = 0; i < rs.FieldCount(); ++i) {
                    const Variant v = rs.Fields(i).Value();
                    const QString nome = rs.Fields(i).Name().toLower();
                    celle << (nome.startsWith(QLatin1String("n_")) ? QString::number(vb::Val(v), 'f', 2)
                                                                  : (v.isNull() ? QString() : vb::AsText(v).trimmed()));
                }
                r << celle.join(u'|');
            }
        };
        righe(QStringLiteral("PCO"), "SELECT [Gruppo], coalesce([Conto], ''), coalesce([Sottoconto], ''), [Descrizione] "
                                     "FROM [Piano Dei Conti] ORDER BY 1, 2, 3");
        // The record carries the first 20 characters of a VAT code's description.
        righe(QStringLiteral("CIV"), "SELECT [Codice IVA], substr([Descrizione Iva], 1, 20), [Aliquota] AS n_a "
                                     "FROM [Codici Iva] ORDER BY 1");
        righe(QStringLiteral("CAC"), "SELECT [CodiceCausale], [DescrizioneCausale], [OperativitaContabile] "
                                     "FROM [Causali Contabili] ORDER BY 1");
        righe(QStringLiteral("VAL"), "SELECT [Codice Valuta], [Descrizione valuta] FROM [Valute] ORDER BY 1");
        for (const char* t : {"Anagrafica Clienti", "Anagrafica Fornitori"})
            righe(QLatin1String(t), QStringLiteral("SELECT [Codice Cliente], [Ragione Sociale], [Partita Iva], "
                                                   "[SaldoInizPeriodo] AS n_1, [SaldoDarePeriodo] AS n_2, "
                                                   "[SaldoAverePeriodo] AS n_3, [SaldoInizProgress] AS n_4, "
                                                   "[SaldoDareProgress] AS n_5, [SaldoAvereProgress] AS n_6 FROM [%1] "
                                                   "ORDER BY 1")
                                        .arg(QLatin1String(t)));
        righe(QStringLiteral("PRI"), "SELECT [NumeroRegistrazione], [DareAvere], [ContoPrimaNota], [IndClienteFornitore], "
                                     "[CodClienteFornitore], [CodiceCausale], [ImportoMovimento] AS n_i "
                                     "FROM [Prima Nota] ORDER BY 1, [ContoPrimaNota], 2, 7");
        // A balance row of zeros and no row are the same balance.
        righe(QStringLiteral("SALDI"), "SELECT [CodiceGruppo], [CodiceConto], [CodiceSottoconto], [SaldoInizialePeriodo] AS "
                                       "n_1, [SaldoDarePeriodo] AS n_2, [SaldoAverePeriodo] AS n_3 FROM [Saldi Piano Dei "
                                       "Conti] WHERE coalesce([SaldoInizialePeriodo], 0) <> 0 OR "
                                       "coalesce([SaldoDarePeriodo], 0) <> 0 OR coalesce([SaldoAverePeriodo], 0) <> 0 "
                                       "ORDER BY 1, 2, 3");
        return r;
    };
    const QStringList sorgente = fotografia(cn);
    ASSERT_TRUE(sorgente.contains(QStringLiteral("SALDI|01|05|003|500.00|1220.00|50.25"))) << sorgente.join(u'\n').toStdString();
    ASSERT_TRUE(sorgente.contains(QStringLiteral("Anagrafica Clienti|000001|Rossi srl|01234567890|500.00|1220.00|0.00|4.00|5.00|6.00")))
        << sorgente.join(u'\n').toStdString();

    {
        auto w = apri();
        prepara(*w, frmExportRavo::Export, QStringLiteral("DIM"), QStringLiteral("124"), cartella.path(), {0, 1, 2, 3, 4, 5, 6});
        ui.answer(vbYes);
        elabora(*w);
        ASSERT_EQ(messaggi(), QStringList({kDomande[0], kElaborazioneCompletata}));
        ASSERT_EQ(fileScritti(), QStringList({"TRdimCAC", "TRdimCIV", "TRdimCLI", "TRdimFOR", "TRdimPCO", "TRdimPRI", "TRdimVAL"}));
    }

    // The other company: what it held goes first, then the seven archives come in.
    mrc::objDB->cn = altra.cn;
    altra.cn->Execute(QStringLiteral("INSERT INTO [Anagrafica Clienti] ([Codice Cliente], [Ragione Sociale], [SaldoDarePeriodo]) "
                                     "VALUES ('000777', 'Da togliere', 99)"));
    altra.cn->Execute(QStringLiteral("INSERT INTO [Saldi Piano Dei Conti] ([CodiceGruppo], [CodiceConto], [CodiceSottoconto], "
                                     "[SaldoInizialePeriodo], [SaldoDarePeriodo], [SaldoAverePeriodo]) VALUES "
                                     "('01', '05', '003', 1, 2, 3)"));
    auto w = apri();
    ui.messages.clear();
    prepara(*w, frmExportRavo::Azzera, QStringLiteral("DIM"), QStringLiteral("124"), cartella.path(), {0, 1, 2, 3, 4, 5, 6});
    ui.answer(vbYes);
    elabora(*w);
    ASSERT_EQ(messaggi(), QStringList({kDomande[2], kElaborazioneCompletata}));
    ui.messages.clear();
    prepara(*w, frmExportRavo::Import, QStringLiteral("DIM"), QStringLiteral("124"), cartella.path(), {0, 1, 2, 3, 4, 5, 6});
    ui.answer(vbYes);
    elabora(*w);
    EXPECT_EQ(messaggi(), QStringList({kDomande[1], kElaborazioneCompletata}));
    EXPECT_EQ(fotografia(altra.cn).join(u'\n').toStdString(), sorgente.join(u'\n').toStdString());
    mrc::objDB->cn = cn;
}

RAVO_BOTH_KINDS(ExportRavoFinestra);

} // namespace
