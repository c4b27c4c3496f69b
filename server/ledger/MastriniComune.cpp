/*
 * Gets a ledger card's balance at a date and supplies the small steps of loading a card: adding a
 * line to the totals, pacing the grid, writing dates. SaldoADataScheda lets SchedaCliFor choose
 * the kind of balance and has its six components filled in; Dare and Avere then split these so
 * that Dare minus Avere is again the signed balance. Nothing is kept between calls: running
 * totals, row number and text buffer belong to the caller.
 */
#include "ledger/MastriniComune.h"
#include "core/modComuniRavo.h"
#include "runtime/VbRuntime.h"
#include "setup/clsProgAzienda.h"

namespace ravo::mastrini {

namespace {
Currency Assoluto(const Currency& c) { return c < Currency() ? -c : c; }
} // namespace

Currency Componenti::Dare() const {
    Currency d = dareProgr + darePeriodo;
    if (inizialeProgr > Currency()) d += inizialeProgr;
    if (inizialePeriodo > Currency()) d += inizialePeriodo;
    return d;
}

Currency Componenti::Avere() const {
    Currency a = avereProgr + averePeriodo;
    // The exact complement of the test in Dare, so an opening is counted on one side only. An
    // opening of -30 with credits of 50 gives 80 here and nothing in Dare; a zero opening comes
    // here and adds nothing.
    if (!(inizialeProgr > Currency())) a += Assoluto(inizialeProgr);
    if (!(inizialePeriodo > Currency())) a += Assoluto(inizialePeriodo);
    return a;
}

bool SchedaCliFor(const Variant& ind) {
    const QString i = modComuniRavo::ConvertiInStringaBis(ind);
    return i == QLatin1String("C") || i == QLatin1String("F");
}

Currency SaldoADataScheda(clsSaldiContabili& saldi, clsProgAzienda& prog, const Variant& avar_AData,
                          const Variant& sottoconto, const Variant& ind, const Variant& cod, Componenti& c) {
    // An empty text as the starting day stands for no given day, as in LettoreSchede::LeggiSaldi.
    Variant daData{QString()};
    if (SchedaCliFor(ind))
        return saldi.GetSaldiADataCliFor(prog, daData, avar_AData, sottoconto, ind, cod, c.inizialeProgr, c.dareProgr,
                                         c.avereProgr, c.inizialePeriodo, c.darePeriodo, c.averePeriodo);
    return saldi.GetSaldiADataSottoconto(prog, daData, avar_AData, sottoconto, c.inizialeProgr, c.dareProgr,
                                         c.avereProgr, c.inizialePeriodo, c.darePeriodo, c.averePeriodo);
}

QString LetteraSaldo(const Currency& saldo) { return saldo > Currency() ? QStringLiteral("D") : QStringLiteral("A"); }

QString Unisci(const QString& a, QChar separatore, const QString& b) {
    QString t;
    t.reserve(a.size() + 1 + b.size());
    t.append(a).append(separatore).append(b);
    return t;
}

bool Accumula(const QString& dareAvere, const Currency& importo, Currency& progressivo, Currency& totaleDare,
              Currency& totaleAvere) {
    if (dareAvere == QLatin1String("D")) {
        progressivo += importo;
        totaleDare += importo;
        return true;
    }
    progressivo -= importo;
    totaleAvere += importo;
    return false;
}

bool DopoRiga(modRavoServer::Griglia& griglia, int& r, const bool& interrompi) {
    // This test sees the row just loaded, the one below the next row: r = 29 repaints nothing,
    // becomes 30 and runs the events; the following call, with r = 30, repaints.
    if (r % 10 == 0) griglia.Refresh();
    ++r;
    if (r % 30 != 0) return false;
    griglia.DoEvents();
    // interrompi is a reference read only after DoEvents, so a stop requested by a handler during
    // those events is seen at once.
    return interrompi;
}

int TestoDataRiga(const Variant& v, FormatoData formato, QChar (&testo)[10]) {
    QDate d;
    // A Variant that already holds a date skips the parsing of text; anything else must pass
    // IsDate first, otherwise d stays invalid and the line counts as undated.
    if (const QDateTime* dt = v.get<QDateTime>()) d = dt->date();
    else if (!v.isNull() && !v.isEmpty() && vb::IsDate(v)) d = vb::DateValue(v).date();
    int n = 0;
    if (!d.isValid()) {
        // A document date of the inquiries: a line with no document (an opening entry's)
        // shows none.
        if (formato == FormatoData::Intera) return 0;
        for (const char c : {'0', '0', '.', '0', '0', '.', '0', '0'}) testo[n++] = QLatin1Char(c);
        return n;
    }
    // Written by hand: a ledger of a busy account writes two dates on each of its lines.
    int giorno = 0, mese = 0, anno = 0;
    d.getDate(&anno, &mese, &giorno);
    // Writes the last two digits with a leading zero. 7 March 2024 gives "07/03/24" in Breve,
    // "070324" in Compatta and "07/03/2024" in Intera, whose century goes through the same helper
    // as 20; that longest form fills the ten characters exactly.
    const auto due = [&](int v) {
        testo[n++] = QLatin1Char(char('0' + v / 10 % 10));
        testo[n++] = QLatin1Char(char('0' + v % 10));
    };
    const bool barre = formato != FormatoData::Compatta;
    due(giorno);
    if (barre) testo[n++] = u'/';
    due(mese);
    if (barre) testo[n++] = u'/';
    if (formato == FormatoData::Intera) due(anno / 100 % 100);
    due(anno % 100);
    return n;
}

QString DataRiga(const Variant& v, FormatoData formato) {
    QChar testo[10];
    // The buffer has no terminator, so the count alone marks where the text ends.
    const int n = TestoDataRiga(v, formato, testo);
    return QString(testo, n);
}

QDateTime DataOPredefinita(const Variant& v, int anno, int mese, int giorno) {
    if (!v.isNull() && !v.isEmpty() && vb::IsDate(v)) return vb::DateValue(v);
    return vb::DateSerial(anno, mese, giorno);
}

} // namespace ravo::mastrini
