// Settings that stood in the registry; see modRegistro.h.
#include "common/modRegistro.h"
#include <QSettings>
#include <limits>

namespace ravo::client::modRegistro {

namespace {
// The empty name and the name "Default" end in the same entry, so both read one setting.
QString nomeVoce(const QString& nomeValore)
{
    return nomeValore.isEmpty() ? QStringLiteral("Default") : nomeValore;
}
}

qint32 LeggiValoreChiave(QSettings& chiave, const QString& nomeValore, Variant& valore)
{
    const QString nome = nomeVoce(nomeValore);
    if (!chiave.contains(nome))
        return ERROR_FILE_NOT_FOUND;
    const QVariant v = chiave.value(nome);
    // Settings kept as text can hand a number back as a string once they are reloaded, so 42 may
    // arrive through either branch; LeggiValoreHKLM gives "42" in both cases.
    switch (v.typeId()) {
    case QMetaType::QString:
        valore = Variant(v.toString());
        return 0;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: {
        bool ok = false;
        const qlonglong n = v.toLongLong(&ok);
        // Signed and unsigned 32-bit numbers are both let in: 4294967295 passes and the cast
        // stores it as -1, while 4294967296 is refused.
        if (!ok || n < std::numeric_limits<qint32>::min() || n > std::numeric_limits<quint32>::max())
            return -1;
        valore = Variant(qint32(n));
        return 0;
    }
    default:
        return -1;
    }
}

QString LeggiValoreHKLM(const QString& percorso, const QString& nomeValore)
{
    QSettings s(QStringLiteral("Ravo"), QStringLiteral("Ravo"));
    QString gruppo = percorso;
    gruppo.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // With an empty path no group is opened and the name is looked up at the top level.
    if (!gruppo.isEmpty())
        s.beginGroup(gruppo);
    Variant valore;
    if (LeggiValoreChiave(s, nomeValore, valore) != 0 || valore.isEmpty())
        return QString();
    return valore.toString();
}

} // namespace ravo::client::modRegistro
