// An index's entries kept for the recovery in a work file of its own, sorted by row id:
// runs sorted in a buffer of fixed size, merged on disk. The engine's temporary tables
// cost a b-tree insert for each entry, several times the reading of the index itself.
#include "db/sqlite/CausaSqlite.h"
#include "db/sqlite/RecuperoPagine_Interno.h"
#include "db/DbError.h"
#include "db/Values.h"
#include "runtime/ScritturaFile.h"
#include <QDir>
#include <QFile>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <queue>
#include <unistd.h>

namespace ravo::db::recupero {

namespace {

constexpr size_t kVociLette = 4096; // a reader's buffer: 96 KiB

// The folder the engine keeps its own temporary files in.
QString CartellaDiLavoro() {
    const QString c = CartellaTemporaneaDelMotore();
    return c.isEmpty() ? QDir::tempPath() : c;
}

// The cause in Italian, as every other write of the program names it; a full folder is
// the data layer's full disk, so the repair's message begins with that cause's sentence.
[[noreturn]] void Fallito(const QString& cartella, int numero) {
    const bool pieno = numero == ENOSPC || numero == EDQUOT || numero == EFBIG;
    QString testo = QStringLiteral("impossibile scrivere i file di lavoro del recupero nella cartella dei file temporanei %1")
                        .arg(cartella);
    // The cause's sentence already says a disk is full; a file past the system's limit is told.
    if (numero != ENOSPC && numero != EDQUOT) testo += QStringLiteral(": ") + ScritturaFile::CausaErrore(numero);
    values::raise(dberr::Generic, testo, {}, pieno ? CausaErrore::DiscoPieno : CausaErrore::Nessuna);
}

[[noreturn]] void RiletturaFallita(const QString& cartella) {
    values::raise(dberr::Generic,
                  QStringLiteral("impossibile rileggere i file di lavoro del recupero nella cartella dei file temporanei "
                                 "%1: errore del disco durante la lettura")
                      .arg(cartella));
}

// A work file without a name: it goes with its descriptor.
int FileSenzaNome(const QString& cartella) {
    const QByteArray c = QFile::encodeName(cartella);
    int fd = ::open(c.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0) return fd;
    QByteArray nome = c + "/ravo-recupero-XXXXXX";
    fd = ::mkostemp(nome.data(), O_CLOEXEC);
    if (fd < 0) Fallito(cartella, errno);
    ::unlink(nome.constData());
    return fd;
}

void Scrivi(int fd, const QString& cartella, const void* dati, size_t n, qint64 dove) {
    const char* p = static_cast<const char*>(dati);
    while (n > 0) {
        const ssize_t w = ::pwrite(fd, p, n, dove);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) Fallito(cartella, w < 0 ? errno : ENOSPC);
        p += w;
        n -= size_t(w);
        dove += w;
    }
}

size_t Leggi(int fd, void* dati, size_t n, qint64 dove) {
    char* p = static_cast<char*>(dati);
    size_t letti = 0;
    while (letti < n) {
        const ssize_t r = ::pread(fd, p + letti, n - letti, dove + qint64(letti));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) break;
        letti += size_t(r);
    }
    return letti;
}

// Inlined into the sort (a run is a quarter of a million entries).
constexpr auto PerRiga = [](const Voce& a, const Voce& b) { return a.id < b.id; };

} // namespace

VociOrdinate::VociOrdinate(size_t perSequenza) : m_cartella(CartellaDiLavoro()), m_perSequenza(std::max<size_t>(1, perSequenza)) {}

VociOrdinate::~VociOrdinate() {
    if (m_fd >= 0) ::close(m_fd);
    if (m_sequenze >= 0) ::close(m_sequenze);
}

void VociOrdinate::Aggiungi(const Voce& v) {
    // The run's room at once, not doubled on the way (a half as much again held meanwhile).
    if (m_voci.capacity() == 0) m_voci.reserve(m_perSequenza);
    m_voci.push_back(v);
    if (m_voci.size() >= m_perSequenza) Sequenza();
}

void VociOrdinate::Sequenza() {
    std::sort(m_voci.begin(), m_voci.end(), PerRiga);
    if (m_sequenze < 0) m_sequenze = FileSenzaNome(m_cartella);
    const qint64 inizio = m_inizi.empty() ? 0 : m_inizi.back() + qint64(m_lunghezze.back() * sizeof(Voce));
    Scrivi(m_sequenze, m_cartella, m_voci.data(), m_voci.size() * sizeof(Voce), inizio);
    m_inizi.push_back(inizio);
    m_lunghezze.push_back(qint64(m_voci.size()));
    m_voci.clear();
}

