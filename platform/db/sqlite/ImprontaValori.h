// ImprontaValori: a 64-bit imprint of a few stored values as an index compares them,
// so that an index entry and the row of its table give the same imprint. A real with
// a whole value is the integer (the file keeps it so in a record, and the engine
// gives it back as a real), a text or a blob its bytes, each with its kind and length.
#pragma once
#include <QtGlobal>
#include <sqlite3.h>

namespace ravo::db {

// A 64-bit value's bits spread over all of it (the last step of an imprint).
inline quint64 MescolaFinale(quint64 h) {
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ULL;
    h ^= h >> 33;
    return h;
}

// A real the file keeps as an integer: a whole value in the integers' range.
inline bool RealeIntero(double d) {
    return d >= -9.2233720368547758e18 && d < 9.2233720368547758e18 && double(qint64(d)) == d;
}

// A column of a statement's row into an imprint of either kind (Nullo, Intero, Reale,
// Testo, Blob), by the type the engine gives it.
template <typename Impronta>
void ColonnaInImpronta(Impronta& imp, sqlite3_stmt* st, int i) {
    switch (sqlite3_column_type(st, i)) {
    case SQLITE_INTEGER: return imp.Intero(sqlite3_column_int64(st, i));
    case SQLITE_FLOAT: return imp.Reale(sqlite3_column_double(st, i));
    case SQLITE_TEXT: {
        const unsigned char* t = sqlite3_column_text(st, i);
        return imp.Testo(t, sqlite3_column_bytes(st, i));
    }
    case SQLITE_BLOB: {
        const void* b = sqlite3_column_blob(st, i);
        return imp.Blob(b, sqlite3_column_bytes(st, i));
    }
    default: return imp.Nullo();
    }
}

class ImprontaValori {
public:
    void Nullo() { Mescola(0, nullptr, 0); }
    void Intero(qint64 v) { Mescola(1, &v, sizeof v); }
    void Reale(double d) {
        if (RealeIntero(d)) return Intero(qint64(d));
        Mescola(2, &d, sizeof d);
    }
    void Testo(const void* p, qint64 n) { Mescola(3, p, n); }
    void Blob(const void* p, qint64 n) { Mescola(4, p, n); }
    // A column of a statement's row.
    void Colonna(sqlite3_stmt* st, int i) { ColonnaInImpronta(*this, st, i); }
    quint64 Valore() const { return MescolaFinale(m_h); }

private:
    void Mescola(int segno, const void* p, qint64 n) {
        Aggiungi(quint8(segno));
        for (int i = 0; i < 8; ++i) Aggiungi(quint8(quint64(n) >> (8 * i)));
        for (qint64 i = 0; i < n; ++i) Aggiungi(static_cast<const unsigned char*>(p)[i]);
    }
    void Aggiungi(quint8 b) { m_h = (m_h ^ b) * 0x100000001b3ULL; }
    quint64 m_h = 0xcbf29ce484222325ULL;
};

} // namespace ravo::db
