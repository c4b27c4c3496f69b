// ravo-bench journalsave [sqlite|postgresql] [--count N]: new registrations of a
// ten-line sales invoice (the customer, seven revenues, the VAT account and the VAT
// row) saved through the journal-entry window's own save path, from the rows as the
// window holds them (default 10,000), against the same lines and counters sent
// straight to each engine's C API, one transaction per registration as in the
// posting workload. One line per database kind ending in "ratio X.XX".
#include "Workloads.h"
#include "BenchComune.h"
#include "RegistrazioniGrezze.h"
#include "db/Connection.h"
#include "journalsave/SalvataggioPrimaNota.h"
#include "runtime/RuntimeError.h"
#include <QDate>
#include <algorithm>
#include <cstdio>

using namespace ravo;
using namespace ravo::bench;

namespace {

// Other places count on seven: one customer line, seven revenues, the VAT account and the VAT row
// make the ten lines Misura checks, and Grezza numbers the VAT account 009 from a table of nine.
// Change them together.
constexpr int kRicavi = 7;

// The amounts of invoice i: seven revenues, their VAT at 22 % and the total.
struct Importi {
    Currency ricavi[kRicavi], imponibile, iva, totale;
};

// The amounts depend on i alone, so the save and the raw side store the same figures without
// sharing data.
Importi ImportiFattura(int i) {
    Importi x;
    for (int k = 0; k < kRicavi; ++k) {
        // Raw units are ten-thousandths: the first term gives 10 to 99 whole units, the second 0
        // to 99 cents. Invoice 0 has 10.00, 11.01 and so on to 16.06, which add up to 91.21.
        x.ricavi[k] = Currency::fromRaw(qint64(10 + (i + k) % 90) * 10000 + ((i * 7 + k) % 100) * 100);
        x.imponibile += x.ricavi[k];
    }
    x.iva = x.imponibile * Currency::fromRaw(2200);
    // Adding half a cent before the integer division rounds up from the half: for invoice 0,
    // 20.0662 becomes 20.07.
    x.iva = Currency::fromRaw((x.iva.raw() + 50) / 100 * 100);   // to the cent
    // Added up from the rounded VAT, so the debit equals the credits exactly: 91.21 + 20.07 =
    // 111.28.
    x.totale = x.imponibile + x.iva;
    return x;
}

// The middle part steps with k modulo 10, so the seven revenues of one invoice fall on seven
// different accounts.
QString Ricavo(int i, int k) { return QStringLiteral("08") + Codice(1 + (i + k) % 10, 2) + Codice(1 + (i / 10 + k) % 30, 3); }
// An amount as the grids show it.
QString Testo(const Currency& c) { return c.toDecimalText().replace(QLatin1Char('.'), QLatin1Char(',')); }

// A grid row is read by position, so empty entries hold the place of unused columns and the rest
// is filled up to 16.
QStringList Cella(std::initializer_list<QString> visibili) {
    QStringList r(visibili);
    while (r.size() < 16) r << QString();
    return r;
}

RegistrazioneVideo Registrazione(int i) {
    const Importi x = ImportiFattura(i);
    RegistrazioneVideo r;
    r.nuova = true;
    // The remainder keeps dates between 01/01/2024 and 25/12/2024, however many registrations are
    // asked for.
    r.dataReg = QDate(2024, 1, 1).addDays(i % 360).toString(QStringLiteral("dd/MM/yyyy"));
    r.dataComp = r.competenzaIva = r.dataDoc = r.dataReg;
    r.codCausale = QStringLiteral("FV");
    r.numeroDoc = QString::number(i + 1);
    r.registroIva = QStringLiteral("01");
    r.codValuta = QString();
    r.cambio = QStringLiteral("1");
    r.contoIva = QStringLiteral("0201001 IVA c/vendite");
    r.dareAvereIva = QStringLiteral("Avere");
    r.tipoRegistroIva = QStringLiteral("1");
    r.tipoCausale = QStringLiteral("1");
    r.operativitaContabile = QStringLiteral("0");
    r.indicatoreCliFor = QStringLiteral("C");
    r.codiceCliFor = Variant(ClienteGrezzo(i));
    r.totaleDocumento = x.totale;
    const QString descrizione = QStringLiteral("Fattura %1").arg(i + 1);
    // The debit account stands in the first column and the credit accounts of the rows below in
    // the second; the amount is in the sixth for all of them.
    r.movimenti.push_back(Cella({QStringLiteral("0101001"), {}, {}, ClienteGrezzo(i), QStringLiteral("FV"),
                                 Testo(x.totale), descrizione, QStringLiteral("C")}));
    for (int k = 0; k < kRicavi; ++k)
        r.movimenti.push_back(Cella({{}, Ricavo(i, k), {}, {}, QStringLiteral("FV"), Testo(x.ricavi[k]), descrizione}));
    r.movimenti.push_back(Cella({{}, QStringLiteral("0201001"), {}, {}, QStringLiteral("FV"), Testo(x.iva), descrizione}));
    r.iva.push_back(Cella({QStringLiteral("22"), QStringLiteral("22"), Testo(x.imponibile), Testo(x.iva)}));
    return r;
}

DocumentoGrezzo Grezza(int i) {
    static const char* righe[] = {"001", "002", "003", "004", "005", "006", "007", "008", "009"};
    const Importi x = ImportiFattura(i);
    DocumentoGrezzo d;
    d.linee.push_back({"", righe[0], "D", QStringLiteral("0101001"), x.totale, true});
    for (int k = 0; k < kRicavi; ++k) d.linee.push_back({"", righe[1 + k], "A", Ricavo(i, k), x.ricavi[k], false});
    d.linee.push_back({"", righe[8], "A", QStringLiteral("0201001"), x.iva, false});
    d.linee.push_back({"I", righe[0], "A", QStringLiteral("0201001"), x.iva, false});
    d.imponibile = x.imponibile;
    d.totale = x.totale;
    return d;
}

void Misura(const char* kind, const db::ConnectionPtr& cn, const FabbricaGrezzo& grezzo, bool sqlite, int quante) {
    SvuotaPrimaNota(cn);
    SalvataggioPrimaNota s;
    s.cn = cn;
    s.clientID = Variant(QStringLiteral("BENCH"));
    s.hWnd = 1;
    s.contoCliFor = [](const QString& conto) { return conto == QLatin1String("0101001"); };
    // Read just before the timed loop and reported right after it, before the counting query can
    // add to it.
    const quint64 giri = cn->GiriServer();
    const double servizi = Secondi([&] {
        for (int i = 0; i < quante; ++i) {
            // Built inside the timed loop, as RegistrazioniGrezze is given Grezza to build its
            // documents within the raw side's time.
            RegistrazioneVideo r = Registrazione(i);
            bool cancel = false;
            if (!s.Salva(r, cancel)) Fallisci(QStringLiteral("registration %1 was not saved").arg(i + 1));
        }
    });
    RiportaGiri(cn, "journalsave", giri, quante);
    const long righe = long(cn->Scalar(QStringLiteral("SELECT COUNT(*) FROM [Prima Nota]")).toDouble());
    if (righe != 10L * quante) Fallisci(QStringLiteral("the save stored %1 lines").arg(righe));
    // The raw side must start from an empty journal too, or its count would include the lines
    // saved above.
    SvuotaPrimaNota(cn);
    double raw = 0;
    {
        // The handle is obtained outside the timed part and released at the end of the block,
        // before the lines are counted through cn.
        auto g = grezzo();
        raw = Secondi([&] { RegistrazioniGrezze(*g, sqlite, quante, Grezza); });
    }
    const long righeGrezze = long(cn->Scalar(QStringLiteral("SELECT COUNT(*) FROM [Prima Nota]")).toDouble());
    if (righeGrezze != righe) Fallisci(QStringLiteral("the raw side stored %1 lines").arg(righeGrezze));
    std::printf("%-10s %-11s %6d registrations %7ld lines  save %7.2f s (%6.0f registrations/s)  raw %7.2f s  ratio %.2f\n",
                kind, "journalsave", quante, righe, servizi, quante / servizi, raw, servizi / raw);
    std::fflush(stdout);
}

} // namespace

int ravo::bench::JournalSave(const QStringList& argomenti) {
    Argomenti a;
    if (!LeggiArgomenti(argomenti, "journalsave [sqlite|postgresql] [--count N]", {QStringLiteral("--count")}, {}, a))
        return 2;
    // At least one registration, so the rate and the ratio are never worked out on an empty run.
    const int quante = std::clamp(a.numero(QStringLiteral("--count"), 10000), 1, 99999);
    return EseguiMisure([&] {
        PerOgniKind(a.kind, [&](const char* nome, const db::ConnectionPtr& cn, const FabbricaGrezzo& g, bool sqlite) {
            Misura(nome, cn, g, sqlite, quante);
        });
    });
}
