// The field table: each stored column with its control, how the load shows it
// and what the save writes; the load of a record, the emptying of the window and
// the focus, help and change handling of the fields.
#include "frmClientiFornitori.h"
#include "common/modComuniRavo.h"
#include "common/modMouseWheelBlocker.h"
#include "common/modRavoClient.h"
#include "controls/ActiveBar.h"
#include "core/SegretiAzienda.h"
#include "fields/FormEvents.h"
#include "fields/modFormattazioneCampi.h"
#include "inputs/TextBoxDate.h"
#include "inputs/ValutaBox.h"
#include "runtime/RuntimeError.h"
#include "runtime/VbRuntime.h"
#include "ui/UserInterface.h"
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <cmath>

namespace ravo::client {

namespace mfc = modFormattazioneCampi;
namespace mcr = modComuniRavo;
namespace mrc = modRavoClient;

namespace {

// The name serves twice: as the column read from the recordset and as the second argument of
// SegretiAzienda::Leggi. Changing it affects both the lookup and the reading of the protected
// value.
const QString kPasswordWeb = QStringLiteral("Password Web");

// Reads the three kinds of text control. Any other widget, such as a check box, list or radio
// button, gives an empty string, so valoreColonna can call this for each column before it looks at
// the save mode.
QString testoDi(const QWidget* w) {
    if (auto* e = qobject_cast<const QLineEdit*>(w)) return e->text();
    if (auto* p = qobject_cast<const QPlainTextEdit*>(w)) return p->toPlainText();
    if (auto* c = qobject_cast<const CampoComposto*>(w)) return c->Text();
    return QString();
}

// Counterpart of testoDi for writing. A widget of another kind is left as it is without an error,
// so a text load mode paired with a check box in the table would show nothing and raise nothing.
void impostaTesto(QWidget* w, const QString& t) {
    if (auto* e = qobject_cast<QLineEdit*>(w)) e->setText(t);
    else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) p->setPlainText(t);
    else if (auto* c = qobject_cast<CampoComposto*>(w)) c->SetText(t);
}

// 0, 1 or 2 (the grey state).
qint16 valoreCheck(const QWidget* w) {
    // A null widget or one that is no check box counts as cleared.
    const auto* c = qobject_cast<const QCheckBox*>(w);
    if (!c) return 0;
    switch (c->checkState()) {
    case Qt::Checked: return 1;
    case Qt::PartiallyChecked: return 2;
    default: return 0;
    }
}

// Takes 0, 1 or 2 as valoreCheck returns them, so a grey box survives a load and a save: 2 is
// shown grey and read back as 2. The sign matters here: -1 is neither 1 nor 2 and shows cleared,
// so callers that may meet -1 as true take the absolute value first.
void impostaCheck(QWidget* w, qint64 valore) {
    auto* c = qobject_cast<QCheckBox*>(w);
    if (!c) return;
    // A stored value outside 0..2 shows cleared.
    if (valore == 2) {
        c->setTristate(true);
        c->setCheckState(Qt::PartiallyChecked);
    } else {
        c->setCheckState(valore == 1 ? Qt::Checked : Qt::Unchecked);
    }
}

// A stored Boolean that is no Boolean reads False.
bool booleano(const Variant& v) {
    try {
        // Values that CBool cannot convert raise a RuntimeError, which ends here instead of
        // reaching the fallback of caricaColonna.
        return vb::CBool(v);
    } catch (const RuntimeError&) {
        return false;
    }
}

// Rounds to the nearest whole number, halves away from zero: 1.4 gives 1, 1.5 gives 2, -1 stays
// -1. The check box and list loads use it to turn a stored number into a state or a position.
qint64 intero(const Variant& v) {
    return std::llround(mcr::ConvertiInDouble(v));
}

} // namespace

