// The retail-receipts posting window; see frmElaborazioneScontrini.h.
#include "payments/frmElaborazioneScontrini.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "controls/modRavoClientFinestre.h"
#include "core/ProgramFolder.h"
#include "core/clsRiferimentiStandard.h"
#include "duedates/clsDistinteEffetti.h"
#include "duedates/clsElaboraFatture.h"
#include "fields/FormEvents.h"
#include "fields/clsF4Ravo.h"
#include "fields/modFormattazioneCampi.h"
#include "inputs/Disposizione.h"
#include "inputs/GroupBox.h"
#include "inputs/TextBoxDate.h"
#include "journal/clsCausaliContabili.h"
#include "journal/clsPianoConti.h"
#include "journal/clsPrimaNota.h"
#include "runtime/RuntimeError.h"
#include "runtime/VbRuntime.h"
#include "setup/clsParametriAzienda.h"
#include "setup/clsProgAzienda.h"
#include "setup/clsProgrNumerazione.h"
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

// Carica_Riferimenti reads the warehouse causal under this text and done() writes it back under
// the same one. The text is itself the lookup key, so rewording it would lose the value already
// kept.
const QString frmElaborazioneScontrini::kChiaveCausale =
    QStringLiteral("Contabilizzazione scontrini - causale magazzino");

// Asked again at each use, so the end date and the fallback year in DataInizialeProposta follow
// the day on which they are worked out, not the day the program started.
std::function<QDate()> frmElaborazioneScontrini::Oggi = [] { return QDate::currentDate(); };

// ApriLista reaches both value lists through this one function, and the flag picks which of them
// opens. An Empty or Null choice comes back as an empty string, so the caller has a single case
// for "nothing chosen".
std::function<QString(bool, const QString&)> frmElaborazioneScontrini::Lista = [](bool causaleMagazzino,
                                                                                   const QString& filtro) {
    // Built the first time the function runs and kept for later calls. It serves when mrc::objF4
    // is null, so the lists do not depend on the shared object having been set.
    static clsF4Ravo propria;
    clsF4Ravo& f4 = mrc::objF4 ? *mrc::objF4 : propria;
    const Variant ordine(qint16(1));
    Variant testo(filtro);
    const Variant scelta =
        causaleMagazzino ? f4.F4_CausaliMagazzino(testo, ordine) : f4.F4_PianoDeiConti(testo, ordine);
    return scelta.isEmpty() || scelta.isNull() ? QString() : vb::AsText(scelta);
};

namespace {

const QString kCaption = QStringLiteral("Elaborazione scontrini");
// Elabora compares the date fields with this text to tell that one was left blank. The comparison
// is exact: another separator or filler character would let an empty field through.
const QString kMascheraVuota = QStringLiteral("__/__/____");

// Twips: label column, field column, group width, row pitch.
constexpr int kEtichetta = 240, kCampo = 3000, kLarghezza = 5400, kPasso = 400;

// In Qt's patterns MM is the month and mm the minutes, so the capitals matter. 5 March 2024
// becomes "05/03/2024".
QString Data(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }

} // namespace

