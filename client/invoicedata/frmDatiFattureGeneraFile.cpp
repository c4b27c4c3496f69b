// The invoice-data file generation window.
#include "invoicedata/frmDatiFattureGeneraFile.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "controls/ActiveBar.h"
#include "core/clsRiferimentiStandard.h"
#include "fields/FormEvents.h"
#include "fields/modFormattazioneCampi.h"
#include "inputs/Disposizione.h"
#include "inputs/GroupBox.h"
#include "inputs/ListaCombo.h"
#include "invoicedata/EsitoGenerazione.h"
#include "registry/clsNazioni.h"
#include "runtime/VbRuntime.h"
#include "setup/clsAnagraficaAzienda.h"
#include "telematics/ProgressivoInvio.h"
#include "telematics/clsDatiFatture.h"
#include "ui/UserInterface.h"
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace ravo::client {

namespace mfc = modFormattazioneCampi;
namespace mcr = modComuniRavo;
namespace mrc = modRavoClient;
namespace dsp = Disposizione;

namespace {
// Collects the data type, year, period, declarant and any reference to a file already sent, and
// passes them to FileDatiFatture as one request. Elabora validates, asks for a file name and calls
// Genera, then may repeat the last two steps for the summary documents. The last progressive sits
// in a read-only box that feeds both the proposed name and the request, so it is read again after
// each generation. The declarant's details are loaded on opening and stored on closing.
const QString kCaption = QStringLiteral("Trasmissione dati fatture - Generazione file telematico (agg. febbraio 2018)");
// These two keys are written by the extraction window; here they are only read, to preselect the
// year and the period.
const QString kAnno = QStringLiteral("Dati fatture anno corrente");
const QString kPeriodo = QStringLiteral("Dati fatture periodo corrente");
const QString kCF = QStringLiteral("Dati fatture - codice fiscale dichiarante");
const QString kCarica = QStringLiteral("Dati fatture - codice carica dichiarante");

// Position and printed code must agree: the stored setting is the position, while Genera takes the
// code from the first two characters. Codes below 10 are padded with blanks to keep that column
// fixed. A new entry also needs the upper limit in CaricaImpostazioni raised.
const char* const kCariche[16] = {"0  - Non definito",
                                  "1  - Rappr. legale, socio amministratore",
                                  "2  - Rappr. di minore, inab. o interd., ammin. di sost.",
                                  "3  - Curatore fallimentare",
                                  "4  - Commissario liquidatore",
                                  "5  - Custode giudiziario",
                                  "6  - Rappresentante fiscale di soggetto non residente",
                                  "7  - Erede",
                                  "8  - Liquidatore (liquidazione volontaria)",
                                  "9  - Soggetto tenuto a presentare la dich. ai fini IVA",
                                  "10 - Rappresentante fiscale di soggetto non residente",
                                  "11 - Soggetto esercente l’attività tutoria del minore",
                                  "12 - Liquidatore (liquid. volontaria di ditta individuale)",
                                  "13 - Amministratore di condominio",
                                  "14 - Soggetto che sottoscrive la dich. per conto di una P.A.",
                                  "15 - Commissario liquidatore di una P.A."};
} // namespace

frmDatiFattureGeneraFile::frmDatiFattureGeneraFile(QWidget* parent)
    : FinestraElaborazione(QStringLiteral("frmDatiFattureGeneraFile"), kCaption, Comando::Elabora, parent, false, true),
      m_dati(std::make_unique<clsDatiFatture>()), m_riferimenti(std::make_unique<clsRiferimentiStandard>()) {
    m_dati->cn = mrc::ConnessioneAziendaAttiva();
    m_riferimenti->cn = m_dati->cn;
    // The writer works on the same connection as m_dati and m_riferimenti, and gets this window as
    // its barra.
    m_file.cn = m_dati->cn;
    m_file.barra = this;
    m_file.clientID = mrc::clientID;
    Strumento(QStringLiteral("mnuElabora"))->setCaption(QStringLiteral("Genera file telematico"));
    Strumento(QStringLiteral("mnuElabora"))->setDescription(QStringLiteral("Salva i dati"));

    QWidget* s = superficie();
    GroupBox* dati = dsp::Riquadro(QStringLiteral("fraDati"), QString(), s, 120, 60, 9600, 1740);
    dsp::Etichetta(QStringLiteral("lblTipoDati"), QStringLiteral("Tipo di dati da comun."), dati, 240, 300);
    cmbTipoDati = dsp::Lista(QStringLiteral("cmbTipoDati"), dati, 2760, 240, 3600);
    dsp::Etichetta(QStringLiteral("lblTipo"), QStringLiteral("Tipo di comunicazione"), dati, 240, 660);
    cmbTipo = dsp::Lista(QStringLiteral("cmbTipo"), dati, 2760, 600, 3600);
    dsp::Etichetta(QStringLiteral("lblAnno"), QStringLiteral("Anno di rif."), dati, 240, 1020);
    cmbAnno = dsp::Lista(QStringLiteral("cmbAnno"), dati, 2760, 960, 1200);
    dsp::Etichetta(QStringLiteral("lblPeriodo"), QStringLiteral("Periodo rif."), dati, 240, 1380);
    cmbPeriodo = dsp::Lista(QStringLiteral("cmbPeriodo"), dati, 2760, 1320, 2400);

    // The boxes are stacked with a gap of 60: the first ends at 60 + 1740 = 1800 and this one
    // starts at 1860. The next tops, 2640 and 3780, follow the same sum, and the surface height is
    // 3780 + 1080 + 120 = 4980.
    GroupBox* progr = dsp::Riquadro(QStringLiteral("fraProgressivo"), QString(), s, 120, 1860, 9600, 720);
    dsp::Etichetta(QStringLiteral("lblProgressivo"), QStringLiteral("Numero ultimo file inviato"), progr, 240, 300);
    txtProgressivoInvioGlobale = dsp::Testo(QStringLiteral("txtProgressivoInvioGlobale"), progr, 2760, 240, 1200, 10);
    txtProgressivoInvioGlobale->setReadOnly(true);
    cmdModifica = new QPushButton(QStringLiteral("Modifica progr. globale invio"), progr);
    cmdModifica->setObjectName(QStringLiteral("cmdModifica"));
    dsp::Posiziona(cmdModifica, 4200, 200, 3600, 400);

    fraEstremiRettifica = dsp::Riquadro(QStringLiteral("fraEstremiRettifica"), QString(), s, 120, 2640, 9600, 1080);
    // The labels are created empty because their wording depends on the data type;
    // CaptionRettifica fills and resizes them.
    lblIDFile = dsp::Etichetta(QStringLiteral("lblIDFile"), QString(), fraEstremiRettifica, 240, 360);
    txtIDFile = dsp::Testo(QStringLiteral("txtIDFile"), fraEstremiRettifica, 4080, 300, 2400, 18);
    lblPosizione = dsp::Etichetta(QStringLiteral("lblPosizione"), QString(), fraEstremiRettifica, 240, 720);
    txtPosizione = dsp::Testo(QStringLiteral("txtPosizione"), fraEstremiRettifica, 4080, 660, 1200, 6);

    GroupBox* dich = dsp::Riquadro(QStringLiteral("fraDichiarante"),
                                   QStringLiteral("Da compilare solo se il soggetto obbligato alla comunicazione è "
                                                  "diverso dal soggetto IVA"),
                                   s, 120, 3780, 9600, 1080);
    dsp::Etichetta(QStringLiteral("lblCarica"), QStringLiteral("Codice carica"), dich, 240, 360);
    cmbCarica = dsp::Lista(QStringLiteral("cmbCarica"), dich, 2760, 300, 6600);
    dsp::Etichetta(QStringLiteral("lblCF"), QStringLiteral("Codice fiscale"), dich, 240, 720);
    txtCFDichiarante = dsp::Testo(QStringLiteral("txtCFDichiarante"), dich, 2760, 660, 2400, 16);
    DimensioneSuperficie(9840, 4980);

    // Kept as a replaceable function so that a caller can supply a path without opening a dialog.
    // An empty result means cancelled, and Elabora then generates nothing for that request.
    ScegliNomeFile = [this](const QString& cartella, const QString& proposto) {
        return QFileDialog::getSaveFileName(this, QStringLiteral("Nome da attribuire al file telematico da generare"),
                                            cartella + QLatin1Char('/') + proposto,
                                            QStringLiteral("Tutti Files (*.*);;File di testo (*.xml)"), nullptr);
    };

    FormEvents* ev = eventi();
    Suggerimento(cmbAnno, QStringLiteral("Selezionare l'anno di riferimento"), false);
    Suggerimento(txtIDFile, QString());
    Suggerimento(txtPosizione, QString());
    Suggerimento(txtCFDichiarante, QString());
    // The handler receives the key by reference, so the shared routine can alter it before the
    // field uses it.
    ev->onKeyPress(txtPosizione, [this](int& k) { mfc::KeyPressSoloCifre(txtPosizione, k); });
    // activated fires on a user's choice, even of the entry already selected, while
    // currentIndexChanged also covers changes made by code. A choice can raise both, which does no
    // harm since CaptionRettifica merely sets texts again. Adding the first entry in
    // Init_Controlli already raises the second signal, so the frame and its labels must exist by
    // now.
    connect(cmbTipoDati, qOverload<int>(&QComboBox::activated), this, [this](int) { CaptionRettifica(); });
    connect(cmbTipoDati, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int) { CaptionRettifica(); });
    connect(cmdModifica, &QPushButton::clicked, this, [this] { ModificaProgressivo(); });

    MsgBar(QStringLiteral("Attendere connessione al database in corso..."), 0);
    Init_Controlli();
    // Runs after Init_Controlli because the stored values are matched against entries that must
    // already be in the lists.
    CaricaImpostazioni();
    Inizializza(cmbTipoDati);
}

