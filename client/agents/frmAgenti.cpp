/*
 * Edits one sales agent at a time, adding zone, VAT, withholding, budget and commission fields to
 * the subject fields that FormSoggetto provides. The constructor builds the widgets, wires their
 * checks and reads the company's defaults, which CaricaRecord puts in the boxes when a code is not
 * found. The three verifica methods turn a code into its description and can refuse it through
 * Cancel. Salva_Record copies the boxes into a struct and writes it together with the registry
 * block. The services for agents, zones and VAT codes share one connection, and DatiModificati
 * records that something has been edited.
 */
#include "frmAgenti.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "controls/modRavoClientFinestre.h"
#include "fields/CampoCodice.h"
#include "fields/ControlloCampo.h"
#include "fields/FormEvents.h"
#include "fields/clsF4Ravo.h"
#include "fields/modFormattazioneCampi.h"
#include "inputs/GroupBox.h"
#include "inputs/ValutaBox.h"
#include "registry/Anagrafica.h"
#include "runtime/VbRuntime.h"
#include "setup/clsParametriAzienda.h"
#include "ui/UserInterface.h"
#include <QApplication>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace ravo::client {

namespace mfc = modFormattazioneCampi;
namespace mcr = modComuniRavo;
namespace mrc = modRavoClient;

namespace {

const QString kTabella = QStringLiteral("Anagrafica Agenti");

// The keys are widget object names, since the constructor looks hints up by objectName(). Renaming
// a widget means renaming its key too: QHash::value returns an empty string for a missing key, so
// the hint would vanish without an error.
QHash<QString, QString> Suggerimenti() {
    QHash<QString, QString> h{
        {"txtRagioneSociale2", " Digitare la seconda riga della ragione sociale"},
        {"txtPI", " Digitare la Partita Iva dell'agente"},
        {"txtCF", " Digitare il codice fiscale dell'agente"},
        {"txtLibero1", " Campo libero visibile nella finestra di ricerca."},
        {"txtCodiceNazione", " Codice nazione (F4 = Lista) (F3 = Esegue programma)"},
        {"txtIndirizzo", " Digitare l'Indirizzo dell'agente"},
        {"txtLocalità", " Digitare la località dell'agente"},
        {"txtCap", " Digitare il Cap dell'agente"},
        {"txtProvincia", " Digitare la sigla della Provincia dell'agente"},
        {"txtTelefono", " Digitare il numero telefonico dell'agente"},
        {"txtTelefono2", " Digitare il secondo numero telefonico dell'agente"},
        {"txtFax", " Digitare il numero di fax del soggetto"},
        {"txtFax2", " Digitare il secondo numero di fax del soggetto"},
        {"txtCellulare", " Digitare il numero di cellulare dell'agente"},
        {"txtCellulare2", " Digitare il secondo numero di cellulare del soggetto"},
        {"txtContatto", " Digitare il nome del contatto dell'agente"},
        {"txtEmail", " Digitare l'e-mail dell'agente"},
        {"txtPEC", " Digitare l'indirizzo di Posta Elettronica Certificata (PEC) dell'agente"},
        {"txtWeb", " Indirizzo del sito Internet dell'agente"},
        {"txtUtenteWeb", " Nome utente su sito (per aree con restrizioni)"},
        {"txtPasswordWeb", " Password su sito (per aree con restrizioni)"},
        {"txtCodiceSelezione",
         " Inserire un codice alfanumerico da attribuire all'agente (si usa per le statistiche)"},
        {"chkObsoleto", " Indica che l'agente è obsoleto."},
        {"chkAutorizzazioneDati", " Selezionare per l'autorizzazione al trattamento dei dati personali."},
        {"chkRichiestaDati",
         " Indica se è stata stampata la richiesta di autorizzazione trattamento dati personali."},
        {"chkPersonaFisica", " Indica che l'agente è una Persona Fisica"},
        {"txtCognome", " Digitare il cognome dell'agente"},
        {"txtNome", " Digitare il nome dell'agente"},
        {"txtLocalitàNascita", " Digitare la Località di nascita dell'agente"},
        {"txtProvinciaNascita", " Digitare la sigla della Provincia di nascita dell'agente"},
        {"txtCodiceNazioneNascita", " Codice nazione nascita (F4 = Lista) (F3 = Esegue programma)"},
        {"txtCodiceNazioneDomicilio", " Codice nazione Domicilio (F4 = Lista) (F3 = Esegue programma)"},
        {"txtDataNascita", " Digitare la data di nascita dell'agente"},
        {"optPerArticolo", " Provvigione calcolata per articolo"},
        {"optPerCliente", " Provvigione calcolata per cliente"},
        {"txtNote", " Indicare eventuali note da mostrare in fase di creazione dei documenti di vendita."},
        {"txtCodiceZona", " Zona  - [F4] = Lista"},
        {"txtCodiceSottozona", " Sottozona - F4 per lista codici"},
        {"txtPercRitenuta", " Indicare la percentuale per il calcolo della ritenuta d'acconto"},
        {"txtPercImpRitenuta", " Indicare la percentuale di imponibile per il calcolo della ritenuta d'acconto"},
        {"txtBudget1", " Primo budget dell'agente"},
        {"txtBudget2", " Secondo budget dell'agente"},
        {"txtImponibileProvvigioni", " Imponibile provvigioni maturate all'ultima stampa definitiva"},
        {"txtProvvigioniMaturate", " Importo provvigioni maturate all'ultima stampa definitiva"},
    };
    // The VAT code has no hint of its own: the status line is left as it is.
    return h;
}

// Serves text columns as well as numeric ones: CaricaRecord reads its own columns through it, so
// the boxes receive text that is already formatted.
QString numero(db::Recordset& T, const QString& colonna) {
    return vb::AsText(mcr::GetValoreCampoFormattato(T.Fields(colonna), QString()));
}

// testoCampo and doppio are the way back from a box to the database: codes and descriptions travel
// as strings, rates and percentages as doubles.
Variant testoCampo(const QLineEdit* e) { return Variant(mcr::ConvertiInStringa(Variant(e->text()))); }
Variant doppio(const QLineEdit* e) { return Variant(mcr::ConvertiInDouble(Variant(e->text()))); }

} // namespace

