// Secrets at rest with a per-user key file; see SecretStore.h. The key file and the
// cipher are the server core's (core/Segreti.h), shared with the company key.
#include "core/SecretStore.h"
#include "core/Segreti.h"
#include "runtime/RuntimeError.h"
#include "runtime/ScritturaFile.h"
#include <QDir>

namespace ravo {

namespace {
const QString kPrefix = QStringLiteral("RAVO1:");
} // namespace

// The writer knows it too (it refuses the key as an output): one spelling of it.
QString SecretStore::PercorsoChiave()
{
    return ScritturaFile::ChiavePostazione();
}

QByteArray SecretStore::chiave()
{
    // Cached per path: the key file never changes while the program runs.
    static QString cachedPath;
    static QByteArray cachedKey;
    const QString path = PercorsoChiave();
    if (path == cachedPath && cachedKey.size() == Segreti::LunghezzaChiave)
        return cachedKey;
    QByteArray key = Segreti::LeggiChiave(path);
    if (key.isEmpty())
        key = Segreti::CreaChiave(path);
    cachedPath = path;
    cachedKey = key;
    return key;
}

bool SecretStore::EFormaCifrata(const QString& testo)
{
    return testo.startsWith(kPrefix);
}

QString SecretStore::Cifra(const QString& segreto, const QString& scopo)
{
    if (segreto.isEmpty())
        return {};
    const QByteArray dati = Segreti::Cifra(chiave(), segreto.toUtf8(), scopo.toUtf8());
    return kPrefix + QString::fromLatin1(dati.toBase64());
}

std::optional<QString> SecretStore::Decifra(const QString& memorizzato, const QString& scopo)
{
    if (memorizzato.isEmpty())
        return QString();
    if (!EFormaCifrata(memorizzato))
        return std::nullopt;
    auto decoded = QByteArray::fromBase64Encoding(memorizzato.mid(kPrefix.size()).toLatin1(),
                                                  QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    QByteArray key;
    try {
        key = chiave();
    } catch (const RuntimeError&) {
        return std::nullopt;
    }
    const auto plain = Segreti::Decifra(key, decoded.decoded, scopo.toUtf8());
    if (!plain)
        return std::nullopt;
    return QString::fromUtf8(*plain);
}

} // namespace ravo