// The declarant's details are stored on closing, whether or not a file was made. This body runs
// before the members and the child widgets are destroyed, so the fields can still be read. An
// exception leaving a destructor would end the program, hence the catch that drops it.
frmDatiFattureGeneraFile::~frmDatiFattureGeneraFile() {
    try {
        SalvaImpostazioni();
    } catch (...) {
    }
}

// The order of the data types matters, since other methods test positions: 0 issued, 1 received, 2
// cancellation. The year starts unselected and the period on its first entry; CaricaImpostazioni
// then replaces them where a stored value fits.
void frmDatiFattureGeneraFile::Init_Controlli() {
    for (const char* t : {"Dati fatture emesse (DTE)", "Dati fatture ricevute (DTR)", "Annullamento (ANN)"})
        cmbTipoDati->addItem(QString::fromUtf8(t));
    cmbTipoDati->setCurrentIndex(0);
    cmbTipo->addItem(QStringLiteral("Trasmissione dati fatture"));
    cmbTipo->setCurrentIndex(0);
    ListaCombo anni(cmbAnno), periodi(cmbPeriodo);
    m_dati->InitAnni(anni);
    m_dati->InitPeriodi(periodi);
    cmbAnno->setCurrentIndex(-1);
    cmbPeriodo->setCurrentIndex(0);
    for (const char* c : kCariche) cmbCarica->addItem(QString::fromUtf8(c));
    cmbCarica->setCurrentIndex(0);
    CaptionRettifica();
}

