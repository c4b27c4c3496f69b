// clsStampaPrimaNota: the journal listing's selection, its work table and its text print.
#include "clsStampaPrimaNota.h"
#include "core/ProgramFolder.h"
#include "core/modComuniRavo.h"
#include "core/modFWRavo.h"
#include "core/modRavoServer.h"
#include "db/Recordset.h"
#include "runtime/RuntimeError.h"
#include "runtime/ScritturaFile.h"
#include "runtime/VbRuntime.h"
#include "ui/UserInterface.h"
#include <QStringEncoder>
#include <QTemporaryFile>

namespace ravo {

namespace mcs = modComuniRavo;

const QString clsStampaPrimaNota::TabellaElaborazione = QStringLiteral("Elaborazione stampa prima nota");

namespace {
// The file kind's order of the lines of a work-table fill (see MakeStampaPrimaNota).
const QString kTabellaOrdine = QStringLiteral("Ordine stampa prima nota");
}

namespace {

const QString kNonQuadrano = QStringLiteral("** Non quadrano i totali **");
const QString kTitolo = QStringLiteral("Stampa prima nota");
// The empty line, the nine titles, the footer and one body line.
constexpr int RigheMinime = 12;

QString Testo(const Variant& v) { return v.isNull() || v.isEmpty() ? QString() : vb::Trim(v); }

bool Vero(const Variant& v) {
    if (const bool* b = v.get<bool>()) return *b;
    return v.isNumber() && v.toDouble() != 0;
}

// A date of a parameter, or the default; either moved back a century past 2080.
QDate Limite(const Variant& v, const QDate& predefinita) {
    const bool data = v.isDate() || (!Testo(v).isEmpty() && vb::IsDate(v));
    const QDate d = data ? vb::DateValue(v).date() : predefinita;
    return mcs::CorreggiSecolo(QDateTime(d, QTime(0, 0), Qt::UTC)).date();
}

// Column positions of the selection.
enum Col {
    cDataRegistrazione, cNumeroRegistrazione, cTipoRigaIvaNormale, cNumRigaAVideo, cDataCompetenza, cDataDocumento,
    cNumeroDocumento, cSerieDocumento, cNumeroDiProtocollo, cDataCompetenzaIva, cCodiceCausale, cDescrizioneCausale,
    cDescrizioneSupplem, cImponibile, cCodiceIva, cPercIndetraibile, cNumRegistroIva, cDareAvere, cImportoMovimento,
    cContoPrimaNota, cDescrizioneSottoconto, cIndClienteFornitore, cCodClienteFornitore, cRagioneSociale,
    cSaldoRegistrazione, cConSottoconto, cConCodIva   // only with the registration's aggregate
};

// The ordered selection of both listings. The sub-account's description is that of
// [Descrizione sottoconti], read from the chart by its key parts: the view's code
// is an expression, and the file kind would scan the chart once per line to join it.
// When a registration test is asked (or for the work table's balance note) each line
// carries its registration's balance and whether the registration holds the
// sub-account and the VAT code asked for, from one aggregate over the whole
// registrations of the number range; otherwise that aggregate is left out.
struct Selezione {
    bool soloErrate = false, conSottoconto = false, conCodIva = false;
    QString aggregato;                   // " JOIN (...) R ON ..."
    std::vector<Variant> paramAggregato;
    QString condizioni;                  // " WHERE ..." on the lines
    std::vector<Variant> paramCondizioni;