// Fills m_colonne, which drives both directions: Carica_Record walks it in this order to fill the
// controls, and the four Valori functions walk it to build the structures for saving. Each entry
// pairs a load mode with a save mode, and the two must suit the same control. The control pointers
// are copied, so the controls must exist before this runs. Nothing here empties m_colonne, so a
// second call would enter each column twice.
void frmClientiFornitori::costruisciTabella() {
    using C = CliForDatiCommerciali;
    using S = CliForDatiSecondoBlocco;
    using A = CliForDatiAnagrafici;
    using T = CliForDatiTrasporto;
    // One helper for each target structure. An entry carries four member pointers, of which
    // exactly one is set; the Valori functions recognise their own columns by the pointer that is
    // not null.
    auto c = [&](const char* n, QWidget* w, Carica k, Salva s, Variant C::*m) { m_colonne.push_back({n, w, k, s, m}); };
    // The nulls before the last argument skip the pointers of the other structures. Their number
    // must follow the order of the members in Colonna: one here, two for the personal data, three
    // for the transport data.
    auto s2 = [&](const char* n, QWidget* w, Carica k, Salva s, Variant S::*m) {
        m_colonne.push_back({n, w, k, s, nullptr, m});
    };
    auto a = [&](const char* n, QWidget* w, Carica k, Salva s, Variant A::*m) {
        m_colonne.push_back({n, w, k, s, nullptr, nullptr, m});
    };
    auto t = [&](const char* n, QWidget* w, Carica k, Salva s, Variant T::*m) {
        m_colonne.push_back({n, w, k, s, nullptr, nullptr, nullptr, m});
    };
    using K = Carica;
    using V = Salva;
    c("Codice Iva", txtCodiceIva, K::Testo, V::Testo, &C::CodiceIva);
    c("Descrizione Iva", txtDescrizioneIva, K::Testo, V::Testo, &C::Descrizione_Iva);
    // A numeric column in a plain text field: the load shows formatted text and the save converts
    // what the field holds back to a number.
    c("Aliquota", txtAliquota, K::Testo, V::Double, &C::aliquota);
    c("Numero Esenzione", txtNumeroEsenzione, K::Testo, V::Testo, &C::Numero_Esenzione);
    c("Data Esenzione", txtDataEsenzione, K::Data, V::Data, &C::Data_Esenzione);
    c("Protocollo Esenzione", txtProtocolloEsenzione, K::Testo, V::Testo, &C::Protocollo_Esenzione);
    c("Codice Zona", txtCodiceZona, K::Testo, V::Testo, &C::Codice_Zona);
    c("Codice SottoZona", txtCodiceSottozona, K::Testo, V::Testo, &C::Codice_Sottozona);
    c("Descrizione Zona", txtDescrizioneZona, K::Testo, V::Testo, &C::Descrizione_Zona);
    c("Descrizione Sottozona", txtDescrizioneSottozona, K::Testo, V::Testo, &C::Descrizione_Sottozona);
    c("Codice Gruppo", txtCodGruppoCliFor, K::Testo, V::Testo, &C::CodiceGruppo);
    c("Codice Pagamento", txtCodicePagamento, K::Testo, V::Testo, &C::Codice_Pagamento);
    c("Descrizione pagamento", txtDesPagamento, K::Testo, V::Testo, &C::Descrizione_Pagamento);
    // The first month before the second: its change sets the second's state.
    c("1 Mese Escluso", txt1MeseEs, K::Testo, V::Double, &C::Mese_Escluso_1);
    c("2 Mese Escluso", txt2MeseEs, K::Testo, V::Double, &C::Mese_Escluso_2);
    c("Scadenza al", txtGiornoAl, K::Testo, V::Double, &C::Scadenza_al);
    c("Codice Banca", txtCodiceBanca, K::Testo, V::Testo, &C::Codice_Banca);
    c("Descrizione Banca", txtDescrizioneBanca, K::Testo, V::Testo, &C::Descrizione_Banca);
    c("Codice Agenzia", txtCodiceAgenzia, K::Testo, V::Testo, &C::Codice_Agenzia);
    c("Descrizione Agenzia", txtDescrizioneAgenzia, K::Testo, V::Testo, &C::Descrizione_Agenzia);
    c("Numero C/C", txtNumeroCC, K::Testo, V::Testo, &C::numero_C_C);
    c("IBAN", txtIban, K::Testo, V::Testo, &C::IBAN);
    c("BBAN", txtBban, K::Testo, V::Testo, &C::BBAN);
    c("Numero listino", txtNumeroListino, K::Testo, V::Testo, &C::Numero_Listino);
    c("Descrizione Listino", txtDescrizioneListino, K::Testo, V::Testo, &C::Descrizione_Listino);
    c("Codice Valuta", txtCodiceValuta, K::Testo, V::Testo, &C::CodiceValuta);
    c("Sconto %", txtSconto, K::Testo, V::Double, &C::Sconto_);
    c("Sconto2 %", txtSconto2, K::Testo, V::Double, &C::Sconto2_);
    // Amounts load through FormattaImporto and return through ConvertiInCurrency, so the formatted
    // text has to be one that the conversion can read back.
    c("Saldo", txtSaldo, K::Importo, V::Currency, &C::Saldo);
    c("Fido", txtFido, K::Importo, V::Currency, &C::Fido);
    c("Scaglione provvigioni", txtScaglioneProvvigioni, K::Testo, V::Testo, &C::Scaglione_provvigioni);
    c("Scaglione provvigioni subagente", txtScaglioneSubagente, K::Testo, V::Testo,
      &C::Scaglione_provvigioni_subagente);
    // Truth may be stored here as -1. The load takes the absolute value, so -1 and 1 both show
    // ticked; the save writes the state of the box, so a ticked one goes back as 1.
    c("Provvigioni su ricavo", chkProvvigioniRicavo, K::NumeroAssoluto, V::Check, &C::Provvigioni_su_ricavo);
    c("Cod agente", txtCodAgente, K::Testo, V::Testo, &C::Cod_agente);
    c("Rag agente", txtRagAgente, K::Testo, V::Testo, &C::Rag_agente);
    c("Cod SubAgente", txtCodSubagente, K::Testo, V::Testo, &C::Cod_Subagente);
    c("Rag Subagente", txtRagSubagente, K::Testo, V::Testo, &C::Rag_Subagente);
    // Loaded with its sign, unlike the column above: 1 shows ticked, 2 grey and -1 cleared. The
    // save writes the same 0, 1 or 2 as a Single.
    c("Addebito spese incasso", chkAddebitoSpese, K::Numero, V::CheckSingle, &C::Addebito_spese_incasso);
    c("Addebito bolli in fattura", chkAddebitoBolli, K::Numero, V::CheckSingle, &C::Addebito_bolli_in_fattura);
    c("Scorporo iva", chkScorporoIva, K::Flag, V::Boolean, &C::Scorporo_iva);
    c("Fattura riepilogativa", chkFattRiepilogativa, K::Numero, V::CheckSingle, &C::Fattura_riepilogativa);
    c("Stampa prezzi in DDT", chkPrezziDDT, K::Flag, V::Boolean, &C::Stampa_prezzi_in_DDT);
    c("No stampa codart docven", chkNoCodiciDocVe, K::Flag, V::Boolean, &C::No_stampa_codart_docven);
    c("Gestione ultimi prezzi", chkGesUltimiPrezzi, K::Flag, V::Boolean, &C::Gestione_ultimi_prezzi);
    c("Proposta ultimi prezzi", chkProUltimiPrezzi, K::Flag, V::Boolean, &C::Proposta_ultimi_prezzi);
    c("Note su documenti vendita", txtNoteDocVen, K::Grezzo, V::Testo, &C::Note_su_documenti_vendita);
    c("Note2", txtNote2, K::Testo, V::Testo, &C::Note2);
    // The array runs against the order of these two lines: index 1 is the cost or revenue
    // counterpart and index 0 the account the subject belongs to. Exchanging them would save each
    // account in the other's column. collegaCampi relies on the same indexes for the help texts.
    c("ContrCostoRic", txtSottoconto[1], K::Grezzo, V::Testo, &C::ContrCostoRic);
    c("SottocontoApparten", txtSottoconto[0], K::Grezzo, V::Testo, &C::SottocontoApparten);
    // The stored value is the position in the list, not its text. Inserting or reordering entries
    // of the list would change the meaning of the records already stored.
    c("Tipo soggetto allegati", cmbTipoSoggetto, K::Posizione, V::Posizione, &C::Tipo_soggetto_allegati);
    c("No su allegati IVA", chkNoSuAllegati, K::Flag, V::Boolean, &C::No_su_allegati_IVA);
    // The load passes 0 as the default and the save converts the text to a Single, so the column
    // is numeric although the field is a plain text field.
    c("Lingua", txtLingua, K::RidottoZero, V::Single, &C::Lingua);
    // The one column saved exactly as typed, without passing through ConvertiInStringa.
    c("NumeroIscrizioneAlbo", txtIscrizioneAlbo, K::RidottoVuoto, V::ComeDigitato, &C::NumeroIscrizioneAlbo);

    // From here the columns go to the second structure, which ValoriSecondoBlocco collects
    // separately from the commercial data.
    s2("Sconto articolo %", txtScontoArticolo, K::Testo, V::Double, &S::ScontoArticolo_);
    s2("Sconto2 articolo %", txtScontoArticolo2, K::Testo, V::Double, &S::Sconto2Articolo_);
    s2("Codice Univoco PA", txtCodiceUnivocoPA, K::Grezzo, V::Testo, &S::Codice_Univoco_PA);
    s2("IndModalitaCorrisp", cmbModalitaCorrisp, K::Posizione, V::Posizione, &S::IndModalitaCorrisp);
    s2("IndTipoSoggettoFE", cmbTipoSoggettoFE, K::Posizione, V::Posizione, &S::IndTipoSoggettoFE);

    a("Ragione Sociale", txtRagioneSociale, K::Testo, V::Testo, &A::Ragione_Sociale);
    a("Ragione Sociale 2", txtRagioneSociale2, K::Testo, V::Testo, &A::Ragione_Sociale_2);
    a("Indirizzo", txtIndirizzo, K::Testo, V::Testo, &A::Indirizzo);
    a("Cap", txtCap, K::Testo, V::Testo, &A::Cap);
    a("Località", txtLocalità, K::Testo, V::Testo, &A::Località);
    a("Provincia", txtProvincia, K::Testo, V::Testo, &A::Provincia);
    a("Telefono", txtTelefono, K::Testo, V::Testo, &A::Telefono);
    a("Fax", txtFax, K::Testo, V::Testo, &A::Fax);
    a("Cellulare", txtCellulare, K::Testo, V::Testo, &A::Cellulare);
    a("Telefono2", txtTelefono2, K::Testo, V::Testo, &A::Telefono2);
    a("Fax2", txtFax2, K::Testo, V::Testo, &A::Fax2);
    a("Cellulare2", txtCellulare2, K::Testo, V::Testo, &A::Cellulare2);
    a("Partita IVA", txtPI, K::Testo, V::Testo, &A::Partita_IVA);
    a("Codice nazione", txtCodiceNazione, K::Testo, V::Testo, &A::Codice_Nazione);
    a("Codice Fiscale", txtCF, K::Testo, V::Testo, &A::Codice_Fiscale);
    // The flag is kept as text. A stored "-1" becomes the number -1, then 1, and shows ticked; the
    // save converts the state of the box to text again.
    a("Persona Fisica", chkPersonaFisica, K::TestoAssoluto, V::CheckTesto, &A::Persona_Fisica);
    a("Richiesta trattamento dati", chkRichiestaDati, K::Flag, V::Boolean, &A::Richiesta_trattamento_dati);
    a("Autorizzazione trattamento dati", chkAutorizzazioneDati, K::Flag, V::Boolean,
      &A::Autorizzazione_trattamento_dati);
    a("Codice selezione", txtCodiceSelezione, K::Testo, V::Testo, &A::Codice_selezione);
    a("Libero1", txtLibero1, K::Testo, V::Testo, &A::Libero1);
    // Three lists run in step here: member pointers, column names and txtLibero. Index 0 stands
    // for Libero2 in all three, because Libero1 has a control of its own, and index 8 for
    // Libero10. A field added or moved in one list must be added or moved in the others, or values
    // land in the wrong column.
    Variant A::*liberi[] = {&A::Libero2, &A::Libero3, &A::Libero4, &A::Libero5, &A::Libero6,
                            &A::Libero7, &A::Libero8, &A::Libero9, &A::Libero10};
    static const char* const nomiLiberi[] = {"Libero2", "Libero3", "Libero4", "Libero5", "Libero6",
                                             "Libero7", "Libero8", "Libero9", "Libero10"};
    for (int i = 0; i < 9; ++i) a(nomiLiberi[i], txtLibero[i], K::Testo, V::Testo, liberi[i]);
    a("Contatto", txtContatto, K::Testo, V::Testo, &A::Contatto);
    a("E-mail", txtEmail, K::Testo, V::Testo, &A::E_mail);
    a("PEC", txtPEC, K::Testo, V::Testo, &A::PEC);
    a("Sito Web", txtWeb, K::Testo, V::Testo, &A::Sito_Web);
    a("User Web", txtUtenteWeb, K::Grezzo, V::Testo, &A::User_Web);
    // Password Web: its own load and save (protected with the company key).
    a("Cognome", txtCognome, K::Grezzo, V::Testo, &A::Cognome);
    a("Nome", txtNome, K::Grezzo, V::Testo, &A::Nome);
    a("Località nascita", txtLocalitàNascita, K::Testo, V::Testo, &A::Località_nascita);
    a("Provincia nascita", txtProvinciaNascita, K::Testo, V::Testo, &A::Provincia_nascita);
    a("Nazione nascita", txtCodiceNazioneNascita, K::Testo, V::Testo, &A::Nazione_nascita);
    a("Nazione domicilio", txtCodiceNazioneDomicilio, K::Testo, V::Testo, &A::Nazione_domicilio);
    a("Data nascita", txtDataNascita, K::Data, V::Data, &A::Data_nascita);
    // The entry names one radio button, but the Sesso modes of load and save use the buttons
    // directly and do not look at this pointer.
    a("Sesso", optM, K::Sesso, V::Sesso, &A::Sesso);
    a("Note", txtNote, K::Testo, V::Testo, &A::Note);
    // Loaded as a Boolean from the formatted value, but saved as the number of the box state.
    a("Obsoleto", chkObsoleto, K::FlagTesto, V::Check, &A::Obsoleto);

    t("Cod Aspetto Beni", txtCodAspettoBeni, K::Testo, V::Testo, &T::Cod_Aspetto_Beni);
    t("Des Aspetto Beni", txtDesAspettoBeni, K::Testo, V::Testo, &T::Des_Aspetto_Beni);
    t("Cod Porto", txtCodPorto, K::Testo, V::Testo, &T::Cod_Porto);
    t("Des Porto", txtDesPorto, K::Testo, V::Testo, &T::Des_Porto);
    t("Cod Mezzo", txtCodMezzo, K::Testo, V::Testo, &T::Cod_Mezzo);
    t("Des Mezzo", txtDesMezzo, K::Testo, V::Testo, &T::Des_Mezzo);
    t("Mezzo di trasporto", txtFlagMezzo, K::Testo, V::Double, &T::Mezzo_di_trasporto);
    t("Cod Vettore", txtCodVettore, K::Testo, V::Testo, &T::Cod_Vettore);
    t("Rag Vettore", txtRagVettore, K::Testo, V::Testo, &T::Rag_Vettore);
    // The company's own bank and agency travel with the transport data, not with the customer's
    // bank in the commercial structure.
    t("Codice Banca Azienda", txtCodiceBancaAz, K::Testo, V::Testo, &T::Codice_Banca_Azienda);
    t("Codice Agenzia Azienda", txtCodiceAgenziaAz, K::Testo, V::Testo, &T::Codice_Agenzia_Azienda);
    t("FlagVettore", chkFlagVettore, K::Flag, V::Boolean, &T::FlagVettore);
}

