// clsBancheAzienda: company banks and virtual stamp duty.
#include "clsBancheAzienda.h"
#include "SetupUtil.h"
#include "core/modComuniRavo.h"
#include "core/modRavoServer.h"
#include "runtime/VbRuntime.h"

namespace ravo {

using setup::Colonna;
using setup::Testo;

namespace {

// Keeps the company's banks and the quantities of stamps used at each, both addressed by bank code
// plus agency code. Lookups, saves and deletes append the same key condition to their SQL and bind
// the two codes as text. Quantities are stored in one row for each bank and stamp value, and
// saving a value again adds to its row. The methods that replace a bank's stamps therefore delete
// first and insert afterwards, inside a transaction that a false result or an exception undoes.
const QString kWhereBanca = QStringLiteral(" WHERE [Codice Banca]=? AND [Codice Agenzia]=?");

// The order must follow the question marks in kWhereBanca: bank, then agency. A query with a
// further condition adds its value after these two, as SalvaRecordBolliUtilizzati does.
std::vector<Variant> Chiave(const Variant& banca, const Variant& agenzia) {
    return {Variant(vb::AsText(banca)), Variant(vb::AsText(agenzia))};
}

// Links each column to the member that supplies it. The two key columns are included, so a new row
// gets its key from the same list as its data.
const Colonna<DatiBancaAzienda> kColonne[] = {
    {"Codice Banca", &DatiBancaAzienda::Codice_Banca},
    {"Codice Agenzia", &DatiBancaAzienda::Codice_Agenzia},
    {"Descrizione", &DatiBancaAzienda::Descrizione},
    {"Località", &DatiBancaAzienda::Localita},
    {"Codice ABI", &DatiBancaAzienda::codice_ABI},
    {"Codice CAB", &DatiBancaAzienda::codice_CAB},
    {"Codice BIC", &DatiBancaAzienda::Codice_BIC},
    {"Sottoconto Banca sbf", &DatiBancaAzienda::Sottoconto_Banca_sbf},
    {"Sottoconto Banca cc", &DatiBancaAzienda::Sottoconto_Banca_cc},
    {"Note", &DatiBancaAzienda::Note},
    {"Codice SIA", &DatiBancaAzienda::Codice_SIA},
    {"Riferimento mittente", &DatiBancaAzienda::Riferimento_mittente},
    {"Conto ordinante", &DatiBancaAzienda::conto_ordinante},
    {"Firma azienda", &DatiBancaAzienda::Firma_azienda},
    {"Intendenza", &DatiBancaAzienda::Intendenza},
    {"Numero autorizzazione", &DatiBancaAzienda::Numero_autorizzazione},
    {"Data autorizzazione", &DatiBancaAzienda::Data_autorizzazione},
    {"Plafond", &DatiBancaAzienda::Plafond},
    {"IBAN", &DatiBancaAzienda::IBAN},
    {"BBAN", &DatiBancaAzienda::BBAN},
    {"CodiceCUC", &DatiBancaAzienda::CodiceCUC},
};
// Catches an entry added or lost in the table above, not a member tied to the wrong column.
static_assert(std::size(kColonne) == 21);

// A column of the bank's row: (found, value as text).
std::pair<bool, QString> ColonnaBanca(const db::ConnectionPtr& cn, const QString& colonna, const Variant& banca,
                                      const Variant& agenzia) {
    db::Recordset rs;
    rs.Open(QStringLiteral("SELECT [%1] FROM [Banche Azienda]").arg(colonna) + kWhereBanca, cn,
            db::LockType::ReadOnly, Chiave(banca, agenzia));
    // The flag is needed because an existing bank may have an empty column: {true, ""} and {false,
    // ""} carry the same text but mean different things to ExistCodice and GetDescrizioneBanca.
    if (rs.Eof()) return {false, QString()};
    return {true, Testo(rs, colonna)};
}

bool Sposta(const db::ConnectionPtr& cn, Variant& banca, Variant& agenzia, bool avanti) {
    // Both codes are joined and compared as one string, in the same form as the SQL expression.
    // With 01/001, 01/002 and 02/001 stored, going forward from 01/002 looks for the smallest key
    // above "01002" and finds 02/001; going back finds 01/001.
    const QString chiave = vb::AsText(banca) + vb::AsText(agenzia);
    const QString ordine = avanti ? QStringLiteral("ASC") : QStringLiteral("DESC");
    db::Recordset rs;
    if (chiave.trimmed().isEmpty()) {
        // With no current bank, "next" is the last bank and "previous" the first.
        rs.Open(QStringLiteral("SELECT [Codice Banca], [Codice Agenzia] FROM [Banche Azienda] "
                               "ORDER BY [Codice Banca] || [Codice Agenzia] %1 LIMIT 1")
                    .arg(avanti ? QStringLiteral("DESC") : QStringLiteral("ASC")),
                cn);
    } else {
        // The comparison and the sort direction must change together: ">" with ASC or "<" with
        // DESC puts the nearest neighbour first, and LIMIT 1 takes it. The strict comparison keeps
        // the current bank from being returned again.
        rs.Open(QStringLiteral("SELECT [Codice Banca], [Codice Agenzia] FROM [Banche Azienda] "
                               "WHERE [Codice Banca] || [Codice Agenzia] %1 ? "
                               "ORDER BY [Codice Banca] || [Codice Agenzia] %2 LIMIT 1")
                    .arg(avanti ? QStringLiteral(">") : QStringLiteral("<"), ordine),
                cn, db::LockType::ReadOnly, {Variant(chiave)});
    }
    // At either end of the list the caller's codes stay untouched, so it remains on the current
    // bank.
    if (rs.Eof()) return false;
    banca = rs.Fields(QStringLiteral("Codice Banca")).Value();
    agenzia = rs.Fields(QStringLiteral("Codice Agenzia")).Value();
    return true;
}

} // namespace

bool clsBancheAzienda::LocalizzaRecord(db::Recordset& T, const Variant& Codice_Banca, const Variant& Codice_Agenzia,
                                       const Variant& clientID, qint32 hWnd) {
    return setup::LocalizzaEMarca(T, cn, QStringLiteral("SELECT * FROM [Banche Azienda]") + kWhereBanca,
                                  Chiave(Codice_Banca, Codice_Agenzia), clientID, hWnd);
}

bool clsBancheAzienda::SalvaRecord(const DatiBancaAzienda& valori, const Variant& clientID, qint32 hWnd,
                                   bool& Cancel) {
    db::Recordset rs;
    // The row is looked up with the codes in valori, the same ones that are then written. Saving
    // with a changed code therefore addresses another row and leaves the one under the old code
    // alone.
    rs.Open(QStringLiteral("SELECT * FROM [Banche Azienda]") + kWhereBanca, cn, db::LockType::Optimistic,
            Chiave(valori.Codice_Banca, valori.Codice_Agenzia));
    return setup::SalvaRiga(rs, setup::Assegnazioni(valori, kColonne), clientID, hWnd, Cancel, true);
}

bool clsBancheAzienda::LocalizzaRecordBolliUtilizzati(db::Recordset& T, const Variant& Codice_Banca,
                                                      const Variant& Codice_Agenzia, const Variant& clientID,
                                                      qint32 hWnd) {
    // Rows with a zero stamp value are left out. The key condition fixes both codes, so the
    // visible order is by rising stamp value.
    return setup::LocalizzaEMarca(T, cn,
                                  QStringLiteral("SELECT * FROM [Bolli Utilizzati]") + kWhereBanca +
                                      QStringLiteral(" AND [Valore bollo]<>0 "
                                                     "ORDER BY [Codice Banca], [Codice Agenzia], [Valore bollo]"),
                                  Chiave(Codice_Banca, Codice_Agenzia), clientID, hWnd);
}

bool clsBancheAzienda::SalvaRecordBolliUtilizzati(const Variant& Codice_Banca, const Variant& Codice_Agenzia,
                                                  const Variant& Valore_bollo, const Variant& Qta_bollo,
                                                  const Variant& clientID, qint32 hWnd, bool& Cancel) {
    // Converted once and used both to search and to write, so the stored value is the one a later
    // call will search for.
    const Currency valore = modComuniRavo::ConvertiInCurrency(Valore_bollo);
    std::vector<Variant> params = Chiave(Codice_Banca, Codice_Agenzia);
    params.emplace_back(valore);
    db::Recordset rs;
    rs.Open(QStringLiteral("SELECT * FROM [Bolli Utilizzati]") + kWhereBanca + QStringLiteral(" AND [Valore bollo]=?"),
            cn, db::LockType::Optimistic, params);
    // For a new row the caller's quantity is written as it is; for an existing one it is replaced
    // below by the sum. With 3 already stored and 2 passed in, the row ends at 5.
    Variant qta = Qta_bollo;
    if (!rs.Eof()) {
        // Reported, never asked: the caller holds the transaction; its save
        // routine asks once that is rolled back.
        if (modRavoServer::RecordVariato(rs, clientID, hWnd)) {
            // Cancel tells the caller why the save stopped, and the false result makes
            // SalvaBolliUtilizzati roll back its transaction.
            rs.Close();
            Cancel = true;
            return false;
        }
        // The quantity added is read as the column reads it, so that a value that is no
        // number fails here as it does for a new row, instead of adding nothing.
        const Variant aggiunta = setup::ValorePerColonna(rs.Fields(QStringLiteral("Qta bollo")), Qta_bollo,
                                                         QStringLiteral("Qta bollo"));
        // An empty stored quantity counts as 0, so the sum is then just the quantity added.
        qta = Variant(modComuniRavo::ConvertiInLong(setup::Campo(rs, QStringLiteral("Qta bollo"), Variant(0))) +
                      modComuniRavo::ConvertiInLong(aggiunta));
    }
    // Takes the place of the caller's Cancel in the save step, so in this method Cancel is set
    // only by the changed-record check above.
    bool nessunaDomanda = false;
    return setup::SalvaRiga(rs,
                            {{QStringLiteral("Qta bollo"), qta},
                             {QStringLiteral("Codice Banca"), Codice_Banca},
                             {QStringLiteral("Codice Agenzia"), Codice_Agenzia},
                             {QStringLiteral("Valore bollo"), Variant(valore)}},
                            clientID, hWnd, nessunaDomanda, false);
}

bool clsBancheAzienda::CancellaRecord(const Variant& Codice_Banca, const Variant& Codice_Agenzia) {
    // True only if a row was deleted. The bank's rows in [Bolli Utilizzati] are not touched;
    // CancellaRecordBolliUtilizzati removes those.
    return cn->Execute(QStringLiteral("DELETE FROM [Banche Azienda]") + kWhereBanca,
                       Chiave(Codice_Banca, Codice_Agenzia)) > 0;
}

bool clsBancheAzienda::CancellaRecordBolliUtilizzati(const Variant& Codice_Banca, const Variant& Codice_Agenzia) {
    // The number of deleted rows is ignored, since a bank with no stamps is a normal case; a
    // failure shows only as an exception.
    cn->Execute(QStringLiteral("DELETE FROM [Bolli Utilizzati]") + kWhereBanca, Chiave(Codice_Banca, Codice_Agenzia));
    return true;
}

bool clsBancheAzienda::RecordSuccessivo(Variant& Codice_Banca, Variant& Codice_Agenzia) {
    return Sposta(cn, Codice_Banca, Codice_Agenzia, true);
}

bool clsBancheAzienda::RecordPrecedente(Variant& Codice_Banca, Variant& Codice_Agenzia) {
    return Sposta(cn, Codice_Banca, Codice_Agenzia, false);
}

bool clsBancheAzienda::ExistCodice(const Variant& Codice_Banca, const Variant& Codice_Agenzia, Variant* Descrizione) {
    const auto [trovata, descrizione] = ColonnaBanca(cn, QStringLiteral("Descrizione"), Codice_Banca, Codice_Agenzia);
    // Written even when the bank is not found, so the caller's variable then becomes empty and
    // does not keep an old description.
    if (Descrizione) *Descrizione = descrizione;
    return trovata;
}

Variant clsBancheAzienda::GetDescrizioneBanca(const Variant& Codice_Banca, const Variant& Codice_Agenzia,
                                              bool* Cancel, modRavoServer::Controllo* ControlloDaSelezionare) {
    const auto [trovata, descrizione] = ColonnaBanca(cn, QStringLiteral("Descrizione"), Codice_Banca, Codice_Agenzia);
    if (trovata) return Variant(descrizione);
    // An empty bank code means that nothing was chosen and gives empty text without a message.
    // Only a code that was entered but does not exist is reported, and the message and the
    // highlighting each depend on their own optional pointer.
    if (!vb::AsText(Codice_Banca).isEmpty()) {
        if (Cancel) modRavoServer::MsgCodiceInesistente(*Cancel, QStringLiteral("Banca Azienda"));
        if (ControlloDaSelezionare) modRavoServer::EvidenziaControllo(*ControlloDaSelezionare);
    }
    return Variant(QString());
}

Variant clsBancheAzienda::GetSottocontoBanca(const Variant& Codice_Banca, const Variant& Codice_Agenzia) {
    // A bank that does not exist and a bank without an account both give empty text; ExistCodice
    // tells them apart.
    return Variant(ColonnaBanca(cn, QStringLiteral("Sottoconto Banca cc"), Codice_Banca, Codice_Agenzia).second);
}

Variant clsBancheAzienda::GetSottocontoBancaSBF(const Variant& Codice_Banca, const Variant& Codice_Agenzia) {
    return Variant(ColonnaBanca(cn, QStringLiteral("Sottoconto Banca sbf"), Codice_Banca, Codice_Agenzia).second);
}

bool clsBancheAzienda::AzzeraProgressiviBolliVirtuali() {
    // Applies to every bank, as neither statement has a condition. The transaction keeps the two
    // resets together: if the delete fails, the [Plafond] values return as well.
    return setup::InTransazione(cn, [&] {
        cn->Execute(QStringLiteral("UPDATE [Banche Azienda] SET [Plafond]=0"));
        cn->Execute(QStringLiteral("DELETE FROM [Bolli Utilizzati]"));
        return true;
    });
}

bool clsBancheAzienda::GetDatiBancaAziendaGenerazioneFlussi(Variant Codice_Banca, Variant Codice_Agenzia,
                                                            Variant& Codice_SIA, Variant& codice_ABI,
                                                            Variant& codice_CAB, Variant& conto_ordinante,
                                                            Variant& Firma_azienda, Variant& IBAN, Variant& BBAN,
                                                            Variant& CodiceCUC, Variant& Codice_BIC) {
    db::Recordset rs;
    rs.Open(QStringLiteral("SELECT * FROM [Banche Azienda]") + kWhereBanca, cn, db::LockType::ReadOnly,
            Chiave(Codice_Banca, Codice_Agenzia));
    const bool trovata = !rs.Eof();
    // Each column name is paired with the address of the caller's output, so one loop fills them
    // all or, without a row, empties them all. The names are plain ASCII, which fromLatin1 reads
    // correctly; an accented name would need fromUtf8.
    const std::pair<const char*, Variant*> uscite[] = {
        {"Codice SIA", &Codice_SIA}, {"Codice ABI", &codice_ABI}, {"Codice CAB", &codice_CAB},
        {"Conto ordinante", &conto_ordinante}, {"Firma azienda", &Firma_azienda}, {"IBAN", &IBAN},
        {"BBAN", &BBAN}, {"CodiceCUC", &CodiceCUC}, {"Codice BIC", &Codice_BIC}};
    for (const auto& [colonna, uscita] : uscite)
        *uscita = trovata ? Testo(rs, QString::fromLatin1(colonna)) : QString();
    return trovata;
}

bool clsBancheAzienda::SalvaBolliUtilizzati(const Variant& Codice_Banca, const Variant& Codice_Agenzia,
                                            const std::vector<RigaBolli>& righe, const Variant& clientID,
                                            qint32 hWnd, bool& Cancel) {
    return setup::InTransazione(cn, [&] {
        // The delete must come first because the save adds to what it finds: without it, saving
        // the same list twice would double the quantities. Lines sharing a stamp value are merged,
        // so quantities 3 and 4 for one value end as a single row with 7.
        CancellaRecordBolliUtilizzati(Codice_Banca, Codice_Agenzia);
        for (const auto& r : righe)
            if (!SalvaRecordBolliUtilizzati(Codice_Banca, Codice_Agenzia, r.Valore_bollo, r.Qta_bollo, clientID, hWnd,
                                            Cancel))
                return false;
        return true;
    });
}

bool clsBancheAzienda::SalvaRecordConBolli(const DatiBancaAzienda& valori, const std::vector<RigaBolli>& righe,
                                           const Variant& clientID, qint32 hWnd, bool& Cancel) {
    // The inner call opens its own transaction, which becomes a savepoint inside this one. The
    // bank is saved first and the stamps only if that succeeded; if the stamps fail, the bank row
    // is rolled back too. Cancel is an ordinary variable, so it keeps its value after the rollback
    // and the caller can still read it.
    return setup::InTransazione(cn, [&] {
        return SalvaRecord(valori, clientID, hWnd, Cancel) &&
               SalvaBolliUtilizzati(valori.Codice_Banca, valori.Codice_Agenzia, righe, clientID, hWnd, Cancel);
    });
}

} // namespace ravo
