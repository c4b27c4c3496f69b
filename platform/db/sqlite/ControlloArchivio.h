// The checks of a company's database file before the program works on it: whether
// the engine can write it (and which file or folder stops it), whether its pages
// pass the engine's quick check, whether the log beside it is its own. Each cause a
// user can act on is named in Italian, with the file and what to do; the opening of
// a company and the archive maintenance refuse a file that fails them.
#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

namespace ravo::db {

class Connection;

// What the engine's quick check of every page of the open file found: empty when
// "ok", otherwise its first lines (or the engine's error).
QStringList ControlloPagine(Connection& cn);
// The full integrity check, likewise (slower: the maintenance runs it).
QStringList ControlloIntegrita(Connection& cn);
// The opening's whole check of the open file `path`: every page read, every index held
// against its table, its progress in the status text (`motivo`: why it runs); empty
// when sound, otherwise what it found. A fraction of the integrity check's time.
// `avanzamento`, when given, is told the thousandths of the check done instead (growing,
// 1000 at its end, on the check's thread), and nothing is shown or painted: a longer job
// shows it as a part of its own.
QStringList ControlloCompleto(Connection& cn, const QString& path, const QString& motivo = QString(),
                              const std::function<void(int millesimi)>& avanzamento = {});
// The same, each index held against its table on a second thread while the engine reads
// the pages (each page copied for it): less time waited, more processor time. For a file
// a user waits on that no one else reads (a new file before it takes a company's place).
QStringList ControlloCompletoADueFili(Connection& cn, const QString& path, const QString& motivo = QString(),
                                      const std::function<void(int millesimi)>& avanzamento = {});
// The same check on a thread other than the window's (the connection that thread's
// alone): no status text, no events painted; `avanzamento` as above, called on that
// thread (it may only publish the figure for the window's thread to show).
QStringList ControlloCompletoInDisparte(Connection& cn, const QString& path,
                                        const std::function<void(int millesimi)>& avanzamento = {});
// What costs milliseconds and still finds a cut or overwritten file: the header, the
// file's size against the pages it should hold, the schema and the first page of
// every table and index.
QStringList ControlloRapido(Connection& cn);
// The header of a database file (its first 100 bytes) and the file's size: empty
// when they are as the engine writes them, else what is wrong.
QString DifettoTestata(const QByteArray& testata, qint64 dimensione);

// What makes the file read-only for this program, as a sentence ("il file … non
// consente la scrittura"); empty when nothing is found.
QString CausaSolaLettura(const QString& path);
// The message of a file or folder that cannot be read ("L'archivio … non può essere
// letto: la cartella … non consente la lettura …"); empty when it can.
QString ProblemaLettura(const QString& path);

enum class TipoControllo {
    Rapido,     // ControlloRapido
    Completo    // every page read: the engine's quick check, with its progress in the status text
};

// Raises dberr::ReadOnly when the engine cannot write the open file (asked of the
// engine, then a write lock taken and let go, without waiting for another
// workstation's writing), and dberr::Damaged when the check finds damage (which the
// note of the file's close keeps until a whole check passes); both texts in Italian,
// naming the file. `motivo` is why the whole check runs, for its status text.
void ControllaArchivioAperto(Connection& cn, const QString& path, TipoControllo tipo = TipoControllo::Completo,
                             const QString& motivo = QString());

// "L'archivio … è in sola lettura: <causa>. L'azienda non è stata aperta …" (the
// engine's own read-only opening when `causa` is empty).
QString MessaggioSolaLettura(const QString& path, const QString& causa);
// Before the engine opens the file: the message of a file or of its folder that the
// program cannot write ("L'archivio … è in sola lettura: …"); empty when both can be.
QString ProblemaScrittura(const QString& path);

// The whole check of the file by its path (one pass of AperturaArchivio): empty when the program may work on it,
// otherwise the Italian message to show (cannot be read, a foreign log, read-only,
// damaged). Every page is read only when the file may be damaged (see
// ChiusuraArchivio.h). A file that cannot be opened for another reason (a wrong
// password, locked) gives empty: the connection that follows reports it.
// `completo`: a reason to read every page whatever the note says (the log was just
// applied), shown in the status text.
QString ProblemaArchivio(const QString& path, const QString& password, const QString& completo = QString());

// "L'archivio … è danneggiato (il controllo ha trovato: …)".
QString DescrizioneDanno(const QString& path, const QStringList& trovato);
// The message of a damaged file at an opening: the above and what to do.
// The same from an error's description: one that already names this file's damage
// (the opening's own refusal of a cut or foreign file) is not put inside another.
QString MessaggioDanneggiatoDa(const QString& path, const QString& descrizione);
QString MessaggioDanneggiato(const QString& path, const QStringList& trovato);

} // namespace ravo::db
