/*
 * Edits the records of the common registry, using the shared subject fields of FormSoggetto with
 * no fields of its own. The constructor connects the service, creates the fields and sets their
 * hints; after that the overrides link the screen to clsAnagraficheComuni. CaricaRecord fills the
 * boxes from a row, and Salva_Record gathers them into a struct and stores it. RigheSalvate names
 * the row concerned, so its key must stay in step with the one Salva_Record writes.
 */
#include "frmAnagraficheComuni.h"
#include "common/modComuniRavo.h"
#include "registry/Anagrafica.h"
#include <QLabel>
#include <QLineEdit>

namespace ravo::client {

namespace mcr = modComuniRavo;

namespace {

// Hints are keyed by field name, so a key has to match the name of a field created by the base
// class. A key that matches nothing has no effect.
QHash<QString, QString> Suggerimenti() {
    return {
        {"txtRagioneSociale2", " Digitare l'attività esercitata dalle altre anagrafiche"},
        {"txtPI", " Digitare la Partita Iva dell'anagrafico"},
        {"txtCF", " Digitare il Codice Fiscale dell'anagrafico"},
        {"txtIndirizzo", " Digitare l'Indirizzo dell'anagrafico"},
        {"txtCap", " Digitare il CAP dell'anagrafico"},
        {"txtLocalità", " Digitare la Località dell'anagrafico"},
        {"txtProvincia", " Digitare la sigla della Provincia dell'anagrafico"},
        {"txtCodiceNazione", " Codice nazione (F4 = Lista) (F3 = Esegue programma)"},
        {"txtLibero1", " Campo libero visibile nella finestra di ricerca."},
        {"chkObsoleto", " Indica che l'anagrafica comune è obsoleta."},
        {"txtTelefono", " Digitare il numero telefonico del soggetto"},
        {"txtTelefono2", " Digitare il secondo numero telefonico del soggetto"},
        {"txtFax", " Digitare il numero di fax del soggetto"},
        {"txtFax2", " Digitare il secondo numero di fax del soggetto"},
        {"txtCellulare", " Digitare il numero di cellulare del soggetto"},
        {"txtCellulare2", " Digitare il secondo numero di cellulare del soggetto"},
        {"txtContatto", " Digitare il nome del contatto del cli/for"},
        {"txtEmail", " Digitare l'e-mail del cli/for"},
        {"txtPEC", " Digitare l'indirizzo di Posta Elettronica Certificata (PEC) del contatto"},
        {"txtWeb", " Indirizzo del sito Internet"},
        {"txtUtenteWeb", " Nome utente su sito (per aree con restrizioni)"},
        {"txtPasswordWeb", " Password su sito (per aree con restrizioni)"},
        {"txtCodiceSelezione", " Codice di selezione per la stampa"},
        {"chkRichiestaDati",
         " Indica se è stata stampata la richiesta di autorizzazione trattamento dati personali."},
        {"chkAutorizzazioneDati", " Selezionare per l'autorizzazione al trattamento dei dati personali."},
        {"chkPersonaFisica", " Indica se la controparte è una persona fisica"},
        {"txtCognome", " Digitare il cognome dell'anagrafico"},
        {"txtNome", " Digitare il nome dell'anagrafico"},
        {"txtDataNascita", " Digitare la data di nascita"},
        {"txtLocalitàNascita", " Digitare la Località di nascita dell'anagrafico"},
        {"txtProvinciaNascita", " Digitare la sigla della Provincia di nascita dell'anagrafico"},
        {"txtCodiceNazioneNascita", " Codice nazione nascita (F4 = Lista) (F3 = Esegue programma)"},
        {"txtCodiceNazioneDomicilio",
         " Codice nazione del domicilio del soggetto (F4 = Lista) (F3 = Esegue programma)"},
        {"txtNote", " Indicare eventuali note aggiuntive delle altre anagrafiche"},
    };
}

} // namespace

frmAnagraficheComuni::frmAnagraficheComuni(QWidget* parent)
    : FormSoggetto(QStringLiteral("frmAnagraficheComuni"), QStringLiteral("Anagrafiche comuni"),
                   Varianti{true, QStringLiteral("Script Autosubmit AC/"), QString()}, parent),
      m_comuni(std::make_unique<clsAnagraficheComuni>()) {
    // The service needs its connection before a record can be loaded, searched or saved.
    m_comuni->cn = Connessione();
    // Creates the shared fields, among them the code, the name and the label handed to Inizializza
    // below, so it has to come first.
    CreaCampi();
    DimensioneSuperficie(15600, 7500);
    Inizializza(txtCodiceAnagrafico, txtRagioneSociale, lblCod, QStringLiteral(" Codice anagrafico.(F4 = Lista)"),
                QStringLiteral(" Digitare la ragione sociale."));
    ConfiguraCampi(Suggerimenti());
    // Done last, so that setting up the fields does not leave the new window marked as changed.
    DatiModificati = false;
}

frmAnagraficheComuni::~frmAnagraficheComuni() = default;

bool frmAnagraficheComuni::CaricaRecord(const QString& codice) {
    db::Recordset T;
    // Passes the client and window pair along with the code, the same pair Salva_Record uses, so
    // that reading and saving are done under one identity.
    const bool trovato = m_comuni->LocalizzaRecord(T, Variant(codice), clientID(), hWnd());
    if (trovato) CaricaDatiAnagrafici(T);
    // Runs even when the code is not found, so a new record gets the same treatment as a loaded
    // one.
    RegolaPersonaFisica();
    return trovato;
}

// The code comes from its own box and ValoriDatiAnagrafici supplies the rest. A refusal travels
// back to the caller through Cancel.
bool frmAnagraficheComuni::Salva_Record(bool& Cancel) {
    ComuniDatiAnagrafici d;
    d.Codice_anagrafico = Variant(mcr::ConvertiInStringa(Variant(txtCodiceAnagrafico->text())));
    ValoriDatiAnagrafici(d);
    return m_comuni->SalvaRecord(d, clientID(), hWnd(), Cancel);
}

std::vector<FormAnagrafica::RigaRegistrata> frmAnagraficheComuni::RigheSalvate() {
    // The code goes through the same conversion as in Salva_Record, so the condition points at the
    // very row that is saved. Changing the conversion in one place alone could make them differ.
    return {RigaDi(QStringLiteral("Anagrafiche Comuni"),
                   registry::Chiave().Uguale(QStringLiteral("[Anagrafiche Comuni].[Codice Anagrafico]"), Variant(mcr::ConvertiInStringa(Variant(txtCodiceAnagrafico->text())))))};
}

void frmAnagraficheComuni::CancellaRecord(const QString& codice) { m_comuni->CancellaRecord(Variant(codice)); }

// The search is shared with the agents window; this class just supplies its own service. codice is
// passed by reference so that it can receive the neighbouring code.
bool frmAnagraficheComuni::RecordVicino(QString& codice, bool successivo) {
    return RecordVicinoDi(*m_comuni, codice, successivo);
}

bool frmAnagraficheComuni::EsisteCodiceServizio(const QString& codice) {
    return m_comuni->ExistCodice(Variant(codice));
}

// Looks up the code now in the box, while EsisteCodiceServizio tests the one passed to it.
bool frmAnagraficheComuni::RipristinaRicarica() {
    return m_comuni->ExistCodice(Variant(txtCodiceAnagrafico->text()));
}

Variant frmAnagraficheComuni::GetMaxCodice() { return m_comuni->GetMaxCodice(); }

} // namespace ravo::client