// The order of the steps counts. The data objects need the connection, collegaCampi needs the
// controls that creaControlli makes, and Carica_Riferimenti fills those controls from the data
// objects. It runs last, and its result decides whether exec() opens the window.
frmElaborazioneScontrini::frmElaborazioneScontrini(QWidget* parent)
    : FinestraElaborazione(QStringLiteral("frmElaborazioneScontrini"), kCaption, Comando::Elabora, parent) {
    const db::ConnectionPtr cn = mrc::ConnessioneAziendaAttiva();
    objProgrNumerazione = std::make_unique<clsProgrNumerazione>();
    objElaboraFatture = std::make_unique<clsElaboraFatture>();
    objTabRiferimenti = std::make_unique<clsTabRiferimenti>();
    objPrimaNota = std::make_unique<clsPrimaNota>();
    objCausaliContabili = std::make_unique<clsCausaliContabili>();
    objParametriAzienda = std::make_unique<clsParametriAzienda>();
    objProgAzienda = std::make_unique<clsProgAzienda>();
    objRiferimentiStandard = std::make_unique<clsRiferimentiStandard>();
    objPianoConti = std::make_unique<clsPianoConti>();
    objCausaliMagazzino = std::make_unique<clsCausaliMagazzino>();
    // These three lines hand the same connection to all ten data objects. An object added later
    // has to join one of the chains, or it is left without the company's connection.
    objProgrNumerazione->cn = objElaboraFatture->cn = objTabRiferimenti->cn = objPrimaNota->cn = cn;
    objCausaliContabili->cn = objParametriAzienda->cn = objProgAzienda->cn = objRiferimentiStandard->cn = cn;
    objPianoConti->cn = objCausaliMagazzino->cn = cn;

    creaControlli();
    collegaCampi();
    Inizializza(txtCassa);
    m_caricato = Carica_Riferimenti();
}

// The header only forward-declares the classes held by unique_ptr. Deleting them needs their full
// definitions, so the destructor has to be compiled here.
frmElaborazioneScontrini::~frmElaborazioneScontrini() = default;

// With the references missing, the constructor has already shown its message. Rejected is returned
// without entering the dialog loop, so done() is not reached from here and the stored causal stays
// as it was.
int frmElaborazioneScontrini::exec() { return m_caricato ? FinestraElaborazione::exec() : int(Rejected); }

