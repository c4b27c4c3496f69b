// The VAT register service as the settlement runs see it: forwards each call to a
// clsRegistriIva, on the connection the settlement gives, so the work tables it
// builds are the settlement's own (temporary tables live on one connection).
#pragma once
#include "vat/LiquidazioneServizi.h"
#include "vat/clsRegistriIva.h"

namespace ravo {

// Holds nothing but the reference to the service, so two adapters over the same clsRegistriIva
// share its connection: a call through one moves the other too. Runs on different connections must
// not interleave on one service object.
class RegistriIvaPerLiquidazione : public RegistriIvaLiquidazione {
public:
    // Binds to the caller's service without touching its connection, which changes only at the
    // first call that goes through Su. The service has to outlive this object.
    explicit RegistriIvaPerLiquidazione(clsRegistriIva& registri) : r(registri) {}

    // prefisso is the name prefix of the run's work tables. It must be the same in all calls about
    // one register, as the Totali calls receive nothing else to find their tables by.
    Currency GetTotaliIvaDifferitaVenditeSim(const db::ConnectionPtr& cn, const QString& numero, const QDate& da,
                                             const QDate& a, const QString& prefisso) override;
    Currency GetTotaliIvaDifferitaAcquistiSim(const db::ConnectionPtr& cn, const QString& numero, const QDate& da,
                                              const QDate& a, const QString& prefisso) override;
    // perLiquidazione and autotrasportatori are handed to the service uninterpreted; the haulier
    // flag travels as text, "1" marking a road haulier.
    void MakeTable_RegistroIvaVenditeCorpo(const db::ConnectionPtr& cn, const QString& numero, const QDate& da,
                                           const QDate& a, const QString& prefisso, bool perLiquidazione,
                                           const QString& autotrasportatori) override;
    void MakeTable_RegistroIvaVenditeTotali(const db::ConnectionPtr& cn, const QString& prefisso) override;
    void MakeTable_RegistroIvaDifferitaVenditeCorpo(const db::ConnectionPtr& cn, const QString& numero, const QDate& da,
                                                    const QDate& a, const QString& prefisso,
                                                    bool perLiquidazione) override;
    void MakeTable_RegistroIvaDifferitaVenditeTotali(const db::ConnectionPtr& cn, const QString& prefisso) override;
    void MakeTable_RegistroIvaAcquistiCorpo(const db::ConnectionPtr& cn, const QString& numero, const QDate& da,
                                            const QDate& a, const QString& prefisso, bool perLiquidazione) override;
    void MakeTable_RegistroIvaAcquistiTotali(const db::ConnectionPtr& cn, const QString& prefisso) override;
    void MakeTable_RegistroIvaDifferitaAcquistiCorpo(const db::ConnectionPtr& cn, const QString& numero, const QDate& da,
                                                     const QDate& a, const QString& prefisso,
                                                     bool perLiquidazione) override;
    void MakeTable_RegistroIvaDifferitaAcquistiTotali(const db::ConnectionPtr& cn, const QString& prefisso) override;
    // The bool is the service's own answer, not one worked out here; a caller that ignores it goes
    // on without knowing what the service reported.
    bool MakeTable_RegistroIvaCorrispettiviScorporoCorpo(const db::ConnectionPtr& cn, const QString& numero,
                                                         const QDate& da, const QDate& a, const QString& prefisso,
                                                         bool perLiquidazione, const QString& autotrasportatori) override;
    bool MakeTable_RegistroIvaCorrispettiviScorporoTotali(const db::ConnectionPtr& cn, const QString& prefisso) override;
    bool MakeTable_RegistroIvaCorrispettiviVentilazioneCorpo(const db::ConnectionPtr& cn, const QString& numero,
                                                             const QDate& da, const QDate& a, const QString& prefisso,
                                                             bool perLiquidazione,
                                                             const QString& autotrasportatori) override;
    // The totals for the trial settlement; the Bol method further down is the counterpart for the
    // final one, which reads the progressives object and a month instead of a closing date.
    bool MakeTable_RegistroIvaCorrispettiviVentilazioneTotaliLiquidazioneSim(const db::ConnectionPtr& cn,
                                                                             const QString& prefisso, const QDate& a,
                                                                             const QString& numero) override;
    Currency GetCorrispettiviPeriodo(const db::ConnectionPtr& cn, const QString& prefisso) override;
    Currency GetTotaliIvaDifferitaVenditeBol(const db::ConnectionPtr& cn, const QString& tipoRecord,
                                             const QString& numero) override;
    Currency GetTotaliIvaDifferitaAcquistiBol(const db::ConnectionPtr& cn, const QString& tipoRecord,
                                              const QString& numero) override;
    // mese is a Variant, passed on with no conversion or range check, so the caller answers for
    // its value.
    bool MakeTable_RegistroIvaCorrispettiviVentilazioneTotaliLiquidazioneBol(const db::ConnectionPtr& cn,
                                                                             const QString& prefisso,
                                                                             clsProgressiviIva& progressivi,
                                                                             const QString& numero,
                                                                             const Variant& mese) override;
    // The only method without a connection parameter: it relies on the service being connected
    // already.
    QString GetDescrizioneIva(const Variant& codice) override;

private:
    // Not owned and never reseated. Its cn member is the state that the forwarded calls change.
    clsRegistriIva& r;
    // Sets the connection before returning the service, so in Su(cn).Method(...) the method
    // already runs on cn. The former connection is not put back: after a settlement the service
    // stays on the settlement's one, and its other users must set their own.
    clsRegistriIva& Su(const db::ConnectionPtr& cn) {
        r.cn = cn;
        return r;
    }
};

} // namespace ravo
