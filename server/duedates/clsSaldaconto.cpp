// Open items and the closing of a due date by a payment.
#include "duedates/clsSaldaconto.h"
#include "core/modComuniRavo.h"
#include "db/DbError.h"
#include "duedates/clsScadenze.h"
#include "runtime/RuntimeError.h"
#include "runtime/VbRuntime.h"
#include "ui/UserInterface.h"

namespace ravo {

using namespace modComuniRavo;

namespace {

// Null and Empty both come back as an empty string, so callers need only one test for "no value
// given".
QString testo(const Variant& v) { return v.isNull() || v.isEmpty() ? QString() : vb::AsText(v); }

// Nullopt stands for Null, Empty, something that is no date and an invalid result alike. A caller
// testing the optional then leaves out the whole condition instead of binding a bad value.
std::optional<QDate> Data(const Variant& v) {
    if (v.isNull() || v.isEmpty() || !vb::IsDate(v)) return std::nullopt;
    const QDate d = vb::DateValue(v).date();
    if (!d.isValid()) return std::nullopt;
    return d;
}

} // namespace

bool clsSaldaconto::LocalizzaScadenzeSaldaconto(db::Recordset& T, Variant& tipo, const Variant& Codice_Cliente,
                                               const Variant& Codice_Banca, const Variant& Codice_Agenzia,
                                               const Variant& Data_Scadenza_Iniziale,
                                               const Variant& Data_Scadenza_Finale, const Variant& NumeroDocumento,
                                               const Variant& Serie, const Variant& DataDocumento) {
    // Done before the filter on Tipo is built, so the query compares with the two-letter code. Any
    // other value passes unchanged, and an empty one leaves the type unfiltered.
    if (testo(tipo) == QLatin1String("F")) tipo = Variant(QStringLiteral("FO"));
    else if (testo(tipo) == QLatin1String("C")) tipo = Variant(QStringLiteral("CL"));

    // The two lists grow in step: parameters are bound by position, so a condition with a "?" must
    // push its value at the same moment. Conditions without a "?" push nothing.
    QStringList dove;
    std::vector<Variant> valori;
    // The column name is put into the SQL text, so pass only literals; the value is always bound.
    // Blanks are not trimmed here, so a value made only of spaces still filters.
    auto uguale = [&](const char* colonna, const Variant& v) {
        if (testo(v).isEmpty()) return;
        dove << QStringLiteral("[%1] = ?").arg(QString::fromUtf8(colonna));
        valori.push_back(Variant(testo(v)));
    };
    uguale("Tipo", tipo);
    uguale("Codice Cliente", Codice_Cliente);
    uguale("Codice Banca", Codice_Banca);
    uguale("Codice Agenzia", Codice_Agenzia);
    // Both bounds are inclusive. A row without a due date fails either comparison, so it can
    // appear only when neither bound is given, and then it sorts first.
    if (const auto da = Data(Data_Scadenza_Iniziale)) {
        dove << QStringLiteral("[Data Scadenza] >= ?");
        valori.push_back(Variant(*da));
    }
    if (const auto a = Data(Data_Scadenza_Finale)) {
        dove << QStringLiteral("[Data Scadenza] <= ?");
        valori.push_back(Variant(*a));
    }
    // The series counts only together with a document number. An empty series is then a condition
    // of its own, not a missing filter: number 12 with no series finds 12 but not 12 of series A.
    if (!testo(NumeroDocumento).trimmed().isEmpty()) {
        dove << QStringLiteral("[Numero Documento] = ?");
        valori.emplace_back(vb::CDbl(NumeroDocumento));
        const QString serie = testo(Serie).trimmed();
        if (serie.isEmpty()) dove << QStringLiteral("([Serie] = '' OR [Serie] IS NULL)");
        else {
            dove << QStringLiteral("[Serie] = ?");
            valori.push_back(Variant(serie));
        }
    }
    if (const auto d = Data(DataDocumento)) {
        dove << QStringLiteral("[Data Documento] = ?");
        valori.push_back(Variant(*d));
    }
    // Rounded: on the file kind the amounts are binary floating point.
    dove << QStringLiteral("round([Importo Scadenza] - [Importo Pagato], 4) <> 0");
    // The IS NULL branch is needed because NULL <> 2 is not true in SQL: without it rows that
    // carry no flag would drop out.
    dove << QStringLiteral("([Flag Unificata] <> 2 OR [Flag Unificata] IS NULL)");
    // A due date of an issued transfer list is paid by the list's posting, not here.
    dove << QStringLiteral("(coalesce([Distinta], 0) = 0 OR coalesce([Emesso], 0) = 0)");
    // The WHERE list is never empty, since the last three conditions are added whatever the
    // filters. The progressive number settles the order of rows with the same due date.
    T.Open(QStringLiteral("SELECT * FROM [Scadenziario] WHERE (%1) "
                          "ORDER BY [Data Scadenza] NULLS FIRST, [Numero Progressivo]")
               .arg(dove.join(QStringLiteral(" AND "))),
           cn, db::CursorType::ForwardOnly, db::LockType::ReadOnly, valori);
    // T is left open on its first row, for the caller to read on from there.
    return !T.Eof();
}

// The remainder keeps its sign: 100 due with 30 paid gives 70, and -100 due with -30 paid gives
// -70. That is the form EntroResiduo takes as r.
std::optional<Currency> clsSaldaconto::BloccaResiduo(qint32 Numero_progressivo) {
    const Variant v = cn->Scalar(QStringLiteral("SELECT round(coalesce([Importo Scadenza], 0) - coalesce([Importo Pagato], 0), 4) "
                                               "FROM [Scadenziario] WHERE [Numero Progressivo] = ?") +
                                     PerAggiornare(),
                                 {Variant(Numero_progressivo)});
    // Both amounts are coalesced to 0 in the query, so a null result can only mean that no row was
    // found.
    if (v.isNull() || v.isEmpty()) return std::nullopt;
    return ConvertiInCurrency(v);
}

// With 70 left, 50 stays 50, 100 is cut to 70 and -10 gives 0. With -70 left, -100 is cut to -70.
Currency clsSaldaconto::EntroResiduo(const Currency& p, const Currency& r) {
    if (r.isZero() || p.isZero() || (p < Currency()) != (r < Currency())) return Currency();
    // Going beyond means lying further from zero, so the comparison turns round when the remainder
    // is negative.
    return (r < Currency() ? p < r : p > r) ? r : p;
}

// The clause has to end the statement, so callers append it after the WHERE. PostgreSQL holds the
// lock until the transaction ends, so read and write must share one transaction.
QString clsSaldaconto::PerAggiornare() const {
    return cn->kind() == db::Kind::PostgreSQL ? QStringLiteral(" FOR UPDATE") : QString();
}

namespace {

// The payment's own part: a due date paid in whole by a registration, on its day.
PagamentoDati PagamentoDellaRegistrazione(qint32 Numero_progressivo, const Currency& Importo_Pagato,
                                          const Variant& numeroRegistrazione, const Variant& DataRegistrazione,
                                          const Variant& Descrizione_Pagamento) {
    // Only the payment's own fields are filled. ChiudiScadenza adds the document's fields from the
    // row it read, while ChiudiScadenzaPresa passes the structure on without them.
    PagamentoDati p;
    p.Numero_progressivo = Variant(Numero_progressivo);
    p.Importo_Pagato = Variant(Importo_Pagato);
    p.Data_pagamento = DataRegistrazione;
    p.Descrizione_Pagamento = Descrizione_Pagamento;
    p.numeroRegistrazione = numeroRegistrazione;
    p.DataRegistrazione = DataRegistrazione;
    return p;
}

} // namespace

// The two kinds of failure reach the caller differently: a refusal fills rifiuto and adds no
// warning, while a missing due date or an unwritten payment row adds a warning and leaves rifiuto
// alone. Each false return comes before the paid amount is touched.
bool clsSaldaconto::ChiudiScadenza(qint32 Numero_progressivo, const Currency& Importo_Pagato,
                                   const Variant& numeroRegistrazione, const Variant& DataRegistrazione,
                                   const Variant& Descrizione_Pagamento, bool IncrementaPagato,
                                   clsScadenze& objScadenze, const Variant& clientID, qint32 hWnd,
                                   AvvisiDifferiti& avvisi, QString* rifiuto) {
    // Locked before it is read: a payment of another workstation ends first, and
    // what is read is what it left.
    db::Recordset rs;
    rs.Open(QStringLiteral("SELECT [Tipo], [Codice Cliente], [Numero Documento], [Serie], [Data Documento], "
                           "[Codice valuta], [Cambio], [Importo Documento], [Importo Scadenza], [Importo Pagato], "
                           "[Distinta], [Emesso] FROM [Scadenziario] WHERE [Numero Progressivo] = ?") +
                PerAggiornare(),
            cn, db::LockType::ReadOnly, {Variant(Numero_progressivo)});
    if (rs.Eof()) {
        rs.Close();
        MousePointerDefault();
        avvisi.Aggiungi(QStringLiteral("Impossibile trovare la scadenza con progressivo %1").arg(Numero_progressivo),
                        QStringLiteral("Chiudi scadenza"));
        return false;
    }
    // The limits apply only to a payment that is added. When the amount replaces what was paid,
    // comparing it with the remainder would mean nothing.
    if (rifiuto && IncrementaPagato) {
        const Currency dovuto = ConvertiInCurrency(rs[QStringLiteral("Importo Scadenza")]);
        const Currency residuo = dovuto - ConvertiInCurrency(rs[QStringLiteral("Importo Pagato")]);
        const auto importo = [](const Currency& c) { return vb::Format(Variant(c), QStringLiteral("#,##0.00")); };
        // Both fields must be nonzero, so a due date in a list not yet issued can still be paid.
        // LocalizzaScadenzeSaldaconto leaves out the same rows.
        if (ConvertiInLong(rs[QStringLiteral("Distinta")]) != 0 && ConvertiInLong(rs[QStringLiteral("Emesso")]) != 0) {
            *rifiuto = QStringLiteral("La scadenza n. %1 è presentata in una distinta già emessa: il pagamento "
                                      "sarà registrato dalla contabilizzazione della distinta.")
                           .arg(Numero_progressivo);
            return false;
        }
        // The direction follows the sign of the due amount: with 70 left, 80 is refused and
        // exactly 70 passes; with -70 left, -80 is refused.
        if (dovuto < Currency() ? Importo_Pagato < residuo : Importo_Pagato > residuo) {
            *rifiuto = QStringLiteral("Il pagamento di %1 della scadenza n. %2 supera il residuo da pagare di %3 "
                                      "(la scadenza può essere stata pagata nel frattempo da un'altra postazione).")
                           .arg(importo(Importo_Pagato))
                           .arg(Numero_progressivo)
                           .arg(importo(residuo));
            return false;
        }
    }
    PagamentoDati p = PagamentoDellaRegistrazione(Numero_progressivo, Importo_Pagato, numeroRegistrazione,
                                                  DataRegistrazione, Descrizione_Pagamento);
    p.tipo = Variant(testo(rs[QStringLiteral("Tipo")]));
    p.Codice_Cliente = Variant(testo(rs[QStringLiteral("Codice Cliente")]));
    // A null number is stored as 0 and, below, a null exchange rate as 1, while a null document
    // date is passed on as it is.
    p.Numero_Documento = rs[QStringLiteral("Numero Documento")].isNull() ? Variant(0) : rs[QStringLiteral("Numero Documento")];
    p.Serie = Variant(testo(rs[QStringLiteral("Serie")]));
    p.Data_Documento = rs[QStringLiteral("Data Documento")];
    p.Codice_valuta = Variant(testo(rs[QStringLiteral("Codice valuta")]));
    p.Cambio = rs[QStringLiteral("Cambio")].isNull() ? Variant(1.0) : rs[QStringLiteral("Cambio")];
    p.Importo_Documento = Variant(ConvertiInCurrency(rs[QStringLiteral("Importo Documento")]));
    rs.Close();

    // The payment row first: when it cannot be written the paid amount stays as it was.
    if (!objScadenze.AggiungiPagamento(p, clientID, hWnd)) {
        avvisi.Aggiungi(QStringLiteral("Errore in fase di registrazione del pagamento relativo alla scadenza n. %1")
                            .arg(Numero_progressivo),
                        QStringLiteral("Attenzione"));
        return false;
    }
    // Both forms hold exactly one "?", so one parameter list serves either. With 30 paid, a
    // payment of 70 gives 100 when added and 70 when set. The rounding keeps binary remainders out
    // of the stored sum.
    const QString nuovo = IncrementaPagato ? QStringLiteral("round(coalesce([Importo Pagato], 0) + ?, 4)")
                                           : QStringLiteral("?");
    // The row is locked above: the write needs no answer (the server kind sends it with
    // the next statement).
    cn->Accoda(QStringLiteral("UPDATE [Scadenziario] SET [Importo Pagato] = %1 WHERE [Numero Progressivo] = ?").arg(nuovo),
               {Variant(Importo_Pagato), Variant(Numero_progressivo)});
    // True means that the payment row was accepted and the update handed over; an error in that
    // update can still surface later in the transaction.
    return true;
}

// Nothing is read or checked here, so a failure shows only when the queued statements run.
// Whatever rifiutato captures must still be alive then, after this method has returned.
void clsSaldaconto::ChiudiScadenzaPresa(qint32 Numero_progressivo, const Currency& Importo_Pagato,
                                        const Variant& numeroRegistrazione, const Variant& DataRegistrazione,
                                        const Variant& Descrizione_Pagamento, clsScadenze& objScadenze,
                                        const Variant& clientID, qint32 hWnd, std::function<void()> rifiutato) {
    const PagamentoDati p = PagamentoDellaRegistrazione(Numero_progressivo, Importo_Pagato, numeroRegistrazione,
                                                        DataRegistrazione, Descrizione_Pagamento);
    objScadenze.AccodaPagamentoDallaScadenza(p, clientID, hWnd, std::move(rifiutato));
    // The amount overwrites what was paid, so it must be the whole total: for 100 due, pass 100
    // even if part was already paid.
    cn->Accoda(QStringLiteral("UPDATE [Scadenziario] SET [Importo Pagato] = ? WHERE [Numero Progressivo] = ?"),
               {Variant(Importo_Pagato), Variant(Numero_progressivo)});
}

} // namespace ravo
