// The check of a SEPA credit-transfer request against the official schema
// CBIPaymentRequest.00.04.01, built into the program and read with the network
// off: a file the bank's gateway would reject is never kept.
#pragma once
#include <QByteArray>
#include <QString>

namespace ravo {

// "" when the document is valid, else libxml2's first messages (at most ~2,000 characters).
QString ErroriSchemaCbiPaymentRequest(const QByteArray& documento);

} // namespace ravo
