// What the balance sheet's sources share: the sections, the work tables created as
// temporary tables of the connection, and the reading of the callers' arguments.
#pragma once
#include "core/modRavoServer.h"
#include "db/Connection.h"
#include "runtime/Variant.h"
#include "schema/Schema.h"
#include <QString>
#include <functional>
#include <vector>

namespace ravo::bilancio {

// A section of the balance sheet: its report id, its group-indicator letter, its
// title, its two side tables and their column titles.
struct Sezione {
    int id;
    QString lettera, titolo, sinistra, destra, titoloSx, titoloDx;
};
extern const Sezione kSezioni[3];

using Colonna = modRavoServer::ColonnaTemporanea;

// The trimmed text of a value, "" for Null and Empty.
QString Testo(const Variant& v);
// An option flag: only True counts.
bool Vero(const Variant& v);
// A date, or a text that reads as one.
bool IsData(const Variant& v);
// On the server kind fn inside a transaction of cn (a savepoint inside the
// caller's), rolled back on error: one commit for the run's catalogue changes.
void InTransazione(const db::ConnectionPtr& cn, const std::function<void()>& fn);
using modRavoServer::CreaTemporanea;
using modRavoServer::EsisteTemporanea;
using modRavoServer::SvuotaTemporanea;
// A text print needs room for one body line under the nine heading and two footer
// lines: a shorter page is refused with a message.
bool RighePaginaAccettate(const Variant& avar_RighePagina);

} // namespace ravo::bilancio
