/*
 * Finds, saves, deletes and steps through the rows of [Storico Contabile], each identified by the
 * whole number IDProgressivo. Chiave turns the caller's number into the value compared in the SQL,
 * and locating, updating, deleting, stepping and the existence test all go through it, so they
 * agree on which row a number means. Locating, saving and deleting are handed to the registry
 * functions, while the other operations run their own SQL. All of them work on cn, which must be
 * set before the first call, and no row is kept between calls.
 */
#include "clsStoricoPrimaNota.h"
#include "core/modComuniRavo.h"
#include "registry/Anagrafica.h"
#include "runtime/VbRuntime.h"
#include <cmath>

namespace ravo {

namespace mcs = modComuniRavo;

namespace {

const QString kTabella = QStringLiteral("Storico Contabile");

registry::Chiave PerChiave(const Variant& IDProgressivo) {
    return registry::Chiave().Sql(QStringLiteral("[IDProgressivo] = ?"), {clsStoricoPrimaNota::Chiave(IDProgressivo)});
}

// A date of the row: the date part of a valid date, else Null.
Variant Data(const Variant& v) {
    // The Null and empty tests and IsDate come first, so CDate only sees a value it can convert. 5
    // March 2024 14:30 is stored as 5 March 2024 00:00, and text that is no date becomes Null.
    if (v.isNull() || v.isEmpty() || !vb::IsDate(v)) return Variant::null();
    return Variant(QDateTime(vb::CDate(v).date(), QTime(0, 0)));
}

// Finds the nearest existing number on one side, so gaps do not matter and the starting number
// need not exist. With rows 3, 7 and 9, the next after 5 is 7 and the one before it is 3.
bool Vicino(const db::ConnectionPtr& cn, Variant& IDProgressivo, bool successivo) {
    const Variant k = clsStoricoPrimaNota::Chiave(IDProgressivo);
    // Zero stands for no current row: next then goes to the last row and previous to the first.
    // With rows 3, 7 and 9 that gives 9 and 3.
    const bool zero = k.toDouble() == 0;
    QString sql;
    std::vector<Variant> p;
    if (zero) {
        sql = successivo ? QStringLiteral("SELECT MAX([IDProgressivo]) FROM [Storico Contabile]")
                         : QStringLiteral("SELECT MIN([IDProgressivo]) FROM [Storico Contabile]");
    } else {
        sql = successivo ? QStringLiteral("SELECT MIN([IDProgressivo]) FROM [Storico Contabile] WHERE [IDProgressivo] > ?")
                         : QStringLiteral("SELECT MAX([IDProgressivo]) FROM [Storico Contabile] WHERE [IDProgressivo] < ?");
        p.push_back(k);
    }
    const Variant trovato = cn->Scalar(sql, p);
    // MIN and MAX over no rows give Null, which happens past either end and on an empty table. The
    // caller's number is then left as it was.
    if (trovato.isNull() || trovato.isEmpty()) return false;
    IDProgressivo = Variant(mcs::ConvertiInLong(trovato));
    return true;
}

} // namespace

// The fraction is cut towards zero, so 7.9 looks for row 7.
Variant clsStoricoPrimaNota::Chiave(const Variant& IDProgressivo) {
    // Whole numbers beyond 32 bits stay what they are, so they match no row.
    const double d = std::trunc(mcs::ConvertiInCurrency(IDProgressivo).toDouble());
    return Variant(d);
}

bool clsStoricoPrimaNota::LocalizzaRecord(db::Recordset& T, const Variant& IDProgressivo, const Variant& clientID,
                                          qint32 hWnd) {
    return registry::LocalizzaRecord(T, cn, kTabella, PerChiave(IDProgressivo), clientID, hWnd);
}

bool clsStoricoPrimaNota::SalvaRecord(const RigaStorico& r, const Variant& clientID, qint32 hWnd, bool& Cancel,
                                      bool NuovoRecord) {
    // The same list serves the update and the insert. Only the key and the three dates are
    // converted here; the other values are passed on as given.
    const std::vector<registry::Assegnazione> valori{
        {QStringLiteral("IDProgressivo"), Variant(mcs::ConvertiInLong(r.IDProgressivo))},
        {QStringLiteral("SottocontoMovimento"), r.SottocontoMovimento},
        {QStringLiteral("IndClienteFornitore"), r.IndClienteFornitore},
        {QStringLiteral("CodClienteFornitore"), r.CodClienteFornitore},
        {QStringLiteral("DataCompetenza"), Data(r.DataCompetenza)},
        {QStringLiteral("NumeroRegistrazione"), r.numeroRegistrazione},
        {QStringLiteral("DataDocumento"), Data(r.DataDocumento)},
        {QStringLiteral("SerieDocumento"), r.SerieDocumento},
        {QStringLiteral("NumeroDocumento"), r.NumeroDocumento},
        {QStringLiteral("CausaleContabile"), r.CausaleContabile},
        {QStringLiteral("DescrizioneSuppleme"), r.DescrizioneSuppleme},
        {QStringLiteral("DareAvere"), r.DareAvere},
        {QStringLiteral("ImportoMovimento"), r.ImportoMovimento},
        {QStringLiteral("NumeroProtocollo"), r.NumeroProtocollo},
        {QStringLiteral("DataRegistrazione"), Data(r.DataRegistrazione)},
        {QStringLiteral("CodiceValuta"), r.CodiceValuta},
        {QStringLiteral("Cambio"), r.Cambio},
        {QStringLiteral("ImportoValuta"), r.ImportoValuta},
    };
    if (!NuovoRecord) return registry::SalvaRecord(cn, kTabella, PerChiave(r.IDProgressivo), valori, clientID, hWnd, Cancel);
    // Insert only: an empty recordset adds its row, and the key refuses a taken number.
    db::Recordset rs;
    // The condition that is never true supplies the table's columns without reading any of its
    // rows.
    rs.Open(QStringLiteral("SELECT * FROM [Storico Contabile] WHERE 1 = 0"), cn, db::LockType::Optimistic);
    return registry::SalvaRiga(rs, valori, clientID, hWnd, Cancel, false);
}

// True comes back whenever the deletion raises no error, so it does not prove that a row with this
// number existed.
bool clsStoricoPrimaNota::CancellaRecord(const Variant& IDProgressivo) {
    registry::Cancella(cn, kTabella, PerChiave(IDProgressivo));
    return true;
}

bool clsStoricoPrimaNota::RecordSuccessivo(Variant& IDProgressivo) { return Vicino(cn, IDProgressivo, true); }
bool clsStoricoPrimaNota::RecordPrecedente(Variant& IDProgressivo) { return Vicino(cn, IDProgressivo, false); }

// The constant 1 is read instead of a column, so a Null result can only mean that no row matched.
bool clsStoricoPrimaNota::ExistRegistrazione(const Variant& IDProgressivo) {
    return !cn->Scalar(QStringLiteral("SELECT 1 FROM [Storico Contabile] WHERE [IDProgressivo] = ?"),
                       {Chiave(IDProgressivo)})
                .isNull();
}

// Removes every row, with no condition, and opens no transaction of its own.
bool clsStoricoPrimaNota::AzzeraStoricoPrimaNota() {
    cn->Execute(QStringLiteral("DELETE FROM [Storico Contabile]"));
    return true;
}

// The number returned is one already in use, not the next free one: rows 3, 7 and 9 give 9.
qint32 clsStoricoPrimaNota::GetMaxIDProgressivoStoricoContabile() {
    return mcs::ConvertiInLong(cn->Scalar(QStringLiteral("SELECT MAX([IDProgressivo]) FROM [Storico Contabile]")));
}

} // namespace ravo
