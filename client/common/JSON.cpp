#include "common/JSON.h"
#include "common/cStringBuilder.h"

namespace ravo::client::JSON {

// ---- Decimale ----

std::optional<Decimale> Decimale::DaTesto(QStringView t) {
    qsizetype i = 0;
    const qsizetype n = t.size();
    bool negativo = false;
    if (i < n && (t[i] == u'+' || t[i] == u'-')) negativo = t[i++] == u'-';
    QString intera, frazione;
    while (i < n && t[i].isDigit() && t[i].unicode() < 128) intera += t[i++];
    if (i < n && t[i] == u'.') {
        ++i;
        while (i < n && t[i].isDigit() && t[i].unicode() < 128) frazione += t[i++];
    }
    if (intera.isEmpty() && frazione.isEmpty()) return std::nullopt;
    qint64 esponente = 0;
    if (i < n && (t[i] == u'e' || t[i] == u'E')) {
        ++i;
        bool esponenteNegativo = false;
        if (i < n && (t[i] == u'+' || t[i] == u'-')) esponenteNegativo = t[i++] == u'-';
        const qsizetype inizio = i;
        while (i < n && t[i] >= u'0' && t[i] <= u'9') {
            // Far beyond any accepted value: stop counting, the range check refuses it.
            if (esponente < 100000000) esponente = esponente * 10 + (t[i].unicode() - u'0');
            ++i;
        }
        if (i == inizio) return std::nullopt;
        if (esponenteNegativo) esponente = -esponente;
    }
    if (i != n) return std::nullopt;

    QString cifre = intera + frazione;
    esponente -= frazione.size();
    qsizetype primo = 0;
    while (primo < cifre.size() && cifre[primo] == u'0') ++primo;
    cifre.remove(0, primo);
    Decimale d;
    if (cifre.isEmpty()) return d;   // zero, whatever its sign and exponent
    qsizetype ultimo = cifre.size();
    while (cifre[ultimo - 1] == u'0') --ultimo;
    esponente += cifre.size() - ultimo;
    cifre.truncate(ultimo);
    if (esponente < -kMaxEsponente || esponente + cifre.size() - 1 > kMaxEsponente) return std::nullopt;
    d.m_negativo = negativo;
    d.m_cifre = cifre;
    d.m_esponente = int(esponente);
    return d;
}

QString Decimale::TestoInvariante() const {
    if (m_cifre.isEmpty()) return QStringLiteral("0");
    QString s = m_negativo ? QStringLiteral("-") : QString();
    const qsizetype n = m_cifre.size();
    if (m_esponente >= 0) return s + m_cifre + QString(m_esponente, u'0');
    const qsizetype intere = n + m_esponente;
    if (intere > 0) return s + m_cifre.left(intere) + QLatin1Char('.') + m_cifre.mid(intere);
    return s + QStringLiteral("0.") + QString(-intere, u'0') + m_cifre;
}

QString Decimale::Testo() const {
    QString s = TestoInvariante();
    s.replace(u'.', u',');
    return s;
}

double Decimale::ToDouble() const { return TestoInvariante().toDouble(); }

Currency Decimale::ToCurrency() const { return Currency::fromDecimalText(TestoInvariante()); }

std::optional<qint64> Decimale::ToInteger() const {
    if (m_cifre.isEmpty()) return 0;
    if (m_esponente < 0 || m_cifre.size() + m_esponente > 19) return std::nullopt;
    bool ok = false;
    const qint64 v = TestoInvariante().toLongLong(&ok);
    if (!ok) return std::nullopt;
    return v;
}

// ---- Valore ----

namespace {
const Valore& vuoto() {
    static const Valore v;
    return v;
}
} // namespace

QString Valore::Testo() const {
    switch (m_tipo) {
    case Tipo::Testo: return m_testo;
    case Tipo::Numero: return m_numero.Testo();
    case Tipo::Booleano: return m_booleano ? QStringLiteral("True") : QStringLiteral("False");
    default: return {};
    }
}

const Valore& Valore::Item(const QString& chiave) const {
    const auto it = m_indice.constFind(chiave);
    return it == m_indice.cend() ? vuoto() : m_elementi[size_t(*it)];
}

const Valore& Valore::Item(qsizetype posizione) const {
    if (posizione < 1 || posizione > Count()) return vuoto();
    return m_elementi[size_t(posizione - 1)];
}

bool Valore::Aggiungi(const QString& chiave, Valore v) {
    if (m_indice.contains(chiave)) return false;
    m_indice.insert(chiave, qsizetype(m_elementi.size()));
    m_chiavi << chiave;
    m_elementi.push_back(std::move(v));
    return true;
}

// ---- The reader ----

namespace {

class Lettore {
public:
    explicit Lettore(QStringView t) : m_t(t) {}

