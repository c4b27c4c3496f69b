// Every index held against its table from the pages the engine reads; see ConfrontoIndici.h.
#include "db/sqlite/ConfrontoIndici.h"
#include "db/sqlite/PagineAccanto.h"
#include <system_error>
#include "db/sqlite/ConfrontoIndici_Impronte.h"
#include "db/sqlite/SchemaIndici.h"
#include <QHash>
#include <QtEndian>
#include <QRandomGenerator>
#include <algorithm>
#include <cstring>
#include <sqlite3.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <string>
#include <unordered_map>

namespace ravo::db {

using namespace confronto;

namespace {

// The fields of a record one after the other, as its header gives them.
struct Campo {
    quint64 tipo = 0;
    qint64 da = 0, lunghezza = 0;
};
class Campi {
public:
    // `n`: the bytes of the record at hand (its start).
    Campi(const uchar* r, qint64 n) : m_r(r), m_n(n) {
        quint64 hs;
        const int k = Varint(r, r + n, hs);
        m_valido = k && hs <= quint64(n) && qint64(hs) >= k;
        if (!m_valido) return;
        m_h = r + k;
        m_fine = r + hs;
        m_da = qint64(hs);
    }
    // Whether the header lies in the bytes at hand.
    bool Valido() const { return m_valido; }
    // The next field; false at the header's end, or at a serial type no record holds (Guasto).
    bool Prossimo(Campo& c) {
        if (m_h >= m_fine) return false;
        const int k = Varint(m_h, m_fine, c.tipo);
        c.lunghezza = k ? Lunghezza(c.tipo) : -1;
        if (c.lunghezza < 0) {
            m_guasto = true;
            m_h = m_fine;
            return false;
        }
        m_h += k;
        c.da = m_da;
        m_da += c.lunghezza;
        return true;
    }
    bool Guasto() const { return m_guasto; }
    // Whether the field's bytes are at hand.
    bool Intero(const Campo& c) const { return c.da + c.lunghezza <= m_n; }
    const uchar* Byte(const Campo& c) const { return m_r + c.da; }

private:
    const uchar* m_r;
    qint64 m_n;
    const uchar* m_h = nullptr;
    const uchar* m_fine = nullptr;
    qint64 m_da = 0;
    bool m_valido = false, m_guasto = false;
};

// A record's fields read once from its header, for its order and its imprint both: at
// most `massimo` of them.
struct Analisi {
    bool valido = false;   // the header lies in the bytes at hand
    bool tutti = false;    // every field of the header read, none of a type no record holds
    int campi = 0;
    qint64 testata = 0;    // the header's bytes
    quint64 nulli = 0;     // by field, whether it is NULL
    qint64 fine = 0;       // where the last field read ends
    quint64 tipo[kMassimoCampi];
    qint64 da[kMassimoCampi], lunghezza[kMassimoCampi];
    // Of each of the record's first bytes, how many fields end at or before it, and how a
    // difference there orders two entries of this header (AnalizzaConMappa).
    static constexpr int kMappa = 96;
    uchar campoDi[kMappa + 8];   // filled by words of eight bytes
    uchar codice[kMappa + 8];
    // Its fields made ready for the imprints of a run of entries of this header, by the keys
    // of the tree they were made for (none: not made since the header was read).
    const void* passiDi = nullptr;
    Passo passi[kMassimoCampi];
};
inline void Analizza(const uchar* r, qint64 n, int massimo, Analisi& a) {
    a.passiDi = nullptr;
    a.campi = 0;
    a.nulli = 0;
    a.tutti = false;
    quint64 hs;
    const int k = Varint(r, r + n, hs);
    a.valido = k && hs <= quint64(n) && qint64(hs) >= k;
    if (!a.valido) return;
    a.testata = qint64(hs);
    a.fine = qint64(hs);
    const uchar* h = r + k;
    const uchar* fine = r + hs;
    qint64 da = qint64(hs);
    while (h < fine) {
        if (a.campi == massimo) return;
        quint64 tipo;
        const int l = Varint(h, fine, tipo);
        const qint64 lunghezza = l ? Lunghezza(tipo) : -1;
        if (lunghezza < 0) return;
        h += l;
        a.tipo[a.campi] = tipo;
        a.da[a.campi] = da;
        a.lunghezza[a.campi] = lunghezza;
        if (tipo == 0) a.nulli |= quint64(1) << a.campi;
        ++a.campi;
        da += lunghezza;
        a.fine = da;
    }
    a.tutti = true;
    a.fine = da;
}

// ---- the order of an index's entries -------------------------------------------------
// Two entries compared as the engine compares them: field by field, NULL before numbers
// (integers and reals by value), numbers before texts (by the column's collation), texts
// before blobs (by their bytes), a descending column the other way. Only the bytes on the
// page are compared: where they do not decide (a long key that goes on in its overflow
// chain, equal as far as the page holds it) the outcome is uncertain and the table is
// held by the engine's own check instead.

struct Ordine {
    std::vector<OrdineColonna> colonne;   // the fields compared, in order
    int chiavi = 0;                       // the first fields, the index's own columns
    bool unico = false;
    quint64 mascheraChiavi = 0;           // of those fields, as Analisi::nulli
    int campi = 0;                        // colonne.size()
};

// How the first byte two entries of one header differ in orders them, by its place:
// kPerByte by the bytes (a text by BINARY, a blob, an integer past its first byte), kConSegno
// by the bytes signed (an integer's first), kMinuscole by the bytes lower-cased (a text that
// ignores case), kAltrimenti by the field's own comparison (a real, a text that ignores
// trailing blanks, a place past the fields compared); kDiscendente: the column the other way;
// kDoppione: past the own columns of a unique index, none of them NULL (the same key).
constexpr uchar kPerByte = 0, kConSegno = 1, kMinuscole = 2, kAltrimenti = 3, kDiscendente = 4, kDoppione = 8;

// Each byte as the place's kind of order reads it (kAltrimenti's all alike: never decides).
struct Trasformati {
    uchar t[4][256];
    constexpr Trasformati() : t() {
        for (int b = 0; b < 256; ++b) {
            t[kPerByte][b] = uchar(b);
            t[kConSegno][b] = uchar(b ^ 0x80);
            t[kMinuscole][b] = uchar(b >= 'A' && b <= 'Z' ? b + 32 : b);
        }
    }
};
constexpr Trasformati kTrasformati;

// An entry's fields as Analizza reads them, with the maps of its first bytes to their fields
// and to how a difference there orders two entries of its header (read once for every entry
// of the same header). Each field's places filled by whole words, the next field's writing
// over what went past it.
inline void AnalizzaConMappa(const uchar* r, qint64 n, int massimo, Analisi& a, const Ordine& o) {
    Analizza(r, n, massimo, a);
    if (!a.valido) return;
    constexpr quint64 kOgniByte = 0x0101010101010101ULL;
    const auto riempi = [](uchar* m, qint64 da, qint64 fine, quint64 parola) {
        for (qint64 i = da; i < fine; i += 8) std::memcpy(m + i, &parola, 8);
    };
    const bool doppione = o.unico && !(a.nulli & o.mascheraChiavi);
    // No byte past the record's end is looked up (a first difference at its end included).
    const qint64 mappa = std::min<qint64>(n + 1, Analisi::kMappa);
    qint64 da = 0;
    riempi(a.codice, 0, mappa, kAltrimenti * kOgniByte);
    for (int j = 0; j < a.campi && da < mappa; ++j) {
        const qint64 inizio = a.da[j], fine = std::min<qint64>(inizio + a.lunghezza[j], mappa);
        riempi(a.campoDi, da, fine, quint64(j) * kOgniByte);
        if (j < o.campi && fine > inizio) {
            const quint64 tipo = a.tipo[j];
            const OrdineColonna& c = o.colonne[size_t(j)];
            const bool intero = tipo >= 1 && tipo <= 6;
            uchar modo = kAltrimenti;
            if (intero || (tipo >= 12 && (!(tipo & 1) || c.collazione == Collazione::Binaria))) modo = kPerByte;
            else if (tipo >= 12 && c.collazione == Collazione::Nocase) modo = kMinuscole;
            const uchar resto = uchar((c.discendente ? kDiscendente : 0) | (doppione && j >= o.chiavi ? kDoppione : 0));
            riempi(a.codice, inizio, fine, (modo | resto) * kOgniByte);
            if (fine < mappa) riempi(a.codice, fine, fine + 1, kAltrimenti * kOgniByte);
            if (intero) a.codice[inizio] = kConSegno | resto;
        }
        da = std::max(da, fine);
    }
    riempi(a.campoDi, da, mappa, quint64(a.campi) * kOgniByte);
}

struct Confronto {
    int segno = 0;              // <0: the first before the second
    bool incerto = false;       // the bytes at hand do not decide
    bool stesseChiavi = false;  // equal in every own column, none of them NULL
    int uguali = 0;             // the first fields of one type and the same bytes in both
};

inline int Classe(quint64 s) { return s == 0 ? 0 : s < 12 ? 1 : (s & 1) ? 2 : 3; }

// The engine's lower-casing of the collation that ignores case: the 26 letters of ASCII.
inline uchar Minuscola(uchar c) { return c >= 'A' && c <= 'Z' ? uchar(c + 32) : c; }

// The first differing byte of two texts, by the collation (0: equal as far as `n`).
inline int Byte(const uchar* a, const uchar* b, qint64 n, Collazione c) {
    if (c != Collazione::Nocase) {
        const int r = n > 0 ? std::memcmp(a, b, size_t(n)) : 0;
        return r < 0 ? -1 : r > 0;
    }
    for (qint64 i = 0; i < n; ++i)
        if (const int d = int(Minuscola(a[i])) - int(Minuscola(b[i]))) return d < 0 ? -1 : 1;
    return 0;
}

// A field of each entry; `na`, `nb` the bytes of each at hand from the field's start.
inline int CampoConfrontato(const Campo& fa, const uchar* a, qint64 na, const Campo& fb, const uchar* b, qint64 nb,
                            Collazione coll, bool& incerto) {
    const int ca = Classe(fa.tipo), cb = Classe(fb.tipo);
    if (ca != cb) return ca < cb ? -1 : 1;
    const bool interi = na >= fa.lunghezza && nb >= fb.lunghezza;
    switch (ca) {
    case 0: return 0;
    case 1: {
        if (!interi) return incerto = true, 0;
        if (fa.tipo == 7 && fb.tipo == 7) {
            const double x = RealeDi(a), y = RealeDi(b);
            return x < y ? -1 : x > y;
        }
        if (fa.tipo != 7 && fb.tipo != 7) {
            const qint64 x = InteroDi(fa.tipo, a, fa.lunghezza), y = InteroDi(fb.tipo, b, fb.lunghezza);
            return x < y ? -1 : x > y;
        }
        // An integer against a real, exactly (as the engine does, in a wider real).
        const long double x = fa.tipo == 7 ? (long double)RealeDi(a) : (long double)InteroDi(fa.tipo, a, fa.lunghezza);
        const long double y = fb.tipo == 7 ? (long double)RealeDi(b) : (long double)InteroDi(fb.tipo, b, fb.lunghezza);
        return x < y ? -1 : x > y;
    }
    default: break;
    }
    qint64 la = fa.lunghezza, lb = fb.lunghezza;
    if (ca == 3) coll = Collazione::Binaria;   // a blob by its bytes
    if (!interi) {
        // Cut by the page: decided only by a difference in the bytes both have.
        if (coll == Collazione::Rtrim) return incerto = true, 0;
        const int r = Byte(a, b, std::min({la, lb, std::max<qint64>(na, 0), std::max<qint64>(nb, 0)}), coll);
        if (!r) incerto = true;
        return r;
    }
    if (coll == Collazione::Rtrim) {
        while (la > 0 && a[la - 1] == ' ') --la;
        while (lb > 0 && b[lb - 1] == ' ') --lb;
    }
    if (const int r = Byte(a, b, std::min(la, lb), coll)) return r;
    return la < lb ? -1 : la > lb;
}

// Two entries, `na` and `nb` of their bytes at hand and their fields as Analizza read them,
// over the fields of `o`; the first `desde` fields known equal (the same types, the same bytes).
Confronto Confronta(const uchar* a, qint64 na, const Analisi& x, const uchar* b, qint64 nb, const Analisi& y,
                    const Ordine& o, int desde = 0) {
    Confronto esito;
    if (!x.valido || !y.valido) return esito.incerto = true, esito;
    bool nullo = false;
    const int campi = int(o.colonne.size());
    for (int j = 0; j < desde && j < campi; ++j) {
        if (j == o.chiavi) esito.stesseChiavi = !nullo;
        if (x.tipo[j] == 0) nullo = true;
    }
    for (int j = desde; j < campi; ++j) {
        if (j == o.chiavi) esito.stesseChiavi = !nullo;
        if (j >= x.campi || j >= y.campi) return esito.incerto = true, esito;
        const Campo fa{x.tipo[j], x.da[j], x.lunghezza[j]}, fb{y.tipo[j], y.da[j], y.lunghezza[j]};
        if (fa.tipo == 0 || fb.tipo == 0) nullo = true;
        bool incerto = false;
        // A field that starts past the bytes at hand has none of them.
        const uchar* pa = fa.da <= na ? a + fa.da : a;
        const uchar* pb = fb.da <= nb ? b + fb.da : b;
        const int r = CampoConfrontato(fa, pa, na - fa.da, fb, pb, nb - fb.da, o.colonne[size_t(j)].collazione, incerto);
        if (incerto) return esito.incerto = true, esito;
        if (r) {
            esito.segno = o.colonne[size_t(j)].discendente ? -r : r;
            return esito;
        }
    }
    if (o.chiavi >= campi) esito.stesseChiavi = !nullo;
    return esito;
}

// The first of `n` bytes at which two records differ (`n` when none), eight at a time.
inline qint64 PrimoDiverso(const uchar* a, const uchar* b, qint64 n) {
    qint64 i = 0;
    for (; i + 8 <= n; i += 8) {
        quint64 u, v;
        std::memcpy(&u, a + i, 8);
        std::memcpy(&v, b + i, 8);
        if (u != v) return i + qint64(__builtin_ctzll(qFromLittleEndian(u) ^ qFromLittleEndian(v)) / 8);
    }
    if (i == n) return n;
    if (n >= 8) {
        // The last bytes by the last eight, which overlap those compared already.
        quint64 u, v;
        std::memcpy(&u, a + n - 8, 8);
        std::memcpy(&v, b + n - 8, 8);
        return u == v ? n : n - 8 + qint64(__builtin_ctzll(qFromLittleEndian(u) ^ qFromLittleEndian(v)) / 8);
    }
    for (; i < n; ++i)
        if (a[i] != b[i]) return i;
    return n;
}

// The same for two records with `n` bytes readable from each rounded up to sixteen, sixteen
// at a time.
inline qint64 PrimoDiversoA16(const uchar* a, const uchar* b, qint64 n) {
#if defined(__SSE2__)
    for (qint64 i = 0; i < n; i += 16) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
        const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
        quint32 diversi = ~quint32(_mm_movemask_epi8(_mm_cmpeq_epi8(x, y))) & 0xffff;
        if (n - i < 16) diversi |= quint32(1) << (n - i);
        if (diversi) return i + __builtin_ctz(diversi);
    }
    return n;
#else
    return PrimoDiverso(a, b, n);
#endif
}

// Of two entries of headers of one length, how many first fields are of one type and the
// same bytes in both (so equal, and of one imprint).
inline int Uguali(const uchar* a, qint64 na, const Analisi& x, const uchar* b, qint64 nb, const Analisi& y) {
    if (!x.valido || !y.valido || x.testata != y.testata) return 0;
    const int m = std::min(x.campi, y.campi);
    int j = 0;
    while (j < m && x.tipo[j] == y.tipo[j]) ++j;
    if (!j) return 0;
    const qint64 fine = std::min({x.da[j - 1] + x.lunghezza[j - 1], na, nb});
    if (fine <= x.testata) return 0;
    const qint64 e = x.testata + PrimoDiverso(a + x.testata, b + x.testata, fine - x.testata);
    int uguali = 0;
    while (uguali < j && x.da[uguali] + x.lunghezza[uguali] <= e) ++uguali;
    return uguali;
}

// Two entries of one header (the same fields' types, so the same places), `d` the first byte
// they differ in: the fields before it are equal under any collation. The field it falls in
// (of one length in both) is decided by that byte where the order is the bytes' (a text by
// BINARY, a blob, an integer: big-endian, its first byte signed) or the lower-cased bytes'
// (a text by NOCASE, when they differ so); any other by the field's own comparison.
Confronto ConfrontaStessaTestata(const uchar* a, qint64 na, const uchar* b, qint64 nb, const Analisi& x, const Ordine& o,
                                 qint64 d) {
    int desde = 0;
    if (d < Analisi::kMappa) desde = x.campoDi[d];
    else
        while (desde < x.campi && x.da[desde] + x.lunghezza[desde] <= d) ++desde;
    if (desde < x.campi && desde < o.campi && d < std::min(na, nb)) {
        const quint64 tipo = x.tipo[desde];
        const OrdineColonna& c = o.colonne[size_t(desde)];
        int r = 0;
        if (tipo >= 12 && (!(tipo & 1) || c.collazione == Collazione::Binaria)) r = a[d] < b[d] ? -1 : 1;
        else if (tipo >= 12 && c.collazione == Collazione::Nocase)
            r = Minuscola(a[d]) < Minuscola(b[d]) ? -1 : Minuscola(a[d]) > Minuscola(b[d]);
        else if (tipo >= 1 && tipo <= 6)
            r = d == x.da[desde] ? (qint8(a[d]) < qint8(b[d]) ? -1 : 1) : (a[d] < b[d] ? -1 : 1);
        if (r) {
            Confronto esito;
            esito.stesseChiavi = desde >= o.chiavi && !(x.nulli & o.mascheraChiavi);
            esito.segno = c.discendente ? -r : r;
            esito.uguali = desde;
            return esito;
        }
    }
    Confronto esito = Confronta(a, na, x, b, nb, x, o, desde);
    esito.uguali = desde;
    return esito;
}

constexpr int kNessuno = -1;         // a page of no tree held here
constexpr int kTraboccamento = -2;   // a page of a record's overflow chain
constexpr int kRowid = -1;           // in an index's slots: the row id
constexpr uchar kLetta = 1;

} // namespace

