// Lookup lists: the query of the lookup window, run as given.
#include "core/clsLookup.h"
#include "core/modRavoServer.h"
#include "db/DbError.h"
#include "runtime/VbRuntime.h"
#include "ui/UserInterface.h"

namespace ravo {

// Runs the query into a local recordset and moves it into T only after the open and the first Eof
// test have succeeded, so an error at either step leaves T untouched. False covers both an empty
// result and an error.
bool clsLookup::CaricaDati(db::Recordset& T, const Variant& Istruzioni_sql) {
    try {
        if (!cn) throw db::DbError(3704, QStringLiteral("Operazione non consentita: nessun database aperto"));
        db::Recordset rs;
        modRavoServer::EseguiProtetto(cn, [&] { rs.Open(vb::AsText(Istruzioni_sql), cn); });
        // Read before the move, because afterwards rs no longer owns the rows.
        const bool righe = !rs.Eof();
        T = std::move(rs);
        return righe;
    } catch (const RuntimeError& e) {
        const QString testo = QStringLiteral("Codice errore: ") + QString::number(e.Number()) + QChar(13) + e.Description();
        const QString titolo = QStringLiteral("Errore in fase di esecuzione codice SQL");
        // With avvisi set, the message is queued and the method returns at once, so no open box
        // keeps the caller's transaction waiting for a click.
        if (avvisi) {
            avvisi->Aggiungi(testo, titolo);
            return false;
        }
        Beep();
        MsgBox(testo, vbExclamation, titolo);
        return false;
    }
}

} // namespace ravo
