// The import run of the e-invoice import window: the checks of its defaults, one
// file or every file of a folder handed to the import, the run's log, the moves
// of imported files, the preview.
#include "frmImportFattureXML.h"
#include "db/sqlite/SqliteFile.h"
#include "frmBrowseFE.h"
#include "modFattureFirmate.h"
#include "common/frmVisualizzaTesto.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "common/modShellSync.h"
#include "controls/ActiveBar.h"
#include "core/clsRiferimentiStandard.h"
#include "duedates/clsElaboraFatture.h"
#include "duedates/clsScadenze.h"
#include "einvoice/DocumentoFE.h"
#include "einvoice/ServiziImportPropri.h"
#include "einvoice/clsImportFattureXML.h"
#include "einvoice/modFattureXML.h"
#include "fields/FormEvents.h"
#include "fields/modFormattazioneCampi.h"
#include "inputs/TextBoxDate.h"
#include "journal/clsCausaliContabili.h"
#include "journal/clsPrimaNota.h"
#include "print/FirmaP7M.h"
#include "registry/clsAnagraficaListini.h"
#include "registry/clsBanche.h"
#include "registry/clsClientiFornitori.h"
#include "registry/clsCodiciIva.h"
#include "registry/clsPagamenti.h"
#include "runtime/ScritturaFile.h"
#include "runtime/VbRuntime.h"
#include "setup/clsAnagraficaAzienda.h"
#include "setup/clsProgrNumerazione.h"
#include "telematics/clsTrascodifiche.h"
#include "ui/UserInterface.h"
#include <QCheckBox>
#include <cerrno>
#include <cstdio>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include "runtime/ScritturaFile.h"
#include <QTabWidget>
#include <QTemporaryFile>
#include <cmath>