    bool conTest() const { return soloErrate || conSottoconto || conCodIva; }
    // The registration tests on the aggregate's columns (prefix "R." or none), "" for none.
    QString test(const QString& prefisso) const {
        QStringList t;
        if (soloErrate) t << prefisso + QStringLiteral("[SaldoRegistrazione] <> 0");
        if (conSottoconto) t << prefisso + QStringLiteral("[ConSottoconto] <> 0");
        if (conCodIva) t << prefisso + QStringLiteral("[ConCodIva] <> 0");
        return t.join(QStringLiteral(" AND "));
    }
    // The select list: the line's values and, with the aggregate, the registration's.
    static QString colonne(const QString& registrazione) {
        return QStringLiteral(
                   "P.[DataRegistrazione], P.[NumeroRegistrazione], P.[TipoRigaIvaNormale], P.[NumRigaAVideo], "
                   "P.[DataCompetenza], P.[DataDocumento], P.[NumeroDocumento], P.[SerieDocumento], P.[NumeroDiProtocollo], "
                   "P.[DataCompetenzaIVA] AS [DataCompetenzaIva], P.[CodiceCausale], CC.[DescrizioneCausale], "
                   "P.[DescrizioneSupplem], P.[Imponibile], P.[CodiceIva], CI.[Percentuale indetraibilità], P.[NumRegistroIva], "
                   "P.[DareAvere], P.[ImportoMovimento], P.[ContoPrimaNota], DS.[Descrizione] AS [DescrizioneSottoconto], "
                   "P.[IndClienteFornitore], P.[CodClienteFornitore], "
                   "CASE WHEN P.[IndClienteFornitore] = 'F' THEN AF.[Ragione Sociale] ELSE AC.[Ragione Sociale] END "
                   "AS [Ragione_Sociale]") +
               (registrazione.isEmpty() ? QString() : QStringLiteral(", ") + registrazione);
    }
    // The chart's row of the line's sub-account, on the line's code or on a row id.
    static QString contoDaCodice() {
        return QStringLiteral("LEFT JOIN [Piano Dei Conti] DS ON DS.[Gruppo] = substr(P.[ContoPrimaNota], 1, 2) "
                              "AND DS.[Conto] = substr(P.[ContoPrimaNota], 3, 2) "
                              "AND DS.[Sottoconto] = substr(P.[ContoPrimaNota], 5, 3) "
                              "AND DS.[Conto] <> '' AND DS.[Sottoconto] <> '' ");
    }
    static QString descrizioni() {
        return QStringLiteral("LEFT JOIN [Causali Contabili] CC ON CC.[CodiceCausale] = P.[CodiceCausale] "
                              "LEFT JOIN [Codici Iva] CI ON CI.[Codice IVA] = P.[CodiceIva] "
                              "LEFT JOIN [Anagrafica Clienti] AC ON AC.[Codice Cliente] = P.[CodClienteFornitore] "
                              "LEFT JOIN [Anagrafica Fornitori] AF ON AF.[Codice Cliente] = P.[CodClienteFornitore] ");
    }
    // The listing's order of the lines of alias a. The server compares its case-blind
    // codes by folding both sides at every comparison of the sort; folded once per line
    // and compared byte by byte they sort the same (codes of digits and capitals) at a
    // fraction of the cost.
    static QString chiavi(db::Kind kind, const QString& a) {
        if (kind != db::Kind::PostgreSQL)
            return QStringLiteral("%1.[DataRegistrazione], %1.[NumeroRegistrazione], %1.[TipoRigaIvaNormale], "
                                  "%1.[NumRigaAVideo], %1.[DareAvere]")
                .arg(a);
        QStringList k{a + QStringLiteral(".[DataRegistrazione]")};
        for (const char* c : {"NumeroRegistrazione", "TipoRigaIvaNormale", "NumRigaAVideo", "DareAvere"})
            k << QStringLiteral("lower(%1.[%2]::text) COLLATE \"C\"").arg(a, QLatin1String(c));
        return k.join(QStringLiteral(", "));
    }
    static QString ordine(db::Kind kind) { return QStringLiteral(" ORDER BY ") + chiavi(kind, QStringLiteral("P")); }
    // The unordered selection, with or without the registration's aggregate; its values.
    QString sql(bool registrazione) const {
        QString t = QStringLiteral("SELECT ") +
                    colonne(registrazione ? QStringLiteral("R.[SaldoRegistrazione], R.[ConSottoconto], R.[ConCodIva]")
                                          : QString()) +
                    QStringLiteral(" FROM [Prima Nota] P ") + contoDaCodice() + descrizioni() +
                    (registrazione ? aggregato : QString()) + condizioni;
        return t;
    }
    std::vector<Variant> params(bool registrazione) const {
        std::vector<Variant> p = registrazione ? paramAggregato : std::vector<Variant>{};
        p.insert(p.end(), paramCondizioni.begin(), paramCondizioni.end());
        return p;
    }
};

Selezione Seleziona(const Variant& DaData, const Variant& AData, const Variant& DaRegistrazione,
                    const Variant& ARegistrazione, const Variant& Causale, const Variant& SoloErrate,
                    const Variant& Sottoconto, const Variant& IndCliFor, const Variant& CliFor,
                    const Variant& CodValuta, const Variant& CodIva) {
    Selezione s;
    s.soloErrate = Vero(SoloErrate);
    const QString sottoconto = Testo(Sottoconto), indicatore = Testo(IndCliFor), clifor = Testo(CliFor),
                  codIva = Testo(CodIva);
    s.conSottoconto = !sottoconto.isEmpty();
    s.conCodIva = !codIva.isEmpty();
    const QString da = Testo(DaRegistrazione).isEmpty() ? QStringLiteral("00001") : Testo(DaRegistrazione);
    const QString a = Testo(ARegistrazione).isEmpty() ? QStringLiteral("99999") : Testo(ARegistrazione);

    QStringList condSottoconto{QStringLiteral("1 = 1")};
    if (!sottoconto.isEmpty()) {
        condSottoconto = {QStringLiteral("[ContoPrimaNota] = ?")};
        s.paramAggregato.emplace_back(sottoconto);
        if (!indicatore.isEmpty()) {
            condSottoconto << QStringLiteral("[IndClienteFornitore] = ?");
            s.paramAggregato.emplace_back(indicatore);
        }
        if (!clifor.isEmpty()) {
            condSottoconto << QStringLiteral("[CodClienteFornitore] = ?");
            s.paramAggregato.emplace_back(clifor);
        }
    }
    s.paramAggregato.emplace_back(codIva);
    s.paramAggregato.emplace_back(da);
    s.paramAggregato.emplace_back(a);
    s.aggregato = QStringLiteral(
                      "JOIN (SELECT [NumeroRegistrazione], "
                      "round(coalesce(sum(CASE WHEN [DareAvere] = 'D' THEN [ImportoMovimento] ELSE -[ImportoMovimento] END), 0), 4) "
                      "AS [SaldoRegistrazione], max(CASE WHEN %1 THEN 1 ELSE 0 END) AS [ConSottoconto], "
                      "max(CASE WHEN [CodiceIva] = ? THEN 1 ELSE 0 END) AS [ConCodIva] "
                      "FROM [Prima Nota] WHERE [NumeroRegistrazione] >= ? AND [NumeroRegistrazione] <= ? "
                      "GROUP BY [NumeroRegistrazione]) R ON R.[NumeroRegistrazione] = P.[NumeroRegistrazione] ")
                      .arg(condSottoconto.join(QStringLiteral(" AND ")));
    s.condizioni = QStringLiteral("WHERE P.[DataRegistrazione] >= ? AND P.[DataRegistrazione] < ? "
                                  "AND P.[NumeroRegistrazione] >= ? AND P.[NumeroRegistrazione] <= ?");
    const QDate dataDa = Limite(DaData, QDate(1900, 1, 1)), dataA = Limite(AData, QDate(3000, 12, 31));
    for (const Variant& v : {Variant(dataDa), Variant(dataA.addDays(1)), Variant(da), Variant(a)})
        s.paramCondizioni.push_back(v);
    if (!Testo(Causale).isEmpty()) {
        s.condizioni += QStringLiteral(" AND P.[CodiceCausale] = ?");
        s.paramCondizioni.emplace_back(Testo(Causale));
    }
    if (!Testo(CodValuta).isEmpty()) {
        s.condizioni += QStringLiteral(" AND P.[Valuta] = ?");
        s.paramCondizioni.emplace_back(Testo(CodValuta));
    }
    return s;
}

// Whether the line's registration passes the tests asked for (the row carries the
// registration's aggregate when a test is asked).
bool Accettata(const Selezione& s, const Variant* riga) {
    if (s.soloErrate && mcs::ConvertiInCurrency(riga[cSaldoRegistrazione]).isZero()) return false;
    if (s.conSottoconto && mcs::ConvertiInLong(riga[cConSottoconto]) == 0) return false;
    if (s.conCodIva && mcs::ConvertiInLong(riga[cConCodIva]) == 0) return false;
    return true;
}

// Opens the selection, forward only; false without a line.
bool ApriSelezione(db::Recordset& rs, const db::ConnectionPtr& cn, const QString& sql, const std::vector<Variant>& params) {
    rs.Open(sql, cn, db::CursorType::ForwardOnly, db::LockType::ReadOnly, params);
    if (!rs.Eof()) return true;
    rs.Close();
    return false;
}

// The warning of an empty selection (shown with no transaction open).
void NessunDato() {
    mcs::MousePointerDefault();
    Beep();
    MsgBox(QStringLiteral("Nessun dato da stampare."), vbExclamation + vbOKOnly, kTitolo);
}


bool NumeroNonZero(const Variant& v) {
    return !v.isNull() && !v.isEmpty() && (v.isNumber() || vb::IsNumeric(v)) && v.toDouble() != 0;
}

// The customer's or supplier's name when the line has a code, else the sub-account's.
QString StringaDescrizione(const Variant* riga) {
    const QString d = Testo(riga[cCodClienteFornitore]).isEmpty() ? Testo(riga[cDescrizioneSottoconto])
                                                                   : Testo(riga[cRagioneSociale]);
    return d.left(20);
}

// A fixed-length text field as the company data come back in: cut or blank-padded.
QString Fisso(const Variant& v, int larghezza) { return vb::AsText(v).leftJustified(larghezza, QLatin1Char(' '), true); }

} // namespace

// ---- Registration tests ----

Variant clsStampaPrimaNota::GetSaldoRegistrazione(const db::ConnectionPtr& cn, const Variant& numeroRegistrazione) {
    const Variant v = cn->Scalar(
        QStringLiteral("SELECT round(sum(CASE WHEN [DareAvere] = 'D' THEN [ImportoMovimento] ELSE -[ImportoMovimento] END), 4) "
                       "AS [SaldoRegistrazione] FROM [Prima Nota] WHERE [NumeroRegistrazione] = ?"),
        {Variant(Testo(numeroRegistrazione))});
    return Variant(mcs::ConvertiInCurrency(v));
}

bool clsStampaPrimaNota::ThereIsSottocontoInReg(const db::ConnectionPtr& cn, const Variant& numeroRegistrazione,
                                                const Variant& avar_Sottoconto, const Variant& avar_IndCliFor,
                                                const Variant& avar_CliFor) {
    QString sql = QStringLiteral("SELECT 1 FROM [Prima Nota] WHERE [NumeroRegistrazione] = ?");
    std::vector<Variant> p{Variant(Testo(numeroRegistrazione))};
    const std::pair<const char*, const Variant*> condizioni[] = {
        {"ContoPrimaNota", &avar_Sottoconto}, {"IndClienteFornitore", &avar_IndCliFor}, {"CodClienteFornitore", &avar_CliFor}};
    for (const auto& [colonna, valore] : condizioni)
        if (!Testo(*valore).isEmpty()) {
            sql += QStringLiteral(" AND [%1] = ?").arg(QLatin1String(colonna));
            p.emplace_back(Testo(*valore));
        }
    return !cn->Scalar(sql + QStringLiteral(" LIMIT 1"), p).isNull();
}

bool clsStampaPrimaNota::ThereIsCodIvaInReg(const db::ConnectionPtr& cn, const Variant& numeroRegistrazione,
                                            const Variant& avar_CodIva) {
    QString sql = QStringLiteral("SELECT 1 FROM [Prima Nota] WHERE [NumeroRegistrazione] = ?");
    std::vector<Variant> p{Variant(Testo(numeroRegistrazione))};
    if (!Testo(avar_CodIva).isEmpty()) {
        sql += QStringLiteral(" AND [CodiceIva] = ?");
        p.emplace_back(Testo(avar_CodIva));
    }
    return !cn->Scalar(sql + QStringLiteral(" LIMIT 1"), p).isNull();
}

// ---- The work table ----

void clsStampaPrimaNota::CreaTabellaElaborazione(const db::ConnectionPtr& cn) {
    const bool pg = cn->kind() == db::Kind::PostgreSQL;
    const QString esiste = pg ? QStringLiteral("SELECT 1 FROM pg_class WHERE relname = ? AND relpersistence = 't' "
                                               "AND pg_table_is_visible(oid)")
                              : QStringLiteral("SELECT 1 FROM sqlite_temp_master WHERE type = 'table' AND name = ?");
    if (!cn->Scalar(esiste, {Variant(pg ? TabellaElaborazione.toLower() : TabellaElaborazione)}).isNull()) return;
    const QString testo = pg ? QStringLiteral("citext") : QStringLiteral("TEXT COLLATE NOCASE");
    const QString lungo = pg ? QStringLiteral("integer") : QStringLiteral("LONG");
    const QString data = pg ? QStringLiteral("timestamp") : QStringLiteral("DATETIME");
    const QString importo = pg ? QStringLiteral("numeric(19,4)") : QStringLiteral("CURRENCY");
    const QString doppio = pg ? QStringLiteral("double precision") : QStringLiteral("DOUBLE");
    cn->Execute(QStringLiteral(
                    "CREATE TEMP TABLE [%1] ([ClientName] %2 NOT NULL, [Progressivo] %3 NOT NULL, "
                    "[NumeroRegistrazione] %2, [DataRegistrazione] %4, [DataCompetenza] %4, [DataDocumento] %4, "
                    "[NumeroDocumento] %3, [SerieDocumento] %2, [NumeroDiProtocollo] %3, [DataCompetenzaIVA] %4, "
                    "[CodiceCausale] %2, [DescrizioneCausale] %2, [DescrizioneSupplem] %2, [Imponibile] %5, "
                    "[CodiceIVA] %2, [NumRegistroIVA] %2, [PercIndetraibile] %6, [Dare] %5, [Avere] %5, "
                    "[ContoPrimaNota] %2, [CodClienteFornitore] %2, [StringaDescrizione] %2, [NoteQuadratura] %2, "
                    "PRIMARY KEY ([ClientName], [Progressivo]))")
                    .arg(TabellaElaborazione, testo, lungo, data, importo, doppio));
}

bool clsStampaPrimaNota::MakeStampaPrimaNota(modRavoServer::BarraStato& frm_FormAttiva, const QString& clientName,
                                             FonteDatiFiscali*, const Variant&, const Variant&,
                                             const Variant& avar_DaData, const Variant& avar_AData,
                                             const Variant& avar_DaRegistrazione, const Variant& avar_ARegistrazione,
                                             const Variant& avar_Causale, const Variant& avar_SoloErrate,
                                             const Variant& avar_Sottoconto, const Variant& avar_IndCliFor,
                                             const Variant& avar_CliFor, const Variant& avar_CodValuta,
                                             const Variant& avar_CodIva) {
    CreaTabellaElaborazione(cn);
    modRavoServer::SvuotaTemporanea(cn, TabellaElaborazione, clientName);
    const Selezione s = Seleziona(avar_DaData, avar_AData, avar_DaRegistrazione, avar_ARegistrazione, avar_Causale,
                                  avar_SoloErrate, avar_Sottoconto, avar_IndCliFor, avar_CliFor, avar_CodValuta, avar_CodIva);
    // The lines of the registrations that pass the tests, numbered in the listing's
    // order, each value as the print takes it (texts trimmed, the account code dotted,
    // the name cut to 20), the balance note on the lines of an unbalanced registration.
    const auto t = [](const char* c) { return QStringLiteral("coalesce(trim(S.[%1]), '')").arg(QLatin1String(c)); };
    const QString conto = t("ContoPrimaNota");
    const QString contoPuntato =
        QStringLiteral("substr(CASE length(%1) WHEN 0 THEN '' WHEN 2 THEN %1 "
                       "WHEN 4 THEN substr(%1, 1, 2) || '.' || substr(%1, 3, 2) "
                       "ELSE substr(%1, 1, 2) || '.' || substr(%1, 3, 2) || '.' || substr(%1, 5, 3) END || '         ', 1, 9)")
            .arg(conto);
    const bool sqlite = cn->kind() == db::Kind::SQLite;
    const QString test = s.test(sqlite ? QStringLiteral("R.") : QString());
    QString numero, origine;
    std::vector<Variant> valori;
    if (sqlite) {
        // SQLite numbers rows with a window far more slowly than it sorts them (the window
        // keeps every value of the wide rows): the order is taken first, narrow, into a
        // table whose integer key counts rows as they arrive, then the lines are read
        // again by row id in that order. One text, so both read the same journal. The
        // chart's row goes with the order: a code found twice in the chart gives two
        // lines, as the join does.
        cn->Execute(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS [%1] ([Progressivo] INTEGER PRIMARY KEY, "
                                   "[Riga] INTEGER NOT NULL, [Conto] INTEGER, [Saldo] CURRENCY)")
                        .arg(kTabellaOrdine));
        numero = QStringLiteral("S.[Progr]");
        origine = QStringLiteral("(SELECT O.[Progressivo] AS [Progr], ") +
                  Selezione::colonne(QStringLiteral("O.[Saldo] AS [SaldoRegistrazione]")) +
                  QStringLiteral(" FROM [%1] O CROSS JOIN [Prima Nota] P ON P.rowid = O.[Riga] "
                                 "LEFT JOIN [Piano Dei Conti] DS ON DS.rowid = O.[Conto] ")
                      .arg(kTabellaOrdine) +
                  Selezione::descrizioni() + QStringLiteral(") S ORDER BY S.[Progr]");
        valori = s.params(true);
    } else {
        numero = QStringLiteral("row_number() OVER (ORDER BY %1)").arg(Selezione::chiavi(cn->kind(), QStringLiteral("S")));
        origine = QStringLiteral("(") + s.sql(true) + QStringLiteral(") S") +
                  (test.isEmpty() ? QString() : QStringLiteral(" WHERE ") + test);
    }
    QString sql =
        QStringLiteral("INSERT INTO [%1] ([ClientName], [Progressivo], [NumeroRegistrazione], [DataRegistrazione], "
                       "[DataCompetenza], [DataDocumento], [NumeroDocumento], [SerieDocumento], [NumeroDiProtocollo], "
                       "[DataCompetenzaIVA], [CodiceCausale], [DescrizioneCausale], [DescrizioneSupplem], [Imponibile], "
                       "[CodiceIVA], [NumRegistroIVA], [PercIndetraibile], [Dare], [Avere], [ContoPrimaNota], "
                       "[CodClienteFornitore], [StringaDescrizione], [NoteQuadratura]) "
                       "SELECT ?, %2, %3, S.[DataRegistrazione], S.[DataCompetenza], "
                       "S.[DataDocumento], coalesce(S.[NumeroDocumento], 0), %4, coalesce(S.[NumeroDiProtocollo], 0), "
                       "S.[DataCompetenzaIva], %5, %6, %7, "
                       "CASE WHEN coalesce(S.[Imponibile], 0) = 0 THEN 0 ELSE round(S.[Imponibile], ?) END, %8, "
                       "CASE WHEN %9 IN ('', '0', '00') THEN '' ELSE %9 END, "
                       "coalesce(S.[Percentuale indetraibilità], 0), "
                       "CASE WHEN S.[DareAvere] = 'D' THEN coalesce(S.[ImportoMovimento], 0) ELSE 0 END, "
                       "CASE WHEN S.[DareAvere] = 'D' THEN 0 ELSE coalesce(S.[ImportoMovimento], 0) END, %10, %11, "
                       "substr(CASE WHEN %11 = '' THEN %12 ELSE %13 END, 1, 20), "
                       "CASE WHEN S.[SaldoRegistrazione] = 0 THEN '' ELSE ? END "
                       "FROM %14")
            .arg(TabellaElaborazione, numero, t("NumeroRegistrazione"), t("SerieDocumento"), t("CodiceCausale"),
                 t("DescrizioneCausale"), t("DescrizioneSupplem"), t("CodiceIva"), t("NumRegistroIva"), contoPuntato)
            .arg(t("CodClienteFornitore"), t("DescrizioneSottoconto"), t("Ragione_Sociale"), origine);
    // The values in the statements' order: (the order's,) client, decimals, note (, the selection's).
    for (const Variant& v : {Variant(clientName), Variant(qint32(modFWRavo::Decimali_importi)), Variant(kNonQuadrano)})
        valori.push_back(v);
    if (sqlite) {
        sql = QStringLiteral("DELETE FROM [%1]; INSERT INTO [%1] ([Riga], [Conto], [Saldo]) "
                             "SELECT P.rowid, DS.rowid, R.[SaldoRegistrazione] FROM [Prima Nota] P ")
                  .arg(kTabellaOrdine) +
              Selezione::contoDaCodice() + s.aggregato + s.condizioni +
              (test.isEmpty() ? QString() : QStringLiteral(" AND ") + test) + Selezione::ordine(cn->kind()) + QStringLiteral("; ") +
              sql;
    } else {
        const std::vector<Variant> selezione = s.params(true);
        valori.insert(valori.end(), selezione.begin(), selezione.end());
    }
    long righe = 0;
    if (sqlite) {
        try {
            righe = cn->Execute(sql, valori);
        } catch (...) {
            cn->Execute(QStringLiteral("DELETE FROM [%1]").arg(kTabellaOrdine));
            throw;
        }
        cn->Execute(QStringLiteral("DELETE FROM [%1]").arg(kTabellaOrdine));
    } else {
        // In a transaction of its own, where the server may sort and join the lines in memory.
        cn->BeginTrans();
        try {
            modRavoServer::MemoriaPerRaggruppare(cn);
            modRavoServer::PianoPerIValori(cn);
            // The server has no statistics for the chart's code parts cut from the line's
            // code and, thinking a hash of the small chart costly, sorts the whole journal
            // by them to merge instead.
            cn->Execute(QStringLiteral("SET LOCAL enable_mergejoin = off"));
            righe = cn->Execute(sql, valori);
            cn->CommitTrans();
        } catch (...) {
            cn->RollbackTrans();
            throw;
        }
    }
    if (righe == 0) {
        // Nothing passed: without a line at all, the warning.
        db::Recordset rs;
        if (!ApriSelezione(rs, cn, s.sql(false), s.params(false))) {
            NessunDato();
            return false;
        }
    } else {
        // One statement: the status names the last registration it took, not each in turn.
        frm_FormAttiva.MsgBar(QStringLiteral("Stampa registrazione numero ") +
                                  Testo(cn->Scalar(QStringLiteral("SELECT [NumeroRegistrazione] FROM [%1] WHERE [ClientName] = ? "
                                                                  "ORDER BY [Progressivo] DESC LIMIT 1")
                                                       .arg(TabellaElaborazione),
                                                   {Variant(clientName)})),
                              0);
    }
    frm_FormAttiva.MsgBar(QStringLiteral("Operazione completata"), 0);
    return true;
}

// ---- The text print ----

namespace {

QString DataBreve(const Variant& v, const QString& mancante) {
    return v.isDate() ? vb::AsText(mcs::FormattaDataBreve(v)) : mancante;
}

QString Importo(Currency c) { return mcs::FormattaImporto(Variant(c)); }

QString RigaTestata(const Variant* r) {
    const QString numeroDoc = NumeroNonZero(r[cNumeroDocumento]) ? QString::number(mcs::ConvertiInLong(r[cNumeroDocumento])) : QString();
    const QString protocollo =
        NumeroNonZero(r[cNumeroDiProtocollo]) ? QString::number(mcs::ConvertiInLong(r[cNumeroDiProtocollo])) : QString();
    const QString mancante = QStringLiteral("00.00.00");
    return QStringLiteral("*N.Reg.: ") + vb::Format(Variant(mcs::ConvertiInLong(r[cNumeroRegistrazione])), QStringLiteral("00000")) +
           QStringLiteral(" Data Reg.: ") + mcs::AllineaASinistra(DataBreve(r[cDataRegistrazione], mancante), 8) +
           QStringLiteral(" Data Comp.: ") + mcs::AllineaASinistra(DataBreve(r[cDataCompetenza], mancante), 8) +
           QStringLiteral(" Data doc.: ") + mcs::AllineaASinistra(DataBreve(r[cDataDocumento], QString()), 8) +
           QStringLiteral(" N.Doc.: ") + mcs::AllineaASinistra(numeroDoc + mcs::FormattaSerieDocumento(r[cSerieDocumento]), 13) +
           QStringLiteral(" Prot.: ") + mcs::AllineaADestra(protocollo, 6) + QStringLiteral(" Comp.IVA: ") +
           mcs::AllineaASinistra(DataBreve(r[cDataCompetenzaIva], mancante), 8) + QLatin1Char('*');
}

// A line of the listing built in one buffer: each column trimmed of its blanks, then
// cut to its width or blank-padded to it, as the column helpers do, without a string
// of its own for every column of 300,000 lines.
class Colonne {
public:
    explicit Colonne(QString& riga) : m_r(riga) { m_r.resize(0); }
    // The text of a value: a stored text as it is, anything else as the runtime writes it.
    QStringView testo(const Variant& v) {
        if (const QString* t = v.get<QString>()) return *t;
        if (v.isNull() || v.isEmpty()) return {};
        m_appoggio = vb::AsText(v);
        return m_appoggio;
    }
    Colonne& sinistra(QStringView t, qsizetype larghezza) {
        t = senzaSpazi(t);
        m_r.append(t.left(larghezza));
        if (t.size() < larghezza) spazi(larghezza - t.size());
        return *this;
    }
    Colonne& destra(QStringView t, qsizetype larghezza) {
        t = senzaSpazi(t);
        if (t.size() < larghezza) spazi(larghezza - t.size());
        m_r.append(t.left(larghezza));
        return *this;
    }
    Colonne& spazi(qsizetype n) {
        m_r.resize(m_r.size() + n, QLatin1Char(' '));
        return *this;
    }
    Colonne& testoLibero(QStringView t) {
        m_r.append(t);
        return *this;
    }

