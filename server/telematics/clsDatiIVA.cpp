// clsDatiIVA: periodic VAT settlement data.
#include "clsDatiIVA.h"
#include "core/modComuniRavo.h"
#include "core/modRavoServer.h"
#include "registry/Anagrafica.h"

namespace ravo {

namespace mcs = modComuniRavo;
using registry::Chiave;

namespace {

// Only the registry calls take the table name from here. The SELECT statements below spell
// [DatiIVA] out, so a rename must reach both.
const QString kTabella = QStringLiteral("DatiIVA");

// Year, month and quarter as the statements compare them: whole numbers, 0 when empty.
Variant Numero(const Variant& v) { return Variant(qint32(mcs::ConvertiInCurrency(v).toDouble())); }

// Finding, locking, saving and deleting one month all build their key here, so they address the
// same row. Both parts go through Numero: an empty month becomes 0 and matches only rows stored
// with month 0, not the whole year.
Chiave DelMese(const Variant& anno, const Variant& mese) {
    return Chiave().Uguale(QStringLiteral("[Anno]"), Numero(anno)).Uguale(QStringLiteral("[Mese]"), Numero(mese));
}

} // namespace

bool clsDatiIVA::LocalizzaRecordPerAnno(db::Recordset& T, const Variant& anno, const Variant& clientID, qint32 hWnd) {
    if (T.IsOpen()) T.Close();
    T.Open(QStringLiteral("SELECT * FROM [DatiIVA] WHERE [Anno] = ? ORDER BY [Anno], [Mese]"), cn,
           db::LockType::Optimistic, {Numero(anno)});
    // With no rows, T stays open but empty and nothing is marked for the user.
    if (T.Eof()) return false;
    modRavoServer::MarcaTuttiRecordUtente(T, clientID, hWnd);
    return true;
}

// The filter reads the stored [Trimestre] column and derives nothing from the month, so a row
// belongs to whichever quarter it was saved with. Unlike the search by year, this one does not
// mark the rows for a user.
bool clsDatiIVA::LocalizzaRecordPerTrimestre(db::Recordset& T, const Variant& anno, const Variant& trimestre) {
    if (T.IsOpen()) T.Close();
    T.Open(QStringLiteral("SELECT * FROM [DatiIVA] WHERE [Anno] = ? AND [Trimestre] = ? ORDER BY [Anno], [Mese]"), cn,
           db::LockType::Optimistic, {Numero(anno), Numero(trimestre)});
    return !T.Eof();
}

bool clsDatiIVA::LocalizzaRecord(db::Recordset& T, const Variant& anno, const Variant& Mese, const Variant& clientID,
                                 qint32 hWnd) {
    return registry::LocalizzaRecord(T, cn, kTabella, DelMese(anno, Mese), clientID, hWnd);
}

// On PostgreSQL the row lock lasts until the transaction ends, so the caller needs one open around
// this call and the work that follows. False means that no row has this key, and then no row is
// locked.
bool clsDatiIVA::BloccaRecord(db::Recordset& T, const Variant& anno, const Variant& Mese) {
    if (T.IsOpen()) T.Close();
    const Chiave chiave = DelMese(anno, Mese);
    T.Open(QStringLiteral("SELECT [clientName], [hWnd] FROM [DatiIVA]") + chiave.Where() +
               (cn->kind() == db::Kind::PostgreSQL ? QStringLiteral(" FOR UPDATE") : QString()),
           cn, db::LockType::ReadOnly, chiave.Parametri());
    return !T.Eof();
}

Variant clsDatiIVA::VerificaCambiamentiAltriUtenti() { return Variant(); }

bool clsDatiIVA::SalvaRecord(const Variant& anno, const Variant& Mese, const DatiIVAPeriodo& v, const Variant& clientID,
                             qint32 hWnd, bool& Cancel, bool NoPrompt) {
    // Pairs each column with the member that supplies its value. A new member of DatiIVAPeriodo
    // reaches the table only if it gets an entry here.
    static const registry::ColonnaDi<DatiIVAPeriodo> kColonne[] = {
        {"Trimestre", &DatiIVAPeriodo::trimestre},
        {"Subfornitura", &DatiIVAPeriodo::Subfornitura},
        {"EventiEccezionali", &DatiIVAPeriodo::EventiEccezionali},
        {"TotaleOperazioniAttive", &DatiIVAPeriodo::TotaleOperazioniAttive},
        {"TotaleOperazioniPassive", &DatiIVAPeriodo::TotaleOperazioniPassive},
        {"IVAEsigibile", &DatiIVAPeriodo::IVAEsigibile},
        {"IVADetratta", &DatiIVAPeriodo::IVADetratta},
        {"IVADovuta", &DatiIVAPeriodo::IVADovuta},
        {"IVACredito", &DatiIVAPeriodo::IVACredito},
        {"DebitoPrecedente", &DatiIVAPeriodo::DebitoPrecedente},
        {"CreditoPeriodoPrecedente", &DatiIVAPeriodo::CreditoPeriodoPrecedente},
        {"CreditoAnnoPrecedente", &DatiIVAPeriodo::CreditoAnnoPrecedente},
        {"VersamentiAutoUE", &DatiIVAPeriodo::VersamentiAutoUE},
        {"CreditiImposta", &DatiIVAPeriodo::CreditiImposta},
        {"InteressiDovuti", &DatiIVAPeriodo::InteressiDovuti},
        {"Acconto", &DatiIVAPeriodo::Acconto},
        {"ImportoDaVersare", &DatiIVAPeriodo::ImportoDaVersare},
        {"ImportoACredito", &DatiIVAPeriodo::ImportoACredito},
    };
    const std::vector<registry::Assegnazione> colonne = registry::Assegnazioni(v, kColonne);
    return registry::SalvaRecord(
        cn, kTabella, DelMese(anno, Mese),
        [&](db::Recordset&, bool nuova) {
            // The key is written only when the row is created.
            std::vector<registry::Assegnazione> valori;
            // Numero makes the stored key equal to the one DelMese searches for, so a later save
            // finds this row again. For year 2017 and month 3, a new row gets Anno = 2017, Mese =
            // 3 and then the 18 columns; an existing row gets the 18 alone.
            if (nuova) valori = {{QStringLiteral("Anno"), Numero(anno)}, {QStringLiteral("Mese"), Numero(Mese)}};
            valori.insert(valori.end(), colonne.begin(), colonne.end());
            return valori;
        },
        clientID, hWnd, Cancel, NoPrompt);
}

double clsDatiIVA::CancellaRecord(const Variant& anno, const Variant& Mese) {
    return double(registry::Cancella(cn, kTabella, DelMese(anno, Mese)));
}

// The key holds the year alone, so every month of that year goes in one call.
double clsDatiIVA::CancellaRecordPerAnno(const Variant& anno) {
    return double(registry::Cancella(cn, kTabella, Chiave().Uguale(QStringLiteral("[Anno]"), Numero(anno))));
}

} // namespace ravo
