// The invoice browser: the rows it lists for the files of a folder (signed ones
// unwrapped, other files by name and date only), the sorting of its columns by
// value, the choice it hands back and the ways it closes without one, and the
// import window's browse button that opens it on the folder of the import options.
#include "CartellaImmagini.h"
#include "FirmaDiProva.h"
#include "common/modComuniRavo.h"
#include "controls/ActiveBar.h"
#include "controls/FlexGrid.h"
#include "controls/modRavoClientFinestre.h"
#include "inputs/GroupBox.h"
#include "core/clsRiferimentiStandard.h"
#include "einvoice/tests/FatturaDiProva.h"
#include "einvoiceimport/frmBrowseFE.h"
#include "einvoiceimport/frmImportFattureXML.h"
#include "einvoiceimport/modSystemIcons.h"
#include "reference_tables/tests/ReferenceTest.h"
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

using namespace ravo;
using namespace ravo::client;
using namespace ravo::test;

namespace {

const QString kCaptionImport = QStringLiteral("Sfoglia fatture elettroniche cartella");
const QString kSelezionare = QStringLiteral("Selezionare il file da importare");

class BrowseFE : public AziendaTest {
public:
    void SetUp() override {
        AziendaTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(dir.isValid());
        // A company keeping its books in euro: amounts with two decimals.
        m_decimali = mrc::Decimali_importi;
        mrc::Decimali_importi = 2;
        m_home = qgetenv("RAVO_HOME");
        // The program folder of this test: the unwrapped copies land in its "Temp".
        qputenv("RAVO_HOME", dir.filePath(QStringLiteral("programma")).toUtf8());
        cartella = dir.filePath(QStringLiteral("ricevute"));
        QDir().mkpath(cartella);
        m_scegli = frmBrowseFE::ScegliCartella;
        m_mostra = frmImportFattureXML::MostraBrowser;
        modComuniRavo::RegistraApriUrl([this](const QString& u) {
            aperti << u;
            return true;
        });
    }
    void TearDown() override {
        w.reset();
        frmBrowseFE::ScegliCartella = m_scegli;
        frmImportFattureXML::MostraBrowser = m_mostra;
        modComuniRavo::RegistraApriUrl({});
        if (m_home.isNull()) qunsetenv("RAVO_HOME");
        else qputenv("RAVO_HOME", m_home);
        mrc::CodiceAziendaAttiva.clear();
        mrc::PathArchiviAzienda.clear();
        mrc::Decimali_importi = m_decimali;
        AziendaTest::TearDown();
    }
    // A file of the folder with its last change set.
    QString Scrivi(const QString& nome, const QByteArray& contenuto, const QDateTime& modifica,
                   const QString& dove = QString()) {
        const QString p = QDir(dove.isEmpty() ? cartella : dove).filePath(nome);
        QFile f(p);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenuto);
        f.close();
        EXPECT_TRUE(f.open(QIODevice::ReadWrite));
        EXPECT_TRUE(f.setFileTime(modifica, QFileDevice::FileModificationTime));
        return p;
    }
    static FatturaDiProva Fattura(const QString& numero, const QString& data, const QString& totale) {
        FatturaDiProva f;
        f.numero = numero;
        f.data = data;
        f.totale = totale;
        return f;
    }
    void apri(const QString& iniziale) {
        w = std::make_unique<frmBrowseFE>();
        w->SetDirectoryIniziale(iniziale);
        w->CaricaFattureCartella(iniziale);
        ASSERT_TRUE(MostraAttiva(w.get()));
        QApplication::processEvents();
    }
    QStringList Riga(int r) const {
        QStringList c;
        for (int k = 0; k < w->vsGriglia->Cols(); ++k) c << w->vsGriglia->TextMatrix(r, k);
        return c;
    }
    QStringList Colonna(int col) const {
        QStringList c;
        for (int r = 1; r < w->vsGriglia->Rows(); ++r) c << w->vsGriglia->TextMatrix(r, col);
        return c;
    }
    int RigaDi(const QString& nome) const {
        for (int r = 1; r < w->vsGriglia->Rows(); ++r)
            if (w->vsGriglia->TextMatrix(r, frmBrowseFE::colNome) == nome) return r;
        return -1;
    }
    QStringList Messaggi() {
        QStringList m;
        for (const auto& x : ui.messages) m << x.prompt;
        return m;
    }

