// Customers and suppliers: the master-data pattern over two tables of one layout,
// with the five save blocks, the balances and the look-ups.
#include "registry/clsClientiFornitori.h"
#include "core/SegretiAzienda.h"
#include "core/modComuniRavo.h"
#include "registry/Anagrafica.h"
#include "runtime/RuntimeError.h"
#include "runtime/VbRuntime.h"
#include <iterator>
#include <optional>

namespace ravo {

using registry::Assegnazione;
using registry::Chiave;
using registry::ColonnaDi;

namespace {

// Both archives call their key column this way, suppliers included, so one constant serves the two
// tables. SalvaRecordCompleto also compares column names with it to recognise the key inside a
// block.
const QString kCodice = QStringLiteral("Codice Cliente");
const QString kPasswordWeb = QStringLiteral("Password Web");

// The archive of the indicator ("C" or "F", compared exactly).
std::optional<QString> TabellaSe(const Variant& ind) {
    // No trimming and no change of case: "c" or " C" gives no table. Callers that may hold padded
    // text must trim first, as RagioneSocialeSilenziosa does. The result is one of two fixed
    // literals, which matters because a table name is pasted into the SQL text and cannot be bound
    // as a parameter.
    const QString i = vb::AsText(ind);
    if (i == QLatin1String("C")) return QStringLiteral("Anagrafica Clienti");
    if (i == QLatin1String("F")) return QStringLiteral("Anagrafica Fornitori");
    return std::nullopt;
}

// The strict form of TabellaSe, for operations that make no sense without an archive: it throws
// before any SQL is run, so a bad indicator leaves the data untouched. Look-ups that should answer
// "nothing" to a bad indicator call TabellaSe themselves and test the result.
QString Tabella(const Variant& ind) {
    const auto t = TabellaSe(ind);
    if (!t)
        throw RuntimeError(err::InvalidProcedureCall,
                           QStringLiteral("Indicatore cliente/fornitore non valido: \"%1\" (atteso \"C\" o \"F\").")
                               .arg(vb::AsText(ind)),
                           QStringLiteral("clsClientiFornitori"));
    return *t;
}

// The column is qualified with the table name, so the key must be built from the same table that
// the statement reads or writes. That is why callers keep the result of Tabella in a local and use
// it for both.
Chiave PerCodice(const QString& tabella, const Variant& codice) {
    return Chiave().Uguale(QStringLiteral("[%1].[Codice Cliente]").arg(tabella), codice);
}

// The code, and the ledger sub-account when one is given (Empty = omitted).
Chiave PerCodiceESottoconto(const QString& tabella, const Variant& codice, const Variant& sottoconto) {
    Chiave chiave = PerCodice(tabella, codice);
    // The test is on the Variant itself and not on its text: only an argument left out drops the
    // condition. With code "000123" and sub-account "14010001", the row must match both; with the
    // sub-account omitted, the code is enough.
    if (!sottoconto.isEmpty()) chiave.Uguale(QStringLiteral("[%1].[SottocontoApparten]").arg(tabella), sottoconto);
    return chiave;
}

// A column of the row, trimmed, "" for Null and for a missing row.
Variant Colonna(const db::ConnectionPtr& cn, const QString& tabella, const QString& colonna, const Variant& codice) {
    // The fallback is an empty text, so the one-column getters built on this cannot tell a missing
    // row from an empty column. A caller that needs the difference has to use an Exist method, or
    // registry::Colonna with its found flag.
    return registry::Colonna(cn, tabella, colonna, PerCodice(tabella, codice), Variant(QString()));
}

// Each line pairs a database column with the member that supplies its value;
// registry::Assegnazioni turns the table into the list to write. The names are matched as text
// later: BloccoCommerciali looks for "aliquota" in exactly this spelling, and a rename here alone
// would leave the value unconverted without any error.
const ColonnaDi<CliForDatiCommerciali> kCommerciali[] = {
    {"Codice Cliente", &CliForDatiCommerciali::Codice_Cliente},
    {"Codice Iva", &CliForDatiCommerciali::CodiceIva},
    {"Descrizione Iva", &CliForDatiCommerciali::Descrizione_Iva},
    {"aliquota", &CliForDatiCommerciali::aliquota},
    {"Numero Esenzione", &CliForDatiCommerciali::Numero_Esenzione},
    {"Data Esenzione", &CliForDatiCommerciali::Data_Esenzione},
    {"Protocollo Esenzione", &CliForDatiCommerciali::Protocollo_Esenzione},
    {"Codice zona", &CliForDatiCommerciali::Codice_Zona},
    {"Codice sottozona", &CliForDatiCommerciali::Codice_Sottozona},
    {"Descrizione Zona", &CliForDatiCommerciali::Descrizione_Zona},
    {"Descrizione Sottozona", &CliForDatiCommerciali::Descrizione_Sottozona},
    {"Codice gruppo", &CliForDatiCommerciali::CodiceGruppo},
    {"Codice Pagamento", &CliForDatiCommerciali::Codice_Pagamento},
    {"Descrizione Pagamento", &CliForDatiCommerciali::Descrizione_Pagamento},
    {"1 Mese Escluso", &CliForDatiCommerciali::Mese_Escluso_1},
    {"2 Mese Escluso", &CliForDatiCommerciali::Mese_Escluso_2},
    {"Scadenza al", &CliForDatiCommerciali::Scadenza_al},
    {"Codice Banca", &CliForDatiCommerciali::Codice_Banca},
    {"Descrizione Banca", &CliForDatiCommerciali::Descrizione_Banca},
    {"Codice Agenzia", &CliForDatiCommerciali::Codice_Agenzia},
    {"Descrizione Agenzia", &CliForDatiCommerciali::Descrizione_Agenzia},
    {"Numero C/C", &CliForDatiCommerciali::numero_C_C},
    {"IBAN", &CliForDatiCommerciali::IBAN},
    {"BBAN", &CliForDatiCommerciali::BBAN},
    {"Numero Listino", &CliForDatiCommerciali::Numero_Listino},
    {"Descrizione Listino", &CliForDatiCommerciali::Descrizione_Listino},
    {"Codice valuta", &CliForDatiCommerciali::CodiceValuta},
    {"Sconto %", &CliForDatiCommerciali::Sconto_},
    {"Sconto2 %", &CliForDatiCommerciali::Sconto2_},
    {"Saldo", &CliForDatiCommerciali::Saldo},
    {"Fido", &CliForDatiCommerciali::Fido},
    {"Scaglione provvigioni", &CliForDatiCommerciali::Scaglione_provvigioni},
    {"Scaglione provvigioni subagente", &CliForDatiCommerciali::Scaglione_provvigioni_subagente},
    {"Provvigioni su ricavo", &CliForDatiCommerciali::Provvigioni_su_ricavo},
    {"Cod agente", &CliForDatiCommerciali::Cod_agente},
    {"Rag agente", &CliForDatiCommerciali::Rag_agente},
    {"Cod Subagente", &CliForDatiCommerciali::Cod_Subagente},
    {"Rag Subagente", &CliForDatiCommerciali::Rag_Subagente},
    {"Addebito spese incasso", &CliForDatiCommerciali::Addebito_spese_incasso},
    {"Addebito bolli in fattura", &CliForDatiCommerciali::Addebito_bolli_in_fattura},
    {"Scorporo iva", &CliForDatiCommerciali::Scorporo_iva},
    {"Fattura riepilogativa", &CliForDatiCommerciali::Fattura_riepilogativa},
    {"Stampa prezzi in DDT", &CliForDatiCommerciali::Stampa_prezzi_in_DDT},
    {"No stampa codart docven", &CliForDatiCommerciali::No_stampa_codart_docven},
    {"Gestione ultimi prezzi", &CliForDatiCommerciali::Gestione_ultimi_prezzi},
    {"Proposta ultimi prezzi", &CliForDatiCommerciali::Proposta_ultimi_prezzi},
    {"Note su documenti vendita", &CliForDatiCommerciali::Note_su_documenti_vendita},
    {"Note2", &CliForDatiCommerciali::Note2},
    {"ContrCostoRic", &CliForDatiCommerciali::ContrCostoRic},
    {"SottocontoApparten", &CliForDatiCommerciali::SottocontoApparten},
    {"Tipo soggetto allegati", &CliForDatiCommerciali::Tipo_soggetto_allegati},
    {"No su Allegati IVA", &CliForDatiCommerciali::No_su_allegati_IVA},
    {"Lingua", &CliForDatiCommerciali::Lingua},
    {"NumeroIscrizioneAlbo", &CliForDatiCommerciali::NumeroIscrizioneAlbo},
};
// Stops the build when a line is added or lost without updating the number. It does not check the
// pairing: two lines with their members swapped still count 54 and would write each value into the
// other column.
static_assert(std::size(kCommerciali) == 54);

// The registry block. The "Password Web" line holds the value as the caller gave it, so a list
// made from this table must not be written before that entry has been replaced by the result of
// SegretiAzienda::DaSalvare; both save paths do so.
const ColonnaDi<CliForDatiAnagrafici> kAnagrafici[] = {
    {"Codice Cliente", &CliForDatiAnagrafici::Codice_Cliente},
    {"Ragione Sociale", &CliForDatiAnagrafici::Ragione_Sociale},
    {"Ragione Sociale 2", &CliForDatiAnagrafici::Ragione_Sociale_2},
    {"Indirizzo", &CliForDatiAnagrafici::Indirizzo},
    {"Cap", &CliForDatiAnagrafici::Cap},
    {"Località", &CliForDatiAnagrafici::Località},
    {"Provincia", &CliForDatiAnagrafici::Provincia},
    {"Telefono", &CliForDatiAnagrafici::Telefono},
    {"Fax", &CliForDatiAnagrafici::Fax},
    {"Cellulare", &CliForDatiAnagrafici::Cellulare},
    {"Telefono2", &CliForDatiAnagrafici::Telefono2},
    {"Fax2", &CliForDatiAnagrafici::Fax2},
    {"Cellulare2", &CliForDatiAnagrafici::Cellulare2},
    {"Partita Iva", &CliForDatiAnagrafici::Partita_IVA},
    {"Codice Nazione", &CliForDatiAnagrafici::Codice_Nazione},
    {"Codice Fiscale", &CliForDatiAnagrafici::Codice_Fiscale},
    {"Persona Fisica", &CliForDatiAnagrafici::Persona_Fisica},
    {"Richiesta trattamento dati", &CliForDatiAnagrafici::Richiesta_trattamento_dati},
    {"Autorizzazione trattamento dati", &CliForDatiAnagrafici::Autorizzazione_trattamento_dati},
    {"Codice selezione", &CliForDatiAnagrafici::Codice_selezione},
    {"Libero1", &CliForDatiAnagrafici::Libero1},
    {"Libero2", &CliForDatiAnagrafici::Libero2},
    {"Libero3", &CliForDatiAnagrafici::Libero3},
    {"Libero4", &CliForDatiAnagrafici::Libero4},
    {"Libero5", &CliForDatiAnagrafici::Libero5},
    {"Libero6", &CliForDatiAnagrafici::Libero6},
    {"Libero7", &CliForDatiAnagrafici::Libero7},
    {"Libero8", &CliForDatiAnagrafici::Libero8},
    {"Libero9", &CliForDatiAnagrafici::Libero9},
    {"Libero10", &CliForDatiAnagrafici::Libero10},
    {"Contatto", &CliForDatiAnagrafici::Contatto},
    {"E-mail", &CliForDatiAnagrafici::E_mail},
    {"PEC", &CliForDatiAnagrafici::PEC},
    {"Sito Web", &CliForDatiAnagrafici::Sito_Web},
    {"User Web", &CliForDatiAnagrafici::User_Web},
    {"Password Web", &CliForDatiAnagrafici::Password_Web},
    {"Cognome", &CliForDatiAnagrafici::Cognome},
    {"Nome", &CliForDatiAnagrafici::Nome},
    {"Località nascita", &CliForDatiAnagrafici::Località_nascita},
    {"Provincia nascita", &CliForDatiAnagrafici::Provincia_nascita},
    {"Nazione nascita", &CliForDatiAnagrafici::Nazione_nascita},
    {"Nazione Domicilio", &CliForDatiAnagrafici::Nazione_domicilio},
    {"Data nascita", &CliForDatiAnagrafici::Data_nascita},
    {"Sesso", &CliForDatiAnagrafici::Sesso},
    {"Note", &CliForDatiAnagrafici::Note},
    {"Obsoleto", &CliForDatiAnagrafici::Obsoleto},
};
static_assert(std::size(kAnagrafici) == 46);

// Unlike the two tables above, this one has no key column, since the block is saved with the code
// as a separate argument. SalvaRecordDatiTrasporto therefore passes conChiave as false, and
// SalvaBlocco adds the code on a new row.
const ColonnaDi<CliForDatiTrasporto> kTrasporto[] = {
    {"Cod Aspetto Beni", &CliForDatiTrasporto::Cod_Aspetto_Beni},
    {"Des Aspetto Beni", &CliForDatiTrasporto::Des_Aspetto_Beni},
    {"Cod Porto", &CliForDatiTrasporto::Cod_Porto},
    {"Des Porto", &CliForDatiTrasporto::Des_Porto},
    {"Cod Mezzo", &CliForDatiTrasporto::Cod_Mezzo},
    {"Des Mezzo", &CliForDatiTrasporto::Des_Mezzo},
    {"Mezzo di trasporto", &CliForDatiTrasporto::Mezzo_di_trasporto},
    {"Cod Vettore", &CliForDatiTrasporto::Cod_Vettore},
    {"Rag Vettore", &CliForDatiTrasporto::Rag_Vettore},
    {"Codice Banca Azienda", &CliForDatiTrasporto::Codice_Banca_Azienda},
    {"Codice Agenzia Azienda", &CliForDatiTrasporto::Codice_Agenzia_Azienda},
    {"FlagVettore", &CliForDatiTrasporto::FlagVettore},
};
static_assert(std::size(kTrasporto) == 12);

// The order is a contract: opening progressive amounts follow the period ones, and within each
// group come opening, debit and credit. BloccoSaldi pairs its pointers with these positions and
// GetDareAvereSaldoClienteFornitore uses the indexes 0 to 5 in its sums, so reordering the names
// means changing both.
const char* const kSaldi[] = {"SaldoInizPeriodo",  "SaldoDarePeriodo",  "SaldoAverePeriodo",
                              "SaldoInizProgress", "SaldoDareProgress", "SaldoAvereProgress"};

// Replaces the value of one column of a block.
void Sostituisci(std::vector<Assegnazione>& valori, const QString& colonna, const Variant& valore) {
    // The comparison is exact, and a name that is not in the list changes nothing and raises
    // nothing. The entry keeps its place, so the write order stays that of the column table.
    for (auto& a : valori)
        if (a.colonna == colonna) a.valore = valore;
}

// The block's save; a block without the key column gets it first on a new row.
bool SalvaBlocco(const db::ConnectionPtr& cn, const Variant& ind, const Variant& codice,
                 const registry::Preparazione& blocco, bool conChiave, const Variant& clientID, qint32 hWnd,
                 bool& Cancel, bool NoPrompt) {
    // Resolving the table first makes a wrong indicator throw before the registry save begins.
    const QString tabella = Tabella(ind);
    return registry::SalvaRecord(
        cn, tabella, PerCodice(tabella, codice),
        [&](db::Recordset& rs, bool nuova) {
            // The block is built inside the callback, when the row is already open, because some
            // values depend on what the row holds now. BloccoAnagrafici reads the stored password
            // this way; the other blocks ignore both arguments.
            std::vector<Assegnazione> valori = blocco(rs, nuova);
            // Without this a new row from the balances or transport block would have no code, and
            // the key used to find it would not match it afterwards. On an existing row the code
            // is left alone. When conChiave is true the block already contains it, and adding it
            // again would assign the column twice.
            if (!conChiave && nuova) valori.insert(valori.begin(), {kCodice, codice});
            return valori;
        },
        clientID, hWnd, Cancel, NoPrompt);
}

// The side of a signed balance, where positive means debit: 110 gives "D", -65 gives "A", and
// exactly zero gives an empty text, as it belongs to neither side.
QString Lato(const Currency& saldo) {
    if (saldo > Currency()) return QStringLiteral("D");
    if (saldo < Currency()) return QStringLiteral("A");
    return QString();
}

// Used together with Lato: the side carries the sign, so the amount beside it is shown without
// one.
Currency Assoluto(const Currency& c) { return c < Currency() ? -c : c; }

bool EsisteAltro(const db::ConnectionPtr& cn, const Variant& ind, const Variant& codice, const QString& colonna,
                 const Variant& valore) {
    // An empty value is never a duplicate. Without this early exit, two subjects that both lack
    // the number would be reported as clashing.
    if (vb::AsText(valore).isEmpty()) return false;
    const auto tabella = TabellaSe(ind);
    if (!tabella) return false;
    db::Recordset rs;
    // The subject's own row is left out by its code, so saving it again with an unchanged number
    // finds nothing. For example, with code "000123" the same number on "000200" is a clash, on
    // "000123" it is not. The search stays within one archive: a customer and a supplier may share
    // a number. Column and table come from literals in this code, while the code and the value are
    // bound.
    rs.Open(QStringLiteral("SELECT [%1] FROM [%2] WHERE [Codice Cliente] <> ? AND [%1] = ? LIMIT 1")
                .arg(colonna, *tabella),
            cn, db::LockType::ReadOnly, {Variant(vb::AsText(codice)), Variant(vb::AsText(valore))});
    return !rs.Eof();
}

} // namespace

bool clsClientiFornitori::LocalizzaRecord(db::Recordset& T, const Variant& IndClienteFornitore,
                                          const Variant& Codice_Cliente, const Variant& clientID, qint32 hWnd) {
    const QString tabella = Tabella(IndClienteFornitore);
    return registry::LocalizzaRecord(T, cn, tabella, PerCodice(tabella, Codice_Cliente), clientID, hWnd);
}

bool clsClientiFornitori::LocalizzaRecordSaldi(db::Recordset& T, const Variant& IndClienteFornitore,
                                               const Variant& Codice_Cliente, const Variant&, qint32) {
    // Opens just the six balance columns, for editing. The client and window arguments are unnamed
    // and unused, so this path neither sets nor checks a window stamp, unlike LocalizzaRecord.
    const QString tabella = Tabella(IndClienteFornitore);
    const Chiave chiave = PerCodice(tabella, Codice_Cliente);
    QStringList colonne;
    for (const char* c : kSaldi) colonne << QStringLiteral("[%1]").arg(QLatin1String(c));
    // The caller may pass a recordset still open from an earlier row; it is closed before being
    // opened on the new one.
    if (T.IsOpen()) T.Close();
    T.Open(QStringLiteral("SELECT %1 FROM [%2]").arg(colonne.join(QStringLiteral(", ")), tabella) + chiave.Where(), cn,
           db::LockType::Optimistic, chiave.Parametri());
    // With no matching row the answer is False, but T stays open and empty, so the caller must
    // test the result before reading a field.
    return !T.Eof();
}

namespace {

// The columns each save block writes, in its order.
std::vector<Assegnazione> BloccoCommerciali(const CliForDatiCommerciali& valori) {
    auto v = registry::Assegnazioni(valori, kCommerciali);
    // The rate is written as a number whatever form the caller's value has, by replacing the entry
    // that the column table has just filled. The order matters: a replacement made before the list
    // is built would have nothing to change.
    Sostituisci(v, QStringLiteral("aliquota"), Variant(modComuniRavo::ConvertiInDouble(valori.aliquota)));
    return v;
}

std::vector<Assegnazione> BloccoRecord2(const Variant& codice, const CliForDatiRecord2& r) {
    // This block is short enough to be listed by hand. It includes the key column, so SalvaRecord2
    // passes conChiave as true; SalvaRecordCompleto drops this entry again because it writes the
    // code once for all blocks.
    return {{kCodice, codice},
            {QStringLiteral("Sconto articolo %"), r.ScontoArticolo_},
            {QStringLiteral("Sconto2 articolo %"), r.Sconto2Articolo_},
            {QStringLiteral("Codice Univoco PA"), r.Codice_Univoco_PA},
            {QStringLiteral("IndModalitaCorrisp"), r.IndModalitaCorrisp},
            {QStringLiteral("IndTipoSoggettoFE"), r.IndTipoSoggettoFE}};
}

std::vector<Assegnazione> BloccoSaldi(const CliForSaldi& s) {
    // The pointers follow the order of kSaldi, position by position. The loop below is bounded by
    // kSaldi, so a name added there needs its pointer added here at the same place, or the loop
    // would read past the end of this array.
    const Variant* importi[] = {&s.SaldoInizPeriodo,  &s.SaldoDarePeriodo,  &s.SaldoAverePeriodo,
                                &s.SaldoInizProgress, &s.SaldoDareProgress, &s.SaldoAvereProgress};
    std::vector<Assegnazione> valori;
    for (std::size_t i = 0; i < std::size(kSaldi); ++i) valori.push_back({QLatin1String(kSaldi[i]), *importi[i]});
    return valori;
}

// The stored web password stays protected as it is unless a new one is given.
std::vector<Assegnazione> BloccoAnagrafici(const db::ConnectionPtr& cn, const CliForDatiAnagrafici& valori,
                                           db::Recordset& rs, bool nuova) {
    auto v = registry::Assegnazioni(valori, kAnagrafici);
    // The field can be read only while rs stands on an existing row; a new row has no earlier
    // value and Null says so. This is why the function needs the recordset and cannot be called
    // before the row is open.
    const Variant memorizzato = nuova ? Variant::null() : rs.Fields(kPasswordWeb).Value();
    Sostituisci(v, kPasswordWeb, SegretiAzienda::DaSalvare(cn, valori.Password_Web, memorizzato, kPasswordWeb));
    return v;
}

std::vector<Assegnazione> BloccoTrasporto(const CliForDatiTrasporto& valori) {
    auto v = registry::Assegnazioni(valori, kTrasporto);
    // The flag is stored as a number, converted in the same way as the rate in BloccoCommerciali,
    // by replacing the entry after the list has been made.
    Sostituisci(v, QStringLiteral("FlagVettore"), Variant(modComuniRavo::ConvertiInSingle(valori.FlagVettore)));
    return v;
}

} // namespace

bool clsClientiFornitori::SalvaRecord(const Variant& IndClienteFornitore, const CliForDatiCommerciali& valori,
                                      const Variant& clientID, qint32 hWnd, bool& Cancel, bool NoPrompt) {
    // The code comes from inside the block here, so the same member serves as the key that finds
    // the row and as the value written to the key column.
    return SalvaBlocco(
        cn, IndClienteFornitore, valori.Codice_Cliente, [&](db::Recordset&, bool) { return BloccoCommerciali(valori); },
        true, clientID, hWnd, Cancel, NoPrompt);
}

bool clsClientiFornitori::SalvaRecord2(const Variant& IndClienteFornitore, const Variant& Codice_Cliente,
                                       const Variant& ScontoArticolo_, const Variant& Sconto2Articolo_,
                                       const Variant& Codice_Univoco_PA, const Variant& IndModalitaCorrisp,
                                       const Variant& IndTipoSoggettoFE, const Variant& clientID, qint32 hWnd,
                                       bool& Cancel, bool NoPrompt) {
    // The braces fill the structure by position, and the five arguments have one type, so the
    // compiler would not notice two of them exchanged. Keep the order in step with the fields of
    // CliForDatiRecord2.
    const std::vector<Assegnazione> valori = BloccoRecord2(
        Codice_Cliente, {ScontoArticolo_, Sconto2Articolo_, Codice_Univoco_PA, IndModalitaCorrisp, IndTipoSoggettoFE});
    return SalvaBlocco(
        cn, IndClienteFornitore, Codice_Cliente, [&](db::Recordset&, bool) { return valori; }, true, clientID, hWnd,
        Cancel, NoPrompt);
}

Variant clsClientiFornitori::SalvaRecordSaldi(const Variant& IndClienteFornitore, const Variant& Codice_Cliente,
                                              const Variant& SaldoInizPeriodo, const Variant& SaldoDarePeriodo,
                                              const Variant& SaldoAverePeriodo, const Variant& SaldoInizProgress,
                                              const Variant& SaldoDareProgress, const Variant& SaldoAvereProgress,
                                              const Variant& clientID, qint32 hWnd, bool& Cancel, bool NoPrompt) {
    // The six amounts are also passed by position, period first and then progressive. The list
    // does not depend on the stored row, so it is built once before the save and the callback just
    // hands it over.
    const std::vector<Assegnazione> valori = BloccoSaldi({SaldoInizPeriodo, SaldoDarePeriodo, SaldoAverePeriodo,
                                                          SaldoInizProgress, SaldoDareProgress, SaldoAvereProgress});
    // The boolean outcome of the save is wrapped in a Variant; False with Cancel set has the same
    // meaning as for the other blocks. The amounts are written as received, without the conversion
    // to Currency that the reading side applies.
    return Variant(SalvaBlocco(
        cn, IndClienteFornitore, Codice_Cliente, [&](db::Recordset&, bool) { return valori; }, false, clientID,
        hWnd, Cancel, NoPrompt));
}

bool clsClientiFornitori::SalvaRecordDatiAnagrafici(const Variant& IndClienteFornitore,
                                                    const CliForDatiAnagrafici& valori, const Variant& clientID,
                                                    qint32 hWnd, bool& Cancel, bool NoPrompt) {
    // This is the block that uses the callback's arguments: the open row supplies the stored
    // password. Taking the list out of the lambda, as SalvaRecord2 does, would lose access to it.
    return SalvaBlocco(
        cn, IndClienteFornitore, valori.Codice_Cliente,
        [&](db::Recordset& rs, bool nuova) { return BloccoAnagrafici(cn, valori, rs, nuova); }, true, clientID, hWnd,
        Cancel, NoPrompt);
}

bool clsClientiFornitori::SalvaRecordDatiTrasporto(const Variant& IndClienteFornitore,
                                                   const Variant& Codice_Cliente, const CliForDatiTrasporto& valori,
                                                   const Variant& clientID, qint32 hWnd, bool& Cancel,
                                                   bool NoPrompt) {
    // The code is not part of the transport structure, so it travels as an argument and conChiave
    // is false.
    return SalvaBlocco(
        cn, IndClienteFornitore, Codice_Cliente, [&](db::Recordset&, bool) { return BloccoTrasporto(valori); }, false,
        clientID, hWnd, Cancel, NoPrompt);
}

// Writes the five blocks as a single row operation instead of five saves one after another, so the
// row is found once and the window stamp is dealt with once. The two ways of working, with and
// without a prompt, differ in how they treat the row already stored, and so in how they preserve
// the web password.
bool clsClientiFornitori::SalvaRecordCompleto(const Variant& IndClienteFornitore, const Variant& Codice_Cliente,
                                              const CliForDatiAnagrafici& anagrafici,
                                              const CliForDatiCommerciali& commerciali,
                                              const CliForDatiRecord2& record2, const CliForDatiTrasporto& trasporto,
                                              const CliForSaldi& saldi, const Variant& clientID, qint32 hWnd,
                                              bool& Cancel, bool NoPrompt) {
    const QString tabella = Tabella(IndClienteFornitore);
    // The blocks in the order of their saves: a column of two blocks keeps the later value.
    const auto blocchi = [&](std::vector<Assegnazione> anagrafica) {
        // The code is entered once, from the argument, and the key entries inside the blocks are
        // skipped. If the argument is "000123" and a block carries another code, the row is still
        // written as "000123", in agreement with the key used to find it.
        std::vector<Assegnazione> valori{{kCodice, Codice_Cliente}};
        auto aggiungi = [&valori](std::vector<Assegnazione> blocco) {
            for (Assegnazione& a : blocco)
                if (a.colonna != kCodice) valori.push_back(std::move(a));
        };
        // The registry list arrives already prepared because it is the one block that the two
        // paths below build differently; the other four are the same for both.
        aggiungi(std::move(anagrafica));
        aggiungi(BloccoCommerciali(commerciali));
        aggiungi(BloccoRecord2(Codice_Cliente, record2));
        aggiungi(BloccoTrasporto(trasporto));
        aggiungi(BloccoSaldi(saldi));
        return valori;
    };
    if (NoPrompt) {
        // No question to ask: the row is written without reading it first. A password
        // that cannot be encrypted here keeps the stored one (a new row: none).
        auto anagrafica = registry::Assegnazioni(anagrafici, kAnagrafici);
        // No row is open on this path, so Null is passed where BloccoAnagrafici passes the stored
        // password. The result alone can therefore not bring the old value back; that is left to
        // the list of columns to keep, below.
        const Variant password = SegretiAzienda::DaSalvare(cn, anagrafici.Password_Web, Variant::null(), kPasswordWeb);
        Sostituisci(anagrafica, kPasswordWeb, password);
        // True when the caller did give a password but none came back to store. With "abc" given
        // and a Null result, the column goes into the keep list and the old value survives. With
        // an empty or Null password given, the list is empty and the column is written like the
        // rest. The Null test comes before the conversion to text.
        const bool tieni = password.isNull() && !anagrafici.Password_Web.isNull() && !vb::AsText(anagrafici.Password_Web).isEmpty();
        registry::ScriviRiga(cn, tabella, PerCodice(tabella, Codice_Cliente), blocchi(std::move(anagrafica)), clientID,
                             hWnd, tieni ? QStringList{kPasswordWeb} : QStringList{});
        // Cancel is not touched on this path, so the caller's value stays as it was.
        return true;
    }
    // Here the row is read first, which gives BloccoAnagrafici the stored password and lets the
    // registry save check the stamp and set Cancel.
    return registry::SalvaRecord(
        cn, tabella, PerCodice(tabella, Codice_Cliente),
        [&](db::Recordset& rs, bool nuova) { return blocchi(BloccoAnagrafici(cn, anagrafici, rs, nuova)); }, clientID,
        hWnd, Cancel, NoPrompt);
}

bool clsClientiFornitori::CancellaRecord(const Variant& IndClienteFornitore, const Variant& Codice_Cliente) {
    const QString tabella = Tabella(IndClienteFornitore);
    // The count of deleted rows becomes the answer: a code that is not in the archive gives False
    // and not an error.
    return registry::Cancella(cn, tabella, PerCodice(tabella, Codice_Cliente)) > 0;
}

bool clsClientiFornitori::RecordSuccessivo(const Variant& IndClienteFornitore, Variant& Codice_Cliente) {
    // Codice_Cliente is both the starting point and the result, so the caller's variable changes
    // when the move succeeds. The indicator is checked first and throws when it is neither "C" nor
    // "F".
    return registry::Sposta(cn, Tabella(IndClienteFornitore), kCodice, Codice_Cliente, true);
}

bool clsClientiFornitori::RecordPrecedente(const Variant& IndClienteFornitore, Variant& Codice_Cliente) {
    return registry::Sposta(cn, Tabella(IndClienteFornitore), kCodice, Codice_Cliente, false);
}

Variant clsClientiFornitori::GetMaxCodice(const Variant& IndClienteFornitore) {
    // The search starts from an Empty code, and Sposta fills it in when it finds a row.
    Variant codice;
    if (!registry::Sposta(cn, Tabella(IndClienteFornitore), kCodice, codice, true))
        return Variant(QStringLiteral("000000"));
    // The format pads with zeros to six digits: 42 becomes "000042". A longer number is not cut.
    return Variant(vb::Format(codice, QStringLiteral("000000")));
}

Variant clsClientiFornitori::GetContropartitaCostoRicavo(const Variant& IndClienteFornitore,
                                                         const Variant& Codice_Cliente) {
    const auto tabella = TabellaSe(IndClienteFornitore);
    // A wrong indicator gives an empty text here, where most of the getters below throw through
    // Tabella. GetPagamentoCliFor behaves in the same way.
    if (!tabella) return Variant(QString());
    return Colonna(cn, *tabella, QStringLiteral("ContrCostoRic"), Codice_Cliente);
}

// Reads in one query what would otherwise take a getter per column, useful when many rows are
// posted in a loop. A missing row returns the structure as it is constructed, so the caller sees
// no error.
clsClientiFornitori::ContiCliFor clsClientiFornitori::GetContiCliFor(const Variant& IndClienteFornitore,
                                                                     const Variant& Codice_Cliente) {
    ContiCliFor c;
    const QString tabella = Tabella(IndClienteFornitore);
    const Chiave chiave = PerCodice(tabella, Codice_Cliente);
    db::Recordset rs;
    rs.Open(QStringLiteral("SELECT [SottocontoApparten], [Ragione Sociale], [ContrCostoRic], [Indirizzo], [Cap], "
                           "[Località], [Provincia] FROM [%1]")
                    .arg(tabella) +
                chiave.Where() + QStringLiteral(" LIMIT 1"),
            cn, db::LockType::ReadOnly, chiave.Parametri());
    if (rs.Eof()) return c;
    const Variant vuoto{QString()};
    // The pointers must follow the column order of the SELECT, since the fields are read by index:
    // 0 is the sub-account, 1 the name, 2 the contra account, then the four address columns. A
    // column inserted in the middle of the query shifts the values after it.
    Variant* campi[] = {&c.sottoconto, &c.ragioneSociale, &c.contropartita, &c.indirizzo, &c.cap, &c.localita, &c.provincia};
    for (int i = 0; i < int(std::size(campi)); ++i) *campi[i] = modComuniRavo::GetValoreCampo(rs.Fields(i), vuoto);
    return c;
}

Variant clsClientiFornitori::GetSottocontoCliFor(const Variant& IndClienteFornitore, const Variant& Codice_Cliente) {
    // The strict Tabella is used here, as in the getters for agent, currency and bank: a wrong
    // indicator throws, while a wrong code gives an empty text.
    return Colonna(cn, Tabella(IndClienteFornitore), QStringLiteral("SottocontoApparten"), Codice_Cliente);
}

void clsClientiFornitori::GetDareAvereSaldoClienteFornitore(Variant IndClienteFornitore, Variant Codice_Cliente,
                                                            Variant& DareAvereIniziale, Variant& SaldoIniziale,
                                                            Variant& DareAvereAttuale, Variant& SaldoAttuale) {
    const QString tabella = Tabella(IndClienteFornitore);
    const Chiave chiave = PerCodice(tabella, Codice_Cliente);
    QStringList colonne;
    for (const char* c : kSaldi) colonne << QStringLiteral("[%1]").arg(QLatin1String(c));
    db::Recordset rs;
    rs.Open(QStringLiteral("SELECT %1 FROM [%2]").arg(colonne.join(QStringLiteral(", ")), tabella) + chiave.Where(), cn,
            db::LockType::ReadOnly, chiave.Parametri());
    Currency s[6];
    // Amounts that are not filled in count as 0, through the fallback of GetValoreCampo. When
    // there is no row the loop is skipped and the sums are made from the default amounts.
    if (!rs.Eof())
        for (int i = 0; i < 6; ++i)
            s[i] = modComuniRavo::ConvertiInCurrency(modComuniRavo::GetValoreCampo(rs.Fields(i), Variant(0)));
    const Currency iniziale = s[0] + s[3];
    // Debits add and credits subtract, period and progressive together. With 100, 50, 30 for the
    // period and 10, 5, 200 for the progressive, the opening is 100 + 10 = 110, returned as "D"
    // and 110; the current one is 100 + 50 - 30 + 10 + 5 - 200 = -65, returned as "A" and 65.
    const Currency attuale = s[0] + s[1] - s[2] + s[3] + s[4] - s[5];
    DareAvereIniziale = Variant(Lato(iniziale));
    SaldoIniziale = Variant(Assoluto(iniziale));
    DareAvereAttuale = Variant(Lato(attuale));
    SaldoAttuale = Variant(Assoluto(attuale));
}

bool clsClientiFornitori::ExistClienteFornitore(const Variant& IndClienteFornitore, const Variant& Codice_Cliente,
                                                const Variant& SottocontoApparten) {
    const auto tabella = TabellaSe(IndClienteFornitore);
    if (!tabella) return false;
    // The column named here is just what the existence check reads; with a null output pointer its
    // content goes nowhere. A code that exists under another sub-account gives False when a
    // sub-account is passed.
    return registry::Esiste(cn, *tabella, PerCodiceESottoconto(*tabella, Codice_Cliente, SottocontoApparten),
                            QStringLiteral("SottocontoApparten"), nullptr);
}

Variant clsClientiFornitori::GetPagamentoCliFor(const Variant& IndClienteFornitore, const Variant& Codice_Cliente) {
    const auto tabella = TabellaSe(IndClienteFornitore);
    if (!tabella) return Variant(QString());
    return Colonna(cn, *tabella, QStringLiteral("Codice Pagamento"), Codice_Cliente);
}

Variant clsClientiFornitori::GetAgenteCliFor(const Variant& IndClienteFornitore, const Variant& Codice_Cliente) {
    return Colonna(cn, Tabella(IndClienteFornitore), QStringLiteral("Cod agente"), Codice_Cliente);
}

Variant clsClientiFornitori::GetValutaCliFor(const Variant& IndClienteFornitore, const Variant& Codice_Cliente) {
    return Colonna(cn, Tabella(IndClienteFornitore), QStringLiteral("Codice valuta"), Codice_Cliente);
}

Variant clsClientiFornitori::GetBancaCliFor(const Variant& IndClienteFornitore, const Variant& Codice_Cliente) {
    return Colonna(cn, Tabella(IndClienteFornitore), QStringLiteral("Codice Banca"), Codice_Cliente);
}

Variant clsClientiFornitori::GetIBANCliFor(const Variant& IndClienteFornitore, const Variant& Codice_Cliente) {
    return Colonna(cn, Tabella(IndClienteFornitore), QStringLiteral("IBAN"), Codice_Cliente);
}

Variant clsClientiFornitori::GetBBANCliFor(const Variant& IndClienteFornitore, const Variant& Codice_Cliente) {
    return Colonna(cn, Tabella(IndClienteFornitore), QStringLiteral("BBAN"), Codice_Cliente);
}

Variant clsClientiFornitori::GetAgenziaCliFor(const Variant& IndClienteFornitore, const Variant& Codice_Cliente) {
    return Colonna(cn, Tabella(IndClienteFornitore), QStringLiteral("Codice Agenzia"), Codice_Cliente);
}

Variant clsClientiFornitori::GetContoCorrenteCliFor(const Variant& IndClienteFornitore,
                                                    const Variant& Codice_Cliente) {
    return Colonna(cn, Tabella(IndClienteFornitore), QStringLiteral("Numero C/C"), Codice_Cliente);
}

Variant clsClientiFornitori::GetRagioneSocialeCliFor(const Variant& IndClienteFornitore,
                                                     const Variant& Codice_Cliente,
                                                     const Variant& SottocontoApparten, bool* Cancel,
                                                     modRavoServer::Controllo* ControlloDaSelezionare) {
    // One read: the row of the code (under the sub-account, when given).
    const QString tabella = Tabella(IndClienteFornitore);
    // With a sub-account given, a code that exists under a different one counts as missing and
    // leads to the warning below.
    const Chiave chiave = PerCodiceESottoconto(tabella, Codice_Cliente, SottocontoApparten);
    bool trovata = false;
    const Variant nome =
        registry::Colonna(cn, tabella, QStringLiteral("Ragione Sociale"), chiave, Variant(QString()), &trovata);
    // The found flag is needed because an empty name can come from a real row with no name as well
    // as from a missing row; only the second deserves the warning. An empty code is silent, since
    // nothing has been entered.
    if (!trovata && !vb::AsText(Codice_Cliente).isEmpty())
        registry::CodiceInesistente(QStringLiteral("Clienti/Fornitori"), Cancel, ControlloDaSelezionare);
    return nome;
}

// The variant for callers that have no control to highlight: it takes its own connection, shows no
// message and answers a wrong indicator or a missing code with an empty text.
Variant clsClientiFornitori::RagioneSocialeSilenziosa(const db::ConnectionPtr& cn, const Variant& IndClienteFornitore,
                                                      const Variant& Codice_Cliente) {
    // Both indicator and code are trimmed before use, so " C " is accepted here although TabellaSe
    // compares exactly.
    const auto tabella = TabellaSe(vb::Trim(IndClienteFornitore));
    if (!tabella) return Variant(QString());
    db::Recordset rs;
    rs.Open(QStringLiteral("SELECT [Ragione Sociale] FROM [%1] WHERE [Codice Cliente] = ?").arg(*tabella), cn,
            db::CursorType::ForwardOnly, db::LockType::ReadOnly, {Variant(vb::Trim(Codice_Cliente))});
    if (rs.Eof()) return Variant(QString());
    return Variant(vb::AsText(modComuniRavo::GetValoreCampo(rs.Fields(0), Variant(QString()))));
}

Variant clsClientiFornitori::GetLocalitàCliFor(const Variant& IndClienteFornitore, const Variant& Codice_Cliente) {
    return Colonna(cn, Tabella(IndClienteFornitore), QStringLiteral("Località"), Codice_Cliente);
}

bool clsClientiFornitori::GetIntestazioneCliFor(const Variant& IndClienteFornitore, const Variant& Codice_Cliente,
                                                Variant& Ragione_Sociale, Variant& Indirizzo, Variant& Cap,
                                                Variant& Località, Variant& Provincia) {
    const QString tabella = Tabella(IndClienteFornitore);
    const Chiave chiave = PerCodice(tabella, Codice_Cliente);
    db::Recordset rs;
    rs.Open(QStringLiteral("SELECT [Ragione Sociale], [Indirizzo], [Cap], [Località], [Provincia] FROM [%1]")
                    .arg(tabella) + chiave.Where(),
            cn, db::LockType::ReadOnly, chiave.Parametri());
    const bool trovata = !rs.Eof();
    // The order matches the SELECT, as the fields are read by index. When the row is missing the
    // five outputs are emptied, so a caller reusing its variables does not keep the address of the
    // previous subject.
    Variant* uscite[] = {&Ragione_Sociale, &Indirizzo, &Cap, &Località, &Provincia};
    for (int i = 0; i < 5; ++i)
        *uscite[i] = trovata ? modComuniRavo::GetValoreCampo(rs.Fields(i), Variant(QString())) : Variant(QString());
    return trovata;
}

Variant clsClientiFornitori::AzzeraSaldi() {
    for (const QString& tabella : {QStringLiteral("Anagrafica Clienti"), QStringLiteral("Anagrafica Fornitori")}) {
        QStringList assegnazioni;
        for (const char* c : kSaldi) assegnazioni << QStringLiteral("[%1] = 0").arg(QLatin1String(c));
        modRavoServer::EseguiProtetto(cn, [&] {
            // The statement has no WHERE, so it sets the six balance columns to 0 in the whole
            // archive. It runs once per table, customers first, each in its own protected call.
            cn->Execute(QStringLiteral("UPDATE [%1] SET ").arg(tabella) + assegnazioni.join(QStringLiteral(", ")));
        });
    }
    return Variant(true);
}

Variant clsClientiFornitori::GetTipoSottoconto(const Variant& sottoconto,
                                               const std::vector<Variant>& str_GruppiContiClienti,
                                               const std::vector<Variant>& str_GruppiContiFornitori) {
    // The group is the first four characters of the sub-account: "14010001" belongs to group
    // "1401". A shorter text is used whole.
    const QString gruppo = vb::AsText(sottoconto).left(4);
    const auto trova = [&](const std::vector<Variant>& gruppi) {
        // The groups sit at positions 1 to 5 and position 0 is not looked at. The second test
        // allows for shorter lists: one of three elements is checked at 1 and 2, and an empty one
        // matches nothing.
        for (std::size_t i = 1; i <= 5 && i < gruppi.size(); ++i)
            if (vb::AsText(gruppi[i]) == gruppo) return true;
        return false;
    };
    // Customers are tried first, so a group present in both lists is reported as "C". A
    // sub-account in neither gives an empty text, meaning that it belongs to no customer or
    // supplier.
    if (trova(str_GruppiContiClienti)) return Variant(QStringLiteral("C"));
    if (trova(str_GruppiContiFornitori)) return Variant(QStringLiteral("F"));
    return Variant(QString());
}

Variant clsClientiFornitori::GetParametriPredefinitiCliFor() { return Variant(); }

bool clsClientiFornitori::AzzeraClienti() {
    // The key is built without conditions, so the delete is not limited to a code and covers the
    // customer archive. Suppliers have their own method below, and the result is True even when
    // the table was already empty.
    registry::Cancella(cn, QStringLiteral("Anagrafica Clienti"), Chiave());
    return true;
}

bool clsClientiFornitori::AzzeraFornitori() {
    registry::Cancella(cn, QStringLiteral("Anagrafica Fornitori"), Chiave());
    return true;
}

bool clsClientiFornitori::ExistPartitaIVA(const Variant& IndClienteFornitore, const Variant& Codice_Cliente,
                                          const Variant& Partita_IVA) {
    // The code passed is the subject being edited, which EsisteAltro leaves out of the search. An
    // empty number or a wrong indicator gives False.
    return EsisteAltro(cn, IndClienteFornitore, Codice_Cliente, QStringLiteral("Partita Iva"), Partita_IVA);
}

bool clsClientiFornitori::ExistCodiceFiscale(const Variant& IndClienteFornitore, const Variant& Codice_Cliente,
                                             const Variant& Codice_Fiscale) {
    return EsisteAltro(cn, IndClienteFornitore, Codice_Cliente, QStringLiteral("Codice Fiscale"), Codice_Fiscale);
}

Variant clsClientiFornitori::GetNazioneCliFor(const Variant& IndClienteFornitore, const Variant& Codice_Cliente) {
    return Colonna(cn, Tabella(IndClienteFornitore), QStringLiteral("Codice Nazione"), Codice_Cliente);
}

Variant clsClientiFornitori::GetCodiceFiscaleCliFor(const Variant& IndClienteFornitore,
                                                    const Variant& Codice_Cliente) {
    return Colonna(cn, Tabella(IndClienteFornitore), QStringLiteral("Codice Fiscale"), Codice_Cliente);
}

double clsClientiFornitori::GetFidoCliFor(const Variant& IndClienteFornitore, const Variant& Codice_Cliente) {
    const QString tabella = Tabella(IndClienteFornitore);
    // The fallback is 0 and not an empty text, so a missing subject yields a credit limit of 0.0
    // and the result is a number in either case. The caller cannot tell that from a limit really
    // set to 0.
    return modComuniRavo::ConvertiInDouble(
        registry::Colonna(cn, tabella, QStringLiteral("Fido"), PerCodice(tabella, Codice_Cliente), Variant(0)));
}

bool clsClientiFornitori::GetDatiAnagraficiCompletiCliFor(const Variant& IndClienteFornitore,
                                                          const Variant& Codice_Cliente, QString& Ragione_Sociale,
                                                          QString& Ragione_Sociale_2, QString& Codice_Fiscale,
                                                          QString& Partita_IVA, QString& Indirizzo, QString& Cap,
                                                          QString& Località, QString& Provincia) {
    const QString tabella = Tabella(IndClienteFornitore);
    const Chiave chiave = PerCodice(tabella, Codice_Cliente);
    db::Recordset rs;
    rs.Open(QStringLiteral("SELECT * FROM [%1]").arg(tabella) + chiave.Where(), cn, db::LockType::ReadOnly,
            chiave.Parametri());
    const bool trovata = !rs.Eof();
    // Fields are read here by name, so the order of the lines is free, but each name must exist in
    // both archives. The outputs are plain texts and not Variants, ready for composing a document.
    const std::pair<const char*, QString*> testi[] = {{"Ragione Sociale", &Ragione_Sociale},
                                                      {"Ragione Sociale 2", &Ragione_Sociale_2},
                                                      {"Partita Iva", &Partita_IVA},
                                                      {"Codice Fiscale", &Codice_Fiscale}};
    for (const auto& [colonna, uscita] : testi)
        *uscita = trovata ? registry::TestoCampo(rs, QString::fromUtf8(colonna)) : QString();
    const std::pair<const char*, QString*> indirizzo[] = {
        {"Indirizzo", &Indirizzo}, {"Cap", &Cap}, {"Località", &Località}, {"Provincia", &Provincia}};
    // The names are converted with fromUtf8 because "Località" contains a letter outside ASCII;
    // read as Latin-1, its bytes would give a different column name. The address lines go through
    // the formatted reading, unlike the names and tax codes above.
    for (const auto& [colonna, uscita] : indirizzo)
        *uscita = trovata ? vb::AsText(modComuniRavo::GetValoreCampoFormattato(rs.Fields(QString::fromUtf8(colonna)),
                                                                               QString()))
                          : QString();
    return trovata;
}

bool clsClientiFornitori::GetDatiPersonaFisicaCliFor(const Variant& IndClienteFornitore,
                                                     const Variant& Codice_Cliente, QString& IndPersonaFisica,
                                                     QString& Nome, QString& Cognome, QString& DataDiNascita,
                                                     QString& Sesso, QString& LuogoDiNascita,
                                                     QString& ProvinciaDiNascita) {
    const QString tabella = Tabella(IndClienteFornitore);
    const Chiave chiave = PerCodice(tabella, Codice_Cliente);
    db::Recordset rs;
    rs.Open(QStringLiteral("SELECT * FROM [%1]").arg(tabella) + chiave.Where(), cn, db::LockType::ReadOnly,
            chiave.Parametri());
    // The outputs are assigned on this path too, so the caller never keeps the personal data of
    // the subject read before. The False result is what tells it that the row is missing.
    if (rs.Eof()) {
        IndPersonaFisica = QStringLiteral("0");
        Sesso = QStringLiteral("1");
        Nome = Cognome = DataDiNascita = LuogoDiNascita = ProvinciaDiNascita = QString();
        return false;
    }
    IndPersonaFisica = registry::TestoCampo(rs, QStringLiteral("Persona Fisica"), QStringLiteral("0"));
    Nome = registry::TestoCampo(rs, QStringLiteral("Nome"));
    Cognome = registry::TestoCampo(rs, QStringLiteral("Cognome"));
    // The birth date is taken through the formatted reading, which gives a text for display, and
    // an empty one is the fallback when there is no date.
    DataDiNascita = vb::AsText(modComuniRavo::GetValoreCampoFormattato(rs.Fields(QStringLiteral("Data nascita")), QString()));
    Sesso = registry::TestoCampo(rs, QStringLiteral("Sesso"), QStringLiteral("F"));
    LuogoDiNascita = registry::TestoCampo(rs, QStringLiteral("Località nascita"));
    ProvinciaDiNascita = registry::TestoCampo(rs, QStringLiteral("Provincia nascita"));
    return true;
}

} // namespace ravo
