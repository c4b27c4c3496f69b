// Placing the trees of a damaged file: the pages each table's tree reaches, a page
// two trees reach, and the walk of a table's tree page by page within the bounds each
// parent gives.
#include "db/sqlite/RecuperoPagine_Interno.h"
#include <algorithm>

namespace ravo::db::recupero {

qint64 Tavola::Radice() {
    if (!m_esito.elencata) return 0;
    return Intero(QStringLiteral("SELECT rootpage FROM main.sqlite_master WHERE type = 'table' AND name = ?"),
                  m_tabella);
}

void Tavola::Albero() {
    if (m_esito.elencata) Pagina(Radice(), 0, Limiti());
    // The rows taken later (leaves out of every tree) are written one by one.
    Svuota();
    m_blocchi = false;
}

void Tavola::Raggiungi(qint64 n, std::vector<qint32>& giunte, QHash<qint64, QList<int>>& contese, int profondita,
                       const Limiti& limiti) {
    if (profondita > 64 || n < 1 || n > m_file.pagine || m_file.stato[size_t(n)] == DiUnAlbero) {
        m_chiaviGuaste = true;
        return;
    }
    qint32& g = giunte[size_t(n)];
    if (g == m_numero) {
        m_chiaviGuaste = true;
        return;
    }
    if (g >= 0) {
        QList<int>& l = contese[n];
        if (l.isEmpty()) l << g;
        if (!l.contains(m_numero)) l << m_numero;
        m_file.livelliContesi[n].insert(m_numero, profondita);
        return;
    }
    g = m_numero;
    if (size_t(n) < m_file.livello.size()) m_file.livello[size_t(n)] = quint8(profondita);
    const QByteArray b = m_file.Leggi(n);
    if (b.isEmpty()) {
        m_strana = true;
        return;
    }
    const Byte* p = reinterpret_cast<const Byte*>(b.constData());
    const int h = n == 1 ? 100 : 0;
    // A page of no table kind, or an empty leaf below the root: its walk will not read it.
    if (p[h] != 0x05 && (p[h] != 0x0D || (profondita > 0 && Be(p + h + 3, 2) == 0))) m_strana = true;
    if (p[h] == 0x0D && Be(p + h + 3, 2) > 0) ++m_foglieAlLivello[profondita];
    if (p[h] != 0x05) return;
    const int testata = h + 12, celle = int(Be(p + h + 3, 2));
    if (testata + 2 * celle > m_file.utile) {
        m_chiaviGuaste = true;
        return;
    }
    Limiti figlio = limiti;
    for (int i = 0; i < celle; ++i) {
        const int inizio = int(Be(p + testata + 2 * i, 2));
        if (inizio < testata + 2 * celle || inizio + 4 > m_file.utile) {
            m_chiaviGuaste = true;
            continue;
        }
        const Byte* q = p + inizio + 4;
        quint64 chiave = 0;
        if (inizio + 5 > m_file.utile || !Varint(q, p + m_file.utile, chiave) || !limiti.Tiene(qint64(chiave)) ||
            (figlio.conMinimo && qint64(chiave) <= figlio.minimo))
            m_chiaviGuaste = true;
        figlio.massimo = qint64(chiave);
        Raggiungi(Be(p + inizio, 4), giunte, contese, profondita + 1, figlio);
        figlio.minimo = qint64(chiave);
        figlio.conMinimo = true;
    }
    figlio.massimo = limiti.massimo;
    Raggiungi(Be(p + h + 8, 4), giunte, contese, profondita + 1, figlio);
}

bool Tavola::FogliaFuoriLivello(int livello, const QHash<qint64, QList<int>>& contese) const {
    // Its own leaves: those it reached first, but for those another tree reaches too (once:
    // the pages two trees reach are all known by then).
    if (!m_proprieAlLivello) {
        m_proprieAlLivello = m_foglieAlLivello;
        for (auto it = contese.cbegin(); it != contese.cend(); ++it)
            if (it.value().front() == m_numero && size_t(it.key()) < m_file.livello.size())
                if (auto c = m_proprieAlLivello->find(int(m_file.livello[size_t(it.key())])); c != m_proprieAlLivello->end())
                    --*c;
    }
    const QHash<int, qint64>& proprie = *m_proprieAlLivello;
    for (auto it = proprie.cbegin(); it != proprie.cend(); ++it)
        if (it.key() != livello && it.value() > 0) return true;
    return false;
}

void Tavola::Pagina(qint64 n, int profondita, const Limiti& limiti) {
    // A page another table's tree reaches too is read by the table whose rows it holds.
    const auto padrone = m_file.padroni.constFind(n);
    const bool altrui = padrone != m_file.padroni.cend() && *padrone != m_numero;
    bool mia = !altrui && profondita <= 64 && m_file.DiAlbero(n);
    if (!mia && !altrui && profondita <= 64 && n >= 1 && n <= m_file.pagine && m_file.radice[size_t(n)] != 0) {
        // Held by a tree not read for rows (another table's page written over one of
        // its pages points here): the table's when its indexes know the rows below.
        const QByteArray foglia = m_file.PrimaFoglia(n);
        if (!foglia.isEmpty() && Adatta(foglia) == 2) {
            Svuota();
            m_blocchi = false;
            mia = true;
            m_toccata = true;
            m_file.radice[size_t(n)] = 0;
        }
    }
    if (mia && n >= 1 && n <= m_file.pagine) m_file.tavola[size_t(n)] = m_numero;
    // Below a page whose owner no witness tells, every leaf is in doubt too.
    const bool incerta = m_incerta;
    m_incerta = incerta || m_file.incerte.contains(n);
    struct Ripristina {
        bool& b;
        bool v;
        ~Ripristina() { b = v; }
    } ripristina{m_incerta, incerta};
    const QByteArray b = mia ? m_file.Leggi(n) : QByteArray();
    // A page of its own below an inner page of it that does not read held a row there.
    const auto persa = [&] {
        if (mia && profondita > 0) m_buchiPieni.push_back(limiti);
    };
    if (b.isEmpty()) {
        Svuota();
        ++m_illeggibili;
        m_buchi.push_back(limiti);
        persa();
        return;
    }
    const Byte* p = reinterpret_cast<const Byte*>(b.constData());
    const int h = n == 1 ? 100 : 0;
    if (p[h] == 0x0D) {
        // An empty leaf is a tree's only page or none: the engine never leaves one below
        // a root (an empty root written over a leaf of the table).
        if ((profondita > 0 && Be(p + h + 3, 2) == 0) || !LeggiFoglia(n, p, h, limiti)) {
            Svuota();
            ++m_illeggibili;
            m_buchi.push_back(limiti);
            persa();
        }
        return;
    }
    if (p[h] != 0x05) {
        Svuota();
        ++m_illeggibili;
        m_buchi.push_back(limiti);
        persa();
        return;
    }
    const int testata = h + 12;
    const int celle = int(Be(p + h + 3, 2));
    bool guasta = testata + 2 * celle > m_file.utile;
    Limiti figlio = limiti;
    for (int i = 0; !guasta && i < celle; ++i) {
        const int inizio = int(Be(p + testata + 2 * i, 2));
        const Byte* q = p + inizio + 4;
        quint64 chiave = 0;
        if (inizio < testata + 2 * celle || inizio + 5 > m_file.utile || !Varint(q, p + m_file.utile, chiave) ||
            !limiti.Tiene(qint64(chiave)) || (figlio.conMinimo && qint64(chiave) <= figlio.minimo)) {
            guasta = true;
            break;
        }
        figlio.massimo = qint64(chiave);
        Pagina(Be(p + inizio, 4), profondita + 1, figlio);
        figlio.minimo = qint64(chiave);
        figlio.conMinimo = true;
    }
    if (guasta) {
        // The rest of this page's span: not read from here.
        Svuota();
        ++m_illeggibili;
        m_buchi.push_back(Limiti{figlio.minimo, figlio.conMinimo, limiti.massimo});
        persa();
        return;
    }
    figlio.massimo = limiti.massimo;
    Pagina(Be(p + h + 8, 4), profondita + 1, figlio);
}

bool Tavola::LeggiFoglia(qint64 n, const Byte* p, int h, const Limiti& limiti) {
    const int testata = h + 8;
    const int celle = int(Be(p + h + 3, 2));
    if (testata + 2 * celle > m_file.utile) return false;
    bool intera = true;
    bool aParte = false;
    qint64 ultimo = 0;
    bool conUltimo = false;
    std::vector<Valore> valori;
    // The rows of the leaf read, those of another shape or outside its bounds among them,
    // and those copied into the table.
    int lette = 0, estranee = 0;
    std::vector<qint64> copiate;
    bool esatte = true;
    QByteArray record;
    int delloSchema = 0; // rows that read as the schema's own
    // A cell of the leaf the walk did not take as the table's: the run ends before it, the
    // rest of the leaf's rows written one by one (the engine finds a run's first row in its
    // leaf by the order of the cells).
    bool sporca = false;
    const auto rompi = [&] {
        Svuota();
        sporca = true;
    };
    for (int i = 0; i < celle; ++i) {
        const int inizio = int(Be(p + testata + 2 * i, 2));
        qint64 rowid = 0;
        // A row outside the bounds of its page (a page written in another's place)
        // never takes the pages of its text from the row whose they are.
        const bool fuori = inizio < testata + 2 * celle || inizio >= m_file.utile ||
                           !NumeroDiRiga(p, inizio, rowid) || !limiti.Tiene(rowid) ||
                           (conUltimo && rowid <= ultimo);
        if (inizio < testata + 2 * celle || inizio >= m_file.utile ||
            !LeggiCella(p, inizio, rowid, record, !fuori) || !Valori(record, valori)) {
            intera = false;
            rompi();
            continue;
        }
        if (RigaDelloSchema(valori)) ++delloSchema;
        if (valori.size() > size_t(m_colonne.size())) {
            // A row of another table, of more columns.
            intera = false;
            rompi();
            m_file.rifiutate.insert(n, m_numero);
            continue;
        }
        ++m_lette;
        ++lette;
        if (fuori) {
            rompi();
            MettiDaParte(rowid, valori,
                         QStringLiteral("il suo numero di riga è fuori dai limiti della sua pagina"));
            aParte = true;
            ++estranee;
            continue;
        }
        ultimo = rowid;
        conUltimo = true;
        if (const QString f = Forma(valori); !f.isEmpty()) {
            rompi();
            MettiDaParte(rowid, valori, f);
            aParte = true;
            ++estranee;
            continue;
        }
        // Every column and no overflow page: what the engine reads of the row by its row
        // id should be the record the walk read, cell for cell; each run is held against
        // the walk's rows after it is written (the engine finds rows by the schema's root,
        // which a damaged schema may give another tree).
        if (m_blocchi && !sporca && valori.size() == size_t(m_colonne.size()) && record.size() <= m_file.utile - 35) {
            Accoda(rowid, valori);
        } else {
            // A row of its own read whole: the next run may begin after it.
            Svuota();
            if (!Inserisci(rowid, valori)) {
                MettiDaParte(rowid, valori, QStringLiteral("un'altra riga della tabella ha la stessa chiave"));
                aParte = true;
                ++estranee;
                continue;
            }
        }
        copiate.push_back(rowid);
        if (valori.size() != size_t(m_colonne.size())) esatte = false;
        if (!m_convertibile) m_convertibile = Convertibile(valori);
        quint64 ignota = 0;
        ++m_tenute;
        for (size_t k = 0; k < m_indici.size(); ++k)
            if (!m_indici[k].Conosce(rowid, Impronta(m_indici[k], rowid, valori))) ignota |= quint64(1) << k;
        if (ignota) {
            sqlite3_bind_int64(m_dubbia, 1, rowid);
            sqlite3_bind_int64(m_dubbia, 2, n);
            sqlite3_bind_int64(m_dubbia, 3, qint64(ignota));
            Passo(m_dubbia);
        }
    }
    if (aParte) m_smentite.insert(n);
    if (aParte || !intera) {
        m_messeDaParte.push_back(limiti);
        m_file.sospette.insert(n);
    }
    if (m_incerta) m_file.incerte.insert(n);
    const bool schema = celle > 0 && delloSchema == celle;
    if (schema) m_file.comeSchema.insert(n);
    if (n != 1) {
        // A leaf with the very bytes of another tree's leaf: one of the two was written in
        // the other's place, or two tables hold the same rows. A copy of it in the schema's
        // tree is the one out of place when its rows are not the schema's.
        ImprontaRapida imp;
        imp.Blob(p, m_file.pagina);
        const auto gia = m_file.foglie.constFind(imp.Valore());
        if (gia == m_file.foglie.cend())
            m_file.foglie.insert(imp.Valore(), {m_numero, n});
        else if (gia->second == n)
            m_file.sospette.insert(n); // the same page, a tree not read for rows reaching it too (Pagina)
        else if (gia->first != m_numero && (gia->first >= 0 || schema || m_file.radice[size_t(gia->second)] != 1)) {
            m_file.gemelle.insert(gia->second);
            m_file.gemelle.insert(n);
            m_file.coppie.push_back({n, gia->second, m_numero, gia->first});
        }
    }
    // A leaf most of whose rows are of another shape, outside its bounds or with the key
    // of another row, is another table's written in the table's place: a row of it that
    // fits the table (a key the index knows, by chance) is none of its rows either.
    if (!copiate.empty())
        m_foglieLette.push_back({n, *std::min_element(copiate.begin(), copiate.end()),
                                 *std::max_element(copiate.begin(), copiate.end()), esatte});
    if (2 * estranee > lette) {
        Svuota();
        m_file.rifiutate.insert(n, m_numero);
        for (qint64 rowid : copiate) Sposta(rowid, QStringLiteral("la sua pagina ha le righe di un'altra tabella"));
    }
    return intera;
}

} // namespace ravo::db::recupero