    QTemporaryDir dir;
    QString cartella;
    std::unique_ptr<frmBrowseFE> w;
    QStringList aperti;

private:
    QByteArray m_home;
    qint16 m_decimali = 0;
    std::function<QString(QWidget*, const QString&)> m_scegli;
    std::function<void(frmBrowseFE&)> m_mostra;
};

const QDateTime kModifica(QDate(2025, 1, 3), QTime(10, 5));

// The four-file folder: an ordinary invoice, a signed simplified one, a file that
// is no XML and an XML that is no invoice; each row's cells, the icon of each type,
// and a confirmed signed row handing back the signed file's own path.
TEST_P(BrowseFE, CartellaQuattroFile) {
    FatturaDiProva a = Fattura(QStringLiteral("FT/12"), QStringLiteral("2024-03-02"), QStringLiteral("1234.50"));
    a.denominazioneCedente = QStringLiteral("Rossi | Figli Spa");
    a.denominazioneCessionario = QStringLiteral("Acquirente Srl");
    Scrivi(QStringLiteral("A.xml"), a.Xml(), kModifica);
    FatturaDiProva b = Fattura(QStringLiteral("S7"), QStringLiteral("2024-01-15"), QString());
    b.semplificata = true;
    b.denominazioneCedente.clear();
    b.cognomeCedente = QStringLiteral("Rossi");
    b.nomeCedente = QStringLiteral("Mario");
    b.denominazioneCessionario = QStringLiteral("Bianchi Snc");
    Scrivi(QStringLiteral("B.xml.p7m"), Firma(b.Xml()), kModifica.addDays(1));
    Scrivi(QStringLiteral("notes.pdf"), "%PDF-1.4", kModifica.addDays(2));
    Scrivi(QStringLiteral("C.xml"), "<?xml version=\"1.0\"?><Nota>non fattura</Nota>", kModifica.addDays(3));
    QDir().mkpath(QDir(cartella).filePath(QStringLiteral("sotto")));   // folders are not listed
    Scrivi(QStringLiteral(".nascosto.xml"), a.Xml(), kModifica);        // nor hidden files

    apri(cartella);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Selezione fattura elettronica cartella"));
    ASSERT_EQ(w->vsGriglia->Rows(), 5);
    EXPECT_EQ(Riga(0), (QStringList{"Nome file", "Ultima modifica", "Numero doc.", "Data doc.", "Cedente", "Cessionario",
                                    "Importo doc."}));
    EXPECT_EQ(Riga(1), (QStringList{"A.xml", "03/01/2025 10:05", "FT/12", "02/03/2024", "Rossi | Figli Spa",
                                    "Acquirente Srl", "1.234,50"}));
    EXPECT_EQ(Riga(2), (QStringList{"B.xml.p7m", "04/01/2025 10:05", "S7", "15/01/2024", "Rossi Mario", "Bianchi Snc",
                                    "0,00"}));
    EXPECT_EQ(Riga(3), (QStringList{"C.xml", "06/01/2025 10:05", "", "", " ", " ", "0,00"}));
    EXPECT_EQ(Riga(4), (QStringList{"notes.pdf", "05/01/2025 10:05", "", "", "", "", ""}));
    EXPECT_TRUE(ui.messages.empty()) << Messaggi().join(" | ").toStdString();
    // The signed file was unwrapped into the program's work folder.
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("programma/Temp/B.xml"))));
    for (int r = 1; r <= 4; ++r) {
        QIcon atteso;
        ASSERT_EQ(modSystemIcons::GetFileIcon(atteso, w->vsGriglia->TextMatrix(r, 0)), 0);
        EXPECT_EQ(w->vsGriglia->CellPicture(r, 0).cacheKey(), atteso.cacheKey()) << r;
        EXPECT_TRUE(w->vsGriglia->CellPicture(r, 1).isNull());
    }
    // The picture of the window at its default size, kept beside the test program.
    const QString png = CartellaImmagini();
    EXPECT_TRUE(w->grab().save(png + QStringLiteral("/frmBrowseFE.png")));

    w->vsGriglia->setRow(2);
    CliccaStrumento(w.get(), w->acbControlli, QStringLiteral("mnuOk"));
    EXPECT_TRUE(w->premutoOk);
    EXPECT_EQ(w->nomeFileSelezionato, cartella + QStringLiteral("/B.xml.p7m"));
    EXPECT_FALSE(w->isVisible());
}