struct ConfrontoIndici::Dati {
    struct Indice {
        QString nome;
        std::vector<int> slot;   // the row's values in the entry's order (kRowid: the row id)
        std::vector<Chiave> chiavi;   // by field of the entry: its column's keys
        std::vector<Chiave> chiaviDiPosto;   // the same for every place up to kMassimoCampi (past them: Chiavi::posto)
        std::vector<int> sommati;     // the same as `slot`, the row id in its own slot
        int quante = 0;               // chiavi.size()
        qint64 voci = 0;
        quint64 sommaVoci = 0, sommaRighe = 0;
    };
    struct Tabella {
        QString nome;
        bool conRowid = true;
        bool scorrere = false;              // told by a scan
        std::vector<int> slotDiPosizione;   // a record's field -> the slot of its value (-1: not needed)
        std::vector<std::pair<int, int>> necessari;   // the fields needed and their slots, in the record's order
        // The indexes of each width: their numbers, their `sommati` one after the other and
        // their rows' sums (each index's `sommaRighe` once every page is read).
        struct Gruppo {
            int larghezza = 0;
            std::vector<int> indici, slot;
            std::vector<quint64> somme;
        };
        std::vector<Gruppo> gruppi;
        int limite = 0;                     // the fields a row needs read
        int slotIpk = -1;                   // the slot the row id fills
        std::vector<quint64> predefinito;   // by slot: a missing field's value
        std::vector<Chiave> chiavi;         // by slot: its column's keys
        Chiave chiaveRowid;
        std::vector<Indice> indici;
        std::vector<int> alberi;
        qint64 righe = 0;
    };
    struct Albero {
        int tabella = 0;
        int indice = -1;   // -1: the table's own tree
        bool intero = true;   // a table with row ids: its pages are of that kind
        qint64 registrate = 0, lette = 0;
        // The order its entries keep (a tree of entries: an index, a table without row
        // ids), each entry held against the one before it and each page against the
        // entries of its parent around it.
        bool ordinato = false;
        Ordine ordine;
        int campi = kMassimoCampi;   // the fields of an entry read for its order (and its imprint)
        bool fuoriOrdine = false, doppione = false;
    };
    // The entries of the parent page on either side of a page (none at a tree's edge): its
    // entries lie between them.
    struct Limiti {
        std::string sotto, sopra;
        bool conSotto = false, conSopra = false;
    };
    // A record whose needed bytes go on in its overflow chain: `byte` holds kDistanza bytes,
    // then the record's.
    static constexpr qint64 kDistanza = 8;
    struct Attesa {
        int albero;
        qint64 rowid;
        std::string byte;
        qint64 serve;
        bool finita = false;
    };

