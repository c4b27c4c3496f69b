// ravo-bench doccheck [sqlite|postgresql] [--count N]: the checks the journal-entry
// screen runs when it saves a document, over a journal of 300,000 lines (75,000
// four-line sales invoices): the duplicate-document check from a new registration
// (found) and from the document's own registration (not found), and the date of
// the previous document of the series; N rounds (default 20,000) through
// clsPrimaNota against the same bare indexed queries sent straight to each
// engine's C API. One line per database kind ending in "ratio X.XX" (services/raw).
#include "Workloads.h"
#include "BenchComune.h"
#include "core/modRavoServer.h"
#include "journal/clsPrimaNota.h"
#include "runtime/RuntimeError.h"
#include <QDate>
#include <algorithm>
#include <cstdio>

using namespace ravo;
using namespace ravo::bench;

namespace {

constexpr int kRegistrazioni = 75000;

// Spreads the registrations evenly over 360 days, about 208 a day, from 1 January to 25 December
// 2024. Both sides search by this date, so it has to match the one stored in the journal for
// registration r + 1.
QDate DataRegistrazione(int r) { return QDate(2024, 1, 1).addDays(qint64(r) * 360 / kRegistrazioni); }

struct Giro {
    QString numero, cliente;
    QDate data;
    int documento;
};

// Picks the document of round k. 7919 has no factor in common with 75,000, so the rounds jump
// about the journal and touch every registration once before repeating. Round 1 gives r = 7919,
// hence document 7920, dated 38 days after 1 January, 8 February. The 64-bit product matters
// beyond about 271,000 rounds, where 32 bits would overflow.
Giro GiroDi(int k) {
    const int r = int((qint64(k) * 7919) % kRegistrazioni);
    return {Codice(r + 1, 5), Codice(1 + r % kClienti, 6), DataRegistrazione(r), r + 1};
}

long Servizi(const db::ConnectionPtr& cn, int giri) {
    clsPrimaNota pn;
    pn.cn = cn;
    long trovati = 0;
    for (int k = 0; k < giri; ++k) {
        const Giro g = GiroDi(k);
        const Variant data(g.data), documento(g.documento), cliente(g.cliente);
        // nuova is one past the last registration, so it excludes no stored row from the check;
        // propria excludes the document itself. The other arguments are the same in both calls.
        Variant nuova(Codice(kRegistrazioni + 1, 5)), propria(g.numero);
        trovati += pn.ExistsRegistrazioneDocumento(nuova, data, documento, Variant(""), Variant("C"), cliente,
                                                   Variant(""), Variant("1"), Variant("01"));
        trovati += pn.ExistsRegistrazioneDocumento(propria, data, documento, Variant(""), Variant("C"), cliente,
                                                   Variant(""), Variant("1"), Variant("01"));
        // An empty result means no previous document, so a date found counts as one. Document 1
        // asks for number 0.
        trovati += !pn.GetDataDocumento(Variant(2024), Variant(g.documento - 1), Variant(""), Variant("1"), Variant("01")).isEmpty();
    }
    return trovati;
}

long Grezzi(Grezzo& db, int giri) {
    // The date is matched as a half-open range of one day, which also holds if the stored value
    // carries a time. LIMIT 1 stops at the first match, since the check needs only to know whether
    // one exists.
    const QString kDuplicato = QStringLiteral(
        "SELECT [Prima Nota].[NumeroRegistrazione] FROM [Prima Nota] LEFT JOIN [Causali Contabili] "
        "ON [Causali Contabili].[CodiceCausale] = [Prima Nota].[CodiceCausale] WHERE [Prima Nota].[TipoRigaIvaNormale] = 'I' "
        "AND ([Prima Nota].[NumeroDocumento] = ?) AND (([Prima Nota].[SerieDocumento])='' OR ([Prima Nota].[SerieDocumento]) IS NULL) "
        "AND [Prima Nota].[NumeroRegistrazione] <> ? AND [Prima Nota].[DataDocumento] >= ? AND [Prima Nota].[DataDocumento] < ? "
        "AND (([Prima Nota].[IndicatoreCliFor])=?) AND (([Prima Nota].[CodiceCliFor])=?) "
        "AND (([Causali Contabili].[TipoCausale])='' OR ([Causali Contabili].[TipoCausale]) IS NULL) "
        "AND (([Causali Contabili].[TipoRegistroIva])=?) AND (([Prima Nota].[NumRegistroIva])=?) LIMIT 1");
    const QString kPrecedente = QStringLiteral(
        "SELECT [DataDocumento] FROM [Prima Nota] WHERE [TipoRigaIvaNormale] = 'I' AND [NumeroDocumento] = ? "
        "AND (([SerieDocumento])='' OR ([SerieDocumento]) IS NULL) AND (([TipoRegistroIva])=?) AND (([NumRegistroIva])=?) "
        "AND [DataCompetenza] >= ? AND [DataCompetenza] < ? LIMIT 1");
    auto testo = [](const QString& s) { return Valore(s.toUtf8()); };
    auto giorno = [](const QDate& d) { return Valore(d.toString(QStringLiteral("yyyy-MM-dd")).toLatin1()); };
    long trovati = 0;
    for (int k = 0; k < giri; ++k) {
        const Giro g = GiroDi(k);
        // Same order as in Servizi: first the new registration, then the document's own.
        for (const QString& numero : {Codice(kRegistrazioni + 1, 5), g.numero}) {
            bool t = false;
            db.Comando(kDuplicato, {Valore(qint64(g.documento)), testo(numero), giorno(g.data), giorno(g.data.addDays(1)),
                                    Valore(QByteArray("C")), testo(g.cliente), Valore(QByteArray("1")), Valore(QByteArray("01"))},
                       nullptr, &t);
            trovati += t;
        }
        bool t = false;
        // The two dates bound the year that Servizi passes as 2024.
        db.Comando(kPrecedente, {Valore(qint64(g.documento - 1)), Valore(QByteArray("1")), Valore(QByteArray("01")),
                                 giorno(QDate(2024, 1, 1)), giorno(QDate(2025, 1, 1))},
                   nullptr, &t);
        trovati += t;
    }
    return trovati;
}

void Misura(const char* kind, const db::ConnectionPtr& cn, const FabbricaGrezzo& grezzo, int giri) {
    RiempiPrimaNota(cn, kRegistrazioni, 4);
    const long righe = long(cn->Scalar(QStringLiteral("SELECT COUNT(*) FROM [Prima Nota]")).toDouble());
    long trovatiServizi = 0, trovatiGrezzi = 0;
    const double servizi = Secondi([&] { trovatiServizi = Servizi(cn, giri); });
    double raw = 0;
    {
        // The raw handle is obtained outside the timing and released at the end of this block,
        // before the journal is emptied.
        auto g = grezzo();
        raw = Secondi([&] { trovatiGrezzi = Grezzi(*g, giri); });
    }
    // Different totals mean that the two sides did not answer alike, and their times could not be
    // compared. The totals are compared, not the single rounds.
    if (trovatiServizi != trovatiGrezzi)
        Fallisci(QStringLiteral("the services found %1 documents, the raw queries %2").arg(trovatiServizi).arg(trovatiGrezzi));
    // Each round makes three checks on either side, hence the factor 3 in the rates.
    std::printf("%-10s %-8s %7ld lines %6d rounds  services %7.2f s (%7.0f checks/s)  raw %7.2f s (%7.0f checks/s)  ratio %.2f\n",
                kind, "doccheck", righe, giri, servizi, 3 * giri / servizi, raw, 3 * giri / raw, servizi / raw);
    std::fflush(stdout);
    SvuotaPrimaNota(cn);
}

} // namespace

int ravo::bench::Doccheck(const QStringList& argomenti) {
    Argomenti a;
    if (!LeggiArgomenti(argomenti, "doccheck [sqlite|postgresql] [--count N]", {QStringLiteral("--count")}, {}, a)) return 2;
    // At least one round is run, so zero or a negative count still gives a measurable time.
    const int giri = std::max(a.numero(QStringLiteral("--count"), 20000), 1);
    return EseguiMisure([&] {
        PerOgniKind(a.kind, [&](const char* nome, const db::ConnectionPtr& cn, const FabbricaGrezzo& grezzo, bool) {
            Misura(nome, cn, grezzo, giri);
        });
    });
}