// A seller with its name parts only, or with none; a file declaring UTF-16 listed
// from a converted copy and left as it was received.
TEST_P(BrowseFE, NomiEFileUtf16) {
    FatturaDiProva nessuno = Fattura(QStringLiteral("N1"), QStringLiteral("2024-05-06"), QStringLiteral("10.00"));
    nessuno.denominazioneCedente.clear();
    Scrivi(QStringLiteral("nessuno.xml"), nessuno.Xml(), kModifica);
    FatturaDiProva u = Fattura(QStringLiteral("U1"), QStringLiteral("2024-07-08"), QStringLiteral("99.90"));
    u.dichiarazione = QStringLiteral(R"(<?xml version="1.0" encoding="UTF-16"?>)");
    const QString testo = QString::fromUtf8(u.Xml());
    QByteArray utf16("\xff\xfe");
    utf16.append(reinterpret_cast<const char*>(testo.utf16()), testo.size() * 2);
    const QString pu = Scrivi(QStringLiteral("utf16.xml"), utf16, kModifica);

    apri(cartella);
    ASSERT_EQ(w->vsGriglia->Rows(), 3);
    EXPECT_EQ(Riga(1), (QStringList{"nessuno.xml", "03/01/2025 10:05", "N1", "06/05/2024", " ", "Acquirente Srl", "10,00"}));
    EXPECT_EQ(Riga(2), (QStringList{"utf16.xml", "03/01/2025 10:05", "U1", "08/07/2024", "Fornitore Spa",
                                    "Acquirente Srl", "99,90"}));
    QFile f(pu);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), utf16);
    // The converted copy does not stay behind.
    EXPECT_TRUE(QDir(dir.filePath(QStringLiteral("programma/Temp"))).entryList(QDir::Files).isEmpty());
}

// A click on a heading sorts by that column ascending, a second descending: dates
// and amounts by value, the files without a value after the others.
TEST_P(BrowseFE, OrdinamentoPerValore) {
    struct File {
        const char* nome;
        const char* data;
        const char* totale;
        QDateTime modifica;
    };
    const File files[] = {
        {"a.xml", "2024-11-05", "1234.50", QDateTime(QDate(2025, 1, 3), QTime(10, 0))},
        {"b.xml", "2023-02-20", "99.00", QDateTime(QDate(2024, 12, 25), QTime(9, 30))},
        {"c.xml", "2024-12-01", "10000.00", QDateTime(QDate(2025, 1, 3), QTime(8, 15))},
    };
    for (const File& f : files)
        Scrivi(QString::fromLatin1(f.nome),
               Fattura(QStringLiteral("N"), QString::fromLatin1(f.data), QString::fromLatin1(f.totale)).Xml(), f.modifica);
    Scrivi(QStringLiteral("d.pdf"), "%PDF", QDateTime(QDate(2025, 2, 1), QTime(0, 0)));
    apri(cartella);
    QHeaderView* h = w->vsGriglia->horizontalHeader();
    auto clic = [&](int col) {
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(col) + 5, h->height() / 2));
        QApplication::processEvents();
    };
    struct Caso {
        int col;
        QStringList crescente;
    };
    const Caso casi[] = {
        {frmBrowseFE::colData, {"b.xml", "a.xml", "c.xml", "d.pdf"}},
        {frmBrowseFE::colModifica, {"b.xml", "c.xml", "a.xml", "d.pdf"}},
        {frmBrowseFE::colImporto, {"b.xml", "a.xml", "c.xml", "d.pdf"}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.col);
        clic(c.col);
        EXPECT_EQ(Colonna(frmBrowseFE::colNome), c.crescente);
        clic(c.col);
        QStringList decrescente = c.crescente;
        std::reverse(decrescente.begin(), decrescente.end());
        EXPECT_EQ(Colonna(frmBrowseFE::colNome), decrescente);
    }
    // The icons went with their rows.
    for (int r = 1; r < w->vsGriglia->Rows(); ++r) {
        QIcon atteso;
        modSystemIcons::GetFileIcon(atteso, w->vsGriglia->TextMatrix(r, 0));
        EXPECT_EQ(w->vsGriglia->CellPicture(r, 0).cacheKey(), atteso.cacheKey());
    }
}

