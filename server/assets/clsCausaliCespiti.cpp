// Fixed-asset movement causals: the master-data pattern over [Causali Cespiti].
#include "assets/clsCausaliCespiti.h"
#include "assets/TipiMovimentazione.h"
#include "assets/CespitiComune.h"
#include "core/modComuniRavo.h"
#include "registry/Anagrafica.h"
#include "runtime/VbRuntime.h"

namespace ravo {

using registry::Chiave;

namespace {

// Reads, saves, deletes and steps through the rows of one table over the connection in cn, which
// must be set before any call. PerCodice builds the key by code, and the registry helpers do the
// common work from that key, the table and the column names. The full list, the usage check, the
// deletion and GetParametriCausale run SQL of their own. Nothing but cn is kept between calls, so
// every lookup takes its code again.
const QString kTabella = QStringLiteral("Causali Cespiti");
const QString kCodice = QStringLiteral("Codice");
const QString kDescrizione = QStringLiteral("Descrizione");

Chiave PerCodice(const Variant& codice) { return Chiave().Uguale(QStringLiteral("[Causali Cespiti].[Codice]"), codice); }

} // namespace

bool clsCausaliCespiti::LocalizzaTuttiRecord(db::Recordset& T) {
    // Closing first lets a caller pass the same recordset again to refresh its list.
    if (T.IsOpen()) T.Close();
    T.Open(QStringLiteral("SELECT [Codice], [Descrizione], ") +
               cespiti::CaseNomeTipoMovimentazione(QStringLiteral("[TipoMovimentazione]")) +
               QStringLiteral(" AS [DesTipoMovimentazione] FROM [Causali Cespiti] ORDER BY [Codice]"),
           cn);
    // The recordset stays open for the caller; the result only tells whether it holds a row.
    return !T.Eof();
}

bool clsCausaliCespiti::LocalizzaRecord(db::Recordset& T, const Variant& codice, const Variant& clientID,
                                        qint32 hWnd) {
    return registry::LocalizzaRecord(T, cn, kTabella, PerCodice(codice), clientID, hWnd);
}

bool clsCausaliCespiti::SalvaRecord(const Variant& codice, const Variant& Descrizione,
                                    const Variant& TipoMovimentazione, const Variant& clientID, qint32 hWnd,
                                    bool& Cancel, bool NoPrompt) {
    // The code is passed twice: in the key, to find a stored row, and among the columns, so that
    // an inserted row carries it.
    return registry::SalvaRecord(cn, kTabella, PerCodice(codice),
                                 {{kCodice, codice},
                                  {kDescrizione, Descrizione},
                                  {QStringLiteral("TipoMovimentazione"), TipoMovimentazione}},
                                 clientID, hWnd, Cancel, NoPrompt);
}

bool clsCausaliCespiti::CausaleUtilizzata(const Variant& codice) {
    db::Recordset rs;
    rs.Open(QStringLiteral("SELECT 1 FROM [CespitiMovimentiTestate] WHERE [CausaleCespiti] = ? LIMIT 1"), cn,
            db::LockType::ReadOnly, {Variant(vb::AsText(codice))});
    // One matching header is enough for the answer, hence LIMIT 1 and no column read.
    return !rs.Eof();
}

bool clsCausaliCespiti::CancellaRecord(const Variant& codice) {
    bool rifiutata = false;
    // The lambda works on rifiutata by reference, which is how the outcome gets out of the
    // protected call.
    modRavoServer::EseguiProtetto(cn, [&] {
        // One statement, so a movement saved between a check and the deletion still keeps it.
        const long n = cn->Execute(
            QStringLiteral("DELETE FROM [Causali Cespiti] WHERE [Codice] = ? AND NOT EXISTS (SELECT 1 FROM "
                           "[CespitiMovimentiTestate] WHERE [CespitiMovimentiTestate].[CausaleCespiti] = "
                           "[Causali Cespiti].[Codice])"),
            {Variant(vb::AsText(codice))});
        // Zero deleted rows can mean two things, so usage is looked up only then: a causal in use
        // gives n = 0 and a refusal, a code neither stored nor used gives n = 0 and no refusal.
        // With n = 1 the second query is skipped.
        rifiutata = n == 0 && CausaleUtilizzata(codice);
    });
    return !rifiutata;
}

bool clsCausaliCespiti::RecordSuccessivo(Variant& codice) { return registry::Sposta(cn, kTabella, kCodice, codice, true); }

bool clsCausaliCespiti::RecordPrecedente(Variant& codice) { return registry::Sposta(cn, kTabella, kCodice, codice, false); }

Variant clsCausaliCespiti::GetDescrizione(const Variant& codice, bool* Cancel,
                                         modRavoServer::Controllo* ControlloDaSelezionare) {
    // The emptiness test travels with the key so that a blank code is not reported as a
    // nonexistent one.
    return registry::Descrizione(cn, kTabella, kDescrizione, PerCodice(codice), !vb::AsText(codice).isEmpty(),
                                 QStringLiteral("Causale Cespite"), Cancel, ControlloDaSelezionare);
}

bool clsCausaliCespiti::GetParametriCausale(const Variant& codice, Variant& Descrizione, Variant& TipoMovimentazione) {
    db::Recordset rs;
    const Chiave chiave = PerCodice(codice);
    // Where() and Parametri() must come from the same key, so that the placeholders and their
    // values agree.
    rs.Open(QStringLiteral("SELECT [Descrizione], [TipoMovimentazione] FROM [Causali Cespiti]") + chiave.Where(), cn,
            db::LockType::ReadOnly, chiave.Parametri());
    if (rs.Eof()) {
        // Both outputs are overwritten here too, so no values of an earlier lookup survive in the
        // caller's variables.
        Descrizione = Variant(QString());
        TipoMovimentazione = Variant(0);
        return false;
    }
    Descrizione = registry::Campo(rs, kDescrizione, Variant(QString()));
    // A Null kind comes out as "" here but as 0 from GetTipoMovimentazione, so a caller comparing
    // numbers must allow for the text.
    TipoMovimentazione = registry::Campo(rs, QStringLiteral("TipoMovimentazione"), Variant(QString()));
    return true;
}

bool clsCausaliCespiti::ExistCausaleCespiti(const Variant& codice) {
    return registry::Esiste(cn, kTabella, PerCodice(codice), kDescrizione, nullptr);
}

bool clsCausaliCespiti::LoadCausaliInCombo(modRavoServer::Lista& Combo) {
    return cespiti::CaricaCodiciInLista(cn, QStringLiteral("SELECT [Codice], [Descrizione] FROM [Causali Cespiti]"), Combo);
}

bool clsCausaliCespiti::AzzeraCausaliCespiti() { return registry::Azzera(cn, kTabella); }

qint16 clsCausaliCespiti::GetTipoMovimentazione(const Variant& codice) {
    // The fallback 0 goes through the same conversion as a stored value; the kinds, 0 to 14, fit
    // the narrower type.
    return static_cast<qint16>(
        vb::CLng(registry::Colonna(cn, kTabella, QStringLiteral("TipoMovimentazione"), PerCodice(codice), Variant(0))));
}

} // namespace ravo
