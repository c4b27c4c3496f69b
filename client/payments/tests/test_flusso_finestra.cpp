// The bank-file window: opening state and picture, a cancelled choice, a SEPA
// file written and the list flagged issued, a SEPA file with errors (no file,
// nothing flagged, the report opened), a CBI file, one refused for a TAB in its
// support name, the support name kept.
#include "FineDiscoPieno.h"
#include "listings/tests/ListingTest.h"
#include "QtPrinters.h"
#include "core/modRavoServer.h"
#include "common/modRavoClient.h"
#include "duedates/clsDistinteBonifici.h"
#include "main/tests/ImmaginiFinestre.h"
#include "common/frmVisualizzaTesto.h"
#include "payments/frmDistinteBonificiFlusso.h"
#include "runtime/ScritturaFile.h"
#include "runtime/VbRuntime.h"
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QLabel>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

using namespace ravo;
using namespace ravo::client;
using namespace ravo::test;
namespace mrc = ravo::client::modRavoClient;

namespace {

class FinestraFlusso : public ListingTest {
protected:
    QStringList aperti;
    QString scelta;
    void SetUp() override {
        ListingTest::SetUp();
        // A skip or a fatal failure inside the base SetUp only leaves that function; without this
        // check the seeding would go on without the set-up it relies on.
        if (IsSkipped() || HasFatalFailure()) return;
        modRavoServer::RegistraApriDocumento([this](const QString& p) { aperti << p; });
        frmDistinteBonificiFlusso::ScegliFile = [this](QWidget*, bool) { return scelta; };
        frmDistinteBonificiFlusso::Adesso = [] { return QDateTime(QDate(2024, 3, 5), QTime(9, 7, 3)); };
        esegui(QStringLiteral("DELETE FROM [Tabella Azienda]"));
        esegui(QStringLiteral("INSERT INTO [Tabella Azienda] ([Ragione Sociale], [Indirizzo], [Citta], [Cap], [Partita Iva]) "
                              "VALUES ('Ditta Rossi', 'Via Roma 1', 'Milano', '20121', '01234567897')"));
        esegui(QStringLiteral("INSERT INTO [Banche Azienda] ([Codice Banca], [Codice Agenzia], [Descrizione], [Codice ABI], "
                              "[Codice CAB], [Codice SIA], [Conto ordinante], [CodiceCUC], [IBAN], [BBAN]) VALUES "
                              "('B1', 'A1', 'Banca Uno', '03069', '01234', 'A1B2C', '000012345678', '1234567X', 'IT60', "
                              "'X0542811101000000123456')"));
        // NomiTagliatiDettiDopoLEmissione renames the suppliers without a WHERE and expects one
        // name cut, so the row inserted below stays the only one.
        esegui(QStringLiteral("DELETE FROM [Anagrafica Fornitori]"));
        esegui(QStringLiteral("INSERT INTO [Nazioni] ([Codice Nazione], [Descrizione Nazione], [Codice ISO]) "
                              "VALUES ('ZI', 'Italia di prova', 'IT')"));
        esegui(QStringLiteral("INSERT INTO [Anagrafica Fornitori] ([Codice Cliente], [Ragione Sociale], [IBAN], [BBAN], "
                              "[Codice Nazione]) VALUES ('000200', 'Neri', 'IT68', 'D0300203280000400162854', 'ZI')"));
        // What is owed to a supplier is stored below zero: -100 passes, while SepaConErrori puts
        // +20 on the list line and gets it reported as zero or negative. Number 10 ties this row
        // to the list line and to emesso().
        esegui(QStringLiteral("INSERT INTO [Scadenziario] ([Numero Progressivo], [Tipo], [Tipo di Effetto], [Codice Cliente], "
                              "[Importo Scadenza], [Importo Pagato], [Numero Documento], [Data Documento], [Flag Unificata], "
                              "[Codice Banca], [Codice Agenzia]) VALUES (10, 'FO', 'BO', '000200', -100, 0, 12, '2024-03-01', "
                              "0, '', '')"));
        clsDistinteBonifici d;
        d.cn = cn;
        bool Cancel = false;
        d.SalvaRecord(Variant(4), Variant(QDate(2024, 3, 15)), Variant(QDate(2024, 3, 20)), Variant("B1"), Variant("A1"),
                      Variant(), Variant(), Variant(), false, false, Variant(), Variant(), Variant(), Variant("PC1"), 1,
                      Cancel, true);
        d.SalvaRecordRighe(Variant(4), Variant(1), Variant(10), Variant("BO"), Variant("PC1"), 1);
        scelta = home.path() + QStringLiteral("/distinta.xml");
    }
    void TearDown() override {
        // The registered opener holds a pointer to this fixture, which gtest destroys after the
        // test, so it must be cleared here.
        modRavoServer::RegistraApriDocumento(nullptr);
        frmDistinteBonificiFlusso::Adesso = [] { return QDateTime::currentDateTime(); };
        ListingTest::TearDown();
    }
    // Opens a new window, owned by the caller, with the number and dates SetUp saved list 4 with.
    // Events are processed before returning so that the window can be grabbed or clicked at once.
    std::unique_ptr<frmDistinteBonificiFlusso> apri() {
        auto f = std::make_unique<frmDistinteBonificiFlusso>();
        f->txtNumeroDistinta->setText(QStringLiteral("4"));
        f->txtDataDistinta->setText(QStringLiteral("15/03/2024"));
        f->txtDataEsecuzione->setText(QStringLiteral("20/03/2024"));
        f->show();
        QApplication::processEvents();
        return f;
    }
    // Joins the due date's flag and the list's flag, so 'True/False' would reveal a run that
    // marked only one of them. The second query has no WHERE and counts on SetUp's list being the
    // only one.
    QString emesso() {
        return vb::AsText(cn->Scalar(QStringLiteral("SELECT [Emesso] FROM [Scadenziario] WHERE [Numero Progressivo] = 10"))) +
               "/" + vb::AsText(cn->Scalar(QStringLiteral("SELECT [EffettiEmessi] FROM [Distinte Bonifici]")));
    }
};

TEST_P(FinestraFlusso, AperturaEAnnulla) {
    auto f = apri();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Generazione flusso bonifici"));
    EXPECT_EQ(f->cmbFormato->currentText(), QStringLiteral("Formato SEPA (SCT)"));
    EXPECT_EQ(f->txtNomeSupporto->text(), QStringLiteral("DIST.BONIFICI"));
    const QString cartella = QDir::tempPath() + QStringLiteral("/ravo-immagini");
    QDir().mkpath(cartella);
    EXPECT_TRUE(f->grab().toImage().save(cartella + QStringLiteral("/frmDistinteBonificiFlusso.png")));
    // Each defect becomes its own non-fatal failure, so one run names them all and still goes on
    // to the cancelled choice.
    for (const auto& d : DifettiFinestra(f.get())) ADD_FAILURE() << d.controllo.toStdString() << ": " << d.difetto.toStdString();
    // A cancelled choice: nothing written, the window stays.
    scelta.clear();
    f->Elabora();
    EXPECT_TRUE(f->isVisible());
    EXPECT_FALSE(f->PremutoElabora);
    EXPECT_EQ(emesso(), QStringLiteral("False/False"));
    // Closed without a file: the support name as shown is kept.
    f->txtNomeSupporto->setText(QStringLiteral("MARZO"));
    CliccaStrumento(f.get(), f->acbControlli, QStringLiteral("mnuEsci"));
    EXPECT_FALSE(f->PremutoElabora);
    EXPECT_EQ(apri()->txtNomeSupporto->text(), QStringLiteral("MARZO"));
}

// The save dialog opens in the data folder, whatever the program's working folder;
// cancelled, it writes and flags nothing.
TEST_P(FinestraFlusso, DialogoNellaCartellaDati) {
    QTemporaryDir altrove;
    const QString prima = QDir::currentPath();
    QDir::setCurrent(altrove.path());
    frmDistinteBonificiFlusso::ScegliFile = frmDistinteBonificiFlusso::DialogoFile;
    auto f = apri();
    QString cartella;
    QTimer t;
    // The dialog runs its own event loop inside the toolbar click, which returns only after the
    // dialog closes. The timer must therefore be started before the click, to read the folder and
    // dismiss the dialog from within that loop.
    t.setInterval(10);
    QObject::connect(&t, &QTimer::timeout, [&] {
        QFileDialog* d = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<QFileDialog*>(w); f && f->isVisible()) d = f;
        if (!d) return;
        t.stop();
        cartella = d->directory().absolutePath();
        QTest::keyClick(d, Qt::Key_Escape);
        // Escape may be taken by a part of the dialog and leave it open; reject() then ends the
        // nested loop so that the click returns.
        if (d->isVisible()) d->reject();
    });
    t.start();
    CliccaStrumento(f.get(), f->acbControlli, QStringLiteral("mnuElabora"));
    // Put back before the checks, and before altrove removes its folder at the end of the test.
    QDir::setCurrent(prima);
    EXPECT_EQ(cartella, QDir(mrc::PathApplicazione()).absolutePath());
    EXPECT_NE(cartella, QDir(altrove.path()).absolutePath());
    EXPECT_FALSE(f->PremutoElabora);
    EXPECT_EQ(emesso(), QStringLiteral("False/False"));
}

