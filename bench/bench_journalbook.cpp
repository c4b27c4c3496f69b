// ravo-bench journalbook [sqlite|postgresql] [--turns N]: a final month of the journal
// book (June of a 300,000-line journal over 2024, about 25,000 lines) through the
// journal book window's print path as the user asks it: the window on view
// (offscreen), its print tool, the trial run, the destination dialog answered with
// a PDF file, the final run and the PDF in one transaction. Everything is rolled
// back after each measure. Against the month's bare line query (the same joins)
// read through each engine's C API. Turns as the other workloads (default 3).
#include "Workloads.h"
#include "BenchComune.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "SceltaPdf.h"
#include "controls/ActiveBar.h"
#include "core/clsDB.h"
#include "print/frmKelmoDestinazioneStampa.h"
#include "ui/ScriptedUserInterface.h"
#include "vat/frmLibroGiornale.h"
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

using namespace ravo;
using namespace ravo::bench;

namespace {

constexpr int kRighe = 300000;
namespace mrc = ravo::client::modRavoClient;

const QString kSelezione = QStringLiteral(
    "SELECT [Prima Nota].[NumeroRegistrazione], [Prima Nota].[TipoRigaIvaNormale], [Prima Nota].[NumRigaAVideo], "
    "[Prima Nota].[DareAvere], [Prima Nota].[DataRegistrazione], [Prima Nota].[NumeroDocumento], "
    "[Prima Nota].[SerieDocumento], [Prima Nota].[NumeroDiProtocollo], [Prima Nota].[ContoPrimaNota], "
    "[Prima Nota].[CodClienteFornitore], [Prima Nota].[CodiceIva], [Prima Nota].[DescrizioneSupplem], "
    "[Prima Nota].[ImportoMovimento], [Causali Contabili].[DescrizioneCausale], "
    "[Descrizione sottoconti].[Descrizione], [Codici Iva].[Descrizione Iva], "
    "CASE WHEN [Prima Nota].[IndClienteFornitore] = 'F' THEN [Fornitori].[Ragione Sociale] "
    "ELSE [Clienti].[Ragione Sociale] END "
    "FROM [Prima Nota] "
    "LEFT JOIN [Causali Contabili] ON [Causali Contabili].[CodiceCausale] = [Prima Nota].[CodiceCausale] "
    "LEFT JOIN [Descrizione sottoconti] ON [Descrizione sottoconti].[Sottoconto] = [Prima Nota].[ContoPrimaNota] "
    "LEFT JOIN [Codici Iva] ON [Codici Iva].[Codice IVA] = [Prima Nota].[CodiceIva] "
    "LEFT JOIN [Anagrafica Clienti] AS [Clienti] ON [Clienti].[Codice Cliente] = [Prima Nota].[CodClienteFornitore] "
    "LEFT JOIN [Anagrafica Fornitori] AS [Fornitori] ON [Fornitori].[Codice Cliente] = [Prima Nota].[CodClienteFornitore] "
    "WHERE [Prima Nota].[DataRegistrazione] >= '2024-06-01' AND [Prima Nota].[DataRegistrazione] < '2024-07-01' "
    "ORDER BY [Prima Nota].[DataRegistrazione], [Prima Nota].[NumeroRegistrazione], "
    "[Prima Nota].[TipoRigaIvaNormale], [Prima Nota].[NumRigaAVideo], [Prima Nota].[DareAvere]");

void Prepara(const db::ConnectionPtr& cn) {
    // Lines not yet on the book (the synthetic journal marks them all printed there).
    GiornaleClienti(cn, kRighe, {QStringLiteral("UPDATE [Prima Nota] SET [Stringa10indicatori] = "
                                                "substr([Stringa10indicatori], 1, 1) || ' ' || "
                                                "substr([Stringa10indicatori], 3)")});
    cn->Execute(QStringLiteral("DELETE FROM [Progressivi Azienda Ravo]"));
    cn->Execute(QStringLiteral("INSERT INTO [Progressivi Azienda Ravo] ([UltimaStampaGiornale], [NumRigaLibroGiornale], "
                               "[ProgDareLibroGiornale], [ProgAvereLibroGiornale]) VALUES (?, 0, 0, 0)"),
                {Variant(QDate(2024, 5, 31))});
    cn->Execute(QStringLiteral("UPDATE [Parametri Ravo] SET [NumPagineAutoLibGior] = '1'"));
}

void Misura(const Azienda& az, int turni) {
    const db::ConnectionPtr& cn = az.cn;
    const long mese = long(cn->Scalar(QStringLiteral("SELECT COUNT(*) FROM [Prima Nota] WHERE [DataRegistrazione] >= "
                                                     "'2024-06-01' AND [DataRegistrazione] < '2024-07-01'"))
                               .toDouble());
    QTemporaryDir home;
    if (!home.isValid()) Fallisci(QStringLiteral("no temporary folder"));
    const QByteArray homePrima = qgetenv("RAVO_HOME");
    qputenv("RAVO_HOME", QFile::encodeName(home.path()));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, home.path() + QStringLiteral("/settings"));
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, home.path() + QStringLiteral("/settings"));
    client::modComuniRavo::CaricaParametriStampa();
    mrc::objDB = std::make_shared<clsDB>();
    mrc::objDB->cn = cn;
    mrc::clientID = Variant(QStringLiteral("BENCH"));
    const QString pdf = home.path() + QStringLiteral("/giornale.pdf");
    qint64 dimensione = 0;
    long marcate = 0;
    {
        ScriptedUserInterface ui;
        client::frmLibroGiornale w;
        w.show();
        QApplication::processEvents();
        auto finestra = [&]() -> double {
            QFile::remove(pdf);
            w.optTipoStampa[1]->click();
            w.txtMese->setText(QStringLiteral("06"));
            w.txtMese_Validate();
            w.txtAnno->setText(QStringLiteral("2024"));
            w.txtAnno->setFocus();
            QApplication::processEvents();
            // The whole print inside a transaction of the bench's own, rolled back after.
            mrc::objDB->Begin_Transazione();
            SceltaPdf scelta(pdf);
            const double s = Secondi([&] {
                w.acbControlli->Tool(QStringLiteral("tlbStandard"), QStringLiteral("mnuStampa"))->action()->trigger();
            });
            marcate = long(cn->Scalar(QStringLiteral("SELECT COUNT(*) FROM [Prima Nota] WHERE "
                                                     "substr([Stringa10indicatori], 2, 1) = 'G' AND "
                                                     "[DataRegistrazione] < '2024-07-01'"))
                               .toDouble());
            mrc::objDB->Rollback_Transazione();
            dimensione = QFile(pdf).size();
            if (scelta.mostrati != 1 || !ui.messages.empty() || dimensione <= 0 || marcate != mese) {
                QStringList testi;
                for (const auto& m : ui.messages) testi << m.prompt;
                Fallisci(QStringLiteral("destination asked %1 times, PDF %2 bytes, %3 of %4 lines marked; messages: %5")
                             .arg(scelta.mostrati)
                             .arg(dimensione)
                             .arg(marcate)
                             .arg(mese)
                             .arg(testi.join(QStringLiteral(" | "))));
            }
            return s;
        };
        const QString sql = cn->Translate(kSelezione);
        auto raw = [&]() -> double {
            long lette = 0;
            const double s = Secondi([&] {
                auto g = az.grezzo();
                lette = g->Scorri(sql, {});
            });
            if (lette != mese) Fallisci(QStringLiteral("the bare query read %1 of %2 lines").arg(lette).arg(mese));
            return s;
        };
        const Mediane m = InTurni(turni, finestra, raw);
        std::printf("%-10s %-12s %6ld lines of %d  PDF %8lld bytes  window %7.3f s  raw %6.3f s  ratio %.2f\n", az.kind,
                    "journalbook", mese, kRighe, static_cast<long long>(dimensione), m.servizio, m.raw, m.ratio);
        std::fflush(stdout);
        w.close();
    }
    mrc::objDB.reset();
    mrc::clientID = Variant();
    if (homePrima.isNull()) qunsetenv("RAVO_HOME");
    else qputenv("RAVO_HOME", homePrima);
}

} // namespace

namespace ravo::bench {

int JournalBook(const QStringList& argomenti) {
    Argomenti a;
    if (!LeggiArgomenti(argomenti, "journalbook [sqlite|postgresql] [--turns N]", {QStringLiteral("--turns")}, {}, a))
        return 2;
    return EseguiMisure([&] {
        for (const db::Kind k : {db::Kind::SQLite, db::Kind::PostgreSQL}) {
            if (!a.vuole(k)) continue;
            Azienda az;
            if (!ApriAzienda(k, QStringLiteral("bench_journalbook"), QStringLiteral("RavoBenchLibroGiornale%1").arg(kRighe),
                             Prepara, az))
                continue;
            modRavoServer::cnGlobale = az.cn;
            Misura(az, a.numero(QStringLiteral("--turns"), 3));
            modRavoServer::cnGlobale.reset();
        }
    });
}

} // namespace ravo::bench
