/*
 * Builds a window that exports, imports or empties up to seven archives of the open company. The
 * constructor makes the service objects on one connection, then the controls, their events and the
 * remembered settings, and each step relies on the ones before it. Elabora checks the fields, asks
 * for confirmation and walks kOrdine, handing each ticked archive to EseguiArchivio, which calls
 * azzera or the export/import service. The archive number ties the parts together: it indexes
 * captions, check boxes, file labels and switch cases alike. A failure reaches Elabora as a false
 * result or a RuntimeError, and both end in one message.
 */
#include "frmExportRavo.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "controls/modRavoClientFinestre.h"
#include "fields/FormEvents.h"
#include "fields/modFormattazioneCampi.h"
#include "inputs/Disposizione.h"
#include "inputs/GroupBox.h"
#include "journal/clsCausaliContabili.h"
#include "journal/clsPianoConti.h"
#include "journal/clsPrimaNota.h"
#include "maintenance/clsRicosContabile.h"
#include "registry/clsAgenti.h"
#include "registry/clsAnagraficaListini.h"
#include "registry/clsBanche.h"
#include "registry/clsClientiFornitori.h"
#include "registry/clsCodiciIva.h"
#include "registry/clsNazioni.h"
#include "registry/clsPagamenti.h"
#include "registry/clsSpedizioni.h"
#include "registry/clsValute.h"
#include "registry/clsZone.h"
#include "runtime/RuntimeError.h"
#include "runtime/VbRuntime.h"
#include "setup/clsTabRiferimenti.h"
#include "standardtables/clsExportRavo.h"
#include "ui/UserInterface.h"
#include "core/TestoErrore.h"
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>

