// The rows as read, in one buffer; see RigheLette.h.
#include "db/RigheLette.h"

namespace ravo::db {

void RigheLette::clear()
{
    m_righe.clear();
    m_testi.clear();
}

void RigheLette::accoda(QString& testi, QStringView valore)
{
    // The low sixteen bits go first: a length of 70000 becomes the units 4464 and 1. Both ricorda
    // and uguale code through here, so what one stores the other can compare unit by unit.
    const auto n = quint32(valore.size());
    testi.append(QChar(char16_t(n & 0xFFFF)));
    testi.append(QChar(char16_t(n >> 16)));
    testi.append(valore);
}

bool RigheLette::uguale(qint32 chiave, const QStringList& valori) const
{
    const auto it = m_righe.constFind(chiave);
    if (it == m_righe.constEnd()) return false;
    QString codice;
    for (const QString& v : valori) accoda(codice, v);
    return QStringView(m_testi).mid(it->first, it->second) == codice;
}

} // namespace ravo::db