    static QStringView senzaSpazi(QStringView t) {
        qsizetype b = 0, e = t.size();
        while (b < e && t[b] == u' ') ++b;
        while (e > b && t[e - 1] == u' ') --e;
        return t.mid(b, e - b);
    }

private:
    QString& m_r;
    QString m_appoggio;
};

void RigaMovimento(QString& riga, const Variant* r, Currency importo, bool dare) {
    Colonne c(riga);
    const Currency imponibile = mcs::ConvertiInCurrency(r[cImponibile]);
    const QString cifra = Importo(importo);
    c.sinistra(c.testo(r[cCodiceCausale]), 2).spazi(1);
    c.sinistra(c.testo(r[cDescrizioneCausale]), 18).spazi(1);
    c.sinistra(c.testo(r[cDescrizioneSupplem]), 20);
    c.destra(imponibile.isZero() ? QString() : Importo(imponibile), 15).spazi(1);
    c.sinistra(c.testo(r[cCodiceIva]), 3).spazi(1);
    c.destra(NumeroNonZero(r[cNumRegistroIva]) ? c.testo(r[cNumRegistroIva]) : QStringView(), 2).spazi(2);
    c.destra(NumeroNonZero(r[cPercIndetraibile]) ? vb::AsText(Variant(r[cPercIndetraibile].toDouble())) : QString(), 3)
        .spazi(2);
    if (dare) c.destra(cifra, 15).spazi(7);
    else c.spazi(7).destra(cifra, 15);
    c.spazi(1);
    // The account dotted as the print writes it: "gg.cc.sss", "gg.cc" or "gg".
    const QStringView conto = Colonne::senzaSpazi(c.testo(r[cContoPrimaNota]));
    QString puntato;
    switch (conto.size()) {
    case 0: break;
    case 2: puntato = conto.toString(); break;
    case 4: puntato.append(conto.left(2)).append(u'.').append(conto.mid(2, 2)); break;
    default: puntato.append(conto.left(2)).append(u'.').append(conto.mid(2, 2)).append(u'.').append(conto.mid(4, 3));
    }
    c.sinistra(puntato, 9).spazi(1);
    c.sinistra(c.testo(r[cCodClienteFornitore]), 6).spazi(1);
    c.testoLibero(StringaDescrizione(r));
}

QString RigaDitta(FonteDatiFiscali& azienda) {
    Variant v[11];
    azienda.GetDatiFiscaliAzienda(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10]);
    const QString indirizzo = Fisso(v[5], 25).trimmed() + QStringLiteral(" - ") + Fisso(v[6], 5) + QLatin1Char(' ') +
                              Fisso(v[7], 25).trimmed() + QStringLiteral(" (") + Fisso(v[8], 2) + QLatin1Char(')');
    return QStringLiteral("DITTA : ") + Fisso(v[0], 40) + QLatin1Char(' ') + mcs::AllineaASinistra(indirizzo, 62) +
           QStringLiteral(" P.IVA : ") + Fisso(v[10], 11);
}

QString RigaSelezione(const Variant& DaData, const Variant& AData, const Variant& DaRegistrazione,
                      const Variant& ARegistrazione, const Variant& Causale) {
    auto data = [](const Variant& v, const QString& vuota) {
        return v.isDate() || (!Testo(v).isEmpty() && vb::IsDate(v)) ? vb::AsText(v) : vuota;
    };
    auto o = [](const Variant& v, const QString& vuoto) { return Testo(v).isEmpty() ? vuoto : vb::AsText(v); };
    return mcs::AllineaASinistra(QStringLiteral("Da data reg. : ") + data(DaData, QStringLiteral("Iniziale")), 26) +
           QLatin1Char(' ') + mcs::AllineaASinistra(QStringLiteral("A data reg. : ") + data(AData, QStringLiteral("Finale")), 26) +
           QStringLiteral("    Da numero reg. : ") + mcs::AllineaASinistra(o(DaRegistrazione, QStringLiteral("Prima")), 6) +
           QStringLiteral("   A numero reg. : ") + mcs::AllineaASinistra(o(ARegistrazione, QStringLiteral("Ultima")), 6) +
           QStringLiteral("    Causale : ") + o(Causale, QStringLiteral("Tutte"));
}

} // namespace

