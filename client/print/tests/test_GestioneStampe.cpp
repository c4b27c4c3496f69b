// The stored-prints and PDF-documents windows and the print object's operations
// over them: stored prints sent to a destination again, other files to the
// desktop, signed ".p7m" files opened through a copy of their content.
#include "AltroProgramma.h"
#include "FirmaDiProva.h"
#include "DestinazioneTestEnv.h"
#include "KelmoTestEnv.h"
#include "ReportTestEnv.h"
#include "controls/ActiveBar.h"
#include "print/FirmaP7M.h"
#include "print/PageDocument.h"
#include "print/StampaTesto.h"
#include "print/arKelmoReport.h"
#include "print/clsKelmo.h"
#include "print/frmGestioneFile.h"
#include "print/frmMessaggioEmail.h"
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QStringDecoder>
#include <QUrl>
#include <openssl/bio.h>
#include <openssl/cms.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

using namespace ravo;
using namespace ravo::client;

namespace {

const QByteArray kLayout = R"(<?xml version="1.0" encoding="UTF-8"?>
<RavoReport version="1">
  <Page width="11906" height="16838" marginLeft="567" marginTop="567" marginRight="567" marginBottom="567"/>
  <Detail name="Corpo" height="250">
    <TextBox name="txtDescrizione" fieldName="Descrizione" left="200" top="0" width="5000" height="250"/>
    <DataControl name="DAODataControl1" recordSource="SELECT 1"/>
  </Detail>
</RavoReport>)";

using Pagine = std::vector<std::vector<QString>>;

Pagine testi(const print::PageDocument& d)
{
    Pagine r;
    for (qint32 p = 0; p < d.PageCount(); ++p)
        r.push_back(test::SoloTesti(d, p));
    return r;
}

class GestioneStampe : public test::KelmoTest {
protected:
    void SetUp() override
    {
        test::KelmoTest::SetUp();
        QDir().mkpath(stampe());
        // The window "shown": the file named in `scelta` selected, then Ok; an empty
        // name closes with "&Chiudi".
        frmGestioneFile::RegistraMostra([this](frmGestioneFile& f) {
            cartelle << f.CurrentDirectory();
            finestre << f.objectName();
            if (scelta.isEmpty()) {
                f.Esci();
                return;
            }
            ASSERT_TRUE(f.SelezionaFile(scelta)) << scelta.toStdString();
            f.Ok();
        });
        clsKelmo::RegistraStampa([this](const print::PageDocument& d) { stampate.push_back(testi(d)); });
    }
    void TearDown() override
    {
        frmGestioneFile::RegistraMostra({});
        frmKelmoGestioneStampe::RegistraSceltaFile({});
        frmMessaggioEmail::RegistraMostra({});
        test::KelmoTest::TearDown();
    }
    QString stampe() const { return home() + QStringLiteral("/Stampe"); }
    QString temp() const { return home() + QStringLiteral("/Temp"); }
    // Runs ManageFilePrinted, answering the destination dialog with `passo`.
    size_t gestisci(test::CopioneDestinazione::Passo passo)
    {
        test::CopioneDestinazione copione({std::move(passo)});
        clsKelmo k;
        k.ManageFilePrinted(nullptr);
        return copione.mostrati();
    }
    static test::CopioneDestinazione::Passo stampante(bool* fileSpento = nullptr)
    {
        return [fileSpento](frmKelmoDestinazioneStampa& f) {
            if (fileSpento)
                *fileSpento = !f.findChild<QRadioButton*>(QStringLiteral("optTipoStampa(2)"))->isEnabled();
            f.findChild<QRadioButton*>(QStringLiteral("optTipoStampa(0)"))->click();
            f.Ok();
        };
    }
    // The local files handed to the desktop.
    QStringList apertiLocali() const
    {
        QStringList r;
        for (const QString& u : aperti)
            r << QUrl(u).toLocalFile();
        return r;
    }
    QStringList fileIn(const QString& cartella) const
    {
        return QDir(cartella).entryList(QDir::Files, QDir::Name);
    }

    QString scelta;
    QStringList cartelle, finestre;
    std::vector<Pagine> stampate;
};