namespace ravo::client {

namespace mcr = modComuniRavo;
namespace mfc = modFormattazioneCampi;
namespace mrc = modRavoClient;

// Replaceable chooser: gets the folder to start in and returns the chosen one, an empty text
// leaving the field as it was.
std::function<QString(QWidget*, const QString&)> frmImportFattureXML::ScegliCartella =
    [](QWidget* owner, const QString& iniziale) {
        return mcr::SfogliaCartelle(iniziale, owner, QStringLiteral("&Selezionare la directory con i file fatture da importare:"));
    };

// One limit for the steps of the external client, handed on by both PassoClientSdi and
// EstraiFatturaFirmata. Being static, it applies to all windows of this class.
int frmImportFattureXML::TempoMassimoClientSdi = 120000;

// SfogliaFattura reads the outcome from the browser's own fields once this returns, so a
// replacement has to set premutoOk and nomeFileSelezionato before returning.
std::function<void(frmBrowseFE&)> frmImportFattureXML::MostraBrowser = [](frmBrowseFE& f) { f.exec(); };

// The copy whole on the disk (its data synced) before anything relies on it.
std::function<bool(const QString&, const QString&)> frmImportFattureXML::CopiaPerSpostamento =
    [](const QString& sorgente, const QString& destinazione) { return ScritturaFile::Copia(sorgente, destinazione); };

std::function<void(QWidget*, const QString&, const QString&, const QStringList&)> frmImportFattureXML::MostraLogInMemoria =
    [](QWidget* owner, const QString& titolo, const QString& nota, const QStringList& righe) {
        frmVisualizzaTesto v(QString(), owner);
        v.setWindowTitle(titolo);
        v.txtTesto->setPlainText(righe.join(QLatin1Char('\n')));
        // The label is found by its object name; if the viewer has none by that name, the lines
        // are still shown but without the note that explains why they come from memory.
        if (auto* l = v.findChild<QLabel*>(QStringLiteral("lblPercorso"))) {
            l->setWordWrap(true);
            l->setText(nota);
        }
        v.exec();
    };

namespace {

constexpr int kMassimoFile = 1000000;   // a folder run takes every file; the limit only guards memory

// A number of a setting rounded to a 16-bit integer (0 when it is none).
qint16 Tipo(const Variant& v) {
    // The range is checked before the cast, because converting a double that does not fit in 16
    // bits is undefined. So 1.5 gives 2 and 40000 gives 0.
    const double n = std::nearbyint(double(mcr::ConvertiInSingle(v)));
    return n < -32768 || n > 32767 ? qint16(0) : qint16(n);
}

// Looks at the last suffix alone, in lower case: "a.xml.P7M" gives "p7m", and once those four
// characters are cut the same test gives "xml".
QString Estensione(const QString& path) { return QFileInfo(path).suffix().toLower(); }

// Markers that FoglioStile looks for in the bytes of an invoice to choose its stylesheet. They are
// compared as text and not resolved.
const QString kNamespace11 = QStringLiteral("http://www.fatturapa.gov.it/sdi/fatturapa/v1.1");
const QString kNamespace12 = QStringLiteral("http://ivaservizi.agenziaentrate.gov.it/docs/xsd/fatture/v1.2");
const QString kNamespaceSemplificata = QStringLiteral("http://ivaservizi.agenziaentrate.gov.it/docs/xsd/fatture/v1.0");

// A stylesheet of the program folder by its name, given the program's own
// stylesheet when it is missing.
QString FoglioProgramma(const QString& nome) {
    const QString path = QDir(mrc::PathApplicazione()).filePath(nome);
    // An existing sheet is left as it is, so one adapted by hand survives. A missing one is
    // written with the same built-in content whatever name was asked for. The path is returned
    // even when writing failed, so the caller cannot take it as proof that the file exists.
    if (!QFileInfo::exists(path)) {
        ScritturaFile f(path);
        if (f.open(QIODevice::WriteOnly)) {
            f.write(mcr::FoglioStileFatturaPA());
            f.chiudi();
        }
    }
    return path;
}

// Whether the file's text holds the text, read as bytes, without regard to case.
bool ContieneTesto(const QString& path, const QString& testo) {
    QByteArray dati;
    // The text is searched as UTF-8, which would not match inside a UTF-16 file; the import and
    // preview routes therefore pass a path that has been through CopiaLeggibile. A file that
    // cannot be read counts as not holding the text.
    return db::LeggiFile(path, dati) && dati.toLower().contains(testo.toLower().toUtf8());
}

} // namespace

QString frmImportFattureXML::CartellaLavoro(const QString& nome) const { return modFattureFirmate::CartellaLavoro(nome); }

void frmImportFattureXML::Avviso(const QString& testo) {
    Beep();
    MsgBox(testo, vbExclamation, windowTitle());
}

void frmImportFattureXML::Evidenzia(QWidget* campo, int scheda) {
    // The page is brought forward before the focus is set, as a field on a hidden page cannot take
    // it. Page 0 has the general defaults, page 1 those for reverse charge; a negative number
    // leaves the current page.
    if (scheda >= 0) tabStandard2->setCurrentIndex(scheda);
    mfc::ImpostaFocus(campo);
}

// ---- Checks ----

void frmImportFattureXML::Elabora() {
    // Checks run one at a time and the first that fails ends the method with one message and,
    // where a field is to blame, the focus on it. No log is opened and nothing is imported until
    // all have passed; then the current tab decides between ImportaCartella and
    // ImportaFileSingolo.
    struct Obbligo {
        QLineEdit* campo;
        const char* messaggio;
    };
    // The order of the entries is the order in which the user is asked for them.
    const Obbligo obblighi[] = {
        {txtCodCausale[0], "Indicare la causale di magazzino da utilizzare per le fatture"},
        {txtCodCausale[1], "Indicare la causale di magazzino da utilizzare per le note di credito"},
        {txtSottoconto[1], "Indicare il sottoconto da utilizzare per l'IVA c/acquisti"},
        {txtSottoconto[2], "Indicare il sottoconto da utilizzare per i costi standard"},
        {txtSottoconto[3], "Indicare il sottoconto da utilizzare per le spese accessorie"},
        {txtSottoconto[4], "Indicare il sottoconto da utilizzare per i bolli fornitori"},
        {txtCodiceNazione, "Indicare la nazione da associare ai nuovi fornitori (se assente nel file XML)."},
        {txtSottoconto[0], "Indicare il sottoconto a cui associare i nuovi fornitori"},
        {txtNumeroListino, "Indicare il numero di listino da associare ai nuovi fornitori"},
        {txtCodicePagamento, "Indicare il codice di pagamento da associare ai nuovi fornitori"},
    };
    for (const Obbligo& o : obblighi) {
        if (!o.campo->text().isEmpty()) continue;
        Avviso(QString::fromUtf8(o.messaggio));
        Evidenzia(o.campo, 0);
        return;
    }
    // Read whatever date option is chosen, since both routes hand it on, but it is required only
    // for button 1, which dates the registration by the invoice's arrival. Button 2 uses the typed
    // date; with neither checked, the date in the document is taken.
    const QString percorsoDbClient = vb::AsText(Riferimenti().GetRiferimentoStandard(
        Variant(QStringLiteral("Archivio SDI: Path archivi client SDI")), Variant(QString())));
    if (optDataContabilizzazione[1]->isChecked()) {
        if (percorsoDbClient.isEmpty()) {
            Avviso(QStringLiteral("Per determinare la data di arrivo delle fatture occorre impostare nelle opzioni il "
                                  "parametro 'Path archivi client SDI'"));
            return;
        }
        if (!QFileInfo(percorsoDbClient).isFile()) {
            Avviso(QStringLiteral("Impossibile accedere al file '") + percorsoDbClient + QLatin1Char('\''));
            return;
        }
    }
    // Validated here for both routes, which later pass the typed text on without looking at it
    // again.
    if (optDataContabilizzazione[2]->isChecked() && !vb::IsDate(Variant(txtDataContabilizzazione->Text()))) {
        Avviso(QStringLiteral("Impostare una data valida per la contabilizzazione"));
        mfc::ImpostaFocus(txtDataContabilizzazione);
        return;
    }
    // The tab's caption decides the route: any tab not captioned exactly "Singolo file" is run as
    // a folder. Changing or translating that caption changes what gets imported.
    if (tabStandard->tabText(tabStandard->currentIndex()) != QLatin1String("Singolo file")) {
        const QString cartella = txtCartella->text().trimmed();
        if (cartella.isEmpty()) {
            Avviso(QStringLiteral("Indicare la cartella da cui importare i dati."));
            mfc::ImpostaFocus(txtCartella);
            return;
        }
        if (!QFileInfo(cartella).isDir()) {
            Avviso(QStringLiteral("Cartella inesistente o percorso non accessibile. Indicare un percorso valido."));
            mfc::ImpostaFocus(txtCartella);
            return;
        }
        // The reverse-charge defaults are asked for when a reverse-charge invoice comes.
        ImportaCartella(cartella, percorsoDbClient);
        return;
    }
    const QString nome = txtNomeFile->text().trimmed();
    if (nome.isEmpty()) {
        Avviso(QStringLiteral("Indicare il file da cui importare i dati."));
        mfc::ImpostaFocus(txtNomeFile);
        return;
    }
    if (!QFileInfo(nome).isFile()) {
        Avviso(QStringLiteral("File inesistente o percorso non accessibile. Indicare un percorso valido."));
        mfc::ImpostaFocus(txtNomeFile);
        return;
    }
    // A signed file cannot be examined as XML until it is unwrapped, so for a .p7m this check is
    // left to ImportaFileSingolo, which makes it after the extraction.
    if (Estensione(nome) != QLatin1String("p7m") && objImport->IsFatturaReverseCharge(nome) &&
        !VerificaParametriReverseCharge())
        return;
    ImportaFileSingolo(nome, percorsoDbClient);
}

bool frmImportFattureXML::VerificaParametriReverseCharge() {
    // The form of the check for a single file, with a message box and focus. The folder run calls
    // ParametroReverseChargeMancante directly, so that a missing default becomes a log line and
    // does not halt the run.
    QLineEdit* campo = nullptr;
    const QString messaggio = ParametroReverseChargeMancante(campo);
    if (messaggio.isEmpty()) return true;
    Avviso(messaggio);
    Evidenzia(campo, 1);
    return false;
}

QString frmImportFattureXML::ParametroReverseChargeMancante(QLineEdit*& campo) const {
    // Returns the message for the first empty field and points campo at it. An empty message means
    // that all are filled, and campo is then left untouched.
    struct Obbligo {
        QLineEdit* campo;
        const char* messaggio;
    };
    // Reasons 2 to 4 serve invoices and 5 to 7 credit notes, yet all are required for either: the
    // check does not look at which of the two the document is.
    const Obbligo obblighi[] = {
        {txtCodCausale[2], "Indicare la causale per l'annotazione delle fatture con reverse charge sul registro degli acquisti"},
        {txtCodCausale[3], "Indicare la causale per l'annotazione della fatture con reverse charge sul registro delle vendite"},
        {txtCodCausale[4], "Indicare la causale per la rilevazione del costo per le fatture con reverse charge"},
        {txtCodCausale[5],
         "Indicare la causale per l'annotazione delle note di credito sul registro con reverse charge degli acquisti"},
        {txtCodCausale[6],
         "Indicare la causale per l'annotazione delle note di credito con reverse charge sul registro delle vendite"},
        {txtCodCausale[7], "Indicare la causale per la rilevazione del costo per le note di credito con reverse charge"},
        {txtSottoconto[6], "Indicare il sottoconto per il transito IVA per le fatture con reverse charge"},
        {txtSottoconto[7], "Indicare il sottoconto IVA conto vendite per le fatture con reverse charge"},
        {txtSottoconto[5], "Indicare il sottoconto clienti da utilizzare per le fatture con reverse charge"},
        {txtSerieDocVendite, "Indicare la serie documento da utilizzare per l'annotazione delle fatture con reverse "
                             "charge nel registro delle vendite"},
    };
    for (const Obbligo& o : obblighi) {
        if (!o.campo->text().isEmpty()) continue;
        campo = o.campo;
        return QString::fromUtf8(o.messaggio);
    }
    return QString();
}

void frmImportFattureXML::AggiornaIndicatoreReverseCharge() {
    const QString nome = txtNomeFile->text().trimmed();
    // Each condition protects the next, so IsFatturaReverseCharge gets only an existing file that
    // is not signed. For a .p7m the label stays hidden even if the invoice inside is a
    // reverse-charge one.
    lblReverseCharge->setVisible(!nome.isEmpty() && QFileInfo(nome).isFile() &&
                                 Estensione(nome) != QLatin1String("p7m") && objImport->IsFatturaReverseCharge(nome));
}

// ---- Files ----

// A plain XML declaring UTF-16 is read from a converted copy in the work folder:
// the received file is never rewritten.
QString frmImportFattureXML::CopiaLeggibile(const QString& xml) { return modFattureFirmate::CopiaLeggibile(xml); }

QString frmImportFattureXML::ProgrammaClientSdi() const { return modFattureFirmate::ProgrammaClientSdi(*objRiferimentiStandard); }

bool frmImportFattureXML::PassoClientSdi(const QString& passo, const QString& ingresso, const QString& uscita) const {
    return modFattureFirmate::PassoClientSdi(*objRiferimentiStandard, passo, ingresso, uscita, TempoMassimoClientSdi);
}

bool frmImportFattureXML::EstraiFatturaFirmata(const QString& percorsoFirmato, const QString& percorsoXml,
                                               LogImportFE* log) {
    // The log is the caller's and may be null: the reading of dates and the preview pass none, the
    // two import routes pass theirs.
    return modFattureFirmate::EstraiFatturaFirmata(*objImport, *objRiferimentiStandard, percorsoFirmato, percorsoXml, log,
                                                   TempoMassimoClientSdi);
}

QString frmImportFattureXML::GetDataFatturaFile(const QString& cartella, const QString& nomeFile) {
    // Returns the document's own date as dd/MM/yyyy, or an empty text whenever a step fails. It
    // reports nothing itself, because the folder run calls it for each file before the import,
    // where the same failures are logged by name.
    QString xml = QDir(cartella).filePath(nomeFile);
    if (!db::CausaFileNonLeggibile(xml).isEmpty()) return QString();   // the run names it
    if (Estensione(nomeFile) == QLatin1String("p7m")) {
        // Dropping the four characters of ".p7m" turns "a.xml.p7m" into "a.xml". The extraction
        // goes to the work folder, so the folder of received files gains nothing; the import later
        // extracts to the same name again.
        const QString estratto = QDir(CartellaLavoro(QStringLiteral("Temp"))).filePath(nomeFile.left(nomeFile.size() - 4));
        if (!EstraiFatturaFirmata(xml, estratto, nullptr)) return QString();
        xml = estratto;
    }
    // Tested after the unwrapping, so a signed file that held something other than an .xml name
    // stops here.
    if (Estensione(xml) != QLatin1String("xml")) return QString();
    xml = CopiaLeggibile(xml);
    // A file that does not load has no date; the import names it.
    if (!DocumentoFE().Carica(xml)) return QString();
    QString data;
    // The simplified format is tried first. If neither kind matches, data stays empty, the parse
    // below fails and the result is empty.
    if (objImport->IsFatturaSemplificata(xml)) data = objImport->GetDataFatturaSemplificata(xml);
    else if (objImport->IsFatturaOrdinaria(xml)) data = objImport->GetDataFatturaOrdinaria(xml);
    // Ten characters are the length of yyyy-MM-dd; whatever follows, such as a time-zone suffix,
    // is cut off so that it does not spoil the parse.
    const QDate d = QDate::fromString(data.trimmed().left(10), QStringLiteral("yyyy-MM-dd"));
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

// Moves an imported file without ever losing it: renamed when possible, else
// copied under a temporary name beside the target, which then takes the target's
// place; the source goes only once the copy and its name are on the disk. False
// (with the source in place) on failure.
bool frmImportFattureXML::SpostaFile(const QString& sorgente, const QString& destinazione) {
    // Qt's rename refuses a target name already in use, so a file received twice under one name
    // goes on to the steps below, which replace the older one.
    if (QFile::rename(sorgente, destinazione)) return true;
    const QFileInfo t(destinazione);
    QString provvisorio;
    {
        // Serves just to reserve a unique name. It has to be in the target's own folder, because
        // the final rename can replace a file in one step only within one file system. Automatic
        // removal is off since the name outlives this object, and the inner block closes the file
        // before the name is used.
        QTemporaryFile tmp(t.absolutePath() + QStringLiteral("/.spostamento_XXXXXX"));
        tmp.setAutoRemove(false);
        if (!tmp.open()) return false;
        provvisorio = tmp.fileName();
    }
    // The empty placeholder goes away so that the copy starts on a free name.
    QFile::remove(provvisorio);
    // An unset copier counts as a failed copy. The source has not been touched at this point.
    if (!CopiaPerSpostamento || !CopiaPerSpostamento(sorgente, provvisorio)) {
        QFile::remove(provvisorio);
        return false;
    }
    // Over the older file in one rename: the target's name is never left empty.
    if (std::rename(QFile::encodeName(provvisorio).constData(), QFile::encodeName(destinazione).constData()) != 0) {
        QFile::remove(provvisorio);
        return false;
    }
    // A name that may not last: the source stays too.
    if (const int e = ScritturaFile::Sincronizza(t.absolutePath()); e != 0 && e != EINVAL && e != EROFS) return false;
    // Reached when the folder's sync succeeded, or when it gave EINVAL or EROFS, which are taken
    // as a file system that does not offer it. After any other error both the source and the
    // target remain.
    QFile::remove(sorgente);
    return true;
}

QString frmImportFattureXML::CartellaSpostamento() {
    // The key has to equal what the options window builds in ChiaveSpostamento for "prima nota".
    // The default 0 is the blank entry of its list. Callers take an empty folder as an instruction
    // to leave imported files where they are.
    const qint16 tipo = Tipo(Riferimenti().GetRiferimentoStandard(
        Variant(QStringLiteral("Archivio SDI: Indice directory spostamento file import prima nota")),
        Variant(QStringLiteral("0"))));
    return modFattureXML::GetPathSpostamentoFatture(Riferimenti(), mrc::CodiceAziendaAttiva, mrc::PathArchiviAzienda,
                                                    tipo);
}

// ---- Log ----

// Unbuffered: each line is on disk once written (a run stopped half-way leaves the
// log of what it did), and a write that fails says so at once.
bool frmImportFattureXML::ApriLog(QFile& file) {
    // The caller owns the QFile and keeps it open for the whole run, as LogImportFE writes through
    // it. On false both routes stop before importing, so no invoice is registered without a log.
    const QString nome = NomeFileUnivoco(CartellaLavoro(QStringLiteral("Temp")), QStringLiteral("ImportFatturaXML_PrimaNota.log"));
    file.setFileName(nome);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered);
}

// A log whose file could not be written whole is shown from memory, never the cut file.
void frmImportFattureXML::ChiudiLog(QFile& file, const LogImportFE& log) {
    const QString nome = file.fileName();
    file.close();
    if (log.Guasto()) {
        // With no viewer set the lines are not shown; the cut file is still not opened.
        if (MostraLogInMemoria)
            MostraLogInMemoria(this, QFileInfo(nome).fileName(),
                               QStringLiteral("Impossibile scrivere il file di log '") + nome + QStringLiteral("' (") +
                                   log.MotivoGuasto() + QStringLiteral("): le righe sono mostrate dalla memoria."),
                               log.righe);
        return;
    }
    // A log whose numeroLogGenerati is zero is closed without being shown.
    if (log.numeroLogGenerati > 0 && QFileInfo(nome).isFile()) modRavoServer::ApriDocumento(nome);
}

// ---- One invoice ----

QString frmImportFattureXML::DataContabilizzazioneSingolo(const QString& percorso, DatabaseClientSdi& db) {
    // The path must be that of the file the user chose, not of an extracted copy: the arrival date
    // is looked up by that file's name, .p7m included, and GetDataFatturaFile does its own
    // unwrapping.
    if (optDataContabilizzazione[2]->isChecked()) return txtDataContabilizzazione->Text();
    const QFileInfo f(percorso);
    if (optDataContabilizzazione[1]->isChecked())
        return objImport->GetDataArrivoFatturaAcquisto(db, mrc::CodiceAziendaAttiva, f.fileName());
    return GetDataFatturaFile(f.absolutePath(), f.fileName());
}

// Loads the document, gathers the window's defaults into one service record and calls the importer
// for its kind. NonCaricata comes with the reason in motivo, NonFattura means it loaded but is of
// neither known kind, and Rifiutata means the importer returned false. The callers do the
// reporting and the moving; data is passed on as given, so an empty date reaches the importer.
frmImportFattureXML::Esito frmImportFattureXML::Importa(const QString& xml, const QString& data, LogImportFE& log,
                                                         qint32& numero, QString& motivo) {
    // Loaded once here, so that the kind tests below never speak of it themselves.
    if (!DocumentoFE().Carica(xml, &motivo)) return Esito::NonCaricata;
    ServiziImportRevChargeFE s;
    // Assigns the whole base part at once, so it has to come before the single fields: done later,
    // it would overwrite those that belong to the base.
    static_cast<ServiziImportFE&>(s) = m_servizi->Servizi(*objPrimaNota);
    s.objCodiciIVA = objCodiciIva.get();
    // One field of the window feeds two members here, and txtSottoconto[5] does the same for
    // customers below. Changing one member alone would let the pairs drift apart.
    s.avar_FornitoriStandard = s.sottocontoAppartenTmp = txtSottoconto[0]->text();
    s.avar_CausaleFattureAcq = txtCodCausale[0]->text();
    s.avar_CausaleNoteCreditoAcq = txtCodCausale[1]->text();
    s.avar_IvaAcquisti = txtSottoconto[1]->text();
    s.avar_CostiStandard = txtSottoconto[2]->text();
    s.avar_CostiAccessori = txtSottoconto[3]->text();
    s.avar_CostiBolli = txtSottoconto[4]->text();
    s.codicePagamentoTmp = txtCodicePagamento->text();
    s.listinoTmp = txtNumeroListino->text();
    s.sottocontiControparteTmp = chkContropartiteFornitore->isChecked();
    // Reason 8 and accounts 8 to 10 are in neither list of required fields, so these four can be
    // empty when they reach the importer.
    s.avar_CausaleFattureAcqProf = txtCodCausale[8]->text();
    s.avar_ErarioContoRitenute = txtSottoconto[8]->text();
    s.avar_CassaPrevidenza = txtSottoconto[9]->text();
    s.avar_CostiStandardProf = txtSottoconto[10]->text();
    s.avar_ClientiStandard = s.sottocontoAppartenCliTmp = txtSottoconto[5]->text();
    // Filled for every kind of invoice, even though the window insists on these values only once a
    // reverse-charge invoice turns up.
    s.CodiceCausale_AnnotazioneAcquisti_Fatt = txtCodCausale[2]->text();
    s.CodiceCausale_AnnotazioneVendite_Fatt = txtCodCausale[3]->text();
    s.CodiceCausale_RilevazioneCosto_Fatt = txtCodCausale[4]->text();
    s.CodiceCausale_AnnotazioneAcquisti_NC = txtCodCausale[5]->text();
    s.CodiceCausale_AnnotazioneVendite_NC = txtCodCausale[6]->text();
    s.CodiceCausale_RilevazioneCosto_NC = txtCodCausale[7]->text();
    s.contoTransitoIVA = txtSottoconto[6]->text();
    s.avar_IvaVendite = txtSottoconto[7]->text();
    s.serieDocVendite = txtSerieDocVendite->text();
    s.finestraTrascodifiche = FinestraTrascodifiche;
    const Variant id = mrc::clientID;
    // The mask keeps the low 31 bits, so the handle fits a signed 32-bit number and is not
    // negative: 0x80000001 becomes 1. It is therefore no longer a handle to find the window by.
    const qint32 finestra = qint32(winId() & 0x7fffffff);
    // Tested before reverse charge, so a simplified invoice takes this importer and does not reach
    // the test further down.
    if (objImport->IsFatturaSemplificata(xml))
        return objImport->ImportFatturaPRSPrimaNota(this, xml, data, s, log, numero, id, finestra) ? Esito::Importata
                                                                                                    : Esito::Rifiutata;
    if (!objImport->IsFatturaOrdinaria(xml)) return Esito::NonFattura;
    // Reverse charge is a variant of the ordinary format; the plain importer at the end gets what
    // this test leaves.
    if (objImport->IsFatturaReverseCharge(xml))
        return objImport->ImportFatturaPAPRPrimaNotaRevCharge(this, xml, data, s, log, numero, id, finestra)
                   ? Esito::Importata
                   : Esito::Rifiutata;
    return objImport->ImportFatturaPAPRPrimaNota(this, xml, data, s, log, numero, id, finestra) ? Esito::Importata
                                                                                                 : Esito::Rifiutata;
}

// ---- Single file ----

void frmImportFattureXML::ImportaFileSingolo(const QString& percorso, const QString& percorsoDbClient) {
    // Sequence for one file: open the log, unwrap, convert, find the date, import, then move,
    // preview and close the window. The steps up to the import return early and leave the window
    // open for another try. The services are told of the new run first, as Importa draws on them.
    m_servizi->InizioElaborazione();
    const QString temp = CartellaLavoro(QStringLiteral("Temp"));
    QFile file;
    if (!ApriLog(file)) {
        Avviso(QStringLiteral("Impossibile creare il file di log."));
        return;
    }
    LogImportFE log(&file);
    QString xml = percorso;
    // Kept because xml soon points to the extracted copy, while the later checks still need to
    // know what the chosen file was.
    const bool firmato = Estensione(percorso) == QLatin1String("p7m");
    if (firmato) {
        const QString nome = QFileInfo(percorso).fileName();
        xml = QDir(temp).filePath(nome.left(nome.size() - 4));
        if (!EstraiFatturaFirmata(percorso, xml, &log)) {
            // Nothing was imported, so the log is deleted and the message box alone reports the
            // failure.
            file.close();
            file.remove();
            Avviso(modFattureFirmate::MessaggioEstrazioneFallita(percorso, xml));
            return;
        }
    }
    if (Estensione(xml) != QLatin1String("xml")) {
        file.close();
        file.remove();
        Avviso(QStringLiteral("Impossibile elaborare il file '") + xml +
               QStringLiteral("' in quanto non in formato XML, operazione interrotta."));
        return;
    }
    xml = CopiaLeggibile(xml);
    // An unwrapped reverse-charge invoice needs its defaults too.
    if (firmato && objImport->IsFatturaReverseCharge(xml) && !VerificaParametriReverseCharge()) {
        ChiudiLog(file, log);
        return;
    }
    DatabaseClientSdi db;
    db.nomeFileDB = percorsoDbClient;
    const QString data = DataContabilizzazioneSingolo(percorso, db);
    // Starts from the number the window already holds and is written back after the import, so an
    // importer that sets none leaves the earlier number in place. The folder run starts each file
    // from 0 instead.
    qint32 numero = numeroRegistrazioneImport;
    QString motivo;
    // Built before the import and asked to show itself after it; a refused invoice returns before
    // that point.
    EsercizioChiusoPostato chiuso(*objPrimaNota);
    const Esito esito = Importa(xml, data, log, numero, motivo);
    if (esito == Esito::NonCaricata) {
        ChiudiLog(file, log);
        // The file the user chose, whatever copy of it was read.
        Avviso(clsImportFattureXML::TestoNonCaricato(percorso, motivo));
        return;
    }
    if (esito == Esito::NonFattura) {
        ChiudiLog(file, log);
        Avviso(QStringLiteral("Il file selezionato non è di tipo fattura elettronica"));
        return;
    }
    risultatoImport = esito == Esito::Importata;
    numeroRegistrazioneImport = numero;
    ChiudiLog(file, log);
    // A refused invoice stays in its folder and the window stays open; the log just shown gives
    // the details.
    if (!risultatoImport) return;
    QString cartella = CartellaSpostamento();
    if (!cartella.isEmpty()) {
        QDir().mkpath(cartella);
        const QString destinazione = QDir(cartella).filePath(QFileInfo(percorso).fileName());
        // The chosen file may already be in the target folder. SpostaFile would then find its name
        // taken, put a copy over the file and finally remove the source, which is that same name,
        // so the invoice would be gone. Ignoring case covers file systems that do not tell case
        // apart.
        if (QFileInfo(destinazione).absoluteFilePath().toLower() != QFileInfo(percorso).absoluteFilePath().toLower()) {
            if (SpostaFile(percorso, destinazione)) {
                MsgBox(QStringLiteral("File '") + percorso + QStringLiteral("' spostato in '") + destinazione +
                           QStringLiteral("'."),
                       vbInformation, windowTitle());
                // The preview has to follow the file to its new place. A signed invoice or a
                // converted one is previewed from its copy in the work folder, which the move does
                // not affect.
                if (!firmato && xml == percorso) xml = destinazione;
            } else {
                // The invoice is already registered, so a failed move is reported but takes
                // nothing back, and the run goes on to the preview.
                Avviso(QStringLiteral("Impossibile spostare il file '") + percorso + QStringLiteral("' in '") +
                       destinazione + QStringLiteral("': il file resta nella cartella di origine."));
            }
        }
    }
    chiuso.Mostra(windowTitle());
    // Comes before the window is unloaded, because the preview reads its check box and uses it as
    // the owner of messages.
    ApriAnteprimaFattura(xml);
    mfc::ScaricaForm(this);
}

// ---- Folder ----

void frmImportFattureXML::ImportaCartella(const QString& cartella, const QString& percorsoDbClient) {
    // Frames the folder run: opens the log, lets ImportaFileCartella do the work and turns any
    // outcome into one closing report. Unlike the single file, it unloads the window at the end
    // even when some files were not imported.
    m_servizi->InizioElaborazione();
    QFile file;
    if (!ApriLog(file)) {
        Avviso(QStringLiteral("Impossibile creare il file di log."));
        return;
    }
    LogImportFE log(&file);
    const QString stelle(118, QLatin1Char('*'));
    log.Riga(stelle);
    log.Riga(QStringLiteral("** ") + QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) +
             QStringLiteral(" - IMPORTAZIONE FATTURE ELETTRONICHE IN PRIMA NOTA"));
    log.Riga(stelle);

