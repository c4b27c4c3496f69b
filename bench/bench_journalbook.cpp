// ravo-bench journalbook [sqlite|postgresql] [--lines N] [--turns N]: a final month of
// the journal book (June of an N-line journal over 2024, 300,000 lines by default,
// 12,000 to 1,999,980: about 25,000 lines a month at the default) through the
// journal book window's print path as the user asks it: the window on view
// (offscreen), its print tool, the trial run, the destination dialog answered with
// a PDF file, the final run and the PDF in one transaction. Everything is rolled
// back after each measure. Against the same work done bare: the month's lines with
// the same joins read through each engine's C API for the trial and again for the
// final, set out as fixed-width lines, marked with one UPDATE, and drawn straight
// onto QPdfWriter in pages of the window's length, in a transaction rolled back.
// The bare query alone is printed too. Turns as the other workloads (default 3).
#include "Workloads.h"
#include "BenchComune.h"
#include <algorithm>
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "SceltaPdf.h"
#include "controls/ActiveBar.h"
#include "core/clsDB.h"
#include "print/frmKelmoDestinazioneStampa.h"
#include "ui/ScriptedUserInterface.h"
#include "client/vat/frmLibroGiornale.h"
#include <QAction>
#include <QApplication>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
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

// The journal's lines, from --lines.
int righeGiornale = 300000;
namespace mrc = ravo::client::modRavoClient;

// The month's lines not yet on the book with the print's joins, the chart by its key parts as the print reads it.
const QString kSelezione = QStringLiteral(
    "SELECT P.[NumeroRegistrazione], P.[TipoRigaIvaNormale], P.[NumRigaAVideo], P.[DareAvere], "
    "P.[DataRegistrazione], P.[NumeroDocumento], P.[SerieDocumento], P.[NumeroDiProtocollo], "
    "P.[ContoPrimaNota], P.[CodClienteFornitore], P.[CodiceIva], P.[DescrizioneSupplem], "
    "P.[ImportoMovimento], CC.[DescrizioneCausale], DS.[Descrizione], CI.[Descrizione Iva], "
    "CASE WHEN P.[IndClienteFornitore] = 'F' THEN AF.[Ragione Sociale] ELSE AC.[Ragione Sociale] END "
    "FROM [Prima Nota] P "
    "LEFT JOIN [Causali Contabili] CC ON CC.[CodiceCausale] = P.[CodiceCausale] "
    "LEFT JOIN [Piano Dei Conti] DS ON DS.[Gruppo] = CAST(substr(P.[ContoPrimaNota], 1, 2) AS citext) "
    "AND DS.[Conto] = CAST(substr(P.[ContoPrimaNota], 3, 2) AS citext) "
    "AND DS.[Sottoconto] = CAST(substr(P.[ContoPrimaNota], 5, 3) AS citext) "
    "AND DS.[Conto] <> '' AND DS.[Sottoconto] <> '' "
    "LEFT JOIN [Codici Iva] CI ON CI.[Codice IVA] = P.[CodiceIva] "
    "LEFT JOIN [Anagrafica Clienti] AC ON AC.[Codice Cliente] = P.[CodClienteFornitore] "
    "LEFT JOIN [Anagrafica Fornitori] AF ON AF.[Codice Cliente] = P.[CodClienteFornitore] "
    "WHERE P.[DataRegistrazione] >= '2024-06-01' AND P.[DataRegistrazione] < '2024-07-01' "
    "AND (P.[Stringa10indicatori] IS NULL OR substr(P.[Stringa10indicatori], 2, 1) <> 'G') "
    "ORDER BY P.[DataRegistrazione], P.[NumeroRegistrazione], P.[TipoRigaIvaNormale], P.[NumRigaAVideo], "
    "P.[DareAvere]");