void clsStampaPrimaNota::StampaPrimaNotaTesto(modRavoServer::BarraStato& frm_FormAttiva,
                                              FonteDatiFiscali& objAnagraficaAzienda, const Variant& AzRagSoc,
                                              const Variant& AzParIva, const QString& nomeFile,
                                              const Variant& avar_DaData, const Variant& avar_AData,
                                              const Variant& avar_DaRegistrazione, const Variant& avar_ARegistrazione,
                                              const Variant& avar_Causale, const Variant& avar_SoloErrate,
                                              const Variant& avar_RighePagina, const Variant& avar_Sottoconto,
                                              const Variant& avar_IndCliFor, const Variant& avar_CliFor,
                                              const Variant& avar_CodValuta, const Variant& avar_CodIva) {
    // A page without room for one body line could never be completed: refused
    // before anything is read or written.
    const qint32 righe = mcs::ConvertiInLong(avar_RighePagina);
    if (righe < RigheMinime)
        throw RuntimeError(err::InvalidProcedureCall,
                           QStringLiteral("Righe per pagina insufficienti: ne occorrono almeno %1.").arg(RigheMinime));

    QString cartella = TempFolder();
    mcs::CreaCartella(cartella);
    // A name of its own, so that two listings never share a body file; removed on
    // every way out.
    QTemporaryFile corpo(cartella + QStringLiteral("/StamPrim_XXXXXX.tmp"));
    if (!corpo.open()) throw RuntimeError(err::PathFileAccessError, QStringLiteral("Impossibile creare il file di lavoro in ") + cartella);
    // Its lines through the checked writer: a full disk is named as the cause, and
    // nothing is paged from a cut body.
    corpo.close();
    ScritturaFile righeCorpo(corpo.fileName(), ScritturaFile::Modo::Tronca);
    if (!righeCorpo.apri()) righeCorpo.solleva();
    QByteArray buffer;
    buffer.reserve(1 << 17);
    QStringEncoder utf8(QStringEncoder::Utf8);
    auto scrivi = [&](QStringView riga) {
        const qsizetype da = buffer.size();
        buffer.resize(da + utf8.requiredSpace(riga.size()) + 2);
        char* fine = utf8.appendToBuffer(buffer.data() + da, riga);
        *fine++ = '\r';
        *fine++ = '\n';
        buffer.resize(fine - buffer.constData());
        if (buffer.size() >= (1 << 16)) {
            if (!righeCorpo.scrivi(buffer)) righeCorpo.solleva();
            buffer.resize(0);
        }
    };
    QString movimento;

    const Selezione s = Seleziona(avar_DaData, avar_AData, avar_DaRegistrazione, avar_ARegistrazione, avar_Causale,
                                  avar_SoloErrate, avar_Sottoconto, avar_IndCliFor, avar_CliFor, avar_CodValuta, avar_CodIva);
    // On the server the selection is read in a transaction of its own, planned for its values.
    struct Lettura {
        db::ConnectionPtr cn;
        bool aperta = false;
        explicit Lettura(db::ConnectionPtr c) : cn(std::move(c)) {
            if (cn->kind() != db::Kind::PostgreSQL) return;
            cn->BeginTrans();
            aperta = true;
            modRavoServer::PianoPerIValori(cn);
        }
        void fine() {
            if (!aperta) return;
            aperta = false;
            cn->RollbackTrans();   // nothing was written
        }
        ~Lettura() {
            try {
                fine();
            } catch (...) {
            }
        }
    } lettura(cn);
    db::Recordset rs;
    if (!ApriSelezione(rs, cn, s.sql(s.conTest()) + Selezione::ordine(cn->kind()), s.params(s.conTest()))) {
        lettura.fine();
        NessunDato();
        return;
    }
    const int colonne = rs.FieldCount();
    std::vector<Variant> riga(static_cast<size_t>(colonne));
    Currency totaleDare, totaleAvere;
    QString ultima, scritta;
    bool prima = true, accettata = false;
    for (; !rs.Eof(); rs.MoveNext()) {
        for (int i = 0; i < colonne; ++i) riga[size_t(i)] = rs.Fields(i).Value();
        const QString numero = Testo(riga[cNumeroRegistrazione]);
        if (prima || numero != ultima) {
            prima = false;
            ultima = numero;
            accettata = Accettata(s, riga.data());
        }
        if (!accettata) continue;
        const Currency importo = mcs::ConvertiInCurrency(riga[cImportoMovimento]);
        const bool dare = Testo(riga[cDareAvere]) == QLatin1String("D");
        (dare ? totaleDare : totaleAvere) += importo;
        if (scritta.isNull() || numero != scritta) {
            scritta = numero;
            frm_FormAttiva.MsgBar(QStringLiteral("Stampa registrazione n. ") + numero + QStringLiteral(" del ") +
                                      DataBreve(riga[cDataRegistrazione], QStringLiteral("00.00.00")),
                                  0);
            scrivi(QString());
            scrivi(RigaTestata(riga.data()));
        }
        RigaMovimento(movimento, riga.data(), importo, dare);
        scrivi(movimento);
    }
    rs.Close();
    lettura.fine();

    scrivi(QString(131, QLatin1Char('-')));
    scrivi(QString(21, QLatin1Char(' ')) + QStringLiteral("T O T A L I   G E N E R A L I    Avere") + QString(15, QLatin1Char(' ')) +
           mcs::AllineaADestra(Importo(totaleAvere), 18));
    scrivi(QString(54, QLatin1Char(' ')) + QStringLiteral("Dare") + QString(9, QLatin1Char(' ')) +
           mcs::AllineaADestra(Importo(totaleDare), 18));
    if (totaleDare != totaleAvere) scrivi(QString(100, QLatin1Char('*')) + QStringLiteral(" Non quadrano i totali"));
    if (!righeCorpo.scrivi(buffer) || !righeCorpo.chiudi()) righeCorpo.solleva();

    const QString uguali(131, QLatin1Char('=')), trattini(131, QLatin1Char('-'));
    const QString titolo = QStringLiteral("===") + QString(41, QLatin1Char(' ')) +
                           QStringLiteral("S T A M P A   P R I M A   N O T A") + QString(22, QLatin1Char(' ')) +
                           QStringLiteral("Data: ") + vb::AsText(mcs::FormattaDataBreve(Variant(vb::Date()))) +
                           QStringLiteral("       Pag: 1  ===");
    const QString colonneTitolo = QStringLiteral(
        "Causale               Descr. Contabile         Imponibile CI  RI   %IND           DARE  AVERE   Conto   Cl/Fr  "
        "Descrizione Conto   ");
    const QString piede = QStringLiteral("****************** STAMPA ELABORATA PRESSO : ") + vb::AsText(AzRagSoc) +
                          QStringLiteral(" P. IVA: ") + vb::AsText(AzParIva) + QStringLiteral("  ************************");
    mcs::ImpaginaFileStampaEstesa(corpo.fileName(), nomeFile, Variant(righe), QString(), RigaDitta(objAnagraficaAzienda),
                                  uguali, titolo, uguali,
                                  RigaSelezione(avar_DaData, avar_AData, avar_DaRegistrazione, avar_ARegistrazione, avar_Causale),
                                  trattini, colonneTitolo, trattini, piede, QString(), QString(), QString(), Variant(4),
                                  Variant(true));
    corpo.remove();
    frm_FormAttiva.MsgBar(QStringLiteral("Operazione completata"), 0);
}

} // namespace ravo