    // Whatever stops the run (a lost connection, an error of the program) ends it as
    // any run ends: the log closed and shown, the count of what was imported and not.
    QStringList importati;
    // This count and the list of imported files live outside the try and are filled by reference,
    // so they keep their values when the run throws. A run of 10 files stopped after 4 imports
    // reports 4 imported and 6 not; one stopped before the listing reports 0 and 0.
    qsizetype elencati = 0;
    QString interruzione;
    EsercizioChiusoPostato chiuso(*objPrimaNota);
    try {
        ImportaFileCartella(cartella, percorsoDbClient, log, importati, elencati);
    } catch (const std::exception& e) {
        interruzione = QString::fromUtf8(e.what());
        // Written before the log is closed, so that the log itself says why it ends early.
        log.Riga(QStringLiteral("- Elaborazione interrotta: ") + interruzione);
    }
    ChiudiLog(file, log);
    ui().SetHourglass(false);
    // Takes in files that failed, files that were skipped and files the run did not reach.
    const qsizetype nonImportati = std::max<qsizetype>(elencati - importati.size(), 0);
    QString esito = interruzione.isEmpty() ? QStringLiteral("Elaborazione completata")
                                           : QStringLiteral("Elaborazione interrotta: ") + interruzione;
    esito += QLatin1Char('\r') +
             QStringLiteral("File importati: %1, non importati: %2.").arg(importati.size()).arg(nonImportati);
    if (log.Guasto())
        esito += QLatin1Char('\r') + QStringLiteral("Impossibile scrivere il file di log (") + log.MotivoGuasto() +
                 QStringLiteral("): le sue righe sono state mostrate dalla memoria.");
    // The information icon is kept for a run that finished, imported every listed file and wrote
    // its log whole; otherwise the same report comes as a warning.
    const bool pulita = interruzione.isEmpty() && nonImportati == 0 && !log.Guasto();
    MsgBox(esito, pulita ? vbInformation : vbExclamation, windowTitle());
    chiuso.Mostra(windowTitle());
    mfc::ScaricaForm(this);
}

