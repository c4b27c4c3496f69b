// The frame of the listing dialogs, on a dialog of the tests' own that has one
// field of each date role and the report-format box: Enter and the print tool,
// Esc and the close tool with an invalid field, the period checks and their
// texts, the default period start, the stored report format, the text path's
// file, and the "Elaborato presso" line.
#include "ListingTest.h"
#include "fields/FormEvents.h"
#include "inputs/TextBoxDate.h"
#include "listings/FinestraStampa.h"
#include "runtime/VbRuntime.h"
#include <QCheckBox>
#include <QLineEdit>
#include <QTextStream>

using namespace ravo;
using namespace ravo::client;
using namespace ravo::test;

namespace {

class DialogoProva : public FinestraStampa {
public:
    explicit DialogoProva(bool validaPrima)
        : FinestraStampa(QStringLiteral("frmProva"), QStringLiteral("Stampa di prova"), validaPrima) {
        QWidget* s = superficie();
        txtDataUltimoScarico = new QLineEdit(s);
        txtDataUltimoScarico->setObjectName(QStringLiteral("txtDataUltimoScarico"));
        txtDataUltimoScarico->setGeometry(10, 10, 100, 21);
        txtDaData = data(QStringLiteral("txtDaData"), 40);
        txtAData = data(QStringLiteral("txtAData"), 70);
        txtDataStampa = data(QStringLiteral("txtDataStampa"), 100);
        chkStampaFormatoReport = new QCheckBox(QStringLiteral("Stampa in formato 'Report'"), s);
        chkStampaFormatoReport->setObjectName(QStringLiteral("chkStampaFormatoReport"));
        chkStampaFormatoReport->setGeometry(10, 130, 200, 21);
        ImpostaCampoData(txtDaData, QStringLiteral("Data iniziale"), RuoloData::InizioDopoScarico, nullptr,
                         [this] { return DataUltimoScarico(); });
        ImpostaCampoData(txtAData, QStringLiteral("Data finale"), RuoloData::FineDopoInizio, txtDaData);
        ImpostaCampoData(txtDataStampa, QStringLiteral("Inserire la data di stampa"), RuoloData::DataStampa);
        inizio = CaricaInizioPeriodo(txtDaData, txtDataUltimoScarico);
        CollegaFormatoReport(chkStampaFormatoReport, QStringLiteral("Stampa prova - Formato report"),
                             QStringLiteral("1"));
        Completa(4500, 2700, txtDaData);
    }
    void Elabora() override { ++stampe; }
    using FinestraStampa::StampaTesto;

    TextBoxDate* data(const QString& nome, int y) {
        auto* d = new TextBoxDate(superficie());
        d->setObjectName(nome);
        d->setGeometry(10, y, 120, 21);
        return d;
    }

    QLineEdit* txtDataUltimoScarico;
    TextBoxDate* txtDaData;
    TextBoxDate* txtAData;
    TextBoxDate* txtDataStampa;
    QCheckBox* chkStampaFormatoReport;
    QDate inizio;
    int stampe = 0;
};

class Cornice : public ListingTest {
public:
    void SetUp() override {
        ListingTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // The last compaction on 31/12/2024.
        esegui(QStringLiteral("DELETE FROM [Progressivi Azienda Ravo]"));
        esegui(QStringLiteral("INSERT INTO [Progressivi Azienda Ravo] ([UltimoScaricoPN]) VALUES (?)"),
               {Variant(QDateTime(QDate(2024, 12, 31), QTime(0, 0)))});
    }
    void TearDown() override {
        w.reset();
        ListingTest::TearDown();
    }
    void apri(bool validaPrima) {
        w = std::make_unique<DialogoProva>(validaPrima);
        w->show();
        w->activateWindow();   // no window manager on a bare X server does it
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    }
    // Types into a date field, as the user does.
    void digitaData(TextBoxDate* d, const QString& testo) {
        AttivaFinestra(w.get());
        d->txtData()->setFocus();
        QApplication::processEvents();
        d->SetText(QStringLiteral("__/__/____"));
        d->txtData()->setCursorPosition(0);
        QTest::keyClicks(d->txtData(), QString(testo).remove(QLatin1Char('/')).remove(QLatin1Char('_')));
    }
    void tasto(Qt::Key k) {
        QTest::keyClick(QApplication::focusWidget(), k);
        QApplication::processEvents();
    }
    void strumento(const QString& nome) {
        CliccaStrumento(w.get(), w->acbControlli, nome);
        QApplication::processEvents();
    }
    QStringList messaggi() const {
        QStringList r;
        for (const auto& m : ui.messages) r << m.prompt;
        return r;
    }
    bool focoIn(TextBoxDate* d) const { return d->isAncestorOf(QApplication::focusWidget()); }

