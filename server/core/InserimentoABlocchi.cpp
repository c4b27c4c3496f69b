// InserimentoABlocchi: see the header.
#include "core/InserimentoABlocchi.h"
#include "runtime/RuntimeError.h"

namespace ravo {

InserimentoABlocchi::InserimentoABlocchi(db::ConnectionPtr cn, const QString& tabella, const QStringList& colonne,
                                         int righeBlocco)
    : m_cn(std::move(cn)), m_colonne(int(colonne.size())), m_righeBlocco(std::max(righeBlocco, 1)) {
    m_testa = QStringLiteral("INSERT INTO [%1] ([%2]) VALUES ").arg(tabella, colonne.join(QStringLiteral("], [")));
    m_gruppo = QLatin1Char('(') + QStringList(m_colonne, QStringLiteral("?")).join(QStringLiteral(", ")) + QLatin1Char(')');
    m_blocco = Istruzione(m_righeBlocco);
    m_valori.reserve(size_t(m_colonne) * size_t(m_righeBlocco));
}

// For 3 columns and 2 rows the text ends in VALUES (?, ?, ?), (?, ?, ?).
QString InserimentoABlocchi::Istruzione(int righe) const {
    return m_testa + QStringList(righe, m_gruppo).join(QStringLiteral(", "));
}

void InserimentoABlocchi::Riga(std::vector<Variant> valori) {
    // Tested before any value is taken, so a refused row leaves the rows held as they were.
    if (int(valori.size()) != m_colonne)
        throw RuntimeError(5, QStringLiteral("Riga di %1 valori per %2 colonne").arg(valori.size()).arg(m_colonne));
    for (Variant& v : valori) m_valori.push_back(std::move(v));
    if (++m_righe == m_righeBlocco) Scrivi();
}

// The last call belongs to the caller, as no destructor writes the rows still held.
void InserimentoABlocchi::Scrivi() {
    if (m_righe == 0) return;
    // The full block's text is built once and used again; a shorter block gets its own. With
    // blocks of 64, 100 rows go as 64 and then 36.
    m_cn->Execute(m_righe == m_righeBlocco ? m_blocco : Istruzione(m_righe), m_valori);
    m_valori.clear();
    m_righe = 0;
}

} // namespace ravo
