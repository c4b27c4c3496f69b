#include "vatcomm/SegnalazioniSpesometro.h"
#include "runtime/RuntimeError.h"

namespace ravo {

void SegnalazioniSpesometro::Riga(const QString& testo) {
    if (m_file) {
        const QByteArray riga = (testo + QStringLiteral("\r\n")).toUtf8();
        if (m_file->write(riga) != riga.size())
            throw RuntimeError(err::PathFileAccessError, QStringLiteral("Errore di accesso al percorso/file: ") + m_file->errorString());
    }
    righe << testo;
    ++numeroSegnalazioni;
}

} // namespace ravo
