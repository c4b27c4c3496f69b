// The import run of the e-invoice import window: the checks before it starts, a
// single file (plain or signed) and a folder imported into the journal, the log,
// the moves of imported files and the two results read by the journal window.
#include "common/frmVisualizzaTesto.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "controls/ActiveBar.h"
#include "controls/FormRegistry.h"
#include "core/clsDB.h"
#include "core/modRavoServer.h"
#include "db/sqlite/FilePassword.h"
#include "einvoice/tests/ImportFixture.h"
#include "AzioniUtente.h"
#include "AltroProgramma.h"
#include "FineDiscoPieno.h"
#include "FileProva.h"
#include "FirmaDiProva.h"
#include "runtime/ScritturaFile.h"
#include "einvoiceimport/frmImportFattureXML.h"
#include "fields/tests/RispostaDialogo.h"
#include "inputs/TextBoxDate.h"
#include "journal/tests/EsercizioChiusoAtteso.h"
#include "client/journal/frmPrimaNota.h"
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <algorithm>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <cerrno>
#include <sys/stat.h>

using namespace ravo;
using namespace ravo::client;
using namespace ravo::test;

namespace mrc = ravo::client::modRavoClient;
namespace mcr = ravo::client::modComuniRavo;

namespace {

const QString kPrefisso = QStringLiteral("Import fatture XML: ");

// The scripted answers, with `azione` run at the question about the third invoice's
// other buyer: the moment a test stops the run.
struct AllaTerza : ScriptedUserInterface {
    std::function<void()> azione;
    MsgBoxResult MsgBox(const QString& prompt, int style, const QString& title) override {
        if (prompt.contains(QLatin1String("cessionario diverso")) && azione) azione();
        return ScriptedUserInterface::MsgBox(prompt, style, title);
    }
};

class ImportEsecuzione : public ImportDb {
protected:
    void SetUp() override {
        ImportDb::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        mrc::objDB = std::make_shared<clsDB>();
        mrc::objDB->cn = cn;
        mrc::clientID = Variant(QStringLiteral("NODO1"));
        mrc::CodiceAziendaAttiva = QStringLiteral("AZ1");
        mrc::PathArchiviAzienda = dir.filePath(QStringLiteral("azienda"));
        modRavoServer::RegistraApriDocumento([this](const QString& p) { aperti << p; });
        // The program folder (work folders, stylesheets) is the test's own.
        programma = dir.filePath(QStringLiteral("programma"));
        QDir().mkpath(programma);
        qputenv("RAVO_HOME", programma.toUtf8());
        frmImportFattureXML::FinestraTrascodifiche = nullptr;
        cn->Execute("UPDATE [Causali Contabili] SET [SerieProposta] = 'RC' WHERE [CodiceCausale] = 'FA'");
        cn->Execute("DELETE FROM [Pagamenti]");
        cn->Execute("INSERT INTO [Pagamenti] ([Codice Pagamento], [Descrizione Pagamento]) VALUES ('001', 'Rimessa')");
        cn->Execute("DELETE FROM [Anagrafica Listini]");
        cn->Execute("INSERT INTO [Anagrafica Listini] ([Numero Listino], [Descrizione Listino]) VALUES ('01', 'Base')");
        const std::pair<const char*, const char*> scelte[] = {
            {"caucont fatture", "FA"},          {"caucont note credito", "NA"},       {"iva c/acquisti", "0601001"},
            {"costi standard", "0701001"},      {"spese accessorie", "0701003"},      {"spese bolli", "0701003"},
            {"codice nazione", "IT"},           {"sottoconto fornitori", "0401001"}, {"numero listino", "01"},
            {"pagamento", "001"},               {"caucont annot acquisti fatt", "FA"}, {"caucont annot vendite fatt", "FA"},
            {"caucont rilev costo fatt", "FA"}, {"caucont annot acquisti nc", "NA"},  {"caucont annot vendite nc", "NA"},
            {"caucont rilev costo nc", "NA"},   {"sottoconto clienti", "0401001"},   {"transito iva", "0601001"},
            {"iva c/vendite", "0601001"},
        };
        for (const auto& [k, v] : scelte) Scelta(kPrefisso + k, v);
        Scelta("Archivio SDI: Indice directory spostamento file import prima nota", "1");
        sorgente = dir.filePath(QStringLiteral("ricevute"));
        QDir().mkpath(sorgente);
        conservate = mrc::PathArchiviAzienda + QStringLiteral("/SDI_FILES/AZ1/IN_FAT/DaConservare");
    }
    void TearDown() override {
        w.reset();
        modRavoServer::RegistraApriDocumento([](const QString&) {});
        if (m_home.isNull()) qunsetenv("RAVO_HOME");
        else qputenv("RAVO_HOME", m_home);
        frmImportFattureXML::TempoMassimoClientSdi = m_tempoClient;
        frmImportFattureXML::CopiaPerSpostamento = m_copia;
        frmImportFattureXML::FinestraTrascodifiche = m_trascodifiche;
        mrc::objDB.reset();
        mrc::clientID = Variant();
        mrc::CodiceAziendaAttiva.clear();
        mrc::PathArchiviAzienda.clear();
        ImportDb::TearDown();
    }
    void Scelta(const QString& chiave, const QString& valore) {
        clsRiferimentiStandard r;
        r.cn = cn;
        r.SetRiferimentoStandard(Variant(chiave), Variant(valore));
    }
    // The window opened afresh on the single file, and its run done.
    void ElaboraFile(const QString& percorso) {
        ASSERT_NO_FATAL_FAILURE(apri());
        w->txtNomeFile->setText(percorso);
        w->Elabora();
        QApplication::processEvents();
    }
    // The journal window, shown and active, from which the import is opened.
    static void MostraPrimaNota(frmPrimaNota& prima) {
        prima.resize(900, 700);
        ASSERT_TRUE(MostraAttiva(&prima));
        QApplication::processEvents();
    }
    void apri() {
        w = std::make_unique<frmImportFattureXML>();
        ASSERT_TRUE(MostraAttiva(w.get()));
        QApplication::processEvents();
        ui.messages.clear();
    }
    QString Scrivi(const QString& nome, const QByteArray& contenuto) {
        const QString p = QDir(sorgente).filePath(nome);
        QFile f(p);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenuto);
        return p;
    }
    // Four invoices A-D in the folder; the third is made out to another buyer, so the
    // run asks about it (AllaTerza stops a run there).
    void QuattroFattureTerzaAltrui() {
        Scrivi(QStringLiteral("A.xml"), Fattura("2024-01-10", "FT1").Xml());
        Scrivi(QStringLiteral("B.xml"), Fattura("2024-01-11", "FT2").Xml());
        FatturaDiProva altrui = Fattura("2024-01-12", "FT3");
        altrui.pivaCessionario = QStringLiteral("11111111111");
        Scrivi(QStringLiteral("C.xml"), altrui.Xml());
        Scrivi(QStringLiteral("D.xml"), Fattura("2024-01-13", "FT4").Xml());
    }
    static FatturaDiProva Fattura(const char* data, const char* numero) {
        FatturaDiProva f;
        f.data = QString::fromLatin1(data);
        f.numero = QString::fromLatin1(numero);
        return f;
    }
    // One line and one summary of nature N6.7 of 100.00.
    static FatturaDiProva FatturaReverseCharge(const char* data, const char* numero) {
        FatturaDiProva f = Fattura(data, numero);
        f.linee[0].aliquota = f.riepiloghi[0].aliquota = QStringLiteral("0.00");
        f.linee[0].natura = f.riepiloghi[0].natura = QStringLiteral("N6.7");
        f.riepiloghi[0].imposta = QStringLiteral("0.00");
        f.totale = QStringLiteral("100.00");
        return f;
    }
    QStringList Log() {
        for (const QString& p : aperti)
            if (QFileInfo(p).fileName().startsWith(QLatin1String("ImportFatturaXML_PrimaNota"))) {
                QFile f(p);
                EXPECT_TRUE(f.open(QIODevice::ReadOnly));
                return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            }
        return {};
    }
    qint32 UltimaRegistrazione() {
        return vb::CLng(cn->Scalar("SELECT coalesce(max([NumeroRegistrazione]), '0') FROM [Prima Nota]"));
    }
    QStringList Messaggi() {
        QStringList m;
        for (const auto& x : ui.messages) m << x.prompt;
        return m;
    }

    // A stand-in exchange client, named by "Comando client SDI": a script that
    // records its arguments, one call a line, then runs `corpo`.
    void Client(const QString& corpo) {
        const QString p = dir.filePath(QStringLiteral("client sdi.sh"));
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$*\" >> '%1'\n%2").arg(Registro(), corpo).toUtf8());
        f.close();
        QFile::setPermissions(p, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        Scelta(QStringLiteral("Comando client SDI"), p);
    }
    QString Registro() const { return dir.filePath(QStringLiteral("chiamate.txt")); }
    QStringList Chiamate() const {
        QFile f(Registro());
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    static QByteArray Leggi(const QString& p) {
        QFile f(p);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<assente>");
    }
    QString FileDi(const QString& nome, const QByteArray& contenuto) {
        const QString p = dir.filePath(nome);
        QFile f(p);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(contenuto);
        return p;
    }

    std::unique_ptr<frmImportFattureXML> w;
    QStringList aperti;
    QString sorgente, conservate, programma;

private:
    QByteArray m_home = qgetenv("RAVO_HOME");
    int m_tempoClient = frmImportFattureXML::TempoMassimoClientSdi;
    // Kept at construction: TearDown restores them after a skipped SetUp too.
    std::function<bool(const QString&, const QString&)> m_copia = frmImportFattureXML::CopiaPerSpostamento;
    std::function<void(const QString&, const QString&, const QStringList&)> m_trascodifiche =
        frmImportFattureXML::FinestraTrascodifiche;
};

