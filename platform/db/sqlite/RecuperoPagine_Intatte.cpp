// The tables of a damaged file that the walk proves untouched, and their copy by the
// engine itself: records and index entries moved as they are, never read into values
// nor sorted again, which is most of the time of a table written row by row.
#include "db/sqlite/RecuperoPagine_Interno.h"
#include "db/DbError.h"
#include "db/Values.h"
#include <algorithm>

namespace ravo::db {

using namespace recupero;

namespace recupero {

namespace {

bool Spazio(Byte c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == '\v'; }
bool Cifra(Byte c) { return c >= '0' && c <= '9'; }

// A text the engine reads as a number: spaces, a sign, digits with a point among or
// after them, an exponent, spaces.
bool LeggeComeNumero(const Byte* p, qint64 n) {
    const Byte* fine = p + n;
    while (p < fine && Spazio(*p)) ++p;
    if (p < fine && (*p == '+' || *p == '-')) ++p;
    int cifre = 0;
    while (p < fine && Cifra(*p)) ++p, ++cifre;
    if (p < fine && *p == '.') {
        ++p;
        while (p < fine && Cifra(*p)) ++p, ++cifre;
    }
    if (cifre == 0) return false;
    if (p < fine && (*p == 'e' || *p == 'E')) {
        ++p;
        if (p < fine && (*p == '+' || *p == '-')) ++p;
        int esponente = 0;
        while (p < fine && Cifra(*p)) ++p, ++esponente;
        if (esponente == 0) return false;
    }
    while (p < fine && Spazio(*p)) ++p;
    return p == fine;
}

} // namespace

bool CopiaDelMotore(sqlite3* db, const QByteArray& sql);

bool Tavola::Convertibile(const std::vector<Valore>& valori) const {
    for (size_t i = 0; i < valori.size(); ++i) {
        const char a = m_affinita[i];
        const Valore& v = valori[i];
        if ((a == 'I' || a == 'R' || a == 'N') && v.tipo >= 13 && v.tipo % 2 == 1 && LeggeComeNumero(v.dati, v.n)) return true;
    }
    return false;
}

bool Tavola::SoloIndiciIlleggibili() const {
    if (m_indici.empty() || m_smentita) return false;
    QSet<QString> illeggibili;
    for (const QString& n : m_esito.indiciRicostruiti) illeggibili.insert(n.toLower());
    for (const Indice& i : m_indici)
        if (i.guasto || illeggibili.contains(i.nome.toLower())) return false;
    return int(m_indici.size()) + int(illeggibili.size()) == m_indiciElencati;
}

bool Tavola::Intatta(const QSet<qint64>& numeri, const QStringList& difetti, bool salvoIndici) {
    // Every row of its tree copied, and no other; every index of it a witness, and none
    // of them found wanting (or, `salvoIndici`, every other index a witness, those that
    // did not read whole aside: what the check says of their pages is of no row); no row
    // set aside or lost.
    const bool indici = m_esito.indiciRicostruiti.isEmpty() ? int(m_indici.size()) == m_indiciElencati
                                                            : salvoIndici && SoloIndiciIlleggibili();
    if (!m_esito.elencata || m_illeggibili > 0 || m_toccata || m_fuoriAlbero || m_smentita || m_convertibile ||
        m_vincolo || m_doppie || !m_esito.tabellaMesseDaParte.isEmpty() || !indici || m_esito.perdute != 0 ||
        m_indici.empty() || m_esito.recuperate != m_lette || m_copiate != m_lette)
        return false;
    for (const Indice& i : m_indici)
        if (i.guasto) return false;
    QSet<quint32> radici;
    if (!Radici(radici)) return false;
    // No leaf of it whose rows were of another table's shape. (A leaf with the bytes of
    // another table's leaf is its own still when every row of it is known to its indexes.)
    for (const FogliaLetta& f : m_foglieLette)
        if (m_file.rifiutate.contains(f.pagina)) return false;
    const auto sua = [&](qint64 n) {
        return n >= 1 && n <= m_file.pagine &&
               (m_file.tavola[size_t(n)] == m_numero || radici.contains(quint32(n)) ||
                radici.contains(m_file.radice[size_t(n)]));
    };
    for (auto it = m_file.padroni.cbegin(); it != m_file.padroni.cend(); ++it)
        if (*it == m_numero || sua(it.key())) return false;
    return !Nominata(sua, numeri, difetti);
}

bool Tavola::Radici(QSet<quint32>& radici) {
    radici = {quint32(Radice())};
    for (const Indice& i : m_indici) {
        if (i.radice == 0) return false;
        radici.insert(i.radice);
    }
    return true;
}

bool Tavola::Nominata(const std::function<bool(qint64)>& sua, const QSet<qint64>& numeri,
                      const QStringList& difetti) const {
    // The page the file's end cuts, and any page the check names (its words hold other
    // numbers too: a table they might be about is not proved).
    if (m_file.tagliata > 0 && sua(m_file.tagliata)) return true;
    for (qint64 n : numeri)
        if (sua(n)) return true;
    for (const QString& d : difetti) {
        if (d.contains(m_tabella, Qt::CaseInsensitive)) return true;
        for (const Indice& i : m_indici)
            if (d.contains(i.nome, Qt::CaseInsensitive)) return true;
    }
    return false;
}

bool Tavola::Candidata(const QSet<qint64>& numeri, const QStringList& difetti, const std::vector<qint32>& giunte,
                       const QHash<qint64, QList<int>>& contese) {
    // Indexes that did not read whole aside: read only too, to be copied without them and
    // those made again (TabellaRecuperata::copiabile).
    const bool indici = m_esito.indiciRicostruiti.isEmpty() ? int(m_indici.size()) == m_indiciElencati
                                                            : SoloIndiciIlleggibili();
    if (!m_esito.elencata || m_indici.empty() || !indici || m_doppie || m_strana) return false;
    QSet<quint32> radici;
    if (!Radici(radici)) return false;
    const auto sua = [&](qint64 n) {
        return n >= 1 && n <= m_file.pagine && size_t(n) < giunte.size() &&
               (giunte[size_t(n)] == m_numero || radici.contains(quint32(n)) ||
                radici.contains(m_file.radice[size_t(n)]));
    };
    for (auto it = contese.cbegin(); it != contese.cend(); ++it)
        if (it.value().contains(m_numero)) return false;
    if (Nominata(sua, numeri, difetti)) return false;
    // A row the engine might refuse by a rule of the definition (a check, another
    // table's key) is known only by writing it.
    QString definizione;
    {
        sqlite3_stmt* st = Prepara(QStringLiteral("SELECT sql FROM main.sqlite_master WHERE type = 'table' AND name = ?"));
        const QByteArray nome = m_tabella.toUtf8();
        sqlite3_bind_text(st, 1, nome.constData(), int(nome.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(st) == SQLITE_ROW) definizione = Testo(st, 0);
        sqlite3_finalize(st);
    }
    if (definizione.isEmpty()) return false;
    if (definizione.contains(QLatin1String("CHECK"), Qt::CaseInsensitive) ||
        definizione.contains(QLatin1String("REFERENCES"), Qt::CaseInsensitive))
        return false;
    return CopiaDelMotore(m_db, "INSERT INTO " + (Citato(m_schema) + QLatin1Char('.') + Citato(m_tabella)).toUtf8() +
                                    " SELECT * FROM main." + Citato(m_tabella).toUtf8());
}

bool Tavola::CellaDi(qint64 rowid, QByteArray* record) {
    // The leaves in the order of their row ids, as a walk that copied every row read them.
    auto f = std::upper_bound(m_foglieLette.begin(), m_foglieLette.end(), rowid,
                              [](qint64 r, const FogliaLetta& l) { return r < l.minimo; });
    if (f == m_foglieLette.begin()) return false;
    --f;
    if (rowid > f->massimo) return false;
    const QByteArray b = m_file.Leggi(f->pagina);
    if (b.isEmpty()) return false;
    const Byte* p = reinterpret_cast<const Byte*>(b.constData());
    const int celle = int(Be(p + 3, 2));
    if (p[0] != 0x0D || 8 + 2 * celle > m_file.utile) return false;
    for (int i = 0; i < celle; ++i) {
        const int inizio = int(Be(p + 8 + 2 * i, 2));
        qint64 id = 0;
        if (inizio < 8 + 2 * celle || inizio >= m_file.utile || !NumeroDiRiga(p, inizio, id) || id != rowid) continue;
        if (!record) return true;
        const Byte* q = p + inizio;
        const Byte* fine = p + m_file.utile;
        quint64 lunghezza = 0, numero = 0;
        if (!Varint(q, fine, lunghezza) || !Varint(q, fine, numero) || lunghezza > quint64(1) << 30) return false;
        const qint64 u = m_file.utile;
        const qint64 totale = qint64(lunghezza);
        const qint64 locale = m_file.ParteLocale(totale);
        if (locale > fine - q || (locale < totale && locale + 4 > fine - q)) return false;
        *record = QByteArray(reinterpret_cast<const char*>(q), int(locale));
        qint64 seguente = locale < totale ? qint64(Be(q + locale, 4)) : 0;
        while (record->size() < totale) {
            if (seguente < 2 || seguente > m_file.pagine || m_file.stato[size_t(seguente)] != DiUnaCatena) return false;
            const Riga r = m_file.catene.value(seguente);
            if (r.tavola != m_numero || r.rowid != rowid) return false;
            const QByteArray o = m_file.Leggi(seguente);
            if (o.isEmpty()) return false;
            record->append(o.constData() + 4, int(std::min<qint64>(u - 4, totale - record->size())));
            seguente = Be(reinterpret_cast<const Byte*>(o.constData()), 4);
        }
        return true;
    }
    return false;
}

} // namespace recupero

// Whether the engine moves the records as they are: its plan copies each record and
// index entry whole (never a column read and a record made again).
bool recupero::CopiaDelMotore(sqlite3* db, const QByteArray& sql) {
    sqlite3_stmt* st = nullptr;
    bool diretta = false;
    if (sqlite3_prepare_v2(db, ("EXPLAIN " + sql).constData(), -1, &st, nullptr) == SQLITE_OK)
        while (sqlite3_step(st) == SQLITE_ROW) {
            const char* op = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
            if (op && (qstrcmp(op, "RowData") == 0 || qstrcmp(op, "RowCell") == 0)) diretta = true;
        }
    sqlite3_finalize(st);
    return diretta;
}

namespace {

void Esegui(sqlite3* db, const QByteArray& sql, const QString& tabella) {
    if (sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
        values::raise(dberr::Generic, QStringLiteral("%1: %2").arg(tabella, QString::fromUtf8(sqlite3_errmsg(db))));
}

} // namespace

bool CopiaDiretta(Connection& cn, const QString& tabella, const QString& schema, const QStringList& indici,
                  qint64 righe, const QString& da, qint64* copiate) {
    sqlite3* db = sqliteHandle(cn);
    const QByteArray destinazione = (Citato(schema) + QLatin1Char('.') + Citato(tabella)).toUtf8();
    const QByteArray copia =
        "INSERT INTO " + destinazione + " SELECT * FROM " + (Citato(da) + QLatin1Char('.') + Citato(tabella)).toUtf8();
    // Asked first of the table as it is (the indexes its definition makes, the same as the
    // damaged file's): the definitions alike, the table's other indexes, made from the
    // damaged file's own statements, are alike too.
    if (!CopiaDelMotore(db, copia)) return false;
    // Emptied at once (the engine drops a table's pages whole), its indexes made on it
    // empty: the engine copies into an empty table only, and keeps the row ids so.
    Esegui(db, "DELETE FROM " + destinazione, tabella);
    for (const QString& i : indici) Esegui(db, i.toUtf8(), tabella);
    if (!CopiaDelMotore(db, copia))
        values::raise(dberr::Generic, QStringLiteral("%1: il motore del database non ne copia le righe").arg(tabella));
    Esegui(db, copia, tabella);
    const qint64 fatte = sqlite3_changes64(db);
    if (copiate) *copiate = fatte;
    if (righe >= 0 && fatte != righe)
        values::raise(dberr::Generic, QStringLiteral("%1: copiate %2 righe delle %3 lette").arg(tabella).arg(fatte).arg(righe));
    return true;
}

} // namespace ravo::db
