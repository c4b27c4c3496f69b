// The instalment calendar: month steps for multiples of 30 days, end of month,
// document date, fixed day, and the move out of the excluded months.
#include "duedates/CalendarioScadenze.h"
#include "runtime/RuntimeError.h"
#include "runtime/VbRuntime.h"
#include <cmath>

namespace ravo::scadenze {

bool Multiplo30(const Variant& giorni) {
    if (giorni.isNull() || giorni.isEmpty() || !vb::IsNumeric(giorni)) return false;
    const double g = vb::CDbl(giorni);
    return g > 0 && std::fmod(g, 30.0) == 0.0;
}

int GiorniDelMese(int anno, int mese) {
    switch (mese) {
    case 4: case 6: case 9: case 11: return 30;
    case 2: return QDate::isLeapYear(anno) ? 29 : 28;
    default: return 31;
    }
}

namespace {

QDate Valida(const QDate& d) {
    if (!d.isValid() || d.year() < 100 || d.year() > 9999)
        throw RuntimeError(err::InvalidProcedureCall, QStringLiteral("Data scadenza fuori dell'intervallo ammesso"));
    return d;
}

// Day `giorno` of the month, capped at its length.
QDate GiornoDelMese(int anno, int mese, int giorno) {
    return Valida(QDate(anno, mese, std::min(giorno, GiorniDelMese(anno, mese))));
}

} // namespace

QDate Passo(const QDate& data, qint32 giorni) {
    if (Multiplo30(Variant(giorni))) return Valida(data.addMonths(giorni / 30)); // addMonths caps the day
    return Valida(data.addDays(giorni));
}

bool FlagGestito(const QString& flag) {
    return flag == QLatin1String("FM") || flag == QLatin1String("DF") || flag == QLatin1String("DD") ||
           flag == QLatin1String("GF");
}

CalendarioRate::CalendarioRate(const QDate& inizio, const RegoleCalendario& regole)
    : m_r(regole), m_corrente(inizio) {}

std::optional<QDate> CalendarioRate::Prossima() {
    ++m_rata;
    const int i = m_rata;
    // Offsets are cumulative; from the seventh instalment, or without an offset of
    // its own, an instalment steps by the period.
    if (i == 1) m_corrente = Passo(Valida(m_corrente), m_r.giorni[0]);
    else if (i <= 6 && m_r.giorni[i - 1] != 0) m_corrente = Passo(m_corrente, m_r.giorni[i - 1] - m_r.giorni[i - 2]);
    else m_corrente = Passo(m_corrente, m_r.periodicita);

    QDate scadenza, riferimento;
    if (m_r.flag == QLatin1String("FM")) {
        scadenza = GiornoDelMese(m_corrente.year(), m_corrente.month(), 31);
        riferimento = m_corrente;
    } else if (m_r.flag == QLatin1String("DF") || m_r.flag == QLatin1String("DD")) {
        scadenza = m_corrente;
        riferimento = m_corrente;
    } else if (m_r.flag == QLatin1String("GF")) {
        riferimento = m_corrente;
        if (m_r.gfDaFineMese || m_corrente.day() > m_r.giornoFisso) riferimento = Valida(riferimento.addMonths(1));
        if (m_r.giornoFisso == 0) m_r.giornoFisso = 1;
        scadenza = GiornoDelMese(riferimento.year(), riferimento.month(), std::max(m_r.giornoFisso, 1));
    } else {
        return m_ultima; // nothing computed: the date of the instalment before
    }

    const int mese = riferimento.month();
    if (mese == m_r.meseEscluso1 || mese == m_r.meseEscluso2) {
        // Moved once to the shift day of the following month; the capped shift day
        // stays for the later instalments.
        const QDate dopo = Valida(riferimento.addMonths(1));
        m_r.scadenzaAl = std::min(m_r.scadenzaAl, GiorniDelMese(dopo.year(), dopo.month()));
        if (m_r.scadenzaAl <= 0) m_r.scadenzaAl = 1;
        scadenza = Valida(QDate(dopo.year(), dopo.month(), m_r.scadenzaAl));
    }
    m_ultima = scadenza;
    return scadenza;
}

std::vector<std::optional<QDate>> DateScadenze(const QDate& inizio, const RegoleCalendario& regole, int n) {
    CalendarioRate c(inizio, regole);
    std::vector<std::optional<QDate>> out;
    for (int i = 0; i < n; ++i) out.push_back(c.Prossima());
    return out;
}

} // namespace ravo::scadenze