// The checks before a run: the first default missing names its field, brings its
// tab to the front and starts nothing.
TEST_P(ImportEsecuzione, Controlli) {
    const QString fattura = Scrivi(QStringLiteral("A.xml"), Fattura("2024-03-02", "FT1").Xml());
    struct Caso {
        const char* nome;
        std::function<void(frmImportFattureXML&)> prepara;
        const char* messaggio;
        std::function<QWidget*(frmImportFattureXML&)> focus;
        int scheda;
    };
    const Caso casi[] = {
        {"causale fatture", [](frmImportFattureXML& f) { f.txtCodCausale[0]->clear(); },
         "Indicare la causale di magazzino da utilizzare per le fatture",
         [](frmImportFattureXML& f) { return f.txtCodCausale[0]; }, 0},
        {"bolli", [](frmImportFattureXML& f) { f.txtSottoconto[4]->clear(); },
         "Indicare il sottoconto da utilizzare per i bolli fornitori",
         [](frmImportFattureXML& f) { return f.txtSottoconto[4]; }, 0},
        {"listino", [](frmImportFattureXML& f) { f.txtNumeroListino->clear(); },
         "Indicare il numero di listino da associare ai nuovi fornitori",
         [](frmImportFattureXML& f) { return f.txtNumeroListino; }, 0},
        {"arrivo senza archivio", [](frmImportFattureXML& f) { f.optDataContabilizzazione[1]->setChecked(true); },
         "Per determinare la data di arrivo delle fatture occorre impostare nelle opzioni il parametro 'Path "
         "archivi client SDI'",
         nullptr, -1},
        {"alla data vuota", [](frmImportFattureXML& f) { f.optDataContabilizzazione[2]->setChecked(true); },
         "Impostare una data valida per la contabilizzazione",
         [](frmImportFattureXML& f) -> QWidget* { return f.txtDataContabilizzazione; }, -1},
        {"cartella vuota", [](frmImportFattureXML& f) { f.tabStandard->setCurrentIndex(1); f.txtCartella->clear(); },
         "Indicare la cartella da cui importare i dati.", [](frmImportFattureXML& f) { return f.txtCartella; }, -1},
        {"cartella inesistente",
         [](frmImportFattureXML& f) {
             f.tabStandard->setCurrentIndex(1);
             f.txtCartella->setText(QStringLiteral("/non/esiste"));
         },
         "Cartella inesistente o percorso non accessibile. Indicare un percorso valido.",
         [](frmImportFattureXML& f) { return f.txtCartella; }, -1},
        {"file vuoto", [](frmImportFattureXML& f) { f.txtNomeFile->clear(); }, "Indicare il file da cui importare i dati.",
         [](frmImportFattureXML& f) { return f.txtNomeFile; }, -1},
        {"file inesistente", [&](frmImportFattureXML& f) { f.txtNomeFile->setText(sorgente + QStringLiteral("/Z.xml")); },
         "File inesistente o percorso non accessibile. Indicare un percorso valido.",
         [](frmImportFattureXML& f) { return f.txtNomeFile; }, -1},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        ASSERT_NO_FATAL_FAILURE(apri());
        w->txtNomeFile->setText(fattura);
        w->tabStandard2->setCurrentIndex(2);
        c.prepara(*w);
        w->Elabora();
        QApplication::processEvents();
        ASSERT_EQ(Messaggi(), QStringList{QString::fromUtf8(c.messaggio)});
        if (c.focus) { EXPECT_TRUE(c.focus(*w)->hasFocus()); }
        EXPECT_EQ(w->tabStandard2->currentIndex(), c.scheda < 0 ? 2 : c.scheda);
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(UltimaRegistrazione(), 0);
        w.reset();
    }
    // Under "Data arrivo fattura" a path that leads nowhere.
    Scelta("Archivio SDI: Path archivi client SDI", dir.filePath(QStringLiteral("manca.db")));
    ASSERT_NO_FATAL_FAILURE(apri());
    w->txtNomeFile->setText(fattura);
    w->optDataContabilizzazione[1]->setChecked(true);
    w->Elabora();
    EXPECT_EQ(Messaggi(), QStringList{QStringLiteral("Impossibile accedere al file '") + dir.filePath("manca.db") + "'"});
}

// A single file: imported, moved to the archive, previewed, the window closed with
// its results; a plain file that is no reverse-charge invoice needs none of those
// defaults. A refusal shows the log and keeps the window; a text that is no
// invoice, or no XML, says so.
TEST_P(ImportEsecuzione, FileSingolo) {
    Scelta(kPrefisso + "sottoconto clienti", "");
    const QString fattura = Scrivi(QStringLiteral("A.xml"), Fattura("2024-03-02", "FT1").Xml());
    ASSERT_NO_FATAL_FAILURE(ElaboraFile(fattura));
    EXPECT_TRUE(w->risultatoImport);
    EXPECT_EQ(w->numeroRegistrazioneImport, UltimaRegistrazione());
    EXPECT_GT(w->numeroRegistrazioneImport, 0);
    EXPECT_FALSE(w->isVisible());
    const QString spostato = conservate + QStringLiteral("/A.xml");
    EXPECT_FALSE(QFile::exists(fattura));
    EXPECT_TRUE(QFile::exists(spostato));
    EXPECT_EQ(Messaggi(), QStringList{QStringLiteral("File '") + fattura + "' spostato in '" + spostato + "'."});
    // The log (the engine's line on the new due dates), then the preview.
    ASSERT_EQ(aperti.size(), 2);
    EXPECT_EQ(Log(), QStringList{QStringLiteral("- Sono state generate automaticamente delle nuove scadenze per questo "
                                                "documento, si consiglia di verificarle")});
    EXPECT_TRUE(aperti[1].endsWith(QLatin1String(".html")));
    QFile anteprima(aperti[1]);
    ASSERT_TRUE(anteprima.open(QIODevice::ReadOnly));
    EXPECT_TRUE(anteprima.readAll().contains("FT1"));
    w.reset();

    // The same invoice again: refused (another buyer), the log shown, the window open.
    aperti.clear();
    FatturaDiProva altro = Fattura("2024-03-05", "FT2");
    altro.pivaCessionario = QStringLiteral("11111111111");
    const QString rifiutata = Scrivi(QStringLiteral("B.xml"), altro.Xml());
    ASSERT_NO_FATAL_FAILURE(apri());
    w->txtNomeFile->setText(rifiutata);
    ui.answer(vbNo);
    w->Elabora();
    QApplication::processEvents();
    EXPECT_FALSE(w->risultatoImport);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(QFile::exists(rifiutata));
    EXPECT_FALSE(Log().isEmpty());

    struct Caso {
        const char *nome, *contenuto, *messaggio;
    } casi[] = {
        {"nota.xml", "<?xml version=\"1.0\"?><Nota>testo</Nota>", "Il file selezionato non è di tipo fattura elettronica"},
        // A malformed XML: one box, naming the file and why.
        {"rotta.xml", "<?xml version=\"1.0\"?><Fattura><aperta>",
         "Impossibile caricare il file XML '%1': il documento XML non è ben formato alla riga 1 (Premature end of data in tag aperta line 1)."},
        {"vuota.xml", "", "Impossibile caricare il file XML '%1': il file è vuoto."},
        {"nota.pdf", "%PDF-1.4", "Impossibile elaborare il file '%1' in quanto non in formato XML, operazione interrotta."},
        // The folder named is the one the extraction writes into, not the signed file's.
        {"vuota.xml.p7m", "",
         "Impossibile estrarre il contenuto del file '%1', verificare che il file sia nel formato corretto e che si "
         "disponga dei permessi di scrittura nella cartella '%2' (necessari per l'operazione di estrazione), "
         "operazione interrotta."},
        {"due byte.xml.p7m", "\x30\x80",
         "Impossibile estrarre il contenuto del file '%1', verificare che il file sia nel formato corretto e che si "
         "disponga dei permessi di scrittura nella cartella '%2' (necessari per l'operazione di estrazione), "
         "operazione interrotta."},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const QString p = Scrivi(QString::fromUtf8(c.nome), c.contenuto);
        ui.messages.clear();
        w->txtNomeFile->setText(p);
        w->Elabora();
        QApplication::processEvents();
        EXPECT_EQ(Messaggi(), QStringList{QString::fromUtf8(c.messaggio)
                                              .replace(QStringLiteral("%1"), p)
                                              .replace(QStringLiteral("%2"), programma + QStringLiteral("/Temp"))});
        EXPECT_EQ(ui.lastMessage().title, w->windowTitle());
        EXPECT_TRUE(w->isVisible());
        EXPECT_TRUE(QFile::exists(p));
    }
}

// A signed single file is unwrapped in process and imported; the signed file is
// what moves. A file declaring UTF-16 is imported from a converted copy and stays
// as it was received.
TEST_P(ImportEsecuzione, FirmatoEUtf16) {
    const QString firmato = Scrivi(QStringLiteral("IT01234567890_1.xml.p7m"), Firma(Fattura("2024-02-01", "FT9").Xml()));
    ASSERT_NO_FATAL_FAILURE(ElaboraFile(firmato));
    EXPECT_TRUE(w->risultatoImport);
    EXPECT_FALSE(QFile::exists(firmato));
    EXPECT_TRUE(QFile::exists(conservate + QStringLiteral("/IT01234567890_1.xml.p7m")));
    w.reset();

    FatturaDiProva u = Fattura("2024-02-02", "FT10");
    u.dichiarazione = QStringLiteral(R"(<?xml version="1.0" encoding="UTF-16"?>)");
    const QString testo = QString::fromUtf8(u.Xml());
    QByteArray utf16("\xff\xfe");
    utf16.append(reinterpret_cast<const char*>(testo.utf16()), testo.size() * 2);
    Scelta("Archivio SDI: Indice directory spostamento file import prima nota", "0");
    const QString p = Scrivi(QStringLiteral("U.xml"), utf16);
    ASSERT_NO_FATAL_FAILURE(ElaboraFile(p));
    EXPECT_TRUE(w->risultatoImport) << Messaggi().join(" | ").toStdString();
    QFile f(p);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), utf16);   // never rewritten
}