// Works in three passes: list the files and read their dates, store them in a work table and read
// them back, then import them one by one. A problem with a single file is logged and the loop
// continues; an error outside an import leaves through the exception that ImportaCartella catches.
void frmImportFattureXML::ImportaFileCartella(const QString& cartella, const QString& percorsoDbClient, LogImportFE& log,
                                              QStringList& importati, qsizetype& elencati) {
    bool notata = false;
    // Decides both the date given to each invoice and the column by which the work table is read
    // back.
    const bool arrivo = optDataContabilizzazione[1]->isChecked();
    DatabaseClientSdi db;
    db.nomeFileDB = percorsoDbClient;
    // Read before the first import: the moves need no database once the run is going.
    const QString destinazione = CartellaSpostamento();
    bool avvisato = false;
    // Each file imported is moved at once: a run stopped later (a kill, a lost
    // connection) leaves no registered invoice in the folder to be imported again.
    const auto sposta = [&](const QString& nome) {
        if (destinazione.isEmpty()) return;
        // Told, and the folder created, at the first successful import and not before, so a run in
        // which nothing succeeds shows no such message and makes no folder.
        if (!avvisato) {
            MsgBox(QStringLiteral("Tutti i file importati con successo saranno spostati nella directory '") +
                       destinazione + QLatin1Char('\''),
                   vbInformation, windowTitle());
            QDir().mkpath(destinazione);
            avvisato = true;
        }
        const QString da = QDir(cartella).filePath(nome), a = QDir(destinazione).filePath(nome);
        // The same guard as for a single file: moving a file onto itself would end by deleting it.
        if (QFileInfo(da).absoluteFilePath().toLower() == QFileInfo(a).absoluteFilePath().toLower()) return;
        // The invoice is registered by now, so a failed move gets a log line and the file still
        // counts as imported.
        if (!SpostaFile(da, a))
            log.Riga(QStringLiteral("- Impossibile spostare il file '") + da + QStringLiteral("' in '") + a +
                     QStringLiteral("': il file resta nella cartella di origine."));
    };

    // Every entry that is not a folder (hidden, a FIFO, a device, a link to nothing
    // too: each is named in the log as not imported), and a folder named as an invoice.
    QStringList nomi;
    for (const QFileInfo& f : QDir(cartella).entryInfoList(
             QDir::Files | QDir::Dirs | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name))
        if (!f.isDir() || Estensione(f.fileName()) == QLatin1String("xml") || Estensione(f.fileName()) == QLatin1String("p7m"))
            nomi << f.fileName();
    if (nomi.size() > kMassimoFile) nomi = nomi.mid(0, kMassimoFile);
    // Set as soon as the list is final, so a later exception still leaves the right total for the
    // report.
    elencati = nomi.size();
    // The file list with its dates, in one unit of work.
    const db::ConnectionPtr cn = objImport->cn;
    std::vector<std::pair<QString, QString>> date;
    // Dates are read before BeginTrans because unwrapping signed files can take time; the
    // transaction then spans just the clearing and the inserts.
    for (const QString& nome : nomi) {
        MsgBar(QStringLiteral("Lettura file ") + nome, -1);
        date.emplace_back(arrivo ? objImport->GetDataArrivoFatturaAcquisto(db, mrc::CodiceAziendaAttiva, nome) : QString(),
                          GetDataFatturaFile(cartella, nome));
    }
    // Clearing this client's old rows and writing the new ones succeed or fail together, so a
    // failure does not leave a half-filled list. Files are numbered from 1 in name order.
    cn->BeginTrans();
    try {
        objImport->AzzeraElaborazioneImportFatture(mrc::clientID);
        for (qsizetype i = 0; i < nomi.size(); ++i)
            objImport->InsertIntoElaborazioneImportFatture(mrc::clientID, qint32(i + 1), nomi[i],
                                                           mcr::FormattaData(Variant(date[size_t(i)].first)),
                                                           mcr::FormattaData(Variant(date[size_t(i)].second)));
        cn->CommitTrans();
    } catch (...) {
        try {
            // An error of the rollback is dropped so that the first one, which explains the
            // failure, is what gets rethrown.
            cn->RollbackTrans();
        } catch (...) {
        }
        throw;
    }

    struct Riga {
        QString nome, arrivo, documento;
    };
    // The rows are copied to memory and the recordset closed before the first import, so no import
    // runs while the work table is still being read. The files are taken in the order the
    // recordset gives, not in that of the folder.
    std::vector<Riga> righe;
    {
        db::Recordset T;
        if (objImport->LocalizzaRecordElaborazioneImportFatture(
                T, arrivo ? QStringLiteral("DataArrivo") : QStringLiteral("DataDocumento"), mrc::clientID)) {
            auto testo = [&](const char* colonna) {
                const Variant v = mcr::GetValoreCampo(T.Fields(QString::fromLatin1(colonna)), Variant(QString()));
                // A missing date becomes an empty text and does not go through the formatting.
                return v.isNull() || v.isEmpty() ? QString() : vb::AsText(mcr::FormattaData(v));
            };
            while (!T.Eof()) {
                righe.push_back({vb::AsText(T.Fields(QStringLiteral("nomeFile")).Value()), testo("DataArrivo"),
                                 testo("dataDocumento")});
                T.MoveNext();
            }
            T.Close();
        }
    }

    const QString temp = CartellaLavoro(QStringLiteral("Temp"));
    for (const Riga& r : righe) {
        // The typed date, when chosen, goes for all files; otherwise each file gets its own
        // arrival or document date, which may be empty if none was found.
        const QString data = optDataContabilizzazione[2]->isChecked() ? txtDataContabilizzazione->Text()
                             : arrivo                                 ? r.arrivo
                                                                      : r.documento;
        log.Riga(QString());
        log.Riga(QStringLiteral("File: ") + r.nome);
        QString xml = QDir(cartella).filePath(r.nome);
        // Files that the date pass skipped without a word are named here with their cause.
        if (const QString causa = db::CausaFileNonLeggibile(xml); !causa.isEmpty()) {
            log.Riga(QStringLiteral("- Import file '") + xml + QStringLiteral("' fallito: ") + causa);
            continue;
        }
        if (Estensione(r.nome) == QLatin1String("p7m")) {
            const QString firmato = xml;
            xml = QDir(temp).filePath(r.nome.left(r.nome.size() - 4));
            if (!EstraiFatturaFirmata(firmato, xml, &log)) {
                log.Riga(QStringLiteral("- ") + modFattureFirmate::MessaggioEstrazioneFallita(firmato, xml));
                continue;
            }
        }
        if (Estensione(xml) != QLatin1String("xml")) {
            log.Riga(QStringLiteral("- Impossibile elaborare il file '") + xml +
                     QStringLiteral("' in quanto non in formato XML, operazione interrotta."));
            continue;
        }
        // Keeps the path for the log lines, as the next step may replace xml with a converted copy
        // whose name would mean nothing to the user.
        const QString mostrato = xml;
        xml = CopiaLeggibile(xml);
        // Reset for each file, so a number from the previous invoice is not mistaken for one of
        // this file.
        qint32 numero = 0;
        Esito esito = Esito::NonFattura;
        QLineEdit* mancante = nullptr;
        // Checked for each file after unwrapping and conversion, so signed invoices are covered as
        // well. The field returned in mancante goes unused, since a folder run moves no focus.
        if (objImport->IsFatturaReverseCharge(xml)) {
            if (const QString m = ParametroReverseChargeMancante(mancante); !m.isEmpty()) {
                // The other files of the folder go on; this one waits for its defaults.
                log.Riga(QStringLiteral("- ") + m + QStringLiteral(", impossibile importare la fattura con reverse "
                                                                   "charge."));
                log.Riga(QStringLiteral("- Import file '") + mostrato + QStringLiteral("' fallito"));
                risultatoImport = false;
                continue;
            }
        }
        QString motivo;
        try {
            esito = Importa(xml, data, log, numero, motivo);
        } catch (const std::exception& e) {
            log.Riga(QStringLiteral("- Errore durante l'importazione del file '") + mostrato + QStringLiteral("': ") +
                     QString::fromUtf8(e.what()));
            // An exception from one import is logged and treated as a refusal, so the remaining
            // files still get their turn.
            esito = Esito::Rifiutata;
        }
        if (esito == Esito::NonFattura) {
            log.Riga(QStringLiteral("- Import file '") + mostrato +
                     QStringLiteral("' fallito, il file selezionato non è di tipo fattura elettronica"));
            continue;
        }
        if (esito == Esito::NonCaricata) {
            log.Riga(QStringLiteral("- ") + clsImportFattureXML::TestoNonCaricato(mostrato, motivo));
            continue;
        }
        risultatoImport = esito == Esito::Importata;
        if (risultatoImport) {
            log.Riga(QStringLiteral("- Import file '") + mostrato + QStringLiteral("' eseguito con successo"));
            // Counted before the move, so an error thrown while moving does not drop a registered
            // invoice from the report.
            importati << r.nome;
            sposta(r.nome);
        } else {
            log.Riga(QStringLiteral("- Import file '") + mostrato + QStringLiteral("' fallito"));
        }
        // Keeps the first number other than zero: with 0, 17 and 18 the window ends up with 17. A
        // refused invoice counts too if its importer set a number.
        if (!notata && numero != 0) {
            numeroRegistrazioneImport = numero;
            notata = true;
        }
    }
}