// ---- Load ----

void frmClientiFornitori::caricaColonna(const Colonna& c, db::Recordset& T) {
    // The lookup stands outside the try, so an error about the column itself is not taken for a
    // bad value: it goes up to Carica_Record and stops the load. The names are decoded as UTF-8
    // because some of them, such as "Località", contain accented letters.
    const db::Field& f = T.Fields(QString::fromUtf8(c.nome));
    try {
        // A conversion error in one value stays within this column. The handler below picks the
        // empty look by kind: the blank mask for dates, a cleared box, the first list entry, or
        // empty text.
        caricaValore(c, f);
    } catch (const RuntimeError&) {
        // A stored value its column cannot hold (a date that is no date): shown
        // empty, so that the rest of the row still loads.
        if (c.carica == Carica::Data) impostaTesto(c.controllo, QStringLiteral("__/__/____"));
        else if (qobject_cast<QCheckBox*>(c.controllo)) impostaCheck(c.controllo, 0);
        else if (auto* l = qobject_cast<QComboBox*>(c.controllo)) l->setCurrentIndex(0);
        else impostaTesto(c.controllo, QString());
    }
}

// Shows one stored value according to its load mode. Each case passes a default that suits its
// control, such as empty text, 0 or the blank date mask. Errors are left to caricaColonna, so the
// cases need no handling of their own.
void frmClientiFornitori::caricaValore(const Colonna& c, const db::Field& f) {
    switch (c.carica) {
    case Carica::Testo:
        // Testo goes through the formatting function of the common module, while Grezzo below
        // takes the field value as it is stored.
        impostaTesto(c.controllo, vb::AsText(mcr::GetValoreCampoFormattato(f, QString())));
        break;
    case Carica::Grezzo:
        impostaTesto(c.controllo, vb::AsText(mcr::GetValoreCampo(f, Variant(QString()))));
        break;
    case Carica::Data:
        // The default is the blank mask that the clearing also writes, so a date without a value
        // looks the same after a load and after Azzera_Campi.
        impostaTesto(c.controllo, vb::AsText(mcr::GetValoreCampoFormattato(f, QStringLiteral("__/__/____"))));
        break;
    case Carica::Importo: {
        // The value is brought to Currency before it is formatted, so FormattaImporto receives the
        // same type whatever type the column has.
        const Variant v = mcr::GetValoreCampo(f, Variant(0));
        impostaTesto(c.controllo, mcr::FormattaImporto(Variant(mcr::ConvertiInCurrency(v))));
        break;
    }
    case Carica::Flag:
        // booleano turns a value that is no Boolean into False, so such a flag shows cleared.
        impostaCheck(c.controllo, mcr::BooleanInCheck(booleano(mcr::GetValoreCampo(f, Variant(0)))));
        break;
    case Carica::FlagTesto:
        // Same path as Flag, but starting from the formatted text, with "0" as the default.
        impostaCheck(c.controllo, mcr::BooleanInCheck(booleano(mcr::GetValoreCampoFormattato(f, QStringLiteral("0")))));
        break;
    case Carica::Numero:
        // No absolute value here, so a stored -1 ends up cleared; NumeroAssoluto below shows the
        // same -1 as ticked.
        impostaCheck(c.controllo, intero(mcr::GetValoreCampoFormattato(f, QStringLiteral("0"))));
        break;
    case Carica::NumeroAssoluto:
        impostaCheck(c.controllo, std::llabs(intero(mcr::GetValoreCampoFormattato(f, QStringLiteral("0")))));
        break;
    case Carica::TestoAssoluto: {
        // Goes through Currency because the column holds text. "-1" becomes -1, then 1, and ticks
        // the box; "0" clears it.
        const Currency v = mcr::ConvertiInCurrency(mcr::GetValoreCampoFormattato(f, QStringLiteral("0")));
        impostaCheck(c.controllo, std::llabs(intero(Variant(v))));
        break;
    }
    case Carica::Posizione: {
        // The result of the cast is used without a test, so the Posizione mode may be given only
        // to a QComboBox in the table.
        auto* l = qobject_cast<QComboBox*>(c.controllo);
        // With three entries, a stored 2 selects the last one, while 3 or -1 selects the first.
        // The range test must come before the cast to int, since the stored number is held in 64
        // bits.
        const qint64 p = intero(mcr::GetValoreCampo(f, Variant(0)));
        // A position the list does not hold shows its first entry.
        l->setCurrentIndex(p >= 0 && p < l->count() ? int(p) : 0);
        break;
    }
    case Carica::RidottoZero:
        // The two reduced modes differ in their default: 0 here, empty text in the next one.
        impostaTesto(c.controllo, mcr::ConvertiInStringa(mcr::GetValoreCampo(f, Variant(0))));
        break;
    case Carica::RidottoVuoto:
        impostaTesto(c.controllo, mcr::ConvertiInStringa(mcr::GetValoreCampo(f, Variant(QString()))));
        break;
    case Carica::Sesso: {
        // The comparison is exact, so a lower-case "m" or a value with a trailing space counts as
        // neither and clears both buttons.
        const QString s = vb::AsText(mcr::GetValoreCampo(f, Variant(QString())));
        if (s == QLatin1String("M")) optM->setChecked(true);
        else if (s == QLatin1String("F")) optF->setChecked(true);
        else {
            // Neither: both cleared.
            optM->group()->setExclusive(false);
            // Qt refuses to uncheck the checked button of an exclusive group, so without lifting
            // the exclusivity first the choice of the previous record would stay on screen.
            optM->setChecked(false);
            optF->setChecked(false);
            // Restored at once, or the user could afterwards select both buttons.
            optM->group()->setExclusive(true);
        }
        break;
    }
    }
}

