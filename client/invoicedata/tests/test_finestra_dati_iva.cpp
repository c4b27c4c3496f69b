// The periodic VAT settlement window and its module editor: the mode label, the
// frontispiece kept between openings, the checks, the editor's enabled amounts,
// totals and refusals, the grid's insert, change, move and delete with the table,
// a refused save putting the row back, the file generation, the print query and
// the CSV of the grid.
#include "FinestreInvoicedataFixture.h"
#include "common/frmVisualizzaTesto.h"
#include "SecondaPostazione.h"
#include "common/modRavoClient.h"
#include "core/modRavoServer.h"
#include "controls/FlexGrid.h"
#include "controls/modRavoClientFile.h"
#include "core/clsDB.h"
#include "core/clsRiferimentiStandard.h"
#include "core/modFWRavo.h"
#include "db/Recordset.h"
#include "inputs/TextBoxDate.h"
#include "inputs/ValutaBox.h"
#include "invoicedata/frmDatiIVA.h"
#include "invoicedata/frmDatiIVADettagli.h"
#include "telematics/clsDatiIVA.h"
#include "print/PageDocument.h"
#include "print/ReportLayout.h"
#include "print/clsKelmo.h"
#include "print/frmKelmoDestinazioneStampa.h"
#include "print/tests/DestinazioneTestEnv.h"
#include "print/tests/ReportTestEnv.h"
#include "ui/ScriptedUserInterface.h"
#include <QRadioButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

using namespace ravo;
using namespace ravo::test;
using namespace ravo::client;
namespace mrc = ravo::client::modRavoClient;

namespace {

QStringList RigaGriglia(const FlexGrid* g, int r) {
    QStringList out;
    for (int c = 0; c < g->Cols(); ++c) out << g->TextMatrix(r, c);
    return out;
}

class FinestraDatiIVA : public ImportiInCentesimi<FinestreInvoicedataDb> {
protected:
    int m_decimali = 0;

