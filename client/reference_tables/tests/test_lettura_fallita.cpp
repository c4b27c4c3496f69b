// A record window on a company that cannot be written (the disk full): a code whose
// row cannot be read or stamped is told with its cause and leaves the window in key
// entry with nothing filled, no later save asks the ownership question or stores
// the empty fields, a move to the next code does the same, and a save that fails
// names its cause. Once room is made the same code loads and saves as usual. The
// file kind fills a small file system under the company's file; the server kind
// refuses the writes of the table with the server's own full-disk state.
#include "DiscoPiccolo.h"
#include "ReferenceTest.h"
#include "db/DbError.h"
#include "reference_tables/frmCodiciIva.h"
#include "reference_tables/frmImportiFissi.h"
#include <functional>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <memory>

using namespace ravo;
using namespace ravo::client;
using namespace ravo::test;

namespace {

// A record window of type W on a company whose disk fills up at riempi(): the file
// kind's company on a small file system, the server kind's table refusing writes
// with the server's full-disk state.
template <class W> class SuDiscoPieno : public FinestraTest<W> {
public:
    explicit SuDiscoPieno(QString tabella) : m_tabella(std::move(tabella)) {}
    // The rows of the test, then the company moved to the small disk and the window opened.
    void Prepara(const std::function<void()>& righe) {
        righe();
        if (!this->isPostgres()) {
            disco = std::make_unique<DiscoPiccolo>(16 << 20);
            if (!disco->Montato()) GTEST_SKIP() << "this machine does not let a test mount a small file system";
            this->cn->Close();
            const QString file = disco->Percorso(QStringLiteral("Ravo.mdb"));
            ASSERT_TRUE(QFile::copy(this->databaseName(), file));
            this->cn = db::Connection::OpenFile(file);
            mrc::objDB->cn = this->cn;
        }
    }
    void TearDown() override {
        this->w.reset();
        if (this->cn && this->cn->IsOpen() && !this->isPostgres()) this->cn->Close();
        FinestraTest<W>::TearDown();
        disco.reset();
    }
    void riempi() {
        if (this->isPostgres()) {
            this->esegui(QStringLiteral("CREATE FUNCTION disco_pieno() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION "
                                        "'could not extend file' USING ERRCODE = '53100'; END $$ LANGUAGE plpgsql"));
            this->esegui(QStringLiteral("CREATE TRIGGER disco_pieno BEFORE INSERT OR UPDATE ON \"%1\" "
                                        "FOR EACH ROW EXECUTE FUNCTION disco_pieno()")
                             .arg(m_tabella.toLower()));
        } else {
            ASSERT_GT(disco->Riempi(), 0);
        }
    }
    void faiSpazio() {
        if (this->isPostgres()) {
            this->esegui(QStringLiteral("DROP TRIGGER disco_pieno ON \"%1\"").arg(m_tabella.toLower()));
            this->esegui(QStringLiteral("DROP FUNCTION disco_pieno()"));
        } else {
            disco->FaiSpazio();
        }
    }
    QStringList messaggi() const {
        QStringList out;
        for (const auto& m : this->ui.messages) out << m.prompt;
        return out;
    }
    // The read's message: the full disk's sentence and, on the file kind, the folder.
    void attesoMessaggioLettura() {
        ASSERT_EQ(this->ui.messages.size(), 1u) << messaggi().join(u'|').toStdString();
        const QString testo = this->ui.lastMessage().prompt;
        EXPECT_TRUE(testo.startsWith(QStringLiteral("Errore durante la lettura del record.\r") +
                                     db::FraseCausa(db::CausaErrore::DiscoPieno)))
            << testo.toStdString();
        if (disco) {
            EXPECT_TRUE(testo.contains(QStringLiteral("cartella dell'archivio ") +
                                       QFileInfo(disco->Percorso(QStringLiteral("Ravo.mdb"))).absolutePath()))
                << testo.toStdString();
        }
        EXPECT_EQ(this->ui.lastMessage().transactionLevel, 0);
    }
    std::unique_ptr<DiscoPiccolo> disco;

private:
    QString m_tabella;
};

class LetturaFallita : public SuDiscoPieno<frmCodiciIva> {
public:
    LetturaFallita() : SuDiscoPieno(QStringLiteral("Codici Iva")) {}
    void SetUp() override {
        SuDiscoPieno::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        Prepara([this] {
            esegui(QStringLiteral("DELETE FROM [Codici Iva]"));
            for (const auto& [codice, descrizione, aliquota] :
                 {std::tuple{"010", "Dieci", 10}, std::tuple{"022", "Ventidue", 22}})
                esegui(QStringLiteral("INSERT INTO [Codici Iva] ([Codice IVA], [Descrizione Iva], [Aliquota]) "
                                      "VALUES (?, ?, ?)"),
                       {Variant(QString::fromLatin1(codice)), Variant(QString::fromLatin1(descrizione)),
                        Variant(double(aliquota))});
        });
        if (IsSkipped() || HasFatalFailure()) return;
        apri();
    }
    void carica(const QString& codice) {
        digita(w->txtCodiceIVA, codice);
        QTest::keyClick(w->txtCodiceIVA, Qt::Key_Tab);
        QApplication::processEvents();
    }
    QString descrizioneSalvata(const QString& codice) {
        return vb::AsText(cn->Scalar(QStringLiteral("SELECT [Descrizione Iva] FROM [Codici Iva] WHERE [Codice IVA] = ?"),
                                     {Variant(codice)}));
    }
    double aliquotaSalvata(const QString& codice) {
        return mcr::ConvertiInDouble(
            cn->Scalar(QStringLiteral("SELECT [Aliquota] FROM [Codici Iva] WHERE [Codice IVA] = ?"), {Variant(codice)}));
    }
    QString timbro(const QString& codice) {
        return vb::AsText(cn->Scalar(QStringLiteral("SELECT [clientName] FROM [Codici Iva] WHERE [Codice IVA] = ?"),
                                     {Variant(codice)}));
    }
    // Told once, with the full disk's sentence, in key entry with nothing filled.
    void attesaLetturaFallita(const QString& codice) {
        attesoMessaggioLettura();
        // Key entry: the key and the description open, nothing to save, delete or restore.
        EXPECT_EQ(stato(), (Stato{QString(), true, true, false, false, false}));
        EXPECT_EQ(w->txtCodiceIVA->text(), codice) << "the code kept to try again";
        EXPECT_EQ(QApplication::focusWidget(), w->txtCodiceIVA);
        for (QLineEdit* e : {w->txtDescrizioneIVA, w->txtAliquota}) EXPECT_TRUE(e->text().isEmpty()) << e->objectName().toStdString();
        EXPECT_FALSE(w->DatiModificati);
        EXPECT_NE(timbro(codice), QStringLiteral("NODO1")) << "the row was not taken";
    }
};

TEST_P(LetturaFallita, DiscoPienoLetturaSpostamentoESalvataggio) {
    // 010 read while there was room: the move to 022 meets the full disk.
    carica(QStringLiteral("010"));
    ASSERT_EQ(w->txtDescrizioneIVA->text(), QStringLiteral("Dieci"));
    riempi();
    if (HasFatalFailure()) return;
    ui.messages.clear();
    strumento(QStringLiteral("mnuSuccessivo"));
    attesaLetturaFallita(QStringLiteral("022"));
    const QString cartella = QCoreApplication::applicationDirPath() + QStringLiteral("/finestre");
    QDir().mkpath(cartella);
    EXPECT_TRUE(w->grab().save(cartella + QStringLiteral("/frmCodiciIva-lettura-fallita.png")));

    // The code typed again with the disk still full.
    ui.messages.clear();
    carica(QStringLiteral("022"));
    attesaLetturaFallita(QStringLiteral("022"));
    // Enter in key entry stores nothing either.
    QTest::keyClick(w->txtCodiceIVA, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(ui.messages.size(), 1u) << messaggi().join(u'|').toStdString();
    EXPECT_EQ(aliquotaSalvata(QStringLiteral("022")), 22.0);

    // Room made: Tab loads the code as stored; the save asks nothing and keeps the rate.
    faiSpazio();
    ui.messages.clear();
    QTest::keyClick(w->txtCodiceIVA, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_TRUE(ui.messages.empty()) << messaggi().join(u'|').toStdString();
    ASSERT_EQ(w->property("Tag").toString(), QStringLiteral("DATI"));
    EXPECT_EQ(w->txtDescrizioneIVA->text(), QStringLiteral("Ventidue"));
    EXPECT_EQ(w->txtAliquota->text(), QStringLiteral("22,00"));
    EXPECT_EQ(timbro(QStringLiteral("022")), QStringLiteral("NODO1"));

    // A change saved on the full disk: the write's cause is named, the change kept.
    DigitaTesto(w->txtDescrizioneIVA, QStringLiteral("Ventidue ordinaria"));
    riempi();
    if (HasFatalFailure()) return;
    strumento(QStringLiteral("mnuNuovo"));
    ASSERT_EQ(ui.messages.size(), 1u) << messaggi().join(u'|').toStdString();
    EXPECT_TRUE(ui.lastMessage().prompt.startsWith(QStringLiteral("Errore durante la scrittura del record.\r") +
                                                   db::FraseCausa(db::CausaErrore::DiscoPieno)))
        << ui.lastMessage().prompt.toStdString();
    EXPECT_EQ(w->txtDescrizioneIVA->text(), QStringLiteral("Ventidue ordinaria"));
    EXPECT_EQ(descrizioneSalvata(QStringLiteral("022")), QStringLiteral("Ventidue"));

    // Room made again: the same Nuovo stores the change, with no ownership question.
    faiSpazio();
    ui.messages.clear();
    strumento(QStringLiteral("mnuNuovo"));
    EXPECT_TRUE(ui.messages.empty()) << messaggi().join(u'|').toStdString();
    EXPECT_EQ(descrizioneSalvata(QStringLiteral("022")), QStringLiteral("Ventidue ordinaria"));
    EXPECT_EQ(aliquotaSalvata(QStringLiteral("022")), 22.0);
}

// The failed read of a window that is not the active one (another window came over
// it, and the desktop gives it no focus event until it is active again): the same
// key entry, the key holding the window's focus; once the window is active again the
// code typed there is read.
TEST_P(LetturaFallita, InChiaveAncheSenzaEventoDiFuoco) {
    carica(QStringLiteral("010"));
    ASSERT_EQ(stato().tag, QStringLiteral("DATI"));
    riempi();
    if (HasFatalFailure()) return;
    QWidget altra;
    altra.setObjectName(QStringLiteral("altra"));
    altra.show();
    altra.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&altra));
    ASSERT_FALSE(w->isActiveWindow());
    ui.messages.clear();
    w->Successivo();
    attesoMessaggioLettura();
    EXPECT_EQ(stato(), (Stato{QString(), true, true, false, false, false}));
    EXPECT_EQ(w->txtCodiceIVA->text(), QStringLiteral("022"));
    EXPECT_EQ(w->focusWidget(), w->txtCodiceIVA) << "the key is where the keyboard goes back";
    for (QLineEdit* e : {w->txtDescrizioneIVA, w->txtAliquota}) EXPECT_TRUE(e->text().isEmpty()) << e->objectName().toStdString();

    faiSpazio();
    altra.hide();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    ASSERT_EQ(QApplication::focusWidget(), w->txtCodiceIVA);
    ui.messages.clear();
    QTest::keyClick(w->txtCodiceIVA, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_TRUE(ui.messages.empty()) << messaggi().join(u'|').toStdString();
    EXPECT_EQ(stato().tag, QStringLiteral("DATI"));
    EXPECT_EQ(w->txtDescrizioneIVA->text(), QStringLiteral("Ventidue"));
}

// The keyless window of the fixed amounts: a row that cannot be read is told and
// leaves the window with nothing to save, the stored row untouched; opened again
// once room is made, it reads the row.
class ImportiFissiLetturaFallita : public SuDiscoPieno<frmImportiFissi> {
public:
    ImportiFissiLetturaFallita() : SuDiscoPieno(QStringLiteral("Importi Fissi")) {}
    void SetUp() override {
        SuDiscoPieno::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        Prepara([this] {
            esegui(QStringLiteral("DELETE FROM [Importi Fissi]"));
            esegui(QStringLiteral("INSERT INTO [Importi Fissi] ([Fino a 1], [PercCalcoloAcconto]) VALUES (100, 88)"));
        });
    }
};

TEST_P(ImportiFissiLetturaFallita, NienteDaSalvare) {
    riempi();
    if (HasFatalFailure()) return;
    apri();
    attesoMessaggioLettura();
    for (QLineEdit* e : w->txtPercentuale) EXPECT_TRUE(e->text().isEmpty()) << e->objectName().toStdString();
    EXPECT_FALSE(w->txtPercentuale[0]->isEnabled());
    EXPECT_FALSE(abilitato(QStringLiteral("mnuSalva")));
    EXPECT_FALSE(w->DatiModificati);
    ui.messages.clear();
    EXPECT_TRUE(w->close()) << "nothing to keep, nothing asked";
    EXPECT_TRUE(ui.messages.empty()) << messaggi().join(u'|').toStdString();
    faiSpazio();
    EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT [PercCalcoloAcconto] FROM [Importi Fissi]")).toDouble(), 88.0);
    apri();
    EXPECT_TRUE(ui.messages.empty()) << messaggi().join(u'|').toStdString();
    EXPECT_FALSE(w->txtPercentuale[0]->text().isEmpty());
    EXPECT_TRUE(abilitato(QStringLiteral("mnuSalva")));
}

RAVO_BOTH_KINDS(LetturaFallita);
RAVO_BOTH_KINDS(ImportiFissiLetturaFallita);

} // namespace
