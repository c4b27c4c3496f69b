// The journal book print window: the month field, the year-end box, the proposal of
// the month after the last one printed, the final print (no transaction while the
// destination is chosen, a cancelled destination, a month without lines), the
// year-end zeroing in one transaction, the numbering button. The journal-book
// service is the real one; the printer is a recorder.
#include "FineDiscoPieno.h"
#include "FinestraStampaTest.h"
#include "accounts/tests/ModaleTest.h"
#include "QtPrinters.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "controls/ActiveBar.h"
#include "core/modFWRavo.h"
#include "core/ProgramFolder.h"
#include "core/modRavoServer.h"
#include "inputs/TextBoxDate.h"
#include "print/PageDocument.h"
#include "runtime/ScritturaFile.h"
#include "print/clsKelmo.h"
#include "print/frmKelmoDestinazioneStampa.h"
#include "print/tests/DestinazioneTestEnv.h"
#include "print/tests/ReportTestEnv.h"
#include "client/vat/frmLibroGiornale.h"
#include "client/vat/frmNumerazioneFogli.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace ravo;
using namespace ravo::client;
using namespace ravo::test;

namespace {

class LibroGiornale : public FinestraStampaTest<frmLibroGiornale> {
public:
    void SetUp() override {
        FinestraStampaTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        for (const char* t : {"Prima Nota", "Numerazione Fogli"})
            cn->Execute(QStringLiteral("DELETE FROM [%1]").arg(QString::fromLatin1(t)));
        cn->Execute("DELETE FROM [Piano Dei Conti] WHERE [Gruppo] = '97'");
        cn->Execute("INSERT INTO [Piano Dei Conti] ([Gruppo], [Conto], [Sottoconto], [Descrizione]) VALUES "
                    "('97', '01', '001', 'Cassa prova'), ('97', '02', '001', 'Ricavi prova')");
        cn->Execute("UPDATE [Parametri Ravo] SET [NumPagineAutoLibGior] = '0'");
        Progresso(nullptr, 0);
    }
    // The book's progress: last date printed (nullptr: never) and row counter.
    void Progresso(const char* data, int riga, double dare = 0, double avere = 0) {
        cn->Execute("UPDATE [Progressivi Azienda Ravo] SET [UltimaStampaGiornale] = ?, [NumRigaLibroGiornale] = ?, "
                    "[ProgDareLibroGiornale] = ?, [ProgAvereLibroGiornale] = ?",
                    {data ? Variant(QDate::fromString(QString::fromLatin1(data), Qt::ISODate)) : Variant::null(),
                     Variant(riga), Variant(dare), Variant(avere)});
    }
    // A registration of two lines on a day.
    void Registrazione(const char* numero, const char* data, double importo) {
        const QDate d = QDate::fromString(QString::fromLatin1(data), Qt::ISODate);
        const char* righe[][3] = {{"001", "D", "9701001"}, {"002", "A", "9702001"}};
        for (auto& r : righe)
            cn->Execute("INSERT INTO [Prima Nota] ([NumeroRegistrazione], [TipoRigaIvaNormale], [NumRigaAVideo], "
                        "[DareAvere], [DataRegistrazione], [ContoPrimaNota], [ImportoMovimento]) "
                        "VALUES (?, '', ?, ?, ?, ?, ?)",
                        {Variant(numero), Variant(r[0]), Variant(r[1]), Variant(d), Variant(r[2]), Variant(importo)});
    }
    // "date|row|debit|credit" of the book's progress.
    QString Stato() {
        db::Recordset rs;
        rs.Open("SELECT [UltimaStampaGiornale], [NumRigaLibroGiornale], [ProgDareLibroGiornale], "
                "[ProgAvereLibroGiornale] FROM [Progressivi Azienda Ravo]",
                cn);
        if (rs.Eof()) return "<none>";
        const Variant d = rs.Fields(0).Value();
        return (d.isNull() ? QString() : d.toDate().date().toString(Qt::ISODate)) + "|" + vb::AsText(rs.Fields(1).Value()) +
               "|" + QString::number(rs.Fields(2).Value().toDouble()) + "|" +
               QString::number(rs.Fields(3).Value().toDouble());
    }
    long Marcate() {
        return vb::CLng(cn->Scalar("SELECT count(*) FROM [Prima Nota] WHERE substr([Stringa10indicatori], 2, 1) = 'G'"));
    }
    long RigheNumerazione() {
        return vb::CLng(cn->Scalar("SELECT count(*) FROM [Numerazione Fogli] WHERE [TipoStampa] = 'G'"));
    }
    void RigaNumerazione(const char* anno, int numero) {
        cn->Execute("INSERT INTO [Numerazione Fogli] ([TipoStampa], [TipoRegistro], [NumeroRegistro], [Anno], [Serie], "
                    "[Numero]) VALUES ('G', '', '', ?, ?, ?)",
                    {Variant(anno), Variant(anno), Variant(numero)});
    }
    void apri() {
        w.reset();
        ui.messages.clear();
        w = std::make_unique<frmLibroGiornale>();
        ASSERT_TRUE(MostraAttiva(w.get()));
        QApplication::processEvents();
    }
    void periodo(const char* mese, const char* anno, bool bollato) {
        w->optTipoStampa[bollato ? 1 : 0]->click();
        w->txtMese->setText(mese);
        w->txtMese_Validate();
        w->txtAnno->setText(anno);
        w->txtAnno->setFocus();
        QApplication::processEvents();
    }
};

// The month as it is left, and the year-end box that follows month and mode.
TEST_P(LibroGiornale, MeseECasellaFineEsercizio) {
    apri();
    foto(w.get(), QStringLiteral("frmLibroGiornale"));
    EXPECT_EQ(w->txtMese->text(), "");   // never printed: nothing proposed
    EXPECT_EQ(w->txtDataUltimaStampa->Text(), "__/__/____");
    const std::pair<const char*, std::pair<const char*, const char*>> mesi[] = {
        {"7", {"07", "Luglio"}}, {"12", {"12", "Dicembre"}}, {"0", {"", ""}}, {"13", {"", ""}}, {"", {"", ""}}};
    for (const auto& [testo, atteso] : mesi) {
        esci(w->txtMese, QString::fromLatin1(testo));
        EXPECT_EQ(w->txtMese->text(), atteso.first) << testo;
        EXPECT_EQ(w->txtDesMese->text(), atteso.second) << testo;
    }
    struct Caso {
        const char* mese;
        bool bollato, abilitata;
    };
    const Caso casi[] = {{"12", true, true}, {"12", false, false}, {"11", true, false}, {"1", true, false}};
    for (const Caso& c : casi) {
        w->optTipoStampa[c.bollato ? 1 : 0]->click();
        esci(w->txtMese, QString::fromLatin1(c.mese));
        EXPECT_EQ(w->chkStampaFineEsercizio->isEnabled(), c.abilitata) << c.mese << c.bollato;
    }
    w->optTipoStampa[1]->click();
    esci(w->txtMese, "12");
    foto(w.get(), QStringLiteral("frmLibroGiornale-dicembre"));
}

// The month after the last one printed; after a final November the year-end box is
// ticked; a trial moves nothing.
TEST_P(LibroGiornale, ProgressoEStampaBollata) {
    Progresso("2025-10-31", 40, 1000, 1000);
    Registrazione("00001", "2025-11-03", 150);
    Registrazione("00002", "2025-11-20", 70);
    apri();
    EXPECT_EQ(w->txtMese->text(), "11");
    EXPECT_EQ(w->txtDesMese->text(), "Novembre");
    EXPECT_EQ(w->txtAnno->text(), "2025");
    EXPECT_EQ(w->txtDataUltimaStampa->Text(), "31/10/2025");
    EXPECT_EQ(w->txtProgressivoRiga->text(), "40");

    // A trial: printed, nothing stored, the fields untouched.
    periodo("11", "2025", false);
    EXPECT_EQ(stampa(stampante()), 1u);
    EXPECT_TRUE(ha(QStringLiteral("Cassa prova")));
    EXPECT_EQ(Marcate(), 0);
    EXPECT_EQ(Stato(), "2025-10-31|40|1000|1000");
    EXPECT_EQ(w->txtMese->text(), "11");

    // The final print: while the dialog is up no transaction is open and another
    // workstation saves a journal line (its numbering locks the progress row).
    pagine.clear();
    periodo("11", "2025", true);
    int livello = -1;
    bool salvata = false;
    EXPECT_EQ(stampa([&](frmKelmoDestinazioneStampa& f) {
                  livello = cn->TransactionLevel();
                  db::ConnectionPtr altra = openAgain();
                  altra->BeginTrans();
                  altra->Execute("UPDATE [Progressivi Azienda Ravo] SET [ProgDareLibroGiornale] = "
                                 "[ProgDareLibroGiornale]");
                  altra->Execute("INSERT INTO [Prima Nota] ([NumeroRegistrazione], [TipoRigaIvaNormale], "
                                 "[NumRigaAVideo], [DareAvere], [DataRegistrazione], [ContoPrimaNota], "
                                 "[ImportoMovimento]) VALUES ('00003', '', '001', 'D', ?, '9701001', 5)",
                                 {Variant(QDate(2025, 12, 1))});
                  altra->CommitTrans();
                  salvata = true;
                  stampante()(f);
              }),
              1u);
    EXPECT_EQ(livello, 0);
    EXPECT_TRUE(salvata);
    EXPECT_TRUE(ha(QStringLiteral("Cassa prova")));
    EXPECT_EQ(Marcate(), 4);
    EXPECT_EQ(Stato(), "2025-11-30|44|1220|1220");
    EXPECT_EQ(cn->TransactionLevel(), 0);
    // December proposed, the year-end box ticked and enabled.
    EXPECT_EQ(w->txtMese->text(), "12");
    EXPECT_EQ(w->txtProgressivoRiga->text(), "44");
    EXPECT_TRUE(w->chkStampaFineEsercizio->isChecked());
    EXPECT_TRUE(w->chkStampaFineEsercizio->isEnabled());
}

// A final print whose output fails stores nothing, and its failure is told, with its
// cause, after the rollback: a PDF into a folder that does not exist, a PDF on a full
// disk (nothing or a cut file written: the old PDF stays), the book's work files on a
// full Temp. The disk fills while the destination is chosen, after the trial.
TEST_P(LibroGiornale, UscitaFallitaAvvisaDopoIlRollback) {
    Progresso("2025-10-31", 40, 1000, 1000);
    Registrazione("00001", "2025-11-03", 150);
    QDir(home.path()).mkdir("uscita");
    const QString vecchio = home.path() + "/uscita/Giornale.pdf";
    struct Caso {
        const char* pdf;
        qint64 liberi;
        bool temp;   // the full disk is Temp's, else the output folder's
        const char* causa;
    };
    const Caso casi[] = {{"/manca/cartella/Giornale.pdf", -1, false, "la cartella non esiste"},
                         {"/uscita/Giornale.pdf", 0, false, "disco pieno"},
                         {"/uscita/Giornale.pdf", 3000, false, "disco pieno"},
                         {"/uscita/Giornale.pdf", 0, true, "disco pieno"}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::string(c.pdf) + " " + std::to_string(c.liberi) + (c.temp ? " Temp" : ""));
        {
            QFile f(vecchio);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write("PDF vecchio");
        }
        apri();
        periodo("11", "2025", true);
        frmKelmoDestinazioneStampa::RegistraSceltaFile(
            [this, &c](QWidget*, const QString&, const QStringList&, const QString&) { return home.path() + c.pdf; });
        ui.messages.clear();
        FineDiscoPieno ripristina;
        EXPECT_EQ(stampa([&](frmKelmoDestinazioneStampa& f) {
                      ScritturaFile::ProvaDiscoPieno(c.liberi, c.temp ? TempFolder() : home.path() + "/uscita");
                      ScegliUscita(f, 3);
                  }),
                  1u);
        ScritturaFile::ProvaDiscoPieno(-1);
        frmKelmoDestinazioneStampa::RegistraSceltaFile({});
        EXPECT_EQ(Marcate(), 0);
        EXPECT_EQ(Stato(), "2025-10-31|40|1000|1000");
        EXPECT_EQ(cn->TransactionLevel(), 0);
        QFile f(vecchio);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("PDF vecchio"));
        bool detto = false;
        for (const auto& m : ui.messages) {
            detto = detto || m.prompt.contains(QString::fromUtf8(c.causa));
            EXPECT_EQ(m.transactionLevel, 0) << m.prompt.toStdString();
        }
        EXPECT_TRUE(detto) << messaggi().join(" | ").toStdString();
    }
}