    void SetUp() override {
        ImportiInCentesimi::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        m_decimali = modFWRavo::Decimali_importi;
        modFWRavo::Decimali_importi = 2;
    }
    void TearDown() override {
        modFWRavo::Decimali_importi = decltype(modFWRavo::Decimali_importi)(m_decimali);
        ImportiInCentesimi::TearDown();
    }
    void Modalita(int periodicita, bool quartoTrim) {
        cn->Execute("UPDATE [Parametri Ravo] SET [PeriodicitaLiquidazione] = ?, [VersamentoIVA4Trim] = ?",
                    {Variant(QString::number(periodicita)), Variant(quartoTrim)});
    }
    QString Rif(const QString& nome) {
        clsRiferimentiStandard r;
        r.cn = cn;
        return vb::AsText(r.GetRiferimentoStandard(Variant("Liquidazioni periodiche - " + nome), Variant("<nessuno>")));
    }
    void SetRif(const QString& nome, const QString& valore) {
        clsRiferimentiStandard r;
        r.cn = cn;
        r.SetRiferimentoStandard(Variant("Liquidazioni periodiche - " + nome), Variant(valore));
    }
    void Modulo(int mese, int trimestre, const char* vp2) {
        cn->Execute("INSERT INTO [DatiIVA] ([Anno], [Mese], [Trimestre], [Subfornitura], [EventiEccezionali], "
                    "[TotaleOperazioniAttive]) VALUES (2018, ?, ?, ?, '9', ?)",
                    {Variant(qint32(mese)), Variant(qint32(trimestre)), Variant(mese == 3),
                     Variant(Currency::fromDecimalText(QString::fromLatin1(vp2)))});
    }
    QString Vp2Memorizzato(int mese) {
        return vb::AsText(cn->Scalar("SELECT [TotaleOperazioniAttive] FROM [DatiIVA] WHERE [Anno] = 2018 AND [Mese] = ?",
                                     {Variant(qint32(mese))}));
    }
    static void Anno(frmDatiIVA& w, const char* anno) {
        w.cmbAnno->setCurrentIndex(w.cmbAnno->findText(anno));
        w.CaricaGriglia();
    }
    // Another window, on another connection, loads the year 2018 (its stamp on every row).
    void CaricaAltrove(qint32 hWnd) {
        clsDatiIVA altra;
        altra.cn = openAgain();
        db::Recordset T;
        altra.LocalizzaRecordPerAnno(T, Variant(2018), Variant("NODO2"), hWnd);
        T.Close();
        altra.cn->Close();
    }
    // The first module changed in the editor to this VP2 and confirmed.
    static void CambiaVp2(frmDatiIVA& w, const char* vp2) {
        w.MostraEditor = [vp2](frmDatiIVADettagli& e) {
            e.show();
            QApplication::processEvents();
            e.txtImporto[0]->SetText(vp2);
            e.AggiornaTotali();
            e.Ok();
        };
        w.vsIVA->setRow(1);
        w.vsIVA->setIsSelected(1, true);
        w.cmdVar->click();
    }
};

TEST(FinestraDatiIVAModalita, Caption) {
    EXPECT_EQ(frmDatiIVA::CaptionModalita(false, true), "0=Liquid. IVA mensile");
    EXPECT_EQ(frmDatiIVA::CaptionModalita(true, true),
              "2=Liquid. IVA trimestrale ai sensi dell’art. 74, c.4 del Dpr 633/1972 (autotrasp./distrib.carb.)");
    EXPECT_EQ(frmDatiIVA::CaptionModalita(true, false),
              "1=Liquid. IVA trimestrale ai sensi dell’art. 7 del Dpr 542/1999");
}

// A first opening, the checks in order, the frontispiece stored on closing and
// restored at the next opening; stored values that name no entry.
TEST_P(FinestraDatiIVA, AperturaControlliRiferimenti) {
    Modalita(1, false);
    {
        auto w = Apri<frmDatiIVA>();
        EXPECT_EQ(w->windowTitle(), "Comunicazione trimestrale dati IVA");
        EXPECT_TRUE(w->lblModalitaLiquidazione->text().startsWith("1=Liquid. IVA trimestrale ai sensi dell’art. 7"));
        EXPECT_EQ(w->cmbAnno->currentIndex(), -1);
        EXPECT_EQ(w->cmbPeriodo->currentIndex(), -1);
        EXPECT_EQ(w->txtCodiceFiscaleSoggetto->text(), "01234567897");
        EXPECT_EQ(w->txtPartitaIVASoggetto->text(), "01234567897");
        EXPECT_EQ(w->cmbCodiceCarica->currentText(), "   - Non specificato");
        EXPECT_EQ(w->cmbImpegnoTrasmettere->currentText(), "(non specificato)");
        EXPECT_EQ(w->txtDataImpegno->Text(), "__/__/____");
        EXPECT_EQ(w->tabStandard->currentIndex(), 0);
        EXPECT_EQ(w->vsIVA->Rows(), 1);
        EXPECT_EQ(w->vsIVA->Cols(), 19);

        // The checks, one at a time, in order.
        w->txtPartitaIVASoggetto->clear();
        const struct {
            std::function<void()> prima;
            const char* messaggio;
            QWidget* focus;
        } passi[] = {
            {[] {}, "L'anno di riferimento è un campo obbligatorio.", w->cmbAnno},
            {[&] { w->cmbAnno->setCurrentIndex(1); }, "Il periodo della dichiarazione è un campo obbligatorio.",
             w->cmbPeriodo},
            {[&] { w->cmbPeriodo->setCurrentIndex(0); }, "Campo obbligatorio.", w->txtPartitaIVASoggetto},
        };
        for (const auto& p : passi) {
            p.prima();
            ui.messages.clear();
            w->Elabora();
            QApplication::processEvents();
            ASSERT_EQ(ui.messages.size(), 1u) << p.messaggio;
            EXPECT_EQ(ui.messages[0].prompt, QString::fromUtf8(p.messaggio));
            EXPECT_EQ(QApplication::focusWidget(), p.focus) << p.messaggio;
        }
        w->txtPartitaIVASoggetto->setText("01234567897");
        w->cmbCodiceCarica->setCurrentIndex(15);
        w->cmbImpegnoTrasmettere->setCurrentIndex(2);
        w->txtDataImpegno->SetText("15/03/2018");
        w->close();
    }
    EXPECT_EQ(Rif("anno corrente"), "2018");
    EXPECT_EQ(Rif("codice carica"), "15");
    EXPECT_EQ(Rif("impegno a trasmettere"), "2");
    EXPECT_EQ(Rif("data impegno"), "15/03/2018");
    Modulo(3, 1, "10");
    {
        auto w = Apri<frmDatiIVA>();
        EXPECT_EQ(w->cmbAnno->currentText(), "2018");
        EXPECT_EQ(w->vsIVA->Rows(), 2);
        EXPECT_EQ(w->cmbCodiceCarica->currentText(), "15 - Commissario liquidatore di una pubblica amministrazione");
        EXPECT_EQ(w->cmbImpegnoTrasmettere->currentIndex(), 2);
        EXPECT_EQ(w->txtDataImpegno->Text(), "15/03/2018");
        EXPECT_EQ(w->cmbPeriodo->currentIndex(), -1);
    }
    const std::tuple<const char*, const char*, const char*> strani[] = {{"16", "7", "2016"}, {"abc", "x", "31/02/2018"}};
    for (const auto& [carica, impegno, data] : strani) {
        SetRif("codice carica", carica);
        SetRif("impegno a trasmettere", impegno);
        SetRif("data impegno", data);
        SetRif("anno corrente", "2016");
        auto w = Apri<frmDatiIVA>();
        EXPECT_EQ(w->cmbCodiceCarica->currentIndex(), 0) << carica;
        EXPECT_EQ(w->cmbImpegnoTrasmettere->currentIndex(), 0) << impegno;
        EXPECT_EQ(w->txtDataImpegno->Text(), "__/__/____") << data;
        EXPECT_EQ(w->cmbAnno->currentIndex(), -1);
    }
}

// The editor's enabled amounts by mode and period, and the totals.
TEST_P(FinestraDatiIVA, EditorStatoETotali) {
    frmDatiIVADettagli e;
    const struct {
        const char* modalita;
        const char* mese;
        int trimestre;
        bool vp8, vp12, vp13;
    } casi[] = {
        {"0=", "01", -1, false, false, false}, {"0=", "12", -1, true, false, true}, {"0=", "05", -1, true, false, false},
        {"0=", "", -1, true, false, false},    {"1=", "", 0, false, true, false},   {"2=", "", 3, true, true, true},
        {"1=", "", 1, true, true, false},      {"1=", "", -1, true, true, false},
    };
    for (const auto& c : casi) {
        e.lblModalitaLiquidazione->setText(c.modalita);
        e.txtMese->setText(c.mese);
        e.cmbTrimestre->setCurrentIndex(c.trimestre);
        e.SetStatoControlli();
        const std::string caso = std::string(c.modalita) + c.mese + "/" + std::to_string(c.trimestre);
        EXPECT_EQ(e.txtImporto[7]->isEnabled(), c.vp8) << caso;
        EXPECT_EQ(e.txtImporto[11]->isEnabled(), c.vp12) << caso;
        EXPECT_EQ(e.txtImporto[12]->isEnabled(), c.vp13) << caso;
        EXPECT_EQ(e.txtMese->isEnabled(), c.modalita[0] == '0') << caso;
        EXPECT_EQ(e.cmbTrimestre->isEnabled(), c.modalita[0] != '0') << caso;
    }
    // VP11 only while VP8, VP9 and VP10 are all 0.
    e.txtImporto[8]->SetText("1,00");
    e.SetStatoControlli();
    EXPECT_FALSE(e.txtImporto[10]->isEnabled());
    e.txtImporto[8]->SetText("0,00");
    e.SetStatoControlli();
    EXPECT_TRUE(e.txtImporto[10]->isEnabled());

    const struct {
        std::vector<std::pair<int, const char*>> importi;
        const char *vp6d, *vp6c, *vp14d, *vp14c;
    } totali[] = {
        {{{2, "100,00"}, {3, "150,00"}}, "0,00", "50,00", "0,00", "50,00"},
        {{{2, "100,00"}, {3, "100,00"}}, "0,00", "0,00", "0,00", "0,00"},
        // December: 1.000,00 + 10,00 - 200,00 - 300,00.
        {{{2, "1.000,00"}, {6, "10,00"}, {7, "200,00"}, {12, "300,00"}}, "1.000,00", "0,00", "510,00", "0,00"},
        {{{2, "0,10"}, {3, "0,30"}, {6, "0,05"}}, "0,00", "0,20", "0,00", "0,15"},
        // A quarterly filer's interest (VP12) adds to the debit, and can turn a credit into one.
        {{{2, "1.000,00"}, {11, "15,50"}}, "1.000,00", "0,00", "1.015,50", "0,00"},
        {{{3, "100,00"}, {11, "150,00"}, {10, "20,00"}}, "0,00", "100,00", "30,00", "0,00"},
        {{{2, "50,00"}, {11, "10,00"}, {8, "100,00"}}, "50,00", "0,00", "0,00", "40,00"},
    };
    for (const auto& t : totali) {
        for (ValutaBox* b : e.txtImporto) b->SetText("0,00");
        for (const auto& [i, v] : t.importi) e.txtImporto[size_t(i)]->SetText(v);
        e.AggiornaTotali();
        EXPECT_EQ(e.txtImporto[4]->Text(), t.vp6d);
        EXPECT_EQ(e.txtImporto[5]->Text(), t.vp6c);
        EXPECT_EQ(e.txtImporto[13]->Text(), t.vp14d);
        EXPECT_EQ(e.txtImporto[14]->Text(), t.vp14c);
    }
}

// The editor inside the window: refusals, the month and the quarter following
// each other, the grid rows it writes and their saving, the refused saves.
TEST_P(FinestraDatiIVA, GrigliaEditor) {
    Modalita(0, false);
    Modulo(1, 1, "1");
    Modulo(3, 1, "1234.5");
    auto w = Apri<frmDatiIVA>();
    Anno(*w, "2018");
    ASSERT_EQ(w->vsIVA->Rows(), 3);
    EXPECT_EQ(RigaGriglia(w->vsIVA, 2).mid(0, 6), (QStringList{"3", "1", "1", "9", "1.234,50", "0,00"}));

    // A script of what the user types in the editor, then Ok (or nothing).
    std::function<void(frmDatiIVADettagli&)> copione;
    w->MostraEditor = [&](frmDatiIVADettagli& e) { copione(e); };
    const auto digita = [](frmDatiIVADettagli& e, const char* mese, std::vector<std::pair<int, const char*>> importi) {
        e.show();
        QApplication::processEvents();
        if (mese) {
            e.txtMese->setFocus();
            e.txtMese->selectAll();
            QTest::keyClicks(e.txtMese, mese);
            e.txtImporto[0]->setFocus();
            QApplication::processEvents();
        }
        for (const auto& [i, v] : importi) e.txtImporto[size_t(i)]->SetText(v);
        e.AggiornaTotali();
    };
    // Refusals of a new module: no month, a month held, VP7 out of range, VP8 / VP10 negative.
    const struct {
        const char* mese;
        std::vector<std::pair<int, const char*>> importi;
        const char* messaggio;
    } rifiuti[] = {
        {nullptr, {}, "Campo obbligatorio."},
        {"3", {}, "Il mese indicato è già presente nella tabella"},
        {"5", {{6, "25,83"}}, "Previsto un valore fra 0 e 25,82 euro"},
        {"5", {{6, "-0,01"}}, "Previsto un valore fra 0 e 25,82 euro"},
        {"5", {{7, "-1,00"}}, "Formato del campo non conforme alle specifiche dell'amministrazione finanziaria."},
        {"5", {{9, "-1,00"}}, "Formato del campo non conforme alle specifiche dell'amministrazione finanziaria."},
    };
    for (const auto& r : rifiuti) {
        ui.messages.clear();
        copione = [&](frmDatiIVADettagli& e) {
            digita(e, r.mese, r.importi);
            e.Ok();
            EXPECT_FALSE(e.premutoOk) << r.messaggio;
        };
        w->cmdIns->click();
        ASSERT_FALSE(ui.messages.empty());
        EXPECT_EQ(ui.messages[0].prompt, QString::fromUtf8(r.messaggio));
        EXPECT_EQ(w->vsIVA->Rows(), 3);
    }
    // Typing month 5: "05", "Maggio", second quarter; VP7 25,82 is taken.
    ui.messages.clear();
    copione = [&](frmDatiIVADettagli& e) {
        digita(e, "5", {{0, "50,00"}, {6, "25,82"}});
        EXPECT_EQ(e.txtMese->text(), "05");
        EXPECT_EQ(e.txtDesMese->text(), "Maggio");
        EXPECT_EQ(e.cmbTrimestre->currentIndex(), 1);
        e.Ok();
    };
    w->cmdIns->click();
    EXPECT_TRUE(ui.messages.empty()) << (ui.messages.empty() ? "" : ui.messages[0].prompt.toStdString());
    ASSERT_EQ(w->vsIVA->Rows(), 4);
    EXPECT_EQ(RigaGriglia(w->vsIVA, 3).mid(0, 5), (QStringList{"5", "2", "0", "", "50,00"}));
    EXPECT_TRUE(w->vsIVA->IsSelected(3));
    EXPECT_EQ(Vp2Memorizzato(5), "50");

    // The month of row 3 moved to a free month: the stored row moves with it.
    w->vsIVA->setRow(3);
    w->vsIVA->setIsSelected(3, true);
    copione = [&](frmDatiIVADettagli& e) {
        EXPECT_EQ(e.txtMese->text(), "05");
        digita(e, "6", {{0, "60,00"}});
        e.Ok();
    };
    w->cmdVar->click();
    EXPECT_EQ(RigaGriglia(w->vsIVA, 3).mid(0, 2), (QStringList{"6", "2"}));
    EXPECT_EQ(Vp2Memorizzato(6), "60");
    EXPECT_TRUE(cn->Scalar("SELECT [Mese] FROM [DatiIVA] WHERE [Anno] = 2018 AND [Mese] = 5").isNull());

    // To a month another row holds: refused, the row as stored.
    ui.messages.clear();
    copione = [&](frmDatiIVADettagli& e) {
        digita(e, "1", {{0, "70,00"}});
        e.Ok();
    };
    w->vsIVA->setRow(3);
    w->cmdVar->click();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].prompt, "Il mese indicato è già presente nella tabella");
    EXPECT_EQ(RigaGriglia(w->vsIVA, 3).mid(0, 5), (QStringList{"6", "2", "0", "", "60,00"}));

    // A month another workstation stored meanwhile: a new module there is refused and removed.
    Modulo(7, 3, "7");
    ui.messages.clear();
    copione = [&](frmDatiIVADettagli& e) {
        digita(e, "7", {{0, "1,00"}});
        e.Ok();
    };
    w->cmdIns->click();
    ASSERT_EQ(ui.messages.size(), 1u) << "one box, with the reason";
    EXPECT_EQ(ui.messages[0].prompt, "Il mese indicato è già presente nella tabella: un'altra postazione lo ha "
                                     "memorizzato per prima. Scegliere di nuovo l'anno per vedere i moduli memorizzati.");
    EXPECT_EQ(w->vsIVA->Rows(), 4);
    EXPECT_EQ(Vp2Memorizzato(7), "7");

    // Another window loads the year: our change asks the overwrite question; No
    // puts the row back as stored.
    CaricaAltrove(99);
    ui.messages.clear();
    ui.answer(vbNo);
    copione = [&](frmDatiIVADettagli& e) {
        digita(e, nullptr, {{0, "99,00"}});
        e.Ok();
    };
    w->vsIVA->setRow(1);
    w->vsIVA->setIsSelected(1, true);
    w->cmdVar->click();
    ASSERT_GE(ui.messages.size(), 2u);
    EXPECT_EQ(ui.lastMessage().prompt, "Errore durante il salvataggio dei dati.");
    EXPECT_EQ(RigaGriglia(w->vsIVA, 1)[4], "1,00");
    EXPECT_EQ(Vp2Memorizzato(1), "1");

    // Cancel writes nothing.
    copione = [&](frmDatiIVADettagli& e) { digita(e, nullptr, {{0, "5,00"}}); };
    w->cmdVar->click();
    EXPECT_EQ(RigaGriglia(w->vsIVA, 1)[4], "1,00");

    // Delete row 2: the table's month 3 first, then the grid row.
    w->vsIVA->Select(2, 0, 2, 18);
    w->cmdCanc->click();
    EXPECT_EQ(w->vsIVA->Rows(), 3);
    EXPECT_TRUE(cn->Scalar("SELECT [Mese] FROM [DatiIVA] WHERE [Anno] = 2018 AND [Mese] = 3").isNull());
    EXPECT_EQ(w->vsIVA->TextMatrix(2, 0), "6");
}

