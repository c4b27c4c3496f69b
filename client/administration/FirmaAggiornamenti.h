// The origin check of a downloaded program update: the file's detached Ed25519
// signature (64 raw bytes, the ".sig" beside it on the update service) under the
// maker's public key built into the program. The maker signs with the private half,
// kept away from the sources: openssl pkeyutl -sign -rawin -inkey <key> -in <file>.
#pragma once
#include <QByteArray>
#include <QString>

namespace ravo::client::FirmaAggiornamenti {

// The 32-byte public key the check uses.
QByteArray ChiavePubblica();
// Tests install a key of their own; an empty one restores the built-in key.
void ImpostaChiavePubblica(const QByteArray& chiave);
// True only when firma is a valid signature of the whole file under the key.
bool VerificaFile(const QString& file, const QByteArray& firma);

} // namespace ravo::client::FirmaAggiornamenti
