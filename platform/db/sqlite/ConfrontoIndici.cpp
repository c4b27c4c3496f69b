// Every index held against its table from the pages the engine reads; see ConfrontoIndici.h.
#include "db/sqlite/ConfrontoIndici.h"
#include "db/sqlite/ImprontaValori.h"
#include "db/sqlite/SchemaIndici.h"
#include <QHash>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#include <sqlite3.h>
#include <string>
#include <unordered_map>

namespace ravo::db {

namespace {

using uchar = unsigned char;

// ---- the imprint of an entry's values ------------------------------------------------
// A value's imprint by its kind and bytes; a real with a whole value is the integer (a
// record may keep it either way: the table as an integer, the index as a real). The
// imprints of an entry's values folded in their order, the entries' summed.

constexpr quint64 kPrimo = 0x9E3779B97F4A7C15ULL;

// Each value spread by one multiplication: the entry's imprint is mixed whole at its end.
inline quint64 ImprontaNullo() { return 0x6c8e9cf570932bd5ULL; }
inline quint64 ImprontaIntero(qint64 v) { return (quint64(v) ^ 0x2545F4914F6CDD1DULL) * kPrimo; }
inline quint64 ImprontaReale(double x) {
    if (x >= -9.2233720368547758e18 && x < 9.2233720368547758e18 && double(qint64(x)) == x) return ImprontaIntero(qint64(x));
    quint64 b;
    std::memcpy(&b, &x, sizeof b);
    return (b ^ 0x9FB21C651E98DF25ULL) * 0xff51afd7ed558ccdULL;
}
// Text (1) or blob (2), eight bytes at a time.
inline quint64 ImprontaByte(int tipo, const uchar* p, qint64 n) {
    quint64 h = (quint64(tipo) << 56 ^ quint64(n)) * kPrimo;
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
inline quint64 Unisci(quint64 h, quint64 v) { return ((h << 23 | h >> 41) ^ v) * kPrimo; }
constexpr quint64 kInizioVoce = 0x243F6A8885A308D3ULL;

// The imprint of a value as the engine gives it (a column's default).
quint64 ImprontaDi(sqlite3_stmt* st, int i) {
    switch (sqlite3_column_type(st, i)) {
    case SQLITE_INTEGER: return ImprontaIntero(sqlite3_column_int64(st, i));
    case SQLITE_FLOAT: return ImprontaReale(sqlite3_column_double(st, i));
    case SQLITE_TEXT:
    case SQLITE_BLOB: {
        // The bytes as the record keeps them, in the file's encoding.
        const int tipo = sqlite3_column_type(st, i) == SQLITE_TEXT ? 1 : 2;
        const auto* p = static_cast<const uchar*>(sqlite3_column_blob(st, i));
        return ImprontaByte(tipo, p, sqlite3_column_bytes(st, i));
    }
    default: return ImprontaNullo();
    }
}

// ---- the pages' format ---------------------------------------------------------------

inline quint32 Be16(const uchar* p) { return quint32(p[0]) << 8 | p[1]; }
inline quint32 Be32(const uchar* p) { return quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | p[3]; }

// A variable-length integer of the format; 0 when it runs past `fine`.
inline int Varint(const uchar* p, const uchar* fine, quint64& v) {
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

// The bytes of a field of a record by its serial type; -1 for a type no record holds.
inline qint64 Lunghezza(quint64 s) {
    static constexpr qint64 fisse[12] = {0, 1, 2, 3, 4, 6, 8, 8, 0, 0, -1, -1};
    return s < 12 ? fisse[s] : qint64((s - 12) / 2);
}

inline quint64 ImprontaCampo(quint64 s, const uchar* p, qint64 n) {
    switch (s) {
    case 0: return ImprontaNullo();
    case 7: {
        quint64 b = 0;
        for (int i = 0; i < 8; ++i) b = b << 8 | p[i];
        double x;
        std::memcpy(&x, &b, sizeof x);
        return ImprontaReale(x);
    }
    case 8: return ImprontaIntero(0);
    case 9: return ImprontaIntero(1);
    default: break;
    }
    if (s >= 12) return ImprontaByte(s & 1 ? 1 : 2, p, n);
    // An integer of 1 to 8 bytes, big-endian and signed.
    qint64 v = qint8(p[0]);
    for (qint64 i = 1; i < n; ++i) v = qint64(quint64(v) << 8 | p[i]);
    return ImprontaIntero(v);
}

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
        m_valido = k && qint64(hs) <= n && qint64(hs) >= k;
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

constexpr int kNessuno = -1;         // a page of no tree held here
constexpr int kTraboccamento = -2;   // a page of a record's overflow chain
constexpr int kRowid = -1;           // in an index's slots: the row id
constexpr uchar kLetta = 1;

} // namespace

struct ConfrontoIndici::Dati {
    struct Indice {
        QString nome;
        std::vector<int> slot;   // the row's values in the entry's order (kRowid: the row id)
        qint64 voci = 0;
        quint64 sommaVoci = 0, sommaRighe = 0;
    };
    struct Tabella {
        QString nome;
        bool conRowid = true;
        bool scorrere = false;              // told by a scan
        std::vector<int> slotDiPosizione;   // a record's field -> the slot of its value (-1: not needed)
        int limite = 0;                     // the fields a row needs read
        int slotIpk = -1;                   // the slot the row id fills
        std::vector<quint64> predefinito;   // by slot: a missing field's value
        std::vector<Indice> indici;
        std::vector<int> alberi;
        qint64 righe = 0;
    };
    struct Albero {
        int tabella = 0;
        int indice = -1;   // -1: the table's own tree
        bool intero = true;   // a table with row ids: its pages are of that kind
        qint64 registrate = 0, lette = 0;
    };
    // A record whose needed bytes go on in its overflow chain.
    struct Attesa {
        int albero;
        qint64 rowid;
        std::string byte;
        qint64 serve;
        bool finita = false;
    };

    qint64 pagine = 0;
    int dimensione = 4096, utili = 4096;
    std::vector<Tabella> tabelle;
    std::vector<Albero> alberi;
    std::vector<int> proprietario;
    std::vector<uchar> stato;
    std::unordered_map<quint32, size_t> traboccamenti;
    std::vector<Attesa> attese;
    std::vector<quint64> valori;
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
        const qint64 u = utili;
        const qint64 x = foglia ? u - 35 : (u - 12) * 64 / 255 - 23;
        if (p <= x) return p;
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

    // A row of a table: its values added to the sum of each of its indexes.
    bool Riga(Tabella& t, const uchar* r, qint64 n, qint64 rowid) {
        Campi c(r, n);
        if (!c.Valido()) return false;
        Campo f;
        int pos = 0;
        for (; pos < t.limite && c.Prossimo(f); ++pos)
            if (const int slot = t.slotDiPosizione[size_t(pos)]; slot >= 0) {
                if (!c.Intero(f)) return false;
                valori[size_t(slot)] = ImprontaCampo(f.tipo, c.Byte(f), f.lunghezza);
            }
        if (c.Guasto()) return false;
        // A record written before its later columns were added.
        for (; pos < t.limite; ++pos)
            if (const int slot = t.slotDiPosizione[size_t(pos)]; slot >= 0) valori[size_t(slot)] = t.predefinito[size_t(slot)];
        const quint64 id = ImprontaIntero(rowid);
        if (t.slotIpk >= 0) valori[size_t(t.slotIpk)] = id;
        for (Indice& i : t.indici) {
            quint64 v = kInizioVoce;
            for (const int slot : i.slot) v = Unisci(v, slot == kRowid ? id : valori[size_t(slot)]);
            i.sommaRighe += MescolaFinale(v);
        }
        ++t.righe;
        return true;
    }

    // An entry of an index: all its values.
    static bool Voce(Indice& i, const uchar* r, qint64 n) {
        Campi c(r, n);
        if (!c.Valido()) return false;
        quint64 v = kInizioVoce;
        for (Campo f; c.Prossimo(f);) {
            if (!c.Intero(f)) return false;
            v = Unisci(v, ImprontaCampo(f.tipo, c.Byte(f), f.lunghezza));
        }
        if (c.Guasto()) return false;
        i.sommaVoci += MescolaFinale(v);
        ++i.voci;
        return true;
    }

    bool Contenuto(int chi, const uchar* r, qint64 n, qint64 rowid) {
        const Albero& a = alberi[size_t(chi)];
        Tabella& t = tabelle[size_t(a.tabella)];
        return a.indice < 0 ? Riga(t, r, n, rowid) : Voce(t.indici[size_t(a.indice)], r, n);
    }

    // A cell's record, `locale` of its `totale` bytes on the page and the rest from `primo` on.
    bool Cella(int chi, const uchar* r, qint64 locale, qint64 totale, qint64 rowid, quint32 primo) {
        if (locale == totale) return Contenuto(chi, r, locale, rowid);
        const Albero& a = alberi[size_t(chi)];
        const qint64 serve = a.indice < 0 ? ServeRiga(tabelle[size_t(a.tabella)], r, locale, totale) : totale;
        if (serve <= locale) return Contenuto(chi, r, locale, rowid);
        if (!Registra(primo, kTraboccamento)) return false;
        traboccamenti[primo] = attese.size();
        attese.push_back({chi, rowid, std::string(reinterpret_cast<const char*>(r), size_t(locale)), serve});
        return true;
    }

    void Traboccamento(quint32 n, const uchar* p) {
        const auto it = traboccamenti.find(n);
        if (it == traboccamenti.end()) return;
        Attesa& a = attese[it->second];
        traboccamenti.erase(it);
        const qint64 quota = std::min<qint64>(utili - 4, a.serve - qint64(a.byte.size()));
        a.byte.append(reinterpret_cast<const char*>(p + 4), size_t(quota));
        if (qint64(a.byte.size()) >= a.serve) {
            a.finita = true;
            if (!Contenuto(a.albero, reinterpret_cast<const uchar*>(a.byte.data()), qint64(a.byte.size()), a.rowid)) Guasto(a.albero);
            std::string().swap(a.byte);
            return;
        }
        const size_t quale = &a - attese.data();
        const quint32 dopo = Be32(p);
        if (!Registra(dopo, kTraboccamento)) return Guasto(a.albero);
        traboccamenti[dopo] = quale;
    }

    // A page of a tree: the pages it points to noted as the tree's, its cells read.
    bool PaginaAlbero(int chi, quint32 n, const uchar* p) {
        const Albero& a = alberi[size_t(chi)];
        const uchar* fine = p + utili;
        const int h = n == 1 ? 100 : 0;
        const uchar tipo = p[h];
        const bool interna = tipo == 5 || tipo == 2;
        if (a.intero ? tipo != 5 && tipo != 13 : tipo != 2 && tipo != 10) return false;
        const quint32 celle = Be16(p + h + 3);
        const uchar* puntatori = p + h + (interna ? 12 : 8);
        if (puntatori + 2 * celle > fine) return false;
        if (interna && !Registra(Be32(p + h + 8), chi)) return false;
        const bool leggi = !tabelle[size_t(a.tabella)].scorrere;
        for (quint32 c = 0; c < celle; ++c) {
            const quint32 off = Be16(puntatori + 2 * c);
            if (off < quint32(puntatori - p) + 2 * celle || off >= quint32(utili)) return false;
            const uchar* q = p + off;
            if (interna) {
                if (q + 4 > fine || !Registra(Be32(q), chi)) return false;
                q += 4;
            }
            if (tipo == 5 || !leggi) continue;   // a table's inner page holds no row
            quint64 totale, rowid = 0;
            int k = Varint(q, fine, totale);
            if (!k) return false;
            q += k;
            if (tipo == 13) {
                if (!(k = Varint(q, fine, rowid))) return false;
                q += k;
            }
            const qint64 locale = Locale(qint64(totale), tipo == 13);
            const bool trabocca = locale < qint64(totale);
            if (q + locale + (trabocca ? 4 : 0) > fine) return false;
            if (!Cella(chi, q, locale, qint64(totale), qint64(rowid), trabocca ? Be32(q + locale) : 0)) return false;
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
    explicit Predefiniti(sqlite3* db) : m_db(db) {}
    ~Predefiniti() { sqlite3_close(m_mem); }
    Predefiniti(const Predefiniti&) = delete;
    Predefiniti& operator=(const Predefiniti&) = delete;

    bool Valore(const TabellaSchema::Colonna& c, quint64& impronta) {
        if (!c.predefinito) {
            impronta = ImprontaNullo();
            return true;
        }
        // Many columns share a type and a default: each pair made once.
        const QString chiave = c.tipo + QChar(0) + c.espressione;
        if (const auto it = m_fatti.constFind(chiave); it != m_fatti.constEnd()) {
            impronta = *it;
            return true;
        }
        if (!m_mem && !Apri()) return false;
        const QByteArray sql = "DROP TABLE IF EXISTS d; CREATE TABLE d (c " + c.tipo.toUtf8() + " DEFAULT " +
                               c.espressione.toUtf8() + "); INSERT INTO d DEFAULT VALUES";
        if (sqlite3_exec(m_mem, sql.constData(), nullptr, nullptr, nullptr) != SQLITE_OK) return false;
        sqlite3_stmt* st = nullptr;
        bool ok = sqlite3_prepare_v2(m_mem, "SELECT c FROM d", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW;
        if (ok) impronta = ImprontaDi(st, 0);
        sqlite3_finalize(st);
        if (ok) m_fatti.insert(chiave, impronta);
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
    sqlite3* m_mem = nullptr;
    QHash<QString, quint64> m_fatti;
};

} // namespace

ConfrontoIndici::ConfrontoIndici(sqlite3* db, std::vector<TabellaSchema> schema, qint64 pagine, int dimensione, int utili)
    : d(std::make_unique<Dati>()) {
    d->pagine = pagine;
    d->dimensione = dimensione;
    d->utili = utili;
    d->proprietario.assign(size_t(pagine) + 1, kNessuno);
    d->stato.assign(size_t(pagine) + 1, 0);
    Predefiniti predefiniti(db);
    size_t valori = 0;
    for (const TabellaSchema& s : schema) {
        Dati::Tabella t;
        t.nome = s.nome;
        t.conRowid = s.conRowid;
        t.scorrere = s.generate || utili < 480;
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
        t.predefinito.assign(usate.size(), ImprontaNullo());
        for (size_t slot = 0; slot < usate.size(); ++slot) {
            const int cid = usate[slot];
            if (cid == s.ipk && s.conRowid) {
                t.slotIpk = int(slot);
                continue;
            }
            const int pos = s.posizione[size_t(cid)];
            if (pos < 0 || !predefiniti.Valore(s.colonne[size_t(cid)], t.predefinito[slot])) {
                t.scorrere = true;
                continue;
            }
            if (pos >= int(t.slotDiPosizione.size())) t.slotDiPosizione.resize(size_t(pos) + 1, -1);
            t.slotDiPosizione[size_t(pos)] = int(slot);
        }
        t.limite = int(t.slotDiPosizione.size());
        valori = std::max(valori, usate.size());
        // Its trees from their roots; a root out of the file is left to the engine's check.
        const int quale = int(d->tabelle.size());
        d->tabelle.push_back(std::move(t));
        const auto albero = [&](qint64 radice, int indice, bool intero) {
            const int chi = int(d->alberi.size());
            d->alberi.push_back({quale, indice, intero});
            d->tabelle.back().alberi.push_back(chi);
            if (radice <= 0 || !d->Registra(quint32(radice), chi)) d->tabelle.back().scorrere = true;
        };
        albero(s.radice, -1, s.conRowid);
        for (size_t i = 0; i < s.indici.size(); ++i) albero(s.indici[i].radice, int(i), false);
    }
    d->valori.assign(valori, 0);
}

// The pages handed in batches to a thread of its own, which reads them in the order they
// came (so it sees them as the engine read them): the engine's check goes on meanwhile.
// A few batches at most wait, so the memory stays small whatever the file.
struct ConfrontoIndici::Lavoro {
    static constexpr size_t kInAttesa = 8;
    Dati& d;
    const size_t voce, perLotto;   // bytes of a page with its number; of a batch
    std::vector<bool> accodate;    // the engine reads some pages twice: each goes once
    std::vector<unsigned char> lotto;
    std::mutex m;
    std::condition_variable pronto, libero;
    std::deque<std::vector<unsigned char>> pieni, vuoti;
    bool finito = false, chiuso = false;
    std::thread filo;

    explicit Lavoro(Dati& dati)
        : d(dati), voce(4 + size_t(dati.dimensione)), perLotto(voce * std::max<size_t>(1, (256u << 10) / voce)),
          accodate(size_t(dati.pagine) + 1, false) {
        lotto.reserve(perLotto);
        filo = std::thread([this] { Leggi(); });
    }
    void Accoda(quint32 n, const unsigned char* p) {
        if (accodate[n]) return;
        accodate[n] = true;
        const unsigned char numero[4] = {uchar(n >> 24), uchar(n >> 16), uchar(n >> 8), uchar(n)};
        lotto.insert(lotto.end(), numero, numero + 4);
        lotto.insert(lotto.end(), p, p + d.dimensione);
        if (lotto.size() >= perLotto) Consegna();
    }
    void Consegna() {
        std::unique_lock<std::mutex> l(m);
        libero.wait(l, [this] { return pieni.size() < kInAttesa; });
        pieni.push_back(std::move(lotto));
        if (vuoti.empty()) {
            lotto = std::vector<unsigned char>();
        } else {
            lotto = std::move(vuoti.back());
            vuoti.pop_back();
        }
        lotto.clear();
        lotto.reserve(perLotto);
        l.unlock();
        pronto.notify_one();
    }
    void Leggi() {
        for (;;) {
            std::vector<unsigned char> b;
            {
                std::unique_lock<std::mutex> l(m);
                pronto.wait(l, [this] { return !pieni.empty() || finito; });
                if (pieni.empty()) return;
                b = std::move(pieni.front());
                pieni.pop_front();
            }
            libero.notify_one();
            try {
                for (size_t i = 0; i + voce <= b.size(); i += voce) d.Leggi(Be32(&b[i]), &b[i + 4]);
            } catch (...) {
                d.interrotto = true;   // no memory left for a record: every table is scanned instead
            }
            const std::lock_guard<std::mutex> l(m);
            vuoti.push_back(std::move(b));
        }
    }
    // Every page handed over read; the thread ended.
    void Chiudi() {
        if (chiuso) return;
        chiuso = true;
        if (!lotto.empty()) Consegna();
        {
            const std::lock_guard<std::mutex> l(m);
            finito = true;
        }
        pronto.notify_all();
        filo.join();
    }
};

ConfrontoIndici::~ConfrontoIndici() {
    if (m_lavoro) m_lavoro->Chiudi();
}

void ConfrontoIndici::Pagina(quint32 n, const unsigned char* p) {
    if (n == 0 || n > d->pagine) return;
    if (!m_lavoro && !m_daSolo) {
        try {
            m_lavoro = std::make_unique<Lavoro>(*d);
        } catch (const std::system_error&) {
            m_daSolo = true;   // no thread to be had: read here
        }
    }
    if (m_lavoro) m_lavoro->Accoda(n, p);
    else d->Leggi(n, p);
}

QStringList ConfrontoIndici::Discordanze() {
    if (m_lavoro) m_lavoro->Chiudi();
    d->Concludi();
    return d->discordanze;
}

QStringList ConfrontoIndici::DaScorrere() {
    if (m_lavoro) m_lavoro->Chiudi();
    d->Concludi();
    return d->daScorrere;
}

qint64 ConfrontoIndici::PagineDaScorrere() {
    if (m_lavoro) m_lavoro->Chiudi();
    d->Concludi();
    return d->pagineDaScorrere;
}

} // namespace ravo::db