    qint64 pagine = 0;
    int dimensione = 4096, utili = 4096;
    qint64 localeFoglia = 0, localeIndice = 0;   // the most bytes of a cell on its page: a table's leaf, an index's
    std::vector<Tabella> tabelle;
    std::vector<Albero> alberi;
    std::vector<int> proprietario;
    std::vector<uchar> stato;
    std::unordered_map<quint32, size_t> traboccamenti;
    std::unordered_map<quint32, Limiti> limiti;
    Chiavi chiavi{};
    std::vector<Attesa> attese;
    std::vector<quint64> valori;
    std::vector<quint64> tipiRiga;   // a row's fields up to its table's `limite`: their types, where each starts
    std::vector<qint64> iniziRiga;
    // The row whose field starts `iniziRiga` holds (ValoriBrevi): its table, its header's types
    // (on the page at hand) and where its first field starts.
    const Tabella* tabellaPrima = nullptr;
    const uchar* rigaPrima = nullptr;
    qint64 testataPrima = 0;
    std::vector<uchar> testataCopiata;
    Analisi analisi[3];   // the entry before, this one, another read alone
    // Headers read lately (Analizzata): the tree, the entry's bytes and the header's.
    struct Modello {
        int albero = -1;
        qint64 n = -1;
        quint64 testata = 0;
        Analisi analisi;
    };
    std::vector<Modello> modelli = std::vector<Modello>(16);
    quint64 cumulati[kMassimoCampi + 1] = {};   // an entry's values' imprints summed, field by field
    bool concluso = false, interrotto = false;
    QStringList discordanze, daScorrere;
    qint64 pagineDaScorrere = 0;

    void Guasto(int albero) { tabelle[size_t(alberi[size_t(albero)].tabella)].scorrere = true; }