// A folder holding what is no invoice file: a FIFO, a folder named as an invoice, a
// link to nothing, a hidden file and a malformed XML. Each is counted among those not
// imported with its reason in the log, the run never waits on the FIFO, no box but
// the outcome; a plain subfolder is no entry of the run.
TEST_P(ImportEsecuzione, CartellaConVociCheNonSonoFatture) {
    Scrivi(QStringLiteral("B.xml"), Fattura("2024-01-10", "FT1").Xml());
    const QString rotta = Scrivi(QStringLiteral("R.xml"), "<?xml version=\"1.0\"?><Fattura><aperta>");
    Scrivi(QStringLiteral(".nascosta.xml"), "<?xml version=\"1.0\"?><Nota/>");
    const QString fifo = sorgente + QStringLiteral("/coda.xml");
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    ASSERT_TRUE(QDir(sorgente).mkdir(QStringLiteral("cartella.xml")));
    ASSERT_TRUE(QDir(sorgente).mkdir(QStringLiteral("archivio")));
    const QString link = sorgente + QStringLiteral("/rotto.xml.p7m");
    ASSERT_TRUE(QFile::link(sorgente + QStringLiteral("/sparito.xml.p7m"), link));
    Scelta("Archivio SDI: Indice directory spostamento file import prima nota", "0");   // nothing moved
    ASSERT_NO_FATAL_FAILURE(apri());
    w->tabStandard->setCurrentIndex(1);
    w->txtCartella->setText(sorgente);
    w->Elabora();
    QApplication::processEvents();
    ASSERT_EQ(ui.messages.size(), 1u) << Messaggi().join(" | ").toStdString();
    EXPECT_EQ(ui.lastMessage().prompt, QStringLiteral("Elaborazione completata\rFile importati: 1, non importati: 5."));
    const QStringList log = Log();
    const auto righe = [&](const QString& testo) { return log.filter(testo).size(); };
    EXPECT_EQ(righe("- Import file '" + fifo + "' fallito: '" + fifo +
                    "' non è un file ordinario (è una coda, un dispositivo o un socket): non si legge come un documento."),
              1)
        << log.join('\n').toStdString();
    EXPECT_EQ(righe("- Import file '" + sorgente + "/cartella.xml' fallito: '" + sorgente +
                    "/cartella.xml' non è un file ma una cartella."),
              1);
    EXPECT_EQ(righe("- Import file '" + link + "' fallito: Il file '" + link + "' è un collegamento a '" + sorgente +
                    "/sparito.xml.p7m', che non esiste."),
              1);
    EXPECT_EQ(righe("- Impossibile caricare il file XML '" + rotta + "': il documento XML non è ben formato alla riga 1 (Premature end of data in tag aperta line 1)."), 1);
    EXPECT_EQ(righe("- Import file '" + sorgente + "/.nascosta.xml' fallito, il file selezionato non è di tipo fattura "
                    "elettronica"),
              1);
    EXPECT_EQ(righe("archivio"), 0);
    EXPECT_EQ(righe("' eseguito con successo"), 1);
}

// A folder: every file listed, ordered by document date (files without one first),
// the log line of each, the imported files moved, the results of the run.
TEST_P(ImportEsecuzione, InUnEsercizioChiuso) {
    // An invoice imported alone or from a folder into a year the year change closed: told
    // once after the run's last message; into the open year, nothing.
    Scelta(kPrefisso + "sottoconto clienti", "");
    const struct {
        bool cartella;
        QDate apertura;
        bool avviso;
        const char* documento;
    } casi[] = {{false, QDate(2000, 1, 1), false, "FT1"},
                {false, QDate(2099, 1, 1), true, "FT2"},
                {true, QDate(2099, 1, 1), true, "FT3"}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.documento);
        cn->Execute(QStringLiteral("DELETE FROM [Prima Nota]"));
        AperturaEsercizio(cn, c.apertura);
        const QString fattura =
            Scrivi(QString::fromLatin1(c.documento) + QStringLiteral(".xml"), Fattura("2024-03-02", c.documento).Xml());
        ui.messages.clear();
        if (c.cartella) {
            ASSERT_NO_FATAL_FAILURE(apri());
            w->tabStandard->setCurrentIndex(1);
            w->txtCartella->setText(sorgente);
            w->Elabora();
            QApplication::processEvents();
        } else {
            ASSERT_NO_FATAL_FAILURE(ElaboraFile(fattura));
        }
        const Variant prima = cn->Scalar(QStringLiteral("SELECT min([DataCompetenza]) FROM [Prima Nota]"));
        ASSERT_TRUE(vb::IsDate(prima)) << Messaggi().join(u'|').toStdString();
        VerificaAvvisoDopo(ui, c.cartella ? QStringLiteral("Elaborazione completata") : QStringLiteral("File '"),
                           c.avviso ? vb::DateValue(prima).date() : QDate(), c.apertura);
        w.reset();
    }
}

TEST_P(ImportEsecuzione, Cartella) {
    FatturaDiProva rifiutata = Fattura("2024-03-09", "FT3");
    rifiutata.pivaCessionario = QStringLiteral("11111111111");
    Scrivi(QStringLiteral("A.xml"), rifiutata.Xml());
    Scrivi(QStringLiteral("B.xml"), Fattura("2024-01-10", "FT1").Xml());
    Scrivi(QStringLiteral("C.xml"), "<?xml version=\"1.0\"?><Nota/>");
    Scrivi(QStringLiteral("D.xml.p7m"), Firma(Fattura("2024-02-11", "FT2").Xml()));
    Scrivi(QStringLiteral("notes.pdf"), "%PDF-1.4");
    ASSERT_NO_FATAL_FAILURE(apri());
    w->tabStandard->setCurrentIndex(1);
    w->txtCartella->setText(sorgente);
    for (int i = 0; i < 4; ++i) ui.answer(vbNo);   // the questions of the refused invoice
    w->Elabora();
    QApplication::processEvents();
    const QStringList log = Log();
    ASSERT_GE(log.size(), 3);
    EXPECT_EQ(log[0], QString(118, QLatin1Char('*')));
    EXPECT_TRUE(log[1].endsWith(QLatin1String(" - IMPORTAZIONE FATTURE ELETTRONICHE IN PRIMA NOTA")));
    QStringList file, esiti;
    for (const QString& r : log) {
        if (r.startsWith(QLatin1String("File: "))) file << r.mid(6);
        if (r.startsWith(QLatin1String("- Import file")) || r.startsWith(QLatin1String("- Impossibile elaborare")))
            esiti << r;
    }
    EXPECT_EQ(file, (QStringList{"C.xml", "notes.pdf", "B.xml", "D.xml.p7m", "A.xml"}));
    ASSERT_EQ(esiti.size(), 5);
    EXPECT_EQ(esiti[0], "- Import file '" + sorgente + "/C.xml' fallito, il file selezionato non è di tipo fattura elettronica");
    EXPECT_EQ(esiti[1], "- Impossibile elaborare il file '" + sorgente + "/notes.pdf' in quanto non in formato XML, "
                        "operazione interrotta.");
    EXPECT_EQ(esiti[2], "- Import file '" + sorgente + "/B.xml' eseguito con successo");
    EXPECT_TRUE(esiti[3].endsWith(QLatin1String("/D.xml' eseguito con successo")));
    EXPECT_EQ(esiti[4], "- Import file '" + sorgente + "/A.xml' fallito");
    // The last attempt failed; the registration is the first one imported (B).
    EXPECT_FALSE(w->risultatoImport);
    const qint32 primo = vb::CLng(cn->Scalar("SELECT min([NumeroRegistrazione]) FROM [Prima Nota]"));
    EXPECT_EQ(w->numeroRegistrazioneImport, primo);
    EXPECT_EQ(vb::CLng(cn->Scalar("SELECT count(DISTINCT [NumeroRegistrazione]) FROM [Prima Nota]")), 2);
    for (const char* nome : {"B.xml", "D.xml.p7m"}) {
        EXPECT_FALSE(QFile::exists(sorgente + "/" + nome)) << nome;
        EXPECT_TRUE(QFile::exists(conservate + "/" + nome)) << nome;
    }
    for (const char* nome : {"A.xml", "C.xml", "notes.pdf"}) EXPECT_TRUE(QFile::exists(sorgente + "/" + nome)) << nome;
    ASSERT_FALSE(ui.messages.empty());
    EXPECT_EQ(ui.messages.back().prompt, QStringLiteral("Elaborazione completata\rFile importati: 2, non importati: 3."));
    EXPECT_EQ(ui.messages.back().style & 0xF0, int(vbExclamation));
    EXPECT_FALSE(w->isVisible());
}

// A simplified invoice whose line takes the VAT out at -100% stops with its line and
// rate named, and the run goes on with the next file of the folder.
TEST_P(ImportEsecuzione, CartellaConAliquotaInutilizzabile) {
    FatturaDiProva ostile = Fattura("2024-01-05", "S1");
    ostile.semplificata = true;
    ostile.tipo = QStringLiteral("TD07");
    LineaSemplificataFE riga;
    riga.importo = QStringLiteral("122.00");
    riga.imposta.clear();
    riga.aliquota = QStringLiteral("-100.00");
    ostile.lineeSemplificate = {riga};
    Scrivi(QStringLiteral("A.xml"), ostile.Xml());
    Scrivi(QStringLiteral("B.xml"), Fattura("2024-01-10", "FT1").Xml());
    ASSERT_NO_FATAL_FAILURE(apri());
    w->tabStandard->setCurrentIndex(1);
    w->txtCartella->setText(sorgente);
    w->Elabora();
    QApplication::processEvents();
    const QStringList log = Log();
    EXPECT_TRUE(log.contains(QStringLiteral("- Impossibile elaborare la fattura n. S1: l'aliquota IVA \"-100.00\" della "
                                            "riga 1 non è utilizzabile per scorporare l'imposta dall'importo.")))
        << log.join('\n').toStdString();
    EXPECT_TRUE(log.contains("- Import file '" + sorgente + "/A.xml' fallito")) << log.join('\n').toStdString();
    EXPECT_TRUE(log.contains("- Import file '" + sorgente + "/B.xml' eseguito con successo")) << log.join('\n').toStdString();
    EXPECT_EQ(vb::CLng(cn->Scalar("SELECT count(DISTINCT [NumeroRegistrazione]) FROM [Prima Nota]")), 1);
    EXPECT_TRUE(QFile::exists(sorgente + "/A.xml"));
    EXPECT_TRUE(Messaggi().contains(QStringLiteral("Elaborazione completata\rFile importati: 1, non importati: 1.")));
}

