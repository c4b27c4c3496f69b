// Fixed-asset categories: the master-data pattern over [CespitiCategorie].
#include "assets/clsCespitiCategorie.h"
#include "assets/CespitiComune.h"
#include "core/modComuniRavo.h"
#include "registry/Anagrafica.h"
#include "runtime/VbRuntime.h"

namespace ravo {

using registry::Chiave;

namespace {

// These names go to the registry helpers without brackets; the condition built in PerCodice spells
// out table and column in bracketed form itself.
const QString kTabella = QStringLiteral("CespitiCategorie");
const QString kCodice = QStringLiteral("CodiceCategoria");
const QString kDescrizione = QStringLiteral("DescrizioneCategoria");

// The single definition of how a category is found: lookup, save, delete and the single-value
// reads share it, so a change to the key is made here alone.
Chiave PerCodice(const Variant& codice) {
    return Chiave().Uguale(QStringLiteral("[CespitiCategorie].[CodiceCategoria]"), codice);
}

} // namespace

bool clsCespitiCategorie::LocalizzaTuttiRecord(db::Recordset& T) {
    // A recordset still open from an earlier call is closed first, so the caller can reload the
    // list into the same object.
    if (T.IsOpen()) T.Close();
    T.Open(QStringLiteral("SELECT [CodiceCategoria], [DescrizioneCategoria], [PercAmmOrdFisc], [PercAmmAntFisc], "
                          "[PercAmmOrdCiv], [PercAmmAntCiv], [IndNatura], [SottCostoAmmOrd], [SottFondoAmmOrd], "
                          "[SottCostoAmmAnt], [SottFondoAmmAnt] FROM [CespitiCategorie] ORDER BY [CodiceCategoria]"),
           cn, db::LockType::Optimistic);
    return !T.Eof();
}

bool clsCespitiCategorie::LocalizzaRecord(db::Recordset& T, const Variant& codiceCategoria, const Variant& clientID,
                                          qint32 hWnd) {
    return registry::LocalizzaRecord(T, cn, kTabella, PerCodice(codiceCategoria), clientID, hWnd);
}

// The arguments are nearly all Variants, so two swapped ones still compile. Note the order:
// indNatura comes after the four rates here, but before them in GetParametriCategoria.
bool clsCespitiCategorie::SalvaRecord(const Variant& codiceCategoria, const Variant& DescrizioneCategoria,
                                      const Variant& percAmmOrdFisc, const Variant& percAmmAntFisc,
                                      const Variant& PercAmmOrdCiv, const Variant& PercAmmAntCiv,
                                      const Variant& indNatura, const Variant& SottCostoAmmOrd,
                                      const Variant& SottFondoAmmOrd, const Variant& SottCostoAmmAnt,
                                      const Variant& SottFondoAmmAnt, const Variant& clientID, qint32 hWnd,
                                      bool& Cancel, bool NoPrompt) {
    // The search condition and the stored code both come from codiceCategoria, so one call cannot
    // look for one category and write the code of another. The other values are passed on as
    // received, with no conversion here.
    return registry::SalvaRecord(cn, kTabella, PerCodice(codiceCategoria),
                                 {{kCodice, codiceCategoria},
                                  {kDescrizione, DescrizioneCategoria},
                                  {QStringLiteral("PercAmmOrdFisc"), percAmmOrdFisc},
                                  {QStringLiteral("PercAmmAntFisc"), percAmmAntFisc},
                                  {QStringLiteral("PercAmmOrdCiv"), PercAmmOrdCiv},
                                  {QStringLiteral("PercAmmAntCiv"), PercAmmAntCiv},
                                  {QStringLiteral("IndNatura"), indNatura},
                                  {QStringLiteral("SottCostoAmmOrd"), SottCostoAmmOrd},
                                  {QStringLiteral("SottFondoAmmOrd"), SottFondoAmmOrd},
                                  {QStringLiteral("SottCostoAmmAnt"), SottCostoAmmAnt},
                                  {QStringLiteral("SottFondoAmmAnt"), SottFondoAmmAnt}},
                                 clientID, hWnd, Cancel, NoPrompt);
}

// Nothing is caught here, so a failed delete reaches the caller as an exception and not as False.
bool clsCespitiCategorie::CancellaRecord(const Variant& codiceCategoria) {
    registry::Cancella(cn, kTabella, PerCodice(codiceCategoria));
    return true;
}

// The last argument gives the direction: true here for the next code, false in RecordPrecedente
// for the one before.
bool clsCespitiCategorie::RecordSuccessivo(Variant& codiceCategoria) {
    return registry::Sposta(cn, kTabella, kCodice, codiceCategoria, true);
}

bool clsCespitiCategorie::RecordPrecedente(Variant& codiceCategoria) {
    return registry::Sposta(cn, kTabella, kCodice, codiceCategoria, false);
}

Variant clsCespitiCategorie::GetDescrizioneCategoria(const Variant& codiceCategoria, bool* Cancel,
                                                     modRavoServer::Controllo* ControlloDaSelezionare) {
    // The flag tells the helper whether a code was given at all, so that a blank code can be told
    // from an unknown one. The text is not trimmed here.
    return registry::Descrizione(cn, kTabella, kDescrizione, PerCodice(codiceCategoria),
                                 !vb::AsText(codiceCategoria).isEmpty(), QStringLiteral("Categoria cespiti"), Cancel,
                                 ControlloDaSelezionare);
}

bool clsCespitiCategorie::GetParametriCategoria(const Variant& codiceCategoria, Variant& DescrizioneCategoria,
                                                Variant& indNatura, Variant& percAmmOrdFisc, Variant& percAmmAntFisc,
                                                Variant& PercAmmOrdCiv, Variant& PercAmmAntCiv,
                                                Variant& SottCostoAmmOrd, Variant& SottFondoAmmOrd,
                                                Variant& SottCostoAmmAnt, Variant& SottFondoAmmAnt) {
    db::Recordset rs;
    const Chiave chiave = PerCodice(codiceCategoria);
    // The condition text and its values must come from the same Chiave, since Parametri() fills
    // the placeholders that Where() puts in the SQL.
    rs.Open(QStringLiteral("SELECT * FROM [CespitiCategorie]") + chiave.Where(), cn, db::LockType::ReadOnly,
            chiave.Parametri());
    const bool trovata = !rs.Eof();
    const Variant vuoto{QString()};
    const Variant zero{0};
    // Both lambdas test trovata before touching the recordset, because with no row there is no
    // field to read. They differ in the default alone: empty text for descriptions and accounts, 0
    // for nature and rates.
    auto testo = [&](const char* c) { return trovata ? registry::Campo(rs, QString::fromLatin1(c), vuoto) : vuoto; };
    auto numero = [&](const char* c) { return trovata ? registry::Campo(rs, QString::fromLatin1(c), zero) : zero; };
    // All ten outputs are assigned on both paths, so no value of a previous category survives in
    // the caller's variables. A missing category gives indNatura 0, the same as a stored 0, so the
    // return value must be tested.
    DescrizioneCategoria = testo("DescrizioneCategoria");
    indNatura = numero("IndNatura");
    percAmmOrdFisc = numero("PercAmmOrdFisc");
    percAmmAntFisc = numero("PercAmmAntFisc");
    PercAmmOrdCiv = numero("PercAmmOrdCiv");
    PercAmmAntCiv = numero("PercAmmAntCiv");
    SottCostoAmmOrd = testo("SottCostoAmmOrd");
    SottFondoAmmOrd = testo("SottFondoAmmOrd");
    SottCostoAmmAnt = testo("SottCostoAmmAnt");
    SottFondoAmmAnt = testo("SottFondoAmmAnt");
    return trovata;
}

bool clsCespitiCategorie::ExistCespitiCategoria(const Variant& codiceCategoria) {
    // The null pointer says that the description read along the way is not wanted, just whether
    // the row exists.
    return registry::Esiste(cn, kTabella, PerCodice(codiceCategoria), kDescrizione, nullptr);
}

bool clsCespitiCategorie::LoadCategorieInCombo(modRavoServer::Lista& Combo) {
    // The query has no ORDER BY, unlike LocalizzaTuttiRecord, so callers must not count on the
    // entries arriving by code.
    return cespiti::CaricaCodiciInLista(cn, QStringLiteral("SELECT [CodiceCategoria], [DescrizioneCategoria] FROM [CespitiCategorie]"), Combo);
}

bool clsCespitiCategorie::AzzeraCespitiCategorie() { return registry::Azzera(cn, kTabella); }

// The default 0 is also a real nature, so the result alone cannot show that a category is missing;
// ExistCespitiCategoria can.
qint16 clsCespitiCategorie::GetIndNatura(const Variant& codiceCategoria) {
    return static_cast<qint16>(
        vb::CLng(registry::Colonna(cn, kTabella, QStringLiteral("IndNatura"), PerCodice(codiceCategoria), Variant(0))));
}

} // namespace ravo
