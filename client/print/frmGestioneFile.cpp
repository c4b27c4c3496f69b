/*
 * Shows the files of one folder in a modal window, where the user can choose, delete or mail one
 * of them, or open the folder itself. The toolbar handler turns a tool's name into a method call
 * and hands names it does not know to the virtual Strumento, where a derived window adds its own.
 * Both the list and the path returned by FileSelezionato are built from m_cartella, so a change of
 * folder goes through setCurrentDirectory. The outcome is left in m_fileName: Ok fills it, Esci
 * empties it, and the caller reads it after closing. Static callbacks can stand in for the prompts
 * and the modal showing.
 */
#include "print/frmGestioneFile.h"
#include "db/sqlite/SqliteFile.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "controls/ActiveBar.h"
#include "controls/modRavoClientFinestre.h"
#include "fields/FormEvents.h"
#include "fields/modFormattazioneCampi.h"
#include "print/FirmaP7M.h"
#include "print/frmMessaggioEmail.h"
#include "runtime/ScritturaFile.h"
#include "runtime/VbRuntime.h"
#include "ui/UserInterface.h"
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace ravo::client {

namespace mcr = modComuniRavo;
namespace mfc = modFormattazioneCampi;

namespace {

// The three replaceable callbacks live in function-local statics, so each is built on first use
// and may be registered as early as another file's static initialisation. The value is shared by
// every window of the program, and an empty one selects the built-in behaviour.
frmGestioneFile::Mostra& mostra()
{
    static frmGestioneFile::Mostra m;
    return m;
}
frmGestioneFile::SceltaCartella& sceltaCartella()
{
    static frmGestioneFile::SceltaCartella s;
    return s;
}
frmKelmoGestioneStampe::SceltaFile& sceltaFile()
{
    static frmKelmoGestioneStampe::SceltaFile s;
    return s;
}

const QString kNessunProgramma = QStringLiteral("Impossibile individuare un programma per visualizzare il file richiesto.");

void avvisa(const QString& testo, const QString& titolo)
{
    Beep();
    MsgBox(testo, vbExclamation, titolo);
}

} // namespace

// Registering an empty function brings back exec() in MostraModale.
void frmGestioneFile::RegistraMostra(Mostra m)
{
    mostra() = std::move(m);
}

void frmGestioneFile::RegistraSceltaCartella(SceltaCartella s)
{
    sceltaCartella() = std::move(s);
}

// Kept apart from the folder picker: this one serves DecodificaP7M alone, and an empty function
// brings back Qt's own open dialog.
void frmKelmoGestioneStampe::RegistraSceltaFile(SceltaFile s)
{
    sceltaFile() = std::move(s);
}

// The derived windows differ in what they pass here. This body has finished before theirs starts,
// so they may already add tools to acbControlli.
frmGestioneFile::frmGestioneFile(const QString& nome, const QString& caption, const QString& titoloSfoglia,
                                 QWidget* parent)
    : QDialog(parent), m_titoloSfoglia(titoloSfoglia)
{
    setObjectName(nome);
    setWindowTitle(caption);
    setModal(true);

    acbControlli = new ActiveBar(this);
    acbControlli->setObjectName(QStringLiteral("acbControlli"));
    ActiveBarBand* b = acbControlli->addBand(QStringLiteral("tlbStandard"), QStringLiteral("Standard"), BandType::Toolbar);
    // The tool names are keys: the ToolClick handler below compares them as text, so a renamed
    // tool would fall through to Strumento.
    b->addTool(QStringLiteral("mnuOk"), QStringLiteral("&Ok"));
    b->addTool(QStringLiteral("mnuCancella"), QStringLiteral("Canc&ella"));
    b->addTool(QStringLiteral("mnuInvia"), QStringLiteral("Invia"));
    b->addTool(QStringLiteral("mnuApri"), QStringLiteral("Apri cartella"));
    b->addTool(QStringLiteral("mnuEsci"), QStringLiteral("&Chiudi"));

    auto* v = new QVBoxLayout(this);
    auto* riga = new QHBoxLayout;
    txtPercorso = new QLineEdit(this);
    txtPercorso->setObjectName(QStringLiteral("txtPercorso"));
    // The path cannot be typed. It changes through setCurrentDirectory, which refreshes the list
    // too, so the path shown and the files listed stay in step.
    txtPercorso->setReadOnly(true);
    mfc::ImpostaBackColor(txtPercorso, mfc::ColoreSolaLettura);
    cmdSfoglia = new QPushButton(QStringLiteral("..."), this);
    cmdSfoglia->setObjectName(QStringLiteral("cmdSfoglia"));
    riga->addWidget(txtPercorso, 1);
    riga->addWidget(cmdSfoglia);
    v->addLayout(riga);
    filListaFile = new QListWidget(this);
    filListaFile->setObjectName(QStringLiteral("filListaFile"));
    // FileSelezionato takes the first selected item and no other, which is right only while one
    // entry at most can be selected.
    filListaFile->setSelectionMode(QAbstractItemView::SingleSelection);
    filListaFile->setMinimumSize(420, 300);
    v->addWidget(filListaFile, 1);
    acbControlli->attach(static_cast<QWidget*>(this));
    modRavoClient::ImpostaScorciatoieTastiera(acbControlli);

    FormEvents* fe = FormEvents::install(this);
    connect(cmdSfoglia, &QPushButton::clicked, this, [this] { Sfoglia(); });
    // The first click of the pair has already selected the entry, so Ok finds it.
    connect(filListaFile, &QListWidget::itemDoubleClicked, this, [this] { Ok(); });
    connect(acbControlli, &ActiveBar::ToolClick, this, [this, fe](ActiveBarTool* t) {
        const QString& n = t->Name();
        if (n == QLatin1String("mnuOk")) {
            // A toolbar click may leave a field with its validation still pending. It runs here
            // first, and a refusal keeps the window open.
            if (fe->ValidateActiveControl())
                Ok();
        } else if (n == QLatin1String("mnuCancella")) {
            EliminaFile();
        } else if (n == QLatin1String("mnuEsci")) {
            Esci();
        } else if (n == QLatin1String("mnuInvia")) {
            InviaFile();
        } else if (n == QLatin1String("mnuApri")) {
            ApriCartella();
        } else {
            // This runs at click time, after construction, so the virtual call reaches the derived
            // window's version.
            Strumento(n);
        }
    });
}

frmGestioneFile::~frmGestioneFile() = default;

void frmGestioneFile::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    mfc::CentraForm(this);
}

