// The annual-lists extraction window: the year check, the question before
// replacing a year, the rows and amounts written, the VAT codes without a list
// kind forced and listed in the notice, a failure half-way leaving the year as it
// was, and a second workstation on the same year.
#include "FinestreAllegatiFixture.h"
#include "RifiutaScrittura.h"
#include "SecondaPostazione.h"
#include "controls/clsAvviso.h"
#include "telematics/BloccoAllegati.h"
#include "controls/ActiveBar.h"
#include "controls/FlexGrid.h"
#include "client/vatcomm/AllegatiComune.h"
#include "client/vatcomm/frmAllegatiCliForEstraiDati.h"
#include "client/vatcomm/frmGestioneDatiAllegati.h"
#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QTest>

using namespace ravo;
using namespace ravo::test;
using namespace ravo::client;

namespace {

class EstraiAllegati : public FinestreAllegatiDb {
protected:
    QStringList titoliAvviso, testiAvviso;

    std::unique_ptr<frmAllegatiCliForEstraiDati> Pronta(const char* anno, bool netto = false) {
        auto w = Apri<frmAllegatiCliForEstraiDati>();
        w->cmbAnno->setCurrentIndex(w->cmbAnno->findText(anno));
        w->chkIVAnettoindetrabile->setChecked(netto);
        w->mostraAvviso = [this](clsAvviso& a, const QString& titolo) {
            titoliAvviso << titolo;
            testiAvviso << a.finestra()->txtAvviso->toPlainText();
        };
        return w;
    }
    bool CodiceSenzaTipo() {
        return cn->Scalar("SELECT [Tipo allegato clifor] FROM [Codici Iva] WHERE [Codice IVA] = 'XNU'").isNull();
    }
};

// At opening: the fifteen years, none chosen, the box unticked, the notes line by
// line; typing into the notes changes nothing. No year: "Campo obbligatorio." alone.
TEST_P(EstraiAllegati, AperturaEAnnoObbligatorio) {
    auto w = Apri<frmAllegatiCliForEstraiDati>();
    EXPECT_EQ(w->windowTitle(), "Estrazione dati elenchi cli/for dalla contabilità");
    ASSERT_EQ(w->cmbAnno->count(), 15);
    EXPECT_EQ(w->cmbAnno->itemText(0), "2006");
    EXPECT_EQ(w->cmbAnno->itemText(14), "2020");
    EXPECT_EQ(w->cmbAnno->currentIndex(), -1);
    EXPECT_FALSE(w->chkIVAnettoindetrabile->isChecked());
    const QString note = w->txtNote->toPlainText();
    EXPECT_EQ(note.split('\n').size(), 11);
    EXPECT_TRUE(note.startsWith("La procedura esegue un'estrazione dei dati relativi agli elenchi clienti/fornitori"));
    w->txtNote->setFocus();
    QTest::keyClicks(w->txtNote, "xyz");
    EXPECT_EQ(w->txtNote->toPlainText(), note);

    w->Elabora();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].prompt, "Campo obbligatorio.");
    EXPECT_EQ(ui.messages[0].title, "Estrazione dati elenchi cli/for dalla contabilità");
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM [Allegati CliFor]"), 0);
    EXPECT_TRUE(CodiceSenzaTipo());
}

// The first run asks nothing and writes the year's lines, credit notes negated and
// the supplier's VAT whole or net of its 40 % non-deductible share; the VAT code
// without list kind gets 0 and is listed in the notice with its count.
TEST_P(EstraiAllegati, EstrazioneENetto) {
    struct Caso {
        bool netto;
        const char* ivaFornitore;
    };
    for (const Caso& c : {Caso{false, "100"}, Caso{true, "60"}}) {
        SCOPED_TRACE(c.netto);
        cn->Execute("DELETE FROM [Allegati CliFor]");
        cn->Execute("UPDATE [Codici Iva] SET [Tipo allegato clifor] = NULL WHERE [Codice IVA] = 'XNU'");
        ui.messages.clear();
        titoliAvviso.clear();
        testiAvviso.clear();
        auto w = Pronta("2012", c.netto);
        w->Elabora();
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].prompt, "Estratti n. 5 record relativi agli elenchi clienti/fornitori.");
        EXPECT_EQ(Righe(2012), QStringList({"C|C00001|1000|220|1", "C|C00002|500|0|2", "C|C00001|-100|-22|1",
                                            QStringLiteral("F|F00001|250|%1|1").arg(c.ivaFornitore),
                                            "F|F00002|80|0|0"}));
        EXPECT_FALSE(CodiceSenzaTipo());
        EXPECT_EQ(Conta("SELECT COUNT(*) FROM [Codici Iva] WHERE [Tipo allegato clifor] IS NULL"), 0);
        ASSERT_EQ(titoliAvviso.size(), 1);
        EXPECT_EQ(titoliAvviso[0], "Attenzione, n. 1 codici IVA hanno il flag 'TIPO ELENCHI CLI/FOR' non definito");
        EXPECT_TRUE(testiAvviso[0].contains("XNU Senza tipo")) << testiAvviso[0].toStdString();
        EXPECT_TRUE(QFile::exists(dir->path() + "/Temp/ReportAvvisi.Txt"));
    }
}

