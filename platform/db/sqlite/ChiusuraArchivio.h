// ChiusuraArchivio: the note of a database file's last clean close, which tells the
// opening whether the whole file must be read by the engine's check. Reading every
// page of a large company costs seconds (a minute on a cold disk), and a file that
// the program closed cleanly, that nobody changed since and that was checked whole
// within the week cannot have been damaged meanwhile; a crash, a power cut, a copy
// put back by hand or a check that found damage leave the note saying so.
//
// The note, ".<name>.chiusura" beside the file, says "chiusa" with the file's size,
// modification time, inode and change time as the last session left it, or "aperta" while a
// session may write the file; and when the whole file last passed the check. Each
// session of the program holds a shared lock on the note for as long as it is open:
// the last one to close (no other lock left) writes it closed, once the engine has
// removed the log; a session that finds another's lock at its opening trusts the
// check that other one's opening made.
#pragma once
#include "db/sqlite/ImprontaFile.h"
#include <QString>

namespace ravo::db::chiusura {

// Why the whole file must be checked at this opening (in Italian: "l'ultima sessione
// non si è chiusa regolarmente", ...); empty when the quick check is enough. Asked
// before the engine opens the file.
QString MotivoControlloCompleto(const QString& path);

// The whole file passed the check (now), or was found damaged (the next opening
// checks it whole again, whatever the note says about its close). The first makes
// the note, closed when no session has the file open: only the file of a company
// that the program opened has one (a work file or a copy gets none).
void ControlloCompletoEseguito(const QString& path);
void DaControllare(const QString& path);

// What the opening read before the engine opened the file: its imprint and its
// log's size (-1: none), against which the note tells why the file must be checked.
struct PrimaDiAprire {
    ImprontaFile file;
    qint64 log = -1;
};

// The note kept by one connection that may write the file.
class Sessione {
public:
    Sessione() = default;
    ~Sessione();
    Sessione(const Sessione&) = delete;
    Sessione& operator=(const Sessione&) = delete;
    // After the engine opened the file for writing: a note there is marked open. With
    // `prima` the note read to mark it also tells why the whole file must be checked
    // (Motivo, as MotivoControlloCompleto says it), so the opening reads it once.
    void Aperta(const QString& path, const PrimaDiAprire* prima = nullptr);
    const QString& Motivo() const;
    // The engine met a damaged page during the session.
    void Danno();
    // The whole file passed the check of this session's opening: its close notes it,
    // as ControlloCompletoEseguito does.
    void ControlloPassato();
    // After the engine closed the file.
    void Chiusa();

private:
    QString m_path;
    QString m_motivo;
    bool m_motivoLetto = false;   // told from the note (else: read every page)
    int m_fd = -1;
    bool m_danno = false;
    bool m_controllato = false;
};

// The note's file beside the company file at path.
QString FileNota(const QString& path);

} // namespace ravo::db::chiusura
