/*
 * Unwraps signed CMS files with OpenSSL and repairs XML copies whose declaration names UTF-16.
 * Extraction runs from file to memory to file: the source is read whole, parsed as DER and then as
 * PEM, its embedded content copied out, the signature checked, and the content written to the
 * target. A signature that does not match does not stop the extraction; it shows only in the
 * optional flag. The UTF-16 functions share one pattern and one decoder, so the test and the
 * conversion agree on what counts as a declaration. Nothing is kept between calls except that
 * compiled pattern.
 */
#include "print/FirmaP7M.h"
#include "db/sqlite/SqliteFile.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include "runtime/ScritturaFile.h"
#include <QStringDecoder>
#include <QTemporaryFile>
#include <memory>
#include <optional>
#include <openssl/bio.h>
#include <openssl/cms.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

namespace ravo::client {

namespace {

struct LiberaBio {
    void operator()(BIO* b) const { BIO_free(b); }
};
struct LiberaCms {
    void operator()(CMS_ContentInfo* c) const { CMS_ContentInfo_free(c); }
};
struct LiberaStore {
    void operator()(X509_STORE* s) const { X509_STORE_free(s); }
};
using Bio = std::unique_ptr<BIO, LiberaBio>;
using Cms = std::unique_ptr<CMS_ContentInfo, LiberaCms>;

// Returns null when the bytes are neither form. The PEM attempt needs a BIO of its own because the
// DER attempt has already consumed bytes from the first.
Cms leggiCms(const QByteArray& dati)
{
    Bio in(BIO_new_mem_buf(dati.constData(), int(dati.size())));
    Cms cms(d2i_CMS_bio(in.get(), nullptr));
    if (!cms) {
        // PEM: the DER inside the armour.
        Bio pem(BIO_new_mem_buf(dati.constData(), int(dati.size())));
        char* nome = nullptr;
        char* intestazione = nullptr;
        unsigned char* der = nullptr;
        long lunghezza = 0;
        if (PEM_read_bio(pem.get(), &nome, &intestazione, &der, &lunghezza) == 1) {
            // This BIO reads straight from der without copying it, so der may be freed only after
            // the parse.
            Bio dentro(BIO_new_mem_buf(der, int(lunghezza)));
            cms.reset(d2i_CMS_bio(dentro.get(), nullptr));
        }
        // All three are still null when no PEM block was found, which OPENSSL_free accepts.
        OPENSSL_free(nome);
        OPENSSL_free(intestazione);
        OPENSSL_free(der);
    }
    // A failed DER attempt leaves entries in the thread's OpenSSL error queue even when PEM then
    // succeeds; later calls must not find them.
    ERR_clear_error();
    return cms;
}

const QRegularExpression& reDichiarazione()
{
    // The closing quote must be the same as the opening one and follow the 16 directly: encoding =
    // 'UTF-16' matches, encoding="utf-16le" does not.
    static const QRegularExpression re(QStringLiteral("encoding\\s*=\\s*([\"'])utf-16\\1"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

// The text of a file whose bytes are UTF-16 (a byte-order mark, or the "<" of an
// XML file with its zero byte); nullopt for bytes of a single-byte encoding.
std::optional<QString> testoUtf16(const QByteArray& b)
{
    QStringConverter::Encoding enc;
    if (b.startsWith("\xFF\xFE") || (b.size() >= 2 && b[0] == '<' && b[1] == '\0'))
        enc = QStringConverter::Utf16LE;
    else if (b.startsWith("\xFE\xFF") || (b.size() >= 2 && b[0] == '\0' && b[1] == '<'))
        enc = QStringConverter::Utf16BE;
    else
        return std::nullopt;
    QStringDecoder dec(enc, QStringConverter::Flag::Stateless);
    QString s = dec.decode(b);
    // A byte-order mark left in the text would be written back as its first character after
    // conversion.
    if (s.startsWith(QChar(0xFEFF)))
        s.remove(0, 1);
    return s;
}

// ok must not be null: it is written without a check.
QByteArray leggiTutto(const QString& file, bool* ok)
{
    QByteArray dati;
    *ok = db::LeggiFile(file, dati);
    return dati;
}

} // namespace

// Two names of one file: the same absolute path, or the same file through a link.
static bool stessoFile(const QString& a, const QString& b)
{
    const QFileInfo fa(a), fb(b);
    if (fa.absoluteFilePath() == fb.absoluteFilePath())
        return true;
    // The canonical path of a missing file is empty, so without the existence tests two missing
    // files would compare as equal.
    return fa.exists() && fb.exists() && fa.canonicalFilePath() == fb.canonicalFilePath();
}

bool EstraiFileP7M(const QString& sorgente, QString destinazione, bool* firmaValida)
{
    if (firmaValida)
        *firmaValida = false;
    // The extension itself is not looked at: "a.xml.p7m" gives "a.xml", but "nota.txt" would give
    // "nota".
    if (destinazione.isEmpty() && QFileInfo(sorgente).fileName().size() > 4)
        destinazione = sorgente.left(sorgente.size() - 4);
    // No target (a source whose name has four characters or less), or the source
    // itself: nothing is removed or written.
    if (destinazione.isEmpty() || stessoFile(sorgente, destinazione))
        return false;
    if (QFileInfo::exists(destinazione) && !QFile::remove(destinazione))
        return false;
    bool letto = false;
    const QByteArray dati = leggiTutto(sorgente, &letto);
    if (!letto)
        return false;
    QByteArray contenuto;
    if (!EstraiContenutoP7M(dati, contenuto, firmaValida))
        return false;

    ScritturaFile out(destinazione);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    out.write(contenuto);
    return out.chiudi();
}

bool EstraiContenutoP7M(const QByteArray& firmato, QByteArray& contenuto, bool* firmaValida)
{
    if (firmaValida)
        *firmaValida = false;
    Cms cms = leggiCms(firmato);
    // Other CMS types, such as enveloped data, parse as well but are refused here.
    if (!cms || OBJ_obj2nid(CMS_get0_type(cms.get())) != NID_pkcs7_signed)
        return false;
    ASN1_OCTET_STRING** pos = CMS_get0_content(cms.get());
    if (!pos || !*pos)
        return false;   // a detached signature holds no content
    // A deep copy, since the octet string belongs to cms and goes away with it.
    contenuto = QByteArray(reinterpret_cast<const char*>(ASN1_STRING_get0_data(*pos)), ASN1_STRING_length(*pos));

    // The signature against the content, with the certificates the file carries.
    std::unique_ptr<X509_STORE, LiberaStore> store(X509_STORE_new());
    // The content is already copied, so no output BIO is passed. CMS_BINARY keeps line endings
    // untranslated, as a changed byte would break the digest. The store stays empty because the
    // signer's chain is not verified.
    const int verificata =
        CMS_verify(cms.get(), nullptr, store.get(), nullptr, nullptr, CMS_NO_SIGNER_CERT_VERIFY | CMS_BINARY);
    ERR_clear_error();
    if (firmaValida)
        *firmaValida = verificata == 1;
    return true;
}

QString NomeFileUnivoco(const QString& cartella, const QString& nome)
{
    const QFileInfo fi(nome);
    // "a.b.xml" splits into "a.b" and "xml"; ".xml" has an empty stem and becomes "file_" plus the
    // suffix and ".xml". Any folder in nome is dropped.
    const QString stem = fi.completeBaseName().isEmpty() ? QStringLiteral("file") : fi.completeBaseName();
    const QString estensione = fi.suffix().isEmpty() ? QString() : QLatin1Char('.') + fi.suffix();
    QTemporaryFile t(QDir(cartella).filePath(stem + QStringLiteral("_XXXXXX") + estensione));
    // Otherwise the destructor would delete the file on return and the name would be free again.
    t.setAutoRemove(false);
    if (!t.open())
        return QString();
    return t.fileName();
}

bool DichiaraUtf16(const QString& file)
{
    bool ok = false;
    const QByteArray b = leggiTutto(file, &ok);
    if (!ok)
        return false;
    const std::optional<QString> utf16 = testoUtf16(b);
    // Single-byte text without "-16" cannot declare it: most files need no pattern.
    if (!utf16 && !b.contains("-16"))
        return false;
    // Latin-1 maps each byte to one character, so the search cannot fail on bytes of an unknown
    // encoding.
    return (utf16 ? *utf16 : QString::fromLatin1(b)).contains(reDichiarazione());
}

bool ConvertiCopiaUtf16(const QString& file)
{
    bool ok = false;
    const QByteArray b = leggiTutto(file, &ok);
    if (!ok)
        return false;
    QByteArray nuovo;
    if (const std::optional<QString> utf16 = testoUtf16(b)) {
        QString s = *utf16;
        // UTF-16 text without the declaration is left alone, even though its encoding was
        // recognised.
        if (!s.contains(reDichiarazione()))
            return false;
        s.replace(reDichiarazione(), QStringLiteral("encoding=\"utf-8\""));
        nuovo = s.toUtf8();
    } else {
        // Single-byte text that only declares UTF-16: the declaration alone changes,
        // every other byte stays as it was.
        QString s = QString::fromLatin1(b);
        if (!s.contains(reDichiarazione()))
            return false;
        s.replace(reDichiarazione(), QStringLiteral("encoding=\"utf-8\""));
        // Bytes 0x00 to 0xFF became U+0000 to U+00FF and return unchanged; toUtf8 here would turn
        // an 0xE8 into two bytes.
        nuovo = s.toLatin1();
    }
    ScritturaFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    out.write(nuovo);
    return out.chiudi();
}

} // namespace ravo::client
