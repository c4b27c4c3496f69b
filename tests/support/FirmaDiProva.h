// A signed file made by the tests: a throw-away self-signed signer over the content,
// CMS signed data with the content inside, in DER or PEM form.
#pragma once
#include <QByteArray>
#include <openssl/cms.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

namespace ravo::test {

inline QByteArray Firma(const QByteArray& contenuto, bool pem = false) {
    EVP_PKEY* chiave = EVP_RSA_gen(2048);
    X509* cert = X509_new();
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    X509_gmtime_adj(X509_getm_notBefore(cert), 0);
    X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
    X509_set_pubkey(cert, chiave);
    X509_NAME* nome = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(nome, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("Prova"), -1, -1, 0);
    X509_set_issuer_name(cert, nome);
    X509_sign(cert, chiave, EVP_sha256());
    BIO* in = BIO_new_mem_buf(contenuto.constData(), int(contenuto.size()));
    CMS_ContentInfo* cms = CMS_sign(cert, chiave, nullptr, in, CMS_BINARY);
    BIO* out = BIO_new(BIO_s_mem());
    if (pem)
        PEM_write_bio_CMS_stream(out, cms, nullptr, 0);
    else
        i2d_CMS_bio(out, cms);
    char* p = nullptr;
    const long n = BIO_get_mem_data(out, &p);
    QByteArray r(p, int(n));
    BIO_free(out);
    BIO_free(in);
    CMS_ContentInfo_free(cms);
    X509_free(cert);
    EVP_PKEY_free(chiave);
    return r;
}

} // namespace ravo::test
