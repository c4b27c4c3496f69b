// The import options window: the folder lists and their stored positions, the
// database path with its browse and default buttons, what OK and Annulla store.
#include "CartellaImmagini.h"
#include "core/clsRiferimentiStandard.h"
#include "einvoiceimport/frmImportFattureXMLOpzioni.h"
#include "reference_tables/tests/ReferenceTest.h"
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>

using namespace ravo;
using namespace ravo::client;
using namespace ravo::test;

namespace {

// The name of the settings object is appended, so the final space belongs to the key; with an
// empty name the key is the prefix as it stands. kPath takes no name: its value is shared by all
// the settings objects.
const QString kIniziale = QStringLiteral("Archivio SDI: Indice directory iniziale file import ");
const QString kSpostamento = QStringLiteral("Archivio SDI: Indice directory spostamento file import ");
const QString kPath = QStringLiteral("Archivio SDI: Path archivi client SDI");

// Fixture for the options window. The file chooser is a static hook, replaced only by the test
// that browses and put back after each one.
class OpzioniImport : public AziendaTest {
public:
    void SetUp() override {
        AziendaTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // With no stored rows, a first opening shows the defaults, and a key that a test did not
        // write reads as "<assente>".
        cn->Execute("DELETE FROM [Riferimenti Standard] WHERE [Nome riferimento] LIKE 'Archivio SDI%'");
        m_scegli = frmImportFattureXMLOpzioni::ScegliFile;
    }
    void TearDown() override {
        // The window goes before its hook is put back. The hook must not outlive the test, since
        // one replacement refers to a local variable of the test body.
        w.reset();
        frmImportFattureXMLOpzioni::ScegliFile = m_scegli;
        AziendaTest::TearDown();
    }
    void imposta(const QString& chiave, const QString& valore) {
        clsRiferimentiStandard r;
        r.cn = cn;
        r.SetRiferimentoStandard(Variant(chiave), Variant(valore));
    }
    QString letto(const QString& chiave) {
        const Variant v = cn->Scalar("SELECT [Valore riferimento] FROM [Riferimenti Standard] WHERE [Nome riferimento] = ?",
                                     {Variant(chiave)});
        return v.isNull() ? QStringLiteral("<assente>") : vb::AsText(v);
    }
    // The name picks the keys of the two folder lists; an empty one is a settings object in its
    // own right.
    void apri(const QString& nome = QStringLiteral("prima nota")) {
        w = std::make_unique<frmImportFattureXMLOpzioni>(nome);
        ASSERT_TRUE(MostraAttiva(w.get()));
        QApplication::processEvents();
    }
    void strumento(const char* nome) {
        CliccaStrumento(w.get(), w->acbControlli, nome);
        QApplication::processEvents();
    }
    std::unique_ptr<frmImportFattureXMLOpzioni> w;

private:
    std::function<QString(QWidget*, const QString&)> m_scegli;
};

// First opening: start folder "DaElaborare", no move, empty path; OK stores 1, 0, "".
TEST_P(OpzioniImport, PrimaApertura) {
    apri();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Parametri import fatture XML"));
    // Six folders, so the valid positions are 0 to 5; with nothing stored, the start list takes
    // position 1.
    EXPECT_EQ(w->cmbDirectoryIniziale->count(), 6);
    EXPECT_EQ(w->cmbDirectoryIniziale->currentText(), QStringLiteral("IN_FAT\\DaElaborare"));
    EXPECT_EQ(w->cmbDirectorySpostamento->currentIndex(), 0);
    EXPECT_EQ(w->cmbDirectorySpostamento->itemText(1), QStringLiteral("IN_FAT\\DaConservare"));
    EXPECT_EQ(w->txtPathArchiviDalvo->text(), QString());
    // The picture of the window at its default size, kept beside the test program.
    const QString cartella = CartellaImmagini();
    EXPECT_TRUE(w->grab().save(cartella + QStringLiteral("/frmImportFattureXMLOpzioni.png")));
    strumento("mnuOk");
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(letto(kIniziale + "prima nota"), QStringLiteral("1"));
    EXPECT_EQ(letto(kSpostamento + "prima nota"), QStringLiteral("0"));
    EXPECT_EQ(letto(kPath), QString());
}

// Stored positions as the lists show them; out of range: position 1; not a
// number reads as 0; a half goes to the even position.
TEST_P(OpzioniImport, PosizioniSalvate) {
    // "5" is the last valid position, while "7", "-1" and "9" fall outside and give 1. "x" reads
    // as 0, which is a valid position and is kept. "2,5", with a decimal comma, rounds to 2.
    struct Caso {
        const char* iniziale;
        const char* spostamento;
        int attesaIniziale, attesaSpostamento;
    } casi[] = {{"3", "0", 3, 0}, {"5", "7", 5, 1}, {"0", "-1", 0, 1}, {"x", "2,5", 0, 2}, {"9", "4", 1, 4}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.iniziale);
        imposta(kIniziale + "prima nota", c.iniziale);
        imposta(kSpostamento + "prima nota", c.spostamento);
        apri();
        EXPECT_EQ(w->cmbDirectoryIniziale->currentIndex(), c.attesaIniziale);
        EXPECT_EQ(w->cmbDirectorySpostamento->currentIndex(), c.attesaSpostamento);
        w.reset();
    }
}

