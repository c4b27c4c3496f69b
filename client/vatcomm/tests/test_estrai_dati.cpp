// The extraction window: visibility by kind, the period codes sent, the checks in
// order, the question before replacing data, the count of the operations written,
// and the settings it leaves.
#include "FinestreSpesometroFixture.h"
#include "RifiutaScrittura.h"
#include "SecondaPostazione.h"
#include "fields/FormEvents.h"
#include "vatcomm/BloccoSpesometro.h"
#include "controls/ActiveBar.h"
#include "controls/FlexGrid.h"
#include "client/vatcomm/frmSpesometroEstraiDati.h"
#include "client/vatcomm/frmSpesometroGestione.h"
#include "client/vatcomm/frmSpesometroGestioneNoFattura.h"
#include <QElapsedTimer>
#include <atomic>
#include <thread>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

using namespace ravo;
using namespace ravo::test;
using namespace ravo::client;

namespace {

class EstraiDatiSpesometro : public FinestreSpesometroDb {
protected:
    void SetUp() override {
        FinestreSpesometroDb::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // 2013: a home invoice, a credit note, black-list sales in February and
        // March, a VAT code without communication kind, San Marino purchase and sale.
        Giornale({"00001", "001", "C", "C00001", "31/12/2013", "1", "QFT", "Q22", 100, 22});
        Giornale({"00003", "001", "C", "C00001", "15/03/2013", "5", "QNC", "Q22", 100, 22});
        Giornale({"00010", "001", "C", "C00002", "28/02/2013", "1", "QFT", "Q22", 700, 154});
        Giornale({"00011", "001", "C", "C00002", "01/03/2013", "1", "QFT", "Q22", 800, 176});
        Giornale({"00012", "001", "C", "C00001", "20/05/2013", "1", "QFT", "QNU", 900, 0});
        Giornale({"00017", "001", "F", "F00002", "10/06/2013", "9", "QFT", "Q22", 1000, 0});
        Giornale({"00018", "001", "C", "C00004", "11/06/2013", "1", "QFT", "Q22", 1100, 0});
    }
    // The window on a year, a kind and a period position, with the San Marino code.
    std::unique_ptr<frmSpesometroEstraiDati> Pronta(const char* anno, int tipo, int periodo,
                                                   const char* nazione = "ZS") {
        auto w = Apri<frmSpesometroEstraiDati>();
        w->cmbAnno->setCurrentIndex(w->cmbAnno->findText(anno));
        w->cmbTipo->setCurrentIndex(tipo);
        w->cmbPeriodo->setCurrentIndex(periodo);
        w->txtCodiceNazione->setText(nazione);
        return w;
    }
    qint32 Riepilogo(int tipo, int anno) {
        return Conta(QStringLiteral("SELECT count(*) FROM [Spesometro2013Riepilogato] WHERE [Tipo] = %1 AND [Anno] = %2")
                         .arg(tipo)
                         .arg(anno));
    }
    bool CodiceSenzaTipo() {
        return cn->Scalar("SELECT [Tipo operazione spesometro] FROM [Codici Iva] WHERE [Codice IVA] = 'QNU'").isNull();
    }
    QString Annunciato() {
        return ui.messages.empty() ? QString() : ui.messages.back().prompt;
    }
};

TEST(CodicePeriodoSpesometro, PosizioniDellaLista) {
    struct Caso {
        int posizione;
        Variant atteso;
    };
    const Caso casi[] = {{-1, Variant::null()}, {0, Variant::null()}, {1, Variant("1")},  {3, Variant("3")},
                         {12, Variant("12")},   {13, Variant("T1")},  {15, Variant("T3")}, {16, Variant("T4")},
                         {17, Variant::null()}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.posizione);
        const Variant v = frmSpesometroEstraiDati::CodicePeriodo(c.posizione);
        EXPECT_EQ(v.isNull(), c.atteso.isNull());
        if (!c.atteso.isNull()) { EXPECT_EQ(v.toString(), c.atteso.toString()); }
    }
}