TEST_F(GestioneStampe, DocumentoDisegnatoMemorizzatoTornaAllaStampanteConLeStessePagine)
{
    clsKelmo k;
    k.StartDoc();
    k.DrawText(QStringLiteral("Pagina uno"));
    k.NewPage();
    k.DrawText(QStringLiteral("Pagina due"));
    k.setPrintDestination(3);
    k.setFileName(stampe() + QStringLiteral("/mastrino.Ant"));
    k.EndDoc();
    const Pagine originale = testi(k.Documento());
    ASSERT_EQ(originale.size(), 2u);

    scelta = QStringLiteral("mastrino.Ant");
    bool fileSpento = false;
    EXPECT_EQ(gestisci(stampante(&fileSpento)), 1u);
    EXPECT_TRUE(fileSpento) << "a stored print is not saved to a file again";
    EXPECT_EQ(cartelle, QStringList{stampe()});
    EXPECT_EQ(finestre, QStringList{QStringLiteral("frmKelmoGestioneStampe")});
    ASSERT_EQ(stampate.size(), 1u);
    EXPECT_EQ(stampate[0], originale);
    EXPECT_TRUE(aperti.isEmpty());

    // The destination dialog cancelled: nothing goes out.
    stampate.clear();
    EXPECT_EQ(gestisci([](frmKelmoDestinazioneStampa& f) { f.close(); }), 1u);
    EXPECT_TRUE(stampate.empty());
}

TEST_F(GestioneStampe, FileDiReportMemorizzatoTornaAllaStampante)
{
    const QString layout = home() + QStringLiteral("/Stampa prova.xml");
    test::ScriviFile(layout, kLayout);
    arKelmoReport r;
    QString errore;
    ASSERT_TRUE(r.Carica(layout, &errore)) << errore.toStdString();
    std::vector<std::vector<Variant>> righe;
    for (int i = 0; i < 130; ++i)
        righe.push_back({Variant(QStringLiteral("Riga %1").arg(i))});
    test::RigheInMemoria fonte({QStringLiteral("Descrizione")}, std::move(righe));
    r.Run(fonte);
    ASSERT_GT(r.Documento().PageCount(), 1);
    const Pagine originale = testi(r.Documento());
    ASSERT_TRUE(r.Salva(stampe() + QStringLiteral("/report.XML"), &errore)) << errore.toStdString();

    scelta = QStringLiteral("report.XML");
    EXPECT_EQ(gestisci(stampante()), 1u);
    ASSERT_EQ(stampate.size(), 1u);
    EXPECT_EQ(stampate[0], originale);
}

TEST_F(GestioneStampe, AltriFileVannoAlProgrammaDelDesktop)
{
    for (const char* nome : {"elenco.txt", "senza", "fattura.pdf", "tabella.HTML", "foglio.xls"}) {
        SCOPED_TRACE(nome);
        test::ScriviFile(stampe() + QLatin1Char('/') + QLatin1String(nome), "x");
        aperti.clear();
        ui->messages.clear();
        scelta = QLatin1String(nome);
        EXPECT_EQ(gestisci(stampante()), 0u) << "no destination dialog";
        EXPECT_EQ(aperti.size(), 1);
        EXPECT_TRUE(aperti.value(0).endsWith(QLatin1String(nome)));
        EXPECT_TRUE(ui->messages.empty());
    }
    apreConSuccesso = false;
    gestisci(stampante());
    ASSERT_EQ(ui->messages.size(), 1u);
    // The message says where the file is.
    EXPECT_EQ(ui->messages[0].prompt,
              QStringLiteral("Impossibile individuare un programma per visualizzare il file richiesto.\r"
                             "Il file si trova in:\r") + QFileInfo(stampe() + QStringLiteral("/foglio.xls")).absoluteFilePath());
    EXPECT_EQ(ui->messages[0].title, QStringLiteral("Gestione stampe"));

    // The PDF window hands whatever it is given to the desktop.
    const QString pdf = home() + QStringLiteral("/Documenti PDF");
    test::ScriviFile(pdf + QStringLiteral("/DOC_1.PDF"), "%PDF");
    ui->messages.clear();
    aperti.clear();
    scelta = QStringLiteral("DOC_1.PDF");
    clsKelmo k;
    k.ManageFilePdf(nullptr);
    EXPECT_EQ(cartelle.last(), pdf);
    EXPECT_EQ(finestre.last(), QStringLiteral("frmGestioneDocumentiPDF"));
    ASSERT_EQ(aperti.size(), 1);
    EXPECT_TRUE(aperti[0].endsWith(QLatin1String("DOC_1.PDF")));
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_EQ(ui->messages[0].prompt, QStringLiteral("Installare nel PC Adobe Acrobat oppure Adobe Acrobat Reader\r"
                                                     "Il file si trova in:\r") + pdf + QStringLiteral("/DOC_1.PDF"));
    EXPECT_EQ(ui->messages[0].title, QStringLiteral("Gestione file PDF"));

    // Closed with "&Chiudi": nothing opens.
    aperti.clear();
    scelta.clear();
    k.ManageFilePdf(nullptr);
    gestisci(stampante());
    EXPECT_TRUE(aperti.isEmpty());
    EXPECT_TRUE(stampate.empty());
}

