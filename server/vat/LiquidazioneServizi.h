// What the settlement runs need of the services their caller hands them: the VAT
// register service that builds the register work tables, and the payment data of
// the settlement window. The classes of those services implement these interfaces
// (or an adapter forwards to them), so the settlement links neither.
#pragma once
#include "db/Connection.h"
#include "runtime/Currency.h"
#include "runtime/Variant.h"
#include <QDate>
#include <QString>

namespace ravo {

class clsProgressiviIva;

// The register service's work-table builders and totals, as the settlement calls
// them. Every table is named by the prefix followed by its own name; the builders
// drop their table (a missing one is no error) before creating it again.
class RegistriIvaLiquidazione {
public:
    virtual ~RegistriIvaLiquidazione() = default;

    virtual Currency GetTotaliIvaDifferitaVenditeSim(const db::ConnectionPtr& cn, const QString& avar_NumeroRegistro,
                                                     const QDate& daData, const QDate& aData,
                                                     const QString& avar_PrefissoTabelleTmp) = 0;
    virtual Currency GetTotaliIvaDifferitaAcquistiSim(const db::ConnectionPtr& cn, const QString& avar_NumeroRegistro,
                                                      const QDate& daData, const QDate& aData,
                                                      const QString& avar_PrefissoTabelleTmp) = 0;

    virtual void MakeTable_RegistroIvaVenditeCorpo(const db::ConnectionPtr& cn, const QString& avar_NumeroRegistro,
                                                   const QDate& daData, const QDate& aData,
                                                   const QString& avar_PrefissoTabelleTmp, bool bool_PerLiquidazione,
                                                   const QString& str_IndIVAAutotrasportatori) = 0;
    virtual void MakeTable_RegistroIvaVenditeTotali(const db::ConnectionPtr& cn, const QString& avar_PrefissoTabelleTmp) = 0;
    virtual void MakeTable_RegistroIvaDifferitaVenditeCorpo(const db::ConnectionPtr& cn, const QString& avar_NumeroRegistro,
                                                            const QDate& daData, const QDate& aData,
                                                            const QString& avar_PrefissoTabelleTmp,
                                                            bool bool_PerLiquidazione) = 0;
    virtual void MakeTable_RegistroIvaDifferitaVenditeTotali(const db::ConnectionPtr& cn,
                                                             const QString& avar_PrefissoTabelleTmp) = 0;
    virtual void MakeTable_RegistroIvaAcquistiCorpo(const db::ConnectionPtr& cn, const QString& avar_NumeroRegistro,
                                                    const QDate& daData, const QDate& aData,
                                                    const QString& avar_PrefissoTabelleTmp, bool bool_PerLiquidazione) = 0;
    virtual void MakeTable_RegistroIvaAcquistiTotali(const db::ConnectionPtr& cn, const QString& avar_PrefissoTabelleTmp) = 0;
    virtual void MakeTable_RegistroIvaDifferitaAcquistiCorpo(const db::ConnectionPtr& cn, const QString& avar_NumeroRegistro,
                                                             const QDate& daData, const QDate& aData,
                                                             const QString& avar_PrefissoTabelleTmp,
                                                             bool bool_PerLiquidazione) = 0;
    virtual void MakeTable_RegistroIvaDifferitaAcquistiTotali(const db::ConnectionPtr& cn,
                                                              const QString& avar_PrefissoTabelleTmp) = 0;

    virtual bool MakeTable_RegistroIvaCorrispettiviScorporoCorpo(const db::ConnectionPtr& cn,
                                                                 const QString& avar_NumeroRegistro, const QDate& daData,
                                                                 const QDate& aData, const QString& avar_PrefissoTabelleTmp,
                                                                 bool bool_PerLiquidazione,
                                                                 const QString& str_IndIVAAutotrasportatori) = 0;
    virtual bool MakeTable_RegistroIvaCorrispettiviScorporoTotali(const db::ConnectionPtr& cn,
                                                                  const QString& avar_PrefissoTabelleTmp) = 0;
    virtual bool MakeTable_RegistroIvaCorrispettiviVentilazioneCorpo(const db::ConnectionPtr& cn,
                                                                     const QString& avar_NumeroRegistro,
                                                                     const QDate& daData, const QDate& aData,
                                                                     const QString& avar_PrefissoTabelleTmp,
                                                                     bool bool_PerLiquidazione,
                                                                     const QString& str_IndIVAAutotrasportatori) = 0;
    virtual bool MakeTable_RegistroIvaCorrispettiviVentilazioneTotaliLiquidazioneSim(
        const db::ConnectionPtr& cn, const QString& avar_PrefissoTabelleTmp, const QDate& aData,
        const QString& avar_NumeroRegistro) = 0;
    virtual Currency GetCorrispettiviPeriodo(const db::ConnectionPtr& cn, const QString& avar_PrefissoTabelleTmp) = 0;

    // The final settlement's counterparts, from the progressives of the record kind
    // ("D" period, "R" year): the VAT of the register's deferred-VAT invoices, and
    // the apportionment of the receipts over the purchase pool.
    virtual Currency GetTotaliIvaDifferitaVenditeBol(const db::ConnectionPtr& cn, const QString& avar_IndTipoRecord,
                                                     const QString& avar_NumRegistroIva) = 0;
    virtual Currency GetTotaliIvaDifferitaAcquistiBol(const db::ConnectionPtr& cn, const QString& avar_IndTipoRecord,
                                                      const QString& avar_NumRegistroIva) = 0;
    virtual bool MakeTable_RegistroIvaCorrispettiviVentilazioneTotaliLiquidazioneBol(
        const db::ConnectionPtr& cn, const QString& avar_PrefissoTabelleTmp, clsProgressiviIva& objProgressiviIVA,
        const QString& avar_NumRegistroIva, const Variant& avar_Mese) = 0;

    // The code's description, "" when the code is not in [Codici Iva].
    virtual QString GetDescrizioneIva(const Variant& avar_CodiceIva) = 0;
};

// The payment data of the settlement, as the settlement window's payment-data
// object holds it.
class DatiVersamento {
public:
    virtual ~DatiVersamento() = default;
    virtual bool StampaDatiVersamento() const = 0;
    // Percentage added to a quarterly payment; 0 for none.
    virtual double PercMaggiorazioneTrim() const = 0;
    virtual QString CodiceAzienda() const = 0;
    virtual QString DescrizioneAzienda() const = 0;
    virtual QString CodiceDipendenzaVersam() const = 0;
    virtual QString DescrizioneDipendenza() const = 0;
    virtual QString Località() const = 0;
    virtual QString Provincia() const = 0;
    virtual QString DataVersamento() const = 0;
    // The payment channel's position in the payment-data window's list (0-3).
    virtual Variant TipoVersamento() const = 0;
};

} // namespace ravo
