// The posting of a supplier transfer list: one registration of the list's due
// dates against the bank, each due date paid and flagged, the list flagged; all in
// one transaction so that a list is never half posted.
#include "core/modComuniRavo.h"
#include "core/modRavoServer.h"
#include "db/Recordset.h"
#include "duedates/clsDistinteBonifici.h"
#include "duedates/clsElaboraFatture.h"
#include "duedates/clsSaldaconto.h"
#include "duedates/clsScadenze.h"
#include "journal/clsPrimaNota.h"
#include "registry/clsClientiFornitori.h"
#include "runtime/VbRuntime.h"
#include "setup/clsBancheAzienda.h"
#include "ui/UserInterface.h"
#include <optional>
#include <vector>

namespace ravo {

using namespace modComuniRavo;

namespace {

// Null, empty and blank values all come out as an empty string, so the fallbacks below need only
// an isEmpty() test.
QString testo(const Variant& v) { return v.isNull() || v.isEmpty() ? QString() : vb::AsText(v).trimmed(); }

// One selected due date, copied out of the recordset so that the posting loop can run its own
// statements without a cursor open on the rows it changes.
struct Bonifico {
    qint32 numero = 0;
    QString codice, valuta;
    double cambio = 1;
    Variant numeroDocumento, serie, dataDocumento, dataScadenza;
    Currency importo;   // what the list transfers, negative as the due date
};

} // namespace

QString clsElaboraFatture::DescrizioneBonifico(const Variant& NumeroDocumento, const Variant& Serie,
                                               const Variant& DataDocumento) {
    const qint32 numero = ConvertiInLong(NumeroDocumento);
    const QString data = testo(FormattaDataBreve(DataDocumento));
    if (numero == 0) return QStringLiteral("Bon.FT ") + data;
    return QStringLiteral("Bon.FT ") + QString::number(numero) + FormattaSerieDocumento(Serie) + u' ' + data;
}

// Returns how many journal rows were written, the fee and bank rows included: three due dates with
// fees give 3 + 1 + 1 = 5. The result is 0 when the list is refused or a due date cannot be
// closed.
qint32 clsElaboraFatture::ContabilizzaDistintaBonifici(
    modRavoServer::BarraStato* objFormAttiva, clsPrimaNota& objPrimaNota, clsCausaliContabili& objCausaliContabili,
    clsClientiFornitori& objClientiFornitori, clsTabRiferimenti* /*objTabRiferimenti*/, clsBancheAzienda& objBancheAzienda,
    clsDistinteBonifici& objDistinteBonifici, clsSaldaconto& objSaldaconto, clsScadenze& objScadenze,
    const Variant& Numero_Distinta, const Variant& /*avar_ClientiStandard*/, const Variant& avar_FornitoriStandard,
    const Variant& CodiceCausale_BonificiFornitori, const Variant& ContoPrimaNota_ContoBanca,
    const Variant& ContoPrimaNota_CommissioniBancarie, const Currency& commissioniBancarie,
    Variant& numeroNuovaRegistrazione, const Variant& clientID, qint32 hWnd) {
    const Variant lista(ConvertiInLong(Numero_Distinta));
    const QString esecuzione = objDistinteBonifici.GetDataEsecuzione(lista);
    // Null when the list has no execution date. The same D dates the journal rows, the closing of
    // each due date and the list itself.
    const Variant D = esecuzione.isEmpty() ? Variant::null()
                                           : Variant(QDate::fromString(esecuzione, QStringLiteral("dd/MM/yyyy")));
    const QString SB = objDistinteBonifici.GetSottocontoBancaDistinta(lista);
    // A provisional value: the rows are written under the N that NuovaRegistrazione hands to the
    // body, and that number replaces this one on success. When the function returns 0 the caller
    // keeps the provisional number.
    numeroNuovaRegistrazione = objPrimaNota.GetNumeroNuovaRegistrazionePrimaNota();
    MousePointerClessidra();

    // The list's due dates, read inside the posting's transaction.
    const auto leggiBonifici = [&] {
        // All rows are gathered before the first is posted, so closing and flagging due dates
        // cannot alter the selection being walked.
        std::vector<Bonifico> bonifici;
        db::Recordset rs;
        // A null amount on the list's row falls back to the due date's own residual, the SQL put
        // in place of %1. Due dates already posted or suspended drop out without a message, a null
        // flag counting as 0. The list's row order becomes the journal's.
        rs.Open(QStringLiteral("SELECT s.[Numero Progressivo], s.[Codice Cliente], s.[Codice valuta], s.[Cambio], "
                               "s.[Numero Documento], s.[Serie], s.[Data Documento], s.[Data Scadenza], "
                               "coalesce(r.[Importo], %1) FROM [Distinte Bonifici] d "
                               "INNER JOIN [Distinte Bonifici Righe] r ON r.[Numero Distinta] = d.[Numero Distinta] "
                               "INNER JOIN [Scadenziario] s ON s.[Numero Progressivo] = r.[Numero Progressivo] "
                               "WHERE d.[Numero Distinta] = ? AND s.[Tipo] IN ('FO', 'F') AND s.[Tipo di Effetto] = 'BO' "
                               "AND coalesce(s.[Contabilizzato], 0) = 0 AND coalesce(s.[Sospeso], 0) = 0 "
                               "AND coalesce(s.[Flag Unificata], 0) IN (0, 1) ORDER BY r.[Progressivo Riga]")
                    .arg(clsDistinteBonifici::SqlResiduo(QStringLiteral("s"))),
                cn, db::CursorType::ForwardOnly, db::LockType::ReadOnly, {lista});
        for (; !rs.Eof(); rs.MoveNext()) {
            Bonifico b;
            b.numero = ConvertiInLong(rs.Fields(0).Value());
            b.codice = testo(rs.Fields(1).Value());
            b.valuta = testo(rs.Fields(2).Value());
            // A missing or zero exchange rate counts as 1, because the rate later goes to
            // DividiImporto as the divisor.
            const double c = rs.Fields(3).Value().isNull() ? 1.0 : ConvertiInDouble(rs.Fields(3).Value());
            b.cambio = c == 0 ? 1.0 : c;
            b.numeroDocumento = rs.Fields(4).Value();
            b.serie = rs.Fields(5).Value();
            b.dataDocumento = rs.Fields(6).Value();
            b.dataScadenza = rs.Fields(7).Value();
            b.importo = ConvertiInCurrency(rs.Fields(8).Value());
            bonifici.push_back(std::move(b));
        }
        return bonifici;
    };

    // The bank: the presentation bank's account, else the standard one; the list's own wins.
    QString banca = SB;
    if (banca.isEmpty()) {
        QString codiceBanca, codiceAgenzia;
        objDistinteBonifici.GetDatiBancaAgenziaPresDistintaBonifici(lista, codiceBanca, codiceAgenzia);
        banca = testo(objBancheAzienda.GetSottocontoBanca(Variant(codiceBanca), Variant(codiceAgenzia)));
        if (banca.isEmpty()) banca = testo(ContoPrimaNota_ContoBanca);
    }
    const QString alDi = QStringLiteral("Bonifico al ") + testo(FormattaDataBreve(D));

    // Notices raised during the posting are held here and shown only after the transaction has
    // ended, so no dialog keeps its locks waiting on the user.
    AvvisiDifferiti avvisi;
    qint32 righe = 0;
    qint32 numero = 0;
    // The body can only answer true or false, so the reason for a refusal travels out through this
    // variable and is told to the user afterwards.
    enum class Rifiuto { Nessuno, GiaContabilizzata, NienteDaContabilizzare } rifiuto = Rifiuto::Nessuno;
    try {
        numero = NuovaRegistrazione(objPrimaNota, avvisi, [&](qint32 N) {
            // Reset inside the body, so that a repeated run would number its rows from 1 again and
            // not inherit an earlier refusal.
            righe = 0;
            rifiuto = Rifiuto::Nessuno;
            // The list marked posted first, on the condition that it was not: a second
            // workstation posting it waits here and then finds it posted.
            if (cn->Execute(QStringLiteral("UPDATE [Distinte Bonifici] SET [Contabilizzata] = 1 "
                                           "WHERE [Numero Distinta] = ? AND coalesce([Contabilizzata], 0) = 0"),
                            {lista}) == 0 &&
                objDistinteBonifici.ExistNumeroDistinta(lista)) {
                // Zero rows updated also happens when the list number does not exist. That case
                // passes this test, finds no due dates and ends as NienteDaContabilizzare.
                rifiuto = Rifiuto::GiaContabilizzata;
                return false;
            }
            Currency totale;
            for (Bonifico& b : leggiBonifici()) {
                // At most what is left of the due date, read under its lock: what the
                // journal paid meanwhile is not paid again.
                const std::optional<Currency> residuo = objSaldaconto.BloccaResiduo(b.numero);
                // With -100 on the list and -60 left, -60 is posted. No residual at all counts as
                // zero.
                b.importo = clsSaldaconto::EntroResiduo(b.importo, residuo.value_or(Currency()));
                // Skipped before ++righe, so a due date with nothing left leaves no gap in the row
                // numbers and is neither closed nor flagged here.
                if (b.importo.isZero()) continue;
                QString conto = testo(objClientiFornitori.GetSottocontoCliFor(Variant("F"), Variant(b.codice)));
                if (conto.isEmpty()) conto = testo(avar_FornitoriStandard);
                if (objFormAttiva)
                    objFormAttiva->MsgBar(QStringLiteral("Elaborazione Bonifico Bancario n. ") + QString::number(b.numero) +
                                              QStringLiteral(" con scadenza ") + testo(FormattaData(b.dataScadenza)),
                                          1);
                // The supplier is debited; the minus sign turns the negative due date into a
                // positive amount.
                RigaAutomaticaPrimaNota r =
                    RigaSenzaIva(N, D, ++righe, "D", conto, CodiceCausale_BonificiFornitori,
                                 DescrizioneBonifico(b.numeroDocumento, b.serie, b.dataDocumento), -b.importo);
                r.IndClienteFornitoreTmp = Variant(QStringLiteral("F"));
                r.CodClienteFornitoreTmp = Variant(b.codice);
                r.ValutaTmp = Variant(b.valuta);
                r.CambioTmp = b.cambio;
                r.KeyScadenzeTmp = b.numero;
                ScriviRecordPrimaNota(objPrimaNota, objCausaliContabili, r, clientID, hWnd, true);
                // The bank pays the account-currency value of each row.
                double cambio = b.cambio;
                // Each row is rounded before it is summed. With rounding to cents, two rows of
                // 10.00 at rate 3 give 3.33 + 3.33 = 6.66, not the 6.67 of the rounded sum.
                totale += ArrotondaImporto(Variant(DividiImporto(-b.importo, cambio)));
                if (!objSaldaconto.ChiudiScadenza(b.numero, b.importo, Variant(N), D, Variant(QStringLiteral("Bonifico")),
                                                  true, objScadenze, clientID, hWnd, avvisi))
                    return false;
                Aggiorna_Campo_Effetto_Contabilizzato(Variant(b.numero), true);
            }
            if (righe == 0) {
                // The list was marked posted at the start of this body, so it must end with false
                // here; true would keep that mark on a list with no rows.
                rifiuto = Rifiuto::NienteDaContabilizzare;
                return false;
            }
            // Fees get their own debit row and are added to the bank's credit, which keeps the
            // registration balanced: transfers of 500 and 250 with fees of 2 credit the bank 752.
            if (commissioniBancarie != Currency()) {
                RigaAutomaticaPrimaNota r = RigaSenzaIva(N, D, ++righe, "D", testo(ContoPrimaNota_CommissioniBancarie),
                                                         CodiceCausale_BonificiFornitori, alDi, commissioniBancarie);
                ScriviRecordPrimaNota(objPrimaNota, objCausaliContabili, r, clientID, hWnd, true);
            }
            // Written last, since totale is complete only after the loop.
            RigaAutomaticaPrimaNota r = RigaSenzaIva(N, D, ++righe, "A", banca, CodiceCausale_BonificiFornitori, alDi,
                                                     totale + commissioniBancarie);
            ScriviRecordPrimaNota(objPrimaNota, objCausaliContabili, r, clientID, hWnd, true);
            objPrimaNota.AggiornaProgressiviPrimaNota(Variant(N), D, Variant("0"), Variant("00"), Variant(QString()),
                                                     Variant(0), D, Variant(0), clientID, hWnd);
            // The list keeps the registration number padded to five digits: 42 is stored as
            // "00042".
            objDistinteBonifici.AggiornaDistintaContabilizzata(lista, true,
                                                               Variant(vb::Format(Variant(N), QStringLiteral("00000"))), D);
            return true;
        });
    } catch (...) {
        // The same clean-up as on the normal path, done before the exception goes on to the
        // caller.
        MousePointerDefault();
        avvisi.Mostra();
        throw;
    }
    MousePointerDefault();
    avvisi.Mostra();
    if (rifiuto != Rifiuto::Nessuno) {
        Beep();
        MsgBox(rifiuto == Rifiuto::GiaContabilizzata
                   ? QStringLiteral("Attenzione, distinta già contabilizzata. Impossibile proseguire.")
                   : QStringLiteral("Per la distinta indicata non è stata trovata nessuna scadenza contabilizzabile, "
                                    "impossibile eseguire la contabilizzazione."),
               vbExclamation,
               objPrimaNota.TitoloFinestra.isEmpty() ? QStringLiteral("Contabilizzazione distinta bonifici")
                                                     : objPrimaNota.TitoloFinestra);
        return 0;
    }
    // Reached with no refusal set, for instance when ChiudiScadenza returned false; the deferred
    // notices above are then the only message shown here.
    if (numero == 0) return 0;
    numeroNuovaRegistrazione = Variant(numero);
    return righe;
}

} // namespace ravo
