// Secrets at rest (database, mail and web passwords): AES-256-GCM with a per-user
// key of 32 random bytes kept in a file readable only by that user
// ($XDG_CONFIG_HOME/ravo/key, mode 0600, created on first use). A stored secret is
// "RAVO1:" + base64(nonce | ciphertext | tag). The purpose ("PARAM.INI password",
// "mail password") is bound as associated data, so a stored value cannot be moved to
// another purpose. Nothing here shows, logs or writes a secret in clear.
#pragma once
#include <QByteArray>
#include <QString>
#include <optional>

namespace ravo {

class SecretStore {
public:
    // Path of the key file: $RAVO_KEY_FILE when set (tests), else
    // $XDG_CONFIG_HOME/ravo/key, else ~/.config/ravo/key.
    static QString PercorsoChiave();

    // The stored form of a secret; the empty secret stays empty. Raises
    // RuntimeError when the key cannot be read or created.
    static QString Cifra(const QString& segreto, const QString& scopo);

    // The secret back, or nullopt when the text is not a stored form of ours, was
    // made with another key or purpose, or was altered. The empty text gives "".
    static std::optional<QString> Decifra(const QString& memorizzato, const QString& scopo);

    // True when the text has the stored form of this class (not necessarily ours).
    static bool EFormaCifrata(const QString& testo);

private:
    static QByteArray chiave();   // loads or creates the key; raises on failure
};

} // namespace ravo
