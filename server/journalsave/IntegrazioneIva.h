// The integration of a purchase with reverse-charge or intra-EU VAT: the sales-register
// registration that owes the tax the purchase deducts. It is built from the purchase
// as the journal-entry window shows it and saved through the window's own save, so
// that it is numbered, posted and counted as a registration keyed by hand.
//
// The purchase credits its supplier with the taxable amount plus the integrated VAT
// (so both its balances square); the integration debits the supplier with that
// total, credits it with the taxable amount and posts the VAT on the causal's VAT
// account: the supplier is left owing the taxable amount, and the period's
// settlement counts the tax once as debit and once as credit.
#pragma once
#include "journalsave/SalvataggioPrimaNota.h"
#include <functional>

namespace ravo {

// The sales causal of the integration and what its document takes.
struct CausaleIntegrazione {
    QString codice, descrizione, tipoRegistroIva, tipoCausale, operativitaContabile;
    QString registroIva, serie, numeroDocumento;
    QString contoIva, dareAvereIva;   // as txtCIva and txtDareAvereIva show them
};

// What an integration annotates: the VAT of intra-EU purchases, or a domestic
// reverse charge; each is annotated by a sales causal of its own.
enum class TipoIntegrazione { IntraUe, ReverseCharge };
// The kind of the integration of these VAT rows (cells as in the VAT grid): intra-EU
// when some row's code is an intra-EU purchase code, else a reverse charge.
TipoIntegrazione TipoIntegrazioneDi(const db::ConnectionPtr& cn, const std::vector<QStringList>& righeIva);
// The company reference (a column of [Riferimenti Contabili]) naming the sales causal
// that annotates an integration of the kind, and its caption in the references window.
QString RiferimentoCausaleIntegrazione(TipoIntegrazione tipo);
QString DidascaliaCausaleIntegrazione(TipoIntegrazione tipo);

// The note that links an integration to the purchase it integrates.
QString NotaIntegrazione(const QString& numeroAcquisto);
// The integrations stored for a purchase, and the number of the last one ("" when none).
int ContaIntegrazioni(const db::ConnectionPtr& cn, const QString& numeroAcquisto, QString* ultima = nullptr);
// The refusal of an integration when another was stored for the purchase after the
// user saw `viste` of them (another workstation, meanwhile); "" when none was.
QString IntegrazioneNelFrattempo(const db::ConnectionPtr& cn, const QString& numeroAcquisto, int viste);
// The refusal of the integration's sales document number, proposed before the save,
// when another registration of the series took it meanwhile; "" when it is still
// the next one. Run inside the save's transaction, under the counters' lock.
QString DocumentoNelFrattempo(const db::ConnectionPtr& cn, const CausaleIntegrazione& c);

// The integration of the purchase `acquisto` (saved, with its number) for its VAT
// rows `righeIva` (cells as in the VAT grid); `importo` formats an amount in the
// registration's currency.
RegistrazioneVideo RegistrazioneIntegrazione(const RegistrazioneVideo& acquisto, const std::vector<QStringList>& righeIva,
                                             const CausaleIntegrazione& c,
                                             const std::function<QString(const Currency&)>& importo);

} // namespace ravo
