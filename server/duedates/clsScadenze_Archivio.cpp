// The due-date archive proper: the rows of [Scadenziario], their numbers and
// document keys, the moves from document to document, the lock tests and the
// links to effect lists and journal rows.
#include "core/modRavoServer.h"
#include "db/DbError.h"
#include "duedates/clsScadenze.h"
#include "db/ResultSet.h"
#include "registry/Anagrafica.h"
#include "runtime/RuntimeError.h"
#include "runtime/VbRuntime.h"
#include <QDate>
#include <algorithm>
#include <iterator>
#include <limits>

namespace ravo {

namespace {

// The table name as the registry helpers take it, bare; the statements written out below put it in
// brackets themselves.
const QString kScadenziario = QStringLiteral("Scadenziario");

// Null and Empty both become empty text here, so the rest of the file can test isEmpty() and never
// hands a Null to AsText.
QString testo(const Variant& v) { return v.isNull() || v.isEmpty() ? QString() : vb::AsText(v); }

// A flag as stored: 1 or 0, Null counting as no.
Variant Flag(const Variant& v) {
    // Null and Empty are answered before CBool is asked. The other values end as 1 or 0, so a true
    // held as -1 is stored as 1.
    if (v.isNull() || v.isEmpty()) return Variant(qint16(0));
    return Variant(qint16(vb::CBool(v) ? 1 : 0));
}

// Used for values that are stored and for values that are searched, so both sides agree on what a
// missing date is: Null, Empty and text that is no date all give Null. DateValue drops the time of
// day; a date stored with its hour would not equal the bare date in a document key.
Variant Data(const Variant& v) {
    if (v.isNull() || v.isEmpty() || !vb::IsDate(v)) return Variant::null();
    return Variant(vb::DateValue(v));
}

// A customer or supplier code as stored: six digits when it is a number.
QString CodiceSeiCifre(const Variant& v) {
    // The text is trimmed before it is tested. Empty text is no number, so it comes back empty and
    // does not turn into "000000".
    const QString t = testo(v).trimmed();
    bool numero = false;
    const qlonglong n = t.toLongLong(&numero);
    // toLongLong accepts a sign, so signed text is kept as it is instead of being padded. "42"
    // gives "000042", "+42" stays "+42", and "1234567" keeps its seven digits because the width is
    // only a minimum.
    if (!numero || t.startsWith(QLatin1Char('+')) || t.startsWith(QLatin1Char('-'))) return t;
    return QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0'));
}

// Null, Empty and blank text count as 0, the value PerDocumento and Sposta read as "no number".
// Decimals are cut, not rounded: 12.7 gives 12.
qint64 Numero(const Variant& v) {
    if (v.isNull() || v.isEmpty() || testo(v).trimmed().isEmpty()) return 0;
    return qint64(vb::CDbl(v));
}

// The key of a single due date. A missing number becomes 0, so the condition is still complete and
// compares with 0; it never turns into a key without a condition.
registry::Chiave PerNumero(const Variant& numero) {
    return registry::Chiave().Sql(QStringLiteral("[Numero Progressivo] = ?"), {Variant(qint32(Numero(numero)))});
}

// The due dates of one document. An empty text matches an empty or Null column, an
// empty number 0 or Null, a missing date a Null date.
registry::Chiave PerDocumento(const Variant& tipo, const Variant& codice, const Variant& data, const Variant& serie,
                              const Variant& numero) {
    // The order of the calls is the order of the placeholders, and Parametri() follows it. The
    // customer code goes in as given, without the six-digit padding Sposta applies, so callers
    // pass it in the form the column holds.
    registry::Chiave k;
    k.Testo(QStringLiteral("[Tipo]"), Variant(testo(tipo)));
    k.Testo(QStringLiteral("[Codice Cliente]"), Variant(testo(codice)));
    // A comparison with Null through "=" is never true in SQL, so a missing date needs a condition
    // of its own.
    const Variant d = Data(data);
    if (d.isNull()) k.Sql(QStringLiteral("[Data Documento] IS NULL"));
    else k.Sql(QStringLiteral("[Data Documento] = ?"), {d});
    // Trimmed because Colonne stores the series trimmed; a series typed with a trailing blank
    // still finds its rows.
    k.Testo(QStringLiteral("[Serie]"), Variant(testo(serie).trimmed()));
    const qint64 n = Numero(numero);
    if (n == 0) k.Sql(QStringLiteral("([Numero Documento] = 0 OR [Numero Documento] IS NULL)"));
    // A whole number bound as one, so that the server compares it on the document index.
    else if (n >= std::numeric_limits<qint32>::min() && n <= std::numeric_limits<qint32>::max())
        k.Sql(QStringLiteral("[Numero Documento] = ?"), {Variant(qint32(n))});
    else k.Sql(QStringLiteral("[Numero Documento] = ?"), {Variant(double(n))});
    return k;
}

// The column name is written into the statement, because a parameter cannot stand for a name; the
// callers here pass fixed names. On an empty table max() gives Null, which becomes 0, so that
// numbering starts at 1.
qint64 Massimo(const db::ConnectionPtr& cn, const QString& colonna) {
    const Variant v = cn->Scalar(QStringLiteral("SELECT max([%1]) FROM [Scadenziario]").arg(colonna));
    return v.isNull() ? 0 : qint64(vb::CDbl(v));
}

// Numbers are computed in 64 bits and handed out in 32. The test comes before the cast, so a
// number past 2147483647 ends in an overflow error and does not wrap to a negative one.
qint32 NonOltreLong(qint64 n) {
    if (n > std::numeric_limits<qint32>::max()) throw RuntimeError(6, QStringLiteral("Overflow"));
    return qint32(n);
}

// Takes the next numbers of a counter row ("SCA" due dates, "DOC" documents), quanti
// of them, and gives the first: the greater of counter and highest stored, plus
// quanti, moved in one statement (one number: the greater of counter + 1 and highest
// stored + 1). Inside the caller's transaction the update holds the counter row, so
// a second workstation waits for the first one's commit and then takes the numbers
// after it. A single statement needs no savepoint of its own: each one is atomic on
// both kinds.
qint32 ProssimoNumero(const db::ConnectionPtr& cn, const QString& indicatore, const QString& colonna,
                      const Variant& clientID, qint32 hWnd, qint32 quanti = 1) {
    // The highest stored is read once (a common table expression) for the value and
    // for the guard; numbers past the long range move nothing. The update gives the
    // last number taken.
    const Variant n(quanti);
    // With the counter at 10, the highest stored number at 12 and quanti 3, the ELSE branch writes
    // 15 and returns it; with the counter at 20 the THEN branch writes 23. The quantity is bound
    // four times: twice for the two branches and twice for the two guards. The parameters must
    // keep the order of the question marks, with the client, the window and the counter's name
    // between the pairs.
    const Variant preso = cn->Scalar(
        QStringLiteral("WITH [m] AS (SELECT coalesce(max([%1]), 0) AS [x] FROM [Scadenziario]) "
                       "UPDATE [Progressivi Scadenze] SET [Progressivo] = CASE WHEN coalesce([Progressivo], 0) > "
                       "(SELECT [x] FROM [m]) THEN coalesce([Progressivo], 0) + ? ELSE (SELECT [x] FROM [m]) + ? END, "
                       "[clientName] = ?, [hWnd] = ? WHERE [IndicatoreFisso] = ? AND coalesce([Progressivo], 0) <= "
                       "2147483647 - ? AND (SELECT [x] FROM [m]) <= 2147483647 - ? RETURNING [Progressivo]")
            .arg(colonna),
        {n, n, Variant(testo(clientID)), Variant(hWnd), Variant(indicatore), n, n});
    // RETURNING gives the last number of the block, the callers want the first: 15 with quanti 3
    // gives 13, and the caller owns 13, 14 and 15.
    if (!preso.isNull()) return NonOltreLong(qint64(vb::CDbl(preso)) - quanti + 1);
    // Nothing moved: no counter row yet, or numbers past the long range.
    const qint64 massimo = Massimo(cn, colonna);
    // Tells the two causes apart: Null means there is no counter row, a value means that the row
    // exists and either the guard held the update back or the row appeared after it.
    const Variant attuale = cn->Scalar(
        QStringLiteral("SELECT coalesce([Progressivo], 0) FROM [Progressivi Scadenze] WHERE [IndicatoreFisso] = ?"),
        {Variant(indicatore)});
    // Throws when the block would not fit. With 2147483646 as the highest number and quanti 2 the
    // sum is 2147483648, hence Overflow. This must come before the retry below: a guard that
    // refused once would refuse again, and the call would repeat itself without end.
    NonOltreLong(std::max(massimo, attuale.isNull() ? 0 : qint64(vb::CDbl(attuale))) + quanti);
    if (!attuale.isNull())   // the row came meanwhile from another workstation
        return ProssimoNumero(cn, indicatore, colonna, clientID, hWnd, quanti);
    // The row is made now; a workstation that made it meanwhile wins and the update
    // runs again on its row.
    try {
        // The insert may fail on the duplicate key. PostgreSQL refuses further statements in a
        // transaction after an error, so the insert runs protected and the retry in the handler
        // can still use the connection.
        modRavoServer::EseguiProtetto(cn, [&] {
            cn->Execute(QStringLiteral("INSERT INTO [Progressivi Scadenze] ([IndicatoreFisso], [Progressivo], "
                                       "[ProgressivoPartite], [clientName], [hWnd]) VALUES (?, ?, 0, ?, ?)"),
                        {Variant(indicatore), Variant(qint32(massimo + quanti)), Variant(testo(clientID)), Variant(hWnd)});
        });
        // The new row already stands at the end of the block. With 12 as the highest stored number
        // and quanti 3 it holds 15, and the first number handed out is 13. The range was tested
        // above, so the casts lose nothing.
        return qint32(massimo + 1);
    } catch (const db::DbError& e) {
        // Only the duplicate key means that another workstation made the row first; other errors
        // go on to the caller.
        if (e.Number() != db::dberr::DuplicateKey) throw;
        return ProssimoNumero(cn, indicatore, colonna, clientID, hWnd, quanti);
    }
}

// Builds the complete column list of a row, used alike for inserts and for saves under an existing
// number. Each column is listed whatever its value, so a field the caller left unset is written
// too and is not skipped. The row's number comes from the argument, not from the data. Dates pass
// through Data, flags through Flag, and customer code and series become text, so the columns
// PerDocumento searches hold the forms it expects.
std::vector<registry::Assegnazione> Colonne(qint32 numero, const ScadenzaDati& v) {
    return {
        {QStringLiteral("Numero Progressivo"), Variant(numero)},
        {QStringLiteral("Progressivo Documento"), v.Progressivo_Documento},
        {QStringLiteral("Tipo"), v.tipo},
        {QStringLiteral("Data Scadenza"), Data(v.Data_Scadenza)},
        {QStringLiteral("Tipo di Effetto"), v.Tipo_di_Effetto},
        {QStringLiteral("Nostra Banca"), v.Nostra_Banca},
        {QStringLiteral("Codice Cliente"), Variant(testo(v.Codice_Cliente))},
        {QStringLiteral("Ragione Sociale"), v.Ragione_Sociale},
        {QStringLiteral("Indirizzo"), v.Indirizzo},
        {QStringLiteral("Cap"), v.Cap},
        {QStringLiteral("Località"), v.Localita},
        {QStringLiteral("Provincia"), v.Provincia},
        {QStringLiteral("Codice recap"), v.Codice_recap},
        {QStringLiteral("Codice Banca"), v.Codice_Banca},
        {QStringLiteral("Descrizione Banca"), v.Descrizione_Banca},
        {QStringLiteral("Codice Agenzia"), v.Codice_Agenzia},
        {QStringLiteral("Descrizione Agenzia"), v.Descrizione_Agenzia},
        {QStringLiteral("Numero Documento"), v.NumeroDocumento},
        {QStringLiteral("Serie"), Variant(testo(v.Serie).trimmed())},
        {QStringLiteral("NumeroDiProtocollo"), v.NumeroDiProtocollo},
        {QStringLiteral("Data Documento"), Data(v.DataDocumento)},
        {QStringLiteral("Codice valuta"), v.CodiceValuta},
        {QStringLiteral("Cambio"), v.Cambio},
        {QStringLiteral("Importo Documento"), v.Importo_Documento},
        {QStringLiteral("Importo Scadenza"), v.Importo_Scadenza},
        {QStringLiteral("Importo Pagato"), v.Importo_Pagato},
        {QStringLiteral("Data pagamento"), Data(v.Data_pagamento)},
        {QStringLiteral("Note"), v.Note},
        {QStringLiteral("Importo Bollo"), v.Importo_Bollo},
        {QStringLiteral("Descrizione"), v.Descrizione},
        {QStringLiteral("Conto corrente"), v.Conto_corrente},
        {QStringLiteral("IBAN"), v.IBAN},
        {QStringLiteral("BBAN"), v.BBAN},
        {QStringLiteral("Distinta"), Flag(v.Distinta)},
        {QStringLiteral("Emesso"), Flag(v.Emesso)},
        {QStringLiteral("Sospeso"), Flag(v.Sospeso)},
        {QStringLiteral("Insoluto"), Flag(v.Insoluto)},
        {QStringLiteral("Tipo presentazione"), v.Tipo_presentazione},
        {QStringLiteral("Codice Banca presentazione"), v.Codice_Banca_Presentazione},
        {QStringLiteral("Codice Agenzia presentazione"), v.Codice_Agenzia_Presentazione},
        {QStringLiteral("Data presentazione"), Data(v.Data_presentazione)},
        {QStringLiteral("Contabilizzato"), Flag(v.Contabilizzato)},
        {QStringLiteral("Flag Unificata"), v.Flag_Unificata},
        {QStringLiteral("NumeroRegistrazione"), v.numeroRegistrazione},
        {QStringLiteral("DataRegistrazione"), Data(v.DataRegistrazione)},
        {QStringLiteral("Numero effetto insoluto"), v.Numero_effetto_insoluto},
        {QStringLiteral("PA codice contratto 1"), v.PA_codice_contratto_1},
    };
}

// The five lock tests of a row, in their order, with the line each one adds.
struct Blocco {
    // An SQL condition on the row's own columns. It is used in the WHERE of the document test and
    // in the CASE of the single-row test, so it must be valid in both places.
    const char* condizione;
    // The line shown to the user when the condition holds.
    const char* riga;
};
// One list serves both lock tests, so an entry added here takes effect in
// IsScadenzeDocumentoBloccate and IsScadenzaBloccata together. The order is the order of the lines
// in the message. The coalesce makes a Null column count as not set; without it the condition
// itself would be Null.
const Blocco kBlocchi[] = {
    {"coalesce([Importo Pagato], 0) <> 0", "- Scadenza parzialmente o totalmente pagata."},
    {"coalesce([Distinta], 0) <> 0", "- Scadenza presentata in distinta."},
    {"coalesce([Emesso], 0) <> 0", "- Scadenza emessa."},
    {"coalesce([Flag Unificata], 0) <> 0", "- Scadenza unificata."},
    {"coalesce([Contabilizzato], 0) <> 0", "- Scadenza contabilizzata."},
};

// True for a row that at least one test locks. The outer parentheses hold the ORs together when
// the condition is added to a document key; without them the document's conditions would bind to
// the first test only.
QString CondizioneBloccata() {
    QStringList c;
    for (const Blocco& b : kBlocchi) c << QString::fromLatin1(b.condizione);
    return QLatin1Char('(') + c.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

// The document the navigation stands on, as the columns hold it.
struct Documento {
    // codice is held in its six-digit form; tipo is the kind as given.
    QString codice, tipo;
    Variant data;   // Null: none
    // 0 stands for no number.
    qint64 numero = 0;
    QString serie;
};

// Moves one document forward or back and writes the document found into the same five arguments,
// so a caller can pass them in again to go on. The comparison is strict on the whole key, so the
// other instalments of the current document are passed over in one step. When there is no further
// document the arguments stay as they were and the result is false.
bool Sposta(const db::ConnectionPtr& cn, Variant& tipo, Variant& codice, Variant& data, Variant& numero, Variant& serie,
            bool successivo) {
    // The code is padded because the column is compared as text: "42" would sort after "000100",
    // while "000042" sorts before it.
    Documento d{CodiceSeiCifre(codice), testo(tipo), Data(data), Numero(numero), testo(serie)};
    // The kind itself is not tested, so five empty arguments count as this case too. The kind does
    // not filter the search either.
    const bool soloTipo = d.codice.isEmpty() && d.data.isNull() && d.numero == 0 && d.serie.isEmpty();
    // Backwards the order must be reversed: LIMIT 1 takes the first row, and only in descending
    // order is that the nearest smaller one.
    const QString ordine = successivo ? QStringLiteral("") : QStringLiteral(" DESC");
    // The sequence must be the same here, in the SELECT list, in the row comparison and in the
    // parameters. The fields are read back by position further down.
    const QString colonne[] = {QStringLiteral("[Codice Cliente]"), QStringLiteral("[Tipo]"),
                               QStringLiteral("[Data Documento]"), QStringLiteral("[Numero Documento]"),
                               QStringLiteral("[Serie]")};
    QStringList perOrdine;
    // The direction is added to each column. A single DESC at the end would apply to the last
    // column alone, and the row found would not be the neighbour.
    for (const QString& c : colonne) perOrdine << c + ordine;
    QString sql = QStringLiteral("SELECT [Codice Cliente], [Tipo], [Data Documento], [Numero Documento], [Serie] "
                                 "FROM [Scadenziario]");
    std::vector<Variant> params;
    if (soloTipo) {
        // Only the kind given: the last document of the archive (next), or the first (previous).
        perOrdine.clear();
        // The direction is the opposite of the usual one: "next" from nowhere sorts descending and
        // so lands on the last document, "previous" sorts ascending and lands on the first.
        for (const QString& c : colonne) perOrdine << c + (successivo ? QStringLiteral(" DESC") : QStringLiteral(""));
    } else {
        // One row-value comparison on the document index, in its order.
        sql += QStringLiteral(" WHERE ([Codice Cliente], [Tipo], [Data Documento], [Numero Documento], [Serie]) %1 "
                              "(?, ?, ?, ?, ?)")
                   .arg(successivo ? QStringLiteral(">") : QStringLiteral("<"));
        // Set only in this branch: without a WHERE the statement has no placeholders, and the list
        // stays empty.
        params = {Variant(d.codice), Variant(d.tipo), d.data, Variant(double(d.numero)), Variant(d.serie)};
    }
    sql += QStringLiteral(" ORDER BY ") + perOrdine.join(QStringLiteral(", ")) + QStringLiteral(" LIMIT 1");
    db::Recordset rs;
    rs.Open(sql, cn, db::CursorType::ForwardOnly, db::LockType::ReadOnly, params);
    // Tested before the arguments are written, so at either end of the archive the caller keeps
    // the document it stands on.
    if (rs.Eof()) return false;
    codice = Variant(testo(rs.Fields(0).Value()).trimmed());
    tipo = Variant(testo(rs.Fields(1).Value()));
    const Variant dd = rs.Fields(2).Value();
    // A missing date is returned as the blank input mask. When it is passed back in, Data finds no
    // date in it and makes it Null again.
    data = Variant(dd.isNull() ? QStringLiteral("__/__/____") : vb::Format(dd, QStringLiteral("dd/mm/yyyy")));
    // The number returns as text without decimals; a Null column gives "0", which the next call
    // reads as no number.
    numero = Variant(QString::number(Numero(rs.Fields(3).Value())));
    serie = Variant(testo(rs.Fields(4).Value()).trimmed());
    return true;
}

} // namespace

// Opens the rows of one document in T, ordered by due date. The number as second sort key gives
// instalments that fall on the same day a fixed order. The client and the window go along to
// LocalizzaEMarca.
bool clsScadenze::LocalizzaRecordDocumento(db::Recordset& T, const Variant& tipo, const Variant& Codice_Cliente,
                                           const Variant& DataDocumento, const Variant& Serie,
                                           const Variant& NumeroDocumento, const Variant& clientID, qint32 hWnd) {
    const registry::Chiave k = PerDocumento(tipo, Codice_Cliente, DataDocumento, Serie, NumeroDocumento);
    return registry::LocalizzaEMarca(T, cn,
                                     QStringLiteral("SELECT * FROM [Scadenziario]") + k.Where() +
                                         QStringLiteral(" ORDER BY [Data Scadenza], [Numero Progressivo]"),
                                     k.Parametri(), clientID, hWnd);
}

// Puts the existence test in the connection's queue and returns at once. The optional is empty
// until the queued read has been answered, so the caller must test has_value() before reading the
// answer.
std::shared_ptr<std::optional<bool>> clsScadenze::AccodaEsisteDocumento(const Variant& tipo, const Variant& Codice_Cliente,
                                                                        const Variant& DataDocumento, const Variant& Serie,
                                                                        const Variant& NumeroDocumento) {
    const registry::Chiave k = PerDocumento(tipo, Codice_Cliente, DataDocumento, Serie, NumeroDocumento);
    // Shared between the caller and the callback. The callback holds its own share, so the place
    // it writes to still exists if the caller has dropped the result before the answer comes.
    auto esiste = std::make_shared<std::optional<bool>>();
    cn->AccodaLettura(QStringLiteral("SELECT 1 FROM [Scadenziario]") + k.Where() + QStringLiteral(" LIMIT 1"),
                      k.Parametri(), [esiste](const db::ResultSet& righe) { *esiste = righe.rows > 0; });
    return esiste;
}

// Queues a check that the document has no due dates; rifiutata is handed on for the case that it
// has some. The return value says whether the check was queued, not how it came out. On false
// nothing was queued and rifiutata will not be called, so the caller has to make the test another
// way.
bool clsScadenze::AccodaVerificaSenzaScadenze(const Variant& tipo, const Variant& Codice_Cliente,
                                              const Variant& DataDocumento, const Variant& Serie,
                                              const Variant& NumeroDocumento, std::function<void()> rifiutata) {
    // Queued only on PostgreSQL and inside an open transaction; otherwise the method leaves before
    // it touches the queue.
    if (cn->kind() != db::Kind::PostgreSQL || cn->TransactionLevel() == 0) return false;
    const registry::Chiave k = PerDocumento(tipo, Codice_Cliente, DataDocumento, Serie, NumeroDocumento);
    // The question is asked in the negative so that the good case, no rows, gives true.
    cn->AccodaVerifica(QStringLiteral("SELECT NOT EXISTS (SELECT 1 FROM [Scadenziario]") + k.Where() + QLatin1Char(')'),
                       k.Parametri(), std::move(rifiutata));
    return true;
}

// Gives one text per row in the form number|client|window, for instance "13|PC1|0". The rows are
// sorted by number, so two lists taken at different times are equal when the same rows carry the
// same marks. A document without rows gives an empty list.
QStringList clsScadenze::StatoDocumento(const Variant& tipo, const Variant& Codice_Cliente, const Variant& DataDocumento,
                                       const Variant& Serie, const Variant& NumeroDocumento) {
    const registry::Chiave k = PerDocumento(tipo, Codice_Cliente, DataDocumento, Serie, NumeroDocumento);
    db::Recordset rs;
    rs.Open(QStringLiteral("SELECT [Numero Progressivo], [clientName], [hWnd] FROM [Scadenziario]") + k.Where() +
                QStringLiteral(" ORDER BY [Numero Progressivo]"),
            cn, db::CursorType::ForwardOnly, db::LockType::ReadOnly, k.Parametri());
    QStringList stato;
    auto t = [](const Variant& v) { return v.isNull() || v.isEmpty() ? QString() : vb::AsText(v); };
    for (; !rs.Eof(); rs.MoveNext())
        stato << t(rs.Fields(0).Value()) + QLatin1Char('|') + t(rs.Fields(1).Value()) + QLatin1Char('|') +
                     t(rs.Fields(2).Value());
    return stato;
}

// The single-row counterpart of LocalizzaRecordDocumento, with the due date's own number as the
// key.
bool clsScadenze::LocalizzaRecord(db::Recordset& T, const Variant& Numero_progressivo, const Variant& clientID,
                                  qint32 hWnd) {
    return registry::LocalizzaRecord(T, cn, kScadenziario, PerNumero(Numero_progressivo), clientID, hWnd);
}

// Number 0 asks for a new due date, and the number found is returned through the same argument.
// Any other value saves under that explicit key. Cancel and NoPrompt matter only for the explicit
// key; a new row leaves Cancel untouched.
bool clsScadenze::SalvaRecord(qint32& Numero_progressivo, const ScadenzaDati& valori, const Variant& clientID,
                              qint32 hWnd, bool& Cancel, bool NoPrompt) {
    if (Numero_progressivo != 0) {
        return registry::SalvaRecord(cn, kScadenziario, PerNumero(Variant(Numero_progressivo)),
                                     Colonne(Numero_progressivo, valori), clientID, hWnd, Cancel, NoPrompt);
    }
    // A new due date only ever inserts: a number stored meanwhile (by a save under an
    // explicit key) is passed over for the next one.
    for (int tentativo = 0;; ++tentativo) {
        // Asked again on each attempt. If 13 turned out to be taken, counter and highest stored
        // number are compared afresh, and the next attempt gets 14 or higher.
        const qint32 numero = ProssimoNumero(cn, QStringLiteral("SCA"), QStringLiteral("Numero Progressivo"), clientID,
                                             hWnd);
        try {
            // The insert alone, in a savepoint: a number stored meanwhile fails it with
            // the duplicate key and leaves the caller's transaction usable for the next.
            modRavoServer::EseguiProtetto(
                cn, [&] { registry::InserisciRiga(cn, kScadenziario, Colonne(numero, valori), clientID, hWnd); });
            // Set only after the insert has succeeded. If the method throws, the caller still
            // holds 0 and the row still counts as new.
            Numero_progressivo = numero;
            return true;
        } catch (const db::DbError& e) {
            // Attempts count from 0, so the twenty-first duplicate in a row is passed on to the
            // caller. The limit keeps a lasting conflict from looping for ever.
            if (e.Number() != db::dberr::DuplicateKey || tentativo >= 20) throw;
        }
    }
}

// Saves several new due dates with a single move of the counter. On return numeri[i] is the number
// of valori[i]; the numbers normally follow one another, but a caller must not compute them from
// the first, since a collision gives a row a number out of sequence.
void clsScadenze::SalvaRecordNuovi(const std::vector<ScadenzaDati>& valori, std::vector<qint32>& numeri,
                                   const Variant& clientID, qint32 hWnd) {
    // Cleared before the test for an empty list, so the caller never sees numbers of an earlier
    // call.
    numeri.clear();
    if (valori.empty()) return;
    // The whole block is reserved at once; for three rows with 12 as the last number this gives 13
    // and the counter stands at 15.
    const qint32 primo = ProssimoNumero(cn, QStringLiteral("SCA"), QStringLiteral("Numero Progressivo"), clientID, hWnd,
                                        qint32(valori.size()));
    // On the server kind the rows go together, in one savepoint and one round trip; a
    // number stored meanwhile takes them all back, and they are made one by one below.
    if (valori.size() > 1 && cn->kind() == db::Kind::PostgreSQL && cn->TransactionLevel() > 0) {
        try {
            modRavoServer::EseguiProtetto(cn, [&] {
                for (size_t i = 0; i < valori.size(); ++i)
                    registry::InserisciRiga(cn, kScadenziario, Colonne(primo + qint32(i), valori[i]), clientID, hWnd,
                                            true);
                // The inserts above are only queued. Waiting for them inside the protected block
                // makes a duplicate key come up here, while the savepoint can still undo the rows;
                // later it would reach some unrelated statement.
                cn->Sincronizza();
            });
            // Filled only after the whole group has gone in, so the loop below starts with an
            // empty list when the group is taken back.
            for (size_t i = 0; i < valori.size(); ++i) numeri.push_back(primo + qint32(i));
            return;
        } catch (const db::DbError& e) {
            if (e.Number() != db::dberr::DuplicateKey) throw;
        }
    }
    // The way for a single row, for the other database kind, for a call outside a transaction and
    // for a group that was taken back. The numbers reserved above are used again, since none of
    // the group's rows remained.
    for (size_t i = 0; i < valori.size(); ++i) {
        const qint32 numero = primo + qint32(i);
        try {
            modRavoServer::EseguiProtetto(
                cn, [&] { registry::InserisciRiga(cn, kScadenziario, Colonne(numero, valori[i]), clientID, hWnd); });
            numeri.push_back(numero);
            continue;
        } catch (const db::DbError& e) {
            if (e.Number() != db::dberr::DuplicateKey) throw;
        }
        // Stored meanwhile under that key: a number of its own, after the counter's.
        qint32 altro = 0;
        bool cancel = false;
        // altro is 0, so SalvaRecord takes its path for new rows. With 13 to 15 reserved and 14
        // stored meanwhile by someone else, the counter stands at 15 and the second row gets 16:
        // numeri becomes 13, 16, 15.
        SalvaRecord(altro, valori[i], clientID, hWnd, cancel, true);
        numeri.push_back(altro);
    }
}

// Saves new due dates without waiting for their numbers: on PostgreSQL inside a transaction the
// statements are queued and the server computes the numbers itself. Each row also gets a document
// number of its own. The numbers are not given back, so this suits only callers that don't need
// them. The list is taken by value because the document numbers are written into it.
void clsScadenze::AccodaRecordNuovi(std::vector<ScadenzaDati> valori, const Variant& clientID, qint32 hWnd) {
    if (valori.empty()) return;
    const qint32 quante = qint32(valori.size());
    // Elsewhere the rows are saved at once, with numbers fetched first; the outcome in the table
    // is the same.
    if (cn->kind() != db::Kind::PostgreSQL || cn->TransactionLevel() == 0) {
        const qint32 primo = GetNuoviProgressiviDocumento(quante, clientID, hWnd);
        // The document numbers are consecutive: with primo 7 and three rows they are 7, 8 and 9.
        for (qint32 i = 0; i < quante; ++i) valori[size_t(i)].Progressivo_Documento = Variant(primo + i);
        std::vector<qint32> numeri;
        SalvaRecordNuovi(valori, numeri, clientID, hWnd);
        return;
    }
    // The rows a first save of the company lacks, made as the numbers' own statement
    // makes them; then each counter moved past its stored highest, as ProssimoNumero
    // moves it, without its guard: a value past the long range fails the column itself.
    const Variant chi(testo(clientID)), finestra(hWnd), n(quante);
    // ON CONFLICT DO NOTHING leaves existing counter rows as they are and raises no error, which
    // would otherwise spoil the transaction. New rows start at 0; the update that follows lifts
    // them past the highest stored number.
    cn->Accoda(QStringLiteral("INSERT INTO [Progressivi Scadenze] ([IndicatoreFisso], [Progressivo], "
                              "[ProgressivoPartite], [clientName], [hWnd]) VALUES ('DOC', 0, 0, ?, ?), "
                              "('SCA', 0, 0, ?, ?) ON CONFLICT DO NOTHING"),
               {chi, finestra, chi, finestra});
    // Both counters move before the first insert is queued. The update locks the counter rows
    // until the transaction ends, so no other workstation can move them between this point and the
    // inserts that read them.
    for (const auto& [indicatore, colonna] : {std::pair{"DOC", "Progressivo Documento"}, {"SCA", "Numero Progressivo"}})
        cn->Accoda(QStringLiteral("WITH [m] AS (SELECT coalesce(max([%1]), 0) AS [x] FROM [Scadenziario]) "
                                  "UPDATE [Progressivi Scadenze] SET [Progressivo] = CASE WHEN coalesce([Progressivo], "
                                  "0) > (SELECT [x] FROM [m]) THEN coalesce([Progressivo], 0) + ? ELSE (SELECT [x] "
                                  "FROM [m]) + ? END, [clientName] = ?, [hWnd] = ? WHERE [IndicatoreFisso] = '%2'")
                       .arg(QLatin1String(colonna), QLatin1String(indicatore)),
                   {n, n, chi, finestra});
    // Row i takes the i-th of the numbers just moved past: the counter less those after it.
    const QString preso = QStringLiteral("(SELECT [Progressivo] FROM [Progressivi Scadenze] WHERE [IndicatoreFisso] = "
                                         "'%1') - ?");
    // For these two columns the expression takes the place of the plain value, and the value given
    // by Colonne is bound to its question mark as the distance from the counter. The keys must be
    // spelled exactly like the column names in Colonne.
    const QHash<QString, QString> calcolate{{QStringLiteral("Numero Progressivo"), preso.arg(QLatin1String("SCA"))},
                                            {QStringLiteral("Progressivo Documento"), preso.arg(QLatin1String("DOC"))}};
    for (qint32 i = 0; i < quante; ++i) {
        ScadenzaDati& v = valori[size_t(i)];
        // With three rows and the counter moved from 12 to 15 the distances are 2, 1 and 0, which
        // give 13, 14 and 15. The rows keep the order of the list.
        v.Progressivo_Documento = Variant(quante - 1 - i);
        registry::InserisciRigaCalcolata(cn, kScadenziario, Colonne(quante - 1 - i, v), calcolate, clientID, hWnd);
    }
}

// Returns true also when no row had that number; a failure shows itself as an exception, not as
// false.
bool clsScadenze::CancellaRecord(const Variant& Numero_progressivo) {
    registry::Cancella(cn, kScadenziario, PerNumero(Numero_progressivo));
    return true;
}

// Deletes all rows that carry this document number. It works on the stored number, not on the
// five-column document key the search methods use.
bool clsScadenze::CancellaRecordDocumento(const Variant& Progressivo_Documento) {
    const qint64 n = Numero(Progressivo_Documento);
    // 0 means that no document number was given. Without this exit the delete would take away the
    // rows stored with 0.
    if (n == 0) return true;
    registry::Cancella(cn, kScadenziario,
                       registry::Chiave().Sql(QStringLiteral("[Progressivo Documento] = ?"), {Variant(qint32(n))}));
    return true;
}

// The five arguments go in as the current document and come out as the next one; on false they are
// unchanged.
bool clsScadenze::RecordSuccessivo(Variant& tipo, Variant& Codice_Cliente, Variant& DataDocumento,
                                   Variant& NumeroDocumento, Variant& Serie) {
    return Sposta(cn, tipo, Codice_Cliente, DataDocumento, NumeroDocumento, Serie, true);
}

bool clsScadenze::RecordPrecedente(Variant& tipo, Variant& Codice_Cliente, Variant& DataDocumento,
                                   Variant& NumeroDocumento, Variant& Serie) {
    return Sposta(cn, tipo, Codice_Cliente, DataDocumento, NumeroDocumento, Serie, false);
}

// An empty key has no condition, so this removes all rows of the archive. The counters in
// [Progressivi Scadenze] are not touched, and numbering goes on from where they stand.
bool clsScadenze::AzzeraScadenze() {
    registry::Cancella(cn, kScadenziario, registry::Chiave());
    return true;
}

// Takes the number at once by moving the "DOC" counter. A number that is then not used stays a
// gap, unless the surrounding transaction is rolled back.
qint32 clsScadenze::GetNuovoProgressivoDocumento(const Variant& clientID, qint32 hWnd) {
    return ProssimoNumero(cn, QStringLiteral("DOC"), QStringLiteral("Progressivo Documento"), clientID, hWnd);
}

// Returns the first number of a consecutive block; the caller uses that one and the quanti - 1
// after it. A quantity of 0 or less still takes one number.
qint32 clsScadenze::GetNuoviProgressiviDocumento(qint32 quanti, const Variant& clientID, qint32 hWnd) {
    return ProssimoNumero(cn, QStringLiteral("DOC"), QStringLiteral("Progressivo Documento"), clientID, hWnd,
                          std::max(quanti, 1));
}

// Shows which number a new due date would get, without moving the counter. Two calls with no save
// between them give the same result, so the number is not reserved; SalvaRecord takes the real one
// when it inserts.
qint32 clsScadenze::GetNuovoNumeroEffetto() {
    const Variant v = cn->Scalar(QStringLiteral("SELECT [Progressivo] FROM [Progressivi Scadenze] WHERE "
                                                "[IndicatoreFisso] = 'SCA'"));
    // Without a counter row the candidate is 1. With the counter at 15 and the highest stored
    // number at 18 the candidates are 16 and 19, and 19 is returned.
    const qint64 candidato = (v.isNull() || v.isEmpty() ? 0 : qint64(vb::CDbl(v))) + 1;
    return NonOltreLong(std::max(candidato, Massimo(cn, QStringLiteral("Numero Progressivo")) + 1));
}

// Writes the counter as given, without comparing it with the rows. A value below the highest
// stored number does not cause duplicates, because ProssimoNumero starts from the greater of the
// two: set to 5 with 12 stored, the next number is 13.
bool clsScadenze::SetProgressivoScadenze(qint32 Numero_progressivo, const Variant& clientID, qint32 hWnd) {
    bool annullato = false;
    registry::SalvaRecord(cn, QStringLiteral("Progressivi Scadenze"),
                          registry::Chiave().Uguale(QStringLiteral("[IndicatoreFisso]"), Variant(QStringLiteral("SCA"))),
                          {{QStringLiteral("IndicatoreFisso"), Variant(QStringLiteral("SCA"))},
                           {QStringLiteral("Progressivo"), Variant(Numero_progressivo)}},
                          clientID, hWnd, annullato, true);
    return true;
}

// True when at least one line of an effect list names this due date. It looks at the lines
// themselves, not at the [Distinta] flag the lock tests read.
bool clsScadenze::EffettoCollegatoADistinta(const Variant& Numero_progressivo) {
    return vb::CLng(cn->Scalar(QStringLiteral("SELECT count(*) FROM [Distinte Righe] WHERE [Numero Progressivo] = ?"),
                               {Variant(qint32(Numero(Numero_progressivo)))})) > 0;
}

// A single locked row is enough to lock the whole document. A document without rows counts 0 and
// is not locked.
bool clsScadenze::IsScadenzeDocumentoBloccate(const Variant& tipo, const Variant& Codice_Cliente,
                                              const Variant& DataDocumento, const Variant& Serie,
                                              const Variant& NumeroDocumento) {
    registry::Chiave k = PerDocumento(tipo, Codice_Cliente, DataDocumento, Serie, NumeroDocumento);
    // Added to the document key as one more condition, so only rows of this document that are also
    // locked are counted.
    k.Sql(CondizioneBloccata());
    return vb::CLng(cn->Scalar(QStringLiteral("SELECT count(*) FROM [Scadenziario]") + k.Where(), k.Parametri())) > 0;
}

// Runs the lock tests on one row and gathers the lines of those that apply. A row both paid and
// issued gives two lines, each preceded by a carriage return, so the text can be put directly
// after a heading. A number that isn't stored gives false and an empty text.
bool clsScadenze::IsScadenzaBloccata(const Variant& Numero_progressivo, QString& strStato) {
    strStato.clear();
    QStringList campi;
    // One column per test, in the order of kBlocchi, so field i below belongs to entry i.
    for (const Blocco& b : kBlocchi) campi << QStringLiteral("CASE WHEN %1 THEN 1 ELSE 0 END").arg(QLatin1String(b.condizione));
    const registry::Chiave k = PerNumero(Numero_progressivo);
    db::Recordset rs;
    rs.Open(QStringLiteral("SELECT ") + campi.join(QStringLiteral(", ")) + QStringLiteral(" FROM [Scadenziario]") +
                k.Where(),
            cn, db::CursorType::ForwardOnly, db::LockType::ReadOnly, k.Parametri());
    if (rs.Eof()) return false;
    for (int i = 0; i < int(std::size(kBlocchi)); ++i)
        if (vb::CLng(rs.Fields(i).Value()) != 0) strStato += QLatin1Char('\r') + QString::fromUtf8(kBlocchi[i].riga);
    return !strStato.isEmpty();
}

// Looks for a journal row linked to the due date and, if wanted, gives its registration number;
// with several links it is the lowest. The pointer may be null. 0 is what
// RimuoviRiferimentoEffettoDaPrimaNota writes for "no link", so the argument has to be a real
// due-date number.
bool clsScadenze::EffettoCollegatoAPrimaNota(qint32 Numero_progressivo, QString* numeroRegistrazione) {
    db::Recordset rs;
    rs.Open(QStringLiteral("SELECT [NumeroRegistrazione] FROM [Prima Nota] WHERE [KeyScadenze] = ? "
                           "ORDER BY [NumeroRegistrazione] LIMIT 1"),
            cn, db::CursorType::ForwardOnly, db::LockType::ReadOnly, {Variant(Numero_progressivo)});
    const bool trovata = !rs.Eof();
    // Written in both cases, so the caller's text does not keep a number from an earlier search.
    if (numeroRegistrazione) *numeroRegistrazione = trovata ? testo(rs.Fields(0).Value()).trimmed() : QString();
    return trovata;
}

// Unlinks the journal rows of a due date by setting their key to 0; the rows themselves stay. True
// means that the statement ran, even if it found nothing; how many rows changed is in
// recordsAffected.
bool clsScadenze::RimuoviRiferimentoEffettoDaPrimaNota(qint32 Numero_progressivo, qint32& recordsAffected,
                                                       const Variant& clientID, qint32 hWnd) {
    try {
        long n = 0;
        // Protected, because the error is swallowed below: the caller goes on after false and
        // needs a transaction that still works.
        modRavoServer::EseguiProtetto(cn, [&] {
            n = cn->Execute(QStringLiteral("UPDATE [Prima Nota] SET [KeyScadenze] = 0, [clientName] = ?, [hWnd] = ? "
                                           "WHERE [KeyScadenze] = ?"),
                            {Variant(testo(clientID)), Variant(hWnd), Variant(Numero_progressivo)});
        });
        // Reached only on success; after false recordsAffected holds whatever the caller had put
        // in it.
        recordsAffected = qint32(n);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Changes number, series and date of the document on one due date only. Other instalments of the
// same document keep theirs, so the caller repeats the call for each row that has to move.
bool clsScadenze::UpdateEstremiDoc(const Variant& Numero_progressivo, const Variant& Numero_Documento,
                                   const Variant& Serie, const Variant& Data_Documento) {
    const registry::Chiave k = PerNumero(Numero_progressivo);
    std::vector<Variant> params{Numero_Documento, Variant(testo(Serie)), Data(Data_Documento)};
    // The key's parameter goes after the three new values, because the WHERE stands after the SET
    // list.
    params.insert(params.end(), k.Parametri().begin(), k.Parametri().end());
    // Its own transaction, nested as a savepoint when the caller holds one.
    cn->BeginTrans();
    try {
        const long n = cn->Execute(QStringLiteral("UPDATE [Scadenziario] SET [Numero Documento] = ?, [Serie] = ?, "
                                                  "[Data Documento] = ?") + k.Where(),
                                   params);
        cn->CommitTrans();
        // False means that no row has this number; it is no error, and the transaction has been
        // committed all the same.
        return n > 0;
    } catch (...) {
        // Undoes only the level opened above and passes the error on. Without it the level would
        // stay open, and the caller's next commit would close the wrong one.
        cn->RollbackTrans();
        throw;
    }
}

} // namespace ravo
