// The journal-entry window's checks: the save-time checks of a registration, the
// printed and transferred flags of its rows and their flag string; the numbering
// and document checks (sales documents and purchase protocols in number and date
// order, the same document registered twice), accounts the causal does not admit,
// and the sides of the rows.
#include "common/modComuniRavo.h"
#include "controls/FlexGrid.h"
#include "fields/modFormattazioneCampi.h"
#include "frmFuoriSequenza.h"
#include "DatePrimaNota.h"
#include "journalsave/SalvataggioPrimaNota.h"
#include "common/modRavoClient.h"
#include "core/clsRiferimentiStandard.h"
#include "fields/FormEvents.h"
#include "fields/modFormattazioneCampi.h"
#include "inputs/CambioBox.h"
#include "setup/clsProgAzienda.h"
#include "frmPrimaNota.h"
#include "inputs/TextBoxDate.h"
#include "journal/clsPrimaNota.h"
#include "runtime/VbRuntime.h"
#include "setup/clsProgrNumerazione.h"
#include "ui/UserInterface.h"
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace ravo::client {

namespace mcr = modComuniRavo;
namespace mfc = modFormattazioneCampi;
namespace mrc = modRavoClient;
using primanota::ComeData;
using primanota::DataCompleta;

namespace {


// The first placeholder takes the date on the screen and the second the stored one; callers must
// pass them in that order.
const QString kAvvisoVendita = QStringLiteral(
    "Attenzione è stato riscontrato un errore di progressione nella numerazione in quanto la data di documento "
    "indicata %1 è inferiore alla data dell'ultimo documento di vendita precedentemente inserito per questa serie. "
    "L'ultimo documento aveva data %2.");
const QString kAvvisoAcquisto = QStringLiteral(
    "Attenzione è stato riscontrato un errore di progressione nella numerazione in quanto la data di registrazione "
    "%1 è inferiore alla data dell'ultimo protocollo di acquisto precedentemente inserito che ha data %2.");

// The number typed less one, 0 for a text that is no number.
qint32 numeroPrecedente(const QString& testo) {
    // Gives 24 for 25, and 0 for 1, for 0 and for an empty field. The lower bound keeps a typed 0
    // from asking for number -1.
    if (!vb::IsNumeric(Variant(testo))) return 0;
    return std::max<qint32>(0, mcr::ConvertiInLong(Variant(testo)) - 1);
}

} // namespace

// Warns (hourglass off around it) that a date comes before the series' last.
static bool avvisaData(QWidget* finestra, const QString& testo) {
    // The hourglass must be off while the message waits for an answer, and comes back because the
    // save is still running. The result is false each time, so that a check can warn and fail in
    // one return.
    ui().SetHourglass(false);
    Beep();
    MsgBox(testo, vbExclamation, finestra->windowTitle());
    ui().SetHourglass(true);
    return false;
}

// Checks a new number against the next expected one and its date against the last stored document.
// Types 1, 3 and 5 are numbered by document number within a series, type 2 by protocol without a
// series; other types pass unchecked. A number out of sequence opens a dialog but does not fail
// the check: only the date can make it false.
bool frmPrimaNota::Verifica_progressione_numerazioni() {
    const QString& t = str_TipoRegistroIva;
    const bool documento = t == QLatin1String("1") || t == QLatin1String("3") || t == QLatin1String("5");
    const bool protocollo = t == QLatin1String("2");
    if (!documento && !protocollo) return true;
    const QString serie = documento ? txtSerieDoc->text() : QString();
    QLineEdit* numero = documento ? txtNumeroDoc : txtProtocollo;
    const Variant atteso =
        objProgrNumerazione->GetNumeroNuovoDocumento(Variant(t), Variant(txtRegistroIva->text()), Variant(serie));
    // Both sides are compared as amounts, so 0025 and 25 are the same number.
    if (mcr::ConvertiInCurrency(atteso) != mcr::ConvertiInCurrency(Variant(numero->text()))) {
        Beep();
        ui().SetHourglass(false);
        frmFuoriSequenza dialogo(this);
        dialogo.Form_Padre = this;
        dialogo.str_Numero_Proposto = vb::AsText(atteso);
        dialogo.str_Tipo_registro_IVA = t;
        dialogo.txtNumeroDoc->setText(dialogo.str_Numero_Proposto);
        dialogo.exec();
    }
    // The date against the last stored document, whatever the dialog chose.
    const QString ultima =
        objProgrNumerazione->GetDataUltimoDocumento(Variant(t), Variant(txtRegistroIva->text()), Variant(serie));
    // Documents are ordered by document date, protocols by registration date. An equal date
    // passes, and so does a missing or incomplete one, as there is nothing to compare.
    const QString confronto = documento ? txtDataDoc->Text() : txtDataReg->Text();
    if (DataCompleta(ultima) && DataCompleta(confronto) && ComeData(ultima) > ComeData(confronto))
        return avvisaData(this, (documento ? kAvvisoVendita : kAvvisoAcquisto).arg(confronto, ultima));
    return true;
}

// For a registration being changed, the last stored document says little, as later ones may exist.
// The date is compared with that of the number just before: document 25 must not be dated earlier
// than document 24 of the same year, series, type and register.
bool frmPrimaNota::Verifica_progressione_numerazioni_in_modifica() {
    const QString& t = str_TipoRegistroIva;
    if (t == QLatin1String("1") || t == QLatin1String("3") || t == QLatin1String("5")) {
        const QString documento = txtDataDoc->Text();
        // The year for the lookup is taken from this date, so an incomplete one ends the check
        // before it is converted.
        if (!DataCompleta(documento)) return true;
        const QString precedente = objPrimaNota->GetDataDocumento(
            Variant(qint32(ComeData(documento).year())), Variant(numeroPrecedente(txtNumeroDoc->text())),
            Variant(txtSerieDoc->text()), Variant(t), Variant(txtRegistroIva->text()));
        if (DataCompleta(precedente) && ComeData(precedente) > ComeData(documento))
            return avvisaData(this, kAvvisoVendita.arg(documento, precedente));
        return true;
    }
    if (t == QLatin1String("2")) {
        const QString registrazione = txtDataReg->Text();
        if (!DataCompleta(registrazione)) return true;
        // The protocol's neighbour is looked up without a series, and its stored date is compared
        // with the registration date on the screen.
        const QString precedente = objPrimaNota->GetDataCompetenzaProtocollo(
            Variant(qint32(ComeData(registrazione).year())), Variant(numeroPrecedente(txtProtocollo->text())), Variant(t),
            Variant(txtRegistroIva->text()));
        if (DataCompleta(precedente) && ComeData(precedente) > ComeData(registrazione))
            return avvisaData(this, kAvvisoAcquisto.arg(registrazione, precedente));
    }
    return true;
}

// Looks for another registration of the same document and party. The argument works both ways: the
// caller passes this registration's number and afterwards shows the argument as the number of the
// one found. Types other than 1, 2, 3 and 5 are not looked up and leave it unchanged.
bool frmPrimaNota::Verifica_documento_gia_registrato(Variant& numeroRegistrazione) {
    const QString& t = str_TipoRegistroIva;
    if (t != QLatin1String("1") && t != QLatin1String("2") && t != QLatin1String("3") && t != QLatin1String("5"))
        return false;
    QString indicatore, codice;
    GetCliForRegistrazione(indicatore, codice);
    return objPrimaNota->ExistsRegistrazioneDocumento(
        numeroRegistrazione, Variant(txtDataDoc->Text()), Variant(txtNumeroDoc->text()), Variant(txtSerieDoc->text()),
        Variant(indicatore), Variant(codice), Variant(str_TipoCausale), Variant(t), Variant(txtRegistroIva->text()),
        txtNumeroDocEsteso->text());
}

// True when the causal restricts its accounts and this one is outside the list. With nine empty
// elements there is no restriction, so the first loop must finish before a mismatch counts.
bool frmPrimaNota::IncoerenzaContiAmmessi(const QString& sottoconto) const {
    bool restrizione = false;
    for (int i = 1; i <= 9; ++i)
        if (!vb::AsText(arr_SottocontiAmmessi[i]).isEmpty()) restrizione = true;
    if (!restrizione) return false;
    // The list holds leading parts of four characters: an element 2001 admits 2001015 but not
    // 2101015. The comparison is exact, so a shorter element would match only an account just as
    // short.
    const QString conto = sottoconto.left(4);
    for (int i = 1; i <= 9; ++i)
        if (conto == vb::AsText(arr_SottocontiAmmessi[i])) return false;
    return true;
}

// Adds to the counters without resetting them, so callers must start them at zero. Row 0 is the
// heading, and a row with both accounts counts on both sides.
void frmPrimaNota::ContaRigheDareAvere(qint32& righeDare, qint32& righeAvere) const {
    for (int r = 1; r < vsMovimenti->Rows(); ++r) {
        if (!vsMovimenti->TextMatrix(r, 0).trimmed().isEmpty()) ++righeDare;
        if (!vsMovimenti->TextMatrix(r, 1).trimmed().isEmpty()) ++righeAvere;
    }
}

// ---- Save-time checks ----

namespace {

bool unoDi(const QString& valore, std::initializer_list<const char*> valori) {
    for (const char* v : valori)
        if (valore == QLatin1String(v)) return true;
    return false;
}

const QString kImpossibileMemorizzare = QStringLiteral("Impossibile memorizzare variazioni.");

} // namespace

// Decides whether the registration may be saved, stopping at the first refusal or unanswered
// doubt. Header fields come first, then rows, then printed and transferred flags, and last the
// questions the user may override, so nobody is asked about data that would be refused anyway. The
// check is not read-only: it can enable a field, move the focus and fill an empty exchange rate
// with 1.
bool frmPrimaNota::Verifica_campi_obbligatori() {
    const QString titolo = windowTitle();
    // Shows the message, moves the focus when a field is given, and returns false for the caller
    // to pass on. A null field means that the fault lies in no single field.
    const auto rifiuto = [&](const QString& messaggio, QWidget* campo, bool beep = true) {
        if (beep) Beep();
        MsgBox(mfc::MessaggioCampo(messaggio, campo), vbExclamation, titolo);
        if (campo) mfc::ImpostaFocus(campo);
        return false;
    };
    // Only an explicit yes lets the save go on; every other answer counts as no.
    const auto avviso = [&](const QString& messaggio, bool beep = true, int predefinito = vbDefaultButton1) {
        if (beep) Beep();
        return MsgBox(messaggio, vbYesNo + vbQuestion + predefinito, titolo) == vbYes;
    };
    const QString obbligatorio = QStringLiteral("Campo obbligatorio.");
    const QString& tr = str_TipoRegistroIva;
    // Types 7 and 9 are missing here, so they do not make these header fields mandatory, yet they
    // appear below where the register number is limited.
    const bool registroIva = unoDi(tr, {"1", "2", "3", "4", "5", "6", "8"});
    const bool partite = str_OperativitaPartite == QLatin1String("1");

    // Header fields.
    const QString dataReg = txtDataReg->Text();
    const QString dataDoc = txtDataDoc->Text();
    const bool dataRegValida = DataCompleta(dataReg);
    if (dataReg.trimmed().isEmpty() || dataReg == QLatin1String("__/__/____"))
        return rifiuto(QStringLiteral("La data di registrazione e' un campo obbligatorio."), txtDataReg);
    if (txtCodCausale->text().trimmed().isEmpty())
        return rifiuto(QStringLiteral("La causale e' un campo obbligatorio."), txtCodCausale);
    // The empty mask counts as no date at all. Keeping it apart from a half-typed date lets an
    // optional field stay blank while an incomplete one is refused.
    const bool dataDocVuota = dataDoc.trimmed().isEmpty() || dataDoc == QLatin1String("__/__/____");
    if (!dataDocVuota && !DataCompleta(dataDoc)) return rifiuto(QStringLiteral("Data errata."), txtDataDoc);
    if (!dataDocVuota && dataRegValida && ComeData(dataDoc) > ComeData(dataReg))
        return rifiuto(QStringLiteral("Data maggiore della data di registrazione."), txtDataDoc);
    if (dataDocVuota && (registroIva || partite)) return rifiuto(obbligatorio, txtDataDoc);
    if (registroIva && !DataCompleta(txtCompetenzaIva->Text())) {
        // The field may have been closed by the causal, and Qt gives no focus to a disabled
        // widget, so it is opened before the refusal sends the user there.
        mfc::AbilitaControllo(txtCompetenzaIva);
        return rifiuto(obbligatorio, txtCompetenzaIva);
    }
    const qint32 registro = mcr::ConvertiInLong(Variant(txtRegistroIva->text()));
    Variant numeroRegistri;
    if (unoDi(tr, {"1", "6", "7"})) numeroRegistri = str_NumRegIVAVendite;
    else if (unoDi(tr, {"2", "8", "9"})) numeroRegistri = str_NumRegIvaAcquisti;
    else if (tr == QLatin1String("3")) numeroRegistri = str_NumRegIVACorrispScorp;
    else if (tr == QLatin1String("4")) numeroRegistri = str_NumRegIVACorrispVentil;
    else if (tr == QLatin1String("5")) numeroRegistri = str_NumRegIVASospensione;
    // Registers are accepted up to the company's number: with 2 registers, 2 passes and 3 is
    // refused. Types outside the lists leave the limit empty, and the test is skipped for them.
    if (registro != 0 && !numeroRegistri.isEmpty() && registro > mcr::ConvertiInLong(numeroRegistri))
        return rifiuto(obbligatorio, txtRegistroIva);
    if (registro == 0 && registroIva) return rifiuto(obbligatorio, txtRegistroIva);
    // A typed series makes the number mandatory even where the register type alone would not, as
    // for type 4.
    if (mcr::ConvertiInCurrency(Variant(txtNumeroDoc->text())) == Currency() &&
        (unoDi(tr, {"1", "2", "3", "5", "6", "8"}) || partite || !txtSerieDoc->text().isEmpty()))
        return rifiuto(obbligatorio, txtNumeroDoc);
    // The date is set by ImpostaOperativitàCausale only for a closing causal, so others skip this
    // block. The limit day itself is accepted.
    if (vb::IsDate(Variant(str_DataLogicaChiusuraBilancio))) {
        if (!DataCompleta(txtDataComp->Text())) {
            txtDataComp_GotFocus();
            return rifiuto(obbligatorio, txtDataComp);
        }
        if (ComeData(txtDataComp->Text()) > vb::CDate(Variant(str_DataLogicaChiusuraBilancio)).date())
            return rifiuto(
                QStringLiteral("La data di competenza non deve essere superiore alla data di fine esercizio."),
                txtDataComp);
    }
    if (mcr::ConvertiInCurrency(Variant(txtProtocollo->text())) == Currency() && unoDi(tr, {"2", "8"}))
        return rifiuto(obbligatorio, txtProtocollo);
    // VAT lines need the VAT account: without it they would move no balance.
    if (vsIVA->Rows() > 1 && txtCIva->text().left(7).trimmed().isEmpty()) {
        Beep();
        MsgBox(QStringLiteral("Sottoconto IVA non codificato in Tabella Riferimenti."), vbCritical, titolo);
        mfc::ImpostaFocus(txtCodIva);
        return false;
    }

    // Rows.
    if (vsMovimenti->Rows() < 2) {
        // The focus goes to whichever account field is open, debit first. With both closed by the
        // causal there is no target and only the message appears.
        QWidget* campo = txtDare->isEnabled() ? static_cast<QWidget*>(txtDare)
                                              : (txtAvere->isEnabled() ? txtAvere : nullptr);
        return rifiuto(QStringLiteral("Inserire almeno un rigo."), campo);
    }
    const QString troppeRighe = QStringLiteral("Inserire meno di 999 righe contabili.");
    // Rows includes the heading, so 1000 stands for 999 entered rows, which still pass.
    if (vsMovimenti->Rows() > 1000) return rifiuto(troppeRighe, nullptr);
    if (vsIVA->Rows() > 1000) return rifiuto(QStringLiteral("Inserire meno di 999 righe IVA."), nullptr);
    // The transfer lines of non-deductible VAT take the numbers after the last row:
    // line numbers have three digits.
    int giroconti = 0;
    // Each VAT row with column 6 filled will need one transfer line. With 989 accounting rows and
    // 10 such lines the total is 999 and passes; with 990 rows it is 1000 and is refused.
    for (int r = 1; r < vsIVA->Rows(); ++r)
        if (!vsIVA->TextMatrix(r, 6).trimmed().isEmpty()) ++giroconti;
    if (vsMovimenti->Rows() - 1 + giroconti > 999) {
        rifiuto(troppeRighe, nullptr);
        m_eventi->FocusDaCodice(vsMovimenti);
        return false;
    }
    // The row check is on unless this standard reference holds 1. It compares the texts exactly
    // and refuses at the first row whose causal differs from the header's.
    if (vb::AsText(objRiferimentiStandard->GetRiferimentoStandard(
            Variant(QStringLiteral("Prima nota no avvisi causale diversa testata")))) != QLatin1String("1")) {
        const QString causale = txtCodCausale->text();
        for (int r = 1; r < vsMovimenti->Rows(); ++r) {
            const QString rigaCausale = vsMovimenti->TextMatrix(r, 4);
            if (rigaCausale == causale) continue;
            return rifiuto(QStringLiteral("La causale indicata nella riga ") + QString::number(r) +
                               QStringLiteral(" con codice '") + rigaCausale +
                               QStringLiteral("' è diversa da quella di testata '") + causale + QStringLiteral("'.") +
                               QChar(13) + QStringLiteral("Impossibile memorizzare."),
                           nullptr);
        }
    }

    // Registrations already printed or transferred.
    bool giornale = false, registri = false, quirn = false, ravo = false, sabeln = false, dortel = false;
    // The flags differ in weight. A printed journal blocks any save, printed VAT registers block
    // only changes to the data compared below, and a transfer merely asks for confirmation.
    if (IsRegistrazioneBloccata(giornale, registri, quirn, ravo, sabeln, dortel)) {
        if (giornale)
            return rifiuto(QStringLiteral("Registrazione già stampata su bollato.") + QChar(13) + kImpossibileMemorizzare,
                           nullptr);
        DatiIvaMemorizzati memorizzati;
        if (registri && SalvataggioPrimaNota::LeggiDatiIva(*objPrimaNota, txtNumeroReg->text(), memorizzati)) {
            // This object exists only for the comparison. Fields not filled here keep their
            // defaults, so a value that the comparison is to take into account must also be copied
            // here.
            RegistrazioneVideo video;
            QString codiceCliFor;
            GetCliForRegistrazione(video.indicatoreCliFor, codiceCliFor);
            video.codiceCliFor = Variant(codiceCliFor);
            video.competenzaIva = txtCompetenzaIva->Text();
            video.dataDoc = dataDoc;
            video.dataReg = dataReg;
            video.numeroDoc = txtNumeroDoc->text();
            video.protocollo = txtProtocollo->text();
            video.codCausale = txtCodCausale->text();
            video.serieDoc = txtSerieDoc->text();
            video.registroIva = txtRegistroIva->text();
            video.codValuta = txtCodValuta->text();
            video.cambio = txtCambio->Text();
            const QString variazione = SalvataggioPrimaNota::VariazioneStampataIva(video, memorizzati,
                                                                                  mrc::Decimali_Cambi);
            // An empty text means that no difference was found. Otherwise it names the change and
            // becomes the first line of the refusal.
            if (!variazione.isEmpty())
                return rifiuto(variazione + QChar(13) + kImpossibileMemorizzare, nullptr, false);
        }
        const QString trasferita = QStringLiteral("Registrazione già trasferita con il programma trasferimenti ");
        const QString continuare = QStringLiteral(". Vuoi continuare");
        // Each transfer has its own question, so a registration sent to two programs needs two
        // confirmations.
        if (quirn && !avviso(trasferita + QStringLiteral("Quirn") + continuare)) return false;
        if (ravo && !avviso(trasferita + QStringLiteral("Ravo") + continuare)) return false;
        if (sabeln && !avviso(trasferita + QStringLiteral("Sabeln") + continuare)) return false;
        if (dortel && !avviso(trasferita + QStringLiteral("Dortel") + continuare)) return false;
    }

    // Balance, document and dates.
    const QString proseguire = QStringLiteral("Vuoi proseguire con il salvataggio dei dati?");
    // No by default: a second Enter must not store an unbalanced entry.
    if (!lblQuadratura->isHidden() &&
        !avviso(QStringLiteral("Attenzione manca quadratura. ") + proseguire, true, vbDefaultButton2))
        return false;
    // The zeros are required, because ContaRigheDareAvere only adds. When both counts stay at
    // zero, the message names the debit side.
    qint32 righeDare = 0, righeAvere = 0;
    ContaRigheDareAvere(righeDare, righeAvere);
    if ((righeDare == 0 || righeAvere == 0) &&
        !avviso(QStringLiteral("Attenzione manca il sottoconto ") +
                (righeDare == 0 ? QStringLiteral("dare") : QStringLiteral("avere")) + QStringLiteral(". ") + proseguire))
        return false;
    Variant altra(txtNumeroReg->text());
    if (Verifica_documento_gia_registrato(altra) &&
        !avviso(QStringLiteral("Attenzione esiste già in prima nota una registrazione con i medesimi dati con numero '") +
                vb::AsText(altra) + QStringLiteral("'.") + QChar(13) + proseguire))
        return false;
    // The party is looked for in column 3 of row 1 alone; a code on a later row does not prevent
    // the question. Row 1 is sure to exist, since an empty grid was refused above.
    if (unoDi(tr, {"1", "2", "5"}) && unoDi(str_TipoCausale, {"0", "1", "5", "6", "7", "8"}) &&
        vsMovimenti->TextMatrix(1, 3).trimmed().isEmpty() &&
        !avviso(QStringLiteral("Attenzione con questo tipo di causale per la stampa corretta dei registri IVA è "
                               "richiesta l'indicazione del cliente/fornitore sulla prima riga. Vuoi proseguire "
                               "ugualmente con il salvataggio dei dati?")))
        return false;
    Variant ultimaStampa, inizioValida, fineValida;
    // The dates are compared only if the registration date is complete, since the conversion below
    // relies on it. Each stored date is tested as well, so an unset one raises no question.
    if (objProgAzienda->GetProgressiviPrimaNota(ultimaStampa, inizioValida, fineValida) && dataRegValida) {
        const QDate registrazione = ComeData(dataReg);
        const QString ugualmente = QStringLiteral("Vuoi proseguire ugualmente con il salvataggio dei dati?");
        const auto data = [](const Variant& v) { return vb::DateValue(v).date(); };
        const auto testo = [](const Variant& v) { return vb::Format(v, QStringLiteral("dd/mm/yyyy")); };
        // The day of the last printing counts as already printed: after a print up to the 31st, a
        // registration of the 31st raises the question and one of the 1st does not.
        if (vb::IsDate(ultimaStampa) && registrazione <= data(ultimaStampa) &&
            !avviso(QStringLiteral("Attenzione la data di registrazione è minore o uguale alla data di ultima stampa "
                                   "del libro giornale ") +
                    testo(ultimaStampa) + QChar(13) + ugualmente))
            return false;
        // The validity period concerns new registrations only, so changing an old one raises no
        // question about it. Both end days lie inside the period.
        if (NuovaRegistrazione()) {
            if (vb::IsDate(inizioValida) && registrazione < data(inizioValida) &&
                !avviso(QStringLiteral("Attenzione la data di registrazione è minore della data di inizio validità "
                                       "della prima nota ") +
                        testo(inizioValida) + QChar(13) + ugualmente))
                return false;
            if (vb::IsDate(fineValida) && registrazione > data(fineValida) &&
                !avviso(QStringLiteral("Attenzione la data di registrazione è maggiore della data di fine validità "
                                       "della prima nota ") +
                            testo(fineValida) + QChar(13) + ugualmente,
                        false))
                return false;
        }
    }

    // Currency.
    if (txtCambio->Text().trimmed().isEmpty()) txtCambio->SetText(mcr::FormattaCambio(Variant(1.0)));
    // The currency of account is discouraged rather than forbidden. An empty code passes without a
    // question, and any answer but yes goes back to the currency field.
    const QString valuta = txtCodValuta->text();
    if (!valuta.isEmpty() && valuta == mrc::CodiceValuta_EURO) {
        Beep();
        if (MsgBox(QStringLiteral("Il codice valuta indicato è uguale al codice della 'Valuta di conto', in questo "
                                  "caso si consiglia di lasciare il campo codice valuta vuoto.") +
                       QStringLiteral("\r\n") + QStringLiteral("Si desidera proseguire ugualmente?"),
                   vbYesNo + vbQuestion, titolo) != vbYes) {
            Beep();
            mfc::ImpostaFocus(txtCodValuta);
            return false;
        }
    }
    return true;
}

// Gathers the flags of all rows; one marked row is enough to set a flag for the whole
// registration. The result is true if at least one flag is set, and the six arguments tell which.
bool frmPrimaNota::IsRegistrazioneBloccata(bool& StampataGiornale, bool& StampataIva, bool& TrasfQuirn,
                                           bool& TrasfRavo, bool& TrasfSabeln, bool& TrasfDortel) const {
    // The flags are only ever raised below, so values left by the caller must be cleared first.
    StampataGiornale = StampataIva = TrasfQuirn = TrasfRavo = TrasfSabeln = TrasfDortel = false;
    const auto indicatori = [&](const QString& s) {
        // The position matters as much as the letter: R counts only as the first character and G
        // only as the second, so a text beginning with RG sets both flags. Shorter texts are
        // accepted and simply set less.
        if (s.size() > 0 && s.at(0) == QLatin1Char('R')) StampataIva = true;
        if (s.size() > 1 && s.at(1) == QLatin1Char('G')) StampataGiornale = true;
    };
    for (const FlexGrid* g : {vsMovimenti, vsIVA})
        for (int r = 1; r < g->Rows(); ++r) {
            // Both grids are read with the same column numbers: 8 for the flag text and 10 to 13
            // for the transfers. Moving one of these columns in either grid would break the check.
            indicatori(g->TextMatrix(r, 8));
            const auto uno = [&](int c) { return g->TextMatrix(r, c) == QLatin1String("1"); };
            TrasfQuirn = TrasfQuirn || uno(10);
            TrasfRavo = TrasfRavo || uno(11);
            TrasfSabeln = TrasfSabeln || uno(12);
            TrasfDortel = TrasfDortel || uno(13);
        }
    // The transfer lines are not in the grids, so their flags come from the array filled at
    // loading, which starts at element 1. The second bound guards against a count larger than the
    // array.
    for (int i = 1; i <= int_NumIndicatoriGiroconto && i < int(arr_IndicatoriGiroconto.size()); ++i)
        indicatori(arr_IndicatoriGiroconto[i]);
    return StampataGiornale || StampataIva || TrasfQuirn || TrasfRavo || TrasfSabeln || TrasfDortel;
}

// Rewrites the flag text in place through the save module, which also receives the causal's
// accounting mode; the window itself stays unchanged.
void frmPrimaNota::AggiornaStringa10Indicatori(QString& indicatori) const {
    indicatori = SalvataggioPrimaNota::AggiornaStringa10Indicatori(indicatori, str_OperativitaContabile);
}

} // namespace ravo::client