QString frmGestioneFile::CurrentDirectory() const
{
    return m_cartella;
}

void frmGestioneFile::setCurrentDirectory(const QString& cartella)
{
    // A missing or unreadable folder lists nothing: never the files of another
    // folder (the data folder's databases) beside the delete tool.
    m_cartella = mcr::TogliBarraFinale(cartella);
    // Only the text on screen gets the platform's separators. m_cartella keeps "/", because
    // FileSelezionato appends "/" and the entry: "C:/Stampe" and "a.pdf" give "C:/Stampe/a.pdf".
    txtPercorso->setText(QDir::toNativeSeparators(m_cartella));
    aggiornaLista();
}

void frmGestioneFile::aggiornaLista()
{
    // The list is emptied before the folder is tested, so a refused folder leaves no entries of
    // the previous one.
    filListaFile->clear();
    const QFileInfo fi(m_cartella);
    // The empty test matters: a QDir built from an empty path stands for the process's current
    // directory and would list its files.
    if (m_cartella.isEmpty() || !fi.isDir() || !fi.isReadable())
        return;
    // Subfolders are left out, hidden and system files are shown, and names are sorted without
    // regard to case.
    const QStringList nomi = QDir(m_cartella).entryList(QDir::Files | QDir::Hidden | QDir::System,
                                                        QDir::Name | QDir::IgnoreCase);
    filListaFile->addItems(nomi);
}

QString frmGestioneFile::FileSelezionato() const
{
    const QList<QListWidgetItem*> scelti = filListaFile->selectedItems();
    if (scelti.isEmpty())
        return QString();
    return m_cartella + QLatin1Char('/') + scelti.first()->text();
}