// An empty folder: the header alone in the log, then the end of the run.
TEST_P(ImportEsecuzione, CartellaVuota) {
    ASSERT_NO_FATAL_FAILURE(apri());
    w->tabStandard->setCurrentIndex(1);
    w->txtCartella->setText(sorgente);
    w->Elabora();
    QApplication::processEvents();
    EXPECT_EQ(Log().size(), 3);
    EXPECT_EQ(Messaggi(), QStringList{QStringLiteral("Elaborazione completata\rFile importati: 0, non importati: 0.")});
    EXPECT_EQ(ui.lastMessage().style & 0xF0, int(vbInformation));
    EXPECT_FALSE(w->risultatoImport);
    EXPECT_EQ(w->numeroRegistrazioneImport, 0);
}

// A move over an existing file: the copy that fails leaves the source in place; one
// that succeeds replaces the target and only then removes the source.
TEST_P(ImportEsecuzione, SpostamentoSicuro) {
    QDir().mkpath(conservate);
    for (bool guasto : {true, false}) {
        SCOPED_TRACE(guasto);
        const QString fattura =
            Scrivi(QStringLiteral("A.xml"), Fattura(guasto ? "2024-03-02" : "2024-03-03", guasto ? "FT1" : "FT2").Xml());
        QFile vecchio(conservate + QStringLiteral("/A.xml"));
        ASSERT_TRUE(vecchio.open(QIODevice::WriteOnly));
        vecchio.write("vecchio");
        vecchio.close();
        frmImportFattureXML::CopiaPerSpostamento = [guasto](const QString& a, const QString& b) {
            return !guasto && QFile::copy(a, b);
        };
        ASSERT_NO_FATAL_FAILURE(ElaboraFile(fattura));
        EXPECT_TRUE(w->risultatoImport);
        EXPECT_EQ(QFile::exists(fattura), guasto);
        QFile t(conservate + QStringLiteral("/A.xml"));
        ASSERT_TRUE(t.open(QIODevice::ReadOnly));
        EXPECT_EQ(t.readAll() == "vecchio", guasto);
        EXPECT_EQ(QDir(conservate).entryList(QDir::Files | QDir::Hidden).size(), 1);   // no temporary left
        w.reset();
    }
}

// The move over an existing file through the program's own copy: the copy whole and
// its folder synced while the source is still there; when the folder cannot be synced
// after the copy took the target's name, the source stays too. No work file is left.
TEST_P(ImportEsecuzione, SpostamentoSincronizzatoPrimaDiRimuovereLaSorgente) {
    QDir().mkpath(conservate);
    for (bool guasto : {true, false}) {
        SCOPED_TRACE(guasto);
        const QString fattura =
            Scrivi(QStringLiteral("A.xml"), Fattura(guasto ? "2024-03-04" : "2024-03-05", guasto ? "FT4" : "FT5").Xml());
        const QByteArray nuovo = test::LeggiFileProva(fattura);
        QFile vecchio(conservate + QStringLiteral("/A.xml"));
        ASSERT_TRUE(vecchio.open(QIODevice::WriteOnly));
        vecchio.write("vecchio");
        vecchio.close();
        QStringList sincronizzate;
        ScritturaFile::ImpostaSincronizzaCartella([&](const QString& cartella) {
            if (QFileInfo(cartella).canonicalFilePath() != QFileInfo(conservate).canonicalFilePath()) return 0;
            sincronizzate << (QFile::exists(fattura) ? QStringLiteral("sorgente presente") : QStringLiteral("sorgente rimossa"));
            // The copy's own sync passes; the one after its rename into place may fail.
            const bool alSuoPosto = test::LeggiFileProva(conservate + QStringLiteral("/A.xml")) == nuovo;
            return guasto && alSuoPosto ? EIO : 0;
        });
        ASSERT_NO_FATAL_FAILURE(ElaboraFile(fattura));
        ScritturaFile::ImpostaSincronizzaCartella(nullptr);
        EXPECT_TRUE(w->risultatoImport);
        EXPECT_FALSE(sincronizzate.isEmpty());
        EXPECT_FALSE(sincronizzate.contains(QStringLiteral("sorgente rimossa"))) << sincronizzate.join(' ').toStdString();
        EXPECT_EQ(QFile::exists(fattura), guasto);
        EXPECT_EQ(test::LeggiFileProva(conservate + QStringLiteral("/A.xml")), nuovo);
        EXPECT_EQ(QDir(conservate).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral(".spostamento")),
                  QStringList{});
        QFile::remove(conservate + QStringLiteral("/A.xml"));
        w.reset();
    }
}

// Under "Data arrivo fattura" a folder goes by delivery date (files the exchange
// client's database does not know first) and each invoice is posted on its own.
TEST_P(ImportEsecuzione, CartellaPerDataArrivo) {
    const QString client = dir.filePath(QStringLiteral("client.db"));
    {
        db::ConnectionPtr c = db::Connection::CreateFile(client);
        c->Execute("CREATE TABLE [Fatture] ([cod_azienda] TEXT, [ind_tipo] INTEGER, [nome_file] TEXT, "
                   "[data_spedizione_sdi] DATETIME, [data_consegna_sdi] DATETIME)");
        c->Execute("INSERT INTO [Fatture] VALUES ('AZ1', 2, 'A.xml', NULL, '2024-04-01 09:00:00'), "
                   "('AZ1', 2, 'B.xml', NULL, '2024-05-01 10:30:00'), ('XX', 2, 'C.xml', NULL, '2024-03-01')");
        c->Close();
    }
    Scelta("Archivio SDI: Path archivi client SDI", client);
    Scrivi(QStringLiteral("A.xml"), Fattura("2024-03-09", "FT3").Xml());
    Scrivi(QStringLiteral("B.xml"), Fattura("2024-01-10", "FT1").Xml());
    Scrivi(QStringLiteral("C.xml"), Fattura("2024-02-01", "FT2").Xml());
    ASSERT_NO_FATAL_FAILURE(apri());
    w->tabStandard->setCurrentIndex(1);
    w->txtCartella->setText(sorgente);
    w->optDataContabilizzazione[1]->setChecked(true);
    w->Elabora();
    QApplication::processEvents();
    QStringList file;
    for (const QString& r : Log())
        if (r.startsWith(QLatin1String("File: "))) file << r.mid(6);
    EXPECT_EQ(file, (QStringList{"C.xml", "A.xml", "B.xml"}));
    EXPECT_TRUE(w->risultatoImport);
    QStringList date;
    db::Recordset rs;
    rs.Open("SELECT DISTINCT [NumeroRegistrazione], [DataRegistrazione], [NumeroDocumento] FROM [Prima Nota] ORDER BY "
            "[NumeroRegistrazione]",
            cn, db::LockType::ReadOnly);
    for (; !rs.Eof(); rs.MoveNext())
        date << vb::CDate(rs.Fields(1).Value()).date().toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char(' ') +
                    vb::AsText(rs.Fields(2).Value());
    EXPECT_EQ(date, (QStringList{"01/02/2024 2", "01/04/2024 3", "01/05/2024 1"}));
}