// A cancelled destination leaves marks, progress and page number as they were; a
// second final then prints the month again.
TEST_P(LibroGiornale, DestinazioneAnnullata) {
    Progresso("2025-10-31", 40, 1000, 1000);
    Registrazione("00001", "2025-11-03", 150);
    cn->Execute("UPDATE [Parametri Ravo] SET [NumPagineAutoLibGior] = '1'");
    RigaNumerazione("2025", 7);
    apri();
    EXPECT_TRUE(w->chkNumerazioneFogli->isChecked());
    periodo("11", "2025", true);
    EXPECT_EQ(stampa([](frmKelmoDestinazioneStampa&) {}), 1u);
    EXPECT_TRUE(pagine.empty());
    EXPECT_EQ(Marcate(), 0);
    EXPECT_EQ(Stato(), "2025-10-31|40|1000|1000");
    EXPECT_EQ(vb::CLng(cn->Scalar("SELECT [Numero] FROM [Numerazione Fogli] WHERE [TipoStampa] = 'G'")), 7);
    EXPECT_EQ(w->txtMese->text(), "11");

    EXPECT_EQ(stampa(stampante()), 1u);
    EXPECT_TRUE(ha(QStringLiteral("Cassa prova")));
    EXPECT_EQ(Marcate(), 2);
    EXPECT_EQ(Stato(), "2025-11-30|42|1150|1150");
    EXPECT_GT(vb::CLng(cn->Scalar("SELECT [Numero] FROM [Numerazione Fogli] WHERE [TipoStampa] = 'G'")), 7);
}

