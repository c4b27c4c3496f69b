// The movement kinds of fixed-asset causals, named once.
#include "assets/TipiMovimentazione.h"

namespace ravo::cespiti {

// Keeps the kind names in one static list, built on the first call and shared by reference, where
// the position is the kind number. One function looks a name up by that position and another turns
// the list into SQL, so its order must follow the enum.
const QStringList& NomiTipiMovimentazione() {
    static const QStringList nomi{
        QStringLiteral("Nessuna"),
        QStringLiteral("Acquisto"),
        QStringLiteral("VenditaDismissione"),
        QStringLiteral("ManutenzioneRiparazione"),
        QStringLiteral("Rivalutazione"),
        QStringLiteral("Svalutazione"),
        QStringLiteral("OneriSpese"),
        QStringLiteral("DismissionePerScissione"),
        QStringLiteral("PlusvalenzaReinvestita"),
        QStringLiteral("RettificaPlusvalenzaDaVendita"),
        QStringLiteral("RettificaMinusvalenzaDaVendita"),
        QStringLiteral("AmmortamOrdinarioRidotto"),
        QStringLiteral("AmmortamAnticipato"),
        QStringLiteral("VariazioneFondoOrdinario"),
        QStringLiteral("VariazioneFondoAnticipato"),
    };
    return nomi;
}

QString NomeTipoMovimentazione(int tipo) {
    const QStringList& nomi = NomiTipiMovimentazione();
    // The range is tested first because at() requires a valid index: 14 gives the last name, 15
    // and -1 give "".
    return tipo >= 0 && tipo < nomi.size() ? nomi.at(tipo) : QString();
}

QString CaseNomeTipoMovimentazione(const QString& colonna, const QStringList& nomi) {
    // The names are our own constants (no quote in them), so they are written inline.
    QString sql = QStringLiteral("CASE ") + colonna;
    // The list index becomes the compared number: i = 1 adds " WHEN 1 THEN 'Acquisto'".
    for (int i = 0; i < nomi.size(); ++i) sql += QStringLiteral(" WHEN %1 THEN '%2'").arg(i).arg(nomi.at(i));
    // Null equals no WHEN value, so it falls to ELSE too.
    return sql + QStringLiteral(" ELSE '' END");
}

} // namespace ravo::cespiti
