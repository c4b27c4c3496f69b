// The register of fixed assets: the master-data pattern over [Cespiti], and the
// movements of one asset.
#include "assets/clsCespiti.h"
#include "core/modComuniRavo.h"
#include "registry/Anagrafica.h"
#include "runtime/VbRuntime.h"

namespace ravo {

using registry::Chiave;

namespace {

// Maintains the rows of one table through the registry helpers, with a key built from the asset
// code, and lists the movements of a single asset with a joined query. Saving takes a whole
// DatiCespite and maps it to columns through the kColonne table, while UpdateStato writes just one
// column. The percentage, limit and flag getters all go through Numero, which reads one column of
// one asset and falls back to 0. Every call works over cn and takes the asset code afresh.
const QString kTabella = QStringLiteral("Cespiti");
const QString kCodice = QStringLiteral("CodiceCespite");
const QString kDescrizione = QStringLiteral("DescrizioneCespite");

Chiave PerCodice(const Variant& codice) { return Chiave().Uguale(QStringLiteral("[Cespiti].[CodiceCespite]"), codice); }

// Pairs each column with the member that supplies its value; SalvaRecord builds its assignments
// from this table alone. A new member of DatiCespite is therefore not saved until it has a line
// here, and the text must be the column's exact name.
const registry::ColonnaDi<DatiCespite> kColonne[] = {
    {"CodiceCespite", &DatiCespite::codiceCespite},
    {"DescrizioneCespite", &DatiCespite::DescrizioneCespite},
    {"SerialNumber", &DatiCespite::SerialNumber},
    {"Ubicazione", &DatiCespite::Ubicazione},
    {"Riferimento", &DatiCespite::Riferimento},
    {"CodiceCategoria", &DatiCespite::codiceCategoria},
    {"CodiceCespiteCorr", &DatiCespite::CodiceCespiteCorr},
    {"PercAmmOrdCiv", &DatiCespite::PercAmmOrdCiv},
    {"PercAmmAntCiv", &DatiCespite::PercAmmAntCiv},
    {"PercAmmOrdFisc", &DatiCespite::percAmmOrdFisc},
    {"PercAmmAntFisc", &DatiCespite::percAmmAntFisc},
    {"LimiteAmmortizzFisc", &DatiCespite::limiteAmmortizzFisc},
    {"PercDeducFisc", &DatiCespite::percDeducFisc},
    {"IndStato", &DatiCespite::IndStato},
    {"FlagUsato", &DatiCespite::FlagUsato},
    {"FlagManutenzioneContr", &DatiCespite::FlagManutenzioneContr},
    {"FlagAmmIntegraleFisc", &DatiCespite::FlagAmmIntegraleFisc},
    {"Immagine", &DatiCespite::Immagine},
};

} // namespace

bool clsCespiti::LocalizzaMovimentiCespite(db::Recordset& T, const QString& codiceCespite) {
    // An open recordset is closed first, so the same one can be reused when the window moves to
    // another asset.
    if (T.IsOpen()) T.Close();
    // One row comes out per movement line, so an asset on two lines of a movement appears twice.
    // The header join is inner, as the dates and the party come from it; the other joins are left,
    // so a line whose causal or party is not stored still shows, with Null names. Both party
    // tables are joined on the same code and the indicator picks the name: code 100 with 'F' takes
    // the supplier's, even if a customer 100 exists. Undated movements come first, and number and
    // line settle equal dates.
    T.Open(QStringLiteral(
               "SELECT t.[NumeroMovimento], r.[NumeroRiga], t.[DataCompetenza] AS [DataComp], "
               "c.[Descrizione] AS [DesCausale], t.[DataDocumento], t.[AnnoDocumento], t.[NumeroDocumento], "
               "t.[SerieDocumento], t.[IndClienteFornitore], "
               "CASE WHEN t.[IndClienteFornitore] = 'F' THEN f.[Ragione Sociale] "
               "WHEN t.[IndClienteFornitore] = 'C' THEN k.[Ragione Sociale] ELSE '' END AS [RagioneSociale], "
               "r.[ImportoMovimentoFisc] AS [ValoreFiscale], r.[ImportoMovimentoCiv] AS [ValoreCivile] "
               "FROM [CespitiMovimentiRighe] r "
               "INNER JOIN [CespitiMovimentiTestate] t ON t.[NumeroMovimento] = r.[NumeroMovimento] "
               "LEFT JOIN [Causali Cespiti] c ON c.[Codice] = t.[CausaleCespiti] "
               "LEFT JOIN [Anagrafica Fornitori] f ON f.[Codice Cliente] = t.[CodClienteFornitore] "
               "LEFT JOIN [Anagrafica Clienti] k ON k.[Codice Cliente] = t.[CodClienteFornitore] "
               "WHERE r.[CodiceCespite] = ? "
               "ORDER BY t.[DataCompetenza] NULLS FIRST, t.[NumeroMovimento], r.[NumeroRiga]"),
           cn, db::LockType::ReadOnly, {Variant(codiceCespite)});
    return !T.Eof();
}

bool clsCespiti::LocalizzaRecord(db::Recordset& T, const Variant& codiceCespite, const Variant& clientID,
                                 qint32 hWnd) {
    return registry::LocalizzaRecord(T, cn, kTabella, PerCodice(codiceCespite), clientID, hWnd);
}

// With Nuovo false, d.codiceCespite is both the search key and a written value, so a changed code
// looks for the row of the new code, not the old one: this call cannot rename an asset.
bool clsCespiti::SalvaRecord(const DatiCespite& d, const Variant& clientID, qint32 hWnd, bool& Cancel, bool NoPrompt,
                             bool Nuovo) {
    // A new asset looks for no stored row, so its insertion meets the key of one
    // stored meanwhile and fails (3022) instead of replacing it.
    const Chiave chiave = Nuovo ? Chiave().Sql(QStringLiteral("1 = 0")) : PerCodice(d.codiceCespite);
    return registry::SalvaRecord(cn, kTabella, chiave, registry::Assegnazioni(d, kColonne), clientID, hWnd, Cancel,
                                 NoPrompt);
}

qint32 clsCespiti::UpdateStato(const QString& codiceCespite, qint16 IndStato) {
    modRavoServer::EseguiProtetto(cn, [&] {
        // Only the state column is written, so the other fields keep their stored values. A code
        // that is not stored matches no row, which is not an SQL error.
        cn->Execute(QStringLiteral("UPDATE [Cespiti] SET [IndStato] = ? WHERE [CodiceCespite] = ?"),
                    {Variant(static_cast<qint32>(IndStato)), Variant(codiceCespite)});
    });
    // The result is 0 whether or not a row matched, so it is not a row count.
    return 0;
}

bool clsCespiti::CancellaRecord(const Variant& codiceCespite) {
    // True needs at least one deleted row, so a code that is not stored gives False, unlike
    // CancellaRecord of the causals.
    return registry::Cancella(cn, kTabella, PerCodice(codiceCespite)) > 0;
}

bool clsCespiti::RecordSuccessivo(Variant& codiceCespite) {
    return registry::Sposta(cn, kTabella, kCodice, codiceCespite, true);
}

bool clsCespiti::RecordPrecedente(Variant& codiceCespite) {
    return registry::Sposta(cn, kTabella, kCodice, codiceCespite, false);
}

Variant clsCespiti::GetDescrizioneCespite(const Variant& codiceCespite, bool* Cancel,
                                          modRavoServer::Controllo* ControlloDaSelezionare) {
    // Whether the code is empty is passed apart from the key, so the helper can tell a blank field
    // from an unknown asset.
    return registry::Descrizione(cn, kTabella, kDescrizione, PerCodice(codiceCespite),
                                 !vb::AsText(codiceCespite).isEmpty(), QStringLiteral("Cespiti"), Cancel,
                                 ControlloDaSelezionare);
}

QString clsCespiti::GetCategoriaCespite(const Variant& codiceCespite) {
    return vb::AsText(registry::Colonna(cn, kTabella, QStringLiteral("CodiceCategoria"), PerCodice(codiceCespite),
                                        Variant(QString())));
}

namespace {
// Reads one numeric column of the asset with 0 as the fallback value, then converts it to double.
// The column name is passed to the helper as given, so callers use fixed names.
double Numero(const db::ConnectionPtr& cn, const QString& colonna, const Variant& codice) {
    return vb::CDbl(registry::Colonna(cn, kTabella, colonna, PerCodice(codice), Variant(0)));
}
bool Flag(const db::ConnectionPtr& cn, const QString& colonna, const Variant& codice) {
    // Any nonzero number counts as set, so 1 and -1 both give True.
    return Numero(cn, colonna, codice) != 0;
}
} // namespace

// These getters differ only in the column they name. A result of 0 or False may be the stored
// value or the fallback, so use ExistCodice where a missing asset must be told apart.
double clsCespiti::GetPercDeducFisc(const Variant& c) { return Numero(cn, QStringLiteral("PercDeducFisc"), c); }
double clsCespiti::GetLimiteAmmortizzFisc(const Variant& c) { return Numero(cn, QStringLiteral("LimiteAmmortizzFisc"), c); }
double clsCespiti::GetPercAmmOrdFisc(const Variant& c) { return Numero(cn, QStringLiteral("PercAmmOrdFisc"), c); }
double clsCespiti::GetPercAmmAntFisc(const Variant& c) { return Numero(cn, QStringLiteral("PercAmmAntFisc"), c); }
double clsCespiti::GetPercAmmOrdCiv(const Variant& c) { return Numero(cn, QStringLiteral("PercAmmOrdCiv"), c); }
double clsCespiti::GetPercAmmAntCiv(const Variant& c) { return Numero(cn, QStringLiteral("PercAmmAntCiv"), c); }
bool clsCespiti::GetFlagAmmIntegraleFisc(const Variant& c) { return Flag(cn, QStringLiteral("FlagAmmIntegraleFisc"), c); }
bool clsCespiti::GetFlagManutenzioneContr(const Variant& c) { return Flag(cn, QStringLiteral("FlagManutenzioneContr"), c); }

bool clsCespiti::ExistCodice(const Variant& codiceCespite, Variant* DescrizioneCespite) {
    // The caller's pointer is handed on, so one call can answer both whether the code exists and
    // what its description is.
    return registry::Esiste(cn, kTabella, PerCodice(codiceCespite), kDescrizione, DescrizioneCespite);
}

} // namespace ravo
