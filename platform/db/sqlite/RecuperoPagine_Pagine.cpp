// Reading the pages of a damaged file for its recovery: the file's header and pages, the
// trees no table's rows are read from, the list of free pages, a leaf's cells and their
// overflow chains, a record's values. The format is the engine's: a table is a tree of
// interior pages (child page numbers, each with the largest row id below it) over leaf
// pages (cells of a row id and a record), a record's end spilling into a chain of
// overflow pages.
#include "db/sqlite/RecuperoPagine_Interno.h"
#include "db/DbError.h"
#include "db/sqlite/SqliteFile.h"
#include "db/Values.h"
#include <algorithm>

namespace ravo::db::recupero {

File::File(Connection& c, qint64 dimensione) : cn(c) {
    const QByteArray h = SqliteFileBytes(cn, 0, 100);
    if (h.size() < 100) values::raise(dberr::Damaged, QStringLiteral("la testata del file non si legge"));
    const Byte* t = reinterpret_cast<const Byte*>(h.constData());
    pagina = Be(t + 16, 2) == 1 ? 65536 : Be(t + 16, 2);
    utile = pagina - t[20];
    if (pagina < 512 || utile < 480 || Be(t + 56, 4) > 1)
        values::raise(dberr::Damaged, QStringLiteral("la testata del file non si legge"));
    pagine = SqliteFileSize(cn) / pagina;
    if (dimensione > 0 && dimensione % pagina != 0) tagliata = dimensione / pagina + 1;
    stato.assign(size_t(pagine + 1), Libera);
    radice.assign(size_t(pagine + 1), 0);
    tavola.assign(size_t(pagine + 1), -1);
}

void File::Segna(qint64 n, bool indice, quint32 albero, int profondita, const Limiti& limiti) {
    if (profondita > 64 || n < 1 || n > pagine) return;
    const QByteArray b = Leggi(n);
    if (b.isEmpty()) return;
    const Byte* p = reinterpret_cast<const Byte*>(b.constData());
    const int h = n == 1 ? 100 : 0;
    const bool interna = p[h] == (indice ? 0x02 : 0x05);
    if (!interna && p[h] != (indice ? 0x0A : 0x0D)) return;
    if (stato[size_t(n)] == DiUnAlbero) {
        dubbi.insert(albero);
        if (radice[size_t(n)] != 0) dubbi.insert(radice[size_t(n)]);
        return;
    }
    DiAlbero(n);
    radice[size_t(n)] = albero;
    const int celle = int(Be(p + h + 3, 2));
    // An empty page too: an empty index's leaf written over a full one's reads whole and
    // in order, and would set the table's every row aside.
    if (indice && n != 1) {
        ImprontaRapida imp;
        imp.Blob(p, b.size());
        const auto gia = copie.constFind(imp.Valore());
        if (gia == copie.cend())
            copie.insert(imp.Valore(), Copia{albero, profondita});
        else if (gia->albero != albero) {
            dubbi.insert(gia->albero);
            dubbi.insert(albero);
            if (!interna && gia->profondita != profondita)
                doppioni.push_back(Doppione{gia->albero, albero, gia->profondita, profondita, celle == 0});
        }
        if (!interna) ++foglieDiIndice[albero][profondita];
    }
    // A table leaf of a tree not read for rows (the schema's, the engine's own tables'):
    // a leaf of a table with its very bytes is a copy of it written in the wrong place.
    if (!indice && !interna && n != 1) {
        ImprontaRapida imp;
        imp.Blob(p, b.size());
        foglie.insert(imp.Valore(), {-1, n});
    }
    if (!interna) return;
    const int testata = h + 12;
    if (testata + 2 * celle > utile) return;
    // A table's page whose row ids leave the bounds its parent gives is not this
    // tree's (another table's page written in its place): its pages are not followed.
    Limiti figlio = limiti;
    for (int i = 0; i < celle; ++i) {
        const int inizio = int(Be(p + testata + 2 * i, 2));
        if (inizio < testata + 2 * celle || inizio + 5 > utile) continue;
        if (!indice) {
            const Byte* q = p + inizio + 4;
            quint64 chiave = 0;
            if (!Varint(q, p + utile, chiave) || !limiti.Tiene(qint64(chiave)) ||
                (figlio.conMinimo && qint64(chiave) <= figlio.minimo))
                return;
            figlio.massimo = qint64(chiave);
        }
        Segna(Be(p + inizio, 4), indice, albero, profondita + 1, figlio);
        figlio.minimo = figlio.massimo;
        figlio.conMinimo = !indice;
    }
    figlio.massimo = limiti.massimo;
    Segna(Be(p + h + 8, 4), indice, albero, profondita + 1, figlio);
}

void File::CopieFuoriLivello() {
    // Placed: its tree holds another leaf at that depth (the leaf itself is counted there).
    const auto posta = [this](quint32 albero, int profondita) {
        return foglieDiIndice.value(albero).value(profondita) > 1;
    };
    for (const Doppione& d : doppioni) {
        if (d.vuota) {
            if (d.profondita > 0) copiate.insert(d.albero);
            if (d.dellAltro > 0) copiate.insert(d.altro);
            continue;
        }
        const bool questa = posta(d.albero, d.profondita), altra = posta(d.altro, d.dellAltro);
        if (questa && !altra) copiate.insert(d.altro);
        else if (altra && !questa) copiate.insert(d.albero);
    }
}

QByteArray File::PrimaFoglia(qint64 n) const {
    for (int profondita = 0; profondita <= 64; ++profondita) {
        const QByteArray b = Leggi(n);
        if (b.isEmpty() || n == 1) return {};
        const Byte* p = reinterpret_cast<const Byte*>(b.constData());
        if (p[0] == 0x0D) return b;
        if (p[0] != 0x05 || Be(p + 3, 2) == 0) return {};
        const int inizio = int(Be(p + 12, 2));
        if (inizio < 14 || inizio + 4 > utile) return {};
        n = Be(p + inizio, 4);
    }
    return {};
}

QByteArray File::UltimaFoglia(qint64 n) const {
    for (int profondita = 0; profondita <= 64; ++profondita) {
        const QByteArray b = Leggi(n);
        if (b.isEmpty() || n == 1) return {};
        const Byte* p = reinterpret_cast<const Byte*>(b.constData());
        if (p[0] == 0x0D) return b;
        if (p[0] != 0x05) return {};
        n = Be(p + 8, 4);
    }
    return {};
}

std::vector<bool> File::Libere() const {
    std::vector<bool> libere(size_t(pagine + 1), false);
    const QByteArray h = SqliteFileBytes(cn, 0, 100);
    qint64 tronco = Be(reinterpret_cast<const Byte*>(h.constData()) + 32, 4);
    while (tronco > 0 && tronco <= pagine && !libere[size_t(tronco)]) {
        libere[size_t(tronco)] = true;
        const QByteArray b = Leggi(tronco);
        if (b.isEmpty()) break;
        const Byte* p = reinterpret_cast<const Byte*>(b.constData());
        const qint64 foglie = std::min<qint64>(Be(p + 4, 4), (utile - 8) / 4);
        for (qint64 i = 0; i < foglie; ++i) {
            const qint64 f = Be(p + 8 + 4 * i, 4);
            if (f > 0 && f <= pagine) libere[size_t(f)] = true;
        }
        tronco = Be(p, 4);
    }
    return libere;
}

void Aggiungi(ImprontaRapida& i, const Valore& v) {
    if (v.tipo == 0)
        i.Nullo();
    else if (v.tipo <= 6 || v.tipo == 8 || v.tipo == 9)
        i.Intero(InteroDi(v));
    else if (v.tipo == 7)
        i.Reale(RealeDi(v));
    else if (v.tipo % 2 == 0)
        i.Blob(v.dati, v.n);
    else
        i.Testo(v.dati, v.n);
}

bool Valori(const QByteArray& record, std::vector<Valore>& valori) {
    valori.clear();
    const Byte* inizio = reinterpret_cast<const Byte*>(record.constData());
    const Byte* fine = inizio + record.size();
    const Byte* q = inizio;
    quint64 testata = 0;
    if (!Varint(q, fine, testata) || testata > quint64(record.size())) return false;
    const Byte* fineTestata = inizio + testata;
    const Byte* v = fineTestata;
    while (q < fineTestata) {
        Valore x;
        if (!Varint(q, fineTestata, x.tipo) || x.tipo == 10 || x.tipo == 11) return false;
        static const int larghezze[] = {0, 1, 2, 3, 4, 6, 8, 8};
        x.n = x.tipo < 8 ? larghezze[x.tipo] : x.tipo < 12 ? 0 : qint64((x.tipo - 12) / 2);
        if (x.n > fine - v) return false;
        x.dati = v;
        v += x.n;
        valori.push_back(x);
    }
    // Every byte of the record is one of its values: a record cut, or padded, is not one.
    return !valori.empty() && v == fine;
}

bool RigaDelloSchema(const std::vector<Valore>& valori) {
    if (valori.size() != 5) return false;
    const auto testo = [](const Valore& v) { return v.tipo >= 13 && v.tipo % 2 == 1; };
    const auto e = [](const Valore& v, const char* parola) {
        const qint64 n = qint64(std::strlen(parola));
        return v.n == n && std::memcmp(v.dati, parola, size_t(n)) == 0;
    };
    const Valore& tipo = valori[0];
    if (!testo(tipo) || !(e(tipo, "table") || e(tipo, "index") || e(tipo, "view") || e(tipo, "trigger"))) return false;
    if (!testo(valori[1]) || !testo(valori[2]) || !(Numerico(valori[3]) && valori[3].tipo != 7)) return false;
    const Valore& sql = valori[4];
    return sql.tipo == 0 || (testo(sql) && sql.n >= 7 && std::memcmp(sql.dati, "CREATE ", 7) == 0);
}

int CampiDiIndice(const QByteArray& b, qint64 utile) {
    if (b.size() < 12) return 0;
    const Byte* p = reinterpret_cast<const Byte*>(b.constData());
    const bool interna = p[0] == 0x02;
    if (!interna && p[0] != 0x0A) return 0;
    const int testata = interna ? 12 : 8, celle = int(Be(p + 3, 2));
    if (celle == 0 || testata + 2 * celle > utile) return 0;
    const int inizio = int(Be(p + testata, 2));
    if (inizio < testata + 2 * celle || inizio + (interna ? 4 : 0) >= utile) return 0;
    const Byte* q = p + inizio + (interna ? 4 : 0);
    const Byte* fine = p + utile;
    quint64 lunghezza = 0, intestazione = 0;
    const Byte* record = nullptr;
    if (!Varint(q, fine, lunghezza)) return 0;
    record = q;
    if (!Varint(q, fine, intestazione) || intestazione > quint64(fine - record)) return 0;
    int campi = 0;
    for (quint64 tipo = 0; q < record + intestazione; ++campi)
        if (!Varint(q, record + intestazione, tipo)) return 0;
    return campi;
}

bool Tavola::NumeroDiRiga(const Byte* p, int inizio, qint64& rowid) const {
    const Byte* q = p + inizio;
    quint64 lunghezza = 0, id = 0;
    if (!Varint(q, p + m_file.utile, lunghezza) || !Varint(q, p + m_file.utile, id)) return false;
    rowid = qint64(id);
    return true;
}

bool Tavola::LeggiCella(const Byte* p, int inizio, qint64& rowid, QByteArray& record, bool prendi) {
    const Byte* q = p + inizio;
    const Byte* fine = p + m_file.utile;
    quint64 lunghezza = 0, id = 0;
    if (!Varint(q, fine, lunghezza) || !Varint(q, fine, id)) return false;
    if (lunghezza > quint64(1) << 30) return false;
    rowid = qint64(id);
    // What of the record stays on the page, the rest in overflow pages.
    const qint64 u = m_file.utile;
    const qint64 totale = qint64(lunghezza);
    const qint64 locale = m_file.ParteLocale(totale);
    if (locale > fine - q) return false;
    // The caller's buffer reused from row to row.
    record.resize(qsizetype(locale));
    std::memcpy(record.data(), q, size_t(locale));
    if (locale == totale) return true;
    if (locale + 4 > fine - q) return false;
    const Riga mia{m_numero, rowid};
    std::vector<qint64> catena;
    const auto lascia = [&] {
        if (!prendi) return false;
        for (qint64 c : catena)
            if (m_file.stato[size_t(c)] == DiUnaCatena) {
                m_file.stato[size_t(c)] = Libera;
                m_file.catene.remove(c);
            }
        return false;
    };
    qint64 seguente = Be(q + locale, 4);
    while (record.size() < totale) {
        if (seguente < 2 || seguente > m_file.pagine) return lascia();
        quint8& s = m_file.stato[size_t(seguente)];
        if (s == DiUnAlbero || s == Contesa) return lascia();
        if (s == DiUnaCatena) {
            // Another chain's page, or this one's again. When this chain would end
            // there with the record, neither can be trusted; when not, it is this one
            // that is broken.
            const Riga altra = m_file.catene.value(seguente);
            if (prendi && !(altra.tavola == mia.tavola && altra.rowid == mia.rowid) &&
                Finirebbe(seguente, totale - record.size())) {
                // Both set aside, this one's text read to its end as the other's was:
                // neither row is dropped, and neither kept as the table's.
                m_file.contese.push_back(altra);
                m_file.contese.push_back(mia);
                s = Contesa;
                while (record.size() < totale) {
                    const QByteArray o = m_file.Leggi(seguente);
                    if (o.isEmpty()) return lascia();
                    record.append(o.constData() + 4, int(std::min<qint64>(u - 4, totale - record.size())));
                    seguente = Be(reinterpret_cast<const Byte*>(o.constData()), 4);
                }
                return seguente == 0 || lascia();
            }
            return lascia();
        }
        const QByteArray o = m_file.Leggi(seguente);
        if (o.isEmpty()) return lascia();
        if (prendi) {
            s = DiUnaCatena;
            m_file.catene.insert(seguente, mia);
            m_file.tavola[size_t(seguente)] = m_numero;
        }
        catena.push_back(seguente);
        const qint64 quanti = std::min<qint64>(u - 4, totale - record.size());
        record.append(o.constData() + 4, int(quanti));
        seguente = Be(reinterpret_cast<const Byte*>(o.constData()), 4);
    }
    // The chain ends with the record.
    if (seguente != 0) return lascia();
    return true;
}

bool Tavola::Finirebbe(qint64 n, qint64 resta) const {
    for (qint64 pagine = (resta + m_file.utile - 5) / (m_file.utile - 4); pagine > 0; --pagine) {
        if (n < 2 || n > m_file.pagine || m_file.stato[size_t(n)] == DiUnAlbero) return false;
        const QByteArray o = m_file.Leggi(n);
        if (o.isEmpty()) return false;
        n = Be(reinterpret_cast<const Byte*>(o.constData()), 4);
    }
    return n == 0;
}

} // namespace ravo::db::recupero