void frmElaborazioneScontrini::creaControlli() {
    QWidget* s = superficie();
    // The label starts 30 twips below the top of its row and is 3000 - 240 - 60 = 2700 wide, which
    // leaves a gap of 60 before the field column.
    auto etichetta = [](QWidget* padre, const char* nome, const char* caption, int y) {
        QLabel* l = dsp::Etichetta(QString::fromLatin1(nome), QString::fromUtf8(caption), padre, kEtichetta, y);
        dsp::Posiziona(l, kEtichetta, y + 30, kCampo - kEtichetta - 60, 255);
        return l;
    };
    // With modificabile false the field is disabled: the user sees the value taken from the
    // company references but cannot change it in this window.
    auto testo = [](QWidget* padre, const char* nome, int y, int larghezza, int lunghezza, bool modificabile) {
        QLineEdit* e = dsp::Testo(QString::fromLatin1(nome), padre, kCampo, y, larghezza, lunghezza);
        if (!modificabile) mfc::DisabilitaControllo(e);
        return e;
    };

    // 300 above the first row, four rows of 400 and 60 below make 1960. A further row means
    // raising the 4; the group underneath moves down by itself, since its top is 60 + 1960 + 120 =
    // 2140.
    const int altezzaRiferimenti = 300 + 4 * kPasso + 60;
    GroupBox* fraRiferimenti = dsp::Riquadro(QStringLiteral("fraRiferimenti"), QStringLiteral("Riferimenti contabili"), s,
                                             120, 60, kLarghezza, altezzaRiferimenti);
    int y = 300;
    etichetta(fraRiferimenti, "lblCausaleCorrispettivi", "Codice causale corrispettivi", y);
    txtCausaleCorrispettivi = testo(fraRiferimenti, "txtCausaleCorrispettivi", y, 600, 2, false);
    y += kPasso;
    lblCassa = etichetta(fraRiferimenti, "lblCassa", "C/Cassa", y);
    // Set for the two labels whose fields can be edited and have a value list; collegaCampi gives
    // both a click handler that opens it.
    dsp::Collegamento(lblCassa);
    txtCassa = testo(fraRiferimenti, "txtCassa", y, 1100, 7, true);
    y += kPasso;
    etichetta(fraRiferimenti, "lblRicaviStandard", "C/Ricavi standard", y);
    txtRicaviStandard = testo(fraRiferimenti, "txtRicaviStandard", y, 1100, 7, false);
    y += kPasso;
    etichetta(fraRiferimenti, "lblSottIVACorrispettivi", "C/IVA corrisp. scorporo", y);
    txtSottIVACorrispettivi = testo(fraRiferimenti, "txtSottIVACorrispettivi", y, 1100, 7, false);

    const int topSelezioni = 60 + altezzaRiferimenti + 120;
    const int altezzaSelezioni = 300 + 3 * kPasso + 60;
    GroupBox* fraSelezioni = dsp::Riquadro(QStringLiteral("fraSelezioni"), QStringLiteral("Selezioni"), s, 120,
                                           topSelezioni, kLarghezza, altezzaSelezioni);
    y = 300;
    lblCodCausaleMagazzino = etichetta(fraSelezioni, "lblCodCausaleMagazzino", "Codice causale mag. corrisp.", y);
    dsp::Collegamento(lblCodCausaleMagazzino);
    txtCodCausaleMagazzino = testo(fraSelezioni, "txtCodCausaleMagazzino", y, 600, 3, true);
    y += kPasso;
    etichetta(fraSelezioni, "lblDaData", "Da data", y);
    txtDaData = new TextBoxDate(fraSelezioni);
    txtDaData->setObjectName(QStringLiteral("txtDaData"));
    dsp::Posiziona(txtDaData, kCampo, y, 1500);
    y += kPasso;
    etichetta(fraSelezioni, "lblAData", "A data", y);
    txtAData = new TextBoxDate(fraSelezioni);
    txtAData->setObjectName(QStringLiteral("txtAData"));
    dsp::Posiziona(txtAData, kCampo, y, 1500);

    txtCausaleCorrispettivi->setToolTip(
        QStringLiteral("Inserire la causale utilizzata per gli incassi,( Premere F4 per la lista dei codici; Premere F3 "
                       "per inserire una nuova causale)"));
    txtCassa->setToolTip(QStringLiteral("Inserire il sottoconto relativo alla cassa,( Premere F4 per la lista dei codici; "
                                        "Premere F3 per inserire un nuovo sottoconto)"));
    txtRicaviStandard->setToolTip(
        QStringLiteral("Inserire il sottoconto relativo ai ricavi standard,( Premere F4 per la lista dei codici; Premere "
                       "F3 per inserire un nuovo sottoconto)"));
    txtSottIVACorrispettivi->setToolTip(
        QStringLiteral("Inserire il sottoconto relativo alla cassa,( Premere F4 per la lista dei codici; Premere F3 per "
                       "inserire un nuovo sottoconto)"));
    txtCodCausaleMagazzino->setToolTip(
        QStringLiteral("Inserire la causale utilizzata per gli incassi,( Premere F4 per la lista dei codici; Premere F3 "
                       "per inserire una nuova causale)"));
    // The width adds the margin of 120 on either side of the groups. The height is 2140 + 1560 +
    // 120 = 3820, where 1560 is the second group with its three rows.
    DimensioneSuperficie(kLarghezza + 240, topSelezioni + altezzaSelezioni + 120);
}

