// The maintenance's check with its progress; see ControlloManutenzione.h.
#include "ControlloManutenzione.h"
#include "db/Connection.h"
#include "db/sqlite/ControlloArchivio.h"
#include "runtime/VbRuntime.h"
#include <algorithm>
#include <sqlite3.h>

namespace ravo::db {
sqlite3* sqliteHandle(Connection& cn); // the engine's handle of a file-kind connection
}

namespace ravo::murvex {

namespace {

constexpr int kLettureTraDueSguardi = 32;

// The engine's integrity check walks every tree inside one step of its program, where
// no progress handler is called: the pages the file gives it call for the figure to be
// measured instead. On the window's thread, one at a time.
class SguardoALetture {
public:
    SguardoALetture(sqlite3* db, AvanzamentoAllineamento& avanzamento) {
        if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &m_file) != SQLITE_OK || !m_file ||
            !m_file->pMethods || s_attivo) {
            m_file = nullptr;
            return;
        }
        s_attivo = this;
        m_avanzamento = &avanzamento;
        m_originali = m_file->pMethods;
        m_metodi = *m_originali;
        m_metodi.xRead = [](sqlite3_file* f, void* dove, int quanti, sqlite3_int64 da) {
            SguardoALetture& s = *s_attivo;
            const int rc = s.m_originali->xRead(f, dove, quanti, da);
            if (++s.m_letture % kLettureTraDueSguardi == 0) s.m_avanzamento->Aggiorna();
            return rc;
        };
        m_file->pMethods = &m_metodi;
    }
    ~SguardoALetture() {
        if (!m_file) return;
        m_file->pMethods = m_originali;
        s_attivo = nullptr;
    }
    SguardoALetture(const SguardoALetture&) = delete;
    SguardoALetture& operator=(const SguardoALetture&) = delete;

private:
    static inline SguardoALetture* s_attivo = nullptr;
    sqlite3_file* m_file = nullptr;
    const sqlite3_io_methods* m_originali = nullptr;
    sqlite3_io_methods m_metodi{};
    AvanzamentoAllineamento* m_avanzamento = nullptr;
    qint64 m_letture = 0;
};

} // namespace

QStringList ControlloConAvanzamento(db::Connection& cn, const AvanzamentoAllineamento::Barra& barra) {
    AvanzamentoAllineamento avanzamento(barra);
    try {
        // Both checks read every page in use about once between them (of the free ones
        // only their list): weighed and counted in the pages the engine reads on this
        // connection, the quick look's first pages of each tree with the rest.
        sqlite3* const motore = db::sqliteHandle(cn);
        const qint64 pagine = std::max<qint64>(1, vb::CLng(cn.Scalar(QStringLiteral("PRAGMA page_count"))) -
                                                      vb::CLng(cn.Scalar(QStringLiteral("PRAGMA freelist_count"))));
        avanzamento.Pianifica(pagine);
        avanzamento.Parte(pagine, motore, pagine);
        avanzamento.Testo(QStringLiteral("Controllo dell'archivio"));
        QStringList trovato;
        {
            const SguardoALetture sguardo(motore, avanzamento);
            trovato = db::ControlloRapido(cn);
            trovato += db::ControlloIntegrita(cn);
        }
        avanzamento.Fine(QString());
        return trovato;
    } catch (...) {
        avanzamento.Fine(QString());
        throw;
    }
}

} // namespace ravo::murvex