TEST_F(GestioneStampe, FinestraCartellaSelezioneCancellazioneEInvio)
{
    frmKelmoGestioneStampe f;
    // A missing folder is shown as asked and lists nothing: not the program folder's files.
    test::ScriviFile(home() + QStringLiteral("/Aziatti.ini"), "x");
    f.setCurrentDirectory(home() + QStringLiteral("/non esiste"));
    EXPECT_EQ(f.CurrentDirectory(), home() + QStringLiteral("/non esiste"));
    EXPECT_EQ(f.findChild<QLineEdit*>(QStringLiteral("txtPercorso"))->text(),
              QDir::toNativeSeparators(home() + QStringLiteral("/non esiste")));
    EXPECT_EQ(f.findChild<QListWidget*>(QStringLiteral("filListaFile"))->count(), 0);

    test::ScriviFile(stampe() + QStringLiteral("/b.ant"), "x");
    test::ScriviFile(stampe() + QStringLiteral("/A.txt"), "x");
    f.setCurrentDirectory(stampe());
    auto* lista = f.findChild<QListWidget*>(QStringLiteral("filListaFile"));
    ASSERT_EQ(lista->count(), 2);
    EXPECT_EQ(lista->item(0)->text(), QStringLiteral("A.txt"));

    // Nothing selected: Ok, delete and mail say so and change nothing.
    f.Ok();
    f.InviaFile();
    ui->answer(vbYes);
    f.EliminaFile();
    ASSERT_EQ(ui->messages.size(), 4u);
    EXPECT_EQ(ui->messages[0].prompt, QStringLiteral("Selezionare il file da gestire."));
    EXPECT_EQ(ui->messages[0].title, QStringLiteral("Gestione stampe"));
    EXPECT_EQ(ui->messages[1].prompt, QStringLiteral("Selezionare il file da invare."));
    EXPECT_EQ(ui->messages[2].prompt, QStringLiteral("Sei sicuro?"));
    EXPECT_EQ(ui->messages[3].prompt, QStringLiteral("Errore non gestito. Codice: 53"));
    EXPECT_EQ(f.fileName(), QString());
    EXPECT_EQ(lista->count(), 2);

    // Mail: the message window filled with the file.
    QStringList allegati;
    QString oggetto;
    frmMessaggioEmail::RegistraMostra([&](frmMessaggioEmail& m) {
        allegati = m.findChild<QListWidget*>(QStringLiteral("lstAllegati")) ? [&] {
            QStringList v;
            auto* l = m.findChild<QListWidget*>(QStringLiteral("lstAllegati"));
            for (int i = 0; i < l->count(); ++i)
                v << l->item(i)->text();
            return v;
        }() : QStringList();
        oggetto = m.findChild<QLineEdit*>(QStringLiteral("txtOggetto"))->text();
    });
    ASSERT_TRUE(f.SelezionaFile(QStringLiteral("b.ant")));
    ui->answer(vbYes);
    f.InviaFile();
    EXPECT_EQ(oggetto, QStringLiteral("Invio in corso posta elettronica: b.ant"));
    ASSERT_EQ(allegati.size(), 1);
    EXPECT_TRUE(allegati[0].contains(QLatin1String("b.ant")));

    // Delete: No keeps the file, Yes removes it and the list follows.
    ui->answer(vbNo);
    f.EliminaFile();
    EXPECT_TRUE(QFileInfo::exists(stampe() + QStringLiteral("/b.ant")));
    ui->answer(vbYes);
    f.EliminaFile();
    EXPECT_FALSE(QFileInfo::exists(stampe() + QStringLiteral("/b.ant")));
    EXPECT_EQ(lista->count(), 1);

    // A double click is Ok.
    ASSERT_TRUE(f.SelezionaFile(QStringLiteral("A.txt")));
    Q_EMIT lista->itemDoubleClicked(lista->item(0));
    EXPECT_EQ(f.fileName(), stampe() + QStringLiteral("/A.txt"));
    // "&Chiudi" after a choice leaves no result.
    f.Esci();
    EXPECT_EQ(f.fileName(), QString());
    // The PDF window has no ".p7m" tool.
    frmGestioneDocumentiPDF p;
    EXPECT_EQ(p.acbControlli->Tool(QStringLiteral("tlbStandard"), QStringLiteral("mnuDecodificaP7M")), nullptr);
    EXPECT_NE(f.acbControlli->Tool(QStringLiteral("tlbStandard"), QStringLiteral("mnuDecodificaP7M")), nullptr);
}

