// The server kind: the session's work tables (temporary tables), and those lost
// with a connection opened again.
#include "db/postgresql/PgConnection_Interno.h"
#include <QRegularExpression>

namespace ravo::db::pg {

// The look-up of a run that makes its work table when missing: a lost table is not
// missing, and the run that asks is told. Asked again (the run started over once
// the user was told), it is missing: the run makes it anew by name and starts from
// empty, while every statement that names it before then is told.
void PgConnection::VerificaTemporanea(const QString& tabella) {
    requireOpen();
    spoolStreams();
    pronta(); // a loss not yet seen is seen now
    const QString n = sqltext::unquoteName(tabella).toLower();
    if (!m_temporaneePerse.contains(n) || m_temporaneeDette.contains(n)) return;
    m_temporaneeDette.insert(n);
    raiseTemporaneePerse({n});
}

QStringList PgConnection::nomiIn(const QString& sql) {
    static const QRegularExpression nome(
        QStringLiteral(R"re(\[([^\]]+)\]|"((?:[^"]|"")+)"|([A-Za-z_][A-Za-z0-9_$]*))re"));
    QStringList nomi;
    for (auto it = nome.globalMatch(sql); it.hasNext();) {
        const auto m = it.next();
        const QString n = !m.captured(1).isEmpty()   ? m.captured(1)
                          : !m.captured(2).isEmpty() ? m.captured(2)
                                                     : m.captured(3);
        nomi << n.toLower();
    }
    return nomi;
}

PgConnection::ComandoTabelle PgConnection::comandoTabelle(const QString& sql) {
    // Most statements are neither: told by their first letter, before any pattern.
    qsizetype i = 0;
    while (i < sql.size() && sql[i].isSpace()) ++i;
    const QChar primo = i < sql.size() ? sql[i].toLower() : QChar();
    if (primo != u'c' && primo != u'd') return {};
    static const QRegularExpression crea(
        QStringLiteral(
            R"re(^\s*create\s+(?:global\s+|local\s+)?temp(?:orary)?\s+table\s+(if\s+not\s+exists\s+)?(?:pg_temp\s*\.\s*)?(\[[^\]]+\]|"(?:[^"]|"")+"|[A-Za-z_][A-Za-z0-9_$]*))re"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression elimina(QStringLiteral(R"re(^\s*drop\s+table\s+(?:if\s+exists\s+)?([^;]*))re"),
                                            QRegularExpression::CaseInsensitiveOption);
    ComandoTabelle c;
    if (const auto m = crea.match(sql); m.hasMatch()) {
        c.tipo = m.captured(1).isEmpty() ? ComandoTabelle::Crea : ComandoTabelle::CreaSeManca;
        c.tabelle = nomiIn(m.captured(2));
    } else if (const auto d = elimina.match(sql); d.hasMatch()) {
        c.tipo = ComandoTabelle::Elimina;
        for (const QString& n : nomiIn(d.captured(1)))
            if (n != QLatin1String("pg_temp") && n != QLatin1String("cascade") && n != QLatin1String("restrict"))
                c.tabelle << n;
    }
    return c;
}

void PgConnection::ricordaTemporanee(const QString& sql) {
    const ComandoTabelle c = comandoTabelle(sql);
    if (c.tipo == ComandoTabelle::Elimina)
        for (const QString& n : c.tabelle) m_temporanee.remove(n);
    else if (c.tipo != ComandoTabelle::Altro)
        for (const QString& n : c.tabelle) {
            m_temporanee.insert(n);
            // Made anew by name (the run starts from empty): no longer lost.
            if (c.tipo == ComandoTabelle::Crea) {
                m_temporaneePerse.remove(n);
                m_temporaneeDette.remove(n);
            }
        }
}

// Before a statement, while tables of a lost session are not made again: one dropped
// is no longer lost, and one made anew by name (CREATE without IF NOT EXISTS) is
// not once it is made; any other statement naming one fails with the loss, every
// time, so that no run reads a work table empty or meets the server's own error.
void PgConnection::verificaTemporanee(const QString& sql) {
    if (m_temporaneePerse.isEmpty()) return;
    const ComandoTabelle c = comandoTabelle(sql);
    if (c.tipo == ComandoTabelle::Elimina) {
        for (const QString& n : c.tabelle) {
            m_temporaneePerse.remove(n);
            m_temporaneeDette.remove(n);
        }
        return;
    }
    const QStringList fatte = c.tipo == ComandoTabelle::Crea ? c.tabelle : QStringList();
    QStringList perse;
    for (const QString& n : nomiIn(sql))
        if (m_temporaneePerse.contains(n) && !fatte.contains(n) && !perse.contains(n)) perse << n;
    if (!perse.isEmpty()) raiseTemporaneePerse(perse);
}

void PgConnection::raiseTemporaneePerse(const QStringList& perse) {
    raise(dberr::ServerUnreachable,
          QStringLiteral("The connection to the database server was lost and opened again: the work tables of the "
                         "session (%1) went with it.")
              .arg(perse.join(QStringLiteral(", "))),
          QStringLiteral("08006"), CausaErrore::ConnessionePersa);
}

} // namespace ravo::db::pg
