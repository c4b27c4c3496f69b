// The compaction window: its fields' checks, the question before anything is
// opened, the outcome told after the transaction, and the new date shown.
#include "AzioniUtente.h"
#include "DbTest.h"
#include "common/modRavoClient.h"
#include "controls/StatusBar.h"
#include "core/clsDB.h"
#include "fields/FormEvents.h"
#include "inputs/TextBoxDate.h"
#include "journal/clsPrimaNota.h"
#include "client/maintenance/frmCompattamentoPrimaNota.h"
#include "runtime/VbRuntime.h"
#include "ui/ScriptedUserInterface.h"
#include "InterfacciaConTransazione.h"
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace ravo;
using namespace ravo::client;
namespace mrc = ravo::client::modRavoClient;

namespace {

// Records, with each message, whether a transaction was open, and every hourglass.
// Counts the hourglasses too: the job shows one while it works.
class InterfacciaCompattamento : public test::InterfacciaConTransazione {
public:
    int clessidre = 0;
    void SetHourglass(bool on) override {
        if (on) ++clessidre;
        InterfacciaConTransazione::SetHourglass(on);
    }
};

class FinestraCompattamentoTest : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        mrc::objDB = std::make_shared<clsDB>();
        mrc::objDB->cn = cn;
        mrc::clientID = Variant(QStringLiteral("NODO1"));
        ui.cn = cn;
        cn->Execute(QStringLiteral("INSERT INTO [Causali Contabili] ([CodiceCausale], [DescrizioneCausale], "
                                   "[OperativitaContabile]) VALUES ('T0', 'PROVA', '0')"));
        cn->Execute(QStringLiteral("UPDATE [Parametri Ravo] SET [GestioneStoricoContabile] = '1'"));
        registra(QStringLiteral("00001"), QDate(2024, 3, 12));
        registra(QStringLiteral("00002"), QDate(2024, 4, 2));
    }
    void TearDown() override {
        w.reset();
        mrc::objDB.reset();
        mrc::clientID = Variant();
        DbTest::TearDown();
    }
    void registra(const QString& numero, const QDate& data) {
        clsPrimaNota pn;
        pn.cn = cn;
        int riga = 0;
        for (const char* da : {"D", "A"}) {
            RigaPrimaNota r;
            r.NumeroRegistrazione = Variant(numero);
            r.DataRegistrazione = Variant(data);
            r.DataCompetenza = Variant(data);
            r.TipoRigaIvaNormale = Variant(QString());
            r.NumRigaAVideo = Variant(QStringLiteral("00%1").arg(++riga));
            r.DareAvere = Variant(QString::fromLatin1(da));
            r.ContoPrimaNota = Variant(QLatin1String(da) == QLatin1String("D") ? QStringLiteral("1501001")
                                                                              : QStringLiteral("0601001"));
            r.CodiceCausale = Variant(QStringLiteral("T0"));
            r.ImportoMovimento = Variant(Currency::fromDouble(250));
            r.Stringa10indicatori = Variant(QStringLiteral("RG"));
            bool Cancel = false;
            ASSERT_TRUE(pn.SalvaRecord(r, mrc::clientID, 5, Cancel));
        }
    }
    void apri() {
        w = std::make_unique<frmCompattamentoPrimaNota>();
        w->show();
        test::AttivaFinestra(w.get());
        QApplication::processEvents();
    }
    // Leaves a field with Tab, as the user does.
    void esci(QLineEdit* campo) { QTest::keyClick(campo, Qt::Key_Tab); }
    void elabora() { test::CliccaStrumento(w.get(), w->acbControlli, QStringLiteral("mnuElabora")); }
    qint64 righe() { return vb::CLng(cn->Scalar(QStringLiteral("SELECT count(*) FROM [Prima Nota]"))); }

    InterfacciaCompattamento ui;
    std::unique_ptr<frmCompattamentoPrimaNota> w;
};

