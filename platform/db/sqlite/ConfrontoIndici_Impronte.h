// The imprints ConfrontoIndici sums (a value's by what it is, an entry's of its values)
// and the few pieces of the pages' format they are read with; for ConfrontoIndici.cpp alone.
#pragma once
#include "db/sqlite/ImprontaValori.h"
#include <QtGlobal>
#include <cstring>

namespace ravo::db::confronto {

using uchar = unsigned char;

// ---- the imprint of an entry's values ------------------------------------------------
// A value's imprint by its kind and bytes; a real with a whole value is the integer (a
// record may keep it either way: the table as an integer, the index as a real), mixed by
// one wide product with the keys of its column (a short text's bytes go into that product
// themselves). An entry's imprint is the sum of its values' mixed whole: every key drawn at
// each check, so no entry made beforehand can be given the imprint of another (the sum of
// the imprints then meets neither side's), two rows' values swapped between them change
// both entries, two columns' values swapped within an entry change it. A row's value is
// mixed once for all the indexes that hold its column, and the values of an entry are
// independent of each other, so the processor works on them at once (a fold of each value
// into the one before waits for each). The entries' imprints summed.

inline constexpr quint64 kPrimo = 0x9E3779B97F4A7C15ULL;

// The most fields an entry is held with from the pages: a tree whose entries hold more is
// held by the engine's check instead.
inline constexpr int kMassimoCampi = 64;

// The two keys of a column's product.
struct Chiave {
    quint64 a = 0, b = 0;
};

struct Chiavi {
    quint64 nullo, intero, reale, byte, voce;
    quint64 fine;                       // an entry's values summed, mixed whole
    Chiave posto[kMassimoCampi];        // the fields of an entry past its index's own
};

__extension__ typedef unsigned __int128 Prodotto;

// Both halves of the wide product, folded: each carries every bit of both factors.
inline quint64 Mum(quint64 a, quint64 b) {
    const Prodotto p = Prodotto(a) * Prodotto(b);
    return quint64(p) ^ quint64(p >> 64);
}

// A number's imprint needs no mixing of its own: its column's product mixes it.
inline quint64 ImprontaNullo(const Chiavi& k) { return k.nullo; }
inline quint64 ImprontaIntero(const Chiavi& k, qint64 v) { return quint64(v) ^ k.intero; }
inline quint64 ImprontaReale(const Chiavi& k, double x) {
    if (RealeIntero(x)) return ImprontaIntero(k, qint64(x));
    quint64 b;
    std::memcpy(&b, &x, sizeof b);
    return b ^ k.reale;
}
// Text (1) or blob (2) of more than 16 bytes (ImprontaCampo takes a shorter one in its
// column's product), eight bytes at a time, the last ones too.
inline quint64 ImprontaByte(const Chiavi& k, int tipo, const uchar* p, qint64 n) {
    quint64 h = ((quint64(tipo) << 56 ^ quint64(n)) + k.byte) * kPrimo;
    qint64 i = 0;
    for (; i + 8 <= n; i += 8) {
        quint64 w;
        std::memcpy(&w, p + i, 8);
        h = (h ^ w) * kPrimo;
        h ^= h >> 29;
    }
    // The last bytes by fixed loads, which the compiler keeps inline.
    quint64 coda = 0;
    const uchar* q = p + i;
    const qint64 resto = n - i;
    if (resto & 4) {
        quint32 x;
        std::memcpy(&x, q, 4);
        coda = x;
        q += 4;
    }
    if (resto & 2) {
        quint16 x;
        std::memcpy(&x, q, 2);
        coda = coda << 16 | x;
        q += 2;
    }
    if (resto & 1) coda = coda << 8 | *q;
    h = (h ^ coda) * kPrimo;
    return h ^ h >> 32;
}
// A value's imprint (ImprontaIntero, ...) mixed by its column's keys.
inline quint64 DellaColonna(const Chiave& c, quint64 v) { return Mum(v ^ c.a, c.b); }
inline quint64 ImprontaVoce(const Chiavi& k, quint64 valori) { return Mum(valori ^ k.voce, k.fine); }

// ---- the pages' format ---------------------------------------------------------------

inline quint32 Be16(const uchar* p) { return quint32(p[0]) << 8 | p[1]; }
inline quint32 Be32(const uchar* p) { return quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | p[3]; }

// A variable-length integer of the format; 0 when it runs past `fine`.
inline int Varint(const uchar* p, const uchar* fine, quint64& v) {
    // Of one to three bytes (a length, a serial type, a row id up to two million) at once.
    if (fine - p >= 3) {
        if (p[0] < 0x80) return v = p[0], 1;
        if (p[1] < 0x80) return v = quint64(p[0] & 0x7f) << 7 | p[1], 2;
        if (p[2] < 0x80) return v = quint64(p[0] & 0x7f) << 14 | quint64(p[1] & 0x7f) << 7 | p[2], 3;
    } else if (p < fine && p[0] < 0x80) {
        return v = p[0], 1;
    }
    v = 0;
    for (int i = 0; i < 8; ++i) {
        if (p + i >= fine) return 0;
        v = v << 7 | (p[i] & 0x7f);
        if (!(p[i] & 0x80)) return i + 1;
    }
    if (p + 8 >= fine) return 0;
    v = v << 8 | p[8];
    return 9;
}

// No record is longer than the engine lets a value be: a length past it is damage,
// told before any pointer is formed with it.
inline constexpr qint64 kMassimo = qint64(1) << 31;

// The bytes of a field of a record by its serial type; -1 for a type no record holds.
inline qint64 Lunghezza(quint64 s) {
    static constexpr qint64 fisse[12] = {0, 1, 2, 3, 4, 6, 8, 8, 0, 0, -1, -1};
    if (s < 12) return fisse[s];
    return s - 12 < quint64(kMassimo) * 2 ? qint64((s - 12) / 2) : -1;
}

// The same for the serial types of one byte, which almost every field has.
struct LunghezzeBrevi {
    qint64 l[256];   // the second half is no serial type of one byte: 0, told apart by its high bit
    constexpr LunghezzeBrevi() : l() {
        for (int s = 0; s < 128; ++s) l[s] = s < 12 ? (s == 10 || s == 11 ? -1 : s < 5 ? s : s == 5 ? 6 : s < 8 ? 8 : 0) : (s - 12) / 2;
    }
};
inline constexpr LunghezzeBrevi kLunghezzeBrevi;

inline double RealeDi(const uchar* p) {
    quint64 b = 0;
    for (int i = 0; i < 8; ++i) b = b << 8 | p[i];
    double x;
    std::memcpy(&x, &b, sizeof x);
    return x;
}

// An integer field of 1 to 8 bytes, big-endian and signed (the types 8 and 9: 0 and 1).
// By loads of the field's own size.
[[gnu::always_inline]] inline qint64 InteroDi(quint64 s, const uchar* p, qint64 n) {
    switch (s) {
    case 1: return qint8(p[0]);
    case 2: return qint16(quint16(Be16(p)));
    case 3: return qint64(quint64(qint8(p[0])) << 16 | Be16(p + 1));
    case 4: return qint32(Be32(p));
    case 5: return qint64(quint64(qint16(quint16(Be16(p)))) << 32 | Be32(p + 2));
    case 6: return qint64(quint64(Be32(p)) << 32 | Be32(p + 4));
    case 8:
    case 9: return qint64(s - 8);
    default: break;
    }
    qint64 v = n > 0 ? qint8(p[0]) : 0;
    for (qint64 i = 1; i < n; ++i) v = qint64(quint64(v) << 8 | p[i]);
    return v;
}

// Of the eight bytes that end at a field's end, loaded as one word: `alta[n]` keeps the
// field's own `n` (n <= 8, the high bytes of the word), `bassa[n]` the word's first `n`.
struct Maschere {
    quint64 alta[9], bassa[9];
    constexpr Maschere() : alta(), bassa() {
        for (int n = 0; n <= 8; ++n) {
            alta[n] = n == 0 ? 0 : ~quint64(0) << (8 * (8 - n));
            bassa[n] = n == 8 ? ~quint64(0) : (quint64(1) << (8 * n)) - 1;
        }
    }
};
inline constexpr Maschere kMaschere;

// An integer field as one load of the eight bytes that end with it, sign-extended from its
// own: by serial type up to 9, the shift that extends it, what is kept of it (nothing for
// NULL and the types 8 and 9) and what is added (the type 9's 1).
struct Numeri {
    int spinta[12];
    quint64 tenuto[12], piu[12];
    constexpr Numeri() : spinta(), tenuto(), piu() {
        constexpr int lunghezza[7] = {0, 1, 2, 3, 4, 6, 8};
        for (int s = 1; s <= 6; ++s) {
            spinta[s] = 64 - 8 * lunghezza[s];
            tenuto[s] = ~quint64(0);
        }
        piu[9] = 1;
    }
};
inline constexpr Numeri kNumeri;

inline quint64 Parola(const uchar* p) {
    quint64 w;
    std::memcpy(&w, p, 8);
    return w;
}

// A field's imprint, mixed by its column's keys: a text or blob of up to 16 bytes in the one
// product, its two words against the column's keys (a number's imprint is keyed already, so
// no text's words meet it but by chance). A short field and a number are read by whole
// words ending at the field's end, masked, without a branch on their length: the eight
// bytes before `p + n` must be readable (a record on a page lies past the page's header,
// one held apart has kDistanza bytes before it).
// A longer text or blob, and a real: kept out of the loops that read the others.
[[gnu::noinline]] inline quint64 ImprontaCampoRaro(const Chiavi& k, const Chiave& c, quint64 s, const uchar* p, qint64 n) {
    if (s == 7) return DellaColonna(c, ImprontaReale(k, RealeDi(p)));
    return DellaColonna(c, ImprontaByte(k, s & 1 ? 1 : 2, p, n));
}

[[gnu::always_inline]] inline quint64 ImprontaCampo(const Chiavi& k, const Chiave& c, quint64 s, const uchar* p, qint64 n) {
    if (s >= 12) {
        if (n <= 16) {
            const bool lunga = n > 8;
            // The last eight bytes (all of a field of up to eight), and the first `n - 8`.
            const quint64 fine = Parola(p + n - 8) & kMaschere.alta[lunga ? 8 : n];
            const quint64 inizio = Parola(lunga ? p : p + n - 8) & kMaschere.bassa[lunga ? n - 8 : 0];
            // The serial type tells the kind and the length.
            return Mum(fine ^ c.a, inizio ^ c.b ^ s);
        }
        return ImprontaCampoRaro(k, c, s, p, n);
    }
    if (s == 7) return ImprontaCampoRaro(k, c, s, p, n);
    const int spinta = kNumeri.spinta[s];
    const qint64 v = (qint64(__builtin_bswap64(Parola(p + n - 8)) << spinta) >> spinta & qint64(kNumeri.tenuto[s])) +
                     qint64(kNumeri.piu[s]);
    return DellaColonna(c, s == 0 ? ImprontaNullo(k) : ImprontaIntero(k, v));
}

// The same for a field anywhere (a default made here): copied after eight bytes of its own.
inline quint64 ImprontaCampoAParte(const Chiavi& k, const Chiave& c, quint64 s, const uchar* p, qint64 n) {
    if (n > 16) return ImprontaCampo(k, c, s, p, n);
    uchar spazio[8 + 16] = {};
    if (n > 0) std::memcpy(spazio + 8, p, size_t(n));
    return ImprontaCampo(k, c, s, spazio + 8, n);
}

// A field of the header a run of entries shares, made ready once for its imprint in each
// entry (ImprontaPasso gives what ImprontaCampo gives for it): what its kind and length
// decide is decided here, so an entry costs its loads, their masks and the product. NULL, 0
// and 1 have no bytes (their imprint is the product of the keys alone, a text or blob's of
// no bytes too); a real and a text or blob past 16 bytes go to ImprontaCampoRaro.
struct Passo {
    enum Genere : uchar { kBreve, kNumero, kRaro };
    Genere genere = kRaro;
    qint32 spinta = 0;         // a number: the shift that sign-extends it
    qint64 fine = 0;           // where it ends in the record: the first word ends there
    qint64 inizio = 0;         // where the second word starts (a text or blob of 9 to 16 bytes: at its start)
    quint64 alta = 0, bassa = 0;   // a text or blob: what of the first word and of the second is kept
    quint64 a = 0, b = 0;      // the keys of the product, with what its kind adds
};

inline Passo PassoDi(const Chiavi& k, const Chiave& c, quint64 s, qint64 da, qint64 n) {
    Passo p;
    p.fine = da + n;
    p.inizio = p.fine - 8;
    if (s == 0 || s == 8 || s == 9) {
        p.genere = Passo::kBreve;
        p.a = (s == 0 ? ImprontaNullo(k) : ImprontaIntero(k, qint64(s - 8))) ^ c.a;
        p.b = c.b;
    } else if (s <= 6) {
        p.genere = Passo::kNumero;
        p.spinta = kNumeri.spinta[s];
        p.a = k.intero ^ c.a;
        p.b = c.b;
    } else if (s >= 12 && n <= 16) {
        const bool lunga = n > 8;
        p.genere = Passo::kBreve;
        p.alta = kMaschere.alta[lunga ? 8 : n];
        p.bassa = kMaschere.bassa[lunga ? n - 8 : 0];
        if (lunga) p.inizio = da;
        p.a = c.a;
        p.b = c.b ^ s;
    }
    return p;
}

inline quint64 ImprontaNumero(const Passo& p, const uchar* r) {
    const qint64 v = qint64(__builtin_bswap64(Parola(r + p.fine - 8)) << p.spinta) >> p.spinta;
    return Mum(quint64(v) ^ p.a, p.b);
}

// A field's imprint in the record `r` by its Passo (`s`, `n`: its serial type and length),
// the eight bytes before its end readable (ImprontaCampo).
[[gnu::always_inline]] inline quint64 ImprontaPasso(const Chiavi& k, const Chiave& c, const Passo& p, const uchar* r, quint64 s,
                                                   qint64 n) {
    switch (p.genere) {
    case Passo::kBreve: return Mum((Parola(r + p.fine - 8) & p.alta) ^ p.a, (Parola(r + p.inizio) & p.bassa) ^ p.b);
    case Passo::kNumero: return ImprontaNumero(p, r);
    case Passo::kRaro: break;
    }
    return ImprontaCampoRaro(k, c, s, r + p.fine - n, n);
}

} // namespace ravo::db::confronto
