// The check under the lock, the rollback, the question, then the write.
#include "fields/ConfermaSovrascritturaRecord.h"
#include "core/modRavoServer.h"
#include "db/Recordset.h"

namespace ravo::client {

namespace {
// One transaction of the check and the write. Rolled back, nothing written: the
// check refused (negative) or, with chiedi, found changed rows (their count). Else
// 0 once the write ran, scritto saying how it ended.
int inTransazione(db::Connection& cn, const std::function<int()>& verifica, const std::function<bool()>& scrivi,
                  bool chiedi, bool& scritto) {
    cn.BeginTrans();
    try {
        const int variati = verifica();
        if (variati < 0 || (chiedi && variati > 0)) {
            cn.RollbackTrans();
            return variati;
        }
        scritto = scrivi();
    } catch (...) {
        try {
            if (cn.TransactionLevel() > 0) cn.RollbackTrans();
        } catch (...) {
        }
        throw;
    }
    if (scritto) cn.CommitTrans();
    else cn.RollbackTrans();
    return 0;
}
} // namespace

EsitoSovrascrittura ConfermaSovrascritturaRecord(db::Connection& cn, const std::function<int()>& verifica,
                                                 const std::function<bool()>& scrivi, const QString& titolo,
                                                 const std::function<void()>& confermato) {
    bool scritto = false;
    const int variati = inTransazione(cn, verifica, scrivi, true, scritto);
    if (variati == 0) return scritto ? EsitoSovrascrittura::Salvato : EsitoSovrascrittura::NonSalvato;
    if (variati < 0) return EsitoSovrascrittura::NonSalvato;
    for (int i = 0; i < variati; ++i)
        if (!modRavoServer::ConfermaSovrascrittura(titolo)) return EsitoSovrascrittura::Rifiutato;
    if (confermato) confermato();
    if (inTransazione(cn, verifica, scrivi, false, scritto) < 0) return EsitoSovrascrittura::NonSalvato;
    return scritto ? EsitoSovrascrittura::Salvato : EsitoSovrascrittura::NonSalvato;
}

EsitoSovrascrittura SalvaRigheVerificate(const db::ConnectionPtr& cn, const std::vector<RigaRegistrata>& righe,
                                         const Variant& clientID, qint32 hWnd, const std::function<bool()>& scrivi,
                                         const QString& titolo) {
    std::vector<const RigaRegistrata*> variate;
    const auto apri = [&](db::Recordset& rs, const RigaRegistrata& r) {
        QString sql = QStringLiteral("SELECT * FROM [%1]").arg(r.tabella);
        if (!r.condizione.isEmpty()) sql += QStringLiteral(" WHERE ") + r.condizione;
        rs.Open(sql, cn, db::LockType::Optimistic, r.parametri);
        return !rs.Eof();
    };
    const auto verifica = [&] {
        variate.clear();
        for (const RigaRegistrata& r : righe) {
            QString dove;
            if (!r.condizione.isEmpty()) dove = QStringLiteral(" WHERE ") + r.condizione;
            // The file kind's transaction holds the write lock from its start.
            if (cn->kind() == db::Kind::PostgreSQL)
                cn->Scalar(QStringLiteral("SELECT 1 FROM [%1]%2 FOR UPDATE").arg(r.tabella, dove), r.parametri);
            db::Recordset rs;
            if (!apri(rs, r) || !modRavoServer::RecordVariato(rs, clientID, hWnd)) continue;
            variate.push_back(&r);
            modRavoServer::MarcaRecordUtente(rs, clientID, hWnd);
        }
        return int(variate.size());
    };
    const auto confermato = [&] {
        for (const RigaRegistrata* r : variate) {
            db::Recordset rs;
            if (apri(rs, *r)) modRavoServer::MarcaRecordUtente(rs, clientID, hWnd);
        }
    };
    return ConfermaSovrascritturaRecord(*cn, verifica, scrivi, titolo, confermato);
}

} // namespace ravo::client