    std::unique_ptr<DialogoProva> w;
};

// Enter and "mnuStampa" run the print alike once the focused field is valid;
// neither runs it while the field refuses its value, and the focus stays there.
TEST_P(Cornice, InvioComeStampa) {
    apri(false);
    digitaData(w->txtDaData, QStringLiteral("01/02/2025"));
    tasto(Qt::Key_Return);
    EXPECT_EQ(w->stampe, 1);
    strumento(QStringLiteral("mnuStampa"));
    EXPECT_EQ(w->stampe, 2);
    EXPECT_TRUE(ui.messages.empty());

    digitaData(w->txtDaData, QStringLiteral("31/12/2024"));
    tasto(Qt::Key_Return);
    EXPECT_EQ(w->stampe, 2);
    ASSERT_EQ(messaggi(), QStringList{QStringLiteral("Valore non consentito.")});
    EXPECT_EQ(ui.messages[0].title, QStringLiteral("Stampa di prova"));
    EXPECT_TRUE(focoIn(w->txtDaData));
    strumento(QStringLiteral("mnuStampa"));
    EXPECT_EQ(w->stampe, 2);
    EXPECT_TRUE(focoIn(w->txtDaData));
}

// Esc closes without looking at the focused field; "mnuEsci" closes at once in
// a dialog that does not check first, and waits for a valid field in one that does.
TEST_P(Cornice, ChiusuraConCampoNonValido) {
    apri(false);
    digitaData(w->txtDaData, QStringLiteral("31/12/2024"));
    tasto(Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(ui.messages.empty());

    apri(false);
    digitaData(w->txtDaData, QStringLiteral("31/12/2024"));
    strumento(QStringLiteral("mnuEsci"));
    EXPECT_FALSE(w->isVisible());

    apri(true);
    digitaData(w->txtDaData, QStringLiteral("31/12/2024"));
    strumento(QStringLiteral("mnuEsci"));
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(messaggi(), QStringList{QStringLiteral("Valore non consentito.")});
    EXPECT_TRUE(focoIn(w->txtDaData));
    digitaData(w->txtDaData, QStringLiteral("02/01/2025"));
    strumento(QStringLiteral("mnuEsci"));
    EXPECT_FALSE(w->isVisible());
}

// The period checks: a start on or before the last compaction, an end before
// the start (the two texts differ by the full stop), a date that is none.
TEST_P(Cornice, ControlliPeriodo) {
    apri(false);
    EXPECT_EQ(w->txtDaData->Text(), QStringLiteral("01/01/2025"));
    EXPECT_EQ(w->txtDataUltimoScarico->text(), QStringLiteral("31/12/2024"));
    struct Caso {
        const char* campo;
        const char* testo;
        const char* messaggio;   // "" accepted
    };
    const Caso casi[] = {
        {"txtDaData", "30/12/2024", "Valore non consentito."},
        {"txtDaData", "31/12/2024", "Valore non consentito."},
        {"txtDaData", "01/01/2025", ""},
        {"txtDaData", "32/01/2025", "Data errata."},
        {"txtAData", "31/12/2024", "Valore non consentito"},
        {"txtAData", "01/01/2025", ""},
        {"txtAData", "__/__/____", ""},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::string(c.campo) + " " + c.testo);
        ui.messages.clear();
        TextBoxDate* d = w->findChild<TextBoxDate*>(QString::fromLatin1(c.campo));
        digitaData(d, QString::fromLatin1(c.testo));
        tasto(Qt::Key_Tab);
        const QString atteso = QString::fromUtf8(c.messaggio);
        if (atteso.isEmpty()) {
            EXPECT_TRUE(ui.messages.empty()) << messaggi().join(QLatin1Char('|')).toStdString();
            EXPECT_FALSE(focoIn(d));
        } else {
            EXPECT_EQ(messaggi(), QStringList{atteso});
            EXPECT_TRUE(focoIn(d));
        }
        // Back to a valid value before the next case.
        if (!atteso.isEmpty()) {
            ui.messages.clear();
            digitaData(d, QStringLiteral("01/01/2025"));
            tasto(Qt::Key_Tab);
        }
    }
}

// An empty print date shows today's date as soon as it gets the focus.
TEST_P(Cornice, DataStampaOggi) {
    apri(false);
    EXPECT_EQ(w->txtDataStampa->Text(), QStringLiteral("__/__/____"));
    AttivaFinestra(w.get());
    w->txtDataStampa->txtData()->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(w->txtDataStampa->Text(), vb::Date().date().toString(QStringLiteral("dd/MM/yyyy")));
}

// The default period start: the day after the last compaction, else the fiscal
// year's opening for a closing month of 1 to 12, else 1 January.
TEST(CorniceInizio, InizioPeriodoDefault) {
    const QDate marzo(2026, 3, 15), settembre(2026, 9, 15);
    struct Caso {
        Variant scarico, mese;
        QDate oggi, atteso;
    };
    const Caso casi[] = {
        {Variant(QDateTime(QDate(2024, 12, 31), QTime())), Variant(qint32(6)), marzo, QDate(2025, 1, 1)},
        {Variant(QString()), Variant(qint32(0)), marzo, QDate(2026, 1, 1)},
        {Variant(QString()), Variant(qint32(6)), marzo, QDate(2025, 7, 1)},
        {Variant(QString()), Variant(qint32(6)), settembre, QDate(2026, 7, 1)},
        {Variant(QString()), Variant(qint32(12)), settembre, QDate(2026, 1, 1)},
        {Variant(QString()), Variant(qint32(13)), marzo, QDate(2026, 1, 1)},
        {Variant(QString()), Variant(), marzo, QDate(2026, 1, 1)},
        {Variant(QString()), Variant(QStringLiteral("6")), marzo, QDate(2025, 7, 1)},
    };
    for (const Caso& c : casi)
        EXPECT_EQ(FinestraStampa::InizioPeriodoDefault(c.scarico, c.mese, c.oggi), c.atteso)
            << vb::AsText(c.mese).toStdString() << " " << c.oggi.toString().toStdString();
}

// The stored report format: 1 or -1 ticks the box, any other value clears it.
TEST(CorniceFormato, FormatoReportDaImpostazione) {
    const std::pair<Variant, bool> casi[] = {
        {Variant(QStringLiteral("1")), true},   {Variant(QStringLiteral("-1")), true},
        {Variant(QStringLiteral("0")), false},  {Variant(QStringLiteral("7")), false},
        {Variant(QStringLiteral("x")), false},  {Variant(QString()), false},
        {Variant(qint32(-1)), true},
    };
    for (const auto& [v, atteso] : casi)
        EXPECT_EQ(FinestraStampa::FormatoReportDaImpostazione(v), atteso) << vb::AsText(v).toStdString();
}

// The box takes its key's stored value (the default when none) and stores "0"
// or "1" as the window closes.
TEST_P(Cornice, FormatoReportSalvato) {
    auto valore = [this] {
        return cn->Scalar(QStringLiteral("SELECT [Valore riferimento] FROM [Riferimenti Standard] "
                                         "WHERE [Nome riferimento] = 'Stampa prova - Formato report'"));
    };
    apri(false);
    EXPECT_TRUE(w->chkStampaFormatoReport->isChecked());
    w->chkStampaFormatoReport->setChecked(false);
    w->close();
    EXPECT_EQ(vb::AsText(valore()), QStringLiteral("0"));
    esegui(QStringLiteral("UPDATE [Riferimenti Standard] SET [Valore riferimento] = '-1' "
                          "WHERE [Nome riferimento] = 'Stampa prova - Formato report'"));
    apri(false);
    EXPECT_TRUE(w->chkStampaFormatoReport->isChecked());
    tasto(Qt::Key_Escape);
    EXPECT_EQ(vb::AsText(valore()), QStringLiteral("1"));
}

// The text path: the service gets a file of this run in the program's Temp
// folder, which is printed and then removed; a service that writes nothing
// prints nothing.
TEST_P(Cornice, PercorsoTesto) {
    apri(false);
    QStringList file;
    auto scrivi = [&file](const QString& f) {
        file << f;
        QFile out(f);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("RIGA 1\nRIGA 2\n");
    };
    clsKelmo_RegistraAnteprima(true);
    {
        CopioneDestinazione copione({scegli(1), scegli(-1)});
        w->StampaTesto(QStringLiteral("StamPrim.txt"), scrivi, Variant(QStringLiteral("60")));
        w->StampaTesto(QStringLiteral("StamPrim.txt"), scrivi, Variant(QStringLiteral("60")));
        EXPECT_EQ(copione.mostrati(), 2u);
    }
    ASSERT_EQ(file.size(), 2);
    EXPECT_NE(file[0], file[1]);
    for (const QString& f : file) {
        EXPECT_EQ(QFileInfo(f).dir().path(), home.path() + QStringLiteral("/Temp"));
        EXPECT_TRUE(QFileInfo(f).fileName().startsWith(QStringLiteral("StamPrim-")));
        EXPECT_FALSE(QFile::exists(f));
    }
    ASSERT_EQ(pagine.size(), 1u);
    EXPECT_NE(std::find(pagine[0].begin(), pagine[0].end(), QStringLiteral("RIGA 2")), pagine[0].end());
    {
        CopioneDestinazione copione({scegli(1)});
        w->StampaTesto(QStringLiteral("StamPrim.txt"), [](const QString&) {}, Variant(QStringLiteral("60")));
        EXPECT_EQ(copione.mostrati(), 0u);
    }
    EXPECT_TRUE(ui.messages.empty());
}

// "Elaborato presso": the installation's setting when there is one, else the
// open company; the name without its trailing blanks, the VAT number with its
// 11 characters as held.
TEST_P(Cornice, ElaboratoPresso) {
    esegui(QStringLiteral("DELETE FROM [Tabella Azienda]"));
    esegui(QStringLiteral("INSERT INTO [Tabella Azienda] ([Ragione Sociale], [Partita Iva]) VALUES (?, ?)"),
           {Variant(QStringLiteral("Ditta L'Ulivo")), Variant(QStringLiteral("01234567890"))});
    EXPECT_EQ(mrc::TestoElaboratoPresso(), QStringLiteral("Elaborato presso: Ditta L'Ulivo P.IVA: 01234567890"));
    {
        QSettings s(QStringLiteral("Ravo"), QStringLiteral("Ravo"));
        s.setValue(QStringLiteral("Elaborato presso/RagioneSociale"), QStringLiteral("STUDIO BIANCHI"));
        s.setValue(QStringLiteral("Elaborato presso/PartitaIva"), QStringLiteral("987654321"));
    }
    EXPECT_EQ(mrc::ElaboratoPressoRagioneSociale().size(), 40);
    EXPECT_EQ(mrc::TestoElaboratoPresso(), QStringLiteral("Elaborato presso: STUDIO BIANCHI P.IVA: 987654321  "));
    EXPECT_EQ(mrc::TestoElaboratoPresso(QStringLiteral("  -  P.IVA: ")),
              QStringLiteral("Elaborato presso: STUDIO BIANCHI  -  P.IVA: 987654321  "));
    QSettings(QStringLiteral("Ravo"), QStringLiteral("Ravo")).remove(QStringLiteral("Elaborato presso"));
}

RAVO_BOTH_KINDS(Cornice);

} // namespace
