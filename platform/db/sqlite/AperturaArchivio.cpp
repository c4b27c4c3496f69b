// The opening of a company's database file in one pass; see AperturaArchivio.h.
#include "db/sqlite/AperturaArchivio.h"
#include "db/sqlite/PortaArchivi.h"
#include "db/sqlite/ArchiviAperti.h"
#include "db/sqlite/CausaSqlite.h"
#include "db/sqlite/ChiusuraArchivio.h"
#include "db/sqlite/FileCompagni.h"
#include "db/sqlite/NomeArchivio.h"
#include "db/Connection.h"
#include "db/sqlite/ControlloArchivio.h"
#include "db/DbError.h"
#include "db/Values.h"
#include <QFileInfo>
#include <atomic>
#include <utility>

namespace ravo::db {

ConnectionPtr ApriDopoLettura(const LetturaArchivio& letta, const QString& password);
void TestataPrimaDiAprire(const LetturaArchivio& letta);
void sqliteChiudiSenzaRiportare(Connection& cn);
QString sqliteMotivoControllo(Connection& cn);
void sqliteControlloPassato(Connection& cn);

namespace {

std::atomic<int> g_primaPagina{0}, g_testataLog{0}, g_registro{0}, g_nota{0};

} // namespace

void detail::ContaLettura(int LettureArchivio::*quale) {
    if (quale == &LettureArchivio::primaPagina)
        ++g_primaPagina;
    else if (quale == &LettureArchivio::testataLog)
        ++g_testataLog;
    else if (quale == &LettureArchivio::registro)
        ++g_registro;
    else if (quale == &LettureArchivio::nota)
        ++g_nota;
}

LettureArchivio LettureFatte() {
    return {g_primaPagina.load(), g_testataLog.load(), g_registro.load(), g_nota.load()};
}

LetturaArchivio LeggiPerApertura(const QString& path) {
    LetturaArchivio l;
    l.path = path;
    l.impronta = ImprontaDi(path);
    if (l.impronta.size < 0) return l;
    const QFileInfo log(PercorsoReale(path) + QStringLiteral("-wal"));
    l.dimensioneLog = log.exists() ? log.size() : -1;
    registrolog::PaginaLetta pagina;
    l.log = registrolog::Esame(path, &pagina);
    // Without a log the judgement needs no page: read for the header's check alone.
    if (!pagina.tentata) pagina.letta = registrolog::PrimaPagina(path, &pagina.byte);
    l.paginaLetta = pagina.letta;
    l.primaPagina = std::move(pagina.byte);
    return l;
}

AperturaArchivio::AperturaArchivio(const QString& path, const QString& password)
    // A password of blanks only is none, as the company's opening takes it.
    : m_path(path), m_password(password.trimmed().isEmpty() ? QString() : password) {}

namespace {
// What the check found, without the cause's sentence that a message of its own repeats.
QString TestoDelDanno(const RuntimeError& e) {
    const auto* d = dynamic_cast<const DbError*>(&e);
    return d ? d->TestoMotore() : e.Description();
}
} // namespace

AperturaArchivio::Verdetto AperturaArchivio::Rifiuto(const QString& messaggio) {
    m_messaggio = messaggio;
    return messaggio.isEmpty() ? Verdetto::Apri : Verdetto::Rifiuta;
}

AperturaArchivio::Verdetto AperturaArchivio::RifiutoDanno(const QString& messaggio) {
    m_danneggiato = true;
    return Rifiuto(messaggio);
}

AperturaArchivio::Verdetto AperturaArchivio::Esegui(const QString& completo) {
    m_messaggio.clear();
    m_danneggiato = false;
    // A descriptor's path is no name of the company: the lock, the record and the note
    // lie beside the file's name, not in /proc.
    if (const QString r = nomearchivio::RifiutoDescrittore(m_path); !r.isEmpty()) return Rifiuto(r);
    // A file the process holds beside a database is not looked at at all.
    if (const QString r = porta::Rifiuto(m_path); !r.isEmpty()) return Rifiuto(r);
    // Nor a file with a second name: nothing beside either name is read.
    if (const QString r = porta::RifiutoNome(m_path); !r.isEmpty()) return Rifiuto(r);
    // On a network file system another workstation holding the file keeps it to itself.
    if (nomearchivio::SuFileSystemDiRete(m_path) && !archiviaperti::Aperto(m_path) && registrolog::ApertoAltrove(m_path))
        return Rifiuto(nomearchivio::FraseAltraPostazioneInRete(m_path));
    // Read: whether the file and its folder let the program read and write them, then
    // the file and what lies beside it, once.
    if (const QString m = ProblemaLettura(m_path); !m.isEmpty()) return Rifiuto(m);
    // Before the engine opens it: an opening that the engine makes read-only leaves its
    // log beside the file, with the file's mode, and the next opening read-only too.
    if (const QString m = ProblemaScrittura(m_path); !m.isEmpty()) return Rifiuto(m);
    m_lettura = LeggiPerApertura(m_path);
    // Identify: a file with bytes and no database header, or shorter than its first
    // page, is no database (the engine would write a new one into it).
    try {
        TestataPrimaDiAprire(m_lettura);
    } catch (const RuntimeError& e) {
        chiusura::DaControllare(m_path);
        return RifiutoDanno(MessaggioDanneggiatoDa(m_path, TestoDelDanno(e)));
    }
    // Decide about the log: another file's log refused, one that cannot be told
    // asked about (refused while another workstation has the file open).
    if (const registrolog::RifiutoLog r = registrolog::Rifiuto(m_path, m_lettura.log); r.numero != 0) {
        m_messaggio = r.testo;
        return r.numero == dberr::LogIncerto && !r.altrove ? Verdetto::Chiedi : Verdetto::Rifiuta;
    }
    // Check, on the one connection of the pass.
    ConnectionPtr cn;
    try {
        cn = ApriDopoLettura(m_lettura, m_password);
        const QString motivo = completo.isEmpty() ? sqliteMotivoControllo(*cn) : completo;
        ControllaArchivioAperto(*cn, m_path, motivo.isEmpty() ? TipoControllo::Rapido : TipoControllo::Completo,
                                motivo);
        // Its close notes the whole check passed.
        if (!motivo.isEmpty()) sqliteControlloPassato(*cn);
        cn->Close();
        return Verdetto::Apri;
    } catch (const RuntimeError& e) {
        // Refused: the file and its log are left as they are.
        if (cn) sqliteChiudiSenzaRiportare(*cn);
        switch (e.Number()) {
        case dberr::Damaged: return RifiutoDanno(e.Description());
        case dberr::ReadOnly:
        case dberr::ForeignLog:
        case dberr::LogIncerto: return Rifiuto(e.Description());
        case values::NotADatabase:
            chiusura::DaControllare(m_path);
            return RifiutoDanno(MessaggioDanneggiatoDa(m_path, TestoDelDanno(e)));
        case dberr::WrongPassword:
        case dberr::FileLocked:
        case dberr::FileNotFound: return Verdetto::Apri; // the connection that follows says it
        default: break;
        }
        // Whatever the engine's code for it, a damaged file is refused as one.
        if (CausaDi(e) == CausaErrore::Danneggiato) {
            chiusura::DaControllare(m_path);
            return RifiutoDanno(MessaggioDanneggiato(m_path, {e.Description()}));
        }
        // Not opened at all: a folder or file that refuses the writing is the likely cause.
        const QString causa = CausaSolaLettura(m_path);
        return causa.isEmpty() ? Verdetto::Apri : Rifiuto(MessaggioSolaLettura(m_path, causa));
    }
}

QString ProblemaArchivio(const QString& path, const QString& password, const QString& completo) {
    AperturaArchivio a(path, password);
    a.Esegui(completo);
    return a.Messaggio();
}

} // namespace ravo::db