// Keeps position 1 and positions 3 to 10 of the indicators and writes G at position 2. The ten
// spaces added first make a NULL or short value long enough, so '  0' becomes ' G0' followed by
// seven spaces. The date range and the G test match kSelezione, which is why the rows marked must
// equal the rows read.
const QString kMarca = QStringLiteral(
    "UPDATE [Prima Nota] SET [Stringa10indicatori] = substr(coalesce([Stringa10indicatori], '') || '          ', 1, 1) "
    "|| 'G' || substr(coalesce([Stringa10indicatori], '') || '          ', 3, 8) "
    "WHERE [DataRegistrazione] >= '2024-06-01' AND [DataRegistrazione] < '2024-07-01' "
    "AND ([Stringa10indicatori] IS NULL OR substr([Stringa10indicatori], 2, 1) <> 'G')");

// The book's text of the rows read bare: a heading and two totals a day, a rule
// between registrations, one 131-column line a row.
class TestoGrezzo {
public:
    // Called with one row of kSelezione at a time and reads it by column position, so a change to
    // the SELECT list must be carried into these indexes. It relies on the query's order by date
    // and registration, because days and registrations are told apart just by comparison with the
    // previous row.
    void operator()(const std::vector<QByteArray>& r) {
        // Ten characters keep the date and drop a time of day, should the engine return one.
        const QByteArray giorno = r[4].left(10), numero = r[0];
        // On the first row m_giorno is still empty, so this branch is taken and chiudiGiorno
        // returns without writing totals.
        if (giorno != m_giorno) {
            chiudiGiorno();
            m_giorno = giorno;
            // 24 characters of heading, 10 of date and 35 blanks put the rule at column 69, and
            // its 62 dashes end the line at 131. The rule between registrations below starts at
            // the same column.
            righe.push_back(QStringLiteral("         Movimenti del  ") + QString::fromLatin1(giorno) + QString(35, u' ') +
                            QString(62, u'-'));
        } else if (numero != m_numero) {
            // Reached when the day is unchanged; on a new day the heading already carries the
            // rule.
            righe.push_back(QString(69, u' ') + QString(62, u'-'));
        }
        // Stored on a day change too, otherwise the second line of a day's first registration
        // would get a rule before it.
        m_numero = numero;
        // A NULL or unreadable amount gives 0 here, and a side other than D is counted as credit.
        const double importo = r[12].toDouble();
        const bool dare = r[3] == "D";
        (dare ? m_dare : m_avere) += importo;
        // A row without a customer or supplier code shows the account's description, otherwise the
        // party's name. In the same way, a row without a VAT code shows its supplementary text
        // instead of the VAT description.
        const QByteArray conto = r[9].trimmed().isEmpty() ? r[14] : r[16];
        const QByteArray descrizione = r[10].trimmed().isEmpty() ? r[11] : r[15];
        // The number counts journal rows, not headings, rules or totals. Widths of 16 and 21 set
        // credits five columns to the right of debits, the same shift as 54 and 59 in the day's
        // totals.
        righe.push_back(QString::asprintf("%06ld %-8.8s %6.6s/%-6.6s %6.6s %-31.31s %-20.20s %-20.20s %*s", ++m_riga,
                                          r[4].constData(), r[5].constData(), r[6].constData(), r[7].constData(),
                                          conto.constData(), r[13].constData(), descrizione.constData(), dare ? 16 : 21,
                                          QString::number(importo, 'f', 2).toLatin1().constData()));
    }
    // Writes the two totals of the day in progress. A new date calls it for the day before, but
    // nothing follows the last row, so the caller must call it once after the reading. The day is
    // not cleared, so a second call would add a pair of zero totals.
    void chiudiGiorno() {
        if (m_giorno.isEmpty()) return;
        righe.push_back(QString(37, u' ') + QStringLiteral("Totale DARE  del giorno  ") + QString::fromLatin1(m_giorno) +
                        QString::number(m_dare, 'f', 2).rightJustified(54));
        righe.push_back(QString(37, u' ') + QStringLiteral("Totale AVERE del giorno  ") + QString::fromLatin1(m_giorno) +
                        QString::number(m_avere, 'f', 2).rightJustified(59));
        // The next day starts from zero, while the row number runs on through the whole book.
        m_dare = m_avere = 0;
    }
    // The whole text stays in memory until PdfDiretto cuts it into pages.
    std::vector<QString> righe;

private:
    // Date and registration of the previous row, both empty before the first one.
    QByteArray m_giorno, m_numero;
    long m_riga = 0;
    double m_dare = 0, m_avere = 0;
};