void frmElaborazioneScontrini::collegaCampi() {
    Suggerimento(txtCassa, QStringLiteral("Indicare il S/Conto Cassa oppure S/Conto Carte di Credito."));
    Suggerimento(txtCodCausaleMagazzino,
                 QStringLiteral("Indicare la causale di magazzino che identifica i movimenti di vendita per i corrispettivi."));
    Suggerimento(txtDaData,
                 QStringLiteral("Indicare la data da cui eseguire l'elaborazione, solitamente la data di apertura di bilancio."));
    Suggerimento(txtAData, QStringLiteral("Indicare la data fino a cui eseguire l'elaborazione."));

    FormEvents* ev = eventi();
    for (QLineEdit* campo : {txtCassa, txtCodCausaleMagazzino}) {
        // The field is captured by value because the loop variable is gone by the time a key is
        // pressed.
        ev->onKeyDown(campo, [this, campo](int& KeyCode, int Shift) {
            if (KeyCode != vbkey::vbKeyF4 || (Shift & vbkey::vbShiftMask)) return;
            // Clearing the key code marks F4 as dealt with. With Shift held the handler has
            // already returned and the key goes on unchanged.
            KeyCode = 0;
            ApriLista(campo);
        });
    }
    ev->onClick(lblCassa, [this] { ApriLista(txtCassa); });
    ev->onClick(lblCodCausaleMagazzino, [this] { ApriLista(txtCodCausaleMagazzino); });
    ev->onValidate(txtCassa, [this](bool& Cancel) { VerificaCassa(Cancel); });
    ev->onValidate(txtCodCausaleMagazzino, [this](bool& Cancel) {
        Cancel = false;
        // Letters search the list, unless they make a causal that exists (codes may
        // hold letters: one chosen in the list would otherwise open it again).
        const QString codice = txtCodCausaleMagazzino->text().trimmed();
        // The flag is tested first: while ApriLista is checking a chosen code, this handler runs
        // inside it and must neither query nor open a second list. A code of digits alone also
        // passes without a query; Elabora looks at its counterpart later.
        if (!m_sceltoDaLista && mfc::ContieneNonCifre(codice) && !EsisteCausaleMagazzino(codice))
            Cancel = !ApriLista(txtCodCausaleMagazzino);
    });
    ev->onValidate(txtDaData, [this](bool& Cancel) {
        mfc::ValidateData(txtDaData, Cancel);
        if (Cancel) return;
        const QString t = txtDaData->Text();
        // An empty field is no date, so it leaves here without a warning; Elabora is the one that
        // insists on a value.
        if (!vb::IsDate(Variant(t))) return;
        const Variant proposta(DataInizialeProposta());
        // Both sides are compared as dates, so a different spelling of the same day does not warn.
        // A different day brings a warning but leaves Cancel false: the user may keep it.
        if (vb::IsDate(proposta) && vb::DateValue(Variant(t)).date() == vb::DateValue(proposta).date()) return;
        Beep();
        MsgBox(QStringLiteral("Attenzione, per garantire la corretta esecuzione delle contabilizzazioni automatiche, ") +
                   QStringLiteral("\r") +
                   QStringLiteral("si consiglia di non modificare la data di elaborazione iniziale proposta."),
               vbExclamation, windowTitle());
    });
    ev->onValidate(txtAData, [this](bool& Cancel) { mfc::ValidateData(txtAData, Cancel); });
}

// Shared by F4, the label clicks and the field checks. The choice replaces the typed text, then
// passes through the field's own validation, whose answer is returned. Choosing nothing empties
// the field; VerificaCassa accepts that, and Elabora stops on it later.
bool frmElaborazioneScontrini::ApriLista(QLineEdit* campo) {
    const bool causale = campo == txtCodCausaleMagazzino;
    mrc::RipristinaCampo(campo);
    // This flag is shared by the whole client, so it must come down on both ways out of the list.
    // The catch lowers it and passes the exception on.
    mfc::RicercaF4InCorso = true;
    QString codice;
    try {
        codice = Lista(causale, campo->text());
    } catch (...) {
        mfc::RicercaF4InCorso = false;
        throw;
    }
    mfc::RicercaF4InCorso = false;
    // The sub-account goes through RimuoviPunti because VerificaCassa cuts it by position and has
    // no room for separators. The causal is kept exactly as the list gave it.
    campo->setText(causale ? codice : mcr::RimuoviPunti(codice));
    // The chosen code goes through the field's own check, without opening the list
    // again (a causal code may hold letters); a refused one keeps the focus.
    m_sceltoDaLista = true;
    const bool accettato = eventi()->Validate(campo);
    m_sceltoDaLista = false;
    mrc::EvidenziaCampo(campo);
    mfc::ImpostaFocus(campo);
    return accettato;
}

