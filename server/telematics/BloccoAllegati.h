// The year's lock of the annual lists' tables: the windows run an extraction, or a
// rebuild of the totals with the output made from them, in one transaction that
// takes it first, so a second workstation on the same year waits (error 70 past
// the time-out) and a failure leaves the year's rows and totals as they were.
// Inside the caller's transaction it is a savepoint.
#pragma once
#include "db/Connection.h"
#include "telematics/BloccoLavoro.h"
#include "telematics/clsAllagatiCliFor.h"

namespace ravo {

inline void BloccaAnnoAllegati(const db::ConnectionPtr& cn, qint32 anno) {
    BloccaLavoro(cn, QStringLiteral("Allegati CliFor"), anno);
}

// Runs lavoro in a transaction that first takes the year's lock (none for a year
// that is not a number: the services then touch nothing); committed when it
// returns, rolled back when it throws.
template <class F>
auto InTransazioneAnnoAllegati(const db::ConnectionPtr& cn, const Variant& anno, F&& lavoro) -> decltype(lavoro()) {
    return InTransazioneBloccata(cn, QStringLiteral("Allegati CliFor"), clsAllagatiCliFor::Anno(anno),
                                 std::forward<F>(lavoro));
}

} // namespace ravo
