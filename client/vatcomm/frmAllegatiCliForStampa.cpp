// The print and file screen of the annual lists; see frmAllegatiCliForStampa.h.
#include "client/vatcomm/frmAllegatiCliForStampa.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "controls/ActiveBar.h"
#include "core/clsRiferimentiStandard.h"
#include "fields/BarraRecord.h"
#include "fields/FormEvents.h"
#include "fields/modFormattazioneCampi.h"
#include "inputs/Disposizione.h"
#include "inputs/GroupBox.h"
#include "inputs/ListaCombo.h"
#include "inputs/TextBoxDate.h"
#include "registry/clsCodiciIva.h"
#include "runtime/VbRuntime.h"
#include "setup/clsAnagraficaAzienda.h"
#include "ui/UserInterface.h"
#include "client/vatcomm/AllegatiComune.h"
#include "client/vatcomm/FrontespizioTelematico.h"
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace ravo::client {

namespace mcr = modComuniRavo;
namespace mfc = modFormattazioneCampi;
namespace mrc = modRavoClient;
namespace dsp = Disposizione;
namespace ft = frontespizio;

namespace {
// Title of the window and of the messages that refuse a field or report a failure; the outcome of
// the file has a title of its own.
const QString kCaption = QStringLiteral("Stampa o genera file telematico elenchi clienti/fornitori");
// What a date field is given when there is no date. Data() finds no valid date in it and returns
// an empty string.
const QString kDataVuota = QStringLiteral("__/__/____");

// Gives the field's text only when it is a real date: "05/03/1980" comes back as it is, while
// "31/02/1980" and the blank mask both give "". Callers therefore cannot tell a missing date from
// a wrong one, and treat both as absent.
QString Data(const TextBoxDate* d) {
    const QString t = d->Text().trimmed();
    return QDate::fromString(t, QStringLiteral("dd/MM/yyyy")).isValid() ? t : QString();
}
} // namespace

// Places the fields first, then attaches hints and signals to them, and last fills them with data.
// The later steps use the widget pointers, so a field must be created before the tables and calls
// that name it.
frmAllegatiCliForStampa::frmAllegatiCliForStampa(QWidget* parent)
    : FinestraStampa(QStringLiteral("frmAllegatiCliForStampa"), kCaption, Comando::Nessuno, false, parent),
      m_allegati(std::make_unique<clsAllagatiCliFor>()), m_azienda(std::make_unique<clsAnagraficaAzienda>()),
      m_riferimenti(std::make_unique<clsRiferimentiStandard>()) {
    // One connection for the three services, so the totals rebuilt through m_allegati and the
    // company data read through m_azienda belong to the same session.
    m_allegati->cn = mrc::ConnessioneAziendaAttiva();
    m_azienda->cn = m_allegati->cn;
    m_riferimenti->cn = m_allegati->cn;
    // The two outputs of the window are tools of the same band: "mnuStampa" for the draft and
    // "mnuElabora" for the file.
    ft::StrumentiStampaEFile(acbControlli->Band(kBanda), QStringLiteral("&Stampa brogliaccio"),
                             QStringLiteral("&Genera file telematico"), QStringLiteral("&Chiudi"));
    // Enter prints the draft and leaves the window open.
    ImpostaComando(Comando::Stampa);

    QWidget* s = superficie();
    constexpr int larghezza = 11040;

    // The frames are stacked by hand with 120 twips between them: this one ends at 60 + 720 = 780
    // and the next starts at 900. A change of one height moves the tops of all the frames below
    // and the 7380 passed to Completa.
    GroupBox* f1 = dsp::Riquadro(QStringLiteral("Frame1"), QString(), s, 120, 60, larghezza, 720);
    ft::Etichetta("lblAnno", "Anno di rif.", f1, 240, 240);
    cmbAnno = dsp::Lista(QStringLiteral("cmbAnno"), f1, 1560, 240, 1080);
    ft::Etichetta("lblDatiCliFor", "Dati cli./for.", f1, 3000, 240);
    cmbDatiCliFor = dsp::Lista(QStringLiteral("cmbDatiCliFor"), f1, 4320, 240, 2400);
    ft::Etichetta("lblRighePagina", "Righe per pag.", f1, 7200, 240);
    txtRighePagina = ft::Testo("txtRighePagina", f1, 8640, 240, 720, 3);
    // A provisional value, replaced at the end of the constructor by RighePaginaPredefinite().
    txtRighePagina->setText(QStringLiteral("110"));

    GroupBox* f6 = dsp::Riquadro(QStringLiteral("Frame6"), QStringLiteral("Dati contribuente"), s, 120, 900, larghezza, 780);
    ft::Etichetta("lblCF", "Cod. Fisc.", f6, 240, 300);
    // An Italian tax code has 16 characters for a person and 11 digits for most entities, so the
    // limit suits both; a VAT number has 11 digits.
    txtCF = ft::Testo("txtCF", f6, 1560, 300, 2280, 16);
    ft::Etichetta("lblPI", "Partita IVA", f6, 4080, 300);
    txtPI = ft::Testo("txtPI", f6, 5280, 300, 1560, 11);
    ft::Etichetta("lblTipoContribuente", "Tipo contr.", f6, 7200, 300);
    cmbTipoContribuente = dsp::Lista(QStringLiteral("cmbTipoContribuente"), f6, 8400, 300, 2400);

    GroupBox* f2 =
        dsp::Riquadro(QStringLiteral("Frame2"), QStringLiteral("Dati persona fisica"), s, 120, 1800, larghezza, 1920);
    ft::Etichetta("lblCognome", "Cognome", f2, 240, 300);
    txtCognome = ft::Testo("txtCognome", f2, 1560, 300, 3720, 24);
    ft::Etichetta("lblNome", "Nome", f2, 5640, 300);
    txtNome = ft::Testo("txtNome", f2, 6480, 300, 3000, 20);
    ft::Etichetta("lblSesso", "Sesso", f2, 240, 720);
    // Both buttons come back through the reference parameters and share the frame as parent, so
    // checking one unchecks the other.
    ft::Sesso("optM", "optF", f2, 1560, 720, optM, optF);
    dsp::Titolo(QStringLiteral("LabelBox3"), QStringLiteral("DATI DI NASCITA"), f2, 240, 1140, 10560);
    ft::Etichetta("lblDataNascita", "Data", f2, 240, 1500);
    txtDataNascita = ft::Data("txtDataNascita", f2, 1560, 1500);
    ft::Etichetta("lblLocalitaNascita", "Comune", f2, 3300, 1500);
    // The object name has the accent that the member's name lacks, so a search by object name must
    // use "txtLocalitàNascita". The same holds for "txtSiglaSocietà" below.
    txtLocalitaNascita = ft::Testo("txtLocalitàNascita", f2, 4200, 1500, 3000, 40);
    ft::Etichetta("lblProvinciaNascita", "Provincia", f2, 7440, 1500);
    txtProvinciaNascita = ft::Testo("txtProvinciaNascita", f2, 8400, 1500, 480, 2);
    ft::Etichetta("lblEsteri", "(EE per stati esteri)", f2, 9000, 1500);

    GroupBox* f3 = dsp::Riquadro(QStringLiteral("Frame3"), QStringLiteral("Dati persona non fisica"), s, 120, 3840,
                                 larghezza, 1200);
    ft::Etichetta("lblSiglaSocieta", "Denomin.", f3, 240, 300);
    txtSiglaSocieta = ft::Testo("txtSiglaSocietà", f3, 1560, 300, 7320, 60);
    ft::Etichetta("lblComuneSedeLegale", "Comune", f3, 240, 720);
    txtComuneSedeLegale = ft::Testo("txtComuneSedeLegale", f3, 1560, 720, 3720, 40);
    ft::Etichetta("lblProvSedeLegale", "Provincia", f3, 5640, 720);
    txtProvSedeLegale = ft::Testo("txtProvSedeLegale", f3, 6600, 720, 480, 2);

    GroupBox* f4 = dsp::Riquadro(QStringLiteral("Frame4"), QStringLiteral("Dati sogg. obbligato (se div. dal contrib.)"),
                                 s, 120, 5160, larghezza, 780);
    ft::Etichetta("lblCodFiscSoggObbligato", "Codice fiscale", f4, 240, 300);
    txtCodFiscSoggObbligato = ft::Testo("txtCodFiscSoggObbligato", f4, 1560, 300, 2280, 16);

    GroupBox* f5 = dsp::Riquadro(QStringLiteral("Frame5"), QStringLiteral("Impegno alla presentazione telematica"), s,
                                 120, 6060, larghezza, 1200);
    ft::Etichetta("lblImpegno", "Impegno a trasm.", f5, 240, 300);
    cmbImpegno = dsp::Lista(QStringLiteral("cmbImpegno"), f5, 1920, 300, 2640);
    ft::Etichetta("lblIscrizioneAlbo", "N.Iscriz. albo CAF", f5, 5160, 300);
    txtIscrizioneAlbo = ft::Testo("txtIscrizioneAlbo", f5, 7080, 300, 1200, 5);
    ft::Etichetta("lblCodFiscIntermediario", "Cod. Fisc. Interm.", f5, 240, 720);
    txtCodFiscIntermediario = ft::Testo("txtCodFiscIntermediario", f5, 1920, 720, 2280, 16);
    ft::Etichetta("lblDataImpegno", "Data impegno", f5, 5160, 720);
    txtDataImpegno = ft::Data("txtDataImpegno", f5, 7080, 720);

    // Kept in a member, so RichiediNomeFile can run another chooser in its place. The dialog opens
    // over this window.
    ScegliNomeFile = ft::DialogoFileTelematico(this);

    // Hints and highlights; the two dates are checked on leaving.
    Suggerimento(cmbAnno, QStringLiteral("Selezionare l'anno di riferimento"), false);
    Suggerimento(cmbDatiCliFor,
                 QStringLiteral("Indicare se si vuole il trasferimento della sola Partita IVA o anche del Codice "
                                "Fiscale."),
                 false);
    Suggerimento(cmbImpegno, QStringLiteral(" Modalità di impegno alla trasmissione."), false);
    Suggerimento(cmbTipoContribuente, QStringLiteral(" Selezionare il tipo di contribuente."), false);
    // The table copies the pointers, so it must come after the fields are created. The two date
    // fields are missing on purpose: ImpostaCampoData gives them their hint together with their
    // checks.
    const std::vector<std::pair<QWidget*, QString>> suggerimenti = {
        {txtCF, QStringLiteral(" Digitare il Codice Fiscale del contribuente.")},
        {txtPI, QStringLiteral(" Indicare la Partita IVA del contribuente.")},
        {txtCognome, QStringLiteral(" Digitare il cognome del contribuente")},
        {txtNome, QStringLiteral(" Digitare il nome del contribuente")},
        {txtLocalitaNascita, QStringLiteral(" Digitare la Località di nascita dell'anagrafico")},
        {txtProvinciaNascita, QStringLiteral(" Digitare la sigla della Provincia di nascita")},
        {txtSiglaSocieta, QStringLiteral("Denominazione del contribuente (compilare se persona non fisica)")},
        {txtComuneSedeLegale, QStringLiteral(" Digitare il comune della sede legale.")},
        {txtProvSedeLegale, QStringLiteral(" Digitare la Provincia della Sede Legale")},
        {txtCodFiscSoggObbligato,
         QStringLiteral(" Digitare il Codice Fiscale del soggetto obbligato se diverso dal contribuente.")},
        {txtCodFiscIntermediario,
         QStringLiteral(" Digitare il codice fiscale dell'intermediario che effettua la trasmissione.")},
        {txtIscrizioneAlbo, QStringLiteral(" Digitare il numero di iscrizione all'albo del C.A.F.")},
        {txtRighePagina, QStringLiteral("Numero di righe pagina per la stampa.")},
    };
    for (const auto& [campo, testoAiuto] : suggerimenti) Suggerimento(campo, testoAiuto);
    ImpostaCampoData(txtDataNascita, QStringLiteral(" Digitare la data di nascita"), RuoloData::Inizio);
    ImpostaCampoData(txtDataImpegno, QStringLiteral(" Digitare la data dell'impegno alla trasmissione."),
                     RuoloData::Inizio);
    // activated is emitted for a choice by the user and not for setCurrentIndex. That is why the
    // constructor calls TipoContribuente itself after loading the company's data.
    connect(cmbTipoContribuente, qOverload<int>(&QComboBox::activated), this, [this](int) { TipoContribuente(); });

    MsgBar(QStringLiteral("Attendere connessione al database in corso..."), 0);
    // The order counts: the lists are filled before CaricaDatiAzienda selects the kind of
    // taxpayer, the kind is known before TipoContribuente enables its fields, and the years are
    // listed before one is proposed.
    Init_Controlli();
    CaricaDatiAzienda();
    TipoContribuente();
    ProponiAnnoAllegati(cmbAnno, *m_riferimenti);
    txtRighePagina->setText(RighePaginaPredefinite());
    DimensionaComeFiglio(true, true);
    // 11040 + 240 leaves 120 twips at each side of the frames. The last frame ends at 6060 + 1200
    // = 7260, and 120 more give 7380.
    Completa(larghezza + 240, 7380, cmbAnno);
}

frmAllegatiCliForStampa::~frmAllegatiCliForStampa() = default;

// Fills the four lists. In the three fixed ones the position of an entry is its meaning for the
// rest of the class, so their order must not change.
void frmAllegatiCliForStampa::Init_Controlli() {
    ListaCombo anni(cmbAnno);
    m_allegati->InitAnni(anni);
    // Filling an empty list makes Qt select its first year; this undoes it, and the choice is left
    // to ProponiAnnoAllegati.
    cmbAnno->setCurrentIndex(-1);
    cmbTipoContribuente->clear();
    // Index 0 is the natural person and 1 the entity, as CampiPerTipoSoggetto,
    // Verifica_campi_obbligatori and Dati expect.
    cmbTipoContribuente->addItems({QStringLiteral("Persona fisica"), QStringLiteral("Persona non fisica")});
    cmbImpegno->clear();
    // The index itself goes into the file's data as the commitment code: 0, 1 or 2. Code 0 is
    // refused once an intermediary is entered.
    cmbImpegno->addItems({QStringLiteral("Non specificato"), QStringLiteral("Predisp. dal contrib."),
                          QStringLiteral("Predisp. da chi invia")});
    cmbDatiCliFor->clear();
    // The index is passed on in DatiCliFor: 0 for both numbers, 1 for the VAT number alone.
    cmbDatiCliFor->addItems({QStringLiteral("P.IVA e Cod.Fisc."), QStringLiteral("Solo Partite IVA")});
    // These lists start on a real entry, so their index is never -1 when the window opens; the
    // year's list alone may be.
    for (QComboBox* c : {cmbTipoContribuente, cmbImpegno, cmbDatiCliFor}) c->setCurrentIndex(0);
}

// Proposes the company's fiscal data. The fields stay open to changes by the user, and nothing
// here writes them back to the company's record.
void frmAllegatiCliForStampa::CaricaDatiAzienda() {
    // The service fills these by reference. tel and fax are received because the call has them;
    // the window shows neither.
    Variant cf, pi, ragione, personaFisica, nome, cognome, sesso, nascita, luogo, provincia, sede, provSede, tel, fax;
    m_azienda->GetDatiFiscaliAllegatiCliFor(cf, pi, ragione, personaFisica, nome, cognome, sesso, nascita, luogo,
                                            provincia, sede, provSede, tel, fax);
    txtCF->setText(vb::AsText(cf));
    txtPI->setText(vb::AsText(pi));
    txtSiglaSocieta->setText(vb::AsText(ragione));
    // Just the text "0" selects the entity. Any other value, an empty one included, selects the
    // natural person.
    cmbTipoContribuente->setCurrentIndex(vb::AsText(personaFisica).trimmed() == QLatin1String("0") ? 1 : 0);
    txtNome->setText(vb::AsText(nome));
    txtCognome->setText(vb::AsText(cognome));
    // Setting one button is enough, as the pair is exclusive. A sex other than exactly "F", also a
    // missing one, gives "M", so the pair is never left unchecked.
    if (vb::AsText(sesso) == QLatin1String("F")) optF->setChecked(true);
    else optM->setChecked(true);
    const QString nato = vb::AsText(nascita).trimmed();
    // The conversion is tried only on something that is a date; otherwise d stays a null QDate,
    // which is not valid, and the blank mask is shown.
    const QDate d = vb::IsDate(nascita) ? vb::CDate(nascita).date() : QDate();
    // Day, month and year in the same form that Data() reads back: 5 March 1980 becomes
    // "05/03/1980".
    txtDataNascita->SetText(!nato.isEmpty() && d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : kDataVuota);
    txtLocalitaNascita->setText(vb::AsText(luogo));
    txtProvinciaNascita->setText(vb::AsText(provincia));
    txtComuneSedeLegale->setText(vb::AsText(sede));
    txtProvSedeLegale->setText(vb::AsText(provSede));
}

// The natural person's group. A field added here is enabled and disabled with the others, but its
// check and its transfer still have to be written in Verifica_campi_obbligatori and Dati.
std::vector<QWidget*> frmAllegatiCliForStampa::CampiPF() const {
    return {txtCognome, txtNome, optM, optF, txtDataNascita, txtLocalitaNascita, txtProvinciaNascita};
}

// The entity's group, the counterpart of CampiPF; no field belongs to both, so the two calls that
// switch the groups cannot undo each other.
std::vector<QWidget*> frmAllegatiCliForStampa::CampiPNF() const {
    return {txtSiglaSocieta, txtComuneSedeLegale, txtProvSedeLegale};
}

// These four act on one group whatever kind is chosen; TipoContribuente is the one that switches
// both groups together.
void frmAllegatiCliForStampa::AbilitaControlliPF() { ft::AbilitaCampi(CampiPF(), true); }
void frmAllegatiCliForStampa::DisabilitaControlliPF() { ft::AbilitaCampi(CampiPF(), false); }
void frmAllegatiCliForStampa::AbilitaControlliPNF() { ft::AbilitaCampi(CampiPNF(), true); }
void frmAllegatiCliForStampa::DisabilitaControlliPNF() { ft::AbilitaCampi(CampiPNF(), false); }

// Called once while the window is built and again at each choice by the user. The group switched
// off keeps its values, so changing the kind back and forth loses nothing typed.
void frmAllegatiCliForStampa::TipoContribuente() {
    ft::CampiPerTipoSoggetto(cmbTipoContribuente->currentIndex(), CampiPF(), CampiPNF());
}

// Returns false in every case, so a check can refuse and leave in one statement. The focus is
// moved after the modal message has closed, ready for the correction.
bool frmAllegatiCliForStampa::Rifiuta(const QString& messaggio, QWidget* campo) {
    Beep();
    MsgBox(messaggio, vbExclamation, kCaption);
    ft::Fuoco(eventi(), campo);
    return false;
}

// Stops at the first field refused, so the user sees one message at a time, in the order of the
// screen. Texts are checked for presence only, dates also for being real. Both outputs pass
// through here, so the draft asks for the same fields as the file.
bool frmAllegatiCliForStampa::Verifica_campi_obbligatori() {
    const QString obbligatorio = QStringLiteral("Campo obbligatorio.");
    // A field with nothing but white space counts as empty.
    auto vuoto = [](const QLineEdit* e) { return e->text().trimmed().isEmpty(); };
    if (cmbAnno->currentText().trimmed().isEmpty())
        return Rifiuta(QStringLiteral("L'anno di riferimento è un campo obbligatorio."), cmbAnno);
    if (vuoto(txtCF)) return Rifiuta(obbligatorio, txtCF);
    if (vuoto(txtPI)) return Rifiuta(obbligatorio, txtPI);
    // Only the fields of the chosen kind are asked for; those of the other group are disabled, and
    // the user could not fill them.
    if (cmbTipoContribuente->currentIndex() == 0) {
        if (vuoto(txtCognome)) return Rifiuta(obbligatorio, txtCognome);
        if (vuoto(txtNome)) return Rifiuta(obbligatorio, txtNome);
        // Data() gives "" for a blank date and for an impossible one, so both get the same
        // message.
        if (Data(txtDataNascita).isEmpty()) return Rifiuta(QStringLiteral("Inserire una data valida."), txtDataNascita);
        if (vuoto(txtLocalitaNascita)) return Rifiuta(obbligatorio, txtLocalitaNascita);
        if (vuoto(txtProvinciaNascita)) return Rifiuta(obbligatorio, txtProvinciaNascita);
    } else if (cmbTipoContribuente->currentIndex() == 1) {
        if (vuoto(txtSiglaSocieta)) return Rifiuta(obbligatorio, txtSiglaSocieta);
        if (vuoto(txtComuneSedeLegale)) return Rifiuta(obbligatorio, txtComuneSedeLegale);
        if (vuoto(txtProvSedeLegale)) return Rifiuta(obbligatorio, txtProvSedeLegale);
    }
    // The intermediary's tax code makes the commitment and its date mandatory. Without it neither
    // is checked, and the register number is not asked for in either case.
    if (!vuoto(txtCodFiscIntermediario)) {
        if (cmbImpegno->currentIndex() == 0) return Rifiuta(obbligatorio, cmbImpegno);
        if (Data(txtDataImpegno).isEmpty()) return Rifiuta(obbligatorio, txtDataImpegno);
    }
    return true;
}

// Takes a snapshot of the screen for the service. Apart from the commitment, which the draft
// overwrites, file and draft carry the same values.
DatiFileTelematico frmAllegatiCliForStampa::Dati() const {
    // Blanks only are trimmed: a TAB or a line break reaches the writer, which names it.
    auto t = [](const QLineEdit* e) { return Variant(vb::Trim(Variant(e->text()))); };
    // Stands for each field of the kind not chosen.
    const Variant vuoto{QString()};
    DatiFileTelematico d;
    d.CodiceFiscaleContrib = t(txtCF);
    d.PartitaIVAContri = t(txtPI);
    // The fields of the other kind are disabled but still hold their values, for instance the
    // company's name beside a person's. Blanking them here keeps them out of the output.
    const bool fisica = cmbTipoContribuente->currentIndex() == 0;
    d.Cognome = fisica ? t(txtCognome) : vuoto;
    d.Nome = fisica ? t(txtNome) : vuoto;
    d.Sesso = fisica ? Variant(optF->isChecked() ? QStringLiteral("F") : QStringLiteral("M")) : vuoto;
    // An invalid date becomes an empty text. For a natural person the mandatory check has already
    // refused that.
    d.DataNascita = fisica ? Variant(Data(txtDataNascita)) : vuoto;
    d.ComuneNascita = fisica ? t(txtLocalitaNascita) : vuoto;
    d.ProvinciaNascita = fisica ? t(txtProvinciaNascita) : vuoto;
    d.Denominazione = fisica ? vuoto : t(txtSiglaSocieta);
    d.ComuneSedeLegale = fisica ? vuoto : t(txtComuneSedeLegale);
    d.ProvinciaSedeLegale = fisica ? vuoto : t(txtProvSedeLegale);
    d.CodiceFiscaleSogg = t(txtCodFiscSoggObbligato);
    d.AnnoRiferimento = Variant(cmbAnno->currentText());
    // The window has no field for these two numbers and passes 0 for both.
    d.ProgrInvioTelem = Variant(qint16(0));
    d.NumTotInviiTelem = Variant(qint16(0));
    d.CodFiscIntermediario = t(txtCodFiscIntermediario);
    d.NumIscrizioneCaf = t(txtIscrizioneAlbo);
    // The position in the list is the code. It is cast to qint16 like the other numbers of the
    // structure.
    d.ImpTrasmetViaTelemComun = Variant(qint16(cmbImpegno->currentIndex()));
    // Without an intermediary this date is not checked beforehand, so a blank or impossible one
    // arrives here and is passed as empty.
    d.DataImpegno = Variant(Data(txtDataImpegno));
    d.DatiCliFor = Variant(qint16(cmbDatiCliFor->currentIndex()));
    return d;
}

// An empty result means "do not go on". It covers a cancelled dialog, a missing chooser and a
// folder that could not be created, since any exception ends in the same empty name.
QString frmAllegatiCliForStampa::RichiediNomeFile() {
    QString cartella = mrc::PathApplicazione() + QStringLiteral("/Stampe");
    try {
        mcr::CreaCartella(cartella);
        // The proposed name takes the last two digits of the year: 2007 gives "ECF07001.txt". The
        // user may change it in the dialog.
        return ScegliNomeFile ? ScegliNomeFile(cartella, QStringLiteral("ECF") + cmbAnno->currentText().right(2) +
                                                             QStringLiteral("001.txt"))
                              : QString();
    } catch (...) {
        return QString();
    }
}

// tipo 1 writes the file, any other value prints the draft. The name is asked for before the
// totals are touched, so a cancelled dialog leaves the data as it was.
void frmAllegatiCliForStampa::Elabora(int tipo) {
    if (!Verifica_campi_obbligatori()) return;
    if (tipo == 1) {
        const QString nome = RichiediNomeFile();
        if (nome.isEmpty()) return;
        EseguiFile(nome);
    } else {
        EseguiStampa();
    }
}

// Shared by the two outputs: the year's totals are rebuilt first, and uscita then writes from
// them. An exception from either step goes on to the caller, which reports it.
void frmAllegatiCliForStampa::RicostruisciTotaliE(const std::function<void()>& uscita) {
    MsgBar(QStringLiteral("Calcolo totali allegati "), 0);
    RicostruisciTotaliAllegati(*m_allegati, Variant(cmbAnno->currentText()), mrc::HandleFinestra(this), uscita);
}

void frmAllegatiCliForStampa::EseguiFile(const QString& nomeFile) {
    // Read before the work starts, so one set of values serves the whole run.
    const DatiFileTelematico dati = Dati();
    try {
        // Lives to the end of the try block, so it is already destroyed when the catch shows its
        // message.
        Clessidra cl;
        RicostruisciTotaliE([&] {
            MsgBar(QStringLiteral("Generazione file telematico allegati."), 0);
            // A function set in ScriviFile takes the place of the service's writer; the rebuild of
            // the totals around it stays the same.
            if (ScriviFile) ScriviFile(nomeFile, dati);
            else m_allegati->MakeFileTelematico(nomeFile, dati);
        });
    } catch (const std::exception& e) {
        // A file not written is never announced.
        SegnalaErroreAllegati(e, kCaption);
        // Skips the outcome message, which would otherwise say that the file was generated.
        return;
    }
    mcr::MousePointerDefault();
    Beep();
    // A name cut to its field is told with the outcome.
    // So is a VAT number that two subjects of one list hold.
    const QStringList& tagli = m_allegati->Avvisi;
    // References to the service's own lists, read after the writing has ended. They must be used
    // before another run of the service can change them.
    const QStringList& doppi = m_allegati->Doppi;
    // With both lists empty the message is the first sentence alone. Each list that has entries
    // adds a heading and one line for each entry, so the file counts as generated even with such
    // notices.
    MsgBox(QStringLiteral("Il file ") + nomeFile + QStringLiteral(" é stato generato correttamente.") +
               (tagli.isEmpty() ? QString()
                                : QStringLiteral("\nTesti troncati alla larghezza del campo:\n") + tagli.join(QLatin1Char('\n'))) +
               (doppi.isEmpty() ? QString()
                                : QStringLiteral("\nPartite IVA di più soggetti:\n") + doppi.join(QLatin1Char('\n'))),
           vbExclamation, QStringLiteral("Generazione del file telematico allegati clienti/fornitori"));
}

// Prints the draft from the same data as the file. The rows per page are checked here and not in
// Verifica_campi_obbligatori, because the file does not use them.
void frmAllegatiCliForStampa::EseguiStampa() {
    if (!RighePaginaAccettabili(txtRighePagina, kCaption)) return;
    const Variant righe(txtRighePagina->text());
    DatiFileTelematico dati = Dati();
    // The draft shows the commitment's caption where the file has its code.
    dati.ImpTrasmetViaTelemComun = Variant(cmbImpegno->currentText());
    // The service gets the kind of taxpayer twice, as index and as caption, for example 1 and
    // "Persona non fisica".
    const Variant indice(qint16(cmbTipoContribuente->currentIndex())), tipo(cmbTipoContribuente->currentText());
    try {
        // Two steps are nested: StampaTesto supplies the path, and the rebuild of the totals runs
        // inside its writer, so the text is written from fresh totals. The lambdas capture locals
        // by reference and must not be kept beyond this call.
        StampaTesto(
            QStringLiteral("AllegatiCliFor.txt"),
            [&](const QString& file) {
                RicostruisciTotaliE([&] {
                    MsgBar(QStringLiteral("Generazione stampa brogliaccio allegati. "), 0);
                    DatiFiscaliDi<clsAnagraficaAzienda> fonte(*m_azienda);
                    // The rows per page go to the service as a number, while StampaTesto receives
                    // the field's text.
                    m_allegati->MakeStampaBrogliaccioAllegati(
                        fonte, Variant(mcr::ConvertiInCurrency(righe)), Variant(mrc::ElaboratoPressoRagioneSociale()),
                        Variant(mrc::ElaboratoPressoPartitaIva()), file, indice, tipo, dati);
                });
            },
            righe);
    } catch (const std::exception& e) {
        // Covers the rebuild, the writing and the print alike, as all three run inside
        // StampaTesto.
        SegnalaErroreAllegati(e, kCaption);
    }
    // Restores the pointer after a print and after a reported failure; the early return above
    // comes before any work and does not need it.
    mcr::MousePointerDefault();
}

} // namespace ravo::client