// With no folder yet, both windows create theirs on first use and list it, empty:
// the data folder's own files (databases, settings) are never offered for deletion.
TEST_F(GestioneStampe, CartelleCreateAlPrimoUsoENullaAlDiFuori)
{
    QDir(stampe()).removeRecursively();
    test::ScriviFile(home() + QStringLiteral("/Ravo.mdb"), "x");
    test::ScriviFile(home() + QStringLiteral("/Aziatti.ini"), "x");
    int elencati = -1;
    frmGestioneFile::RegistraMostra([&](frmGestioneFile& f) {
        cartelle << f.CurrentDirectory();
        elencati = f.findChild<QListWidget*>(QStringLiteral("filListaFile"))->count();
        f.Esci();
    });
    clsKelmo k;
    k.ManageFilePrinted(nullptr);
    EXPECT_TRUE(QFileInfo(stampe()).isDir());
    EXPECT_EQ(elencati, 0);
    elencati = -1;
    k.ManageFilePdf(nullptr);
    EXPECT_TRUE(QFileInfo(home() + QStringLiteral("/Documenti PDF")).isDir());
    EXPECT_EQ(elencati, 0);
    EXPECT_EQ(cartelle, (QStringList{stampe(), home() + QStringLiteral("/Documenti PDF")}));
    EXPECT_TRUE(QFileInfo::exists(home() + QStringLiteral("/Ravo.mdb")));
    EXPECT_TRUE(ui->messages.empty());
}