// What goes wrong: a start folder that does not exist (empty grid, then Ok says so),
// the heading row current, a signed file that cannot be unwrapped, an XML that does
// not load; the window stays open after each refused Ok.
TEST_P(BrowseFE, IngressiErrati) {
    apri(dir.filePath(QStringLiteral("non/esiste")));
    EXPECT_EQ(w->vsGriglia->Rows(), 1);
    EXPECT_TRUE(ui.messages.empty());
    CliccaStrumento(w.get(), w->acbControlli, QStringLiteral("mnuOk"));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].prompt, kSelezionare);
    EXPECT_EQ(ui.messages[0].style, vbInformation);
    EXPECT_EQ(ui.messages[0].title, w->windowTitle());
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(w->premutoOk);
    w.reset();
    ui.messages.clear();

    const QString rotto = Scrivi(QStringLiteral("X.xml.p7m"), "non una busta firmata", kModifica);
    Scrivi(QStringLiteral("Y.xml"), "<?xml version=\"1.0\"?><Fattura><aperta>", kModifica);
    Scrivi(QStringLiteral("Z.xml"), Fattura(QStringLiteral("Z1"), QStringLiteral("2024-01-02"), QStringLiteral("5.00")).Xml(),
           kModifica);
    apri(cartella);
    ASSERT_EQ(w->vsGriglia->Rows(), 4);
    ASSERT_EQ(ui.messages.size(), 2u) << Messaggi().join(" | ").toStdString();
    EXPECT_EQ(ui.messages[0].prompt,
              QStringLiteral("Impossibile estrarre il contenuto del file '") + rotto +
                  QStringLiteral("', verificare che il file sia nel formato corretto e che si disponga dei permessi di "
                                 "scrittura nella cartella '") +
                  QString::fromUtf8(qgetenv("RAVO_HOME")) +
                  QStringLiteral("/Temp' (necessari per l'operazione di estrazione), operazione interrotta."));
    EXPECT_EQ(ui.messages[0].style, vbExclamation);
    EXPECT_EQ(ui.messages[0].title, QStringLiteral("Selezione fattura elettronica cartella"));
    // The XML that does not load: one box, titled by the window, naming the listed file and why.
    EXPECT_TRUE(ui.messages[1].prompt.startsWith(QStringLiteral("Impossibile caricare il file XML '") + cartella +
                                                 QStringLiteral("/Y.xml': ")))
        << ui.messages[1].prompt.toStdString();
    EXPECT_EQ(ui.messages[1].title, w->windowTitle());
    EXPECT_GE(ui.beeps, 2);
    EXPECT_EQ(Riga(1), (QStringList{"X.xml.p7m", "03/01/2025 10:05", "", "", "", "", ""}));
    EXPECT_EQ(Riga(2), (QStringList{"Y.xml", "03/01/2025 10:05", "", "", " ", " ", "0,00"}));
    EXPECT_EQ(Riga(3).mid(0, 3), (QStringList{"Z.xml", "03/01/2025 10:05", "Z1"}));
    ui.messages.clear();
    w->vsGriglia->setRow(3);
    w->vsGriglia->setRow(0);
    w->Ok();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].prompt, kSelezionare);
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(w->premutoOk);
    EXPECT_TRUE(w->nomeFileSelezionato.isEmpty());
    // A double click on a row confirms it.
    const QRect cella = w->vsGriglia->visualRect(w->vsGriglia->model()->index(2, 0));
    // The press that a double click follows, then the double click itself.
    QTest::mouseClick(w->vsGriglia->viewport(), Qt::LeftButton, {}, cella.center());
    QTest::mouseDClick(w->vsGriglia->viewport(), Qt::LeftButton, {}, cella.center());
    EXPECT_TRUE(w->premutoOk);
    EXPECT_EQ(w->nomeFileSelezionato, cartella + QStringLiteral("/Z.xml"));
}