// A month without registrations: the service's message, committed without a
// dialog, the final steps run (here the year-end zeroing of December).
TEST_P(LibroGiornale, DicembreSenzaRegistrazioniEAzzeramento) {
    Progresso("2025-11-30", 44, 1220, 1220);
    RigaNumerazione("2025", 9);
    RigaNumerazione("2024", 30);
    apri();
    w->optTipoStampa[1]->click();
    ASSERT_TRUE(w->Refresh_Progressivi());
    EXPECT_EQ(w->txtMese->text(), "12");
    EXPECT_TRUE(w->chkStampaFineEsercizio->isChecked());
    periodo("12", "2025", true);
    EXPECT_EQ(stampa(stampante()), 0u);
    EXPECT_EQ(messaggi(), QStringList{"Nessun dato da stampare."});
    EXPECT_EQ(Stato(), "2025-12-31|0|0|0");
    EXPECT_EQ(RigheNumerazione(), 0);
    EXPECT_EQ(w->txtMese->text(), "01");
    EXPECT_EQ(w->txtAnno->text(), "2026");
    EXPECT_EQ(w->txtProgressivoRiga->text(), "0");
    EXPECT_FALSE(w->chkStampaFineEsercizio->isChecked());
}

// The zeroing is both writes or neither: a refused page-numbering delete leaves the
// progressives as well, with its message.
TEST_P(LibroGiornale, AzzeramentoTuttoONiente) {
    Progresso("2025-12-31", 44, 1220, 1220);
    RigaNumerazione("2025", 9);
    if (GetParam() == db::Kind::PostgreSQL) {
        cn->Execute("CREATE FUNCTION rifiuta_g() RETURNS trigger AS $$ BEGIN IF OLD.\"tipostampa\" = 'G' THEN "
                    "RAISE EXCEPTION 'rifiutato'; END IF; RETURN OLD; END $$ LANGUAGE plpgsql");
        cn->Execute("CREATE TRIGGER rifiuta_g BEFORE DELETE ON \"numerazione fogli\" FOR EACH ROW EXECUTE FUNCTION "
                    "rifiuta_g()");
    } else {
        cn->Execute("CREATE TRIGGER rifiuta_g BEFORE DELETE ON [Numerazione Fogli] WHEN OLD.[TipoStampa] = 'G' "
                    "BEGIN SELECT RAISE(ABORT, 'rifiutato'); END");
    }
    apri();
    EXPECT_FALSE(w->AzzeraProgressivi());
    EXPECT_EQ(messaggi(), QStringList{"Riscontrato errori in fase azzeramento numerazione fogli libro giornale."});
    EXPECT_EQ(Stato(), "2025-12-31|44|1220|1220");
    EXPECT_EQ(RigheNumerazione(), 1);
    EXPECT_EQ(cn->TransactionLevel(), 0);
}

