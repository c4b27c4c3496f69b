/*
 * Runs the change of accounting year: the user confirms the accounts, reasons and dates for the
 * closing and opening entries, and clsCambioEsercizio then writes them. The constructor builds the
 * fields, proposes dates from the earliest year still to be closed and loads the company's stored
 * references; if these are missing, exec refuses to open the window. The fields that hold a code
 * are registered in m_codici while they are created, and this one table drives their F4 list, the
 * click on their label and their check. Elabora requires every code and date, asks for a
 * confirmation naming both years, and closes the window only when the service reports success.
 */
#include "frmCambioEsercizio.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "controls/modRavoClientFinestre.h"
#include "fields/FormEvents.h"
#include "fields/clsF4Ravo.h"
#include "fields/modFormattazioneCampi.h"
#include "inputs/Disposizione.h"
#include "inputs/GroupBox.h"
#include "inputs/TextBoxDate.h"
#include "journal/clsCausaliContabili.h"
#include "journal/clsPianoConti.h"
#include "journal/clsPrimaNota.h"
#include "maintenance/clsCambioEsercizio.h"
#include "runtime/RuntimeError.h"
#include "runtime/VbRuntime.h"
#include "setup/clsParametriAzienda.h"
#include "setup/clsProgAzienda.h"
#include "setup/clsTabRiferimenti.h"
#include "ui/UserInterface.h"
#include "core/TestoErrore.h"
#include <QLabel>
#include <QLineEdit>