// The folder picker: cancelled, it leaves field and grid as they were; a choice is
// listed. It starts at the field's folder, made when missing. Apri cartella opens the
// folder named in the field.
TEST_P(BrowseFE, SceltaCartella) {
    Scrivi(QStringLiteral("A.xml"), Fattura(QStringLiteral("A1"), QStringLiteral("2024-01-02"), QStringLiteral("1.00")).Xml(),
           kModifica);
    const QString altra = dir.filePath(QStringLiteral("altra"));
    QDir().mkpath(altra);
    Scrivi(QStringLiteral("K.xml"), Fattura(QStringLiteral("K1"), QStringLiteral("2024-01-02"), QStringLiteral("1.00")).Xml(),
           kModifica, altra);
    Scrivi(QStringLiteral("L.xml"), Fattura(QStringLiteral("L1"), QStringLiteral("2024-01-02"), QStringLiteral("1.00")).Xml(),
           kModifica, altra);
    apri(cartella);
    QString iniziale;
    QString risposta;
    frmBrowseFE::ScegliCartella = [&](QWidget* owner, const QString& i) {
        EXPECT_EQ(owner, w.get());
        iniziale = i;
        return risposta;
    };
    const QString nuova = dir.filePath(QStringLiteral("nuova"));
    w->txtCartella->setText(nuova);
    QTest::mouseClick(w->cmdSfogliaCartella, Qt::LeftButton);
    EXPECT_EQ(iniziale, nuova);
    EXPECT_TRUE(QFileInfo(nuova).isDir());
    EXPECT_EQ(w->txtCartella->text(), nuova);
    EXPECT_EQ(Colonna(frmBrowseFE::colNome), QStringList{"A.xml"}) << "a typed folder is not listed";

    risposta = altra;
    QTest::mouseClick(w->cmdSfogliaCartella, Qt::LeftButton);
    EXPECT_EQ(w->txtCartella->text(), altra);
    EXPECT_EQ(Colonna(frmBrowseFE::colNome), (QStringList{"K.xml", "L.xml"}));

    CliccaStrumento(w.get(), w->acbControlli, QStringLiteral("mnuApriCartella"));
    ASSERT_EQ(aperti.size(), 1);
    EXPECT_EQ(QUrl(aperti[0]).toLocalFile(), altra);
}

// The window's layout follows its size: frame and grid 360 twips narrower than the
// window, the folder field 700 narrower than the frame, its button 100 from the right.
TEST_P(BrowseFE, Ridimensionamento) {
    apri(cartella);
    auto twip = [](int px) { return mrc::PixelInTwip(px); };
    const int larghezzaIniziale = twip(w->width());
    EXPECT_GE(twip(w->vsGriglia->width()), 2700 + 1300 + 1500 + 1200 + 3000 + 3000 + 1100)
        << "every column in view at the default size";
    for (const QSize dimensione : {QSize(1200, 700), QSize(700, 400)}) {
        w->resize(dimensione);
        QApplication::processEvents();
        const int larghezza = twip(w->width());
        EXPECT_NEAR(twip(w->fraCartella->width()), larghezza - 360, 30);
        EXPECT_NEAR(twip(w->vsGriglia->width()), larghezza - 360, 30);
        EXPECT_NEAR(twip(w->txtCartella->width()), larghezza - 360 - 700, 30);
        EXPECT_NEAR(twip(w->cmdSfogliaCartella->x() + w->cmdSfogliaCartella->width()), larghezza - 360 - 100, 30);
        // The grid ends above the status bar.
        const QPoint fine = w->vsGriglia->mapTo(w.get(), QPoint(0, w->vsGriglia->height()));
        EXPECT_LE(fine.y(), w->stbStato->y());
        EXPECT_GT(fine.y(), w->stbStato->y() - 20);
    }
    EXPECT_GT(larghezzaIniziale, 0);
}

