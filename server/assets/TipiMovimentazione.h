// The movement kinds of fixed-asset causals ([Causali Cespiti].[TipoMovimentazione]):
// what a movement does to its assets. The number is the kind; the names are the
// ones the causal list and the causal window show, in this order.
#pragma once
#include <QString>
#include <QStringList>

namespace ravo::cespiti {

enum TipoMovimentazione : int {
    Nessuna = 0,
    Acquisto = 1,
    VenditaDismissione = 2,
    ManutenzioneRiparazione = 3,
    Rivalutazione = 4,
    Svalutazione = 5,
    OneriSpese = 6,
    DismissionePerScissione = 7,
    PlusvalenzaReinvestita = 8,
    RettificaPlusvalenzaDaVendita = 9,
    RettificaMinusvalenzaDaVendita = 10,
    AmmortamOrdinarioRidotto = 11,
    AmmortamAnticipato = 12,
    VariazioneFondoOrdinario = 13,
    VariazioneFondoAnticipato = 14,
};

constexpr int NumeroTipiMovimentazione = 15;

// The fifteen names in kind order.
const QStringList& NomiTipiMovimentazione();
// The name of a kind; "" outside 0 to 14.
QString NomeTipoMovimentazione(int tipo);
// SQL giving the name of the kind held in the column (a CASE on both kinds); ""
// for a kind outside 0 to 14 or Null. nomi replaces the names (the prints'
// shorter texts).
QString CaseNomeTipoMovimentazione(const QString& colonna, const QStringList& nomi = NomiTipiMovimentazione());

} // namespace ravo::cespiti
