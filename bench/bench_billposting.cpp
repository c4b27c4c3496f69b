// ravo-bench billposting [sqlite|postgresql] [--bills N]: a month of customer bank
// receipts (default 10,000 over January 2024, one customer each in turn) and their
// effect lists of 50 bills, issued, posted in portfolio mode through
// clsElaboraFatture.ElaboraEffetti: an entry per bill (customer to the receipts
// portfolio, the due date paid and flagged) and per list (portfolio to the bank).
// Against the same statements through each engine's C API, one transaction per
// entry: the number under the counters' lock, two lines with their balances, the
// counters, and for a bill the payment row, the paid amount and the flag, for a
// list its flag. Everything posted is undone before each side.
// One line per database kind ending in "ratio X.XX" (services/raw).
#include "Workloads.h"
#include "BenchComune.h"
#include "RegistrazioniGrezze.h"
#include "duedates/clsDistinteEffetti.h"
#include "duedates/clsElaboraFatture.h"
#include "duedates/clsSaldaconto.h"
#include "duedates/clsScadenze.h"
#include "journal/clsCausaliContabili.h"
#include "journal/clsPrimaNota.h"
#include "registry/clsClientiFornitori.h"
#include "runtime/VbRuntime.h"
#include "setup/clsBancheAzienda.h"
#include "ui/ScriptedUserInterface.h"
#include <cstdio>

using namespace ravo;
using namespace ravo::bench;