// The lines drawn straight onto QPdfWriter: pages of `perPagina` lines, nine heading
// lines and two footer lines around the text. The pages written.
int PdfDiretto(const std::vector<QString>& righe, int perPagina, const QString& file) {
    // Returns 0 when there are no lines, since the page loop never runs; the caller treats that as
    // a failure.
    QPdfWriter w(file);
    // At 1440 dots per inch one unit is a twentieth of a point, so the offsets 396.9 and 283.5
    // used below are 0.7 cm and 0.5 cm. Resolution, size and margins are set before the painter
    // starts, so that the first page has them as well.
    w.setResolution(1440);
    w.setPageSize(QPageSize(QPageSize::A4));
    w.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&w);
    QFont f(client::modComuniRavo::FontNameStampa);
    f.setPointSizeF(client::modComuniRavo::FontSizeStampa);
    painter.setFont(f);
    // Measured against the writer, not the screen, so the line height is in the units the text is
    // drawn in.
    const double ascent = QFontMetricsF(f, &w).ascent(), passo = QFontMetricsF(f, &w).lineSpacing();
    // Eleven lines of the page are set aside for heading and footer: 66 lines leave 55 for text.
    // The minimum of 1 keeps the loop below advancing, because with 11 lines a step of zero would
    // never end.
    const int testo = std::max(1, perPagina - 11);
    const QString uguali(131, u'='), titolo = QString(45, u' ') + QStringLiteral("G I O R N A L E     G E N E R A L E");
    int pagine = 0;
    for (size_t i = 0; i < righe.size(); i += size_t(testo)) {
        // The writer opens with a page ready, so a new one is asked for from the second block on.
        if (pagine++ > 0) w.newPage();
        int y = 0;
        // drawText takes the baseline, hence the ascent added to the top of the line. The counter
        // y belongs to this page and moves on with each call, so the order of the calls is the
        // order on paper.
        auto riga = [&](const QString& t) { painter.drawText(QPointF(396.9, 283.5 + y++ * passo + ascent), t); };
        for (const QString& t : {QString(), QString(), titolo, uguali, QStringLiteral(" Azienda"), QString(), uguali,
                                 QStringLiteral("Riga   Data Doc  N.Doc/S.Doc  Prot.  Descrizione Conto"), uguali})
            riga(t);
        // The last block may be shorter; its footer then follows the text directly.
        for (size_t k = i; k < std::min(righe.size(), i + size_t(testo)); ++k) riga(righe[k]);
        riga(QStringLiteral("************************  ELABORATO PRESSO  ************************"));
    }
    painter.end();
    return pagine;
}

// Brings the company to the state both sides start from: position 2 of the indicators blank on the
// journal's lines, so that the month is wholly open, and the book's running totals at zero.
void Prepara(const db::ConnectionPtr& cn) {
    // Lines not yet on the book (the synthetic journal marks them all printed there).
    GiornaleClienti(cn, righeGiornale, {QStringLiteral("UPDATE [Prima Nota] SET [Stringa10indicatori] = "
                                                "substr([Stringa10indicatori], 1, 1) || ' ' || "
                                                "substr([Stringa10indicatori], 3)")});
    cn->Execute(QStringLiteral("DELETE FROM [Progressivi Azienda Ravo]"));
    // The date stored is the day before the month that Misura prints. The table is emptied first,
    // so this is its one row.
    cn->Execute(QStringLiteral("INSERT INTO [Progressivi Azienda Ravo] ([UltimaStampaGiornale], [NumRigaLibroGiornale], "
                               "[ProgDareLibroGiornale], [ProgAvereLibroGiornale]) VALUES (?, 0, 0, 0)"),
                {Variant(QDate(2024, 5, 31))});
    cn->Execute(QStringLiteral("UPDATE [Parametri Ravo] SET [NumPagineAutoLibGior] = '1'"));
}

