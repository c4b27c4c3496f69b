// The password of an embedded database file. SQLite has no password of its own, so
// the file keeps a salted PBKDF2-HMAC-SHA256 hash of it in one small table; opening
// through the layer checks it. It guards opening through the program: the file
// itself is not encrypted.
#pragma once
#include <QString>

namespace ravo::db {

// The layer's own table in every embedded file that has a password. Schema
// comparison and alignment skip it.
inline constexpr char kFilePasswordTable[] = "ravo_file_password";

// True when the (closed) file has a password.
bool FileHasPassword(const QString& path);
// Changes the password of a closed file: oldPassword must match the current one
// (3031 otherwise); a file without one takes any oldPassword, as its opening does. An
// empty newPassword removes it.
void SetFilePassword(const QString& path, const QString& oldPassword, const QString& newPassword);
inline void ChangeFilePassword(const QString& path, const QString& oldPassword, const QString& newPassword) {
    SetFilePassword(path, oldPassword, newPassword);
}
inline void RemoveFilePassword(const QString& path, const QString& oldPassword) {
    SetFilePassword(path, oldPassword, QString());
}

namespace detail {
struct PasswordHash {
    int iterations = 0;
    QByteArray salt;
    QByteArray hash;
};
// Computes the hash of password with the given salt and iterations.
QByteArray pbkdf2(const QString& password, const QByteArray& salt, int iterations);
// Constant-time check of a password against a stored hash.
bool verifyPassword(const QString& password, const PasswordHash& stored);
PasswordHash makePasswordHash(const QString& password);
} // namespace detail

} // namespace ravo::db