TEST_P(FinestraFlusso, SepaECbi) {
    auto f = apri();
    f->Elabora();
    EXPECT_TRUE(f->PremutoElabora);
    EXPECT_TRUE(QFile::exists(scelta));
    EXPECT_EQ(aperti, QStringList{scelta});
    EXPECT_EQ(emesso(), QStringLiteral("True/True"));
    EXPECT_TRUE(ui.messages.empty());

    // CBI chosen: the flow written, 9 records.
    esegui(QStringLiteral("UPDATE [Scadenziario] SET [Emesso] = 0"));
    // Only the due date's flag was put back above; the list keeps [EffettiEmessi] from the SEPA
    // run, and the CBI run is expected to go through all the same.
    auto g = apri();
    g->cmbFormato->setCurrentIndex(0);
    scelta = home.path() + QStringLiteral("/distinta.txt");
    g->Elabora();
    EXPECT_TRUE(g->PremutoElabora);
    QFile file(scelta);
    // Opened without QIODevice::Text, which would turn each CRLF into a bare line feed while
    // reading and make the count below 0 instead of 9.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().count("\r\n"), 9);
}

// On a full disk (nothing or part of the file written) neither flow is issued: the
// old file stays, the list and its due dates are not flagged, the cause is named.
TEST_P(FinestraFlusso, DiscoPienoNonEmetteLaDistinta) {
    struct Caso {
        int formato;
        const char* file;
        qint64 liberi;
    };
    // Index 1 is SEPA and 0 is CBI. A limit of 0 lets nothing be written, while 500 and 700 stop
    // the flow part way: nine CBI records of 120 characters plus CRLF make 1098 bytes, so 700 runs
    // out inside the sixth.
    for (const Caso c : {Caso{1, "/distinta.xml", 0}, Caso{1, "/distinta.xml", 500}, Caso{0, "/distinta.txt", 0},
                         Caso{0, "/distinta.txt", 700}}) {
        SCOPED_TRACE(std::string(c.file) + " " + std::to_string(c.liberi));
        scelta = home.path() + QString::fromLatin1(c.file);
        {
            // The inner block closes this handle before the run, so the old text is on disk and no
            // open handle stands in the way of replacing the file.
            QFile vecchio(scelta);
            ASSERT_TRUE(vecchio.open(QIODevice::WriteOnly | QIODevice::Truncate));
            vecchio.write("flusso di ieri");
        }
        auto f = apri();
        f->cmbFormato->setCurrentIndex(c.formato);
        ui.messages.clear();
        aperti.clear();
        // The limit is on only around the run; -1 lifts it before the checks, so an ASSERT that
        // leaves the test early cannot keep it on.
        ScritturaFile::ProvaDiscoPieno(c.liberi);
        f->Elabora();
        ScritturaFile::ProvaDiscoPieno(-1);
        EXPECT_FALSE(f->PremutoElabora);
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(emesso(), QStringLiteral("False/False"));
        EXPECT_TRUE(aperti.isEmpty());
        QFile vecchio(scelta);
        ASSERT_TRUE(vecchio.open(QIODevice::ReadOnly));
        // Holds only if the chosen file is not truncated until the new flow has been written
        // whole.
        EXPECT_EQ(vecchio.readAll(), QByteArray("flusso di ieri"));
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].prompt,
                  QStringLiteral("Impossibile scrivere il file %1: disco pieno, liberare spazio e riprovare.").arg(scelta));
    }
}