// The company's own numbers as stored: a TAB after the VAT number or the tax code
// reaches the writer through the window, which refuses the file naming it.
TEST_P(FinestraDatiIVA, NumeriDellAziendaComeMemorizzati) {
    Modalita(0, false);
    Modulo(1, 1, "100");
    for (const char* colonna : {"Partita Iva", "Codice Fiscale"}) {
        SCOPED_TRACE(colonna);
        cn->Execute(QStringLiteral("UPDATE [Tabella Azienda] SET [Partita Iva] = '01234567897', "
                                   "[Codice Fiscale] = '01234567897'"));
        cn->Execute(QStringLiteral("UPDATE [Tabella Azienda] SET [%1] = ?").arg(QLatin1String(colonna)),
                    {Variant(QStringLiteral("01234567897\t"))});
        // Nothing stored by an earlier run: the window proposes the company's numbers.
        SetRif("codice fiscale soggetto", "");
        SetRif("partita IVA soggetto", "");
        auto w = Apri<frmDatiIVA>();
        EXPECT_EQ((QByteArray(colonna) == "Partita Iva" ? w->txtPartitaIVASoggetto : w->txtCodiceFiscaleSoggetto)->text(),
                  "01234567897\t");
        Anno(*w, "2018");
        w->cmbPeriodo->setCurrentIndex(0);
        QString scelto;
        w->ScegliNomeFile = [&](const QString& cartella, const QString& nome) { return scelto = cartella + "/" + nome; };
        ui.messages.clear();
        w->Elabora();
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_TRUE(ui.messages[0].prompt.startsWith("Alcuni dati non possono essere trasmessi così come sono"))
            << ui.messages[0].prompt.toStdString();
        QFile report(dir->path() + "/Temp/SegnalazioniGenerazioneFileTelematico.txt");
        ASSERT_TRUE(report.open(QIODevice::ReadOnly));
        const QString righe = QString::fromUtf8(report.readAll());
        EXPECT_TRUE(righe.contains("TAB (U+0009)")) << righe.toStdString();
        if (!scelto.isEmpty()) {
            EXPECT_FALSE(QFile::exists(scelto));
        }
        // The report the program's viewer shows is closed with the window.
        for (QWidget* t : QApplication::topLevelWidgets())
            if (auto* v = qobject_cast<frmVisualizzaTesto*>(t); v && v->isVisible()) v->close();
        w->close();
    }
}

