// The file kind's wait for a user's text that runs long (the SQL window, a report's
// source): past the same few seconds as a wait for the server, the user is told that
// the program waits and may cancel; the engine's progress handler asks at each of its
// steps, so Annulla stops the statement within a moment and nothing of the text stays.
#pragma once
#include <QElapsedTimer>

namespace ravo::db {

// How long a wait goes before its notice (Connection::SetServerNoticeMs).
int RitardoAvvisoAttesaMs();

class AttesaTesto {
public:
    // A text starts.
    void Inizia();
    // Asked by the progress handler: true once the user cancelled (the notice shown first).
    bool Interrompere();
    // The text ended: the notice, when shown, closes.
    void Fine();
    bool Annullata() const { return m_annullata; }

private:
    QElapsedTimer m_t;
    bool m_avviso = false;
    bool m_annullata = false;
};

} // namespace ravo::db
