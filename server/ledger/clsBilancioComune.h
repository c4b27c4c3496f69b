// What the balance sheet's sources share: the sections, the work tables created as
// temporary tables of the connection, and the reading of the callers' arguments.
#pragma once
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

struct Colonna {
    const char* nome;
    schema::LogicalType tipo;
    int lunghezza;
};

// The trimmed text of a value, "" for Null and Empty.
QString Testo(const Variant& v);
// An option flag: only True counts.
bool Vero(const Variant& v);
// A date, or a text that reads as one.
bool IsData(const Variant& v);
// On the server kind fn inside a transaction of cn (a savepoint inside the
// caller's), rolled back on error: one commit for the run's catalogue changes.
void InTransazione(const db::ConnectionPtr& cn, const std::function<void()>& fn);
// A temporary table of the connection with the declared columns.
void CreaTemporanea(const db::ConnectionPtr& cn, const QString& tabella, const std::vector<Colonna>& colonne);
// Whether the connection already has its own temporary table of that name.
bool EsisteTemporanea(const db::ConnectionPtr& cn, const QString& tabella);
// A text print needs room for one body line under the nine heading and two footer
// lines: a shorter page is refused with a message.
bool RighePaginaAccettate(const Variant& avar_RighePagina);

} // namespace ravo::bilancio