    // A page reached from `albero`: false when it cannot be told (out of the file, reached
    // twice, or read before the page that points to it).
    bool Registra(quint32 n, int chi) {
        if (n == 0 || n > pagine || proprietario[n] != kNessuno || (stato[n] & kLetta)) return false;
        proprietario[n] = chi;
        if (chi >= 0) ++alberi[size_t(chi)].registrate;
        return true;
    }

    qint64 Locale(qint64 p, bool foglia) const {
        const qint64 x = foglia ? localeFoglia : localeIndice;
        if (p <= x) return p;
        const qint64 u = utili;
        const qint64 m = (u - 12) * 32 / 255 - 23;
        const qint64 k = m + (p - m) % (u - 4);
        return k <= x ? k : m;
    }

    // The bytes of a row's record its indexes need: up to its last needed field (the whole
    // record when its header does not lie in the bytes at hand).
    qint64 ServeRiga(const Tabella& t, const uchar* r, qint64 n, qint64 totale) const {
        Campi c(r, n);
        if (!c.Valido()) return totale;
        qint64 fine = 0;
        Campo f;
        for (int pos = 0; pos < t.limite && c.Prossimo(f); ++pos)
            if (t.slotDiPosizione[size_t(pos)] >= 0) fine = f.da + f.lunghezza;
        return c.Guasto() ? totale : std::min(fine, totale);
    }

    // A row of a table: its values added to the sum of each of its indexes. Where each
    // field up to the last one needed starts, first (a serial type of one byte at a time,
    // almost every one); then the values needed.
    bool Riga(Tabella& t, const uchar* r, qint64 n, qint64 rowid) {
        quint64 hs;
        const int k = Varint(r, r + n, hs);
        if (!k || hs > quint64(n) || qint64(hs) < k) return false;
        if (!(qint64(hs) - k >= t.limite && ValoriBrevi(t, r, n, r + k, qint64(hs))) && !Valori(t, r, n, r + k, qint64(hs)))
            return false;
        quint64* const v = valori.data();
        v[t.chiavi.size()] = DellaColonna(t.chiaveRowid, ImprontaIntero(chiavi, rowid));
        if (t.slotIpk >= 0) v[t.slotIpk] = DellaColonna(t.chiavi[size_t(t.slotIpk)], ImprontaIntero(chiavi, rowid));
        // The indexes by their width, each width's sums of a fixed count (no branch on it).
        for (Tabella::Gruppo& g : t.gruppi) {
            switch (g.larghezza) {
            case 1: Somme<1>(g, v); break;
            case 2: Somme<2>(g, v); break;
            case 3: Somme<3>(g, v); break;
            case 4: Somme<4>(g, v); break;
            case 5: Somme<5>(g, v); break;
            case 6: Somme<6>(g, v); break;
            default: Somme<0>(g, v); break;
            }
        }
        ++t.righe;
        return true;
    }

    // The sums of a row's values for the indexes of one width (`W`, 0: any).
    template <int W>
    [[gnu::always_inline]] void Somme(Tabella::Gruppo& g, const quint64* v) {
        const int larghezza = W ? W : g.larghezza;
        const int* slot = g.slot.data();
        // The keys at hand: no store into the sums can touch them.
        const quint64 voce = chiavi.voce, fine = chiavi.fine;
        quint64* const somme = g.somme.data();
        const size_t quanti = g.somme.size();
        for (size_t i = 0; i < quanti; ++i) {
            quint64 somma = 0;
            for (int j = 0; j < larghezza; ++j) somma += v[slot[j]];
            slot += larghezza;
            somme[i] += Mum(somma ^ voce, fine);
        }
    }

    // A row's values its indexes need, when each field up to the last one needed has a
    // serial type of one byte (almost every row): the fields between passed over by their
    // lengths alone. False when it cannot tell (Valori then reads the row).
    bool ValoriBrevi(const Tabella& t, const uchar* r, qint64 n, const uchar* h, qint64 da) {
        // Where each field starts, in one run over the types (of as many fields in every row,
        // so the processor foresees its end), then each value needed. The row before's
        // starts stand as far as its header's bytes are this one's.
        qint64* const inizi = iniziRiga.data();
        uchar alto = 0;
        qint64 negativo = 0;
        const int limite = t.limite;
        int j = 0;
        if (tabellaPrima == &t && testataPrima == da) {
            j = int(PrimoDiverso(rigaPrima, h, limite));
            da = inizi[j];
        }
        tabellaPrima = nullptr;
        for (; j < limite; ++j) {
            const uchar tipo = h[j];
            const qint64 l = kLunghezzeBrevi.l[tipo];
            alto |= tipo;
            negativo |= l;
            inizi[j] = da;
            da += l;
        }
        if ((alto & 0x80) || negativo < 0 || da > n) return false;
        inizi[limite] = da;
        tabellaPrima = &t;
        rigaPrima = h;
        testataPrima = inizi[0];
        quint64* const v = valori.data();
        for (const auto& [pos, slot] : t.necessari) {
            const uchar tipo = h[pos];
            v[slot] = ImprontaCampo(chiavi, t.chiavi[size_t(slot)], tipo, r + inizi[pos], kLunghezzeBrevi.l[tipo]);
        }
        return true;
    }

    // The same for any row: false when the record cannot be read so.
    bool Valori(const Tabella& t, const uchar* r, qint64 n, const uchar* h, qint64 hs) {
        tabellaPrima = nullptr;
        const uchar* const fine = r + hs;
        qint64 da = hs;
        int campi = 0;
        quint64* const tipi = tipiRiga.data();
        qint64* const inizi = iniziRiga.data();
        const int limite = t.limite;
        for (; campi < limite && h < fine; ++campi) {
            quint64 tipo = *h;
            qint64 l;
            if (tipo < 0x80) {
                l = kLunghezzeBrevi.l[tipo];
                ++h;
            } else {
                const int v = Varint(h, fine, tipo);
                l = v ? Lunghezza(tipo) : -1;
                h += v;
            }
            if (l < 0) return false;
            tipi[campi] = tipo;
            inizi[campi] = da;
            da += l;
        }
        inizi[campi] = da;
        for (const auto& [pos, slot] : t.necessari) {
            // A record written before its later columns were added: their defaults.
            if (pos >= campi) {
                valori[size_t(slot)] = t.predefinito[size_t(slot)];
                continue;
            }
            const qint64 inizio = inizi[pos], fineCampo = inizi[pos + 1];
            if (fineCampo > n) return false;
            valori[size_t(slot)] = ImprontaCampo(chiavi, t.chiavi[size_t(slot)], tipi[pos], r + inizio, fineCampo - inizio);
        }
        return true;
    }

    // An entry of an index: all its values, its fields as Analizza read them; the first
    // `uguali` the entry before's (of one type and the same bytes), whose imprints are summed
    // already in `cumulati`.
    [[gnu::always_inline]] bool Voce(Indice& i, const uchar* r, qint64 n, const Analisi& x, int uguali = 0) {
        if (!x.valido || !x.tutti || x.fine > n) return false;
        // A field past the index's own (a damaged entry) by keys no row's value has.
        const Chiave* const proprie = i.chiavi.data();
        const int quante = i.quante;
        for (int j = uguali; j < x.campi; ++j) {
            const Chiave& c = j < quante ? proprie[j] : chiavi.posto[j];
            cumulati[j + 1] = cumulati[j] + ImprontaCampo(chiavi, c, x.tipo[j], r + x.da[j], x.lunghezza[j]);
        }
        i.sommaVoci += ImprontaVoce(chiavi, cumulati[x.campi]);
        ++i.voci;
        return true;
    }

