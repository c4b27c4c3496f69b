// The tax-file writer; see FileTelematico.h.
#include "telematics/FileTelematico.h"
#include "telematics/CaratteriFiscali.h"
#include <algorithm>

namespace ravo {

FileTelematico::FileTelematico(int lunghezzaRecord) : m_file(lunghezzaRecord) {}

bool FileTelematico::Apri(const QString& percorso) {
    m_percorso = percorso;
    if (m_file.Apri(percorso)) return true;
    m_errore = m_file.Errore();
    return false;
}

bool FileTelematico::Verifica(const Campo& c, const QString& soggetto) {
    if (c.intero && c.testo.size() > c.larghezza) {
        const QString di =
            soggetto.isEmpty() ? QString() : QStringLiteral(" (") + caratteri_fiscali::Leggibile(soggetto) + QLatin1Char(')');
        m_errore = QStringLiteral("Il valore \"%1\" del campo %2 del record %3 supera le %4 posizioni del campo%5.")
                       .arg(caratteri_fiscali::Leggibile(c.testo), c.nome)
                       .arg(m_file.Records() + 1)
                       .arg(c.larghezza)
                       .arg(di);
        return false;
    }
    const qsizetype n = std::min<qsizetype>(c.testo.size(), c.larghezza);
    const QChar* t = c.testo.constData();
    for (qsizetype i = 0; i < n; ++i) {
        const ushort u = t[i].unicode();
        if (u >= 0x20 && u < 0x7F) continue;
        if (!FileTracciato::Ammesso(c.testo, i, c.nome, m_file.Records() + 1, soggetto, m_errore)) return false;
    }
    return true;
}

bool FileTelematico::Scrivi(const std::vector<Campo>& campi, const QString& soggetto) {
    // The record's own pass checks every character and names its field; a value
    // too long for its field is looked for first, and then the fields are checked
    // in order, so that the first fault of the record is the one reported.
    for (const Campo& c : campi)
        if (c.intero && c.testo.size() > c.larghezza) {
            for (const Campo& d : campi)
                if (!Verifica(d, soggetto)) return false;
        }
    if (m_file.Componi(campi, soggetto)) return true;
    m_errore = m_file.Errore();
    return false;
}

bool FileTelematico::Chiudi() {
    if (m_file.Salva(m_percorso)) return true;
    m_errore = m_file.Errore();
    return false;
}

} // namespace ravo
