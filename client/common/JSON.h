// JSON: a lenient reader of JSON text into a tree of keyed collections, lists and
// plain values. It takes what the public-administration index tool writes, and
// more: apostrophe quotes, unquoted keys, comments, missing commas. It never fails:
// on bad input it returns what it could read. There is no writer.
#pragma once
#include "runtime/Currency.h"
#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace ravo::client::JSON {

// An exact decimal number: every digit read is kept (value = digits x 10^exponent).
class Decimale {
public:
    // The invariant notation: an optional sign, digits with an optional "." (never a
    // thousands separator), an optional exponent after "e" or "E". nullopt for any
    // other text, and for a value beyond 10^+-kMaxEsponente.
    static std::optional<Decimale> DaTesto(QStringView testo);
    static constexpr int kMaxEsponente = 1000;

    bool IsZero() const { return m_cifre.isEmpty(); }
    bool Negativo() const { return m_negativo; }
    // Plain notation, no exponent, no grouping: "-1.5", "0.001", "1200".
    QString TestoInvariante() const;
    // The same with the Italian decimal comma, as the language's CStr writes it.
    QString Testo() const;
    double ToDouble() const;
    // Rounded to four decimals, halves to even; raises Overflow outside the range.
    Currency ToCurrency() const;
    // The whole value when it has no fraction and fits 64 bits.
    std::optional<qint64> ToInteger() const;

    bool operator==(const Decimale&) const = default;

private:
    bool m_negativo = false;
    QString m_cifre;      // significant digits, no leading or trailing zeros; "" is zero
    int m_esponente = 0;
};

class Valore {
public:
    enum class Tipo {
        Niente,     // no root: the text held no object or array
        Vuoto,      // an unreadable value
        Null,
        Booleano,
        Numero,
        Testo,
        Oggetto,    // keyed collection, members in reading order
        Lista       // positions from 1
    };

    Valore() = default;   // Vuoto
    explicit Valore(bool b) : m_tipo(Tipo::Booleano), m_booleano(b) {}
    explicit Valore(const Decimale& d) : m_tipo(Tipo::Numero), m_numero(d) {}
    explicit Valore(QString s) : m_tipo(Tipo::Testo), m_testo(std::move(s)) {}
    static Valore niente() { return Valore(Tipo::Niente); }
    static Valore null() { return Valore(Tipo::Null); }
    static Valore oggetto() { return Valore(Tipo::Oggetto); }
    static Valore lista() { return Valore(Tipo::Lista); }

    Tipo tipo() const { return m_tipo; }
    bool IsNothing() const { return m_tipo == Tipo::Niente; }
    bool IsEmpty() const { return m_tipo == Tipo::Vuoto; }
    bool IsNull() const { return m_tipo == Tipo::Null; }
    bool IsOggetto() const { return m_tipo == Tipo::Oggetto; }
    bool IsLista() const { return m_tipo == Tipo::Lista; }

    bool Booleano() const { return m_booleano; }
    const Decimale& Numero() const { return m_numero; }
    // Text form as the language's CStr writes it: the text itself, a number with the
    // Italian comma, "True"/"False"; Null, Empty, nothing, objects and lists give "".
    QString Testo() const;

    // Members of an object or items of a list.
    qsizetype Count() const { return qsizetype(m_elementi.size()); }
    // Keys compare exactly (case counts). A missing key gives an empty value.
    bool Exists(const QString& chiave) const { return m_indice.contains(chiave); }
    const Valore& Item(const QString& chiave) const;
    const Valore& operator[](const QString& chiave) const { return Item(chiave); }
    // Position from 1 (a list's item, an object's member); outside gives an empty value.
    const Valore& Item(qsizetype posizione) const;
    const QStringList& Chiavi() const { return m_chiavi; }

    // False, adding nothing, when the key is already there.
    bool Aggiungi(const QString& chiave, Valore v);
    void Aggiungi(Valore v) { m_elementi.push_back(std::move(v)); }

private:
    explicit Valore(Tipo t) : m_tipo(t) {}

    Tipo m_tipo = Tipo::Vuoto;
    bool m_booleano = false;
    Decimale m_numero;
    QString m_testo;
    std::vector<Valore> m_elementi;
    QStringList m_chiavi;
    QHash<QString, qsizetype> m_indice;
};

// Containers nested deeper than this end there (each deeper value is read as one
// that does not convert), so no text can exhaust the stack.
constexpr int kMaxProfondita = 256;

// The root: an object at "{", a list at "[", nothing otherwise. Text after the root
// is ignored. Never raises.
Valore LeggiJSON(const QString& testo);

} // namespace ravo::client::JSON
