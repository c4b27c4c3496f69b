// The opening of a file company's archive; see AperturaAzienda.h.
#include "AperturaAzienda.h"
#include "RegistroLogAzienda.h"
#include "db/sqlite/AperturaArchivio.h"
#include "ui/UserInterface.h"

namespace ravo {

bool ControllaArchivioAzienda(const QString& fileDatabase, const QString& password, const QString& titolo,
                              QString* danno) {
    if (danno) danno->clear();
    db::AperturaArchivio apertura(fileDatabase, password);
    db::AperturaArchivio::Verdetto verdetto = apertura.Esegui();
    if (verdetto == db::AperturaArchivio::Verdetto::Chiedi) {
        // The user sees the company with the log and without it and chooses; once the log
        // is applied (and the file read whole) or set aside, the pass is made again.
        if (!DecidiRegistroLog(fileDatabase, password.trimmed().isEmpty() ? QString() : password, titolo)) return false;
        verdetto = apertura.Esegui();
    }
    if (verdetto == db::AperturaArchivio::Verdetto::Apri) return true;
    if (danno && apertura.Danneggiato()) {
        *danno = apertura.Messaggio();
        return false;
    }
    Beep();
    MsgBox(apertura.Messaggio(), vbExclamation, titolo);
    return false;
}

} // namespace ravo
