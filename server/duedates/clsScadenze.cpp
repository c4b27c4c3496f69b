/*
 * Keeps the payment rows of due dates: writes, numbers, finds, sums and deletes them in
 * [Scadenziario Pagamenti], over the connection held in cn. The helpers at the top turn a due-date
 * number or a registration number into a key, and the methods pass that key to the registry
 * functions or append its Where() and Parametri() to their own SQL. New rows take the highest
 * [Riga] plus one, either by a read followed by an insert that retries, or inside one queued
 * INSERT. Writing or deleting a payment leaves the paid amount on [Scadenziario] as it was, so a
 * caller that changes payments calls RiallineaImportoPagatoScadenza afterwards.
 */
#include "duedates/clsScadenze.h"
#include "core/modComuniRavo.h"
#include "core/modRavoServer.h"
#include "db/DbError.h"
#include "registry/Anagrafica.h"
#include "runtime/RuntimeError.h"
#include "runtime/VbRuntime.h"

namespace ravo {

namespace {

// Used by the registry calls only. The SQL written out below spells the table name again in
// brackets, so a rename has to touch both.
const QString kPagamenti = QStringLiteral("Scadenziario Pagamenti");

// The number goes through CLng, so the text "12" and the number 12 give the same key. Callers
// chain a further Uguale on [Riga] to name a single payment.
registry::Chiave PerScadenza(const Variant& numero) {
    return registry::Chiave().Uguale(QStringLiteral("[Numero Progressivo]"), Variant(vb::CLng(numero)));
}

// Registrations are stored with five digits: "42" and 42 name the same one.
Variant NumeroRegistrazione(const Variant& v) {
    // Null, Empty and blank text all end as the same empty text, on the write and in the lookups
    // alike.
    if (v.isNull() || v.isEmpty() || vb::Trim(vb::AsText(v)).isEmpty()) return Variant(QString());
    return Variant(vb::Format(v, QStringLiteral("00000")));
}

registry::Chiave PerRegistrazione(const Variant& numero) {
    return registry::Chiave().Uguale(QStringLiteral("[NumeroRegistrazione]"), NumeroRegistrazione(numero));
}

// Anything that is not a date becomes Null instead of raising an error, and a time of day is
// dropped.
Variant SoloData(const Variant& v) {
    if (v.isNull() || v.isEmpty() || !vb::IsDate(v)) return Variant::null();
    return Variant(vb::DateValue(v));
}

// A date bound as a date, for a column filled by an INSERT ... SELECT.
Variant SoloGiorno(const Variant& v) {
    const Variant d = SoloData(v);
    return d.isNull() ? d : Variant(vb::DateValue(d).date());
}

// Shared by the two LocalizzaRecord methods, which differ only in their key. The ordering matters
// for a registration, whose payments may belong to several due dates: they come grouped by due
// date, then by row.
bool LocalizzaEMarcaTutti(db::Recordset& T, const db::ConnectionPtr& cn, const registry::Chiave& chiave,
                          const Variant& clientID, qint32 hWnd) {
    // The caller may pass a recordset still open from an earlier search.
    if (T.IsOpen()) T.Close();
    T.Open(QStringLiteral("SELECT * FROM [Scadenziario Pagamenti]") + chiave.Where() +
               QStringLiteral(" ORDER BY [Numero Progressivo], [Riga]"),
           cn, db::CursorType::Static, db::LockType::Optimistic, chiave.Parametri());
    // With no rows T stays open but empty, and nothing is stamped.
    if (T.Eof()) return false;
    modRavoServer::MarcaTuttiRecordUtente(T, clientID, hWnd);
    return true;
}

// Runs a query that yields one number, for the MAX and COUNT reads below.
qint32 Conta(const db::ConnectionPtr& cn, const QString& sql, const std::vector<Variant>& params) {
    // One value: read whole, in one round trip on the server kind (a streamed read
    // first asks the columns).
    db::Recordset rs;
    rs.Open(sql, cn, db::CursorType::Static, db::LockType::ReadOnly, params);
    // The condition groups as (Eof or Null) ? 0 : value. MAX over no rows still returns one row
    // holding Null, which is how a due date without payments gives 0.
    const qint32 n = rs.Eof() || rs.Fields(0).Value().isNull() ? 0 : vb::CLng(rs.Fields(0).Value());
    rs.Close();
    return n;
}

} // namespace

bool clsScadenze::SalvaRecordPagamento(const PagamentoDati& v, const Variant& clientID, qint32 hWnd, bool& Cancel,
                                       bool NuovoPagamento, bool NoPrompt) {
    // The row is identified by due date and [Riga] together; v.Riga must already be filled in, as
    // AggiungiPagamento does before calling.
    const registry::Chiave chiave = PerScadenza(v.Numero_progressivo).Uguale(QStringLiteral("[Riga]"), v.Riga);
    // A new payment never writes over a row stored meanwhile under its number (the
    // key refuses a concurrent insert as well).
    if (NuovoPagamento && registry::Esiste(cn, kPagamenti, chiave, QStringLiteral("Riga"), nullptr))
        throw db::DbError(db::dberr::DuplicateKey,
                          QStringLiteral("Il pagamento %1 della scadenza %2 è già registrato.")
                              .arg(vb::AsText(v.Riga), vb::AsText(v.Numero_progressivo)));
    // Registration numbers are stored through the same function that PerRegistrazione uses, so a
    // payment saved with 7 is stored as "00007" and found again by 7, "7" or "00007". Changing the
    // format on one side only would hide the stored rows.
    return registry::SalvaRecord(
        cn, kPagamenti, chiave,
        {{QStringLiteral("Numero Progressivo"), v.Numero_progressivo},
         {QStringLiteral("Riga"), v.Riga},
         {QStringLiteral("Importo Pagato"), v.Importo_Pagato},
         {QStringLiteral("Data pagamento"), SoloData(v.Data_pagamento)},
         {QStringLiteral("Descrizione Pagamento"), v.Descrizione_Pagamento},
         {QStringLiteral("NumeroRegistrazione"), NumeroRegistrazione(v.numeroRegistrazione)},
         {QStringLiteral("DataRegistrazione"), SoloData(v.DataRegistrazione)},
         {QStringLiteral("Tipo"), v.tipo},
         {QStringLiteral("Codice Cliente"), v.Codice_Cliente},
         {QStringLiteral("Numero Documento"), v.Numero_Documento},
         {QStringLiteral("Serie"), Variant(vb::Trim(vb::AsText(v.Serie)))},
         {QStringLiteral("Data Documento"), v.Data_Documento},
         {QStringLiteral("Codice valuta"), v.Codice_valuta},
         {QStringLiteral("Cambio"), v.Cambio},
         {QStringLiteral("Importo Documento"), v.Importo_Documento}},
        clientID, hWnd, Cancel, NoPrompt);
}

// Reads the highest row once, then tries the numbers after it until one is free. With 4 as the
// highest it tries 5; if 5 turns out to be taken, it tries 6 without reading the maximum again.
// p.Riga holds the last number tried, even when the save fails.
bool clsScadenze::AggiungiPagamento(PagamentoDati& p, const Variant& clientID, qint32 hWnd) {
    qint32 riga = GetMaxRigaPagamento(p.Numero_progressivo);
    for (;;) {
        // Checked before the cast to qint16, which holds at most 32767: a highest row of 32766
        // still gets 32767, while 32767 raises the overflow. It is inside the loop because each
        // retry moves the number up.
        if (riga + 1 > 32767) throw RuntimeError(err::Overflow, QStringLiteral("Overflow"));
        p.Riga = Variant(qint16(riga + 1));
        bool cancel = false;
        try {
            // The final true asks for insert only. Without it a number taken meanwhile would be
            // treated as an update of that other payment, and the duplicate-key error this loop
            // relies on would not be raised by the check.
            return SalvaRecordPagamento(p, clientID, hWnd, cancel, true);
        } catch (const db::DbError& e) {
            // Another workstation took the number meanwhile: the next one.
            if (e.Number() != db::dberr::DuplicateKey) throw;
            ++riga;
        }
    }
}

// The INSERT selects an aggregate without GROUP BY, which yields exactly one row even when the due
// date has no payments, so the first payment gets row 1. v.Riga is neither read nor filled, since
// the number is not known here.
bool clsScadenze::AccodaPagamento(const PagamentoDati& v, const Variant& clientID, qint32 hWnd) {
    if (cn->kind() != db::Kind::PostgreSQL || cn->TransactionLevel() == 0) return false;
    const Variant numero(vb::CLng(v.Numero_progressivo));
    // Queued ahead of the INSERT so that a full due date fails with the overflow error. A highest
    // row of 32766 passes and the new row becomes 32767; 32767 does not pass.
    cn->AccodaVerifica(QStringLiteral("SELECT (SELECT coalesce(max([Riga]), 0) FROM [Scadenziario Pagamenti] "
                                      "WHERE [Numero Progressivo] = ?) < 32767"),
                       {numero}, [] { throw RuntimeError(err::Overflow, QStringLiteral("Overflow")); });
    // The values SalvaRecordPagamento writes.
    cn->Accoda(QStringLiteral("INSERT INTO [Scadenziario Pagamenti] ([Numero Progressivo], [Riga], [Importo Pagato], "
                              "[Data pagamento], [Descrizione Pagamento], [NumeroRegistrazione], [DataRegistrazione], "
                              "[Tipo], [Codice Cliente], [Numero Documento], [Serie], [Data Documento], [Codice valuta], "
                              "[Cambio], [Importo Documento], [clientName], [hWnd]) "
                              "SELECT ?, coalesce(max([Riga]), 0) + 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ? "
                              "FROM [Scadenziario Pagamenti] WHERE [Numero Progressivo] = ?"),
               {v.Numero_progressivo, v.Importo_Pagato, SoloData(v.Data_pagamento), v.Descrizione_Pagamento,
                NumeroRegistrazione(v.numeroRegistrazione), SoloData(v.DataRegistrazione), v.tipo, v.Codice_Cliente,
                v.Numero_Documento, Variant(vb::Trim(vb::AsText(v.Serie))), v.Data_Documento, v.Codice_valuta, v.Cambio,
                v.Importo_Documento, clientID, Variant(hWnd), numero});
    return true;
}

// Selecting from [Scadenziario] gives the new row the document data of the due date, with defaults
// for Null columns, such as 1 for the exchange rate. The INSERT repeats the 32767 limit in its
// WHERE, so with no due date or no number left it adds no row, and the check queued before it is
// what turns that into a failure. The parameters are positional: numero comes first for the row
// number, then the five payment values and the stamp, then numero twice for the WHERE.
void clsScadenze::AccodaPagamentoDallaScadenza(const PagamentoDati& v, const Variant& clientID, qint32 hWnd,
                                               std::function<void()> rifiutato) {
    const Variant numero(vb::CLng(v.Numero_progressivo));
    // What the row's INSERT stands on, refused by the server itself: no answer is
    // awaited before the COMMIT.
    cn->AccodaVerifica(QStringLiteral("SELECT EXISTS (SELECT 1 FROM [Scadenziario] WHERE [Numero Progressivo] = ?) "
                                      "AND (SELECT coalesce(max([Riga]), 0) FROM [Scadenziario Pagamenti] "
                                      "WHERE [Numero Progressivo] = ?) < 32767"),
                       {numero, numero}, std::move(rifiutato));
    // The row's document as SalvaRecordPagamento writes it from a read of the due date.
    cn->Accoda(
        QStringLiteral("INSERT INTO [Scadenziario Pagamenti] ([Numero Progressivo], [Riga], [Importo Pagato], "
                       "[Data pagamento], [Descrizione Pagamento], [NumeroRegistrazione], [DataRegistrazione], "
                       "[Tipo], [Codice Cliente], [Numero Documento], [Serie], [Data Documento], [Codice valuta], "
                       "[Cambio], [Importo Documento], [clientName], [hWnd]) "
                       "SELECT [Numero Progressivo], (SELECT coalesce(max([Riga]), 0) + 1 FROM "
                       "[Scadenziario Pagamenti] WHERE [Numero Progressivo] = ?), ?, ?, ?, ?, ?, "
                       "coalesce([Tipo], ''), coalesce([Codice Cliente], ''), coalesce([Numero Documento], 0), "
                       "trim(coalesce([Serie], '')), [Data Documento], coalesce([Codice valuta], ''), "
                       "coalesce([Cambio], 1), coalesce([Importo Documento], 0), ?, ? FROM [Scadenziario] "
                       "WHERE [Numero Progressivo] = ? AND (SELECT coalesce(max([Riga]), 0) FROM "
                       "[Scadenziario Pagamenti] WHERE [Numero Progressivo] = ?) < 32767"),
        {numero, Variant(modComuniRavo::ConvertiInCurrency(v.Importo_Pagato)), SoloGiorno(v.Data_pagamento),
         Variant(vb::AsText(v.Descrizione_Pagamento)), NumeroRegistrazione(v.numeroRegistrazione),
         SoloGiorno(v.DataRegistrazione), clientID, Variant(hWnd), numero, numero});
}

// True means the delete ran without an error, not that there were payments to remove.
bool clsScadenze::CancellaTuttiRecordsPagamento(const Variant& Numero_progressivo) {
    registry::Cancella(cn, kPagamenti, PerScadenza(Numero_progressivo));
    return true;
}

bool clsScadenze::CancellaRecordPagamenti(const Variant& Numero_progressivo, const Variant& Riga) {
    registry::Cancella(cn, kPagamenti, PerScadenza(Numero_progressivo).Uguale(QStringLiteral("[Riga]"), Riga));
    return true;
}

bool clsScadenze::LocalizzaRecordPagamenti(db::Recordset& T, const Variant& Numero_progressivo,
                                           const Variant& clientID, qint32 hWnd) {
    return LocalizzaEMarcaTutti(T, cn, PerScadenza(Numero_progressivo), clientID, hWnd);
}

bool clsScadenze::LocalizzaRecordPagamentiRegistrazione(db::Recordset& T, const Variant& numeroRegistrazione,
                                                        const Variant& clientID, qint32 hWnd) {
    return LocalizzaEMarcaTutti(T, cn, PerRegistrazione(numeroRegistrazione), clientID, hWnd);
}

qint32 clsScadenze::GetMaxRigaPagamento(const Variant& Numero_progressivo) {
    const registry::Chiave k = PerScadenza(Numero_progressivo);
    return Conta(cn, QStringLiteral("SELECT MAX([Riga]) FROM [Scadenziario Pagamenti]") + k.Where(), k.Parametri());
}

// SUM over no rows gives Null, which is returned as 0. The result is a double, so callers that
// store it convert it to Currency first.
double clsScadenze::GetImportoPagatoNumeroProgressivo(const Variant& Numero_progressivo) {
    if (vb::CLng(Numero_progressivo) == 0) return 0;
    const registry::Chiave k = PerScadenza(Numero_progressivo);
    db::Recordset rs;
    rs.Open(QStringLiteral("SELECT SUM([Importo Pagato]) FROM [Scadenziario Pagamenti]") + k.Where(), cn,
            db::CursorType::ForwardOnly, db::LockType::ReadOnly, k.Parametri());
    const Variant somma = rs.Eof() ? Variant::null() : rs.Fields(0).Value();
    rs.Close();
    return somma.isNull() ? 0.0 : vb::CDbl(somma);
}

// Recomputes the total from the payment rows instead of adding a difference, so calling it twice
// gives the same amount. It must run after the payments have been written or deleted.
bool clsScadenze::RiallineaImportoPagatoScadenza(Variant Numero_progressivo) {
    // Currency keeps four decimals, which removes the binary residue of the double:
    // 0.30000000000000004 is stored as 0.3.
    const Currency pagato = vb::CCur(Variant(GetImportoPagatoNumeroProgressivo(Numero_progressivo)));
    const registry::Chiave k = PerScadenza(Numero_progressivo);
    // The amount goes first because its placeholder, in SET, precedes those of the key in WHERE.
    std::vector<Variant> params{Variant(pagato)};
    params.insert(params.end(), k.Parametri().begin(), k.Parametri().end());
    long cambiate = 0;
    modRavoServer::EseguiProtetto(cn, [&] {
        cambiate = cn->Execute(QStringLiteral("UPDATE [Scadenziario] SET [Importo Pagato] = ?") + k.Where(), params);
    });
    return cambiate > 0;
}

// The affected due dates cannot be found through these rows once they are gone, so a caller that
// needs to realign them must collect their numbers beforehand.
bool clsScadenze::CancellaRecordPagamentiRegistrazione(const Variant& numeroRegistrazione, qint32& recordsAffected) {
    recordsAffected = qint32(registry::Cancella(cn, kPagamenti, PerRegistrazione(numeroRegistrazione)));
    return true;
}

bool clsScadenze::ExistsPagamentiRegistrazione(const Variant& numeroRegistrazione) {
    const registry::Chiave k = PerRegistrazione(numeroRegistrazione);
    return Conta(cn, QStringLiteral("SELECT COUNT(*) FROM [Scadenziario Pagamenti]") + k.Where(), k.Parametri()) > 0;
}

bool clsScadenze::EffettoCollegatoAScadenzarioPagamenti(qint32 Numero_progressivo, qint32* NumeroRecords) {
    const registry::Chiave k = PerScadenza(Variant(Numero_progressivo));
    const qint32 n =
        Conta(cn, QStringLiteral("SELECT COUNT(*) FROM [Scadenziario Pagamenti]") + k.Where(), k.Parametri());
    // The count is delivered even when it is 0 and the method returns false.
    if (NumeroRecords) *NumeroRecords = n;
    return n > 0;
}

bool clsScadenze::EliminaPagamentiEffetto(qint32 Numero_progressivo, qint32& recordsAffected) {
    try {
        // The count is assigned only after the delete has returned, so an exception leaves the
        // caller's value alone.
        recordsAffected = qint32(registry::Cancella(cn, kPagamenti, PerScadenza(Variant(Numero_progressivo))));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool clsScadenze::AzzeraScadenzePagamenti() {
    // The key carries no condition, so the delete is not limited to one due date or registration.
    registry::Cancella(cn, kPagamenti, registry::Chiave());
    return true;
}

// Changes only number, series and date of the document on the payments; amounts, currency and
// registration stay. A date that is not valid is written as Null.
qint32 clsScadenze::UpdateEstremiDocPagamenti(const Variant& Numero_progressivo, const Variant& Numero_Documento,
                                              const Variant& Serie, const Variant& Data_Documento) {
    const registry::Chiave k = PerScadenza(Numero_progressivo);
    // Same order as the placeholders in SET, followed by those of the key.
    std::vector<Variant> params{Numero_Documento, Serie, SoloData(Data_Documento)};
    params.insert(params.end(), k.Parametri().begin(), k.Parametri().end());
    cn->BeginTrans();
    try {
        const long n = cn->Execute(QStringLiteral("UPDATE [Scadenziario Pagamenti] SET [Numero Documento] = ?, "
                                                  "[Serie] = ?, [Data Documento] = ?") + k.Where(),
                                   params);
        cn->CommitTrans();
        return qint32(n);
    } catch (...) {
        // Reached also when the commit itself throws. The exception goes on to the caller after
        // the rollback, so a returned 0 means that no payment matched, not that the update failed.
        cn->RollbackTrans();
        throw;
    }
}

} // namespace ravo