TEST_F(GestioneStampe, FileFirmatiP7MApertiDaUnaCopiaDelContenuto)
{
    const QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><p:FatturaElettronica>Totale 100,00</p:FatturaElettronica>";
    const QByteArray der = test::Firma(xml);
    const QString valido = home() + QStringLiteral("/a.xml.P7M");
    test::ScriviFile(valido, der);
    QByteArray alterato = der;
    const qsizetype pos = alterato.indexOf("100,00");
    ASSERT_GT(pos, 0);
    alterato[pos] = '9';
    const QString manomesso = home() + QStringLiteral("/b.xml.p7m");
    test::ScriviFile(manomesso, alterato);
    const QString pem = home() + QStringLiteral("/c.txt.p7m");
    test::ScriviFile(pem, test::Firma("testo firmato", true));
    const QString nonCms = home() + QStringLiteral("/d.p7m");
    test::ScriviFile(nonCms, "non sono una busta firmata");

    frmKelmoGestioneStampe f;
    QString scelto;
    frmKelmoGestioneStampe::RegistraSceltaFile([&](QWidget*) { return scelto; });
    auto decodifica = [&](const QString& file) {
        scelto = file;
        aperti.clear();
        ui->messages.clear();
        f.DecodificaP7M();
    };

    // Valid: the content in a copy named after it, the same extension, no warning.
    decodifica(valido);
    ASSERT_EQ(aperti.size(), 1);
    const QString copia = apertiLocali()[0];
    EXPECT_TRUE(QFileInfo(copia).fileName().startsWith(QLatin1String("a_"))) << copia.toStdString();
    EXPECT_EQ(QFileInfo(copia).suffix(), QStringLiteral("xml"));
    EXPECT_EQ(QFileInfo(copia).absolutePath(), temp());
    EXPECT_EQ(leggi(copia), xml);
    EXPECT_TRUE(ui->messages.empty());
    // A second extraction never overwrites the first.
    decodifica(valido);
    ASSERT_EQ(aperti.size(), 1);
    EXPECT_NE(apertiLocali()[0], copia);
    EXPECT_EQ(leggi(copia), xml);

    // Altered content: shown, with the warning.
    decodifica(manomesso);
    ASSERT_EQ(aperti.size(), 1);
    EXPECT_TRUE(leggi(apertiLocali()[0]).contains("900,00"));
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_EQ(ui->messages[0].prompt, QStringLiteral("Firma non valida: il contenuto potrebbe essere stato alterato."));

    // PEM is read as well.
    decodifica(pem);
    ASSERT_EQ(aperti.size(), 1);
    EXPECT_EQ(leggi(apertiLocali()[0]), QByteArray("testo firmato"));
    EXPECT_TRUE(ui->messages.empty());

    // Not a signed file: the extraction message, nothing opened, no copy left.
    const QStringList prima = fileIn(temp());
    decodifica(nonCms);
    EXPECT_TRUE(aperti.isEmpty());
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_TRUE(ui->messages[0].prompt.startsWith(QStringLiteral("Impossibile estrarre il contenuto del file '")));
    EXPECT_EQ(fileIn(temp()), prima);

    // A path that is gone.
    decodifica(home() + QStringLiteral("/sparito.p7m"));
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_EQ(ui->messages[0].prompt,
              QStringLiteral("File inesistente o percorso non accessibile. Indicare un percorso valido."));
    // Cancelled prompt: nothing at all.
    decodifica(QString());
    EXPECT_TRUE(ui->messages.empty());
    EXPECT_TRUE(aperti.isEmpty());
}