bool frmGestioneFile::SelezionaFile(const QString& nome)
{
    // The match is exact, case included: "stampa.pdf" does not find "Stampa.PDF".
    const QList<QListWidgetItem*> v = filListaFile->findItems(nome, Qt::MatchExactly);
    if (v.isEmpty())
        return false;
    filListaFile->setCurrentItem(v.first());
    // FileSelezionato reads the selection, not the current item, so the entry is selected
    // explicitly as well.
    v.first()->setSelected(true);
    return true;
}

void frmGestioneFile::Ok()
{
    const QString scelto = FileSelezionato();
    if (scelto.isEmpty()) {
        avvisa(QStringLiteral("Selezionare il file da gestire."), windowTitle());
        return;
    }
    // Stored before close(), since the caller reads it as soon as the modal call returns. Without
    // a selection the window stays open and the old value is untouched.
    m_fileName = scelto;
    close();
}

void frmGestioneFile::Esci()
{
    // Cleared so that a name left by an earlier Ok or by setfileName is not taken for a choice.
    m_fileName.clear();
    close();
}

void frmGestioneFile::EliminaFile()
{
    if (MsgBox(QStringLiteral("Sei sicuro?"), vbQuestion | vbYesNo, windowTitle()) != vbYes)
        return;
    const QString scelto = FileSelezionato();
    int codice = 0;
    // The entry may have vanished since the list was read, so the disk is asked again. No
    // selection gives the same code 53.
    if (scelto.isEmpty() || !QFileInfo(scelto).isFile())
        codice = 53;   // file not found
    else if (!QFile::remove(scelto))
        codice = 75;   // path/file access error
    if (codice != 0) {
        avvisa(QStringLiteral("Errore non gestito. Codice: %1").arg(codice), windowTitle());
        return;
    }
    // Reached only after a successful removal. Rereading the folder also drops the selection, so a
    // second delete needs a new choice.
    aggiornaLista();
}

void frmGestioneFile::InviaFile()
{
    const QString scelto = FileSelezionato();
    if (scelto.isEmpty()) {
        avvisa(QStringLiteral("Selezionare il file da invare."), windowTitle());
        return;
    }
    if (MsgBox(QStringLiteral("Sei sicuro di voler inviare il file selezionato a mezzo email?"), vbQuestion | vbYesNo,
               windowTitle()) != vbYes)
        return;
    frmMessaggioEmail f(this);
    // The attachment is passed with "/" separators as built by FileSelezionato, while the message
    // text shows the same path in the platform's form.
    f.Compila(QString(), QStringLiteral("Invio in corso posta elettronica: ") + mcr::NomeFile(Variant(scelto)),
              QStringLiteral("Il messaggio è pronto per l'invio con i seguenti file o collegamenti allegati: ") +
                  QDir::toNativeSeparators(scelto),
              {scelto});
    mcr::MousePointerDefault();
    f.MostraModale();
}

void frmGestioneFile::ApriCartella()
{
    mcr::ApriDocumento(this, m_cartella);
}

void frmGestioneFile::Sfoglia()
{
    // An empty result means the prompt was cancelled, and the current folder and list then stay as
    // they are.
    const QString scelta = sceltaCartella() ? sceltaCartella()(this, m_cartella, m_titoloSfoglia)
                                            : mcr::SfogliaCartelle(m_cartella, this, m_titoloSfoglia);
    if (!scelta.isEmpty())
        setCurrentDirectory(scelta);
}

void frmGestioneFile::MostraModale()
{
    // A registered showing replaces exec() altogether. It receives the window itself and can call
    // its public methods as the user would.
    if (mostra()) {
        mostra()(*this);
        return;
    }
    exec();
}

// ---- Stored prints ----

frmKelmoGestioneStampe::frmKelmoGestioneStampe(QWidget* parent)
    : frmGestioneFile(QStringLiteral("frmKelmoGestioneStampe"), QStringLiteral("Gestione stampe"),
                      QStringLiteral("&Selezionare la directory contenente le stampe da gestire:"), parent)
{
    // The band is looked up by the name the base constructor gave it; the two strings must stay
    // equal.
    ActiveBarTool* t = acbControlli->Band(QStringLiteral("tlbStandard"))
                           ->addTool(QStringLiteral("mnuDecodificaP7M"), QStringLiteral("Decodifica .p7m"));
    t->setToolTipText(QStringLiteral("Decodifica i file firmati con estensione .P7M"));
}

