/*
 * Keeps the last number used as text in a row of [Riferimenti Standard], one row per key, and
 * changes it by compare-and-set in SQL. RiservaProgressivo moves the row from primo - 1 to ultimo
 * and hands out the value it read; the caller keeps that value, because RestituisciProgressivo
 * needs it to undo the reservation. NomeFileProposto only builds a name and reserves nothing.
 * ChiediProgressivo lets the user replace the stored number by hand.
 */
#include "telematics/ProgressivoInvio.h"
#include "core/clsRiferimentiStandard.h"
#include "core/modComuniRavo.h"
#include "core/modRavoServer.h"
#include "telematics/FileDatiFatture.h"
#include "registry/clsNazioni.h"
#include "runtime/VbRuntime.h"
#include "setup/clsAnagraficaAzienda.h"
#include "ui/UserInterface.h"
#include <vector>

namespace ravo {

namespace mcs = ::ravo::modComuniRavo;

bool RiservaProgressivo(const db::ConnectionPtr& cn, const QString& chiave, qint32 primo, qint32 ultimo,
                        Variant& letto) {
    letto = cn->Scalar(QStringLiteral("SELECT [Valore riferimento] FROM [Riferimenti Standard] "
                                      "WHERE [Nome riferimento] = ?"),
                       {Variant(chiave)});
    // With primo 8 and ultimo 10 the row must hold 7; it then holds 10, and the next reservation
    // has to start at 11.
    if (mcs::ConvertiInLong(letto) != primo - 1) return false;
    // A null can mean a missing row or a row with a NULL value, so a second query tells them
    // apart. If another workstation inserts the row first, the conflict leaves zero rows changed
    // and the result is false.
    if (letto.isNull() && cn->Scalar(QStringLiteral("SELECT 1 FROM [Riferimenti Standard] WHERE [Nome riferimento] = ?"),
                                     {Variant(chiave)})
                              .isNull())
        return cn->Execute(QStringLiteral("INSERT INTO [Riferimenti Standard] ([Nome riferimento], "
                                          "[Valore riferimento]) VALUES (?, ?) ON CONFLICT DO NOTHING"),
                           {Variant(chiave), Variant(QString::number(ultimo))}) > 0;
    // The condition repeats the value exactly as read, so a change made since the SELECT matches
    // no row and gives false. NULL needs its own form, since "= NULL" is never true in SQL.
    return cn->Execute(QStringLiteral("UPDATE [Riferimenti Standard] SET [Valore riferimento] = ? "
                                      "WHERE [Nome riferimento] = ? AND %1")
                           .arg(letto.isNull() ? QStringLiteral("[Valore riferimento] IS NULL")
                                               : QStringLiteral("[Valore riferimento] = ?")),
                       letto.isNull()
                           ? std::vector<Variant>{Variant(QString::number(ultimo)), Variant(chiave)}
                           : std::vector<Variant>{Variant(QString::number(ultimo)), Variant(chiave), letto}) > 0;
}

void RestituisciProgressivo(const db::ConnectionPtr& cn, const QString& chiave, const Variant& letto, qint32 ultimo) {
    // A null goes back as "0", which again admits primo 1. If the row has moved past ultimo,
    // nothing matches and the later number stays.
    cn->Execute(QStringLiteral("UPDATE [Riferimenti Standard] SET [Valore riferimento] = ? "
                               "WHERE [Nome riferimento] = ? AND [Valore riferimento] = ?"),
                {letto.isNull() ? Variant(QStringLiteral("0")) : letto, Variant(chiave), Variant(QString::number(ultimo))});
}

QString NomeFileProposto(const db::ConnectionPtr& cn, const QString& tipo, qint32 progressivo) {
    clsAnagraficaAzienda a;
    a.cn = cn;
    QString rs, pi, ind, citta, prov, cap, nazione, trib, cciaa, cf, tel, fax, email, web;
    double capitale = 0;
    a.GetDatiAzienda(rs, pi, ind, citta, prov, cap, nazione, trib, cciaa, cf, tel, fax, capitale, email, web);
    clsNazioni n;
    n.cn = cn;
    // Only letters and digits reach the file name.
    QString pulito;
    // The limit of 128 is needed because isLetterOrNumber also accepts accented letters and
    // non-Latin digits.
    for (const QChar c : n.GetCodiceIsoNazione(nazione.trimmed()) + cf.trimmed())
        if (c.isLetterOrNumber() && c.unicode() < 128) pulito += c;
    return pulito + tipo + FileDatiFatture::FormatProgressivoInvio(Variant(progressivo)) + QStringLiteral(".xml");
}

bool ChiediProgressivo(clsRiferimentiStandard& riferimenti, const QString& chiave, const QString& caption) {
    for (;;) {
        const QString attuale = vb::AsText(riferimenti.GetRiferimentoStandard(Variant(chiave), Variant("0")));
        const auto risposta = ui().InputBox(QStringLiteral("Indicare il nuovo progressivo globale invio"),
                                            QStringLiteral("Modifica progressivo globale invio"), attuale);
        if (!risposta) return false;
        const QString t = risposta->trimmed();
        bool ok = !t.isEmpty();
        for (const QChar c : t) ok = ok && c.isDigit() && c.unicode() < 128;
        // Nine digits at most keep the number within qint32. "007" is stored as "7", and the next
        // reservation then starts at 8.
        if (ok && t.size() <= 9) {
            riferimenti.SetRiferimentoStandard(Variant(chiave), Variant(QString::number(t.toLongLong())));
            return true;
        }
        ui().Beep();
        ui().MsgBox(QStringLiteral("Inserire un valore numerico valido."), vbExclamation, caption);
    }
}

} // namespace ravo
