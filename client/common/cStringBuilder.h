// cStringBuilder: a growable text buffer. It grows by whole chunks, so appending
// many small pieces costs one copy per character and a reallocation only once per
// chunk. The part of the buffer beyond the used length always holds blanks.
#pragma once
#include <QString>

namespace ravo::client {

class cStringBuilder {
public:
    enum class Confronto { Binario, Testo };   // exact, or without regard to case

    static constexpr qint32 ChunkPredefinito = 8192;

    qint32 Length() const { return m_usata; }
    qint32 Capacity() const { return qint32(m_buffer.size()); }
    qint32 ChunkSize() const { return m_chunk; }
    // A positive number of characters; anything else raises 5.
    void SetChunkSize(qint32 valore);

    // Replaces the content ("" empties the buffer and gives back its room).
    void SetTheString(const QString& testo);
    // The used part; "" when nothing was appended.
    QString toString() const { return m_buffer.left(m_usata); }
    void Clear();

    void Append(QStringView testo);
    void AppendNL(QStringView testo);
    void AppendByVal(QString testo) { Append(testo); }
    // Index counted from 0; outside 0..Length raises 9.
    void Insert(qint32 indice, const QString& testo);
    void InsertByVal(qint32 indice, QString testo) { Insert(indice, testo); }
    // Index and count not negative and within the used part, else raises 9.
    void Remove(qint32 indice, qint32 quanti);
    // 1-based position of the first occurrence lying wholly in the used part, from
    // `inizio` (1-based; 0 or less from the beginning); 0 when there is none or the
    // text is empty.
    qint32 Find(const QString& testo, qint32 inizio = 0, Confronto confronto = Confronto::Binario) const;
    // Gives back whole chunks of spare room until at most one chunk is left.
    void HeapMinimize();

private:
    // Grows the capacity by whole chunks until `richiesta` characters fit.
    void assicura(qint64 richiesta);

    QString m_buffer;
    qint32 m_usata = 0;
    qint32 m_chunk = ChunkPredefinito;
};

} // namespace ravo::client