TEST_P(EstraiDatiSpesometro, VisibilitaPerTipo) {
    auto w = Apri<frmSpesometroEstraiDati>();
    EXPECT_EQ(w->windowTitle(), "Estrazione dati spesometro dalla contabilità (Spesometro 2.0)");
    EXPECT_EQ(w->cmbAnno->currentIndex(), -1);
    EXPECT_EQ(w->cmbAnno->count(), 7);
    EXPECT_EQ(w->cmbPeriodo->count(), 17);
    EXPECT_EQ(w->cmbPeriodo->itemText(3), "Marzo");
    EXPECT_EQ(w->cmbPeriodo->itemText(15), "3° Trimestre");
    EXPECT_FALSE(w->chkEstraiTutto->isChecked());
    struct Caso {
        int tipo;
        const char* testo;
        bool periodo;
    };
    const Caso casi[] = {{0, "Spesometro (agg.2013)", false},
                         {1, "Black List", true},
                         {2, "Acquisti S.Marino", true},
                         {0, "Spesometro (agg.2013)", false}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.tipo);
        w->cmbTipo->setCurrentIndex(c.tipo);
        EXPECT_EQ(w->cmbTipo->currentText(), c.testo);
        EXPECT_EQ(w->cmbPeriodo->isVisible(), c.periodo);
        EXPECT_EQ(w->lblPeriodo->isVisible(), c.periodo);
        EXPECT_EQ(w->chkEstraiTutto->isVisible(), !c.periodo);
    }
    // The notes take no typed character.
    const QString note = w->txtNote->toPlainText();
    EXPECT_TRUE(note.startsWith("La procedura esegue un'estrazione dei dati relativi allo spesometro"));
    w->txtNote->setFocus();
    QTest::keyClicks(w->txtNote, "xyz");
    EXPECT_EQ(w->txtNote->toPlainText(), note);
}

// The checks in order, each with its message and the field that takes the focus;
// none calls a service (nothing extracted, nothing remembered).
TEST_P(EstraiDatiSpesometro, Controlli) {
    struct Caso {
        const char* nome;
        const char* anno;
        int tipo, periodo;
        const char* nazione;
        const char* messaggio;
        const char* fuoco;
    };
    const char* periodo = "Per il periodo è stato indicato un valore non valido.";
    const Caso casi[] = {
        {"nessun anno", "", 0, -1, "ZS", "Campo obbligatorio.", "cmbAnno"},
        {"codice San Marino vuoto, ordinaria", "2013", 0, -1, "", "Indicare il codice della Repubblica di San Marino.",
         "txtCodiceNazione"},
        {"codice San Marino vuoto, San Marino", "2013", 2, 3, "  ", "Indicare il codice della Repubblica di San Marino.",
         "txtCodiceNazione"},
        {"black list senza periodo", "2013", 1, -1, "ZS", periodo, "cmbPeriodo"},
        {"black list con Tutti", "2013", 1, 0, "ZS", periodo, "cmbPeriodo"},
        {"San Marino con un trimestre", "2013", 2, 13, "ZS", periodo, "cmbPeriodo"},
        {"San Marino senza periodo", "2013", 2, -1, "ZS", periodo, "cmbPeriodo"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        ui.messages.clear();
        auto w = Pronta(c.anno, c.tipo, c.periodo, c.nazione);
        w->Elabora();
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].prompt, QString::fromUtf8(c.messaggio));
        EXPECT_EQ(ui.messages[0].title, w->windowTitle());
        EXPECT_EQ(ui.messages[0].style, vbExclamation);
        QWidget* f = QApplication::focusWidget();
        QWidget* atteso = w->findChild<QWidget*>(c.fuoco);
        EXPECT_TRUE(f && (f == atteso || atteso->isAncestorOf(f))) << (f ? f->objectName().toStdString() : "none");
    }
    EXPECT_EQ(Conta("SELECT count(*) FROM [Spesometro2013]"), 0);
    EXPECT_TRUE(CodiceSenzaTipo());
    EXPECT_EQ(Riferimento("Spesometro anno corrente"), "<nessuno>");
}

