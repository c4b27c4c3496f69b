// The calendar of instalments: the due date of each instalment of a payment term
// from a start date, the term's calendar columns and the excluded months of the
// customer or supplier. Dates alone: no table, no message.
#pragma once
#include "runtime/Variant.h"
#include <QDate>
#include <QString>
#include <array>
#include <optional>
#include <vector>

namespace ravo::scadenze {

// The calendar columns of one payment term and the exclusions of one subject.
struct RegoleCalendario {
    QString flag = QStringLiteral("DF");   // "FM", "DF", "DD", "GF"
    std::array<qint32, 6> giorni{};        // cumulative day offsets of instalments 1 to 6
    qint32 periodicita = 0;                // days between instalments with no offset of their own
    qint32 giornoFisso = 15;               // day of month of "GF" terms
    bool gfDaFineMese = false;             // "GF": always the following month
    qint32 meseEscluso1 = 0, meseEscluso2 = 0; // 1 to 12; anything else excludes nothing
    qint32 scadenzaAl = 0;                 // day of the following month for an excluded one
};

// True for a whole multiple of 30 greater than 0: such a step counts in months.
bool Multiplo30(const Variant& giorni);

// Days in the month (February 29 in a leap year).
int GiorniDelMese(int anno, int mese);

// Steps in months for a multiple of 30 (the day capped at the target month's
// length), in days otherwise.
QDate Passo(const QDate& data, qint32 giorni);

// The flags the calendar knows.
bool FlagGestito(const QString& flag);

// The due dates of one generation, instalment by instalment. The running date, the
// fixed day (0 becomes 1 once used) and the shift day (capped once, kept capped)
// carry from one instalment to the next.
class CalendarioRate {
public:
    CalendarioRate(const QDate& inizio, const RegoleCalendario& regole);
    // The due date of the next instalment (the first call gives instalment 1). An
    // unknown flag computes nothing: the date of the instalment before (none for
    // the first). A date beyond the calendar's range raises error 5.
    std::optional<QDate> Prossima();

private:
    RegoleCalendario m_r;
    QDate m_corrente;
    int m_rata = 0;
    std::optional<QDate> m_ultima;
};

// The due dates of n instalments.
std::vector<std::optional<QDate>> DateScadenze(const QDate& inizio, const RegoleCalendario& regole, int n);

} // namespace ravo::scadenze