// Keeps the stored value beside the readable text and notes whether the text could be obtained.
// ValoriAnagrafici depends on this pair: with the flag set it writes the text of the field,
// without it the value kept here. Each change of record must therefore come through here, also
// with a null value when there is no stored record.
void frmClientiFornitori::caricaPassword(const Variant& memorizzata) {
    m_passwordMemorizzata = memorizzata;
    // Set again for each record, or one unreadable password would leave the field blocked for the
    // records loaded after it.
    m_passwordDisponibile = true;
    // Stays empty on both failing paths, so the field does not keep the text of the previous
    // record.
    QString chiaro;
    try {
        // Being unavailable can show in two ways, as a state in the result or as a RuntimeError.
        // Both end with the flag cleared, and neither stops the load of the record.
        const SegretiAzienda::Lettura l = SegretiAzienda::Leggi(memorizzata, kPasswordWeb);
        if (l.stato == SegretiAzienda::Stato::NonDisponibile) m_passwordDisponibile = false;
        else chiaro = l.testo;
    } catch (const RuntimeError&) {
        // Not readable with this company's key: shown as not available, kept on save.
        m_passwordDisponibile = false;
    }
    txtPasswordWeb->setText(chiaro);
    // Tells an unreadable password from one that is simply empty, since the field itself is blank
    // in both cases.
    txtPasswordWeb->setPlaceholderText(m_passwordDisponibile ? QString() : QStringLiteral("(non disponibile)"));
    txtPasswordWeb->setProperty("Tag", m_passwordDisponibile ? QStringLiteral("True") : QStringLiteral("False"));
    // While the value is not available the save ignores the field, so typing is blocked; text
    // entered there would be lost.
    txtPasswordWeb->setEnabled(m_passwordDisponibile);
}

// The argument is not used: the record is looked up by the code in txtCodiceCliente, which must be
// filled in before the call. The result tells whether it was found.
bool frmClientiFornitori::CaricaRecord(const QString&) {
    Carica_Record();
    return m_trovato;
}

// Looks up the code shown, fills the window from the table and then brings the dependent controls
// up to date. A code without a record is no error: the window is prepared for a new entry and
// m_trovato becomes false.
void frmClientiFornitori::Carica_Record() {
    // This flag belongs to the shared module, not to the window. It has to be lowered on the
    // normal path and in the catch, or it would stay raised after a failed load.
    mfc::SospendiImpostaFocus = true;
    ui().SetHourglass(true);
    // Declared outside the try so that both the normal path and the handler can close it.
    db::Recordset T;
    bool trovato = false;
    try {
        trovato = m_cliFor->LocalizzaRecord(T, Variant(m_archivio), Variant(txtCodiceCliente->text()), clientID(),
                                            hWnd());
        if (trovato) {
            // The columns come before everything else in this branch, because the steps that
            // follow work on the controls filled here.
            for (const Colonna& c : m_colonne) caricaColonna(c, T);
            // Read by itself because the table has no entry for this column.
            caricaPassword(T.Fields(kPasswordWeb).Value());
            // Drops the balances of the previous record before Carica_Saldi runs for this one.
            m_saldiCaricati = {};
            codiciDopoCaricamento();
            // Needed after the columns: setting the box from code does not emit clicked, the
            // signal that calls this function when the user ticks it.
            statoPersonaFisica();
            // The list reports a change only when its position differs. If this record has the
            // same type as the one before, no signal comes, so the state is set explicitly.
            statoTipoSoggettoFE();
            // The two checks are run for their effect on the window and their verdict is ignored.
            // Cancel is set back to false between them so that the second does not start from the
            // result of the first.
            bool Cancel = false;
            valida1MeseEs(Cancel);
            Cancel = false;
            valida2MeseEs(Cancel);
            Carica_Saldi();
        } else {
            // For a new code only these few controls are touched; the other fields keep what they
            // show, so any clearing has to happen before the load.
            chkPersonaFisica->setChecked(false);
            statoPersonaFisica();
            // The change to data entry restored the designed states: the recipient
            // code follows the subject type shown.
            statoTipoSoggettoFE();
            bool Cancel = false;
            valida1MeseEs(Cancel);
            Cancel = false;
            valida2MeseEs(Cancel);
            Cancel = false;
            ValidaCodice(txtCodAgente, Cancel);
            // There is no stored value, so the one of the previous record is replaced by null and
            // cannot be written into the new one.
            caricaPassword(Variant::null());
        }
    } catch (...) {
        // Undoes the temporary state and closes the recordset, then passes the error on.
        // m_trovato, the toolbar and DatiModificati are not updated on this path, since those
        // lines come after the handler.
        mfc::SospendiImpostaFocus = false;
        ui().SetHourglass(false);
        if (T.IsOpen()) T.Close();
        throw;
    }
    if (T.IsOpen()) T.Close();
    m_trovato = trovato;
    // Deleting needs a stored record; the other three commands are enabled for a new code as well.
    Strumento(QStringLiteral("mnuCancella"))->setEnabled(trovato);
    Strumento(QStringLiteral("mnuNuovo"))->setEnabled(true);
    Strumento(QStringLiteral("mnuRipristina"))->setEnabled(true);
    Strumento(QStringLiteral("mnuPulisci"))->setEnabled(true);
    mfc::SospendiImpostaFocus = false;
    ui().SetHourglass(false);
    // Must stay after all writes to the controls. Some change handlers set DatiModificati when
    // their control has the focus, for example the notes, and the load can fire them too; an
    // earlier reset would leave the new record marked as changed.
    DatiModificati = false;
}

// ---- Save values ----

Variant frmClientiFornitori::valoreColonna(const Colonna& c) const {
    // Read in advance for all modes. For check boxes, lists and radio buttons it is empty, and
    // their cases below read the control themselves.
    const QString t = testoDi(c.controllo);
    switch (c.salva) {
    // The counterpart for most text columns; ComeDigitato differs in leaving out the conversion.
    case Salva::Testo: return Variant(mcr::ConvertiInStringa(Variant(t)));
    case Salva::ComeDigitato: return Variant(t);
    case Salva::Double: return Variant(mcr::ConvertiInDouble(Variant(t)));
    case Salva::Single: return Variant(mcr::ConvertiInSingle(Variant(t)));
    case Salva::Currency: return Variant(mcr::ConvertiInCurrency(Variant(t)));
    // FormattaData already returns a Variant, so its result is passed on without wrapping,
    // whatever type it holds.
    case Salva::Data: return mcr::FormattaData(Variant(t));
    // Four modes write the same box in different types: Boolean, whole number, Single and text.
    // The type must be the one the column expects. The grey state reaches the last three as 2,
    // while here it goes through CheckInBoolean.
    case Salva::Boolean: return Variant(mcr::CheckInBoolean(Variant(valoreCheck(c.controllo))));
    case Salva::Check: return Variant(valoreCheck(c.controllo));
    case Salva::CheckSingle: return Variant(mcr::ConvertiInSingle(Variant(valoreCheck(c.controllo))));
    case Salva::CheckTesto: return Variant(mcr::ConvertiInStringa(Variant(valoreCheck(c.controllo))));
    // A list without a selection has position -1, which caricaValore would show as the first
    // entry.
    case Salva::Posizione: return Variant(qint16(qobject_cast<const QComboBox*>(c.controllo)->currentIndex()));
    case Salva::Sesso: return Variant(optM->isChecked() ? QStringLiteral("M") : QStringLiteral("F"));
    }
    // Reached only by a save mode that has no case above; the column then receives an empty
    // Variant.
    return Variant();
}