// The order of the steps matters: CreaCampi runs before lblCod, txtCodiceAnagrafico and Frame1 are
// used, this class's own widgets exist before they are wired, and the change flag is cleared at
// the very end.
frmAgenti::frmAgenti(QWidget* parent)
    : FormSoggetto(QStringLiteral("frmAgenti"), QStringLiteral("Anagrafica agenti"),
                   Varianti{false, QStringLiteral("Script Autosubmit AG/"), QStringLiteral("A")}, parent),
      m_agenti(std::make_unique<clsAgenti>()), m_zone(std::make_unique<clsZone>()),
      m_iva(std::make_unique<clsCodiciIva>()) {
    // The three services get the same connection, so the zone and VAT lookups run on the one that
    // also reads and writes the agent.
    const db::ConnectionPtr cn = Connessione();
    m_agenti->cn = cn;
    m_zone->cn = cn;
    m_iva->cn = cn;
    domandaChiusura = QStringLiteral("I dati sono stati modificati.") + QChar(13) + QStringLiteral("Vuoi salvare?");
    titoloChiusuraSemplice = true;
    CreaCampi();
    lblCod->setText(QStringLiteral("Cod. agente"));
    txtCodiceAnagrafico->setToolTip(
        QStringLiteral("Inserire il codice agente (Premere F4 per la lista, F3 per avere una ulteriore pagina)"));
    txtRagioneSociale->setToolTip(QStringLiteral("Inserire la Ragione sociale dell'agente"));
    txtUltimoCodice->setToolTip(QStringLiteral("Visualizza l'ultimo codice agente inserito"));

    // Builds an amount box in the one size shared by the four amounts. The object name is also the
    // key under which the box later finds its hint.
    auto importo = [](QWidget* f, const char* nome, int l, int t) {
        auto* v = new ValutaBox(f);
        v->setObjectName(QString::fromUtf8(nome));
        v->SetMaxLength(15);
        Posiziona(v, l, t, 1800, 315);
        return v;
    };
    auto destra = [](QLineEdit* e) { e->setAlignment(Qt::AlignRight | Qt::AlignVCenter); };

    // Zone and sub-zone under the contacts.
    Etichetta(QStringLiteral("lblZona"), QStringLiteral("Zona"), Frame1, 120, 4920);
    // The lengths of 2 for the zone and 3 for the sub-zone match the pieces that f4Zona cuts from
    // the list's key. Change them together.
    txtCodiceZona = CampoTesto(QStringLiteral("txtCodiceZona"), Frame1, 2, 1700, 4920, 450);
    txtDescrizioneZona = CampoTesto(QStringLiteral("txtDescrizioneZona"), Frame1, 20, 2200, 4920, 1600);
    txtCodiceSottozona = CampoTesto(QStringLiteral("txtCodiceSottozona"), Frame1, 3, 3900, 4920, 600);
    txtDescrizioneSottozona = CampoTesto(QStringLiteral("txtDescrizioneSottozona"), Frame1, 20, 4550, 4920, 1600);
    txtDescrizioneZona->setToolTip(QStringLiteral("Visualizza la descrizione della Zona"));
    txtDescrizioneSottozona->setToolTip(QStringLiteral("Visualizza la descrizione della SottoZona"));

    // VAT and withholding.
    Frame2 = new GroupBox(superficie());
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Posiziona(Frame2, 8280, 5580, 7200, 1300);
    lblCodIva = Etichetta(QStringLiteral("lblCodIva"), QStringLiteral("Cod. IVA"), Frame2, 120, 200);
    txtCodiceIVA = CampoTesto(QStringLiteral("txtCodiceIVA"), Frame2, 3, 1700, 200, 600);
    txtCodiceIVA->setToolTip(QStringLiteral("Inserire il codice I.V.A. da associare all'agente"));
    txtDescrizioneIVA = CampoTesto(QStringLiteral("txtDescrizioneIVA"), Frame2, 20, 2360, 200, 3000);
    txtAliquota = CampoTesto(QStringLiteral("txtAliquota"), Frame2, 5, 5420, 200, 700);
    destra(txtAliquota);
    Etichetta(QStringLiteral("lblRitenuta"), QStringLiteral("Ritenuta d'acconto"), Frame2, 120, 620);
    txtPercRitenuta = CampoTesto(QStringLiteral("txtPercRitenuta"), Frame2, 6, 1700, 620, 600);
    Etichetta(QStringLiteral("lblCalcolata"), QStringLiteral("calcolata sul"), Frame2, 2400, 620);
    txtPercImpRitenuta = CampoTesto(QStringLiteral("txtPercImpRitenuta"), Frame2, 6, 3460, 620, 600);
    Etichetta(QStringLiteral("lblImponibile"), QStringLiteral("% dell'imponibile"), Frame2, 4120, 620);
    Etichetta(QStringLiteral("lblEnasarco"), QStringLiteral("% Enasarco"), Frame2, 5620, 620);
    txtEnasarco = CampoTesto(QStringLiteral("txtEnasarco"), Frame2, 6, 6560, 620, 540);
    destra(txtEnasarco);
    mfc::ImpostaBackColor(txtEnasarco, mfc::ColoreSolaLettura);

    // Budgets and commissions.
    Frame3 = new GroupBox(superficie());
    Frame3->setObjectName(QStringLiteral("Frame3"));
    Posiziona(Frame3, 8280, 6960, 7200, 960);
    Etichetta(QStringLiteral("lblBudget1"), QStringLiteral("Budget 1"), Frame3, 120, 160);
    txtBudget1 = importo(Frame3, "txtBudget1", 1300, 160);
    Etichetta(QStringLiteral("lblBudget2"), QStringLiteral("Budget 2"), Frame3, 3400, 160);
    txtBudget2 = importo(Frame3, "txtBudget2", 4900, 160);
    Etichetta(QStringLiteral("lblImpProvv"), QStringLiteral("Imp. provv."), Frame3, 120, 560);
    txtImponibileProvvigioni = importo(Frame3, "txtImponibileProvvigioni", 1300, 560);
    Etichetta(QStringLiteral("lblProvvMaturate"), QStringLiteral("Provv. maturate"), Frame3, 3400, 560);
    txtProvvigioniMaturate = importo(Frame3, "txtProvvigioniMaturate", 4900, 560);

    // Calculation mode.
    Frame4 = new GroupBox(superficie());
    Frame4->setObjectName(QStringLiteral("Frame4"));
    Frame4->SetCaption(QStringLiteral("Modalità di calcolo delle provvigioni"));
    Posiziona(Frame4, 120, 8000, 3900, 800);
    optPerArticolo = new QRadioButton(QStringLiteral("Per articolo"), Frame4);
    optPerArticolo->setObjectName(QStringLiteral("optPerArticolo"));
    Posiziona(optPerArticolo, 240, 360);
    optPerCliente = new QRadioButton(QStringLiteral("Per cliente"), Frame4);
    optPerCliente->setObjectName(QStringLiteral("optPerCliente"));
    Posiziona(optPerCliente, 2000, 360);
    for (QRadioButton* o : {optPerArticolo, optPerCliente})
        o->setToolTip(QStringLiteral("Scegliere il tipo di Calcolo provvigioni"));
    // A new form starts on the per-article mode, the same choice Azzera_Campi goes back to. The
    // two buttons share Frame4 as parent, so Qt keeps them exclusive and checking one unchecks the
    // other.
    optPerArticolo->setChecked(true);

    // Brackets.
    Frame5 = new GroupBox(superficie());
    Frame5->setObjectName(QStringLiteral("Frame5"));
    Frame5->SetCaption(QStringLiteral("% Provvigioni per scaglioni"));
    Posiziona(Frame5, 4140, 8000, 11340, 800);
    // The index runs from 0 to 9 and ties together the box, the database column "Scaglione 0" to
    // "Scaglione 9" and the struct field Scaglione_0 to Scaglione_9. The tooltip alone counts from
    // one.
    for (int i = 0; i < 10; ++i) {
        // Columns are 1110 apart and the boxes 900 wide, which leaves a gap of 210. The last one,
        // i = 9, starts at 120 + 9990 = 10110 and ends at 11010, inside the frame's width of
        // 11340.
        const int l = 120 + i * 1110;
        auto* e = Etichetta(QStringLiteral("lblScaglione(%1)").arg(i), QStringLiteral(" Scagl. %1").arg(i), Frame5);
        Posiziona(e, l, 240);
        txtScaglione[i] = CampoTesto(QStringLiteral("txtScaglione(%1)").arg(i), Frame5, 6);
        Posiziona(txtScaglione[i], l, 440, 900, 315);
        txtScaglione[i]->setToolTip(QStringLiteral("Inserire il %1° scaglione (in percentuale)").arg(i + 1));
    }
    // These four show what the zone and VAT lookups return, so the user is not meant to type in
    // them; verificaZona, verificaSottozona and verificaIva fill them.
    for (QLineEdit* e : {txtDescrizioneZona, txtDescrizioneSottozona, txtDescrizioneIVA, txtAliquota})
        mfc::DisabilitaCampo(e);
    DimensioneSuperficie(15600, 8940);

    Inizializza(txtCodiceAnagrafico, txtRagioneSociale, lblCod,
                QStringLiteral(" Digitare il codice dell'agente da inserire o da visualizzare. (Premere F4 per la "
                               "lista dei codici) (Premere F3 per avere una ulteriore pagina)"),
                QStringLiteral(" Digitare la ragione sociale."));
    const QHash<QString, QString> h = Suggerimenti();
    ConfiguraCampi(h);

    // Zone and sub-zone: one list for both.
    for (QLineEdit* e : {txtCodiceZona, txtCodiceSottozona}) {
        CampoDati(e, h.value(e->objectName()));
        eventi()->onKeyDown(e, [this](int& KeyCode, int Shift) {
            if (KeyCode != vbkey::vbKeyF4 || Shift != 0) return;
            // KeyCode is taken by reference, so the caller gets 0 back in place of F4 and does not
            // go on to treat the key as unhandled.
            KeyCode = 0;
            f4Zona();
        });
    }
    // Each code has its own check, but the two are linked: emptying the zone also empties the
    // sub-zone, as verificaZona shows.
    eventi()->onValidate(txtCodiceZona, [this](bool& Cancel) { verificaZona(Cancel); });
    eventi()->onValidate(txtCodiceSottozona, [this](bool& Cancel) { verificaSottozona(Cancel); });
    // The VAT code: letters open the list searching the descriptions.
    CampoDati(txtCodiceIVA, QString());
    // The first function opens the list from the text typed so far, the second is the check that
    // can refuse the code, and the last opens the VAT codes window.
    ImpostaCampoCodice(
        txtCodiceIVA, [](const QString& t) { return ListeF4().F4_CodiciIva(Variant(t), Variant(qint16(1))); },
        [this](bool& Cancel) { verificaIva(Cancel); }, {},
        [this] {
            // The code is put in its standard form first, so the box and the window opened below
            // work on the same text.
            txtCodiceIVA->setText(mcr::FormattaCodiceIva(Variant(txtCodiceIVA->text())));
            ui().SetHourglass(true);
            mrc::ApriFinestraCollegata(QStringLiteral("frmCodiciIva"), this, txtCodiceIVA, txtCodiceIVA->text());
            ui().SetHourglass(false);
        });
    EtichettaLista(lblCodIva, txtCodiceIVA);
    CampoPercentuale(txtPercRitenuta, h.value(QStringLiteral("txtPercRitenuta")));
    CampoPercentuale(txtPercImpRitenuta, h.value(QStringLiteral("txtPercImpRitenuta")));
    for (int i = 0; i < 10; ++i)
        CampoPercentuale(txtScaglione[i], QStringLiteral(" Percentuale di provvigione scaglione %1").arg(i));
    // textEdited fires when the user types but not on setText, so loading a record or its defaults
    // does not count as a change.
    connect(txtEnasarco, &QLineEdit::textEdited, this, [this] { DatiModificati = true; });
    for (ValutaBox* v : {txtBudget1, txtBudget2, txtImponibileProvvigioni, txtProvvigioniMaturate}) {
        // Change may also come from SetText while a record is loading. Asking whether the focus is
        // inside the box separates the user's typing from values set by code.
        connect(v, &CampoComposto::Change, this, [this, v] {
            if (v->isAncestorOf(QApplication::focusWidget())) DatiModificati = true;
        });
        // The hints are captured by value because the handler outlives the constructor, where h is
        // a local variable.
        eventi()->onGotFocus(v, [this, v, h] { MsgBar(h.value(v->objectName())); });
    }
    for (QRadioButton* o : {optPerArticolo, optPerCliente}) CampoDati(o, h.value(o->objectName()), false);
    // clicked is used rather than toggled: setChecked in CaricaRecord and Azzera_Campi does not
    // emit it, so a choice made by code leaves the flag alone.
    for (QRadioButton* o : {optPerArticolo, optPerCliente})
        connect(o, &QRadioButton::clicked, this, [this] { DatiModificati = true; });

    // The defaults are read before a record can be loaded, since CaricaRecord takes them from the
    // members for a code that is not found. The flag is cleared last so that building the form
    // does not count as an edit.
    GetParametriAgenti();
    DatiModificati = false;
}

