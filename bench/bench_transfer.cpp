// ravo-bench transferexport / transferimport [sqlite|postgresql] [--turns N]: the
// journal and customer records of the archive transfer file.
//
// transferexport [--registrations N]: the journal of N five-line registrations
// (60,000 by default, 1,000 to 99,999: 300,000 lines)
// written as PRI records through clsExportRavo, against the bare ordered query read
// straight through each engine's C API writing the same bytes through QFile; then
// the 10,000 customers as CLI records against the bare read of the export's own
// query (the columns the record carries) writing the same bytes (--customers: that
// line alone).
// transferimport: that PRI file (or its first --count registrations) imported into an empty journal through
// clsExportRavo and clsPrimaNota (60,000 registrations, one transaction each),
// against the posting workload's raw inserts and balance upserts of the same lines,
// one transaction per registration (with the import's analyses of the journal on the
// server); then the CLI file imported over the 10,000
// customers, against one bare update of the same columns per customer, one
// transaction each (--customers: that line alone). One line per kind and file
// ending in "ratio X.XX".
#include "Workloads.h"
#include "BenchComune.h"
#include "RegistrazioniGrezze.h"
#include "db/Connection.h"
#include "db/Recordset.h"
#include "journal/clsCausaliContabili.h"
#include "journal/clsPrimaNota.h"
#include "registry/clsAgenti.h"
#include "registry/clsAnagraficaListini.h"
#include "registry/clsBanche.h"
#include "registry/clsClientiFornitori.h"
#include "registry/clsCodiciIva.h"
#include "registry/clsNazioni.h"
#include "registry/clsPagamenti.h"
#include "registry/clsSpedizioni.h"
#include "registry/clsZone.h"
#include "runtime/VbRuntime.h"
#include "standardtables/clsExportRavo.h"
#include "ui/ScriptedUserInterface.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstdio>

using namespace ravo;
using namespace ravo::bench;

namespace {

constexpr int kRegistrazioni = 60000, kRighe = 5;
constexpr qint16 kSeparatore = 124;
// A company of the two workloads' own: they empty and fill its journal.
const QString kAzienda = QStringLiteral("bench_transfer");


QString FileBench(const char* kind, const char* tipo) {
    return QDir::tempPath() + QStringLiteral("/ravo-bench-TR%1%2").arg(QString::fromLatin1(kind), QString::fromLatin1(tipo));
}

std::vector<QByteArray> Righe(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) Fallisci(QStringLiteral("cannot read %1").arg(file));
    std::vector<QByteArray> r;
    while (!f.atEnd()) r.push_back(f.readLine());
    return r;
}

// The raw side of an export: the query read through the C API, each row writing
// the line the services wrote for it.
double EsportaGrezzo(Grezzo& g, const QString& sql, const std::vector<QByteArray>& righe, const QString& file) {
    return Secondi([&] {
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly)) Fallisci(QStringLiteral("cannot write %1").arg(file));
        size_t i = 0;
        const long lette = g.Scorri(sql, {}, [&](const std::vector<QByteArray>&) {
            if (i < righe.size()) out.write(righe[i++]);
        });
        if (size_t(lette) != righe.size()) Fallisci(QStringLiteral("the raw query read %1 rows").arg(lette));
    });
}

