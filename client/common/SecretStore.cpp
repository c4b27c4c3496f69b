// Secrets at rest with a per-user key file; see SecretStore.h.
#include "common/SecretStore.h"
#include "runtime/RuntimeError.h"
#include <QDir>
#include <QFileInfo>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace ravo::client {

namespace {

// These lengths fix the stored layout of nonce, ciphertext and tag, and the key file's exact size.
// Changing one makes values already stored, or the existing key file, unreadable.
constexpr int kKeyLen = 32;
constexpr int kNonceLen = 12;
constexpr int kTagLen = 16;
const QString kPrefix = QStringLiteral("RAVO1:");

// Lets the throws and early returns of Cifra and Decifra release the context.
struct CtxFree { void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); } };
using CtxPtr = std::unique_ptr<EVP_CIPHER_CTX, CtxFree>;

[[noreturn]] void failKey(const QString& why)
{
    throw RuntimeError(75, QStringLiteral("Chiave per le password non disponibile (%1): %2")
                               .arg(SecretStore::PercorsoChiave(), why),
                       QStringLiteral("SecretStore"));
}

// Reads errno at the moment of the call, so no other system call may come between the failure and
// this one.
QString sysError() { return QString::fromLocal8Bit(std::strerror(errno)); }

// Reads an existing key file; empty when it does not exist.
QByteArray readKey(const QByteArray& path)
{
    // With O_NOFOLLOW a symbolic link as the last path component fails to open, and not with
    // ENOENT, so it ends in failKey instead of looking like a missing key.
    int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        // Only a missing file gives the empty result that makes chiave() create a key. Other
        // errors, such as denied permission, throw.
        if (errno == ENOENT)
            return {};
        failKey(sysError());
    }
    struct stat st {};
    // The checks use the open descriptor, so they concern the very file that is read below, even
    // if the name is pointed elsewhere meanwhile.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid() || st.st_size != kKeyLen) {
        ::close(fd);
        failKey(QStringLiteral("file non valido o di un altro utente"));
    }
    if (st.st_mode & 077)
        (void)::fchmod(fd, 0600);   // readable by others by mistake: close it again
    QByteArray key(kKeyLen, '\0');
    ssize_t got = ::read(fd, key.data(), kKeyLen);
    ::close(fd);
    if (got != kKeyLen)
        failKey(QStringLiteral("lettura incompleta"));
    return key;
}

// Writes the new key to a temporary file and then links it under the final name, so that name
// never shows a half-written key.
QByteArray createKey(const QString& path)
{
    QFileInfo fi(path);
    QDir dir = fi.absoluteDir();
    // Only a folder created here gets mode 0700; an existing one keeps its permissions.
    if (!dir.exists()) {
        if (!QDir().mkpath(dir.absolutePath()))
            failKey(QStringLiteral("impossibile creare la cartella"));
        ::chmod(QFile::encodeName(dir.absolutePath()).constData(), 0700);
    }
    QByteArray key(kKeyLen, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(key.data()), kKeyLen) != 1)
        failKey(QStringLiteral("generatore casuale non disponibile"));
    // The temporary file must sit in the key's own folder because a hard link cannot cross file
    // systems. mkstemp replaces the X characters in this buffer, which later names the file for
    // link and unlink.
    QByteArray tmpl = QFile::encodeName(dir.absolutePath() + QStringLiteral("/.key-XXXXXX"));
    int fd = ::mkstemp(tmpl.data());   // created 0600
    if (fd < 0)
        failKey(sysError());
    bool ok = ::write(fd, key.constData(), kKeyLen) == kKeyLen && ::fsync(fd) == 0;
    ::close(fd);
    if (!ok) {
        ::unlink(tmpl.constData());
        failKey(sysError());
    }
    // link() refuses an existing name: two programs starting together keep one key.
    QByteArray target = QFile::encodeName(path);
    int rc = ::link(tmpl.constData(), target.constData());
    // Saved at once because the unlink below may overwrite errno.
    int linkErr = errno;
    ::unlink(tmpl.constData());
    if (rc != 0) {
        // Another program created the key first: its key is returned and the one generated here is
        // dropped, so both encrypt with the same key.
        if (linkErr == EEXIST)
            return readKey(target);
        errno = linkErr;
        failKey(sysError());
    }
    return key;
}

} // namespace

// The first non-empty source wins, and a variable set to nothing counts as unset. With
// XDG_CONFIG_HOME=/x and no RAVO_KEY_FILE the result is /x/ravo/key.
QString SecretStore::PercorsoChiave()
{
    QString p = qEnvironmentVariable("RAVO_KEY_FILE");
    if (!p.isEmpty())
        return p;
    QString cfg = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (cfg.isEmpty())
        cfg = QDir::homePath() + QStringLiteral("/.config");
    return cfg + QStringLiteral("/ravo/key");
}

QByteArray SecretStore::chiave()
{
    // Cached per path: the key file never changes while the program runs.
    static QString cachedPath;
    static QByteArray cachedKey;
    const QString path = PercorsoChiave();
    // The size test makes the first call miss, since the cached key starts empty. The cache is
    // filled only after a key was obtained, so a throw leaves it unchanged.
    if (path == cachedPath && cachedKey.size() == kKeyLen)
        return cachedKey;
    QByteArray key = readKey(QFile::encodeName(path));
    if (key.isEmpty())
        key = createKey(path);
    cachedPath = path;
    cachedKey = key;
    return key;
}