frmAgenti::~frmAgenti() = default;

// Keeps the defaults in members, so that starting a new agent needs no further read. The
// constructor calls it, and a standard exception raised while reading does not stop the window
// from opening.
void frmAgenti::GetParametriAgenti() {
    Variant iva, ritenuta, impRitenuta, enasarco, massimale;
    try {
        clsParametriAzienda p;
        p.cn = Connessione();
        p.GetParametriAgenti(iva, ritenuta, impRitenuta, enasarco, massimale);
    } catch (const std::exception&) {
    }
    // The VAT code stays text because it goes straight into a box, while the percentages are held
    // as doubles and formatted when CaricaRecord shows them.
    m_ivaStandard = vb::AsText(iva);
    m_percRitenuta = mcr::ConvertiInDouble(ritenuta);
    m_percImpRitenuta = mcr::ConvertiInDouble(impRitenuta);
    m_percEnasarco = mcr::ConvertiInDouble(enasarco);
}

// ---- Code checks ----

void frmAgenti::verificaZona(bool& Cancel) {
    // Upper-cases the zone, then asks for its description. The second key passed is three blanks,
    // where verificaSottozona passes the real sub-zone code. Cancel starts false and is handed to
    // the lookup, which can set it to refuse the code.
    Cancel = false;
    txtCodiceZona->setText(txtCodiceZona->text().toUpper());
    ControlloCampo controllo(txtCodiceZona);
    txtDescrizioneZona->setText(vb::AsText(m_zone->GetDescrizioneZona(
        Variant(txtCodiceZona->text()), Variant(QStringLiteral("   ")), &Cancel, &controllo)));
    // A sub-zone has no meaning without its zone, so an empty zone clears it and runs its check
    // again to refresh the description. That call gets a flag of its own: verificaSottozona begins
    // by setting its argument to false, which would wipe out a refusal already stored in Cancel.
    if (txtCodiceZona->text().isEmpty()) {
        txtCodiceSottozona->clear();
        bool proprio = false;
        verificaSottozona(proprio);
    }
}