// What printing refuses: month or year missing (no beep), short pages (the
// service's message, nothing stored); the numbering button wants the year.
TEST_P(LibroGiornale, Rifiuti) {
    Progresso("2025-10-31", 40, 1000, 1000);
    Registrazione("00001", "2025-11-03", 150);
    struct Caso {
        const char *mese, *anno, *righe, *messaggio;
        bool beep;
    };
    const Caso casi[] = {
        {"", "2025", "60", "Campo obbligatorio.\nMese", false},
        {"11", "", "60", "Campo obbligatorio.\nAnno", false},
        {"11", "2025", "11", "Il numero di righe per pagina deve essere almeno 12.", true},
        {"11", "2025", "0", "Il numero di righe per pagina deve essere almeno 12.", true},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::string(c.mese) + "/" + c.anno + "/" + c.righe);
        apri();
        periodo(c.mese, c.anno, true);
        w->txtRighePagina->setText(c.righe);
        ui.messages.clear();
        ui.beeps = 0;
        EXPECT_EQ(stampa(stampante()), 0u);
        ASSERT_EQ(messaggi(), QStringList{c.messaggio});
        EXPECT_EQ(ui.beeps > 0, c.beep);
        if (!c.beep) { EXPECT_EQ(ui.messages[0].title, "Stampa libro giornale"); }
        EXPECT_EQ(Marcate(), 0);
        EXPECT_EQ(Stato(), "2025-10-31|40|1000|1000");
    }
    // The numbering button: the year first, then the journal book's key.
    cn->Execute("UPDATE [Parametri Ravo] SET [NumPagineAutoLibGior] = '1'");
    apri();
    EXPECT_TRUE(w->cmdNumerazioneFogli->isEnabled());
    w->txtAnno->clear();
    w->cmdNumerazioneFogli_Click();
    EXPECT_EQ(messaggi(), QStringList{"Indicare l'anno di stampa."});
    EXPECT_EQ(ui.messages[0].title, "Campo obbligatorio");
    w->txtAnno->setText("2025");
    ChiaveLibro vista;
    rispondiModale<frmNumerazioneFogli>([&](frmNumerazioneFogli* f) {
        vista = {f->cmbTipoStampa->currentIndex(), f->cmbTipoRegistroIVA->currentIndex(), f->txtRegistroIva->text(),
                 f->txtAnno->text(), f->txtSerie->text()};
        f->close();
    });
    w->cmdNumerazioneFogli_Click();
    EXPECT_EQ(vista, (ChiaveLibro{2, 0, "", "2025", "2025"}));
}

} // namespace

RAVO_BOTH_KINDS(LibroGiornale);
