// The faults a COMMIT whose outcome its mark tells may meet on its way (a write outside a
// transaction, a transaction in one flight): its answer held and the wait cancelled or the
// connection cut (saved), its text held on its way and the same (not saved), its backend
// ended before it arrives (not saved). One table for the data layer's tests and for the
// services that save in one flight.
#pragma once
#include "Staffetta.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include <QElapsedTimer>
#include <chrono>
#include <thread>
#include <vector>

namespace ravo::test {

enum class GuastoCommit { Annulla, Taglia, Termina };

struct CasoGuastoCommit {
    const char* nome;
    Staffetta::Azione azione;
    GuastoCommit guasto;
    db::EsitoSalvataggio atteso;
    db::CausaErrore causa; // when not saved
};

inline std::vector<CasoGuastoCommit> CasiGuastoCommit() {
    using A = Staffetta::Azione;
    using E = db::EsitoSalvataggio;
    return {
        {"risposta trattenuta, annullata", A::TrattieniRisposta, GuastoCommit::Annulla, E::Salvato, {}},
        {"risposta trattenuta, connessione tagliata", A::TrattieniRisposta, GuastoCommit::Taglia, E::Salvato, {}},
        {"invio trattenuto, annullato", A::Trattieni, GuastoCommit::Annulla, E::NonSalvato,
         db::CausaErrore::AttesaAnnullata},
        {"invio trattenuto, connessione tagliata", A::Trattieni, GuastoCommit::Taglia, E::NonSalvato,
         db::CausaErrore::ConnessionePersa},
        {"processo terminato prima dell'arrivo", A::Chiama, GuastoCommit::Termina, E::NonSalvato,
         db::CausaErrore::ConnessionePersa},
    };
}

// A workstation's connection to the test server through a relay of its own, and the
// server's process that serves it: the services under test save through `cn` while
// the test meets their COMMIT with a fault of the table.
struct PostazioneInStaffetta {
    Staffetta staffetta;
    db::ConnectionPtr cn;
    long processo = 0;

    explicit PostazioneInStaffetta(db::ServerParams p) : staffetta(p.host, p.port) {
        if (!staffetta.ok()) return;
        p.host = QStringLiteral("127.0.0.1");
        p.port = staffetta.porta();
        cn = db::Connection::OpenServer(p);
        processo = cn->Scalar(QStringLiteral("SELECT pg_backend_pid()")).toLong();
    }
    // Until the server no longer lists the process (asked on `altra`, a connection of
    // the test's own), 5 seconds at most.
    void Finito(db::Connection& altra) const {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 5000 &&
               altra.Scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = ?"),
                            {Variant(qint32(processo))})
                       .toLong() > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // The fault of `c` met at the relay's next COMMIT: the process ended through `altra`
    // and gone before the COMMIT goes on, the wait cancelled by `ui`, or the connection
    // cut while `ui` waits.
    template <class Ui>
    void Arma(const CasoGuastoCommit& c, db::Connection& altra, Ui& ui) {
        staffetta.Al("COMMIT", c.azione, [this, &c, &altra] {
            if (c.guasto != GuastoCommit::Termina) return;
            altra.Scalar(QStringLiteral("SELECT pg_terminate_backend(?)"), {Variant(qint32(processo))});
            Finito(altra);
        });
        ui.annullaAttesa = c.guasto == GuastoCommit::Annulla;
        ui.duranteAttesa = [this, &c] {
            if (c.guasto == GuastoCommit::Taglia) staffetta.Taglia();
        };
    }
};

} // namespace ravo::test