void frmAgenti::verificaSottozona(bool& Cancel) {
    // The description depends on both codes, so txtCodiceZona must already hold its final value
    // when this runs. The control object is tied to the sub-zone box, the one being checked.
    Cancel = false;
    txtCodiceSottozona->setText(txtCodiceSottozona->text().toUpper());
    ControlloCampo controllo(txtCodiceSottozona);
    txtDescrizioneSottozona->setText(vb::AsText(m_zone->GetDescrizioneSottozona(
        Variant(txtCodiceZona->text()), Variant(txtCodiceSottozona->text()), &Cancel, &controllo)));
}

void frmAgenti::f4Zona() {
    // The list works from the zone even when F4 was pressed in the sub-zone: the text searched,
    // the highlight and the final focus are those of txtCodiceZona.
    mrc::RipristinaCampo(txtCodiceZona);
    Variant scelta;
    // The flag is up while the list is open. It is lowered on both ways out, and the exception is
    // passed on, so a failed search cannot leave the flag set.
    mfc::RicercaF4InCorso = true;
    try {
        scelta = ListeF4().F4_Zone(Variant(txtCodiceZona->text()), Variant(qint16(1)));
    } catch (...) {
        mfc::RicercaF4InCorso = false;
        throw;
    }
    mfc::RicercaF4InCorso = false;
    // The list's key: the zone padded to two, a blank, the sub-zone.
    const QString chiave = vb::AsText(scelta);
    // For the key "A  12", left(2) gives "A " and trims to "A", and mid(3, 3) gives "12". Position
    // 2 is the separating blank and is skipped. An empty key leaves both codes empty.
    txtCodiceZona->setText(chiave.left(2).trimmed());
    txtCodiceSottozona->setText(chiave.mid(3, 3).trimmed());
    // Both boxes are filled before either check runs, because the sub-zone's check reads the zone
    // as well. The two flags are not looked at afterwards: the checks are here for the
    // descriptions.
    bool c1 = false, c2 = false;
    verificaZona(c1);
    verificaSottozona(c2);
    // Set by hand, since setText does not raise the signal sent by typing.
    DatiModificati = true;
    mrc::EvidenziaCampo(txtCodiceZona);
    mfc::ImpostaFocus(txtCodiceZona);
}