// A target that would be empty, or the source itself, is refused before anything is
// removed: a source named "ab" (its name less four characters is no name) stays.
TEST_F(GestioneStampe, EstrazioneP7MSenzaDestinazioneValida)
{
    const QByteArray der = test::Firma("contenuto");
    const QString cartellaDiPrima = QDir::currentPath();
    QDir::setCurrent(home());
    struct Caso { const char* sorgente; const char* destinazione; };
    for (const Caso& c : {Caso{"ab", ""}, Caso{"x.p7", ""}, Caso{"c.p7m", "c.p7m"}, Caso{"d.p7m", "./d.p7m"}}) {
        const QString sorgente = QLatin1String(c.sorgente);   // as typed, from the current folder
        test::ScriviFile(home() + QLatin1Char('/') + sorgente, der);
        const QString destinazione = *c.destinazione ? QDir(home()).filePath(QLatin1String(c.destinazione)) : QString();
        EXPECT_FALSE(client::EstraiFileP7M(sorgente, destinazione)) << c.sorgente;
        EXPECT_EQ(leggi(home() + QLatin1Char('/') + sorgente), der) << c.sorgente << ": the source is kept whole";
    }
    // A usable target still works, and replaces what was there.
    const QString buona = home() + QStringLiteral("/e.txt.p7m");
    test::ScriviFile(buona, der);
    test::ScriviFile(home() + QStringLiteral("/e.txt"), "vecchio");
    bool valida = false;
    EXPECT_TRUE(client::EstraiFileP7M(buona, QString(), &valida));
    EXPECT_TRUE(valida);
    EXPECT_EQ(leggi(home() + QStringLiteral("/e.txt")), QByteArray("contenuto"));
    QDir::setCurrent(cartellaDiPrima);
}
// The open company's own database chosen for decoding, by its name and by a ".p7m"
// link to it: read through the engine, so the process keeps its lock and another
// program still sees what the company writes.
TEST_F(GestioneStampe, DecodificaDelDatabaseDellAziendaApertaTieneIlLock)
{
    const QString archivio = home() + QStringLiteral("/DEMARCHI.MDB"), firmato = home() + QStringLiteral("/DEMARCHI.MDB.p7m");
    const db::ConnectionPtr cn = db::Connection::CreateFile(archivio);
    ASSERT_TRUE(QFile::link(archivio, firmato));
    frmKelmoGestioneStampe f;
    QString scelto;
    frmKelmoGestioneStampe::RegistraSceltaFile([&](QWidget*) { return scelto; });
    EXPECT_EQ(test::ScrittureVisteDaAltri(cn, archivio,
                                          [&] {
                                              for (const QString& c : {archivio, firmato}) {
                                                  scelto = c;
                                                  f.DecodificaP7M();
                                              }
                                          }),
              "");
    EXPECT_TRUE(test::LockDelProcesso(archivio));
    // The link is no signed file: the extraction refused, as for any such file.
    ASSERT_FALSE(ui->messages.empty());
    EXPECT_TRUE(ui->messages.back().prompt.startsWith(QStringLiteral("Impossibile estrarre il contenuto del file '")));
    // Loaded as a stored print or a report file, it is refused the same way.
    EXPECT_EQ(test::ScrittureVisteDaAltri(cn, archivio,
                                          [&] {
                                              print::PageDocument d;
                                              EXPECT_FALSE(d.Load(archivio));
                                              arKelmoReport r;
                                              EXPECT_FALSE(r.Carica(archivio));
                                              // Printed as a text file, it is read whole.
                                              clsKelmo k;
                                              EXPECT_EQ(modRavoClient::ComponiFileTesto(k, archivio, Variant(60),
                                                                                        QStringLiteral("Courier New"),
                                                                                        10, false, false),
                                                        modRavoClient::FileComposto::Composto);
                                              k.KillDoc();
                                          }),
              "");
    EXPECT_TRUE(test::LockDelProcesso(archivio));
    cn->Close();
}

TEST_F(GestioneStampe, DichiarazioneUtf16GestitaSuUnaCopia)
{
    frmKelmoGestioneStampe f;
    QString scelto;
    frmKelmoGestioneStampe::RegistraSceltaFile([&](QWidget*) { return scelto; });

    // Bytes really UTF-16: transcoded into UTF-8 on the copy; the user's file untouched.
    const QString testo = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?><a>Città</a>");
    QStringEncoder enc(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    const QByteArray utf16 = enc.encode(testo);
    const QString vero = home() + QStringLiteral("/vero.xml");
    test::ScriviFile(vero, utf16);
    scelto = vero;
    f.DecodificaP7M();
    ASSERT_EQ(aperti.size(), 1);
    EXPECT_NE(apertiLocali()[0], vero);
    EXPECT_EQ(QString::fromUtf8(leggi(apertiLocali()[0])),
              QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?><a>Città</a>"));
    EXPECT_EQ(leggi(vero), utf16);

    // Only the declaration says UTF-16: it alone changes, on a copy.
    const QByteArray dichiarato = "<?xml version=\"1.0\" encoding='utf-16'?>\r\n<a>x</a>";
    const QString falso = home() + QStringLiteral("/falso.xml");
    test::ScriviFile(falso, dichiarato);
    aperti.clear();
    scelto = falso;
    f.DecodificaP7M();
    ASSERT_EQ(aperti.size(), 1);
    EXPECT_EQ(leggi(apertiLocali()[0]), QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<a>x</a>"));
    EXPECT_EQ(leggi(falso), dichiarato);

    // A plain file opens as it is.
    const QString semplice = home() + QStringLiteral("/semplice.xml");
    test::ScriviFile(semplice, "<a/>");
    aperti.clear();
    scelto = semplice;
    f.DecodificaP7M();
    EXPECT_EQ(apertiLocali(), QStringList{semplice});
}

} // namespace