    bool Contenuto(int chi, const uchar* r, qint64 n, qint64 rowid) {
        const Albero& a = alberi[size_t(chi)];
        Tabella& t = tabelle[size_t(a.tabella)];
        if (a.indice < 0) return Riga(t, r, n, rowid);
        Analizza(r, n, kMassimoCampi, analisi[2]);
        return Voce(t.indici[size_t(a.indice)], r, n, analisi[2]);
    }

    // A cell's record that goes on past its page: `locale` of its `totale` bytes on the page
    // and the rest from `primo` on.
    bool Cella(int chi, const uchar* r, qint64 locale, qint64 totale, qint64 rowid, quint32 primo) {
        const Albero& a = alberi[size_t(chi)];
        const qint64 serve = a.indice < 0 ? ServeRiga(tabelle[size_t(a.tabella)], r, locale, totale) : totale;
        if (serve <= locale) return Contenuto(chi, r, locale, rowid);
        if (!Registra(primo, kTraboccamento)) return false;
        traboccamenti[primo] = attese.size();
        // Eight bytes before the record, as a page has (ImprontaCampo).
        attese.push_back({chi, rowid, std::string(kDistanza, '\0').append(reinterpret_cast<const char*>(r), size_t(locale)), serve});
        return true;
    }

    void Traboccamento(quint32 n, const uchar* p) {
        const auto it = traboccamenti.find(n);
        if (it == traboccamenti.end()) return;
        Attesa& a = attese[it->second];
        traboccamenti.erase(it);
        const qint64 quota = std::min<qint64>(utili - 4, a.serve - (qint64(a.byte.size()) - kDistanza));
        a.byte.append(reinterpret_cast<const char*>(p + 4), size_t(quota));
        if (qint64(a.byte.size()) - kDistanza >= a.serve) {
            a.finita = true;
            if (!Contenuto(a.albero, reinterpret_cast<const uchar*>(a.byte.data()) + kDistanza, qint64(a.byte.size()) - kDistanza, a.rowid))
                Guasto(a.albero);
            tabellaPrima = nullptr;
            std::string().swap(a.byte);
            return;
        }
        const size_t quale = &a - attese.data();
        const quint32 dopo = Be32(p);
        if (!Registra(dopo, kTraboccamento)) return Guasto(a.albero);
        traboccamenti[dopo] = quale;
    }

    // Two neighbouring entries of a tree of entries, the first before the second: false
    // when the bytes at hand cannot tell (the table is then held by the engine's check).
    bool InOrdine(Albero& a, const uchar* x, qint64 nx, const Analisi& ax, const uchar* y, qint64 ny, const Analisi& ay) {
        return Ordinate(a, Confronta(x, nx, ax, y, ny, ay, a.ordine));
    }
    bool Ordinate(Albero& a, const Confronto& c) {
        if (c.stesseChiavi && a.ordine.unico) a.doppione = true;
        if (c.incerto) return false;
        if (c.segno >= 0) a.fuoriOrdine = true;
        return true;
    }

    // The entries of a leaf of an index from the cell `c` on that are read at once: each of
    // the header of the one before it (`prima`, of `n` bytes, its fields `x`, its imprints in
    // `cumulati`), of a length of one byte, its order decided by the first byte they differ
    // in; of its fields, those from the one of that byte on imprinted. The first cell it
    // does not read is returned (`celle`: none), for the page's own reading.
    [[gnu::noinline]] qint64 Seguenti(Albero& a, Indice& indice, const uchar* p, const uchar* puntatori, qint64 c, const qint64 celle,
                    const qint64 primoPosto, const uchar*& prima, const qint64 n, Analisi& x) {
        // A cell of the run: its entry on the page's cells (from the end of the pointers), all
        // of it in the usable bytes.
        const qint64 ampiezza = qint64(utili) - n - primoPosto;
        const qint64 testata = x.testata;
        // Its first difference past the header, where the map tells how it orders them.
        const qint64 finestra = std::min<qint64>(n, Analisi::kMappa) - testata;
        if (ampiezza <= 0 || finestra <= 0) return c;
        // A cell whose entry starts at most here is read sixteen bytes at a time: the page's
        // buffer holds every byte so read.
        const qint64 sicura = qint64(dimensione) - 1 - ((n + 15) & ~qint64(15));
        const Chiave* const k = indice.chiaviDiPosto.data();
        const Chiavi& chiaviCheck = chiavi;
        const int campi = x.campi;
        if (campi == 0) return c;
        if (x.passiDi != &indice) Prepara(x, indice);
        // The last field (in an index of a table with row ids, the row id), which every entry
        // of the run imprints again: made ready here, in registers.
        const Passo ultimo = x.passi[campi - 1];
        const quint64 tipoUltimo = x.tipo[campi - 1];
        const qint64 lunghezzaUltimo = x.lunghezza[campi - 1];
        const Chiave& chiaveUltimo = k[campi - 1];
        const quint64 voce = chiavi.voce, fineVoce = chiavi.fine;
        // The sums at hand, where no store into the sums can touch them.
        quint64 cumulo[kMassimoCampi + 1];
        for (int j = 0; j <= campi; ++j) cumulo[j] = cumulati[j];
        const uchar* pr = prima;
        qint64 offPrima = pr - p - 1;
        uchar bandiere = 0;   // kFuori: an entry out of order; kDoppione: a unique key twice
        constexpr uchar kFuori = 1;
        quint64 somma = 0;
        const qint64 da = c;
        for (; c < celle; ++c) {
            const qint64 off = Be16(puntatori + 2 * c);
            if (quint64(off - primoPosto) >= quint64(ampiezza)) break;
            const uchar* q = p + off;
            if (q[0] != n) break;
            ++q;
            const qint64 d = off <= sicura && offPrima <= sicura ? PrimoDiversoA16(pr, q, n) : PrimoDiverso(pr, q, n);
            if (quint64(d - testata) >= quint64(finestra)) break;
            const uchar codice = x.codice[d];
            const uchar* const t = kTrasformati.t[codice & 3];
            const uchar u = t[pr[d]], w = t[q[d]];
            if (u == w) break;
            bandiere |= uchar((uchar(u > w) ^ ((codice >> 2) & 1)) | (codice & kDoppione));
            for (int j = x.campoDi[d]; j < campi - 1; ++j)
                cumulo[j + 1] = cumulo[j] + ImprontaPasso(chiaviCheck, k[j], x.passi[j], q, x.tipo[j], x.lunghezza[j]);
            const quint64 h = ultimo.genere == Passo::kNumero
                                  ? ImprontaNumero(ultimo, q)
                                  : ImprontaPasso(chiaviCheck, chiaveUltimo, ultimo, q, tipoUltimo, lunghezzaUltimo);
            cumulo[campi] = cumulo[campi - 1] + h;
            somma += Mum(cumulo[campi] ^ voce, fineVoce);
            pr = q;
            offPrima = off;
        }
        for (int j = 0; j <= campi; ++j) cumulati[j] = cumulo[j];
        a.fuoriOrdine |= bool(bandiere & kFuori);
        a.doppione |= bool(bandiere & kDoppione);
        indice.sommaVoci += somma;
        indice.voci += c - da;
        prima = pr;
        return c;
    }
    // The fields of the header `x` made ready for the imprints of a run of `indice`'s entries.
    [[gnu::noinline]] void Prepara(Analisi& x, const Indice& indice) {
        const Chiave* const k = indice.chiaviDiPosto.data();
        for (int j = 0; j < x.campi; ++j) x.passi[j] = PassoDi(chiavi, k[j], x.tipo[j], x.da[j], x.lunghezza[j]);
        x.passiDi = &indice;
    }

    // Of the two kept for a header read alone, the one `xp` is not.
    Analisi* Libera(const Analisi* xp) { return xp == &analisi[0] ? &analisi[1] : &analisi[0]; }