// Builds the commercial structure from what the window shows now. Members that have no entry in
// the table keep their initial value.
CliForDatiCommerciali frmClientiFornitori::ValoriCommerciali() const {
    CliForDatiCommerciali v;
    // The code is the key and not a column of the table, so it is set by hand. It is trimmed: "
    // 120 " becomes "120".
    v.Codice_Cliente = Variant(txtCodiceCliente->text().trimmed());
    for (const Colonna& c : m_colonne)
        if (c.commerciale) v.*(c.commerciale) = valoreColonna(c);
    return v;
}

// This structure is filled from the table alone; unlike the commercial and personal ones it gets
// no customer code here.
CliForDatiSecondoBlocco frmClientiFornitori::ValoriSecondoBlocco() const {
    CliForDatiSecondoBlocco v;
    for (const Colonna& c : m_colonne)
        if (c.secondo) v.*(c.secondo) = valoreColonna(c);
    return v;
}

// As for the commercial data, the code is set apart from the table. The password follows the flag
// left by caricaPassword, so that function must have run for the record now shown.
CliForDatiAnagrafici frmClientiFornitori::ValoriAnagrafici() const {
    CliForDatiAnagrafici v;
    v.Codice_Cliente = Variant(txtCodiceCliente->text().trimmed());
    for (const Colonna& c : m_colonne)
        if (c.anagrafico) v.*(c.anagrafico) = valoreColonna(c);
    // Without the company key the stored protected value goes back as it is.
    v.Password_Web = m_passwordDisponibile ? Variant(mcr::ConvertiInStringa(Variant(txtPasswordWeb->text())))
                                           : m_passwordMemorizzata;
    return v;
}

// Like the second block, it holds table columns only and no customer code.
CliForDatiTrasporto frmClientiFornitori::ValoriTrasporto() const {
    CliForDatiTrasporto v;
    for (const Colonna& c : m_colonne)
        if (c.trasporto) v.*(c.trasporto) = valoreColonna(c);
    return v;
}

// ---- Clearing ----

void frmClientiFornitori::Azzera_Campi() {
    // Empties the window control by control, not through m_colonne, because several fields start
    // from a value that is not empty and some shown here have no column. A field added to the
    // table must therefore be added here too, or it would keep the value of the previous record.
    bool Cancel = false;
    // Handles line edits only. Composite fields are emptied with SetText and the multi-line notes
    // with their own clear.
    auto vuota = [](std::initializer_list<QLineEdit*> campi) {
        for (QLineEdit* e : campi) e->clear();
    };
    vuota({txtCodiceCliente, txtRagioneSociale, txtRagioneSociale2, txtIndirizzo, txtCap, txtLocalità, txtProvincia,
           txtTelefono, txtFax, txtCellulare, txtTelefono2, txtFax2, txtCellulare2, txtPI, txtCodiceNazione});
    // The code is cleared first and then checked, so that ValidaCodice works on the empty value.
    // Cancel is reset before the later calls, and its result is not used here.
    ValidaCodice(txtCodiceNazione, Cancel);
    txtCF->clear();
    chkPersonaFisica->setChecked(false);
    // setChecked does not emit clicked, so the controls that depend on the box have to be updated
    // by this call.
    statoPersonaFisica();
    vuota({txtCodiceSelezione, txtLibero1, txtContatto});
    for (QCheckBox* c : {chkRichiestaDati, chkAutorizzazioneDati, chkFlagVettore}) c->setChecked(false);
    vuota({txtEmail, txtPEC, txtWeb, txtUtenteWeb, txtPasswordWeb, txtCognome, txtNome, txtLocalitàNascita,
           txtProvinciaNascita, txtCodiceNazioneNascita, txtCodiceNazioneDomicilio});
    // Clearing the field is not enough: the stored value and the availability flag of the previous
    // record are also held in members. Left in place, a value that could not be read would be
    // written into the next record saved.
    caricaPassword(Variant::null());
    Cancel = false;
    ValidaCodice(txtCodiceNazioneNascita, Cancel);
    Cancel = false;
    ValidaCodice(txtCodiceNazioneDomicilio, Cancel);
    // The date fields are emptied with their blank mask, the same text that the load uses for a
    // missing date.
    txtDataNascita->SetText(QStringLiteral("__/__/____"));
    // An emptied window starts with M selected, while a loaded record whose value is neither M nor
    // F shows both buttons cleared.
    optM->setChecked(true);
    vuota({txtScaglioneProvvigioni, txtScaglioneSubagente});
    for (QCheckBox* c : {chkProvvigioniRicavo, chkGesUltimiPrezzi, chkProUltimiPrezzi}) c->setChecked(false);
    vuota({txtCodAgente, txtRagAgente, txtCodSubagente, txtRagSubagente, txtCodiceZona, txtCodiceSottozona,
           txtDescrizioneZona, txtDescrizioneSottozona, txtCodiceIva, txtDescrizioneIva, txtAliquota,
           txtNumeroEsenzione});
    txtDataEsenzione->SetText(QStringLiteral("__/__/____"));
    txtProtocolloEsenzione->clear();
    txtCodGruppoCliFor->clear();
    Cancel = false;
    ValidaCodice(txtCodGruppoCliFor, Cancel);
    vuota({txtCodicePagamento, txtDesPagamento, txt1MeseEs, txtDes1MeseEs, txt2MeseEs, txtDes2MeseEs, txtGiornoAl,
           txtCodiceBanca, txtDescrizioneBanca, txtCodiceAgenzia, txtDescrizioneAgenzia, txtAbi, txtCab, txtNumeroCC,
           txtIban, txtBban, txtNumeroListino, txtDescrizioneListino, txtCodiceValuta, txtDescrizioneValuta});
    // Enabled explicitly, so that the state left by the previous record does not carry over.
    mfc::AbilitaControllo(txtCodiceValuta);
    vuota({txtSconto, txtSconto2, txtScontoArticolo, txtScontoArticolo2});
    txtSaldo->SetText(QString());
    txtFido->SetText(QString());
    vuota({txtCodAspettoBeni, txtDesAspettoBeni, txtCodPorto, txtDesPorto, txtCodMezzo, txtDesMezzo, txtFlagMezzo,
           txtCodVettore, txtRagVettore});
    for (QCheckBox* c : {chkAddebitoSpese, chkAddebitoBolli, chkScorporoIva}) c->setChecked(false);
    // This box and the next start ticked, unlike the others, so these defaults are saved for a new
    // record unless the user changes them.
    chkFattRiepilogativa->setChecked(true);
    chkPrezziDDT->setChecked(true);
    chkNoCodiciDocVe->setChecked(false);
    txtNoteDocVen->clear();
    txtNote->clear();
    txtNote2->clear();
    chkObsoleto->setChecked(false);
    // Clearing the box from code does not run its clicked handler, so the balances are neither
    // reloaded nor locked by this line; the loop near the end disables the amounts.
    chkVariaSaldi->setChecked(false);
    for (int i = 0; i < 2; ++i) {
        txtSottoconto[i]->clear();
        // Reset for each turn, so that a refusal of the first account does not carry over to the
        // second.
        Cancel = false;
        ValidaCodice(txtSottoconto[i], Cancel);
    }
    cmbTipoSoggetto->setCurrentIndex(0);
    chkNoSuAllegati->setChecked(false);
    vuota({txtLingua, txtDesLingua, txtIscrizioneAlbo, txtCodiceBancaAz, txtCodiceAgenziaAz, txtDesBancaAz,
           txtCodiceUnivocoPA});
    cmbModalitaCorrisp->setCurrentIndex(0);
    cmbTipoSoggettoFE->setCurrentIndex(0);
    for (int i = 0; i < 8; ++i) txtImporto[i]->SetText(QString());
    txtDA[6]->clear();
    txtDA[7]->clear();
    // Called explicitly because setCurrentIndex sends no signal when the list already stood at 0.
    statoTipoSoggettoFE();
    for (QLineEdit* e : txtLibero) e->clear();
    // Locks all eight amounts. The tick box of the balances can later enable the first six only;
    // the last two stay locked.
    for (int i = 0; i < 8; ++i) mfc::DisabilitaControllo(txtImporto[i]);
    // Goes with the emptied amounts, so that no loaded balances of the previous record remain in
    // memory.
    m_saldiCaricati = {};
}