// The yearly extraction: the count announced is the operations written for the
// kind and year; both year keys are written; the period is reset to "Tutti".
// Again with data present: the question, and No changes nothing, the forcing of
// the VAT codes included; Yes replaces.
TEST_P(EstraiDatiSpesometro, EstrazioneAnnualeEDomanda) {
    auto w = Pronta("2013", 0, 5);
    w->Elabora();
    ASSERT_EQ(ui.messages.size(), 1u);
    const qint32 operazioni = Riepilogo(0, 2013);
    ASSERT_GT(operazioni, 0);
    EXPECT_EQ(ui.messages[0].prompt, QStringLiteral("Estratti n. %1 record relativi al tipo di comunicazione richiesto.")
                                         .arg(operazioni));
    EXPECT_EQ(ui.messages[0].title, "Estrazione dati spesometro dalla contabilità (Spesometro 2.0)");
    EXPECT_EQ(w->cmbPeriodo->currentIndex(), 0);
    EXPECT_FALSE(CodiceSenzaTipo());
    EXPECT_EQ(Riferimento("Spesometro anno corrente"), "2013");
    EXPECT_EQ(Riferimento("Spesometro anno corrente no fattura"), "2013");
    EXPECT_TRUE(QFileInfo(dir->path() + "/Temp").isDir());

    const QStringList prima = Operazioni(0, 2013);
    cn->Execute("UPDATE [Codici Iva] SET [Tipo operazione spesometro] = NULL WHERE [Codice IVA] = 'QNU'");
    Giornale({"00030", "001", "C", "C00001", "02/02/2013", "1", "QFT", "Q22", 50, 11});
    ui.messages.clear();
    ui.answer(vbNo);
    w->Elabora();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].title, "Estrazione dati dalla contabilità");
    EXPECT_EQ(ui.messages[0].style, vbQuestion | vbYesNo);
    EXPECT_EQ(ui.messages[0].prompt,
              "Attenzione: per l'anno selezionato risultano già presenti dei dati relativi allo spesometro. "
              "Proseguendo con l'estrazione questi dati saranno sovrascritti.\rSi desidera proseguire ugualmente?");
    EXPECT_EQ(Operazioni(0, 2013), prima);
    EXPECT_TRUE(CodiceSenzaTipo());

    ui.messages.clear();
    ui.answer(vbYes);
    w->Elabora();
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(Riepilogo(0, 2013), operazioni + 1);
    EXPECT_EQ(ui.messages[1].prompt, QStringLiteral("Estratti n. %1 record relativi al tipo di comunicazione richiesto.")
                                         .arg(operazioni + 1));
}

// A failure while the operations are rebuilt leaves the old extraction, its
// operations and the VAT codes as they were.
TEST_P(EstraiDatiSpesometro, ErroreNelRiepilogoLasciaIDatiVecchi) {
    auto w = Pronta("2013", 0, -1);
    w->Elabora();
    const QStringList estratte = Estratte(0, 2013), operazioni = Operazioni(0, 2013);
    ASSERT_FALSE(operazioni.isEmpty());
    cn->Execute("UPDATE [Codici Iva] SET [Tipo operazione spesometro] = NULL WHERE [Codice IVA] = 'QNU'");
    Giornale({"00030", "001", "C", "C00001", "02/02/2013", "1", "QFT", "Q22", 50, 11});
    RifiutaInserimento(cn, isPostgres(), "Spesometro2013Riepilogato", "NumeroRegistrazione", "00030");
    ui.messages.clear();
    ui.answer(vbYes);
    EXPECT_ANY_THROW(w->Elabora());
    EXPECT_EQ(Estratte(0, 2013), estratte);
    EXPECT_EQ(Operazioni(0, 2013), operazioni);
    EXPECT_TRUE(CodiceSenzaTipo());
    ASSERT_EQ(ui.messages.size(), 1u);  // the question alone: no count announced
}

