// AperturaArchivio: the opening of a company's database file in one pass. What lies
// in and beside the file is read once (whether it can be read and written, its
// imprint and first page, its log's header and the log's record), the log judged from
// that reading, the check chosen from the note of the last close as the check's own
// session reads it to mark the file open, the engine connected once for the check,
// and one verdict given: open, refuse with the cause, or ask the user about a log
// that cannot be told (RegistroLog_Scelta.cpp). The connection that follows (the
// company's own, after the alignment) is the program's.
//
// The two records beside the file keep their formats and locks (RegistroLog.h,
// ChiusuraArchivio.h): each is read once by the opening, and written by the session
// that holds the file.
#pragma once
#include "db/sqlite/ImprontaFile.h"
#include "db/sqlite/RegistroLog.h"
#include <QByteArray>
#include <QString>

namespace ravo::db {

class Connection;

// What the opening read of the file, before the engine opens it.
struct LetturaArchivio {
    QString path;
    ImprontaFile impronta;     // size -1: no file
    bool paginaLetta = false;  // the first page could be read
    QByteArray primaPagina;    // its header and the rest of the page
    qint64 dimensioneLog = -1; // -1: no log
    registrolog::Esito log = registrolog::Esito::NessunLog;
};
LetturaArchivio LeggiPerApertura(const QString& path);

class AperturaArchivio {
public:
    enum class Verdetto {
        Apri,    // the program may open the company
        Rifiuta, // Messaggio says why, in Italian
        Chiedi,  // a log that cannot be told: the user is asked (Messaggio: what a plain opening says)
    };
    AperturaArchivio(const QString& path, const QString& password);
    // `completo`: a reason to read every page whatever the note says (the log was just
    // applied), shown in the status text.
    Verdetto Esegui(const QString& completo = QString());
    const QString& Messaggio() const { return m_messaggio; }
    const LetturaArchivio& Lettura() const { return m_lettura; }
    // Refused because the file is damaged: the recovery is what the user can do.
    bool Danneggiato() const { return m_danneggiato; }

private:
    Verdetto Rifiuto(const QString& messaggio);
    Verdetto RifiutoDanno(const QString& messaggio);
    QString m_path, m_password, m_messaggio;
    LetturaArchivio m_lettura;
    bool m_danneggiato = false;
};

// How many times the data layer read each of these by path since the process
// started: the file's first page, the log's header, the log's record, the note of the
// last close. The tests count what one opening reads.
struct LettureArchivio {
    int primaPagina = 0, testataLog = 0, registro = 0, nota = 0;
};
LettureArchivio LettureFatte();
namespace detail {
void ContaLettura(int LettureArchivio::*quale);
}

} // namespace ravo::db