void Esporta(const char* kind, const db::ConnectionPtr& cn, const FabbricaGrezzo& grezzo, int turni, bool soloClienti,
             int registrazioni) {
    clsExportRavo ex;
    ex.cn = cn;
    clsCausaliContabili cc;
    clsNazioni naz;
    clsBanche banche;
    cc.cn = naz.cn = banche.cn = cn;
    BarraMuta barra;
    const QString pri = FileBench(kind, "PRI"), cli = FileBench(kind, "CLI"), copia = pri + QStringLiteral(".raw");
    auto g = grezzo();

    auto servizi = [&] { return Secondi([&] { ex.ExportPrimaNota(barra, cc, pri, kSeparatore, QString(), QString()); }); };
    if (!soloClienti) {
        RiempiPrimaNota(cn, registrazioni, kRighe);
        servizi();
        const std::vector<QByteArray> righe = Righe(pri);
        if (righe.size() != size_t(registrazioni * kRighe)) Fallisci(QStringLiteral("the export wrote %1 lines").arg(righe.size()));
        const Mediane m = InTurni(turni, servizi, [&] { return EsportaGrezzo(*g, clsExportRavo::SqlEsportaPrimaNota(), righe, copia); });
        if (QFileInfo(copia).size() != QFileInfo(pri).size()) Fallisci(QStringLiteral("the raw file differs in size"));
        std::printf("%-10s %-15s %7zu lines %10lld bytes  services %6.2f s  raw query + write %6.2f s  ratio %.2f  "
                    "(medians of %d turns)\n",
                    kind, "transferexport", righe.size(), static_cast<long long>(QFileInfo(pri).size()), m.servizio, m.raw, m.ratio,
                    turni);
        std::fflush(stdout);
    }

    auto serviziCli = [&] {
        return Secondi([&] { ex.ExportCliFor(barra, naz, banche, Variant("C"), QString(), QString(), cli, kSeparatore); });
    };
    serviziCli();
    const std::vector<QByteArray> clienti = Righe(cli);
    const Mediane c = InTurni(turni, serviziCli, [&] {
        return EsportaGrezzo(*g, clsExportRavo::SqlEsportaCliFor(false), clienti, copia);
    });
    std::printf("%-10s %-15s %7zu customers %10lld bytes  services %6.2f s  raw query + write %6.2f s  ratio %.2f  "
                "(medians of %d turns)\n",
                kind, "transferexport", clienti.size(), static_cast<long long>(QFile(cli).size()), c.servizio, c.raw, c.ratio,
                turni);
    std::fflush(stdout);
    QFile::remove(copia);
    g.reset();
}

// The posting workload's statements for the lines of a registration of the file.
DocumentoGrezzo Documento(int) {
    static const QString dare = QStringLiteral("0101001"), avere = QStringLiteral("0201001");
    const Currency cento = Currency::fromRaw(100 * 10000);
    return {{{"", "001", "D", dare, cento, false},
             {"", "002", "A", avere, cento, false},
             {"", "003", "A", avere, cento, false},
             {"", "004", "A", avere, cento, false},
             {"I", "001", "A", avere, cento, false}},
            cento,
            cento};
}

// One customer record as the raw side writes it: the columns the import stores,
// from the fields of the record, in one statement.
struct ColonnaCli {
    const char* nome;
    int campo;
    char tipo;   // t text, n number, d date
};
const ColonnaCli kColonneCli[] = {
    {"Ragione Sociale", 3, 't'}, {"Indirizzo", 8, 't'}, {"Cap", 9, 't'}, {"Località", 10, 't'}, {"Provincia", 11, 't'},
    {"Telefono", 15, 't'}, {"Fax", 16, 't'}, {"Cellulare", 140, 't'}, {"Partita Iva", 6, 't'}, {"Codice Nazione", 12, 't'},
    {"Codice Fiscale", 7, 't'}, {"Codice selezione", 34, 't'}, {"Contatto", 33, 't'}, {"E-mail", 138, 't'},
    {"Sito Web", 139, 't'}, {"Cognome", 5, 't'}, {"Nome", 4, 't'}, {"Località nascita", 29, 't'},
    {"Provincia nascita", 30, 't'}, {"Sesso", 32, 't'}, {"Numero Esenzione", 76, 't'}, {"Protocollo Esenzione", 78, 't'},
    {"Codice zona", 83, 't'}, {"Codice sottozona", 84, 't'}, {"Codice Pagamento", 80, 't'}, {"Numero C/C", 124, 't'},
    {"IBAN", 144, 't'}, {"BBAN", 145, 't'}, {"Numero Listino", 89, 't'}, {"Scaglione provvigioni", 96, 't'},
    {"ContrCostoRic", 121, 't'}, {"SottocontoApparten", 62, 't'}, {"Codice Iva", 75, 't'}, {"Cod agente", 79, 't'},
    {"Codice Banca", 81, 't'}, {"Codice Agenzia", 82, 't'}, {"Cod Mezzo", 85, 't'}, {"Cod Porto", 88, 't'},
    {"Cod Vettore", 87, 't'}, {"Cod Aspetto Beni", 107, 't'}, {"Persona Fisica", 31, 'n'}, {"Obsoleto", 35, 'n'},
    {"Fido", 67, 'n'}, {"SaldoInizPeriodo", 69, 'n'}, {"SaldoDarePeriodo", 70, 'n'}, {"SaldoAverePeriodo", 71, 'n'},
    {"SaldoInizProgress", 72, 'n'}, {"SaldoDareProgress", 73, 'n'}, {"SaldoAvereProgress", 74, 'n'},
    {"Sconto %", 90, 'n'}, {"Sconto2 %", 91, 'n'}, {"1 Mese Escluso", 97, 'n'}, {"2 Mese Escluso", 98, 'n'},
    {"Scadenza al", 99, 'n'}, {"Fattura riepilogativa", 94, 'n'}, {"Addebito spese incasso", 104, 'n'},
    {"Addebito bolli in fattura", 103, 'n'}, {"Tipo soggetto allegati", 151, 'n'}, {"Data nascita", 28, 'd'},
    {"Data Esenzione", 77, 'd'}};

