// ravo-bench riprotocollazione [sqlite|postgresql] [--registrations N] [--rounds N]:
// the purchase protocols of a year of one purchases register renumbered through
// clsRegistriIva (N registrations, default 15,000, of four journal lines, two due
// dates each), against the
// numbering and the two updates run bare through each engine's C API in one
// transaction. N rounds (default 3). One line per database kind ending in
// "ratio X.XX" (services/raw).
#include "Workloads.h"
#include "BenchComune.h"
#include "vat/clsRegistriIva.h"
#include <algorithm>
#include <cstdio>

using namespace ravo;
using namespace ravo::bench;

namespace {

// Times clsRegistriIva renumbering the purchase protocols of 2024 against one numbering statement
// and two updates sent through the raw handle. Prepara builds the data with scrambled protocols
// and copies them to the due dates, Misura runs the services first and the raw side after them on
// the same tables, and Riprotocollazione repeats this for the kinds asked for. Both sides must
// report the same number of updated rows, or the run fails.
void Prepara(const db::ConnectionPtr& cn, int registrazioni) {
    RiempiPrimaNota(cn, registrazioni, 4);
    // The update below spreads the protocols over 1 to N: with 15,000 registrations document 1
    // gets 7920 and document 2 gets 839. For document 99,999 the product is 791,912,081, which
    // still fits a 32-bit integer.
    cn->BeginTrans();
    // Protocols out of date order, so that the renumbering moves every one.
    cn->Execute(QStringLiteral("UPDATE [Prima Nota] SET [TipoRegistroIva] = '2', [NumeroDiProtocollo] = "
                               "([NumeroDocumento] * 7919) % %1 + 1")
                    .arg(registrazioni));
    cn->Execute(QStringLiteral("DELETE FROM [Scadenziario]"));
    // Two passes give two due dates per registration. Doubling the document number and adding k
    // keeps their numbers apart: document 7 gets 14 and 15. The filter on 'I' takes a single line
    // of the registration, otherwise the due dates would multiply with the journal lines.
    for (int k = 0; k < 2; ++k)
        cn->Execute(QStringLiteral("INSERT INTO [Scadenziario] ([Numero Progressivo], [Tipo], [NumeroRegistrazione], "
                                   "[NumeroDiProtocollo]) SELECT [NumeroDocumento] * 2 + %1, 'FO', [NumeroRegistrazione], "
                                   "[NumeroDiProtocollo] FROM [Prima Nota] WHERE [TipoRigaIvaNormale] = 'I'")
                        .arg(k));
    // PostgreSQL refuses VACUUM inside a transaction, so the commit has to come before it.
    cn->CommitTrans();
    if (cn->kind() == db::Kind::PostgreSQL)
        for (const char* t : {"Prima Nota", "Scadenziario"}) cn->Execute(QStringLiteral("VACUUM ANALYZE [%1]").arg(QLatin1String(t)));
}

// The same numbering and updates, written once for both engines.
const QString kNumera = QStringLiteral(
    "INSERT INTO [bench riprotocollazione] ([ClientName], [DataCompetenza], [DataRegistrazione], [NumeroRegistrazione], "
    "[TipoRegistroIva], [NumRegistroIva], [NumeroDiProtocollo], [SerieDocumento], [NumeroDocumento]) "
    "SELECT ?, q.[DataCompetenza], q.[DataRegistrazione], q.[NumeroRegistrazione], '2', ?, row_number() OVER (ORDER BY "
    "q.[DataRegistrazione], q.[NumeroDiProtocollo], q.[SerieDocumento], q.[NumeroDocumento], q.[NumeroRegistrazione]), "
    "q.[SerieDocumento], q.[NumeroDocumento] FROM (SELECT P.[DataCompetenza], P.[DataRegistrazione], "
    "P.[NumeroRegistrazione], P.[NumeroDiProtocollo], P.[SerieDocumento], P.[NumeroDocumento], row_number() OVER "
    "(PARTITION BY P.[NumeroRegistrazione] ORDER BY P.[DataRegistrazione], P.[NumeroDiProtocollo], P.[SerieDocumento], "
    "P.[NumeroDocumento]) AS [Riga] FROM [Prima Nota] P WHERE P.[DataCompetenza] >= ? AND P.[DataCompetenza] < ? "
    "AND P.[TipoRegistroIva] = '2' AND P.[NumRegistroIva] = ?) q WHERE q.[Riga] = 1");
// Both placeholders take the client name. The IN condition limits the update to registrations that
// were numbered; without it the subquery would find nothing for the others and set their protocol
// to NULL. The subquery must find one row per registration, which depends on the DELETE at the
// start of each round.
QString Aggiorna(const char* tabella) {
    return QStringLiteral("UPDATE [%1] SET [NumeroDiProtocollo] = (SELECT W.[NumeroDiProtocollo] FROM "
                          "[bench riprotocollazione] W WHERE W.[ClientName] = ? AND W.[NumeroRegistrazione] = "
                          "[%1].[NumeroRegistrazione]) WHERE [NumeroRegistrazione] IN (SELECT [NumeroRegistrazione] "
                          "FROM [bench riprotocollazione] WHERE [ClientName] = ?)")
        .arg(QLatin1String(tabella));
}

// Measures one kind and prints its line. The data set's name carries the registration count, so
// sizes do not share a name. If the company cannot be opened it returns without printing.
void Misura(db::Kind kind, int registrazioni, int giri) {
    Azienda a;
    if (!ApriAzienda(kind, QStringLiteral("bench_riprotocollazione"),
                     QStringLiteral("RavoBenchRiprotocollazione1-%1").arg(registrazioni),
                     [registrazioni](const db::ConnectionPtr& cn) { Prepara(cn, registrazioni); }, a))
        return;
    clsRegistriIva reg;
    reg.cn = a.cn;
    long aggiornati = 0;
    const double servizi = Secondi([&] {
        // Keeps the count of the last round. Later rounds meet protocols that the first has
        // already put in order.
        for (int g = 0; g < giri; ++g) aggiornati = reg.EseguiRiprotocollazione(QStringLiteral("BENCH"), 2024, QStringLiteral("01"));
    });
    // Four journal lines and two due dates per registration: 15,000 registrations must give 90,000
    // updated rows.
    if (aggiornati != registrazioni * 6) Fallisci(QStringLiteral("the renumbering updated %1 rows").arg(aggiornati));

    double raw = 0;
    {
        auto g = a.grezzo();
        // Table and index are created outside the timed part. The names must match those in
        // kNumera and Aggiorna, whose text is shared by both engines.
        g->Esegui(a.sqlite ? "CREATE TEMP TABLE \"bench riprotocollazione\" (ClientName TEXT, DataCompetenza TEXT, "
                             "DataRegistrazione TEXT, NumeroRegistrazione TEXT, TipoRegistroIva TEXT, NumRegistroIva TEXT, "
                             "NumeroDiProtocollo INTEGER, SerieDocumento TEXT, NumeroDocumento INTEGER)"
                           : "CREATE TEMP TABLE \"bench riprotocollazione\" (\"clientname\" varchar(50), "
                             "\"datacompetenza\" timestamp, \"dataregistrazione\" timestamp, \"numeroregistrazione\" "
                             "varchar(5), \"tiporegistroiva\" varchar(1), \"numregistroiva\" varchar(2), "
                             "\"numerodiprotocollo\" integer, \"seriedocumento\" varchar(10), \"numerodocumento\" integer)");
        // Matches the lookup in Aggiorna, which searches by client and registration for each row
        // it updates.
        g->Esegui(a.sqlite ? "CREATE INDEX \"bench riprotocollazione registrazione\" ON \"bench riprotocollazione\" "
                             "(ClientName, NumeroRegistrazione)"
                           : "CREATE INDEX \"bench riprotocollazione registrazione\" ON \"bench riprotocollazione\" "
                             "(\"clientname\", \"numeroregistrazione\")");
        const Valore nodo(QByteArray("BENCH"));
        long righe = 0;
        raw = Secondi([&] {
            for (int k = 0; k < giri; ++k) {
                g->Esegui("BEGIN");
                // Rows of the previous round are still there after its commit. Left in place, they
                // would give each registration two numbers and break the single-row subquery of
                // the updates.
                g->Comando(QStringLiteral("DELETE FROM [bench riprotocollazione] WHERE [ClientName] = ?"), {nodo});
                // Values in the order of the placeholders: client, register, first day, day after
                // the last, register again. The open upper bound takes in 31 December at any time
                // of day. Inside kNumera the inner row_number keeps one of the four lines of a
                // registration and the outer one numbers the survivors from 1.
                g->Comando(kNumera, {nodo, Valore(QByteArray("01")), Valore(QByteArray("2024-01-01")),
                                     Valore(QByteArray("2025-01-01")), Valore(QByteArray("01"))});
                // Assigned here and added to on the next line, so righe holds one round's total
                // and can be compared with the services' last round.
                righe = g->Comando(Aggiorna("Prima Nota"), {nodo, nodo});
                righe += g->Comando(Aggiorna("Scadenziario"), {nodo, nodo});
                g->Esegui("COMMIT");
            }
        });
        // Unequal counts would mean that the two times measure different work, and the ratio would
        // say nothing.
        if (righe != aggiornati) Fallisci(QStringLiteral("the bare renumbering updated %1 rows").arg(righe));
    }
    std::printf("%-10s %-17s %6d registrations, %ld rows x%d  services %6.3f s  raw %6.3f s  ratio %.2f\n", a.kind,
                "riprotocollazione", registrazioni, aggiornati, giri, servizi, raw, servizi / raw);
    std::fflush(stdout);
}

} // namespace

// Returns 2 for arguments that cannot be read, otherwise what EseguiMisure returns.
int ravo::bench::Riprotocollazione(const QStringList& argomenti) {
    Argomenti a;
    if (!LeggiArgomenti(argomenti, "riprotocollazione [sqlite|postgresql] [--registrations N] [--rounds N]",
                        {QStringLiteral("--registrations"), QStringLiteral("--rounds")}, {}, a))
        return 2;
    // Registration numbers have five digits.
    const int registrazioni = std::clamp(a.numero(QStringLiteral("--registrations"), 15000), 100, 99999);
    // At least one round, because both row checks in Misura need a count.
    const int giri = std::clamp(a.numero(QStringLiteral("--rounds"), 3), 1, 50);
    return EseguiMisure([&] {
        for (const db::Kind k : {db::Kind::SQLite, db::Kind::PostgreSQL})
            if (a.vuole(k)) Misura(k, registrazioni, giri);
    });
}
