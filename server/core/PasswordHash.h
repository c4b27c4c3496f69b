// Salted password hashes of the users: PBKDF2-HMAC-SHA256 (OpenSSL), kept in one
// text column as "pbkdf2-sha256$<iterations>$<salt, base64>$<hash, base64>".
#pragma once
#include <QString>

namespace ravo::PasswordHash {

constexpr int Iterazioni = 310000;

// A fresh 16-byte salt every time, so equal passwords give different texts.
QString Calcola(const QString& password, int iterazioni = Iterazioni);
// Whether a stored value has the hashed form (else it is a plain-text password of an
// older database).
bool IsHash(const QString& stored);
// Recomputes the hash with the stored salt and compares in constant time.
bool Verifica(const QString& password, const QString& stored);

} // namespace ravo::PasswordHash