namespace ravo::client {

namespace mcr = modComuniRavo;
namespace mfc = modFormattazioneCampi;
namespace mrc = modRavoClient;
namespace dsp = Disposizione;

// Static, so one replacement serves all instances of the window. The lambda also reorders the
// arguments: callers pass owner, title and starting folder, while mcr::SfogliaCartelle takes the
// folder first.
std::function<QString(QWidget*, const QString&, const QString&)> frmExportRavo::SfogliaCartelle =
    [](QWidget* owner, const QString& titolo, const QString& iniziale) {
        return mcr::SfogliaCartelle(iniziale, owner, titolo);
    };

namespace {

const QString kCaption = QStringLiteral("Import/export ravo");
const QString kObbligatorio = QStringLiteral("Campo obbligatorio.");
const QString kLunghezza = QStringLiteral("Lunghezza errata.");
const QString kSoloLettereCifre = QStringLiteral("Il codice azienda può contenere solo lettere e cifre.");

// Per-user store of the window's five values.
const QString kApplicazione = QStringLiteral("Norvane srl");
// Settings group, spelled with a capital E unlike kCaption. The two are not interchangeable: a
// changed spelling can make the stored values unreachable.
const QString kSezione = QStringLiteral("Import/Export ravo");

// The caption is what the user reads; tipo is the suffix after the company code in the transfer
// file's name, as PCO in TRab1PCO.
struct Archivio {
    const char* caption;
    const char* tipo;
};
// The position in this table is the archive number that kOrdine, chkArchivio, lblArchivio and the
// switches in azzera and EseguiArchivio use. Swapping Clienti (5) and Fornitori (6) here alone
// would make each box run the other's operation.
const Archivio kDatiArchivi[frmExportRavo::kArchivi] = {
    {"Piano dei conti", "PCO"}, {"Codici IVA", "CIV"}, {"Causali contabili", "CAC"}, {"Codici valuta", "VAL"},
    {"Prima nota", "PRI"},      {"Clienti", "CLI"},    {"Fornitori", "FOR"},
};

// Layout, in twips.
constexpr int kLarghezza = 9600, kEtichetta = 240, kCampo = 3240, kPasso = 400;

} // namespace

frmExportRavo::frmExportRavo(QWidget* parent)
    : FinestraElaborazione(QStringLiteral("frmExportRavo"), kCaption, Comando::Elabora, parent) {
    m_cn = mrc::ConnessioneAziendaAttiva();
    objExportRavo = std::make_unique<clsExportRavo>();
    objPianoConti = std::make_unique<clsPianoConti>();
    objCausaliContabili = std::make_unique<clsCausaliContabili>();
    objCodiciIva = std::make_unique<clsCodiciIva>();
    objValute = std::make_unique<clsValute>();
    objTabRiferimenti = std::make_unique<clsTabRiferimenti>();
    objPrimaNota = std::make_unique<clsPrimaNota>();
    objNazioni = std::make_unique<clsNazioni>();
    objBanche = std::make_unique<clsBanche>();
    objClientiFornitori = std::make_unique<clsClientiFornitori>();
    objZone = std::make_unique<clsZone>();
    objPagamenti = std::make_unique<clsPagamenti>();
    objAnagraficaListini = std::make_unique<clsAnagraficaListini>();
    objAgenti = std::make_unique<clsAgenti>();
    objSpedizioni = std::make_unique<clsSpedizioni>();
    // The services must share m_cn with the window: azzera opens its transaction on that
    // connection, and work done through another one would fall outside its commit or rollback.
    objExportRavo->cn = objPianoConti->cn = objCausaliContabili->cn = objCodiciIva->cn = objValute->cn = m_cn;
    objTabRiferimenti->cn = objPrimaNota->cn = objNazioni->cn = objBanche->cn = objClientiFornitori->cn = m_cn;
    objZone->cn = objPagamenti->cn = objAnagraficaListini->cn = objAgenti->cn = objSpedizioni->cn = m_cn;

    creaControlli();
    collegaCampi();
    Inizializza(txtAzImport);
    // Loaded before the names are built, because the names take the company code from txtAzImport.
    // In the reverse order the labels would still show TRxxx when the window opens with a
    // remembered code.
    CaricaImpostazioni();
    ImpostaNomiFileTrasferimento();
    // Checked here and not where the button is made: toggled runs operazioneScelta, which uses the
    // fields and archive labels, and those are created after the radio buttons.
    optElaborazione[Export]->setChecked(true);
    operazioneScelta();
}

// Defined here because the header only forward-declares the service classes, and unique_ptr needs
// the complete types to delete them.
frmExportRavo::~frmExportRavo() = default;

// Positions are in twips. The variable y starts at 1740 and each of the five fields moves it down
// by 400, so it ends at 3740 and the archives frame starts at 3820. A field added through campo
// pushes down all that follows.
void frmExportRavo::creaControlli() {
    QWidget* s = superficie();

    GroupBox* fraAttenzione = dsp::Riquadro(QStringLiteral("fraAttenzione"), QString(), s, 120, 60, kLarghezza, 720);
    lblAttenzione = dsp::Etichetta(QStringLiteral("lblAttenzione"),
                                   QStringLiteral("ATTENZIONE: Questa procedura esegue operazioni irreversibili quindi "
                                                  "prima di utilizzarla si consiglia di eseguire delle copie sicure."),
                                   fraAttenzione, 240, 180);
    lblAttenzione->setWordWrap(true);
    dsp::Posiziona(lblAttenzione, 240, 180, kLarghezza - 480, 480);
    lblAttenzione->setStyleSheet(QStringLiteral("color: #c00000; font-weight: bold;"));

    GroupBox* fraTipoElaborazione =
        dsp::Riquadro(QStringLiteral("fraTipoElaborazione"), QStringLiteral("Tipo di elaborazione"), s, 120, 900, kLarghezza, 720);
    // The order must match the enum (Export 0, Import 1, Azzera 2), since optElaborazione is
    // indexed by its values.
    const char* operazioni[] = {"Export", "Import", "Azzera"};
    for (int i = 0; i < 3; ++i) {
        auto* o = new QRadioButton(QString::fromLatin1(operazioni[i]), fraTipoElaborazione);
        o->setObjectName(QStringLiteral("optElaborazione(%1)").arg(i));
        dsp::Posiziona(o, 240 + i * 3000, 330, 2400, 300);
        // A change of choice fires toggled twice, once for the button going off and once for the
        // one going on. Reacting to the second alone runs operazioneScelta once, when the new
        // choice is in place.
        connect(o, &QRadioButton::toggled, this, [this](bool on) {
            if (on) operazioneScelta();
        });
        optElaborazione[size_t(i)] = o;
    }

    int y = 1740;
    // Makes one label and field pair at the current y, then advances y. The label pointer comes by
    // reference so that the member is filled as well as the returned field.
    auto campo = [&](QLabel*& etichetta, const char* nomeEtichetta, const char* caption, const char* nome, int larghezza,
                     int lunghezza) {
        etichetta = dsp::Etichetta(QString::fromLatin1(nomeEtichetta), QString::fromUtf8(caption), s, kEtichetta, y);
        QLineEdit* t = dsp::Testo(QString::fromLatin1(nome), s, kCampo, y, larghezza, lunghezza);
        y += kPasso;
        return t;
    };
    txtAzImport = campo(lblAzImport, "lblAzImport", "Codice azienda import/export", "txtAzImport", 720, 3);
    txtSeparatore = campo(lblSeparatore, "lblSeparatore", "Separatore campi", "txtSeparatore", 720, 3);
    txtPercorso = campo(lblPercorso, "lblPercorso", "Directory import/export", "txtPercorso", 5400, 100);
    cmdPercorso = new QPushButton(QStringLiteral("..."), s);
    cmdPercorso->setObjectName(QStringLiteral("cmdPercorso"));
    // campo has already advanced y, so one step is taken back to reach the folder's row: 2940 -
    // 400 = 2540.
    dsp::Posiziona(cmdPercorso, kCampo + 5460, y - kPasso, 420, 315);
    txtPrefissoCodiceCliente = campo(lblPrefissoCodiceCliente, "lblPrefissoCodiceCliente", "Prefisso su clienti",
                                     "txtPrefissoCodiceCliente", 720, 3);
    txtPrefissoCodiceFornitore = campo(lblPrefissoCodiceFornitore, "lblPrefissoCodiceFornitore", "Prefisso su fornitori",
                                       "txtPrefissoCodiceFornitore", 720, 3);

    const int topArchivi = y + 80;
    GroupBox* fraArchivi = dsp::Riquadro(QStringLiteral("fraArchivi"), QStringLiteral("Archivi"), s, 120, topArchivi,
                                         kLarghezza, 300 + 4 * 390 + 120);
    for (int i = 0; i < kArchivi; ++i) {
        // Two columns: chart, VAT codes, causals, currencies on the left.
        const int colonna = i < 4 ? 0 : 1, riga = i < 4 ? i : i - 4;
        const int left = 240 + colonna * 4800, top = 330 + riga * 390;
        chkArchivio[size_t(i)] = dsp::Casella(QStringLiteral("chkArchivio(%1)").arg(i),
                                              QString::fromUtf8(kDatiArchivi[i].caption), fraArchivi, left, top, 2400);
        // The three x characters hold the place of the company code. ImpostaNomiFileTrasferimento
        // replaces characters 2 to 4 by position, so the prefix must stay two characters long and
        // the code three.
        QLabel* l = dsp::Etichetta(QStringLiteral("lblArchivio(%1)").arg(i),
                                   QStringLiteral("TRxxx") + QLatin1String(kDatiArchivi[i].tipo), fraArchivi, left + 2520, top);
        dsp::Posiziona(l, left + 2520, top + 30, 1800, 255);
        lblArchivio[size_t(i)] = l;
    }
    DimensioneSuperficie(kLarghezza + 240, topArchivi + 300 + 4 * 390 + 120 + 120);
}

void frmExportRavo::collegaCampi() {
    Suggerimento(txtPercorso, QStringLiteral("Inserire la directory da utilizzare per l'import/export."));
    Suggerimento(cmdPercorso, QStringLiteral("Selezionare la directory degli archivi specifici dell'azienda."), false);
    Suggerimento(txtSeparatore,
                 QStringLiteral("Inserire il codice di carattere (ascii) da utilizzare come separatore dei campi."));

    FormEvents* ev = eventi();
    // The prefix fields take the second highlight.
    const std::pair<QLineEdit*, const char*> prefissi[] = {
        {txtPrefissoCodiceCliente, "Prefisso opzionale davanti al codice cliente (utile nel caso i primi numeri di codice "
                                   "sono occupati dai fornitori sul gestionale)."},
        {txtPrefissoCodiceFornitore, "Prefisso opzionale davanti al codice fornitore (utile nel caso i primi numeri di "
                                     "codice sono occupati dai clienti sul gestionale)."},
    };
    for (const auto& [campo, hint] : prefissi) {
        // The handlers run long after this loop has ended, so they capture their own copies of the
        // pointer and the text.
        QLineEdit* c = campo;
        const QString testo = QString::fromUtf8(hint);
        ev->onGotFocus(c, [this, c, testo] {
            mrc::EvidenziaCampoBis(c);
            MsgBar(testo);
        });
        ev->onLostFocus(c, [c] { mrc::RipristinaCampo(c); });
        ev->onKeyPress(c, [c](int& k) { mfc::KeyPressSoloCifre(c, k); });
    }
    ev->onKeyPress(txtSeparatore, [this](int& k) { mfc::KeyPressSoloCifre(txtSeparatore, k); });

    // The code becomes part of the file names: letters and digits only.
    ev->onKeyPress(txtAzImport, [this](int& k) { mfc::KeyPressAlfanumerico(txtAzImport, k); });
    ev->onGotFocus(txtAzImport, [this] {
        // An empty field proposes the active company's code on entry, in lower case as in the file
        // names. A code already typed or remembered is left alone.
        if (txtAzImport->text().trimmed().isEmpty()) txtAzImport->setText(mrc::CodiceAziendaAttiva.trimmed().toLower());
        mrc::EvidenziaCampo(txtAzImport);
        MsgBar(QStringLiteral("Inserire il codice azienda da utilizzare per l'import/export."));
    });
    ev->onLostFocus(txtAzImport, [this] { mrc::RipristinaCampo(txtAzImport); });
    // Setting Cancel refuses the value. An empty code passes here because a reset works without
    // one; controllaCampi turns it down when an export or import starts.
    ev->onValidate(txtAzImport, [this](bool& Cancel) {
        const QString codice = txtAzImport->text().trimmed();
        if (codice.isEmpty()) {
            ImpostaNomiFileTrasferimento();
            return;
        }
        if (codice.size() != 3) {
            Cancel = true;
            Beep();
            MsgBox(kLunghezza, vbExclamation, kCaption);
            return;
        }
        if (!CodiceAziendaValido(codice)) {
            Cancel = true;
            Beep();
            MsgBox(kSoloLettereCifre, vbExclamation, kCaption);
            return;
        }
        ImpostaNomiFileTrasferimento();
    });

    connect(cmdPercorso, &QPushButton::clicked, this, [this] {
        // A cancelled picker empties the field: the next run then asks for a folder.
        txtPercorso->setText(
            SfogliaCartelle(this, QStringLiteral("&Selezionare la directory con gli archivi azienda:"), txtPercorso->text()));
    });
}

// Compares against explicit ASCII ranges because QChar's own letter test would also accept
// accented letters. "ab1" passes; "ab", "ab_" and "abè" do not.
bool frmExportRavo::CodiceAziendaValido(const QString& codice) {
    if (codice.size() != 3) return false;
    for (QChar c : codice)
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'))) return false;
    return true;
}

// Export is the answer when no other button is checked, so the result is a valid enum value at any
// moment.
frmExportRavo::Operazione frmExportRavo::OperazioneScelta() const {
    if (optElaborazione[Import]->isChecked()) return Import;
    if (optElaborazione[Azzera]->isChecked()) return Azzera;
    return Export;
}

// Brings the controls into line with the operation: a reset reads no file, so the file names
// disappear and folder and separator are disabled. The company code and the prefixes keep their
// state in all three cases.
void frmExportRavo::operazioneScelta() {
    const bool file = OperazioneScelta() != Azzera;
    for (QLabel* l : lblArchivio) l->setVisible(file);
    for (QWidget* c : {static_cast<QWidget*>(txtPercorso), static_cast<QWidget*>(lblPercorso),
                       static_cast<QWidget*>(txtSeparatore), static_cast<QWidget*>(lblSeparatore)}) {
        if (file) mfc::AbilitaControllo(c);
        else mfc::DisabilitaControllo(c);
    }
    // The picker would change a folder that a reset does not use.
    cmdPercorso->setEnabled(file);
}

// Works on the text already shown, so it can be repeated for a new code: with "AB1", TRxxxPCO
// becomes TRab1PCO, and a later "CD2" gives TRcd2PCO. An empty or invalid code leaves the previous
// names standing.
void frmExportRavo::ImpostaNomiFileTrasferimento() {
    const QString codice = txtAzImport->text().trimmed();
    if (!CodiceAziendaValido(codice)) return;
    for (QLabel* l : lblArchivio) {
        const QString t = l->text();
        l->setText(t.left(2) + codice.toLower() + t.mid(5));
    }
}

// The label is the one source of the file's name, so what the user sees is what gets read or
// written. Folder /home/dati/ and label TRab1PCO give /home/dati/TRab1PCO.
QString frmExportRavo::NomeFile(int archivio) const {
    return mcr::TogliBarraFinale(txtPercorso->text().trimmed()) + QLatin1Char('/') + lblArchivio[size_t(archivio)]->text();
}

// Needs the controls to exist. The separator is kept as the decimal code of the character, not the
// character itself; the default 124 is the vertical bar in ASCII.
void frmExportRavo::CaricaImpostazioni() {
    QSettings s(kApplicazione, kApplicazione);
    s.beginGroup(kSezione);
    txtAzImport->setText(s.value(QStringLiteral("Azienda export"), QString()).toString());
    txtSeparatore->setText(s.value(QStringLiteral("Separatore"), QStringLiteral("124")).toString());
    // The user's home folder in place of the root of a drive.
    txtPercorso->setText(s.value(QStringLiteral("Path export"), QDir::homePath()).toString());
    txtPrefissoCodiceCliente->setText(s.value(QStringLiteral("Prefisso Clienti"), QString()).toString());
    txtPrefissoCodiceFornitore->setText(s.value(QStringLiteral("Prefisso Fornitori"), QString()).toString());
}

// Stores the texts as typed, without checking them, so an invalid value can come back at the next
// opening. That is why the run validates and trims them again.
void frmExportRavo::SalvaImpostazioni() {
    QSettings s(kApplicazione, kApplicazione);
    s.beginGroup(kSezione);
    s.setValue(QStringLiteral("Azienda export"), txtAzImport->text());
    s.setValue(QStringLiteral("Separatore"), txtSeparatore->text());
    s.setValue(QStringLiteral("Path export"), txtPercorso->text());
    s.setValue(QStringLiteral("Prefisso Clienti"), txtPrefissoCodiceCliente->text());
    s.setValue(QStringLiteral("Prefisso Fornitori"), txtPrefissoCodiceFornitore->text());
}

// Saves on any result code, cancel included, but a single time: m_salvate is raised first, so a
// repeated call while the window closes does not write again.
void frmExportRavo::done(int r) {
    if (!m_salvate) {
        m_salvate = true;
        SalvaImpostazioni();
    }
    FinestraElaborazione::done(r);
}

// A disabled widget cannot take the focus, hence the test before moving it.
void frmExportRavo::rifiuta(QLineEdit* campo, const QString& messaggio) {
    Beep();
    MsgBox(messaggio, vbExclamation, kCaption);
    if (campo->isEnabled()) eventi()->FocusDaCodice(campo);
}

// Stops at the first field that fails, so the user sees one message at a time with the focus on
// the culprit. It repeats the checks of the txtAzImport validation because remembered values may
// never have passed through it.
bool frmExportRavo::controllaCampi() {
    const QString codice = txtAzImport->text().trimmed();
    if (codice.isEmpty()) {
        rifiuta(txtAzImport, kObbligatorio);
        return false;
    }
    if (codice.size() != 3) {
        rifiuta(txtAzImport, kLunghezza);
        return false;
    }
    if (!CodiceAziendaValido(codice)) {
        rifiuta(txtAzImport, kSoloLettereCifre);
        return false;
    }
    // Converted to a double first so that fractions can be caught: 59.5 differs from int 59 and is
    // refused below, where a direct integer conversion would quietly accept it. Zero counts as a
    // missing value.
    const double separatore = mcr::ConvertiInCurrency(Variant(txtSeparatore->text().trimmed())).toDouble();
    if (separatore == 0) {
        rifiuta(txtSeparatore, kObbligatorio);
        return false;
    }
    // A code the file can use, and one that a 16-bit integer holds.
    if (separatore != double(int(separatore)) || !clsExportRavo::SeparatoreValido(int(separatore))) {
        rifiuta(txtSeparatore, QStringLiteral("Separatore non valido."));
        return false;
    }
    const QString cartella = txtPercorso->text().trimmed();
    // isDir also turns down a path that exists but names a plain file, in which no transfer file
    // could be created.
    if (!mcr::EsisteCartella(Variant(cartella)) || !QFileInfo(cartella).isDir()) {
        rifiuta(txtPercorso, QStringLiteral("Indicare un percorso valido."));
        return false;
    }
    return true;
}

// Empties one archive in its own transaction and commits only on true; an unknown number leaves
// fatto false and rolls back. If a service throws, neither ending is reached and the transaction
// stays open: Elabora rolls it back, so a new caller must do the same.
bool frmExportRavo::azzera(int archivio) {
    // The journal's reset also zeroes the period balances its lines made, as a
    // rebuild over an empty journal would: a journal imported afterwards would
    // otherwise count every movement twice. Both in one transaction.
    m_cn->BeginTrans();
    bool fatto = false;
    switch (archivio) {
    case 0: fatto = objPianoConti->AzzeraPianoConti(); break;
    case 1: fatto = objCodiciIva->AzzeraCodiciIva(); break;
    case 2: fatto = objCausaliContabili->AzzeraCausaliContabili(); break;
    case 3: fatto = objValute->AzzeraValute(); break;
    case 4: {
        fatto = objPrimaNota->AzzeraPrimaNota();
        if (fatto) {
            clsRicosContabile ricostruzione;
            ricostruzione.cn = m_cn;
            ricostruzione.AzzeraSaldiPianoConti();
            ricostruzione.AzzeraSaldiClientiFornitori();
        }
        break;
    }
    case 5: fatto = objClientiFornitori->AzzeraClienti(); break;
    case 6: fatto = objClientiFornitori->AzzeraFornitori(); break;
    default: break;
    }
    if (fatto) m_cn->CommitTrans();
    else m_cn->RollbackTrans();
    return fatto;
}

// Sends the archive number to the matching service call. Export and import return true whenever
// they come back, since their failures travel as exceptions; false can come only from azzera.
bool frmExportRavo::EseguiArchivio(int archivio, Operazione operazione) {
    if (operazione == Azzera) return azzera(archivio);
    // Path and separator read anew for each archive.
    const QString nomeFile = NomeFile(archivio);
    // The narrowing relies on controllaCampi having accepted the value as whole and within range
    // before the run started.
    const qint16 separatore = qint16(mcr::ConvertiInCurrency(Variant(txtSeparatore->text().trimmed())).toDouble());
    const Variant& clientID = mrc::clientID;
    const qint32 hWnd = mrc::HandleFinestra(this);
    const QString prefissoCli = txtPrefissoCodiceCliente->text().trimmed();
    const QString prefissoFor = txtPrefissoCodiceFornitore->text().trimmed();
    clsExportRavo& ex = *objExportRavo;
    const bool esporta = operazione == Export;
    switch (archivio) {
    case 0:
        if (esporta) ex.ExportPianoConti(*this, nomeFile, separatore);
        else ex.ImportPianoConti(*this, *objPianoConti, nomeFile, separatore, clientID, hWnd);
        break;
    case 1:
        if (esporta) ex.ExportCodiciIVA(*this, nomeFile, separatore);
        else ex.ImportCodiciIVA(*this, *objCodiciIva, nomeFile, separatore, clientID, hWnd);
        break;
    case 2:
        if (esporta) ex.ExportCausaliContabili(*this, *objTabRiferimenti, nomeFile, separatore);
        else ex.ImportCausaliContabili(*this, *objCausaliContabili, nomeFile, separatore, clientID, hWnd);
        break;
    case 3:
        if (esporta) ex.ExportValute(*this, nomeFile, separatore);
        else ex.ImportValute(*this, *objValute, nomeFile, separatore, clientID, hWnd);
        break;
    case 4:
        if (esporta)
            ex.ExportPrimaNota(*this, *objCausaliContabili, nomeFile, separatore, prefissoCli, prefissoFor);
        else
            ex.ImportPrimaNota(*this, *objPrimaNota, nomeFile, separatore, prefissoCli, prefissoFor, clientID, hWnd);
        break;
    case 5:
    case 6: {
        // Customers and suppliers share one pair of service calls; this flag, C for archive 5 and
        // F for 6, tells them apart.
        const Variant flag(archivio == 5 ? QStringLiteral("C") : QStringLiteral("F"));
        if (esporta) {
            ex.ExportCliFor(*this, *objNazioni, *objBanche, flag, prefissoCli, prefissoFor, nomeFile, separatore);
        } else {
            // With the journal in the same run its lines move the period balances:
            // the records' own would count every movement twice.
            const bool conPrimaNota = chkArchivio[4]->isChecked();
            ex.ImportCliFor(*this, *objClientiFornitori, *objCodiciIva, *objZone, *objPagamenti, *objBanche,
                            *objAnagraficaListini, *objAgenti, *objSpedizioni, flag, nomeFile, separatore, prefissoCli,
                            prefissoFor, clientID, hWnd, conPrimaNota);
        }
        break;
    }
    default: break;
    }
    return true;
}

// Runs in four stages: field checks, confirmation, the loop over the archives, and the closing
// messages. Nothing is changed before the user answers yes.
void frmExportRavo::Elabora() {
    const Operazione operazione = OperazioneScelta();
    // A reset uses neither folder nor separator nor code, so their state must not block it.
    if (operazione != Azzera && !controllaCampi()) return;
    ImpostaNomiFileTrasferimento();

    // Indexed by operazione, so the questions must keep the order of the enum.
    static const QString domande[] = {
        QStringLiteral("Stai procedendo all'export degli archivi selezionati. Desideri continuare?"),
        QStringLiteral("Stai procedendo all'import degli archivi selezionati. Desideri continuare?"),
        QStringLiteral("Stai procedendo all'azzeramento degli archivi selezionati. Desideri continuare?"),
    };
    Beep();
    if (MsgBox(domande[operazione], vbYesNo + vbQuestion, kCaption) != vbYes) return;

    mcr::MousePointerClessidra();
    // The journal imported may go into a year the year change closed: told at the end.
    EsercizioChiusoPostato chiuso(*objPrimaNota);
    for (int archivio : kOrdine) {
        if (!chkArchivio[size_t(archivio)]->isChecked()) continue;
        // Noted before the call so that the rollback below undoes just what this archive opened,
        // and leaves alone a transaction that was already running.
        const int livello = m_cn->TransactionLevel();
        QString errore;
        try {
            if (!EseguiArchivio(archivio, operazione))
                errore = QStringLiteral("Azzeramento dell'archivio \"") + chkArchivio[size_t(archivio)]->text() +
                         QStringLiteral("\" non riuscito: l'archivio è rimasto com'era.");
        } catch (const RuntimeError& e) {
            // Whatever the service left open goes back; the archives before it stay done.
            while (m_cn->TransactionLevel() > livello) {
                try {
                    m_cn->RollbackTrans();
                } catch (const RuntimeError&) {
                    // A rollback that fails may leave the level where it was, and trying again
                    // could go on forever. Giving up here still lets the original error be
                    // reported.
                    break;
                }
            }
            // An import stopped at a record says itself which record and field.
            if (dynamic_cast<const ErroreImport*>(&e))
                errore = e.Description();
            else
                errore = TestoErrore(e);
        }
        // Both ways out of the run restore the pointer before the message and call chiuso.Mostra
        // after it. An added exit has to keep the same sequence.
        if (!errore.isEmpty()) {
            // The later archives are not run: they may rest on this one.
            MsgBar(QString(), 0);
            mcr::MousePointerDefault();
            Beep();
            MsgBox(errore, vbCritical, kCaption);
            chiuso.Mostra(kCaption);
            return;
        }
    }
    MsgBar(QString(), 0);
    mcr::MousePointerDefault();
    Beep();
    MsgBox(QStringLiteral("Elaborazione completata."), vbExclamation, kCaption);
    chiuso.Mostra(kCaption);
}

} // namespace ravo::client
