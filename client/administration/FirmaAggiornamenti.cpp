/*
 * Checks a file against a detached Ed25519 signature with OpenSSL. The check asks for the key on
 * each call, so a key installed at run time takes effect from the next check. Every failure, from
 * a wrong length to an unreadable file, gives the same plain False.
 */
#include "FirmaAggiornamenti.h"
#include <QFile>
#include <memory>
#include <openssl/evp.h>

namespace ravo::client::FirmaAggiornamenti {

namespace {

// The maker's update-signing key (Ed25519, public half).
constexpr unsigned char kChiaveProduttore[32] = {
    0xae, 0x3b, 0x80, 0xb0, 0xff, 0x69, 0x07, 0xcf, 0xd1, 0x4f, 0x85, 0xb1, 0xfc, 0x5f, 0x1c, 0x67,
    0x6c, 0xe7, 0x2f, 0xc5, 0xe4, 0xca, 0xe8, 0xd5, 0x02, 0x44, 0x22, 0x4c, 0x18, 0xea, 0x2d, 0x77};

// One instance for the whole process, built on first use; empty means that no replacement is
// installed.
QByteArray& chiaveProva()
{
    static QByteArray k;
    return k;
}

struct LiberaChiave {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct LiberaContesto {
    void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};

} // namespace

QByteArray ChiavePubblica()
{
    if (!chiaveProva().isEmpty())
        return chiaveProva();
    return QByteArray(reinterpret_cast<const char*>(kChiaveProduttore), sizeof kChiaveProduttore);
}

void ImpostaChiavePubblica(const QByteArray& chiave)
{
    chiaveProva() = chiave;
}

bool VerificaFile(const QString& file, const QByteArray& firma)
{
    const QByteArray chiave = ChiavePubblica();
    if (chiave.size() != 32 || firma.size() != 64)
        return false;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // Ed25519 signs the whole message at once: the file is mapped, not read into memory.
    const qint64 n = f.size();
    // Mapping zero bytes fails in Qt, so an empty file is checked as a zero-length message through
    // this dummy byte.
    static const uchar vuoto = 0;
    const uchar* dati = n > 0 ? f.map(0, n) : &vuoto;
    if (!dati)
        return false;
    std::unique_ptr<EVP_PKEY, LiberaChiave> k(EVP_PKEY_new_raw_public_key(
        EVP_PKEY_ED25519, nullptr, reinterpret_cast<const unsigned char*>(chiave.constData()), size_t(chiave.size())));
    std::unique_ptr<EVP_MD_CTX, LiberaContesto> ctx(EVP_MD_CTX_new());
    // No digest is named because Ed25519 does its own hashing.
    if (!k || !ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, k.get()) != 1)
        return false;
    // OpenSSL answers 0 for a mismatch and may answer negative on error, hence the comparison with
    // 1.
    return EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(firma.constData()), size_t(firma.size()),
                            dati, size_t(n)) == 1;
}

} // namespace ravo::client::FirmaAggiornamenti
