// ravo-bench companycopy [--lines N] [--rounds N]: the internal copy of a file
// company (murvex::CopiaArchivio, the copies window's path) and its restore
// (murvex::RipristinaArchivio) over the synthetic company with a journal of N lines
// (default 300,000) and its 10,000 customers, against a plain file copy there and
// back, each followed by fsync, as `cp` and `sync` would do. File kind only (the
// copies are a file company's tool). One line per round ending in "ratio X.XX"
// (program/plain copy), with the file size and the seconds of each side.
#include "Workloads.h"
#include "BenchComune.h"
#include "jetmaint/modMurvex.h"
#include "runtime/VbRuntime.h"
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

using namespace ravo;
using namespace ravo::bench;

namespace {

// cp plus fsync: the bytes through a 1 MB buffer into a new file, synced.
bool CopiaSemplice(const QString& da, const QString& a) {
    const int in = ::open(QFile::encodeName(da).constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return false;
    const int out = ::open(QFile::encodeName(a).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (out < 0) {
        ::close(in);
        return false;
    }
    std::vector<char> buf(1 << 20);
    bool ok = true;
    for (;;) {
        const ssize_t n = ::read(in, buf.data(), buf.size());
        if (n < 0) { ok = false; break; }
        if (n == 0) break;
        for (ssize_t scritti = 0; scritti < n;) {
            const ssize_t w = ::write(out, buf.data() + scritti, size_t(n - scritti));
            if (w <= 0) { ok = false; break; }
            scritti += w;
        }
        if (!ok) break;
    }
    ok = ::fsync(out) == 0 && ok;
    ::close(out);
    ::close(in);
    return ok;
}

} // namespace

int ravo::bench::CompanyCopy(const QStringList& argomenti) {
    Argomenti a;
    if (!LeggiArgomenti(argomenti, "companycopy [--lines N] [--rounds N]", {QStringLiteral("--lines"), QStringLiteral("--rounds")},
                        {}, a))
        return 2;
    const int righe = std::clamp(a.numero(QStringLiteral("--lines"), 300000), 1000, 1999980);
    const int giri = std::clamp(a.numero(QStringLiteral("--rounds"), 3), 1, 20);
    return EseguiMisure([&] {
        Azienda az;
        if (!ApriAzienda(db::Kind::SQLite, QStringLiteral("bench_companycopy"), QStringLiteral("RavoBenchCopia%1").arg(righe),
                         [righe](const db::ConnectionPtr& cn) { GiornaleClienti(cn, righe); }, az))
            return;
        const QString file = CartellaBench() + QStringLiteral("/bench_companycopy.mdb");
        const long clienti = vb::CLng(az.cn->Scalar(QStringLiteral("SELECT count(*) FROM [Anagrafica Clienti]")));
        const long linee = vb::CLng(az.cn->Scalar(QStringLiteral("SELECT count(*) FROM [Prima Nota]")));
        // The restore needs the file free: the program has closed its company by then.
        az.cn->Execute(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        az.cn->Close();
        az.cn.reset();
        const QString copia = file + QStringLiteral(".copia");
        const QString semplice = file + QStringLiteral(".semplice");
        const qint64 byte = QFileInfo(file).size();
        for (int g = 0; g < giri; ++g) {
            QFile::remove(copia);
            bool ok = true;
            const double copiaProgramma = Secondi([&] { ok = murvex::CopiaArchivio(file, QString(), copia); });
            if (!ok) Fallisci(QStringLiteral("the internal copy failed"));
            murvex::EsitoRipristino esito{};
            const double ripristino = Secondi([&] { esito = murvex::RipristinaArchivio(copia, QString(), file); });
            if (esito != murvex::EsitoRipristino::Riuscito) Fallisci(QStringLiteral("the restore failed"));
            double copiaRaw = 0, ritornoRaw = 0;
            copiaRaw = Secondi([&] { ok = CopiaSemplice(file, semplice); });
            if (!ok) Fallisci(QStringLiteral("the plain copy failed"));
            ritornoRaw = Secondi([&] { ok = CopiaSemplice(semplice, file + QStringLiteral(".ritorno")); });
            QFile::remove(file + QStringLiteral(".ritorno"));
            if (!ok) Fallisci(QStringLiteral("the plain copy back failed"));
            const double programma = copiaProgramma + ripristino, raw = copiaRaw + ritornoRaw;
            std::printf("%-10s %-12s %ld lines %ld customers %6.1f MB  copy %6.3f s  restore %6.3f s  cp+fsync %6.3f + %6.3f s  "
                        "ratio %.2f\n",
                        "SQLite", "companycopy", linee, clienti, double(byte) / 1e6, copiaProgramma, ripristino, copiaRaw,
                        ritornoRaw, programma / raw);
            std::fflush(stdout);
        }
        // The restore's read of the copy leaves its (empty) log files beside it.
        for (const QString& f : {copia, copia + QStringLiteral("-wal"), copia + QStringLiteral("-shm"), semplice})
            QFile::remove(f);
        // The restored file is the company again, whole.
        const db::ConnectionPtr cn = db::Connection::OpenFile(file);
        if (vb::CLng(cn->Scalar(QStringLiteral("SELECT count(*) FROM [Prima Nota]"))) != linee)
            Fallisci(QStringLiteral("the restored company lost journal lines"));
        cn->Close();
    });
}
