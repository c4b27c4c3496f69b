/*
 * Reads and marks the rows of [Fatture] around posting: lists the unprinted invoices of a period
 * in a text file, claims an invoice, rereads it, checks that it is unchanged and sets its flags.
 * The members that target one invoice build their WHERE through PerFattura, so number, series and
 * date are matched alike. [Elaborata] at 0 or Null means free, and a claim writes 1. Inside a
 * PostgreSQL transaction the claim is queued on the connection and a refusal arrives as
 * FatturaGiaContabilizzata; elsewhere it is a conditional UPDATE whose row count is the answer.
 */
#include "duedates/clsElaboraFatture.h"
#include "core/LettureTransazione.h"
#include "core/modComuniRavo.h"
#include "db/ResultSet.h"
#include "duedates/clsElaboraFatture_Corsa.h"
#include "registry/Anagrafica.h"
#include "runtime/RuntimeError.h"
#include "runtime/VbRuntime.h"
#include <QDate>
#include "runtime/ScritturaFile.h"

namespace ravo {

namespace {

namespace mcs = modComuniRavo;

bool Vuoto(const Variant& v) { return v.isNull() || v.isEmpty() || vb::AsText(v).trimmed().isEmpty(); }

// The hourglass for the length of a member, put back on every way out.
class Clessidra {
public:
    Clessidra() : m_prima(mcs::MousePointerIsClessidra()) { mcs::MousePointerClessidra(); }
    ~Clessidra() { mcs::MousePointerRipristina(m_prima); }
    Clessidra(const Clessidra&) = delete;
    Clessidra& operator=(const Clessidra&) = delete;

private:
    // The state found before this object changed it. A nested instance finds the hourglass already
    // on and so leaves it on for the outer one.
    bool m_prima;
};

// Drops the time of day so that callers can build whole-day ranges; Null, blank or a non-date
// raises error 13.
QDate Giorno(const Variant& v) {
    if (v.isNull() || v.isEmpty() || !vb::IsDate(v)) throw RuntimeError(13, QStringLiteral("Type mismatch"));
    return vb::DateValue(v).date();
}

// The invoices of a number, series and (when given) date. The series compares as
// the old engines did, trailing blanks ignored.
registry::Chiave PerFattura(const Variant& numero, const Variant& serie, const Variant& data) {
    registry::Chiave k;
    // A blank number is a key of its own, matching invoices stored with 0 or Null; text that is
    // not a number raises error 13.
    if (Vuoto(numero)) {
        k.Sql(QStringLiteral("[Numero] = 0 OR [Numero] IS NULL"));
    } else {
        if (!vb::IsNumeric(numero)) throw RuntimeError(13, QStringLiteral("Type mismatch"));
        k.Sql(QStringLiteral("[Numero] = ?"), {Variant(qint32(vb::CLng(numero)))});
    }
    k.Testo(QStringLiteral("[Serie]"), Variant(Vuoto(serie) ? QString() : vb::AsText(serie).trimmed()),
            registry::Confronto::SenzaSpaziFinali);
    // Null matches invoices without a date; Empty or blank text adds no condition and so reaches
    // every date of that number and series; a date matches its whole day. 30/04/2024 gives >=
    // 30/04 and < 01/05, so a stored time of day still matches.
    if (data.isNull()) {
        k.Sql(QStringLiteral("[Data] IS NULL"));
    } else if (!Vuoto(data)) {
        const QDate d = Giorno(data);
        k.Sql(QStringLiteral("[Data] >= ? AND [Data] < ?"), {Variant(d), Variant(d.addDays(1))});
    }
    return k;
}

// NULLS FIRST is spelled out because PostgreSQL otherwise sorts nulls last in ascending order. The
// leading blank lets the text be appended directly to a statement.
const QString kOrdine = QStringLiteral(" ORDER BY [Numero] NULLS FIRST, [Serie] NULLS FIRST, [Data] NULLS FIRST");

} // namespace

QString clsElaboraFatture::RigaFatturaNonStampata(const Variant& numero, const Variant& serie, const Variant& data) {
    const QString n = numero.isNull() || numero.isEmpty() ? QString() : vb::AsText(numero);
    const QString s = serie.isNull() || serie.isEmpty() ? QString() : vb::AsText(serie);
    const Variant d = data.isNull() || data.isEmpty() ? Variant::null() : mcs::FormattaData(data);
    return QStringLiteral("Fattura n. ") + mcs::AllineaADestra(n, 6) + mcs::AllineaADestra(s, 6) +
           QStringLiteral(" del ") + (d.isNull() ? QStringLiteral("00.00.0000") : vb::AsText(d));
}

bool clsElaboraFatture::PresentiFattureNonStampate(const Variant& avar_DaData, const Variant& avar_AData,
                                                   const QString& nomeFile) {
    Clessidra clessidra;
    // Both dates are checked before the query; if one raises, the hourglass is still put back.
    const QDate da = Giorno(avar_DaData), a = Giorno(avar_AData);
    db::Recordset T;
    // The last day is included whole by the exclusive bound on the day after. The IS NULL test is
    // needed because a Null [Stampata] compared with <> '1' is not true and the row would drop
    // out.
    T.Open(QStringLiteral("SELECT [Numero], [Serie], [Data] FROM [Fatture] WHERE [Data] >= ? AND [Data] < ? "
                          "AND ([Stampata] <> '1' OR [Stampata] IS NULL) AND coalesce([Elaborata], 0) = 0 "
                          "AND coalesce([Tipo fattura], 0) NOT IN (8, 9, 10, 11)") +
               kOrdine,
           cn, db::CursorType::ForwardOnly, db::LockType::ReadOnly, {Variant(da), Variant(a.addDays(1))});
    // With nothing to list the file is not touched, so one left by an earlier run stays as it was.
    if (T.Eof()) return false;

    const QString regola(50, QLatin1Char('-'));
    // The second line has 30 characters and is padded with 20 blanks to the width of the 50-dash
    // rule.
    QString testo = QStringLiteral("Le seguenti fatture risultano ancora non stampate \r\n") +
                    QStringLiteral("e quindi non contabilizzabili.").leftJustified(50) + QStringLiteral("\r\n") +
                    regola + QStringLiteral("\r\n");
    for (; !T.Eof(); T.MoveNext())
        testo += RigaFatturaNonStampata(T.Fields(0).Value(), T.Fields(1).Value(), T.Fields(2).Value()) +
                 QStringLiteral("\r\n");
    testo += regola + QStringLiteral("\r\n");
    T.Close();

    ScritturaFile out(nomeFile);
    // The first step that fails skips the remaining ones and goes to solleva.
    if (!out.apri() || !out.scrivi(testo.toUtf8()) || !out.chiudi()) out.solleva();
    return true;
}

bool clsElaboraFatture::LocalizzaTuttiRecordFatture(db::Recordset& T) {
    // The caller may pass a recordset still open from an earlier read; it gets it back open on the
    // first invoice.
    if (T.IsOpen()) T.Close();
    T.Open(QStringLiteral("SELECT * FROM [Fatture]") + kOrdine, cn);
    return !T.Eof();
}

// True when at least one row was updated. An Empty date updates all the invoices of that number
// and series; condizione narrows the key further.
bool clsElaboraFatture::aggiornaFlag(const QString& assegnazione, const Variant& valore,
                                     const Variant& NumeroDocumento, const Variant& SerieDocumento,
                                     const Variant& DataDocumento, const QString& condizione) {
    registry::Chiave k = PerFattura(NumeroDocumento, SerieDocumento, DataDocumento);
    if (!condizione.isEmpty()) k.Sql(condizione);
    // The new value comes first because its placeholder, in SET, precedes those of the WHERE.
    std::vector<Variant> params{valore};
    params.insert(params.end(), k.Parametri().begin(), k.Parametri().end());
    return cn->Execute(QStringLiteral("UPDATE [Fatture] SET ") + assegnazione + k.Where(), params) > 0;
}

// The free condition sits inside the UPDATE itself, so of two claims on one invoice only the first
// changes a row and returns True.
bool clsElaboraFatture::PrenotaFattura(const Variant& NumeroDocumento, const Variant& SerieDocumento,
                                       const QDate& DataDocumento) {
    const QString libera = QStringLiteral("coalesce([Elaborata], 0) = 0");
    if (cn->kind() != db::Kind::PostgreSQL || cn->TransactionLevel() == 0)
        return aggiornaFlag(QStringLiteral("[Elaborata] = ?"), Variant(qint16(1)), NumeroDocumento, SerieDocumento,
                            Variant(DataDocumento), libera);
    registry::Chiave k = PerFattura(NumeroDocumento, SerieDocumento, Variant(DataDocumento));
    k.Sql(libera);
    // The row locked while it is still free, a condition the server refuses itself: it
    // needs no answer before the COMMIT. A second workstation waits on the lock, then
    // finds the row posted.
    cn->AccodaVerifica(QStringLiteral("SELECT EXISTS (SELECT 1 FROM [Fatture]") + k.Where() +
                           QStringLiteral(" FOR UPDATE)"),
                       k.Parametri(), [] { throw FatturaGiaContabilizzata{}; });
    std::vector<Variant> params{Variant(qint16(1))};
    params.insert(params.end(), k.Parametri().begin(), k.Parametri().end());
    // Queued after the check, and the order matters: once [Elaborata] is 1 in this transaction,
    // the check would no longer find the row free.
    cn->Accoda(QStringLiteral("UPDATE [Fatture] SET [Elaborata] = ?") + k.Where(), params);
    // True here means only that the claim is queued; the refusal comes later through the callback
    // above.
    return true;
}

bool clsElaboraFatture::RileggiFattura(elaborazionefatture::Fattura& f) {
    const registry::Chiave k = PerFattura(Variant(f.numero), Variant(f.serie), f.data);
    db::ResultSet rs;
    // On the server kind locked now, as the claim then finds them: what is read holds to the COMMIT.
    const bool blocca = cn->kind() == db::Kind::PostgreSQL && cn->TransactionLevel() > 0;
    cn->Query(elaborazionefatture::SqlFattura(k.Condizione(), blocca), k.Parametri(), rs);
    std::optional<elaborazionefatture::Fattura> letta = elaborazionefatture::LeggiFattura(rs);
    // When the invoice is gone, f keeps its previous contents.
    if (!letta) return false;
    f = std::move(*letta);
    return true;
}

bool clsElaboraFatture::VerificaFattura(const elaborazionefatture::Fattura& f, bool& rifiutata) {
    registry::Chiave k = PerFattura(Variant(f.numero), Variant(f.serie), f.data);
    // Besides unchanged header columns, the row must still meet the condition for posting.
    k.Sql(elaborazionefatture::kFatturaDaContabilizzare);
    const QString numero = QString::number(f.numero) + mcs::FormattaSerieDocumento(Variant(f.serie));
    // The callback holds rifiutata by reference, so the caller's variable must outlive any moment
    // at which it can run.
    return letture::VerificaRiga(cn, QStringLiteral("[Fatture]"), k.Condizione(), k.Parametri(),
                                 elaborazionefatture::ColonneTestata(), f.testata,
                                 QStringLiteral("La fattura n. %1 è stata variata nel frattempo da un'altra postazione.")
                                     .arg(numero),
                                 [&rifiutata] { rifiutata = true; });
}

// Writes [Stampata], whatever the name suggests, and ignores the first argument. The blank differs
// from '1', so PresentiFattureNonStampate lists the invoice as unprinted.
bool clsElaboraFatture::Aggiorna_Campo_Generato_Scadenze(const QString&, const Variant& NumeroDocumento,
                                                         const Variant& SerieDocumento, bool Stato,
                                                         const Variant& DataDocumento) {
    // Not printed is one blank, not an empty text: the sibling product reads it so.
    return aggiornaFlag(QStringLiteral("[Stampata] = ?"), Variant(Stato ? QStringLiteral("1") : QStringLiteral(" ")),
                        NumeroDocumento, SerieDocumento, DataDocumento);
}

// Sets the flag whatever its current value, unlike PrenotaFattura, so it can also free a posted
// invoice; the first argument is ignored.
bool clsElaboraFatture::Aggiorna_Campo_Fattura_Elaborata(const QString&, const Variant& NumeroDocumento,
                                                         const Variant& SerieDocumento, bool Stato,
                                                         const Variant& DataDocumento) {
    return aggiornaFlag(QStringLiteral("[Elaborata] = ?"), Variant(qint16(Stato ? 1 : 0)), NumeroDocumento,
                        SerieDocumento, DataDocumento);
}

} // namespace ravo