// A protected exchange client's database under "Data arrivo fattura": its warning
// and its password are asked once, before the run opens any transaction of its own
// (a folder's list of dates, a document's registration), and the dates it gives
// post the invoices, a single file as a folder.
TEST_P(ImportEsecuzione, DatabaseClientProtetto) {
    const QString client = dir.filePath(QStringLiteral("client protetto.db"));
    {
        db::ConnectionPtr c = db::Connection::CreateFile(client);
        c->Execute("CREATE TABLE [Fatture] ([cod_azienda] TEXT, [ind_tipo] INTEGER, [nome_file] TEXT, "
                   "[data_spedizione_sdi] DATETIME, [data_consegna_sdi] DATETIME)");
        c->Execute("INSERT INTO [Fatture] VALUES ('AZ1', 2, 'A.xml', NULL, '2024-04-01 09:00:00'), "
                   "('AZ1', 2, 'B.xml', NULL, '2024-05-02 00:00:00')");
        c->Close();
    }
    db::SetFilePassword(client, QString(), QStringLiteral("segreta"));
    Scelta("Archivio SDI: Path archivi client SDI", client);
    struct Caso {
        const char* nome;
        bool cartella;
        QStringList date;   // posting date and document number of each registration
    };
    const Caso casi[] = {
        {"file singolo", false, {"01/04/2024 3"}},
        {"cartella", true, {"01/04/2024 3", "02/05/2024 1"}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        cn->Execute("DELETE FROM [Prima Nota]");
        const QString a = Scrivi(QStringLiteral("A.xml"), Fattura("2024-03-09", "FT3").Xml());
        if (c.cartella) Scrivi(QStringLiteral("B.xml"), Fattura("2024-01-10", "FT1").Xml());
        ASSERT_NO_FATAL_FAILURE(apri());
        ui.passwordPrompts.clear();
        ui.questionsInTransaction.clear();
        ui.answerPassword(PasswordPromptAnswer::Ok, QStringLiteral("segreta"));
        if (c.cartella) {
            w->tabStandard->setCurrentIndex(1);
            w->txtCartella->setText(sorgente);
        } else {
            w->txtNomeFile->setText(a);
        }
        w->optDataContabilizzazione[1]->setChecked(true);
        w->Elabora();
        QApplication::processEvents();
        EXPECT_EQ(ui.passwordPrompts.size(), 1u);
        EXPECT_TRUE(Messaggi().contains(QStringLiteral("Attenzione il database client protetto.db ha una password.")))
            << Messaggi().join(u'\n').toStdString();
        EXPECT_EQ(ui.questionsInTransaction, QStringList());
        for (const auto& m : ui.messages) EXPECT_EQ(m.transactionLevel, 0) << m.prompt.toStdString();
        QStringList date;
        db::Recordset rs;
        rs.Open("SELECT DISTINCT [NumeroRegistrazione], [DataRegistrazione], [NumeroDocumento] FROM [Prima Nota] "
                "ORDER BY [NumeroRegistrazione]",
                cn, db::LockType::ReadOnly);
        for (; !rs.Eof(); rs.MoveNext())
            date << vb::CDate(rs.Fields(1).Value()).date().toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char(' ') +
                        vb::AsText(rs.Fields(2).Value());
        EXPECT_EQ(date, c.date);
        w.reset();
        for (const QString& d : {sorgente, conservate})
            for (const QString& f : QDir(d).entryList(QDir::Files)) QFile::remove(QDir(d).filePath(f));
    }
}

// A base64 text of up to 500,000 bytes is decoded here; one byte more goes to the
// exchange client ("-E:DC") first, and is decoded here when the client leaves nothing.
TEST_P(ImportEsecuzione, Base64AlLimite) {
    const QByteArray xml = Fattura("2024-03-02", "FT64").Xml();
    const QByteArray der = Firma(xml);
    // What the client decodes is another invoice, so its work shows in the result.
    const QByteArray xmlClient = Fattura("2024-03-03", "FTCLIENT").Xml();
    const QString bustaClient = FileDi(QStringLiteral("busta client.der"), Firma(xmlClient));
    auto base64 = [&](qint64 dimensione) {
        QByteArray b;
        const QByteArray t = der.toBase64();
        for (qsizetype i = 0; i < t.size(); i += 76) b += t.mid(i, 76) + "\r\n";
        EXPECT_LE(b.size(), dimensione);
        b.append(QByteArray(dimensione - b.size(), '\n'));
        return b;
    };
    struct Caso {
        qint64 dimensione;
        const char* corpo;
        bool chiamato;
        bool dalClient;
    };
    const Caso casi[] = {
        {500000, "cp '%1' \"${3#-2:}\"\n", false, false},
        {500001, "cp '%1' \"${3#-2:}\"\n", true, true},
        {500001, "exit 0\n", true, false},   // leaves nothing: decoded here
        {500001, "printf '' > \"${3#-2:}\"\n", true, false},   // an empty copy is no copy
    };
    ASSERT_NO_FATAL_FAILURE(apri());
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.dimensione);
        SCOPED_TRACE(c.corpo);
        QFile::remove(Registro());
        Client(QString::fromUtf8(c.corpo).arg(bustaClient));
        const QString p = Scrivi(QStringLiteral("B 64.xml.p7m"), base64(c.dimensione));
        ASSERT_EQ(QFileInfo(p).size(), c.dimensione);
        const QString uscita = dir.filePath(QStringLiteral("estratta.xml"));
        EXPECT_TRUE(w->EstraiFatturaFirmata(p, uscita, nullptr));
        EXPECT_EQ(Leggi(uscita), c.dalClient ? xmlClient : xml);
        const QStringList chiamate = Chiamate();
        if (!c.chiamato) {
            EXPECT_TRUE(chiamate.isEmpty());
            continue;
        }
        ASSERT_EQ(chiamate.size(), 1);
        EXPECT_TRUE(chiamate[0].startsWith("-E:DC -1:" + p + " -2:" + programma + "/TEMP_DECODE_BASE64/"))
            << chiamate[0].toStdString();
    }
}

// A copy that a full disk cuts is never taken for the file: the decoded copy of a
// base64 text is not kept (the exchange client is given the received file), and an
// extracted invoice that cannot be written whole is not extracted.
TEST_P(ImportEsecuzione, CopieSuDiscoPienoNonUsate) {
    ASSERT_NO_FATAL_FAILURE(apri());
    const test::FineDiscoPieno fine;
    const QString uscita = dir.filePath(QStringLiteral("estratta.xml"));
    const QString decodifiche = programma + QStringLiteral("/TEMP_DECODE_BASE64");
    const QString guasto = Scrivi(QStringLiteral("G 64.xml.p7m"), QByteArray("\x00\x01 non una busta", 18).toBase64());
    QFile::remove(Registro());
    Client(QStringLiteral("exit 3\n"));
    ScritturaFile::ProvaDiscoPieno(0, decodifiche);
    EXPECT_FALSE(w->EstraiFatturaFirmata(guasto, uscita, nullptr));
    ScritturaFile::ProvaDiscoPieno(-1);
    EXPECT_EQ(Chiamate(), QStringList{"-E:EX -1:" + guasto + " -2:" + uscita});
    EXPECT_TRUE(QDir(decodifiche).entryList(QDir::Files | QDir::Hidden).isEmpty());

    Scelta(QStringLiteral("Comando client SDI"), QString());
    const QString firmato = Scrivi(QStringLiteral("F.xml.p7m"), Firma(Fattura("2024-03-04", "FTOK").Xml()));
    ScritturaFile::ProvaDiscoPieno(100, uscita);
    EXPECT_FALSE(w->EstraiFatturaFirmata(firmato, uscita, nullptr));
    ScritturaFile::ProvaDiscoPieno(-1);
    EXPECT_FALSE(QFile::exists(uscita));
    EXPECT_TRUE(w->EstraiFatturaFirmata(firmato, uscita, nullptr));
}

// What cannot be opened here goes to the exchange client ("-E:EX") when one is
// installed; one that writes nothing, fails to start or never ends (stopped at
// its time-out, its partial file removed) leaves no invoice.
TEST_P(ImportEsecuzione, ClientEstrazione) {
    const QByteArray xml = Fattura("2024-03-02", "FTEX").Xml();
    const QString fatturaClient = FileDi(QStringLiteral("dal client.xml"), xml);
    const QString guasto = Scrivi(QStringLiteral("X y.xml.p7m"), QByteArray("\x00\x01 non una busta", 18));
    const QString nonEseguibile = FileDi(QStringLiteral("dalvo"), "#!/bin/sh\n");
    frmImportFattureXML::TempoMassimoClientSdi = 1500;
    struct Caso {
        const char* nome;
        std::function<void()> prepara;
        bool estratta;
        int chiamate;
    };
    const Caso casi[] = {
        {"nessun client", [&] { Scelta(QStringLiteral("Comando client SDI"), QString()); }, false, 0},
        {"non eseguibile", [&] { Scelta(QStringLiteral("Comando client SDI"), nonEseguibile); }, false, 0},
        {"scrive", [&] { Client("cp '" + fatturaClient + "' \"${3#-2:}\"\n"); }, true, 1},
        {"non scrive", [&] { Client(QStringLiteral("exit 3\n")); }, false, 1},
        {"non termina", [&] { Client(QStringLiteral("printf '<p:Fattura' > \"${3#-2:}\"\nexec sleep 30\n")); }, false, 1},
    };
    ASSERT_NO_FATAL_FAILURE(apri());
    const QString uscita = dir.filePath(QStringLiteral("uscita x.xml"));
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        QFile::remove(Registro());
        c.prepara();
        QElapsedTimer t;
        t.start();
        EXPECT_EQ(w->EstraiFatturaFirmata(guasto, uscita, nullptr), c.estratta);
        EXPECT_LT(t.elapsed(), 15000);
        EXPECT_EQ(QFileInfo::exists(uscita), c.estratta);
        if (c.estratta) { EXPECT_EQ(Leggi(uscita), xml); }
        const QStringList chiamate = Chiamate();
        ASSERT_EQ(chiamate.size(), c.chiamate);
        if (c.chiamate) { EXPECT_EQ(chiamate[0], "-E:EX -1:" + guasto + " -2:" + uscita); }
    }

    // A file opened here never reaches the client.
    Client("cp '" + fatturaClient + "' \"${3#-2:}\"\n");
    QFile::remove(Registro());
    const QString firmato = Scrivi(QStringLiteral("F.xml.p7m"), Firma(Fattura("2024-03-04", "FTOK").Xml()));
    EXPECT_TRUE(w->EstraiFatturaFirmata(firmato, uscita, nullptr));
    EXPECT_TRUE(Chiamate().isEmpty());

    // The run imports what the client extracted.
    w->txtNomeFile->setText(guasto);
    w->Elabora();
    QApplication::processEvents();
    EXPECT_TRUE(w->risultatoImport) << Messaggi().join(" | ").toStdString();
    EXPECT_TRUE(QFile::exists(conservate + QStringLiteral("/X y.xml.p7m")));
}

// A signature that does not match its content is logged; the invoice is imported all the same.
TEST_P(ImportEsecuzione, FirmaNonCorrispondente) {
    QByteArray der = Firma(Fattura("2024-03-02", "FTQ117").Xml());
    const qsizetype i = der.indexOf("FTQ117");
    ASSERT_GE(i, 0);
    ASSERT_EQ(der.indexOf("FTQ117", i + 1), -1);
    der.replace(i, 6, "FTQ118");
    const QString p = Scrivi(QStringLiteral("M.xml.p7m"), der);
    ASSERT_NO_FATAL_FAILURE(ElaboraFile(p));
    EXPECT_TRUE(w->risultatoImport);
    EXPECT_TRUE(Log().contains("- Attenzione: la firma del file '" + p + "' non corrisponde al contenuto."))
        << Log().join(" | ").toStdString();
    // What was posted is the content as it stands, changed after the signing.
    EXPECT_EQ(vb::AsText(cn->Scalar("SELECT max([NumeroDocumento]) FROM [Prima Nota]")), QStringLiteral("118"));

    // A signature that matches writes no such line.
    aperti.clear();
    const QString buono = Scrivi(QStringLiteral("N.xml.p7m"), Firma(Fattura("2024-03-03", "FTAA8").Xml()));
    ASSERT_NO_FATAL_FAILURE(ElaboraFile(buono));
    EXPECT_TRUE(w->risultatoImport);
    for (const QString& r : Log()) EXPECT_FALSE(r.contains(QLatin1String("non corrisponde"))) << r.toStdString();
}