// ---- Preview ----

QString frmImportFattureXML::FoglioStile(const QString& xml) const {
    // The namespace found in the file selects the sheet, tried in this order. An empty result
    // means no known namespace, and the caller then shows the plain XML.
    if (ContieneTesto(xml, kNamespace11)) return FoglioProgramma(QStringLiteral("fatturapa_v1.1.xsl"));
    // The program's sheet renders the simplified format too; the setting names a sheet of the ordinary one.
    if (ContieneTesto(xml, kNamespaceSemplificata)) return FoglioProgramma(QStringLiteral("fatturapa_semplificata_v1.0.xsl"));
    if (!ContieneTesto(xml, kNamespace12)) return QString();
    // The setting names a file of the program folder: a path leading elsewhere is not taken.
    const QString scelto = vb::AsText(objRiferimentiStandard->GetRiferimentoStandard(
        Variant(QStringLiteral("Fattura elettronica: foglio stile")), Variant(QString())));
    const bool semplice = !scelto.isEmpty() && !scelto.contains(QLatin1Char('/')) &&
                          !scelto.contains(QLatin1Char('\\')) && scelto != QLatin1String(".") &&
                          scelto != QLatin1String("..");
    // A name that was refused, or that matches no file there, falls back to the default sheet
    // without a message. An existing "mio.xsl" is used; "altra/mio.xsl" is not.
    if (semplice && QFileInfo(QDir(mrc::PathApplicazione()).filePath(scelto)).isFile())
        return QDir(mrc::PathApplicazione()).filePath(scelto);
    return FoglioProgramma(QStringLiteral("XSL fatturaordinaria.xsl"));
}

