// The year's lock of the VAT communication's tables: every extraction, rebuild and
// aggregation of a year (all kinds and periods, and the file writer's rewrite of
// the totals) runs in one transaction that takes it first, so a second
// workstation on the same year waits (error 70 past the time-out) instead of
// doubling or mixing rows. Inside the caller's transaction it is a savepoint: a
// failure undoes this work alone and rethrows.
#pragma once
#include "db/Connection.h"
#include "telematics/BloccoLavoro.h"

namespace ravo {

inline void BloccaAnnoSpesometro(const db::ConnectionPtr& cn, qint32 anno) {
    BloccaLavoro(cn, QStringLiteral("Spesometro2013"), anno);
}

// Runs lavoro in a transaction (a savepoint inside the caller's) that first takes
// the year's lock; committed when it returns, rolled back when it throws.
template <class F>
auto InTransazioneAnnoSpesometro(const db::ConnectionPtr& cn, qint32 anno, F&& lavoro) -> decltype(lavoro()) {
    return InTransazioneBloccata(cn, QStringLiteral("Spesometro2013"), anno, std::forward<F>(lavoro));
}

} // namespace ravo