// Files taken from the move-to folder stay where they are, single or by folder.
TEST_P(ImportEsecuzione, CartellaDiSpostamentoUgualeAllaSorgente) {
    QDir().mkpath(conservate);
    sorgente = conservate;
    const QString singolo = Scrivi(QStringLiteral("A.xml"), Fattura("2024-03-02", "FT1").Xml());
    ASSERT_NO_FATAL_FAILURE(ElaboraFile(singolo));
    EXPECT_TRUE(w->risultatoImport);
    EXPECT_TRUE(Messaggi().isEmpty()) << Messaggi().join(" | ").toStdString();
    EXPECT_TRUE(QFile::exists(singolo));
    ASSERT_FALSE(aperti.isEmpty()) << "no report was opened";
    EXPECT_TRUE(aperti.last().endsWith(QLatin1String(".html")));

    Scrivi(QStringLiteral("B.xml"), Fattura("2024-03-03", "FT2").Xml());
    Scrivi(QStringLiteral("C.xml"), Fattura("2024-03-04", "FT3").Xml());
    QFile::remove(singolo);
    aperti.clear();
    ASSERT_NO_FATAL_FAILURE(apri());
    w->tabStandard->setCurrentIndex(1);
    w->txtCartella->setText(conservate);
    w->Elabora();
    QApplication::processEvents();
    EXPECT_TRUE(w->risultatoImport);
    for (const char* nome : {"B.xml", "C.xml"}) EXPECT_TRUE(QFile::exists(conservate + "/" + nome)) << nome;
    for (const QString& r : Log()) EXPECT_FALSE(r.contains(QLatin1String("spostare"))) << r.toStdString();
    EXPECT_EQ(QDir(conservate).entryList(QDir::Files | QDir::Hidden).size(), 2) << "no temporary left";
}

// The preview's stylesheet by the invoice's version: 1.1 always its own, 1.2 the
// setting's file of the program folder when it is there, else the default; the
// program writes its stylesheet under a missing name; no version: the XML itself.
TEST_P(ImportEsecuzione, AnteprimaFoglioStile) {
    auto foglio = [](const char* segno) {
        return QStringLiteral("<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
                              "<xsl:template match=\"/\"><html><body>%1</body></html></xsl:template></xsl:stylesheet>")
            .arg(QString::fromLatin1(segno))
            .toUtf8();
    };
    const QString v11 = QDir(programma).filePath(QStringLiteral("fatturapa_v1.1.xsl"));
    const QString v12 = QDir(programma).filePath(QStringLiteral("XSL fatturaordinaria.xsl"));
    for (const auto& [p, segno] : {std::pair{v11, "SEGNO_V11"}, std::pair{v12, "SEGNO_V12"},
                                   std::pair{QDir(programma).filePath(QStringLiteral("mio foglio.xsl")), "SEGNO_MIO"}}) {
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(foglio(segno));
    }
    const QString fuori = FileDi(QStringLiteral("fuori.xsl"), foglio("SEGNO_FUORI"));
    const QByteArray xml12 = Fattura("2024-03-02", "FT1").Xml();
    QByteArray xml11 = xml12;
    xml11.replace("http://ivaservizi.agenziaentrate.gov.it/docs/xsd/fatture/v1.2",
                  "http://www.fatturapa.gov.it/sdi/fatturapa/v1.1");
    ASSERT_NE(xml11, xml12);
    const QString f11 = Scrivi(QStringLiteral("IT01234567890_FPA01.xml"), xml11);
    const QString f12 = Scrivi(QStringLiteral("IT01234567890_FPR02.xml"), xml12);
    struct Caso {
        QString file, impostazione;
        const char* segno;
    };
    const Caso casi[] = {
        {f11, QStringLiteral("mio foglio.xsl"), "SEGNO_V11"},
        {f12, QStringLiteral("mio foglio.xsl"), "SEGNO_MIO"},
        {f12, QStringLiteral("manca.xsl"), "SEGNO_V12"},
        {f12, QStringLiteral("../fuori.xsl"), "SEGNO_V12"},
        {f12, fuori, "SEGNO_V12"},
        {f12, QString(), "SEGNO_V12"},
    };
    ASSERT_NO_FATAL_FAILURE(apri());
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.impostazione.toStdString() + " " + QFileInfo(c.file).fileName().toStdString());
        Scelta(QStringLiteral("Fattura elettronica: foglio stile"), c.impostazione);
        aperti.clear();
        w->txtNomeFile->setText(c.file);
        w->MostraAnteprima();
        ASSERT_EQ(aperti.size(), 1);
        const QString html = programma + "/Temp/" + QFileInfo(c.file).fileName().replace('.', '_') + ".html";
        EXPECT_EQ(aperti[0], html);
        EXPECT_TRUE(Leggi(html).contains(c.segno));
    }
    EXPECT_TRUE(ui.messages.empty());

    // No version: the XML itself, no page.
    const QString nota = Scrivi(QStringLiteral("nota.xml"), "<?xml version=\"1.0\"?><Nota>testo</Nota>");
    aperti.clear();
    w->txtNomeFile->setText(nota);
    w->MostraAnteprima();
    EXPECT_EQ(aperti, QStringList{nota});

    // Missing default stylesheets are written from the program's own.
    Scelta(QStringLiteral("Fattura elettronica: foglio stile"), QString());
    for (const QString& p : {v11, v12}) ASSERT_TRUE(QFile::remove(p));
    for (const QString& file : {f12, f11}) {
        aperti.clear();
        w->txtNomeFile->setText(file);
        w->MostraAnteprima();
        ASSERT_EQ(aperti.size(), 1);
        EXPECT_TRUE(Leggi(aperti[0]).contains("FT1"));
    }
    EXPECT_EQ(Leggi(v12), mcr::FoglioStileFatturaPA());
    EXPECT_EQ(Leggi(v11), mcr::FoglioStileFatturaPA());
}

// The preview's refusals: no file named, a signed file that is no XML once
// unwrapped, a signed file that cannot be unwrapped; nothing is opened.
TEST_P(ImportEsecuzione, AnteprimaRifiutata) {
    const QString maiuscolo = Scrivi(QStringLiteral("A.P7M"), Firma(Fattura("2024-03-02", "FT1").Xml()));
    const QString guasto = Scrivi(QStringLiteral("G.xml.p7m"), QByteArray("\x00\x02 rotto", 8));
    const QString estrazione =
        QStringLiteral("Impossibile estrarre il contenuto del file '%1', verificare che il file sia nel formato corretto "
                       "e che si disponga dei permessi di scrittura nella cartella '%2' (necessari per "
                       "l'operazione di estrazione), operazione interrotta.");
    struct Caso {
        QString file, messaggio;
    };
    const Caso casi[] = {
        {QString(), QStringLiteral("Indicare il file da cui importare i dati.")},
        {maiuscolo, "Impossibile elaborare il file '" + programma +
                        "/Temp/A' in quanto non in formato XML, operazione interrotta."},
        {guasto, estrazione.arg(guasto, programma + QStringLiteral("/Temp"))},
    };
    ASSERT_NO_FATAL_FAILURE(apri());
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.file.toStdString());
        ui.messages.clear();
        w->txtNomeFile->setText(c.file);
        w->MostraAnteprima();
        EXPECT_EQ(Messaggi(), QStringList{c.messaggio});
        EXPECT_EQ(ui.lastMessage().title, w->windowTitle());
        EXPECT_TRUE(aperti.isEmpty());
    }
    EXPECT_TRUE(QFile::exists(programma + "/Temp/A")) << "the signed A.P7M was unwrapped all the same";
}

// With "Mostra allegati" the attachments of an ordinary invoice are written to a
// folder of their own, which is opened; none for an invoice without attachments,
// for a simplified one, or with the box unticked.
TEST_P(ImportEsecuzione, AnteprimaAllegati) {
    FatturaDiProva conAllegati = Fattura("2024-03-02", "FT1");
    AllegatoFE a;
    a.nome = QStringLiteral("contratto.txt");
    a.contenuto = "testo del contratto";
    conAllegati.allegati.push_back(a);
    FatturaDiProva semplificata = Fattura("2024-03-02", "FTS");
    semplificata.semplificata = true;
    const QString fa = Scrivi(QStringLiteral("F A.xml"), conAllegati.Xml());
    const QString fs = Scrivi(QStringLiteral("S.xml"), semplificata.Xml());
    const QString fn = Scrivi(QStringLiteral("N.xml"), Fattura("2024-03-02", "FTN").Xml());
    const QString cartella = programma + QStringLiteral("/Temp_Extract_Attachment/F_A_xml");
    struct Caso {
        QString file;
        bool spunta;
        QStringList attesi;
    };
    const Caso casi[] = {
        {fa, true, {programma + "/Temp/F A_xml.html", cartella}},
        {fa, false, {programma + "/Temp/F A_xml.html"}},
        {fn, true, {programma + "/Temp/N_xml.html"}},
        {fs, true, {programma + "/Temp/S_xml.html"}},   // the simplified format's page, no attachments
    };
    ASSERT_NO_FATAL_FAILURE(apri());
    for (const Caso& c : casi) {
        SCOPED_TRACE(QFileInfo(c.file).fileName().toStdString() + (c.spunta ? " ticked" : ""));
        aperti.clear();
        w->chkShowAllegati->setChecked(c.spunta);
        w->txtNomeFile->setText(c.file);
        w->MostraAnteprima();
        EXPECT_EQ(aperti, c.attesi);
    }
    EXPECT_EQ(Leggi(cartella + QStringLiteral("/contratto.txt")), QByteArray("testo del contratto"));
}

// The preview with attachments of a file that does not load: named once, by the
// file the user chose, in a box titled by the window; the XML itself is shown.
TEST_P(ImportEsecuzione, AnteprimaAllegatiDiUnFileNonCaricato) {
    const QString rotto = Scrivi(QStringLiteral("R.xml"), QByteArray("<FatturaElettronica><rotto"));
    ASSERT_NO_FATAL_FAILURE(apri());
    w->chkShowAllegati->setChecked(true);
    w->txtNomeFile->setText(rotto);
    ui.messages.clear();
    aperti.clear();
    w->MostraAnteprima();
    ASSERT_EQ(ui.messages.size(), 1u) << Messaggi().join('\n').toStdString();
    EXPECT_EQ(ui.lastMessage().title, w->windowTitle());
    EXPECT_TRUE(ui.lastMessage().prompt.startsWith("Impossibile caricare il file XML '" + rotto + "': "))
        << ui.lastMessage().prompt.toStdString();
    EXPECT_EQ(aperti.size(), 1);
}

