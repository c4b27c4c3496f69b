// Key files and AES-256-GCM; see Segreti.h.
#include "core/Segreti.h"
#include "runtime/RuntimeError.h"
#include "runtime/ScritturaFile.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace ravo::Segreti {

namespace {

// Both lengths are part of the stored layout: Cifra joins the pieces and Decifra cuts them apart
// by these two numbers, so changing either makes every value already stored unreadable.
constexpr int kNonceLen = 12;
constexpr int kTagLen = 16;

// Lets the smart pointer free the cipher context on every way out, also when Cifra throws or
// Decifra returns early.
struct CtxFree { void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); } };
using CtxPtr = std::unique_ptr<EVP_CIPHER_CTX, CtxFree>;

// Never returns, so LeggiChiave and CreaChiave can call it in mid-function without a return after
// it.
[[noreturn]] void failKey(const QString& percorso, const QString& why) {
    throw RuntimeError(err::PathFileAccessError, QStringLiteral("Chiave per le password non disponibile (%1): %2").arg(percorso, why),
                       QStringLiteral("Segreti"));
}

// The system's cause, in Italian.
QString sysError() { return ScritturaFile::CausaErrore(errno); }

// A key that could not be written (a full disk, a read-only folder): the writer's sentence.
[[noreturn]] void failKeyWrite(const QString& percorso, int numeroErrore) {
    throw RuntimeError(err::PathFileAccessError,
                       QStringLiteral("Impossibile scrivere il file %1: %2.")
                           .arg(QDir::toNativeSeparators(percorso), ScritturaFile::CausaErrore(numeroErrore)),
                       QStringLiteral("Segreti"));
}

// The const overload reads the shared bytes; the other calls data(), which detaches first, so
// writing through it cannot change another copy of the array.
const unsigned char* u(const QByteArray& b) { return reinterpret_cast<const unsigned char*>(b.constData()); }
unsigned char* u(QByteArray& b) { return reinterpret_cast<unsigned char*>(b.data()); }

} // namespace

QByteArray LeggiChiave(const QString& percorso) {
    const QByteArray path = QFile::encodeName(percorso);
    // O_NOFOLLOW makes the open fail when the last part of the path is a symbolic link, and
    // O_CLOEXEC keeps the descriptor from programs started later.
    int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        // Only a missing file gives the empty array, which callers take as "no key yet". Any other
        // cause, such as a denied access, must raise: taken for a missing key, it could lead to a
        // second one being made.
        if (errno == ENOENT) return {};
        failKey(percorso, sysError());
    }
    struct stat st {};
    // The checks go through the open descriptor, not the path, so they concern the very file that
    // is read below even if the name is replaced meanwhile.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid() || st.st_size != LunghezzaChiave) {
        ::close(fd);
        failKey(percorso, QStringLiteral("file non valido o di un altro utente"));
    }
    // Mode 0644 gives 044 here and is tightened; 0600 gives 0 and is left alone.
    if (st.st_mode & 077) (void)::fchmod(fd, 0600); // readable by others by mistake: close it again
    QByteArray key(LunghezzaChiave, '\0');
    const ssize_t got = ::read(fd, key.data(), LunghezzaChiave);
    ::close(fd);
    if (got != LunghezzaChiave) failKey(percorso, QStringLiteral("lettura incompleta"));
    return key;
}

QByteArray CreaChiave(const QString& percorso) {
    const QDir dir = QFileInfo(percorso).absoluteDir();
    // Only a folder made here gets mode 0700; an existing one keeps its own.
    if (!dir.exists()) {
        if (!QDir().mkpath(dir.absolutePath())) failKey(percorso, QStringLiteral("impossibile creare la cartella"));
        ::chmod(QFile::encodeName(dir.absolutePath()).constData(), 0700);
    }
    QByteArray key(LunghezzaChiave, '\0');
    if (RAND_bytes(u(key), LunghezzaChiave) != 1) failKey(percorso, QStringLiteral("generatore casuale non disponibile"));
    // The work file sits in the key's own folder because link() cannot cross file systems. The key
    // is written and synced there first, so the final name never shows a partial key.
    QByteArray tmpl = QFile::encodeName(dir.absolutePath() + QStringLiteral("/.key-XXXXXX"));
    // mkstemp writes the chosen name over the X's in tmpl, which link() and unlink() then use.
    const int fd = ::mkstemp(tmpl.data()); // created 0600
    if (fd < 0) failKeyWrite(percorso, errno);
    const ssize_t scritti = ::write(fd, key.constData(), LunghezzaChiave);
    // A short write sets no error number: the disk is full.
    const bool ok = scritti == LunghezzaChiave && ::fsync(fd) == 0;
    // Taken before close() and unlink(), which may change errno. For example, 20 bytes written out
    // of 32 give ENOSPC, while a result of -1 or a failed fsync keeps its own errno.
    const int numero = ok ? 0 : (scritti >= 0 && scritti < LunghezzaChiave ? ENOSPC : errno);
    ::close(fd);
    if (!ok) {
        ::unlink(tmpl.constData());
        failKeyWrite(percorso, numero);
    }
    // link() refuses an existing name: two programs starting together keep one key.
    const QByteArray target = QFile::encodeName(percorso);
    const int rc = ::link(tmpl.constData(), target.constData());
    // Saved at once, because the unlink() that follows may overwrite errno.
    const int linkErr = errno;
    ::unlink(tmpl.constData());
    if (rc != 0) {
        if (linkErr != EEXIST) failKeyWrite(percorso, linkErr);
        // The other program's key wins and the one generated here is dropped, so both protect with
        // the same bytes.
        key = LeggiChiave(percorso);
    }
    // The key's name on the disk before anything is protected with it.
    SincronizzaCartella(percorso);
    return key;
}