// The year remembered and the San Marino code are stored with the rows, before
// the count is announced: a store that fails leaves no rows and announces nothing.
TEST_P(EstraiDatiSpesometro, ImpostazioniConIDati) {
    Imposta("Spesometro anno corrente", "2012");
    RifiutaInserimento(cn, isPostgres(), "Riferimenti Standard", "Nome riferimento",
                       "Spesometro anno corrente no fattura");
    auto w = Pronta("2013", 0, -1);
    ui.messages.clear();
    EXPECT_ANY_THROW(w->Elabora());
    EXPECT_TRUE(ui.messages.empty()) << ui.messages.front().prompt.toStdString();
    EXPECT_TRUE(Operazioni(0, 2013).isEmpty());
    EXPECT_EQ(Riferimento("Spesometro anno corrente"), "2012");
}

// The black-list and San Marino kinds send the period code of their list
// position; the rows of another period stay.
TEST_P(EstraiDatiSpesometro, PeriodiInviati) {
    struct Caso {
        const char* nome;
        int tipo, posizione;
        const char* codice;
        const char* domanda;  // the question shown when the period holds data (nullptr: none)
    };
    const Caso casi[] = {
        {"black list marzo", 1, 3, "3", nullptr},
        {"black list primo trimestre", 1, 13, "T1", nullptr},
        {"black list primo trimestre di nuovo", 1, 13, "T1",
         "Attenzione: per l'anno/periodo selezionato risultano già presenti dei dati relativi alle black list. "
         "Proseguendo con l'estrazione questi dati saranno sovrascritti.\rSi desidera proseguire ugualmente?"},
        {"San Marino giugno", 2, 6, "6", nullptr},
        {"San Marino giugno di nuovo", 2, 6, "6",
         "Attenzione: per l'anno/periodo selezionato risultano già presenti dei dati relativi a documenti RSM. "
         "Proseguendo con l'estrazione questi dati saranno sovrascritti.\rSi desidera proseguire ugualmente?"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        ui.messages.clear();
        auto w = Pronta("2013", c.tipo, c.posizione);
        w->Elabora();
        ASSERT_EQ(ui.messages.size(), c.domanda ? 2u : 1u);
        if (c.domanda) { EXPECT_EQ(ui.messages[0].prompt, QString::fromUtf8(c.domanda)); }
        const qint32 righe =
            Conta(QStringLiteral("SELECT count(*) FROM [Spesometro2013Riepilogato] WHERE [Tipo] = %1 AND [Anno] = 2013 "
                                 "AND [Periodo] = '%2'")
                      .arg(c.tipo)
                      .arg(c.codice));
        EXPECT_GT(righe, 0);
        EXPECT_EQ(Annunciato(),
                  QStringLiteral("Estratti n. %1 record relativi al tipo di comunicazione richiesto.").arg(righe));
    }
    // March and the first quarter are two extractions of their own.
    EXPECT_EQ(Conta("SELECT count(DISTINCT [Periodo]) FROM [Spesometro2013] WHERE [Tipo] = 1"), 2);
    // A period without operations: the message, and still the year remembered.
    Imposta("Spesometro anno corrente", "2012");
    ui.messages.clear();
    auto w = Pronta("2013", 1, 16);
    w->Elabora();
    EXPECT_EQ(Annunciato(), "Non è stato individuato nessun record relativo al tipo di comunicazione richiesto.");
    EXPECT_EQ(Riferimento("Spesometro anno corrente"), "2013");
}

// The San Marino code: restored at load with its description, turned to upper
// case by the field's check, refused when unknown, stored when the window closes
// (also without an extraction).
TEST_P(EstraiDatiSpesometro, CodiceSanMarino) {
    Imposta("Spesometro codice nazione RSM", "ZB");
    {
        auto w = Apri<frmSpesometroEstraiDati>();
        EXPECT_EQ(w->txtCodiceNazione->text(), "ZB");
        EXPECT_EQ(w->txtDescrizioneNazione->text(), "Paradiso fiscale");
        FormEvents* ev = FormEvents::of(w->txtCodiceNazione);
        ASSERT_NE(ev, nullptr);
        w->txtCodiceNazione->setText("zs");
        EXPECT_TRUE(ev->Validate(w->txtCodiceNazione));
        EXPECT_EQ(w->txtCodiceNazione->text(), "ZS");
        EXPECT_EQ(w->txtDescrizioneNazione->text(), "San Marino prova");
        EXPECT_TRUE(ui.messages.empty());
        w->txtCodiceNazione->setText("QQ");
        EXPECT_FALSE(ev->Validate(w->txtCodiceNazione));
        EXPECT_EQ(ui.messages.size(), 1u);
        w->txtCodiceNazione->setText("zs");
        EXPECT_TRUE(ev->Validate(w->txtCodiceNazione));
        // Sent in upper case too.
        w->cmbAnno->setCurrentIndex(w->cmbAnno->findText("2013"));
        w->cmbTipo->setCurrentIndex(2);
        w->cmbPeriodo->setCurrentIndex(6);
        w->Elabora();
        EXPECT_EQ(Conta("SELECT count(*) FROM [Spesometro2013] WHERE [Tipo] = 2 AND [CodiceNazione] = 'ZS'"), 1);
    }
    EXPECT_EQ(Riferimento("Spesometro codice nazione RSM"), "ZS");
    {
        auto w = Apri<frmSpesometroEstraiDati>();
        w->txtCodiceNazione->setText("ZB");
        w->close();
    }
    EXPECT_EQ(Riferimento("Spesometro codice nazione RSM"), "ZB");
    // An unknown stored code: no description and no message at load.
    Imposta("Spesometro codice nazione RSM", "QQ");
    ui.messages.clear();
    auto w = Apri<frmSpesometroEstraiDati>();
    EXPECT_EQ(w->txtCodiceNazione->text(), "QQ");
    EXPECT_EQ(w->txtDescrizioneNazione->text(), "");
    EXPECT_TRUE(ui.messages.empty());
}

// A second workstation extracting the same year: the window waits for its lock,
// then replaces its rows whole (no doubled rows, the count of its own run).
TEST_P(EstraiDatiSpesometro, DuePostazioni) {
    db::ConnectionPtr altra = openAgain();
    altra->SetBusyTimeout(20000);
    cn->SetBusyTimeout(20000);
    std::atomic<bool> bloccato{false};
    std::string errore;
    std::thread t([&] {
        try {
            clsSpesometro2013 b;
            b.cn = altra;
            altra->BeginTrans();
            BloccaAnnoSpesometro(altra, 2013);
            b.EstraiDatiSpesometroDaPrimaNota(0, 2013, "ZS");
            b.AccodaASpesometro2013RiepilogatoDatiSpesometro(0, 2013);
            bloccato = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(600));
            altra->CommitTrans();
        } catch (const std::exception& e) {
            errore = e.what();
            bloccato = true;
        }
    });
    while (!bloccato) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    auto w = Pronta("2013", 0, -1);
    QElapsedTimer tempo;
    tempo.start();
    w->Elabora();
    const qint64 atteso = tempo.elapsed();
    t.join();
    EXPECT_EQ(errore, "");
    EXPECT_GE(atteso, 300) << "the window did not wait for the other workstation";
    const qint32 operazioni = Riepilogo(0, 2013);
    EXPECT_EQ(Annunciato(),
              QStringLiteral("Estratti n. %1 record relativi al tipo di comunicazione richiesto.").arg(operazioni));
    EXPECT_EQ(Conta("SELECT count(*) FROM [Spesometro2013Riepilogato] r INNER JOIN [Spesometro2013] e "
                    "ON e.[ID] = r.[ID] WHERE r.[Tipo] = 0"),
              operazioni);
    EXPECT_EQ(Conta("SELECT count(*) FROM (SELECT [NumeroRegistrazione] FROM [Spesometro2013] WHERE [Tipo] = 0 "
                    "GROUP BY [NumeroRegistrazione], [NumRigaAVideo] HAVING count(*) > 1) d"),
              0);
    altra->Close();
}