// A year with rows asks first: No changes nothing (the VAT codes included), Yes
// replaces the rows. A year without journal lines says so and shows no notice.
TEST_P(EstraiAllegati, DomandaESostituzione) {
    auto w = Pronta("2012");
    w->Elabora();
    cn->Execute("UPDATE [Allegati CliFor] SET [Imponibile] = 1 WHERE [CodiceCliFor] = 'C00002'");
    cn->Execute("UPDATE [Codici Iva] SET [Tipo allegato clifor] = NULL WHERE [Codice IVA] = 'XNU'");
    const QStringList corrette = Righe(2012);
    struct Caso {
        MsgBoxResult risposta;
        bool sostituite;
    };
    for (const Caso& c : {Caso{vbNo, false}, Caso{vbYes, true}}) {
        SCOPED_TRACE(int(c.risposta));
        ui.messages.clear();
        ui.answer(c.risposta);
        w->Elabora();
        ASSERT_GE(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].title, "Estrazione dati dalla contabilità");
        EXPECT_EQ(ui.messages[0].style, vbQuestion | vbYesNo);
        EXPECT_EQ(ui.messages[0].prompt,
                  "Attenzione: per l'anno selezionato risultano già presenti dei dati relativi agli allegati "
                  "clienti/fornitori. Proseguendo con l'estrazione questi dati saranno sovrascritti.\rSi desidera "
                  "proseguire ugualmente?");
        EXPECT_EQ(ui.messages.size(), c.sostituite ? 2u : 1u);
        EXPECT_EQ(Righe(2012) == corrette, !c.sostituite);
        EXPECT_EQ(CodiceSenzaTipo(), !c.sostituite);
    }
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM [Allegati CliFor] WHERE [Anno] = 2012"), 5);

    ui.messages.clear();
    titoliAvviso.clear();
    auto vuoto = Pronta("2013");
    vuoto->Elabora();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].prompt, "Non è stato individuato nessun record relativo agli elenchi clienti/fornitori.");
    EXPECT_TRUE(titoliAvviso.isEmpty());
}

// A write refused after the year's rows were deleted: the error is reported, the
// year keeps its old rows and the VAT codes their Null kind.
TEST_P(EstraiAllegati, ErroreDopoLaCancellazione) {
    auto w = Pronta("2012");
    w->Elabora();
    const QStringList prima = Righe(2012);
    cn->Execute("UPDATE [Codici Iva] SET [Tipo allegato clifor] = NULL WHERE [Codice IVA] = 'XNU'");
    RifiutaInserimento(cn, isPostgres(), "Allegati CliFor", "CodiceCliFor", "F00002");
    ui.messages.clear();
    ui.answer(vbYes);
    w->Elabora();
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_TRUE(ui.messages[1].prompt.startsWith("Errore non gestito. Codice: ")) << ui.messages[1].prompt.toStdString();
    EXPECT_EQ(Righe(2012), prima);
    EXPECT_TRUE(CodiceSenzaTipo());
}

// Another workstation extracting the same year waits for the first one's
// transaction, then replaces the year whole: no row twice.
RAVO_SECONDA_POSTAZIONE(EstraeAllegatiComeLaFinestra) {
    clsAllagatiCliFor a;
    a.cn = cn;
    cn->SetBusyTimeout(20000);
    return QString::number(frmAllegatiCliForEstraiDati::EstraiInTransazione(a, argomenti.value(0), false));
}

TEST_P(EstraiAllegati, DuePostazioni) {
    cn->SetBusyTimeout(20000);
    cn->BeginTrans();
    BloccaAnnoAllegati(cn, 2012);
    a.AzzeraDatiAllegatiAnno(2012);
    const qint32 prima = a.EstraiDatiAllegatiClienti(2012) + a.EstraiDatiAllegatiFornitori(2012);
    ASSERT_EQ(prima, 5);
    Giornale({"C", "C00002", "20/08/2012", "20/08/2012", "1", "ZFT", "X22", 10, 2}, 6);
    SecondaPostazione b(*this, "EstraeAllegatiComeLaFinestra", {"2012"});
    EXPECT_FALSE(b.Finita(400)) << "the second workstation did not wait";
    cn->CommitTrans();
    EXPECT_EQ(b.Esito(), "6");
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM [Allegati CliFor] WHERE [Anno] = 2012"), 6);
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM (SELECT [NumeroRegistrazione] FROM [Allegati CliFor] WHERE [Anno] = 2012 "
                    "GROUP BY [NumeroRegistrazione], [NumRigaAVideo] HAVING COUNT(*) > 1) d"),
              0);
}

// The data grid opens on the year the extraction just wrote, not on the first of
// its list, and shows its rows.
TEST_P(EstraiAllegati, LaGrigliaApreSullAnnoEstratto) {
    Imposta(kChiaveAnnoAllegati, "2006");
    auto w = Pronta("2012");
    w->Elabora();
    ASSERT_FALSE(ui.messages.empty());
    EXPECT_EQ(ui.messages[0].prompt, "Estratti n. 5 record relativi agli elenchi clienti/fornitori.");
    EXPECT_EQ(Riferimento(kChiaveAnnoAllegati), "2012");
    auto g = Apri<frmGestioneDatiAllegati>();
    EXPECT_EQ(g->GetAnnoFromToolbar(), "2012");
    EXPECT_EQ(g->vsMovimenti->Rows(), 6);
}

RAVO_BOTH_KINDS(EstraiAllegati);

} // namespace
