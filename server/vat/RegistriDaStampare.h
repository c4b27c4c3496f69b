// The VAT registers whose lines of a period are not all printed final. A final
// settlement reads the progressives the final register prints keep, so a register
// not yet printed would be left out of it and its lines would count in the next
// period: the settlement is refused while any is named here, and a final register
// print of a period already settled is told first. Both judge exactly the registers
// the settlement reads (Lettura), the deferred-VAT collections and payments as the
// sales or purchases register they are printed with.
#pragma once
#include "db/Connection.h"
#include "runtime/Variant.h"
#include <QDate>
#include <QString>
#include <vector>

namespace ravo {
struct ParametriIva;
}

namespace ravo::registriDaStampare {

struct Registro {
    QString tipo, numero; // TipoRegistroIva, NumRegistroIva
};

// How many registers of each kind the settlement takes (the company's VAT
// parameters); an empty number takes none.
struct Limiti {
    Variant vendite, acquisti, scorporo, ventilazione;
    static Limiti Di(const ParametriIva& p);
};

// How the final settlement takes a register it lists: its section reads it, its
// number is above its kind's limit (told and left out), or no section reads it
// (suspended VAT, deferred-VAT invoices, a type that is no number).
enum class Lettura { NonLetto, Liquidato, OltreIlLimite };
Lettura ComeLetto(const QString& tipo, const QString& numero, const Limiti& limiti);

// The registers the settlement reads with lines from da to a that no final print has
// marked, each line chosen by the date its print chooses it by, collections (6) and
// payments (8) named as the sales (1) and purchases (2) register. With tipo (and
// numero) only that register is looked at, with the collections or payments printed
// with it.
std::vector<Registro> ConRigheNonStampate(const db::ConnectionPtr& cn, const QDate& da, const QDate& a,
                                          const QString& autotrasportatori, const Limiti& limiti,
                                          const QString& tipo = QString(), const QString& numero = QString());

// "Registro IVA acquisti n. 1".
QString Nome(const Registro& r);

// The last day a final settlement covered; invalid when none.
QDate UltimaLiquidazioneDefinitiva(const db::ConnectionPtr& cn);

} // namespace ravo::registriDaStampare
