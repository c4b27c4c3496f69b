// Banks and branches: the master-data pattern over the two-level [Banche Clienti].
// Three readings of an empty branch code are in use: exactly '' (opening, saving,
// navigation, deleting branches), '' or Null (look-ups), and neither (branches).
#include "registry/clsBanche.h"
#include "registry/Anagrafica.h"
#include "runtime/VbRuntime.h"

namespace ravo {

using registry::Chiave;

namespace {

// The bare table name, as the registry functions take it; the two columns below carry table and
// brackets because they go into conditions. Where a registry function wants a plain column name,
// as in Sposta and SalvaRecord, the unbracketed "Codice Banca" is written out instead.
const QString kTabella = QStringLiteral("Banche Clienti");
const QString kBanca = QStringLiteral("[Banche Clienti].[Codice Banca]");
const QString kAgenzia = QStringLiteral("[Banche Clienti].[Codice Agenzia]");
const QString kTitolo = QStringLiteral("Banche/Agenzie");
const QString kDescrizione = QStringLiteral("Descrizione");

// The exact key of one row, for opening and saving. Both codes are compared as given, so an empty
// branch code reaches the row stored with '' and not one stored with Null.
Chiave Riga(const Variant& banca, const Variant& agenzia) {
    return Chiave().Uguale(kBanca, banca).Uguale(kAgenzia, agenzia);
}
// The tolerant key of the look-ups: Testo lets an empty code match '' as well as Null, so a
// description is still found on a row whose branch code was never filled.
Chiave RigaVuotaONull(const Variant& banca, const Variant& agenzia) {
    return Chiave().Testo(kBanca, banca).Testo(kAgenzia, agenzia);
}
// In SQL a comparison with Null is not true, so a row with a Null branch code falls outside this
// key just as the '' row does. Opening the branches and deleting them share this one condition and
// so cover the same rows.
Chiave Agenzie(const Variant& banca) {
    return Chiave().Uguale(kBanca, banca).Sql(kAgenzia + QStringLiteral(" <> ''"));
}
bool Vuoto(const Variant& v) { return vb::AsText(v).isEmpty(); }

} // namespace

bool clsBanche::LocalizzaRecord(db::Recordset& T, const Variant& Codice_Banca, const Variant& Codice_Agenzia,
                                const Variant& clientID, qint32 hWnd) {
    return registry::LocalizzaRecord(T, cn, kTabella, Riga(Codice_Banca, Codice_Agenzia), clientID, hWnd);
}

bool clsBanche::LocalizzaRecordAgenzie(db::Recordset& T, const Variant& Codice_Banca) {
    return registry::LocalizzaDettagli(T, cn, kTabella, Agenzie(Codice_Banca), kBanca + QStringLiteral(", ") + kAgenzia);
}

bool clsBanche::SalvaRecord(const Variant& Codice_Banca, const Variant& Codice_Agenzia, const Variant& Descrizione,
                            const Variant& codice_ABI, const Variant& codice_CAB, const Variant& Codice_BIC,
                            const Variant& Libero_1, const Variant& Libero_2, const Variant& clientID, qint32 hWnd,
                            bool& Cancel, bool NoPrompt) {
    // The two codes appear twice: in the key that finds the row and among the values, so that a
    // new row receives its own key. Both must come from the same arguments.
    return registry::SalvaRecord(cn, kTabella, Riga(Codice_Banca, Codice_Agenzia),
                                 {{QStringLiteral("Codice Banca"), Codice_Banca},
                                  {QStringLiteral("Codice Agenzia"), Codice_Agenzia},
                                  {kDescrizione, Descrizione},
                                  {QStringLiteral("Codice ABI"), codice_ABI},
                                  {QStringLiteral("Codice CAB"), codice_CAB},
                                  {QStringLiteral("Codice BIC"), Codice_BIC},
                                  {QStringLiteral("Libero 1"), Libero_1},
                                  {QStringLiteral("Libero 2"), Libero_2}},
                                 clientID, hWnd, Cancel, NoPrompt);
}

bool clsBanche::CancellaRecord(const Variant& Codice_Banca) {
    // The key names the bank alone, which is what makes the branches go with the bank row. The
    // count of deleted rows is not looked at, so a bank that does not exist also gives True.
    registry::Cancella(cn, kTabella, Chiave().Uguale(kBanca, Codice_Banca));
    return true;
}

bool clsBanche::CancellaRecordAgenzie(const Variant& Codice_Banca) {
    registry::Cancella(cn, kTabella, Agenzie(Codice_Banca));
    return true;
}

bool clsBanche::RecordSuccessivo(Variant& Codice_Banca) {
    // A bank with two branches has three rows under one code; the condition on the empty branch
    // code leaves one, so a step moves to another bank instead of meeting the same code again.
    return registry::Sposta(cn, kTabella, QStringLiteral("Codice Banca"), Codice_Banca, true,
                            Chiave().Sql(kAgenzia + QStringLiteral(" = ''")));
}

bool clsBanche::RecordPrecedente(Variant& Codice_Banca) {
    return registry::Sposta(cn, kTabella, QStringLiteral("Codice Banca"), Codice_Banca, false,
                            Chiave().Sql(kAgenzia + QStringLiteral(" = ''")));
}

Variant clsBanche::GetDescrizioneBanca(const Variant& Codice_Banca, const Variant& Codice_Agenzia, bool* Cancel,
                                       modRavoServer::Controllo* ControlloDaSelezionare) {
    // The warning is asked for when at least one code has text. With both empty, a missing row is
    // not worth a message, since the user has simply typed nothing yet.
    return registry::Descrizione(cn, kTabella, kDescrizione, RigaVuotaONull(Codice_Banca, Codice_Agenzia),
                                 !Vuoto(Codice_Banca) || !Vuoto(Codice_Agenzia), kTitolo, Cancel,
                                 ControlloDaSelezionare);
}

Variant clsBanche::GetDescrizioneAgenzia(const Variant& Codice_Banca, const Variant& Codice_Agenzia, bool* Cancel,
                                         modRavoServer::Controllo* ControlloDaSelezionare) {
    // TestoNonVuoto keeps an empty branch code from falling back on the bank row, which is the
    // difference from GetDescrizioneBanca. A bank code given with an empty branch code therefore
    // does not warn.
    return registry::Descrizione(cn, kTabella, kDescrizione,
                                 Chiave().Testo(kBanca, Codice_Banca).TestoNonVuoto(kAgenzia, Codice_Agenzia),
                                 !Vuoto(Codice_Agenzia), kTitolo, Cancel, ControlloDaSelezionare);
}

bool clsBanche::ExistBanca(const Variant& Codice_Banca, Variant* Descrizione) {
    // There is no condition on the branch here. To ask for the bank row itself, use ExistCodice
    // with an empty branch code.
    return registry::Esiste(cn, kTabella, Chiave().Testo(kBanca, Codice_Banca), kDescrizione, Descrizione);
}

bool clsBanche::ExistCodice(const Variant& Codice_Banca, const Variant& Codice_Agenzia, Variant* Descrizione) {
    return registry::Esiste(cn, kTabella, RigaVuotaONull(Codice_Banca, Codice_Agenzia), kDescrizione, Descrizione);
}

Variant clsBanche::GetAbiBanca(const Variant& Codice_Banca) {
    // The branch code is fixed to the empty one, so the value is read from the bank row, whereas
    // CAB and BIC follow the branch the caller names.
    return registry::Colonna(cn, kTabella, QStringLiteral("Codice ABI"), RigaVuotaONull(Codice_Banca, Variant(QString())),
                             Variant(QString()));
}

Variant clsBanche::GetCabBanca(const Variant& Codice_Banca, const Variant& Codice_Agenzia) {
    return registry::Colonna(cn, kTabella, QStringLiteral("Codice CAB"), RigaVuotaONull(Codice_Banca, Codice_Agenzia),
                             Variant(QString()));
}

Variant clsBanche::GetBICBanca(const Variant& Codice_Banca, const Variant& Codice_Agenzia) {
    return registry::Colonna(cn, kTabella, QStringLiteral("Codice BIC"), RigaVuotaONull(Codice_Banca, Codice_Agenzia),
                             Variant(QString()));
}

} // namespace ravo