namespace ravo::client {

namespace mcr = modComuniRavo;
namespace mfc = modFormattazioneCampi;
namespace mrc = modRavoClient;
namespace dsp = Disposizione;

std::function<QDate()> frmCambioEsercizio::Oggi = [] { return QDate::currentDate(); };

// The flag selects the list: true for accounting reasons, false for sub-accounts. The shared F4
// object is preferred and a private one serves when there is none. An empty or null choice becomes
// "".
std::function<QString(bool, const QString&)> frmCambioEsercizio::Lista = [](bool causale, const QString& filtro) {
    static clsF4Ravo propria;
    clsF4Ravo& f4 = mrc::objF4 ? *mrc::objF4 : propria;
    const Variant ordine(qint16(1));
    Variant testo(filtro);
    const Variant scelta = causale ? f4.F4_CausaliContabili(testo, ordine) : f4.F4_PianoDeiConti(testo, ordine);
    return scelta.isEmpty() || scelta.isNull() ? QString() : vb::AsText(scelta);
};

namespace {

const QString kCaption = QStringLiteral("Cambio esercizio contabile");
const QString kNotaNumerazione =
    QStringLiteral("La numerazione dei documenti e dei protocolli non riparte con il nuovo esercizio: prosegue "
                   "dall'ultimo numero di ogni serie. Le serie si azzerano da Archivi - Azienda - Progressivi "
                   "numerazione, o tutte insieme da Contabilità - Utilità - Azzera contabilità (\"Azzera i "
                   "progressivi per la numerazione dei documenti\").");

// Twips of the rows: label, field, description.
constexpr int kEtichetta = 240, kCampo = 3000, kDescrizione = 4200, kLarghezza = 9360, kPasso = 400;


QString Data(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }

// A fiscal year by its calendar years: "2026", or "2026/2027" for a year that
// does not close on 31 December.
QString Esercizio(int anno, bool solare) {
    return solare ? QString::number(anno) : QStringLiteral("%1/%2").arg(anno).arg(anno + 1);
}

} // namespace

// The order is binding. The services need the connection before the last two calls use them,
// collegaCampi walks the table that creaControlli fills, and Carica_Riferimenti comes last because
// it checks the loaded codes through both. A constructor cannot return a result, so its outcome is
// kept in m_caricato for exec.
frmCambioEsercizio::frmCambioEsercizio(QWidget* parent)
    : FinestraElaborazione(QStringLiteral("frmCambioEsercizio"), kCaption, Comando::Elabora, parent) {
    const db::ConnectionPtr cn = mrc::ConnessioneAziendaAttiva();
    objCambioEsercizio = std::make_unique<clsCambioEsercizio>();
    objTabRiferimenti = std::make_unique<clsTabRiferimenti>();
    objCausaliContabili = std::make_unique<clsCausaliContabili>();
    objPianoConti = std::make_unique<clsPianoConti>();
    objPrimaNota = std::make_unique<clsPrimaNota>();
    objPrimaNota->TitoloFinestra = windowTitle();
    objProgAzienda = std::make_unique<clsProgAzienda>();
    objCambioEsercizio->cn = objTabRiferimenti->cn = objCausaliContabili->cn = objPianoConti->cn = cn;
    objPrimaNota->cn = objProgAzienda->cn = cn;

    creaControlli();
    collegaCampi();
    Inizializza(txtCausaleChiusura);
    Init_Controlli();
    m_caricato = Carica_Riferimenti();
}

frmCambioEsercizio::~frmCambioEsercizio() = default;

// When the references were missing, the user has already seen the message during construction. The
// window then reports Rejected without being shown.
int frmCambioEsercizio::exec() { return m_caricato ? FinestraElaborazione::exec() : int(Rejected); }

// Lays out the two frames from top to bottom. The lambdas share y by reference: codice, testo and
// data each place a row at y and move it on by kPasso, while etichetta leaves y alone so that a
// field can follow on the same row.
void frmCambioEsercizio::creaControlli() {
    QWidget* s = superficie();
    int y = 0;
    auto etichetta = [&](QWidget* padre, const char* nome, const char* caption) {
        QLabel* l = dsp::Etichetta(QString::fromLatin1(nome), QString::fromUtf8(caption), padre, kEtichetta, y);
        dsp::Posiziona(l, kEtichetta, y + 30, kCampo - kEtichetta - 60, 255);
        return l;
    };
    // campo and descrizione are references to the member pointers, so the row is stored in
    // m_codici with the widgets just created. A code field added through this lambda gets its list
    // and its check from collegaCampi without more wiring; the mandatory test in Elabora is a
    // separate table.
    auto codice = [&](QWidget* padre, const char* nomeEtichetta, const char* caption, const char* nome, const char* des,
                      int lunghezza, bool causale, QLineEdit*& campo, QLineEdit*& descrizione) {
        QLabel* l = etichetta(padre, nomeEtichetta, caption);
        dsp::Collegamento(l);
        campo = dsp::Testo(QString::fromLatin1(nome), padre, kCampo, y, causale ? 600 : 1100, lunghezza);
        descrizione = dsp::Testo(QString::fromLatin1(des), padre, kDescrizione, y, kLarghezza - kDescrizione - 240, 0);
        mfc::DisabilitaControllo(descrizione);
        m_codici.push_back({campo, descrizione, l, causale});
        y += kPasso;
    };
    auto testo = [&](QWidget* padre, const char* nomeEtichetta, const char* caption, const char* nome) {
        etichetta(padre, nomeEtichetta, caption);
        QLineEdit* e = dsp::Testo(QString::fromLatin1(nome), padre, kCampo, y, 2800, 20);
        y += kPasso;
        return e;
    };
    auto data = [&](QWidget* padre, const char* nomeEtichetta, const char* nome) {
        etichetta(padre, nomeEtichetta, "Data di registrazione");
        auto* d = new TextBoxDate(padre);
        d->setObjectName(QString::fromLatin1(nome));
        dsp::Posiziona(d, kCampo, y, 1500);
        y += kPasso;
        return d;
    };

    // The factors are the rows of each frame: seven for closing give 600 + 7 * 400 + 80 = 3480,
    // five for opening give 600 + 5 * 400 + 80 = 2680. An added row needs a higher factor, or it
    // falls outside its frame.
    const int altezzaChiusura = 600 + 7 * kPasso + 80, altezzaApertura = 600 + 5 * kPasso + 80;
    GroupBox* Frame1 = dsp::Riquadro(QStringLiteral("Frame1"), QString(), s, 120, 60, kLarghezza, altezzaChiusura);
    dsp::Titolo(QStringLiteral("lblTitoloChiusura"), QStringLiteral("DATI PER LE SCRITTURE AUTOMATICHE CHIUSURA DI BILANCIO"),
                Frame1, 120, 200, kLarghezza - 240);
    y = 600;
    codice(Frame1, "lblCausaleChiusura", "Causale di chiusura", "txtCausaleChiusura", "txtDesCausaleChiusura", 2, true,
           txtCausaleChiusura, txtDesCausaleChiusura);
    txtDescrizioneChiusura = testo(Frame1, "lblDescrizioneChiusura", "Descrizione prima nota", "txtDescrizioneChiusura");
    codice(Frame1, "lblBilancioChiusura", "Sottoconto Chiusura Bilancio", "txtBilancioChiusura", "txtDesBilancioChiusura",
           7, false, txtBilancioChiusura, txtDesBilancioChiusura);
    codice(Frame1, "lblRisultatoDiEsercizio", "Sottonto Risultato di Esercizio", "txtRisultatoEsercizio",
           "txtDesRisultatoEsercizio", 7, false, txtRisultatoEsercizio, txtDesRisultatoEsercizio);
    codice(Frame1, "lblProfittiPerdite", "Sottoconto Profitti e Perdite", "txtProfittiPerdite", "txtDesProfittiPerdite", 7,
           false, txtProfittiPerdite, txtDesProfittiPerdite);
    txtDataRegistrazioneChiusura = data(Frame1, "lblDataRegistrazioneChiusura", "txtDataRegistrazioneChiusura");
    etichetta(Frame1, "lblDataCompetenzaChiusura", "Data di competenza");
    txtDataCompetenzaChiusura = new TextBoxDate(Frame1);
    txtDataCompetenzaChiusura->setObjectName(QStringLiteral("txtDataCompetenzaChiusura"));
    dsp::Posiziona(txtDataCompetenzaChiusura, kCampo, y, 1500);

    const int topApertura = 60 + altezzaChiusura + 120;
    GroupBox* Frame2 = dsp::Riquadro(QStringLiteral("Frame2"), QString(), s, 120, topApertura, kLarghezza, altezzaApertura);
    dsp::Titolo(QStringLiteral("lblTitoloApertura"), QStringLiteral("DATI PER LE SCRITTURE AUTOMATICHE APERTURA DI BILANCIO"),
                Frame2, 120, 200, kLarghezza - 240);
    // Positions are relative to the parent, so the rows of the second frame start again at 600,
    // below its title.
    y = 600;
    codice(Frame2, "lblCausaleApertura", "Causale di apertura", "txtCausaleApertura", "txtDesCausaleApertura", 2, true,
           txtCausaleApertura, txtDesCausaleApertura);
    txtDescrizioneApertura = testo(Frame2, "lblDescrizioneApertura", "Descrizione prima nota", "txtDescrizioneApertura");
    codice(Frame2, "lblBilancioApertura", "Sottoconto Apertura Bilancio", "txtBilancioApertura", "txtDesBilancioApertura",
           7, false, txtBilancioApertura, txtDesBilancioApertura);
    txtDataRegistrazioneApertura = data(Frame2, "lblDataRegistrazioneApertura", "txtDataRegistrazioneApertura");
    etichetta(Frame2, "lblDataCompetenzaApertura", "Data di competenza");
    // It follows the opening registration date and is never typed in.
    txtDataCompetenzaApertura = dsp::Testo(QStringLiteral("txtDataCompetenzaApertura"), Frame2, kCampo, y, 1500, 10);
    mfc::DisabilitaControllo(txtDataCompetenzaApertura);

    // The year change leaves the numbering series alone: the user reads it here.
    const int topNota = topApertura + altezzaApertura + 120, altezzaNota = 720;
    lblNumerazione = dsp::Etichetta(QStringLiteral("lblNumerazione"), kNotaNumerazione, s, 240, topNota);
    lblNumerazione->setWordWrap(true);
    dsp::Posiziona(lblNumerazione, 240, topNota, kLarghezza - 240, altezzaNota);
    DimensioneSuperficie(kLarghezza + 240, topNota + altezzaNota + 120);
}

// Must run after creaControlli, since it attaches handlers to existing widgets and takes the code
// fields from m_codici.
void frmCambioEsercizio::collegaCampi() {
    Suggerimento(txtCausaleChiusura,
                 QStringLiteral(" Causale da utilizzare per la generazione dei movimenti di chiusura di bilancio - F4 per lista"));
    Suggerimento(txtDescrizioneChiusura, QStringLiteral("Descrizione di prima nota per i movimenti 'Chiusura di bilancio'"));
    Suggerimento(txtBilancioChiusura, QStringLiteral(" Sottoconto sul quale chiudere lo 'Stato Patrimoniale' - F4 per lista"));
    Suggerimento(txtRisultatoEsercizio, QStringLiteral(" Sottoconto sul quale chiudere 'Profitti e Perdite' - F4 per lista"));
    Suggerimento(txtProfittiPerdite, QStringLiteral(" Sottoconto su cui chiudere il 'Conto Economico' - F4 per lista"));
    Suggerimento(txtDataRegistrazioneChiusura,
                 QStringLiteral(" Data per la registrazione dei movimenti 'Chiusura di bilancio'"));
    Suggerimento(txtDataCompetenzaChiusura, QStringLiteral(" Data di competenza dei movimenti 'Chiusura di bilancio'"));
    Suggerimento(txtCausaleApertura,
                 QStringLiteral(" Causale da utilizzare per la generazione dei movimenti di apertura di bilancio (solo conti "
                                "Stato Patrimoniale) - F4 per lista"));
    Suggerimento(txtDescrizioneApertura, QStringLiteral("Descrizione di prima nota per i movimenti 'Apertura di bilancio'"));
    Suggerimento(txtBilancioApertura,
                 QStringLiteral("Sottoconto da utilizzare per l'apertura di bilancio (solo Stato Patrimoniale) - F4 per lista"));
    Suggerimento(txtDataRegistrazioneApertura,
                 QStringLiteral("Data per la registrazione dei movimenti apertura di bilancio (solo Stato Patrimoniale)"));

    FormEvents* ev = eventi();
    for (const CampoCodice& c : m_codici) {
        // The handlers keep the widget pointer and look up the table row when the event arrives.
        // They hold no address inside the vector, which would become invalid if it grew. The
        // lookup can be dereferenced without a test because the pointer comes from the table
        // itself.
        QLineEdit* campo = c.codice;
        ev->onKeyDown(campo, [this, campo](int& KeyCode, int Shift) {
            // Shift+F4 is left to others. The key is zeroed before the list opens, so it counts as
            // used.
            if (KeyCode != vbkey::vbKeyF4 || (Shift & 1)) return;
            KeyCode = 0;
            ApriLista(*Campo(campo));
        });
        ev->onClick(c.etichetta, [this, campo] { ApriLista(*Campo(campo)); });
        ev->onValidate(campo, [this, campo](bool& Cancel) { Verifica(*Campo(campo), Cancel); });
    }
    for (TextBoxDate* d : {txtDataRegistrazioneChiusura, txtDataCompetenzaChiusura})
        ev->onValidate(d, [d](bool& Cancel) { mfc::ValidateData(d, Cancel); });
    // The opening has one date for registration and competence. The copy waits for an accepted
    // date, so a refused one does not spread to the second field.
    ev->onValidate(txtDataRegistrazioneApertura, [this](bool& Cancel) {
        mfc::ValidateData(txtDataRegistrazioneApertura, Cancel);
        if (!Cancel) txtDataCompetenzaApertura->setText(txtDataRegistrazioneApertura->Text());
    });
}

// Returns a pointer into m_codici, good for immediate use and invalid once the vector grows. A
// widget that was not registered gives null, so callers that dereference at once must pass a code
// field.
const frmCambioEsercizio::CampoCodice* frmCambioEsercizio::Campo(QLineEdit* codice) const {
    for (const CampoCodice& c : m_codici)
        if (c.codice == codice) return &c;
    return nullptr;
}

void frmCambioEsercizio::Init_Controlli() {
    // The year to close is the earliest one with entries that no year change has
    // closed; with none, the year before the clock's.
    clsParametriAzienda parametri;
    // This local object has no connection of its own and must borrow one before the closing month
    // is read on the next line.
    parametri.cn = objCambioEsercizio->cn;
    const QDate daChiudere = objCambioEsercizio->InizioEsercizioDaChiudere(parametri.GetMeseChiusuraFiscale());
    // inizio is the first day of the new year. If the year to close began on 01/07/2024, it is
    // 01/07/2025: the closing entries are registered on that day with competence 30/06/2025, and
    // the opening entries carry 01/07/2025. With no year to close and a clock in 2025, it is
    // 01/01/2025 and the closing competence 31/12/2024.
    const QDate inizio = daChiudere.isValid() ? daChiudere.addYears(1) : QDate(Oggi().year(), 1, 1);
    txtDataRegistrazioneChiusura->SetText(Data(inizio));
    txtDataCompetenzaChiusura->SetText(Data(inizio.addDays(-1)));
    txtDataRegistrazioneApertura->SetText(Data(inizio));
    // Copied by hand, so the field is right from the start and does not depend on the date's check
    // having run.
    txtDataCompetenzaApertura->setText(txtDataRegistrazioneApertura->Text());
    txtDescrizioneChiusura->setText(QStringLiteral("BILANCIO CHIUSURA"));
    txtDescrizioneApertura->setText(QStringLiteral("BILANCIO APERTURA"));
}

// Fills the six code fields from the company's references. False means that there was no such
// record, and the window will then not open.
bool frmCambioEsercizio::Carica_Riferimenti() {
    RiferimentiCambioEsercizio r;
    if (!objTabRiferimenti->GetRiferimentiCambioEsercizio(r)) {
        Beep();
        MsgBox(QStringLiteral("Mancano i dati nell'archivio Riferimenti azienda."), vbExclamation, windowTitle());
        return false;
    }
    txtCausaleChiusura->setText(r.CausChiusuraBilancio);
    txtCausaleApertura->setText(r.CausAperturaBilancio);
    txtProfittiPerdite->setText(r.SottUtilePerditaEse);
    txtBilancioApertura->setText(r.SottAperturaBilancio);
    txtBilancioChiusura->setText(r.SottChiusuraBilancio);
    txtRisultatoEsercizio->setText(r.SottRisultatoEsercizio);
    // Each code goes through the same check as a typed one, which fills its description. Cancel is
    // dropped on purpose of loading: a code that fails is highlighted but stays in its field for
    // the user to correct.
    for (QLineEdit* e : {txtCausaleChiusura, txtCausaleApertura, txtProfittiPerdite, txtBilancioApertura,
                         txtBilancioChiusura, txtRisultatoEsercizio}) {
        bool Cancel = false;
        Verifica(*Campo(e), Cancel);
    }
    return true;
}

// Opens the list that suits the field, then treats the choice like typed text: it is checked,
// highlighted and given the focus. When the list returns "", the code is cleared.
void frmCambioEsercizio::ApriLista(const CampoCodice& c) {
    mrc::RipristinaCampo(c.codice);
    // The other checks stand aside while the list is open.
    mfc::RicercaF4InCorso = c.causale;
    QString codice;
    try {
        codice = Lista(c.causale, c.codice->text());
    } catch (...) {
        // The flag is shared by all windows, so an error inside the list must lower it before
        // travelling on.
        mfc::RicercaF4InCorso = false;
        throw;
    }
    mfc::RicercaF4InCorso = false;
    // Sub-account keys can come with dots, which Verifica would take for search text, so they are
    // stripped. A reason code is kept as the list gives it.
    c.codice->setText(c.causale ? codice : mcr::RimuoviPunti(codice));
    bool Cancel = false;
    Verifica(c, Cancel);
    mrc::EvidenziaCampo(c.codice);
    mfc::ImpostaFocus(c.codice);
}

// Checks one code and shows its description; the lookup itself sets Cancel when it refuses the
// code. The row's causale flag decides which archive is asked.
void frmCambioEsercizio::Verifica(const CampoCodice& c, bool& Cancel) {
    QString descrizione;
    if (c.causale) {
        const Variant d = objCausaliContabili->GetDescrizioneCausale(Variant(c.codice->text()), &Cancel);
        descrizione = d.isNull() || d.isEmpty() ? QString() : vb::AsText(d);
    } else {
        // Non-digits in a sub-account field mean a search by text. ApriLista calls this method
        // again on the choice and fills the description, so the outer call has to stop here or it
        // would repeat the work.
        if (mfc::ContieneNonCifre(c.codice->text())) {
            ApriLista(c);
            return;
        }
        descrizione = objPianoConti->GetDescrizioneSottoconto(Variant(c.codice->text()), &Cancel);
    }
    c.descrizione->setText(descrizione);
    if (c.causale) {
        const QString maiuscolo = c.codice->text().toUpper();
        // Reason codes are shown in capitals. Text that is already right is not set again, because
        // setText would move the cursor.
        if (maiuscolo != c.codice->text()) c.codice->setText(maiuscolo);
    }
    if (Cancel) mrc::EvidenziaCampo(c.codice);
}

// Goes through three gates before anything is written: mandatory fields, confirmation, and then
// the service, whose result decides whether the window closes.
void frmCambioEsercizio::Elabora() {
    txtDataCompetenzaApertura->setText(txtDataRegistrazioneApertura->Text());
    auto vuoto = [](QLineEdit* e) { return e->text().trimmed().isEmpty(); };
    auto nonData = [](TextBoxDate* d) { return !vb::IsDate(Variant(d->Text())); };
    // The order of the table decides which missing field is reported, one at a time. Text fields
    // must not be blank and dates must be real ones. The two entry descriptions are not listed, so
    // they may be empty, and neither is the opening competence date, which was copied from a
    // listed field just above.
    const std::pair<QWidget*, bool> obbligatori[] = {
        {txtCausaleChiusura, vuoto(txtCausaleChiusura)},
        {txtCausaleApertura, vuoto(txtCausaleApertura)},
        {txtBilancioChiusura, vuoto(txtBilancioChiusura)},
        {txtRisultatoEsercizio, vuoto(txtRisultatoEsercizio)},
        {txtProfittiPerdite, vuoto(txtProfittiPerdite)},
        {txtBilancioApertura, vuoto(txtBilancioApertura)},
        {txtDataRegistrazioneChiusura, nonData(txtDataRegistrazioneChiusura)},
        {txtDataCompetenzaChiusura, nonData(txtDataCompetenzaChiusura)},
        {txtDataRegistrazioneApertura, nonData(txtDataRegistrazioneApertura)}};
    for (const auto& [campo, manca] : obbligatori) {
        if (!manca) continue;
        Beep();
        MsgBox(mfc::CampoObbligatorio(campo), vbExclamation, windowTitle());
        eventi()->FocusDaCodice(campo);
        return;
    }

    // Asked before anything is written, naming both years.
    const QDate chiusura = vb::DateValue(Variant(txtDataCompetenzaChiusura->Text())).date();
    const QDate apertura = vb::DateValue(Variant(txtDataRegistrazioneApertura->Text())).date();
    // A closing on 31 December marks a calendar year: 31/12/2024 and 01/01/2025 are shown as
    // "2024" and "2025". Otherwise the year began in the previous calendar year: a closing on
    // 30/06/2025 gives 2025 - 1, shown as "2024/2025", and an opening on 01/07/2025 gives
    // "2025/2026".
    const bool solare = chiusura.day() == 31 && chiusura.month() == 12;
    if (MsgBox(QStringLiteral("Si chiude l'esercizio %1 (movimenti di competenza fino al %2) e si apre l'esercizio %3 "
                              "(dal %4).\rConfermi il cambio esercizio?")
                   .arg(Esercizio(solare ? chiusura.year() : chiusura.year() - 1, solare), Data(chiusura),
                        Esercizio(apertura.year(), solare), Data(apertura)),
               vbYesNo + vbQuestion, windowTitle()) != vbYes)
        return;

    auto testo = [](QLineEdit* e) { return Variant(e->text()); };
    auto data = [](TextBoxDate* d) { return Variant(d->Text()); };
    mcr::MousePointerClessidra();
    bool completato = false;
    try {
        bool Cancel = false;
        // Almost all the values are Variants matched by position, so a swapped pair would compile
        // and post to the wrong account or date. The closing competence date is passed twice,
        // before and after the closing registration date.
        completato = objCambioEsercizio->CambioEsercizioRavo(
            *this, *objPrimaNota, *objCausaliContabili, *objProgAzienda, Variant(QString()), data(txtDataCompetenzaChiusura),
            data(txtDataRegistrazioneChiusura), data(txtDataCompetenzaChiusura), testo(txtProfittiPerdite),
            testo(txtCausaleChiusura), testo(txtDescrizioneChiusura), testo(txtRisultatoEsercizio),
            testo(txtBilancioChiusura), testo(txtBilancioApertura), data(txtDataRegistrazioneApertura),
            testo(txtDataCompetenzaApertura), testo(txtCausaleApertura), testo(txtDescrizioneApertura), mrc::clientID,
            mrc::HandleFinestra(this), Cancel);
    } catch (const RuntimeError& e) {
        // The service has rolled its run back: nothing of it stays.
        mcr::MousePointerDefault();
        MsgBar(QString(), 0);
        Beep();
        MsgBox(TestoErrore(e), vbCritical, windowTitle());
        return;
    }
    mcr::MousePointerDefault();
    // The service can also stop without an exception. The window then stays open with its values,
    // and no success message is shown.
    if (!completato) {
        MsgBar(QString(), 0);
        return;
    }
    Beep();
    MsgBox(QStringLiteral("Elaborazione completata con successo"), vbExclamation, windowTitle());
    // Reached after a completed run only, so a caller of exec can take Accepted to mean that the
    // year was changed.
    accept();
}

} // namespace ravo::client