// The path: browse (a choice replaces it, a cancel keeps it), the default button,
// Annulla and Esc store nothing; another settings object has keys of its own.
TEST_P(OpzioniImport, PercorsoDatabase) {
    imposta(kPath, "/dati/dalvo.mdb");
    apri();
    EXPECT_EQ(w->txtPathArchiviDalvo->text(), QStringLiteral("/dati/dalvo.mdb"));
    QString filtro;
    // An empty answer is a cancelled choice. The filter is noted to check what the button offers.
    frmImportFattureXMLOpzioni::ScegliFile = [&](QWidget*, const QString& f) {
        filtro = f;
        return QString();
    };
    QTest::mouseClick(w->cmdSfogliaCartella, Qt::LeftButton);
    EXPECT_EQ(w->txtPathArchiviDalvo->text(), QStringLiteral("/dati/dalvo.mdb"));
    EXPECT_TRUE(filtro.contains(QStringLiteral("Archivi Dalvo (*.mdb)")));
    frmImportFattureXMLOpzioni::ScegliFile = [](QWidget*, const QString&) { return QStringLiteral("/altro/client.mdb"); };
    QTest::mouseClick(w->cmdSfogliaCartella, Qt::LeftButton);
    EXPECT_EQ(w->txtPathArchiviDalvo->text(), QStringLiteral("/altro/client.mdb"));
    QTest::mouseClick(w->cmdGenera, Qt::LeftButton);
    // The button only fills the field with the default path: the stored one changes with OK, as
    // the check after Annulla shows.
    EXPECT_EQ(w->txtPathArchiviDalvo->text(), QStringLiteral("c:\\dalvo\\db\\dalvo.mdb"));
    strumento("mnuAnnulla");
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(letto(kPath), QStringLiteral("/dati/dalvo.mdb"));
    // Annulla writes no default either: the folder key stays missing, where OK would have stored
    // 1.
    EXPECT_EQ(letto(kIniziale + "prima nota"), QStringLiteral("<assente>"));

    apri(QString());
    // The position is moved off its default first, so that a value stored by Esc could be told
    // from an untouched one.
    w->cmbDirectoryIniziale->setCurrentIndex(4);
    QTest::keyClick(w->cmbDirectoryIniziale, Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(letto(kIniziale), QStringLiteral("<assente>"));
    apri(QString());
    w->cmbDirectoryIniziale->setCurrentIndex(4);
    strumento("mnuOk");
    EXPECT_EQ(letto(kIniziale), QStringLiteral("4"));
    // OK with the empty name wrote the bare key and left that of "prima nota" alone.
    EXPECT_EQ(letto(kIniziale + "prima nota"), QStringLiteral("<assente>"));
}

RAVO_BOTH_KINDS(OpzioniImport);

} // namespace