void frmImportFattureXML::ApriAnteprimaFattura(const QString& xml, const QString& scelto) {
    // A file that does not load is named once, by the file the user chose, in this
    // window's box; the XML itself is shown, without the attachments it cannot give.
    TestataFE testata;
    QString motivo;
    // Both conditions are needed: no kind with a reason means the file did not load, while no kind
    // without a reason is a file that loaded but is not a known invoice, which goes on to be
    // shown.
    if (objImport->LeggiTestata(xml, testata, &motivo) == clsImportFattureXML::TipoFE::Nessuno && !motivo.isEmpty()) {
        // The import route passes no chosen name, so the message then names the XML itself.
        Avviso(clsImportFattureXML::TestoNonCaricato(scelto.isEmpty() ? xml : scelto, motivo));
        modRavoServer::ApriDocumento(xml);
        return;
    }
    QString nome = QFileInfo(xml).fileName();
    // Turns "a.b.xml" into "a_b_xml.html", so the extension stays part of the name and "a.xml" and
    // "a.txt" would not share an output.
    nome.replace(QLatin1Char('.'), QLatin1Char('_'));
    const QString uscita = QDir(CartellaLavoro(QStringLiteral("Temp"))).filePath(nome + QStringLiteral(".html"));
    const QString foglio = FoglioStile(xml);
    // No stylesheet, or one that could not render it (already reported): the XML itself.
    QString mostrato = xml;
    if (!foglio.isEmpty() && mcr::MakeAnteprimaFatturaElettronica(xml, foglio, uscita)) mostrato = uscita;
    modRavoServer::ApriDocumento(mostrato);
    if (chkShowAllegati->isChecked()) MostraAllegatiFattura(xml);
}