// Measures the window's print and the bare work on the same company. Both closures roll back what
// they mark, so they can be repeated in turns over the same open lines.
void Misura(const Azienda& az, int turni) {
    const db::ConnectionPtr& cn = az.cn;
    // Counts the month without looking at the mark. Prepara has left these lines open, so this is
    // the number that the window and the bare side must each mark.
    const long mese = long(cn->Scalar(QStringLiteral("SELECT COUNT(*) FROM [Prima Nota] WHERE [DataRegistrazione] >= "
                                                     "'2024-06-01' AND [DataRegistrazione] < '2024-07-01'"))
                               .toDouble());
    QTemporaryDir home;
    if (!home.isValid()) Fallisci(QStringLiteral("no temporary folder"));
    // Kept to be put back at the end; a null value means the variable was not set, which differs
    // from set but empty.
    const QByteArray homePrima = qgetenv("RAVO_HOME");
    qputenv("RAVO_HOME", QFile::encodeName(home.path()));
    // Both formats are redirected before the print parameters are loaded and the window is built,
    // so user settings stored through QSettings do not affect the measure.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, home.path() + QStringLiteral("/settings"));
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, home.path() + QStringLiteral("/settings"));
    client::modComuniRavo::CaricaParametriStampa();
    mrc::objDB = std::make_shared<clsDB>();
    // The window's database object shares this connection, so the count of marks below sees the
    // print's changes before they are committed.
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
        // One turn of the window. The seconds returned cover the print command alone; filling in
        // the form, counting the marks and rolling back stay outside.
        auto finestra = [&]() -> double {
            // Without this, a print that wrote nothing would pass the size check on the PDF of the
            // turn before.
            QFile::remove(pdf);
            w.optTipoStampa[1]->click();
            w.txtMese->setText(QStringLiteral("06"));
            // Setting the text from code does not take the focus out of the field, so the month's
            // validation is called directly.
            w.txtMese_Validate();
            w.txtAnno->setText(QStringLiteral("2024"));
            w.txtAnno->setFocus();
            QApplication::processEvents();
            // The whole print inside a transaction of the bench's own, rolled back after.
            mrc::objDB->Begin_Transazione();
            // Must exist before the command is triggered, because the destination is asked for
            // while the print is running.
            SceltaPdf scelta(pdf);
            const double s = Secondi([&] {
                w.acbControlli->Tool(QStringLiteral("tlbStandard"), QStringLiteral("mnuStampa"))->action()->trigger();
            });
            // Counted before the rollback, which removes the marks. There is no lower date, so a
            // line before June marked by mistake would push the count above the month's.
            marcate = long(cn->Scalar(QStringLiteral("SELECT COUNT(*) FROM [Prima Nota] WHERE "
                                                     "substr([Stringa10indicatori], 2, 1) = 'G' AND "
                                                     "[DataRegistrazione] < '2024-07-01'"))
                               .toDouble());
            mrc::objDB->Rollback_Transazione();
            dimensione = QFile(pdf).size();
            // The time counts only if the destination was asked once, no message appeared, the PDF
            // has content and exactly the month's lines were marked.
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
        // Translated once here, so the bare side's seconds do not include it.
        const QString sql = cn->Translate(kSelezione), marca = cn->Translate(kMarca);
        // Taken from the window so both PDFs use the same page length. Text that is not a number
        // gives 0, and PdfDiretto then puts one text line on a page.
        const int perPagina = w.txtRighePagina->text().toInt();
        const QString pdfGrezzo = home.path() + QStringLiteral("/grezzo.pdf");
        double soloQuery = 0;
        int pagineGrezze = 0;
        // The bare turn. Obtaining the engine handle falls inside its seconds, while deleting the
        // PDF and checking the counts do not.
        auto raw = [&]() -> double {
            long lette = 0, rilette = 0, marcateGrezze = 0;
            const double s = Secondi([&] {
                auto g = az.grezzo();
                {
                    TestoGrezzo prova;
                    // std::ref passes the object itself, so lines and totals gather in prova even
                    // where the callback is copied. The time kept in soloQuery includes setting
                    // out the rows, as that happens during the reading, and each turn overwrites
                    // it.
                    const double q = Secondi([&] { lette = g->Scorri(sql, {}, std::ref(prova)); });
                    prova.chiudiGiorno();
                    soloQuery = q;
                }
                g->Esegui("BEGIN");
                TestoGrezzo bollato;
                // The second reading has to come before the marks: kSelezione skips lines with G,
                // so after the update it would find none.
                rilette = g->Scorri(sql, {}, std::ref(bollato));
                bollato.chiudiGiorno();
                marcateGrezze = g->Comando(marca, {});
                pagineGrezze = PdfDiretto(bollato.righe, perPagina, pdfGrezzo);
                // Reopens the lines for the next turn; the PDF is drawn before it, with the
                // transaction still open.
                g->Esegui("ROLLBACK");
            });
            QFile::remove(pdfGrezzo);
            if (lette != mese || rilette != mese || marcateGrezze != mese || pagineGrezze <= 0)
                Fallisci(QStringLiteral("the bare side read %1 and %2, marked %3 of %4 lines, drew %5 pages")
                             .arg(lette)
                             .arg(rilette)
                             .arg(marcateGrezze)
                             .arg(mese)
                             .arg(pagineGrezze));
            return s;
        };
        const Mediane m = InTurni(turni, finestra, raw);
        std::printf("%-10s %-12s %6ld lines of %d  PDF %8lld bytes  window %7.3f s  raw (2 readings, marks, PDF of %d "
                    "pages) %6.3f s  ratio %.2f  (bare query alone, last turn: %.3f s)\n",
                    az.kind, "journalbook", mese, righeGiornale, static_cast<long long>(dimensione), m.servizio, pagineGrezze,
                    m.raw, m.ratio, soloQuery);
        std::fflush(stdout);
        w.close();
    }
    // The block above has ended, so the window is destroyed before the database object it worked
    // with is released.
    mrc::objDB.reset();
    mrc::clientID = Variant();
    if (homePrima.isNull()) qunsetenv("RAVO_HOME");
    else qputenv("RAVO_HOME", homePrima);
}

} // namespace