namespace {

// Decides both how Effetti groups the bills and how many list entries Misura expects, so the two
// follow a change together.
constexpr int kPerDistinta = 50;

// The three accounts are the first three synthetic sub-accounts. The services and the raw
// statements take them from these functions, so both sides move the same balances.
QString Cliente() { return Sottoconto(0); }
QString Portafoglio() { return Sottoconto(1); }
QString Banca() { return Sottoconto(2); }

// Creates the bills and spreads them over lists of kPerDistinta. Bill i gets number i + 1, which
// also serves as its document number; the raw side rebuilds number, customer and amount from i
// alone, so these formulas must stay the same in both places.
void Effetti(const db::ConnectionPtr& cn, int effetti) {
    cn->Execute(QStringLiteral("DELETE FROM [Scadenziario]"));
    cn->Execute(QStringLiteral("DELETE FROM [Distinte]"));
    cn->Execute(QStringLiteral("DELETE FROM [Distinte Righe]"));
    cn->BeginTrans();
    for (int i = 0; i < effetti; ++i) {
        // The dates stay within January: bill 30 is dated the 31st and bill 31 the 1st again.
        const QDate documento = QDate(2024, 1, 1).addDays(i % 31);
        cn->Execute(QStringLiteral("INSERT INTO [Scadenziario] ([Numero Progressivo], [Tipo], [Codice Cliente], "
                                   "[Tipo di Effetto], [Data Documento], [Data Scadenza], [Numero Documento], [Serie], "
                                   "[Importo Scadenza], [Importo Pagato], [Distinta]) "
                                   "VALUES (?, 'CL', ?, 'RB', ?, ?, ?, '', ?, 0, 1)"),
                    {Variant(i + 1), Variant(ClienteGrezzo(i)), Variant(documento), Variant(documento.addDays(60)),
                     Variant(i + 1), Variant(Currency(100 + i % 50))});
        // The first bill of each group creates the list header before any row refers to it: bill 0
        // creates list 1 and bill 50 list 2. A last group with fewer than 50 bills still gets its
        // own header.
        if (i % kPerDistinta == 0)
            cn->Execute(QStringLiteral("INSERT INTO [Distinte] ([Numero Distinta], [Data Distinta], [ImportoDistinta], "
                                       "[SottocontoBanca], [EffettiEmessi], [Contabilizzata]) VALUES (?, ?, 5000, ?, 1, 0)"),
                        {Variant(i / kPerDistinta + 1), Variant(QDate(2024, 1, 31)), Variant(Banca())});
        // Integer division gives the list number: bills 0 to 49 go to list 1, bill 50 to list 2.
        cn->Execute(QStringLiteral("INSERT INTO [Distinte Righe] ([Numero Distinta], [Numero Progressivo]) VALUES (?, ?)"),
                    {Variant(i / kPerDistinta + 1), Variant(i + 1)});
    }
    cn->CommitTrans();
}

// Nothing posted: the bills open, the lists not posted, no journal, no balances.
void Azzera(const db::ConnectionPtr& cn) {
    // Takes back the effects of posting and leaves the bills, the lists and their rows in place,
    // so a side can start afresh without rebuilding the data. An effect missed here would carry
    // over from one side to the next.
    for (const char* sql : {"DELETE FROM [Prima Nota]", "DELETE FROM [Saldi Piano Dei Conti]",
                            "DELETE FROM [Scadenziario Pagamenti]",
                            "UPDATE [Scadenziario] SET [Importo Pagato] = 0, [Contabilizzato] = 0",
                            "UPDATE [Distinte] SET [Contabilizzata] = 0, [NumeroRegistrazione] = NULL",
                            "UPDATE [Anagrafica Clienti] SET [SaldoAverePeriodo] = NULL, [SaldoDarePeriodo] = NULL"})
        cn->Execute(QString::fromLatin1(sql));
}

void Misura(db::Kind kind, int effetti) {
    Azienda a;
    if (!ApriAzienda(kind, QStringLiteral("bench_billposting"), QStringLiteral("RavoBenchEffetti%1").arg(effetti),
                     [&](const db::ConnectionPtr& cn) { Effetti(cn, effetti); }, a))
        return;
    modRavoServer::cnGlobale = a.cn;
    ScriptedUserInterface ui;
    clsElaboraFatture ef;
    clsPrimaNota pn;
    clsCausaliContabili causali;
    clsClientiFornitori clienti;
    clsBancheAzienda banche;
    clsDistinteEffetti distinte;
    clsSaldaconto saldaconto;
    clsScadenze scadenze;
    // All services work on one connection, so each sees what another has written inside a
    // transaction that is still open.
    ef.cn = pn.cn = causali.cn = clienti.cn = banche.cn = distinte.cn = saldaconto.cn = scadenze.cn = a.cn;
    // Rounds up, so that a partly filled list counts: 10,000 bills make 200 lists, 51 bills make
    // 2.
    const int distinteN = (effetti + kPerDistinta - 1) / kPerDistinta;

    // An entry has two lines and there is one entry for each bill and each list: 10,000 bills and
    // 200 lists come to 20,400 lines.
    const double servizi = SecondiServizi(a.cn, Azzera, 2 * (effetti + distinteN), [&] {
        // The dates passed span January 2024, which takes in the document dates of all bills and
        // the date of the lists, 31 January. The accounts go by position, and several of them are
        // the portfolio, so their order matters.
        ef.ElaboraEffetti(nullptr, pn, causali, clienti, nullptr, banche, distinte, saldaconto, scadenze,
                          Variant(QDate(2024, 1, 1)), Variant(QDate(2024, 1, 31)), Variant(QDate(2024, 1, 31)),
                          Variant(Cliente()), Variant(), Variant("FV"), Variant("FV"), Variant(Portafoglio()),
                          Variant(Portafoglio()), Variant(Banca()), Variant(Portafoglio()), Variant(Portafoglio()), false,
                          false, Variant("BENCH"), 1);
    }, "billposting");
    auto grezzo = a.grezzo();
    // The payment's row number is fixed at 1, since a bill is paid once here and Azzera empties
    // the table. The eight question marks are filled in this order: bill number, amount, payment
    // date, entry number, entry date, customer, document number, document date.
    const QString kPagamento = QStringLiteral(
        "INSERT INTO [Scadenziario Pagamenti] ([Numero Progressivo], [Riga], [Importo Pagato], [Data pagamento], "
        "[Descrizione Pagamento], [NumeroRegistrazione], [DataRegistrazione], [Tipo], [Codice Cliente], "
        "[Numero Documento], [Serie], [Data Documento], [Codice valuta], [Cambio], [Importo Documento], [clientName], "
        "[hWnd]) VALUES (?, 1, ?, ?, 'Emiss. R.B.', ?, ?, 'CL', ?, ?, '', ?, '', 1, 0, 'BENCH', 1)");
    const double raw = Secondi([&] {
        // One index covers both kinds of entry: those below effetti are bills, the rest lists. The
        // first function gives the lines of entry i, the second runs the statements that go with
        // it once its number is known.
        RegistrazioniGrezze(
            *grezzo, a.sqlite, effetti + distinteN,
            [&](int i) {
                DocumentoGrezzo d;
                if (i < effetti) {
                    const Currency importo(100 + i % 50);
                    // The customer is credited and the portfolio debited with the same amount, so
                    // the entry balances; bill 0 moves 100, bill 49 moves 149.
                    d.linee = {{"", "001", "A", Cliente(), importo, true}, {"", "002", "D", Portafoglio(), importo, false}};
                } else {
                    // The bank is debited and the portfolio credited. The 5,000 repeats the
                    // ImportoDistinta that Effetti writes for a list, so the two must change
                    // together.
                    d.linee = {{"", "001", "D", Banca(), Currency(5000), false},
                               {"", "002", "A", Portafoglio(), Currency(5000), false}};
                }
                return d;
            },
            [&](Grezzo& g, int i, const QByteArray& numero) {
                const QByteArray data("2024-01-31");
                if (i < effetti) {
                    // The amount is bound as decimal text, which keeps it exact where a double
                    // might not. The key is used twice in the payment, as bill number and as
                    // document number, because Effetti makes them equal.
                    const Valore chiave(qint64(i + 1)), importo(QByteArray(Currency(100 + i % 50).toDecimalText().toLatin1()));
                    // The result is not used, as the insert has its row number fixed; the
                    // statement counts only for its cost.
                    g.Comando(QStringLiteral("SELECT max([Riga]) FROM [Scadenziario Pagamenti] WHERE [Numero Progressivo] = ?"),
                              {chiave});
                    g.Comando(kPagamento, {chiave, importo, Valore(data), Valore(numero), Valore(data),
                                           Valore(ClienteGrezzo(i).toUtf8()), chiave, Valore(data)});
                    // The paid amount is set and not added to, which is right only because a bill
                    // starts at 0 and is paid in full by this single payment.
                    g.Comando(QStringLiteral("UPDATE [Scadenziario] SET [Importo Pagato] = ? WHERE [Numero Progressivo] = ?"),
                              {importo, chiave});
                    g.Comando(QStringLiteral("UPDATE [Scadenziario] SET [Contabilizzato] = 1 WHERE [Numero Progressivo] = ?"),
                              {chiave});
                } else {
                    // Turns the common index back into a list number: with 10,000 bills, entry
                    // 10,000 is list 1 and entry 10,199 list 200.
                    g.Comando(QStringLiteral("UPDATE [Distinte] SET [Contabilizzata] = 1, [NumeroRegistrazione] = ?, "
                                             "[DataRegistrazione] = ? WHERE [Numero Distinta] = ?"),
                              {Valore(numero), Valore(data), Valore(qint64(i - effetti + 1))});
                }
            });
    });
    std::printf("%-10s %-12s %7d bills %4d lists  services %7.3f s  raw %7.3f s  ratio %.2f\n", a.kind, "billposting",
                effetti, distinteN, servizi, raw, servizi / raw);
    std::fflush(stdout);
    // Drops the global's hold on this kind's connection before the next one is measured.
    modRavoServer::cnGlobale.reset();
}

} // namespace

int ravo::bench::BillPosting(const QStringList& argomenti) {
    Argomenti a;
    if (!LeggiArgomenti(argomenti, "billposting [sqlite|postgresql] [--bills N]", {QStringLiteral("--bills")}, {}, a))
        return 2;
    // The lower limit equals one full list, so asking for 10 bills gives 50.
    const int effetti = std::clamp(a.numero(QStringLiteral("--bills"), 10000), 50, 99000);
    return EseguiMisure([&] {
        for (const db::Kind k : {db::Kind::SQLite, db::Kind::PostgreSQL})
            if (a.vuole(k)) Misura(k, effetti);
    });
}