void frmImportFattureXML::MostraAllegatiFattura(const QString& xml) {
    const QString cartella = CartellaLavoro(QStringLiteral("Temp_Extract_Attachment"));
    // Attachments are looked for in the ordinary format alone; for other files the method ends
    // here in silence.
    if (!objImport->IsFatturaOrdinaria(xml)) return;
    qint32 quanti = 0;
    QStringList allegati;
    // Opened only if at least one attachment was extracted, so an invoice without any brings up
    // nothing.
    if (objImport->ShowAttachmentsFatturaPAPR(xml, cartella, quanti, allegati) && quanti > 0)
        modRavoServer::ApriDocumento(objImport->GetPathAttachmentTmp(cartella, QFileInfo(xml).fileName()));
}

void frmImportFattureXML::MostraAnteprima() {
    // Asks for a valid file but not for the import defaults, since nothing is registered, logged
    // or moved here.
    const QString nome = txtNomeFile->text().trimmed();
    if (nome.isEmpty()) {
        Avviso(QStringLiteral("Indicare il file da cui importare i dati."));
        mfc::ImpostaFocus(txtNomeFile);
        return;
    }
    if (!QFileInfo(nome).isFile()) {
        Avviso(QStringLiteral("File inesistente o percorso non accessibile. Indicare un percorso valido."));
        mfc::ImpostaFocus(txtNomeFile);
        return;
    }
    QString xml = nome;
    if (Estensione(nome) == QLatin1String("p7m")) {
        // Cuts ".p7m" and extracts into the work folder, leaving the chosen file as it is.
        xml = QDir(CartellaLavoro(QStringLiteral("Temp"))).filePath(QFileInfo(nome).fileName().chopped(4));
        if (!EstraiFatturaFirmata(nome, xml, nullptr)) {
            Avviso(modFattureFirmate::MessaggioEstrazioneFallita(nome, xml));
            return;
        }
    }
    if (Estensione(xml) != QLatin1String("xml")) {
        Avviso(QStringLiteral("Impossibile elaborare il file '") + xml +
               QStringLiteral("' in quanto non in formato XML, operazione interrotta."));
        return;
    }
    // The chosen name goes along so that an error message names the file the user knows and not
    // the extracted or converted copy.
    ApriAnteprimaFattura(CopiaLeggibile(xml), nome);
}