void frmKelmoGestioneStampe::Strumento(const QString& nome)
{
    if (nome == QLatin1String("mnuDecodificaP7M"))
        DecodificaP7M();
}

void frmKelmoGestioneStampe::DecodificaP7M()
{
    const QString scelto =
        sceltaFile() ? sceltaFile()(this)
                     : QFileDialog::getOpenFileName(this, QString(), QString(),
                                                    QStringLiteral("Tutti Files (*.*);;File firmato p7m (*.p7m *.P7M)"),
                                                    nullptr, QFileDialog::ReadOnly);
    // Cancelling ends without a message; a path that is not an existing file gets its own warning
    // just below.
    if (scelto.isEmpty())
        return;
    if (!QFileInfo(scelto).isFile()) {
        avvisa(QStringLiteral("File inesistente o percorso non accessibile. Indicare un percorso valido."),
               windowTitle());
        return;
    }
    QString temp = mcr::TogliBarraFinale(modRavoClient::PathApplicazione()) + QStringLiteral("/Temp");
    mcr::CreaCartella(temp);

    // What opens is always a copy of ours in "Temp": the user's own file is never
    // rewritten, and two extractions never share a name.
    QString daAprire = scelto;
    // Starts true because a file without the p7m extension has no signature to check; only the
    // extraction can turn it false.
    bool firmaValida = true;
    const QString nome = mcr::NomeFile(Variant(scelto));
    if (mcr::EstensioneFile(Variant(scelto)).toLower() == QLatin1String("p7m")) {
        // Drops the four characters of ".p7m", so the inner extension becomes the last one:
        // "fattura.xml.p7m" is extracted as "fattura.xml", the name the desktop picks a program
        // by.
        const QString destinazione = NomeFileUnivoco(temp, nome.left(nome.size() - 4));
        if (destinazione.isEmpty() || !EstraiFileP7M(scelto, destinazione, &firmaValida)) {
            // A failed extraction may leave part of a file behind, so it is removed. An empty name
            // means no file was started.
            if (!destinazione.isEmpty())
                QFile::remove(destinazione);
            avvisa(QStringLiteral("Impossibile estrarre il contenuto del file '") + scelto +
                       QStringLiteral("', verificare che il file sia nel formato corretto e che si disponga dei "
                                      "permessi di scrittura nella cartella che lo contiene (necessari per "
                                      "l'operazione di estrazione), operazione interrotta."),
                   windowTitle());
            return;
        }
        daAprire = destinazione;
        ConvertiCopiaUtf16(daAprire);
    } else if (DichiaraUtf16(scelto)) {
        // Converting rewrites the file in place, so it is done on a copy. A file neither signed
        // nor declared as UTF-16 skips both branches and opens from where it lies.
        const QString copia = NomeFileUnivoco(temp, nome);
        QByteArray dati;
        if (copia.isEmpty() || !db::LeggiFile(scelto, dati) || !ScritturaFile::Scrivi(copia, dati)) return;
        ConvertiCopiaUtf16(copia);
        daAprire = copia;
    }
    if (!firmaValida)
        avvisa(QStringLiteral("Firma non valida: il contenuto potrebbe essere stato alterato."), windowTitle());
    mcr::MousePointerClessidra();
    const bool aperto = mcr::ApriDocumento(this, daAprire);
    // The pointer is restored before the warning, so the message does not appear under an
    // hourglass.
    mcr::MousePointerDefault();
    if (!aperto)
        avvisa(kNessunProgramma + QLatin1Char('\r') + mcr::DoveSiTrova(daAprire), QStringLiteral("Gestione stampe"));
}

// ---- PDF documents ----

frmGestioneDocumentiPDF::frmGestioneDocumentiPDF(QWidget* parent)
    : frmGestioneFile(QStringLiteral("frmGestioneDocumentiPDF"), QStringLiteral("Gestione documenti PDF generati"),
                      QStringLiteral("&Selezionare la directory contenente i documenti PDF da gestire:"), parent)
{
}

} // namespace ravo::client