// ---- Focus, help texts and edits ----

void frmClientiFornitori::collegaCampi() {
    // One row of help: the text given to CampoDati and an optional tooltip, where nullptr means
    // none. The function connects signals and handlers, so it must run once, after the controls
    // exist; a second run would make the connected handlers act twice on each event.
    struct Aiuto {
        QWidget* campo;
        const char* hint;
        const char* tip;
    };
    const Aiuto testi[] = {
        {txtRagioneSociale2, " Seconda riga ragione sociale", "Inserire l'attività esercitata dal cliente/fornitore"},
        {txtPI, " Digitare la Partita Iva dell'anagrafico", "Inserire la Partita Iva del cliente/fornitore"},
        {txtCF, " Digitare il Codice Fiscale dell'anagrafico", "Inserire il Codice Fiscale del cliente/fornitore"},
        {txtIndirizzo, " Digitare l'Indirizzo dell'anagrafico", "Inserire l'indirizzo del cliente/fornitore"},
        {txtLocalità, " Digitare la Località dell'anagrafico", "Inserire la località del cliente"},
        {txtCap, " Digitare il CAP dell'anagrafico", "Inserire il cap del cliente/fornitore"},
        {txtProvincia, " Digitare la sigla della Provincia dell'anagrafico",
         "Inserire la provincia dove risiede il cliente/fornitore"},
        {txtCodiceNazione, " Codice nazione (F4 per lista) (F3 per nuovo codice)",
         "Inserire il Codice della nazione del cliente/fornitore (Premere F4 per vedere la Lista; F3 per inserire "
         "una nuova nazione)"},
        {txtLibero1, " Campo libero visibile nella finestra di ricerca.", nullptr},
        {txtTelefono, " Digitare il numero telefonico del soggetto",
         "Inserire il numero di un telefono del cliente/fornitore"},
        {txtTelefono2, " Digitare il secondo numero telefonico del soggetto",
         "Inserire il numero di un telefono del cliente/fornitore"},
        {txtFax, " Digitare il numero di fax del soggetto", "Inserire il numero di fax del cliente/fornitore"},
        {txtFax2, " Digitare il secondo numero di fax del soggetto", nullptr},
        {txtCellulare, " Digitare il numero di cellulare del soggetto",
         "Inserire il numero di cellulare del cliente/fornitore"},
        {txtCellulare2, " Digitare il secondo numero di cellulare del soggetto",
         "Inserire il numero di cellulare del cliente/fornitore"},
        {txtContatto, " Digitare il nome del contatto del cli/for",
         "Digitare la persona di riferimento all'interno dell'azienda"},
        {txtEmail, " Digitare l'e-mail del cli/for", "Inserire l'indirizzo e-mail del cliente/fornitore"},
        {txtPEC, " Digitare l'indirizzo di Posta Elettronica Certificata (PEC) del cli/for",
         "Inserire l'indirizzo e-mail del cliente/fornitore"},
        {txtWeb, " Indirizzo del sito Internet", "Inserire l'indirizzo del sito internet del cliente/fornitore"},
        {txtUtenteWeb, " Nome utente su sito (per aree con restrizioni)", nullptr},
        {txtPasswordWeb, " Password su sito (per aree con restrizioni)", nullptr},
        {txtCodiceSelezione, " Codice di selezione per la stampa",
         "Inserire un codice alfanumerico da attribuire al cliente/fornitore (si usa per le statistiche)"},
        {txtLingua, " Indicare la lingua per i documenti di vendita.", nullptr},
        {txtIscrizioneAlbo, " Numero di iscrizione all'Albo", "Inserire il numero di iscrizione all'albo"},
        {txtCodiceUnivocoPA, " Indicare il codice univoco dell'ufficio della pubblica amministrazione.", nullptr},
        {txtCognome, " Digitare il cognome dell'anagrafico", "Inserire il cognome della persona fisica"},
        {txtNome, " Digitare il nome dell'anagrafico", "Inserire il nome della persona fisica"},
        {txtDataNascita, " Digitare la data di nascita", nullptr},
        {txtLocalitàNascita, " Digitare la Località di nascita dell'anagrafico", nullptr},
        {txtProvinciaNascita, " Digitare la sigla della Provincia di nascita dell'anagrafico",
         "Inserire la provincia della persona fisica"},
        {txtCodiceNazioneNascita, " Codice nazione di nascita (F4 per lista) (F3 per nuovo codice)",
         "Inserire il Codice della nazione del cliente/fornitore (Premere F4 per vedere la Lista; F3 per inserire "
         "una nuova nazione)"},
        {txtCodiceNazioneDomicilio, " Codice nazione del domicilio del soggetto (F4 per lista) (F3 per nuovo codice)",
         "Inserire il Codice della nazione del cliente/fornitore (Premere F4 per vedere la Lista; F3 per inserire "
         "una nuova nazione)"},
        {txtSottoconto[0], "S/conto di appart. in contab. da non modificare se esistono movim. contabili (F4 per "
                           "lista) (F3 per nuovo codice)",
         nullptr},
        {txtCodiceZona, " Zona  (F4 per lista) (F3 per nuovo codice)",
         "Indicare la Zona (Premere F4 per la lista dei paesi/regioni; F3 per inserire un nuova Zona)"},
        {txtCodiceSottozona, " Sottozona (F4 per lista) (F3 per nuovo codice)",
         "Indicare la Sottozona (Premere F4 per la lista dei paesi/regioni; F3 per inserire un nuovo paese e/o "
         "regione) "},
        {txtCodGruppoCliFor,
         "Codice del gruppo a cui appartiene il cliente/fornitore (F4 per lista) (F3 per nuovo codice)",
         "Indicare Il codice gruppo (Premere F4 per la lista;  F3 per inserire un nuovo Gruppo)"},
        {txtCodiceIva,
         "CAMPO NON OBBLIGATORIO -  Digitare il Codice Iva associato al cliente/fornitore (F4 = Lista) (F3 = "
         "Esegue programma)",
         "Indicare il codice iva (Premere F4 per la lista; F3 per inserire un nuovo codice iva)"},
        {txtNumeroEsenzione,
         " Digitare il protocollo di autorizzazione di esenzione IVA rilasciato dall'Agenzia delle Entrate",
         "Se il cliente è esente da I.V.A. inserire il numero di autorizzazione"},
        {txtProtocolloEsenzione, " Digitare il numero di protocollo di esenzione IVA attribuito internamente",
         nullptr},
        {txtDataEsenzione, " Digitare la Data di autorizzazione di esenzione IVA", nullptr},
        {txtCodicePagamento, " Codice pagamento abituale (F4 per lista) (F3 per nuovo codice)",
         "OBBLIGATORIO - Digitare il codice del Tipo di pagamento del cliente/fornitore. (Premere F4 per la Lista; "
         "F3 per inserire un nuovo tipo di pagamento)"},
        {txt1MeseEs, " 1° Mese escluso nei pagamenti", nullptr},
        {txt2MeseEs, " 2° Mese escluso nei pagamenti", nullptr},
        {txtGiornoAl, " Giorno del mese successivo in cui scade l'effetto", nullptr},
        {txtCodiceBanca,
         " Inserire il Codice Banca di appoggio del cliente/fornitore (F4 = lista codici) (F3 = Esegue programma)",
         "Codice Banca di appoggio del cliente/fornitore  (Premere F4 per la lista dei codici) (Premere F3 per "
         "inserire una nuova banca)"},
        {txtCodiceAgenzia, " Inserire il codice agenzia di appoggio del cliente/fornitore",
         "Codice Agenzia di appoggio del cliente/fornitore (Premere F4 per la lista dei codici) (Premere F3 per "
         "inserire una nuova agenzia)"},
        {txtNumeroCC, " Numero di Conto Corrente sulla banca abituale", nullptr},
        {txtIban, "Codice IBAN formato da Codice ISO Nazione (2 car.)+check digit(2 car.)+BBAN", nullptr},
        {txtBban, "Codice BBAN formato da CIN(1 car.)+ABI(5 car.)+CAB(5 car.)+C/C(12 car.)", nullptr},
        {txtNumeroListino, " Numero del listino associato al cliente/fornitore (F4 per lista) (F3 per nuovo codice)",
         "Numero del listino associato al cliente/fornitore - (Premere F4 per la lista dei codici) (Premere F3 per "
         "inserire un nuovo listino)"},
        {txtCodiceValuta,
         " Indicare il codice valuta associato al cliente/fornitore (F4 per lista) (F3 per nuovo codice)",
         "Indicare il codice valuta associato al cliente/fornitore, se è Euro non mettere nulla (premi F4 per la "
         "Lista; premi F3 per una nuova Valuta)"},
        {txtCodAgente, " Digitare il codice dell'agente abituale (F4 per lista) (F3 per nuovo codice)",
         "Digitare il codice dell'agente associato al cliente/fornitore (Premere F4 per la lista dei codici) "
         "(Premere F3 per inserire un nuovo agente)"},
        {txtScaglioneProvvigioni, " Digitare lo scaglione di provvigione per l'agente (Valori ammessi 0-9,N)",
         nullptr},
        {txtCodSubagente, " Digitare il codice del subagente abituale (F4 per lista) (F3 per nuovo codice)",
         "Digitare il codice del subagente associato al cliente/fornitore (Premere F4 per la lista dei codici) "
         "(Premere F3 per inserire un nuovo subagente)"},
        {txtScaglioneSubagente,
         " Digitare lo scaglione di provvigione da assegnare al subagente (Valori ammessi 0-9,N)", nullptr},
        {txtCodiceBancaAz,
         " Immettere il codice banca della propria azienda comunicato al cliente/fornitore (Premere F4 per la "
         "lista dei codici) (Premere F3 per una nuova banca)",
         "Codice Banca della propria azienda comunicato al cliente/fornitore"},
        {txtCodiceAgenziaAz,
         " Inserire il codice agenzia della propria azienda comunicato al cliente/fornitore. (Premere F4 per la "
         "lista dei codici) (Premere F3 per inserire una nuova banca)",
         "Codice Agenzia della propria azienda comunicato al cliente/fornitore"},
        {txtFido, "Indicare l'importo del fido", nullptr},
        {txtCodVettore, " Digitare il codice del vettore abituale (F4 per lista) (F3 per nuovo codice)",
         "Digitare il codice del vettore associato al cliente/fornitore (Premere F4 per la lista dei codici) "
         "(Premere F3 per inserire un nuovo vettore)"},
        {txtCodAspettoBeni,
         " Digitare il codice dell'aspetto esteriore dei beni abituale (F4 per lista) (F3 per nuovo codice)",
         "Digitare il codice dell'aspetto esteriore dei beni (Premere F4 per la lista dei codici) (Premere F3 per "
         "inserire un nuovo codice di aspetto beni)"},
        {txtCodPorto, " Digitare il codice del tipo di porto abituale (F4 per lista) (F3 per nuovo codice)",
         "Digitare il codice del tipo di porto (Premere F4 per la lista dei codici) (Premere F3 per inserire un "
         "nuovo porto)"},
        {txtCodMezzo, " Digitare il codice del mezzo di trasporto abituale (F4 per lista) (F3 per nuovo codice)",
         "Digitare il codice del mezzo di trasporto (Premere F4 per la lista dei codici) (Premere F3 per inserire "
         "un nuovo mezzo)"},
        {txtNoteDocVen,
         " Indicare eventuali note da riportare sui documenti di vendita nel campo annotazioni.",
         "Indicare eventuali note da riportare sui documenti di vendita nel campo annotazioni"},
        {txtNote, " Indicare eventuali note da mostrare in fase di creazione dei documenti di vendita.",
         "Indicare eventuali note da mostrare all'operatore in fase di creazione dei documenti di vendita"},
        {txtNote2, " Indicare eventuali note da non mostrare in fase di creazione dei documenti di vendita.",
         "Indicare eventuali note da non mostrare nei documenti di vendita"},
    };
    for (const Aiuto& a : testi) {
        // The texts contain accented letters and the degree sign, so they are decoded as UTF-8.
        CampoDati(a.campo, QString::fromUtf8(a.hint));
        // Rows without a tooltip are skipped, which leaves a tooltip set elsewhere untouched.
        if (a.tip) a.campo->setToolTip(QString::fromUtf8(a.tip));
    }
    CampoDati(txtSottoconto[1], QString());
    // The text depends on the archive, so it is chosen when the field gets the focus and not when
    // the handlers are connected: "F" asks for the cost counterpart, any other value for the
    // revenue one.
    eventi()->onGotFocus(txtSottoconto[1], [this] {
        mrc::EvidenziaCampo(txtSottoconto[1]);
        MsgBar(m_archivio == QLatin1String("F")
                   ? QStringLiteral("Contropartita di costo. (F4 per lista) (F3 per nuovo codice)")
                   : QStringLiteral("Contropartita ricavo. (F4 per lista) (F3 per nuovo codice)"));
    });
    for (QLineEdit* e : txtLibero)
        CampoDati(e, QStringLiteral(" Campo libero (doppio click sull'etichetta del campo per modificarla)."));
    // Edits of the web user and password count as changes too.
    const struct {
        QCheckBox* c;
        const char* hint;
    } caselle[] = {
        {chkObsoleto, " Indica che il cliente/fornitore è obsoleto."},
        {chkFlagVettore, "Indica che il soggetto è un vettore."},
        {chkRichiestaDati, " Indica se è stata stampata la richiesta di autorizzazione trattamento dati personali."},
        {chkAutorizzazioneDati, "Selezionare in caso di autorizzazione al trattamento dati personali."},
        {chkNoSuAllegati,
         " Indicatore per escludere il soggetto dall'elaborazione della comunicazione Spesometro"},
        {chkAddebitoBolli, " Se spuntata indica l'addebito in fattura dei bolli"},
        {chkAddebitoSpese, " Se spuntata indica l'addebito in fattura delle spese d'incasso"},
        {chkProvvigioniRicavo,
         " Provvigioni calcolate sulla differenza tra prezzo di vendita e costo di acquisto."},
        {chkGesUltimiPrezzi, "Indicare se il cliente/fornitore ha la gestione degli ultimi prezzi attiva"},
        {chkProUltimiPrezzi, "Se selezionato indica che per il cliente/fornitore vengono proposti gli ultimi prezzi"},
        {chkScorporoIva, " Indicare se si vuole lo scoporo IVA prima del calcolo del totale documento."},
        {chkNoCodiciDocVe,
         " Indica se si desidera disabilitare la stampa dei codici articolo sui documenti di vendita."},
        {chkFattRiepilogativa, " Indica se si desidera la fatturazione riepilogativa dai D.D.T."},
        {chkPrezziDDT,
         " Indica se si desidera la stampa dei prezzi nei D.d.T. (valore proposto impostato in parametri azienda)"},
        {chkPersonaFisica, " Indica se la controparte è una persona fisica"},
    };
    for (const auto& c : caselle) CampoDati(c.c, QString::fromUtf8(c.hint), false);
    chkFattRiepilogativa->setToolTip(
        QStringLiteral("Se spuntato fa si che le bolle vengano fatturate e riepilogate in un unica fattura"));
    chkRichiestaDati->setToolTip(
        QStringLiteral("Indica se è stata stampata la richiesta al trattamento dati personali"));
    // clicked comes from the user alone. The load and the clearing set the box from code and call
    // statoPersonaFisica themselves.
    connect(chkPersonaFisica, &QCheckBox::clicked, this, [this] { statoPersonaFisica(); });
    optM->setToolTip(QStringLiteral("Scegliere il sesso della persona fisica (M)"));
    optF->setToolTip(QStringLiteral("Scegliere il sesso della persona fisica (F)"));
    // With clicked, and not toggled, the selection made by a load or a clearing does not count as
    // a change by the user.
    for (QRadioButton* o : {optM, optF}) connect(o, &QRadioButton::clicked, this, [this] { DatiModificati = true; });
    for (auto* d : {txtDataNascita, txtDataEsenzione}) {
        // The pointer is captured by value because the handler outlives the loop variable.
        connect(d, &CampoComposto::Change, this, [this, d] {
            // The date field is a composite whose inner editor may hold the focus, so both the
            // field and its children are tested. Text set by the load while the focus is elsewhere
            // does not mark the record as changed.
            if (d->hasFocus() || d->isAncestorOf(QApplication::focusWidget())) DatiModificati = true;
        });
        eventi()->onValidate(d, [d](bool& Cancel) { mfc::ValidateData(d, Cancel); });
    }
    connect(txtFido, &CampoComposto::Change, this, [this] {
        // As for the dates, only a change made while the focus is inside the field counts; the
        // amount written by a load normally does not.
        if (txtFido->isAncestorOf(QApplication::focusWidget())) DatiModificati = true;
    });
    // The drop-down lists: their help text, the wheel only while they have the focus.
    const struct {
        QComboBox* l;
        const char* hint;
    } liste[] = {
        {cmbModalitaCorrisp, "Modalità di invio della corrispondenza per il soggetto"},
        {cmbTipoSoggetto, "Tipo di soggetto per dichiarazione Spesometro/IVA"},
        {cmbTipoSoggettoFE, "Tipo di soggetto destinatario della fattura elettronica (Ente Pubblico / Soggetto "
                            "privato /soggetto esonerato)"},
    };
    for (const auto& l : liste) {
        QComboBox* c = l.l;
        // The help text is left empty because the handler below shows it together with the release
        // of the wheel.
        CampoDati(c, QString(), false);
        const QString hint = QString::fromUtf8(l.hint);
        eventi()->onGotFocus(c, [this, c, hint] {
            MsgBar(hint);
            modMouseWheelBlocker::SbloccaRotellina(c);
        });
        // Blocked again on leaving, so that scrolling over the list cannot change a stored
        // position unnoticed.
        eventi()->onLostFocus(c, [c] { modMouseWheelBlocker::BloccaRotellina(c); });
    }
    // Also when the load or the clearing sets the position.
    connect(cmbTipoSoggettoFE, &QComboBox::currentIndexChanged, this, [this] { statoTipoSoggettoFE(); });
    // The notes take Enter and Esc for themselves.
    for (QPlainTextEdit* n : {txtNote, txtNote2})
        connect(n, &QPlainTextEdit::textChanged, this, [this, n] {
            // textChanged also fires when the load writes the note, so the focus tells typing from
            // loading. If the note has the focus during a load, the flag is set here and cleared
            // at the end of Carica_Record.
            if (n->hasFocus()) DatiModificati = true;
        });
    eventi()->onFormKeyPress([this](int& k) {
        // Returning with k unchanged leaves the key to the note; in the other fields the shared
        // handler deals with it and may change it.
        if (txtNote->hasFocus() || txtNote2->hasFocus()) return;
        mfc::KeyPressFormNuovo(this, txtCodiceCliente, k, false);
    });
    eventi()->onGotFocus(cmdEmail, [this] {
        MsgBar(QStringLiteral(
            "Premere per inviare un messaggio di posta elettronica all'indirizzo email specificato."));
    });
    // Uses the address now in the field, even if it has not been saved yet.
    connect(cmdEmail, &QPushButton::clicked, this, [this] { mcr::ApriEmail(this, txtEmail->text()); });
    connect(cmdGenera, &QPushButton::clicked, this, [this] { cmdGenera_Click(); });
    // The code fields and the rules of their own.
    for (QLineEdit* campo : {txtCodiceNazione, txtCodiceNazioneNascita, txtCodiceNazioneDomicilio, txtCodiceZona,
                             txtCodiceSottozona, txtCodGruppoCliFor, txtCodiceIva, txtCodicePagamento, txtCodiceBanca,
                             txtCodiceAgenzia, txtNumeroListino, txtCodiceValuta, txtCodAgente, txtCodSubagente,
                             txtCodVettore, txtCodAspettoBeni, txtCodPorto, txtCodMezzo, txtLingua, txtCodiceBancaAz,
                             txtCodiceAgenziaAz, txtSottoconto[0], txtSottoconto[1], txt1MeseEs, txt2MeseEs,
                             txtGiornoAl, txtCF, txtPI, txtCodiceSelezione, txtProvincia, txtProvinciaNascita,
                             txtCodiceUnivocoPA})
        eventi()->onValidate(campo, [this, campo](bool& Cancel) { ValidaCodice(campo, Cancel); });
    // textChanged fires for text set from code too, so this also runs during a load and a
    // clearing. This is why the table and Azzera_Campi handle the first month before the second.
    connect(txt1MeseEs, &QLineEdit::textChanged, this, [this] { cambio1MeseEs(); });
    for (QLineEdit* p : {txtSconto, txtSconto2, txtScontoArticolo, txtScontoArticolo2}) {
        CampoDati(p, QString(), false);
        eventi()->onGotFocus(p, [this, p] {
            // Three texts for four fields: the two general discounts share the first, and the item
            // discounts have one each.
            MsgBar(p == txtSconto || p == txtSconto2
                       ? QStringLiteral(" Indicare lo Sconto previsto per il cliente/dal fornitore")
                       : p == txtScontoArticolo
                             ? QStringLiteral(" Indicare il primo sconto a corpo (se indicato sostituisce il primo "
                                              "sconto indicato nel listino)")
                             : QStringLiteral(" Indicare il secondo sconto a corpo (se indicato sostituisce il "
                                              "secondo sconto indicato nel listino)"));
            mfc::EvidenziaCampo(p);
        });
        // The two-decimal editor writes the text itself.
        connect(p, &QLineEdit::textChanged, this, [this, p] {
            // The focus test keeps the values written by a load or a clearing from counting as
            // edits.
            if (p->hasFocus()) DatiModificati = true;
        });
        // Four steps share the work on a percentage: the key handlers guide the typing, the loss
        // of focus and the validation deal with the finished text. All take the field captured by
        // value, since p changes with the loop.
        eventi()->onKeyDown(p, [p](int& k, int) { mfc::KeyDownDecimale(p, k); });
        eventi()->onKeyPress(p, [p](int& k) { mfc::KeyPressDecimale(p, k); });
        eventi()->onLostFocus(p, [p] { mfc::LostFocusPercentuale(p); });
        eventi()->onValidate(p, [p](bool& Cancel) { mfc::ValidatePercentuale(p, Cancel); });
    }
    // Six texts for eight amounts, in the order of txtImporto. The test on the index below keeps
    // the last two boxes from reading past the end.
    const char* const aiutiSaldi[] = {"Saldo di apertura (movimenti periodo).",
                                      "Dare movimenti periodo.",
                                      "Avere movimenti periodo.",
                                      "Saldo di apertura (movimenti progressivi già scaricati).",
                                      "Dare movimenti progressivi (già scaricati).",
                                      "Avere movimenti progressivi (già scaricati)."};
    for (int i = 0; i < 8; ++i) {
        ValutaBox* b = txtImporto[i];
        if (i < 6) {
            const QString hint = QString::fromUtf8(aiutiSaldi[i]);
            eventi()->onGotFocus(b, [this, hint] { MsgBar(hint); });
        }
        connect(b, &CampoComposto::Change, this, [this, b] {
            if (b->isAncestorOf(QApplication::focusWidget())) DatiModificati = true;
        });
        // Leaving an amount is never refused; the validation is used as the moment to run
        // RefreshSaldi after an edit.
        eventi()->onValidate(b, [this](bool& Cancel) {
            Cancel = false;
            RefreshSaldi();
        });
    }
    CampoDati(chkVariaSaldi, QString(), false);
    connect(chkVariaSaldi, &QCheckBox::clicked, this, [this] {
        // Runs over the six amounts that can be edited; indexes 6 and 7 are left out and keep the
        // locked state given by the clearing.
        for (int i = 0; i < 6; ++i) {
            if (chkVariaSaldi->isChecked()) mfc::AbilitaControllo(txtImporto[i]);
            else mfc::DisabilitaControllo(txtImporto[i]);
        }
        // Unticking gives up the manual change: the fields are locked and Carica_Saldi runs again
        // to replace what was typed.
        if (!chkVariaSaldi->isChecked()) Carica_Saldi();
    });
    for (int i = 0; i < 9; ++i) {
        QLabel* l = lblLibero[i];
        // Label and window are captured by value, so each of the nine labels renames its own
        // field.
        eventi()->onClick(l, [this, l] { mcr::RinominaCampoLibero(this, l); });
    }
    // The first free field has its own label outside the array, just as its control and column
    // stand apart from the other nine.
    eventi()->onClick(lblLibero1, [this] { mcr::RinominaCampoLibero(this, lblLibero1); });
}

} // namespace ravo::client