// The second workstation runs the window's extraction (a process of its own on
// the file kind): it waits while the first holds the year, then replaces the
// year whole with its own run.
RAVO_SECONDA_POSTAZIONE(EstraeComeLaFinestra) {
    clsSpesometro2013 s;
    s.cn = cn;
    cn->SetBusyTimeout(20000);
    return QString::number(frmSpesometroEstraiDati::EstraiInTransazione(
        s, argomenti.value(0).toInt(), argomenti.value(1), Variant::null(), argomenti.value(2), false));
}

TEST_P(EstraiDatiSpesometro, DuePostazioniComeProcessi) {
    cn->SetBusyTimeout(20000);
    cn->BeginTrans();
    BloccaAnnoSpesometro(cn, 2013);
    s.EstraiDatiSpesometroDaPrimaNota(0, 2013, "ZS");
    const qint32 prima = s.AccodaASpesometro2013RiepilogatoDatiSpesometro(0, 2013);
    ASSERT_GT(prima, 0);
    Giornale({"00030", "001", "C", "C00001", "02/02/2013", "1", "QFT", "Q22", 50, 11});
    SecondaPostazione b(*this, "EstraeComeLaFinestra", {"0", "2013", "ZS"});
    EXPECT_FALSE(b.Finita(400)) << "the second workstation did not wait";
    cn->CommitTrans();
    const QString esito = b.Esito();
    const qint32 operazioni = Riepilogo(0, 2013);
    EXPECT_EQ(esito, QString::number(operazioni));
    EXPECT_EQ(operazioni, prima + 1);  // the second run saw the first's rows and the new line, once each
    EXPECT_EQ(Conta("SELECT count(*) FROM (SELECT [NumeroRegistrazione] FROM [Spesometro2013] WHERE [Tipo] = 0 "
                    "GROUP BY [NumeroRegistrazione], [NumRigaAVideo] HAVING count(*) > 1) d"),
              0);
    EXPECT_FALSE(CodiceSenzaTipo());
}