// Rewords the reference fields for the chosen data type. For issued and received invoices they are
// optional and name a communication to correct; for a cancellation they name the one to cancel.
void frmDatiFattureGeneraFile::CaptionRettifica() {
    const int k = cmbTipoDati->currentIndex();
    if (k == 0 || k == 1) {
        fraEstremiRettifica->SetCaption(
            QStringLiteral("Estremi della comunicazione da rettificare (vuoto per nuova comunicazione)"));
        lblIDFile->setText(QStringLiteral("Id file da rettificare"));
        lblPosizione->setText(QStringLiteral("Posiz. fattura all'interno del file"));
    } else {
        fraEstremiRettifica->SetCaption(QStringLiteral("Estremi della comunicazione da annullare"));
        lblIDFile->setText(QStringLiteral("Id file da annullare"));
        lblPosizione->setText(QStringLiteral("Posiz. fattura (vuoto le annulla tutte)"));
    }
    // The labels do not follow their text by themselves, so they are resized after each change of
    // wording.
    lblIDFile->adjustSize();
    lblPosizione->adjustSize();
}

// Copies the stored progressive into its box, with "0" as the default. ProssimoProgressivoInvio
// reads the box rather than the store, so this must run whenever the stored number may have
// changed.
void frmDatiFattureGeneraFile::LeggiProgressivo() {
    txtProgressivoInvioGlobale->setText(
        vb::AsText(m_riferimenti->GetRiferimentoStandard(Variant(FileDatiFatture::kChiaveProgressivo), Variant("0"))));
}