// A file kept with anomalies (two modules of a monthly filer in one quarter): the
// message names the report written in Temp and the program's own viewer shows it,
// nothing being handed to the desktop.
TEST_P(FinestraDatiIVA, AnomalieNelVisoreDelProgramma) {
    Modalita(0, false);
    Modulo(1, 1, "100");
    Modulo(2, 1, "200");
    QStringList aperti;
    modRavoServer::RegistraApriDocumento([&](const QString& p) { aperti << p; });
    auto w = Apri<frmDatiIVA>();
    Anno(*w, "2018");
    w->cmbPeriodo->setCurrentIndex(0);
    w->ScegliNomeFile = [&](const QString& cartella, const QString& nome) { return cartella + "/" + nome; };
    ui.messages.clear();
    w->Elabora();
    modRavoServer::RegistraApriDocumento(nullptr);
    const QString report = QFileInfo(dir->path() + "/Temp/SegnalazioniGenerazioneFileTelematico.txt").absoluteFilePath();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].prompt,
              "Attenzione durante la generazione del file relativo alla 'comunicazione periodica IVA' sono stati "
              "riscontrate una serie di anomalie, si consiglia di risolverle e di rigenerarlo.\r"
              "Le segnalazioni sono nel file:\r" + report);
    EXPECT_EQ(aperti.filter("Segnalazioni").size(), 0);
    frmVisualizzaTesto* v = nullptr;
    for (QWidget* t : QApplication::topLevelWidgets())
        if (auto* c = qobject_cast<frmVisualizzaTesto*>(t); c && c->isVisible()) v = c;
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(v->txtTesto->toPlainText().contains("n.2 moduli")) << v->txtTesto->toPlainText().toStdString();
    v->close();
}