double ImportaClientiGrezzo(Grezzo& g, bool sqlite, const std::vector<QByteArray>& righe) {
    QStringList set;
    for (const ColonnaCli& c : kColonneCli) set << QStringLiteral("[%1] = ?").arg(QString::fromUtf8(c.nome));
    const QString sql =
        QStringLiteral("UPDATE [Anagrafica Clienti] SET %1 WHERE [Codice Cliente] = ?").arg(set.join(QStringLiteral(", ")));
    return Secondi([&] {
        for (const QByteArray& riga : righe) {
            const QList<QByteArray> f = riga.trimmed().split('|');
            std::vector<Valore> v;
            for (const ColonnaCli& c : kColonneCli) {
                const QByteArray t = f[c.campo - 1].trimmed();
                if (c.tipo == 'n') v.emplace_back(t.toDouble());
                else if (c.tipo == 'd') v.emplace_back(t.size() == 8 ? Valore(t.left(4) + '-' + t.mid(4, 2) + '-' + t.mid(6)) : Valore());
                else v.emplace_back(t);
            }
            v.emplace_back(QByteArray("000000" + f[0].trimmed()).right(6));
            g.Esegui(sqlite ? "BEGIN IMMEDIATE" : "BEGIN");
            g.Comando(sql, v);
            g.Esegui("COMMIT");
        }
    });
}

void Importa(const char* kind, const db::ConnectionPtr& cn, const FabbricaGrezzo& grezzo, bool sqlite, int turni,
             int registrazioni, bool soloClienti) {
    const QString pri = FileBench(kind, "PRI"), cli = FileBench(kind, "CLI");
    clsExportRavo ex;
    ex.cn = cn;
    if (!QFile::exists(pri) || !QFile::exists(cli)) {
        RiempiPrimaNota(cn, kRegistrazioni, kRighe);
        clsCausaliContabili cc;
        clsNazioni naz;
        clsBanche banche;
        cc.cn = naz.cn = banche.cn = cn;
        BarraMuta barra;
        ex.ExportPrimaNota(barra, cc, pri, kSeparatore, QString(), QString());
        ex.ExportCliFor(barra, naz, banche, Variant("C"), QString(), QString(), cli, kSeparatore);
    }
    // The journal's warnings would stop the run: they are recorded and end it.
    ScriptedUserInterface ui;
    auto g = grezzo();
    if (!soloClienti) {
        // The first registrazioni registrations of the file (all of them by default).
        const QString parte = pri + QStringLiteral(".parte");
        {
            const std::vector<QByteArray> righe = Righe(pri);
            QFile out(parte);
            if (!out.open(QIODevice::WriteOnly)) Fallisci(QStringLiteral("cannot write %1").arg(parte));
            for (size_t i = 0; i < std::min(righe.size(), size_t(registrazioni) * kRighe); ++i) out.write(righe[i]);
        }
        const long attese = long(registrazioni) * kRighe;
        auto conta = [&] { return long(cn->Scalar(QStringLiteral("SELECT COUNT(*) FROM [Prima Nota]")).toDouble()); };
        quint64 giri = 0;   // of the last run through the services
        auto servizi = [&] {
            SvuotaPrimaNota(cn);
            clsPrimaNota pn;
            pn.cn = cn;
            BarraMuta barra;
            const quint64 prima = cn->GiriServer();
            const double s = Secondi([&] {
                ex.ImportPrimaNota(barra, pn, parte, kSeparatore, QString(), QString(), Variant("BENCH"), 1);
            });
            giri = cn->GiriServer() - prima;
            if (conta() != attese || !ui.messages.empty())
                Fallisci(QStringLiteral("the import stored %1 lines, %2 messages").arg(conta()).arg(ui.messages.size()));
            return s;
        };
        // The import analyses the journal on the server as its lines grow: the raw side
        // sends the same statement after the same registrations.
        auto analisi = [&](Grezzo& grezzo, int i, const QByteArray&) {
            if (!sqlite && clsExportRavo::AnalisiPrimaNota(qint64(i) * kRighe, qint64(i + 1) * kRighe))
                grezzo.Esegui("ANALYZE \"prima nota\"");
        };
        auto raw = [&] {
            SvuotaPrimaNota(cn);
            const double s = Secondi([&] { RegistrazioniGrezze(*g, sqlite, registrazioni, Documento, analisi); });
            if (conta() != attese) Fallisci(QStringLiteral("the raw side stored %1 lines").arg(conta()));
            return s;
        };
        const Mediane m = InTurni(turni, servizi, raw);
        std::printf("%-10s %-15s %7d registrations %7ld lines  services %6.2f s  raw %6.2f s  ratio %.2f  (medians of %d turns)\n",
                    kind, "transferimport", registrazioni, attese, m.servizio, m.raw, m.ratio, turni);
        QFile::remove(parte);
        std::fflush(stdout);
        RiportaGiri(cn, "transferimport", cn->GiriServer() - giri, registrazioni);
    }

    clsClientiFornitori cf;
    clsCodiciIva iva;
    clsZone zone;
    clsPagamenti pag;
    clsBanche banche;
    clsAnagraficaListini listini;
    clsAgenti agenti;
    clsSpedizioni sped;
    cf.cn = iva.cn = zone.cn = pag.cn = banche.cn = listini.cn = agenti.cn = sped.cn = cn;
    const std::vector<QByteArray> clienti = Righe(cli);
    quint64 giriCli = 0;   // of the last run through the services
    auto serviziCli = [&] {
        BarraMuta barra;
        const quint64 prima = cn->GiriServer();
        const double s = Secondi([&] {
            ex.ImportCliFor(barra, cf, iva, zone, pag, banche, listini, agenti, sped, Variant("C"), cli, kSeparatore,
                            QString(), QString(), Variant("BENCH"), 1);
        });
        giriCli = cn->GiriServer() - prima;
        return s;
    };
    const Mediane c = InTurni(turni, serviziCli, [&] { return ImportaClientiGrezzo(*g, sqlite, clienti); });
    std::printf("%-10s %-15s %7zu customers  services %6.2f s  raw %6.2f s  ratio %.2f  (medians of %d turns)\n", kind,
                "transferimport", clienti.size(), c.servizio, c.raw, c.ratio, turni);
    std::fflush(stdout);
    RiportaGiri(cn, "transferimport", cn->GiriServer() - giriCli, long(clienti.size()), "customer");
    g.reset();
    SvuotaPrimaNota(cn);
}

} // namespace

