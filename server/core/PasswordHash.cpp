// Password hashing with OpenSSL's PBKDF2.
#include "core/PasswordHash.h"
#include "runtime/RuntimeError.h"
#include <QByteArray>
#include <QStringList>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace ravo::PasswordHash {

namespace {
// The stored text carries its own iteration count and salt, so Verifica can repeat the derivation
// Calcola made even after the default count changes. Both derive through deriva, and analizza
// alone decides what counts as a hash, for IsHash and Verifica alike.
const QString kPrefisso = QStringLiteral("pbkdf2-sha256");
constexpr int kLunghezzaSale = 16;
constexpr int kLunghezzaHash = 32;

struct Parti {
    int iterazioni = 0;
    QByteArray sale;
    QByteArray hash;
};

// On false, p may already hold the iteration count; salt and hash are filled only once every check
// has passed.
bool analizza(const QString& stored, Parti& p) {
    const QStringList parts = stored.split(QLatin1Char('$'));
    if (parts.size() != 4 || parts[0] != kPrefisso) return false;
    bool ok = false;
    p.iterazioni = parts[1].toInt(&ok);
    // Both bounds are accepted, 999 is not; a count given to Calcola must lie within them for its
    // text to be readable again.
    if (!ok || p.iterazioni < 1000 || p.iterazioni > 100000000) return false;
    auto sale = QByteArray::fromBase64Encoding(parts[2].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    auto hash = QByteArray::fromBase64Encoding(parts[3].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // Verifica compares 32 bytes, so a shorter stored hash would be read past its end. The salt
    // may have any length above zero, so changing kLunghezzaSale leaves older texts valid.
    if (!sale || !hash || sale.decoded.isEmpty() || hash.decoded.size() != kLunghezzaHash) return false;
    p.sale = sale.decoded;
    p.hash = hash.decoded;
    return true;
}

QByteArray deriva(const QString& password, const QByteArray& sale, int iterazioni) {
    // Another encoding here would stop stored hashes of non-ASCII passwords from matching.
    const QByteArray pw = password.toUtf8();
    QByteArray out(kLunghezzaHash, '\0');
    if (PKCS5_PBKDF2_HMAC(pw.constData(), int(pw.size()), reinterpret_cast<const unsigned char*>(sale.constData()),
                          int(sale.size()), iterazioni, EVP_sha256(), int(out.size()),
                          reinterpret_cast<unsigned char*>(out.data())) != 1)
        throw RuntimeError(5, QStringLiteral("Calcolo della password non riuscito"));
    return out;
}
} // namespace

QString Calcola(const QString& password, int iterazioni) {
    QByteArray sale(kLunghezzaSale, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(sale.data()), int(sale.size())) != 1)
        throw RuntimeError(5, QStringLiteral("Generatore casuale non disponibile"));
    const QByteArray hash = deriva(password, sale, iterazioni);
    // Base64 never contains '$', so analizza's split gives exactly four parts.
    return kPrefisso + QLatin1Char('$') + QString::number(iterazioni) + QLatin1Char('$') +
           QString::fromLatin1(sale.toBase64()) + QLatin1Char('$') + QString::fromLatin1(hash.toBase64());
}

bool IsHash(const QString& stored) {
    Parti p;
    return analizza(stored, p);
}

bool Verifica(const QString& password, const QString& stored) {
    Parti p;
    if (!analizza(stored, p)) return false;
    const QByteArray h = deriva(password, p.sale, p.iterazioni);
    return CRYPTO_memcmp(h.constData(), p.hash.constData(), size_t(h.size())) == 0;
}

} // namespace ravo::PasswordHash