void frmAgenti::verificaIva(bool& Cancel) {
    Cancel = false;
    ControlloCampo controllo(txtCodiceIVA);
    // The code is copied once, so the description and the rate are asked for the same text. The
    // description lookup alone receives Cancel; the rate simply follows.
    const Variant codice(txtCodiceIVA->text());
    txtDescrizioneIVA->setText(vb::AsText(m_iva->GetDescrizioneIva(codice, &Cancel, &controllo)));
    txtAliquota->setText(vb::AsText(m_iva->GetAliquotaIva(codice)));
}

// ---- Load and save ----

bool frmAgenti::CaricaRecord(const QString& codice) {
    db::Recordset T;
    // T is positioned on the agent's row when this returns true. The client and window pair goes
    // along so that the row can be marked as held by this window.
    const bool trovato = m_agenti->LocalizzaRecord(T, Variant(codice), clientID(), hWnd());
    if (trovato) {
        CaricaDatiAnagrafici(T);
        // Holds T by reference, so it is usable just while T is alive, that is, within this block.
        auto testo = [&T](const char* c) { return numero(T, QString::fromUtf8(c)); };
        txtCodiceZona->setText(testo("Codice zona"));
        txtCodiceSottozona->setText(testo("Codice sottozona"));
        txtDescrizioneZona->setText(testo("Descrizione Zona"));
        txtDescrizioneSottozona->setText(testo("Descrizione Sottozona"));
        txtBudget1->SetText(testo("Budget 1"));
        txtBudget2->SetText(testo("Budget 2"));
        txtImponibileProvvigioni->SetText(testo("Imponibile provvigioni"));
        txtProvvigioniMaturate->SetText(testo("Provvigioni maturate"));
        (testo("Calcolo provvigione") == QLatin1String("A") ? optPerArticolo : optPerCliente)->setChecked(true);
        // The temporary made by toUtf8() lives until the end of the full expression, so the
        // pointer stays valid during the call. Storing the pointer in a variable first would leave
        // it dangling.
        for (int i = 0; i < 10; ++i) txtScaglione[i]->setText(testo(QStringLiteral("Scaglione %1").arg(i).toUtf8().constData()));
        txtCodiceIVA->setText(testo("Codice Iva"));
        txtDescrizioneIVA->setText(testo("Descrizione Iva"));
        txtAliquota->setText(testo("aliquota"));
        txtPercRitenuta->setText(testo("Perc Ritenuta"));
        txtPercImpRitenuta->setText(testo("Perc Imponibile Ritenuta"));
        txtEnasarco->setText(testo("Perc Enasarco"));
        bool Cancel = false;
        // Replaces the description and rate just read from the agent's row with those the VAT
        // table gives for the code. A refusal is not acted on, so the record still loads.
        verificaIva(Cancel);
    } else {
        // A new agent starts from the company's defaults.
        txtPercRitenuta->setText(mcr::FormattaNumero(Variant(m_percRitenuta), Variant(qint32(2))));
        txtPercImpRitenuta->setText(mcr::FormattaNumero(Variant(m_percImpRitenuta), Variant(qint32(2))));
        txtEnasarco->setText(mcr::FormattaNumero(Variant(m_percEnasarco), Variant(qint32(2))));
        txtCodiceIVA->setText(m_ivaStandard);
        bool Cancel = false;
        // The standard code has been put in its box first, so this fills in its description and
        // rate.
        verificaIva(Cancel);
    }
    // Runs for a found agent and for a new one, after the boxes have received their values.
    RegolaPersonaFisica();
    return trovato;
}