bool frmElaborazioneScontrini::EsisteCausaleMagazzino(const QString& codice) {
    return vb::CLng(objCausaliMagazzino->cn->Scalar(
               QStringLiteral("SELECT count(*) FROM [Causali di Magazzino] WHERE [Codice Causale] = ?"),
               {Variant(codice)})) > 0;
}

// Letters open the list, an empty field is accepted, and the rest must be in the chart. "1001005"
// is looked up as "10", "01" and "005"; "1001" is too short and is refused without a lookup.
void frmElaborazioneScontrini::VerificaCassa(bool& Cancel) {
    Cancel = false;
    const QString t = txtCassa->text();
    if (mfc::ContieneNonCifre(t)) {
        // A code that came from the list and still holds non-digits is refused outright. Opening
        // the list again would call this check from within itself.
        if (m_sceltoDaLista) Cancel = true;
        else Cancel = !ApriLista(txtCassa);
        return;
    }
    if (t.isEmpty()) return;
    // A sub-account is seven digits (group, account, sub-account) and must be in the chart.
    if (t.size() < 7 ||
        !objPianoConti->ExistRecord(Variant(t.mid(0, 2)), Variant(t.mid(2, 2)), Variant(t.mid(4, 3))))
        Cancel = true;
}

QString frmElaborazioneScontrini::DataInizialeProposta() {
    const Variant apertura = objProgAzienda->GetDataAperturaBilancio();
    if (vb::IsDate(apertura)) return Data(vb::DateValue(apertura).date());
    const Variant mese = objParametriAzienda->GetMeseChiusuraFiscale();
    // A missing or odd closing month falls outside 1 to 12 and gives the first of January: month 0
    // in 2024 proposes "01/01/2024". Within the range the logical opening date is worked out from
    // the month.
    const Currency m = mcr::ConvertiInCurrency(mese);
    if (m < Currency(1) || m > Currency(12)) return Data(QDate(Oggi().year(), 1, 1));
    const Variant logica = objParametriAzienda->GetDataLogicaAperturaBilancio(mese);
    return vb::IsDate(logica) ? Data(vb::DateValue(logica).date()) : vb::AsText(logica);
}

bool frmElaborazioneScontrini::Carica_Riferimenti() {
    RiferimentiElaborazioneScontrini r;
    bool letti = objTabRiferimenti->GetRiferimentiElaborazioneScontrini(r);
    if (letti) {
        txtCausaleCorrispettivi->setText(r.CausCorrispettivi);
        txtRicaviStandard->setText(r.SottRicaviStandard);
        txtSottIVACorrispettivi->setText(r.SottIVACScorporo);
        txtCassa->setText(r.SottocontoCassa1);
        txtDaData->SetText(DataInizialeProposta());
        txtAData->SetText(Data(Oggi()));
    } else {
        Beep();
        MsgBox(QStringLiteral("Mancano i dati nell'archivio Riferimenti azienda."), vbExclamation, windowTitle());
    }
    // Done whether or not the references were found, with an empty string as the default when no
    // causal has been kept yet.
    txtCodCausaleMagazzino->setText(
        vb::AsText(objRiferimentiStandard->GetRiferimentoStandard(Variant(kChiaveCausale), Variant(QString()))));
    return letti;
}

