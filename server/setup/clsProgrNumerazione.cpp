// clsProgrNumerazione: numbering series of documents and protocols.
#include "clsProgrNumerazione.h"
#include "SetupUtil.h"
#include "core/LettureTransazione.h"
#include "core/modComuniRavo.h"
#include "db/DbError.h"
#include "db/ResultSet.h"
#include "db/TransactionId.h"
#include "runtime/RuntimeError.h"
#include "runtime/VbRuntime.h"
#include <limits>
#include <utility>

namespace ravo {

namespace {

// Finds numbering series by a five-column key, proposes the next number and stores the last one
// used. Number proposals come either from a direct recordset or from a read queued on the
// connection, whose callback runs once the answer is in; a stored number then goes through
// DopoIlMemorizzato, which adds one. Inside a PostgreSQL transaction a number can also be assumed
// beforehand and confirmed by a queued check. A proposal writes nothing, so the caller has to save
// the number it used, or the next read proposes it again.
const QString kSelect = QStringLiteral("SELECT [Progressivi Numerazione Ravo].* FROM [Progressivi Numerazione Ravo]");

// The condition text and its parameters belong together: the values are bound by position. A
// caller that appends further terms to the text must push their values after those already in the
// list, as the queued checks below do.
struct Condizione {
    QString where;
    std::vector<Variant> params;
};

// Builds the key of one series. The order of the five calls fixes the order of the parameters, and
// leaving one column out would make the condition match rows of other series.
Condizione DellaSerie(const Variant& tipo, const Variant& ind, const Variant& registro, const Variant& deposito,
                      const Variant& serie) {
    Condizione c;
    setup::CondizioneTesto(c.where, c.params, QStringLiteral("[TipoRegistro]"), tipo);
    setup::CondizioneTesto(c.where, c.params, QStringLiteral("[IndOrdiniImpegni]"), ind);
    setup::CondizioneTesto(c.where, c.params, QStringLiteral("[NumeroRegistro]"), registro);
    setup::CondizioneTesto(c.where, c.params, QStringLiteral("[Deposito]"), deposito);
    setup::CondizioneTesto(c.where, c.params, QStringLiteral("[SerieDocumento]"), serie);
    return c;
}

// Lookups pass ReadOnly; the methods that go on to write the row pass Optimistic.
void Apri(db::Recordset& rs, const db::ConnectionPtr& cn, const Condizione& c, db::LockType lock) {
    rs.Open(kSelect + QStringLiteral(" WHERE") + c.where, cn, lock, c.params);
}

// A series the accounting side numbers: no order indicator, warehouse "000".
Condizione SerieContabile(const Variant& tipo, const Variant& registro, const Variant& serie) {
    return DellaSerie(tipo, Variant(QString()), registro, Variant(QStringLiteral("000")), serie);
}

// The number after the one stored (the series' row read, Null without one).
Variant DopoIlMemorizzato(const Variant& memorizzato) {
    // A stored value that is no whole number must not turn into a proposal.
    qint64 ultimo = 0;
    // The conversion error is replaced by one that quotes the stored value, so the message shows
    // what has to be corrected in the table.
    try {
        ultimo = memorizzato.toLong();
    } catch (const RuntimeError&) {
        throw RuntimeError(err::TypeMismatch,
                           QStringLiteral("Ultimo numero della serie non valido: \"%1\".").arg(vb::AsText(memorizzato)));
    }
    // The largest qint32 is itself refused because its successor would not fit: 2147483646 still
    // gives 2147483647, while a stored 2147483647 raises Overflow. The comparison is made in 64
    // bits, before the narrowing below.
    if (ultimo >= std::numeric_limits<qint32>::max())
        throw RuntimeError(err::Overflow, QStringLiteral("Numerazione esaurita: ultimo numero %1.").arg(ultimo));
    return Variant(qint32(ultimo + 1));
}

// Reads the series directly. When asked for, the date is filled in before the number is computed,
// so it is already set if the stored number then raises an error.
Variant ProssimoNumero(const db::ConnectionPtr& cn, const Condizione& c, QString* dataUltimo = nullptr) {
    db::Recordset rs;
    Apri(rs, cn, c, db::LockType::ReadOnly);
    if (dataUltimo) *dataUltimo = rs.Eof() ? QString() : setup::TestoFormattato(rs, QStringLiteral("DataUltimoDoc"));
    // A series without a row starts at 1. This Variant holds a qint16, while a number derived from
    // a stored one holds a qint32.
    if (rs.Eof()) return Variant(qint16(1));
    return DopoIlMemorizzato(setup::Campo(rs, QStringLiteral("NumeroUltimoDoc"), Variant(0)));
}

// The same from the rows of an announced read.
Variant ProssimoNumero(const db::ResultSet& righe, QString* dataUltimo) {
    // Finds a column by name, ignoring case, because the rows of a queued read are addressed by
    // index. A missing column raises an error instead of yielding a wrong field.
    const auto colonna = [&](const QString& nome) {
        for (size_t i = 0; i < righe.columns.size(); ++i)
            if (righe.columns[i].name.compare(nome, Qt::CaseInsensitive) == 0) return i;
        throw RuntimeError(err::InvalidProcedureCall, QStringLiteral("Colonna '%1' assente.").arg(nome));
    };
    const bool trovata = righe.rows > 0;
    if (dataUltimo) {
        const size_t d = colonna(QStringLiteral("DataUltimoDoc"));
        *dataUltimo = trovata ? vb::AsText(modComuniRavo::GetValoreCampoFormattato(righe.at(0, d), righe.columns[d].adoType,
                                                                                  QString()))
                              : QString();
    }
    if (!trovata) return Variant(qint16(1));
    const size_t n = colonna(QStringLiteral("NumeroUltimoDoc"));
    return DopoIlMemorizzato(modComuniRavo::GetValoreCampo(righe.at(0, n), righe.columns[n].adoType, Variant(0)));
}

} // namespace

bool clsProgrNumerazione::LocalizzaRecord(db::Recordset& T, const Variant& TipoRegistro,
                                          const Variant& IndOrdiniImpegni, const Variant& NumeroRegistro,
                                          const Variant& Deposito, const Variant& SerieDocumento,
                                          const Variant& clientID, qint32 hWnd) {
    const Condizione c = DellaSerie(TipoRegistro, IndOrdiniImpegni, NumeroRegistro, Deposito, SerieDocumento);
    return setup::LocalizzaEMarca(T, cn, kSelect + QStringLiteral(" WHERE") + c.where, c.params, clientID, hWnd);
}

// Returns false for an empty table, although T is then open and usable.
bool clsProgrNumerazione::LocalizzaTuttiRecord(db::Recordset& T) {
    db::Recordset rs;
    rs.Open(kSelect, cn);
    // The recordset is opened locally and moved only afterwards, so T keeps its previous content
    // if Open throws.
    T = std::move(rs);
    return !T.Eof();
}

// Writes the whole series. The key columns are among the assignments too, so a row that does not
// exist yet can be stored complete. The last number is passed on as given, without comparing it
// with the stored one.
bool clsProgrNumerazione::SalvaRecord(const Variant& TipoRegistro, const Variant& IndOrdiniImpegni,
                                      const Variant& NumeroRegistro, const Variant& Deposito,
                                      const Variant& SerieDocumento, const Variant& NumeroUltimoDoc,
                                      const Variant& DataUltimoDoc, const Variant& NumeroUltimoDocBollato,
                                      const Variant& clientID, qint32 hWnd, bool& Cancel) {
    db::Recordset rs;
    Apri(rs, cn, DellaSerie(TipoRegistro, IndOrdiniImpegni, NumeroRegistro, Deposito, SerieDocumento),
         db::LockType::Optimistic);
    // A text type loses its outer blanks before it is stored, so " 2" becomes "2"; a Null or
    // numeric value passes unchanged.
    const Variant tipo = TipoRegistro.isString() ? Variant(vb::Trim(TipoRegistro)) : TipoRegistro;
    return setup::SalvaRiga(rs,
                            {{QStringLiteral("TipoRegistro"), tipo},
                             {QStringLiteral("IndOrdiniImpegni"), IndOrdiniImpegni},
                             {QStringLiteral("NumeroRegistro"), NumeroRegistro},
                             {QStringLiteral("Deposito"), Deposito},
                             {QStringLiteral("SerieDocumento"), SerieDocumento},
                             {QStringLiteral("NumeroUltimoDoc"), NumeroUltimoDoc},
                             {QStringLiteral("DataUltimoDoc"), DataUltimoDoc},
                             {QStringLiteral("NumeroUltimoDocBollato"), NumeroUltimoDocBollato}},
                            clientID, hWnd, Cancel, true);
}

// Returns true also when no row matched, since the number of deleted rows is not looked at.
bool clsProgrNumerazione::CancellaRecord(const Variant& TipoRegistro, const Variant& IndOrdiniImpegni,
                                         const Variant& NumeroRegistro, const Variant& Deposito,
                                         const Variant& SerieDocumento) {
    const Condizione c = DellaSerie(TipoRegistro, IndOrdiniImpegni, NumeroRegistro, Deposito, SerieDocumento);
    cn->Execute(QStringLiteral("DELETE FROM [Progressivi Numerazione Ravo] WHERE") + c.where, c.params);
    return true;
}

// Queues the protocol read early, so that GetNumeroNuovoProtocollo can later use its rows without
// a round trip of its own. An earlier announcement is dropped first, even when no new one can be
// made.
void clsProgrNumerazione::PrecaricaNuovoProtocollo(const Variant& NumeroRegistro) {
    m_protocollo.reset();
    const quint64 transazione = db::TransactionId(*cn);
    // On another database kind, or with no transaction open, nothing is announced and the number
    // is read directly when it is asked for.
    if (cn->kind() != db::Kind::PostgreSQL || transazione == 0) return;
    // Shared with the callback, which keeps its own reference: the answer can still arrive after
    // this object has dropped the announcement.
    auto annunciata = std::make_shared<ProtocolloAnnunciato>();
    annunciata->transazione = transazione;
    annunciata->registro = vb::AsText(NumeroRegistro);
    const Condizione c = SerieContabile(Variant(QStringLiteral("2")), NumeroRegistro, Variant(QString()));
    cn->AccodaLettura(kSelect + QStringLiteral(" WHERE") + c.where, c.params,
                      [annunciata](const db::ResultSet& righe) {
                          // The rows are copied to outlive the callback. Until then the pointer is
                          // null, which is how the reader knows that the answer is still pending.
                          annunciata->righe = std::make_shared<db::ResultSet>(righe);
                      });
    m_protocollo = std::move(annunciata);
}

// Checks that the last protocol is still the number and date the caller assumed. True means only
// that the check is queued; a mismatch is reported later through `rifiutata`. False means that
// nothing was queued and the caller has to read for itself.
bool clsProgrNumerazione::AccodaVerificaProtocollo(const Variant& NumeroRegistro, qint32 ultimo, const QDate& dataUltimo,
                                                   std::function<void()> rifiutata) {
    if (cn->kind() != db::Kind::PostgreSQL || cn->TransactionLevel() == 0) return false;
    // Announced rows are discarded, so a later request for the number reads the table again.
    m_protocollo.reset();
    const Condizione c = SerieContabile(Variant(QStringLiteral("2")), NumeroRegistro, Variant(QString()));
    std::vector<Variant> p = c.params;
    // Number 0 without a date stands for a series with no protocol. An equality test would fail on
    // a missing row, so this case asks that no row with a number or date exists; a row with 0 or
    // Null and no date passes as well.
    if (ultimo == 0 && !dataUltimo.isValid()) {
        // None yet: a row the read would take for a protocol refuses.
        cn->AccodaVerifica(QStringLiteral("SELECT NOT EXISTS (SELECT 1 FROM [Progressivi Numerazione Ravo] WHERE") +
                               c.where +
                               QStringLiteral(" AND (coalesce([NumeroUltimoDoc], 0) <> 0 OR [DataUltimoDoc] IS NOT NULL))"),
                           p, std::move(rifiutata));
        return true;
    }
    // Number first, then date: the order of the two placeholders that follow the key.
    p.emplace_back(ultimo);
    p.emplace_back(dataUltimo);
    // Both sides are cut to the day. A row with 57 and 5 March 2024 14:30 confirms 57 and 5 March
    // 2024, while a stored Null date never does.
    cn->AccodaVerifica(QStringLiteral("SELECT EXISTS (SELECT 1 FROM [Progressivi Numerazione Ravo] WHERE") + c.where +
                           QStringLiteral(" AND coalesce([NumeroUltimoDoc], 0) = ? "
                                          "AND CAST([DataUltimoDoc] AS DATE) = CAST(? AS DATE))"),
                       p, std::move(rifiutata));
    return true;
}

// `letto` may never be called: not outside a PostgreSQL transaction, nor when the stored number or
// date cannot be used. The caller must not depend on it and needs the ordinary read as a fallback.
void clsProgrNumerazione::AccodaUltimoProtocollo(const Variant& NumeroRegistro,
                                                 std::function<void(qint32, const QDate&)> letto) {
    if (cn->kind() != db::Kind::PostgreSQL || cn->TransactionLevel() == 0) return;
    const Condizione c = SerieContabile(Variant(QStringLiteral("2")), NumeroRegistro, Variant(QString()));
    cn->AccodaLettura(kSelect + QStringLiteral(" WHERE") + c.where, c.params,
                      [letto = std::move(letto)](const db::ResultSet& righe) {
                          QString data;
                          qint32 prossimo = 0;
                          try {
                              // Goes through the next number so that the same stored values are
                              // refused as in the direct read: 57 gives 58 here and is handed on
                              // as 57, and a missing row gives 1 and then 0.
                              prossimo = modComuniRavo::ConvertiInLong(ProssimoNumero(righe, &data));
                          } catch (const RuntimeError&) {
                              return;   // a stored number the read refuses: the registration reads it
                          }
                          // Only the first ten characters are parsed, which drops a time of day
                          // after the date.
                          const QDate giorno = QDate::fromString(data.left(10), QStringLiteral("dd/MM/yyyy"));
                          if (!data.isEmpty() && !giorno.isValid()) return;
                          // A number without a date is not reported, because the equality check of
                          // AccodaVerificaProtocollo could not confirm it.
                          if (prossimo > 1 && !giorno.isValid()) return;
                          // For a series without a row this passes 0 and an invalid date, the pair
                          // that selects the "none yet" branch of AccodaVerificaProtocollo.
                          letto(prossimo - 1, giorno);
                      });
}

Variant clsProgrNumerazione::GetNumeroNuovoProtocollo(const Variant& NumeroRegistro, QString* dataUltimo) {
    // The announcement is taken out whatever the outcome, so its rows serve one request at most
    // and cannot propose the same number after a save. They count only for the same transaction
    // and the same register, compared as text.
    if (const auto a = std::exchange(m_protocollo, nullptr);
        a && a->transazione == db::TransactionId(*cn) && a->registro == vb::AsText(NumeroRegistro)) {
        // The answer may still be queued; synchronizing lets the callback fill in the rows. If
        // they are still absent, the direct read below takes over.
        if (!a->righe) cn->Sincronizza();
        if (a->righe) return ProssimoNumero(*a->righe, dataUltimo);
    }
    return ProssimoNumero(cn, SerieContabile(Variant(QStringLiteral("2")), NumeroRegistro, Variant(QString())), dataUltimo);
}

Variant clsProgrNumerazione::GetNumeroNuovoDocumento(const Variant& TipoRegistro, const Variant& NumeroRegistro,
                                                     const Variant& SerieDocumento) {
    return ProssimoNumero(cn, SerieContabile(TipoRegistro, NumeroRegistro, SerieDocumento));
}

// The queued form of GetNumeroNuovoDocumento, on any database kind. A stored number that is
// invalid or exhausted raises its error inside the callback, so it surfaces where the answer is
// processed and not at this call.
void clsProgrNumerazione::AccodaNumeroNuovoDocumento(const Variant& TipoRegistro, const Variant& NumeroRegistro,
                                                     const Variant& SerieDocumento, std::function<void(const Variant&)> letto) {
    const Condizione c = SerieContabile(TipoRegistro, NumeroRegistro, SerieDocumento);
    cn->AccodaLettura(QStringLiteral("SELECT [NumeroUltimoDoc] FROM [Progressivi Numerazione Ravo] WHERE") + c.where, c.params,
                      [letto = std::move(letto)](const db::ResultSet& rs) {
                          if (rs.rows == 0) letto(Variant(qint16(1)));
                          else
                              letto(DopoIlMemorizzato(
                                  modComuniRavo::GetValoreCampo(rs.at(0, 0), rs.columns[0].adoType, Variant(0))));
                      });
}

// Hands over the last number used, fit to be passed as `ultimo` to NumeroNuovoDocumentoPrevisto.
void clsProgrNumerazione::AccodaUltimoNumeroDocumento(const Variant& TipoRegistro, const Variant& NumeroRegistro,
                                                      const Variant& SerieDocumento, std::function<void(qint32)> letto) {
    const Condizione c = SerieContabile(TipoRegistro, NumeroRegistro, SerieDocumento);
    cn->AccodaLettura(QStringLiteral("SELECT [NumeroUltimoDoc] FROM [Progressivi Numerazione Ravo] WHERE") + c.where +
                          QStringLiteral(" LIMIT 1"),
                      c.params, [letto = std::move(letto)](const db::ResultSet& rs) {
                          // No row and Null count 0, as the check does; a value that proposes no
                          // number is left to the read of the number, which names it.
                          const Variant memorizzato =
                              rs.rows == 0 ? Variant(0)
                                           : modComuniRavo::GetValoreCampo(rs.at(0, 0), rs.columns[0].adoType, Variant(0));
                          // Adding one and taking it off again filters out values that have no
                          // successor: 41 gives 42 and is reported as 41, while 2147483647
                          // overflows and `letto` is not called.
                          qint32 dopo = 0;
                          try {
                              dopo = qint32(DopoIlMemorizzato(memorizzato).toLong());
                          } catch (const RuntimeError&) {
                              return;
                          }
                          letto(dopo - 1);
                      });
}

// Gives the number at once from an assumed last one and leaves the proof to a queued check. With
// `ultimo` 41, `numero` is 42 immediately, and the check holds only if the table still says 41. On
// false, `numero` is untouched and the caller has to read the number.
bool clsProgrNumerazione::NumeroNuovoDocumentoPrevisto(const Variant& TipoRegistro, const Variant& NumeroRegistro,
                                                       const Variant& SerieDocumento, qint32 ultimo, Variant& numero,
                                                       std::function<void()> rifiutata) {
    if (cn->kind() != db::Kind::PostgreSQL || cn->TransactionLevel() == 0) return false;
    // Computed before anything is queued, so an exhausted series raises its error without leaving
    // a check behind.
    numero = DopoIlMemorizzato(Variant(ultimo));
    const Condizione c = SerieContabile(TipoRegistro, NumeroRegistro, SerieDocumento);
    std::vector<Variant> p = c.params;
    p.emplace_back(ultimo);
    // The outer coalesce covers both a missing row and a Null number, so either one confirms an
    // `ultimo` of 0.
    cn->AccodaVerifica(QStringLiteral("SELECT coalesce((SELECT [NumeroUltimoDoc] FROM [Progressivi Numerazione Ravo] "
                                      "WHERE") +
                           c.where + QStringLiteral(" LIMIT 1), 0) = ?"),
                       p, [rifiutata = std::move(rifiutata)] {
                           // The caller's callback, which may be empty, runs before the throw so
                           // that it can drop its outdated assumption. Unlike the protocol check,
                           // a refusal here always ends in an error, marked with
                           // kPrevisioneRifiutata, so the assumed number is not kept.
                           if (rifiutata) rifiutata();
                           throw db::DbError(db::dberr::DuplicateKey,
                                             QStringLiteral("Il numero di documento previsto è stato preso nel frattempo "
                                                            "da un'altra registrazione."),
                                             letture::kPrevisioneRifiutata);
                       });
    return true;
}

// Returns the date as formatted text, empty when the series has no row.
QString clsProgrNumerazione::GetDataUltimoDocumento(const Variant& TipoRegistro, const Variant& NumeroRegistro,
                                                    const Variant& SerieDocumento) {
    db::Recordset rs;
    Apri(rs, cn, SerieContabile(TipoRegistro, NumeroRegistro, SerieDocumento), db::LockType::ReadOnly);
    if (rs.Eof()) return QString();
    return setup::TestoFormattato(rs, QStringLiteral("DataUltimoDoc"));
}

// Removes the rows themselves, so every series starts again from 1 and its dates are lost too.
Variant clsProgrNumerazione::AzzeraProgressiviNumerazione() {
    cn->Execute(QStringLiteral("DELETE FROM [Progressivi Numerazione Ravo]"));
    return Variant(true);
}

// Keeps the rows and their document numbers; only the NumeroUltimoDocBollato counter restarts.
Variant clsProgrNumerazione::AzzeraNumerazioneDocumentiStampati() {
    cn->Execute(QStringLiteral("UPDATE [Progressivi Numerazione Ravo] SET [NumeroUltimoDocBollato]=0"));
    return Variant(true);
}

// On an existing row only this counter is assigned, so the last document number and date stay as
// they are.
bool clsProgrNumerazione::SalvaNumeroUltimoDocBollato(const Variant& TipoRegistro, const Variant& NumeroRegistro,
                                                      const Variant& SerieDocumento,
                                                      const Variant& NumeroUltimoDocBollato, const Variant& clientID,
                                                      qint32 hWnd) {
    db::Recordset rs;
    Apri(rs, cn, SerieContabile(TipoRegistro, NumeroRegistro, SerieDocumento), db::LockType::Optimistic);
    std::vector<setup::Assegnazione> a;
    if (rs.Eof()) {
        const Variant tipo = TipoRegistro.isString() ? Variant(vb::Trim(TipoRegistro)) : TipoRegistro;
        // A new row needs its full key, and the indicator and warehouse must be the values
        // SerieContabile searches for, or the row would not be found again. With the last number
        // at 0, the next document is still proposed as 1.
        a = {{QStringLiteral("TipoRegistro"), tipo},
             {QStringLiteral("IndOrdiniImpegni"), Variant(QString())},
             {QStringLiteral("NumeroRegistro"), NumeroRegistro},
             {QStringLiteral("Deposito"), Variant(QStringLiteral("000"))},
             {QStringLiteral("SerieDocumento"), SerieDocumento},
             {QStringLiteral("NumeroUltimoDoc"), Variant(0)},
             {QStringLiteral("DataUltimoDoc"), Variant::null()}};
    }
    a.push_back({QStringLiteral("NumeroUltimoDocBollato"), NumeroUltimoDocBollato});
    bool cancel = false;
    return setup::SalvaRiga(rs, a, clientID, hWnd, cancel, false);
}

// Replaces the whole table with the given list inside one transaction. A series missing from the
// list is gone afterwards, and an empty list leaves the table empty.
bool clsProgrNumerazione::SalvaTuttiRecord(const std::vector<SerieNumerazione>& serie, const Variant& clientID,
                                           qint32 hWnd, bool& Cancel) {
    return setup::InTransazione(cn, [&] {
        // Has to come before the saves, as it would otherwise delete the rows just written.
        AzzeraProgressiviNumerazione();
        // The first series that cannot be saved ends the loop, and its false is passed to
        // InTransazione as the result of the block.
        for (const auto& s : serie)
            if (!SalvaRecord(s.TipoRegistro, s.IndOrdiniImpegni, s.NumeroRegistro, s.Deposito, s.SerieDocumento,
                             s.NumeroUltimoDoc, s.DataUltimoDoc, s.NumeroUltimoDocBollato, clientID, hWnd, Cancel))
                return false;
        return true;
    });
}

} // namespace ravo