// The file from the window: rows sorted by month, the quarter's rows only, the
// progressive shown after the run, a schema-refused file kept nowhere; then the
// print query per mode on both kinds and the CSV of the grid.
TEST_P(FinestraDatiIVA, FileStampaCSV) {
    Modalita(1, false);
    Modulo(12, 4, "1000");
    Modulo(9, 3, "900");
    SetRif("Progressivo file", "41");
    auto w = Apri<frmDatiIVA>();
    Anno(*w, "2018");
    w->cmbPeriodo->setCurrentIndex(3);
    QString proposto;
    w->ScegliNomeFile = [&](const QString& cartella, const QString& nome) {
        proposto = nome;
        return cartella + "/" + nome;
    };
    ui.messages.clear();
    w->Elabora();
    EXPECT_EQ(proposto, "IT01234567897_LI_00042.xml");
    EXPECT_TRUE(ui.messages.empty()) << (ui.messages.empty() ? "" : ui.messages[0].prompt.toStdString());
    const QString file = dir->path() + "/Stampe/" + proposto;
    const QByteArray xml = Leggi(file);
    const QStringList albero = Albero(xml);
    EXPECT_TRUE(albero.contains("iv:Comunicazione/iv:DatiContabili/iv:Modulo/iv:Trimestre=5"));
    EXPECT_TRUE(albero.contains("iv:Comunicazione/iv:DatiContabili/iv:Modulo/iv:TotaleOperazioniAttive=1000,00"));
    EXPECT_EQ(ErroriSchemaXml(xml, RAVO_FORMATS_DIR "/lipe/fornituraIvp_2017_v1.xsd", RAVO_FORMATS_DIR "/catalog.xml")
                  .toStdString(),
              "");
    EXPECT_EQ(w->txtProgressivoInvioGlobale->text(), "42");
    EXPECT_EQ(w->vsIVA->TextMatrix(1, 0), "9");   // sorted by month

    // A quarter without modules: refused by the schema, no file, no number.
    w->cmbPeriodo->setCurrentIndex(0);
    ui.messages.clear();
    w->Elabora();
    EXPECT_FALSE(QFile::exists(dir->path() + "/Stampe/IT01234567897_LI_00043.xml"));
    ASSERT_FALSE(ui.messages.empty());
    EXPECT_TRUE(ui.messages[0].prompt.contains("non rispetta lo schema"));
    EXPECT_EQ(w->txtProgressivoInvioGlobale->text(), "42");

    // The progressive: letters asked again, Cancel ends, 99999 gives 100000 next.
    ui.messages.clear();
    ui.answerInput("abc");
    ui.answerInput(std::nullopt);
    w->cmdModifica->click();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].prompt, "Inserire un valore numerico valido.");
    EXPECT_EQ(w->txtProgressivoInvioGlobale->text(), "42");
    ui.answerInput("99999");
    w->cmdModifica->click();
    EXPECT_EQ(w->NomeProposto(), "IT01234567897_LI_100000.xml");

    // The print query: the period text by mode, rows in month order.
    cn->Execute("UPDATE [DatiIVA] SET [Trimestre] = 4 WHERE [Mese] = 9");
    const struct {
        QChar modo;
        const char *mese, *trimestre;
    } modi[] = {{'0', "9", ""}, {'1', "", "5"}, {'2', "", "4"}};
    for (const auto& m : modi) {
        db::Recordset rs;
        rs.Open(frmDatiIVA::QueryStampa(m.modo, "2018", 4), cn);
        ASSERT_FALSE(rs.Eof());
        EXPECT_EQ(vb::AsText(rs.Fields("ModalitaLiquidazione").Value()), QString(m.modo));
        EXPECT_EQ(vb::AsText(rs.Fields("strMese").Value()), m.mese);
        EXPECT_EQ(vb::AsText(rs.Fields("strTrimestre").Value()), m.trimestre);
        EXPECT_EQ(vb::AsText(rs.Fields("Mese").Value()), "9");
        rs.MoveNext();
        EXPECT_EQ(vb::AsText(rs.Fields("Mese").Value()), "12");
    }
    {
        db::Recordset rs;
        rs.Open(frmDatiIVA::QueryStampa('1', "2018", 3), cn);
        EXPECT_TRUE(rs.Eof());
    }

    // The CSV: captions first, then the rows as shown.
    const QString csv = dir->filePath("griglia.csv");
    mrc::setSceltaFileSalvataggio([&](QWidget*) { return csv; });
    w->EsportaCSV();
    mrc::setSceltaFileSalvataggio(nullptr);
    const QStringList righe = QString::fromUtf8(Leggi(csv)).split(QRegularExpression("\r\n?|\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(righe.size(), 3);
    EXPECT_TRUE(righe[0].startsWith("Mese;Trimestre;Subforn.;Ev.Ecc.;Tot. Operaz. Attive")) << righe[0].toStdString();
    EXPECT_TRUE(righe[1].startsWith("9;3;0;9;900,00")) << righe[1].toStdString();
}

// The print of the quarter chosen in the window: its modules alone, the quarter
// before and after left out.
TEST_P(FinestraDatiIVA, StampaTrimestreScelto) {
    Modalita(1, false);
    Modulo(6, 2, "600");
    Modulo(9, 3, "900");
    Modulo(12, 4, "1200");
    print::AggiornaLayout(QStringLiteral(RAVO_LAYOUT_INSTALLATI), QString());
    auto w = Apri<frmDatiIVA>();
    Anno(*w, "2018");
    std::vector<QString> testi;
    clsKelmo::RegistraStampa([&](const print::PageDocument& d) {
        for (qint32 p = 0; p < d.PageCount(); ++p)
            for (const QString& t : SoloTesti(d, p)) testi.push_back(t);
    });
    const auto ha = [&](const char* s) {
        return std::any_of(testi.begin(), testi.end(), [&](const QString& t) { return t.contains(QLatin1String(s)); });
    };
    for (const auto& [indice, dentro, fuori1, fuori2] :
         {std::tuple{2, "900,00", "600,00", "1.200,00"}, std::tuple{1, "600,00", "900,00", "1.200,00"}}) {
        SCOPED_TRACE(indice);
        testi.clear();
        w->cmbPeriodo->setCurrentIndex(indice);
        {
            CopioneDestinazione copione({[](frmKelmoDestinazioneStampa& f) {
                f.findChild<QRadioButton*>(QStringLiteral("optTipoStampa(0)"))->click();
                f.findChild<ActiveBar*>(QStringLiteral("acbControlli"))
                    ->Tool(QStringLiteral("tlbStandard"), QStringLiteral("mnuOk"))
                    ->action()
                    ->trigger();
            }});
            w->Stampa();
            EXPECT_EQ(copione.mostrati(), 1u);
        }
        ASSERT_FALSE(testi.empty()) << (ui.messages.empty() ? std::string() : ui.messages.back().prompt.toStdString());
        EXPECT_TRUE(ha(dentro));
        EXPECT_FALSE(ha(fuori1));
        EXPECT_FALSE(ha(fuori2));
    }
    clsKelmo::RegistraStampa({});
}

// Another workstation loading the year, over and over, as soon as the others are
// ready: argument 0 the meeting folder, 1 its number.
RAVO_SECONDA_POSTAZIONE(CaricaAnnoDatiIVA) {
    const QDir cartella(argomenti.value(0));
    QFile pronta(cartella.filePath("pronta" + argomenti.value(1)));
    if (!pronta.open(QIODevice::WriteOnly)) return QStringLiteral("cartella non scrivibile");
    pronta.close();
    for (int i = 0; i < 6000 && !QFile::exists(cartella.filePath("via")); ++i) QThread::msleep(5);
    clsDatiIVA dati;
    dati.cn = cn;
    for (int i = 0; i < 25; ++i) {
        db::Recordset T;
        if (!dati.LocalizzaRecordPerAnno(T, Variant(2018), Variant("NODO" + argomenti.value(1)), 10 + i))
            return QStringLiteral("anno vuoto");
    }
    return QStringLiteral("fatto");
}

// Four workstations opening the window on one year at once: every load succeeds,
// each row left with one loader's stamp.
TEST_P(FinestraDatiIVA, QuattroPostazioniApronoLAnno) {
    for (int m = 1; m <= 12; ++m) Modulo(m, (m - 1) / 3 + 1, "1");
    QTemporaryDir cartella;
    ASSERT_TRUE(cartella.isValid());
    std::vector<std::unique_ptr<SecondaPostazione>> postazioni;
    for (int i = 0; i < 4; ++i)
        postazioni.push_back(std::make_unique<SecondaPostazione>(*this, "CaricaAnnoDatiIVA",
                                                                 QStringList{cartella.path(), QString::number(i)}));
    const auto pronte = [&] {
        for (int i = 0; i < 4; ++i)
            if (!QFile::exists(QDir(cartella.path()).filePath("pronta" + QString::number(i)))) return false;
        return true;
    };
    for (int i = 0; i < 6000 && !pronte(); ++i) QThread::msleep(5);
    QFile via(QDir(cartella.path()).filePath("via"));
    ASSERT_TRUE(via.open(QIODevice::WriteOnly));
    via.close();
    QStringList esiti;
    for (auto& p : postazioni) esiti << p->Esito();
    EXPECT_EQ(esiti, QStringList(4, "fatto"));
    EXPECT_EQ(cn->Scalar("SELECT count(*) FROM [DatiIVA] WHERE [Anno] = 2018 AND [clientName] LIKE 'NODO%'").toLong(),
              12);
}

// The stamp carries the window's handle, unique among the programs of the
// workstation: another window of this program on the year makes a save ask.
TEST_P(FinestraDatiIVA, HandleDellaFinestra) {
    Modalita(0, false);
    Modulo(1, 1, "1");
    auto w = Apri<frmDatiIVA>();
    Anno(*w, "2018");
    const qint32 handle = mrc::HandleFinestra(w.get());
    EXPECT_EQ(cn->Scalar("SELECT [hWnd] FROM [DatiIVA] WHERE [Anno] = 2018 AND [Mese] = 1").toLong(), handle);
    {
        frmDatiIVA altra;
        EXPECT_NE(mrc::HandleFinestra(&altra), handle);
        Anno(altra, "2018");
    }
    ui.messages.clear();
    ui.answer(vbNo);
    CambiaVp2(*w, "9,00");
    ASSERT_FALSE(ui.messages.empty());
    EXPECT_TRUE(ui.messages[0].prompt.startsWith("Il record è stato variato da un altro utente/istanza."));
    EXPECT_EQ(Vp2Memorizzato(1), "1");
}

// What another workstation saves of a module while this one's question is shown.
RAVO_SECONDA_POSTAZIONE(SalvaModuloDatiIVA) {
    clsDatiIVA dati;
    dati.cn = cn;
    DatiIVAPeriodo v;
    v.trimestre = Variant(qint32(1));
    v.TotaleOperazioniAttive = Variant(Currency::fromDecimalText(QStringLiteral("55")));
    bool annullato = false;
    return dati.SalvaRecord(Variant(2018), Variant(qint32(1)), v, Variant("NODO2"), 77, annullato, true)
               ? QStringLiteral("fatto")
               : QStringLiteral("rifiutato");
}

// A module changed here after another workstation loaded the year: the question
// comes with no transaction open; while it is shown the other workstation saves
// the module; Yes then stores this one's values, with no further box.
TEST_P(FinestraDatiIVA, SovrascritturaDopoLaDomanda) {
    Modalita(0, false);
    Modulo(1, 1, "1");
    auto w = Apri<frmDatiIVA>();
    Anno(*w, "2018");
    CaricaAltrove(77);
    struct Sonda : ScriptedUserInterface {
        db::ConnectionPtr cn;
        std::function<void()> allaDomanda;
        std::vector<int> livelli;
        MsgBoxResult MsgBox(const QString& prompt, int style, const QString& title) override {
            livelli.push_back(cn->TransactionLevel());
            if ((style & 7) == vbYesNo && allaDomanda) allaDomanda();
            return ScriptedUserInterface::MsgBox(prompt, style, title);
        }
    };
    QString esito;
    {
        // The fixture's interface back once the probe has gone.
        struct Ripristina {
            ScriptedUserInterface* u;
            ~Ripristina() { setUserInterface(u); }
        } ripristina{&ui};
        Sonda sonda;
        sonda.cn = cn;
        sonda.allaDomanda = [&] {
            SecondaPostazione altra(*this, "SalvaModuloDatiIVA");
            esito = altra.Esito();
        };
        sonda.answer(vbYes);
        CambiaVp2(*w, "99,00");
        ASSERT_EQ(sonda.messages.size(), 1u) << sonda.lastMessage().prompt.toStdString();
        EXPECT_TRUE(sonda.messages[0].prompt.startsWith("Il record è stato variato da un altro utente/istanza."));
        EXPECT_EQ(sonda.livelli, std::vector<int>{0});
    }
    EXPECT_EQ(esito, "fatto");
    EXPECT_EQ(Vp2Memorizzato(1), "99");
    EXPECT_EQ(RigaGriglia(w->vsIVA, 1)[4], "99,00");
    EXPECT_EQ(cn->Scalar("SELECT [clientName] FROM [DatiIVA] WHERE [Anno] = 2018 AND [Mese] = 1").toString(),
              mrc::clientID.toString());
}

RAVO_BOTH_KINDS(FinestraDatiIVA);

} // namespace