// A TAB typed into the support name would shift the bank's records: the CBI flow is
// refused with the field named, no file is left and the list is not flagged issued.
TEST_P(FinestraFlusso, CbiConTabulazioneNelNomeSupporto) {
    auto f = apri();
    f->cmbFormato->setCurrentIndex(0);
    f->txtNomeSupporto->setText(QStringLiteral("DIST\tMARZO"));
    scelta = home.path() + QStringLiteral("/distinta.txt");
    f->Elabora();
    EXPECT_FALSE(f->PremutoElabora);
    EXPECT_TRUE(f->isVisible());
    EXPECT_FALSE(QFile::exists(scelta));
    EXPECT_EQ(emesso(), QStringLiteral("False/False"));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].prompt, QStringLiteral("Il carattere TAB (U+0009) del campo nome supporto del record 1 non è "
                                                    "ammesso nel file (distinta 4)."));
}

// Two faults are planted, an empty CUC and an amount of the wrong sign, to prove that the report
// collects and numbers both instead of stopping at the first.
TEST_P(FinestraFlusso, SepaConErrori) {
    esegui(QStringLiteral("UPDATE [Banche Azienda] SET [CodiceCUC] = ''"));
    esegui(QStringLiteral("UPDATE [Distinte Bonifici Righe] SET [Importo] = 20"));
    auto f = apri();
    f->Elabora();
    EXPECT_FALSE(f->PremutoElabora);
    EXPECT_TRUE(f->isVisible());
    EXPECT_FALSE(QFile::exists(scelta));
    EXPECT_EQ(emesso(), QStringLiteral("False/False"));
    ASSERT_EQ(ui.messages.size(), 1u);
    // The message names the report; the program's own viewer shows it (nothing is
    // handed to the desktop, whose program may start and show nothing).
    const QStringList righe = ui.messages[0].prompt.split(QLatin1Char('\r'));
    ASSERT_EQ(righe.size(), 3);
    EXPECT_TRUE(righe[0].startsWith(QStringLiteral("Attenzione durante la generazione")));
    EXPECT_EQ(righe[1], QStringLiteral("Le segnalazioni sono nel file:"));
    EXPECT_TRUE(righe[2].contains(QStringLiteral("/Temp/ErroriGenerazioneDistintaSEPA_"))) << righe[2].toStdString();
    EXPECT_TRUE(aperti.isEmpty());
    frmVisualizzaTesto* v = nullptr;
    for (QWidget* t : QApplication::topLevelWidgets())
        if (auto* c = qobject_cast<frmVisualizzaTesto*>(t); c && c->isVisible()) v = c;
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->findChild<QLabel*>(QStringLiteral("lblPercorso"))->text(), righe[2]);
    QFile r(righe[2]);
    ASSERT_TRUE(r.open(QIODevice::ReadOnly));
    const QString testo = QString::fromUtf8(r.readAll());
    EXPECT_TRUE(testo.contains(QStringLiteral("\r\n1) Campo obbligatorio non valorizzato: Codice Univoco CBI")));
    EXPECT_TRUE(testo.contains(QStringLiteral("\r\n2) Campo errato: ImportoScadenza zero o negativo")));
    // Checked without the leading CRLF used on the file's text, because a QPlainTextEdit gives its
    // lines back separated by a bare line feed.
    EXPECT_TRUE(v->txtTesto->toPlainText().contains(QStringLiteral("1) Campo obbligatorio non valorizzato: Codice Univoco CBI")));
    // The viewer is a top-level window of its own; left open, it could be found by
    // SepaConErroriSuDiscoPieno, which expects no visible one.
    v->close();
}