    // The entry `q` of `n` bytes at hand on the page `p` of the tree `chi`, read as
    // AnalizzaConMappa reads it (not into `xp`, the entry before's). A tree's entries take a
    // few headers in turn (an integer of one more byte, a text of another length): each
    // short header is kept, read, with its maps and its fields made ready, for the next
    // entry of that header and length in the tree.
    Analisi* Analizzata(int chi, const uchar* p, const uchar* q, qint64 n, const Analisi* xp) {
        const Albero& a = alberi[size_t(chi)];
        const qint64 testata = n > 0 ? q[0] : 0;
        if (testata < 1 || testata > 8 || testata > n || q - p + 8 > dimensione) {
            Analisi* const x = Libera(xp);
            AnalizzaConMappa(q, n, a.campi, *x, a.ordine);
            return x;
        }
        const quint64 parola = Parola(q) & kMaschere.bassa[testata];
        const quint64 chiave = (parola ^ quint64(n) << 56 ^ quint64(chi) * kPrimo) * kPrimo;
        Modello& m = modelli[size_t(chiave >> 60)];
        if (m.albero == chi && m.n == n && m.testata == parola && &m.analisi != xp) return &m.analisi;
        Analisi* const x = &m.analisi == xp ? Libera(xp) : &m.analisi;
        AnalizzaConMappa(q, n, a.campi, *x, a.ordine);
        if (x == &m.analisi) {
            m.albero = chi;
            m.n = n;
            m.testata = parola;
        }
        return x;
    }

    // A page of a tree: the pages it points to noted as the tree's, its cells read.
    bool PaginaAlbero(int chi, quint32 n, const uchar* p) {
        Albero& a = alberi[size_t(chi)];
        const qint64 spazio = utili;
        const int h = n == 1 ? 100 : 0;
        const uchar tipo = p[h];
        const bool interna = tipo == 5 || tipo == 2;
        if (a.intero ? tipo != 5 && tipo != 13 : tipo != 2 && tipo != 10) return false;
        const qint64 celle = Be16(p + h + 3);
        const qint64 inizio = h + (interna ? 12 : 8);   // the cells' pointers
        if (inizio + 2 * celle > spazio) return false;
        const uchar* puntatori = p + inizio;
        const quint32 destra = interna ? Be32(p + h + 8) : 0;
        if (interna && !Registra(destra, chi)) return false;
        Tabella& tabella = tabelle[size_t(a.tabella)];
        Indice* const indice = a.indice >= 0 ? &tabella.indici[size_t(a.indice)] : nullptr;
        const bool leggi = !tabella.scorrere;
        // The entries this page lies between, and the last entry read.
        const bool ordina = leggi && a.ordinato;
        Limiti limite;
        if (ordina)
            if (const auto it = limiti.find(n); it != limiti.end()) {
                limite = std::move(it->second);
                limiti.erase(it);
            }
        const uchar* prima = limite.conSotto ? reinterpret_cast<const uchar*>(limite.sotto.data()) : nullptr;
        qint64 nPrima = qint64(limite.sotto.size());
        // Each entry's fields read once, for its order and its imprint: the one before's.
        Analisi* xp = &analisi[0];
        if (prima) {
            AnalizzaConMappa(prima, nPrima, a.campi, *xp, a.ordine);
        }
        // Whether `cumulati` holds the imprints of the entry before, a cell of this page.
        bool conPosti = false;
        const qint64 primoPosto = inizio + 2 * celle;
        // A leaf of an index: an entry of the header of the one before it, on its page and
        // decided by the first byte they differ in, is read here at once.
        const bool foglia = ordina && indice && tipo == 10;
        for (qint64 c = 0; c < celle; ++c) {
            if (foglia && conPosti && nPrima < 0x80) {
                c = Seguenti(a, *indice, p, puntatori, c, celle, primoPosto, prima, nPrima, *xp);
                if (c == celle) break;
            }
            const qint64 off = Be16(puntatori + 2 * c);
            if (off < primoPosto || off >= spazio) return false;
            const uchar* q = p + off;
            qint64 resta = spazio - off;
            quint32 figlio = 0;
            if (interna) {
                if (resta < 4) return false;
                figlio = Be32(q);
                if (!Registra(figlio, chi)) return false;
                q += 4;
                resta -= 4;
            }
            if (tipo == 5 || !leggi) continue;   // a table's inner page holds no row
            quint64 totale, rowid = 0;
            int k = Varint(q, q + resta, totale);
            if (!k || totale > quint64(kMassimo)) return false;
            q += k;
            resta -= k;
            if (tipo == 13) {
                if (!(k = Varint(q, q + resta, rowid))) return false;
                q += k;
                resta -= k;
            }
            const qint64 locale = Locale(qint64(totale), tipo == 13);
            const bool trabocca = locale < qint64(totale);
            if (locale + (trabocca ? 4 : 0) > resta) return false;
            int uguali = 0;
            if (ordina) {
                const qint64 diverso = prima ? PrimoDiverso(prima, q, std::min(nPrima, locale)) : 0;
                if (prima && xp->valido && diverso >= xp->testata) {
                    // The header of the entry before: its fields read once for both, and the
                    // imprints of those of the same bytes taken from it.
                    const Confronto c = ConfrontaStessaTestata(prima, nPrima, q, locale, *xp, a.ordine, diverso);
                    if (!Ordinate(a, c)) Guasto(chi);
                    if (conPosti) uguali = c.uguali;
                } else {
                    Analisi* const x = Analizzata(chi, p, q, locale, xp);
                    // Compared from the first field that is not of one type and the same
                    // bytes in both, imprinted from it.
                    const int desde = prima ? Uguali(prima, nPrima, *xp, q, locale, *x) : 0;
                    if (prima && !Ordinate(a, Confronta(prima, nPrima, *xp, q, locale, *x, a.ordine, desde))) Guasto(chi);
                    if (conPosti) uguali = desde;
                    xp = x;
                }
                // The page it points to lies between the entry before and this one.
                if (interna) {
                    Limiti& l = limiti[figlio];
                    l.conSotto = prima != nullptr;
                    if (prima) l.sotto.assign(reinterpret_cast<const char*>(prima), size_t(nPrima));
                    l.conSopra = true;
                    l.sopra.assign(reinterpret_cast<const char*>(q), size_t(locale));
                }
                prima = q;
                nPrima = locale;
            }
            if (trabocca) {
                conPosti = false;
                if (!Cella(chi, q, locale, qint64(totale), qint64(rowid), Be32(q + locale))) return false;
            } else if (indice) {
                // Its fields read already for its order (an index's entries are always held in theirs).
                const Analisi* x = xp;
                if (!ordina) {
                    Analizza(q, locale, kMassimoCampi, analisi[2]);
                    x = &analisi[2];
                    uguali = 0;
                }
                if (!Voce(*indice, q, locale, *x, uguali)) return false;
                conPosti = ordina;
            } else if (!Riga(tabella, q, locale, qint64(rowid))) {
                return false;
            }
        }
        if (ordina) {
            if (prima && limite.conSopra) {
                const auto* sopra = reinterpret_cast<const uchar*>(limite.sopra.data());
                Analisi& x = *Libera(xp);
                Analizza(sopra, qint64(limite.sopra.size()), a.campi, x);
                if (!InOrdine(a, prima, nPrima, *xp, sopra, qint64(limite.sopra.size()), x)) Guasto(chi);
            }
            if (interna) {
                // The page on the right: after the last entry, below what this page lies under.
                Limiti& l = limiti[destra];
                l.conSotto = prima != nullptr;
                if (prima) l.sotto.assign(reinterpret_cast<const char*>(prima), size_t(nPrima));
                l.conSopra = limite.conSopra;
                l.sopra = std::move(limite.sopra);
            }
        }
        return true;
    }

