// The check of a SEPA credit-transfer request against the official schema
// CBIPaymentRequest.00.04.01, built into the program and read with the network
// off: a file the bank's gateway would reject is never kept.
#pragma once
#include <QByteArray>
#include <QString>
#include <memory>

namespace ravo {

// "" when the document is valid, else libxml2's first messages (at most ~2,000 characters).
QString ErroriSchemaCbiPaymentRequest(const QByteArray& documento);

// The same check of a document handed over a block at a time while it is being
// written: it runs on a thread of its own, so a long document is checked while the
// rest of it is made. Fine() waits for the end and gives what ErroriSchemaCbiPaymentRequest
// would; an object dropped before Fine() stops the check.
class VerificaSchemaCbi {
public:
    VerificaSchemaCbi();
    ~VerificaSchemaCbi();
    VerificaSchemaCbi(const VerificaSchemaCbi&) = delete;
    VerificaSchemaCbi& operator=(const VerificaSchemaCbi&) = delete;

    void Aggiungi(const char* dati, qsizetype n);
    QString Fine();

private:
    struct Stato;
    std::unique_ptr<Stato> d;
};

} // namespace ravo