void frmDatiFattureGeneraFile::CaricaImpostazioni() {
    const QString anno = vb::AsText(m_riferimenti->GetRiferimentoStandard(Variant(kAnno), Variant("")));
    // findText gives -1 for a year that is not in the list, and the year then stays unselected for
    // the user to choose.
    const int a = cmbAnno->findText(anno);
    if (!anno.isEmpty() && a >= 0) cmbAnno->setCurrentIndex(a);
    // The value must be in range and whole to be used as a position. A stored 1 selects the second
    // entry; 1.5 is ignored because cutting it to int gives 1, which differs.
    const float periodo = mcr::ConvertiInSingle(m_riferimenti->GetRiferimentoStandard(Variant(kPeriodo), Variant("0")));
    // A stored period that names no entry leaves the first one.
    if (periodo >= 0 && periodo < cmbPeriodo->count() && periodo == float(int(periodo)))
        cmbPeriodo->setCurrentIndex(int(periodo));
    txtCFDichiarante->setText(vb::AsText(m_riferimenti->GetRiferimentoStandard(Variant(kCF), Variant(""))));
    const float carica = mcr::ConvertiInSingle(m_riferimenti->GetRiferimentoStandard(Variant(kCarica), Variant("0")));
    // The same test as for the period; 15 is the last position in kCariche.
    if (carica >= 0 && carica <= 15 && carica == float(int(carica))) cmbCarica->setCurrentIndex(int(carica));
    LeggiProgressivo();
}

// Stores the declarant's tax code and the role's position, the form CaricaImpostazioni expects.
// Year and period are not written back, so a different choice made here does not change the stored
// references.
void frmDatiFattureGeneraFile::SalvaImpostazioni() {
    m_riferimenti->SetRiferimentoStandard(Variant(kCF), Variant(txtCFDichiarante->text()));
    m_riferimenti->SetRiferimentoStandard(Variant(kCarica), Variant(QString::number(cmbCarica->currentIndex())));
}

// The box holds the last number used, so the next is one more: "7" gives 8, and the default "0"
// gives 1. Nothing is reserved or stored here, and repeated calls give the same number until the
// box changes.
qint32 frmDatiFattureGeneraFile::ProssimoProgressivoInvio() {
    return mcr::ConvertiInLong(Variant(txtProgressivoInvioGlobale->text())) + 1;
}

QString frmDatiFattureGeneraFile::NomeProposto() {
    return NomeFileProposto(m_dati->cn, QStringLiteral("_DF_"), ProssimoProgressivoInvio());
}

// Checks run in order and stop at the first failure, so the user sees one message at a time. The
// local helper returns false so that each check can report and leave in a single statement.
bool frmDatiFattureGeneraFile::Verifica_campi_obbligatori() {
    const auto rifiuta = [this](const QString& testo, QWidget* campo) {
        Beep();
        MsgBox(testo, vbExclamation, kCaption);
        // The shared routine moves the focus into text fields only; a list takes it directly.
        if (qobject_cast<QComboBox*>(campo)) campo->setFocus(Qt::OtherFocusReason);
        else mfc::ImpostaFocus(campo);
        return false;
    };
    if (cmbAnno->currentText().trimmed().isEmpty())
        return rifiuta(QStringLiteral("L'anno di riferimento è un campo obbligatorio."), cmbAnno);
    if (cmbPeriodo->currentText().trimmed().isEmpty())
        return rifiuta(QStringLiteral("Il periodo di riferimento è un campo obbligatorio."), cmbPeriodo);
    // A cancellation must name the file it cancels. The position within it may stay empty, which
    // the label describes as cancelling all its invoices.
    if (cmbTipoDati->currentIndex() == 2 && txtIDFile->text().trimmed().isEmpty())
        return rifiuta(QStringLiteral("L'ID del file da annulllare è un campo obbligatorio."), txtIDFile);
    // A declarant's tax code requires a role other than entry 0, "Non definito". The reverse, a
    // role without a tax code, is accepted.
    if (!txtCFDichiarante->text().trimmed().isEmpty() && cmbCarica->currentIndex() == 0)
        return rifiuta(QStringLiteral("Se si imposta un dichiarante la carica è obbligatoria"), cmbCarica);
    return true;
}