// The report cut by a full disk is neither named nor shown, and nothing of it stays in Temp.
TEST_P(FinestraFlusso, SepaConErroriSuDiscoPieno) {
    esegui(QStringLiteral("UPDATE [Banche Azienda] SET [CodiceCUC] = ''"));
    auto f = apri();
    const QString temp = mrc::PathApplicazione() + QStringLiteral("/Temp");
    test::FineDiscoPieno fine;
    // Ten bytes are fewer than the first numbered line of the report needs, so the report is
    // certain to be cut and never complete.
    ScritturaFile::ProvaDiscoPieno(10, temp);
    f->Elabora();
    ScritturaFile::ProvaDiscoPieno(-1);
    EXPECT_FALSE(f->PremutoElabora);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].prompt.startsWith(QStringLiteral("Attenzione durante la generazione")));
    EXPECT_FALSE(ui.messages[0].prompt.contains(QStringLiteral("Le segnalazioni sono nel file")))
        << ui.messages[0].prompt.toStdString();
    // Hidden files are listed too, so a partial report left under a hidden name with this prefix
    // would also fail the check.
    EXPECT_TRUE(QDir(temp).entryList({QStringLiteral("ErroriGenerazioneDistintaSEPA_*")}, QDir::Files | QDir::Hidden)
                    .isEmpty());
    for (QWidget* t : QApplication::topLevelWidgets()) {
        if (auto* c = qobject_cast<frmVisualizzaTesto*>(t)) {
            EXPECT_FALSE(c->isVisible());
        }
    }
}