// Takes the key from the screen, while ValoriDatiAnagrafici fills in the part shared with the
// other subject forms. It must be called from within Salva_Record's write step, because it neither
// opens a transaction nor checks who holds the row.
bool frmAgenti::Salva_Record_Dati_Anagrafici(bool& Cancel) {
    AgentiDatiAnagrafici d;
    d.Codice_Agente = testoCampo(txtCodiceAnagrafico);
    ValoriDatiAnagrafici(d);
    return m_agenti->SalvaRecordDatiAnagrafici(d, clientID(), hWnd(), Cancel, true);
}

bool frmAgenti::Salva_Record(bool& Cancel) {
    // The boxes are read into p before the write step starts, so the commission block is settled
    // by the time the transaction begins.
    Cancel = false;
    const Variant codice = testoCampo(txtCodiceAnagrafico);
    AgentiDatiProvvigioni p;
    p.Codice_Agente = codice;
    p.Codice_Zona = testoCampo(txtCodiceZona);
    p.Codice_Sottozona = testoCampo(txtCodiceSottozona);
    p.Descrizione_Zona = testoCampo(txtDescrizioneZona);
    p.Descrizione_Sottozona = testoCampo(txtDescrizioneSottozona);
    // Money goes through Currency, a decimal type, whereas the percentages further down are
    // doubles.
    p.Budget_1 = Variant(mcr::ConvertiInCurrency(Variant(txtBudget1->Text())));
    p.Budget_2 = Variant(mcr::ConvertiInCurrency(Variant(txtBudget2->Text())));
    p.Imponibile_provvigioni = Variant(mcr::ConvertiInCurrency(Variant(txtImponibileProvvigioni->Text())));
    p.Provvigioni_maturate = Variant(mcr::ConvertiInCurrency(Variant(txtProvvigioniMaturate->Text())));
    // CaricaRecord reads these letters back: "A" selects per article, and a different value
    // selects per customer.
    p.Calcolo_provvigione = Variant(optPerArticolo->isChecked() ? QStringLiteral("A") : QStringLiteral("C"));
    // The struct has ten separate fields, so an array of pointers lets the loop fill them by
    // index. The order must follow txtScaglione: index 3 goes to Scaglione_3, which is loaded from
    // "Scaglione 3".
    Variant* scaglioni[] = {&p.Scaglione_0, &p.Scaglione_1, &p.Scaglione_2, &p.Scaglione_3, &p.Scaglione_4,
                            &p.Scaglione_5, &p.Scaglione_6, &p.Scaglione_7, &p.Scaglione_8, &p.Scaglione_9};
    for (int i = 0; i < 10; ++i) *scaglioni[i] = doppio(txtScaglione[i]);
    p.CodiceIva = testoCampo(txtCodiceIVA);
    p.Descrizione_Iva = testoCampo(txtDescrizioneIVA);
    p.aliquota = doppio(txtAliquota);
    p.Perc_Ritenuta = doppio(txtPercRitenuta);
    p.Perc_Imponibile_Ritenuta = doppio(txtPercImpRitenuta);
    p.Perc_Enasarco = doppio(txtEnasarco);
    p.Note = Variant(mcr::ConvertiInStringa(Variant(txtNote->toPlainText())));
    p.Obsoleto = Variant(chkObsoleto->isChecked());

    // Checked under the lock, asked with none open: no question while a transaction holds the company's locks.
    const registry::Chiave chiave =
        registry::Chiave().Uguale(QStringLiteral("[Anagrafica Agenti].[Codice Agente]"), codice);
    // The row to check is described by its table, a condition and the condition's parameters. The
    // lambda does the writing, and its false result or a set flag means the save did not go
    // through.
    return SalvaRigheVerificate(
        {{kTabella, chiave.Condizione(), chiave.Parametri()}},
        [&](bool& c) {
            {
                // Stamped again with this window's pair: neither block asks.
                db::Recordset T;
                // The result is ignored, since a new agent has no row to find yet. The inner
                // braces end the recordset before the writes begin.
                m_agenti->LocalizzaRecord(T, codice, clientID(), hWnd());
            }
            // The commission block goes first, and the registry block is tried just when that
            // succeeds. Both must return true for the save to succeed.
            return m_agenti->SalvaRecord(p, clientID(), hWnd(), c) && Salva_Record_Dati_Anagrafici(c);
        },
        Cancel);
}