void frmImportFattureXML::SfogliaCartella() {
    // Same key as ChiaveIniziale of the options window for "prima nota"; the default 1 is the
    // position that window starts from as well.
    const qint16 tipo = Tipo(Riferimenti().GetRiferimentoStandard(
        Variant(QStringLiteral("Archivio SDI: Indice directory iniziale file import prima nota")),
        Variant(QStringLiteral("1"))));
    const QString iniziale =
        modFattureXML::GetPathFattureRicevute(Riferimenti(), mrc::CodiceAziendaAttiva, mrc::PathArchiviAzienda, tipo);
    // Created beforehand so that the chooser has a folder to start in. If that fails, the chooser
    // opens all the same.
    if (!iniziale.isEmpty()) QDir().mkpath(iniziale);
    const QString scelta = ScegliCartella ? ScegliCartella(this, iniziale) : QString();
    if (!scelta.isEmpty()) txtCartella->setText(scelta);
}

void frmImportFattureXML::SfogliaFattura() {
    // Uses the same start folder as SfogliaCartella, but here a folder that cannot be created is
    // reported to the user.
    const qint16 tipo = Tipo(Riferimenti().GetRiferimentoStandard(
        Variant(QStringLiteral("Archivio SDI: Indice directory iniziale file import prima nota")),
        Variant(QStringLiteral("1"))));
    QString cartella =
        modFattureXML::GetPathFattureRicevute(Riferimenti(), mrc::CodiceAziendaAttiva, mrc::PathArchiviAzienda, tipo);
    try {
        mcr::CreaCartella(cartella);
    } catch (const std::exception& e) {
        // The browser opens all the same, on a folder it cannot list.
        Avviso(QString::fromUtf8(e.what()));
    }
    frmBrowseFE browser(this);
    browser.setWindowTitle(QStringLiteral("Sfoglia fatture elettroniche cartella"));
    browser.SetDirectoryIniziale(cartella);
    browser.CaricaFattureCartella(cartella);
    if (MostraBrowser) MostraBrowser(browser);
    // Without OK the file named before stays in the field.
    if (browser.premutoOk) txtNomeFile->setText(browser.nomeFileSelezionato);
    // Run after a cancel too; it then tests again the file still named in the field, which may
    // have changed on disk.
    AggiornaIndicatoreReverseCharge();
}

} // namespace ravo::client