void SincronizzaCartella(const QString& percorso) {
    const int e = ScritturaFile::Sincronizza(QFileInfo(percorso).absolutePath());
    // EINVAL and EROFS are what fsync reports where syncing is not supported, so they do not count
    // as a failure to save the key.
    if (e != 0 && e != EINVAL && e != EROFS) failKeyWrite(percorso, e);
}

QByteArray Cifra(const QByteArray& chiave, const QByteArray& chiaro, const QByteArray& scopo) {
    // A fresh nonce for each call: GCM loses its protection when a nonce is repeated under the
    // same key. It also makes two encryptions of the same text differ.
    QByteArray nonce(kNonceLen, '\0');
    if (RAND_bytes(u(nonce), kNonceLen) != 1)
        throw RuntimeError(5, QStringLiteral("Generatore casuale non disponibile."), QStringLiteral("Segreti"));
    QByteArray out(chiaro.size() + 16, '\0');
    QByteArray tag(kTagLen, '\0');
    CtxPtr ctx(EVP_CIPHER_CTX_new());
    int len = 0, total = 0;
    // The chain stops at the first failure, a null context included. The order matters: cipher,
    // nonce length, key and nonce, then the purpose (null output, so authenticated but not
    // encrypted), then the text.
    bool ok = ctx && chiave.size() == LunghezzaChiave &&
              EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
              EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceLen, nullptr) == 1 &&
              EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, u(chiave), u(nonce)) == 1 &&
              EVP_EncryptUpdate(ctx.get(), nullptr, &len, u(scopo), int(scopo.size())) == 1 &&
              EVP_EncryptUpdate(ctx.get(), u(out), &len, u(chiaro), int(chiaro.size())) == 1;
    total = len;
    ok = ok && EVP_EncryptFinal_ex(ctx.get(), u(out) + total, &len) == 1;
    total += len;
    // The tag exists only after the final step, so it cannot be asked for earlier.
    ok = ok && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagLen, tag.data()) == 1;
    if (!ok) throw RuntimeError(5, QStringLiteral("Cifratura non riuscita."), QStringLiteral("Segreti"));
    out.truncate(total);
    // Five clear bytes become 12 + 5 + 16 = 33.
    return nonce + out + tag;
}

std::optional<QByteArray> Decifra(const QByteArray& chiave, const QByteArray& dati, const QByteArray& scopo) {
    // At least 28 bytes are needed; exactly 28 is an encrypted empty text, which gives an empty
    // array and not nullopt.
    if (dati.size() < kNonceLen + kTagLen || chiave.size() != LunghezzaChiave) return std::nullopt;
    const QByteArray nonce = dati.left(kNonceLen);
    QByteArray tag = dati.right(kTagLen);
    const QByteArray cipher = dati.mid(kNonceLen, dati.size() - kNonceLen - kTagLen);
    QByteArray plain(cipher.size() + 16, '\0');
    CtxPtr ctx(EVP_CIPHER_CTX_new());
    int len = 0, total = 0;
    bool ok = ctx && EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
              EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceLen, nullptr) == 1 &&
              EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, u(chiave), u(nonce)) == 1 &&
              EVP_DecryptUpdate(ctx.get(), nullptr, &len, u(scopo), int(scopo.size())) == 1 &&
              EVP_DecryptUpdate(ctx.get(), u(plain), &len, u(cipher), int(cipher.size())) == 1;
    total = len;
    // The expected tag must be set before the final step, which compares it and fails on a
    // mismatch. Until then the bytes in plain are unverified, so they are returned only after this
    // check.
    ok = ok && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagLen, tag.data()) == 1 &&
         EVP_DecryptFinal_ex(ctx.get(), u(plain) + total, &len) == 1;
    if (!ok) return std::nullopt;
    total += len;
    plain.truncate(total);
    return plain;
}

} // namespace ravo::Segreti