// The import window's browse button: the start folder of the import options (made
// when missing), the caption, the rows listed before the browser shows; a confirmed
// file fills the file field and the reverse-charge mark follows it; Esc, Annulla and
// the close box leave the field as it was.
TEST_P(BrowseFE, PulsanteSfogliaImport) {
    mrc::CodiceAziendaAttiva = QStringLiteral("AZ1");
    mrc::PathArchiviAzienda = dir.filePath(QStringLiteral("azienda"));
    clsRiferimentiStandard r;
    r.cn = cn;
    r.SetRiferimentoStandard(Variant(QStringLiteral("Archivio SDI: Indice directory iniziale file import prima nota")),
                             Variant(QStringLiteral("5")));
    auto import = std::make_unique<frmImportFattureXML>();
    ASSERT_TRUE(MostraAttiva(import.get()));
    const QString attesa = mrc::PathArchiviAzienda + QStringLiteral("/SDI_FILES/AZ1/IN_FAT/ElaboratePrimaNota");
    EXPECT_FALSE(QFileInfo::exists(attesa));
    ui.messages.clear();

    // The folder is made by the button itself; the browser lists what is put there meanwhile.
    struct Chiusura {
        const char* nome;
        std::function<void(frmBrowseFE&)> chiudi;
    };
    const Chiusura chiusure[] = {
        {"Esc", [](frmBrowseFE& f) { QTest::keyClick(f.vsGriglia, Qt::Key_Escape); }},
        {"mnuAnnulla", [](frmBrowseFE& f) { CliccaStrumento(&f, f.acbControlli, QStringLiteral("mnuAnnulla")); }},
        {"chiusura", [](frmBrowseFE& f) { f.close(); }},
    };
    import->txtNomeFile->setText(QStringLiteral("/precedente.xml"));
    for (const Chiusura& c : chiusure) {
        SCOPED_TRACE(c.nome);
        bool mostrato = false;
        frmImportFattureXML::MostraBrowser = [&](frmBrowseFE& f) {
            mostrato = true;
            EXPECT_EQ(f.windowTitle(), kCaptionImport);
            EXPECT_EQ(f.txtCartella->text(), attesa);
            EXPECT_TRUE(f.isModal());
            ASSERT_TRUE(MostraAttiva(&f));
            f.vsGriglia->setRow(f.vsGriglia->Rows() - 1);
            c.chiudi(f);
            QApplication::processEvents();
            EXPECT_FALSE(f.isVisible());
            EXPECT_FALSE(f.premutoOk);
        };
        QTest::mouseClick(import->cmdSfoglia, Qt::LeftButton);
        EXPECT_TRUE(mostrato);
        EXPECT_TRUE(QFileInfo(attesa).isDir());
        EXPECT_EQ(import->txtNomeFile->text(), QStringLiteral("/precedente.xml"));
        if (c.nome == std::string("Esc")) {
            FatturaDiProva rc = Fattura(QStringLiteral("RC1"), QStringLiteral("2024-02-03"), QStringLiteral("100.00"));
            rc.linee[0].aliquota = QStringLiteral("0.00");
            rc.linee[0].natura = QStringLiteral("N6.3");
            rc.riepiloghi[0].aliquota = QStringLiteral("0.00");
            rc.riepiloghi[0].natura = QStringLiteral("N6.3");
            rc.riepiloghi[0].imposta = QStringLiteral("0.00");
            Scrivi(QStringLiteral("RC.xml"), rc.Xml(), kModifica, attesa);
        }
    }

    frmImportFattureXML::MostraBrowser = [&](frmBrowseFE& f) {
        ASSERT_EQ(f.vsGriglia->Rows(), 2) << "listed before it shows";
        EXPECT_EQ(f.vsGriglia->TextMatrix(1, frmBrowseFE::colNumero), QStringLiteral("RC1"));
        ASSERT_TRUE(MostraAttiva(&f));
        f.vsGriglia->setRow(1);
        CliccaStrumento(&f, f.acbControlli, QStringLiteral("mnuOk"));
    };
    EXPECT_TRUE(import->lblReverseCharge->isHidden());
    QTest::mouseClick(import->cmdSfoglia, Qt::LeftButton);
    EXPECT_EQ(import->txtNomeFile->text(), attesa + QStringLiteral("/RC.xml"));
    EXPECT_FALSE(import->lblReverseCharge->isHidden());
    EXPECT_TRUE(ui.messages.empty()) << Messaggi().join(" | ").toStdString();
}

RAVO_BOTH_KINDS(BrowseFE);

} // namespace
