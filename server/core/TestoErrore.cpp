// TestoErrore: a cause the user can act on, or an unhandled error (see the header).
#include "core/TestoErrore.h"
#include "db/DbError.h"
#include "runtime/RuntimeError.h"

namespace ravo {

namespace {
const QString kFonteRifiuto = QStringLiteral("Rifiuto dei dati");
} // namespace

void RifiutaDati(const QString& testo) { throw RuntimeError(err::InvalidProcedureCall, testo, kFonteRifiuto); }

bool RifiutoDati(const std::exception& e) {
    const auto* errore = dynamic_cast<const RuntimeError*>(&e);
    return errore && errore->Number() == err::InvalidProcedureCall && errore->Source() == kFonteRifiuto;
}

bool CausaPerUtente(const std::exception& e) {
    const auto* errore = dynamic_cast<const RuntimeError*>(&e);
    if (!errore) return false;
    if (RifiutoDati(e)) return true;
    if (const auto* db = dynamic_cast<const db::DbError*>(errore); db && db->Causa() != db::CausaErrore::Nessuna)
        return true;
    // A file the program could not write, rename or remove, or one another user holds:
    // both are said in Italian, naming the file.
    if (errore->Number() == err::PathFileAccessError || errore->Number() == err::PermissionDenied) return true;
    // A database error passed on as a plain one keeps its sentence first.
    for (const db::CausaErrore c : {db::CausaErrore::DiscoPieno, db::CausaErrore::SolaLettura, db::CausaErrore::Danneggiato,
                                    db::CausaErrore::NonApribile, db::CausaErrore::ConnessionePersa,
                                    db::CausaErrore::AttesaAnnullata, db::CausaErrore::EsitoIncerto})
        if (errore->Description().startsWith(db::FraseCausa(c))) return true;
    return false;
}

QString TestoErrore(const std::exception& e, const QString& separatore) {
    const auto* errore = dynamic_cast<const RuntimeError*>(&e);
    const QString testo = errore ? errore->Description() : QString::fromUtf8(e.what());
    if (CausaPerUtente(e)) return testo;
    return QStringLiteral("Errore non gestito. Codice: ") + QString::number(errore ? errore->Number() : 0) + separatore +
           testo;
}

} // namespace ravo