void frmElaborazioneScontrini::Elabora() {
    // It returns nothing, so each check can end Elabora with "return ferma(...)". A null second
    // argument shows the message without moving the focus.
    auto ferma = [this](const QString& messaggio, QWidget* fuoco) {
        Beep();
        MsgBox(messaggio, vbExclamation, windowTitle());
        if (fuoco) eventi()->FocusDaCodice(fuoco);
    };
    auto vuoto = [](const QLineEdit* e) { return e->text().trimmed().isEmpty(); };
    if (txtDaData->Text() == kMascheraVuota) return ferma(QStringLiteral("Campo obbligatorio."), txtDaData);
    if (txtAData->Text() == kMascheraVuota) return ferma(QStringLiteral("Campo obbligatorio."), txtAData);
    const QString causale = txtCodCausaleMagazzino->text().trimmed();
    if (causale.isEmpty())
        return ferma(QStringLiteral("Causale di magazzino per vendita con corrispettivi non specificata. Impossibile "
                                    "proseguire."),
                     nullptr);
    // Anything but "C" stops the run, an empty answer included. The blank check comes first, so
    // that an unfilled field gets its own message.
    if (objCausaliMagazzino->GetControparteCausale(Variant(causale)) != QLatin1String("C"))
        return ferma(QStringLiteral("Impossibile elaborare gli scontrini per la causale di magazzino ") + causale +
                         QStringLiteral(" perchè la controparte non è un cliente."),
                     nullptr);
    // This field, the revenue and the VAT one are disabled, so a blank there has to be filled in
    // the company references. The cash field can be completed in the window.
    if (vuoto(txtCausaleCorrispettivi))
        return ferma(QStringLiteral("Causale corrispettivie non specificata. Impossibile proseguire."), nullptr);
    if (vuoto(txtCassa)) return ferma(QStringLiteral("Sottoconto Cassa non specificato. Impossibile proseguire."), nullptr);
    if (vuoto(txtRicaviStandard))
        return ferma(QStringLiteral("Sottoconto Ricavi Standard non specificato. Impossibile proseguire."), nullptr);
    if (vuoto(txtSottIVACorrispettivi))
        return ferma(QStringLiteral("Sottoconto IVA corrispettivi in scorporo non specificato. Impossibile proseguire."),
                     nullptr);

    // A report of an earlier version of the run may be lying in Temp: it would be taken for this run's.
    QString cartella = ProgramFolder() + QStringLiteral("/Temp");
    mcr::CreaCartella(cartella);
    mcr::CancellaFileSeEsiste(cartella + QStringLiteral("/ElaborazioneCorrispettivi.Txt"));
    // repaint() draws at once, while update() would wait for the event loop, which the run may
    // keep busy.
    repaint();

    // The run tells a closed year itself; the days posted before an error are told here.
    EsercizioChiusoPostato chiuso(*objPrimaNota);
    try {
        // The four account and causal arguments all travel as Variants, so the compiler would not
        // notice two of them swapped. Their order is cash, revenue, receipts causal, VAT.
        objElaboraFatture->ElaboraScontrini(
            this, *objProgrNumerazione, *objPrimaNota, *objCausaliContabili, Variant(txtDaData->Text()),
            Variant(txtAData->Text()), Variant(causale), Variant(txtCassa->text()), Variant(txtRicaviStandard->text()),
            Variant(txtCausaleCorrispettivi->text()), Variant(txtSottIVACorrispettivi->text()), mrc::clientID,
            mrc::HandleFinestra(this));
    } catch (const RuntimeError& e) {
        // The day under way was rolled back; the days before it stay posted.
        mcr::MousePointerDefault();
        // Empties the status bar, where an interrupted run would otherwise leave its last progress
        // text.
        MsgBar(QString(), 0);
        Beep();
        MsgBox(TestoErrore(e, QStringLiteral("\r")), vbExclamation, windowTitle());
    }
    // Placed after the try block, so it is reached after a reported error as well as after a full
    // run.
    chiuso.Mostra(windowTitle());
}

void frmElaborazioneScontrini::done(int r) {
    // Every way out keeps the warehouse causal for the next run.
    if (!m_causaleSalvata) {
        // Set before the write, so a second call to done() goes straight to the base class and the
        // causal is not written twice.
        m_causaleSalvata = true;
        objRiferimentiStandard->SetRiferimentoStandard(Variant(kChiaveCausale), Variant(txtCodCausaleMagazzino->text()));
    }
    FinestraElaborazione::done(r);
}

} // namespace ravo::client