// From the journal window: a folder imported, its log shown, the first
// registration brought into the journal's number field.
TEST_P(ImportEsecuzione, DallaPrimaNota) {
    if (!FormRegistry::Exists(QStringLiteral("frmImportFattureXML")))
        FormRegistry::Register(QStringLiteral("frmImportFattureXML"), [] { return new frmImportFattureXML; });
    struct Via {
        ~Via() { FormRegistry::Unregister(QStringLiteral("frmImportFattureXML")); }
    } via;
    Scrivi(QStringLiteral("B.xml"), Fattura("2024-01-10", "FT1").Xml());
    Scrivi(QStringLiteral("C.xml"), Fattura("2024-02-11", "FT2").Xml());
    frmPrimaNota prima;
    ASSERT_NO_FATAL_FAILURE(MostraPrimaNota(prima));
    ASSERT_TRUE(prima.Strumento(QStringLiteral("mnuImportFattureXML"))->Enabled());
    bool aperta = false;
    rispondiDialogo<frmImportFattureXML>([&](frmImportFattureXML* f) {
        aperta = true;
        f->tabStandard->setCurrentIndex(1);
        f->txtCartella->setText(sorgente);
        f->Elabora();
    });
    prima.Strumento(QStringLiteral("mnuImportFattureXML"))->action()->trigger();
    QApplication::processEvents();
    ASSERT_TRUE(aperta);
    QStringList esiti;
    for (const QString& r : Log())
        if (r.startsWith(QLatin1String("- Import file"))) esiti << r;
    EXPECT_EQ(esiti, (QStringList{"- Import file '" + sorgente + "/B.xml' eseguito con successo",
                                  "- Import file '" + sorgente + "/C.xml' eseguito con successo"}));
    const qint32 primo = vb::CLng(cn->Scalar("SELECT min([NumeroRegistrazione]) FROM [Prima Nota]"));
    ASSERT_GT(primo, 0);
    EXPECT_EQ(prima.txtNumeroReg->text(), QString::number(primo).rightJustified(5, QLatin1Char('0')));
}

// The same run on a desktop with no program for text: the log opens in the
// program's own viewer over the import window; the import window then closes
// under it, the viewer stays to be read, and the journal gets the registration.
TEST_P(ImportEsecuzione, DallaPrimaNotaConVisualizzatore) {
    if (!FormRegistry::Exists(QStringLiteral("frmImportFattureXML")))
        FormRegistry::Register(QStringLiteral("frmImportFattureXML"), [] { return new frmImportFattureXML; });
    struct Via {
        ~Via() {
            FormRegistry::Unregister(QStringLiteral("frmImportFattureXML"));
            mcr::RegistraGestoreDesktop(nullptr);
        }
    } via;
    mcr::RegistraGestoreDesktop([](const QString&) { return false; });
    QPointer<frmVisualizzaTesto> visualizzatore;
    bool visto = false;
    modRavoServer::RegistraApriDocumento([&](const QString& p) {
        aperti << p;
        mcr::MostraDocumento(nullptr, p);
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* v = qobject_cast<frmVisualizzaTesto*>(w); v && v->isVisible()) visualizzatore = v;
        visto = visualizzatore && qobject_cast<frmImportFattureXML*>(visualizzatore->parentWidget());
    });
    Scrivi(QStringLiteral("B.xml"), Fattura("2024-01-10", "FT1").Xml());
    frmPrimaNota prima;
    ASSERT_NO_FATAL_FAILURE(MostraPrimaNota(prima));
    rispondiDialogo<frmImportFattureXML>([&](frmImportFattureXML* f) {
        f->tabStandard->setCurrentIndex(1);
        f->txtCartella->setText(sorgente);
        f->Elabora();
    });
    prima.Strumento(QStringLiteral("mnuImportFattureXML"))->action()->trigger();
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(visto) << "the log was shown in the program's viewer over the import window";
    ASSERT_FALSE(visualizzatore.isNull()) << "the viewer outlives the import window";
    EXPECT_TRUE(visualizzatore->isVisible());
    EXPECT_TRUE(visualizzatore->txtTesto->toPlainText().contains("eseguito con successo"));
    visualizzatore->cmdChiudi->click();
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(visualizzatore.isNull());
    const qint32 primo = vb::CLng(cn->Scalar("SELECT min([NumeroRegistrazione]) FROM [Prima Nota]"));
    ASSERT_GT(primo, 0);
    EXPECT_EQ(prima.txtNumeroReg->text(), QString::number(primo).rightJustified(5, QLatin1Char('0')));
}

// A signed single file that is a reverse-charge invoice once unwrapped needs the
// reverse-charge defaults before its import, as a plain one does; an ordinary
// signed invoice does not.
TEST_P(ImportEsecuzione, FirmatoReverseChargeSenzaDefault) {
    Scelta(kPrefisso + "sottoconto clienti", "");
    const FatturaDiProva rc = FatturaReverseCharge("2024-03-02", "FTRC1");
    const QString firmato = Scrivi(QStringLiteral("RC.xml.p7m"), Firma(rc.Xml()));
    ASSERT_NO_FATAL_FAILURE(ElaboraFile(firmato));
    EXPECT_EQ(Messaggi(), QStringList{QStringLiteral(
                              "Indicare il sottoconto clienti da utilizzare per le fatture con reverse charge")});
    EXPECT_EQ(w->tabStandard2->currentIndex(), 1);
    EXPECT_TRUE(w->txtSottoconto[5]->hasFocus());
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(QFile::exists(firmato));
    EXPECT_EQ(UltimaRegistrazione(), 0);

    const QString ordinaria = Scrivi(QStringLiteral("OR.xml.p7m"), Firma(Fattura("2024-03-03", "FTOR1").Xml()));
    ui.messages.clear();
    w->txtNomeFile->setText(ordinaria);
    w->Elabora();
    QApplication::processEvents();
    EXPECT_TRUE(w->risultatoImport) << Messaggi().join(" | ").toStdString();
}

// A folder run asks for the reverse-charge defaults only when a reverse-charge
// invoice comes: without them a folder of ordinary invoices imports, and in a folder
// with both kinds the ordinary one imports while the other is logged and left.
TEST_P(ImportEsecuzione, CartellaReverseChargeSenzaDefault) {
    Scelta(kPrefisso + "sottoconto clienti", "");
    const auto corri = [&](const char* conti) {
        aperti.clear();
        apri();
        w->tabStandard->setCurrentIndex(1);
        w->txtCartella->setText(sorgente);
        w->Elabora();
        QApplication::processEvents();
        EXPECT_EQ(Messaggi().filter(QStringLiteral("reverse charge")), QStringList());
        EXPECT_TRUE(Messaggi().contains(QStringLiteral("Elaborazione completata\r") + QLatin1String(conti)))
            << Messaggi().join(" | ").toStdString();
    };
    Scrivi(QStringLiteral("A.xml"), Fattura("2024-03-02", "FTA1").Xml());
    corri("File importati: 1, non importati: 0.");
    EXPECT_TRUE(w->risultatoImport);
    EXPECT_EQ(UltimaRegistrazione(), 1);
    w.reset();

    const FatturaDiProva rc = FatturaReverseCharge("2024-03-04", "FTRC1");
    ASSERT_EQ(ErroriSchema(rc.Xml(), false), "");
    Scrivi(QStringLiteral("R.xml"), rc.Xml());
    Scrivi(QStringLiteral("O.xml"), Fattura("2024-03-05", "FTO1").Xml());
    corri("File importati: 1, non importati: 1.");
    const QStringList log = Log();
    const qsizetype r = log.indexOf(QStringLiteral("File: R.xml"));
    ASSERT_GE(r, 0) << log.join("\n").toStdString();
    EXPECT_EQ(log.mid(r + 1, 2),
              (QStringList{"- Indicare il sottoconto clienti da utilizzare per le fatture con reverse charge, "
                           "impossibile importare la fattura con reverse charge.",
                           "- Import file '" + sorgente + "/R.xml' fallito"}));
    EXPECT_TRUE(log.contains("- Import file '" + sorgente + "/O.xml' eseguito con successo"));
    EXPECT_EQ(UltimaRegistrazione(), 2);
    EXPECT_TRUE(QFile::exists(sorgente + "/R.xml"));
    EXPECT_FALSE(QFile::exists(sorgente + "/O.xml"));
}

// The preview of a simplified invoice is a page of the program's stylesheet; an
// ordinary one shows its withholding, social-security fund and stamp duty.
TEST_P(ImportEsecuzione, AnteprimaSemplificataERitenute) {
    FatturaDiProva s = Fattura("2024-03-02", "FS1");
    s.semplificata = true;
    s.tipo = QStringLiteral("TD07");
    ASSERT_EQ(ErroriSchema(s.Xml(), true), "");
    FatturaDiProva o = Fattura("2024-03-02", "FP1");
    o.ritenuta = QStringLiteral("47.11");
    o.cassa = QStringLiteral("40.00");
    o.bollo = QStringLiteral("2.00");
    ASSERT_EQ(ErroriSchema(o.Xml(), false), "");
    const QString fs = Scrivi(QStringLiteral("S.xml"), s.Xml());
    const QString fo = Scrivi(QStringLiteral("P.xml"), o.Xml());
    apri();
    struct Caso {
        QString file;
        QStringList testi;
    };
    const Caso casi[] = {
        {fs, {"FS1", "Servizio", "122.00"}},
        {fo, {"Ritenuta", "47.11", "RT01", "Cassa previdenziale", "TC22", "40.00", "Bollo", "2.00"}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.file.toStdString());
        aperti.clear();
        w->txtNomeFile->setText(c.file);
        w->MostraAnteprima();
        ASSERT_EQ(aperti.size(), 1);
        ASSERT_TRUE(aperti[0].endsWith(QLatin1String(".html"))) << aperti[0].toStdString();
        const QByteArray html = Leggi(aperti[0]);
        for (const QString& t : c.testi) EXPECT_TRUE(html.contains(t.toUtf8())) << t.toStdString();
    }
    EXPECT_EQ(Leggi(QDir(programma).filePath(QStringLiteral("fatturapa_semplificata_v1.0.xsl"))),
              mcr::FoglioStileFatturaPA());
    EXPECT_TRUE(ui.messages.empty());
}

