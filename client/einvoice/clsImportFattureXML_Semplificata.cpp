// A simplified document's due dates on the server kind: what their generation reads (the
// supplier's payment terms and excluded months, its bank's descriptions, the stamp
// amounts) read with the seller's look-ups, so the document takes the two round trips of
// an ordinary one. A supplier those reads do not hold is read as before.
#include "einvoice/clsImportFattureXML.h"
#include "core/modComuniRavo.h"
#include "db/ResultSet.h"
#include "runtime/VbRuntime.h"

namespace ravo {

namespace {

// The supplier's keys as a look-up of one column gives them: trimmed of blanks, Null as "".
const QString kChiave = QStringLiteral("btrim(coalesce(a.[%1], ''))");

// The row of column `nome` (none: npos).
size_t Colonna(const db::ResultSet& r, const char* nome) {
    for (size_t i = 0; i < r.columns.size(); ++i)
        if (r.columns[i].name.compare(QLatin1String(nome), Qt::CaseInsensitive) == 0) return i;
    return size_t(-1);
}

} // namespace

const QStringList& clsImportFattureXML::ColonneScadenzeSemplificata() {
    static const QStringList c{QStringLiteral("Codice Pagamento"), QStringLiteral("Codice Banca"),
                               QStringLiteral("Codice Agenzia"),   QStringLiteral("1 Mese Escluso"),
                               QStringLiteral("2 Mese Escluso"),   QStringLiteral("Scadenza al")};
    return c;
}

void clsImportFattureXML::AccodaLettureSemplificata(const QString& partitaIva, const QString& codiceFiscale,
                                                    const QString& codiceNuovo, LettureSemplificataFE& out) {
    out = LettureSemplificataFE();
    out.codiceNuovo = codiceNuovo;
    // Every supplier a look-up of these numbers can take: by VAT number (within the
    // country or without one) or by tax code.
    QStringList chi;
    std::vector<Variant> p;
    if (!partitaIva.trimmed().isEmpty()) {
        chi << QStringLiteral("a.[Partita Iva] = ?");
        p.emplace_back(partitaIva);
    }
    if (!codiceFiscale.trimmed().isEmpty()) {
        chi << QStringLiteral("a.[Codice Fiscale] = ?");
        p.emplace_back(codiceFiscale);
    }
    const QString codice = kChiave.arg(QStringLiteral("Codice Pagamento")), banca = kChiave.arg(QStringLiteral("Codice Banca")),
                  agenzia = kChiave.arg(QStringLiteral("Codice Agenzia"));
    // A description as GetDescrizioneBanca reads it: the bank's own row (no branch) or the
    // branch's, trimmed, "" when none.
    const QString descrizione = QStringLiteral("coalesce((SELECT btrim(b.[Descrizione]) FROM [Banche Clienti] b WHERE "
                                               "b.[Codice Banca] = CAST(%1 AS citext) AND %2 LIMIT 1), '')");
    const QString propria = descrizione.arg(banca, QStringLiteral("coalesce(b.[Codice Agenzia], '') = ''"));
    const QString filiale = descrizione.arg(banca, QStringLiteral("b.[Codice Agenzia] = CAST(%1 AS citext)").arg(agenzia));
    if (!chi.isEmpty())
        cn->AccodaLettura(QStringLiteral("SELECT a.[Codice Cliente] AS [rv_fornitore], %1 AS [rv_codice], %2 AS [rv_banca], "
                                         "%3 AS [rv_agenzia], %4 AS [rv_descrizione_banca], CASE WHEN %3 = '' THEN %4 "
                                         "ELSE %5 END AS [rv_descrizione_agenzia], p.* FROM [Anagrafica Fornitori] a "
                                         "LEFT JOIN [Pagamenti] p ON p.[Codice Pagamento] = CAST(%1 AS citext) WHERE %6")
                              .arg(codice, banca, agenzia, propria, filiale, chi.join(QStringLiteral(" OR "))),
                          p, [&out](const db::ResultSet& r) { out.perFornitore = std::make_shared<const db::ResultSet>(r); });
    cn->AccodaLettura(QStringLiteral("SELECT * FROM [Pagamenti] WHERE [Codice Pagamento] = ?"), {Variant(codiceNuovo)},
                      [&out](const db::ResultSet& r) { out.nuovo = std::make_shared<const db::ResultSet>(r); });
    cn->AccodaLettura(QStringLiteral("SELECT * FROM [Importi Fissi]"), {}, [&out](const db::ResultSet& r) {
        out.importiFissi = std::make_shared<const db::ResultSet>(r);
        out.lette = true;
    });
}

std::optional<LettureGeneraScadenze> clsImportFattureXML::ScadenzeLette(const ServiziImportFE& s,
                                                                       const LettureSemplificataFE& l,
                                                                       const QString& codice, bool nuovo,
                                                                       const std::vector<Variant>& valori, size_t primo,
                                                                       Variant& descrizioneBanca,
                                                                       Variant& descrizioneAgenzia) {
    if (!l.lette || !l.importiFissi || !l.nuovo || valori.size() < primo + size_t(ColonneScadenzeSemplificata().size()))
        return std::nullopt;
    const QString pagamento = vb::AsText(valori[primo]), banca = vb::AsText(valori[primo + 1]),
                  agenzia = vb::AsText(valori[primo + 2]);
    LettureGeneraScadenze g;
    g.importiFissi = l.importiFissi;
    g.meseEscluso1 = valori[primo + 3];
    g.meseEscluso2 = valori[primo + 4];
    g.scadenzaAl = valori[primo + 5];
    g.decimali = DecimaliValuta(s);
    if (nuovo) {
        // Its terms read by the code it takes; no bank of its own to describe.
        if (pagamento != l.codiceNuovo || !banca.isEmpty()) return std::nullopt;
        g.pagamento = l.nuovo;
        g.rigaPagamento = l.nuovo->rows ? 0 : 1;
        descrizioneBanca = descrizioneAgenzia = Variant(QString());
        return g;
    }
    if (!l.perFornitore) return std::nullopt;
    const db::ResultSet& r = *l.perFornitore;
    const size_t fornitore = Colonna(r, "rv_fornitore"), chiave = Colonna(r, "rv_codice"), b = Colonna(r, "rv_banca"),
                 a = Colonna(r, "rv_agenzia"), descrittaB = Colonna(r, "rv_descrizione_banca"),
                 descrittaA = Colonna(r, "rv_descrizione_agenzia"), termini = Colonna(r, "Codice Pagamento");
    if (termini == size_t(-1) || descrittaA == size_t(-1)) return std::nullopt;
    for (size_t i = 0; i < r.rows; ++i) {
        if (vb::AsText(r.at(i, fornitore)).trimmed() != codice) continue;
        // The keys the join took are those the look-up read.
        if (vb::AsText(r.at(i, chiave)) != pagamento || vb::AsText(r.at(i, b)) != banca || vb::AsText(r.at(i, a)) != agenzia)
            return std::nullopt;
        g.pagamento = l.perFornitore;
        // The terms' own code is Null when no terms row joined.
        g.rigaPagamento = r.at(i, termini).isNull() ? r.rows : i;
        descrizioneBanca = r.at(i, descrittaB);
        descrizioneAgenzia = r.at(i, descrittaA);
        return g;
    }
    return std::nullopt;
}

} // namespace ravo
