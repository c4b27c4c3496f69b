// The tax-file writer; see FileTelematico.h.
#include "telematics/FileTelematico.h"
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
    const QString di = soggetto.isEmpty() ? QString() : QStringLiteral(" (") + soggetto + QLatin1Char(')');
    if (c.intero && c.testo.size() > c.larghezza) {
        m_errore = QStringLiteral("Il valore \"%1\" del campo %2 del record %3 supera le %4 posizioni del campo%5.")
                       .arg(c.testo, c.nome)
                       .arg(m_file.Records() + 1)
                       .arg(c.larghezza)
                       .arg(di);
        return false;
    }
    const qsizetype n = std::min<qsizetype>(c.testo.size(), c.larghezza);
    for (qsizetype i = 0; i < n; ++i)
        if (!FileTracciato::Ammesso(c.testo[i], c.nome, m_file.Records() + 1, soggetto, m_errore)) return false;
    return true;
}

bool FileTelematico::Scrivi(const std::vector<Campo>& campi, const QString& soggetto) {
    std::vector<QByteArray> nomi;
    nomi.reserve(campi.size());
    std::vector<FileTracciato::Campo> tracciato;
    tracciato.reserve(campi.size());
    for (const Campo& c : campi) {
        if (!Verifica(c, soggetto)) return false;
        nomi.push_back(c.nome.toUtf8());
        tracciato.push_back({nomi.back().constData(), c.testo, c.larghezza});
    }
    if (m_file.AggiungiRecord(tracciato, soggetto)) return true;
    m_errore = m_file.Errore();
    return false;
}

bool FileTelematico::Chiudi() {
    if (m_file.Salva(m_percorso)) return true;
    m_errore = m_file.Errore();
    return false;
}

} // namespace ravo