bool VociOrdinate::Chiudi() {
    m_fd = FileSenzaNome(m_cartella);
    std::vector<Voce> uscita;
    uscita.reserve(kVociLette);
    qint64 scritte = 0;
    bool doppie = false;
    qint64 ultimo = 0;
    const auto metti = [&](const Voce& v) {
        if (scritte + qint64(uscita.size()) > 0 && v.id == ultimo) doppie = true;
        ultimo = v.id;
        uscita.push_back(v);
        if (uscita.size() == kVociLette) {
            Scrivi(m_fd, m_cartella, uscita.data(), uscita.size() * sizeof(Voce), scritte * qint64(sizeof(Voce)));
            scritte += qint64(uscita.size());
            uscita.clear();
        }
    };
    if (m_inizi.empty()) {
        std::sort(m_voci.begin(), m_voci.end(), PerRiga);
        for (const Voce& v : m_voci) metti(v);
    } else {
        if (!m_voci.empty()) Sequenza();
        // The runs merged, each read a buffer at a time.
        struct Lettura {
            std::vector<Voce> voci;
            size_t at = 0;
            qint64 prossima = 0, resta = 0;
        };
        std::vector<Lettura> letture(m_inizi.size());
        const auto ricarica = [&](Lettura& l) {
            const size_t n = size_t(std::min<qint64>(l.resta, qint64(kVociLette)));
            l.voci.resize(n);
            if (Leggi(m_sequenze, l.voci.data(), n * sizeof(Voce), l.prossima) != n * sizeof(Voce))
                RiletturaFallita(m_cartella);
            l.prossima += qint64(n * sizeof(Voce));
            l.resta -= qint64(n);
            l.at = 0;
        };
        const auto dopo = [&](size_t a, size_t b) { return letture[a].voci[letture[a].at].id > letture[b].voci[letture[b].at].id; };
        std::priority_queue<size_t, std::vector<size_t>, decltype(dopo)> coda(dopo);
        for (size_t k = 0; k < letture.size(); ++k) {
            letture[k].prossima = m_inizi[k];
            letture[k].resta = m_lunghezze[k];
            ricarica(letture[k]);
            if (!letture[k].voci.empty()) coda.push(k);
        }
        while (!coda.empty()) {
            const size_t k = coda.top();
            coda.pop();
            Lettura& l = letture[k];
            metti(l.voci[l.at]);
            if (++l.at == l.voci.size()) ricarica(l);
            if (l.at < l.voci.size()) coda.push(k);
        }
        ::close(m_sequenze);
        m_sequenze = -1;
    }
    if (!uscita.empty())
        Scrivi(m_fd, m_cartella, uscita.data(), uscita.size() * sizeof(Voce), scritte * qint64(sizeof(Voce)));
    m_quante = scritte + qint64(uscita.size());
    std::vector<Voce>().swap(m_voci);
    m_inizi.clear();
    m_lunghezze.clear();
    return !doppie;
}

bool VociOrdinate::Cerca(qint64 id, Voce& v) const {
    qint64 basso = 0, alto = m_quante;
    while (basso < alto) {
        const qint64 mezzo = basso + (alto - basso) / 2;
        Voce m;
        if (Leggi(m_fd, &m, sizeof m, mezzo * qint64(sizeof(Voce))) != sizeof m) RiletturaFallita(m_cartella);
        if (m.id == id) {
            v = m;
            return true;
        }
        if (m.id < id)
            basso = mezzo + 1;
        else
            alto = mezzo;
    }
    return false;
}

bool VociOrdinate::Tra(const Limiti& limiti) const {
    // The first entry above the span's lower bound, if any.
    qint64 basso = 0, alto = m_quante;
    while (basso < alto) {
        const qint64 mezzo = basso + (alto - basso) / 2;
        Voce m;
        if (Leggi(m_fd, &m, sizeof m, mezzo * qint64(sizeof(Voce))) != sizeof m) RiletturaFallita(m_cartella);
        if (limiti.conMinimo && m.id <= limiti.minimo)
            basso = mezzo + 1;
        else
            alto = mezzo;
    }
    if (basso == m_quante) return false;
    Voce m;
    if (Leggi(m_fd, &m, sizeof m, basso * qint64(sizeof(Voce))) != sizeof m) RiletturaFallita(m_cartella);
    return limiti.Tiene(m.id);
}

bool VociOrdinate::Lettore::Ricarica() {
    const qint64 resta = m_voci->m_quante - m_letta;
    if (resta <= 0) return false;
    const size_t n = size_t(std::min<qint64>(resta, qint64(kVociLette)));
    m_buffer.resize(n);
    if (Leggi(m_voci->m_fd, m_buffer.data(), n * sizeof(Voce), m_letta * qint64(sizeof(Voce))) != n * sizeof(Voce))
        RiletturaFallita(m_voci->m_cartella);
    m_letta += qint64(n);
    m_at = 0;
    return true;
}

} // namespace ravo::db::recupero
