/*
 * Sums a year's depreciation into a proposal and turns the proposal rows of one date and kind into
 * a journal registration. The two listing queries share the same joins and year filter, so the
 * dates offered match the proposal. The writer does not query the movements again: it reads the
 * proposal through PropostaContabilizzazione, whose column numbers follow the SELECT order. It
 * runs in its own transaction, taking a number, writing the lines and then updating the counters,
 * and starts over when that number turns out to be taken.
 */
#include "assets/clsCespitiContabilizza.h"
#include "core/modComuniRavo.h"
#include "db/DbError.h"
#include "duedates/clsElaboraFatture.h"
#include "journal/clsCausaliContabili.h"
#include "journal/clsPrimaNota.h"
#include "runtime/Currency.h"
#include "runtime/VbRuntime.h"
#include <vector>

namespace ravo {

namespace mcs = modComuniRavo;

namespace {

using P = PropostaContabilizzazione;

// The depreciation rows of a competence year (kinds 11 and 12).
const QString kRigheAmmortamento = QStringLiteral(
    "FROM [CespitiMovimentiRighe] r "
    "INNER JOIN [Cespiti] c ON c.[CodiceCespite] = r.[CodiceCespite] "
    "INNER JOIN [CespitiMovimentiTestate] t ON t.[NumeroMovimento] = r.[NumeroMovimento] "
    "INNER JOIN [Causali Cespiti] k ON k.[Codice] = t.[CausaleCespiti] "
    "INNER JOIN [CespitiCategorie] g ON g.[CodiceCategoria] = c.[CodiceCategoria] ");

// Holds one placeholder, so each query using it must bind exactly one value, the year. It relies
// on the aliases k and t of kRigheAmmortamento.
const QString kFiltroAnno = QStringLiteral("WHERE k.[TipoMovimentazione] IN (11, 12) AND year(t.[DataCompetenza]) = ? ");

// Null, empty and unreadable values all become an invalid QDate, and a time of day is dropped, so
// dates compare by day.
QDate Data(const Variant& v) {
    if (v.isNull() || v.isEmpty() || !vb::IsDate(v)) return QDate();
    return vb::DateValue(v).date();
}


} // namespace

Variant clsCespitiContabilizza::LocalizzaAmmDaContab(db::Recordset& T, const Variant& anno) {
    // The column order must stay that of PropostaContabilizzazione::Colonna, from IndNatura at 0
    // to DataReg at 13. Kind 11 takes the ordinary accounts and kind 12 the accelerated ones. The
    // account descriptions use LEFT JOIN so that an account without a description does not drop
    // its amount from the proposal. A Null exchange rate counts as 1 in the average.
    const QString sql =
        QStringLiteral(
            "SELECT g.[IndNatura] AS [IndNatura], "
            "CASE WHEN g.[IndNatura] = 0 THEN 'Materiale' ELSE 'Immateriale' END AS [DesNatura], "
            "g.[CodiceCategoria] AS [CodiceCategoria], g.[DescrizioneCategoria] AS [DescrizioneCategoria], "
            "k.[TipoMovimentazione] AS [TipoMovimentazione], "
            "CASE WHEN k.[TipoMovimentazione] = 11 THEN 'Ammort. Ordin.' ELSE 'Ammort. Anticip.' END AS [DesTipoAmm], "
            "CASE WHEN k.[TipoMovimentazione] = 11 THEN g.[SottCostoAmmOrd] ELSE g.[SottCostoAmmAnt] END AS [CDare], "
            "CASE WHEN k.[TipoMovimentazione] = 11 THEN g.[SottFondoAmmOrd] ELSE g.[SottFondoAmmAnt] END AS [cAvere], "
            "coalesce(sum(r.[ImportoMovimentoFisc]), 0) AS [Importo], "
            "CASE WHEN k.[TipoMovimentazione] = 11 THEN ViewDSCAO.[Descrizione] ELSE ViewDSCAA.[Descrizione] END AS [DesCDare], "
            "CASE WHEN k.[TipoMovimentazione] = 11 THEN ViewDSFAO.[Descrizione] ELSE ViewDSFAA.[Descrizione] END AS [DesCAvere], "
            "t.[CodiceValuta] AS [CodiceValuta], avg(coalesce(t.[Cambio], 1)) AS [Cambio], "
            "t.[DataCompetenza] AS [DataReg] ") +
        kRigheAmmortamento +
        QStringLiteral(
            "LEFT JOIN [Descrizione sottoconti] ViewDSCAO ON ViewDSCAO.[Sottoconto] = g.[SottCostoAmmOrd] "
            "LEFT JOIN [Descrizione sottoconti] ViewDSFAO ON ViewDSFAO.[Sottoconto] = g.[SottFondoAmmOrd] "
            "LEFT JOIN [Descrizione sottoconti] ViewDSCAA ON ViewDSCAA.[Sottoconto] = g.[SottCostoAmmAnt] "
            "LEFT JOIN [Descrizione sottoconti] ViewDSFAA ON ViewDSFAA.[Sottoconto] = g.[SottFondoAmmAnt] ") +
        kFiltroAnno +
        QStringLiteral(
            "GROUP BY g.[IndNatura], g.[CodiceCategoria], g.[DescrizioneCategoria], k.[TipoMovimentazione], "
            "g.[SottCostoAmmOrd], g.[SottFondoAmmOrd], g.[SottCostoAmmAnt], g.[SottFondoAmmAnt], "
            "ViewDSCAO.[Descrizione], ViewDSFAO.[Descrizione], ViewDSCAA.[Descrizione], ViewDSFAA.[Descrizione], "
            "t.[CodiceValuta], t.[DataCompetenza] "
            "ORDER BY g.[IndNatura], g.[CodiceCategoria], k.[TipoMovimentazione], t.[DataCompetenza], "
            "t.[CodiceValuta] NULLS FIRST");
    T.Open(sql, cn, db::CursorType::ForwardOnly, db::LockType::ReadOnly, {Variant(mcs::ConvertiInLong(anno))});
    return Variant(!T.Eof());
}

bool clsCespitiContabilizza::LocalizzaAmmDaContabRiepilogoDate(db::Recordset& T, qint16 anno) {
    T.Open(QStringLiteral("SELECT t.[DataCompetenza] AS [DataReg] ") + kRigheAmmortamento + kFiltroAnno +
               QStringLiteral("GROUP BY t.[DataCompetenza] ORDER BY t.[DataCompetenza]"),
           cn, db::CursorType::ForwardOnly, db::LockType::ReadOnly, {Variant(qint32(anno))});
    return !T.Eof();
}

qint32 clsCespitiContabilizza::UltimoAnnoAmmortamenti() {
    const QDate d = Data(cn->Scalar(QStringLiteral("SELECT max(t.[DataCompetenza]) FROM [CespitiMovimentiTestate] t "
                                                   "INNER JOIN [Causali Cespiti] k ON k.[Codice] = t.[CausaleCespiti] "
                                                   "WHERE k.[TipoMovimentazione] IN (11, 12)")));
    // With no depreciation max() gives Null, which Data turns into an invalid date, hence 0.
    return d.isValid() ? d.year() : 0;
}

qint32 clsCespitiContabilizza::GeneraScritturaPrimaNota(
    modRavoServer::BarraStato* /*objFormAttiva*/, clsPrimaNota& objPrimaNota, clsCausaliContabili& objCausaliContabili,
    clsElaboraFatture& objElaboraFatture, const PropostaContabilizzazione& vsMovimenti, qint16 tipoMovimentiDiAmmDaContab,
    const QString& DataRegistrazione, const QString& codiceCausaleAmmOrd, const QString& codiceCausaleAmmAnt,
    Variant& numeroRegistrazioneCreata, const Variant& clientID, qint32 hWnd) {
    const QDate data = Data(Variant(DataRegistrazione));
    const Variant dataRegistrazione = data.isValid() ? Variant(QDateTime(data, QTime())) : Variant::null();
    // The warnings of an attempt that starts again are those of a number given up.
    const AvvisiDifferiti avvisiPrima = objPrimaNota.Avvisi;
    // Each pass is a complete attempt in a new transaction; the loop ends by returning or
    // throwing.
    for (int tentativo = 0;; ++tentativo) {
        cn->BeginTrans();
        try {
            const qint32 numero = vb::CLng(objPrimaNota.GetNumeroNuovaRegistrazionePrimaNota());
            numeroRegistrazioneCreata = Variant(numero);
            qint32 scritte = 0;
            // Row 0 is the heading, so the data start at 1.
            for (int i = 1; i < vsMovimenti.Rows(); ++i) {
                // The validity test is needed because two invalid QDate values compare equal:
                // without it, an unreadable registration date would match the rows that have no
                // date.
                if (!data.isValid() || Data(vsMovimenti.Valore(i, P::colDataReg)) != data) continue;
                const qint32 tipo = mcs::ConvertiInLong(vsMovimenti.Valore(i, P::colTipoMovimentazione));
                if (tipo != tipoMovimentiDiAmmDaContab) continue;
                const Currency importo = mcs::ConvertiInCurrency(vsMovimenti.Valore(i, P::colImporto));
                if (importo == Currency()) continue;
                // Counts posted rows, not lines, and numbers them too. Amounts 100, 0 and 250 give
                // scritte 2 and four lines: debit and credit numbered 1, then debit and credit
                // numbered 2.
                ++scritte;
                const Variant causale(tipo == 11 ? codiceCausaleAmmOrd : codiceCausaleAmmAnt);
                // Both lines carry the same amount, cause and row number, differing in side and
                // account, so each row balances by itself.
                for (const char* lato : {"D", "A"}) {
                    const int colonna = *lato == 'D' ? P::colCDare : P::colCAvere;
                    RigaAutomaticaPrimaNota r = clsElaboraFatture::RigaSenzaIva(
                        numero, dataRegistrazione, scritte, lato, vb::AsTrimmedText(vsMovimenti.Valore(i, colonna)), causale,
                        QString(), importo);
                    r.ValutaTmp = Variant(vb::AsTrimmedText(vsMovimenti.Valore(i, P::colCodiceValuta)));
                    r.CambioTmp = mcs::ConvertiInDouble(vsMovimenti.Valore(i, P::colCambio));
                    objElaboraFatture.ScriviRecordPrimaNota(objPrimaNota, objCausaliContabili, r, clientID, hWnd, true);
                }
            }
            if (scritte == 0) {
                // Nothing of this date and kind: not even the counters' row is touched.
                cn->RollbackTrans();
                return 0;
            }
            // Runs after the lines and before the commit, so the counters and the registration are
            // stored or rolled back together.
            objPrimaNota.AggiornaProgressiviPrimaNota(Variant(numero), dataRegistrazione, Variant("0"), Variant("00"),
                                                     Variant(QString()), Variant(0), dataRegistrazione, Variant(0),
                                                     clientID, hWnd);
            cn->CommitTrans();
            return scritte;
        } catch (const db::DbError& e) {
            cn->RollbackTrans();
            // Only a duplicate key is retried, since a new number can cure it; other errors leave
            // at once. tentativo starts at 0, so at most 21 attempts are made before the duplicate
            // itself is thrown.
            if (e.Number() != db::dberr::DuplicateKey || tentativo >= 20) throw;
            objPrimaNota.Avvisi = avvisiPrima;
        } catch (...) {
            // Errors that are not database errors must close the transaction too, or it would stay
            // open for the caller.
            cn->RollbackTrans();
            throw;
        }
    }
}

} // namespace ravo