    // A page as the engine read it: the first reading of it stands.
    void Leggi(quint32 n, const uchar* p) {
        if (n == 0 || n > pagine || (stato[n] & kLetta)) return;
        stato[n] |= kLetta;
        const int chi = proprietario[n];
        if (chi == kNessuno) return;
        if (chi == kTraboccamento) return Traboccamento(n, p);
        ++alberi[size_t(chi)].lette;
        if (!PaginaAlbero(chi, n, p)) Guasto(chi);
        // The engine lets the page go: the last row's header kept for the next page's first.
        if (tabellaPrima && rigaPrima >= p && rigaPrima < p + dimensione) {
            testataCopiata.assign(rigaPrima, rigaPrima + tabellaPrima->limite);
            rigaPrima = testataCopiata.data();
        }
    }

    void Concludi() {
        if (concluso) return;
        concluso = true;
        if (interrotto)
            for (Tabella& t : tabelle) t.scorrere = true;
        for (const Attesa& a : attese)
            if (!a.finita) Guasto(a.albero);
        for (const Albero& a : alberi)
            if (a.lette != a.registrate) tabelle[size_t(a.tabella)].scorrere = true;
        // An entry out of its order, or two of one key in a unique index, on the pages read:
        // whatever else is told of the table.
        for (const Albero& a : alberi) {
            if ((!a.fuoriOrdine && !a.doppione) || discordanze.size() >= 5) continue;
            const Tabella& t = tabelle[size_t(a.tabella)];
            if (a.indice < 0)
                discordanze << QStringLiteral("la tabella %1 non è nell'ordine della sua chiave primaria").arg(t.nome);
            else if (a.fuoriOrdine)
                discordanze << QStringLiteral("l'indice %1 della tabella %2 non è nell'ordine delle sue chiavi")
                                   .arg(t.indici[size_t(a.indice)].nome, t.nome);
            else
                discordanze << QStringLiteral("l'indice univoco %1 della tabella %2 ha più voci con la stessa chiave")
                                   .arg(t.indici[size_t(a.indice)].nome, t.nome);
        }
        for (Tabella& t : tabelle)
            for (const Tabella::Gruppo& g : t.gruppi)
                for (size_t i = 0; i < g.indici.size(); ++i) t.indici[size_t(g.indici[i])].sommaRighe += g.somme[i];
        for (const Tabella& t : tabelle) {
            if (t.scorrere) {
                daScorrere << t.nome;
                for (const int a : t.alberi) pagineDaScorrere += alberi[size_t(a)].registrate;
                continue;
            }
            for (const Indice& i : t.indici)
                if ((i.voci != t.righe || i.sommaVoci != i.sommaRighe) && discordanze.size() < 5)
                    discordanze << QStringLiteral("l'indice %1 non corrisponde alla tabella %2 (%3 voci, %4 righe)")
                                       .arg(i.nome, t.nome)
                                       .arg(i.voci)
                                       .arg(t.righe);
        }
    }
};

namespace {

// The value a row written before the column was added holds: its default as the engine
// stores it for the column's type, in the file's encoding. False when it cannot be made.
class Predefiniti {
public:
    Predefiniti(sqlite3* db, const Chiavi& k) : m_db(db), m_k(k) {}
    ~Predefiniti() { sqlite3_close(m_mem); }
    Predefiniti(const Predefiniti&) = delete;
    Predefiniti& operator=(const Predefiniti&) = delete;