// Every year the extraction offers is offered by both grids, which open on the
// year just extracted: the last one, 2018, shows its operations.
TEST_P(EstraiDatiSpesometro, LeGriglieMostranoLAnnoEstratto) {
    Giornale({"00040", "001", "C", "C00001", "10/11/2018", "1", "QFT", "Q22", 300, 66});
    Imposta("Spesometro anno corrente", "2012");
    auto w = Pronta("2018", 0, 0);
    QStringList anni;
    for (int i = 0; i < w->cmbAnno->count(); ++i) anni << w->cmbAnno->itemText(i);
    ASSERT_EQ(anni.back(), "2018");
    w->Elabora();
    ASSERT_EQ(Riepilogo(0, 2018), 1);
    auto g = Apri<frmSpesometroGestione>();
    auto n = Apri<frmSpesometroGestioneNoFattura>();
    for (FinestraComunicazione* f : {static_cast<FinestraComunicazione*>(g.get()), static_cast<FinestraComunicazione*>(n.get())}) {
        QStringList offerti;
        for (int i = 0; i < f->mnuAnno->ListCount(); ++i) offerti << f->mnuAnno->comboBox()->itemText(i);
        EXPECT_EQ(offerti, anni) << f->objectName().toStdString();
        EXPECT_EQ(f->GetAnnoFromToolbar(), "2018") << f->objectName().toStdString();
    }
    ASSERT_EQ(g->vsMovimenti->Rows(), 2);
    EXPECT_EQ(g->vsMovimenti->TextMatrix(1, 2), "2018");
}

RAVO_BOTH_KINDS(EstraiDatiSpesometro);

} // namespace