TEST_P(FinestraCompattamentoTest, FieldChecks) {
    apri();
    EXPECT_EQ(w->txtDataUltimoScarico->Text(), QStringLiteral("__/__/____"));
    EXPECT_TRUE(w->chkGestioneStorico->isChecked());
    struct Caso {
        const char* mese;
        const char* atteso;
        const char* descrizione;
    };
    const Caso casi[] = {{"13", "", ""}, {"0", "", ""}, {"3", "03", "Marzo"}, {"12", "12", "Dicembre"}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.mese);
        test::DigitaTesto(w->txtMese, QString::fromLatin1(c.mese));
        esci(w->txtMese);
        EXPECT_EQ(w->txtMese->text(), QString::fromLatin1(c.atteso));
        EXPECT_EQ(w->txtDesMese->text().toLower(), QString::fromLatin1(c.descrizione).toLower());
        EXPECT_TRUE(w->txtAnno->hasFocus());
    }
    EXPECT_TRUE(ui.messages.empty());
    // Letters never reach the month.
    test::DigitaTesto(w->txtMese, QStringLiteral("a1"));
    EXPECT_EQ(w->txtMese->text(), QStringLiteral("1"));
    esci(w->txtMese);

    test::DigitaTesto(w->txtAnno, QStringLiteral("24"));
    esci(w->txtAnno);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].prompt, QStringLiteral("Valore errato."));
    EXPECT_EQ(ui.messages[0].title, QStringLiteral("Scarica prima nota"));
    EXPECT_TRUE(w->txtAnno->hasFocus());

    // Empty year: passes the field, stopped by the run.
    test::DigitaTesto(w->txtAnno, QString());
    elabora();
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[1].prompt, QStringLiteral("Campo obbligatorio."));
    EXPECT_TRUE(w->txtAnno->hasFocus());
    test::DigitaTesto(w->txtAnno, QStringLiteral("0000"));
    elabora();
    EXPECT_EQ(ui.lastMessage().prompt, QStringLiteral("Campo obbligatorio."));
    EXPECT_TRUE(w->txtAnno->hasFocus());
    // A month emptied on leaving stops the run on the month.
    test::DigitaTesto(w->txtMese, QStringLiteral("13"));
    esci(w->txtMese);
    test::DigitaTesto(w->txtAnno, QStringLiteral("2024"));
    elabora();
    EXPECT_EQ(ui.lastMessage().prompt, QStringLiteral("Campo obbligatorio."));
    EXPECT_TRUE(w->txtMese->hasFocus());
    EXPECT_EQ(ui.clessidre, 0);
    EXPECT_EQ(righe(), 4);
}

TEST_P(FinestraCompattamentoTest, NoOpensNothing) {
    apri();
    test::DigitaTesto(w->txtMese, QStringLiteral("3"));
    test::DigitaTesto(w->txtAnno, QStringLiteral("2024"));
    ui.answer(vbNo);
    QTest::keyClick(w->txtAnno, Qt::Key_Return);
    EXPECT_EQ(ui.testi(), QStringList{QStringLiteral("Stai procedendo alla cancellazione dei movimenti di prima nota. "
                                                     "Desideri continuare?")});
    EXPECT_EQ(ui.clessidre, 0) << "the run began";
    EXPECT_EQ(righe(), 4);
    EXPECT_TRUE(cn->Scalar(QStringLiteral("SELECT [UltimoScaricoPN] FROM [Progressivi Azienda Ravo]")).isNull());
}

TEST_P(FinestraCompattamentoTest, RunShowsTheNewDateAndARepeatIsRefusedAfterTheRollback) {
    apri();
    test::DigitaTesto(w->txtMese, QStringLiteral("3"));
    test::DigitaTesto(w->txtAnno, QStringLiteral("2024"));
    // The history switched off for this run only.
    w->chkGestioneStorico->setChecked(false);
    ui.answer(vbYes);
    elabora();
    EXPECT_EQ(ui.testi(), (QStringList{QStringLiteral("Stai procedendo alla cancellazione dei movimenti di prima nota. "
                                                      "Desideri continuare?"),
                                       QStringLiteral("Elaborazione completata con successo.")}));
    EXPECT_EQ(righe(), 2);
    EXPECT_EQ(vb::CLng(cn->Scalar(QStringLiteral("SELECT count(*) FROM [Storico Contabile]"))), 0);
    EXPECT_EQ(w->txtDataUltimoScarico->Text(), QStringLiteral("31/03/2024"));
    EXPECT_TRUE(w->chkGestioneStorico->isChecked());
    EXPECT_EQ(w->txtMese->text(), QStringLiteral("03"));
    EXPECT_EQ(w->stbStato->Panel(1)->Text(), QStringLiteral("Pronto"));

    // A registration back-dated into the compacted month, then March again.
    registra(QStringLiteral("00003"), QDate(2024, 3, 20));
    ui.messages.clear();
    ui.livelli.clear();
    ui.answer(vbYes);
    elabora();
    EXPECT_EQ(ui.testi(), (QStringList{QStringLiteral("Stai procedendo alla cancellazione dei movimenti di prima nota. "
                                                      "Desideri continuare?"),
                                       QStringLiteral("La data indicata è inferiore o uguale alla data di ultimo "
                                                      "compattamento della prima nota, impossibile proseguire."),
                                       QStringLiteral("Elaborazione annullata.")}));
    for (int l : ui.livelli) EXPECT_EQ(l, 0) << "a message shown inside the transaction";
    EXPECT_EQ(ui.lastMessage().style & 0x70, vbCritical);
    EXPECT_EQ(cn->TransactionLevel(), 0);
    EXPECT_EQ(righe(), 4);
}

RAVO_BOTH_KINDS(FinestraCompattamentoTest);

} // namespace