// A name cut to its field: the flow is issued, and the box that follows, once the
// list is marked, names the supplier, the field and the part left out.
TEST_P(FinestraFlusso, NomiTagliatiDettiDopoLEmissione) {
    // 60 letters plus a 44-character ending make 104. SEPA keeps 70 and leaves out the last 34, 'i
    // di lavoro riuniti in cooperativa'; CBI keeps 90 and leaves out 14, 'in cooperativa'. The
    // name has no apostrophe, so it can go into the quoted SQL below as it is.
    const QString lungo = QString(60, QLatin1Char('N')) + QStringLiteral(" e compagni di lavoro riuniti in cooperativa");
    esegui(QStringLiteral("UPDATE [Anagrafica Fornitori] SET [Ragione Sociale] = '%1'").arg(lungo));
    for (const int formato : {1, 0}) {
        SCOPED_TRACE(formato);
        esegui(QStringLiteral("UPDATE [Scadenziario] SET [Emesso] = 0"));
        ui.messages.clear();
        auto f = apri();
        f->cmbFormato->setCurrentIndex(formato);
        scelta = home.path() + (formato ? QStringLiteral("/distinta.xml") : QStringLiteral("/distinta.txt"));
        f->Elabora();
        EXPECT_TRUE(f->PremutoElabora);
        EXPECT_EQ(emesso(), QStringLiteral("True/True"));
        ASSERT_EQ(ui.messages.size(), 1u);
        const int n = formato ? 70 : 90;
        // The last three arg() calls bind to the final literal before the pieces are joined, so
        // its %1 to %3 are not touched by the supplier text. Only the CBI message adds the list
        // line.
        EXPECT_EQ(ui.messages[0].prompt.toStdString(),
                  (QStringLiteral("Il flusso è stato generato con 1 testo troncato alla larghezza del suo campo:\n") +
                   QStringLiteral("fornitore 000200 %1").arg(lungo) + (formato ? QString() : QStringLiteral(", riga 1 della distinta")) +
                   QStringLiteral(": il campo 'ragione sociale fornitore' ha %1 caratteri: nel file ne sono scritti %2, la "
                                  "parte esclusa è '%3'")
                       .arg(lungo.size())
                       .arg(n)
                       .arg(lungo.mid(n)))
                      .toStdString());
    }
}

// TEST_P only defines a pattern; the tests above run once this line instantiates them for the
// kinds of database.
RAVO_BOTH_KINDS(FinestraFlusso);

} // namespace
