/*
 * Turns the opening-balance entries of one asset into register movements of one row each, all
 * inside one transaction on the connection of movimenti. The entry function parses the dates and
 * the year once, then books through nested helpers: one builds and inserts a movement, one
 * shortens the call for balances without a document, one adds the report line and one spreads a
 * depreciation fund over the years. The amounts come from the window, while the rates, the fiscal
 * limit and the deductible percentage are read from the stored asset, which therefore has to exist
 * with its rates before the call. The number that each insert returns goes into the report text,
 * so a line is added only after its movement was written.
 */
#include "client/assets/SaldiInizialiCespite.h"
#include "assets/clsCespiti.h"
#include "assets/clsCespitiMovimenti.h"
#include "common/modComuniRavo.h"
#include "runtime/Currency.h"
#include "runtime/VbRuntime.h"
#include <QDate>

namespace ravo::client {

namespace mcr = modComuniRavo;

namespace {

// Each enumerator is an index into DatiSaldiIniziali::causali, so the order here must follow the
// order of that array: cAcquisto reads slot 2 and cPlusvalenza slot 10, the last of the eleven.
// cVarFondoOrd and cVarFondoAnt book nothing in this function but keep slots 8 and 9 occupied.
enum Causale { cAmmOrd, cAmmAnt, cAcquisto, cRivalutazione, cSvalutazione, cDismissione, cManutenzione, cOneriSpese,
               cVarFondoOrd, cVarFondoAnt, cPlusvalenza };

// Blank text and text that is no date give an invalid QDate instead of an error. Valore turns that
// into a null field, and the fund spreading tests for it.
QDate DataDi(const QString& testo) {
    const Variant v(testo.trimmed());
    if (testo.trimmed().isEmpty() || !vb::IsDate(v)) return QDate();
    return vb::DateValue(v).date();
}

// A valid day becomes a date and time at midnight, because QDateTime replaces an invalid time with
// the start of the day.
Variant Valore(const QDate& d) { return d.isValid() ? Variant(QDateTime(d, QTime())) : Variant::null(); }

} // namespace

qint32 GeneraMovimentiSaldiIniziali(const DatiSaldiIniziali& d, clsCespitiMovimenti& movimenti, clsCespiti& cespiti,
                                    qint16 decimali, const Variant& clientID, qint32 hWnd, QString& righe) {
    const QString acapo = QStringLiteral("\r\n");
    const int anno = int(vb::CLng(Variant(mcr::ConvertiInDouble(Variant(d.anno)))));
    // The closing date and its printed form D both come from anno, so the date booked and the date
    // reported agree: 2023 gives 31/12/2023 in both.
    const QDate chiusura(anno, 12, 31);
    const QString D = QStringLiteral("31/12/") + QString::number(anno);
    const QDate acquisto = DataDi(d.dataAcquisto), vendita = DataDi(d.dataVendita);
    const Variant codice(d.codiceCespite);
    qint32 scritti = 0;

    // Builds a movement with a single row and gives back the number that InserisciNuovoMovimento
    // assigns. With documento false the counterpart, series, number and document date go in blank,
    // zero or null, whatever the other arguments hold. An exception passes straight through to the
    // rollback below.
    auto scrivi = [&](const QString& causale, const QDate& data, bool documento, const QString& tipo,
                      const QString& controparte, const QString& serie, const QString& numero, double fisc, double ded,
                      double civ) {
        DatiMovimentoCespiti t;
        t.DataMovimento = t.DataCompetenza = t.DataCambio = Valore(data);
        t.CausaleCespiti = Variant(causale);
        t.IndClienteFornitore = Variant(documento ? tipo : QString());
        t.CodClienteFornitore = Variant(documento ? controparte : QString());
        t.AnnoDocumento = Variant(qint32(documento && data.isValid() ? data.year() : 0));
        t.SerieDocumento = Variant(documento ? serie : QString());
        t.NumeroDocumento = Variant(documento ? mcr::ConvertiInLong(Variant(numero)) : qint32(0));
        t.DataDocumento = documento ? Valore(data) : Variant::null();
        t.CodiceValuta = Variant(QString());
        t.Cambio = Variant(1.0);
        t.numeroRegistrazione = Variant(QString());
        t.Note = Variant(QString());
        DatiRigaMovimentoCespiti r;
        r.codiceCespite = codice;
        r.ImportoMovimentoFisc = Variant(fisc);
        r.ImportoMovimentoFiscDed = Variant(ded);
        r.ImportoMovimentoCiv = Variant(civ);
        r.DescrizioneSupplem = Variant(QString());
        // Counted before the insert. If the insert throws, the count is lost with the stack, so it
        // reaches the caller only when every movement was written.
        ++scritti;
        return movimenti.InserisciNuovoMovimento(t, {r}, clientID, hWnd);
    };
    // The deductible amount comes last and defaults to 0 because only the yearly depreciation
    // shares pass one.
    auto saldo = [&](int causale, const QDate& data, double fisc, double civ, double ded = 0) {
        return scrivi(d.causali[size_t(causale)], data, false, QString(), QString(), QString(), QString(), fisc, ded, civ);
    };
    auto riga = [&](qint32 n, const QString& testo) {
        righe += QStringLiteral("- Registrazione n. ") + QString::number(n) + testo + acapo;
    };
    // The indexes are the rows of the window's two columns. Row 5 is not booked as a movement: it
    // is the value on which the yearly shares are computed.
    const auto& F = d.fisc;
    const auto& V = d.civ;

    // Opened before the try, so a failure to begin does not lead to a rollback of a transaction
    // that was never started.
    movimenti.cn->BeginTrans();
    try {
        // One column is enough: a fiscal 0 with a civil 500 still gives a movement. The same test
        // guards the other two-column balances.
        if (F[0] != 0 || V[0] != 0)
            riga(scrivi(d.causali[cAcquisto], acquisto, true, QStringLiteral("F"), d.fornitore, d.serieAcquisto,
                        d.numeroAcquisto, F[0], 0, V[0]),
                 QStringLiteral(" per la rilevazione del movimento di 'Acquisto' al ") + d.dataAcquisto + u'.');
        if (F[1] != 0 || V[1] != 0)
            riga(saldo(cOneriSpese, acquisto, F[1], V[1]),
                 QStringLiteral(" per il riporto del saldo degli 'Oneri/Spese' al ") + d.dataAcquisto + u'.');
        if (F[2] != 0 || V[2] != 0)
            riga(saldo(cManutenzione, chiusura, F[2], V[2]),
                 QStringLiteral(" per il riporto del saldo delle 'Manutenzioni e Riparazioni' al ") + D + u'.');
        if (F[3] != 0 || V[3] != 0)
            riga(saldo(cRivalutazione, chiusura, F[3], V[3]),
                 QStringLiteral(" per il riporto del saldo delle 'Rivalutazioni' al ") + D + u'.');
        if (F[4] != 0 || V[4] != 0)
            riga(saldo(cSvalutazione, chiusura, F[4], V[4]),
                 QStringLiteral(" per il riporto del saldo delle 'Svalutazioni' al ") + D + u'.');

        // The depreciation base: the fiscal value, within the asset's limit. A year's
        // share and its deductible part are worked out exactly and rounded once when
        // booked; what is carried back is the fund less the shares booked, so the
        // years add up to the fund.
        const auto importo = [](double v) { return Currency::fromDouble(v); };
        // The limit cuts only the fiscal base. A value of 40000 with a limit of 25000 is
        // depreciated on 25000, while a limit of 0 means that there is none and the base stays
        // 40000. The civil base is never cut.
        Currency B = importo(F[5]);
        const Currency L = importo(cespiti.GetLimiteAmmortizzFisc(codice));
        const double P = cespiti.GetPercDeducFisc(codice);
        if (!L.isZero() && B > L) B = L;
        const Currency baseCiv = importo(V[5]);
        // Walks back from the closing year to the purchase year, which takes all that is left.
        // With a base of 10000 at 20 percent, a fund of 5000, closing year 2023 and purchase in
        // 2021, it books 2000 for 2023, 2000 for 2022 and the remaining 1000 for 2021. With a fund
        // of 9000 the purchase year would get 5000.
        auto fondo = [&](int causale, double rF, double rC, double fondoF, double fondoC, const QString& nome) {
            // The year of an invalid date is 0, so without this test the loop would run back to
            // year 0.
            if (!acquisto.isValid()) return;
            Currency RF = importo(fondoF), RC = importo(fondoC);
            for (int y = anno; y >= acquisto.year(); --y) {
                ExactAmount a = ExactAmount(B).percent(rF);
                if (a > ExactAmount(RF) || y == acquisto.year()) a = ExactAmount(RF);
                ExactAmount c = ExactAmount(baseCiv).percent(rC);
                if (c > ExactAmount(RC) || y == acquisto.year()) c = ExactAmount(RC);
                const Currency fisc = a.round(decimali), civ = c.round(decimali);
                // The deductible part is taken from the exact share, not from the rounded one. A
                // share of 1000 at 80 percent gives 800; a percentage of 0 makes the whole share
                // deductible.
                const Currency ded = P != 0 ? a.percent(P).round(decimali) : fisc;
                const qint32 n = saldo(causale, QDate(y, 12, 31), fisc.toDouble(), civ.toDouble(), ded.toDouble());
                riga(n, QStringLiteral(" per il riporto del saldo del '") + nome + QStringLiteral("' al 31/12/") +
                            QString::number(y) + u'.');
                RF -= fisc;
                RC -= civ;
            }
        };
        if (F[6] != 0 || V[6] != 0)
            fondo(cAmmOrd, cespiti.GetPercAmmOrdFisc(codice), cespiti.GetPercAmmOrdCiv(codice), F[6], V[6],
                  QStringLiteral("Fondo Ammortamento Ordinario"));
        if (F[7] != 0 || V[7] != 0)
            fondo(cAmmAnt, cespiti.GetPercAmmAntFisc(codice), cespiti.GetPercAmmAntCiv(codice), F[7], V[7],
                  QStringLiteral("Fondo Ammortamento Anticipato"));
        if (d.vendita != 0) {
            const qint32 n = scrivi(d.causali[cDismissione], vendita, true, QStringLiteral("C"), d.cliente,
                                    d.serieVendita, d.numeroVendita, d.vendita, 0, d.vendita);
            // 4 is the position of "Ceduto" in the state list of frmCespiti. The change is made
            // before the commit, so that an error further down can take it back together with the
            // movements.
            cespiti.UpdateStato(d.codiceCespite, 4);
            righe += QStringLiteral("- Registrazione. ") + QString::number(n) +
                     QStringLiteral(" per la rilevazione della 'Vendita/Dismissione' al ") + d.dataVendita +
                     QStringLiteral(".") + acapo;
            righe += QStringLiteral("- Per il cespite '") + d.codiceCespite +
                     QStringLiteral("' è stato aggiornato lo stato a valore 'Ceduto'") + acapo;
        }
        if (F[11] != 0 || V[11] != 0)
            riga(saldo(cPlusvalenza, chiusura, F[11], V[11]),
                 QStringLiteral(" per il riporto del saldo della 'Plusvalenza Reinvestita' al ") + D + u'.');
        movimenti.cn->CommitTrans();
    } catch (...) {
        // A rollback that fails is swallowed here, so that the throw below still passes on the
        // first error, which is the one that explains what happened.
        try {
            movimenti.cn->RollbackTrans();
        } catch (...) {
        }
        // The lines already added name registration numbers that the rollback has undone. Text
        // that the caller had put in righe before the call goes too.
        righe.clear();
        throw;
    }
    return scritti;
}

} // namespace ravo::client
