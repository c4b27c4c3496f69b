#include "vatcomm/SegnalazioniSpesometro.h"
#include "runtime/RuntimeError.h"
#include "telematics/CaratteriFiscali.h"

namespace ravo {

void SegnalazioniSpesometro::Riga(const QString& testo) {
    // One line each: a name's line break or tab would split or shift it.
    const QString t = caratteri_fiscali::Leggibile(testo);
    if (m_file) {
        const QByteArray riga = (t + QStringLiteral("\r\n")).toUtf8();
        if (m_file->write(riga) != riga.size())
            throw RuntimeError(err::PathFileAccessError, QStringLiteral("Errore di accesso al percorso/file: ") + m_file->errorString());
    }
    righe << t;
    ++numeroSegnalazioni;
}

} // namespace ravo