    Valore radice() {
        saltaSpazi();
        if (fine()) return Valore::niente();
        if (car() == u'{') return oggetto(1);
        if (car() == u'[') return lista(1);
        return Valore::niente();
    }

private:
    // How a value ended. A value that does not convert ends the object or list that
    // holds it; an unreadable true, false or null ends only a list (an object moves
    // on by reading the next key, a list would read the same character forever).
    enum class Esito { Letto, NonConvertito, ParolaIllegibile };

    bool fine() const { return m_p >= m_t.size(); }
    QChar car() const { return m_t[m_p]; }

    // Blanks, parentheses, "/" and "*", line and block comments.
    void saltaSpazi() {
        bool s = false, c = false, l = false;
        while (!fine()) {
            const QChar ch = car();
            if (ch == u'\r' || ch == u'\n') {
                if (!l) s = c = false;
            } else if (ch == u'\t' || ch == u' ' || ch == u'(' || ch == u')') {
            } else if (ch == u'/') {
                if (!l) {
                    if (s) {
                        s = false;
                        c = true;
                    } else {
                        s = true;
                        c = l = false;
                    }
                } else if (s) {
                    s = c = l = false;
                }
            } else if (ch == u'*') {
                if (s) {
                    s = false;
                    c = l = true;
                } else {
                    s = true;
                }
            } else if (!c) {
                return;
            }
            ++m_p;
        }
    }

    Valore oggetto(int profondita) {
        Valore o = Valore::oggetto();
        ++m_p;
        for (;;) {
            saltaSpazi();
            if (!fine() && car() == u'}') {
                ++m_p;
                return o;
            }
            if (!fine() && car() == u',') {
                ++m_p;
                saltaSpazi();
            }
            if (fine()) return o;
            const QString k = chiave();
            Esito e = Esito::Letto;
            Valore v = valore(profondita, e);
            if (e == Esito::NonConvertito) return o;
            if (!o.Aggiungi(k, std::move(v))) return o;   // a repeated key keeps its first value
        }
    }

    Valore lista(int profondita) {
        Valore a = Valore::lista();
        ++m_p;
        for (;;) {
            saltaSpazi();
            if (!fine() && car() == u']') {
                ++m_p;
                return a;
            }
            if (!fine() && car() == u',') {
                ++m_p;
                saltaSpazi();
            }
            if (fine()) return a;
            Esito e = Esito::Letto;
            Valore v = valore(profondita, e);
            if (e != Esito::Letto) return a;
            a.Aggiungi(std::move(v));
        }
    }

    QString chiave() {
        saltaSpazi();
        QString k;
        bool d = false, q = false;
        while (!fine()) {
            const QChar ch = car();
            if (ch == u'"' || ch == u'\'') {
                bool& flag = ch == u'"' ? d : q;
                flag = !flag;
                ++m_p;
                if (!flag) {
                    saltaSpazi();
                    if (fine() || car() != u':') return k;
                }
            } else if (ch == u':') {
                ++m_p;
                if (!d && !q) return k;
                k += ch;
            } else if (ch == u'\r' || ch == u'\n' || ch == u'\t' || ch == u' ') {
                ++m_p;
            } else {
                k += ch;
                ++m_p;
            }
        }
        return k;
    }

    Valore valore(int profondita, Esito& esito) {
        saltaSpazi();
        if (fine()) return numero(esito);
        const QChar ch = car();
        if (ch == u'{' || ch == u'[') {
            if (profondita >= kMaxProfondita) {
                saltaAnnidato();
                esito = Esito::NonConvertito;
                return {};
            }
            return ch == u'{' ? oggetto(profondita + 1) : lista(profondita + 1);
        }
        if (ch == u'"' || ch == u'\'') return stringa();
        if (ch == u't' || ch == u'f') return vero(esito);
        if (ch == u'n') return nullo(esito);
        return numero(esito);
    }

