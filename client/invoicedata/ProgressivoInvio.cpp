/*
 * Reserves a range of numbers in a settings row and gives it back, without holding a lock. The row
 * keeps the last number taken, and a write counts only if the row is still as it was read. letto
 * ties the two calls together: the reservation fills it, the return writes it back.
 */
#include "invoicedata/ProgressivoInvio.h"
#include "core/modComuniRavo.h"
#include <vector>

namespace ravo::client {

namespace mcr = modComuniRavo;

bool RiservaProgressivo(const db::ConnectionPtr& cn, const QString& chiave, qint32 primo, qint32 ultimo,
                        Variant& letto) {
    letto = cn->Scalar(QStringLiteral("SELECT [Valore riferimento] FROM [Riferimenti Standard] "
                                      "WHERE [Nome riferimento] = ?"),
                       {Variant(chiave)});
    // With "7" stored, a range from 8 to 10 passes and stores "10"; one from 9 is refused, and
    // letto tells the caller what was found.
    if (mcr::ConvertiInLong(letto) != primo - 1) return false;
    // A null can mean no row or a row without a value; the second query tells them apart. If
    // another user inserts first, the conflict leaves 0 rows and the result is false.
    if (letto.isNull() && cn->Scalar(QStringLiteral("SELECT 1 FROM [Riferimenti Standard] WHERE [Nome riferimento] = ?"),
                                     {Variant(chiave)})
                              .isNull())
        return cn->Execute(QStringLiteral("INSERT INTO [Riferimenti Standard] ([Nome riferimento], "
                                          "[Valore riferimento]) VALUES (?, ?) ON CONFLICT DO NOTHING"),
                           {Variant(chiave), Variant(QString::number(ultimo))}) > 0;
    // In SQL "= NULL" matches nothing, so a null needs its own condition and one parameter fewer.
    return cn->Execute(QStringLiteral("UPDATE [Riferimenti Standard] SET [Valore riferimento] = ? "
                                      "WHERE [Nome riferimento] = ? AND %1")
                           .arg(letto.isNull() ? QStringLiteral("[Valore riferimento] IS NULL")
                                               : QStringLiteral("[Valore riferimento] = ?")),
                       letto.isNull()
                           ? std::vector<Variant>{Variant(QString::number(ultimo)), Variant(chiave)}
                           : std::vector<Variant>{Variant(QString::number(ultimo)), Variant(chiave), letto}) > 0;
}

void RestituisciProgressivo(const db::ConnectionPtr& cn, const QString& chiave, const Variant& letto, qint32 ultimo) {
    // Acts only while ultimo is still the last number: after a later reservation nothing changes.
    cn->Execute(QStringLiteral("UPDATE [Riferimenti Standard] SET [Valore riferimento] = ? "
                               "WHERE [Nome riferimento] = ? AND [Valore riferimento] = ?"),
                {letto.isNull() ? Variant(QStringLiteral("0")) : letto, Variant(chiave), Variant(QString::number(ultimo))});
}

} // namespace ravo::client
