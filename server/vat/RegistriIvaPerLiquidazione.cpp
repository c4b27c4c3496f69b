/*
 * Passes requests for register work tables, deferred-VAT totals and receipts totals to one shared
 * service, r, and hands the answers back unchanged. Su first points the service at the caller's
 * connection; the VAT code description is the exception and goes to r as it stands. Register
 * numbers are wrapped in a Variant where the service takes them so, while dates and the table
 * prefix go through untouched. No amount is worked out and no result checked here, so a caller has
 * to look at the returned flags itself. The Corpo and Totali calls for one register need the same
 * cn and prefix.
 */
#include "vat/RegistriIvaPerLiquidazione.h"

namespace ravo {

// The connection goes over twice, as the service's member through Su and as an argument, so both
// name the same one whichever the service uses.
Currency RegistriIvaPerLiquidazione::GetTotaliIvaDifferitaVenditeSim(const db::ConnectionPtr& cn, const QString& n,
                                                                     const QDate& da, const QDate& a, const QString& p) {
    return Su(cn).GetTotaliIvaDifferitaVenditeSim(cn, n, da, a, p);
}
Currency RegistriIvaPerLiquidazione::GetTotaliIvaDifferitaAcquistiSim(const db::ConnectionPtr& cn, const QString& n,
                                                                      const QDate& da, const QDate& a, const QString& p) {
    return Su(cn).GetTotaliIvaDifferitaAcquistiSim(cn, n, da, a, p);
}
// The service takes no connection argument here: what Su stores in it is the only way cn reaches
// the call. Calling r directly would build the tables on whatever connection was used last.
void RegistriIvaPerLiquidazione::MakeTable_RegistroIvaVenditeCorpo(const db::ConnectionPtr& cn, const QString& n,
                                                                   const QDate& da, const QDate& a, const QString& p,
                                                                   bool liq, const QString& autotrasp) {
    Su(cn).MakeTable_RegistroIvaVenditeCorpo(Variant(n), da, a, p, liq, Variant(autotrasp));
}
// Gets neither number nor dates, so the prefix alone ties this call to a register; run it after
// the Corpo call with the same prefix and before that prefix is used for another register.
void RegistriIvaPerLiquidazione::MakeTable_RegistroIvaVenditeTotali(const db::ConnectionPtr& cn, const QString& p) {
    Su(cn).MakeTable_RegistroIvaVenditeTotali(p);
}
// The deferred-VAT body has no haulier flag, unlike the ordinary sales body, so the two calls are
// not interchangeable argument for argument.
void RegistriIvaPerLiquidazione::MakeTable_RegistroIvaDifferitaVenditeCorpo(const db::ConnectionPtr& cn, const QString& n,
                                                                            const QDate& da, const QDate& a,
                                                                            const QString& p, bool liq) {
    Su(cn).MakeTable_RegistroIvaDifferitaVenditeCorpo(Variant(n), da, a, p, liq);
}
void RegistriIvaPerLiquidazione::MakeTable_RegistroIvaDifferitaVenditeTotali(const db::ConnectionPtr& cn,
                                                                             const QString& p) {
    Su(cn).MakeTable_RegistroIvaDifferitaVenditeTotali(p);
}
void RegistriIvaPerLiquidazione::MakeTable_RegistroIvaAcquistiCorpo(const db::ConnectionPtr& cn, const QString& n,
                                                                    const QDate& da, const QDate& a, const QString& p,
                                                                    bool liq) {
    Su(cn).MakeTable_RegistroIvaAcquistiCorpo(Variant(n), da, a, p, liq);
}
void RegistriIvaPerLiquidazione::MakeTable_RegistroIvaAcquistiTotali(const db::ConnectionPtr& cn, const QString& p) {
    Su(cn).MakeTable_RegistroIvaAcquistiTotali(p);
}
void RegistriIvaPerLiquidazione::MakeTable_RegistroIvaDifferitaAcquistiCorpo(const db::ConnectionPtr& cn,
                                                                             const QString& n, const QDate& da,
                                                                             const QDate& a, const QString& p, bool liq) {
    Su(cn).MakeTable_RegistroIvaDifferitaAcquistiCorpo(Variant(n), da, a, p, liq);
}
void RegistriIvaPerLiquidazione::MakeTable_RegistroIvaDifferitaAcquistiTotali(const db::ConnectionPtr& cn,
                                                                              const QString& p) {
    Su(cn).MakeTable_RegistroIvaDifferitaAcquistiTotali(p);
}
// The receipts builders answer with a bool, where the invoice ones return nothing; it is passed on
// as it comes, and dropping it here would hide the service's answer from the settlement.
bool RegistriIvaPerLiquidazione::MakeTable_RegistroIvaCorrispettiviScorporoCorpo(const db::ConnectionPtr& cn,
                                                                                 const QString& n, const QDate& da,
                                                                                 const QDate& a, const QString& p,
                                                                                 bool liq, const QString& autotrasp) {
    return Su(cn).MakeTable_RegistroIvaCorrispettiviScorporoCorpo(Variant(n), da, a, p, liq, Variant(autotrasp));
}
bool RegistriIvaPerLiquidazione::MakeTable_RegistroIvaCorrispettiviScorporoTotali(const db::ConnectionPtr& cn,
                                                                                  const QString& p) {
    return Su(cn).MakeTable_RegistroIvaCorrispettiviScorporoTotali(p);
}
bool RegistriIvaPerLiquidazione::MakeTable_RegistroIvaCorrispettiviVentilazioneCorpo(const db::ConnectionPtr& cn,
                                                                                     const QString& n, const QDate& da,
                                                                                     const QDate& a, const QString& p,
                                                                                     bool liq,
                                                                                     const QString& autotrasp) {
    return Su(cn).MakeTable_RegistroIvaCorrispettiviVentilazioneCorpo(Variant(n), da, a, p, liq, Variant(autotrasp));
}
// Takes the closing date a and no opening one, and the number comes after the date: the order
// differs from the Corpo call.
bool RegistriIvaPerLiquidazione::MakeTable_RegistroIvaCorrispettiviVentilazioneTotaliLiquidazioneSim(
    const db::ConnectionPtr& cn, const QString& p, const QDate& a, const QString& n) {
    return Su(cn).MakeTable_RegistroIvaCorrispettiviVentilazioneTotaliLiquidazioneSim(cn, p, a, n);
}
Currency RegistriIvaPerLiquidazione::GetCorrispettiviPeriodo(const db::ConnectionPtr& cn, const QString& p) {
    return Su(cn).GetCorrispettiviPeriodo(cn, p);
}
// The Bol totals are asked by record type and number, with no dates, where the Sim ones take a
// number and a period.
Currency RegistriIvaPerLiquidazione::GetTotaliIvaDifferitaVenditeBol(const db::ConnectionPtr& cn, const QString& t,
                                                                     const QString& n) {
    return Su(cn).GetTotaliIvaDifferitaVenditeBol(cn, Variant(t), Variant(n));
}
Currency RegistriIvaPerLiquidazione::GetTotaliIvaDifferitaAcquistiBol(const db::ConnectionPtr& cn, const QString& t,
                                                                      const QString& n) {
    return Su(cn).GetTotaliIvaDifferitaAcquistiBol(cn, Variant(t), Variant(n));
}
// progressivi is passed by reference all the way down, so the service works on the caller's own
// object and not on a copy; it must stay alive for the whole call.
bool RegistriIvaPerLiquidazione::MakeTable_RegistroIvaCorrispettiviVentilazioneTotaliLiquidazioneBol(
    const db::ConnectionPtr& cn, const QString& p, clsProgressiviIva& progressivi, const QString& n, const Variant& mese) {
    return Su(cn).MakeTable_RegistroIvaCorrispettiviVentilazioneTotaliLiquidazioneBol(cn, p, progressivi, n, mese);
}
// Takes no connection and skips Su, so r keeps the one from the last forwarded call, or the one
// its owner gave it when nothing was forwarded yet.
QString RegistriIvaPerLiquidazione::GetDescrizioneIva(const Variant& codice) { return r.GetDescrizioneIva(codice); }

} // namespace ravo