int ravo::bench::TransferExport(const QStringList& argomenti) {
    Argomenti a;
    if (!LeggiArgomenti(argomenti, "transferexport [sqlite|postgresql] [--registrations N] [--turns N] [--customers]",
                        {QStringLiteral("--registrations"), QStringLiteral("--turns")}, {QStringLiteral("--customers")}, a))
        return 2;
    const int registrazioni = std::clamp(a.numero(QStringLiteral("--registrations"), kRegistrazioni), 1000, 99999);
    const int turni = std::clamp(a.numero(QStringLiteral("--turns"), 3), 1, 51);
    return EseguiMisure([&] {
        PerOgniKind(a.kind, [&](const char* nome, const db::ConnectionPtr& cn, const FabbricaGrezzo& grezzo, bool) {
            Esporta(nome, cn, grezzo, turni, a.soli.contains(QStringLiteral("--customers")), registrazioni);
        }, kAzienda);
    });
}

int ravo::bench::TransferImport(const QStringList& argomenti) {
    Argomenti a;
    if (!LeggiArgomenti(argomenti, "transferimport [sqlite|postgresql] [--turns N] [--count N] [--customers]",
                        {QStringLiteral("--turns"), QStringLiteral("--count")}, {QStringLiteral("--customers")}, a))
        return 2;
    const int turni = std::clamp(a.numero(QStringLiteral("--turns"), 1), 1, 51);
    const int registrazioni = std::clamp(a.numero(QStringLiteral("--count"), kRegistrazioni), 1, kRegistrazioni);
    return EseguiMisure([&] {
        PerOgniKind(a.kind, [&](const char* nome, const db::ConnectionPtr& cn, const FabbricaGrezzo& grezzo, bool sqlite) {
            Importa(nome, cn, grezzo, sqlite, turni, registrazioni, a.soli.contains(QStringLiteral("--customers")));
        }, kAzienda);
    });
}