// Builds the request from the controls, runs the writer and announces the outcome. It validates
// nothing itself, so Verifica_campi_obbligatori must have passed first. The flag riepilogativi
// tells the writer which of the two files is being made.
void frmDatiFattureGeneraFile::Genera(bool riepilogativi, const QString& nomeFile, const QString& log) {
    RichiestaFileDatiFatture r;
    r.nomeFile = nomeFile;
    r.anno = cmbAnno->currentText().trimmed();
    // Period and data type are passed as list positions, as in the extraction window, while the
    // year is passed as text.
    r.periodo = qint16(cmbPeriodo->currentIndex());
    r.progressivoInvio = QString::number(ProssimoProgressivoInvio());
    r.indiceTipoDati = qint16(cmbTipoDati->currentIndex());
    r.idFileRettAnn = txtIDFile->text().trimmed();
    r.posizioneFileRettAnn = txtPosizione->text().trimmed();
    r.nomeFileLog = log;
    r.codiceFiscaleDich = txtCFDichiarante->text().trimmed();
    // Entry 0 is sent as an empty code. Otherwise the first two characters are taken and trimmed:
    // "9  - ..." gives "9" and "10 - ..." gives "10".
    r.codiceCaricaDich = cmbCarica->currentIndex() == 0 ? QString() : cmbCarica->currentText().left(2).trimmed();
    r.documentiRiepilogativi = riepilogativi;
    const QString proposto = NomeProposto();
    // Keeps everything up to and including the marker, whose length is the 4 added. With a
    // proposed name of "IT123_DF_00008.xml" the marker is at 5, so the first 9 characters remain:
    // "IT123_DF_". The marker must stay the same as in NomeProposto.
    r.prefissoNome = proposto.left(proposto.indexOf(QStringLiteral("_DF_")) + 4);
    qint32 anomalie = 0;
    QStringList scritti;
    QString errore;
    bool ok = false;
    // No command while the file is made.
    mcr::MousePointerClessidra();
    // As in the extraction, inCorso ends with the try block, so commands are restored before the
    // outcome is announced or the exception travels on.
    try {
        const SenzaComandi inCorso(this);
        ok = m_file.MakeFileDatiFatture(r, anomalie, scritti, errore);
    } catch (...) {
        mcr::MousePointerDefault();
        // The progressive is read again on failure too, so the box matches the store whatever the
        // writer did before throwing.
        LeggiProgressivo();
        throw;
    }
    mcr::MousePointerDefault();
    LeggiProgressivo();
    MsgBar(QString(), 0);
    AvvisaEsitoGenerazione(ok, errore, anomalie, QStringLiteral("comunicazione dati fatture"), kCaption, log);
}

// Makes up to two files in one command. Leaving the first name dialog empty skips only that file:
// the check for summary documents still follows, so a user can produce the second file alone.
void frmDatiFattureGeneraFile::Elabora() {
    if (!Verifica_campi_obbligatori()) return;
    QString stampe = mrc::PathApplicazione() + QStringLiteral("/Stampe");
    QString temp = mrc::PathApplicazione() + QStringLiteral("/Temp");
    // The folder is created before the dialog, which proposes a path inside it; the one for the
    // log is created once a name has been chosen.
    mcr::CreaCartella(stampe);
    const QString nome = ScegliNomeFile(stampe, NomeProposto());
    if (!nome.isEmpty()) {
        mcr::CreaCartella(temp);
        MsgBar(QStringLiteral("Generazione file telematico."), 1);
        Genera(false, nome, temp + QStringLiteral("/SegnalazioniGenerazioneFileTelematico.txt"));
    }
    // A cancellation sends no second file.
    const int tipo = cmbTipoDati->currentIndex();
    if (tipo == 2) return;
    // Looks for summary documents of the chosen side: "F" when the type is received invoices, "C"
    // when it is issued ones. With none in the period the work ends here.
    if (!m_dati->ExistsDocumentiRiepilogativi(Variant(cmbAnno->currentText().trimmed()),
                                              Variant(cmbPeriodo->currentIndex()),
                                              Variant(tipo == 1 ? QStringLiteral("F") : QStringLiteral("C"))))
        return;
    Beep();
    MsgBox(QStringLiteral("ATTENZIONE: per il periodo richiesto è stata individuata la presenza di documenti "
                          "riepilogativi che devono essere trasmessi in un file separato.\r\n\r\nVerrà ora generato il "
                          "file '") +
               cmbTipoDati->currentText() + QStringLiteral("' contenente i soli documenti riepilogativi."),
           vbExclamation, kCaption);
    // The name is proposed afresh because Genera has reloaded the progressive; reusing the first
    // proposal would ignore any change in the number.
    const QString riep = ScegliNomeFile(stampe, NomeProposto());
    if (riep.isEmpty()) return;
    mcr::CreaCartella(temp);
    MsgBar(QStringLiteral("Generazione file telematico."), 1);
    // This run has its own log name, so the anomalies of the first file are not overwritten by
    // those of the second.
    Genera(true, riep, temp + QStringLiteral("/SegnalazioniGenerazioneFileTelematicoDocRiep.txt"));
}

void frmDatiFattureGeneraFile::ModificaProgressivo() {
    // The box is reloaded only when ChiediProgressivo returns true; the next proposed name then
    // starts from the new number.
    if (ChiediProgressivo(*m_riferimenti, FileDatiFatture::kChiaveProgressivo, kCaption)) LeggiProgressivo();
}

} // namespace ravo::client