    // Its imprint by the column's keys.
    bool Valore(const TabellaSchema::Colonna& c, const Chiave& colonna, quint64& impronta) {
        if (!c.predefinito) {
            impronta = ImprontaCampoAParte(m_k, colonna, 0, nullptr, 0);
            return true;
        }
        // Many columns share a type and a default: each pair made once, as a record's field.
        const QString chiave = c.tipo + QChar(0) + c.espressione;
        if (const auto it = m_fatti.constFind(chiave); it != m_fatti.constEnd()) {
            impronta = ImprontaCampoAParte(m_k, colonna, it->first, reinterpret_cast<const uchar*>(it->second.constData()),
                                     it->second.size());
            return true;
        }
        if (!m_mem && !Apri()) return false;
        const QByteArray sql = "DROP TABLE IF EXISTS d; CREATE TABLE d (c " + c.tipo.toUtf8() + " DEFAULT " +
                               c.espressione.toUtf8() + "); INSERT INTO d DEFAULT VALUES";
        if (sqlite3_exec(m_mem, sql.constData(), nullptr, nullptr, nullptr) != SQLITE_OK) return false;
        sqlite3_stmt* st = nullptr;
        bool ok = sqlite3_prepare_v2(m_mem, "SELECT c FROM d", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW;
        if (ok) {
            // The value as a record's field would hold it: its serial type and its bytes, in the
            // file's encoding.
            quint64 tipo = 0;
            QByteArray byte;
            const auto grande = [&byte](quint64 v) {
                for (int b = 7; b >= 0; --b) byte.append(char(v >> (8 * b)));
            };
            switch (sqlite3_column_type(st, 0)) {
            case SQLITE_INTEGER:
                tipo = 6;
                grande(quint64(sqlite3_column_int64(st, 0)));
                break;
            case SQLITE_FLOAT: {
                tipo = 7;
                const double x = sqlite3_column_double(st, 0);
                quint64 b;
                std::memcpy(&b, &x, sizeof b);
                grande(b);
                break;
            }
            case SQLITE_TEXT:
            case SQLITE_BLOB:
                byte = QByteArray(static_cast<const char*>(sqlite3_column_blob(st, 0)), sqlite3_column_bytes(st, 0));
                tipo = quint64(byte.size()) * 2 + (sqlite3_column_type(st, 0) == SQLITE_TEXT ? 13 : 12);
                break;
            default: break;
            }
            m_fatti.insert(chiave, {tipo, byte});
            impronta = ImprontaCampoAParte(m_k, colonna, tipo, reinterpret_cast<const uchar*>(byte.constData()), byte.size());
        }
        sqlite3_finalize(st);
        return ok;
    }

private:
    bool Apri() {
        QByteArray codifica = "UTF-8";
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(m_db, "PRAGMA main.encoding", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            codifica = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        sqlite3_finalize(st);
        if (sqlite3_open_v2(":memory:", &m_mem, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) return false;
        return sqlite3_exec(m_mem, ("PRAGMA encoding = '" + codifica + "'").constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    sqlite3* m_db;
    const Chiavi& m_k;
    sqlite3* m_mem = nullptr;
    QHash<QString, QPair<quint64, QByteArray>> m_fatti;
};

} // namespace

ConfrontoIndici::ConfrontoIndici(sqlite3* db, std::vector<TabellaSchema> schema, qint64 pagine, int dimensione, int utili)
    : d(std::make_unique<Dati>()) {
    d->pagine = pagine;
    d->dimensione = dimensione;
    d->utili = utili;
    d->localeFoglia = qint64(utili) - 35;
    d->localeIndice = (qint64(utili) - 12) * 64 / 255 - 23;
    d->proprietario.assign(size_t(pagine) + 1, kNessuno);
    d->stato.assign(size_t(pagine) + 1, 0);
    // The imprints' keys, drawn for this check.
    QRandomGenerator* caso = QRandomGenerator::system();
    d->chiavi = {caso->generate64(), caso->generate64(), caso->generate64(), caso->generate64(), caso->generate64(), 0, {}};
    d->chiavi.fine = caso->generate64();
    for (Chiave& posto : d->chiavi.posto) posto = {caso->generate64(), caso->generate64()};
    // Texts compared by a collation of the engine's own are compared here in UTF-8 only.
    bool utf8 = true;
    {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA main.encoding", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            utf8 = qstricmp(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "UTF-8") == 0;
        sqlite3_finalize(st);
    }
    const auto confrontabile = [utf8](const std::vector<OrdineColonna>& colonne) {
        return utf8 || std::all_of(colonne.begin(), colonne.end(), [](const OrdineColonna& c) { return c.collazione == Collazione::Binaria; });
    };
    Predefiniti predefiniti(db, d->chiavi);
    size_t valori = 0;
    int limite = 0;
    for (const TabellaSchema& s : schema) {
        Dati::Tabella t;
        t.nome = s.nome;
        t.conRowid = s.conRowid;
        t.scorrere = s.generate || utili < 480 || !s.altriIndici.isEmpty() || !confrontabile(s.ordineChiave);
        // The columns the indexes take, each in one slot.
        QHash<int, int> slotDi;
        std::vector<int> usate;
        for (const IndiceSchema& i : s.indici) {
            Dati::Indice x;
            x.nome = i.nome;
            for (const int cid : i.voce) {
                if (cid < 0) {
                    x.slot.push_back(kRowid);
                    continue;
                }
                if (!slotDi.contains(cid)) {
                    slotDi.insert(cid, int(usate.size()));
                    usate.push_back(cid);
                }
                x.slot.push_back(slotDi.value(cid));
            }
            t.indici.push_back(std::move(x));
        }
        // Each column's keys, and the row id's, drawn for this check.
        t.chiavi.resize(usate.size());
        for (Chiave& c : t.chiavi) c = {caso->generate64(), caso->generate64()};
        t.chiaveRowid = {caso->generate64(), caso->generate64()};
        for (Dati::Indice& x : t.indici)
            for (const int slot : x.slot) {
                x.chiavi.push_back(slot == kRowid ? t.chiaveRowid : t.chiavi[size_t(slot)]);
                x.sommati.push_back(slot == kRowid ? int(usate.size()) : slot);
                x.quante = int(x.chiavi.size());
            }
        t.predefinito.assign(usate.size(), 0);
        for (size_t slot = 0; slot < usate.size(); ++slot) {
            const int cid = usate[slot];
            if (cid == s.ipk && s.conRowid) {
                t.slotIpk = int(slot);
                continue;
            }
            const int pos = s.posizione[size_t(cid)];
            if (pos < 0 || !predefiniti.Valore(s.colonne[size_t(cid)], t.chiavi[slot], t.predefinito[slot])) {
                t.scorrere = true;
                continue;
            }
            if (pos >= int(t.slotDiPosizione.size())) t.slotDiPosizione.resize(size_t(pos) + 1, -1);
            t.slotDiPosizione[size_t(pos)] = int(slot);
        }
        t.limite = int(t.slotDiPosizione.size());
        for (int pos = 0; pos < t.limite; ++pos)
            if (t.slotDiPosizione[size_t(pos)] >= 0) t.necessari.emplace_back(pos, t.slotDiPosizione[size_t(pos)]);
        for (size_t i = 0; i < t.indici.size(); ++i) {
            const std::vector<int>& sommati = t.indici[i].sommati;
            auto g = std::find_if(t.gruppi.begin(), t.gruppi.end(), [&](const auto& g) { return g.larghezza == int(sommati.size()); });
            if (g == t.gruppi.end()) g = t.gruppi.insert(t.gruppi.end(), {int(sommati.size()), {}, {}, {}});
            g->indici.push_back(int(i));
            g->slot.insert(g->slot.end(), sommati.begin(), sommati.end());
            g->somme.push_back(0);
        }
        limite = std::max(limite, t.limite);
        valori = std::max(valori, usate.size() + 1);   // the row id's after the columns'

        // Its trees from their roots; a root out of the file is left to the engine's check.
        const int quale = int(d->tabelle.size());
        d->tabelle.push_back(std::move(t));
        const auto albero = [&](qint64 radice, int indice, bool intero) {
            const int chi = int(d->alberi.size());
            d->alberi.emplace_back();
            d->alberi.back().tabella = quale;
            d->alberi.back().indice = indice;
            d->alberi.back().intero = intero;
            // The order of a tree of entries: an index's, or a table's without row ids by its key.
            Dati::Albero& a = d->alberi.back();
            if (indice >= 0) {
                const IndiceSchema& i = s.indici[size_t(indice)];
                a.ordinato = true;
                a.ordine = {i.ordine, i.chiavi, i.unico, 0};
                if (!confrontabile(i.ordine) || i.voce.size() > size_t(kMassimoCampi)) d->tabelle.back().scorrere = true;
            } else if (!intero) {
                a.ordinato = !s.ordineChiave.empty();
                a.ordine = {s.ordineChiave, int(s.ordineChiave.size()), true, 0};
                a.campi = int(std::min<size_t>(s.ordineChiave.size(), kMassimoCampi));
                if (s.ordineChiave.size() > size_t(kMassimoCampi)) d->tabelle.back().scorrere = true;
            }
            a.ordine.mascheraChiavi = a.ordine.chiavi >= 64 ? ~quint64(0) : (quint64(1) << a.ordine.chiavi) - 1;
            a.ordine.campi = int(a.ordine.colonne.size());
            d->tabelle.back().alberi.push_back(chi);
            if (radice <= 0 || !d->Registra(quint32(radice), chi)) d->tabelle.back().scorrere = true;
        };
        albero(s.radice, -1, s.conRowid);
        for (size_t i = 0; i < s.indici.size(); ++i) albero(s.indici[i].radice, int(i), false);
    }
    for (Dati::Tabella& t : d->tabelle)
        for (Dati::Indice& x : t.indici) {
            x.chiaviDiPosto.assign(d->chiavi.posto, d->chiavi.posto + kMassimoCampi);
            std::copy(x.chiavi.begin(), x.chiavi.begin() + std::min<size_t>(x.chiavi.size(), kMassimoCampi), x.chiaviDiPosto.begin());
        }
    d->valori.assign(valori, 0);
    d->tipiRiga.assign(size_t(limite) + 1, 0);
    d->iniziRiga.assign(size_t(limite) + 1, 0);
}

ConfrontoIndici::~ConfrontoIndici() {
    if (m_accanto) m_accanto->Fine();
}

// Read here by default, while the engine holds the page it has just read: on a thread of
// its own each page is copied for it and read again from memory, which costs more
// processor time than the holding itself (see Accanto).
void ConfrontoIndici::Pagina(quint32 n, const unsigned char* p) {
    if (m_accanto)
        m_accanto->Pagina(n, p);
    else
        Leggi(n, p);
}

void ConfrontoIndici::Leggi(quint32 n, const unsigned char* p) {
    try {
        d->Leggi(n, p);
    } catch (...) {
        d->interrotto = true;   // no memory left for a record: every table is scanned instead
        d->tabellaPrima = nullptr;   // its row's header lay in the page let go
    }
}

// Every page handed read (on the thread beside too), then the sums held.
void ConfrontoIndici::Concludi() {
    if (m_accanto) m_accanto->Fine();
    d->Concludi();
}

bool ConfrontoIndici::Accanto() {
    if (m_accanto) return true;
    try {
        m_accanto = std::make_unique<PagineAccanto>(d->dimensione, [this](quint32 n, const unsigned char* p) { Leggi(n, p); });
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

QStringList ConfrontoIndici::Discordanze() {
    Concludi();
    return d->discordanze;
}

QStringList ConfrontoIndici::DaScorrere() {
    Concludi();
    return d->daScorrere;
}

qint64 ConfrontoIndici::PagineDaScorrere() {
    Concludi();
    return d->pagineDaScorrere;
}

} // namespace ravo::db
