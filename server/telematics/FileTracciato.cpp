// The fixed-width file writer; see FileTracciato.h.
#include "telematics/FileTracciato.h"
#include "telematics/CaratteriFiscali.h"
#include "telematics/FileTelematico.h"
#include "runtime/ScritturaFile.h"
#include <algorithm>
#include <cstring>
#include <fcntl.h>

namespace ravo {

bool FileTracciato::Byte1252(QChar c, char& out) {
    const ushort u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
        out = char(u);
        return true;
    }
    // The 27 characters Windows-1252 puts in 0x80-0x9F.
    static const ushort alti[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
    for (int i = 0; i < 32; ++i)
        if (alti[i] == u) {
            out = char(0x80 + i);
            return true;
        }
    return false;
}

namespace {
// The records go to the file a quarter of a megabyte at a time: one write for some
// 145 records of the tax files.
constexpr qsizetype kBlocco = 256 * 1024;

QString NomeCampo(const char* nome) { return QString::fromUtf8(nome); }
const QString& NomeCampo(const QString& nome) { return nome; }

bool Controllo(ushort u) { return u < 0x20 || u == 0x7F; }
}

bool FileTracciato::Ammesso(QChar c, const QString& campo, int record, const QString& soggetto, QString& errore) {
    return Ammesso(QStringView(&c, 1), 0, campo, record, soggetto, errore);
}

bool FileTracciato::Ammesso(QStringView testo, qsizetype i, const QString& campo, int record, const QString& soggetto,
                            QString& errore) {
    const ushort u = testo[i].unicode();
    char b;
    // The soft hyphen has a byte but is seen as nothing: refused as an invisible one.
    if (!Controllo(u) && u != 0xAD && Byte1252(testo[i], b)) return true;
    // A name with a TAB or a line break would break the message over lines.
    const QString di = soggetto.isEmpty() ? QString() : QStringLiteral(" (") + caratteri_fiscali::Leggibile(soggetto) + QLatin1Char(')');
    const QString delRecord = record > 0 ? QStringLiteral(" del record %1").arg(record) : QString();
    // By its own code point (a pair read whole), an invisible one by its code alone.
    errore = QStringLiteral("Il carattere %1 del campo %2%3 non è ammesso nel file%4.")
                 .arg(caratteri_fiscali::Descrivi(testo, i), campo, delRecord, di);
    return false;
}

FileTracciato::FileTracciato(int lunghezzaRecord) : m_lunghezza(lunghezzaRecord) {}

FileTracciato::~FileTracciato() = default;

bool FileTracciato::Apri(const QString& percorso) {
    m_file = std::make_unique<ScritturaFile>(percorso);
    if (!m_file->apri()) {
        m_errore = m_file->messaggio();
        m_file.reset();
        return false;
    }
    m_inviati = 0;
    m_dati.reserve(kBlocco + m_lunghezza + 2);
    return true;
}

bool FileTracciato::AggiungiRecord(const std::vector<Campo>& campi, const QString& soggetto) {
    return Componi(campi, soggetto);
}

template <class Campi>
bool FileTracciato::Componi(const Campi& campi, const QString& soggetto) {
    // Grown by doubling: a file of many thousand records is copied a few times, not once per record.
    if (m_dati.capacity() < m_dati.size() + m_lunghezza + 2)
        m_dati.reserve(std::max<qsizetype>(2 * m_dati.capacity(), 64 * (m_lunghezza + 2)));
    const qsizetype inizio = m_dati.size();
    qsizetype lunghezza = 0;
    for (const auto& c : campi) lunghezza += c.larghezza;
    if (lunghezza != m_lunghezza) {
        m_errore = QStringLiteral("Il record %1 è lungo %2 caratteri invece di %3.")
                       .arg(m_records + 1)
                       .arg(lunghezza)
                       .arg(m_lunghezza);
        return false;
    }
    // Written in place: the record's bytes are known to fit.
    m_dati.resize(inizio + m_lunghezza + 2);
    char* p = m_dati.data() + inizio;
    for (const auto& c : campi) {
        const qsizetype n = std::min<qsizetype>(c.testo.size(), c.larghezza);
        const QChar* t = c.testo.constData();
        for (qsizetype i = 0; i < n; ++i) {
            const ushort u = t[i].unicode();
            if (u >= 0x20 && u < 0x7F) {
                *p++ = char(u);
            } else if (u < 0x80 || u == 0xAD || !Byte1252(t[i], *p++)) {
                m_dati.truncate(inizio);
                Ammesso(c.testo, i, NomeCampo(c.nome), m_records + 1, soggetto, m_errore);
                return false;
            }
        }
        if (c.larghezza > n) {
            std::memset(p, ' ', size_t(c.larghezza - n));
            p += c.larghezza - n;
        }
    }
    *p++ = '\r';
    *p = '\n';
    ++m_records;
    // A block at a time to the file, the same buffer used again.
    if (m_file && m_dati.size() >= kBlocco) {
        if (!m_file->scrivi(m_dati)) {
            m_errore = m_file->messaggio();
            return false;
        }
        // The disk is asked to start on the block now, while the next ones are made:
        // the sync before the rename then waits for the last blocks only.
#ifdef __linux__
        if (m_file->scarica() && m_file->handle() >= 0)
            ::sync_file_range(m_file->handle(), m_inviati, m_dati.size(), SYNC_FILE_RANGE_WRITE);
#endif
        m_inviati += m_dati.size();
        m_dati.resize(0);
    }
    return true;
}

template bool FileTracciato::Componi(const std::vector<FileTelematico::Campo>&, const QString&);

bool FileTracciato::Salva(const QString& percorso) {
    std::unique_ptr<ScritturaFile> f = std::move(m_file);
    if (!f) {
        f = std::make_unique<ScritturaFile>(percorso);
        f->apri();
    }
    // A failed file is cancelled: the old one stays, and the caller stores nothing.
    if (!f->isOpen() || !f->scrivi(m_dati) || !f->chiudi()) {
        m_errore = f->messaggio();
        return false;
    }
    m_dati.resize(0);
    return true;
}

} // namespace ravo
