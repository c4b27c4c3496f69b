/*
 * Keeps text in a buffer larger than its content, with m_usata marking where the content ends. The
 * operations that add text first call assicura for room and then copy characters into place. Those
 * that shorten it blank the freed positions or drop the buffer, and only Clear and HeapMinimize
 * give memory back.
 */
#include "common/cStringBuilder.h"
#include "runtime/RuntimeError.h"
#include <algorithm>
#include <limits>

namespace ravo::client {

namespace {

[[noreturn]] void fuoriIntervallo() {
    throw RuntimeError(9, QStringLiteral("Indice non compreso nell'intervallo"), QStringLiteral("cStringBuilder"));
}

} // namespace

void cStringBuilder::SetChunkSize(qint32 valore) {
    if (valore <= 0)
        throw RuntimeError(err::InvalidProcedureCall, QStringLiteral("Chiamata di routine o argomento non validi"),
                           QStringLiteral("cStringBuilder"));
    m_chunk = valore;
}

void cStringBuilder::assicura(qint64 richiesta) {
    const qint64 capacita = m_buffer.size();
    if (richiesta <= capacita) return;
    const qint64 chunk = qint64(m_chunk);
    // Rounds the missing room up to whole chunks: with capacity 8192, chunk 8192 and a request of
    // 20000, 11808 are missing, so two chunks are added and the capacity becomes 24576.
    const qint64 nuova = capacita + (richiesta - capacita + chunk - 1) / chunk * chunk;
    // Keeping the capacity within qint32 is what makes the narrowing casts of lengths and
    // positions valid.
    if (nuova > std::numeric_limits<qint32>::max())
        throw RuntimeError(7, QStringLiteral("Memoria esaurita"), QStringLiteral("cStringBuilder"));
    m_buffer.resize(nuova, QLatin1Char(' '));
}

void cStringBuilder::SetTheString(const QString& testo) {
    if (testo.isEmpty()) {
        Clear();
        return;
    }
    assicura(testo.size());
    std::copy(testo.cbegin(), testo.cend(), m_buffer.begin());
    // What the old content left beyond the new text goes back to blanks.
    if (m_usata > testo.size())
        std::fill(m_buffer.begin() + testo.size(), m_buffer.begin() + m_usata, QLatin1Char(' '));
    m_usata = qint32(testo.size());
}

void cStringBuilder::Clear() {
    m_buffer.clear();
    m_buffer.squeeze();
    m_usata = 0;
}

void cStringBuilder::Append(QStringView testo) {
    if (testo.isEmpty()) return;
    assicura(qint64(m_usata) + testo.size());
    std::copy(testo.cbegin(), testo.cend(), m_buffer.begin() + m_usata);
    m_usata += qint32(testo.size());
}

void cStringBuilder::AppendNL(QStringView testo) {
    Append(testo);
    Append(u"\r\n");
}

void cStringBuilder::Insert(qint32 indice, const QString& testo) {
    if (indice < 0 || indice > m_usata) fuoriIntervallo();
    if (testo.isEmpty()) return;
    const qint32 n = qint32(testo.size());
    // Must come before any iterator is taken, since growing may move the buffer.
    assicura(qint64(m_usata) + n);
    // Move the tail right, then copy the text into the gap.
    std::copy_backward(m_buffer.cbegin() + indice, m_buffer.cbegin() + m_usata, m_buffer.begin() + m_usata + n);
    std::copy(testo.cbegin(), testo.cend(), m_buffer.begin() + indice);
    m_usata += n;
}

void cStringBuilder::Remove(qint32 indice, qint32 quanti) {
    if (indice < 0 || quanti < 0 || qint64(indice) + quanti > m_usata) fuoriIntervallo();
    if (quanti == 0) return;
    // Removing 2 characters at index 1 of "abcdef" moves "def" to index 1, blanks the last two
    // positions and leaves "adef".
    std::copy(m_buffer.cbegin() + indice + quanti, m_buffer.cbegin() + m_usata, m_buffer.begin() + indice);
    std::fill(m_buffer.begin() + (m_usata - quanti), m_buffer.begin() + m_usata, QLatin1Char(' '));
    m_usata -= quanti;
}

qint32 cStringBuilder::Find(const QString& testo, qint32 inizio, Confronto confronto) const {
    if (testo.isEmpty() || testo.size() > m_usata) return 0;
    const qsizetype da = inizio <= 0 ? 0 : qsizetype(inizio) - 1;
    if (da >= m_usata) return 0;
    // Searching only the used part keeps the trailing blanks from matching.
    const QStringView usata = QStringView(m_buffer).left(m_usata);
    const qsizetype p = usata.indexOf(testo, da, confronto == Confronto::Testo ? Qt::CaseInsensitive : Qt::CaseSensitive);
    return p < 0 ? 0 : qint32(p + 1);
}

void cStringBuilder::HeapMinimize() {
    const qint64 spazio = m_buffer.size() - qint64(m_usata);
    if (spazio <= m_chunk) return;
    // Whole chunks, leaving at most one chunk of spare room.
    const qint64 togliere = (spazio - m_chunk + m_chunk - 1) / m_chunk * m_chunk;
    // With 20000 spare and a chunk of 8192, two chunks go and 3616 stay; with 16384 spare, one
    // goes and exactly one stays.
    m_buffer.truncate(m_buffer.size() - togliere);
    m_buffer.squeeze();
}

} // namespace ravo::client
