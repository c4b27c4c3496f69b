// ravo-bench companylist [--count N]: the company window's list over N file
// companies (default 300), one in three with a database password, listed through
// frmGestioneAziende.Init_Controlli (parameter files, opens, the company name, the
// password checks), against the same opens, name query and PBKDF2 checks sent
// straight to SQLite's C API and OpenSSL. The companies live in a temporary data
// folder. One line ending in "ratio X.XX" (window/raw), with the seconds of each.
#include "Workloads.h"
#include "BenchComune.h"
#include "client/administration/frmGestioneAziende.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "controls/FlexGrid.h"
#include "db/Connection.h"
#include "db/sqlite/FilePassword.h"
#include "ui/ScriptedUserInterface.h"
#include <QDir>
#include <QTemporaryDir>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <sqlite3.h>
#include <cstdio>

using namespace ravo;
using namespace ravo::bench;

namespace {

struct FileAzienda {
    QString file, password;
};

// The raw side of one company: open, the password check, the name.
bool Grezza(const FileAzienda& a) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(a.file).constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return false;
    }
    bool ok = true;
    if (!a.password.isEmpty()) {
        sqlite3_stmt* st = nullptr;
        ok = sqlite3_prepare_v2(db, "SELECT iterations, salt, hash FROM ravo_file_password WHERE id = 1", -1, &st, nullptr) ==
                 SQLITE_OK &&
             sqlite3_step(st) == SQLITE_ROW;
        if (ok) {
            const int iter = sqlite3_column_int(st, 0);
            const auto* salt = static_cast<const unsigned char*>(sqlite3_column_blob(st, 1));
            const int nsalt = sqlite3_column_bytes(st, 1);
            const auto* hash = static_cast<const unsigned char*>(sqlite3_column_blob(st, 2));
            const int nhash = sqlite3_column_bytes(st, 2);
            const QByteArray pw = a.password.toUtf8();
            QByteArray out(nhash, '\0');
            ok = PKCS5_PBKDF2_HMAC(pw.constData(), int(pw.size()), salt, nsalt, iter, EVP_sha256(), nhash,
                                   reinterpret_cast<unsigned char*>(out.data())) == 1 &&
                 CRYPTO_memcmp(out.constData(), hash, size_t(nhash)) == 0;
        }
        sqlite3_finalize(st);
    }
    if (ok) {
        sqlite3_stmt* st = nullptr;
        ok = sqlite3_prepare_v2(db, "SELECT \"Ragione Sociale\" FROM \"Tabella Azienda\" LIMIT 1", -1, &st, nullptr) == SQLITE_OK &&
             sqlite3_step(st) == SQLITE_ROW && sqlite3_column_text(st, 0) != nullptr;
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return ok;
}

} // namespace

int ravo::bench::CompanyList(const QStringList& argomenti) {
    Argomenti a;
    if (!LeggiArgomenti(argomenti, "companylist [--count N]", {QStringLiteral("--count")}, {}, a)) return 2;
    const int quante = std::clamp(a.numero(QStringLiteral("--count"), 300), 3, 3000);
    return EseguiMisure([&] {
        QTemporaryDir home;
        qputenv("RAVO_HOME", home.path().toUtf8());
        qputenv("RAVO_KEY_FILE", (home.path() + QStringLiteral("/key")).toUtf8());
        const QString archivi = home.path() + QStringLiteral("/ARCHIVI");
        QDir().mkpath(archivi);
        std::vector<FileAzienda> aziende;
        for (int i = 0; i < quante; ++i) {
            const QString codice = QStringLiteral("%1").arg(i, 3, 36, QLatin1Char('0')).toUpper();
            FileAzienda az{archivi + QLatin1Char('/') + codice + QStringLiteral("ARCHI.MDB"),
                       i % 3 == 0 ? QStringLiteral("pw%1").arg(i) : QString()};
            const db::ConnectionPtr cn = db::Connection::CreateFile(az.file);
            cn->Execute(QStringLiteral("CREATE TABLE [Tabella Azienda] ([Ragione Sociale] TEXT(100))"));
            cn->Execute(QStringLiteral("INSERT INTO [Tabella Azienda] VALUES (?)"), {Variant(QStringLiteral("AZIENDA ") + codice)});
            cn->Close();
            if (!az.password.isEmpty()) db::SetFilePassword(az.file, QString(), az.password);
            client::modComuniRavo::SalvaParametriAzienda(Variant(codice), Variant(QString()), Variant(archivi),
                                                         Variant(QStringLiteral("NODO")), Variant(QStringLiteral("0")),
                                                         Variant(QStringLiteral("Admin")), Variant(az.password),
                                                         Variant(QString()), Variant(QString()));
            aziende.push_back(az);
        }
        ScriptedUserInterface ui;
        client::frmGestioneAziende w;
        if (w.grdAziende->Rows() - 1 != quante) Fallisci(QStringLiteral("listed %1 of %2").arg(w.grdAziende->Rows() - 1).arg(quante));
        const double finestra = Secondi([&] { w.Init_Controlli(); });
        for (int r = 1; r < w.grdAziende->Rows(); ++r)
            if (!w.grdAziende->TextMatrix(r, 1).startsWith(QLatin1String("AZIENDA ")))
                Fallisci(QStringLiteral("row %1: %2").arg(r).arg(w.grdAziende->TextMatrix(r, 1)));
        if (!ui.messages.empty()) Fallisci(ui.messages.front().prompt);
        int lette = 0;
        const double raw = Secondi([&] {
            for (const FileAzienda& az : aziende) lette += Grezza(az) ? 1 : 0;
        });
        if (lette != quante) Fallisci(QStringLiteral("raw side read %1 of %2").arg(lette).arg(quante));
        std::printf("%-10s %-12s %5d companies (%d with a password)  window %7.3f s  raw %7.3f s  ratio %.2f\n", "SQLite",
                    "companylist", quante, (quante + 2) / 3, finestra, raw, finestra / raw);
        std::fflush(stdout);
    });
}
