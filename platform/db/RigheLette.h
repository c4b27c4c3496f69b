// RigheLette: the values of rows as a window read them, by key, for the check that a
// stored row is still as read before a change is written over it. Every row's texts
// sit in one buffer: a grid of a hundred thousand rows costs a few allocations to
// remember and to forget, not a list and its strings per row.
#pragma once
#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <utility>

namespace ravo::db {

class RigheLette {
public:
    void clear();
    void reserve(qsizetype righe) { m_righe.reserve(righe); }
    bool isEmpty() const { return m_righe.isEmpty(); }
    qsizetype size() const { return m_righe.size(); }

    // Remembers under the key the values valore(0) .. valore(n - 1), in place of any
    // remembered before under it.
    template <class F>
    void ricorda(qint32 chiave, qsizetype n, F&& valore) {
        const qsizetype inizio = m_testi.size();
        for (qsizetype i = 0; i < n; ++i) accoda(m_testi, valore(i));
        m_righe.insert(chiave, {inizio, m_testi.size() - inizio});
    }
    void ricorda(qint32 chiave, const QStringList& valori) {
        ricorda(chiave, valori.size(), [&](qsizetype i) { return QStringView(valori.at(i)); });
    }
    bool contiene(qint32 chiave) const { return m_righe.contains(chiave); }
    // Whether a row is remembered under the key with exactly these values.
    bool uguale(qint32 chiave, const QStringList& valori) const;

private:
    // A value as its length in two units, then its characters: the rows' codes differ
    // whenever their lists do.
    static void accoda(QString& testi, QStringView valore);
    QString m_testi;
    QHash<qint32, std::pair<qsizetype, qsizetype>> m_righe;   // start and size in m_testi
};

} // namespace ravo::db