namespace ravo::bench {

// Returns 2 when the arguments are not accepted, otherwise the result of EseguiMisure.
int JournalBook(const QStringList& argomenti) {
    Argomenti a;
    if (!LeggiArgomenti(argomenti, "journalbook [sqlite|postgresql] [--lines N] [--turns N]",
                        {QStringLiteral("--lines"), QStringLiteral("--turns")}, {}, a))
        return 2;
    // Set before the company is opened, since Prepara receives just the connection and reads the
    // size from this variable. The size is also part of the company's name, which keeps journals
    // of different lengths apart.
    righeGiornale = std::clamp(a.numero(QStringLiteral("--lines"), 300000), 12000, 1999980);
    return EseguiMisure([&] {
        for (const db::Kind k : {db::Kind::SQLite, db::Kind::PostgreSQL}) {
            if (!a.vuole(k)) continue;
            Azienda az;
            if (!ApriAzienda(k, QStringLiteral("bench_journalbook"), QStringLiteral("RavoBenchLibroGiornale%1").arg(righeGiornale),
                             Prepara, az))
                continue;
            // Set for the length of the measure and released before az goes out of scope.
            modRavoServer::cnGlobale = az.cn;
            Misura(az, a.numero(QStringLiteral("--turns"), 3));
            modRavoServer::cnGlobale.reset();
        }
    });
}

} // namespace ravo::bench
