// The check of a file for a bank or the tax authority against its official schema
// before it is kept. The schemas are built into the program; the files they import
// are read from there too, and the network is never used.
#pragma once
#include <QByteArray>
#include <QString>
#include <memory>
#include <vector>

namespace ravo {

enum class SchemaUfficiale {
    CbiPaymentRequest,   // SEPA credit transfer, CBIPaymentRequest.00.04.01
    DatiFattura,         // invoice-data communication, DatiFattura 2.0
    Ivp17,               // periodic VAT settlement communication, IVP17
};

// One problem the schema check found, where the parser saw it.
struct ErroreSchema {
    int linea = 0, colonna = 0;
    QString messaggio;
};

// "" when the document is valid, else libxml2's first messages (at most ~2,000
// characters), each after "riga N: ".
QString ErroriSchema(SchemaUfficiale schema, const QByteArray& documento);
// Every error of the document (at most `massimo`), with line and column.
std::vector<ErroreSchema> ElencoErroriSchema(SchemaUfficiale schema, const QByteArray& documento, int massimo = 100);
// The byte of the document where the parser was when it found the error (its line
// and its column, which counts characters): a writer that knows where each of its
// subjects begins can say whose data the schema refused. -1 for no position.
qsizetype PosizioneErrore(const QByteArray& documento, const ErroreSchema& errore);

// The same check of a document handed over a block at a time while it is being
// written: it runs on a thread of its own, so a long document is checked while the
// rest of it is made. Fine() waits for the end and gives what ErroriSchema would;
// an object dropped before Fine() stops the check.
class VerificaSchema {
public:
    explicit VerificaSchema(SchemaUfficiale schema);
    ~VerificaSchema();
    VerificaSchema(const VerificaSchema&) = delete;
    VerificaSchema& operator=(const VerificaSchema&) = delete;

    void Aggiungi(const char* dati, qsizetype n);
    QString Fine();
    // After Fine(): every error (at most 100), with line and column.
    const std::vector<ErroreSchema>& Elenco() const;

private:
    struct Stato;
    std::unique_ptr<Stato> d;
};

} // namespace ravo