// The base class clears the shared fields and this method adds its own. The company's defaults are
// not restored here; that happens in CaricaRecord for a code that is not found.
void frmAgenti::Azzera_Campi() {
    FormSoggetto::Azzera_Campi();
    for (QLineEdit* e : {txtCodiceZona, txtDescrizioneZona, txtCodiceSottozona, txtDescrizioneSottozona, txtCodiceIVA,
                         txtDescrizioneIVA, txtAliquota, txtPercRitenuta, txtPercImpRitenuta, txtEnasarco})
        e->clear();
    for (QLineEdit* e : txtScaglione) e->clear();
    for (ValutaBox* v : {txtBudget1, txtBudget2, txtImponibileProvvigioni, txtProvvigioniMaturate}) v->SetText(QString());
    optPerArticolo->setChecked(true);
    // Clearing from code emits neither textEdited nor clicked, so the flag is raised explicitly.
    DatiModificati = true;
}

void frmAgenti::CancellaRecord(const QString& codice) { m_agenti->CancellaRecord(Variant(codice)); }

// codice is both input and output: it holds the starting code and is passed by reference to
// receive the neighbouring one.
bool frmAgenti::RecordVicino(QString& codice, bool successivo) { return RecordVicinoDi(*m_agenti, codice, successivo); }

// Tests the code it is given, whereas RipristinaRicarica below tests the one currently in the box.
bool frmAgenti::EsisteCodiceServizio(const QString& codice) { return m_agenti->ExistCodice(Variant(codice)); }

bool frmAgenti::RipristinaRicarica() { return m_agenti->ExistCodice(Variant(txtCodiceAnagrafico->text())); }

Variant frmAgenti::GetMaxCodice() { return m_agenti->GetMaxCodice(); }

} // namespace ravo::client