    // A container too deep to read: passed over to its closing bracket (or the end),
    // quoted text included, without building anything.
    void saltaAnnidato() {
        qint64 livello = 0;
        while (!fine()) {
            const QChar ch = car();
            ++m_p;
            if (ch == u'"' || ch == u'\'') {
                while (!fine() && car() != ch) m_p += car() == u'\\' ? 2 : 1;
                if (!fine()) ++m_p;
            } else if (ch == u'{' || ch == u'[') {
                ++livello;
            } else if ((ch == u'}' || ch == u']') && --livello == 0) {
                return;
            }
        }
        m_p = qMin(m_p, m_t.size());
    }

    Valore stringa() {
        const QChar chiusura = car();
        ++m_p;
        cStringBuilder sb;
        while (!fine()) {
            // A run of ordinary characters goes in at once.
            qsizetype f = m_p;
            while (f < m_t.size() && m_t[f] != chiusura && m_t[f] != u'\\') ++f;
            if (f > m_p) sb.Append(m_t.mid(m_p, f - m_p));
            m_p = f;
            if (fine()) break;
            if (car() == chiusura) {
                ++m_p;
                break;
            }
            ++m_p;   // the backslash
            if (fine()) break;
            const QChar e = car();
            switch (e.unicode()) {
            case u'"': case u'\\': case u'/': case u'\'':
                sb.Append(QStringView(&e, 1));
                ++m_p;
                break;
            case u'b': sb.Append(u"\b"); ++m_p; break;
            case u'f': sb.Append(u"\f"); ++m_p; break;
            case u'n': sb.Append(u"\n"); ++m_p; break;
            case u'r': sb.Append(u"\r"); ++m_p; break;
            case u't': sb.Append(u"\t"); ++m_p; break;
            case u'u': {
                ++m_p;
                // The next four characters, read as hexadecimal up to the first that is not.
                const QStringView quattro = m_t.mid(m_p, 4);
                ushort codice = 0;
                for (QChar h : quattro) {
                    const int v = cifraEsadecimale(h);
                    if (v < 0) break;
                    codice = ushort(codice * 16 + v);
                }
                const QChar c(codice);
                sb.Append(QStringView(&c, 1));
                m_p = qMin(m_p + 4, m_t.size());
                break;
            }
            default:
                // The backslash is dropped; the character is read as an ordinary one.
                break;
            }
        }
        return Valore(sb.toString());
    }

    static int cifraEsadecimale(QChar h) {
        const char16_t u = h.unicode();
        if (u >= u'0' && u <= u'9') return u - u'0';
        if (u >= u'a' && u <= u'f') return u - u'a' + 10;
        if (u >= u'A' && u <= u'F') return u - u'A' + 10;
        return -1;
    }

    Valore vero(Esito& esito) {
        if (m_t.mid(m_p, 4) == u"true") {
            m_p += 4;
            return Valore(true);
        }
        if (m_t.mid(m_p, 5) == u"false") {
            m_p += 5;
            return Valore(false);
        }
        esito = Esito::ParolaIllegibile;
        return Valore(false);
    }

    Valore nullo(Esito& esito) {
        if (m_t.mid(m_p, 4) == u"null") {
            m_p += 4;
            return Valore::null();
        }
        esito = Esito::ParolaIllegibile;
        return {};
    }

    Valore numero(Esito& esito) {
        saltaSpazi();
        const qsizetype inizio = m_p;
        static const QString insieme = QStringLiteral("+-0123456789.eE");
        while (!fine() && insieme.contains(car())) ++m_p;
        // Cut by the end of the text: no value, and no failure.
        if (fine()) return {};
        const std::optional<Decimale> d = Decimale::DaTesto(m_t.mid(inizio, m_p - inizio));
        if (!d) {
            esito = Esito::NonConvertito;
            return {};
        }
        return Valore(*d);
    }

    QStringView m_t;
    qsizetype m_p = 0;
};

} // namespace

Valore LeggiJSON(const QString& testo) { return Lettore(testo).radice(); }

} // namespace ravo::client::JSON
