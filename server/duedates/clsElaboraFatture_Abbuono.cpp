// The write-off of a due date's residual: a two-line entry, the amount recorded as
// a payment on the due date, its paid amount realigned; all in one transaction, so
// an error never leaves a line without its payment or a payment without its entry.
#include "core/modComuniRavo.h"
#include "core/modRavoServer.h"
#include "db/Recordset.h"
#include "duedates/clsElaboraFatture.h"
#include "duedates/clsSaldaconto.h"
#include "duedates/clsScadenze.h"
#include "journal/clsPrimaNota.h"
#include "registry/clsClientiFornitori.h"
#include "runtime/VbRuntime.h"

namespace ravo {

using namespace modComuniRavo;

namespace {
// Null, Empty and blank-padded values all come out as trimmed text, so the later comparisons with
// "CL" and "FO" and the isEmpty tests need no separate Null case.
QString testo(const Variant& v) { return v.isNull() || v.isEmpty() ? QString() : vb::AsText(v).trimmed(); }
// Callers convert with vb::DateValue only after this answers True; the Null and Empty tests come
// first so that neither reaches the conversion.
bool eData(const Variant& v) { return !v.isNull() && !v.isEmpty() && vb::IsDate(v) && vb::DateValue(v).date().isValid(); }
} // namespace

// The due date is read and its account chosen before the transaction opens; all writing happens in
// the function handed to NuovaRegistrazione. Both early exits return 0 with nothing written, but
// only the wrong-type one leaves a warning. DareAvere_CliFor and DareAvere_Abbuono are used as
// given: the entry balances only when the caller passes opposite sides.
qint32 clsElaboraFatture::ContabilizzaAbbuono(
    modRavoServer::BarraStato* objFormAttiva, clsPrimaNota& objPrimaNota, clsCausaliContabili& objCausaliContabili,
    clsClientiFornitori& objClientiFornitori, clsSaldaconto& objSaldaconto, clsScadenze& objScadenze,
    const Variant& avar_ClientiStandard, const Variant& avar_FornitoriStandard, qint32 Numero_Progressivo_Scadenza_Partenza,
    const Currency& ImportoRegistrazione, const Variant& CodiceCausaleAbbuoni, const Variant& ContoPrimaNota_Abbuoni,
    const QString& DareAvere_CliFor, const QString& DareAvere_Abbuono, const Variant& clientID, qint32 hWnd,
    AvvisiDifferiti& avvisi) {
    QString tipo, codice, valuta, serie;
    Variant dataScadenza, dataDocumento;
    qint32 numeroDocumento = 0;
    double cambio = 1;
    {
        // The block ends the recordset's life before the transaction begins.
        db::Recordset rs;
        rs.Open(QStringLiteral("SELECT [Tipo], [Codice Cliente], [Codice valuta], [Cambio], [Numero Documento], [Serie], "
                               "[Data Scadenza], [Data Documento] FROM [Scadenziario] WHERE [Numero Progressivo] = ?"),
                cn, db::CursorType::ForwardOnly, db::LockType::ReadOnly, {Variant(Numero_Progressivo_Scadenza_Partenza)});
        if (rs.Eof()) return 0;
        tipo = testo(rs.Fields(0).Value());
        codice = testo(rs.Fields(1).Value());
        valuta = testo(rs.Fields(2).Value());
        const Variant c = rs.Fields(3).Value();
        // A missing rate counts as 1. The rate is document units per account unit, so 110 at 1.1
        // is posted as 100 in the account currency.
        cambio = c.isNull() || c.isEmpty() ? 1.0 : ConvertiInDouble(c);
        numeroDocumento = ConvertiInLong(rs.Fields(4).Value());
        serie = testo(rs.Fields(5).Value());
        dataScadenza = rs.Fields(6).Value();
        dataDocumento = rs.Fields(7).Value();
    }
    // Line 1 needs a customer or a supplier: anything else would post on no account.
    QString indicatore, conto;
    if (tipo == QLatin1String("CL")) {
        indicatore = QStringLiteral("C");
        conto = testo(avar_ClientiStandard);
    } else if (tipo == QLatin1String("FO")) {
        indicatore = QStringLiteral("F");
        conto = testo(avar_FornitoriStandard);
    } else {
        avvisi.Aggiungi(QStringLiteral("Impossibile registrare l'abbuono: la scadenza non è di un cliente o di un fornitore."),
                        QString());
        return 0;
    }
    // The customer's or supplier's own sub-account wins over the standard one, which stays only
    // when none is set.
    const QString proprio = testo(objClientiFornitori.GetSottocontoCliFor(Variant(indicatore), Variant(codice)));
    if (!proprio.isEmpty()) conto = proprio;

    if (objFormAttiva)
        objFormAttiva->MsgBar(QStringLiteral("Elaborazione abbuono relativo all'effetto N. ") +
                                  QString::number(Numero_Progressivo_Scadenza_Partenza) + QStringLiteral(" con scadenza ") +
                                  (eData(dataScadenza) ? vb::DateValue(dataScadenza).date().toString(QStringLiteral("dd/MM/yyyy"))
                                                       : QString()),
                              1);
    // The entry is dated on the document, or today when it has no valid date. documentoData stays
    // Null in that case, so today's date is never stored as the document's.
    const Variant dataRegistrazione(eData(dataDocumento) ? vb::DateValue(dataDocumento).date() : vb::Date().date());
    const Variant documentoData = eData(dataDocumento) ? Variant(vb::DateValue(dataDocumento).date()) : Variant::null();

    // This function can run more than once, with a higher number each time, when another
    // workstation takes the number first. Whatever depends on numero must therefore be built
    // inside it.
    return NuovaRegistrazione(objPrimaNota, avvisi, [&](qint32 numero) {
        auto riga = [&](int n, const QString& dareAvere, const QString& sottoconto, const char* descrizione, bool cliFor) {
            // "D" is only a placeholder, replaced just below by the side passed in. RigaSenzaIva
            // also presets the account currency and a document dated on the registration; the due
            // date's own values overwrite them, so ImportoRegistrazione is read in the due date's
            // currency.
            RigaAutomaticaPrimaNota r =
                RigaSenzaIva(numero, dataRegistrazione, n, "D", sottoconto, CodiceCausaleAbbuoni,
                             QString::fromLatin1(descrizione), ImportoRegistrazione);
            r.DareAvereTmp = Variant(dareAvere);
            if (cliFor) {
                r.IndClienteFornitoreTmp = Variant(indicatore);
                r.CodClienteFornitoreTmp = Variant(codice);
            }
            r.DataDocumentoTmp = documentoData;
            r.SerieDocumentoTmp = Variant(serie);
            r.NumeroDocumentoTmp = numeroDocumento;
            r.ValutaTmp = Variant(valuta);
            r.CambioTmp = cambio;
            // True makes the row insert-only: a key already stored raises the duplicate-key error
            // that NuovaRegistrazione needs to retry, instead of overwriting another entry's line.
            ScriviRecordPrimaNota(objPrimaNota, objCausaliContabili, r, clientID, hWnd, true);
        };
        riga(1, DareAvere_CliFor, conto, "Abbuono", true);
        // With 5.00 to write off, side "A" records a payment of -5.00, any other value 5.00.
        const Currency pagato = DareAvere_Abbuono == QLatin1String("A") ? -ImportoRegistrazione : ImportoRegistrazione;
        if (!objSaldaconto.ChiudiScadenza(Numero_Progressivo_Scadenza_Partenza, pagato, Variant(numero), dataRegistrazione,
                                          Variant(QStringLiteral("Abbuono")), false, objScadenze, clientID, hWnd, avvisi))
            return false;
        // Earlier payments count again.
        objScadenze.RiallineaImportoPagatoScadenza(Variant(Numero_Progressivo_Scadenza_Partenza));
        riga(2, DareAvere_Abbuono, testo(ContoPrimaNota_Abbuoni), "Abbuoni", false);
        // The counters move in the same transaction as the lines, so a rollback undoes both; "0"
        // and "00" are the register of a line without VAT.
        objPrimaNota.AggiornaProgressiviPrimaNota(Variant(numero), dataRegistrazione, Variant("0"), Variant("00"),
                                                 Variant(serie), Variant(numeroDocumento), documentoData, Variant(0),
                                                 clientID, hWnd);
        // True commits, and numero becomes the method's result.
        return true;
    });
}

} // namespace ravo
