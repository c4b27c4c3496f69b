// Fixed-asset movements: headers and rows, numbering, deletions.
#include "assets/clsCespitiMovimenti.h"
#include "assets/TipiMovimentazione.h"
#include "core/modComuniRavo.h"
#include "db/DbError.h"
#include "registry/Anagrafica.h"
#include "runtime/RuntimeError.h"
#include "runtime/VbRuntime.h"

namespace ravo {

using registry::Chiave;

namespace {

const QString kTestate = QStringLiteral("CespitiMovimentiTestate");
const QString kRighe = QStringLiteral("CespitiMovimentiRighe");

// Blank means Null, empty or spaces alone. A 0 is not blank: it is compared as the value 0.
bool NumeroVuoto(const Variant& v) { return v.isNull() || v.isEmpty() || vb::AsText(v).trimmed().isEmpty(); }

// A number given by the caller: "" matches 0 or Null, anything else its value.
void AggiungiNumero(Chiave& k, const QString& colonna, const Variant& n) {
    // In SQL a Null never equals 0, so without coalesce the records with no number at all would be
    // missed.
    if (NumeroVuoto(n)) k.Sql(QStringLiteral("coalesce(%1, 0) = 0").arg(colonna));
    else k.Sql(colonna + QStringLiteral(" = ?"), {Variant(modComuniRavo::ConvertiInLong(n))});
}

Chiave PerNumero(const Variant& n) {
    Chiave k;
    AggiungiNumero(k, QStringLiteral("[CespitiMovimentiTestate].[NumeroMovimento]"), n);
    return k;
}

// Row numbers restart at 1 in each movement, so a row is identified by both numbers together.
Chiave PerRiga(const Variant& n, const Variant& riga) {
    Chiave k;
    AggiungiNumero(k, QStringLiteral("[CespitiMovimentiRighe].[NumeroMovimento]"), n);
    AggiungiNumero(k, QStringLiteral("[CespitiMovimentiRighe].[NumeroRiga]"), riga);
    return k;
}

// A condition no record meets. Given to the save helper as the key, it makes the save find nothing
// to update and insert instead, so a number already in use fails as a duplicate key and does not
// overwrite the existing movement.
const Chiave kNessuna = Chiave().Sql(QStringLiteral("1 = 0"));

// The year condition on a header's competence date, as a range the index serves.
QString CondizioneAnno(qint16 anno) {
    // Year 0 adds no condition, so the deletions below then cover the depreciation of all years.
    if (anno == 0) return QString();
    // The upper bound is excluded: 2024 gives from 1 January 2024 up to, but not including, 1
    // January 2025, so a time of day on 31 December still falls inside. The text begins with AND
    // and uses alias t, so it must follow another condition in a query that has that alias.
    return QStringLiteral(" AND t.[DataCompetenza] >= %1 AND t.[DataCompetenza] < %2")
        .arg(modComuniRavo::DataSQL(Variant(QDateTime(QDate(anno, 1, 1), QTime()))),
             modComuniRavo::DataSQL(Variant(QDateTime(QDate(anno + 1, 1, 1), QTime()))));
}

// Needs [Causali Cespiti] under alias c, and comes first in the WHERE, before CondizioneAnno.
const QString kAmmortamento = QStringLiteral("c.[TipoMovimentazione] IN (%1, %2)")
                                  .arg(cespiti::AmmortamOrdinarioRidotto)
                                  .arg(cespiti::AmmortamAnticipato);

// Turns a failed statement into False. The error text is lost here, so callers learn that the
// deletion failed but not why.
bool Protetto(const db::ConnectionPtr& cn, const QString& sql) {
    try {
        modRavoServer::EseguiProtetto(cn, [&] { cn->Execute(sql); });
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace

bool clsCespitiMovimenti::LocalizzaRecord(db::Recordset& T, const Variant& NumeroMovimento, const Variant& clientID,
                                          qint32 hWnd) {
    return registry::LocalizzaRecord(T, cn, kTestate, PerNumero(NumeroMovimento), clientID, hWnd);
}

bool clsCespitiMovimenti::LocalizzaRecordRighe(db::Recordset& T, const Variant& NumeroMovimento) {
    Chiave k;
    AggiungiNumero(k, QStringLiteral("[CespitiMovimentiRighe].[NumeroMovimento]"), NumeroMovimento);
    // Sorted by movement and then by row, so the rows come back in the order
    // InserisciNuovoMovimento numbered them.
    return registry::LocalizzaDettagli(T, cn, kRighe, k, QStringLiteral("[NumeroMovimento], [NumeroRiga]"));
}

// Nuovo decides between adding and changing: when true the key matches nothing and the header is
// inserted, otherwise the header with that number is looked up first. The movement number,
// document number and exchange rate are converted to numbers here; the other fields are passed on
// as received.
bool clsCespitiMovimenti::SalvaRecord(const DatiMovimentoCespiti& d, const Variant& clientID, qint32 hWnd,
                                      bool& Cancel, bool NoPrompt, bool Nuovo) {
    return registry::SalvaRecord(
        cn, kTestate, Nuovo ? kNessuna : PerNumero(d.NumeroMovimento),
        {{QStringLiteral("NumeroMovimento"), Variant(modComuniRavo::ConvertiInLong(d.NumeroMovimento))},
         {QStringLiteral("DataMovimento"), d.DataMovimento},
         {QStringLiteral("DataCompetenza"), d.DataCompetenza},
         {QStringLiteral("CausaleCespiti"), d.CausaleCespiti},
         {QStringLiteral("IndClienteFornitore"), d.IndClienteFornitore},
         {QStringLiteral("CodClienteFornitore"), d.CodClienteFornitore},
         {QStringLiteral("AnnoDocumento"), d.AnnoDocumento},
         {QStringLiteral("SerieDocumento"), d.SerieDocumento},
         {QStringLiteral("NumeroDocumento"), Variant(modComuniRavo::ConvertiInLong(d.NumeroDocumento))},
         {QStringLiteral("DataDocumento"), d.DataDocumento},
         {QStringLiteral("CodiceValuta"), d.CodiceValuta},
         {QStringLiteral("Cambio"), Variant(modComuniRavo::ConvertiInDouble(d.Cambio))},
         {QStringLiteral("DataCambio"), d.DataCambio},
         {QStringLiteral("NumeroRegistrazione"), d.numeroRegistrazione},
         {QStringLiteral("Note"), d.Note}},
        clientID, hWnd, Cancel, NoPrompt);
}

bool clsCespitiMovimenti::SalvaRecordRighe(const DatiRigaMovimentoCespiti& r, const Variant& clientID, qint32 hWnd,
                                           bool& Cancel, bool NoPrompt, bool Nuovo) {
    // Same choice as for the header, but the key of an existing row is movement plus row number.
    // The amounts go through unconverted, while InserisciRigaNuova converts them to double.
    return registry::SalvaRecord(cn, kRighe, Nuovo ? kNessuna : PerRiga(r.NumeroMovimento, r.numeroRiga),
                                 {{QStringLiteral("NumeroMovimento"), Variant(modComuniRavo::ConvertiInLong(r.NumeroMovimento))},
                                  {QStringLiteral("NumeroRiga"), Variant(modComuniRavo::ConvertiInLong(r.numeroRiga))},
                                  {QStringLiteral("CodiceCespite"), r.codiceCespite},
                                  {QStringLiteral("ImportoMovimentoFisc"), r.ImportoMovimentoFisc},
                                  {QStringLiteral("ImportoMovimentoFiscDed"), r.ImportoMovimentoFiscDed},
                                  {QStringLiteral("ImportoMovimentoCiv"), r.ImportoMovimentoCiv},
                                  {QStringLiteral("DescrizioneSupplem"), r.DescrizioneSupplem}},
                                 clientID, hWnd, Cancel, NoPrompt);
}

bool clsCespitiMovimenti::CancellaRecord(const Variant& NumeroMovimento) {
    // Targets the headers table alone; the rows have their own deletion in CancellaRecordRighe. A
    // blank number matches every header whose number is 0 or Null, not just one.
    registry::Cancella(cn, kTestate, PerNumero(NumeroMovimento));
    return true;
}

bool clsCespitiMovimenti::CancellaRecordRighe(const Variant& NumeroMovimento) {
    Chiave k;
    AggiungiNumero(k, QStringLiteral("[CespitiMovimentiRighe].[NumeroMovimento]"), NumeroMovimento);
    registry::Cancella(cn, kRighe, k);
    return true;
}

namespace {
// Moves to the neighbouring movement number, skipping gaps. With 3, 5 and 9 stored, next from 5
// takes the lowest number above it, 9, and previous the highest below it, 3.
bool SpostaNumero(const db::ConnectionPtr& cn, Variant& numero, bool successivo) {
    QString sql = QStringLiteral("SELECT [NumeroMovimento] FROM [CespitiMovimentiTestate] WHERE [NumeroMovimento] IS NOT NULL");
    std::vector<Variant> p;
    // With no starting number the direction is reversed: next lands on the highest number and
    // previous on the lowest. In the example that is 9 and 3.
    bool ascendente = !successivo;
    if (!NumeroVuoto(numero)) {
        sql += successivo ? QStringLiteral(" AND [NumeroMovimento] > ?") : QStringLiteral(" AND [NumeroMovimento] < ?");
        p.emplace_back(modComuniRavo::ConvertiInLong(numero));
        ascendente = successivo;
    }
    sql += ascendente ? QStringLiteral(" ORDER BY [NumeroMovimento] ASC LIMIT 1")
                      : QStringLiteral(" ORDER BY [NumeroMovimento] DESC LIMIT 1");
    const Variant v = cn->Scalar(sql, p);
    // At either end nothing is found and numero is left as it was, so the caller stays on its
    // current movement.
    if (v.isNull() || v.isEmpty()) return false;
    numero = v;
    return true;
}
} // namespace

bool clsCespitiMovimenti::RecordSuccessivo(Variant& NumeroMovimento) { return SpostaNumero(cn, NumeroMovimento, true); }

bool clsCespitiMovimenti::RecordPrecedente(Variant& NumeroMovimento) { return SpostaNumero(cn, NumeroMovimento, false); }

bool clsCespitiMovimenti::ExistMovimento(const Variant& NumeroMovimento, Variant* DataMovimento) {
    bool trovata = false;
    const Variant d = registry::Colonna(cn, kTestate, QStringLiteral("DataMovimento"), PerNumero(NumeroMovimento),
                                        Variant(), &trovata);
    // The date is written even when the movement does not exist, as empty text, so that the caller
    // never keeps the date of an earlier lookup. When found, it is the text given by FormattaData
    // and not a date value.
    if (DataMovimento) {
        const Variant f = trovata ? modComuniRavo::FormattaData(d) : Variant();
        *DataMovimento = f.isNull() ? Variant(QString()) : f;
    }
    return trovata;
}

bool clsCespitiMovimenti::ExistRigaMovimento(const Variant& NumeroMovimento, const Variant& numeroRiga,
                                             Variant* codiceCespite) {
    return registry::Esiste(cn, kRighe, PerRiga(NumeroMovimento, numeroRiga), QStringLiteral("CodiceCespite"),
                            codiceCespite);
}

qint32 clsCespitiMovimenti::GetMaxDiNumeroMovimento() {
    const Variant v = cn->Scalar(QStringLiteral("SELECT max([NumeroMovimento]) FROM [CespitiMovimentiTestate]"));
    // On an empty table max() still returns one row, holding Null. Reading it as 0 lets the first
    // movement get number 1.
    return v.isNull() || v.isEmpty() ? 0 : modComuniRavo::ConvertiInLong(v);
}

qint32 clsCespitiMovimenti::GetNumeroMovimentoByNumeroReg(const QString& numeroRegistrazione) {
    // Returns 0 when no movement carries the registration. If several do, one of them is returned,
    // with no order imposed.
    const Variant v = cn->Scalar(
        QStringLiteral("SELECT [NumeroMovimento] FROM [CespitiMovimentiTestate] WHERE [NumeroRegistrazione] = ? LIMIT 1"),
        {Variant(numeroRegistrazione)});
    return v.isNull() || v.isEmpty() ? 0 : modComuniRavo::ConvertiInLong(v);
}

bool clsCespitiMovimenti::AzzeraCespitiMovimentiTestate() { return registry::Azzera(cn, kTestate); }

bool clsCespitiMovimenti::AzzeraCespitiMovimentiRighe() { return registry::Azzera(cn, kRighe); }

// Must run before CancellaAmmortamentiCespitiMovimentiTestate: the rows hold neither cause nor
// date, so they are found through their headers. Once the headers are gone this statement would
// match nothing and leave the rows behind.
bool clsCespitiMovimenti::CancellaAmmortamentiCespitiMovimentiRighe(qint16 anno) {
    return Protetto(cn, QStringLiteral("DELETE FROM [CespitiMovimentiRighe] WHERE [NumeroMovimento] IN (SELECT "
                                       "t.[NumeroMovimento] FROM [CespitiMovimentiTestate] t INNER JOIN [Causali "
                                       "Cespiti] c ON c.[Codice] = t.[CausaleCespiti] WHERE ") +
                            kAmmortamento + CondizioneAnno(anno) + QStringLiteral(")"));
}

// Uses the same selection as the deletion of the rows, so the same year given to both removes
// matching headers and rows.
bool clsCespitiMovimenti::CancellaAmmortamentiCespitiMovimentiTestate(qint16 anno) {
    return Protetto(cn, QStringLiteral("DELETE FROM [CespitiMovimentiTestate] WHERE [NumeroMovimento] IN (SELECT "
                                       "t.[NumeroMovimento] FROM [CespitiMovimentiTestate] t INNER JOIN [Causali "
                                       "Cespiti] c ON c.[Codice] = t.[CausaleCespiti] WHERE ") +
                            kAmmortamento + CondizioneAnno(anno) + QStringLiteral(")"));
}

qint32 clsCespitiMovimenti::GetNumeroMovimentiCespite(const QString& codiceCespite) {
    // Counts rows of all movement kinds, not just depreciation. The inner joins leave out a row
    // whose header or cause is not found.
    return modComuniRavo::ConvertiInLong(cn->Scalar(
        QStringLiteral("SELECT count(*) FROM [CespitiMovimentiRighe] r INNER JOIN [CespitiMovimentiTestate] t ON "
                       "t.[NumeroMovimento] = r.[NumeroMovimento] INNER JOIN [Causali Cespiti] c ON c.[Codice] = "
                       "t.[CausaleCespiti] WHERE r.[CodiceCespite] = ?"),
        {Variant(codiceCespite)}));
}

// Header and rows are taken by value because the numbers are written into them. The caller's own
// data stay unnumbered, and the movement number is known from the return value alone.
qint32 clsCespitiMovimenti::InserisciNuovoMovimento(DatiMovimentoCespiti testata,
                                                    std::vector<DatiRigaMovimentoCespiti> righe,
                                                    const Variant& clientID, qint32 hWnd) {
    // A first guess, not a reservation: another workstation may store the same number before this
    // insert, which the loop below handles.
    qint32 numero = GetMaxDiNumeroMovimento() + 1;
    for (int tentativi = 0;; ++tentativi) {
        testata.NumeroMovimento = Variant(numero);
        try {
            cn->BeginTrans();   // a savepoint: a number taken meanwhile leaves the caller's work usable
            bool cancel = false;
            // The last two arguments are NoPrompt and Nuovo, both true. Nuovo forces the insert on
            // which the duplicate key check depends.
            SalvaRecord(testata, clientID, hWnd, cancel, true, true);
            for (std::size_t i = 0; i < righe.size(); ++i) {
                righe[i].NumeroMovimento = Variant(numero);
                // Rows are numbered by position, so three rows get 1, 2 and 3 whatever numeroRiga
                // they arrived with.
                righe[i].numeroRiga = Variant(static_cast<qint32>(i + 1));
                SalvaRecordRighe(righe[i], clientID, hWnd, cancel, true, true);
            }
            cn->CommitTrans();
            return numero;
        } catch (const RuntimeError& e) {
            // A failure of the rollback is swallowed so that the original error still decides what
            // happens next.
            try { cn->RollbackTrans(); } catch (...) {}
            // Errors other than a duplicate key are rethrown at once. For a duplicate, up to 100
            // further attempts follow the first.
            if (e.Number() != db::dberr::DuplicateKey || tentativi >= 100) throw;
            // The maximum is read again instead of adding 1 to the old guess. If 42 was taken
            // while the table has since reached 45, the next attempt goes straight to 46.
            numero = GetMaxDiNumeroMovimento() + 1;
        }
    }
}

// Inserts directly, without the save helper and its search, so movement and row number must
// already be set in r. An existing row is not updated.
void clsCespitiMovimenti::InserisciRigaNuova(const DatiRigaMovimentoCespiti& r, const Variant& clientID, qint32 hWnd) {
    // The values are matched by position, so the nine columns, placeholders and parameters must
    // change together. clientName and hWnd are filled explicitly here, since no helper adds them.
    cn->Execute(QStringLiteral("INSERT INTO [CespitiMovimentiRighe] ([NumeroMovimento], [NumeroRiga], [CodiceCespite], "
                               "[ImportoMovimentoFisc], [ImportoMovimentoFiscDed], [ImportoMovimentoCiv], "
                               "[DescrizioneSupplem], [clientName], [hWnd]) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {Variant(modComuniRavo::ConvertiInLong(r.NumeroMovimento)),
                 Variant(modComuniRavo::ConvertiInLong(r.numeroRiga)), r.codiceCespite,
                 Variant(modComuniRavo::ConvertiInDouble(r.ImportoMovimentoFisc)),
                 Variant(modComuniRavo::ConvertiInDouble(r.ImportoMovimentoFiscDed)),
                 Variant(modComuniRavo::ConvertiInDouble(r.ImportoMovimentoCiv)), r.DescrizioneSupplem, clientID,
                 Variant(hWnd)});
}

} // namespace ravo