// A folder run on a full disk: the log's file takes its first lines and no more; the
// run shows every line from memory instead of the cut file, and its end says how
// many files were imported and how many not, and that the log could not be written.
TEST_P(ImportEsecuzione, CartellaSuDiscoPieno) {
    struct Spazio {
        ~Spazio() {
            LogImportFE::SpazioDisco = -1;
            frmImportFattureXML::MostraLogInMemoria = m_mostra;
        }
        decltype(frmImportFattureXML::MostraLogInMemoria) m_mostra = frmImportFattureXML::MostraLogInMemoria;
    } spazio;
    QStringList mostrate;
    QString nota;
    frmImportFattureXML::MostraLogInMemoria = [&](QWidget*, const QString&, const QString& n, const QStringList& r) {
        nota = n;
        mostrate = r;
    };
    Scrivi(QStringLiteral("A.xml"), Fattura("2024-01-10", "FT1").Xml());
    Scrivi(QStringLiteral("B.xml"), Fattura("2024-01-11", "FT2").Xml());
    for (const char* nome : {"C.xml", "D.xml", "E.xml", "F.xml"}) Scrivi(QLatin1String(nome), "<?xml version=\"1.0\"?><Nota/>");
    LogImportFE::SpazioDisco = 200;   // the header's first line and part of the second
    ASSERT_NO_FATAL_FAILURE(apri());
    w->tabStandard->setCurrentIndex(1);
    w->txtCartella->setText(sorgente);
    w->Elabora();
    QApplication::processEvents();
    EXPECT_TRUE(Log().isEmpty()) << "the cut file is not shown";
    const QStringList file = QDir(programma + "/Temp").entryList({"ImportFatturaXML_PrimaNota*"}, QDir::Files);
    ASSERT_EQ(file.size(), 1);
    EXPECT_EQ(QFileInfo(programma + "/Temp/" + file[0]).size(), 200);
    EXPECT_TRUE(nota.startsWith(QStringLiteral("Impossibile scrivere il file di log '"))) << nota.toStdString();
    EXPECT_TRUE(nota.endsWith(QStringLiteral("' (spazio su disco esaurito): le righe sono mostrate dalla memoria.")));
    ASSERT_GE(mostrate.size(), 3);
    EXPECT_EQ(mostrate[0], QString(118, QLatin1Char('*')));
    EXPECT_EQ(mostrate.filter(QStringLiteral("' eseguito con successo")).size(), 2) << mostrate.join('\n').toStdString();
    EXPECT_EQ(mostrate.filter(QStringLiteral("' fallito, il file selezionato non è di tipo fattura elettronica")).size(), 4);
    EXPECT_EQ(UltimaRegistrazione(), 2);
    ASSERT_FALSE(ui.messages.empty());
    EXPECT_EQ(ui.messages.back().prompt,
              QStringLiteral("Elaborazione completata\rFile importati: 2, non importati: 4.\rImpossibile scrivere il file "
                             "di log (spazio su disco esaurito): le sue righe sono state mostrate dalla memoria."));
    EXPECT_EQ(ui.messages.back().style & 0xF0, int(vbExclamation));
}

// A run killed at its third invoice leaves behind what it did: at that moment the
// log on disk holds the lines of the first two and their files are already moved,
// so the next run does not meet them again.
TEST_P(ImportEsecuzione, CartellaFermataAllaTerzaFattura) {
    QuattroFattureTerzaAltrui();
    QStringList suDisco, rimasti;
    {
        AllaTerza domande;
        domande.azione = [&] {
            for (const QString& f : QDir(programma + "/Temp").entryList({"ImportFatturaXML_PrimaNota*"}, QDir::Files)) {
                QFile log(programma + "/Temp/" + f);
                if (log.open(QIODevice::ReadOnly)) suDisco << QString::fromUtf8(log.readAll()).split('\n');
            }
            rimasti = QDir(sorgente).entryList(QDir::Files);
        };
        domande.answer(vbOK);   // the notice of the moves
        domande.answer(vbNo);
        ASSERT_NO_FATAL_FAILURE(apri());
        w->tabStandard->setCurrentIndex(1);
        w->txtCartella->setText(sorgente);
        w->Elabora();
        QApplication::processEvents();
        setUserInterface(&ui);
        ASSERT_FALSE(domande.messages.empty());
        EXPECT_EQ(domande.messages.back().prompt, QStringLiteral("Elaborazione completata\rFile importati: 3, non importati: 1."));
        // The question is the import window's, titled by it.
        const auto domanda = std::find_if(domande.messages.begin(), domande.messages.end(), [](const auto& m) {
            return m.prompt.contains(QLatin1String("cessionario diverso"));
        });
        ASSERT_NE(domanda, domande.messages.end());
        EXPECT_EQ(domanda->title, w->windowTitle());
    }
    setUserInterface(&ui);
    EXPECT_TRUE(suDisco.contains("- Import file '" + sorgente + "/A.xml' eseguito con successo")) << suDisco.join('\n').toStdString();
    EXPECT_TRUE(suDisco.contains("- Import file '" + sorgente + "/B.xml' eseguito con successo"));
    EXPECT_EQ(rimasti, (QStringList{"C.xml", "D.xml"}));
    for (const char* nome : {"A.xml", "B.xml", "D.xml"}) EXPECT_TRUE(QFile::exists(conservate + "/" + nome)) << nome;
    EXPECT_TRUE(QFile::exists(sorgente + "/C.xml"));
}

// The server's connection lost at the third invoice, and the server taking no new
// session: that invoice and the next are not imported, the two before stay registered and are moved, and the run ends as any
// run, with its log and its count. The file kind has no connection to lose.
TEST_P(ImportEsecuzione, CartellaConnessionePersaAllaTerzaFattura) {
    if (!isPostgres()) GTEST_SKIP() << "a connection to lose exists on the server kind only";
    QuattroFattureTerzaAltrui();
    const QString pid = vb::AsText(cn->Scalar("SELECT pg_backend_pid()"));
    const QString database = vb::AsText(cn->Scalar("SELECT current_database()"));
    const db::ConnectionPtr altra = openAgain();
    // The server's own database, from which the company's can be closed to new sessions:
    // the program opens a lost connection again when it can, so the server refuses it.
    db::ServerParams esterno = serverParams();
    esterno.database = QStringLiteral("postgres");
    const db::ConnectionPtr amministra = db::Connection::OpenServer(esterno);
    struct Riapri {
        db::ConnectionPtr a;
        QString db;
        ~Riapri() { a->Execute(QStringLiteral("ALTER DATABASE \"%1\" ALLOW_CONNECTIONS true").arg(db)); }
    } riapri{amministra, database};
    QString finale;
    {
        AllaTerza domande;
        domande.azione = [&] {
            amministra->Execute(QStringLiteral("ALTER DATABASE \"%1\" ALLOW_CONNECTIONS false").arg(database));
            altra->Execute(QStringLiteral("SELECT pg_terminate_backend(%1)").arg(pid));
        };
        domande.answer(vbOK);   // the notice of the moves
        domande.answer(vbYes);  // go on with the third: its save meets the lost connection
        ASSERT_NO_FATAL_FAILURE(apri());
        w->tabStandard->setCurrentIndex(1);
        w->txtCartella->setText(sorgente);
        try {
            w->Elabora();
        } catch (const std::exception&) {
            // closing the window after the run stores its choices: the connection is gone
        }
        QApplication::processEvents();
        setUserInterface(&ui);
        for (const auto& m : domande.messages)
            if (m.prompt.startsWith(QLatin1String("Elaborazione"))) finale = m.prompt;
    }
    setUserInterface(&ui);
    EXPECT_EQ(finale, QStringLiteral("Elaborazione completata\rFile importati: 2, non importati: 2."));
    const QStringList log = Log();
    EXPECT_TRUE(log.contains("- Import file '" + sorgente + "/B.xml' eseguito con successo")) << log.join('\n').toStdString();
    EXPECT_EQ(log.filter(QStringLiteral("- Errore durante l'importazione del file '")).size(), 2) << log.join('\n').toStdString();
    for (const char* nome : {"A.xml", "B.xml"}) EXPECT_TRUE(QFile::exists(conservate + "/" + nome)) << nome;
    for (const char* nome : {"C.xml", "D.xml"}) EXPECT_TRUE(QFile::exists(sorgente + "/" + nome)) << nome;
    EXPECT_EQ(vb::CLng(altra->Scalar("SELECT count(DISTINCT [NumeroRegistrazione]) FROM [Prima Nota]")), 2);
    w.reset();
    cn = altra;   // the fixture's own is gone
}

// The open company's own database chosen as the invoice, by its name and by a ".xml"
// link to it, for the reverse-charge mark, the run and the preview: read through the
// engine, so the process keeps its lock and another program still sees what the
// company writes.
TEST_P(ImportEsecuzione, IlDatabaseDellAziendaApertaTieneIlLock) {
    const QString archivio = dir.filePath(QStringLiteral("DEMARCHI.MDB"));
    const QString collegamento = dir.filePath(QStringLiteral("fattura.xml"));
    const db::ConnectionPtr azienda = db::Connection::CreateFile(archivio);
    ASSERT_TRUE(QFile::link(archivio, collegamento));
    ASSERT_NO_FATAL_FAILURE(apri());
    w->chkShowAllegati->setChecked(true);
    EXPECT_EQ(ScrittureVisteDaAltri(azienda, archivio,
                                    [&] {
                                        for (const QString& scelto : {archivio, collegamento}) {
                                            w->txtNomeFile->setText(scelto);
                                            w->AggiornaIndicatoreReverseCharge();
                                            w->Elabora();
                                            w->MostraAnteprima();
                                        }
                                    }),
              "");
    EXPECT_TRUE(LockDelProcesso(archivio));
    EXPECT_TRUE(aperti.contains(collegamento)) << aperti.join('\n').toStdString();
    EXPECT_EQ(UltimaRegistrazione(), 0);
    azienda->Close();
}

RAVO_BOTH_KINDS(ImportEsecuzione);

} // namespace
