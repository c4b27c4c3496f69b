// clsCausaliContabili: posting causal records and look-ups.
#include "clsCausaliContabili.h"
#include "CodiciCausaliContabili.h"
#include "core/LettureTransazione.h"
#include "core/modComuniRavo.h"
#include "core/modRavoServer.h"
#include "runtime/RuntimeError.h"
#include "runtime/VbRuntime.h"
#include "setup/SetupUtil.h"

namespace ravo {

using setup::Colonna;

namespace {

// The leading space matters, as this is glued straight after "SELECT *", a column list or
// "DELETE". The brackets are needed for the blank in the table name.
const QString kDaCausali = QStringLiteral(" FROM [Causali Contabili]");
// Holds one placeholder, so each statement ending with it must be given exactly one value, which
// Chiave supplies.
const QString kWhereCodice = QStringLiteral(" WHERE [CodiceCausale]=?");

// The code is bound as text whatever type the caller passed, and as a parameter, so quotes in it
// cannot alter the statement.
std::vector<Variant> Chiave(const Variant& codice) { return {Variant(vb::AsText(codice))}; }

// Pairs each column with the member that SalvaRecord writes to it. The SottocontoDare and
// SottocontoAvere columns are left out on purpose: SalvaRecordSottocontiProposti writes them, so
// saving through this table does not assign them. Names are given bare, without brackets, even "No
// su allegati IVA" with its blanks.
const Colonna<DatiCausaleContabile> kColonne[] = {
    {"CodiceCausale", &DatiCausaleContabile::codiceCausale},
    {"DescrizioneCausale", &DatiCausaleContabile::DescrizioneCausale},
    {"Conto1", &DatiCausaleContabile::Conto1},
    {"Conto2", &DatiCausaleContabile::Conto2},
    {"Conto3", &DatiCausaleContabile::Conto3},
    {"Conto4", &DatiCausaleContabile::Conto4},
    {"Conto5", &DatiCausaleContabile::Conto5},
    {"Conto6", &DatiCausaleContabile::Conto6},
    {"Conto7", &DatiCausaleContabile::Conto7},
    {"Conto8", &DatiCausaleContabile::Conto8},
    {"Conto9", &DatiCausaleContabile::Conto9},
    {"TipoRegistroIva", &DatiCausaleContabile::TipoRegistroIva},
    {"TipoCausale", &DatiCausaleContabile::TipoCausale},
    {"OperativitaPartite", &DatiCausaleContabile::OperativitaPartite},
    {"OperativitaContabile", &DatiCausaleContabile::OperativitaContabile},
    {"IndLibero1", &DatiCausaleContabile::IndLibero1},
    {"IndLibero2", &DatiCausaleContabile::IndLibero2},
    {"IndLibero3", &DatiCausaleContabile::IndLibero3},
    {"IndLibero4", &DatiCausaleContabile::IndLibero4},
    {"IndLibero5", &DatiCausaleContabile::IndLibero5},
    {"LiberoDescrittivo1", &DatiCausaleContabile::LiberoDescrittivo1},
    {"LiberoDescrittivo2", &DatiCausaleContabile::LiberoDescrittivo2},
    {"LiberoDescrittivo3", &DatiCausaleContabile::LiberoDescrittivo3},
    {"LiberoDescrittivo4", &DatiCausaleContabile::LiberoDescrittivo4},
    {"LiberoDescrittivo5", &DatiCausaleContabile::LiberoDescrittivo5},
    {"OperativitaIntra", &DatiCausaleContabile::OperativitaIntra},
    {"SerieProposta", &DatiCausaleContabile::serieProposta},
    {"RegistroIVAProposto", &DatiCausaleContabile::RegistroIVAProposto},
    {"FlagInsoluto", &DatiCausaleContabile::FlagInsoluto},
    {"Spostamento", &DatiCausaleContabile::Spostamento},
    {"FlagDatiDocumento", &DatiCausaleContabile::FlagDatiDocumento},
    {"OperativitaRitenute", &DatiCausaleContabile::OperativitaRitenute},
    {"TrasferitaQuirn", &DatiCausaleContabile::TrasferitaQuirn},
    {"TrasferitaSabeln", &DatiCausaleContabile::TrasferitaSabeln},
    {"PosContrClifor", &DatiCausaleContabile::PosContrClifor},
    {"FlagNonUtilizzata", &DatiCausaleContabile::FlagNonUtilizzata},
    {"IndQuadratura", &DatiCausaleContabile::IndQuadratura},
    {"OperativitaCespiti", &DatiCausaleContabile::OperativitaCespiti},
    {"RegistroIVAPropostoCorr", &DatiCausaleContabile::RegistroIVAPropostoCorr},
    {"No su allegati IVA", &DatiCausaleContabile::No_su_allegati_IVA},
    {"TipoRegistroIVACRSemp", &DatiCausaleContabile::TipoRegistroIVACRSemp},
    {"RegistroIVACRSemp", &DatiCausaleContabile::RegistroIVACRSemp},
    {"SottocontoIVARSM", &DatiCausaleContabile::SottocontoIVARSM},
    {"OperativitaIntAut", &DatiCausaleContabile::OperativitaIntAut},
};
// Stops the build when a row is added or dropped without updating the count. It checks the number
// of rows, not that names and members are paired correctly.
static_assert(std::size(kColonne) == 44);

// An empty text, not a Null Variant, so callers that take the result as text need no Null check.
const Variant kVuoto{QString()};

// What a look-up gives for a causal that is not stored and for a Null column;
// a column not listed gives the empty text for both.
struct Predefinito {
    const char* colonna;
    // mancante is the value when no row has the code, nullo the value when the row exists but its
    // column is Null.
    Variant mancante, nullo;
};
// The two defaults differ just for "RegistroIVAProposto": a missing causal gives the empty text,
// while a stored one with a Null column gives "01". "OperativitaIntAut" defaults to a number, the
// others to text. A column added here changes what every look-up going through RigaCausale's call
// operator returns for it.
const Predefinito kPredefiniti[] = {
    {"TipoRegistroIva", "0", "0"},
    {"OperativitaPartite", "0", "0"},
    {"OperativitaContabile", "0", "0"},
    {"OperativitaIntra", "0", "0"},
    {"IndQuadratura", "0", "0"},
    {"FlagNonUtilizzata", "0", "0"},
    {"FlagInsoluto", "0", "0"},
    {"OperativitaCespiti", "0", "0"},
    {"TipoRegistroIVACRSemp", "0", "0"},
    {"RegistroIVAProposto", "", "01"},
    {"OperativitaIntAut", qint16(0), qint16(0)},
};

// The causal's row read once: each column through GetValoreCampo (Null gives the
// column's default, text comes back trimmed), or the missing-causal default.
class RigaCausale {
public:
    // The query runs here, so whether the causal exists is settled before any column is read.
    // colonne is put into the statement as SQL text: it must come from this code and name every
    // column that will be asked for later.
    RigaCausale(const db::ConnectionPtr& cn, const Variant& codice, const QString& colonne) {
        m_rs.Open(QStringLiteral("SELECT ") + colonne + kDaCausali + kWhereCodice, cn, db::LockType::ReadOnly,
                  Chiave(codice));
        m_trovata = !m_rs.Eof();
    }
    bool trovata() const { return m_trovata; }
    // Defaults are found by exact spelling, including case. A name written differently from
    // kPredefiniti would silently get the empty text in place of "0" or "01".
    Variant operator()(const QString& colonna) {
        for (const Predefinito& p : kPredefiniti)
            if (colonna == QLatin1String(p.colonna)) return leggi(colonna, p.mancante, p.nullo);
        return leggi(colonna, kVuoto, kVuoto);
    }
    // Takes its defaults from the caller and bypasses kPredefiniti; GetRegistroIVAProposto relies
    // on this.
    Variant leggi(const QString& colonna, const Variant& mancante, const Variant& nullo) {
        // With no row found, m_rs has no current record, so the recordset is not touched and the
        // default comes straight back.
        return m_trovata ? modComuniRavo::GetValoreCampo(m_rs.Fields(colonna), nullo) : mancante;
    }

private:
    db::Recordset m_rs;
    bool m_trovata = false;
};

// Must name every column Movimentazione reads. GetParametriCausale selects "*" and would not
// notice a column missing here, but GetParametriCausaleMovimentazione would.
const QString kColonneMovimentazione = QStringLiteral(
    "[TipoRegistroIva], [TipoCausale], [OperativitaPartite], [OperativitaContabile], [OperativitaIntra], "
    "[IndQuadratura]");

// The six parameters that decide how a registration moves the books.
void Movimentazione(RigaCausale& r, Variant& TipoRegistroIva, Variant& TipoCausale, Variant& OperativitaPartite,
                    Variant& OperativitaContabile, Variant& OperativitaIntra, Variant& IndQuadratura) {
    // Every output is overwritten even when the causal is missing: TipoCausale then becomes the
    // empty text and the other five become "0". Callers must therefore use the returned flag, not
    // the values, to tell a missing causal from one with plain settings.
    TipoRegistroIva = r(QStringLiteral("TipoRegistroIva"));
    TipoCausale = r(QStringLiteral("TipoCausale"));
    OperativitaPartite = r(QStringLiteral("OperativitaPartite"));
    OperativitaContabile = r(QStringLiteral("OperativitaContabile"));
    OperativitaIntra = r(QStringLiteral("OperativitaIntra"));
    IndQuadratura = r(QStringLiteral("IndQuadratura"));
}

// One column of the causal as text.
QString TestoCausale(const db::ConnectionPtr& cn, const Variant& codice, const QString& colonna) {
    // The brackets go into the SQL alone; the default is looked up below by the bare name.
    RigaCausale r(cn, codice, QLatin1Char('[') + colonna + QLatin1Char(']'));
    return vb::AsText(r(colonna));
}

// Element i of a caller's list indexed as the language's arrays.
Variant& Elemento(std::vector<Variant>& lista, std::size_t i) {
    constexpr long kIndiceFuoriIntervallo = 9;
    // The caller sizes the list, so the index is checked and a short list raises a runtime error
    // in place of writing past its end. Index 10 needs a list of 11 elements, since element 0
    // exists but is not used.
    if (i >= lista.size()) throw RuntimeError(kIndiceFuoriIntervallo, QStringLiteral("Indice non compreso nell'intervallo"));
    return lista[i];
}

// The first code after (or before) the given one, or the last (first) causal.
bool Sposta(const db::ConnectionPtr& cn, Variant& codice, bool daCapo, bool avanti) {
    db::Recordset rs;
    // Without a starting code, moving forward takes the last causal (DESC) and moving backward the
    // first (ASC).
    if (daCapo) {
        rs.Open(QStringLiteral("SELECT [CodiceCausale]") + kDaCausali +
                    QStringLiteral(" ORDER BY [CodiceCausale] %1 LIMIT 1").arg(avanti ? "DESC" : "ASC"),
                cn);
    } else {
        // The strict comparison lets the move start from a code that is not stored. With "A", "C"
        // and "E" stored, forward from "B" takes the smallest greater code, "C"; backward from "E"
        // takes the largest smaller one, "C". Going backward the sort must be DESC, or LIMIT 1
        // would return "A".
        rs.Open(QStringLiteral("SELECT [CodiceCausale]") + kDaCausali +
                    QStringLiteral(" WHERE [CodiceCausale] %1 ? ORDER BY [CodiceCausale] %2 LIMIT 1")
                        .arg(avanti ? ">" : "<", avanti ? "ASC" : "DESC"),
                cn, db::LockType::ReadOnly, Chiave(codice));
    }
    // At either end of the list codice is left as it was, so the caller keeps its current
    // position.
    if (rs.Eof()) return false;
    codice = Variant(vb::AsText(rs.Fields(0).Value()).trimmed());
    return true;
}

} // namespace

// T may arrive open from an earlier use and is closed before being opened again. It is left open
// on return, also when the table is empty and the result is false.
bool clsCausaliContabili::LocalizzaTuttiRecord(db::Recordset& T) {
    if (T.IsOpen()) T.Close();
    T.Open(QStringLiteral("SELECT *") + kDaCausali + QStringLiteral(" ORDER BY [CodiceCausale]"), cn,
           db::LockType::Optimistic);
    return !T.Eof();
}

bool clsCausaliContabili::LocalizzaRecord(db::Recordset& T, const Variant& codiceCausale, const Variant& clientID,
                                          qint32 hWnd) {
    return setup::LocalizzaEMarca(T, cn, QStringLiteral("SELECT *") + kDaCausali + kWhereCodice,
                                  Chiave(codiceCausale), clientID, hWnd);
}

// Looks the row up by the code inside valori, so a changed code addresses another row and does not
// rename the old one.
bool clsCausaliContabili::SalvaRecord(const DatiCausaleContabile& valori, const Variant& clientID, qint32 hWnd,
                                      bool& Cancel, bool NoPrompt) {
    db::Recordset rs;
    rs.Open(QStringLiteral("SELECT *") + kDaCausali + kWhereCodice, cn, db::LockType::Optimistic,
            Chiave(valori.codiceCausale));
    // NoPrompt is turned round because the helper takes the opposite flag.
    return setup::SalvaRiga(rs, setup::Assegnazioni(valori, kColonne), clientID, hWnd, Cancel, !NoPrompt);
}

// Writes just the twenty proposed sub-accounts, the columns that SalvaRecord leaves alone. Both
// share the same row, so either one can come first.
bool clsCausaliContabili::SalvaRecordSottocontiProposti(const Variant& codiceCausale,
                                                        const std::array<Variant, 10>& SottocontoDare,
                                                        const std::array<Variant, 10>& SottocontoAvere,
                                                        const Variant& clientID, qint32 hWnd, bool& Cancel,
                                                        bool NoPrompt) {
    db::Recordset rs;
    rs.Open(QStringLiteral("SELECT *") + kDaCausali + kWhereCodice, cn, db::LockType::Optimistic,
            Chiave(codiceCausale));
    std::vector<setup::Assegnazione> valori;
    // A new row gets its key; an existing one keeps every column but these.
    if (rs.Eof()) valori.push_back({QStringLiteral("CodiceCausale"), codiceCausale});
    // The arrays count from 0 and the columns from 1: SottocontoDare[0] goes to SottocontoDare1
    // and SottocontoDare[9] to SottocontoDare10.
    for (int i = 0; i < 10; ++i) valori.push_back({QStringLiteral("SottocontoDare%1").arg(i + 1), SottocontoDare[i]});
    for (int i = 0; i < 10; ++i) valori.push_back({QStringLiteral("SottocontoAvere%1").arg(i + 1), SottocontoAvere[i]});
    return setup::SalvaRiga(rs, valori, clientID, hWnd, Cancel, !NoPrompt);
}

bool clsCausaliContabili::CancellaRecord(const Variant& codiceCausale) {
    cn->Execute(QStringLiteral("DELETE") + kDaCausali + kWhereCodice, Chiave(codiceCausale));
    // True means that the statement ran, not that a row was deleted: a code that is not stored
    // gives true as well.
    return true;
}

bool clsCausaliContabili::RecordSuccessivo(Variant& codiceCausale) {
    // A code made of blanks counts as no starting code, which leads to the last causal.
    return Sposta(cn, codiceCausale, vb::AsText(codiceCausale).trimmed().isEmpty(), true);
}

// The mirror of RecordSuccessivo: an empty code leads to the first causal, and codiceCausale
// changes only when a causal is found.
bool clsCausaliContabili::RecordPrecedente(Variant& codiceCausale) {
    return Sposta(cn, codiceCausale, vb::AsText(codiceCausale).isEmpty(), false);
}

// A stored causal with a Null description gives the empty text without a message, as the test is
// on the row and not on the text. Cancel and ControlloDaSelezionare are independent and may each
// be null, which skips that step.
Variant clsCausaliContabili::GetDescrizioneCausale(const Variant& codiceCausale, bool* Cancel,
                                                   modRavoServer::Controllo* ControlloDaSelezionare) {
    RigaCausale riga(cn, codiceCausale, QStringLiteral("[DescrizioneCausale]"));
    if (riga.trovata()) return riga(QStringLiteral("DescrizioneCausale"));
    // An empty code is a field left blank, so it raises no message and leaves Cancel as the caller
    // set it.
    if (!vb::AsText(codiceCausale).isEmpty()) {
        if (Cancel) modRavoServer::MsgCodiceInesistente(*Cancel, QStringLiteral("Causale Contabile"));
        if (ControlloDaSelezionare) modRavoServer::EvidenziaControllo(*ControlloDaSelezionare);
    }
    return kVuoto;
}

// The three lists must arrive already sized, as nothing here grows them: at least 11 elements for
// the two proposed lists and 10 for Sottoconti_ammessi, because they are filled from element 1.
// Outputs get their defaults when the causal is missing, and the result is then false.
bool clsCausaliContabili::GetParametriCausale(
    Variant codiceCausale, Variant& DescrizioneCausale, Variant& TipoRegistroIva, Variant& TipoCausale,
    Variant& OperativitaPartite, Variant& OperativitaContabile, Variant& OperativitaIntra, Variant& serieProposta,
    Variant& RegistroIVAProposto, Variant& IndQuadratura, std::vector<Variant>& Sottoconti_proposti_dare,
    std::vector<Variant>& Sottoconti_proposti_avere, std::vector<Variant>& Sottoconti_ammessi,
    Variant& PosContrClifor, Variant& str_FlagNonUtilizzata, Variant& str_FlagInsoluto, Variant& OperativitaCespiti,
    Variant& TipoRegistroIVACRSemp, Variant& RegistroIVACRSemp, Variant& SottocontoIVARSM,
    Variant& OperativitaIntAut) {
    RigaCausale r(cn, codiceCausale, QStringLiteral("*"));
    // Every output before the lists, so that a short list stops the call with
    // them written.
    DescrizioneCausale = r(QStringLiteral("DescrizioneCausale"));
    Movimentazione(r, TipoRegistroIva, TipoCausale, OperativitaPartite, OperativitaContabile, OperativitaIntra,
                   IndQuadratura);
    serieProposta = r(QStringLiteral("SerieProposta"));
    RegistroIVAProposto = r(QStringLiteral("RegistroIVAProposto"));
    // A list of 10 elements gets 1 to 9 written and then throws at 10, so the later lists and
    // outputs keep their old values.
    for (std::size_t i = 1; i <= 10; ++i)
        Elemento(Sottoconti_proposti_dare, i) = r(QStringLiteral("SottocontoDare%1").arg(i));
    for (std::size_t i = 1; i <= 10; ++i)
        Elemento(Sottoconti_proposti_avere, i) = r(QStringLiteral("SottocontoAvere%1").arg(i));
    // Nine and not ten, matching the columns Conto1 to Conto9.
    for (std::size_t i = 1; i <= 9; ++i) Elemento(Sottoconti_ammessi, i) = r(QStringLiteral("Conto%1").arg(i));
    // Reached only when all three lists were long enough.
    PosContrClifor = r(QStringLiteral("PosContrClifor"));
    str_FlagNonUtilizzata = r(QStringLiteral("FlagNonUtilizzata"));
    str_FlagInsoluto = r(QStringLiteral("FlagInsoluto"));
    OperativitaCespiti = r(QStringLiteral("OperativitaCespiti"));
    TipoRegistroIVACRSemp = r(QStringLiteral("TipoRegistroIVACRSemp"));
    RegistroIVACRSemp = r(QStringLiteral("RegistroIVACRSemp"));
    SottocontoIVARSM = r(QStringLiteral("SottocontoIVARSM"));
    // Defaults to a numeric 0, unlike the text "0" of the other codes, so a comparison with text
    // must convert it first.
    OperativitaIntAut = r(QStringLiteral("OperativitaIntAut"));
    return r.trovata();
}

// Gives the same six values and defaults as GetParametriCausale without reading the whole row or
// needing the lists.
bool clsCausaliContabili::GetParametriCausaleMovimentazione(Variant codiceCausale, Variant& TipoRegistroIva,
                                                            Variant& TipoCausale, Variant& OperativitaPartite,
                                                            Variant& OperativitaContabile, Variant& OperativitaIntra,
                                                            Variant& IndQuadratura) {
    RigaCausale r(cn, codiceCausale, kColonneMovimentazione);
    Movimentazione(r, TipoRegistroIva, TipoCausale, OperativitaPartite, OperativitaContabile, OperativitaIntra,
                   IndQuadratura);
    return r.trovata();
}

bool clsCausaliContabili::ExistCausaleContabile(const Variant& codiceCausale) {
    // The temporary object runs the query and is dropped at once; the presence of a row is all
    // that counts.
    return RigaCausale(cn, codiceCausale, QStringLiteral("[CodiceCausale]")).trovata();
}

// Appends to whatever Combo already holds. The result tells whether at least one causal was added.
bool clsCausaliContabili::LoadCausaliInCombo(modRavoServer::Lista& Combo) {
    db::Recordset rs;
    rs.Open(QStringLiteral("SELECT [CodiceCausale], [DescrizioneCausale]") + kDaCausali, cn);
    bool aggiunte = false;
    for (; !rs.Eof(); rs.MoveNext()) {
        // The code comes first, then one blank, then the description; a Null description leaves
        // the code followed by the blank.
        Combo.AddItem(vb::AsText(modComuniRavo::GetValoreCampo(rs.Fields(0), kVuoto)) + QLatin1Char(' ') +
                      vb::AsText(modComuniRavo::GetValoreCampo(rs.Fields(1), kVuoto)));
        aggiunte = true;
    }
    return aggiunte;
}

// A missing causal and a Null column both give "0", the code for no register.
QString clsCausaliContabili::GetTipoRegistroIvaCausaleContabile(const Variant& codiceCausale) {
    return TestoCausale(cn, codiceCausale, QStringLiteral("TipoRegistroIva"));
}

// Gives a Null Variant when no type matches, unlike the look-ups by causal, which give the empty
// text. Types 7 and 9 do have a description here although no list offers them.
Variant clsCausaliContabili::GetDescrizioneTipoRegistroIva(const Variant& TipoRegistroIva) {
    // Compared as a number, as the stored text codes and numeric types both arrive.
    double tipo = 0;
    // A date is refused before the numeric conversion, so its serial number cannot be taken for a
    // register type.
    if (TipoRegistroIva.isNull() || TipoRegistroIva.isDate()) return Variant();
    if (TipoRegistroIva.isString()) {
        if (!vb::IsNumeric(TipoRegistroIva)) return Variant();
        tipo = vb::CDbl(TipoRegistroIva);
    } else if (!TipoRegistroIva.isEmpty()) {
        // An Empty Variant skips this and keeps 0, so it gives "NESSUNO", whereas Null has already
        // returned above.
        tipo = TipoRegistroIva.toDouble();
    }
    // The column test must come first: codes such as ":" in "TipoCausale" convert to 0 and would
    // otherwise match type 0. The comparison is between doubles, so "06" finds code "6" while 6.5
    // finds nothing and is not rounded.
    for (const causali::VoceCodice& v : causali::CodiciCausaliContabili())
        if (v.colonna == QLatin1String("TipoRegistroIva") && v.codice.toInt() == tipo) return Variant(v.descrizione);
    return Variant();
}

QString clsCausaliContabili::GetOperativitàCausaleContabile(const Variant& codiceCausale) {
    return TestoCausale(cn, codiceCausale, QStringLiteral("OperativitaContabile"));
}

// Empties the whole table. A standard exception is turned into false and its text is dropped, so
// the result is the caller's one sign of failure.
bool clsCausaliContabili::AzzeraCausaliContabili() {
    try {
        modRavoServer::EseguiProtetto(cn, [&] { cn->Execute(QStringLiteral("DELETE") + kDaCausali); });
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Gives the empty text for a missing causal or a Null column, which stays distinct from "0", the
// code of an invoice.
QString clsCausaliContabili::GetTipoCausale(const Variant& codiceCausale) {
    return TestoCausale(cn, codiceCausale, QStringLiteral("TipoCausale"));
}

// Hands the result to letto in place of returning it. The callback is moved into the queued read,
// so the caller's own function object need not outlive this call, but whatever it refers to must
// still exist when it runs.
void clsCausaliContabili::AccodaTipoCausale(const Variant& codiceCausale, std::function<void(const QString&)> letto) {
    // The column has no default of kPredefiniti: missing or Null, the empty text.
    cn->AccodaLettura(QStringLiteral("SELECT [TipoCausale]") + kDaCausali + kWhereCodice, Chiave(codiceCausale),
                      [letto = std::move(letto)](const db::ResultSet& r) {
                          // letture::Valore takes a shared pointer, hence the copy of the result
                          // set, which arrives here as a plain reference.
                          letto(vb::AsText(letture::Valore(std::make_shared<const db::ResultSet>(r), 0, kVuoto)));
                      });
}

// The queued form of reading three parameters at once. For a missing causal registroProposto is
// "01", as in GetRegistroIVAProposto, and not the empty text that
// GetParametriCausaleContabilizzazione gives.
void clsCausaliContabili::AccodaParametriCausale(
    const Variant& codiceCausale,
    std::function<void(const QString& tipoRegistroIva, const QString& tipoCausale, const Variant& registroProposto)> letto) {
    // The order of the columns is fixed by the indexes 0, 1 and 2 used in the callback; change
    // both together.
    cn->AccodaLettura(QStringLiteral("SELECT [TipoRegistroIva], [TipoCausale], [RegistroIVAProposto]") + kDaCausali +
                          kWhereCodice,
                      Chiave(codiceCausale), [letto = std::move(letto)](const db::ResultSet& r) {
                          const auto righe = std::make_shared<const db::ResultSet>(r);
                          // Missing or Null as the reads of one column give them.
                          const bool trovata = r.rows > 0;
                          // Does the work of RigaCausale::leggi on a queued result: with no rows
                          // it returns the default before any cell is read.
                          const auto valore = [&](size_t i, const Variant& mancante, const Variant& nullo) {
                              return trovata ? letture::Valore(righe, i, nullo) : mancante;
                          };
                          const Variant primo(QStringLiteral("01"));
                          // These defaults repeat those of kPredefiniti for the first two columns
                          // by hand, so a change there must be made here too.
                          letto(vb::AsText(valore(0, Variant(QStringLiteral("0")), Variant(QStringLiteral("0")))),
                                vb::AsText(valore(1, kVuoto, kVuoto)), valore(2, primo, primo));
                      });
}

bool clsCausaliContabili::GetRegistroIVAProposto(Variant codiceCausale, Variant& RegistroIVAProposto) {
    RigaCausale r(cn, codiceCausale, QStringLiteral("[RegistroIVAProposto]"));
    // Unlike the parameter sets, this one proposes "01" for a missing causal too.
    const Variant primo(QStringLiteral("01"));
    // Calls leggi directly because the table's default for a missing causal is the empty text.
    RegistroIVAProposto = r.leggi(QStringLiteral("RegistroIVAProposto"), primo, primo);
    return r.trovata();
}

// For a missing causal the outputs are "0", the empty text and the empty text; a stored causal
// with a Null register gives "01" in the last one.
bool clsCausaliContabili::GetParametriCausaleContabilizzazione(Variant codiceCausale, Variant& TipoRegistroIva,
                                                               Variant& TipoCausale, Variant& RegistroIVAProposto) {
    RigaCausale r(cn, codiceCausale, QStringLiteral("[TipoRegistroIva], [TipoCausale], [RegistroIVAProposto]"));
    TipoRegistroIva = r(QStringLiteral("TipoRegistroIva"));
    TipoCausale = r(QStringLiteral("TipoCausale"));
    RegistroIVAProposto = r(QStringLiteral("RegistroIVAProposto"));
    return r.trovata();
}

// Turns the year marks of a series into digits. For a document of the year 2025, "V%AAA" becomes
// "V2025" and "V%A" becomes "V25"; text without marks comes back unchanged.
QString clsCausaliContabili::GetSeriePropostaDecodificata(QString serieProposta, QString DataDocumento) {
    const Variant data(DataDocumento);
    // A text that is not a date, such as an empty one, falls back on the current day, so the
    // series then takes the current year.
    const QDateTime giorno = vb::IsDate(data) ? vb::CDate(data) : vb::Date();
    // Padding to four digits guarantees that the two taken below for "%A" exist; 2007 gives "07",
    // with its zero.
    const QString anno = QStringLiteral("%1").arg(giorno.date().year(), 4, 10, QLatin1Char('0'));
    // "%AAA" first, so that it is not read as "%A" followed by "AA".
    serieProposta.replace(QStringLiteral("%AAA"), anno, Qt::CaseSensitive);
    // Replacing this mark first would turn "%AAA" into "25AA". The match is case-sensitive, so
    // "%a" stays as written.
    serieProposta.replace(QStringLiteral("%A"), anno.mid(2, 2), Qt::CaseSensitive);
    return serieProposta;
}

// Returns the series as stored, with its year marks; pass it to GetSeriePropostaDecodificata to
// have them filled in.
QString clsCausaliContabili::GetSerieProposta(const Variant& codiceCausale) {
    return TestoCausale(cn, codiceCausale, QStringLiteral("SerieProposta"));
}

} // namespace ravo
