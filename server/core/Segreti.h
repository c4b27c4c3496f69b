// Segreti: the building blocks of secrets at rest, shared by the workstation's own
// secrets (the per-user key of the program) and the company's (the company key of
// the server): a key file of 32 random bytes readable only by its owner, and
// AES-256-GCM with a purpose bound as associated data, so that a value cannot be
// moved to another purpose. Nothing here shows, logs or writes a secret in clear.
#pragma once
#include <QByteArray>
#include <QString>
#include <optional>

namespace ravo::Segreti {

constexpr int LunghezzaChiave = 32;

// The key of an existing file; empty when the file does not exist. A file that is
// not a regular file of this user of 32 bytes raises RuntimeError 75 (its mode is
// tightened to 0600 when others could read it).
QByteArray LeggiChiave(const QString& percorso);
// Creates the file with a new random key (0600; the folder is made 0700 when
// missing) and returns it; when another program created it meanwhile, its key. The
// folder is synced after the link (ScritturaFile::Sincronizza): a failure raises
// RuntimeError 75, so that nothing protected with the key outlives its name after a
// power cut.
QByteArray CreaChiave(const QString& percorso);
// Syncs the key file's folder; RuntimeError 75 with the writer's sentence when it fails.
void SincronizzaCartella(const QString& percorso);

// nonce | ciphertext | tag. Raises RuntimeError 5 when the cipher fails.
QByteArray Cifra(const QByteArray& chiave, const QByteArray& chiaro, const QByteArray& scopo);
// The clear bytes, or nullopt when the data were made with another key or purpose,
// or were altered.
std::optional<QByteArray> Decifra(const QByteArray& chiave, const QByteArray& dati, const QByteArray& scopo);

} // namespace ravo::Segreti