bool SecretStore::EFormaCifrata(const QString& testo)
{
    return testo.startsWith(kPrefix);
}

// Encrypts with AES-256-GCM. The purpose text is authenticated but not stored, so Decifra succeeds
// only when given the same `scopo`. An empty secret stays empty and needs no key.
QString SecretStore::Cifra(const QString& segreto, const QString& scopo)
{
    if (segreto.isEmpty())
        return {};
    const QByteArray key = chiave();
    const QByteArray plain = segreto.toUtf8();
    const QByteArray aad = scopo.toUtf8();
    // GCM must never reuse a nonce under one key, so each call draws a new one; the same secret
    // encrypted twice therefore gives different texts.
    QByteArray nonce(kNonceLen, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(nonce.data()), kNonceLen) != 1)
        throw RuntimeError(5, QStringLiteral("Generatore casuale non disponibile."), QStringLiteral("SecretStore"));
    QByteArray out(plain.size() + 16, '\0');
    QByteArray tag(kTagLen, '\0');
    CtxPtr ctx(EVP_CIPHER_CTX_new());
    int len = 0, total = 0;
    // The order matters: cipher first, then nonce length, then key and nonce, then the purpose
    // through a null output, and the secret last. The chain stops at the first failure.
    bool ok = ctx
        && EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1
        && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceLen, nullptr) == 1
        && EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, reinterpret_cast<const unsigned char*>(key.constData()),
                              reinterpret_cast<const unsigned char*>(nonce.constData())) == 1
        && EVP_EncryptUpdate(ctx.get(), nullptr, &len, reinterpret_cast<const unsigned char*>(aad.constData()),
                             int(aad.size())) == 1
        && EVP_EncryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(out.data()), &len,
                             reinterpret_cast<const unsigned char*>(plain.constData()), int(plain.size())) == 1;
    // The call for the secret has overwritten the length left by the purpose, so only ciphertext
    // bytes are counted.
    total = len;
    ok = ok && EVP_EncryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(out.data()) + total, &len) == 1;
    total += len;
    ok = ok && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagLen, tag.data()) == 1;
    if (!ok)
        throw RuntimeError(5, QStringLiteral("Cifratura non riuscita."), QStringLiteral("SecretStore"));
    out.truncate(total);
    // A 5-byte secret gives 12 + 5 + 16 = 33 bytes, which is 44 Base64 characters, or 50 with the
    // prefix.
    return kPrefix + QString::fromLatin1((nonce + out + tag).toBase64());
}

// nullopt means the text could not be decrypted, while an empty string means nothing was stored.
// Unlike Cifra, a key failure is not thrown but also becomes nullopt.
std::optional<QString> SecretStore::Decifra(const QString& memorizzato, const QString& scopo)
{
    if (memorizzato.isEmpty())
        return QString();
    if (!EFormaCifrata(memorizzato))
        return std::nullopt;
    auto decoded = QByteArray::fromBase64Encoding(memorizzato.mid(kPrefix.size()).toLatin1(),
                                                  QByteArray::AbortOnBase64DecodingErrors);
    // At least 28 bytes are needed for nonce and tag; exactly 28 leaves an empty ciphertext.
    if (!decoded || decoded.decoded.size() < kNonceLen + kTagLen)
        return std::nullopt;
    const QByteArray& raw = decoded.decoded;
    const QByteArray nonce = raw.left(kNonceLen);
    const QByteArray tag = raw.right(kTagLen);
    const QByteArray cipher = raw.mid(kNonceLen, raw.size() - kNonceLen - kTagLen);
    QByteArray key;
    try {
        key = chiave();
    } catch (const RuntimeError&) {
        return std::nullopt;
    }
    const QByteArray aad = scopo.toUtf8();
    QByteArray plain(cipher.size() + 16, '\0');
    CtxPtr ctx(EVP_CIPHER_CTX_new());
    int len = 0, total = 0;
    bool ok = ctx
        && EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1
        && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceLen, nullptr) == 1
        && EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, reinterpret_cast<const unsigned char*>(key.constData()),
                              reinterpret_cast<const unsigned char*>(nonce.constData())) == 1
        && EVP_DecryptUpdate(ctx.get(), nullptr, &len, reinterpret_cast<const unsigned char*>(aad.constData()),
                             int(aad.size())) == 1
        && EVP_DecryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(plain.data()), &len,
                             reinterpret_cast<const unsigned char*>(cipher.constData()), int(cipher.size())) == 1;
    total = len;
    // The expected tag must be set before the final step, which succeeds only if key, nonce,
    // purpose and ciphertext all match it. Until then the bytes in `plain` are unverified and must
    // not be returned.
    ok = ok && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagLen,
                                   const_cast<char*>(tag.constData())) == 1
        && EVP_DecryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(plain.data()) + total, &len) == 1;
    if (!ok)
        return std::nullopt;
    total += len;
    plain.truncate(total);
    return QString::fromUtf8(plain);
}

} // namespace ravo::client
