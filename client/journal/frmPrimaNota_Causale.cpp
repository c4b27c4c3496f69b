// The journal-entry window and its causal: applying a causal's parameters to
// the window, the states of the row's account fields, and the proposals of
// accounts and descriptions made while the rows are typed.
#include "common/modComuniRavo.h"
#include "fields/modFormattazioneCampi.h"
#include "frmPrimaNota.h"
#include "controls/FlexGrid.h"
#include "inputs/TextBoxDate.h"
#include "journal/clsCausaliContabili.h"
#include "journal/clsPianoConti.h"
#include "registry/clsClientiFornitori.h"
#include "runtime/VbRuntime.h"
#include "setup/clsParametriAzienda.h"
#include "setup/clsTabRiferimenti.h"
#include "ui/UserInterface.h"
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace ravo::client {

namespace mfc = modFormattazioneCampi;
namespace mcr = modComuniRavo;

namespace {

// Label and field go through the same call, so a caller decides once for the pair whether it is
// open or closed.
void stato(QWidget* etichetta, QWidget* campo, bool abilitato) {
    for (QWidget* c : {etichetta, campo}) {
        if (abilitato) mfc::AbilitaControllo(c);
        else mfc::DisabilitaControllo(c, false);
    }
}

} // namespace

// Reads a causal's parameters into the window's members, then opens or closes fields, shows the
// VAT account and proposes the competence date from them. The result tells whether the causal may
// be used. Apart from the refusal at the top, a false result comes only after everything has been
// applied, so the window already shows the refused causal and the caller decides what follows. The
// loading of a stored registration calls this without looking at the result.
bool frmPrimaNota::ImpostaOperativitàCausale(const QString& codiceCausale) {
    // Nothing has changed when this branch returns: members, arrays and fields still hold what
    // they held before. Case and outer blanks are ignored. An empty reversal code switches the
    // test off; otherwise an empty causal would match it.
    if (!str_CausStornoIvaInded.isEmpty() &&
        codiceCausale.trimmed().compare(str_CausStornoIvaInded.trimmed(), Qt::CaseInsensitive) == 0) {
        Beep();
        MsgBox(QStringLiteral("Causale Storno IVA indetraibile non utilizzabile manualmente."), vbExclamation,
               windowTitle());
        return false;
    }

    Variant descrizione, tipoRegistro, tipoCausale, partite, contabile, intra, serie, registroProposto, quadratura,
        posContr, nonUtilizzata, insoluto, cespiti, tipoRegSemp, regSemp, sottocontoRsm, intAut;
    // The three arrays are filled in place and outlive the call: ImpostaStatoDareAvere and
    // ProponiDareAvere read the proposed accounts while rows are typed, and IncoerenzaContiAmmessi
    // reads the admitted ones.
    objCausaliContabili->GetParametriCausale(Variant(codiceCausale), descrizione, tipoRegistro, tipoCausale, partite,
                                             contabile, intra, serie, registroProposto, quadratura,
                                             arr_SottocontiPropostiDare, arr_SottocontiPropostiAvere,
                                             arr_SottocontiAmmessi, posContr, nonUtilizzata, insoluto, cespiti,
                                             tipoRegSemp, regSemp, sottocontoRsm, intAut);
    str_DescrizioneCausale = vb::AsText(descrizione);
    str_TipoRegistroIva = vb::AsText(tipoRegistro);
    str_TipoCausale = vb::AsText(tipoCausale);
    str_OperativitaPartite = vb::AsText(partite);
    str_OperativitaContabile = vb::AsText(contabile);
    str_OperativitaIntra = vb::AsText(intra);
    str_SerieProposta = vb::AsText(serie);
    str_RegistroIVAProposto = vb::AsText(registroProposto);
    str_IndQuadratura = vb::AsText(quadratura);
    str_PosContrClifor = vb::AsText(posContr);
    str_FlagNonUtilizzata = vb::AsText(nonUtilizzata);
    str_FlagInsoluto = vb::AsText(insoluto);
    str_OperativitaCespiti = vb::AsText(cespiti);
    str_TipoRegistroIVACRSemp = vb::AsText(tipoRegSemp);
    str_RegistroIVACRSemp = vb::AsText(regSemp);
    str_SottocontoIVARSM = vb::AsText(sottocontoRsm);
    str_OperativitaIntAut = intAut;
    bool usabile = true;

    txtDesCausale->setText(str_DescrizioneCausale);
    if (str_FlagNonUtilizzata == QLatin1String("1")) usabile = false;
    // A proposed register that converts to zero, such as 00, is replaced by 01.
    if (mcr::ConvertiInCurrency(Variant(str_RegistroIVAProposto)) == Currency()) str_RegistroIVAProposto = QStringLiteral("01");

    // Header fields and VAT frame by the register type.
    struct Stati { bool iva, registro, protocollo, esteso, competenza; };
    // This is a reference to the member, not a copy, so a change to the member further down would
    // change the later tests too.
    const QString& t = str_TipoRegistroIva;
    bool noto = true;
    Stati s{};
    if (t.isEmpty() || t == QLatin1String("0")) s = {false, false, false, false, false};
    else if (t == QLatin1String("1") || t == QLatin1String("3") || t == QLatin1String("5") || t == QLatin1String("6"))
        s = {true, true, false, false, true};
    else if (t == QLatin1String("2") || t == QLatin1String("8")) s = {true, true, true, true, true};
    else if (t == QLatin1String("4")) s = {false, true, false, false, true};
    else noto = false;
    // A type outside the lists, such as 7 or 9, leaves the VAT frame and these header fields in
    // the state they already had. Type 4 is the mixed case: register and competence open, VAT
    // frame closed.
    if (noto) {
        if (s.iva) AbilitaCampiIva();
        else DisabilitaCampiIva();
        stato(lblRegistroIva, txtRegistroIva, s.registro);
        stato(lblProtocollo, txtProtocollo, s.protocollo);
        stato(lblNumeroDocEsteso, txtNumeroDocEsteso, s.esteso);
        if (vb::AsText(str_GestDataCompetenzaIVA) == QLatin1String("1"))
            stato(lblCompetenzaIva, txtCompetenzaIva, s.competenza);
    }

    // The VAT ledger account and its side.
    Variant sottoconto, dareAvere;
    if (objTabRiferimenti->GetSottocontoIvaCausale(Variant(str_TipoRegistroIva), Variant(str_TipoCausale), sottoconto,
                                                   dareAvere)) {
        str_SottocontoIva = vb::AsText(sottoconto);
        str_DareAvereIva = vb::AsText(dareAvere);
        // The RSM account replaces only what is shown; str_SottocontoIva keeps the account of the
        // reference table. The field's text is account, blank and description, and the save check
        // looks for the account in its first seven characters.
        const QString mostrato =
            bool_ContabilitaRSM && !str_SottocontoIVARSM.isEmpty() ? str_SottocontoIVARSM : str_SottocontoIva;
        txtCIva->setText(mostrato + QLatin1Char(' ') + objPianoConti->GetDescrizioneSottoconto(Variant(mostrato)));
        txtDareAvereIva->setText(str_DareAvereIva);
    } else {
        Beep();
        MsgBox(QStringLiteral("Errore durante la consultazione del sottoconto IVA"), vbExclamation, windowTitle());
        // A failed lookup warns and empties both fields, but does not by itself make the causal
        // unusable. A save with VAT rows is stopped later, when Verifica_campi_obbligatori finds
        // no account here.
        txtCIva->clear();
        txtDareAvereIva->clear();
    }
    if (txtDareAvereIva->text() == QLatin1String("#")) usabile = false;

    // Accounting competence: open only for a closing causal, up to the fiscal year's end.
    if (str_OperativitaContabile == QLatin1String("0") || str_OperativitaContabile == QLatin1String("1")) {
        stato(lblDataComp, txtDataComp, false);
        // Clearing this text does more than tidy up: Verifica_campi_obbligatori demands a
        // competence date, and checks its upper limit, only while this member holds a date.
        str_DataLogicaChiusuraBilancio.clear();
        txtDataComp->SetText(QStringLiteral("__/__/____"));
    } else if (str_OperativitaContabile == QLatin1String("2")) {
        stato(lblDataComp, txtDataComp, true);
        str_DataLogicaChiusuraBilancio =
            vb::AsText(objParametriAzienda->GetDataLogicaChiusuraBilancio(Variant(str_MeseChiusuraFiscale)));
        // The proposed date is the limit itself, which the save check still accepts; only a later
        // day is refused.
        txtDataComp->SetText(vb::Format(Variant(str_DataLogicaChiusuraBilancio), QStringLiteral("dd/mm/yyyy")));
    }

    // The company must keep a register of the causal's kind.
    struct Registro { const char* tipi; const Variant* numero; const char* messaggio; };
    // Each entry pairs register types, one character each, with the member that holds the number
    // of registers of that kind. The entries point to the members, so the loop reads their current
    // values.
    const Registro registri[] = {
        {"167", &str_NumRegIVAVendite, "Causale non utilizzabile, numero registri IVA vendite = 0 in parametri azienda"},
        {"289", &str_NumRegIvaAcquisti,
         "Causale non utilizzabile, numero registri IVA acquisti = 0 in parametri azienda."},
        {"3", &str_NumRegIVACorrispScorp,
         "Causale non utilizzabile, numero registri IVA corrispettivi in scorporo = 0 in parametri azienda."},
        {"4", &str_NumRegIVACorrispVentil,
         "Causale non utilizzabile, numero registri IVA corrispettivi in ventilazione = 0 in parametri azienda."},
        {"5", &str_NumRegIVASospensione,
         "Causale non utilizzabile, numero registri IVA corrispettivi in sospensione = 0 in parametri azienda."},
    };
    // The length test is needed because contains also finds an empty text: a causal without a VAT
    // register would match the first entry. No type stands in two entries, so the loop can stop at
    // its first match.
    if (t.size() == 1)
        for (const Registro& r : registri) {
            if (!QString::fromLatin1(r.tipi).contains(t)) continue;
            if (mcr::ConvertiInCurrency(*r.numero) == Currency()) {
                Beep();
                MsgBox(QString::fromUtf8(r.messaggio), vbExclamation, windowTitle());
                usabile = false;
            }
            break;
        }
    // The same length test as above, for the same reason. The colon and the semicolon are causal
    // types of their own, like the digits before them.
    if (t == QLatin1String("3") && str_TipoCausale.size() == 1 && QStringLiteral("4789:;").contains(str_TipoCausale)) {
        Beep();
        MsgBox(QStringLiteral("Non si possono registrare corrispettivi in scorporo con IVA ad esigibilità differita se il") +
                   QChar(13) + QStringLiteral("numero dei registri IVA vendite in liquidazione è maggiore di 0."),
               vbExclamation, windowTitle());
        usabile = false;
    }

    const qint32 intAutNumero = mcr::ConvertiInLong(str_OperativitaIntAut);
    cmdGenFatIntAut->setVisible(intAutNumero >= 1 && intAutNumero <= 5);
    // The proposed accounts have just changed, so the state of the two account fields must be
    // worked out again for the current row.
    ImpostaStatoDareAvere();
    return usabile;
}

// Opens or closes the debit and credit fields for the row being typed. Rows includes the heading,
// so it is also the index of the next row: a heading and two entered rows give 3, and element 3 of
// each array decides. An asterisk there closes that side.
void frmPrimaNota::ImpostaStatoDareAvere() {
    const int n = vsMovimenti->Rows();
    if (n < 1) return;
    // The causal proposes ten rows; from the eleventh on both sides are free.
    const bool saltaDare = n <= 10 && vb::AsText(arr_SottocontiPropostiDare[n]) == QLatin1String("*");
    const bool saltaAvere = n <= 10 && vb::AsText(arr_SottocontiPropostiAvere[n]) == QLatin1String("*");
    if (saltaDare) mfc::DisabilitaControllo(txtDare, true);
    else mfc::AbilitaControllo(txtDare);
    if (saltaAvere) mfc::DisabilitaControllo(txtAvere, true);
    else mfc::AbilitaControllo(txtAvere);
}

QString frmPrimaNota::ProponiDareAvere(const QString& lato) {
    const int n = vsMovimenti->Rows();
    if (n < 1 || n > 10) return QString();
    QString proposta;
    if (lato == QLatin1String("D")) proposta = vb::AsText(arr_SottocontiPropostiDare[n]);
    else if (lato == QLatin1String("A")) proposta = vb::AsText(arr_SottocontiPropostiAvere[n]);
    else return QString();
    // The asterisk marks a closed side and is no account, so it must not reach the field. The
    // counterpart of the customer or supplier, when there is one, then takes precedence over the
    // causal's proposal.
    if (proposta == QLatin1String("*")) proposta.clear();
    const QString contropartita = ProponiContropartitaCostoRicavo(lato, n);
    if (!contropartita.isEmpty()) proposta = contropartita;
    return proposta;
}

QString frmPrimaNota::ProponiContropartitaCostoRicavo(const QString& lato, int riga) {
    const qint32 p = mcr::ConvertiInLong(Variant(str_PosContrClifor));
    if (p <= 0 || p > 10) return QString();
    // Positions count the proposed accounts left to right, top to bottom.
    const QString latoPosizione = p % 2 == 1 ? QStringLiteral("D") : QStringLiteral("A");
    // Odd positions are debit, even ones credit, and integer division gives the row: position 3 is
    // debit of row 2, since (3 + 1) / 2 is 2, and position 4 is credit of row 2, since 5 / 2 is
    // also 2. Positions 1 to 10 therefore cover the first five rows.
    if (latoPosizione != lato || (p + 1) / 2 != riga) return QString();
    QString indicatore, codice;
    GetCliForRegistrazione(indicatore, codice);
    if (codice.isEmpty()) return QString();
    return vb::AsText(objClientiFornitori->GetContropartitaCostoRicavo(Variant(indicatore), Variant(codice)));
}

QString frmPrimaNota::ProponiDescrizioneContabile() {
    // The description is drawn from the last row entered, not from the one being typed; with only
    // the heading there is nothing to draw on.
    const int r = vsMovimenti->Rows() - 1;
    if (r < 1) return QString();
    const QString kD = GetIndClienteFornitoreFast(vsMovimenti->TextMatrix(r, 0));
    const QString kA = GetIndClienteFornitoreFast(vsMovimenti->TextMatrix(r, 1));
    QString k;
    // Exactly one side must be a customer or supplier account. With both or neither, no single
    // party could give the name, and nothing is proposed.
    if (!kD.isEmpty() && kA.isEmpty()) k = kD;
    else if (kD.isEmpty() && !kA.isEmpty()) k = kA;
    else return QString();
    const QString codice = vsMovimenti->TextMatrix(r, 3).trimmed();
    const QString nome =
        codice.isEmpty() ? QString() : vb::AsText(objClientiFornitori->GetRagioneSocialeCliFor(Variant(k), Variant(codice)));
    const QString& t = str_TipoRegistroIva;
    // For these types the proposal is the party's name, empty if the row has no code. The next
    // group repeats the row's own description from column 6, and any other type proposes nothing.
    if (t == QLatin1String("1") || t == QLatin1String("2") || t == QLatin1String("5") || t == QLatin1String("6") ||
        t == QLatin1String("8"))
        return nome;
    if (t.isEmpty() || t == QLatin1String("0") || t == QLatin1String("3") || t == QLatin1String("4"))
        return vsMovimenti->TextMatrix(r, 6);
    return QString();
}

} // namespace ravo::client
